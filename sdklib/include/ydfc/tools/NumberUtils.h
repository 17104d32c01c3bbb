// Numbers in the forms older host data and other systems use (80-bit
// extended precision, 16.16 and 2.30 fixed point), the magnitude of a number,
// the class of a double, and 16-byte universally unique identifiers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "TXString.h"

struct GUID;

namespace YDFC::Tools {

// An x87 extended number as stored: the 64-bit mantissa with its explicit
// integer bit, then the sign and the exponent (bias 16383), little-endian.
struct Extended80 {
  uint8_t bytes[10] = {};
};
using Fixed = int32_t;  // 16.16
using Fract = int32_t;  // 2.30

double ExtendedToDouble(const Extended80& value);
void DoubleToExtended(double value, Extended80& out);
// Between the little-endian layout and the big-endian one.
void ReverseExtendedBytes(Extended80& value);
// 0 zero, -1 normal, -2 denormal, 1 infinite, 3 signalling NaN, 4 quiet NaN.
int ClassifyDouble(double value);
// Digits before the decimal point of |x|; 16 from 1e15 up.
int IntegerDigitCount(double x);
// The same, with the true count from 1e15 up.
int DigitCount(double x);
// The power of ten above |x|, 1e16 from 1e15 up.
double NextPowerOfTen(double x);
// The fraction of x cleaned of rounding noise; the whole part into *whole.
double SplitFractionTolerant(double x, double* whole, double tolerance);
double FixedToDouble(Fixed value);
double FractToDouble(Fract value);
Fixed DoubleToFixed(double x);
Fract DoubleToFract(double x);
Fract FractMultiply(Fract a, Fract b);
Fixed IntToFixed(int32_t value);

// 16 bytes in RFC 4122 order.
struct YDUUID {
  uint8_t bytes[16] = {};
};

void NewUUID(YDUUID& out);
void GUIDToUUIDBytes(const GUID& guid, YDUUID& out);
void UUIDFromBigEndianBytes(const YDUUID& uuid, GUID& out);
void UUIDFromInts(uint32_t a, uint32_t b, uint32_t c, uint32_t d, YDUUID& out);
void UUIDToInts(const YDUUID& uuid, uint32_t& a, uint32_t& b, uint32_t& c, uint32_t& d);
void UUIDFromBytes(const void* bytes, size_t count, YDUUID& out);
size_t UUIDCopyTo(const YDUUID& uuid, void* buffer, size_t size);
bool UUIDEqual(const YDUUID& a, const YDUUID& b);
inline bool UUIDNotEqual(const YDUUID& a, const YDUUID& b) { return !UUIDEqual(a, b); }
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}"; any other shape gives a new one.
void UUIDFromText(const TXString& text, YDUUID& out);
TXString UUIDToText(const YDUUID& uuid);
TXString UUIDToText(const YDUUID& uuid, bool braces);
// Four little-endian words, six digits each, least significant first.
void EncodeUUID(const YDUUID& uuid, TXString& out, const TXString& alphabet);

}  // namespace YDFC::Tools
