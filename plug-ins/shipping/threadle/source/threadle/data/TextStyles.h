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
// Known to the chart dialog as TextStyleNames.
void GetTextStyleNames(TXStringArray& names);
// Known to the chart dialog as TextStyleReferenceFromName.
int32_t GetTextStyleNumber(const TXString& name);
// Known to the script functions as ChartResourceIndex.
int32_t GetTextStyleNumberAt(int32_t position);
// A length in document units as millimetres; a length of 0 is the default
// size 10000.
// Known to the script functions as ChartLengthFromSizing.
double LengthToMillimetres(double length);

}  // namespace Threadle
