// The host's coverage split: the boundary polygon and every coverage polygon
// are put into one exact CGAL arrangement of segments; each edge remembers
// which polygons it came from. Walking the faces outwards from the unbounded
// one, crossing an edge toggles membership of the edge's polygons, so every
// face knows exactly which polygons hold it. Each face inside the boundary
// becomes a region object in document coordinates: a polygon, or a polyline
// with its inner contours as holes in its auxiliary list.
#include <algorithm>
#include <deque>
#include <map>
#include <set>
#include <vector>

#include <CGAL/Arr_consolidated_curve_data_traits_2.h>
#include <CGAL/Arr_segment_traits_2.h>
#include <CGAL/Arrangement_2.h>
#include <CGAL/Exact_predicates_exact_constructions_kernel.h>

#include "ISDK.h"
#include "document/Geometry.h"
#include "document/Routines.h"
#include "ydhost/Host.h"
#include "ydhost/Resources.h"

namespace ydhost {
namespace {

using namespace routines;
using Kernel = CGAL::Exact_predicates_exact_constructions_kernel;
using SegmentTraits = CGAL::Arr_segment_traits_2<Kernel>;
using Traits = CGAL::Arr_consolidated_curve_data_traits_2<SegmentTraits, int>;
using Arrangement = CGAL::Arrangement_2<Traits>;
using Point = Kernel::Point_2;

// The closed outline of a polygon object, repeated last point dropped;
// fewer than three points gives nothing.
std::vector<WorldPt> ClosedOutline(const Object& object) {
  geom::Path path = geom::Outline(Doc(), object);
  std::vector<WorldPt> pts = path.points;
  if (pts.size() > 1 && pts.front().x == pts.back().x && pts.front().y == pts.back().y) pts.pop_back();
  if (pts.size() < 3) pts.clear();
  return pts;
}

void InsertPolygon(Arrangement& arr, const std::vector<WorldPt>& pts, int index) {
  // The exact kernel's rationals cannot be made from a value that is not
  // finite: an outline beyond the document's range takes no part.
  for (const WorldPt& p : pts)
    if (!InDocumentRange(p.x) || !InDocumentRange(p.y)) return;
  std::vector<Traits::Curve_2> curves;
  for (size_t i = 0; i < pts.size(); ++i) {
    const WorldPt& a = pts[i];
    const WorldPt& b = pts[(i + 1) % pts.size()];
    if (a.x == b.x && a.y == b.y) continue;
    curves.emplace_back(SegmentTraits::Curve_2(Point(a.x, a.y), Point(b.x, b.y)), index);
  }
  CGAL::insert(arr, curves.begin(), curves.end());
}

std::vector<WorldPt> Contour(Arrangement::Ccb_halfedge_const_circulator start) {
  std::vector<WorldPt> out;
  auto c = start;
  do {
    const Point& p = c->source()->point();
    WorldPt w;
    w.x = CGAL::to_double(p.x());
    w.y = CGAL::to_double(p.y());
    out.push_back(w);
  } while (++c != start);
  return out;
}

ObjectId MakeRing(const std::vector<WorldPt>& pts, int16_t type, ObjectId near) {
  Document& doc = Doc();
  Object& made = doc.NewObject(type);
  for (const WorldPt& p : pts) made.verts.push_back(Vertex{p});
  made.closed = true;
  const ObjectId id = made.id;
  if (near && doc.Find(near) && doc.Find(near)->links.list != ListKind::None) doc.LinkAfter(id, near);
  return id;
}

bool ComputeCoverageRegions(KDObjectHandle boundary, const std::vector<KDObjectHandle>& coverages,
                            Yardlow::CoverageRegions& regions, Yardlow::CoverageProgressFn progress, void* env) {
  Object* b = Obj(boundary);
  if (!b) return false;
  const std::vector<WorldPt> outline = ClosedOutline(*b);
  if (outline.empty()) return false;
  const int64_t total = int64_t(coverages.size()) + 1;
  auto stop = [&](int64_t step) { return progress && progress(step, total, env); };

  Arrangement arr;
  InsertPolygon(arr, outline, 0);
  if (stop(0)) return false;
  for (size_t i = 0; i < coverages.size(); ++i) {
    Object* c = Obj(coverages[i]);
    if (c) InsertPolygon(arr, ClosedOutline(*c), int(i) + 1);
    if (stop(int64_t(i) + 1)) return false;
  }

  // Membership of every face, from the unbounded face (held by nothing).
  std::map<Arrangement::Face_const_handle, std::set<int>> held;
  std::deque<Arrangement::Face_const_handle> queue;
  held[arr.unbounded_face()];
  queue.push_back(arr.unbounded_face());
  auto visit = [&](Arrangement::Face_const_handle from, Arrangement::Halfedge_const_handle e) {
    Arrangement::Face_const_handle to = e->twin()->face();
    if (held.count(to)) return;
    std::set<int> set = held[from];
    for (auto it = e->curve().data().begin(); it != e->curve().data().end(); ++it) {
      if (!set.erase(*it)) set.insert(*it);
    }
    held[to] = std::move(set);
    queue.push_back(to);
  };
  while (!queue.empty()) {
    Arrangement::Face_const_handle f = queue.front();
    queue.pop_front();
    if (!f->is_unbounded()) {
      auto c = f->outer_ccb();
      auto s = c;
      do visit(f, c); while (++c != s);
    }
    for (auto h = f->inner_ccbs_begin(); h != f->inner_ccbs_end(); ++h) {
      auto c = *h;
      auto s = c;
      do visit(f, c); while (++c != s);
    }
  }

  ObjectId after = b->id;
  for (auto f = arr.faces_begin(); f != arr.faces_end(); ++f) {
    if (f->is_unbounded() || f->is_fictitious()) continue;
    auto found = held.find(f);
    if (found == held.end() || !found->second.count(0)) continue;
    std::vector<std::vector<WorldPt>> holes;
    for (auto h = f->inner_ccbs_begin(); h != f->inner_ccbs_end(); ++h) {
      std::vector<WorldPt> hole = Contour(*h);
      if (hole.size() >= 3) holes.push_back(std::move(hole));
    }
    const ObjectId region = MakeRing(Contour(f->outer_ccb()), holes.empty() ? kPolygonNode : kPolylineNode, after);
    for (const auto& hole : holes) {
      const ObjectId h = MakeRing(hole, kPolylineNode, 0);
      Doc().LinkAtEnd(h, region, ListKind::Aux);
    }
    after = region;
    Yardlow::SCoverageRegion out;
    out.region = H(region);
    for (int i : found->second)
      if (i > 0) out.coverages.push_back(i);
    if (out.coverages.empty()) out.coverages.push_back(0);
    regions.push_back(std::move(out));
  }
  return true;
}

// Hidden control points of parametric objects, by object and index.
struct HiddenPoints {
  std::set<std::pair<ObjectId, int16_t>> hidden;
};

void InstallCoverageRegions(Host& host) {
  using namespace YDFC::SDKOps;
  SDKHandlers& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::ComputeCoverageRegions>(&ComputeCoverageRegions);
  sdk.On<SetControlPointVisibility>([](KDObjectHandle object, int16_t index, bool visible) {
    if (!Obj(object)) return;
    auto& state = PartStateOf<HiddenPoints>(*Host::Current(), "document.coverage");
    const auto key = std::make_pair(Document::IdOf(object), index);
    if (visible)
      state.hidden.erase(key);
    else
      state.hidden.insert(key);
  });
  sdk.On<GetControlPointVisibility>([](KDObjectHandle object, int16_t index) {
    if (!Obj(object)) return false;
    auto& state = PartStateOf<HiddenPoints>(*Host::Current(), "document.coverage");
    return !state.hidden.count(std::make_pair(Document::IdOf(object), index));
  });
}
HostPart partCoverageRegions("document coverage regions", &InstallCoverageRegions, 2);

}  // namespace
}  // namespace ydhost
