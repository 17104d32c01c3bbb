// Slab parameter sets: the slope and thickness of a host slab from its
// object variables, heights on its bounding planes, its measures, and the
// member polygons of the extended set.
#include "kx/kxslabtype.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"
#include "kx/kxconversions.h"
#include "kx/kxgeom2d.h"
#include "kx/kxgeom3d.h"
#include "kx/kxhostvars.h"
#include "kx/kxlines.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjecttree.h"
#include "kx/kxunit.h"

namespace {

// An integral value inside the int16_t range, which nearest_member_edge relies on when it casts it
// to a member and edge index.
constexpr double kUndefined = -9876.0;
// The coordinate of a point that holds no position; the point lists return it for an index out of
// range.
constexpr double kFar = 1e100;
constexpr double kPi = 3.14159265358979323846;

// A null callback block falls back to the global one, so the public methods can be called with
// either.
CallBackBlock* Cb(CallBackBlock* cb) { return cb ? cb : gHostCallBack; }
// Yields 0 for a null handle and also while gSDK is not set, so a type comparison fails in those
// cases without a separate test.
int16_t TypeOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetObjectType(h) : int16_t(0); }

// Leaves out untouched on failure, so the caller's earlier value stands. The type is set before
// the call and tested again afterwards, because the bytes are copied as a WorldPt only if the
// record still says it holds a point.
bool ReadPoint(CallBackBlock* cb, KDObjectHandle h, int16_t selector, WorldPt& out) {
  TaggedValueRecord record;
  std::memset(&record, 0, sizeof record);
  record.type = kTaggedPoint;
  if (!JD_GetObjectVariable(Cb(cb), h, selector, &record) || record.type != kTaggedPoint) return false;
  std::memcpy(&out, record.value, sizeof out);
  return true;
}

// The signed distances of p along the line p1 -> p2 and across it.
void AlongAcross(const WorldPt& p, const WorldPt& p1, const WorldPt& p2, double& along, double& across) {
  const double dx = p2.x - p1.x, dy = p2.y - p1.y;
  const double n = std::hypot(dx, dy);
  // A line of zero length takes the x axis as its direction, which avoids dividing by zero. For
  // the line (0,0) -> (10,0) the point (3,4) gives along 3 and across 4; across is positive to the
  // left of the direction.
  const double ux = n > 0 ? dx / n : 1, uy = n > 0 ? dy / n : 0;
  along = (p.x - p1.x) * ux + (p.y - p1.y) * uy;
  across = -(p.x - p1.x) * uy + (p.y - p1.y) * ux;
}

// The sum over a closed vertex ring of the edges' true lengths on a slope
// whose tangent is f (the first edge runs from the last vertex to the first).
double RingLengthOnSlope(const std::vector<WorldPt>& v, double f2, const WorldPt& p1, const WorldPt& p2) {
  double sum = 0;
  // A ring that repeats its first vertex at the end gives the same sum, since the extra edge has
  // length zero.
  for (size_t i = 0; i < v.size(); ++i) {
    const WorldPt& a = v[i == 0 ? v.size() - 1 : i - 1];
    const WorldPt& b = v[i];
    double a1, c1, a2, c2;
    AlongAcross(a, p1, p2, a1, c1);
    AlongAcross(b, p1, p2, a2, c2);
    const double da = a1 - a2, dc = c1 - c2;
    // Only the part across the bearing line climbs. With a slope of 3 in 4, f2 is 0.5625, and an
    // edge running 4 across and 0 along measures sqrt(9 + 0 + 16) = 5.
    sum += std::sqrt(f2 * dc * dc + da * da + dc * dc);
  }
  return sum;
}

}  // namespace

// ---- the base set ----

kx_slab_type::kx_slab_type() {
  p1 = p2 = upsl = WorldPt{kFar, kFar};
  for (kx_slab_plane& p : planes) p = kx_slab_plane{kUndefined, kUndefined, kUndefined, kUndefined, kUndefined,
                                                   kUndefined, kUndefined, kUndefined, kUndefined};
  kx_slab_type::reset();
}

// Brings back the state that read_from_object builds on: points at the origin, -1 for a kind or
// miter not yet read, and kUndefined in the planes and measures that are only computed later.
void kx_slab_type::reset() {
  p1 = p2 = upsl = WorldPt{0, 0};
  thickness = axis_height = 0;
  slab_kind = -1;
  rise = run = 0;
  miter_type = -1;
  v_edge_copy = 1;
  angle = horizontal_thickness = lower_part = upper_part = 0;
  v_edge = 1;
  for (kx_slab_plane& p : planes) p = kx_slab_plane{kUndefined, kUndefined, kUndefined, kUndefined, kUndefined,
                                                   kUndefined, kUndefined, kUndefined, kUndefined};
  bearing_angle = sloped_area = volume = edge_length = kUndefined;
  object = nullptr;
}

// The reset has to come first, because a point that cannot be read keeps the origin set there.
// update_parts must run before update_planes, whose heights include lower_part and upper_part. The
// measures stay undefined until compute_measures is called.
void kx_slab_type::read_from_object(CallBackBlock* cb, KDObjectHandle h) {
  kx_slab_type::reset();
  object = h;
  ReadPoint(cb, h, kBearingStart, p1);
  ReadPoint(cb, h, kBearingEnd, p2);
  ReadPoint(cb, h, kUpslope, upsl);
  thickness = kx_get_object_variable_real(cb, h, kThickness);
  axis_height = kx_get_object_variable_real(cb, h, kAxisHeight);
  rise = kx_get_object_variable_real(cb, h, kRise);
  run = kx_get_object_variable_real(cb, h, kRun);
  slab_kind = kx_get_object_variable_short(cb, h, kKind);
  miter_type = kx_get_object_variable_short(cb, h, kMiter);
  v_edge = v_edge_copy = kx_get_object_variable_real(cb, h, kVEdge);
  update_parts();
  update_planes(cb, h);
}

// Writes only the stored parameters; angle, parts, planes and measures are derived again on
// reading. The object is reset after the last variable is set, so that the host rebuilds it from
// the complete set, and is then redrawn in its present selection state.
void kx_slab_type::write_to_object(CallBackBlock* cb, KDObjectHandle h) const {
  if (!h) return;
  kx_set_object_variable_point(cb, h, kBearingStart, p1);
  kx_set_object_variable_point(cb, h, kBearingEnd, p2);
  kx_set_object_variable_point(cb, h, kUpslope, upsl);
  kx_set_object_variable_real(cb, h, kThickness, thickness);
  kx_set_object_variable_real(cb, h, kAxisHeight, axis_height);
  kx_set_object_variable_short(cb, h, kKind, slab_kind);
  kx_set_object_variable_real(cb, h, kRise, rise);
  kx_set_object_variable_real(cb, h, kRun, run);
  kx_set_object_variable_short(cb, h, kMiter, miter_type);
  kx_set_object_variable_real(cb, h, kVEdge, v_edge);
  JD_ResetObject(Cb(cb), h);
  JD_DrawObject(Cb(cb), h, JD_IsObjectSelected(Cb(cb), h));
}

// Splits the vertical thickness, thickness / cos(angle), into the part below and the part above
// the axis plane. A thickness of 200 on a slope of 3 in 4 has cos 0.8 and so measures 250
// vertically.
void kx_slab_type::update_parts() {
  angle = std::atan2(rise, run);
  const double c = std::cos(angle);
  if (c == 0) {
    horizontal_thickness = lower_part = upper_part = 0;
    return;
  }
  const double h = thickness / c;
  horizontal_thickness = h;
  switch (miter_type) {
    case 1:
    case 4:
      upper_part = h, lower_part = 0;
      break;
    case 2:
      lower_part = h, upper_part = 0;
      break;
    case 3: {
      // The ratio of the upper to the lower part. At 45 degrees with v_edge 0.5 both tangents are
      // 1, so t is 1 and each part gets half; v_edge 0 puts everything below, v_edge 1 practically
      // everything above.
      double t = std::tan(kPi / 2 - angle) * std::tan(std::fabs(v_edge * kPi / 2));
      // A negative ratio, as from v_edge above 1, falls back to equal halves; this also keeps t +
      // 1 away from zero.
      if (t < 0) t = 1;
      upper_part = h * t / (t + 1);
      lower_part = h - upper_part;
      break;
    }
    default:
      // Any other miter leaves the two parts as they were, which is zero after a reset.
      break;
  }
}

// The height follows from the distance of pt from the bearing line, counted positive on the
// upslope side. With the bearing line on the x axis, the upslope point at (5,8), 3 in 4 and
// axis_height 100, the point (2,8) lies at 8 * 3 / 4 + 100 = 106.
double kx_slab_type::height_at(CallBackBlock*, KDObjectHandle, const WorldPt& pt, int16_t side) const {
  // A bearing line shorter than the SDK's near-zero tolerance keeps its
  // normal unscaled.
  WorldPt normal;
  normal.x = -(p2.y - p1.y);
  normal.y = p2.x - p1.x;
  kx_normalize_2d_nearly(normal);
  double nx = normal.x, ny = normal.y;
  // Turned towards the upslope point.
  if ((upsl.x - p1.x) * nx + (upsl.y - p1.y) * ny < 0) nx = -nx, ny = -ny;
  // Side 1 is the lower bounding plane and side 2 the upper; any other value gives the axis plane
  // itself.
  const double s = side == 1 ? -lower_part : side == 2 ? upper_part : 0;
  return ((pt.x - p1.x) * nx + (pt.y - p1.y) * ny) * rise / run + axis_height + s;
}

// Stores each bounding plane as an origin at p1 and two direction vectors, one along the bearing
// line and one at right angles to it. Run it again after any change to the points, slope or parts,
// since plane_height_at reads only these stored planes.
void kx_slab_type::update_planes(CallBackBlock* cb, KDObjectHandle h) {
  bearing_angle = kx_direction_angle(p1, p2);
  WorldPt q;
  kx_polar_point_2d(p1, bearing_angle + kPi / 2, 100000, q);
  // The order fixes the indices: planes[0] is the upper plane and planes[1] the lower one, unlike
  // the side numbers 2 and 1.
  const int16_t sides[2] = {2, 1};
  for (int i = 0; i < 2; ++i) {
    const double z1 = height_at(cb, h, p1, sides[i]);
    planes[i] = kx_slab_plane{p1.x, p1.y, z1, p2.x - p1.x, p2.y - p1.y, height_at(cb, h, p2, sides[i]) - z1,
                              q.x - p1.x,  q.y - p1.y,  height_at(cb, h, q, sides[i]) - z1};
  }
}

// Cuts the stored plane with a vertical line through pt and returns the z of the intersection. The
// plane argument is an index, 0 for upper and 1 for lower, not a side number as in height_at.
double kx_slab_type::plane_height_at(const WorldPt& pt, int16_t plane) const {
  if (plane != 0 && plane != 1) return kUndefined;
  const kx_slab_plane& r = planes[plane];
  bool parallel = false, inPlane = false;
  double t = 0, pu = 0, pv = 0;
  WorldPt3 x{0, 0, 0};
  kx_line_plane_intersection(WorldPt3{pt.x, pt.y, 0}, WorldPt3{0, 0, 100}, WorldPt3{r.ox, r.oy, r.oz},
                             WorldPt3{r.ux, r.uy, r.uz}, WorldPt3{r.vx, r.vy, r.vz}, parallel, inPlane, t, pu, pv, x);
  return x.z;
}

void kx_slab_type::compute_measures(CallBackBlock* cb) {
  const KDObjectHandle o = object;
  double a = 0;
  if (o) JD_Routine282(Cb(cb), o, &a);
  // Stretches the plan area to the slope: with rise 3 and run 4 the factor is 5 / 4, so 80 becomes
  // 100. The absolute run keeps the area positive when run is negative.
  if (is_sloped() && run != 0) a = a * std::sqrt(run * run + rise * rise) / std::fabs(run);
  sloped_area = kx_is_zero(a) ? kUndefined : a;

  double f = 0;
  bool walk = true;
  if (slab_kind == 2) {
    double perimeter = 0;
    if (o) JD_Routine283(Cb(cb), o, &perimeter);
    // The host's perimeter is taken as it is; if it comes back as zero, the members are walked
    // instead, with f still 0 and so as flat outlines.
    if (!kx_is_zero(perimeter)) edge_length = perimeter, walk = false;
  } else {
    const double slope = kx_is_zero(run) ? 0 : std::atan(rise / std::fabs(run));
    f = std::tan(slope);
  }
  if (walk) {
    double sum = 0;
    for (KDObjectHandle m = o && gSDK ? gSDK->GetFirstMemberObject(o) : nullptr; m; m = gSDK->GetNextObject(m)) {
      // An object without a type is passed over, but the walk goes on to the next one.
      if (TypeOf(m) == 0) continue;
      std::vector<WorldPt> v;
      // The member as a polygon; the member itself when the host converts
      // nothing.
      if (!kx_converted_polygon_vertices(cb, m, v)) kx_object_vertices(cb, m, v);
      if (v.empty()) continue;
      sum += RingLengthOnSlope(v, f * f, p1, p2);
    }
    edge_length = sum;
  }

  kxunit units;
  units.load_document_units(cb);
  const double mm = units.mm_per_unit();
  if (sloped_area > 0) {
    // The area is already measured on the slope, so it is multiplied by the thickness square to
    // the surface, not by horizontal_thickness. This must happen before sloped_area is converted
    // below, as the division by mm cubed expects drawing units.
    volume = sloped_area * thickness;
    if (!kx_is_undefined(mm) && mm >= 1e-4) volume /= mm * mm * mm;
  }
  kx_mm2_to_document_area(cb, sloped_area);
}

// Reads the slab afresh on each call; -1.0 is the answer for a slab that is not sloped.
double kx_slab_type::slab_height_at(CallBackBlock* cb, KDObjectHandle h, const WorldPt& pt, int16_t side) {
  kx_slab_type s;
  s.read_from_object(cb, h);
  return s.is_sloped() ? s.height_at(cb, h, pt, side) : -1.0;
}
double kx_slab_type::slab_height_at(KDObjectHandle h, const WorldPt& pt) {
  // Side 1, so this short form gives the height of the lower plane.
  return slab_height_at(gHostCallBack, h, pt, 1);
}

double kx_slab_type::thickness_part(CallBackBlock* cb, KDObjectHandle h, int16_t which) {
  kx_slab_type s;
  s.read_from_object(cb, h);
  if (!s.is_sloped()) return -1.0;
  const double c = std::cos(std::atan2(s.rise, s.run));
  const double t = s.thickness;
  if (which == 1) return s.miter_type == 1 ? 0 : s.miter_type == 2 ? t / c : t * (1 - s.v_edge) / c;
  if (which == 2) return s.miter_type == 1 ? t / c : s.miter_type == 2 ? 0 : t * s.v_edge / c;
  return 0;
}

void kx_slab_type::slab_measures(CallBackBlock* cb, KDObjectHandle h, double& area, double& edgeLength,
                                 double& vol) {
  kx_slab_type s;
  s.read_from_object(cb, h);
  s.compute_measures(cb);
  area = s.sloped_area;
  vol = s.volume;
  edgeLength = s.edge_length;
  kxunit units;
  units.load_document_units(cb);
  const double mm = units.mm_per_unit();
  // compute_measures converts area and volume but leaves edge_length in drawing units, so only the
  // length is converted here. At 1000 mm per unit, 5000 becomes 5. The lower bound on mm keeps the
  // divisor from being zero.
  if (!kx_is_undefined(mm) && mm >= 1e-4) edgeLength /= mm;
}

// A kind that could not be read counts as not sloped, whatever value came back.
bool kx_slab_type::is_sloped_slab(CallBackBlock* cb, KDObjectHandle h) {
  if (TypeOf(h) != kSlabType) return false;
  bool ok = false;
  const int16_t kind = kx_get_object_variable_short_ok(cb, h, kKind, ok);
  return ok && kind == 1;
}

// factor is the square of the slope's tangent, not the tangent: 0.5625 for 3 in 4. A polygon
// without vertices has length 0.
double kx_slab_type::polygon_length_on_slope(CallBackBlock* cb, KDObjectHandle polygon, const double& factor,
                                             WorldPt a, WorldPt b) {
  std::vector<WorldPt> v;
  if (!kx_polygon_vertices(cb, polygon, v) || v.empty()) return 0;
  return RingLengthOnSlope(v, factor, a, b);
}

// ---- twenty points ----

void kx_point_list20::reset() {
  for (WorldPt& p : points) p = WorldPt{kFar, kFar};
  count = 0;
}

// A full list refuses the point and keeps what it has.
bool kx_point_list20::append(const WorldPt& p) {
  if (count >= kCapacity) return false;
  points[count++] = p;
  return true;
}

WorldPt kx_point_list20::at(int16_t i) const {
  if (i < 0 || i >= count) return WorldPt{kFar, kFar};
  return points[i];
}

// ---- the extended set ----

kx_slab_type_ext::kx_slab_type_ext() { kx_slab_type_ext::reset(); }

void kx_slab_type_ext::reset() {
  kx_slab_type::reset();
  m_member_count = 0;
  for (member_entry& m : m_members) {
    m.handle = nullptr;
    m.points.reset();
  }
  m_slab = nullptr;
}

// Clamps the stored count to the array, so code that bounds its index by this method stays inside
// m_members even if the field holds a stray value.
int16_t kx_slab_type_ext::member_count() const {
  return m_member_count < 0 ? int16_t(0) : m_member_count > kMaxMembers ? int16_t(kMaxMembers) : m_member_count;
}

KDObjectHandle kx_slab_type_ext::member_object(int16_t i) const {
  return i >= 0 && i < member_count() ? m_members[i].handle : nullptr;
}

// Members beyond kMaxMembers are dropped without notice. The point list is cleared because the
// slot may have been used before.
void kx_slab_type_ext::add_member(KDObjectHandle member) {
  if (member_count() >= kMaxMembers) return;
  member_entry& m = m_members[member_count()];
  m.handle = member;
  m.points.reset();
  m_member_count = int16_t(member_count() + 1);
}

void kx_slab_type_ext::add_member_point(int16_t member, const WorldPt& p) {
  if (member >= 0 && member < member_count()) m_members[member].points.append(p);
}

WorldPt kx_slab_type_ext::member_point(int16_t member, int16_t index) const {
  if (member < 0 || member >= member_count()) return WorldPt{kFar, kFar};
  return m_members[member].points.at(index);
}

int16_t kx_slab_type_ext::member_point_count(int16_t member) const {
  return member >= 0 && member < member_count() ? m_members[member].points.count : int16_t(0);
}

// Looks two levels down: true once an auxiliary object of the member has an auxiliary object of
// its own.
bool kx_slab_type_ext::member_has_nested_aux(CallBackBlock* cb, int16_t member) const {
  const KDObjectHandle m = member_object(member);
  if (!m) return false;
  for (KDObjectHandle a = JD_FirstAuxObject(Cb(cb), m); a; a = JD_NextObject(Cb(cb), a))
    if (JD_FirstAuxObject(Cb(cb), a)) return true;
  return false;
}

// A null handle or a slab that is not sloped leaves the set empty. Otherwise the handles are
// gathered first and the vertices second, so a member can be listed with no points.
void kx_slab_type_ext::read_from_object(CallBackBlock* cb, KDObjectHandle h) {
  kx_slab_type::reset();
  reset();
  if (!h || !is_sloped_slab(cb, h)) return;
  kx_slab_type::read_from_object(cb, h);
  m_slab = h;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(h); m; m = gSDK->GetNextObject(m)) {
    const int16_t t = TypeOf(m);
    if (t == 3 || t == 4 || t == 5 || t == 6 || t == 13 || t == 21) add_member(m);
  }
  for (int16_t i = 0; i < member_count(); ++i) {
    std::vector<WorldPt> v;
    // A member that is no polygon gives its vertices through a conversion;
    // one the host does not convert ends the walk.
    if (!kx_converted_polygon_vertices(cb, m_members[i].handle, v)) return;
    const size_t n = v.size();
    // A member with too many vertices for this limit keeps its handle but gets no points, and the
    // walk continues.
    if (n < 1 || n > 19) continue;
    // A closing vertex that repeats the first is removed, since nearest_member_edge closes the
    // ring itself. Five vertices with the last on the first become four points; three become two
    // and are skipped below.
    if (kx_is_equal_tol(v.back().x, v.front().x, 1e-8) && kx_is_equal_tol(v.back().y, v.front().y, 1e-8) && n > 1)
      v.pop_back();
    if (v.size() <= 2) continue;
    for (const WorldPt& p : v) m_members[i].points.append(p);
  }
}

// Edge k runs from point k to the next, the last one back to point 0. Without members both results
// are -1; with members that have no points both are -9876, so callers should test for any negative
// value. On equal distances the edge found first wins.
void kx_slab_type_ext::nearest_member_edge(const WorldPt& p, int16_t& member, int16_t& edge) const {
  if (member_count() == 0) {
    member = edge = -1;
    return;
  }
  member = edge = int16_t(kUndefined);
  double best = 1e20;
  for (int16_t m = 0; m < member_count(); ++m) {
    const kx_point_list20& pts = m_members[m].points;
    for (int16_t k = 0; k < pts.count; ++k) {
      const WorldPt& a = pts.points[k];
      const WorldPt& b = pts.points[(k + 1) % pts.count];
      const double d = kx_distance_to_line(p, a, b);
      if (d < best) best = d, member = m, edge = k;
    }
  }
}

// Replaces the outline of member i in the drawing, taking n points without a repeated closing
// point. The points held in m_members are not updated; read_from_object fetches them again.
bool kx_slab_type_ext::set_member_polygon(CallBackBlock* cb, int16_t i, const WorldPt* points, int16_t n) {
  if (n < 3 || i < 0 || i >= member_count() || !points) return false;
  const KDObjectHandle member = m_members[i].handle;
  if (!member) return false;
  const KDObjectHandle saved = kx_copy_first_shape_aux(cb, member);
  const KDObjectHandle poly = TypeOf(member) == 5 ? member : JD_ConvertToPolygon(Cb(cb), member, true);
  if (!poly) {
    // Nothing is changed: the copy of the shape kept for the end is not
    // left behind in the drawing.
    if (saved) JD_DeleteObject(Cb(cb), saved, false);
    return false;
  }
  // The old vertices first moved far apart, so that setting the new ones
  // never meets a vertex the host would merge.
  const int16_t old = JD_GetPolyVertexCount(Cb(cb), poly);
  for (int16_t k = 1; k <= old; ++k) {
    WorldPt far;
    // The positions (100000,300), (200000,1200), (300000,2700) and so on lie on a parabola, so no
    // two coincide and no three are in line.
    far.x = 100000.0 * k, far.y = 300.0 * k * k;
    JD_SetPolyVertex(Cb(cb), poly, k, far, 0, 0, false);
  }
  // Host vertices count from 1. The pass k = n + 1 sets the first point once more as a closing
  // vertex, and the loop below trims the polygon back to n: with n = 4 and six old vertices, 1 to
  // 5 are set, then two are deleted.
  for (int16_t k = 1; k <= n + 1; ++k) {
    const WorldPt& p = points[(k - 1) % n];
    if (k <= JD_GetPolyVertexCount(Cb(cb), poly))
      JD_SetPolyVertex(Cb(cb), poly, k, p, 0, 0, false);
    else
      JD_AddPolyVertex(Cb(cb), poly, p, 0, 0, false);
  }
  while (JD_GetPolyVertexCount(Cb(cb), poly) > n) JD_DeletePolyVertex(Cb(cb), poly, int16_t(n + 1));
  kx_restore_shape_aux(cb, saved, member);
  JD_ResetObject(Cb(cb), member);
  if (m_slab) JD_ResetObject(Cb(cb), m_slab);
  // The saved shape is put back a second time after the resets, so that the last reset of the slab
  // starts from it whatever the earlier ones did to the member.
  kx_restore_shape_aux(cb, saved, member);
  if (m_slab) {
    JD_ResetObject(Cb(cb), m_slab);
    JD_DrawObject(Cb(cb), m_slab, JD_IsObjectSelected(Cb(cb), m_slab));
  }
  if (saved) JD_DeleteObject(Cb(cb), saved, false);
  return true;
}

// Clears the set's members before looking at the type, so a handle that is no slab leaves it
// empty. Only handles are gathered, with neither points nor m_slab set, and the slab need not be
// sloped. True means at least one member was added.
bool kx_collect_slab_members(CallBackBlock*, KDObjectHandle h, kx_slab_type_ext* slab, void*) {
  if (!h || !slab) return false;
  slab->m_member_count = 0;
  for (auto& m : slab->m_members) m.handle = nullptr, m.points.reset();
  if (TypeOf(h) != kx_slab_type::kSlabType) return false;
  bool added = false;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(h); m; m = gSDK->GetNextObject(m)) {
    // The same types as in read_from_object; the two lists must be changed together for both to
    // find the same members.
    const int16_t t = TypeOf(m);
    if (!(t == 3 || t == 4 || t == 5 || t == 6 || t == 13 || t == 21)) continue;
    if (slab->member_count() >= kx_slab_type_ext::kMaxMembers) break;
    slab->add_member(m);
    added = true;
  }
  return added;
}
