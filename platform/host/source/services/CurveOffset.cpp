/*
 * Builds the parallel curve in three passes: clean the input points, give each segment a unit
 * direction and a left normal, then place one output point per cleaned vertex. Open ends just move
 * along their normal, and other vertices go through the corner solve. The input and output must be
 * different vectors, because the output is cleared before the input is read.
 */
#include "services/CurveOffset.h"

#include <cmath>

namespace ydhost {
namespace {

struct Dir {
  double x = 0, y = 0;
};

double Cross(const Dir& a, const Dir& b) { return a.x * b.y - a.y * b.x; }

}  // namespace

bool OffsetPolyline(const std::vector<WorldPt>& in, bool closed, double distance, std::vector<WorldPt>& out) {
  out.clear();
  if (!std::isfinite(distance)) return false;
  std::vector<WorldPt> v;
  for (const WorldPt& p : in) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
    // A repeated point would make a segment of zero length, and the division by len below would
    // give NaN.
    if (!v.empty() && std::hypot(p.x - v.back().x, p.y - v.back().y) <= 1e-12) continue;
    v.push_back(p);
  }
  if (closed)
    while (v.size() > 1 && std::hypot(v.front().x - v.back().x, v.front().y - v.back().y) <= 1e-12) v.pop_back();
  const size_t n = v.size();
  if (n < (closed ? 3u : 2u)) return false;
  const size_t segments = closed ? n : n - 1;
  std::vector<Dir> along(segments), normal(segments);
  for (size_t i = 0; i < segments; ++i) {
    const WorldPt &a = v[i], &b = v[(i + 1) % n];
    const double len = std::hypot(b.x - a.x, b.y - a.y);
    along[i] = {(b.x - a.x) / len, (b.y - a.y) / len};
    normal[i] = {-along[i].y, along[i].x};
  }
  auto moved = [&](size_t vertex, size_t segment) {
    WorldPt p = v[vertex];
    p.x += distance * normal[segment].x;
    p.y += distance * normal[segment].y;
    return p;
  };
  // The corner at a vertex between the segment before and the one after.
  auto corner = [&](size_t vertex, size_t before, size_t after) {
    const Dir &ua = along[before], &ub = along[after];
    const double c = Cross(ua, ub);
    if (std::fabs(c) < 1e-12) return moved(vertex, after);
    const Dir w{distance * (normal[after].x - normal[before].x), distance * (normal[after].y - normal[before].y)};
    // Solves for the step t along the earlier moved segment that reaches the later one's line. For
    // (0,0), (10,0), (10,10) and distance 1, c is 1 and w is (-1,-1), so t is -1 and (10,1) slides
    // back to (9,1).
    const double t = Cross(w, ub) / c;
    WorldPt p = moved(vertex, before);
    p.x += t * ua.x;
    p.y += t * ua.y;
    return p;
  };
  out.reserve(n);
  if (closed) {
    // Adding n before subtracting keeps the unsigned index from wrapping at j = 0.
    for (size_t j = 0; j < n; ++j) out.push_back(corner(j, (j + n - 1) % n, j));
  } else {
    out.push_back(moved(0, 0));
    for (size_t j = 1; j + 1 < n; ++j) out.push_back(corner(j, j - 1, j));
    out.push_back(moved(n - 1, segments - 1));
  }
  return true;
}

}  // namespace ydhost
