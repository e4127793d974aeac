// Running chafa, the host's picture-to-text converter, on the terminal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "picture/terminal_io.h"

namespace talemo {

// The one-line advice shown when chafa is missing.
inline constexpr std::string_view kInstallHint =
    "TAL_PIC: pictures need chafa; install it with: apt-get install chafa";

// The executable file `program` in one of the directories of `search_path`
// (a PATH value); empty when there is none.
std::string FindOnPath(std::string_view program, std::string_view search_path);

// chafa's arguments (after the program name) for a picture fitted to the
// terminal: the screen cleared, one row kept free at the bottom, a still
// frame of an animation (an animation would otherwise play until
// interrupted).
std::vector<std::string> ChafaArguments(const std::string& picture, TerminalSize size);

// Runs chafa without a shell, with the terminal as its standard input and
// output, and waits for it. Its exit status, or -1 when it could not run.
int RunChafa(const std::string& chafa, const std::vector<std::string>& arguments, int terminal);

}  // namespace talemo
