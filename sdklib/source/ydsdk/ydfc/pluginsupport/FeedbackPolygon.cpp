// The draw provider's feedback outline: corner, Bezier, cubic-spline and arc
// vertices flattened into the straight chords the host draws.
#include <cmath>
#include <cstdlib>

#include "ydfc/math/LineIntersection2D.h"
#include "ydfc/math/MathUtils.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/pluginsupport/ToolProviders.h"

namespace YDFC::ExtensionSupport {

using Math::MathUtils;
using Math::YDPoint2D;
using Math::YDPoint3D;

namespace {

constexpr int kCurveDepth = 8;
constexpr double kFilletEpsilon = 1e-4;

YDPoint2D Mid(const YDPoint2D& a, const YDPoint2D& b) { return (a + b) / 2; }


struct Fillet {
  YDPoint2D t1, t2, centre;
  double radius = 0;
  double start = 0;
  double sweep = 0;
};

// The rounded corner at v between a and c with the requested radius; the
// largest radius that fits the shorter leg when the request is 0 or too large.
bool ComputeFillet(const YDPoint2D& a, const YDPoint2D& v, const YDPoint2D& c, double radius, Fillet& f) {
  if (std::fabs((a.y - v.y) * (c.x - v.x) - (a.x - v.x) * (c.y - v.y)) < kFilletEpsilon) return false;
  const double dA = a.DistanceTo(v);
  const double dC = c.DistanceTo(v);
  YDPoint2D uA, uC;
  if (dA != 0) uA = (a - v) / dA;
  if (dC != 0) uC = (c - v) / dC;
  if (dC != 0 && std::fabs(dA / dC - 1) < 0.001) {
    f.t1 = a;
    f.t2 = c;
  } else if (dC > dA) {
    f.t1 = a;
    f.t2 = v + uC * dA;
  } else {
    f.t2 = c;
    f.t1 = v + uA * dC;
  }
  bool withinBoth = false, parallel = false;
  Math::IntersectSegments2D(f.t1, f.t1 + uA.Perpendicular(), f.t2, f.t2 + uC.Perpendicular(), withinBoth, parallel,
                            f.centre, kFilletEpsilon);
  if (parallel) return false;
  const double fit = std::min(f.centre.DistanceTo(f.t1), f.centre.DistanceTo(f.t2));
  if (radius <= 0 || fit <= radius) {
    f.radius = fit;
  } else {
    f.radius = radius;
    const double s = uA.CrossProduct(uC) > 0 ? radius : -radius;
    const YDPoint2D offC = uC.Perpendicular() * s;
    const YDPoint2D offA = uA.Perpendicular() * -s;
    Math::IntersectSegments2D(v + offA, a + offA, v + offC, c + offC, withinBoth, parallel, f.centre, kFilletEpsilon);
    f.t1 = f.centre - offA;
    f.t2 = f.centre - offC;
  }
  const double a1 = MathUtils::DirectionAngle360(f.centre, f.t1);
  const double a2 = MathUtils::DirectionAngle360(f.centre, f.t2);
  double sweep = a2 - a1;
  if (sweep == 0 || std::abs(int(sweep)) == 360) return false;
  // From here angles run clockwise from the +y axis.
  f.start = 90 - a1;
  f.sweep = -sweep;
  if (f.sweep > 180) f.sweep -= 360;
  if (f.sweep < -180) f.sweep += 360;
  if (f.start < 0) {
    do f.start += 360;
    while (f.start <= 0);
  } else if (f.start > 360) {
    do f.start -= 360;
    while (f.start >= 360);
  }
  return true;
}

YDPoint2D ArcPoint(const YDPoint2D& centre, double radius, double angle) {
  return YDPoint2D(centre.x + radius * MathUtils::SinDeg(angle), centre.y + radius * MathUtils::CosDeg(angle));
}

}  // namespace

void CDrawProvider::ChordTo(const YDPoint2D& p) {
  if (!fTransformed) {
    DrawLine(Math::YDLine2D(fPen, p));
  } else {
    YDPoint3D from = fTransform.TransformPoint(YDPoint3D(fPen.x, fPen.y, 0));
    YDPoint3D to = fTransform.TransformPoint(YDPoint3D(p.x, p.y, 0));
    DrawLine3D(Math::YDLine3D(from, to));
  }
  fPen = p;
}

void CDrawProvider::DrawVertexList() {
  auto& v = fVertices;
  if (v.size() < 2) return;
  v.back().kind = 0;
  v.front().kind = 0;

  bool closed = false;
  if (v.size() > 2 && v.front().point == v.back().point) {
    closed = true;
    v.front().kind = v.front().addedKind;
    v.back().kind = v.back().addedKind;
    const int32_t k = v.back().kind;
    if (k == 1 || k == 2 || (k == 3 && v.front().kind == 3))
      v.erase(v.begin());
    else
      v.front().kind = k == 3 ? 3 : 0;
  }
  const size_t n = v.size();

  fPen = v.front().point;
  ComputeCubicControls();
  for (auto& d : v)
    if (d.kind == 2) std::swap(d.point, d.control);

  DrawVertex cur = v[0];
  DrawVertex next = n > 1 ? v[1] : v[0];
  DrawVertex prev = (closed && v.front().point == v.back().point) ? v[n - 2] : v[n - 1];
  if (closed && cur.kind != 0) {
    fPen = Mid(prev.point, cur.point);
    DrawSegment(prev, cur, next);
  } else {
    prev.point = cur.point;
  }
  for (size_t i = 2; i < n; ++i) {
    prev = cur;
    cur = next;
    next = v[i];
    DrawSegment(prev, cur, next);
  }
  prev = cur;
  cur = next;
  next = v[0];
  DrawSegment(prev, cur, next);

  for (auto& d : v)
    if (d.kind == 2) std::swap(d.point, d.control);
}

// Five relaxation passes, the last vertex first; each update is seen at once
// by the vertices after it.
void CDrawProvider::ComputeCubicControls() {
  auto& v = fVertices;
  const size_t n = v.size();
  for (auto& d : v)
    if (d.kind == 2) d.control = d.point;
  auto reference = [&](const DrawVertex& neighbour, const DrawVertex& self) {
    if (neighbour.kind == 2) return neighbour.control;
    if (neighbour.kind == 1 || neighbour.kind == 3) return neighbour.point;
    return neighbour.point * 2 - self.control;
  };
  for (int pass = 0; pass < 5; ++pass) {
    for (size_t step = 0; step < n; ++step) {
      const size_t i = (step + n - 1) % n;
      DrawVertex& d = v[i];
      if (d.kind != 2) continue;
      const YDPoint2D r1 = reference(v[(i + n - 1) % n], d);
      const YDPoint2D r2 = reference(v[(i + 1) % n], d);
      d.control = d.point + (d.point - (r1 + r2) / 2) / 3;
    }
  }
}

void CDrawProvider::DrawSegment(const DrawVertex& prev, const DrawVertex& cur, const DrawVertex& next) {
  switch (cur.kind) {
    case 0:
      ChordTo(cur.point);
      break;
    case 1:
    case 2: {
      const YDPoint2D start = prev.kind != 0 ? Mid(prev.point, cur.point) : prev.point;
      const YDPoint2D end = next.kind != 0 ? Mid(cur.point, next.point) : next.point;
      FlattenBezier(start, cur.point, end, kCurveDepth);
      break;
    }
    case 3: {
      const YDPoint2D start = prev.kind != 0 ? Mid(prev.point, cur.point) : prev.point;
      ChordTo(start);
      const YDPoint2D end = next.kind != 0 ? Mid(cur.point, next.point) : next.point;
      Fillet f;
      if (!ComputeFillet(start, cur.point, end, cur.radius, f)) break;
      if (f.t1 != start) ChordTo(f.t1);
      if (f.sweep != 0) {
        double a = f.start;
        if (f.sweep < 0) a += 360;
        double b = a + f.sweep;
        if (b >= 360 && a > 360) {
          a -= 360;
          b -= 360;
        }
        FlattenArc(f.centre, f.radius, a, b, kCurveDepth);
      }
      if (f.t2 != end) ChordTo(f.t2);
      break;
    }
    default:
      break;
  }
}

void CDrawProvider::FlattenBezier(const YDPoint2D& a, const YDPoint2D& b, const YDPoint2D& c, int depth) {
  if (depth < 2) {
    if (depth == 1) ChordTo(Mid(Mid(a, b), Mid(b, c)));
    ChordTo(c);
    return;
  }
  // Two halves, each halved again: four quarters.
  const YDPoint2D ab = Mid(a, b), bc = Mid(b, c), m = Mid(ab, bc);
  const YDPoint2D halves[2][3] = {{a, ab, m}, {m, bc, c}};
  for (const auto& h : halves) {
    const YDPoint2D l1 = Mid(h[0], h[1]), r1 = Mid(h[1], h[2]), hm = Mid(l1, r1);
    const YDPoint2D quarters[2][3] = {{h[0], l1, hm}, {hm, r1, h[2]}};
    for (const auto& q : quarters) {
      if (depth == 2)
        ChordTo(q[2]);
      else
        FlattenBezier(q[0], q[1], q[2], depth - 2);
    }
  }
}

void CDrawProvider::FlattenArc(const YDPoint2D& centre, double radius, double a, double b, int depth) {
  const double middle = (a + b) / 2;
  if (depth < 2) {
    ChordTo(ArcPoint(centre, radius, middle));
    return;
  }
  FlattenArc(centre, radius, a, middle, depth - 1);
  ChordTo(ArcPoint(centre, radius, middle >= 360 ? middle - 360 : middle));
  FlattenArc(centre, radius, middle, b, depth - 1);
}

}  // namespace YDFC::ExtensionSupport
