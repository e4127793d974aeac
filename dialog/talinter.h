// TALINTER: the video BIOS's border colour and rectangle scrolling.
#pragma once

#include "platform/platform.h"

namespace talemo {

void SetBorderColor(Platform& pc, int colour);
// Direction 1 scrolls up, 0 down; 0 lines clears the rectangle.
void ScrollRegion(Platform& pc, int top, int left, int width, int height, int lines,
                  int attribute, int direction, int mouse_flag);

}  // namespace talemo
