// The SDK's plane circle: centre and radius, the circle through three points,
// and its intersections with lines and circles.
#pragma once

#include "HostTypes.h"
#include "ydfc/math/YDLine2D.h"
#include "ydfc/math/YDPoint2D.h"

namespace YDFC::Math {

class YDCircle2D {
 public:
  YDCircle2D() = default;
  YDCircle2D(const YDPoint2D& center, double radius) : fCenter(center), fRadius(radius) {}
  // Through three points, the centre computed by the host.
  YDCircle2D(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& p3) { SetThroughPoints(p1, p2, p3); }
  YDCircle2D(const YDCircle2D& other) = default;
  YDCircle2D& operator=(const YDCircle2D& other) = default;
  virtual ~YDCircle2D() = default;

  void Set(const YDPoint2D& center, double radius);
  // Answers the radius.
  double SetThroughPoints(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& p3);
  void SetCenter(const YDPoint2D& center) { fCenter = center; }
  void SetRadius(double radius) { fRadius = radius; }
  void GetCenter(YDPoint2D& center) const { center = fCenter; }
  double GetRadius() const { return fRadius; }
  void Get(YDPoint2D& center, double& radius) const;
  void RotateAroundDeg(const YDPoint2D& pivot, double degrees) { fCenter.RotateAroundDeg(pivot, degrees); }
  void RotateAroundRad(const YDPoint2D& pivot, double radians) { fCenter.RotateAroundRad(pivot, radians); }
  void MoveBy(double dx, double dy) { fCenter += YDPoint2D(dx, dy); }

  // The circle against the infinite line through the segment's ends; a
  // tangent gives the same point twice.
  bool IntersectLine(const YDLine2D& line, double eps, WorldPt& p1, WorldPt& p2) const;
  // p1 lies to the right of the direction from this centre to the other's.
  // False for concentric circles, for circles apart, and for a circle inside
  // the other.
  bool IntersectCircle(const YDCircle2D& other, double eps, WorldPt& p1, WorldPt& p2) const;

 private:
  YDPoint2D fCenter;
  double fRadius = 0;
};

}  // namespace YDFC::Math
