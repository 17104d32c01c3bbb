#include <gtest/gtest.h>

#include <cmath>

#include "ydfc/math/MathUtils.h"
#include "ydfc/math/YDPoint2D.h"

using namespace YDFC::Math;

TEST(MathUtils, Placeholder) { EXPECT_TRUE(MathUtils::IsNearlyEqual(0, 0.25, 0.5)); }
