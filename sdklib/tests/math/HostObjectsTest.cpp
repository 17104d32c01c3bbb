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

using ArcEditor = FakeDrawing;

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
  arc.NearestIntersectionBeyondEnd(out, Block(), nullptr, true);
  ExpectPt(out, 0, 10, 1e-12, "without another object: the end point");
}

TEST_F(ArcEditor, TrimLimitsFromTheDrawing) {
  const KDObjectHandle h = AddArc(0, 0, 10, 0, 180);
  // One line ahead of the pick point, one through the arc's start.
  AddLine(-6, -20, -6, 20);
  AddLine(10, -5, 10, 5);
  const ArcObjectEditor arc(Block(), h);
  WorldPt backward, forward;
  ASSERT_TRUE(arc.FindTrimLimits(P(0, 10), backward, forward));
  ExpectPt(forward, -6, 8, 1e-9, "the crossing ahead");
  ExpectPt(backward, 10, 0, 1e-9, "stays the start: crossings near the ends are ignored");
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
