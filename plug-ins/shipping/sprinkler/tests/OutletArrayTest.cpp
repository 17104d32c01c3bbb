// Outlet array positions: along a path by count, at vertices, and on the
// rectangular and triangular grids of the spacing modes.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "outlet/OutletArray.h"

namespace {

using namespace Irrigation::Extensions;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;

std::vector<YDPoint2D> Positions(const SArrayInput& in) {
  std::vector<YDPoint2D> out;
  ForEachArrayPosition(in, [&](const YDPoint2D& at, bool useDirection, const YDPoint2D&) {
    EXPECT_FALSE(useDirection);
    out.push_back(at);
  });
  return out;
}

YDPolygon2D Line(double length) {
  YDPolygon2D p;
  p.AddVertex(0, 0);
  p.AddVertex(length, 0);
  return p;
}

YDPolygon2D Rectangle(double w, double h) {
  YDPolygon2D p;
  p.AddVertex(0, 0);
  p.AddVertex(w, 0);
  p.AddVertex(w, h);
  p.AddVertex(0, h);
  p.SetClosed(true);
  return p;
}

// ByCount 5 along 20 m clicked at its start: 0, 5, 10, 15 and 20 m.
TEST(OutletArray, ByCountAlongAPathFromItsStart) {
  SArrayInput in;
  in.path = Line(20000);
  in.reference = YDPoint2D(0, 0);
  in.placement = kPlaceAlongPath;
  in.mode = kArrayByCount;
  in.value = 5;
  const std::vector<YDPoint2D> at = Positions(in);
  ASSERT_EQ(at.size(), 5u);
  for (size_t i = 0; i < at.size(); ++i) {
    EXPECT_NEAR(at[i].x, 5000.0 * double(i), 1e-7);
    EXPECT_NEAR(at[i].y, 0, 1e-7);
  }
}

// Fixed spacing along a path through the reference point: positions every
// 3 m that include the clicked point.
TEST(OutletArray, FixedAlongAPathThroughTheReference) {
  SArrayInput in;
  in.path = Line(10000);
  in.reference = YDPoint2D(4000, 0);
  in.placement = kPlaceAlongPath;
  in.mode = kArrayFixed;
  in.value = 3000;
  const std::vector<YDPoint2D> at = Positions(in);
  ASSERT_EQ(at.size(), 4u);
  EXPECT_NEAR(at[0].x, 1000, 1e-7);
  EXPECT_NEAR(at[1].x, 4000, 1e-7);
  EXPECT_NEAR(at[3].x, 10000, 1e-7);
}

// Vertices: one outlet each, a repeated vertex once.
TEST(OutletArray, AtVerticesSkipsRepeats) {
  SArrayInput in;
  in.path.AddVertex(0, 0);
  in.path.AddVertex(1000, 0);
  in.path.AddVertex(1000, 0);
  in.path.AddVertex(1000, 2000);
  in.placement = kPlaceAtVertices;
  EXPECT_EQ(Positions(in).size(), 3u);
}

// Overlap 50 with a 4 m radius: 6 m both ways over an area.
TEST(OutletArray, OverlapGridSpacing) {
  SArrayInput in;
  in.path = Rectangle(12000, 12000);
  in.reference = YDPoint2D(0, 0);
  in.placement = kPlaceRectangular;
  in.massCreate = true;
  in.mode = kArrayOverlap;
  in.value = 50;
  in.radius = 4000;
  const std::vector<YDPoint2D> at = Positions(in);
  ASSERT_EQ(at.size(), 9u);
  for (const YDPoint2D& p : at) {
    EXPECT_NEAR(std::fmod(p.x, 6000), 0, 1e-6);
    EXPECT_NEAR(std::fmod(p.y, 6000), 0, 1e-6);
  }
}

// Fixed 3 m over 10 m x 6 m, clicked at (1 m, 0): columns through the click,
// rows every 3 m, only points inside or on the boundary.
TEST(OutletArray, FixedGridOverARectangle) {
  SArrayInput in;
  in.path = Rectangle(10000, 6000);
  in.reference = YDPoint2D(1000, 0);
  in.placement = kPlaceRectangular;
  in.massCreate = true;
  in.mode = kArrayFixed;
  in.value = 3000;
  const std::vector<YDPoint2D> at = Positions(in);
  // Columns 1, 4, 7, 10 m; rows 0, 3, 6 m.
  ASSERT_EQ(at.size(), 12u);
  EXPECT_NEAR(at[0].x, 1000, 1e-6);
  EXPECT_NEAR(at[0].y, 0, 1e-6);
  EXPECT_NEAR(at.back().x, 10000, 1e-6);
  EXPECT_NEAR(at.back().y, 6000, 1e-6);
  for (size_t i = 1; i < at.size(); ++i) EXPECT_TRUE(at[i].y > at[i - 1].y - 1e-9);  // rows in increasing order
}

// A triangular grid with V = W = 4 m: rows sqrt(16 - 4) m apart, every other
// row shifted by 2 m.
TEST(OutletArray, TriangularGridRows) {
  SArrayInput in;
  in.path = Rectangle(20000, 20000);
  in.reference = YDPoint2D(0, 0);
  in.placement = kPlaceTriangular;
  in.massCreate = true;
  in.mode = kArrayFixed;
  in.value = 4000;
  const std::vector<YDPoint2D> at = Positions(in);
  ASSERT_FALSE(at.empty());
  const double row = std::sqrt(16.0 - 4.0) * 1000;
  std::vector<double> rows;
  for (const YDPoint2D& p : at)
    if (rows.empty() || std::fabs(p.y - rows.back()) > 1e-6) rows.push_back(p.y);
  ASSERT_GE(rows.size(), 3u);
  EXPECT_NEAR(rows[1] - rows[0], row, 1e-6);
  double firstX[2] = {NAN, NAN};
  for (const YDPoint2D& p : at)
    for (int r = 0; r < 2; ++r)
      if (std::isnan(firstX[r]) && std::fabs(p.y - rows[size_t(r)]) < 1e-6) firstX[r] = p.x;
  EXPECT_NEAR(std::fabs(std::fmod(firstX[1] - firstX[0], 4000)), 2000, 1e-6);
}

// The rows' shift comes from the across spacing even where the rows stand
// closer: clicked 5 m up, a 4 m triangular grid whose box starts 4 m below
// the area has its rows 1 m above that start, then every sqrt(12) m.
TEST(OutletArray, TriangularRowsShiftByTheAcrossSpacing) {
  SArrayInput in;
  in.path = Rectangle(20000, 20000);
  in.reference = YDPoint2D(0, 5000);
  in.placement = kPlaceTriangular;
  in.massCreate = true;
  in.mode = kArrayFixed;
  in.value = 4000;
  const std::vector<YDPoint2D> at = Positions(in);
  ASSERT_FALSE(at.empty());
  const double row = std::sqrt(16.0 - 4.0) * 1000;
  EXPECT_NEAR(at.front().y, -3000 + row, 1e-6);
  for (const YDPoint2D& p : at) EXPECT_NEAR(std::remainder(p.y + 3000, row), 0, 1e-6);
}

// Clicked at the end of the path with a mode value of 1, the first position
// is one spacing along, whatever the mode: overlap 1 with a 4 m radius steps
// 7.96 m, so 20 m give 7.96 and 15.92 m.
TEST(OutletArray, ValueOneFromTheEndStartsOneSpacingAlong) {
  SArrayInput in;
  in.path = Line(20000);
  in.reference = YDPoint2D(20000, 0);
  in.placement = kPlaceAlongPath;
  in.mode = kArrayOverlap;
  in.value = 1;
  in.radius = 4000;
  const std::vector<YDPoint2D> at = Positions(in);
  ASSERT_EQ(at.size(), 2u);
  EXPECT_NEAR(at[0].x, 7960, 1e-6);
  EXPECT_NEAR(at[1].x, 15920, 1e-6);
}

// No area, no length: nothing.
TEST(OutletArray, EmptyShapesPlaceNothing) {
  SArrayInput in;
  in.path = Rectangle(0, 0);
  in.placement = kPlaceRectangular;
  EXPECT_TRUE(Positions(in).empty());
  in.path = Line(0);
  in.placement = kPlaceAlongPath;
  EXPECT_TRUE(Positions(in).empty());
}

// Far more grid points than allowed: the array stops at the limit.
TEST(OutletArray, GridStopsAtTheLimit) {
  SArrayInput in;
  in.path = Rectangle(1000000, 1000000);
  in.placement = kPlaceRectangular;
  in.massCreate = true;
  in.mode = kArrayFixed;
  in.value = 100;
  EXPECT_EQ(Positions(in).size(), size_t(kMaxArrayPoints) + 1);
  // Along a path the walk takes two steps past the limit.
  in.path = Line(1000000);
  in.placement = kPlaceAlongPath;
  EXPECT_EQ(Positions(in).size(), size_t(kMaxArrayPoints) + 2);
}

// At vertices a curve's control point is not on the path: its outlet
// stands on the nearest point of the path; corners stay where they are.
TEST(OutletArray, AtVerticesACurvePointGoesOntoThePath) {
  SArrayInput in;
  in.path.AddVertex(0, 0);
  in.path.AddVertex(5000, 4000, YDFC::Math::kVertexBezier);
  in.path.AddVertex(10000, 0);
  in.placement = kPlaceAtVertices;
  const std::vector<YDPoint2D> at = Positions(in);
  ASSERT_EQ(at.size(), 3u);
  EXPECT_NEAR(at[0].x, 0, 1e-9);
  EXPECT_NEAR(at[2].x, 10000, 1e-9);
  EXPECT_NEAR(at[1].x, 5000, 1);
  EXPECT_GT(at[1].y, 100);
  EXPECT_LT(at[1].y, 3000);
}

}  // namespace

// Strips along a bent path start every segment afresh: the position past
// the corner is dropped and the walk goes on just past the corner; arcs
// walk on round it.
TEST(OutletArray, StripsAlongAPathStartEverySegment) {
  SArrayInput in;
  in.path = Line(10000);
  in.path.AddVertex(10000, 10000);
  in.reference = YDPoint2D(0, 0);
  in.placement = kPlaceAlongPath;
  in.mode = kArrayFixed;
  in.value = 3000;
  in.radius = 1000;
  struct Case {
    bool strip;
    double length;
    std::vector<YDPoint2D> expected;
  };
  const Case cases[] = {
      {true, 2000, {{0, 0}, {3000, 0}, {6000, 0}, {9000, 0}, {10000, 0}, {10000, 3000}, {10000, 6000}, {10000, 9000}}},
      // A strip of no length is still a strip.
      {true, 0, {{0, 0}, {3000, 0}, {6000, 0}, {9000, 0}, {10000, 0}, {10000, 3000}, {10000, 6000}, {10000, 9000}}},
      {false, 0, {{0, 0}, {3000, 0}, {6000, 0}, {9000, 0}, {10000, 2000}, {10000, 5000}, {10000, 8000}}},
  };
  for (const Case& c : cases) {
    in.strip = c.strip;
    in.length = c.length;
    const std::vector<YDPoint2D> at = Positions(in);
    ASSERT_EQ(at.size(), c.expected.size()) << c.length;
    for (size_t i = 0; i < at.size(); ++i) {
      EXPECT_NEAR(at[i].x, c.expected[i].x, 1e-6) << c.length << " " << i;
      EXPECT_NEAR(at[i].y, c.expected[i].y, 1e-6) << c.length << " " << i;
    }
  }
}
