// A host record that begins with a text and its settings, each at the value
// a new record starts with. No module builds or reads one yet; the fields
// past the text are named by their order only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "TXString.h"

struct TextSettingsRecord {
  TXString text;
  int16_t value1 = 0;
  double size = 12.0;
  int16_t value2 = 2;
  int64_t value3 = 0;
  int64_t value4 = 0x10001;
  int16_t value5 = 0;
  uint8_t value6 = 0;
};
static_assert(offsetof(TextSettingsRecord, value1) == sizeof(TXString) && offsetof(TextSettingsRecord, size) == 64 &&
                  offsetof(TextSettingsRecord, value2) == 72 && offsetof(TextSettingsRecord, value3) == 80 &&
                  offsetof(TextSettingsRecord, value4) == 88 && offsetof(TextSettingsRecord, value5) == 96 &&
                  offsetof(TextSettingsRecord, value6) == 98,
              "the text, then each value aligned to its size");
