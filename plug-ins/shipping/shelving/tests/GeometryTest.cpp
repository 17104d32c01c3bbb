// The furniture outline type, placements and placed outlines; point and
// overlap queries against Boost.Geometry.
#include "BoostReference.h"
#include "Geometry.h"
#include "ShelvingFixture.h"
#include "ydfc/objects/YDPolygonObj.h"

using namespace Shelving;
using namespace shelving_test;

namespace {
// Builds an outline from coordinate pairs in the order given. The two-argument AddVertex leaves
// corner vertices in a closed outline, and the tests lean on both: NextIndex(3) wraps to 0 until
// SetClosed(false) is called, and IsCircle turns such an outline down.
RJPolygon2D Poly(std::vector<std::pair<double, double>> pts) {
  RJPolygon2D p;
  for (auto [x, y] : pts) p.AddVertex(x, y);
  return p;
}
}  // namespace

// The tolerance is absolute near zero and grows with the size of the values. With 1e-13 at 1e6
// about 1e-7 is allowed, so a gap of 1e-8 counts as equal and one of 1e-6 does not. With 1e-4 at
// 100 the limit is about 0.01, so 100.01 passes and 100.02 fails. A gap right at the limit still
// counts as equal.
TEST_F(ShelvingTest, TolerantComparisons) {
  struct Case {
    double a, b, eps;
    bool equal;
  } cases[] = {{0, 1e-13, 1e-13, true},   {0, 2e-13, 1e-13, false}, {1e6, 1e6 + 1e-6, 1e-13, false},
               {1e6, 1e6 + 1e-8, 1e-13, true}, {1, 1 + 1e-14, 1e-13, true}, {-5e-14, 5e-14, 1e-13, true},
               {100, 100.01, 1e-4, true}, {100, 100.02, 1e-4, false}};
  for (const Case& c : cases) EXPECT_EQ(RJCompare::Equal(c.a, c.b, c.eps), c.equal) << c.a << " " << c.b;
  EXPECT_TRUE(RJCompare::Less(1, 2, 1e-6));
  // Values within the tolerance count as equal, so the strict comparison is false although 1 is
  // smaller by 1e-9.
  EXPECT_FALSE(RJCompare::Less(1, 1 + 1e-9, 1e-6));
  // The inclusive forms accept the same tiny gap in the wrong direction: 1 + 1e-9 is still less
  // than or equal to 1.
  EXPECT_TRUE(RJCompare::LessOrEqual(1 + 1e-9, 1, 1e-6));
  EXPECT_TRUE(RJCompare::Greater(2, 1, 1e-6));
  EXPECT_TRUE(RJCompare::GreaterOrEqual(1, 1 + 1e-9, 1e-6));
  // The sign tests share one band around zero: 1e-7 on either side is zero and so not positive,
  // while -1e-5 lies outside 1e-6 and is negative.
  EXPECT_TRUE(RJCompare::IsZero(-1e-7, 1e-6));
  EXPECT_TRUE(RJCompare::IsNegative(-1e-5, 1e-6));
  EXPECT_FALSE(RJCompare::IsPositive(1e-7, 1e-6));
}

TEST_F(ShelvingTest, RectangleBuildersAndStartRotation) {
  // Starts at the lower right corner and runs along the bottom to the origin, then up the left
  // side. That order makes it clockwise, unlike MakeRectangle, which runs counter-clockwise.
  RJPolygon2D r = RJPolygon2D::MakeRectangleAtOrigin(600, 400);
  ASSERT_EQ(r.GetVertexCount(), 4u);
  EXPECT_EQ(r.GetVertexAt(0), YDPoint2D(600, 0));
  EXPECT_EQ(r.GetVertexAt(1), YDPoint2D(0, 0));
  EXPECT_EQ(r.GetVertexAt(3), YDPoint2D(600, 400));
  EXPECT_TRUE(r.IsClosed());
  EXPECT_TRUE(r.IsClockwise());
  EXPECT_TRUE(r.IsRectangle());
  // The arguments are left, right, bottom, top, not two corner points.
  RJPolygon2D q = RJPolygon2D::MakeRectangle(0, 2, 0, 1);
  q.SetVertexVisible(1, false);
  // Old vertex 2 becomes vertex 0, and the others follow cyclically with their flags: the hidden
  // vertex 1 ends up at (1 - 2 + 4) % 4 = 3.
  q.RotateStart(2);
  EXPECT_EQ(q.GetVertexAt(0), YDPoint2D(2, 1));
  EXPECT_EQ(q.GetVertexAt(2), YDPoint2D(0, 0));
  EXPECT_FALSE(q.GetVertexVisible(3));
  EXPECT_TRUE(q.IsClosed());
  // Four vertices are not enough: the top runs from (2, 1) to (0, 1.5), so the corners there are
  // not right angles.
  EXPECT_FALSE(Poly({{0, 0}, {2, 0}, {2, 1}, {0, 1.5}}).IsRectangle());
  YDPolygon2D outline;
  // Goes up the left side first, which is clockwise; the reversed form goes along the bottom
  // first. Both start at the lower left corner.
  MakeRectangleOutline(outline, YDPoint2D(0, 0), YDPoint2D(2, 1));
  EXPECT_EQ(outline.GetVertexAt(1), YDPoint2D(0, 1));
  EXPECT_EQ(outline.GetVertexAt(3), YDPoint2D(2, 0));
  // The outline still holds four vertices from the call above. They have to be replaced, not added
  // to, or vertex 1 would still be (0, 1).
  MakeRectangleOutlineReversed(outline, YDPoint2D(0, 0), YDPoint2D(2, 1));
  EXPECT_EQ(outline.GetVertexAt(1), YDPoint2D(2, 0));
  EXPECT_EQ(outline.GetVertexAt(3), YDPoint2D(0, 1));
}

TEST_F(ShelvingTest, DegenerateOutlines) {
  // An outline is degenerate when its vertices all lie on one line, whatever their spacing.
  // Coinciding points count as well.
  EXPECT_TRUE(Poly({{0, 0}, {1, 1}, {3, 3}}).IsDegenerate());
  EXPECT_TRUE(Poly({{1, 1}, {1, 1}, {1, 1}}).IsDegenerate());
  EXPECT_FALSE(Poly({{0, 0}, {1, 0}, {0, 1}}).IsDegenerate());
  // A single vertex is not reported as degenerate, so a caller that needs an area must check the
  // vertex count too.
  EXPECT_FALSE(Poly({{0, 0}}).IsDegenerate());
  // A repeated vertex and a step back along the same line do not hide that the points are
  // collinear.
  EXPECT_TRUE(Poly({{0, 0}, {2, 0}, {2, 0}, {1, 0}}).IsDegenerate());
}

TEST_F(ShelvingTest, OverlapCases) {
  RJPolygon2D a = RJPolygon2D::MakeRectangle(0, 2, 0, 2);
  EXPECT_FALSE(a.Overlaps(RJPolygon2D::MakeRectangle(10, 12, 0, 2)));
  // Overlap means shared interior: here the square from (1, 1) to (2, 2) belongs to both.
  EXPECT_TRUE(a.Overlaps(RJPolygon2D::MakeRectangle(1, 3, 1, 3)));
  EXPECT_FALSE(a.Overlaps(RJPolygon2D::MakeRectangle(2, 4, 0, 2)));  // sharing an edge only
  EXPECT_FALSE(a.Overlaps(RJPolygon2D::MakeRectangle(2, 4, 2, 4)));  // sharing a corner only
  // A flat neighbour sharing a short stretch of edge (shorter than one 0.1
  // pull, one pull, and shorter than both pulls): no overlap.
  for (double bottom : {1.95, 1.9, 1.85})
    EXPECT_FALSE(a.Overlaps(RJPolygon2D::MakeRectangle(2, 4, bottom, 2))) << bottom;
  // A line crosses the interior when it runs through it, not when it only
  // follows an edge or touches a corner.
  struct LineCase {
    // The expected results are for the square from (0, 0) to (2, 2). The line from (-1, 1) to (1,
    // 3) only meets the corner (0, 2), while the one from (-1, 0) to (2, 3) enters at (0, 1) and
    // leaves at (1, 2). The line from (-1, 3) to (3, -1) crosses although it enters and leaves
    // exactly at corners. The first chord has x + y = 3.9 and cuts from (1.9, 2) to (2, 1.9).
    double x1, y1, x2, y2;
    bool crosses;
  } lines[] = {{-1, 1, 3, 1, true},   {-1, 0, 3, 0, false},  {-1, 3, 3, -1, true}, {-1, 1, 1, 3, false},
               {-1, 0, 2, 3, true},   {-1, 5, 3, 5, false},  {2, -1, 2, 3, false}, {1, -1, 1, 3, true},
               // Cutting a corner off with a chord of about 0.14 and of about 0.07.
               {1.5, 2.4, 2.4, 1.5, true}, {1.5, 2.45, 2.45, 1.5, true}};
  for (const LineCase& c : lines)
    EXPECT_EQ(a.LineCrossesInterior(YDLine2D(YDPoint2D(c.x1, c.y1), YDPoint2D(c.x2, c.y2))), c.crosses)
        << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
  // A cross: no vertex of either inside the other, the edges cross.
  EXPECT_TRUE(RJPolygon2D::MakeRectangle(-5, 5, -1, 1).Overlaps(RJPolygon2D::MakeRectangle(-1, 1, -5, 5)));
  // Boxes that share a side do touch, although Overlaps is false for this same pair. It can
  // therefore rule pairs out but not confirm an overlap.
  EXPECT_TRUE(a.BoundsTouch(RJPolygon2D::MakeRectangle(2, 4, 0, 2)));
  EXPECT_FALSE(a.BoundsTouch(RJPolygon2D::MakeRectangle(2.5, 4, 0, 2)));
  // One box lying wholly inside the other counts as touching, with no sides meeting.
  EXPECT_TRUE(RJPolygon2D::MakeRectangle(-9, 9, -9, 9).BoundsTouch(a));
  // The single point (1, 1) lies inside the square, yet an outline of one vertex touches nothing.
  EXPECT_FALSE(a.BoundsTouch(Poly({{1, 1}})));
}

TEST_F(ShelvingTest, QueriesAgreeWithBoostGeometryOnTwentyPairs) {
  for (int k = 0; k < 20; ++k) {
    // The first arguments cycle through 4 to 9 and 3 to 7. The two cycles together repeat only
    // after 30 steps, so no combination comes twice in these 20 pairs.
    RJPolygon2D a = Star(4 + k % 6, 0, 0, 9 + k, 3 + k % 4, 0.2 * k);
    RJPolygon2D b = Star(3 + k % 5, 6 + 1.7 * k, -1 + 0.25 * k, 7 + 0.4 * k, 4, 0.31 * k);
    BMulti common;
    bg::intersection(ToBoost(a), ToBoost(b), common);
    // The threshold turns a mere contact, or a sliver left by rounding, into no overlap. This
    // matches the rule that a shared edge or corner does not count.
    bool boostOverlaps = bg::area(common) > 1e-9;
    EXPECT_EQ(a.Overlaps(b), boostOverlaps) << k;
    // Asked from both sides because the answer must not depend on which outline is the receiver.
    EXPECT_EQ(b.Overlaps(a), boostOverlaps) << k;
    for (int s = 0; s < 25; ++s) {
      // The points follow a sloping line, for k = 0 from (-20, -15) to (20.8, 16.2), and k shifts
      // it a little so that each pair is probed at other places.
      YDPoint2D p(-20 + 1.7 * s + 0.13 * k, -15 + 1.3 * s - 0.07 * k);
      // bg::within is false for a point on the boundary, so the comparison is with strict
      // containment.
      EXPECT_EQ(a.ContainsPoint(p), bg::within(BPoint(p.x, p.y), ToBoost(a))) << k << " " << s;
    }
  }
}

TEST_F(ShelvingTest, VertexQueries) {
  RJPolygon2D p = Poly({{0, 0}, {4, 0}, {4, 4}, {0, 4}});
  EXPECT_EQ(p.NearestVertexIndex(YDPoint2D(2, -1)), 0u);  // tie: the lower index
  EXPECT_EQ(p.NearestVertexIndex(YDPoint2D(3.9, 3)), 2u);
  // The corner meant is the lower left one of the bounding box; AnchorAtLowerLeft relies on the
  // same choice.
  EXPECT_EQ(p.VertexNearestBoundsCorner(), YDPoint2D(0, 0));
  // An empty outline also gives (0, 0), so the result alone does not tell it from an outline with
  // a vertex at the origin.
  EXPECT_EQ(RJPolygon2D().VertexNearestBoundsCorner(), YDPoint2D(0, 0));
  EXPECT_EQ(p.NextIndex(3), 0);
  p.SetClosed(false);
  // Once the outline is open the last vertex has no successor, and -1 says so. The result is
  // signed for this reason and must be tested before it is used as an index.
  EXPECT_EQ(p.NextIndex(3), -1);
  // Going backwards still wraps on the open outline, unlike NextIndex.
  EXPECT_EQ(p.PreviousIndex(0), 3u);
  EXPECT_TRUE(p.HasVertexAt(YDPoint2D(4, 4 + 1e-9)));
  RJPolygon2D arcs;
  arcs.AddVertex(0, 0);
  arcs.AddVertex(1, 0, YDFC::Math::kVertexArc, 0.5);
  arcs.AddVertex(1, 1, YDFC::Math::kVertexArc, 0.5);
  arcs.AddVertex(0, 1);
  EXPECT_EQ(arcs.CountVerticesOfKind(YDFC::Math::kVertexArc), 2u);
  EXPECT_FALSE(arcs.AllCornerVertices());
  // With no vertices there is none that is not a corner, so the answer is true.
  EXPECT_TRUE(RJPolygon2D().AllCornerVertices());
  // The two arcs are neighbours on purpose: a loop that erased vertex 1 and then moved on to index
  // 2 would miss the second one.
  arcs.RemoveVerticesOfKind(YDFC::Math::kVertexArc);
  EXPECT_EQ(arcs.GetVertexCount(), 2u);
  EXPECT_TRUE(arcs.AllCornerVertices());
  RJPolygon2D repeated = Poly({{0, 0}, {0, 0}, {1, 0}, {1, 1}});
  repeated.SetVertexVisible(3, false);
  // The second (0, 0) is dropped, so the hidden vertex 3 of the source arrives at index 2.
  RJPolygon2D cleaned = RJPolygon2D::CopyWithoutRepeatedCorners(repeated);
  EXPECT_EQ(cleaned.GetVertexCount(), 3u);
  EXPECT_TRUE(cleaned.GetVertexVisible(2));  // visibility is not copied
  RJPolygon2D path = Poly({{0, 0}, {1, 0}});
  // The appended path starts where the first one ends, and that joint is kept once: 2 + 3 - 1 = 4
  // vertices.
  RJPolygon2D::AppendPath(path, Poly({{1, 0}, {2, 0}, {3, 0}}));
  EXPECT_EQ(path.GetVertexCount(), 4u);
  // Depends on SetClosed(false) further up; no vertex of p was hidden by hand.
  EXPECT_EQ(p.HiddenVertexIndices().size(), 1u);  // open: the last edge's vertex is hidden
}

TEST_F(ShelvingTest, CutsAndClockwise) {
  RJPolygon2D p = RJPolygon2D::MakeRectangle(0, 10, 0, 4);
  RJPolygon2D same = p;
  // The argument is the amount to take off, not a coordinate. Zero and negative amounts leave the
  // outline as it was.
  same.CutTop(0);
  same.CutTop(-5);
  EXPECT_TRUE(same.SameVertices(p));
  RJPolygon2D top = p;
  top.CutTop(1);
  EXPECT_NEAR(top.GetBoundingBox().GetTop(), 3, 1e-12);
  RJPolygon2D left = p;
  // The left side moves inwards from 0 to 2.5.
  left.CutLeft(2.5);
  EXPECT_NEAR(left.GetBoundingBox().GetLeft(), 2.5, 1e-12);
  RJPolygon2D right = p;
  // Cutting the full width of 10 leaves an outline without vertices rather than one of zero width.
  right.CutRight(10);
  EXPECT_EQ(right.GetVertexCount(), 0u);
  RJPolygon2D bottom = p;
  bottom.CutBottom(1);
  // The sign of the area follows the direction of the outline, so only its size is compared: 10 *
  // (4 - 1) = 30.
  EXPECT_NEAR(std::fabs(bottom.GetSignedArea()), 30, 1e-12);
  RJPolygon2D ccw = RJPolygon2D::MakeRectangle(0, 1, 0, 1);
  EXPECT_FALSE(ccw.IsClockwise());
  ccw.MakeClockwise();
  EXPECT_TRUE(ccw.IsClockwise());
  // The edges (0, 0)-(2, 2) and (2, 0)-(0, 2) cross at (1, 1).
  EXPECT_TRUE(Poly({{0, 0}, {2, 2}, {2, 0}, {0, 2}}).SelfIntersects());
  EXPECT_FALSE(p.SelfIntersects());
  p.Inspect();
  // Finding the heading at index 0 also shows that the cuts and queries before it wrote nothing to
  // the trace.
  EXPECT_EQ(trace[0], "RJPolygon2D::Inspect()");
  EXPECT_EQ(trace[2], "(0.000000, 0.000000) Visible: 1");
}

TEST_F(ShelvingTest, PlacementQueries) {
  RJTransformMatrix id;
  EXPECT_TRUE(id.IsIdentity());
  EXPECT_EQ(id.Get2DRotationDeg(), 0);
  RJTransformMatrix turned;
  turned.RotateLocalZ(90);
  EXPECT_NEAR(turned.Get2DRotationDeg(), 90, 1e-9);
  // A rotation within the plan is read without a message, in contrast to the tilted matrix below.
  EXPECT_TRUE(trace.empty());
  // W points down, so U and V still lie in the plan. But U x V is (0, 0, 1), opposite to W, which
  // makes the axes left-handed and the matrix mirrored.
  RJTransformMatrix down(YDPoint3D(1, 0, 0), YDPoint3D(0, 1, 0), YDPoint3D(0, 0, -1), true);
  EXPECT_TRUE(down.IsPlanTransform());
  EXPECT_TRUE(down.IsWDownwards());
  EXPECT_TRUE(down.IsMirrored());
  EXPECT_FALSE(id.IsMirrored());
  // Here U stands upright and W is horizontal, so there is no plan rotation to read. The answer is
  // 0 with two trace lines, and only the trace tells it from a real 0.
  RJTransformMatrix up(YDPoint3D(0, 0, 1), YDPoint3D(0, 1, 0), YDPoint3D(-1, 0, 0), true);
  EXPECT_EQ(up.Get2DRotationDeg(), 0);
  // Checked as an ASSERT because indexing an empty trace below would be undefined.
  ASSERT_EQ(trace.size(), 2u);
  EXPECT_EQ(trace[0], "Getting 2D Rotation from a 3D-Matrix. Intended?");
  EXPECT_TRUE(RJTransformMatrix::Zero().IsZero());
  EXPECT_FALSE(id.IsZero());
  RJTransformMatrix moved;
  moved.SetOffset(5, 6, 7);
  moved.RotateLocalZ(30);
  // A placement relative to itself cancels both the offset and the 30 degree turn.
  RJTransformMatrix rel = RJTransformMatrix::Relative(moved, moved);
  EXPECT_TRUE(rel.IsIdentity());
  // Only the axes go back to the world directions; the offset stays.
  moved.ResetRotation();
  EXPECT_EQ(moved.GetOffset(), YDPoint3D(5, 6, 7));
  EXPECT_EQ(moved.GetUVector(), YDPoint3D(1, 0, 0));
  moved.NegateV();
  EXPECT_EQ(moved.GetVVector(), YDPoint3D(0, -1, 0));
  // (0, 3, 1) has no x component, so its product with U is 0. With V, now (0, -1, 0), it is -3.
  EXPECT_TRUE(moved.IsPerpendicularToU(YDPoint3D(0, 3, 1)));
  EXPECT_FALSE(moved.IsPerpendicularToV(YDPoint3D(0, 3, 1)));
}

TEST_F(ShelvingTest, PlacedOutlines) {
  RJTransformMatrix m;
  m.SetOffset(100, 50, 0);
  m.RotateLocalZ(90);
  Path2DGeometry g(RJPolygon2D::MakeRectangle(3, 5, 2, 4), m);
  // Asking for the path in the matrix it is already placed with must not change it.
  EXPECT_TRUE(g.GetPathIn(m).SameVertices(g.GetPath()));
  EXPECT_TRUE(g.IsValid());
  // Collinear vertices enclose nothing, so the geometry is not valid although it has three of
  // them.
  EXPECT_FALSE(Path2DGeometry(Poly({{0, 0}, {1, 1}, {2, 2}}), m).IsValid());
  // The world positions are taken before anchoring, to show afterwards that the placed outline has
  // not moved. For example (3, 2) turns to (-2, 3) and lands on (98, 53).
  std::vector<YDPoint2D> before;
  for (size_t i = 0; i < 4; ++i) before.push_back(m.TransformPoint2D(g.GetPath().GetVertexAt(i)));
  // Shifts the path so that its lower left corner is (0, 0) and moves the matrix offset the
  // opposite way, here from (100, 50) to (98, 53). Doing one without the other would move the
  // object.
  g.AnchorAtLowerLeft();
  EXPECT_EQ(g.GetPath().VertexNearestBoundsCorner(), YDPoint2D(0, 0));
  // Compared index by index, so the vertex order must survive the anchoring as well.
  for (size_t i = 0; i < 4; ++i) EXPECT_EQ(g.GetMatrix().TransformPoint2D(g.GetPath().GetVertexAt(i)), before[i]) << i;
  EXPECT_EQ(g.GetEdges().size(), 4u);
  Path2DGeometry other(RJPolygon2D::MakeRectangle(0, 1, 0, 1), RJTransformMatrix());
  // In their own coordinates the two paths do overlap, since g now runs from (0, 0) to (2, 2). The
  // result is false only when both matrices are applied, which puts g near (98, 53).
  EXPECT_FALSE(g.Overlaps(other));
  EXPECT_TRUE(g.Equals(g));
}

TEST_F(ShelvingTest, BoxesWithSideSettersAndTolerantEquality) {
  RJRectangle r(8, 2, 7, 3);  // normalised: left 2, right 8, bottom 3, top 7
  EXPECT_EQ(r.BottomLeft(), YDPoint2D(2, 3));
  EXPECT_EQ(r.TopRight(), YDPoint2D(8, 7));
  r.SetTop(9);
  r.SetLeft(1);
  r.SetBottom(4);
  r.SetRight(6);
  EXPECT_EQ(r.GetTopLeft(), YDPoint2D(1, 9));
  EXPECT_EQ(r.GetBottomRight(), YDPoint2D(6, 4));
  r.MoveBy(YDPoint2D(10, -2));
  EXPECT_EQ(r.BottomLeft(), YDPoint2D(11, 2));
  EXPECT_EQ(r.TopRight(), YDPoint2D(16, 7));
  RJRectangle d = r;
  // Top left and bottom right are subtracted separately. The argument is first normalised to left
  // 1, top 2, right 3, bottom -5, giving (11 - 1, 7 - 2) and (16 - 3, 2 + 5). The result is not
  // normalised again: its top, 5, is below its bottom, 7.
  d.SubtractCorners(RJRectangle(YDPoint2D(1, 2), YDPoint2D(3, -5)));
  EXPECT_EQ(d.GetTopLeft(), YDPoint2D(10, 5));
  EXPECT_EQ(d.GetBottomRight(), YDPoint2D(13, 7));
  // Each side within 1e-6 (relative for large values).
  EXPECT_TRUE(r == RJRectangle(11 + 1e-9, 16 - 1e-9, 2, 7 + 1e-9));
  // At 16 the limit is about 1.6e-5, so a gap of 0.001 makes the boxes differ.
  EXPECT_TRUE(r != RJRectangle(11, 16.001, 2, 7));
  // At 1e7 the limit is about 10, so a whole unit of difference is still equal.
  EXPECT_TRUE(RJRectangle(1e7, 2e7, 3e7, 4e7) == RJRectangle(1e7 + 1, 2e7, 3e7, 4e7));
  YDPolygon2D outline;
  MakeRectangleOutline(outline, RJRectangle(8, 2, 7, 3));
  ASSERT_EQ(outline.GetVertexCount(), 4u);
  EXPECT_EQ(outline.GetVertexAt(0), YDPoint2D(2, 3));
  EXPECT_EQ(outline.GetVertexAt(1), YDPoint2D(2, 7));
  EXPECT_EQ(outline.GetVertexAt(2), YDPoint2D(8, 7));
  EXPECT_EQ(outline.GetVertexAt(3), YDPoint2D(8, 3));
  // The four numbers are left, bottom, right, top, whereas the RJRectangle constructor takes both
  // x values first and then both y values.
  MakeRectangleOutlineReversed(outline, 2, 3, 8, 7);
  EXPECT_EQ(outline.GetVertexAt(1), YDPoint2D(8, 3));
  EXPECT_EQ(outline.GetVertexAt(3), YDPoint2D(2, 7));
}

TEST_F(ShelvingTest, PlacementEditsOfAGeometry) {
  ObjectGeometry g;
  g.SetOffset(YDPoint3D(10, 20, 30));
  g.RotateLocalZ(90);
  // Translate works along the world axes, so the turn before it has no effect: 10 + 1 + 1, 20 + 2
  // and 30 + 3.
  g.Translate(YDPoint3D(1, 2, 3));
  g.Translate(1, 0, 0);
  EXPECT_EQ(g.GetMatrix().GetOffset(), YDPoint3D(12, 22, 33));
  g.TranslateLocal(YDPoint3D(5, 0, 0));  // along the turned x axis: world +y
  EXPECT_EQ(g.GetMatrix().GetOffset(), YDPoint3D(12, 27, 33));
  // The local x axis now points along world +y, and a quarter turn about it carries the normal
  // from +z to +x.
  g.RotateLocalX(90);
  EXPECT_EQ(g.GetNormal(), YDPoint3D(1, 0, 0));
  ObjectGeometry h;
  EXPECT_TRUE(h.DiffersInPlacement(g));
  h.CopyMatrixFrom(g);
  EXPECT_TRUE(h.SamePlacement(g));
  ObjectGeometry y;
  y.RotateLocalY(90);
  EXPECT_EQ(y.GetNormal(), YDPoint3D(1, 0, 0));

  RJTransformMatrix m;
  m.SetOffset(40, 5, 0);
  Path2DGeometry path(Poly({{2, 1}, {2, 4}, {9, 4}, {9, 1}}), m);
  EXPECT_TRUE(path.IsClockwise());
  EXPECT_EQ(path.GetVertexCount(), 4u);
  EXPECT_EQ(path.GetWidth(), 7);
  EXPECT_EQ(path.GetHeight(), 3);
  // The bounds are in the path's own coordinates; with the matrix offset the left side would be at
  // 42.
  EXPECT_EQ(path.GetBounds().GetLeft(), 2);
  RJPolygon2D hidden = path.GetPath();
  hidden.SetVertexVisible(0, false);
  hidden.SetVertexType(1, YDFC::Math::kVertexArc);
  // The edits above were made on a copy, so the path has to be set again before they count.
  path.SetPath(hidden);
  // Points and kinds change places together, but a visibility flag belongs to the edge that starts
  // at its vertex. The point (2, 1) goes from index 0 to 3 while its flag goes to index 2, where
  // the same edge now begins.
  path.Reverse();
  EXPECT_FALSE(path.IsClockwise());
  EXPECT_EQ(path.GetPath().GetVertexAt(0), YDPoint2D(9, 1));
  // The hidden edge (2, 1)-(2, 4) stays hidden, now starting at (2, 4).
  EXPECT_FALSE(path.GetPath().GetVertexVisible(2));
  EXPECT_EQ(path.GetPath().GetVertexAt(2), YDPoint2D(2, 4));
  EXPECT_EQ(path.GetPath().GetVertexType(2), YDFC::Math::kVertexArc);
  // The braces matter: with parentheses this line would declare a function.
  Path2DGeometry copy{RJPolygon2D(), RJTransformMatrix()};
  EXPECT_TRUE(copy.Differs(path));
  copy.CopyFrom(path);
  EXPECT_TRUE(copy.Equals(path));
  EXPECT_EQ(copy.GetMatrix().GetOffset(), YDPoint3D(40, 5, 0));
}

namespace {
using YDFC::Math::kVertexArc;
using YDFC::Math::kVertexCorner;
// Keeps the order and turns the points into pairs, which compare coordinate by coordinate and can
// be written as lists in the expectations.
std::vector<std::pair<double, double>> Points(const std::vector<YDPoint2D>& pts) {
  std::vector<std::pair<double, double>> out;
  for (const YDPoint2D& p : pts) out.emplace_back(p.x, p.y);
  return out;
}
}  // namespace

TEST_F(ShelvingTest, PointsOnTheOutlineAndThePathBetweenThem) {
  // Clockwise: up the left side, along the top, down the right side.
  const RJPolygon2D square = Poly({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
  // The edge numbers and path directions below hold only for a clockwise outline.
  ASSERT_TRUE(square.IsClockwise());
  // Edge i runs from vertex i to the next one. A point on a vertex lies on two edges, and the
  // arriving one is listed first.
  EXPECT_EQ(square.LocateOnOutline(YDPoint2D(0, 10)), (std::vector<int32_t>{0, 1}));  // arriving, leaving
  EXPECT_EQ(square.LocateOnOutline(YDPoint2D(0, 0)), (std::vector<int32_t>{3, 0}));   // over the closing edge
  EXPECT_EQ(square.LocateOnOutline(YDPoint2D(5, 10)), (std::vector<int32_t>{1}));     // nearest edge
  EXPECT_EQ(square.LocateOnOutline(YDPoint2D(5, 12)), (std::vector<int32_t>{1}));
  // On a vertex the arriving edge is the answer, so for vertex 0 it is the closing edge 3.
  EXPECT_EQ(square.EdgeIndexAtPoint(YDPoint2D(0, 0)), 3);
  // Takes the end of the edge leaving the point, not of the arriving one, which would give 0 here.
  EXPECT_EQ(square.IndexAfterPoint(YDPoint2D(0, 0)), 1);
  EXPECT_EQ(square.IndexAfterPoint(YDPoint2D(10, 0)), 0);  // n wraps to 0
  // Without vertices there is no edge to find, and both index queries answer -1.
  EXPECT_EQ(RJPolygon2D().EdgeIndexAtPoint(YDPoint2D(0, 0)), -1);
  EXPECT_EQ(RJPolygon2D().IndexAfterPoint(YDPoint2D(0, 0)), -1);
  EXPECT_TRUE(square.PointsShareEdge(YDPoint2D(0, 0), YDPoint2D(0, 10)));
  EXPECT_TRUE(square.PointsShareEdge(YDPoint2D(0, 0), YDPoint2D(10, 0)));
  EXPECT_FALSE(square.PointsShareEdge(YDPoint2D(0, 0), YDPoint2D(10, 10)));

  // From the middle of the left side to the middle of the right side,
  // clockwise: over the top. The other way round: under the bottom.
  const YDPoint2D left(0, 5), right(10, 5);
  // The result holds only the vertices passed on the way, without the two end points.
  EXPECT_EQ(Points(square.PathBetween(left, right)), (std::vector<std::pair<double, double>>{{0, 10}, {10, 10}}));
  EXPECT_EQ(Points(square.PathBetween(right, left)), (std::vector<std::pair<double, double>>{{10, 0}, {0, 0}}));
  // The same point twice means no way at all, not a full round.
  EXPECT_TRUE(square.PathBetween(left, left).empty());
  // The same outline drawn counter-clockwise gives the same clockwise path.
  const RJPolygon2D turned = Poly({{10, 0}, {10, 10}, {0, 10}, {0, 0}});
  ASSERT_FALSE(turned.IsClockwise());
  EXPECT_EQ(Points(turned.PathBetween(left, right)), (std::vector<std::pair<double, double>>{{0, 10}, {10, 10}}));
  EXPECT_EQ(Points(turned.PathBetween(right, left)), (std::vector<std::pair<double, double>>{{10, 0}, {0, 0}}));
}

TEST_F(ShelvingTest, AnOpenOutlineStillHasItsEdgeBackToTheStart) {
  // The closed flag does not hide the edge from the last vertex to the
  // first: a point on vertex 0 lies where that edge arrives.
  RJPolygon2D open = Poly({{3, 1}, {3, 11}, {13, 11}, {13, 1}});
  open.SetClosed(false);
  EXPECT_EQ(open.LocateOnOutline(YDPoint2D(3, 1)), (std::vector<int32_t>{3, 0}));
  EXPECT_EQ(open.EdgeIndexAtPoint(YDPoint2D(3, 1)), 3);
  EXPECT_EQ(open.IndexAfterPoint(YDPoint2D(3, 1)), 1);
  // -7 is neither an edge index nor the -1 used for no result, so an untouched argument can be
  // told from a written one.
  int32_t arriving = -7, leaving = -7;
  open.FindEdgesAtPoint(YDPoint2D(13, 11), arriving, leaving);
  EXPECT_EQ(arriving, 1);
  EXPECT_EQ(leaving, 2);
  arriving = leaving = -7;
  open.FindEdgesAtPoint(YDPoint2D(8, 11), arriving, leaving);  // not a vertex: untouched
  EXPECT_EQ(arriving, -7);
  EXPECT_EQ(leaving, -7);

  // The edge midpoints of an open outline start with that edge's as well.
  RJPolygon2D arcs;
  arcs.AddVertex(3, 1, kVertexArc, 2);
  arcs.AddVertex(3, 11, kVertexArc, 2);
  arcs.AddVertex(13, 11, kVertexArc, 2);
  arcs.SetClosed(false);
  const RJPolygon2D result = arcs.InsertEdgeMidpoints();
  ASSERT_EQ(result.GetVertexCount(), 6u);
  // The midpoint of the edge back to the start, from (13, 11) to (3, 1).
  EXPECT_EQ(result.GetVertexAt(0), YDPoint2D(8, 6));
  EXPECT_EQ(result.GetVertexAt(2), YDPoint2D(3, 6));
  EXPECT_EQ(result.GetVertexAt(4), YDPoint2D(8, 11));
}

TEST_F(ShelvingTest, VertexEditsAndComparisons) {
  RJPolygon2D p;
  p.AddVertex(2, 1);
  p.AddVertex(2, 5, kVertexArc, 1.5);
  p.AddVertex(6, 5, YDFC::Math::kVertexRadius, 0.5);
  p.AddVertex(6, 1);
  p.SetVertexVisible(1, false);

  // Replacing a point keeps the vertex's kind and radius.
  RJPolygon2D replaced = p;
  replaced.ReplaceVertexPoint(1, YDPoint2D(2, 7));
  EXPECT_EQ(replaced.GetVertexAt(1), YDPoint2D(2, 7));
  EXPECT_EQ(replaced.GetVertexType(1), kVertexArc);
  EXPECT_EQ(replaced.GetArcRadius(1), 1.5);
  EXPECT_EQ(replaced.GetVertexCount(), 4u);
  RJPolygon2D moved = p;
  moved.SetVertexPoint(3, YDPoint2D(7, 2));
  EXPECT_EQ(moved.GetVertexAt(3), YDPoint2D(7, 2));
  EXPECT_EQ(moved.GetVertexType(3), kVertexCorner);

  // Kinds.
  EXPECT_FALSE(p.HasSeveralArcVertices());
  EXPECT_TRUE(p.HasSeveralCornerVertices());
  EXPECT_FALSE(p.OnlyCornerOrRadiusVertices());
  // The tail holds the radius vertex and the last corner; the arc at index 1 is left behind.
  EXPECT_TRUE(RJPolygon2D(p.CopyTail(2)).OnlyCornerOrRadiusVertices());
  size_t corners = 0;
  p.CountVerticesOfKind(kVertexCorner, corners);
  EXPECT_EQ(corners, 2u);

  // Indices.
  EXPECT_TRUE(p.IsLastIndex(3));
  EXPECT_FALSE(p.IsLastIndex(2));
  // 9 % 4 = 1, so indices more than one round ahead are brought back too.
  EXPECT_EQ(p.WrapIndex(9), 1);
  EXPECT_EQ(p.WrapIndex(3), 3);

  // Comparisons: the visibility counts only where asked for.
  RJPolygon2D seen = p;
  seen.SetVertexVisible(1, true);
  EXPECT_TRUE(seen.SameVertices(p));
  EXPECT_TRUE(seen.SameVerticesAndKinds(p));
  EXPECT_FALSE(seen.SameVerticesAndVisibility(p));
  EXPECT_TRUE(p.SameVerticesAndVisibility(p));
  RJPolygon2D otherRadius = p;
  // Sets the point the vertex already has, so the outlines still match. The next step shows that
  // the arc radius counts as well: 1.25 against 1.5 is enough to differ.
  otherRadius.ReplaceVertexPoint(1, YDPoint2D(2, 5));
  EXPECT_TRUE(otherRadius.SameVertices(p));
  otherRadius.SetArcRadius(1, 1.25);
  EXPECT_FALSE(otherRadius.SameVertices(p));
  // Without the counts: a longer other still matches over this one's vertices.
  RJPolygon2D head = p.CopyHead(2), longer = p;
  EXPECT_FALSE(head.SameVertices(longer));
  EXPECT_TRUE(head.SameVerticesFrom(true, longer));
  EXPECT_FALSE(head.SameVerticesFrom(false, longer));

  // Only the first step of a path append.
  RJPolygon2D path = Poly({{0, 0}, {2, 1}});
  // The first vertex equals the end of the path and is skipped, so the path stays at two. In the
  // next call (5, 3) is new and is added, but (4, 4) is not.
  RJPolygon2D::AppendFirstVertex(path, Poly({{2, 1}, {4, 4}}));
  EXPECT_EQ(path.GetVertexCount(), 2u);
  RJPolygon2D::AppendFirstVertex(path, Poly({{5, 3}, {4, 4}}));
  ASSERT_EQ(path.GetVertexCount(), 3u);
  EXPECT_EQ(path.GetVertexAt(2), YDPoint2D(5, 3));

  // Edge directions and segments on edges.
  const RJPolygon2D square = Poly({{2, 1}, {2, 5}, {6, 5}, {6, 1}});
  // The edges count with their direction: the left side runs up and the right side down, hence -1
  // and not 1.
  EXPECT_NEAR(square.EdgeAngleCosine(0, 2), -1, 1e-12);
  EXPECT_NEAR(square.EdgeAngleCosine(0, 1), 0, 1e-12);
  EXPECT_TRUE(square.IsSegmentOnEdge(YDLine2D(YDPoint2D(2, 2), YDPoint2D(2, 4))));
  EXPECT_TRUE(square.IsSegmentOnEdge(YDLine2D(YDPoint2D(3, 1), YDPoint2D(5, 1))));  // the closing edge
  // Each end lies on an edge, (2, 2) on the left side and (3, 5) on the top, but both must lie on
  // the same one.
  EXPECT_FALSE(square.IsSegmentOnEdge(YDLine2D(YDPoint2D(2, 2), YDPoint2D(3, 5))));
  // A segment without length is on no edge, even when its point is.
  EXPECT_FALSE(square.IsSegmentOnEdge(YDLine2D(YDPoint2D(2, 2), YDPoint2D(2, 2))));
  EXPECT_FALSE(Poly({{2, 2}}).IsSegmentOnEdge(YDLine2D(YDPoint2D(2, 2), YDPoint2D(2, 3))));
  // Compares the distance between vertices 0 and 2 with that between 1 and 3, here the two equal
  // diagonals. Below, a side of 4 meets a diagonal of about 5.66.
  EXPECT_TRUE(square.EqualDistances(0, 2, 1, 3));
  EXPECT_FALSE(square.EqualDistances(0, 1, 0, 2));

  // Self-intersection of corner outlines only.
  RJPolygon2D bow = Poly({{1, 1}, {5, 5}, {5, 1}, {1, 5}});
  EXPECT_TRUE(bow.IsSelfIntersectingCornerPolygon());
  // The points still cross, but a single arc vertex is enough for the answer to be false.
  bow.SetVertexType(0, kVertexArc);
  EXPECT_FALSE(bow.IsSelfIntersectingCornerPolygon());

  // A host polygon of the vertices.
  const KDObjectHandle made = square.CreateHostPolygon();
  ASSERT_NE(made, nullptr);
  YDPolygon2D back;
  YDFC::YDObjects::YDPolygon2DObj(made).GetPolygon(back);
  ASSERT_EQ(back.GetVertexCount(), 4u);
  EXPECT_EQ(back.GetVertexAt(2), YDPoint2D(6, 5));
}

TEST_F(ShelvingTest, CircleRecognition) {
  // There must be one radius for each point, since radii is indexed without a check.
  auto arcs = [](std::vector<std::pair<double, double>> pts, std::vector<double> radii) {
    RJPolygon2D p;
    for (size_t i = 0; i < pts.size(); ++i) p.AddVertex(pts[i].first, pts[i].second, kVertexArc, radii[i]);
    return p;
  };
  // Each radius is half the side of 10, so the four arcs meet in the middle of the sides with no
  // straight piece between them.
  EXPECT_TRUE(arcs({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, {5, 5, 5, 5}).IsCircle());
  EXPECT_FALSE(arcs({{0, 0}, {0, 10}, {10, 10}, {10, 0}}, {5, 5, 4, 5}).IsCircle());
  EXPECT_FALSE(arcs({{0, 0}, {0, 20}, {10, 20}, {10, 0}}, {5, 5, 5, 5}).IsCircle());  // a long side
  EXPECT_FALSE(Poly({{0, 0}, {0, 10}, {10, 10}, {10, 0}}).IsCircle());               // corners
  // Started in the middle of the left side: six vertices, the last on the first.
  auto sideStart = [](double lastY) {
    RJPolygon2D p;
    p.AddVertex(0, 5);
    for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 10}, {10, 10}, {10, 0}, {0, 0}})
      p.AddVertex(x, y, kVertexArc, 5);
    p.AddVertex(0, lastY);
    return p;
  };
  // The last vertex has to come back to the first at (0, 5); ending at (0, 6) leaves the outline
  // unclosed and it is no circle.
  EXPECT_TRUE(sideStart(5).IsCircle());
  EXPECT_FALSE(sideStart(6).IsCircle());
}

TEST_F(ShelvingTest, EdgeMidpointsReplaceTheCorners) {
  RJPolygon2D source;
  source.AddVertex(0, 0, kVertexArc, 2);
  source.AddVertex(0, 10, kVertexArc, 2);
  source.AddVertex(10, 10, kVertexArc, 2);
  source.AddVertex(10, 0);  // a corner: removed from the source itself
  // The call changes its source, which is why source is not const and its count is checked
  // afterwards.
  const RJPolygon2D result = source.InsertEdgeMidpoints();
  EXPECT_EQ(source.GetVertexCount(), 3u);
  ASSERT_EQ(result.GetVertexCount(), 6u);
  // Each remaining vertex is preceded by the midpoint of the edge arriving at it. The first
  // midpoint, (5, 5), lies between (10, 10) and (0, 0), which shows that the corner at (10, 0) was
  // removed before the midpoints were taken.
  const std::vector<std::pair<double, double>> expected{{5, 5}, {0, 0}, {0, 5}, {0, 10}, {5, 10}, {10, 10}};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(result.GetVertexAt(i).x, expected[i].first) << i;
    EXPECT_EQ(result.GetVertexAt(i).y, expected[i].second) << i;
    EXPECT_EQ(result.GetVertexType(i), i % 2 == 0 ? kVertexCorner : kVertexArc) << i;
    EXPECT_TRUE(result.GetVertexVisible(i)) << i;
  }
}

TEST_F(ShelvingTest, AligningTakesOrientationStartAndHiddenEdges) {
  // The reference: clockwise from (0, 0) with the top edge hidden.
  RJPolygon2D other = Poly({{0, 0}, {0, 10}, {10, 10}, {10, 0}});
  other.SetVertexVisible(1, false);
  // This one counter-clockwise, starting elsewhere, with a hidden side.
  RJPolygon2D self = Poly({{0, 10}, {0, 0}, {10, 0}, {10, 10}});
  self.SetVertexVisible(0, false);
  ASSERT_FALSE(self.IsClockwise());
  // Takes the direction first of all from other, then its starting point, and replaces the hidden
  // edges by other's. The left side, hidden in self before, becomes visible again.
  self.AlignTo(other);
  EXPECT_TRUE(self.IsClockwise());
  EXPECT_EQ(Points({self.GetVertexAt(0), self.GetVertexAt(1), self.GetVertexAt(2), self.GetVertexAt(3)}),
            (std::vector<std::pair<double, double>>{{0, 0}, {0, 10}, {10, 10}, {10, 0}}));
  EXPECT_TRUE(self.GetVertexVisible(0));
  EXPECT_FALSE(self.GetVertexVisible(1));  // the edge running along other's hidden one
  EXPECT_TRUE(self.GetVertexVisible(2));
  EXPECT_TRUE(self.GetVertexVisible(3));
  EXPECT_TRUE(self.IsClosed());

  // Without a vertex on other's first point the start stays.
  RJPolygon2D shifted = Poly({{1, 1}, {1, 9}, {9, 9}, {9, 1}});
  shifted.StartAtVertexOf(other);
  EXPECT_EQ(shifted.GetVertexAt(0).x, 1);
  EXPECT_EQ(shifted.GetVertexAt(0).y, 1);
  // The matching vertex (0, 0) is at index 2 and has to become the start.
  RJPolygon2D later = Poly({{10, 10}, {10, 0}, {0, 0}, {0, 10}});
  later.StartAtVertexOf(other);
  EXPECT_EQ(later.GetVertexAt(0).x, 0);
  EXPECT_EQ(later.GetVertexAt(0).y, 0);
}
