// Point tests against a triangle, the convex hull of a point list, and the
// polygon output of arcs and rectangles.
#include "ydfc/math/YDPolygon2DRoutines.h"

#include <algorithm>
#include <cmath>

namespace YDFC::Math {

// ---- triangle point tests ----

namespace {

struct Weights {
  double d;  // twice the signed area
  double u, t, r;  // the weights of A, B, C times d
  Weights(double px, double py, double ax, double ay, double bx, double by, double cx, double cy)
      : d((bx - ax) * (cy - ay) - (cx - ax) * (by - ay)),
        u((cy - py) * (bx - px) - (by - py) * (cx - px)),
        t((ay - py) * (cx - px) - (ax - px) * (cy - py)),
        r((ax - px) * (by - py) - (ay - py) * (bx - px)) {}
};

}  // namespace

bool PointInTriangle2D(double px, double py, double ax, double ay, double bx, double by, double cx, double cy,
                       bool& inside, bool& onBoundary) {
  return PointInTriangle2D(px, py, ax, ay, bx, by, cx, cy, inside, onBoundary, kEpsilon2D);
}

bool PointInTriangle2D(double px, double py, double ax, double ay, double bx, double by, double cx, double cy,
                       bool& inside, bool& onBoundary, double eps) {
  inside = false;
  onBoundary = false;
  const Weights w(px, py, ax, ay, bx, by, cx, cy);
  if (-eps < w.d && w.d < eps) {
    int32_t edge = -1, corner = -1;
    ClassifyPointOnDegenerateTriangle2D(px, py, ax, ay, bx, by, cx, cy, edge, corner, eps);
    onBoundary = edge != -1 || corner != -1;
    return onBoundary;
  }
  const double weights[3] = {w.u / w.d, w.t / w.d, w.r / w.d};
  int positive = 0, zero = 0;
  for (double x : weights) {
    if (MathUtils::IsDefinitelyGreater(x, 0, eps))
      ++positive;
    else if (-eps < x && x < eps)
      ++zero;
  }
  inside = positive == 3;
  onBoundary = (zero == 1 && positive == 2) || (zero == 2 && positive == 1);
  return onBoundary;
}

void ClassifyPointInTriangle2D(double px, double py, double ax, double ay, double bx, double by, double cx,
                               double cy, bool& inside, int32_t& edge, int32_t& corner, double eps) {
  inside = false;
  edge = corner = -1;
  Weights w(px, py, ax, ay, bx, by, cx, cy);
  if (std::fabs(w.d) <= eps) {
    ClassifyPointOnDegenerateTriangle2D(px, py, ax, ay, bx, by, cx, cy, edge, corner, eps);
    return;
  }
  double o = w.d * eps;
  if (w.d < 0) {
    w.u = -w.u;
    w.t = -w.t;
    w.r = -w.r;
    o = -o;
  }
  if (w.u <= -o || w.t <= -o || w.r <= -o) return;
  const bool zu = w.u <= o, zt = w.t <= o, zr = w.r <= o;
  const int zeros = int(zu) + int(zt) + int(zr);
  if (zeros == 0) {
    inside = true;
  } else if (zeros == 1) {
    edge = zr ? 0 : (zu ? 1 : 2);
  } else if (zeros == 2) {
    corner = !zu ? 0 : (!zt ? 1 : 2);
  }
}

void ClassifyPointOnDegenerateTriangle2D(double px, double py, double ax, double ay, double bx, double by, double cx,
                                         double cy, int32_t& edge, int32_t& corner, double eps) {
  edge = corner = -1;
  auto near = [&](double x, double y) { return std::fabs(px - x) < eps && std::fabs(py - y) < eps; };
  auto on = [&](double x1, double y1, double x2, double y2) {
    if (!MathUtils::IsBetween(px, x1, x2, eps) || !MathUtils::IsBetween(py, y1, y2, eps)) return false;
    const double cross = (x1 - px) * (y2 - py) - (y1 - py) * (x2 - px);
    return -eps < cross && cross < eps;
  };
  if (on(ax, ay, bx, by)) {
    if (near(ax, ay))
      corner = 0;
    else if (near(bx, by))
      corner = 1;
    else
      edge = 0;
  } else if (on(bx, by, cx, cy)) {
    if (near(bx, by))
      corner = 1;
    else if (near(cx, cy))
      corner = 2;
    else
      edge = 1;
  } else if (on(cx, cy, ax, ay)) {
    if (near(ax, ay))
      corner = 0;
    else if (near(cx, cy))
      corner = 2;
    else
      edge = 2;
  }
}

// ---- convex hull ----

namespace {

constexpr double kHullTolerance = 1e-4;
constexpr double kHullAngleTolerance = 0.001745329252;
constexpr double kHullTurnArea = 0.01;

double DirectionRad(const YDPoint2D& v) { return MathUtils::DegToRad(v.GetAngleDeg()); }

}  // namespace

HullPoint::HullPoint(const YDPoint2D& pt, const YDPoint2D& pivot, const YDPoint2D& centre)
    : point(pt), angle(DirectionRad(pt - centre) - DirectionRad(pivot - centre)) {
  if (MathUtils::IsDefinitelyLess(angle, 0, kHullTolerance)) angle += kTwoPi;
}

bool HullPoint::operator<(const HullPoint& other) const {
  return MathUtils::IsDefinitelyLess(angle, other.angle, kHullAngleTolerance);
}

bool ConvexHull2D(const std::vector<YDPoint2D>& points, YDPolygon2D& hull) {
  std::vector<YDPoint2D> pts = points;
  if (pts.empty()) return false;

  // The lowest point, the leftmost among those of nearly equal height.
  for (size_t i = 1; i < pts.size(); ++i) {
    const bool lower = MathUtils::IsDefinitelyLess(pts[i].y, pts[0].y, kHullTolerance);
    const bool level = MathUtils::IsNearlyEqual(pts[i].y, pts[0].y, kHullTolerance);
    if (lower || (level && MathUtils::IsDefinitelyLess(pts[i].x, pts[0].x, kHullTolerance))) std::swap(pts[i], pts[0]);
  }
  // The angles are taken about the pivot itself. The scan keeps the last
  // point in angular order as its sentinel without testing it, so that point
  // must be a hull vertex: about the pivot it is (the farthest of the last
  // direction), about any other centre it need not be (a point inside, or
  // the middle of a side, would stay in the hull).
  const YDPoint2D pivot = pts[0];
  std::vector<HullPoint> r;
  r.reserve(pts.size() + 1);
  for (const YDPoint2D& p : pts) r.emplace_back(p, pivot, pivot);
  r[0].angle = 0;
  // Sorted by the exact angle, nearer points first in one direction: a strict
  // weak order that agrees with HullPoint::operator< wherever that one orders
  // two points (the tolerant order alone is not transitive, which sorting
  // does not allow).
  std::stable_sort(r.begin(), r.end(), [&](const HullPoint& a, const HullPoint& b) {
    if (a.angle != b.angle) return a.angle < b.angle;
    return a.point.DistanceSquaredTo(pivot) < b.point.DistanceSquaredTo(pivot);
  });
  r.insert(r.begin(), r.back());

  const size_t n = pts.size();
  size_t m = 1;
  for (size_t i = 2; i <= n; ++i) {
    while (MathUtils::IsLessOrNearlyEqual(SignedTriangleArea2D(r[m - 1].point, r[m].point, r[i].point), 0,
                                          kHullTurnArea)) {
      if (m < 2) {
        if (i == n) break;
        ++i;  // the point makes no turn: skip it
      } else {
        --m;
      }
    }
    ++m;
    std::swap(r[m], r[i]);
  }

  std::vector<YDPoint2D> corners;
  corners.reserve(m);
  for (size_t k = 0; k < m; ++k) corners.push_back(r[k].point);
  hull.Clear();
  hull.AddVertices(YDPolygon2D(corners));
  return hull.GetVertexCount() > 0;
}

}  // namespace YDFC::Math
