// The library's container tools: intrusive two-sentinel lists, pointer
// arrays with sorting and binary search, CRC-64, and small system utilities.
#pragma once

#include <cstdint>

#include "tessera/Memory.h"
#include "tessera/String.h"

namespace Tessera {

class FilePath;

// Sorts and searches arrays of fixed-size elements known only by address,
// count and element size; the order comes from `Compare`.
class GeSortAndSearch {
 public:
  virtual ~GeSortAndSearch() = default;
  // Sorting: two element addresses. Searching: the key, then an element.
  virtual int32_t Compare(const void* a, const void* b) = 0;

  void Sort(void* data, int32_t count, int32_t elementSize);
  void* Find(const void* key, void* data, int32_t count, int32_t elementSize);
  void* FindOrGetInsertIndex(const void* key, void* data, int32_t count, int32_t elementSize, int32_t* index);
};

class GeToolNode2D : public LibraryObject {
 public:
  GeToolNode2D() = default;
  GeToolNode2D(const GeToolNode2D&) = delete;
  GeToolNode2D& operator=(const GeToolNode2D&) = delete;
  virtual ~GeToolNode2D() { Remove(); }

  void Remove();
  void InsertBefore(GeToolNode2D* member);
  void InsertAfter(GeToolNode2D* member);
  bool IsMember() const { return next_ != nullptr && prev_ != nullptr; }
  GeToolNode2D* GetNextLink() const { return next_; }
  GeToolNode2D* GetPrevLink() const { return prev_; }

 private:
  friend class GeToolList2D;
  GeToolNode2D* next_ = nullptr;
  GeToolNode2D* prev_ = nullptr;
};

class GeToolList2D : public LibraryObject {
 public:
  GeToolList2D();
  GeToolList2D(const GeToolList2D&) = delete;
  GeToolList2D& operator=(const GeToolList2D&) = delete;
  virtual ~GeToolList2D();

  void InsertFirst(GeToolNode2D* node);
  void InsertLast(GeToolNode2D* node);
  int32_t GetCount() const;
  GeToolNode2D* GetIndex(int32_t n) const;
  void FlushAll();
  void RemoveAll();
  void Reset();

  GeToolNode2D* GetFirst() const { return head_.next_ == &tail_ ? nullptr : head_.next_; }
  GeToolNode2D* GetLast() const { return tail_.prev_ == &head_ ? nullptr : tail_.prev_; }
  // The member after n, or null when n is the last.
  static GeToolNode2D* Next(const GeToolNode2D* n) {
    return (n && n->next_ && n->next_->next_) ? n->next_ : nullptr;
  }
  static GeToolNode2D* Prev(const GeToolNode2D* n) {
    return (n && n->prev_ && n->prev_->prev_) ? n->prev_ : nullptr;
  }
  const GeToolNode2D* Head() const { return &head_; }
  const GeToolNode2D* Tail() const { return &tail_; }

 private:
  GeToolNode2D head_;
  GeToolNode2D tail_;
};

template <typename T>
class GeTempPublicNode2D : public GeToolNode2D {
 public:
  T* GetNextNode() const { return static_cast<T*>(GeToolList2D::Next(this)); }
  T* GetPrevNode() const { return static_cast<T*>(GeToolList2D::Prev(this)); }
};

template <typename T>
class GeTempPublicList2D : public GeToolList2D {
 public:
  T* First() const { return static_cast<T*>(GetFirst()); }
  T* Last() const { return static_cast<T*>(GetLast()); }
  static T* NextOf(const T* n) { return static_cast<T*>(GeToolList2D::Next(n)); }
};

// Comparison of two array slots (element addresses, element size 8).
using ToolCompareFunc = int32_t (*)(const void* a, const void* b);

class GeToolDynArraySort : public GeSortAndSearch {
 public:
  explicit GeToolDynArraySort(ToolCompareFunc f) : func_(f) {}
  int32_t Compare(const void* a, const void* b) override { return func_(a, b); }

 private:
  ToolCompareFunc func_;
};

class GeToolDynArray : public LibraryObject {
 public:
  GeToolDynArray(int32_t initialCapacity = 1, int32_t increment = 0)
      : initial_(initialCapacity), increment_(increment) {}
  GeToolDynArray(const GeToolDynArray&) = delete;
  GeToolDynArray& operator=(const GeToolDynArray&) = delete;
  virtual ~GeToolDynArray() { FreeArray(); }

  bool Grow();
  bool Append(void* element);
  bool InsertAt(void* element, int32_t index);
  bool RemoveAt(int32_t index);
  bool RemoveElement(void* element);
  int32_t Find(void* element) const;
  void Swap(int32_t a, int32_t b);
  void Move(int32_t from, int32_t to);
  void* Pop();
  void Reset() { count_ = 0; }
  void FreeArray();
  bool CopyTo(GeToolDynArray* dest) const;
  void Sort(ToolCompareFunc compare);
  void** Search(const void* key, ToolCompareFunc compare);

  int32_t GetCount() const { return count_; }
  int32_t GetCapacity() const { return capacity_; }
  void* GetAt(int32_t i) const { return (i >= 0 && i < count_) ? items_[i] : nullptr; }
  void SetAt(int32_t i, void* e) {
    if (i >= 0 && i < count_) items_[i] = e;
  }
  void** Items() const { return items_; }

 protected:
  void SetGrowth(int32_t initialCapacity, int32_t increment) {
    initial_ = initialCapacity;
    increment_ = increment;
  }

 private:
  void** items_ = nullptr;
  int32_t count_ = 0;
  int32_t capacity_ = 0;
  int32_t initial_ = 1;
  int32_t increment_ = 0;
};

template <typename T>
class GeTempDynArray : public GeToolDynArray {
 public:
  using GeToolDynArray::GeToolDynArray;
  T* Get(int32_t i) const { return static_cast<T*>(GetAt(i)); }
  bool Append(T* e) { return GeToolDynArray::Append(e); }
  bool InsertAt(T* e, int32_t i) { return GeToolDynArray::InsertAt(e, i); }
};

// A typed array that keeps itself sorted for binary searches by key.
template <typename T, typename Key>
class GeTempDynSortSearchArray : public GeTempDynArray<T> {
 public:
  using GeTempDynArray<T>::GeTempDynArray;
  bool IsSorted() const { return sorted_; }
  void SetSorted(bool s) { sorted_ = s; }

 private:
  bool sorted_ = false;
};

// CRC-64/WE: polynomial 0x42F0E1EBA9EA3693, MSB first, start all ones,
// result inverted. The four operations hold the first four virtual slots in
// this order; the destructor comes after them.
class Crc64 {
 public:
  Crc64() { Reset(); }
  virtual void Reset() { reg_ = ~uint64_t(0); }
  virtual void Update(const void* bytes, int64_t length);
  virtual uint64_t UpdateByte(uint8_t byte);
  virtual uint64_t GetCrc() const { return ~reg_; }
  virtual ~Crc64() = default;

 private:
  uint64_t reg_;
};

// A running CRC-32 (reflected, polynomial 0xEDB88320, start all ones)
// advanced over bytes; the complement of the running value is the standard
// CRC-32 of the bytes.
uint32_t CrcUpdate(uint32_t crc, const void* bytes, int64_t count);

struct TimeStamp {
  uint16_t year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  void SetToNow();
};

int32_t GetProcessorCount();
// The rule behind it: set bits of the low 32 mask bits (at least 1), raised
// to the system's active count when that is larger (-1: not available),
// capped at 256.
int32_t ProcessorCountFrom(uint64_t activeMask, int32_t activeCount);
String GetLibraryVersionText();
String GetLibraryName();
// kind 0 creation, 1 last write, 2 last access.
bool GetFileTime(const FilePath& path, int32_t kind, TimeStamp* out);
// The rule behind it: the seconds a kind takes from what the file system
// reports; false for another kind, and for kind 0 where the file system keeps
// no creation (birth) time.
bool FileTimeOfKind(int32_t kind, bool keepsBirthTime, int64_t birth, int64_t written,
                    int64_t accessed, int64_t* seconds);

// The readable English name of an element type id; "Unknown Type" for ids
// the table does not hold. The texts are static.
const char* GetTypeName(int32_t type);

}  // namespace Tessera
