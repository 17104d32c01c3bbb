#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace QuorvTest {
std::atomic<bool> gCountAllocations{false};
std::atomic<long> gAllocations{0};
std::atomic<bool> gFailNextAllocation{false};
}  // namespace QuorvTest

// Under AddressSanitizer the sanitizer owns operator new and delete: the GL
// driver's own allocations then met this replacement's free (a mismatch it
// reports), so nothing is replaced and the count stays unused.
#if !defined(__SANITIZE_ADDRESS__)
void* operator new(std::size_t size)
{
    if (QuorvTest::gCountAllocations.load(std::memory_order_relaxed))
        QuorvTest::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (QuorvTest::gFailNextAllocation.exchange(false, std::memory_order_relaxed))
        throw std::bad_alloc();
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#endif
