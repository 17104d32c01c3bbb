// A growable array of at most 32767 elements kept in one relocatable memory
// handle of the module's partition. The handle starts with a 16-bit signed
// element count, followed by the elements as they lie in memory, and is
// created with room for 10. Growth modes: 0 exact, 1 the next multiple of 10
// above the count, 2 the largest of 1.2 x capacity, count + 10 and the count,
// 3 the capacity squared (every mode capped at the limit). Deleting with
// auto-shrink on drops the capacity to the next multiple of 10 above the
// count only when the count falls into a lower block of ten; without it the
// handle is resized to exactly the count. A handle that could not be had
// leaves the capacity at 0, and every append then fails.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "ydfc/memory/MMHandles.h"

namespace Shelving {

template <class T>
class HandleArray {
  static_assert(std::is_trivially_copyable_v<T>, "elements are copied as bytes");

 public:
  static constexpr int kLimit = 32767;
  static constexpr int kInitialCapacity = 10;

  explicit HandleArray(int growthMode = 2, bool autoShrink = false) : fGrowth(growthMode), fAutoShrink(autoShrink) {
    Allocate(kInitialCapacity);
  }
  HandleArray(const HandleArray& other) : fGrowth(other.fGrowth), fAutoShrink(other.fAutoShrink) {
    CopyFrom(other);
  }
  HandleArray(HandleArray&& other) noexcept
      : fHandle(other.fHandle),
        fOwnsHandle(other.fOwnsHandle),
        fGrowth(other.fGrowth),
        fAutoShrink(other.fAutoShrink),
        fCapacity(other.fCapacity),
        fCount(other.fCount) {
    other.fHandle = nullptr;
    other.fCapacity = other.fCount = 0;
  }
  HandleArray& operator=(const HandleArray& other) {
    if (this != &other) {
      Dispose();
      fGrowth = other.fGrowth;
      fAutoShrink = other.fAutoShrink;
      CopyFrom(other);
    }
    return *this;
  }
  HandleArray& operator=(HandleArray&& other) noexcept {
    if (this != &other) {
      Dispose();
      fHandle = other.fHandle;
      fOwnsHandle = other.fOwnsHandle;
      fGrowth = other.fGrowth;
      fAutoShrink = other.fAutoShrink;
      fCapacity = other.fCapacity;
      fCount = other.fCount;
      other.fHandle = nullptr;
      other.fCapacity = other.fCount = 0;
    }
    return *this;
  }
  // Every element deleted, then the handle disposed of when it is ours.
  ~HandleArray() { Dispose(); }

  // False, nothing appended, without a handle, when the count would pass the
  // limit, or when the handle could not be given the room.
  bool Append(const T& element) {
    if (!fHandle) return false;
    const int count = Count() + 1;
    if (count > kLimit) return false;
    if (count > fCapacity && !Resize(Grown(count))) return false;
    std::memcpy(ElementAddress(fCount), &element, fElementSize);
    fCount = int16_t(count);
    StoreCount();
    return true;
  }
  // Nothing happens (false) unless index and index + count lie within the
  // count.
  bool Delete(int index, int count = 1) {
    if (!fHandle || index < 0 || count <= 0 || index + count > Count()) return false;
    const int old = Count();
    std::memmove(ElementAddress(index), ElementAddress(index + count), size_t(old - index - count) * fElementSize);
    fCount = int16_t(old - count);
    StoreCount();
    if (!fAutoShrink)
      Resize(Count());
    else if (Count() / 10 < old / 10)
      Resize((Count() / 10 + 1) * 10);
    return true;
  }
  // Every element deleted.
  void Clear() { Delete(0, Count()); }
  int Count() const { return fCount; }
  int Capacity() const { return fCapacity; }
  T At(int i) const {
    T element;
    std::memcpy(&element, ElementAddress(i), fElementSize);
    return element;
  }
  void SetAt(int i, const T& element) { std::memcpy(ElementAddress(i), &element, fElementSize); }
  // The elements in reverse order; the count is unchanged.
  void Reverse() {
    for (int i = 0, j = Count() - 1; i < j; ++i, --j) {
      const T a = At(i);
      SetAt(i, At(j));
      SetAt(j, a);
    }
  }
  // The handle itself: the 16-bit count at offset 0, the elements after it.
  char** Handle() const { return fHandle; }

  class const_iterator {
   public:
    using iterator_category = std::input_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = T;
    const_iterator(const HandleArray* array, int index) : fArray(array), fIndex(index) {}
    T operator*() const { return fArray->At(fIndex); }
    const_iterator& operator++() {
      ++fIndex;
      return *this;
    }
    const_iterator operator++(int) {
      const_iterator before = *this;
      ++fIndex;
      return before;
    }
    bool operator==(const const_iterator& other) const { return fIndex == other.fIndex; }
    bool operator!=(const const_iterator& other) const { return fIndex != other.fIndex; }

   private:
    const HandleArray* fArray;
    int fIndex;
  };
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, Count()); }

 private:
  size_t BytesFor(int capacity) const { return fHeaderSize + size_t(capacity) * fElementSize; }
  char* ElementAddress(int i) const { return *fHandle + fHeaderSize + size_t(i) * fElementSize; }
  // The stored count, kept one less than the real one when the flag asks.
  void StoreCount() {
    if (!fHandle) return;
    const int16_t stored = int16_t(fCountIsOneLess ? fCount - 1 : fCount);
    std::memcpy(*fHandle + fCountOffset, &stored, sizeof stored);
  }
  void Allocate(int capacity) {
    fHandle = MMNewHandle(BytesFor(capacity));
    fOwnsHandle = fHandle != nullptr;
    fCapacity = fHandle ? int16_t(capacity) : int16_t(0);
    fCount = 0;
    StoreCount();
  }
  void CopyFrom(const HandleArray& other) {
    Allocate(other.fCapacity);
    if (!fHandle || !other.fHandle) return;
    std::memcpy(*fHandle, *other.fHandle, BytesFor(other.fCount));
    fCount = other.fCount;
    StoreCount();
  }
  // The host copies the header and the live elements when it moves the
  // block; a size read back that differs from the one asked for is a failure.
  bool Resize(int capacity) {
    const size_t bytes = BytesFor(capacity);
    const size_t live = BytesFor(fCount);
    MMSetHandleSize(fHandle, bytes, [live](void* to, size_t toSize, const void* from, size_t fromSize) {
      std::memcpy(to, from, std::min({live, toSize, fromSize}));
    });
    size_t now = 0;
    if (MMGetHandleSize(fHandle, now) != bytes) return false;
    fCapacity = int16_t(capacity);
    return true;
  }
  void Dispose() {
    if (!fHandle) return;
    fCount = 0;
    StoreCount();
    if (fOwnsHandle) MMDisposeHandle(fHandle);
    fHandle = nullptr;
    fCapacity = 0;
  }
  int Grown(int count) const {
    int capacity = count;
    switch (fGrowth) {
      case 1: capacity = (count / 10 + 1) * 10; break;
      case 2: capacity = std::max({int(std::ceil(1.2 * fCapacity)), Count() + 10, count}); break;
      case 3: capacity = int(std::min<double>(double(fCapacity) * fCapacity, kLimit)); break;
      default: break;
    }
    return std::min(std::max(capacity, count), kLimit);
  }

  char** fHandle = nullptr;
  size_t fElementSize = sizeof(T);
  size_t fHeaderSize = 2;
  size_t fCountOffset = 0;
  bool fCountIsOneLess = false;
  bool fOwnsHandle = false;
  int fGrowth;
  bool fAutoShrink;
  int16_t fCapacity = 0;
  int16_t fCount = 0;
};

}  // namespace Shelving
