// The construction group of a furniture part: the family whose material,
// class and settings apply to it; -1 for none, 0 to 10.
#pragma once

#include <cstdint>
#include <ostream>
#include <vector>

#include "TXString.h"

namespace Shelving {

class ConstructionGroup {
 public:
  enum : int32_t {
    NoGroup = -1,
    UnitShelf = 0,
    SideStile = 1,
    Plinth = 2,
    Scribe = 3,
    Back = 4,
    Shelf = 5,
    Door = 6,
    Drawer = 7,
    CabinetHandles = 8,
    CabinetLegs = 9,
    PartitionStile = 10,
  };
  ConstructionGroup(int32_t value = NoGroup) : fValue(value) {}
  int32_t Value() const { return fValue; }
  bool IsValid() const { return fValue != NoGroup; }
  bool operator==(const ConstructionGroup& o) const { return fValue == o.fValue; }
  bool operator!=(const ConstructionGroup& o) const { return fValue != o.fValue; }
  bool operator<(const ConstructionGroup& o) const { return fValue < o.fValue; }
  // From string list 11022; empty for -1 and values without an entry.
  TXString DisplayName() const;
  std::ostream& Print(std::ostream& out) const;

  static std::vector<ConstructionGroup> StandardGroups();
  static std::vector<ConstructionGroup> WithoutAccessoryGroups(const std::vector<ConstructionGroup>& groups);
  static int32_t ToIndexCode(int32_t value);
  static int32_t ToTypeCode(int32_t value);

 private:
  int32_t fValue;
};

inline int32_t Value(const ConstructionGroup& g) { return g.Value(); }

struct ConstructionGroupCompare {
  bool operator()(const ConstructionGroup& a, const ConstructionGroup& b) const { return a.Value() < b.Value(); }
};

}  // namespace Shelving
