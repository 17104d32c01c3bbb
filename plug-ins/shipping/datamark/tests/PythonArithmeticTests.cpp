// The evaluator's arithmetic against exact rational arithmetic: Python's
// fractions compute random integer expressions, the evaluator's numeric
// result must match to double precision.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>

#include "DatamarkTestHost.h"
#include "datamark/formula/formulaparser.h"

using namespace Datamark::Formula;

namespace {

TEST_F(DatamarkHostTest, ArithmeticMatchesExactFractions) {
  std::string output = CommandOutput(std::string("/usr/bin/python3 '") + DATAMARK_PYTHON_SCRIPT + "' 2026 1500 2>&1");
  std::istringstream lines(output);
  std::string line;
  int compared = 0, undefined = 0;
  while (std::getline(lines, line)) {
    size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << output.substr(0, 400);
    std::string expression = line.substr(0, tab), exact = line.substr(tab + 1);
    CFormulaParser parser(CFormulaLexer(TXString(expression.c_str())), nullptr);
    parser.GetText();
    CQuantity result = parser.GetNumericResult();
    ASSERT_TRUE(result.recorded) << expression;
    if (exact == "undefined") {
      // Division by zero: the floating-point quotient, inf or NaN.
      EXPECT_FALSE(std::isfinite(result.value) && result.valid && std::fabs(result.value) < 1e300) << expression;
      ++undefined;
      continue;
    }
    size_t slash = exact.find('/');
    double expected = std::stod(exact.substr(0, slash)) / std::stod(exact.substr(slash + 1));
    ASSERT_TRUE(result.valid) << expression;
    EXPECT_NEAR(result.value, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << expression;
    ++compared;
  }
  EXPECT_GT(compared, 1000) << output.substr(0, 400);
}

}  // namespace
