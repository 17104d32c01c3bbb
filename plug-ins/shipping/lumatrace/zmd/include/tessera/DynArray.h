// Growable arrays of plain elements and owning lists of element objects
// with virtual element hooks; custom values keep their lists in them.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

#include "tessera/DebugStop.h"
#include "tessera/HyperFile.h"
#include "tessera/Memory.h"

namespace Tessera {

class TransArray;

inline constexpr char kDynArraySource[] = "private_ge_mtools";

// A growable array of plain elements (pointers, numbers).
template <typename T>
class CDynArray {
  static_assert(std::is_trivially_copyable_v<T>, "elements are moved as bytes");

 public:
  CDynArray() = default;
  CDynArray(const CDynArray&) = delete;
  CDynArray& operator=(const CDynArray&) = delete;
  virtual ~CDynArray() { ReleaseBlock(); }

  virtual void Free() {
    ReleaseBlock();
    count_ = capacity_ = 0;
    fill_ = nullptr;
  }
  virtual void Swap(CDynArray& other) {
    T* i = items_;
    items_ = other.items_;
    other.items_ = i;
    int32_t c = count_;
    count_ = other.count_;
    other.count_ = c;
    c = capacity_;
    capacity_ = other.capacity_;
    other.capacity_ = c;
    T* f = fill_;
    fill_ = other.fill_;
    other.fill_ = f;
  }
  virtual bool CopyFrom(const CDynArray&) {
    DebugStop(1679, kDynArraySource);
    return false;
  }
  virtual bool IsEqual(const CDynArray&) const {
    DebugStop(1686, kDynArraySource);
    return false;
  }

  bool Grow(int32_t step, int32_t wanted, bool zeroFill) {
    if (int64_t(capacity_) >= int64_t(count_) + step) return true;
    const int64_t inc = step > wanted ? step : wanted;
    const int64_t cap = int64_t(count_) + inc;
    if (inc <= 0 || cap > 0x7FFFFFFF) return false;
    const int64_t bytes = cap * int64_t(sizeof(T));
    T* block = static_cast<T*>(zeroFill ? AllocMemClear(bytes) : AllocMem(bytes));
    if (!block) return false;
    if (items_ && capacity_ > 0) std::memcpy(static_cast<void*>(block), items_, sizeof(T) * size_t(capacity_));
    ReleaseBlock();
    items_ = block;
    if (fill_)
      for (int64_t i = count_; i < cap; ++i) items_[i] = *fill_;
    capacity_ = static_cast<int32_t>(cap);
    return true;
  }

  T* AppendSlot(int32_t step, bool zeroFill) {
    if (count_ >= capacity_) {
      int32_t inc = step;
      if (step <= 0) {
        inc = static_cast<int32_t>(int64_t(count_) * -step / 100);
        if (inc < 20) inc = 20;
      }
      if (!Grow(inc, 0, zeroFill)) {
        DebugStop(step > 0 ? 1440 : 1432, kDynArraySource);
        return nullptr;
      }
    }
    return &items_[count_++];
  }

  bool Append(const T& value, int32_t step, bool zeroFill) {
    if (count_ < capacity_) {
      items_[count_++] = value;
      return true;
    }
    T* slot = AppendSlot(step, zeroFill);
    if (!slot) return false;
    *slot = value;
    return true;
  }

  bool Reserve(int32_t n, bool zeroFill) {
    if (n <= 0) return n == 0;
    if (capacity_ < n) {
      ReleaseBlock();
      capacity_ = 0;
      count_ = 0;
      const int64_t bytes = int64_t(n) * int64_t(sizeof(T));
      items_ = static_cast<T*>(zeroFill ? AllocMemClear(bytes) : AllocMem(bytes));
      if (!items_) return false;
      capacity_ = n;
    } else if (zeroFill) {
      std::memset(static_cast<void*>(items_), 0, sizeof(T) * size_t(n));
    }
    count_ = 0;
    return true;
  }

  // Opens `n` slots at `position` (negative: the end) and answers the first
  // of them, or null with the array unchanged. Within the block the opened
  // slots keep what they held; a new block is larger by the most of n,
  // `minGrowth` and 20 slots, zero-filled, the opened slots given the fill.
  T* InsertSlots(int32_t position, int32_t n, int32_t minGrowth) {
    if (n < 0) return nullptr;
    if (position < 0 || position > count_) position = count_;
    if (int64_t(count_) + n < capacity_) {
      std::memmove(static_cast<void*>(items_ + position + n), items_ + position,
                   sizeof(T) * size_t(count_ - position));
      count_ += n;
      return &items_[position];
    }
    int64_t inc = n > minGrowth ? n : minGrowth;
    if (inc < 20) inc = 20;
    const int64_t cap = int64_t(capacity_) + inc;
    if (cap > 0x7FFFFFFF) return nullptr;
    T* block = static_cast<T*>(AllocMemClear(cap * int64_t(sizeof(T))));
    if (!block) return nullptr;
    if (items_) {
      std::memcpy(static_cast<void*>(block), items_, sizeof(T) * size_t(position));
      std::memcpy(static_cast<void*>(block + position + n), items_ + position, sizeof(T) * size_t(count_ - position));
    }
    if (fill_)
      for (int32_t i = 0; i < n; ++i) block[position + i] = *fill_;
    ReleaseBlock();
    items_ = block;
    capacity_ = static_cast<int32_t>(cap);
    count_ += n;
    return &items_[position];
  }
  // Closes slot `index`; the last slot is zeroed when `nullLast` is set.
  bool RemoveSlot(int32_t index, bool nullLast) {
    if (index < 0 || index >= count_) return false;
    std::memmove(static_cast<void*>(items_ + index), items_ + index + 1, sizeof(T) * size_t(count_ - index - 1));
    if (nullLast) std::memset(static_cast<void*>(items_ + count_ - 1), 0, sizeof(T));
    --count_;
    return true;
  }

  int32_t GetCount() const { return count_; }
  int32_t GetCapacity() const { return capacity_; }
  T* GetSlot(int32_t i) { return (i >= 0 && i < count_) ? &items_[i] : nullptr; }
  // The caller vouches for the index.
  T* GetSlotUnchecked(int32_t i) { return &items_[i]; }
  T Get(int32_t i) const { return (i >= 0 && i < count_) ? items_[i] : T{}; }
  void SetFill(T* fill) { fill_ = fill; }
  void SetCount(int32_t n) {
    if (n >= 0 && n <= capacity_) count_ = n;
  }

 private:
  void ReleaseBlock() {
    if (items_) FreeMem(items_);
  }

  T* items_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
  T* fill_ = nullptr;
};

// An owning list of element objects; derived lists say how elements are
// made, copied, compared, read and written.
template <typename T>
class CDynamicObjectArray {
 public:
  CDynamicObjectArray() = default;
  CDynamicObjectArray(const CDynamicObjectArray&) = delete;
  CDynamicObjectArray& operator=(const CDynamicObjectArray&) = delete;
  virtual ~CDynamicObjectArray() = default;

  virtual bool CopyTo(CDynamicObjectArray* dest, TransArray* trans, bool keepDestination) const {
    if (!keepDestination) dest->FreeAll();
    const int32_t n = array_.GetCount();
    if (n > 0) dest->Prepare(n);
    for (int32_t i = 0; i < n; ++i) {
      const T* e = array_.Get(i);
      if (!e) continue;
      T* copy = CopyElement(e, trans);
      if (!copy) return false;
      if (!dest->array_.Append(copy, 20, true)) {
        dest->FreeElement(&copy);
        return false;
      }
    }
    return true;
  }
  virtual void FreeAll() {
    for (int32_t i = 0; i < array_.GetCount(); ++i) FreeElement(array_.GetSlot(i));
    array_.Free();
  }
  virtual T* AllocElement() = 0;
  virtual void FreeElement(T** slot) = 0;
  virtual T* NewElement() { return nullptr; }
  virtual T* CopyElement(const T* source, TransArray* trans) const { return nullptr; }
  virtual bool ReadElement(HyperFile* hf, T* element, int32_t level) { return false; }
  virtual bool WriteElement(HyperFile* hf, const T* element) const { return false; }
  virtual bool ReadNewElement(HyperFile* hf, T** element, int32_t level) { return false; }
  virtual bool ElementsEqual(const T* a, const T* b) const { return false; }

  // First form: elements made by AllocElement and read by ReadElement.
  bool Read(HyperFile* hf, bool replace) { return ReadList(hf, replace, false); }
  // Second form: each element made and read by ReadNewElement.
  bool ReadNew(HyperFile* hf, bool replace) { return ReadList(hf, replace, true); }

  bool Write(HyperFile* hf, int32_t level) const {
    if (!hf->WriteInt32(array_.GetCount()) || !hf->WriteInt32(level)) return false;
    for (int32_t i = 0; i < array_.GetCount(); ++i)
      if (!WriteElement(hf, array_.Get(i))) return false;
    return true;
  }

  bool IsEqual(const CDynamicObjectArray& other) const {
    if (array_.GetCount() != other.array_.GetCount()) return false;
    for (int32_t i = 0; i < array_.GetCount(); ++i) {
      const T* a = array_.Get(i);
      const T* b = other.array_.Get(i);
      if (!a || !b || !ElementsEqual(a, b)) return false;
    }
    return true;
  }

  int32_t GetCount() const { return array_.GetCount(); }
  T* GetAt(int32_t i) const { return array_.Get(i); }
  bool Append(T* element) { return array_.Append(element, 20, true); }

 protected:
  CDynArray<T*> array_;

 private:
  bool Prepare(int32_t n) {
    if (array_.GetCapacity() < n) {
      array_.Free();
      return array_.Reserve(n, true);
    }
    array_.Reserve(n, true);
    return true;
  }

  bool ReadList(HyperFile* hf, bool replace, bool newElements) {
    if (replace) FreeAll();
    int32_t n = 0, level = 0;
    if (!hf->ReadInt32(&n) || !hf->ReadInt32(&level)) return false;
    if (n < 0) return false;
    if (replace) {
      if (n == 0) return true;
      // Every element takes at least one byte of the stream.
      if (n > hf->GetRemaining() || !Prepare(n)) return false;
    }
    for (int32_t i = 0; i < n; ++i) {
      T* e = nullptr;
      if (newElements) {
        if (!ReadNewElement(hf, &e, level)) {
          FreeElement(&e);
          return false;
        }
      } else {
        e = AllocElement();
        if (!e) return false;
        if (!ReadElement(hf, e, level)) {
          FreeElement(&e);
          return false;
        }
      }
      if (!array_.Append(e, 20, true)) {
        FreeElement(&e);
        return false;
      }
    }
    return true;
  }
};

// An owning list of element objects made by kind, the base of the layer
// stacks of layered shaders. Hooks a derived list does not provide report a
// failed check and answer null or false; a second pointer array is kept
// beside the elements.
template <typename T>
class CDynObjectArray {
 public:
  CDynObjectArray() = default;
  CDynObjectArray(const CDynObjectArray&) = delete;
  CDynObjectArray& operator=(const CDynObjectArray&) = delete;
  // The elements are freed before, by the derived list's FreeAll.
  virtual ~CDynObjectArray() = default;

  virtual void FreeAll() {
    for (int32_t i = 0; i < array_.GetCount(); ++i) FreeElement(array_.GetSlot(i));
    array_.Free();
  }
  // An element without a kind.
  virtual T* AllocElement() = 0;
  // Destroys and releases the element in the slot and nulls the slot.
  virtual void FreeElement(T** slot) = 0;
  virtual T* AllocElement(int32_t) {
    DebugStop(1799, kDynArraySource);
    return nullptr;
  }
  virtual T* CopyElement(const T*, TransArray*) const {
    DebugStop(1806, kDynArraySource);
    return nullptr;
  }
  virtual bool ElementsEqual(const T*, const T*) const {
    DebugStop(1987, kDynArraySource);
    return false;
  }
  virtual bool WriteElement(HyperFile*, const T*) const {
    DebugStop(1994, kDynArraySource);
    return false;
  }
  virtual bool ReadElement(HyperFile*, T**, int32_t) {
    DebugStop(2001, kDynArraySource);
    return false;
  }
  virtual bool ReadElementInto(HyperFile*, T*, int32_t) {
    DebugStop(2008, kDynArraySource);
    return false;
  }

  int32_t GetCount() const { return array_.GetCount(); }

 protected:
  CDynArray<T*> array_;
  CDynArray<T*> second_;
};

}  // namespace Tessera
