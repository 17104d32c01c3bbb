// What the offset, copies-along-a-path and symbols-in-a-wall tools ask of the
// host beyond the offset itself (PathSolids.cpp):
//   - a point's signed distance from an outline (negative inside a closed
//     outline, positive outside; for an open path positive to the right of
//     the nearest segment), whether a point lies in an object;
//   - an object moved right after another, a fresh copy linked after its
//     source, the selection cleared, a clicked point's identifier (two 16-bit words
//     of its position: two clicks on one spot share it), screen pixels as a
//     world length (the view is 1000 pixels wide), feedback rectangles,
//     objects and screen lines, a mode-bar group enabled;
//   - vertex paths built vertex by vertex and an arc's angles;
//   - the numbered requests 3652 and 3653 (a saved setting written and read
//     through a record of three texts), 3469 (the points of a 3D polygon or
//     a curve lie within a tolerance of their best-fit plane), 2023 (an
//     object handed back as it is), 2031 (a path's vertex order reversed)
//     3655 (a wall's thickness), 3657 (the point halfway along an arc's
//     sweep) and 3660 (a wall rebuilt from new ends);
//   - for the symbols-in-a-wall tool: the active symbol definition (set by
//     the session's active-symbol), an instance of
//     a definition placed at a point, and request 3477 (a symbol break's
//     instance handed in; the walls' symbol breaks that hold the instance
//     hold its definition from then on, so they outlive the temporary
//     instance the tool deletes, and the answer is the definition).
// Every request is logged for tests.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <functional>
#include <limits>
#include <sstream>

#include "HostRoutines.h"
#include "ISDK.h"
#include "TXString.h"
#include "document/Geometry.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/Extensions.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"
#include "ydhost/UIToolState.h"

namespace ydhost {

YDHOST_API const std::vector<std::string>& OffsetRequestLog();
// Whether a tool last enabled (1) or disabled (0) the mode-bar group; -1
// when it never said.
YDHOST_API int ModeGroupEnabled(int16_t group);

namespace {

using namespace routines;
namespace Info = YDFC::Routines::Info;
namespace Op = YDFC::SDKOps;

WorldPt XY(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}

struct OffsetToolsState {
  std::vector<std::string> log;
  std::map<int16_t, bool> modeGroupsEnabled;
  ObjectId activeSymbol = 0;
};
OffsetToolsState& State() { return PartStateOf<OffsetToolsState>(*Host::Current(), "document.offset-tools"); }

std::string Id(KDObjectHandle h) { return h ? std::to_string(Document::IdOf(h)) : "null"; }

// The points of an outline without repeats; a closed outline does not repeat
// its first point at the end.
std::vector<WorldPt> CleanPoints(const geom::Path& path) {
  std::vector<WorldPt> pts;
  for (const WorldPt& p : path.points)
    if (pts.empty() || std::hypot(p.x - pts.back().x, p.y - pts.back().y) > 1e-12) pts.push_back(p);
  if (path.closed && pts.size() > 2 && std::hypot(pts.front().x - pts.back().x, pts.front().y - pts.back().y) <= 1e-12)
    pts.pop_back();
  return pts;
}

bool SignedDistance(const Document& doc, const Object& o, const WorldPt& p, double& out) {
  const geom::Path path = geom::Outline(doc, o);
  const std::vector<WorldPt> pts = CleanPoints(path);
  if (pts.size() < 2) return false;
  const bool closed = path.closed && pts.size() > 2;
  const size_t segments = closed ? pts.size() : pts.size() - 1;
  double best = std::numeric_limits<double>::infinity(), side = 1;
  for (size_t i = 0; i < segments; ++i) {
    const WorldPt& a = pts[i];
    const WorldPt& b = pts[(i + 1) % pts.size()];
    const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    const double d = std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
    if (d < best) {
      best = d;
      // Left of the direction is a positive cross product.
      side = dx * (p.y - a.y) - dy * (p.x - a.x) > 0 ? -1 : 1;
    }
  }
  if (closed)
    out = geom::Inside(doc, o, p) ? -best : best;
  else
    out = side * best;
  return std::isfinite(out);
}

// Inside a closed outline, or inside one of a group's members.
bool InsideObject(const Document& doc, const Object& o, const WorldPt& p) {
  if (o.type != kGroupNode) return geom::Inside(doc, o, p);
  for (ObjectId m : doc.ListOf(o.id, ListKind::Members))
    if (const Object* member = doc.Find(m); member && InsideObject(doc, *member, p)) return true;
  return false;
}

// Routine 829: the signed distance of a point from an object's outline.
bool PointDistanceToObject(KDObjectHandle obj, const WorldPt& p, double* distance) {
  const Object* o = Obj(obj);
  // A path-based parametric object is measured on its path.
  if (o && o->type == kParametricNode) {
    auto pathOf = Host::Current()->Routines().Get<YDFC::Routines::Info::GetCustomObjectPath>();
    o = pathOf ? Obj(pathOf(obj)) : nullptr;
  }
  double d = 0;
  if (!o || !SignedDistance(Doc(), *o, p, d)) return false;
  Put(distance, d);
  return true;
}

// Routine 1234: a fresh duplicate linked right after the object it was made
// from (by the list routine 110).
bool RelinkObject(KDObjectHandle copy, KDObjectHandle source) {
  if (!Obj(copy) || !Obj(source) || copy == source) return false;
  if (auto place = Host::Current()->Routines().Get<YDFC::Routines::Info::Routine110>()) place(copy, source);
  return true;
}

// A new polygon along the path of a path-based parametric object, or along
// a NURBS curve (its own path), placed right after the object; null
// without one.
KDObjectHandle GetObjectPath(KDObjectHandle obj) {
  const Object* o = Obj(obj);
  if (!o || o->links.list == ListKind::None) return nullptr;
  ObjectId source = 0;
  if (o->type == kParametricNode) {
    auto pathOf = Host::Current()->Routines().Get<YDFC::Routines::Info::GetCustomObjectPath>();
    if (KDObjectHandle path = pathOf ? pathOf(obj) : nullptr; path && Obj(path)) source = Document::IdOf(path);
  } else if (o->type == kPieceWiseNurbsCurveNode) {
    source = o->id;
  }
  if (!source) return nullptr;
  // The path as a plan path: this host keeps paths as curves, and a curve
  // converts to the polygon through its points.
  auto convert = Host::Current()->Routines().Get<YDFC::Routines::Info::ConvertToPolygon>();
  KDObjectHandle poly = convert ? convert(Document::HandleOf(source), false) : nullptr;
  Document& doc = Doc();
  if (!poly || !Obj(poly) || poly == Document::HandleOf(source)) return nullptr;
  const ObjectId copy = Document::IdOf(poly);
  // A curve that ends where it starts is a closed path.
  {
    Object& c = doc.Change(copy);
    if (c.verts.size() > 3 && std::hypot(c.verts.front().pt.x - c.verts.back().pt.x,
                                         c.verts.front().pt.y - c.verts.back().pt.y) <= 1e-9) {
      c.verts.pop_back();
      c.closed = true;
    }
  }
  if (doc.Find(copy)->links.list != ListKind::None) doc.Unlink(copy);
  doc.LinkAfter(copy, o->id);
  return poly;
}

void DeselectAll() {
  Document& doc = Doc();
  for (ObjectId id = 0; id < doc.SlotCount(); ++id)
    if (const Object* o = doc.Find(id); o && o->selected) doc.Change(id).selected = false;
}

// Routine 628: two 16-bit identifier words of a clicked point.
bool GetToolPointId(int32_t index, void* out) {
  const ToolState& tool = ToolState::Of(*Host::Current());
  auto* words = static_cast<int16_t*>(out);
  if (index < 0 || size_t(index) >= tool.points.size() || !words) return false;
  const WorldPt3& p = tool.points[size_t(index)];
  const size_t h = std::hash<double>()(p.x) * 31 + std::hash<double>()(p.y);
  words[0] = int16_t(h & 0xffff);
  words[1] = int16_t((h >> 16) & 0xffff);
  return true;
}

// Routine 363: whether a point lies inside a closed outline.
bool IsPointInPolygon(const WorldPt& p, KDObjectHandle poly) {
  const Object* o = Obj(poly);
  return o && geom::Inside(Doc(), *o, p);
}

// The view shows its width on 1000 screen pixels.
double WorldLengthOfPixels(double pixels) {
  const WorldRect& view = Doc().State().viewRect;
  return pixels * (view.right - view.left) / 1000.0;
}

UIFeedback& Feedback(const char* op) {
  auto& list = ToolState::Of(*Host::Current()).feedback;
  list.emplace_back();
  list.back().op = op;
  return list.back();
}

// Requests.

struct SettingRecord {
  TXString category, key, value;
};

std::u16string Text16(const TXString& t) { return std::u16string(t.GetData(), t.GetLength()); }

bool WriteSetting(void* in) {
  auto* r = static_cast<SettingRecord*>(in);
  if (!r) return false;
  SetSavedSetting(Text16(r->category), Text16(r->key), Text16(r->value));
  State().log.push_back("3652 " + ToUtf8(Text16(r->category)) + " " + ToUtf8(Text16(r->key)) + " " +
                        ToUtf8(Text16(r->value)));
  return true;
}

bool ReadSetting(void* in) {
  auto* r = static_cast<SettingRecord*>(in);
  if (!r) return false;
  std::u16string value;
  if (!GetSavedSetting(Text16(r->category), Text16(r->key), value)) return false;
  r->value = TXString(value);
  return true;
}

struct PlanarRecord {
  KDObjectHandle object;
  double tolerance;
};
static_assert(offsetof(PlanarRecord, tolerance) == 8);

// The object's 3D points: a 3D polygon's vertices or a curve's points.
std::vector<WorldPt3> Points3D(const Object& o) {
  if (o.type == kPoly3DNode) return o.verts3;
  std::vector<WorldPt3> out;
  if (o.curve)
    for (const CurvePiece& piece : *o.curve) out.insert(out.end(), piece.points.begin(), piece.points.end());
  else
    for (const Vertex& v : o.verts) out.push_back(WorldPt3{v.pt.x, v.pt.y, 0});
  return out;
}

// The plane through the centroid with the normal of least spread (the
// smallest eigenvector of the points' scatter matrix, by inverse iteration
// on the matrix shifted below its spectrum): every point within the
// tolerance of it.
bool WithinBestFitPlane(const std::vector<WorldPt3>& pts, double tolerance) {
  if (pts.size() < 4) return true;
  double cx = 0, cy = 0, cz = 0;
  for (const auto& p : pts) cx += p.x, cy += p.y, cz += p.z;
  const double n = double(pts.size());
  cx /= n, cy /= n, cz /= n;
  double m[3][3] = {};
  for (const auto& p : pts) {
    const double v[3] = {p.x - cx, p.y - cy, p.z - cz};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) m[i][j] += v[i] * v[j];
  }
  // The normal of the plane is the eigenvector of the smallest eigenvalue:
  // the largest one of (trace·I − M).
  const double trace = m[0][0] + m[1][1] + m[2][2];
  double a[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) a[i][j] = (i == j ? trace : 0) - m[i][j];
  // From each axis and the diagonal: a start that has no part along the
  // normal (the diagonal for a plane such as z = x) never reaches it; the
  // normal is the result with the least spread of the points along it.
  double normal[3] = {0, 0, 1}, spread = std::numeric_limits<double>::infinity();
  const double starts[4][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0.577, 0.577, 0.577}};
  for (const auto& start : starts) {
    double x[3] = {start[0], start[1], start[2]};
    bool degenerate = false;
    for (int iteration = 0; iteration < 200 && !degenerate; ++iteration) {
      double next[3] = {};
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) next[i] += a[i][j] * x[j];
      const double len = std::sqrt(next[0] * next[0] + next[1] * next[1] + next[2] * next[2]);
      if (len == 0) degenerate = true;
      else
        for (int i = 0; i < 3; ++i) x[i] = next[i] / len;
    }
    if (degenerate) continue;
    double along = 0;  // x · M x
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) along += x[i] * m[i][j] * x[j];
    if (along < spread) {
      spread = along;
      for (int i = 0; i < 3; ++i) normal[i] = x[i];
    }
  }
  if (!std::isfinite(spread)) return true;  // every point the same
  for (const auto& p : pts)
    if (std::fabs((p.x - cx) * normal[0] + (p.y - cy) * normal[1] + (p.z - cz) * normal[2]) > tolerance) return false;
  return true;
}

bool PlanarRequest(void* in) {
  auto* r = static_cast<PlanarRecord*>(in);
  const Object* o = r ? Obj(r->object) : nullptr;
  const bool planar = o && std::isfinite(r->tolerance) && WithinBestFitPlane(Points3D(*o), r->tolerance);
  State().log.push_back("3469 object " + Id(r ? r->object : nullptr) + (planar ? " planar" : " not planar"));
  return planar;
}

struct ObjectRecord {
  KDObjectHandle object;
};

bool HandBackRequest(void* in, void* out) {
  auto* r = static_cast<ObjectRecord*>(in);
  if (!r || !Obj(r->object)) return false;
  if (auto* o = static_cast<ObjectRecord*>(out)) o->object = r->object;
  State().log.push_back("2023 object " + Id(r->object));
  return true;
}

bool ReverseRequest(void* in) {
  auto* r = static_cast<ObjectRecord*>(in);
  const Object* o = r ? ObjOf(r->object, {kPolygonNode, kPolylineNode, kPoly3DNode}) : nullptr;
  if (!o) return false;
  Object& c = Change(o);
  std::reverse(c.verts.begin(), c.verts.end());
  std::reverse(c.verts3.begin(), c.verts3.end());
  State().log.push_back("2031 object " + Id(r->object));
  return true;
}

struct WallValueRecord {
  KDObjectHandle wall;
  double value;
};

bool WallThicknessRequest(void* in) {
  auto* r = static_cast<WallValueRecord*>(in);
  const Object* o = r ? ObjOf(r->wall, {kWallNode, kRoundWallNode}) : nullptr;
  if (!o) return false;
  r->value = o->wall ? o->wall->thickness : 0;
  return true;
}

// Walls for the offsetter: a round wall's arc, the centre lines of joined
// walls as paths, walls built along a path, the distance between two round
// walls' centres, and two walls joined at a corner.

struct TwoObjectsRecord {
  KDObjectHandle first, second;
  double value;
};

// 3656: a new arc on the circle of a round wall, running counter-clockwise
// over the wall's extent.
bool RoundWallArcRequest(void* in, void* out) {
  auto* r = static_cast<ObjectRecord*>(in);
  auto* o = static_cast<ObjectRecord*>(out);
  const Object* w = r ? ObjOf(r->object, {kRoundWallNode}) : nullptr;
  WorldPt c{};
  double radius = 0, start = 0, sweep = 0;
  if (!w || !o || !geom::RoundWallArc(*w, c, radius, start, sweep)) return false;
  Object& arc = Doc().NewObject(kArcNode);
  arc.box = geom::BoxAround(c, radius, radius);
  arc.startAngle = sweep < 0 ? start + sweep : start;
  arc.sweepAngle = std::fabs(sweep);
  o->object = H(&arc);
  State().log.push_back("3656 wall " + Id(r->object));
  return true;
}

// 3657: the point of an arc halfway along its sweep, on its ellipse.
bool ArcMidpointRequest(void* in, void* out) {
  auto* r = static_cast<ObjectRecord*>(in);
  auto* m = static_cast<WorldPt*>(out);
  const Object* a = r ? ObjOf(r->object, {kArcNode}) : nullptr;
  if (!a || !m) return false;
  const double angle = (a->startAngle + a->sweepAngle / 2) * 3.14159265358979323846 / 180;
  const double cx = (a->box.left + a->box.right) / 2, cy = (a->box.top + a->box.bottom) / 2;
  m->x = cx + (a->box.right - a->box.left) / 2 * std::cos(angle);
  m->y = cy + (a->box.top - a->box.bottom) / 2 * std::sin(angle);
  State().log.push_back("3657 arc " + Id(r->object));
  return true;
}

bool SamePoint(const WorldPt& a, const WorldPt& b) {
  return std::hypot(a.x - b.x, a.y - b.y) <= 1e-7 * std::max({1.0, std::fabs(a.x), std::fabs(a.y)});
}

// 3658: the given number of walls standing together in their list from
// the given one (the caller brings them together; what follows them is not
// theirs), joined end to end into centre-line paths (a round wall as an arc vertex
// at its middle between its ends); the paths follow the first wall, each
// after the one before, and the answer is the first and their number. A
// path whose ends meet is closed.
struct WallPathRecord {
  KDObjectHandle first;
  int32_t count;
};

bool WallPathRequest(void* in, void* out) {
  auto* r = static_cast<WallPathRecord*>(in);
  auto* o = static_cast<WallPathRecord*>(out);
  const Object* first = r ? ObjOf(r->first, {kWallNode, kRoundWallNode}) : nullptr;
  if (!first || !o || first->links.list == ListKind::None || r->count < 1) return false;
  Document& doc = Doc();
  std::vector<ObjectId> walls;
  for (ObjectId id = first->id; id && walls.size() < size_t(r->count);) {
    const Object* w = doc.Find(id);
    if (!w || (w->type != kWallNode && w->type != kRoundWallNode) || w->verts.size() != 2) break;
    walls.push_back(id);
    id = w->links.next;
  }
  struct Piece {
    WorldPt a, b, through;
    bool round;
  };
  std::vector<Piece> pieces;
  for (ObjectId id : walls) {
    const Object& w = *doc.Find(id);
    pieces.push_back({w.verts[0].pt, w.verts[1].pt, w.wall ? w.wall->through : WorldPt{}, w.type == kRoundWallNode});
  }
  std::vector<bool> used(pieces.size(), false);
  ObjectId after = first->id, firstPath = 0;
  int paths = 0;
  for (size_t seed = 0; seed < pieces.size(); ++seed) {
    if (used[seed]) continue;
    used[seed] = true;
    std::deque<Piece> chain{pieces[seed]};
    // Grow at both ends; a piece met the wrong way round is turned.
    for (bool grown = true; grown;) {
      grown = false;
      for (size_t k = 0; k < pieces.size(); ++k) {
        if (used[k]) continue;
        Piece p = pieces[k];
        const bool atEnd = SamePoint(chain.back().b, p.a) || SamePoint(chain.back().b, p.b);
        const bool atStart = !atEnd && (SamePoint(chain.front().a, p.b) || SamePoint(chain.front().a, p.a));
        if (!atEnd && !atStart) continue;
        if (atEnd && !SamePoint(chain.back().b, p.a)) std::swap(p.a, p.b);
        if (atStart && !SamePoint(chain.front().a, p.b)) std::swap(p.a, p.b);
        if (atEnd)
          chain.push_back(p);
        else
          chain.push_front(p);
        used[k] = grown = true;
      }
    }
    Object& path = doc.NewObject(kPolylineNode);
    path.classIndex = first->classIndex;
    path.tag = geom::kWallChainPathTag;
    path.verts.push_back(Vertex{chain.front().a});
    for (const Piece& p : chain) {
      if (p.round) {
        Vertex v{p.through};
        v.type = 3;
        path.verts.push_back(v);
      }
      path.verts.push_back(Vertex{p.b});
    }
    if (path.verts.size() > 3 && SamePoint(path.verts.front().pt, path.verts.back().pt)) {
      path.verts.pop_back();
      path.closed = true;
    }
    const ObjectId id = path.id;
    doc.Unlink(id);
    doc.LinkAfter(id, after);
    after = id;
    if (!firstPath) firstPath = id;
    ++paths;
  }
  o->first = H(firstPath);
  o->count = paths;
  State().log.push_back("3658 wall " + Id(r->first) + " paths " + std::to_string(paths));
  return true;
}

struct WallsFromPathRecord {
  KDObjectHandle path;
  KDObjectHandle first;  // out: the first new wall; the others follow it
  int32_t count;         // out
};

// 3659: a wall along each segment of a path, 200 thick; an arc vertex
// between two corners makes a round wall through it. The walls follow the
// path in its list.
bool WallsFromPathRequest(void* in) {
  auto* r = static_cast<WallsFromPathRecord*>(in);
  const Object* path = r ? ObjOf(r->path, {kPolygonNode, kPolylineNode}) : nullptr;
  if (!path || path->verts.size() < 2 || path->links.list == ListKind::None) return false;
  Document& doc = Doc();
  const ObjectId pathId = path->id;
  std::vector<Vertex> v = path->verts;
  if (path->closed) v.push_back(v.front());
  ObjectId after = pathId, firstWall = 0;
  int32_t count = 0;
  for (size_t i = 0; i + 1 < v.size();) {
    size_t j = i + 1;
    const bool round = v[j].type == 3 && j + 1 < v.size();
    if (round) ++j;
    if (SamePoint(v[i].pt, v[j].pt)) {
      i = j;
      continue;
    }
    Object& w = doc.NewObject(round ? kRoundWallNode : kWallNode);
    w.verts = {Vertex{v[i].pt}, Vertex{v[j].pt}};
    WallData& data = Own(w.wall);
    data.thickness = 200;
    data.heights[0] = data.heights[2] = 3000;
    if (round) data.through = v[i + 1].pt;
    const ObjectId id = w.id;
    doc.Unlink(id);
    doc.LinkAfter(id, after);
    after = id;
    if (!firstWall) firstWall = id;
    ++count;
    i = j;
  }
  if (!count) return false;
  r->first = H(firstWall);
  r->count = count;
  State().log.push_back("3659 path " + Id(r->path) + " walls " + std::to_string(count));
  return true;
}

// 3661: the distance between the centres of two round walls.
bool RoundWallCentresRequest(void* in) {
  auto* r = static_cast<TwoObjectsRecord*>(in);
  const Object* a = r ? ObjOf(r->first, {kRoundWallNode}) : nullptr;
  const Object* b = r ? ObjOf(r->second, {kRoundWallNode}) : nullptr;
  WorldPt ca{}, cb{};
  double radius = 0, start = 0, sweep = 0;
  if (!a || !b || !geom::RoundWallArc(*a, ca, radius, start, sweep) || !geom::RoundWallArc(*b, cb, radius, start, sweep))
    return false;
  r->value = std::hypot(ca.x - cb.x, ca.y - cb.y);
  return true;
}

// Two walls joined at a corner: the end of each nearer the given point is
// moved to where their centre lines meet (for a round wall, to the point
// itself). Mode 2 is the corner join; mode 4 joins a wall that ends on, or
// crosses, the other where they meet and moves no end; other modes are
// refused.
bool JoinWallsAt(KDObjectHandle wall1, KDObjectHandle wall2, const WorldPt& point, const WorldPt& secondPoint,
                 WorldPt* out, int16_t mode) {
  const Object* a = ObjOf(wall1, {kWallNode, kRoundWallNode});
  const Object* b = ObjOf(wall2, {kWallNode, kRoundWallNode});
  if (!a || !b || wall1 == wall2 || (mode != 2 && mode != 4) || a->verts.size() != 2 || b->verts.size() != 2)
    return false;
  if (mode == 4) {
    if (out) *out = point;
    State().log.push_back("join " + Id(wall1) + " " + Id(wall2) + " mode 4");
    return true;
  }
  WorldPt corner = point;
  if (a->type == kWallNode && b->type == kWallNode) {
    const WorldPt p = a->verts[0].pt, q = b->verts[0].pt;
    const double ux = a->verts[1].pt.x - p.x, uy = a->verts[1].pt.y - p.y;
    const double vx = b->verts[1].pt.x - q.x, vy = b->verts[1].pt.y - q.y;
    const double cross = ux * vy - uy * vx;
    if (std::fabs(cross) > 1e-12 * std::hypot(ux, uy) * std::hypot(vx, vy)) {
      const double t = ((q.x - p.x) * vy - (q.y - p.y) * vx) / cross;
      corner = XY(p.x + t * ux, p.y + t * uy);
    }
  }
  for (const auto& [w, p] : {std::pair{a, point}, std::pair{b, secondPoint}}) {
    const double d0 = std::hypot(w->verts[0].pt.x - p.x, w->verts[0].pt.y - p.y);
    const double d1 = std::hypot(w->verts[1].pt.x - p.x, w->verts[1].pt.y - p.y);
    Change(w).verts[d0 <= d1 ? 0 : 1].pt = corner;
  }
  if (out) *out = corner;
  State().log.push_back("join " + Id(wall1) + " " + Id(wall2) + " mode 2");
  return true;
}

// 4124: a closed curve of a curve and its offset: the first curve's points,
// then the second's from its last to its first.
bool JoinedCurveRequest(void* in, void* out) {
  auto* r = static_cast<TwoObjectsRecord*>(in);
  auto* o = static_cast<ObjectRecord*>(out);
  const Object* a = r ? ObjOf(r->first, {kPieceWiseNurbsCurveNode, kPoly3DNode}) : nullptr;
  const Object* b = r ? ObjOf(r->second, {kPieceWiseNurbsCurveNode, kPoly3DNode}) : nullptr;
  if (!a || !b || !o) return false;
  std::vector<WorldPt3> pts = Points3D(*a);
  const std::vector<WorldPt3> back = Points3D(*b);
  if (pts.size() < 2 || back.size() < 2) return false;
  pts.insert(pts.end(), back.rbegin(), back.rend());
  pts.push_back(pts.front());
  CurvePiece piece;
  double along = 0;
  for (size_t i = 0; i < pts.size(); ++i) {
    if (i) along += std::sqrt((pts[i].x - pts[i - 1].x) * (pts[i].x - pts[i - 1].x) +
                              (pts[i].y - pts[i - 1].y) * (pts[i].y - pts[i - 1].y) +
                              (pts[i].z - pts[i - 1].z) * (pts[i].z - pts[i - 1].z));
    piece.points.push_back(pts[i]);
    piece.values.push_back(along);
  }
  const ObjectId source = a->id;
  Object& curve = Doc().NewObject(kPieceWiseNurbsCurveNode);
  curve.classIndex = a->classIndex;
  curve.attrs = a->attrs;
  curve.closed = true;
  curve.curve = std::make_shared<std::vector<CurvePiece>>(std::vector<CurvePiece>{piece});
  const ObjectId id = curve.id;
  if (Doc().Find(source)->links.list != ListKind::None) {
    Doc().Unlink(id);
    Doc().LinkAfter(id, source);
  }
  o->object = H(id);
  State().log.push_back("4124 curve " + Id(r->first) + " " + Id(r->second));
  return true;
}

KDObjectHandle GetActiveSymbolDef() {
  const ObjectId id = State().activeSymbol;
  return id && Doc().Find(id) ? H(id) : nullptr;
}

bool SymbolBreakRequest(void* in, void* out) {
  KDObjectHandle h = in ? *static_cast<KDObjectHandle*>(in) : nullptr;
  const Object* o = ObjOf(h, {kSymbolNode, kSymDefNode});
  if (!o) return false;
  State().log.push_back("3477 symbol " + Id(h));
  const KDObjectHandle definition = o->type == kSymDefNode ? h : H(o->definition);
  // The symbol breaks of every wall that name the instance name its
  // definition from now on.
  Document& doc = Doc();
  for (ObjectId id = 1; id < doc.SlotCount(); ++id) {
    Object* w = doc.Find(id);
    if (!w || (w->type != kWallNode && w->type != kRoundWallNode) || !w->wall) continue;
    for (size_t i = 0; i < w->wall->breaks.size(); ++i) {
      const WallBreak& b = w->wall->breaks[i];
      KDObjectHandle held = nullptr;
      if (b.kind != 1 || b.data.size() < sizeof held) continue;
      std::memcpy(&held, b.data.data(), sizeof held);
      if (held == h) std::memcpy(Own(Change(w).wall).breaks[i].data.data(), &definition, sizeof definition);
    }
  }
  if (out) *static_cast<KDObjectHandle*>(out) = definition;
  return true;
}

// active-symbol <definition>|none
int CmdActiveSymbol(Session& s, const std::vector<std::string>& args) {
  if (args.size() == 1 && args[0] == "none") {
    State().activeSymbol = 0;
    return 0;
  }
  Object* def = args.size() == 1 ? s.host.Doc().Find(s.host.Doc().FindNamed(FromUtf8(args[0]))) : nullptr;
  if (!def && args.size() == 1) {
    KDObjectHandle h = LabelledObject(s, args[0]);
    def = h ? s.host.Doc().Get(h) : nullptr;
  }
  if (!def) {
    s.Fail("usage: active-symbol <definition>|none");
    return 1;
  }
  // Any object may be made active, so that a session can try a tool on
  // something that is not a symbol definition.
  State().activeSymbol = def->id;
  return 0;
}
SessionCommand activeSymbolCmd("active-symbol", "active-symbol <definition>|none", &CmdActiveSymbol);

void InstallOffsetTools(Host& host) {
  YD_ROUTINE_SET(host, Routine273, GetActiveSymbolDef);
  YD_ROUTINE_SET(host, Routine829, PointDistanceToObject);
  YD_ROUTINE_SET(host, Routine1234, RelinkObject);
  // Routine 29, run after a batch of changes, clears the selection.
  YD_ROUTINE_SET(host, Routine29, DeselectAll);
  YD_ROUTINE_SET(host, Routine1233, GetObjectPath);
  YD_ROUTINE_SET(host, Routine628, GetToolPointId);
  YD_ROUTINE_SET(host, Routine363, IsPointInPolygon);

  SDKHandlers& sdk = host.SDK();
  sdk.On<Op::PixelsToWorld>([](double pixels) { return WorldLengthOfPixels(pixels); });
  sdk.On<Op::JoinWalls>([](KDObjectHandle first, KDObjectHandle second, const WorldPt& firstPoint,
                           const WorldPt& secondPoint, int16_t mode, bool, bool) {
    return JoinWallsAt(first, second, firstPoint, secondPoint, nullptr, mode);
  });
  sdk.On<Op::EnableModeGroup>([](int16_t group, bool enable) { State().modeGroupsEnabled[group] = enable; });
  sdk.On<Op::IsPointInObject>([](KDObjectHandle h, const WorldPt& p) {
    const Object* o = Obj(h);
    return o && InsideObject(Doc(), *o, p);
  });
  // Any view but the plan's top view is a 3D view.
  sdk.On<Op::IsViewIn3D>([]() {
    const auto* projection = Host::Current()->SDK().Get<Op::GetViewProjection>();
    return projection && (*projection)() != 7;
  });
  sdk.On<Op::Point3DToLayerPoint>([](const WorldPt3& p, WorldPt& out) { out = XY(p.x, p.y); });
  sdk.On<Op::InitToolSession>([](void*, bool) {});
  sdk.On<Op::CreatePolyline>([]() { return H(&Doc().NewObject(kPolylineNode)); });
  sdk.On<Op::DrawScreenLine>([](const WorldPt& a, const WorldPt& b) {
    Feedback("screen-line").points = {WorldPt3{a.x, a.y, 0}, WorldPt3{b.x, b.y, 0}};
  });
  sdk.On<Op::DrawWallLine>([](const WorldPt& a, const WorldPt& b, int32_t plane) {
    UIFeedback& f = Feedback("wall-line");
    f.points = {WorldPt3{a.x, a.y, 0}, WorldPt3{b.x, b.y, 0}};
    f.values = {double(plane)};
  });
  sdk.On<Op::GetArcData>([](KDObjectHandle h, double& start, double& sweep) {
    const Object* o = ObjOf(h, {kArcNode});
    if (!o) return false;
    start = o->startAngle, sweep = o->sweepAngle;
    return true;
  });

  host.Requests()[3652] = [](void* in, void*) { return WriteSetting(in); };
  host.Requests()[3653] = [](void* in, void*) { return ReadSetting(in); };
  host.Requests()[3469] = [](void* in, void*) { return PlanarRequest(in); };
  host.Requests()[2023] = [](void* in, void* out) { return HandBackRequest(in, out); };
  host.Requests()[2031] = [](void* in, void*) { return ReverseRequest(in); };
  host.Requests()[3655] = [](void* in, void*) { return WallThicknessRequest(in); };
  // 3660: a wall rebuilt from new end points; the stand-in's walls keep
  // nothing derived from their ends, so it is only noted.
  host.Requests()[3660] = [](void* in, void*) {
    KDObjectHandle h = in ? *static_cast<KDObjectHandle*>(in) : nullptr;
    if (!ObjOf(h, {kWallNode, kRoundWallNode})) return false;
    State().log.push_back("3660 wall " + Id(h));
    return true;
  };
  host.Requests()[3477] = [](void* in, void* out) { return SymbolBreakRequest(in, out); };
  host.Requests()[3656] = [](void* in, void* out) { return RoundWallArcRequest(in, out); };
  host.Requests()[3657] = [](void* in, void* out) { return ArcMidpointRequest(in, out); };
  host.Requests()[3658] = [](void* in, void* out) { return WallPathRequest(in, out); };
  host.Requests()[3659] = [](void* in, void*) { return WallsFromPathRequest(in); };
  host.Requests()[3661] = [](void* in, void*) { return RoundWallCentresRequest(in); };
  host.Requests()[4124] = [](void* in, void* out) { return JoinedCurveRequest(in, out); };
}

HostPart partOffsetTools("offset tools", &InstallOffsetTools);

}  // namespace

const std::vector<std::string>& OffsetRequestLog() { return State().log; }
int ModeGroupEnabled(int16_t group) {
  auto it = State().modeGroupsEnabled.find(group);
  return it == State().modeGroupsEnabled.end() ? -1 : it->second ? 1 : 0;
}

}  // namespace ydhost
