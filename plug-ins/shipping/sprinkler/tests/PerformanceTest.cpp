// Performance texts: strict JSON (checked against Python's reader with a
// duplicate-detecting hook and a refusal of numbers beyond the doubles), the row rules, and the lookup rule.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "data/Performance.h"

namespace {

using namespace Irrigation::Data;

struct JsonCase {
  const char* text;
  bool accepted;
};

const JsonCase kJsonCases[] = {
    {R"({"data":[]})", true},
    {R"({"data":[{"Pressure":"30 psi","Flow":"1.5"}]})", true},
    {R"( {"a":1} )", true},
    {R"({"data":[{"Pressure":"30","Pressure":"40"}]})", false},  // a member twice
    {R"({"a":1,"a":2})", false},
    {R"({"a":{"b":1},"c":{"b":2}})", true},                      // the same name in two objects
    {R"({"a":1}{"b":2})", false},                                 // two top-level values
    {R"({"a":1} x)", false},                                      // trailing tokens
    {R"({"a":1,})", false},
    {R"({"a":'x'})", false},
    {R"({"a":"x)", false},
    {R"({"a":[1,2,]})", false},
    {R"([1,2,3])", true},
    {R"("text")", true},
    {R"({"a":NaN})", false},
    {R"({"a":1e400})", false},                                    // beyond the doubles
    {"", false},
};

TEST(PerformanceText, StrictReadingAcceptsAndRejectsAsPythonWithDuplicateCheck) {
  for (const JsonCase& c : kJsonCases) {
    PerformanceJson value;
    EXPECT_EQ(ParsePerformanceText(TXString(c.text), value), c.accepted) << c.text;
  }
}

TEST(PerformanceText, PythonsReaderAgreesOnTheCases) {
  // Python's json with a hook that refuses repeated member names; NaN and
  // infinities, which Python takes by default, are refused as in strict JSON.
  for (const JsonCase& c : kJsonCases) {
    if (!*c.text) continue;
    std::string script =
        "import json,sys\n"
        "def hook(pairs):\n"
        "  keys=[k for k,_ in pairs]\n"
        "  if len(keys)!=len(set(keys)): raise ValueError('duplicate')\n"
        "  return dict(pairs)\n"
        "import math\n"
        "def bad(x): raise ValueError(x)\n"
        "def finite(s):\n"
        "  v=float(s)\n"
        "  if not math.isfinite(v): raise ValueError(s)\n"
        "  return v\n"
        "try:\n"
        "  json.loads(sys.stdin.read(), object_pairs_hook=hook, parse_constant=bad, parse_float=finite)\n"
        "  print('ok')\n"
        "except Exception:\n"
        "  print('rejected')\n";
    // Named by the process: two runs of the suite at once (two build trees)
    // must not read each other's case.
    const std::string stem = testing::TempDir() + "/json_case_" + std::to_string(getpid());
    std::string path = stem + ".py";
    FILE* f = fopen(path.c_str(), "w");
    ASSERT_NE(f, nullptr);
    fputs(script.c_str(), f);
    fclose(f);
    std::string input = stem + ".txt";
    f = fopen(input.c_str(), "w");
    fputs(c.text, f);
    fclose(f);
    std::string command = "/usr/bin/python3 " + path + " < " + input;
    FILE* p = popen(command.c_str(), "r");
    ASSERT_NE(p, nullptr);
    char buffer[32] = {};
    size_t n = fread(buffer, 1, sizeof buffer - 1, p);
    pclose(p);
    std::string answer(buffer, n);
    EXPECT_EQ(answer == "ok\n", c.accepted) << c.text;
    std::remove(path.c_str());
    std::remove(input.c_str());
  }
}

TEST(PerformanceText, NestingDeeperThanTheBoundIsRefused) {
  std::string deep(kMaxPerformanceDepth, '[');
  deep += std::string(kMaxPerformanceDepth, ']');
  PerformanceJson value;
  EXPECT_TRUE(ParsePerformanceText(TXString(deep), value));
  std::string deeper = "[" + deep + "]";
  EXPECT_FALSE(ParsePerformanceText(TXString(deeper), value));
  std::string huge(100000, '[');
  EXPECT_FALSE(ParsePerformanceText(TXString(huge), value));
  // A table whose row is nested far down is refused, so its rows, which are
  // copied when read, are never walked down.
  const size_t levels = 300000;
  std::string table = R"({"data":[{"x":)" + std::string(levels, '[') + std::string(levels, ']') + "}]}";
  EXPECT_FALSE(ParsePerformanceText(TXString(table), value));
  EXPECT_TRUE(GetPerformanceRows(value).empty());
}

TEST(PerformanceText, RowsAndCellsFollowTheTableRules) {
  PerformanceJson table;
  ASSERT_TRUE(ParsePerformanceText(TXString(R"({"data":[{"Pressure":30,"Flow":"2"}, 5, {"Flow":null}]})"), table));
  std::vector<PerformanceJson> rows = GetPerformanceRows(table);
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(GetMemberText(rows[0], "Pressure", "0").GetStdString(), "0");  // a number is no cell
  EXPECT_EQ(GetMemberText(rows[0], "Flow", "0").GetStdString(), "2");
  EXPECT_TRUE(rows[1].is_object());                                        // a number row reads empty
  EXPECT_EQ(GetMemberText(rows[1], "Flow", "0").GetStdString(), "0");
  EXPECT_EQ(GetMemberText(rows[2], "Flow", "0").GetStdString(), "0");

  ASSERT_TRUE(ParsePerformanceText(TXString(R"({"data":"x"})"), table));
  EXPECT_TRUE(GetPerformanceRows(table).empty());
  ASSERT_TRUE(ParsePerformanceText(TXString(R"([{"data":[]}])"), table));
  EXPECT_TRUE(GetPerformanceRows(table).empty());
  EXPECT_FALSE(HasPerformanceText(TXString(" ")));
  EXPECT_FALSE(HasPerformanceText(TXString("")));
  EXPECT_TRUE(HasPerformanceText(TXString("  ")));
}

struct Row {
  double key, value;
};

double ValueAt(const std::vector<Row>& rows, double target) {
  LookupSpan span = FindSpan(rows, target, [](const Row& r) { return r.key; });
  if (span.upper < 0) return rows.empty() ? -1 : rows.back().value;
  return span.Mix(rows, [](const Row& r) { return r.value; });
}

TEST(LookupRule, BelowBetweenOnAndBeyondTheRows) {
  std::vector<Row> rows{{20, 10}, {40, 30}};
  struct Case {
    double target, expected;
  } cases[] = {{10, 5}, {20, 10}, {30, 20}, {40, 30}, {60, 30}, {0, 0}, {-10, -5}};
  for (const Case& c : cases) EXPECT_DOUBLE_EQ(ValueAt(rows, c.target), c.expected) << c.target;
  EXPECT_EQ(ValueAt({}, 5), -1);  // no rows: the caller's own value
  // A key nearly equal to the target ends the walk on that row.
  LookupSpan span = FindSpan(rows, 40 * (1 + 1e-14), [](const Row& r) { return r.key; });
  EXPECT_EQ(span.upper, 1);
  EXPECT_NEAR(span.Mix(rows, [](const Row& r) { return r.value; }), 30, 1e-9);
  // A first row at the zero key: the factor is 0 rather than a division by
  // zero, so the value is the zero point's.
  std::vector<Row> same{{0, 7}, {0, 9}};
  EXPECT_DOUBLE_EQ(ValueAt(same, 0), 0);
}

TEST(LookupRule, RowsTheFilterRefusesAreNeitherPreviousNorUpper) {
  std::vector<Row> rows{{10, 100}, {20, 1}, {30, 300}};
  LookupSpan span = FindSpan(rows, 25, [](const Row& r) { return r.key; }, [](const Row& r) { return r.value > 50; });
  ASSERT_EQ(span.upper, 2);
  EXPECT_EQ(span.previous, 0);
  EXPECT_DOUBLE_EQ(span.factor, 0.75);
}

}  // namespace
