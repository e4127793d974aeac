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

// A warning about line `line` of `file`, in the compilers' form
// (FILE:LINE: warning: WHAT) that editors can jump to.
std::string LineWarning(std::string_view file, int line, std::string_view what);

// The words of a Ctrl-Z that ends a text file before text that is then
// passed over (EndMarkLineBeforeText).
inline constexpr std::string_view kEndMarkWarning =
    "a Ctrl-Z (the DOS end-of-file mark) ends the file here; the text after it is passed over";

}  // namespace talemo
