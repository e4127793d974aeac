// The text operations the programs need: cutting a text into fields,
// dropping blanks outside quotes, lengths and month names. Pure functions
// of their arguments, so any layer may use them.
#pragma once

#include <string>
#include <string_view>

namespace talemo {

// The field from `position` (1-based, updated to just after the delimiter)
// up to the next byte of `delimiters`; leading blanks are kept.
std::string NextWord(int& position, std::string_view text, std::string_view delimiters);
// The text without the spaces that stand outside double quotes.
std::string StripSpaces(std::string_view text);
int StrLen(std::string_view text);
// "Jan" .. "Dec" for 1 .. 12 (low 8 bits of the number), else empty.
std::string MonthName(int month);

}  // namespace talemo
