// Scene times, calendar dates, rotations, random numbers and colours.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "tessera/BaseTime.h"
#include "DebugStopCount.h"
#include "tessera/Math.h"

using namespace Tessera;

namespace {

// Pins fixed inputs of the time, calendar, rotation, random number and colour functions to known
// results. Values that must come out identical are compared exactly; results that pass through
// trigonometry or division mostly get a small tolerance. Rotations are judged by the matrix they
// produce, because several angle triples can describe one rotation. Some tests touch state outside
// themselves: the debug stop counter is read before and after a call, the clock hook is put back,
// and the time zone stays set once changed.
constexpr double kPi = 3.14159265358979323846;

// Checks both parts exactly, so an equal but unreduced fraction such as 6/4 in place of 3/2 fails.
void ExpectTime(const BaseTime& t, double num, double den) {
  EXPECT_EQ(t.GetNumerator(), num);
  EXPECT_EQ(t.GetDenominator(), den);
}

TEST(BaseTimeTest, FractionsAreRoundedSignedAndReduced) {
  // The sign ends up on the numerator, so the denominator stays positive: 3/-2 becomes -3/2 and
  // -3/-2 becomes 3/2.
  ExpectTime(BaseTime(-3, 2), -3, 2);
  ExpectTime(BaseTime(3, -2), -3, 2);
  ExpectTime(BaseTime(-3, -2), 3, 2);
  ExpectTime(BaseTime(2.4, 1), 2, 1);
  ExpectTime(BaseTime(6, 4), 3, 2);
  ExpectTime(BaseTime(0, 25), 0, 1);
  const int64_t stops = tessera_test::DebugStopCount();
  // A zero denominator raises a debug stop and is replaced by 1, so the result is still a usable
  // time.
  ExpectTime(BaseTime(5, 0), 5, 1);
  EXPECT_GT(tessera_test::DebugStopCount(), stops);
  ExpectTime(BaseTime::FromSeconds(0.5), 1, 2);
  // Seconds beyond the range are clamped to 1e15.
  ExpectTime(BaseTime::FromSeconds(1e20), 1e15, 1);
}

TEST(BaseTimeTest, FramesAndComparison) {
  BaseTime third(1, 3);
  // A third of a second at 25 frames per second is 8.33 frames, which gives frame 8; snapping then
  // stores the time of that frame, 8/25.
  EXPECT_EQ(third.ToFrame(25), 8);
  third.SnapToFrame(25);
  ExpectTime(third, 8, 25);
  BaseTime a, b;
  a.SetNumerator(1);
  a.SetDenominator(2);
  b.SetNumerator(2);
  b.SetDenominator(4);
  EXPECT_EQ(a.Compare(b), 0);
  EXPECT_EQ(BaseTime(1, 3).Compare(BaseTime(1, 2)), -1);
  BaseTime zero;
  zero.SetNumerator(5);
  EXPECT_EQ(BaseTime().ToSeconds(), 0.0);
}

TEST(DateTimeTest, JulianDays) {
  DateTime d{2000, 1, 1, 0, 0, 0};
  // The day number is whole at midnight here, whereas the astronomical Julian date is whole at
  // noon and would give 2451544.5.
  EXPECT_EQ(d.ToJulianDay(), 2451545.0);
  DateTime epoch{1970, 1, 1, 0, 0, 0};
  EXPECT_EQ(epoch.ToJulianDay(), 2440588.0);
  // The first Gregorian day follows the Julian 4 October 1582; the 14th is
  // still counted in the Julian calendar.
  DateTime reform{1582, 10, 15, 0, 0, 0}, lastJulian{1582, 10, 4, 0, 0, 0}, before{1582, 10, 14, 0, 0, 0};
  EXPECT_EQ(reform.ToJulianDay() - lastJulian.ToJulianDay(), 1.0);
  // Day numbers therefore do not rise steadily across the reform: 14 October lies 10 days after
  // the 4th, but 15 October only 1.
  EXPECT_EQ(before.ToJulianDay() - lastJulian.ToJulianDay(), 10.0);
  // The fraction is about 0.09 seconds short of midnight, so rounding to the second has to carry
  // through minutes and hours into 2 January.
  DateTime back = DateTime::FromJulianDay(2451545.999999);
  EXPECT_EQ(back, (DateTime{2000, 1, 2, 0, 0, 0}));
  DateTime noon = DateTime::FromJulianDay(DateTime{2019, 5, 4, 12, 30, 15}.ToJulianDay());
  EXPECT_EQ(noon, (DateTime{2019, 5, 4, 12, 30, 15}));
}

TEST(DateTimeTest, ComparisonsAndWeekdays) {
  DateTime a{2020, 5, 1, 10, 0, 0}, b{2020, 5, 1, 9, 59, 59};
  EXPECT_TRUE(b < a);
  EXPECT_TRUE(a >= b);
  EXPECT_EQ(a.Compare(b), 1);
  // 1 January 2000 was a Saturday, so 5 means that Monday counts as 0.
  EXPECT_EQ(DayOfWeek(2000, 1, 1), 5);
  EXPECT_EQ(DayOfWeek(1999, 12, 31), 4);
  EXPECT_GE(DayOfWeek(2299, 12, 31), 0);
  // Years from 2300 on and impossible months answer -1. The OrZero form turns that into 0, which a
  // caller cannot tell from a Monday.
  EXPECT_EQ(DayOfWeek(2300, 1, 1), -1);
  EXPECT_EQ(DayOfWeek(2000, 13, 1), -1);
  EXPECT_EQ(DayOfWeekOrZero(2000, 13, 1), 0);
  EXPECT_TRUE(IsLeapYear(2000));
  EXPECT_FALSE(IsLeapYear(1900));
}

TEST(DateTimeTest, LocalAndUniversalTime) {
  // Local time is one hour ahead of UTC in winter and two in summer, so noon in July is 10:00 UTC
  // and noon UTC in January is 13:00. Nothing restores the variable afterwards.
  setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
  DateTime summer{2019, 7, 1, 12, 0, 0}, out;
  ASSERT_TRUE(summer.LocalToUtc(&out));
  EXPECT_EQ(out, (DateTime{2019, 7, 1, 10, 0, 0}));
  DateTime utc{2019, 1, 1, 12, 0, 0};
  ASSERT_TRUE(utc.UtcToLocal(&out));
  EXPECT_EQ(out, (DateTime{2019, 1, 1, 13, 0, 0}));
  DateTime old{1960, 6, 1, 0, 0, 0};
  // A date before 1970 is refused, yet the output is still written: it receives the input
  // unchanged.
  EXPECT_FALSE(old.LocalToUtc(&out));
  EXPECT_EQ(out, old);
  EXPECT_EQ(FormatDate("%A", DateTime{2000, 1, 1, 0, 0, 0}).GetLength(), 8);  // Saturday
  EXPECT_EQ(DateTimeToSeconds(nullptr), 0xFFFFFFFFu);
  DateTime fromSeconds = DateTimeFromSeconds(DateTime{}, DateTimeToSeconds(&summer), true, true);
  EXPECT_EQ(fromSeconds, summer);
}

TEST(DateTimeTest, ClockIsTheApplicationsHook) {
  AppHooks h;
  h.localNow = [](DateTime& out) { out = DateTime{2018, 3, 4, 5, 6, 7}; };
  SetAppHooks(h);
  DateTime now;
  DateTime::GetLocalNow(&now);
  // The hook stays installed until it is reset; without this, later readings of the clock would
  // still give 2018.
  ResetAppHooks();
  EXPECT_EQ(now, (DateTime{2018, 3, 4, 5, 6, 7}));
}

void ExpectMatrixNear(const Matrix& a, const Matrix& b) {
  const Vector* pa[4] = {&a.off, &a.v1, &a.v2, &a.v3};
  const Vector* pb[4] = {&b.off, &b.v1, &b.v2, &b.v3};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(pa[i]->x, pb[i]->x, 1e-9);
    EXPECT_NEAR(pa[i]->y, pb[i]->y, 1e-9);
    EXPECT_NEAR(pa[i]->z, pb[i]->z, 1e-9);
  }
}

TEST(RotationTest, OrdersRoundTripThroughAngles) {
  for (int32_t order = 0; order <= 6; ++order) {
    EXPECT_EQ(AnglesToMatrix(Vector(0, 0, 0), order), Matrix());
    const Vector r(0.3, -0.4, 0.5);
    const Matrix m = AnglesToMatrix(r, order);
    // Compares matrices, not angles, since the angles found may differ from r and still describe
    // the same rotation.
    ExpectMatrixNear(AnglesToMatrix(MatrixToAngles(m, order), order), m);
  }
  // The order decides which axis the first angle turns about: Y for order 6, X for order 2.
  ExpectMatrixNear(AnglesToMatrix(Vector(0.3, 0, 0), 6), RotationMatrixY(0.3));
  ExpectMatrixNear(AnglesToMatrix(Vector(0.3, 0, 0), 2), RotationMatrixX(0.3));
}

TEST(RotationTest, PitchOfAQuarterTurn) {
  // At a pitch of a quarter turn the first and third rotations share one axis, so only their
  // combination is defined. The test checks the pitch and the rebuilt matrix, not x and z.
  const Matrix m = AnglesToMatrix(Vector(0, kPi / 2, 0.25), 6);
  const Vector r = MatrixToAngles(m, 6);
  EXPECT_NEAR(r.y, kPi / 2, 1e-9);
  ExpectMatrixNear(AnglesToMatrix(r, 6), m);
}

TEST(RotationTest, NearestEquivalent) {
  // The first argument is the reference and the second the rotation to rewrite: a full turn of 2
  // pi comes back as 0.
  Vector r = NearestEquivalentAngles(Vector(0, 0, 0), Vector(2 * kPi, 0, 0), 6);
  EXPECT_NEAR(r.x, 0, 1e-12);
  // Adding pi to the outer angles and replacing the pitch p by pi - p leaves the rotation
  // unchanged, so (0, pi - 0.1, 0) can be written as (pi, 0.1, pi), right at the reference.
  r = NearestEquivalentAngles(Vector(kPi, 0.1, kPi), Vector(0, kPi - 0.1, 0), 6);
  EXPECT_NEAR(r.x, kPi, 1e-9);
  EXPECT_NEAR(r.y, 0.1, 1e-9);
  EXPECT_NEAR(r.z, kPi, 1e-9);
}

TEST(RotationTest, AxisAngleAndRepair) {
  Vector axis;
  double angle = 0;
  MatrixToAxisAngle(AxisAngleToMatrix(Vector(1, 0, 0), 0.7), &axis, &angle);
  // The axis comes back negated with the same angle: the two functions count turns in opposite
  // directions, so the axis must be flipped before it is fed back.
  EXPECT_NEAR(axis.x, -1, 1e-12);
  EXPECT_NEAR(angle, 0.7, 1e-12);
  ExpectMatrixNear(AxisAngleToMatrix(Vector(0, 0, 1), 0.4), RotationMatrixZ(0.4));
  Matrix broken;
  broken.v1 = {2, 0, 0};
  broken.v2 = {0, 3, 0};
  broken.v3 = {0, 0, 0};
  broken.off = {1, 2, 3};
  const Matrix fixed = RepairMatrix(broken);
  EXPECT_NEAR(Length(fixed.v1), 2, 1e-12);
  EXPECT_NEAR(Length(fixed.v2), 3, 1e-12);
  // Only the axis without length is replaced, by one of length 1; the lengths 2 and 3 and the
  // offset survive.
  EXPECT_NEAR(Length(fixed.v3), 1, 1e-12);
  EXPECT_EQ(fixed.off, broken.off);
  Matrix fine = AnglesToMatrix(Vector(0.1, 0.2, 0.3), 3);
  EXPECT_EQ(RepairMatrix(fine), fine);
}

TEST(MatrixTest, InverseUndoesTheMatrix) {
  Matrix m = AnglesToMatrix(Vector(0.2, 0.7, -1.1), 0) * ScaleMatrix(Vector(2, 3, 4));
  m.off = {5, -6, 7};
  const Vector p(1.5, -2, 0.25);
  const Vector q = MatrixInverse(m) * (m * p);
  EXPECT_NEAR(q.x, p.x, 1e-9);
  EXPECT_NEAR(q.y, p.y, 1e-9);
  EXPECT_NEAR(q.z, p.z, 1e-9);
  Matrix flat;
  flat.v3 = {0, 0, 0};
  // A matrix without an inverse answers the identity, so the result alone does not reveal the
  // failure.
  EXPECT_EQ(MatrixInverse(flat), Matrix());
  // The named forms: the product, the inverse and the exact comparison,
  // which a NaN never passes.
  EXPECT_TRUE(Matrix::Equal(Matrix::Mul(Matrix::Invert(m), m), MatrixInverse(m) * m));
  EXPECT_TRUE(Matrix::Equal(Matrix::Invert(flat), Matrix()));
  Matrix odd;
  odd.off.x = std::nan("");
  EXPECT_FALSE(Matrix::Equal(odd, odd));
}

TEST(RandomTest, SequenceFromTheSeed) {
  Random r;
  r.Init(0);
  EXPECT_DOUBLE_EQ(r.NextUniform(), 69069 / 2147483649.0);
  Random fresh;
  Random seeded;
  seeded.Init(100);
  // A generator that was never seeded starts as if seeded with 100, so its sequence is repeatable
  // too.
  EXPECT_EQ(fresh.NextUniform(), seeded.NextUniform());
  for (int i = 0; i < 1000; ++i) {
    double u = r.NextUniform();
    ASSERT_GE(u, 0.0);
    ASSERT_LT(u, 1.0);
  }
  const double g1 = r.NextGaussianSigned();
  const double g2 = r.NextGaussianSigned();
  EXPECT_NE(g1, g2);
  // The seeding and drawing names the range colours use are the same steps.
  Random named;
  named.SetSeed(0);
  EXPECT_DOUBLE_EQ(named.Get01(), 69069 / 2147483649.0);
}

TEST(VectorTest, GetNormalizedAnswersZeroForALengthOfZero) {
  struct Case {
    Vector in, out;
  } cases[] = {{{0, 3, 4}, {0, 0.6, 0.8}},
               {{-2, 0, 0}, {-1, 0, 0}},
               {{0, 0, 0}, {0, 0, 0}},
               {{1e-200, 0, 0}, {0, 0, 0}}};
  // In the last row the square of 1e-200 underflows to 0, so the computed length is 0 and the
  // answer is the zero vector, not (1, 0, 0).
  for (const Case& c : cases) {
    const Vector n = Vector::GetNormalized(c.in);
    EXPECT_NEAR(n.x, c.out.x, 1e-15);
    EXPECT_NEAR(n.y, c.out.y, 1e-15);
    EXPECT_NEAR(n.z, c.out.z, 1e-15);
    EXPECT_EQ(n.x, c.out.x) << c.in.x;
  }
  // The single-precision form.
  const Vector32 n = Vector32::GetNormalized(Vector32{0, 3, 4});
  EXPECT_FLOAT_EQ(n.y, 0.6f);
  EXPECT_FLOAT_EQ(n.z, 0.8f);
  EXPECT_EQ(Vector32::GetNormalized(Vector32{}).x, 0.0f);
}

TEST(ColourTest, ModelConversions) {
  double h, s, v, r, g, b;
  RGBToHSV(1, 0, 0, &h, &s, &v);
  EXPECT_EQ(h, 0);
  EXPECT_EQ(s, 1);
  EXPECT_EQ(v, 1);
  RGBToHSV(0.5, 0.5, 0.5, &h, &s, &v);
  // Grey has no hue, as its largest and smallest components are equal; 0 is answered instead of a
  // division by zero.
  EXPECT_EQ(h, 0);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(v, 0.5);
  // Hue runs from 0 to 1 for the full circle, so 1 is red again, just like 0.
  HSVToRGB(1, 1, 1, &r, &g, &b);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 0);
  RGBToHSL(0.5, 0.5, 0.5, &h, &s, &v);
  EXPECT_EQ(v, 0.5);
  EXPECT_EQ(s, 0);
  HSLToRGB(0, 1, 0.5, &r, &g, &b);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(g, 0);
  EXPECT_EQ(b, 0);
  RGBToHSV(0.2, 0.6, 0.4, &h, &s, &v);
  HSVToRGB(h, s, v, &r, &g, &b);
  EXPECT_NEAR(r, 0.2, 1e-12);
  EXPECT_NEAR(g, 0.6, 1e-12);
  EXPECT_NEAR(b, 0.4, 1e-12);
}

}  // namespace

// Orthogonal axes of one length; a shear of unit axes is not.
TEST(RotationTest, OrthogonalWithEqualScale) {
  const struct {
    Vector v1, v2, v3;
    bool orthogonal, equal;
  } rows[] = {
      {Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1), true, true},
      {Vector(2, 0, 0), Vector(0, 2, 0), Vector(0, 0, 2), true, true},
      {Vector(1, 0, 0), Vector(0, 2, 0), Vector(0, 0, 1), true, false},
      {Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 3), true, false},
      {Vector(1, 0, 0), Vector(0.6, 0.8, 0), Vector(0, 0, 1), false, false},
  };
  for (const auto& row : rows) {
    Matrix m;
    m.v1 = row.v1;
    m.v2 = row.v2;
    m.v3 = row.v3;
    // The sheared row has axes of length 1, but v1 and v2 have a dot product of 0.6, so checking
    // lengths alone would miss it.
    EXPECT_EQ(IsOrthogonal(m), row.orthogonal) << row.v2.y << " " << row.v3.z;
    EXPECT_EQ(IsOrthogonalEqualScale(m), row.equal) << row.v2.y << " " << row.v3.z;
  }
}
