// Splitting the content of a DOS text file into its lines, for the message
// and configuration readers.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace talemo {

// Lines end with CR LF; a bare LF (a file edited on Linux) or a lone CR ends
// a line as well, and no terminator stays in a line. A Ctrl-Z ends the file,
// as DOS editors write one. The line after the last terminator counts only
// when it holds something, except that an empty file reads as one empty
// line: the readers take a line before they test for the file's end.
std::vector<std::string> SplitTextLines(std::string_view content);

// The line (from 1) on which a Ctrl-Z ends the file when text follows it,
// text that SplitTextLines passes over; 0 when only line ends and further
// Ctrl-Zs follow, or there is none.
int EndMarkLineBeforeText(std::string_view content);

}  // namespace talemo
