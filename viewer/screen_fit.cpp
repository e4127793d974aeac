// Fitting the viewer's screen to the host's window.
#include "viewer/screen_fit.h"

#include "dialog/mouse_services.h"

namespace talemo {

// Fits grid and mouse range to one geometry; ScreenResized compares against the resize count kept
// here.
void FitViewerScreen(Platform& pc, const StartupParams& params, WindowStack& windows) {
  if (!params.settings.SCREEN_FIT) return;
  // Taken before the size, so a resize in between still shows as a difference.
  windows.screen_resizes = pc.HostResizes();
  windows.screen = FitScreen(pc.HostScreenSize());
  pc.video().Resize(windows.screen.Size());
  MouseSetLimits(pc, 0, windows.screen.C - 1, 0, windows.screen.R - 1);
}

bool ScreenResized(const Platform& pc, const StartupParams& params, const WindowStack& windows) {
  return params.settings.SCREEN_FIT && pc.HostResizes() != windows.screen_resizes;
}

}  // namespace talemo
