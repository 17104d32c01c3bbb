/*
 * Fits a cabinet's own work around the furniture recalculation it derives from. What the
 * constructor loads from the object goes to a geometry creator that lives for a single build, and
 * drawer parts are gathered once the base class has stored the model. A null object handle ends
 * the notice and the custom-part work early.
 */
#include "CabinetRecalculator.h"

#include "CabinetGeometryCreator.h"
#include "CompanionServices.h"
#include "CustomPartProcessor.h"
#include "DrawerPartsLocator.h"
#include "ObjectCollectors.h"
#include "ObjectIdentity.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"

namespace Shelving {

using namespace Yardlow::Furniture;

void NotifyDataServiceOfObject(KDObjectHandle object) {
  if (!object) return;
  ObjectWithID wrapper(object);
  wrapper.LoadIdentity();
  // LoadIdentity has to come first, because HasUUID asks the wrapper and not the object.
  if (!YDFC::YDObjects::YDParametricObj::IsParametricObject(object) || !wrapper.HasUUID()) return;
  const TXStringArray identities{wrapper.GetUUID()};
  WithCompanion<IPartDataTracking>(IID_IPartDataTracking,
                                   [&](IPartDataTracking& s) { s.Recalculating(identities); });
}

CabinetRecalculator::CabinetRecalculator(IFurniturePluginObject& object) : FurnitureRecalculator(object) {
  if (const KDObjectHandle h = fObject.GetObjectHandle()) {
    fNCInfos.LoadFromObject(h);
    fPartUUIDs.LoadFromObject(h);
  }
}

void CabinetRecalculator::PrepareObject() {
  NotifyDataServiceOfObject(fObject.GetObjectHandle());
  FurnitureRecalculator::PrepareObject();
}

void CabinetRecalculator::ConfigureCreator(CabinetGeometryCreator& creator) const {
  creator.SetPartFlag(fModel.GetKindValue());
  creator.SetNCProgramInfos(fNCInfos);
  creator.SetPartUUIDs(fPartUUIDs);
}

void CabinetRecalculator::BuildGeometry(const ClassModel& classModel) {
  CabinetGeometryCreator creator(classModel, &fObject);
  // Must precede CreateGeometry, so that flag, programs and identities are in place while the
  // boards are made.
  ConfigureCreator(creator);
  creator.CreateGeometry(fModel);
  fModel.AfterBuildHook();
}

void CabinetRecalculator::StoreModel() {
  FurnitureRecalculator::StoreModel();
  const KDObjectHandle h = fObject.GetObjectHandle();
  // A cabinet without a parent object is still stored, but its parts are not processed and it is
  // not scheduled.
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
