#include "ydfc/math/HexPair.h"

namespace YDFC::Math {

namespace {

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;
}

}  // namespace

int HexPairToByte(const char* twoChars) { return 16 * DigitValue(twoChars[0]) + DigitValue(twoChars[1]); }

}  // namespace YDFC::Math
