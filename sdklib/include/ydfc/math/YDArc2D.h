// The SDK's circular arc in the plane. Angles are degrees counter-clockwise
// from +x; a positive sweep runs counter-clockwise from the start point, a
// negative one clockwise. The sweep is stored as given (720 stays 720).
#pragma once

#include <cstddef>

#include "ydfc/math/YDPoint2D.h"

namespace YDFC::Math {

class YDPolygon2D;

class YDArc2D {
 public:
  YDArc2D() = default;
  // A full circle.
  YDArc2D(const YDPoint2D& center, double radius) { SetCircle(center, radius); }
  YDArc2D(const YDPoint2D& center, double radius, double startAngle, double sweepAngle) {
    Set(center, radius, startAngle, sweepAngle);
  }
  // Through three points; the centre is computed by the host.
  YDArc2D(const YDPoint2D& start, const YDPoint2D& through, const YDPoint2D& end) { Set(start, through, end); }
  YDArc2D(const YDArc2D& other) = default;
  YDArc2D& operator=(const YDArc2D& other) = default;
  virtual ~YDArc2D() = default;

  void SetCircle(const YDPoint2D& center, double radius) { Set(center, radius, 0, 360); }
  // The start angle is wrapped into [0, 360) (within 1e-7 below 360 it ends
  // just below 0); the sweep is kept.
  void Set(const YDPoint2D& center, double radius, double startAngle, double sweepAngle);
  // The counter-clockwise arc, or the clockwise one when the through point is
  // not on it.
  void Set(const YDPoint2D& start, const YDPoint2D& through, const YDPoint2D& end);

  YDPoint2D& GetCenter() { return fCenter; }
  const YDPoint2D& GetCenter() const { return fCenter; }
  YDPoint2D& GetStartPt() { return fStartPoint; }
  const YDPoint2D& GetStartPt() const { return fStartPoint; }
  YDPoint2D& GetEndPt() { return fEndPoint; }
  const YDPoint2D& GetEndPt() const { return fEndPoint; }
  double GetRadius() const { return fRadius; }
  double GetStartAngle() const { return fStartAngle; }
  double GetSweepAngle() const { return fSweepAngle; }
  void GetCenterRadius(YDPoint2D& center, double& radius) const;
  void Get(YDPoint2D& center, double& radius, double& startAngle, double& sweepAngle) const;
  void GetStartMidEnd(YDPoint2D& start, YDPoint2D& middle, YDPoint2D& end) const;

  // Signed: negative for a clockwise arc.
  double GetArcLength() const;
  // Unsigned, 0 to pi * radius, whatever the sweep's direction.
  double ArcLengthToPoint(const YDPoint2D& pt) const;
  // In (-360, 360), not wrapped.
  double AngleToPointDeg(const YDPoint2D& pt) const;
  YDPoint2D GetMidPoint() const;
  // The start point turned counter-clockwise by length / radius radians.
  YDPoint2D PointAtLength(double length) const;
  YDPoint2D PointAtAngleDeg(double degrees) const;
  YDPoint2D ProjectOnCircle(const YDPoint2D& pt) const;
  YDPoint2D ClosestPointOnArc(const YDPoint2D& pt) const;
  double DistanceToCircle(const YDPoint2D& pt) const;
  bool IsPointOnArc(const YDPoint2D& pt, double eps) const;
  // On true also the arc length from the start point to pt.
  bool IsPointOnArc(const YDPoint2D& pt, double eps, double& length) const;

  // Appends the arc as exact arc vertices: the start corner, then for each of
  // (|sweep| / step truncated) + 1 equal pieces the arc vertex at the crossing
  // of the tangents at its ends (rounded with the arc's radius) and the
  // piece's end corner. A step that is not positive appends nothing.
  void AddToPolygon(YDPolygon2D& polygon, double step) const;
  // Appends the arc as corners only: the interior piece ends, with the start
  // and end points when withEnds is set. A step that is not positive appends
  // nothing.
  void AddToPolygonOpt(YDPolygon2D& polygon, bool withEnds, double step) const;

 private:
  // Pieces of at most step degrees; a sweep that is an exact multiple of the
  // step still gets one piece more.
  size_t PieceCount(double step) const;
  // The point turned counter-clockwise about the centre.
  YDPoint2D Turned(const YDPoint2D& p, double radians) const;
  bool OnArc(const YDPoint2D& pt, double eps, double& relative) const;

  YDPoint2D fCenter;
  YDPoint2D fStartPoint;
  YDPoint2D fEndPoint;
  double fRadius = 0;
  double fStartAngle = 0;
  double fSweepAngle = 0;
};

}  // namespace YDFC::Math
