// Mouse driver functions of the stand-in PC.
#include "platform/mouse.h"

#include <algorithm>

namespace talemo {

// Holds the pointer position, its limits, the show counter and the button latch. Moves from the
// programs and from the input side both pass through SetPosition, so they obey the same limits.
int MouseDriver::Reset() {
  if (!installed_) return 0;
  visible_counter_ = -1;
  min_x_ = 0;
  max_x_ = 639;
  min_y_ = 0;
  max_y_ = 199;
  x_ = 320;
  y_ = 96;
  return -1;
}

void MouseDriver::Show() {
  if (visible_counter_ < 0) ++visible_counter_;
}

void MouseDriver::Hide() { --visible_counter_; }

MouseDriver::State MouseDriver::Poll() {
  // Pumping first lets fresh events count in this read; the latch is emptied afterwards, so a
  // press already released is reported once.
  if (pump_) pump_();
  State state{buttons_ | latched_, x_, y_};
  latched_ = 0;
  return state;
}

void MouseDriver::SetPosition(int x, int y) {
  x_ = std::clamp(x, min_x_, max_x_);
  y_ = std::clamp(y, min_y_, max_y_);
}

void MouseDriver::SetHorizontalLimits(int min_x, int max_x) {
  // std::clamp needs ordered bounds, so 100 and 20 are stored as 20 to 100.
  min_x_ = std::min(min_x, max_x);
  max_x_ = std::max(min_x, max_x);
  SetPosition(x_, y_);
}

void MouseDriver::SetVerticalLimits(int min_y, int max_y) {
  min_y_ = std::min(min_y, max_y);
  max_y_ = std::max(min_y, max_y);
  SetPosition(x_, y_);
}

void MouseDriver::SetTextCursor(uint16_t screen_mask, uint16_t cursor_mask) {
  screen_mask_ = screen_mask;
  cursor_mask_ = cursor_mask;
}

void MouseDriver::Move(int x, int y) { SetPosition(x, y); }

}  // namespace talemo
