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

// Draws the index list and carries out its keys. ListKey either moves the highlight by one entry
// through Step, which touches as few rows as it can, or goes through ShowEntry and DrawList to
// DrawListFrom, which draws the whole page. Both ways leave CurrentEntry, HighlightRow and
// list.record in agreement and end in TakeDocument, so that the document to open matches the
// highlighted title. The first entry shown is not stored but worked out by Top, so CurrentEntry
// and HighlightRow must change together.
constexpr int kFirstRow = ScreenGeometry::kFirstPageRow;
constexpr int kTitleColumn = 2;
constexpr int kSearchWidth = 40;

// The inverse of the row sum in DrawListFrom: with entry 10 highlighted on row 5, row 2 holds
// entry 7.
int Top(const ListState& list) { return list.CurrentEntry - list.HighlightRow + 2; }

// After every move the document of the entry just read is the one Enter
// opens.
void TakeDocument(ListState& list) {
  list.DocFirstLine = list.record.FirstLine;
  list.DocLineCount = list.record.LineCount;
}

// A title (78 characters, as the index holds it) across the list's width:
// a wider screen's highlight reaches its frame too.
void PrintTitle(Platform& pc, const WindowStack& windows, const std::string& title, int row,
                int attribute) {
  const auto width = static_cast<std::size_t>(windows.screen.TextWidth());
  PrintAt(pc, title.size() < width ? title + std::string(width - title.size(), ' ') : title, row,
          kTitleColumn, attribute);
}

// Moves the highlight one entry on (+1) or back (-1); on the edge row the
// list scrolls by one line and only two rows are written.
void Step(Platform& pc, const RunSettings& run, const WindowStack& windows,
          const ViewerDatabase& db, ListState& list, int delta) {
  // The callers have checked that CurrentEntry + delta is an entry of the database; nothing here
  // does. The old title is copied first, as ReadIndexRecord overwrites list.record.
  const int edge = delta > 0 ? windows.screen.LastPageRow() : kFirstRow;
  const std::string old_title = list.record.Title;
  if (list.HighlightRow != edge) {
    // The old row is repainted before HighlightRow changes. Row and entry then move by the same
    // delta, so Top stays as it was.
    PrintTitle(pc, windows, old_title, list.HighlightRow, run.params.EntryColour);
    list.HighlightRow += delta;
    list.CurrentEntry += delta;
    ReadIndexRecord(pc, db, list.CurrentEntry, list.record);
  } else {
    list.CurrentEntry += delta;
    ReadIndexRecord(pc, db, list.CurrentEntry, list.record);
    ScrollRegion(pc, kFirstRow, kTitleColumn, windows.screen.TextWidth(), windows.screen.PageRows(),
                 /*lines=*/1,
                 /*attribute=*/run.params.ScrollFillColour, /*direction=*/delta > 0 ? 1 : 0,
                 /*mouse_flag=*/windows.mouse);
    // The scroll has carried the old title one row away from the edge, still in the highlight's
    // colour. Going down with 21 as the last row, it is now on row 20 and is written there in the
    // plain colour; going up, it is on row 3. HighlightRow stays on the edge, so Top moves by
    // delta.
    PrintTitle(pc, windows, old_title, edge - delta, run.params.EntryColour);
  }
  PrintTitle(pc, windows, list.record.Title, list.HighlightRow, run.params.CurrentColour);
  TakeDocument(list);
}

// Asks for a title to search for and searches when one is given.
void AskTitleSearch(Platform& pc, const RunSettings& run, WindowStack& windows,
                    const ViewerDatabase& db, ListState& list, Searches& search,
                    const std::function<void()>& redraw_stack) {
  // The answer replaces the last text even when it is empty, so after Esc there is nothing left
  // for F2 to repeat.
  search.TitleSearchText = Capitals(
      AskText(run.messages[msg::kSearchPrompt], kSearchWidth, pc, run, windows, redraw_stack));
  if (!search.TitleSearchText.empty()) SearchTitles(pc, run, windows, db, list, search);
}

// Asks for a text to search all documents for, from the first hit on.
void AskFullTextSearch(Platform& pc, const RunSettings& run, WindowStack& windows,
                       const ViewerDatabase& db, ListState& list, Searches& search,
                       const std::function<void()>& redraw_stack) {
  // These are reset before the prompt, so Esc does not bring the earlier search back:
  // FullTextSearchText is then empty too, and F10 does nothing.
  search.DocSearchText.clear();
  search.LastFullTextHit = 0;
  search.FullTextSearchText = Capitals(
      AskText(run.messages[msg::kSearchPrompt], kSearchWidth, pc, run, windows, redraw_stack));
  if (!search.FullTextSearchText.empty()) SearchAllText(pc, run, windows, db, list, search);
}

}  // namespace

void ListHalfPage(Platform& pc, const RunSettings& run, WindowStack& windows,
                  const ViewerDatabase& db, ListState& list, Searches& search, int direction) {
  // Going through ListKey gives the stop at either end of the list for free, as presses beyond the
  // first or last entry do nothing. A page of 21 rows makes 10 presses, the half being rounded
  // down.
  for (int i = 0; i < windows.screen.PageRows() / 2; ++i)
    ListKey(pc, run, windows, db, list, search, direction > 0 ? scan::kDown : scan::kUp);
}

void ListLastEntry(Platform& pc, const RunSettings& run, WindowStack& windows,
                   const ViewerDatabase& db, ListState& list, Searches& search) {
  // Unlike End, which highlights the first entry of the last page, this highlights the last entry
  // itself, at the foot of that page.
  if (db.EntryCount > 0 && list.CurrentEntry != db.EntryCount)
    ShowEntry(pc, run, windows, db, list, search, db.EntryCount);
}

void AskFullTextSearchBackwards(Platform& pc, const RunSettings& run, WindowStack& windows,
                                const ViewerDatabase& db, ListState& list, Searches& search,
                                const std::function<void()>& redraw_stack) {
  if (db.EntryCount < 1) return;
  search.DocSearchText.clear();
  search.LastFullTextHit = 0;
  search.FullTextSearchText = Capitals(
      AskText(run.messages[msg::kSearchPrompt], kSearchWidth, pc, run, windows, redraw_stack));
  if (!search.FullTextSearchText.empty())
    SearchAllTextBackwards(pc, run, windows, db, list, search);
}

void SearchAllTextBackwardsAgain(Platform& pc, const RunSettings& run, WindowStack& windows,
                                 const ViewerDatabase& db, ListState& list, Searches& search) {
  if (!search.FullTextSearchText.empty() && db.EntryCount > 0)
    SearchAllTextBackwards(pc, run, windows, db, list, search);
}

void ShowEntry(Platform& pc, const RunSettings& run, const WindowStack& windows,
               const ViewerDatabase& db, ListState& list, const Searches& search, int entry) {
  list.CurrentEntry = entry;
  // Only a first value: DrawListFrom sets the row anew from the top entry that DrawList chooses.
  list.HighlightRow = kFirstRow;
  DrawList(pc, run, windows, db, list, search);
}

void DrawList(Platform& pc, const RunSettings& run, const WindowStack& windows,
              const ViewerDatabase& db, ListState& list, const Searches& search) {
  const int page = windows.screen.PageRows();
  int top = 1;
  // The last page is kept full. With 100 entries and 20 rows the highest top is 81, so entry 90 is
  // drawn with 81 on row 2 and the highlight on row 11, while entry 50 becomes the top itself.
  if (db.EntryCount > page && list.CurrentEntry > db.EntryCount - (page - 1)) {
    top = db.EntryCount - (page - 1);
  } else if (db.EntryCount <= page) {
    top = 1;
  } else {
    top = list.CurrentEntry;
  }
  DrawListFrom(pc, run, windows, db, list, search, top);
}

void DrawListAtRow(Platform& pc, const RunSettings& run, const WindowStack& windows,
                   const ViewerDatabase& db, ListState& list, const Searches& search, int row) {
  const int page = windows.screen.PageRows();
  const int last_top = std::max(1, db.EntryCount - (page - 1));
  // The top that would put CurrentEntry on the wanted row: entry 50 on row 10 needs top 42. A row
  // outside the list is first brought to its nearest edge.
  const int wanted =
      list.CurrentEntry - (std::clamp(row, kFirstRow, windows.screen.LastPageRow()) - kFirstRow);
  // Entry 3 on row 10 would need top -5; it gets 1, and the highlight lands on row 4. The upper
  // bound is at least 1 even in an empty database, as std::clamp must not be given a low bound
  // above its high one.
  DrawListFrom(pc, run, windows, db, list, search,
               std::clamp(wanted, 1, std::min(last_top, std::max(list.CurrentEntry, 1))));
}

void DrawListFrom(Platform& pc, const RunSettings& run, const WindowStack& windows,
                  const ViewerDatabase& db, ListState& list, const Searches& search, int top) {
  const int page = windows.screen.PageRows();
  std::vector<std::string> rows(static_cast<std::size_t>(page));
  // With CurrentEntry outside the page this row would lie outside the list, and the highlight
  // would be written over other parts of the screen.
  const int h = list.CurrentEntry - top + kFirstRow;
  // list.record serves as the buffer for each row and ends up holding the last one shown, which is
  // why the current entry is read again below. Rows beyond the last entry stay empty strings, so
  // the array still has the full page of elements that PrintArrayWindow is told of.
  for (int r = 0; r < page && top + r <= db.EntryCount; ++r) {
    ReadIndexRecord(pc, db, top + r, list.record);
    rows[static_cast<std::size_t>(r)] = list.record.Title;
  }
  pc.video().SetCursorPosition(kFirstRow - 1, kTitleColumn - 1);
  PrintArrayWindow(pc, rows.data(), page, /*first_char=*/1, windows.screen.TextWidth(),
                   run.params.EntryColour);

  if (db.EntryCount < 1) {
    // Nothing to highlight: the list stays empty and no document is open.
    list.record = IndexRecord{};
    list.DocFirstLine = 0;
    list.DocLineCount = 0;
    list.HighlightRow = kFirstRow;
    ShowListStatus(pc, run, windows, db, list);
    return;
  }
  ReadIndexRecord(pc, db, list.CurrentEntry, list.record);
  PrintTitle(pc, windows, list.record.Title, h, run.params.CurrentColour);
  // MarkColumn counts from 1 within the title, so 1 falls on screen column 2, where titles start.
  // The mark comes after PrintTitle, which would otherwise paint over it.
  if (search.MarkColumn > 0)
    PrintAt(pc, search.MarkText, h, 1 + search.MarkColumn, run.params.TitleMarkColour);
  TakeDocument(list);
  list.HighlightRow = h;
  ShowListStatus(pc, run, windows, db, list);
}

void ListKey(Platform& pc, const RunSettings& run, WindowStack& windows, const ViewerDatabase& db,
             ListState& list, Searches& search, int scan_code,
             const std::function<void()>& redraw_stack) {
  const int top = Top(list);
  const int page = windows.screen.PageRows();
  switch (scan_code) {
    case scan::kDown:
      if (list.CurrentEntry < db.EntryCount) Step(pc, run, windows, db, list, +1);
      break;
    case scan::kUp:
      if (list.CurrentEntry > 1 && db.EntryCount > 0) Step(pc, run, windows, db, list, -1);
      break;
    case scan::kPgDn:
      // The new page starts below the rows now shown, but no later than the last full page: with
      // 100 entries and 20 rows, top 40 leads to entry 60, and top 65 to 81 rather than 85. From
      // entry 81 on the key does nothing.
      if (list.CurrentEntry <= db.EntryCount - page) {
        ShowEntry(pc, run, windows, db, list, search,
                  std::min(top + page, db.EntryCount - (page - 1)));
      }
      break;
    case scan::kPgUp:
      // The step is counted from the highlighted entry, not from the top: entry 45 leads to 25,
      // and entry 15 to 1. When entry 1 is already on the first row the key does nothing, wherever
      // the highlight is.
      if (top >= 2)
        ShowEntry(pc, run, windows, db, list, search,
                  list.CurrentEntry - page > 0 ? list.CurrentEntry - page : 1);
      break;
    case scan::kHome: ShowEntry(pc, run, windows, db, list, search, 1); break;
    case scan::kEnd:
      if (db.EntryCount > page)
        ShowEntry(pc, run, windows, db, list, search, db.EntryCount - (page - 1));
      break;
    case scan::kF1:
      if (db.EntryCount > page) AskTitleSearch(pc, run, windows, db, list, search, redraw_stack);
      break;
    case scan::kF2:
      if (db.EntryCount > page && !search.TitleSearchText.empty())
        SearchTitles(pc, run, windows, db, list, search);
      break;
    case scan::kF9:
      if (list.CurrentEntry < db.EntryCount)
        AskFullTextSearch(pc, run, windows, db, list, search, redraw_stack);
      break;
    case scan::kF10:
      if (!search.FullTextSearchText.empty() && db.EntryCount > 0)
        SearchAllText(pc, run, windows, db, list, search);
      break;
    case scan::kAltH:  // the list's help has no commands
      (void)ShowHelp(pc, run, windows, redraw_stack);
      break;
    default: break;
  }
}

void ListWheel(Platform& pc, const RunSettings& run, WindowStack& windows, const ViewerDatabase& db,
               ListState& list, Searches& search, int notches) {
  if (notches == 0) return;
  MouseCursorOff(pc);
  for (int i = 0; i < WheelPresses(notches); ++i)
    ListKey(pc, run, windows, db, list, search, WheelKey(notches));
  // Step does not write the status, so it is brought up to date here, once after all the presses.
  ShowListStatus(pc, run, windows, db, list);
  MouseCursorOn(pc);
}

}  // namespace talemo
