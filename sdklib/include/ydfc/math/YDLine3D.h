// The SDK's 3D segment: measures, point tests in space and in plan, and
// intersections with lines, planes, segments and triangles. Two tolerances
// appear: eps, a distance, and epsAngle, a tolerance on a dot product of unit
// vectors.
#pragma once

#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPoint3D.h"

namespace YDFC::Math {

class YDLine3D {
 public:
  YDLine3D() = default;
  YDLine3D(const YDPoint3D& start, const YDPoint3D& end) : fStart(start), fEnd(end) {}
  YDLine3D(const YDLine3D& other) = default;
  YDLine3D& operator=(const YDLine3D& other) = default;
  virtual ~YDLine3D() = default;

  // Both ends equal by YDPoint3D equality, start with start.
  bool operator==(const YDLine3D& other) const { return fStart == other.fStart && fEnd == other.fEnd; }

  YDPoint3D& GetStart() { return fStart; }
  const YDPoint3D& GetStart() const { return fStart; }
  YDPoint3D& GetEnd() { return fEnd; }
  const YDPoint3D& GetEnd() const { return fEnd; }
  void GetPoints(YDPoint3D& start, YDPoint3D& end) const;
  void SetStart(const YDPoint3D& p) { fStart = p; }
  void SetEnd(const YDPoint3D& p) { fEnd = p; }
  void SetPoints(const YDPoint3D& start, const YDPoint3D& end);
  void Reverse();

  YDLine3D operator+(const YDPoint3D& v) const { return {fStart + v, fEnd + v}; }
  YDLine3D operator-(const YDPoint3D& v) const { return {fStart - v, fEnd - v}; }
  YDLine3D operator*(double s) const { return {fStart * s, fEnd * s}; }
  YDLine3D operator/(double s) const { return {fStart / s, fEnd / s}; }
  YDLine3D& operator+=(const YDPoint3D& v);
  YDLine3D& operator-=(const YDPoint3D& v);
  YDLine3D& operator*=(double s);
  YDLine3D& operator/=(double s);

  double GetLength() const { return fStart.DistanceTo(fEnd); }
  // The unit direction; zero for a zero-length line.
  void GetDirection(YDPoint3D& out) const;
  void GetMidPoint2D(YDPoint2D& out) const;
  void PointAtDistance(double distance, YDPoint3D& out) const;
  // Foot of the perpendicular on the infinite line; the start for a
  // zero-length line.
  void ProjectPoint(const YDPoint3D& p, YDPoint3D& out) const;
  // Distance from p to the infinite line; from p to the start for a
  // zero-length line.
  double DistanceToLine(const YDPoint3D& p) const;
  // The z of the segment at the plan position of p.
  double HeightAtPoint(const YDPoint3D& p) const;

  bool IsNearStart(const YDPoint3D& p, double eps) const;
  bool IsNearEnd(const YDPoint3D& p, double eps) const;
  bool IsNearEndPoint(const YDPoint3D& p, double eps) const { return IsNearStart(p, eps) || IsNearEnd(p, eps); }
  bool IsPointOnSegment(const YDPoint3D& p, double eps, double epsAngle) const;
  bool IsPointOnSegmentInPlan(const YDPoint3D& p, double eps, bool includeEnds) const;
  // The crossing of two coplanar infinite lines; false for parallel (flag set)
  // and skew lines.
  bool IntersectLines(const YDLine3D& other, YDPoint3D& out, bool& parallel, double eps, double epsAngle) const;

  // Against the plane through o spanned by u and v: a crossing point (P, P),
  // or the whole segment with the coplanar flag.
  bool IntersectPlane(const YDPoint3D& o, const YDPoint3D& u, const YDPoint3D& v, YDLine3D& out, bool& coplanar,
                      double eps, double epsAngle) const;
  bool HitsPlane(const YDPoint3D& o, const YDPoint3D& u, const YDPoint3D& v, double eps, double epsAngle) const;
  // A crossing point, or a shared piece with the overlap flag.
  bool IntersectSegment(const YDLine3D& other, YDLine3D& out, bool& overlap, double eps, double epsAngle) const;
  bool SegmentsIntersect(const YDLine3D& other, double eps, double epsAngle) const;
  bool IntersectTriangle(const YDPoint3D& a, const YDPoint3D& b, const YDPoint3D& c, YDLine3D& out, bool& flag,
                         double eps, double epsAngle) const;
  bool TouchesTriangle(const YDPoint3D& a, const YDPoint3D& b, const YDPoint3D& c, double eps,
                       double epsAngle) const;
  // For a segment in the triangle's plane: the piece inside the triangle.
  bool ClipToTriangle(const YDPoint3D& a, const YDPoint3D& b, const YDPoint3D& c, YDLine3D& out, double eps,
                      double epsAngle) const;
  bool CrossesTriangleInPlane(const YDPoint3D& a, const YDPoint3D& b, const YDPoint3D& c, double eps,
                              double epsAngle) const;
  bool IsInTriangle(const YDPoint3D& a, const YDPoint3D& b, const YDPoint3D& c, double eps, double epsAngle) const;

 private:
  YDPoint3D fStart;
  YDPoint3D fEnd;
};

// HeightAtPoint on bare coordinates.
double HeightAtPoint3D(double x1, double y1, double z1, double x2, double y2, double z2, double px, double py);
// IsPointOnSegment with the direction and its squared length supplied.
bool IsPointOnSegment3D(const YDPoint3D& p, const YDPoint3D& a, const YDPoint3D& b, const YDPoint3D& direction,
                        double lengthSquared, double eps, double epsAngle);

// Segment S->E (direction D, length L) against the plane through o spanned
// by u and v.
bool IntersectSegmentPlane3D(const YDPoint3D& s, const YDPoint3D& e, const YDPoint3D& d, double length,
                             const YDPoint3D& o, const YDPoint3D& u, const YDPoint3D& v, YDLine3D& out,
                             bool& coplanar, double eps, double epsAngle);
bool SegmentHitsPlane3D(const YDPoint3D& s, const YDPoint3D& d, double length, const YDPoint3D& o,
                        const YDPoint3D& u, const YDPoint3D& v, double eps, double epsAngle);
// The boxes of the two triangles' corners are not disjoint within eps.
bool TriangleBoxesOverlap3D(const YDPoint3D& a1, const YDPoint3D& b1, const YDPoint3D& c1, const YDPoint3D& a2,
                            const YDPoint3D& b2, const YDPoint3D& c2, double eps);
bool IntersectTriangles3D(const YDPoint3D& a1, const YDPoint3D& b1, const YDPoint3D& c1, const YDPoint3D& a2,
                          const YDPoint3D& b2, const YDPoint3D& c2, YDLine3D& out, double eps, double epsAngle);
bool TrianglesIntersect3D(const YDPoint3D& a1, const YDPoint3D& b1, const YDPoint3D& c1, const YDPoint3D& a2,
                          const YDPoint3D& b2, const YDPoint3D& c2, double eps, double epsAngle);

}  // namespace YDFC::Math
