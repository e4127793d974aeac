// Link scan, selection, mouse hit test and FindKey.
#include "viewer/links.h"

#include <algorithm>

#include "database/key_search.h"
#include "database/link_rules.h"
#include "dialog/mouse_services.h"
#include "dialog/screen_stack.h"
#include "primitives/keyboard_mouse_printer.h"
#include "primitives/text_fields.h"
#include "viewer/window_text.h"

namespace talemo {
namespace {

// Key record n (from 1), into a buffer of its own so that the current
// index record stays as it is.
bool ReadKeyRecord(Platform& pc, const ViewerDatabase& db, int n, KeyRecord& record) {
  if (db.key_file == kNoHandle || n < 1 || n > db.KeyCount) return false;
  DosFiles& files = pc.files();
  int64_t position = 0;
  const int64_t offset =
      static_cast<int64_t>(n - 1) * static_cast<int64_t>(key_layout::kRecordSize);
  if (files.Seek(db.key_file, offset, SeekFrom::kStart, &position) != 0) {
    return false;
  }
  KeyBytes bytes{};
  std::size_t done = 0;
  if (files.Read(db.key_file, bytes.data(), bytes.size(), &done) != 0 || done != bytes.size()) {
    return false;
  }
  record = DecodeKeyRecord(bytes);
  return true;
}

void PrintLink(Viewer& v, const Link& link, int attribute) {
  const int column = ShownColumn(v, link);
  if (column > 1)
    PrintInWindow(v.pc, v.windows.screen, link.LinkText, link.LinkRow + 1, column, attribute);
}

bool Covers(const Viewer& v, const Link& link, int row, int column) {
  const int first = ShownColumn(v, link);
  // Only the cells a link is drawn on can be clicked.
  if (first <= 1 || row != link.LinkRow + 1) return false;
  return column >= first && column < first + VisibleLength(v.windows.screen, first,
                                                           static_cast<int>(link.LinkText.size()));
}

}  // namespace

int ShownColumn(const Viewer& v, const Link& link) {
  return v.windows.Level() == kDocumentLevel ? link.LinkColumn - v.doc.FirstColumn + 1
                                             : link.LinkColumn;
}

void ScanLinks(Viewer& v, const std::string* lines, int rows) {
  LevelTable& table = v.nested.LevelTables[v.windows.Level()];
  for (int i = 1; i <= table.LinkCount; ++i) table.Links[i].LinkText.clear();
  table.LinkCount = 0;
  const char open = static_cast<char>(v.run.params.LinkOpenChar);
  const char close = static_cast<char>(v.run.params.LinkCloseChar);
  for (int r = 2; r <= rows + 1; ++r) {
    const std::string& line = lines[r - 2];
    const int first_on_row = table.LinkCount + 1;
    const std::size_t room = static_cast<std::size_t>(kLinksPerLevel - table.LinkCount);
    for (const MarkedRun& run : FindLinks(line, open, close, room)) {
      Link& link = table.Links[++table.LinkCount];
      link.LinkText = std::string(run.TextIn(line));
      link.LinkRow = r - 1;
      link.LinkColumn = static_cast<int>(run.open) + 1 + 2;
    }
    for (int i = first_on_row; i <= table.LinkCount; ++i) {
      PrintLink(v, table.Links[i], v.run.params.LinkColour);
    }
  }
}

void ShowSelectedLink(Viewer& v) {
  LevelTable& table = v.nested.LevelTables[v.windows.Level()];
  if (table.SelectedLink < 1 || table.SelectedLink > table.LinkCount) return;
  PrintLink(v, table.Links[table.SelectedLink], v.run.params.SelectedLinkColour);
}

void SelectLink(Viewer& v, int n) {
  LevelTable& table = v.nested.LevelTables[v.windows.Level()];
  if (n < 1 || n > table.LinkCount) return;
  if (table.SelectedLink >= 1 && table.SelectedLink <= table.LinkCount) {
    PrintLink(v, table.Links[table.SelectedLink], v.run.params.LinkColour);
  }
  table.SelectedLink = n;
  PrintLink(v, table.Links[n], v.run.params.SelectedLinkColour);
}

void NextLink(Viewer& v) {
  const LevelTable& table = v.nested.LevelTables[v.windows.Level()];
  if (table.SelectedLink + 1 <= table.LinkCount) SelectLink(v, table.SelectedLink + 1);
}

void PreviousLink(Viewer& v) {
  const LevelTable& table = v.nested.LevelTables[v.windows.Level()];
  if (table.SelectedLink > 1) SelectLink(v, table.SelectedLink - 1);
}

void LinkHitTest(Viewer& v, int row, int column) {
  const LevelTable& table = v.nested.LevelTables[v.windows.Level()];
  if (table.SelectedLink >= 1 && table.SelectedLink <= table.LinkCount &&
      Covers(v, table.Links[table.SelectedLink], row, column)) {
    StuffKeys(v.pc, "\r");
  }
  for (int i = 1; i <= table.LinkCount; ++i) {
    if (Covers(v, table.Links[i], row, column)) SelectLink(v, i);
  }
}

bool FindKey(Platform& pc, const ViewerDatabase& db, const std::string& SearchKey,
             KeyRecord& found) {
  KeyRecord record;
  // Any read failure ends the search as not found.
  const int n = SearchKeyRecords(db.KeyCount, [&](int k, int* result) {
    if (!ReadKeyRecord(pc, db, k, record)) return false;
    *result = CompareLookupText(SearchKey, TrimFill(record.KeyText));
    return true;
  });
  if (n == 0) return false;
  found = record;
  return true;
}

}  // namespace talemo
