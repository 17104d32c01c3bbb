// The geometry and offset service over Boost.Geometry: where two polylines
// cross (their intersection points) and the nearest point of a polyline.
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/linestring.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <cmath>
#include <limits>
#include <vector>

#include "IHostCurveSupport.h"
#include "document/Geometry.h"
#include "document/Routines.h"
#include "ydhost/ChartSupport.h"
#include "ydhost/Host.h"

namespace ydhost {
namespace {

namespace bg = boost::geometry;
using Point = bg::model::d2::point_xy<double>;
using Line = bg::model::linestring<Point>;

// A null pointer or a count of zero or less gives an empty line.
Line LineOf(const WorldPt* p, int32_t n) {
  Line line;
  if (p && n > 0) line.reserve(size_t(n));
  for (int32_t i = 0; p && i < n; ++i) line.emplace_back(p[i].x, p[i].y);
  return line;
}

// Curves asked about as objects are flattened finer than any caller's own
// flattening, so that the answers stand for the curve itself.
constexpr int kCurveResolution = 2880;

// An object's path in its own coordinates (those its polygon is read in);
// empty for an object without one.
geom::Path PathOfObject(KDObjectHandle object) {
  const Object* o = routines::Obj(object);
  if (!o) return {};
  if (o->type == kPolylineNode || o->type == kPolygonNode) {
    geom::Path path;
    std::vector<size_t> owner;
    path.points = geom::FlattenOwned(*o, kCurveResolution, owner);
    // Closure is judged on the object's own vertices, not on the flattened points, which may be
    // more numerous.
    path.closed = o->closed && o->verts.size() > 2;
    return path;
  }
  return geom::Outline(routines::Doc(), *o, kCurveResolution);
}

Line LineOfPath(const geom::Path& path) {
  Line line = LineOf(path.points.data(), int32_t(path.points.size()));
  // A linestring has no closed flag, so the first point is repeated to make the closing segment
  // real.
  if (path.closed && path.points.size() > 2) line.push_back(line.front());
  return line;
}

// A circular arc meets a path where the circle cuts the path's segments
// and the point lies within the arc's sweep: exact, not the flattened arc,
// so that a point where a circle meets a line is the point itself. In path
// order; false when the object is no circular arc.
bool ArcMeetings(const Object& arc, const geom::Path& other, std::vector<WorldPt>& out) {
  if (arc.type != kArcNode) return false;
  const double rx = (arc.box.right - arc.box.left) / 2, ry = (arc.box.top - arc.box.bottom) / 2;
  // Written as a negation so that a NaN radius is refused too. Both early returns come before
  // anything is added to out, so after false the caller can go on with the same vector.
  if (!(rx > 0) || std::fabs(rx - ry) > 1e-9 * rx) return false;
  const double cx = (arc.box.left + arc.box.right) / 2, cy = (arc.box.top + arc.box.bottom) / 2, r = rx;
  const bool full = std::fabs(arc.sweepAngle) >= 360 - 1e-9;
  auto withinSweep = [&](double x, double y) {
    if (full) return true;
    constexpr double kDegrees = 180 / 3.14159265358979323846;
    // The angle is measured from the arc's start, with the object's rotation taken off as well.
    double a = std::atan2(y - cy, x - cx) * kDegrees - arc.rotation - arc.startAngle;
    double sweep = arc.sweepAngle;
    // A negative sweep is mirrored so that one test serves both directions. With start 0 and sweep
    // -90, a point at -45 becomes 45 within a sweep of 90.
    if (sweep < 0) {
      a = -a;
      sweep = -sweep;
    }
    // fmod keeps the sign of its argument, so a turn is added and reduced again: -30 becomes 330.
    a = std::fmod(std::fmod(a, 360) + 360, 360);
    // The second test accepts a point that rounding put just before the start, where the angle
    // wraps to nearly 360.
    return a <= sweep + 1e-9 || a >= 360 - 1e-9;
  };
  std::vector<WorldPt> pts = other.points;
  if (other.closed && pts.size() > 2) pts.push_back(pts.front());
  for (size_t i = 0; i + 1 < pts.size(); ++i) {
    const WorldPt &a = pts[i], &b = pts[i + 1];
    const double dx = b.x - a.x, dy = b.y - a.y, fx = a.x - cx, fy = a.y - cy;
    const double qa = dx * dx + dy * dy;
    if (!(qa > 0)) continue;
    // Putting a + t * (b - a) into the circle's equation gives a quadratic in t. For radius 5
    // about the origin and a segment from (-10,0) to (10,0), qa is 400, qb is -400 and qc is 75,
    // so t is 0.25 and 0.75, the points (-5,0) and (5,0).
    const double qb = 2 * (fx * dx + fy * dy), qc = fx * fx + fy * fy - r * r;
    const double disc = qb * qb - 4 * qa * qc;
    if (disc < 0) continue;
    const double root = std::sqrt(disc);
    // qa is positive here, so the smaller root comes first and the points keep path order.
    for (double t : {(-qb - root) / (2 * qa), (-qb + root) / (2 * qa)}) {
      if (t < 0 || t > 1) continue;
      WorldPt x{};
      x.x = a.x + t * dx;
      x.y = a.y + t * dy;
      // A meeting at a shared vertex turns up at t = 1 of one segment and again at t = 0 of the
      // next; it is kept once.
      const bool repeated = !out.empty() && std::hypot(out.back().x - x.x, out.back().y - x.y) < 1e-9;
      if (!repeated && withinSweep(x.x, x.y)) out.push_back(x);
      // A zero discriminant means the line touches the circle, and both roots are the same point.
      if (disc == 0) break;
    }
  }
  return true;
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
      // Counting goes on past capacity, so the result is the full number of crossings and may
      // exceed what was written. A caller can pass a null out to learn the size needed.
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
      // The last point is paired with itself, which lets a path of one point work: its squared
      // length is 0, so t stays 0 and the point itself is measured.
      const WorldPt& b = path[i + 1 < count ? i + 1 : i];
      const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
      double t = len2 > 0 ? ((point.x - a.x) * dx + (point.y - a.y) * dy) / len2 : 0;
      // Clamping keeps the foot of the perpendicular on the segment; beyond either end the nearest
      // point is that end.
      t = std::fmax(0, std::fmin(1, t));
      const double x = a.x + t * dx, y = a.y + t * dy, d = std::hypot(point.x - x, point.y - y);
      // The strict comparison keeps the earliest point along the path when several are equally
      // near.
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

  IPolygonDefinition* ObjectToCurve(KDObjectHandle object) override {
    const geom::Path path = PathOfObject(object);
    Host* host = Host::Current();
    void* raw = nullptr;
    // The path is checked first, so no polygon is requested for an object with fewer than two
    // points.
    if (path.points.size() < 2 || !host || host->Query(IID_IPolygonDefinition, &raw) != 0 || !raw) return nullptr;
    // The void pointer is read as the base interface before the downcast, so Query must have
    // stored exactly that pointer type.
    auto* curve = static_cast<IPolygonDefinition*>(static_cast<IYDUnknown*>(raw));
    curve->Clear();
    for (const WorldPt& p : path.points) curve->AddVertex(p, 0);
    curve->SetClosed(path.closed);
    return curve;
  }
  bool GetNearestPoint(KDObjectHandle object, const WorldPt& point, double& distance, WorldPt& nearest) override {
    geom::Path path = PathOfObject(object);
    if (path.points.empty()) return false;
    // NearestPointOnPath knows nothing of closure, so the closing segment is added here, or points
    // near it would be measured to the wrong place.
    if (path.closed && path.points.size() > 2) path.points.push_back(path.points.front());
    return NearestPointOnPath(path.points.data(), int32_t(path.points.size()), point, nearest, distance);
  }
  bool GetIntersections(KDObjectHandle first, KDObjectHandle second, int32_t, std::vector<WorldPt>& out) override {
    out.clear();
    const geom::Path a = PathOfObject(first), b = PathOfObject(second);
    if (a.points.size() < 2 || b.points.size() < 2) return false;
    const Object* fo = routines::Obj(first);
    const Object* so = routines::Obj(second);
    // The second object is tried as the arc first, and the points then follow the first object's
    // path. ArcMeetings returns true even when nothing meets, so a circular arc settles the answer
    // with out possibly empty. Here true means the question could be answered, not that a crossing
    // was found.
    if (so && ArcMeetings(*so, a, out)) return true;
    if (fo && ArcMeetings(*fo, b, out)) return true;
    std::vector<Point> points;
    bg::intersection(LineOfPath(a), LineOfPath(b), points);
    for (const Point& p : points) {
      WorldPt w{};
      w.x = p.x();
      w.y = p.y();
      out.push_back(w);
    }
    return true;
  }
};

void InstallCurveSupport(Host& host) {
  // A function-local static outlives this call, so the address given to the host stays valid after
  // it returns.
  static CurveSupport service;
  host.AddService(IID_IHostCurveSupport, &service);
}

HostPart partCurveSupport("geometry service", &InstallCurveSupport, 1);

}  // namespace
}  // namespace ydhost
