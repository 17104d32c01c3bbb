// Byte tables between the Windows ANSI code page (1252) and the Macintosh
// character set (Mac Roman), for formats that carry Macintosh text. Bytes
// 0x00 to 0x7F are the same in both and are kept.
#pragma once

#include <cstdint>

namespace YDWin32 {
// The Mac Roman byte for a byte of code page 1252.
uint8_t AnsiToMacRoman(uint8_t c);
// Converts text of length bytes in place.
void AnsiToMacRomanInPlace(char* text, uint32_t length);
}  // namespace YDWin32
