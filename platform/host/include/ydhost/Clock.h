// The host's tick counter. It follows the wall clock unless a test makes it
// manual: then only what is advanced passes, so code that throttles by time
// behaves the same however fast or loaded the machine is.
#pragma once

#include <cstdint>

#include "ydhost/Host.h"

namespace ydhost {

YDHOST_API void SetManualClock(Host& host, bool manual);
YDHOST_API void AdvanceClock(Host& host, uint32_t milliseconds);
// On a manual clock, every later reading lets this much time pass first, as
// a long piece of work would (0, the default: readings stand still).
YDHOST_API void SetClockStepPerReading(Host& host, uint32_t milliseconds);

}  // namespace ydhost
