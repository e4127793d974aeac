// A source line in UTF-8 turned into the code-page-437 line that the scan
// and window rules and the database files see: every character becomes its
// glyph's code, a tab becomes blanks up to the next stop of 8 columns, and
// a character without a glyph becomes "?". Columns count characters.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace talemo {

struct UnmappedCharacter {
  int64_t column = 0;  // from 1, in characters after tab expansion
  char32_t cp = 0;
};

struct DecodeFault {
  int64_t column = 0;  // from 1, of the first byte that is no UTF-8
  std::string bytes;   // those bytes, as "C3 28"
};

// Decodes `line` into `out` (replaced). Characters without a glyph are
// added to `unmapped` when it is given. False at the first byte sequence
// that is no UTF-8, with `fault` saying where; `out` is then incomplete.
// The C0 control characters and DEL stand for themselves, as they would
// in a code-page-437 source.
[[nodiscard]] bool DecodeSourceLine(std::string_view line, std::string* out,
                                    std::vector<UnmappedCharacter>* unmapped, DecodeFault* fault);

// The inverse for the updater: a code-page-437 line in UTF-8. Code 0 stays
// a 0 byte, as a code-page-437 source holds it.
void EncodeSourceLine(std::string_view line, std::string* out);

// For a source in code page 437: true when `line` holds a character of
// more than one byte in valid UTF-8 and nothing that is no UTF-8, so that
// the author probably meant CHARSET=UTF-8. `valid` is cleared by a line
// that is no UTF-8, and then the source as a whole is none.
bool LooksLikeUtf8(std::string_view line, bool* valid);

// "U+2026" for a code point.
std::string CodePointName(char32_t cp);

}  // namespace talemo
