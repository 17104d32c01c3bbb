// Oriented bounds of polygons, with the curve conversion done by the host.
#include <cmath>

#include "ObjectsFixture.h"
#include "ydfc/math/YDPolygon2D.h"

using YDFC::Math::YDLine2D;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDRectangle2D;

namespace {

using OrientedBoundsTest = ObjectsTest;

YDPolygon2D Poly(std::initializer_list<YDPoint2D> points) {
  YDPolygon2D poly;
  for (const auto& p : points) poly.AddVertex(p);
  poly.SetClosed(true);
  return poly;
}

void ExpectNear(const YDPoint2D& got, double x, double y) {
  EXPECT_NEAR(got.x, x, 1e-9);
  EXPECT_NEAR(got.y, y, 1e-9);
}

TEST_F(OrientedBoundsTest, TheUnitSquareAlongItsDiagonal) {
  const YDPolygon2D square = Poly({{0, 0}, {1, 0}, {1, 1}, {0, 1}});
  const YDLine2D diagonal(YDPoint2D(0, 0), YDPoint2D(1, 1));
  YDRectangle2D rect;
  square.GetOrientedBoundsRect(diagonal, rect);
  EXPECT_NEAR(rect.GetLeft(), 0, 1e-8);
  EXPECT_NEAR(rect.GetRight(), std::sqrt(2.0), 1e-8);
  EXPECT_NEAR(rect.GetBottom(), -std::sqrt(0.5), 1e-8);
  EXPECT_NEAR(rect.GetTop(), std::sqrt(0.5), 1e-8);

  YDPolygon2D out = Poly({{9, 9}});
  square.GetOrientedBoundsPoly(diagonal, out);
  ASSERT_EQ(out.GetVertexCount(), 4u);
  EXPECT_TRUE(out.IsClosed());
  ExpectNear(out.GetVertexAt(0), 0.5, -0.5);
  ExpectNear(out.GetVertexAt(1), 1.5, 0.5);
  ExpectNear(out.GetVertexAt(2), 0.5, 1.5);
  ExpectNear(out.GetVertexAt(3), -0.5, 0.5);
}

TEST_F(OrientedBoundsTest, AnOffsetSegmentFrameMapsBackToDrawingCoordinates) {
  // An axis-aligned rectangle measured along a segment that starts away from
  // the origin: the bounds polygon is the rectangle itself.
  const YDPolygon2D rect = Poly({{2, 1}, {6, 1}, {6, 3}, {2, 3}});
  YDPolygon2D out;
  rect.GetOrientedBoundsPoly(YDLine2D(YDPoint2D(10, 5), YDPoint2D(12, 5)), out);
  ASSERT_EQ(out.GetVertexCount(), 4u);
  ExpectNear(out.GetVertexAt(0), 2, 1);
  ExpectNear(out.GetVertexAt(1), 6, 1);
  ExpectNear(out.GetVertexAt(2), 6, 3);
  ExpectNear(out.GetVertexAt(3), 2, 3);
}

TEST_F(OrientedBoundsTest, AnEmptyPolygon) {
  const YDPolygon2D empty;
  const YDLine2D segment(YDPoint2D(3, 4), YDPoint2D(5, 4));
  YDRectangle2D rect(1, 2, 3, 4);
  empty.GetOrientedBoundsRect(segment, rect);
  EXPECT_EQ(rect.GetLeft(), 0);
  EXPECT_EQ(rect.GetRight(), 0);
  EXPECT_EQ(rect.GetTop(), 0);
  EXPECT_EQ(rect.GetBottom(), 0);
  YDPolygon2D out;
  empty.GetOrientedBoundsPoly(segment, out);
  ASSERT_EQ(out.GetVertexCount(), 4u);
  for (size_t i = 0; i < 4; ++i) ExpectNear(out.GetVertexAt(i), 3, 4);
}

TEST_F(OrientedBoundsTest, CornersAlongADirection) {
  struct Case {
    YDPoint2D direction;
    YDPoint2D c1, c2, c3, c4;
  };
  // From vertex 0 at (1, 1): n is d turned by -90 degrees.
  const YDPolygon2D poly = Poly({{1, 1}, {4, 1}, {4, 3}, {1, 3}});
  const Case cases[] = {
      // Along +x, n = (0, -1): the polygon lies on -n only.
      {{2, 0}, {1, 1}, {4, 1}, {1, 3}, {4, 3}},
      // Along -x: wholly on the negative side of d, n = (0, 1).
      {{-1, 0}, {4, 3}, {1, 3}, {4, 1}, {1, 1}},
      // A zero direction: every corner is vertex 0.
      {{0, 0}, {1, 1}, {1, 1}, {1, 1}, {1, 1}},
  };
  for (const Case& c : cases) {
    YDPoint2D c1, c2, c3, c4;
    poly.GetBoundsAlongDirection(c.direction, c1, c2, c3, c4, false);
    ExpectNear(c1, c.c1.x, c.c1.y);
    ExpectNear(c2, c.c2.x, c.c2.y);
    ExpectNear(c3, c.c3.x, c.c3.y);
    ExpectNear(c4, c.c4.x, c.c4.y);
  }
}

TEST_F(OrientedBoundsTest, CurvesAreConvertedByTheHostWithoutLeavingObjects) {
  // A closed outline with an arc vertex rounding a corner: the converted
  // corners, not the control point, bound it.
  YDPolygon2D poly;
  poly.AddVertex(YDPoint2D(0, 0));
  poly.AddVertex(YDPoint2D(4, 0));
  poly.AddVertex(YDPoint2D(4, 4), YDFC::Math::kVertexArc, 2);
  poly.AddVertex(YDPoint2D(0, 4));
  poly.SetClosed(true);
  const size_t before = doc().Size();
  YDPoint2D c1, c2, c3, c4, r1, r2, r3, r4;
  poly.GetBoundsAlongDirection(YDPoint2D(1, 1), c1, c2, c3, c4, true);
  poly.GetBoundsAlongDirection(YDPoint2D(1, 1), r1, r2, r3, r4, false);
  EXPECT_EQ(doc().Size(), before);
  // Along the diagonal the control point reaches 4 * sqrt(2); the rounded
  // corner (centre (2, 2), radius 2) only 2 * sqrt(2) + 2.
  const double reachControl = (r2.x + r2.y) / std::sqrt(2.0);
  const double reachRounded = (c2.x + c2.y) / std::sqrt(2.0);
  EXPECT_NEAR(reachControl, 4 * std::sqrt(2.0), 1e-9);
  EXPECT_NEAR(reachRounded, 2 * std::sqrt(2.0) + 2, 0.05);
}

TEST_F(OrientedBoundsTest, TheHostFlattensCurvesWithThirtyTwoSegmentsToACircle) {
  // The rounded corner (centre (2, 2), radius 2, from 0 to 90 degrees) comes
  // back as eight chords, corners 11.25 degrees apart. A direction half-way
  // between two corners reaches only the chord ends: the radius times the
  // cosine of half a step beyond the centre (a finer flattening would put a
  // corner right on that direction and reach the full radius).
  YDPolygon2D poly;
  poly.AddVertex(YDPoint2D(0, 0));
  poly.AddVertex(YDPoint2D(4, 0));
  poly.AddVertex(YDPoint2D(4, 4), YDFC::Math::kVertexArc, 2);
  poly.AddVertex(YDPoint2D(0, 4));
  poly.SetClosed(true);
  const double step = 11.25 * M_PI / 180;
  const double angle = 4.5 * step;
  const YDPoint2D d(std::cos(angle), std::sin(angle));
  YDPoint2D c1, c2, c3, c4;
  poly.GetBoundsAlongDirection(d, c1, c2, c3, c4, true);
  const double reach = c2.DotProduct(d);
  EXPECT_NEAR(reach, YDPoint2D(2, 2).DotProduct(d) + 2 * std::cos(step / 2), 1e-9);
}

}  // namespace
