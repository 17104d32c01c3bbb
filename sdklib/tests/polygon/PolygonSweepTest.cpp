// The self-crossing search only tests the pairs of edges whose boxes meet;
// its answers must be those of the walk of every edge against every other
// one, crossing for crossing and in the same order, whatever the outline:
// random outlines with many crossings, grid outlines with collinear and
// vertical edges and shared points, and outlines with a coordinate that is
// not finite.
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "PolygonTestSupport.h"
#include "ydfc/math/SegmentSweep.h"

namespace polytest {
namespace {

using YDFC::Math::YDLine2D;
using YDFC::Math::YDRectangle2D;

bool Counts(const YDPoint2D& s, const YDPoint2D& t, const YDPoint2D& x, bool inclusive) {
  const double g = s.DistanceSquaredTo(t), h = x.DistanceSquaredTo(s), l = x.DistanceSquaredTo(t);
  return inclusive ? (g >= h && g >= l) : (g > h && g > l);
}

// The full walk: every edge k against every edge m that is not k or one of
// its neighbours, over the copy cleaned of repeated points.
std::vector<YDPoint2D> FullWalk(const YDPolygon2D& source, bool inclusive) {
  YDPolygon2D copy = source;
  copy.RemoveDuplicateVertices(1e-7);
  const size_t n = copy.GetVertexCount();
  std::vector<YDPoint2D> found;
  if (n == 0) return found;
  auto at = [&](size_t i) { return copy.GetVertexAt(i); };
  const bool repeatedClose = at(0).IsNear(at(n - 1), 1e-7);
  const size_t edges = (repeatedClose || !copy.IsClosed()) ? n - 1 : n;
  for (size_t k = 0; k < edges; ++k) {
    size_t j = (k + 1) % n;
    if (repeatedClose && j == n - 1) j = 0;
    const size_t p = k > 0 ? k - 1 : (repeatedClose ? n - 2 : n - 1);
    const YDLine2D edge(at(k), at(j));
    for (size_t m = 0; m < edges; ++m) {
      if (m == k || m == p || m == j) continue;
      const YDPoint2D ms = at(m), me = at((m + 1) % n);
      if (edge.GetBoundingBox().IsDisjoint(YDRectangle2D(ms.x, me.x, ms.y, me.y), 1e-7)) continue;
      YDPoint2D x;
      if (!edge.IntersectSegments(ms, me, x)) continue;
      if (!Counts(at(k), at(j), x, inclusive) || !Counts(ms, me, x, inclusive)) continue;
      bool known = false;
      for (const YDPoint2D& q : found) known = known || q == x;
      if (!known) found.push_back(x);
    }
  }
  return found;
}

void ExpectSameAsFullWalk(const YDPolygon2D& p, const std::string& what) {
  for (bool inclusive : {false, true}) {
    const std::vector<YDPoint2D> want = FullWalk(p, inclusive);
    std::vector<YDPoint2D> got;
    EXPECT_EQ(p.GetSelfIntersections(got, inclusive), !want.empty()) << what;
    EXPECT_EQ(p.IsSelfIntersecting(inclusive), !want.empty()) << what;
    ASSERT_EQ(got.size(), want.size()) << what << (inclusive ? " inclusive" : "");
    for (size_t i = 0; i < got.size(); ++i)
      EXPECT_TRUE(got[i] == want[i]) << what << " crossing " << i << ": " << got[i].x << "," << got[i].y << " vs "
                                     << want[i].x << "," << want[i].y;
  }
}

TEST(SelfCrossingSweep, RandomOutlinesGiveTheFullWalksCrossingsInOrder) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(-50, 50);
  size_t crossings = 0;
  for (int round = 0; round < 60; ++round) {
    std::vector<YDPoint2D> pts;
    const int n = 3 + round * 3;
    for (int i = 0; i < n; ++i) pts.emplace_back(u(rng), u(rng));
    const YDPolygon2D p = PolyOf(pts, round % 3 != 0);
    crossings += FullWalk(p, false).size();
    ExpectSameAsFullWalk(p, "random outline " + std::to_string(round));
  }
  EXPECT_GT(crossings, 1000u);  // the outlines really do cross themselves
}

TEST(SelfCrossingSweep, GridOutlinesWithCollinearEdgesAndSharedPoints) {
  // Points on a coarse grid: many edges lie on one line, many are vertical
  // or horizontal, many meet at grid points that are vertices of others.
  std::mt19937 rng(5);
  std::uniform_int_distribution<int> g(0, 4);
  for (int round = 0; round < 80; ++round) {
    std::vector<YDPoint2D> pts;
    const int n = 4 + round % 20;
    for (int i = 0; i < n; ++i) pts.emplace_back(g(rng), g(rng));
    // A repeated closing point on some of them.
    if (round % 4 == 0) pts.push_back(pts.front());
    ExpectSameAsFullWalk(PolyOf(pts, round % 5 != 0), "grid outline " + std::to_string(round));
  }
}

TEST(SelfCrossingSweep, CoordinatesThatAreNotFiniteAreWalkedInFull) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  ExpectSameAsFullWalk(PolyOf({{0, 0}, {4, 4}, {4, 0}, {0, 4}, {nan, 1}}, true), "NaN vertex");
  ExpectSameAsFullWalk(PolyOf({{0, 0}, {4, 4}, {4, 0}, {0, 4}, {inf, 2}}, true), "infinite vertex");
}

TEST(SelfCrossingSweep, LargeCoordinatesFarFromTheOrigin) {
  // Crossings of nearly parallel edges far from the origin, where rounding
  // is largest.
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> u(-1, 1);
  for (int round = 0; round < 20; ++round) {
    std::vector<YDPoint2D> pts;
    for (int i = 0; i < 40; ++i) pts.emplace_back(1e7 + 1000 * u(rng), -3e6 + u(rng));
    ExpectSameAsFullWalk(PolyOf(pts, true), "far outline " + std::to_string(round));
  }
}

// Whether any edge of one polygon meets any edge of the other, by the walk of
// every pair.
bool AnyEdgesMeet(const YDPolygon2D& a, const YDPolygon2D& b) {
  auto edges = [](const YDPolygon2D& p) {
    const size_t n = p.GetVertexCount();
    return (p.IsClosed() || n == 0) ? n : n - 1;
  };
  for (size_t k = 0; k < edges(b); ++k)
    for (size_t j = 0; j < edges(a); ++j) {
      YDPoint2D x;
      const YDLine2D ea = a.GetSegment(j);
      if (b.GetSegment(k).IntersectSegments(ea.GetStart(), ea.GetEnd(), x)) return true;
    }
  return false;
}

TEST(EdgesIntersectSweep, PairsOfOutlinesMeetWhereTheFullWalkSays) {
  // Small random outlines placed near each other: touching, crossing, apart,
  // one inside the other; open and closed; and grid outlines whose edges lie
  // on each other.
  std::mt19937 rng(23);
  std::uniform_real_distribution<double> u(-5, 5);
  std::uniform_int_distribution<int> g(0, 3);
  int meeting = 0, apart = 0;
  for (int round = 0; round < 300; ++round) {
    std::vector<YDPoint2D> pa, pb;
    const bool grid = round % 3 == 0;
    const double shift = (round % 7) * 1.5;
    for (int i = 0; i < 3 + round % 9; ++i) pa.emplace_back(grid ? g(rng) : u(rng), grid ? g(rng) : u(rng));
    for (int i = 0; i < 3 + round % 5; ++i)
      pb.emplace_back((grid ? g(rng) : 0.3 * u(rng)) + shift, grid ? g(rng) : 0.3 * u(rng));
    const YDPolygon2D a = PolyOf(pa, round % 4 != 0), b = PolyOf(pb, round % 5 != 0);
    const bool want = AnyEdgesMeet(a, b);
    (want ? meeting : apart)++;
    EXPECT_EQ(a.EdgesIntersect(b, 1e-7), want) << "round " << round;
  }
  EXPECT_GT(meeting, 50);
  EXPECT_GT(apart, 50);
}

// The pairs of boxes that meet, by the sweep that keeps its boxes by y:
// each pair that meets (closed boxes: touching counts) exactly once and no
// other, on random boxes, long thin ones that all overlap along x, boxes of
// no size and boxes on a coarse grid that share edges and corners.
std::vector<std::pair<uint32_t, uint32_t>> PairsByWalk(const std::vector<YDFC::Math::Sweep::Box>& boxes) {
  std::vector<std::pair<uint32_t, uint32_t>> out;
  for (uint32_t a = 0; a < boxes.size(); ++a)
    for (uint32_t b = a + 1; b < boxes.size(); ++b) {
      const auto &p = boxes[a], &q = boxes[b];
      if (p.minX <= q.maxX && q.minX <= p.maxX && p.minY <= q.maxY && q.minY <= p.maxY) out.emplace_back(a, b);
    }
  return out;
}

TEST(MeetingPairsSweep, EveryPairThatMeetsOnceWhateverTheBoxes) {
  using YDFC::Math::Sweep::Box;
  std::mt19937 rng(41);
  std::uniform_real_distribution<double> u(0, 1000), size(0, 120), unit(0, 1);
  std::uniform_int_distribution<int> g(0, 6);
  // Rounds of few boxes take the sweep along x; rounds of many long boxes
  // meet along x so often that the boxes are kept by y.
  int manyAlongX = 0;
  for (int round = 0; round < 40; ++round) {
    std::vector<Box> boxes;
    const bool many = round % 4 == 3;
    const int n = many ? 400 + round * 20 : 1 + round * 7;
    for (int i = 0; i < n; ++i) {
      const double x = u(rng), y = u(rng);
      switch (many && i % 3 ? 1 : (round + i) % 4) {
        case 0:  // anywhere, of any size up to a tenth
          boxes.push_back({x, x + size(rng), y, y + size(rng)});
          break;
        case 1:  // long along x: every such box overlaps every other along x
          boxes.push_back({unit(rng) * 10, 990 + unit(rng) * 10, y, y + unit(rng) * 5});
          break;
        case 2: {  // on a grid: shared edges and corners, and points
          const double gx = 100.0 * g(rng), gy = 100.0 * g(rng);
          boxes.push_back({gx, gx + 100.0 * (g(rng) % 3), gy, gy + 100.0 * (g(rng) % 3)});
          break;
        }
        default:  // no size at all
          boxes.push_back({x, x, y, y});
          break;
      }
    }
    size_t alongX = 0;
    for (const Box& a : boxes)
      for (const Box& b : boxes) alongX += &a != &b && a.minX <= b.minX && b.minX <= a.maxX && (a.minX < b.minX || &a < &b);
    manyAlongX += alongX > YDFC::Math::Sweep::kPairsAlongXPerBox * boxes.size();
    std::vector<std::pair<uint32_t, uint32_t>> got;
    ASSERT_TRUE(YDFC::Math::Sweep::ForEachMeetingPairUnordered(boxes, [&](uint32_t a, uint32_t b) {
      got.emplace_back(std::min(a, b), std::max(a, b));
      return false;
    }));
    std::sort(got.begin(), got.end());
    const auto want = PairsByWalk(boxes);
    ASSERT_EQ(got, want) << "round " << round;
    // The sweep in x order gives the same pairs.
    std::vector<std::pair<uint32_t, uint32_t>> ordered;
    ASSERT_TRUE(YDFC::Math::Sweep::ForEachMeetingPair(boxes, [&](uint32_t a, uint32_t b) {
      ordered.emplace_back(std::min(a, b), std::max(a, b));
      return false;
    }));
    std::sort(ordered.begin(), ordered.end());
    EXPECT_EQ(ordered, want) << "round " << round;
  }
  EXPECT_GE(manyAlongX, 5);
  EXPECT_LE(manyAlongX, 15);
}

TEST(MeetingPairsSweep, StopsWhenAskedAndRefusesBoxesWithoutOrder) {
  using YDFC::Math::Sweep::Box;
  // Five boxes on one row, each touching the next: four pairs.
  std::vector<Box> row;
  for (int i = 0; i < 5; ++i) row.push_back({10.0 * i, 10.0 * i + 10, 0, 1});
  int calls = 0;
  EXPECT_TRUE(YDFC::Math::Sweep::ForEachMeetingPairUnordered(row, [&](uint32_t, uint32_t) { return ++calls == 2; }));
  EXPECT_EQ(calls, 2);
  calls = 0;
  EXPECT_TRUE(YDFC::Math::Sweep::ForEachMeetingPairUnordered(row, [&](uint32_t a, uint32_t b) {
    EXPECT_EQ(std::max(a, b) - std::min(a, b), 1u);
    return ++calls, false;
  }));
  EXPECT_EQ(calls, 4);
  EXPECT_TRUE(YDFC::Math::Sweep::ForEachMeetingPairUnordered({}, [&](uint32_t, uint32_t) { return ++calls, false; }));
  EXPECT_EQ(calls, 4);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  for (const Box& bad : {Box{0, 1, nan, 1}, Box{0, inf, 0, 1}, Box{2, 1, 0, 1}, Box{0, 1, 3, 2}}) {
    std::vector<Box> boxes = row;
    boxes.push_back(bad);
    EXPECT_FALSE(YDFC::Math::Sweep::ForEachMeetingPairUnordered(boxes, [&](uint32_t, uint32_t) { return ++calls, false; }));
  }
  EXPECT_EQ(calls, 4);
}

}  // namespace
}  // namespace polytest
