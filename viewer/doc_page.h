// The page model of the top-level document window (kDocumentLevel):
// reading a page of PageRows() lines, showing it from FirstColumn with its links
// and search mark, the moves that searches, auto-scroll and the keys share,
// and the window's frame with its indicators. Rows and columns are 1-based
// screen positions.
#pragma once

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

// Down at kDocumentLevel: one line further, when lines follow the page.
void DocLineDown(Viewer& v);
// PgDn at kDocumentLevel: the next 20 lines, or the last page.
void DocPageDown(Viewer& v);
// The page whose top is document line `line` (from 1); a line outside the
// document shows the nearest page that exists.
void ReadPageFrom(Viewer& v, int line);

// The top-level document window's frame and bar text over the whole
// screen, and PageRows for the current document; the page is not shown.
void DrawDocumentFrame(Platform& pc, const RunSettings& run, WindowStack& windows, ListState& list,
                       DocumentState& doc);

// The first column of the line-position field in the bottom frame line
// (34 on the PC's screen), 14 columns wide with its frame glyphs around it.
int PositionColumn(const ScreenGeometry& screen);

}  // namespace talemo
