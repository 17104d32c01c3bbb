#include "tools/AttributeCopy.h"

#include "ISDK.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"
#include "ydfc/objects/YDObjectAttr.h"

namespace Irrigation::Tools {

void CopyFillMapping(KDObjectHandle from, KDObjectHandle to) {
  if (!from || !to || !gSDK->HasFillMapping(from, 0)) return;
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
