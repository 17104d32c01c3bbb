// The input of host requests 1015, 1016 and 1017: the walls, slabs or roofs
// that take one style, and that style's reference.
#pragma once

#include <cstdint>

#include "HostTypes.h"

struct StyleRequestBlock {
  const KDObjectHandle* objects = nullptr;
  int32_t count = 0;
  int32_t style = 0;
};
