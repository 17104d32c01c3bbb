// Symbols inserted in walls and what the host reports about symbols: a
// symbol break keeps its symbol at the break's place along the wall, turned
// with the wall, a break rewritten with another symbol lets go of the one
// it held, and a break whose symbol is deleted keeps a copy of its own in
// its place; the kind of a symbol definition (plan only, plan and 3D, 3D only); the
// type flags of an object type (drawn, container, 3D); the projection of the
// active view, which a session may set; a placed symbol instance takes the
// records its definition carries.
#include <algorithm>
#include <cmath>
#include <functional>
#include <cstring>

#include "HostWalls.h"
#include "ISDK.h"
#include "ydhost/Extensions.h"
#include "document/Geometry.h"
#include "document/Routines.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

using namespace routines;

constexpr uint32_t kDrawnFlag = 0x1, kContainerFlag = 0x4, kPlanarFlag = 0x8, k3DFlag = 0x10;

bool ContainerType(int16_t t) { return t == kGroupNode || t == kSymDefNode || t == kParametricNode; }
// The objects drawn in the plan plane only: lines, rectangles, ovals,
// polygons, arcs, texts, rounded rectangles, loci and polylines.
bool PlanarType(int16_t t) {
  switch (t) {
    case kLineNode: case kBoxNode: case kOvalNode: case kPolygonNode: case kArcNode: case kTextNode: case 13:
    case kLocusNode: case kPolylineNode:
      return true;
    default:
      return false;
  }
}
bool ThreeDType(int16_t t) {
  switch (t) {
    case kLocus3DNode: case kExtrudeNode: case kPoly3DNode: case kSweepNode: case 40: case kWallNode:
    case kCSGTreeNode: case kRoundWallNode: case kNurbsSurfaceNode:
      return true;
    default:
      return false;
  }
}

bool Has3D(const Document& doc, const Object& o, int depth = 0) {
  if (depth > 32) return false;
  if (o.type == kSymbolNode) {
    const Object* def = doc.Find(o.definition);
    return def && Has3D(doc, *def, depth + 1);
  }
  if (ThreeDType(o.type)) return true;
  for (ObjectId m : doc.ListOf(o.id, ListKind::Members))
    if (const Object* member = doc.Find(m); member && Has3D(doc, *member, depth + 1)) return true;
  return false;
}

// Whether the object has a part drawn only in plan: a plan object, or a
// group, symbol or plug-in object holding one.
bool Has2D(const Document& doc, const Object& o, int depth = 0) {
  if (depth > 32) return false;
  if (o.type == kSymbolNode) {
    const Object* def = doc.Find(o.definition);
    return def && Has2D(doc, *def, depth + 1);
  }
  if (ThreeDType(o.type)) return false;
  if (o.type != kGroupNode && o.type != kSymDefNode && o.type != kParametricNode) return true;
  for (ObjectId m : doc.ListOf(o.id, ListKind::Members))
    if (const Object* member = doc.Find(m); member && Has2D(doc, *member, depth + 1)) return true;
  return false;
}

// The symbol a kind-1 break holds (the handle at the start of its data).
KDObjectHandle BreakSymbol(const WallBreak& b) {
  if (b.kind != 1 || b.data.size() < sizeof(KDObjectHandle)) return nullptr;
  KDObjectHandle h;
  std::memcpy(&h, b.data.data(), sizeof h);
  return h;
}

// The symbol of a break is a member of the wall and stands at the break's
// place on the wall's axis, turned with the wall there.
void PlaceBreakSymbol(const Object& wall, const WallBreak& b) {
  Document& doc = Doc();
  KDObjectHandle h = BreakSymbol(b);
  Object* s = h && doc.IsValid(h) ? doc.Get(h) : nullptr;
  WorldPt at, across;
  const bool plugin = s && s->type == kParametricNode;
  if (!s || (s->type != kSymbolNode && !plugin) || !geom::WallPoint(wall, b.offset, at, across)) return;
  // The wall holds the symbol as its member, as it holds its openings.
  if (s->links.owner != wall.id || s->links.list != ListKind::Members) {
    const ObjectId id = s->id;
    doc.Unlink(id);
    doc.LinkAtEnd(id, wall.id, ListKind::Members);
    s = doc.Find(id);
  }
  Object& c = Change(s);
  c.location.x = at.x;
  c.location.y = at.y;
  // Along the wall: the sideways direction turned back a quarter.
  c.rotation = std::atan2(-across.x, across.y) / geom::kDegToRad;
  if (b.data.size() >= sizeof(WallSymbolBreakData)) {
    WallSymbolBreakData data;
    std::memcpy(&data, b.data.data(), sizeof data);
    if (std::isfinite(data.height)) c.location.z = data.height;
  }
  // A plug-in object draws itself for the wall it now stands in.
  if (plugin) Extensions::Of(*Host::Current()).Recalculate(h);
}

YDFC::Routines::Info::AddWallBreak::Fn gAddBreak = nullptr;

// A plug-in object (a door, a window) handed to a new symbol break stands in
// the wall at the break's place; symbols stay where their callers put them
// (a tool may hand one symbol to many breaks).
int16_t AddWallBreakPlacing(KDObjectHandle wall, double* offset, int16_t kind, void* data) {
  const int16_t index = gAddBreak ? gAddBreak(wall, offset, kind, data) : int16_t(-1);
  const Object* w = ObjOf(wall, {kWallNode, kRoundWallNode});
  if (index < 0 || kind != 1 || !w || !w->wall || size_t(index) >= w->wall->breaks.size()) return index;
  const WallBreak& b = w->wall->breaks[size_t(index)];
  KDObjectHandle held = BreakSymbol(b);
  const Object* o = held && Doc().IsValid(held) ? Doc().Get(held) : nullptr;
  if (o && o->type == kParametricNode) PlaceBreakSymbol(*w, b);
  return index;
}

YDFC::Routines::Info::DeleteObject::Fn gDelete = nullptr;

// An object inserted into a wall with a symbol break is the wall's: a
// caller hands the break an object, puts it into the wall and deletes its
// own, and the wall keeps the insert. Each break that names the object
// being deleted takes a copy of it first, standing in its wall at the
// break's place, and names the copy from then on. Deleting the wall takes
// its inserts with it (they go with the wall, not through this routine).
void DeleteObjectKeepingInserts(KDObjectHandle obj, bool withUndo) {
  Document& doc = Doc();
  const Object* o = obj && doc.IsValid(obj) ? doc.Get(obj) : nullptr;
  if (o && (o->type == kSymbolNode || o->type == kParametricNode)) {
    const ObjectId id = o->id;
    for (ObjectId w = 1; w < ObjectId(doc.SlotCount()); ++w) {
      const Object* wall = doc.Find(w);
      if (!wall || (wall->type != kWallNode && wall->type != kRoundWallNode) || !wall->wall) continue;
      for (size_t i = 0; i < wall->wall->breaks.size(); ++i) {
        if (BreakSymbol(wall->wall->breaks[i]) != obj) continue;
        const Object* copy = doc.Duplicate(id);
        if (!copy) break;
        const KDObjectHandle held = H(copy);
        WallBreak& b = Own(Change(doc.Find(w)).wall).breaks[i];
        std::memcpy(b.data.data(), &held, sizeof held);
        PlaceBreakSymbol(*doc.Find(w), b);
        wall = doc.Find(w);
      }
    }
  }
  if (gDelete) gDelete(obj, withUndo);
}

YDFC::Routines::Info::SetWallBreak::Fn gSetBreak = nullptr;

void SetWallBreakPlacing(KDObjectHandle wall, int16_t index, double* offset, int16_t kind, void* data) {
  Object* w = ObjOf(wall, {kWallNode, kRoundWallNode});
  KDObjectHandle before = nullptr;
  if (w && w->wall && index >= 0 && size_t(index) < w->wall->breaks.size())
    before = BreakSymbol(w->wall->breaks[size_t(index)]);
  if (gSetBreak) gSetBreak(wall, index, offset, kind, data);
  w = ObjOf(wall, {kWallNode, kRoundWallNode});
  if (!w || !w->wall) return;
  // The symbol the rewritten break holds now, kept at that break.
  KDObjectHandle now = nullptr;
  if (kind == 1 && data) std::memcpy(&now, data, sizeof now);
  // Only a symbol is moved with a rewritten break: a plug-in object stands
  // where it was placed when the break was made, and whoever rewrites the
  // break moves it as it needs.
  const Object* held = now && Doc().IsValid(now) ? Doc().Get(now) : nullptr;
  for (const WallBreak& b : w->wall->breaks)
    if (held && held->type == kSymbolNode && BreakSymbol(b) == now) {
      PlaceBreakSymbol(*w, b);
      break;
    }
  // The symbol the break held belonged to the wall: it goes with the break
  // unless another break still holds it.
  Document& doc = Doc();
  if (!before || before == now || !doc.IsValid(before)) return;
  for (const WallBreak& b : w->wall->breaks)
    if (BreakSymbol(b) == before) return;
  const ObjectId id = Document::IdOf(before);
  if (doc.EventOpen()) doc.RecordDelete(id);
  doc.Delete(id);
}

int16_t gViewProjection = 7;

YDFC::Routines::Info::PlaceSymbolByName::Fn gPlace = nullptr;

// A new instance carries copies of the records attached to its definition.
KDObjectHandle PlaceSymbolWithRecords(const TXString& name, const WorldPt& location, double angle) {
  KDObjectHandle h = gPlace ? gPlace(name, location, angle) : nullptr;
  Document& doc = Doc();
  Object* s = h ? doc.Get(h) : nullptr;
  if (!s) return h;
  const ObjectId instance = s->id, definition = s->definition;
  for (ObjectId id : doc.ListOf(definition, ListKind::Aux)) {
    const Object* r = doc.Find(id);
    if (!r || r->type != kRecordNode) continue;
    Object* copy = doc.Duplicate(id);
    if (!copy) continue;
    const ObjectId c = copy->id;
    doc.Unlink(c);
    doc.LinkAtEnd(c, instance, ListKind::Aux);
  }
  return h;
}

void InstallWallSymbols(Host& host) {
  using namespace YDFC::SDKOps;
  SDKHandlers& sdk = host.SDK();
  // The kind of a symbol definition: 0 without a 3D part, 1 with plan and
  // 3D parts, 2 with 3D parts only; -1 for anything else.
  sdk.On<GetSymbolDefinitionKind>([](KDObjectHandle h) -> int16_t {
    const Object* d = ObjOf(h, {kSymDefNode});
    if (!d) return -1;
    if (!Has3D(Doc(), *d)) return 0;
    return Has2D(Doc(), *d) ? 1 : 2;
  });
  std::function<uint32_t(int16_t)> drawn;
  if (const auto* previous = sdk.Get<GetObjectTypeFlags>()) drawn = *previous;
  sdk.On<GetObjectTypeFlags>([drawn](int16_t type) -> uint32_t {
    uint32_t flags = drawn ? drawn(type) & kDrawnFlag : 0;
    if (ContainerType(type)) flags |= kContainerFlag;
    if (PlanarType(type)) flags |= kPlanarFlag;
    if (ThreeDType(type)) flags |= k3DFlag;
    return flags;
  });
  gViewProjection = 7;
  sdk.On<GetViewProjection>([]() -> int16_t { return gViewProjection; });
  gSetBreak = reinterpret_cast<YDFC::Routines::Info::SetWallBreak::Fn>(
      host.Routines().Find(YDFC::Routines::Info::SetWallBreak::selector));
  if (gSetBreak && gSetBreak != &SetWallBreakPlacing) YD_ROUTINE_SET(host, SetWallBreak, SetWallBreakPlacing);
  gAddBreak = reinterpret_cast<YDFC::Routines::Info::AddWallBreak::Fn>(
      host.Routines().Find(YDFC::Routines::Info::AddWallBreak::selector));
  if (gAddBreak && gAddBreak != &AddWallBreakPlacing) YD_ROUTINE_SET(host, AddWallBreak, AddWallBreakPlacing);
  gDelete = reinterpret_cast<YDFC::Routines::Info::DeleteObject::Fn>(
      host.Routines().Find(YDFC::Routines::Info::DeleteObject::selector));
  if (gDelete && gDelete != &DeleteObjectKeepingInserts) YD_ROUTINE_SET(host, DeleteObject, DeleteObjectKeepingInserts);
  gPlace = reinterpret_cast<YDFC::Routines::Info::PlaceSymbolByName::Fn>(
      host.Routines().Find(YDFC::Routines::Info::PlaceSymbolByName::selector));
  if (gPlace && gPlace != &PlaceSymbolWithRecords) YD_ROUTINE_SET(host, PlaceSymbolByName, PlaceSymbolWithRecords);
}
HostPart partWallSymbols("wall symbols", &InstallWallSymbols, 5);

// wall-symbol <wall> <symbol> <offset>: inserts a placed symbol into a wall
// as a symbol break at that distance along it.
int CmdWallSymbol(Session& s, const std::vector<std::string>& args) {
  double offset = 0;
  KDObjectHandle wall = args.size() == 3 ? LabelledObject(s, args[0]) : nullptr;
  KDObjectHandle symbol = args.size() == 3 ? LabelledObject(s, args[1]) : nullptr;
  Object* w = ObjOf(wall, {kWallNode, kRoundWallNode});
  if (!w || !ObjOf(symbol, {kSymbolNode}) || !ParseNumber(args[2], offset)) {
    s.Fail("usage: wall-symbol <wall> <symbol> <offset>");
    return 1;
  }
  WallBreak brk{offset, 1, std::vector<uint8_t>(32)};
  std::memcpy(brk.data.data(), &symbol, sizeof symbol);
  auto& breaks = Own(Change(w).wall).breaks;
  auto at = std::upper_bound(breaks.begin(), breaks.end(), offset,
                             [](double o, const WallBreak& x) { return o < x.offset; });
  breaks.insert(at, brk);
  PlaceBreakSymbol(*ObjOf(wall, {kWallNode, kRoundWallNode}), brk);
  s.out << "wall-symbol " << args[1] << " in " << args[0] << " at " << offset << "\n";
  return 0;
}
SessionCommand wallSymbolCmd("wall-symbol", "wall-symbol <wall> <symbol> <offset>  a symbol inserted in a wall",
                             &CmdWallSymbol);

// view-projection <code>: the projection the active view reports (7 the
// plan's top view).
int CmdViewProjection(Session& s, const std::vector<std::string>& args) {
  double v = 0;
  if (args.size() != 1 || !ParseNumber(args[0], v)) {
    s.Fail("usage: view-projection <code>");
    return 1;
  }
  gViewProjection = int16_t(v);
  return 0;
}
SessionCommand viewProjectionCmd("view-projection", "view-projection <code>  the active view's projection",
                                 &CmdViewProjection);

}  // namespace
}  // namespace ydhost
