// Relocatable memory handles in the module's main partition of the host's
// memory manager, for handle-based dynamic arrays. The block a handle
// designates may move when it is resized; the handle itself stays. Plain
// blocks of the same partition, and a standard-library allocator over them,
// for containers whose storage lives in the host's memory.
#pragma once

#include <cstddef>
#include <new>

#include "YDMM.h"

// Null when the partition cannot allocate.
char** MMNewHandle(size_t bytes);
void MMDisposeHandle(char** handle);
// The size is both stored into out and returned.
size_t MMGetHandleSize(char** handle, size_t& out);
// The partition's success flag. Callers that must know read the size back:
// any size other than the one asked for is a failed resize.
bool MMSetHandleSize(char** handle, size_t bytes, YDMM::Partition::HandleMover mover);

// Null when the partition cannot allocate.
void* MMNewBlock(size_t bytes);
void MMDisposeBlock(void* block);

namespace YDFC::Memory {
// Storage from the module's main partition; a block that cannot be had
// raises std::bad_alloc.
template <class T>
class MMAllocator {
 public:
  using value_type = T;
  MMAllocator() noexcept = default;
  template <class U>
  MMAllocator(const MMAllocator<U>&) noexcept {}
  T* allocate(size_t n) {
    if (n > size_t(-1) / sizeof(T)) throw std::bad_alloc();
    void* block = MMNewBlock(n * sizeof(T));
    if (!block) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* block, size_t) noexcept { MMDisposeBlock(block); }
  template <class U>
  bool operator==(const MMAllocator<U>&) const noexcept {
    return true;
  }
};
}  // namespace YDFC::Memory
