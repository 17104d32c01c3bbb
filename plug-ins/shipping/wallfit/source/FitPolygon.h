// The surfaces that wall tops and bottoms are fitted to: planar 3D polygons
// with their bounds, a cached plan outline and the plane operations of the
// fitting. Every plane operation uses the first three vertices.
#pragma once

#include <cstddef>
#include <vector>

#include "HostTypes.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPoint3D.h"

namespace FitWalls {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;

// A segment between two 3D points.
struct Segment3D {
  YDPoint3D start, end;
};

// |b - a| within eps, and the definite and lenient comparisons of the
// geometric tolerance.
bool IsNearlyEqual(double a, double b, double eps);
bool IsDefinitelyGreater(double a, double b, double eps);
bool IsDefinitelyLess(double a, double b, double eps);
bool IsGreaterOrNearlyEqual(double a, double b, double eps);
bool IsLessOrNearlyEqual(double a, double b, double eps);
// Nearly equal relative to the larger magnitude (absolute near 0).
bool IsRelativelyEqual(double u, double v, double t);

// Plan segment tests: p within tol of the segment a-b; the crossing of the
// infinite lines (false when parallel, |denominator| <= 1e-7); the crossing
// of the segments (both ends included).
bool IsPointOnSegment(const YDPoint2D& p, const YDPoint2D& a, const YDPoint2D& b, double tol);
bool IntersectLines(const YDPoint2D& a, const YDPoint2D& b, const YDPoint2D& c, const YDPoint2D& d, YDPoint2D& out);
// The crossing must lie on both segments within tol.
bool IntersectSegments(const YDPoint2D& a, const YDPoint2D& b, const YDPoint2D& c, const YDPoint2D& d,
                       YDPoint2D& out, double tol = 1e-7);

class CFitPolygon3D {
 public:
  CFitPolygon3D() = default;
  CFitPolygon3D(const YDPoint3D& a, const YDPoint3D& b, const YDPoint3D& c);
  virtual ~CFitPolygon3D() = default;
  CFitPolygon3D(const CFitPolygon3D&) = default;
  CFitPolygon3D& operator=(const CFitPolygon3D&) = default;

  void AddVertex(const YDPoint3D& p);
  size_t GetVertexCount() const { return vertices.size(); }
  const YDPoint3D& GetVertex(size_t i) const { return vertices[i]; }
  const std::vector<YDPoint3D>& GetVertices() const { return vertices; }

  void RemoveNearVertices(double tol);
  bool HasThreeDistinctVertices(double tol) const;
  bool IsVerticalInPlan(double tol) const;
  void MoveBy(double dx, double dy, double dz);
  // A host matrix: p maps to x*row0 + y*row1 + z*row2 + offset.
  void TransformBy(const TransformMatrix& m);

  const std::vector<YDPoint2D>& GetPlan() const;
  Segment3D GetEdge(size_t i) const;
  bool GetPlane(YDPoint3D& normal, double& h) const;
  double HeightAt(const YDPoint3D& p) const;
  // The plane through three non-collinear vertices next to p (the first of
  // them nearest p), as a 3D polygon's height query answers it.
  double HeightNear(const YDPoint2D& p) const;
  bool GetNewellPlane(YDPoint3D& normal, double& offset) const;
  bool PlanesMeetingLine(const CFitPolygon3D& other, Segment3D& line, double tol) const;
  bool IsOnPlanBoundary(const YDPoint2D& p, double tol) const;
  bool IsInsidePlan(const YDPoint2D& p, double tol) const;
  bool Covers(const YDPoint2D& p, double tol) const { return IsOnPlanBoundary(p, tol) || IsInsidePlan(p, tol); }
  bool OverlapsInPlan(const CFitPolygon3D& other, double tol) const;
  bool IsClockwise() const;
  void Reverse();

  bool closed = false;
  double minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;

 private:
  void RecomputeBox();
  std::vector<YDPoint3D> vertices;
  mutable bool planValid = false;
  mutable std::vector<YDPoint2D> plan;
};

// The point of the plane n.x + offset = 0 straight above (upward) or below p.
YDPoint3D ProjectVerticallyOntoPlane(const YDPoint3D& n, const YDPoint3D& p, double offset, bool upward);

}  // namespace FitWalls
