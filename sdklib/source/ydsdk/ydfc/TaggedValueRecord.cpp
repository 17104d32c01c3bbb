/*
 * Keeps text in the record's fixed byte buffer as 16-bit units ended by a zero unit, and reads it
 * back only while the type tag says text.
 */
#include "TaggedValueRecord.h"

#include <algorithm>
#include <cstring>

#include "TXString.h"

TaggedValueRecord& TaggedValueRecord::SetText(const TXString& text) {
  // Longer text is cut to kMaxTextUnits without notice; the terminator goes right behind the last
  // copied unit.
  size_t units = std::min(text.GetLength(), size_t(kMaxTextUnits));
  std::memcpy(value, text.GetData(), 2 * units);
  value[2 * units] = 0;
  value[2 * units + 1] = 0;
  type = kTaggedText;
  return *this;
}

bool TaggedValueRecord::GetText(TXString& target) const {
  if (type != kTaggedText) return false;
  char16_t units[kValueBytes / 2];
  std::memcpy(units, value, sizeof(units));
  // The scan stops one unit before the end, so a buffer without a terminator cannot lead it past
  // units.
  size_t n = 0;
  while (n < sizeof(units) / 2 - 1 && units[n]) ++n;
  target = TXString(units, n, 0);
  return true;
}
