// The index list: DrawList and the keys of the list. Rows 2 to R-4 show the
// entries top .. top + R-6, where top = CurrentEntry - HighlightRow + 2.
#include "viewer/index_list.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dialog/mouse_services.h"
#include "dialog/scroll_region.h"
#include "platform/capitals.h"
#include "primitives/video_output.h"
#include "viewer/help.h"
#include "viewer/list_screen.h"
#include "viewer/reader_keys.h"
#include "viewer/viewer_files.h"

namespace talemo {
namespace {

constexpr int kFirstRow = ScreenGeometry::kFirstPageRow;
constexpr int kTitleColumn = 2;
constexpr int kSearchWidth = 40;

int Top(const Viewer& v) { return v.list.CurrentEntry - v.list.HighlightRow + 2; }

// After every move the document of the entry just read is the one Enter
// opens.
void TakeDocument(Viewer& v) {
  v.list.DocFirstLine = v.list.record.FirstLine;
  v.list.DocLineCount = v.list.record.LineCount;
}

// A title (78 characters, as the index holds it) across the list's width:
// a wider screen's highlight reaches its frame too.
void PrintTitle(Viewer& v, const std::string& title, int row, int attribute) {
  const auto width = static_cast<std::size_t>(v.windows.screen.TextWidth());
  PrintAt(v.pc, title.size() < width ? title + std::string(width - title.size(), ' ') : title, row,
          kTitleColumn, attribute);
}

// Moves the highlight one entry on (+1) or back (-1); on the edge row the
// list scrolls by one line and only two rows are written.
void Step(Viewer& v, int delta) {
  const int edge = delta > 0 ? v.windows.screen.LastPageRow() : kFirstRow;
  const std::string old_title = v.list.record.Title;
  if (v.list.HighlightRow != edge) {
    PrintTitle(v, old_title, v.list.HighlightRow, v.run.params.EntryColour);
    v.list.HighlightRow += delta;
    v.list.CurrentEntry += delta;
    ReadIndexRecord(v.pc, v.db, v.list.CurrentEntry, v.list.record);
  } else {
    v.list.CurrentEntry += delta;
    ReadIndexRecord(v.pc, v.db, v.list.CurrentEntry, v.list.record);
    ScrollRegion(v.pc, kFirstRow, kTitleColumn, v.windows.screen.TextWidth(),
                 v.windows.screen.PageRows(),
                 /*lines=*/1,
                 /*attribute=*/v.run.params.ScrollFillColour, /*direction=*/delta > 0 ? 1 : 0,
                 /*mouse_flag=*/v.windows.mouse);
    PrintTitle(v, old_title, edge - delta, v.run.params.EntryColour);
  }
  PrintTitle(v, v.list.record.Title, v.list.HighlightRow, v.run.params.CurrentColour);
  TakeDocument(v);
}

// Asks for a title to search for and searches when one is given.
void AskTitleSearch(Viewer& v) {
  v.search.TitleSearchText =
      Capitals(AskText(v.run.messages[msg::kSearchPrompt], kSearchWidth, v.pc, v.run, v.windows));
  if (!v.search.TitleSearchText.empty()) SearchTitles(v);
}

// Asks for a text to search all documents for, from the first hit on.
void AskFullTextSearch(Viewer& v) {
  v.search.DocSearchText.clear();
  v.search.LastFullTextHit = 0;
  v.search.FullTextSearchText =
      Capitals(AskText(v.run.messages[msg::kSearchPrompt], kSearchWidth, v.pc, v.run, v.windows));
  if (!v.search.FullTextSearchText.empty()) SearchAllText(v);
}

}  // namespace

void ListHalfPage(Viewer& v, int direction) {
  for (int i = 0; i < v.windows.screen.PageRows() / 2; ++i)
    ListKey(v, direction > 0 ? scan::kDown : scan::kUp);
}

void ListLastEntry(Viewer& v) {
  if (v.db.EntryCount > 0 && v.list.CurrentEntry != v.db.EntryCount) ShowEntry(v, v.db.EntryCount);
}

void AskFullTextSearchBackwards(Viewer& v) {
  if (v.db.EntryCount < 1) return;
  v.search.DocSearchText.clear();
  v.search.LastFullTextHit = 0;
  v.search.FullTextSearchText =
      Capitals(AskText(v.run.messages[msg::kSearchPrompt], kSearchWidth, v.pc, v.run, v.windows));
  if (!v.search.FullTextSearchText.empty()) SearchAllTextBackwards(v);
}

void SearchAllTextBackwardsAgain(Viewer& v) {
  if (!v.search.FullTextSearchText.empty() && v.db.EntryCount > 0) SearchAllTextBackwards(v);
}

void ShowEntry(Viewer& v, int entry) {
  v.list.CurrentEntry = entry;
  v.list.HighlightRow = kFirstRow;
  DrawList(v);
}

void DrawList(Viewer& v) {
  const int page = v.windows.screen.PageRows();
  int top = 1;
  if (v.db.EntryCount > page && v.list.CurrentEntry > v.db.EntryCount - (page - 1)) {
    top = v.db.EntryCount - (page - 1);
  } else if (v.db.EntryCount <= page) {
    top = 1;
  } else {
    top = v.list.CurrentEntry;
  }
  DrawListFrom(v, top);
}

void DrawListAtRow(Viewer& v, int row) {
  const int page = v.windows.screen.PageRows();
  const int last_top = std::max(1, v.db.EntryCount - (page - 1));
  const int wanted = v.list.CurrentEntry -
                     (std::clamp(row, kFirstRow, v.windows.screen.LastPageRow()) - kFirstRow);
  DrawListFrom(v, std::clamp(wanted, 1, std::min(last_top, std::max(v.list.CurrentEntry, 1))));
}

void DrawListFrom(Viewer& v, int top) {
  const int page = v.windows.screen.PageRows();
  std::vector<std::string> rows(static_cast<std::size_t>(page));
  const int h = v.list.CurrentEntry - top + kFirstRow;
  for (int r = 0; r < page && top + r <= v.db.EntryCount; ++r) {
    ReadIndexRecord(v.pc, v.db, top + r, v.list.record);
    rows[static_cast<std::size_t>(r)] = v.list.record.Title;
  }
  v.pc.video().SetCursorPosition(kFirstRow - 1, kTitleColumn - 1);
  PrintArrayWindow(v.pc, rows.data(), page, /*first_char=*/1, v.windows.screen.TextWidth(),
                   v.run.params.EntryColour);

  if (v.db.EntryCount < 1) {
    // Nothing to highlight: the list stays empty and no document is open.
    v.list.record = IndexRecord{};
    v.list.DocFirstLine = 0;
    v.list.DocLineCount = 0;
    v.list.HighlightRow = kFirstRow;
    ShowListStatus(v.pc, v.run, v.windows, v.db, v.list);
    return;
  }
  ReadIndexRecord(v.pc, v.db, v.list.CurrentEntry, v.list.record);
  PrintTitle(v, v.list.record.Title, h, v.run.params.CurrentColour);
  if (v.search.MarkColumn > 0)
    PrintAt(v.pc, v.search.MarkText, h, 1 + v.search.MarkColumn, v.run.params.TitleMarkColour);
  TakeDocument(v);
  v.list.HighlightRow = h;
  ShowListStatus(v.pc, v.run, v.windows, v.db, v.list);
}

void ListKey(Viewer& v, int scan_code) {
  const int top = Top(v);
  const int page = v.windows.screen.PageRows();
  switch (scan_code) {
    case scan::kDown:
      if (v.list.CurrentEntry < v.db.EntryCount) Step(v, +1);
      break;
    case scan::kUp:
      if (v.list.CurrentEntry > 1 && v.db.EntryCount > 0) Step(v, -1);
      break;
    case scan::kPgDn:
      if (v.list.CurrentEntry <= v.db.EntryCount - page) {
        ShowEntry(v, std::min(top + page, v.db.EntryCount - (page - 1)));
      }
      break;
    case scan::kPgUp:
      if (top >= 2) ShowEntry(v, v.list.CurrentEntry - page > 0 ? v.list.CurrentEntry - page : 1);
      break;
    case scan::kHome: ShowEntry(v, 1); break;
    case scan::kEnd:
      if (v.db.EntryCount > page) ShowEntry(v, v.db.EntryCount - (page - 1));
      break;
    case scan::kF1:
      if (v.db.EntryCount > page) AskTitleSearch(v);
      break;
    case scan::kF2:
      if (v.db.EntryCount > page && !v.search.TitleSearchText.empty()) SearchTitles(v);
      break;
    case scan::kF9:
      if (v.list.CurrentEntry < v.db.EntryCount) AskFullTextSearch(v);
      break;
    case scan::kF10:
      if (!v.search.FullTextSearchText.empty() && v.db.EntryCount > 0) SearchAllText(v);
      break;
    case scan::kAltH:
      (void)ShowHelp(v.pc, v.run, v.windows);
      break;  // the list's help has no commands
    default: break;
  }
}

void ListWheel(Viewer& v, int notches) {
  if (notches == 0) return;
  MouseCursorOff(v.pc);
  for (int i = 0; i < WheelPresses(notches); ++i) ListKey(v, WheelKey(notches));
  ShowListStatus(v.pc, v.run, v.windows, v.db, v.list);
  MouseCursorOn(v.pc);
}

}  // namespace talemo
