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

// Keeps and draws the top-level page as a window of lines over the document. The moves set
// doc.PageBottom to the line before the wanted page and doc.NextLine to the matching text line,
// then ReadPage fills PageLines, adds a page to PageBottom and calls ShowPage. ShowPage can also
// run alone, for instance after a sideways move, since it draws from the lines in memory.
// DrawDocumentFrame has to run before the first ReadPage for a document, because it sets the
// PageRows that the reading loop counts to.
constexpr char kFrameLine = static_cast<char>(196);
constexpr char kArrowUp = 24, kArrowDown = 25, kArrowRight = 26, kArrowLeft = 27;

// One frame indicator at (row, column..column+2): "┤ ├" around the glyph
// when it holds, the plain frame line when not.
void Indicator(Platform& pc, const RunSettings& run, int row, int column, bool shown, char glyph) {
  const StartupParams& p = run.params;
  // Three frame characters wipe out an indicator left from the previous page.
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
void Reread(Platform& pc, const RunSettings& run, WindowStack& windows, const ViewerDatabase& db,
            const ListState& list, DocumentState& doc, NestedLevels& nested, Searches& search,
            int page_bottom) {
  doc.PageBottom = page_bottom;
  doc.NextLine = doc.PageBottom + list.DocFirstLine - 1;
  ReadPage(pc, run, windows, db, list, doc, nested, search);
}

}  // namespace

// Also used by SearchDocument, so its running line number lands in the cells of the position
// field.
int PositionColumn(const ScreenGeometry& screen) { return screen.C / 2 - 6; }

// On entry PageBottom is the line before the page, on return the line of the page's last row: 40
// becomes 60 with 20 rows. It counts a full page even when the document is shorter.
void ReadPage(Platform& pc, const RunSettings& run, WindowStack& windows, const ViewerDatabase& db,
              const ListState& list, DocumentState& doc, NestedLevels& nested, Searches& search) {
  nested.LevelTables[kDocumentLevel].SelectedLink = 1;
  // A hit on the last page sits on its own row; elsewhere the page starts
  // with the hit line.
  const int page = windows.screen.PageRows();
  if (search.MarkColumn > 0 && doc.PageBottom + page == list.DocLineCount) {
    search.mark_row = search.FoundLine - list.DocLineCount + windows.screen.WindowBottom();
  } else if (search.MarkColumn > 0 && list.DocLineCount < page) {
    // Only a hit opened from the all-hits window is marked in a document
    // of less than a page: it stays on its own row.
    search.mark_row = search.FoundLine + 2;
  } else {
    search.mark_row = 2;
  }
  doc.PageBottom += page;
  // PageLines is filled from index 1. NextLine ends just after the page, so another ReadPage
  // carries on with the following page.
  for (int i = 1; i <= doc.PageRows; ++i) {
    ReadTextLine(pc, db, doc.NextLine, doc.PageLines[i]);
    ++doc.NextLine;
  }
  ShowPage(pc, run, windows, db, list, doc, nested, search);
}

void ShowPage(Platform& pc, const RunSettings& run, const WindowStack& windows,
              const ViewerDatabase& db, const ListState& list, const DocumentState& doc,
              NestedLevels& nested, const Searches& search) {
  const StartupParams& p = run.params;
  pc.video().SetCursorPosition(1, 1);
  MouseCursorOff(pc);
  // The order of drawing matters: text first, then links, then the search mark over both, and the
  // selected link last.
  PrintArrayWindow(pc, &doc.PageLines[1], doc.PageRows, /*first_char=*/doc.FirstColumn,
                   /*width=*/windows.screen.TextWidth(), p.TextColour);
  if (db.KeyCount > 0) ScanLinks(pc, run, windows, doc, nested, &doc.PageLines[1], doc.PageRows);
  if (search.MarkColumn > 0) {
    // Text column FirstColumn stands on screen column 2, inside the frame. MarkColumn 10 with
    // FirstColumn 6 gives column 6.
    const int c = search.MarkColumn - doc.FirstColumn + 2;
    const int length = static_cast<int>(search.MarkText.size());
    // A hit that begins left of the view is cut: with MarkColumn 4, FirstColumn 6 and five
    // characters, c is 0, so two characters are dropped and three are printed from column 2.
    if (c > 1) {
      PrintInWindow(pc, windows.screen, search.MarkText, search.mark_row, c, p.LinkColour);
    } else if (length + c - 1 > 1) {
      // Only the part of the hit that is still in view.
      PrintInWindow(pc, windows.screen,
                    std::string_view(search.MarkText).substr(static_cast<std::size_t>(2 - c)),
                    search.mark_row, 2, p.LinkColour);
    }
  }
  if (nested.LevelTables[windows.Level()].LinkCount > 0)
    ShowSelectedLink(pc, run, windows, doc, nested);
  ShowDocIndicators(pc, run, windows, db, list, doc);
  MouseCursorOn(pc);
}

void ShowDocIndicators(Platform& pc, const RunSettings& run, const WindowStack& windows,
                       const ViewerDatabase& db, const ListState& list, const DocumentState& doc) {
  const StartupParams& p = run.params;
  const ScreenGeometry& g = windows.screen;
  // The right-hand indicators end two columns before the right frame.
  const int right = g.C - 4;
  const int bottom = g.WindowBottom();
  // The first page has PageBottom equal to PageRows(), hence no up arrow there; a short document
  // has PageBottom beyond its last line, hence no down arrow.
  Indicator(pc, run, 1, right, doc.PageBottom < list.DocLineCount, kArrowDown);
  Indicator(pc, run, 1, 3, doc.PageBottom > g.PageRows(), kArrowUp);
  Indicator(pc, run, bottom, 3, doc.FirstColumn > 1, kArrowLeft);
  if (db.W > g.TextWidth()) {
    // The right arrow depends on the longest line of this page without its trailing blanks. With
    // 78 text columns and FirstColumn 1, a line of 80 characters shows it; from FirstColumn 3 on
    // it is gone.
    int longest = 0;
    for (int i = 1; i <= doc.PageRows; ++i)
      longest = std::max(longest, TrimmedLength(doc.PageLines[i]));
    Indicator(pc, run, bottom, right, doc.FirstColumn + g.TextWidth() - 1 < longest, kArrowRight);
  }
  if (list.DocLineCount > g.PageRows()) {
    const int column = PositionColumn(g);
    // The blanks clear the 14 columns first. The field takes 5 + 1 + 1 + 5 columns and the word
    // between, so a word of two characters fills it exactly.
    PrintAt(pc, "\xB4" + std::string(14, ' ') + "\xC3", bottom, column - 1, p.FrameColour);
    const std::string field = RightAligned(doc.PageBottom, 5) + " " + run.messages[msg::kOf] + " " +
                              RightAligned(list.DocLineCount, 5);
    PrintAt(pc, field, bottom, column, p.PositionColour);
  }
}

void DocLineDown(Platform& pc, const RunSettings& run, WindowStack& windows,
                 const ViewerDatabase& db, const ListState& list, DocumentState& doc,
                 NestedLevels& nested, Searches& search) {
  if (list.DocLineCount <= doc.PageBottom) return;
  // The page read next starts one line further on.
  doc.PageBottom -= windows.screen.PageRows() - 1;
  // Both counters go back by one line less than a page. With 20 rows, PageBottom 40 becomes 21 and
  // ReadPage makes it 41, so 19 lines are read again and one is new.
  doc.NextLine -= windows.screen.PageRows() - 1;
  ReadPage(pc, run, windows, db, list, doc, nested, search);
}

void DocPageDown(Platform& pc, const RunSettings& run, WindowStack& windows,
                 const ViewerDatabase& db, const ListState& list, DocumentState& doc,
                 NestedLevels& nested, Searches& search) {
  if (list.DocLineCount <= doc.PageBottom) return;
  const int page = windows.screen.PageRows();
  if (list.DocLineCount > doc.PageBottom + page) {
    ReadPage(pc, run, windows, db, list, doc, nested, search);
  } else {
    Reread(pc, run, windows, db, list, doc, nested, search, list.DocLineCount - page);
  }
}

void ReadPageFrom(Platform& pc, const RunSettings& run, WindowStack& windows,
                  const ViewerDatabase& db, const ListState& list, DocumentState& doc,
                  NestedLevels& nested, Searches& search, int line) {
  const int page = windows.screen.PageRows();
  const int last_top = list.DocLineCount > page ? list.DocLineCount - page : 0;
  Reread(pc, run, windows, db, list, doc, nested, search, std::clamp(line - 1, 0, last_top));
}

void DrawDocumentFrame(Platform& pc, const RunSettings& run, WindowStack& windows, ListState& list,
                       DocumentState& doc) {
  const StartupParams& p = run.params;
  const ScreenGeometry& g = windows.screen;
  // A document shorter than the page gets fewer rows, which keeps ReadPage from reading on into
  // the lines after it.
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
