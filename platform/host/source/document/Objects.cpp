// Host routines on object geometry, creation, movement, conversion and
// traversal.
#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <vector>

#include "ISDK.h"
#include "ydfc/math/HostBox2D.h"
#include "document/Geometry.h"
#include "document/Roofs.h"
#include "document/Routines.h"
#include "ydhost/LibraryFiles.h"

namespace ydhost {

ObjectId routines::SelectionContainer() {
  const auto* current = Host::Current()->SDK().Get<YDFC::SDKOps::GetCurrentContainer>();
  KDObjectHandle container = current ? (*current)() : nullptr;
  const Object* o = container ? Doc().Find(Document::IdOf(container)) : nullptr;
  return o ? o->id : Doc().State().activeLayer;
}

namespace {
using namespace routines;

WorldPt Pt(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}

Object* Path2D(KDObjectHandle h) { return ObjOf(h, {kPolygonNode, kPolylineNode}); }
Object* Path3D(KDObjectHandle h) { return ObjOf(h, {kPoly3DNode}); }

// 2D vertices, 1-based at the boundary. The last argument of the three
// writers asks the host to bring the object up to date at once; the
// stand-in keeps its geometry current at every change, so it needs nothing
// more. It is not the edge's visibility: a new vertex shows its edge, and a
// replaced vertex keeps the visibility it had (JD_SetPolyVertexVisible
// changes it).
void AddPolyVertex(KDObjectHandle poly, const WorldPt& pt, int32_t type, double* radius, bool /*update*/) {
  if (Object* o = Path2D(poly)) Change(o).verts.push_back(Vertex{pt, radius ? *radius : 0, int16_t(type), true});
}
void InsertPolyVertex(KDObjectHandle poly, const WorldPt& pt, int16_t before, int32_t type, double* radius,
                      bool /*update*/) {
  Object* o = Path2D(poly);
  if (!o) return;
  auto& verts = Change(o).verts;
  size_t at = before < 1 ? 0 : std::min(size_t(before - 1), verts.size());
  verts.insert(verts.begin() + long(at), Vertex{pt, radius ? *radius : 0, int16_t(type), true});
}
void SetPolyVertex(KDObjectHandle poly, int16_t index, const WorldPt& pt, int32_t type, double* radius,
                   bool /*update*/) {
  Object* o = Path2D(poly);
  if (!o || index < 1 || size_t(index) > o->verts.size()) return;
  Vertex& v = Change(o).verts[size_t(index - 1)];
  v = Vertex{pt, radius ? *radius : 0, int16_t(type), v.visible};
}
void GetPolyVertex(KDObjectHandle poly, int16_t index, WorldPt* pt, int16_t* type, double* radius) {
  Object* o = Path2D(poly);
  if (!o || index < 1 || size_t(index) > o->verts.size()) return;
  const Vertex& v = o->verts[size_t(index - 1)];
  Put(pt, v.pt);
  Put(type, v.type);
  Put(radius, v.radius);
}
void GetPolyVertexPoint(KDObjectHandle poly, int16_t index, WorldPt* pt, void* type, void* radius) {
  GetPolyVertex(poly, index, pt, static_cast<int16_t*>(type), static_cast<double*>(radius));
}
int16_t GetPolyVertexCount(KDObjectHandle poly) {
  if (Object* o = Path2D(poly)) return int16_t(std::min<size_t>(o->verts.size(), INT16_MAX));
  if (Object* o = Path3D(poly)) return int16_t(std::min<size_t>(o->verts3.size(), INT16_MAX));
  return 0;
}
void DeletePolyVertex(KDObjectHandle poly, int16_t index) {
  Object* o = Path2D(poly);
  if (o && index >= 1 && size_t(index) <= o->verts.size()) {
    auto& verts = Change(o).verts;
    verts.erase(verts.begin() + index - 1);
  } else if ((o = Path3D(poly)) && index >= 1 && size_t(index) <= o->verts3.size()) {
    auto& verts = Change(o).verts3;
    verts.erase(verts.begin() + index - 1);
  }
}
bool GetPolyClosed(KDObjectHandle poly) {
  Object* o = ObjOf(poly, {kPolygonNode, kPolylineNode, kPoly3DNode});
  return o && o->closed;
}
void SetPolyClosed(KDObjectHandle poly, bool closed) {
  if (Object* o = ObjOf(poly, {kPolygonNode, kPolylineNode, kPoly3DNode})) Change(o).closed = closed;
}

// 3D polygons, 1-based.
void Add3DPolyVertex(KDObjectHandle poly, const WorldPt3& pt, bool last, bool) {
  if (Object* o = Path3D(poly)) Change(o).verts3.push_back(pt);
}
void Get3DPolyVertex(KDObjectHandle poly, int16_t index, WorldPt3* pt, bool) {
  Object* o = Path3D(poly);
  if (o && index >= 1 && size_t(index) <= o->verts3.size()) Put(pt, o->verts3[size_t(index - 1)]);
}
void Insert3DPolyVertex(KDObjectHandle poly, const WorldPt3& pt, int16_t index, bool, bool) {
  Object* o = Path3D(poly);
  if (!o) return;
  auto& verts = Change(o).verts3;
  size_t at = index < 1 ? 0 : std::min(size_t(index - 1), verts.size());
  verts.insert(verts.begin() + long(at), pt);
}
void Set3DPolyVertex(KDObjectHandle poly, int16_t index, const WorldPt3& pt, bool, bool) {
  Object* o = Path3D(poly);
  if (o && index >= 1 && size_t(index) <= o->verts3.size()) Change(o).verts3[size_t(index - 1)] = pt;
}

// Arcs keep the box of their ellipse; angles in degrees, counter-clockwise.
// A round wall gives the circle of its axis, from its start through its
// middle point to its end (a negative sweep when it runs clockwise).
void GetArcInfo(KDObjectHandle arc, double* start, double* sweep, WorldPt* center, double* rx, double* ry) {
  Object* o = ObjOf(arc, {kArcNode, kOvalNode, kRoundWallNode});
  if (!o) return;
  if (o->type == kRoundWallNode) {
    WorldPt c;
    double r = 0;
    if (o->verts.size() != 2 || !o->wall || !geom::Circumcircle(o->verts[0].pt, o->wall->through, o->verts[1].pt, c, r))
      return;
    auto angle = [&](const WorldPt& p) { return std::atan2(p.y - c.y, p.x - c.x) / geom::kDegToRad; };
    auto ccw = [](double from, double to) { return std::fmod(to - from + 720, 360); };
    const double a0 = angle(o->verts[0].pt), at = angle(o->wall->through), a1 = angle(o->verts[1].pt);
    double s = ccw(a0, a1);
    if (ccw(a0, at) > s) s -= 360;
    Put(start, std::fmod(a0 + 360, 360));
    Put(sweep, s);
    Put(center, c);
    Put(rx, r);
    Put(ry, r);
    return;
  }
  Put(start, o->type == kOvalNode ? 0.0 : o->startAngle);
  Put(sweep, o->type == kOvalNode ? 360.0 : o->sweepAngle);
  Put(center, geom::Center(o->box));
  Put(rx, (o->box.right - o->box.left) / 2);
  Put(ry, (o->box.top - o->box.bottom) / 2);
}
// A round wall keeps its circle and turning sense: its ends go to the
// angles given.
void SetArcAngles(KDObjectHandle arc, double start, double sweep) {
  if (Object* o = ObjOf(arc, {kRoundWallNode})) {
    WorldPt c;
    double r = 0, s0 = 0, w0 = 0;
    if (!geom::RoundWallArc(*o, c, r, s0, w0)) return;
    Object copy = *o;
    if (geom::SetRoundWallAngles(copy, c, r, start, sweep)) static_cast<ObjectData&>(Change(o)) = copy;
    return;
  }
  if (Object* o = ObjOf(arc, {kArcNode})) {
    Object& c = Change(o);
    c.startAngle = std::fmod(start, 360.0);
    c.sweepAngle = std::clamp(sweep, -360.0, 360.0);
  }
}

// End points of linear objects: lines and walls.
void GetEndPoints(KDObjectHandle obj, WorldPt* start, WorldPt* end) {
  Object* o = ObjOf(obj, {kLineNode, kWallNode, kRoundWallNode, kParametricNode});
  if (!o) return;
  if (o->type == kParametricNode) {
    Put(start, geom::Place(*o, Pt(0, 0)));
    Put(end, geom::Place(*o, o->verts.empty() ? Pt(0, 0) : o->verts.back().pt));
    return;
  }
  if (o->verts.size() < 2) return;
  Put(start, o->verts.front().pt);
  Put(end, o->verts.back().pt);
}
void SetEndPoints(KDObjectHandle obj, const WorldPt& start, const WorldPt& end) {
  Object* o = ObjOf(obj, {kLineNode, kWallNode, kRoundWallNode, kParametricNode});
  if (!o) return;
  Object& c = Change(o);
  if (o->type == kParametricNode) {
    // A line-based parametric object sits at its start and points at its end.
    c.location.x = start.x, c.location.y = start.y;
    c.rotation = std::atan2(end.y - start.y, end.x - start.x) / geom::kDegToRad;
    double length = std::hypot(end.x - start.x, end.y - start.y);
    c.verts = {Vertex{Pt(length, 0)}};
    return;
  }
  c.verts.resize(2);
  c.verts[0].pt = start;
  c.verts[1].pt = end;
}

void GetLocusPosition(KDObjectHandle locus, WorldPt* pt) {
  if (Object* o = ObjOf(locus, {kLocusNode, kLocus3DNode})) Put(pt, Pt(o->location.x, o->location.y));
}
// An object's defining point of an index: a locus has one, its position.
// The output is left as the caller preset it when there is no such point.
void Get2DPoint(KDObjectHandle h, int16_t index, WorldPt& out) {
  if (index == 0) GetLocusPosition(h, &out);
}
void SetLocusPosition(KDObjectHandle locus, const WorldPt& pt) {
  if (Object* o = ObjOf(locus, {kLocusNode, kLocus3DNode})) {
    Object& c = Change(o);
    c.location.x = pt.x, c.location.y = pt.y;
  }
}
void GetLocus3DPosition(KDObjectHandle locus, WorldPt3* pt, bool) {
  if (Object* o = ObjOf(locus, {kLocusNode, kLocus3DNode})) Put(pt, o->location);
}
void SetLocus3DPosition(KDObjectHandle locus, const WorldPt3& pt, bool) {
  if (Object* o = ObjOf(locus, {kLocus3DNode})) Change(o).location = pt;
}

void GetExtrudeValues(KDObjectHandle extrude, double* bottom, double* top) {
  if (Object* o = ObjOf(extrude, {kExtrudeNode})) {
    Put(bottom, o->bottom);
    Put(top, o->top);
  }
}
void SetExtrudeValues(KDObjectHandle extrude, double* bottom, double* top) {
  if (Object* o = ObjOf(extrude, {kExtrudeNode})) {
    Object& c = Change(o);
    if (bottom) c.bottom = *bottom;
    if (top) c.top = *top;
  }
}

// Symbols and parametric objects: the matrix of their placement; every
// other object keeps the matrix it was given.
// A parametric object's placement may be mirrored: the mirror is kept as
// its own matrix, a flip of its y axis, under its location and turn (what
// GetObjectMatrix composes), so that its plug-in reads it back.
namespace {
TransformMatrix YFlip() {
  TransformMatrix flip{};
  flip.mat[1][1] = -1;
  return flip;
}
bool IsYFlip(const TransformMatrix& m) {
  const TransformMatrix flip = YFlip();
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c)
      if (m.mat[r][c] != flip.mat[r][c]) return false;
  return true;
}
}  // namespace
void GetEntityMatrix(KDObjectHandle obj, TransformMatrix* m, bool) {
  Object* o = Obj(obj);
  if (!o) return;
  if (o->type == kSymbolNode || o->type == kParametricNode) {
    TransformMatrix placed = geom::PlacementMatrix(*o);
    if (o->type == kParametricNode && IsYFlip(o->matrix)) {
      placed.mat[1][0] = -placed.mat[1][0];
      placed.mat[1][1] = -placed.mat[1][1];
    }
    Put(m, placed);
    return;
  }
  Put(m, o->matrix);
}
void SetEntityMatrix(KDObjectHandle obj, const TransformMatrix& m, bool) {
  Object* o = Obj(obj);
  if (!o) return;
  Object& c = Change(o);
  if (o->type == kSymbolNode || o->type == kParametricNode) {
    c.location = WorldPt3{m.mat[3][0], m.mat[3][1], m.mat[3][2]};
    c.rotation = std::atan2(m.mat[0][1], m.mat[0][0]) / geom::kDegToRad;
    if (o->type == kParametricNode) {
      const bool mirrored = m.mat[0][0] * m.mat[1][1] - m.mat[0][1] * m.mat[1][0] < 0;
      if (mirrored) c.matrix = YFlip();
      else if (IsYFlip(c.matrix)) c.matrix = TransformMatrix{};
    }
  } else {
    c.matrix = m;
  }
}

bool GetObjectBounds(KDObjectHandle obj, WorldRect* bounds) {
  Object* o = Obj(obj);
  WorldRect box;
  if (!o || !geom::Bounds(Doc(), *o, box)) return false;
  Put(bounds, box);
  return true;
}
void GetObjectCube(KDObjectHandle obj, WorldCube* cube, bool) {
  Object* o = Obj(obj);
  WorldCube c;
  if (o && geom::Cube(Doc(), *o, c)) Put(cube, c);
}
// Box-shaped objects (rounded rectangles among them) take the box; a rotated
// box keeps its rotation.
void SetObjectBounds(KDObjectHandle obj, const WorldRect& bounds) {
  if (Object* o = ObjOf(obj, {kBoxNode, kOvalNode, kArcNode, 13})) {
    WorldRect box = bounds;
    if (box.top < box.bottom) std::swap(box.top, box.bottom);
    if (box.right < box.left) std::swap(box.left, box.right);
    Change(o).box = box;
  }
}
// The size value of an object: the area of its closed outline.
void GetObjectMeasure(KDObjectHandle obj, double* value) {
  Object* o = Obj(obj);
  if (!o) return;
  // A roof face measures the plan area of its outline member.
  double area = 0;
  Put(value, RoofFacePlanArea(*o, area) ? area : geom::Area(Doc(), *o));
}
// The length value of an object: the length of its outline (the closing
// edge of a closed outline included).
void GetObjectLength(KDObjectHandle obj, void* out) {
  Object* o = Obj(obj);
  if (!o || !out) return;
  const geom::Path path = geom::Outline(Doc(), *o);
  double length = 0;
  const size_t n = path.points.size();
  for (size_t i = 0; i + 1 < n || (path.closed && i < n && n > 2); ++i) {
    const WorldPt& a = path.points[i];
    const WorldPt& b = path.points[(i + 1) % n];
    length += std::hypot(b.x - a.x, b.y - a.y);
  }
  Put(static_cast<double*>(out), length);
}
// Corners 1 to 4 of a box: bottom-left, bottom-right, top-right, top-left.
void GetObjectCorner(KDObjectHandle obj, int16_t corner, WorldPt* pt) {
  Object* o = ObjOf(obj, {kBoxNode});
  if (!o || corner < 1 || corner > 4) return;
  geom::Path outline = geom::Outline(Doc(), *o);
  Put(pt, outline.points[size_t(corner - 1)]);
}
// The turned box of a rectangle, an oval or an arc (its whole ellipse):
// top-left, top-right, bottom-left, bottom-right.
bool GetObjectCornerBox(KDObjectHandle obj, YDFC::Math::HostBox2D& box) {
  const Object* o = ObjOf(obj, {kBoxNode, kOvalNode, kArcNode});
  if (!o) return false;
  const WorldPt c = geom::Center(o->box);
  const double a = o->rotation * M_PI / 180, cs = std::cos(a), sn = std::sin(a);
  auto turned = [&](double x, double y) {
    WorldPt p;
    p.x = c.x + (x - c.x) * cs - (y - c.y) * sn;
    p.y = c.y + (x - c.x) * sn + (y - c.y) * cs;
    return p;
  };
  const WorldRect& r = o->box;
  box.p0 = turned(r.left, r.top);
  box.p1 = turned(r.right, r.top);
  box.p2 = turned(r.left, r.bottom);
  box.p3 = turned(r.right, r.bottom);
  return true;
}

// Curves: objects with pieces of their own, and any other path object as one
// piece of its flattened points, with the length along the path as the
// piece's values.
std::vector<CurvePiece> PiecesOf(const Object& o) {
  if (o.curve) return *o.curve;
  geom::Path path = geom::Outline(Doc(), o);
  if (path.points.empty()) return {};
  if (path.closed) path.points.push_back(path.points.front());
  CurvePiece piece;
  double along = 0;
  for (size_t i = 0; i < path.points.size(); ++i) {
    if (i) along += std::hypot(path.points[i].x - path.points[i - 1].x, path.points[i].y - path.points[i - 1].y);
    piece.points.push_back(WorldPt3{path.points[i].x, path.points[i].y, 0});
    piece.values.push_back(along);
  }
  if (o.type == kPoly3DNode)
    for (size_t i = 0; i < piece.points.size(); ++i) piece.points[i].z = o.verts3[i % o.verts3.size()].z;
  return {piece};
}
int32_t GetCurvePieceCount(KDObjectHandle curve) {
  Object* o = Obj(curve);
  return o ? int32_t(PiecesOf(*o).size()) : 0;
}
int32_t GetCurvePointCount(KDObjectHandle curve, int32_t piece) {
  Object* o = Obj(curve);
  if (!o) return 0;
  auto pieces = PiecesOf(*o);
  return piece >= 0 && size_t(piece) < pieces.size() ? int32_t(pieces[size_t(piece)].points.size()) : 0;
}
bool GetCurvePoint(KDObjectHandle curve, int32_t piece, int32_t index, WorldPt3* pt, bool) {
  Object* o = Obj(curve);
  if (!o) return false;
  auto pieces = PiecesOf(*o);
  if (piece < 0 || size_t(piece) >= pieces.size() || index < 0 || size_t(index) >= pieces[size_t(piece)].points.size())
    return false;
  Put(pt, pieces[size_t(piece)].points[size_t(index)]);
  return true;
}
bool SetCurvePoint(KDObjectHandle curve, int32_t piece, int32_t index, WorldPt3 pt, bool) {
  Object* o = Obj(curve);
  if (!o || !o->curve || piece < 0 || size_t(piece) >= o->curve->size() || index < 0 ||
      size_t(index) >= (*o->curve)[size_t(piece)].points.size())
    return false;
  Own(Change(o).curve)[size_t(piece)].points[size_t(index)] = pt;
  return true;
}
int32_t GetCurveValueCount(KDObjectHandle curve, int32_t piece) {
  Object* o = Obj(curve);
  if (!o) return 0;
  auto pieces = PiecesOf(*o);
  return piece >= 0 && size_t(piece) < pieces.size() ? int32_t(pieces[size_t(piece)].values.size()) : 0;
}
bool GetCurveValue(KDObjectHandle curve, int32_t piece, int32_t index, double* value) {
  Object* o = Obj(curve);
  if (!o) return false;
  auto pieces = PiecesOf(*o);
  if (piece < 0 || size_t(piece) >= pieces.size() || index < 0 || size_t(index) >= pieces[size_t(piece)].values.size())
    return false;
  Put(value, pieces[size_t(piece)].values[size_t(index)]);
  return true;
}

// The length along a curve from a value on one piece to a value on another:
// the pieces' values run along each piece, so whole pieces between the two
// count from their first value to their last.
double CurveLengthBetween(KDObjectHandle curve, double from, int32_t fromPiece, double to, int32_t toPiece) {
  Object* o = Obj(curve);
  if (!o) return 0;
  auto pieces = PiecesOf(*o);
  auto valid = [&](int32_t i) { return i >= 0 && size_t(i) < pieces.size() && !pieces[size_t(i)].values.empty(); };
  if (!valid(fromPiece) || !valid(toPiece)) return 0;
  if (fromPiece > toPiece) std::swap(fromPiece, toPiece), std::swap(from, to);
  if (fromPiece == toPiece) return std::fabs(to - from);
  double length = pieces[size_t(fromPiece)].values.back() - from;
  for (int32_t i = fromPiece + 1; i < toPiece; ++i)
    if (valid(i)) length += pieces[size_t(i)].values.back() - pieces[size_t(i)].values.front();
  return length + to - pieces[size_t(toPiece)].values.front();
}

// The same length as a numbered routine: false when the curve or a piece
// number is not one of the curve's.
bool CurveLengthRoutine(void* curve, double from, int32_t fromPiece, double to, int32_t toPiece, void* out) {
  Object* o = Obj(static_cast<KDObjectHandle>(curve));
  if (!o || !out) return false;
  const int32_t pieces = int32_t(PiecesOf(*o).size());
  if (fromPiece < 0 || toPiece < 0 || fromPiece >= pieces || toPiece >= pieces) return false;
  *static_cast<double*>(out) = CurveLengthBetween(static_cast<KDObjectHandle>(curve), from, fromPiece, to, toPiece);
  return true;
}

// Creation: new objects go to the end of the active layer.
KDObjectHandle CreatePolygon() { return H(&Doc().NewObject(kPolygonNode)); }
KDObjectHandle Create3DPolygon() { return H(&Doc().NewObject(kPoly3DNode)); }
KDObjectHandle CreateGroup() { return H(&Doc().NewObject(kGroupNode)); }
KDObjectHandle CreateLine(const WorldPt& start, const WorldPt& end) {
  Object& o = Doc().NewObject(kLineNode);
  o.verts = {Vertex{start}, Vertex{end}};
  return H(&o);
}
KDObjectHandle CreateLocus(const WorldPt& pt) {
  Object& o = Doc().NewObject(kLocusNode);
  o.location = WorldPt3{pt.x, pt.y, 0};
  return H(&o);
}
KDObjectHandle CreateLocus3D(const WorldPt3& pt, bool) {
  Object& o = Doc().NewObject(kLocus3DNode);
  o.location = pt;
  return H(&o);
}
WorldRect Normalized(WorldRect box) {
  if (box.top < box.bottom) std::swap(box.top, box.bottom);
  if (box.right < box.left) std::swap(box.left, box.right);
  return box;
}
KDObjectHandle CreateBoxLike(int16_t type, const WorldRect& box) {
  Object& o = Doc().NewObject(type);
  o.box = Normalized(box);
  return H(&o);
}
KDObjectHandle CreateRectangle(const WorldRect& box) { return CreateBoxLike(kBoxNode, box); }
KDObjectHandle CreateOval(const WorldRect& box) { return CreateBoxLike(kOvalNode, box); }
KDObjectHandle CreateArc(const WorldRect& box, double start, double sweep) {
  // An arc made through the routine runs counter-clockwise: one given with
  // a negative sweep is kept as the same arc from its other end, its start
  // in (0, 360].
  sweep = std::clamp(sweep, -360.0, 360.0);
  if (sweep < 0) {
    start = std::fmod(start + sweep, 360.0);
    if (start <= 0) start += 360.0;
    sweep = -sweep;
  }
  return CreateArcAsGiven(box, start, sweep);
}
}  // namespace

// Two descriptions of the host's arcs disagree: the polygon segment test
// reads the arcs it made through the routine back counter-clockwise (a
// start of 360 for 0, every sweep positive), while the building import
// makes its turned arcs through the wide interface's box form and has
// them clockwise, with negative start and sweep. Each way of making an
// arc keeps what its callers read back: the routine turns a clockwise arc
// round, the box form keeps the angles as given.
KDObjectHandle routines::CreateArcAsGiven(const WorldRect& box, double start, double sweep) {
  Object& o = Doc().NewObject(kArcNode);
  o.box = Normalized(box);
  // A start of a whole turn is kept as given: the arc reports 360, not 0.
  o.startAngle = start == 360.0 ? start : std::fmod(start, 360.0);
  o.sweepAngle = std::clamp(sweep, -360.0, 360.0);
  return H(&o);
}

namespace {
KDObjectHandle CreateExtrude(double* bottom, double* top) {
  Object& o = Doc().NewObject(kExtrudeNode);
  o.bottom = bottom ? *bottom : 0;
  o.top = top ? *top : 0;
  return H(&o);
}
// A thickness that JD_SetWallThickness refuses makes no wall either.
KDObjectHandle CreateWall(const WorldPt& start, const WorldPt& end, double* thickness) {
  if (thickness && !WallData::ValidThickness(*thickness)) return nullptr;
  Object& o = Doc().NewObject(kWallNode);
  o.verts = {Vertex{start}, Vertex{end}};
  Own(o.wall).thickness = thickness ? *thickness : 0;
  return H(&o);
}
KDObjectHandle CreateRoundWall(const WorldPt& start, const WorldPt& end, const WorldPt& through, double* thickness) {
  if (thickness && !WallData::ValidThickness(*thickness)) return nullptr;
  Object& o = Doc().NewObject(kRoundWallNode);
  // A round wall runs counter-clockwise from its start: three points that
  // turn clockwise are kept the other way round, so the wall starts at the
  // last of them.
  const double turn = (through.x - start.x) * (end.y - start.y) - (through.y - start.y) * (end.x - start.x);
  const bool clockwise = turn < 0;
  o.verts = {Vertex{clockwise ? end : start}, Vertex{clockwise ? start : end}};
  WallData& w = Own(o.wall);
  w.thickness = thickness ? *thickness : 0;
  w.through = through;
  return H(&o);
}

// Solid operations keep their operands: the result is a solid (CSG tree)
// whose members are copies of the two solids; the originals stay.
int16_t SolidOperation(int16_t op, KDObjectHandle a, KDObjectHandle b, KDObjectHandle* result) {
  Object* oa = Obj(a);
  Object* ob = Obj(b);
  if (!oa || !ob || !result || a == b) return 1;
  Document& doc = Doc();
  Object& solid = doc.NewObject(kCSGTreeNode);
  ObjectId id = solid.id;
  Own(solid.solid).operation = op;
  for (KDObjectHandle operand : {a, b}) {
    Object* copy = doc.Duplicate(Document::IdOf(operand));
    if (copy) doc.LinkAtEnd(copy->id, id, ListKind::Members);
  }
  *result = H(id);
  return 0;
}
int16_t AddSolid(KDObjectHandle a, KDObjectHandle b, KDObjectHandle* r) { return SolidOperation(0, a, b, r); }
int16_t IntersectSolid(KDObjectHandle a, KDObjectHandle b, KDObjectHandle* r) { return SolidOperation(1, a, b, r); }
int16_t SubtractSolid(KDObjectHandle a, KDObjectHandle b, KDObjectHandle* r) { return SolidOperation(2, a, b, r); }

// Movement.
void MoveObject(KDObjectHandle obj, double* dx, double* dy) {
  if (Obj(obj) && dx && dy) geom::Move(Doc(), Document::IdOf(obj), *dx, *dy, 0);
}
void MoveObject3D(KDObjectHandle obj, double* dx, double* dy, double* dz) {
  if (Obj(obj) && dx && dy && dz) geom::Move(Doc(), Document::IdOf(obj), *dx, *dy, *dz);
}
void RotateObject(KDObjectHandle obj, const WorldPt& center, double angle) {
  if (Obj(obj)) geom::Rotate(Doc(), Document::IdOf(obj), center, angle);
}
// Regeneration: the stand-in keeps its geometry current at every change, so
// a reset only checks the handle; parametric objects are regenerated by the
// plug-ins that own them.
void ResetObject(KDObjectHandle obj) { Obj(obj); }
int16_t ObjectStatus(KDObjectHandle obj) { return Obj(obj) ? 0 : -3; }

KDObjectHandle FirstSelectedObject() {
  Document& doc = Doc();
  for (ObjectId id : doc.ListOf(SelectionContainer(), ListKind::Members))
    if (doc.Find(id)->selected) return H(id);
  return nullptr;
}

// Conversion into a new polygon or polyline placed after the object, with
// the object's class and attributes.
KDObjectHandle ConvertTo(KDObjectHandle obj, int16_t type, int resolution) {
  Object* o = Obj(obj);
  if (!o) return nullptr;
  Document& doc = Doc();
  geom::Path path = geom::Outline(doc, *o, resolution);
  if (path.points.size() < 2) return nullptr;
  ObjectId source = o->id;
  Object& result = doc.NewObject(type);
  ObjectId id = result.id;
  result.classIndex = o->classIndex;
  result.attrs = o->attrs;
  for (const auto& p : path.points) result.verts.push_back(Vertex{p});
  result.closed = path.closed;
  if (doc.Find(source)->links.list != ListKind::None) doc.LinkAfter(id, source);
  return H(id);
}
KDObjectHandle ConvertToPolygon(KDObjectHandle obj, bool) { return ConvertTo(obj, kPolygonNode, geom::kDefaultResolution); }
KDObjectHandle ConvertToPolygonRes(KDObjectHandle obj, bool, int16_t resolution) {
  return ConvertTo(obj, kPolygonNode, resolution > 0 ? resolution : geom::kDefaultResolution);
}
KDObjectHandle ConvertToPolyline(KDObjectHandle obj, bool) { return ConvertTo(obj, kPolylineNode, geom::kDefaultResolution); }

KDObjectHandle DuplicateObject(KDObjectHandle obj) {
  if (!Obj(obj)) return nullptr;
  return H(Doc().Duplicate(Document::IdOf(obj)));
}

// Path-based parametric objects keep their path and profile as tagged groups
// in their auxiliary list.
using geom::kPathGroupTag;
using geom::kProfileGroupTag;
// Walked in place: asked for every object on every regeneration and run.
Object* TaggedGroup(ObjectId owner, OSType tag) {
  Document& doc = Doc();
  for (ObjectId id = doc.FirstOf(owner, ListKind::Aux); id;) {
    Object* a = doc.Find(id);
    if (a->type == kGroupNode && a->tag == tag) return a;
    id = a->links.next;
  }
  return nullptr;
}
// A path object's path; a slab's path is its outline.
KDObjectHandle GetCustomObjectPath(KDObjectHandle obj) {
  if (const Object* slab = Obj(obj); slab && IsSlab(Doc(), *slab)) {
    const Object* outline = FaceOutline(*slab);
    return outline ? H(outline->id) : nullptr;
  }
  Object* o = ObjOf(obj, {kParametricNode});
  Object* group = o ? TaggedGroup(o->id, kPathGroupTag) : nullptr;
  return group ? H(group->links.first) : nullptr;
}
KDObjectHandle GetCustomObjectProfileGroup(KDObjectHandle obj, int) {
  Object* o = ObjOf(obj, {kParametricNode});
  return H(o ? TaggedGroup(o->id, kProfileGroupTag) : nullptr);
}
// The path object moves into the object's path group, replacing the old path.
bool SetCustomObjectPath(KDObjectHandle obj, KDObjectHandle path) {
  Object* o = ObjOf(obj, {kParametricNode});
  Object* p = Obj(path);
  if (!o || !p || p == o) return false;
  Document& doc = Doc();
  ObjectId owner = o->id, pathId = p->id;
  Object* group = TaggedGroup(owner, kPathGroupTag);
  if (!group) {
    group = &doc.NewObject(kGroupNode, 0);
    doc.Unlink(group->id);
    group->tag = kPathGroupTag;
    doc.LinkAtEnd(group->id, owner, ListKind::Aux);
  }
  ObjectId groupId = group->id;
  for (ObjectId old : doc.ListOf(groupId, ListKind::Members))
    if (old != pathId) doc.Delete(old);
  doc.LinkAtEnd(pathId, groupId, ListKind::Members);
  return true;
}
// The profile group itself replaces the old one. A symbol instance given in
// its place is what the object draws: this host keeps it in a profile group
// of its own making, so that the profile group is always a group and a walk
// of its members finds the instance. Without a group the old one is removed
// and the object is left with none (a pipe whose fittings are all gone must
// lose their markers).
bool SetCustomObjectProfileGroup(KDObjectHandle obj, KDObjectHandle profile) {
  Object* o = ObjOf(obj, {kParametricNode});
  Object* g = profile ? ObjOf(profile, {kGroupNode, kSymbolNode}) : nullptr;
  if (!o || (profile && !g)) return false;
  Document& doc = Doc();
  const ObjectId owner = o->id;
  ObjectId groupId = g ? g->id : 0;
  if (g && g->type == kSymbolNode) {
    const ObjectId instance = groupId;
    groupId = doc.NewObject(kGroupNode, 0).id;
    doc.Unlink(groupId);
    doc.Unlink(instance);
    doc.LinkAtEnd(instance, groupId, ListKind::Members);
  }
  if (Object* old = TaggedGroup(owner, kProfileGroupTag))
    if (old->id != groupId) doc.Delete(old->id);
  if (!g) return true;
  doc.Change(groupId).tag = kProfileGroupTag;
  doc.LinkAtEnd(groupId, owner, ListKind::Aux);
  return true;
}

// The parametric object that owns a group held by nothing: the aux owner of
// the group, when that is a parametric object or a viewport.
KDObjectHandle GetGroupOwnerObject(KDObjectHandle group) {
  Object* g = ObjOf(group, {kGroupNode});
  if (!g || g->links.list != ListKind::Aux) return nullptr;
  return H(g->links.owner);
}

// Traversal. Each bit of the options has one meaning (docs/architecture.md
// has the table):
//   1   editable objects only: locked ones are left out
//   2   the whole document; without it only the selected objects
//   4   hidden objects too (hidden themselves or by their class)
//   32  into groups: a group's members follow the group
//   64  with 2: every container, groups too (the whole-document walks that
//       collect what a document uses: a resource used only inside a group
//       is in use); alone it changes nothing
//   128 the contents of symbol definitions as well
// 256 changes nothing here. Every layer is walked. A member of a group
// counts as selected or locked when an enclosing group is.
// One whole value has a meaning of its own: 35 is the walk the commands take
// to reach every object of a kind in the document (every guide, irrigation
// object or grade), so it takes every object, locked and hidden ones too,
// into groups.
namespace traverse {
constexpr int16_t kEditable = 1, kWholeDocument = 2, kHiddenToo = 4, kIntoGroups = 32, kEveryContainer = 64,
                  kSymbolDefinitions = 128;
constexpr int16_t kEveryObjectOfAKind = 35;
int16_t Bits(int16_t options) {
  return options == kEveryObjectOfAKind ? int16_t(kWholeDocument | kHiddenToo | kIntoGroups) : options;
}
}
struct Inherited {
  bool selected = false, locked = false;
};
bool Shown(const Document& doc, const Object& o) {
  const Object* cls = doc.ClassAt(o.classIndex);
  return o.visible && !(cls && cls->classData && !cls->classData->visible);
}
bool Chosen(const Document& doc, const Object& o, int16_t options, const Inherited& from) {
  if (!(options & traverse::kWholeDocument) && !(o.selected || from.selected)) return false;
  if ((options & traverse::kEditable) && (o.locked || from.locked)) return false;
  if (!(options & traverse::kHiddenToo) && !Shown(doc, o)) return false;
  return true;
}
void WalkMembers(const std::vector<ObjectId>& ids, int16_t options, const Inherited& from, YDObjectCallback fn,
                 void* env, CallBackBlock* block);
void WalkMembers(ObjectId owner, int16_t options, const Inherited& from, YDObjectCallback fn, void* env,
                 CallBackBlock* block) {
  // The list is read before the calls: a call-back may delete what it gets.
  WalkMembers(Doc().ListOf(owner, ListKind::Members), options, from, fn, env, block);
}
void WalkMembers(const std::vector<ObjectId>& ids, int16_t options, const Inherited& from, YDObjectCallback fn,
                 void* env, CallBackBlock* block) {
  Document& doc = Doc();
  for (ObjectId id : ids) {
    Object* o = doc.Find(id);
    if (!o) continue;
    bool group = o->type == kGroupNode;
    Inherited inner{from.selected || o->selected, from.locked || o->locked};
    if (Chosen(doc, *o, options, from)) fn(H(id), block, env);
    const bool everyContainer = (options & traverse::kEveryContainer) && (options & traverse::kWholeDocument);
    if (group && ((options & traverse::kIntoGroups) || everyContainer) && doc.Find(id))
      WalkMembers(id, options, inner, fn, env, block);
  }
}
// The symbol definitions of a resource list, those in its folders too.
void WalkDefinitions(const std::vector<ObjectId>& list, int16_t options, YDObjectCallback fn, void* env,
                     CallBackBlock* block) {
  Document& doc = Doc();
  for (ObjectId res : list) {
    const Object* r = doc.Find(res);
    if (r && r->type == kSymDefNode) WalkMembers(res, options, {}, fn, env, block);
    else if (r && r->type == kFolderNode) WalkDefinitions(doc.ListOf(res, ListKind::Members), options, fn, env, block);
  }
}
// The layers' members that are selected or hold a selected object in their
// groups, by layer in list order. Only the objects that may be selected are
// looked at (each one selected is listed again, so the list keeps them), so
// a walk of the selection costs what is selected, not the document.
std::map<ObjectId, std::vector<ObjectId>> SelectedTops(Document& doc) {
  std::map<ObjectId, std::vector<ObjectId>> tops;
  std::vector<ObjectId> selected;
  for (ObjectId id : doc.TakeMaybeSelected())
    if (const Object* o = doc.Find(id); o && o->selected) selected.push_back(id);
  for (ObjectId id : selected) {
    doc.NoteMaybeSelected(id);
    // Up through the groups it is a member of, to the member of a layer.
    for (const Object* o = doc.Find(id); o && o->links.list == ListKind::Members;) {
      const Object* owner = doc.Find(o->links.owner);
      if (!owner) break;
      if (owner->type == kLayerNode) {
        tops[owner->id].push_back(o->id);
        break;
      }
      if (owner->type != kGroupNode) break;
      o = owner;
    }
  }
  for (auto& [layer, ids] : tops) {
    std::sort(ids.begin(), ids.end(), [&doc](ObjectId a, ObjectId b) { return doc.Before(a, b); });
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
  }
  return tops;
}
void ForEachObject(int16_t options, YDObjectCallback fn, void* env, CallBackBlock* block) {
  if (!fn) return;
  options = traverse::Bits(options);
  Document& doc = Doc();
  if (!(options & traverse::kWholeDocument)) {
    // Only selected objects are chosen: the walk of the layers' members that
    // hold one gives all of them, in the same order.
    std::map<ObjectId, std::vector<ObjectId>> tops = SelectedTops(doc);
    for (ObjectId layer : doc.ListOf(0, ListKind::Layers))
      if (auto it = tops.find(layer); it != tops.end()) WalkMembers(it->second, options, {}, fn, env, block);
  } else {
    for (ObjectId layer : doc.ListOf(0, ListKind::Layers)) WalkMembers(layer, options, {}, fn, env, block);
  }
  if (options & traverse::kSymbolDefinitions) WalkDefinitions(doc.ListOf(0, ListKind::Resources), options, fn, env, block);
}
// The list that holds the given object, from that object on: hidden and
// locked objects too, a group's members after the group.
void ForEachObjectInList(KDObjectHandle first, YDObjectCallback fn, void* env) {
  const Object* o = fn ? Obj(first) : nullptr;
  if (!o) return;
  Document& doc = Doc();
  std::vector<ObjectId> ids = doc.ListOf(o->links.owner, o->links.list);
  auto from = std::find(ids.begin(), ids.end(), o->id);
  if (from == ids.end()) return;
  ids.erase(ids.begin(), from);
  WalkMembers(ids, traverse::kWholeDocument | traverse::kHiddenToo | traverse::kIntoGroups, {}, fn, env, nullptr);
}
void ForEachLayer(YDObjectCallback fn, void* env, CallBackBlock* block) {
  if (!fn) return;
  for (ObjectId layer : Doc().ListOf(0, ListKind::Layers)) fn(H(layer), block, env);
}

// Parameter states of parametric objects, 1-based parameter numbers, kept
// on the object's format: hidden (771, shown with a true flag), disabled
// (772) and a flag (1097).
void SetParamState(KDObjectHandle obj, int16_t parameter, bool flag, std::set<int16_t> FormatData::*which) {
  Object* o = ObjOf(obj, {kParametricNode});
  if (!o) return;
  Object* format = Doc().Find(o->definition);
  if (!format) return;
  auto& set = Own(Doc().Change(format->id).format).*which;
  if (flag)
    set.insert(parameter);
  else
    set.erase(parameter);
}
// Routine 771 shows the parameter in the palette when its flag is true and
// hides it when the flag is false.
void SetParameterVisible(KDObjectHandle obj, int16_t p, bool visible) {
  SetParamState(obj, p, !visible, &FormatData::hiddenParams);
}
bool SetParameterFlag(KDObjectHandle obj, int16_t p, bool flag) {
  Object* o = ObjOf(obj, {kParametricNode});
  if (!o || !Doc().Find(o->definition)) return false;
  SetParamState(obj, p, flag, &FormatData::flaggedParams);
  return true;
}

bool UndoEventHasChanges() { return Doc().OpenEventHasChanges(); }

// A NURBS curve of one piece: its control points and its knots (points +
// degree + 1 of them, not decreasing) with the weights after them; null for
// a curve the numbers do not describe (the degree is the knots' count less
// the points' and one). Linked into the active layer only when asked.
KDObjectHandle CreateNurbsCurve(const WorldPt3* points, int32_t count, const double* weights, const double* knots,
                                int32_t knotCount, int16_t degree, bool, bool closed, bool insert) {
  if (!points || !knots || degree < 1 || count < degree + 1 || knotCount != count + degree + 1) return nullptr;
  CurvePiece piece;
  for (int32_t i = 0; i < count; ++i) {
    const double w = weights ? weights[i] : 1.0;
    if (!std::isfinite(points[i].x) || !std::isfinite(points[i].y) || !std::isfinite(points[i].z) ||
        !std::isfinite(w) || w <= 0)
      return nullptr;
    piece.points.push_back(points[i]);
  }
  for (int32_t i = 0; i < knotCount; ++i) {
    if (!std::isfinite(knots[i]) || (i > 0 && knots[i] < knots[i - 1])) return nullptr;
    piece.values.push_back(knots[i]);
  }
  for (int32_t i = 0; i < count; ++i) piece.values.push_back(weights ? weights[i] : 1.0);
  Document& doc = Doc();
  Object& o = doc.NewObject(kPieceWiseNurbsCurveNode);
  o.curve = std::make_shared<std::vector<CurvePiece>>(std::vector<CurvePiece>{std::move(piece)});
  o.closed = closed;
  const ObjectId id = o.id;
  if (!insert) doc.Unlink(id);
  return H(id);
}

void InstallObjects(Host& host) {
  host.SDK().On<YDFC::SDKOps::CreateNurbsCurve>(&CreateNurbsCurve);
  YD_ROUTINE_SET(host, AddPolyVertex, AddPolyVertex);
  YD_ROUTINE_SET(host, InsertPolyVertex, InsertPolyVertex);
  YD_ROUTINE_SET(host, SetPolyVertex, SetPolyVertex);
  YD_ROUTINE_SET(host, GetPolyVertex, GetPolyVertex);
  YD_ROUTINE_SET(host, Routine217, GetPolyVertexPoint);
  YD_ROUTINE_SET(host, GetPolyVertexCount, GetPolyVertexCount);
  YD_ROUTINE_SET(host, DeletePolyVertex, DeletePolyVertex);
  YD_ROUTINE_SET(host, GetPolyClosed, GetPolyClosed);
  YD_ROUTINE_SET(host, SetPolyClosed, SetPolyClosed);
  YD_ROUTINE_SET(host, Add3DPolyVertex, Add3DPolyVertex);
  YD_ROUTINE_SET(host, Get3DPolyVertex, Get3DPolyVertex);
  YD_ROUTINE_SET(host, Insert3DPolyVertex, Insert3DPolyVertex);
  YD_ROUTINE_SET(host, Set3DPolyVertex, Set3DPolyVertex);
  YD_ROUTINE_SET(host, GetArcInfo, GetArcInfo);
  YD_ROUTINE_SET(host, SetArcAngles, SetArcAngles);
  YD_ROUTINE_SET(host, GetEndPoints, GetEndPoints);
  YD_ROUTINE_SET(host, SetEndPoints, SetEndPoints);
  YD_ROUTINE_SET(host, GetLocusPosition, GetLocusPosition);
  YD_ROUTINE_SET(host, SetLocusPosition, SetLocusPosition);
  YD_ROUTINE_SET(host, GetLocus3DPosition, GetLocus3DPosition);
  YD_ROUTINE_SET(host, SetLocus3DPosition, SetLocus3DPosition);
  YD_ROUTINE_SET(host, GetExtrudeValues, GetExtrudeValues);
  YD_ROUTINE_SET(host, SetExtrudeValues, SetExtrudeValues);
  YD_ROUTINE_SET(host, GetEntityMatrix, GetEntityMatrix);
  YD_ROUTINE_SET(host, SetEntityMatrix, SetEntityMatrix);
  YD_ROUTINE_SET(host, GetObjectBounds, GetObjectBounds);
  YD_ROUTINE_SET(host, GetObjectCube, GetObjectCube);
  YD_ROUTINE_SET(host, SetObjectBounds, SetObjectBounds);
  YD_ROUTINE_SET(host, Routine282, GetObjectMeasure);
  YD_ROUTINE_SET(host, Routine283, GetObjectLength);
  YD_ROUTINE_SET(host, GetObjectCorner, GetObjectCorner);
  YD_ROUTINE_SET(host, GetCurvePieceCount, GetCurvePieceCount);
  YD_ROUTINE_SET(host, GetCurvePointCount, GetCurvePointCount);
  YD_ROUTINE_SET(host, GetCurvePoint, GetCurvePoint);
  YD_ROUTINE_SET(host, SetCurvePoint, SetCurvePoint);
  YD_ROUTINE_SET(host, Routine689, GetCurveValueCount);
  YD_ROUTINE_SET(host, Routine691, GetCurveValue);
  auto& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::IsGroupOfKind>([](KDObjectHandle h, int16_t kind) {
    const Object* g = ObjOf(h, {kGroupNode});
    if (!g) return false;
    const bool held = g->links.list == ListKind::Aux && g->links.owner != 0;
    return kind == 2 ? held : kind == 1 && !held;
  });
  sdk.On<YDFC::SDKOps::GetObjectCornerBox>(&GetObjectCornerBox);
  sdk.On<YDFC::SDKOps::Get2DPoint>(&Get2DPoint);
  sdk.On<YDFC::SDKOps::ForEachObjectInList>(&ForEachObjectInList);
  sdk.On<YDFC::SDKOps::GetNurbsPieceCount>(&GetCurvePieceCount);
  sdk.On<YDFC::SDKOps::GetNurbsVertexCount>(&GetCurvePointCount);
  sdk.On<YDFC::SDKOps::GetNurbsVertexValue>(
      [](KDObjectHandle curve, int32_t piece, int32_t vertex, double& out) { return GetCurveValue(curve, piece, vertex, &out); });
  sdk.On<YDFC::SDKOps::GetNurbsLengthBetween>(&CurveLengthBetween);
  YD_ROUTINE_SET(host, Routine863, CurveLengthRoutine);
  YD_ROUTINE_SET(host, CreatePolygon, CreatePolygon);
  YD_ROUTINE_SET(host, Create3DPolygon, Create3DPolygon);
  YD_ROUTINE_SET(host, CreateGroup, CreateGroup);
  YD_ROUTINE_SET(host, CreateLine, CreateLine);
  YD_ROUTINE_SET(host, CreateLocus, CreateLocus);
  YD_ROUTINE_SET(host, CreateLocus3D, CreateLocus3D);
  YD_ROUTINE_SET(host, CreateRectangle, CreateRectangle);
  YD_ROUTINE_SET(host, CreateOval, CreateOval);
  YD_ROUTINE_SET(host, CreateArc, CreateArc);
  YD_ROUTINE_SET(host, CreateExtrude, CreateExtrude);
  YD_ROUTINE_SET(host, CreateWall, CreateWall);
  YD_ROUTINE_SET(host, CreateRoundWall, CreateRoundWall);
  YD_ROUTINE_SET(host, AddSolid, AddSolid);
  YD_ROUTINE_SET(host, Routine342, IntersectSolid);
  YD_ROUTINE_SET(host, Routine341, SubtractSolid);
  YD_ROUTINE_SET(host, MoveObject, MoveObject);
  YD_ROUTINE_SET(host, MoveObject3D, MoveObject3D);
  YD_ROUTINE_SET(host, RotateObject, RotateObject);
  YD_ROUTINE_SET(host, ResetObject, ResetObject);
  YD_ROUTINE_SET(host, Routine305, ObjectStatus);
  YD_ROUTINE_SET(host, FirstSelectedObject, FirstSelectedObject);
  YD_ROUTINE_SET(host, ConvertToPolygon, ConvertToPolygon);
  YD_ROUTINE_SET(host, ConvertToPolygonRes, ConvertToPolygonRes);
  YD_ROUTINE_SET(host, ConvertToPolyline, ConvertToPolyline);
  YD_ROUTINE_SET(host, Routine344, ConvertToPolyline);
  YD_ROUTINE_SET(host, DuplicateObject, DuplicateObject);
  YD_ROUTINE_SET(host, GetCustomObjectPath, GetCustomObjectPath);
  YD_ROUTINE_SET(host, GetCustomObjectProfileGroup, GetCustomObjectProfileGroup);
  YD_ROUTINE_SET(host, SetCustomObjectPath, SetCustomObjectPath);
  YD_ROUTINE_SET(host, SetCustomObjectProfileGroup, SetCustomObjectProfileGroup);
  YD_ROUTINE_SET(host, GetGroupOwnerObject, GetGroupOwnerObject);
  YD_ROUTINE_SET(host, ForEachObject, ForEachObject);
  YD_ROUTINE_SET(host, ForEachLayer, ForEachLayer);
  YD_ROUTINE_SET(host, SetParameterVisible, SetParameterVisible);
  YD_ROUTINE_SET(host, Routine1097, SetParameterFlag);
  YD_ROUTINE_SET(host, Routine617, UndoEventHasChanges);
}

HostPart partObjects("document objects", &InstallObjects);

}  // namespace
}  // namespace ydhost
