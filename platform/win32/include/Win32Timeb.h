// The C run-time's wall-clock time with milliseconds (_ftime64), over the
// system's real-time clock: in the shared window library beside the tick, so
// the host and every plug-in read one clock.
#pragma once

#include <cstdint>

#include "Win32Time.h"

struct __timeb64 {
  int64_t time;      // seconds since 1970-01-01 00:00 UTC
  uint16_t millitm;  // milliseconds of that second
  int16_t timezone;  // minutes west of UTC: 0, the clock is read as UTC
  int16_t dstflag;   // 0
};

// Fills the record with the time now; a null record is left alone.
YDWIN32_TIME_API void _ftime64(__timeb64* out);

namespace ydwin32 {
// Milliseconds since 1970-01-01 00:00 UTC.
using WallClockSource = int64_t (*)(void* context);
// Knob for tests: while a source is set, _ftime64 answers its reading in
// place of the real-time clock.
YDWIN32_TIME_API void SetWallClockSource(WallClockSource source, void* context);
// Gives the clock back, only when the source set has this context.
YDWIN32_TIME_API void ResetWallClockSource(void* context);
}  // namespace ydwin32
