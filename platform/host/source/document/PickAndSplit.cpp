// What the pick test and the irrigation network ask of the host beyond the
// document's routines: the host switch a scan turns off while it runs, the
// plan-view projection, planes and layer matrices of a flat drawing, the
// pick tolerance (host variable 1215), the split of a polyline at break
// points into new polylines placed after it, and the move of an object to
// right after another.
#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "HostRoutines.h"
#include "document/Geometry.h"
#include "document/RegenerationContainer.h"
#include "document/Routines.h"
#include "ydhost/Resources.h"

namespace ydhost {
namespace {

using namespace routines;
using namespace YDFC::SDKOps;

struct PickState {
  std::vector<ObjectId> willChange;  // objects announced to change, in order
};
PickState& State() { return PartStateOf<PickState>(*Host::Current(), "document.pick-and-split"); }


// The pick tolerance: one drawing unit; the network searches within ten.
constexpr double kPickLength = 1.0;

// The nearest point of segment ab to p, and its parameter along ab.
double Nearest(const WorldPt& a, const WorldPt& b, const WorldPt& p, WorldPt& foot) {
  const double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
  double t = len2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / len2 : 0;
  t = std::fmax(0, std::fmin(1, t));
  foot.x = a.x + t * dx;
  foot.y = a.y + t * dy;
  return std::hypot(p.x - foot.x, p.y - foot.y);
}

bool Same(const WorldPt& a, const WorldPt& b) { return std::hypot(a.x - b.x, a.y - b.y) <= 1e-7; }

// Splits an open corner path at one point: the two vertex lists, or false
// when the point lies at an end or off the path (nothing to split) or the
// path is empty.
bool SplitOnce(const std::vector<Vertex>& verts, const WorldPt& at, std::vector<Vertex>& first,
               std::vector<Vertex>& second) {
  if (verts.size() < 2) return false;
  size_t best = 0;
  double bestDistance = std::numeric_limits<double>::infinity();
  WorldPt bestFoot;
  for (size_t i = 0; i + 1 < verts.size(); ++i) {
    WorldPt foot;
    const double d = Nearest(verts[i].pt, verts[i + 1].pt, at, foot);
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
      bestFoot = foot;
    }
  }
  // A point off the path cuts nothing: only a point on it (to rounding of
  // its coordinates) splits the path there.
  const double onPath = 1e-9 * std::max({1.0, std::fabs(at.x), std::fabs(at.y)});
  if (bestDistance > onPath) return false;
  if (Same(bestFoot, verts.front().pt) || Same(bestFoot, verts.back().pt)) return false;
  Vertex cut;
  cut.pt = bestFoot;
  first.assign(verts.begin(), verts.begin() + long(best) + 1);
  if (!Same(first.back().pt, bestFoot)) first.push_back(cut);
  second.clear();
  second.push_back(cut);
  size_t from = best + 1;
  if (Same(verts[from].pt, bestFoot)) ++from;
  second.insert(second.end(), verts.begin() + long(from), verts.end());
  return first.size() >= 2 && second.size() >= 2;
}

// The open path cut at the break points: each part a new object after the
// original, in order along it. With no break inside the path the one part
// is the whole of it: a caller that needs more pieces sees the count.
std::vector<KDObjectHandle> SplitPathInto(KDObjectHandle h, const WorldPt* breaks, int32_t count) {
  Object* o = ObjOf(h, {kPolylineNode, kPolygonNode});
  if (!o || o->closed) return {};
  // A path with curved vertices is split along the curve as the plan draws
  // it: its pieces are that curve's straight segments.
  std::vector<Vertex> corners = o->verts;
  if (std::any_of(corners.begin(), corners.end(), [](const Vertex& v) { return v.type != 0; })) {
    corners.clear();
    for (const WorldPt& p : geom::Outline(Doc(), *o).points) corners.push_back(Vertex{p});
  }
  std::vector<std::vector<Vertex>> parts{corners};
  for (int32_t b = 0; breaks && b < count; ++b) {
    for (size_t i = 0; i < parts.size(); ++i) {
      std::vector<Vertex> first, second;
      if (!SplitOnce(parts[i], breaks[b], first, second)) continue;
      parts[i] = std::move(first);
      parts.insert(parts.begin() + long(i) + 1, std::move(second));
      break;
    }
  }
  Document& doc = Doc();
  ObjectId after = o->id;
  std::vector<KDObjectHandle> made;
  for (const auto& part : parts) {
    Object* copy = doc.Duplicate(o->id);
    if (!copy) break;
    const ObjectId id = copy->id;
    doc.Change(id).verts = part;
    doc.Unlink(id);
    doc.LinkAfter(id, after);
    doc.RecordNew(id);
    after = id;
    made.push_back(H(id));
  }
  return made;
}

bool SplitPolylineAt(KDObjectHandle h, const WorldPt* breaks, int32_t count, KDObjectHandle* pieces, int32_t capacity,
                   int32_t& pieceCount) {
  const std::vector<KDObjectHandle> made = SplitPathInto(h, breaks, count);
  pieceCount = int32_t(made.size());
  for (int32_t i = 0; pieces && i < pieceCount && i < capacity; ++i) pieces[i] = made[size_t(i)];
  return pieceCount >= 1;
}

bool SplitObjectAt(KDObjectHandle h, const std::vector<WorldPt>& points, int32_t, bool,
                   std::vector<KDObjectHandle>& pieces) {
  pieces = SplitPathInto(h, points.data(), int32_t(points.size()));
  return !pieces.empty();
}

// The drawing header holds the layers: a walk of its members (a pick test
// rooted at the header) visits every layer in order.
YDFC::Routines::Info::FirstMemberObject::Fn gFirstMember = nullptr;
KDObjectHandle FirstMemberObject(KDObjectHandle container) {
  Document& doc = Doc();
  if (container && Document::IdOf(container) == doc.Header() && doc.Find(doc.Header()))
    return H(doc.FirstOf(0, ListKind::Layers));
  return gFirstMember ? gFirstMember(container) : nullptr;
}

void InstallPickAndSplit(Host& host) {
  namespace Info = YDFC::Routines::Info;
  gFirstMember = reinterpret_cast<Info::FirstMemberObject::Fn>(host.Routines().Find(Info::FirstMemberObject::selector));
  host.Routines().Set<Info::FirstMemberObject>(&FirstMemberObject);
  SDKHandlers& sdk = host.SDK();
  // The plan objects lie in a plane; 3D loci, 3D polygons, extrudes, meshes
  // and solids do not. A planar object's plane is answered in the reference.
  sdk.On<IsPlanarObject>([&host](KDObjectHandle h, int32_t& planarRef) {
    const Object* o = Obj(h);
    if (!o) return false;
    switch (o->type) {
      case kLineNode:
      case kBoxNode:
      case kOvalNode:
      case kPolygonNode:
      case kArcNode:
      case kLocusNode:
      case kPolylineNode:
      case kTextNode: break;
      default: return false;
    }
    if (const auto* plane = host.SDK().Get<GetPlanarRef>()) planarRef = (*plane)(h);
    return true;
  });
  sdk.On<GetPlanarRefMatrix>([](int32_t, TransformMatrix& out) {
    out = TransformMatrix();
    return true;
  });
  sdk.On<IsLayerMatrixActive>([]() { return false; });
  // What SetLayerMatrix left on the layer (a null handle: the active
  // layer); the identity for a layer that keeps none.
  sdk.On<GetLayerMatrix>([](KDObjectHandle h, TransformMatrix& out) {
    const Object* layer = ObjOf(h ? h : H(Doc().State().activeLayer), {kLayerNode});
    out = layer && layer->layer ? layer->layer->matrix : TransformMatrix();
  });
  sdk.On<SplitPolyline>(&SplitPolylineAt);
  sdk.On<SplitObjectAtPoints>(&SplitObjectAt);
  sdk.On<IsPointInsideObject>([](const WorldPt& p, KDObjectHandle h) {
    const Object* o = Obj(h);
    if (!o) return false;
    const std::vector<WorldPt> ring = geom::Outline(Doc(), *o).points;
    if (ring.size() < 3) return false;
    bool inside = false;
    for (size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
      const WorldPt &a = ring[i], &b = ring[j];
      if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) inside = !inside;
    }
    return inside;
  });
  sdk.On<NotifyObjectWillChange>([](KDObjectHandle h) {
    if (Obj(h)) State().willChange.push_back(Document::IdOf(h));
  });
  sdk.On<InsertObjectAfter>([](KDObjectHandle h, KDObjectHandle after) {
    Object* o = Obj(h);
    Object* n = Obj(after);
    if (!o || !n || o == n || n->links.list == ListKind::None) return false;
    Doc().LinkAfter(o->id, n->id);
    regeneration::NotePlacedAfter(Doc(), o->id, n->id);
    return true;
  });
  SDKHandlers::Handler<GetHostVariable> before;
  if (const auto* previous = sdk.Get<GetHostVariable>()) before = *previous;
  sdk.On<GetHostVariable>([before](int16_t number, void* value) {
    if (number == 1215 && value) {
      *static_cast<double*>(value) = kPickLength;
      return true;
    }
    return before ? before(number, value) : false;
  });
}

// After the program variables, whose host variables it passes on.
HostPart partPickAndSplit("pick and split", &InstallPickAndSplit, 3);

}  // namespace
}  // namespace ydhost
