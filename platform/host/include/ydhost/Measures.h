// What a session or test sets of the host's measures and dates: object
// descriptions and a fixed clock for the date and time texts.
#pragma once

#include <ctime>
#include <optional>
#include <string>

#include "ydhost/Host.h"

namespace ydhost {

YDHOST_API void SetObjectDescription(Host& host, KDObjectHandle object, const std::u16string& text);
// A fixed time for every date and time text (UTC); none: the system clock.
YDHOST_API void SetHostClock(Host& host, std::optional<std::time_t> fixed);

}  // namespace ydhost
