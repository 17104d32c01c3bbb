// What the object wrappers use of the host beyond the routine catalogue:
// the wide-interface operations on identity, lists, geometry and vertices,
// numbered object properties, the crossings of two objects, and the arcs of
// round walls.
#include <cfloat>
#include <cmath>
#include <cstring>

#include <boost/geometry.hpp>

#include "document/Geometry.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "TaggedValueRecord.h"
#include "document/WrapperHelpers.h"
#include "ydhost/LibraryFiles.h"
#include "ydhost/Resources.h"
#include "ydhost/UserFrame.h"

namespace ydhost {
namespace {
using namespace routines;
using namespace wrappers;
using namespace YDFC::SDKOps;
namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BLine = bg::model::linestring<BPoint>;

WorldPt Pt(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}
Object* Path2D(KDObjectHandle h) { return ObjOf(h, {kPolygonNode, kPolylineNode}); }

// The identity matrix.
bool IsIdentity(const TransformMatrix& m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c)
      if (m.mat[r][c] != (r == c ? 1.0 : 0.0)) return false;
  return true;
}
// A placement in plan: the z axis kept and no tilt; a turn, or a turn
// after a mirror, which a plug-in object keeps as the flip of its y axis
// under its location and turn.
bool IsPlanPlacement(const TransformMatrix& m) {
  const auto& a = m.mat;
  return std::fabs(a[2][0]) < 1e-12 && std::fabs(a[2][1]) < 1e-12 && std::fabs(a[2][2] - 1) < 1e-12 &&
         std::fabs(a[0][2]) < 1e-12 && std::fabs(a[1][2]) < 1e-12;
}

// Property 652: whether a polygon's or polyline's vertices run clockwise
// (a Boolean, type code 0).
constexpr int16_t kClockwiseProperty = 652;

bool GetProperty(KDObjectHandle h, int16_t property, void* value) {
  Object* o = Obj(h);
  if (!o || !value) return false;
  if (property == kClockwiseProperty && (o->type == kPolygonNode || o->type == kPolylineNode)) {
    double area = 0;
    for (size_t i = 0; i < o->verts.size(); ++i) {
      const WorldPt& a = o->verts[i].pt;
      const WorldPt& b = o->verts[(i + 1) % o->verts.size()].pt;
      area += a.x * b.y - b.x * a.y;
    }
    auto* record = static_cast<TaggedValueRecord*>(value);
    record->value[0] = area < 0 ? 1 : 0;
    record->type = kTaggedBool;
    return true;
  }
  auto tagged = o->tagged.find(kPropertiesTag);
  if (tagged == o->tagged.end()) return false;
  auto entry = tagged->second.items.find(property);
  if (entry == tagged->second.items.end() || entry->second.bytes.size() != sizeof(TaggedValueRecord)) return false;
  std::memcpy(value, entry->second.bytes.data(), sizeof(TaggedValueRecord));
  return true;
}
bool SetProperty(KDObjectHandle h, int16_t property, const void* value) {
  Object* o = Obj(h);
  if (!o || !value) return false;
  const auto* bytes = static_cast<const uint8_t*>(value);
  Change(o).tagged[kPropertiesTag].items[property].bytes.assign(bytes, bytes + sizeof(TaggedValueRecord));
  return true;
}

// The points where the outlines of two objects meet, as a memory handle of
// WorldPt records; null when they do not meet. The flag asks for the
// crossings of an outline with itself when both objects have the same
// outline.
JDHandle ObjectIntersections(KDObjectHandle a, KDObjectHandle b, bool) {
  Object* oa = Obj(a);
  Object* ob = Obj(b);
  if (!oa || !ob) return nullptr;
  Document& doc = Doc();
  auto lineOf = [&](const Object& o) {
    geom::Path path = geom::Outline(doc, o);
    BLine line;
    for (const auto& p : path.points) line.push_back(BPoint(p.x, p.y));
    if (path.closed && !path.points.empty()) line.push_back(line.front());
    return line;
  };
  BLine la = lineOf(*oa), lb = lineOf(*ob);
  if (la.size() < 2 || lb.size() < 2) return nullptr;
  std::vector<BPoint> meet;
  bg::intersection(la, lb, meet);
  std::vector<WorldPt> points;
  for (const auto& p : meet) {
    WorldPt w = Pt(p.x(), p.y());
    bool known = false;
    for (const auto& q : points) known = known || (std::fabs(q.x - w.x) < 1e-9 && std::fabs(q.y - w.y) < 1e-9);
    if (!known) points.push_back(w);
  }
  if (points.empty()) return nullptr;
  return NewMemoryHandle(points.data(), points.size() * sizeof(WorldPt));
}

// Round walls: the circle through their three points, as a counter-clockwise
// arc from one end to the other; variable 570 tells whether that arc starts
// at the wall's start.
struct RoundWallArc {
  WorldPt center;
  double radius = 0, start = 0, sweep = 0;
  bool alongWall = false;
};
bool ArcOfRoundWall(const Object& o, RoundWallArc& arc) {
  if (o.type != kRoundWallNode || o.verts.size() != 2 || !o.wall) return false;
  const WorldPt &s = o.verts[0].pt, &e = o.verts[1].pt, &t = o.wall->through;
  if (!geom::Circumcircle(s, t, e, arc.center, arc.radius)) return false;
  auto angle = [&](const WorldPt& p) { return std::atan2(p.y - arc.center.y, p.x - arc.center.x) / geom::kDegToRad; };
  auto ccw = [](double from, double to) { return std::fmod(to - from + 720.0, 360.0); };
  double a0 = angle(s), at = angle(t), a1 = angle(e);
  arc.alongWall = ccw(a0, at) <= ccw(a0, a1);
  arc.start = arc.alongWall ? a0 : a1;
  arc.sweep = arc.alongWall ? ccw(a0, a1) : ccw(a1, a0);
  return true;
}

using ArcInfoFn = YDFC::Routines::Info::GetArcInfo::Fn;
using VariableFn = YDFC::Routines::Info::GetObjectVariable::Fn;
ArcInfoFn gArcInfo = nullptr;
VariableFn gVariable = nullptr;

void GetArcInfo(KDObjectHandle h, double* start, double* sweep, WorldPt* center, double* rx, double* ry) {
  Object* o = Obj(h);
  RoundWallArc arc;
  if (o && ArcOfRoundWall(*o, arc)) {
    Put(start, arc.start);
    Put(sweep, arc.sweep);
    Put(center, arc.center);
    Put(rx, arc.radius);
    Put(ry, arc.radius);
    return;
  }
  if (gArcInfo) gArcInfo(h, start, sweep, center, rx, ry);
}
bool GetObjectVariable(KDObjectHandle h, int16_t number, void* value, bool flag) {
  Object* o = Obj(h);
  RoundWallArc arc;
  if (number == 570 && o && value && ArcOfRoundWall(*o, arc)) {
    auto* record = static_cast<TaggedValueRecord*>(value);
    std::memset(record->value, 0, sizeof record->value);
    record->value[0] = arc.alongWall ? 1 : 0;
    record->type = kTaggedBool;
    return true;
  }
  return gVariable && gVariable(h, number, value, flag);
}

// Objects and lists through the wide interface.
int16_t TypeOf(KDObjectHandle h) {
  Object* o = Obj(h);
  return o ? o->type : int16_t(0);
}
KDObjectHandle NextOf(KDObjectHandle h) {
  Object* o = Obj(h);
  return o ? H(o->links.next) : nullptr;
}

// Routine 158: the object scaled about a centre by its two factors.
void ScaleAboutCentre(KDObjectHandle h, const WorldPt& centre, double sx, double sy) {
  ScaleAbout(h, centre, sx, sy, 1, 0);
}

void InstallObjectWrappers(Host& host) {
  auto& r = host.Routines();
  gArcInfo = reinterpret_cast<ArcInfoFn>(r.Find(YDFC::Routines::Info::GetArcInfo::selector));
  gVariable = reinterpret_cast<VariableFn>(r.Find(YDFC::Routines::Info::GetObjectVariable::selector));
  YD_ROUTINE_SET(host, GetArcInfo, GetArcInfo);
  YD_ROUTINE_SET(host, Routine158, ScaleAboutCentre);
  YD_ROUTINE_SET(host, GetObjectVariable, GetObjectVariable);
  YD_ROUTINE_SET(host, GetObjectIntersections, ObjectIntersections);

  SDKHandlers& sdk = host.SDK();
  sdk.On<GetObjectType>(&TypeOf);
  sdk.On<GetHandleType>([](KDObjectHandle h) -> int16_t {
    Object* o = h ? Doc().Find(Document::IdOf(h)) : nullptr;
    return o ? o->type : int16_t(0);
  });
  sdk.On<GetObjectName>([](KDObjectHandle h, TXString& out) {
    if (Object* o = Obj(h)) SetText(out, o->name);
  });
  sdk.On<YDFC::SDKOps::GetNamedObject>([](const TXString& name) { return H(Doc().FindNamed(Text(name))); });
  sdk.On<GetObjectInternalIndex>([](KDObjectHandle h) -> int32_t {
    // One numbering for every object: a class's index is its definition's id.
    Object* o = Obj(h);
    return o ? int32_t(o->id) : 0;
  });
  sdk.On<GetObjectByIndex>([](int32_t index) -> KDObjectHandle {
    return index > 0 && Doc().Find(ObjectId(index)) ? H(ObjectId(index)) : nullptr;
  });
  sdk.On<YDFC::SDKOps::GetNextObject>(&NextOf);
  sdk.On<GetFirstMemberObject>([](KDObjectHandle h) {
    Object* o = Obj(h);
    if (!o) return KDObjectHandle(nullptr);
    // The document's root holds the layers; an empty folder's list is its
    // end object alone.
    if (o->type == kFolderNode && !o->links.first) return H(Doc().ListEnd());
    return o->type == kHeaderNode ? H(Doc().FirstOf(0, ListKind::Layers)) : H(o->links.first);
  });
  sdk.On<GetLastMemberObject>([](KDObjectHandle h) {
    Object* o = Obj(h);
    return o ? H(o->links.last) : nullptr;
  });
  sdk.On<GetObjectDefinition>([](KDObjectHandle h) {
    Object* o = Obj(h);
    return o ? H(o->definition) : nullptr;
  });
  sdk.On<GetObjectProperty>(&GetProperty);
  sdk.On<SetObjectProperty>(&SetProperty);

  // Moves, scales and matrices.
  // Moves and bounds through the routines, which know every kind.
  sdk.On<YDFC::SDKOps::MoveObject>([](KDObjectHandle h, double dx, double dy) {
    auto move = reinterpret_cast<YDFC::Routines::Info::MoveObject::Fn>(
        Host::Current()->Routines().Find(YDFC::Routines::Info::MoveObject::selector));
    if (move) move(h, &dx, &dy);
  });
  sdk.On<YDFC::SDKOps::RotateObject>([](KDObjectHandle& h, const WorldPt& c, double angle) {
    if (Obj(h)) geom::Rotate(Doc(), Document::IdOf(h), c, angle);
  });
  sdk.On<ScaleObject>([](KDObjectHandle h, const WorldPt& c, double sx, double sy) { ScaleAbout(h, c, sx, sy, 1, 0); });
  sdk.On<ScaleObject3D>([](KDObjectHandle h, const WorldPt3& c, const WorldPt3& f) {
    if (!Obj(h)) return false;
    ScaleAbout(h, Pt(c.x, c.y), f.x, f.y, f.z, c.z);
    return true;
  });
  // A plug-in object's matrix is read and written as the entity matrix
  // routines (297 / 298) do it: its placement, and a placement set is told
  // to the object's update supports. A mirror in plan is a placement too:
  // 298 keeps it as the y flip that 106 composes back, so the matrix written
  // is the one read. A tilt is no placement in plan: 298 would drop it (lost
  // data), so it stays the object's own matrix, as routine 142 keeps it,
  // which the placement then follows.
  sdk.On<YDFC::SDKOps::GetObjectMatrix>([](KDObjectHandle h, TransformMatrix& out) {
    namespace Info = YDFC::Routines::Info;
    RoutineTable& table = Host::Current()->Routines();
    const Object* o = Obj(h);
    if (o && o->type == kParametricNode && IsIdentity(o->matrix)) {
      if (auto entity = reinterpret_cast<Info::GetEntityMatrix::Fn>(table.Find(Info::GetEntityMatrix::selector)))
        entity(h, &out, true);
      return;
    }
    if (auto get = reinterpret_cast<Info::GetObjectMatrix::Fn>(table.Find(Info::GetObjectMatrix::selector)))
      get(h, &out);
  });
  sdk.On<YDFC::SDKOps::SetObjectMatrix>([](KDObjectHandle h, const TransformMatrix& m) {
    namespace Info = YDFC::Routines::Info;
    RoutineTable& table = Host::Current()->Routines();
    const Object* o = Obj(h);
    if (o && o->type == kParametricNode && IsPlanPlacement(m)) {
      if (auto entity = reinterpret_cast<Info::SetEntityMatrix::Fn>(table.Find(Info::SetEntityMatrix::selector))) {
        Change(Obj(h)).matrix = TransformMatrix{};
        entity(h, m, true);
      }
      return;
    }
    if (auto set = reinterpret_cast<Info::SetObjectMatrix::Fn>(table.Find(Info::SetObjectMatrix::selector)))
      set(h, m);
  });
  // A symbol or a plug-in object stands where its placement puts it: the
  // matrix moves and turns the placement (its own matrix is not where it
  // is drawn); every other object composes the matrix it holds.
  sdk.On<ApplyObjectMatrix>([](KDObjectHandle h, const TransformMatrix& m) {
    Object* o = Obj(h);
    if (!o) return;
    if (o->type == kSymbolNode || o->type == kParametricNode) {
      const TransformMatrix placed = Compose(geom::PlacementMatrix(*o), m);
      Object& c = Change(o);
      c.location = WorldPt3{placed.mat[3][0], placed.mat[3][1], placed.mat[3][2]};
      c.rotation = std::atan2(placed.mat[0][1], placed.mat[0][0]) / geom::kDegToRad;
      return;
    }
    TransformMatrix& e = Change(o).matrix;
    e = Compose(e, m);
  });
  sdk.On<YDFC::SDKOps::GetObjectBounds>([](KDObjectHandle h, WorldRect& out) {
    auto bounds = reinterpret_cast<YDFC::Routines::Info::GetObjectBounds::Fn>(
        Host::Current()->Routines().Find(YDFC::Routines::Info::GetObjectBounds::selector));
    WorldRect box;
    if (!bounds || !bounds(h, &box)) return false;
    // In the user-frame edit mode the plan box is the one the user sees:
    // the box of the layer box's corners in the user's frame. Objects
    // without a planar reference are in that frame already.
    const Object* o = Obj(h);
    if (InUserFrameEditMode() && o && !HasNoPlanarReference(o->type) && box.left <= box.right &&
        box.bottom <= box.top) {
      WorldRect seen{-1e300, 1e300, 1e300, -1e300};
      for (const WorldPt& corner : {Pt(box.left, box.top), Pt(box.right, box.top), Pt(box.right, box.bottom),
                                    Pt(box.left, box.bottom)}) {
        const WorldPt u = LayerToUserFrame(corner);
        seen.left = std::fmin(seen.left, u.x), seen.right = std::fmax(seen.right, u.x);
        seen.bottom = std::fmin(seen.bottom, u.y), seen.top = std::fmax(seen.top, u.y);
      }
      box = seen;
    }
    out = box;
    return true;
  });
  sdk.On<YDFC::SDKOps::SetObjectBounds>([](KDObjectHandle h, const WorldRect& bounds) {
    auto set = reinterpret_cast<YDFC::Routines::Info::SetObjectBounds::Fn>(
        Host::Current()->Routines().Find(YDFC::Routines::Info::SetObjectBounds::selector));
    if (set) set(h, bounds);
  });
  sdk.On<GetObjectLocation>([](KDObjectHandle h, WorldPt& out) {
    if (Object* o = Obj(h)) out = Pt(o->location.x, o->location.y);
  });
  sdk.On<SetObjectLocation>([](KDObjectHandle h, const WorldPt& pt) {
    if (Object* o = Obj(h)) {
      Object& c = Change(o);
      c.location.x = pt.x, c.location.y = pt.y;
    }
  });
  // The levels an object is measured from: its layer's elevation, then the
  // lowest of its own heights (the bottom of a wall).
  sdk.On<GetObjectLevels>([](KDObjectHandle h, double* first, double* second) {
    Object* o = Obj(h);
    if (!o) return;
    Put(first, LayerElevation(o->links.owner));
    double low = 0;
    if (o->wall) low = std::min({o->wall->heights[1], o->wall->heights[3]});
    Put(second, low);
  });
  sdk.On<YDFC::SDKOps::SetEndPoints>([](KDObjectHandle h, const WorldPt& start, const WorldPt& end) -> int32_t {
    auto set = reinterpret_cast<YDFC::Routines::Info::SetEndPoints::Fn>(
        Host::Current()->Routines().Find(YDFC::Routines::Info::SetEndPoints::selector));
    if (!set || !Obj(h)) return 1;
    set(h, start, end);
    return 0;
  });

  // Vertices of polygons, polylines and 3D polygons.
  sdk.On<GetVertexCount>([](KDObjectHandle h) -> int16_t {
    Object* o = Obj(h);
    if (!o) return 0;
    return int16_t(o->type == kPoly3DNode ? o->verts3.size() : o->verts.size());
  });
  sdk.On<GetVertex>([](KDObjectHandle h, int16_t i, WorldPt& out) {
    Object* o = Obj(h);
    if (!o || i < 1) return;
    if (o->type == kPoly3DNode && size_t(i) <= o->verts3.size())
      out = Pt(o->verts3[size_t(i - 1)].x, o->verts3[size_t(i - 1)].y);
    else if (size_t(i) <= o->verts.size())
      out = o->verts[size_t(i - 1)].pt;
  });
  sdk.On<GetVertex_2>([](KDObjectHandle h, int16_t i, WorldPt3& out) {
    Object* o = Obj(h);
    if (!o || i < 1) return;
    if (o->type == kPoly3DNode && size_t(i) <= o->verts3.size())
      out = o->verts3[size_t(i - 1)];
    else if (size_t(i) <= o->verts.size())
      out = WorldPt3{o->verts[size_t(i - 1)].pt.x, o->verts[size_t(i - 1)].pt.y, 0};
  });
  sdk.On<SetVertex>([](KDObjectHandle h, int16_t i, const WorldPt& pt, bool) {
    Object* o = Obj(h);
    if (!o || i < 1) return;
    if (o->type == kPoly3DNode && size_t(i) <= o->verts3.size()) {
      WorldPt3& p = Change(o).verts3[size_t(i - 1)];
      p.x = pt.x, p.y = pt.y;
    } else if (size_t(i) <= o->verts.size()) {
      Change(o).verts[size_t(i - 1)].pt = pt;
    }
  });
  sdk.On<SetVertex_2>([](KDObjectHandle h, int16_t i, const WorldPt3& pt, bool) {
    Object* o = Obj(h);
    if (!o || i < 1) return;
    if (o->type == kPoly3DNode && size_t(i) <= o->verts3.size())
      Change(o).verts3[size_t(i - 1)] = pt;
    else if (size_t(i) <= o->verts.size())
      Change(o).verts[size_t(i - 1)].pt = Pt(pt.x, pt.y);
  });
  sdk.On<DeleteVertex>([](KDObjectHandle h, int16_t i) {
    Object* o = Obj(h);
    if (!o || i < 1) return;
    if (o->type == kPoly3DNode && size_t(i) <= o->verts3.size()) {
      auto& v = Change(o).verts3;
      v.erase(v.begin() + i - 1);
    } else if (size_t(i) <= o->verts.size()) {
      auto& v = Change(o).verts;
      v.erase(v.begin() + i - 1);
    }
  });
  sdk.On<Add3DVertex>([](KDObjectHandle h, const WorldPt3& pt, bool) {
    if (Object* o = ObjOf(h, {kPoly3DNode})) Change(o).verts3.push_back(pt);
  });
  sdk.On<GetPolylineVertex>([](KDObjectHandle h, int16_t i, WorldPt& pt, int16_t& type, double& radius) {
    Object* o = Path2D(h);
    if (!o || i < 1 || size_t(i) > o->verts.size()) return;
    const Vertex& v = o->verts[size_t(i - 1)];
    pt = v.pt, type = v.type, radius = v.radius;
  });
  sdk.On<SetPolylineVertex>([](KDObjectHandle h, int16_t i, const WorldPt& pt, int32_t type, double radius, bool) {
    Object* o = Path2D(h);
    if (!o || i < 1 || size_t(i) > o->verts.size()) return;
    Vertex& v = Change(o).verts[size_t(i - 1)];
    v.pt = pt, v.type = int16_t(type), v.radius = radius;
  });
  // An arc vertex stored without a radius rounds its corner with the circle
  // that touches the shorter of its two edges at its far end; that circle's
  // radius is also the largest an arc vertex can take.
  const auto largestRadius = [](const Object& o, int16_t i) -> double {
    const Vertex& v = o.verts[size_t(i - 1)];
    size_t n = o.verts.size();
    const WorldPt& a = o.verts[(size_t(i) + n - 2) % n].pt;
    const WorldPt& b = o.verts[size_t(i) % n].pt;
    double ux = a.x - v.pt.x, uy = a.y - v.pt.y, wx = b.x - v.pt.x, wy = b.y - v.pt.y;
    double lu = std::hypot(ux, uy), lw = std::hypot(wx, wy);
    if (lu == 0 || lw == 0) return 0;
    double cosine = std::clamp((ux * wx + uy * wy) / (lu * lw), -1.0, 1.0);
    return std::min(lu, lw) * std::tan(std::acos(cosine) / 2);
  };
  sdk.On<GetVertexMaxRadius>([largestRadius](KDObjectHandle h, int16_t i) -> double {
    Object* o = Path2D(h);
    if (!o || i < 1 || size_t(i) > o->verts.size() || o->verts[size_t(i - 1)].type != 3) return 0;
    return largestRadius(*o, i);
  });
  sdk.On<GetArcVertexRadius>([largestRadius](KDObjectHandle h, int16_t i) -> double {
    Object* o = Path2D(h);
    if (!o || i < 1 || size_t(i) > o->verts.size()) return 0;
    const Vertex& v = o->verts[size_t(i - 1)];
    if (v.radius != 0) return v.radius;
    return largestRadius(*o, i);
  });
  // The two values of a polygon-like object: its area and its perimeter.
  sdk.On<GetObjectValuePair>([](KDObjectHandle h, double* first, double* second) {
    Object* o = Obj(h);
    if (!o) return;
    geom::Path path = geom::Outline(Doc(), *o);
    double perimeter = 0;
    for (size_t k = 1; k < path.points.size(); ++k)
      perimeter += std::hypot(path.points[k].x - path.points[k - 1].x, path.points[k].y - path.points[k - 1].y);
    if (path.closed && path.points.size() > 2)
      perimeter += std::hypot(path.points.front().x - path.points.back().x, path.points.front().y - path.points.back().y);
    Put(first, geom::Area(Doc(), *o));
    Put(second, perimeter);
  });
  sdk.On<YDFC::SDKOps::ConvertToPolygon>([](KDObjectHandle h, bool flag) {
    auto convert = reinterpret_cast<YDFC::Routines::Info::ConvertToPolygon::Fn>(
        Host::Current()->Routines().Find(YDFC::Routines::Info::ConvertToPolygon::selector));
    return convert ? convert(h, flag) : nullptr;
  });
  sdk.On<YDFC::SDKOps::ConvertToPolygon_2>([](KDObjectHandle h, int16_t flag, int16_t resolution) {
    auto convert = reinterpret_cast<YDFC::Routines::Info::ConvertToPolygonRes::Fn>(
        Host::Current()->Routines().Find(YDFC::Routines::Info::ConvertToPolygonRes::selector));
    return convert ? convert(h, flag != 0, resolution) : nullptr;
  });
  sdk.On<SetArcGeometry>([](KDObjectHandle h, const WorldPt& c, double r, double start, double sweep) -> int32_t {
    Object* o = ObjOf(h, {kArcNode});
    if (!o) return 1;
    Object& arc = Change(o);
    arc.box = geom::BoxAround(c, std::fabs(r), std::fabs(r));
    arc.startAngle = std::fmod(start, 360.0);
    arc.sweepAngle = std::clamp(sweep, -360.0, 360.0);
    return 0;
  });

  // Textures of object parts: the host keeps the references it is given.
  sdk.On<SetObjectTextureRef>([](KDObjectHandle h, int32_t texture, int16_t part) -> int32_t {
    Object* o = Obj(h);
    if (!o) return 0;
    TaggedValueRecord v;
    std::memcpy(v.value, &texture, sizeof texture);
    v.type = kTaggedWord32;
    SetProperty(h, int16_t(TexturePartProperty(part)), &v);
    return 1;
  });
  sdk.On<GetObjectTexturePart>([](KDObjectHandle h, int32_t part) -> int32_t {
    TaggedValueRecord v;
    if (!GetProperty(h, int16_t(TexturePartProperty(part)), &v)) return 0;
    int32_t texture;
    std::memcpy(&texture, v.value, sizeof texture);
    return texture;
  });
  // The texture a new object would take from this one's part (its own
  // reference; 0 none), and a texture given to a part.
  sdk.On<YDFC::SDKOps::GetNewObjectTexture>([&sdk](KDObjectHandle h, int16_t part, bool) -> int32_t {
    const auto* get = sdk.Get<GetObjectTexturePart>();
    return get && Obj(h) ? (*get)(h, part) : 0;
  });
  sdk.On<YDFC::SDKOps::SetObjectTexture>([&sdk](KDObjectHandle h, int32_t texture, int16_t part) {
    if (const auto* set = sdk.Get<SetObjectTextureRef>(); set && Obj(h)) (*set)(h, texture, part);
  });
}

// After the document's parts, whose routines it wraps.
HostPart partObjectWrappers("wrappers: objects", &InstallObjectWrappers, 1);

}  // namespace
}  // namespace ydhost
