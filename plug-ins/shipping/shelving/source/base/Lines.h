// Lines and circles of the plan: slope and intercept algebra, intersections
// of lines and of a line with a circle, the circle through three points, a
// quadratic solver and a few segment edits, over the SDK's segment and
// circle.
#pragma once

#include "Geometry.h"
#include "ydfc/math/YDCircle2D.h"
#include "ydfc/math/YDLine2D.h"

namespace Shelving {

using YDFC::Math::YDCircle2D;

class RJLine2D : public YDLine2D {
 public:
  RJLine2D() = default;
  RJLine2D(const YDLine2D& line) : YDLine2D(line) {}
  RJLine2D(const YDPoint2D& start, const YDPoint2D& end) : YDLine2D(start, end) {}
  ~RJLine2D() override = default;

  // (end - start) over the length; the zero vector for a point.
  YDPoint2D UnitDirection() const;
  bool IsVertical() const;
  bool IsHorizontal() const;
  // 0 for a vertical line.
  double Slope() const;
  double Intercept() const;
  bool IsParallelTo(const RJLine2D& other) const;
  bool IsParallelTo(const YDPoint2D& unit) const;
  bool HasSameDirection(const RJLine2D& other) const;
  bool HasSameDirection(const YDPoint2D& unit) const;
  // Parallel lines meet only where one ends and the other starts (false
  // otherwise); other lines meet where their infinite forms cross.
  bool Intersect(const RJLine2D& other, YDPoint2D& point) const;
  bool JoinPoint(const RJLine2D& other, YDPoint2D& point) const;
  bool IntersectInfinite(const RJLine2D& other, YDPoint2D& point) const;
  // Moved by distance to the right of its direction.
  void Offset(double distance);
  static RJLine2D FromPointAndVector(const YDPoint2D& start, double factor, const YDPoint2D& vector);
  void TransformBy(const YDTransformMatrix& matrix);
  void ScaleAboutMidpoint(double sx, double sy);
};

class RJCircle2D : public YDCircle2D {
 public:
  RJCircle2D() = default;
  RJCircle2D(const YDPoint2D& center, double radius) : YDCircle2D(center, radius) {}
  // The circle through three points; collinear points leave the centre at
  // the origin and the radius its distance to p1.
  RJCircle2D(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& p3);
  ~RJCircle2D() override = default;

  bool IntersectLine(const RJLine2D& line, YDPoint2D& p1, YDPoint2D& p2) const;
  bool IntersectVerticalLine(const RJLine2D& line, YDPoint2D& p1, YDPoint2D& p2) const;
  // The first point's y; 0 when there is no solution.
  double IntersectNonVerticalLine(const RJLine2D& line, YDPoint2D& p1, YDPoint2D& p2) const;
  bool IsTangent(const RJLine2D& line) const;
  bool Equals(const RJCircle2D& other) const;
  bool IntersectCircle(const RJCircle2D& other, double tolerance, YDPoint2D& p1, YDPoint2D& p2) const;

 private:
  YDPoint2D Center() const {
    YDPoint2D c;
    GetCenter(c);
    return c;
  }
};

// The real roots of a x^2 + b x + c with a positive a, the larger first;
// false (both 0) without one.
bool SolveQuadratic(double a, double b, double c, double& r1, double& r2);

}  // namespace Shelving
