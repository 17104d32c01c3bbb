/*
 * Checks small numeric helpers against literal arguments and results worked out by hand: tolerance
 * comparisons, angles in degrees, interpolation and random draws. Tables of cases run through one
 * loop, which streams the label or input so that a failure names its row. Exact comparison is used
 * where the result must carry no rounding, and a tolerance where the C library is the reference.
 * The tests share no data except the state of the C random generator, which the random test seeds
 * itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "ydfc/math/MathUtils.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPoint3D.h"

using namespace YDFC::Math;

// Each margin is read as a shift of the limit: 0.9 passes as greater or nearly equal to 1 with
// 0.2, being 0.1 short, while 0.7 is 0.3 short and fails. The values 0.5 and 0.25 are exact in
// binary, so the case at eps tests the strict comparison and not rounding.
TEST(MathUtils, ComparisonsAreStrictOrShiftedAsStated) {
  struct Case {
    const char* what;
    bool got, want;
  } cases[] = {
      {"IsNearlyEqual at eps", MathUtils::IsNearlyEqual(0, 0.5, 0.5), false},
      {"IsNearlyEqual below eps", MathUtils::IsNearlyEqual(0, 0.25, 0.5), true},
      {"IsGreaterOrNearlyEqual within", MathUtils::IsGreaterOrNearlyEqual(0.9, 1, 0.2), true},
      {"IsGreaterOrNearlyEqual beyond", MathUtils::IsGreaterOrNearlyEqual(0.7, 1, 0.2), false},
      {"IsDefinitelyGreater within", MathUtils::IsDefinitelyGreater(1.1, 1, 0.2), false},
      {"IsDefinitelyGreater beyond", MathUtils::IsDefinitelyGreater(1.3, 1, 0.2), true},
      {"IsDefinitelyLess within", MathUtils::IsDefinitelyLess(0.9, 1, 0.2), false},
      {"IsLessOrNearlyEqual within", MathUtils::IsLessOrNearlyEqual(1.1, 1, 0.2), true},
      {"IsBetween descending", MathUtils::IsBetween(5, 10, 0, 1e-7), true},
      {"IsBetween ascending", MathUtils::IsBetween(5, 0, 10, 1e-7), true},
      {"IsBetween just beyond the end", MathUtils::IsBetween(10.00000005, 0, 10, 1e-7), true},
      {"IsBetween beyond", MathUtils::IsBetween(10.5, 0, 10, 1e-7), false},
      {"IsBetween NaN", MathUtils::IsBetween(std::nan(""), 0, 10, 1e-7), false},
      {"point box test, not distance",
       MathUtils::IsNearlyEqual(YDPoint2D(0, 0), YDPoint2D(0.09, 0.09), 0.1), true},
      {"3D per coordinate", MathUtils::IsNearlyEqual(YDPoint3D(0, 0, 0), YDPoint3D(0, 0, 0.1), 0.1), false},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;
}

TEST(MathUtils, DirectionAngle360) {
  struct Case {
    double x, y, want;
  } cases[] = {{0, -3, 270}, {0, 3, 90}, {0, 0, 0}, {-1, 0, 180}, {1, -1, 315}, {1e-14, 1, 90}, {1, 1, 45}};
  // The row with x = 1e-14 needs that x taken as zero: the true angle is about 5.7e-13 degrees
  // below 90, more than the four units in the last place that EXPECT_DOUBLE_EQ allows.
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(MathUtils::DirectionAngle360(YDPoint2D(0, 0), YDPoint2D(c.x, c.y)), c.want) << c.x << "," << c.y;
}

TEST(MathUtils, DegreeTrigonometryIsExactAtTheAxes) {
  EXPECT_EQ(MathUtils::SinDeg(-90), -1);
  EXPECT_EQ(MathUtils::SinDeg(450), 1);
  EXPECT_EQ(MathUtils::SinDeg(90), 1);
  // Converting to radians and calling std::sin would give about 1.2e-16 here, so the axes need
  // exact results of their own.
  EXPECT_EQ(MathUtils::SinDeg(180), 0);
  EXPECT_EQ(MathUtils::CosDeg(180), -1);
  EXPECT_EQ(MathUtils::CosDeg(-360), 1);
  const double z = MathUtils::SinDeg(360);
  // A negative zero compares equal to 0, so this line passes for either sign and the signbit check
  // below tells them apart.
  EXPECT_EQ(z, 0);
  EXPECT_TRUE(std::signbit(z)) << "sin 360 is a negative zero";
}

TEST(MathUtils, DegreeTrigonometryAgreesWithTheLibraryOverItsRange) {
  // The step 7.25 is exact in binary, so the angle gathers no error over the loop, which covers
  // negative angles and several full turns.
  for (double a = -720; a <= 1080; a += 7.25) {
    const double r = a * 3.14159265358979323846 / 180;
    EXPECT_NEAR(MathUtils::SinDeg(a), std::sin(r), 1e-12) << a;
    EXPECT_NEAR(MathUtils::CosDeg(a), std::cos(r), 1e-12) << a;
  }
}

TEST(MathUtils, SmallNumericUtilities) {
  // Zero and tiny negatives count as positive; the change to -1 lies between -1e-8 and -2e-7.
  EXPECT_EQ(MathUtils::SignOf(-1e-8), 1);
  EXPECT_EQ(MathUtils::SignOf(0), 1);
  EXPECT_EQ(MathUtils::SignOf(-2e-7), -1);
  EXPECT_DOUBLE_EQ(MathUtils::InterpolateByDistance(10, 20, 4, 1), 12.5);
  EXPECT_DOUBLE_EQ(MathUtils::InterpolateByDistance(20, 10, 4, 1), 17.5);
  // Plain interpolation would give 10.00000125, so a distance this short must return the first
  // value itself.
  EXPECT_EQ(MathUtils::InterpolateByDistance(10, 20, 4, 5e-7), 10);
  EXPECT_EQ(MathUtils::RadToDeg(1), 57.29577951308232);
  EXPECT_EQ(MathUtils::DegToRad(1), 0.017453292519943295);
}

TEST(MathUtils, RandomInRangeStaysInsideAndDrawsNothingForAPoint) {
  std::srand(7);
  const int first = std::rand();
  // Seeding again replays the same sequence, so the next rand() equals the first number unless
  // RandomInRange has used it up.
  std::srand(7);
  EXPECT_EQ(MathUtils::RandomInRange(3, 3), 3);
  EXPECT_EQ(std::rand(), first) << "no number drawn for an empty range";
  for (int i = 0; i < 1000; ++i) {
    // The limits are passed in descending order, which the function has to accept.
    const double v = MathUtils::RandomInRange(5, 1);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, 5);
  }
}

TEST(MathUtils, FineEqualIsAbsoluteNearZeroAndRelativeElsewhere) {
  EXPECT_TRUE(FineEqual(0, 1e-13));
  EXPECT_FALSE(FineEqual(0, 2e-13));
  // The difference is 1e-14 of the value here and 1e-12 in the next line, so the relative limit
  // lies between the two.
  EXPECT_TRUE(FineEqual(1e6, 1e6 + 1e-8));
  EXPECT_FALSE(FineEqual(1e6, 1e6 + 1e-6));
  EXPECT_TRUE(FineIsZero(-1e-13));
}
