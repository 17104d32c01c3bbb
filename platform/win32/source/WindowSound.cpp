// MessageBeep records the sound type asked for.
#include "Win32Sound.h"

#include <mutex>

namespace {
std::mutex gLock;
std::vector<UINT>& Record() {
  static std::vector<UINT> beeps;
  return beeps;
}
}  // namespace

BOOL MessageBeep(UINT type) {
  std::lock_guard<std::mutex> lock(gLock);
  Record().push_back(type);
  return TRUE;
}

namespace ydwin32 {
std::vector<UINT> Beeps() {
  std::lock_guard<std::mutex> lock(gLock);
  return Record();
}
void ClearBeeps() {
  std::lock_guard<std::mutex> lock(gLock);
  Record().clear();
}
}  // namespace ydwin32
