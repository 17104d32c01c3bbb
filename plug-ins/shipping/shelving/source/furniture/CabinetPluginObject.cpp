/*
 * Reads and sets the 3D detail flag of a furniture object, tells a host service of objects whose
 * size fits, and hands custom parts to the companion services. Both AfterCreate methods go through
 * RecordAndRefresh to RefreshCustomParts, which processes the parts first and publishes them
 * second.
 */
#include "CabinetPluginObject.h"

#include "CompanionServices.h"
#include "CustomPartProcessor.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/objects/YDParametricObj.h"

namespace Shelving {

using namespace Yardlow::Furniture;

// False for a null handle too, so the Show3DDetails methods need no null check of their own.
bool CabinetPluginObject::HasParameter(const TXString& name) const {
  KDObjectHandle h = GetObjectHandle();
  if (!h) return false;
  YDFC::YDObjects::YDParametricObj object(h);
  return object.GetParamIndex(name) >= 0;
}

void CabinetPluginObject::SetShow3DDetails(bool on) {
  if (!HasParameter(fShow3DDetailsParam)) return;
  YDFC::YDObjects::YDParametricObj(GetObjectHandle()).SetParamBool(fShow3DDetailsParam, on);
}

bool CabinetPluginObject::GetShow3DDetails() const {
  if (!HasParameter(fShow3DDetailsParam)) return false;
  return YDFC::YDObjects::YDParametricObj(GetObjectHandle()).GetParamBool(fShow3DDetailsParam);
}

bool CabinetPluginObject::NotifyShapeServiceIfFits(const ISizePairTest& reference, int32_t a, int32_t b) const {
  if (!reference.Fits(GetWidth(), GetHeight(), a, b)) return false;
  YCOMPtr<IViewDependentCabinets> service = QueryHostInterface<IViewDependentCabinets>(IID_IViewDependentCabinets);
  if (!service) return false;
  service->CabinetWithViewDimensions(GetObjectHandle());
  // The answer is what the release answers: whether references remain.
  return service.Detach()->Release() != 0;
}

namespace {
// Recording comes first, so that the undo step holds the object as it was before its parts are
// processed.
void RecordAndRefresh(KDObjectHandle h) {
  if (h) gSDK->RecordObjectBeforeChange(h);
  RefreshCustomParts(h);
}
}  // namespace

void CabinetPluginObject::AfterCreate() { RecordAndRefresh(GetObjectHandle()); }

void SlimCabinetPluginObject::AfterCreate() { RecordAndRefresh(GetObjectHandle()); }

void ProcessCustomParts(KDObjectHandle object) {
  YDCustomPartProcessor processor;
  KDObjectHandles parts;
  CollectCustomParts(object, parts);
  processor.ProcessCustomPartsOf(object, parts);
}

// The parts are collected anew, so the service gets them as they stand after processing. The list
// is local and ends with this function, so its pointer must not be kept.
void PublishDependentParts(KDObjectHandle object) {
  KDObjectHandles parts;
  CollectCustomParts(object, parts);
  WithCompanion<ICustomPartData>(IID_ICustomPartData, [&](ICustomPartData& s) { s.Refreshed(&parts); });
}

void RefreshCustomParts(KDObjectHandle object) {
  if (!object) return;
  ProcessCustomParts(object);
  PublishDependentParts(object);
}

bool IsCompanionShapeServiceAvailable() { return CompanionAvailable(IID_ILinkedObjectService); }

}  // namespace Shelving
