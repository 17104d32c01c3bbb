// The host's number texts as the formula engine uses them: parsing and
// formatting plain numbers in a number style, dimensions, angles, areas and
// volumes, each one host call.
#pragma once

#include <cstdint>

#include "TXString.h"

namespace Datamark::Formula::HostNumbers {

bool ParseNumber(uint8_t style, const TXString& text, double& out);
TXString FormatNumber(uint8_t style, int16_t precision, double value);
// A real in a record field's number style and accuracy: plain numbers
// (styles 0 to 4, 9, 14) with the accuracy's decimals, a dimension (5), an
// angle (6), an area (11), a volume (12); empty for any other style.
TXString FormatInFieldStyle(uint8_t style, uint8_t accuracy, double value);
bool ParseDimension(const TXString& text, double& out);
TXString FormatDimension(double value);
bool ParseAngle(const TXString& text, double& out);
TXString FormatAngle(double value);
bool ParseArea(const TXString& text, double& out);
bool ParseVolume(const TXString& text, double& out);

// A numbered host variable, preset so that an unread variable keeps it.
template <class T>
T Variable(int16_t number, T preset);
double UnitsPerInch();  // variable 152, 25.4 when unread
// The document's angle unit: 0 degrees, 1 radians, 2 grads.
int32_t DocumentAngleUnit();
// The units interface's default precision (read for record fields).
int32_t DefaultPrecision();
// The document's precision for numbers of a unit style: plain numbers and
// lengths (0, 5), angles (6), areas (11) and volumes (12); `fallback` for
// any other style.
int16_t DocumentPrecision(uint8_t style, int16_t fallback);
// A number of a unit style in the document's units: lengths (5), areas (11)
// and volumes (12) scaled by the document's unit factors, any other style
// as it is.
double ToDocumentUnits(uint8_t style, double value);

}  // namespace Datamark::Formula::HostNumbers
