// The foreground permission calls, recorded process-wide (Win32Foreground.h).
#include "Win32Foreground.h"

#include <mutex>

namespace {
struct ForegroundState {
  std::mutex lock;
  std::vector<std::string> calls;
  uint32_t lockTimeout = 200000;  // the system's default, in milliseconds
};
ForegroundState& State() {
  static ForegroundState state;
  return state;
}
void Record(std::string call) {
  ForegroundState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.calls.push_back(std::move(call));
}
}  // namespace

int32_t LockSetForegroundWindow(uint32_t lockCode) {
  Record("LockSetForegroundWindow " + std::to_string(lockCode));
  return lockCode == LSFW_LOCK || lockCode == LSFW_UNLOCK;
}

int32_t SystemParametersInfoW(uint32_t action, uint32_t uiParam, void* pvParam, uint32_t winIni) {
  ForegroundState& s = State();
  if (action == SPI_GETFOREGROUNDLOCKTIMEOUT) {
    if (!pvParam) return 0;
    std::lock_guard<std::mutex> guard(s.lock);
    *static_cast<uint32_t*>(pvParam) = s.lockTimeout;
    return 1;
  }
  Record("SystemParametersInfoW " + std::to_string(action) + " " + std::to_string(uiParam) + " " +
         std::to_string(winIni));
  if (action != SPI_SETFOREGROUNDLOCKTIMEOUT) return 0;
  // Kept for this process only: the stand-in writes no user profile, so a
  // persistent change of the system's setting is recorded, not made.
  std::lock_guard<std::mutex> guard(s.lock);
  s.lockTimeout = uiParam;
  return 1;
}

int32_t AllowSetForegroundWindow(uint32_t processId) {
  Record("AllowSetForegroundWindow " + std::to_string(processId));
  return processId != 0;
}

namespace ydwin32 {
std::vector<std::string> ForegroundCalls() {
  ForegroundState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  return s.calls;
}
void ClearForegroundCalls() {
  ForegroundState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.calls.clear();
}
}  // namespace ydwin32
