// The key wait of the viewer's windows.
#include "viewer/window_key.h"

#include "dialog/mouse_services.h"
#include "primitives/keyboard_mouse_printer.h"
#include "viewer/screen_fit.h"

namespace talemo {

std::string WaitForWindowKey(Viewer& v, int border, const WindowMouse& mouse,
                             const std::function<void()>& redraw_stack) {
  const StartupParams& p = v.run.params;
  for (;;) {
    if (redraw_stack && ScreenResized(v.pc, v.run.params, v.windows)) redraw_stack();
    if (v.windows.mouse != 0) {
      int row = 0, column = 0, buttons = 0;
      MouseClick(v.pc, row, column, buttons);
      if (buttons == MouseDriver::kLeft) {
        mouse.left_click(row, column);
      } else if (buttons == MouseDriver::kRight) {
        StuffKeys(v.pc, "\x1b");
      }
      mouse.wheel(MouseWheel(v.pc));
    }
    std::string key = v.pc.PollKey();
    if (!key.empty()) return key;
    v.windows.Idle(v.pc, p, border);
  }
}

std::string BarKey(std::span<const BarField> fields, int column) {
  for (const BarField& field : fields) {
    if (column >= field.first && column <= field.last) return field.key;
  }
  return {};
}

}  // namespace talemo
