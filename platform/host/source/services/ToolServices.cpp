// Host services the drawing tools query by GUID:
//   - the shape services of rectangles (3), ovals (4) and rounded rectangles
//     (13): the shape as a direction, a corner and two side lengths. The
//     stand-in's shapes are drawn in their box turned by their rotation
//     (degrees, about the box centre); side a runs along the direction and
//     side b along (d.y, -d.x). The rounded-rectangle operations give a
//     shape by the same corner, the unit direction of its first side, a
//     signed height along (-d.y, d.x), width and corner diameters; each
//     setter takes effect at once. A shape read from its box alone is
//     spanned from the box's top left corner.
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
  // An empty box at the origin until the setters place it.
  void CreateShape(KDObjectHandle& made) override { made = H(&Doc().NewObject(fType)); }
  // The setters have placed the shape already: finishing it changes
  // nothing, and the values it was placed from are still read back.
  void Commit(KDObjectHandle h) override { (void)h; }
  // One reading answers every getter: the corner the shape is spanned from,
  // the unit direction of its width side, its width, and its height along
  // the direction turned a quarter left (negative where the shape lies on
  // the right). The side lengths of the resize operations are the width
  // and the height along the quarter right turn, so b is the height negated.
  bool GetCorner(KDObjectHandle h, WorldPt& corner) override {
    Placement p;
    if (!Current(h, p)) return false;
    corner = p.origin;
    return true;
  }
  // Each setter moves the shape at once: the value given replaces its own,
  // the shape keeps the others it has. The corner is the origin as well.
  bool SetCorner(KDObjectHandle h, const WorldPt& corner) override {
    return Placing(h, [&](Placement& p) { p.origin = corner; });
  }
  void SetDirectionVector(KDObjectHandle h, const WorldPt& d) override {
    Placing(h, [&](Placement& p) { p.direction = d; });
  }
  bool GetDirection(KDObjectHandle h, WorldPt& d) override {
    Placement p;
    if (!Current(h, p)) return false;
    d = p.direction;
    return true;
  }
  bool GetHeight(KDObjectHandle h, double& height) override {
    Placement p;
    if (!Current(h, p)) return false;
    height = p.height;
    return true;
  }
  void SetHeight(KDObjectHandle h, double height) override {
    Placing(h, [&](Placement& p) { p.height = height; });
  }
  bool GetWidth(KDObjectHandle h, double& width) override {
    Placement p;
    if (!Current(h, p)) return false;
    width = p.width;
    return true;
  }
  void SetWidth(KDObjectHandle h, double width) override {
    Placing(h, [&](Placement& p) { p.width = width; });
  }
  bool GetCornerDiameters(KDObjectHandle h, double& x, double& y) override {
    return fType == kx_geometry::kRoundRectNode && kx_geometry::GetRoundRectCorners(h, x, y);
  }
  void SetCornerDiameters(KDObjectHandle h, double x, double y) override {
    if (Shape(h)) kx_geometry::SetRoundRectCorners(h, x, y);
  }
  bool GetSideLengths(KDObjectHandle h, double& a, double& b) override {
    Placement p;
    if (!Current(h, p)) return false;
    a = p.width;
    b = -p.height;
    return true;
  }
  bool SetSideLengths(KDObjectHandle h, double a, double b) override {
    return Placing(h, [&](Placement& p) {
      p.width = a;
      p.height = -b;
    });
  }
  void UpdateObject(KDObjectHandle h) override {
    if (auto reset = Host::Current()->Routines().Get<YDFC::Routines::Info::ResetObject>()) reset(h);
  }

 private:
  // The values a shape was last placed from, with the box and rotation they
  // gave: the corner, a direction and a signed side given by a setter are
  // kept as given (not as read back from the turned box), so the shape reads
  // back as it was built. When the shape was changed otherwise since, its
  // values are read from it again.
  struct Placement {
    WorldPt origin = XY(0, 0), direction = XY(1, 0);
    double height = 0, width = 0;
    WorldRect box{};
    double rotation = 0;
  };
  // By document and handle: a handle of another document is another shape.
  std::map<std::pair<const Document*, KDObjectHandle>, Placement> fPlaced;
  static bool SameBox(const WorldRect& a, const WorldRect& b) {
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
  }
  // A shape's values read from its turned box: spanned from the box's top
  // left corner along its turned top side, lying on the right of it.
  static Placement Read(const Object* o) {
    Placement p;
    const WorldPt d = XY(std::cos(o->rotation * geom::kDegToRad), std::sin(o->rotation * geom::kDegToRad));
    const WorldPt n = XY(-d.y, d.x);
    p.width = o->box.right - o->box.left;
    const double ht = o->box.top - o->box.bottom;
    p.height = -ht;
    const WorldPt c = XY((o->box.left + o->box.right) / 2, (o->box.top + o->box.bottom) / 2);
    p.origin = XY(c.x - d.x * p.width / 2 + n.x * ht / 2, c.y - d.y * p.width / 2 + n.y * ht / 2);
    p.direction = d;
    p.box = o->box;
    p.rotation = o->rotation;
    return p;
  }
  std::map<std::pair<const Document*, KDObjectHandle>, Placement>::iterator Kept(KDObjectHandle h, const Object* o) {
    auto it = fPlaced.find({&Doc(), h});
    if (it != fPlaced.end() && SameBox(it->second.box, o->box) && it->second.rotation == o->rotation) return it;
    return fPlaced.end();
  }
  bool Current(KDObjectHandle h, Placement& p) {
    const Object* o = Shape(h);
    if (!o) return false;
    auto it = Kept(h, o);
    p = it != fPlaced.end() ? it->second : Read(o);
    const double length = std::hypot(p.direction.x, p.direction.y);
    p.direction = length > 0 ? XY(p.direction.x / length, p.direction.y / length) : XY(1, 0);
    return true;
  }
  // The box is centred where the signed sides from the corner meet, turned
  // by the direction's angle: a negative height puts the shape on the right
  // of its width side, a negative width behind its corner. A zero direction
  // keeps the shape unturned.
  template <class Set>
  bool Placing(KDObjectHandle h, Set set) {
    const Object* o = Shape(h);
    if (!o) return false;
    auto it = Kept(h, o);
    if (it == fPlaced.end()) it = fPlaced.insert_or_assign({&Doc(), h}, Read(o)).first;
    Placement& p = it->second;
    set(p);
    const double length = std::hypot(p.direction.x, p.direction.y);
    const WorldPt d = length > 0 ? XY(p.direction.x / length, p.direction.y / length) : XY(1, 0);
    const WorldPt n = XY(-d.y, d.x);
    const WorldPt c = XY(p.origin.x + (d.x * p.width + n.x * p.height) / 2,
                         p.origin.y + (d.y * p.width + n.y * p.height) / 2);
    const double w = std::fabs(p.width), ht = std::fabs(p.height);
    Object& shape = Change(o);
    shape.box = WorldRect{c.y + ht / 2, c.x - w / 2, c.y - ht / 2, c.x + w / 2};
    shape.rotation = length > 0 ? std::atan2(d.y, d.x) / geom::kDegToRad : 0;
    p.box = shape.box;
    p.rotation = shape.rotation;
    return true;
  }
  const Object* Shape(KDObjectHandle h) const { return ObjOf(h, {fType}); }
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
