// TALINTER: rectangle scrolling, one of the two video BIOS services the
// programs call directly.
#include "dialog/scroll_region.h"

#include "primitives/keyboard_mouse_printer.h"

namespace talemo {

// BIOS rows and columns are 0-based and the rectangle inclusive; the video
// memory clips a rectangle that leaves the screen, and a line count of 0
// or at least the rectangle's height clears it.
void ScrollRegion(Platform& pc, int top, int left, int width, int height, int lines, int attribute,
                  int direction, int mouse_flag) {
  if (direction != 0 && direction != 1) return;
  if (width < 1 || height < 1) return;
  if (mouse_flag != 0) MouseHide(pc);
  const int bios_top = top - 1, bios_left = left - 1;
  const int bios_bottom = top + height - 2, bios_right = left + width - 2;
  const auto attr = static_cast<uint8_t>(attribute & 0xFF);
  if (lines < 0) lines = 0;
  if (direction == 1) {
    pc.video().ScrollUp(lines, attr, bios_top, bios_left, bios_bottom, bios_right);
  } else {
    pc.video().ScrollDown(lines, attr, bios_top, bios_left, bios_bottom, bios_right);
  }
  if (mouse_flag != 0) MouseShow(pc);
}

}  // namespace talemo
