#include "ydfc/math/HexPair.h"

#include "ydfc/ui/TextUtils.h"

namespace YDFC::Math {

// A narrow character above 0x7F widens to no digit, so it counts as 0.
int HexPairToByte(const char* twoChars) {
  return 16 * HexDigitValue(char16_t(twoChars[0])) + HexDigitValue(char16_t(twoChars[1]));
}

}  // namespace YDFC::Math
