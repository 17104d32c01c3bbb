// An owned block of elements that hold memory of their own: each element
// type moves by its TakeFrom hook.
#pragma once

#include <cstdint>
#include <new>
#include <utility>

#include "tessera/Memory.h"

namespace Tessera {

// The library's record arrays grow by n entries (one when full) to
// (capacity + n) * 3 / 2 rounded up to a multiple of 16; 0 becomes 16.
inline int64_t RecordGrowthCapacity(int64_t capacity, int64_t n = 1) {
  const int64_t grown = ((capacity + n) * 3 / 2 + 15) / 16 * 16;
  return grown > 0 ? grown : 16;
}

enum class BlockGrowth {
  // Doubling, from 8.
  kDouble,
  // To (capacity + 1) * 3 / 2 rounded up to a multiple of 16, as the
  // library's record arrays grow.
  kRecord,
};

// An owned block of elements; an explicit resize reserves exactly the count
// asked for.
template <typename T, BlockGrowth kGrowth = BlockGrowth::kDouble>
class OwnedBlock {
 public:
  OwnedBlock() = default;
  OwnedBlock(const OwnedBlock&) = delete;
  OwnedBlock& operator=(const OwnedBlock&) = delete;
  ~OwnedBlock() { Free(); }

  int32_t GetCount() const { return count_; }
  int32_t GetCapacity() const { return capacity_; }
  T* At(int32_t i) const { return i >= 0 && i < count_ ? &items_[i] : nullptr; }

  // A new default element at the end, or null when the block cannot grow.
  T* Append() {
    if (count_ == capacity_ && !Reallocate(NextCapacity())) return nullptr;
    return ::new (&items_[count_++]) T();
  }
  bool Resize(int32_t n) { return Resize(n, n, false); }
  // A growing resize takes a block of `growTo` elements (at least n);
  // `trim` then fits the block to the new count.
  bool Resize(int32_t n, int64_t growTo, bool trim) {
    if (n < 0) return false;
    while (count_ > n) items_[--count_].~T();
    if (n > capacity_ && !Reallocate(growTo > n ? growTo : n)) return false;
    while (count_ < n) ::new (&items_[count_++]) T();
    if (trim && capacity_ > count_) {
      if (count_ == 0) Free();
      else Reallocate(count_);
    }
    return true;
  }
  // Removes an element; a block at most half used and larger than 8 moves
  // into one of half the size.
  void RemoveAt(int32_t i) {
    if (i < 0 || i >= count_) return;
    const bool shrink = count_ <= capacity_ / 2 && capacity_ > 8;
    items_[i].~T();
    for (int32_t k = i; k + 1 < count_; ++k) {
      ::new (&items_[k]) T();
      MoveInto(items_[k], items_[k + 1]);
      items_[k + 1].~T();
    }
    --count_;
    if (shrink) Reallocate(capacity_ / 2);
  }
  void Swap(OwnedBlock& o) {
    T* items = items_;
    items_ = o.items_;
    o.items_ = items;
    std::swap(capacity_, o.capacity_);
    std::swap(count_, o.count_);
  }
  void Free() {
    while (count_ > 0) items_[--count_].~T();
    if (items_) FreeMem(items_);
    capacity_ = 0;
  }

 private:
  int64_t NextCapacity() const {
    if (kGrowth == BlockGrowth::kDouble) return capacity_ == 0 ? 8 : int64_t(capacity_) * 2;
    return RecordGrowthCapacity(capacity_);
  }
  // Elements hold owned memory, so they move by their own move hook.
  static void MoveInto(T& to, T& from) { to.TakeFrom(from); }
  bool Reallocate(int64_t capacity) {
    if (capacity > 0x7FFFFFFF || capacity < count_) return false;
    T* block = static_cast<T*>(AllocMemClear(capacity * int64_t(sizeof(T))));
    if (!block) return false;
    for (int32_t k = 0; k < count_; ++k) {
      ::new (&block[k]) T();
      block[k].TakeFrom(items_[k]);
      items_[k].~T();
    }
    if (items_) FreeMem(items_);
    items_ = block;
    capacity_ = int32_t(capacity);
    return true;
  }

  T* items_ = nullptr;
  int32_t capacity_ = 0;
  int32_t count_ = 0;
};

}  // namespace Tessera
