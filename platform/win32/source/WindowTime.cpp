// The Windows millisecond tick, performance counter and wall clock.
#include "Win32Time.h"

#include <chrono>
#include <ctime>
#include <mutex>

#include "Win32Timeb.h"

namespace {
// One lock covers both sources, so a function is always paired with its own context. Sources run
// while it is held and must not call back into anything here that takes it.
std::mutex gTickLock;
ydwin32::TickSource gTickSource = nullptr;
void* gTickContext = nullptr;
ydwin32::WallClockSource gWallSource = nullptr;
void* gWallContext = nullptr;
}  // namespace

void _ftime64(__timeb64* out) {
  if (!out) return;
  int64_t ms = 0;
  bool fromSource = false;
  {
    std::lock_guard<std::mutex> hold(gTickLock);
    // A flag marks that the source answered, since 0 and negative readings are valid times.
    if (gWallSource) ms = gWallSource(gWallContext), fromSource = true;
  }
  if (!fromSource) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    ms = int64_t(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
  }
  // Whole seconds rounded down, so a reading before 1970 keeps its
  // milliseconds in 0..999.
  int64_t seconds = ms / 1000, rest = ms % 1000;
  // Division truncates toward zero: -1 ms gives 0 s and -1 ms, corrected here to -1 s and 999 ms.
  if (rest < 0) rest += 1000, seconds -= 1;
  out->time = seconds;
  out->millitm = uint16_t(rest);
  out->timezone = 0;
  out->dstflag = 0;
}

// Without a source this is the steady clock, which changes to the wall clock do not move.
uint64_t GetTickCount64() {
  {
    std::lock_guard<std::mutex> hold(gTickLock);
    if (gTickSource) return gTickSource(gTickContext);
  }
  auto since = std::chrono::steady_clock::now().time_since_epoch();
  return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

// Keeps the low 32 bits, so it wraps to 0 after 2^32 ms, about 49.7 days; unsigned subtraction
// still gives correct shorter intervals.
uint32_t GetTickCount() { return uint32_t(GetTickCount64()); }

// Reads the steady clock even when a tick source is set. Counts are nanoseconds, which must agree
// with the frequency reported below.
BOOL QueryPerformanceCounter(LARGE_INTEGER* count) {
  if (count) {
    auto since = std::chrono::steady_clock::now().time_since_epoch();
    count->QuadPart = int64_t(std::chrono::duration_cast<std::chrono::nanoseconds>(since).count());
  }
  return 1;
}

BOOL QueryPerformanceFrequency(LARGE_INTEGER* frequency) {
  if (frequency) frequency->QuadPart = 1000000000;
  return 1;
}

namespace ydwin32 {
void SetTickSource(TickSource source, void* context) {
  std::lock_guard<std::mutex> hold(gTickLock);
  gTickSource = source;
  gTickContext = context;
}

void ResetTickSource(void* context) {
  std::lock_guard<std::mutex> hold(gTickLock);
  // Only the context that is currently installed can clear the source, so an owner that was
  // already replaced does not remove its successor's.
  if (gTickContext != context) return;
  gTickSource = nullptr;
  gTickContext = nullptr;
}

void SetWallClockSource(WallClockSource source, void* context) {
  std::lock_guard<std::mutex> hold(gTickLock);
  gWallSource = source;
  gWallContext = context;
}

void ResetWallClockSource(void* context) {
  std::lock_guard<std::mutex> hold(gTickLock);
  // The same ownership test as for ticks; the two sources are set and reset independently.
  if (gWallContext != context) return;
  gWallSource = nullptr;
  gWallContext = nullptr;
}
}  // namespace ydwin32
