// TXGenericArray: the SDK's growable array. Its block comes from the host's
// allocator while the module has a call-back block and from the C heap
// otherwise; a flag at the start of the block records which, so the block
// goes back to the right place. The elements start at the first aligned
// offset after the flag, so that elements of any type are properly aligned.
// The capacity grows in multiples of the grow step, and the elements beyond
// the count hold the type's unset value (null, or 1e100 for host points).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <new>
#include <type_traits>
#include <utility>

#include "HostTypes.h"

// origin flag: 1 when the block came from the host allocator, 0 from malloc.
void* GenericArrayAllocate(char* originFlag, size_t bytes);
void GenericArrayFree(char originFlag, void* block);

// Bytes before the first element: the origin flag, then padding up to the
// strictest fundamental alignment.
inline constexpr size_t kGenericArrayHeader = alignof(std::max_align_t);

template <class T>
struct TXGenericArrayUnset {
  static T Value() { return T(); }
};
template <>
struct TXGenericArrayUnset<WorldPt> {
  static WorldPt Value() { return WorldPt{1e100, 1e100}; }
};

template <class T>
class TXGenericArray {
  static_assert(alignof(T) <= kGenericArrayHeader, "element alignment beyond the block's");

 public:
  explicit TXGenericArray(size_t initialCapacity = 0, size_t growStep = 10) : fGrowStep(growStep ? growStep : 1) {
    Reserve(initialCapacity);
  }
  TXGenericArray(const TXGenericArray& other) : fGrowStep(other.fGrowStep) {
    if (Reserve(other.fCount))
      for (size_t i = 0; i < other.fCount; ++i) Append(other.fStorage[i]);
  }
  TXGenericArray& operator=(const TXGenericArray& other) {
    if (this != &other) {
      Clear();
      fGrowStep = other.fGrowStep;
      if (Reserve(other.fCount))
        for (size_t i = 0; i < other.fCount; ++i) Append(other.fStorage[i]);
    }
    return *this;
  }
  virtual ~TXGenericArray() { Clear(); }

  // Grows the capacity to hold n elements; false (and unchanged) when the
  // block cannot be had.
  bool Reserve(size_t n) {
    if (n <= fCapacity) return true;
    size_t capacity = n % fGrowStep == 0 ? n : n + fGrowStep - n % fGrowStep;
    if (capacity < n || capacity > (SIZE_MAX - kGenericArrayHeader) / sizeof(T)) return false;
    char origin = 0;
    auto* block = static_cast<char*>(GenericArrayAllocate(&origin, capacity * sizeof(T) + kGenericArrayHeader));
    if (!block) return false;
    block[0] = origin;
    T* storage = reinterpret_cast<T*>(block + kGenericArrayHeader);
    for (size_t i = 0; i < fCount; ++i) new (storage + i) T(std::move(fStorage[i]));
    for (size_t i = fCount; i < capacity; ++i) new (storage + i) T(TXGenericArrayUnset<T>::Value());
    Release();
    fStorage = storage;
    fCapacity = capacity;
    return true;
  }
  // The count becomes n; elements dropped go back to the unset value.
  bool SetSize(size_t n) {
    if (!Reserve(n)) return false;
    for (size_t i = n; i < fCount; ++i) fStorage[i] = TXGenericArrayUnset<T>::Value();
    fCount = n;
    return true;
  }
  bool Append(const T& element) {
    if (fCount == fCapacity && IsInside(&element)) {
      T copy(element);  // the element is about to move
      return Append(copy);
    }
    if (!Reserve(fCount + 1)) return false;
    fStorage[fCount++] = element;
    return true;
  }
  bool AppendAll(const TXGenericArray& other) {
    size_t n = other.fCount;
    if (!Reserve(fCount + n)) return false;
    for (size_t i = 0; i < n; ++i) Append(other.fStorage[i]);
    return true;
  }
  // Stores at the index, raising the count to index + 1 when it is smaller.
  bool SetAt(size_t index, const T& element) {
    if (index >= fCapacity && IsInside(&element)) {
      T copy(element);
      return SetAt(index, copy);
    }
    if (index == SIZE_MAX || !Reserve(index + 1)) return false;
    fStorage[index] = element;
    if (fCount < index + 1) fCount = index + 1;
    return true;
  }
  // No range check.
  T* ElementAddress(size_t index) { return fStorage + index; }
  const T* ElementAddress(size_t index) const { return fStorage + index; }
  T& operator[](size_t index) { return fStorage[index]; }
  const T& operator[](size_t index) const { return fStorage[index]; }
  T& GetAt(size_t index) { return fStorage[index]; }
  const T& GetAt(size_t index) const { return fStorage[index]; }

  size_t GetSize() const { return fCount; }
  size_t GetCapacity() const { return fCapacity; }
  size_t GetGrowStep() const { return fGrowStep; }
  bool IsEmpty() const { return fCount == 0; }
  T* GetData() { return fStorage; }
  const T* GetData() const { return fStorage; }
  T* begin() { return fStorage; }
  T* end() { return fStorage + fCount; }
  const T* begin() const { return fStorage; }
  const T* end() const { return fStorage + fCount; }
  // The origin flag of the block, for tests; -1 without a block.
  int Origin() const { return fStorage ? reinterpret_cast<const char*>(fStorage)[-int(kGenericArrayHeader)] : -1; }

  // Releases the storage: count and capacity 0.
  void Clear() {
    Release();
    fStorage = nullptr;
    fCount = 0;
    fCapacity = 0;
  }

 private:
  bool IsInside(const T* p) const { return fStorage && p >= fStorage && p < fStorage + fCapacity; }
  void Release() {
    if (!fStorage) return;
    for (size_t i = 0; i < fCapacity; ++i) fStorage[i].~T();
    char* block = reinterpret_cast<char*>(fStorage) - kGenericArrayHeader;
    GenericArrayFree(block[0], block);
  }

  size_t fGrowStep;
  size_t fCount = 0;
  size_t fCapacity = 0;
  T* fStorage = nullptr;
};
