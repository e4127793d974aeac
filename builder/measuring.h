// The measuring pass: the longest line of the source (W), its line count
// and whether its last line is an entry marker, shown as it goes.
#pragma once

#include <cstdint>
#include <string>

#include "builder/build_state.h"

namespace talemo {

struct SourceMeasure {
  int64_t lines = 0;
  int width = 0;  // W: the longest line, marker lines included
  bool last_is_marker = false;
};

// False with a message naming the file when the source cannot be read or
// holds a line longer than a text-file line can be (999).
[[nodiscard]] bool MeasureSource(BuildRun& run, SourceMeasure* measure, std::string* error);

}  // namespace talemo
