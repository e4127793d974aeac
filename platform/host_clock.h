// The host's clock as the PC's: ticks and time of day from local time.
#pragma once

#include "platform/clock.h"

namespace talemo {

class HostClock : public Clock {
 public:
  uint32_t Ticks() override;
  TimeOfDay Time() override;
  Date Today() override;
};

}  // namespace talemo
