// The PC's clocks: the BIOS tick counter (about 18.2 ticks a second since
// midnight) and the DOS time of day and date.
#pragma once

#include <cstdint>

namespace talemo {

// Ticks per second of the BIOS timer: 1193182 / 65536.
constexpr double kTicksPerSecond = 18.2065;
// Ticks in one day; the counter wraps to 0 at midnight.
constexpr uint32_t kTicksPerDay = 0x1800B0;

struct TimeOfDay {
  int hour = 0;    // 0..23
  int minute = 0;  // 0..59
  int second = 0;  // 0..59
  int hundredths = 0;
};

struct Date {
  int year = 1980;
  int month = 1;    // 1..12
  int day = 1;      // 1..31
  int weekday = 0;  // 0 = Sunday
};

class Clock {
 public:
  virtual ~Clock() = default;
  // BIOS tick count (0040:006C).
  virtual uint32_t Ticks() = 0;
  virtual TimeOfDay Time() = 0;
  virtual Date Today() = 0;
};

// Converts a time since midnight, in microseconds, to the PC's forms.
uint32_t TicksAt(int64_t micros_since_midnight);
TimeOfDay TimeAt(int64_t micros_since_midnight);

}  // namespace talemo
