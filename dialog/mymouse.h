// MYMOUSE: the mouse driver's reset, text cursor, show/hide, clicks, and
// position and limits, as the programs use them.
#pragma once

#include "platform/platform.h"

namespace talemo {

// Sets the flag to -1 when a driver answers; otherwise leaves it.
void MouseReset(Platform& pc, int& mouse_flag);
void MouseTextCursor(Platform& pc, int screen_mask, int cursor_mask);
void MouseCursorOn(Platform& pc);
void MouseCursorOff(Platform& pc);
// Reports a click only once every button is released: the mask held last
// and the release position (1-based row and column). With no button down
// it returns at once with buttons 0.
void MouseClick(Platform& pc, int& row, int& column, int& buttons);
void MouseSetPos(Platform& pc, int row, int column);
void MouseSetLimits(Platform& pc, int left, int right, int top, int bottom);

}  // namespace talemo
