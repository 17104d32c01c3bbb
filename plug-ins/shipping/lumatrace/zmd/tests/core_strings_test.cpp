// Strings, text encodings and number texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tessera/Math.h"
#include "tessera/String.h"

using Tessera::String;

namespace {

// Checks String's conversions, comparisons, edits and searches against fixed results. Encoding and
// decoding depend on tables shared by the whole process, which the fixture makes once before its
// first test. The one test that needs them absent therefore stands outside the fixture and does
// its work in a child process. Results are compared as std::string, taken either unit by unit or
// through Encode.
class StringTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Tessera::InitCodePageTables(); }
};

// Narrows each unit directly, without Encode, so it needs no tables but is right only for units
// below 128.
std::string Ascii(const String& s) {
  std::string r;
  for (int32_t i = 0; i < s.GetLength(); ++i) r += static_cast<char>(s.GetAt(i));
  return r;
}

// Cuts at the returned length instead of at the terminator, so a wrong count shows up as a wrong
// text. Expected texts must stay below 64 bytes.
std::string Encoded(const String& s, Tessera::TextEncoding e) {
  char buf[64] = {};
  int32_t n = s.Encode(buf, sizeof buf, e);
  return std::string(buf, static_cast<size_t>(n));
}

TEST_F(StringTest, FloatTextsTrimAndFill) {
  EXPECT_EQ(Ascii(String::FromFloat(1.5, 0, -1, false, u'0')), "1.5");
  EXPECT_EQ(Ascii(String::FromFloat(2.0, 0, -1, false, u'0')), "2");
  // The value rounds to zero at the default precision, and the sign goes with it: "0", not "-0".
  EXPECT_EQ(Ascii(String::FromFloat(-0.0001, 0, -1, false, u'0')), "0");
  // The width of 5 includes the sign, and the zeros go between sign and digits.
  EXPECT_EQ(Ascii(String::FromFloat(-12, 5, 0, false, u'0')), "-0012");
  EXPECT_EQ(Ascii(String::FromFloat(1.5, 0, -1, true, u'0')), "1.5E+00");
  EXPECT_EQ(Ascii(String::FromVector64(Tessera::Vector(1, 2.5, -3), -1)), "(1;2.5;-3)");
}

// Text before the first digit is skipped, and a minus counts only directly before that digit, so
// "-x5" is 5. Without a digit the result is 0 with the error set.
TEST_F(StringTest, ToInt32ReadsTheFirstNumber) {
  struct Case {
    const char* text;
    int32_t value;
    bool error;
  } cases[] = {
      {"abc-12x", -12, false}, {"x", 0, true},           {"", 0, true},
      {"2147483647", 2147483647, false}, {"-x5", 5, false},
  };
  for (const Case& c : cases) {
    bool error = false;
    EXPECT_EQ(String(c.text).ToInt32(&error), c.value) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  bool error = false;
  // One more than the largest 32-bit value. Only the flag is checked, not the number returned.
  String("2147483648").ToInt32(&error);
  EXPECT_TRUE(error);
  String("1").ToInt32(nullptr);  // a null flag address is allowed
}

TEST_F(StringTest, EncodingsOfUmlautAndEuro) {
  const char16_t units[] = {0x00E4, 0x20AC, 0};
  String s(units);
  // The eight-bit form has the euro sign at 0x80, so each character takes one byte.
  EXPECT_EQ(Encoded(s, Tessera::EightBit), std::string("\xE4\x80"));
  EXPECT_EQ(Encoded(s, Tessera::SevenBitEscaped), "\\u00E4\\u20AC");
  EXPECT_EQ(Encoded(s, Tessera::HtmlEscaped), "&#x00E4;&#x20AC;");
  EXPECT_EQ(Encoded(s, Tessera::Utf8), std::string("\xC3\xA4\xE2\x82\xAC"));
  EXPECT_EQ(s.GetEncodedLength(Tessera::Utf8), 5);
  // Each escape has a fixed length: 2 * 6 = 12 here and 2 * 8 = 16 in the HTML form.
  EXPECT_EQ(s.GetEncodedLength(Tessera::SevenBitEscaped), 12);
  EXPECT_EQ(s.GetEncodedLength(Tessera::HtmlEscaped), 16);
}

// Before the code-page tables are made every encoding is seven-bit text.
// The check runs in a fresh process, where no test has made the tables yet.
int EncodingsThatAreNotSevenBit() {
  if (Tessera::CodePageTablesReady()) return 100;
  const char16_t units[] = {0x41, 0x00E4, 0x20AC, 0};
  const String s(units);
  int bad = 0;
  for (auto e : {Tessera::SevenBit, Tessera::SevenBitEscaped, Tessera::HtmlEscaped, Tessera::Utf8,
                 Tessera::CodePage, Tessera::EightBit}) {
    if (Encoded(s, e) != "A__" || s.GetEncodedLength(e) != 3) ++bad;
    // Ten bytes must give ten units: the two high bytes become "_" each, and the escape stays as
    // plain text even for the encodings that would otherwise decode it.
    String back("\xC3\xA4&#x00E4;", e);
    if (back.GetLength() != 10 || back.GetAt(0) != u'_' || back.GetAt(1) != u'_' || back.GetAt(2) != u'&') ++bad;
  }
  return bad;
}

TEST(StringBeforeTablesTest, EveryEncodingIsSevenBit) {
  // This style starts the test program again for the child. The default style may fork the running
  // process, which would inherit tables made by earlier tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(std::exit(EncodingsThatAreNotSevenBit()), ::testing::ExitedWithCode(0), "");
}

TEST_F(StringTest, EncodingsAtTheirRangeEdges) {
  // Below 128 a unit is its own byte in the seven-bit forms, from 128 on an
  // escape or "_"; UTF-8 changes length at 0x80 and at 0x800.
  const char16_t units[] = {0x7F, 0x80, 0x7FF, 0x800, 0};
  const String s(units);
  struct Row {
    Tessera::TextEncoding encoding;
    std::string bytes;
  } rows[] = {
      {Tessera::SevenBit, std::string("\x7F___")},
      {Tessera::SevenBitEscaped, std::string("\x7F\\u0080\\u07FF\\u0800")},
      {Tessera::HtmlEscaped, std::string("\x7F&#x0080;&#x07FF;&#x0800;")},
      {Tessera::Utf8, std::string("\x7F\xC2\x80\xDF\xBF\xE0\xA0\x80")},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(Encoded(s, r.encoding), r.bytes) << r.encoding;
    // The length is computed without the terminator and must match what Encode writes. In UTF-8
    // that is 1 + 2 + 2 + 3 = 8.
    EXPECT_EQ(s.GetEncodedLength(r.encoding), static_cast<int32_t>(r.bytes.size())) << r.encoding;
  }
  const char16_t zero[] = {0x41, 0, 0x42};
  // With an explicit length a zero unit is part of the text and is written as "_"; it does not end
  // the string.
  EXPECT_EQ(Encoded(String(zero, 3), Tessera::SevenBitEscaped), "A_B");
}

TEST_F(StringTest, EncodeRespectsTheBufferSize) {
  char buf[8] = {'x', 'x', 'x'};
  // The terminator is part of the buffer size, so one byte has room for it alone.
  EXPECT_EQ(String("abc").Encode(buf, 1, Tessera::CodePage), 0);
  EXPECT_EQ(buf[0], 0);
  const char16_t euro[] = {0x20AC, 0};
  // An escape that no longer fits becomes "_".
  EXPECT_EQ(String(euro).Encode(buf, 4, Tessera::SevenBitEscaped), 1);
  EXPECT_STREQ(buf, "_");
  EXPECT_EQ(String(u"ab").Encode(buf, 0, Tessera::CodePage), 0);
}

TEST_F(StringTest, Utf8Decoding) {
  String s;
  s.SetCString("\xE2\x80\x93", -1, Tessera::Utf8);
  ASSERT_EQ(s.GetLength(), 1);
  // The three bytes are U+2013, a dash, which the decoder turns into a line break.
  EXPECT_EQ(s.GetAt(0), u'\n');
  s.SetCString("a\xC3", -1, Tessera::Utf8);  // cut short
  ASSERT_EQ(s.GetLength(), 2);
  EXPECT_EQ(s.GetAt(1), u'_');
  // All four bytes become a single "_", and decoding goes on at the "z".
  s.SetCString("\xF0\x9F\x98\x80z", -1, Tessera::Utf8);  // beyond U+FFFF
  ASSERT_EQ(s.GetLength(), 2);
  EXPECT_EQ(s.GetAt(0), u'_');
  EXPECT_EQ(s.GetAt(1), u'z');
  // Decoding the HTML form also accepts the backslash escape, and hex digits in either case.
  s.SetCString("\\u00e4&#x20AC;", -1, Tessera::HtmlEscaped);
  ASSERT_EQ(s.GetLength(), 2);
  EXPECT_EQ(s.GetAt(0), 0xE4);
  EXPECT_EQ(s.GetAt(1), 0x20AC);
}

TEST_F(StringTest, CompareRules) {
  // The result is the difference at the first unequal unit, and a missing unit counts as 0: 0 -
  // 'c'. For "B" and "a" it is 66 - 97 = -31.
  EXPECT_EQ(String("ab").Compare(String("abc")), -int32_t(u'c'));
  EXPECT_EQ(String("abc").Compare(String("ab")), int32_t(u'c'));
  EXPECT_EQ(String("B").Compare(String("a")), -31);
  EXPECT_EQ(String("").Compare(String("x")), -int32_t(u'x'));
  EXPECT_TRUE(String("ab") <= String("ab"));
  EXPECT_TRUE(String("a") < String("b"));
  EXPECT_EQ(String("ABC").CompareIgnoreCase(String("abc")), 0);
  const char16_t upperUmlaut[] = {0xC4, 0}, lowerUmlaut[] = {0xE4, 0};
  EXPECT_EQ(String(upperUmlaut).ToLower().GetAt(0), 0xE4);
  EXPECT_EQ(String(lowerUmlaut).ToUpper().GetAt(0), 0xC4);
  EXPECT_EQ(String("abc").MatchScore(String("abc")), 100000);
  EXPECT_EQ(String("abX").MatchScore(String("ABY")), 200);
  // Two leading letters that match without regard to case give 200, and matching case adds 19.
  // Equal texts score a flat 100000.
  EXPECT_EQ(String("abX").MatchScore(String("abY")), 200 + 10 + 9);
}

TEST_F(StringTest, CapacityGrowsInSixteens) {
  String s;
  s.SetFilled(17, u'x');
  EXPECT_EQ(s.GetCapacity(), 32);
  // 32 units fill the capacity exactly, so no room is kept for a terminator. The 33rd unit forces
  // the next step to 48.
  s.SetFilled(32, u'x');
  EXPECT_EQ(s.GetCapacity(), 32);
  s.InsertChar(0, u'y');
  EXPECT_EQ(s.GetCapacity(), 48);
  EXPECT_EQ(s.GetLength(), 33);
  s.Delete(1, 30);
  s.Compact();
  EXPECT_EQ(s.GetCapacity(), 16);
  // A count past the end is cut to what is there. Compacting the empty string then gives up its
  // whole capacity.
  s.Delete(0, 100);
  s.Compact();
  EXPECT_EQ(s.GetCapacity(), 0);
}

TEST_F(StringTest, InsertDeleteAndSubStringBounds) {
  String s("hello");
  s.Insert(5, String(" world"), 0, -1);
  EXPECT_EQ(Ascii(s), "hello world");
  // Positions outside 0 to the length leave the string alone; the length itself is valid and
  // appends.
  s.Insert(-1, String("x"));
  s.Insert(99, String("x"));
  EXPECT_EQ(Ascii(s), "hello world");
  // The last two numbers are a start and an end that is not included, so 2 and 4 take "cd".
  s.Insert(0, String("abcdef"), 2, 4);
  EXPECT_EQ(Ascii(s), "cdhello world");
  s.Delete(0, 2);
  EXPECT_EQ(Ascii(s.SubString(6, 100)), "world");
  EXPECT_EQ(s.SubString(-1, 3).GetLength(), 0);
  EXPECT_EQ(s.SubString(3, 0).GetLength(), 0);
  // A reference past the end reads as 0 and ignores assignments, so it never makes the string
  // longer.
  String::CharRef bad = s.At(100);
  EXPECT_EQ(bad.Get(), 0);
  bad.AssignChar(u'z');
  EXPECT_EQ(Ascii(s), "hello world");
  s.At(0).AssignChar(u'H');
  EXPECT_EQ(s.GetAt(0), u'H');
  // Source and target are the same object, so the old text must stay readable while the string
  // grows.
  s.Append(s);
  EXPECT_EQ(Ascii(s), "Hello worldHello world");
}

TEST_F(StringTest, Searches) {
  String s("abcabc");
  int32_t pos = 99;
  EXPECT_TRUE(s.FindFirst(String("bc"), &pos, 0));
  EXPECT_EQ(pos, 1);
  // The position counts from the start of the string, not from where the search began. A failed
  // search sets it to -1.
  EXPECT_TRUE(s.FindFirst(String("bc"), &pos, 2));
  EXPECT_EQ(pos, 4);
  EXPECT_FALSE(s.FindFirst(String("bc"), &pos, 5));
  EXPECT_EQ(pos, -1);
  EXPECT_TRUE(s.FindLast(String("ab"), &pos, -1));
  EXPECT_EQ(pos, 3);
  EXPECT_TRUE(s.FindLastChar(u'a', &pos, -1));
  EXPECT_EQ(pos, 3);
  EXPECT_FALSE(s.FindFirstChar(u'a', &pos, 6));
  EXPECT_TRUE(String("xHeLLo").FindFirstUpper(String("HELLO"), &pos, 0));
  EXPECT_EQ(pos, 1);
  // Searching forwards, an empty needle is never found, and the position address may be null.
  EXPECT_FALSE(s.FindFirst(String(""), nullptr, 0));
  // Backwards, an empty needle matches where the search starts; start -1
  // becomes the length, which is past the end.
  EXPECT_TRUE(s.FindLast(String(""), &pos, 2));
  EXPECT_EQ(pos, 2);
  EXPECT_TRUE(s.FindLastUpper(String(""), &pos, 5));
  EXPECT_EQ(pos, 5);
  EXPECT_FALSE(s.FindLast(String(""), &pos, -1));
  EXPECT_EQ(pos, -1);
  EXPECT_FALSE(s.FindLastUpper(String(""), &pos, 6));
  EXPECT_TRUE(String("xHeLLo").FindLastUpper(String("HELLO"), &pos, -1));
  EXPECT_EQ(pos, 1);
}

TEST_F(StringTest, Utf16CopiesTerminate) {
  String s("abc");
  char16_t buf[3] = {1, 1, 1};
  // Three units hold "ab" and the terminator, so "c" is lost.
  s.CopyToUtf16(buf, 3);
  EXPECT_EQ(buf[2], 0);  // a full buffer gets the terminator over its last unit
  EXPECT_EQ(buf[1], u'b');
  char16_t* copy = s.Utf16Copy();
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy[3], 0);
  // The copy belongs to the caller and goes back through the library's own free function.
  Tessera::FreeMem(copy);
}

}  // namespace
