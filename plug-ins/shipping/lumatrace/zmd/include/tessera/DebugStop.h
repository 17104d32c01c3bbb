// The library's failed-check hook.
#pragma once

#include <cstdint>

namespace Tessera {

// Called wherever an internal consistency check fails. It breaks into an
// attached debugger when the debug-stop switch is on and stops are not
// suppressed; otherwise it returns at once and the caller takes its own
// failure path.
void DebugStop(int32_t line, const char* source);

// The switch and the suppression flag (both off at start; debugging builds
// turn the switch on).
void SetDebugStopSwitch(int32_t on);
void SetDebugStopSuppressed(bool suppressed);

}  // namespace Tessera
