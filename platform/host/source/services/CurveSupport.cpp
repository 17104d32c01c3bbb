// The geometry and offset service over Boost.Geometry: where two polylines
// cross (their intersection points) and the nearest point of a polyline.
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <cmath>
#include <limits>
#include <vector>

#include "IHostCurveSupport.h"
#include "ydhost/ChartSupport.h"
#include "ydhost/Host.h"

namespace ydhost {
namespace {

namespace bg = boost::geometry;
using Point = bg::model::d2::point_xy<double>;
using Line = bg::model::linestring<Point>;

Line LineOf(const WorldPt* p, int32_t n) {
  Line line;
  if (p && n > 0) line.reserve(size_t(n));
  for (int32_t i = 0; p && i < n; ++i) line.emplace_back(p[i].x, p[i].y);
  return line;
}

class CurveSupport final : public HostCounted<IHostCurveSupport> {
 public:
  int32_t IntersectPaths(const WorldPt* a, int32_t countA, const WorldPt* b, int32_t countB, WorldPt* out,
                         int32_t capacity) override {
    if (countA < 2 || countB < 2) return 0;
    const Line la = LineOf(a, countA), lb = LineOf(b, countB);
    std::vector<Point> points;
    bg::intersection(la, lb, points);
    int32_t written = 0;
    for (const Point& p : points) {
      if (out && written < capacity) {
        out[written].x = p.x();
        out[written].y = p.y();
      }
      ++written;
    }
    return written;
  }
  bool NearestPointOnPath(const WorldPt* path, int32_t count, const WorldPt& point, WorldPt& nearest,
                          double& distance) override {
    if (!path || count <= 0) return false;
    distance = std::numeric_limits<double>::infinity();
    for (int32_t i = 0; i < count; ++i) {
      const WorldPt& a = path[i];
      const WorldPt& b = path[i + 1 < count ? i + 1 : i];
      const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
      double t = len2 > 0 ? ((point.x - a.x) * dx + (point.y - a.y) * dy) / len2 : 0;
      t = std::fmax(0, std::fmin(1, t));
      const double x = a.x + t * dx, y = a.y + t * dy, d = std::hypot(point.x - x, point.y - y);
      if (d < distance) {
        distance = d;
        nearest.x = x;
        nearest.y = y;
      }
    }
    return true;
  }
  bool ObjectToPolygon(KDObjectHandle object, IPolygonDefinition* out) override { return ChartOutline(object, out); }
  KDObjectHandle PolygonToObject(IPolygonDefinition* polygon) override { return ChartPolygonObject(polygon); }
};

void InstallCurveSupport(Host& host) {
  static CurveSupport service;
  host.AddService(IID_IHostCurveSupport, &service);
}

HostPart partCurveSupport("geometry service", &InstallCurveSupport, 1);

}  // namespace
}  // namespace ydhost
