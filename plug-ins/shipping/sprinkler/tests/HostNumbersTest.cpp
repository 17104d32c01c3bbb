// The host's number styles and its calculator (routine 367), as the units
// service uses them.
#include <string>

#include "HostRoutines.h"
#include "ISDK.h"
#include "SprinklerFixture.h"

namespace {

// Runs the host's text-to-number and number-to-text routines from inside the module, each test
// wrapping its calls in AsModule, and compares the results with literals. One test calls
// JD_StringToNumber directly, the other goes through gSDK, where the style number decides which
// texts are written and accepted.
class HostNumbersTest : public SprinklerTest {};

TEST_F(HostNumbersTest, TheCalculatorTakesArithmeticOnly) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  } cases[] = {
      {"1.500000*2", true, 3},      {"2*(3+4)", true, 14},  {"-(2)--3", true, 1},     {" 7 / 2 ", true, 3.5},
      {"1e3/4", true, 250},         {"3/0", false, 0},      {"2*", false, 0},         {"(1", false, 0},
      {"1)", false, 0},             {"x", false, 0},        {"sqrt(4)", false, 0},    {"1;2", false, 0},
      {"", false, 0},               {"1e999", false, 0},    {"2 3", false, 0},
  };
  AsModule([&] {
    for (const Case& c : cases) {
      // No case expects -1, so a refusal that wrote a result would show.
      double v = -1;
      EXPECT_EQ(JD_StringToNumber(gHostCallBack, 0, TXString(c.text), &v), c.ok) << c.text;
      if (c.ok) {
        EXPECT_DOUBLE_EQ(v, c.value) << c.text;
      } else {
        EXPECT_EQ(v, -1) << c.text;  // a refused text leaves the value
      }
    }
    // Nesting is bounded: deep parentheses are refused, not recursed into.
    std::string deep(100000, '(');
    double v = 0;
    EXPECT_FALSE(JD_StringToNumber(gHostCallBack, 0, TXString(deep + "1"), &v));
  });
}

TEST_F(HostNumbersTest, StylesFormatAndParse) {
  AsModule([&] {
    TXString out;
    gSDK->FormatNumber(1, 2, 0, 12.5, out);
    EXPECT_EQ(out.GetStdString(), "12.5");
    // Trailing zeros are dropped: 0.001 rounded to two places gives "0", not "0.00".
    gSDK->FormatNumber(1, 2, 0, 0.001, out);
    EXPECT_EQ(out.GetStdString(), "0");
    gSDK->FormatNumber(0, 2, 0, 2.6, out);
    EXPECT_EQ(out.GetStdString(), "2.6");
    gSDK->FormatNumber(0, 8, 0, 1.0 / 12, out);
    EXPECT_EQ(out.GetStdString(), "0.08333333");
    gSDK->FormatNumber(0, 0, 0, 2.6, out);
    EXPECT_EQ(out.GetStdString(), "3");
    gSDK->FormatNumber(4, 6, 0, 12.75, out);
    EXPECT_EQ(out.GetStdString(), "12 3/4");
    // Style 4 writes 12.75 as a fraction, but 0.3 stays decimal.
    gSDK->FormatNumber(4, 6, 0, 0.3, out);
    EXPECT_EQ(out.GetStdString(), "0.3");
    double v = 0;
    EXPECT_TRUE(gSDK->ParseNumber(4, "3 1/2", v));
    EXPECT_EQ(v, 3.5);
    // Style 5 reads a unit and returns millimetres: 2 m is 2000, and half an inch is 0.5 * 25.4 =
    // 12.7.
    EXPECT_TRUE(gSDK->ParseNumber(5, "2m", v));
    EXPECT_EQ(v, 2000);
    EXPECT_TRUE(gSDK->ParseNumber(5, "1/2\"", v));
    EXPECT_EQ(v, 12.7);
    // Style 0 takes a bare number, so a unit suffix is refused.
    EXPECT_FALSE(gSDK->ParseNumber(0, "12 mm", v));
    EXPECT_FALSE(gSDK->ParseNumber(0, "nan", v));
    EXPECT_TRUE(gSDK->ParseNumber(6, "45\xC2\xB0", v));
    EXPECT_EQ(v, 45);
  });
}

}  // namespace
