// The outline engine: walks a text object's layout character by character,
// asks the system's font rasteriser for each glyph outline in its native
// (quadratic B-spline) form and hands the contours, in world coordinates
// where the host draws the character, to a result sink.
#pragma once

#include <cstdint>
#include <string>

#include "ResultSinks.h"

namespace Fontoutline {

// 0 contours made; 1 nothing made although the pen moved; 2 not a text
// object; 3 an empty text (the pen never moved).
enum ConversionStatus : int32_t { kMade = 0, kNothingMade = 1, kNotText = 2, kEmptyText = 3 };

bool ConvertTextToContours(KDObjectHandle text, IResultListener& sink, ConversionStatus& status);

// The reordering of one right-to-left line for display, on a working copy:
// trailing blanks, tabs and carriage returns keep their places at the end;
// the rest is reversed except runs of the digits 0 to 9, which keep their
// own order. start and end are the line's first and last index.
void ReverseLineKeepingDigits(std::u16string& units, size_t start, size_t end);

// The half-away-from-zero rounding of a point size to a 16-bit height.
int16_t RoundPointHeight(double points);

}  // namespace Fontoutline
