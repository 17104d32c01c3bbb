// Reversal, clean-up of repeated and collinear vertices, the distinct
// neighbour and turn searches, and the self-intersection test.
#include "PolygonTestSupport.h"

namespace polytest {
namespace {

TEST(PolygonCleanup, ReverseWithAttributesKeepsEachSegmentsVisibilityAndKind) {
  YDPolygon2D p = Poly({{0, 0}, {1, 0, 3, 0.5}, {2, 1}, {3, 1}}, false);
  // Visibility and kind belong to the segment that starts at a vertex, so they must shift when the
  // order turns: the open path's hidden closing side, held by vertex 3 before, must be held by the
  // last vertex again. The arc of vertex 1 lands at index 3 - 1 = 2.
  p.Reverse(true);
  EXPECT_TRUE(SamePoints(PointsOf(p), {{3, 1}, {2, 1}, {1, 0}, {0, 0}}));
  EXPECT_TRUE(p.GetVertexVisible(0));
  EXPECT_FALSE(p.GetVertexVisible(3)) << "the former vertex 0 is now last and hidden";
  EXPECT_EQ(p.GetVertexType(2), 3);
  EXPECT_DOUBLE_EQ(p.GetArcRadius(2), 0.5);

  YDPolygon2D q = Poly({{0, 0}, {1, 0, 3, 0.5}, {2, 1}}, false);
  q.Reverse(false);
  EXPECT_TRUE(SamePoints(PointsOf(q), {{2, 1}, {1, 0}, {0, 0}}));
  EXPECT_EQ(q.GetVertexType(1), 3) << "without attributes only the points move";
  EXPECT_FALSE(q.GetVertexVisible(2));
}

TEST(PolygonCleanup, ThreeDistinctVerticesComparesNeighboursOnly) {
  // First and last are the same place, yet the answer is true: each vertex differs from the one
  // before it, and that is all that is compared. In the next case the two repeats are adjacent,
  // which leaves two.
  EXPECT_TRUE(Poly({{0, 0}, {1, 0}, {0, 0}}).HasThreeDistinctVertices(1e-7));
  EXPECT_FALSE(Poly({{0, 0}, {0, 0}, {1, 0}}).HasThreeDistinctVertices(1e-7));
  EXPECT_FALSE(Poly({{0, 0}, {1, 0}}).HasThreeDistinctVertices(1e-7));
}

TEST(PolygonCleanup, DuplicatesAreMeasuredAgainstTheLastKeptVertex) {
  // At the limit 1e-7 the second vertex is 0.5e-7 from the first and goes. The third is 0.5e-7
  // from the removed one but 1e-7 from the first, so it stays; a distance equal to the limit
  // counts as distinct.
  YDPolygon2D p = Poly({{0, 0}, {0.5e-7, 0}, {1e-7, 0}});
  p.RemoveDuplicateVertices(1e-7);
  EXPECT_TRUE(SamePoints(PointsOf(p), {{0, 0}, {1e-7, 0}}, 1e-12));

  YDPolygon2D ring = Poly({{0, 0}, {0, 0, 2}, {1, 0}, {1, 0}, {1, 1}, {0, 0}});
  ring.RemoveDuplicateVertices(1e-7);
  EXPECT_TRUE(SamePoints(PointsOf(ring), {{0, 0}, {1, 0}, {1, 1}, {0, 0}}))
      << "any kind goes, and the last vertex is never compared with vertex 0";
  EXPECT_DOUBLE_EQ(ring.GetBoundingBox().GetRight(), 1);
}

struct CollinearCase {
  const char* name;
  YDPolygon2D input;
  // With this set, vertices between long straight edges stay and lengthLimit tells what is short.
  // At 0.1, (5.05, 0) goes because its edge from (5, 0) is 0.05 long; (5, 0) then lies between two
  // edges of 5 and stays.
  bool onlyShortEdges;
  double lengthLimit;
  std::vector<YDPoint2D> expected;
};

class Collinear : public ::testing::TestWithParam<CollinearCase> {};

TEST_P(Collinear, RemovesWhatLiesOnALine) {
  const CollinearCase& c = GetParam();
  YDPolygon2D p = c.input;
  p.RemoveCollinearVertices(c.onlyShortEdges, 1e-7, c.lengthLimit);
  const std::vector<YDPoint2D> got = PointsOf(p);
  ASSERT_EQ(got.size(), c.expected.size()) << c.name;
  for (size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], c.expected[i]) << c.name << " vertex " << i;
}

// A vertex goes when it lies on one line with its neighbours, even where the path turns back: of
// 0, 2, 1 on the x axis the 2 goes.
INSTANTIATE_TEST_SUITE_P(
    Table, Collinear,
    ::testing::Values(
        CollinearCase{"closed keeps its corners", Poly({{0, 0}, {1, 0}, {2, 0}, {2, 1}}), false, 0,
                      {{0, 0}, {2, 0}, {2, 1}}},
        CollinearCase{"open never loses an end", Poly({{0, 0}, {1, 0}, {2, 0}}, false), false, 0, {{0, 0}, {2, 0}}},
        CollinearCase{"a reversal counts as collinear", Poly({{0, 0}, {2, 0}, {1, 0}}, false), false, 0,
                      {{0, 0}, {1, 0}}},
        CollinearCase{"a closed ring of one line shrinks to one vertex", Poly({{0, 0}, {1, 0}, {2, 0}, {3, 0}}),
                      false, 0, {{0, 0}}},
        CollinearCase{"only short edges: long straight runs stay",
                      Poly({{0, 0}, {5, 0}, {5.05, 0}, {10, 0}, {10, 10}}), true, 0.1,
                      {{0, 0}, {5, 0}, {10, 0}, {10, 10}}},
        CollinearCase{"runs of several", Poly({{0, 0}, {1, 0}, {2, 0}, {3, 0}, {3, 1}, {3, 2}, {0, 2}}), false, 0,
                      {{0, 0}, {3, 0}, {3, 2}, {0, 2}}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(PolygonNeighbours, DistinctNeighboursStopAtTheEndsOfAnOpenPath) {
  YDPolygon2D open = Poly({{0, 0}, {0, 0}, {1, 0}, {1, 0}}, false);
  size_t idx = 99;
  EXPECT_TRUE(open.GetNextDistinctVertexIndex(0, idx, 1e-7));
  EXPECT_EQ(idx, 2u);
  // An open path is not searched past its ends, so vertex 3 has no next one; the closed polygon
  // below with the same points goes on from 3 to 0.
  EXPECT_FALSE(open.GetNextDistinctVertexIndex(3, idx, 1e-7));
  EXPECT_FALSE(open.GetPrevDistinctVertexIndex(1, idx, 1e-7));
  EXPECT_TRUE(open.GetPrevDistinctVertexIndex(3, idx, 1e-7));
  EXPECT_EQ(idx, 1u);

  YDPolygon2D closed = Poly({{0, 0}, {0, 0}, {1, 0}, {1, 0}});
  EXPECT_TRUE(closed.GetNextDistinctVertexIndex(3, idx, 1e-7));
  EXPECT_EQ(idx, 0u);
  YDPoint2D pt;
  EXPECT_TRUE(closed.GetPrevDistinctVertex(1, pt, 1e-7));
  EXPECT_THAT(pt, NearPoint(1, 0));
  EXPECT_FALSE(Poly({{1, 1}, {1, 1}, {1, 1}}).GetNextDistinctVertex(0, pt, 1e-7));
}

TEST(PolygonNeighbours, TurnSearchesSkipRepeatsAndStraightRuns) {
  YDPolygon2D p = Poly({{0, 0}, {0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}});
  size_t a = 9, b = 9, c = 9;
  ASSERT_TRUE(p.FindFirstTurn(a, b, c));
  // b is the next distinct vertex after a, and c the first one off the line through both: (0, 0),
  // (1, 0), (2, 1). The corner itself, vertex 3, lies on that line and is passed over.
  EXPECT_EQ(a, 0u);
  EXPECT_EQ(b, 2u);
  EXPECT_EQ(c, 4u);

  ASSERT_TRUE(p.FindTurnForward(3, b, c));
  EXPECT_EQ(b, 4u);
  EXPECT_EQ(c, 5u);
  ASSERT_TRUE(p.FindTurnBackward(3, b, c));
  EXPECT_EQ(b, 2u);
  EXPECT_EQ(c, 5u) << "past the repeats at 1 and 0, round to the last vertex";

  YDPoint2D B, C;
  ASSERT_TRUE(p.FindTurnForwardPoints(5, B, C));
  EXPECT_THAT(B, NearPoint(0, 0));
  EXPECT_THAT(C, NearPoint(1, 0));

  YDPolygon2D line = Poly({{0, 0}, {1, 0}, {2, 0}, {3, 0}});
  EXPECT_FALSE(line.FindTurnBackward(3, b, c));
  EXPECT_FALSE(line.FindTurnForward(0, b, c));
  EXPECT_FALSE(line.FindFirstTurnPoints(B, B, C));
  EXPECT_FALSE(Poly({{0, 0}, {1, 0}, {1, 1}}, false).FindTurnForward(2, b, c));
}

struct SelfCase {
  const char* name;
  YDPolygon2D polygon;
  // The results of IsSelfIntersecting with false and with true. A path whose end merely touches an
  // earlier vertex counts only with true; crossings holds the points for that mode.
  bool exclusive;
  bool inclusive;
  std::vector<YDPoint2D> crossings;
};

class SelfIntersection : public ::testing::TestWithParam<SelfCase> {};

TEST_P(SelfIntersection, BothModesAndTheCrossingPoints) {
  const SelfCase& c = GetParam();
  EXPECT_EQ(c.polygon.IsSelfIntersecting(false), c.exclusive) << c.name;
  EXPECT_EQ(c.polygon.IsSelfIntersecting(true), c.inclusive) << c.name;
  // The list starts with a foreign point, so it must be emptied also for the polygons without
  // crossings.
  std::vector<YDPoint2D> points{{99, 99}};
  EXPECT_EQ(c.polygon.GetSelfIntersections(points, true), c.inclusive) << c.name;
  ASSERT_EQ(points.size(), c.crossings.size()) << c.name;
  for (size_t i = 0; i < points.size(); ++i) EXPECT_EQ(points[i], c.crossings[i]) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Table, SelfIntersection,
    ::testing::Values(
        SelfCase{"square", Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), false, false, {}},
        SelfCase{"bow-tie", Poly({{0, 0}, {1, 1}, {1, 0}, {0, 1}}), true, true, {{0.5, 0.5}}},
        SelfCase{"end touches an earlier vertex", Poly({{0, 0}, {2, 0}, {2, 2}, {1, 2}, {2, 0}}, false), false, true,
                 {{2, 0}}},
        SelfCase{"repeated closing point", Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}), false, false, {}},
        SelfCase{"repeated vertices inside", Poly({{0, 0}, {1, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 1}}), false, false, {}},
        SelfCase{"figure eight open", Poly({{0, 0}, {2, 2}, {2, 0}, {0, 2}}, false), true, true, {{1, 1}}}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

}  // namespace
}  // namespace polytest
