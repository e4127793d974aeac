// The controlling terminal as TAL_PIC uses it: its size, a line of text and
// one key read in raw mode with the previous settings put back.
#pragma once

#include <string_view>

namespace talemo {

struct TerminalSize {
  int columns = 80;
  int rows = 25;
};

// The terminal's window size; 80 x 25 when it does not know its own.
TerminalSize SizeOf(int fd);

// Writes all of `text`; false when the terminal refuses it.
bool WriteAll(int fd, std::string_view text);

// Waits for one key in raw mode and restores the settings found, dropping
// what is left of the key's bytes (an arrow key sends several) so that
// they do not reach the program that runs next. False when the terminal
// cannot be read.
bool WaitForKey(int fd);

}  // namespace talemo
