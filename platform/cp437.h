// The PC character set: which Unicode character each of the 256 codes shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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

// The inverse of the same table: the code whose glyph is `cp`. The blank
// U+0020 gives 32 (code 0 shows a blank too, but is no typed character).
// False for a character that code page 437 has no glyph for.
[[nodiscard]] bool UnicodeToCp437(char32_t cp, uint8_t* code);

// One character read from UTF-8: its code point and its length in bytes.
// Length 0 means the bytes at the start are no UTF-8 character (a stray
// continuation byte, a cut or over-long sequence, a surrogate, a code
// point beyond U+10FFFF); `bytes` must not be empty.
struct Utf8Char {
  char32_t cp = 0;
  std::size_t length = 0;
};
Utf8Char NextUtf8(std::string_view bytes);

}  // namespace talemo
