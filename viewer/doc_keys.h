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

}  // namespace talemo
