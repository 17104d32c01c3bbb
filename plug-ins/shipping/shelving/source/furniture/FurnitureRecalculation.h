// Regeneration of a furniture object: the recalculator reads the model from
// the object, gives a new object its stored defaults, validates the sizes,
// fits the layout, lets the kind build its geometry, hands the host the
// outline group and stores the model back. The geometry creators turn the
// model's parts and fittings into host objects.
#pragma once

#include <vector>

#include "FurnitureModel.h"
#include "FurniturePart.h"
#include "FurniturePluginObject.h"
#include "PartIDRegistry.h"
#include "StoredObjects.h"

namespace Shelving {

class IPartCreator {
 public:
  virtual ~IPartCreator() = default;
  virtual void AddPart(FurniturePart& part) = 0;
  // A fitting; the furniture's are FurnitureFittings.
  virtual void AddFitting(Fitting& fitting) = 0;
};

// The plan of a furniture object: its footprint as a polygon object, and
// the footprint's two diagonals, from the corner (min x, max y) to (max x,
// min y) and from (max x, max y) to (min x, min y).
struct PlanOutlineHolder {
  const FurnitureModel& model;
};
KDObjectHandle MakeOutlinePolygon(const PlanOutlineHolder& holder);
KDObjectHandle MakeOutlineDiagonal1(const PlanOutlineHolder& holder);
KDObjectHandle MakeOutlineDiagonal2(const PlanOutlineHolder& holder);

class FurnitureGeometryCreator : public IPartCreator {
 public:
  explicit FurnitureGeometryCreator(const ClassModel& classModel) : fClassModel(&classModel) {}
  // Display mode 0: the plan only; 1 the plan and the 3D parts; 2 the parts.
  virtual void CreateGeometry(FurnitureModel& model);
  virtual void FinishGeometry(FurnitureModel&) {}
  virtual void AddObject(KDObjectHandle) {}

 protected:
  // Handed in at construction, not owned.
  const ClassModel* fClassModel;
};

class ShelfGeometryCreator : public FurnitureGeometryCreator {
 public:
  using FurnitureGeometryCreator::FurnitureGeometryCreator;
  void CreateGeometry(FurnitureModel& model) override;
  void AddPart(FurniturePart& part) override;
  void AddFitting(Fitting& fitting) override;
  void AddObject(KDObjectHandle object) override;

 private:
  void Attribute(KDObjectHandle object, int32_t key);
  void AttributeTree(KDObjectHandle object, int32_t key);
  ConstructionGroupAttributes* fAttributes = nullptr;
};

// A fitting's placed members handed to the host (its wide slot 1458) with the
// value of the record the fitting carries, the part it stands on (its part
// ID); the host's answer is stored back in that record.
struct FittingPlacement {
  static void Place(const std::vector<KDObjectHandle>& members, FurniturePart& record);
};

// Every parametric object named "RJ CPDrilling" inside the object, through
// all nested containers, once each.
std::vector<KDObjectHandle> CollectDrillingMarkers(KDObjectHandle container);
// The members of a symbol definition copied into a new group; null for an
// empty definition.
KDObjectHandle GroupCopyOfSymbol(KDObjectHandle definition);

// The simplified outline the host keeps for the object.
void BuildOutlineGroup(IFurniturePluginObject& object, const FurnitureModel& model);

class FurnitureRecalculator {
 public:
  explicit FurnitureRecalculator(IFurniturePluginObject& object);
  virtual ~FurnitureRecalculator() = default;
  // 0 regenerated; -2 the sizes were rejected (nothing built or stored).
  virtual int Recalculate();
  virtual void BuildGeometry(const ClassModel& classModel) = 0;
  virtual void PrepareObject();
  virtual void StoreModel();

  FurnitureModel& GetModel() { return fModel; }

 protected:
  bool InContainer() const;
  void ImportMissingSymbols(const TXStringArray& names, int16_t listID);

  IFurniturePluginObject& fObject;
  ConstructionParts fParts;
  YDPartNameCreator fNameCreator;
  PartIDRegistry fRegistry;
  FurnitureClassModel fClassModel;
  FurnitureModel fModel;
};

class ShelfRecalculator : public FurnitureRecalculator {
 public:
  using FurnitureRecalculator::FurnitureRecalculator;
  void BuildGeometry(const ClassModel& classModel) override;
};

}  // namespace Shelving
