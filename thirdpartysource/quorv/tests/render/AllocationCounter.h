#pragma once
// Heap allocations of the test program (operator new), counted while
// gCountAllocations is set; one of them can be made to fail.
#include <atomic>

namespace QuorvTest {
extern std::atomic<bool> gCountAllocations;
extern std::atomic<long> gAllocations;
// When set, the next allocation fails with std::bad_alloc (and clears it).
extern std::atomic<bool> gFailNextAllocation;
}  // namespace QuorvTest

// Whether the count works in this build (not under AddressSanitizer).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAllocationsCounted = false;
#else
constexpr bool kAllocationsCounted = true;
#endif
