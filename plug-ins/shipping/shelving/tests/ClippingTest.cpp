// The clipping layer over the SDK polygon: first-piece intersection,
// differences, the largest piece, contour simplification and the point
// array's growth; areas against Boost.Geometry.
#include "BoostReference.h"
#include "PolygonClipping.h"
#include "ShelvingFixture.h"
#include "ydfc/memory/MMHandles.h"

#include <cstring>

using namespace Shelving;
using namespace shelving_test;

namespace {
YDPolygon2D Rect(double x0, double y0, double x1, double y1) {
  YDPolygon2D p;
  p.AddVertex(x0, y0);
  p.AddVertex(x1, y0);
  p.AddVertex(x1, y1);
  p.AddVertex(x0, y1);
  return p;
}
double AbsArea(const YDPolygon2D& p) { return std::fabs(p.GetSignedArea()); }
}  // namespace

TEST_F(ShelvingTest, IntersectionOfDisjointOutlinesIsAnEmptyClosedPolygon) {
  YDPolygon2D r = IntersectPolygons(Rect(0, 0, 1, 1), Rect(5, 5, 6, 6));
  EXPECT_EQ(r.GetVertexCount(), 0u);
  EXPECT_TRUE(r.IsClosed());
}

TEST_F(ShelvingTest, IntersectionKeepsOnlyTheFirstPieceTheClipperLists) {
  // A U shape cut by a bar gives two pieces: the left one starts lowest.
  YDPolygon2D u;
  for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}})
    u.AddVertex(x, y);
  YDPolygon2D bar = Rect(-1, 2, 4, 2.5);
  std::vector<YDPolygon2D> all = ToPolygonList([&] {
    GPCPolygon r;
    ToGPCPolygon(u).Intersection(ToGPCPolygon(bar), r);
    return r;
  }());
  ASSERT_EQ(all.size(), 2u);
  YDPolygon2D first = IntersectPolygons(u, bar);
  EXPECT_EQ(first.GetVertexCount(), 4u);
  EXPECT_NEAR(AbsArea(first), 0.5, 1e-12);
  EXPECT_NEAR(first.GetBoundingBox().GetLeft(), 0, 1e-12);
}

TEST_F(ShelvingTest, ArcVerticesAreClippedAsCorners) {
  YDPolygon2D arc = Rect(0, 0, 4, 4);
  arc.InsertVertex(2, YDFC::Math::YDPoint2D(5, 2), YDFC::Math::kVertexArc, 1.0);
  YDPolygon2D r = IntersectPolygons(arc, Rect(0, 0, 10, 10));
  // The chord from (4,0) to (5,2) to (4,4): a triangle of area 2 on the square.
  EXPECT_NEAR(AbsArea(r), 18, 1e-12);
  for (size_t i = 0; i < r.GetVertexCount(); ++i) EXPECT_EQ(r.GetVertexType(i), YDFC::Math::kVertexCorner);
}

TEST_F(ShelvingTest, ResultVerticesCloserThanAMicronCollapse) {
  GPCVertexList list;
  for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {1, 0}, {1 + 5e-7, 0}, {1, 1}, {0, 1}})
    list.Append(x, y);
  GPCPolygon p(list);
  std::vector<YDPolygon2D> out = ToPolygonList(p);
  ASSERT_EQ(out.size(), 1u);
  EXPECT_EQ(out[0].GetVertexCount(), 4u);
  EXPECT_TRUE(out[0].IsClosed());
}

TEST_F(ShelvingTest, DifferencesAndTheLargestPiece) {
  YDPolygon2D a = Rect(0, 0, 10, 4);
  YDPolygon2D cut = Rect(3, -1, 4, 5);
  std::vector<YDPolygon2D> pieces = SubtractPolygon(a, cut);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_NEAR(AbsArea(pieces[0]) + AbsArea(pieces[1]), 36, 1e-12);
  YDPolygon2D largest = SubtractPolygonKeepLargest(a, cut);
  EXPECT_NEAR(AbsArea(largest), 24, 1e-12);
  EXPECT_EQ(SubtractPolygonKeepLargest(a, Rect(-1, -1, 11, 5)).GetVertexCount(), 0u);
  std::vector<YDPolygon2D> two = SubtractPolygons(a, {Rect(1, -1, 2, 5), Rect(5, -1, 6, 5)});
  ASSERT_EQ(two.size(), 3u);
  double sum = 0;
  for (const auto& p : two) sum += AbsArea(p);
  EXPECT_NEAR(sum, 32, 1e-12);
  // Equal areas: the first listed wins.
  YDPolygon2D halves = SubtractPolygonKeepLargest(Rect(0, 0, 4, 1), Rect(1.5, -1, 2.5, 2));
  EXPECT_NEAR(halves.GetBoundingBox().GetLeft(), 0, 1e-12);
}

TEST_F(ShelvingTest, ClippingAgreesWithBoostGeometryOnTwentyPairs) {
  for (int k = 0; k < 20; ++k) {
    YDPolygon2D a = k % 4 == 0 ? Rect(-8, -3, 9 + k, 6) : Star(4 + k % 6, 0, 0, 9 + k, 3 + k % 4, 0.2 * k);
    YDPolygon2D b = Star(3 + k % 5, 2 + 0.5 * k, -1 + 0.25 * k, 7 + 0.4 * k, 4, 0.31 * k);
    BMulti inter, diff;
    bg::intersection(ToBoost(a), ToBoost(b), inter);
    bg::difference(ToBoost(a), ToBoost(b), diff);
    GPCPolygon r;
    ToGPCPolygon(a).Intersection(ToGPCPolygon(b), r);
    double got = 0;
    for (const auto& p : ToPolygonList(r)) got += AbsArea(p);
    EXPECT_NEAR(got, bg::area(inter), 1e-9 * bg::area(inter)) << k;
    // The first piece is one of Boost's pieces.
    if (!inter.empty()) {
      double first = AbsArea(IntersectPolygons(a, b));
      bool matches = false;
      for (const auto& piece : inter) matches |= std::fabs(bg::area(piece) - first) <= 1e-9 * first;
      EXPECT_TRUE(matches) << k;
    }
    double diffArea = 0;
    for (const auto& p : SubtractPolygon(a, b)) diffArea += AbsArea(p);  // no holes in these pairs
    EXPECT_NEAR(diffArea, bg::area(diff), 1e-9 * bg::area(diff)) << k;
  }
}

TEST_F(ShelvingTest, SimplifyFirstContourDropsDuplicatesAndStraightPoints) {
  GPCVertexList list;
  // The closing point repeats the first, (0, 2) is followed by a point closer
  // than the tolerance; (1, 0), (2, 1) and (0, 1) lie on straight edges.
  for (auto [x, y] : std::vector<std::pair<double, double>>{
           {0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {0, 2}, {0, 2 - 2e-4}, {0, 1}, {0, 0}})
    list.Append(x, y);
  GPCPolygon p(list);
  p.SimplifyFirstContour();
  ASSERT_EQ(p.GetContourCount(), 1);
  GPCVertexList out;
  p.GetContour(0, out);
  ASSERT_EQ(out.Count(), 4);
  EXPECT_EQ(out.X(0), 0);
  EXPECT_EQ(out.X(1), 2);
  EXPECT_EQ(out.Y(1), 0);
  EXPECT_NEAR(out.Y(3), 2 - 2e-4, 1e-15);
  // A spike that turns back stays.
  GPCVertexList spike;
  for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {2, 0}, {1, 0}, {1, 1}}) spike.Append(x, y);
  GPCPolygon s(spike);
  s.SimplifyFirstContour();
  GPCVertexList sout;
  s.GetContour(0, sout);
  EXPECT_EQ(sout.Count(), 4);
  // A lone point is its own successor: the contour ends empty, and so does
  // one whose points all lie within the tolerance of each other.
  for (int points : {1, 3}) {
    GPCVertexList lone;
    for (int i = 0; i < points; ++i) lone.Append(5 + i * 1e-5, 5);
    GPCPolygon l(lone);
    l.SimplifyFirstContour();
    ASSERT_EQ(l.GetContourCount(), 1);
    GPCVertexList lout;
    l.GetContour(0, lout);
    EXPECT_EQ(lout.Count(), 0) << points;
  }
}

TEST_F(ShelvingTest, VertexListsAndPolygonsOwnTheirArrays) {
  GPCVertexList list;
  EXPECT_EQ(list.Capacity(), 0);
  list.Append(1, 2);
  EXPECT_EQ(list.Capacity(), 3);
  for (int i = 0; i < 3; ++i) list.Append(i, i);
  EXPECT_EQ(list.Capacity(), 6);
  EXPECT_EQ(list.Count(), 4);
  EXPECT_EQ(list.X(0), 1);
  EXPECT_EQ(list.Y(0), 2);
  EXPECT_EQ(list.X(4), 0);
  EXPECT_EQ(list.X(-1), 0);
  WorldPt host;
  host.x = 7;
  host.y = 8;
  list.Append(host);
  EXPECT_EQ(list.X(4), 7);
  EXPECT_EQ(list.Y(4), 8);

  GPCPolygon poly(list);
  GPCPolygon copy(poly);
  GPCVertexList target;
  target.Append(9, 9);
  copy.GetContour(1, target);  // out of range: unchanged
  EXPECT_EQ(target.Count(), 1);
  copy.GetContour(0, target);
  EXPECT_EQ(target.Count(), 5);
  EXPECT_EQ(target.Capacity(), 5);
  EXPECT_EQ(copy.GetContourAsPolygon(3).GetContourCount(), 1);
  GPCVertexList none;
  copy.GetContourAsPolygon(3).GetContour(0, none);
  EXPECT_EQ(none.Count(), 0);

  GPCPolygon rect = poly.RectangleAtFirstVertex(2, 3, 0.5);
  GPCVertexList r;
  rect.GetContour(0, r);
  ASSERT_EQ(r.Count(), 4);
  EXPECT_EQ(r.X(0), 0.5);
  EXPECT_EQ(r.Y(0), 2);
  EXPECT_EQ(r.Y(1), 4);
  EXPECT_EQ(r.X(2), 3.5);
  EXPECT_EQ(r.Y(3), 2);
  GPCVertexList origin;
  GPCPolygon().RectangleAtFirstVertex(1, 1, 0).GetContour(0, origin);
  EXPECT_EQ(origin.X(0), 0);
}

TEST_F(ShelvingTest, InspectToOutputTracesTheFirstContour) {
  GPCPolygon().InspectToOutput();
  GPCVertexList list;
  list.Append(1, 2);
  GPCPolygon(list).InspectToOutput();
  std::vector<std::string> lines;
  for (const auto& t : trace)
    if (t != "\r\n") lines.push_back(t);
  EXPECT_EQ(lines, (std::vector<std::string>{"GPCPolygon::InspectToOutput(): EMPTY LIST", "GPCPolygon::InspectToOutput()",
                                             "(1.000000, 2.000000)"}));
}

TEST_F(ShelvingTest, PointArrayGrowthModesAndLimit) {
  WorldPt p;
  struct Case {
    int mode;
    int appends;
    int capacity;
  } cases[] = {{0, 11, 11}, {1, 11, 20}, {1, 20, 20}, {1, 21, 30}, {2, 11, 20}, {2, 21, 30}, {3, 11, 100}};
  for (const Case& c : cases) {
    HandlePointArray a(c.mode);
    for (int i = 0; i < c.appends; ++i) ASSERT_TRUE(a.Append(p));
    EXPECT_EQ(a.Capacity(), c.capacity) << c.mode << " " << c.appends;
    // The handle holds the 16-bit count and room for the capacity.
    size_t bytes = 0;
    EXPECT_EQ(MMGetHandleSize(a.Handle(), bytes), 2u + 16u * size_t(c.capacity));
    int16_t stored = 0;
    std::memcpy(&stored, *a.Handle(), 2);
    EXPECT_EQ(stored, c.appends);
  }
  // A new array has room for 10 in 162 bytes; each point lies y then x
  // after the count, and the count follows every change.
  HandlePointArray laid;
  size_t bytes = 0;
  EXPECT_EQ(MMGetHandleSize(laid.Handle(), bytes), 162u);
  WorldPt q;
  q.x = 3;
  q.y = 4;
  ASSERT_TRUE(laid.Append(p));
  ASSERT_TRUE(laid.Append(q));
  double yx[2] = {};
  std::memcpy(yx, *laid.Handle() + 2 + 16, sizeof yx);
  EXPECT_EQ(yx[0], 4.0);
  EXPECT_EQ(yx[1], 3.0);
  laid.Delete(0);
  int16_t count = 0;
  std::memcpy(&count, *laid.Handle(), 2);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(MMGetHandleSize(laid.Handle(), bytes), 2u + 16u);  // without auto-shrink: exactly the count
  EXPECT_EQ(laid.At(0).x, 3.0);
  HandlePointArray full(0);
  for (int i = 0; i < HandlePointArray::kLimit; ++i) full.Append(p);
  EXPECT_FALSE(full.Append(p));
  EXPECT_EQ(full.Count(), HandlePointArray::kLimit);
  EXPECT_FALSE(full.Delete(HandlePointArray::kLimit - 1, 2));
  EXPECT_TRUE(full.Delete(0, 2));
  EXPECT_EQ(full.Capacity(), HandlePointArray::kLimit - 2);
  HandlePointArray shrink(1, true);
  for (int i = 0; i < 25; ++i) shrink.Append(p);
  EXPECT_EQ(shrink.Capacity(), 30);
  shrink.Delete(0, 2);  // 23: same block of ten
  EXPECT_EQ(shrink.Capacity(), 30);
  shrink.Delete(0, 4);  // 19
  EXPECT_EQ(shrink.Capacity(), 20);
  // Grown by squaring to 100: a delete within the block of ten keeps that
  // size, not the next multiple of ten; one into a lower block takes it.
  HandlePointArray grown(3, true);
  for (int i = 0; i < 11; ++i) grown.Append(p);
  ASSERT_EQ(grown.Capacity(), 100);
  grown.Delete(0, 1);  // 10
  EXPECT_EQ(grown.Capacity(), 100);
  grown.Delete(0, 1);  // 9
  EXPECT_EQ(grown.Capacity(), 10);
}

TEST_F(ShelvingTest, MakeClockwiseJudgesTheTurnAtTheSecondPoint) {
  auto make = [](std::vector<std::pair<double, double>> pts) {
    HandlePointArray a;
    for (auto [x, y] : pts) {
      WorldPt p;
      p.x = x;
      p.y = y;
      a.Append(p);
    }
    return a;
  };
  HandlePointArray ccw = make({{0, 0}, {1, 0}, {1, 1}});
  EXPECT_TRUE(ccw.MakeClockwiseByFirstTurn());
  EXPECT_EQ(ccw.At(0).x, 1);
  EXPECT_EQ(ccw.At(0).y, 1);
  HandlePointArray cw = make({{0, 0}, {0, 1}, {1, 1}});
  EXPECT_FALSE(cw.MakeClockwiseByFirstTurn());
  EXPECT_EQ(cw.At(0).x, 0);
  HandlePointArray two = make({{0, 0}, {1, 0}});
  EXPECT_FALSE(two.MakeClockwiseByFirstTurn());
}
