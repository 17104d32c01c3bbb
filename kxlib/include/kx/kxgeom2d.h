// Plane geometry of the KX library: tolerance comparisons, point equality,
// distances, direction angles, degree/radian conversions with exact axis
// values, polar points, angular ranges and interpolation. The tolerances
// and the strict or inclusive sense of each comparison are part of the
// contract: the default rule is 1e-10 (a equals b when -1e-10 < a - b <
// 1e-10, both strict). Everything here is pure and reports no error.
#pragma once

#include <cstdint>

#include "HostTypes.h"

struct CallBackBlock;

inline constexpr double kx_pi = 3.14159265358979323846;
inline constexpr double kx_not_set = 1e100;

// Scalars.
bool kx_is_zero(const double& x);
bool kx_is_zero_1e8(const double& x);
// kx_is_equal (the 1e-10 rule) is in kxnumeric.h.
bool kx_is_equal_1e8(const double& a, const double& b);
bool kx_is_within_tol(const double& a, const double& b, const double& tol);
// A tolerance that is itself zero by the 1e-10 rule means the 1e-10 rule.
bool kx_is_equal_tol(const double& a, const double& b, const double& tol);
bool kx_is_less(const double& a, const double& b);
bool kx_is_greater(const double& a, const double& b);
bool kx_is_less_or_equal(const double& a, const double& b);
bool kx_is_greater_or_equal(const double& a, const double& b);
// Inclusive, bounds in either order, no tolerance.
bool kx_is_between(const double& v, const double& b1, const double& b2);
bool kx_is_huge(const double& x);

// Points and rectangles.
bool kx_points_equal_tol(const WorldPt& p, const WorldPt& q, const double& tol);
bool kx_points_equal(const WorldPt& p, const WorldPt& q);
// Absolute differences below 1e-8.
bool kx_points_equal_2d(const WorldPt& p, const WorldPt& q);
// x, y and z each within 1e-10. The grade's account, and that of the
// hyperlink, replace, texture and outline modules, have
// kx_points_equal_1e10 compare the two plan coordinates only; the texts
// differ, and the plane-geometry routines define it over all three, which
// holds.
bool kx_points_equal_1e10(const WorldPt3& p, const WorldPt3& q);
bool kx_points_equal_3d_tol(const WorldPt3& p, const WorldPt3& q, const double& tol);
bool kx_is_zero_3d(const WorldPt3& p);
// The three zero tests into the flags; answers the y test.
bool kx_is_zero_flags_3d(const WorldPt3& p, bool& fx, bool& fy, bool& fz);
bool kx_point_is_huge(const WorldPt& p);
bool kx_point_defined(const WorldPt& p);
bool kx_rects_equal(const WorldRect& r, const WorldRect& s);
// Inclusive on all four sides, no tolerance.
bool kx_point_in_rect(const WorldPt& p, const WorldRect& r);
bool kx_point_in_rect_checked(const WorldPt& p, const WorldRect* r);

void kx_point_set(WorldPt& p, double x, double y);
void kx_point_from_xy(WorldPt& p, const double& x, const double& y);
WorldPt kx_point(double x, double y);
// Its callers name this kx_set_point_undefined; the geometry's own name,
// kx_point_set_undefined, holds.
void kx_point_set_undefined(WorldPt& p);
void kx_point3_set_undefined(WorldPt3& p);
void kx_rect_set_undefined(WorldRect& r);

// Interpolation and averages.
double kx_lerp(double a, double b, double t);
// t = (a - b) / (c - b); -9876 when b and c are equal.
void kx_inverse_lerp(double a, double b, double c, double& t);
// t = 0 gives b, t = 1 gives a.
void kx_lerp_point_2d(const WorldPt& a, const WorldPt& b, double t, WorldPt& r);
void kx_midpoint_2d(const WorldPt& a, const WorldPt& b, WorldPt& m);
WorldPt& kx_midpoint_defined(WorldPt& m, const WorldPt& a, const WorldPt& b);
void kx_average_defined_3(WorldPt& m, const WorldPt& a, const WorldPt& b, const WorldPt& c);
void kx_average_defined_4(WorldPt& m, const WorldPt& a, const WorldPt& b, const WorldPt& c, const WorldPt& d);
double kx_add(double a, double b);

// Distances and vectors.
double kx_distance_2d(const WorldPt& a, const WorldPt& b);
double kx_distance_3d(const WorldPt3& a, const WorldPt3& b);
double kx_signed_distance_2d(const WorldPt& a, const WorldPt& b);
// The distance as the host's 16-bit length; 9999 when the host cannot.
int16_t kx_distance_short(CallBackBlock* cb, const WorldPt& a, const WorldPt& b);
// Its callers hand kx_abs a pointer to the real; the geometry's own form
// takes the value and gives its magnitude, and that form holds.
double kx_abs(double x);
// A vector of length zero (1e-10 rule) becomes (0, 0) and gives 0.
double kx_normalize_2d(WorldPt& v);
void kx_normalize_2d_nearly(WorldPt& v);
void kx_move_polar(WorldPt& p, double angle, double distance);

// Angles (radians unless the name says degrees). An angle of 0 points along
// +x and pi/2 along +y: the direction is atan(dy/dx) put into [0, 2 pi), and
// a polar point is (x + d cos a, y + d sin a). Its callers' list has 0 along
// +y (atan(dx/dy), x + d sin a, y + d cos a); the two differ and the
// geometry's own convention holds.
double kx_direction_angle(const WorldPt& a, const WorldPt& b);
double kx_direction_angle_deg(const WorldPt& a, const WorldPt& b);
// From b to a, degrees.
double kx_direction_angle_deg_to(const WorldPt& a, const WorldPt& b);
// The angle at a corner c, in degrees: with the switch set the direction
// from c to n less the direction from c to p, without it the other way
// round; each direction in [0, 360), a difference above 0 as it is, any
// other plus 360, so (0, 360].
double kx_angle_between_deg(bool fromP, const WorldPt& c, const WorldPt& p, const WorldPt& n);
// The unit vector of an angle with exact values at pi, 0, pi/2, 3pi/2.
void kx_unit_vector(double angle, double& c, double& s);
void kx_polar_point_2d(const WorldPt& p, const double& angle, const double& distance, WorldPt& r);
// The point moved by the distance in the direction.
WorldPt kx_move_point(const WorldPt& p, double angle, double distance);
// The library's own callers' name of kx_move_point.
inline WorldPt kx_polar_point(const WorldPt& p, double angle, double distance) { return kx_move_point(p, angle, distance); }
// Its callers name this kx_rotate_point; the geometry's own name,
// kx_rotate_point_2d, holds.
void kx_rotate_point_2d(const WorldPt& c, const double& angle, WorldPt& p);
double kx_deg_to_rad(double& v, bool wrap = true);
double kx_rad_to_deg(double& v, bool wrap = true);
double kx_deg_to_rad_value(double v, bool wrap = true);
double kx_rad_to_deg_value(double v, bool wrap = true);
void kx_normalize_deg_signed(double& v);
// Its callers ask for kx_normalise_radians into [0, 2 pi); the geometry's
// own routine is kx_normalize_rad_once, which adds or takes 2 pi once only
// (so -7 stays negative), and its name and rule hold.
void kx_normalize_rad_once(double& v);
// Its callers name this kx_angle_difference; the geometry's own name,
// kx_angle_difference_deg, holds.
double kx_angle_difference_deg(double a, double b);
double kx_angle_difference_rad(double a, double b);
double kx_angle_from_to_deg(double a, double b);
double kx_angle_from_to_rad(double a, double b);
bool kx_angles_equal_rad(double a, double b);
bool kx_angles_perpendicular(double a, double b);
bool kx_in_cyclic_interval(double a, double v, double b);
bool kx_in_cyclic_interval_dir(double a, double v, double b, int32_t dir);
bool kx_angle_in_arc_deg(double start, double sweep, double a);
double kx_swept_angle_deg(bool ccw, const WorldPt& c, const WorldPt& a, const WorldPt& b);
// The angle in degrees of a (cosine, sine) pair, cs[0] and cs[1].
double kx_unit_vector_angle_deg(const double* cs);
