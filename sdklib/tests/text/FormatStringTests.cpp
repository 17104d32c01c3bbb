#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>

#include "CFormatString.h"
#include "ModuleLink.h"

namespace {

template <class... Args>
std::string Formatted(const char* format, Args... args) {
  CFormatString f{TXString(format)};
  if constexpr (sizeof...(args) > 0) (f << ... << args);
  return f.Format().GetCharPtr();
}

template <class T>
std::string C(const char* format, T value) {
  char buffer[2048];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

class FormatTest : public ::testing::Test {
 protected:
  void SetUp() override { ModuleInit(nullptr); }
};

// Where the print's rules and the C library's agree, both give the same text.
TEST_F(FormatTest, AgreesWithSnprintfOnTheSharedKinds) {
  struct Case {
    std::string got, expected;
  } cases[] = {
      {Formatted("%d", 42), C("%d", 42)},
      {Formatted("[%5d]", -42), C("[%5d]", -42)},
      {Formatted("[%-5d]", 42), C("[%-5d]", 42)},
      {Formatted("[%05d]", -42), C("[%05d]", -42)},
      {Formatted("[%+d]", 42), C("[%+d]", 42)},
      {Formatted("%.5d", 42), C("%.5d", 42)},
      {Formatted("[%08.3d]", 42), C("[%08.3d]", 42)},
      {Formatted("%x", 255), C("%x", 255)},
      {Formatted("%#X", 255), C("%#X", 255)},
      {Formatted("[%#010x]", 255), C("[%#010x]", 255)},
      {Formatted("%o", 8), C("%o", 8)},
      {Formatted("%u", -1), C("%u", -1)},
      {Formatted("%i", int32_t(INT32_MIN)), C("%i", INT32_MIN)},
      {Formatted("%hd", int16_t(-7)), C("%hd", short(-7))},
      {Formatted("%hu", uint16_t(65535)), C("%hu", (unsigned short)65535)},
      {Formatted("%hhd", 300), C("%hhd", 300)},
      {Formatted("%u", uint32_t(4000000000u)), C("%u", 4000000000u)},
      {Formatted("%lld", int64_t(INT64_MIN)), C("%lld", (long long)INT64_MIN)},
      {Formatted("%llx", uint64_t(UINT64_MAX)), C("%llx", (unsigned long long)UINT64_MAX)},
      {Formatted("%zu", uint64_t(1) << 40), C("%zu", size_t(1) << 40)},
      {Formatted("%f", 3.14159), C("%f", 3.14159)},
      {Formatted("%.2f", 2.675), C("%.2f", 2.675)},
      {Formatted("[%10.3f]", -1.5), C("[%10.3f]", -1.5)},
      {Formatted("[%-10.3e]", 12345.678), C("[%-10.3e]", 12345.678)},
      {Formatted("[%010.2f]", -3.5), C("[%010.2f]", -3.5)},
      {Formatted("%+f", 0.0), C("%+f", 0.0)},
      {Formatted("%E", 1e-300), C("%E", 1e-300)},
      {Formatted("%g", 100000.0), C("%g", 100000.0)},
      {Formatted("%g", 1e20), C("%g", 1e20)},
      {Formatted("%G", 1e-5), C("%G", 1e-5)},
      {Formatted("%#g", 1.0), C("%#g", 1.0)},
      {Formatted("%.0f", 0.5), C("%.0f", 0.5)},
      {Formatted("%f", 1e308), C("%f", 1e308)},
      {Formatted("%.3a", 1.0), C("%.3a", 1.0)},
      {Formatted("%f", std::numeric_limits<double>::infinity()), C("%f", std::numeric_limits<double>::infinity())},
      {Formatted("%c", 65), C("%c", 65)},
      {Formatted("[%3c]", 66), C("[%3c]", 66)},
      {Formatted("[%-3c]", 67), C("[%-3c]", 67)},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected);
}

// Where they differ, the Windows print's forms: a long is 32 bits, a pointer
// is sixteen upper-case digits, %a shows every mantissa digit, the
// indefinite NaN has its own text, and a value is read as the conversion
// says, from the argument's 64-bit slot.
TEST_F(FormatTest, FollowsTheWindowsPrintWhereItDiffers) {
  const double indefinite = -std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* what;
    std::string got, expected;
  } cases[] = {
      {"%ld reads 32 bits", Formatted("%ld", int64_t(0x100000005)), "5"},
      {"a Windows long", Formatted("%ld", TXWinLong{-3}), "-3"},
      {"a Windows unsigned long", Formatted("%lu", TXWinULong{4000000000u}), "4000000000"},
      {"%d of a 64-bit value", Formatted("%d", int64_t(-1)), "-1"},
      {"%lld of a 32-bit value", Formatted("%lld", -1), "4294967295"},
      {"%I64d reads 64 bits", Formatted("%I64d", int64_t(-5000000000)), "-5000000000"},
      {"%I64u of a 64-bit value", Formatted("%I64u", int64_t(-1)), "18446744073709551615"},
      {"pointer", Formatted("%p", reinterpret_cast<const void*>(uintptr_t(0x1234))), "0000000000001234"},
      {"pointer width", Formatted("[%18p]", static_cast<const void*>(nullptr)), "[  0000000000000000]"},
      {"hexadecimal real", Formatted("%a", 1.0), "0x1.0000000000000p+0"},
      {"upper hexadecimal real", Formatted("%A", -0.5), "-0X1.0000000000000P-1"},
      {"indefinite NaN", Formatted("%f", indefinite), "-nan(ind)"},
      {"quiet NaN", Formatted("%F", std::numeric_limits<double>::quiet_NaN()), "NAN"},
      {"padded infinity", Formatted("[%06f]", -std::numeric_limits<double>::infinity()), "[  -inf]"},
      {"%d of a double reads its bits", Formatted("%d", 1.0), "0"},
      {"%llx of a double", Formatted("%llx", 1.0), "3ff0000000000000"},
      {"%f of an int reads its bits", Formatted("%f", 1), "0.000000"},
      {"%C takes the narrow character", Formatted("%C", 0x141), "A"},
      {"%lc takes the wide character", Formatted("%lc", 0x41), "A"},
      {"%c of zero ends the print", Formatted("[%c]", 0), "[]"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;
}

TEST_F(FormatTest, WalksTheFormatAsTheSDKDoes) {
  struct Case {
    const char* what;
    std::string got, expected;
  } cases[] = {
      {"conversion then text", Formatted("%d apples", 3), "3 apples"},
      {"no argument", Formatted("%d apples"), "%d apples"},
      {"too few arguments", Formatted("%d and %d", 1), "1 and %d"},
      {"surplus arguments", Formatted("%d", 1, 2), "1"},
      {"two percent signs", Formatted("100%%"), "100%"},
      {"a blank cuts a spec", Formatted("50% off"), "50%off"},
      {"so the blank flag cannot be given", Formatted("[% d]", 42), "[%d]"},
      {"a lone percent sign at the end", Formatted("ends with %"), "ends with %"},
      {"ending inside a spec", Formatted("size %-5", 3), "size %-5"},
      {"width is not applied to a text", Formatted("[%5s]", "ab"), "[ab]"},
      {"a character to %s", Formatted("%s", u'x'), "x"},
      {"a character to %C", Formatted("%C", 'y'), "y"},
      {"a character to %S", Formatted("%S", u'z'), "z"},
      {"a character to %d", Formatted("%d", 'A'), "65"},
      {"a text to %d", Formatted("%d", "text"), "text"},
      {"a 16-bit text", Formatted("%s|%s", u"wide", TXString("tx")), "wide|tx"},
      {"null texts", Formatted("[%s][%s]", static_cast<const char*>(nullptr), static_cast<const char16_t*>(nullptr)),
       "[][]"},
      {"%ld with a long", Formatted("%ld", TXWinLong{5}), "5"},
      {"%n is refused", Formatted("%n|%d", 1, 2), "%n|2"},
      {"a width from the arguments is refused", Formatted("%*d|%d", 5, 3), "%*d|3"},
      {"%s of a number is refused", Formatted("%s", 12), "%s"},
      {"an unknown letter", Formatted("%D", 7), "%D"},
      {"an unknown letter spends no argument", Formatted("%D %d", 7), "%D7"},
      {"a short", Formatted("%d", int16_t(-2)), "-2"},
      {"an unsigned short", Formatted("%d", uint16_t(65535)), "65535"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.got, c.expected) << c.what;

  CFormatString twice{TXString("%d-%s")};
  twice << 7 << "x";
  EXPECT_STREQ(twice.Format().GetCharPtr(), "7-x");
  EXPECT_STREQ(twice.Format().GetCharPtr(), "7-x");
  EXPECT_STREQ(twice.GetResult().GetCharPtr(), "7-x");

  // One print holds at most 1023 units.
  EXPECT_EQ(Formatted("%2000d", 5), std::string(1023, ' '));
  EXPECT_EQ(Formatted("%-2000d|", 5), "5" + std::string(1022, ' ') + "|");
  EXPECT_EQ(Formatted("%.3000f", 1.0).size(), 1023u);
}

TEST_F(FormatTest, ConvertsArgumentsBetweenKinds) {
  auto arg = [](std::function<void(TXFormatArgument&)> set) {
    TXFormatArgument a;
    set(a);
    return a;
  };
  TXFormatArgument d = arg([](auto& a) { a.kind = TXFormatArgument::kDouble; a.doubleValue = -3.9; });
  EXPECT_EQ(d.ToInt(), -3);
  EXPECT_EQ(d.ToShort(), -3);
  EXPECT_DOUBLE_EQ(d.ToDouble(), -3.9);
  EXPECT_EQ(d.ToPointer(), nullptr);
  EXPECT_TRUE(d.ToTXString().IsEmpty());
  TXFormatArgument big = arg([](auto& a) { a.kind = TXFormatArgument::kDouble; a.doubleValue = 1e19; });
  EXPECT_EQ(big.ToUInt64(), 10000000000000000000ull);
  EXPECT_EQ(big.ToInt64(), INT64_MIN);  // out of the signed range
  TXFormatArgument text = arg([](auto& a) { a.kind = TXFormatArgument::kText; a.text = "Zed"; });
  EXPECT_EQ(text.ToChar(), u'Z');
  EXPECT_EQ(text.ToInt(), 0);
  EXPECT_STREQ(text.ToTXString().GetCharPtr(), "Zed");
  TXFormatArgument u = arg([](auto& a) { a.kind = TXFormatArgument::kUInt; a.uintValue = 0xFFFFFFFF; });
  EXPECT_EQ(u.ToInt(), -1);
  EXPECT_EQ(u.ToInt64(), 0xFFFFFFFFll);
  EXPECT_EQ(u.ToUShort(), 0xFFFF);
  int local = 0;
  TXFormatArgument p = arg([&](auto& a) { a.kind = TXFormatArgument::kPointer; a.pointer = &local; });
  EXPECT_EQ(p.ToPointer(), &local);
  EXPECT_EQ(p.ToInt(), 0);
}

TEST_F(FormatTest, OneCallForms) {
  TXString out("old");
  EXPECT_STREQ(FormatWithTextAndShort(out, TXString("%s/Strings/%d *"), "Yardlow", 4000).GetCharPtr(),
               "Yardlow/Strings/4000 *");
  EXPECT_STREQ(FormatWithTwoTextsAndShort(out, TXString("%s/%s/%d *"), "a", "b", -3).GetCharPtr(), "a/b/-3 *");
  EXPECT_STREQ(FormatWithText(out, TXString("[%s]"), "x").GetCharPtr(), "[x]");
  EXPECT_STREQ(FormatWithShort(out, TXString("%d"), int16_t(-32768)).GetCharPtr(), "-32768");
  EXPECT_STREQ(FormatWithInt(out, TXString("%x"), 0x7fffffff).GetCharPtr(), "7fffffff");
  EXPECT_STREQ(FormatWithInt64(out, TXString("%lld"), INT64_MAX).GetCharPtr(), "9223372036854775807");
  const double real = -2.5;
  EXPECT_STREQ(FormatDouble(out, TXString("%f"), &real).GetCharPtr(), "-2.500000");
  EXPECT_STREQ(FormatDouble(out, TXString("[%.2f]"), &real).GetCharPtr(), "[-2.50]");
}

}  // namespace
