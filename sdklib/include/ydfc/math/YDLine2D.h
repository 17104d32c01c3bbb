// The SDK's directed 2D segment, from a start to an end point.
#pragma once

#include <vector>

#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDRectangle2D.h"

namespace YDFC::Math {

class YDLine2D {
 public:
  YDLine2D() = default;
  YDLine2D(double x1, double y1, double x2, double y2) : fStart(x1, y1), fEnd(x2, y2) {}
  YDLine2D(const YDPoint2D& start, const YDPoint2D& end) : fStart(start), fEnd(end) {}
  YDLine2D(const YDLine2D& other) = default;
  YDLine2D& operator=(const YDLine2D& other) = default;
  virtual ~YDLine2D() = default;

  YDPoint2D& GetStart() { return fStart; }
  const YDPoint2D& GetStart() const { return fStart; }
  YDPoint2D& GetEnd() { return fEnd; }
  const YDPoint2D& GetEnd() const { return fEnd; }
  void GetPoints(YDPoint2D& start, YDPoint2D& end) const;
  void SetStart(const YDPoint2D& pt) { fStart = pt; }
  void SetEnd(const YDPoint2D& pt) { fEnd = pt; }
  void SetPoints(const YDPoint2D& start, const YDPoint2D& end);
  void SetXY(double x1, double y1, double x2, double y2);
  void Reverse();

  YDLine2D operator+(const YDPoint2D& v) const { return {fStart + v, fEnd + v}; }
  YDLine2D operator-(const YDPoint2D& v) const { return {fStart - v, fEnd - v}; }
  YDLine2D operator*(double s) const { return {fStart * s, fEnd * s}; }
  YDLine2D operator/(double s) const { return {fStart / s, fEnd / s}; }
  YDLine2D& operator+=(const YDPoint2D& v);
  YDLine2D& operator-=(const YDPoint2D& v);
  YDLine2D& operator*=(double s);
  YDLine2D& operator/=(double s);
  // Both ends turned clockwise for a positive angle.
  void RotateAroundDeg(const YDPoint2D& centre, double degrees);
  void RotateAroundRad(const YDPoint2D& centre, double radians);
  YDRectangle2D GetBoundingBox() const;

  YDPoint2D GetMidPoint() const { return (fStart + fEnd) / 2; }
  double GetLength() const { return fStart.DistanceTo(fEnd); }
  // Unit vector start -> end; (0, 0) for a zero-length segment.
  YDPoint2D GetDirection() const;
  // a*x + b*y + c is the signed distance, positive on the left.
  void GetLineEquation(double& a, double& b, double& c) const;
  // (distance along the direction from start, signed offset, left positive).
  YDPoint2D RelativePoint(const YDPoint2D& pt) const;
  // Foot of the perpendicular on the infinite line.
  YDPoint2D ProjectPoint(const YDPoint2D& pt) const;
  YDPoint2D ProjectPoint(double x, double y) const { return ProjectPoint(YDPoint2D(x, y)); }
  // The projection when both ends are no farther than the segment is long,
  // else the nearer end (the end on a tie).
  YDPoint2D ClosestPointOnSegment(const YDPoint2D& pt) const;
  // The true nearest point and its squared distance.
  YDPoint2D ClosestPointAndDistance(const YDPoint2D& pt, double& distSquared) const;
  bool ClosestPointWithin(const YDPoint2D& pt, YDPoint2D& out, double eps) const;
  // 0 for a segment shorter than 0.001.
  double DistanceToLine(const YDPoint2D& pt) const;
  double DistanceToLine(double x, double y) const { return DistanceToLine(YDPoint2D(x, y)); }
  double DistanceToSegment(const YDPoint2D& pt) const;
  // Unsigned angle between the two lines, 0 to 90 degrees.
  double AngleToLineDeg(const YDLine2D& other) const;

  bool IsPointOnSegment(const YDPoint2D& pt, double eps) const;
  bool IsNearStart(const YDPoint2D& pt, double eps) const { return pt.IsNear(fStart, eps); }
  bool IsNearEnd(const YDPoint2D& pt, double eps) const { return pt.IsNear(fEnd, eps); }
  bool IsNearEndPoint(const YDPoint2D& pt, double eps) const;
  // Points on the line count as left; no tolerance.
  bool IsPointOnLeft(const YDPoint2D& pt) const;
  bool AreOnSameSide(const YDPoint2D& p1, const YDPoint2D& p2) const;
  bool AreOnSameSide(double x1, double y1, double x2, double y2) const;

  // The crossing of the two infinite lines; false (pt untouched) when
  // parallel.
  bool IntersectLines(const YDLine2D& other, YDPoint2D& pt) const;
  bool IntersectLines(const YDPoint2D& p, const YDPoint2D& q, YDPoint2D& pt) const;
  bool IntersectLines(const YDLine2D& other, YDPoint2D& pt, bool& onBoth) const;
  bool IntersectLines(const YDPoint2D& p, const YDPoint2D& q, YDPoint2D& pt, bool& onBoth) const;
  // True when the crossing lies on both segments; pt is written whenever the
  // lines are not parallel.
  bool IntersectSegments(const YDLine2D& other, YDPoint2D& pt) const;
  bool IntersectSegments(const YDPoint2D& p, const YDPoint2D& q, YDPoint2D& pt) const;
  bool SegmentsIntersect(const YDLine2D& other, double eps) const;
  bool SegmentsIntersect(const YDPoint2D& p, const YDPoint2D& q, double eps) const;
  bool IntersectSegmentsEps(const YDLine2D& other, YDPoint2D& pt, bool& flag, double eps) const;
  // Pieces that join the ends of this segment to the ends of a collinear,
  // overlapping other segment; false (no pieces) when they do not overlap.
  bool CollinearPieces(const YDLine2D& other, std::vector<YDLine2D>& pieces) const;

 private:
  YDPoint2D fStart;
  YDPoint2D fEnd;
};

}  // namespace YDFC::Math
