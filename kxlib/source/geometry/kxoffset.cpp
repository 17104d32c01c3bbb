// Offsets by moved edges: each vertex of the result is where the two moved
// edges that meet there cross (no miter limit).
#include "kx/kxoffset.h"

#include "kx/kxgeom2d.h"
#include "kx/kxlines.h"
#include "kx/kxnumeric.h"

namespace {

struct Edge {
  WorldPt a, b;
};

// The edge p-q moved by d along its right-hand normal.
Edge Moved(const WorldPt& p, const WorldPt& q, double d) {
  const double phi = kx_direction_angle(p, q) - kx_pi / 2;
  Edge e;
  kx_polar_point_2d(p, phi, d, e.a);
  kx_polar_point_2d(q, phi, d, e.b);
  return e;
}

bool Cross(const Edge& e1, const Edge& e2, WorldPt& p) {
  bool parallel = false, within = false;
  kx_line_intersection_2d(e1.a, e1.b, e2.a, e2.b, parallel, within, p);
  return !parallel && kx_point_is_defined(p);
}

}  // namespace

void wp_segment_offset(const WorldPt& a, const WorldPt& b, double d, WorldPt& a2, WorldPt& b2) {
  Edge e = Moved(a, b, d);
  a2 = e.a;
  b2 = e.b;
}

void wp_polyline_offset(const WorldPt* points, int32_t n, bool closed, double d, WorldPt* out, int32_t& outCount) {
  outCount = 0;
  if (!points || !out || n < 0) return;
  if (kx_is_zero(d)) {
    for (int32_t i = 0; i < n; ++i) out[i] = points[i];
    outCount = n;
    return;
  }
  if (n < 2) return;
  if (n == 2) {
    wp_segment_offset(points[0], points[1], d, out[0], out[1]);
    outCount = 2;
    return;
  }
  int32_t last = closed ? n - 1 : n - 2;
  Edge first{};
  for (int32_t i = 1; i <= last; ++i) {
    int32_t next = i + 1 >= n ? 0 : i + 1;
    Edge e1 = Moved(points[i - 1], points[i], d);
    Edge e2 = Moved(points[i], points[next], d);
    if (i == 1) {
      out[outCount++] = e1.a;
      first = e1;
    }
    WorldPt p;
    if (Cross(e1, e2, p)) out[outCount++] = p;
    if (i == last) {
      if (!closed)
        out[outCount++] = e2.b;
      else if (Cross(first, e2, p))
        out[0] = p;
    }
  }
}
