// What the furniture stands on (a plinth board across the front, or four
// legs of a leg symbol) and the scribe board that closes it up to the
// ceiling line; and the fittings moves that follow them.
#pragma once

#include <memory>

#include "BlindBaseModel.h"
#include "CabinetPartFittings.h"
#include "FurniturePart.h"
#include "PartIDRegistry.h"

namespace Shelving {

inline constexpr uint32_t kPlinthModelTag = FourCC("RJPM");
inline constexpr uint32_t kScribeModelTag = FourCC("RJSR");

class PlinthCreator {
 public:
  virtual ~PlinthCreator() = default;
  virtual double GetHeight() const = 0;
  virtual void CreateParts(double width, double depth, FurniturePartList& parts, FurnitureFittingList& fittings,
                           IPartIDRegistry* registry) const = 0;
};

class PlinthModel;

// The board: x 0..width, y setback..setback + thickness, z -height..0 (the
// furniture lifts everything by the plinth height afterwards).
class PlinthBoardCreator : public PlinthCreator {
 public:
  explicit PlinthBoardCreator(const PlinthModel& model) : fModel(model) {}
  double GetHeight() const override;
  void CreateParts(double width, double depth, FurniturePartList& parts, FurnitureFittingList& fittings,
                   IPartIDRegistry* registry) const override;

 private:
  const PlinthModel& fModel;
};

// Four legs 50 mm in from the corners, turned upside down about their
// place, only on a footprint over 100 x 100; "Leg" is registered.
void PlaceLegs(const TXString& symbolName, FurnitureFittingList& fittings, IPartIDRegistry* registry, double width,
               double depth);

// The legs of PlaceLegs; the leg height is the top of the symbol's 3D box.
class LegCreator : public PlinthCreator {
 public:
  explicit LegCreator(const TXString& symbolName) : fSymbolName(symbolName) {}
  double GetHeight() const override;
  void CreateParts(double width, double depth, FurniturePartList& parts, FurnitureFittingList& fittings,
                   IPartIDRegistry* registry) const override;

 private:
  TXString fSymbolName;
};

class PlinthModel : public BlindBaseModel {
 public:
  PlinthModel() : BlindBaseModel(kPlinthModelTag) {}
  ConstructionGroup GetConstructionGroup() const override { return ConstructionGroup(ConstructionGroup::Plinth); }
  int32_t GetKind() const { return fKind; }
  void SetKind(int32_t kind) { fKind = kind; }
  const TXString& GetLegSymbolName() const { return fLegSymbolName; }
  void SetLegSymbolName(const TXString& name) { fLegSymbolName = name; }
  // Kind 0 the board, kind 1 the legs; a stored kind of another value has
  // no creator (no height, no parts).
  std::unique_ptr<PlinthCreator> CreateCreator() const;
  double GetPlinthHeight() const;
  double GetPresentPlinthHeight() const { return fEnabled ? GetPlinthHeight() : 0; }
  void CreateParts(double width, double depth, FurniturePartList& parts, FurnitureFittingList& fittings,
                   IPartIDRegistry* registry) const;

  void WriteFields(YDDataObjectStreamer& s) override;
  void ReadFields(YDDataObjectReader& r) override;

 private:
  int32_t fKind = 0;
  TXString fLegSymbolName;
};

class ScribeModel : public BlindBaseModel {
 public:
  ScribeModel() : BlindBaseModel(kScribeModelTag) {}
  ConstructionGroup GetConstructionGroup() const override { return ConstructionGroup(ConstructionGroup::Scribe); }
  // The board: x 0..width, y setback..setback + thickness, z top - height..top.
  void CreateParts(double width, double top, FurniturePartList& parts, IPartIDRegistry* registry) const;
};

class PlinthFittings : public CabinetPartFittings {
 public:
  using CabinetPartFittings::CabinetPartFittings;
  void MoveAlongZ(const FittingsTransformData& data, double oldValue, double newValue) override;
  void MoveAlongY(const FittingsTransformData& data, double newValue, double oldValue) override;
};

class ScribeFittings : public CabinetPartFittings {
 public:
  using CabinetPartFittings::CabinetPartFittings;
  void MoveAlongZ(const FittingsTransformData& data, double oldValue, double newValue) override;
  void MoveAlongY(const FittingsTransformData& data, double newValue, double oldValue) override;
};

}  // namespace Shelving
