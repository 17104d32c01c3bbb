#pragma once
// Heap allocations of the test program (operator new), counted while
// gCountAllocations is set.
#include <atomic>

namespace QuorvTest {
extern std::atomic<bool> gCountAllocations;
extern std::atomic<long> gAllocations;
}  // namespace QuorvTest
