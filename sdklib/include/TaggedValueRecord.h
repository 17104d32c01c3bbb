// The value record through which numbered object variables and object
// properties travel: a value area, then the code of the value's type.
#pragma once

#include <cstddef>
#include <cstdint>

#include "TXStringFwd.h"

// Type codes of the value area.
enum TaggedValueType : int32_t {
  kTaggedBool = 0,     // 1 byte
  kTaggedShort = 1,    // 16 bits
  kTaggedPoint = 2,    // WorldPt
  kTaggedReal = 3,     // double
  kTaggedMatrix = 4,   // TransformMatrix: three rows, then an offset
  kTaggedRect = 5,     // WorldRect
  kTaggedPoint3 = 6,   // WorldPt3
  kTaggedLong = 7,     // 32 bits; readers preset it to mean "nothing delivered"
  kTaggedByte = 11,    // 8 bits
  kTaggedOneByte = 12, // 8 bits
  kTaggedWord32 = 17,  // 32 bits of its own kind
  kTaggedHandle = 18,  // pointer width
  kTaggedText = 19,    // UTF-16 units ending with a zero unit
};

struct TaggedValueRecord {
  static constexpr int kValueBytes = 512;
  static constexpr int kMaxTextUnits = 255;

  uint8_t value[kValueBytes] = {};
  int32_t type = kTaggedLong;

  // At most 255 units of the text and a zero unit; sets the type to text.
  TaggedValueRecord& SetText(const TXString& text);
  // The text up to its zero unit when the type is text; otherwise false and
  // the target is left as it was.
  bool GetText(TXString& target) const;
};
static_assert(sizeof(TaggedValueRecord) == 516 && offsetof(TaggedValueRecord, type) == 512,
              "a 512-byte value area, then the type code");
