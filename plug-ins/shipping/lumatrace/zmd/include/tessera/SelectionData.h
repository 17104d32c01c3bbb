// A selection of index ranges as values keep it: the ascending, disjoint
// ranges of a `BaseSelect`, exchanged with one, iterated in order, and stored
// by the stream as one int32 array (first, last per range).
#pragma once

#include <cstdint>

#include "tessera/BaseSelect.h"

namespace Tessera {

class SelectionData {
 public:
  SelectionData() = default;
  SelectionData(const SelectionData&) = delete;
  SelectionData& operator=(const SelectionData&) = delete;

  // The number of selected indexes.
  int32_t GetCount() const { return select_.GetCount(); }
  int32_t GetRangeCount() const { return select_.GetRangeCount(); }
  bool CopyTo(SelectionData* destination) const { return destination && select_.CopyTo(&destination->select_); }
  void Clear() { select_.SetRanges(nullptr, 0); }
  // With *index at 0 to start: the next range, false after the last.
  bool NextRange(int32_t* index, int32_t* first, int32_t* last) const {
    return select_.GetRange((*index)++, first, last);
  }
  bool CopyToBaseSelect(BaseSelect* destination) const { return select_.CopyTo(destination); }
  bool CopyFromBaseSelect(const BaseSelect* source) { return source && source->CopyTo(&select_); }
  // The same selected count and the same ranges.
  bool IsEqual(const SelectionData& other) const { return select_.IsEqual(&other.select_); }
  const BaseSelect& GetSelect() const { return select_; }
  BaseSelect& GetSelect() { return select_; }

 private:
  BaseSelect select_;
};

}  // namespace Tessera
