// Extended and fixed-point numbers, magnitudes, and identifiers, the last
// against libuuid's own text form.
#include <gtest/gtest.h>
#include <uuid/uuid.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "Win32Rpc.h"
#include "ydfc/tools/NumberUtils.h"

using namespace YDFC::Tools;

namespace {

TEST(NumberUtils, ExtendedRoundTripsAndEdgeCases) {
  // The loop needs exact equality, so every value passed on to the comparison must fit a double's
  // normal range or be zero or infinite; 4.9e-324 is the one that takes the early exit.
  for (double d : {1.0, -2.5, 3.141592653589793, 1e300, -1e-300, 0.0, 4.9e-324,
                   std::numeric_limits<double>::infinity()}) {
    Extended80 e;
    DoubleToExtended(d, e);
    if (ClassifyDouble(d) == -2) continue;  // a denormal's extended form is below every double
    EXPECT_EQ(ExtendedToDouble(e), d) << d;
    Extended80 r = e;
    // Reversal works in place on all ten bytes, so byte 0 takes what byte 9 held and a second call
    // restores the original.
    ReverseExtendedBytes(r);
    EXPECT_EQ(r.bytes[0], e.bytes[9]);
    ReverseExtendedBytes(r);
    EXPECT_EQ(std::memcmp(r.bytes, e.bytes, 10), 0);
  }
  Extended80 tiny;  // -1 x 2^(100 - 16383): too small for a double
  // Extended format stores its leading 1 explicitly, so a mantissa of 1.0 is bit 63 alone. Bytes 8
  // and 9 then hold the exponent, with the sign in the top bit of byte 9.
  uint64_t mantissa = uint64_t(1) << 63;
  std::memcpy(tiny.bytes, &mantissa, 8);
  tiny.bytes[8] = 100, tiny.bytes[9] = 0x80;
  // Underflow gives the smallest normal double instead of zero, and it is positive although byte 9
  // carries the sign.
  EXPECT_EQ(ExtendedToDouble(tiny), DBL_MIN);
  Extended80 huge = tiny;
  // 0x7FFE is the largest finite exponent, 2^16383; it is pinned to DBL_MAX and does not become
  // infinity.
  huge.bytes[8] = 0xFE, huge.bytes[9] = 0x7F;
  EXPECT_EQ(ExtendedToDouble(huge), DBL_MAX);
  Extended80 negZero{};
  negZero.bytes[9] = 0x80;
  // signbit is needed because -0.0 == 0.0 would pass even if the sign were lost.
  EXPECT_TRUE(std::signbit(ExtendedToDouble(negZero)));
}

TEST(NumberUtils, ClassesAndMagnitudes) {
  struct Case {
    double x;
    int cls;
  } classes[] = {{0.0, 0}, {-0.0, 0}, {1.5, -1}, {-4.9e-324, -2}, {-INFINITY, 1},
                 {std::numeric_limits<double>::quiet_NaN(), 4}, {std::numeric_limits<double>::signaling_NaN(), 3}};
  for (const auto& c : classes) EXPECT_EQ(ClassifyDouble(c.x), c.cls) << c.x;
  EXPECT_EQ(IntegerDigitCount(0.5), 0);
  EXPECT_EQ(IntegerDigitCount(-9.9), 1);
  // The count stops at 16, although 1e20 has 21 integer digits.
  EXPECT_EQ(IntegerDigitCount(1e20), 16);
  EXPECT_EQ(DigitCount(3e15), 16);
  EXPECT_EQ(DigitCount(1e16), 17);
  EXPECT_EQ(NextPowerOfTen(0.3), 1);
  // The result is strictly greater than the input, so an exact power moves on to the next one.
  EXPECT_EQ(NextPowerOfTen(10), 100);
  EXPECT_EQ(NextPowerOfTen(2e15), 1e16);
  double whole = 0;
  // The value lies 1e-10 below 3, inside the 1e-9 tolerance, so it snaps up to 3 and leaves no
  // fraction.
  EXPECT_EQ(SplitFractionTolerant(2.9999999999, &whole, 1e-9), 0);
  EXPECT_EQ(whole, 3);
  EXPECT_EQ(SplitFractionTolerant(2.5, &whole, 1e-9), 0.5);
  EXPECT_EQ(whole, 2);
  EXPECT_EQ(SplitFractionTolerant(1e17, &whole, 1e-9), 0);
  EXPECT_EQ(whole, 1e17);
}

TEST(NumberUtils, FixedPoint) {
  // -1.5 x 65536 is -98304, which is 0xFFFE8000 in two's complement. Values beyond the 16-bit
  // integer part saturate instead of wrapping.
  EXPECT_EQ(uint32_t(DoubleToFixed(-1.5)), 0xFFFE8000u);
  EXPECT_EQ(DoubleToFixed(40000), 0x7FFFFFFF);
  EXPECT_EQ(uint32_t(DoubleToFixed(-40000)), 0x80000000u);
  EXPECT_EQ(FixedToDouble(DoubleToFixed(-1.5)), -1.5);
  EXPECT_EQ(IntToFixed(3), 3 << 16);
  EXPECT_EQ(IntToFixed(40000), 0x7FFFFFFF);
  EXPECT_EQ(FractToDouble(DoubleToFract(-1.25)), -1.25);
  EXPECT_EQ(DoubleToFract(3), 0x7FFFFFFF);
  EXPECT_EQ(FractToDouble(FractMultiply(DoubleToFract(0.5), DoubleToFract(-0.5))), -0.25);
}

TEST(UUID, TextForms) {
  YDUUID u;
  const uint8_t bytes[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                             0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
  UUIDFromBytes(bytes, 16, u);
  TXString text = UUIDToText(u);
  EXPECT_EQ(text.GetStdString(), "{00112233-4455-6677-8899-AABBCCDDEEFF}");
  YDUUID back;
  UUIDFromText(text, back);
  EXPECT_TRUE(UUIDEqual(back, u));
  UUIDFromText(TXString("{00112233-4455-6677-8899-aabbccddeeff}"), back);
  EXPECT_TRUE(UUIDEqual(back, u));
  // back still equals u here, so the inequality shows that unaccepted text overwrites the output.
  UUIDFromText(TXString("00112233-4455-6677-8899-AABBCCDDEEFF"), back);
  EXPECT_TRUE(UUIDNotEqual(back, u)) << "without braces: a new identifier";
  EXPECT_EQ(UUIDToText(u, false).GetStdString(), "00112233-4455-6677-8899-AABBCCDDEEFF");
}

TEST(UUID, NewIdentifiersMatchLibuuidsFormatting) {
  YDUUID a, b;
  NewUUID(a);
  NewUUID(b);
  EXPECT_TRUE(UUIDNotEqual(a, b));
  EXPECT_EQ(a.bytes[6] >> 4, 1) << "time-based, version 1";
  EXPECT_EQ(a.bytes[8] >> 6, 2) << "RFC 4122 variant";
  char unparsed[37];
  uuid_unparse_upper(a.bytes, unparsed);
  EXPECT_EQ(UUIDToText(a, false).GetStdString(), unparsed);
  uuid_t parsed;
  ASSERT_EQ(uuid_parse(UUIDToText(a, false).GetCharPtr(), parsed), 0);
  EXPECT_EQ(std::memcmp(parsed, a.bytes, 16), 0);

  GUID g;
  UUIDFromBigEndianBytes(a, g);
  YDUUID again;
  GUIDToUUIDBytes(g, again);
  EXPECT_TRUE(UUIDEqual(again, a));
}

TEST(UUID, IntsCopiesAndEncoding) {
  YDUUID u;
  // Each integer is stored low byte first: 0x01020304 begins at byte 12 with 4.
  UUIDFromInts(1, 2, 0xFFFFFFFF, 0x01020304, u);
  EXPECT_EQ(u.bytes[0], 1);
  EXPECT_EQ(u.bytes[12], 4);
  uint32_t a, b, c, d;
  UUIDToInts(u, a, b, c, d);
  EXPECT_EQ(a, 1u);
  EXPECT_EQ(d, 0x01020304u);
  uint8_t buffer[20];
  std::memset(buffer, 0x55, sizeof buffer);
  // The return value is the buffer's length, not 16, and the 0x55 fill makes the zeroed tail
  // visible.
  EXPECT_EQ(UUIDCopyTo(u, buffer, 20), 20u);
  EXPECT_EQ(buffer[16], 0);
  UUIDFromBytes("\1\2", 2, u);
  EXPECT_EQ(u.bytes[1], 2);
  EXPECT_EQ(u.bytes[2], 0);

  // Each integer becomes six base-64 digits, lowest first: 1 gives 100000, 63 gives _00000 and 64
  // gives 010000.
  UUIDFromInts(0, 1, 63, 64, u);
  TXString out;
  EncodeUUID(u, out, TXString("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz-_"));
  EXPECT_EQ(out.GetStdString(), "000000100000_00000010000");
  EncodeUUID(u, out, TXString(""));
  EXPECT_TRUE(out.IsEmpty());
}

}  // namespace
