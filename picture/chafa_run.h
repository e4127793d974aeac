// Running chafa, the host's picture-to-text converter, on the terminal.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/command_interpreter.h"
#include "platform/terminal/controlling_terminal.h"

namespace talemo {

// The one-line advice shown when chafa is missing.
inline constexpr std::string_view kInstallHint =
    "TAL_PIC: pictures need chafa; install it with: apt-get install chafa";

// chafa's arguments (after the program name) for a picture fitted to the
// terminal: the screen cleared, one row kept free at the bottom, a still
// frame of an animation (an animation would otherwise play until
// interrupted).
std::vector<std::string> ChafaArguments(const std::string& picture, TerminalSize size);

// Runs the chafa found along `search_path` (a PATH value) on the terminal,
// which is its standard input and output, and waits for it; what ends it
// ends us too. Errors as for CommandInterpreter::Execute (not found when
// there is no chafa), else chafa's exit status in `exit_code`.
int RunChafa(CommandInterpreter& shell, const std::string& picture, ControllingTerminal& terminal,
             std::string_view search_path, int* exit_code);

}  // namespace talemo
