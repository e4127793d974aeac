// The key wait of the viewer's windows.
#include "viewer/window_key.h"

#include "dialog/mouse_services.h"
#include "primitives/keyboard_mouse_printer.h"
#include "viewer/screen_fit.h"

namespace talemo {

std::string WaitForWindowKey(Platform& pc, const RunSettings& run, WindowStack& windows, int border,
                             const WindowMouse& mouse, const std::function<void()>& redraw_stack) {
  const StartupParams& p = run.params;
  for (;;) {
    // Tested on each pass, so a resize shows even while no key comes; without a redraw function
    // the size is not checked at all.
    if (redraw_stack && ScreenResized(pc, run.params, windows)) redraw_stack();
    if (windows.mouse != 0) {
      int row = 0, column = 0, buttons = 0;
      MouseClick(pc, row, column, buttons);
      if (buttons == MouseDriver::kLeft) {
        // Neither handler is tested first: with a mouse present, an empty one throws
        // std::bad_function_call.
        mouse.left_click(row, column);
      } else if (buttons == MouseDriver::kRight) {
        // Esc goes in as a keystroke, so the poll below stays the loop's one way out.
        StuffKeys(pc, "\x1b");
      }
      mouse.wheel(MouseWheel(pc));
    }
    std::string key = pc.PollKey();
    if (!key.empty()) return key;
    windows.Idle(pc, p, border);
  }
}

std::string BarKey(std::span<const BarField> fields, int column) {
  for (const BarField& field : fields) {
    // Both ends belong to the field; where fields overlap, the first listed wins.
    if (column >= field.first && column <= field.last) return field.key;
  }
  return {};
}

}  // namespace talemo
