/*
 * Answers the geometric questions of the wall fitting: tolerance comparisons, plan crossings, and
 * a polygon's plane, heights and plan cover. The 3D vertices are the master data; AddVertex grows
 * a box around them, and GetPlan derives a flat outline from them on demand. Methods that change
 * the vertices clear planValid, so the outline is refilled before the next plan test reads it. Two
 * sign conventions stand side by side: GetPlane gives n.x = h, while GetNewellPlane gives n.x +
 * offset = 0, the form that ProjectVerticallyOntoPlane expects.
 */
#include "FitPolygon.h"

#include <algorithm>
#include <cmath>

namespace FitWalls {

bool IsNearlyEqual(double a, double b, double eps) { return std::fabs(b - a) < eps; }
bool IsDefinitelyGreater(double a, double b, double eps) { return a > b && a >= b + eps; }
bool IsDefinitelyLess(double a, double b, double eps) { return a < b && a <= b - eps; }
bool IsGreaterOrNearlyEqual(double a, double b, double eps) { return a >= b || a > b - eps; }
bool IsLessOrNearlyEqual(double a, double b, double eps) { return a <= b || a < b + eps; }
// t is an absolute bound when either value is within t of 0, and a fraction of the larger
// magnitude otherwise. With t = 0.001, 1000 and 1000.5 are equal (0.5 against 1.0005), while
// 0.0005 and 0.002 are not (0.0015 against 0.001).
bool IsRelativelyEqual(double u, double v, double t) {
  if (std::fabs(u) <= t || std::fabs(v) <= t) return std::fabs(u - v) <= t;
  return std::fabs(u - v) <= std::max(std::fabs(u), std::fabs(v)) * t;
}

bool IsPointOnSegment(const YDPoint2D& p, const YDPoint2D& a, const YDPoint2D& b, double tol) {
  const YDPoint2D d = b - a;
  const double len2 = d.LengthSquared();
  if (len2 == 0) return p.DistanceTo(a) <= tol;
  const double t = std::clamp((p - a).DotProduct(d) / len2, 0.0, 1.0);
  return p.DistanceTo(a + d * t) <= tol;
}

bool IntersectLines(const YDPoint2D& a, const YDPoint2D& b, const YDPoint2D& c, const YDPoint2D& d, YDPoint2D& out) {
  const YDPoint2D r = b - a, s = d - c;
  const double den = r.CrossProduct(s);
  // den grows with both lengths, so very short segments count as parallel too: two at right
  // angles, each 0.0003 long, give 9e-8.
  if (std::fabs(den) <= 1e-7) return false;
  const double t = (c - a).CrossProduct(s) / den;
  out = a + r * t;
  return true;
}

bool IntersectSegments(const YDPoint2D& a, const YDPoint2D& b, const YDPoint2D& c, const YDPoint2D& d,
                       YDPoint2D& out, double tol) {
  YDPoint2D x;
  if (!IntersectLines(a, b, c, d, x)) return false;
  if (!IsPointOnSegment(x, a, b, tol) || !IsPointOnSegment(x, c, d, tol)) return false;
  out = x;
  return true;
}

CFitPolygon3D::CFitPolygon3D(const YDPoint3D& a, const YDPoint3D& b, const YDPoint3D& c)
    : closed(true), vertices{a, b, c} {}

void CFitPolygon3D::AddVertex(const YDPoint3D& p) {
  if (vertices.empty()) {
    // The first vertex replaces the box; merging it with the initial zeros would keep the origin
    // inside the bounds.
    minX = maxX = p.x, minY = maxY = p.y, minZ = maxZ = p.z;
  } else {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
    minZ = std::min(minZ, p.z), maxZ = std::max(maxZ, p.z);
  }
  vertices.push_back(p);
  planValid = false;
}

void CFitPolygon3D::RecomputeBox() {
  std::vector<YDPoint3D> v;
  // Emptying the list first makes AddVertex start the box afresh instead of growing the old one.
  v.swap(vertices);
  for (const YDPoint3D& p : v) AddVertex(p);
  planValid = false;
}

// Drops vertices close to vertex 0, then vertex 1 for as long as it lies in plan between its
// neighbours, so that the first three vertices can span a plane. For (0,0), (5,0), (10,0), (10,10)
// the vertex (5,0) goes. Fewer than three vertices may remain.
void CFitPolygon3D::RemoveNearVertices(double tol) {
  planValid = false;
  bool removed = true;
  while (removed) {
    removed = false;
    for (size_t i = 1; i < vertices.size(); ++i)
      if (vertices[i].DistanceTo(vertices[0].x, vertices[0].y, vertices[0].z) < tol) {
        vertices.erase(vertices.begin() + long(i));
        removed = true;
        break;
      }
  }
  while (vertices.size() >= 3 &&
         IsPointOnSegment(vertices[1].AsPoint2D(), vertices[0].AsPoint2D(), vertices[2].AsPoint2D(), 0.001))
    vertices.erase(vertices.begin() + 1);
}

bool CFitPolygon3D::HasThreeDistinctVertices(double tol) const {
  if (vertices.size() < 3) return false;
  int count = 1;
  for (size_t i = 1; i < vertices.size(); ++i)
    if (vertices[i].DistanceTo(vertices[i - 1].x, vertices[i - 1].y, vertices[i - 1].z) > tol) ++count;
  return count > 2;
}

// Compares twice the plan area of the first three vertices with tol, so tol is an area, not a
// distance.
bool CFitPolygon3D::IsVerticalInPlan(double tol) const {
  if (vertices.size() < 3) return false;
  const YDPoint3D u = vertices[2] - vertices[1], w = vertices[0] - vertices[1];
  return std::fabs(u.y * w.x - w.y * u.x) < tol;
}

void CFitPolygon3D::MoveBy(double dx, double dy, double dz) {
  for (YDPoint3D& p : vertices) p = p + YDPoint3D(dx, dy, dz);
  RecomputeBox();
}

void CFitPolygon3D::TransformBy(const TransformMatrix& m) {
  for (YDPoint3D& p : vertices) {
    const double x = p.x, y = p.y, z = p.z;
    p = YDPoint3D(x * m.mat[0][0] + y * m.mat[1][0] + z * m.mat[2][0] + m.mat[3][0],
                  x * m.mat[0][1] + y * m.mat[1][1] + z * m.mat[2][1] + m.mat[3][1],
                  x * m.mat[0][2] + y * m.mat[1][2] + z * m.mat[2][2] + m.mat[3][2]);
  }
  RecomputeBox();
}

const std::vector<YDPoint2D>& CFitPolygon3D::GetPlan() const {
  if (!planValid) {
    plan.clear();
    for (const YDPoint3D& p : vertices) plan.push_back(p.AsPoint2D());
    planValid = true;
  }
  return plan;
}

Segment3D CFitPolygon3D::GetEdge(size_t i) const {
  return Segment3D{vertices[i], vertices[(i + 1) % vertices.size()]};
}

// The order of the cross product makes the normal point down when the first three vertices run
// anticlockwise in plan. normal and h are left untouched on failure.
bool CFitPolygon3D::GetPlane(YDPoint3D& normal, double& h) const {
  if (vertices.size() < 3) return false;
  const YDPoint3D& a = vertices[0];
  YDPoint3D n = (vertices[2] - a).CrossProduct(vertices[1] - a);
  const double len = n.Length();
  if (len == 0) return false;
  normal = n / len;
  h = a.DotProduct(normal);
  return true;
}

double CFitPolygon3D::HeightAt(const YDPoint3D& p) const {
  YDPoint3D n;
  double h = 0;
  if (!GetPlane(n, h) || n.z == 0) return 0;
  return (h - n.x * p.x - n.y * p.y) / n.z;
}

double CFitPolygon3D::HeightNear(const YDPoint2D& p) const {
  const size_t count = vertices.size();
  if (count == 0) return 0;
  if (count < 3) return vertices[0].z;
  // Three vertices that span a plane, starting from the vertex nearest p.
  size_t first = 0;
  for (size_t i = 1; i < count; ++i)
    if (vertices[i].AsPoint2D().DistanceTo(p) < vertices[first].AsPoint2D().DistanceTo(p)) first = i;
  for (size_t k = 0; k < count; ++k) {
    const YDPoint3D& a = vertices[(first + k) % count];
    for (size_t j = 1; j + 1 < count; ++j) {
      const YDPoint3D& b = vertices[(first + k + j) % count];
      const YDPoint3D& c = vertices[(first + k + j + 1) % count];
      const YDPoint3D n = (b - a).CrossProduct(c - a);
      if (std::fabs(n.z) > 1e-12 && n.Length() > 1e-9 * std::max(1.0, (b - a).Length() * (c - a).Length()))
        return a.z - (n.x * (p.x - a.x) + n.y * (p.y - a.y)) / n.z;
    }
  }
  return vertices[first].z;
}

bool CFitPolygon3D::GetNewellPlane(YDPoint3D& normal, double& offset) const {
  YDPoint3D n(0, 0, 0), c(0, 0, 0);
  const size_t count = vertices.size();
  for (size_t i = 0; i < count; ++i) {
    const YDPoint3D& a = vertices[i];
    const YDPoint3D& b = vertices[(i + 1) % count];
    // Newell's sum takes in every edge, the closing one included, so a slightly warped polygon
    // gets an averaged normal. It points up for an anticlockwise outline.
    n = n + YDPoint3D((a.z + b.z) * (a.y - b.y), (a.z - b.z) * (a.x + b.x), (a.y + b.y) * (a.x - b.x));
    c = c + a;
  }
  if (count) c = c / double(count);
  // A degenerate polygon keeps its near-zero normal rather than being divided by a length near 0;
  // the method still returns true.
  if (!(std::fabs(n.x) <= 1e-13 && std::fabs(n.y) <= 1e-13 && std::fabs(n.z) <= 1e-13)) n = n / n.Length();
  normal = n;
  offset = -c.DotProduct(n);
  return true;
}

bool CFitPolygon3D::PlanesMeetingLine(const CFitPolygon3D& other, Segment3D& line, double tol) const {
  YDPoint3D n, m;
  double h = 0, k = 0;
  if (!GetPlane(n, h) || !other.GetPlane(m, k)) return false;
  const double nn = n.DotProduct(n), mm = m.DotProduct(m), nm = n.DotProduct(m);
  const double det = nn * mm - nm * nm;
  // Both normals have length 1, so det is the squared sine of the angle between the planes: a tol
  // of 0.01 refuses angles below about 5.7 degrees.
  if (std::fabs(det) < tol) return false;
  const double a = (h * mm - k * nm) / det, b = (k * nn - h * nm) / det;
  const YDPoint3D q = n * a + m * b;
  line = Segment3D{q, q + n.CrossProduct(m)};
  return true;
}

bool CFitPolygon3D::IsOnPlanBoundary(const YDPoint2D& p, double tol) const {
  const auto& pl = GetPlan();
  for (size_t i = 0; i < pl.size(); ++i)
    if (IsPointOnSegment(p, pl[i], pl[(i + 1) % pl.size()], tol)) return true;
  return false;
}

bool CFitPolygon3D::IsInsidePlan(const YDPoint2D& p, double tol) const {
  const auto& pl = GetPlan();
  const size_t n = pl.size();
  if (n <= 2) return false;
  int crossings = 0;
  for (size_t k = 0; k < n; ++k) {
    // The edge from the last vertex to the first comes first.
    const YDPoint2D& a = pl[(k + n - 1) % n];
    const YDPoint2D& b = pl[k];
    if (a.DistanceTo(b) < tol) continue;
    // Points on the outline count as outside; Covers adds them back.
    if (IsPointOnSegment(p, a, b, tol)) return false;
    // A vertex level with p counts as above it, so an outline that passes through p's level at a
    // vertex is counted once, not twice. The test also keeps b.y - a.y from being 0 in the
    // division below.
    if ((a.y >= p.y) == (b.y >= p.y)) continue;
    if (a.x >= p.x && b.x >= p.x) {
      if (a.x == p.x && b.x == p.x) return false;
      ++crossings;
    } else if ((a.x >= p.x) != (b.x >= p.x)) {
      const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (x == p.x) return false;
      if (x >= p.x) ++crossings;
    }
  }
  return crossings % 2 == 1;
}

bool CFitPolygon3D::OverlapsInPlan(const CFitPolygon3D& other, double tol) const {
  const auto& a = GetPlan();
  const auto& b = other.GetPlan();
  YDPoint2D x;
  for (size_t i = 0; i < a.size(); ++i)
    for (size_t j = 0; j < b.size(); ++j)
      if (IntersectSegments(a[i], a[(i + 1) % a.size()], b[j], b[(j + 1) % b.size()], x, tol)) return true;
  for (const YDPoint2D& p : a)
    if (other.IsInsidePlan(p, tol)) return true;
  for (const YDPoint2D& p : b)
    if (IsInsidePlan(p, tol)) return true;
  return false;
}

bool CFitPolygon3D::IsClockwise() const {
  double area = 0;
  const size_t n = vertices.size();
  for (size_t i = 0; i < n; ++i) {
    const YDPoint3D& a = vertices[i];
    const YDPoint3D& b = vertices[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  // A zero area, or no vertices at all, counts as clockwise.
  return area / 2 <= 0;
}

void CFitPolygon3D::Reverse() {
  std::reverse(vertices.begin(), vertices.end());
  planValid = false;
}

YDPoint3D ProjectVerticallyOntoPlane(const YDPoint3D& n, const YDPoint3D& p, double offset, bool upward) {
  const double s = upward ? 1 : -1;
  const double k = s * n.z;
  double t = -(n.DotProduct(p) + offset);
  // For n = (0,0,-1), offset 5 (the plane z = 5) and p.z = 2 with upward set, t is -3 / -1 = 3 and
  // the result has z = 5. A nearly vertical plane is not divided by, as that would blow up the
  // shift.
  if (std::fabs(k) >= 1e-5) t /= k;
  return p + YDPoint3D(0, 0, s * t);
}

}  // namespace FitWalls
