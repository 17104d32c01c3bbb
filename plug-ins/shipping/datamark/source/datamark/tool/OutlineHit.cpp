#include "datamark/tool/OutlineHit.h"

#include "ydfc/math/YDPolygon2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace Datamark {

using YDFC::Math::YDPoint2D;

namespace {
double Cross(const YDPoint2D& o, const YDPoint2D& a, const YDPoint2D& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}
}  // namespace

// Andrew's monotone chain.
std::vector<YDPoint2D> ConvexHull(std::vector<YDPoint2D> p) {
  std::sort(p.begin(), p.end(), [](const YDPoint2D& a, const YDPoint2D& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  p.erase(std::unique(p.begin(), p.end(), [](const YDPoint2D& a, const YDPoint2D& b) { return a.x == b.x && a.y == b.y; }),
          p.end());
  if (p.size() < 3) return p;
  std::vector<YDPoint2D> hull(2 * p.size());
  size_t k = 0;
  for (size_t i = 0; i < p.size(); ++i) {
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  for (size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
    while (k >= t && Cross(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
    hull[k++] = p[i];
  }
  hull.resize(k - 1);
  return hull;
}

bool HullContains(const std::vector<YDPoint2D>& hull, const YDPoint2D& p, double tolerance) {
  if (hull.empty()) return false;
  if (hull.size() == 1) return std::hypot(p.x - hull[0].x, p.y - hull[0].y) <= tolerance;
  for (size_t i = 0; i < hull.size(); ++i) {
    const YDPoint2D& a = hull[i];
    const YDPoint2D& b = hull[(i + 1) % hull.size()];
    const double length = std::hypot(b.x - a.x, b.y - a.y);
    // Signed distance to the edge's line; the hull runs counter-clockwise.
    if (length > 0 && Cross(a, b, p) / length < -tolerance) return false;
  }
  return true;
}

double HullArea(const std::vector<YDPoint2D>& hull) {
  YDFC::Math::YDPolygon2D polygon;
  for (const YDPoint2D& p : hull) polygon.AddVertex(p);
  polygon.SetClosed(true);
  return std::fabs(polygon.GetSignedArea());
}

KDObjectHandle PickInnermostOutline(const std::vector<OutlineCandidate>& candidates, const YDPoint2D& p) {
  // Areas that agree within 1e-13 (relative once both are larger) are one
  // area: the earlier candidate keeps it.
  auto same = [](double a, double b) {
    const double x = std::fabs(a), y = std::fabs(b);
    return std::fabs(a - b) <= (x > 1e-13 && y > 1e-13 ? 1e-13 * std::max(x, y) : 1e-13);
  };
  KDObjectHandle picked = nullptr;
  double best = std::numeric_limits<double>::max();
  for (const auto& [object, corners] : candidates) {
    std::vector<YDPoint2D> flat;
    for (const auto& c : corners) flat.emplace_back(c.x, c.y);
    const std::vector<YDPoint2D> hull = ConvexHull(flat);
    if (!HullContains(hull, p, 1e-13)) continue;
    const double area = HullArea(hull);
    if (area < best && !same(area, best)) {
      picked = object;
      best = area;
    }
  }
  return picked;
}

}  // namespace Datamark
