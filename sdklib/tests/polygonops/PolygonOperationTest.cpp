// The polygon operations' rules: shortcuts for disjoint and nested pairs,
// pairs far from the origin, curves as corners, holes linked into their outer
// ring, coordinates out of range, clipping by node lists, outlines split by
// sets, self-intersecting outlines, set operations and joins.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <string>

#include <kbool/booleng.h>

#include "PolyOpSupport.h"

namespace polyoptest {
namespace {

std::string Points(const YDPolygon2D& p) {
  std::string s;
  for (size_t i = 0; i < p.GetVertexCount(); ++i) {
    char text[64];
    std::snprintf(text, sizeof text, "%s%g,%g", i ? " " : "", p.GetVertexAt(i).x, p.GetVertexAt(i).y);
    s += text;
  }
  return s;
}

TEST(PolygonOperation, ShortcutsAndEngineByCase) {
  const YDPolygon2D big = Square(0, 0, 10), small = Square(3, 3, 2), apart = Square(20, 0, 2),
                    crossing = Square(8, 8, 4);
  struct Case {
    const char* what;
    YDPolygon2D a, b;
    double unionArea, intersectArea, aMinusB;
    bool disjoint;
  };
  const Case cases[] = {
      {"disjoint", big, apart, 0, 0, 100, true},  // shortcut answers: nothing, nothing, A
      {"small in big", small, big, 100, 4, 0, false},
      {"big around small", big, small, 100, 4, 96, false},
      {"crossing", big, crossing, 100 + 16 - 4, 4, 96, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    YDPolygonOperation op(&c.b);
    std::vector<YDPolygon2D> u, i, d;
    bool disjoint = false, inside = true;
    ASSERT_TRUE(op.UnionChecked(c.a, u, disjoint, inside));
    EXPECT_EQ(disjoint, c.disjoint);
    EXPECT_NEAR(TotalArea(u), c.unionArea, 1e-9);
    ASSERT_TRUE(op.IntersectChecked(c.a, i, disjoint));
    EXPECT_NEAR(TotalArea(i), c.intersectArea, 1e-9);
    ASSERT_TRUE(op.SubtractChecked(c.a, d, disjoint));
    EXPECT_NEAR(TotalArea(d), c.aMinusB, 1e-9);
  }
  // The nested shortcuts hand back the polygons themselves.
  YDPolygonOperation aroundSmall(&small);
  std::vector<YDPolygon2D> out;
  bool disjoint, inside;
  ASSERT_TRUE(aroundSmall.UnionChecked(big, out, disjoint, inside));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(out[0] == big);
  EXPECT_TRUE(inside);
  YDPolygonOperation onBig(&big);
  out.clear();
  ASSERT_TRUE(onBig.IntersectChecked(small, out, disjoint));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(out[0] == small);
  // The shortcuts append; the engine clears first.
  std::vector<YDPolygon2D> kept{apart};
  YDPolygonOperation onApart(&apart);
  ASSERT_TRUE(onApart.SubtractChecked(big, kept, disjoint));
  EXPECT_EQ(kept.size(), 2u);
  kept = {apart};
  YDPolygonOperation onCrossing(&crossing);
  ASSERT_TRUE(onCrossing.Union(big, kept));
  EXPECT_EQ(kept.size(), 1u);
  EXPECT_NEAR(TotalArea(kept), 112, 1e-9);
}

TEST(PolygonOperation, OtherEngineOperations) {
  const YDPolygon2D a = Square(0, 0, 10), b = Square(5, 5, 10);
  YDPolygonOperation op(&b);
  std::vector<YDPolygon2D> out;
  ASSERT_TRUE(op.ExclusiveOr(a, out));
  EXPECT_NEAR(TotalArea(out), 200 - 2 * 25, 1e-9);
  ASSERT_TRUE(op.SubtractFromOperand(a, out));
  EXPECT_NEAR(TotalArea(out), 75, 1e-9);
  EXPECT_TRUE(InsideAny(out, {14, 14}));
  EXPECT_FALSE(InsideAny(out, {1, 1}));
  ASSERT_TRUE(op.Subtract(a, out));
  EXPECT_TRUE(InsideAny(out, {1, 1}));
  ASSERT_TRUE(op.Intersect(a, out));
  EXPECT_NEAR(TotalArea(out), 25, 1e-9);

  YDPolygon2D one;
  EXPECT_TRUE(YDPolygonOperation::UnionToPolygon(one, a, b));
  EXPECT_NEAR(Area(one), 175, 1e-9);
  EXPECT_TRUE(YDPolygonOperation::SubtractPolygons(out, a, b));
  EXPECT_NEAR(TotalArea(out), 75, 1e-9);
  EXPECT_TRUE(YDPolygonOperation::IntersectPolygons(out, a, b));
  EXPECT_NEAR(TotalArea(out), 25, 1e-9);

  // Too few vertices: false, output untouched.
  YDPolygon2D dot = Closed({{1, 1}});
  std::vector<YDPolygon2D> untouched{a};
  EXPECT_FALSE(op.Union(dot, untouched));
  bool disjoint = false;
  EXPECT_FALSE(op.SubtractChecked(dot, untouched, disjoint));
  EXPECT_EQ(untouched.size(), 1u);
}

TEST(PolygonOperation, HolesComeBackLinkedIntoTheOuterRing) {
  const YDPolygon2D big = Square(0, 0, 10);
  std::vector<YDPolygon2D> holes{Square(2, 2, 2), Square(6, 6, 2), Square(6, 2, 1)};
  std::vector<YDPolygon2D> out;
  ASSERT_TRUE(YDPolygonOperation::SubtractAll(out, big, holes));
  ASSERT_EQ(out.size(), 1u);  // one ring
  EXPECT_NEAR(Area(out[0]), 100 - 4 - 4 - 1, 1e-9);
  EXPECT_FALSE(InsideAny(out, {3, 3}));
  EXPECT_FALSE(InsideAny(out, {7, 7}));
  EXPECT_FALSE(InsideAny(out, {6.5, 2.5}));
  EXPECT_TRUE(InsideAny(out, {5, 5}));
  EXPECT_TRUE(InsideAny(out, {9, 1}));
  for (size_t i = 0; i < out[0].GetVertexCount(); ++i) EXPECT_EQ(out[0].GetVertexType(i), 0);

  // An island inside a hole is a ring of its own.
  YDPolygon2D frame;
  ASSERT_TRUE(YDPolygonOperation::SubtractPolygons(out, big, Square(2, 2, 6)));
  frame = out[0];
  const YDPolygon2D islandSquare = Square(4, 4, 2);
  YDPolygonOperation island(&islandSquare);
  std::vector<YDPolygon2D> both;
  ASSERT_TRUE(island.Union(frame, both));
  EXPECT_EQ(both.size(), 2u);
  EXPECT_NEAR(TotalArea(both), 64 + 4, 1e-9);
  EXPECT_TRUE(InsideAny(both, {5, 5}));
  EXPECT_FALSE(InsideAny(both, {3, 3}));
}

TEST(PolygonOperation, FarFromTheOriginAndOutOfRange) {
  const double far = 5e8;
  const YDPolygon2D a = Square(far, far, 10), b = Square(far + 5, far + 5, 10);
  const YDPolygon2D nearA = Square(0, 0, 10), nearB = Square(5, 5, 10);
  YDPolygonOperation farOp(&b), nearOp(&nearB);
  std::vector<YDPolygon2D> farOut, nearOut;
  bool disjoint, inside;
  ASSERT_TRUE(farOp.UnionChecked(a, farOut, disjoint, inside));
  ASSERT_TRUE(nearOp.UnionChecked(nearA, nearOut, disjoint, inside));
  ASSERT_EQ(farOut.size(), nearOut.size());
  for (size_t i = 0; i < farOut.size(); ++i) {
    YDPolygon2D moved = nearOut[i];
    moved.MoveBy(far, far);
    EXPECT_TRUE(moved.IsSameCyclic(farOut[i], false));
  }
  // Areas are measured back near the origin, where the shoelace sum is exact.
  auto nearArea = [far](std::vector<YDPolygon2D> ps) {
    for (YDPolygon2D& p : ps) p.MoveBy(-far, -far);
    return TotalArea(ps);
  };
  ASSERT_TRUE(farOp.IntersectChecked(a, farOut, disjoint));
  EXPECT_NEAR(nearArea(farOut), 25, 1e-6);
  ASSERT_TRUE(farOp.SubtractChecked(a, farOut, disjoint));
  EXPECT_NEAR(nearArea(farOut), 75, 1e-6);

  // Without the move the engine cannot take them: false, nothing appended.
  std::vector<YDPolygon2D> untouched{nearA};
  EXPECT_FALSE(farOp.Union(a, untouched));
  EXPECT_EQ(untouched.size(), 1u);
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  for (const YDPolygon2D& bad : {Closed({{0, 0}, {nan, 1}, {1, 1}}), Closed({{0, 0}, {inf, 1}, {1, 1}}),
                                 Closed({{0, 0}, {1e9, 1}, {1, 5}})}) {
    YDPolygonOperation op(&nearA);
    EXPECT_FALSE(op.Union(bad, untouched));
    EXPECT_FALSE(op.ExclusiveOr(bad, untouched));
    EXPECT_EQ(untouched.size(), 1u);
  }
}

TEST(PolygonOperation, CurvesCountAsCorners) {
  YDPolygon2D arc;
  arc.AddVertex(0, 0);
  arc.AddVertex(10, 0, YDFC::Math::kVertexArc, 3);
  arc.AddVertex(10, 10);
  arc.AddVertex(0, 10);
  arc.SetClosed(true);
  const YDPolygon2D other = Square(5, 5, 10);
  YDPolygonOperation op(&other);
  std::vector<YDPolygon2D> out;
  ASSERT_TRUE(op.Union(arc, out));
  EXPECT_NEAR(TotalArea(out), 175, 1e-9);  // the arc vertex as a sharp corner
  for (const YDPolygon2D& p : out)
    for (size_t i = 0; i < p.GetVertexCount(); ++i) {
      EXPECT_EQ(p.GetVertexType(i), 0);
      EXPECT_EQ(p.GetArcRadius(i), 0);
    }
}

TEST(PolygonOperation, ClippingByNodeLists) {
  const YDPolygon2D square = Square(0, 0, 10);
  YDPolygonOperation op(&square);
  struct Case {
    const char* what;
    YDPolygon2D a;
    size_t insidePieces, outsidePieces;
    double firstInsideX;  // x of the first vertex of the first inside piece
  };
  const Case cases[] = {
      {"enters once", Open({{-5, 5}, {5, 5}}), 1, 1, 0},
      {"crosses through", Open({{-5, 5}, {15, 5}}), 1, 2, 0},
      {"runs outside", Open({{-5, 20}, {15, 20}}), 0, 1, 0},
      {"runs inside", Open({{2, 5}, {8, 5}}), 1, 0, 2},
      {"crossing near a segment end", Open({{-5, 5}, {0.00005, 5}}), 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<YDPolygon2D> in, out;
    op.ClipInside(c.a, in);
    op.ClipOutside(c.a, out);
    ASSERT_EQ(in.size(), c.insidePieces);
    EXPECT_EQ(out.size(), c.outsidePieces);
    if (!in.empty()) {
      EXPECT_NEAR(in[0].GetVertexAt(0).x, c.firstInsideX, 1e-9);
      EXPECT_FALSE(in[0].IsClosed());
    }
  }
  // The line entering once: one piece from the crossing to the inner end.
  std::vector<YDPolygon2D> in;
  ASSERT_TRUE(YDPolygonOperation::ClipPolylineInside(in, Open({{-5, 5}, {5, 5}}), square));
  ASSERT_EQ(in[0].GetVertexCount(), 2u);
  EXPECT_NEAR(in[0].GetVertexAt(1).x, 5, 1e-12);
  EXPECT_NEAR(in[0].GetVertexAt(0).y, 5, 1e-12);

  // A line lying on the operand's edge is kept whole, as one piece with all
  // its vertices; a line from boundary to boundary across a notch of the
  // operand lies outside it and is not kept.
  std::vector<YDPolygon2D> along;
  ASSERT_TRUE(YDPolygonOperation::ClipPolylineInside(along, Open({{0, 0}, {3, 0}, {6, 0}, {10, 0}}), square));
  ASSERT_EQ(along.size(), 1u);
  ASSERT_EQ(along[0].GetVertexCount(), 4u);
  EXPECT_NEAR(along[0].GetVertexAt(0).x, 0, 1e-12);
  EXPECT_NEAR(along[0].GetVertexAt(3).x, 10, 1e-12);
  YDPolygon2D ell;
  for (const YDPoint2D& p : {YDPoint2D(0, 0), YDPoint2D(10, 0), YDPoint2D(10, 5), YDPoint2D(5, 5), YDPoint2D(5, 10),
                             YDPoint2D(0, 10)})
    ell.AddVertex(p);
  ell.SetClosed(true);
  std::vector<YDPolygon2D> across;
  EXPECT_FALSE(YDPolygonOperation::ClipPolylineInside(across, Open({{10, 5}, {5, 10}}), ell));
  EXPECT_TRUE(across.empty());
  // A line bowing out of the edge by half a unit follows the outline within
  // a tolerance of one, and is kept whole, with no vertex added where it
  // meets the edge; by the node tolerance alone it lies outside.
  const YDPolygon2D bowed = Open({{0, 0}, {3, -0.5}, {7, -0.5}, {10, 0}, {10, 5}});
  std::vector<YDPolygon2D> near;
  ASSERT_TRUE(YDPolygonOperation::ClipPolylineInside(near, bowed, square, 1.0));
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near[0].GetVertexCount(), 5u);
  near.clear();
  EXPECT_FALSE(YDPolygonOperation::ClipPolylineInside(near, Open({{0, 0}, {3, -0.5}, {7, -0.5}, {10, 0}}), square));
  // With a tolerance under the bow only the part along the right edge stays.
  near.clear();
  ASSERT_TRUE(YDPolygonOperation::ClipPolylineInside(near, bowed, square, 0.4));
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near[0].GetVertexCount(), 2u);
  EXPECT_NEAR(near[0].GetVertexAt(0).y, 0, 1e-12);
  // Crossing into the square near a vertex that counts as on the outline:
  // no extra vertex at the crossing.
  near.clear();
  ASSERT_TRUE(YDPolygonOperation::ClipPolylineInside(near, Open({{5, -0.5}, {5, 5}}), square, 1.0));
  ASSERT_EQ(near.size(), 1u);
  EXPECT_EQ(near[0].GetVertexCount(), 2u);
  EXPECT_NEAR(near[0].GetVertexAt(0).y, -0.5, 1e-12);
  // Along the boundary, into the inside and back onto it: one piece.
  std::vector<YDPolygon2D> inward;
  ASSERT_TRUE(YDPolygonOperation::ClipPolylineInside(inward, Open({{0, 2}, {0, 8}, {4, 8}, {4, 10}, {2, 10}}), ell));
  ASSERT_EQ(inward.size(), 1u);
  EXPECT_EQ(inward[0].GetVertexCount(), 5u);

  // A closed outline wholly inside comes back closed; the checked forms
  // take shortcuts without crossings.
  std::vector<YDPolygon2D> whole;
  op.ClipInside(Square(2, 2, 2), whole);
  ASSERT_EQ(whole.size(), 1u);
  EXPECT_TRUE(whole[0].IsClosed());
  std::vector<YDPolygon2D> checked;
  EXPECT_TRUE(op.ClipInsideChecked(Square(2, 2, 2), checked));
  EXPECT_EQ(checked.size(), 1u);
  checked.clear();
  EXPECT_FALSE(op.ClipOutsideChecked(Square(2, 2, 2), checked));
  EXPECT_TRUE(op.ClipOutsideChecked(Square(20, 20, 2), checked));
  checked.clear();
  const YDPolygon2D smallSquare = Square(2, 2, 2);
  YDPolygonOperation onSmall(&smallSquare);
  EXPECT_FALSE(onSmall.ClipInsideChecked(square, checked));  // the operand inside A: nothing of A lies inside
  EXPECT_TRUE(onSmall.ClipOutsideChecked(square, checked));
  EXPECT_FALSE(op.ClipInsideChecked(YDPolygon2D(), checked));

  // Outside of a square crossing the clip square: an L of the outline.
  std::vector<YDPolygon2D> outer;
  op.ClipOutside(Square(5, 5, 10), outer);
  double length = 0;
  for (const YDPolygon2D& p : outer)
    for (size_t i = 0; i + 1 < p.GetVertexCount(); ++i)
      length += std::hypot(p.GetVertexAt(i + 1).x - p.GetVertexAt(i).x, p.GetVertexAt(i + 1).y - p.GetVertexAt(i).y);
  EXPECT_NEAR(length, 30, 1e-9);
}

TEST(PolygonOperation, OutlineSplitBySets) {
  YDPolygon2D square = Square(0, 0, 10);  // P Q R S
  square.SetVertexVisible(1, false);      // the edge from Q to R is hidden
  std::vector<YDPolygon2D> out;
  YDPolygonOperation::SplitOutline(out, square, {Square(100, 100, 1)});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(Points(out[0]), "0,0 10,0");
  EXPECT_EQ(Points(out[1]), "10,10 0,10 0,0");
  EXPECT_FALSE(out[0].IsClosed() || out[1].IsClosed());

  // A polygon of the set over the bottom edge takes its middle out.
  YDPolygon2D visible = Square(0, 0, 10);
  YDPolygonOperation::SplitOutline(out, visible, {Square(4, -1, 2)});
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(Points(out[0]), "0,0 4,0");
  EXPECT_EQ(Points(out[1]), "6,0 10,0 10,10 0,10 0,0");  // back at the head

  // Each piece ends where the walk comes back to the head, and a run of
  // hidden edges leaves one-vertex pieces behind.
  struct {
    std::vector<size_t> hidden;
    std::vector<YDPolygon2D> set;
    std::vector<std::string> pieces;
  } rows[] = {
      {{3}, {Square(100, 100, 1)}, {"0,0 10,0 10,10 0,10 0,0"}},                // S to P hidden
      {{}, {Square(-1, -1, 2)}, {"0,0", "1,0 10,0 10,10 0,10 0,1 0,0"}},         // over P: in at both ends
      {{0, 1}, {Square(100, 100, 1)}, {"0,0", "10,0", "10,10 0,10 0,0"}},       // P to Q to R hidden
  };
  for (const auto& row : rows) {
    YDPolygon2D outline = Square(0, 0, 10);
    for (size_t i : row.hidden) outline.SetVertexVisible(i, false);
    YDPolygonOperation::SplitOutline(out, outline, row.set);
    std::vector<std::string> pieces;
    for (const YDPolygon2D& piece : out) pieces.push_back(Points(piece));
    EXPECT_EQ(pieces, row.pieces);
  }

  std::vector<YDPolygon2D> untouched{visible};
  YDPolygonOperation::SplitOutline(untouched, visible, {});
  EXPECT_EQ(untouched.size(), 1u);
  EXPECT_TRUE(YDPolygonOperation::OutlinesCross(visible, Square(5, 5, 10)));
  EXPECT_FALSE(YDPolygonOperation::OutlinesCross(visible, Square(2, 2, 2)));
  EXPECT_FALSE(YDPolygonOperation::OutlinesCross(YDPolygon2D(), visible));
}

TEST(PolygonOperation, FigureEightSplitsIntoItsTwoLoops) {
  std::vector<YDPolygon2D> out;
  YDPolygonOperation::SplitSelfIntersecting(out, Closed({{0, 0}, {2, 2}, {2, 0}, {0, 2}}));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_TRUE(out[0].IsSameCyclic(Closed({{1, 1}, {2, 2}, {2, 0}}), true));
  EXPECT_TRUE(out[1].IsSameCyclic(Closed({{0, 0}, {1, 1}, {0, 2}}), true));
  // A simple outline comes back as it is; an open one too.
  YDPolygonOperation::SplitSelfIntersecting(out, Square(0, 0, 1));
  ASSERT_EQ(out.size(), 1u);
  EXPECT_TRUE(out[0] == Square(0, 0, 1));
  // Four loops of a twisted strip: two end triangles, two squares between.
  YDPolygonOperation::SplitSelfIntersecting(out, Closed({{0, 0}, {2, 2}, {4, 0}, {6, 2}, {6, 0}, {4, 2}, {2, 0}, {0, 2}}));
  EXPECT_EQ(out.size(), 4u);
  EXPECT_NEAR(TotalArea(out), 1 + 2 + 2 + 1, 1e-9);
}

TEST(PolygonOperation, SetOperationsAndJoins) {
  const YDPolygon2D base = Square(0, 0, 10);
  std::vector<YDPolygon2D> out;
  EXPECT_TRUE(YDPolygonOperation::UnionAll(out, base, {Square(8, 0, 4), Square(50, 50, 1), Square(11, 0, 4)}));
  EXPECT_NEAR(TotalArea(out), 100 + 16 - 8 + 16 - 4, 1e-9);
  EXPECT_FALSE(YDPolygonOperation::UnionAll(out, base, {Square(50, 50, 1)}));
  ASSERT_EQ(out.size(), 1u);  // untouched pieces stay
  EXPECT_TRUE(YDPolygonOperation::IntersectAll(out, base, {Square(5, 5, 10)}));
  EXPECT_NEAR(TotalArea(out), 25, 1e-9);
  EXPECT_FALSE(YDPolygonOperation::IntersectAll(out, base, {Square(50, 50, 1)}));
  EXPECT_NEAR(TotalArea(out), 100, 1e-9);  // a piece the operand does not touch stays
  EXPECT_FALSE(YDPolygonOperation::SubtractAll(out, YDPolygon2D(), {base}));
  YDPolygonOperation::ClipOutsideAll(out, Open({{-5, 5}, {15, 5}}), {base});
  EXPECT_EQ(out.size(), 2u);

  std::vector<YDPolygon2D> pieces{Open({{0, 0}, {1, 0}}), Open({{5, 5}, {6, 6}}), Open({{2, 0}, {1, 0}}),
                                  Open({{2, 0}, {3, 1}})};
  YDPolygonOperation::JoinTouchingPieces(pieces, false);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_EQ(pieces[0].GetVertexCount(), 4u);
}

TEST(PolygonOperation, SmoothingRemovesDetailBelowTheDistance) {
  YDPolygon2D jagged = Closed({{0, 0}, {5, 0.001}, {10, 0}, {10, 10}, {5, 10.5}, {0, 10}});
  YDPolygon2D out;
  ASSERT_TRUE(YDPolygonOperation::SmoothenPolygon(out, jagged, 0.01));
  EXPECT_EQ(out.GetVertexCount(), 5u);  // the 0.001 bump goes, the 0.5 one stays
  EXPECT_FALSE(YDPolygonOperation::SmoothenPolygon(out, Closed({{0, 0}}), 1));
  // A distance that means nothing is the engine's error: false, out kept.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  for (double bad : {-1.0, nan}) {
    out = Square(0, 0, 1);
    EXPECT_FALSE(YDPolygonOperation::SmoothenPolygon(out, jagged, bad));
    EXPECT_TRUE(out == Square(0, 0, 1));
  }
  // Smoothed away entirely: no result polygon, so out is left as it was.
  out = Square(0, 0, 1);
  EXPECT_TRUE(YDPolygonOperation::SmoothenPolygon(out, Closed({{0, 0}, {0.001, 0}, {0, 0.001}}), 1));
  EXPECT_TRUE(out == Square(0, 0, 1));
}

// Vertices closer than 1e-7 come back snapped into one; farther ones stay.
TEST(PolygonOperation, TheEngineSnapsNearlyCoincidentVertices) {
  const YDPolygon2D far = Square(100, 100, 1);
  YDPolygonOperation op(&far);
  struct Case {
    double gap;
    size_t vertices;
  } cases[] = {{5e-8, 3}, {1e-6, 4}};
  for (const Case& c : cases) {
    std::vector<YDPolygon2D> out;
    ASSERT_TRUE(op.Union(Closed({{0, 0}, {c.gap, c.gap}, {3, 0}, {0, 2}}), out));
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].GetVertexCount() + out[1].GetVertexCount(), c.vertices + 4) << c.gap;
  }
}

// Each engine operation makes its engine the process-wide one; a static
// operation's own engine is gone afterwards and leaves none current.
TEST(PolygonOperation, EachEngineOperationSetsTheCurrentEngine) {
  const YDPolygon2D b = Square(5, 5, 10), a = Square(0, 0, 10);
  YDPolygonOperation first(&b), second(&b);
  std::vector<YDPolygon2D> out;
  Bool_Engine::SetCurrent(nullptr);
  ASSERT_TRUE(first.Union(a, out));
  Bool_Engine* const firstEngine = Bool_Engine::Current();
  ASSERT_NE(firstEngine, nullptr);
  ASSERT_TRUE(second.ExclusiveOr(a, out));
  EXPECT_NE(Bool_Engine::Current(), firstEngine);
  EXPECT_NE(Bool_Engine::Current(), nullptr);
  bool disjoint;
  ASSERT_TRUE(first.SubtractChecked(a, out, disjoint));
  EXPECT_EQ(Bool_Engine::Current(), firstEngine);
  ASSERT_TRUE(YDPolygonOperation::SubtractPolygons(out, a, b));
  EXPECT_EQ(Bool_Engine::Current(), nullptr);
}

// A five-pointed star drawn as one outline, centred off the origin: each
// crossing is traced once in each turning sense, which gives the five tips,
// the pentagon between them and the star's outer outline, each once.
TEST(PolygonOperation, AStarSplitsIntoItsTipsItsCoreAndItsOutline) {
  const YDPoint2D centre(20, -30);
  const double outer = 10, inner = outer * std::cos(72 * M_PI / 180) / std::cos(36 * M_PI / 180);
  std::vector<YDPoint2D> star;
  for (int k = 0; k < 5; ++k) {
    const double a = (90 + k * 144) * M_PI / 180;
    star.emplace_back(centre.x + outer * std::cos(a), centre.y + outer * std::sin(a));
  }
  std::vector<YDPolygon2D> out;
  YDPolygonOperation::SplitSelfIntersecting(out, Closed(star));
  ASSERT_EQ(out.size(), 7u);
  std::map<size_t, size_t> bySize;
  for (const YDPolygon2D& loop : out) ++bySize[loop.GetVertexCount()];
  EXPECT_EQ(bySize[3], 5u);
  EXPECT_EQ(bySize[5], 1u);
  EXPECT_EQ(bySize[10], 1u);
  const auto radius = [&](const YDPoint2D& p) { return std::hypot(p.x - centre.x, p.y - centre.y); };
  for (const YDPolygon2D& loop : out) {
    size_t atTips = 0;
    for (size_t i = 0; i < loop.GetVertexCount(); ++i) {
      const double r = radius(loop.GetVertexAt(i));
      EXPECT_TRUE(std::fabs(r - outer) < 1e-9 || std::fabs(r - inner) < 1e-9) << r;
      atTips += std::fabs(r - outer) < 1e-9;
    }
    // A tip has one point of the star, the core none, the outline all five.
    EXPECT_EQ(atTips, loop.GetVertexCount() == 3 ? 1u : loop.GetVertexCount() == 5 ? 0u : 5u);
  }
}

// The node lists' own rules: a 3D source carries its heights, a crossing
// gets the height interpolated along its edge (from the lower end up), and
// a list of a closed source goes round.
class NodeListProbe : public YDPolygonOperation {
 public:
  using YDPolygonOperation::BuildNodeList;
  using YDPolygonOperation::InsertCrossingsLoose;
  using YDPolygonOperation::SNodeList;
};

TEST(PolygonOperation, ANodeListOfA3DOutlineCarriesItsHeights) {
  YDFC::Math::YDPolygon3D rising;
  rising.AddVertex(-5, 5, 2);
  rising.AddVertex(15, 5, 12);
  rising.AddVertex(15, -20, 4);
  rising.SetClosed(true);
  NodeListProbe::SNodeList list = NodeListProbe::BuildNodeList(rising);
  ASSERT_EQ(list.nodes.size(), 3u);
  EXPECT_EQ(list.nodes[2].next, 0);
  EXPECT_DOUBLE_EQ(list.nodes[1].z, 12);
  EXPECT_EQ(list.nodes[1].vertexType, YDFC::Math::kVertexCorner);
  int64_t count = 3;
  NodeListProbe::InsertCrossingsLoose(list, Square(0, 0, 10), count);
  // The first edge crosses x = 0 a quarter along and x = 10 three quarters
  // along, z rising from 2 to 12.
  ASSERT_EQ(list.nodes.size(), 5u);
  std::vector<std::pair<double, double>> crossings;  // x, z
  for (const auto& node : list.nodes)
    if (node.inserted) crossings.emplace_back(node.point.x, node.z);
  std::sort(crossings.begin(), crossings.end());
  ASSERT_EQ(crossings.size(), 2u);
  EXPECT_NEAR(crossings[0].first, 0, 1e-12);
  EXPECT_NEAR(crossings[0].second, 4.5, 1e-12);
  EXPECT_NEAR(crossings[1].first, 10, 1e-12);
  EXPECT_NEAR(crossings[1].second, 9.5, 1e-12);
  EXPECT_EQ(count, 5);
  // Open, the last node ends the list.
  rising.SetClosed(false);
  EXPECT_EQ(NodeListProbe::BuildNodeList(rising).nodes[2].next, -1);
}

}  // namespace
}  // namespace polyoptest
