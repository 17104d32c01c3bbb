// Parallel offsets of a plane polyline and of a segment. Positive distances
// move to the right of the direction of travel (kx_offset_segment of the
// line constructions moves to the left).
#pragma once

#include <cstdint>

#include "HostTypes.h"

// A closed polyline is given without repeating its first point. out needs
// room for n points; a vertex between parallel edges gives no point.
void wp_polyline_offset(const WorldPt* points, int32_t n, bool closed, double d, WorldPt* out, int32_t& outCount);
void wp_segment_offset(const WorldPt& a, const WorldPt& b, double d, WorldPt& a2, WorldPt& b2);
