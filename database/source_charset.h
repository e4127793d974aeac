// A source line in UTF-8 turned into the code-page-437 line that the scan
// and window rules and the database files see: every character becomes its
// glyph's code, a tab becomes blanks up to the next stop of 8 columns, and
// a character without a glyph becomes its look-alike ("-" for U+2010, one
// glyph each, so that columns stay), or "?" when it has none. Columns
// count characters.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace talemo {

// A character without a glyph of its own, and what the line shows instead.
struct UnmappedCharacter {
  int64_t column = 0;  // from 1, in characters after tab expansion
  char32_t cp = 0;
  uint8_t shown = '?';  // its look-alike, or "?"
};

// One row of the look-alike table: a character that code page 437 lacks
// and the code of the glyph that looks like it.
struct LookAlike {
  char32_t cp;
  uint8_t code;
};
// The whole table, ascending by code point.
std::span<const LookAlike> LookAlikeTable();
// The look-alike of `cp`, or 0 when it has none.
uint8_t LookAlikeOf(char32_t cp);

struct DecodeFault {
  int64_t column = 0;  // from 1, of the first byte that is no UTF-8
  std::string bytes;   // those bytes, as "C3 28"
};

// Decodes `line` into `out` (replaced). Characters without a glyph (shown
// by a look-alike or "?") are added to `unmapped` when it is given. False at the first byte
// sequence that is no UTF-8, with `fault` saying where; `out` is then incomplete. The C0 control
// characters and DEL stand for themselves, as they would in a code-page-437 source.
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
