#include "tools/AttributeCopy.h"

#include "ISDK.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"
#include "ydfc/objects/YDObjectAttr.h"

namespace Irrigation::Tools {

bool HasFillMapping(KDObjectHandle object) {
  if (!object) return false;
  const YDFC::Math::YDPoint2D origin = YDFC::YDObjects::YDObjectAttr(object).GetFillPointA();
  return !(origin.x == 1e100 && origin.y == 1e100);
}

void CopyFillMapping(KDObjectHandle from, KDObjectHandle to) {
  if (!from || !to || !HasFillMapping(from)) return;
  TaggedValueRecord kind;
  kind.type = kTaggedLong;
  if (gSDK->GetObjectProperty(from, 697, &kind)) gSDK->SetObjectProperty(to, 697, &kind);
  WorldPt origin, u, v;
  gSDK->GetObjectFillPoints(from, origin, u, v);
  gSDK->SetObjectFillPointA(to, origin);
  gSDK->SetObjectFillPointB(to, u);
  gSDK->SetObjectFillPointC(to, v);
}

void CopyAttributesAndFillMapping(KDObjectHandle from, KDObjectHandle to) {
  if (!from || !to) return;
  YDFC::YDObjects::YDObjectAttr(from).CopyTo(to);
  CopyFillMapping(from, to);
}

}  // namespace Irrigation::Tools
