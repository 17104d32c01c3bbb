// The kit over Boost.Polygon's Voronoi builder, which takes int32 sites: the
// input's bounding box is mapped onto +-2^29, crossing and overlapping
// segments are split first (Boost.Polygon's own segment intersection, exact
// on the integer grid), zero-length ones dropped, and a point joins as a site
// only when no segment ends in it or runs through it.
//
// Offsets are traced cell by cell. Inside the cell of a site the points at
// distance t lie on a line parallel to a segment site or on a circle about a
// point site. Along every diagram edge the distance to its two sites is
// known in closed form (a root of a quadratic on bisectors of points and on
// the perpendiculars at segment ends, a line-circle meeting on parabolas, a
// linear root on bisectors of segments), so the edge's crossings with level
// t are found exactly, each with the sense in which the distance passes t.
// A cell's boundary runs counter-clockwise about its site, and so does the
// level curve: walking that boundary, a crossing where the distance rises
// starts the curve's piece in the cell and the next crossing where it falls
// ends it. Every crossing starts a piece in one of its two cells and ends one
// in the other, so the pieces chain into closed curves.
#include "vroni.h"

#include <boost/polygon/polygon.hpp>
#include <boost/polygon/segment_utils.hpp>
#include <boost/polygon/voronoi.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <exception>
#include <unordered_map>
#include <vector>

namespace Vroni {

namespace {

namespace bp = boost::polygon;
using IPoint = bp::point_data<int32_t>;
using ISegment = bp::segment_data<int32_t>;
using Diagram = bp::voronoi_diagram<double>;
using VEdge = Diagram::edge_type;
using VCell = Diagram::cell_type;

// The box's half extent becomes 2^29 grid units: differences of grid
// coordinates then fit the builder's int32 arithmetic (the segment
// intersection subtracts coordinates in the coordinate type).
constexpr double kGridHalf = 536870912.0;
// Offsets are computed in doubles in the grid frame; keeping them within
// 2^40 grid units leaves a resolution far below the merge distance.
constexpr double kStepFactor = 1024.0;
constexpr double kMinOffset = 1e-11;
constexpr double kMergeDistance = 1e-6;

struct P2 {
  double x = 0, y = 0;
};
P2 operator+(P2 a, P2 b) { return {a.x + b.x, a.y + b.y}; }
P2 operator-(P2 a, P2 b) { return {a.x - b.x, a.y - b.y}; }
P2 operator*(P2 a, double s) { return {a.x * s, a.y * s}; }
double Dot(P2 a, P2 b) { return a.x * b.x + a.y * b.y; }
double Cross(P2 a, P2 b) { return a.x * b.y - a.y * b.x; }
double Len(P2 a) { return std::hypot(a.x, a.y); }

struct OffPoint {
  int kind;  // 0 line, -1 arc about c
  P2 p, c;
};

struct KitEdge {
  const VEdge* edge;
  bool marked;
};

struct State {
  std::vector<P2> input;
  std::vector<std::pair<int, int>> inputSegments;
  bool badInput = false;
  bool error = false;
  bool busy = false;
  bool haveDiagram = false;
  bool medialAxis = false;
  bool lastPoint = false;
  // Grid frame: grid = (input - origin) x scale.
  P2 origin;
  double scale = 1;
  double halfExtent = 0;
  std::vector<IPoint> points;
  std::vector<ISegment> segments;
  // The input point (in the grid frame, unrounded) behind each grid point,
  // so that distances are measured to the sites as given.
  std::unordered_map<uint64_t, P2> exact;
  Diagram diagram;
  std::vector<std::vector<OffPoint>> curves;
  std::vector<KitEdge> edges;
};

State& S() {
  static State state;
  return state;
}

// The kit refuses nested use: one computation at a time.
struct Busy {
  bool ok;
  Busy() : ok(!S().busy) { S().busy = true; }
  ~Busy() {
    if (ok) S().busy = false;
  }
};

uint64_t GridKey(const IPoint& p) { return (uint64_t(uint32_t(bp::x(p))) << 32) | uint32_t(bp::y(p)); }

P2 ToP2(const IPoint& p) {
  const auto& exact = S().exact;
  const auto it = exact.find(GridKey(p));
  return it != exact.end() ? it->second : P2{double(bp::x(p)), double(bp::y(p))};
}

// --- sites

struct Site {
  bool isPoint;
  P2 a, b;  // the point, or the segment from a to b (grid frame)
};

Site SiteOf(const VCell& cell) {
  const State& s = S();
  const size_t index = cell.source_index();
  if (cell.source_category() == bp::SOURCE_CATEGORY_SINGLE_POINT) return {true, ToP2(s.points[index]), {}};
  const ISegment& seg = s.segments[index - s.points.size()];
  if (cell.source_category() == bp::SOURCE_CATEGORY_SEGMENT_START_POINT) return {true, ToP2(bp::low(seg)), {}};
  if (cell.source_category() == bp::SOURCE_CATEGORY_SEGMENT_END_POINT) return {true, ToP2(bp::high(seg)), {}};
  return {false, ToP2(bp::low(seg)), ToP2(bp::high(seg))};
}

// Nearest point of a site to p.
P2 Foot(const Site& site, P2 p) {
  if (site.isPoint) return site.a;
  const P2 d = site.b - site.a;
  const double dd = Dot(d, d);
  const double u = dd > 0 ? std::clamp(Dot(p - site.a, d) / dd, 0.0, 1.0) : 0.0;
  return site.a + d * u;
}

double DistanceTo(const Site& site, P2 p) { return Len(p - Foot(site, p)); }

// --- edges as geometry

// An edge's carrier: a piece of a line from p0 to p1 (a ray or a whole line
// clipped far enough that the distance there exceeds every level asked), or
// a parabola given by its focus and directrix segment with the range of its
// points' projections onto the directrix.
struct EdgeShape {
  bool parabola = false;
  P2 p0, p1;           // line ends, or the parabola's end nodes
  Site focus, line;    // parabola only
};

P2 VertexPoint(const Diagram::vertex_type* v) { return {v->x(), v->y()}; }

// The far end of an infinite edge: along its direction until the distance
// to its sites exceeds reach.
EdgeShape ShapeOf(const VEdge& e, double reach) {
  EdgeShape shape;
  const Site a = SiteOf(*e.cell()), b = SiteOf(*e.twin()->cell());
  if (e.is_curved()) {
    shape.parabola = true;
    shape.focus = a.isPoint ? a : b;
    shape.line = a.isPoint ? b : a;
    shape.p0 = VertexPoint(e.vertex0());
    shape.p1 = VertexPoint(e.vertex1());
    return shape;
  }
  if (e.is_finite()) {
    shape.p0 = VertexPoint(e.vertex0());
    shape.p1 = VertexPoint(e.vertex1());
    return shape;
  }
  // Infinite edges are linear: between two points, or between a segment and
  // its own end point (the perpendicular there). The direction keeps the
  // edge's cell on the left.
  P2 origin, dir;
  if (a.isPoint && b.isPoint) {
    origin = (a.a + b.a) * 0.5;
    dir = {a.a.y - b.a.y, b.a.x - a.a.x};
  } else {
    const Site& seg = a.isPoint ? b : a;
    origin = a.isPoint ? a.a : b.a;
    const P2 d = seg.b - seg.a;
    const bool atLow = seg.a.x == origin.x && seg.a.y == origin.y;
    if (atLow ^ a.isPoint) dir = {d.y, -d.x};
    else dir = {-d.y, d.x};
  }
  const double dl = Len(dir);
  if (dl == 0) return shape;
  dir = dir * (1 / dl);
  const Site& any = a;
  auto farAlong = [&](P2 from, double sign) {
    const double L = reach + DistanceTo(any, from) + 1;
    return from + dir * (sign * L);
  };
  if (e.vertex0()) {
    shape.p0 = VertexPoint(e.vertex0());
    shape.p1 = farAlong(shape.p0, 1);
  } else if (e.vertex1()) {
    shape.p1 = VertexPoint(e.vertex1());
    shape.p0 = farAlong(shape.p1, -1);
  } else {
    shape.p0 = farAlong(origin, -1);
    shape.p1 = farAlong(origin, 1);
  }
  return shape;
}

P2 Refine(P2 x, const Site& a, const Site& b, double T);

struct Crossing {
  double s;  // position along the edge from vertex0 (0..1 on lines, projection on parabolas)
  P2 p;
  bool rising;  // the distance passes the level upwards in the edge's direction
};

// Crossings of edge e (in e's own direction) with distance level T.
void EdgeCrossings(const VEdge& e, double T, std::vector<Crossing>& out) {
  out.clear();
  const EdgeShape sh = ShapeOf(e, T);
  const Site a = SiteOf(*e.cell()), b = SiteOf(*e.twin()->cell());
  if (!sh.parabola) {
    const P2 D = sh.p1 - sh.p0;
    if (Dot(D, D) == 0) return;
    auto add = [&](double s, double slope) {
      if (s < -1e-12 || s > 1 + 1e-12 || slope == 0) return;
      s = std::clamp(s, 0.0, 1.0);
      out.push_back({s, sh.p0 + D * s, slope > 0});
    };
    if (!a.isPoint && !b.isPoint) {
      // Bisector of two segments: the distance to a's line is linear.
      const P2 d = a.b - a.a;
      const double dl = Len(d);
      if (dl == 0) return;
      const P2 n = {-d.y / dl, d.x / dl};
      const double h0 = Dot(sh.p0 - a.a, n), dh = Dot(D, n);
      if (dh == 0) return;
      for (double target : {T, -T}) {
        const double s = (target - h0) / dh;
        add(s, target > 0 ? dh : -dh);
      }
    } else {
      // The distance to a point site (the point site of the pair).
      const P2 P = a.isPoint ? a.a : b.a;
      const P2 w = sh.p0 - P;
      const double A = Dot(D, D), B = 2 * Dot(w, D), C = Dot(w, w) - T * T;
      const double disc = B * B - 4 * A * C;
      if (disc <= 0) return;
      const double r = std::sqrt(disc);
      // Stable roots.
      const double q = -0.5 * (B + (B >= 0 ? r : -r));
      double s1 = q / A, s2 = q != 0 ? C / q : -B / A;
      if (s1 > s2) std::swap(s1, s2);
      add(s1, Dot(w + D * s1, D));
      add(s2, Dot(w + D * s2, D));
    }
    std::sort(out.begin(), out.end(), [](const Crossing& x, const Crossing& y) { return x.s < y.s; });
    for (Crossing& c : out) c.p = Refine(c.p, a, b, T);
    return;
  }
  // Parabola: focus F, directrix through L0..L1. Its points at level T lie
  // on the parallel to the directrix at T on F's side and on the circle of
  // radius T about F.
  const P2 F = sh.focus.a, L0 = sh.line.a;
  P2 u = sh.line.b - sh.line.a;
  const double ul = Len(u);
  if (ul == 0) return;
  u = u * (1 / ul);
  P2 n = {-u.y, u.x};
  double hF = Dot(F - L0, n);
  if (hF < 0) {
    n = n * -1;
    hF = -hF;
  }
  if (hF == 0) return;
  const double pF = Dot(F - L0, u);
  // On the parallel at height T: |(p - pF, T - hF)| = T.
  const double dh = T - hF, rem = T * T - dh * dh;
  if (rem <= 0) return;
  const double half = std::sqrt(rem);
  const double q0 = Dot(sh.p0 - L0, u), q1 = Dot(sh.p1 - L0, u);
  const double lo = std::min(q0, q1), hi = std::max(q0, q1);
  const double slack = 1e-9 * std::max(1.0, hi - lo);
  const bool forward = q1 >= q0;
  for (double p : {pF - half, pF + half}) {
    if (p < lo - slack || p > hi + slack) continue;
    const double pc = std::clamp(p, lo, hi);
    // The height rises away from the apex above the focus.
    const bool risingForward = pc > pF;
    const double s = forward ? (hi > lo ? (pc - lo) / (hi - lo) : 0) : (hi > lo ? (hi - pc) / (hi - lo) : 0);
    out.push_back({s, L0 + u * p + n * T, forward ? risingForward : !risingForward});
  }
  std::sort(out.begin(), out.end(), [](const Crossing& x, const Crossing& y) { return x.s < y.s; });
  for (Crossing& c : out) c.p = Refine(c.p, a, b, T);
}

// The point at level T of both sites nearest to x: the crossing found along
// the diagram's edge, moved onto both sites' level curves exactly (the
// edge's nodes carry the diagram's rounding, the sites do not).
P2 Refine(P2 x, const Site& a, const Site& b, double T) {
  struct Curve {
    bool circle;
    P2 c;     // centre, or a point of the line
    P2 n;     // the line's unit normal
  };
  auto curveOf = [&](const Site& s) {
    if (s.isPoint) return Curve{true, s.a, {}};
    P2 d = s.b - s.a;
    const double l = Len(d);
    P2 n = l > 0 ? P2{-d.y / l, d.x / l} : P2{0, 0};
    if (Dot(x - s.a, n) < 0) n = n * -1;
    return Curve{false, s.a + n * T, n};
  };
  const Curve ca = curveOf(a), cb = curveOf(b);
  P2 best = x;
  double bestD = 1e300;
  auto consider = [&](P2 p) {
    const double d = Len(p - x);
    if (std::isfinite(d) && d < bestD) {
      bestD = d;
      best = p;
    }
  };
  auto lineCircle = [&](const Curve& line, const Curve& circle) {
    // Points c + u t along the line, |. - centre| = T.
    const P2 u{-line.n.y, line.n.x};
    const P2 w = line.c - circle.c;
    const double B = Dot(w, u), C = Dot(w, w) - T * T, disc = B * B - C;
    const double r = std::sqrt(std::max(disc, 0.0));
    consider(line.c + u * (-B - r));
    consider(line.c + u * (-B + r));
  };
  if (!ca.circle && !cb.circle) {
    const double det = Cross(ca.n, cb.n);
    if (std::fabs(det) < 1e-12) return x;
    const double ha = Dot(ca.n, ca.c), hb = Dot(cb.n, cb.c);
    consider({(ha * cb.n.y - hb * ca.n.y) / det, (ca.n.x * hb - cb.n.x * ha) / det});
  } else if (ca.circle != cb.circle) {
    const Site& point = a.isPoint ? a : b;
    const Site& seg = a.isPoint ? b : a;
    const Curve& line = ca.circle ? cb : ca;
    auto same = [](P2 p, P2 q) { return p.x == q.x && p.y == q.y; };
    // A segment and its own end: the circle touches the line there.
    if (same(point.a, seg.a) || same(point.a, seg.b)) consider(point.a + line.n * T);
    else lineCircle(line, ca.circle ? ca : cb);
  } else {
    const P2 d = cb.c - ca.c;
    const double D = Len(d);
    if (D == 0) return x;
    const double along = D / 2, h2 = T * T - along * along;
    const P2 m = ca.c + d * 0.5, perp{-d.y / D, d.x / D};
    const double h = std::sqrt(std::max(h2, 0.0));
    consider(m + perp * h);
    consider(m - perp * h);
  }
  // Only a nudge: a far answer means a degenerate meeting; keep the edge's.
  return bestD <= 1e-6 * std::max(T, 1.0) + 64 ? best : x;
}

size_t EdgeIndex(const VEdge* e) { return size_t(e - &S().diagram.edges()[0]); }

P2 ToInput(P2 g) {
  const State& s = S();
  return {g.x / s.scale + s.origin.x, g.y / s.scale + s.origin.y};
}

// --- input preparation

bool BuildSites() {
  State& s = S();
  s.points.clear();
  s.segments.clear();
  s.exact.clear();
  if (s.badInput) return false;
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool any = false;
  auto grow = [&](P2 p) {
    if (!any) {
      minX = maxX = p.x;
      minY = maxY = p.y;
      any = true;
    }
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  };
  for (const P2& p : s.input) grow(p);
  if (!any) {
    s.halfExtent = 0;
    return true;
  }
  s.origin = {(minX + maxX) / 2, (minY + maxY) / 2};
  s.halfExtent = std::max({(maxX - minX) / 2, (maxY - minY) / 2, 0.0});
  // An extent too small to scale (all points within a hair of each other)
  // counts as a single point.
  if (!(kGridHalf / s.halfExtent < 1e300)) s.halfExtent = 0;
  const double half = s.halfExtent > 0 ? s.halfExtent : 1.0;
  s.scale = kGridHalf / half;
  auto grid = [&](P2 p) {
    return IPoint(int32_t(std::llround((p.x - s.origin.x) * s.scale)), int32_t(std::llround((p.y - s.origin.y) * s.scale)));
  };
  for (const P2& p : s.input)
    s.exact.emplace(GridKey(grid(p)), P2{(p.x - s.origin.x) * s.scale, (p.y - s.origin.y) * s.scale});
  std::vector<ISegment> raw;
  for (auto [a, b] : s.inputSegments) {
    const IPoint ga = grid(s.input[size_t(a)]), gb = grid(s.input[size_t(b)]);
    if (ga != gb) raw.emplace_back(ga, gb);
  }
  std::vector<ISegment> split;
  if (!raw.empty()) bp::intersect_segments(split, raw.begin(), raw.end());
  auto key = [](const ISegment& g) {
    IPoint l = bp::low(g), h = bp::high(g);
    if (h < l) std::swap(l, h);
    return std::make_pair(l, h);
  };
  std::vector<std::pair<IPoint, IPoint>> keys;
  keys.reserve(split.size());
  for (const ISegment& g : split)
    if (bp::low(g) != bp::high(g)) keys.push_back(key(g));
  std::sort(keys.begin(), keys.end(), [](const auto& x, const auto& y) {
    if (x.first != y.first) return x.first < y.first;
    return x.second < y.second;
  });
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  for (const auto& k : keys) s.segments.emplace_back(k.first, k.second);
  // Points no segment ends in or runs through (a point whose only segments
  // were of zero length on the grid among them).
  std::vector<IPoint> ends;
  for (const ISegment& g : s.segments) {
    ends.push_back(bp::low(g));
    ends.push_back(bp::high(g));
  }
  std::sort(ends.begin(), ends.end());
  std::vector<IPoint> lone;
  for (const P2& p : s.input) {
    const IPoint g = grid(p);
    if (!std::binary_search(ends.begin(), ends.end(), g)) lone.push_back(g);
  }
  std::sort(lone.begin(), lone.end());
  lone.erase(std::unique(lone.begin(), lone.end()), lone.end());
  for (const IPoint& p : lone) {
    bool onSegment = false;
    for (const ISegment& g : s.segments) {
      const int64_t ax = bp::x(bp::low(g)), ay = bp::y(bp::low(g)), bx = bp::x(bp::high(g)), by = bp::y(bp::high(g));
      const int64_t px = bp::x(p), py = bp::y(p);
      const __int128 cross = __int128(bx - ax) * (py - ay) - __int128(by - ay) * (px - ax);
      if (cross == 0 && px >= std::min(ax, bx) && px <= std::max(ax, bx) && py >= std::min(ay, by) &&
          py <= std::max(ay, by)) {
        onSegment = true;
        break;
      }
    }
    if (!onSegment) s.points.push_back(p);
  }
  return true;
}

// --- offsets

void TraceOffsets(double T) {
  State& s = S();
  const auto& edges = s.diagram.edges();
  // Crossings of every edge, in the edge's own direction; the twin reads
  // them backwards with the sense turned.
  std::vector<std::vector<Crossing>> cross(edges.size());
  std::vector<size_t> firstId(edges.size(), 0);
  size_t ids = 0;
  for (size_t i = 0; i < edges.size(); ++i) {
    const VEdge& e = edges[i];
    const size_t twin = EdgeIndex(e.twin());
    if (twin < i) continue;
    EdgeCrossings(e, T, cross[i]);
    firstId[i] = ids;
    ids += cross[i].size();
  }
  struct Piece {
    size_t from, to;
    const VCell* cell;
    P2 start;
    bool used;
  };
  std::vector<Piece> pieces;
  std::vector<long> pieceFrom(ids, -1);
  struct Ref {
    size_t id;
    P2 p;
    bool rising;
  };
  std::vector<Ref> around;
  for (const VCell& cell : s.diagram.cells()) {
    const VEdge* start = cell.incident_edge();
    if (!start) {
      // A cell without edges: the only site (its circle), or an end point
      // that its segments' cells cover (nothing).
      const Site site = SiteOf(cell);
      if (site.isPoint && s.diagram.num_cells() == 1)
        s.curves.push_back({{-1, ToInput(site.a + P2{T, 0}), ToInput(site.a)},
                            {-1, ToInput(site.a + P2{-T, 0}), ToInput(site.a)}});
      continue;
    }
    around.clear();
    bool anyEdge = false;
    double sample = -1;
    const VEdge* e = start;
    size_t guard = 0;
    do {
      anyEdge = true;
      const size_t i = EdgeIndex(e), twin = EdgeIndex(e->twin());
      if (twin > i) {
        for (size_t k = 0; k < cross[i].size(); ++k) around.push_back({firstId[i] + k, cross[i][k].p, cross[i][k].rising});
      } else {
        const auto& c = cross[twin];
        for (size_t k = c.size(); k-- > 0;) around.push_back({firstId[twin] + k, c[k].p, !c[k].rising});
      }
      if (sample < 0 && (e->vertex0() || e->vertex1())) {
        const Site site = SiteOf(cell);
        sample = DistanceTo(site, VertexPoint(e->vertex0() ? e->vertex0() : e->vertex1()));
      }
      e = e->next();
    } while (e && e != start && ++guard < edges.size() + 1);
    const Site site = SiteOf(cell);
    if (around.empty()) {
      // A point whose whole circle lies in its cell (no edge comes nearer).
      if (site.isPoint && (!anyEdge || sample > T || sample < 0)) {
        if (sample < 0 && anyEdge) {
          // Only infinite edges without vertices: the bisector lines of
          // collinear points; their nearest point is the crossing-free
          // distance, so compare there.
          const EdgeShape sh = ShapeOf(*start, T);
          const P2 D = sh.p1 - sh.p0;
          const double dd = Dot(D, D);
          const double u = dd > 0 ? std::clamp(Dot(site.a - sh.p0, D) / dd, 0.0, 1.0) : 0;
          if (Len(sh.p0 + D * u - site.a) <= T) continue;
        }
        s.curves.push_back({{-1, ToInput(site.a + P2{T, 0}), ToInput(site.a)},
                            {-1, ToInput(site.a + P2{-T, 0}), ToInput(site.a)}});
      }
      continue;
    }
    // Rising crossings start this cell's pieces, the next falling one ends them.
    size_t first = 0;
    while (first < around.size() && around[first].rising) ++first;
    if (first == around.size()) continue;
    long pending = -1;
    for (size_t k = 1; k <= around.size(); ++k) {
      const Ref& r = around[(first + k) % around.size()];
      if (r.rising) {
        pending = long((first + k) % around.size());
      } else if (pending >= 0) {
        const Ref& from = around[size_t(pending)];
        pieceFrom[from.id] = long(pieces.size());
        pieces.push_back({from.id, r.id, &cell, from.p, false});
        pending = -1;
      }
    }
  }
  // Chain the pieces; a chain that does not close is dropped.
  for (size_t k = 0; k < pieces.size(); ++k) {
    if (pieces[k].used) continue;
    std::vector<size_t> chain;
    size_t at = k;
    bool closed = false;
    while (true) {
      if (pieces[at].used) {
        closed = at == k;
        break;
      }
      pieces[at].used = true;
      chain.push_back(at);
      const long next = pieceFrom[pieces[at].to];
      if (next < 0) break;
      at = size_t(next);
    }
    if (!closed) continue;
    std::vector<OffPoint> curve;
    curve.reserve(chain.size());
    for (size_t c : chain) {
      const Site site = SiteOf(*pieces[c].cell);
      OffPoint op{site.isPoint ? -1 : 0, ToInput(pieces[c].start), site.isPoint ? ToInput(site.a) : P2{}};
      curve.push_back(op);
    }
    // A point within the merge distance of the next starts no arc: the tiny
    // piece from it is reported as straight (kind 0), and the point stays.
    for (size_t i = 0; curve.size() > 1 && i < curve.size(); ++i)
      if (Len(curve[i].p - curve[(i + 1) % curve.size()].p) <= kMergeDistance) curve[i].kind = 0;
    if (!curve.empty()) s.curves.push_back(std::move(curve));
  }
}

// --- medial axis

bool InsideOutlines(P2 p) {
  const State& s = S();
  bool inside = false;
  for (const ISegment& g : s.segments) {
    const P2 a = ToP2(bp::low(g)), b = ToP2(bp::high(g));
    if ((a.y > p.y) != (b.y > p.y)) {
      const double x = a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y);
      if (x > p.x) inside = !inside;
    }
  }
  return inside;
}

// A point of the edge between its end nodes (the middle of a line, the
// parabola's point above the middle of its projection range).
P2 EdgeMiddle(const VEdge& e) {
  const EdgeShape sh = ShapeOf(e, 0);
  if (!sh.parabola) return (sh.p0 + sh.p1) * 0.5;
  const P2 F = sh.focus.a, L0 = sh.line.a;
  P2 u = sh.line.b - sh.line.a;
  u = u * (1 / Len(u));
  P2 n = {-u.y, u.x};
  double hF = Dot(F - L0, n);
  if (hF < 0) {
    n = n * -1;
    hF = -hF;
  }
  const double p = (Dot(sh.p0 - L0, u) + Dot(sh.p1 - L0, u)) / 2, pF = Dot(F - L0, u);
  const double h = ((p - pF) * (p - pF) + hF * hF) / (2 * hF);
  return L0 + u * p + n * h;
}

bool SiteTouches(const Site& a, const Site& b) {
  auto same = [](P2 x, P2 y) { return x.x == y.x && x.y == y.y; };
  if (a.isPoint && b.isPoint) return same(a.a, b.a);
  if (a.isPoint) return same(a.a, b.a) || same(a.a, b.b);
  if (b.isPoint) return same(b.a, a.a) || same(b.a, a.b);
  return same(a.a, b.a) || same(a.a, b.b) || same(a.b, b.a) || same(a.b, b.b);
}

}  // namespace

void Reset() {
  Busy busy;
  if (!busy.ok) return;
  State& s = S();
  s.input.clear();
  s.inputSegments.clear();
  s.badInput = false;
  s.haveDiagram = false;
  s.medialAxis = false;
  s.points.clear();
  s.segments.clear();
  s.exact.clear();
  s.diagram.clear();
  s.curves.clear();
  s.edges.clear();
  s.halfExtent = 0;
}

void Release() {
  Busy busy;
  if (!busy.ok) return;
  State& s = S();
  std::vector<P2>().swap(s.input);
  std::vector<std::pair<int, int>>().swap(s.inputSegments);
  std::vector<IPoint>().swap(s.points);
  std::vector<ISegment>().swap(s.segments);
  std::unordered_map<uint64_t, P2>().swap(s.exact);
  std::vector<std::vector<OffPoint>>().swap(s.curves);
  std::vector<KitEdge>().swap(s.edges);
  s.diagram.clear();
  s.haveDiagram = false;
  s.medialAxis = false;
}

void PrepareInput() {
  Busy busy;
  if (!busy.ok) return;
  State& s = S();
  s.haveDiagram = false;
  s.medialAxis = false;
  s.curves.clear();
  s.edges.clear();
  s.diagram.clear();
}

void Reserve(size_t points, size_t segments) {
  Busy busy;
  if (!busy.ok) return;
  S().input.reserve(std::min<size_t>(points, 1u << 24));
  S().inputSegments.reserve(std::min<size_t>(segments, 1u << 24));
}

int AddPoint(double x, double y) {
  Busy busy;
  if (!busy.ok) return -1;
  State& s = S();
  if (!std::isfinite(x) || !std::isfinite(y) || std::fabs(x) > kMaxCoordinate || std::fabs(y) > kMaxCoordinate)
    s.badInput = true;
  s.input.push_back({x, y});
  return int(s.input.size() - 1);
}

void AddSegment(int a, int b) {
  Busy busy;
  if (!busy.ok) return;
  State& s = S();
  if (a < 0 || b < 0 || size_t(a) >= s.input.size() || size_t(b) >= s.input.size()) {
    s.badInput = true;
    return;
  }
  s.inputSegments.emplace_back(a, b);
}

void AddPointWithSegment(int& current, double x, double y) {
  const int added = AddPoint(x, y);
  if (added < 0) return;
  AddSegment(current, added);
  current = added;
}

void ComputeDiagram() {
  Busy busy;
  State& s = S();
  if (!busy.ok) {
    s.error = true;
    return;
  }
  s.haveDiagram = false;
  s.medialAxis = false;
  s.curves.clear();
  s.edges.clear();
  s.diagram.clear();
  try {
    if (!BuildSites()) {
      s.error = true;
      return;
    }
    bp::construct_voronoi(s.points.begin(), s.points.end(), s.segments.begin(), s.segments.end(), &s.diagram);
    // A parabolic arc always ends in two nodes; one without them comes only
    // of sites the construction cannot order (it has no end to trace from):
    // the diagram is refused, not traced.
    for (const VEdge& e : s.diagram.edges())
      if (e.is_curved() && !e.is_finite()) {
        s.diagram.clear();
        s.error = true;
        return;
      }
    for (const VEdge& e : s.diagram.edges())
      if (EdgeIndex(e.twin()) > EdgeIndex(&e) && e.is_finite()) s.edges.push_back({&e, false});
    s.haveDiagram = true;
  } catch (const std::exception&) {
    s.diagram.clear();
    s.error = true;
  }
}

bool ErrorFlag() { return S().error; }
void ClearErrorFlag() { S().error = false; }

double LargestOffsetStep() {
  const State& s = S();
  if (!s.haveDiagram) return 0;
  return kStepFactor * (s.halfExtent > 0 ? s.halfExtent : 1.0);
}

void API_ComputeOff(double t, double increment, bool automaticDistances, bool bothSides, bool fileOutput) {
  Busy busy;
  State& s = S();
  if (!busy.ok) {
    s.error = true;
    return;
  }
  s.curves.clear();
  if (increment != 0 || automaticDistances || !bothSides || fileOutput) {
    s.error = true;
    return;
  }
  if (!s.haveDiagram || !(t > kMinOffset) || !std::isfinite(t) || t > kStepFactor * std::max(s.halfExtent, 1.0) * 1.0000001)
    return;
  try {
    TraceOffsets(t * s.scale);
  } catch (const std::exception&) {
    s.curves.clear();
    s.error = true;
  }
}

void EnumerateOffsets(OffsetReceiver receiver, void* data) {
  Busy busy;
  if (!busy.ok || !receiver) return;
  State& s = S();
  for (const auto& curve : s.curves) {
    for (size_t i = 0; i < curve.size(); ++i) {
      s.lastPoint = i + 1 == curve.size();
      const OffPoint& p = curve[i];
      receiver(data, p.kind, p.p.x, p.p.y, p.c.x, p.c.y);
    }
  }
  s.lastPoint = false;
}

bool IsLastPointOfCurve() { return S().lastPoint; }
size_t OffsetCurveCount() { return S().curves.size(); }

void ReleaseOffsets() {
  Busy busy;
  if (!busy.ok) return;
  std::vector<std::vector<OffPoint>>().swap(S().curves);
}

void ComputeMedialAxis(double angle, double distance, bool bothSides) {
  Busy busy;
  State& s = S();
  if (!busy.ok) {
    s.error = true;
    return;
  }
  s.medialAxis = false;
  if (!s.haveDiagram) return;
  const double minFeet = distance * s.scale, touch = kMergeDistance * s.scale;
  for (KitEdge& k : s.edges) {
    k.marked = false;
    const VEdge& e = *k.edge;
    const Site a = SiteOf(*e.cell()), b = SiteOf(*e.twin()->cell());
    if (!e.is_primary() || SiteTouches(a, b)) continue;
    const P2 v0 = VertexPoint(e.vertex0()), v1 = VertexPoint(e.vertex1());
    if (DistanceTo(a, v0) <= touch || DistanceTo(a, v1) <= touch) continue;
    if (!bothSides && !InsideOutlines(EdgeMiddle(e))) continue;
    auto wide = [&](P2 v) {
      const P2 fa = Foot(a, v), fb = Foot(b, v);
      const double subtended = std::fabs(std::atan2(Cross(fa - v, fb - v), Dot(fa - v, fb - v)));
      return subtended >= angle && Len(fa - fb) >= minFeet;
    };
    k.marked = wide(v0) || wide(v1);
  }
  s.medialAxis = true;
}

bool MedialAxisPresent() { return S().medialAxis; }
size_t EdgeCount() { return S().edges.size(); }

bool Edge(size_t index, bool& marked, double& x0, double& y0, double& x1, double& y1) {
  const State& s = S();
  if (index >= s.edges.size()) return false;
  const VEdge& e = *s.edges[index].edge;
  marked = s.edges[index].marked;
  const P2 a = ToInput(VertexPoint(e.vertex0())), b = ToInput(VertexPoint(e.vertex1()));
  x0 = a.x;
  y0 = a.y;
  x1 = b.x;
  y1 = b.y;
  return true;
}

void ClearMedialAxisMarks() {
  for (KitEdge& k : S().edges) k.marked = false;
  S().medialAxis = false;
}

}  // namespace Vroni
