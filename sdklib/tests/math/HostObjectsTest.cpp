/*
 * Checks where a line meets an oval and where an arc, extended past its ends, meets another
 * object, against crossings worked out by hand. The first test hands raw geometry straight to the
 * host routine and reads flags and points from a result record it reuses. The second adds objects
 * to a fake drawing and questions them through ArcObjectEditor.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "FakeDrawing.h"
#include "ydfc/math/ArcObjectEditor.h"
#include "ydfc/math/HostObjectGeometry.h"

using namespace YDFC::Math;

using LineOval = HostFixture;

TEST_F(LineOval, TheHostIntersectsALineWithAnOval) {
  WorldPt a = P(-10, 0), b = P(10, 0);
  // Top 1, left -2, bottom -1, right 2: the oval x * x / 4 + y * y = 1.
  WorldRect box{1, -2, -1, 2};
  LineOvalResult r;
  JD_Routine213(Block(), &a, &b, &box, &r);
  ASSERT_TRUE(r.ok1 && r.ok2);
  ExpectPt(r.Point1(), -2, 0, 1e-12, "in the line's direction");
  ExpectPt(r.Point2(), 2, 0, 1e-12);
  a = P(-10, 1);
  b = P(10, 1);
  JD_Routine213(Block(), &a, &b, &box, &r);
  EXPECT_TRUE(r.ok1);
  // A single touch fills the first slot and clears the flag of the second.
  EXPECT_FALSE(r.ok2) << "a tangent";
  ExpectPt(r.Point1(), 0, 1, 1e-12);
  a = P(-10, 3);
  b = P(10, 3);
  JD_Routine213(Block(), &a, &b, &box, &r);
  EXPECT_FALSE(r.ok1 || r.ok2);
  // Oblique lines: every answer lies on the oval and on the line.
  for (double k = -3; k <= 3; k += 0.25) {
    a = P(-1, -k);
    b = P(1, k + 0.1);
    JD_Routine213(Block(), &a, &b, &box, &r);
    const WorldPt pt1 = r.Point1(), pt2 = r.Point2();
    for (auto [ok, p] : {std::pair{r.ok1, pt1}, std::pair{r.ok2, pt2}}) {
      if (!ok) continue;
      EXPECT_NEAR(p.x * p.x / 4 + p.y * p.y, 1, 1e-9) << k;
      // The cross product is zero when the point lies on the line through a and b.
      EXPECT_NEAR((p.x - a.x) * (b.y - a.y) - (p.y - a.y) * (b.x - a.x), 0, 1e-9) << k;
    }
  }
}

using ArcEditor = FakeDrawing;

TEST_F(ArcEditor, IntersectionsWithOtherObjects) {
  const KDObjectHandle h = AddArc(0, 0, 10, 0, 90);
  const ArcObjectEditor arc(Block(), h);
  // A vertical line crossing the circle at (6, 8) and (6, -8) only in part.
  const KDObjectHandle line = AddLine(6, -20, 6, 20);
  WorldPt out;
  // Backward from 0 the circle meets the line at -53.13 degrees, before (6, 8) at -306.87.
  arc.NearestIntersectionBeyondEnd(out, Block(), line, false);
  ExpectPt(out, 6, -8, 1e-9, "going backward from the start");
  const double ext = arc.NearestExtensionAngle(Block(), line, false);
  EXPECT_NEAR(ext, -std::atan2(8, 6) * 180 / 3.14159265358979323846, 1e-9);
  const KDObjectHandle shortLine = AddLine(6, 0, 6, 20);
  EXPECT_NEAR(arc.NearestExtensionAngle(Block(), shortLine, false), std::atan2(8, 6) * 180 / 3.14159265358979323846 - 360,
              1e-9)
      << "the crossing below lies beyond the short line: backward round to the one above";
  EXPECT_EQ(arc.NearestExtensionAngle(Block(), nullptr, true), 0);
  arc.NearestIntersectionBeyondEnd(out, Block(), nullptr, true);
  ExpectPt(out, 0, 10, 1e-12, "without another object: the end point");
}
