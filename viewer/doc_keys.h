// The extended keys of a document window (DocKey), its wheel, and the
// added keys that move or search its page.
#pragma once

#include "viewer/viewer_state.h"

namespace talemo {

// One extended key of a document window, at any level (also the command
// chosen with the mouse on the help screen).
void DocKey(Viewer& v, int scan_code);
// The wheel in a document window: as many Down or Up keys as its notches
// stand for (WheelPresses).
void DocumentWheel(Viewer& v, int notches);

// d and u (Ctrl-D, Ctrl-U): half a page down (+1) or up (-1), at the
// current level; at the ends of the lines nothing moves.
void HalfPage(Viewer& v, int direction);
// ? (ask: a new text) and N (the last text): the search backwards, in the
// top-level document (of more than a page, as F1) or the nested window.
void SearchBackwards(Viewer& v, bool ask);

}  // namespace talemo
