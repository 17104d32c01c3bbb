// Regeneration of a cabinet: the data service hears which cabinet is being
// recalculated, the boards are built by the cabinet's geometry creator with
// the NC programs and part identities stored on the object, and afterwards
// the custom parts of the cabinet's drawers go to the custom-part services
// and the cabinet waits for the end-of-event tracking.
#pragma once

#include "FurnitureRecalculation.h"
#include "ObjectIdentity.h"
#include "StoredObjects.h"

namespace Shelving {

class CabinetGeometryCreator;

// The NC programs and the part identities are read from the object when the
// recalculator is built, before any step of the run can change the object.
// The cabinet recalculator holds them itself: the furniture recalculation's
// table of members, which every kind shares, has neither of them.
class CabinetRecalculator : public FurnitureRecalculator {
 public:
  explicit CabinetRecalculator(IFurniturePluginObject& object);
  void BuildGeometry(const ClassModel& classModel) override;
  // The cabinet's before-build and after-build steps are the furniture
  // recalculation's own slots, overridden under that class's names:
  // PrepareObject (before the build) and StoreModel (after it).
  void PrepareObject() override;
  void StoreModel() override;
  // What the geometry creator is given before it builds: the model's kind
  // value as its part flag, then copies of the NC programs and the part
  // identities read at construction.
  void ConfigureCreator(CabinetGeometryCreator& creator) const;

 private:
  CabinetNCProgramInfos fNCInfos;
  PIOContainerPartsUUIDModel fPartUUIDs;
};

// The object's identity to the data service (slot 45) as a one-entry list;
// nothing for an object without identity or without the service.
void NotifyDataServiceOfObject(KDObjectHandle object);

}  // namespace Shelving
