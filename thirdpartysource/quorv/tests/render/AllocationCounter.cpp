#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace QuorvTest {
std::atomic<bool> gCountAllocations{false};
std::atomic<long> gAllocations{0};
}  // namespace QuorvTest

void* operator new(std::size_t size)
{
    if (QuorvTest::gCountAllocations.load(std::memory_order_relaxed))
        QuorvTest::gAllocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
