// The triangulation front end: reading the host polygon, the projection,
// the crossing test, the orientation and the triangle records.
#include "kx/kxtriangulate.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXSeidel.h"
#include "ModuleLink.h"
#include "kx/kxbounds.h"
#include "kx/kxgeom2d.h"
#include "kx/kxlines.h"

namespace {

// These are compared with what GetObjectType answers. An object of any other type leaves
// fill_from_object with an empty vertex list but a true result.
constexpr int16_t kLine = 2, kRect = 3, kPolygon = 5, kPolyline = 21, kPolygon3D = 25;

WorldPt Pt(double x, double y) { return kx_point(x, y); }


}  // namespace

trian_poly::trian_poly() {
  // 1e100 marks a corner that has not been written. triangulate_polygon overwrites both arrays in
  // each record it adds, with zeros in the one that does not apply.
  for (WorldPt& p : corner_2d) p = Pt(1e100, 1e100);
  for (WorldPt3& p : corner_3d) p = WorldPt3{1e100, 1e100, 1e100};
}

poly_koords_array::poly_koords_array() { reset(); }
poly_koords_array::~poly_koords_array() { clear(); }

void poly_koords_array::reset() {
  clear_and_reset();
  m_grow = 100;
  projection = 1;
}

// Changes only the position of an existing record, so its vertex index, type and radius survive.
// Past the end of the list it starts from a fresh record. A negative index or a list already in
// error is refused.
bool poly_koords_array::set_point(int index, const WorldPt3& pt) {
  if (index < 0 || list_error().failed()) return false;
  poly_koords record{};
  record.pt = WorldPt3{0, 0, 0};
  if (index < size()) record = m_items[size_t(index)];
  record.pt = pt;
  return set_item(index, &record);
}

// Drops one coordinate: the point (1, 2, 3) becomes (1, 2) under projection 1, (3, 2) under 2 and
// (1, 3) under 3. triangulate_polygon undoes the same mapping when it fills corner_3d, so the two
// must change together. A false answer leaves out at (0, 0).
bool poly_koords_array::point_2d(int index, WorldPt& out) const {
  out = Pt(0, 0);
  const poly_koords* r = item_at(index);
  if (!r) return false;
  switch (projection) {
    case 1:
      out = Pt(r->pt.x, r->pt.y);
      return true;
    case 2:
      out = Pt(r->pt.z, r->pt.y);
      return true;
    case 3:
      out = Pt(r->pt.x, r->pt.z);
      return true;
    default:
      return false;
  }
}

trian_poly_array::trian_poly_array() { reset(); }
trian_poly_array::~trian_poly_array() { clear(); }
void trian_poly_array::reset() {
  clear_and_reset();
  m_grow = 100;
}

poly_triangulator::poly_triangulator() : fSeidel(std::make_unique<kxtri::Seidel>()), fRandom(1) {}
poly_triangulator::~poly_triangulator() { release_arrays(); }

// Frees the lists of an earlier run first, so a pointer to the old koords or triangles must not be
// used after this call.
void poly_triangulator::create_arrays() {
  release_arrays();
  koords = new poly_koords_array();
  triangles = new trian_poly_array();
  status = 0;
}

// Both pointers may be null here, since the calls are guarded and delete ignores null. Nulling
// them afterwards lets create_arrays and the destructor come through again without a double
// delete.
void poly_triangulator::release_arrays() {
  if (koords) koords->clear_and_reset();
  if (triangles) triangles->clear_and_reset();
  delete koords;
  delete triangles;
  koords = nullptr;
  triangles = nullptr;
}

// Replaces the contents of koords with the object's vertices. It needs create_arrays to have run,
// because without koords it answers false.
bool poly_triangulator::fill_from_object(KDObjectHandle object) {
  if (!object || !koords || !gSDK) return false;
  koords->clear_and_reset();
  // This works on the host object itself and must come before the count, which would otherwise
  // include the repeated vertices.
  kx_remove_duplicate_vertices(object);
  int32_t count = gSDK->GetVertexCount(object);
  // The limit also keeps the int16_t counter of the 3D loop below from overflowing, as it runs up
  // to count.
  if (count > 10000) return false;
  auto append = [&](const WorldPt3& pt, int32_t index, int32_t type, double radius) {
    poly_koords r;
    r.pt = pt;
    r.vertex_index = index;
    r.vertex_type = type;
    r.arc_radius = radius;
    koords->set_item(koords->size(), &r);
  };
  auto read2d = [&](KDObjectHandle h) {
    // Host vertices count from 1 and the list from 0, so host vertex 1 becomes list item 0.
    int16_t n = gSDK->GetVertexCount(h);
    for (int16_t i = 1; i <= n; ++i) {
      WorldPt p;
      int16_t kind = 0;
      double radius = 0;
      gSDK->GetPolylineVertex(h, i, p, kind, radius);
      append(WorldPt3{p.x, p.y, 0}, i, kind, radius);
    }
  };
  switch (gSDK->GetObjectType(object)) {
    case kPolygon:
    case kPolyline:
      kx_remove_duplicate_vertices(object);
      read2d(object);
      break;
    case kLine: {
      WorldPt a, b;
      gSDK->GetLineEndpoints(object, a, b);
      append(WorldPt3{a.x, a.y, 0}, 1, 0, 0);
      append(WorldPt3{b.x, b.y, 0}, 1, 0, 0);
      break;
    }
    case kRect: {
      // Conversion runs on a duplicate so the drawing keeps its rectangle. The result may be the
      // copy itself or a new object; comparing the handles avoids deleting one object twice, and
      // the copy is still removed when conversion fails.
      KDObjectHandle copy = gSDK->DuplicateObject(object);
      KDObjectHandle converted = copy ? gSDK->ConvertToPolygon(copy, false) : nullptr;
      if (converted) {
        read2d(converted);
        gSDK->DeleteObject(converted, false);
      }
      if (copy && copy != converted) gSDK->DeleteObject(copy, false);
      break;
    }
    case kPolygon3D:
      for (int16_t i = 1; i <= count; ++i) {
        WorldPt3 p{};
        gSDK->GetVertex(object, i, p);
        append(p, i, 0, 0);
      }
      break;
    default:
      break;
  }
  return true;
}

void poly_triangulator::choose_projection() {
  if (!koords) return;
  int n = koords->size();
  // A vertex counts for a coordinate when a later vertex differs from it
  // there. From the end: the later vertices all equal vertex j in x exactly
  // when vertex j equals vertex j + 1 and all after j + 1 equal that one
  // (a NaN equals nothing, so it differs from everything, as != says).
  int cx = 0, cy = 0, cz = 0;
  bool sameX = true, sameY = true, sameZ = true;
  for (int j = n - 2; j >= 0; --j) {
    const WorldPt3& a = koords->item_at(j)->pt;
    const WorldPt3& b = koords->item_at(j + 1)->pt;
    sameX = sameX && a.x == b.x;
    sameY = sameY && a.y == b.y;
    sameZ = sameZ && a.z == b.z;
    cx += !sameX, cy += !sameY, cz += !sameZ;
  }
  // The coordinate with the lowest count is dropped, and a tie drops z before y before x. For
  // (5,0,0), (5,1,0), (5,1,1), (5,0,1) the counts are cx 0, cy 3, cz 2, so projection 2 drops x. A
  // list of no or one vertex gives projection 1.
  if (cz <= cx && cz <= cy)
    koords->projection = 1;
  else if (cy <= cx)
    koords->projection = 3;
  else
    koords->projection = 2;
}

// Asks the index about each edge, including the closing one: with four points, edge 3 runs from
// point 3 back to point 0. The object handle plays no part in the answer.
bool poly_triangulator::polygon_self_intersects(KDObjectHandle, const WorldPt* points, int32_t count) const {
  if (!points || count < 3) return false;
  kxtri::OutlineIndex index;
  index.build(points, count);
  for (int32_t i = 0; i < count; ++i)
    if (index.crosses(points[i], points[(i + 1) % count])) return true;
  return false;
}

// The vertex numbers are passed on unchanged and count from 1. After a failed run out is empty and
// triangle_count is 0, so nothing of an earlier outline remains.
bool poly_triangulator::triangulate_outline(const WorldPt* points, int32_t n,
                                            std::vector<std::array<int32_t, 3>>& out) {
  out.clear();
  triangle_count = 0;
  if (!fSeidel->run(points, n, fRandom)) return false;
  for (const kxtri::triangle& t : fSeidel->triangles()) out.push_back({t.v[0], t.v[1], t.v[2]});
  triangle_count = int32_t(out.size());
  return true;
}

// successes and failures are running totals that are raised here and never cleared. A null object
// or another type answers false before either total or the lists of the last run are touched.
bool poly_triangulator::triangulate_polygon(KDObjectHandle object, int32_t& successes, int32_t& failures) {
  if (!object || !gSDK) return false;
  int16_t type = gSDK->GetObjectType(object);
  if (type != kPolygon && type != kPolygon3D) return false;
  create_arrays();
  // The tables hold 9,999 vertices: refuse more before anything is filled.
  if (gSDK->GetVertexCount(object) > kx_triangulation_max_vertices) {
    ++failures;
    return false;
  }
  fill_from_object(object);
  int32_t n = gSDK->GetVertexCount(object);
  // Taking the smaller count keeps item_at(i) valid for each i below n in the 3D search further
  // down.
  if (n > koords->size()) n = koords->size();
  choose_projection();
  std::vector<WorldPt> plan(static_cast<size_t>(n));
  for (int32_t j = 0; j < n; ++j) koords->point_2d(j, plan[size_t(j)]);
  if (n == 3) return true;

  int16_t orientation = 0;
  // The host measures orientation on an object, so the projected outline becomes a temporary
  // polygon. If none can be made, orientation stays 0 and the outline is not reversed.
  if (KDObjectHandle scratch = gSDK->CreateEmptyPolygon()) {
    for (const WorldPt& p : plan) {
      gSDK->AddPolylineVertex(scratch, p, 0, 0, true);
      gSDK->SetPolyClosed(scratch, true);
    }
    orientation = gSDK->GetPolygonOrientation(scratch);
    gSDK->DeleteObject(scratch, false);
  }
  // Fewer than three vertices (what is left after repeated points went)
  // make no outline: the trapezoidation of one or two segments would read
  // table entries it never filled. Counted as a failure.
  if (n < 3 || polygon_self_intersects(object, plan.data(), n)) {
    status = 0;
    ++failures;
    return false;
  }
  if (!gSDK->GetParentObject(object)) {
    ++successes;
    return true;
  }
  // Only plan is turned; koords keeps the host order. With four vertices plan[0] is then koords
  // item 3, so the 3D corners below have to be found by coordinates and not by index.
  if (orientation == -1) std::reverse(plan.begin(), plan.end());

  std::vector<std::array<int32_t, 3>> found;
  // A trapezoidation that ran out of table space or whose walk ended early
  // has no valid triangles: answering true would report it as done.
  if (!triangulate_outline(plan.data(), n, found)) {
    status = 0;
    ++failures;
    return false;
  }
  int16_t projection = koords->projection;
  if (type == kPolygon3D && projection != 1 && projection != 2 && projection != 3) {
    ++successes;
    return true;
  }
  for (const auto& t : found) {
    trian_poly record;
    if (type == kPolygon) {
      record.is_2d = true;
      for (int k = 0; k < 3; ++k) {
        record.corner_2d[k] = plan[size_t(t[size_t(k)] - 1)];
        record.corner_3d[k] = WorldPt3{0, 0, 0};
      }
    } else {
      record.is_2d = false;
      for (int k = 0; k < 3; ++k) {
        const WorldPt& q = plan[size_t(t[size_t(k)] - 1)];
        // The coordinate the projection dropped, from the last vertex whose
        // kept coordinates match.
        double missing = 0;
        for (int32_t i = 0; i < n; ++i) {
          const WorldPt3& p = koords->item_at(i)->pt;
          // q holds projected values, so a and b must pick the same two coordinates as point_2d.
          double a = projection == 2 ? p.z : p.x, b = projection == 3 ? p.z : p.y;
          if (std::fabs(a - q.x) < 1e-8 && std::fabs(b - q.y) < 1e-8) missing = projection == 1 ? p.z
                                                                                : projection == 2 ? p.x
                                                                                                  : p.y;
        }
        // Puts the coordinates back in place. Under projection 2 the vertex (5, 1, 0) was
        // projected to (0, 1), so q.x is its z, missing is 5 and the corner is (5, 1, 0) again.
        WorldPt3 c = projection == 1   ? WorldPt3{q.x, q.y, missing}
                     : projection == 2 ? WorldPt3{missing, q.y, q.x}
                                       : WorldPt3{q.x, missing, q.y};
        record.corner_3d[k] = c;
        record.corner_2d[k] = Pt(0, 0);
      }
    }
    triangles->add_item(&record);
  }
  ++successes;
  return true;
}
