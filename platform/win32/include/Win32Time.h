// The Windows millisecond tick and performance counter, over the system's
// monotonic clock: in the shared window library, so the host and every
// plug-in read one clock.
#pragma once

#include <cstdint>

#define YDWIN32_TIME_API __attribute__((visibility("default")))

// Milliseconds since the clock started, truncated to 32 bits (it wraps after
// about 49.7 days, as the system's own does).
YDWIN32_TIME_API uint32_t GetTickCount();
// The same count, 64 bits wide (it does not wrap).
YDWIN32_TIME_API uint64_t GetTickCount64();

using BOOL = int32_t;
union LARGE_INTEGER {
  struct {
    uint32_t LowPart;
    int32_t HighPart;
  } u;
  int64_t QuadPart;
};
// The performance counter's reading, and how many counts make a second (a
// count is a nanosecond here); both answer true and leave a null pointer alone.
YDWIN32_TIME_API BOOL QueryPerformanceCounter(LARGE_INTEGER* count);
YDWIN32_TIME_API BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency);

namespace ydwin32 {
using TickSource = uint32_t (*)(void* context);
// Knob for runs that must go the same way every time and for tests: while a
// source is set, GetTickCount and GetTickCount64 answer it in place of the
// clock.
YDWIN32_TIME_API void SetTickSource(TickSource source, void* context);
// Gives the clock back, only when the source set has this context (a later
// setter's source stays).
YDWIN32_TIME_API void ResetTickSource(void* context);
}  // namespace ydwin32
