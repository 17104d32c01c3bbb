// The C run-time's wall-clock time with milliseconds (_ftime64), over the
// system's real-time clock.
#pragma once

#include <cstdint>
#include <ctime>

struct __timeb64 {
  int64_t time;      // seconds since 1970-01-01 00:00 UTC
  uint16_t millitm;  // milliseconds of that second
  int16_t timezone;  // minutes west of UTC: 0, the clock is read as UTC
  int16_t dstflag;   // 0
};

inline void _ftime64(__timeb64* out) {
  if (!out) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  out->time = int64_t(now.tv_sec);
  out->millitm = uint16_t(now.tv_nsec / 1000000);
  out->timezone = 0;
  out->dstflag = 0;
}
