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
void ShowHit(Viewer& v, int d, std::size_t p, const std::string& line) {
  v.search.MarkColumn = static_cast<int>(p) + 1;
  v.search.MarkText = line.substr(p, v.search.DocSearchText.size());
  v.search.FoundLine = d - 1;
  v.doc.PageBottom = d - 1;
  v.doc.NextLine = v.doc.PageBottom + v.list.DocFirstLine - 1;
  DocPageDown(v);
}

}  // namespace

DocHit FirstHit(Viewer& v, const std::string& text) {
  std::string line;
  for (int d = 1; d <= v.list.DocLineCount && !text.empty(); ++d) {
    ReadTextLine(v.pc, v.db, v.list.DocFirstLine + d - 2, line);
    const auto p = SearchForm(line).find(text);
    if (p != std::string::npos) return {d, static_cast<int>(p) + 1, line.substr(p, text.size())};
  }
  return {};
}

void SearchDocument(Viewer& v) {
  const int32_t kept_next_line = v.doc.NextLine;
  const int kept_page_bottom = v.doc.PageBottom;
  int d = v.doc.PageBottom - (v.windows.screen.PageRows() - 1);
  // A repeated search must not find the hit at the page's top again.
  if (v.search.search_scan_code == scan::kF2 && v.search.FullTextSearchText.empty()) ++d;
  // A full-text search text serves one document search only.
  v.search.FullTextSearchText.clear();
  std::string line;
  for (; d <= v.list.DocLineCount; ++d) {
    ReadTextLine(v.pc, v.db, v.list.DocFirstLine + d - 2, line);
    if (d % v.windows.screen.PageRows() == 0) {
      PrintAt(v.pc, RightAligned(d, 5), v.windows.screen.WindowBottom(),
              PositionColumn(v.windows.screen), v.run.params.PositionColour);
    }
    const auto p = FindIn(line, v.search.DocSearchText);
    if (p == std::string::npos) continue;
    ShowHit(v, d, p, line);
    return;
  }
  v.doc.NextLine = kept_next_line;
  v.doc.PageBottom = kept_page_bottom;
  NotFoundSignal(v.pc, v.run.params);
  ShowDocIndicators(v);
}

void SearchDocumentBackwards(Viewer& v) {
  std::string line;
  for (int d = v.doc.PageBottom - v.windows.screen.PageRows(); d >= 1; --d) {
    ReadTextLine(v.pc, v.db, v.list.DocFirstLine + d - 2, line);
    const auto p = FindIn(line, v.search.DocSearchText);
    if (p == std::string::npos) continue;
    ShowHit(v, d, p, line);
    return;
  }
  NotFoundSignal(v.pc, v.run.params);
}

void SearchNested(Viewer& v, int from, int step) {
  LevelTable& t = v.nested.LevelTables[v.windows.Level()];
  const int32_t first = t.WindowFirst - t.WindowTop - 2;  // 0-based text line of window line 0
  std::string line;
  for (int i = from; i >= 0 && i < t.WindowLineCount && !v.search.DocSearchText.empty();
       i += step) {
    ReadTextLine(v.pc, v.db, first + i, line);
    const auto p = FindIn(line, v.search.DocSearchText);
    if (p == std::string::npos) continue;
    v.nested.nested_hit = i;
    const int top = std::clamp(i, 0, std::max(0, t.WindowLineCount - v.windows.screen.PageRows()));
    t.WindowFirst += top - t.WindowTop;
    t.WindowTop = top;
    MouseCursorOff(v.pc);
    ShowNestedPage(v);
    // Nested windows show their lines from the first character on.
    PrintInWindow(v.pc, v.windows.screen, line.substr(p, v.search.DocSearchText.size()),
                  i - top + 2, static_cast<int>(p) + 2, v.run.params.LinkColour);
    MouseCursorOn(v.pc);
    return;
  }
  NotFoundSignal(v.pc, v.run.params);
}

}  // namespace talemo
