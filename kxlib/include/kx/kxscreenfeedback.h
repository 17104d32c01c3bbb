// The small drawing kit KX tools use for their temporary screen feedback:
// lines with an optional drawing mode, closed outlines, highlighted polygons,
// double lines, X markers, rectangles, circles, arcs and ellipses. Positions
// are document coordinates; the operations ending in _metric take offsets in
// metres from a base point. Every change of the drawing mode (host variable
// 250) is undone before the operation returns.
#pragma once

#include <cstdint>

#include "HostTypes.h"

struct CallBackBlock;

// The drawing mode KX tools draw with, and the marker for "the mode in force".
inline constexpr int16_t kx_feedback_mode_tool = 3;
inline constexpr int16_t kx_feedback_mode_current = -9876;

// A segment handed over as one record.
struct kx_feedback_segment {
  WorldPt from;
  WorldPt to;
};

void kx_draw_feedback_line(CallBackBlock* cb, const WorldPt& from, const WorldPt& to, int16_t mode);
void kx_draw_feedback_line_mode3(CallBackBlock* cb, const WorldPt& from, const WorldPt& to);  // its callers' kx_draw_screen_line
void kx_draw_feedback_line_plain(CallBackBlock* cb, const WorldPt& from, const WorldPt& to);
void kx_draw_feedback_polygon(CallBackBlock* cb, const WorldPt* points, int16_t count);
void kx_draw_feedback_triangle(CallBackBlock* cb, const WorldPt& a, const WorldPt& b, const WorldPt& c);
// 1 to 19 points: the outline and its shrunken copies towards the centroid.
void kx_draw_feedback_highlight(CallBackBlock* cb, WorldPt* points, int16_t count);
void kx_draw_feedback_highlight_triangle(CallBackBlock* cb, const WorldPt& a, const WorldPt& b, const WorldPt& c);
void kx_draw_feedback_double_line(CallBackBlock* cb, const kx_feedback_segment& segment);
void kx_draw_feedback_double_line_wide(CallBackBlock* cb, const WorldPt& from, const WorldPt& to, int16_t widthPixels);
void kx_draw_feedback_x_marker(CallBackBlock* cb, const WorldPt& centre, int16_t sizePixels);
void kx_draw_feedback_line_metric(CallBackBlock* cb, const WorldPt& base, const WorldPt& a, const WorldPt& b);
void kx_draw_feedback_rect_metric(CallBackBlock* cb, const WorldPt& base, const WorldPt& a, const WorldPt& b);
void kx_draw_feedback_polyline_metric(CallBackBlock* cb, const WorldPt& base, const WorldPt* points, int32_t count);
void kx_draw_feedback_circle_arc_metric(CallBackBlock* cb, const WorldPt& base, const WorldPt& centre,
                                        const double* radius, const double* startDegrees,
                                        const double* sweepDegrees);
void kx_draw_feedback_arc_3points_metric(CallBackBlock* cb, const WorldPt& base, const WorldPt& centre,
                                         const WorldPt& start, const WorldPt& end, bool fullCircle,
                                         bool clockwise);
void kx_draw_feedback_arc_in_rect(CallBackBlock* cb, const WorldRect& rect, double startDegrees,
                                  double sweepDegrees);
void kx_draw_feedback_ellipse(CallBackBlock* cb, const WorldPt& centre, double halfX, double halfY, bool mode3);
void kx_draw_feedback_circle(CallBackBlock* cb, const WorldPt& centre, double radius);
void kx_draw_feedback_ellipse_plain(CallBackBlock* cb, const WorldPt& centre, double halfX, double halfY);
void kx_draw_feedback_ellipse_mode3(CallBackBlock* cb, const WorldPt& centre, double halfX, double halfY);
