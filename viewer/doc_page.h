// The page model of the top-level document window (kDocumentLevel):
// reading a page of PageRows() lines, showing it from FirstColumn with its links
// and search mark, and the frame indicators. Rows and columns are 1-based screen positions.
#pragma once

#include <string>
#include <string_view>

#include "viewer/viewer_state.h"

namespace talemo {

// Reads PageRows lines from NextLine into PageLines, moves PageBottom on by
// the screen's page rows and shows the page; the first link of the new page is selected.
void ReadPage(Viewer& v);
// Shows PageLines from FirstColumn, the links, the mark and the indicators,
// without reading the file.
void ShowPage(Viewer& v);
// The arrows in the frame and the line-position field.
void ShowDocIndicators(Viewer& v);

// The first column of the line-position field in the bottom frame line
// (34 on the PC's screen), 14 columns wide with its frame glyphs around it.
int PositionColumn(const ScreenGeometry& screen);
// How many of `length` characters from screen column `column` on lie
// inside the window's text columns (none when it starts beyond the right
// edge).
int VisibleLength(const ScreenGeometry& screen, int column, int length);
// Prints what of `text` from `column` (2 or more) on lies inside the
// window: a link or search hit on a line wider than the window must not
// run on into the frame and the row below.
void PrintInWindow(Viewer& v, std::string_view text, int row, int column, int attribute);

// `number` right-aligned in `width` columns (its last `width` digits when
// it is longer).
std::string RightAligned(int number, int width);

// The viewer's signals: the not-found pair of tones (and the bell where
// tones are not heard) and the found tone (also the bookmark's
// confirmation). SOUND=OFF silences both.
void NotFoundSignal(Viewer& v);
void FoundSignal(Viewer& v);

}  // namespace talemo
