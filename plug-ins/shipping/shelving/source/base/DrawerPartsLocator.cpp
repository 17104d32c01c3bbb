/*
 * Finds the pieces of a drawer from one part by searching once, in the constructor: up to the
 * enclosing group, then down from it for the inner group, the type 11 groups and the drawer. The
 * custom parts come last because their search starts from the drawer or the inner group. The
 * handles found are kept, and the later queries start from them rather than searching from the
 * part again.
 */
#include "DrawerPartsLocator.h"

#include "HostQuery.h"
#include "HostServices.h"
#include "IFurnitureCompanions.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ObjectCollectors.h"
#include "StoredObjects.h"
#include "ydfc/objects/YDParametricObj.h"

namespace Shelving {
namespace {

// The first object inside the container that the test accepts.
template <class Test>
class FirstOf : public IObjectCollector {
 public:
  explicit FirstOf(Test test) : fTest(test) {}
  void Visit(KDObjectHandle object) override {
    // The first hit stays even if the walk hands over further objects after IsDone has turned
    // true.
    if (!fFound && fTest(object)) fFound = object;
  }
  bool IsDone() override { return fFound != nullptr; }
  KDObjectHandle fFound = nullptr;

 private:
  Test fTest;
};

class AllCustomParts : public ObjectCollectorWithoutExitCondition {
 public:
  explicit AllCustomParts(KDObjectHandles& out) : fOut(out) {}
  void Visit(KDObjectHandle object) override {
    if (IsCustomPart(object)) fOut.push_back(object);
  }

 private:
  KDObjectHandles& fOut;
};

}  // namespace

void FindEnclosingDrawerGroup(KDObjectHandle part, KDObjectHandle& group) {
  // The output is left untouched here, so the caller presets it; the constructor puts the part
  // itself there.
  if (IsFittingType20(part)) return;
  group = FindEnclosingFittingGroupOfType(part, 20);
}

DrawerPartsLocator::DrawerPartsLocator(KDObjectHandle part) {
  if (!part) return;
  fEnclosing = part;
  FindEnclosingDrawerGroup(part, fEnclosing);
  // Without an enclosing group the other handles stay null and the lists empty, so IsComplete
  // answers false.
  if (!fEnclosing) return;
  FittingGroupFinder inner(12);
  VisitDescendants(fEnclosing, inner);
  fInner = inner.GetFound();
  FittingGroupsFinder groups(11);
  VisitDescendants(fEnclosing, groups);
  for (KDObjectHandle g : groups.GetFoundGroups()) fGroups.push_back(g);
  FindDrawer();
  FindCustomParts();
}

void DrawerPartsLocator::FindDrawer() {
  if (!fEnclosing) return;
  auto isDrawer = [](KDObjectHandle h) { return IsDrawer(h); };
  FirstOf<decltype(isDrawer)> finder(isDrawer);
  VisitDescendants(fEnclosing, finder);
  if (finder.fFound) fDrawer = finder.fFound;
}

void DrawerPartsLocator::FindCustomParts() {
  // The list is appended to, so this call's yield is judged by growth: 2 entries before and still
  // 2 after the drawer's walk means the drawer gave none, and the inner group is searched instead.
  const size_t before = fCustomParts.size();
  AllCustomParts parts(fCustomParts);
  if (fDrawer) VisitDescendants(fDrawer, parts);
  if (fCustomParts.size() == before && fInner) VisitDescendants(fInner, parts);
}

KDObjectHandles DrawerPartsLocator::CollectLinkedObjects() const {
  KDObjectHandles linked;
  if (!fInner) return linked;
  KDObjectHandles parts;
  for (KDObjectHandle h = gSDK->GetFirstMemberObject(fInner); h; h = gSDK->GetNextObject(h))
    if (IsCustomPart(h)) parts.push_back(h);
  YCOMPtr<Yardlow::Furniture::IRelatedObjects> service =
      QueryHostInterface<Yardlow::Furniture::IRelatedObjects>(IID_IRelatedObjects);
  if (!service) return linked;
  for (KDObjectHandle part : parts) {
    std::vector<KDObjectHandle> related;
    service->GetRelatedObjects(related, part);
    // An object related to two of the parts is listed twice.
    for (KDObjectHandle h : related)
      if (h != fEnclosing) linked.push_back(h);
  }
  return linked;
}

double DrawerPartsLocator::GetDrawerWidth() const {
  return fDrawer ? YDFC::YDObjects::YDParametricObj(fDrawer).GetParamReal(TXString("Width")) : 0.0;
}

void DrawerPartsLocator::SetDrawerWidth(double width) {
  if (fDrawer) YDFC::YDObjects::YDParametricObj(fDrawer).SetParamReal(TXString("Width"), width);
}

bool DrawerPartsLocator::IsComplete() const {
  return fInner && fDrawer && fGroups.size() == 2 && fCustomParts.size() == 2;
}

}  // namespace Shelving
