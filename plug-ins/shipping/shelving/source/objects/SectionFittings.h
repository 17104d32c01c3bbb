// When the elements of a row (the boxes of a column, or the columns) get a
// new uniform size, every board above or right of a changed element moves,
// and its fittings with it. A subclass says what an element is.
#pragma once

#include "CabinetPartFittings.h"

namespace Shelving {

class SectionFittings : public CabinetPartFittings {
 public:
  using CabinetPartFittings::CabinetPartFittings;
  virtual double GetElementSize(int32_t i) const = 0;
  virtual bool IsElementSelected(int32_t i) const = 0;
  virtual bool HasNoSelection() const = 0;
  virtual bool AreAllSelected(int32_t n) const = 0;
  virtual YDPoint3D GetTranslation(double offset) const = 0;
  virtual void SetCurrentElement(int32_t i) = 0;
  virtual int32_t GetElementCount() const = 0;
  virtual bool IsLastSelected(int32_t n) const = 0;

  // Moves the fittings of each element by the summed size change up to it;
  // a selected run that ends at the last element keeps its far end and moves
  // the fittings below it back. Answers the last offset.
  double ApplyElementSize(double size);
  // The new elements continue the run's step.
  void ApplyElementCount(double size, int32_t newCount);
  // x, then z, then y of the vector, each alone.
  void MoveCurrentElement(const YDPoint3D& v) { MoveByOffset(v); }

 private:
  bool SelectedToEnd(int32_t i, int32_t n) const;
};

}  // namespace Shelving
