/*
 * Tests a UTF-16 string class from conversion and construction through memory use, comparison,
 * searching, transformation and number parsing. Most tests are tables whose rows build a result at
 * once and compare it, often as hex, with the expected units. ICU and iconv serve as independent
 * references for encodings and collation, fed with seeded random text so that failures repeat. The
 * ANSI code page and the user locale are settings shared between tests: the fixture resets the
 * first, while tests that change the locale set it back themselves.
 */
#include <gtest/gtest.h>
#include <iconv.h>
#include <unicode/ucol.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <climits>
#include <random>
#include <string>
#include <vector>

#include "ModuleLink.h"
#include "TXString.h"
#include "TXStringArray.h"
#include "Win32Text.h"
#include "YDMM.h"

namespace {

// Takes the stored length rather than stopping at a zero unit, so embedded zeros take part in the
// comparison.
std::u16string Units(const TXString& s) { return std::u16string(s.GetData(), s.GetLength()); }

// Makes zeros and lone surrogates visible in failure messages. A unit gives at most four digits
// and a space, so with the terminator six of the eight bytes in b are used.
std::string Hex(const std::u16string& s) {
  std::string out;
  char b[8];
  for (char16_t u : s) {
    std::snprintf(b, sizeof b, "%04X ", unsigned(u));
    out += b;
  }
  return out;
}

// One code point through the system's own converter, for comparison.
char16_t IconvDecodeByte(const char* charset, unsigned char byte) {
  // Naming the byte order keeps iconv from writing a byte order mark, so the first two output
  // bytes are the character, low byte first.
  iconv_t cd = iconv_open("UTF-16LE", charset);
  EXPECT_NE(cd, (iconv_t)-1) << charset;
  char in[1] = {char(byte)};
  char out[8];
  char* ip = in;
  char* op = out;
  size_t il = 1, ol = sizeof out;
  size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  // A byte the charset leaves undefined comes back as 0xFFFF, which will not match a real result.
  // Such bytes therefore need an entry in the caller's systemValues.
  if (r == size_t(-1)) return 0xFFFF;
  return char16_t(static_cast<unsigned char>(out[0]) | (static_cast<unsigned char>(out[1]) << 8));
}

// Random text mixing ASCII, Latin, Greek, CJK and characters beyond the BMP.
std::u16string MixedText(size_t codePoints, unsigned seed) {
  // The same seed gives the same text on every run, so the seed in a failure message is enough to
  // reproduce it.
  std::mt19937 rng(seed);
  // The ASCII range is listed twice to make it a third of the text. No range touches D800 to DFFF,
  // so the text is well formed and ICU's strict conversion accepts it.
  const std::pair<char32_t, char32_t> ranges[] = {
      {0x20, 0x7E}, {0x20, 0x7E}, {0xA0, 0x17F}, {0x391, 0x3C9}, {0x4E00, 0x9FFF}, {0x1F300, 0x1F64F}};
  std::u16string out;
  for (size_t i = 0; i < codePoints; ++i) {
    auto [lo, hi] = ranges[rng() % std::size(ranges)];
    char32_t cp = lo + rng() % (hi - lo + 1);
    if (cp > 0xFFFF) {
      // 0xD7C0 is 0xD800 less 0x40, which takes off the 0x10000 offset in the same addition. For
      // U+1F600 the shift gives 0x7D and the high half D83D; the low ten bits are 0x200, giving
      // DE00.
      out += char16_t(0xD7C0 + (cp >> 10));
      out += char16_t(0xDC00 + (cp & 0x3FF));
    } else {
      out += char16_t(cp);
    }
  }
  return out;
}

std::string IcuToUTF8(const std::u16string& s) {
  // A single unit needs at most three UTF-8 bytes and a surrogate pair four for its two units, so
  // three per unit is enough; the extra byte leaves room for the terminator.
  std::string out(s.size() * 3 + 1, '\0');
  int32_t n = 0;
  UErrorCode e = U_ZERO_ERROR;
  u_strToUTF8(out.data(), int32_t(out.size()), &n, reinterpret_cast<const UChar*>(s.data()), int32_t(s.size()), &e);
  EXPECT_TRUE(U_SUCCESS(e));
  out.resize(size_t(n));
  return out;
}

// Initializes the module before each test and sets the ANSI code page back to 1252 after it, so a
// test that switches the page does not change the results of the next. The user locale is not
// reset here.
class TXStringTest : public ::testing::Test {
 protected:
  void SetUp() override { ModuleInit(nullptr); }
  void TearDown() override { YDWin32::SetAnsiCodePage(1252); }
};

// --- conversions ----------------------------------------------------------

TEST_F(TXStringTest, DecodesUTF8ByTheSDKRules) {
  // The number of question marks depends on the kind of error. A cut-off sequence gives one per
  // byte (E2 82 gives two), a four-byte form above U+10FFFF gives one in all, and the five-byte
  // form gives five. An encoded surrogate and the overlong zero C0 80 are decoded, not replaced.
  struct Case {
    std::string bytes;
    std::u16string units;
  } cases[] = {
      {"\x61\xC3", u"a?"},
      {"\xE2\x82", u"??"},
      {"\x80", u"?"},
      {"\xF4\x90\x80\x80", u"?"},
      {"\xF0\x9F\x98\x80", u"\xD83D\xDE00"},
      {"\xED\xA0\x80", u"\xD800"},
      {std::string("\xC0\x80", 2), std::u16string(1, u'\0')},
      {"\xE2\x82\xAC", u"\x20AC"},
      {"\xC3\xA9" "A", u"\xE9" u"A"},
      {"\xF8\x88\x80\x80\x80", u"?????"},
      {std::string("A\0B", 3), std::u16string(u"A\0B", 3)},
      {"plain ASCII longer than eight bytes", u"plain ASCII longer than eight bytes"},
  };
  for (const auto& c : cases) {
    // The byte count is passed explicitly, so a zero byte inside the text is converted instead of
    // ending it.
    TXString s(c.bytes.data(), c.bytes.size(), kTXEncodingUTF8);
    EXPECT_EQ(Hex(Units(s)), Hex(c.units)) << "bytes of length " << c.bytes.size();
  }
  // A first byte of zero gives an empty string whatever the count says.
  EXPECT_TRUE(TXString(std::string("\0abc", 4)).IsEmpty());
}

TEST_F(TXStringTest, WellFormedUTF8AgreesWithICU) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    std::u16string text = MixedText(500, seed);
    std::string utf8 = IcuToUTF8(text);
    TXString decoded(utf8);
    // ASSERT leaves the test at the first differing seed, since the checks below would only repeat
    // the same failure.
    ASSERT_EQ(Hex(Units(decoded)), Hex(text)) << "seed " << seed;
    EXPECT_EQ(std::string(decoded.GetCharPtr()), utf8) << "seed " << seed;
    // The length is counted in the units of the encoding asked for, without a terminator: bytes
    // for UTF-8, 16-bit units for UTF-16.
    EXPECT_EQ(decoded.GetEncodingLength(kTXEncodingUTF8), utf8.size());
    EXPECT_EQ(decoded.GetEncodingLength(kTXEncodingUTF16), text.size());
  }
}

TEST_F(TXStringTest, SplitSurrogatesEncodeAsTheSystemDoes) {
  // A lone half becomes U+FFFD (EF BF BD) in UTF-8 but a question mark in the ANSI page. A whole
  // pair that the page cannot express also gives a single question mark, not one per unit.
  struct Case {
    std::u16string units;
    std::string utf8;
    std::string ansi;
  } cases[] = {
      {u"a\xD800" u"b", "a\xEF\xBF\xBD" "b", "a?b"},
      {u"\xDC00", "\xEF\xBF\xBD", "?"},
      {u"x\xD83D", "x\xEF\xBF\xBD", "x?"},
      {u"\xD83D\xDE00", "\xF0\x9F\x98\x80", "?"},
  };
  for (const auto& c : cases) {
    // Mode 1 takes exactly the given number of units, so a lone surrogate reaches the encoder
    // unchanged.
    TXString s(c.units.c_str(), c.units.size(), 1);
    EXPECT_EQ(std::string(s.GetCharPtr()), c.utf8) << Hex(c.units);
    EXPECT_EQ(s.GetStdString(kTXEncodingANSI), c.ansi) << Hex(c.units);
  }
}

TEST_F(TXStringTest, AnyUnitsEncodeAsICUWithSubstitution) {
  // Random units from every class, lone surrogates and NUL units among them,
  // in runs of every length around the encoder's four-unit steps: the bytes
  // are ICU's (U+FFFD for a lone surrogate), up to the first NUL.
  std::mt19937 rng(17);
  const char16_t pick[] = {u'a', u'Z', u' ', u'\x7F', u'\x80', u'\x7FF', u'\x800', u'\xFFFF',
                           u'\xD83D', u'\xDE00', u'\xDBFF', u'\xDC00', u'\0'};
  for (int round = 0; round < 400; ++round) {
    std::u16string units;
    // Lengths run from 1 to 23, which covers runs shorter than one four-unit step and runs with a
    // remainder of one to three units.
    const size_t length = 1 + rng() % 23;
    for (size_t i = 0; i < length; ++i) {
      // Mostly ASCII, so that the runs are long enough for the fast steps.
      const unsigned r = rng() % 40;
      // Values 0 to 26 pick a, Z or a space. The 13 values from 27 to 39 reach each of the 13
      // entries once, so any one special unit, the zero unit included, turns up about once in 40.
      units += r < 27 ? pick[r % 3] : pick[r % std::size(pick)];
    }
    TXString s(units.c_str(), units.size(), 1);
    // GetCharPtr is read as a C string and ends at the first zero, so ICU gets the same prefix.
    // Without a zero, find returns npos and substr keeps the whole text.
    const std::u16string upToNul = units.substr(0, units.find(u'\0'));
    std::string want(upToNul.size() * 3 + 1, '\0');
    int32_t n = 0;
    UErrorCode e = U_ZERO_ERROR;
    // The plain u_strToUTF8 reports an error on a lone surrogate; this form writes the given
    // substitute and carries on.
    u_strToUTF8WithSub(want.data(), int32_t(want.size()), &n, reinterpret_cast<const UChar*>(upToNul.data()),
                       int32_t(upToNul.size()), 0xFFFD, nullptr, &e);
    want.resize(size_t(n));
    EXPECT_EQ(std::string(s.GetCharPtr()), want) << Hex(units);
  }
}

TEST_F(TXStringTest, CodePagesAgreeWithIconv) {
  // The ANSI code page (1252) and the Mac code page, byte by byte, against
  // the C library's tables; where the system's tables differ from those, the
  // system's value is given.
  struct Page {
    // Each systemValues entry overrides iconv's answer for one byte. The ANSI and System encodings
    // must behave alike here, so they share the charset and the exceptions.
    TXStringEncoding encoding;
    const char* charset;
    std::vector<std::pair<unsigned char, char16_t>> systemValues;
  } pages[] = {
      {kTXEncodingANSI, "CP1252", {{0x81, 0x81}, {0x8D, 0x8D}, {0x8F, 0x8F}, {0x90, 0x90}, {0x9D, 0x9D}}},
      {kTXEncodingSystem, "CP1252", {{0x81, 0x81}, {0x8D, 0x8D}, {0x8F, 0x8F}, {0x90, 0x90}, {0x9D, 0x9D}}},
      {kTXEncodingMac, "MACINTOSH", {{0xC6, 0x2206}, {0xF0, 0xF8FF}}},
  };
  for (const auto& page : pages) {
    // Bytes below 0x20 are left out of the comparison.
    for (int b = 0x20; b <= 0xFF; ++b) {
      char byte = char(b);
      TXString s(&byte, 1, page.encoding);
      // Checked with ASSERT because the unit at index 0 is read next.
      ASSERT_EQ(s.GetLength(), 1u) << page.charset << " byte " << b;
      // The search compares with the int b, not with byte: where char is signed, a byte from 0x80
      // up is negative and would match no entry.
      auto special = std::find_if(page.systemValues.begin(), page.systemValues.end(),
                                  [&](const auto& p) { return p.first == b; });
      char16_t expected = special != page.systemValues.end() ? special->second : IconvDecodeByte(page.charset, b);
      EXPECT_EQ(unsigned(s.GetAt(size_t(0))), unsigned(expected)) << page.charset << " byte " << b;
      // And back to the same byte.
      EXPECT_EQ(s.GetStdString(page.encoding), std::string(1, byte)) << page.charset << " byte " << b;
    }
  }
}

TEST_F(TXStringTest, UnmappableCharactersBecomeQuestionMarks) {
  TXString text(u"\x20AC \x03A9 \xD83D\xDE00");  // euro, omega, an emoji
  // The emoji takes two units but gives one question mark. The euro sign and the omega show the
  // pages apart: 1252 lacks the omega, the Mac page has both.
  EXPECT_EQ(text.GetStdString(kTXEncodingANSI), "\x80 ? ?");
  EXPECT_EQ(text.GetStdString(kTXEncodingMac), "\xDB \xBD ?");
  // Asking for a narrow string in UTF-16 gives UTF-8 bytes, so nothing is lost here.
  EXPECT_EQ(text.GetStdString(kTXEncodingUTF16), "\xE2\x82\xAC \xCE\xA9 \xF0\x9F\x98\x80");
}

// The system converters count in a signed 32-bit int, with room for the
// zero unit: a count they cannot take converts to nothing instead of
// wrapping. A narrow text of 2^29 units is too large for a test; its
// limit is the same rule, four bytes a unit.
TEST_F(TXStringTest, CountsTheConvertersCannotTakeConvertToNothing) {
  // One place is kept for the zero unit: 2147483646 fits, 2147483647 does not. At four bytes a
  // unit, 536870911 units need 2147483644 bytes and fit, while one more unit reaches 2147483648.
  // The last row would turn into 1 if cut to 32 bits, so the check must be made on the 64-bit
  // value.
  struct Row {
    uint64_t units;
    bool fits;
  } rows[] = {
      {0, true},
      {uint64_t(INT32_MAX) - 1, true},
      {uint64_t(INT32_MAX), false},
      {4 * uint64_t(536870911), true},  // the longest text with a narrow copy
      {4 * uint64_t(536870912), false},
      {uint64_t(UINT32_MAX) + 2, false},
  };
  for (const auto& r : rows) EXPECT_EQ(YDFC::Memory::FitsConverterCount(r.units), r.fits) << r.units;

  // A count past the limit over three bytes: nothing is read beyond them.
  const char bytes[] = "abc";
  for (TXStringEncoding encoding : {kTXEncodingMac, kTXEncodingANSI}) {
    // The old text makes the two possible outcomes distinct: a refused count must empty the
    // string, not leave it as it was. The call after it shows that the string can still be used.
    TXString text("before");
    text.AssignEncoded(bytes, size_t(INT32_MAX), encoding);
    EXPECT_TRUE(text.IsEmpty()) << encoding;
    text.AssignEncoded(bytes, 3, encoding);
    EXPECT_EQ(Units(text), u"abc") << encoding;
  }
}

TEST_F(TXStringTest, AnsiCodePageIsTheHostSetting) {
  // Under 1252 the byte C0 would be a Latin letter; getting U+0410 shows that the page is looked
  // up at conversion time and not fixed when the module starts.
  YDWin32::SetAnsiCodePage(1251);
  EXPECT_EQ(Units(TXString("\xC0\xFF", kTXEncodingANSI)), u"\x0410\x044F");
  EXPECT_EQ(TXString(u"\x0416").GetStdString(kTXEncodingANSI), "\xC6");
  // A UTF-8 ANSI code page: the system takes neither the precomposed flag nor
  // a replacement character for it, and ANSI text still converts.
  YDWin32::SetAnsiCodePage(65001);
  EXPECT_EQ(Units(TXString("\xC3\xA9t\xC3\xA9", kTXEncodingANSI)), u"\xE9t\xE9");
  EXPECT_EQ(TXString(u"\xE9").GetStdString(kTXEncodingANSI), "\xC3\xA9");
}

// --- construction, assignment, appending ----------------------------------

TEST_F(TXStringTest, BuildsTextAsEachFormSays) {
  // The first byte is the length. The x after a length of 0 must not be read as text.
  const unsigned char pascal[] = {3, 'a', 'b', 'c'};
  const unsigned char emptyPascal[] = {0, 'x'};
  // The count of 5 is needed, because a literal without it would end at the embedded zero.
  const std::u16string withZero(u"ab\0cd", 5);
  // The type of the argument selects the assignment operator under test. Starting from a non-empty
  // text shows whether the old content is really replaced, as with a null pointer, which must
  // clear it.
  auto assigned = [](auto value) {
    TXString s("before");
    s = value;
    return s;
  };
  auto appended = [](auto value) {
    TXString s("ab");
    s += value;
    return s;
  };
  // The forms differ in ways that are easy to mix up. Building from a std::u16string stops at a
  // zero unit, while appending one keeps it. A code point above U+10FFFF clears the text on
  // assignment, adds nothing on append and becomes a question mark on insert. A single char is
  // taken as the unit of the same value, so E9 is U+00E9, while a std::string is decoded as UTF-8.
  struct Case {
    const char* what;
    TXString got;
    std::u16string expected;
  } cases[] = {
      {"default", TXString(), u""},
      {"std::u16string stops at a zero unit", TXString(withZero), u"ab"},
      {"zero units", TXString(size_t(3)), std::u16string(3, u'\0')},
      {"count npos", TXString("abc", TXString::npos), u""},
      {"counted bytes keep a zero byte", TXString("a\0b", 3), std::u16string(u"a\0b", 3)},
      {"Pascal", TXString(pascal), u"abc"},
      {"empty Pascal", TXString(emptyPascal), u""},
      {"null C string", TXString(static_cast<const char*>(nullptr)), u""},
      {"units mode 1", TXString(withZero.data(), 5, 1), withZero},
      {"units mode 0", TXString(withZero.data(), 5, 0), u"ab"},
      {"units other mode", TXString(withZero.data(), 5, 2), u""},
      {"repeated byte keeps its value", TXString('\xE9', 2), u"\xE9\xE9"},
      {"repeated unit", TXString(u'\x3A9', 3), u"\x3A9\x3A9\x3A9"},
      {"assign code point above the BMP", assigned(U'\x1F600'), u"\xD83D\xDE00"},
      {"assign code point out of range", assigned(char32_t(0x110000)), u""},
      {"assign byte", assigned('\xE9'), u"\xE9"},
      {"assign null", assigned(static_cast<const char*>(nullptr)), u""},
      {"assign std::string is UTF-8", assigned(std::string("\xC3\xA9")), u"\xE9"},
      {"append code point out of range", appended(char32_t(0x110000)), u"ab"},
      {"append code point above the BMP", appended(U'\x10437'), u"ab\xD801\xDC37"},
      {"append std::u16string keeps zero units", appended(withZero), std::u16string(u"abab\0cd", 7)},
      {"append empty C string", appended(""), u"ab"},
      {"append Pascal", appended(pascal), u"ababc"},
      {"insert inside", TXString("ac").Insert(1, "b"), u"abc"},
      {"insert past the end appends", TXString("ab").Insert(99, u'c'), u"abc"},
      {"insert code point out of range", TXString("ab").Insert(1, char32_t(0x110000)), u"a?b"},
      {"insert pair", TXString("ab").Insert(1, U'\x1F600'), u"a\xD83D\xDE00" u"b"},
      {"insert itself", TXString("ab").Insert(1, TXString("xy")), u"axyb"},
      {"most negative 64-bit number", TXString() << int64_t(INT64_MIN), u"-9223372036854775808"},
      {"unsigned 64-bit", TXString() << UINT64_MAX, u"18446744073709551615"},
      {"chained", TXString("n=") << 5 << ", " << 1.5, u"n=5, 1.500000"},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(Units(c.got)), Hex(c.expected)) << c.what;
}

TEST_F(TXStringTest, CopiesAndMovesCarryOnlyTheWideText) {
  TXString a("source text longer than seven units");
  // The pointer is taken before the copy is made, to show that copying a string leaves the
  // source's narrow buffer in place.
  const char* narrow = a.GetCharPtr();
  TXString b(a);
  EXPECT_STREQ(narrow, "source text longer than seven units");  // still valid after the copy
  // The copy builds a narrow buffer of its own, so the two strings do not depend on each other's
  // lifetime.
  EXPECT_NE(b.GetCharPtr(), narrow);
  TXString c(std::move(b));
  // The source of a move ends up empty, and so does c after the move assignment below.
  EXPECT_TRUE(b.IsEmpty());
  EXPECT_TRUE(c.Equal(a));
  TXString d("x");
  d = std::move(c);
  EXPECT_TRUE(c.IsEmpty());
  EXPECT_TRUE(d.Equal(a));
  d = d;  // self-assignment keeps the text
  EXPECT_TRUE(d.Equal(a));
}

TEST_F(TXStringTest, BuffersComeFromTheMainPartition) {
  // Looking the partition up by name must give the same object as the global pointer. Both checks
  // are ASSERTs because the block counts below are read through this pointer.
  YDMM::Partition* partition = YDMM::Partition::GetPartitionByIdentifier("YDMainPartition", false);
  ASSERT_NE(partition, nullptr);
  ASSERT_EQ(partition, gMainPartition);
  size_t before = partition->LiveBlocks();
  {
    TXString shortText("seven u");  // seven units live inside the object
    EXPECT_EQ(partition->LiveBlocks(), before);
    TXString longText("eight un");
    // Eight units are one more than the object can hold, so the wide text takes one block. The
    // first GetCharPtr then adds a second block for the narrow copy.
    EXPECT_EQ(partition->LiveBlocks(), before + 1);
    longText.GetCharPtr();
    EXPECT_EQ(partition->LiveBlocks(), before + 2);
    longText.GetCharPtr();  // the narrow cache is reused
    EXPECT_EQ(partition->LiveBlocks(), before + 2);
  }
  // Both blocks of longText, wide and narrow, must be returned when it is destroyed.
  EXPECT_EQ(partition->LiveBlocks(), before);
}

// --- size and access ------------------------------------------------------

TEST_F(TXStringTest, LengthChangesDropAHalfPair) {
  // The units are a, D83D, DE00, b. Cutting at 2 would leave the high half alone at the end, so it
  // is dropped and only a remains. Each check edits a fresh copy, so s keeps its four units for
  // the pair checks further down.
  TXString s(u"a\xD83D\xDE00" u"b");
  EXPECT_EQ(Units(TXString(s).SetLength(2)), u"a");
  EXPECT_EQ(Units(TXString(s).Truncate(2)), u"a");
  EXPECT_EQ(Units(TXString(s).Truncate(10)), Units(s));
  EXPECT_EQ(Units(TXString("ab").SetLength(4, u'x')), u"abxx");
  // Without a fill unit, growing pads with zero units that count towards the length.
  EXPECT_EQ(Units(TXString("ab").SetLength(3)), std::u16string(u"ab\0", 3));
  EXPECT_EQ(Units(TXString("abcd").Delete(1, 2)), u"ad");
  EXPECT_EQ(Units(TXString("abcd").Delete(2, 100)), u"ab");
  // A start equal to the length deletes nothing, while a count that runs too far is cut at the
  // end.
  EXPECT_EQ(Units(TXString("abcd").Delete(4, 1)), u"abcd");
  EXPECT_EQ(Units(TXString("ab").DeleteLast()), u"a");
  EXPECT_EQ(Units(TXString().DeleteLast()), u"");
  // Only the index of the high half counts as a pair: 1 does, 2 is the low half and 3 is the b.
  EXPECT_TRUE(s.IsSurrogatePairAt(1));
  EXPECT_FALSE(s.IsSurrogatePairAt(2));
  EXPECT_FALSE(s.IsSurrogatePairAt(3));
  EXPECT_TRUE(s.HasSurrogatePair());
  EXPECT_FALSE(TXString(u"\xD83D").HasSurrogatePair());
  EXPECT_EQ(Units(TXString(u"\xDE00" u"a\xD83D").DropSplitSurrogates()), u"a");
}

TEST_F(TXStringTest, OutOfRangeIndexingAnswersAZeroedUnit) {
  TXString s("ab");
  // An index outside the text yields a writable unit that is not part of it, and the next such
  // access reads zero again, so a stray write neither changes the text nor shows up later. The
  // casts select the signed or unsigned overload.
  s[int64_t(5)] = u'x';
  EXPECT_EQ(s[int64_t(5)], 0);
  // The index equal to the length is already out of range, so the write must not land on the
  // terminator.
  s[size_t(2)] = u'y';
  EXPECT_EQ(s[size_t(2)], 0);
  s[-1] = u'z';
  EXPECT_EQ(s[-1], 0);
  EXPECT_EQ(Units(s), u"ab");
  TXString empty;
  empty.Last() = u'q';
  EXPECT_EQ(empty.Last(), 0);
  EXPECT_EQ(empty.GetLast(), 0);
  EXPECT_EQ(s.GetAt(-3), 0);
  EXPECT_EQ(s.GetAt(size_t(1)), u'b');
  // SetAt ignores an index past the end; the string array's SetAt, by contrast, appends.
  s.SetAt(5, u'x');
  s.SetAt(0, u'A');
  EXPECT_EQ(Units(s), u"Ab");
}

TEST_F(TXStringTest, NarrowCopiesRespectTheirBuffers) {
  TXString s("h\xC3\xA9llo");  // six UTF-8 bytes
  char buffer[8];
  struct Case {
    // The size includes the terminator. A size of 3 leaves two bytes, h and C3, so a narrow copy
    // may end in the middle of a character; 7 is the smallest size that holds all six bytes.
    size_t size;
    std::string expected;
  } cases[] = {{1, ""}, {3, "h\xC3"}, {7, "h\xC3\xA9llo"}, {8, "h\xC3\xA9llo"}};
  for (const auto& c : cases) {
    // Filling the buffer first makes a missing terminator show up as trailing X characters.
    std::fill(std::begin(buffer), std::end(buffer), 'X');
    s.CopyInto(buffer, c.size);
    EXPECT_EQ(std::string(buffer), c.expected) << c.size;
  }
  unsigned char pascal[4];
  // The result points just past the length byte, at the text itself. Four bytes hold the length
  // and three bytes of text.
  EXPECT_EQ(s.CopyIntoPascal(pascal, 4), pascal + 1);
  EXPECT_EQ(pascal[0], 3);
  EXPECT_EQ(s.CopyIntoPascal(nullptr, 4), nullptr);
  unsigned char longPascal[300];
  TXString(std::string(300, 'a')).CopyIntoPascal(longPascal, sizeof longPascal);
  EXPECT_EQ(longPascal[0], 255);  // a length byte holds at most 255, whatever the buffer
  char16_t units[4];
  s.CopyInto(units, 4);
  // Here the size counts units: three of text and the zero. The accented letter is one unit, so it
  // is not split as it was in the narrow copy.
  EXPECT_EQ(std::u16string(units), u"h\xE9l");
  s.CopyInto(units, 0);  // nothing happens
  EXPECT_EQ(TXString(std::string(300, 'a')).GetPascalString()[0], 255);
  EXPECT_EQ(TXString("abc").GetPascalString()[0], 3);
}

// --- comparison -----------------------------------------------------------

TEST_F(TXStringTest, OperatorsIgnoreCaseWhileEqualDoesNot) {
  // Compare goes by unit values and answers exactly -1, 0 or 1: H (0x48) is below h (0x68), so the
  // first row gives -1 although the operators call the texts equal. Both results stand in each
  // row, because a text can be equal for == and still differ for Compare.
  struct Case {
    const char16_t* a;
    const char16_t* b;
    bool equalNoCase;
    bool equal;
    int compare;
  } cases[] = {
      {u"Hello", u"hELLO", true, false, -1},
      {u"abc", u"abcd", false, false, -1},
      {u"\xE9t\xE9", u"\xC9T\xC9", true, false, 1},
      {u"e", u"\xE9", false, false, -1},                // accents count
      {u"\xFF21", u"a", false, false, 1},               // so does a full-width letter
      {u"Stra\xDF" u"e", u"STRASSE", false, false, 1},  // different lengths
      {u"", u"", true, true, 0},
      {u"12", u"12", true, true, 0},                    // numbered names
      {u"12", u"13", false, false, -1},
      {u"0", u"\xFF10", false, false, -1},              // a full-width digit is not a digit
      {u"a1", u"A1", true, false, 1},
  };
  for (const auto& c : cases) {
    TXString a(c.a), b(c.b);
    EXPECT_EQ(a == b, c.equalNoCase) << Hex(c.a) << "/" << Hex(c.b);
    EXPECT_EQ(a != b, !c.equalNoCase);
    EXPECT_EQ(a == c.b, c.equalNoCase);
    EXPECT_EQ(a.EqualNoCase(b), c.equalNoCase);
    EXPECT_EQ(a.Equal(b), c.equal);
    EXPECT_EQ(a.Compare(b), c.compare) << Hex(c.a) << "/" << Hex(c.b);
  }
  // A null C string counts as an empty text in the operators, on either side.
  EXPECT_TRUE(TXString() == static_cast<const char*>(nullptr));
  EXPECT_TRUE(TXString("a") != static_cast<const char*>(nullptr));
  EXPECT_TRUE(static_cast<const char16_t*>(nullptr) == TXString());
  EXPECT_TRUE(TXString("\xC3\xA9") == "\xC3\x89");  // UTF-8 C strings
}

TEST_F(TXStringTest, SortingFollowsTheCaseInsensitiveOrder) {
  std::vector<TXString> words = {u"Beta", u"alpha", u"etf", u"\xE9t\xE9", u"Gamma", u"delta", u"ete"};
  // std::sort goes through operator<. An accent weighs less than a later letter: the accented word
  // follows ete, but f against e still puts etf after both.
  std::sort(words.begin(), words.end());
  std::vector<std::u16string> got;
  for (const auto& w : words) got.push_back(Units(w));
  // An ordinal order would put Beta and Gamma first and the accented word last.
  std::vector<std::u16string> expected = {u"alpha", u"Beta", u"delta", u"ete", u"\xE9t\xE9", u"etf", u"Gamma"};
  EXPECT_EQ(got, expected);
  EXPECT_LT(TXString("alpha").CompareNoCase(TXString("Beta")), 0);
  // Texts that differ only in case are equivalent: <= and >= both hold and < does not, as a sort
  // needs for a consistent order.
  EXPECT_TRUE(TXString("a") <= TXString("A"));
  EXPECT_TRUE(TXString("a") >= TXString("A"));
  EXPECT_FALSE(TXString("a") < TXString("A"));
}

// Texts of spaces, digits and ASCII letters are ordered without the
// collator in the English and root locales; the order must be the
// collator's own, and a tailored locale must still reach the collator.
TEST_F(TXStringTest, CaseBlindOrderOfPlainTextsIsTheCollatorsOrder) {
  // The reference answer: both copies have A to Z folded to lower case, then ICU compares them.
  // The arguments are taken by value, so the folding does not touch the caller's texts. ICU
  // answers -1, 0 or 1, which is why callers compare it with a sign.
  auto collated = [](const char* locale, std::u16string a, std::u16string b) {
    for (auto* t : {&a, &b})
      for (char16_t& c : *t)
        if (c >= 'A' && c <= 'Z') c = char16_t(c + 32);
    UErrorCode status = U_ZERO_ERROR;
    UCollator* coll = ucol_open(locale, &status);
    ucol_setStrength(coll, UCOL_TERTIARY);
    const int r = int(ucol_strcoll(coll, reinterpret_cast<const UChar*>(a.c_str()), -1,
                                   reinterpret_cast<const UChar*>(b.c_str()), -1));
    ucol_close(coll);
    return r;
  };
  const std::u16string alphabet = u" 09azAZbmy5";
  std::mt19937 random(62);
  // The fixed texts cover what random ones may miss: the empty text, a trailing space, a digit
  // against a letter, and Part 10 against part 9, which differ in case and in number of digits.
  std::vector<std::u16string> texts = {u"", u" ", u"a", u"A ", u"a0", u"0a", u"ab", u"a b", u"Part 10", u"part 9"};
  for (int i = 0; i < 300; ++i) {
    std::u16string t;
    const int n = int(random() % 6);
    for (int k = 0; k < n; ++k) t.push_back(alphabet[random() % alphabet.size()]);
    texts.push_back(t);
  }
  for (const char* locale : {"en_US", "en", "root"}) {
    YDWin32::SetUserLocale(locale);
    int mismatches = 0;
    // Starting at i % 7 and stepping by 7 tests one pair in seven while still pairing texts from
    // all over the list: about 13,700 of the 96,100 pairs for 310 texts.
    for (size_t i = 0; i < texts.size(); ++i)
      for (size_t k = i % 7; k < texts.size(); k += 7) {
        const int expected = collated(locale, texts[i], texts[k]);
        const int got = lstrcmpiW(texts[i].c_str(), texts[k].c_str());
        // Only the sign of lstrcmpiW is compared. Differences are counted, so a broken order gives
        // one failure per locale instead of thousands.
        if ((got > 0) - (got < 0) != expected) ++mismatches;
      }
    EXPECT_EQ(mismatches, 0) << locale;
  }
  // Danish sorts "aa" after "z"; the English order puts it first.
  YDWin32::SetUserLocale("da_DK");
  EXPECT_GT(lstrcmpiW(u"aa", u"z"), 0);
  // Checks the reference as well: if the collator did not apply the Danish rule, agreement with it
  // would prove nothing.
  EXPECT_EQ(collated("da_DK", u"Aab", u"zz"), 1);
  EXPECT_GT(lstrcmpiW(u"Aab", u"zz"), 0);
  // The fixture does not reset the locale, so the test must put en_US back for those that follow.
  YDWin32::SetUserLocale("en_US");
  EXPECT_LT(lstrcmpiW(u"aa", u"z"), 0);
  // A unit outside the plain set (a hyphen, an accent) takes the collator.
  EXPECT_EQ(lstrcmpiW(u"a-c", u"ab"), collated("en_US", u"a-c", u"ab"));
  EXPECT_LT(TXString(u"\xE9t\xE9").CompareNoCase(TXString("etf")), 0);
}

// The case-blind order's key: keys compared as bytes give lstrcmpiW's answer
// (its sign, and 0 exactly where it answers 0) for texts that differ only in
// case, by accents, marks, punctuation, digits, characters outside the
// basic plane and prefixes, in a locale of its own order too.
TEST_F(TXStringTest, CaseBlindOrderKeysCompareAsTheTextsDo) {
  // Chosen for characters where case or weight is awkward: a combining accent beside precomposed
  // letters, sharp s, both sigmas, dotted capital I, a full-width letter and punctuation.
  const std::u16string alphabet = u" 09aAzZ-_.'\xE9\xC9\x0301\x00DF\x03A3\x03C3\x0130i\xFF41";
  std::mt19937 random(6262);
  std::vector<std::u16string> texts = {u"",        u" ",        u"a",        u"A",       u"Part 10", u"part 9",
                                       u"co-op",   u"coop",     u"\xE9t\xE9", u"ETE",     u"aa",      u"z",
                                       u"\xD83D\xDE00x", u"\xD83D\xDE01", u"Stra\x00DFe", u"STRASSE"};
  for (int i = 0; i < 400; ++i) {
    std::u16string t;
    const int n = int(random() % 7);
    for (int k = 0; k < n; ++k) t.push_back(alphabet[random() % alphabet.size()]);
    texts.push_back(t);
  }
  auto sign = [](int v) { return (v > 0) - (v < 0); };
  for (const char* locale : {"en_US", "da_DK", "de_DE", "root"}) {
    YDWin32::SetUserLocale(locale);
    // The keys are built again after each change of locale, since a key only has meaning against
    // others of the same collation.
    std::vector<std::string> keys;
    for (const auto& t : texts) keys.push_back(YDWin32::CaseBlindOrderKey(t.c_str()));
    int mismatches = 0;
    // Takes one pair in five, with a start that shifts with i so that different columns are
    // covered.
    for (size_t i = 0; i < texts.size(); ++i)
      for (size_t k = i % 5; k < texts.size(); k += 5) {
        const int expected = sign(lstrcmpiW(texts[i].c_str(), texts[k].c_str()));
        // std::string compares its characters as unsigned bytes and by length, so key bytes from
        // 0x80 up sort above the lower ones.
        const int got = sign(keys[i].compare(keys[k]));
        if (got != expected) ++mismatches;
      }
    EXPECT_EQ(mismatches, 0) << locale;
  }
  YDWin32::SetUserLocale("en_US");
  EXPECT_EQ(YDWin32::CaseBlindOrderKey(u"Part 10"), YDWin32::CaseBlindOrderKey(u"pART 10"));
  // A text that is the beginning of another must sort first, so its key must come out lower too.
  EXPECT_LT(YDWin32::CaseBlindOrderKey(u"part 1"), YDWin32::CaseBlindOrderKey(u"Part 10"));
  EXPECT_LT(YDWin32::CaseBlindOrderKey(u"aa"), YDWin32::CaseBlindOrderKey(u"z"));
  YDWin32::SetUserLocale("da_DK");
  // The same text was given a key under en_US a moment ago; a kept key that outlived the change of
  // locale would fail here.
  EXPECT_GT(YDWin32::CaseBlindOrderKey(u"aa"), YDWin32::CaseBlindOrderKey(u"z"));
  YDWin32::SetUserLocale("en_US");
  // The keys kept for the texts are those of the collator in force.
  EXPECT_LT(YDWin32::CaseBlindOrderKey(u"aa"), YDWin32::CaseBlindOrderKey(u"z"));
  EXPECT_EQ(YDWin32::CaseBlindOrderKey(nullptr), std::string());
}

// --- search and substrings ------------------------------------------------

TEST_F(TXStringTest, SearchesAsSpecified) {
  // Indexes to follow the table: Hello starts at 0, World at 6 and hello at 12, 17 units in all.
  // The limit of a reverse search is the highest start allowed, so llo from 13 backwards skips the
  // match at 14 and finds 2. An empty pattern or set is never found, but when looking for a unit
  // not in the set, an empty set matches at the start position itself.
  TXString s("Hello World hello");
  struct Case {
    const char* what;
    int64_t got;
    int64_t expected;
  } cases[] = {
      {"find", s.Find(TXString("llo")), 2},
      {"find from start", s.Find(TXString("llo"), 3), 14},
      {"find ignoring case", s.Find(TXString("WORLD"), 0, true), 6},
      {"find with case", s.Find(TXString("WORLD")), -1},
      {"find empty pattern", s.Find(TXString()), -1},
      {"find unit", s.Find(u'o'), 4},
      {"find unit at the length", s.Find(u'o', s.GetLength()), -1},
      {"find unit ignoring case", s.Find(u'W', 7, true), -1},
      {"find byte character", TXString(u"a\xE9").Find('\xE9'), 1},
      {"reverse find", s.ReverseFind(TXString("llo")), 14},
      {"reverse find before", s.ReverseFind(TXString("llo"), 13), 2},
      {"reverse find ignoring case", s.ReverseFind(TXString("HELLO"), TXString::npos, true), 12},
      {"reverse find too long", TXString("ab").ReverseFind(TXString("abc")), -1},
      {"reverse find unit", s.ReverseFind(u'o'), 16},
      {"reverse find unit in empty text", TXString().ReverseFind(u'o'), -1},
      {"find one of", s.FindOneOf(TXString("rW")), 6},
      {"find one of empty set", s.FindOneOf(TXString()), -1},
      {"reverse find one of", s.ReverseFindOneOf(TXString("Hh")), 12},
      {"find not one of", s.FindNotOneOf(TXString("Hel")), 4},
      {"find not one of empty set", s.FindNotOneOf(TXString(), 3), 3},
      {"find not one of past the end", s.FindNotOneOf(TXString("x"), 99), -1},
      {"reverse find not one of", s.ReverseFindNotOneOf(TXString("lo")), 13},
      {"reverse find not one of empty set", s.ReverseFindNotOneOf(TXString(), 5), 5},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST_F(TXStringTest, SubstringsDropSplitPairs) {
  // Six units: a pair, a, b and another pair. Mid(1, 4) takes DE00, a, b and D83D; both outer
  // halves have lost their partner and are dropped, leaving ab.
  TXString pairs(u"\xD83D\xDE00" u"ab\xD83D\xDE01");
  EXPECT_EQ(Units(pairs.Left(1)), u"");
  EXPECT_EQ(Units(pairs.Left(3)), u"\xD83D\xDE00" u"a");
  EXPECT_EQ(Units(pairs.Right(1)), u"");
  EXPECT_EQ(Units(pairs.Right(99)), Units(pairs));
  EXPECT_EQ(Units(pairs.Mid(1, 4)), u"ab");
  EXPECT_EQ(Units(pairs.Mid(2)), u"ab\xD83D\xDE01");
  EXPECT_EQ(Units(pairs.Mid(6)), u"");
  EXPECT_EQ(Units(TXString("ab") + TXString("cd")), u"abcd");
  // Adding a zero unit adds nothing, although a string can hold zero units when built with a
  // count.
  EXPECT_EQ(Units(TXString("ab") + u'\0'), u"ab");
  EXPECT_EQ(Units(u'x' + TXString("ab")), u"xab");
  EXPECT_EQ(Units(u"x" + TXString("ab") + u"y"), u"xaby");
  EXPECT_EQ(Units(TXString("ab") + static_cast<const char16_t*>(nullptr)), u"ab");
}

// --- transformations ------------------------------------------------------

TEST_F(TXStringTest, TransformsInPlace) {
  // Replacement goes on after the inserted text: a replaced by aa ends after two matches instead
  // of finding its own output again. Case changes keep the number of units, so sharp s stays as it
  // is in upper case. In the last row the e and its accent are not joined either: a lone surrogate
  // leaves the whole text unnormalized.
  struct Case {
    const char* what;
    TXString got;
    std::u16string expected;
  } cases[] = {
      {"trim", TXString(" \t a b\t ").Trim(), u"a b"},
      {"trim blanks only", TXString(" \t\t ").Trim(), u""},
      {"no-break space stays", TXString(u"\xA0" u"a").Trim(), u"\xA0" u"a"},
      {"trim left", TXString("  a ").TrimLeft(), u"a "},
      {"trim right", TXString("  a ").TrimRight(), u"  a"},
      {"upper keeps the length", TXString(u"stra\xDF" u"e \xE9").MakeUpper(), u"STRA\xDF" u"E \xC9"},
      {"lower", TXString(u"\x391\x392 AB").MakeLower(), u"\x3B1\x3B2 ab"},
      {"upper beyond the BMP", TXString(u"\xD801\xDC37").MakeUpper(), u"\xD801\xDC0F"},
      {"reverse", TXString("abc").MakeReverse(), u"cba"},
      {"replace", TXString("aXa").Replace(TXString("a"), TXString("aa")), u"aaXaa"},
      {"replace ignoring case", TXString("Hello hello").Replace(TXString("HELLO"), TXString("x"), true), u"x x"},
      {"replace shifts later matches", TXString("abABab").Replace(TXString("AB"), TXString("xyz"), true),
       u"xyzxyzxyz"},
      {"replace with shorter", TXString("aaaa").Replace(TXString("aa"), TXString("b")), u"bb"},
      {"replace with case finds nothing", TXString("abc").Replace(TXString("B"), TXString("x")), u"abc"},
      {"replace empty find", TXString("abc").Replace(TXString(), TXString("x")), u"abc"},
      {"compose", TXString(u"e\x301").NormalizeNFC(), u"\xE9"},
      {"decompose", TXString(u"\xE9").NormalizeNFD(), u"e\x301"},
      // Forms longer than the room first given: a Hangul syllable decomposes
      // into three units, a composition exclusion grows under form C.
      {"decompose Hangul", TXString(u"\xD55C").NormalizeNFD(), u"\x1112\x1161\x11AB"},
      {"compose an exclusion", TXString(u"\x958").NormalizeNFC(), u"\x915\x93C"},
      {"already composed", TXString(u"abc").NormalizeNFC(), u"abc"},
      {"lone surrogate stays", TXString(u"e\x301\xD800").NormalizeNFC(), u"e\x301\xD800"},
  };
  for (const auto& c : cases) EXPECT_EQ(Hex(Units(c.got)), Hex(c.expected)) << c.what;
}

// --- numbers --------------------------------------------------------------

TEST_F(TXStringTest, ConvertsNumbers) {
  // Parsing skips leading blanks, stops at the first character that does not belong to the number,
  // and gives 0 when there are no digits. Values out of range stop at the 32-bit limits, for atol
  // as well, though 99999999999 would fit in 64 bits.
  struct IntCase {
    const char* text;
    int32_t value;
  } ints[] = {{"42abc", 42}, {"  -7", -7}, {"abc", 0}, {"99999999999", INT32_MAX}, {"-99999999999", INT32_MIN}};
  for (const auto& c : ints) {
    EXPECT_EQ(TXString(c.text).atoi(), c.value) << c.text;
    EXPECT_EQ(TXString(c.text).atol(), int64_t(c.value)) << c.text;
  }
  struct DoubleCase {
    const char* text;
    bool ok;
    double value;
  } doubles[] = {{"12abc", true, 12}, {"abc", false, -1}, {"1e999", false, -1}, {" 2.5e3", true, 2500}};
  for (const auto& c : doubles) {
    // The -1 set beforehand shows that a failed conversion leaves the output alone; the failing
    // rows therefore expect -1. A number too large for a double counts as a failure, trailing text
    // does not.
    double out = -1;
    EXPECT_EQ(TXString(c.text).ToDouble(out), c.ok) << c.text;
    EXPECT_EQ(out, c.value) << c.text;
  }
  EXPECT_DOUBLE_EQ(TXString("3.25xyz").atof(), 3.25);
  struct TextCase {
    const char* what;
    TXString got;
    std::u16string expected;
  } texts[] = {
      {"itoa", TXString("old").itoa(INT64_MIN), u"-9223372036854775808"},
      {"ftoa", TXString().ftoa(2.5), u"2.500000"},
      {"ftoa with precision", TXString().ftoa(2.555, 1), u"2.6"},
      {"padded", TXString::FromInt64Padded(42, 5, u'0'), u"00042"},
      {"padded before the sign", TXString::FromInt64Padded(-5, 4, u'0'), u"00-5"},
      {"wider than the width", TXString::FromInt64Padded(12345, 3, u'0'), u"12345"},
      {"fixed", TXString::FromDouble(3.14159, 2, true), u"3.14"},
      {"general", TXString::FromDouble(3.14159, 3, false), u"3.14"},
      {"general large", TXString::FromDouble(1e20, 3, false), u"1e+20"},
      {"%f", TXString::FromDouble(-0.5), u"-0.500000"},
  };
  for (const auto& c : texts) EXPECT_EQ(Hex(Units(c.got)), Hex(c.expected)) << c.what;
  EXPECT_TRUE(TXString::IsWhitespace(u' '));
  EXPECT_TRUE(TXString::IsWhitespace(u'\t'));
  EXPECT_TRUE(TXString::IsWhitespace(u'\x3000'));
  EXPECT_FALSE(TXString::IsWhitespace(u'a'));
  EXPECT_TRUE(TXString::IsPunctuation(u'!'));
  // The dollar sign counts as punctuation here, although Unicode classes it as a currency symbol.
  EXPECT_TRUE(TXString::IsPunctuation(u'$'));
  EXPECT_FALSE(TXString::IsPunctuation(u'a'));
}

// A split closes a piece at every delimiter, an empty one too; only an
// empty last piece is dropped. Split is the same split.
TEST_F(TXStringTest, SplitsKeepEmptyInnerPiecesAndDropAnEmptyLastOne) {
  // The text 4;9; gives two pieces, because the empty rest after the last delimiter is dropped. A
  // lone delimiter gives one empty piece, the one it closes, and an empty text gives none. The
  // delimiter string is a set of units: each of ; and , splits by itself.
  struct Case {
    const char* text;
    const char* delimiters;
    std::vector<std::string> pieces;
  } cases[] = {
      {"4;9;", ";", {"4", "9"}},
      {"4;;9", ";", {"4", "", "9"}},
      {"", ";", {}},
      {";", ";", {""}},
      {"a;b,c", ";,", {"a", "b", "c"}},
      {" a ", ";", {" a "}},
  };
  for (const Case& c : cases) {
    TXStringArray any, split;
    // The leftover element shows that a split replaces the contents of the output array instead of
    // adding to them.
    any.Append(TXString("stale"));
    TXString(c.text).SplitAtAny(any, TXString(c.delimiters));
    TXString(c.text).Split(split, TXString(c.delimiters));
    std::vector<std::string> got, same;
    for (size_t i = 0; i < any.GetSize(); ++i) got.push_back(any[i].GetStdString());
    for (size_t i = 0; i < split.GetSize(); ++i) same.push_back(split[i].GetStdString());
    EXPECT_EQ(got, c.pieces) << c.text;
    EXPECT_EQ(same, c.pieces) << c.text;
  }
}

}  // namespace
