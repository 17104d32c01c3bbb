// Where a point lies relative to the polygon (on its boundary, inside, on
// which edge) and the comparison of two polygons as cyclic vertex sequences.
// Every edge is the straight segment between two stored vertex points; the
// inside tests walk all edges, the closing one included.
#include <algorithm>
#include <cmath>

#include "ydfc/math/LineIntersection2D.h"
#include "ydfc/math/YDPolygon2D.h"

namespace YDFC::Math {

namespace {

// The one crossing rule of every inside test: edge a-b crosses the ray from
// (px, py) towards +x.
inline bool Crosses(double px, double py, const YDPoint2D& a, const YDPoint2D& b) {
  return ((py < a.y) != (py < b.y)) && (px < a.x + (py - a.y) / (b.y - a.y) * (b.x - a.x));
}

// YDPoint2D::IsOnSegment over many edges, with a box rejection in front that
// never rejects a point the full test accepts. That test first requires
// |a p| + |p b| - |a b| < eps, which holds only inside the ellipse with foci
// a and b; the ellipse lies within its segment's box widened by
// eps/2 + sqrt(eps (2 L + eps)) / 2 for a segment of length L. The margin
// below is larger still (the longest edge, twice the width, and room for the
// rounding of the distances), so the cheap test saves the full one on far
// edges and never changes the answer.
class BoundaryTest {
 public:
  BoundaryTest(const std::vector<YDPolygon2D::SVertex>& vertices, double eps) : fEps(eps) {
    if (!(eps > 0)) return;
    fActive = true;
    double longest = 0, scale = 1;
    const size_t n = vertices.size();
    for (size_t i = 0; i < n; ++i) {
      const YDPoint2D& a = vertices[i].point;
      const YDPoint2D& b = vertices[i + 1 < n ? i + 1 : 0].point;
      longest = std::max(longest, std::fabs(b.x - a.x) + std::fabs(b.y - a.y));
      scale = std::max({scale, std::fabs(a.x), std::fabs(a.y)});
    }
    const double e = eps + 1e-14 * (longest + scale);
    fMargin = e + std::sqrt(e * (2 * longest + e));
  }
  bool OnEdge(const YDPoint2D& p, const YDPoint2D& a, const YDPoint2D& b) const {
    if (!fActive) return false;
    if (p.y < std::min(a.y, b.y) - fMargin || p.y > std::max(a.y, b.y) + fMargin) return false;
    if (p.x < std::min(a.x, b.x) - fMargin || p.x > std::max(a.x, b.x) + fMargin) return false;
    return p.IsOnSegment(a, b, fEps);
  }

 private:
  double fEps;
  bool fActive = false;
  double fMargin = 0;
};

}  // namespace

void YDPolygon2D::ClassifyPoint(double x, double y, bool& onBoundary, bool& inside, double eps) const {
  onBoundary = false;
  inside = false;
  const size_t n = vertices.size();
  const YDPoint2D p(x, y);
  const BoundaryTest boundary(vertices, eps);
  bool odd = false;
  for (size_t i = 0; i < n; ++i) {
    const YDPoint2D& a = vertices[i].point;
    const YDPoint2D& b = vertices[EdgeEnd(i)].point;
    if (boundary.OnEdge(p, a, b)) {
      onBoundary = true;
      return;
    }
    if (Crosses(x, y, a, b)) odd = !odd;
  }
  inside = odd;
}

void YDPolygon2D::ClassifyPoint(const YDPoint2D& pt, bool& onBoundary, bool& inside, double eps) const {
  ClassifyPoint(pt.x, pt.y, onBoundary, inside, eps);
}

bool YDPolygon2D::IsPointOnBoundary(double x, double y, double eps) const {
  bool on, in;
  ClassifyPoint(x, y, on, in, eps);
  return on;
}

bool YDPolygon2D::IsPointOnBoundary(const YDPoint2D& pt, double eps) const {
  return IsPointOnBoundary(pt.x, pt.y, eps);
}

bool YDPolygon2D::IsPointInside(double x, double y, double eps) const {
  bool on, in;
  ClassifyPoint(x, y, on, in, eps);
  return in;
}

bool YDPolygon2D::IsPointInside(const YDPoint2D& pt, double eps) const { return IsPointInside(pt.x, pt.y, eps); }

bool YDPolygon2D::IsPointInsideOrOnBoundary(double x, double y, double eps) const {
  bool on, in;
  ClassifyPoint(x, y, on, in, eps);
  return on || in;
}

bool YDPolygon2D::IsPointInsideOrOnBoundary(const YDPoint2D& pt, double eps) const {
  return IsPointInsideOrOnBoundary(pt.x, pt.y, eps);
}

bool YDPolygon2D::IsPointInsideExact(double x, double y) const {
  const size_t n = vertices.size();
  bool odd = false;
  for (size_t i = 0; i < n; ++i)
    if (Crosses(x, y, vertices[i].point, vertices[EdgeEnd(i)].point)) odd = !odd;
  return odd;
}

bool YDPolygon2D::IsPointInsideExact(const YDPoint2D& pt) const {
  if (vertices.size() < 2 || !GetBoundingBox().IsPointInside(pt)) return false;
  return IsPointInsideExact(pt.x, pt.y);
}

bool YDPolygon2D::ClassifyPointEx(const YDPoint2D& pt, bool& onBoundary, bool& inside, int32_t& edgeIndex,
                                  YDPoint2D& closest, double eps) const {
  onBoundary = false;
  inside = false;
  if (!GetBoundingBox().IsPointInside(pt, eps)) return false;
  const size_t n = vertices.size();
  if (n < 2) return false;
  bool odd = false;
  for (size_t i = 0; i < n; ++i) {
    const YDPoint2D& a = vertices[i].point;
    const YDPoint2D& b = vertices[EdgeEnd(i)].point;
    if (ClosestPointOnSegmentWithin(pt, a, b, closest, eps)) {
      onBoundary = true;
      edgeIndex = int32_t(i);
      return true;
    }
    if (Crosses(pt.x, pt.y, a, b)) odd = !odd;
  }
  inside = odd;
  return inside;
}

bool YDPolygon2D::IsPointInsideOrOnBoundaryEx(const YDPoint2D& pt, int32_t& edgeIndex, YDPoint2D& closest,
                                              double eps) const {
  bool on, in;
  return ClassifyPointEx(pt, on, in, edgeIndex, closest, eps);
}

bool YDPolygon2D::FindEdgeContaining(const YDPoint2D& pt, int32_t& edgeIndex, double eps) const {
  if (vertices.size() < 2) return false;
  const size_t edges = PathEdgeCount();
  for (size_t i = 0; i < edges; ++i)
    if (pt.IsOnSegmentBox(vertices[i].point, vertices[EdgeEnd(i)].point, eps)) {
      edgeIndex = int32_t(i);
      return true;
    }
  return false;
}

bool YDPolygon2D::FindEdgeNearPoint(const YDPoint2D& pt, int32_t& edgeIndex, YDPoint2D& closest, double eps) const {
  if (vertices.size() < 2) return false;
  const size_t edges = PathEdgeCount();
  for (size_t i = 0; i < edges; ++i)
    if (ClosestPointOnSegmentWithin(pt, vertices[i].point, vertices[EdgeEnd(i)].point, closest, eps)) {
      edgeIndex = int32_t(i);
      return true;
    }
  return false;
}

bool YDPolygon2D::FindCornerEdgeContaining(const YDPoint2D& pt, size_t& index, double eps) const {
  index = kNoIndex;
  const size_t n = vertices.size();
  if (n == 0) return false;
  const size_t last = closed ? n : n - 1;
  auto isCorner = [&](size_t k) { return vertices[k].type == kVertexCorner; };
  size_t s = 0;
  while (s < last && !isCorner(s)) ++s;
  if (s >= last) return false;
  YDPoint2D start = vertices[s].point;
  size_t j = s + 1;
  while (j <= last) {
    const size_t a = j == n ? 0 : j;
    if (isCorner(a)) {
      if (YDLine2D(start, vertices[a].point).IsPointOnSegment(pt, eps)) {
        index = j - 1;
        return true;
      }
      start = vertices[a].point;
      ++j;
      continue;
    }
    // Skip the run of curve vertices: the chord across it is never tested.
    size_t k = j + 1;
    while (k < last && !isCorner(k)) ++k;
    if (k < last) {
      start = vertices[k].point;
      j = k + 1;
    } else {
      // The run reaches the end: the chord to the last position is next.
      if (j >= last) break;
      j = last;
    }
  }
  return false;
}

bool YDPolygon2D::IsSameCyclic(const YDPolygon2D& other, bool allowReverse) const {
  const size_t n = vertices.size();
  if (n == 0 || other.vertices.size() != n) return false;
  size_t k = 0;
  while (k < n && !MathUtils::IsNearlyEqual(other.vertices[k].point, vertices[0].point, kEpsilon2D)) ++k;
  if (k == n) return false;
  auto same = [&](size_t i, size_t o) {
    const SVertex& a = vertices[i];
    const SVertex& b = other.vertices[o];
    if (a.type != b.type) return false;
    if (a.type == kVertexArc && a.arcRadius != b.arcRadius) return false;
    return MathUtils::IsNearlyEqual(a.point, b.point, kEpsilon2D);
  };
  bool forward = true;
  for (size_t i = 1; i < n && forward; ++i) forward = same(i, (k + i) % n);
  if (forward) return true;
  if (!allowReverse) return false;
  for (size_t i = 1; i < n; ++i)
    if (!same(i, (k + n - (i % n)) % n)) return false;
  return true;
}

}  // namespace YDFC::Math
