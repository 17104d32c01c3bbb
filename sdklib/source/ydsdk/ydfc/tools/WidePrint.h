// The system's wide formatted print of one conversion with one argument, by
// the rules of the Windows runtime: every argument occupies one 64-bit slot,
// and the conversion reads the slot as the type its length letters name (no
// letter, h, hh and l read 32 bits or less; ll, I64, j, z and t read 64; a
// double is read as its bits, as the runtime reads the integer register).
// Conversions that would read memory through the value (%s, %S, %n) and
// widths or precisions given by '*' are refused: the print answers the
// directive unchanged. The answer holds at most 1023 units and ends
// before the first zero unit.
#pragma once

#include <cstddef>
#include <cstdint>

#include "TXString.h"

namespace YDFC::Text {

TXString PrintOne(const char16_t* spec, size_t length, uint64_t slot);
TXString PrintDouble(const char16_t* spec, double value);

// The 64-bit slot of each argument kind as the print sees it: values of 32
// bits or less fill the low half of the slot.
inline uint64_t SlotOf32(uint32_t value) { return value; }
uint64_t SlotOfDouble(double value);

}  // namespace YDFC::Text
