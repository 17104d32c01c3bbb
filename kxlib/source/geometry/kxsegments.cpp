// The KX outline segment and the segment list.
#include "kx/kxsegments.h"

#include <cmath>

#include "kx/kxgeom2d.h"
#include "kx/kxhittests.h"
#include "kx/kxlines.h"

namespace {

// Marks a value that has not been worked out. It is negative so that laenge, which takes a length
// of zero or more as known, still computes it.
constexpr double kUndefined = -9876.0;
constexpr double kTwoPi = 2 * kx_pi;
const WorldPt kUndefinedPoint = kx_point(kUndefined, kUndefined);

double Rad(double deg) { return deg * kx_pi / 180; }
double Deg(double rad) { return rad * 180 / kx_pi; }
// Brings an angle into the range from 0 up to, but not including, two pi: -pi/2 becomes 3pi/2, and
// two pi itself becomes 0.
double Wrap2Pi(double a) {
  while (a < 0) a += kTwoPi;
  while (a >= kTwoPi) a -= kTwoPi;
  return a;
}
bool Near(const WorldPt& a, const WorldPt& b, double tol) {
  return std::fabs(a.x - b.x) < tol && std::fabs(a.y - b.y) < tol;
}
bool NearOrEqual(const WorldPt& a, const WorldPt& b, double tol) {
  return std::fabs(a.x - b.x) <= tol && std::fabs(a.y - b.y) <= tol;
}
double Direction(const WorldPt& a, const WorldPt& b) { return kx_direction_angle(a, b); }
// The sweep as every query reads it: a circular arc always runs
// counterclockwise, so a negative sweep stored with one counts as its
// absolute value; an arc through a radius vertex keeps its sign (negative
// for a clockwise arc).
double ReadSweep(const segmentdaten& s) { return s.kind == kx_segment_arc ? std::fabs(s.sweep) : s.sweep; }

}  // namespace

segmentdaten::segmentdaten()
    : kind(kx_segment_line),
      first_vertex(0),
      last_vertex(0),
      top(0),
      left(0),
      bottom(0),
      right(0),
      start_angle(kUndefined),
      sweep(kUndefined),
      reversed(false),
      start_point(kUndefinedPoint),
      end_point(kUndefinedPoint),
      length(kUndefined),
      control_vertex(kUndefinedPoint) {}

// A WorldPt holds its vertical coordinate first: (middle of top and
// bottom, middle of left and right).
WorldPt segmentdaten::mittelpunkt() const { return WorldPt{(top + bottom) / 2, (left + right) / 2}; }

double segmentdaten::radius() const { return is_arc() ? (right - left) / 2 : 0; }

// For kinds other than arcs, s and e keep what the caller had in them. start_angle and sweep
// describe the arc before any reversal, so a reversed arc gets its ends by swapping the two
// computed points.
void segmentdaten::endpunkte_berechnen(WorldPt& s, WorldPt& e) const {
  if (!is_arc()) return;
  // The mean of half the width and half the height, so a box that is not quite square puts the
  // ends between the two; radius() uses the width alone.
  const double r = ((right - left) / 2 + (top - bottom) / 2) / 2;
  const WorldPt c = mittelpunkt();
  s = kx_polar_point(c, Rad(start_angle), r);
  e = kx_polar_point(c, Rad(start_angle + ReadSweep(*this)), r);
  if (reversed) std::swap(s, e);
}

// One correction by 360 is enough while start_angle lies in 0 to below 360 and the sweep covers at
// most one turn: 300 with a sweep of 90 gives 390, so 30; 30 with -90 on a radius arc gives -60,
// so 300.
double segmentdaten::endwinkel() const {
  double end = start_angle + ReadSweep(*this);
  if (end >= 360)
    end -= 360;
  else if (end < 0)
    end += 360;
  return end;
}

double segmentdaten::startrichtung() const {
  if (is_arc()) return Rad(start_angle) + (reversed ? -kx_pi / 2 : kx_pi / 2);
  return Direction(start_point, end_point);
}

double segmentdaten::richtung_an_punkt(const WorldPt& p) const {
  if (kind == kx_segment_line) return Direction(start_point, end_point);
  if (!is_arc()) return 0;
  return Wrap2Pi(Direction(mittelpunkt(), p) + (reversed ? -kx_pi / 2 : kx_pi / 2));
}

void segmentdaten::laenge() {
  // The length is computed once and then kept. Reversing does not change it, but code that moves
  // the ends or alters the sweep later must put a negative value back. Bezier and spline segments
  // keep the undefined mark.
  if (length >= 0) return;
  if (kind == kx_segment_line)
    length = kx_distance_2d(start_point, end_point);
  else if (is_arc())
    length = std::fabs(sweep / 360 * kTwoPi * radius());
}

double segmentdaten::laenge_zwischen(const WorldPt& a, const WorldPt& b) const {
  if (kind == kx_segment_line) return kx_distance_2d(a, b);
  if (!is_arc()) return kUndefined;
  const WorldPt c = mittelpunkt();
  // The angle travelled from a to b in the arc's running direction. With a at 350 degrees and b at
  // 10 the difference is -340, which becomes 20; on a reversed arc it is 340. Equal directions
  // give 0, not a full turn.
  double angle = Deg(Direction(c, b)) - Deg(Direction(c, a));
  if (reversed) angle = -angle;
  while (angle < 0) angle += 360;
  while (angle >= 360) angle -= 360;
  return angle / 360 * kTwoPi * radius();
}

double segmentdaten::abstand(const WorldPt& p) const {
  // kx_distance_point_segment, kx_angle_in_arc and kx_side_of_line in the
  // outline's account are the plane geometry's kx_distance_to_segment,
  // kx_angle_in_arc_deg and kx_point_right_of_line, whose names hold.
  if (kind == kx_segment_line) return kx_distance_to_segment(p, start_point, end_point);
  if (!is_arc()) return -1;
  const WorldPt c = mittelpunkt();
  const double a = Deg(Direction(c, p));
  // An arc of 359.99 degrees or more is a full circle: the point is always
  // within it. (Testing the point's own direction for 359.99 or more
  // instead would put a point just below the start direction on every arc,
  // a short arc far from it included, and answer its distance to the circle
  // rather than to the arc's ends.)
  const double w = ReadSweep(*this);
  if (kx_angle_in_arc_deg(start_angle, w, a) || std::fabs(w) >= 359.99)
    return std::fabs(radius() - kx_distance_2d(c, p));
  // Beyond the sweep the nearest point is one of the stored ends, so start_point and end_point
  // must agree with the angles.
  return std::fmin(kx_distance_2d(p, start_point), kx_distance_2d(p, end_point));
}

double segmentdaten::abstand_oder_null(const WorldPt& p) const { return ist_geometrisch() ? abstand(p) : 0; }

// The result tells whether r is the segment's end point. Kinds other than lines and arcs leave r
// at kUndefinedPoint.
bool segmentdaten::naechster_punkt(const WorldPt& p, WorldPt& r) const {
  r = kUndefinedPoint;
  auto nearerEnd = [&] {
    return kx_distance_2d(p, start_point) < kx_distance_2d(p, end_point) ? start_point : end_point;
  };
  if (kind == kx_segment_line) {
    WorldPt q;
    // A second point at right angles to the segment fixes the perpendicular through p. The 100
    // only sets its direction: within is not looked at, so the foot may lie farther away than
    // that.
    kx_polar_point_2d(p, Direction(start_point, end_point) + kx_pi / 2, 100, q);
    bool parallel = false, within = false;
    kx_line_intersection_2d(start_point, end_point, p, q, parallel, within, r);
    bool nearStart = false;
    if (parallel || !kx_point_between(start_point, r, end_point, nearStart)) r = nearerEnd();
  } else if (is_arc()) {
    const WorldPt c = mittelpunkt();
    const double rad = Direction(c, p);
    const double deg = Deg(rad);
    const double end = endwinkel();
    const bool inside = kind == kx_segment_radius_arc
                            ? kx_in_cyclic_interval_dir(start_angle, deg, end, reversed ? -1 : 1)
                            : kx_in_cyclic_interval(start_angle, deg, end);
    r = inside ? kx_polar_point(c, rad, (right - left) / 2) : nearerEnd();
  }
  // Snapping gives callers the exact stored coordinates. The end is tested last, so where both
  // ends coincide the answer is the end point and true.
  if (NearOrEqual(r, start_point, 1e-8)) r = start_point;
  const bool atEnd = NearOrEqual(r, end_point, 1e-8);
  if (atEnd) r = end_point;
  return atEnd;
}

bool segmentdaten::punkt_auf_segment(double tolerance, const WorldPt& p, kanten_treffer& hit) const {
  if (kind == kx_segment_line) {
    if (!punkt_nahe_strecke(tolerance, start_point, end_point, p)) return false;
    hit.start_point = start_point;
    hit.end_point = end_point;
    return true;
  }
  if (!is_arc()) return false;
  const WorldPt c = mittelpunkt();
  const double r = radius();
  if (std::fabs(kx_distance_2d(p, c) - r) > tolerance) return false;
  const double a = Direction(c, p), s = Rad(start_angle), w = Rad(ReadSweep(*this));
  // Both ends are excluded here. An arc from 300 degrees with a sweep of 90 passes zero, so the
  // angle must be above 300 or below 30.
  const bool in = s + w <= kTwoPi ? (a > s && a < s + w) : (a > s || a < s + w - kTwoPi);
  if (!in) return false;
  hit.start_point = start_point;
  hit.end_point = end_point;
  hit.start_angle = s;
  hit.sweep = w;
  hit.radius = r;
  hit.centre = c;
  return true;
}

bool segmentdaten::punkt_innen(const WorldPt& p) const {
  if (kind == kx_segment_line) {
    bool onLine = false;
    // kx_side_of_line (see abstand).
    const bool right = kx_point_right_of_line(p, start_point, end_point, onLine);
    return onLine || !right;
  }
  if (!is_arc()) return false;
  // The whole circle counts, whatever the sweep; a reversed arc has its inside outside the circle.
  return (kx_distance_2d(p, mittelpunkt()) <= radius()) != reversed;
}

bool segmentdaten::ist_gleich(const segmentdaten* o) const {
  if (!o || o->kind != kind) return false;
  switch (kind) {
    case kx_segment_line:
      return NearOrEqual(start_point, o->start_point, 1e-8) && NearOrEqual(end_point, o->end_point, 1e-8);
    case kx_segment_bezier:
    case kx_segment_spline:
      return first_vertex == o->first_vertex && last_vertex == o->last_vertex;
    case kx_segment_arc:
    case kx_segment_radius_arc:
      // The reversed flag is not compared, so an arc equals itself after umdrehen, whereas a line
      // with swapped ends does not.
      return NearOrEqual(mittelpunkt(), o->mittelpunkt(), 1e-8) && std::fabs(left - o->left) <= 1e-8 &&
             std::fabs(right - o->right) <= 1e-8 && std::fabs(top - o->top) <= 1e-8 &&
             std::fabs(bottom - o->bottom) <= 1e-8 && std::fabs(start_angle - o->start_angle) <= 1e-10 &&
             std::fabs(sweep - o->sweep) <= 1e-10;
    default:
      return true;
  }
}

void segmentdaten::umdrehen() {
  if (kind == kx_segment_line) {
    std::swap(start_point, end_point);
  } else if (is_arc()) {
    reversed = !reversed;
    endpunkte_berechnen(start_point, end_point);
  }
}

segmentdatenarray::segmentdatenarray() { reinit(); }
segmentdatenarray::~segmentdatenarray() {
  clear();
  list_error().reset_code();
}
void segmentdatenarray::reset() { reinit(); }

void segmentdatenarray::luecken_schliessen() {
  if (size() < 3) return;
  // The walk starts again after each insertion because the positions have shifted. The limit also
  // ends the work for a NaN coordinate, which never counts as near and would ask for a new line
  // each time. The last segment is not compared with the first.
  for (int walk = 0; walk < 2000; ++walk) {
    bool inserted = false;
    for (int i = 1; i < size(); ++i) {
      const WorldPt before = item_at(i - 1)->end_point, here = item_at(i)->start_point;
      if (Near(before, here, 1e-10)) continue;
      segmentdaten gap;
      gap.start_point = before;
      gap.end_point = here;
      insert_item(i, &gap);
      inserted = true;
      break;
    }
    if (!inserted) return;
  }
}
