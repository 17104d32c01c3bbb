// Diagnostic dumps of host and SDK values and the tolerant equality tests.
#include <sstream>

#include "ShelvingFixture.h"
#include "ValueDumps.h"

using namespace Shelving;
using YDFC::Math::YDLine2D;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDRectangle2D;

namespace {

// Host and SDK values are written through the overloaded Dump and compared as text, and the
// equality tests are tried with pairs on either side of what they tolerate. DumpText gives each
// value a fresh stream, so no text or stream state carries over from one check to the next. Some
// formats end in a line end and others do not, and a value nested in another brings its own along.
template <class T>
std::string DumpText(const T& value) {
  std::ostringstream out;
  Dump(out, value);
  return out.str();
}

TEST(ValueDumpsTest, TextsOfEveryKind) {
  WorldRect rect;
  rect.top = 40, rect.left = 10, rect.bottom = 5, rect.right = 30;
  // Written as left, top, right, bottom, which is not the order in which the members are set
  // above.
  EXPECT_EQ(DumpText(rect), "(10, 40, 30, 5)\n");
  // One edge at a time is put out of order, 9 < 10 and then 41 > 40, and either is enough for the
  // whole rectangle to be written as zeros.
  WorldRect inverted = rect;
  inverted.right = 9;  // right < left
  EXPECT_EQ(DumpText(inverted), "(0, 0, 0, 0)\n");
  inverted = rect;
  inverted.bottom = 41;  // bottom > top
  EXPECT_EQ(DumpText(inverted), "(0, 0, 0, 0)\n");
  // Here top 1 is less than bottom 3, which a WorldRect would not allow, and the values are
  // written as they are.
  ShortRect shortRect;
  shortRect.top = 1, shortRect.left = 2, shortRect.bottom = 3, shortRect.right = 4;
  EXPECT_EQ(DumpText(shortRect), "(2, 1, 4, 3)\n");
  WorldPt pt;
  pt.x = 1.5, pt.y = -2;
  EXPECT_EQ(DumpText(pt), "(1.5, -2)\n");
  ShortPoint sp;
  sp.v = 7, sp.h = 3;
  EXPECT_EQ(DumpText(sp), "(3, 7)\n");
  EXPECT_EQ(DumpText(WorldPt3{1, 2, 3}), "(1, 2, 3)\n");
  EXPECT_EQ(DumpText(YDPoint3D(1, 2, 3)), "(1, 2, 3)\n");
  EXPECT_EQ(DumpText(TXString("Shelf")), "Shelf\n");
  EXPECT_EQ(DumpText(int32_t(-4)), "-4\n");
  EXPECT_EQ(DumpText(std::make_pair(0.25, 3.0)), "(0.25, 3)");

  TransformMatrix identity;
  EXPECT_EQ(DumpText(identity), "TransformMatrix: u(1 0 0), v(0 1 0), w(0 0 1), offset(0 0 0)");
  TransformMatrix tiny;
  tiny.mat[3][0] = 1e-7;  // written as 0
  tiny.mat[3][1] = -2e-6;
  EXPECT_EQ(DumpText(tiny), "TransformMatrix: u(1 0 0), v(0 1 0), w(0 0 1), offset(0 -2e-06 0)");
  // rfind with position 0 can match only at the start, so this compares the prefix and leaves the
  // rest of the text open.
  EXPECT_EQ(DumpText(YDFC::Math::YDTransformMatrix()).rfind("YDTransformMatrix: TransformMatrix: u(1 0 0)", 0), 0u);

  YDFC::Math::YDPolygon2D square;
  square.AddVertex(0, 0);
  square.AddVertex(0, 1);
  EXPECT_EQ(DumpText(square), "(Vertex Count: 2, Vertex 0(0, 0), Vertex 1(0, 1))");
  YDFC::Math::YDPolygon3D spatial;
  spatial.AddVertex(YDPoint3D(1, 2, 3));
  // The first line end belongs to the 3D point and the last to the polygon; the 2D polygon above
  // has neither.
  EXPECT_EQ(DumpText(spatial), "(Vertex Count: 1, Vertex 0(1, 2, 3)\n)\n");
  EXPECT_EQ(DumpText(YDLine2D(0, 1, 2, 3)), "((0, 1), (2, 3))");
  EXPECT_EQ(DumpText(YDFC::Math::YDLine3D(YDPoint3D(0, 0, 1), YDPoint3D(1, 1, 1))), "((0, 0, 1)\n, (1, 1, 1)\n)");
  EXPECT_EQ(DumpText(YDRectangle2D(YDPoint2D(0, 5), YDPoint2D(3, 0))), "((0, 5), (3, 0))");
  EXPECT_EQ(DumpText(YDFC::Math::YDArc2D(YDPoint2D(1, 2), 3, 0, 90)), "((1, 2), 3, 0, 90)");
  TXStringArray texts;
  EXPECT_EQ(DumpText(texts), "TXStringArray()\n");
  texts.Append(TXString("a"));
  texts.Append(TXString("b c"));
  EXPECT_EQ(DumpText(texts), "TXStringArray(a, b c)\n");
  EXPECT_EQ(DumpText(RGBColor{65535, 0, 257}), "(red: 65535, green: 0, blue: 257)");
}

TEST(ValueDumpsTest, EqualityTests) {
  const YDLine2D a(0, 0, 3, 4), reversed(3, 4, 0, 0), other(0, 0, 3, 5);
  EXPECT_TRUE(SameSegment(a, a));
  EXPECT_TRUE(SameSegment(a, reversed));
  EXPECT_FALSE(SameSegment(a, other));
  EXPECT_TRUE(DifferentSegment(a, other));
  EXPECT_FALSE(DifferentSegment(a, reversed));

  TXStringArray x, y;
  x.Append(TXString("Door"));
  y.Append(TXString("dOOR"));
  // Letter case is ignored. The next two checks fail for different reasons: first the counts
  // differ, then the counts agree but "Drawers" is not "Drawer".
  EXPECT_TRUE(SameTextArray(x, y));
  y.Append(TXString("Drawer"));
  EXPECT_FALSE(SameTextArray(x, y));
  x.Append(TXString("Drawers"));
  EXPECT_FALSE(SameTextArray(x, y));

  TransformMatrix m, n;
  n.mat[3][2] = 1e-14;  // within 1e-13
  EXPECT_TRUE(SameHostMatrix(m, n));
  // A difference of 1e-9 is tiny but still far above the tolerance of 1e-13.
  n.mat[1][1] = 1 + 1e-9;
  EXPECT_FALSE(SameHostMatrix(m, n));

  EXPECT_TRUE(SameColor(RGBColor{1, 2, 3}, RGBColor{1, 2, 3}));
  EXPECT_FALSE(SameColor(RGBColor{1, 2, 3}, RGBColor{1, 2, 4}));
  EXPECT_TRUE(SameRectangle(YDRectangle2D(YDPoint2D(0, 5), YDPoint2D(3, 0)),
                            YDRectangle2D(YDPoint2D(0, 5), YDPoint2D(3, 0))));
  EXPECT_FALSE(SameRectangle(YDRectangle2D(YDPoint2D(0, 5), YDPoint2D(3, 0)),
                             YDRectangle2D(YDPoint2D(0, 5), YDPoint2D(4, 0))));

  // The limit itself counts as tiny, on both sides of zero; just above it the value comes back
  // unchanged.
  EXPECT_EQ(ZeroIfTiny(1e-6), 0);
  EXPECT_EQ(ZeroIfTiny(-1e-6), 0);
  EXPECT_EQ(ZeroIfTiny(1.1e-6), 1.1e-6);
}

}  // namespace
