/*
 * Pins down the 16-bit, 32-bit and double value types and the free functions around them with
 * exact expected numbers, from rounding and range checks up to polygon records, quads and
 * four-cornered boxes. Many conversions write through a reference and report by a bool whether the
 * value fitted, so the cases check both: a false return can still come with a limited value. Brace
 * lists fill the integer rectangles as top, left, bottom, right, and RealRect as lowY, lowX,
 * highY, highX. Within a test, later lines reuse variables that earlier ones changed, so their
 * order matters.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <vector>

#include "ydfc/math/HexPair.h"
#include "ydfc/math/HostBox2D.h"
#include "ydfc/math/HostValues.h"
#include "PointChecks.h"

using namespace YDFC::Math;

TEST(HostValues, RoundingAndRanges) {
  EXPECT_EQ(RoundHalfAway(2.5), 3);
  EXPECT_EQ(RoundHalfAway(-2.5), -3);
  // Rounding has a small tolerance below the half: 1e-10 short of 2.5 still goes up to 3, while
  // 2.4999, 1e-4 short, goes down to 2.
  EXPECT_EQ(RoundHalfAway(2.4999999999), 3);
  EXPECT_EQ(RoundHalfAway(2.4999), 2);
  int16_t s = 0;
  // A value out of range returns false but is still written, limited to the nearest end of the
  // type: 40000.2 becomes 32767.
  EXPECT_FALSE(RealToShort(40000.2, s, false));
  EXPECT_EQ(s, 32767);
  EXPECT_TRUE(RealToShort(-1.2, s, true));
  EXPECT_EQ(s, -2) << "covering rounds away from zero";
  EXPECT_TRUE(RealToShort(1.2, s, true));
  EXPECT_EQ(s, 2);
  int32_t l = 0;
  EXPECT_FALSE(RealToLong(-3e9, l, false));
  EXPECT_EQ(l, INT32_MIN);
  // The saturated sum stops at the ends of 16 bits, while the wrapped 32-bit sum goes round:
  // 2147483647 + 1 is the smallest int. That value is spelled -2147483647 - 1 because the literal
  // 2147483648 does not fit an int.
  EXPECT_EQ(AddSaturated16(32767, 1), 32767);
  EXPECT_EQ(AddSaturated16(-32768, -5), -32768);
  EXPECT_EQ(AddWrapped32(2147483647, 1), -2147483647 - 1);
  // The second argument picks the range. Kind 7 takes 0 but not 0.5, kind 2 ends at 16777215 (2^24
  // - 1), kind 1 is the 16-bit range and kind 0 lets even 1e300 through.
  EXPECT_FALSE(IsInCoordinateRange(0.5, 7));
  EXPECT_TRUE(IsInCoordinateRange(0, 7));
  EXPECT_TRUE(IsInCoordinateRange(16777215, 2));
  EXPECT_FALSE(IsInCoordinateRange(16777216, 2));
  EXPECT_TRUE(IsInCoordinateRange(1e300, 0));
  double hi, lo;
  GetCoordinateRange(1, hi, lo);
  EXPECT_EQ(hi, 32767);
  EXPECT_EQ(lo, -32768);
  GetCoordinateRange(9, hi, lo);
  EXPECT_EQ(hi, 0);
  // One coordinate outside is enough to refuse the whole rectangle; here highY is 40000, beyond
  // 32767.
  EXPECT_FALSE(IsInCoordinateRange(RealRect{0, 0, 40000, 0}, 1));
}

// Default-built host values hold zeros; "not set" (1e100) is always a
// preset of the caller's own.
TEST(HostValues, DefaultBuiltValuesHoldZeros) {
  // A const object without an initialiser compiles only if its type initialises its own members,
  // so these declarations also guard the zero defaults at compile time.
  const WorldPt pt;
  EXPECT_EQ(pt.x, 0);
  EXPECT_EQ(pt.y, 0);
  const RealQuad quad;
  for (const WorldPt& corner : {quad.p0, quad.p1, quad.p2, quad.p3}) {
    EXPECT_EQ(corner.x, 0);
    EXPECT_EQ(corner.y, 0);
  }
  const RealRect rect;
  for (double v : {rect.lowY, rect.lowX, rect.highY, rect.highX}) EXPECT_EQ(v, 0);
  const ShortPoint sp;
  const LongPoint lp;
  for (int32_t v : {int32_t(sp.v), int32_t(sp.h), lp.h, lp.v}) EXPECT_EQ(v, 0);
}

TEST(HostValues, PointsAndConversions) {
  EXPECT_EQ(ShortPointLength(ShortPoint{3, 4}), 5);
  EXPECT_EQ(ShortPointLength(ShortPoint{1, 1}), 1) << "truncated";
  // The two numbers really differ as doubles, since the spacing near 1e6 is about 1e-10; the
  // comparison forgives 1e-8 there, but not 0.001 near 1.
  EXPECT_TRUE(Vector2NearlyEqual(P(1e6, 0), P(1e6 + 1e-8, 0)));
  EXPECT_FALSE(Vector2NearlyEqual(P(1, 0), P(1.001, 0)));
  WorldPt p = P(3, 5);
  const WorldPt c = P(1, 1);
  // Scaling moves a point relative to the centre: 1 + (3 - 1) * 2 = 5 and 1 + (5 - 1) * 2 = 9.
  ScaleRealPoint(p, 2, &c);
  EXPECT_EQ(p.x, 5);
  EXPECT_EQ(p.y, 9);
  LongPoint lp{3, 5};
  const LongPoint lc{1, 1};
  EXPECT_TRUE(ScaleLongPoint(lp, 1.25, &lc));
  EXPECT_EQ(lp.h, 4) << "3.5 rounds up";
  // A null centre scales about the origin. The result 4e9 does not fit 32 bits, so the call
  // returns false and leaves the largest int in h.
  LongPoint big{2000000000, 0};
  EXPECT_FALSE(ScaleLongPoint(big, 2, nullptr));
  EXPECT_EQ(big.h, INT32_MAX);
  LongPoint tr{3, -3};
  // 3 * 1.5 = 4.5 loses its fraction in both directions, giving 4 and -4, where the rounding form
  // would give 5 and -5.
  EXPECT_TRUE(ScaleLongPointTruncated(tr, 1.5, nullptr));
  EXPECT_EQ(tr.h, 4);
  EXPECT_EQ(tr.v, -4);
  const WorldPt w = LongPointToWorldPt(LongPoint{7, 9});
  EXPECT_EQ(w.x, 7);
  EXPECT_EQ(w.y, 9);
  ShortPoint sp;
  EXPECT_TRUE(WorldPtToShortPoint(P(2.5, -2.5), sp));
  EXPECT_EQ(sp.h, 3);
  EXPECT_EQ(sp.v, -3);
  EXPECT_FALSE(WorldPtToShortPoint(P(0, 1e6), sp));
  EXPECT_EQ(sp.v, 32767);
  // The brace orders differ: LongPoint lists h first, ShortPoint lists v first. So -100000 is the
  // h here, and it is limited to -32768.
  const ShortPoint clamped = ShortPoint::FromLongPoint(LongPoint{-100000, 5});
  EXPECT_EQ(clamped.h, -32768);
  EXPECT_EQ(clamped.v, 5);
}

TEST(HostValues, ShortRectangles) {
  ShortRect r;
  // The first number of a ShortPoint is v, so the corners are (v 10, h 2) and (v 4, h 8). They may
  // come in either order, as the smaller value of each pair becomes top or left.
  r.SetFromPoints(ShortPoint{10, 2}, ShortPoint{4, 8});
  EXPECT_EQ(r.top, 4);
  EXPECT_EQ(r.bottom, 10);
  EXPECT_EQ(r.left, 2);
  EXPECT_EQ(r.right, 8);
  EXPECT_EQ(r.Width(), 6);
  EXPECT_EQ(r.Height(), 6);
  EXPECT_EQ(r.Center().v, 7);
  // Set takes left, top, right, bottom, unlike the brace list, which starts with top. Swapping one
  // for the other silently transposes the rectangle.
  r.Set(1, 2, 3, 4);
  EXPECT_EQ(r.left, 1);
  EXPECT_EQ(r.top, 2);
  EXPECT_EQ(r.right, 3);
  EXPECT_EQ(r.bottom, 4);
  // The sum -3 + 0 halves to -1; an arithmetic shift would give -2 instead.
  EXPECT_EQ((ShortRect{-3, -3, 0, 0}.Center().v), -1) << "division truncates towards zero";
  EXPECT_TRUE((ShortRect{0, 0, 10, 10}.Contains(ShortPoint{5, 5})));
  // The point has v = 0 and so lies on the top edge. Edges do not belong to the inside.
  EXPECT_FALSE((ShortRect{0, 0, 10, 10}.Contains(ShortPoint{0, 5})));
  EXPECT_TRUE((ShortRect{5, 0, 5, 10}.IsEmpty()));
  ShortRect freeForm{1, 1, 1, 1};
  ShortRectSetFromPoints(ShortPoint{10, 2}, ShortPoint{4, 8}, freeForm);
  EXPECT_TRUE((freeForm.IsEqual(ShortRect{4, 2, 10, 8})));
  EXPECT_TRUE(ShortRectContains(ShortPoint{5, 5}, ShortRect{0, 0, 10, 10}));
  EXPECT_FALSE(ShortRectContains(ShortPoint{5, 10}, ShortRect{0, 0, 10, 10})) << "strict on the right edge";
  ShortRect o{0, 0, 10, 10};
  // Offset takes the horizontal shift first and does not limit: right becomes 10 + 32767 = 32777,
  // which is -32759 in 16 bits. Inset below does limit, so the two react differently to overflow.
  o.Offset(32767, 1);
  EXPECT_EQ(o.left, 32767);
  EXPECT_EQ(o.right, -32759) << "wraps";
  ShortRect in{0, 0, 10, 10};
  in.Inset(-32767, 2);
  EXPECT_EQ(in.left, -32767);
  EXPECT_EQ(in.right, 32767) << "limited";
  EXPECT_EQ(in.top, 2);
  // Starting from ones shows that a failed Intersect still writes: the result is cleared to zeros,
  // not left as it was.
  ShortRect out{1, 1, 1, 1};
  EXPECT_FALSE((ShortRect{0, 0, 10, 10}.Intersect(ShortRect{0, 10, 10, 20}, out))) << "touching along an edge";
  EXPECT_TRUE((out.IsEqual(ShortRect{})));
  EXPECT_TRUE((ShortRect{0, 0, 10, 10}.Intersect(ShortRect{5, 5, 20, 20}, out)));
  EXPECT_TRUE((out.IsEqual(ShortRect{5, 5, 10, 10})));
  ShortRect u;
  // The two rectangles are apart, left 3 against right 1, and the union covers the gap between
  // them as well.
  ShortRect{0, 0, 1, 1}.Union(ShortRect{-5, 3, 0, 9}, u);
  EXPECT_TRUE((u.IsEqual(ShortRect{-5, 0, 1, 9})));
  EXPECT_TRUE((ShortRect::FromLongRect(LongRect{-70000, 0, 70000, 5}).IsEqual(ShortRect{-32768, 0, 32767, 5})));
}

TEST(HostValues, LongAndRealRectangles) {
  // The third rectangle has top = bottom = 5. It lies across a, yet with no height it intersects
  // nothing there.
  const LongRect a{0, 0, 10, 10}, b{5, 5, 20, 20}, empty{5, 5, 5, 20};
  EXPECT_TRUE(a.Intersects(b));
  EXPECT_FALSE(a.Intersects(empty));
  LongRect out;
  a.Intersection(b, out);
  EXPECT_EQ(out.top, 5);
  EXPECT_EQ(out.right, 10);
  LongRect w = a;
  // With nothing in common, the in-place form leaves zeros rather than an inverted rectangle.
  w.IntersectWith(LongRect{20, 20, 30, 30});
  EXPECT_EQ(w.right, 0);
  LongRect s{0, 0, 10, 10};
  EXPECT_TRUE(s.Scale(0.5, nullptr));
  EXPECT_EQ(s.right, 5);

  const RealRect r = RealRect::FromLongRect(LongRect{1, 2, 3, 4});
  EXPECT_EQ(r.lowY, 1);
  EXPECT_EQ(r.highX, 4);
  RealRect q;
  // The points are (x, y), so q spans x 2 to 5 and y 1 to 7, which the checks below rely on.
  q.SetFromPoints(P(5, 1), P(2, 7));
  EXPECT_EQ(q.lowX, 2);
  EXPECT_EQ(q.highY, 7);
  EXPECT_EQ(q.Center().x, 3.5);
  EXPECT_TRUE(q.Contains(P(3, 3)));
  EXPECT_FALSE(q.Contains(P(2, 3)));
  EXPECT_TRUE(q.NearlyEqual(RealRect{1, 2, 7, 5 + 1e-14}));
  // This rectangle spans y 0 to 2 and x 0 to 3, so the common part is y 1 to 2 and x 2 to 3.
  EXPECT_TRUE(q.Intersects(RealRect{0, 0, 2, 3}));
  EXPECT_FALSE(q.Intersects(RealRect{7, 0, 9, 3})) << "touching";
  const RealRect i = q.Intersection(RealRect{0, 0, 2, 3});
  EXPECT_EQ(i.lowY, 1);
  EXPECT_EQ(i.highX, 3);
  EXPECT_EQ(q.Intersection(RealRect{20, 20, 30, 30}).highX, 0);
  RealRect sc{1, 1, 3, 3};
  const WorldPt c = P(2, 2);
  sc.Scale(2, &c);
  EXPECT_EQ(sc.lowX, 0);
  EXPECT_EQ(sc.highY, 4);

  // The flag chooses between covering and nearest. For 0.2 to 1.8 both give 0 to 2, so that pair
  // cannot tell them apart. For 0.6 to 1.4 covering gives 0 to 2, while nearest gives 1 to 1, a
  // rectangle without area.
  ShortRect sr;
  EXPECT_TRUE((RealRect{0.2, 0.2, 1.8, 1.8}.ToShortRect(sr, true)));
  EXPECT_TRUE((sr.IsEqual(ShortRect{0, 0, 2, 2})));
  EXPECT_TRUE((RealRect{0.2, 0.2, 1.8, 1.8}.ToShortRect(sr, false)));
  EXPECT_TRUE((sr.IsEqual(ShortRect{0, 0, 2, 2})));
  EXPECT_TRUE((RealRect{0.6, 0.6, 1.4, 1.4}.ToShortRect(sr, true)));
  EXPECT_TRUE((sr.IsEqual(ShortRect{0, 0, 2, 2})));
  EXPECT_TRUE((RealRect{0.6, 0.6, 1.4, 1.4}.ToShortRect(sr, false)));
  EXPECT_TRUE((sr.IsEqual(ShortRect{1, 1, 1, 1})));
  EXPECT_FALSE((RealRect{0, 0, 1e5, 1}.ToShortRect(sr, false)));
  LongRect lr;
  EXPECT_TRUE((RealRect{-0.5, 0, 2.5, 1}.ToLongRect(lr, false)));
  EXPECT_EQ(lr.top, -1);
  EXPECT_EQ(lr.bottom, 3);
}

TEST(HostValues, PolygonRecordsAndQuads) {
  // A record is a 10-byte header, size and bounds, followed by 4 bytes per point. The buffer must
  // hold the points too, because Points() reaches past the header.
  std::vector<char> buffer(10 + 4 * 3);
  auto* poly = reinterpret_cast<ShortPolygon*>(buffer.data());
  // The point count comes from size, so size has to be set before UpdateBounds. With 10 there are
  // no points and the old bounds are replaced by zeros.
  poly->size = 10;
  poly->bounds = ShortRect{1, 1, 1, 1};
  poly->UpdateBounds();
  EXPECT_TRUE(poly->bounds.IsEqual(ShortRect{}));
  poly->size = 14;
  poly->Points()[0] = ShortPoint{4, 7};
  poly->UpdateBounds();
  EXPECT_TRUE(poly->bounds.IsEqual(ShortRect{4, 7, 4, 7}));
  poly->size = ShortPolygon::SizeForCount(3);
  EXPECT_EQ(poly->size, 22);
  EXPECT_EQ(poly->PointCount(), 3);
  poly->Points()[1] = ShortPoint{-2, 9};
  poly->Points()[2] = ShortPoint{10, 0};
  poly->UpdateBounds();
  EXPECT_TRUE(poly->bounds.IsEqual(ShortRect{-2, 0, 10, 9}));

  // Quad corners run round the rectangle: (0, 0), (20, 0), (20, 10), (0, 10) as (h, v).
  const LongQuad lq = LongQuad::FromLongRect(LongRect{0, 0, 10, 20});
  EXPECT_TRUE(lq.IsRect());
  EXPECT_EQ(lq.p2.h, 20);
  EXPECT_EQ(lq.p2.v, 10);
  EXPECT_EQ(lq.GetBounds().right, 20);
  ShortQuad sq = ShortQuad::FromLongQuad(lq);
  EXPECT_EQ(sq.size, 30);
  // A ShortQuad shares the layout of a polygon record, so its bytes can be read as one: (30 - 10)
  // / 4 = 5 points.
  std::vector<char> bytes(sizeof sq);
  std::memcpy(bytes.data(), &sq, sizeof sq);
  EXPECT_EQ(reinterpret_cast<ShortPolygon*>(bytes.data())->PointCount(), 5) << "the size describes five points";
  EXPECT_EQ(sq.p4.h, sq.p0.h) << "the fifth repeats the first";
  EXPECT_TRUE(sq.IsRect());
  sq.Outset(2);
  EXPECT_TRUE(sq.GetBounds().IsEqual(ShortRect{-2, -2, 12, 22}));
  sq.Outset(-2);
  EXPECT_TRUE(sq.GetBounds().IsEqual(ShortRect{0, 0, 10, 20}));
  // Widening by 2 and then by -2 must cancel exactly, so the way back to 32 bits gives the same
  // bytes as the start.
  const LongQuad back = LongQuad::FromShortQuad(sq);
  EXPECT_EQ(std::memcmp(&back, &lq, sizeof back), 0);

  const RealQuad rq = RealQuad::FromRealRect(RealRect{0, 0, 1.5, 2.5});
  EXPECT_TRUE(rq.IsRect());
  EXPECT_EQ(rq.GetBounds().highX, 2.5);
  LongQuad rounded;
  EXPECT_TRUE(rq.ToLongQuad(rounded));
  EXPECT_EQ(rounded.p2.h, 3);
  EXPECT_EQ(rounded.p2.v, 2);
  ShortQuad record;
  record.size = 99;
  EXPECT_TRUE(rq.ToShortQuad(record));
  EXPECT_EQ(record.size, 99) << "only the points are written";
  EXPECT_EQ(RealQuad::FromLongQuad(lq).p1.x, 20);
  EXPECT_EQ(RealQuad::FromShortQuad(sq).p3.y, 10);
  RealQuad scaled = rq;
  scaled.Scale(2, nullptr);
  EXPECT_EQ(scaled.p2.x, 5);
  LongQuad big = lq;
  // 20 * 3e8 = 6e9 is beyond 32 bits, which makes the scaling report failure.
  EXPECT_FALSE(big.Scale(3e8, nullptr));
  // These are the corners of a unit square, but taken in a crossing order, and that is not
  // accepted as a rectangle.
  EXPECT_FALSE((RealQuad{P(0, 0), P(1, 1), P(1, 0), P(0, 1)}.IsRect()));
}

TEST(HostValues, ByteOrder) {
  // Bytes are swapped inside each 16-bit member; the members keep their places, so v stays v.
  ShortPoint p{0x0102, 0x0304};
  SwapShortPointBytes(p);
  EXPECT_EQ(p.v, 0x0201);
  EXPECT_EQ(p.h, 0x0403);
  ShortRect r{1, 2, 3, 4};
  SwapShortRectBytes(r);
  EXPECT_EQ(r.bottom, 0x0300);
  // For doubles the test swaps twice and compares with the start, without looking at the values in
  // between.
  WorldPt w = P(1.0, 2.0);
  SwapRealPointBytes(w);
  SwapRealPointBytes(w);
  EXPECT_EQ(w.x, 1.0);
  EXPECT_EQ(w.y, 2.0);
}

TEST(HexPair, DigitsAndInvalidCharacters) {
  // A character that is no hex digit counts as 0 in its place: "G1" is 0 * 16 + 1 and "1G" is 1 *
  // 16 + 0. The last text starts with a char that is negative where char is signed, and must be
  // treated as invalid too.
  struct Case {
    const char* text;
    int value;
  } cases[] = {{"7F", 127}, {"a0", 160}, {"FF", 255}, {"ff", 255}, {"G1", 1}, {"1G", 16}, {"00", 0}, {"\xff\x41", 10}};
  for (const Case& c : cases) EXPECT_EQ(HexPairToByte(c.text), c.value) << c.text;
}

TEST(HostBox2D, BuildingAndBounds) {
  HostBox2D box;
  // In a WorldRect y points up, so top 5 is above bottom 0. The box corners are p0 upper left, p1
  // upper right, p2 lower left and p3 lower right, not a walk round the edge as in the quads.
  HostBoxFromWorldRect(box, WorldRect{5, 0, 0, 10});
  EXPECT_FALSE(HostBoxIsUnset(box));
  EXPECT_EQ(box.p0.y, 5);
  EXPECT_EQ(box.p3.x, 10);
  HostBoxFromWorldRect(box, WorldRect{0, 0, 5, 10});
  EXPECT_TRUE(HostBoxIsUnset(box)) << "an inverted rectangle";
  WorldRect bounds;
  // The bounds of an unset box are inverted extremes, so taking the minimum or maximum with a
  // first real point would replace them.
  EXPECT_TRUE(HostBoxGetBounds(box, bounds));
  EXPECT_EQ(bounds.top, -DBL_MAX);
  EXPECT_EQ(bounds.left, DBL_MAX);
  EXPECT_FALSE(HostBoxIsPoint(box));
  HostBoxOffset(box, P(1, 1));
  EXPECT_TRUE(HostBoxIsUnset(box)) << "unset stays unset";

  // Points are multiplied as rows, with the shift in row 3: x' = 100 - y and y' = x. The lower
  // right corner (2, 0) therefore lands on (100, 2), and the upper edge y = 1 on x = 99.
  TransformMatrix turn;
  turn.mat[0][0] = 0;
  turn.mat[0][1] = 1;
  turn.mat[1][0] = -1;
  turn.mat[1][1] = 0;
  turn.mat[3][0] = 100;
  HostBox2D turned = box;
  HostBoxFromRectAndMatrix(turn, WorldRect{1, 0, 0, 2}, turned);
  EXPECT_EQ(turned.p3.x, 100);
  EXPECT_EQ(turned.p3.y, 2);
  EXPECT_FALSE(HostBoxGetBounds(turned, bounds));
  EXPECT_EQ(bounds.left, 99);
  EXPECT_EQ(bounds.top, 2);
  HostBox2D keep = turned;
  // An inverted rectangle leaves the box alone here, whereas HostBoxFromWorldRect turns it into an
  // unset box.
  HostBoxFromRectAndMatrix(turn, WorldRect{0, 0, 1, 2}, keep);
  EXPECT_EQ(std::memcmp(&keep, &turned, sizeof keep), 0) << "inverted: unchanged";
  // The result is no success flag: the unset box gives true, while the turned one gives false and
  // is mapped back from (100, 2) to (2, 0).
  EXPECT_TRUE(HostBoxInverseTransform(box, turn));
  EXPECT_FALSE(HostBoxInverseTransform(turned, turn));
  EXPECT_NEAR(turned.p3.x, 2, 1e-12);
  EXPECT_NEAR(turned.p3.y, 0, 1e-12);

  TransformMatrix id;
  HostBox2D diag;
  HostBoxFromDiagonal(diag, P(0, 0), P(4, 3), id);
  EXPECT_EQ(diag.p0.x, 0);
  EXPECT_EQ(diag.p0.y, 3);
  EXPECT_EQ(diag.p3.x, 4);
  EXPECT_EQ(diag.p3.y, 0);
  EXPECT_FALSE(HostBoxIsMirrored(diag));
  // Exchanging left and right corners in both rows reverses the sense of the corners, which is
  // what the mirror test detects.
  HostBox2D mirrored = diag;
  std::swap(mirrored.p0, mirrored.p1);
  std::swap(mirrored.p2, mirrored.p3);
  EXPECT_TRUE(HostBoxIsMirrored(mirrored));
  HostBoxScale(diag, 2);
  EXPECT_EQ(diag.p1.x, 8);
}

TEST(HostBox2D, UnionAndInflate) {
  HostBox2D a, b, unset, out;
  HostBoxFromWorldRect(a, WorldRect{1, 0, 0, 1});
  HostBoxFromWorldRect(b, WorldRect{5, 3, 4, 6});
  HostBoxSetUnset(unset);
  // The output is the middle argument. An unset operand on either side adds nothing, so the result
  // is a plain copy of the other.
  HostBoxUnion(unset, out, a);
  EXPECT_EQ(std::memcmp(&out, &a, sizeof out), 0);
  HostBoxUnion(a, out, unset);
  EXPECT_EQ(std::memcmp(&out, &a, sizeof out), 0);
  HostBoxUnion(a, out, b);
  EXPECT_EQ(out.p2.x, 0);
  EXPECT_EQ(out.p2.y, 0);
  EXPECT_EQ(out.p1.x, 6);
  EXPECT_EQ(out.p1.y, 5);
  HostBoxUniteWith(a, b);
  EXPECT_EQ(std::memcmp(&out, &a, sizeof out), 0);

  HostBox2D point;
  point.p0 = point.p1 = point.p2 = point.p3 = P(0, 0);
  EXPECT_TRUE(HostBoxIsPoint(point));
  HostBoxInflate(point, 1, 2);
  // A point has no edges to grow along, and its corners end up in another order than in a box
  // built from a rectangle: p0 goes to (1, -2), not to the upper left (-1, 2).
  const double want[4][2] = {{1, -2}, {1, 2}, {-1, -2}, {-1, 2}};
  const WorldPt* corners[4] = {&point.p0, &point.p1, &point.p2, &point.p3};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(corners[i]->x, want[i][0]) << i;
    EXPECT_EQ(corners[i]->y, want[i][1]) << i;
  }
}

TEST(RealPolygon, SizesAndBounds) {
  // 36 + 16 * 134217726 = 2147483652 is just over the largest 32-bit int, so the size is reported
  // as 0.
  EXPECT_EQ(RealPolygon::SizeForCount(134217726), 0);
  EXPECT_EQ(RealPolygon::SizeForCount(2), 68);
  // The record is a 4-byte size, 32 bytes of bounds and 16 bytes per point. The doubles start at
  // offset 4, which is not aligned for them, so the test copies fields with memcpy.
  std::vector<char> buffer(36 + 16 * 3);
  auto* poly = reinterpret_cast<RealPolygon*>(buffer.data());
  int32_t size = 36;
  std::memcpy(buffer.data(), &size, 4);
  // Without points the bounds become inverted extremes, unlike ShortPolygon, which gives zeros.
  poly->UpdateBounds();
  WorldRect b;
  std::memcpy(&b, buffer.data() + 4, sizeof b);
  EXPECT_EQ(b.top, -DBL_MAX);
  size = 52;
  std::memcpy(buffer.data(), &size, 4);
  poly->SetPoint(0, P(3, 4));
  poly->UpdateBounds();
  std::memcpy(&b, buffer.data() + 4, sizeof b);
  EXPECT_EQ(b.top, 4);
  EXPECT_EQ(b.left, 3);
  EXPECT_EQ(b.right, 3);
  size = RealPolygon::SizeForCount(3);
  std::memcpy(buffer.data(), &size, 4);
  poly->SetPoint(1, P(-1, 10));
  poly->SetPoint(2, P(7, -2));
  EXPECT_EQ(poly->PointCount(), 3);
  poly->UpdateBounds();
  std::memcpy(&b, buffer.data() + 4, sizeof b);
  EXPECT_EQ(b.top, 10);
  EXPECT_EQ(b.bottom, -2);
  EXPECT_EQ(b.left, -1);
  EXPECT_EQ(b.right, 7);
  EXPECT_EQ(poly->GetPoint(2).x, 7);
}
