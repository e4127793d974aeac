// Adapter detection, the text cursor's shape and position, and the meaning
// of attribute bit 7. Rows and columns are 1-based screen coordinates.
#pragma once

#include "platform/platform.h"

namespace talemo {

// Adapter codes of DetectAdapter.
namespace adapter {
constexpr int kMonochrome = 1, kHercules = 2, kCga = 3, kEgaMono = 4, kEgaColour = 5, kVgaMono = 6,
              kVgaColour = 7, kMcgaMono = 8, kMcga = 9, kEgaSwitches = 10, kVgaMonoInColour = 11;
}

int DetectAdapter(Platform& pc);
void CursorAt(Platform& pc, int row, int column);
void CursorAtNormal(Platform& pc, int row, int column);
void HideCursor(Platform& pc);
void BlinkOn(Platform& pc);
void BlinkOff(Platform& pc);

}  // namespace talemo
