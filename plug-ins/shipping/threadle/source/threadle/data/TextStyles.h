// Text styles chosen by reference: style numbers are -1 for no style, -2 for
// the second fixed choice, otherwise the host's internal index of one of the
// document's text-style resources. A style pop-up shows the two fixed
// choices first, then the document's text styles in list order.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "TXStringArray.h"

namespace Threadle {

// The fixed choices of a style pop-up (position 0 and 1).
TXString TextStyleChoice1();
TXString TextStyleChoice2();
// The chart dialog calls this TextStyleNames; the text-style layer that
// defines it names it GetTextStyleNames, and that name holds.
void GetTextStyleNames(TXStringArray& names);
// The chart dialog calls this TextStyleReferenceFromName; the text-style
// layer names it GetTextStyleNumber, and that name holds.
int32_t GetTextStyleNumber(const TXString& name);
// The script functions call this ChartResourceIndex; the text-style layer
// names it GetTextStyleNumberAt, and that name holds.
int32_t GetTextStyleNumberAt(int32_t position);
// A length in document units as millimetres; a length of 0 is the default
// size 10000.
// The script functions call this ChartLengthFromSizing; the text-style
// layer names it LengthToMillimetres, and that name holds.
double LengthToMillimetres(double length);

}  // namespace Threadle
