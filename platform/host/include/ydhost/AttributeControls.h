// The keys under which attribute pop-ups keep their "by class" state (1: by
// class) and a line-attribute pop-up its further line value in their
// controls' values.
#pragma once

#include <cstdint>

namespace ydhost {
inline constexpr int32_t kAttributeByClass = 9201;
inline constexpr int32_t kLineAttributeValue = 9202;
}
