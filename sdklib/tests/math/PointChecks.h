// Small helpers of the geometry tests: host points from coordinates, and
// point checks within a tolerance.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "HostTypes.h"
#include "ydfc/math/YDPoint2D.h"

inline constexpr double kPiRef = 3.14159265358979323846;

inline WorldPt P(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}

inline void ExpectPt(const WorldPt& p, double x, double y, double tol, const std::string& what = "") {
  EXPECT_NEAR(p.x, x, tol) << what;
  EXPECT_NEAR(p.y, y, tol) << what;
}

inline void ExpectPt(const YDFC::Math::YDPoint2D& p, double x, double y, double tol, const std::string& what = "") {
  EXPECT_NEAR(p.x, x, tol) << what;
  EXPECT_NEAR(p.y, y, tol) << what;
}
