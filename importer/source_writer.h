// Writing an imported source: the marker characters and the window-end
// text that it uses (chosen so that no input character or line can be
// taken for one, or taken from an existing TALEMO.CFG, whose collisions
// are named), the lines in UTF-8, NAME.UPD and a new TALEMO.CFG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "importer/source_model.h"
#include "platform/platform.h"

namespace talemo {

// Code-page-437 codes of the four markers and the window-end text in code
// page 437.
struct Markers {
  int anchor_open = 16, anchor_close = 17, link_open = 174, link_close = 175;
  std::string window_end = "\xC4\xC4\xC4";
};

// Markers that no character of the entries (as the builder reads them)
// can be taken for, and a window-end text that no line of theirs begins
// with; false with `error` when every candidate is in use.
[[nodiscard]] bool ChooseMarkers(const std::vector<SourceEntry>& entries, Markers* markers,
                                 std::string* error);

// With markers given (an existing TALEMO.CFG): one warning for every
// input line whose characters hold one of them or that begins with the
// window-end text; returns how many.
int ReportCollisions(Platform& pc, const std::vector<SourceEntry>& entries, const Markers& markers,
                     const std::string& config_file);

// The source text: entries separated by "@#$" lines, LF line ends, UTF-8.
// Lines that the builder would misread (one beginning with "@#$", one
// longer than a text-file line can be) are mended and named in a warning.
std::string SourceText(Platform& pc, const std::vector<SourceEntry>& entries,
                       const Markers& markers, int* warnings);

// A TALEMO.CFG for a UTF-8 source with LF line ends and these markers; the
// other settings are those of the shipped file.
std::string ConfigurationText(const Markers& markers, const std::string& source_name);

}  // namespace talemo
