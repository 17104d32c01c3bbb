// The request reader's parts on their own: lines, trimming, the text mode,
// image-parameter lines and the mode machine with a stand-in statement.
#include "TestUtil.h"

using namespace fmtest;

namespace {

TEST(RequestReader, LinesAndTextMode) {
  std::string input = fmbridge::TextModeBytes("a\r\nb\rc\n\nd\r\r\ne\x1A" "f");
  EXPECT_EQ(input, "a\nb\rc\n\nd\r\ne");
  // A CR LF at the very end is a line end too; a lone CR at the end stays.
  EXPECT_EQ(fmbridge::TextModeBytes("a\r\n"), "a\n");
  EXPECT_EQ(fmbridge::TextModeBytes("a\r"), "a\r");
  std::vector<std::string> lines;
  size_t at = 0;
  std::string line;
  while (fmbridge::ReadExchangeLine(input, at, line)) lines.push_back(line);
  EXPECT_EQ(lines, (std::vector<std::string>{"a", "b", "c", "", "d", "", "e"}));
  at = 0;
  EXPECT_FALSE(fmbridge::ReadExchangeLine("", at, line));
}

TEST(RequestReader, Trim) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"  IF \t", "IF"}, {"\v\fx y\r\n", "x y"}, {"   ", ""}, {"", ""}, {"a", "a"}};
  for (const Case& c : cases) {
    std::string s = c.in;
    fmbridge::TrimLine(s);
    EXPECT_EQ(s, c.out) << c.in;
  }
}

TEST(RequestReader, ImageParameterLines) {
  TestTemp();
  const std::string& folder = fmbridge::CommFolder();
  fmbridge::ImageParameter p;
  ASSERT_TRUE(fmbridge::ParseImageParameter("PARAMS;file=pic 1.png;size=120;width=30;height=20;name=Door.png;", p));
  EXPECT_EQ(p.path, folder + "pic 1.png");
  EXPECT_EQ(p.size, 120);
  EXPECT_EQ(p.width, 30);
  EXPECT_EQ(p.height, 20);
  EXPECT_EQ(p.name, "Door.png");
  // Values run to the end of the line without a ";"; numbers without digits are 0.
  ASSERT_TRUE(fmbridge::ParseImageParameter("x PARAMS;file=a.png;size=abc;width=-4;height=7x;name=n", p));
  EXPECT_EQ(p.size, 0);
  EXPECT_EQ(p.width, -4);
  EXPECT_EQ(p.height, 7);
  EXPECT_EQ(p.name, "n");
  // A subfolder of the exchange folder is fine; leaving it is not.
  EXPECT_TRUE(fmbridge::ParseImageParameter("PARAMS;file=sub\\a.png;size=1;width=1;height=1;name=n;", p));
  EXPECT_EQ(p.path, folder + "sub/a.png");
  for (const char* bad : {"PARAMS;file=../a.png;size=1;", "PARAMS;file=/etc/passwd;size=1;",
                          "PARAMS;file=a/../../b;size=1;", "PARAMS;file=\\\\server\\x;size=1;", "PARAMS;size=1;",
                          "PARAMS;file=;size=1;", "PARAMS;file=C:\\x.png;size=1;"})
    EXPECT_FALSE(fmbridge::ParseImageParameter(bad, p)) << bad;
}

// The mode machine with a statement that answers one row: the line's
// comma-separated parts.
void FakeStatement(fmbridge::ItemWriter& out, const std::string& line, fmbridge::ExchangeContext& context) {
  out.Item("0");
  out.Item("1");
  std::vector<std::string> parts;
  size_t from = 0;
  while (true) {
    size_t c = line.find(',', from);
    parts.push_back(line.substr(from, c == std::string::npos ? std::string::npos : c - from));
    if (c == std::string::npos) break;
    from = c + 1;
  }
  out.Item(std::to_string(parts.size()));
  context.values.clear();
  for (const auto& p : parts) {
    context.values.push_back(p);
    out.Item(p);
  }
  out.Item("params " + std::to_string(context.imageParameters.size()));
}

std::string RunLines(const std::string& text) {
  char* buffer = nullptr;
  size_t size = 0;
  FILE* f = open_memstream(&buffer, &size);
  fmbridge::ItemWriter w(f);
  fmbridge::RunRequestLines(text, w, &FakeStatement);
  std::fclose(f);
  std::string s(buffer, size);
  free(buffer);
  for (char& c : s)
    if (c == '\r') c = '|';
  return s;
}

TEST(ModeMachine, Table) {
  TestTemp();
  struct Case {
    const char* request;
    const char* items;
  } cases[] = {
      {"a,b\nIF\na\nb\nTHEN\nrun\nENDIF\nafter", "0|1|2|a|b|params 0|1|0|1|1|run|params 0|0|1|1|after|params 0|"},
      {"a,b\nIF\na\nc\nTHEN\nrun\nENDIF\nafter", "0|1|2|a|b|params 0|0|0|1|1|after|params 0|"},
      {"IF\nx\nTHEN\nrun\nENDIF", "0|"},
      {"ENDIF\nx", "0|1|1|x|params 0|"},
      {"PARAMS;file=p1;size=1;\nPARAMS;file=p2;size=1;\none\ntwo",
       "0|1|1|one|params 2|0|1|1|two|params 0|"},
      {"PARAMS;file=../p1;size=1;\none", "0|1|1|one|params 0|"},
      {"a\nIF\nTHEN\nIF\na\nENDIF", "0|1|1|a|params 0|1|1|"},
      {"if", "0|1|1|if|params 0|"},
  };
  for (const Case& c : cases) EXPECT_EQ(RunLines(c.request), c.items) << c.request;
}

}  // namespace
