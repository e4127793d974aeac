// The top-level document page: ReadPage, ShowPage and the frame indicators.
#include "viewer/doc_page.h"

#include <algorithm>

#include "dialog/mouse_services.h"
#include "dialog/window.h"
#include "primitives/video_output.h"
#include "viewer/finding_bar.h"
#include "viewer/links.h"
#include "viewer/viewer_files.h"
#include "viewer/window_text.h"

namespace talemo {
namespace {

constexpr char kFrameLine = static_cast<char>(196);
constexpr char kArrowUp = 24, kArrowDown = 25, kArrowRight = 26, kArrowLeft = 27;

// One frame indicator at (row, column..column+2): "┤ ├" around the glyph
// when it holds, the plain frame line when not.
void Indicator(Platform& pc, const RunSettings& run, int row, int column, bool shown, char glyph) {
  const StartupParams& p = run.params;
  if (!shown) {
    PrintAt(pc, std::string(3, kFrameLine), row, column, p.FrameColour);
    return;
  }
  PrintAt(pc, "\xB4 \xC3", row, column, p.FrameColour);
  PrintAt(pc, std::string(1, glyph), row, column + 1, p.GlyphColour);
}

int TrimmedLength(const std::string& line) {
  const auto end = line.find_last_not_of(' ');
  return end == std::string::npos ? 0 : static_cast<int>(end) + 1;
}

// The page that follows document line `page_bottom` (0: the first page).
void Reread(Viewer& v, int page_bottom) {
  v.doc.PageBottom = page_bottom;
  v.doc.NextLine = v.doc.PageBottom + v.list.DocFirstLine - 1;
  ReadPage(v);
}

}  // namespace

int PositionColumn(const ScreenGeometry& screen) { return screen.C / 2 - 6; }

void ReadPage(Viewer& v) {
  v.nested.LevelTables[kDocumentLevel].SelectedLink = 1;
  // A hit on the last page sits on its own row; elsewhere the page starts
  // with the hit line.
  const int page = v.windows.screen.PageRows();
  if (v.search.MarkColumn > 0 && v.doc.PageBottom + page == v.list.DocLineCount) {
    v.search.mark_row = v.search.FoundLine - v.list.DocLineCount + v.windows.screen.WindowBottom();
  } else if (v.search.MarkColumn > 0 && v.list.DocLineCount < page) {
    // Only a hit opened from the all-hits window is marked in a document
    // of less than a page: it stays on its own row.
    v.search.mark_row = v.search.FoundLine + 2;
  } else {
    v.search.mark_row = 2;
  }
  v.doc.PageBottom += page;
  for (int i = 1; i <= v.doc.PageRows; ++i) {
    ReadTextLine(v.pc, v.db, v.doc.NextLine, v.doc.PageLines[i]);
    ++v.doc.NextLine;
  }
  ShowPage(v);
}

void ShowPage(Viewer& v) {
  const StartupParams& p = v.run.params;
  v.pc.video().SetCursorPosition(1, 1);
  MouseCursorOff(v.pc);
  PrintArrayWindow(v.pc, &v.doc.PageLines[1], v.doc.PageRows, /*first_char=*/v.doc.FirstColumn,
                   /*width=*/v.windows.screen.TextWidth(), p.TextColour);
  if (v.db.KeyCount > 0)
    ScanLinks(v.pc, v.run, v.windows, v.doc, v.nested, &v.doc.PageLines[1], v.doc.PageRows);
  if (v.search.MarkColumn > 0) {
    const int c = v.search.MarkColumn - v.doc.FirstColumn + 2;
    const int length = static_cast<int>(v.search.MarkText.size());
    if (c > 1) {
      PrintInWindow(v.pc, v.windows.screen, v.search.MarkText, v.search.mark_row, c, p.LinkColour);
    } else if (length + c - 1 > 1) {
      // Only the part of the hit that is still in view.
      PrintInWindow(v.pc, v.windows.screen,
                    std::string_view(v.search.MarkText).substr(static_cast<std::size_t>(2 - c)),
                    v.search.mark_row, 2, p.LinkColour);
    }
  }
  if (v.nested.LevelTables[v.windows.Level()].LinkCount > 0)
    ShowSelectedLink(v.pc, v.run, v.windows, v.doc, v.nested);
  ShowDocIndicators(v);
  MouseCursorOn(v.pc);
}

void ShowDocIndicators(Viewer& v) {
  const StartupParams& p = v.run.params;
  const ScreenGeometry& g = v.windows.screen;
  // The right-hand indicators end two columns before the right frame.
  const int right = g.C - 4;
  const int bottom = g.WindowBottom();
  Indicator(v.pc, v.run, 1, right, v.doc.PageBottom < v.list.DocLineCount, kArrowDown);
  Indicator(v.pc, v.run, 1, 3, v.doc.PageBottom > g.PageRows(), kArrowUp);
  Indicator(v.pc, v.run, bottom, 3, v.doc.FirstColumn > 1, kArrowLeft);
  if (v.db.W > g.TextWidth()) {
    int longest = 0;
    for (int i = 1; i <= v.doc.PageRows; ++i)
      longest = std::max(longest, TrimmedLength(v.doc.PageLines[i]));
    Indicator(v.pc, v.run, bottom, right, v.doc.FirstColumn + g.TextWidth() - 1 < longest,
              kArrowRight);
  }
  if (v.list.DocLineCount > g.PageRows()) {
    const int column = PositionColumn(g);
    PrintAt(v.pc, "\xB4" + std::string(14, ' ') + "\xC3", bottom, column - 1, p.FrameColour);
    const std::string field = RightAligned(v.doc.PageBottom, 5) + " " + v.run.messages[msg::kOf] +
                              " " + RightAligned(v.list.DocLineCount, 5);
    PrintAt(v.pc, field, bottom, column, p.PositionColour);
  }
}

void DocLineDown(Viewer& v) {
  if (v.list.DocLineCount <= v.doc.PageBottom) return;
  // The page read next starts one line further on.
  v.doc.PageBottom -= v.windows.screen.PageRows() - 1;
  v.doc.NextLine -= v.windows.screen.PageRows() - 1;
  ReadPage(v);
}

void DocPageDown(Viewer& v) {
  if (v.list.DocLineCount <= v.doc.PageBottom) return;
  const int page = v.windows.screen.PageRows();
  if (v.list.DocLineCount > v.doc.PageBottom + page) {
    ReadPage(v);
  } else {
    Reread(v, v.list.DocLineCount - page);
  }
}

void ReadPageFrom(Viewer& v, int line) {
  const int page = v.windows.screen.PageRows();
  const int last_top = v.list.DocLineCount > page ? v.list.DocLineCount - page : 0;
  Reread(v, std::clamp(line - 1, 0, last_top));
}

void DrawDocumentFrame(Platform& pc, const RunSettings& run, WindowStack& windows, ListState& list,
                       DocumentState& doc) {
  const StartupParams& p = run.params;
  const ScreenGeometry& g = windows.screen;
  doc.PageRows = std::clamp(list.DocLineCount, 0, g.PageRows());
  std::string title;
  DrawWindow(pc, /*top=*/1, /*left=*/1, /*bottom=*/g.WindowBottom(), /*right=*/g.C,
             /*fill_attribute=*/p.DocColour, frame::kSingle, /*frame_attribute=*/p.DocColour,
             /*fill_character=*/0, title, /*title_attribute=*/p.DocColour, /*shadow=*/0,
             /*shadow_attribute=*/0, windows.cells);
  PrintAt(pc, run.messages[msg::kDocBar], g.BarRow(), 2, p.BarTextColour);
  ShowFindingBar(pc, run, windows, FindingBar::kDocument);
}

}  // namespace talemo
