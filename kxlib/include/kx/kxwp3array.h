// 3D polylines of the KX library: heights along a path, extra points,
// segments extended at both ends, paths trimmed where they cross a line in
// plan, removal of points between their neighbours, lengths, reversal and
// copies. Each list operation has a form on a caller's fixed buffer
// (pointer, count and, where points are added, a capacity) and one on a
// growable array. Buffer forms check their count and capacity: a null
// buffer, a negative count or a count beyond the capacity does nothing.
#pragma once

#include <cstdint>
#include <vector>

#include "HostTypes.h"

using wp3_array = std::vector<WorldPt3>;

// Every coordinate equal within the geometry tolerance 1e-13 (absolute near
// 0, relative elsewhere).
bool wp3_nearly_equal(const WorldPt3& a, const WorldPt3& b);
bool wp3_is_zero(const WorldPt3& p);

void wp3_array_z_along_length(WorldPt3* points, int32_t count, double zFirst, double zLast);
void wp3_array_z_along_length(wp3_array& points, double zFirst, double zLast);
void wp3_array_z_along_direction(WorldPt3* points, int32_t count, double zFirst, double zLast, double angle);
void wp3_array_z_along_direction(wp3_array& points, double zFirst, double zLast, double angle);
void wp3_array_z_along_x(WorldPt3* points, int32_t count, double zFirst, double zLast);
void wp3_array_z_along_y(WorldPt3* points, int32_t count, double zFirst, double zLast);
void wp3_array_z_along_x(wp3_array& points, double zFirst, double zLast);
void wp3_array_z_along_y(wp3_array& points, double zFirst, double zLast);
// slope in degrees; from the first point when fromStart, else the last.
void wp3_array_z_by_slope(bool fromStart, double zStart, double slope, WorldPt3* points, int32_t count);
void wp3_array_z_by_slope(bool fromStart, double zStart, double slope, wp3_array& points);
// Two places of the buffer always stay free.
void wp3_array_densify(int32_t extra, WorldPt3* points, int32_t capacity, int32_t& count);
void wp3_array_densify(int32_t extra, wp3_array& points);
void wp3_segment_extend(const WorldPt3& a, const WorldPt3& b, double before, double after, WorldPt3& start,
                        WorldPt3& end);
bool wp3_point_on_segment(const WorldPt3& p, const WorldPt3& a, const WorldPt3& c);
void wp3_array_remove_collinear(WorldPt3* points, int32_t& count);
void wp3_array_remove_collinear(wp3_array& points);
// 0 for indices outside the list or from >= to.
double wp3_array_length(const WorldPt3* points, int32_t count, int32_t from, int32_t to);
double wp3_array_length(const wp3_array& points, int32_t from, int32_t to);
// A max length <= 0 means 1e20.
void wp3_array_cut_start_at_line(const WorldPt& l1, const WorldPt& l2, double maxLength, WorldPt3* points,
                                 int32_t& count);
void wp3_array_cut_start_at_line(const WorldPt& l1, const WorldPt& l2, double maxLength, wp3_array& points);
void wp3_array_cut_end_at_line(const WorldPt& l1, const WorldPt& l2, double maxLength, WorldPt3* points,
                               int32_t& count);
void wp3_array_cut_end_at_line(const WorldPt& l1, const WorldPt& l2, double maxLength, wp3_array& points);
void wp3_array_reverse(WorldPt3* points, int32_t count);
void wp3_array_reverse(wp3_array& points);
void wp3_array_assign(const WorldPt3* points, int32_t count, wp3_array& out);
// Nothing when the buffer is smaller than the array.
void wp3_array_copy_out(int32_t capacity, const wp3_array& points, WorldPt3* out, int32_t& count);
