// Triangulation by ears and by quadrilaterals: working copies of the polygon
// in the document lose a corner (or two) per cut, each cut written as a
// triangle record; the convex rest of the ear method goes to the Delaunay
// triangulation.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXSeidel.h"
#include "ModuleLink.h"
#include "kx/kxdelaunay.h"
#include "kx/kxgeom2d.h"
#include "kx/kxlines.h"
#include "kx/kxtriangulate.h"

namespace {

constexpr int16_t kPolygon = 5, kPolygon3D = 25;


int16_t Count(KDObjectHandle h) { return h ? gSDK->GetVertexCount(h) : int16_t(0); }

void DeleteWithUndo(KDObjectHandle h) {
  if (!h) return;
  gSDK->RecordObjectBeforeDelete(h);
  gSDK->DeleteObject(h, true);
}

}  // namespace

namespace kxtri {

// The outline of the ear loop in the context's own arrays: a doubly linked
// ring of vertex numbers (numbers into the run's point lists, which never
// move), a count of the vertices left before each number, which is its
// position in the working copy, and the reflex corners in outline order.
class EarRing {
 public:
  explicit EarRing(int n) : fNext(size_t(n)), fPrev(size_t(n)), fTree(size_t(n) + 1, 0), fSize(n) {
    for (int v = 0; v < n; ++v) {
      fNext[size_t(v)] = v + 1 == n ? 0 : v + 1;
      fPrev[size_t(v)] = v == 0 ? n - 1 : v - 1;
    }
    // A Fenwick tree of ones, built in one sweep.
    for (int i = 1; i <= n; ++i) {
      fTree[size_t(i)] += 1;
      int up = i + (i & -i);
      if (up <= n) fTree[size_t(up)] += fTree[size_t(i)];
    }
  }
  int next(int v) const { return fNext[size_t(v)]; }
  int prev(int v) const { return fPrev[size_t(v)]; }
  int size() const { return fSize; }
  // The vertex at position 0: the lowest number left.
  int head() const { return fHead; }
  // The number of vertices left before v.
  int position(int v) const {
    int sum = 0;
    for (int i = v; i > 0; i -= i & -i) sum += fTree[size_t(i)];
    return sum;
  }
  void remove(int v) {
    int a = fPrev[size_t(v)], b = fNext[size_t(v)];
    fNext[size_t(a)] = b;
    fPrev[size_t(b)] = a;
    if (v == fHead) fHead = b;
    --fSize;
    int n = int(fNext.size());
    for (int i = v + 1; i <= n; i += i & -i) fTree[size_t(i)] -= 1;
  }

  // The reflex corners: the angle at v from its predecessor to its
  // successor, as the reflex search measures it, above 180 degrees.
  void mark(int v, const std::vector<WorldPt>& p) {
    if (kx_swept_angle_deg(false, p[size_t(v)], p[size_t(prev(v))], p[size_t(next(v))]) > 180)
      fReflex.insert(v);
    else
      fReflex.erase(v);
  }
  void unmark(int v) { fReflex.erase(v); }
  // The reflex corner the search meets first: it asks positions 1, 2, ...
  // and position 0 last; -1 when there is none.
  int first_reflex() const {
    if (fReflex.empty()) return -1;
    auto it = fReflex.begin();
    if (*it != fHead) return *it;
    ++it;
    return it == fReflex.end() ? fHead : *it;
  }

 private:
  std::vector<int> fNext, fPrev, fTree;
  std::set<int> fReflex;
  int fSize = 0, fHead = 0;
};

}  // namespace kxtri

WorldPt poly_triangulator::P(int k) const {
  WorldPt p = kx_point(0, 0);
  if (koords) koords->point_2d(k, p);
  return p;
}

KDObjectHandle poly_triangulator::scratch_polygon(const std::vector<WorldPt>& points) const {
  KDObjectHandle s = gSDK->CreateEmptyPolygon();
  if (!s) return nullptr;
  for (const WorldPt& p : points) gSDK->AddPolylineVertex(s, p, 0, 0, true);
  gSDK->SetPolyClosed(s, true);
  return s;
}

void poly_triangulator::refill_from(KDObjectHandle h) {
  int16_t projection = koords->projection;
  koords->clear_and_reset();
  koords->projection = projection;
  int16_t n = Count(h);
  for (int16_t i = 1; i <= n; ++i) {
    poly_koords r;
    r.vertex_index = i;
    if (is_3d()) {
      gSDK->GetVertex(h, i, r.pt);
    } else {
      WorldPt p;
      int16_t kind = 0;
      double radius = 0;
      gSDK->GetPolylineVertex(h, i, p, kind, radius);
      r.pt = WorldPt3{p.x, p.y, 0};
      r.vertex_type = kind;
      r.arc_radius = radius;
    }
    koords->add_item(&r);
  }
}

void poly_triangulator::add_record(const poly_koords* a, const poly_koords* b, const poly_koords* c) {
  if (!a || !b || !c) return;
  trian_poly t;
  t.is_2d = !is_3d();
  const poly_koords* corners[3] = {a, b, c};
  for (int k = 0; k < 3; ++k) {
    const WorldPt3& p = corners[k]->pt;
    t.corner_2d[k] = is_3d() ? kx_point(0, 0) : kx_point(p.x, p.y);
    t.corner_3d[k] = is_3d() ? p : WorldPt3{0, 0, 0};
  }
  triangles->add_item(&t);
}

void poly_triangulator::add_record_from_object(KDObjectHandle h) {
  trian_poly t;
  t.is_2d = !is_3d();
  for (int16_t k = 0; k < 3; ++k) {
    if (is_3d()) {
      gSDK->GetVertex(h, int16_t(k + 1), t.corner_3d[k]);
      t.corner_2d[k] = kx_point(0, 0);
    } else {
      int16_t kind = 0;
      double radius = 0;
      gSDK->GetPolylineVertex(h, int16_t(k + 1), t.corner_2d[k], kind, radius);
      t.corner_3d[k] = WorldPt3{0, 0, 0};
    }
  }
  triangles->add_item(&t);
}

bool poly_triangulator::diagonal_inside(KDObjectHandle polygon, const WorldPt& a, const WorldPt& b) const {
  double length = kx_points_equal_tol(a, b, 0) ? 0 : kx_distance_2d(a, b);
  double c = 0, s = 0;
  kx_unit_vector(kx_direction_angle(a, b), c, s);
  bool inside = false;
  double d = length;
  for (int i = 0; i < 70; ++i) {
    d -= length / 70;
    inside = gSDK->IsPointInPolygon(kx_point(a.x + d * c, a.y + d * s), polygon);
    if (!inside) break;
  }
  return inside;
}

void poly_triangulator::drop_quad_start() {
  if (fQuadStart) gSDK->DeleteObject(fQuadStart, false);
  fQuadStart = nullptr;
}

bool poly_triangulator::quad_is_clockwise(int i0, int i1, int i2, int i3) const {
  WorldPt p[4] = {P(i0), P(i1), P(i2), P(i3)};
  double area = 0;
  for (int k = 0; k < 4; ++k) area += p[k].x * p[(k + 1) % 4].y - p[(k + 1) % 4].x * p[k].y;
  return area / 2 < 0;
}

bool poly_triangulator::diagonal_crosses_outline(int j, const WorldPt* outline, int m) const {
  int n = koords->size();
  if (j + 3 > n) return true;
  if (!fOutline) fOutline = std::make_unique<kxtri::OutlineIndex>();
  if (!fOutlineKept && !fOutline->built_for(outline, m)) fOutline->build(outline, m);
  return fOutline->crosses(P(j), P(j + 3 == n ? 0 : j + 3));
}

bool poly_triangulator::quad_acceptable(KDObjectHandle work, int j) const {
  int n = koords->size();
  if (n == 0) n = Count(work);
  if (n < 4) return false;
  int prev = j == 0 ? n - 1 : j - 1;
  int last = j + 3 == n ? 0 : j + 3;
  WorldPt d = P(last);
  bool turn = quad_is_clockwise(j, j + 1, j + 2, last);
  double m = kx_swept_angle_deg(turn, P(j), P(prev), P(j + 1));
  double t = kx_swept_angle_deg(turn, P(j), P(prev), d);
  double u = kx_swept_angle_deg(turn, P(j), d, P(j + 1));
  double w = t + u;
  if (w > 360) w -= 360;
  if (!(u <= m && std::fabs(m - w) < 1e-10)) return false;
  WorldPt mid = kx_point((P(j).x + d.x) / 2, (P(j).y + d.y) / 2);
  // The cutting loop keeps a scratch polygon of the array's points.
  if (fMirror) return gSDK->IsPointInPolygon(mid, fMirror);
  std::vector<WorldPt> all;
  for (int k = 0; k < n; ++k) all.push_back(P(k));
  KDObjectHandle s = scratch_polygon(all);
  if (!s) return false;
  bool inside = gSDK->IsPointInPolygon(mid, s);
  gSDK->DeleteObject(s, false);
  return inside;
}

KDObjectHandle poly_triangulator::cut_quad(KDObjectHandle e, int j) {
  int n = koords->size();
  KDObjectHandle parent = gSDK->GetParentObject(e);
  // In the quadrilateral loop a copy of e cut down to its first four
  // vertices stands in for e: its copy is what a copy of e becomes once its
  // vertices from the fifth on are deleted, while e's first four stay.
  if (fMirror && !fQuadStart) {
    fQuadStart = gSDK->DuplicateObject(e);
    for (int16_t v = fQuadStart ? Count(fQuadStart) : 0; v >= 5; --v) gSDK->DeleteVertex(fQuadStart, v);
  }
  KDObjectHandle t = gSDK->DuplicateObject(fMirror && fQuadStart ? fQuadStart : e);
  if (!t) return nullptr;
  gSDK->SetObjectSelected(t, false);
  gSDK->RecordObjectBeforeChange(e);
  for (int16_t v = Count(t); v >= 5; --v) gSDK->DeleteVertex(t, v);
  const int records[4] = {j, j + 1, j + 2, j + 3 == n ? 0 : j + 3};
  for (int16_t k = 0; k < 4; ++k) {
    const WorldPt3& p = koords->item_at(records[k])->pt;
    if (is_3d())
      gSDK->SetVertex(t, int16_t(k + 1), p, true);
    else
      gSDK->SetPolylineVertex(t, int16_t(k + 1), kx_point(p.x, p.y), 0, 0, true);
  }
  gSDK->DeleteVertex(e, int16_t(j + 2));
  gSDK->DeleteVertex(e, int16_t(j + 2));
  if (parent) gSDK->AddObjectToContainer(t, parent);
  gSDK->RecordNewObjectForUndo(t);
  return t;
}

void poly_triangulator::split_quad(KDObjectHandle t, bool both) {
  if (koords->size() != 4) return;
  bool turn = quad_is_clockwise(0, 1, 2, 3);
  int corner = 0;
  double best = -1;
  for (int k = 0; k < 4; ++k) {
    double a = kx_swept_angle_deg(turn, P(k), P((k + 3) % 4), P((k + 1) % 4));
    if (a > best) best = a, corner = k;
  }
  if (best < 180) {
    double d02 = kx_points_equal(P(0), P(2)) ? 0 : kx_distance_2d(P(0), P(2));
    double d13 = kx_points_equal(P(1), P(3)) ? 0 : kx_distance_2d(P(1), P(3));
    corner = d02 < d13 ? 0 : 1;
  }
  gSDK->RecordObjectBeforeChange(t);
  gSDK->DeleteVertex(t, int16_t(corner == 3 ? 1 : corner + 2));
  auto r = [&](int k) { return koords->item_at(k % 4); };
  add_record(r(corner), r(corner + 1), r(corner + 2));
  if (both) add_record_from_object(t);
}

int poly_triangulator::cut_single_triangle(KDObjectHandle e) {
  int n = koords->size();
  // The quadrilateral loop's scratch polygon holds these points already.
  KDObjectHandle s = fMirror;
  if (!s) {
    std::vector<WorldPt> all;
    for (int k = 0; k < n; ++k) all.push_back(P(k));
    s = scratch_polygon(all);
  }
  if (!s) return -1;
  int cut = -1;
  for (int i = 0; i < n && cut < 0; ++i) {
    WorldPt b = P(i + 2 < n ? i + 2 : 0);
    gSDK->SetPolyClosed(s, true);
    if (!diagonal_inside(s, P(i), b)) continue;
    int middle = (i + 1) % n;
    add_record(koords->item_at(i), koords->item_at(middle), koords->item_at((i + 2) % n));
    gSDK->RecordObjectBeforeChange(e);
    gSDK->DeleteVertex(e, int16_t(middle + 1));
    cut = middle;
  }
  if (s != fMirror)
    gSDK->DeleteObject(s, false);
  else if (cut >= 0)
    gSDK->DeleteVertex(s, int16_t(cut + 1));
  return cut;
}

// Polygons and 3D polygons of at most 9,999 vertices, read into new arrays;
// more vertices count a failure.
bool poly_triangulator::start_run(KDObjectHandle object, int32_t& failures) {
  if (!object || !gSDK) return false;
  fType = gSDK->GetObjectType(object);
  if (fType != kPolygon && fType != kPolygon3D) return false;
  create_arrays();
  if (Count(object) > kx_triangulation_max_vertices) {
    ++failures;
    return false;
  }
  return fill_from_object(object);
}

bool poly_triangulator::triangulate_by_quads(KDObjectHandle object, int32_t& successes, int32_t& failures) {
  if (!start_run(object, failures)) return false;
  int n = koords->size();
  status = 1;
  choose_projection();
  std::vector<WorldPt> outline;
  for (int k = 0; k < n; ++k) outline.push_back(P(k));
  if (n < 3 || polygon_self_intersects(object, outline.data(), n)) {
    status = 0;
    ++failures;
    return false;
  }
  KDObjectHandle e = gSDK->DuplicateObject(object);
  if (!e) {
    ++failures;
    return false;
  }
  gSDK->InsertObjectAfter(e, object);
  gSDK->RecordNewObjectForUndo(e);
  int u = n;
  bool cutNothing = false;
  // The array keeps e's vertices between cuts (a cut removes the two records
  // it took out of e), and a scratch polygon keeps their points for the
  // inside tests; both go when the run ends, whichever way.
  struct Kept {
    poly_triangulator& t;
    ~Kept() {
      t.fOutlineKept = false;
      if (t.fMirror) gSDK->DeleteObject(t.fMirror, false);
      t.fMirror = nullptr;
      t.drop_quad_start();
    }
  } kept{*this};
  auto keep_outline = [&]() {
    if (!fOutline) fOutline = std::make_unique<kxtri::OutlineIndex>();
    fOutline->build(outline.data(), int32_t(outline.size()));
    fOutlineKept = true;
  };
  auto keep_mirror = [&]() {
    if (fMirror) gSDK->DeleteObject(fMirror, false);
    fMirror = nullptr;
    std::vector<WorldPt> all;
    for (int k = 0; k < koords->size(); ++k) all.push_back(P(k));
    fMirror = scratch_polygon(all);
  };
  keep_outline();
  keep_mirror();
  // A pass asks the positions in order and cuts at the first that passes.
  // Positions before the last cut whose points the cut left in place give
  // the same crossing and angle answers as in the last pass; the inside
  // test alone is asked again there, as the polygon changed.
  int first = 0;
  std::vector<int> askAgain;
  poly_koords_array quad;
  while (u > 4) {
    if (cutNothing) {
      // Neither a quadrilateral nor a triangle can be cut: no progress.
      int middle = cut_single_triangle(e);
      if (middle < 0) {
        DeleteWithUndo(e);
        status = 0;
        ++failures;
        return false;
      }
      // The array as e now is, and the outline list with it.
      koords->remove_items(middle, 1);
      for (int k = middle; k < koords->size(); ++k) koords->item_at(k)->vertex_index = k + 1;
      outline.clear();
      for (int k = 0; k < koords->size(); ++k) outline.push_back(P(k));
      keep_outline();
      if (middle <= 3) drop_quad_start();
      first = 0;
      askAgain.clear();
      u = Count(e);
      if (u <= 4) break;
    }
    cutNothing = true;
    int count = int(outline.size());
    while (!askAgain.empty() && askAgain.back() >= first) askAgain.pop_back();
    size_t again = askAgain.size();
    auto acceptable = [&](int j) {
      if (diagonal_crosses_outline(j, outline.data(), count)) return false;
      if (quad_acceptable(e, j)) return true;
      askAgain.push_back(j);
      return false;
    };
    int found = -1;
    for (size_t k = 0; k < again && found < 0; ++k)
      if (quad_acceptable(e, askAgain[k])) found = askAgain[k];
    for (int j = first; j < count && found < 0; ++j)
      if (acceptable(j)) found = j;
    if (found >= 0) {
      int j = found, before = koords->size();
      KDObjectHandle t = cut_quad(e, j);
      if (fMirror) {
        gSDK->DeleteVertex(fMirror, int16_t(j + 2));
        gSDK->DeleteVertex(fMirror, int16_t(j + 2));
      }
      // The array as e now is: the quad's two middle records go, the
      // records after them are numbered down.
      // The cut took out positions j + 1 and j + 2.
      if (j + 1 <= 3) drop_quad_start();
      koords->remove_items(j + 1, 2);
      for (int k = j + 1; k < koords->size(); ++k) koords->item_at(k)->vertex_index = k + 1;
      if (Count(t) == 4) {
        poly_koords_array* work = koords;
        quad.projection = work->projection;
        koords = &quad;
        refill_from(t);
        split_quad(t, false);
        koords = work;
      }
      if (Count(t) == 3) {
        add_record_from_object(t);
        DeleteWithUndo(t);
      }
      u = Count(e);
      cutNothing = false;
      // Positions up to j - 3 keep their points when the quad did not wrap
      // round to record 0 (which would change position 0's predecessor).
      first = j + 3 < before ? std::max(0, j - 2) : 0;
      if (first == 0) askAgain.clear();
    }
  }
  // A remainder of four is split in two, one of three is the last triangle:
  // never both, so no triangle comes out twice, and a single-triangle cut
  // that changed the parity loses nothing.
  if (Count(e) == 4) {
    refill_from(e);
    split_quad(e, true);
  } else if (Count(e) == 3) {
    add_record_from_object(e);
  }
  DeleteWithUndo(e);
  ++successes;
  return true;
}

bool poly_triangulator::find_reflex_vertex(bool clockwise, const std::vector<WorldPt>& p, int& out) const {
  int n = int(p.size());
  for (int j = 0; j < n; ++j) {
    int v = j + 1 == n ? 0 : j + 1;
    int pred = j, succ = (j + 2) % n;
    if (kx_swept_angle_deg(clockwise, p[size_t(v)], p[size_t(pred)], p[size_t(succ)]) > 180) {
      out = v;
      return true;
    }
  }
  return false;
}

int poly_triangulator::cut_ear_near(KDObjectHandle h, KDObjectHandle s, int r, const kxtri::EarRing& ring,
                                    const std::vector<WorldPt>& p2, const std::vector<WorldPt3>& p3) {
  if (ring.size() < 3 || !s) return -1;
  const int before = ring.prev(r), after = ring.next(r);
  const int candidates[3][3] = {
      {ring.prev(before), r, before}, {before, after, r}, {r, ring.next(after), after}};
  for (const auto& c : candidates) {
    if (!diagonal_inside(s, p2[size_t(c[0])], p2[size_t(c[1])])) continue;
    trian_poly t;
    t.is_2d = !is_3d();
    if (!is_3d()) {
      KDObjectHandle tri = scratch_polygon({p2[size_t(c[0])], p2[size_t(c[1])], p2[size_t(c[2])]});
      if (tri) {
        gSDK->RecordNewObjectForUndo(tri);
        if (gSDK->GetObjectArea(tri) > 0) {
          for (int k = 0; k < 3; ++k) t.corner_2d[k] = p2[size_t(c[k])], t.corner_3d[k] = WorldPt3{0, 0, 0};
          triangles->add_item(&t);
        }
        DeleteWithUndo(tri);
      }
    } else {
      for (int k = 0; k < 3; ++k) t.corner_3d[k] = p3[size_t(c[k])], t.corner_2d[k] = kx_point(0, 0);
      triangles->add_item(&t);
    }
    return c[2];
  }
  (void)h;
  return -1;
}

double poly_triangulator::missing_coordinate(const WorldPt& q, const std::vector<WorldPt3>& p3,
                                             int16_t projection) const {
  double missing = 0;
  for (const WorldPt3& p : p3) {
    double a = projection == 2 ? p.z : p.x, b = projection == 3 ? p.z : p.y;
    if (std::fabs(a - q.x) < 1e-8 && std::fabs(b - q.y) < 1e-8) missing = projection == 1 ? p.z : projection == 2 ? p.x : p.y;
  }
  return missing;
}

void poly_triangulator::triangulate_convex_rest(KDObjectHandle, const std::vector<WorldPt>& p2,
                                                const std::vector<WorldPt3>& p3, int16_t projection) {
  int n = int(p2.size());
  std::vector<WorldPt3> pts(size_t(n) + 3);
  for (int i = 0; i < n; ++i) pts[size_t(i)] = WorldPt3{p2[size_t(i)].x, p2[size_t(i)].y, 0};
  std::qsort(pts.data(), size_t(n), sizeof(WorldPt3), &kx_compare_double);
  std::vector<kx_triangle_indices> tris(size_t(2 * n + 1));
  int32_t count = 0;
  if (kx_delaunay_triangulate(n, pts.data(), tris.data(), int32_t(tris.size()), count) != 0) return;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t v[3] = {tris[size_t(i)].first, tris[size_t(i)].second, tris[size_t(i)].third};
    trian_poly t;
    t.is_2d = !is_3d();
    for (int k = 0; k < 3; ++k) {
      WorldPt q = kx_point(pts[size_t(v[k])].x, pts[size_t(v[k])].y);
      if (!is_3d()) {
        t.corner_2d[k] = q;
        t.corner_3d[k] = WorldPt3{0, 0, 0};
      } else {
        double m = missing_coordinate(q, p3, projection);
        t.corner_3d[k] = projection == 1 ? WorldPt3{q.x, q.y, m} : projection == 2 ? WorldPt3{m, q.y, q.x} : WorldPt3{q.x, m, q.y};
        t.corner_2d[k] = kx_point(0, 0);
      }
    }
    triangles->add_item(&t);
  }
}

bool poly_triangulator::triangulate_by_ears(KDObjectHandle object, int32_t& successes, int32_t& failures) {
  if (!start_run(object, failures)) return false;
  int n = koords->size();
  choose_projection();
  int16_t projection = koords->projection;
  std::vector<WorldPt> p2;
  std::vector<WorldPt3> p3;
  for (int i = 0; i < n; ++i) p2.push_back(P(i)), p3.push_back(koords->item_at(i)->pt);
  if (n == 3) {
    status = 0;
    return true;
  }
  if (n < 3 || polygon_self_intersects(object, p2.data(), n)) {
    status = 0;
    ++failures;
    return false;
  }
  int16_t orientation = 0;
  if (KDObjectHandle s = scratch_polygon(p2)) {
    orientation = gSDK->GetPolygonOrientation(s);
    gSDK->DeleteObject(s, false);
  }
  bool reversed = orientation == -1;
  auto refill_lists = [&]() {
    p2.clear();
    p3.clear();
    for (int i = 0; i < koords->size(); ++i) p2.push_back(P(i)), p3.push_back(koords->item_at(i)->pt);
  };
  if (reversed) {
    // Counter-clockwise from here on. The 2D points keep the projection
    // rather than turning into plan points: an outline standing upright
    // (projected onto its own plane) would collapse onto a line in plan,
    // and its ears, cut from that line, would be wrong triangles.
    std::reverse(p3.begin(), p3.end());
    koords->clear_and_reset();
    koords->projection = projection;
    for (const WorldPt3& p : p3) {
      poly_koords r;
      r.pt = p;
      koords->add_item(&r);
    }
    refill_lists();
  }
  int r = 0;
  if (find_reflex_vertex(false, p2, r)) {
    KDObjectHandle h = gSDK->DuplicateObject(object);
    if (!h) {
      ++failures;
      return false;
    }
    gSDK->InsertObjectAfter(h, object);
    // The working copy runs the way the lists do.
    if (reversed)
      for (int i = 0; i < n; ++i) {
        if (is_3d())
          gSDK->SetVertex(h, int16_t(i + 1), p3[size_t(i)], true);
        else
          gSDK->SetPolylineVertex(h, int16_t(i + 1), kx_point(p3[size_t(i)].x, p3[size_t(i)].y), 0, 0, true);
      }
    // The points stay where they are; the ring says which are left. The
    // ear tests ask one scratch polygon that loses each cut vertex as the
    // working copy does.
    kxtri::EarRing ring(n);
    for (int v = 0; v < n; ++v) ring.mark(v, p2);
    KDObjectHandle s = scratch_polygon(p2);
    do {
      int k = cut_ear_near(h, s, r, ring, p2, p3);
      if (k < 0) {
        if (s) DeleteWithUndo(s);
        bool done = Count(h) <= 2;
        DeleteWithUndo(h);
        // Nothing is left to cut: done at once, without a success counted.
        if (done) return true;
        triangles->clear_and_reset();
        // The quadrilateral method's own answer: answering true when it
        // failed (its failure counted, the outline left incomplete) would
        // report a failed triangulation as done.
        return triangulate_by_quads(object, successes, failures);
      }
      int at = ring.position(k);
      gSDK->DeleteVertex(h, int16_t(at + 1));
      gSDK->DeleteVertex(s, int16_t(at + 1));
      ring.remove(k);
      ring.unmark(k);
      if (ring.size() < 3) break;
      ring.mark(ring.prev(k), p2);
      ring.mark(ring.next(k), p2);
      r = ring.first_reflex();
    } while (r >= 0);
    if (s) gSDK->DeleteObject(s, false);
    // The array and the lists as the vertices left, in their order.
    std::vector<WorldPt> rest2;
    std::vector<WorldPt3> rest3;
    int at = 0;
    for (int v = ring.head(), k = 0; k < ring.size(); v = ring.next(v), ++k, ++at) {
      if (at != v) *koords->item_at(at) = *koords->item_at(v);
      rest2.push_back(p2[size_t(v)]);
      rest3.push_back(p3[size_t(v)]);
    }
    koords->remove_items(at, koords->size() - at);
    if (koords->size() >= 3) triangulate_convex_rest(h, rest2, rest3, projection);
    DeleteWithUndo(h);
  } else {
    triangulate_convex_rest(object, p2, p3, projection);
  }
  ++successes;
  return true;
}
