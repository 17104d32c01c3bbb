// What the interactive tools ask of the host beyond the tool points of
// ToolState.cpp: clicked points in the plane, the screen and 3D, the object
// under the cursor, one-text messages, the tool data bar (cleared, labelled,
// filled, its mode and option), the host's status answers, preview
// lines and segment highlights, the current working plane and the point
// conversions between a plane, the layer and the world, one object's
// highlight and mark, and the geometry reads of scratch shapes.
//
// Planes: this host's planes are horizontal. A plane id is 0 for the layer
// plane or the id of a layer (its elevation is the plane's height); a point
// of a plane is the world point's x and y.
#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdlib>
#include <cstring>
#include <map>
#include <ostream>

#include "document/Geometry.h"
#include "document/Routines.h"
#include "text/HostText.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"
#include "ydhost/UIToolState.h"
#include "ydhost/UserFrame.h"

namespace ydhost {

namespace {

using namespace routines;
namespace Info = YDFC::Routines::Info;
namespace Op = YDFC::SDKOps;

struct FrameState {
  WorkingPlaneRecord plane;
  int32_t dataBarMode = 0;
  int16_t dataBarOption = 0;
  std::vector<std::string> log;  // tool requests and marks, for tests
  std::vector<ObjectId> highlighted;
};
FrameState& Frames() { return PartStateOf<FrameState>(*Host::Current(), "extensions.tool-frames"); }
ToolState& Tool() { return ToolState::Of(*Host::Current()); }

WorldPt XY(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}

void Feedback(const char* op, std::vector<WorldPt3> points) {
  auto& list = Tool().feedback;
  list.emplace_back();
  list.back().op = op;
  list.back().points = std::move(points);
}

UIDataBarField& Field(int16_t field) { return Tool().dataBar[field]; }

int32_t DefaultFeedbackPoints() {
  const ToolState& t = Tool();
  return int32_t(t.points.size()) + (t.hasCurrent ? 1 : 0);
}

constexpr double kPick = 1.0;

// Whether an object's drawing passes within the pick distance of p (part 2)
// or its closed outline holds p (part 1). A parametric object is drawn by its
// members in its own frame, so p is taken into that frame and its members
// are tried in turn; a member that draws a single point (a locus) is hit
// within the pick distance of it. A text, which has no outline, is hit in
// the box it is drawn in (part 1). Objects of other kinds are hit by their
// own outline.
bool Hits(const Document& doc, const Object& o, const WorldPt& p, int16_t& part, bool member = false) {
  // A symbol among a parametric object's drawing draws its definition in
  // its own frame the same way.
  const bool symbol = member && o.type == kSymbolNode && o.definition;
  // A group among it draws its members where they stand.
  const bool group = member && o.type == kGroupNode;
  if (o.type == kParametricNode || symbol || group) {
    const WorldPt local = group ? p : geom::Unplace(o, p);
    bool hit = false;
    for (ObjectId id : doc.ListOf(symbol ? o.definition : o.id, ListKind::Members)) {
      const Object* m = doc.Find(id);
      int16_t mp = 0;
      if (!m || !m->visible || !Hits(doc, *m, local, mp, true)) continue;
      if (!hit || mp > part) part = mp;
      hit = true;
    }
    return hit;
  }
  if (o.type == kTextNode) {
    WorldRect box;
    if (!geom::Bounds(doc, o, box)) return false;
    const bool in = p.x >= box.left - kPick && p.x <= box.right + kPick && p.y >= box.bottom - kPick &&
                    p.y <= box.top + kPick;
    if (in) part = 1;
    return in;
  }
  geom::Path path = geom::Outline(doc, o);
  const bool locus = member && (o.type == kLocusNode || o.type == kLocus3DNode);
  if (locus) path.points = {XY(o.location.x, o.location.y)};
  if (path.points.size() < (locus ? 1u : 2u)) return false;
  const size_t n = path.points.size(), segments = n == 1 ? 1 : (path.closed ? n : n - 1);
  for (size_t i = 0; i < segments; ++i) {
    const WorldPt& a = path.points[i];
    const WorldPt& b = path.points[(i + 1) % n];
    const double dx = b.x - a.x, dy = b.y - a.y, l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / l2 : 0;
    t = std::fmax(0, std::fmin(1, t));
    if (std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy)) <= kPick) {
      part = 2;
      return true;
    }
  }
  bool inside = false;
  if (path.closed) {
    for (size_t i = 0, j = n - 1; i < n; j = i++) {
      const WorldPt& a = path.points[i];
      const WorldPt& b = path.points[j];
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
  }
  if (inside) part = 1;
  return inside;
}

// The object a hit test finds under a point: the last drawn (topmost) object
// of the active layer that Hits. The object under the cursor and the object
// at a point both come from here.
KDObjectHandle ObjectAt(const WorldPt& p, int16_t& part) {
  Document& doc = Doc();
  const ObjectId layer = doc.State().activeLayer;
  KDObjectHandle found = nullptr;
  part = 0;
  for (ObjectId id : doc.ListOf(layer, ListKind::Members)) {
    const Object* o = doc.Find(id);
    int16_t hit = 0;
    if (!o || !o->visible || !Hits(doc, *o, p, hit)) continue;
    found = H(id);
    part = hit;
  }
  return found;
}

WorldPt CursorXY() {
  const ToolState& t = Tool();
  return XY(t.current.x, t.current.y);
}

bool SameMatrix(const TransformMatrix& a, const TransformMatrix& b) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c)
      if (std::fabs(a.mat[r][c] - b.mat[r][c]) > 1e-9) return false;
  return true;
}

// The nearest point of an outline (2D, 3D polygon or curve) to p.
bool Closest(const Object& o, const WorldPt3& p, WorldPt3& out) {
  std::vector<WorldPt3> pts;
  bool closed = o.closed;
  if (o.curve) {
    for (const CurvePiece& piece : *o.curve) pts.insert(pts.end(), piece.points.begin(), piece.points.end());
    closed = false;
  } else if (o.type == kPoly3DNode) {
    pts = o.verts3;
  } else {
    geom::Path path = geom::Outline(Doc(), o);
    for (const WorldPt& q : path.points) pts.push_back(WorldPt3{q.x, q.y, 0});
    closed = path.closed;
  }
  if (pts.empty()) return false;
  double best = std::numeric_limits<double>::infinity();
  const size_t n = pts.size(), segments = pts.size() == 1 ? 1 : (closed ? n : n - 1);
  for (size_t i = 0; i < segments; ++i) {
    const WorldPt3& a = pts[i];
    const WorldPt3& b = pts[(i + 1) % n];
    const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z, l2 = dx * dx + dy * dy + dz * dz;
    double t = l2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy + (p.z - a.z) * dz) / l2 : 0;
    t = std::fmax(0, std::fmin(1, t));
    const WorldPt3 f{a.x + t * dx, a.y + t * dy, a.z + t * dz};
    const double d = std::sqrt((p.x - f.x) * (p.x - f.x) + (p.y - f.y) * (p.y - f.y) + (p.z - f.z) * (p.z - f.z));
    if (d < best) best = d, out = f;
  }
  return true;
}

void UnderToolCursor(KDObjectHandle* object, int16_t* part, int32_t* extra) {
  int16_t p = 0;
  KDObjectHandle h = Tool().hasCurrent ? ObjectAt(CursorXY(), p) : nullptr;
  Put(object, h);
  Put(part, p);
  Put(extra, int32_t(0));
}

// Host variables of the tools: kept by number (406 a 16-bit value, the
// others one byte). Number 9999, as a variable and as a preference, is
// passed an integer in place of the value's address: the host takes the
// pointer's value and never reads through it. The tools' preferences have
// their defaults in the document's table (Document.cpp).
constexpr int16_t kIntegerInPointer = 9999;
size_t ValueSize(int16_t number) {
  switch (number) {
    case 406: return 2;
    default: return 1;
  }
}
bool ToolVariable(int16_t number) {
  switch (number) {
    case 406:
    case 409:
    case 476:
    case 1007:
    case 1099: return true;
    default: return false;
  }
}
struct ToolValues {
  std::map<int16_t, std::vector<uint8_t>> variables, preferences;
  std::vector<intptr_t> passedIntegers;
};
ToolValues& Values() { return PartStateOf<ToolValues>(*Host::Current(), "extensions.tool-values"); }
bool Read(std::map<int16_t, std::vector<uint8_t>>& from, int16_t number, void* value) {
  auto it = from.find(number);
  std::vector<uint8_t> bytes = it == from.end() ? std::vector<uint8_t>(ValueSize(number), 0) : it->second;
  // Variable 1007 (highlight what a tool would act on) is on unless set.
  if (it == from.end() && number == 1007) bytes[0] = 1;
  if (value) std::memcpy(value, bytes.data(), bytes.size());
  return value != nullptr;
}
bool Write(std::map<int16_t, std::vector<uint8_t>>& to, int16_t number, const void* value) {
  if (number == kIntegerInPointer) {
    Values().passedIntegers.push_back(reinterpret_cast<intptr_t>(value));
    return true;
  }
  if (!value) return false;
  std::vector<uint8_t> bytes(ValueSize(number));
  std::memcpy(bytes.data(), value, bytes.size());
  to[number] = bytes;
  return true;
}
Info::SetPreference::Fn gPreviousSetPreference = nullptr;
bool SetToolPreference(int16_t number, const void* value, bool flag) {
  if (number == kIntegerInPointer) return Write(Values().preferences, number, value);
  return gPreviousSetPreference ? gPreviousSetPreference(number, value, flag) : false;
}

void InstallToolFrames(Host& host) {
  SDKHandlers& sdk = host.SDK();
  RoutineTable& r = host.Routines();

  // The tools' variables, preferences and requests.
  gPreviousSetPreference = r.Get<Info::SetPreference>();
  r.Set<Info::SetPreference>(&SetToolPreference);
  {
    SDKHandlers::Handler<Op::GetHostVariable> before;
    if (const auto* previous = sdk.Get<Op::GetHostVariable>()) before = *previous;
    sdk.On<Op::GetHostVariable>([before](int16_t number, void* value) {
      if (ToolVariable(number)) return Read(Values().variables, number, value);
      return before ? before(number, value) : false;
    });
    SDKHandlers::Handler<Op::SetHostVariable> beforeSet;
    if (const auto* previous = sdk.Get<Op::SetHostVariable>()) beforeSet = *previous;
    sdk.On<Op::SetHostVariable>([beforeSet](short number, const void* value) {
      if (ToolVariable(number) || number == kIntegerInPointer) return Write(Values().variables, number, value);
      return beforeSet ? beforeSet(number, value) : false;
    });
  }
  // 5573 with its 'Edit' block and 20864 are only noted.
  host.Requests()[5573] = [](void* in, void*) {
    uint32_t code = 0;
    if (in) std::memcpy(&code, in, sizeof code);
    Frames().log.push_back("request 5573 " + std::string{char(code >> 24), char(code >> 16), char(code >> 8), char(code)});
    return true;
  };
  host.Requests()[20864] = [](void*, void*) {
    Frames().log.push_back("request 20864");
    return true;
  };

  // Messages.
  sdk.On<Op::AlertMessage>([&host](const TXString& text) {
    UIModel::Of(host).Alert(UIAlert{"message", {Text(text)}, 0});
  });
  sdk.On<Op::ShowNote>([&host](const TXString& text) { UIModel::Of(host).Alert(UIAlert{"note", {Text(text)}, 0}); });

  // Tool points: the stand-in's screen and planes show layer coordinates.
  sdk.On<Op::GetToolPointCount>([]() { return int32_t(Tool().points.size()); });
  auto point2 = [](int32_t index, WorldPt& out) {
    const ToolState& t = Tool();
    if (index < 0 || size_t(index) >= t.points.size()) return false;
    out = XY(t.points[size_t(index)].x, t.points[size_t(index)].y);
    return true;
  };
  sdk.On<Op::GetToolPoint>(point2);
  sdk.On<Op::GetToolPointInPlane>(point2);
  sdk.On<Op::GetToolPointScreen>(point2);
  sdk.On<Op::GetToolPoint3D>([](int32_t index, WorldPt3& out) {
    const ToolState& t = Tool();
    if (index < 0 || size_t(index) >= t.points.size()) return false;
    out = t.points[size_t(index)];
    return true;
  });
  sdk.On<Op::GetCursorPointInPlane>([](WorldPt& out) {
    if (!Tool().hasCurrent) return false;
    out = CursorXY();
    return true;
  });
  sdk.On<Op::RejectToolPoint>([]() {
    ToolState& t = Tool();
    if (!t.points.empty()) t.points.pop_back();
    Frames().log.push_back("reject tool point");
  });
  sdk.On<Op::CancelToolAction>([]() {
    Tool().ClearPoints();
    Frames().log.push_back("cancel tool action");
  });
  sdk.On<Op::UpdateToolState>([]() { Frames().log.push_back("update tool state"); });
  sdk.On<Op::GetStatusForOnePoint>([]() {
    const auto& s = Tool().status;
    auto it = s.find(0);
    return it == s.end() ? int32_t(0) : it->second;
  });

  // The object at a point: the host's one hit test, which the object under
  // the cursor and under the last click use as well.
  sdk.On<Op::PickObjectAtPoint>([](const WorldPt& p) {
    int16_t part = 0;
    return ObjectAt(p, part);
  });
  sdk.On<Op::GetObjectUnderCursor_2>([](KDObjectHandle& object, int16_t& part, int32_t& extra) {
    UnderToolCursor(&object, &part, &extra);
  });
  sdk.On<Op::FindObjectUnderCursor>([](int16_t) -> KDObjectHandle {
    int16_t p = 0;
    return Tool().hasCurrent ? ObjectAt(CursorXY(), p) : nullptr;
  });
  // The 3D edge of a 3D polygon under the cursor: the side nearest the
  // cursor in plan, within the pick distance; other objects have none here.
  sdk.On<Op::GetEdgeUnderCursor3D>([](int32_t, KDObjectHandle h, WorldPt3& a, WorldPt3& b) {
    const Object* o = Obj(h);
    if (!o || o->type != kPoly3DNode || o->verts3.size() < 2 || !Tool().hasCurrent) return false;
    const WorldPt c = CursorXY();
    const std::vector<WorldPt3>& v = o->verts3;
    const size_t n = v.size(), segments = o->closed ? n : n - 1;
    double best = 1.0;
    bool found = false;
    for (size_t i = 0; i < segments; ++i) {
      const WorldPt3 &p = v[i], &q = v[(i + 1) % n];
      const double dx = q.x - p.x, dy = q.y - p.y, l2 = dx * dx + dy * dy;
      const double t = l2 > 0 ? std::fmax(0, std::fmin(1, ((c.x - p.x) * dx + (c.y - p.y) * dy) / l2)) : 0;
      const double d = std::hypot(c.x - (p.x + t * dx), c.y - (p.y + t * dy));
      if (d > best) continue;
      best = d, found = true, a = p, b = q;
    }
    return found;
  });

  // The data bar.
  auto clear = []() {
    Tool().dataBar.clear();
    Frames().log.push_back("data bar cleared");
  };
  sdk.On<Op::ClearDataBar>(clear);
  sdk.On<Op::GetDataBarMode>([]() { return Frames().dataBarMode; });
  sdk.On<Op::SetDataBarFieldLabel>([](int16_t field, int32_t kind, const TXString& label) {
    UIDataBarField& f = Field(field);
    f.kind = kind;
    f.label = Text(label);
  });
  sdk.On<Op::SetDataBarFieldNumber>([](int16_t field, double value) {
    Field(field).value = FromUtf8(std::to_string(value));
  });
  sdk.On<Op::SetDataBarFieldText>([](int16_t field, const TXString& text) { Field(field).value = Text(text); });
  sdk.On<Op::SetDataBarOption>([](int16_t option) { Frames().dataBarOption = option; });

  // The host's status answers, as `tool-status` sets them.

  // Feedback.
  // The default feedback answers how many points it drew through: the
  // tool's points and the cursor's.
  sdk.On<Op::DrawDefaultToolFeedback>([]() {
    Feedback("default", {});
    return DefaultFeedbackPoints();
  });
  sdk.On<Op::DrawDefaultToolFeedback3D>([]() {
    Feedback("default3d", {});
    return DefaultFeedbackPoints();
  });
  sdk.On<Op::DrawPreviewLine>([](const WorldPt& a, const WorldPt& b, int32_t) {
    Feedback("preview", {WorldPt3{a.x, a.y, 0}, WorldPt3{b.x, b.y, 0}});
  });
  sdk.On<Op::HighlightSegment>([](const WorldPt& a, const WorldPt& b) {
    Feedback("highlight", {WorldPt3{a.x, a.y, 0}, WorldPt3{b.x, b.y, 0}});
  });
  sdk.On<Op::HighlightSegment3D>([](const WorldPt3& a, const WorldPt3& b) { Feedback("highlight3d", {a, b}); });
  // Routine 671: one object's selection highlight on or off.
  r.Set<Info::Routine671>([](void* object, uint8_t on) {
    if (!Obj(static_cast<KDObjectHandle>(object))) return;
    auto& list = Frames().highlighted;
    const ObjectId id = Document::IdOf(static_cast<KDObjectHandle>(object));
    list.erase(std::remove(list.begin(), list.end(), id), list.end());
    if (on) list.push_back(id);
  });
  // Routine 616: an object's mark, which the headless host only notes.
  r.Set<Info::Routine616>([](void* object, uint8_t on) {
    KDObjectHandle h = static_cast<KDObjectHandle>(object);
    Frames().log.push_back(std::string("mark ") + (h ? std::to_string(Document::IdOf(h)) : "none") +
                           (on ? " on" : " off"));
  });

  // Objects.
  // The first selected object of the document: the one host routine 206
  // finds where new objects go, else the first selected object of the
  // layers in their order (an import may leave its objects selected on a
  // layer of its own).
  sdk.On<Op::GetFirstSelectedObject>([&host]() -> KDObjectHandle {
    auto first = host.Routines().Get<Info::FirstSelectedObject>();
    if (KDObjectHandle h = first ? first() : nullptr) return h;
    Document& doc = Doc();
    for (ObjectId layer : doc.ListOf(0, ListKind::Layers))
      for (ObjectId id : doc.ListOf(layer, ListKind::Members))
        if (const Object* o = doc.Find(id); o && o->selected) return H(id);
    return nullptr;
  });
  sdk.On<Op::GetActiveLayer>([]() { return H(Doc().State().activeLayer); });
  sdk.On<Op::GetLayerView>([&host](KDObjectHandle layer) -> int16_t {
    auto view = host.Routines().Get<Info::GetLayerView>();
    return view ? view(layer) : int16_t(-1);
  });
  sdk.On<Op::GetInsertionContainer>([&host]() -> KDObjectHandle {
    const auto* current = host.SDK().Get<Op::GetCurrentContainer>();
    return current ? (*current)() : H(Doc().State().activeLayer);
  });
  sdk.On<Op::GetObjectTypeCode>([](KDObjectHandle h) -> int16_t {
    const Object* o = Obj(h);
    return o ? o->type : int16_t(0);
  });
  sdk.On<Op::IsObjectLocked>([](KDObjectHandle h) {
    const Object* o = Obj(h);
    return o && o->locked;
  });
  sdk.On<Op::SetObjectLocked>([&host](KDObjectHandle h, bool locked) {
    if (auto set = host.Routines().Get<Info::SetObjectLocked>()) set(h, locked);
  });
  // 2D objects outside a working plane lie in the screen plane.
  sdk.On<Op::IsScreenPlaneObject>([&host](KDObjectHandle h) {
    const Object* o = Obj(h);
    // Planar line work, and rounded rectangles (kind 13).
    if (!o || !(geom::IsPlanarLineKind(o->type) || o->type == 13)) return false;
    const auto* ref = host.SDK().Get<Op::GetPlanarRef>();
    return !ref || (*ref)(h) == 0;
  });
  sdk.On<Op::DuplicateObject>([&host](KDObjectHandle h) -> KDObjectHandle {
    auto duplicate = host.Routines().Get<Info::DuplicateObject>();
    return duplicate ? duplicate(h) : nullptr;
  });
  sdk.On<Op::RecordBeforeChange>([](KDObjectHandle h) {
    if (Obj(h) && Doc().EventOpen()) Doc().RecordChange(Document::IdOf(h));
  });
  sdk.On<Op::CreatePolygonFromObject>([&host](KDObjectHandle h, bool flag, int16_t segments) -> KDObjectHandle {
    auto convert = host.Routines().Get<Info::ConvertToPolygonRes>();
    return convert ? convert(h, flag, segments) : nullptr;
  });

  // Geometry reads.
  // Lines and straight walls.
  // An arc answers the points of its ellipse at its start and at its end
  // (start plus sweep).
  sdk.On<Op::GetLineEndpoints>([](KDObjectHandle h, WorldPt& a, WorldPt& b) {
    if (const Object* arc = ObjOf(h, {kArcNode})) {
      const WorldRect& e = arc->box;
      const double cx = (e.left + e.right) / 2, cy = (e.top + e.bottom) / 2;
      const double rx = std::fabs(e.right - e.left) / 2, ry = std::fabs(e.top - e.bottom) / 2;
      auto at = [&](double deg) {
        return WorldPt{cy + ry * std::sin(deg * geom::kDegToRad), cx + rx * std::cos(deg * geom::kDegToRad)};
      };
      a = at(arc->startAngle);
      b = at(arc->startAngle + arc->sweepAngle);
      return true;
    }
    const Object* o = ObjOf(h, {kLineNode, kWallNode});
    if (!o || o->verts.size() < 2) return false;
    a = o->verts[0].pt;
    b = o->verts[1].pt;
    return true;
  });
  // Corners 1 to 4: top left, top right, bottom right, bottom left.
  sdk.On<Op::GetBoxCorner>([](KDObjectHandle h, int16_t corner, WorldPt& out) {
    const Object* o = ObjOf(h, {kBoxNode, int16_t(13)});
    if (!o || corner < 1 || corner > 4) return false;
    const WorldRect& b = o->box;
    const WorldPt corners[4] = {XY(b.left, b.top), XY(b.right, b.top), XY(b.right, b.bottom), XY(b.left, b.bottom)};
    out = corners[corner - 1];
    return true;
  });
  sdk.On<Op::IsPolyClosed>([](KDObjectHandle h) {
    const Object* o = Obj(h);
    return o && o->closed;
  });
  sdk.On<Op::GetClosestPoint>([](KDObjectHandle h, const WorldPt3& p, WorldPt3& out) {
    const Object* o = Obj(h);
    return o && Closest(*o, p, out);
  });
  sdk.On<Op::GetHostTolerance>([](int16_t kind, double& out) {
    out = kind == 5 ? 1e-6 : 1e-9;
    return true;
  });
  sdk.On<Op::IntersectLines2D>(
      [](const WorldPt& a1, const WorldPt& a2, const WorldPt& b1, const WorldPt& b2, WorldPt& out) {
        const double ux = a2.x - a1.x, uy = a2.y - a1.y, vx = b2.x - b1.x, vy = b2.y - b1.y;
        const double d = ux * vy - uy * vx;
        if (std::fabs(d) <= 1e-12 * std::fmax(1.0, std::hypot(ux, uy) * std::hypot(vx, vy))) return false;
        const double t = ((b1.x - a1.x) * vy - (b1.y - a1.y) * vx) / d;
        out = XY(a1.x + t * ux, a1.y + t * uy);
        return true;
      });
  sdk.On<Op::ReversePath>([](KDObjectHandle h) {
    const Object* o = Obj(h);
    if (!o) return;
    Object& c = Change(o);
    std::reverse(c.verts.begin(), c.verts.end());
    std::reverse(c.verts3.begin(), c.verts3.end());
    if (c.curve) {
      auto& pieces = Own(c.curve);
      std::reverse(pieces.begin(), pieces.end());
      for (CurvePiece& piece : pieces) {
        std::reverse(piece.points.begin(), piece.points.end());
        if (!piece.values.empty()) {
          const double total = piece.values.back();
          std::reverse(piece.values.begin(), piece.values.end());
          for (double& v : piece.values) v = total - v;
        }
      }
    }
  });
  sdk.On<Op::ConvertToPlanarObject>([](KDObjectHandle h) { return Obj(h) != nullptr; });

  // Planes.
  sdk.On<Op::GetWorkingPlane>([](WorkingPlaneRecord& out) {
    out = Frames().plane;
    return true;
  });
  sdk.On<Op::SetWorkingPlane>([](const WorkingPlaneRecord& plane) {
    Frames().plane = plane;
    Frames().log.push_back("working plane " + std::to_string(plane.planarRef));
    return true;
  });
  sdk.On<Op::GetObjectPlanarRef>([&host](KDObjectHandle h, int32_t& out) {
    const auto* ref = host.SDK().Get<Op::GetPlanarRef>();
    const Object* o = Obj(h);
    if (!o || !ref || HasNoPlanarReference(o->type)) return false;
    out = (*ref)(h);
    return true;
  });
  sdk.On<Op::GetScreenPlanarRef>([]() { return int32_t(0); });
  sdk.On<Op::GetCursorPlanarRef>([&host]() -> int32_t {
    const auto* active = host.SDK().Get<Op::GetActivePlanarRef>();
    return active ? (*active)() : 0;
  });
  sdk.On<Op::IsSamePlane>([](const TransformMatrix& a, const TransformMatrix& b) { return SameMatrix(a, b); });
  sdk.On<Op::IsPlanarRefScreenAligned>([](int32_t) { return false; });
  auto planeToWorld = [&host](int32_t ref, const WorldPt& p, WorldPt3& out) {
    const auto* toWorld = host.SDK().Get<Op::PlanarPointToWorld>();
    if (toWorld) return (*toWorld)(ref, p, out);
    out = WorldPt3{p.x, p.y, 0};
    return true;
  };
  sdk.On<Op::PlanarToWorldPoint>(planeToWorld);
  sdk.On<Op::PlanarPointTo3D>(planeToWorld);
  // The world's plan is the frame shown to the user.
  sdk.On<Op::LayerToWorldPoint>([](const WorldPt& p, WorldPt3& out) {
    const WorldPt w = LayerToUserFrame(p);
    out = WorldPt3{w.x, w.y, 0};
    return true;
  });
  auto flat = [](const WorldPt3& p, WorldPt& out) {
    out = XY(p.x, p.y);
    return true;
  };
  sdk.On<Op::WorldToLayerPoint>([](const WorldPt3& p, WorldPt& out) {
    out = UserFrameToLayer(XY(p.x, p.y));
    return true;
  });
  sdk.On<Op::ScreenToWorldPoint>([](const WorldPt& p, WorldPt3& out) {
    out = WorldPt3{p.x, p.y, 0};
    return true;
  });
  sdk.On<Op::WorldToPlanarPoint>([flat](int32_t, const WorldPt3& p, WorldPt& out) { return flat(p, out); });
  sdk.On<Op::ProjectPointToPlanarRef>([flat](const WorldPt3& p, int32_t, WorldPt& out) { return flat(p, out); });
  // The layer keeps the matrix (undo takes it back); a null handle is the
  // active layer.
  sdk.On<Op::SetLayerMatrix>([](KDObjectHandle h, const TransformMatrix& m) {
    if (!SameMatrix(m, TransformMatrix{})) Frames().log.push_back("layer matrix set");
    Object* layer = ObjOf(h ? h : H(Doc().State().activeLayer), {kLayerNode});
    if (layer) Own(Change(layer).layer).matrix = m;
  });
}

HostPart partToolFrames("tool frames", &InstallToolFrames, 2);

// data-bar-mode <0|1|2>: the mode the host hands the tools' data bar.
int CmdDataBarMode(Session& s, const std::vector<std::string>& args) {
  if (args.size() != 1) {
    s.Fail("usage: data-bar-mode <0|1|2>");
    return 1;
  }
  Frames().dataBarMode = std::atoi(args[0].c_str());
  return 0;
}
SessionCommand dataBarModeCmd("data-bar-mode", "data-bar-mode <0|1|2>  the tools' data-bar layout", &CmdDataBarMode);

// tool-frames-log: what the tools asked of the host (working planes, marks,
// rejected points, data-bar clears), then the objects highlighted now.
int CmdFramesLog(Session& s, const std::vector<std::string>&) {
  for (const std::string& line : Frames().log) s.out << line << "\n";
  for (ObjectId id : Frames().highlighted) s.out << "highlighted " << id << "\n";
  return 0;
}
SessionCommand framesLogCmd("tool-frames-log", "tool-frames-log  the tools' plane, mark and data-bar requests, highlights",
                            &CmdFramesLog);

// line <label> <x0> <y0> <x1> <y1>, oval <label> <x0> <y0> <x1> <y1> [rotation]
// and lock <label>: the shapes the tool demos draw on.
bool Numbers(const std::vector<std::string>& args, size_t from, std::vector<double>& out) {
  for (size_t i = from; i < args.size(); ++i) {
    char* end = nullptr;
    const double v = std::strtod(args[i].c_str(), &end);
    if (!end || *end) return false;
    out.push_back(v);
  }
  return true;
}
int CmdLine(Session& s, const std::vector<std::string>& args) {
  std::vector<double> v;
  if (args.size() != 5 || !Numbers(args, 1, v)) {
    s.Fail("usage: line <label> <x0> <y0> <x1> <y1>");
    return 1;
  }
  Object& o = s.host.Doc().NewObject(kLineNode);
  o.verts = {Vertex{XY(v[0], v[1])}, Vertex{XY(v[2], v[3])}};
  Extensions::Of(s.host).named[args[0]] = H(&o);
  s.out << "line " << args[0] << "\n";
  return 0;
}
SessionCommand lineCmd("line", "line <label> <x0> <y0> <x1> <y1>", &CmdLine);
int CmdOval(Session& s, const std::vector<std::string>& args) {
  std::vector<double> v;
  if ((args.size() != 5 && args.size() != 6) || !Numbers(args, 1, v)) {
    s.Fail("usage: oval <label> <x0> <y0> <x1> <y1> [rotation]");
    return 1;
  }
  Object& o = s.host.Doc().NewObject(kOvalNode);
  o.box = WorldRect{std::max(v[1], v[3]), std::min(v[0], v[2]), std::min(v[1], v[3]), std::max(v[0], v[2])};
  if (v.size() == 5) o.rotation = v[4];
  Extensions::Of(s.host).named[args[0]] = H(&o);
  s.out << "oval " << args[0] << "\n";
  return 0;
}
SessionCommand ovalCmd("oval", "oval <label> <x0> <y0> <x1> <y1> [rotation]", &CmdOval);
int CmdLock(Session& s, const std::vector<std::string>& args) {
  KDObjectHandle h = args.size() == 1 ? LabelledObject(s, args[0]) : nullptr;
  if (!h) {
    s.Fail("usage: lock <label>");
    return 1;
  }
  s.host.Doc().Change(Document::IdOf(h)).locked = true;
  return 0;
}
SessionCommand lockCmd("lock", "lock <label>", &CmdLock);

}  // namespace

// For tests: the objects whose selection highlight a tool switched on.
YDHOST_API std::vector<ObjectId> ToolHighlightedObjects() { return Frames().highlighted; }
YDHOST_API const std::vector<std::string>& ToolFramesLog() { return Frames().log; }

}  // namespace ydhost
