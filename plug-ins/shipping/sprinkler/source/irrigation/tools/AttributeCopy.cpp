/*
 * Copies one object's look to another through the SDK, in the order attributes, opacity, fill
 * mapping. The mapping step ends early when the source has no mapping, so nothing is then written
 * to the target's.
 */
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
  // The property is written only after a successful read; otherwise the target would get a record
  // that holds no value from the source.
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
  // The SDK's attribute copy leaves opacity alone; a zone's copy takes it
  // with the fill and pen.
  int16_t fill = 100, pen = 100;
  gSDK->GetObjectOpacity(from, fill, pen);
  gSDK->SetObjectOpacity(to, fill, pen);
  CopyFillMapping(from, to);
}

}  // namespace Irrigation::Tools
