// What the roof commands need of walls and of the document: a wall's bounds
// and its option that keeps an end's own height, its plan polygon reaching
// into the walls it joins, the outline of the selected walls, objects turned
// into 3D polygons (roofs, roof faces, slabs, extrudes) and the vertex walk of a 3D
// polygon, and the small host services of the roof dialogs.
//
// A wall's bounds are kept with the wall: a kind, a value and an offset for
// its bottom and for its top. A wall that never had its bounds set is bound
// by its own heights: the bottom at its lowest bottom, the top at its highest
// top, both of kind 0; the elevation a bound gives is its offset.
#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>
#include <functional>

#include "HostWalls.h"
#include "ISDK.h"
#include "TaggedValueRecord.h"
#include "document/Geometry.h"
#include "document/Roofs.h"
#include "document/Routines.h"
#include "document/Values.h"
#include "document/ViewGeometry.h"
#include "text/HostText.h"
#include "ydhost/Extensions.h"
#include "ydhost/Meshes.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"
#include "ydhost/UIOps.h"

namespace ydhost {
namespace {

using namespace routines;
namespace bg = boost::geometry;

constexpr OSType kBoundsTag = MakeOSType("ydWB");
constexpr int16_t kRoofNode = 83;
constexpr int16_t kRoofFaceNode = 71;
constexpr int16_t kSkipProperty = 9752;
constexpr short kSelectedWallsOutline = 2012;
constexpr short kRoundWallOutline = 2014;
constexpr short kClockwiseRequest = 2030;

struct StoredBounds {
  int32_t kind[2] = {0, 0};  // bottom, top
  int32_t value[2] = {0, 0};
  double offset[2] = {0, 0};
  uint8_t reserved[2][8] = {};
  uint8_t option = 0;
  uint8_t set = 0;  // the bounds were written
};

Object* Wall(KDObjectHandle h) { return ObjOf(h, {kWallNode, kRoundWallNode}); }

StoredBounds BoundsOf(const Object& w) {
  StoredBounds b;
  if (values::ReadTaggedRecord(w, kBoundsTag, 1, b) && b.set) return b;
  const uint8_t option = b.option;
  b = StoredBounds{};
  b.option = option;
  if (w.wall) {
    b.offset[0] = std::min(w.wall->heights[1], w.wall->heights[3]);
    b.offset[1] = std::max(w.wall->heights[0], w.wall->heights[2]);
  }
  return b;
}
void WriteBounds(const Object& w, StoredBounds b) {
  b.set = 1;
  values::WriteTaggedRecord(Doc(), w.id, kBoundsTag, 1, b);
}

bool GetWallBound(KDObjectHandle wall, bool top, WallBoundRecord& record) {
  const Object* w = Wall(wall);
  if (!w) return false;
  const StoredBounds b = BoundsOf(*w);
  const int i = top ? 1 : 0;
  record.kind = b.kind[i];
  record.value = b.value[i];
  record.offset = b.offset[i];
  std::memcpy(record.reserved, b.reserved[i], sizeof record.reserved);
  return true;
}
bool SetWallBound(KDObjectHandle wall, bool top, const WallBoundRecord& record) {
  const Object* w = Wall(wall);
  if (!w || !std::isfinite(record.offset)) return false;
  StoredBounds b = BoundsOf(*w);
  const int i = top ? 1 : 0;
  b.kind[i] = record.kind;
  b.value[i] = record.value;
  b.offset[i] = record.offset;
  std::memcpy(b.reserved[i], record.reserved, sizeof record.reserved);
  WriteBounds(*w, b);
  return true;
}

// The plan polygon of a wall: its footprint, a straight wall's reaching at
// each end as far past its end point as half the thickness of a straight
// wall that ends at the same point (the corner of the two outlines).
std::vector<WorldPt> WallPolygon(const Object& w) {
  const geom::Path path = geom::Outline(Doc(), w);
  if (w.type != kWallNode || !w.wall || path.points.size() != 4) return path.points;
  const WorldPt a = w.verts[0].pt, b = w.verts[1].pt;
  const double len = std::hypot(b.x - a.x, b.y - a.y);
  if (len < 1e-12) return path.points;
  const double ux = (b.x - a.x) / len, uy = (b.y - a.y) / len;
  double reach[2] = {0, 0};
  const std::vector<ObjectId> siblings = Doc().ListOf(w.links.owner, ListKind::Members);
  for (ObjectId id : siblings) {
    const Object* o = Doc().Find(id);
    if (!o || o->id == w.id || o->type != kWallNode || !o->wall || o->verts.size() != 2) continue;
    for (int end = 0; end < 2; ++end) {
      const WorldPt p = end == 0 ? a : b;
      for (const Vertex& v : o->verts)
        if (std::hypot(v.pt.x - p.x, v.pt.y - p.y) < 1e-6) reach[end] = std::max(reach[end], o->wall->thickness / 2);
    }
  }
  std::vector<WorldPt> pts = path.points;  // a+n, a-n, b-n, b+n
  for (int k : {0, 1}) pts[size_t(k)].x -= ux * reach[0], pts[size_t(k)].y -= uy * reach[0];
  for (int k : {2, 3}) pts[size_t(k)].x += ux * reach[1], pts[size_t(k)].y += uy * reach[1];
  return pts;
}

KDObjectHandle NewPolygon(const std::vector<WorldPt>& pts) {
  if (pts.size() < 3) return nullptr;
  Object& polygon = Doc().NewObject(kPolygonNode);
  for (const WorldPt& p : pts) polygon.verts.push_back(Vertex{p});
  polygon.closed = true;
  return H(&polygon);
}

// Host request 2012: the outline of the selected walls, the outer ring of
// the union of their plan polygons (the largest one when they fall apart).
bool SelectedWallsOutline(void* out) {
  if (!out) return false;
  using P = bg::model::d2::point_xy<double>;
  using Poly = bg::model::polygon<P>;
  using Multi = bg::model::multi_polygon<Poly>;
  Multi all;
  Document& doc = Doc();
  std::vector<ObjectId> walls;
  std::function<void(ObjectId)> walk = [&](ObjectId owner) {
    for (ObjectId id : doc.ListOf(owner, ListKind::Members)) {
      const Object* o = doc.Find(id);
      if (o && o->selected && (o->type == kWallNode || o->type == kRoundWallNode)) walls.push_back(id);
    }
  };
  for (ObjectId layer : doc.ListOf(0, ListKind::Layers)) walk(layer);
  for (ObjectId id : walls) {
    Poly p;
    for (const WorldPt& q : WallPolygon(*doc.Find(id))) bg::append(p.outer(), P(q.x, q.y));
    if (p.outer().size() < 3) continue;
    bg::correct(p);
    Multi merged;
    bg::union_(all, p, merged);
    all = std::move(merged);
  }
  *static_cast<KDObjectHandle*>(out) = nullptr;
  const Poly* largest = nullptr;
  for (const Poly& p : all)
    if (!largest || bg::area(p) > bg::area(*largest)) largest = &p;
  if (!largest) return false;
  std::vector<WorldPt> pts;
  for (const P& q : largest->outer()) pts.push_back(WorldPt{q.y(), q.x()});
  if (pts.size() > 1 && pts.front().x == pts.back().x && pts.front().y == pts.back().y) pts.pop_back();
  std::reverse(pts.begin(), pts.end());  // counter-clockwise
  // The union keeps the corners where the walls' outlines met along a side:
  // vertices on the line through their neighbours go.
  for (size_t i = 0; pts.size() > 3 && i < pts.size();) {
    const WorldPt& a = pts[(i + pts.size() - 1) % pts.size()];
    const WorldPt& b = pts[i];
    const WorldPt& c = pts[(i + 1) % pts.size()];
    const double cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    const double len = std::hypot(c.x - a.x, c.y - a.y);
    if (len > 0 && std::fabs(cross) / len < 1e-7)
      pts.erase(pts.begin() + long(i));
    else
      ++i;
  }
  *static_cast<KDObjectHandle*>(out) = NewPolygon(pts);
  return *static_cast<KDObjectHandle*>(out) != nullptr;
}

double SignedArea(const std::vector<Vertex>& v) {
  double a = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    const WorldPt& p = v[i].pt;
    const WorldPt& q = v[(i + 1) % v.size()].pt;
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2;
}

void AddTriangles(const view::Surface& surface, std::vector<std::vector<WorldPt3>>& polygons) {
  for (size_t t = 0; t + 2 < surface.triangles.size(); t += 3)
    polygons.push_back({surface.vertices[surface.triangles[t]], surface.vertices[surface.triangles[t + 1]],
                        surface.vertices[surface.triangles[t + 2]]});
}

// The faces of an object as 3D polygons: per roof face, per face of a roof,
// the top and bottom of a slab or an extrude, the triangles of a wall's, a
// mesh's, a solid's, a sweep's or a surface's 3D surface, or of what a
// symbol or a plug-in object holds, placed as the 3D views place it; none
// for other objects.
void Faces3D(Document& doc, const Object* o, std::vector<std::vector<WorldPt3>>& polygons) {
  std::vector<WorldPt3> top, bottom;
  if (o->type == kSymbolNode || o->type == kParametricNode) {
    // A symbol or a plug-in object: the triangles of what it holds, placed
    // as the 3D views place it.
    for (const view::Surface& surface : view::SurfacesOf(doc, *o)) AddTriangles(surface, polygons);
  } else if (SlabOutlines3D(doc, *o, top, bottom)) {
    polygons.push_back(top);
    polygons.push_back(bottom);
  } else if (IsSlab(doc, *o)) {
    // A slab without thickness is its top alone.
    if (RoofFaceOutline3D(*o, top)) polygons.push_back(top);
  } else if (o->type == kRoofNode || o->type == kRoofFaceNode) {
    std::vector<const Object*> faces = o->type == kRoofNode ? FacesOf(*o) : std::vector<const Object*>{o};
    for (const Object* face : faces) {
      std::vector<WorldPt3> pts;
      if (RoofFaceOutline3D(*face, pts)) polygons.push_back(pts);
    }
  } else if (o->type == kWallNode || o->type == kRoundWallNode || o->type == kMeshNode || o->type == kCSGTreeNode ||
             o->type == kSweepNode || o->type == kNurbsSurfaceNode) {
    // Walls (their tops and bottoms bent at their peaks, a round one in
    // pieces of its arc), meshes, solids, sweeps and surfaces: the triangles
    // of the surface the 3D views draw.
    view::Surface surface;
    if (view::SurfaceOf(doc, *o, TransformMatrix{}, surface)) AddTriangles(surface, polygons);
  } else if (o->type == kExtrudeNode) {
    for (ObjectId id : doc.ListOf(o->id, ListKind::Members)) {
      const Object* m = doc.Find(id);
      if (!m) continue;
      const geom::Path path = geom::Outline(doc, *m);
      if (path.points.size() < 3 || !path.closed) continue;
      for (double z : {o->bottom, o->top}) {
        std::vector<WorldPt3> pts;
        for (const WorldPt& p : path.points) pts.push_back(view::Apply(o->matrix, WorldPt3{p.x, p.y, z}));
        polygons.push_back(pts);
      }
      break;
    }
  } else if (o->type == kPieceWiseNurbsCurveNode && o->curve) {
    // A curve: the 3D polygon through its points, closed where it closes.
    std::vector<WorldPt3> pts;
    auto same = [](const WorldPt3& a, const WorldPt3& b) {
      return std::fabs(a.x - b.x) < 1e-9 && std::fabs(a.y - b.y) < 1e-9 && std::fabs(a.z - b.z) < 1e-9;
    };
    for (const CurvePiece& piece : *o->curve)
      for (const WorldPt3& p : piece.points)
        if (pts.empty() || !same(pts.back(), p)) pts.push_back(p);
    if (pts.size() > 3 && same(pts.front(), pts.back())) pts.pop_back();
    if (pts.size() >= 3) polygons.push_back(pts);
  } else if (o->type == kGroupNode) {
    // A conversion's result converted again: its 3D polygons.
    for (ObjectId id : doc.ListOf(o->id, ListKind::Members))
      if (const Object* m = doc.Find(id); m && m->type == kPoly3DNode && m->verts3.size() >= 3)
        polygons.push_back(m->verts3);
  }
}

// Objects as 3D polygons: a group of one 3D polygon per face (Faces3D)
// after the object; null when it has none.
KDObjectHandle ConvertTo3DPolygons(KDObjectHandle h, bool keep) {
  const Object* o = Obj(h);
  if (!o) return nullptr;
  Document& doc = Doc();
  std::vector<std::vector<WorldPt3>> polygons;
  Faces3D(doc, o, polygons);
  if (polygons.empty()) return nullptr;
  const ObjectId source = o->id;
  Object& group = doc.NewObject(kGroupNode, o->links.owner);
  const ObjectId groupId = group.id;
  doc.Unlink(groupId);
  doc.LinkAfter(groupId, source);
  for (const auto& pts : polygons) {
    Object& poly = doc.NewObject(kPoly3DNode, groupId);
    poly.verts3 = pts;
    poly.closed = true;
  }
  if (!keep) doc.Delete(source);
  return H(groupId);
}

void ForEach3DVertex(KDObjectHandle h, YD3DVertexCallback fn, void* env) {
  const Object* o = ObjOf(h, {kPoly3DNode});
  if (!o || !fn) return;
  const std::vector<WorldPt3> pts = o->verts3;
  for (const WorldPt3& p : pts)
    if (fn(p, env)) break;
}

// A number at the start of a text, as a person types it.
bool LeadingNumber(const std::string& s, size_t& pos, double& out) {
  const char* begin = s.c_str() + pos;
  char* end = nullptr;
  out = std::strtod(begin, &end);
  if (end == begin || !std::isfinite(out)) return false;
  pos += size_t(end - begin);
  return true;
}

struct ConversionLog {
  std::vector<std::string> lines;
};
ConversionLog& Log() {
  static ConversionLog log;
  return log;
}

void InstallWallFitting(Host& host) {
  SDKHandlers& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::GetWallOption>([](KDObjectHandle wall) {
    const Object* w = Wall(wall);
    return w && BoundsOf(*w).option != 0;
  });
  sdk.On<YDFC::SDKOps::GetWallWidth>([](KDObjectHandle wall) {
    const Object* w = Wall(wall);
    return w && w->wall ? w->wall->thickness : 0.0;
  });
  sdk.On<YDFC::SDKOps::CreateWallPolygon>([](KDObjectHandle wall) -> KDObjectHandle {
    const Object* w = Wall(wall);
    return w ? NewPolygon(WallPolygon(*w)) : nullptr;
  });
  sdk.On<YDFC::SDKOps::GetWallBound>(&GetWallBound);
  sdk.On<YDFC::SDKOps::SetWallBound>(&SetWallBound);
  // A bound of kind 0 is an absolute height: the wall's bottom (or top)
  // moves to it at both ends, as the wall draws and reports it. The other
  // kinds are bound to a level and keep the heights the wall has.
  sdk.On<YDFC::SDKOps::SetWallBounds>(
      [](KDObjectHandle wall, const WallBoundRecord& bottom, const WallBoundRecord& top) {
        if (!SetWallBound(wall, false, bottom) || !SetWallBound(wall, true, top)) return false;
        Object* w = Wall(wall);
        if (w->wall && (bottom.kind == 0 || top.kind == 0)) {
          WallData& d = Own(Change(w).wall);
          if (top.kind == 0) d.heights[0] = d.heights[2] = top.offset;
          if (bottom.kind == 0) d.heights[1] = d.heights[3] = bottom.offset;
        }
        return true;
      });
  // Every wall is bound at its top and bottom here; the story of a bound is
  // the byte of its value (0 this story, 1 above, 255 below). Level names
  // are not kept with the bounds.
  sdk.On<YDFC::SDKOps::HasBoundHeights>([](KDObjectHandle object) { return Wall(object) != nullptr; });
  sdk.On<YDFC::SDKOps::GetBoundHeight>([](KDObjectHandle wall, int16_t which, BoundHeightRecord& out) {
    const Object* w = Wall(wall);
    if (!w || (which != 0 && which != 1)) return false;
    const StoredBounds b = BoundsOf(*w);
    out.kind = b.kind[which];
    out.storyOffset = uint8_t(b.value[which]);
    out.levelName.Clear();
    out.offset = b.offset[which];
    return true;
  });
  sdk.On<YDFC::SDKOps::GetWallBoundElevation>([](KDObjectHandle wall, bool top) {
    const Object* w = Wall(wall);
    return w ? BoundsOf(*w).offset[top ? 1 : 0] : 0.0;
  });
  sdk.On<YDFC::SDKOps::ConvertTo3DPolygons>(&ConvertTo3DPolygons);
  sdk.On<YDFC::SDKOps::PrepareConvertedObject>([](KDObjectHandle h) {
    if (const Object* o = Obj(h)) Log().lines.push_back("prepare " + std::to_string(o->id));
  });
  sdk.On<YDFC::SDKOps::SetConversionDetail>(
      [](double detail) { Log().lines.push_back("detail " + std::to_string(detail)); });
  sdk.On<YDFC::SDKOps::IsScreenPlane>([](int32_t ref) { return ref == 0; });
  sdk.On<YDFC::SDKOps::AlertError>([&host](const TXString& text, const TXString& advice) {
    UIModel::Of(host).Alert(UIAlert{"error", {Text(text), Text(advice)}, 0});
  });
  sdk.On<YDFC::SDKOps::IsPointOnObject>([](const WorldPt& pt, KDObjectHandle h, double tolerance) {
    const Object* o = Obj(h);
    double d = 0;
    return o && geom::Distance(Doc(), *o, pt, d) && d <= tolerance;
  });
  // The slope field: an angle ("30°"), or rise and run as "rise:run".
  sdk.On<YDFC::SDKOps::GetSlopeEditValues>(
      [&host](int32_t dialog, int32_t control, double& angle, double& first, double& second) {
        UIText text;
        if (!uiops::GetItemText(UIModel::Of(host), dialog, control, text)) return false;
        const std::string s = ToUtf8(text);
        size_t pos = 0;
        double a = 0, b = 0;
        if (!LeadingNumber(s, pos, a)) return false;
        const size_t colon = s.find(':', pos);
        if (colon != std::string::npos) {
          size_t p2 = colon + 1;
          if (!LeadingNumber(s, p2, b) || b == 0) return false;
          second = a, first = b;
          angle = std::atan2(a, b) * 57.29577951308232;
          return true;
        }
        angle = a, first = 0, second = 0;
        return true;
      });

  // Host variable 9752 of an object: whether the fitting skips it.
  using GetFn = SDKHandlers::Handler<YDFC::SDKOps::GetObjectProperty>;
  using SetFn = SDKHandlers::Handler<YDFC::SDKOps::SetObjectProperty>;
  const GetFn* get = sdk.Get<YDFC::SDKOps::GetObjectProperty>();
  const SetFn* set = sdk.Get<YDFC::SDKOps::SetObjectProperty>();
  GetFn previousGet = get ? *get : GetFn();
  SetFn previousSet = set ? *set : SetFn();
  sdk.On<YDFC::SDKOps::GetObjectProperty>([previousGet](KDObjectHandle h, int16_t n, void* value) {
    const Object* o = Obj(h);
    if (n != kSkipProperty || !o || o->type == kRoofFaceNode) return previousGet && previousGet(h, n, value);
    if (!value) return false;
    auto* r = static_cast<TaggedValueRecord*>(value);
    auto it = o->variables.find(kSkipProperty);
    values::Set(*r, kTaggedBool, uint8_t(it != o->variables.end() && !it->second.bytes.empty() && it->second.bytes[0]));
    return true;
  });
  sdk.On<YDFC::SDKOps::SetObjectProperty>([previousSet](KDObjectHandle h, int16_t n, const void* value) {
    const Object* o = Obj(h);
    if (n != kSkipProperty || !o || o->type == kRoofFaceNode) return previousSet && previousSet(h, n, value);
    Value stored;
    if (!value || !values::Store(*static_cast<const TaggedValueRecord*>(value), stored)) return false;
    Change(o).variables[kSkipProperty] = std::move(stored);
    return true;
  });

  YD_ROUTINE_SET(host, Routine677, ForEach3DVertex);
  host.Requests()[kSelectedWallsOutline] = [](void* in, void* out) {
    return in && *static_cast<int16_t*>(in) == 12 && SelectedWallsOutline(out);
  };
  host.Requests()[kRoundWallOutline] = [](void* in, void* out) {
    const Object* w = in && out ? Wall(*static_cast<KDObjectHandle*>(in)) : nullptr;
    if (!w) return false;
    *static_cast<KDObjectHandle*>(out) = NewPolygon(geom::Outline(Doc(), *w).points);
    return *static_cast<KDObjectHandle*>(out) != nullptr;
  };
  // Whether a polygon runs clockwise (request 2031 then turns it round).
  host.Requests()[kClockwiseRequest] = [](void* in, void* out) {
    const Object* o = in && out ? ObjOf(*static_cast<KDObjectHandle*>(in), {kPolygonNode, kPolylineNode}) : nullptr;
    if (!o) return false;
    *static_cast<int32_t*>(out) = SignedArea(o->verts) < 0 ? 1 : 0;
    return true;
  };
}

// After the roofs, whose faces answer their own properties.
HostPart partWallFitting("wall fitting", &InstallWallFitting, 4);

// ---------------------------------------------------------------------------
// Session commands.

// wall <label> <x0> <y0> <x1> <y1> [thickness <t>] [heights <top start>
//   <bottom start> <top end> <bottom end>] [through <x> <y>] [option]
//   [peak top|bottom <offset> <height>]...
int CmdWall(Session& s, const std::vector<std::string>& args) {
  const char* usage =
      "usage: wall <label> <x0> <y0> <x1> <y1> [thickness <t>] [heights <ts> <bs> <te> <be>] [through <x> <y>] "
      "[option] [peak top|bottom <offset> <height>]...";
  double xy[4];
  if (args.size() < 5) {
    s.Fail(usage);
    return 1;
  }
  for (int i = 0; i < 4; ++i)
    if (!ParseNumber(args[size_t(i) + 1], xy[i])) {
      s.Fail(usage);
      return 1;
    }
  double thickness = 200, heights[4] = {3000, 0, 3000, 0}, through[2] = {0, 0};
  bool round = false, option = false;
  struct Peak {
    bool top;
    double offset, height;
  };
  std::vector<Peak> peaks;
  for (size_t i = 5; i < args.size();) {
    const std::string key = args[i++];
    auto numbers = [&](size_t n, double* out) {
      if (i + n > args.size()) return false;
      for (size_t k = 0; k < n; ++k)
        if (!ParseNumber(args[i + k], out[k])) return false;
      i += n;
      return true;
    };
    double v[2];
    if (key == "thickness" && numbers(1, &thickness)) continue;
    if (key == "heights" && numbers(4, heights)) continue;
    if (key == "through" && numbers(2, through)) {
      round = true;
      continue;
    }
    if (key == "option") {
      option = true;
      continue;
    }
    if (key == "peak" && i < args.size() && (args[i] == "top" || args[i] == "bottom")) {
      const bool top = args[i++] == "top";
      if (numbers(2, v)) {
        peaks.push_back(Peak{top, v[0], v[1]});
        continue;
      }
    }
    s.Fail(usage);
    return 1;
  }
  // A wall's thickness is a length: the host's wall routines make no wall of
  // none or less, which the user is told rather than left to guess.
  if (!(thickness > 0)) {
    std::ostringstream given;
    given << thickness;
    s.Fail("wall: a wall's thickness must be above 0, not " + given.str());
    return 1;
  }
  auto& r = s.host.Routines();
  const WorldPt a{xy[1], xy[0]}, b{xy[3], xy[2]};
  KDObjectHandle h = nullptr;
  if (round) {
    auto create = r.Get<YDFC::Routines::Info::CreateRoundWall>();
    const WorldPt t{through[1], through[0]};
    h = create ? create(a, b, t, &thickness) : nullptr;
  } else {
    auto create = r.Get<YDFC::Routines::Info::CreateWall>();
    h = create ? create(a, b, &thickness) : nullptr;
  }
  Object* w = Wall(h);
  if (!w) {
    s.Fail("wall: the host made no wall");
    return 1;
  }
  // A wall drawn here turns the way it is drawn: the routine keeps a round
  // wall made through three clockwise points counter-clockwise from the last
  // of them, so a drawn one gets its first point back as its start.
  if (round && w->verts.size() == 2 && (w->verts[0].pt.x != a.x || w->verts[0].pt.y != a.y)) {
    Object& c = Change(w);
    std::swap(c.verts[0], c.verts[1]);
  }
  WallData& d = Own(Change(w).wall);
  std::copy(heights, heights + 4, d.heights);
  for (const Peak& p : peaks) {
    WallBreak brk{p.offset, 3, std::vector<uint8_t>(16)};
    std::memcpy(brk.data.data(), &p.height, sizeof p.height);
    brk.data[offsetof(PeakBreakData, top)] = p.top ? 1 : 0;
    auto at = std::upper_bound(d.breaks.begin(), d.breaks.end(), p.offset,
                               [](double o, const WallBreak& x) { return o < x.offset; });
    d.breaks.insert(at, std::move(brk));
  }
  if (option) {
    StoredBounds bounds = BoundsOf(*w);
    bounds.option = 1;
    values::WriteTaggedRecord(Doc(), w->id, kBoundsTag, 1, bounds);
  }
  Extensions::Of(s.host).named[args[0]] = h;
  s.out << "wall " << args[0] << " " << w->id << "\n";
  return 0;
}

// preference <number> <value>: a preference the document keeps, written in
// its own width (a byte, 16 or 32 bits, or a double).
int CmdPreference(Session& s, const std::vector<std::string>& args) {
  double value = 0, number = 0;
  if (args.size() != 2 || !ParseNumber(args[0], number) || !ParseNumber(args[1], value)) {
    s.Fail("usage: preference <number> <value>");
    return 1;
  }
  const auto& prefs = s.host.Doc().State().preferences;
  auto it = prefs.find(int16_t(number));
  if (it == prefs.end()) {
    s.Fail("preference: the document keeps no preference " + args[0]);
    return 1;
  }
  std::vector<uint8_t> bytes(it->second.size());
  if (bytes.size() == 1 && value >= 0 && value <= 255 && value == std::floor(value)) {
    bytes[0] = uint8_t(value);  // a flag or a byte
  } else if (bytes.size() == 2) {
    const int16_t v = int16_t(value);
    std::memcpy(bytes.data(), &v, 2);
  } else if (bytes.size() == 4) {
    const int32_t v = int32_t(value);
    std::memcpy(bytes.data(), &v, 4);
  } else if (bytes.size() == 8) {
    std::memcpy(bytes.data(), &value, 8);
  } else {
    s.Fail("preference: not a number preference");
    return 1;
  }
  s.host.Doc().ChangeState().preferences[int16_t(number)] = bytes;
  return 0;
}

SessionCommand preferenceCmd("preference", "preference <number> <value>  a number preference of the document",
                             &CmdPreference);
SessionCommand wallCmd("wall", "wall <label> <x0> <y0> <x1> <y1> [thickness <t>] [heights ...] [peak ...]", &CmdWall);

}  // namespace

void WallBoundsDumpJson(const Object& o, nlohmann::ordered_json& j) {
  if ((o.type != kWallNode && o.type != kRoundWallNode) || !o.wall) return;
  // Bounds once they were written (a wall bound by its own heights shows
  // none).
  StoredBounds b;
  if (values::ReadTaggedRecord(o, kBoundsTag, 1, b) && b.set)
    j["bounds"] = nlohmann::ordered_json::array({nlohmann::ordered_json::array({b.kind[0], b.offset[0]}),
                                                 nlohmann::ordered_json::array({b.kind[1], b.offset[1]})});
  nlohmann::ordered_json peaks = nlohmann::ordered_json::array();
  for (const WallBreak& brk : o.wall->breaks) {
    if (brk.kind != 3 || brk.data.size() < sizeof(PeakBreakData)) continue;
    PeakBreakData p;
    std::memcpy(&p, brk.data.data(), sizeof p);
    peaks.push_back({{"offset", brk.offset}, {"height", p.height}, {"side", p.top ? "top" : "bottom"}});
  }
  if (!peaks.empty()) j["peaks"] = peaks;
}

}  // namespace ydhost
