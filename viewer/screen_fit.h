// SCREEN=FIT: the viewer's screen at the size of the host's window.
#pragma once

#include "dialog/startup_file.h"
#include "platform/platform.h"
#include "viewer/window_stack.h"

namespace talemo {

// Gives the screen the host window's size (within the least and the most
// a fitted screen has): the video grid, the geometry and the mouse's
// range. Nothing unless SCREEN=FIT.
void FitViewerScreen(Platform& pc, const StartupParams& params, WindowStack& windows);

// Whether the host window has changed its size since the screen was
// fitted (never without SCREEN=FIT).
bool ScreenResized(const Platform& pc, const StartupParams& params, const WindowStack& windows);

}  // namespace talemo
