// TALINTER: the video BIOS's border colour.
#pragma once

#include "platform/platform.h"

namespace talemo {

void SetBorderColor(Platform& pc, int colour);

}  // namespace talemo
