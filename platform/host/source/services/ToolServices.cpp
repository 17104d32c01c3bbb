// Host services the drawing tools query by GUID:
//   - the shape services of rectangles (3), ovals (4) and rounded rectangles
//     (13): the shape as a direction, a corner and two side lengths. The
//     stand-in's shapes are drawn in their box turned by their rotation
//     (degrees, about the box centre); the corner is the box's top left,
//     side a runs along the direction and side b along (d.y, -d.x). The
//     rounded-rectangle operations give a shape by its lower-left corner,
//     the unit direction of its first side, height, width and corner
//     diameters, kept per object until Commit.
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
  void SetOrigin(KDObjectHandle h, const WorldPt& origin) override { Placing(h).origin = origin; }
  void SetDirectionVector(KDObjectHandle h, const WorldPt& d) override { Placing(h).direction = d; }
  void SetHeight(KDObjectHandle h, double height) override { Placing(h).height = height; }
  void SetWidth(KDObjectHandle h, double width) override { Placing(h).width = width; }
  void SetCornerDiameters(KDObjectHandle h, double x, double y) override {
    fPending[h].cornerX = x;
    fPending[h].cornerY = y;
    fPending[h].corners = true;
  }
  // The box is centred where the sides from the corner meet, turned by the
  // direction's angle; a zero direction keeps the shape unturned. Only the
  // corner diameters given leave the box as it is.
  void Commit(KDObjectHandle h) override {
    auto it = fPending.find(h);
    if (it == fPending.end()) return;
    const Pending p = it->second;
    fPending.erase(it);
    const Object* o = Shape(h);
    if (!o) return;
    if (p.corners) kx_geometry::SetRoundRectCorners(h, p.cornerX, p.cornerY);
    if (!p.placed) return;
    const double length = std::hypot(p.direction.x, p.direction.y);
    const WorldPt d = length > 0 ? XY(p.direction.x / length, p.direction.y / length) : XY(1, 0);
    const WorldPt n = XY(-d.y, d.x);
    const double w = std::fabs(p.width), ht = std::fabs(p.height);
    const WorldPt c = XY(p.origin.x + (d.x * w + n.x * ht) / 2, p.origin.y + (d.y * w + n.y * ht) / 2);
    Object& shape = Change(o);
    shape.box = WorldRect{c.y + ht / 2, c.x - w / 2, c.y - ht / 2, c.x + w / 2};
    shape.rotation = length > 0 ? std::atan2(d.y, d.x) / geom::kDegToRad : 0;
  }
  // The values the object holds, not the ones waiting for Commit.
  bool GetCornerDiameters(KDObjectHandle h, double& x, double& y) override {
    return fType == kx_geometry::kRoundRectNode && kx_geometry::GetRoundRectCorners(h, x, y);
  }
  // An empty box at the origin until the setters place it.
  KDObjectHandle CreateShape() override { return H(&Doc().NewObject(fType)); }

 private:
  struct Pending {
    WorldPt origin = XY(0, 0), direction = XY(1, 0);
    double height = 0, width = 0, cornerX = 0, cornerY = 0;
    bool corners = false, placed = false;
  };
  std::map<KDObjectHandle, Pending> fPending;
  Pending& Placing(KDObjectHandle h) {
    Pending& p = fPending[h];
    p.placed = true;
    return p;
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
