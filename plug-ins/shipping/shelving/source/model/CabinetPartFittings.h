// Fittings hang on named parts; when a part moves, its fittings move with
// it. The part-name lists of a carcass go through the part registry to the
// names the parts are registered under; CabinetPartFittings splits an offset
// into its axes and lets a subclass say whose fittings move along each.
#pragma once

#include <functional>

#include "CabinetSlaves.h"
#include "FittingsTransformData.h"
#include "PartIDRegistry.h"
#include "TXStringArray.h"

namespace Shelving {

class FurnitureModel;

class CabinetPartFittings {
 public:
  explicit CabinetPartFittings(FurnitureModel* model) : fModel(model) {}
  virtual ~CabinetPartFittings() = default;
  virtual void MoveAlongX(const FittingsTransformData&) {}
  virtual void MoveAlongZ(const FittingsTransformData&, double oldValue, double newValue) {}
  virtual void MoveAlongY(const FittingsTransformData&, double newValue, double oldValue) {}
  // Hands both to the furniture model's fittings move.
  virtual void MoveFittings(const FittingsTransformData& data, const TXStringArray& names);

  // x, then z, then y; a component within 1e-13 of 0 moves nothing.
  void MoveByOffset(const YDPoint3D& offset);

 protected:
  // The registered names of fixed part names.
  TXStringArray RegisteredNames(std::initializer_list<const char*> names) const;
  FurnitureModel* fModel;  // not owned
};

// The fittings of one drawer front follow its depth moves; the box is a
// column's (row -1) or a box's.
class DrawerFrontFittings : public CabinetPartFittings {
 public:
  using CabinetPartFittings::CabinetPartFittings;
  void SetBox(int32_t column, int32_t row) { fColumn = column, fRow = row; }
  void MoveAlongY(const FittingsTransformData& data, double newValue, double oldValue) override;

 private:
  int32_t fColumn = -1;
  int32_t fRow = -1;
};

bool IsXNonZero(const YDPoint3D& v);
bool IsYNonZero(const YDPoint3D& v);
bool IsZNonZero(const YDPoint3D& v);
inline YDPoint3D OffsetX(double newValue, double oldValue) { return {newValue - oldValue, 0, 0}; }
inline YDPoint3D OffsetY(double newValue, double oldValue) { return {0, newValue - oldValue, 0}; }
inline YDPoint3D OffsetZ(double newValue, double oldValue) { return {0, 0, newValue - oldValue}; }

// The carcass part names, through the registry's name lookup.
TXStringArray TopPartNames(const IPartIDRegistry& r);
TXStringArray BottomPartNames(const IPartIDRegistry& r);
TXStringArray RightPartNames(const IPartIDRegistry& r);
TXStringArray LeftPartNames(const IPartIDRegistry& r);
TXStringArray BackPartNames(const IPartIDRegistry& r);
TXStringArray PlinthPartNames(const IPartIDRegistry& r);
TXStringArray ScribePartNames(const IPartIDRegistry& r);
TXStringArray PartitionPartNames(const IPartIDRegistry& r, int32_t partition);
TXStringArray ShelfPartNames(const IPartIDRegistry& r, int32_t column, int32_t shelf);
TXStringArray DrawerPartNames(const IPartIDRegistry& r, int32_t column, int32_t drawer);
// Top, right, bottom, left, then the back: 13 names.
TXStringArray CorpusPartNames(const IPartIDRegistry& r);
// The same five groups in the same order, each passed through the mapper
// before it is appended; the mapper is used up (emptied) at the end. An
// empty mapper throws std::bad_function_call.
using PartNamesMapper = std::function<TXStringArray(const TXStringArray&)>;
TXStringArray CorpusPartNamesMapped(const IPartIDRegistry& r, PartNamesMapper& mapper);

// A text without its trailing digits, unless it holds one of the three part
// words that keep them (string list 11010, entries 16, 17 and 20).
TXString ComparisonName(const TXString& text);
size_t StripDigitsFromAll(TXStringArray& list);
bool MatchesAny(const TXStringArray& list, const TXStringArray& names);
// The slaves whose own part names match one of the names, in their order.
CabinetSlaveList SlavesWithParts(const CabinetSlaveList& slaves, const TXStringArray& names);

}  // namespace Shelving
