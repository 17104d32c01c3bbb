// Selections: sets of element indexes (points, polygons, edges) held as
// sorted, disjoint, non-adjacent closed ranges, so that long runs cost one
// entry.
#pragma once

#include <cstdint>

#include "tessera/Memory.h"

namespace Tessera {

class HyperFile;

class BaseSelect : public LibraryObject {
 public:
  struct Range {
    int32_t first;
    int32_t last;
  };
  static constexpr int32_t kChunkId = 110011;

  BaseSelect() = default;
  BaseSelect(const BaseSelect&) = delete;
  BaseSelect& operator=(const BaseSelect&) = delete;
  virtual ~BaseSelect();
  virtual bool Write(HyperFile* hf) const;
  virtual bool Read(HyperFile* hf, int32_t id, int32_t level);

  static BaseSelect* Alloc();
  static void Free(BaseSelect*& select);

  int32_t GetCount() const;
  int32_t GetRangeCount() const { return count_; }
  bool GetRange(int32_t index, int32_t* first, int32_t* last) const;
  const int32_t* GetData() const { return reinterpret_cast<const int32_t*>(ranges_); }
  bool IsSelected(int32_t element) const;
  bool FindRange(int32_t element, int32_t* rangeIndex) const;
  bool CoversAll(int32_t count) const;
  int32_t GetLastElement() const { return lastElement_; }
  int32_t GetChangeCount() const { return changes_; }

  bool Select(int32_t element);
  bool Deselect(int32_t element);
  bool Toggle(int32_t element);
  bool SelectAll(int32_t min, int32_t max);
  bool DeselectAll();
  bool ToggleAll(int32_t min, int32_t max);
  bool SetRanges(const int32_t* pairs, int32_t count);

  // A byte per index below `size`: 1 where selected. Freed with FreeMem.
  uint8_t* ToArray(int32_t size) const;
  bool FromArray(const uint8_t* bytes, int32_t count);
  bool CopyTo(BaseSelect* dest) const;
  BaseSelect* GetClone() const;
  bool IsEqual(const BaseSelect* other) const;
  bool Merge(const BaseSelect* other);
  bool Subtract(const BaseSelect* other);
  bool Intersect(const BaseSelect* other);

  // The form without a chunk, as some data classes embed it.
  void WriteRanges(HyperFile* hf) const;
  bool ReadRanges(HyperFile* hf);

 private:
  int32_t LastIndex() const { return count_ > 0 ? ranges_[count_ - 1].last : -1; }
  bool Lookup(int32_t element, int32_t* rangeIndex) const;
  bool InsertRange(int32_t at, int32_t first, int32_t last);
  bool RemoveRange(int32_t at);
  bool AddRange(int32_t first, int32_t last);
  void Clear();

  Range* ranges_ = nullptr;
  int32_t count_ = 0;
  mutable int32_t cached_ = 0;
  int32_t changes_ = 0;
  int32_t lastElement_ = 0;
};

}  // namespace Tessera
