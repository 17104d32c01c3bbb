#include "CabinetUpdater.h"

#include "CabinetDataTracker.h"
#include "CompanionServices.h"
#include "CustomPartProcessor.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ObjectIdentity.h"

namespace Shelving {

using namespace Yardlow::Furniture;

bool CabinetUpdater::HasPartIdentities(KDObjectHandle object) {
  return object && gSDK->FindAttachedData(object, int32_t(kPartsUUIDModelTag)) != nullptr;
}

void CabinetUpdater::UpdatePartIdentities(KDObjectHandle object) {
  HostCallBackScope scope(fCallBack);
  if (!object || HasPartIdentities(object)) return;
  KDObjectHandles parts;
  CollectCustomParts(object, parts);
  PIOContainerPartsUUIDModel model;
  for (KDObjectHandle part : parts) {
    const TXString name = UniquePartName(part);
    // Entries already there keep their identity.
    if (model.Map().find(name) == model.Map().end()) model.Map()[name] = UUIDOfObject(part);
  }
  model.SaveToObject(object);
}

void CabinetUpdater::RenamePart(void* part, int32_t flags) {
  HostCallBackScope scope(fCallBack);
  const TXString description = CabinetPartDescription();
  WithCompanion<IPartNaming>(IID_IPartNaming,
                             [&](IPartNaming& s) { s.RenamePart(part, &description, flags); });
}

}  // namespace Shelving
