// Fitting the viewer's screen to the host's window.
#include "viewer/screen_fit.h"

#include "dialog/mouse_services.h"

namespace talemo {

void FitViewerScreen(Viewer& v) {
  if (!v.run.params.fit_screen) return;
  v.windows.screen_resizes = v.pc.HostResizes();
  v.windows.screen = FitScreen(v.pc.HostScreenSize());
  v.pc.video().Resize(v.windows.screen.Size());
  MouseSetLimits(v.pc, 0, v.windows.screen.C - 1, 0, v.windows.screen.R - 1);
}

bool ScreenResized(const Viewer& v) {
  return v.run.params.fit_screen && v.pc.HostResizes() != v.windows.screen_resizes;
}

}  // namespace talemo
