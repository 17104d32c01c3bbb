// Allocations of the nothrow form that fail on request, so that a test can
// reach what a module does when memory runs out at one particular step.
// Only allocations of one exact size fail (the size of the block the step
// allocates), so everything else the host and the module allocate on the
// way goes on as usual.
//
// `ThrowingAllocation` makes the n-th allocation of the throwing form from
// now on throw `std::bad_alloc`, whatever its size, so that a test can see
// that an exception raised deep inside a step stays inside the module.
//
// The replacement allocation functions are defined in the one source of a test
// program that defines YD_DEFINE_FAILING_ALLOCATIONS before including this
// header. A plug-in loaded into the test program allocates through it too.
// The sanitizers bring an allocator of their own; there the failures are not
// made and `FailingAllocations::kAvailable` is false.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>

#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define YD_SANITIZED_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define YD_SANITIZED_ALLOCATOR 1
#endif

namespace ydtest {

inline std::atomic<std::size_t> gFailingAllocationSize{0};
inline std::atomic<int> gFailingAllocationsLeft{0};
inline std::atomic<int> gFailedAllocations{0};

// While one lives, the next `count` nothrow allocations of exactly `size`
// bytes answer null.
class FailingAllocations {
 public:
#ifdef YD_SANITIZED_ALLOCATOR
  static constexpr bool kAvailable = false;
#else
  static constexpr bool kAvailable = true;
#endif
  explicit FailingAllocations(std::size_t size, int count = 1) {
    gFailedAllocations = 0;
    gFailingAllocationSize = size;
    gFailingAllocationsLeft = count;
  }
  ~FailingAllocations() {
    gFailingAllocationsLeft = 0;
    gFailingAllocationSize = 0;
  }
  FailingAllocations(const FailingAllocations&) = delete;
  FailingAllocations& operator=(const FailingAllocations&) = delete;
  // How many allocations failed since this one was made.
  int Failed() const { return gFailedAllocations; }
};

inline std::atomic<int> gThrowingAllocationCountdown{0};
inline std::atomic<int> gThrownAllocations{0};

// While one lives, the `nth` allocation of the throwing form from now on
// throws `std::bad_alloc`; the ones before and after it are made as usual.
class ThrowingAllocation {
 public:
  static constexpr bool kAvailable = FailingAllocations::kAvailable;
  explicit ThrowingAllocation(int nth) {
    gThrownAllocations = 0;
    gThrowingAllocationCountdown = nth;
  }
  ~ThrowingAllocation() { gThrowingAllocationCountdown = 0; }
  ThrowingAllocation(const ThrowingAllocation&) = delete;
  ThrowingAllocation& operator=(const ThrowingAllocation&) = delete;
  // Whether the allocation was reached and thrown.
  bool Thrown() const { return gThrownAllocations > 0; }
};

}  // namespace ydtest

#if defined(YD_DEFINE_FAILING_ALLOCATIONS) && !defined(YD_SANITIZED_ALLOCATOR)
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (size == ydtest::gFailingAllocationSize && ydtest::gFailingAllocationsLeft > 0) {
    --ydtest::gFailingAllocationsLeft;
    ++ydtest::gFailedAllocations;
    return nullptr;
  }
  return std::malloc(size ? size : 1);
}
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
// The default delete frees with `free`, so blocks from `malloc` go back the
// same way.
void* operator new(std::size_t size) {
  if (ydtest::gThrowingAllocationCountdown.load() > 0 && ydtest::gThrowingAllocationCountdown.fetch_sub(1) == 1) {
    ++ydtest::gThrownAllocations;
    throw std::bad_alloc();
  }
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}
#endif
