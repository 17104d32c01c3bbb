// Plane predicates and angles.
#include "kx/kxgeom2d.h"

#include <cmath>

#include "HostRoutines.h"
#include "ModuleLink.h"
#include "kx/kxnumeric.h"

namespace {

constexpr double kTwoPi = 2 * kx_pi;
constexpr double kHalfPi = kx_pi / 2;
constexpr double kThreeHalfPi = 3 * kx_pi / 2;

// The bounds are open and absolute, so exactly 1e-10 is not zero, and NaN fails both comparisons
// and is not zero either.
bool Zero(double x) { return x > -1e-10 && x < 1e-10; }
// The tolerance does not scale with the values: near 1e7 neighbouring doubles lie about 1.9e-9
// apart, so there this amounts to exact equality.
bool Eq(double a, double b) { return Zero(a - b); }

// The step-wise reductions add or take one period at a time; for values so
// large that a step would no longer change them (or not finite ones) the
// loops would not end, so such values are first brought near the range.
void PreReduce(double& v, double period) {
  // Infinity and NaN become 0, so the wrapping functions built on this return an ordinary angle
  // instead of passing NaN on.
  if (!std::isfinite(v)) {
    v = 0;
    return;
  }
  // fmod keeps the sign of v and leaves it within one period of zero, so the caller's loop then
  // needs at most one more step.
  if (std::fabs(v) > 1e6 * period) v = std::fmod(v, period);
}

// Lifts negative values only: with period 360, -30 becomes 330 but 725 stays 725. A result in [0,
// period) needs WrapDown afterwards.
void WrapUp(double& v, double period) {
  PreReduce(v, period);
  while (v < 0) v += period;
}
void WrapDown(double& v, double period) {
  PreReduce(v, period);
  while (v >= period) v -= period;
}

}  // namespace

bool kx_is_zero(const double& x) { return Zero(x); }
bool kx_is_zero_1e8(const double& x) { return x > -1e-8 && x < 1e-8; }
bool kx_is_equal_1e8(const double& a, const double& b) { return std::fabs(a - b) < 1e-8; }
bool kx_is_within_tol(const double& a, const double& b, const double& tol) { return std::fabs(a - b) < tol; }
// A zero tolerance would make the strict comparison false even for identical values, so it falls
// back to the 1e-10 test.
bool kx_is_equal_tol(const double& a, const double& b, const double& tol) {
  return Zero(tol) ? Eq(a, b) : std::fabs(a - b) < tol;
}
// Together with kx_is_greater and Eq this splits finite pairs into exactly one case: values closer
// than 1e-10 count as equal, never as less or greater.
bool kx_is_less(const double& a, const double& b) { return !Eq(a, b) && a < b; }
bool kx_is_greater(const double& a, const double& b) { return !Eq(a, b) && a > b; }
bool kx_is_less_or_equal(const double& a, const double& b) { return Eq(a, b) || a < b; }
bool kx_is_greater_or_equal(const double& a, const double& b) { return Eq(a, b) || a > b; }
// The bounds may come in either order and both belong to the interval; no tolerance is applied.
bool kx_is_between(const double& v, const double& b1, const double& b2) {
  return (v >= b1 && v <= b2) || (v >= b2 && v <= b1);
}
bool kx_is_huge(const double& x) { return x > 1e100 || x < -1e100; }

bool kx_points_equal_tol(const WorldPt& p, const WorldPt& q, const double& tol) {
  if (Zero(tol)) return Eq(p.y, q.y) && Eq(p.x, q.x);
  return std::fabs(p.y - q.y) < tol && std::fabs(p.x - q.x) < tol;
}
bool kx_points_equal(const WorldPt& p, const WorldPt& q) { return kx_points_equal_tol(p, q, 0); }
bool kx_points_equal_2d(const WorldPt& p, const WorldPt& q) {
  return std::fabs(p.y - q.y) < 1e-8 && std::fabs(p.x - q.x) < 1e-8;
}
bool kx_points_equal_1e10(const WorldPt3& p, const WorldPt3& q) {
  return Eq(p.x, q.x) && Eq(p.y, q.y) && Eq(p.z, q.z);
}
bool kx_points_equal_3d_tol(const WorldPt3& p, const WorldPt3& q, const double& tol) {
  if (Zero(tol)) return kx_points_equal_1e10(p, q);
  return std::fabs(p.x - q.x) < tol && std::fabs(p.y - q.y) < tol && std::fabs(p.z - q.z) < tol;
}
bool kx_is_zero_3d(const WorldPt3& p) { return Zero(p.x) && Zero(p.y) && Zero(p.z); }
bool kx_is_zero_flags_3d(const WorldPt3& p, bool& fx, bool& fy, bool& fz) {
  fx = Zero(p.x);
  fy = Zero(p.y);
  fz = Zero(p.z);
  return fy;
}
bool kx_point_is_huge(const WorldPt& p) { return kx_is_huge(p.y) || kx_is_huge(p.x); }
bool kx_point_defined(const WorldPt& p) { return kx_point_is_defined(p); }
bool kx_rects_equal(const WorldRect& r, const WorldRect& s) {
  return Eq(r.left, s.left) && Eq(r.right, s.right) && Eq(r.top, s.top) && Eq(r.bottom, s.bottom);
}
// Expects y to grow upwards, with bottom <= top and left <= right; a rectangle with swapped sides
// contains no point. Points on the edges count as inside.
bool kx_point_in_rect(const WorldPt& p, const WorldRect& r) {
  return p.x >= r.left && p.x <= r.right && p.y >= r.bottom && p.y <= r.top;
}
bool kx_point_in_rect_checked(const WorldPt& p, const WorldRect* r) { return r && kx_point_in_rect(p, *r); }

void kx_point_set(WorldPt& p, double x, double y) {
  p.x = x;
  p.y = y;
}
void kx_point_from_xy(WorldPt& p, const double& x, const double& y) { kx_point_set(p, x, y); }
WorldPt kx_point(double x, double y) {
  WorldPt p;
  kx_point_set(p, x, y);
  return p;
}
void kx_point_set_undefined(WorldPt& p) { kx_point_set(p, -9876.0, -9876.0); }
void kx_point3_set_undefined(WorldPt3& p) { p = WorldPt3{-9876.0, -9876.0, -9876.0}; }
void kx_rect_set_undefined(WorldRect& r) { r = WorldRect{-9876.0, -9876.0, -9876.0, -9876.0}; }

double kx_lerp(double a, double b, double t) { return (1 - t) * a + t * b; }
// Solves a = kx_lerp(b, c, t) for t: a = 15, b = 10, c = 20 gives 0.5. When b and c coincide there
// is no solution and t becomes -9876, which callers must check for before using it as a factor.
void kx_inverse_lerp(double a, double b, double c, double& t) { t = Eq(b, c) ? -9876.0 : (a - b) / (c - b); }
// Here t is the weight of a, so t = 1 gives a and t = 0 gives b, the reverse of kx_lerp. The new
// point is complete before r is written, so r may be a or b itself.
void kx_lerp_point_2d(const WorldPt& a, const WorldPt& b, double t, WorldPt& r) {
  r = kx_point((1 - t) * b.x + t * a.x, (1 - t) * b.y + t * a.y);
}
void kx_midpoint_2d(const WorldPt& a, const WorldPt& b, WorldPt& m) {
  m = kx_point(kx_mean(a.x, b.x), kx_mean(a.y, b.y));
}
// With just one defined point that point is the result; with none, m takes the undefined a, so the
// undefined state carries through.
WorldPt& kx_midpoint_defined(WorldPt& m, const WorldPt& a, const WorldPt& b) {
  bool da = kx_point_is_defined(a), db = kx_point_is_defined(b);
  if (da && db)
    kx_midpoint_2d(a, b, m);
  else if (db)
    m = b;
  else
    m = a;
  return m;
}
namespace {
// Undefined points are left out of both the sum and the divisor. The count check avoids dividing
// by zero, and m is written only after the loop, so it may be one of the inputs.
void AverageDefined(WorldPt& m, std::initializer_list<const WorldPt*> points) {
  double x = 0, y = 0;
  int n = 0;
  for (const WorldPt* p : points)
    if (kx_point_is_defined(*p)) x += p->x, y += p->y, ++n;
  if (n == 0)
    kx_point_set_undefined(m);
  else
    m = kx_point(x / n, y / n);
}
}  // namespace
void kx_average_defined_3(WorldPt& m, const WorldPt& a, const WorldPt& b, const WorldPt& c) {
  AverageDefined(m, {&a, &b, &c});
}
void kx_average_defined_4(WorldPt& m, const WorldPt& a, const WorldPt& b, const WorldPt& c, const WorldPt& d) {
  AverageDefined(m, {&a, &b, &c, &d});
}
double kx_add(double a, double b) { return a + b; }

double kx_distance_2d(const WorldPt& a, const WorldPt& b) {
  // Points within 1e-10 on both axes give exactly 0, so callers can compare the result with zero
  // directly.
  if (kx_points_equal(a, b)) return 0;
  return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y));
}
double kx_distance_3d(const WorldPt3& a, const WorldPt3& b) {
  return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
}
// The sign tells the slope, not the order of the points: (0,0) to (3,-4) gives -5, and so does the
// way back. Horizontal and vertical lines give a positive distance.
double kx_signed_distance_2d(const WorldPt& a, const WorldPt& b) {
  double d = kx_distance_2d(a, b);
  return (a.y - b.y) * (a.x - b.x) < 0 ? -d : d;
}
int16_t kx_distance_short(CallBackBlock* cb, const WorldPt& a, const WorldPt& b) {
  double d = kx_distance_2d(a, b);
  int16_t result = 0;
  // 9999 is the result when JD_Routine189 reports failure, so a caller cannot tell it from a
  // converted value of 9999.
  return JD_Routine189(cb ? cb : gHostCallBack, d, &result) ? result : int16_t(9999);
}
double kx_abs(double x) { return std::fabs(x); }
// Returns the length before scaling. A vector shorter than 1e-10 is set to (0, 0) and reported as
// 0, which avoids a division by almost nothing.
double kx_normalize_2d(WorldPt& v) {
  double len = std::sqrt(v.x * v.x + v.y * v.y);
  if (Zero(len)) {
    v = kx_point(0, 0);
    return 0;
  }
  v = kx_point(v.x / len, v.y / len);
  return len;
}
// Far smaller vectors are still scaled here: (1e-11, 0) becomes (1, 0), where kx_normalize_2d
// would clear it. Below 1e-13 the vector stays as it is.
void kx_normalize_2d_nearly(WorldPt& v) {
  if (std::fabs(v.x) <= 1e-13 && std::fabs(v.y) <= 1e-13) return;
  double len = std::sqrt(v.x * v.x + v.y * v.y);
  v = kx_point(v.x / len, v.y / len);
}
void kx_move_polar(WorldPt& p, double angle, double distance) {
  p = kx_point(p.x + distance * std::cos(angle), p.y + distance * std::sin(angle));
}

double kx_direction_angle(const WorldPt& a, const WorldPt& b) {
  // Vertical lines are settled first because the slope below would divide by zero. Identical
  // points also end here and give 3*pi/2, so callers that need a real direction must rule them
  // out.
  if (Eq(a.x, b.x)) return b.y > a.y ? kHalfPi : kThreeHalfPi;
  if (Eq(a.y, b.y)) return a.x <= b.x ? 0.0 : kx_pi;
  double angle = std::atan((b.y - a.y) / (b.x - a.x));
  // atan covers only the right half plane, so a target to the left needs half a turn more: from
  // (0,0) to (-1,1) it gives -pi/4, which becomes 3*pi/4.
  if (a.x > b.x) angle += kx_pi;
  while (angle < 0) angle += kTwoPi;
  while (angle >= kTwoPi) angle -= kTwoPi;
  return angle;
}
double kx_direction_angle_deg(const WorldPt& a, const WorldPt& b) {
  double v = kx_direction_angle(a, b);
  kx_rad_to_deg(v, true);
  return v;
}
// Measures the direction from b to a, with a coarser 1e-8 snap to the axes. Identical points give
// 0 here, not the 270 of kx_direction_angle_deg.
double kx_direction_angle_deg_to(const WorldPt& a, const WorldPt& b) {
  if (std::fabs(b.y - a.y) < 1e-8) return a.x >= b.x ? 0.0 : 180.0;
  if (std::fabs(b.x - a.x) < 1e-8) return a.y < b.y ? 270.0 : 90.0;
  return kx_direction_angle_deg(b, a);
}
double kx_angle_between_deg(bool fromP, const WorldPt& c, const WorldPt& p, const WorldPt& n) {
  const double toN = std::fmod(kx_direction_angle_deg(c, n), 360.0), toP = std::fmod(kx_direction_angle_deg(c, p), 360.0);
  const double a = fromP ? toN - toP : toP - toN;
  // The result lies in (0, 360]: equal directions count as a full turn. With p at 350 and n at 10
  // degrees, fromP gives -340, hence 20.
  return a > 0 ? a : a + 360;
}
// The quarter directions get exact components, because std::cos(kHalfPi) is about 6e-17 and would
// tilt axis-parallel moves slightly. Only angles from 0 to 3*pi/2 are matched; -pi/2 goes through
// cos and sin.
void kx_unit_vector(double angle, double& c, double& s) {
  if (Eq(angle, kx_pi))
    c = -1, s = 0;
  else if (Zero(angle))
    c = 1, s = 0;
  else if (Eq(angle, kHalfPi))
    c = 0, s = 1;
  else if (Eq(angle, kThreeHalfPi))
    c = 0, s = -1;
  else
    c = std::cos(angle), s = std::sin(angle);
}
void kx_polar_point_2d(const WorldPt& p, const double& angle, const double& distance, WorldPt& r) {
  double c, s;
  kx_unit_vector(angle, c, s);
  r = kx_point(p.x + distance * c, p.y + distance * s);
}
WorldPt kx_move_point(const WorldPt& p, double angle, double distance) {
  WorldPt r;
  kx_polar_point_2d(p, angle, distance, r);
  return r;
}
void kx_rotate_point_2d(const WorldPt& c, const double& angle, WorldPt& p) {
  if (std::fabs(angle) < 1e-8) return;
  double d = kx_distance_2d(p, c);
  // The point is rebuilt from its distance and its turned direction: (1,0) about the origin by
  // pi/2 has direction 0 + pi/2 and lands on (0,1). A point on the centre has distance 0 and stays
  // there.
  double direction = kx_direction_angle(c, p) + angle;
  WorldPt centre = c;
  kx_polar_point_2d(centre, direction, d, p);
}

// Converts v in place and also returns it. Negative angles are lifted even without wrap, so -90
// gives 3*pi/2; wrap decides only whether 450 becomes pi/2 or stays 5*pi/2.
double kx_deg_to_rad(double& v, bool wrap) {
  if (Zero(v))
    v = 0;
  else if (Eq(v, 90))
    v = kHalfPi;
  else if (Eq(v, 180))
    v = kx_pi;
  else if (Eq(v, 270))
    v = kThreeHalfPi;
  else {
    WrapUp(v, 360);
    if (wrap) WrapDown(v, 360);
    v = v * kx_pi / 180;
  }
  return v;
}
double kx_rad_to_deg(double& v, bool wrap) {
  if (Zero(v))
    v = 0;
  else if (Eq(v, kx_pi))
    v = 180;
  else if (Eq(v, kHalfPi))
    v = 90;
  else if (Eq(v, kThreeHalfPi))
    v = 270;
  else {
    v = v * 180 / kx_pi;
    // The wrapping must follow the conversion, since the period is given in degrees.
    WrapUp(v, 360);
    if (wrap) WrapDown(v, 360);
  }
  return v;
}
double kx_deg_to_rad_value(double v, bool wrap) { return kx_deg_to_rad(v, wrap); }
double kx_rad_to_deg_value(double v, bool wrap) { return kx_rad_to_deg(v, wrap); }
// Keeps the sign of negative angles, with results in [-360, 360): -400 becomes -40 and 400 becomes
// 40.
void kx_normalize_deg_signed(double& v) {
  PreReduce(v, 360);
  while (v < -360) v += 360;
  while (v >= 360) v -= 360;
}
// Corrects by one turn only, so the input must already lie in [-2*pi, 4*pi).
void kx_normalize_rad_once(double& v) {
  if (v < 0) v += kTwoPi;
  if (v >= kTwoPi) v -= kTwoPi;
}
// Gives the shorter way round, 20 for 350 and 10. The inputs must be at most 360 apart; a gap of
// 400 would give -40.
double kx_angle_difference_deg(double a, double b) {
  double d = std::fabs(a - b);
  return d > 180 ? 360 - d : d;
}
double kx_angle_difference_rad(double a, double b) {
  double d = std::fabs(a - b);
  return d > kx_pi ? kTwoPi - d : d;
}
// The angle runs counterclockwise from b to a: a = 10, b = 350 gives 20. A difference of exactly
// 360 stays 360, and only one turn is added to a negative one, so a must not lie more than 360
// below b.
double kx_angle_from_to_deg(double a, double b) {
  double d = a - b;
  PreReduce(d, 360);
  while (d >= 360.000001) d -= 360;
  if (d < 0) d += 360;
  return d;
}
double kx_angle_from_to_rad(double a, double b) {
  double d = a - b;
  PreReduce(d, kTwoPi);
  while (d >= kTwoPi + 1e-5) d -= kTwoPi;
  if (d < 0) d += kTwoPi;
  return d;
}
bool kx_angles_equal_rad(double a, double b) {
  WrapUp(a, kTwoPi);
  WrapDown(a, kTwoPi);
  WrapUp(b, kTwoPi);
  WrapDown(b, kTwoPi);
  return std::fabs(a - b) < 0.001;
}
bool kx_angles_perpendicular(double a, double b) {
  double d = a - b;
  WrapUp(d, kTwoPi);
  WrapDown(d, kTwoPi);
  return Eq(d, kHalfPi) || Eq(d, kThreeHalfPi);
}
// True when going upwards from a meets v before b; the three orderings are the rotations of a, v,
// b around the circle. With a = 350 and b = 20, v = 10 passes by the second and v = 100 fails all
// three. The ends are excluded.
bool kx_in_cyclic_interval(double a, double v, double b) {
  if (Eq(v, a) || Eq(v, b)) return false;
  return (a <= v && v <= b) || (v <= b && b <= a) || (b <= a && a <= v);
}
bool kx_in_cyclic_interval_dir(double a, double v, double b, int32_t dir) {
  if (dir >= 1) return kx_in_cyclic_interval(a, v, b);
  // The negation below would turn the excluded ends into hits, so they are rejected beforehand.
  if (Eq(v, a) || Eq(v, b)) return false;
  return !kx_in_cyclic_interval(a, v, b);
}
bool kx_angle_in_arc_deg(double start, double sweep, double a) {
  if (Eq(a, start)) return true;
  if (start >= 360) start -= 360;
  if (start < 0) start += 360;
  // A clockwise arc is restated as the counterclockwise one over the same points: start 30 with
  // sweep -60 becomes start 330 with sweep 60.
  if (sweep < 0) {
    start += sweep;
    sweep = -sweep;
    if (start < 0) start += 360;
  }
  if (sweep >= 359.99) return true;
  double end = start + sweep;
  if (end >= 360) end -= 360;
  // When the arc passes 0, end is smaller than start and a may lie on either side: for 330 to 30,
  // both 350 and 10 match. The angle a itself is not wrapped and should be in [0, 360).
  return (start <= a && a <= end) || (start >= end && a >= start) || (start >= end && a <= end);
}
double kx_swept_angle_deg(bool ccw, const WorldPt& c, const WorldPt& a, const WorldPt& b) {
  double from = kx_direction_angle_deg(c, a), to = kx_direction_angle_deg(c, b);
  double d = ccw ? to - from : from - to;
  // Equal directions give a full turn of 360, never 0.
  return d > 0 ? d : 360 + d;
}
double kx_unit_vector_angle_deg(const double* cs) {
  // Rounding can push a component slightly beyond 1, for which acos would return NaN.
  double c = cs[0] < -1 ? -1 : (cs[0] > 1 ? 1 : cs[0]);
  double s = cs[1] < -1 ? -1 : (cs[1] > 1 ? 1 : cs[1]);
  double a = std::acos(c);
  double angle = a;
  // acos yields only 0 to pi, so the sine picks the half: (0, -1) gives pi/2, whose sine does not
  // match, then -pi/2, which becomes 270. If neither sign matches within 1e-5, the acos value
  // stands.
  if (std::fabs(std::sin(a) - s) < 1e-5)
    angle = a;
  else if (std::fabs(std::sin(-a) - s) < 1e-5)
    angle = -a;
  kx_rad_to_deg(angle, true);
  return angle;
}
