// MYMOUSE: the mouse driver functions as the programs use them. Positions
// are driver units, 8 per text cell from 0.
#include "dialog/mouse_services.h"

namespace talemo {
namespace {

constexpr int kUnitsPerCell = 8;

// The register record MouseClick keeps between calls: the button mask of
// the previous poll is what a click reports.
struct MouseClickRegisters {
  int buttons = 0;
};

}  // namespace

void MouseReset(Platform& pc, int& mouse_flag) {
  if (pc.mouse().Reset() == -1) mouse_flag = -1;
}

void MouseTextCursor(Platform& pc, int screen_mask, int cursor_mask) {
  pc.mouse().SetTextCursor(static_cast<uint16_t>(screen_mask), static_cast<uint16_t>(cursor_mask));
}

void MouseCursorOn(Platform& pc) { pc.mouse().Show(); }

void MouseCursorOff(Platform& pc) { pc.mouse().Hide(); }

void MouseClick(Platform& pc, int& row, int& column, int& buttons) {
  auto& last = pc.State<MouseClickRegisters>();
  MouseDriver::State polled;
  do {
    buttons = last.buttons;
    polled = pc.mouse().Poll();  // pumps input, so time moves on while a button is held
    last.buttons = polled.buttons;
    row = polled.y / kUnitsPerCell + 1;
    column = polled.x / kUnitsPerCell + 1;
  } while (polled.buttons != 0);
}

int MouseWheel(Platform& pc) { return pc.mouse().TakeWheel(); }

void MouseDropClicks(Platform& pc) {
  pc.mouse().DropUnpolled();
  // The register record would report the dropped press as the mask of the
  // previous poll.
  pc.State<MouseClickRegisters>().buttons = pc.mouse().Buttons();
}

void MouseDropWheel(Platform& pc) { (void)pc.mouse().TakeWheel(); }

// Unlike MouseClick these take their arguments as driver cells from 0.
void MouseSetPos(Platform& pc, int row, int column) {
  pc.mouse().SetPosition(column * kUnitsPerCell, row * kUnitsPerCell);
}

void MouseSetLimits(Platform& pc, int left, int right, int top, int bottom) {
  pc.mouse().SetHorizontalLimits(left * kUnitsPerCell, right * kUnitsPerCell);
  pc.mouse().SetVerticalLimits(top * kUnitsPerCell, bottom * kUnitsPerCell);
}

}  // namespace talemo
