// Conversions between elapsed time and the PC's tick counter and clock.
#include "platform/clock.h"

namespace talemo {

namespace {
constexpr int64_t kMicrosPerDay = 86'400'000'000LL;

int64_t WithinDay(int64_t micros) {
  micros %= kMicrosPerDay;
  return micros < 0 ? micros + kMicrosPerDay : micros;
}
}  // namespace

uint32_t TicksAt(int64_t micros_since_midnight) {
  // 1193182 / 65536 ticks a second, in integer arithmetic.
  int64_t m = WithinDay(micros_since_midnight);
  return static_cast<uint32_t>(m * 1193182 / 65536 / 1'000'000);
}

TimeOfDay TimeAt(int64_t micros_since_midnight) {
  int64_t m = WithinDay(micros_since_midnight);
  int64_t seconds = m / 1'000'000;
  TimeOfDay t;
  t.hour = static_cast<int>(seconds / 3600);
  t.minute = static_cast<int>(seconds / 60 % 60);
  t.second = static_cast<int>(seconds % 60);
  t.hundredths = static_cast<int>(m / 10'000 % 100);
  return t;
}

}  // namespace talemo
