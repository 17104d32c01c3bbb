// The point of the path nearest to a given point, with the segment that holds
// it. In every search the first candidate wins on equal distances.
#include <cmath>

#include "ydfc/math/LineIntersection2D.h"
#include "ydfc/math/YDArc2D.h"
#include "ydfc/math/YDPolygon2D.h"

namespace YDFC::Math {

namespace {

// Compared with squared distances, so it stands for a length of 1e-7.
constexpr double kTiny2 = 1e-14;

// The nearer of two points by squared distance; b on a tie.
YDPoint2D NearerOf(const YDPoint2D& p, const YDPoint2D& a, const YDPoint2D& b, double& d2) {
  const double da = p.DistanceSquaredTo(a);
  const double db = p.DistanceSquaredTo(b);
  if (da < db) {
    d2 = da;
    return a;
  }
  d2 = db;
  return b;
}

// Keeps the best candidate so far; the other fields mean nothing until found is set.
struct Best {
  bool found = false;
  double d2 = 0;
  int32_t segment = 0;
  YDPoint2D point;

  void Offer(const YDPoint2D& candidate, double candidateD2, size_t index) {
    // Written as a negated less-than, so a NaN distance cannot replace a candidate already held.
    if (found && !(candidateD2 < d2)) return;
    found = true;
    d2 = candidateD2;
    segment = int32_t(index);
    point = candidate;
  }
};

}  // namespace

// Walks the path and offers one candidate per segment or arc, reporting the index of the vertex
// where it starts. result is cleared before pt is read, so the two must not be the same object. An
// empty path gives the origin with distance 0.
YDPoint2D& YDPolygon2D::ClosestPointOnPath(YDPoint2D& result, const YDPoint2D& pt, double& distance,
                                           int32_t& segment) const {
  result.SetXY(0, 0);
  distance = 0;
  segment = 0;
  const size_t n = vertices.size();
  if (n == 0) return result;
  if (n == 1) {
    result = vertices[0].point;
    distance = pt.DistanceTo(result);
    return result;
  }
  const size_t segments = closed ? n : n - 1;
  Best best;
  for (size_t j = 0; j < segments;) {
    const size_t k = closed ? (j + 1) % n : j + 1;
    const YDPoint2D& a = vertices[j].point;
    const YDPoint2D& b = vertices[k].point;
    YDPoint2D candidate;
    double d2 = 0;
    size_t step = 1;
    // The type of the end vertex decides what kind of segment leads to it.
    switch (vertices[k].type) {
      case kVertexCorner: {
        const YDLine2D line(a, b);
        const YDPoint2D foot = line.ProjectPoint(pt);
        // The foot lies on the endless line; off the segment, the nearer end is the closest point.
        if (line.IsPointOnSegment(foot, kEpsilon2D)) {
          candidate = foot;
          d2 = pt.DistanceSquaredTo(foot);
        } else {
          candidate = NearerOf(pt, a, b, d2);
        }
        break;
      }
      case kVertexBezier:
      case kVertexCubic:
        // For these curves the two ends stand in for the whole; the curve between them is not
        // measured.
        candidate = NearerOf(pt, a, b, d2);
        break;
      case kVertexArc: {
        // An arc needs a third point after b. The last vertex of an open path has none, so its two
        // ends are used.
        const bool lastOfOpen = !closed && k == n - 1;
        if (lastOfOpen) {
          candidate = NearerOf(pt, a, b, d2);
          break;
        }
        const size_t e = closed ? (k + 1) % n : k + 1;
        const YDArc2D arc(a, b, vertices[e].point);
        const YDPoint2D onCircle = arc.ProjectOnCircle(pt);
        if (arc.IsPointOnArc(onCircle, kEpsilon2D)) {
          candidate = onCircle;
          d2 = pt.DistanceSquaredTo(onCircle);
        } else {
          candidate = NearerOf(pt, a, vertices[e].point, d2);
        }
        // The arc also covers the stretch from b to the third point, so the walk passes over that
        // segment.
        step = 2;
        break;
      }
      default:
        // A radius vertex ends the search with what it has found.
        j = segments;
        continue;
    }
    best.Offer(candidate, d2, j);
    if (best.d2 < kTiny2) break;
    j += step;
  }
  if (best.found) {
    result = best.point;
    segment = best.segment;
    distance = std::sqrt(best.d2);
  }
  return result;
}

// Takes all edges as straight and accepts only feet that fall on them. Beside a corner there may
// be none: for the square from (0,0) to (2,2), the point (3, 3) gives false and the outputs stay
// unwritten.
bool YDPolygon2D::ClosestPointOnEdges(const YDPoint2D& pt, double& distSquared, int32_t& segment,
                                      YDPoint2D& result) const {
  const size_t n = vertices.size();
  if (n < 2) return false;
  const size_t edges = closed ? n : n - 1;
  Best best;
  for (size_t i = 0; i < edges; ++i) {
    const YDPoint2D& a = vertices[i].point;
    const YDPoint2D& b = vertices[EdgeEnd(i)].point;
    YDPoint2D foot;
    ProjectPointOnLine2D(pt.x, pt.y, a.x, a.y, b.x, b.y, foot.x, foot.y);
    // The foot is already on the edge's line, so lying within the edge's box means lying between
    // its ends.
    if (!YDRectangle2D(a.x, b.x, a.y, b.y).IsPointInside(foot, kEpsilon2D)) continue;
    best.Offer(foot, pt.DistanceSquaredTo(foot), i);
    if (best.d2 < kEpsilon2D) break;
  }
  if (!best.found) return false;
  distSquared = best.d2;
  segment = best.segment;
  result = best.point;
  return true;
}

namespace {

// The feet of the perpendicular from `projected` on the straight edges,
// ranked by their squared distance from `reference`. answer: the search
// stopped at a point on a degenerate edge (ClosestPerpendicularFoot).
template <class Vertices>
bool PerpendicularFeet(const Vertices& vertices, bool closed, const YDPoint2D& projected,
                       const YDPoint2D& reference, bool rankDegenerate, double& distSquared, int32_t& segment,
                       YDPoint2D& result) {
  const size_t n = vertices.size();
  if (n < 2) return false;
  const size_t edges = closed ? n : n - 1;
  Best best;
  for (size_t i = 0; i < edges; ++i) {
    const YDPoint2D& c = vertices[i].point;
    const YDPoint2D& b = vertices[i + 1 < n ? i + 1 : 0].point;
    const YDPoint2D r = b - c;
    const double d = r.LengthSquared();
    const YDPoint2D v = projected - c;
    const double h = v.LengthSquared();
    YDPoint2D candidate;
    if (d < kTiny2) {
      // The edge has no direction to project on, so it counts only if the projected point lies on
      // it.
      if (!(h < kTiny2)) continue;
      // Without ranking, the point itself is on the path and nothing can be nearer, so the search
      // ends at distance 0.
      if (!rankDegenerate) {
        distSquared = 0;
        segment = int32_t(i);
        result = c;
        return true;
      }
      // Here the distance runs from reference, which may be elsewhere, so another edge can still
      // win.
      candidate = c;
    } else if (h < kTiny2) {
      candidate = c;
    } else {
      const double m = r.DotProduct(v);
      // Negative means the foot falls before c. Points within 1e-7 of either end are caught before
      // these sign tests, so rounding cannot drop them.
      if (m < 0) continue;
      const YDPoint2D w = projected - b;
      if (w.LengthSquared() < kTiny2) {
        candidate = b;
      } else {
        if (r.DotProduct(w) > 0) continue;
        // m / d is the fraction of the way from c to b: for c (0,0), b (4,0) and the point (1,3),
        // m is 4, d is 16 and the foot is (1, 0).
        candidate = c * (1 - m / d) + b * (m / d);
      }
    }
    best.Offer(candidate, reference.DistanceSquaredTo(candidate), i);
    if (best.d2 < kTiny2) break;
  }
  if (!best.found) return false;
  distSquared = best.d2;
  segment = best.segment;
  result = best.point;
  return true;
}

}  // namespace

bool YDPolygon2D::ClosestPerpendicularFoot(const YDPoint2D& pt, double& distSquared, int32_t& segment,
                                           YDPoint2D& result) const {
  return PerpendicularFeet(vertices, closed, pt, pt, false, distSquared, segment, result);
}

// The feet belong to projected, but the ranking and distSquared are measured from reference.
bool YDPolygon2D::PerpendicularFootNearest(const YDPoint2D& projected, const YDPoint2D& reference,
                                           double& distSquared, int32_t& segment, YDPoint2D& result) const {
  return PerpendicularFeet(vertices, closed, projected, reference, true, distSquared, segment, result);
}

// A perpendicular foot wins even where a vertex is nearer; vertices are consulted only when no
// edge has a foot. False means the polygon has no vertices, and segment is then -1.
bool YDPolygon2D::ClosestPointOnEdgesOrVertex(const YDPoint2D& pt, double& distSquared, int32_t& segment,
                                              YDPoint2D& result) const {
  if (ClosestPerpendicularFoot(pt, distSquared, segment, result)) return true;
  const ptrdiff_t nearest = NearestVertexIndex(pt, distSquared);
  if (nearest < 0) {
    segment = -1;
    return false;
  }
  result = vertices[size_t(nearest)].point;
  // The last vertex is reported with the segment that ends there: of 5 vertices, index 4 gives
  // segment 3 while index 2 gives 2. A lone vertex gives -1 although the call succeeds.
  segment = size_t(nearest) + 1 == vertices.size() ? int32_t(vertices.size()) - 2 : int32_t(nearest);
  return true;
}

// The lowest index wins a tie. Without vertices it returns -1 and leaves distSquared alone.
ptrdiff_t YDPolygon2D::NearestVertexIndex(const YDPoint2D& pt, double& distSquared) const {
  ptrdiff_t bestIndex = -1;
  double bestD2 = 0;
  for (size_t i = 0; i < vertices.size(); ++i) {
    const double d2 = pt.DistanceSquaredTo(vertices[i].point);
    if (bestIndex < 0 || d2 < bestD2) {
      bestIndex = ptrdiff_t(i);
      bestD2 = d2;
    }
  }
  if (bestIndex >= 0) distSquared = bestD2;
  return bestIndex;
}

}  // namespace YDFC::Math
