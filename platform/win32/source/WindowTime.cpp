// The Windows millisecond tick and performance counter.
#include "Win32Time.h"

#include <chrono>
#include <mutex>

namespace {
std::mutex gTickLock;
ydwin32::TickSource gTickSource = nullptr;
void* gTickContext = nullptr;
}  // namespace

uint64_t GetTickCount64() {
  {
    std::lock_guard<std::mutex> hold(gTickLock);
    if (gTickSource) return gTickSource(gTickContext);
  }
  auto since = std::chrono::steady_clock::now().time_since_epoch();
  return uint64_t(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

uint32_t GetTickCount() { return uint32_t(GetTickCount64()); }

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
  if (gTickContext != context) return;
  gTickSource = nullptr;
  gTickContext = nullptr;
}
}  // namespace ydwin32
