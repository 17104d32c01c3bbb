// Numeric helpers shared by the library's sources (internal).
#pragma once

#include <cstdint>

namespace Tessera {

// A double truncated toward zero into the int32 range (NaN gives 0).
inline int32_t SaturatingInt(double f) {
  if (!(f == f)) return 0;
  if (f >= 2147483647.0) return 2147483647;
  if (f <= -2147483648.0) return int32_t(-2147483647 - 1);
  return static_cast<int32_t>(f);
}

}  // namespace Tessera
