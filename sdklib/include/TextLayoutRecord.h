// The laid-out text the host answers for request 3471: where each line
// starts, how far each character advances the pen, the text's box, and the
// characters in the order in which they are drawn. The caller sets the text
// and presets the box to the empty box in both records; the host owns the
// tables behind the pointers and the characters handle until the next
// request for the same text.
#pragma once

#include <cfloat>
#include <cstddef>
#include <cstdint>

#include "HostTypes.h"
#include "YDTypes.h"

inline constexpr int16_t kRequestTextLayout = 3471;
// Non-zero when the host's texts hold 16-bit characters (no records).
inline constexpr int16_t kRequestWideText = 800;
// The handle check: input {handle, kind}, output a 32-bit word, 0 when usable.
inline constexpr int16_t kRequestHandleCheck = 2004;

#pragma pack(push, 1)
struct TextLayoutRecord {
  const uint16_t* lineStarts = nullptr;  // one per line: the index of its first character
  WorldRect bounds{-DBL_MAX, DBL_MAX, DBL_MAX, -DBL_MAX};
  KDObjectHandle text = nullptr;
  uint16_t lineCount = 0;
  const double* advances = nullptr;  // one per character, world units
  JDHandle characters = nullptr;     // UTF-16 units
  uint8_t rightToLeft = 0;
};
#pragma pack(pop)
static_assert(sizeof(TextLayoutRecord) == 67 && offsetof(TextLayoutRecord, bounds) == 8 &&
                  offsetof(TextLayoutRecord, text) == 40 && offsetof(TextLayoutRecord, lineCount) == 48 &&
                  offsetof(TextLayoutRecord, advances) == 50 && offsetof(TextLayoutRecord, characters) == 58 &&
                  offsetof(TextLayoutRecord, rightToLeft) == 66,
              "the record's fields follow each other without gaps");

// The handle-check input record.
struct HandleCheckRecord {
  const void* handle = nullptr;
  int64_t kind = 0;
};
