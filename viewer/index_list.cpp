// The index list: DrawList and the keys of the list. Rows 2 to R-4 show the
// entries top .. top + R-6, where top = CurrentEntry - HighlightRow + 2.
#include "viewer/index_list.h"

#include <algorithm>
#include <string>
#include <vector>

#include "dialog/scroll_region.h"
#include "primitives/video_output.h"
#include "viewer/all_hits.h"
#include "viewer/capitals.h"
#include "viewer/history.h"
#include "viewer/list_screen.h"
#include "viewer/pick_window.h"
#include "viewer/viewer_files.h"

namespace talemo {
namespace {

constexpr int kFirstRow = ScreenGeometry::kFirstPageRow;
constexpr int kTitleColumn = 2;
constexpr int kSearchWidth = 40;

int Top(const Viewer& v) { return v.CurrentEntry - v.HighlightRow + 2; }

// After every move the document of the entry just read is the one Enter
// opens.
void TakeDocument(Viewer& v) {
  v.DocFirstLine = v.record.FirstLine;
  v.DocLineCount = v.record.LineCount;
}

// A title (78 characters, as the index holds it) across the list's width:
// a wider screen's highlight reaches its frame too.
void PrintTitle(Viewer& v, const std::string& title, int row, int attribute) {
  const auto width = static_cast<std::size_t>(v.screen.TextWidth());
  PrintAt(v.pc, title.size() < width ? title + std::string(width - title.size(), ' ') : title, row,
          kTitleColumn, attribute);
}

// Moves the highlight one entry on (+1) or back (-1); on the edge row the
// list scrolls by one line and only two rows are written.
void Step(Viewer& v, int delta) {
  const int edge = delta > 0 ? v.screen.LastPageRow() : kFirstRow;
  const std::string old_title = v.record.Title;
  if (v.HighlightRow != edge) {
    PrintTitle(v, old_title, v.HighlightRow, v.params.EntryColour);
    v.HighlightRow += delta;
    v.CurrentEntry += delta;
    ReadIndexRecord(v, v.CurrentEntry);
  } else {
    v.CurrentEntry += delta;
    ReadIndexRecord(v, v.CurrentEntry);
    ScrollRegion(v.pc, kFirstRow, kTitleColumn, v.screen.TextWidth(), v.screen.PageRows(),
                 /*lines=*/1,
                 /*attribute=*/v.params.ScrollFillColour, /*direction=*/delta > 0 ? 1 : 0,
                 /*mouse_flag=*/v.mouse);
    PrintTitle(v, old_title, edge - delta, v.params.EntryColour);
  }
  PrintTitle(v, v.record.Title, v.HighlightRow, v.params.CurrentColour);
  TakeDocument(v);
}

// Asks for a title to search for and searches when one is given.
void AskTitleSearch(Viewer& v) {
  v.TitleSearchText = Capitals(AskText(v, v.messages[msg::kSearchPrompt], kSearchWidth));
  if (!v.TitleSearchText.empty()) SearchTitles(v);
}

// Asks for a text to search all documents for, from the first hit on.
void AskFullTextSearch(Viewer& v) {
  v.DocSearchText.clear();
  v.LastFullTextHit = 0;
  v.FullTextSearchText = Capitals(AskText(v, v.messages[msg::kSearchPrompt], kSearchWidth));
  if (!v.FullTextSearchText.empty()) SearchAllText(v);
}

}  // namespace

void ListHalfPage(Viewer& v, int direction) {
  for (int i = 0; i < v.screen.PageRows() / 2; ++i)
    ListKey(v, direction > 0 ? scan::kDown : scan::kUp);
}

void ListLastEntry(Viewer& v) {
  if (v.EntryCount > 0 && v.CurrentEntry != v.EntryCount) ShowEntry(v, v.EntryCount);
}

void AskFullTextSearchBackwards(Viewer& v) {
  if (v.EntryCount < 1) return;
  v.DocSearchText.clear();
  v.LastFullTextHit = 0;
  v.FullTextSearchText = Capitals(AskText(v, v.messages[msg::kSearchPrompt], kSearchWidth));
  if (!v.FullTextSearchText.empty()) SearchAllTextBackwards(v);
}

void SearchAllTextBackwardsAgain(Viewer& v) {
  if (!v.FullTextSearchText.empty() && v.EntryCount > 0) SearchAllTextBackwards(v);
}

void ShowEntry(Viewer& v, int entry) {
  v.CurrentEntry = entry;
  v.HighlightRow = kFirstRow;
  DrawList(v);
}

void DrawList(Viewer& v) {
  const int page = v.screen.PageRows();
  int top = 1;
  if (v.EntryCount > page && v.CurrentEntry > v.EntryCount - (page - 1)) {
    top = v.EntryCount - (page - 1);
  } else if (v.EntryCount <= page) {
    top = 1;
  } else {
    top = v.CurrentEntry;
  }
  DrawListFrom(v, top);
}

void DrawListAtRow(Viewer& v, int row) {
  const int page = v.screen.PageRows();
  const int last_top = std::max(1, v.EntryCount - (page - 1));
  const int wanted =
      v.CurrentEntry - (std::clamp(row, kFirstRow, v.screen.LastPageRow()) - kFirstRow);
  DrawListFrom(v, std::clamp(wanted, 1, std::min(last_top, std::max(v.CurrentEntry, 1))));
}

void DrawListFrom(Viewer& v, int top) {
  const int page = v.screen.PageRows();
  std::vector<std::string> rows(static_cast<std::size_t>(page));
  const int h = v.CurrentEntry - top + kFirstRow;
  for (int r = 0; r < page && top + r <= v.EntryCount; ++r) {
    ReadIndexRecord(v, top + r);
    rows[static_cast<std::size_t>(r)] = v.record.Title;
  }
  v.pc.video().SetCursorPosition(kFirstRow - 1, kTitleColumn - 1);
  PrintArrayWindow(v.pc, rows.data(), page, /*first_char=*/1, v.screen.TextWidth(),
                   v.params.EntryColour);

  if (v.EntryCount < 1) {
    // Nothing to highlight: the list stays empty and no document is open.
    v.record = IndexRecord{};
    v.DocFirstLine = 0;
    v.DocLineCount = 0;
    v.HighlightRow = kFirstRow;
    ShowListStatus(v);
    return;
  }
  ReadIndexRecord(v, v.CurrentEntry);
  PrintTitle(v, v.record.Title, h, v.params.CurrentColour);
  if (v.MarkColumn > 0) PrintAt(v.pc, v.MarkText, h, 1 + v.MarkColumn, v.params.TitleMarkColour);
  TakeDocument(v);
  v.HighlightRow = h;
  ShowListStatus(v);
}

void ListKey(Viewer& v, int scan_code) {
  const int top = Top(v);
  const int page = v.screen.PageRows();
  switch (scan_code) {
    case scan::kDown:
      if (v.CurrentEntry < v.EntryCount) Step(v, +1);
      break;
    case scan::kUp:
      if (v.CurrentEntry > 1 && v.EntryCount > 0) Step(v, -1);
      break;
    case scan::kPgDn:
      if (v.CurrentEntry <= v.EntryCount - page) {
        ShowEntry(v, std::min(top + page, v.EntryCount - (page - 1)));
      }
      break;
    case scan::kPgUp:
      if (top >= 2) ShowEntry(v, v.CurrentEntry - page > 0 ? v.CurrentEntry - page : 1);
      break;
    case scan::kHome: ShowEntry(v, 1); break;
    case scan::kEnd:
      if (v.EntryCount > page) ShowEntry(v, v.EntryCount - (page - 1));
      break;
    case scan::kF1:
      if (v.EntryCount > page) AskTitleSearch(v);
      break;
    case scan::kF2:
      if (v.EntryCount > page && !v.TitleSearchText.empty()) SearchTitles(v);
      break;
    case scan::kF9:
      if (v.CurrentEntry < v.EntryCount) AskFullTextSearch(v);
      break;
    case scan::kF10:
      if (!v.FullTextSearchText.empty() && v.EntryCount > 0) SearchAllText(v);
      break;
    case scan::kAltH: ShowHelp(v); break;
    case finding_key::kAllHits: ShowAllHits(v); break;
    case finding_key::kHistory: ShowHistory(v); break;
    default: break;
  }
}

}  // namespace talemo
