#include "CabinetRecalculator.h"

#include "CabinetGeometryCreator.h"
#include "CompanionServices.h"
#include "CustomPartProcessor.h"
#include "DrawerPartsLocator.h"
#include "ObjectCollectors.h"
#include "ObjectIdentity.h"
#include "ydfc/objects/YDObject.h"

namespace Shelving {

using namespace Yardlow::Furniture;

void NotifyDataServiceOfObject(KDObjectHandle object) {
  if (!object) return;
  ObjectWithID wrapper(object);
  wrapper.LoadIdentity();
  if (!wrapper.HasUUID()) return;
  const TXStringArray identities{wrapper.GetUUID()};
  WithCompanion<IPartDataTracking>(IID_IPartDataTracking,
                                   [&](IPartDataTracking& s) { s.Recalculating(identities); });
}

void CabinetRecalculator::PrepareObject() {
  NotifyDataServiceOfObject(fObject.GetObjectHandle());
  FurnitureRecalculator::PrepareObject();
}

// The cabinet recalculator takes the NC programs and part identities as
// base members read when the base is built, but the base recalculator's
// members are the plug-in object and the model only, and the base's own
// list holds. They are read here, from the same object, right before the
// creator is given them: the same data the build would have had.
void CabinetRecalculator::ConfigureCreator(CabinetGeometryCreator& creator) const {
  const KDObjectHandle h = fObject.GetObjectHandle();
  creator.SetPartFlag(fModel.GetKindValue());
  CabinetNCProgramInfos infos;
  PIOContainerPartsUUIDModel uuids;
  if (h) {
    infos.LoadFromObject(h);
    uuids.LoadFromObject(h);
  }
  creator.SetNCProgramInfos(infos);
  creator.SetPartUUIDs(uuids);
}

void CabinetRecalculator::BuildGeometry(const ClassModel& classModel) {
  CabinetGeometryCreator creator(classModel, &fObject);
  ConfigureCreator(creator);
  creator.CreateGeometry(fModel);
  fModel.AfterBuildHook();
}

void CabinetRecalculator::StoreModel() {
  FurnitureRecalculator::StoreModel();
  const KDObjectHandle h = fObject.GetObjectHandle();
  if (!h || !YDFC::YDObjects::YDObject(h).GetParentObject()) return;
  KDObjectHandles parts;
  for (KDObjectHandle fitting : fModel.GetFittingHandles()) {
    const KDObjectHandles own = DrawerPartsLocator(fitting).GetCustomParts();
    parts.insert(parts.end(), own.begin(), own.end());
  }
  YDCustomPartProcessor().ProcessCustomPartsOf(h, parts);
  ScheduleForTracking(h);
}

}  // namespace Shelving
