// Module state of the video output primitives, shared by the output and the
// adapter/cursor units: what the first DetectAdapter found.
#pragma once

#include <cstdint>

#include "platform/platform.h"

namespace talemo {

struct VideoState {
  uint16_t video_segment = 0;  // 0 = not yet known
  uint16_t snow_port = 0;      // 0 = no retrace wait
  int adapter_code = 0;        // 0 = not yet detected
};

inline VideoState& VideoStateOf(Platform& pc) { return pc.State<VideoState>(); }

}  // namespace talemo
