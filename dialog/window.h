// TALWDW: framed, titled, shadowed windows painted into video memory.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/platform.h"

namespace talemo {

// The caller's work space for window drawing: a full screen of cells, of
// the largest screen the video grid takes.
using CellBuffer =
    std::array<uint16_t, std::size_t{VideoMemory::kMaxColumns} * VideoMemory::kMaxRows>;

// Frame styles; any other value repeats the most recent style 1, 2 or 5.
namespace frame {
constexpr int kNone = 0, kSingle = 1, kDouble = 2, kRepeat = 4, kSolid = 5;
}

// The attribute of every shadow the programs cast: dark grey on black.
constexpr int kShadowAttribute = 8;

// Fills the rectangle, casts the shadow, draws the frame and centres the
// title (set to empty when it does not fit). Never writes outside video
// memory or `cells`.
void DrawWindow(Platform& pc, int top, int left, int bottom, int right, int fill_attribute,
                int frame_style, int frame_attribute, int fill_character, std::string& title,
                int title_attribute, int shadow, int shadow_attribute, CellBuffer& cells);

}  // namespace talemo
