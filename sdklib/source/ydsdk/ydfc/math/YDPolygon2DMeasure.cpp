// Signed area, perimeter, lengths along the path and points at a distance.
// Arc vertices are measured as three-point arcs through their neighbours;
// the other curve kinds are not measured by the exact-length operations.
#include <cmath>

#include "ydfc/math/YDArc2D.h"
#include "ydfc/math/YDPolygon2D.h"

namespace YDFC::Math {

namespace {

YDPoint2D UnitOf(const YDPoint2D& v) {
  YDPoint2D u = v;
  u.Normalize();
  return u;
}

YDArc2D ThreePointArc(const YDPoint2D& a, const YDPoint2D& b, const YDPoint2D& c) { return YDArc2D(a, b, c); }

double UnsignedArcLength(const YDArc2D& arc) { return std::fabs(arc.GetArcLength()); }

// The flattening settings of the distance walk.
void FlattenForDistance(const YDPolygon2D& source, YDPolygon2D& out) {
  source.FlattenCurves(out, false, 8, 0.5, 5, {}, 8);
}

}  // namespace

double YDPolygon2D::GetSignedArea() const {
  const size_t n = vertices.size();
  if (n < 3) return 0;
  // The fan of triangles from the first vertex, each taken relative to the
  // first vertex rather than summed as triangle areas of the absolute
  // coordinates: far from the origin those products are so large that their
  // difference loses the area itself (a unit square at 1e8 comes out 0, and
  // so clockwise). The halving is done once at the end (exact, a power of two).
  const double x0 = vertices[0].point.x, y0 = vertices[0].point.y;
  double px = vertices[1].point.x - x0, py = vertices[1].point.y - y0;
  double twice = 0;
  for (size_t i = 2; i < n; ++i) {
    const double qx = vertices[i].point.x - x0, qy = vertices[i].point.y - y0;
    twice += px * qy - qx * py;
    px = qx;
    py = qy;
  }
  return twice / 2;
}

bool YDPolygon2D::IsClockwise() const { return GetSignedArea() <= 0; }

double YDPolygon2D::GetPerimeter() const {
  const size_t n = vertices.size();
  if (n == 0) return 0;
  double sum = 0;
  for (size_t i = 0; i + 1 < n; ++i) sum += vertices[i].point.DistanceTo(vertices[i + 1].point);
  if (closed) sum += vertices[n - 1].point.DistanceTo(vertices[0].point);
  return sum;
}

double YDPolygon2D::GetLength() const {
  const size_t n = vertices.size();
  double total = 0;
  for (size_t i = 0; i < n;) {
    const SVertex& v = vertices[i];
    if (v.type == kVertexCorner) {
      if (i > 0) total += vertices[i - 1].point.DistanceTo(v.point);
      i += 1;
    } else if (v.type == kVertexArc) {
      const YDPoint2D& before = vertices[i > 0 ? i - 1 : n - 1].point;
      const YDPoint2D& after = vertices[i + 1 < n ? i + 1 : 0].point;
      total += UnsignedArcLength(ThreePointArc(before, v.point, after));
      i += 2;
    } else {
      return 0;
    }
  }
  return total;
}

double YDPolygon2D::GetLengthToPoint(const YDPoint2D& pt, double tolerance) const {
  const size_t n = vertices.size();
  double total = 0;
  for (size_t i = 0; i < n;) {
    const SVertex& v = vertices[i];
    if (v.type == kVertexCorner) {
      if (i > 0) {
        const YDPoint2D& from = vertices[i - 1].point;
        if (pt.IsOnSegment(from, v.point, tolerance)) return total + from.DistanceTo(pt);
        total += from.DistanceTo(v.point);
      }
      i += 1;
    } else if (v.type == kVertexArc) {
      const YDArc2D arc = ThreePointArc(vertices[i > 0 ? i - 1 : n - 1].point, v.point,
                                        vertices[i + 1 < n ? i + 1 : 0].point);
      if (arc.IsPointOnArc(pt, tolerance)) return total + arc.ArcLengthToPoint(pt);
      total += UnsignedArcLength(arc);
      i += 2;
    } else {
      return 0;
    }
  }
  return total;
}

double YDPolygon2D::GetLengthBetween(size_t a, size_t b) const {
  if (a >= b) return 0;
  const size_t n = vertices.size();
  double total = 0;
  for (size_t k = a; k < n && k < b;) {
    const size_t next = (k + 1) % n;
    const int32_t type = vertices[next].type;
    if (type == kVertexCorner) {
      total += vertices[k].point.DistanceTo(vertices[next].point);
      k += 1;
    } else if (type == kVertexArc) {
      total += UnsignedArcLength(
          ThreePointArc(vertices[k].point, vertices[next].point, vertices[(k + 2) % n].point));
      k += 2;
    } else {
      return 0;
    }
  }
  return total;
}

bool YDPolygon2D::PointAtDistance(double distance, YDPoint2D& pt) const {
  ptrdiff_t segment;
  return PointAtDistance(distance, pt, segment);
}

bool YDPolygon2D::PointAtDistance(double distance, YDPoint2D& pt, ptrdiff_t& segment) const {
  segment = -1;
  YDPolygon2D flat;
  FlattenForDistance(*this, flat);
  const size_t count = flat.vertices.size();
  if (count < 2) return false;
  double t = 0;
  for (size_t i = 1; i < count; ++i) {
    const YDPoint2D& a = flat.vertices[i - 1].point;
    const YDPoint2D& b = flat.vertices[i].point;
    const double g = a.DistanceTo(b);
    if (MathUtils::IsGreaterOrNearlyEqual(t + g, distance, kEpsilon2D)) {
      pt = a + UnitOf(b - a) * (distance - t);
      segment = ptrdiff_t(i) - 1;
      return true;
    }
    t += g;
  }
  return false;
}

bool YDPolygon2D::PointAndNormalAtDistance(double distance, YDPoint2D& pt, YDPoint2D& normal,
                                           ptrdiff_t* segment) const {
  const size_t count = vertices.size();
  double t = 0;
  double g = 0;
  size_t hit = 0;
  for (size_t i = 0; i < count && hit == 0; ++i) {
    if (vertices[i].type != kVertexCorner) return false;
    if (i == 0) continue;
    g = t + vertices[i].point.DistanceTo(vertices[i - 1].point);
    if (MathUtils::IsGreaterOrNearlyEqual(g, distance, kEpsilon2D))
      hit = i;
    else
      t = g;
  }
  if (hit == 0) return false;
  const YDPoint2D& f = vertices[hit - 1].point;
  const YDPoint2D& r = vertices[hit].point;
  const YDPoint2D d = UnitOf(r - f);
  pt = f + d * (distance - t);
  if (segment) *segment = ptrdiff_t(hit) - 1;

  const bool atStart = MathUtils::IsNearlyEqual(distance - t, 0, kEpsilon2D);
  const bool atEnd = MathUtils::IsNearlyEqual(g, distance, kEpsilon2D);
  if (!atStart && !atEnd) {
    normal.SetXY(-d.y, d.x);
    return true;
  }
  YDPoint2D incoming, outgoing;
  double corner;
  bool pathEnd;
  if (atStart) {
    const YDPoint2D& o = vertices[hit >= 2 ? hit - 2 : count - 1].point;
    incoming = UnitOf(f - o);
    outgoing = d;
    corner = (o - f).GetAngleDeg() - (r - f).GetAngleDeg();
    pathEnd = !closed && hit == 1;
  } else {
    const YDPoint2D& x = vertices[hit + 1 < count ? hit + 1 : 0].point;
    incoming = d;
    outgoing = UnitOf(x - r);
    corner = (f - r).GetAngleDeg() - (x - r).GetAngleDeg();
    pathEnd = !closed && hit == count - 1;
  }
  if (pathEnd) {
    // The ends of an open path have no corner: the left normal of the one
    // edge there.
    const YDPoint2D& edge = atStart ? outgoing : incoming;
    normal.SetXY(-edge.y, edge.x);
    return true;
  }
  // The miter vector: the unit bisector of the two left normals, lengthened
  // so that a move by d along it keeps distance d from both edges.
  normal = -UnitOf((outgoing.Perpendicular() + incoming.Perpendicular()) / 2.0);
  const double w = std::sin(MathUtils::DegToRad(std::fabs(corner) / 2));
  if (!MathUtils::IsNearlyEqual(w, 0, kEpsilon2D)) normal /= w;
  return true;
}

}  // namespace YDFC::Math
