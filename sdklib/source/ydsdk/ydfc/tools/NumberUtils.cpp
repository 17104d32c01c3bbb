// Extended, fixed-point and magnitude conversions of numbers.
#include "ydfc/tools/NumberUtils.h"

#include <cfloat>
#include <cmath>
#include <cstring>

namespace YDFC::Tools {

namespace {
uint64_t DoubleBits(double d) {
  uint64_t b;
  std::memcpy(&b, &d, 8);
  return b;
}
double BitsDouble(uint64_t b) {
  double d;
  std::memcpy(&d, &b, 8);
  return d;
}
}  // namespace

double ExtendedToDouble(const Extended80& value) {
  uint64_t mantissa;
  std::memcpy(&mantissa, value.bytes, 8);
  // The ten bytes are read low byte first: eight of mantissa with an explicit integer bit on top,
  // then a word with the sign above a 15-bit exponent.
  uint16_t word = uint16_t(value.bytes[8] | (value.bytes[9] << 8));
  bool sign = word & 0x8000;
  uint32_t e = word & 0x7FFF;
  bool integerBit = mantissa >> 63;
  uint64_t f = mantissa & 0x7FFFFFFFFFFFFFFFull;
  uint64_t s = uint64_t(sign) << 63;
  if (f == 0 && !integerBit && e < 0x7FFF) return sign ? -0.0 : 0.0;
  if (e == 0x7FFF) return BitsDouble(s | (uint64_t(0x7FF) << 52) | (f >> 11));
  if (e >= 1 && e <= 15360) return DBL_MIN;
  if (e > 17406) return DBL_MAX;
  if (!integerBit) return 0.0;
  // The exponent biases differ by 15360: 1.0 has e = 16383, which becomes 1023. The low 11
  // mantissa bits are cut off, not rounded.
  return BitsDouble(s | (uint64_t(e - 15360) << 52) | (f >> 11));
}

void DoubleToExtended(double value, Extended80& out) {
  uint64_t b = DoubleBits(value);
  bool negative = b >> 63;
  uint32_t e = uint32_t((b >> 52) & 0x7FF);
  uint64_t f = b & 0xFFFFFFFFFFFFFull;
  uint16_t word;
  uint64_t mantissa;
  if (e == 0 && f == 0) {
    word = 0, mantissa = 0;
  } else if (e == 2047) {
    word = 0x7FFF, mantissa = (f << 11) | (uint64_t(1) << 63);
  } else if (e == 0) {
    // A subnormal keeps its value without being normalised: exponent 15361 means 2^-1022 and the
    // integer bit stays clear.
    word = 15361, mantissa = f << 11;
  } else {
    // The implied leading 1 of a double becomes the explicit top bit, so a normal number converts
    // exactly.
    word = uint16_t(e + 15360), mantissa = (f << 11) | (uint64_t(1) << 63);
  }
  if (negative) word |= 0x8000;
  std::memcpy(out.bytes, &mantissa, 8);
  out.bytes[8] = uint8_t(word);
  out.bytes[9] = uint8_t(word >> 8);
}

void ReverseExtendedBytes(Extended80& value) {
  for (int i = 0; i < 5; ++i) std::swap(value.bytes[i], value.bytes[9 - i]);
}

int ClassifyDouble(double value) {
  uint64_t b = DoubleBits(value);
  uint32_t e = uint32_t((b >> 52) & 0x7FF);
  uint64_t f = b & 0xFFFFFFFFFFFFFull;
  if (e == 0) return f == 0 ? 0 : -2;
  if (e != 2047) return -1;
  if (f == 0) return 1;
  // The top fraction bit separates a quiet NaN, 4, from a signalling one, 3.
  return (f >> 51) & 1 ? 4 : 3;
}

// Counts the digits before the decimal point: 250 passes the limits 1, 10 and 100 and stops at
// 1000 with 3. Anything below 1 gives 0, and the result stops at 16.
int IntegerDigitCount(double x) {
  double a = std::fabs(x), limit = 1;
  for (int n = 0; n < 16; ++n, limit *= 10)
    if (a < limit) return n;
  return 16;
}

int DigitCount(double x) {
  double a = std::fabs(x);
  if (a < 1e15) return IntegerDigitCount(x);
  return int(std::floor(std::log10(a))) + 1;
}

// Gives the first power of ten strictly above the magnitude, at least 1: 250 gives 1000 and 10
// gives 100. From 1e15 upwards it is 1e16.
double NextPowerOfTen(double x) {
  double a = std::fabs(x), p = 1;
  for (int n = 0; n < 16; ++n, p *= 10)
    if (a < p) return p;
  return 1e16;
}

// The tolerance grows with the size of x. For 4.9995 and 1e-4, p is 10 and t is 0.001; the
// fraction 0.9995 is within t of 1, so whole becomes 5 and the result is 0.
double SplitFractionTolerant(double x, double* whole, double tolerance) {
  double p = NextPowerOfTen(x);
  double w = 0;
  double r = std::modf(x, &w);
  if (whole) *whole = w;
  if (p == 1e16) return 0;
  double t = p * tolerance;
  auto near = [t](double a, double b) {
    double d = std::fabs(a - b);
    if (t >= std::fabs(a) || t >= std::fabs(b)) return d <= t;
    return d <= t * std::fmax(std::fabs(a), std::fabs(b));
  };
  if (near(r, 0)) return 0;
  if (near(r, 1)) {
    if (whole) *whole = w + 1;
    return 0;
  }
  return r;
}

double FixedToDouble(Fixed v) { return double(int16_t(uint32_t(v) >> 16)) + double(uint32_t(v) & 0xFFFF) / 65536.0; }
double FractToDouble(Fract v) {
  return double(int32_t(v) >> 30) + double(uint32_t(v) & 0x3FFFFFFF) / 1073741824.0;
}

// Clamps to the 16.16 range. Flooring keeps the fraction non-negative: -1.5 splits into -2 and
// 0.5, giving 0xFFFE8000, which FixedToDouble adds up again.
Fixed DoubleToFixed(double x) {
  if (x > 32767.0 + 65535.0 / 65536.0) return Fixed(0x7FFFFFFF);
  if (x < -32768.0) return Fixed(0x80000000u);
  double f = std::floor(x);
  uint32_t high = uint32_t(int32_t(f)) << 16;
  uint32_t low = uint32_t((x - f) * 65536.0) & 0xFFFF;
  return Fixed(high | low);
}

// Two integer bits and 30 fraction bits cover -2 to just under 2; 1.5 gives 0x60000000.
Fract DoubleToFract(double x) {
  if (x > 1.0 + (1073741824.0 - 1) / 1073741824.0) return Fract(0x7FFFFFFF);
  if (x < -2.0) return Fract(0x80000000u);
  double f = std::floor(x);
  uint32_t high = uint32_t(int32_t(f)) << 30;
  uint32_t low = uint32_t((x - f) * 1073741824.0) & 0x3FFFFFFF;
  return Fract(high | low);
}

// Products outside that range are clamped: 1.5 times 1.5 gives 0x7FFFFFFF.
Fract FractMultiply(Fract a, Fract b) { return DoubleToFract(FractToDouble(a) * FractToDouble(b)); }

Fixed IntToFixed(int32_t value) {
  if (value > 32767) return Fixed(0x7FFFFFFF);
  if (value < -32768) return Fixed(0x80000000u);
  return Fixed(uint32_t(value) << 16);
}

}  // namespace YDFC::Tools
