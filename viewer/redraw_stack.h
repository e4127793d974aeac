// SCREEN=FIT: the whole stack of windows drawn anew when the host's window
// changes size.
#pragma once

#include "viewer/viewer_state.h"

namespace talemo {

// Fits the screen anew and draws every window of the stack from its state,
// the list, the top-level document and each nested window above it: the
// current entry stays, and its highlight row as far as the rows allow;
// each window keeps its top line and its selected link. Every saved screen
// is made again at the new size, so that Esc finds the windows below as
// they are now. Called only while the window on top is one of these (a
// help screen, prompt or notice keeps its screen until it closes).
void RedrawStack(Viewer& v);

}  // namespace talemo
