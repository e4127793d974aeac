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
// The wheel notches turned since the last call: positive down, negative
// up; 0 without a wheel. Windows that scroll by line take them as so many
// times three Down or Up keys.
int MouseWheel(Platform& pc);
// Forgets the clicks and wheel turns made while the program was not
// polling the mouse (a blank saver screen, a long search stopped by a key),
// so that they are not carried out later wherever the mouse is then. A
// press and release within one poll still counts as a click.
void MouseDropClicks(Platform& pc);
// Forgets the wheel notches turned while a window that takes no wheel was
// up (a help screen, a prompt, a notice, auto-scroll), as unpolled clicks
// are forgotten: the window below must not scroll for them once it is
// back.
void MouseDropWheel(Platform& pc);
void MouseSetPos(Platform& pc, int row, int column);
void MouseSetLimits(Platform& pc, int left, int right, int top, int bottom);

}  // namespace talemo
