/*
 * Checks with GoogleTest how a 2D box orders its coordinates, carries its empty flag, tests points
 * and other boxes, and grows. The tests share no state, so their order does not matter.
 * Four-number boxes are given as two x values and then two y values, and the expected sides follow
 * from that.
 */
#include <gtest/gtest.h>

#include "ydfc/math/YDRectangle2D.h"

using namespace YDFC::Math;

TEST(YDRectangle2D, ConstructionNormalisesCoordinatesButNotCorners) {
  const YDRectangle2D r(5, 1, 2, 8);
  EXPECT_EQ(r.GetLeft(), 1);
  EXPECT_EQ(r.GetRight(), 5);
  EXPECT_EQ(r.GetTop(), 8);
  EXPECT_EQ(r.GetBottom(), 2);
  EXPECT_EQ(r.GetWidth(), 4);
  EXPECT_EQ(r.GetHeight(), 6);
  EXPECT_FALSE(r.IsEmpty());
  // The corner form keeps the y values as given: the top stays 0 and the bottom becomes 0 + 2, so
  // the height, top minus bottom, is -2.
  const YDRectangle2D d(YDPoint2D(0, 0), 3, 2);
  EXPECT_EQ(d.GetBottom(), 2) << "a positive dy makes the bottom the larger y";
  EXPECT_EQ(d.GetHeight(), -2);
  EXPECT_EQ(d.GetCenter().x, 1.5);
}

TEST(YDRectangle2D, EmptyFlagTravelsByAssignmentNotByCopy) {
  const YDRectangle2D empty;
  EXPECT_TRUE(empty.IsEmpty());
  const YDRectangle2D copied(empty);
  EXPECT_FALSE(copied.IsEmpty());
  YDRectangle2D assigned(1, 2, 3, 4);
  assigned = empty;
  EXPECT_TRUE(assigned.IsEmpty());
}

TEST(YDRectangle2D, PointTestsIncludeTheBoundary) {
  const YDRectangle2D r(0, 1, 0, 1);
  EXPECT_TRUE(r.IsPointInside(1, 0.5));
  EXPECT_FALSE(r.IsPointInside(1.05, 0.5));
  EXPECT_TRUE(r.IsPointInside(YDPoint2D(1.05, 0.5), 0.1));
  EXPECT_FALSE(r.IsPointInside(YDPoint2D(1.15, 0.5), 0.1));
}

TEST(YDRectangle2D, RelationsBetweenBoxes) {
  const YDRectangle2D a(0, 1, 0, 1), touching(1, 2, 0, 1), same(0, 1, 0, 1), inner(0.2, 0.8, 0.2, 0.8);
  const YDRectangle2D wide(-1, 2, 0.4, 0.6), tall(0.4, 0.6, -1, 2), apart(1.5, 2, 0, 1);
  EXPECT_FALSE(a.IsDisjoint(touching));
  EXPECT_FALSE(a.Overlaps(touching));
  EXPECT_FALSE(a.Overlaps(same));
  EXPECT_TRUE(a.Contains(same) && same.Contains(a));
  EXPECT_TRUE(a.Overlaps(inner));
  // The two boxes cross with no corner of either inside the other, so a corner test alone would
  // miss this overlap.
  EXPECT_TRUE(wide.Overlaps(tall));
  EXPECT_TRUE(a.IsDisjoint(apart));
  // The gap from x = 1 to x = 1.5 is 0.5, which a tolerance of 0.6 bridges.
  EXPECT_FALSE(a.IsDisjoint(apart, 0.6));
  EXPECT_FALSE(a.Contains(wide));
  EXPECT_TRUE(a.Contains(YDRectangle2D(0, 1.05, 0, 1), 0.1));
  // With a tolerance every side must still fit: a rectangle past any one
  // side by more than it is not contained.
  for (const YDRectangle2D& past : {YDRectangle2D(-0.5, 1, 0, 1), YDRectangle2D(0, 1.5, 0, 1), YDRectangle2D(0, 1, -0.5, 1),
                                    YDRectangle2D(0, 1, 0, 1.5)})
    EXPECT_FALSE(a.Contains(past, 0.1)) << past.GetLeft() << " " << past.GetRight() << " " << past.GetBottom() << " "
                                        << past.GetTop();
}

TEST(YDRectangle2D, UniteGrowsFromTheFirstPoint) {
  YDRectangle2D r;
  // The first point replaces the corners of the empty box; merging with a stored (0, 0) would give
  // a width of 3.
  r.Unite(3, 4);
  EXPECT_FALSE(r.IsEmpty());
  EXPECT_EQ(r.GetWidth(), 0);
  EXPECT_EQ(r.GetHeight(), 0);
  r.Unite(YDPoint2D(1, 6));
  EXPECT_EQ(r.GetLeft(), 1);
  EXPECT_EQ(r.GetRight(), 3);
  EXPECT_EQ(r.GetBottom(), 4);
  EXPECT_EQ(r.GetTop(), 6);
  // An empty other box still contributes its two stored corners.
  YDRectangle2D s(5, 6, 5, 6);
  s.Unite(YDRectangle2D());
  EXPECT_EQ(s.GetLeft(), 0);
  EXPECT_EQ(s.GetBottom(), 0);
}
