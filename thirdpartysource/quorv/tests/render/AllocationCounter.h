#pragma once
// Heap allocations of the test program (operator new), counted while
// gCountAllocations is set.
#include <atomic>

namespace QuorvTest {
extern std::atomic<bool> gCountAllocations;
extern std::atomic<long> gAllocations;
}  // namespace QuorvTest

// Whether the count works in this build (not under AddressSanitizer).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAllocationsCounted = false;
#else
constexpr bool kAllocationsCounted = true;
#endif
