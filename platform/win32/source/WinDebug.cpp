#include "Win32Debug.h"

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace {
std::function<void(const char*)>& Sink() {
  static std::function<void(const char*)> sink;
  return sink;
}
}  // namespace

void OutputDebugStringA(const char* text) {
  if (!text) return;
  if (Sink()) Sink()(text);
  if (const char* path = std::getenv(YDWin32::kDebugOutputVariable); path && *path) {
    if (FILE* f = std::fopen(path, "a")) {
      std::fputs(text, f);
      std::fclose(f);
    }
  }
}

namespace YDWin32 {
void SetDebugOutputSink(std::function<void(const char*)> sink) { Sink() = std::move(sink); }
}  // namespace YDWin32
