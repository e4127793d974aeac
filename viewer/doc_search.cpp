// SearchDocument: the document search with its progress in the frame.
#include "viewer/doc_search.h"

#include "platform/keyboard.h"
#include "primitives/video_output.h"
#include "viewer/capitals.h"
#include "viewer/doc_keys.h"
#include "viewer/doc_page.h"
#include "viewer/viewer_files.h"

namespace talemo {
namespace {

std::string SearchForm(const std::string& line) {
  const auto end = line.find_last_not_of(' ');
  std::string form = end == std::string::npos ? std::string() : line.substr(0, end + 1);
  CapitalsInPlace(form.data(), form.size());
  return form;
}

}  // namespace

DocHit FirstHit(Viewer& v, const std::string& text) {
  std::string line;
  for (int d = 1; d <= v.DocLineCount && !text.empty(); ++d) {
    ReadTextLine(v, v.DocFirstLine + d - 2, line);
    const auto p = SearchForm(line).find(text);
    if (p != std::string::npos) return {d, static_cast<int>(p) + 1, line.substr(p, text.size())};
  }
  return {};
}

void SearchDocument(Viewer& v) {
  const int32_t kept_next_line = v.NextLine;
  const int kept_page_bottom = v.PageBottom;
  int d = v.PageBottom - (v.screen.PageRows() - 1);
  // A repeated search must not find the hit at the page's top again.
  if (v.search_scan_code == scan::kF2 && v.FullTextSearchText.empty()) ++d;
  // A full-text search text serves one document search only.
  v.FullTextSearchText.clear();
  std::string line;
  for (; d <= v.DocLineCount; ++d) {
    ReadTextLine(v, v.DocFirstLine + d - 2, line);
    if (d % v.screen.PageRows() == 0) {
      PrintAt(v.pc, RightAligned(d, 5), v.screen.WindowBottom(), PositionColumn(v.screen),
              v.params.PositionColour);
    }
    const auto p = SearchForm(line).find(v.DocSearchText);
    if (p == std::string::npos) continue;
    v.MarkColumn = static_cast<int>(p) + 1;
    v.MarkText = line.substr(p, v.DocSearchText.size());
    v.FoundLine = d - 1;
    v.PageBottom = d - 1;
    v.NextLine = v.PageBottom + v.DocFirstLine - 1;
    DocPageDown(v);
    return;
  }
  v.NextLine = kept_next_line;
  v.PageBottom = kept_page_bottom;
  NotFoundSignal(v);
  ShowDocIndicators(v);
}

}  // namespace talemo
