// The builder's placement of 3D points.
#include "kx/kxaxisrotation.h"

#include <cmath>

#include "kx/kxgeom2d.h"
#include "kx/kxnumeric.h"
#include "kx/kxwp3array.h"

namespace {

// The limit of 1e-10 is strict on both sides and serves degrees, radians and lengths alike; NaN
// fails both comparisons and so counts as non-zero.
bool Zero(double x) { return x > -1e-10 && x < 1e-10; }

// Rotates the plane coordinates (u, v) about the pivot (pu, pv).
void RotateInPlane(double& u, double& v, const WorldPt& pivot, double degrees) {
  if (Zero(degrees)) return;
  double radians = kx_deg_to_rad_value(degrees, true);
  if (radians > -1e-8 && radians < 1e-8) return;
  double du = u - pivot.x, dv = v - pivot.y;
  double r = (Zero(du) && Zero(dv)) ? 0 : std::sqrt(du * du + dv * dv);
  double phi = radians + kx_direction_angle(pivot, kx_point(u, v));
  double c = std::cos(phi), s = std::sin(phi);
  const double half = kx_pi / 2;
  // Quarter turns get exact sine and cosine values, so axis-parallel edges stay axis-parallel.
  // Turning (1, 0) by 90 degrees about (0, 0) gives exactly (0, 1), where std::cos alone would
  // leave about 6e-17 in u.
  if (Zero(phi))
    c = 1, s = 0;
  else if (Zero(phi - half))
    c = 0, s = 1;
  else if (Zero(phi - kx_pi))
    c = -1, s = 0;
  else if (Zero(phi - 3 * half))
    c = 0, s = -1;
  u = pivot.x + r * c;
  v = pivot.y + r * s;
}

}  // namespace

bool kx_rotates_about(const WorldPt& pivot, double angleDegrees) {
  return kx_point_is_defined(pivot) && !Zero(angleDegrees);
}

bool kx_axis_rotation::is_active() const { return has_offset || !Zero(angle_z) || !Zero(angle_y) || !Zero(angle_x); }

void kx_axis_rotation::set_offset(double x, double y, double z) {
  offset = WorldPt3{x, y, z};
  // A zero offset clears the flag, so is_active then depends on the three angles alone.
  has_offset = !wp3_is_zero(offset);
}

// The offset is added before the turns, so the pivots refer to the shifted point. Work is done on
// a copy, which lets in and out be the same object.
void kx_axis_rotation::apply(const WorldPt3& in, WorldPt3& out) const {
  WorldPt3 p = in;
  if (has_offset) {
    p.x += offset.x, p.y += offset.y, p.z += offset.z;
  } else if (Zero(angle_z) && Zero(angle_y) && Zero(angle_x)) {
    out = p;
    return;
  }
  auto aboutZ = [&] { RotateInPlane(p.x, p.y, pivot_xy, angle_z); };
  auto aboutY = [&] { RotateInPlane(p.x, p.z, pivot_xz, angle_y); };
  auto aboutX = [&] { RotateInPlane(p.y, p.z, pivot_yz, angle_x); };
  switch (order) {
    case 1: aboutY(), aboutX(), aboutZ(); break;
    case 2: aboutZ(), aboutX(), aboutY(); break;
    case 3: aboutZ(), aboutY(), aboutX(); break;
    case 4: aboutX(), aboutY(), aboutZ(); break;
    case 5: aboutX(), aboutZ(), aboutY(); break;
    default: aboutY(), aboutZ(), aboutX(); break;
  }
  out = p;
}
