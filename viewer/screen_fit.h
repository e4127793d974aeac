// SCREEN=FIT: the viewer's screen at the size of the host's window, and
// the whole stack of windows drawn anew when that window changes size.
#pragma once

#include "viewer/viewer_state.h"

namespace talemo {

// Gives the screen the host window's size (within the least and the most
// a fitted screen has): the video grid, the geometry and the mouse's
// range. Nothing unless SCREEN=FIT.
void FitViewerScreen(Viewer& v);

// Whether the host window has changed its size since the screen was
// fitted (never without SCREEN=FIT).
bool ScreenResized(const Viewer& v);

// Fits the screen anew and draws every window of the stack from its state,
// the list, the top-level document and each nested window above it: the
// current entry stays, and its highlight row as far as the rows allow;
// each window keeps its top line and its selected link. Every saved screen
// is made again at the new size, so that Esc finds the windows below as
// they are now. Called only while the window on top is one of these (a
// help screen, prompt or notice keeps its screen until it closes).
void RedrawStack(Viewer& v);

}  // namespace talemo
