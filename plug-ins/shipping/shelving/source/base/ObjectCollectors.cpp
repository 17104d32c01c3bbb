/*
 * Walks the drawing's object tree up or down and hands objects to a collector, asking it through
 * IsDone whether to go on. The Find functions make a FittingGroupFinder, run one walk with it and
 * return the handle it kept, null when nothing matched. CollectFittingGroupsOfType does the same
 * with a finder that never ends the walk. A finder carries its result from visit to visit, so a
 * new search needs a new finder.
 */
#include "ObjectCollectors.h"

#include <algorithm>

#include "StoredObjects.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDObjectIterator.h"

using YDFC::YDObjects::YDGroupObj;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDObjectIterator;

namespace Shelving {

namespace {
bool IsGroup(KDObjectHandle h) { return h && YDObject(h).GetType() == YDFC::YDObjects::kTypeGroup; }

// The fitting type of a host group with a fitting record; false otherwise
// (a record on any other kind of object does not make a fitting group).
bool FittingTypeOfGroup(KDObjectHandle h, int32_t& type) {
  // A null handle ends here too, since IsGroup refuses it. On false the caller's type stays
  // untouched.
  if (!IsGroup(h)) return false;
  FittingsTypeObject record;
  if (!record.HasDataOnObject(h)) return false;
  record.LoadFromObject(h);
  type = record.GetFittingType();
  return true;
}
}  // namespace

// Reads the record afresh and does not test that there is one, so callers must have checked that
// the object is a fitting group. Exclusion outranks the wanted type: with -1 wanted and 3
// excluded, type 5 matches and type 3 does not.
bool FittingGroupFinder::Matches(KDObjectHandle object) const {
  FittingsTypeObject record;
  record.LoadFromObject(object);
  const int32_t type = record.GetFittingType();
  return (fWantedType == -1 || fWantedType == type) &&
         std::find(fExcludedTypes.begin(), fExcludedTypes.end(), type) == fExcludedTypes.end();
}

void FittingGroupFinder::Visit(KDObjectHandle object) {
  int32_t type = 0;
  // Once a group is kept, later ones are ignored, which makes the first match in visiting order
  // the result.
  if (!FittingTypeOfGroup(object, type) || IsDone()) return;
  if (Matches(object)) fFound = object;
}

// Tests the kept handle against the present criteria instead of a flag, so excluding its type
// after a find reopens the search.
bool FittingGroupFinder::IsDone() { return fFound && Matches(fFound); }

void FittingGroupsFinder::Visit(KDObjectHandle object) {
  int32_t type = 0;
  // No wildcard here: -1 is compared like any other type.
  if (FittingTypeOfGroup(object, type) && type == fWantedType) fGroups.push_back(object);
}

namespace {
// Answers false when the collector is done and the whole walk must stop.
bool Descend(KDObjectHandle container, IObjectCollector& collector) {
  // A collector done on a group gets none of the group's members.
  if (collector.IsDone()) return false;
  for (YDObjectIterator it = YDGroupObj(container).GetMemberIterator(); KDObjectHandle m = it.GetHandle(); it.Next()) {
    collector.Visit(m);
    // The group itself was visited just above. A false from any depth is passed up through every
    // level, which ends the whole walk and not just this branch.
    if (IsGroup(m) && !Descend(m, collector)) return false;
    if (collector.IsDone()) return false;
  }
  return true;
}
}  // namespace

void VisitDescendants(KDObjectHandle container, IObjectCollector& collector) {
  if (container) Descend(container, collector);
}

void VisitSelfAndDescendants(KDObjectHandle object, IObjectCollector& collector) {
  // Visited before any null test, so a collector used here must accept null.
  collector.Visit(object);
  VisitDescendants(object, collector);
}

void VisitMembers(KDObjectHandle container, IObjectCollector& collector) {
  if (!container) return;
  for (YDObjectIterator it = YDGroupObj(container).GetMemberIterator(); KDObjectHandle m = it.GetHandle(); it.Next()) {
    if (YDObject(m).GetType() == YDFC::YDObjects::kTypeNone) continue;
    collector.Visit(m);
    // Asked only after a visit, so a collector that is done beforehand still gets the first
    // member.
    if (collector.IsDone()) return;
  }
}

void VisitAncestors(KDObjectHandle object, IObjectCollector& collector) {
  if (!object) return;
  KDObjectHandle a = YDObject(object).GetParentObject();
  if (collector.IsDone()) return;
  while (a) {
    // Ancestors of other types are skipped but climbed through, so a group beyond them is still
    // reached.
    if (IsGroup(a)) collector.Visit(a);
    a = YDObject(a).GetParentObject();
    if (collector.IsDone()) return;
  }
}

namespace {
// The finder comes by value: the walk changes this copy, and the result is read from it.
KDObjectHandle FindAround(KDObjectHandle object, FittingGroupFinder finder) {
  VisitAncestors(object, finder);
  return finder.GetFound();
}
KDObjectHandle FindInside(KDObjectHandle container, FittingGroupFinder finder) {
  VisitDescendants(container, finder);
  return finder.GetFound();
}
}  // namespace

KDObjectHandle FindEnclosingFittingGroup(KDObjectHandle object) { return FindAround(object, FittingGroupFinder()); }

KDObjectHandle FindEnclosingFittingGroupOfType(KDObjectHandle object, int32_t type) {
  return FindAround(object, FittingGroupFinder(type));
}

KDObjectHandle FindEnclosingFittingGroupExcluding(KDObjectHandle object, const std::vector<int32_t>& excluded) {
  FittingGroupFinder finder;
  finder.SetExcludedTypes(excluded);
  return FindAround(object, finder);
}

KDObjectHandle FindFittingGroupInside(KDObjectHandle container) { return FindInside(container, FittingGroupFinder()); }

KDObjectHandle FindFittingGroupOfTypeInside(KDObjectHandle container, int32_t type) {
  return FindInside(container, FittingGroupFinder(type));
}

std::vector<KDObjectHandle> CollectFittingGroupsOfType(KDObjectHandle container, int32_t type) {
  FittingGroupsFinder finder(type);
  // The walk also enters groups already found, so nested groups of the type are all listed, outer
  // before inner.
  VisitDescendants(container, finder);
  return finder.GetFoundGroups();
}

KDObjectHandle FindOutermostFittingGroup(KDObjectHandle object) {
  KDObjectHandle p = FindEnclosingFittingGroup(object);
  while (p) {
    // Each round starts from the last find. With the object in fitting group A and A somewhere
    // inside B, p goes from A to B, and the next search gives null.
    KDObjectHandle outer = FindEnclosingFittingGroup(p);
    if (!outer) break;
    p = outer;
  }
  return p;
}

bool IsInFittingGroupOfType24(KDObjectHandle object) {
  if (!object) return false;
  int32_t type = 0;
  // Only the direct parent counts; a group of type 24 further up gives false.
  return FittingTypeOfGroup(YDObject(object).GetParentObject(), type) && type == 24;
}

}  // namespace Shelving
