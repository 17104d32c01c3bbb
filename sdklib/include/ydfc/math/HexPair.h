// Two hexadecimal digit characters to the byte they spell.
#pragma once

namespace YDFC::Math {

// High digit first; any character that is no hexadecimal digit counts as 0.
int HexPairToByte(const char* twoChars);

}  // namespace YDFC::Math
