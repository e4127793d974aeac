// Text output straight into video memory and copies of screen rectangles.
// Rows and columns are 1-based screen coordinates; attribute 255 writes
// characters only, keeping each cell's attribute. Nothing here clips on the
// caller's behalf except that no write ever lands outside video memory or
// outside the caller's buffer.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace talemo {

// Keeps the attribute of each cell written.
constexpr int kKeepAttribute = 255;

void PrintAt(Platform& pc, std::string_view text, int row, int column, int attribute);
// Shows `row_count` texts from `first` on, one per screen row from the
// cursor position down, each as exactly `width` characters from its
// character `first_char` on (cut, or padded with blanks).
void PrintArrayWindow(Platform& pc, const std::string* first, int row_count, int first_char,
                      int width, int attribute);
// Copies the rectangle's cells (character low byte, attribute high byte),
// row after row, to or from `buffer`; cells beyond the buffer's end are not
// copied.
void SaveScreenRect(Platform& pc, int top, int left, int bottom, int right,
                    std::span<uint16_t> buffer);
void RestoreScreenRect(Platform& pc, int top, int left, int bottom, int right,
                       std::span<const uint16_t> buffer);

}  // namespace talemo
