// Splitting, classifying, escaping and matching texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TXString.h"
#include "TXStringArray.h"
#include "ydfc/ui/TextUtils.h"

namespace {

std::u16string U(const TXString& s) { return std::u16string(s.GetData(), s.GetLength()); }
TXString T(const std::u16string& s) { return TXString(s); }

std::vector<std::u16string> Parts(const TXStringArray& a) {
  std::vector<std::u16string> out;
  for (size_t i = 0; i < a.GetSize(); ++i) out.push_back(U(a.GetAt(i)));
  return out;
}

// An empty part is kept at the front and in the middle, but a delimiter at the very end adds none,
// and an empty text has no parts. Each character of the delimiter text splits on its own.
TEST(TextUtils, Splitting) {
  struct Case {
    std::u16string text, delimiters;
    std::vector<std::u16string> parts;
  };
  const Case cases[] = {
      {u"a;;b", u";", {u"a", u"", u"b"}},
      {u"a;", u";", {u"a"}},
      {u";a", u";", {u"", u"a"}},
      {u"", u";", {}},
      {u"a,b;c", u",;", {u"a", u"b", u"c"}},
  };
  for (const auto& c : cases) {
    TXStringArray out;
    // The old entry must disappear even when the text is empty and yields no parts.
    out.Append(TXString("stale"));
    TokenizeString(T(c.text), out, T(c.delimiters));
    EXPECT_EQ(Parts(out), c.parts) << std::string(c.text.begin(), c.text.end());
  }
  TXStringArray quoted;
  // A delimiter inside the quotes does not split, and the quotes stay in the part.
  TokenizeStringQuoted(T(u"a,\"b,c\",d"), quoted, T(u","), u'"');
  EXPECT_EQ(Parts(quoted), (std::vector<std::u16string>{u"a", u"\"b,c\"", u"d"}));

  TXStringArray lines;
  // A pair of CR and LF counts as one break in either order. Two pairs in a row enclose an empty
  // line, and a break at the end adds no line.
  SplitLines(T(u"a\r\n\r\nb"), lines);
  EXPECT_EQ(Parts(lines), (std::vector<std::u16string>{u"a", u"", u"b"}));
  SplitLines(T(u"a\n\rb\rc\n"), lines);
  EXPECT_EQ(Parts(lines), (std::vector<std::u16string>{u"a", u"b", u"c"}));
}

TEST(TextUtils, Characters) {
  // A digit near the start is enough: "7x" passes, but a sign alone or a leading blank does not.
  EXPECT_TRUE(IsNumericText(T(u"-1")));
  EXPECT_TRUE(IsNumericText(T(u".5")));
  EXPECT_TRUE(IsNumericText(T(u"7x")));
  EXPECT_FALSE(IsNumericText(T(u"-")));
  EXPECT_FALSE(IsNumericText(T(u" 1")));
  EXPECT_FALSE(IsNumericText(T(u"")));
  EXPECT_EQ(HexDigitValue(u'F'), 15);
  EXPECT_EQ(HexDigitValue(u'f'), 15);
  // A character that is no hex digit gives 0, the same as the digit 0, so the caller has to check
  // beforehand if it matters.
  EXPECT_EQ(HexDigitValue(u'g'), 0);
  // The low four bits are used: 0x1B gives the digit for 0xB.
  EXPECT_EQ(HexDigitChar(0x1B, false), u'b');
  EXPECT_EQ(HexDigitChar(0x1B, true), u'B');
  EXPECT_EQ(SwapCaseChar(u'a'), u'A');
  EXPECT_EQ(SwapCaseChar(u'Z'), u'z');
  // Letters outside ASCII are left as they are.
  EXPECT_EQ(SwapCaseChar(u'\u00e9'), u'\u00e9');
  EXPECT_EQ(ToUpperChar(u'\u00e9'), u'\u00e9');
  EXPECT_TRUE(IsWordChar(u'_'));
  EXPECT_FALSE(IsWordChar(u'-'));
  EXPECT_TRUE(IsWhitespaceChar(u'\r'));
  EXPECT_FALSE(IsWhitespaceChar(u'\v'));
}

TEST(TextUtils, EscapingAndCapitals) {
  // A code unit up to 0xFF becomes one escape, so U+00E9 is %E9 and not a UTF-8 pair; the larger
  // U+0142 passes through.
  EXPECT_EQ(U(PercentEncode(T(u"a b\tc_\u00e9\u0142"))), u"a%20b%09c_%E9\u0142");
  // An escaped zero is dropped, and a percent sign without two digits after it stays.
  EXPECT_EQ(U(PercentDecode(T(u"%41%00b%"))), u"Ab%");
  EXPECT_EQ(U(PercentDecode(PercentEncode(T(u"x/y?z=1&w")))), u"x/y?z=1&w");
  // Blanks and tabs start a word, a hyphen does not; letters after the first are lowered.
  EXPECT_EQ(U(CapitalizeWords(T(u"hello WORLD  x-ray\tone"))), u"Hello World  X-ray\tOne");
  EXPECT_EQ(FindLast(T(u"abcabc"), T(u"bc")), 4);
  EXPECT_EQ(FindLast(T(u"abc"), T(u"x")), -1);
  EXPECT_EQ(FindLast(T(u"ab"), T(u"abc")), -1);
  TXString out;
  // The byte is formatted unsigned; as a signed one, 200 would print as -56.
  FormatByte(out, T(u"<%d>"), uint8_t(200));
  EXPECT_EQ(U(out), u"<200>");
}

TEST(TextUtils, WildcardMatchingIsGreedy) {
  struct Case {
    std::u16string text, pattern;
    bool matches;
  };
  // In "aab" against "*ab" the star settles on the first a. The next a then fails against b, and
  // no later start is tried.
  const Case cases[] = {
      {u"abc", u"a*c", true},   {u"abc", u"A?C", true}, {u"aab", u"*ab", false},  // no going back
      {u"", u"*", true},        {u"", u"", true},       {u"", u"?", false},
      {u"abc", u"*", true},     {u"abc", u"ab", false}, {u"ab", u"abc", false},
      {u"abcd", u"a*?d", true}, {u"x.txt", u"*.TXT", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(WildcardMatch(T(c.text), T(c.pattern)), c.matches)
        << std::string(c.text.begin(), c.text.end()) << " ~ " << std::string(c.pattern.begin(), c.pattern.end());
}

}  // namespace
