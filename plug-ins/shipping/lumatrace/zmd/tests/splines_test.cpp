// Spline values and node preview values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

#include "MaterialSupport.h"
#include "tessera/BaseBitmap.h"
#include "tessera/BaseObject.h"
#include "tessera/GeData.h"
#include "tessera/Material.h"
#include "tessera/NodePreview.h"
#include "tessera/ParamPath.h"
#include "tessera/Reflections.h"
#include "tessera/Spline.h"

using namespace Tessera;
using tessera_test::Bytes;
using tessera_test::ExpectSameBytes;

namespace {

// The bounce tangents below are compared with multiples of this value to within 1e-15, so it needs
// all the digits a double can hold.
constexpr double kPi = 3.14159265358979323846;

// A typed value through a stream written as if by a file of `version`.
template <typename T>
GeData RoundTrip(const GeData& v, int32_t version = 13000, Bytes* out = nullptr) {
  // WriteStream builds a complete stream in memory, and WithVersion then makes it one of the given
  // file version. The value itself is written by the current writer, so just the reader's handling
  // of the version is exercised.
  const Bytes b = tessera_test::WithVersion(
      tessera_test::WriteStream(0, [&](HyperFile& hf) { hf.WriteTypedValue(v); }), version);
  // The caller gets the bytes with the version already applied, exactly those that are read back
  // below.
  if (out) *out = b;
  tessera_test::ReadStream in(b);
  GeData back;
  // A function that returns a value cannot use ASSERT_TRUE, so a failed read is recorded here and
  // the caller still receives whatever `back` holds. Callers that go on to cast the data rely on
  // the read having worked.
  EXPECT_TRUE(in.hf.ReadTypedValue(&back));
  return back;
}

// The stored form of a spline at an older level, written by hand.
Bytes OldSpline(int32_t level, int32_t version, const std::function<void(HyperFile&)>& body) {
  // `body` writes what lies inside the chunk and nothing else. The type id before it and the chunk
  // around it are supplied here, which gives the layout that ReadTypedValue expects for a custom
  // value.
  return tessera_test::WithVersion(tessera_test::WriteStream(0,
                                                             [&](HyperFile& hf) {
                                                               hf.WriteInt32(SplineIds::kTypeId);
                                                               // The level given here is what tells the reader
                                                               // which fields to expect, so it has to agree with
                                                               // what `body` writes.
                                                               hf.WriteChunkStart(0, level);
                                                               body(hf);
                                                               hf.WriteChunkEnd();
                                                             }),
                                   version);
}

// A cubic Bezier segment evaluated directly from its control points.
Vector Bezier(const Vector& p0, const Vector& c0, const Vector& c1, const Vector& p1, double t) {
  // The four weights add up to 1. At t = 0 the result is p0, at t = 1 it is p1, and at t = 0.5 the
  // weights are 1/8, 3/8, 3/8 and 1/8. The control points are absolute positions, whereas a knot
  // stores its tangents as offsets, so callers must add the knot position first.
  const double s = 1 - t;
  return p0 * (s * s * s) + c0 * (3 * s * s * t) + c1 * (3 * s * t * t) + p1 * (t * t * t);
}

// Fields other than position and interpolation keep the values of a new knot. The default of 1
// gives straight lines, which the evaluation test relies on.
CustomSplineKnot MakeKnot(double x, double y, int32_t interpolation = 1) {
  CustomSplineKnot k;
  k.position = Vector(x, y, 0);
  k.interpolation = interpolation;
  return k;
}

}  // namespace

// A current value must survive a round trip unchanged. After that, chunks written by hand stand in
// for older levels, because the writer produces just the current one.
TEST(TesseraSpline, NewValueAndStoredLevels) {
  GeData v;
  ASSERT_TRUE(v.InitCustomEmpty(SplineIds::kTypeId));
  // The pointer leads to the data held by v, not to a copy. A change made through s is therefore
  // part of what a later RoundTrip of v writes.
  auto* s = static_cast<SplineValue*>(v.GetCustomData());
  EXPECT_EQ(s->formula, String("sin(x * pi)"));
  EXPECT_EQ(s->weight, 1.0);
  Bytes bytes;
  GeData back = RoundTrip<SplineValue>(v, 13000, &bytes);
  ASSERT_EQ(back.GetType(), SplineIds::kTypeId);
  EXPECT_TRUE(back == v);
  // Files of version 12605 or older, and any weight below 1, use cubic mode.
  GeData old = RoundTrip<SplineValue>(v, 11000);
  // The weight is still 1.0 at this point, so version 11000, being below 12605, is the sole cause
  // of cubic mode here.
  EXPECT_TRUE(static_cast<SplineValue*>(old.GetCustomData())->cubicMode);
  // Now the other cause alone: the weight drops to 0.5 and the round trip below uses the default
  // version 13000.
  s->SetKnotParameter(ParamPath(SplineIds::kWeight), GeData(0.5), nullptr);
  EXPECT_TRUE(static_cast<SplineValue*>(RoundTrip<SplineValue>(v).GetCustomData())->cubicMode);

  // Level 2: knots numbered 1, 2, 3 and no formula.
  const Bytes l2 = OldSpline(2, 13000, [](HyperFile& hf) {
    // The knot count comes first and decides how many pairs of bool and position the reader takes.
    // No ids are stored with them, so the numbers checked below must be made while reading.
    hf.WriteInt32(3);
    hf.WriteFloat(1.0);
    for (int i = 0; i < 3; ++i) {
      hf.WriteBool(true);
      hf.WriteVector(Vector(i * 0.5, i, 0));
    }
    for (int i = 0; i < 3; ++i) hf.WriteInt32(0);
  });
  tessera_test::ReadStream in(l2);
  GeData r;
  ASSERT_TRUE(in.hf.ReadTypedValue(&r));
  auto* rs = static_cast<SplineValue*>(r.GetCustomData());
  ASSERT_EQ(rs->KnotCount(), 3);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(rs->KnotAt(i)->GetId(), i + 1);
  // A new value starts with the formula text checked above. Data without a formula must end with
  // an empty one, not with that default.
  EXPECT_EQ(rs->formula.GetLength(), 0);
  // Written in the loop above with i = 2: x is 2 * 0.5 = 1 and y is 2.
  EXPECT_EQ(rs->KnotAt(2)->position, Vector(1, 2, 0));

  // Levels 6 to 8 store the range flag as a bool, 9 as an int32.
  for (int32_t level : {6, 9}) {
    // The lambda captures the level, so one body can produce both layouts. They differ in the type
    // of the range flag and in the bools at the end.
    const Bytes b = OldSpline(level, 13000, [&](HyperFile& hf) {
      hf.WriteInt32(0);
      hf.WriteFloat(1.0);
      hf.WriteString(String("x"));
      hf.WriteInt32(0);
      // Values carry type tags, so a bool cannot stand where an int32 is expected. The value 7
      // also shows that the int32 is kept whole: reduced to a truth value it would come back as 1.
      if (level == 9)
        hf.WriteInt32(7);
      else
        hf.WriteBool(true);
      // Eight floats follow the flag. The second, 2.0, must come back as xMax and the fourth, 3.0,
      // as yMax; being unlike their neighbours, they reveal a reader that is off by one.
      for (double f : {0.0, 2.0, 0.0, 3.0, 0.0, 1.0, 0.0, 1.0}) hf.WriteFloat(f);
      // Four more bools belong to level 9 and must be absent at level 6.
      if (level == 9) {
        for (int i = 0; i < 4; ++i) hf.WriteBool(false);
      }
    });
    tessera_test::ReadStream lin(b);
    GeData lv;
    ASSERT_TRUE(lin.hf.ReadTypedValue(&lv)) << level;
    auto* ls = static_cast<SplineValue*>(lv.GetCustomData());
    // The bool true of level 6 turns into 1, while level 9 keeps its 7.
    EXPECT_EQ(ls->rangeSet, level == 9 ? 7 : 1);
    EXPECT_EQ(ls->xMax, 2.0);
    EXPECT_EQ(ls->yMax, 3.0);
  }
}

TEST(TesseraSpline, DamagedCountsFailAndStoredIdsAreKept) {
  const Bytes huge = OldSpline(1, 13000, [](HyperFile& hf) {
    // One hundred million knots are promised and not one follows. The count has to be refused as a
    // failed read.
    hf.WriteInt32(100000000);
    hf.WriteFloat(1.0);
  });
  tessera_test::ReadStream in(huge);
  GeData r;
  EXPECT_FALSE(in.hf.ReadTypedValue(&r));
  // Two knots promised, one stored: the read fails.
  const Bytes shortKnots = OldSpline(1, 13000, [](HyperFile& hf) {
    hf.WriteInt32(2);
    hf.WriteFloat(1.0);
    hf.WriteBool(true);
    hf.WriteVector(Vector(0, 0, 0));
    // More values follow the single knot, so the stream goes on after it instead of stopping right
    // there.
    for (int i = 0; i < 8; ++i) hf.WriteInt32(0);
  });
  tessera_test::ReadStream sin(shortKnots);
  GeData sv;
  EXPECT_FALSE(sin.hf.ReadTypedValue(&sv));

  GeData v;
  v.InitCustomEmpty(SplineIds::kTypeId);
  auto* s = static_cast<SplineValue*>(v.GetCustomData());
  s->MakeLinear(3);
  // The id sits in the upper 16 bits of the flags, so 1 << 16 is id 1 with no flag set. Knot 0 has
  // id 1 already, which makes this a duplicate.
  s->KnotAt(1)->flags = 1u << 16;
  // With all bits clear the id is 0.
  s->KnotAt(2)->flags = 0;
  GeData back = RoundTrip<SplineValue>(v);
  auto* b = static_cast<SplineValue*>(back.GetCustomData());
  // The flags words, and the ids in them, are kept as stored.
  EXPECT_EQ(b->KnotAt(0)->GetId(), s->KnotAt(0)->GetId());
  // The duplicate comes back as it was. Giving the knot a fresh number on reading would break this
  // check and the two after it.
  EXPECT_EQ(b->KnotAt(1)->GetId(), 1);
  EXPECT_EQ(b->KnotAt(2)->GetId(), 0);
  EXPECT_EQ(b->KnotAt(2)->flags, 0u);
}

TEST(TesseraSpline, ReadingNoKnotsIntoAValueThatHasSome) {
  // The stored count says how many knot records follow, not the knots the
  // value already holds.
  SplineValue stored;
  // No knots are added, so the stored count is 0 and the other fields follow it directly.
  stored.formula = String("x * x");
  // The second argument comes back as xMax and the fifth as yMax.
  stored.SetEditRange(0, 4, 0.5, 0, 2, 0.5);
  // Write is called directly, so there is no type id and no chunk in the stream. For the same
  // reason Read below has to be told the level by its caller.
  const Bytes b = tessera_test::WriteStream(0, [&](HyperFile& hf) { stored.Write(&hf); });
  SplineValue s;
  // Two knots are in place before the read. A reader that looped over them would take the fields
  // after the count for knot records.
  ASSERT_TRUE(s.ResetKnots(2));
  tessera_test::ReadStream in(b);
  ASSERT_TRUE(s.Read(&in.hf, SplineIds::kStoredLevel));
  EXPECT_EQ(s.formula, String("x * x"));
  EXPECT_EQ(s.rangeSet, 1);
  EXPECT_EQ(s.xMax, 4.0);
  EXPECT_EQ(s.yMax, 2.0);
}

TEST(TesseraSpline, KnotListOperations) {
  SplineValue s;
  CustomSplineKnot k = MakeKnot(0.5, 0.5);
  // An empty list has no index 0 to replace, and the call does not append instead.
  EXPECT_FALSE(s.ReplaceKnot(0, k));
  // Two is the smallest list a reset makes: a request for 1 gives two knots, and the request for 0
  // below also leaves two.
  s.ResetKnots(1);
  ASSERT_EQ(s.KnotCount(), 2);
  EXPECT_EQ(s.KnotAt(1)->GetId(), 2);
  EXPECT_TRUE(s.ResetKnots(0));
  EXPECT_EQ(s.KnotCount(), 2);
  // Both tangents point the wrong way on purpose, the left one to the right and the right one to
  // the left. ReplaceKnot cuts such an x to 0, so neither handle reaches across its own knot.
  k.left = Vector(0.3, 1, 0);
  k.right = Vector(-0.2, 1, 0);
  ASSERT_TRUE(s.ReplaceKnot(0, k));
  EXPECT_EQ(s.KnotAt(0)->left.x, 0.0);
  EXPECT_EQ(s.KnotAt(0)->right.x, 0.0);
  s.ResetKnots(2);
  // Index -1 addresses all knots of the list.
  ASSERT_TRUE(s.SetKnotFlags(-1, 0x20));
  // The call replaces the lower bits and leaves the id above them alone: id 1 gives 0x10000 and
  // the flag adds 0x20, making 0x10020. Knot 1 has id 2 and so becomes 0x20020.
  EXPECT_EQ(s.KnotAt(0)->flags, 0x10020u);
  EXPECT_EQ(s.KnotAt(1)->flags, 0x20020u);
  EXPECT_FALSE(s.SetKnotFlags(2, 0));
  // Ids 1 and 2 are taken, so the next free one is 3.
  EXPECT_EQ(s.NextKnotId(), 3);

  s.ResetKnots(3);
  // The knots stand at x = 0.2, 0.5 and 0.8, clear of both ends of the range, so the move checked
  // below is visible.
  for (int32_t i = 0; i < 3; ++i) s.KnotAt(i)->position = Vector(0.2 + 0.3 * i, i, 0);
  // Taking out the middle knot leaves two, and these are moved from 0.2 and 0.8 to the ends at 0
  // and 1.
  ASSERT_TRUE(s.RemoveKnot(1));
  EXPECT_EQ(s.KnotAt(0)->position.x, 0.0);
  EXPECT_EQ(s.KnotAt(1)->position.x, 1.0);
  // The answers depend on the index: with two knots left, index 1 is refused while index 9, past
  // the end, answers true. After the last of these calls the list is empty.
  EXPECT_FALSE(s.RemoveKnot(1));
  EXPECT_TRUE(s.RemoveKnot(9));
  EXPECT_TRUE(s.RemoveKnot(0));
  EXPECT_EQ(s.KnotCount(), 0);
  s.ResetKnots(3);
  s.SelectAllKnots();
  EXPECT_EQ(s.CountSelectedKnots(), 3);

  // Values that differ only in the step or the extra flag differ.
  SplineValue a, b;
  EXPECT_EQ(SplineValue::Compare(&a, &b), 0);
  b.xStep = 0.2;
  EXPECT_EQ(SplineValue::Compare(&a, &b), 1);
  // Setting the step back leaves the extra flag as the one difference. Without this the last check
  // would pass because of the step.
  b.xStep = 0.1;
  b.extraFlag = true;
  EXPECT_EQ(SplineValue::Compare(&a, &b), 1);
}

TEST(TesseraSpline, KnotParameters) {
  SplineValue s;
  s.MakeLinear(3);
  // Knot 2 (the middle one) owns 11200 to 11299.
  int32_t flags = 0;
  // The number splits into 11000, the knot's id times 100, and a field offset: 11203 is id 2,
  // field 3, the y of the left tangent.
  s.SetKnotParameter(ParamPath(11203), GeData(0.5), &flags);
  // A handled parameter sets the flags word to 2. It is never cleared by the call, so it must be 0
  // beforehand for this to mean anything.
  EXPECT_EQ(flags, 2);
  EXPECT_EQ(s.KnotAt(1)->left.y, 0.5);
  // The tangents of an inner knot are linked, so setting the left y to 0.5 turns the right y to
  // -0.5.
  EXPECT_EQ(s.KnotAt(1)->right.y, -0.5);
  // The leftmost knot's left tangent does not move its right one.
  const double before = s.KnotAt(0)->right.y;
  s.SetKnotParameter(ParamPath(11103), GeData(0.7), &flags);
  EXPECT_EQ(s.KnotAt(0)->left.y, 0.7);
  EXPECT_EQ(s.KnotAt(0)->right.y, before);
  // The weight is held between 0 and 1: 1.7 becomes 1 here, and -3 becomes 0 below.
  s.SetKnotParameter(ParamPath(SplineIds::kWeight), GeData(1.7), &flags);
  EXPECT_EQ(s.weight, 1.0);
  s.SetKnotParameter(ParamPath(SplineIds::kWeight), GeData(-3.0), &flags);
  EXPECT_EQ(s.weight, 0.0);
  // Locked y is refused and not handled.
  s.SetKnotFlags(1, 0x40);
  // Earlier calls left a 2 here, and a refused call does not touch it. The reset is needed to tell
  // refusal from success.
  flags = 0;
  s.SetKnotParameter(ParamPath(11201), GeData(9.0), &flags);
  EXPECT_EQ(flags, 0);
  // The middle knot of a linear preset of three stands at y = 0.5, and the refused 9.0 must not
  // have replaced it.
  EXPECT_EQ(s.KnotAt(1)->position.y, 0.5);
  // Moving a knot past another re-sorts them.
  s.SetKnotParameter(ParamPath(11100), GeData(0.9), &flags);
  // Id 1 moved from x = 0 to 0.9, past id 2 at 0.5, so the order of ids is now 2, 1, 3. Parameters
  // go by id and not by position in the list.
  EXPECT_EQ(s.KnotAt(0)->GetId(), 2);
  EXPECT_EQ(s.KnotAt(1)->GetId(), 1);
  GeData v;
  // Id 3, field 4 is the x of the right tangent. That knot is still the last one, at index 2.
  s.GetKnotParameter(ParamPath(11304), &v, &flags);
  EXPECT_EQ(v.GetFloat(), s.KnotAt(2)->right.x);
}

TEST(TesseraSpline, EvaluationAgainstDirectBezier) {
  SplineValue s;
  // Without knots the answer keeps the x asked for and has y = 0.
  EXPECT_EQ(s.Evaluate(0.3, false), Vector(0.3, 0, 0));
  s.MakeLinear(2);
  // The second argument chooses between the point on the curve (false) and its slope (true). The
  // tolerance is wide because the parameter for x is found by halving an interval, which stops
  // short of the exact root.
  EXPECT_NEAR(s.Evaluate(0.5, false).y, 0.5, 1e-4);
  EXPECT_NEAR(s.Evaluate(0.5, true).y, 1.0, 1e-9);
  // This is the segment of the linear preset: its tangents have x = 0.125 and -0.125, and four
  // times that is 0.5 and -0.5. The exact root is 0.5, while the search ends 2^-16 above it. The
  // tight tolerance fixes where the halving stops, so a changed number of steps fails here.
  EXPECT_NEAR(SolveBezierParameter(0.5, 0, 1, 0.5, -0.5), 0.5 + std::ldexp(1.0, -16), 1e-15);
  // The arguments are the cubic's coefficients from the highest power down, so this solves t - 0.3
  // = 0.
  EXPECT_NEAR(SolveCubicByBisection(0, 0, 1, -0.3), 0.3, std::ldexp(1.0, -16));
  EXPECT_EQ(s.Evaluate(1.0, false), s.KnotAt(1)->position);
  // To the left of the first knot the slope is the zero vector.
  EXPECT_EQ(s.Evaluate(-0.5, true), Vector(0, 0, 0));

  // A curved segment: y from the library equals the Bezier point of the
  // parameter it solved for, and that point lies at x.
  SplineValue c;
  c.MakeSquare(2);
  c.KnotAt(0)->right = Vector(0.1, 0.2, 0);
  c.KnotAt(1)->left = Vector(-0.15, 0.05, 0);
  const Vector p0 = c.KnotAt(0)->position, p1 = c.KnotAt(1)->position;
  // A stored tangent is three quarters of the way to its control point, hence the factor 4/3. For
  // the first knot, 0.1 and 0.2 become a control point at about (0.133, 0.267).
  const Vector c0 = p0 + c.KnotAt(0)->right * (4.0 / 3.0), c1 = p1 + c.KnotAt(1)->left * (4.0 / 3.0);
  for (double x : {0.1, 0.37, 0.5, 0.83}) {
    // The solver takes three times the distance to the control point. Since that distance is 4/3
    // of the tangent, the factor on the tangent is 3 * 4/3 = 4.
    const double t = SolveBezierParameter(x, p0.x, p1.x, 4 * 0.1, 4 * -0.15);
    const Vector b = Bezier(p0, c0, c1, p1, t);
    // Both sides use the same solved t, so they agree almost to the last digit. The x check below
    // is looser because it carries the error of the search itself.
    EXPECT_NEAR(c.Evaluate(x, false).y, b.y, 1e-12) << x;
    EXPECT_NEAR(b.x, x, 1e-4) << x;
  }
  // Slope as dy/dx of the same curve.
  const double t = SolveBezierParameter(0.4, 0, 1, 0.4, -0.6);
  // The derivative of the Bezier segment by t. Dividing its y by its x cancels dt and leaves
  // dy/dx.
  const Vector d = (c0 - p0) * (3 * (1 - t) * (1 - t)) + (c1 - c0) * (6 * (1 - t) * t) + (p1 - c1) * (3 * t * t);
  EXPECT_NEAR(c.Evaluate(0.4, true).y, d.y / d.x, 1e-12);

  SplineValue lin;
  lin.ResetKnots(2);
  *lin.KnotAt(0) = MakeKnot(0, 0);
  *lin.KnotAt(1) = MakeKnot(1, 2);
  // Halfway along the straight line from (0, 0) to (1, 2).
  EXPECT_EQ(lin.Evaluate(0.5, false).y, 1.0);

  SplineValue cubic;
  cubic.cubicMode = true;
  cubic.ResetKnots(3);
  cubic.KnotAt(0)->position = Vector(0, 0, 0);
  cubic.KnotAt(1)->position = Vector(1, 1, 0);
  cubic.KnotAt(2)->position = Vector(2, 0, 0);
  // A straight line would give 0.5 here. The cubic gives 9/16, which equals the weights -1, 9, 9,
  // -1 over 16 applied to the heights 0, 0, 1, 0.
  EXPECT_NEAR(cubic.Evaluate(0.5, false).y, 0.5625, 1e-15);
  // With knots a unit apart the slope is the curve's own derivative.
  for (double x : {0.25, 0.5, 1.3, 1.75}) {
    // A central difference, whose error shrinks with the square of h. The chosen positions keep
    // clear of the knots, so both samples fall on the same cubic piece.
    const double h = 1e-6;
    const double numeric = (cubic.Evaluate(x + h, false).y - cubic.Evaluate(x - h, false).y) / (2 * h);
    EXPECT_NEAR(cubic.Evaluate(x, true).y, numeric, 1e-6) << x;
  }
  // Beyond either end a cubic curve answers like any other: a zero slope
  // and the end knot's position; at the first knot itself the cubic form's
  // own end slope.
  EXPECT_EQ(cubic.Evaluate(-1, true), Vector(0, 0, 0));
  EXPECT_EQ(cubic.Evaluate(-1, false), cubic.KnotAt(0)->position);
  EXPECT_EQ(cubic.Evaluate(3, true), Vector(0, 0, 0));
  EXPECT_EQ(cubic.Evaluate(3, false), cubic.KnotAt(2)->position);
  EXPECT_EQ(cubic.Evaluate(0, true), Vector(-0.1, 0, 0));
  // At the last knot itself the slope is zero already, unlike x = 0 at the first knot.
  EXPECT_EQ(cubic.Evaluate(2, true), Vector(0, 0, 0));
  // A position that lies in no segment answers the first knot in every mode.
  EXPECT_EQ(cubic.Evaluate(std::nan(""), false), cubic.KnotAt(0)->position);
}

TEST(TesseraSpline, InsertionSplitAndSort) {
  SplineValue s;
  s.SetEditRange(0, 2, 0.1, 0, 1, 0.1);
  EXPECT_EQ(s.InsertKnotAt(0.5, 0.5, 0), 0);
  // The first knot of an empty list gets level tangents, half a unit long to each side in this
  // range.
  EXPECT_EQ(s.KnotAt(0)->left, Vector(-0.5, 0, 0));
  EXPECT_EQ(s.KnotAt(0)->right, Vector(0.5, 0, 0));
  EXPECT_EQ(s.KnotAt(0)->GetId(), 1);

  SplineValue r;
  EXPECT_EQ(r.InsertKnotAt(0.2, 0, 0), 0);
  // An x of 1.5 lies beyond the range and is pulled back to 1.0.
  EXPECT_EQ(r.InsertKnotAt(1.5, 0.4, 0), 1);
  EXPECT_EQ(r.KnotAt(1)->position.x, 1.0);
  EXPECT_EQ(r.InsertKnotAt(0.1, 0.4, 0), 0);
  // Ids follow the order of creation, not of position. This knot was made third, so it has id 3
  // although it comes first.
  EXPECT_EQ(r.KnotAt(0)->GetId(), 3);

  // Splitting a Bezier segment keeps the curve's shape around the new knot.
  SplineValue b;
  b.MakeSquare(2);
  const double at = 0.3;
  // The height is read off the curve before inserting, so the new knot lies exactly on it and the
  // split has a shape to preserve.
  const double y = b.Evaluate(at, false).y;
  const int32_t idx = b.InsertKnotAt(at, y, SplineIds::kInsertSplit);
  ASSERT_EQ(idx, 1);
  const CustomSplineKnot* k = b.KnotAt(1);
  // Splitting cuts the two tangents to different lengths, so they can no longer be linked mirror
  // images.
  EXPECT_TRUE(k->flags & SplineIds::kSplitTangents);
  EXPECT_NEAR(b.Evaluate(at, false).y, y, 1e-12);
  // Different lengths but one direction: equal slopes on both sides mean that the curve has no
  // corner at the new knot.
  EXPECT_NEAR(k->left.y / k->left.x, k->right.y / k->right.x, 1e-9);

  // When the array cannot grow, the knots stay as they were, the split too,
  // and the answer is still the index the knot would have had.
  SplineValue full;
  ASSERT_TRUE(full.MakeSquare(3));  // three knots in an array of three
  // Whole knots are copied, so changes to the live list cannot reach the expected values.
  std::vector<CustomSplineKnot> before;
  for (int32_t i = 0; i < full.KnotCount(); ++i) before.push_back(*full.KnotAt(i));
  const AppHooks saved = GetAppHooks();
  AppHooks failing = saved;
  // From here on a request for cleared memory is answered with null, which is what the growing
  // array will meet.
  failing.allocClear = [](int64_t) -> void* { return nullptr; };
  SetAppHooks(failing);
  const int32_t wouldBe = full.InsertKnotAt(0.3, 0.5, SplineIds::kInsertSplit);
  // The hooks go back before anything is asserted. A failing ASSERT_EQ leaves the test at once and
  // would otherwise leave the null allocator in place for later tests.
  SetAppHooks(saved);
  EXPECT_EQ(wouldBe, 1);
  ASSERT_EQ(full.KnotCount(), int32_t(before.size()));
  for (int32_t i = 0; i < full.KnotCount(); ++i) {
    EXPECT_EQ(full.KnotAt(i)->position, before[size_t(i)].position) << i;
    EXPECT_EQ(full.KnotAt(i)->left, before[size_t(i)].left) << i;
    EXPECT_EQ(full.KnotAt(i)->right, before[size_t(i)].right) << i;
  }

  // Two knots in the wrong order stay; three are sorted and the followed
  // index moves with its knot.
  SplineValue w;
  w.ResetKnots(2);
  w.KnotAt(0)->position.x = 1;
  // The value -1 stands for no followed knot.
  int32_t none = -1;
  w.SortKnotsByX(&none);
  EXPECT_EQ(w.KnotAt(0)->position.x, 1.0);
  SplineValue m;
  m.ResetKnots(12);
  // Since 7 and 12 share no factor, this gives each of 0 to 11 once, in mixed order: 0, 7, 2, 9,
  // 4, 11, 6, 1, 8, 3, 10, 5.
  for (int32_t i = 0; i < 12; ++i) m.KnotAt(i)->position.x = (i * 7) % 12;
  int32_t followed = 1;  // x = 7
  m.SortKnotsByX(&followed);
  for (int32_t i = 1; i < 12; ++i) EXPECT_LE(m.KnotAt(i - 1)->position.x, m.KnotAt(i)->position.x);
  // The knot is recognised by its x of 7, as the index it started with no longer leads to it.
  EXPECT_EQ(m.KnotAt(followed)->position.x, 7.0);
}

TEST(TesseraSpline, PresetsAndEdits) {
  SplineValue s;
  ASSERT_TRUE(s.MakeLinear(2));
  EXPECT_EQ(s.KnotAt(0)->position, Vector(0, 0, 0));
  EXPECT_EQ(s.KnotAt(1)->position, Vector(1, 1, 0));
  EXPECT_EQ(s.KnotAt(0)->left, Vector(-0.125, -0.125, 0));
  EXPECT_EQ(s.KnotAt(0)->right, Vector(0.125, 0.125, 0));

  // The slope of a square root is infinite at 0, so the first knot's tangents stand upright, with
  // x = 0.
  ASSERT_TRUE(s.MakeRoot(3));
  EXPECT_NEAR(s.KnotAt(0)->left.y, -1.0 / 12, 1e-15);
  EXPECT_EQ(s.KnotAt(0)->left.x, 0.0);
  EXPECT_NEAR(s.KnotAt(0)->right.y, 1.0 / 12, 1e-15);
  // The derivative of sqrt(x) at the middle knot, x = 0.5, is 0.5 / sqrt(0.5), about 0.707.
  EXPECT_NEAR(s.KnotAt(1)->right.y / s.KnotAt(1)->right.x, 0.5 / std::sqrt(0.5), 1e-12);

  ASSERT_TRUE(s.MakeBounce(3));
  EXPECT_EQ(s.KnotAt(0)->position, Vector(0, 1, 0));
  // The preset agrees with |cos(pi * x)|, which is 1 at both ends and touches 0 in the middle. The
  // tolerance allows for a cosine that is not quite zero there.
  EXPECT_NEAR(s.KnotAt(1)->position.y, 0, 1e-15);
  EXPECT_EQ(s.KnotAt(2)->position, Vector(1, 1, 0));
  EXPECT_NEAR(s.KnotAt(1)->left.x, -0.05, 1e-15);
  // The curve rises on both sides of the low point with a steepness of pi. A step of 0.05 in x
  // therefore lifts both tangents by 0.05 * pi, and they form a corner instead of a line.
  EXPECT_NEAR(s.KnotAt(1)->left.y, 0.05 * kPi, 1e-15);
  EXPECT_NEAR(s.KnotAt(1)->right.y, 0.05 * kPi, 1e-15);

  ASSERT_TRUE(s.MakeSine(5));
  // Five knots cover a whole period, so the second one, at a quarter, is the peak.
  EXPECT_NEAR(s.KnotAt(1)->position.y, 1.0, 1e-15);
  ASSERT_TRUE(s.MakeLinearSegments(4));
  EXPECT_EQ(s.KnotAt(2)->interpolation, 1);

  SplineValue h;
  h.ResetKnots(3);
  h.KnotAt(1)->position.x = 0.25;
  h.KnotAt(2)->position.x = 1;
  h.KnotAt(1)->right = Vector(0.1, 0.2, 0);
  // Mirroring turns x into 1 - x and reverses the list, so the knot at 0.25 stays in the middle at
  // 0.75.
  h.MirrorHorizontally();
  EXPECT_EQ(h.KnotAt(0)->position.x, 0.0);
  EXPECT_EQ(h.KnotAt(1)->position.x, 0.75);
  EXPECT_EQ(h.KnotAt(2)->position.x, 1.0);
  // The tangents change sides as well: the right one becomes the left one and its x changes sign,
  // while y stays.
  EXPECT_EQ(h.KnotAt(1)->left, Vector(-0.1, 0.2, 0));

  SplineValue v;
  v.MakeSquare(3);
  v.MirrorVertically();
  EXPECT_EQ(v.KnotAt(0)->position.y, 1.0);
  EXPECT_EQ(v.KnotAt(2)->position.y, 0.0);
  // Flattening also levels the tangents; otherwise the curve would still bulge between knots of
  // equal height.
  v.FlattenToBottom();
  EXPECT_EQ(v.KnotAt(1)->position.y, 0.0);
  EXPECT_EQ(v.KnotAt(1)->left.y, 0.0);

  SplineValue t;
  t.ResetKnots(2);
  t.KnotAt(0)->right = Vector(0.2, 0.1, 0);
  t.KnotAt(1)->right = Vector(0.3, 0.3, 0);
  t.KnotAt(1)->interpolation = 1;
  // Knot 1 carries these flags through the two operations below, and both leave it alone: its
  // interpolation stays at 1 and its right y at 0.3. Knot 0, without them, is changed by both.
  t.SetKnotFlags(1, 0x180);
  t.SetTangentMode(5, true);
  // The left tangent is rebuilt as the opposite of the right one, (0.2, 0.1).
  EXPECT_EQ(t.KnotAt(0)->left, Vector(-0.2, -0.1, 0));
  EXPECT_EQ(t.KnotAt(1)->interpolation, 1);
  t.ZeroTangentComponent(true, true);
  EXPECT_EQ(t.KnotAt(0)->right.y, 0.0);
  EXPECT_EQ(t.KnotAt(1)->right.y, 0.3);
}

TEST(TesseraSpline, ThePlainFunctionsReachTheirOwnOperation) {
  // Each plain function, on a curve of its own, leaves the knots the member
  // operation leaves on a twin, and changes them from where they started.
  auto start = [](SplineValue& s) {
    // A range away from 0 to 1 and uneven tangents keep the start from already being the result of
    // some operation, and make mixed-up sides visible.
    s.SetEditRange(-1, 3, 0.5, 2, 6, 0.5);
    s.ResetKnots(3);
    for (int32_t i = 0; i < 3; ++i) {
      CustomSplineKnot* k = s.KnotAt(i);
      // This places the knots at (-1, 2), (0.5, 3) and (2, 6).
      k->position = Vector(-1 + 1.5 * i, 2 + i * i, 0);
      k->left = Vector(-0.3, 0.2 * i + 0.1, 0.05);
      k->right = Vector(0.4, -0.1 * i + 0.7, -0.05);
      k->interpolation = 2;
    }
    s.KnotAt(1)->selected = 1;
  };
  // Both callables answer a bool so that one loop can drive all operations. Those whose function
  // returns nothing are wrapped to answer true.
  struct Case {
    const char* name;
    std::function<bool(SplineValue*)> plain;
    std::function<bool(SplineValue&)> member;
  };
  const Case cases[] = {
      {"ResetKnots", [](SplineValue* s) { return ResetKnots(s, 4); }, [](SplineValue& s) { return s.ResetKnots(4); }},
      {"MakeLinear", [](SplineValue* s) { return MakeLinear(s, 4); }, [](SplineValue& s) { return s.MakeLinear(4); }},
      {"MakeLinearSegments", [](SplineValue* s) { return MakeLinearSegments(s, 4); },
       [](SplineValue& s) { return s.MakeLinearSegments(4); }},
      {"MakeSquare", [](SplineValue* s) { return MakeSquare(s, 4); }, [](SplineValue& s) { return s.MakeSquare(4); }},
      {"MakeCube", [](SplineValue* s) { return MakeCube(s, 4); }, [](SplineValue& s) { return s.MakeCube(4); }},
      {"MakeRoot", [](SplineValue* s) { return MakeRoot(s, 4); }, [](SplineValue& s) { return s.MakeRoot(4); }},
      {"MakeInverseSquare", [](SplineValue* s) { return MakeInverseSquare(s, 4); },
       [](SplineValue& s) { return s.MakeInverseSquare(4); }},
      {"MakeSine", [](SplineValue* s) { return MakeSine(s, 4); }, [](SplineValue& s) { return s.MakeSine(4); }},
      {"MakeBounce", [](SplineValue* s) { return MakeBounce(s, 5); }, [](SplineValue& s) { return s.MakeBounce(5); }},
      {"MirrorHorizontally", [](SplineValue* s) { MirrorHorizontally(s); return true; },
       [](SplineValue& s) { s.MirrorHorizontally(); return true; }},
      {"MirrorVertically", [](SplineValue* s) { MirrorVertically(s); return true; },
       [](SplineValue& s) { s.MirrorVertically(); return true; }},
      {"FlattenToTop", [](SplineValue* s) { FlattenToTop(s); return true; },
       [](SplineValue& s) { s.FlattenToTop(); return true; }},
      {"FlattenToBottom", [](SplineValue* s) { FlattenToBottom(s); return true; },
       [](SplineValue& s) { s.FlattenToBottom(); return true; }},
      {"ZeroTangentComponent", [](SplineValue* s) { return ZeroTangentComponent(s, false, false); },
       [](SplineValue& s) { return s.ZeroTangentComponent(false, false); }},
      {"SetTangentMode", [](SplineValue* s) { return SetTangentMode(s, 2, true); },
       [](SplineValue& s) { return s.SetTangentMode(2, true); }},
  };
  // Tangents and interpolation are compared explicitly beside ==, so a difference in them cannot
  // be missed.
  auto same = [](const CustomSplineKnot& a, const CustomSplineKnot& b) {
    return a == b && a.left == b.left && a.right == b.right && a.interpolation == b.interpolation;
  };
  for (const Case& c : cases) {
    // Puts the name of the operation into any failure message from the loop.
    SCOPED_TRACE(c.name);
    SplineValue before, viaPlain, viaMember;
    start(before);
    start(viaPlain);
    start(viaMember);
    ASSERT_TRUE(c.plain(&viaPlain));
    ASSERT_TRUE(c.member(viaMember));
    ASSERT_EQ(viaPlain.KnotCount(), viaMember.KnotCount());
    // The presets ask for 4 or 5 knots where the start has three, so they count as changed by
    // number alone. Mirroring, flattening and the tangent operations keep three and must differ in
    // some knot.
    bool changed = viaPlain.KnotCount() != before.KnotCount();
    for (int32_t i = 0; i < viaPlain.KnotCount(); ++i) {
      EXPECT_TRUE(same(*viaPlain.KnotAt(i), *viaMember.KnotAt(i))) << "knot " << i;
      // `changed` is tested first for a reason: when the counts differ it is already true, so
      // index 3 is not asked of `before`, which has three knots.
      if (!changed && !same(*viaPlain.KnotAt(i), *before.KnotAt(i))) changed = true;
    }
    EXPECT_TRUE(changed);
    // Without a value: no crash, and the operations that answer say false.
    const bool answered = c.plain(nullptr);
    const std::string name(c.name);
    // The wrappers for mirroring and flattening answer true by themselves, so their answer says
    // nothing about a null value. They are left out by the start of their name.
    if (name.rfind("Mirror", 0) != 0 && name.rfind("Flatten", 0) != 0) {
      EXPECT_FALSE(answered);
    }
  }
}

// ---------------------------------------------------------------------------
// Node preview value

TEST(TesseraNodePreview, SourcesKindsAndCopies) {
  NodePreviewValue p;
  BaseObject node(5140);
  ASSERT_TRUE(p.SetNodeSourceB(&node, 1));
  EXPECT_EQ(p.displayKind, 999);
  const BaseLink* link = p.GetLink();
  // Setting the same source again must keep the link object, not build a new one. Comparing the
  // two pointers shows that.
  ASSERT_TRUE(p.SetNodeSourceB(&node, 1));
  EXPECT_EQ(p.GetLink(), link);
  BaseBitmap picture;
  picture.Init(2, 2, 24, 2, 0);
  ASSERT_TRUE(p.SetBitmapSource(&picture, 2));
  EXPECT_EQ(p.displayKind, 1000);
  ASSERT_NE(p.GetImage(), nullptr);
  // Switching back to a node drops the picture and resets the render state. The last argument
  // differs from the first call, and so does the resulting display kind, 1002 instead of 999.
  ASSERT_TRUE(p.SetNodeSourceB(&node, 3));
  EXPECT_EQ(p.GetImage(), nullptr);
  EXPECT_EQ(p.GetRenderState(), -1);
  EXPECT_EQ(p.displayKind, 1002);
  EXPECT_EQ(p.GetLink()->GetTarget(), &node);

  p.SetExtraPointer(&node);
  NodePreviewValue c;
  ASSERT_TRUE(c.CopyFrom(p, nullptr));
  // The extra pointer is not copied, yet it counts in the comparison. A fresh copy therefore
  // differs until the source's pointer is cleared below.
  EXPECT_EQ(c.GetExtraPointer(), nullptr);
  EXPECT_TRUE(NodePreviewValue::Differs(&c, &p));
  p.SetExtraPointer(nullptr);
  EXPECT_FALSE(NodePreviewValue::Differs(&c, &p));
  c.sceneKind = 7;
  EXPECT_TRUE(NodePreviewValue::Differs(&c, &p));

  // Any one of the region's four values, its flag or an index tells two values apart.
  using Change = void (*)(NodePreviewValue&);
  const Change changes[] = {
      [](NodePreviewValue& v) { v.SetRegion(0.5, 0, 1, 1, false); },
      [](NodePreviewValue& v) { v.SetRegion(0, 0.5, 1, 1, false); },
      [](NodePreviewValue& v) { v.SetRegion(0, 0, 0.5, 1, false); },
      [](NodePreviewValue& v) { v.SetRegion(0, 0, 1, 0.5, false); },
      [](NodePreviewValue& v) { v.SetRegion(0, 0, 1, 1, true); },
      [](NodePreviewValue& v) { v.firstIndex = 3; },
      [](NodePreviewValue& v) { v.secondIndex = 3; },
  };
  for (size_t i = 0; i < sizeof changes / sizeof changes[0]; ++i) {
    NodePreviewValue a, b;
    // Both values start from the same region, spelled out, so that a change which sets the region
    // again alters exactly one of its five arguments.
    a.SetRegion(0, 0, 1, 1, false);
    b.SetRegion(0, 0, 1, 1, false);
    // Equality is checked before the change. Otherwise a comparison that always reported a
    // difference would pass.
    EXPECT_FALSE(NodePreviewValue::Differs(&a, &b)) << i;
    changes[i](b);
    EXPECT_TRUE(NodePreviewValue::Differs(&a, &b)) << i;
    EXPECT_TRUE(NodePreviewValue::Differs(&b, &a)) << i;
  }
}

TEST(TesseraNodePreview, StoredLevels) {
  GeData v;
  ASSERT_TRUE(v.InitCustomEmpty(NodePreviewIds::kTypeId));
  auto* p = static_cast<NodePreviewValue*>(v.GetCustomData());
  p->text = String("shiny");
  p->firstIndex = 4;
  p->secondIndex = 5;
  // Four different numbers, so that values read in the wrong order are noticed. The flag is what
  // GetRegion answers below.
  p->SetRegion(0.1, 0.2, 0.3, 0.4, true);
  p->SetMatrix(Matrix());
  Bytes bytes;
  GeData back = RoundTrip<NodePreviewValue>(v, 13000, &bytes);
  auto* b = static_cast<NodePreviewValue*>(back.GetCustomData());
  ASSERT_NE(b, nullptr);
  // Both indices come back from our own files.
  EXPECT_EQ(b->firstIndex, 4);
  EXPECT_EQ(b->secondIndex, 5);
  EXPECT_EQ(b->text, String("shiny"));
  double r1, r2, r3, r4;
  EXPECT_TRUE(b->GetRegion(&r1, &r2, &r3, &r4));
  EXPECT_EQ(r3, 0.3);
  EXPECT_EQ(r4, 0.4);
  EXPECT_FALSE(NodePreviewValue::Differs(b, p));
  ExpectSameBytes(tessera_test::WriteStream(0, [&](HyperFile& hf) { hf.WriteTypedValue(back); }), bytes);
  // The region flag is followed by a flag that is always written set, then
  // the first index.
  const Bytes flags = {kTagBool, 1, kTagBool, 1, kTagInt32};
  // The pattern ends with the tag of the first index, which ties the two flags to their place in
  // the stream.
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), flags.begin(), flags.end()), bytes.end());

  // Data of level 7 (the older writer's) keeps both indices at -1; level 3
  // data shows kind 1006 and no text; level 0 data scene kind 2000.
  struct Case {
    int32_t level, display, scene;
  } cases[] = {{7, 999, 2000}, {3, 1006, 2000}, {0, 1006, 2000}};
  for (const Case& c : cases) {
    // A new copy for each case, so the level of one does not carry over into the next.
    Bytes patched = bytes;
    // The level of the value's chunk: after type (5 bytes) and chunk tag+id.
    const size_t levelAt = 13 + 5 + 1 + 4;
    // levelAt is 13 + 5 + 1 + 4 = 23. The level is stored with its highest byte first, so a small
    // number goes into byte 26. The payload keeps its full present form, and the reader has to
    // pass over what the lower level does not take.
    patched[levelAt + 3] = uint8_t(c.level);
    tessera_test::ReadStream in(patched);
    GeData r;
    ASSERT_TRUE(in.hf.ReadTypedValue(&r)) << c.level;
    auto* rp = static_cast<NodePreviewValue*>(r.GetCustomData());
    EXPECT_EQ(rp->firstIndex, -1);
    EXPECT_EQ(rp->secondIndex, -1);
    EXPECT_EQ(rp->displayKind, c.display) << c.level;
    EXPECT_EQ(rp->sceneKind, c.scene) << c.level;
    if (c.level < 4) {
      EXPECT_EQ(rp->text.GetLength(), 0);
    }
  }
}

TEST(TesseraNodePreview, ReflectionLayerPreviewThroughTheMaterial) {
  Material m;
  XReflectionLayer* l = m.GetReflections()->GetLayerByIndex(0);
  const int32_t id = ReflectionLayerBlock(l->id) + 3;
  // The container holds no preview until the layer's is first read.
  EXPECT_EQ(m.GetDataContainer()->GetData(id).GetType(), kDataEmpty);
  GeData v;
  ASSERT_TRUE(m.GetParameter(ParamPath(id), &v));
  ASSERT_EQ(v.GetType(), NodePreviewIds::kTypeId);
  auto* p = static_cast<NodePreviewValue*>(v.GetCustomData());
  EXPECT_EQ(p->displayKind, 999);
  EXPECT_EQ(p->sceneKind, 2002);
  // The answer is prepared for its layer: the second index holds the layer's id and the link leads
  // to the material.
  EXPECT_EQ(p->secondIndex, l->id);
  EXPECT_EQ(p->GetLink()->GetTarget(), &m);
  // The stored one is made on demand and keeps its own settings.
  const GeData& stored = m.GetDataContainer()->GetData(id);
  ASSERT_EQ(stored.GetType(), NodePreviewIds::kTypeId);
  // The answer above has scene kind 2002 while the stored value has 2000, so the adjustments are
  // made on the answer and do not leak into the container.
  EXPECT_EQ(static_cast<NodePreviewValue*>(stored.GetCustomData())->sceneKind, 2000);
}

// Values of these types in files written before were kept raw by the core;
// they now load as values and write back the same bytes.
TEST(TesseraSurfaceValues, FormerlyRawValuesLoadAndWriteBackTheSameBytes) {
  BaseContainer c;
  const int32_t types[] = {1000481, 1009060, 1011131, 1011153, 1031184};
  for (int32_t i = 0; i < 5; ++i) {
    GeData v;
    ASSERT_TRUE(v.InitCustomEmpty(types[i])) << types[i];
    // The entries get the ids 100 to 104, in the order of the types.
    c.SetData(100 + i, v);
  }
  // Entry 101 is the spline. Giving it knots through the pointer changes the value inside the
  // container, so knot records are part of the bytes compared.
  static_cast<SplineValue*>(c.GetData(101).GetCustomData())->MakeSine(4);
  Material m;
  // The last entry is replaced by a filled value from a new material. It has to be of the fifth
  // type in the list, as the check after reading expects.
  c.SetData(104, m.GetDataContainer()->GetData(32928));
  const Bytes first = tessera_test::WriteStream(0, [&](HyperFile& hf) { hf.WriteContainer(c); });
  tessera_test::ReadStream in(first);
  BaseContainer back;
  ASSERT_TRUE(in.hf.ReadContainer(&back, true));
  for (int32_t i = 0; i < 5; ++i) {
    EXPECT_EQ(back.GetData(100 + i).GetStoredType(), types[i]) << types[i];
    // Data that had stayed raw would have no custom value to point to.
    EXPECT_NE(back.GetData(100 + i).GetCustomData(), nullptr) << types[i];
  }
  ExpectSameBytes(tessera_test::WriteStream(0, [&](HyperFile& hf) { hf.WriteContainer(back); }), first);
}
