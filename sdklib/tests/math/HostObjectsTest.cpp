#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "FakeDrawing.h"
#include "ydfc/math/ArcObjectEditor.h"
#include "ydfc/math/HostObjectGeometry.h"

using namespace YDFC::Math;

namespace {

void ExpectPt(const WorldPt& p, double x, double y, double tol, const std::string& what = "") {
  EXPECT_NEAR(p.x, x, tol) << what;
  EXPECT_NEAR(p.y, y, tol) << what;
}

}  // namespace

using LineOval = HostFixture;

TEST_F(LineOval, TheHostIntersectsALineWithAnOval) {
  WorldPt a = P(-10, 0), b = P(10, 0);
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
      EXPECT_NEAR((p.x - a.x) * (b.y - a.y) - (p.y - a.y) * (b.x - a.x), 0, 1e-9) << k;
    }
  }
}

using HostObjects = FakeDrawing;

TEST_F(HostObjects, SegmentCircleCrossingNearestTheStart) {
  WorldPt out;
  ASSERT_TRUE(IntersectSegmentCircleNearest(Block(), P(0, 0), 5, P(-10, 0), P(10, 0), out));
  ExpectPt(out, -5, 0, 1e-12, "the crossing nearer the start");
  ASSERT_EQ(ObjectCount(), 1u) << "a marker";
  const Object& marker = Get(Order().back());
  EXPECT_EQ(marker.rx, 200) << "the first result point is marked small";
  EXPECT_EQ(marker.fill, 0);
  EXPECT_EQ(marker.draws, 1);
  ASSERT_TRUE(IntersectSegmentCircleNearest(Block(), P(0, 0), -5, P(10, 0), P(-10, 0), out));
  ExpectPt(out, 5, 0, 1e-12, "from the other side; the radius sign does not matter");
  ASSERT_TRUE(IntersectSegmentCircleNearest(Block(), P(0, 0), 5, P(0, 0), P(10, 0), out));
  ExpectPt(out, 5, 0, 1e-12, "a segment ending inside has one crossing");
  EXPECT_EQ(Get(Order().back()).rx, 500) << "the second result point is marked large";
  EXPECT_FALSE(IntersectSegmentCircleNearest(Block(), P(0, 0), 5, P(-1, 0), P(1, 0), out)) << "all inside";
  EXPECT_FALSE(IntersectSegmentCircleNearest(Block(), P(0, 0), 5, P(-10, 7), P(10, 7), out)) << "passing by";
}

TEST_F(HostObjects, PointOnALineObject) {
  const KDObjectHandle line = AddLine(0, 0, 10, 0);
  EXPECT_TRUE(IsPointOnLineObject(Block(), P(10, 0), line));
  EXPECT_TRUE(IsPointOnLineObject(Block(), P(0, 0), line)) << "the start point counts";
  EXPECT_TRUE(IsPointOnLineObject(Block(), P(5, 0), line));
  EXPECT_FALSE(IsPointOnLineObject(Block(), P(11, 0), line)) << "outside the box of its ends";
  EXPECT_FALSE(IsPointOnLineObject(Block(), P(5, 1), line));
  const KDObjectHandle arc = AddArc(0, 0, 5, 0, 90);
  EXPECT_FALSE(IsPointOnLineObject(Block(), P(5, 0), arc)) << "not a line";
}

TEST_F(HostObjects, BezierSubdivisions) {
  EXPECT_EQ(BezierControlAreaSum(Block(), P(0, 0), P(1, 1), P(2, 2), 0), 0) << "collinear control points";
  EXPECT_EQ(ScreenLines(), 15) << "one line per step: 1 + 2 + 4 + 8";
  // Each level keeps a quarter of the control area (two halves of an eighth
  // each): the eight leaves hold 1/64 of the control triangle's area 2.
  EXPECT_NEAR(std::fabs(BezierControlAreaSum(Block(), P(0, 0), P(1, 2), P(2, 0), 0)), 2.0 / 64, 1e-12);
  DrawBezierCurve(Block(), P(0, 0), P(1, 2), P(2, 0), 0, 3);
  EXPECT_EQ(ScreenLines(), 30 + 8) << "the deepest pieces only";
  const size_t before = ObjectCount();
  DrawBezierConstruction(Block(), P(0, 0), P(1, 2), P(2, 0), 0, 1);
  EXPECT_EQ(ObjectCount() - before, 9u) << "three lines per step, steps 1 + 2";
  EXPECT_EQ(Get(Order().back()).draws, 1);
  // The curve point at t = 0.3 lies in the hull of the pieces at any depth;
  // points off the curve drop out as the pieces hug it.
  EXPECT_TRUE(IsPointInBezierHull(Block(), P(0, 0), P(1, 2), P(2, 0), P(0.6, 0.84), 0, 4));
  EXPECT_FALSE(IsPointInBezierHull(Block(), P(0, 0), P(1, 2), P(2, 0), P(1, 1.5), 0, 4)) << "above the curve";
  EXPECT_FALSE(IsPointInBezierHull(Block(), P(0, 0), P(1, 2), P(2, 0), P(1, 0.9), 0, 4)) << "below the curve";
  EXPECT_TRUE(IsPointInBezierHull(Block(), P(0, 0), P(1, 2), P(2, 0), P(1, 1.5), 0, 0)) << "the control triangle";
}

TEST_F(HostObjects, TriangleSubdivisionCountsLeaves) {
  const WorldPt a = P(0, 0), b = P(8, 0), c = P(0, 8), extra = P(0, 0);
  EXPECT_EQ(DrawTriangleSubdivision(Block(), a, b, c, extra, false, 5), 1);
  EXPECT_EQ(ObjectCount(), 3u) << "its three edges";
  EXPECT_EQ(DrawTriangleSubdivision(Block(), a, b, c, extra, true, 4), 4);
  EXPECT_EQ(DrawTriangleSubdivision(Block(), a, b, c, extra, false, 0), 1024);
}

using ArcEditor = FakeDrawing;

TEST_F(ArcEditor, AClockwiseArcIsRewrittenCounterClockwise) {
  const KDObjectHandle h = AddArc(0, 0, 10, 90, -90);
  const ArcObjectEditor arc(Block(), h);
  EXPECT_EQ(arc.GetStartAngle(), 0);
  EXPECT_EQ(arc.GetSweepAngle(), 90);
  EXPECT_EQ(Get(h).start, 0) << "the drawing is rewritten";
  EXPECT_EQ(Get(h).sweep, 90);
  WorldPt s, e;
  arc.GetStartPoint(s);
  arc.GetEndPoint(e);
  ExpectPt(s, 10, 0, 1e-12);
  ExpectPt(e, 0, 10, 1e-12);
  EXPECT_EQ(arc.GetBounds().top, 10);
  EXPECT_EQ(arc.GetEllipseBox().left, -10);
}

TEST_F(ArcEditor, SweepsBetweenPoints) {
  const ArcObjectEditor arc(Block(), AddArc(0, 0, 10, 0, 360));
  EXPECT_NEAR(arc.SweepBetweenPoints(P(10, 0), P(0, 10), true), 90, 1e-9);
  EXPECT_NEAR(arc.SweepBetweenPoints(P(10, 0), P(0, 10), false), -270, 1e-9);
  EXPECT_NEAR(arc.SweepBetweenPoints(P(0, 10), P(10, 0), true), 270, 1e-9);
  EXPECT_NEAR(arc.SweepBetweenPoints(P(0, 10), P(10, 0), false), -90, 1e-9);
  EXPECT_EQ(arc.SweepBetweenPoints(P(0, 10), P(0, 10), true), 360);
  EXPECT_EQ(arc.SweepBetweenPoints(P(0, 11), P(0, 10), true), 0) << "outside the radius box";
  EXPECT_NEAR(arc.ForwardOffset(P(0, 10), P(10, 0)), 270, 1e-9);
  EXPECT_NEAR(arc.BackwardOffset(P(0, 10), P(10, 0)), -90, 1e-9);
  EXPECT_NEAR(arc.RadialDistance(P(0, 15)), 5, 1e-12);
  bool beyond = false;
  const ArcObjectEditor quarter(Block(), AddArc(0, 0, 10, 0, 90));
  quarter.IsBeyondMiddle(P(0, 10), beyond);
  EXPECT_TRUE(beyond);
  quarter.IsBeyondMiddle(P(10, 0.1), beyond);
  EXPECT_FALSE(beyond);
  EXPECT_EQ(quarter.PickExtensionAngle(120, 200, true), 120);
  EXPECT_EQ(quarter.PickExtensionAngle(-30, 200, false), -30);
  EXPECT_EQ(quarter.PickExtensionAngle(10, 20, true), 0) << "within the arc";
}

TEST_F(ArcEditor, OffsetsSplitsAndExtensions) {
  const KDObjectHandle circle = AddArc(0, 0, 10, 0, 360);
  ArcObjectEditor arc(Block(), circle);
  EXPECT_EQ(arc.CreateOffsetArc(-10), nullptr);
  const KDObjectHandle inner = arc.CreateOffsetArc(-5);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(Get(inner).rx, 5);
  EXPECT_EQ(Get(inner).sweep, 360);
  EXPECT_EQ(CreateArcBetweenPoints(Block(), P(10, 0), P(10 * std::cos(0.05 * 3.14159265358979 / 180),
                                                          10 * std::sin(0.05 * 3.14159265358979 / 180)),
                                   P(0, 0), 10, 10),
            nullptr)
      << "0.05 degrees apart";
  KDObjectHandle first = nullptr, second = nullptr, third = nullptr;
  ASSERT_TRUE(arc.SplitAt(P(0, 10), P(-10, 0), first, second, third));
  EXPECT_NEAR(Get(second).start, 90, 1e-9);
  EXPECT_NEAR(Get(second).sweep, 90, 1e-9);
  EXPECT_NEAR(Get(first).start, 180, 1e-9);
  EXPECT_NEAR(Get(first).sweep, 270, 1e-9);
  EXPECT_EQ(third, nullptr);
  EXPECT_FALSE(arc.SplitAt(P(0, 10), P(-10, 0), first, second, third)) << "outputs must be empty";

  const KDObjectHandle part = AddArc(0, 0, 10, 0, 180);
  ArcObjectEditor half(Block(), part);
  first = second = third = nullptr;
  ASSERT_TRUE(half.SplitAt(P(0, 10), P(-10 * std::sqrt(0.5), 10 * std::sqrt(0.5)), first, second, third));
  EXPECT_NEAR(Get(first).sweep, 90, 1e-9);
  EXPECT_NEAR(Get(second).sweep, 45, 1e-9);
  EXPECT_NEAR(Get(third).sweep, 45, 1e-9);

  half.ExtendToAngle(200);
  EXPECT_EQ(Get(part).sweep, 200) << "the end moves out";
  half.ExtendToAngle(-20);
  EXPECT_EQ(Get(part).start, -20) << "the start moves back";
  EXPECT_EQ(Get(part).sweep, 220);
  half.ExtendToAngle(100);
  EXPECT_EQ(Get(part).sweep, 220) << "inside changes nothing";
  EXPECT_EQ(Get(part).draws, 3);
  // From the end point backward, over the whole arc, to the new point: the
  // arc now reaches from 270 round to 200 degrees.
  half.ExtendToPoint(P(0, -10), false);
  EXPECT_NEAR(Get(part).start, 200, 1e-9);
  EXPECT_NEAR(Get(part).sweep, -290, 1e-9);
}

TEST_F(ArcEditor, IntersectionsWithOtherObjects) {
  const KDObjectHandle h = AddArc(0, 0, 10, 0, 90);
  const ArcObjectEditor arc(Block(), h);
  // A vertical line crossing the circle at (6, 8) and (6, -8) only in part.
  const KDObjectHandle line = AddLine(6, -20, 6, 20);
  WorldPt out;
  arc.NearestIntersectionBeyondEnd(out, Block(), line, false);
  ExpectPt(out, 6, -8, 1e-9, "going backward from the start");
  const double ext = arc.NearestExtensionAngle(Block(), line, false);
  EXPECT_NEAR(ext, -std::atan2(8, 6) * 180 / 3.14159265358979323846, 1e-9);
  const KDObjectHandle shortLine = AddLine(6, 0, 6, 20);
  EXPECT_NEAR(arc.NearestExtensionAngle(Block(), shortLine, false), std::atan2(8, 6) * 180 / 3.14159265358979323846 - 360,
              1e-9)
      << "the crossing below lies beyond the short line: backward round to the one above";
  EXPECT_EQ(arc.NearestExtensionAngle(Block(), nullptr, true), 0);
  arc.NearerOfTwo(out, P(0, -10), P(-10, 0), true);
  ExpectPt(out, -10, 0, 1e-12, "90 degrees on from the end, against 180");
  arc.NearerOfTwo(out, P(30, 30), P(-10, 0), true);
  ExpectPt(out, -10, 0, 1e-12, "only b is in the box");
  EXPECT_TRUE(IsPointOnObject(Block(), line, P(6, 8)));
  EXPECT_FALSE(IsPointOnObject(Block(), shortLine, P(6, -8)));
  EXPECT_TRUE(IsPointOnObject(Block(), h, P(6, 8)));
  EXPECT_FALSE(IsPointOnObject(Block(), h, P(6, -8))) << "off the sweep";
  EXPECT_FALSE(IsPointOnObject(Block(), h, P(5, 5))) << "off the circle";
  EXPECT_TRUE(IsPointOnObject(Block(), AddOfType(4), P(123, 456)));
  EXPECT_FALSE(IsPointOnObject(Block(), AddOfType(10), P(0, 0)));
}

TEST_F(ArcEditor, TrimLimitsFromTheDrawing) {
  const KDObjectHandle h = AddArc(0, 0, 10, 0, 180);
  // One line ahead of the pick point, one through the arc's start.
  AddLine(-6, -20, -6, 20);
  AddLine(10, -5, 10, 5);
  const ArcObjectEditor arc(Block(), h);
  ArcTrimRecord record;
  arc.PrepareTrimRecord(P(0, 10), record);
  EXPECT_NEAR(record.pickOffset, 90, 1e-9);
  EXPECT_NEAR(record.forwardLimit, 90, 1e-9);
  EXPECT_NEAR(record.backwardLimit, -90, 1e-9);
  WorldPt backward, forward;
  ASSERT_TRUE(arc.FindTrimLimits(P(0, 10), backward, forward));
  ExpectPt(forward, -6, 8, 1e-9, "the crossing ahead");
  ExpectPt(backward, 10, 0, 1e-9, "stays the start: crossings near the ends are ignored");
  const ArcObjectEditor circle(Block(), AddArc(50, 50, 1, 0, 360));
  circle.PrepareTrimRecord(P(51, 50), record);
  EXPECT_EQ(record.forwardLimit, 360);
  EXPECT_EQ(record.backwardLimit, -360);
}

namespace {

TaggedValueRecord ShortRecord(int16_t v) {
  TaggedValueRecord r;
  r.type = 1;
  std::memcpy(r.value, &v, sizeof v);
  return r;
}

TaggedValueRecord BoolRecord(bool v) {
  TaggedValueRecord r;
  r.type = 0;
  r.value[0] = v;
  return r;
}

}  // namespace

TEST_F(HostObjects, CopyObjectAttributes) {
  const KDObjectHandle src = AddLine(0, 0, 1, 1), dst = AddLine(5, 5, 6, 6);
  Object& s = Get(src);
  s.lineStyle = -3;
  s.fill = 7;
  s.weight = 14;
  s.colors = ColorRecord{1, 2, 3, 4};
  s.fillOpacity = 40;
  s.penOpacity = 60;
  s.opacityFlags[1] = true;
  s.hasMarkers = true;
  s.markers[1].style = 9;
  s.markerVisible[1] = true;
  s.classIndex = 12;
  s.byClass[2] = s.byClass[5] = true;
  s.variables[697] = BoolRecord(true);
  s.variables[79] = ShortRecord(123);
  s.variables[78] = ShortRecord(-5);
  Get(dst).variables[696] = ShortRecord(4);

  CopyObjectAttributes(Block(), src, dst);
  const Object& d = Get(dst);
  EXPECT_EQ(d.lineStyle, -3);
  EXPECT_EQ(d.fill, 7);
  EXPECT_EQ(d.weight, 14);
  EXPECT_EQ(d.colors.penBack, 4);
  EXPECT_EQ(d.fillOpacity, 40);
  EXPECT_EQ(d.penOpacity, 60);
  EXPECT_TRUE(d.opacityFlags[1]);
  EXPECT_EQ(d.markers[1].style, 9);
  EXPECT_TRUE(d.markerVisible[1]);
  EXPECT_EQ(d.classIndex, 12);
  const bool byClass[6] = {false, false, true, false, false, true};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(d.byClass[i], byClass[i]) << i;
  ASSERT_TRUE(d.variables.count(697));
  EXPECT_EQ(d.variables.at(79).type, 1);
  EXPECT_EQ(d.variables.at(78).value[0], uint8_t(-5 & 0xFF));
  EXPECT_EQ(d.variables.at(69).type, 7) << "a variable the source lacks goes over as read: unset";
}

TEST_F(HostObjects, CopyObjectAttributesKeepsTheVariablesUnlessTheKindAllows) {
  const KDObjectHandle src = AddLine(0, 0, 1, 1), dst = AddLine(5, 5, 6, 6), other = AddLine(7, 7, 8, 8);
  Get(src).variables[697] = BoolRecord(false);
  Get(src).variables[79] = ShortRecord(1);
  Get(dst).variables[696] = ShortRecord(4);
  CopyObjectAttributes(Block(), src, dst);
  EXPECT_FALSE(Get(dst).variables.count(79)) << "kind 4 needs the switch on";
  Get(other).variables[696] = ShortRecord(6);
  CopyObjectAttributes(Block(), src, other);
  EXPECT_TRUE(Get(other).variables.count(79)) << "kind 6 copies regardless";
  const KDObjectHandle plain = AddLine(9, 9, 10, 10);
  Get(plain).variables[696] = ShortRecord(5);
  CopyObjectAttributes(Block(), src, plain);
  EXPECT_FALSE(Get(plain).variables.count(697));
  Get(src).hasMarkers = false;
  Get(src).markers[0].style = 3;
  CopyObjectAttributes(Block(), src, plain);
  EXPECT_EQ(Get(plain).markers[0].style, 0) << "markers only when the source carries them";
  const int before = Get(plain).weight;
  Get(src).weight = 99;
  CopyObjectAttributes(Block(), nullptr, plain);
  CopyObjectAttributes(Block(), src, nullptr);
  EXPECT_EQ(Get(plain).weight, before) << "nothing with a null side";
}
