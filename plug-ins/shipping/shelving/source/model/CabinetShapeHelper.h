// The plan of a cabinet: a rectangle, or one with one or two corners cut
// away (an angled front or side), a triangle or a stepped top. The helper
// normalises an outline (explicitly closed, clockwise, its box's bottom-left
// corner at the origin), names its shape, tells whether it can be a cabinet
// plan and measures the cuts the dialog shows: LX and LY how far the left cut
// reaches along the top edge and down the left edge from the box's top-left
// corner, RX and RY the same for the right cut.
#pragma once

#include <functional>
#include <vector>

#include "FurnitureSubModels.h"
#include "Geometry.h"

namespace Shelving {

struct CabinetShapeBounds {
  double left = 0, top = 0, right = 0, bottom = 0;
  bool valid = false;
};

// Steps 1 to 3 of the normalisation (duplicates and collinear vertices out,
// explicitly closed, clockwise), and step 4 (the box's bottom-left corner to
// the origin) on its own.
void NormaliseOutline(YDPolygon2D& outline);
CabinetShapeBounds MoveToOrigin(YDPolygon2D& outline);
class CabinetShapeHelper;
// All four steps, into an existing helper: it then holds the normalised
// copy of the outline and its bounds, as one constructed from it would.
void NormaliseInto(CabinetShapeHelper& helper, const YDPolygon2D& outline);

class CabinetShapeHelper {
 public:
  CabinetShapeHelper() = default;
  explicit CabinetShapeHelper(const YDPolygon2D& outline);
  virtual ~CabinetShapeHelper() = default;
  // Both sides at least 50.
  virtual bool IsLargeEnough() const;

  const YDPolygon2D& Outline() const { return fOutline; }
  double Width() const { return fBounds.right - fBounds.left; }
  double Depth() const { return fBounds.top - fBounds.bottom; }

  using Predicate = std::function<bool(const YDPoint2D&)>;
  bool OnTopInterior(const YDPoint2D& p) const;
  bool OnLeftInterior(const YDPoint2D& p) const;
  bool OnRightInterior(const YDPoint2D& p) const;
  bool OnBottom(const YDPoint2D& p) const;
  bool OnRight(const YDPoint2D& p) const;
  YDPoint2D FirstVertexWhere(const Predicate& pred) const;
  std::vector<YDPoint2D> VerticesWhere(const Predicate& pred) const;
  YDPoint2D LeftmostTopInterior() const;
  YDPoint2D RightmostTopInterior() const;
  bool IsVertex(const YDPoint2D& p) const;
  YDPoint2D FirstOnTopInterior() const;
  YDPoint2D FirstOnLeftInterior() const;
  YDPoint2D FirstOnRightInterior() const;

  bool IsRectangle() const;
  bool IsRightAngledRectangle() const;
  bool IsCutTopLeft() const;
  bool IsCutTopRight() const;
  bool IsCutBothTop() const;
  bool IsTriangleApexTop() const;
  bool IsTriangleLeft() const;
  bool IsTriangleRight() const;
  bool IsNotchedTopLeft() const;
  bool IsNotchedTopRight() const;
  bool IsStepLeft() const;
  bool IsStepRight() const;
  bool IsTopDoubleStep() const;

  // The first matching shape decides; what it does not set stays 0.
  void ComputeViewDependentDimensions(ViewDependentDimensionsModel& out) const;
  void ComputeFrontDimensions(ViewDependentDimensionsModel& out) const;  // kind 0
  void ComputeSideDimensions(ViewDependentDimensionsModel& out) const;   // kind 1
  // One shape's values alone, whatever the outline is.
  void DimensionsOfCutBothTop(ViewDependentDimensionsModel& out) const;
  void DimensionsOfCutTopRight(ViewDependentDimensionsModel& out) const;
  void DimensionsOfCutTopLeft(ViewDependentDimensionsModel& out) const;
  void DimensionsOfOpenTopRight(ViewDependentDimensionsModel& out) const;
  void DimensionsOfNotchedTopLeft(ViewDependentDimensionsModel& out) const;
  void DimensionsOfTriangleLeft(ViewDependentDimensionsModel& out) const;
  void DimensionsOfTriangleRight(ViewDependentDimensionsModel& out) const;
  void DimensionsOfTriangleApexTop(ViewDependentDimensionsModel& out) const;
  void DimensionsOfStepLeft(ViewDependentDimensionsModel& out) const;
  void DimensionsOfStepRight(ViewDependentDimensionsModel& out) const;
  void DimensionsOfTopDoubleStep(ViewDependentDimensionsModel& out) const;
  // Five vertices, the top right corner cut away, a vertex inside the right
  // edge.
  bool IsOpenTopRight() const;

  // Degrees a plan drawn at an angle is turned by; 0 from 90 on.
  double RotationAngle() const;
  YDPolygon2D StraightenedOutline() const;

  // Every vertex on the box's border, closed, corners only, a usable cut
  // unless it is the plain rectangle, and large enough; the creators' variant
  // skips the border and size tests.
  bool IsUsableNonRectangular(bool creatorsVariant = false) const;
  bool IsUsableRectangular() const;

 private:
  size_t Count() const { return fOutline.GetVertexCount(); }
  bool IsClosedExplicitly() const;
  bool AllCorners() const;
  YDPoint2D BL() const { return YDPoint2D(fBounds.left, fBounds.bottom); }
  YDPoint2D BR() const { return YDPoint2D(fBounds.right, fBounds.bottom); }
  YDPoint2D TR() const { return YDPoint2D(fBounds.right, fBounds.top); }
  YDPoint2D TL() const { return YDPoint2D(fBounds.left, fBounds.top); }
  bool Corners(std::initializer_list<YDPoint2D> are, std::initializer_list<YDPoint2D> areNot) const;

  friend void NormaliseInto(CabinetShapeHelper& helper, const YDPolygon2D& outline);
  YDPolygon2D fOutline;
  CabinetShapeBounds fBounds;
};

}  // namespace Shelving
