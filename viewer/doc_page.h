// The page model of the top-level document window (level 3): reading a page
// of 20 lines, showing it from FirstColumn with its links and search mark,
// and the frame indicators. Rows and columns are 1-based screen positions.
#pragma once

#include <string>

#include "viewer/viewer_state.h"

namespace talemo {

// Reads PageRows lines from NextLine into PageLines, moves PageBottom on by
// 20 and shows the page; the first link of the new page is selected.
void ReadPage(Viewer& v);
// Shows PageLines from FirstColumn, the links, the mark and the indicators,
// without reading the file.
void ShowPage(Viewer& v);
// The arrows in the frame and the line-position field.
void ShowDocIndicators(Viewer& v);

// `number` right-aligned in `width` columns (its last `width` digits when
// it is longer).
std::string RightAligned(int number, int width);

// The viewer's signals: the not-found pair of tones and the found tone
// (also the bookmark's confirmation).
void NotFoundSignal(Viewer& v);
void FoundSignal(Viewer& v);

}  // namespace talemo
