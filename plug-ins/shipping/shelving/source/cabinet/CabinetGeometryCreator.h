// The cabinet's geometry creator: it builds what the shelf's creator builds,
// reports every generated board with its machining data to the NC part-data
// service, and tells the view-dependent cabinet service of a cabinet whose
// plan has cut corners. The cabinet recalculator fills its two lookup maps.
#pragma once

#include "FurnitureRecalculation.h"
#include "ObjectIdentity.h"
#include "PartDescription.h"
#include "StoredObjects.h"

namespace Shelving {

class CabinetGeometryCreator : public ShelfGeometryCreator {
 public:
  CabinetGeometryCreator(const ClassModel& classModel, IFurniturePluginObject* object)
      : ShelfGeometryCreator(classModel), fObject(object) {}
  ~CabinetGeometryCreator() override = default;

  void AddPart(FurniturePart& part) override;
  // A fitting whose symbol exists is placed as an instance and classed by
  // its kind, a left or right hinge (kinds 8 and 9) by the codes 6 and 7.
  void AddFitting(FurnitureFitting& fitting) override;
  void FinishGeometry(FurnitureModel& model) override;

  void SetPartFlag(int32_t flag) { fPartFlag = flag; }
  int32_t GetPartFlag() const { return fPartFlag; }
  void SetNCProgramInfos(const CabinetNCProgramInfos& infos) { fNCInfos = infos; }
  void SetPartUUIDs(const PIOContainerPartsUUIDModel& uuids) { fUUIDs = uuids; }
  const CabinetNCProgramInfos& GetNCProgramInfos() const { return fNCInfos; }
  const PIOContainerPartsUUIDModel& GetPartUUIDs() const { return fUUIDs; }

  // A board built into a plug-in object (or into a symbol definition) is
  // reported; one built loose is not.
  static bool Qualifies(KDObjectHandle solid);
  // The two halves of that test: inside a symbol definition, and on no
  // layer at all.
  static bool IsInSymbolDefinition(KDObjectHandle object);
  static bool LiesOnNoLayer(KDObjectHandle object);
  // The fitting's symbol placed as an instance, unclassed; null when the
  // symbol does not exist.
  static KDObjectHandle PlaceFitting(const FurnitureFitting& fitting);
  // The class code a fitting of that kind is given.
  static int32_t FittingClassKind(int32_t kind);
  // The unique-name service fills the record's naming data of the part.
  static void FillUniqueName(const FurniturePart& part, PartDescription& record);
  // The record the NC part-data service receives for the board.
  PartDescription DescriptionOf(const FurniturePart& part, const Material& material) const;
  void ReportPart(const FurniturePart& part);

 private:
  int32_t fPartFlag = 0;
  CabinetNCProgramInfos fNCInfos;
  PIOContainerPartsUUIDModel fUUIDs;
  IFurniturePluginObject* fObject;
};

}  // namespace Shelving
