// Removing needle-like spikes from a path, and giving arc vertices without a
// radius the largest one that fits.
#include <algorithm>
#include <cmath>

#include "ydfc/math/YDPolygon2D.h"

namespace YDFC::Math {

namespace {

double Ratio(double a, double b) { return std::max(a, b) / std::min(a, b); }

}  // namespace

void YDPolygon2D::RemoveSpikes(double maxAngleDeg, double sineTolerance, double tolerance) {
  size_t n = vertices.size();
  size_t m = closed ? n : (n > 0 ? n - 1 : 0);
  size_t i = closed ? 0 : 1;
  while (i < m) {
    const size_t p = (closed && i == 0) ? m - 1 : i - 1;
    const size_t q = closed ? (i + 1) % m : i + 1;
    const YDPoint2D P = vertices[i].point;
    const YDPoint2D R = vertices[p].point;
    const YDPoint2D S = vertices[q].point;
    YDPoint2D u = R - P;
    YDPoint2D w = S - P;
    const double lu = u.Length();
    const double lw = w.Length();
    if (!MathUtils::IsDefinitelyGreater(lu, 0, tolerance) || !MathUtils::IsDefinitelyGreater(lw, 0, tolerance)) {
      ++i;
      continue;
    }
    u /= lu;
    w /= lw;
    const double angle = AngleBetweenRad2D(u, w, true) * kRadToDeg;
    if (angle > maxAngleDeg) {
      ++i;
      continue;
    }

    // Where the line of the edge before the spike, or after it, cuts the
    // spike's other leg.
    const size_t pp = p == 0 ? n - 1 : p - 1;
    const bool firstRan = closed || p != 0;
    bool cut = false, haveH = false, haveG = false;
    YDPoint2D h, g;
    double r1 = 0, r2 = 0;
    if (firstRan) {
      bool inside = false;
      cut = FindSpikeCutPoint(vertices[pp].point, R, P, S, u, w, tolerance, h, inside) || cut;
      haveH = inside;
      if (haveH) r1 = Ratio(lu, P.DistanceTo(h));
    }
    if (closed || q + 1 < n) {
      const size_t qq = q + 1 < n ? q + 1 : 0;
      bool inside = false;
      cut = FindSpikeCutPoint(vertices[qq].point, S, P, R, w, u, tolerance, g, inside) || cut;
      haveG = inside;
      if (haveG) r2 = Ratio(lw, P.DistanceTo(g));
    }
    if (!cut) {
      ++i;
      continue;
    }
    // Which vertex goes: P itself, or a neighbour once P has moved to the
    // cut point with the smaller ratio.
    size_t remove = i;
    double t = Ratio(lu, lw);
    bool useH = haveH && (!haveG || r1 < r2);
    bool useG = haveG && !useH;
    if (useH) {
      remove = p;
      t = r1;
    } else if (useG) {
      remove = q;
      t = r2;
    }
    if (!(angle <= 5.0 || t < 1.5 / std::sin(MathUtils::DegToRad(angle)))) {
      ++i;
      continue;
    }
    if (useH) vertices[i].point = h;
    if (useG) vertices[i].point = g;
    vertices.erase(vertices.begin() + ptrdiff_t(remove));
    --n;
    --m;
    if (firstRan && pp < i)
      i = pp;
    else if (p < i)
      i = p;
  }
  RemoveCollinearVertices(false, sineTolerance, tolerance);
  RefreshBoundsUnlessLocked();
}

void YDPolygon2D::SetMaximalArcRadii() {
  const size_t n = vertices.size();
  if (n < 2) return;
  const bool repeatedClose = n >= 3 && MathUtils::IsNearlyEqual(vertices.front().point, vertices.back().point, kEpsilon2D);
  const bool asClosed = closed || repeatedClose;
  const size_t s = repeatedClose ? 1 : 0;
  const size_t last = n - 1;
  if (asClosed && vertices[s].type != kVertexCorner) FitArcVertexRadius(vertices[last], vertices[s], vertices[s + 1]);
  for (size_t k = s + 1; k + 1 < n; ++k) FitArcVertexRadius(vertices[k - 1], vertices[k], vertices[k + 1]);
  if (asClosed && vertices[last].type != kVertexCorner)
    FitArcVertexRadius(vertices[n - 2], vertices[last], vertices[s]);
}

}  // namespace YDFC::Math
