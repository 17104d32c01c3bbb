// Triangles of a polygon with holes: each hole is joined to the outer
// boundary by a bridge to a vertex it can see, so that one simple polygon
// remains, which is then cut into ears. Slabs with openings are drawn in 3D
// this way.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "document/Geometry.h"

namespace ydhost::geom {
namespace {

struct Node {
  WorldPt p;
  uint32_t index;
};

double Cross(const WorldPt& o, const WorldPt& a, const WorldPt& b) {
  return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}
double SignedArea(const std::vector<Node>& ring) {
  double a = 0;
  for (size_t i = 0, n = ring.size(); i < n; ++i) {
    const WorldPt &p = ring[i].p, &q = ring[(i + 1) % n].p;
    a += p.x * q.y - q.x * p.y;
  }
  return a / 2;
}
// Whether the open segments ab and cd cross.
bool Cross(const WorldPt& a, const WorldPt& b, const WorldPt& c, const WorldPt& d) {
  const double d1 = Cross(a, b, c), d2 = Cross(a, b, d), d3 = Cross(c, d, a), d4 = Cross(c, d, b);
  return ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0));
}
bool Inside(const WorldPt& p, const WorldPt& a, const WorldPt& b, const WorldPt& c) {
  return Cross(a, b, p) >= 0 && Cross(b, c, p) >= 0 && Cross(c, a, p) >= 0;
}
bool Same(const WorldPt& a, const WorldPt& b) { return a.x == b.x && a.y == b.y; }

// Joins a hole (clockwise) into the ring (counter-clockwise) at the ring
// vertex nearest to the hole's rightmost vertex that the bridge reaches
// without crossing an edge of the ring or of any hole.
void Bridge(std::vector<Node>& ring, const std::vector<Node>& hole, const std::vector<std::vector<Node>>& all) {
  size_t m = 0;
  for (size_t i = 1; i < hole.size(); ++i)
    if (hole[i].p.x > hole[m].p.x) m = i;
  const WorldPt from = hole[m].p;
  auto blocked = [&](const WorldPt& to) {
    auto crosses = [&](const std::vector<Node>& r) {
      for (size_t i = 0, n = r.size(); i < n; ++i)
        if (Cross(from, to, r[i].p, r[(i + 1) % n].p)) return true;
      return false;
    };
    if (crosses(ring)) return true;
    for (const auto& h : all)
      if (crosses(h)) return true;
    return false;
  };
  size_t best = ring.size();
  double bestDistance = 0;
  for (size_t i = 0; i < ring.size(); ++i) {
    const double d = std::hypot(ring[i].p.x - from.x, ring[i].p.y - from.y);
    if ((best == ring.size() || d < bestDistance) && !blocked(ring[i].p)) best = i, bestDistance = d;
  }
  if (best == ring.size()) return;  // nothing in sight: the hole is left out
  std::vector<Node> joined(ring.begin(), ring.begin() + long(best) + 1);
  for (size_t k = 0; k <= hole.size(); ++k) joined.push_back(hole[(m + k) % hole.size()]);
  joined.push_back(ring[best]);
  joined.insert(joined.end(), ring.begin() + long(best) + 1, ring.end());
  ring = std::move(joined);
}

}  // namespace

std::vector<uint32_t> TriangulateWithHoles(const std::vector<WorldPt>& outer,
                                           const std::vector<std::vector<WorldPt>>& holes) {
  std::vector<uint32_t> out;
  if (outer.size() < 3) return out;
  uint32_t next = 0;
  auto ringOf = [&next](const std::vector<WorldPt>& points) {
    std::vector<Node> ring;
    for (const WorldPt& p : points) ring.push_back(Node{p, next++});
    return ring;
  };
  std::vector<Node> ring = ringOf(outer);
  if (SignedArea(ring) < 0) std::reverse(ring.begin(), ring.end());
  std::vector<std::vector<Node>> rings;
  for (const auto& h : holes) {
    std::vector<Node> r = ringOf(h);
    if (r.size() < 3) continue;
    if (SignedArea(r) > 0) std::reverse(r.begin(), r.end());
    rings.push_back(std::move(r));
  }
  // Rightmost holes first, so that later bridges see the earlier ones.
  std::sort(rings.begin(), rings.end(), [](const auto& a, const auto& b) {
    auto right = [](const std::vector<Node>& r) {
      double x = r[0].p.x;
      for (const Node& n : r) x = std::max(x, n.p.x);
      return x;
    };
    return right(a) > right(b);
  });
  for (size_t i = 0; i < rings.size(); ++i) {
    std::vector<std::vector<Node>> others(rings.begin() + long(i) + 1, rings.end());
    Bridge(ring, rings[i], others);
  }
  // Ear cutting: an ear is a convex corner with no other corner inside.
  size_t guard = ring.size() * ring.size() + 8;
  size_t i = 0;
  while (ring.size() > 3 && guard-- > 0) {
    const size_t n = ring.size();
    const Node &a = ring[(i + n - 1) % n], &b = ring[i % n], &c = ring[(i + 1) % n];
    bool ear = Cross(a.p, b.p, c.p) > 0;
    for (size_t k = 0; ear && k < n; ++k) {
      const WorldPt& q = ring[k].p;
      if (Same(q, a.p) || Same(q, b.p) || Same(q, c.p)) continue;
      if (Inside(q, a.p, b.p, c.p)) ear = false;
    }
    if (ear) {
      out.insert(out.end(), {a.index, b.index, c.index});
      ring.erase(ring.begin() + long(i % n));
      i = i % ring.size();
    } else {
      i = (i + 1) % n;
    }
  }
  if (ring.size() == 3 && Cross(ring[0].p, ring[1].p, ring[2].p) > 0)
    out.insert(out.end(), {ring[0].index, ring[1].index, ring[2].index});
  return out;
}

}  // namespace ydhost::geom
