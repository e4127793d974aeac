// Local time as BIOS ticks, DOS time and date.
#include "platform/host_clock.h"

#include <sys/time.h>

#include <ctime>

namespace talemo {

namespace {
// Reads the host's local time of day as microseconds since midnight, from which Ticks and Time
// both derive their answers, while Today takes the date from a clock reading of its own.
int64_t MicrosSinceMidnight() {
  struct timeval tv;
  gettimeofday(&tv, nullptr);
  time_t now = tv.tv_sec;
  struct tm local;
  localtime_r(&now, &local);
  return ((local.tm_hour * 60LL + local.tm_min) * 60 + local.tm_sec) * 1'000'000 + tv.tv_usec;
}
}  // namespace

uint32_t HostClock::Ticks() { return TicksAt(MicrosSinceMidnight()); }

TimeOfDay HostClock::Time() { return TimeAt(MicrosSinceMidnight()); }

Date HostClock::Today() {
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0.
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_wday};
}

}  // namespace talemo
