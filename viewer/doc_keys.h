// The extended keys of a document window (DocKey is declared with the
// window) and the moves of the top-level page that searches and
// auto-scroll share with them.
#pragma once

#include "viewer/viewer_state.h"

namespace talemo {

// Down at kDocumentLevel: one line further, when lines follow the page.
void DocLineDown(Viewer& v);
// PgDn at kDocumentLevel: the next 20 lines, or the last page.
void DocPageDown(Viewer& v);
// The page whose top is document line `line` (from 1); a line outside the
// document shows the nearest page that exists.
void ReadPageFrom(Viewer& v, int line);

// d and u (Ctrl-D, Ctrl-U): half a page down (+1) or up (-1), at the
// current level; at the ends of the lines nothing moves.
void HalfPage(Viewer& v, int direction);
// ? (ask: a new text) and N (the last text): the search backwards, in the
// top-level document (of more than a page, as F1) or the nested window.
void SearchBackwards(Viewer& v, bool ask);

}  // namespace talemo
