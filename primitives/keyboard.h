// Keystrokes into the BIOS keyboard buffer, the mouse cursor, the printer's
// readiness, and the text operations the programs need: cutting a text into
// fields, dropping blanks outside quotes, lengths and month names.
#pragma once

#include <string>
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
// The field from `position` (1-based, updated to just after the delimiter)
// up to the next byte of `delimiters`; leading blanks are kept.
std::string NextWord(int& position, std::string_view text, std::string_view delimiters);
// The text without the spaces that stand outside double quotes.
std::string StripSpaces(std::string_view text);
int StrLen(std::string_view text);
// "Jan" .. "Dec" for 1 .. 12 (low 8 bits of the number), else empty.
std::string MonthName(int month);

}  // namespace talemo
