// Roofs made from an outline. A new roof (JD_Routine511) takes one edge
// record per outline vertex (host request 2015): the vertex and the slope,
// run and foot height of the edge that starts there. When its maker has
// handed all edges it asks the host to rebuild the roof (request 3500): the
// faces are then built anew from the interior straight skeleton of the
// outline (CGAL), once and not after every edge (the skeleton of a long
// outline takes a while): each edge of the outline carries one face, the part of the
// roof nearer to that edge than to any other, rising from the edge at the
// edge's slope. The skeleton's offset time of a point is its distance from
// its edge, so the height of a face at a point is the foot height plus that
// distance times the tangent of the slope. Unequal slopes would need the
// weighted skeleton; the faces then take each edge's own slope over the
// unweighted partition.
//
// The accessories, the walls linked to a roof and the document's current
// roof style live here too.
#include <CGAL/Exact_predicates_inexact_constructions_kernel.h>
#include <CGAL/Polygon_2.h>
#include <CGAL/create_straight_skeleton_2.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "HostWalls.h"
#include "ISDK.h"
#include "document/Roofs.h"
#include "document/Routines.h"
#include "document/Values.h"
#include "ydhost/Resources.h"
#include "ydhost/Session.h"

namespace ydhost {

using namespace routines;

namespace {

constexpr int16_t kRoofNode = 83;
constexpr int16_t kRoofStyleNode = 102;
constexpr OSType kEdgesTag = MakeOSType("ydRE");
constexpr OSType kAccessoriesTag = MakeOSType("ydRA");
constexpr OSType kLinkedTag = MakeOSType("ydRL");
constexpr double kDegToRad = 0.017453292519943295;

struct Accessories {
  uint8_t attic = 0, soffit = 0, fascia = 0;
  double fasciaA = 0, fasciaB = 0, atticValue = 0, soffitA = 0, fourth = 0, soffitB = 0;
};

// The edge records of a roof, in vertex order (item 1 of its edge tag).
std::vector<RoofEdgeRecord> EdgesOf(const Object& roof) {
  std::vector<RoofEdgeRecord> edges;
  auto it = roof.tagged.find(kEdgesTag);
  if (it == roof.tagged.end()) return edges;
  for (const auto& [item, entry] : it->second.items) {
    if (entry.bytes.size() != sizeof(RoofEdgeRecord)) continue;
    RoofEdgeRecord r;
    std::memcpy(&r, entry.bytes.data(), sizeof r);
    edges.push_back(r);
  }
  return edges;
}

using K = CGAL::Exact_predicates_inexact_constructions_kernel;
using Point2 = K::Point_2;

double Distance(const WorldPt& a, const WorldPt& b) { return std::hypot(a.x - b.x, a.y - b.y); }

}  // namespace

bool BuildSkeletonFaces(Document& doc, ObjectId roofId) {
  const Object* roof = doc.Find(roofId);
  if (!roof || roof->type != kRoofNode) return false;
  for (const Object* face : FacesOf(*roof)) doc.Delete(face->id);
  roof = doc.Find(roofId);
  const std::vector<RoofEdgeRecord> edges = EdgesOf(*roof);
  const size_t n = roof->verts.size();
  if (n < 3 || edges.size() != n) return false;
  CGAL::Polygon_2<K> polygon;
  for (const Vertex& v : roof->verts) polygon.push_back(Point2(v.pt.x, v.pt.y));
  if (!polygon.is_simple()) return false;
  // The skeleton is built over the counter-clockwise outline; edge k of the
  // roof runs from vertex k to vertex k + 1 in the roof's own order.
  const bool reversed = polygon.is_clockwise_oriented();
  if (reversed) polygon.reverse_orientation();
  auto skeleton = CGAL::create_interior_straight_skeleton_2(polygon.vertices_begin(), polygon.vertices_end(), K());
  if (!skeleton) return false;
  auto edgeOf = [&](const WorldPt& a, const WorldPt& b) -> long {
    for (size_t k = 0; k < n; ++k) {
      const WorldPt& p = roof->verts[k].pt;
      const WorldPt& q = roof->verts[(k + 1) % n].pt;
      if ((Distance(p, a) < 1e-9 && Distance(q, b) < 1e-9) || (Distance(p, b) < 1e-9 && Distance(q, a) < 1e-9))
        return long(k);
    }
    return -1;
  };
  struct FaceOutline {
    long edge;
    std::vector<WorldPt> points;
    WorldPt up;
  };
  std::vector<FaceOutline> faces;
  for (auto face = skeleton->faces_begin(); face != skeleton->faces_end(); ++face) {
    auto contour = face->halfedge();
    const Point2 a = contour->opposite()->vertex()->point(), b = contour->vertex()->point();
    FaceOutline f;
    f.edge = edgeOf(WorldPt{b.y(), b.x()}, WorldPt{a.y(), a.x()});
    if (f.edge < 0) continue;
    double farthest = -1;
    auto h = contour;
    do {
      const auto v = h->vertex();
      const WorldPt p{v->point().y(), v->point().x()};
      f.points.push_back(p);
      if (v->time() > farthest) farthest = v->time(), f.up = p;
      h = h->next();
    } while (h != contour);
    if (reversed) std::reverse(f.points.begin(), f.points.end());
    faces.push_back(std::move(f));
  }
  std::sort(faces.begin(), faces.end(), [](const FaceOutline& x, const FaceOutline& y) { return x.edge < y.edge; });
  for (const FaceOutline& f : faces) {
    const RoofEdgeRecord& e = edges[size_t(f.edge)];
    const WorldPt& a = roof->verts[size_t(f.edge)].pt;
    const WorldPt& b = roof->verts[(size_t(f.edge) + 1) % n].pt;
    const double run = e.run > 0 ? e.run : 1000;
    AddRoofFace(doc, roofId, f.points, a, b, f.up, std::tan(e.slopeAngle * kDegToRad) * run, run, e.lowerHeight);
    roof = doc.Find(roofId);
  }
  return !faces.empty();
}

namespace {

// Host request 2015: the next vertex of the roof's outline with the slope of
// the edge that starts there.
bool AddRoofEdge(void* in) {
  auto* request = static_cast<RoofEdgeRequest*>(in);
  const Object* roof = request ? ObjOf(request->roof, {kRoofNode}) : nullptr;
  if (!roof) return false;
  const RoofEdgeRecord& e = request->edge;
  if (!std::isfinite(e.x) || !std::isfinite(e.y) || std::fabs(e.x) >= 1e99 || std::fabs(e.y) >= 1e99 ||
      !std::isfinite(e.slopeAngle) || !std::isfinite(e.run) || !std::isfinite(e.lowerHeight))
    return false;
  Document& doc = Doc();
  const ObjectId id = roof->id;
  const int32_t item = int32_t(roof->verts.size()) + 1;
  Object& c = doc.Change(id);
  c.verts.push_back(Vertex{WorldPt{e.y, e.x}});
  if (c.verts.size() == 1) c.bottom = e.lowerHeight;
  values::WriteTaggedRecord(doc, id, kEdgesTag, item, e);
  return true;
}

void SetRoofAccessories(KDObjectHandle roof, uint8_t attic, uint8_t soffit, uint8_t fascia, double* fasciaA, double* fasciaB,
                        double* atticValue, double* soffitA, double* fourth, double* soffitB) {
  const Object* o = ObjOf(roof, {kRoofNode});
  if (!o) return;
  Accessories a;
  a.attic = attic, a.soffit = soffit, a.fascia = fascia;
  auto get = [](const double* p) { return p ? *p : 0.0; };
  a.fasciaA = get(fasciaA), a.fasciaB = get(fasciaB), a.atticValue = get(atticValue), a.soffitA = get(soffitA);
  a.fourth = get(fourth), a.soffitB = get(soffitB);
  values::WriteTaggedRecord(Doc(), o->id, kAccessoriesTag, 1, a);
}

// The current roof style: a roof style resource of the document, 0 for none.
int32_t& CurrentStyle() {
  static int32_t current = 0;
  return current;
}

// A roof style's components are kept as a wall's are; the component its
// bearing is measured from and whether that one counts itself are tagged
// items 1 and 2.
constexpr OSType kStyleTag = MakeOSType("ydRS");
constexpr double kDefaultRoofThickness = 200;

const Object* StyleOf(KDObjectHandle h) { return ObjOf(h, {kRoofStyleNode}); }
const Object* ComponentsOf(KDObjectHandle h) { return ObjOf(h, {kRoofStyleNode, 127, 107, 71, kWallNode, kRoundWallNode}); }

// The roof defaults when no roof style is current: one object of the
// document (outside its lists), one component of the default thickness.
struct RoofDefaults {
  const Document* doc = nullptr;
  ObjectId id = 0;
};
const Object* Defaults() {
  RoofDefaults& d = PartStateOf<RoofDefaults>(*Host::Current(), "document.roof-defaults");
  if (d.doc == &Doc() && Doc().Find(d.id)) return Doc().Find(d.id);
  Object& o = Doc().NewObject(kRoofStyleNode);
  const ObjectId id = o.id;
  o.name = u"Roof Defaults";
  WallComponent c;
  c.name = u"Roof";
  c.width = kDefaultRoofThickness;
  Own(o.wall).components = {c};
  Doc().Unlink(id);
  // No component to measure a bearing from.
  values::WriteTaggedRecord(Doc(), id, kStyleTag, 1, int16_t(-1));
  d.doc = &Doc(), d.id = id;
  return Doc().Find(id);
}

const Object* CurrentDefaults() {
  const Object* style = CurrentStyle() > 0 ? Doc().Find(ObjectId(CurrentStyle())) : nullptr;
  return style && style->type == kRoofStyleNode ? style : Defaults();
}

int16_t ComponentCount(const Object* style) {
  return style && style->wall ? int16_t(style->wall->components.size()) : 0;
}

int16_t ReferenceComponent(const Object* style) {
  int16_t reference = ComponentCount(style) > 0 ? 0 : -1;
  if (style) values::ReadTaggedRecord(*style, kStyleTag, 1, reference);
  return reference;
}

double StyleThickness(const Object* style) {
  double t = 0;
  if (style && style->wall)
    for (const WallComponent& c : style->wall->components) t += c.width;
  return t;
}

// roof-style <name> <width>... [reference <index> counts|alone] [current]:
// a roof style with its components (made when the document has none).
int CmdRoofStyle(Session& s, const std::vector<std::string>& args) {
  const char* usage = "usage: roof-style <name> <width>... [reference <index> counts|alone] [current]";
  std::vector<WallComponent> components;
  int32_t reference = 0;
  bool counts = true, current = false;
  size_t i = 1;
  for (double w = 0; i < args.size() && ParseNumber(args[i], w); ++i) {
    if (!WallData::ValidThickness(w)) break;
    WallComponent c;
    c.width = w;
    c.name = u"Component " + FromUtf8(std::to_string(components.size() + 1));
    components.push_back(c);
  }
  if (i + 2 < args.size() && args[i] == "reference") {
    if (!ParseInteger(args[i + 1], reference) || (args[i + 2] != "counts" && args[i + 2] != "alone")) {
      s.Fail(usage);
      return 1;
    }
    counts = args[i + 2] == "counts";
    i += 3;
  }
  if (i < args.size() && args[i] == "current") current = true, ++i;
  if (args.empty() || components.empty() || i != args.size() || reference < -1 ||
      reference >= int32_t(components.size())) {
    s.Fail(usage);
    return 1;
  }
  const std::u16string name = FromUtf8(args[0]);
  ObjectId id = Doc().FindNamed(name);
  if (id && Doc().Find(id)->type != kRoofStyleNode) {
    s.Fail("\"" + args[0] + "\" names an object that is no roof style");
    return 1;
  }
  if (!id) id = Doc().NewResource(kRoofStyleNode, name).id;
  Own(Doc().Change(id).wall).components = components;
  values::WriteTaggedRecord(Doc(), id, kStyleTag, 1, int16_t(reference));
  values::WriteTaggedRecord(Doc(), id, kStyleTag, 2, counts);
  if (current) CurrentStyle() = int32_t(id);
  s.out << "roof style " << args[0] << " with " << components.size() << " components\n";
  return 0;
}

SessionCommand roofStyleCmd("roof-style", "roof-style <name> <width>... [reference <index> counts|alone] [current]",
                            &CmdRoofStyle);

}  // namespace

void RoofCreationDumpJson(const Object& o, nlohmann::ordered_json& j) {
  using Json = nlohmann::ordered_json;
  const std::vector<RoofEdgeRecord> edges = EdgesOf(o);
  if (!edges.empty()) {
    Json list = Json::array();
    for (const RoofEdgeRecord& e : edges)
      list.push_back(Json{{"slope", e.slopeAngle}, {"run", e.run}, {"lower", e.lowerHeight}, {"hole cut", e.holeCut}});
    j["roof edges"] = list;
  }
  Accessories a;
  if (values::ReadTaggedRecord(o, kAccessoriesTag, 1, a))
    j["roof accessories"] = Json::array({a.attic != 0, a.soffit != 0, a.fascia != 0, a.fasciaA, a.fasciaB,
                                         a.atticValue, a.soffitA, a.fourth, a.soffitB});
  auto it = o.tagged.find(kLinkedTag);
  if (it != o.tagged.end()) {
    Json walls = Json::array();
    for (const auto& [item, entry] : it->second.items) {
      ObjectId wall = 0;
      if (entry.bytes.size() == sizeof wall) std::memcpy(&wall, entry.bytes.data(), sizeof wall);
      walls.push_back(wall);
    }
    j["linked walls"] = walls;
  }
}

namespace {

void InstallRoofCreation(Host& host) {
  host.Requests()[2015] = [](void* in, void*) { return AddRoofEdge(in); };
  // The roof rebuilt after its edges: its faces from its outline.
  host.Requests()[3500] = [](void* in, void*) {
    const Object* roof = in ? ObjOf(*static_cast<KDObjectHandle*>(in), {kRoofNode}) : nullptr;
    return roof && BuildSkeletonFaces(Doc(), roof->id);
  };
  YD_ROUTINE_SET(host, Routine1056, SetRoofAccessories);
  SDKHandlers& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::GetCurrentRoofStyleIndex>([]() -> int32_t {
    const Object* style = CurrentStyle() > 0 ? Doc().Find(ObjectId(CurrentStyle())) : nullptr;
    return style && style->type == kRoofStyleNode ? CurrentStyle() : 0;
  });
  sdk.On<YDFC::SDKOps::SetCurrentRoofStyleIndex>([](int32_t index) {
    const Object* style = index > 0 ? Doc().Find(ObjectId(index)) : nullptr;
    CurrentStyle() = style && style->type == kRoofStyleNode ? index : 0;
  });
  // The current style, or the roof defaults when none is current.
  sdk.On<YDFC::SDKOps::GetCurrentRoofStyle>([]() -> KDObjectHandle { return H(CurrentDefaults()); });
  // The component count of a style is answered with every other kind's
  // (extensions/StructureComponents.cpp): one handler for the one operation.
  // Roof, wall and slab styles, slabs and walls: all keep their components
  // in their wall data.
  sdk.On<YDFC::SDKOps::GetComponentWidth>([](KDObjectHandle h, int16_t index) -> double {
    const Object* style = ComponentsOf(h);
    return index >= 0 && index < ComponentCount(style) ? style->wall->components[size_t(index)].width : 0.0;
  });
  sdk.On<YDFC::SDKOps::SetComponentWidth>([](KDObjectHandle h, int16_t index, double width) -> bool {
    const Object* style = ComponentsOf(h);
    if (index < 0 || index >= ComponentCount(style) || !WallData::ValidThickness(width)) return false;
    Own(Doc().Change(style->id).wall).components[size_t(index)].width = width;
    return true;
  });
  sdk.On<YDFC::SDKOps::GetReferenceComponent>([](KDObjectHandle h) -> int16_t {
    const Object* style = StyleOf(h);
    return style ? ReferenceComponent(style) : int16_t(-1);
  });
  sdk.On<YDFC::SDKOps::GetComponentFlag>([](KDObjectHandle h, int16_t index) -> bool {
    const Object* style = StyleOf(h);
    bool counts = true;
    if (!style || index < 0 || index >= ComponentCount(style) || index != ReferenceComponent(style)) return false;
    values::ReadTaggedRecord(*style, kStyleTag, 2, counts);
    return counts;
  });
  // The thickness of the current roof defaults (5603), and the same after
  // the current style is taken up again (5600).
  for (int32_t request : {5600, 5603})
    host.Requests()[request] = [](void*, void* out) {
      if (!out) return false;
      const double t = StyleThickness(CurrentDefaults());
      std::memcpy(out, &t, sizeof t);
      return true;
    };
  // A new design layer for the create-roof dialog: the record is the new
  // layer's handle and a flag the host clears.
  host.Requests()[3603] = [](void* in, void*) {
    struct NewLayer {
      KDObjectHandle layer;
      uint8_t flag;
    };
    if (!in) return false;
    NewLayer request;
    std::memcpy(&request, in, sizeof request);
    std::u16string name;
    for (int n = 1; name.empty() || Doc().FindNamed(name); ++n) name = u"Roof Layer " + FromUtf8(std::to_string(n));
    request.layer = H(&Doc().NewLayer(name));
    request.flag = 0;
    std::memcpy(in, &request, sizeof request);
    return true;
  };
  sdk.On<YDFC::SDKOps::LinkWallsToRoof>(
      [](KDObjectHandle roof, const KDObjectHandle* walls, int32_t count, bool) -> bool {
        const Object* o = ObjOf(roof, {kRoofNode});
        if (!o || count < 0 || (count > 0 && !walls)) return false;
        Document& doc = Doc();
        const ObjectId id = o->id;
        doc.Change(id).tagged.erase(kLinkedTag);
        for (int32_t i = 0; i < count; ++i) {
          const Object* w = ObjOf(walls[i], {kWallNode, kRoundWallNode});
          if (w) values::WriteTaggedRecord(doc, id, kLinkedTag, i + 1, w->id);
        }
        return true;
      });
}

HostPart partRoofCreation("roof creation", &InstallRoofCreation, 3);

}  // namespace
}  // namespace ydhost
