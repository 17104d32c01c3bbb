// Test binaries link with --wrap for Tessera::DebugStop: every call in the
// library and the code above it comes here first, is counted, and goes on to
// the hook itself.
#include "DebugStopCount.h"

#include <atomic>

extern "C" void __real__ZN7Tessera9DebugStopEiPKc(int32_t line, const char* source);

namespace {
std::atomic<int64_t> g_stops{0};
}  // namespace

extern "C" void __wrap__ZN7Tessera9DebugStopEiPKc(int32_t line, const char* source) {
  g_stops.fetch_add(1);
  __real__ZN7Tessera9DebugStopEiPKc(line, source);
}

namespace tessera_test {

int64_t DebugStopCount() { return g_stops.load(); }

}  // namespace tessera_test
