// What the record-format and record wrappers share: the IFC text forms of
// values and the choice list edit the host's record items do not offer.
#pragma once

#include "CFormatString.h"
#include "RecordHandlers.h"
#include "TXString.h"
#include "TXStringArray.h"

namespace YDFC::YDObjects::detail {

// "true", then "yes", ignoring case, then a non-zero number.
inline bool BoolFromText(const TXString& text) {
  if (text.EqualNoCase(TXString("true")) || text.EqualNoCase(TXString("yes"))) return true;
  return text.atoi() != 0;
}
inline TXString TextOf(int32_t value) {
  TXString t;
  t << int(value);
  return t;
}
inline TXString TextOf(bool value) { return TXString(value ? "true" : "false"); }
inline TXString TextOf(double value) {
  CFormatString format(TXString("%f"));
  format << value;
  return format.Format();
}
inline TXString TextOf(const TXString& value) { return value; }

// Appends one choice (its text as key and display text) to the item's
// choices; answers whether the item changed.
inline bool AddChoice(TRecordItem& item, const TXString& choice, bool flag) {
  TXStringArray keysAndTexts;
  for (int32_t k = 0, n = item.GetChoiceCount(); k < n; ++k) {
    TXString key, text;
    item.GetChoice(k, key, text);
    keysAndTexts.Append(key);
    keysAndTexts.Append(text);
  }
  keysAndTexts.Append(choice);
  keysAndTexts.Append(choice);
  return item.SetChoices(keysAndTexts, flag);
}

}  // namespace YDFC::YDObjects::detail
