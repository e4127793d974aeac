// The built-in notice of a missing start-up file, shown before any colours
// are known: the file's name and " ?" alone on a cleared screen.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace talemo {

// Clears the screen (blanks in attribute 7, cursor home).
void ClearScreen(Platform& pc);

// Clears the screen, sounds the bell, writes the name and " ?" on row 1
// and leaves the cursor on row 2, so the notice stays readable after the
// program ends. In scripted use the problem also goes to the report.
void ShowMissingFileNotice(Platform& pc, std::string_view file_name, std::string_view problem);

// A byte string made safe for a report line: code page 437 glyphs in UTF-8,
// so that no byte of a file becomes a control code on the user's terminal.
std::string ReportText(std::string_view bytes);

}  // namespace talemo
