// Point-in-polygon by rays, line clipping to a rectangle and small extents.
#include "kx/kxpolytests.h"

#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "kx/kxgeom2d.h"
#include "kx/kxlines.h"
#include "kx/kxnumeric.h"

// Tests the edges first, so a point on the boundary returns true with onBoundary set. Otherwise it
// counts the edges cut by a ray from p to a point right of the whole polygon; an odd count means
// inside. If all 31 rays are rejected, the answer is false.
bool kx_point_in_polygon(const WorldPt& p, const WorldPt* points, int n, bool& onBoundary) {
  onBoundary = false;
  if (!points || n < 3) return false;
  // Edges from the last point to the first, then along the list.
  auto edge = [&](int k, WorldPt& s, WorldPt& e) {
    s = points[k == 0 ? n - 1 : k - 1];
    e = points[k];
  };
  for (int k = 0; k < n; ++k) {
    WorldPt s, e;
    edge(k, s, e);
    if (kx_points_equal(p, e) || kx_point_on_segment_tol(p, s, e, 1e-10)) {
      onBoundary = true;
      return true;
    }
  }
  double x = -1e30;
  for (int k = 0; k < n; ++k)
    if (points[k].x > x) x = points[k].x;
  x += 333;
  double y = -100000;
  for (int attempt = 0; attempt <= 30; ++attempt) {
    if (attempt > 0) {
      // Each retry tilts the ray by moving its far end up. From attempt 21 the end also moves
      // right, first by 3 * 21 + 537 = 600.
      y += 10557;
      if (attempt > 20) x += 3.0 * attempt + 537;
    }
    WorldPt far = kx_point(x, y);
    int crossings = 0;
    bool rejected = false;
    for (int k = 0; k < n && !rejected; ++k) {
      WorldPt s, e, cut;
      edge(k, s, e);
      bool parallel = false, within = false;
      kx_line_intersection_2d(p, far, s, e, parallel, within, cut);
      if (parallel || !within) continue;
      // A cut at a vertex belongs to two edges and would upset the odd-even count, so the whole
      // ray is given up.
      if (kx_points_equal(cut, e) || kx_points_equal(cut, s))
        rejected = true;
      else
        ++crossings;
    }
    if (!rejected) return crossings % 2 == 1;
  }
  return false;
}

// Treats p1-p2 as an endless line, so the result may reach beyond the points passed in. On false
// both stay unchanged. The rectangle's corners may come in either order.
bool kx_clip_line_to_rect(double x1, double y1, double x2, double y2, WorldPt& p1, WorldPt& p2) {
  double xmin = x1 < x2 ? x1 : x2, xmax = x1 < x2 ? x2 : x1;
  double ymin = y1 < y2 ? y1 : y2, ymax = y1 < y2 ? y2 : y1;
  if (kx_is_equal(p1.x, p2.x)) {
    bool below = p1.x < xmin && !kx_is_equal(p1.x, xmin);
    bool above = p1.x > xmax && !kx_is_equal(p1.x, xmax);
    if (below || above) return false;
    WorldPt& low = p1.y < p2.y ? p1 : p2;
    WorldPt& high = p1.y < p2.y ? p2 : p1;
    low.y = ymin;
    high.y = ymax;
    return true;
  }
  WorldPt a = kx_point(xmin - 100, kx_line_y_at_x(p1, p2, xmin - 100));
  WorldPt b = kx_point(xmax + 100, kx_line_y_at_x(p1, p2, xmax + 100));
  const WorldPt sides[4][2] = {{kx_point(xmin, ymin), kx_point(xmin, ymax)},
                               {kx_point(xmin, ymax), kx_point(xmax, ymax)},
                               {kx_point(xmax, ymin), kx_point(xmax, ymax)},
                               {kx_point(xmin, ymin), kx_point(xmax, ymin)}};
  std::vector<WorldPt> found;
  for (const auto& side : sides) {
    bool parallel = false, within = false;
    WorldPt cut;
    kx_line_intersection_2d(a, b, side[0], side[1], parallel, within, cut);
    if (!parallel && within) found.push_back(cut);
  }
  // A line through a corner cuts two sides at one point. A diagonal gives four cuts and keeps two;
  // a line that just touches a corner keeps one and fails.
  for (size_t i = 0; i < found.size(); ++i)
    for (size_t j = i + 1; j < found.size();)
      if (kx_points_equal(found[i], found[j]))
        found.erase(found.begin() + long(j));
      else
        ++j;
  if (found.size() < 2) return false;
  p1 = found[0];
  p2 = found[1];
  if (p2.x < p1.x) std::swap(p1, p2);
  return true;
}

// Takes the sign of the triangle formed by the first three vertices. (0, 0), (0, 1), (1, 0) give
// -0.5, hence clockwise; three points in a line give 0 and false.
bool kx_polygon_is_clockwise(CallBackBlock* cb, KDObjectHandle h) {
  if (!h || !gSDK || gSDK->GetObjectType(h) != 5) return false;
  WorldPt v[3];
  for (int i = 0; i < 3; ++i) {
    v[i] = kx_point(1e100, 1e100);
    int16_t type = 0;
    double radius = 0;
    JD_GetPolyVertex(cb, h, int16_t(i + 1), &v[i], &type, &radius);
  }
  double area = ((v[0].x * v[1].y - v[1].x * v[0].y) + (v[1].x * v[2].y - v[2].x * v[1].y) +
                 (v[2].x * v[0].y - v[0].x * v[2].y)) /
                2;
  return area < 0;
}

// Without points the limits stay inverted, minimum 1e100 and maximum -1e100, which a caller can
// recognise as empty.
void kx_points_bounds(const WorldPt* points, int n, double& minX, double& maxX, double& minY, double& maxY) {
  minX = minY = 1e100;
  maxX = maxY = -1e100;
  if (!points || n < 1) return;
  for (int i = 0; i < n; ++i) {
    if (points[i].x < minX) minX = points[i].x;
    if (points[i].x > maxX) maxX = points[i].x;
    if (points[i].y < minY) minY = points[i].y;
    if (points[i].y > maxY) maxY = points[i].y;
  }
}

void kx_rect_corners(const WorldRect& r, WorldPt corners[4]) {
  corners[0] = kx_point(r.left, r.top);
  corners[1] = kx_point(r.right, r.top);
  corners[2] = kx_point(r.right, r.bottom);
  corners[3] = kx_point(r.left, r.bottom);
}
