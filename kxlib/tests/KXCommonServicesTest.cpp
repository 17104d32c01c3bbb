// The small common services of the KX library: string utilities, number
// texts, unit and line-weight conversions, code page and byte order
// (checked against iconv), locale separators (checked against glibc's
// locales), file-name rules, undo names and typed host values.
#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "HostRoutines.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "Win32Locale.h"
#include "Win32Text.h"
#include "kx/kxconversions.h"
#include "kx/kxhostvars.h"
#include "kx/kxlocale.h"
#include "kx/kxnumeric.h"
#include "kx/kxobjects.h"
#include "kx/kxplatform.h"
#include "kx/kxstrings.h"
#include "kx/kxunit.h"
#include "kx/kxvalueformat.h"
#include "ydhost/Document.h"

namespace kxtest {
namespace {

std::string U(const TXString& t) { return Utf8(t); }

// The replace helpers differ in how they match. kx_replace_text ignores case, so both B and b of
// "ABC abc" become the x exactly as given. kx_replace_all_exact leaves the capital B alone.
TEST(KXStrings, ReplacingListsAndBlanks) {
  TXString s("ABC abc");
  kx_replace_text(s, TXString("b"), TXString("x"));
  EXPECT_EQ(U(s), "AxC axc");
  TXString e("ABC abc");
  kx_replace_all_exact(e, TXString("b"), TXString("x"));
  EXPECT_EQ(U(e), "ABC axc");
  TXString o("aaaa");
  // Matches do not overlap: "aaaa" holds "aa" at positions 0 and 2, which gives "bb". The match at
  // position 1 is never used because the first replacement has already taken that unit.
  kx_replace_all_exact(o, TXString("aa"), TXString("b"));
  EXPECT_EQ(U(o), "bb");
  // The answer is true when the text is absent, and the last argument asks for matching case. An
  // empty search text counts as absent, so a caller must not read true as proof that something was
  // searched for.
  EXPECT_FALSE(kx_lacks_text(TXString("Hello"), TXString("hello"), false));
  EXPECT_TRUE(kx_lacks_text(TXString("Hello"), TXString("hello"), true));
  EXPECT_TRUE(kx_lacks_text(TXString("Hello"), TXString(""), false));
  EXPECT_FALSE(kx_lacks_text(TXString("Hello"), TXString("ell"), true));

  TXString list("a, bc");
  // Entries are compared whole: "bc" is already in the list and is not repeated, while "b" is
  // added although "bc" contains it.
  kx_append_to_list(TXString("bc"), 100, list);
  EXPECT_EQ(U(list), "a, bc");
  kx_append_to_list(TXString("b"), 100, list);
  EXPECT_EQ(U(list), "a, bc, b");
  // The list has 8 units here and ", long" would take it to 14, past the limit of 9. The single
  // ellipsis character brings it to exactly 9 and marks the list as closed, so the next call
  // leaves it alone.
  kx_append_to_list(TXString("long"), 9, list);  // past max: the ellipsis
  EXPECT_EQ(U(list), "a, bc, b\u2026");
  kx_append_to_list(TXString("more"), 9, list);  // only once
  EXPECT_EQ(U(list), "a, bc, b\u2026");

  TXString blanks("  ab ");
  // The two leading blanks and the one trailing blank move behind the text as counts, leading
  // count first. Decoding must find both counts readable; with one bad count, as in "ab#x#1", the
  // whole text stays as it is.
  kx_encode_blanks(blanks);
  EXPECT_EQ(U(blanks), "ab#2#1");
  kx_decode_blanks(blanks);
  EXPECT_EQ(U(blanks), "  ab ");
  TXString bad("ab#x#1");
  kx_decode_blanks(bad);
  EXPECT_EQ(U(bad), "ab#x#1");
  // Six digits still count; a seven-digit count is no stored text's.
  TXString wide("ab#100000#0");
  kx_decode_blanks(wide);
  EXPECT_EQ(wide.GetLength(), 100002u);
  // The three texts put the oversized count in front, then behind, then use eleven digits, which
  // would not even fit in 32 bits. Each must come back unchanged, not partly decoded.
  for (const char* huge : {"ab#1000000#0", "ab#0#1000000", "ab#99999999999#0"}) {
    TXString t(huge);
    kx_decode_blanks(t);
    EXPECT_EQ(U(t), huge);
  }

  TXString two;
  // The number passed is a zero-based index and the text is one-based with a leading zero: 0 gives
  // "01", 9 gives "10". A negative index gives an empty text.
  kx_two_digit_number(0, two);
  EXPECT_EQ(U(two), "01");
  kx_two_digit_number(9, two);
  EXPECT_EQ(U(two), "10");
  kx_two_digit_number(-1, two);
  EXPECT_EQ(U(two), "");
  // This goes the opposite way, from a one-based number between hash signs to a zero-based index:
  // "#3#" gives 2. The result -1 stands for no usable number, which covers zero, text without
  // digits and the five-digit "#12345#".
  EXPECT_EQ(kx_parse_hash_number(TXString("#3#")), 2);
  EXPECT_EQ(kx_parse_hash_number(TXString("#0#")), -1);
  EXPECT_EQ(kx_parse_hash_number(TXString("#12345#")), -1);
  // The integer value of the text between: digits up to the first other unit.
  EXPECT_EQ(kx_parse_hash_number(TXString("#1a#")), 0);
  EXPECT_EQ(kx_parse_hash_number(TXString("# 2#")), 1);
  EXPECT_EQ(kx_parse_hash_number(TXString("#ab#")), -1);
  // The bare extension does not count as a file name with an extension, and the mixed-case "Txt"
  // is refused although "TXT" is accepted. The comparison is therefore neither exact nor fully
  // case-blind.
  EXPECT_FALSE(kx_has_txt_extension(TXString(".txt")));
  EXPECT_FALSE(kx_has_txt_extension(TXString("a.Txt")));
  EXPECT_TRUE(kx_has_txt_extension(TXString("a.TXT")));
  TXString group("Label [PLACEHOLDER 1] end");
  kx_remove_placeholders(group);
  EXPECT_EQ(U(group), "Label  end");
  // Ranges and insertion points: out-of-range positions leave the text.
  struct RangeCase {
    bool insertForm;
    int16_t from, to;
    const char* result;
  };
  // Positions are zero-based and inclusive: 1..3 takes out "bcd". The two forms part ways when the
  // end is not above the start. Plain 5..5 replaces the last unit, while the insert form with 2, 2
  // removes nothing and puts the text before "c". Only the insert form accepts position 6, the
  // length, which appends. An end past the text, as in 4..9, leaves the text alone in both forms.
  for (const RangeCase& c : std::vector<RangeCase>{{false, 1, 3, "aXYef"},
                                                   {false, 5, 5, "abcdeXY"},
                                                   {false, 4, 6, "abcdef"},
                                                   {false, 6, 6, "abcdef"},
                                                   {false, 3, 2, "abcdef"},
                                                   {false, -1, 2, "abcdef"},
                                                   {true, 1, 3, "aXYef"},
                                                   {true, 2, 2, "abXYcdef"},
                                                   {true, 6, 0, "abcdefXY"},
                                                   {true, 7, 0, "abcdef"},
                                                   {true, 4, 9, "abcdef"},
                                                   {true, -1, -1, "abcdef"}}) {
    TXString range("abcdef");
    if (c.insertForm)
      kx_replace_or_insert_range(TXString("XY"), c.from, c.to, range);
    else
      kx_replace_range(TXString("XY"), c.from, c.to, range);
    EXPECT_EQ(U(range), c.result) << c.insertForm << " " << c.from << ".." << c.to;
  }
  int16_t v = 3;
  EXPECT_EQ(kx_swap_value(3, 7, v), 3);
  EXPECT_EQ(v, 7);
  EXPECT_TRUE(kx_is_umlaut(u'\u00DF'));
  EXPECT_FALSE(kx_is_umlaut(u'a'));
}

TEST(KXStrings, SubstringsByFirstAndLastIndexWithinTheText) {
  // "abcdef": units from..to inclusive; a reversed range, a negative start
  // or an end at or past the length answers false and an empty result.
  struct Case {
    int32_t from, to;
    bool ok;
    const char* out;
  };
  const Case cases[] = {
      {0, 0, true, "a"},   {0, 5, true, "abcdef"}, {2, 4, true, "cde"}, {5, 5, true, "f"},
      {3, 2, false, ""},   {-1, 3, false, ""},     {-2, -1, false, ""}, {0, 6, false, ""},
      {-1, 6, false, ""},  {4, 1, false, ""},
  };
  for (const Case& c : cases) {
    // The result starts with old text so that a refused range has to clear it; otherwise a caller
    // who ignores the answer would go on with the previous content.
    TXString out("left over");
    EXPECT_EQ(kx_substring(TXString("abcdef"), c.from, c.to, out), c.ok) << c.from << ".." << c.to;
    EXPECT_EQ(U(out), c.out) << c.from << ".." << c.to;
  }
}

TEST(KXStrings, PascalAndCStringsKeepTheirLimits) {
  unsigned char p[256];
  TXString long300(std::string(300, 'x'));
  // The first 238 units are kept and a note of 15 characters follows, 253 bytes in all. The two
  // spare bytes are what lets a text with two two-byte characters in the kept part still fit
  // behind a one-byte length.
  EXPECT_FALSE(kx_to_pstring_truncated(long300, p));
  std::string got(reinterpret_cast<char*>(p + 1), p[0]);
  EXPECT_EQ(got, std::string(238, 'x') + "  !!truncated!!");
  EXPECT_TRUE(kx_to_pstring_truncated(TXString("abc"), p));
  EXPECT_EQ(p[0], 3);
  // 255 bytes of text fit: 255 units cut to 238 (two of them two-byte
  // characters) and noted make exactly 255 bytes; 128 units of 255 bytes
  // are copied whole.
  const std::string ae = "\xC3\xA4";
  EXPECT_FALSE(kx_to_pstring_truncated(TXString(ae + ae + std::string(253, 'x')), p));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p + 1), p[0]), ae + ae + std::string(236, 'x') + "  !!truncated!!");
  std::string wide;
  for (int i = 0; i < 127; ++i) wide += ae;
  EXPECT_TRUE(kx_to_pstring_truncated(TXString(wide + "x"), p));
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p + 1), p[0]), wide + "x");
  kx_string_to_pstring(p, TXString(std::string(255, 'v')));
  EXPECT_EQ(p[0], 255);
  // Unlike the truncating form above, this conversion cuts at 255 bytes without a note, and it has
  // no room problem at exactly 255.
  kx_string_to_pstring(p, TXString(std::string(300, 'v')));
  EXPECT_EQ(p[0], 255);
  char c255[256];
  kx_string_to_cstr255(TXString(std::string(255, 'u')), c255);
  EXPECT_EQ(std::string(c255), std::string(255, 'u'));
  kx_string_to_cstr255(TXString(std::string(300, 'u')), c255);
  EXPECT_EQ(std::strlen(c255), 255u);
  kx_to_pstring(TXString(std::string(254, 'y')), p);
  EXPECT_EQ(p[0], 0);  // 254 units or more give an empty string
  // Recoding: Mac Roman 0x8A (a umlaut) becomes the two UTF-8 bytes C3 A4;
  // UTF-8 is left alone; a string of 254 units is emptied.
  unsigned char mac[256] = {3, 'a', 0x8A, 'b'};
  // Recoding works in place and can lengthen the string, here from 3 to 4 bytes, so the buffer
  // needs room beyond the current length.
  kx_recode_pstring(mac, kTXEncodingMac);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(mac + 1), mac[0]), "a\xC3\xA4" "b");
  unsigned char utf8[256] = {2, 0xC3, 0xA4};
  kx_recode_pstring(utf8, kTXEncodingUTF8);
  EXPECT_EQ(utf8[0], 2);
  unsigned char full[256];
  full[0] = 254;
  std::memset(full + 1, 'w', 254);
  kx_recode_pstring(full, kTXEncodingMac);
  EXPECT_EQ(full[0], 0);
  unsigned char q[256] = {3, 'a', 'b', 'c'};
  kx_pstr_append_cstr(q, "de");
  EXPECT_EQ(q[0], 5);
  std::string big(300, 'z');
  // 5 bytes and 300 more exceed what the length byte can hold. The append is refused as a whole,
  // not cut, so q still holds "abcde" for the conversion that ends this test.
  kx_pstr_append_cstr(q, big.c_str());
  EXPECT_EQ(q[0], 5);  // would not fit: nothing
  char c[8] = "ab";
  kx_cstr_append_n(c, 8, "cdefghij");
  EXPECT_STREQ(c, "abcdef");  // positions up to n - 3
  char d[6];
  // Copying keeps one character fewer than appending does for a given size: size 6 leaves 6 - 3 =
  // 3 characters, while the append above with size 8 filled 8 - 2 = 6.
  kx_cstr_copy_n(d, 6, "abcdefgh");
  EXPECT_STREQ(d, "abc");
  char e[4];
  kx_string_to_cstr_n(TXString("abcdef"), e, 4);
  EXPECT_STREQ(e, "ab");  // the copy is given size - 1 bytes, terminator included
  TXString t;
  kx_pstring_to_string(q, t);
  EXPECT_EQ(U(t), "abcde");
}

TEST(KXNumberTexts, FormattingRoundingAndParsing) {
  TXString out;
  const int16_t comma = u',', point = u'.';
  // Halves go up towards plus infinity, as adding 0.5 and rounding down would do: 2.5 becomes 3
  // and -2.5 becomes -2. Rounding halves away from zero would give -3 and change the second text.
  kx_format_real(2.5, out, 0, point);
  EXPECT_EQ(U(out), "3");
  kx_format_real(-2.5, out, 0, point);
  EXPECT_EQ(U(out), "-2");
  kx_format_real(3.14159, out, 2, comma);
  EXPECT_EQ(U(out), "3,14");
  // -9876 is the marker for a missing value, so it gives an empty text and never shows up as a
  // number.
  kx_format_real(-9876, out, 2, comma);
  EXPECT_EQ(U(out), "");
  // In the rows, keep retains the unit behind the number, leading retains the zero before the
  // separator and trailing retains zeros at the end. Zeros already ending the input are dropped by
  // default, so "1.000 m" becomes "1 m". Zeros produced by the rounding itself stay, so "1.004 m"
  // becomes "1.00 m".
  struct {
    const char* in;
    int decimals;
    bool keep, leading;
    const char* out;
    bool trailing = false;
  } rounds[] = {{"1.004 m", 2, true, true, "1.00 m"}, {"1.000 m", 2, true, true, "1 m"},
                {"2,50", 1, true, true, "2,5"},       {"12 m", 2, true, true, "12 m"},
                {"12 m", 2, false, true, "12"},      {"0.5", 1, true, false, ".5"},
                {"-0.5", 1, true, false, "-.5"},     {"10.5", 1, true, false, "10.5"},
                // The separator goes with the zeros it ends, a comma as well
                // as a point; trailing zeros kept on request.
                {"2,000", 2, true, true, "2"},       {"2.000", 2, true, true, "2"},
                {"1.000 m", 2, true, true, "1.00 m", true}, {"2,500", 2, true, true, "2,50", true}};
  for (auto& r : rounds) {
    TXString text(r.in);
    kx_round_number_text(text, r.decimals, r.keep, r.leading, r.trailing);
    EXPECT_EQ(U(text), r.out) << r.in << " " << r.trailing;
  }
  // Text without a number gives the marker, and so do blanks alone, so a caller can tell an empty
  // entry from a typed zero. A comma is read as the decimal separator.
  EXPECT_EQ(kx_parse_number(TXString("twelve")), -9876);
  EXPECT_EQ(kx_parse_number(TXString("3,5")), 3.5);
  EXPECT_EQ(kx_parse_number(TXString("   ")), -9876);
  // A leading minus is a sign, not an operator, so "-5" is a plain number. The same character
  // between two digits makes "5-2" an expression.
  EXPECT_FALSE(kx_is_expression(TXString("-5")));
  for (const char* x : {"5-2", "3*4", "1:50"}) EXPECT_TRUE(kx_is_expression(TXString(x))) << x;
  TXString l, r;
  // The side that is not 1 carries the value: factors above 1 go to the right and factors below 1
  // are inverted to the left, so 0.02 becomes 50:1. Whole numbers are shown bare and others with
  // three decimals, as 1 / 0.4 = 2.5 shows in "2.500:1".
  kx_scale_ratio_texts(50, l, r);
  EXPECT_EQ(U(l) + ":" + U(r), "1:50");
  kx_scale_ratio_texts(0.02, l, r);
  EXPECT_EQ(U(l) + ":" + U(r), "50:1");
  kx_scale_ratio_texts(2.5, l, r);
  EXPECT_EQ(U(l) + ":" + U(r), "1:2.500");
  kx_scale_ratio_texts(0.4, l, r);
  EXPECT_EQ(U(l) + ":" + U(r), "2.500:1");
  kx_scale_ratio_texts(1, l, r);
  EXPECT_EQ(U(l) + ":" + U(r), "1:1");
  uint16_t ch = 65535;
  kx_color_16_to_8(ch);
  EXPECT_EQ(ch, 255);
  ch = 32768;
  // The channel is scaled by 255 / 65535 and rounded down: 32768 comes to 127.5 and gives 127.
  // Taking just the high byte would give 128.
  kx_color_16_to_8(ch);
  EXPECT_EQ(ch, 127);
  ch = 0;
  kx_color_16_to_8(ch);
  EXPECT_EQ(ch, 0);
}

TEST(KXConversions, FixedFactorsAndRounding) {
  // A mil is a thousandth of an inch and a point is 1/72 of one, so 14 mils are 1.008 points and 7
  // mils are 0.504, which still rounds up to 1. The way back from one point is 13.9 mils, rounded
  // to 14.
  EXPECT_EQ(kx_mils_to_points(14), 1);
  EXPECT_EQ(kx_mils_to_points(7), 1);
  EXPECT_EQ(kx_mils_to_points(0), 0);
  EXPECT_EQ(kx_points_to_mils(1), 14);
  EXPECT_EQ(kx_mils_to_points(1000), 72);
  // 20000 mils are 20 inches or 1440 points; the result stops at 800.
  EXPECT_EQ(kx_line_weight_to_points(20000, false), 800);
  EXPECT_EQ(kx_line_weight_to_points(0, false), 0);
  // The marker must pass through the conversions unchanged. Scaled to -9.876 it would look like an
  // ordinary value to later code.
  EXPECT_EQ(kx_divide_by_1000(-9876), -9876);
  EXPECT_EQ(kx_divide_by_1000(1500), 1.5);
  EXPECT_EQ(kx_inch_to_metre(-9876), -9876);
  EXPECT_DOUBLE_EQ(kx_inch_to_metre(1), 0.0254);
}

TEST(KXPlatform, CodePageAndByteOrderAgainstIconv) {
  // The code page is chosen through an environment variable, which the whole process shares. Its
  // old value is copied now and put back below, so that later tests do not run with the one chosen
  // here. An unset and an empty variable are both put back as unset.
  const char* saved = std::getenv(YDWin32::kAnsiCodePageVariable);
  std::string keep = saved ? saved : "";
  YDWin32::SetAnsiCodePage(1252);
  EXPECT_TRUE(kx_is_cp1252_special(130));
  EXPECT_FALSE(kx_is_cp1252_special(160));
  EXPECT_TRUE(kx_is_cp1252_special(244));
  EXPECT_FALSE(kx_is_cp1252_special(245));
  // The system bytes of a text are the ones iconv gives for CP1252.
  const std::string text = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC 5 \xE2\x80\x93 Ma\xC3\x9F";
  std::string ours;
  ASSERT_TRUE(kx_utf8_to_system_bytes(TXString(text), ours));
  iconv_t cd = iconv_open("CP1252", "UTF-8");
  ASSERT_NE(cd, (iconv_t)-1);
  std::string in = text;
  std::string expect(64, '\0');
  char* ip = in.data();
  char* op = expect.data();
  size_t il = in.size(), ol = expect.size();
  ASSERT_NE(iconv(cd, &ip, &il, &op, &ol), size_t(-1));
  // iconv counts ol down as it writes, so the size less the remainder is the number of bytes
  // produced.
  expect.resize(expect.size() - ol);
  iconv_close(cd);
  EXPECT_EQ(ours, expect);
  // Read back as UTF-8, non-ASCII bytes become '?'; ASCII stays.
  TXString s(text);
  ASSERT_TRUE(kx_utf8_to_system_codepage(s));
  EXPECT_EQ(U(s).substr(0, 2), "Gr");
  TXString tooLong(std::string(2000, 'a'));
  EXPECT_FALSE(kx_utf8_to_system_codepage(tooLong));
  // The same byte value 130 was special under 1252, so the answer depends on the current code page
  // and not on the byte alone.
  YDWin32::SetAnsiCodePage(1250);
  EXPECT_FALSE(kx_is_cp1252_special(130));
  if (keep.empty())
    unsetenv(YDWin32::kAnsiCodePageVariable);
  else
    setenv(YDWin32::kAnsiCodePageVariable, keep.c_str(), 1);

  // Big-endian 16-bit units are the swapped little-endian ones (iconv).
  std::u16string units = u"K\u00E4se";
  std::string le(reinterpret_cast<const char*>(units.data()), units.size() * 2);
  // The units are copied in memory order and each pair is swapped in place. The comparison with
  // UTF-16BE holds only on a little-endian machine, where the copy starts out as little-endian.
  for (size_t i = 0; i < le.size(); i += 2) kx_swap_bytes_2(&le[i]);
  iconv_t be = iconv_open("UTF-16BE", "UTF-8");
  std::string src = "K\xC3\xA4se", dst(16, '\0');
  char* sp = src.data();
  char* dp = dst.data();
  size_t sl = src.size(), dl = dst.size();
  ASSERT_NE(iconv(be, &sp, &sl, &dp, &dl), size_t(-1));
  dst.resize(dst.size() - dl);
  iconv_close(be);
  EXPECT_EQ(le, dst);

  double pair[2] = {1.5, -2.25}, copy[2] = {1.5, -2.25};
  // Each double is reversed within its own eight bytes and the two do not trade places: result
  // byte 8 is source byte 15, not byte 7. The check compares bytes because a reversed pattern is
  // no longer a meaningful number.
  kx_swap_bytes_2x8(pair);
  auto* a = reinterpret_cast<uint8_t*>(pair);
  auto* b = reinterpret_cast<uint8_t*>(copy);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(a[i], b[7 - i]);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(a[8 + i], b[15 - i]);
  uint8_t ext[10];
  // The ten-byte format has a 64-bit significand and a wider exponent than a double, so the round
  // trip must be exact, even for 0.1 and 1e300, and no tolerance is used.
  for (double v : {1.0, -3.75, 1e300, 0.1}) {
    kx_double_to_extended_be(ext, v);
    EXPECT_EQ(kx_extended_be_to_double(ext), v);
  }
  kx_double_to_extended_be(ext, 1.0);
  EXPECT_EQ(ext[0], 0x3F);  // sign and exponent first: 16383 = 0x3FFF
  EXPECT_EQ(ext[1], 0xFF);
  // 0x80 is the leading one of the significand, which this format stores explicitly; a double
  // leaves it implied, so the conversion has to add it.
  EXPECT_EQ(ext[2], 0x80);
  TXString date;
  kx_local_date_text(3, date);
  EXPECT_EQ(U(date), "Illegal Format 3");
  kx_local_date_text(-1, date);
  EXPECT_EQ(U(date), "Illegal Format -1");
  TXString font;
  kx_default_font_name(2, font);
  EXPECT_EQ(U(font), "Arial");
  kx_default_font_name(7, font);
  EXPECT_EQ(U(font), "MS UI Gothic");
  kx_default_font_name(10, font);
  EXPECT_EQ(U(font), "SimHei");
}

TEST(KXPlatform, TimeTextsInTheUserLocalesFormat) {
  const char* saved = std::getenv(YDWin32::kUserLocaleVariable);
  std::string keep = saved ? saved : "";
  kx_system_time t;
  t.year = 2026, t.month = 3, t.day = 7, t.hour = 21, t.minute = 5, t.second = 41;
  struct Case {
    const char* locale;
    const char* text;
  };
  for (const Case& c : {Case{"en_US", "9:05:41 PM"}, Case{"de_DE", "21:05:41"}, Case{"en_GB", "21:05:41"}}) {
    setenv(YDWin32::kUserLocaleVariable, c.locale, 1);
    TXString out("stale");
    kx_time_text(t, out);
    EXPECT_EQ(U(out), c.text) << c.locale;
  }
  // Midnight and noon in the twelve-hour clock.
  setenv(YDWin32::kUserLocaleVariable, "en_US", 1);
  t.hour = 0;
  TXString out;
  kx_time_text(t, out);
  EXPECT_EQ(U(out), "12:05:41 AM");
  t.hour = 12;
  kx_time_text(t, out);
  EXPECT_EQ(U(out), "12:05:41 PM");
  // A time outside the day gives no text.
  t.hour = 24;
  kx_time_text(t, out);
  EXPECT_EQ(U(out), "");
  if (keep.empty())
    unsetenv(YDWin32::kUserLocaleVariable);
  else
    setenv(YDWin32::kUserLocaleVariable, keep.c_str(), 1);
}

TEST(KXLocale, SeparatorsAgainstGlibcLocales) {
  const char* saved = std::getenv(YDWin32::kUserLocaleVariable);
  std::string keep = saved ? saved : "";
  int checked = 0;
  for (const char* name : {"en_US", "de_DE", "it_IT", "es_ES", "nl_NL", "en_GB", "pt_BR"}) {
    std::string glibcName = std::string(name) + ".UTF-8";
    locale_t loc = newlocale(LC_NUMERIC_MASK, glibcName.c_str(), (locale_t)0);
    if (!loc) continue;
    // The separators are copied into strings before freelocale, because the pointers nl_langinfo_l
    // returns belong to the locale.
    std::string radix = nl_langinfo_l(RADIXCHAR, loc), thousands = nl_langinfo_l(THOUSEP, loc);
    freelocale(loc);
    setenv(YDWin32::kUserLocaleVariable, name, 1);
    char16_t decimal = 0;
    kx_get_decimal_separator(decimal);
    EXPECT_EQ(std::string(1, char(decimal)), radix) << name;
    // A separator that glibc encodes in several UTF-8 bytes, or does not have, cannot be compared
    // with a single char, so those locales are checked for the decimal separator only.
    if (thousands.size() == 1) EXPECT_EQ(std::string(1, char(kx_get_thousands_separator())), thousands) << name;
    ++checked;
  }
  if (keep.empty())
    unsetenv(YDWin32::kUserLocaleVariable);
  else
    setenv(YDWin32::kUserLocaleVariable, keep.c_str(), 1);
  // Locales that are not installed are skipped above. Without this minimum, a machine lacking them
  // would pass with no comparison made.
  EXPECT_GE(checked, 3) << "glibc locales (locales-all) are missing";
}

TEST(KXLocale, FileNamesAndEscapes) {
  kxerror err;
  EXPECT_FALSE(kx_filename_is_valid(TXString("-name"), &err));
  EXPECT_EQ(Describe(err), std::string(kKXFileErrors) + "|k_filename_must_not_begin_with_minus_or_dot");
  EXPECT_FALSE(kx_filename_is_valid(TXString("a:b"), &err));
  EXPECT_EQ(Describe(err), std::string(kKXFileErrors) + "|k_filename_contains_illegal_characters|*\\:\"<>?/|");
  // err still holds the failure from "a:b" here, so the next check also shows that a valid name
  // resets the error it is given.
  EXPECT_TRUE(kx_filename_is_valid(TXString("Rail 2 final"), &err));
  EXPECT_TRUE(err.is_ok());
  EXPECT_FALSE(kx_filename_is_valid(TXString(""), nullptr));
  TXString legal("-a/b|c");
  // Only the illegal characters are replaced, each by an underscore. The leading minus stays, and
  // kx_filename_is_valid refuses a name that begins with one, so a caller who needs a valid name
  // still has to check it.
  kx_make_filename_legal(legal);
  EXPECT_EQ(U(legal), "-a_b_c");
  kxerror dot;
  EXPECT_FALSE(kx_filename_is_valid(TXString(".name"), &dot));
  EXPECT_EQ(Describe(dot), std::string(kKXFileErrors) + "|k_filename_must_not_begin_with_minus_or_dot");
  // A doubled backslash before n or # counts as the single marker.
  const struct {
    const char* in;
    const char* out;
  } escapes[] = {{"A\\nB\\#C", "A B"}, {"A\\\\nB", "A B"}, {"A\\\\#B", "A"}, {"A\\\\B", "A\\\\B"}, {"A\\", "A\\"},
                 // a marker as the text's last two characters
                 {"A\\n", "A "}, {"A\\#", "A"}};
  for (const auto& c : escapes) {
    TXString esc(c.in);
    kx_resolve_line_escapes(esc);
    EXPECT_EQ(U(esc), c.out) << c.in;
  }
  TXString pct("5%");
  kx_double_percent_signs(pct);
  EXPECT_EQ(U(pct), "5%%");
}

// These tests call the host, so they need the fixture that KXTest provides; the plain TEST cases
// above do without it.
class KXHostValuesTest : public KXTest {};

TEST_F(KXHostValuesTest, AreasMetresAndAlternateDimensionTexts) {
  CallBackBlock* cb = gHostCallBack;
  TXString text;
  kx_format_area(cb, -1, text, false);
  EXPECT_TRUE(text.IsEmpty());
  kx_format_area(cb, 2.5, text, false);
  EXPECT_FALSE(text.IsEmpty());
  // Metres in the millimetre document: 1.25 m is 1250.
  kx_format_metres(cb, 1.25, text);
  // rfind from position 0 is a starts-with test, so decimals or a unit mark after the number do
  // not matter.
  EXPECT_EQ(U(text).rfind("1250", 0), 0u) << U(text);
  TXString second;
  kx_format_metres_choice(cb, 1.25, false, second);
  TXString alsoSecond;
  kx_format_metres_second(cb, 1.25, alsoSecond);
  EXPECT_EQ(U(second), U(alsoSecond));

  // The first preference of a differing pair takes the second's value for
  // the call and gets its own back afterwards; equal pairs are not written.
  kx_set_host_variable_int(gHostCallBack, 162, 1, true);
  kx_set_host_variable_int(gHostCallBack, 169, 3, true);
  kx_set_host_variable_int(gHostCallBack, 171, 2, true);
  kx_set_host_variable_int(gHostCallBack, 172, 2, true);
  // 32-bit values that differ only above their low 16 bits.
  kx_set_host_variable_int(gHostCallBack, 188, 70000, true);
  // 70000 and 135536 both leave 4464 in their low 16 bits. Comparing or copying the pair as shorts
  // would take them for equal and skip the change.
  kx_set_host_variable_int(gHostCallBack, 189, 70000 + 65536, true);
  ASSERT_EQ(kx_get_preference_short(cb, 169), 3);
  std::vector<std::pair<int16_t, int32_t>> writes;  // number, value
  int16_t during162 = 0;
  int32_t during188 = 0;
  // The current handler is copied out before On replaces it, so the recording one can pass each
  // write on and the preferences still change.
  auto previous = *host.SDK().Get<YDFC::SDKOps::SetHostVariable>();
  host.SDK().On<YDFC::SDKOps::SetHostVariable>([&](short number, const void* value) {
    // Number 9871 is passed as a single byte and the others in this test as 32 bits. Reading four
    // bytes for it would run past the caller's value.
    writes.emplace_back(number, number == 9871 ? int32_t(*static_cast<const uint8_t*>(value))
                                               : *static_cast<const int32_t*>(value));
    return previous(number, value);
  });
  auto format = *host.SDK().Get<YDFC::SDKOps::FormatDimension>();
  // The swapped preferences are back in place once the call returns, so they can only be observed
  // from inside the formatting.
  host.SDK().On<YDFC::SDKOps::FormatDimension>([&](double v, TXString& out) {
    during162 = kx_get_preference_short(cb, 162);
    during188 = kx_get_preference_int(cb, 188);
    format(v, out);
  });
  kx_format_dimension_alt_units(cb, 12.5, text);
  EXPECT_FALSE(text.IsEmpty());
  EXPECT_EQ(during162, 3);  // the second's value while formatting
  EXPECT_EQ(during188, 70000 + 65536);
  EXPECT_EQ(kx_get_preference_short(cb, 162), 1);
  EXPECT_EQ(kx_get_preference_short(cb, 171), 2);
  EXPECT_EQ(kx_get_preference_int(cb, 188), 70000);
  // 162 set to 3 and 188 to its second's value, each inside the 9871
  // bracket, then both put back; 171 untouched.
  EXPECT_EQ(writes, (std::vector<std::pair<int16_t, int32_t>>{{9871, 1},
                                                              {162, 3},
                                                              {9871, 0},
                                                              {9871, 1},
                                                              {188, 70000 + 65536},
                                                              {9871, 0},
                                                              {9871, 1},
                                                              {162, 1},
                                                              {9871, 0},
                                                              {9871, 1},
                                                              {188, 70000},
                                                              {9871, 0}}));
  writes.clear();
  kx_format_dimension_alt_dual(cb, 12.5, text);  // always both, equal or not
  // Twelve writes are four changes of three writes each: bracket on, value, bracket off. Indexes 1
  // and 4 are therefore the values in the first two brackets.
  ASSERT_EQ(writes.size(), 12u);
  EXPECT_EQ(writes[1].first, 212);
  EXPECT_EQ(writes[4].first, 221);
}

TEST_F(KXHostValuesTest, WithoutTheLocalesSeparatorTheLastOneOfAHostLengthIsTaken) {
  // A locale whose number format cannot be opened: the separator is read
  // from the host's text of a long length, from its end, so a thousands
  // separator before it does not count.
  const char* saved = std::getenv(YDWin32::kUserLocaleVariable);
  std::string keep = saved ? saved : "";
  setenv(YDWin32::kUserLocaleVariable, "en_US@numbers=xyz", 1);
  char buffer[4] = {};
  // This checks the premise: if the locale name could be opened after all, the separator would
  // come from it and the fallback would go untested.
  EXPECT_EQ(GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, buffer, 4), 0);
  TXString text;
  gSDK->FormatDimension(14743146.0, text);
  char16_t last = 0;
  for (size_t i = 0; i < text.GetLength(); ++i)
    if (text.GetAt(i) == u',' || text.GetAt(i) == u'.') last = text.GetAt(i);
  char16_t decimal = 0;
  kx_get_decimal_separator(decimal);
  EXPECT_EQ(decimal, last ? last : u',') << U(text);
  if (keep.empty())
    unsetenv(YDWin32::kUserLocaleVariable);
  else
    setenv(YDWin32::kUserLocaleVariable, keep.c_str(), 1);
}

TEST_F(KXHostValuesTest, TheFallbackSeparatorIsTheLastOneOfTheFirstHostLengthThatHasOne) {
  // Host texts by try (the last repeated): grouping separators before the
  // decimal one, tries without any, and none at all in eight tries.
  struct Case {
    std::vector<std::string> texts;
    char16_t expected;
    size_t tries;
  };
  const Case cases[] = {
      {{"14.743.146,00 mm"}, u',', 1},
      {{"14,743,146.50 mm"}, u'.', 1},
      {{"1.474,3", "9,9"}, u',', 1},
      {{"14743146", "20640404", "28 896 566.4"}, u'.', 3},
      {{"no digits"}, u',', 8},
  };
  const char* saved = std::getenv(YDWin32::kUserLocaleVariable);
  std::string keep = saved ? saved : "";
  setenv(YDWin32::kUserLocaleVariable, "en_US@numbers=xyz", 1);
  for (const Case& c : cases) {
    std::vector<double> lengths;
    host.SDK().On<YDFC::SDKOps::FormatDimension>([&](double v, TXString& out) {
      lengths.push_back(v);
      // The length is recorded first, so the count is at least 1 and serves as a one-based try
      // number. The third try takes index 2, and tries beyond the list repeat its last text.
      out = TXString(c.texts[std::min(lengths.size(), c.texts.size()) - 1].c_str());
    });
    char16_t decimal = 0;
    kx_get_decimal_separator(decimal);
    EXPECT_EQ(decimal, c.expected) << c.texts.front();
    ASSERT_EQ(lengths.size(), c.tries) << c.texts.front();
    // Each try asks for a length 1.4 times the one before, 14743146 and then 20640404.4, which
    // gives the host another chance to show decimals. The search stops at the first text with a
    // separator, or after eight tries with a comma.
    double length = 14743146.0;
    for (double v : lengths) {
      EXPECT_DOUBLE_EQ(v, length);
      length *= 1.4;
    }
  }
  if (keep.empty())
    unsetenv(YDWin32::kUserLocaleVariable);
  else
    setenv(YDWin32::kUserLocaleVariable, keep.c_str(), 1);
}

TEST_F(KXHostValuesTest, LineWeightsByHostTakeTheHostsSteps) {
  // The host counts in whole hundredths of a millimetre and whole sixteenths
  // of a point; 10 mils are 0.254 mm and 0.72 points exactly.
  struct Case {
    int32_t mils;
    bool byHost;
    double mm, points;
  };
  // By the host's steps, 10 mils are 0.254 mm, shown as 0.25, and 0.72 points, or 11.52
  // sixteenths, rounded to 12 and so 0.75. The steps end at 255 mils: 256 keeps its exact 6.5024
  // mm and 18.432 points. A negative weight keeps its millimetres but gives 0 points.
  const Case cases[] = {
      {10, true, 0.25, 0.75},       {10, false, 0.254, 0.72},      {255, true, 6.48, 18.375},
      {256, true, 6.5024, 18.432},  {1, true, 0.03, 0.0625},       {0, true, 0.0, 0.0},
      {-1, true, -0.0254, 0.0},     {20000, true, 508.0, 800.0},
  };
  for (const Case& c : cases) {
    EXPECT_NEAR(kx_line_weight_to_mm(c.mils, c.byHost), c.mm, 1e-12) << c.mils << " " << c.byHost;
    EXPECT_NEAR(kx_line_weight_to_points(c.mils, c.byHost), c.points, 1e-12) << c.mils << " " << c.byHost;
  }
  EXPECT_TRUE(Violations().empty());
}

TEST_F(KXHostValuesTest, TableWeightsInTheHostsMillimetres) {
  CallBackBlock* cb = gHostCallBack;
  // The document's table holds 1 to 100 mils; entry 2 is 3 mils, 0.0762 mm,
  // which the host shows as 0.08.
  EXPECT_DOUBLE_EQ(kx_table_weight_host(cb, 2), 0.08);
  EXPECT_DOUBLE_EQ(kx_table_weight_mm(cb, 2), 0.0762);
  EXPECT_DOUBLE_EQ(kx_table_weight_host(cb, 99), 2.54);
  EXPECT_EQ(kx_table_weight_host(cb, 100), 0);
  EXPECT_EQ(kx_table_weight_host(cb, -1), 0);
  // Past preference 87's limit the table is not read.
  int16_t limit = 101;
  ASSERT_TRUE(JD_SetPreference(cb, 87, &limit));
  EXPECT_EQ(kx_table_weight_host(cb, 2), 0);
  EXPECT_TRUE(Violations().empty());
}

TEST_F(KXHostValuesTest, DatesAreWrittenByTheHost) {
  struct Case {
    kx_system_time t;
    int16_t format;
    const char* text;
  };
  auto at = [](int y, int mo, int d, int h, int mi, int s) {
    kx_system_time t;
    t.year = uint16_t(y), t.month = uint16_t(mo), t.day = uint16_t(d);
    t.hour = uint16_t(h), t.minute = uint16_t(mi), t.second = uint16_t(s);
    return t;
  };
  // Format 0 writes date and time, 1 and 2 the date alone. The leap-year rows cover the century
  // rule: 2000 is divisible by 400 and has a 29 February, 1900 is not and has none.
  const Case cases[] = {
      {at(2026, 3, 7, 9, 5, 41), 0, "2026-03-07 09:05:41"},
      {at(2026, 3, 7, 9, 5, 41), 1, "2026-03-07"},
      {at(2026, 3, 7, 9, 5, 41), 2, "2026-03-07"},
      {at(2024, 2, 29, 23, 59, 59), 0, "2024-02-29 23:59:59"},
      {at(2000, 2, 29, 0, 0, 0), 1, "2000-02-29"},
      // Days and times that do not exist give no text.
      {at(2025, 2, 29, 0, 0, 0), 1, ""},
      {at(1900, 2, 29, 0, 0, 0), 1, ""},
      {at(2026, 4, 31, 0, 0, 0), 1, ""},
      {at(2026, 13, 1, 0, 0, 0), 1, ""},
      {at(2026, 1, 0, 0, 0, 0), 1, ""},
      {at(2026, 1, 1, 24, 0, 0), 0, ""},
      {at(2026, 1, 1, 0, 60, 0), 0, ""},
      {at(2026, 1, 1, 0, 0, 60), 0, ""},
      {at(2026, 3, 7, 9, 5, 41), 3, "Illegal Format 3"},
      {at(2026, 3, 7, 9, 5, 41), -1, "Illegal Format -1"},
  };
  for (const Case& c : cases) {
    TXString out("stale");
    kx_date_text(c.t, c.format, out);
    EXPECT_EQ(U(out), c.text) << c.t.year << "-" << c.t.month << "-" << c.t.day << " format " << c.format;
  }
  // Today's date has the date style's shape.
  TXString today;
  kx_local_date_text(1, today);
  EXPECT_EQ(U(today).size(), 10u);
  EXPECT_TRUE(Violations().empty());
}

TEST_F(KXHostValuesTest, DebugLinesAreAppendedToTheChosenFile) {
  // The fixed paths resolve below the working folder here: run in a fresh one.
  const std::filesystem::path here = std::filesystem::current_path();
  // The process number in the name keeps test runs at the same time out of each other's folder.
  const std::filesystem::path sandbox =
      std::filesystem::temp_directory_path() / ("kx-debug-" + std::to_string(::getpid()));
  // "c:" is an ordinary folder name on this system, so the library's fixed path ends up inside the
  // sandbox.
  std::filesystem::create_directories(sandbox / "c:" / "kx_scripts_temp");
  std::filesystem::current_path(sandbox);
  auto read = [&](const char* name) {
    // Binary mode keeps the CR LF pairs as written, which the expected texts below spell out.
    std::ifstream in(sandbox / "c:" / "kx_scripts_temp" / name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  kx_write_debug_line(TXString("first\n"));
  // Text without a line end leaves the line open, and the next call continues it. A lone CR closes
  // a line just as LF does, and an empty text adds nothing, not even a line end.
  kx_write_debug_line(TXString("no end "));
  kx_write_debug_line(TXString("second\r"));
  kx_write_debug_line(TXString(""));
  kx_write_debug_line(TXString("\n"));  // an empty line
  EXPECT_EQ(read("pidebug.txt"), "first\r\nno end second\r\n\r\n");  // the host ends lines with CR LF
  // The switch is a reference to shared state that selects the file for each later line, so it has
  // to go back to 0 before the next check.
  kx_debug_file_switch() = 1;
  kx_write_debug_line(TXString("dialog\n"));
  kx_debug_file_switch() = 0;
  EXPECT_EQ(read("dlgdebug.txt"), "dialog\r\n");
  EXPECT_EQ(read("pidebug.txt"), "first\r\nno end second\r\n\r\n");  // the host ends lines with CR LF
  // Without the folder nothing is written, and nothing fails.
  std::filesystem::remove_all(sandbox / "c:");
  kx_write_debug_line(TXString("lost\n"));
  EXPECT_FALSE(std::filesystem::exists(sandbox / "c:"));
  // The working folder belongs to the whole process, so it is restored before the sandbox is
  // removed; later tests would otherwise start in a deleted folder.
  std::filesystem::current_path(here);
  std::filesystem::remove_all(sandbox);
}

TEST_F(KXHostValuesTest, TypedVariablesUndoNamesAndObjects) {
  CallBackBlock* cb = gHostCallBack;
  KDObjectHandle line = JD_CreateLine(cb, WorldPt{0, 0}, WorldPt{1, 1});
  ASSERT_TRUE(kx_set_object_variable_real(cb, line, 1500, 2.5));
  EXPECT_EQ(kx_get_object_variable_real(cb, line, 1500), 2.5);
  // A real read as a short fails with the marker, not a converted number.
  EXPECT_EQ(kx_get_object_variable_short(cb, line, 1500), -9876);
  // The failure value depends on the type: a rectangle has the marker in its sides, while a char
  // and a byte, too small for -9876, give 63 and 255. Those two are also possible values, so they
  // do not prove a failure.
  WorldRect r = kx_get_object_variable_rect(cb, line, 1500);
  EXPECT_EQ(r.top, -9876);
  EXPECT_EQ(r.right, -9876);
  EXPECT_EQ(kx_get_object_variable_char(cb, line, 1500), 63);
  EXPECT_EQ(kx_get_object_variable_byte(cb, line, 1500), 255);
  // A scale of zero is refused with the answer 0, and the scale in force stays at 1.
  EXPECT_EQ(kx_set_length_scale(0), 0);
  EXPECT_EQ(kx_get_length_scale(), 1.0);
  kx_suspend_color_lookup();
  EXPECT_TRUE(kx_color_lookup_suspended());
  kx_resume_color_lookup();
  EXPECT_FALSE(kx_color_lookup_suspended());

  // Lengths in document units with the host's default precision (2):
  // millimetres, then inches once the document's unit is the inch.
  TXString length;
  kx_format_length(cb, 25.4, length, false);
  EXPECT_EQ(U(length), "25.40");
  kx_format_length(cb, -1, length, false);
  EXPECT_EQ(U(length), "");
  // A tiny negative length, such as rounding leaves behind, still counts as a length and gets a
  // text; only a clearly negative one gives none.
  kx_format_length(cb, -1e-11, length, false);
  EXPECT_FALSE(length.IsEmpty());
  {
    kxunit inch;
    // The document's units are loaded first, so that only the units per inch change when they are
    // written back. The length passed in stays in millimetres: 25.4 now reads as 1.00 inch.
    inch.load_document_units();
    inch.set_units_per_inch(1.0);
    inch.set_primary_unit(cb, true);
  }
  kx_format_length(cb, 25.4, length, false);
  EXPECT_EQ(U(length), "1.00");

  bool ok = true;
  // ok starts out as true, so the false must come from the call. Since an empty text may also be a
  // stored value, ok is what tells a missing property apart.
  EXPECT_TRUE(kx_get_object_property_text_ok(cb, line, 77, ok).IsEmpty());
  EXPECT_FALSE(ok);
  ASSERT_TRUE(kx_set_object_property_text(cb, line, 77, TXString("label")));
  EXPECT_EQ(U(kx_get_object_property_text_ok(cb, line, 77, ok)), "label");
  EXPECT_TRUE(ok);
  EXPECT_EQ(kx_unite_solids(cb, nullptr, 0), nullptr);

  TXString forty(std::string(40, 'u'));
  // The undo event is opened, named and closed through the wide interface.
  const size_t begun = host.Log().Count("ISDK::BeginUndoEvent");
  const size_t named = host.Log().Count("ISDK::NameUndoEvent");
  const size_t ended = host.Log().Count("ISDK::EndUndoEvent");
  kx_begin_undo_text(forty);
  JD_CreateLocus(cb, WorldPt{0, 0});
  EXPECT_TRUE(kx_end_undo());
  EXPECT_EQ(host.Log().Count("ISDK::BeginUndoEvent"), begun + 1);
  EXPECT_EQ(host.Log().Count("ISDK::NameUndoEvent"), named + 1);
  EXPECT_EQ(host.Log().Count("ISDK::EndUndoEvent"), ended + 1);
  ASSERT_NE(host.Doc().LastEvent(), nullptr);
  // The 40-unit name is cut to 28 units without a note.
  EXPECT_EQ(host.Doc().LastEvent()->name, std::u16string(28, u'u'));

  KDObjectHandle group = JD_CreateGroup(cb);
  KDObjectHandle inner = JD_CreateGroup(cb);
  JD_AddObjectToContainer(cb, inner, group);
  KDObjectHandle text = JD_CreateText(cb, TXString("deep"), WorldPt{0, 0}, false, 0);
  JD_AddObjectToContainer(cb, text, inner);
  // The text lies two groups deep, so the search has to go down through nested groups. A line,
  // neither a text nor a container of one, gives null.
  EXPECT_EQ(kx_find_text_object(group), text);
  EXPECT_EQ(kx_find_text_object(line), nullptr);
  TXString got;
  kx_get_text_block_text(text, got);
  EXPECT_EQ(U(got), "deep");
  // got still holds "deep" at this point, so the empty result shows that an object without text
  // clears it.
  kx_get_text_block_text(line, got);
  EXPECT_TRUE(got.IsEmpty());
}

}  // namespace
}  // namespace kxtest
