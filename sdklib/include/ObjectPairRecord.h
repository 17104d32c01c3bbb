// One record of the pairs the KX library hands to an object: two integers,
// a text and a real.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "TXString.h"

struct ObjectPairRecord {
  int32_t first = 0;
  int32_t second = 0;
  TXString text;
  double value = 0;
};
