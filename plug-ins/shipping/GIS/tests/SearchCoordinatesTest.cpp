// Typed coordinates in the search-location dialog.
#include <gtest/gtest.h>

#include "ESRI/SearchCoordinates.h"

using namespace ESRI;

TEST(SearchCoordinatesTest, PairsSplitAtTheSeparatorsAndIgnoreWhatFollowsANumber) {
  double a = 0, b = 0;
  ASSERT_TRUE(ParseCoordinatePair("48.2N, 16.37W", a, b));
  EXPECT_DOUBLE_EQ(a, 48.2);
  EXPECT_DOUBLE_EQ(b, 16.37);
  // An E after the number is what follows it, not an exponent.
  ASSERT_TRUE(ParseCoordinatePair("48.2N, 16.37E", a, b));
  EXPECT_DOUBLE_EQ(a, 48.2);
  EXPECT_DOUBLE_EQ(b, 16.37);
  // The separators are a comma, semicolon, colon, slash or backslash. Blanks around them are
  // skipped, and the doubled comma still leaves just two numbers.
  for (const char* t : {"48.2;16.37", "48.2 : 16.37", "48.2/16.37", "48.2\\16.37", "  48.2 ,, 16.37  "}) {
    ASSERT_TRUE(ParseCoordinatePair(t, a, b)) << t;
    EXPECT_DOUBLE_EQ(a, 48.2) << t;
    EXPECT_DOUBLE_EQ(b, 16.37) << t;
  }
  // A blank alone separates too. An e followed by digits is an exponent, so -1e1 reads as -10.
  ASSERT_TRUE(ParseCoordinatePair("-33.9 -1e1", a, b));
  EXPECT_DOUBLE_EQ(b, -10.0);
}

TEST(SearchCoordinatesTest, TextsThatAreNoPairFail) {
  // Values no text below contains, so the checks after the loop show that a failed parse leaves
  // both outputs untouched.
  double a = 7, b = 8;
  // Decimal commas fail because the comma separates: "48,2 16,3" yields four numbers. 1e999
  // overflows a double and is refused like inf.
  for (const char* t : {"", "48.2", "Vienna", "1 2 3", "N48 E16", "48,2 16,3", "inf 3", "nan 3", "1e999 3"}) {
    EXPECT_FALSE(ParseCoordinatePair(t, a, b)) << t;
  }
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 8);
}

TEST(SearchCoordinatesTest, OnlyOrdersWithinNinetyAndOneHundredEightyArePlaces) {
  auto both = TypedCoordinateResults("48.2 16.37");
  ASSERT_EQ(both.size(), 2u);
  EXPECT_EQ(both[0].order, 1);
  EXPECT_DOUBLE_EQ(both[0].latitude, 48.2);
  EXPECT_EQ(both[1].order, 2);
  EXPECT_DOUBLE_EQ(both[1].latitude, 16.37);
  // 120 can't be a latitude, so just order 1 (latitude first) remains.
  auto one = TypedCoordinateResults("48.2 120");
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].order, 1);
  auto swapped = TypedCoordinateResults("-170 45");
  ASSERT_EQ(swapped.size(), 1u);
  EXPECT_EQ(swapped[0].order, 2);
  EXPECT_DOUBLE_EQ(swapped[0].latitude, 45);
  EXPECT_TRUE(TypedCoordinateResults("91 181").empty());
  EXPECT_TRUE(TypedCoordinateResults("200 300").empty());
  // Both limits are inclusive.
  EXPECT_EQ(TypedCoordinateResults("90 -180").size(), 1u);
  EXPECT_TRUE(TypedCoordinateResults("Vienna").empty());
}
