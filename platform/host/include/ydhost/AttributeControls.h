// The key under which an attribute pop-up keeps its "by class" state in its
// control's values (1: by class).
#pragma once

#include <cstdint>

namespace ydhost {
inline constexpr int32_t kAttributeByClass = 9201;
}
