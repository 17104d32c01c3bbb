// Circle constructions and the point records they fill.
#include "kx/kxcircles.h"

#include <cmath>
#include <utility>

#include "kx/kxgeom2d.h"
#include "kx/kxlines.h"
#include "kx/kxnumeric.h"

namespace {

constexpr double kHalfPi = kx_pi / 2;

// Placeholder for slots and results that hold no point. Callers should go by the valid flags or
// the return value rather than by these coordinates.
WorldPt Undefined() { return kx_point(-9876, -9876); }
WorldPt NotSet() { return kx_point(1e100, 1e100); }

// The point at distance r from c in direction a.
WorldPt At(const WorldPt& c, double a, double r) {
  WorldPt p;
  kx_polar_point_2d(c, a, r, p);
  return p;
}

}  // namespace

kx_intersection_set::kx_intersection_set() {
  for (WorldPt& p : points) p = NotSet();
  clear();
}

void kx_intersection_set::clear() {
  for (int i = 0; i < 4; ++i) {
    points[i] = Undefined();
    valid[i] = false;
    on_segment[i] = false;
  }
}

// A null pair leaves the set empty. If just the second point of the pair is valid, compact moves
// it to slot 0, so readers can rely on valid points coming first.
void kx_intersection_set::assign(const kx_point_pair* pair) {
  clear();
  if (!pair) return;
  points[0] = pair->first;
  valid[0] = pair->first_valid;
  points[1] = pair->second;
  valid[1] = pair->second_valid;
  compact();
}

// Moves the valid entries to the front and keeps their relative order, restarting the scan after
// each swap. Valid flags at slots 1 and 3 go to 0 and 3, then 0 and 2, then 0 and 1. Point, valid
// and on_segment must move together, or a flag would describe another point.
void kx_intersection_set::compact() {
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (int i = 1; i < 4; ++i) {
      if (valid[i] && !valid[i - 1]) {
        std::swap(points[i], points[i - 1]);
        std::swap(valid[i], valid[i - 1]);
        std::swap(on_segment[i], on_segment[i - 1]);
        swapped = true;
        break;
      }
    }
  }
}

// Orders the valid points in the direction from a to b. When a and b coincide there is no
// direction, so the set is merely compacted.
void kx_intersection_set::sort_along(const WorldPt& a, const WorldPt& b) {
  compact();
  if (kx_points_equal(a, b)) return;
  // The reference point lies 1e10 away from b on the side of a, so a smaller distance to it means
  // earlier along the line. For a at x = 0 and b at x = 10, the points x = 7 and x = 2 come out as
  // 2, 7.
  WorldPt far = At(b, kx_direction_angle(b, a), 1e10);
  int n = count();
  auto out_of_order = [&](int i) { return kx_distance_2d(far, points[i]) > kx_distance_2d(far, points[i + 1]); };
  // The valid flags need no swap here, because after compact the first n slots are all valid.
  auto swap_at = [&](int i) {
    std::swap(points[i], points[i + 1]);
    std::swap(on_segment[i], on_segment[i + 1]);
  };
  if (n == 2) {
    if (out_of_order(0)) swap_at(0);
    return;
  }
  if (n < 3) return;
  bool swapped = true;
  while (swapped) {
    swapped = false;
    for (int i = 0; i + 1 < n; ++i)
      if (out_of_order(i)) {
        swap_at(i);
        swapped = true;
      }
  }
}

int kx_intersection_set::count() const {
  int n = 0;
  for (bool v : valid) n += v ? 1 : 0;
  return n;
}

// With no valid point closer than 1e20 the answer is the undefined placeholder. At equal distances
// the lower slot wins.
WorldPt kx_intersection_set::nearest(const WorldPt& p) const {
  WorldPt best = Undefined();
  double bestDistance = 1e20;
  for (int i = 0; i < 4; ++i) {
    if (!valid[i]) continue;
    double d = kx_distance_2d(p, points[i]);
    if (d < 1e20 && d < bestDistance) {
      bestDistance = d;
      best = points[i];
    }
  }
  return best;
}

namespace {

// The valid point with the extreme coordinate; get reads it, lower picks the
// smallest.
template <class Get>
bool Extreme(const kx_intersection_set& s, WorldPt& out, Get get, bool lower) {
  out = Undefined();
  int n = s.count();
  if (n == 0) return false;
  // A single valid point is returned without looking at its coordinate, so the 1e10 start bound
  // below matters only from two points on.
  if (n == 1) {
    for (int i = 0; i < 4; ++i)
      if (s.valid[i]) out = s.points[i];
    return true;
  }
  double bound = lower ? 1e10 : -1e10;
  bool taken = false;
  for (int i = 0; i < 4; ++i) {
    if (!s.valid[i]) continue;
    double v = get(s.points[i]);
    // The comparison is strict: on a tie the earlier slot stays, and if no coordinate gets past
    // the start bound the result is false with out undefined.
    if (lower ? v < bound : v > bound) {
      bound = v;
      out = s.points[i];
      taken = true;
    }
  }
  return taken;
}

}  // namespace

bool kx_intersection_set::lowest_y(WorldPt& out) const {
  return Extreme(*this, out, [](const WorldPt& p) { return p.y; }, true);
}
bool kx_intersection_set::lowest_x(WorldPt& out) const {
  return Extreme(*this, out, [](const WorldPt& p) { return p.x; }, true);
}
bool kx_intersection_set::highest_y(WorldPt& out) const {
  return Extreme(*this, out, [](const WorldPt& p) { return p.y; }, false);
}
bool kx_intersection_set::highest_x(WorldPt& out) const {
  return Extreme(*this, out, [](const WorldPt& p) { return p.x; }, false);
}

// Treats a and b as an unbounded line. A perpendicular through the centre gives the foot f at
// distance e, and the crossings lie half a chord to either side of it: r = 5 and e = 3 give h = 4.
// The first point lies from f in the direction a to b, the second opposite. Points flagged invalid
// are not written.
void kx_line_circle_intersection(const WorldPt& a, const WorldPt& b, const WorldPt& c, const double& r,
                                 kx_point_pair& out) {
  out.first_valid = out.second_valid = false;
  double angle = kx_direction_angle(a, b);
  WorldPt q = At(c, angle + kHalfPi, r);
  WorldPt f = NotSet();
  bool parallel = false, within = false;
  kx_line_intersection_2d(a, b, q, c, parallel, within, f);
  double e = kx_distance_2d(c, f);
  // Within half a percent of the radius the line counts as touching and the foot itself is the one
  // answer. For r = 100 that covers distances from 99.5 to 100.5, so the point may lie slightly
  // off the circle. Beyond this band e is clearly below r, which keeps the root real.
  double band = 0.005 * r;
  if (e > r + band) return;
  out.first_valid = true;
  if (e >= r - band) {
    out.first = f;
    return;
  }
  out.second_valid = true;
  double h = std::sqrt(r * r - e * e);
  out.first = At(f, angle, h);
  out.second = At(f, angle + kx_pi, h);
}

void kx_line_circle_intersection_set(const WorldPt& a, const WorldPt& b, const WorldPt& c, const double& r,
                                     kx_intersection_set* set) {
  kx_point_pair pair;
  // Preset because the intersection routine leaves points it does not find unwritten.
  pair.first = pair.second = NotSet();
  kx_line_circle_intersection(a, b, c, r, pair);
  if (!set) return;
  set->assign(&pair);
  set->sort_along(a, b);
  // The flags are set after assign, which clears them. A crossing outside a to b remains valid and
  // merely has on_segment false.
  for (int i = 0; i < 2; ++i)
    if (set->valid[i]) set->on_segment[i] = kx_point_on_segment_tol(set->points[i], a, b, 1e-10);
}

// Finds the angle at c1 between the centre line and a crossing point by the law of cosines. With
// both radii 5 and a centre distance of 6, x is 36 / 60 = 0.6, so the points lie 3 along the
// centre line and 4 to either side. Coinciding centres and zero radii give false.
bool kx_circle_circle_intersection(const WorldPt& c1, const double& r1, const WorldPt& c2, const double& r2,
                                   kx_point_pair& out) {
  out.first_valid = out.second_valid = false;
  out.first = out.second = Undefined();
  double a = kx_direction_angle(c1, c2);
  double d = kx_distance_2d(c1, c2);
  if (kx_points_equal(c1, c2) || kx_is_zero(d) || kx_is_zero(r1) || kx_is_zero(r2)) return false;
  // Circles touching from outside give one point. This is tested with tolerance before the strict
  // separation test, which could otherwise reject them over a rounding error.
  if (kx_is_zero(d - (r1 + r2))) {
    out.first = At(c1, a, r1);
    out.first_valid = true;
    return true;
  }
  if (d > r1 + r2 || r2 > r1 + d || r1 > r2 + d) return false;
  if (kx_is_zero(2 * r1 * d)) return false;
  double x = (r1 * r1 + d * d - r2 * r2) / (2 * r1 * d);
  // Rounding can push the cosine just past 1 or -1, where acos yields not-a-number, so near values
  // are snapped first. Contact from inside also arrives here: r1 = 2, d = 3 and r2 = 5 give x =
  // -1, and both points come out valid at the same place.
  if (kx_is_equal(x, 1))
    x = 1;
  else if (kx_is_equal(x, -1))
    x = -1;
  else if (x < -1 || x > 1)
    return false;
  double g = std::acos(x);
  out.first = At(c1, a + g, r1);
  out.second = At(c1, a - g, r1);
  out.first_valid = out.second_valid = true;
  return true;
}

bool kx_circle_circle_intersection_set(const WorldPt& c1, const double& r1, const WorldPt& c2, const double& r2,
                                       kx_intersection_set* set) {
  if (!set) return false;
  kx_point_pair pair;
  pair.first = pair.second = NotSet();
  bool ok = kx_circle_circle_intersection(c1, r1, c2, r2, pair);
  set->clear();
  if (ok) {
    set->assign(&pair);
    set->sort_along(c1, c2);
  }
  return ok;
}

// Returns the number of tangent points: 0 for p inside the circle, 1 for p on it, 2 outside. On
// the circle t1 is p itself and t2 stays undefined. Because touching is decided first, a p inside
// by less than the tolerance still counts as on the circle.
int kx_tangent_points(const WorldPt& p, const WorldPt& c, double r, WorldPt& t1, WorldPt& t2) {
  t1 = t2 = Undefined();
  double b = kx_distance_2d(p, c);
  bool touching = kx_is_zero(b - r);
  if (!touching && r > b) return 0;
  if (touching) {
    t1 = p;
    return 1;
  }
  // The radius to a tangent point is perpendicular to the tangent, so its angle to the line from c
  // to p has the cosine r / b. For r = 3 and b = 5 that is about 53.1 degrees.
  double g = std::acos(r / b);
  double dir = kx_direction_angle(c, p);
  t1 = At(c, dir - g, r);
  t2 = At(c, dir + g, r);
  return 2;
}

bool kx_outer_tangents(const WorldPt& c1, double r1, const WorldPt& c2, double r2, WorldPt& t1a, WorldPt& t2a,
                       WorldPt& t1b, WorldPt& t2b) {
  t1a = t2a = t1b = t2b = Undefined();
  if (r1 <= 0 || r2 <= 0 || kx_points_equal(c1, c2)) return false;
  double e = kx_direction_angle(c1, c2);
  double f, e2;
  // Equal radii have parallel outer tangents with no common point, and the division by r2 - r1
  // below would fail, so both radii simply stand perpendicular to the centre line.
  if (kx_is_equal(r1, r2)) {
    f = e + kHalfPi;
    e2 = e - kHalfPi;
  } else {
    double g = kx_distance_2d(c1, c2);
    if (g <= 1e-20) return false;
    // Signed distance to the point where the outer tangents meet, on the side of the smaller
    // circle. For r1 = 1, r2 = 3 and g = 10 it lies 5 behind c1; with the radii exchanged h is
    // -15, which puts it 5 beyond c2.
    double h = g * r1 / (r2 - r1);
    WorldPt centre = At(c1, e, -h);
    h = std::fabs(h);
    // An h below r1 means the centres are closer than the difference of the radii, so one circle
    // lies inside the other and has no outer tangent.
    if (!(kx_is_equal(r1, h) || r1 < h)) return false;
    // r1 may lie above h by less than the tolerance and still count as
    // equal; asin of a ratio above 1 would answer not-a-number tangent
    // points with a true result, so the ratio is held at 1, the touching
    // case r1 = h it stands for.
    double s = std::asin(std::min(1.0, r1 / h));
    double m = kx_direction_angle(c1, centre);
    e2 = kHalfPi - s + m;
    f = s - kHalfPi + m;
  }
  // The radii to one outer tangent are parallel, which is why both circles use the same angle.
  t1a = At(c1, f, r1);
  t2a = At(c2, f, r2);
  t1b = At(c1, e2, r1);
  t2b = At(c2, e2, r2);
  return true;
}

bool kx_inner_tangents(const WorldPt& c1, double r1, const WorldPt& c2, double r2, WorldPt& t1a, WorldPt& t2a,
                       WorldPt& t1b, WorldPt& t2b) {
  t1a = t2a = t1b = t2b = Undefined();
  if (r1 <= 0 || r2 <= 0 || kx_points_equal(c1, c2)) return false;
  double d = kx_direction_angle(c1, c2);
  double e = kx_distance_2d(c1, c2);
  // The inner tangents cross between the centres, dividing the distance in the ratio of the radii:
  // r1 = 2, r2 = 3 and e = 10 put the crossing 4 from c1, so s is 30 degrees. Touching or
  // overlapping circles are turned away.
  double f = std::fabs(e * r1 / (r1 + r2));
  if (e <= r1 + r2) return false;
  if (r1 > f && !kx_is_equal(r1, f)) return false;
  double s = std::asin(r1 / f);
  double g = s - kHalfPi;
  t1a = At(c1, d + g, r1);
  // The circles lie on opposite sides of an inner tangent, so the radius at c2 points the opposite
  // way, hence the added half turn.
  t2a = At(c2, d + kx_pi + g, r2);
  double g2 = kHalfPi - s;
  t1b = At(c1, d + g2, r1);
  t2b = At(c2, d + kx_pi + g2, r2);
  return true;
}

// Intersects the three perpendicular bisectors pairwise and averages the cuts and the radii, which
// evens out rounding. On failure r is -1 and m undefined.
bool kx_circumcircle(const WorldPt& a, const WorldPt& b, const WorldPt& c, WorldPt& m, double& r) {
  r = -1;
  m = Undefined();
  struct Bisector {
    WorldPt p, q;
  };
  auto bisector = [](const WorldPt& u, const WorldPt& v) {
    Bisector s;
    kx_midpoint_2d(u, v, s.p);
    s.q = At(s.p, kx_direction_angle(u, v) + kHalfPi, 100);
    return s;
  };
  Bisector ab = bisector(a, b), ac = bisector(a, c), bc = bisector(b, c);
  const Bisector* pairs[3][2] = {{&ab, &ac}, {&ab, &bc}, {&ac, &bc}};
  WorldPt cut[3];
  for (int i = 0; i < 3; ++i) {
    bool parallel = false, within = false;
    kx_line_intersection_2d(pairs[i][0]->p, pairs[i][0]->q, pairs[i][1]->p, pairs[i][1]->q, parallel, within, cut[i]);
    // Points on one line have parallel bisectors and therefore no circle.
    if (parallel) return false;
  }
  m = kx_point((cut[0].x + cut[1].x + cut[2].x) / 3, (cut[0].y + cut[1].y + cut[2].y) / 3);
  r = (kx_distance_2d(a, m) + kx_distance_2d(b, m) + kx_distance_2d(c, m)) / 3;
  return true;
}

// Measures a band of width w centred on radius r along the vertical line at half the chord c. For
// w = 2, r = 6 and c = 6 the inner and outer circles are cut at heights 4 and 6.325, so cut is
// 2.325, drop 0.838 and rise 0.034. On failure cut is w and the others are zero.
bool kx_band_chord_measures(double w, double r, double c, double& cut, double& drop, double& rise) {
  cut = w;
  drop = 0;
  rise = 0;
  if (w <= 0 || r <= 0 || c <= 0) return false;
  double ri = r - w / 2, ro = r + w / 2;
  // Keeps the line inside the inner circle. As c is positive here, this also rejects a band so
  // wide that the inner radius is zero or negative.
  if (c >= 1.999 * ri) return false;
  WorldPt origin = kx_point(0, 0);
  // The upper end is passed first, so the sorting along the line puts the upper crossing in slot
  // 0, which the loop reads.
  WorldPt top = kx_point(-c / 2, 1e10), foot = kx_point(-c / 2, 0);
  WorldPt upper[3];
  const double radii[3] = {ri, ro, r};
  for (int i = 0; i < 3; ++i) {
    kx_intersection_set s;
    kx_line_circle_intersection_set(top, foot, origin, radii[i], &s);
    if (s.count() == 0) return false;
    upper[i] = s.points[0];
  }
  cut = kx_distance_2d(upper[0], upper[1]);
  WorldPt mid;
  kx_midpoint_2d(upper[0], upper[1], mid);
  double d = r - mid.y;
  if (kx_is_zero(d)) d = 0;
  drop = d;
  rise = upper[2].y - (r - d);
  return true;
}
