// Roofs (type 83) and roof faces (type 71). A roof keeps its plan outline as
// its vertices, its base height as its bottom, five attribute values and a
// style index; its faces are its members. A face holds its outline polygon
// as a member and its slope in numbered variables: the axis (175, 176), the
// upslope point (177), rise (178) and run (179), the elevation at the axis
// (171) and the values 170, 172, 180 and 181 as written. The face's
// numbered properties are the same store as its variables, so what a plug-in
// writes as a property it reads back as a variable.
#include <cmath>
#include <cstring>
#include <ostream>

#include "ISDK.h"
#include "StyleRequestBlock.h"
#include "TaggedValueRecord.h"
#include "document/Geometry.h"
#include "document/Roofs.h"
#include "document/Routines.h"
#include "document/Values.h"
#include "ydhost/Extensions.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Session.h"

namespace ydhost {

using namespace routines;

namespace {

constexpr int16_t kRoofFaceNode = 71;
constexpr int16_t kRoofNode = 83;
constexpr int16_t kRoofStyleNode = 102;
// Tag and item together name the record that holds a roof's RoofData. ReadRoof and WriteRoof must
// use the same pair, so with either one changed, records already stored under the old pair are no
// longer found.
constexpr OSType kRoofTag = MakeOSType("ydRF");
constexpr int32_t kRoofItem = 1;

// Everything here is stored as one record, so a setter for a single field has to read the record,
// change the field and write the whole back, as SetRoofStyleIndex does. Writing a fresh RoofData
// would reset the other fields to zero. A style of 0 means the roof has none.
struct RoofData {
  uint8_t flag = 0;
  double valueA = 0, valueB = 0, valueC = 0;
  int16_t split = 0;
  int32_t style = 0;
};

WorldPt Pt(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}

// Fails for an object that is not a roof as well as for a roof without a record. Callers therefore
// treat a roof with no stored attributes much like a wrong handle.
bool ReadRoof(const Object& o, RoofData& out) {
  return o.type == kRoofNode && values::ReadTaggedRecord(o, kRoofTag, kRoofItem, out);
}
void WriteRoof(ObjectId id, const RoofData& data) { values::WriteTaggedRecord(Doc(), id, kRoofTag, kRoofItem, data); }

// Copies a variable out only when it exists, carries the expected type code and holds at least
// size bytes. In every other case out is left untouched, which is what VariableOr relies on for
// its fallback.
bool Variable(const Object& o, int16_t n, int32_t code, void* out, size_t size) {
  auto it = o.variables.find(n);
  if (it == o.variables.end() || it->second.code != code || it->second.bytes.size() < size) return false;
  std::memcpy(out, it->second.bytes.data(), size);
  return true;
}
// The type T has to match what the code stores, since the bytes are copied over v as they are. A
// number written under another code is not converted, and the fallback comes back instead.
template <class T>
T VariableOr(const Object& o, int16_t n, int32_t code, T fallback) {
  T v = fallback;
  Variable(o, n, code, &v, sizeof v);
  return v;
}
// The value goes through a tagged record so that it is stored in the same form as a property set
// by a plug-in. If the record cannot be stored, the variable keeps whatever it held before.
template <class T>
void SetVariable(ObjectId id, int16_t n, int32_t code, const T& v) {
  TaggedValueRecord r;
  values::Set(r, code, v);
  Value stored;
  if (values::Store(r, stored)) Doc().Change(id).variables[n] = std::move(stored);
}

// The slope of a face as the host reads it.
struct Slope {
  WorldPt axisStart{}, axisEnd{}, up{};
  double rise = 0, run = 0, elevation = 0;
  bool valid = false;
};
// Reads the variables afresh on each call and caches nothing, so a property written by a plug-in
// shows in the next area, height or box. A face lacking one of the three points still yields its
// numbers, but with valid false; missing numbers count as 0.
Slope SlopeOf(const Object& face) {
  Slope s;
  s.valid = Variable(face, 175, kTaggedPoint, &s.axisStart, sizeof(WorldPt)) &&
            Variable(face, 176, kTaggedPoint, &s.axisEnd, sizeof(WorldPt)) &&
            Variable(face, 177, kTaggedPoint, &s.up, sizeof(WorldPt));
  s.rise = VariableOr(face, 178, kTaggedReal, 0.0);
  s.run = VariableOr(face, 179, kTaggedReal, 0.0);
  s.elevation = VariableOr(face, 171, kTaggedReal, 0.0);
  return s;
}
// Distance of p from the axis, positive towards the upslope point.
double Upslope(const Slope& s, const WorldPt& p) {
  // The cross product of the axis direction with the vector from the axis start to a point,
  // divided by the axis length, is the signed distance from the axis line. With axis (0,0) to
  // (10,0), the point (2,3) gives 10 * 3 / 10 = 3.
  const double dx = s.axisEnd.x - s.axisStart.x, dy = s.axisEnd.y - s.axisStart.y;
  const double len = std::hypot(dx, dy);
  // An axis of no length has no sides and would divide by zero, so the distance counts as 0 and
  // the whole face lies at its elevation.
  if (len == 0) return 0;
  auto side = [&](const WorldPt& q) { return (dx * (q.y - s.axisStart.y) - dy * (q.x - s.axisStart.x)) / len; };
  // The sign of side depends on which way the axis was drawn. Flipping it when the upslope point
  // comes out negative makes the result the same for both directions: with the axis (10,0) to
  // (0,0) and up (5,5), the point (2,3) gives -3, flipped to 3.
  const double upSide = side(s.up);
  return upSide < 0 ? -side(p) : side(p);
}
// The plane rises by rise / run for each unit of distance from the axis: elevation 100, rise 1,
// run 2 and a distance of 3 give 101.5. Points on the far side of the axis have a negative
// distance and, with a positive ratio, lie lower than the elevation. A run of 0 is taken as flat.
double HeightAt(const Slope& s, const WorldPt& p) {
  return s.elevation + (s.run != 0 ? s.rise / s.run : 0) * Upslope(s, p);
}

// A slab is a type-71 object of its own (not a member of a roof) whose kind
// (variable 172) is 1: its plane is its top, and it reaches its thickness
// (variable 170, measured across the plane) down from there. Its style is
// kept with it under its own tag.
constexpr int16_t kSlabKind = 1;
constexpr OSType kSlabTag = MakeOSType("ydSB");
constexpr int16_t kSlabStyleNode = 107;

// The outline polygon of a face: its first polygon or polyline member with
// more than two vertices.
const Object* OutlineOf(const Object& face) {
  // The order of the member list decides which polygon counts. Outlines added later must be linked
  // behind the first one, as NewClosedPolygon does, or areas, heights and holes would switch to
  // the new polygon.
  for (ObjectId id : Doc().ListOf(face.id, ListKind::Members)) {
    const Object* m = Doc().Find(id);
    if (m && (m->type == kPolygonNode || m->type == kPolylineNode) && m->verts.size() > 2) return m;
  }
  return nullptr;
}

// The sloped area: the plan area over the cosine of the slope.
double FaceArea(const Object& face) {
  const Object* outline = OutlineOf(face);
  if (!outline) return 0;
  const Slope s = SlopeOf(face);
  const double plan = geom::Area(Doc(), *outline);
  // One over the cosine equals hypot(rise, run) / |run|. With rise 3 and run 4 that is 5 / 4, so a
  // plan area of 100 becomes 125. A run of 0 gives the plan area unchanged, in line with HeightAt,
  // which takes such a face as flat.
  return s.run != 0 ? plan * std::hypot(s.rise, s.run) / std::fabs(s.run) : plan;
}
}  // namespace

// Returns false, with area untouched, only when the object is not a face. A face without a usable
// outline is still a success, with area 0.
bool RoofFacePlanArea(const Object& face, double& area) {
  if (face.type != kRoofFaceNode) return false;
  const Object* outline = OutlineOf(face);
  area = outline ? geom::Area(Doc(), *outline) : 0;
  return true;
}

// Keeps the order of the roof's member list and leaves out members of other types. The pointers
// refer to objects the document owns, so callers use them at once and do not keep them.
std::vector<const Object*> FacesOf(const Object& roof) {
  std::vector<const Object*> faces;
  for (ObjectId id : Doc().ListOf(roof.id, ListKind::Members))
    if (const Object* m = Doc().Find(id); m && m->type == kRoofFaceNode) faces.push_back(m);
  return faces;
}

namespace {

// A roof's area is the sum of the sloped areas of its faces; its own plan outline does not enter.
// A roof that has an outline but no faces yet therefore has area 0.
double RoofArea(KDObjectHandle h) {
  const Object* o = ObjOf(h, {kRoofNode, kRoofFaceNode});
  if (!o) return 0;
  if (o->type == kRoofFaceNode) return FaceArea(*o);
  double sum = 0;
  for (const Object* face : FacesOf(*o)) sum += FaceArea(*face);
  return sum;
}

// A face takes its roof's style.
int32_t RoofStyle(KDObjectHandle h) {
  const Object* o = ObjOf(h, {kRoofNode, kRoofFaceNode});
  // A face holds no roof style itself, so the lookup moves to its owner. When the owner is not a
  // roof, as for a slab, o becomes null and the result is 0.
  if (o && o->type == kRoofFaceNode) o = ObjOf(H(o->links.owner), {kRoofNode});
  RoofData data;
  return o && ReadRoof(*o, data) ? data.style : 0;
}

// Plan box and heights: a face over its outline's vertices, a roof over its
// outline and its faces, from its bottom up.
bool FaceCube(const Object& face, WorldCube& cube) {
  const Object* outline = OutlineOf(face);
  if (!outline) return false;
  const Slope s = SlopeOf(face);
  bool any = false;
  for (const Vertex& v : outline->verts) {
    const double z = HeightAt(s, v.pt);
    // The first vertex starts the box as a single point, which the lines below then widen.
    // Starting from zeros instead would pull the origin into the box of a face that lies away from
    // it.
    if (!any) cube = WorldCube{v.pt.x, v.pt.y, z, v.pt.x, v.pt.y, z};
    any = true;
    cube.maxX = std::max(cube.maxX, v.pt.x), cube.maxY = std::max(cube.maxY, v.pt.y), cube.maxZ = std::max(cube.maxZ, z);
    cube.minX = std::min(cube.minX, v.pt.x), cube.minY = std::min(cube.minY, v.pt.y), cube.minZ = std::min(cube.minZ, z);
  }
  return any;
}
// The outline alone fixes the extent in x and y, while the faces only widen the heights. A roof
// with bottom 0 whose faces reach from 0 to 500 gets heights 0 to 500; without faces it is flat at
// its bottom. A roof with no vertices has no box, even if it has faces.
bool RoofCube(const Object& roof, WorldCube& cube) {
  if (roof.verts.empty()) return false;
  cube = WorldCube{roof.verts[0].pt.x, roof.verts[0].pt.y, roof.bottom, roof.verts[0].pt.x, roof.verts[0].pt.y, roof.bottom};
  for (const Vertex& v : roof.verts) {
    cube.maxX = std::max(cube.maxX, v.pt.x), cube.maxY = std::max(cube.maxY, v.pt.y);
    cube.minX = std::min(cube.minX, v.pt.x), cube.minY = std::min(cube.minY, v.pt.y);
  }
  for (const Object* face : FacesOf(roof)) {
    WorldCube c;
    if (FaceCube(*face, c)) cube.maxZ = std::max(cube.maxZ, c.maxZ), cube.minZ = std::min(cube.minZ, c.minZ);
  }
  return true;
}
bool CubeOf(const Object& o, WorldCube& cube) { return o.type == kRoofNode ? RoofCube(o, cube) : FaceCube(o, cube); }

// The routines that were installed before this part's own, saved by InstallRoofs. The replacements
// below pass on the objects they do not handle; a null pointer means there was no earlier routine.
YDFC::Routines::Info::GetObjectCube::Fn gCube = nullptr;
YDFC::Routines::Info::GetObjectBounds::Fn gBounds = nullptr;
YDFC::Routines::Info::GetPolyVertexCount::Fn gVertexCount = nullptr;

// Roofs and faces are answered here and other handles go to the earlier routine. When a roof or
// face has no box, out is not written, and the void return gives the caller no sign of that.
void GetObjectCube(KDObjectHandle h, WorldCube* out, bool flag) {
  const Object* o = ObjOf(h, {kRoofNode, kRoofFaceNode});
  WorldCube c;
  if (!o) {
    if (gCube) gCube(h, out, flag);
  } else if (CubeOf(*o, c)) {
    Put(out, c);
  }
}
// The plan part of the same box that GetObjectCube gives, so the two agree for roofs and faces.
// Here a missing box is reported as false rather than passed on to the earlier routine.
bool GetObjectBounds(KDObjectHandle h, WorldRect* out) {
  const Object* o = ObjOf(h, {kRoofNode, kRoofFaceNode});
  if (!o) return gBounds && gBounds(h, out);
  WorldCube c;
  if (!CubeOf(*o, c)) return false;
  Put(out, WorldRect{c.maxY, c.minX, c.minY, c.maxX});
  return true;
}
int16_t GetPolyVertexCount(KDObjectHandle h) {
  // The count is capped at 32767 because the routine returns 16 bits: 40000 vertices cast directly
  // would come out as -25536. Only roofs are counted here; a face goes to the earlier routine like
  // other objects.
  if (const Object* roof = ObjOf(h, {kRoofNode})) return int16_t(std::min<size_t>(roof->verts.size(), INT16_MAX));
  return gVertexCount ? gVertexCount(h) : 0;
}

// The outputs follow the routine's argument order, in which valueC comes after split, and not the
// field order of RoofData. They are written only once the record has been read, so a failure
// leaves them as they were.
bool GetRoofAttributes(KDObjectHandle h, bool* flag, double* a, double* b, int16_t* split, double* c) {
  const Object* o = ObjOf(h, {kRoofNode});
  RoofData data;
  if (!o || !ReadRoof(*o, data)) return false;
  Put(flag, data.flag != 0);
  Put(a, data.valueA);
  Put(b, data.valueB);
  Put(split, data.split);
  Put(c, data.valueC);
  return true;
}
bool GetRoofEdge(KDObjectHandle h, int16_t vertex, WorldPt* pt, void*, void*, void*) {
  const Object* o = ObjOf(h, {kRoofNode});
  // Vertices are numbered from 1, so a roof with four of them accepts 1 to 4 and vertex 1 is
  // verts[0]. The test against 1 must stay: 0 would pass the size check and then index one before
  // the first element.
  if (!o || vertex < 1 || size_t(vertex) > o->verts.size()) return false;
  Put(pt, o->verts[size_t(vertex - 1)].pt);
  return true;
}

// A new roof in the active layer, without outline until its edges come
// (host request 2015): the gable flag, the bearing, thickness, miter style
// and vertical miter are its attributes.
KDObjectHandle CreateRoof(bool gableWalls, double* bearing, double* thickness, int16_t miterStyle,
                          double* verticalMiter) {
  Object& roof = Doc().NewObject(kRoofNode);
  roof.closed = true;
  RoofData data;
  data.flag = gableWalls;
  data.valueA = bearing ? *bearing : 0;
  data.valueB = thickness ? *thickness : 0;
  data.split = miterStyle;
  data.valueC = verticalMiter ? *verticalMiter : 0;
  // The id is copied before WriteRoof changes the document, so the reference from NewObject need
  // not outlive that change. Null pointers among the arguments were taken as 0 above.
  const ObjectId id = roof.id;
  WriteRoof(id, data);
  return H(id);
}

// The style a roof takes from host request 5601.
bool SetRoofStyleIndex(KDObjectHandle h, int32_t style) {
  const Object* o = ObjOf(h, {kRoofNode});
  RoofData data;
  if (!o || !ReadRoof(*o, data)) return false;
  data.style = style;
  WriteRoof(o->id, data);
  return true;
}

// Slabs made from closed polygons: the first polygon becomes the slab's
// outline (the slab takes it), further outlines and holes are copies
// (holes among the outline's auxiliary objects, as polygons keep theirs);
// the slab is flat at its height and has one component of 200 mm until
// its components are set. A cut through a component takes the plan outline
// of the cutting solid as a hole of the slab, once.
constexpr double kNewSlabThickness = 200;

// An empty result is the one sign of failure, whether the object is null, of another type, has a
// non-finite coordinate or too few points. Callers need only test for empty and may then index the
// first three points.
std::vector<WorldPt> ClosedOutline(const Object* polygon) {
  std::vector<WorldPt> points;
  if (!polygon || (polygon->type != kPolygonNode && polygon->type != kPolylineNode)) return points;
  for (const WorldPt& p : geom::Outline(Doc(), *polygon).points) points.push_back(p);
  // A closing point that repeats the first is dropped, since the new polygons are marked closed
  // instead: a square given as five points becomes four. The count is tested after this, so A, B,
  // A shrinks to two points and is refused.
  if (points.size() > 1 && points.front().x == points.back().x && points.front().y == points.back().y) points.pop_back();
  for (const WorldPt& p : points)
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
  return points.size() >= 3 ? points : std::vector<WorldPt>();
}

// Expects points that ClosedOutline has already checked, as it tests nothing itself. The list
// chosen gives the polygon its meaning: among a face's members it is an outline, among an
// outline's auxiliary objects a hole.
ObjectId NewClosedPolygon(ObjectId container, ListKind list, const std::vector<WorldPt>& points) {
  Document& doc = Doc();
  Object& polygon = doc.NewObject(kPolygonNode, 0);
  const ObjectId id = polygon.id;
  for (const WorldPt& p : points) polygon.verts.push_back(Vertex{p});
  polygon.closed = true;
  // Taken out of any list it was put in on creation, so that the polygon stands only in the list
  // asked for. Linking at the end keeps a slab's first outline first for OutlineOf.
  doc.Unlink(id);
  doc.LinkAtEnd(id, container, list);
  return id;
}

// Compares vertex by vertex in stored order, within 1e-9 per coordinate. The same shape started at
// another corner or run the other way round counts as different, which suits its use: recognising
// a hole copied earlier from the same solid.
bool SameOutline(const Object& polygon, const std::vector<WorldPt>& points) {
  if (polygon.verts.size() != points.size()) return false;
  for (size_t i = 0; i < points.size(); ++i)
    if (std::fabs(polygon.verts[i].pt.x - points[i].x) > 1e-9 || std::fabs(polygon.verts[i].pt.y - points[i].y) > 1e-9)
      return false;
  return true;
}

// The gate for the slab handlers: a face that belongs to a roof yields null here, although it has
// the same object type, so these calls cannot change it.
Object* SlabObject(KDObjectHandle h) {
  Object* o = ObjOf(h, {kRoofFaceNode});
  return o && IsSlab(Doc(), *o) ? o : nullptr;
}

void InstallSlabs(Host& host) {
  SDKHandlers& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::CreateSlabFromPolygon>([](KDObjectHandle polygon) -> KDObjectHandle {
    const std::vector<WorldPt> outline = ClosedOutline(ObjOf(polygon, {kPolygonNode, kPolylineNode}));
    if (outline.empty()) return nullptr;
    Document& doc = Doc();
    // Rise 0 over run 1 makes the plane flat, so the axis only has to be an edge of the outline
    // and the third point merely fills the upslope place. Owner 0 means that no roof owns the
    // face.
    const ObjectId slab = AddRoofFace(doc, 0, outline, outline[0], outline[1], outline[2], 0, 1, 0);
    // Set after AddRoofFace, which writes 0 to both 170 and 172. Until the kind is set, IsSlab
    // does not recognise the object.
    SetVariable(slab, 172, kTaggedShort, kSlabKind);
    SetVariable(slab, 170, kTaggedReal, kNewSlabThickness);
    WallComponent component;
    // The width repeats the thickness in variable 170. SlabThickness prefers the components once
    // there are some, so the two have to agree for a new slab.
    component.width = kNewSlabThickness;
    Own(doc.Change(slab).wall).components = {component};
    // The source polygon goes last, when its points have been copied into the slab's own outline.
    // On the early return above it stays in the document.
    doc.Delete(Document::IdOf(polygon));
    return H(slab);
  });
  sdk.On<YDFC::SDKOps::AddSlabBoundary>([](KDObjectHandle h, KDObjectHandle polygon, bool hole, int32_t) {
    Object* slab = SlabObject(h);
    const Object* outline = slab ? OutlineOf(*slab) : nullptr;
    const std::vector<WorldPt> points = ClosedOutline(ObjOf(polygon, {kPolygonNode, kPolylineNode}));
    if (!outline || points.empty()) return false;
    // A hole hangs on the outline polygon and not on the slab, which is where SlabHoles looks for
    // it. The source polygon is left in the document in both cases.
    if (hole)
      NewClosedPolygon(outline->id, ListKind::Aux, points);
    else
      NewClosedPolygon(slab->id, ListKind::Members, points);
    return true;
  });
  sdk.On<YDFC::SDKOps::SetSlabHeight>([](KDObjectHandle h, double height) {
    Object* slab = SlabObject(h);
    if (!slab || !std::isfinite(height)) return false;
    // Variable 171 is the elevation at the axis, from which HeightAt starts, so a sloped slab
    // moves up or down as a whole and keeps its slope.
    SetVariable(slab->id, 171, kTaggedReal, height);
    return true;
  });
  sdk.On<YDFC::SDKOps::GetSlabHeight>([](KDObjectHandle h) -> double {
    const Object* slab = SlabObject(h);
    return slab ? VariableOr(*slab, 171, kTaggedReal, 0.0) : 0.0;
  });
  sdk.On<YDFC::SDKOps::SetSlabStyle>([](KDObjectHandle h, int32_t style) {
    Object* slab = SlabObject(h);
    // The style is given by its object id and has to be an existing slab style. Zero and negative
    // values are refused, so this call cannot take a style away.
    const Object* s = style > 0 ? Doc().Find(ObjectId(style)) : nullptr;
    if (!slab || !s || s->type != kSlabStyleNode) return false;
    values::WriteTaggedRecord(Doc(), slab->id, kSlabTag, 1, style);
    return true;
  });
  sdk.On<YDFC::SDKOps::SubtractFromSlabComponent>(
      [&host](KDObjectHandle h, KDObjectHandle volume, bool, int16_t component, bool) {
        Object* slab = SlabObject(h);
        const Object* v = ObjOf(volume, {kExtrudeNode});
        // Components are numbered from 0, so a slab with two accepts 0 and 1. A slab without
        // component data counts as having one, and only 0 passes.
        if (!slab || !v || component < 0 || component >= int16_t(slab->wall ? slab->wall->components.size() : 1))
          return false;
        // The plan of the cut is the first polygon or polyline among the solid's members. Its
        // points are copied, so the hole does not follow later changes to the solid.
        const Object* profile = nullptr;
        for (ObjectId id : Doc().ListOf(v->id, ListKind::Members))
          if (const Object* m = Doc().Find(id); m && (m->type == kPolygonNode || m->type == kPolylineNode)) {
            profile = m;
            break;
          }
        const std::vector<WorldPt> points = ClosedOutline(profile);
        const Object* outline = OutlineOf(*slab);
        if (points.empty() || !outline) return false;
        // Each component is cut by the same solid: the slab gets one hole.
        for (ObjectId id : Doc().ListOf(outline->id, ListKind::Aux))
          if (const Object* existing = Doc().Find(id); existing && SameOutline(*existing, points)) return true;
        NewClosedPolygon(outline->id, ListKind::Aux, points);
        host.Record("slab", "cut " + std::to_string(slab->id));
        return true;
      });
}

void InstallRoofs(Host& host) {
  YD_ROUTINE_SET(host, Routine511, CreateRoof);
  host.Requests()[5601] = [](void* in, void* out) {
    // Both pointers carry input for this request: the first points to the roof's handle and the
    // second to the style index to set. Nothing is written back through either.
    return in && out && SetRoofStyleIndex(*static_cast<KDObjectHandle*>(in), *static_cast<int32_t*>(out));
  };
  // The earlier routines must be fetched before the lines below replace them. Fetched afterwards,
  // the saved pointers would lead back to this part's own functions, and an object of another type
  // would recurse without end.
  gCube = host.Routines().Get<YDFC::Routines::Info::GetObjectCube>();
  gBounds = host.Routines().Get<YDFC::Routines::Info::GetObjectBounds>();
  gVertexCount = host.Routines().Get<YDFC::Routines::Info::GetPolyVertexCount>();
  YD_ROUTINE_SET(host, GetObjectCube, GetObjectCube);
  YD_ROUTINE_SET(host, GetObjectBounds, GetObjectBounds);
  YD_ROUTINE_SET(host, GetPolyVertexCount, GetPolyVertexCount);
  YD_ROUTINE_SET(host, Routine512, GetRoofAttributes);
  YD_ROUTINE_SET(host, Routine516, GetRoofEdge);

  SDKHandlers& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::GetRoofArea>(&RoofArea);
  sdk.On<YDFC::SDKOps::GetRoofStyle>(&RoofStyle);
  // Request 1017: the roofs of the block take its roof style (0: none).
  host.Requests()[1017] = [](void* in, void* out) {
    const auto* block = static_cast<const StyleRequestBlock*>(in);
    // The block and its style are checked in full before a roof is touched, so a bad request
    // changes nothing. A count of 0 may come without an object array and succeeds.
    if (!block || block->count < 0 || (block->count && !block->objects)) return false;
    const Object* style = block->style ? Doc().Find(ObjectId(block->style)) : nullptr;
    if (block->style && (!style || style->type != kRoofStyleNode)) return false;
    for (int32_t i = 0; i < block->count; ++i) {
      const Object* o = ObjOf(block->objects[i], {kRoofNode});
      RoofData data;
      // Entries that are not roofs, or have no record, are passed over. The request still
      // succeeds, so a mixed selection can be sent as it is.
      if (!o || !ReadRoof(*o, data)) continue;
      data.style = block->style;
      WriteRoof(o->id, data);
    }
    if (out) *static_cast<int16_t*>(out) = 0;
    return true;
  };
  sdk.On<YDFC::SDKOps::SetRoofUnstyled>([](KDObjectHandle h) {
    const Object* o = ObjOf(h, {kRoofNode});
    RoofData data;
    // A roof that has no style already counts as a failure, so true means that a style was really
    // removed.
    if (!o || !ReadRoof(*o, data) || !data.style) return false;
    data.style = 0;
    WriteRoof(o->id, data);
    return true;
  });
  // A slab object keeps its own style; a plug-in slab's is its plug-in style.
  sdk.On<YDFC::SDKOps::GetSlabStyle>([&host](KDObjectHandle h) -> int32_t {
    if (const Object* slab = ObjOf(h, {kRoofFaceNode})) return SlabStyle(Doc(), *slab);
    int32_t index = 0;
    // Looked up on each call and not at installation, so it does not matter whether the handler
    // for plug-in styles is registered before or after this part. The captured host has to outlive
    // the handler.
    const auto* style = host.SDK().Get<YDFC::SDKOps::GetPluginStyleIndex>();
    return ObjOf(h, {kParametricNode}) && style && (*style)(h, index) && index > 0 ? index : 0;
  });
  InstallSlabs(host);
  sdk.On<YDFC::SDKOps::CreateRoofFace>([](int16_t, const WorldPt* outline, int32_t count, const TransformMatrix*,
                                          double) -> KDObjectHandle {
    if (!outline || count < 3) return nullptr;
    return H(&Doc().NewObject(kRoofFaceNode));
  });

  // A face's properties are its variables.
  using GetFn = SDKHandlers::Handler<YDFC::SDKOps::GetObjectProperty>;
  using SetFn = SDKHandlers::Handler<YDFC::SDKOps::SetObjectProperty>;
  const GetFn* get = sdk.Get<YDFC::SDKOps::GetObjectProperty>();
  const SetFn* set = sdk.Get<YDFC::SDKOps::SetObjectProperty>();
  // The handlers are copied, not kept as pointers, because the registrations below replace them.
  // Where there was none, an empty function is kept, and the handlers test for that before calling
  // it.
  GetFn previousGet = get ? *get : GetFn();
  SetFn previousSet = set ? *set : SetFn();
  sdk.On<YDFC::SDKOps::GetObjectProperty>([previousGet](KDObjectHandle h, int16_t n, void* value) {
    const Object* o = ObjOf(h, {kRoofFaceNode});
    // Only objects that are not faces reach the earlier handler. For a face, a number it has no
    // variable for is a plain failure and is not passed on.
    if (!o) return previousGet && previousGet(h, n, value);
    auto it = o->variables.find(n);
    if (!value || it == o->variables.end()) return false;
    values::Load(*static_cast<TaggedValueRecord*>(value), it->second);
    return true;
  });
  sdk.On<YDFC::SDKOps::SetObjectProperty>([previousSet](KDObjectHandle h, int16_t n, const void* value) {
    const Object* o = ObjOf(h, {kRoofFaceNode});
    if (!o) return previousSet && previousSet(h, n, value);
    Value stored;
    if (!value || !values::Store(*static_cast<const TaggedValueRecord*>(value), stored)) return false;
    // The document is changed only after the value has been stored successfully. The number is not
    // restricted, so a write to 171 or 175 to 179 reshapes the face at the next read. The type
    // code matters too: a rise not stored as a real reads as 0 in SlopeOf.
    Change(o).variables[n] = std::move(stored);
    return true;
  });
}

HostPart partRoofs("roofs", &InstallRoofs, 3);

// ---------------------------------------------------------------------------
// Session commands.

std::map<std::string, KDObjectHandle>& Named(Session& s) { return Extensions::Of(s.host).named; }

bool Numbers(const std::vector<std::string>& args, size_t& i, size_t n, double* out) {
  // Refuses when fewer than n arguments are left: with five arguments and i at 3, two can be read
  // but three cannot. The index moves on only when all n have parsed, so a failed call can be
  // followed by another reading of the same words; out may be partly filled by then.
  if (i + n >= args.size() + 1) return false;
  for (size_t k = 0; k < n; ++k)
    if (!ParseNumber(args[i + k], out[k])) return false;
  i += n;
  return true;
}

// roof <label> <x> <y> <x> <y> <x> <y> [...] [bottom <z>] [style <name>]
//   [attributes <flag> <a> <b> <n> <c>]
int CmdRoof(Session& s, const std::vector<std::string>& args) {
  const char* usage =
      "usage: roof <label> <x> <y> <x> <y> <x> <y> [...] [bottom <z>] [style <name>] "
      "[attributes <flag> <a> <b> <n> <c>]";
  if (args.empty()) {
    s.Fail(usage);
    return 1;
  }
  std::vector<Vertex> verts;
  RoofData data;
  double bottom = 0;
  size_t i = 1;
  double xy[2];
  // Takes coordinate pairs until a word is not a number. A lone number left over is then read as
  // an option name below and ends in the usage message.
  while (i + 1 < args.size() && ParseNumber(args[i], xy[0]) && ParseNumber(args[i + 1], xy[1])) {
    Vertex v;
    v.pt = Pt(xy[0], xy[1]);
    verts.push_back(v);
    i += 2;
  }
  while (i < args.size()) {
    const std::string key = args[i++];
    double values[5];
    // An option whose numbers are missing or malformed makes its condition false and falls through
    // to the final else, so it is reported as wrong usage and not ignored.
    if (key == "bottom" && Numbers(args, i, 1, values)) {
      bottom = values[0];
    } else if (key == "style" && i < args.size()) {
      // A roof style of that name, made when the document has none.
      const std::u16string name = FromUtf8(args[i++]);
      ObjectId style = s.host.Doc().FindNamed(name);
      if (!style) style = s.host.Doc().NewResource(kRoofStyleNode, name).id;
      data.style = int32_t(style);
    } else if (key == "attributes" && Numbers(args, i, 5, values)) {
      data.flag = values[0] != 0;
      // The fourth number is split and the fifth valueC, the order in which RoofDumpJson prints
      // them: "attributes 1 10 20 3 40" gives valueA 10, valueB 20, split 3 and valueC 40.
      data.valueA = values[1], data.valueB = values[2], data.valueC = values[4];
      data.split = int16_t(values[3]);
    } else {
      s.Fail(usage);
      return 1;
    }
  }
  if (verts.size() < 3) {
    s.Fail(usage);
    return 1;
  }
  Object& roof = s.host.Doc().NewObject(kRoofNode);
  roof.verts = verts;
  roof.closed = true;
  roof.bottom = bottom;
  const ObjectId id = roof.id;
  WriteRoof(id, data);
  // Later commands find the roof by this label, as roof-face does for its second argument. Using a
  // label again points it at the new roof.
  Named(s)[args[0]] = H(id);
  s.out << "roof " << args[0] << " " << id << "\n";
  return 0;
}

// roof-face <label> <roof label> axis <x> <y> <x> <y> up <x> <y>
//   slope <rise> <run> [elevation <z>] [values <t> <s>] outline <x> <y> ...
int CmdRoofFace(Session& s, const std::vector<std::string>& args) {
  const char* usage =
      "usage: roof-face <label> <roof label> axis <x> <y> <x> <y> up <x> <y> slope <rise> <run> "
      "[elevation <z>] [values <t> <s>] outline <x> <y> <x> <y> <x> <y> [...]";
  const KDObjectHandle roofHandle = args.size() > 2 ? LabelledObject(s, args[1]) : nullptr;
  const Object* roof = roofHandle ? s.host.Doc().Get(roofHandle) : nullptr;
  if (!roof || roof->type != kRoofNode) {
    s.Fail(usage);
    return 1;
  }
  double axis[4], up[2], slope[2], elevation = 0, tValue = 0, sValue = 0;
  bool hasAxis = false, hasUp = false, hasSlope = false;
  std::vector<Vertex> outline;
  size_t i = 2;
  while (i < args.size()) {
    const std::string key = args[i++];
    double v[2];
    if (key == "axis" && Numbers(args, i, 4, axis)) {
      hasAxis = true;
    } else if (key == "up" && Numbers(args, i, 2, up)) {
      hasUp = true;
    } else if (key == "slope" && Numbers(args, i, 2, slope)) {
      hasSlope = true;
    } else if (key == "elevation" && Numbers(args, i, 1, v)) {
      elevation = v[0];
    } else if (key == "values" && Numbers(args, i, 2, v)) {
      tValue = v[0], sValue = v[1];
    } else if (key == "outline") {
      // Pairs are read until one does not parse, and since Numbers leaves the index alone on
      // failure, the next word is read as an option. The outline therefore need not come last.
      while (i + 1 < args.size() && Numbers(args, i, 2, v)) {
        Vertex vert;
        vert.pt = Pt(v[0], v[1]);
        outline.push_back(vert);
      }
    } else {
      s.Fail(usage);
      return 1;
    }
  }
  if (!hasAxis || !hasUp || !hasSlope || outline.size() < 3) {
    s.Fail(usage);
    return 1;
  }
  Document& doc = s.host.Doc();
  std::vector<WorldPt> points;
  for (const Vertex& v : outline) points.push_back(v.pt);
  // The face has to be made before the two values are set, as AddRoofFace writes 0 to variables
  // 170 and 172. A second value of 1 equals the slab kind but does not make this face a slab,
  // because IsSlab also looks at the owner.
  const ObjectId face = AddRoofFace(doc, roof->id, points, Pt(axis[0], axis[1]), Pt(axis[2], axis[3]),
                                    Pt(up[0], up[1]), slope[0], slope[1], elevation);
  SetVariable(face, 170, kTaggedReal, tValue);
  SetVariable(face, 172, kTaggedShort, int16_t(sValue));
  Named(s)[args[0]] = H(face);
  s.out << "roof-face " << args[0] << " " << face << " area " << FaceArea(*doc.Find(face)) << "\n";
  return 0;
}

// slab <label> <x> <y> <x> <y> <x> <y> [...] [top <z>] [thickness <t>]
//   [slope <rise> <run> axis <x> <y> <x> <y> up <x> <y>] [style <name>]
// A flat slab takes its first edge as its axis and rises nowhere.
int CmdSlab(Session& s, const std::vector<std::string>& args) {
  const char* usage =
      "usage: slab <label> <x> <y> <x> <y> <x> <y> [...] [top <z>] [thickness <t>] "
      "[slope <rise> <run> axis <x> <y> <x> <y> up <x> <y>] [style <name>]";
  if (args.empty()) {
    s.Fail(usage);
    return 1;
  }
  std::vector<WorldPt> outline;
  size_t i = 1;
  double v[4];
  while (i + 1 < args.size() && ParseNumber(args[i], v[0]) && ParseNumber(args[i + 1], v[1])) {
    outline.push_back(Pt(v[0], v[1]));
    i += 2;
  }
  // A run of 1 with a rise of 0 is the flat default. It keeps the ratio defined and gives an area
  // factor of 1.
  double top = 0, thickness = 200, rise = 0, run = 1;
  WorldPt axisStart{}, axisEnd{}, up{};
  bool sloped = false;
  std::u16string style;
  while (i < args.size()) {
    const std::string key = args[i++];
    if (key == "top" && Numbers(args, i, 1, v)) {
      top = v[0];
    } else if (key == "thickness" && Numbers(args, i, 1, v) && std::isfinite(v[0]) && v[0] > 0) {
      thickness = v[0];
    } else if (key == "slope" && Numbers(args, i, 2, v)) {
      rise = v[0], run = v[1];
      sloped = true;
    } else if (key == "axis" && Numbers(args, i, 4, v)) {
      axisStart = Pt(v[0], v[1]), axisEnd = Pt(v[2], v[3]);
    } else if (key == "up" && Numbers(args, i, 2, v)) {
      up = Pt(v[0], v[1]);
    } else if (key == "style" && i < args.size()) {
      style = FromUtf8(args[i++]);
    } else {
      s.Fail(usage);
      return 1;
    }
  }
  // Both axis points start at the origin, so an axis counts as given when its two points differ.
  // One typed with equal points is thereby treated as missing.
  const bool axisGiven = axisStart.x != axisEnd.x || axisStart.y != axisEnd.y;
  // A slope needs an axis and a finite ratio, since every height is worked out from them. The
  // check comes before anything is added, so a refused command leaves no slab behind.
  if (outline.size() < 3 || (sloped && (!axisGiven || run == 0 || !std::isfinite(rise / run)))) {
    s.Fail(usage);
    return 1;
  }
  // Without a slope, an axis or upslope point that was typed is replaced by outline points. With
  // no rise they would not affect the heights.
  if (!sloped) axisStart = outline[0], axisEnd = outline[1], up = outline[2];
  Document& doc = s.host.Doc();
  const ObjectId slab = AddRoofFace(doc, 0, outline, axisStart, axisEnd, up, rise, run, top);
  // No components are made here, so SlabThickness takes this variable. Both values must follow
  // AddRoofFace, which resets them.
  SetVariable(slab, 170, kTaggedReal, thickness);
  SetVariable(slab, 172, kTaggedShort, kSlabKind);
  if (!style.empty()) {
    ObjectId id = doc.FindNamed(style);
    // An unknown name creates the slab style, so a script can use a style without defining it
    // first. The slab stores the id and not the name.
    if (!id) id = doc.NewResource(kSlabStyleNode, style).id;
    values::WriteTaggedRecord(doc, slab, kSlabTag, 1, int32_t(id));
  }
  Named(s)[args[0]] = H(slab);
  s.out << "slab " << args[0] << " " << slab << " area " << FaceArea(*doc.Find(slab)) << "\n";
  return 0;
}

SessionCommand slabCmd("slab", "slab <label> <x> <y> <x> <y> <x> <y> [...] [top <z>] [thickness <t>] [...]",
                       &CmdSlab);
SessionCommand roofCmd("roof", "roof <label> <x> <y> <x> <y> <x> <y> [...] [options]", &CmdRoof);
SessionCommand roofFaceCmd("roof-face", "roof-face <label> <roof label> axis ... up ... slope ... outline ...",
                           &CmdRoofFace);

}  // namespace

// The common way to build a face: the object, its outline as first member, then all eight
// variables, so that SlopeOf finds the three points it needs to be valid. A roof of 0 makes a face
// without a roof, as slabs are. The outline is not checked; callers make sure of at least three
// points.
ObjectId AddRoofFace(Document& doc, ObjectId roof, const std::vector<WorldPt>& outline, const WorldPt& axisStart,
                     const WorldPt& axisEnd, const WorldPt& up, double rise, double run, double elevation) {
  // Only the id is kept, so nothing depends on the face's reference staying valid while the
  // polygon is added.
  const ObjectId face = doc.NewObject(kRoofFaceNode, roof).id;
  Object& polygon = doc.NewObject(kPolygonNode, face);
  for (const WorldPt& p : outline) polygon.verts.push_back(Vertex{p});
  polygon.closed = true;
  SetVariable(face, 175, kTaggedPoint, axisStart);
  SetVariable(face, 176, kTaggedPoint, axisEnd);
  SetVariable(face, 177, kTaggedPoint, up);
  SetVariable(face, 178, kTaggedReal, rise);
  SetVariable(face, 179, kTaggedReal, run);
  SetVariable(face, 171, kTaggedReal, elevation);
  // Neutral values for the two variables that callers fill in afterwards. A kind of 0 means that
  // the face is not a slab until its caller says so.
  SetVariable(face, 170, kTaggedReal, 0.0);
  SetVariable(face, 172, kTaggedShort, int16_t(0));
  return face;
}

// Keeps the plan position of each outline vertex and lifts it onto the face's plane. The output is
// cleared first, so a failure leaves it empty and not with points from an earlier call.
bool RoofFaceOutline3D(const Object& face, std::vector<WorldPt3>& out) {
  out.clear();
  const Object* outline = face.type == kRoofFaceNode ? OutlineOf(face) : nullptr;
  if (!outline) return false;
  const Slope s = SlopeOf(face);
  for (const Vertex& v : outline->verts) out.push_back(WorldPt3{v.pt.x, v.pt.y, HeightAt(s, v.pt)});
  return out.size() >= 3;
}

// Components take precedence over variable 170: widths of 150 and 50 give 200, whatever the
// variable says. Changing the variable alone therefore has no effect on a slab that has
// components.
double SlabThickness(const Object& slab) {
  // A slab made with components is as thick as they are together.
  if (slab.wall && !slab.wall->components.empty()) {
    double sum = 0;
    for (const WallComponent& c : slab.wall->components) sum += c.width;
    return sum;
  }
  return VariableOr(slab, 170, kTaggedReal, 0.0);
}

// Holes are returned in plan, without heights, in the order in which they were added. Auxiliary
// objects of other types, or with fewer than three vertices, are skipped.
std::vector<std::vector<WorldPt>> SlabHoles(const Document& doc, const Object& slab) {
  std::vector<std::vector<WorldPt>> holes;
  const Object* outline = slab.type == kRoofFaceNode ? OutlineOf(slab) : nullptr;
  if (!outline) return holes;
  for (ObjectId id : doc.ListOf(outline->id, ListKind::Aux)) {
    const Object* h = doc.Find(id);
    if (!h || (h->type != kPolygonNode && h->type != kPolylineNode) || h->verts.size() < 3) continue;
    std::vector<WorldPt> points;
    for (const Vertex& v : h->verts) points.push_back(v.pt);
    holes.push_back(std::move(points));
  }
  return holes;
}

// The kind alone does not decide, because a roof's face may hold 1 in the same variable as an
// ordinary value. An owner that is a roof rules a slab out; another owner, or none, does not.
bool IsSlab(const Document& doc, const Object& o) {
  if (o.type != kRoofFaceNode || VariableOr(o, 172, kTaggedShort, int16_t(0)) != kSlabKind) return false;
  const Object* owner = o.links.owner ? doc.Find(o.links.owner) : nullptr;
  return !owner || owner->type != kRoofNode;
}

// Both outlines have the same number of points in the same order, so top[i] lies straight above
// bottom[i] and the pairs can be joined into side faces. On failure bottom is empty, but top may
// already be filled, so callers must go by the return value.
bool SlabOutlines3D(const Document& doc, const Object& slab, std::vector<WorldPt3>& top,
                    std::vector<WorldPt3>& bottom) {
  top.clear(), bottom.clear();
  if (!IsSlab(doc, slab) || !RoofFaceOutline3D(slab, top)) return false;
  const Slope s = SlopeOf(slab);
  const double thickness = SlabThickness(slab);
  if (!std::isfinite(thickness) || thickness <= 0) return false;
  // Measured across the plane: straight down it is t / cos(slope).
  const double drop = thickness * std::hypot(s.rise, s.run) / (s.run != 0 ? std::fabs(s.run) : 1.0);
  if (!std::isfinite(drop)) return false;
  for (const WorldPt3& p : top) bottom.push_back(WorldPt3{p.x, p.y, p.z - drop});
  return true;
}

int32_t SlabStyle(const Document& doc, const Object& slab) {
  int32_t style = 0;
  return IsSlab(doc, slab) && values::ReadTaggedRecord(slab, kSlabTag, 1, style) ? style : 0;
}

// Returns false for objects that are neither roof nor face and adds nothing to j, so the caller
// can go on to other kinds. Optional entries are left out when there is nothing to show, and
// readers of the dump must not expect them.
bool RoofDumpJson(const Document& doc, const Object& o, nlohmann::ordered_json& j) {
  using Json = nlohmann::ordered_json;
  auto pt = [](const WorldPt& p) { return Json::array({p.x, p.y}); };
  if (o.type == kRoofNode) {
    Json verts = Json::array();
    for (const auto& v : o.verts) verts.push_back(pt(v.pt));
    j["vertices"] = verts;
    j["bottom"] = o.bottom;
    RoofData data;
    if (ReadRoof(o, data)) {
      j["roof attributes"] = Json::array({data.flag != 0, data.valueA, data.valueB, data.split, data.valueC});
      // The style is printed by name, and only when its id still leads to an object. A roof whose
      // style is gone prints its attributes alone.
      const Object* style = data.style > 0 ? doc.Find(ObjectId(data.style)) : nullptr;
      if (style) j["roof style"] = ToUtf8(style->name);
    }
    j["roof area"] = RoofArea(Document::HandleOf(o.id));
    RoofCreationDumpJson(o, j);
    return true;
  }
  if (o.type != kRoofFaceNode) return false;
  const Slope s = SlopeOf(o);
  // The axis and upslope point appear only when all three points are stored; the numbers below are
  // printed in any case, as 0 where missing.
  if (s.valid) {
    j["axis"] = Json::array({pt(s.axisStart), pt(s.axisEnd)});
    j["upslope point"] = pt(s.up);
  }
  j["rise"] = s.rise;
  j["run"] = s.run;
  j["elevation"] = s.elevation;
  j["face area"] = FaceArea(o);
  if (IsSlab(doc, o)) {
    j["slab thickness"] = SlabThickness(o);
    j["slab height"] = VariableOr(o, 171, kTaggedReal, 0.0);
    const auto holes = SlabHoles(doc, o);
    if (!holes.empty()) j["slab holes"] = holes.size();
    // A single component says no more than the thickness already printed, so the count appears
    // only from two upwards.
    if (o.wall && o.wall->components.size() > 1) j["slab components"] = o.wall->components.size();
    const Object* style = doc.Find(ObjectId(SlabStyle(doc, o)));
    if (style && style->type == kSlabStyleNode) j["slab style"] = ToUtf8(style->name);
  }
  return true;
}

// Gives code outside this source file access to OutlineOf, which has internal linkage, so that
// both use the same rule for choosing the outline. The result is null when no member qualifies.
const Object* FaceOutline(const Object& face) { return OutlineOf(face); }

}  // namespace ydhost
