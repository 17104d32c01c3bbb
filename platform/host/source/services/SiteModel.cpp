// The host's site-model service IDTMSupport and the document's site models.
//   - The service is off until a session switches it on (`site-model on`);
//     it records the notices it gets.
//   - A site model (`dtm-model`) is a plug-in object of the kind "DTM6" in
//     the drawing holding its existing and its proposed surface, each a TIN
//     over its points: a Delaunay triangulation with heights linear over
//     each triangle, covering the points' convex hull. The object's members
//     draw the triangles of the existing surface as 3D polygons. A surface
//     answers its boundary (the hull) and drapes paths over its triangles.
//   - `dtm-change` tells every site-model listener of the loaded modules
//     that the model changed (notice 1); `dtm-modifiers` asks every plug-in
//     object's modifier provider for its lines and prints them.
//   - The grade operations of the wide interface: elevations of slabs and
//     stakes, the reference object of a grade operation, the solid from a
//     3D polygon and an extrusion, objects marked for change.
#include <CGAL/Delaunay_triangulation_2.h>
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Triangulation_vertex_base_with_info_2.h>
#include <CGAL/convex_hull_2.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <cmath>
#include <iomanip>
#include <memory>
#include <ostream>
#include <set>
#include <sstream>

#include "HostServices.h"
#include "IDTMExtensions.h"
#include "IDTMSettings.h"
#include "IDTMSupport.h"
#include "document/Geometry.h"
#include "document/Routines.h"
#include "ydfc/math/IPolygonDefinition.h"
#include "ydhost/Extensions.h"
#include "ydhost/ObjectUpdates.h"
#include "text/HostText.h"
#include "ydhost/Resources.h"
#include "ydhost/UI.h"
#include "ydhost/UIToolState.h"
#include "ydhost/Session.h"

namespace ydhost {

namespace {

using namespace routines;
using Yardlow::Extension::IDTMData;
using Yardlow::Extension::IDTMModifierCollector;
using Yardlow::Extension::IDTMModifiersProvider;
using Yardlow::Extension::IDTMNotificationListener;
using Yardlow::Extension::IDTMSupport;

using Kernel = CGAL::Exact_predicates_inexact_constructions_kernel;
using VertexBase = CGAL::Triangulation_vertex_base_with_info_2<double, Kernel>;
using Tds = CGAL::Triangulation_data_structure_2<VertexBase>;
using Delaunay = CGAL::Delaunay_triangulation_2<Kernel, Tds>;

// One surface: heights linear over the triangles of its points.
class Surface final : public IDTMData {
 public:
  explicit Surface(const std::vector<WorldPt3>& points) {
    // A point beyond the document's range (or not finite) is no ground.
    for (const WorldPt3& p : points)
      if (InDocumentRange(p.x) && InDocumentRange(p.y) && InDocumentRange(p.z))
        fTin.insert(Kernel::Point_2(p.x, p.y))->info() = p.z;
  }
  uint32_t AddRef() override { return uint32_t(++fCount); }
  uint32_t Release() override {
    const int32_t now = --fCount;
    if (now < 1) fCount = 1;  // the model keeps its surface
    return uint32_t(now < 1 ? 1 : now);
  }
  bool GetHeightAt(const WorldPt3& at, double& height) override { return SurfaceHeight(fTin, at.x, at.y, height); }
  static bool SurfaceHeight(const Delaunay& tin, double x, double y, double& height) {
    if (tin.dimension() < 2) return false;
    const Kernel::Point_2 p(x, y);
    Delaunay::Locate_type lt;
    int li = 0;
    Delaunay::Face_handle f = tin.locate(p, lt, li);
    if (lt == Delaunay::OUTSIDE_CONVEX_HULL || lt == Delaunay::OUTSIDE_AFFINE_HULL || tin.is_infinite(f)) return false;
    if (lt == Delaunay::VERTEX) {
      height = f->vertex(li)->info();
      return true;
    }
    const auto& a = f->vertex(0)->point();
    const auto& b = f->vertex(1)->point();
    const auto& c = f->vertex(2)->point();
    const double d = (b.y() - c.y()) * (a.x() - c.x()) + (c.x() - b.x()) * (a.y() - c.y());
    if (d == 0) return false;
    const double wa = ((b.y() - c.y()) * (x - c.x()) + (c.x() - b.x()) * (y - c.y())) / d;
    const double wb = ((c.y() - a.y()) * (x - c.x()) + (a.x() - c.x()) * (y - c.y())) / d;
    const double wc = 1 - wa - wb;
    height = wa * f->vertex(0)->info() + wb * f->vertex(1)->info() + wc * f->vertex(2)->info();
    return true;
  }
  bool Covers(double x, double y) const {
    double h = 0;
    return SurfaceHeight(fTin, x, y, h);
  }
  int32_t GetBoundaryCount() override { return int32_t(Hull().size()); }
  bool GetBoundary(WorldPt* points, int32_t count) override {
    const std::vector<WorldPt> hull = Hull();
    if (!points || count <= 0 || size_t(count) != hull.size()) return false;
    std::copy(hull.begin(), hull.end(), points);
    return true;
  }
  bool DrapePolyline(IPolygonDefinition* polyline) override {
    if (!polyline) return false;
    uint32_t count = 0;
    polyline->GetVertexCount(&count);
    if (count == 0) return false;
    std::vector<WorldPt3> in(count);
    for (uint32_t i = 0; i < count; ++i) polyline->GetVertex3D(i, &in[i]);
    std::vector<WorldPt3> out;
    auto add = [&](double x, double y) {
      if (!out.empty() && std::fabs(out.back().x - x) < 1e-9 && std::fabs(out.back().y - y) < 1e-9) return;
      double h = 0;
      out.push_back(WorldPt3{x, y, SurfaceHeight(fTin, x, y, h) ? h : 0.0});
    };
    add(in[0].x, in[0].y);
    for (size_t i = 0; i + 1 < in.size(); ++i) {
      const WorldPt3 &a = in[i], &b = in[i + 1];
      std::vector<double> at = Crossings(a, b);
      std::sort(at.begin(), at.end());
      for (double t : at) add(a.x + t * (b.x - a.x), a.y + t * (b.y - a.y));
      add(b.x, b.y);
    }
    polyline->Clear();
    for (const WorldPt3& p : out) polyline->AddVertex3D(p);
    return true;
  }
  // The hull of the points, counter-clockwise.
  std::vector<WorldPt> Hull() const {
    if (fTin.dimension() < 2) return {};
    std::vector<Kernel::Point_2> points, hull;
    for (auto v = fTin.finite_vertices_begin(); v != fTin.finite_vertices_end(); ++v) points.push_back(v->point());
    CGAL::convex_hull_2(points.begin(), points.end(), std::back_inserter(hull));
    std::vector<WorldPt> out;
    for (const auto& p : hull) {
      WorldPt w;
      w.x = p.x(), w.y = p.y();
      out.push_back(w);
    }
    return out;
  }
  // Where the segment a-b crosses the edges of the triangles strictly
  // between its ends, as fractions of its length.
  std::vector<double> Crossings(const WorldPt3& a, const WorldPt3& b) const {
    std::vector<double> out;
    const double dx = b.x - a.x, dy = b.y - a.y;
    if (fTin.dimension() < 2 || (dx == 0 && dy == 0)) return out;
    for (auto e = fTin.finite_edges_begin(); e != fTin.finite_edges_end(); ++e) {
      const auto& p = e->first->vertex(fTin.cw(e->second))->point();
      const auto& q = e->first->vertex(fTin.ccw(e->second))->point();
      const double ex = q.x() - p.x(), ey = q.y() - p.y();
      const double d = dx * ey - dy * ex;
      if (std::fabs(d) < 1e-12 * (std::hypot(dx, dy) * std::hypot(ex, ey))) continue;  // parallel
      const double t = ((p.x() - a.x) * ey - (p.y() - a.y) * ex) / d;
      const double u = ((p.x() - a.x) * dy - (p.y() - a.y) * dx) / d;
      if (t > 1e-12 && t < 1 - 1e-12 && u >= -1e-12 && u <= 1 + 1e-12) out.push_back(t);
    }
    return out;
  }
  // The edge of the TIN nearest (x, y) in plan, when it lies within
  // `distance`; its ends with their heights.
  bool NearestEdge(double x, double y, double distance, WorldPt3& a, WorldPt3& b) const {
    double best = distance;
    bool found = false;
    for (auto e = fTin.finite_edges_begin(); e != fTin.finite_edges_end(); ++e) {
      const auto s = e->first->vertex(fTin.cw(e->second)), t = e->first->vertex(fTin.ccw(e->second));
      const double ax = s->point().x(), ay = s->point().y(), dx = t->point().x() - ax, dy = t->point().y() - ay;
      const double l2 = dx * dx + dy * dy;
      const double u = l2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / l2, 0.0, 1.0) : 0;
      const double d = std::hypot(x - (ax + u * dx), y - (ay + u * dy));
      if (d > best) continue;
      best = d, found = true;
      a = WorldPt3{ax, ay, s->info()};
      b = WorldPt3{t->point().x(), t->point().y(), t->info()};
    }
    return found;
  }
  std::vector<std::array<WorldPt3, 3>> Triangles() const {
    std::vector<std::array<WorldPt3, 3>> out;
    for (auto f = fTin.finite_faces_begin(); f != fTin.finite_faces_end(); ++f) {
      std::array<WorldPt3, 3> t{};
      for (int i = 0; i < 3; ++i) t[size_t(i)] = WorldPt3{f->vertex(i)->point().x(), f->vertex(i)->point().y(), f->vertex(i)->info()};
      out.push_back(t);
    }
    return out;
  }

 private:
  Delaunay fTin;
  std::atomic<int32_t> fCount{1};
};

struct Model {
  ObjectId group = 0;
  std::unique_ptr<Surface> existing, proposed;
};

struct SiteModelState {
  bool enabled = false;
  std::vector<std::pair<ObjectId, int16_t>> notices;
  std::vector<std::unique_ptr<Model>> models;
  std::set<ObjectId> marked;
};
SiteModelState& Site() { return PartStateOf<SiteModelState>(*Host::Current(), "services.site-model"); }

Model* ModelOf(KDObjectHandle h) {
  const Object* o = Obj(h);
  if (!o) return nullptr;
  for (auto& m : Site().models)
    if (m->group == o->id && Doc().Find(m->group)) return m.get();
  return nullptr;
}

bool ModelCovers(const Model& m, const WorldPt3& at) {
  return (m.existing && m.existing->Covers(at.x, at.y)) || (m.proposed && m.proposed->Covers(at.x, at.y));
}


// A slab's or a stake's elevation: the height of its insertion point.
double ObjectElevation(KDObjectHandle h) {
  const Object* o = ObjOf(h, {kParametricNode});
  const Object* format = o ? Doc().Find(o->definition) : nullptr;
  if (!format || (format->name != u"Slab" && format->name != u"Stake Object")) return -9876.0;
  return o->location.z;
}

// The solid under a plane: the extrusion's outline from its bottom up to the
// plane of the 3D polygon, as a group of outward faces (one side an edge,
// the sloped top, the bottom). 0 on success; 2 when either object is not
// what it should be or the outline has no area, 3 when the polygon's plane
// is vertical.
int16_t VolumeFromPolygon(KDObjectHandle polygon, KDObjectHandle extrude, KDObjectHandle& result) {
  result = nullptr;
  const Object* p = ObjOf(polygon, {kPoly3DNode});
  const Object* e = ObjOf(extrude, {kExtrudeNode});
  if (!p || !e || p->verts3.size() < 3) return 2;
  // The plane through the polygon: Newell's normal.
  double nx = 0, ny = 0, nz = 0;
  const auto& v = p->verts3;
  for (size_t i = 0; i < v.size(); ++i) {
    const WorldPt3& a = v[i];
    const WorldPt3& b = v[(i + 1) % v.size()];
    nx += (a.y - b.y) * (a.z + b.z);
    ny += (a.z - b.z) * (a.x + b.x);
    nz += (a.x - b.x) * (a.y + b.y);
  }
  if (std::fabs(nz) < 1e-12) return 3;
  const WorldPt3 o = v[0];
  auto planeZ = [&](double x, double y) { return o.z - (nx * (x - o.x) + ny * (y - o.y)) / nz; };
  std::vector<WorldPt> outline;
  for (ObjectId m : Doc().ListOf(e->id, ListKind::Members))
    if (const Object* poly = Doc().Find(m); poly && !poly->verts.empty()) {
      for (const Vertex& vx : poly->verts) outline.push_back(vx.pt);
      break;
    }
  if (outline.size() < 3) return 2;
  const double bottom = e->bottom;
  // Outward faces: the outline counter-clockwise seen from above is the
  // top, reversed the bottom, and each side runs along it.
  double turn = 0;
  for (size_t i = 0; i < outline.size(); ++i)
    turn += outline[i].x * outline[(i + 1) % outline.size()].y - outline[(i + 1) % outline.size()].x * outline[i].y;
  if (std::fabs(turn) < 1e-12) return 2;
  if (turn < 0) std::reverse(outline.begin(), outline.end());
  Object& group = Doc().NewObject(kGroupNode);
  group.name = u"Grade Volume";
  auto face = [&](std::vector<WorldPt3> pts) {
    Object& f = Doc().NewObject(kPoly3DNode, group.id);
    f.verts3 = std::move(pts);
    f.closed = true;
  };
  std::vector<WorldPt3> base, top;
  for (const WorldPt& q : outline) {
    base.push_back(WorldPt3{q.x, q.y, bottom});
    top.push_back(WorldPt3{q.x, q.y, planeZ(q.x, q.y)});
  }
  for (size_t i = 0; i < outline.size(); ++i) {
    const size_t j = (i + 1) % outline.size();
    face({base[i], base[j], top[j], top[i]});
  }
  face(top);
  std::reverse(base.begin(), base.end());
  face(base);
  result = H(&group);
  return 0;
}

std::atomic<int64_t>& LiveSettings() {
  static std::atomic<int64_t> live{0};
  return live;
}

// The five settings blocks of a site-model object (a plug-in object of the
// kind "DTM6"), kept in its tagged data; a block never written reads as its
// size followed by zeros.
class ObjectSettings final : public HostFresh<IDTMSettings, LiveSettings> {
 public:
  explicit ObjectSettings(ObjectId object) : fObject(object) {}
  int32_t GetSiteSettings(void* b) override { return Get(0, b); }
  int32_t SetSiteSettings(const void* b) override { return Set(0, b); }
  int32_t GetSurfaceSettings(void* b) override { return Get(1, b); }
  int32_t SetSurfaceSettings(const void* b) override { return Set(1, b); }
  int32_t GetDisplaySettings(void* b) override { return Get(2, b); }
  int32_t SetDisplaySettings(const void* b) override { return Set(2, b); }
  int32_t GetContourSettings(void* b) override { return Get(3, b); }
  int32_t SetContourSettings(const void* b) override { return Set(3, b); }
  int32_t GetExtraSettings(void* b) override { return Get(4, b); }
  int32_t SetExtraSettings(const void* b) override { return Set(4, b); }

 private:
  static constexpr OSType kTag = MakeOSType("ydDS");
  static bool SizeFits(size_t block, const void* b) {
    int32_t size = 0;
    if (b) std::memcpy(&size, b, sizeof size);
    return b && size == kDTMSettingsBlockSizes[block];
  }
  int32_t Get(size_t block, void* b) {
    const Object* o = Doc().Find(fObject);
    if (!o || !SizeFits(block, b)) return 1;
    const size_t size = size_t(kDTMSettingsBlockSizes[block]);
    auto* bytes = static_cast<uint8_t*>(b);
    std::memset(bytes + 4, 0, size - 4);
    auto t = o->tagged.find(kTag);
    if (t == o->tagged.end()) return 0;
    auto e = t->second.items.find(int32_t(block + 1));
    if (e != t->second.items.end() && e->second.bytes.size() == size)
      std::memcpy(bytes + 4, e->second.bytes.data() + 4, size - 4);
    return 0;
  }
  int32_t Set(size_t block, const void* b) {
    if (!Doc().Find(fObject) || !SizeFits(block, b)) return 1;
    auto& bytes = Doc().Change(fObject).tagged[kTag].items[int32_t(block + 1)].bytes;
    const auto* from = static_cast<const uint8_t*>(b);
    bytes.assign(from, from + kDTMSettingsBlockSizes[block]);
    return 0;
  }
  ObjectId fObject;
};

bool IsSiteModelObject(KDObjectHandle h) {
  const Object* o = Obj(h);
  const Object* format = o && o->type == kParametricNode ? Doc().Find(o->definition) : nullptr;
  return format && FoldCase(format->name) == FoldCase(std::u16string(u"DTM6"));
}

class SiteModelSupport final : public HostCounted<IDTMSupport> {
 public:
  bool IsEnabled() override { return Site().enabled; }
  void NotifyObject(KDObjectHandle object, int16_t kind) override {
    if (Obj(object)) Site().notices.emplace_back(Document::IdOf(object), kind);
  }
  bool HasSiteModel() override {
    for (const auto& m : Site().models)
      if (Doc().Find(m->group)) return true;
    return false;
  }
  // The existing surface's edge nearest the running tool's cursor in plan,
  // within the distance.
  bool PickEdgeAtCursor(double distance, KDObjectHandle& model, WorldPt3& a, WorldPt3& b) override {
    model = nullptr;
    const ToolState& tool = ToolState::Of(*Host::Current());
    if (!tool.hasCurrent) return false;
    for (const auto& m : Site().models)
      if (Doc().Find(m->group) && m->existing && m->existing->NearestEdge(tool.current.x, tool.current.y, distance, a, b)) {
        model = H(m->group);
        return true;
      }
    return false;
  }
  KDObjectHandle GetSiteModelAt(const WorldPt3& at) override {
    for (const auto& m : Site().models)
      if (Doc().Find(m->group) && ModelCovers(*m, at)) return H(m->group);
    return nullptr;
  }
  bool IsSiteModelAt(KDObjectHandle object, const WorldPt3& at) override {
    const Model* m = ModelOf(object);
    return m && ModelCovers(*m, at);
  }
  IDTMData* GetModelData(KDObjectHandle model, int32_t kind) override {
    Model* m = ModelOf(model);
    if (!m) return nullptr;
    Surface* s = kind == Yardlow::Extension::kDTMProposed ? m->proposed.get() : m->existing.get();
    if (s) s->AddRef();
    return s;
  }
  KDObjectHandle GetSiteModelForPath(IPolygonDefinition* path) override {
    uint32_t count = 0;
    if (path) path->GetVertexCount(&count);
    for (uint32_t i = 0; i < count; ++i) {
      WorldPt3 p{};
      path->GetVertex3D(i, &p);
      if (KDObjectHandle m = GetSiteModelAt(p)) return m;
    }
    return nullptr;
  }
  int32_t GetObjectInterface(KDObjectHandle object, const YDIID& iid, IYDUnknown** out) override {
    if (!out) return 1;
    *out = nullptr;
    if (iid != IID_IDTMSettings || !IsSiteModelObject(object)) return 1;
    *out = new ObjectSettings(Document::IdOf(object));
    return 0;
  }
};

SiteModelSupport& Service() {
  static SiteModelSupport site;
  return site;
}

// The existing surface drawn into the model's group, one 3D polygon a
// triangle.
void DrawSurface(Model& m) {
  for (ObjectId member : Doc().ListOf(m.group, ListKind::Members)) Doc().Delete(member);
  if (!m.existing) return;
  for (const auto& t : m.existing->Triangles()) {
    Object& p = Doc().NewObject(kPoly3DNode, m.group);
    p.verts3.assign(t.begin(), t.end());
    p.closed = true;
  }
}

bool Numbers(const std::vector<std::string>& args, size_t from, std::vector<double>& out) {
  for (size_t i = from; i < args.size(); ++i) {
    double v = 0;
    if (!ParseNumber(args[i], v)) return false;
    out.push_back(v);
  }
  return true;
}

// dtm-model <label> existing|proposed <x> <y> <z> ...: sets a surface of a
// site model (the model is made on first use), millimetres.
int CmdModel(Session& s, const std::vector<std::string>& args) {
  std::vector<double> v;
  if (args.size() < 11 || (args[1] != "existing" && args[1] != "proposed") || !Numbers(args, 2, v) || v.size() % 3 != 0) {
    s.Fail("usage: dtm-model <label> existing|proposed <x> <y> <z> <x> <y> <z> <x> <y> <z> ...");
    return 1;
  }
  auto& named = Extensions::Of(s.host).named;
  Model* m = nullptr;
  if (auto it = named.find(args[0]); it != named.end()) m = ModelOf(it->second);
  if (!m) {
    auto made = std::make_unique<Model>();
    Object* format = Doc().Find(Doc().FindNamed(u"DTM6"));
    if (format && format->type != kFormatNode) {
      s.Fail("\"DTM6\" names an object that is no plug-in object kind");
      return 1;
    }
    if (!format) format = &Doc().NewResource(kFormatNode, u"DTM6");
    Own(Doc().Change(format->id).format).parametric = true;
    const ObjectId kind = format->id;
    Object& model = Doc().NewObject(kParametricNode);
    model.name = u"Site Model";
    model.definition = kind;
    const ObjectId modelId = model.id;
    made->group = modelId;
    named[args[0]] = H(&model);
    // Its parameter record, as every plug-in object has one.
    Object& record = Doc().NewObject(kRecordNode);
    const ObjectId recordId = record.id;
    record.definition = kind;
    Doc().Unlink(recordId);
    Doc().LinkAtEnd(recordId, modelId, ListKind::Aux);
    Site().models.push_back(std::move(made));
    m = Site().models.back().get();
  }
  std::vector<WorldPt3> points;
  for (size_t i = 0; i + 2 < v.size(); i += 3) points.push_back(WorldPt3{v[i], v[i + 1], v[i + 2]});
  (args[1] == "existing" ? m->existing : m->proposed) = std::make_unique<Surface>(points);
  DrawSurface(*m);
  s.out << "site model " << args[0] << " " << args[1] << " with " << points.size() << " points\n";
  return 0;
}

// dtm-fit <label> existing|proposed: the surface objects are fitted to, kept
// in the model's surface settings (the field at byte 28).
int CmdFit(Session& s, const std::vector<std::string>& args) {
  auto& named = Extensions::Of(s.host).named;
  auto it = args.size() == 2 ? named.find(args[0]) : named.end();
  if (it == named.end() || !ModelOf(it->second) || (args[1] != "existing" && args[1] != "proposed")) {
    s.Fail("usage: dtm-fit <site model> existing|proposed");
    return 1;
  }
  ObjectSettings settings(Document::IdOf(it->second));
  uint8_t block[80] = {};
  const int32_t size = kDTMSettingsBlockSizes[1];
  const int32_t surface = args[1] == "proposed" ? 2 : 1;
  std::memcpy(block, &size, sizeof size);
  settings.GetSurfaceSettings(block);
  std::memcpy(block + 28, &surface, sizeof surface);
  settings.SetSurfaceSettings(block);
  s.out << "site model " << args[0] << " fits to " << args[1] << "\n";
  return 0;
}

// dtm-height <x> <y> [existing|proposed]: the height of the first model
// covering the point.
int CmdHeight(Session& s, const std::vector<std::string>& args) {
  std::vector<double> v;
  if (args.size() < 2 || args.size() > 3 || !Numbers({args[0], args[1]}, 0, v)) {
    s.Fail("usage: dtm-height <x> <y> [existing|proposed]");
    return 1;
  }
  const int32_t kind = args.size() == 3 && args[2] == "proposed" ? 2 : 1;
  const WorldPt3 at{v[0], v[1], 0};
  double h = 0;
  KDObjectHandle model = Service().GetSiteModelAt(at);
  IDTMData* data = model ? Service().GetModelData(model, kind) : nullptr;
  if (data && data->GetHeightAt(at, h))
    s.out << std::setprecision(12) << "height " << v[0] << " " << v[1] << " " << h << "\n";
  else
    s.out << "height " << v[0] << " " << v[1] << " none\n";
  if (data) data->Release();
  return 0;
}

// dtm-change: notice 1 to every site-model listener, with the first model's
// two surfaces.
int CmdChange(Session& s, const std::vector<std::string>& args) {
  if (!args.empty()) {
    s.Fail("usage: dtm-change");
    return 1;
  }
  Model* first = nullptr;
  for (auto& m : Site().models)
    if (Doc().Find(m->group)) first = first ? first : m.get();
  int told = 0;
  for (const Registration& reg : s.host.Registrations()) {
    if (reg.provider || reg.kind != Yardlow::Extension::IID_ExtensionKindDTMListener) continue;
    // Made for the notice and released after it; the module deletes it
    // when the host unloads it.
    IYDUnknown* made = s.host.CreateExtension(reg.classID);
    auto* listener = dynamic_cast<IDTMNotificationListener*>(made);
    if (made && !listener) s.host.Violation("class " + GuidText(reg.classID) + " is no site-model listener");
    if (!made) continue;
    ModuleScope scope(s.host, reg.module);
    if (listener) {
      listener->OnNotify(first ? H(first->group) : nullptr, Yardlow::Extension::kDTMChanged,
                         first ? first->existing.get() : nullptr, first ? first->proposed.get() : nullptr);
      ++told;
    }
    made->Release();
  }
  s.out << "site model change told " << told << " listener" << (told == 1 ? "" : "s") << "\n";
  return 0;
}

class PrintingCollector final : public IDTMModifierCollector {
 public:
  explicit PrintingCollector(std::ostream& out) : fOut(out) {}
  void AddPoint(const WorldPt3& p, int32_t) override {
    fOut << " (" << p.x << ", " << p.y << ", " << p.z << ")";
    ++count;
  }
  int count = 0;

 private:
  std::ostream& fOut;
};

// dtm-modifiers: every plug-in object whose extension hands out a modifier
// provider is prepared and asked for its line.
int CmdModifiers(Session& s, const std::vector<std::string>& args) {
  if (!args.empty()) {
    s.Fail("usage: dtm-modifiers");
    return 1;
  }
  Extensions& ext = Extensions::Of(s.host);
  for (ObjectId id = 1; id < Doc().SlotCount(); ++id) {
    const Object* o = Doc().Find(id);
    if (!o || o->type != kParametricNode) continue;
    const Object* format = Doc().Find(o->definition);
    Extensions::Entry* entry = format ? ext.FindByName(IID_ExtensionKindParametric, format->name) : nullptr;
    auto* provider = entry ? dynamic_cast<IDTMModifiersProvider*>(
                                 ext.EventSink(*entry, Yardlow::Extension::IID_IDTMModifiersProvider))
                           : nullptr;
    if (!provider) continue;
    ModuleScope scope(s.host, entry->module);
    if (!provider->Prepare(H(o))) continue;
    std::ostringstream line;
    line << std::setprecision(10);
    PrintingCollector collector(line);
    provider->AddGeometry(nullptr, &collector, 0);
    if (collector.count == 0) continue;
    s.out << "modifier " << id << " model " << provider->GetModelKind() << ":" << line.str() << "\n";
  }
  return 0;
}

// site-model on|off|notices: switches the site model's part in editing, or
// prints the notices it got.
int CmdSiteModel(Session& s, const std::vector<std::string>& args) {
  if (args.size() == 1 && (args[0] == "on" || args[0] == "off")) {
    Site().enabled = args[0] == "on";
    return 0;
  }
  if (args.size() == 1 && args[0] == "notices") {
    for (const auto& [id, kind] : Site().notices) s.out << "site model notice " << kind << " object " << id << "\n";
    return 0;
  }
  s.Fail("usage: site-model on|off|notices");
  return 1;
}

struct DefaultDrawingValues {
  double value[2] = {0, 0};
  bool on[2] = {false, false};
};
DefaultDrawingValues& DrawingValuesOf(Host& host) {
  return PartStateOf<DefaultDrawingValues>(host, "document.default-drawing-values");
}

void InstallSiteModel(Host& host) {
  host.AddService(IID_IDTMSupport, &Service());
  SDKHandlers& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::GetObjectElevation>([](KDObjectHandle h) -> double { return ObjectElevation(h); });
  // A grade operation given something that is no grade stands for the
  // plug-in object the thing belongs to; a thing of no plug-in object (the
  // group or layer new objects go into, say) stands for itself, so that the
  // grade's tests walk up from where the grade is drawn.
  sdk.On<YDFC::SDKOps::GetGradeReferenceObject>([](KDObjectHandle h) -> KDObjectHandle {
    const Object* start = Obj(h);
    for (const Object* o = start; o; o = Doc().Find(o->links.owner))
      if (o->type == kParametricNode) return H(o);
    return start ? H(start) : nullptr;
  });
  sdk.On<YDFC::SDKOps::CreateVolumeFromPolygon>(
      [](KDObjectHandle polygon, KDObjectHandle extrude, KDObjectHandle& result) -> int16_t {
        return VolumeFromPolygon(polygon, extrude, result);
      });
  sdk.On<YDFC::SDKOps::MarkObjectForChange>([](KDObjectHandle h, bool) {
    if (const Object* o = Obj(h)) Site().marked.insert(o->id);
  });
  sdk.On<YDFC::SDKOps::CompleteObjectChanges>([]() {
    const std::set<ObjectId> marked = std::move(Site().marked);
    Site().marked.clear();
    auto reset = Host::Current()->Routines().Get<YDFC::Routines::Info::ResetObject>();
    for (ObjectId id : marked)
      if (reset && Doc().Find(id)) reset(H(id));
  });
  // A settings change of one object: the object is regenerated inside it
  // by the caller; the host only notes which object is being changed.
  sdk.On<YDFC::SDKOps::BeginSettingsChange>([](KDObjectHandle h, int32_t) {
    if (Obj(h)) Host::Current()->Record("settings-change", "begin " + std::to_string(Document::IdOf(h)));
  });
  sdk.On<YDFC::SDKOps::EndSettingsChange>([]() { Host::Current()->Record("settings-change", "end"); });
  // The document's two default drawing settings that are a value with an
  // on/off flag each (1 and 2), kept as set and read back.
  sdk.On<YDFC::SDKOps::GetDefaultDrawingValue>([](int16_t which, double& value, bool& on) {
    if (which != 1 && which != 2) return false;
    const DefaultDrawingValues& s = DrawingValuesOf(*Host::Current());
    value = s.value[which - 1];
    on = s.on[which - 1];
    return true;
  });
  sdk.On<YDFC::SDKOps::SetDefaultDrawingValue>([](int16_t which, double value, bool on) {
    if (which != 1 && which != 2) return false;
    DefaultDrawingValues& s = DrawingValuesOf(*Host::Current());
    s.value[which - 1] = value;
    s.on[which - 1] = on;
    return true;
  });
  sdk.On<YDFC::SDKOps::StandardAlert>([](int16_t code, const TXString& a, const TXString& b) {
    UIModel::Of(*Host::Current()).Alert(UIAlert{"standard", {u"standard alert " + Text(TXString(std::to_string(code).c_str())), Text(a), Text(b)}, 0});
  });
}

HostPart partSiteModel("site model", &InstallSiteModel, 1);

SessionCommand siteModelCmd("site-model", "site-model on|off|notices  the site model's part in editing", &CmdSiteModel);
SessionCommand modelCmd("dtm-model", "dtm-model <label> existing|proposed <x> <y> <z> ...  a site model's surface",
                        &CmdModel);
SessionCommand fitCmd("dtm-fit", "dtm-fit <site model> existing|proposed  the surface objects are fitted to",
                      &CmdFit);
SessionCommand heightCmd("dtm-height", "dtm-height <x> <y> [existing|proposed]", &CmdHeight);
SessionCommand changeCmd("dtm-change", "dtm-change  tells the site-model listeners the model changed", &CmdChange);
SessionCommand modifiersCmd("dtm-modifiers", "dtm-modifiers  the modifier lines of the plug-in objects",
                            &CmdModifiers);

}  // namespace

YDHOST_API std::vector<std::pair<ObjectId, int16_t>> SiteModelNotices() { return Site().notices; }

}  // namespace ydhost
