// The cabinet's geometry creator: on top of the furniture geometry creator
// it builds each part's solid and reports the parts built into the cabinet
// with their machining data to the NC part-data service, places the fittings
// whose symbols exist, and tells the view-dependent cabinet service of a
// cabinet whose plan has cut corners. The cabinet recalculator fills its two
// lookup maps.
#pragma once

#include "FurnitureRecalculation.h"
#include "ObjectIdentity.h"
#include "PartDescription.h"
#include "StoredObjects.h"

namespace Shelving {

class CabinetGeometryCreator : public FurnitureGeometryCreator {
 public:
  CabinetGeometryCreator(const ClassModel& classModel, IFurniturePluginObject* object)
      : FurnitureGeometryCreator(classModel), fObject(object) {}
  ~CabinetGeometryCreator() override = default;

  void AddPart(FurniturePart& part) override;
  // A fitting whose symbol exists is placed as an instance, otherwise the
  // fitting's own object is taken; either is classed by the fitting's kind,
  // a left or right hinge (kinds 8 and 9) by the codes 6 and 7.
  void AddFitting(Fitting& fitting) override;
  void FinishGeometry(FurnitureModel& model) override;

  void SetPartFlag(int32_t flag) { fPartFlag = flag; }
  int32_t GetPartFlag() const { return fPartFlag; }
  void SetNCProgramInfos(const CabinetNCProgramInfos& infos) { fNCInfos = infos; }
  void SetPartUUIDs(const PIOContainerPartsUUIDModel& uuids) { fUUIDs = uuids; }
  const CabinetNCProgramInfos& GetNCProgramInfos() const { return fNCInfos; }
  const PIOContainerPartsUUIDModel& GetPartUUIDs() const { return fUUIDs; }

  // A board whose layer lies inside an object, or anything inside a symbol
  // definition, is reported; one built loose on a layer of the drawing is
  // not.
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
