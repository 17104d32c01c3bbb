#include "datamark/utilities/FieldCodes.h"

#include "CFormatString.h"
#include "RecordHandlers.h"
#include "RecordObjects.h"
#include "datamark/formula/FormulaValues.h"
#include "datamark/formula/HostNumbers.h"

namespace Datamark::Utilities {

bool IsInSequenceRange(int32_t start, int32_t increment, int32_t value) {
  if (increment == 0) return value == start;
  return increment > 0 ? value >= start : value <= start;
}

bool SplitSequenceCode(const TXString& code, TXString& start, TXString& increment, TXString& value) {
  int64_t a = code.GetLength() > 9 ? code.Find(u'_', 9) : -1;
  int64_t b = code.ReverseFind(u'_');
  if (a < 0 || b < 0) return false;
  int64_t length = int64_t(code.GetLength());
  increment = b > a ? code.Mid(size_t(a + 1), size_t(b - a - 1)) : TXString();
  // The value ends before the closing character of the code.
  value = length - 1 > b + 1 ? code.Mid(size_t(b + 1), size_t(length - 1 - (b + 1))) : TXString();
  if (code.Find(TXString("#INC_INT")) == 0)
    start = code.Mid(9, size_t(a - 9));
  else if (code.Find(TXString("#INC_LC_")) == 0 || code.Find(TXString("#INC_UC_")) == 0)
    start = code.Mid(8, size_t(a - 8));
  return true;
}

// The sequence rules ask for letters through the letters index, while the
// field-code operation gives them as plain bijective base 26 over a-z (or
// A-Z). The field codes own this operation, so their base-26 rule is the one
// used here; the two agree for the shipped 26-letter alphabets.
TXString SequenceLetters(int32_t value, bool upperCase) {
  std::u16string letters;
  int64_t n = value;
  while (n > 0) {
    --n;
    letters.insert(letters.begin(), char16_t((upperCase ? u'A' : u'a') + n % 26));
    n /= 26;
  }
  return TXString(letters.data(), letters.size(), 1);
}

TXString FormatSequenceValue(int32_t value, uint32_t width, uint32_t kind) {
  if (kind == 1 || kind == 2) return SequenceLetters(value, kind == 2);
  TXString pattern("%0");
  pattern << int(width) << "d";
  CFormatString format(pattern);
  format << int(value);
  return format.Format();
}

bool CheckFieldValue(int32_t dataType, uint8_t style, uint8_t accuracy, const TXStringArray& choices, TXString& value) {
  int16_t type = dataType == 1   ? ::kFieldInteger
                 : dataType == 2 ? ::kFieldBoolean
                 : dataType == 3 ? ::kFieldReal
                 : dataType == 4 ? ::kFieldPopup
                                 : ::kFieldText;
  TRecordItem item(type, false, false);
  // A real is made with its field's style and accuracy, so that what the
  // user typed is read in that style's unit and form (an area with its
  // unit mark, a length in feet and inches), not as a plain number.
  if (type == ::kFieldReal) item.SetNumberStyle(style, accuracy);
  if (!item.SetFormattedValue(value)) return false;
  if (dataType == 1 && type == ::kFieldInteger) {
    double plain = 0;
    Formula::HostNumbers::ParseNumber(0, value, plain);
    int32_t integer = 0;
    if (item.GetValue(integer) && double(integer) != plain) return false;
    TXString formatted;
    if (item.GetFormattedValue(formatted)) value = formatted;
    return true;
  }
  if (type == ::kFieldBoolean || type == ::kFieldReal) {
    // A real reads back in the field's own number style and accuracy, which
    // the item was given above.
    TXString formatted;
    if (item.GetFormattedValue(formatted)) value = formatted;
    return true;
  }
  if (type == ::kFieldPopup) {
    for (size_t i = 0; i < choices.GetSize(); ++i)
      if (choices.GetAt(i).Equal(value)) return true;
    return false;
  }
  return true;
}

bool IsUnitModifierToken(const TXString& token) {
  int64_t underscore = token.Find(u'_');
  TXString unit = token.GetLength() > 1 ? token.Mid(1, underscore < 0 ? TXString::npos : size_t(underscore) - 1)
                                         : TXString();
  return Formula::FindUnit(unit) != 0;
}

}  // namespace Datamark::Utilities
