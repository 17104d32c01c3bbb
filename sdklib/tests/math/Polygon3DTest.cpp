/*
 * Checks the 3D box and polygon on a 10 by 10 square in the ground plane, short paths and vertical
 * faces, with results that can be worked out by hand. Many polygon results rest on the plane
 * through three distinct, non-collinear vertices, so separate tests cover how these are found and
 * what is returned when there are none. The last test compares area and point containment with
 * Boost.Geometry on random star-shaped outlines. The tests are independent, but within a test many
 * steps reuse and change the same polygon, so their order matters.
 */
#include <gtest/gtest.h>

#include <boost/geometry.hpp>
#include <boost/geometry/geometries/point_xy.hpp>
#include <boost/geometry/geometries/polygon.hpp>
#include <cmath>
#include <random>

#include "ydfc/math/YDBox3D.h"
#include "ydfc/math/YDPolygon3D.h"
#include "ydfc/math/YDTransformMatrix.h"

using namespace YDFC::Math;
namespace bg = boost::geometry;
using BPoint = bg::model::d2::point_xy<double>;
using BPolygon = bg::model::polygon<BPoint, false, false>;  // counter-clockwise, open
using BLine = bg::model::linestring<BPoint>;

TEST(YDBox3D, UniteAndStrictTests) {
  YDBox3D box;
  EXPECT_TRUE(box.IsEmpty());
  box.Unite(1, 2, 3);
  EXPECT_FALSE(box.IsEmpty());
  EXPECT_EQ(box.GetWidth(), 0);
  // A box of one point has no interior, so even that point is outside until a tolerance widens the
  // box.
  EXPECT_FALSE(box.IsPointInside(YDPoint3D(1, 2, 3)));
  EXPECT_TRUE(box.IsPointInside(YDPoint3D(1, 2, 3), 1e-7));
  YDBox3D cube;
  cube.Unite(YDPoint3D(0, 0, 0));
  cube.Unite(YDPoint3D(10, 10, 10));
  EXPECT_FALSE(cube.IsPointInside(10, 5, 5));
  EXPECT_TRUE(cube.IsPointInside(9, 5, 5));
  // The corners are given in reverse and the constructor sorts them. Contains also accepts a box
  // equal to its own, unlike the strict point test.
  EXPECT_TRUE(cube.Contains(YDBox3D(YDPoint3D(10, 10, 10), YDPoint3D(0, 0, 0))));
  EXPECT_TRUE(cube == YDBox3D(YDPoint3D(10, 10, 10), YDPoint3D(0, 0, 0)));
  const YDBox3D right(YDPoint3D(10, 0, 0), YDPoint3D(20, 10, 10)), gap(YDPoint3D(10.5, 0, 0), YDPoint3D(20, 10, 10));
  // Boxes that share the face x = 10 touch and are not disjoint.
  EXPECT_FALSE(cube.IsDisjoint(right));
  EXPECT_TRUE(cube.IsDisjoint(gap));
  EXPECT_FALSE(cube.IsDisjoint(gap, 1));
  // A gap of 0.5 on either side along each axis separates; a tolerance of 1
  // closes it.
  const struct {
    const char* what;
    YDBox3D box;
  } gaps[] = {{"x above", YDBox3D(YDPoint3D(10.5, 0, 0), YDPoint3D(20, 10, 10))},
              {"x below", YDBox3D(YDPoint3D(-9, 0, 0), YDPoint3D(-0.5, 10, 10))},
              {"y above", YDBox3D(YDPoint3D(0, 10.5, 0), YDPoint3D(10, 20, 10))},
              {"y below", YDBox3D(YDPoint3D(0, -9, 0), YDPoint3D(10, -0.5, 10))},
              {"z above", YDBox3D(YDPoint3D(0, 0, 10.5), YDPoint3D(10, 10, 20))},
              {"z below", YDBox3D(YDPoint3D(0, 0, -9), YDPoint3D(10, 10, -0.5))}};
  for (const auto& g : gaps) {
    EXPECT_TRUE(cube.IsDisjoint(g.box)) << g.what;
    EXPECT_TRUE(g.box.IsDisjoint(cube)) << g.what;
    EXPECT_TRUE(cube.IsDisjoint(g.box, 0.25)) << g.what;
    EXPECT_FALSE(cube.IsDisjoint(g.box, 1)) << g.what;
    EXPECT_FALSE(g.box.IsDisjoint(cube, 1)) << g.what;
  }
  // The inner box sticks out by 0.5, which the tolerance of 1 covers.
  EXPECT_TRUE(cube.Contains(YDBox3D(YDPoint3D(-0.5, 0, 0), YDPoint3D(5, 5, 5)), 1));
  YDBox3D far(YDPoint3D(5, 5, 5), YDPoint3D(6, 6, 6));
  // Uniting an empty box is not a no-op: its stored corners are at 0, so the minimum moves from 5
  // to 0.
  far.Unite(YDBox3D());
  EXPECT_EQ(far.GetMin().x, 0) << "an empty box contributes its stored corners";
  // With a corner and sizes the corners are not sorted: the x size -1 puts the maximum at 4, below
  // the corner at 5, and the width is still reported as 1.
  const YDBox3D inverted(YDPoint3D(5, 5, 5), -1, 0, 0);
  EXPECT_EQ(inverted.GetMax().x, 4);
  EXPECT_EQ(inverted.GetWidth(), 1);
  YDBox3D flat;
  flat.Unite(std::vector<YDPoint2D>{YDPoint2D(1, 2), YDPoint2D(-1, 5)}, 7);
  EXPECT_EQ(flat.GetMin().z, 7);
  EXPECT_EQ(flat.GetMax().y, 5);
}

namespace {

// Counter-clockwise seen from +z, so its normal is (0, 0, 1); reversing the order turns it
// clockwise.
YDPolygon3D Square(bool reversed = false) {
  YDPolygon3D p(std::vector<YDPoint3D>{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}});
  p.SetClosed(true);
  if (reversed) p.Reverse();
  return p;
}

}  // namespace

TEST(YDPolygon3D, SquareMeasures) {
  const YDPolygon3D sq = Square();
  YDPoint3D n;
  sq.GetNormal(n);
  EXPECT_EQ(n.z, 1);
  EXPECT_EQ(sq.GetSignedArea(), 100);
  EXPECT_FALSE(sq.IsClockwise());
  EXPECT_EQ(Square(true).GetSignedArea(), -100);
  EXPECT_TRUE(Square(true).IsClockwise());
  // The distance is negative on the side the normal points to.
  EXPECT_EQ(sq.DistanceToPlane(YDPoint3D(0, 0, 5)), -5);
  sq.GetNewellNormal(n);
  EXPECT_EQ(n.z, 1);
  EXPECT_EQ(sq.GetPerimeter(), 40);
  YDPolygon3D open = sq;
  open.SetClosed(false);
  // An open polygon leaves out the closing edge: three sides of 10 instead of four.
  EXPECT_EQ(open.GetPerimeter(), 30);
  YDPoint3D c;
  sq.GetCentroid(c);
  EXPECT_EQ(c.x, 5);
  // This face lies in x = 0, where a projection on (x, y) would have no area.
  YDPolygon3D side(std::vector<YDPoint3D>{{0, 0, 0}, {0, 10, 0}, {0, 10, 10}, {0, 0, 10}});
  EXPECT_EQ(side.GetSignedArea(), 100) << "projected on (y, z)";
  EXPECT_TRUE(sq.IsPlanar(1e-7));
  YDTransformMatrix frame;
  sq.GetPlaneMatrix(frame);
  EXPECT_TRUE(frame.IsIdentity()) << "the square's own frame is the world's";
  YDRectangle2D rect;
  sq.GetBoundingRect2D(rect);
  EXPECT_EQ(rect.GetRight(), 10);
  // The rectangle still holds the square's bounds here, so a right edge of 0 shows that an empty
  // polygon overwrites it. The result is a rectangle at the origin that does not count as empty.
  YDPolygon3D().GetBoundingRect2D(rect);
  EXPECT_FALSE(rect.IsEmpty());
  EXPECT_EQ(rect.GetRight(), 0);
}

// Without a plane each query has its own fallback: the distance and the area are 0, the matrix
// becomes the identity, and the search for plane points returns false. A distance of 0 therefore
// does not prove that a point lies in the plane.
TEST(YDPolygon3D, CollinearVerticesHaveNoPlane) {
  const YDPolygon3D line(std::vector<YDPoint3D>{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  double a, b, c, d;
  EXPECT_FALSE(line.GetPlaneEquation(a, b, c, d));
  EXPECT_EQ(line.DistanceToPlane(YDPoint3D(0, 5, 0)), 0);
  // A translation to start with shows that the matrix is reset and not merely left alone.
  YDTransformMatrix m(YDPoint3D(3, 3, 3));
  line.GetPlaneMatrix(m);
  EXPECT_TRUE(m.IsIdentity());
  EXPECT_FALSE(line.IsPlanar(1e-7));
  EXPECT_EQ(line.GetSignedArea(), 0);
  YDPoint3D p(9, 9, 9), q(9, 9, 9), r(9, 9, 9);
  EXPECT_FALSE(line.GetPlanePoints(p, q, r));
  EXPECT_EQ(p.x, 9);
}

TEST(YDPolygon3D, PlaneSkipsRepeatedAndCollinearVertices) {
  const YDPolygon3D p(std::vector<YDPoint3D>{{0, 0, 0}, {0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 0, 10}});
  size_t i0, i1, i2;
  ASSERT_TRUE(p.FindPlaneVertices(i0, i1, i2));
  // Vertex 1 repeats vertex 0, so vertex 2 gives the first direction; vertex 3 lies on the same
  // line, so vertex 4 completes the plane.
  EXPECT_EQ(i0, 0u);
  EXPECT_EQ(i1, 2u);
  EXPECT_EQ(i2, 4u);
  YDPoint3D n;
  p.GetNormal(n);
  // The cross product of (5, 0, 0) and (10, 0, 10) is (0, -50, 0), which points along -y.
  EXPECT_NEAR(n.y, -1, 1e-12);
}

TEST(YDPolygon3D, PointInsideInPlanIsHalfOpen) {
  const YDPolygon3D sq = Square();
  EXPECT_TRUE(sq.IsPointInsideXY(5, 5, 1e-7));
  // The left edge counts as inside and the right edge does not, so a point on the edge shared by
  // two neighbouring squares belongs to one of them and not to both.
  EXPECT_TRUE(sq.IsPointInsideXY(0, 5, 1e-7));
  EXPECT_FALSE(sq.IsPointInsideXY(10, 5, 1e-7));
  EXPECT_TRUE(sq.IsPointInsideOrOnXY(10, 5, 1e-7));
  EXPECT_FALSE(sq.IsPointInsideOrOnXY(11, 5, 1e-7));
}

TEST(YDPolygon3D, SameLoopIgnoresTheStartAndOptionallyTheDirection) {
  const YDPolygon3D sq = Square();
  // The same cycle as the square, started at its third corner.
  YDPolygon3D shifted(std::vector<YDPoint3D>{{10, 10, 0}, {0, 10, 0}, {0, 0, 0}, {10, 0, 0}});
  EXPECT_TRUE(sq.IsSameLoop(shifted, false));
  EXPECT_FALSE(sq.IsSameLoop(Square(true), false));
  EXPECT_TRUE(sq.IsSameLoop(Square(true), true));
  EXPECT_FALSE(sq.IsSameLoop(YDPolygon3D(), true));
  EXPECT_FALSE(sq == shifted) << "== compares in order";
}

TEST(YDPolygon3D, CleaningAndSubdividing) {
  YDPolygon3D seg(std::vector<YDPoint3D>{{0, 0, 0}, {10, 0, 0}});
  YDPolygon3D out;
  seg.SubdivideEdges(out, 3);
  ASSERT_EQ(out.GetVertexCount(), 5u);
  // Steps of 3 are measured from the start of the edge and the remainder of 1 is left at its end.
  const double xs[] = {0, 3, 6, 9, 10};
  for (size_t i = 0; i < 5; ++i) EXPECT_NEAR(out.GetVertexAt(i).x, xs[i], 1e-12);
  // A step of 0 cuts nothing and yields a plain copy, also replacing what out held before.
  seg.SubdivideEdges(out, 0);
  EXPECT_TRUE(out == seg);
  YDPolygon3D closedTri(YDPoint3D(0, 0, 0), YDPoint3D(4, 0, 0), YDPoint3D(0, 3, 0));
  // No side is longer than 5, so nothing is cut; the fourth vertex is the start again, as the end
  // of the closing edge. The result has the closed flag as well, so its first and last vertices
  // coincide.
  closedTri.SubdivideEdges(out, 10);
  EXPECT_EQ(out.GetVertexCount(), 4u) << "the closing target is added";
  EXPECT_TRUE(out.IsClosed());

  YDPolygon3D path(std::vector<YDPoint3D>{{0, 0, 0}, {5, 0, 0}, {10, 0, 0}});
  YDPolygon3D kept = path;
  // With these arguments the middle vertex survives although it is collinear; the call below, with
  // false and 0, removes it.
  kept.RemoveCollinearVertices(true, 1e-7, 1);
  EXPECT_EQ(kept.GetVertexCount(), 3u);
  path.RemoveCollinearVertices(false, 1e-7, 0);
  EXPECT_EQ(path.GetVertexCount(), 2u);

  YDPolygon3D dup(std::vector<YDPoint3D>{{0, 0, 0}, {0.001, 0, 0}, {1, 0, 0}});
  YDPolygon3D copy;
  // The second vertex is 0.001 from the first, within 0.01, so the two merge. The source keeps its
  // three vertices until RemoveDuplicateVertices changes it in place.
  dup.CopyWithoutDuplicates(copy, 0.01);
  EXPECT_EQ(copy.GetVertexCount(), 2u);
  dup.RemoveDuplicateVertices(0.01);
  EXPECT_EQ(dup.GetVertexCount(), 2u);
  EXPECT_TRUE(Square().HasThreeDistinctVertices(1));
  EXPECT_FALSE(dup.HasThreeDistinctVertices(1));

  YDPolygon3D loop(std::vector<YDPoint3D>{{0, 0, 0}, {0, 0, 0}, {1, 0, 0}});
  size_t j = 99;
  // Vertex 1 has the same position as vertex 0, so the search goes on to vertex 2.
  EXPECT_TRUE(loop.FindNextDistinctVertex(0, j, 1e-7));
  EXPECT_EQ(j, 2u);
  EXPECT_FALSE(loop.FindPrevDistinctVertex(1, j, 1e-7)) << "open: no wrap";
  loop.SetClosed(true);
  // Going back from vertex 1, vertex 0 is a repeat; on a closed polygon the search then wraps
  // round to vertex 2.
  EXPECT_TRUE(loop.FindPrevDistinctVertex(1, j, 1e-7));
  EXPECT_EQ(j, 2u);
}

TEST(YDPolygon3D, LinesRaysAndPlanes) {
  const YDPolygon3D sq = Square();
  YDPoint3D pt;
  // The two points stop at z = 4, yet the hit is at z = 0: they define an unbounded line, not a
  // segment.
  ASSERT_TRUE(sq.IntersectLine(YDLine3D(YDPoint3D(3, 3, 5), YDPoint3D(3, 3, 4)), pt, 1e-9));
  EXPECT_NEAR(pt.z, 0, 1e-12);
  EXPECT_NEAR(pt.x, 3, 1e-12);
  // This line runs parallel to the plane at height 5 and never meets it.
  EXPECT_FALSE(sq.IntersectLine(YDLine3D(YDPoint3D(3, 3, 5), YDPoint3D(4, 3, 5)), pt, 1e-9));
  // The ray is given by a start and a direction, which need not have unit length.
  ASSERT_TRUE(sq.IntersectRay(YDPoint3D(1, 1, 2), YDPoint3D(0, 0, -4), pt, 1e-9));
  EXPECT_NEAR(pt.z, 0, 1e-12);
  const YDPolygon3D wall(std::vector<YDPoint3D>{{0, 5, 0}, {10, 5, 0}, {10, 5, 10}});
  YDLine3D common;
  ASSERT_TRUE(sq.IntersectPlanes(wall, common, 1e-9));
  EXPECT_NEAR(common.GetStart().y, 5, 1e-12);
  EXPECT_NEAR(common.GetStart().z, 0, 1e-12);
  // The common line is returned as a piece of length 1, and the absolute value leaves its
  // direction open.
  EXPECT_NEAR(std::fabs(common.GetEnd().x - common.GetStart().x), 1, 1e-12);
  // The reversed square lies in the same plane, so there is no single line in common.
  EXPECT_FALSE(sq.IntersectPlanes(Square(true), common, 1e-9));
  EXPECT_TRUE(sq.BoundsOverlap(wall, 1e-9));
  // An empty polygon has no extent and overlaps nothing, even though the square touches the
  // origin.
  EXPECT_FALSE(sq.BoundsOverlap(YDPolygon3D(), 1e-9));
}

TEST(YDPolygon3D, ConstructionEditingAndTransforms) {
  const YDTransformMatrix m(YDPoint3D(1, 0, 0), YDPoint3D(0, 2, 0), YDPoint3D(0, 0, 1), YDPoint3D(5, 5, 5), false);
  const YDPolygon3D fromMatrix(m);
  ASSERT_EQ(fromMatrix.GetVertexCount(), 3u);
  EXPECT_TRUE(fromMatrix.IsClosed());
  // Vertex 2 is the matrix origin moved by its second axis, so y is 5 + 2 = 7.
  EXPECT_EQ(fromMatrix.GetVertexAt(2).y, 7);
  YDPolygon3D p;
  p.AddVertex(1, 1, 1);
  p.InsertVertex(0, 0, 0, 0);
  // The four corners go in after the first vertex, giving (0, 0, 0), the square, then (1, 1, 1).
  p.InsertVertices(1, Square());
  EXPECT_EQ(p.GetVertexCount(), 6u);
  EXPECT_EQ(p.GetVertexAt(1).x, 0);
  EXPECT_EQ(p.GetVertexAt(2).x, 10);
  // Index 7 wraps modulo the six vertices to index 1, the first corner of the square.
  EXPECT_EQ(p.GetVertexAt(7, true).x, 0) << "wrapped";
  p.RemoveVertex(0);
  EXPECT_EQ(p.GetVertexCount(), 5u);
  EXPECT_EQ(p.GetSegment(4).GetEnd().x, 0) << "the last segment closes";
  p.AddPoints({YDPoint3D(7, 0, 0), YDPoint3D(8, 0, 0)}, true);
  // The flag adds the points in reverse, so the 8 comes before the 7.
  EXPECT_EQ(p.GetVertexAt(5).x, 8);
  YDPolygon3D moved = Square();
  moved.MoveBy(1, 2, 3);
  // The inverse of a translation by (1, 2, 3) undoes the move above.
  moved.InverseTransformBy(YDTransformMatrix(YDPoint3D(1, 2, 3)));
  EXPECT_TRUE(moved == Square());
  YDPolygon3D plane;
  // The coefficients mean z - 4 = 0, so the constant enters with its sign and the plane lies at z
  // = 4.
  plane.SetFromPlaneEquation(0, 0, 1, -4);
  EXPECT_EQ(plane.GetVertexAt(1).z, 4);
  double a, b, c, d;
  plane.SetFromPlaneEquation(1, 1, 0, -2);
  ASSERT_TRUE(plane.GetPlaneEquation(a, b, c, d));
  // The equation x + y = 2 comes back with a unit normal, 1 / sqrt(2) for each part; its sign
  // depends on the order of the vertices and is left open.
  EXPECT_NEAR(std::fabs(a), std::sqrt(0.5), 1e-12) << "a vertical plane still gives a triangle in it";
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(plane.GetVertexAt(i).x + plane.GetVertexAt(i).y, 2, 1e-12);
}

TEST(YDPolygon3D, AreaAndInsideAgreeWithBoostGeometry) {
  std::mt19937 gen(31);
  std::uniform_real_distribution<double> radius(1, 10), jitter(-0.3, 0.3), d(-12, 12);
  int insideTotal = 0;
  for (int trial = 0; trial < 200; ++trial) {
    // A star-shaped polygon around the origin, counter-clockwise.
    const int n = 3 + trial % 12;
    std::vector<YDPoint3D> pts;
    BPolygon bp;
    BLine boundary;
    for (int k = 0; k < n; ++k) {
      // Each vertex stays within 0.3 of the middle of its own sector, so the angles rise steadily
      // and the edges do not cross.
      const double a = (k + 0.5 + jitter(gen)) * 2 * 3.14159265358979323846 / n;
      const double r = radius(gen);
      pts.emplace_back(r * std::cos(a), r * std::sin(a), 3.0);
      bg::append(bp.outer(), BPoint(r * std::cos(a), r * std::sin(a)));
      bg::append(boundary, BPoint(r * std::cos(a), r * std::sin(a)));
    }
    // The line string has to be closed by hand to include the last edge; the polygon type is
    // declared open and needs no repeated point.
    bg::append(boundary, boundary.front());
    YDPolygon3D poly(pts);
    poly.SetClosed(true);
    YDPoint3D nrm;
    poly.GetNormal(nrm);
    // A zero normal means that no plane was found, so there is nothing to compare.
    if (nrm.Length() == 0) continue;
    // The size alone is compared here; the orientation is checked by the Newell normal below.
    EXPECT_NEAR(std::fabs(poly.GetSignedArea()), bg::area(bp), 1e-9 * (1 + bg::area(bp))) << trial;
    YDPoint3D newell;
    poly.GetNewellNormal(newell);
    EXPECT_NEAR(newell.z, 1, 1e-12) << "counter-clockwise seen from +z";
    int inside = 0;
    for (int q = 0; q < 20; ++q) {
      const BPoint bpt(d(gen), d(gen));
      // Points almost on the outline are skipped, because Boost's within excludes the boundary
      // while the half-open test counts part of it as inside.
      if (bg::distance(bpt, boundary) < 1e-6) continue;
      inside += bg::within(bpt, bp);
      EXPECT_EQ(poly.IsPointInsideXY(bpt.x(), bpt.y(), 1e-7), bg::within(bpt, bp)) << trial << " " << q;
    }
    insideTotal += inside;
  }
  // Agreement on outside points alone would prove little, so more than 200 of the at most 4000
  // samples must fall inside.
  EXPECT_GT(insideTotal, 200) << "the sample has points inside";
}
