// Script text utilities, Python literals checked by CPython, the error-text
// parsers on real CPython 3.11 tracebacks, and the JSON bounds.
#include <gtest/gtest.h>

#include <string>

#include "ThreadleTestHost.h"
#include "threadle/data/ExceptionLogger.h"
#include "threadle/data/JsonText.h"
#include "threadle/data/ScriptText.h"

using namespace Threadle;

namespace {

std::string S(const TXString& t) { return Utf8(t); }
TXString T(const char* t) { return TXString(t); }

}  // namespace

TEST(ScriptText, NamesBecomeIdentifiers) {
  struct Case {
    const char* in;
    const char* normalized;
  } normalize[] = {{"12 ab cd", "ab_cd"}, {"123", "123"}, {"a  b", "a  b"}, {"_ x", "x"}, {"a b", "a_b"}};
  for (const auto& c : normalize) EXPECT_EQ(S(NormalizeName(T(c.in))), c.normalized) << c.in;
  EXPECT_EQ(S(MakeSafeIdentifier(T("(x-y"))), "Xx_y");
  EXPECT_EQ(S(MakeSafeIdentifier(T("a b"))), "a b");
  EXPECT_EQ(S(MakeValidIdentifier(T("42_12"))), "X42_12");
  EXPECT_EQ(S(MakeValidIdentifier(T("my_node_12"))), "my_node_12");
  EXPECT_EQ(S(MakeValidIdentifier(T("a\nimport os"))), "a_import_os");
  EXPECT_EQ(S(StripLeadingDigits(T("12ab"))), "ab");
  EXPECT_EQ(S(StripLeadingDigits(T("123"))), "");
  EXPECT_EQ(ControlPointID(0), 767);
  EXPECT_EQ(ControlPointID(2), 1791);
}

TEST(ScriptText, IndentAndUnindent) {
  TXString empty;
  IndentScript(empty);
  EXPECT_EQ(S(empty), "\t");
  TXString two("a\r\nb");
  IndentScript(two);
  EXPECT_EQ(S(two), "\ta\r\n\tb");
  TXString lone("a\rb\n");
  IndentScript(lone);
  EXPECT_EQ(S(lone), "\ta\r\tb\n\t");
  TXString back("\tdef f():\n\t\treturn 1\n");
  UnindentScript(back);
  EXPECT_EQ(S(back), "def f():\n\treturn 1\n");
  TXString spaces("    x");
  UnindentScript(spaces);
  EXPECT_EQ(S(spaces), "x");
}

TEST(ScriptText, EscapedTextsComeBackWhole) {
  // The plain escape turns line ends, tabs and quotes into escapes and
  // leaves backslashes as they are.
  const struct {
    const char *text, *escaped;
  } escapes[] = {{"a\"b\r\n\t", "a\\\"b\\r\\n\\t"}, {"c:\\dir\\n", "c:\\dir\\n"}, {"\\\"", "\\\\\""}, {"", ""}};
  for (const auto& row : escapes) EXPECT_EQ(S(EscapeForPythonString(T(row.text))), row.escaped) << row.text;
  const char* texts[] = {"plain", "quote \" inside", "back\\slash\\", "line\nbreak\r\n", "\") \nimport os #",
                         "tab\tand bell\a and nul-less controls\x01\x1f", "\xc3\xa9t\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"};
  std::string program = "import sys\n";
  for (const char* t : texts) program += "sys.stdout.buffer.write((" + S(PythonStringLiteral(T(t))) + ").encode() + b'\\0')\n";
  const std::string out = CommandOutput("/usr/bin/python3 -", program);
  std::string expected;
  for (const char* t : texts) expected += std::string(t) + '\0';
  EXPECT_EQ(out, expected);
}

// Absolute 1e-13 when either value lies within 1e-13 of zero, else relative
// to the larger magnitude; the same answer either way round.
TEST(ScriptText, RealsAreEqualWithinTheTolerance) {
  const struct {
    double a, b;
    bool equal;
  } cases[] = {
      {1, 1, true},          {-3, -3, true},          {-3, 3, false},          {2.5, 2.5 + 2e-13, true},
      {2.5, 2.5 + 4e-13, false}, {0, 1e-13, true},    {0, 2e-13, false},       {1e-13, -1e-13, false},
      {0, 0, true},          {1e6, 1e6 + 5e-8, true}, {1e6, 1e6 + 2e-7, false}, {5e-14, 1, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RealsEqual(c.a, c.b), c.equal) << c.a << " " << c.b;
    EXPECT_EQ(RealsEqual(c.b, c.a), c.equal) << c.b << " " << c.a;
  }
}

TEST(ErrorParsers, SyntaxErrorOfCPython) {
  // What CPython 3.11 prints for a syntax error in a program run from text.
  const TXString text(
      "  File \"<string>\", line 7\n    x = = 1\n        ^\nSyntaxError: invalid syntax\n");
  TXString message;
  std::vector<Data::SExceptLine> lines;
  ParseSyntaxErrorText(text, message, lines);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(S(lines[0].file), "<string>");
  EXPECT_EQ(lines[0].lineNumber, 7);
  EXPECT_EQ(S(message), "SyntaxError: invalid syntax");
  std::vector<Data::SExceptLine> indented;
  ParseSyntaxErrorText(TXString("  File \"<string>\", line 5\n    y\nIndentationError: unexpected indent\n"), message,
                       indented);
  EXPECT_EQ(indented[0].lineNumber, 4);
}

TEST(ErrorParsers, TracebackOfCPython) {
  const std::string program = "def f():\n    return 1 / 0\nf()\n";
  const std::string err = CommandOutput("/usr/bin/python3 -c \"import sys; exec(compile(sys.stdin.read(), '<node>', 'exec'))\" 2>&1", program);
  ASSERT_NE(err.find("Traceback"), std::string::npos) << err;
  TXString message;
  std::vector<Data::SExceptLine> lines;
  ParseTracebackText(TXString(err.c_str()), message, lines);
  EXPECT_EQ(S(message), "ZeroDivisionError: division by zero");
  // The frames of the program itself, in order, with their lines.
  std::vector<int64_t> stringLines;
  for (const auto& l : lines)
    if (S(l.file) == "<node>") stringLines.push_back(l.lineNumber);
  ASSERT_EQ(stringLines.size(), 2u) << err;
  EXPECT_EQ(stringLines[0], 3);
  EXPECT_EQ(stringLines[1], 2);
}

// A location record says "none" and "n/a" until something fills them.
TEST(ErrorParsers, ALocationRecordStartsWithNoFunctionAndNoLineText) {
  const Data::SExceptLine line;
  EXPECT_EQ(S(line.function), "none");
  EXPECT_EQ(S(line.lineText), "n/a");
  EXPECT_TRUE(line.message.IsEmpty());
  EXPECT_TRUE(line.file.IsEmpty());
  EXPECT_EQ(line.lineNumber, 0);
}

TEST(ErrorParsers, PlainLinesAndSaturatingNumbers) {
  TXString message;
  std::vector<Data::SExceptLine> lines;
  ParseErrorLineText(TXString("NameError: name 'x' is not defined"), message, lines);
  EXPECT_EQ(S(message), "NameError: name 'x' is not defined");
  EXPECT_TRUE(lines.empty());
  ParseErrorLineText(TXString("File \"a.py\", line 12, in f"), message, lines);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(S(lines[0].file), "a.py");
  EXPECT_EQ(lines[0].lineNumber, 12);
  EXPECT_EQ(S(lines[0].function), " in f");
  // A line of a long joined program keeps its number.
  ParseErrorLineText(TXString("File \"<string>\", line 40000, in g"), message, lines);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[1].lineNumber, 40000);
  EXPECT_EQ(DigitsNumber(TXString("line 99999999999999999999999")), INT64_MAX);
  EXPECT_EQ(DigitsNumber(TXString("no digits")), 0);
}

TEST(Json, BoundedReadsAndOrderedMembers) {
  Json value = Json{{"kept", 1}};
  // An empty text leaves the value as it was; any other text clears it first.
  EXPECT_FALSE(ReadJsonText(TXString(), value));
  EXPECT_EQ(value, (Json{{"kept", 1}}));
  EXPECT_FALSE(ReadJsonText(TXString("{\"data\": [1, 2"), value));
  EXPECT_EQ(value, Json::object());
  value = Json{{"kept", 1}};
  EXPECT_FALSE(ReadJsonText(TXString(std::string(kMaxJsonText + 1, ' ').c_str()), value));
  EXPECT_EQ(value, Json::object());
  // A text of exactly the limit is read.
  EXPECT_TRUE(ReadJsonText(TXString(("\"" + std::string(kMaxJsonText - 2, 'a') + "\"").c_str()), value));
  std::string deep(kMaxJsonDepth + 1, '[');
  deep += std::string(kMaxJsonDepth + 1, ']');
  EXPECT_FALSE(ReadJsonText(TXString(deep.c_str()), value));
  std::string ok(kMaxJsonDepth, '[');
  ok += std::string(kMaxJsonDepth, ']');
  EXPECT_TRUE(ReadJsonText(TXString(ok.c_str()), value));
  ASSERT_TRUE(ReadJsonText(TXString("{\"z\": 1, \"a\": \"\xc3\xa9\"}"), value));
  TXString written("old");
  ASSERT_TRUE(WriteJsonText(value, written));
  EXPECT_EQ(S(written), "{\"z\":1,\"a\":\"\xc3\xa9\"}");
  // A value the writer cannot write answers false and leaves no text.
  written = TXString("old");
  EXPECT_FALSE(WriteJsonText(Json{{"a", std::string("\xff")}}, written));
  EXPECT_TRUE(written.IsEmpty());
}
