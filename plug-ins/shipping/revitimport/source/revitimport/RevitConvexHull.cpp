// Andrew's monotone chain over the points sorted by x, then y.
#include "revitimport/RevitConvexHull.h"

#include <algorithm>

namespace RevitImport {

using YDFC::Math::YDPoint2D;

namespace {
double Cross(const YDPoint2D& o, const YDPoint2D& a, const YDPoint2D& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}
}  // namespace

std::vector<YDPoint2D> ComputeConvexHull(std::vector<YDPoint2D> points) {
  const size_t n = points.size();
  if (n < 3) return {};
  std::sort(points.begin(), points.end(),
            [](const YDPoint2D& a, const YDPoint2D& b) { return a.x < b.x || (a.x == b.x && a.y < b.y); });
  std::vector<YDPoint2D> hull(2 * n);
  size_t k = 0;
  for (size_t i = 0; i < n; ++i) {  // lower chain
    while (k >= 2 && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  for (size_t i = n - 1, t = k + 1; i-- > 0;) {  // upper chain
    while (k >= t && Cross(hull[k - 2], hull[k - 1], points[i]) <= 0) --k;
    hull[k++] = points[i];
  }
  hull.resize(k - 1);  // the last point is the first again
  return hull;
}

}  // namespace RevitImport
