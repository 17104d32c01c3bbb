/*
 * Holds the unit table and the arithmetic of numbers that carry a dimension. A CQuantity is made
 * from text, combined by the four operations, which work out the kind, unit, precision and style
 * of the result, and finally turned into text in document units or in an explicit unit.
 * Combinations without a meaning give a default quantity, whose valid flag is false, and that flag
 * carries through later operations. RoundForDisplay and TruncateToInt serve code that needs the
 * plain number.
 */
#include "datamark/formula/FormulaValues.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "HostRoutines.h"
#include "TXResourceString.h"
#include "datamark/formula/HostNumbers.h"
#include "ydfc/tools/StringConv.h"

namespace Datamark::Formula {

namespace {

// The list index follows the table order except for yards and miles.
const UnitRow kUnits[kUnitCount] = {
    {"fi", eLength, 0},    {"in", eLength, 1},    {"ft", eLength, 2},     {"y", eLength, 4},
    {"mi", eLength, 3},    {"um", eLength, 5},    {"mm", eLength, 6},     {"cm", eLength, 7},
    {"m", eLength, 8},     {"km", eLength, 9},    {"deg", eLength, 10},   {"sq in", eArea, 0},
    {"sq ft", eArea, 1},   {"sq y", eArea, 2},    {"sq mi", eArea, 3},    {"ac", eArea, 4},
    {"sq um", eArea, 5},   {"sq mm", eArea, 6},   {"sq cm", eArea, 7},    {"sq m", eArea, 8},
    {"sq km", eArea, 9},   {"he", eArea, 10},     {"cu in", eVolume, 0},  {"cu ft", eVolume, 1},
    {"cu y", eVolume, 2},  {"ga", eVolume, 3},    {"cu mm", eVolume, 4},  {"cu cm", eVolume, 5},
    {"cu m", eVolume, 6},  {"l", eVolume, 7},     {"d", eAngle, 0},       {"r", eAngle, 1},
    {"g", eAngle, 2},
};

// Preferences that hold the document precision of each class.
constexpr int16_t kLengthPrecisionPreference = 172;
constexpr int16_t kAreaPrecisionPreference = 179;
constexpr int16_t kVolumePrecisionPreference = 183;

// Only the valid flag is filled in; the caller sets the rest. One invalid operand is enough to
// make the result invalid.
CQuantity BothValid(const CQuantity& a, const CQuantity& b) {
  CQuantity q;
  q.valid = a.valid && b.valid;
  return q;
}

// A product or quotient of two dimensions: a new dimension in document units.
CQuantity NewDimension(const CQuantity& left, const CQuantity& right, QuantityKind kind, double value) {
  CQuantity q = BothValid(left, right);
  q.kind = kind;
  q.value = value;
  q.documentUnits = true;
  q.unit = 0;
  q.precision = std::max(left.precision, right.precision);
  q.showUnitMark = left.showUnitMark || right.showUnitMark;
  q.style = 0;
  return q;
}

}  // namespace

// Unit numbers start at 1 and the table at 0, and there is no range check: the unit must be 1 to
// 33.
const UnitRow& UnitAt(int32_t unit) { return kUnits[unit - 1]; }

// The files stand in the order of the first 30 rows of kUnits, so both lists must change together.
// Unit 13, for instance, is "sq ft" there and "2-Area/130 Square Feet" here.
TXString UnitResourcePath(int32_t unit) {
  static const char* const kFiles[30] = {
      "1-Length/129 Feet & Inches",  "1-Length/130 Inches",           "1-Length/131 Feet",
      "1-Length/132 Yards",          "1-Length/133 Miles",            "1-Length/134 Microns",
      "1-Length/135 Millimeters",    "1-Length/136 Centimeters",      "1-Length/137 Meters",
      "1-Length/138 Kilometers",     "1-Length/139 Degrees",          "2-Area/129 Square Inches",
      "2-Area/130 Square Feet",      "2-Area/131 Square Yards",       "2-Area/132 Square Miles",
      "2-Area/133 Acres",            "2-Area/134 Square Microns",     "2-Area/135 Square Millimeters",
      "2-Area/136 Square Centimeters", "2-Area/137 Square Meters",    "2-Area/138 Square Kilometers",
      "2-Area/139 Hectares",         "3-Volume/129 Cubic Inches",     "3-Volume/130 Cubic Feet",
      "3-Volume/131 Cubic Yards",    "3-Volume/132 Gallons",          "3-Volume/133 Cubic Millimeters",
      "3-Volume/134 Cubic Centimeters", "3-Volume/135 Cubic Meters",  "3-Volume/136 Liters",
  };
  if (unit < 1 || unit > 30) return TXString();
  return TXString("Yardlow/Units/") + TXString(kFiles[unit - 1]) + TXString(".txt");
}

TXString UnitName(int32_t unit) {
  // The angle units have no resource file. Their names are items 1 to 3 of the string list, so
  // unit 32 reads item 2.
  if (unit >= 31 && unit <= kUnitCount) return TXString(TXIndexedResourceString(191, int16_t(unit - 30), 1).GetText());
  const TXString path = UnitResourcePath(unit);
  return path.IsEmpty() ? TXString() : TXString(TXResourceString(path.GetStdString().c_str(), "name", 1).GetText());
}

TXString UnitMark(int32_t unit) {
  const TXString path = UnitResourcePath(unit);
  return path.IsEmpty() ? TXString() : TXString(TXResourceString(path.GetStdString().c_str(), "unitMark", 1).GetText());
}

// The whole abbreviation has to match, so "mm" gives 7 and not the number of "m", which is 9.
int32_t FindUnit(const TXString& abbreviation) {
  for (int32_t i = 0; i < kUnitCount; ++i)
    if (abbreviation.EqualNoCase(TXString(kUnits[i].abbreviation))) return i + 1;
  return 0;
}

// Converts x to document units for its class, then rounds it to the given number of decimals; a
// negative precision asks for the document's own. With a converted x of 3.14159 and precision 2,
// scaled is 314.159, which rounds to 314 and returns 3.14. An unknown class returns x unconverted.
double RoundForDisplay(double x, int32_t unitClass, int32_t precision) {
  int16_t preference = 0;
  switch (unitClass) {
    case kLengthClass: preference = kLengthPrecisionPreference; break;
    case kAreaClass: preference = kAreaPrecisionPreference; break;
    case kVolumeClass: preference = kVolumePrecisionPreference; break;
    case kPlainClass: break;
    default: return x;
  }
  // The classes are the number styles of lengths, areas and volumes.
  x = HostNumbers::ToDocumentUnits(uint8_t(unitClass), x);
  // Values this close to zero come back converted but unrounded, so a small precision does not
  // turn them into 0.
  if (std::fabs(x) <= 1e-5) return x;
  if (precision < 0) {
    if (unitClass == kPlainClass) {
      // Plain numbers have no precision preference to read, so one decimal is used.
      precision = 1;
    } else {
      // The host keeps these precisions as 32-bit numbers and writes them
      // whole into the caller's area.
      int32_t value = 1;
      JD_GetPreference(gHostCallBack, preference, &value);
      precision = value;
    }
  }
  const double scaled = x * std::pow(10.0, precision);
  // A finite value whose scaled form leaves the range of a double would
  // come back infinite (or NaN) and show as such: it is shown unrounded, as
  // rounding at that precision changes nothing anyway.
  if (!std::isfinite(scaled)) return x;
  return std::round(scaled) * std::pow(10.0, -precision);
}

int32_t TruncateToInt(double x) {
  // Converting a NaN or an out-of-range double to int is undefined in C++, so the checks come
  // before the cast. NaN needs its own, because it fails both comparisons below.
  if (std::isnan(x)) return 0;
  if (x >= 2147483647.0) return INT32_MAX;
  if (x <= -2147483648.0) return INT32_MIN;
  return int32_t(x);
}

CQuantity CQuantity::FromText(const TXString& text, QuantityKind kind, int32_t unit, int16_t precision,
                              bool showUnitMark, uint8_t style, bool documentUnits) {
  CQuantity q;
  // Valid means that the quantity was built, not that the text could be read as a number.
  q.valid = true;
  q.kind = kind;
  q.precision = precision;
  q.showUnitMark = showUnitMark;
  q.style = style;
  q.documentUnits = documentUnits;
  // A quantity in document units carries unit 0, the number that stands for no explicit unit.
  q.unit = documentUnits ? 0 : unit;
  double value = 0;
  HostNumbers::ParseNumber(style, text, value);  // the parser's answer is not consulted
  q.value = value;
  return q;
}

// Style 0 gives way to the other one: (0, 5) and (5, 0) both give 5. Two different styles other
// than 0, such as (5, 3), cancel to 0.
uint8_t CQuantity::CombineStyle(uint8_t a, uint8_t b) {
  if (a == 0) return b;
  if (b != 0 && b != a) return 0;
  return a;
}

// Both sides must be of the same kind. The values are added as they stand, with no conversion. Two
// operands in the same explicit unit keep it, while a mix such as feet and metres is shown in
// document units. The higher precision wins.
CQuantity CQuantity::AddOrSubtract(const CQuantity& right, bool subtract) const {
  if (kind != right.kind) return CQuantity();
  CQuantity q = BothValid(*this, right);
  q.kind = kind;
  q.value = subtract ? value - right.value : value + right.value;
  if (unit == right.unit && unit != 0) {
    q.unit = unit;
    q.documentUnits = false;
  } else {
    q.unit = 0;
    q.documentUnits = true;
  }
  q.precision = std::max(precision, right.precision);
  q.showUnitMark = showUnitMark || right.showUnitMark;
  q.style = kind == eScalar ? CombineStyle(style, right.style) : 0;
  return q;
}

CQuantity CQuantity::Add(const CQuantity& right) const { return AddOrSubtract(right, false); }
CQuantity CQuantity::Subtract(const CQuantity& right) const { return AddOrSubtract(right, true); }

// Length times length gives an area and length times area a volume; other products of two
// dimensions are invalid. A dimension times a scalar keeps the unit, precision and mark of the
// dimension.
CQuantity CQuantity::Multiply(const CQuantity& right) const {
  if (kind != eScalar && right.kind != eScalar) {
    QuantityKind result;
    if (kind == eLength && right.kind == eLength)
      result = eArea;
    else if ((kind == eLength && right.kind == eArea) || (kind == eArea && right.kind == eLength))
      result = eVolume;
    else
      return CQuantity();
    return NewDimension(*this, right, result, value * right.value);
  }
  if (kind != eScalar) {
    CQuantity q = BothValid(*this, right);
    q.kind = kind;
    q.documentUnits = documentUnits;
    q.unit = unit;
    q.precision = precision;
    q.showUnitMark = showUnitMark;
    q.value = value * right.value;
    q.style = 0;
    return q;
  }
  // Swapping the operands reuses the branch above. The recursion ends there, as the left side is
  // now the dimension.
  if (right.kind != eScalar) return right.Multiply(*this);
  CQuantity q = BothValid(*this, right);
  q.kind = eScalar;
  q.value = value * right.value;
  q.documentUnits = true;
  q.unit = 0;
  q.precision = precision;
  q.showUnitMark = showUnitMark;
  q.style = CombineStyle(style, right.style);
  return q;
}

// Equal kinds cancel to a scalar without unit mark, two scalars included, so the next branch only
// meets a dimension over a scalar. Beyond that, area over length and volume over area give a
// length, and volume over length an area.
CQuantity CQuantity::Divide(const CQuantity& right) const {
  if (kind == right.kind) {
    CQuantity q = BothValid(*this, right);
    q.kind = eScalar;
    q.value = value / right.value;
    q.documentUnits = true;
    q.unit = 0;
    q.precision = std::max(precision, right.precision);
    q.showUnitMark = false;
    q.style = 0;
    return q;
  }
  if (right.kind == eScalar) {
    CQuantity q = BothValid(*this, right);
    q.kind = kind;
    q.documentUnits = documentUnits;
    q.unit = unit;
    q.precision = precision;
    q.showUnitMark = showUnitMark;
    q.style = style;
    q.value = value / right.value;
    return q;
  }
  QuantityKind result;
  if (kind == eArea && right.kind == eLength)
    result = eLength;
  else if (kind == eVolume && right.kind == eArea)
    result = eLength;
  else if (kind == eVolume && right.kind == eLength)
    result = eArea;
  else
    return CQuantity();
  return NewDimension(*this, right, result, value / right.value);
}

TXString CQuantity::ToText() const {
  using YDFC::Tools::YDStringConv;
  // An explicit unit of another kind has no entry in this kind's list: the
  // quantity is then shown in document units.
  bool inDocumentUnits = documentUnits || unit < 1 || unit > kUnitCount || UnitAt(unit).kind != kind;
  // The list index is read only when the test above accepted the unit, because UnitAt does no
  // checking.
  int16_t listIndex = inDocumentUnits ? 0 : UnitAt(unit).listIndex;
  YDStringConv conv(value);
  switch (kind) {
    case eScalar:
      // Only the low eight bits of the precision are passed on: 10 stays 10, while -1 would arrive
      // as 255.
      return HostNumbers::FormatNumber(style, int16_t(uint8_t(precision)), value);
    case eLength:
      return inDocumentUnits ? conv.GetDimensionText() : conv.GetLengthTextWithUnits(listIndex, showUnitMark, precision);
    case eArea:
      return inDocumentUnits ? conv.GetAreaText(false) : conv.GetAreaTextWithUnits(listIndex, precision);
    case eVolume:
      return inDocumentUnits ? conv.GetVolumeText() : conv.GetVolumeTextWithUnits(listIndex, precision);
    case eAngle:
      // An angle in a unit of the host's angle-unit list. The formula
      // values' rule names this conversion `YDStringConv::GetAngleTextInUnit`;
      // the string conversion class, whose routine it is, names it
      // `GetAngleTextWithUnits` (unit, precision), and that name holds.
      return inDocumentUnits ? conv.GetAngleText() : conv.GetAngleTextWithUnits(listIndex, precision);
  }
  return TXString();
}

}  // namespace Datamark::Formula
