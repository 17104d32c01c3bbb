// An arc appended to a 2D polygon, as arc vertices and as corners, checked
// against the circle's own parametrisation and the crossing of its tangents.
#include <gtest/gtest.h>

#include <cmath>

#include "PointChecks.h"
#include "ydfc/math/YDArc2D.h"
#include "ydfc/math/YDPolygon2D.h"

using namespace YDFC::Math;

namespace {

struct Pt {
  double x, y;
};

Pt OnCircle(Pt c, double r, double degrees) {
  return {c.x + r * std::cos(degrees * kPiRef / 180), c.y + r * std::sin(degrees * kPiRef / 180)};
}

// The crossing of the tangents at a and b of the circle about c, by
// Cramer's rule on (a - c) . X = (a - c) . a and the same for b.
Pt TangentCrossing(Pt c, Pt a, Pt b) {
  const double a1 = a.x - c.x, b1 = a.y - c.y, c1 = a1 * a.x + b1 * a.y;
  const double a2 = b.x - c.x, b2 = b.y - c.y, c2 = a2 * b.x + b2 * b.y;
  const double det = a1 * b2 - a2 * b1;
  return {(c1 * b2 - c2 * b1) / det, (a1 * c2 - a2 * c1) / det};
}

void ExpectVertex(const YDPolygon2D& poly, size_t i, Pt p, int32_t type, double radius, const std::string& what) {
  ASSERT_LT(i, poly.GetVertexCount()) << what;
  EXPECT_NEAR(poly.GetVertexAt(i).x, p.x, 1e-9) << what << " vertex " << i;
  EXPECT_NEAR(poly.GetVertexAt(i).y, p.y, 1e-9) << what << " vertex " << i;
  EXPECT_EQ(poly.GetVertexType(i), type) << what << " vertex " << i;
  EXPECT_EQ(poly.GetArcRadius(i), radius) << what << " vertex " << i;
}

struct ArcCase {
  const char* name;
  Pt centre;
  double radius, start, sweep, step;
  size_t pieces;
};

const ArcCase kArcs[] = {
    {"a quarter in one step gets two pieces", {0, 0}, 10, 0, 90, 90, 2},
    {"a quarter in steps of 45 gets three", {0, 0}, 10, 0, 90, 45, 3},
    {"shorter than a step", {3, -2}, 5, 30, 60, 90, 1},
    {"clockwise", {1, 1}, 4, 90, -135, 90, 2},
    {"across zero", {-5, 7}, 2.5, 300, 120, 50, 3},
    {"a full circle", {0, 0}, 1, 0, 360, 90, 5},
};

}  // namespace

TEST(ArcToPolygon, ArcVerticesAtTheTangentCrossings) {
  for (const ArcCase& c : kArcs) {
    SCOPED_TRACE(c.name);
    const YDArc2D arc(YDPoint2D(c.centre.x, c.centre.y), c.radius, c.start, c.sweep);
    YDPolygon2D poly;
    poly.AddVertex(-100, -100);  // appended after what is there
    arc.AddToPolygon(poly, c.step);
    ASSERT_EQ(poly.GetVertexCount(), 1 + 1 + 2 * c.pieces);
    Pt previous = OnCircle(c.centre, c.radius, c.start);
    ExpectVertex(poly, 1, previous, kVertexCorner, 0, "start");
    for (size_t k = 1; k <= c.pieces; ++k) {
      const Pt next = OnCircle(c.centre, c.radius, c.start + c.sweep * double(k) / double(c.pieces));
      ExpectVertex(poly, 2 * k, TangentCrossing(c.centre, previous, next), kVertexArc, c.radius, "arc vertex");
      ExpectVertex(poly, 2 * k + 1, next, kVertexCorner, 0, "piece end");
      previous = next;
    }
    // The bounds were refreshed as the vertices came in.
    const YDRectangle2D box = poly.GetBoundingBox();
    EXPECT_EQ(box.GetLeft(), -100);
    double right = -1e300;
    for (size_t i = 0; i < poly.GetVertexCount(); ++i) right = std::fmax(right, poly.GetVertexAt(i).x);
    EXPECT_EQ(box.GetRight(), right);
  }
}

TEST(ArcToPolygon, TheLastPieceEndsExactlyOnTheEndPoint) {
  const YDArc2D arc(YDPoint2D(0, 0), 3, 10, 100);
  YDPolygon2D poly;
  arc.AddToPolygon(poly, 30);
  EXPECT_EQ(poly.GetVertexAt(poly.GetVertexCount() - 1).x, arc.GetEndPt().x);
  EXPECT_EQ(poly.GetVertexAt(poly.GetVertexCount() - 1).y, arc.GetEndPt().y);
  EXPECT_EQ(poly.GetVertexAt(0).x, arc.GetStartPt().x);
}

TEST(ArcToPolygon, CornersOnly) {
  for (const ArcCase& c : kArcs) {
    SCOPED_TRACE(c.name);
    const YDArc2D arc(YDPoint2D(c.centre.x, c.centre.y), c.radius, c.start, c.sweep);
    for (bool withEnds : {false, true}) {
      YDPolygon2D poly;
      arc.AddToPolygonOpt(poly, withEnds, c.step);
      const size_t ends = withEnds ? 1 : 0;
      ASSERT_EQ(poly.GetVertexCount(), c.pieces - 1 + 2 * ends) << withEnds;
      for (size_t k = 1; k < c.pieces; ++k)
        ExpectVertex(poly, ends + k - 1, OnCircle(c.centre, c.radius, c.start + c.sweep * double(k) / double(c.pieces)),
                     kVertexCorner, 0, "interior");
      if (withEnds) {
        ExpectVertex(poly, 0, OnCircle(c.centre, c.radius, c.start), kVertexCorner, 0, "start");
        ExpectVertex(poly, poly.GetVertexCount() - 1, OnCircle(c.centre, c.radius, c.start + c.sweep), kVertexCorner,
                     0, "end");
      }
    }
  }
}

TEST(ArcToPolygon, AStepThatIsNotPositiveAppendsNothing) {
  const YDArc2D arc(YDPoint2D(0, 0), 10, 0, 90);
  for (double step : {0.0, -90.0, std::nan("")}) {
    YDPolygon2D poly;
    arc.AddToPolygon(poly, step);
    arc.AddToPolygonOpt(poly, true, step);
    EXPECT_EQ(poly.GetVertexCount(), 0u) << step;
  }
}
