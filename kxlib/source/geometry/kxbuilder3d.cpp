// The object builder's 3D polygons, NURBS patches, faces and columns.
#include <algorithm>
#include <cmath>

#include "ISDK.h"
#include "KXBuilderSupport.h"
#include "kx/kxdebug.h"
#include "kx/kxgeom2d.h"
#include "kx/kxgeom3d.h"
#include "kx/kxlines.h"
#include "kx/kxnumeric.h"

using namespace kxbuilder;

namespace {

// add_polygon_saeule_3d cuts longer outlines to this number of points, and draws its floor and top
// polygons only for outlines that stay below it.
constexpr int32_t kMaxColumnPoints = 300;  // MAX_SAEULE_P3

bool Equal3(const WorldPt3& a, const WorldPt3& b) { return kx_points_equal_1e10(a, b); }
WorldPt Plan(const WorldPt3& p) { return kx_point(p.x, p.y); }
// Stands for "no previous point" in the vertex loops, so that the comparison with the last point
// lets the first vertex through.
WorldPt3 Undefined3() { return WorldPt3{-9876.0, -9876.0, -9876.0}; }

// The coordinates of a point in the order a try looks at them.
void Arranged(const WorldPt3& p, int mode, double& a, double& b, double& c) {
  if (mode == 0)
    a = p.x, b = p.y, c = p.z;
  else if (mode == 1)
    a = p.y, b = p.x, c = p.z;
  else
    a = p.z, b = p.x, c = p.y;
}

}  // namespace

// Rotates the list so that it begins with an edge parallel to an axis. Exactly one try flag must
// be set; if no edge fits, the call repeats itself with the next axis, from x to y to z. The
// points stay as they were if no axis fits or fewer than three are given.
void pio_erzeugen_par::start_at_axis_edge(wp3_array& points, int32_t count, bool tryX, bool tryY, bool tryZ,
                                          bool reverse, int32_t depth) const {
  count = std::min<int32_t>(count, int32_t(points.size()));
  if (count < 3 || int(tryX) + int(tryY) + int(tryZ) != 1 || depth > 2) return;
  int mode = tryX ? 0 : (tryY ? 1 : 2);
  // With i = 0 the edge tested is the closing one, from the last point to the first.
  for (int32_t i = 0; i < count; ++i) {
    const WorldPt3& prev = points[size_t(i == 0 ? count - 1 : i - 1)];
    double a0, b0, c0, a1, b1, c1;
    Arranged(prev, mode, a0, b0, c0);
    Arranged(points[size_t(i)], mode, a1, b1, c1);
    if (!(Zero(b0 - b1) && Zero(c0 - c1) && !Zero(a0 - a1))) continue;
    wp3_array out;
    out.reserve(size_t(count));
    int32_t first = i == 0 ? count - 1 : i - 1;
    for (int32_t k = 0; k < count; ++k) {
      // For four points with the edge from 1 to 2 found at i = 2, the forward order is 1, 2, 3, 0
      // and the reverse order 2, 1, 0, 3. The added count is needed because % keeps the sign of a
      // negative left operand.
      int32_t index = reverse ? ((i - k) % count + count) % count : (first + k) % count;
      out.push_back(points[size_t(index)]);
    }
    std::copy(out.begin(), out.end(), points.begin());
    return;
  }
  if (tryX) start_at_axis_edge(points, count, false, true, false, reverse, depth + 1);
  else if (tryY) start_at_axis_edge(points, count, false, false, true, reverse, depth + 1);
}

// Copies no more than the list holds, then empties the list and gives up its storage through the
// swap, even when out is null.
void pio_erzeugen_par::copy_points_out(wp3_array& list, WorldPt3* out, int32_t count) const {
  if (out && count > 0) std::copy_n(list.begin(), std::min<size_t>(size_t(count), list.size()), out);
  wp3_array().swap(list);
}
// A null source or negative count leaves the list alone, whereas a count of 0 with a valid source
// empties it.
void pio_erzeugen_par::copy_points_in(wp3_array& list, const WorldPt3* in, int32_t count) const {
  if (count < 0 || !in) return;
  list.assign(in, in + count);
}

// Null or empty input becomes an empty list, which the overload below reports as error 84.
KDObjectHandle pio_erzeugen_par::add_polygon3d(CallBackBlock* cb, KDObjectHandle container, const WorldPt3* points,
                                               int32_t count, bool closed, const kx_axis_rotation* placement,
                                               kxerror& err) {
  wp3_array list;
  if (points && count > 0) wp3_array_assign(points, count, list);
  return add_polygon3d(cb, container, list, closed, placement, err);
}

// Builds either one polygon or, for certain open outlines, a chain of two-point polygons. An error
// already set or a null container ends the call without a new error. The points are aligned, then
// placed and converted one by one, and the tests for repeated points use the converted values.
KDObjectHandle pio_erzeugen_par::add_polygon3d(CallBackBlock* cb, KDObjectHandle container, const wp3_array& input,
                                               bool closed, const kx_axis_rotation* placement, kxerror& err) {
  if (err.failed() || !container) return nullptr;
  auto count = int32_t(input.size());
  if (count < 2) {
    Fail(err, 84);
    return nullptr;
  }
  // Two points need to differ in plan: (1, 1, 0) and (1, 1, 5) are refused with error 88 although
  // their heights differ.
  if (count == 2 && Zero(input[0].x - input[1].x) && Zero(input[0].y - input[1].y)) {
    Fail(err, 88);
    return nullptr;
  }
  wp3_array pts = input;
  if (closed && align_start_edge) start_at_axis_edge(pts, count, true, false, false, false, 0);
  const kx_axis_rotation* place = placement && placement->is_active() ? placement : nullptr;
  // An open outline is split only if its ends lie apart in plan; if they meet there, it stays a
  // single polygon.
  bool segments = count >= 3 && !closed && open_3d_as_segments &&
                  !(Zero(pts.front().x - pts.back().x) && Zero(pts.front().y - pts.back().y));
  ISDK* sdk = gSDK;
  CallBackBlock* c = Cb(cb);
  KDObjectHandle result = nullptr;
  WorldPt3 last = Undefined3(), first = Undefined3();
  if (!segments) {
    KDObjectHandle poly = sdk ? sdk->Create3DPolygon() : nullptr;
    if (!poly) {
      Refused(err, "pio_erzeugen_par::add_polygon3d", "g");
      return nullptr;
    }
    for (int32_t i = 0; i < count; ++i) {
      WorldPt3 p = to_host_point_3d_placed(pts[size_t(i)], place);
      if (i == 0) first = p;
      // Drops a point equal to the one before it, and a last point equal to the first. A closed
      // square given as five points therefore gets four vertices, and its last edge comes from the
      // closed flag.
      if (Equal3(p, last) || (i == count - 1 && i > 0 && Equal3(p, first))) continue;
      if (sdk) sdk->Add3DVertex(poly, p, false);
      last = p;
    }
    if (sdk->IsPolyClosed(poly) != closed) sdk->SetPolyClosed(poly, closed);
    JD_AddObjectToContainer(c, poly, container);
    result = poly;
  } else {
    bool have = false;
    for (int32_t i = 0; i < count; ++i) {
      // Each new point is joined to the last one kept, so n distinct points give n - 1 segments.
      // The handle returned is that of the last segment.
      WorldPt3 p = to_host_point_3d_placed(pts[size_t(i)], place);
      if (i == 0) first = p;
      if (Equal3(p, last) || (i == count - 1 && i > 0 && Equal3(p, first))) continue;
      if (have) {
        KDObjectHandle seg = sdk ? sdk->Create3DPolygon() : nullptr;
        if (!seg) {
          Refused(err, "pio_erzeugen_par::add_polygon3d", "hhilf");
          // Segments already added stay in the container. The error now set also keeps the result
          // out of created_objects.
          break;
        }
        if (sdk) sdk->Add3DVertex(seg, last, false), sdk->Add3DVertex(seg, p, false);
        sdk->SetPolyClosed(seg, false);
        JD_AddObjectToContainer(c, seg, container);
        result = seg;
      }
      last = p;
      have = true;
    }
  }
  // One entry is made per call, so for a split outline only the last segment is recorded under the
  // tag.
  if (result && err.is_ok() && record_tag >= 0) created_objects.emplace_back(record_tag, result);
  return result;
}

// Null or empty input ends in a null result without an error, unlike the polygon overload with the
// same kind of parameters.
KDObjectHandle pio_erzeugen_par::add_nurbs_flaeche(CallBackBlock* cb, KDObjectHandle container,
                                                   const WorldPt3* points, int32_t count, bool closed,
                                                   const kx_axis_rotation* placement, kxerror& err) {
  wp3_array list;
  if (points && count > 0) wp3_array_assign(points, count, list);
  return add_nurbs_flaeche(cb, container, list, closed, placement, err);
}

// Accepts three or four points and reports error 90 for other non-zero counts. The alignment only
// changes which point comes first, so it has to happen before the points are given their places in
// the patch.
KDObjectHandle pio_erzeugen_par::add_nurbs_flaeche(CallBackBlock* cb, KDObjectHandle container,
                                                   const wp3_array& input, bool closed,
                                                   const kx_axis_rotation* placement, kxerror& err) {
  if (err.failed()) return nullptr;
  auto count = int32_t(input.size());
  if (count == 0 || !container) return nullptr;
  if (count != 3 && count != 4) {
    Fail(err, 90);
    return nullptr;
  }
  wp3_array pts = input;
  if (closed && align_start_edge) start_at_axis_edge(pts, count, true, false, false, false, 0);
  KDObjectHandle surface = gSDK ? gSDK->CreateNurbsSurface(2, 2, 1, 1) : nullptr;
  if (!surface) {
    Refused(err, "pio_erzeugen_par::add_nurbs_flaeche", "g");
    return nullptr;
  }
  mark_3d(surface);
  const kx_axis_rotation* place = placement && placement->is_active() ? placement : nullptr;
  wp3_array host;
  for (const WorldPt3& p : pts) host.push_back(to_host_point_3d_placed(p, place));
  // A triangle is a patch with its third point doubled.
  const WorldPt3& far = count == 3 ? host[2] : host[3];
  // Points 0, 1, 2, 3 go to (1,0), (0,0), (0,1), (1,1). Neighbours in the outline differ in one
  // index only, so the patch does not cross itself. With three points, both (0,1) and (1,1)
  // receive point 2.
  gSDK->SetNurbsSurfacePoint(surface, 1, 0, host[0]);
  gSDK->SetNurbsSurfacePoint(surface, 1, 1, far);
  gSDK->SetNurbsSurfacePoint(surface, 0, 0, host[1]);
  gSDK->SetNurbsSurfacePoint(surface, 0, 1, host[2]);
  JD_AddObjectToContainer(Cb(cb), surface, container);
  return surface;
}

KDObjectHandle pio_erzeugen_par::add_face_3d(CallBackBlock* cb, KDObjectHandle container, const WorldPt3* points,
                                             int32_t count, bool closed, const kx_axis_rotation* placement,
                                             kxerror& err, KDObjectHandle* second, KDObjectHandle* middle,
                                             KDObjectHandle* end) {
  wp3_array list;
  if (points && count > 0) wp3_array_assign(points, count, list);
  return add_face_3d(cb, container, list, closed, placement, err, second, middle, end);
}

// Triangles, flat quadrilaterals and outlines of more than four points become one object. A
// quadrilateral that is not flat becomes a patch if faces_as_nurbs is set, otherwise a split band
// or two triangles. The optional outputs are cleared first, so a caller can tell from them which
// parts were made. Fewer than three points give null without an error.
KDObjectHandle pio_erzeugen_par::add_face_3d(CallBackBlock* cb, KDObjectHandle container, const wp3_array& p,
                                             bool closed, const kx_axis_rotation* placement, kxerror& err,
                                             KDObjectHandle* second, KDObjectHandle* middle, KDObjectHandle* end) {
  if (second) *second = nullptr;
  if (middle) *middle = nullptr;
  if (end) *end = nullptr;
  size_t n = p.size();
  if (n < 3) return nullptr;
  if (n == 3 || (n == 4 && wp3_array_is_planar(p)) || (n == 4 && faces_as_nurbs)) {
    if (faces_as_nurbs) return add_nurbs_flaeche(cb, container, p, closed, placement, err);
    return add_polygon3d(cb, container, p, closed, placement, err);
  }
  if (n > 4) return add_polygon3d(cb, container, p, closed, placement, err);
  // band_split comes back here for its middle part; the busy flag stops that part from being split
  // again.
  if (split_sloped_bands && closed && !band_split_busy) {
    bool made = false;
    KDObjectHandle r = band_split(cb, container, p, placement, err, second, middle, end, made);
    if (made) return r;
  }
  // The two triangles share the diagonal from p[0] to p[2]. The first one is handed out through
  // second and the other is the return value.
  KDObjectHandle first = add_polygon3d(cb, container, wp3_array{p[0], p[1], p[2]}, true, placement, err);
  if (second) *second = first;
  return add_polygon3d(cb, container, wp3_array{p[2], p[3], p[0]}, true, placement, err);
}

// Splits a long sloping band into a middle part with square ends and a triangle at one or both
// ends. It needs points 0 and 3 at one height, 1 and 2 at another, and long edges that run the
// same way in plan. While made stays false nothing has been drawn, and the caller falls back to
// two triangles.
KDObjectHandle pio_erzeugen_par::band_split(CallBackBlock* cb, KDObjectHandle container, const wp3_array& p,
                                            const kx_axis_rotation* placement, kxerror& err, KDObjectHandle* second,
                                            KDObjectHandle* middle, KDObjectHandle* end, bool& made) {
  made = false;
  if (!(Zero(p[0].z - p[3].z) && Zero(p[1].z - p[2].z) && !Zero(p[0].z - p[1].z))) return nullptr;
  auto direction = [](const WorldPt3& a, const WorldPt3& b) {
    double d = kx_direction_angle(Plan(a), Plan(b));
    // An angle just below a full turn is folded to about 0, so that parallel edges measured as 0
    // and nearly 2 pi compare as equal.
    if (d >= 2 * kx_pi - 1e-10) d -= 2 * kx_pi;
    return d;
  };
  if (!Zero(direction(p[0], p[1]) - direction(p[3], p[2]))) return nullptr;
  double l01 = kx_distance_2d(Plan(p[0]), Plan(p[1])), l32 = kx_distance_2d(Plan(p[3]), Plan(p[2]));
  double l03 = kx_distance_2d(Plan(p[0]), Plan(p[3])), l12 = kx_distance_2d(Plan(p[1]), Plan(p[2]));
  if (Zero(l01) || Zero(l32) || Zero(l03) || Zero(l12)) return nullptr;
  // The band must be at least five times as long as it is wide: with ends of 1 and 1.5, both long
  // edges need 7.5 or more.
  if (5 * std::max(l03, l12) > std::min(l01, l32)) return nullptr;
  double angle = direction(p[0], p[1]);
  // Where the perpendicular through a corner meets the opposite long edge,
  // inside that edge: the point with its height on that edge.
  auto across = [&](const WorldPt3& corner, const WorldPt3& a, const WorldPt3& b, WorldPt3& out) {
    WorldPt probe;
    // The distance of 100 only fixes the direction of the perpendicular. Whether the crossing
    // counts is decided by its position on the edge from a to b, not by the within flag.
    kx_polar_point_2d(Plan(corner), angle + kx_pi / 2, 100, probe);
    bool parallel = false, within = false;
    WorldPt x;
    kx_line_intersection_2d(Plan(corner), probe, Plan(a), Plan(b), parallel, within, x);
    // A crossing at an end of the edge is rejected too, since a triangle cut there would have no
    // area.
    if (parallel || !kx_point_on_segment(x, Plan(a), Plan(b)) || kx_points_equal(x, Plan(a)) ||
        kx_points_equal(x, Plan(b)))
      return false;
    // The height is interpolated along the edge: a quarter of the way from height 0 to height 3 it
    // is 0.75.
    double t = kx_distance_2d(Plan(a), x) / kx_distance_2d(Plan(a), Plan(b));
    out = WorldPt3{x.x, x.y, a.z + t * (b.z - a.z)};
    return true;
  };
  // Start end: the corner of the two starts that lies further back cuts the
  // other edge; the same at the far end.
  WorldPt3 s0 = p[0], s3 = p[3], e1 = p[1], e2 = p[2], cut;
  KDObjectHandle startTriangle = nullptr, endTriangle = nullptr;
  bool old = band_split_busy;
  band_split_busy = true;
  // With the band along x, p[0] at x = 0 and p[3] at x = 1, the perpendicular through p[3] meets
  // the edge from p[0] at x = 1. The triangle covers the part before it, and the middle then
  // starts at the cut.
  if (across(p[3], p[0], p[1], cut)) {
    startTriangle = add_polygon3d(cb, container, wp3_array{p[0], cut, p[3]}, true, placement, err);
    s0 = cut;
  } else if (across(p[0], p[3], p[2], cut)) {
    startTriangle = add_polygon3d(cb, container, wp3_array{p[3], p[0], cut}, true, placement, err);
    s3 = cut;
  }
  // The comparison with s0 keeps the two cuts on one edge apart, so that the middle part does not
  // lose that side.
  if (across(p[2], p[0], p[1], cut) && !Equal3(cut, s0)) {
    endTriangle = add_polygon3d(cb, container, wp3_array{cut, p[1], p[2]}, true, placement, err);
    e1 = cut;
  } else if (across(p[1], p[3], p[2], cut) && !Equal3(cut, s3)) {
    endTriangle = add_polygon3d(cb, container, wp3_array{p[1], p[2], cut}, true, placement, err);
    e2 = cut;
  }
  // The ends are already square, so there is nothing to cut; the busy flag is put back before
  // leaving.
  if (!startTriangle && !endTriangle) {
    band_split_busy = old;
    return nullptr;
  }
  made = true;
  KDObjectHandle first = nullptr;
  // A middle part that is not flat becomes two triangles in turn, and first then receives one of
  // them. It stays null if a single object was enough, which is why second is written only when
  // first is set.
  KDObjectHandle mid = add_face_3d(cb, container, wp3_array{s0, e1, e2, s3}, true, placement, err, &first);
  band_split_busy = old;
  if (middle) *middle = mid;
  if (second && first) *second = first;
  // If only one end was cut, its triangle is the return value whichever end it belongs to, and end
  // stays null.
  if (startTriangle && endTriangle) {
    if (end) *end = endTriangle;
    return startTriangle;
  }
  return startTriangle ? startTriangle : endTriangle;
}

// Draws one upright face per side and then the floor and top outlines, returning the first side
// face. With a slope, each vertex gets its own floor height while the top stays level. The unnamed
// parameter has no effect.
KDObjectHandle pio_erzeugen_par::add_polygon_saeule_3d(CallBackBlock* cb, KDObjectHandle container,
                                                       const WorldPt* points, int32_t count, double floor, double top,
                                                       double, kxerror& err) {
  if (!container || err.failed() || !points || count < 2) return nullptr;
  if (count > kMaxColumnPoints) {
    kx_debug_trace("pio_erzeugen_par::add_polygon_saeule_3d: Anzahl Punkte > MAX_SAEULE_P3\n");
    count = kMaxColumnPoints;
  }
  std::vector<double> floors(size_t(count), floor);
  // The slope counts only with a positive angle and a reference vertex inside the list. That
  // vertex keeps the given floor height, and the others are measured from it.
  if (slope_angle > 0 && slope_ref_vertex >= 0 && slope_ref_vertex < count) {
    const WorldPt& r = points[slope_ref_vertex];
    double d = kx_deg_to_rad_value(slope_direction, true);
    double t = std::tan(kx_deg_to_rad_value(slope_angle, true));
    WorldPt dp;
    kx_polar_point_2d(r, d, 100, dp);
    for (int32_t i = 0; i < count; ++i) {
      const WorldPt& v = points[i];
      // v2 fixes the line through the vertex across the slope direction. Where it meets the slope
      // line through the reference vertex, s, tells how far along the slope the vertex lies.
      WorldPt v2;
      kx_polar_point_2d(v, d + kx_pi / 2, 100, v2);
      bool parallel = false, within = false;
      WorldPt s;
      kx_line_intersection_2d(v, v2, r, dp, parallel, within, s);
      if (parallel) continue;
      double e = kx_distance_2d(r, s);
      WorldPt towards;
      kx_polar_point_2d(r, d, e, towards);
      // The distance e has no sign, so a point e along the slope direction is compared with s. At
      // 45 degrees and e = 10, a vertex ahead has distance 0 and rises by 10; one behind has
      // distance 20 and drops by 10.
      floors[size_t(i)] += kx_distance_2d(towards, s) <= e ? e * t : -e * t;
    }
  }
  KDObjectHandle result = nullptr;
  // Two points make one face, the one of the first vertex: from the second
  // point to the first.
  int32_t faces = count == 2 ? 1 : count;
  for (int32_t i = 0; i < faces && err.is_ok(); ++i) {
    // The side of vertex 0 joins it to the last vertex and closes the ring.
    int32_t prev = i == 0 ? count - 1 : i - 1;
    const WorldPt3 face[4] = {{points[prev].x, points[prev].y, top},
                              {points[prev].x, points[prev].y, floors[size_t(prev)]},
                              {points[i].x, points[i].y, floors[size_t(i)]},
                              {points[i].x, points[i].y, top}};
    KDObjectHandle h = add_polygon3d(cb, container, face, 4, true, nullptr, err);
    if (!result) result = h;
  }
  if (err.is_ok() && count >= 3 && count <= kMaxColumnPoints - 1) {
    wp3_array floorPts, topPts;
    for (int32_t i = 0; i < count; ++i) {
      floorPts.push_back(WorldPt3{points[i].x, points[i].y, floors[size_t(i)]});
      topPts.push_back(WorldPt3{points[i].x, points[i].y, top});
    }
    add_polygon3d(cb, container, floorPts, true, nullptr, err);
    add_polygon3d(cb, container, topPts, true, nullptr, err);
  }
  return result;
}

// Replaces the circle by a polygon of 3 to 60 vertices and passes it to add_polygon_saeule_3d. For
// a sloping floor it sets slope_ref_vertex for the length of that call and restores it afterwards,
// so the caller's setting survives.
KDObjectHandle pio_erzeugen_par::add_circle_saeule_3d(CallBackBlock* cb, KDObjectHandle container,
                                                      const WorldPt& centre, double floor, double top, double radius,
                                                      int32_t vertices, double unused, kxerror& err) {
  if (!container || err.failed()) return nullptr;
  vertices = std::clamp(vertices, 3, 60);
  std::vector<WorldPt> pts;
  // Vertex 0 lies at angle 0; four vertices lie at 0, 90, 180 and 270 degrees.
  for (int32_t i = 0; i < vertices; ++i) pts.push_back(kx_polar_point(centre, i * 2 * kx_pi / vertices, radius));
  int32_t saved = slope_ref_vertex;
  if (slope_angle > 0) {
    WorldPt target = kx_polar_point(centre, kx_deg_to_rad_value(slope_direction, true), radius);
    int32_t best = 0;
    // The reference is the vertex nearest to the point of the circle in the slope direction; in a
    // tie the lower number wins.
    for (int32_t i = 1; i < vertices; ++i)
      if (kx_distance_2d(pts[size_t(i)], target) < kx_distance_2d(pts[size_t(best)], target)) best = i;
    slope_ref_vertex = best;
  }
  KDObjectHandle r = add_polygon_saeule_3d(cb, container, pts.data(), vertices, floor, top, unused, err);
  slope_ref_vertex = saved;
  return r;
}
