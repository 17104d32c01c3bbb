#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "TXString.h"
#include "TXStringArray.h"
#include "Win32Compare.h"
#include "Win32Script.h"
#include "Win32Text.h"
#include "ydfc/tools/TextUtilities.h"

using namespace YDFC::Tools;

namespace {

// Switches the ANSI code page for one test and restores it afterwards.
class CodePage {
 public:
  explicit CodePage(uint32_t cp) : fOld(GetACP()) { Set(cp); }
  ~CodePage() { Set(fOld); }

 private:
  static void Set(uint32_t cp) {
    YDWin32::SetAnsiCodePage(cp);
    ResetCachedCodePage();
  }
  uint32_t fOld;
};

std::vector<unsigned char> Pascal(const std::string& s, size_t size = 256) {
  std::vector<unsigned char> p(size, 0xEE);
  p[0] = static_cast<unsigned char>(s.size());
  std::memcpy(p.data() + 1, s.data(), s.size());
  return p;
}
std::string Text(const unsigned char* p) { return std::string(reinterpret_cast<const char*>(p + 1), p[0]); }

}  // namespace

TEST(CodePages, ConversionsTable) {
  struct Case {
    uint32_t cp;
    std::string bytes;
    std::u16string wide;
  } cases[] = {
      {1252, "caf\xE9 \x80", u"café €"},
      {65001, "caf\xC3\xA9", u"café"},
      {932, "\x93\xFA\x96\x7B", u"日本"},
      {936, "\xD6\xD0\xCE\xC4", u"中文"},
      {1251, "\xCF\xF0\xE8", u"При"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cp);
    char16_t wide[32];
    size_t n = 99;
    ASSERT_TRUE(NarrowCStringToWide(c.cp, c.bytes.c_str(), wide, 32, &n));
    EXPECT_EQ(std::u16string(wide), c.wide);
    EXPECT_EQ(n, c.wide.size());
    char narrow[32];
    ASSERT_TRUE(WideToNarrowCString(c.cp, c.wide.c_str(), narrow, 32, &n));
    EXPECT_EQ(std::string(narrow), c.bytes);
    unsigned char pascal[64];
    ASSERT_TRUE(WideToPascal(c.cp, c.wide.c_str(), pascal, sizeof pascal, &n));
    EXPECT_EQ(Text(pascal), c.bytes);
    ASSERT_TRUE(PascalToWide(c.cp, pascal, wide, 32, &n));
    EXPECT_EQ(std::u16string(wide), c.wide);
  }
}

TEST(CodePages, ComposesBeforeNarrowing) {
  // e followed by a combining acute accent has a single-byte form only when
  // composed first.
  char out[8];
  size_t n = 0;
  ASSERT_TRUE(WideToNarrowCString(1252, u"e\u0301", out, sizeof out, &n));
  EXPECT_EQ(std::string(out), "\xE9");
}

TEST(CodePages, BoundsAndEmptyTexts) {
  char16_t wide[4] = {u'x', u'x', u'x', u'x'};
  size_t n = 7;
  EXPECT_FALSE(NarrowToWide(1252, "abc", 3, wide, 0, &n));
  EXPECT_EQ(n, 0u);
  EXPECT_TRUE(NarrowToWide(1252, "abc", 0, wide, 4, &n));
  EXPECT_EQ(wide[0], 0);
  // Too small a buffer fails, as the system call does, and stays terminated.
  EXPECT_FALSE(NarrowCStringToWide(1252, "abcdef", wide, 4, &n));
  EXPECT_EQ(wide[0], 0);
  char narrow[4] = "zz";
  EXPECT_FALSE(WideToNarrowCString(1252, u"abc", narrow, 1, &n));
  EXPECT_EQ(narrow[0], 0);
  EXPECT_FALSE(WideToNarrowCString(1252, u"abc", nullptr, 4, &n));
  EXPECT_TRUE(WideToNarrowCString(1252, u"", narrow, 4, &n));
  // A Pascal target that cannot hold the whole text keeps what fits.
  unsigned char pascal[4];
  EXPECT_FALSE(WideToPascal(1252, u"abcdef", pascal, sizeof pascal, &n));
  EXPECT_EQ(Text(pascal), "abc");
  EXPECT_EQ(SingleByteBufferSize(10), 11u);
  EXPECT_EQ(MultiByteBufferSize(10), 41u);
}

TEST(CodePages, DoubleByteKinds) {
  {
    CodePage cp(932);
    EXPECT_TRUE(IsDBCSCodePage());
    EXPECT_EQ(GetCachedACP(), 932u);
    // a, lead, trail, lead, trail, b; a lone trail-range byte after a
    // single byte is no trail.
    const unsigned char bytes[] = {'a', 0x93, 0xFA, 0x96, 0x7B, 'b', 0x40};
    int kinds[7];
    ClassifyDBCSBytes(bytes, kinds, 7);
    EXPECT_EQ(std::vector<int>(kinds, kinds + 7), (std::vector<int>{0, 1, 2, 1, 2, 0, 0}));

    // "a" + the first half of a character: the half goes too.
    char buffer[4] = {'a', 'b', char(0x93), char(0xFA)};
    TrimTrailingLeadByte(buffer, 4);
    EXPECT_STREQ(buffer, "ab");
    unsigned char pascal[4] = {3, 'a', 'b', 0x93};
    TrimTrailingLeadBytePascal(pascal, 4);
    EXPECT_EQ(pascal[3], 0);
    EXPECT_EQ(pascal[0], 3) << "the length byte stays";
  }
  CodePage cp(1252);
  EXPECT_FALSE(IsDBCSCodePage());
  char buffer[4] = {'a', 'b', char(0x93), char(0xFA)};
  TrimTrailingLeadByte(buffer, 4);
  EXPECT_STREQ(buffer, "ab\x93");
  int kinds[2] = {9, 9};
  const unsigned char bytes[] = {0x93, 0xFA};
  ClassifyDBCSBytes(bytes, kinds, 2);
  EXPECT_EQ(kinds[0] + kinds[1], 0);
}

TEST(CodePages, UpperCaseNarrow) {
  CodePage cp(1252);
  char text[] = "stra\xDF" "e \xE9t\xE9";
  EXPECT_EQ(UpperCaseNarrowText(text, int(std::strlen(text)), -2), int(std::strlen(text)));
  EXPECT_STREQ(text, "STRA\xDF" "E \xC9T\xC9");
}

TEST(BoundedCopies, PascalAndCTexts) {
  auto p = Pascal("ABCDE");
  PascalDelete(p.data(), 4, 5);
  EXPECT_EQ(Text(p.data()), "ABC");
  PascalDelete(p.data(), 6, 1);
  EXPECT_EQ(Text(p.data()), "ABC");
  PascalDelete(p.data(), 2, 1);
  EXPECT_EQ(Text(p.data()), "AC");

  std::string longText(300, 'x');
  std::vector<unsigned char> big(512);
  EXPECT_EQ(CStringToPascal(longText.c_str(), big.data(), big.size()), 255u);
  EXPECT_EQ(big[0], 255);
  BytesToPascal(longText.data(), longText.size(), big.data(), big.size());
  EXPECT_EQ(big[0], 255) << "the length byte never wraps";

  unsigned char small[4];
  CopyPascal(Pascal("hello").data(), small, sizeof small);
  EXPECT_EQ(Text(small), "hel");
  CopyPascal(nullptr, small, sizeof small);
  EXPECT_EQ(small[0], 0);

  char c[6];
  PascalToCString(Pascal("abcdefgh").data(), c, sizeof c);
  EXPECT_STREQ(c, "abcde");
  CopyTextTruncated("xy", c, sizeof c);
  EXPECT_STREQ(c, "xy");
  AppendCStringToCString(c, "1234", sizeof c);
  EXPECT_STREQ(c, "xy123");
  AppendPascalToCString(c, Pascal("z").data(), sizeof c);
  EXPECT_STREQ(c, "xy123");
  BytesToCString("ab", 2, c, sizeof c);
  AppendBytesToCString(c, "cd", 1, sizeof c);
  EXPECT_STREQ(c, "abc");
  CStringDelete(c, 1, 10);
  EXPECT_STREQ(c, "a");
  CStringDelete(c, 5, 1);
  EXPECT_STREQ(c, "a");

  auto t = Pascal("ab", 5);
  AppendPascalToPascal(t.data(), Pascal("cdef").data(), t.size());
  EXPECT_EQ(Text(t.data()), "abcd");
  AppendCStringToPascal(t.data(), "x", t.size());
  EXPECT_EQ(Text(t.data()), "abcd");
  auto u = Pascal("", 8);
  AppendCStringToPascal(u.data(), "12", u.size());
  AppendBytesToPascal(u.data(), "345678", 6, u.size());
  EXPECT_EQ(Text(u.data()), "1234567");
}

TEST(BoundedCopies, PascalInsertKeepsTheBuffer) {
  auto p = Pascal("ACD");
  PascalInsert(Pascal("B").data(), p.data(), 2);
  EXPECT_EQ(Text(p.data()), "ABCD");
  PascalInsert(Pascal("E").data(), p.data(), 0);
  EXPECT_EQ(Text(p.data()), "ABCD");
  PascalInsert(Pascal("E").data(), p.data(), 99);
  EXPECT_EQ(Text(p.data()), "ABCDE");
  auto full = Pascal(std::string(254, 'a'));
  PascalInsert(Pascal("xyz").data(), full.data(), 1);
  EXPECT_EQ(full[0], 255);
  EXPECT_EQ(full[1], 'x');
  EXPECT_EQ(full[2], 'a');
}

TEST(BoundedCopies, Numbers) {
  unsigned char p[16];
  IntToPascalText(-1234, p, sizeof p);
  EXPECT_EQ(Text(p), "-1234");
  int v = 0;
  TextToInt(p, &v);
  EXPECT_EQ(v, -1234);
  TXString s;
  IntToText(42, s);
  EXPECT_EQ(s, "42");
}

TEST(Comparisons, LogicalOrder) {
  struct Case {
    const char* a;
    const char* b;
    int expected;
  } cases[] = {
      {"item2", "item10", -1}, {"item10", "item2", 1}, {"Item2", "item2", 0}, {"a", "b", -1},
      {"", "z", 1},            {"z", "", -1},          {"", "", 0},          {"file9b", "file10a", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(CompareTextLogical(TXString(c.a), TXString(c.b), false), c.expected) << c.a << " " << c.b;
  EXPECT_EQ(CompareTextLogical(TXString("a-1"), TXString("a!1"), true), 0);
  EXPECT_NE(CompareTextLogical(TXString("a-1"), TXString("a!1"), false), 0);
}

TEST(Comparisons, EqualityAndLinguisticTable) {
  EXPECT_TRUE(WideTextEqualN(u"abc", 0, u"xyz", 0, 0));
  EXPECT_FALSE(WideTextEqualN(u"", 0, u"abc", 3, 0));
  EXPECT_TRUE(WideTextEqual(u"", nullptr, 0));
  EXPECT_TRUE(WideTextEqual(u"Abc", u"aBC", uint8_t(NORM_IGNORECASE)));
  EXPECT_FALSE(WideTextEqual(u"Abc", u"aBC", 0));
  EXPECT_TRUE(WideTextEqual(u"ＡＢＣ", u"ABC", 0)) << "width is ignored";
  EXPECT_TRUE(WideTextEqualN(u"abcdef", 3, u"abcxyz", 3, 0));

  struct Case {
    const char16_t* a;
    const char16_t* b;
    int expected;
  } cases[] = {
      {u"Apple", u"apple", 0}, {u"file2", u"file10", -1}, {u"b", u"a", 1}, {u"cote", u"côte", -1}, {u"", u"", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(CompareTextLinguistic(TXString(c.a), TXString(c.b)), c.expected);
  EXPECT_EQ(TextCompare(TXString("a"), TXString("b")), -1);
  EXPECT_TRUE(TextEqualNoCase(TXString("AbC"), TXString("aBc")));
  EXPECT_FALSE(TextEqual(TXString("AbC"), TXString("aBc")));
}

TEST(Comparisons, WindowsCompareFunctions) {
  EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, u"co-op", -1, u"coop", -1), CSTR_GREATER_THAN);
  EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, u"co-op", -1, u"cop", -1), CSTR_LESS_THAN)
      << "word sort weighs the hyphen last";
  EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, SORT_STRINGSORT, u"co-op", -1, u"cop", -1), CSTR_LESS_THAN);
  EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, NORM_IGNORENONSPACE | NORM_IGNORECASE, u"Côte", -1, u"cote", -1),
            CSTR_EQUAL);
  EXPECT_EQ(CompareStringW(0x0409, NORM_IGNOREKANATYPE, u"カ", -1, u"か", -1), CSTR_EQUAL);
  EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0x40000000, u"a", -1, u"a", -1), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
  EXPECT_EQ(CompareStringEx(u"de-DE", 0, u"a", -1, u"b", -1, nullptr, nullptr, 0), CSTR_LESS_THAN);
  EXPECT_EQ(CompareStringEx(u"en-US", 0, u"a", -1, u"b", -1, nullptr, nullptr, 5), 0);
  EXPECT_LT(StrCmpLogicalW(u"x2", u"x10"), 0);
  EXPECT_LT(StrCmpLogicalW(nullptr, u"a"), 0);
}

TEST(Splitting, AtDashes) {
  struct Case {
    const char* text;
    int count;
    std::vector<std::string> pieces;
  } cases[] = {
      {"-5-10", 2, {"-5", "10"}},   {"1--2", 2, {"1", "-2"}},        {"5-", 1, {"5-"}},
      {"abc", 1, {"abc"}},          {"1-2-3-4-5", 4, {"1", "2", "3", "4-5"}}, {"--3-4", 2, {"--3", "4"}},
      {"", 1, {""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    int count = 0;
    TXStringArray pieces;
    SplitAtDashes(TXString(c.text), count, pieces);
    EXPECT_EQ(count, c.count);
    ASSERT_EQ(pieces.GetSize(), c.pieces.size());
    for (size_t i = 0; i < pieces.GetSize(); ++i) EXPECT_EQ(pieces[i].GetStdString(), c.pieces[i]);
  }
}

TEST(WordBreaks, CharacterStopsAndItems) {
  // e + combining accent, a surrogate pair and Hangul: no stop inside them.
  const std::u16string text = u"ae\u0301b\U0001F600c";
  size_t pos = 0;
  ASSERT_TRUE(FindCharacterStop(text.c_str(), text.size(), 2, false, pos));
  EXPECT_EQ(pos, 1u);
  ASSERT_TRUE(FindCharacterStop(text.c_str(), text.size(), 2, true, pos));
  EXPECT_EQ(pos, 3u);
  ASSERT_TRUE(FindCharacterStop(text.c_str(), text.size(), 5, false, pos));
  EXPECT_EQ(pos, 4u);
  ASSERT_TRUE(FindCharacterStop(text.c_str(), text.size(), 0, false, pos));
  EXPECT_EQ(pos, 0u);
  ASSERT_TRUE(FindCharacterStop(text.c_str(), text.size(), 99, false, pos));
  EXPECT_EQ(pos, text.size());

  char16_t buffer[5];
  CopyWideTextTruncated(text.c_str(), buffer, sizeof buffer);
  EXPECT_EQ(std::u16string(buffer), u"ae\u0301b") << "the pair is not split";
  CopyWideTextTruncated(u"abc", buffer, 4);
  EXPECT_EQ(std::u16string(buffer), u"a");

  const std::u16string mixed = u"abc \u05D0\u05D1 def";
  SCRIPT_ITEM items[8];
  int count = 0;
  ASSERT_EQ(ScriptItemize(mixed.c_str(), int(mixed.size()), 8, nullptr, nullptr, items, &count), S_OK);
  ASSERT_EQ(count, 3);
  EXPECT_EQ(items[1].iCharPos, 4);
  EXPECT_TRUE(items[1].a.fRTL);
  EXPECT_EQ(items[3].iCharPos, int(mixed.size()));
  EXPECT_EQ(ScriptItemize(mixed.c_str(), int(mixed.size()), 2, nullptr, nullptr, items, &count), E_OUTOFMEMORY);

  const std::u16string words = u"one two";
  SCRIPT_LOGATTR attrs[7];
  ASSERT_EQ(ScriptBreak(words.c_str(), 7, &items[0].a, attrs), S_OK);
  EXPECT_TRUE(attrs[0].fWordStop);
  EXPECT_TRUE(attrs[4].fWordStop);
  EXPECT_FALSE(attrs[1].fWordStop);
  EXPECT_TRUE(attrs[3].fWhiteSpace);
  EXPECT_TRUE(attrs[4].fSoftBreak);
  EXPECT_FALSE(attrs[2].fSoftBreak);
}
