// The height clamp of 3D polylines: heights brought into a band
// [zMin, zMax] by inserting the points where segments cross a limit and
// moving the vertices outside the band onto it. Points are never removed
// and the plan shape stays. A limit of -9876 is open. Each operation has a
// form on a growable array and one on a caller's buffer with a capacity.
#pragma once

#include <cstdint>

#include "kx/kxwp3array.h"

// The point of a-b at height z; undefined (-9876 three times) when none.
WorldPt3 wp3_point_at_z(const WorldPt3& a, const WorldPt3& b, double z);
// After index i (i < 0 inserts at the front), unless p repeats a neighbour
// (1e-10) or the buffer is full.
void wp3_array_insert_after(wp3_array& points, int32_t i, const WorldPt3& p);
void wp3_array_insert_after(WorldPt3* points, int32_t& count, int32_t capacity, int32_t i, const WorldPt3& p);
void wp3_array_cap_ends_above(WorldPt3* points, int32_t count, double zMax, bool& changed);
void wp3_array_cap_ends_above(wp3_array& points, double zMax, bool& changed);
void wp3_array_lift_ends_below(WorldPt3* points, int32_t count, double zMin, bool& changed);
void wp3_array_lift_ends_below(wp3_array& points, double zMin, bool& changed);
void wp3_array_flatten_between(WorldPt3* points, int32_t count, double zMin, double zMax, bool& changed);
void wp3_array_flatten_between(wp3_array& points, double zMin, double zMax, bool& changed);
// At most 5000 iterations; then a trace message and the points as they are.
void wp3_array_clippen_an_z(wp3_array& points, double zMin, double zMax);
void wp3_array_clippen_an_z(WorldPt3* points, int32_t& count, int32_t capacity, double zMin, double zMax);
