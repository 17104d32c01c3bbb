// The document's length unit as the irrigation code needs it.
#pragma once

#include "TXString.h"

namespace Irrigation::Tools {

// Whether the document's units per inch are those of a metric unit.
bool IsDocumentMetric();
// Millimetres in the document's length unit.
double MillimetresToDocumentUnit(double millimetres);

// A length, area or volume (internal units) as text in the document's
// units; withUnit false leaves the unit mark off.
void FormatLengthText(double value, TXString& out, bool withUnit);
void FormatAreaText(double value, TXString& out, bool withUnit);
void FormatVolumeText(double value, TXString& out, bool withUnit);

}  // namespace Irrigation::Tools

namespace YDStringConv {
// A dimension text in millimetres; 0 for an empty text or without the
// host's parser.
double GetDimension(const TXString& text);
}  // namespace YDStringConv
