// The host's units service: a fresh IUnits object per query of IID_IUnits,
// holding one set of unit settings, and the length, area and volume texts
// formatted with such a set (ISDK::FormatDimension, FormatDimensionWithUnits,
// FormatNumberWithUnits).
#pragma once

#include <cstddef>

#define YDHOST_API __attribute__((visibility("default")))

namespace ydhost {

// Units objects handed out and not yet released.
YDHOST_API size_t LiveUnitsObjects();

}  // namespace ydhost
