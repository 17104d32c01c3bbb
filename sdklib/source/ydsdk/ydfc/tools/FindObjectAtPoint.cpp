#include "ydfc/tools/FindObjectAtPoint.h"

#include <cfloat>
#include <chrono>
#include <cmath>

#include "HostRoutines.h"
#include "HostServices.h"
#include "IObjectDirection.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Win32Window.h"
#include "ydfc/math/MathUtils.h"
#include "ydfc/math/YDArc2D.h"
#include "ydfc/math/YDLine2D.h"
#include "ydfc/math/YDLine3D.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDSymbolObj.h"
#include "ydfc/objects/YDTextBlockObj.h"

namespace YDFC::Tools {

using Math::YDPoint2D;
using Math::YDPoint3D;
using Math::YDTransformMatrix;

namespace {

constexpr int16_t kLineType = 2, kRectType = 3, kPolygonType = 5, kArcType = 6, kLocus3DType = 9, kTextType = 10,
                  kGroupType = 11, kSymbolType = 15, kSymbolDefType = 16, kLocusType = 17, kPolylineType = 21,
                  kLayerType = 31, kParametricType = 86;
constexpr int16_t kPlanView = 6;

bool Near(double a, double b) {
  const double e = 1e-13, d = std::fabs(a - b);
  if (std::fabs(a) <= e || std::fabs(b) <= e) return d <= e;
  return d <= e * std::fmax(std::fabs(a), std::fabs(b));
}
bool LessOrNear(double a, double b) { return a < b || Near(a, b); }

WorldRect EmptyRect() {
  WorldRect r;
  r.top = -DBL_MAX;
  r.left = DBL_MAX;
  r.bottom = DBL_MAX;
  r.right = -DBL_MAX;
  return r;
}
bool IsEmpty(const WorldRect& r) { return r.left > r.right || r.bottom > r.top; }
void Grow(WorldRect& r, double d) {
  r.top += d;
  r.bottom -= d;
  r.left -= d;
  r.right += d;
}
bool RectContainsPoint(const WorldRect& r, const YDPoint3D& p) {
  if (IsEmpty(r)) return false;
  return LessOrNear(r.left, p.x) && LessOrNear(p.x, r.right) && LessOrNear(r.bottom, p.y) && LessOrNear(p.y, r.top);
}
WorldCube EmptyCube() {
  WorldCube c;
  c.maxX = c.maxY = c.maxZ = -DBL_MAX;
  c.minX = c.minY = c.minZ = DBL_MAX;
  return c;
}
void InflateCube(WorldCube& c, double d) {
  if (c.minX > c.maxX || c.minY > c.maxY || c.minZ > c.maxZ) return;
  c.minX -= d, c.minY -= d, c.minZ -= d;
  c.maxX += d, c.maxY += d, c.maxZ += d;
}
bool CubeContainsPoint(const WorldCube& c, const YDPoint3D& p) {
  return LessOrNear(c.minX, p.x) && LessOrNear(p.x, c.maxX) && LessOrNear(c.minY, p.y) && LessOrNear(p.y, c.maxY) &&
         LessOrNear(c.minZ, p.z) && LessOrNear(p.z, c.maxZ);
}

WorldRect BoundsOf(KDObjectHandle h) {
  WorldRect r = EmptyRect();
  JD_GetObjectBounds(gHostCallBack, h, &r);
  return r;
}

YDPoint3D MapPointToContainer(KDObjectHandle container, const YDPoint3D& point) {
  YDPoint3D out(point.x, point.y, 0);
  if (container && gSDK->GetObjectType(container) == kLayerType && gSDK->IsLayerMatrixActive()) {
    TransformMatrix m;
    gSDK->GetLayerMatrix(container, m);
    YDPoint3D t = YDTransformMatrix(m).TransformPoint(point);
    out.x = t.x;
    out.y = t.y;
  }
  return out;
}

YDPoint3D OnPlane(int32_t planarRef, double x, double y) {
  TransformMatrix m;
  gSDK->GetPlanarRefMatrix(planarRef, m);
  return YDTransformMatrix(m).TransformPoint(YDPoint3D(x, y, 0));
}

// The message queue is looked at once a second at most, whatever the number
// of objects a scan visits, so the application keeps painting.
int64_t NowNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}
// The one value that every finder and nested scan shares, the current time
// on first use.
int64_t& NextPumpTime() {
  static int64_t nextPumpTime = NowNanoseconds();
  return nextPumpTime;
}

// A rectangle's outline as the host's rectangle service gives it: from its
// corner C along its unit direction U by its width W, then along U turned a
// quarter left (N) by its height H. Without the service, or with a side of
// length 0, the outline is empty.
Math::YDPolygon2D RectangleOutline(KDObjectHandle rect) {
  Math::YDPolygon2D outline;
  void* raw = nullptr;
  if (JD_YDQueryInterface(IID_IHostRectangle, &raw) != 0 || !raw) return outline;
  auto* service = static_cast<Yardlow::Extension::IHostRectangle*>(raw);
  WorldPt u, c;
  u.x = u.y = 1e100;
  c.x = c.y = 1e100;
  double w = 0, h = 0;
  service->GetDirection(rect, u);
  service->GetWidth(rect, w);
  service->GetHeight(rect, h);
  if (std::fabs(w) > 0 && std::fabs(h) > 0) {
    service->GetCorner(rect, c);
    const YDPoint2D corner(c.x, c.y), along(u.x * w, u.y * w), across(-u.y * h, u.x * h);
    outline.AddVertex(corner);
    outline.AddVertex(corner + along);
    outline.AddVertex(corner + along + across);
    outline.AddVertex(corner + across);
  }
  service->Release();
  return outline;
}

// Inside the closed outline, or nearer than the tolerance to one of its edges
// (end points included). Two rules differ here: the finder's hit is a point
// within the tolerance of an edge, while the polygon's inside-or-on-boundary
// test takes a point on an edge only while its distances to the edge's two
// ends exceed the edge's length by less than the tolerance, so past an
// edge's end it reaches half the tolerance, and diagonally out from a corner
// less still. The finder defines what is a hit, so its rule holds: a click
// just past a pipe's end, within the pick tolerance, finds the pipe and the
// network connects there. Each edge is measured as a segment.
bool InsideOrNear(const Math::YDPolygon2D& outline, const YDPoint2D& p, double tolerance) {
  const size_t n = outline.GetVertexCount();
  if (n == 0) return false;
  if (n >= 3 && outline.IsPointInsideExact(p)) return true;
  for (size_t i = 0; i < n; ++i) {
    const YDPoint2D& a = outline.GetVertexAt(i);
    const YDPoint2D& b = outline.GetVertexAt((i + 1) % n);
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::fmax(0, std::fmin(1, t));
    if (p.DistanceTo(a.x + t * dx, a.y + t * dy) < tolerance) return true;
  }
  return false;
}

bool PassesFilter(int32_t filter, bool visible, bool selected, bool locked) {
  switch (filter) {
    case CFindObjectAtPoint::kAll: return true;
    case CFindObjectAtPoint::kVisible: return visible;
    case CFindObjectAtPoint::kSelected: return selected;
    case CFindObjectAtPoint::kUnlocked: return !locked;
    default: return false;
  }
}

}  // namespace

CFindObjectAtPoint::CFindObjectAtPoint(KDObjectHandle within) : container(within) {
  if (container) return;
  KDObjectHandle active = JD_GetActiveLayer(gHostCallBack);
  if (active && gSDK->GetObjectType(active) == kLayerType)
    container = active;
  else if (active)
    container = YDObjects::YDObject(active).GetParentLayer();
}

void CFindObjectAtPoint::Find(int32_t filter, int32_t mode, const YDPoint3D& point, double tolerance) {
  results.clear();
  const bool hostSwitch = JD_GetHostSwitch(gHostCallBack);
  JD_SetHostSwitch(gHostCallBack, false);
  is3DView = gSDK->GetLayerProjection(gSDK->GetActiveLayer()) != kPlanView;
  ScanContainer(container, results, filter, mode, point, tolerance);
  JD_SetHostSwitch(gHostCallBack, hostSwitch);
}

void CFindObjectAtPoint::ScanContainer(KDObjectHandle container, std::vector<KDObjectHandle>& list, int32_t filter,
                                       int32_t mode, const YDPoint3D& point, double tolerance) {
  if (!container) return;
  for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, container); m; m = JD_NextObject(gHostCallBack, m))
    ScanMember(m, list, filter, mode, point, tolerance);
}

void CFindObjectAtPoint::ScanMember(KDObjectHandle m, std::vector<KDObjectHandle>& list, int32_t filter,
                                    int32_t mode, const YDPoint3D& point, double tolerance) {
  const int16_t type = gSDK->GetObjectType(m);
  if (type == 0) return;
  const bool visible = JD_IsObjectVisible(gHostCallBack, m);
  const bool selected = JD_IsObjectSelected(gHostCallBack, m);
  const bool locked = JD_IsObjectLocked(gHostCallBack, m);
  if (!PassesFilter(filter, visible, selected, locked)) return;
  const int64_t now = NowNanoseconds();
  if (now >= NextPumpTime()) {
    NextPumpTime() = now + 1000000000;
    PeekMessageW(nullptr, nullptr, 0, 0, PM_NOREMOVE);
  }
  if ((type == kGroupType && mode == 1) || type == kLayerType) {
    ScanContainer(m, list, filter, mode, point, tolerance);
    return;
  }
  if (type == kGroupType) return;
  if (HitTestObject(m, point, tolerance)) list.push_back(m);
}

bool CFindObjectAtPoint::HitTestObject(KDObjectHandle object, const YDPoint3D& point, double tolerance) {
  const YDPoint2D point2D(point.x, point.y);
  int32_t planarRef = gSDK->GetPlanarRef(object);
  if (gSDK->IsPlanarObject(object, planarRef) && planarRef == 0 && is3DView) return false;
  const int16_t type = gSDK->GetObjectType(object);
  switch (type) {
    case kLocusType: {
      WorldPt at;
      JD_GetLocusPosition(gHostCallBack, object, &at);
      if (is3DView) return OnPlane(planarRef, at.x, at.y).DistanceTo(point) < tolerance;
      return point2D.DistanceTo(at.x, at.y) < tolerance;
    }
    case kLocus3DType: {
      WorldPt3 at;
      JD_GetLocus3DPosition(gHostCallBack, object, &at);
      YDPoint3D p(at.x, at.y, at.z);
      if (!is3DView) p.z = YDObjects::YDLayerObj(YDObjects::YDLayerObj::GetActiveLayer()).GetElevation();
      return p.DistanceTo(point) < tolerance;
    }
    case kLineType: {
      Math::YDLine2D segment;
      YDObjects::YDLine2DObj(object).GetLine(segment);
      WorldPt a, b;
      a.x = segment.GetStart().x, a.y = segment.GetStart().y;
      b.x = segment.GetEnd().x, b.y = segment.GetEnd().y;
      if (is3DView) {
        Math::YDLine3D line(OnPlane(planarRef, a.x, a.y), OnPlane(planarRef, b.x, b.y));
        return line.DistanceToLine(point) < tolerance;
      }
      Math::YDLine2D line(YDPoint2D(a.x, a.y), YDPoint2D(b.x, b.y));
      return point2D.DistanceTo(line.ProjectPoint(point2D)) < tolerance;
    }
    case kRectType:
    case kPolygonType:
    case kPolylineType: {
      WorldRect box = BoundsOf(object);
      if (IsEmpty(box)) return false;
      Grow(box, tolerance);
      if (!RectContainsPoint(box, MapPointToContainer(gSDK->GetParentObject(object), point))) return false;
      KDObjectHandle outline = object;
      KDObjectHandle copy = nullptr;
      if (type == kPolylineType) {
        copy = JD_DuplicateObject(gHostCallBack, object);
        if (!copy) return false;
        YDObjects::YDPolygon2DObj converted(copy);
        converted.ConvertToPolygon(0);
        // The conversion makes a new object beside the duplicate: the
        // duplicate goes at once, or the walk over this list meets it next
        // and tests (and copies) it again without end.
        if (converted.GetHandle() != copy) {
          JD_DeleteObject(gHostCallBack, copy, false);
          if (!converted.GetHandle()) return false;
        }
        outline = copy = converted.GetHandle();
      }
      Math::YDPolygon2D polygon;
      if (type == kRectType)
        polygon = RectangleOutline(object);
      else
        YDObjects::YDPolygon2DObj(outline).GetPolygon(polygon);
      polygon.SetClosed(true);
      bool hit = InsideOrNear(polygon, point2D, tolerance);
      if (!hit) {
        YDObjects::YDPolygon2DObj holes(outline);
        for (size_t i = 0, n = holes.GetHoleCount(); i < n && !hit; ++i)
          if (KDObjectHandle hole = holes.GetHole(i)) hit = HitTestObject(hole, point, tolerance);
      }
      if (copy) JD_DeleteObject(gHostCallBack, copy, false);
      return hit;
    }
    case kArcType: {
      WorldRect box = BoundsOf(object);
      if (!IsEmpty(box)) Grow(box, tolerance);
      if (!RectContainsPoint(box, MapPointToContainer(gSDK->GetParentObject(object), point))) return false;
      double start = 0, sweep = 0, rx = 0, ry = 0;
      YDPoint2D center;
      // The arc's centre, angles and radii in one call.
      YDObjects::YDArcObj(object).GetArcInfo(center, start, sweep, rx, ry);
      if (!Math::MathUtils::IsNearlyEqual(rx, ry, 1e-4)) return false;
      Math::YDArc2D arc(center, rx, start, sweep);
      return point2D.DistanceTo(arc.ProjectOnCircle(point2D)) < tolerance;
    }
    case kSymbolType:
    case kParametricType: {
      WorldRect box = BoundsOf(object);
      if (!IsEmpty(box)) Grow(box, tolerance);
      WorldCube cube = EmptyCube();
      if (type == kSymbolType)
        JD_GetObjectCube(gHostCallBack, object, &cube);
      else
        gSDK->GetObjectCube(object, cube);
      InflateCube(cube, tolerance);
      const bool candidate =
          is3DView ? CubeContainsPoint(cube, point)
                    : RectContainsPoint(box, MapPointToContainer(gSDK->GetParentObject(object), point));
      if (!candidate) return false;
      KDObjectHandle scanned = object;
      if (type == kSymbolType) {
        scanned = YDObjects::YDSymbolObj(object).GetDefinition();
        if (!scanned || gSDK->GetObjectType(scanned) != kSymbolDefType) return false;
      }
      YDTransformMatrix matrix;
      YDObjects::YDObject(object).GetEntityMatrix(matrix);
      YDPoint3D local = matrix.InverseTransformPoint(point);
      if (type == kParametricType) local.z = 0;
      std::vector<KDObjectHandle> inner;
      ScanContainer(scanned, inner, kAll, 1, local, tolerance);
      return !inner.empty();
    }
    case kTextType: {
      WorldPt corners[4];
      for (WorldPt& c : corners) c.x = c.y = 1e100;
      YDObjects::YDTextBlockObj(object).GetTextBounds(corners);
      Math::YDPolygon2D box;
      for (int i : {0, 1, 3, 2}) box.AddVertex(corners[i].x, corners[i].y);
      box.SetClosed(true);
      return InsideOrNear(box, point2D, tolerance);
    }
    default:
      return false;
  }
}

}  // namespace YDFC::Tools
