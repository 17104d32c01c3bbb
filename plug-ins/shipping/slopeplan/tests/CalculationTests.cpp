// Heights and slope from every pair of input kinds, and the slope texts.
#include <cmath>
#include <cstdlib>
#include <string>

#include "GradeTestHost.h"
#include "Win32Text.h"

namespace {

// The fixture adds nothing of its own; it is there because grade_heights_and_slope takes the
// host's call-back block.
class CalculationTest : public GradeTest {};

// One row gives the inputs and the record expected after the calculation. The kinds f and e are 0
// start height, 1 end height, 2 falling and 3 rising slope, 4 falling and 5 rising ratio, 6 height
// difference.
struct Case {
  const char* name;
  int16_t f, e;
  // Heights are in metres, and so is D, although it fills m_neigung_in_cm: 100 down to 99.8 is
  // -0.2. The slope s is in percent and carries no sign for the direction.
  double h1, h2, s, D, v1, v2;  // inputs
  // The direction shows in the sign of xD alone. xv2 is the ratio's second number for a first of
  // 1, so 100 / 2 % is 50 and 100 / 5 % is 20; a level grade has 0 there, not a division by zero.
  double xh1, xh2, xs, xD, xv2;  // expected
};

// A grade of 10 m: 2 % over it is 0.20 m.
const Case kCases[] = {
    {"heights falling", 0, 1, 100, 99.8, 0, 0, 1, 1, 100, 99.8, 2, -0.2, 50},
    {"heights rising", 0, 1, 99.8, 100, 0, 0, 1, 1, 99.8, 100, 2, 0.2, 50},
    {"heights either order", 1, 0, 100, 99.8, 0, 0, 1, 1, 100, 99.8, 2, -0.2, 50},
    {"start and falling slope", 0, 2, 100, 0, 2, 0, 1, 1, 100, 99.8, 2, -0.2, 50},
    {"falling slope and start", 2, 0, 100, 0, 2, 0, 1, 1, 100, 99.8, 2, -0.2, 50},
    {"start and rising slope", 0, 3, 100, 0, 2, 0, 1, 1, 100, 100.2, 2, 0.2, 50},
    {"start and falling ratio", 0, 4, 100, 0, 0, 0, 1, 50, 100, 99.8, 2, -0.2, 50},
    {"start and rising ratio", 0, 5, 100, 0, 0, 0, 1, 50, 100, 100.2, 2, 0.2, 50},
    {"start and difference", 0, 6, 100, 0, 0, -0.5, 1, 1, 100, 99.5, 5, -0.5, 20},
    {"end and falling slope", 1, 2, 0, 99.8, 2, 0, 1, 1, 100, 99.8, 2, -0.2, 50},
    {"end and rising slope", 1, 3, 0, 100.2, 2, 0, 1, 1, 100, 100.2, 2, 0.2, 50},
    {"end and falling ratio", 1, 4, 0, 99.8, 0, 0, 1, 50, 100, 99.8, 2, -0.2, 50},
    {"end and rising ratio", 1, 5, 0, 100.2, 0, 0, 1, 50, 100, 100.2, 2, 0.2, 50},
    {"end and difference", 1, 6, 0, 99.5, 0, -0.5, 1, 1, 100, 99.5, 5, -0.5, 20},
    {"zero slope", 0, 2, 100, 0, 0, 0, 1, 1, 100, 100, 0, 0, 0},
    {"zero ratio", 0, 4, 100, 0, 7, 0, 1, 0, 100, 100, 0, 0, 0},
    {"two slopes change nothing", 2, 3, 100, 90, 2, 0.3, 1, 7, 100, 90, 2, 0.3, 7},
    {"equal kinds change nothing", 0, 0, 100, 90, 2, 0.3, 1, 7, 100, 90, 2, 0.3, 7},
};

// Legs of 6000 and 8000 mm make a 10000 mm grade, so a length taken from one coordinate alone
// would fail the tests.
hoehenpunkte TenMetres() {
  hoehenpunkte r;
  r.m_start_pkt = hb_point{0, 0};
  r.m_end_pkt = hb_point{6000, 8000};
  return r;
}

TEST_F(CalculationTest, EveryPairOfInputKinds) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    hoehenpunkte r = TenMetres();
    // The kinds go into the _orig members only. The first switch of the calculation makes it start
    // from these, and the checks of m_pop_ausw_1 and m_pop_ausw_2 below show that they arrive in
    // the working kinds.
    r.m_pop_ausw_1_orig = c.f, r.m_pop_ausw_2_orig = c.e;
    r.m_pkt_1 = c.h1, r.m_pkt_2 = c.h2, r.m_neigung_in_proz = c.s, r.m_neigung_in_cm = c.D;
    r.m_verh_1 = c.v1, r.m_verh_2 = c.v2;
    kxerror calc;
    EXPECT_TRUE(grade_heights_and_slope(r, calc, gHostCallBack, true, false, false).is_ok());
    EXPECT_NEAR(r.m_pkt_1, c.xh1, 1e-9);
    EXPECT_NEAR(r.m_pkt_2, c.xh2, 1e-9);
    EXPECT_NEAR(r.m_neigung_in_proz, c.xs, 1e-9);
    EXPECT_NEAR(r.m_neigung_in_cm, c.xD, 1e-9);
    EXPECT_NEAR(r.m_verh_2, c.xv2, 1e-9);
    // 10000 mm are 1000 cm. The length is expected in every row, also in those whose pair of kinds
    // leaves heights and slope as they were.
    EXPECT_NEAR(r.m_laenge_in_cm, 1000, 1e-9);
    EXPECT_EQ(r.m_pop_ausw_1, c.f);
    EXPECT_EQ(r.m_pop_ausw_2, c.e);
  }
}

// With all switches off the two heights count whatever the kinds say: the second kind turns from 2
// to 1, and the slope of 2 % gives way to 1 m over 10 m, which is 10 %.
TEST_F(CalculationTest, WithoutSwitchesTheHeightsAreGiven) {
  hoehenpunkte r = TenMetres();
  r.m_pop_ausw_1 = 0, r.m_pop_ausw_2 = 2;
  r.m_pkt_1 = 100, r.m_pkt_2 = 101, r.m_neigung_in_proz = 2;
  kxerror calc;
  grade_heights_and_slope(r, calc, gHostCallBack, false, false, false);
  EXPECT_EQ(r.m_pop_ausw_1, 0);
  EXPECT_EQ(r.m_pop_ausw_2, 1);
  EXPECT_NEAR(r.m_neigung_in_proz, 10, 1e-9);
  EXPECT_NEAR(r.m_neigung_in_cm, 1, 1e-9);
}

TEST_F(CalculationTest, AFollowingHeightTakesTheOtherEnd) {
  // Start height and falling slope: the start follows, so the end height
  // and the slope are the given ones.
  hoehenpunkte r = TenMetres();
  r.m_pop_ausw_1 = 0, r.m_pop_ausw_2 = 2;
  r.m_pkt_1 = 0, r.m_pkt_2 = 99.8, r.m_neigung_in_proz = 2;
  kxerror calc;
  // The second switch lets the start height follow: 99.8 plus 2 % of 10 m is 100.
  grade_heights_and_slope(r, calc, gHostCallBack, false, true, false);
  EXPECT_NEAR(r.m_pkt_1, 100, 1e-9);
  // Both heights given: the end follows from the start and the difference's sign.
  hoehenpunkte q = TenMetres();
  q.m_pop_ausw_1 = 0, q.m_pop_ausw_2 = 1;
  // The positive difference only tells that the grade rises here; 2 % over 10 m gives the 0.2 m
  // added to the start, 100.2.
  q.m_pkt_1 = 100, q.m_pkt_2 = 0, q.m_neigung_in_proz = 2, q.m_neigung_in_cm = 0.2;
  grade_heights_and_slope(q, calc, gHostCallBack, false, false, true);
  EXPECT_NEAR(q.m_pkt_2, 100.2, 1e-9);
  // The kinds themselves stay for the next calculation.
  EXPECT_EQ(q.m_pop_ausw_2, 1);
}

// Without a length there is no slope to divide out, so the calculation must leave the record
// alone. The 123 is a marker showing that not even the length is rewritten, and the second kind
// stays 2 where a grade with a length would get 1.
TEST_F(CalculationTest, AZeroLengthChangesNothing) {
  hoehenpunkte r;
  r.m_start_pkt = r.m_end_pkt = hb_point{5, 5};
  r.m_pkt_1 = 1, r.m_pkt_2 = 2, r.m_laenge_in_cm = 123;
  kxerror calc;
  grade_heights_and_slope(r, calc, gHostCallBack, false, false, false);
  EXPECT_EQ(r.m_pkt_1, 1);
  EXPECT_EQ(r.m_neigung_in_proz, 2);
  EXPECT_EQ(r.m_laenge_in_cm, 123);
  EXPECT_EQ(r.m_pop_ausw_2, 2);
}

// Formats 0 to 4 are percent, per mille, n:1, 1:n and degrees. 2 % is 20 per mille, 50:1 and
// atan(0.02) = 1.146 degrees; a falling -2 % counts round the circle to 360 - 1.146 = 358.854. A
// zero slope writes 0 in the ratios, and four decimals or a format of 5 give an empty text.
TEST_F(CalculationTest, SlopeTexts) {
  const struct {
    double s;
    int16_t format, decimals;
    const char* text;
  } cases[] = {{2, 0, 2, "2.00%"},   {2, 1, 1, "20.0"},   {2, 2, 0, "50:1"}, {2, 3, 2, "1:50.00"},
               {2, 4, 3, "1.146"},   {0, 2, 1, "0.0:1"},  {0, 3, 0, "1:0"},  {2.5, 0, 4, ""},
               {2, 5, 2, ""},        {12.345, 0, 3, "12.345%"}, {-2, 4, 3, "358.854"}};
  for (const auto& c : cases) EXPECT_EQ(grade_slope_text(c.s, c.format, c.decimals).GetStdString(), c.text) << c.text;
}

// The number takes the user's decimal separator.
TEST_F(CalculationTest, SlopeTextsUseTheUsersDecimalSeparator) {
  const char* before = std::getenv(YDWin32::kUserLocaleVariable);
  // Copied at once, because the pointer from getenv may no longer hold once the environment
  // changes. An unset variable is kept as an empty string.
  const std::string saved = before ? before : "";
  YDWin32::SetUserLocale("de_DE");
  const struct {
    double s;
    int16_t format, decimals;
    const char* text;
  } cases[] = {{2, 0, 2, "2,00%"}, {2, 3, 2, "1:50,00"}, {0, 2, 1, "0,0:1"}, {2, 2, 0, "50:1"}};
  for (const auto& c : cases) EXPECT_EQ(grade_slope_text(c.s, c.format, c.decimals).GetStdString(), c.text) << c.text;
  // The checks above are EXPECT, which do not leave the test when they fail, so the locale is put
  // back for the tests that follow.
  YDWin32::SetUserLocale(saved.c_str());
}

}  // namespace

#include "HBNetwork.h"

namespace {

TEST(GradeCrossings, TouchingAtEndsIsAllowedEverythingElseConflicts) {
  const struct {
    const char* name;
    // Each segment is x and y of its start, then x and y of its end.
    grade_segment a, b;
    bool conflict;
  } cases[] = {
      {"common end point", {0, 0, 10, 0}, {10, 0, 10, 10}, false},
      {"proper crossing", {0, 0, 10, 10}, {0, 10, 10, 0}, true},
      {"end on the other's middle", {0, 0, 10, 0}, {5, 0, 5, 8}, true},
      {"apart", {0, 0, 10, 0}, {0, 1, 10, 1}, false},
      {"overlap on one line", {0, 0, 10, 0}, {6, 0, 14, 0}, true},
      {"on one line touching at an end", {0, 0, 10, 0}, {10, 0, 20, 0}, false},
      {"beyond the end", {0, 0, 10, 0}, {11, -5, 11, 5}, false},
      {"zero length", {5, 0, 5, 0}, {0, 0, 10, 0}, false},
  };
  for (const auto& c : cases) {
    // The answer holds one flag per segment in the order given, and a conflict marks both
    // partners.
    const std::vector<bool> out = grade_crossing_grades({c.a, c.b});
    EXPECT_EQ(out[0], c.conflict) << c.name;
    EXPECT_EQ(out[1], c.conflict) << c.name;
  }
  // Only the two that cross are marked.
  const std::vector<bool> three = grade_crossing_grades({{0, 0, 10, 10}, {0, 10, 10, 0}, {20, 0, 30, 0}});
  EXPECT_EQ(three, (std::vector<bool>{true, true, false}));
}

TEST(GradeCrossings, CriticalUnderTheGlobalLimits) {
  // The int constructor sets only the members' initial values, without the resources, which is
  // enough here. g carries the limits, o the grade being judged.
  hoehenpunkte g(0), o(0);
  g.neigung_von_glob = 1, g.neigung_bis_glob = 5, g.hoehe_von_glob = 100, g.hoehe_bis_glob = 110;
  o.m_neigung_in_proz = 6, o.m_pkt_1 = 105, o.m_pkt_2 = 111;
  // Bit 1 checks the slope, 2 the heights and 4 the crossing passed as the last argument; 8
  // switches the whole check on.
  g.m_flags_globals = 1 | 2 | 4;  // without 8 nothing is critical
  EXPECT_FALSE(grade_is_critical(g, o, true));
  g.m_flags_globals = 1 | 8;
  EXPECT_TRUE(grade_is_critical(g, o, false));
  o.m_neigung_in_proz = 5;  // the limit itself is inside
  EXPECT_FALSE(grade_is_critical(g, o, false));
  g.m_flags_globals = 2 | 8;
  EXPECT_TRUE(grade_is_critical(g, o, false));
  o.m_pkt_2 = 110;
  EXPECT_FALSE(grade_is_critical(g, o, false));
  g.m_flags_globals = 4 | 8;
  // Slope and heights are now within their limits, so the crossing argument alone decides.
  EXPECT_TRUE(grade_is_critical(g, o, true));
  EXPECT_FALSE(grade_is_critical(g, o, false));
}

// The object's lengths: the plan length between the points and the length
// along the surface, which climbs the height difference (metres to mm).
TEST(GradeValues, TheSurfaceLengthClimbsTheHeightDifference) {
  hoehenpunkte r;
  r.m_start_pkt = hb_point{0, 0};
  r.m_end_pkt = hb_point{3000, 0};
  // Climbing 4 m, or 4000 mm, over 3000 mm in plan gives a surface length of 5000 mm.
  r.m_pkt_1 = 100, r.m_pkt_2 = 104;
  gefaelle_parameter v;
  grade_record_to_values(r, nullptr, v);
  EXPECT_NEAR(v.proj_laenge, 3000, 1e-9);
  EXPECT_NEAR(v.flaeche_laenge, 5000, 1e-9);
  EXPECT_NEAR(v.hoehe_1, 100000, 1e-9);
  EXPECT_NEAR(v.hoehe_2, 104000, 1e-9);
}

}  // namespace
