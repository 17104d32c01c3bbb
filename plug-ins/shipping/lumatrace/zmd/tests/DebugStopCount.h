// The failed checks a test run has seen, counted by wrapping the library's
// failed-check hook at link time, so the library itself keeps no count.
#pragma once

#include <cstdint>

namespace tessera_test {

int64_t DebugStopCount();

}  // namespace tessera_test
