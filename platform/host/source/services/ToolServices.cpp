// Host services the drawing tools query by GUID:
//   - the shape services of rectangles (3), ovals (4) and rounded rectangles
//     (13): the shape as a direction, a corner and two side lengths. The
//     stand-in's shapes are drawn in their box turned by their rotation
//     (degrees, about the box centre); the corner is the box's top left,
//     side a runs along the direction and side b along (d.y, -d.x). The
//     rounded-rectangle operations give a shape by its lower-left corner,
//     the unit direction of its first side, height, width and corner
//     diameters; each setter takes effect at once.
#include <cmath>
#include <map>
#include <ostream>

#include "HostServices.h"
#include "IObjectDirection.h"
#include "document/Geometry.h"
#include "document/Routines.h"
#include "ydhost/KxGeometryObjects.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {

namespace {

using namespace routines;
using Yardlow::Extension::IRoundRectShape;

WorldPt XY(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}

class ShapeDirection final : public HostCounted<IRoundRectShape> {
 public:
  explicit ShapeDirection(int16_t type) : fType(type) {}
  bool GetDirection(KDObjectHandle h, WorldPt& d) override {
    const Object* o = Shape(h);
    if (!o) return false;
    d = XY(std::cos(o->rotation * geom::kDegToRad), std::sin(o->rotation * geom::kDegToRad));
    return true;
  }
  bool GetCorner(KDObjectHandle h, WorldPt& corner) override {
    const Object* o = Shape(h);
    if (!o) return false;
    const double w = o->box.right - o->box.left, ht = o->box.top - o->box.bottom;
    const WorldPt c = XY((o->box.left + o->box.right) / 2, (o->box.top + o->box.bottom) / 2);
    WorldPt d;
    GetDirection(h, d);
    const WorldPt p = XY(d.y, -d.x);
    corner = XY(c.x - d.x * w / 2 - p.x * ht / 2, c.y - d.y * w / 2 - p.y * ht / 2);
    return true;
  }
  bool GetSideLengths(KDObjectHandle h, double& a, double& b) override {
    const Object* o = Shape(h);
    if (!o) return false;
    a = o->box.right - o->box.left;
    b = o->box.top - o->box.bottom;
    return true;
  }
  bool SetCorner(KDObjectHandle h, const WorldPt& corner) override {
    const Object* o = Shape(h);
    if (!o) return false;
    double a = 0, b = 0;
    GetSideLengths(h, a, b);
    Place(o, corner, a, b);
    return true;
  }
  bool SetSideLengths(KDObjectHandle h, double a, double b) override {
    const Object* o = Shape(h);
    if (!o) return false;
    WorldPt corner;
    GetCorner(h, corner);
    Place(o, corner, a, b);
    return true;
  }
  void UpdateObject(KDObjectHandle h) override {
    if (auto reset = Host::Current()->Routines().Get<YDFC::Routines::Info::ResetObject>()) reset(h);
  }
  // Each setter moves the shape at once: the value given replaces its own,
  // the shape keeps the others it has.
  void SetOrigin(KDObjectHandle h, const WorldPt& origin) override {
    Placing(h, [&](Placement& p) { p.origin = origin; });
  }
  void SetDirectionVector(KDObjectHandle h, const WorldPt& d) override {
    Placing(h, [&](Placement& p) { p.direction = d; });
  }
  void SetHeight(KDObjectHandle h, double height) override {
    Placing(h, [&](Placement& p) { p.height = height; });
  }
  void SetWidth(KDObjectHandle h, double width) override {
    Placing(h, [&](Placement& p) { p.width = width; });
  }
  void SetCornerDiameters(KDObjectHandle h, double x, double y) override {
    if (Shape(h)) kx_geometry::SetRoundRectCorners(h, x, y);
  }
  // The setters have placed the shape already; finishing it only forgets
  // the values kept for the next setter.
  void Commit(KDObjectHandle h) override { fPlaced.erase(h); }
  bool GetCornerDiameters(KDObjectHandle h, double& x, double& y) override {
    return fType == kx_geometry::kRoundRectNode && kx_geometry::GetRoundRectCorners(h, x, y);
  }
  // An empty box at the origin until the setters place it.
  KDObjectHandle CreateShape() override { return H(&Doc().NewObject(fType)); }
  // The second side runs along the direction turned a quarter right, so the
  // height (turned a quarter left) is its length negated.
  bool GetWidth(KDObjectHandle h, double& width) override {
    double b = 0;
    return GetSideLengths(h, width, b);
  }
  bool GetHeight(KDObjectHandle h, double& height) override {
    double a = 0, b = 0;
    if (!GetSideLengths(h, a, b)) return false;
    height = -b;
    return true;
  }

 private:
  // The values a shape was last placed from, with the box and rotation they
  // gave: a direction or a side given by a setter is kept as given (not as
  // read back from the turned box), so the shape a caller builds setter by
  // setter ends where its values put it. When the shape was changed
  // otherwise since, its values are read from it again.
  struct Placement {
    WorldPt origin = XY(0, 0), direction = XY(1, 0);
    double height = 0, width = 0;
    WorldRect box{};
    double rotation = 0;
  };
  std::map<KDObjectHandle, Placement> fPlaced;
  static bool SameBox(const WorldRect& a, const WorldRect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
  }
  // The shape's own values: its lower-left corner, the unit direction of its
  // width side and its two sides.
  static Placement Read(const Object* o) {
    Placement p;
    const WorldPt d = XY(std::cos(o->rotation * geom::kDegToRad), std::sin(o->rotation * geom::kDegToRad));
    const WorldPt n = XY(-d.y, d.x);
    p.width = o->box.right - o->box.left;
    p.height = o->box.top - o->box.bottom;
    const WorldPt c = XY((o->box.left + o->box.right) / 2, (o->box.top + o->box.bottom) / 2);
    p.origin = XY(c.x - (d.x * p.width + n.x * p.height) / 2, c.y - (d.y * p.width + n.y * p.height) / 2);
    p.direction = d;
    p.box = o->box;
    p.rotation = o->rotation;
    return p;
  }
  // The box is centred where the sides from the corner meet, turned by the
  // direction's angle; a zero direction keeps the shape unturned.
  template <class Set>
  void Placing(KDObjectHandle h, Set set) {
    const Object* o = Shape(h);
    if (!o) return;
    auto it = fPlaced.find(h);
    if (it == fPlaced.end() || !SameBox(it->second.box, o->box) || it->second.rotation != o->rotation)
      it = fPlaced.insert_or_assign(h, Read(o)).first;
    Placement& p = it->second;
    set(p);
    const double length = std::hypot(p.direction.x, p.direction.y);
    const WorldPt d = length > 0 ? XY(p.direction.x / length, p.direction.y / length) : XY(1, 0);
    const WorldPt n = XY(-d.y, d.x);
    const double w = std::fabs(p.width), ht = std::fabs(p.height);
    const WorldPt c = XY(p.origin.x + (d.x * w + n.x * ht) / 2, p.origin.y + (d.y * w + n.y * ht) / 2);
    Object& shape = Change(o);
    shape.box = WorldRect{c.y + ht / 2, c.x - w / 2, c.y - ht / 2, c.x + w / 2};
    shape.rotation = length > 0 ? std::atan2(d.y, d.x) / geom::kDegToRad : 0;
    p.box = shape.box;
    p.rotation = shape.rotation;
  }
  const Object* Shape(KDObjectHandle h) const { return ObjOf(h, {fType}); }
  // The box of a shape whose corner and sides are given, its rotation kept;
  // a negative side turns the shape over that side.
  void Place(const Object* o, const WorldPt& corner, double a, double b) {
    WorldPt d;
    GetDirection(H(o), d);
    const WorldPt p = XY(d.y, -d.x);
    const WorldPt c = XY(corner.x + (d.x * a + p.x * b) / 2, corner.y + (d.y * a + p.y * b) / 2);
    Object& shape = Change(o);
    const double w = std::fabs(a) / 2, ht = std::fabs(b) / 2;
    shape.box = WorldRect{c.y + ht, c.x - w, c.y - ht, c.x + w};
  }
  int16_t fType;
};

void InstallToolServices(Host& host) {
  static ShapeDirection boxes(kBoxNode), ovals(kOvalNode), rounded(13);
  host.AddService(IID_IObjectDirection3, &boxes);
  host.AddService(IID_IObjectDirection4, &ovals);
  host.AddService(IID_IObjectDirection13, &rounded);
}

HostPart partToolServices("tool services", &InstallToolServices);

}  // namespace

}  // namespace ydhost
