// SearchDocument: the document search with its progress in the frame.
#include "viewer/doc_search.h"

#include <algorithm>

#include "dialog/mouse_services.h"
#include "platform/capitals.h"
#include "platform/keyboard.h"
#include "primitives/video_output.h"
#include "viewer/doc_page.h"
#include "viewer/nested_window.h"
#include "viewer/viewer_files.h"
#include "viewer/window_text.h"

namespace talemo {
namespace {

// Searches read the text line by line and compare a trimmed copy in capitals, made here, while
// marks are cut from the line as read. Capitals are formed in place, so a position in the copy is
// valid in the original line. Top-level hits go through ShowHit, which records the mark and then
// lets DocPageDown read the page; SearchNested moves its window's table and paints the mark
// itself. The text sought is compared as it is given, so it must already be in capitals.
std::string SearchForm(const std::string& line) {
  const auto end = line.find_last_not_of(' ');
  std::string form = end == std::string::npos ? std::string() : line.substr(0, end + 1);
  CapitalsInPlace(form.data(), form.size());
  return form;
}

// Where `text` lies in `line` as the searches compare them.
std::size_t FindIn(const std::string& line, const std::string& text) {
  return SearchForm(line).find(text);
}

// A hit at position `p` of document line `d` (`line`) is marked on the
// page that starts with it, or on the last page.
void ShowHit(Platform& pc, const RunSettings& run, WindowStack& windows, const ViewerDatabase& db,
             const ListState& list, DocumentState& doc, NestedLevels& nested, Searches& search,
             int d, std::size_t p, const std::string& line) {
  // The mark has to be set before DocPageDown, because ReadPage works out its row from MarkColumn
  // and FoundLine.
  search.MarkColumn = static_cast<int>(p) + 1;
  search.MarkText = line.substr(p, search.DocSearchText.size());
  search.FoundLine = d - 1;
  doc.PageBottom = d - 1;
  doc.NextLine = doc.PageBottom + list.DocFirstLine - 1;
  DocPageDown(pc, run, windows, db, list, doc, nested, search);
}

}  // namespace

DocHit FirstHit(Platform& pc, const ViewerDatabase& db, const ListState& list,
                const std::string& text) {
  std::string line;
  // An empty text would match at the start of any line, so it ends the loop at once and gives the
  // empty result.
  for (int d = 1; d <= list.DocLineCount && !text.empty(); ++d) {
    // DocFirstLine and d both count from 1, the line read counts from 0: DocFirstLine 101 and d 1
    // give 100.
    ReadTextLine(pc, db, list.DocFirstLine + d - 2, line);
    const auto p = SearchForm(line).find(text);
    if (p != std::string::npos) return {d, static_cast<int>(p) + 1, line.substr(p, text.size())};
  }
  return {};
}

void SearchDocument(Platform& pc, const RunSettings& run, WindowStack& windows,
                    const ViewerDatabase& db, const ListState& list, DocumentState& doc,
                    NestedLevels& nested, Searches& search, int scan_code) {
  const int32_t kept_next_line = doc.NextLine;
  const int kept_page_bottom = doc.PageBottom;
  // The document line at the page's top: PageBottom 40 with 20 rows gives 21.
  int d = doc.PageBottom - (windows.screen.PageRows() - 1);
  // A repeated search must not find the hit at the page's top again.
  if (scan_code == scan::kF2 && search.FullTextSearchText.empty()) ++d;
  // A full-text search text serves one document search only.
  search.FullTextSearchText.clear();
  std::string line;
  for (; d <= list.DocLineCount; ++d) {
    ReadTextLine(pc, db, list.DocFirstLine + d - 2, line);
    // The running number is printed once per page of lines, which keeps screen output from slowing
    // a long search.
    if (d % windows.screen.PageRows() == 0) {
      PrintAt(pc, RightAligned(d, 5), windows.screen.WindowBottom(), PositionColumn(windows.screen),
              run.params.PositionColour);
    }
    const auto p = FindIn(line, search.DocSearchText);
    if (p == std::string::npos) continue;
    ShowHit(pc, run, windows, db, list, doc, nested, search, d, p, line);
    return;
  }
  doc.NextLine = kept_next_line;
  doc.PageBottom = kept_page_bottom;
  NotFoundSignal(pc, run.params);
  // Puts the page's own line number back over the search's running number.
  ShowDocIndicators(pc, run, windows, db, list, doc);
}

void SearchDocumentBackwards(Platform& pc, const RunSettings& run, WindowStack& windows,
                             const ViewerDatabase& db, const ListState& list, DocumentState& doc,
                             NestedLevels& nested, Searches& search) {
  std::string line;
  // Starts on the line above the page's top. On the first page that is 0, so the loop is skipped
  // and the signal given.
  for (int d = doc.PageBottom - windows.screen.PageRows(); d >= 1; --d) {
    ReadTextLine(pc, db, list.DocFirstLine + d - 2, line);
    const auto p = FindIn(line, search.DocSearchText);
    if (p == std::string::npos) continue;
    // ShowHit sets PageBottom from d, so its page-down step also serves a hit above the current
    // page.
    ShowHit(pc, run, windows, db, list, doc, nested, search, d, p, line);
    return;
  }
  NotFoundSignal(pc, run.params);
}

void SearchNested(Platform& pc, const RunSettings& run, WindowStack& windows,
                  const ViewerDatabase& db, DocumentState& doc, NestedLevels& nested,
                  const Searches& search, int from, int step) {
  LevelTable& t = nested.LevelTables[windows.Level()];
  const int32_t first = t.WindowFirst - t.WindowTop - 2;  // 0-based text line of window line 0
  std::string line;
  // A start outside the window, such as -1 from its first line, makes no pass and ends in the
  // not-found signal.
  for (int i = from; i >= 0 && i < t.WindowLineCount && !search.DocSearchText.empty(); i += step) {
    ReadTextLine(pc, db, first + i, line);
    const auto p = FindIn(line, search.DocSearchText);
    if (p == std::string::npos) continue;
    nested.nested_hit = i;
    const int top = std::clamp(i, 0, std::max(0, t.WindowLineCount - windows.screen.PageRows()));
    // The shift is taken while WindowTop still holds the old top.
    t.WindowFirst += top - t.WindowTop;
    t.WindowTop = top;
    MouseCursorOff(pc);
    ShowNestedPage(pc, run, windows, db, doc, nested);
    // Nested windows show their lines from the first character on.
    PrintInWindow(pc, windows.screen, line.substr(p, search.DocSearchText.size()), i - top + 2,
                  static_cast<int>(p) + 2, run.params.LinkColour);
    MouseCursorOn(pc);
    return;
  }
  NotFoundSignal(pc, run.params);
}

}  // namespace talemo
