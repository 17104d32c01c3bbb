// The two value types the stages of the formula engine hand each other: the
// resolved value of one reference and a number with a dimension, plus the
// table of unit abbreviations that unit-format IDs name.
#pragma once

#include <cstdint>

#include "TXString.h"

namespace Datamark::Formula {

enum QuantityKind : int32_t { eScalar = 0, eLength = 1, eArea = 2, eVolume = 3, eAngle = 4 };

inline constexpr double kNotSetReal = 1.7976931348623157e308;

class CQuantity {
 public:
  CQuantity() = default;

  static CQuantity FromText(const TXString& text, QuantityKind kind, int32_t unit, int16_t precision,
                            bool showUnitMark, uint8_t style, bool documentUnits);

  bool IsValid() const { return valid; }

  CQuantity Add(const CQuantity& right) const;
  CQuantity Subtract(const CQuantity& right) const;
  CQuantity Multiply(const CQuantity& right) const;
  CQuantity Divide(const CQuantity& right) const;

  static uint8_t CombineStyle(uint8_t a, uint8_t b);

  TXString ToText() const;

  bool recorded = false;
  bool valid = false;
  double value = 0;
  uint8_t style = 0;
  QuantityKind kind = eScalar;
  bool documentUnits = false;
  int32_t unit = 0;
  int16_t precision = 10;
  bool showUnitMark = true;

 private:
  CQuantity AddOrSubtract(const CQuantity& right, bool subtract) const;
};

enum FormulaValueKind : int32_t { eTextValue = 0, eIntegerValue = 1, eRealValue = 2, eNoValue = 3 };

class CFormulaValue {
 public:
  FormulaValueKind kind = eNoValue;
  TXString text;
  int64_t integer = 0;
  double real = 0;
  double displayedReal = kNotSetReal;
  bool hasDisplayedReal = false;
  bool isDimension = false;
  CQuantity quantity;
};

// The unit table: 33 abbreviations, numbered from 1.
inline constexpr int32_t kUnitCount = 33;
struct UnitRow {
  const char* abbreviation;
  QuantityKind kind;
  int16_t listIndex;
};
const UnitRow& UnitAt(int32_t unit);  // 1-based; callers check the range
// 1-based number of an abbreviation (case ignored), 0 when it is none.
int32_t FindUnit(const TXString& abbreviation);
// The host's units resource of a unit (1 to 30; empty for the angle units
// and out of range), its shown name (the resource's "name", for the angle
// units items 1 to 3 of the host's list 191) and the mark a number in it
// carries (the resource's "unitMark").
TXString UnitResourcePath(int32_t unit);
TXString UnitName(int32_t unit);
TXString UnitMark(int32_t unit);

// Unit classes of RoundForDisplay.
enum : int32_t { kPlainClass = 0, kLengthClass = 5, kAreaClass = 11, kVolumeClass = 12 };
double RoundForDisplay(double x, int32_t unitClass, int32_t precision);

// A number truncated towards zero into 32 bits: out-of-range values stop at
// the bounds and NaN reads as 0, so a text of "%d" is always defined.
int32_t TruncateToInt(double x);

}  // namespace Datamark::Formula
