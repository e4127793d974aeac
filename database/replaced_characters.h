// NAME.CHR, the side file of the characters that a UTF-8 source held and
// the text file shows by a stand-in: a look-alike of code page 437 ("-"
// for U+2010) or "?". The builder writes it beside the index when it
// replaced any character, and removes it when it replaced none; the
// updater, the viewer's export and the web writer put the characters back.
// A database without it is exactly what it was before there were any.
//
//   Header (16 bytes)                   Record (10 bytes), one a character,
//   off  width  field                   ascending by Line, then Column
//    0    4 ch  Magic "TCHR"             0   32-bit Line (text file, from 1)
//    4   16-bit Version (1)              4   16-bit Column (from 1, <= W)
//    6   16-bit TextWidth (W)            6   24-bit CodePoint (the original)
//    8   32-bit TextLines                9    8-bit Shown (the code the text
//   12   32-bit Count (of records)                holds at that place)
//
// Integers are little-endian. The file is Count x 10 + 16 bytes long.
// TextWidth and TextLines are those of the text file it was written for:
// a reader takes the file only for a text of that shape, and only where
// each Shown is the byte of the text at its place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "database/record_files.h"
#include "platform/dos_files.h"

namespace talemo {

namespace chr_layout {
inline constexpr std::size_t kHeaderSize = 16;
inline constexpr std::size_t kMagicOffset = 0, kMagicWidth = 4;
inline constexpr std::string_view kMagic = "TCHR";
inline constexpr std::size_t kVersionOffset = 4;
inline constexpr int16_t kVersion = 1;
inline constexpr std::size_t kTextWidthOffset = 6;
inline constexpr std::size_t kTextLinesOffset = 8;
inline constexpr std::size_t kCountOffset = 12;
inline constexpr std::size_t kRecordSize = 10;
inline constexpr std::size_t kLineOffset = 0;
inline constexpr std::size_t kColumnOffset = 4;
inline constexpr std::size_t kCodePointOffset = 6, kCodePointWidth = 3;
inline constexpr std::size_t kShownOffset = 9;
}  // namespace chr_layout

struct ReplacedCharacter {
  int32_t line = 0;    // text-file line, from 1
  int16_t column = 0;  // from 1
  char32_t cp = 0;     // the character of the source
  uint8_t shown = 0;   // the code the text file holds in its place
  bool operator==(const ReplacedCharacter&) const = default;
};

// The file `name` for a text file of `text_lines` lines of `width`;
// `characters` in ascending order of line and column.
[[nodiscard]] DbResult WriteReplacedCharacters(DosFiles& files, std::string_view name, int width,
                                               int32_t text_lines,
                                               const std::vector<ReplacedCharacter>& characters);

class ReplacedCharacters {
 public:
  // Reads `name` for a text file of `text_lines` lines of `width`: the
  // header, the size, the order and every place are checked, and a file
  // made for a text of another shape is refused; the problem says why.
  // Nothing is kept after a failure.
  [[nodiscard]] DbResult Read(DosFiles& files, std::string_view name, int width,
                              int64_t text_lines);
  // The characters of line n, in column order.
  [[nodiscard]] std::span<const ReplacedCharacter> OfLine(int64_t line) const;
  // Whether `text`, line n of the text file, holds each Shown code at its
  // column; the problem names the first place where it does not.
  [[nodiscard]] DbResult Matches(int64_t line, std::string_view text) const;
  [[nodiscard]] const std::vector<ReplacedCharacter>& all() const { return characters_; }
  [[nodiscard]] bool empty() const { return characters_.empty(); }

 private:
  std::vector<ReplacedCharacter> characters_;
};

// `line` (code page 437) in UTF-8 as EncodeSourceLine writes it, but with
// the characters of `replaced` (line's own, in column order) at their
// columns instead of what the text shows there.
void EncodeRestoredLine(std::string_view line, std::span<const ReplacedCharacter> replaced,
                        std::string* out);

}  // namespace talemo
