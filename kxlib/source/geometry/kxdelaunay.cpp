// Bowyer-Watson over a sweep in x: triangles whose circumcircle lies wholly
// left of the current point are set aside as complete and never tested
// again.
#include "kx/kxdelaunay.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

constexpr double kEps = 1e-6;
constexpr int32_t kFlagSlots = 40000;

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

namespace {

// The triangles in their slots, each with its completed flag and its
// circumcircle. A removed triangle's slot takes the last triangle (with its
// flag), so the slots' order is the order the triangles are written in.
// Each circumcircle is computed once, when its triangle is made, with the
// same numbers the circumcircle test gives; a triangle without a circle is
// never inside (squared radius -1) and, as the test leaves centre and radius
// at 0, complete once the sweep passes x = 0.
struct Slots {
  struct Circle {
    double cx, cy, rsqr, reach;
  };
  std::vector<kx_triangle_indices> t;
  std::vector<Circle> c;
  std::vector<uint8_t> complete;

  size_t size() const { return t.size(); }
  void add(const WorldPt3* p, const kx_triangle_indices& k) {
    const WorldPt3 &a = p[k.first], &b = p[k.second], &d = p[k.third];
    double x = 0, y = 0, r = 0;
    bool circle = kx_circumcircle_test(b.x, b.y, a.x, a.y, b.x, b.y, d.x, d.y, x, y, r);
    double dx = b.x - x, dy = b.y - y;
    t.push_back(k);
    c.push_back({circle ? x : 0, circle ? y : 0, circle ? dx * dx + dy * dy : -1, circle ? x + r : 0});
    complete.push_back(0);
  }
  // The last triangle moves into slot j.
  void remove(size_t j) {
    t[j] = t.back(), c[j] = c.back(), complete[j] = complete.back();
    t.pop_back(), c.pop_back(), complete.pop_back();
  }
};

// The edges of the removed triangles that two of them share, in either
// direction, go: each edge, in order, pairs with the next unpaired copy of
// it, so of an edge seen an odd number of times its last copy stays. One
// table of edges keyed by their two corners, holding the copy that waits for
// its pair, does in one pass what comparing every pair would.
class SharedEdges {
 public:
  void drop_pairs(std::vector<EdgePair>& edges) {
    size_t want = 16;
    while (want < 2 * edges.size()) want *= 2;
    if (want > fSlots.size()) fSlots.assign(want, Slot{}), fStamp = 0;
    if (++fStamp == 0) {
      for (Slot& s : fSlots) s.stamp = 0;
      fStamp = 1;
    }
    const size_t mask = fSlots.size() - 1;
    for (size_t j = 0; j < edges.size(); ++j) {
      uint32_t lo = uint32_t(std::min(edges[j].a, edges[j].b)), hi = uint32_t(std::max(edges[j].a, edges[j].b));
      uint64_t key = uint64_t(lo) << 32 | hi;
      size_t at = size_t((key * 0x9e3779b97f4a7c15ull) >> 40) & mask;
      while (fSlots[at].stamp == fStamp && fSlots[at].key != key) at = (at + 1) & mask;
      Slot& slot = fSlots[at];
      if (slot.stamp != fStamp) {
        slot = Slot{key, fStamp, int32_t(j)};
      } else if (slot.waiting >= 0) {
        edges[size_t(slot.waiting)] = {-1, -1};
        edges[j] = {-1, -1};
        slot.waiting = -1;
      } else {
        slot.waiting = int32_t(j);
      }
    }
  }

 private:
  struct Slot {
    uint64_t key = 0;
    uint32_t stamp = 0;
    int32_t waiting = -1;
  };
  std::vector<Slot> fSlots;
  uint32_t fStamp = 0;
};

}  // namespace

int32_t kx_delaunay_triangulate(int32_t n, WorldPt3* points, kx_triangle_indices* triangles, int32_t capacity,
                                int32_t& count) {
  count = 0;
  if (n < 0 || !points || !triangles || n > kx_delaunay_max_points || capacity < 2 * n + 1) return -1;
  if (n == 0) return 0;
  Slots slots;
  slots.t.reserve(size_t(2 * n + 1));
  std::vector<EdgePair> edges;
  edges.reserve(64);
  SharedEdges shared;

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
  slots.add(points, {n, n + 1, n + 2});

  for (int32_t i = 0; i < n; ++i) {
    double xp = points[i].x, yp = points[i].y;
    edges.clear();
    for (size_t j = 0; j < slots.size();) {
      if (slots.complete[j]) {
        ++j;
        continue;
      }
      const Slots::Circle& c = slots.c[j];
      double ex = xp - c.cx, ey = yp - c.cy;
      if (xp > c.reach) slots.complete[j] = 1;
      if (ex * ex + ey * ey <= c.rsqr) {
        const kx_triangle_indices t = slots.t[j];
        edges.push_back({t.first, t.second});
        edges.push_back({t.second, t.third});
        edges.push_back({t.third, t.first});
        // The same slot is visited again: it holds the last triangle now.
        slots.remove(j);
        continue;
      }
      ++j;
    }
    shared.drop_pairs(edges);
    for (const EdgePair& e : edges) {
      if (e.a < 0 || e.b < 0) continue;
      // Bounded by 2n + 1 for points of a set; the guard keeps a buffer of
      // that size safe whatever the input.
      size_t total = slots.size();
      if (total >= size_t(capacity) || total >= size_t(kFlagSlots)) return -1;
      slots.add(points, {e.a, e.b, i});
    }
  }
  // The triangles on a corner of the enclosing triangle go, each slot
  // taking the last triangle and being looked at again.
  for (size_t j = 0; j < slots.size();) {
    const kx_triangle_indices& t = slots.t[j];
    if (t.first >= n || t.second >= n || t.third >= n) {
      slots.remove(j);
      continue;
    }
    ++j;
  }
  for (size_t j = 0; j < slots.size(); ++j) triangles[j] = slots.t[j];
  count = int32_t(slots.size());
  return 0;
}

int kx_compare_double(const void* a, const void* b) {
  double x = *static_cast<const double*>(a), y = *static_cast<const double*>(b);
  if (x < y) return -1;
  if (x > y) return 1;
  return 0;
}

int32_t kx_random_below(int32_t n) {
  // The remainder by 0 (or a negative bound) would end the program; no
  // number lies below such a bound, and 0 is answered.
  if (n <= 0) return 0;
  return int32_t(std::rand() % n);
}

void kx_random_below_seed(uint32_t seed) { std::srand(seed); }

void kx_clamp_unit(double* value) {
  if (!value) return;
  if (*value > 1) *value = 1;
  if (*value < -1) *value = -1;
}
