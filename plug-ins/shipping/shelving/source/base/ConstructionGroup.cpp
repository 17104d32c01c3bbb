/*
 * Maps a construction group's number to its display name and to two numeric codes, and builds or
 * filters lists of groups.
 */
#include "ConstructionGroup.h"

#include <map>

#include "StringResLoader.h"

namespace Shelving {

TXString ConstructionGroup::DisplayName() const {
  // Value -> index in list 11022; handles and legs come before door and drawer.
  static const std::pair<int32_t, int16_t> kIndices[] = {{0, 1}, {1, 2}, {2, 3}, {3, 4}, {4, 5},  {5, 6},
                                                          {8, 7}, {9, 8}, {6, 9}, {7, 10}, {10, 11}};
  // The string index follows the list's own order, not the group's value: value 8 takes string 7,
  // value 6 takes string 9. A new group needs its pair in the table above, or its name comes out
  // empty.
  StringResLoader loader(11022);
  std::map<int32_t, TXString> names;
  for (auto [value, index] : kIndices) names[value] = loader.LoadString(index);
  auto it = names.find(fValue);
  return it == names.end() ? TXString() : it->second;
}

std::ostream& ConstructionGroup::Print(std::ostream& out) const {
  return out << "(" << DisplayName().GetStdString() << ")" << std::endl;
}

std::vector<ConstructionGroup> ConstructionGroup::StandardGroups() { return {0, 1, 2, 3, 4, 5, 6, 7, 10}; }

std::vector<ConstructionGroup> ConstructionGroup::WithoutAccessoryGroups(const std::vector<ConstructionGroup>& groups) {
  std::vector<ConstructionGroup> out;
  for (const ConstructionGroup& g : groups)
    if (g.Value() != NoGroup && g.Value() != CabinetHandles && g.Value() != CabinetLegs) out.push_back(g);
  return out;
}

// 0 gives 43 and 10 gives 53; -1 and values above 10 share 42.
int32_t ConstructionGroup::ToIndexCode(int32_t value) { return value >= 0 && value <= 10 ? 43 + value : 42; }

int32_t ConstructionGroup::ToTypeCode(int32_t value) {
  switch (value) {
    case 0: return 1;
    case 1: return 0;
    case 2: return 7;
    case 3: return 35;
    case 4: return 8;
    case 5: return 2;
    case 6: return 3;
    case 7: return 16;
    case 10: return 5;
    // Reached by 8, 9 and -1 among the named groups, so 73 cannot be turned back into one group.
    default: return 73;
  }
}

}  // namespace Shelving
