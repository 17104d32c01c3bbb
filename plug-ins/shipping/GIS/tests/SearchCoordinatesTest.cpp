// Typed coordinates in the search-location dialog.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "ESRI/SearchCoordinates.h"

using namespace ESRI;

TEST(SearchCoordinatesTest, PairsSplitAtTheSeparatorsAndIgnoreWhatFollowsANumber) {
  double a = 0, b = 0;
  ASSERT_TRUE(ParseCoordinatePair("48.2N, 16.37W", a, b));
  EXPECT_DOUBLE_EQ(a, 48.2);
  EXPECT_DOUBLE_EQ(b, 16.37);
  for (const char* t : {"48.2;16.37", "48.2 : 16.37", "48.2/16.37", "48.2\\16.37", "  48.2 ,, 16.37  "}) {
    ASSERT_TRUE(ParseCoordinatePair(t, a, b)) << t;
    EXPECT_DOUBLE_EQ(a, 48.2) << t;
    EXPECT_DOUBLE_EQ(b, 16.37) << t;
  }
  ASSERT_TRUE(ParseCoordinatePair("-33.9 -1e1", a, b));
  EXPECT_DOUBLE_EQ(b, -10.0);
}

TEST(SearchCoordinatesTest, TextsThatAreNoPairFail) {
  double a = 7, b = 8;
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
  auto one = TypedCoordinateResults("48.2 120");
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].order, 1);
  auto swapped = TypedCoordinateResults("-170 45");
  ASSERT_EQ(swapped.size(), 1u);
  EXPECT_EQ(swapped[0].order, 2);
  EXPECT_DOUBLE_EQ(swapped[0].latitude, 45);
  EXPECT_TRUE(TypedCoordinateResults("91 181").empty());
  EXPECT_TRUE(TypedCoordinateResults("200 300").empty());
  EXPECT_EQ(TypedCoordinateResults("90 -180").size(), 1u);
  EXPECT_TRUE(TypedCoordinateResults("Vienna").empty());
}

// GeodSolve -i's distance in metres between two points.
static double GeodSolveMetres(double lat1, double lon1, double lat2, double lon2) {
  char command[200];
  std::snprintf(command, sizeof command, "echo '%.12f %.12f %.12f %.12f' | GeodSolve -i -p 9", lat1, lon1, lat2, lon2);
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command, "r"), pclose);
  double azi1 = 0, azi2 = 0, s12 = -1;
  if (!pipe || std::fscanf(pipe.get(), "%lf %lf %lf", &azi1, &azi2, &s12) != 3) return -1;
  return s12;
}

TEST(SearchCoordinatesTest, DistancesAgreeWithGeodSolveWithinAMillimetre) {
  struct Pair { double lat1, lon1, lat2, lon2; };
  for (const Pair& p : {Pair{51.45, 9.0, 48.2, 16.37}, Pair{51.45, 9.0, 51.4501, 9.0001}, Pair{0.5, 0.5, -33.9, 151.2},
                        Pair{-45, -70, 40.7, -74.0}, Pair{10, 170, 10, -170}}) {
    double mm = -1;
    ASSERT_TRUE(GeographicDistanceMM(p.lat1, p.lon1, p.lat2, p.lon2, mm));
    const double metres = GeodSolveMetres(p.lat1, p.lon1, p.lat2, p.lon2);
    ASSERT_GT(metres, 0);
    EXPECT_NEAR(mm, metres * 1000.0, 1.0) << p.lat2 << " " << p.lon2;
  }
  double mm = 5;
  ASSERT_TRUE(GeographicDistanceMM(51.45, 9.0, 51.45, 9.0, mm));
  EXPECT_NEAR(mm, 0.0, 1e-6);
  mm = 5;
  EXPECT_FALSE(GeographicDistanceMM(91, 9.0, 51.45, 9.0, mm));
  EXPECT_FALSE(GeographicDistanceMM(51.45, 9.0, 51.45, 181, mm));
  EXPECT_FALSE(GeographicDistanceMM(51.45, 9.0, std::nan(""), 9.0, mm));
  EXPECT_EQ(mm, 5);
}
