// The measuring pass: the longest line of the source (W), its line count
// and whether its last line is an entry marker, shown as it goes. For a
// source in UTF-8 it is also the pass that finds bytes that are no UTF-8
// and characters without a glyph, before anything is written.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "builder/build_state.h"
#include "database/source_charset.h"

namespace talemo {

class SourceCheck;

struct SourceMeasure {
  int64_t lines = 0;
  int width = 0;  // W: the longest line in characters, marker lines included
  bool last_is_marker = false;
};

// False with a message naming the file when the source cannot be read,
// holds a line longer than a text-file line can be (999) or, in UTF-8,
// bytes that are no UTF-8. Characters without a glyph, and a code-page-437
// source that looks like UTF-8, are told to `check`.
[[nodiscard]] bool MeasureSource(BuildRun& run, SourceCheck& check, SourceMeasure* measure,
                                 std::string* error);

// The kept bytes of a source line for the reader: enough for 999
// characters in the source's character set.
std::size_t KeptBytesOf(Charset charset);

// Decodes a UTF-8 source line of `length` bytes (`line` holds the kept
// ones) into `decoded`. False with the build's error message (naming the
// file, line and column) when it is too long or no UTF-8.
[[nodiscard]] bool DecodeLine(const BuildRun& run, int64_t number, std::string_view line,
                              int64_t length, std::string* decoded,
                              std::vector<UnmappedCharacter>* unmapped, std::string* error);

}  // namespace talemo
