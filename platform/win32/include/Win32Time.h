// The Windows millisecond tick, over the system's monotonic clock: in the
// shared window library, so the host and every plug-in read one clock.
#pragma once

#include <cstdint>

#define YDWIN32_TIME_API __attribute__((visibility("default")))

// Milliseconds since the clock started, truncated to 32 bits (it wraps after
// about 49.7 days, as the system's own does).
YDWIN32_TIME_API uint32_t GetTickCount();

namespace ydwin32 {
using TickSource = uint32_t (*)(void* context);
// Knob for runs that must go the same way every time and for tests: while a
// source is set, GetTickCount answers it in place of the clock.
YDWIN32_TIME_API void SetTickSource(TickSource source, void* context);
// Gives the clock back, only when the source set has this context (a later
// setter's source stays).
YDWIN32_TIME_API void ResetTickSource(void* context);
}  // namespace ydwin32
