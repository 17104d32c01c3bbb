// The record of one field of a tool's custom data bar, exchanged with the
// host by address: the label, the text shown, and two flags.
#pragma once

#include <cstddef>
#include <cstdint>

#include "TXString.h"

struct SCustomBarItem {
  TXString label;
  TXString value;
  bool enabled = false;
  bool locked = false;  // the field holds a value the user typed and the tool locked
  uint8_t reserved[6] = {};
};
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
static_assert(sizeof(SCustomBarItem) == 120 && offsetof(SCustomBarItem, value) == 56 &&
                  offsetof(SCustomBarItem, enabled) == 112 && offsetof(SCustomBarItem, locked) == 113,
              "custom-bar item layout");
#pragma GCC diagnostic pop

// The same record under the name the tools' field calls give it.
using CustomBarFieldInfo = SCustomBarItem;
