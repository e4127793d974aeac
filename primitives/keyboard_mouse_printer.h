// Keystrokes into the BIOS keyboard buffer, the mouse cursor and the
// printer's readiness.
#pragma once

#include <string_view>

#include "platform/platform.h"

namespace talemo {

// Replaces the keyboard buffer's content with the keystrokes of a keystroke
// text (an ordinary character, or 0 and a scan code); empty does nothing.
void StuffKeys(Platform& pc, std::string_view keystrokes);
// Finds the mouse driver; the result is -1 when one is installed, else 0.
void MouseDetect(Platform& pc, int& result);
void MouseHide(Platform& pc);
void MouseShow(Platform& pc);
// 0 when the first printer is ready, -1 when not.
int PrinterStatus(Platform& pc);

}  // namespace talemo
