// What the KX geometry asks of the host beyond the document's routines: the
// orientation of a polygon and whether a point lies inside it, both over the
// polygon's corners (curve vertices count as corners); quarter arcs (node 12: the box of the quarter ellipse and its
// quadrant) and rounded rectangles (node 13: the box and the two corner
// values), whose extra values live among the object variables under
// numbers the host keeps for itself.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "HostRoutines.h"
#include "document/Geometry.h"
#include "document/Routines.h"
#include "ydhost/KxGeometryObjects.h"

namespace ydhost {
namespace {
using namespace routines;
using namespace YDFC::SDKOps;

// Yields the object's own corner list rather than a copy, or null when the handle is neither a
// polygon nor a polyline; both callers test for null before using it.
const std::vector<Vertex>* Outline(KDObjectHandle h) {
  Object* o = ObjOf(h, {kPolygonNode, kPolylineNode});
  return o ? &o->verts : nullptr;
}

// Shoelace sum over consecutive corners, with the modulo joining the last corner back to the
// first. Corners (0,0), (4,0), (4,3), (0,3) add 0 + 12 + 12 + 0, giving 12; the reverse order
// gives -12. An empty list gives 0.
double SignedArea(const std::vector<Vertex>& v) {
  double area = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    const WorldPt &a = v[i].pt, &b = v[(i + 1) % v.size()].pt;
    area += a.x * b.y - b.x * a.y;
  }
  return area / 2;
}

// Even-odd crossings; a point on an edge or a corner counts as inside.
bool Inside(const WorldPt& p, const std::vector<Vertex>& v) {
  size_t n = v.size();
  if (n < 3) return false;
  bool in = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    const WorldPt &a = v[i].pt, &b = v[j].pt;
    double cross = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
    // The range test keeps a point that is merely collinear with the edge from counting as on it.
    // It also handles repeated corners, where the cross product is 0 for every point.
    bool between = (p.x >= std::min(a.x, b.x) && p.x <= std::max(a.x, b.x) && p.y >= std::min(a.y, b.y) &&
                    p.y <= std::max(a.y, b.y));
    if (cross == 0 && between) return true;
    // Comparing with > on both ends counts a corner at the point's height for one side only, so a
    // ray through it isn't counted twice. It also skips horizontal edges, which would divide by
    // zero.
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

namespace Info = YDFC::Routines::Info;

// Reads back what Store wrote; a missing variable, or one whose size is not that of a double,
// reads as 0.
double Variable(const Object* o, int16_t number) {
  auto it = o->variables.find(number);
  double v = 0;
  if (it != o->variables.end() && it->second.bytes.size() == sizeof(double))
    std::memcpy(&v, it->second.bytes.data(), sizeof(double));
  return v;
}

// The bounds routine that was installed before this one; GetObjectBoundsR passes it every object
// that is not a quarter arc or rounded rectangle.
Info::GetObjectBounds::Fn gBounds = nullptr;

bool GetObjectBoundsR(KDObjectHandle h, WorldRect* box) {
  if (Object* o = ObjOf(h, {kx_geometry::kQuarterArcNode, kx_geometry::kRoundRectNode})) {
    Put(box, o->box);
    return true;
  }
  return gBounds && gBounds(h, box);
}

int16_t GetQuarterArcQuadrant(KDObjectHandle h) {
  Object* o = ObjOf(h, {kx_geometry::kQuarterArcNode});
  return o ? int16_t(Variable(o, kx_geometry::kQuadrantVariable)) : int16_t(0);
}

void GetRoundRectDiameters(KDObjectHandle h, double* horizontal, double* vertical) {
  Object* o = ObjOf(h, {kx_geometry::kRoundRectNode});
  // For any other object both outputs keep the caller's values.
  if (!o) return;
  Put(horizontal, Variable(o, kx_geometry::kCornerXVariable));
  Put(vertical, Variable(o, kx_geometry::kCornerYVariable));
}

// Reflection about the line through a and b.
WorldPt Reflect(const WorldPt& p, const WorldPt& a, const WorldPt& b) {
  double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
  // Two equal points define no line, so the point comes back unchanged instead of being divided by
  // zero.
  if (l2 == 0) return p;
  // t places the foot of the perpendicular along a to b. For p (1,5) and the line from (3,0) to
  // (3,2), t is 10 / 4 = 2.5, the foot (3,5) and the result (5,5).
  double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2;
  WorldPt foot;
  foot.x = a.x + t * dx;
  foot.y = a.y + t * dy;
  WorldPt r;
  r.x = 2 * foot.x - p.x;
  r.y = 2 * foot.y - p.y;
  return r;
}

// Every point the object keeps, reflected; boxes stay axis-parallel (the
// KX code mirrors about vertical and horizontal lines only); members of
// groups with them.
void MirrorData(Document& doc, ObjectId id, const WorldPt& a, const WorldPt& b) {
  if (!doc.Find(id)) return;
  Object& o = doc.Change(id);
  for (auto& v : o.verts) v.pt = Reflect(v.pt, a, b);
  for (auto& p : o.verts3) {
    WorldPt q;
    q.x = p.x, q.y = p.y;
    q = Reflect(q, a, b);
    p.x = q.x, p.y = q.y;
  }
  WorldPt c1, c2;
  c1.x = o.box.left, c1.y = o.box.top;
  c2.x = o.box.right, c2.y = o.box.bottom;
  c1 = Reflect(c1, a, b), c2 = Reflect(c2, a, b);
  // Reflection can swap the sides, so they are sorted again, with top as the larger y. A box from
  // x 1 to 2 mirrored about x = 3 gives 5 and 4, stored as left 4 and right 5.
  o.box = WorldRect{std::max(c1.y, c2.y), std::min(c1.x, c2.x), std::min(c1.y, c2.y), std::max(c1.x, c2.x)};
  WorldPt l;
  l.x = o.location.x, l.y = o.location.y;
  l = Reflect(l, a, b);
  o.location.x = l.x, o.location.y = l.y;
  if (o.wall) {
    WallData& w = Own(o.wall);
    w.through = Reflect(w.through, a, b);
  }
  if (o.type == kGroupNode)
    for (ObjectId m : doc.ListOf(id, ListKind::Members)) MirrorData(doc, m, a, b);
}

void InstallKxGeometryObjects(Host& host) {
  // The earlier routine must be fetched before the replacement is set; otherwise GetObjectBoundsR
  // would end up calling itself.
  gBounds = host.Routines().Get<Info::GetObjectBounds>();
  YD_ROUTINE_SET(host, GetObjectBounds, GetObjectBoundsR);
  YD_ROUTINE_SET(host, Routine222, GetQuarterArcQuadrant);
  YD_ROUTINE_SET(host, Routine218, GetRoundRectDiameters);
  SDKHandlers& sdk = host.SDK();
  sdk.On<GetPolygonOrientation>([](KDObjectHandle h) -> int16_t {
    const std::vector<Vertex>* v = Outline(h);
    if (!v) return 0;
    double area = SignedArea(*v);
    // 0 stands both for a handle without an outline and for an outline enclosing no net area.
    return area < 0 ? -1 : area > 0 ? 1 : 0;
  });
  sdk.On<GetContainerOfType>([](KDObjectHandle h, int16_t type) -> KDObjectHandle {
    Object* o = Obj(h);
    // The climb starts at the owner, so the object itself is never the answer; the guard ends it
    // after 1000 levels should the links form a loop.
    for (int guard = 0; o && guard < 1000; ++guard) {
      if (o->links.list != ListKind::Members && o->links.list != ListKind::Layers) return nullptr;
      // An object in the layer list gets no owner here, so the search ends with null at the layer.
      Object* owner = o->links.list == ListKind::Members ? Doc().Find(o->links.owner) : nullptr;
      if (!owner) return nullptr;
      if (owner->type == type) return H(owner);
      o = owner;
    }
    return nullptr;
  });
  sdk.On<MirrorObject2D>([](KDObjectHandle h, bool duplicate, const WorldPt& a, const WorldPt& b) -> KDObjectHandle {
    Object* o = Obj(h);
    if (!o) return nullptr;
    KDObjectHandle target = h;
    if (duplicate) {
      auto dup = Host::Current()->Routines().Get<Info::DuplicateObject>();
      target = dup ? dup(h) : nullptr;
      // Without a duplicate nothing is mirrored, so the original stays as it was.
      if (!target) return nullptr;
    }
    MirrorData(Doc(), Document::IdOf(target), a, b);
    return target;
  });
  sdk.On<IsPointInPolygon>([](const WorldPt& p, KDObjectHandle h) {
    const std::vector<Vertex>* v = Outline(h);
    return v && Inside(p, *v);
  });
}

// After the document's routines, which it wraps.
HostPart partKxGeometryObjects("kx geometry objects", &InstallKxGeometryObjects, 3);

// Writes exactly the bytes of one double, the size Variable insists on, replacing any earlier
// value under that number.
void Store(Object& o, int16_t number, double value) {
  Value v;
  v.code = 0;
  v.bytes.resize(sizeof(double));
  std::memcpy(v.bytes.data(), &value, sizeof(double));
  o.variables[number] = std::move(v);
}

}  // namespace

namespace kx_geometry {

KDObjectHandle CreateQuarterArc(const WorldRect& box, int16_t quadrant) {
  Object& o = Doc().NewObject(kQuarterArcNode);
  o.box = box;
  // The quadrant is widened to a double, which holds every 16-bit value exactly, so
  // GetQuarterArcQuadrant recovers it unchanged.
  Store(o, kQuadrantVariable, quadrant);
  return H(&o);
}

KDObjectHandle CreateRoundRect(const WorldRect& box, double horizontal, double vertical) {
  Object& o = Doc().NewObject(kRoundRectNode);
  o.box = box;
  Store(o, kCornerXVariable, horizontal);
  Store(o, kCornerYVariable, vertical);
  return H(&o);
}

bool SetRoundRectCorners(KDObjectHandle h, double horizontal, double vertical) {
  Object* o = ObjOf(h, {kRoundRectNode});
  if (!o) return false;
  // The type check comes first, so a handle of another kind is refused before anything is changed.
  Object& changed = Change(o);
  Store(changed, kCornerXVariable, horizontal);
  Store(changed, kCornerYVariable, vertical);
  return true;
}

bool GetRoundRectCorners(KDObjectHandle h, double& horizontal, double& vertical) {
  Object* o = ObjOf(h, {kRoundRectNode});
  if (!o) return false;
  horizontal = Variable(o, kCornerXVariable);
  vertical = Variable(o, kCornerYVariable);
  return true;
}

}  // namespace kx_geometry
}  // namespace ydhost
