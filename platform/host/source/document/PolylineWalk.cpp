// What the KX polyline walk and hit tests ask of polylines: inserting,
// marking and reading single vertices, whether a polyline can be walked as
// it is, turning a NURBS curve into a polyline, whether a point lies on an
// object within a tolerance (routine 362), and the host's own pick at a
// point (routine 275): the frontmost object of the active layer within five
// screen pixels of the point.
//
// The host's NURBS curves are piecewise linear, so the polyline made from
// one has a corner at every curve point. Marks are kept per object and
// shift with inserted vertices; `polyline-marks` lists them.
#include <cmath>
#include <map>
#include <set>
#include <string>

#include "ISDK.h"
#include "document/Geometry.h"
#include "document/Routines.h"
#include "ydhost/Session.h"

namespace ydhost {
namespace {

using namespace routines;

std::map<ObjectId, std::set<int16_t>> gMarks;

Object* Polyline(KDObjectHandle h) { return ObjOf(h, {kPolygonNode, kPolylineNode}); }

bool PointOnObject(void* pt, void* h, double* tolerance) {
  const Object* o = Obj(static_cast<KDObjectHandle>(h));
  if (!o || !pt || !tolerance) return false;
  double d = 0;
  return geom::Distance(Doc(), *o, *static_cast<const WorldPt*>(pt), d) && d <= *tolerance;
}

void* PickAt(void* pt) {
  if (!pt) return nullptr;
  Document& doc = Doc();
  const Object* layer = doc.Find(doc.State().activeLayer);
  if (!layer) return nullptr;
  double tolerance = 0;
  if (auto fn = reinterpret_cast<YDFC::Routines::Info::Routine188::Fn>(
          Host::Current()->Routines().Find(YDFC::Routines::Info::Routine188::selector)))
    fn(5, &tolerance);
  const WorldPt& x = *static_cast<const WorldPt*>(pt);
  for (ObjectId id = layer->links.last; id;) {
    const Object* o = doc.Find(id);
    if (!o) break;
    double d = 0;
    if (geom::Distance(doc, *o, x, d) && d <= tolerance) return H(o);
    id = o->links.prev;
  }
  return nullptr;
}

void InstallPolylineWalk(Host& host) {
  YD_ROUTINE_SET(host, Routine275, PickAt);
  using namespace YDFC::SDKOps;
  SDKHandlers& sdk = host.SDK();
  YD_ROUTINE_SET(host, Routine362, PointOnObject);
  // A polyline is walked as it is unless one of its vertices has a kind the
  // host does not keep (0 corner to 4 radius vertex).
  sdk.On<GetPolylineState>([](KDObjectHandle h, int16_t query) {
    const Object* o = Polyline(h);
    if (!o || query != 0) return true;
    for (const Vertex& v : o->verts)
      if (v.type < 0 || v.type > 4) return false;
    return true;
  });
  sdk.On<InsertPolylineVertex>(
      [](KDObjectHandle h, int16_t before, const WorldPt& pt, int32_t type, double radius, bool) {
        Object* o = Polyline(h);
        if (!o || before < 1 || size_t(before) > o->verts.size() + 1) return false;
        auto& verts = Change(o).verts;
        Vertex v;
        v.pt = pt, v.type = int16_t(type), v.radius = radius;
        verts.insert(verts.begin() + (before - 1), v);
        auto it = gMarks.find(o->id);
        if (it != gMarks.end()) {
          std::set<int16_t> shifted;
          for (int16_t m : it->second) shifted.insert(m >= before ? int16_t(m + 1) : m);
          it->second = shifted;
        }
        return true;
      });
  sdk.On<MarkPolylineVertex>([](KDObjectHandle h, int16_t index, bool marked) {
    const Object* o = Polyline(h);
    if (!o || index < 1 || size_t(index) > o->verts.size()) return;
    if (marked) gMarks[o->id].insert(index);
    else gMarks[o->id].erase(index);
  });
  sdk.On<GetPolylineVertexPoint>([](KDObjectHandle h, int16_t index, WorldPt& pt) {
    const Object* o = Polyline(h);
    if (!o || index < 1 || size_t(index) > o->verts.size()) return false;
    pt = o->verts[size_t(index - 1)].pt;
    return true;
  });
  sdk.On<ConvertNurbsToPolylineArcs>([](KDObjectHandle h, double, bool insert) -> KDObjectHandle {
    const Object* c = ObjOf(h, {kPieceWiseNurbsCurveNode});
    if (!c || !c->curve || c->curve->empty()) return nullptr;
    Document& doc = Doc();
    const ObjectId source = c->id;
    std::vector<Vertex> verts;
    for (const auto& piece : *c->curve)
      for (const WorldPt3& p : piece.points) {
        Vertex v;
        v.pt = WorldPt{p.y, p.x};
        if (verts.empty() || std::fabs(verts.back().pt.x - v.pt.x) > 1e-12 ||
            std::fabs(verts.back().pt.y - v.pt.y) > 1e-12)
          verts.push_back(v);
      }
    if (verts.size() < 2) return nullptr;
    Object& poly = doc.NewObject(kPolylineNode);
    const ObjectId id = poly.id;
    poly.classIndex = c->classIndex;
    poly.attrs = c->attrs;
    poly.verts = verts;
    if (insert && doc.Find(source)->links.list != ListKind::None) doc.LinkAfter(id, source);
    return H(id);
  });
}
HostPart partPolylineWalk("polyline walk", &InstallPolylineWalk, 5);

// polyline-marks: the vertices the walk marked, "mark <id> <index>" lines.
int CmdPolylineMarks(Session& s, const std::vector<std::string>&) {
  for (const auto& entry : gMarks)
    for (int16_t m : entry.second) s.out << "mark " << entry.first << " " << m << "\n";
  return 0;
}
SessionCommand marksCmd("polyline-marks", "polyline-marks  the polyline vertices marked as inserted", &CmdPolylineMarks);

}  // namespace
}  // namespace ydhost
