// Bowyer-Watson over a sweep in x: triangles whose circumcircle lies wholly
// left of the current point are set aside as complete and never tested
// again.
#include "kx/kxdelaunay.h"

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr double kEps = 1e-6;
constexpr int32_t kFlagSlots = 40000;

std::minstd_rand& Generator() {
  static std::minstd_rand generator;
  return generator;
}

struct EdgePair {
  int32_t a, b;
};

}  // namespace

bool kx_circumcircle_test(double px, double py, double x1, double y1, double x2, double y2, double x3, double y3,
                          double& cx, double& cy, double& r) {
  if (std::fabs(y1 - y2) < kEps && std::fabs(y2 - y3) < kEps) return false;
  double m1 = 0, m2 = 0;
  double mx1 = (x1 + x2) / 2, my1 = (y1 + y2) / 2;
  double mx2 = (x2 + x3) / 2, my2 = (y2 + y3) / 2;
  if (std::fabs(y2 - y1) < kEps) {
    m2 = -(x3 - x2) / (y3 - y2);
    cx = mx1;
    cy = m2 * (cx - mx2) + my2;
  } else if (std::fabs(y3 - y2) < kEps) {
    m1 = -(x2 - x1) / (y2 - y1);
    cx = mx2;
    cy = m1 * (cx - mx1) + my1;
  } else {
    m1 = -(x2 - x1) / (y2 - y1);
    m2 = -(x3 - x2) / (y3 - y2);
    cx = (m1 * mx1 - m2 * mx2 + my2 - my1) / (m1 - m2);
    cy = m1 * (cx - mx1) + my1;
  }
  double dx = x2 - cx, dy = y2 - cy;
  double rsqr = dx * dx + dy * dy;
  r = std::sqrt(rsqr);
  dx = px - cx;
  dy = py - cy;
  return dx * dx + dy * dy <= rsqr;
}

int32_t kx_delaunay_triangulate(int32_t n, WorldPt3* points, kx_triangle_indices* triangles, int32_t capacity,
                                int32_t& count) {
  count = 0;
  if (n < 0 || !points || !triangles || n > kx_delaunay_max_points || capacity < 2 * n + 1) return -1;
  if (n == 0) return 0;
  std::vector<int32_t> complete(size_t(kFlagSlots), 0);
  std::vector<EdgePair> edges;
  edges.reserve(10000);

  double xmin = points[0].x, ymin = points[0].y, xmax = xmin, ymax = ymin;
  for (int32_t i = 1; i < n; ++i) {
    xmin = std::fmin(xmin, points[i].x);
    xmax = std::fmax(xmax, points[i].x);
    ymin = std::fmin(ymin, points[i].y);
    ymax = std::fmax(ymax, points[i].y);
  }
  double dx = xmax - xmin, dy = ymax - ymin;
  double dmax = dx > dy ? dx : dy;
  double xmid = (xmax + xmin) / 2, ymid = (ymax + ymin) / 2;
  points[n].x = xmid - 20 * dmax;
  points[n].y = ymid - dmax;
  points[n + 1].x = xmid;
  points[n + 1].y = ymid + 20 * dmax;
  points[n + 2].x = xmid + 20 * dmax;
  points[n + 2].y = ymid - dmax;
  triangles[0] = {n, n + 1, n + 2};
  complete[0] = 0;
  int32_t ntri = 1;

  for (int32_t i = 0; i < n; ++i) {
    double xp = points[i].x, yp = points[i].y;
    edges.clear();
    for (int32_t j = 0; j < ntri; ++j) {
      if (complete[size_t(j)]) continue;
      const kx_triangle_indices& t = triangles[j];
      double cx = 0, cy = 0, r = 0;
      bool inside = kx_circumcircle_test(xp, yp, points[t.first].x, points[t.first].y, points[t.second].x,
                                         points[t.second].y, points[t.third].x, points[t.third].y, cx, cy, r);
      if (xp > cx + r) complete[size_t(j)] = 1;
      if (inside) {
        edges.push_back({t.first, t.second});
        edges.push_back({t.second, t.third});
        edges.push_back({t.third, t.first});
        triangles[j] = triangles[ntri - 1];
        complete[size_t(j)] = complete[size_t(ntri - 1)];
        --ntri;
        --j;
      }
    }
    for (size_t j = 0; j + 1 < edges.size(); ++j)
      for (size_t k = j + 1; k < edges.size(); ++k) {
        bool reversed = edges[j].a == edges[k].b && edges[j].b == edges[k].a;
        bool same = edges[j].a == edges[k].a && edges[j].b == edges[k].b;
        if (reversed || same) {
          edges[j] = {-1, -1};
          edges[k] = {-1, -1};
        }
      }
    for (const EdgePair& e : edges) {
      if (e.a < 0 || e.b < 0) continue;
      // Bounded by 2n + 1 for points of a set; the guard keeps a buffer of
      // that size safe whatever the input.
      if (ntri >= capacity || ntri >= kFlagSlots) return -1;
      triangles[ntri] = {e.a, e.b, i};
      complete[size_t(ntri)] = 0;
      ++ntri;
    }
  }
  for (int32_t j = 0; j < ntri; ++j) {
    const kx_triangle_indices& t = triangles[j];
    if (t.first >= n || t.second >= n || t.third >= n) {
      triangles[j] = triangles[ntri - 1];
      --ntri;
      --j;
    }
  }
  count = ntri;
  return 0;
}

int kx_compare_double(const void* a, const void* b) {
  double x = *static_cast<const double*>(a), y = *static_cast<const double*>(b);
  if (x < y) return -1;
  if (x > y) return 1;
  return 0;
}

int32_t kx_random_below(int32_t n) {
  if (n <= 0) return 0;
  return int32_t(Generator()() % uint32_t(n));
}

void kx_random_below_seed(uint32_t seed) { Generator().seed(seed == 0 ? 1 : seed); }

void kx_clamp_unit(double* value) {
  if (!value) return;
  if (*value > 1) *value = 1;
  if (*value < -1) *value = -1;
}
