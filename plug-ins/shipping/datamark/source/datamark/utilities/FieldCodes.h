// Small routines of field codes and field values shared by the formula
// grouping, the sequence fields and the field dialogs.
#pragma once

#include <cstdint>

#include "TXString.h"
#include "TXStringArray.h"

namespace Datamark::Utilities {

bool IsInSequenceRange(int32_t start, int32_t increment, int32_t value);
// Cuts "#INC_<kind>_<start>_<increment>_<value>#" into its three numbers;
// false (outputs untouched) without the two underscores it needs.
bool SplitSequenceCode(const TXString& code, TXString& start, TXString& increment, TXString& value);
// kind 1 lower-case letters, 2 upper-case letters, else decimal with at
// least width digits.
TXString FormatSequenceValue(int32_t value, uint32_t width, uint32_t kind);
// Bijective base 26 over a to z (1 is "a", 27 is "aa"); empty below 1.
TXString SequenceLetters(int32_t value, bool upperCase);
// Validates a user-entered value for a field data type (0 text, 1 integer,
// 2 boolean, 3 real number, 4 pop-up) and normalises it in place.
bool CheckFieldValue(int32_t dataType, uint8_t style, uint8_t accuracy, const TXStringArray& choices, TXString& value);
// Whether an ID names a unit format: its text between the leading "#" and
// the first "_" is a unit abbreviation.
bool IsUnitModifierToken(const TXString& token);

}  // namespace Datamark::Utilities
