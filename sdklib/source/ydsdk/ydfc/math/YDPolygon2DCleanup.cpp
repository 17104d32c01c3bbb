// Reversing a path and cleaning it of repeated and collinear vertices.
#include <cmath>
#include <utility>

#include "ydfc/math/YDPolygon2D.h"

namespace YDFC::Math {

void YDPolygon2D::Reverse(bool moveAttributes) {
  const size_t n = vertices.size();
  if (moveAttributes && n >= 2) {
    // Each segment keeps its visibility: the flags move one place towards the
    // end before the points are turned round.
    const bool lastVisible = vertices[n - 1].visible;
    for (size_t i = n - 1; i >= 1; --i) vertices[i].visible = vertices[i - 1].visible;
    vertices[0].visible = lastVisible;
  }
  for (size_t i = 0; i < n / 2; ++i) {
    SVertex& a = vertices[i];
    SVertex& b = vertices[n - 1 - i];
    std::swap(a.point.x, b.point.x);
    std::swap(a.point.y, b.point.y);
    if (moveAttributes) {
      std::swap(a.type, b.type);
      std::swap(a.arcRadius, b.arcRadius);
      std::swap(a.visible, b.visible);
    }
  }
  RefreshBoundsUnlessLocked();
}

bool YDPolygon2D::HasThreeDistinctVertices(double tolerance) const {
  if (vertices.size() < 3) return false;
  int counter = 1;
  for (size_t j = 1; j < vertices.size(); ++j) {
    if (vertices[j].point.DistanceTo(vertices[j - 1].point) > tolerance && ++counter > 2) return true;
  }
  return counter > 2;
}

void YDPolygon2D::RemoveDuplicateVertices(double tolerance) {
  // One pass against the last kept vertex; the last vertex is never compared
  // with vertex 0.
  if (!vertices.empty()) {
    const double limit = tolerance * tolerance;
    size_t kept = 0;
    for (size_t i = 1; i < vertices.size(); ++i) {
      if (vertices[i].point.DistanceSquaredTo(vertices[kept].point) < limit) continue;
      ++kept;
      if (kept != i) vertices[kept] = vertices[i];
    }
    vertices.resize(kept + 1, SVertex());
  }
  RefreshBoundsUnlessLocked();
}

void YDPolygon2D::RemoveCollinearVertices(bool onlyShortEdges, double sineTolerance, double lengthLimit) {
  const size_t n = vertices.size();
  if (n < 3) return;
  // The walk runs backwards and always looks at the current neighbours: the
  // successor is the nearest vertex above that survived, so the survivors
  // above the walk are kept on a stack (nearest last).
  std::vector<SVertex> kept;
  kept.reserve(n);
  const ptrdiff_t start = closed ? ptrdiff_t(n) - 1 : ptrdiff_t(n) - 2;
  const ptrdiff_t stop = closed ? 0 : 1;
  if (!closed) kept.push_back(vertices[n - 1]);
  const double limit2 = lengthLimit * lengthLimit;
  size_t last = n - 1;  // the current last index
  ptrdiff_t k = start;
  for (; k >= stop; --k) {
    const YDPoint2D& p = vertices[size_t(k)].point;
    // Closed and at the current last index: the successor is vertex 0.
    const YDPoint2D& s = kept.empty() ? vertices[0].point : kept.back().point;
    const YDPoint2D& r = (k == 0) ? kept.front().point : vertices[size_t(k) - 1].point;
    YDPoint2D u = s - p;
    YDPoint2D w = r - p;
    const double toS = u.LengthSquared();
    const double toR = w.LengthSquared();
    u.Normalize();
    w.Normalize();
    const bool collinear = MathUtils::IsNearlyEqual(std::fabs(u.CrossProduct(w)), 0, sineTolerance);
    if (collinear && (!onlyShortEdges || toS < limit2 || toR < limit2)) {
      if (--last == 0) {
        --k;
        break;
      }
      continue;
    }
    kept.push_back(vertices[size_t(k)]);
  }
  // Vertices below the walk's end are untouched; the kept ones follow in
  // index order.
  std::vector<SVertex> result(vertices.begin(), vertices.begin() + (k + 1));
  result.insert(result.end(), kept.rbegin(), kept.rend());
  vertices = std::move(result);
  RefreshBoundsUnlessLocked();
}

}  // namespace YDFC::Math
