// Point tests and cyclic comparison, triangle tests, intersections with
// lines and segments, relations between two polygons, centroids and
// interior points, and the overlaps of a path with another polygon's edges.
#include <cmath>

#include "PolygonTestSupport.h"
#include "ydfc/math/YDPolygon2DRoutines.h"

namespace polytest {
namespace {

using YDFC::Math::YDLine2D;

// Counter-clockwise from the origin, so edge 0 is the bottom, 1 the right side, 2 the top and 3
// the closing edge on the left. The edge numbers expected in the tests rest on this order.
YDPolygon2D UnitSquare() { return Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}}); }
// Same vertex and edge order as UnitSquare, with (x, y) as the lower left corner.
YDPolygon2D SquareAt(double x, double y, double side) {
  return Poly({{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}});
}

// ---- point tests ----

TEST(PolygonPoints, ClassifyReportsBoundaryOrInsideNeverBoth) {
  YDPolygon2D sq = UnitSquare();
  // Both start as true so that the first call has to write both, and not just the one that holds.
  bool on = true, in = true;
  sq.ClassifyPoint(0.5, 0.5, on, in);
  EXPECT_FALSE(on);
  EXPECT_TRUE(in);
  sq.ClassifyPoint(YDPoint2D(1.5, 0.5), on, in);
  EXPECT_FALSE(on);
  EXPECT_FALSE(in);
  // The point is 1e-8 above the bottom edge, inside by the crossing rule but within the tolerance
  // of 1e-7; the boundary takes precedence and `in` is cleared.
  sq.ClassifyPoint(0.5, 1e-8, on, in, 1e-7);
  EXPECT_TRUE(on);
  EXPECT_FALSE(in);
  EXPECT_TRUE(sq.IsPointInsideOrOnBoundary(1, 0.5));
  EXPECT_TRUE(sq.IsPointInsideOrOnBoundary(YDPoint2D(0.5, -5e-4), 1e-3)) << "on an edge within the tolerance";
  EXPECT_FALSE(sq.IsPointInsideOrOnBoundary(YDPoint2D(1.002, 0), 1e-3)) << "past an edge's end on its line";
  // A point on the right edge is not inside, while the combined test above accepts it.
  EXPECT_FALSE(sq.IsPointInside(1, 0.5));
  EXPECT_TRUE(sq.IsPointOnBoundary(YDPoint2D(1, 1)));
  EXPECT_FALSE(sq.IsPointOnBoundary(0.5, 1e-8, 0)) << "a tolerance of 0 accepts nothing";

  EXPECT_FALSE(YDPolygon2D().IsPointInsideOrOnBoundary(0, 0));
  YDPolygon2D one = Poly({{2, 2}});
  // A single vertex has no area but still counts as boundary at its own position.
  EXPECT_TRUE(one.IsPointOnBoundary(2, 2));
  EXPECT_FALSE(one.IsPointInside(2, 2));
}

TEST(PolygonPoints, OpenPathsAreClassifiedAsIfClosed) {
  YDPolygon2D open = Poly({{0, 0}, {4, 0}, {0, 4}}, false);
  EXPECT_TRUE(open.IsPointInside(1, 1));
  // (0,2) is the middle of the line from the last vertex (0,4) back to (0,0), which the open path
  // does not have as an edge. The classification still uses it; the search for an edge below looks
  // at real edges only.
  EXPECT_TRUE(open.IsPointOnBoundary(0, 2)) << "the missing closing edge";
  int32_t edge = -1;
  EXPECT_FALSE(open.FindEdgeContaining(YDPoint2D(0, 2), edge));
  // The middle of (4,0)-(0,4), the path's second and last real edge.
  EXPECT_TRUE(open.FindEdgeContaining(YDPoint2D(2, 2), edge));
  EXPECT_EQ(edge, 1);
}

TEST(PolygonPoints, VerticesAtThePointsHeightCountByTheCrossingRule) {
  YDPolygon2D diamond = Poly({{0, -1}, {1, 0}, {0, 1}, {-1, 0}});
  // At (1,0) one edge comes up from below and the next goes on upwards, so a horizontal ray
  // through it crosses the outline once there.
  EXPECT_TRUE(diamond.IsPointInsideExact(0.5, 0)) << "a pass-through vertex counts once";
  EXPECT_FALSE(diamond.IsPointInsideExact(-2, 0));
  YDPolygon2D peaks = Poly({{0, 0}, {2, 2}, {4, 0}, {6, 2}, {8, 0}, {8, -1}, {0, -1}});
  EXPECT_TRUE(peaks.IsPointInsideExact(1, 0.5));
  // (4,1.5) lies in the valley between the peaks, where the outline drops to y = 0.
  EXPECT_FALSE(peaks.IsPointInsideExact(4, 1.5));
  // A peak touched at its tip has to add an even number of crossings, otherwise this point left of
  // the shape would come out as inside.
  EXPECT_FALSE(peaks.IsPointInsideExact(-1, 2)) << "the height of two peaks";
  EXPECT_FALSE(peaks.IsPointInsideExact(YDPoint2D(20, 0.5))) << "outside the bounds";
}

TEST(PolygonPoints, ClassifyExReportsTheEdgeAndItsFoot) {
  YDPolygon2D sq = UnitSquare();
  bool on = false, in = false;
  int32_t edge = -1;
  YDPoint2D foot(9, 9);
  // Half the default tolerance to the right of x = 1: accepted as boundary, and the foot is moved
  // back onto the edge.
  EXPECT_TRUE(sq.ClassifyPointEx(YDPoint2D(1 + 0.5e-7, 0.25), on, in, edge, foot));
  EXPECT_TRUE(on);
  EXPECT_EQ(edge, 1);
  EXPECT_THAT(foot, NearPoint(1, 0.25));
  EXPECT_TRUE(sq.ClassifyPointEx(YDPoint2D(0.5, 0.5), on, in, edge, foot));
  EXPECT_TRUE(in);
  // A marker value, to see whether the next call writes the foot.
  foot.SetXY(9, 9);
  // 2e-7 beyond the right side is more than the default tolerance, so the bounds already turn the
  // point away.
  EXPECT_FALSE(sq.ClassifyPointEx(YDPoint2D(1 + 2e-7, 0.5), on, in, edge, foot));
  EXPECT_THAT(foot, NearPoint(9, 9)) << "outside the widened bounds: no edge was looked at";
  EXPECT_TRUE(sq.IsPointInsideOrOnBoundaryEx(YDPoint2D(0, 0.5), edge, foot));
  // The left side is the closing edge, from vertex 3 back to vertex 0.
  EXPECT_EQ(edge, 3);
  EXPECT_TRUE(sq.FindEdgeNearPoint(YDPoint2D(0.5, 1), edge, foot));
  EXPECT_EQ(edge, 2);
}

// Only edges between two corners can be found. The index is that of the edge's first vertex,
// counted with the curve vertices: (4,4)-(0,4) is edge 3, not 2.
TEST(PolygonPoints, CornerEdgesSkipCurveRuns) {
  YDPolygon2D p = Poly({{0, 0}, {4, 0}, {4, 2, 1}, {4, 4}, {0, 4}});
  size_t index = 0;
  EXPECT_TRUE(p.FindCornerEdgeContaining(YDPoint2D(2, 0), index));
  EXPECT_EQ(index, 0u);
  // (4,1) lies on the straight line from (4,0) to (4,4), but the leg there leads to the curve
  // vertex 2 and is passed over.
  EXPECT_FALSE(p.FindCornerEdgeContaining(YDPoint2D(4, 1), index)) << "beside a curve vertex";
  // A failed search overwrites the index found by the call before.
  EXPECT_EQ(index, YDFC::Math::kNoIndex);
  EXPECT_TRUE(p.FindCornerEdgeContaining(YDPoint2D(0, 2), index));
  EXPECT_EQ(index, 4u) << "the closing edge";
  EXPECT_TRUE(p.FindCornerEdgeContaining(YDPoint2D(2, 4), index));
  EXPECT_EQ(index, 3u);
  // A run of curves up to the end: the chord from the corner before it to
  // vertex 0 is tested next.
  YDPolygon2D tail = Poly({{0, 0}, {4, 0}, {4, 4, 1}, {0, 4, 1}});
  EXPECT_TRUE(tail.FindCornerEdgeContaining(YDPoint2D(2, 0), index));
  // The leg from (0,4) to (0,0) starts at a curve vertex. What is tested in its place is the chord
  // from (4,0) to (0,0), which does not pass through (0,2).
  EXPECT_FALSE(tail.FindCornerEdgeContaining(YDPoint2D(0, 2), index));
  EXPECT_FALSE(YDPolygon2D().FindCornerEdgeContaining(YDPoint2D(0, 0), index));
}

TEST(PolygonPoints, CyclicComparison) {
  YDPolygon2D sq = UnitSquare();
  // The same square with the list starting at its vertex 2.
  YDPolygon2D rotated = Poly({{1, 1}, {0, 1}, {0, 0}, {1, 0}});
  EXPECT_TRUE(sq.IsSameCyclic(rotated, false));
  EXPECT_TRUE(sq.IsSameCyclic(UnitSquare(), false));  // the match at vertex 0 counts too
  // The vertices run the other way round, which matches only when the second argument allows it.
  YDPolygon2D reversed = sq;
  reversed.Reverse(false);
  EXPECT_FALSE(sq.IsSameCyclic(reversed, false));
  EXPECT_TRUE(sq.IsSameCyclic(reversed, true));
  YDPolygon2D arcA = Poly({{0, 0}, {1, 0, 3, 0.5}, {1, 1}});
  YDPolygon2D arcB = Poly({{0, 0}, {1, 0, 3, 0.6}, {1, 1}});
  // The positions agree and only the fourth number of vertex 1 differs, 0.5 against 0.6; that is
  // enough to make them unequal.
  EXPECT_FALSE(arcA.IsSameCyclic(arcB, true));
  // Two empty polygons do not count as the same.
  EXPECT_FALSE(YDPolygon2D().IsSameCyclic(YDPolygon2D(), true));
  EXPECT_FALSE(sq.IsSameCyclic(Poly({{5, 5}, {6, 5}, {6, 6}, {5, 6}}), true));
}

// ---- triangles ----

struct TriangleCase {
  // `edge` and `corner` are indices or -1 for none. A point on a corner reports the corner alone,
  // with `edge` at -1, although two edges end there.
  double px, py;
  bool inside, onBoundary;
  int32_t edge, corner;
};

// The triangle is (0,0), (4,0), (0,4), with edge i running from corner i to the next. So (2,2), on
// the slanted side, is on edge 1, and (0,4) is corner 2.
TEST(PolygonTriangles, PointsAgainstAPlainTriangleInEitherOrder) {
  const TriangleCase cases[] = {
      {1, 1, true, false, -1, -1}, {2, 0, false, true, 0, -1}, {0, 0, false, true, -1, 0},
      {5, 5, false, false, -1, -1}, {2, 2, false, true, 1, -1}, {0, 4, false, true, -1, 2}};
  for (const TriangleCase& c : cases) {
    bool inside = false, on = false;
    EXPECT_EQ(YDFC::Math::PointInTriangle2D(c.px, c.py, 0, 0, 4, 0, 0, 4, inside, on), c.onBoundary);
    EXPECT_EQ(inside, c.inside) << c.px << "," << c.py;
    // 9 is neither an index nor the value for none, so a result left unwritten would show.
    int32_t edge = 9, corner = 9;
    YDFC::Math::ClassifyPointInTriangle2D(c.px, c.py, 0, 0, 4, 0, 0, 4, inside, edge, corner, 1e-7);
    EXPECT_EQ(inside, c.inside);
    EXPECT_EQ(edge, c.edge) << c.px << "," << c.py;
    EXPECT_EQ(corner, c.corner) << c.px << "," << c.py;
    // Clockwise: the same answers, indices in the order given (A, C, B).
    YDFC::Math::PointInTriangle2D(c.px, c.py, 0, 0, 0, 4, 4, 0, inside, on);
    EXPECT_EQ(inside, c.inside);
    EXPECT_EQ(on, c.onBoundary);
  }
  int32_t edge = 9, corner = 9;
  bool inside = false;
  // Listed clockwise as (0,0), (0,4), (4,0), the bottom side is the third edge, from the last
  // corner back to the first.
  YDFC::Math::ClassifyPointInTriangle2D(2, 0, 0, 0, 0, 4, 4, 0, inside, edge, corner, 1e-7);
  EXPECT_EQ(edge, 2) << "A-B of the clockwise list is its edge C-A";

  bool on = false;
  // 1e-8 below the bottom side, within the tolerance, so the point still counts as on the
  // boundary.
  EXPECT_TRUE(YDFC::Math::PointInTriangle2D(2, -1e-8, 0, 0, 4, 0, 0, 4, inside, on, 1e-7));
}

TEST(PolygonTriangles, DegenerateTriangles) {
  int32_t edge = 9, corner = 9;
  // The corners are (0,0), (bx,0) and (cx,0), all on the x axis, so a case is set by the point and
  // two numbers.
  auto classify = [&](double px, double py, double bx, double cx) {
    YDFC::Math::ClassifyPointOnDegenerateTriangle2D(px, py, 0, 0, bx, 0, cx, 0, edge, corner, 1e-7);
  };
  // With corners at 0, 2 and 4, the point at 1 lies on edge 0 and also on edge 2, which runs from
  // 4 back to 0; the lower index is reported.
  classify(1, 0, 2, 4);
  EXPECT_EQ(edge, 0);
  classify(3, 0, 2, 4);
  EXPECT_EQ(edge, 1);
  // The far end belongs to two edges, but a corner takes precedence and the edge is set back to
  // -1.
  classify(4, 0, 2, 4);
  EXPECT_EQ(corner, 2);
  EXPECT_EQ(edge, -1);
  classify(1, 1, 2, 4);
  EXPECT_EQ(edge, -1);
  EXPECT_EQ(corner, -1);
  // All three corners coincide, and the first one is reported.
  classify(0, 0, 0, 0);
  EXPECT_EQ(corner, 0);
  classify(1, 0, 0, 0);
  EXPECT_EQ(corner, -1);
  // `inside` starts as true to show that it is cleared: a flat triangle has a boundary but no
  // interior.
  bool inside = true, on = false;
  EXPECT_TRUE(YDFC::Math::PointInTriangle2D(1, 0, 0, 0, 2, 0, 4, 0, inside, on));
  EXPECT_FALSE(inside);
}

// ---- intersections with lines ----

TEST(PolygonLines, SegmentsThroughASquare) {
  YDPolygon2D sq = SquareAt(0, 0, 2);
  std::vector<YDPoint2D> pts;
  // The expected points follow the order of the edges, not of the segment: the right side is edge
  // 1 and the left side edge 3, so (2,1) comes before (0,1).
  EXPECT_TRUE(sq.IntersectWithSegment(YDPoint2D(-1, 1), YDPoint2D(3, 1), 1e-7, pts));
  EXPECT_TRUE(SamePoints(pts, {{2, 1}, {0, 1}}));

  pts.clear();
  // The diagonal runs through (0,0), shared by edges 3 and 0, and (2,2), shared by edges 1 and 2;
  // four edges are met but two points come back.
  EXPECT_TRUE(sq.IntersectWithLine(YDLine2D(-1, -1, 3, 3), 1e-7, pts));
  EXPECT_TRUE(SamePoints(pts, {{0, 0}, {2, 2}})) << "a corner comes once";

  // What the caller left in the vector is kept and not repeated.
  pts = {{2, 1}};
  EXPECT_TRUE(sq.IntersectWithLine(YDLine2D(-1, 1, 3, 1), 1e-7, pts));
  EXPECT_TRUE(SamePoints(pts, {{2, 1}, {0, 1}}));

  pts.clear();
  // A stretch in common with an edge is not a point. The segment ends short of both corners, so no
  // other edge is met either and nothing is found.
  EXPECT_FALSE(sq.IntersectWithLine(YDLine2D(0.5, 0, 1.5, 0), 1e-7, pts)) << "along an edge";
  // This one also runs along the bottom edge, which adds nothing, but it meets the left side at
  // (0,0), and that touch is reported.
  EXPECT_TRUE(sq.IntersectWithLine(YDLine2D(-1, 0, 1, 0), 1e-7, pts));
  EXPECT_TRUE(SamePoints(pts, {{0, 0}}));

  YDPolygon2D open = Poly({{0, 0}, {2, 0}, {2, 2}, {0, 2}}, false);
  pts.clear();
  EXPECT_TRUE(open.IntersectWithLine(YDLine2D(-1, 1, 3, 1), 1e-7, pts));
  EXPECT_TRUE(SamePoints(pts, {{2, 1}})) << "no closing edge";
}

TEST(PolygonLines, EdgesInfiniteLinesFirstHitsAndContacts) {
  YDPolygon2D sq = SquareAt(0, 0, 2);
  std::vector<YDPoint2D> pts;
  std::vector<size_t> edges;
  // The two lists run in parallel: pts[i] was found on edge edges[i], here the bottom and the top.
  EXPECT_TRUE(sq.IntersectWithLineEdges(YDLine2D(1, -1, 1, 3), 1e-7, pts, edges));
  EXPECT_TRUE(SamePoints(pts, {{1, 0}, {1, 2}}));
  EXPECT_EQ(edges, (std::vector<size_t>{0, 2}));

  pts.clear();
  // The two given points only fix the line; both lie to the right of the square, yet the line is
  // followed in both directions.
  EXPECT_TRUE(sq.IntersectWithInfiniteLine(YDLine2D(10, 1, 11, 1), 1e-7, pts));
  EXPECT_TRUE(SamePoints(pts, {{2, 1}, {0, 1}}));

  YDPoint2D hit;
  // Starts inside and leaves through the top, so there is a single hit at (1,2).
  EXPECT_TRUE(sq.FirstIntersectionWithLine(YDLine2D(1, 1, 1, 5), 1e-7, &hit));
  EXPECT_THAT(hit, NearPoint(1, 2));
  // A null pointer is allowed when only the yes or no matters.
  EXPECT_TRUE(sq.FirstIntersectionWithSegment(YDPoint2D(1, 1), YDPoint2D(5, 1), 1e-7, nullptr));
  // Wholly inside: the segment meets no edge, and being in the area does not count.
  EXPECT_FALSE(sq.FirstIntersectionWithLine(YDLine2D(0.5, 0.5, 1.5, 1.5), 1e-7, &hit));

  // Filled beforehand to show that this call replaces the list, where IntersectWithLine adds to
  // what is there.
  std::vector<YDLine2D> contacts{YDLine2D(7, 7, 8, 8)};
  // A contact is a line: a stretch for an overlap, here x from 0 to 1 on the bottom edge, and a
  // line of zero length for a touch at one point.
  EXPECT_TRUE(sq.GetSegmentContacts(YDLine2D(-1, 0, 1, 0), 1e-7, contacts));
  ASSERT_EQ(contacts.size(), 2u) << "the overlap with edge 0 and the touch of edge 3";
  EXPECT_THAT(contacts[0].GetStart(), NearPoint(1, 0)) << "the segment's own end first";
  EXPECT_THAT(contacts[0].GetEnd(), NearPoint(0, 0));
  EXPECT_THAT(contacts[1].GetStart(), NearPoint(0, 0));
  EXPECT_THAT(contacts[1].GetEnd(), NearPoint(0, 0));
  EXPECT_FALSE(sq.GetSegmentContacts(YDLine2D(5, 5, 6, 6), 1e-7, contacts));
  EXPECT_TRUE(contacts.empty());
}

TEST(PolygonLines, OtherPolygonsEdges) {
  YDPolygon2D a = SquareAt(0, 0, 2);
  YDPolygon2D b = SquareAt(1, 1, 2);
  // The marker (9,9) must be gone afterwards: the output is replaced and not added to.
  std::vector<YDPoint2D> pts{{9, 9}};
  EXPECT_TRUE(a.IntersectWithPolygonEdges(b, 1e-7, pts));
  EXPECT_TRUE(SamePoints(pts, {{2, 1}, {1, 2}}));
  // A crossing at the other's vertex is reported for both of its edges.
  EXPECT_TRUE(a.IntersectWithPolygonEdges(Poly({{1, -1}, {1, 0}, {3, -1}}, false), 1e-7, pts));
  // (1,0) ends the path's first edge and begins its second. Points are not merged here, unlike in
  // IntersectWithLine.
  EXPECT_TRUE(SamePoints(pts, {{1, 0}, {1, 0}}));
}

// ---- relations ----

TEST(PolygonRelations, SharedEdgesTouch) {
  // The right side of `a` and the left side of `b` are the same stretch, x = 1 with y from 0 to 1,
  // walked in opposite directions.
  YDPolygon2D a = SquareAt(0, 0, 1);
  YDPolygon2D b = SquareAt(1, 0, 1);
  EXPECT_TRUE(a.EdgesIntersect(b, 1e-7));
  EXPECT_TRUE(a.BoundariesMeet(b, 1e-7));
  // Set to the opposite of the expected answer, so the call has to write it; the tests below do
  // the same.
  bool touchOnly = false;
  EXPECT_TRUE(a.FindBoundaryContact(b, touchOnly, 1e-7));
  EXPECT_TRUE(touchOnly);
  std::vector<YDPoint2D> crossings, touches;
  EXPECT_TRUE(a.SplitBoundaryContacts(b, touchOnly, crossings, touches, 1e-7));
  EXPECT_TRUE(touchOnly);
  EXPECT_TRUE(crossings.empty());
  // How many points the shared stretch yields is left open; it only has to yield touches and no
  // crossing.
  EXPECT_FALSE(touches.empty());
}

TEST(PolygonRelations, CrosswiseOverlapCrosses) {
  YDPolygon2D a = SquareAt(0, 0, 2);
  YDPolygon2D b = SquareAt(1, 1, 2);
  bool touchOnly = true;
  YDPoint2D point;
  EXPECT_TRUE(a.FindBoundaryContact(b, touchOnly, point, 1e-7));
  EXPECT_FALSE(touchOnly);
  std::vector<YDPoint2D> all;
  EXPECT_TRUE(a.GetBoundaryContacts(b, touchOnly, all, 1e-7));
  // The outlines cross at (2,1) and (1,2), the same two points that the split below puts under
  // crossings.
  EXPECT_EQ(all.size(), 2u);
  std::vector<YDPoint2D> crossings, touches;
  EXPECT_TRUE(a.SplitBoundaryContacts(b, touchOnly, crossings, touches, 1e-7));
  EXPECT_FALSE(touchOnly);
  EXPECT_EQ(crossings.size(), 2u);
  EXPECT_TRUE(touches.empty());
  EXPECT_TRUE(a.Overlaps(b, 1e-7));
  EXPECT_FALSE(a.ContainsPolygon(b, 1e-7));
  EXPECT_FALSE(a.IsDisjointFrom(b, 1e-7));
  bool separated = true;
  EXPECT_TRUE(a.EdgesCross(b, separated, 1e-7));
  EXPECT_TRUE(a.EdgesCross(b, separated));
}

TEST(PolygonRelations, CornerToCornerIsATouch) {
  YDPolygon2D a = SquareAt(0, 0, 1);
  YDPolygon2D b = SquareAt(1, 1, 1);
  bool touchOnly = false;
  EXPECT_TRUE(a.FindBoundaryContact(b, touchOnly, 1e-7));
  EXPECT_TRUE(touchOnly);
  // At (1,1) both neighbours of the vertex, (1,0) and (0,1), stay outside `b`, so the outline
  // touches and turns back.
  EXPECT_TRUE(a.IsCrossingAtVertex(2, b, 0, 1e-7) == false);
  // A vertex whose neighbours lie on both sides of the other's edge crosses.
  YDPolygon2D zig = Poly({{0.5, -1}, {1, 0.5}, {1.5, 2}, {3, 2}, {3, -1}}, false);
  // Vertex 1 at (1,0.5) lies on the edge from (1,0) to (1,1), with its neighbours at x = 0.5 and x
  // = 1.5, one on each side.
  EXPECT_TRUE(zig.IsCrossingAtVertex(1, Poly({{1, 0}, {1, 1}}, false), 0, 1e-7));
}

TEST(PolygonRelations, NestedSquares) {
  YDPolygon2D large = SquareAt(0, 0, 10);
  YDPolygon2D small = SquareAt(4, 4, 2);
  EXPECT_TRUE(large.ContainsPolygon(small, 1e-7));
  EXPECT_TRUE(large.ContainsAllVertices(small, 1e-7));
  EXPECT_TRUE(large.ContainsAllVerticesEx(small, 1e-7));
  EXPECT_FALSE(small.ContainsPolygon(large, 1e-7));
  // The answer depends on which polygon is asked: no corner of the large square lies in the small
  // one, so it counts as disjoint, while the reversed call below sees the small corners inside and
  // says no.
  EXPECT_TRUE(small.IsDisjointFrom(large, 1e-7)) << "only the other's vertices are tested";
  EXPECT_FALSE(large.IsDisjointFrom(small, 1e-7));
  EXPECT_FALSE(large.HasNoVertexInside(small, 1e-7));
  bool separated = true;
  EXPECT_FALSE(large.EdgesCross(small, separated, 1e-7));
  // No edges cross, yet the squares are not apart. `separated` is what tells nesting from the
  // far-apart case of the next test, where the return value is false as well.
  EXPECT_FALSE(separated);
  EXPECT_FALSE(small.EdgesCross(large, separated, 1e-7));
  EXPECT_FALSE(separated);
  EXPECT_TRUE(large.Overlaps(small, 1e-7));
  EXPECT_TRUE(small.Overlaps(large, 1e-7));
}

TEST(PolygonRelations, FarApartAndEdgeOnlyVertices) {
  YDPolygon2D a = SquareAt(0, 0, 1);
  YDPolygon2D far = SquareAt(5, 5, 1);
  bool separated = false;
  EXPECT_FALSE(a.EdgesCross(far, separated, 1e-7));
  EXPECT_TRUE(separated);
  EXPECT_FALSE(a.Overlaps(far, 1e-7));
  EXPECT_TRUE(a.IsDisjointFrom(far, 1e-7));
  EXPECT_FALSE(a.BoundariesMeet(far, 1e-7));
  bool touchOnly = true;
  EXPECT_FALSE(a.FindBoundaryContact(far, touchOnly, 1e-7));
  // Cleared when there is no contact, so false alone does not mean a crossing; the return value
  // has to be read with it.
  EXPECT_FALSE(touchOnly);
  // Each vertex lies on a side of the unit square, at the middle of the bottom, the right and the
  // top, and a vertex on an edge does not count as inside.
  YDPolygon2D onEdges = Poly({{0.5, 0}, {1, 0.5}, {0.5, 1}});
  EXPECT_TRUE(SquareAt(0, 0, 1).HasNoVertexInside(onEdges, 1e-7));
  EXPECT_FALSE(a.EdgesIntersect(YDPolygon2D(), 1e-7));
}

// ---- centroids and interior points ----

TEST(PolygonCentroids, VertexAndAreaCentroids) {
  EXPECT_THAT(SquareAt(0, 0, 1).GetVertexCentroid(), NearPoint(0.5, 0.5));
  // The repeated corner is counted twice: the x values add up to 2 over five vertices, hence 0.4
  // and not 0.5.
  YDPoint2D repeated = Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}).GetVertexCentroid();
  EXPECT_THAT(repeated, NearPoint(0.4, 0.4));
  EXPECT_THAT(YDPolygon2D().GetVertexCentroid(), NearPoint(0, 0)) << "no vertices: the origin";

  YDPolygon2D sq = SquareAt(0, 0, 2);
  EXPECT_THAT(sq.GetAreaCentroid(), NearPoint(1, 1));
  // Clockwise, both the weighted sums and the area change sign, so their quotient stays the same.
  sq.Reverse(false);
  EXPECT_THAT(sq.GetAreaCentroid(), NearPoint(1, 1));
  // With area 0 there is nothing to divide by, and the sums returned as they are come to 0 for
  // points on the x axis.
  EXPECT_THAT(Poly({{0, 0}, {1, 0}, {2, 0}}).GetAreaCentroid(), NearPoint(0, 0)) << "area 0: the raw sums";
  EXPECT_THAT(Poly({{0, 0}, {6, 0}, {0, 6}}).GetAreaCentroid(), NearPoint(2, 2));
}

TEST(PolygonCentroids, InteriorPoints) {
  YDPoint2D pt;
  YDPolygon2D sq = SquareAt(0, 0, 2);
  ASSERT_TRUE(sq.FindInteriorPoint(pt, 1e-7));
  EXPECT_TRUE(sq.IsPointInside(pt));
  // The bisector of the right angle at (2,0) is the line x + y = 2; only the line is checked, not
  // how far along it the point lies.
  EXPECT_NEAR(pt.x + pt.y, 2, 1e-12) << "on the diagonal from the corner (2, 0) found first";

  // A 2 by 2 square with a notch cut up from the bottom to (1,1). At that vertex the bisector
  // between the neighbours points into the notch, which is outside.
  YDPolygon2D ell = Poly({{0, 0}, {1, 1}, {2, 0}, {2, 2}, {0, 2}});
  ASSERT_TRUE(ell.FindInteriorPoint(pt, 1e-7)) << "a reflex first corner reverses the bisector";
  EXPECT_TRUE(ell.IsPointInside(pt));
  EXPECT_FALSE(Poly({{0, 0}, {1, 0}, {2, 0}}).FindInteriorPoint(pt, 1e-7));
  EXPECT_FALSE(Poly({{0, 0}, {1, 0}}).FindInteriorPoint(pt, 1e-7));
  EXPECT_TRUE(sq.FindInteriorPoint(pt, -1)) << "a negative tolerance";

  YDPoint2D random;
  // The point comes back twice, as the return value and through the argument, and both have to
  // agree.
  const YDPoint2D answer = sq.GetRandomInteriorPoint(random, 1e-7);
  EXPECT_TRUE(sq.IsPointInside(random));
  EXPECT_EQ(answer, random);
  YDPolygon2D flat = Poly({{0, 0}, {4, 0}, {8, 0}});
  // A flat polygon has no interior to draw from; the mean of x = 0, 4 and 8 is returned instead.
  EXPECT_THAT(flat.GetRandomInteriorPoint(random, 1e-7), NearPoint(4, 0)) << "no area: the vertex centroid";

  const YDPoint2D near0 = sq.GetInteriorPointNearVertex(0);
  // The point lies 1e-4 from the corner along its bisector, so at a right angle each coordinate is
  // 1e-4 times the root of one half.
  EXPECT_NEAR(near0.x, 1e-4 * std::sqrt(0.5), 1e-12);
  EXPECT_NEAR(near0.y, near0.x, 1e-12);
  const auto all = ell.GetInteriorPointsNearVertices();
  // One point for each vertex, in the order of the vertices.
  ASSERT_EQ(all.size(), 5u);
  EXPECT_TRUE(ell.IsPointInside(all[1])) << "the reflex vertex's point flips to the inner side";
}

// The two arguments are both input and output: on entry they give the line, on return the ends of
// the extent on it.
TEST(PolygonCentroids, ProjectedExtent) {
  YDPolygon2D p = Poly({{1, 5}, {4, -2}, {2, 1}, {-3, 0}});
  YDPoint2D a(0, 0), b(1, 0);
  // The feet on the x axis are 1, 4, 2 and -3. Seen from 0, the nearest is 1 and the farthest 4;
  // the foot at -3, on the other side, is not reported.
  p.GetProjectedExtent(a, b);
  EXPECT_THAT(a, NearPoint(1, 0)) << "feet on both sides: the nearest to the start";
  EXPECT_THAT(b, NearPoint(4, 0));
  YDPoint2D c(10, 0), d(11, 0);
  // From 10, each foot lies behind the start: 4 is the nearest and -3 the farthest, so the extent
  // runs against the line's direction.
  p.GetProjectedExtent(c, d);
  EXPECT_THAT(c, NearPoint(4, 0));
  EXPECT_THAT(d, NearPoint(-3, 0));
  YDPoint2D e(7, 7), f(8, 8);
  // Without vertices there are no feet, and the points passed in are left alone.
  YDPolygon2D().GetProjectedExtent(e, f);
  EXPECT_THAT(e, NearPoint(7, 7));
}

// ---- edge overlaps ----

TEST(PolygonOverlaps, APathAlongASquaresEdge) {
  YDPolygon2D path = Poly({{0, 0}, {10, 0}}, false);
  YDPolygon2D square = Poly({{2, 0}, {5, 0}, {5, 3}, {2, 3}});
  std::vector<YDPolygon2D> pieces;
  bool untouched = true;
  // The square's bottom side covers x from 2 to 5 of the path. What remains are two open pieces,
  // from 0 to 2 and from 5 to 10.
  path.SubtractEdgeOverlaps(square, pieces, untouched, 1e-7);
  EXPECT_FALSE(untouched);
  ASSERT_EQ(pieces.size(), 2u);
  EXPECT_TRUE(SamePoints(PointsOf(pieces[0]), {{0, 0}, {2, 0}}));
  EXPECT_TRUE(SamePoints(PointsOf(pieces[1]), {{5, 0}, {10, 0}}));
  EXPECT_FALSE(pieces[0].IsClosed());
  // Checks that a piece's bounding box matches its own points.
  EXPECT_DOUBLE_EQ(pieces[1].GetBoundingBox().GetRight(), 10);

  // The counterpart of the subtraction: it keeps the covered stretch. `pieces` still holds two
  // entries from before and ends with one, so the list is replaced.
  path.CollectEdgeOverlaps(square, pieces, 1e-7);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_TRUE(SamePoints(PointsOf(pieces[0]), {{2, 0}, {5, 0}}));
}

TEST(PolygonOverlaps, CrossingsAndTouchesDoNotCut) {
  YDPolygon2D path = Poly({{0, 1}, {10, 1}, {10, 5}}, false);
  std::vector<YDPolygon2D> pieces;
  bool untouched = false;
  // The path enters the square at (2,1) and leaves it at (5,1). Only a stretch shared with an edge
  // cuts, so the whole path comes back as one piece.
  path.SubtractEdgeOverlaps(Poly({{2, 0}, {5, 0}, {5, 3}, {2, 3}}), pieces, untouched, 1e-7);
  EXPECT_TRUE(untouched);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_TRUE(SamePoints(PointsOf(pieces[0]), {{0, 1}, {10, 1}, {10, 5}}));

  path.SubtractEdgeOverlaps(SquareAt(50, 50, 1), pieces, untouched, 1e-7);
  // An empty list has two meanings: here the path is untouched, in the next test it is covered
  // completely. A caller has to look at `untouched` to tell them apart.
  EXPECT_TRUE(pieces.empty()) << "bounds apart: no piece at all";
  EXPECT_TRUE(untouched);
}

TEST(PolygonOverlaps, OverlapsAtThePathsEndsLeaveNoPiece) {
  YDPolygon2D path = Poly({{0, 0}, {10, 0}}, false);
  std::vector<YDPolygon2D> pieces;
  bool untouched = true;
  // The overlap runs from 0 to 3 and begins at the path's own start, so no piece of zero length is
  // put out before it. The next call does the same at the far end, with the overlap from 7 to 10.
  path.SubtractEdgeOverlaps(Poly({{-1, 0}, {3, 0}, {3, 2}}), pieces, untouched, 1e-7);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_TRUE(SamePoints(PointsOf(pieces[0]), {{3, 0}, {10, 0}}));
  path.SubtractEdgeOverlaps(Poly({{7, 0}, {12, 0}, {12, 2}}), pieces, untouched, 1e-7);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_TRUE(SamePoints(PointsOf(pieces[0]), {{0, 0}, {7, 0}}));
  // A gap shorter than eps between two overlaps leaves no piece.
  path.SubtractEdgeOverlaps(Poly({{0, 0}, {5, 0}, {5, 1}, {5 + 0.5e-7, 0}, {10, 0}, {10, -1}}), pieces, untouched,
                            1e-7);
  // The overlaps end at 5 and begin again at 5 + 0.5e-7; the gap is half of eps, so it is dropped
  // and nothing remains of the path.
  EXPECT_TRUE(pieces.empty());
}

TEST(PolygonOverlaps, CollectMergesAcrossAVertex) {
  YDPolygon2D path = Poly({{0, 0}, {4, 0}, {4, 4}}, false);
  YDPolygon2D corner = Poly({{2, 0}, {4, 0}, {4, 2}, {2, 2}});
  std::vector<YDPolygon2D> pieces;
  // The overlaps on the path's two edges, (2,0)-(4,0) and (4,0)-(4,2), meet at its vertex (4,0)
  // and are joined into one piece of three points.
  path.CollectEdgeOverlaps(corner, pieces, 1e-7);
  ASSERT_EQ(pieces.size(), 1u);
  EXPECT_TRUE(SamePoints(PointsOf(pieces[0]), {{2, 0}, {4, 0}, {4, 2}}));
}

}  // namespace
}  // namespace polytest
