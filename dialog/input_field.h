// TALINPUT: one line of text typed into a field of fixed width.
#pragma once

#include <functional>
#include <string>

#include "platform/platform.h"

namespace talemo {

// Exit code 0 after Enter, -1 after Esc or a right click, else the scan
// code of the extended key that ended the input (the text is then empty).
// A fill character outside 1..255 becomes 32 and is written back.
//
// `moved`, when given, is asked between polls whether the field now
// stands elsewhere (a screen drawn anew at another size): it returns true
// with the field's new row and column, and the field is drawn there with
// what was typed, the cursor on the same place.
void InputField(Platform& pc, int row, int column, int attribute, std::string& text, int width,
                int& fill_character, int& exit_code, int mouse_flag,
                const std::function<bool(int& row, int& column)>& moved = nullptr);

}  // namespace talemo
