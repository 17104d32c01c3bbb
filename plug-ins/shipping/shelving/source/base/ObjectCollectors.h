// Visitors over the drawing's object tree and the fitting-group finders built
// on them: a collector sees every visited object and says when it has seen
// enough; the traversals stop as soon as it has.
#pragma once

#include <cstdint>
#include <vector>

#include "HostTypes.h"

namespace Shelving {

class IObjectCollector {
 public:
  virtual ~IObjectCollector() = default;
  virtual void Visit(KDObjectHandle object) = 0;
  virtual bool IsDone() = 0;
};

class ObjectCollectorWithoutExitCondition : public IObjectCollector {
 public:
  bool IsDone() override { return false; }
};

// The first host group with a fitting record of the wanted type (-1: any)
// whose type is not excluded.
class FittingGroupFinder : public IObjectCollector {
 public:
  FittingGroupFinder() = default;
  explicit FittingGroupFinder(int32_t wantedType) : fWantedType(wantedType) {}
  void SetExcludedTypes(const std::vector<int32_t>& types) { fExcludedTypes = types; }
  bool Matches(KDObjectHandle object) const;
  void Visit(KDObjectHandle object) override;
  bool IsDone() override;
  KDObjectHandle GetFound() const { return fFound; }

 private:
  KDObjectHandle fFound = nullptr;
  int32_t fWantedType = -1;
  std::vector<int32_t> fExcludedTypes;
};

// Every host group with a fitting record of the wanted type, in visiting
// order.
class FittingGroupsFinder : public ObjectCollectorWithoutExitCondition {
 public:
  explicit FittingGroupsFinder(int32_t wantedType) : fWantedType(wantedType) {}
  void Visit(KDObjectHandle object) override;
  std::vector<KDObjectHandle> GetFoundGroups() const { return fGroups; }

 private:
  std::vector<KDObjectHandle> fGroups;
  int32_t fWantedType;
};

// Depth-first, pre-order: a group is visited before its members.
void VisitDescendants(KDObjectHandle container, IObjectCollector& collector);
void VisitSelfAndDescendants(KDObjectHandle object, IObjectCollector& collector);
// The members only, without descending; members of type 0 are skipped.
void VisitMembers(KDObjectHandle container, IObjectCollector& collector);
// The groups among the object's ancestors, innermost first (never the object
// itself).
void VisitAncestors(KDObjectHandle object, IObjectCollector& collector);

KDObjectHandle FindEnclosingFittingGroup(KDObjectHandle object);
KDObjectHandle FindEnclosingFittingGroupOfType(KDObjectHandle object, int32_t type);
KDObjectHandle FindEnclosingFittingGroupExcluding(KDObjectHandle object, const std::vector<int32_t>& excluded);
KDObjectHandle FindFittingGroupInside(KDObjectHandle container);
KDObjectHandle FindFittingGroupOfTypeInside(KDObjectHandle container, int32_t type);
std::vector<KDObjectHandle> CollectFittingGroupsOfType(KDObjectHandle container, int32_t type);
// The enclosing fitting group that has none around it; null without one.
KDObjectHandle FindOutermostFittingGroup(KDObjectHandle object);
bool IsInFittingGroupOfType24(KDObjectHandle object);

}  // namespace Shelving
