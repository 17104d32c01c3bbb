// The SDK's axis-aligned plane box: bounding box, quick rejection test and
// accumulator. The y axis points up: top is the larger y.
#pragma once

#include "ydfc/math/YDPoint2D.h"

namespace YDFC::Math {

class YDPolygon2D;

class YDRectangle2D {
 public:
  // Both corners (0, 0), empty.
  YDRectangle2D() = default;
  // Corners as given, not empty.
  YDRectangle2D(const YDPoint2D& topLeft, const YDPoint2D& bottomRight);
  // top-left = pt, bottom-right = pt + (dx, dy), as given.
  YDRectangle2D(const YDPoint2D& pt, double dx, double dy);
  // Normalised from two x and two y values.
  YDRectangle2D(double x1, double x2, double y1, double y2);
  // A copy is never empty.
  YDRectangle2D(const YDRectangle2D& other);
  // Assignment carries the empty flag.
  YDRectangle2D& operator=(const YDRectangle2D& other);
  ~YDRectangle2D() = default;

  void SetCorners(const YDPoint2D& topLeft, const YDPoint2D& bottomRight);
  void Set(const YDPoint2D& pt, double dx, double dy);
  void Set(double x1, double x2, double y1, double y2);

  bool IsEmpty() const { return fEmpty; }
  YDPoint2D GetTopLeft() const { return fTopLeft; }
  YDPoint2D GetBottomRight() const { return fBottomRight; }
  YDPoint2D GetCenter() const { return (fTopLeft + fBottomRight) / 2; }
  double GetLeft() const { return fTopLeft.x; }
  double GetRight() const { return fBottomRight.x; }
  double GetTop() const { return fTopLeft.y; }
  double GetBottom() const { return fBottomRight.y; }
  double GetWidth() const { return GetRight() - GetLeft(); }
  double GetHeight() const { return GetTop() - GetBottom(); }

  // Boundary included; eps widens the box on every side.
  bool IsPointInside(double x, double y) const;
  bool IsPointInside(const YDPoint2D& pt) const { return IsPointInside(pt.x, pt.y); }
  bool IsPointInside(double x, double y, double eps) const;
  bool IsPointInside(const YDPoint2D& pt, double eps) const { return IsPointInside(pt.x, pt.y, eps); }
  bool Contains(const YDRectangle2D& rect) const;
  bool Contains(const YDRectangle2D& rect, double eps) const;
  // Touching boxes are not disjoint.
  bool IsDisjoint(const YDRectangle2D& rect) const;
  bool IsDisjoint(const YDRectangle2D& rect, double eps) const;
  // On each axis an edge of one box lies strictly inside the other's span.
  bool Overlaps(const YDRectangle2D& rect) const;

  // An empty box takes the first point; the other box's empty flag is not
  // looked at.
  void Unite(double x, double y);
  void Unite(const YDPoint2D& pt) { Unite(pt.x, pt.y); }
  void Unite(const YDRectangle2D& rect);
  // Every vertex point of the polygon in index order; an empty polygon
  // leaves the box as it is.
  void Unite(const YDPolygon2D& polygon);

  // The closed polygon of the corners top-left, top-right, bottom-right,
  // bottom-left (clockwise with y up).
  void ToPolygon(YDPolygon2D& polygon) const;

 private:
  bool fEmpty = true;
  YDPoint2D fTopLeft;
  YDPoint2D fBottomRight;
};

}  // namespace YDFC::Math
