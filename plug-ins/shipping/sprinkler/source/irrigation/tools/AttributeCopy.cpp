#include "tools/AttributeCopy.h"

#include "ISDK.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"
#include "ydfc/objects/YDObjectAttr.h"

namespace Irrigation::Tools {

bool HasFillMapping(KDObjectHandle object) { return object && gSDK->HasFillMapping(object, 0); }

void CopyFillMapping(KDObjectHandle from, KDObjectHandle to) {
  if (!from || !to || !HasFillMapping(from)) return;
  TaggedValueRecord kind;
  kind.type = kTaggedLong;
  if (gSDK->GetObjectProperty(from, 697, &kind)) gSDK->SetObjectProperty(to, 697, &kind);
  WorldPt origin, u, v;
  gSDK->GetFillMappingOrigin(from, origin);
  gSDK->GetFillMappingU(from, u);
  gSDK->GetFillMappingV(from, v);
  gSDK->SetFillMappingOrigin(to, origin);
  gSDK->SetFillMappingU(to, u);
  gSDK->SetFillMappingV(to, v);
}

void CopyAttributesAndFillMapping(KDObjectHandle from, KDObjectHandle to) {
  if (!from || !to) return;
  YDFC::YDObjects::YDObjectAttr(from).CopyTo(to);
  CopyFillMapping(from, to);
}

}  // namespace Irrigation::Tools
