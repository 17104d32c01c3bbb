// The nearest vertices that define a direction at a vertex, and the test of
// whether a path crosses itself.
#include "ydfc/math/YDPolygon2D.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "ydfc/math/SegmentSweep.h"

namespace YDFC::Math {

namespace {

constexpr double kSameTolerance = 1e-7;
constexpr double kTurnTolerance = 0.01;

bool IsSame(const YDPoint2D& a, const YDPoint2D& b, double tolerance) {
  return MathUtils::IsNearlyEqual(a, b, tolerance);
}

// True when b, as the middle point, and a and c make a turn.
bool MakesTurn(const YDPoint2D& a, const YDPoint2D& b, const YDPoint2D& c) {
  return !ArePointsCollinear2D(a, b, c, kTurnTolerance);
}

// The squared-distance test of a crossing point X on the segment S-T.
bool CountsOnSegment(const YDPoint2D& s, const YDPoint2D& t, const YDPoint2D& x, bool inclusive) {
  const double g = s.DistanceSquaredTo(t);
  const double h = x.DistanceSquaredTo(s);
  const double l = x.DistanceSquaredTo(t);
  return inclusive ? (g >= h && g >= l) : (g > h && g > l);
}

// The edge layout of the self-intersection walk over a cleaned copy.
struct SelfEdges {
  size_t n = 0;
  size_t edges = 0;
  bool repeatedClose = false;
};

SelfEdges LayoutOf(const YDPolygon2D& copy) {
  SelfEdges e;
  e.n = copy.GetVertexCount();
  if (e.n == 0) return e;
  e.repeatedClose = IsSame(copy.GetVertexAt(0), copy.GetVertexAt(e.n - 1), kSameTolerance);
  e.edges = (e.repeatedClose || !copy.IsClosed()) ? e.n - 1 : e.n;
  return e;
}

// The widened box of every edge; the last edge of a repeated closing point
// takes both of its end points.
std::vector<Sweep::Box> EdgeBoxes(const YDPolygon2D& copy, const SelfEdges& e) {
  std::vector<Sweep::Box> boxes;
  boxes.reserve(e.edges);
  const auto& v = copy.GetVertices();
  for (size_t m = 0; m < e.edges; ++m) {
    const YDPoint2D& s = v[m].point;
    const YDPoint2D& t = v[(m + 1) % e.n].point;
    const YDPoint2D& u = (e.repeatedClose && (m + 1) % e.n == e.n - 1) ? v[0].point : t;
    const double minX = std::min({s.x, t.x, u.x}), maxX = std::max({s.x, t.x, u.x});
    const double minY = std::min({s.y, t.y, u.y}), maxY = std::max({s.y, t.y, u.y});
    boxes.push_back(Sweep::Widened(minX, maxX, minY, maxY));
  }
  return boxes;
}

// Runs fn(X) for every counted crossing of edge k (vertex k to j) with a
// non-adjacent edge m, in the order of k, then m; fn answers true to stop.
// Only the pairs of edges whose widened boxes meet are tested; when fn needs
// the crossings in that order (ordered), they are gathered first.
template <class Fn>
void ForEachSelfCrossing(const YDPolygon2D& copy, bool inclusive, bool boxFilter, bool ordered, Fn fn) {
  const SelfEdges e = LayoutOf(copy);
  if (e.edges == 0) return;
  const size_t n = e.n;
  auto at = [&](size_t i) -> const YDPoint2D& { return copy.GetVertices()[i].point; };
  // The crossing of edge k with edge m, when it counts.
  auto crossing = [&](size_t k, size_t m, YDPoint2D& x) {
    size_t j = (k + 1) % n;
    if (e.repeatedClose && j == n - 1) j = 0;
    const size_t p = k > 0 ? k - 1 : (e.repeatedClose ? n - 2 : n - 1);
    if (m == k || m == p || m == j) return false;
    const YDLine2D edgeK(at(k), at(j));
    const YDPoint2D& ms = at(m);
    const YDPoint2D& me = at((m + 1) % n);
    if (boxFilter && edgeK.GetBoundingBox().IsDisjoint(YDRectangle2D(ms.x, me.x, ms.y, me.y), kSameTolerance))
      return false;
    if (!edgeK.IntersectSegments(ms, me, x)) return false;
    return CountsOnSegment(at(k), at(j), x, inclusive) && CountsOnSegment(ms, me, x, inclusive);
  };
  struct Hit {
    size_t k, m;
    YDPoint2D x;
  };
  std::vector<Hit> hits;
  // Both orders of a pair are tested, as the full walk does: the computed
  // crossing may differ in its last bits between them.
  auto pair = [&](size_t a, size_t b) {
    for (const auto& [k, m] : {std::pair{a, b}, std::pair{b, a}}) {
      YDPoint2D x;
      if (!crossing(k, m, x)) continue;
      if (!ordered) {
        if (fn(x)) return true;
      } else {
        hits.push_back({k, m, x});
      }
    }
    return false;
  };
  if (!Sweep::ForEachMeetingPair(EdgeBoxes(copy, e), pair)) {
    for (size_t k = 0; k < e.edges; ++k)
      for (size_t m = k + 1; m < e.edges; ++m)
        if (pair(k, m)) return;
  }
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) { return a.k != b.k ? a.k < b.k : a.m < b.m; });
  for (const Hit& h : hits)
    if (fn(h.x)) return;
}

YDPolygon2D CleanedCopy(const YDPolygon2D& source) {
  YDPolygon2D copy(source);
  YDPolygon2D::CLockForEdit lock(copy);
  copy.RemoveDuplicateVertices(kSameTolerance);
  return copy;
}

}  // namespace

namespace {

// The first of the n - 1 vertices after (or before) i that is not at i's
// place; an open polygon ends the walk at its ends, a closed one wraps.
bool FirstDistinct(const std::vector<YDPolygon2D::SVertex>& vertices, bool closed, size_t i, bool forward,
                   size_t& index, double tolerance) {
  const size_t n = vertices.size();
  if (n < 2 || i >= n) return false;
  for (size_t k = 1; k < n; ++k) {
    const bool past = forward ? i + k >= n : k > i;
    if (past && !closed) return false;
    const size_t candidate = forward ? (i + k) % n : (i + n - k) % n;
    if (!IsSame(vertices[candidate].point, vertices[i].point, tolerance)) {
      index = candidate;
      return true;
    }
  }
  return false;
}

}  // namespace

bool YDPolygon2D::GetNextDistinctVertexIndex(size_t i, size_t& index, double tolerance) const {
  return FirstDistinct(vertices, closed, i, true, index, tolerance);
}

bool YDPolygon2D::GetNextDistinctVertex(size_t i, YDPoint2D& pt, double tolerance) const {
  size_t index;
  if (!FirstDistinct(vertices, closed, i, true, index, tolerance)) return false;
  pt = vertices[index].point;
  return true;
}

bool YDPolygon2D::GetPrevDistinctVertexIndex(size_t i, size_t& index, double tolerance) const {
  return FirstDistinct(vertices, closed, i, false, index, tolerance);
}

bool YDPolygon2D::GetPrevDistinctVertex(size_t i, YDPoint2D& pt, double tolerance) const {
  size_t index;
  if (!FirstDistinct(vertices, closed, i, false, index, tolerance)) return false;
  pt = vertices[index].point;
  return true;
}

bool YDPolygon2D::FindFirstTurn(size_t& a, size_t& b, size_t& c) const {
  const size_t n = vertices.size();
  if (n < 3) return false;
  a = 0;
  bool found = false;
  for (b = 1; b < n; ++b)
    if (!IsSame(vertices[b].point, vertices[0].point, kSameTolerance)) {
      found = true;
      break;
    }
  if (!found) {
    b = c = n - 1;
    return false;
  }
  for (c = b + 1; c < n; ++c)
    if (MakesTurn(vertices[0].point, vertices[b].point, vertices[c].point)) return true;
  c = n - 1;
  return false;
}

bool YDPolygon2D::FindFirstTurnPoints(YDPoint2D& a, YDPoint2D& b, YDPoint2D& c) const {
  size_t ia = 0, ib = 0, ic = 0;
  if (!FindFirstTurn(ia, ib, ic)) return false;
  a = vertices[ia].point;
  b = vertices[ib].point;
  c = vertices[ic].point;
  return true;
}

namespace {

// Feeds candidates to the search for b (the first vertex not at i's place)
// and then c (the first that makes a turn with i and b); true when found.
struct TurnSearch {
  const std::vector<YDPolygon2D::SVertex>& vertices;
  size_t i;
  size_t& b;
  size_t& c;
  bool haveB = false;

  bool Offer(size_t candidate) {
    if (!haveB) {
      b = candidate;
      haveB = !IsSame(vertices[candidate].point, vertices[i].point, kSameTolerance);
      return false;
    }
    c = candidate;
    return MakesTurn(vertices[i].point, vertices[b].point, vertices[c].point);
  }
};

}  // namespace

bool YDPolygon2D::FindTurnForward(size_t i, size_t& b, size_t& c) const {
  const size_t n = vertices.size();
  if (n < 3 || i >= n) return false;
  b = c = i;
  TurnSearch search{vertices, i, b, c};
  // A closed polygon walks once round to just before i.
  const size_t stop = (closed && i > 0) ? i : n;
  for (size_t candidate = i + 1;; ++candidate) {
    if (candidate == stop) return false;
    if (candidate >= n) {
      if (!closed) return false;
      candidate = 0;
      if (candidate == stop) return false;
    }
    if (search.Offer(candidate)) return true;
  }
}

bool YDPolygon2D::FindTurnForwardPoints(size_t i, YDPoint2D& b, YDPoint2D& c) const {
  size_t ib = 0, ic = 0;
  if (!FindTurnForward(i, ib, ic)) return false;
  b = vertices[ib].point;
  c = vertices[ic].point;
  return true;
}

bool YDPolygon2D::FindTurnBackward(size_t i, size_t& b, size_t& c) const {
  const size_t n = vertices.size();
  if (n < 3 || i >= n) return false;
  b = c = i;
  TurnSearch search{vertices, i, b, c};
  // The stop index is examined too: a closed polygon sees every other vertex
  // once.
  const size_t stop = closed ? (i + 1) % n : 0;
  for (size_t candidate = i;;) {
    if (candidate == 0) {
      if (!closed) return false;
      candidate = n - 1;
    } else {
      --candidate;
    }
    if (search.Offer(candidate)) return true;
    if (candidate == stop) return false;
  }
}

bool YDPolygon2D::FindTurnBackwardPoints(size_t i, YDPoint2D& b, YDPoint2D& c) const {
  size_t ib = 0, ic = 0;
  if (!FindTurnBackward(i, ib, ic)) return false;
  b = vertices[ib].point;
  c = vertices[ic].point;
  return true;
}

bool YDPolygon2D::IsSelfIntersecting(bool inclusive) const {
  const YDPolygon2D copy = CleanedCopy(*this);
  bool found = false;
  ForEachSelfCrossing(copy, inclusive, false, false, [&](const YDPoint2D&) { return found = true; });
  return found;
}

bool YDPolygon2D::GetSelfIntersections(std::vector<YDPoint2D>& points, bool inclusive) const {
  points.clear();
  const YDPolygon2D copy = CleanedCopy(*this);
  bool found = false;
  ForEachSelfCrossing(copy, inclusive, true, true, [&](const YDPoint2D& x) {
    found = true;
    for (const YDPoint2D& known : points)
      if (known == x) return false;
    points.push_back(x);
    return false;
  });
  return found;
}

}  // namespace YDFC::Math
