// Tests and extents over plain point lists and rectangles: point in polygon
// (with its own answer for the boundary), the part of a line inside an
// axis-parallel rectangle, the orientation of a host polygon, the extremes
// of a point list and the corners of a rectangle.
#pragma once

#include "HostTypes.h"
#include "YDTypes.h"

struct CallBackBlock;

// True inside or on the boundary; onBoundary tells the second case. A ray
// that passes exactly through a vertex is tried again in another direction
// (at most 31 rays; false when all of them do).
bool kx_point_in_polygon(const WorldPt& p, const WorldPt* points, int n, bool& onBoundary);
// The rectangle has the corners (x1, y1), (x2, y2) in any order; p1 and p2
// give a line and become its entry and exit points (p1.x <= p2.x). False,
// points unchanged, when the line misses the rectangle or touches a corner.
bool kx_clip_line_to_rect(double x1, double y1, double x2, double y2, WorldPt& p1, WorldPt& p2);
// From the first three vertices of a polygon (type 5) only.
bool kx_polygon_is_clockwise(CallBackBlock* cb, KDObjectHandle h);
void kx_points_bounds(const WorldPt* points, int n, double& minX, double& maxX, double& minY, double& maxY);
// Top-left, top-right, bottom-right, bottom-left.
void kx_rect_corners(const WorldRect& r, WorldPt corners[4]);
