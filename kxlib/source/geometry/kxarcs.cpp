// Arc geometry of host objects.
#include "kx/kxarcs.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxbounds.h"
#include "kx/kxgeom2d.h"
#include "kx/kxlines.h"
#include "kx/kxnumeric.h"

namespace {

constexpr int16_t kOval = 4, kArc = 6, kQuarterArc = 12, kRoundRect = 13, kPolyline = 21, kRoundWall = 89;
// Enough for the longest list that build makes: five pieces give one start point and two vertices
// each, 11 in all.
constexpr int kSlots = 13;

WorldRect Preset() { return WorldRect{-DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX}; }

// Answers 0 for a null handle or while gSDK is not set; no type constant here is 0, so the
// switches then take their default branch.
int16_t TypeOf(KDObjectHandle h) { return h && gSDK ? gSDK->GetObjectType(h) : int16_t(0); }

// Exactly 360 or 0 when within a hair of either (360 first).
void Snap(double& v) {
  if (v >= 359.9999 && v <= 360.0001)
    v = 360;
  else if (v > -1e-5 && v < 1e-5)
    v = 0;
}

// Whether a vertex of the polyline has one of the two types.
bool HasVertexType(CallBackBlock* cb, KDObjectHandle h, int16_t a, int16_t b) {
  int16_t n = JD_GetPolyVertexCount(cb, h);
  // The host numbers vertices from 1, so the loop includes n.
  for (int16_t i = 1; i <= n; ++i) {
    WorldPt p;
    int16_t type = 0;
    double radius = 0;
    JD_GetPolyVertex(cb, h, i, &p, &type, &radius);
    if (type == a || type == b) return true;
  }
  return false;
}

}  // namespace

void kx_arc_extent::reset() {
  start = sweep = start_rad = sweep_rad = -9876;
  centre = kx_point(-9876, -9876);
  radius_x = radius_y = -9876;
  second_point = kx_point(-9876, -9876);
  full_box = WorldRect{-9876, -9876, -9876, -9876};
  object_box = WorldRect{-9876, -9876, -9876, -9876};
  reversed = false;
}

// The conversion works in place, hence the copies first. Call this after every change of start or
// sweep, or the radians that build uses go stale.
void kx_arc_extent::update_radians() {
  start_rad = start;
  kx_deg_to_rad(start_rad, true);
  sweep_rad = sweep;
  kx_deg_to_rad(sweep_rad, true);
}

// The box of the whole ellipse, not of the visible arc, whose bounds are in object_box. Centre
// (10, 5) with radii 4 and 2 gives top 7, left 6, bottom 3, right 14.
double kx_arc_extent::update_box() {
  full_box.top = centre.y + radius_y;
  full_box.left = centre.x - radius_x;
  full_box.bottom = centre.y - radius_y;
  full_box.right = centre.x + radius_x;
  return full_box.top;
}

bool kx_arc_extent::is_full_circle() const { return sweep >= 359.999 && sweep < 360.001; }

bool kx_arc_extent::is_defined() const { return kx_is_defined(radius_x) && kx_is_defined(start) && kx_is_defined(sweep); }

double kx_arc_extent::read_arc(CallBackBlock* cb, KDObjectHandle h) {
  JD_GetArcInfo(cb, h, &start, &sweep, &centre, &radius_x, &radius_y);
  Snap(start);
  Snap(sweep);
  kx_get_object_bounds(cb, h, object_box, true);
  reversed = false;
  // A negative sweep is turned into the same arc run the other way: start 30 with sweep -90
  // becomes start -60 with sweep 90, and the wrap below makes the start 300. The flag keeps the
  // original direction.
  if (sweep < 0) {
    reversed = true;
    double negative = sweep;
    sweep = -sweep;
    start += negative;
  }
  while (start >= 360) start -= 360;
  while (start < 0) start += 360;
  // Has to follow the wrapping, because the radians are copied from the final degrees.
  update_radians();
  return update_box();
}

double kx_arc_extent::read_oval(CallBackBlock* cb, KDObjectHandle h) {
  start = 14.441;
  sweep = 360;
  object_box = Preset();
  kx_get_object_bounds(cb, h, object_box, true);
  centre = kx_point((object_box.left + object_box.right) / 2, (object_box.top + object_box.bottom) / 2);
  radius_x = (object_box.right - object_box.left) / 2;
  radius_y = std::fabs(object_box.top - object_box.bottom) / 2;
  update_radians();
  return update_box();
}

void kx_arc_extent::read_quarter_arc(CallBackBlock* cb, KDObjectHandle h) {
  object_box = Preset();
  kx_get_object_bounds(cb, h, object_box, true);
  const WorldRect& b = object_box;
  // The object's box covers one quarter of the ellipse, so its full width and height are the
  // radii, and the centre is one of its corners. A box from (0, 0) to (4, 3) in quadrant 2 has its
  // centre at (4, 0) and runs from (4, 3) to (0, 0). Any other answer of the host leaves start and
  // centre as they were.
  radius_x = std::fabs(b.right - b.left);
  radius_y = std::fabs(b.top - b.bottom);
  sweep = 90;
  // Host routine 222 answers a quarter arc's quadrant, 1 to 4.
  switch (JD_Routine222(cb, h)) {
    case 1:
      start = 0, centre = kx_point(b.left, b.bottom);
      break;
    case 2:
      start = 90, centre = kx_point(b.right, b.bottom);
      break;
    case 3:
      start = 180, centre = kx_point(b.right, b.top);
      break;
    case 4:
      start = 270, centre = kx_point(b.left, b.top);
      break;
    default:
      break;
  }
  update_box();
  update_radians();
}

void kx_arc_extent::read_object(CallBackBlock* cb, KDObjectHandle h) {
  if (!h) return;
  switch (TypeOf(h)) {
    case kOval:
      read_oval(cb, h);
      break;
    case kArc:
    case kRoundWall:
      read_arc(cb, h);
      break;
    case kQuarterArc:
      read_quarter_arc(cb, h);
      break;
    // Other types change only the flag; the remaining fields keep what they held before.
    default:
      reversed = false;
      break;
  }
}

kx_arc_vertices::kx_arc_vertices() : fPoints(kSlots), fTypes(kSlots), fRadii(kSlots) {}

void kx_arc_vertices::append(const WorldPt& pt, int32_t type, double radius) {
  if (fCount >= kSlots) return;
  fPoints[size_t(fCount)] = pt;
  fTypes[size_t(fCount)] = type;
  fRadii[size_t(fCount)] = radius;
  ++fCount;
}

// Lays points on the arc (type 0) alternately with corner vertices (type 3, with the radius) where
// the tangents of neighbouring points meet. Only radius_x is used, so the arc is taken as
// circular.
void kx_arc_vertices::build(const kx_arc_extent& arc, int16_t direction) {
  fCount = 0;
  double r = arc.radius_x;
  // Keeps each piece below 90 degrees, so that neighbouring tangents meet: a sweep of 90 gives two
  // pieces of 45, and 360 gives five of 72. From 450 on there would be six, and the list stays
  // empty.
  int n = int(arc.sweep) / 90 + 1;
  if (n > 5) return;
  WorldPt previous, previousTangent;
  kx_polar_point_2d(arc.centre, arc.start_rad, r, previous);
  // The 100 only gives the tangent a direction; the corner may lie beyond it, as the within flag
  // is not read.
  kx_polar_point_2d(previous, arc.start_rad + kx_pi / 2, 100, previousTangent);
  append(previous, 0, 0);
  for (int i = 1; i <= n && fCount <= 11; ++i) {
    // The last point takes the end angle directly, so the division's rounding does not move the
    // arc's end.
    double angle = i == n ? arc.start_rad + arc.sweep_rad : arc.start_rad + i * arc.sweep_rad / n;
    WorldPt p, tangent, corner;
    kx_polar_point_2d(arc.centre, angle, r, p);
    kx_polar_point_2d(p, angle + kx_pi / 2, 100, tangent);
    bool parallel = false, within = false;
    kx_line_intersection_2d(p, tangent, previous, previousTangent, parallel, within, corner);
    if (!parallel) {
      append(corner, 3, r);
      append(p, 0, 0);
    }
    previous = p;
    previousTangent = tangent;
  }
  // All three tables are turned together, so each vertex keeps its type and radius.
  if (direction < 0) {
    std::reverse(fPoints.begin(), fPoints.begin() + fCount);
    std::reverse(fTypes.begin(), fTypes.begin() + fCount);
    std::reverse(fRadii.begin(), fRadii.begin() + fCount);
  }
}

void kx_arc_vertices::get(int index, WorldPt& pt, int32_t& type, double& radius) const {
  // Guards the table size, not the count, so callers must stop at count(). Outside the range the
  // outputs stay untouched.
  if (index < 0 || index > 12) return;
  pt = fPoints[size_t(index)];
  type = fTypes[size_t(index)];
  radius = fRadii[size_t(index)];
}

KDObjectHandle kx_arc_to_polyline(CallBackBlock* cb, const kx_arc_extent& arc, int16_t direction) {
  kx_arc_extent copy = arc;
  kx_arc_vertices v;
  v.build(copy, direction);
  KDObjectHandle poly = JD_CreatePolygon(cb);
  if (!poly) return nullptr;
  JD_SetPolyClosed(cb, poly, false);
  for (int i = 0; i < v.count(); ++i) {
    WorldPt p;
    int32_t type = 0;
    double radius = 0;
    v.get(i, p, type, radius);
    JD_AddPolyVertex(cb, poly, p, type, radius, true);
  }
  // The polyline stays open even for a full circle, where the last vertex falls on the first.
  JD_SetPolyClosed(cb, poly, false);
  JD_ResetObject(cb, poly);
  JD_SetObjectSelected(cb, poly, true);
  return poly;
}

bool kx_object_is_circular(CallBackBlock* cb, KDObjectHandle h) {
  if (!h) return false;
  switch (TypeOf(h)) {
    case kOval:
    case kArc:
    case kQuarterArc: {
      kx_arc_extent e;
      e.read_object(cb, h);
      return kx_is_equal(e.radius_x, e.radius_y);
    }
    case kRoundRect: {
      double horizontal = 0, vertical = 0;
      JD_Routine218(cb, h, &horizontal, &vertical);
      return kx_is_equal(horizontal, vertical);
    }
    case kPolyline:
      // One vertex of type 3 or 4 is enough; the rest of the polyline may be straight.
      return HasVertexType(cb, h, 3, 4);
    default:
      return false;
  }
}

bool kx_has_curve_vertices(CallBackBlock* cb, KDObjectHandle h) {
  return h && TypeOf(h) == kPolyline && HasVertexType(cb, h, 1, 2);
}

bool kx_object_has_curves(CallBackBlock* cb, KDObjectHandle h) {
  if (!h) return false;
  if (kx_object_is_circular(cb, h)) return true;
  // For a polyline the two tests together cover vertex types 1 to 4.
  return kx_has_curve_vertices(cb, h);
}
