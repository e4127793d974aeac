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
  // The range test comes before the seek, so n = 0 or a number past KeyCount does not touch the
  // file. On each false return `record` keeps what it held.
  if (db.key_file == kNoHandle || n < 1 || n > db.KeyCount) return false;
  DosFiles& files = pc.files();
  int64_t position = 0;
  // Records lie end to end from the file's start: record 1 at offset 0, record 3 at twice
  // kRecordSize. Both factors are widened first so that the product is formed in 64 bits.
  const int64_t offset =
      static_cast<int64_t>(n - 1) * static_cast<int64_t>(key_layout::kRecordSize);
  if (files.Seek(db.key_file, offset, SeekFrom::kStart, &position) != 0) {
    return false;
  }
  KeyBytes bytes{};
  std::size_t done = 0;
  // A short read fails like an error, so a record cut off at the file's end is not decoded from
  // half-filled bytes.
  if (files.Read(db.key_file, bytes.data(), bytes.size(), &done) != 0 || done != bytes.size()) {
    return false;
  }
  record = DecodeKeyRecord(bytes);
  return true;
}

void PrintLink(Platform& pc, const WindowStack& windows, const DocumentState& doc, const Link& link,
               int attribute) {
  // Column 1 or less means that the link's first character is scrolled off to the left; such a
  // link is left out whole, even if its tail would reach into view.
  const int column = ShownColumn(windows, doc, link);
  if (column > 1)
    PrintInWindow(pc, windows.screen, link.LinkText, link.LinkRow + 1, column, attribute);
}

bool Covers(const WindowStack& windows, const DocumentState& doc, const Link& link, int row,
            int column) {
  const int first = ShownColumn(windows, doc, link);
  // Only the cells a link is drawn on can be clicked.
  if (first <= 1 || row != link.LinkRow + 1) return false;
  // The range is half open: a link shown from column 10 with 5 visible characters is hit at
  // columns 10 to 14.
  return column >= first && column < first + VisibleLength(windows.screen, first,
                                                           static_cast<int>(link.LinkText.size()));
}

}  // namespace

int ShownColumn(const WindowStack& windows, const DocumentState& doc, const Link& link) {
  // Sideways scrolling counts at the document level alone. With FirstColumn 5 a LinkColumn of 12
  // is shown at column 8, and one of 3 gives -1, which PrintLink and Covers reject.
  return windows.Level() == kDocumentLevel ? link.LinkColumn - doc.FirstColumn + 1
                                           : link.LinkColumn;
}

void ScanLinks(Platform& pc, const RunSettings& run, const WindowStack& windows,
               const DocumentState& doc, NestedLevels& nested, const std::string* lines, int rows) {
  LevelTable& table = nested.LevelTables[windows.Level()];
  // The old count bounds this loop, so the texts are cleared before the count is set to 0.
  // SelectedLink is not touched here and may afterwards lie beyond the new count.
  for (int i = 1; i <= table.LinkCount; ++i) table.Links[i].LinkText.clear();
  table.LinkCount = 0;
  for (int r = 2; r <= rows + 1; ++r) {
    const std::string& line = lines[r - 2];
    const int first_on_row = table.LinkCount + 1;
    // The room shrinks with each row's links and is passed on as the limit, which keeps the index
    // below within kLinksPerLevel.
    const std::size_t room = static_cast<std::size_t>(kLinksPerLevel - table.LinkCount);
    for (const MarkedRun& marked :
         FindLinksOfCodes(line, run.params.LinkOpenChar, run.params.LinkCloseChar, room)) {
      Link& link = table.Links[++table.LinkCount];
      link.LinkText = std::string(marked.TextIn(line));
      link.LinkRow = r - 1;
      // `open` counts from 0. A link-open character at offset 0 stands in screen column 2, so its
      // text starts in column 3.
      link.LinkColumn = static_cast<int>(marked.open) + 1 + 2;
    }
    // Starting at first_on_row prints each link once. All get LinkColour, so ShowSelectedLink has
    // to follow a scan for the selection to be seen.
    for (int i = first_on_row; i <= table.LinkCount; ++i) {
      PrintLink(pc, windows, doc, table.Links[i], run.params.LinkColour);
    }
  }
}

void ShowSelectedLink(Platform& pc, const RunSettings& run, const WindowStack& windows,
                      const DocumentState& doc, NestedLevels& nested) {
  LevelTable& table = nested.LevelTables[windows.Level()];
  // The selection can be 0 or left over from a page with more links; then nothing is printed.
  if (table.SelectedLink < 1 || table.SelectedLink > table.LinkCount) return;
  PrintLink(pc, windows, doc, table.Links[table.SelectedLink], run.params.SelectedLinkColour);
}

void SelectLink(int n, Platform& pc, const RunSettings& run, const WindowStack& windows,
                const DocumentState& doc, NestedLevels& nested) {
  LevelTable& table = nested.LevelTables[windows.Level()];
  if (n < 1 || n > table.LinkCount) return;
  // The old link gets its plain colour back before the new one is coloured. In this order,
  // selecting the link that is already selected still ends in SelectedLinkColour.
  if (table.SelectedLink >= 1 && table.SelectedLink <= table.LinkCount) {
    PrintLink(pc, windows, doc, table.Links[table.SelectedLink], run.params.LinkColour);
  }
  table.SelectedLink = n;
  PrintLink(pc, windows, doc, table.Links[n], run.params.SelectedLinkColour);
}

void NextLink(Platform& pc, const RunSettings& run, const WindowStack& windows,
              const DocumentState& doc, NestedLevels& nested) {
  const LevelTable& table = nested.LevelTables[windows.Level()];
  // With nothing selected (0) this picks link 1; on the last link it does nothing.
  if (table.SelectedLink + 1 <= table.LinkCount)
    SelectLink(table.SelectedLink + 1, pc, run, windows, doc, nested);
}

void PreviousLink(Platform& pc, const RunSettings& run, const WindowStack& windows,
                  const DocumentState& doc, NestedLevels& nested) {
  const LevelTable& table = nested.LevelTables[windows.Level()];
  if (table.SelectedLink > 1) SelectLink(table.SelectedLink - 1, pc, run, windows, doc, nested);
}

void LinkHitTest(Platform& pc, const RunSettings& run, const WindowStack& windows,
                 const DocumentState& doc, NestedLevels& nested, int row, int column) {
  const LevelTable& table = nested.LevelTables[windows.Level()];
  // This test must come before the loop below: after it, the first click on an unselected link
  // would select it and send Enter at once.
  if (table.SelectedLink >= 1 && table.SelectedLink <= table.LinkCount &&
      Covers(windows, doc, table.Links[table.SelectedLink], row, column)) {
    StuffKeys(pc, "\r");
  }
  for (int i = 1; i <= table.LinkCount; ++i) {
    if (Covers(windows, doc, table.Links[i], row, column))
      SelectLink(i, pc, run, windows, doc, nested);
  }
}

bool FindKey(Platform& pc, const ViewerDatabase& db, const std::string& SearchKey,
             KeyRecord& found) {
  KeyRecord record;
  // Any read failure ends the search as not found.
  const int n = SearchKeyRecords(db.KeyCount, [&](int k, int* result) {
    // `record` is overwritten by each probe. The copy into `found` further down relies on the last
    // record read being the one that matched.
    if (!ReadKeyRecord(pc, db, k, record)) return false;
    *result = CompareLookupText(SearchKey, TrimFill(record.KeyText));
    return true;
  });
  if (n == 0) return false;
  found = record;
  return true;
}

}  // namespace talemo
