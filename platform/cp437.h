// The PC character set: which Unicode character each of the 256 codes shows.
#pragma once

#include <cstdint>
#include <string>

namespace talemo {

// Unicode code point of the glyph that code page 437 shows for `code`.
// Codes 0 and 32 (and 255) are blanks; 1..31 and 127 are the PC's symbol
// glyphs, never control characters.
char32_t Cp437ToUnicode(uint8_t code);

// Appends the UTF-8 form of a code point.
void AppendUtf8(std::string& out, char32_t cp);

// Code page 437 code of a Unicode character, for text typed in UTF-8; 0 when
// the PC has no such character among its codes 128 to 255.
uint8_t UnicodeToCp437(char32_t cp);

// UTF-8 text of a byte string in code page 437.
std::string Cp437ToUtf8(std::string_view bytes);

}  // namespace talemo
