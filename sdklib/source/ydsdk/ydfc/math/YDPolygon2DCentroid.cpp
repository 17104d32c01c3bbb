// Single points derived from a polygon (vertex mean, area centroid, points
// certainly inside it) and its extent along a line.
#include <cmath>

#include "ydfc/math/YDPolygon2D.h"

namespace YDFC::Math {

namespace {

// A random point of the bounds hits a sliver polygon so rarely that the
// search gives up after this many tries and answers the vertex centroid.
constexpr int kRandomTries = 100000;

}  // namespace

// The plain mean of the vertices: many vertices crowded on one side pull it there, unlike the area
// centroid.
YDPoint2D YDPolygon2D::GetVertexCentroid() const {
  // No vertices: the origin rather than a division by zero.
  if (vertices.empty()) return YDPoint2D(0, 0);
  YDPoint2D sum(0, 0);
  for (const SVertex& v : vertices) sum += v.point;
  return sum / double(vertices.size());
}

YDPoint2D YDPolygon2D::GetAreaCentroid() const {
  const size_t n = vertices.size();
  double sx = 0, sy = 0, a2 = 0;
  for (size_t i = 0; i < n; ++i) {
    const YDPoint2D& p = vertices[i].point;
    const YDPoint2D& q = vertices[EdgeEnd(i)].point;
    // Twice the signed area of the triangle formed by the origin, p and q. For the square (0,0),
    // (2,0), (2,2), (0,2) the terms are 0, 4, 4, 0, so a2 is 8, sx is 24 and x is 24 / (3 * 8) =
    // 1. Walking the other way flips both signs, which cancel.
    const double c = p.x * q.y - q.x * p.y;
    sx += (p.x + q.x) * c;
    sy += (p.y + q.y) * c;
    a2 += c;
  }
  if (MathUtils::IsNearlyEqual(a2, 0, kEpsilon2D)) return YDPoint2D(sx, sy);
  return YDPoint2D(sx / (3 * a2), sy / (3 * a2));
}

// Looks for a real corner p, q, r, finds which side of q is interior, then steps inwards from q.
// Returns false with pt untouched if the vertices all coincide or are nearly collinear.
bool YDPolygon2D::FindInteriorPoint(YDPoint2D& pt, double eps) const {
  const size_t n = vertices.size();
  if (n < 3) return false;
  const YDPoint2D& p = vertices[0].point;
  size_t i = 1;
  while (i < n && MathUtils::IsNearlyEqual(vertices[i].point, p, kEpsilon2D)) ++i;
  if (i == n) return false;
  const YDPoint2D& q = vertices[i].point;
  size_t j = i + 1;
  while (j < n && ArePointsCollinear2D(p, q, vertices[j].point, 0.01)) ++j;
  if (j == n) return false;
  const YDPoint2D& r = vertices[j].point;

  YDPoint2D d = ((p - q) + (r - q)).GetNormalized();
  bool on = false, in = false;
  // Probes just behind q, against the direction to its neighbours. If that is inside, the corner
  // is reflex and the search must go the other way.
  ClassifyPoint(q - d * 1e-7, on, in, 0);
  if (in) {
    d = -d;
  } else {
    ClassifyPoint(q + d * 1e-7, on, in, 0);
    if (!in) return false;
  }
  // d runs along the median from q, so at an ordinary corner the first try is the centroid of p,
  // q, r: (0,0), (4,0), (4,4) gives (8/3, 4/3). Each miss halves the step back towards q.
  double step = q.DistanceTo((p + q + r) / 3);
  bool inside = false;
  do {
    pt = q + d * step;
    ClassifyPoint(pt, on, inside, eps);
    step /= 2;
  } while (!inside && step > eps);
  return inside;
}

YDPoint2D YDPolygon2D::GetRandomInteriorPoint(YDPoint2D& pt, double eps) const {
  pt.SetXY(0, 0);
  const double perimeter = GetPerimeter();
  const double area = std::fabs(GetSignedArea());
  bool found = false;
  // Skips the search for thin shapes: a strip 100 by 0.01 has area 1, below its perimeter of about
  // 200 times an eps of 0.01.
  if (MathUtils::IsDefinitelyGreater(area, 0, perimeter * eps)) {
    for (int tries = 0; tries < kRandomTries && !found; ++tries) {
      pt.x = MathUtils::RandomInRange(minX, maxX);
      pt.y = MathUtils::RandomInRange(minY, maxY);
      found = IsPointInside(pt, eps);
    }
  }
  // The vertex mean may lie outside a concave polygon, so a caller that needs an inside point must
  // test it.
  if (!found) pt = GetVertexCentroid();
  return pt;
}

YDPoint2D YDPolygon2D::GetInteriorPointNearVertex(size_t i) const {
  const size_t n = vertices.size();
  if (i >= n) return YDPoint2D(0, 0);
  const YDPoint2D& v = vertices[i].point;
  const YDPoint2D& before = vertices[i > 0 ? i - 1 : n - 1].point;
  const YDPoint2D& after = vertices[(i + 1) % n].point;
  YDPoint2D d = (before + after) / 2 - v;
  // v lies midway between its neighbours, so they give no direction; a perpendicular to the
  // outgoing edge serves instead.
  if (d.Length() < kEpsilon2D) {
    const YDPoint2D e = after - v;
    d.SetXY(e.y, -e.x);
  }
  d.Normalize();
  YDPoint2D c = v + d * 1e-4;
  // At a reflex corner the first side is outside. The opposite point is then taken without a
  // second test.
  if (!IsPointInside(c, kEpsilon2D)) c = v - d * 1e-4;
  return c;
}

std::vector<YDPoint2D> YDPolygon2D::GetInteriorPointsNearVertices() const {
  std::vector<YDPoint2D> points;
  points.reserve(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) points.push_back(GetInteriorPointNearVertex(i));
  return points;
}

// p and q define the line on entry and receive the outermost feet on return; with no vertices they
// stay as they are.
void YDPolygon2D::GetProjectedExtent(YDPoint2D& p, YDPoint2D& q) const {
  const YDLine2D line(p, q);
  const YDPoint2D start = p;
  double lowest = 0, highest = 0;
  for (size_t i = 0; i < vertices.size(); ++i) {
    const YDPoint2D foot = line.ProjectPoint(vertices[i].point);
    // An unsigned distance, which orders the feet along the line as long as they all lie on one
    // side of start.
    const double t = foot.DistanceTo(start);
    if (i == 0) {
      p = q = foot;
      lowest = highest = t;
    } else if (t < lowest) {
      p = foot;
      lowest = t;
    } else if (t > highest) {
      q = foot;
      highest = t;
    }
  }
}

}  // namespace YDFC::Math
