// Triangles of a polygon with holes: the area is cut into horizontal bands
// at the heights of its corners; within a band the edges that cross it, in
// their order along it, bound the inside pieces (even-odd), each a
// trapezoid of two triangles. Slabs with openings are drawn in 3D this way.
#include <algorithm>
#include <cmath>
#include <vector>

#include "document/Geometry.h"

namespace ydhost::geom {

std::vector<std::array<WorldPt, 3>> TriangulateWithHoles(const std::vector<WorldPt>& outer,
                                                         const std::vector<std::vector<WorldPt>>& holes) {
  std::vector<std::array<WorldPt, 3>> out;
  if (outer.size() < 3) return out;
  struct Edge {
    WorldPt a, b;  // a below b
  };
  std::vector<Edge> edges;
  std::vector<double> heights;
  auto add = [&](const std::vector<WorldPt>& ring) {
    if (ring.size() < 3) return;
    for (size_t i = 0; i < ring.size(); ++i) {
      WorldPt a = ring[i], b = ring[(i + 1) % ring.size()];
      if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) continue;
      heights.push_back(a.y);
      if (a.y == b.y) continue;  // level edges bound no band
      if (a.y > b.y) std::swap(a, b);
      edges.push_back(Edge{a, b});
    }
  };
  add(outer);
  for (const auto& h : holes) add(h);
  std::sort(heights.begin(), heights.end());
  heights.erase(std::unique(heights.begin(), heights.end()), heights.end());
  auto xAt = [](const Edge& e, double y) { return e.a.x + (e.b.x - e.a.x) * (y - e.a.y) / (e.b.y - e.a.y); };
  for (size_t k = 0; k + 1 < heights.size(); ++k) {
    const double y0 = heights[k], y1 = heights[k + 1], ym = (y0 + y1) / 2;
    std::vector<const Edge*> crossing;
    for (const Edge& e : edges)
      if (e.a.y < ym && e.b.y > ym) crossing.push_back(&e);
    std::sort(crossing.begin(), crossing.end(),
              [&](const Edge* l, const Edge* r) { return xAt(*l, ym) < xAt(*r, ym); });
    for (size_t i = 0; i + 1 < crossing.size(); i += 2) {
      const WorldPt a0{.y = y0, .x = xAt(*crossing[i], y0)}, b0{.y = y0, .x = xAt(*crossing[i + 1], y0)};
      const WorldPt a1{.y = y1, .x = xAt(*crossing[i], y1)}, b1{.y = y1, .x = xAt(*crossing[i + 1], y1)};
      // Counter-clockwise; a side of no width gives no triangle.
      if (b0.x - a0.x > 1e-12) out.push_back({a0, b0, b1});
      if (b1.x - a1.x > 1e-12) out.push_back({a0, b1, a1});
    }
  }
  return out;
}

}  // namespace ydhost::geom
