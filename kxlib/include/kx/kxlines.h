// Lines and segments in the plane: the intersection of two lines (with its
// parallel and inside-both flags), the relations of a point to a line or a
// segment, offsets and extensions of segments, line equations and the slope
// text of a segment. Failed constructions leave the undefined point
// (-9876, -9876) and answer false; nothing here reports an error.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"

struct CallBackBlock;

// parallel: no single intersection (parallel or degenerate lines, or one
// beyond 1e100), p then undefined; within: p inside both segments' boxes.
void kx_line_intersection_2d(const WorldPt& a, const WorldPt& b, const WorldPt& c, const WorldPt& d, bool& parallel,
                             bool& within, WorldPt& p);

bool kx_point_in_segment_box(const WorldPt& p, const WorldPt& a, const WorldPt& b);
bool kx_point_between(const WorldPt& a, const WorldPt& m, const WorldPt& b, bool& nearA);
bool kx_point_between_tol(const WorldPt& a, const WorldPt& m, const WorldPt& b, double tol, bool& nearA);
bool kx_point_on_segment_tol(const WorldPt& p, const WorldPt& a, const WorldPt& b, double tol);
bool kx_point_on_segment(const WorldPt& p, const WorldPt& a, const WorldPt& b);
bool kx_point_right_of_line(const WorldPt& p, const WorldPt& a, const WorldPt& b, bool& onLine);
bool kx_point_right_of_line(const WorldPt& p, const WorldPt& a, const WorldPt& b);
// leftOrOn: p lies on the line or to its left.
double kx_distance_to_line(const WorldPt& p, const WorldPt& a, const WorldPt& b, WorldPt& foot, bool& leftOrOn);
double kx_distance_to_line(const WorldPt& p, const WorldPt& a, const WorldPt& b);
double kx_distance_to_segment(const WorldPt& p, const WorldPt& a, const WorldPt& b);
WorldPt& kx_perpendicular_foot(WorldPt& foot, const WorldPt& p, const WorldPt& a, const WorldPt& b);
bool kx_point_in_strip(const WorldPt& p, const WorldPt& a, const WorldPt& b, const WorldPt& c, const WorldPt& d);
bool kx_vectors_parallel_2d(const WorldPt& u, const WorldPt& v);
bool kx_segments_collinear(const WorldPt& a, const WorldPt& b, const WorldPt& c, const WorldPt& d);

// Its callers ask for normalised coefficients; the lines' own form is
// (m, -1, c) for a sloped line and (1, 0, -x) for an upright one, not
// normalised, and that form holds.
void kx_line_coefficients(const WorldPt& p, const WorldPt& q, double& a, double& b, double& c);
double kx_line_y_at_x(const WorldPt& a, const WorldPt& b, const double& x);
double kx_line_y_at_x(const double& x1, const double& y1, const double& x2, const double& y2, const double& x);
double kx_line_y_from_coefficients(double a, double b, double c, double x);

// Positive distances offset to the left of a to b.
bool kx_offset_segment(const WorldPt& a, const WorldPt& b, double d, WorldPt& a2, WorldPt& b2);
// Grows by before at a and by after at b; outputs may be the inputs.
void kx_extend_segment(const WorldPt& a, const WorldPt& b, double before, double after, WorldPt& a2, WorldPt& b2);
void kx_extend_segment(const WorldPt& a, const WorldPt& b, double d, WorldPt& a2, WorldPt& b2);
// The same for a sloped segment: in plan as above, a direction within 1e-10
// degrees of 0, 90, 180 or 270 taken exactly along its axis; the heights go
// on along the slope, a2 by before x rise / run further from b than a, b2
// by after x rise / run further from a than b (level when a and b coincide
// in plan). Answers the plan run, 0 for coinciding points.
double kx_extend_segment_exact(const WorldPt3& a, const WorldPt3& b, double before, double after, WorldPt3& a2,
                               WorldPt3& b2);
// Both ends moved away from the segment's middle by d, each along the
// direction from the middle to that end.
void kx_extend_segment_outward(const WorldPt& a, const WorldPt& b, double d, WorldPt& a2, WorldPt& b2);
void kx_shorten_segment(const WorldPt& a, const WorldPt& b, double d, WorldPt& a2, WorldPt& b2);
void kx_shorten_segment(const WorldPt& a, const WorldPt& b, double before, double after, WorldPt& a2, WorldPt& b2);
void kx_shorten_segment_about_middle(WorldPt& a, WorldPt& b, double d);
bool kx_perpendicular_bisector(const WorldPt& a, const WorldPt& b, WorldPt& p1, WorldPt& p2);

// Styles: 1 percent, 2 per mille, 3 ratio, 4 inclination, 5 direction.
void kx_slope_text(CallBackBlock* cb, int16_t kind, int16_t decimals, const WorldPt& a, const WorldPt& b,
                   TXString& text);
