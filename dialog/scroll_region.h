// TALINTER: the video BIOS's rectangle scrolling.
#pragma once

#include "platform/platform.h"

namespace talemo {

// Direction 1 scrolls up, 0 down; 0 lines clears the rectangle.
void ScrollRegion(Platform& pc, int top, int left, int width, int height, int lines, int attribute,
                  int direction, int mouse_flag);

}  // namespace talemo
