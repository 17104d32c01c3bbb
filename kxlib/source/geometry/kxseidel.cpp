// Trapezoidation by randomized incremental insertion of the edges, the walk
// that cuts the polygon into pieces monotone in y, and the greedy
// triangulation of each piece.
#include "KXSeidel.h"

#include "kx/kxlines.h"

#include <cmath>
#include <algorithm>
#include <array>
#include <cstring>

namespace kxtri {
namespace {

// Heights within this distance count as level throughout the trapezoid code, and x then decides
// the order. Near and the outline index use tolerances of their own.
constexpr double kEps = 1e-7;
constexpr int kLeft = 1, kRight = 2;
constexpr int kFromAbove = 1, kFromBelow = 2;

bool Level(double a, double b) { return std::fabs(a - b) <= kEps; }

// Module-wide: the random order of the segment numbers (entry 0 unused), the
// next free node and trapezoid, and the position in the order. Reset only
// by shuffle_segments (the position) and by starting the structure (the
// counters).
int32_t gOrder[kMaxVertices + 1];
// All Seidel objects share these counters, and split_into_monotone still reads gNextTrapezoid
// after the structure is built. A run must therefore finish before another starts, whichever
// object or thread it belongs to.
int32_t gNextNode = 1, gNextTrapezoid = 1, gOrderPos = 1;

WorldPt Pt(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}

double Log2(double v) { return std::log(v) / std::log(2.0); }

// How often log2 applies to n while the value stays >= 1, less one.
int32_t LogStar(int32_t n) {
  if (n < 1) return -1;
  int32_t i = 0;
  // For n = 16 the value goes 16, 4, 2, 1, 0, which is four steps, so the result is 3.
  for (double v = n; v >= 1; ++i) v = Log2(v);
  return i - 1;
}

// The position in the random order at which phase h ends: n divided by log2 applied h times to n.
// For n = 16, h = 0 to 3 gives 1, 4, 8 and 16. With h no larger than LogStar(n) the divisor stays
// at 1 or more, so the result never passes n.
int32_t PhaseEnd(int32_t n, int32_t h) {
  double v = n;
  for (int32_t i = 0; i < h; ++i) v = Log2(v);
  return int32_t(std::ceil(double(n) / v));
}

}  // namespace

// The tolerance grows with the larger value, so near 1000 it is 1e-10. Once either value is
// practically zero a fixed bound applies instead.
bool Near(double a, double b) {
  double fa = std::fabs(a), fb = std::fabs(b);
  if (fa <= 1e-13 || fb <= 1e-13) return std::fabs(a - b) <= 1e-13;
  return std::fabs(a - b) <= 1e-13 * std::max(fa, fb);
}

bool CrossesOutline(const WorldPt& a, const WorldPt& b, const WorldPt* outline, int32_t m) {
  for (int32_t i = 0; i < m; ++i) {
    const WorldPt &c = outline[i], &d = outline[(i + 1) % m];
    // An edge that shares an end with ab touches it without crossing, so a diagonal between two
    // outline vertices is not stopped by the edges at its own ends.
    if (NearPt(a, c) || NearPt(a, d) || NearPt(b, c) || NearPt(b, d)) continue;
    bool parallel = false, within = false;
    WorldPt p;
    kx_line_intersection_2d(a, b, c, d, parallel, within, p);
    if (!parallel && within) return true;
  }
  return false;
}

namespace {
// Widening of every box: the crossing test accepts points 1e-10 outside a
// segment's box, and rounding of large coordinates adds to that.
double Margin(double v) { return 1e-9 + 1e-12 * std::fabs(v); }
bool Finite(const WorldPt& p) { return std::isfinite(p.x) && std::isfinite(p.y); }
}  // namespace

// The cells that segment ab's line passes, row by row, widened by the slack
// of the crossing test and of the segment's own length: a crossing the test
// reports lies within that slack of both lines (across or along them) and
// within both boxes. visit answers true to stop; so does the result.
template <class Visit>
bool OutlineIndex::each_line_cell(const WorldPt& a, const WorldPt& b, Visit&& visit) const {
  double xa = std::min(a.x, b.x), xb = std::max(a.x, b.x), ya = std::min(a.y, b.y), yb = std::max(a.y, b.y);
  int32_t c0, r0, c1, r1;
  cells(xa, ya, xb, yb, c0, r0, c1, r1);
  double slack = fSlack + 1e-6 * ((xb - xa) + (yb - ya)) + 1e3 * Margin(std::max({std::fabs(xa), std::fabs(xb), std::fabs(ya), std::fabs(yb)}));
  double dx = b.x - a.x, dy = b.y - a.y;
  // A segment this close to horizontal cannot be interpolated by height, since dividing by dy
  // would blow up. Its whole x range is then visited in each of its rows.
  bool steep = std::fabs(dy) > 1e-9 * std::fabs(dx) && std::fabs(dy) > 0;
  for (int32_t r = r0; r <= r1; ++r) {
    // The first and last rows reach out to the segment's own ends because cells() puts everything
    // beyond the grid into the border rows.
    double lo = r == 0 ? ya : std::max(ya, fY0 + r * fCellH), hi = r == fSide - 1 ? yb : std::min(yb, fY0 + (r + 1) * fCellH);
    lo -= slack, hi += slack;
    double u0 = xa, u1 = xb;
    if (steep) {
      // The x where the line enters and leaves this row, clipped to the segment's box. From (0, 0)
      // to (10, 10), a row covering y from 2 to 3 asks only for the columns over x from 2 to 3,
      // slack aside.
      double xl = a.x + (lo - a.y) / dy * dx, xh = a.x + (hi - a.y) / dy * dx;
      u0 = std::max(xa, std::min(xl, xh)), u1 = std::min(xb, std::max(xl, xh));
    }
    int32_t k0, k1, unused0, unused1;
    cells(u0 - slack, lo, u1 + slack, hi, k0, unused0, k1, unused1);
    for (int32_t col = k0; col <= k1; ++col)
      if (visit(size_t(r) * size_t(fSide) + size_t(col))) return true;
  }
  return false;
}

// The index works on its own copy of the points, and the cached answers belong to that copy, so
// both are replaced together. The origin, cell size and fSlack must be set before edges are
// distributed, because cells and each_line_cell read them.
void OutlineIndex::build(const WorldPt* outline, int32_t m) {
  fSource = outline;
  fPts.assign(outline, outline + (m > 0 ? m : 0));
  fStart.clear();
  fEdges.clear();
  fAnswers.clear();
  fEverywhere.clear();
  fSeen.assign(fPts.size(), 0);
  fStamp = 0;
  fSide = 0;
  if (m <= 0) return;
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool any = false;
  for (const WorldPt& p : fPts) {
    if (!Finite(p)) continue;
    if (!any) x0 = x1 = p.x, y0 = y1 = p.y, any = true;
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  }
  // Roughly one cell per edge: 100 points give a grid of 11 by 11.
  fSide = int32_t(std::ceil(std::sqrt(double(m)))) + 1;
  fX0 = x0, fY0 = y0;
  // How far a reported crossing may lie from the segment's line: an edge
  // steeper than 1 in 10^6 counts as vertical and its crossing takes the
  // mean of its two x, and rounding adds a little.
  fSlack = 1e-6 * ((x1 - x0) + (y1 - y0)) + 1e3 * Margin(std::max({std::fabs(x0), std::fabs(x1), std::fabs(y0), std::fabs(y1)}));
  fCellW = (x1 - x0) / fSide, fCellH = (y1 - y0) / fSide;
  // Written as a negation so that NaN takes the fallback too. An outline without width or height
  // would otherwise make cells() divide by zero.
  if (!(fCellW > 0)) fCellW = 1;
  if (!(fCellH > 0)) fCellH = 1;
  // Two passes: count per cell, then fill.
  std::vector<int32_t> count(size_t(fSide) * size_t(fSide) + 1, 0);
  auto each_cell = [&](int32_t i, auto&& visit) {
    const WorldPt &c = fPts[size_t(i)], &d = fPts[size_t(i + 1 == m ? 0 : i + 1)];
    if (!Finite(c) || !Finite(d)) return false;
    int32_t c0, r0, c1, r1;
    cells(std::min(c.x, d.x), std::min(c.y, d.y), std::max(c.x, d.x), std::max(c.y, d.y), c0, r0, c1, r1);
    if (int64_t(c1 - c0 + 1) * (r1 - r0 + 1) > 64) {
      // A long edge goes into the cells its line passes, as a long segment
      // asks them.
      each_line_cell(c, d, [&](size_t cell) { return visit(cell), false; });
      return true;
    }
    for (int32_t r = r0; r <= r1; ++r)
      for (int32_t col = c0; col <= c1; ++col) visit(size_t(r) * size_t(fSide) + size_t(col));
    return true;
  };
  // An edge with an end that is not finite belongs to no cell; it is kept in a separate list that
  // crosses_uncached tests in full.
  for (int32_t i = 0; i < m; ++i)
    if (!each_cell(i, [&](size_t cell) { ++count[cell + 1]; })) fEverywhere.push_back(i);
  // The running sum turns counts into start positions. Three cells with 2, 0 and 3 edges are
  // stored as 0, 2, 0, 3 and become 0, 2, 2, 5, so the third cell owns entries 2 to 4.
  for (size_t k = 1; k < count.size(); ++k) count[k] += count[k - 1];
  // The copy must be taken before the filling pass, which moves count forward as it writes. That
  // pass visits the same cells as the counting pass, so each edge finds its slot reserved.
  fStart = count;
  fEdges.assign(size_t(count.back()), 0);
  for (int32_t i = 0; i < m; ++i) each_cell(i, [&](size_t cell) { fEdges[size_t(count[cell]++)] = i; });
}

bool OutlineIndex::built_for(const WorldPt* outline, int32_t m) const {
  if (outline != fSource || m != int32_t(fPts.size())) return false;
  // The caller may have changed points in place at the same address, so the coordinates are
  // compared as well. The comparison is by bytes: a zero that changed its sign counts as a change.
  return m == 0 || std::memcmp(outline, fPts.data(), sizeof(WorldPt) * size_t(m)) == 0;
}

void OutlineIndex::cells(double x0, double y0, double x1, double y1, int32_t& c0, int32_t& r0, int32_t& c1,
                         int32_t& r1) const {
  auto at = [&](double v, double origin, double size) {
    double k = std::floor((v - origin) / size);
    if (!(k > 0)) return int32_t(0);  // also NaN from overflowing extents
    // The limit is applied while the value is still a double, since converting one beyond the
    // range of int32_t is undefined. Coordinates outside the grid end up in its border cells.
    return k > fSide - 1 ? fSide - 1 : int32_t(k);
  };
  c0 = at(x0 - Margin(x0), fX0, fCellW), c1 = at(x1 + Margin(x1), fX0, fCellW);
  r0 = at(y0 - Margin(y0), fY0, fCellH), r1 = at(y1 + Margin(y1), fY0, fCellH);
}

bool OutlineIndex::crosses_edge(const WorldPt& a, const WorldPt& b, int32_t i) const {
  int32_t m = int32_t(fPts.size());
  const WorldPt &c = fPts[size_t(i)], &d = fPts[size_t(i + 1 == m ? 0 : i + 1)];
  if (NearPt(a, c) || NearPt(a, d) || NearPt(b, c) || NearPt(b, d)) return false;
  // A crossing is reported only at a point within 1e-10 of both segments'
  // boxes: boxes farther apart than that never cross (NaN falls through to
  // the full test).
  constexpr double kApart = 1e-9;
  if (std::min(a.x, b.x) > std::max(c.x, d.x) + kApart || std::min(c.x, d.x) > std::max(a.x, b.x) + kApart ||
      std::min(a.y, b.y) > std::max(c.y, d.y) + kApart || std::min(c.y, d.y) > std::max(a.y, b.y) + kApart)
    return false;
  bool parallel = false, within = false;
  WorldPt p;
  kx_line_intersection_2d(a, b, c, d, parallel, within, p);
  return !parallel && within;
}

bool OutlineIndex::crosses_in_cell(const WorldPt& a, const WorldPt& b, size_t cell) const {
  for (int32_t k = fStart[cell]; k < fStart[cell + 1]; ++k) {
    int32_t i = fEdges[size_t(k)];
    // An edge is listed in each cell it passes; the stamp makes one query test it once. These
    // marks change inside const methods, so two threads must not query one index at the same time.
    if (fSeen[size_t(i)] == fStamp) continue;
    fSeen[size_t(i)] = fStamp;
    if (crosses_edge(a, b, i)) return true;
  }
  return false;
}

bool OutlineIndex::crosses(const WorldPt& a, const WorldPt& b) const {
  Key k;
  // The key is the exact bits of the four coordinates, so ab and ba are remembered as separate
  // questions.
  std::memcpy(&k.v[0], &a.x, 8), std::memcpy(&k.v[1], &a.y, 8), std::memcpy(&k.v[2], &b.x, 8), std::memcpy(&k.v[3], &b.y, 8);
  auto it = fAnswers.find(k);
  if (it != fAnswers.end()) return it->second;
  bool answer = crosses_uncached(a, b);
  fAnswers.emplace(k, answer);
  return answer;
}

bool OutlineIndex::crosses_uncached(const WorldPt& a, const WorldPt& b) const {
  int32_t m = int32_t(fPts.size());
  if (m == 0) return false;
  // A segment without a finite box is asked of every edge, as before.
  if (!Finite(a) || !Finite(b) || fSide == 0) {
    for (int32_t i = 0; i < m; ++i)
      if (crosses_edge(a, b, i)) return true;
    return false;
  }
  for (int32_t i : fEverywhere)
    if (crosses_edge(a, b, i)) return true;
  // A new stamp makes all earlier marks stale without touching them. When the counter wraps to 0
  // the marks are cleared and it restarts at 1, or an old mark could match and hide an edge.
  if (++fStamp == 0) std::fill(fSeen.begin(), fSeen.end(), 0), fStamp = 1;
  double xa = std::min(a.x, b.x), xb = std::max(a.x, b.x), ya = std::min(a.y, b.y), yb = std::max(a.y, b.y);
  int32_t c0, r0, c1, r1;
  cells(xa, ya, xb, yb, c0, r0, c1, r1);
  if (int64_t(c1 - c0 + 1) * (r1 - r0 + 1) <= 16) {
    for (int32_t r = r0; r <= r1; ++r)
      for (int32_t col = c0; col <= c1; ++col)
        if (crosses_in_cell(a, b, size_t(r) * size_t(fSide) + size_t(col))) return true;
    return false;
  }
  // A long segment: row by row, only the cells its line passes.
  return each_line_cell(a, b, [&](size_t cell) { return crosses_in_cell(a, b, cell); });
}

// The order used throughout: larger y first, then larger x when level. A horizontal edge thus has
// an upper end too, its right one: (5, 2) is above (3, 2).
bool Seidel::above(const WorldPt& p, const WorldPt& q) {
  return p.y > q.y + kEps || (Level(p.y, q.y) && p.x > q.x);
}
bool Seidel::above_or_level(const WorldPt& p, const WorldPt& q) {
  return p.y > q.y + kEps || (Level(p.y, q.y) && p.x >= q.x);
}
bool Seidel::below(const WorldPt& p, const WorldPt& q) {
  return p.y < q.y - kEps || (Level(p.y, q.y) && p.x < q.x);
}
bool Seidel::equal(const WorldPt& p, const WorldPt& q) { return Level(p.y, q.y) && Level(p.x, q.x); }

namespace {
WorldPt Higher(const WorldPt& p, const WorldPt& q) {
  if (p.y > q.y + kEps) return p;
  if (Level(p.y, q.y) && p.x > q.x + kEps) return p;
  return q;
}
WorldPt Lower(const WorldPt& p, const WorldPt& q) {
  if (p.y < q.y - kEps) return p;
  if (Level(p.y, q.y) && p.x < q.x) return p;
  return q;
}
}  // namespace

Seidel::Seidel() {
  fTriangles.reserve(size_t(kMaxVertices));
  fStack.reserve(size_t(kStackSlots));
}

// An index out of range records the failure and yields a blank scratch record, so a chain of link
// updates can run on without touching real entries. What is written there is lost; callers must
// test fFailed before they rely on a result.
trapezoid_rec& Seidel::T(int32_t t) {
  if (t <= 0 || t >= kTrapezoidSlots) {
    fFailed = true;
    fScratchTrapezoid = trapezoid_rec{};
    return fScratchTrapezoid;
  }
  return fTrapezoids[size_t(t)];
}
const trapezoid_rec& Seidel::T(int32_t t) const {
  if (t <= 0 || t >= kTrapezoidSlots) {
    fFailed = true;
    return fScratchTrapezoid;
  }
  return fTrapezoids[size_t(t)];
}
query_node& Seidel::Q(int32_t q) {
  if (q <= 0 || q >= kNodeSlots) {
    fFailed = true;
    fScratchNode = query_node{};
    return fScratchNode;
  }
  return fNodes[size_t(q)];
}

// Entries are cleared as they are handed out, which leaves every entry of a
// run as the cleared tables would.
int32_t Seidel::new_node() {
  if (gNextNode <= kNodeSlots - 1) {
    fNodes[size_t(gNextNode)] = query_node{};
    return gNextNode++;
  }
  fFailed = true;
  return -1;
}

// Numbering starts at 1, so a neighbour or edge of zero or less means there is none. Status 1
// marks a trapezoid in use; merge_split_trapezoids sets 2 on one that was absorbed, and its number
// is not handed out again.
int32_t Seidel::new_trapezoid() {
  if (gNextTrapezoid <= kTrapezoidSlots - 1) {
    trapezoid_rec& t = fTrapezoids[size_t(gNextTrapezoid)];
    t = trapezoid_rec{};
    t.left_edge = t.right_edge = -1;
    t.status = 1;
    return gNextTrapezoid++;
  }
  fFailed = true;
  return -1;
}

void Seidel::load(const WorldPt* points, int32_t n) {
  fCount = n;
  // Segments count from 1 while points count from 0. With n = 4, segment 4 runs from points[3]
  // back to points[0]. Segment i starts at vertex i, which lets the later steps use an edge number
  // as the number of its first vertex.
  for (int32_t i = 1; i <= n; ++i) {
    segment_rec& s = fSegments[size_t(i)];
    s = segment_rec{};
    s.from = points[i - 1];
    s.to = points[i % n];
  }
}

void Seidel::shuffle_segments(int32_t n, std::minstd_rand& random) {
  // A local list of 0..n, fixed in size: nothing is allocated while the
  // structure is built.
  std::array<int32_t, size_t(kMaxVertices) + 1> list;
  for (int32_t i = 0; i <= n; ++i) list[size_t(i)] = i;
  size_t start = 0;
  // Each draw takes one of the entries not yet used and fills its place with the first of them.
  // With n = 3 and r = 2, the 3 is taken, 1 moves into its place, and 2 and 1 remain.
  for (int32_t i = 1; i <= n; ++i) {
    uint32_t left = uint32_t(n + 1 - i);
    size_t r = size_t(random() % left);
    gOrder[size_t(i)] = list[start + r + 1];
    if (r != 0) list[start + r + 1] = list[start + 1];
    ++start;
  }
  gOrderPos = 1;
}

bool Seidel::point_left_of_segment(int32_t s, const WorldPt& p) const {
  const segment_rec& g = fSegments[size_t(s)];
  const WorldPt& a = g.from;
  const WorldPt& b = g.to;
  // At the height of an end, x is compared with that end directly, which also gives horizontal
  // segments a defined answer.
  if (Level(b.y, p.y)) return p.x < b.x;
  if (Level(a.y, p.y)) return p.x < a.x;
  double area;
  // The area is taken from the lower end towards the upper one, so the sign does not depend on how
  // the segment is stored. For (0, 0) to (0, 4) and p = (-1, 2) it is 4, so p is to the left.
  if (above(b, a))
    area = (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
  else
    area = (a.x - b.x) * (p.y - b.y) - (p.x - b.x) * (a.y - b.y);
  return area > 0;
}

// Descends the query structure from start to a leaf and answers its trapezoid. At a point node,
// kind 2, hi_child is above and lo_child below; at an edge node, kind 1, lo_child is left and
// hi_child right. An answer of 0 means none was found.
int32_t Seidel::locate_point(const WorldPt& p, const WorldPt& other, int32_t start) const {
  int32_t r = start;
  for (int guard = 0; guard < kNodeSlots; ++guard) {
    if (r <= 0 || r >= kNodeSlots) {
      fFailed = true;
      return 0;
    }
    const query_node& q = fNodes[size_t(r)];
    switch (q.kind) {
      case 3:
        return q.trapezoid;
      case 2:
        if (above(p, q.point))
          r = q.hi_child;
        else if (equal(p, q.point))
          r = above(other, q.point) ? q.hi_child : q.lo_child;
        else
          r = q.lo_child;
        break;
      case 1: {
        const segment_rec& g = fSegments[size_t(q.edge)];
        // An end of the stored edge lies on neither side of it, so the other end of the asking
        // segment decides. If both are level, the direction in x is used instead.
        if (equal(p, g.from) || equal(p, g.to)) {
          if (Level(p.y, other.y))
            r = other.x < p.x ? q.lo_child : q.hi_child;
          else
            r = point_left_of_segment(q.edge, other) ? q.lo_child : q.hi_child;
        } else {
          r = point_left_of_segment(q.edge, p) ? q.lo_child : q.hi_child;
        }
        break;
      }
      default:
        return 0;
    }
  }
  fFailed = true;
  return 0;
}

int32_t Seidel::start_structure(int32_t s) {
  // Resetting the counters makes the root node number 1, which point_in_triangulated_polygon
  // relies on as its starting node.
  gNextNode = gNextTrapezoid = 1;
  segment_rec& g = fSegments[size_t(s)];
  int32_t r1 = new_node(), r2 = new_node(), r3 = new_node(), r4 = new_node(), r5 = new_node(), r6 = new_node(),
          r7 = new_node();
  query_node &n1 = fNodes[size_t(r1)], &n2 = fNodes[size_t(r2)], &n3 = fNodes[size_t(r3)], &n4 = fNodes[size_t(r4)],
             &n5 = fNodes[size_t(r5)], &n6 = fNodes[size_t(r6)], &n7 = fNodes[size_t(r7)];
  n1.kind = 2;
  n1.point = Higher(g.from, g.to);
  n1.hi_child = r2;
  n1.lo_child = r3;
  n2.kind = 3;
  n2.parent = r1;
  n3.kind = 2;
  n3.point = Lower(g.from, g.to);
  n3.parent = r1;
  n3.lo_child = r4;
  n3.hi_child = r5;
  n4.kind = 3;
  n4.parent = r3;
  n5.kind = 1;
  n5.edge = s;
  n5.parent = r3;
  n5.lo_child = r6;
  n5.hi_child = r7;
  n6.kind = 3;
  n6.parent = r5;
  n7.kind = 3;
  n7.parent = r5;

  int32_t t1 = new_trapezoid(), t2 = new_trapezoid(), t3 = new_trapezoid(), t4 = new_trapezoid();
  trapezoid_rec &a = fTrapezoids[size_t(t1)], &b = fTrapezoids[size_t(t2)], &c = fTrapezoids[size_t(t3)],
                &d = fTrapezoids[size_t(t4)];
  // The first segment divides the plane into four: a to its left, b to its right, c below its
  // lower end and d above its upper end. The outermost limits are infinite, so every finite point
  // falls into one of them.
  a.top = b.top = d.bottom = n1.point;
  a.bottom = b.bottom = c.top = n3.point;
  d.top = Pt(HUGE_VAL, HUGE_VAL);
  c.bottom = Pt(-HUGE_VAL, -HUGE_VAL);
  a.right_edge = b.left_edge = s;
  a.up1 = b.up1 = t4;
  a.down1 = b.down1 = t3;
  d.down1 = c.up1 = t1;
  d.down2 = c.up2 = t2;
  a.leaf = r6;
  b.leaf = r7;
  c.leaf = r4;
  d.leaf = r2;
  a.status = b.status = c.status = d.status = 1;
  n2.trapezoid = t4;
  n4.trapezoid = t3;
  n6.trapezoid = t1;
  n7.trapezoid = t2;
  g.inserted = 1;
  return r1;
}

// Moves the starting nodes of a waiting segment down to the leaves that now hold its ends, so
// later searches are short. The stored numbers stay usable because an insertion turns a leaf into
// an inner node in place, and searching on from there reaches the new leaves.
void Seidel::refresh_roots(int32_t s) {
  segment_rec& g = fSegments[size_t(s)];
  if (g.inserted) return;
  g.from_root = T(locate_point(g.from, g.to, g.from_root)).leaf;
  g.to_root = T(locate_point(g.to, g.from, g.to_root)).leaf;
}

bool Seidel::build_trapezoids(int32_t n) {
  fFailed = false;
  int32_t first = gOrder[size_t(gOrderPos++)];
  fRoot = start_structure(first);
  for (int32_t i = 1; i <= n; ++i) fSegments[size_t(i)].from_root = fSegments[size_t(i)].to_root = fRoot;
  int32_t levels = LogStar(n);
  // For n = 16 the phases insert positions 2 to 4, 5 to 8 and 9 to 16; position 1 was placed by
  // start_structure. After each phase the starting nodes of the segments still waiting are
  // refreshed.
  for (int32_t h = 1; h <= levels && !fFailed; ++h) {
    for (int32_t i = PhaseEnd(n, h - 1) + 1; i <= PhaseEnd(n, h) && !fFailed; ++i)
      insert_segment(gOrder[size_t(gOrderPos++)]);
    for (int32_t i = 1; i <= n && !fFailed; ++i) refresh_roots(i);
  }
  for (int32_t i = PhaseEnd(n, levels) + 1; i <= n && !fFailed; ++i) insert_segment(gOrder[size_t(gOrderPos++)]);
  return !fFailed;
}

bool Seidel::insert_segment(int32_t segnum) {
  // A working copy, so that putting the upper end first does not change the stored direction,
  // which later tells the inside from the outside.
  segment_rec s = fSegments[size_t(segnum)];
  bool swapped = false;
  if (above(s.to, s.from)) {
    std::swap(s.from, s.to);
    std::swap(s.from_root, s.to_root);
    swapped = true;
  }
  const WorldPt& upper = s.from;
  const WorldPt& lower = s.to;
  // The neighbour in the outline that shares each end. If it was inserted before, that end is
  // already a point of the structure and needs no horizontal split.
  int32_t atUpper = swapped ? next_segment(segnum) : prev_segment(segnum);
  int32_t atLower = swapped ? prev_segment(segnum) : next_segment(segnum);
  bool upperIn = fSegments[size_t(atUpper)].inserted != 0;
  bool lowerIn = fSegments[size_t(atLower)].inserted != 0;

  // Splits tu horizontally at p: tu above, the new trapezoid below.
  auto split = [&](int32_t tu, const WorldPt& p) -> int32_t {
    int32_t tl = new_trapezoid();
    if (tl < 0) return -1;
    T(tl) = T(tu);
    T(tl).status = 1;
    T(tu).bottom = T(tl).top = p;
    T(tu).down1 = tl;
    T(tu).down2 = 0;
    T(tl).up1 = tu;
    T(tl).up2 = 0;
    // The trapezoids below tu now touch the new lower part, so their upward links must move from
    // tu to tl.
    for (int32_t d : {T(tl).down1, T(tl).down2}) {
      if (d <= 0) continue;
      if (T(d).up1 == tu) T(d).up1 = tl;
      if (T(d).up2 == tu) T(d).up2 = tl;
    }
    int32_t i1 = new_node(), i2 = new_node();
    if (i1 < 0 || i2 < 0) return -1;
    int32_t sk = T(tu).leaf;
    // The old leaf becomes the point node and two new leaves hang below it. Its number is kept,
    // since parents and stored starting nodes still refer to it.
    query_node& k = Q(sk);
    k.kind = 2;
    k.point = p;
    k.edge = segnum;
    k.lo_child = i2;
    k.hi_child = i1;
    Q(i1).kind = 3;
    Q(i1).trapezoid = tu;
    Q(i1).parent = sk;
    Q(i2).kind = 3;
    Q(i2).trapezoid = tl;
    Q(i2).parent = sk;
    T(tu).leaf = i1;
    T(tl).leaf = i2;
    return tl;
  };

  int32_t tfirst, tlast;
  bool bottomTriangle = false;
  if (!upperIn) {
    int32_t tu = locate_point(upper, lower, s.from_root);
    tfirst = split(tu, upper);
  } else {
    tfirst = locate_point(upper, lower, s.from_root);
  }
  if (fFailed || tfirst <= 0) return fFailed = true, false;
  if (!lowerIn) {
    // The first split may have turned this starting node into an inner node; the search simply
    // continues down from there.
    int32_t tu = locate_point(lower, upper, s.to_root);
    if (split(tu, lower) < 0) return fFailed = true, false;
    // split leaves tu as the part above the point, so this is the last trapezoid the segment
    // passes.
    tlast = tu;
  } else {
    tlast = locate_point(lower, upper, s.to_root);
    bottomTriangle = true;
  }
  if (fFailed || tlast <= 0) return fFailed = true, false;

  int32_t tfirstRight = 0, tlastRight = 0;
  int32_t t = tfirst;
  int32_t triangleEdge = swapped ? prev_segment(segnum) : next_segment(segnum);
  // Walks down from the upper end and cuts each trapezoid on the way: t stays the left part and tn
  // becomes the right one. It stops below the bottom of tlast.
  while (t > 0 && above_or_level(T(t).bottom, T(tlast).bottom)) {
    if (fFailed) return false;
    int32_t sk = T(t).leaf;
    int32_t i1 = new_node(), i2 = new_node();
    int32_t tn = new_trapezoid();
    if (i1 < 0 || i2 < 0 || tn < 0) return fFailed = true, false;
    query_node& k = Q(sk);
    k.kind = 1;
    k.edge = segnum;
    k.lo_child = i1;
    k.hi_child = i2;
    Q(i1).kind = 3;
    Q(i1).trapezoid = t;
    Q(i1).parent = sk;
    Q(i2).kind = 3;
    Q(i2).trapezoid = tn;
    Q(i2).parent = sk;
    // The walk keeps the right-hand part of the first and last trapezoid, as the right side is
    // merged separately afterwards.
    if (t == tfirst) tfirstRight = tn;
    if (equal(T(t).bottom, T(tlast).bottom)) tlastRight = tn;
    T(tn) = T(t);
    T(tn).status = 1;
    T(t).leaf = i1;
    T(tn).leaf = i2;
    int32_t tSaved = t, tnSaved = tn;

    // A trapezoid with no lower neighbour ends the walk.
    if (T(t).down1 <= 0 && T(t).down2 <= 0) break;

    // The upper side: the same whichever way the edge leaves below.
    auto upperSide = [&]() {
      trapezoid_rec& a = T(t);
      trapezoid_rec& b = T(tn);
      if (a.up1 > 0 && a.up2 > 0) {
        // The step above gave this trapezoid a third upper neighbour, parked in saved_up. If it
        // lay on the right, the left part gets one neighbour and the right part two; otherwise it
        // is the other way round.
        if (a.saved_up > 0) {
          if (a.saved_side == kLeft) {
            b.up1 = a.up2;
            a.up2 = -1;
            b.up2 = a.saved_up;
            T(a.up1).down1 = t;
            T(b.up1).down1 = tn;
            T(b.up2).down1 = tn;
          } else {
            b.up2 = -1;
            b.up1 = a.up2;
            a.up2 = a.up1;
            a.up1 = a.saved_up;
            T(a.up1).down1 = t;
            T(a.up2).down1 = t;
            T(b.up1).down1 = tn;
          }
          a.saved_up = b.saved_up = 0;
        } else {
          b.up1 = a.up2;
          a.up2 = b.up2 = -1;
          T(b.up1).down1 = tn;
        }
      } else {
        int32_t u = a.up1;
        if (u <= 0) return;
        int32_t d1 = T(u).down1, d2 = T(u).down2;
        if (d1 > 0 && d2 > 0) {
          // Here the segment starts at a vertex already joined to another edge, so one part is a
          // triangle with its tip at that vertex and has nothing above. If the segment runs to the
          // right of that edge, the left part is the triangle; otherwise the right part is.
          if (T(d1).right_edge > 0 && !point_left_of_segment(T(d1).right_edge, lower)) {
            a.up1 = a.up2 = b.up2 = -1;
            T(b.up1).down2 = tn;
          } else {
            b.up1 = b.up2 = a.up2 = -1;
            T(a.up1).down1 = t;
          }
        } else {
          T(u).down1 = t;
          T(u).down2 = tn;
        }
      }
    };

    bool atBottom = equal(T(t).bottom, T(tlast).bottom) && bottomTriangle;
    // One trapezoid below, through the field below: t and tn become its
    // upper neighbours, or at a bottom triangle one of them does.
    auto oneBelow = [&](int32_t trapezoid_rec::*below) {
      upperSide();
      if (atBottom) {
        // The segment ends at a vertex already present. If it comes in from the left of the edge
        // there, the right part is closed in between the two and has no lower neighbour; otherwise
        // the left part is, and its cleared link ends the walk.
        if (triangleEdge > 0 && point_left_of_segment(triangleEdge, upper)) {
          T(T(t).*below).up1 = t;
          T(tn).down1 = T(tn).down2 = -1;
        } else {
          T(T(tn).*below).up2 = tn;
          T(t).down1 = T(t).down2 = -1;
        }
      } else {
        trapezoid_rec& d = T(T(t).*below);
        // With two upper neighbours already linked, t is about to become two, which makes three.
        // The one that is not t is parked together with its side, until upperSide deals it out
        // when the walk reaches d.
        if (d.up1 > 0 && d.up2 > 0) {
          if (d.up1 == t) {
            d.saved_up = d.up2;
            d.saved_side = kLeft;
          } else {
            d.saved_up = d.up1;
            d.saved_side = kRight;
          }
        }
        d.up1 = t;
        d.up2 = tn;
      }
      t = T(t).*below;
    };
    if (T(t).down1 > 0 && T(t).down2 <= 0) {
      oneBelow(&trapezoid_rec::down1);
    } else if (T(t).down1 <= 0 && T(t).down2 > 0) {
      oneBelow(&trapezoid_rec::down2);
    } else {
      bool entersDown1;
      const WorldPt bottom = T(t).bottom;
      // At the height of the upper end no interpolation is needed, and a horizontal segment would
      // divide by zero below.
      if (Level(bottom.y, upper.y)) {
        entersDown1 = bottom.x > upper.x;
      } else {
        // Finds where the segment crosses the bottom line and compares it with the vertex there.
        // From (0, 4) to (4, 0) with that vertex at (3, 2), f is 0.5 and the crossing is at x = 2,
        // so the walk goes on into the left one, down1.
        double f = (bottom.y - upper.y) / (lower.y - upper.y);
        WorldPt cut = Pt(upper.x + f * (lower.x - upper.x), bottom.y);
        entersDown1 = below(cut, bottom);
      }
      upperSide();
      int32_t next;
      trapezoid_rec& a = T(t);
      // The segment ends exactly between the two lower neighbours, so each part keeps one of them,
      // and next becomes -1, which ends the walk.
      if (atBottom) {
        T(a.down1).up1 = t;
        T(a.down1).up2 = -1;
        T(a.down2).up1 = tn;
        T(a.down2).up2 = -1;
        T(tn).down1 = a.down2;
        a.down2 = T(tn).down2 = -1;
        next = a.down2;
      } else if (entersDown1) {
        // The segment goes on into the left neighbour, which therefore lies below both parts. The
        // right part also keeps down2, copied from t.
        T(a.down1).up1 = t;
        T(a.down1).up2 = tn;
        T(a.down2).up1 = tn;
        T(a.down2).up2 = -1;
        a.down2 = -1;
        next = a.down1;
      } else {
        // The mirrored case: the left part keeps both lower neighbours, the right part only the
        // right one.
        T(a.down1).up1 = t;
        T(a.down1).up2 = -1;
        T(a.down2).up1 = t;
        T(a.down2).up2 = tn;
        T(tn).down1 = a.down2;
        T(tn).down2 = -1;
        next = a.down2;
      }
      t = next;
    }
    // The new borders are entered only now because upperSide still tests the old right edge,
    // possibly of t itself. With the new segment there, its own lower end would be tested against
    // it and the wrong part taken for the triangle.
    T(tSaved).right_edge = segnum;
    T(tnSaved).left_edge = segnum;
  }
  if (fFailed) return false;
  // A walk ended before the lower end's height (an outline that crosses
  // itself) leaves no last trapezoid on the right: merging down to one that
  // does not exist would take entry 0, never a trapezoid, as the bound and
  // merge by whatever it holds. The run fails instead.
  if (tlastRight <= 0) return fFailed = true, false;
  // The walk has cut each side at every height it passed. Each side is now joined again where two
  // neighbouring pieces have the same borders.
  merge_split_trapezoids(segnum, tfirst, tlast, kLeft);
  merge_split_trapezoids(segnum, tfirstRight, tlastRight, kRight);
  fSegments[size_t(segnum)].inserted = 1;
  return !fFailed;
}

void Seidel::merge_split_trapezoids(int32_t s, int32_t first, int32_t last, int side) {
  int32_t t = first;
  while (t > 0 && !fFailed && above_or_level(T(t).bottom, T(last).bottom)) {
    // Of the two lower neighbours, the one that borders on s is the next piece on this side.
    int32_t next = T(t).down1;
    bool ok = next > 0 && (side == kLeft ? T(next).right_edge : T(next).left_edge) == s;
    if (!ok) {
      next = T(t).down2;
      ok = next > 0 && (side == kLeft ? T(next).right_edge : T(next).left_edge) == s;
    }
    // Equal borders on both sides mean that only a cut separates the two, so t takes over the
    // lower one. After joining, t stays where it is, because the piece below that may belong to it
    // as well.
    if (ok && T(t).left_edge == T(next).left_edge && T(t).right_edge == T(next).right_edge) {
      // The search must reach t where it used to reach the absorbed piece, so t's leaf is hung
      // there too. A leaf can thus be reached along several paths, while its parent field still
      // names the first.
      int32_t parent = Q(T(next).leaf).parent;
      if (Q(parent).lo_child == T(next).leaf)
        Q(parent).lo_child = T(t).leaf;
      else
        Q(parent).hi_child = T(t).leaf;
      T(t).down1 = T(next).down1;
      T(t).down2 = T(next).down2;
      for (int32_t d : {T(t).down1, T(t).down2}) {
        if (d <= 0) continue;
        if (T(d).up1 == next)
          T(d).up1 = t;
        else if (T(d).up2 == next)
          T(d).up2 = t;
      }
      T(t).bottom = T(next).bottom;
      // The record stays readable, which matters because the loop goes on reading the bottom of
      // last even after last was absorbed.
      T(next).status = 2;
    } else {
      t = next;
    }
  }
}

// Needs the structure of the latest run. A trapezoid open on one side is outside; otherwise its
// right edge must run upwards, as it does when the outline is counterclockwise.
bool Seidel::point_in_triangulated_polygon(const WorldPt& p) const {
  WorldPt q = p;
  int32_t t = locate_point(q, q, 1);
  if (t <= 0 || t >= kTrapezoidSlots) return false;
  const trapezoid_rec& r = fTrapezoids[size_t(t)];
  if (r.status == 2 || r.left_edge <= 0 || r.right_edge <= 0) return false;
  const segment_rec& g = fSegments[size_t(r.right_edge)];
  return above_or_level(g.to, g.from);
}

// ---- Monotone pieces --------------------------------------------------

bool Seidel::inside(int32_t t) const {
  const trapezoid_rec& r = fTrapezoids[size_t(t)];
  if (r.status == 2 || r.left_edge <= 0 || r.right_edge <= 0) return false;
  bool triangle = (r.up1 <= 0 && r.up2 <= 0) || (r.down1 <= 0 && r.down2 <= 0);
  if (!triangle) return false;
  const segment_rec& g = fSegments[size_t(r.right_edge)];
  return above(g.to, g.from);
}

// A number that falls as the counterclockwise turn from next to p1 grows, without any inverse
// cosine: 0 degrees gives 1, 90 gives 0, 180 gives -1, 270 gives -2, and just under 360 almost -3.
double Seidel::pseudo_angle(const WorldPt& p0, const WorldPt& next, const WorldPt& p1) {
  double d0x = next.x - p0.x, d0y = next.y - p0.y;
  double d1x = p1.x - p0.x, d1y = p1.y - p0.y;
  double cross = d0x * d1y - d1x * d0y;
  double dot = d0x * d1x + d0y * d1y;
  double l0 = std::sqrt(d0x * d0x + d0y * d0y), l1 = std::sqrt(d1x * d1x + d1y * d1y);
  if (cross >= 0) return dot / l0 / l1;
  return -dot / l0 / l1 - 2;
}

// Cuts the ring of piece m along the diagonal from a to b. Piece m keeps what lies to the left of
// that direction in a counterclockwise outline, and the returned new piece gets the rest, so
// callers choose who keeps the old number by the order of a and b.
int32_t Seidel::cut_monotone_piece(int32_t m, int32_t a, int32_t b) {
  int32_t mNew = ++fPieceCount;
  if (mNew >= kPieceSlots) {
    fFailed = true;
    return mNew;
  }
  // An invalid vertex uses up a number without giving it a start link; triangulate_monotone_pieces
  // passes over such entries.
  if (a <= 0 || b <= 0 || a > fCount || b > fCount) return mNew;
  vertex_rec& va = fVertices[size_t(a)];
  vertex_rec& vb = fVertices[size_t(b)];
  // A vertex touched by earlier cuts appears in several rings. The link with the smallest turn
  // towards the other end is the one whose corner contains the diagonal. Starting at -4 lets any
  // real angle win, while the NaN of coinciding points never does.
  auto choose = [&](const vertex_rec& v, const vertex_rec& toward) {
    double best = -4;
    int slot = -1;
    for (int i = 0; i < 4; ++i) {
      int32_t nv = v.next_vertex[i];
      if (nv <= 0) continue;
      double angle = pseudo_angle(v.pt, fVertices[size_t(nv)].pt, toward.pt);
      if (angle > best) {
        best = angle;
        slot = i;
      }
    }
    return slot;
  };
  int ip = choose(va, vb), iq = choose(vb, va);
  if (ip < 0 || iq < 0 || va.used >= 4 || vb.used >= 4 || fLinkCount + 2 >= kLinkSlots) {
    fFailed = true;
    return mNew;
  }
  int32_t p = va.link_at[ip], q = vb.link_at[iq];
  int32_t i = ++fLinkCount, j = ++fLinkCount;
  chain_link &li = fLinks[size_t(i)], &lj = fLinks[size_t(j)];
  li = chain_link{};
  lj = chain_link{};
  li.vertex = a;
  lj.vertex = b;
  // The old successor of p must be read before p is linked to q. Cutting the ring 1, 2, 3, 4 from
  // 1 to 3 leaves 1, 3, 4 in piece m, while links 5 and 6 copy vertices 1 and 3 and close the ring
  // 1, 2, 3.
  li.succ = fLinks[size_t(p)].succ;
  fLinks[size_t(li.succ)].pred = i;
  li.pred = j;
  lj.succ = i;
  lj.pred = fLinks[size_t(q)].pred;
  fLinks[size_t(lj.pred)].succ = j;
  fLinks[size_t(p)].succ = q;
  fLinks[size_t(q)].pred = p;
  // next_vertex repeats the vertex behind each link and must follow the new rings, since choose
  // measures its angles from it.
  va.next_vertex[ip] = b;
  va.link_at[va.used] = i;
  va.next_vertex[va.used] = fLinks[size_t(li.succ)].vertex;
  vb.link_at[vb.used] = j;
  vb.next_vertex[vb.used] = a;
  ++va.used;
  ++vb.used;
  // Both starts are set anew, because the link where m began may now belong to the new ring.
  fPieceStart[size_t(m)] = p;
  fPieceStart[size_t(mNew)] = i;
  return mNew;
}

int32_t Seidel::split_into_monotone(int32_t n) {
  // Only the entries this run can reach: vertices and links 1..n (later
  // links are set when made), the trapezoids handed out, the pieces.
  std::fill(fVertices.begin(), fVertices.begin() + n + 1, vertex_rec{});
  std::fill(fVisited.begin(), fVisited.begin() + gNextTrapezoid, 0);
  std::fill(fLinks.begin(), fLinks.begin() + n + 1, chain_link{});
  std::fill(fPieceStart.begin(), fPieceStart.end(), 0);
  int32_t start = -1;
  for (int32_t t = 1; t < gNextTrapezoid && t < kTrapezoidSlots; ++t)
    if (inside(t)) {
      start = t;
      break;
    }
  for (int32_t i = 1; i <= n; ++i) {
    // One ring through all vertices, link i standing for vertex i; the lines after the loop close
    // it between n and 1. Cuts append further links behind these.
    fLinks[size_t(i)] = chain_link{i, i + 1, i - 1, false};
    vertex_rec& v = fVertices[size_t(i)];
    v.pt = fSegments[size_t(i)].from;
    v.next_vertex[0] = i + 1;
    v.link_at[0] = i;
    v.used = 1;
  }
  fLinks[1].pred = n;
  fLinks[size_t(n)].succ = 1;
  fVertices[size_t(n)].next_vertex[0] = 1;
  fLinkCount = n;
  fPieceCount = 0;
  fPieceStart[0] = 1;
  // No inside trapezoid: a polygon without triangles.
  if (start < 0) return 0;
  const trapezoid_rec& s = fTrapezoids[size_t(start)];
  if (s.up1 > 0)
    walk_trapezoids(0, start, s.up1, kFromAbove);
  else if (s.down1 > 0)
    walk_trapezoids(0, start, s.down1, kFromBelow);
  // Pieces count from 0 and fPieceCount is the last number used, so one more is the number of
  // entries to go through.
  return ++fPieceCount;
}

bool Seidel::walk_trapezoids(int32_t piece, int32_t trapezoid, int32_t cameFrom, int32_t direction) {
  // The walk as a depth-first search on an explicit stack: each visited
  // trapezoid pushes its calls in reverse, so they run in the order a
  // recursive walk would make them.
  struct Call {
    int32_t piece, t, from, dir;
  };
  std::vector<Call> stack;
  stack.push_back({piece, trapezoid, cameFrom, direction});
  while (!stack.empty() && !fFailed) {
    Call c = stack.back();
    stack.pop_back();
    int32_t t = c.t;
    // Neighbours are linked both ways, so a trapezoid can be pushed from several sides; only the
    // first visit cuts.
    if (t <= 0 || t >= kTrapezoidSlots || fVisited[size_t(t)]) continue;
    fVisited[size_t(t)] = 1;
    // In a counterclockwise outline the left edge runs down and the right edge up. The left edge
    // number is therefore also its upper vertex, the right edge number its lower vertex, and
    // next() gives the vertex at the other end.
    const trapezoid_rec r = fTrapezoids[size_t(t)];
    const int32_t m = c.piece, from = c.from, dir = c.dir;
    int32_t U1 = r.up1, U2 = r.up2, D1 = r.down1, D2 = r.down2;
    bool noneAbove = U1 <= 0 && U2 <= 0, twoAbove = U1 > 0 && U2 > 0;
    bool noneBelow = D1 <= 0 && D2 <= 0, twoBelow = D1 > 0 && D2 > 0;
    auto leftOf = [&](int32_t trap) { return trap > 0 ? fTrapezoids[size_t(trap)].left_edge : -1; };
    auto rightOf = [&](int32_t trap) { return trap > 0 ? fTrapezoids[size_t(trap)].right_edge : -1; };
    auto next = [&](int32_t e) { return e > 0 && e <= fCount ? e % fCount + 1 : -1; };
    const int32_t L = r.left_edge, R = r.right_edge;
    auto seg = [&](int32_t e) -> const segment_rec& { return fSegments[size_t(e > 0 && e <= fCount ? e : 0)]; };

    // Calls in order: x = trapezoid, p = piece (0 the current, 1 the new).
    struct Step {
      int32_t x;
      int p;
    };
    Step steps[4];
    int nsteps = 0;
    int32_t mNew = -1;
    auto up = [&](int32_t x, int p) { steps[nsteps++] = {x, p}; };
    auto cut = [&](int32_t a, int32_t b) { mNew = cut_monotone_piece(m, a, b); };

    if (noneAbove) {
      // The tip is at the top and a vertex lies in the middle of the bottom line: L starts at the
      // first and the left edge of D2 at the second. They are joined.
      if (twoBelow) {
        int32_t A = leftOf(D2), B = L;
        // The part the walk came from belongs to the current piece already. Swapping the ends of
        // the cut keeps its number on that side and gives the new one to the other.
        if (from == D2) {
          cut(B, A);
          up(D2, 0), up(D1, 1);
        } else {
          cut(A, B);
          up(D1, 0), up(D2, 1);
        }
      } else {
        up(U1, 0), up(U2, 0), up(D1, 0), up(D2, 0);
      }
    } else if (noneBelow) {
      // The tip is at the bottom, where R starts; the right edge of U1 starts at the vertex in the
      // middle of the top line.
      if (twoAbove) {
        int32_t A = R, B = rightOf(U1);
        if (from == U2) {
          cut(B, A);
          up(U2, 0), up(U1, 1);
        } else {
          cut(A, B);
          up(U1, 0), up(U2, 1);
        }
      } else {
        up(U1, 0), up(U2, 0), up(D1, 0), up(D2, 0);
      }
    } else if (twoAbove) {
      // Both lines have a vertex in the middle. The diagonal separates the left pair U1 and D1
      // from the right pair U2 and D2.
      if (twoBelow) {
        int32_t A = leftOf(D2), B = rightOf(U1);
        if ((dir == kFromBelow && from == D2) || (dir == kFromAbove && from == U2)) {
          cut(B, A);
          up(U2, 0), up(D2, 0), up(U1, 1), up(D1, 1);
        } else {
          cut(A, B);
          up(U1, 0), up(D1, 0), up(U2, 1), up(D2, 1);
        }
      } else if (L > 0 && equal(r.bottom, seg(L).to)) {
        int32_t A = rightOf(U1), B = next(L);
        if (dir == kFromAbove && from == U1) {
          cut(B, A);
          up(U1, 0), up(D1, 1), up(U2, 1), up(D2, 1);
        } else {
          cut(A, B);
          up(U2, 0), up(D1, 0), up(D2, 0), up(U1, 1);
        }
      } else {
        int32_t A = R, B = rightOf(U1);
        if (dir == kFromAbove && from == U2) {
          cut(B, A);
          up(U2, 0), up(D2, 1), up(D1, 1), up(U1, 1);
        } else {
          cut(A, B);
          up(U1, 0), up(D1, 0), up(D2, 0), up(U2, 1);
        }
      }
    } else {
      if (twoBelow) {
        // The middle vertex is below, and the top line is set either by the start of the left edge
        // or, in the other branch, by the end of the right edge.
        if (L > 0 && equal(r.top, seg(L).from)) {
          int32_t A = leftOf(D2), B = L;
          if (!(dir == kFromBelow && from == D1)) {
            cut(B, A);
            up(U2, 0), up(D2, 0), up(U1, 0), up(D1, 1);
          } else {
            cut(A, B);
            up(D1, 0), up(U1, 1), up(U2, 1), up(D2, 1);
          }
        } else {
          int32_t A = leftOf(D2), B = next(R);
          if (dir == kFromBelow && from == D2) {
            cut(B, A);
            up(D2, 0), up(U2, 1), up(U1, 1), up(D1, 1);
          } else {
            cut(A, B);
            up(U1, 0), up(D1, 0), up(U2, 0), up(D2, 1);
          }
        }
      } else if (L > 0 && R > 0 && equal(r.top, seg(L).from) && equal(r.bottom, seg(R).from)) {
        int32_t A = R, B = L;
        if (dir == kFromAbove) {
          cut(B, A);
          up(U1, 0), up(U2, 0), up(D2, 1), up(D1, 1);
        } else {
          cut(A, B);
          up(D2, 0), up(D1, 0), up(U1, 1), up(U2, 1);
        }
      } else if (L > 0 && R > 0 && equal(r.top, seg(R).to) && equal(r.bottom, seg(L).to)) {
        int32_t A = next(R), B = next(L);
        if (dir == kFromAbove) {
          cut(B, A);
          up(U1, 0), up(U2, 0), up(D2, 1), up(D1, 1);
        } else {
          cut(A, B);
          up(D2, 0), up(D1, 0), up(U1, 1), up(U2, 1);
        }
      } else {
        up(U1, 0), up(D1, 0), up(U2, 0), up(D2, 0);
      }
    }
    // The last entry pushed runs first, so pushing backwards keeps the listed order. Missing
    // neighbours are dropped here, which is why the cases above may list them.
    for (int k = nsteps - 1; k >= 0; --k) {
      int32_t x = steps[k].x;
      int32_t p = steps[k].p ? mNew : m;
      // An upper neighbour is reached from below, a lower one from above.
      int32_t d = (x == U1 || x == U2) && x > 0 ? kFromBelow : kFromAbove;
      if (x > 0) stack.push_back({p, x, t, d});
    }
    if (int32_t(stack.size()) > kTrapezoidSlots * 4) fFailed = true;
  }
  return !fFailed;
}

bool Seidel::triangulate_monotone_piece(int32_t top, int side) {
  int32_t n = fCount;
  fStack.clear();
  int32_t pos, v, end;
  // Side 2 starts at the top vertex and ends at its predecessor. Side 1 means that the edge after
  // the top leads straight to the lowest vertex; the work then starts at that vertex and follows
  // the long chain back up to the top.
  if (side == 2) {
    fStack.push_back(fLinks[size_t(top)].vertex);
    int32_t tmp = fLinks[size_t(top)].succ;
    fStack.push_back(fLinks[size_t(tmp)].vertex);
    pos = fLinks[size_t(tmp)].succ;
    v = fLinks[size_t(pos)].vertex;
    end = fLinks[size_t(fLinks[size_t(top)].pred)].vertex;
    if (end == 0) end = n;
  } else {
    int32_t tmp = fLinks[size_t(top)].succ;
    fStack.push_back(fLinks[size_t(tmp)].vertex);
    tmp = fLinks[size_t(tmp)].succ;
    fStack.push_back(fLinks[size_t(tmp)].vertex);
    pos = fLinks[size_t(tmp)].succ;
    v = fLinks[size_t(pos)].vertex;
    end = fLinks[size_t(top)].vertex;
  }
  auto P = [&](int32_t k) -> const WorldPt& { return fVertices[size_t(k)].pt; };
  for (int32_t guard = 0; (v != end || fStack.size() > 2); ++guard) {
    if (guard > 4 * kLinkSlots || v <= 0 || v > n) return fFailed = true, false;
    size_t k = fStack.size();
    if (k >= 2) {
      const WorldPt &a = P(fStack[k - 2]), &b = P(fStack[k - 1]), &c = P(v);
      // A positive area means the last two stacked vertices and v turn left, so the corner can be
      // cut off. v stays and is tested against the next pair, since one vertex may close several
      // triangles. In a convex ring 1, 2, 3, 4 from the top, this cuts 1, 2, 3 and leaves 1, 3, 4
      // for the end.
      if ((a.x - c.x) * (b.y - c.y) - (b.x - c.x) * (a.y - c.y) > 0) {
        fTriangles.push_back({{fStack[k - 2], fStack[k - 1], v}});
        fStack.pop_back();
        continue;
      }
    }
    if (int32_t(fStack.size()) >= kStackSlots) return fFailed = true, false;
    fStack.push_back(v);
    pos = fLinks[size_t(pos)].succ;
    v = fLinks[size_t(pos)].vertex;
  }
  if (fStack.size() < 2) return fFailed = true, false;
  fTriangles.push_back({{fStack[fStack.size() - 2], fStack.back(), v}});
  return true;
}

bool Seidel::triangulate_monotone_pieces(int32_t pieces) {
  // The triples pushed from here on hold vertex numbers counted from 1, not indexes into the
  // caller's points.
  fTriangles.clear();
  for (int32_t i = 0; i < pieces && !fFailed; ++i) {
    int32_t p = fPieceStart[size_t(i)];
    if (p <= 0 || p >= kLinkSlots) continue;
    int32_t first = fLinks[size_t(p)].vertex;
    WorldPt top = fVertices[size_t(first)].pt, lowest = top;
    int32_t topLink = p;
    // A piece whose chain was walked already is the same piece reached
    // twice. Triangulating it again would hand the caller every one of its
    // triangles twice, so the triangles would cover that part of the
    // polygon twice over (twice its area, overlapping faces); it is
    // triangulated once.
    if (fLinks[size_t(p)].done) continue;
    fLinks[size_t(p)].done = true;
    int32_t count = 1;
    int32_t q = fLinks[size_t(p)].succ;
    bool repeated = false;
    // The round ends at the vertex it began with. On the way it collects the highest vertex with
    // its link and the lowest one, which decide how the piece is triangulated.
    for (int32_t guard = 0; fLinks[size_t(q)].vertex != first; ++guard) {
      if (guard > kLinkSlots || q <= 0 || q >= kLinkSlots) return fFailed = true, false;
      if (fLinks[size_t(q)].done) {
        repeated = true;
        break;
      }
      fLinks[size_t(q)].done = true;
      const WorldPt& pt = fVertices[size_t(fLinks[size_t(q)].vertex)].pt;
      if (above(pt, top)) {
        top = pt;
        topLink = q;
      }
      if (below(pt, lowest)) lowest = pt;
      q = fLinks[size_t(q)].succ;
      ++count;
    }
    if (repeated) continue;
    // q stands at the first vertex again, so it, its successor and its predecessor are the whole
    // piece in ring order.
    if (count == 3) {
      fTriangles.push_back({{fLinks[size_t(q)].vertex, fLinks[size_t(fLinks[size_t(q)].succ)].vertex,
                             fLinks[size_t(fLinks[size_t(q)].pred)].vertex}});
    } else {
      int32_t after = fLinks[size_t(fLinks[size_t(topLink)].succ)].vertex;
      int side = equal(fVertices[size_t(after)].pt, lowest) ? 1 : 2;
      if (!triangulate_monotone_piece(topLink, side)) return false;
    }
  }
  return !fFailed;
}

// The steps build on each other's tables and must run in this order. A false result can leave some
// triangles in the list, so they count only when the answer is true; true with an empty list means
// no inside trapezoid was found.
bool Seidel::run(const WorldPt* points, int32_t n, std::minstd_rand& random) {
  fTriangles.clear();
  fFailed = false;
  if (!points || n < 3 || n > kMaxVertices) return false;
  load(points, n);
  shuffle_segments(n, random);
  if (!build_trapezoids(n)) return false;
  int32_t pieces = split_into_monotone(n);
  if (fFailed) return false;
  return triangulate_monotone_pieces(pieces);
}

}  // namespace kxtri
