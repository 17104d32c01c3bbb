// Regeneration of a cabinet: the data service hears which cabinet is being
// recalculated, the boards are built by the cabinet's geometry creator with
// the NC programs and part identities stored on the object, and afterwards
// the custom parts of the cabinet's drawers go to the custom-part services
// and the cabinet waits for the end-of-event tracking.
#pragma once

#include "FurnitureRecalculation.h"

namespace Shelving {

class CabinetGeometryCreator;

class CabinetRecalculator : public FurnitureRecalculator {
 public:
  using FurnitureRecalculator::FurnitureRecalculator;
  void BuildGeometry(const ClassModel& classModel) override;
  // The cabinet's before-build and after-build steps (BeforeBuild and
  // AfterBuild of the cabinet recalculator) are the base recalculator's
  // slots and keep the base's names, PrepareObject and StoreModel.
  void PrepareObject() override;
  void StoreModel() override;
  // What the geometry creator is given before it builds: the model's kind
  // value as its part flag, then the NC programs and the part identities
  // read from the object.
  void ConfigureCreator(CabinetGeometryCreator& creator) const;
};

// The object's identity to the data service (slot 45) as a one-entry list;
// nothing for an object without identity or without the service.
void NotifyDataServiceOfObject(KDObjectHandle object);

}  // namespace Shelving
