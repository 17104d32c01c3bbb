// Sorting of short text lists shown to the user, through exchangeable
// comparators: plain text, numbers written as text, and dimension texts in
// document units.
#pragma once

#include "TXStringArray.h"

namespace Shelving {

class RJComparator {
 public:
  virtual ~RJComparator() = default;
  // Positive when a sorts after b, negative before, 0 equal.
  virtual int Compare(const TXString& a, const TXString& b) const = 0;
};

class RJStringComparator : public RJComparator {
 public:
  int Compare(const TXString& a, const TXString& b) const override;
};

class RJNumberComparator : public RJComparator {
 public:
  int Compare(const TXString& a, const TXString& b) const override;
};

// A text the dimension parser rejects counts as 0.
class RJDimStringComparator : public RJComparator {
 public:
  int Compare(const TXString& a, const TXString& b) const override;
};

// A stable exchange sort that leaves the elements before first in place.
void SortList(TXStringArray& list, const RJComparator& comparator, size_t first = 0);
void SortAsStrings(TXStringArray& list, size_t first = 0);
void SortAsNumbers(TXStringArray& list, size_t first = 0);
void SortAsDimensions(TXStringArray& list, size_t first = 0);
void SortAuto(TXStringArray& list);

}  // namespace Shelving
