// The top-level document page: ReadPage, ShowPage and the frame indicators.
#include "viewer/doc_page.h"

#include <algorithm>

#include "dialog/mouse_services.h"
#include "primitives/video_output.h"
#include "viewer/links.h"
#include "viewer/viewer_files.h"

namespace talemo {
namespace {

constexpr char kFrameLine = static_cast<char>(196);
constexpr char kArrowUp = 24, kArrowDown = 25, kArrowRight = 26, kArrowLeft = 27;

// One frame indicator at (row, column..column+2): "┤ ├" around the glyph
// when it holds, the plain frame line when not.
void Indicator(Viewer& v, int row, int column, bool shown, char glyph) {
  const StartupParams& p = v.run.params;
  if (!shown) {
    PrintAt(v.pc, std::string(3, kFrameLine), row, column, p.FrameColour);
    return;
  }
  PrintAt(v.pc, "\xB4 \xC3", row, column, p.FrameColour);
  PrintAt(v.pc, std::string(1, glyph), row, column + 1, p.GlyphColour);
}

int TrimmedLength(const std::string& line) {
  const auto end = line.find_last_not_of(' ');
  return end == std::string::npos ? 0 : static_cast<int>(end) + 1;
}

}  // namespace

int PositionColumn(const ScreenGeometry& screen) { return screen.C / 2 - 6; }

int VisibleLength(const ScreenGeometry& screen, int column, int length) {
  return std::clamp(screen.LastTextColumn() + 1 - column, 0, std::max(length, 0));
}

void PrintInWindow(Viewer& v, std::string_view text, int row, int column, int attribute) {
  const int shown = VisibleLength(v.windows.screen, column, static_cast<int>(text.size()));
  if (shown > 0)
    PrintAt(v.pc, text.substr(0, static_cast<std::size_t>(shown)), row, column, attribute);
}

std::string RightAligned(int number, int width) {
  std::string digits = std::to_string(number);
  // The callers' widths are small positive constants.
  const std::size_t field = static_cast<std::size_t>(width);
  if (static_cast<int>(digits.size()) > width) return digits.substr(digits.size() - field);
  return std::string(field - digits.size(), ' ') + digits;
}

void NotFoundSignal(Viewer& v) {
  if (!v.run.params.settings.SOUND) return;
  Speaker& speaker = v.pc.speaker();
  speaker.Sound(1000, 2);
  speaker.Sound(500, 1);
  // A search that finds nothing must be heard; where the tones are not,
  // the bell stands in. The found signal needs no stand-in: the mark on
  // the screen shows the hit.
  if (!speaker.PlaysTones()) speaker.Bell();
}

void FoundSignal(Viewer& v) {
  if (v.run.params.settings.SOUND) v.pc.speaker().Sound(200, 2);
}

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
    ReadTextLine(v, v.doc.NextLine, v.doc.PageLines[i]);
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
  if (v.db.KeyCount > 0) ScanLinks(v, &v.doc.PageLines[1], v.doc.PageRows);
  if (v.search.MarkColumn > 0) {
    const int c = v.search.MarkColumn - v.doc.FirstColumn + 2;
    const int length = static_cast<int>(v.search.MarkText.size());
    if (c > 1) {
      PrintInWindow(v, v.search.MarkText, v.search.mark_row, c, p.LinkColour);
    } else if (length + c - 1 > 1) {
      // Only the part of the hit that is still in view.
      PrintInWindow(v, std::string_view(v.search.MarkText).substr(static_cast<std::size_t>(2 - c)),
                    v.search.mark_row, 2, p.LinkColour);
    }
  }
  if (v.nested.LevelTables[v.windows.Level()].LinkCount > 0) ShowSelectedLink(v);
  ShowDocIndicators(v);
  MouseCursorOn(v.pc);
}

void ShowDocIndicators(Viewer& v) {
  const StartupParams& p = v.run.params;
  const ScreenGeometry& g = v.windows.screen;
  // The right-hand indicators end two columns before the right frame.
  const int right = g.C - 4;
  const int bottom = g.WindowBottom();
  Indicator(v, 1, right, v.doc.PageBottom < v.list.DocLineCount, kArrowDown);
  Indicator(v, 1, 3, v.doc.PageBottom > g.PageRows(), kArrowUp);
  Indicator(v, bottom, 3, v.doc.FirstColumn > 1, kArrowLeft);
  if (v.db.W > g.TextWidth()) {
    int longest = 0;
    for (int i = 1; i <= v.doc.PageRows; ++i)
      longest = std::max(longest, TrimmedLength(v.doc.PageLines[i]));
    Indicator(v, bottom, right, v.doc.FirstColumn + g.TextWidth() - 1 < longest, kArrowRight);
  }
  if (v.list.DocLineCount > g.PageRows()) {
    const int column = PositionColumn(g);
    PrintAt(v.pc, "\xB4" + std::string(14, ' ') + "\xC3", bottom, column - 1, p.FrameColour);
    const std::string field = RightAligned(v.doc.PageBottom, 5) + " " + v.run.messages[msg::kOf] +
                              " " + RightAligned(v.list.DocLineCount, 5);
    PrintAt(v.pc, field, bottom, column, p.PositionColour);
  }
}

}  // namespace talemo
