// Free routines of the plane polygon library: point tests against a
// triangle and the convex hull of a point list.
#pragma once

#include <cstdint>
#include <vector>

#include "ydfc/math/YDArc2D.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDRectangle2D.h"

namespace YDFC::Math {

// ---- triangle point tests ----
// The point (px, py) against the corners A, B, C. Corner k is A, B, C for
// 0, 1, 2; edge k runs from corner k to corner k + 1; -1 means none.

// inside: strictly inside; the answer: on an edge or at a corner. The form
// without eps uses 1e-7.
bool PointInTriangle2D(double px, double py, double ax, double ay, double bx, double by, double cx, double cy,
                       bool& inside, bool& onBoundary);
bool PointInTriangle2D(double px, double py, double ax, double ay, double bx, double by, double cx, double cy,
                       bool& inside, bool& onBoundary, double eps);
// The tolerance is relative: eps times twice the triangle's area.
void ClassifyPointInTriangle2D(double px, double py, double ax, double ay, double bx, double by, double cx,
                               double cy, bool& inside, int32_t& edge, int32_t& corner, double eps);
// For corners on one line (or coinciding); at most one of edge and corner is
// set.
void ClassifyPointOnDegenerateTriangle2D(double px, double py, double ax, double ay, double bx, double by, double cx,
                                         double cy, int32_t& edge, int32_t& corner, double eps);

// ---- convex hull ----

// A point of the hull scan with its angle about the centre, measured from
// the pivot's direction, in [0, 2 pi).
struct HullPoint {
  HullPoint(const YDPoint2D& pt, const YDPoint2D& pivot, const YDPoint2D& centre);
  // Smaller by at least 0.1 degree; angles closer than that are not ordered.
  bool operator<(const HullPoint& other) const;

  YDPoint2D point;
  double angle = 0;
};

// A Graham scan around the lowest point: the hull as a closed polygon of
// corners, counter-clockwise, starting at the point of the largest angle.
// Tolerances are drawing units: a turn whose triangle has an area below 0.01
// counts as straight, so points spaced much closer than that (a finely
// flattened curve) thin out the hull. False, hull untouched, for no points.
bool ConvexHull2D(const std::vector<YDPoint2D>& points, YDPolygon2D& hull);

}  // namespace YDFC::Math
