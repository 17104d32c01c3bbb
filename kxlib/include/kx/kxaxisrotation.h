// The placement the object builder applies to the 3D points it emits: an
// optional translation, then up to three plane rotations, each about its own
// pivot, in an order chosen by a code.
#pragma once

#include <cstdint>

#include "HostTypes.h"

// Pivot defined (no coordinate -9876) and the angle not within 1e-10 of 0.
bool kx_rotates_about(const WorldPt& pivot, double angleDegrees);

struct kx_axis_rotation {
  WorldPt3 offset{0, 0, 0};
  // In the host's layout (y first). x-y rotates about z; x-z (the point's z
  // as y) about y; y-z (y as x, z as y) about x.
  WorldPt pivot_xy{}, pivot_xz{}, pivot_yz{};
  double angle_z = 0, angle_y = 0, angle_x = 0;  // degrees
  // 1 y-x-z, 2 z-x-y, 3 z-y-x, 4 x-y-z, 5 x-z-y, any other y-z-x.
  int16_t order = 3;
  bool has_offset = false;

  kx_axis_rotation() = default;
  void reset() { *this = kx_axis_rotation(); }
  bool is_active() const;
  bool rotates_about_z() const { return kx_rotates_about(pivot_xy, angle_z); }
  bool rotates_about_y() const { return kx_rotates_about(pivot_xz, angle_y); }
  bool rotates_about_x() const { return kx_rotates_about(pivot_yz, angle_x); }
  // has_offset is cleared again when all three values are within 1e-13 of 0.
  void set_offset(double x, double y, double z);
  void apply(const WorldPt3& in, WorldPt3& out) const;
};
