// What the offset, copies-along-a-path and symbols-in-a-wall tools ask of the
// host beyond the offset itself (PathSolids.cpp):
//   - a point's signed distance from an outline (negative inside a closed
//     outline, positive outside; for an open path positive to the right of
//     the nearest segment), whether a point lies in an object, a path's
//     length;
//   - an object moved right after another, the selection cleared, the end of
//     a refused tool action, a clicked point's identifier (two 16-bit words
//     of its position: two clicks on one spot share it), screen pixels as a
//     world length (the view is 1000 pixels wide), feedback rectangles,
//     objects and screen lines, a mode-bar group enabled;
//   - vertex paths built vertex by vertex and an arc's angles;
//   - the numbered requests 3652 and 3653 (a saved setting written and read
//     through a record of three texts), 3469 (the points of a 3D polygon or
//     a curve lie within a tolerance of their best-fit plane), 2023 (an
//     object handed back as it is), 2031 (a path's vertex order reversed)
//     3655 (a wall's thickness) and 3660 (a wall rebuilt from new ends);
//   - for the symbols-in-a-wall tool: the active symbol definition (set by
//     the session's active-symbol), the click being handled, an instance of
//     a definition placed at a point, and request 3477 (a symbol break's
//     instance handed in; the walls' symbol breaks that hold the instance
//     hold its definition from then on, so they outlive the temporary
//     instance the tool deletes, and the answer is the definition).
// Every request is logged for tests.
#include <algorithm>
#include <cmath>
#include <cstring>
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

bool PointDistanceToObject(KDObjectHandle obj, const WorldPt* p, double* distance) {
  const Object* o = Obj(obj);
  double d = 0;
  if (!o || !p || !SignedDistance(Doc(), *o, *p, d)) return false;
  Put(distance, d);
  return true;
}

void MoveObjectAfter(KDObjectHandle obj, KDObjectHandle ref) {
  const Object* o = Obj(obj);
  const Object* r = Obj(ref);
  if (!o || !r || obj == ref || r->links.list == ListKind::None) return;
  Document& doc = Doc();
  if (o->links.list != ListKind::None) doc.Unlink(o->id);
  doc.LinkAfter(Document::IdOf(obj), Document::IdOf(ref));
}

void DeselectAll() {
  Document& doc = Doc();
  for (ObjectId id = 0; id < doc.SlotCount(); ++id)
    if (const Object* o = doc.Find(id); o && o->selected) doc.Change(id).selected = false;
}

void EndToolAction() { ToolState::Of(*Host::Current()).ClearPoints(); }

bool GetToolPointId(int32_t index, int16_t* words) {
  const ToolState& tool = ToolState::Of(*Host::Current());
  if (index < 0 || size_t(index) >= tool.points.size() || !words) return false;
  const WorldPt3& p = tool.points[size_t(index)];
  const size_t h = std::hash<double>()(p.x) * 31 + std::hash<double>()(p.y);
  words[0] = int16_t(h & 0xffff);
  words[1] = int16_t((h >> 16) & 0xffff);
  return true;
}

bool IsPointInPolygon(const WorldPt* p, KDObjectHandle poly) {
  const Object* o = Obj(poly);
  return o && p && geom::Inside(Doc(), *o, *p);
}

void GetObjectLength(KDObjectHandle obj, double* length) {
  const Object* o = Obj(obj);
  if (!o) return Put(length, 0.0);
  const geom::Path path = geom::Outline(Doc(), *o);
  std::vector<WorldPt> pts = CleanPoints(path);
  if (path.closed && pts.size() > 2) pts.push_back(pts.front());
  double sum = 0;
  for (size_t i = 1; i < pts.size(); ++i) sum += std::hypot(pts[i].x - pts[i - 1].x, pts[i].y - pts[i - 1].y);
  Put(length, sum);
}

void PixelsToWorldLength(int16_t pixels, double* length) {
  const WorldRect& view = Doc().State().viewRect;
  Put(length, pixels * (view.right - view.left) / 1000.0);
}

UIFeedback& Feedback(const char* op) {
  auto& list = ToolState::Of(*Host::Current()).feedback;
  list.emplace_back();
  list.back().op = op;
  return list.back();
}

void DrawRect(const WorldRect& r) { Feedback("rect").values = {r.top, r.left, r.bottom, r.right}; }

void DrawHostFeedback(KDObjectHandle obj) {
  if (Obj(obj)) Feedback("host-object").object = obj;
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
  double normal[3] = {0.577, 0.577, 0.577};
  for (int iteration = 0; iteration < 200; ++iteration) {
    double next[3] = {};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) next[i] += a[i][j] * normal[j];
    const double len = std::sqrt(next[0] * next[0] + next[1] * next[1] + next[2] * next[2]);
    if (len == 0) return true;  // every point the same
    for (int i = 0; i < 3; ++i) normal[i] = next[i] / len;
  }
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

KDObjectHandle GetActiveSymbolDef() {
  const ObjectId id = State().activeSymbol;
  return id && Doc().Find(id) ? H(id) : nullptr;
}

// The click being handled is the tool's latest point.
void GetClickPoint(WorldPt* pt) {
  const ToolState& t = ToolState::Of(*Host::Current());
  if (pt && !t.points.empty()) *pt = XY(t.points.back().x, t.points.back().y);
}

KDObjectHandle PlaceSymbolDefinition(KDObjectHandle definition, const WorldPt& location, double angle) {
  const Object* def = ObjOf(definition, {kSymDefNode});
  if (!def) return nullptr;
  const ObjectId defId = def->id;
  Object& symbol = Doc().NewObject(kSymbolNode);
  symbol.definition = defId;
  symbol.location = WorldPt3{location.x, location.y, 0};
  symbol.rotation = angle;
  return H(&symbol);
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

void Install(Host& host) {
  YD_ROUTINE_SET(host, GetActiveSymbolDef, GetActiveSymbolDef);
  YD_ROUTINE_SET(host, GetClickPoint, GetClickPoint);
  YD_ROUTINE_SET(host, PlaceSymbolDefinition, PlaceSymbolDefinition);
  YD_ROUTINE_SET(host, PointDistanceToObject, PointDistanceToObject);
  YD_ROUTINE_SET(host, MoveObjectAfter, MoveObjectAfter);
  YD_ROUTINE_SET(host, RelinkObject, MoveObjectAfter);
  YD_ROUTINE_SET(host, DeselectAll, DeselectAll);
  YD_ROUTINE_SET(host, EndToolAction, EndToolAction);
  YD_ROUTINE_SET(host, GetToolPointId, GetToolPointId);
  YD_ROUTINE_SET(host, IsPointInPolygon, IsPointInPolygon);
  YD_ROUTINE_SET(host, GetObjectLength, GetObjectLength);
  YD_ROUTINE_SET(host, PixelsToWorldLength, PixelsToWorldLength);
  YD_ROUTINE_SET(host, DrawRect, DrawRect);
  YD_ROUTINE_SET(host, DrawHostFeedback, DrawHostFeedback);

  SDKHandlers& sdk = host.SDK();
  sdk.On<Op::EnableModeGroup>([](int16_t group, bool enable) { State().modeGroupsEnabled[group] = enable; });
  sdk.On<Op::IsPointInObject>([](KDObjectHandle h, const WorldPt& p) {
    const Object* o = Obj(h);
    return o && InsideObject(Doc(), *o, p);
  });
  sdk.On<Op::IsViewIn3D>([]() { return false; });
  sdk.On<Op::Point3DToLayerPoint>([](const WorldPt3& p, WorldPt& out) { out = XY(p.x, p.y); });
  sdk.On<Op::InitToolSession>([](void*, bool) {});
  sdk.On<Op::GetEditMode>([]() -> int16_t { return 0; });
  sdk.On<Op::WorldToLayerVector>([](WorldPt&) {});
  sdk.On<Op::CreatePolyline>([]() { return H(&Doc().NewObject(kPolylineNode)); });
  sdk.On<Op::DrawScreenLine>([](const WorldPt& a, const WorldPt& b) {
    Feedback("screen-line").points = {WorldPt3{a.x, a.y, 0}, WorldPt3{b.x, b.y, 0}};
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
}

HostPart part("offset tools", &Install);

}  // namespace

const std::vector<std::string>& OffsetRequestLog() { return State().log; }
int ModeGroupEnabled(int16_t group) {
  auto it = State().modeGroupsEnabled.find(group);
  return it == State().modeGroupsEnabled.end() ? -1 : it->second ? 1 : 0;
}

}  // namespace ydhost
