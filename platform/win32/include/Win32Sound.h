// The system sounds a program asks for: each MessageBeep is recorded in
// order (in the shared window library, so the host and every plug-in see
// one record) instead of being played.
#pragma once

#include <cstdint>
#include <vector>

#include "Win32Window.h"

inline constexpr UINT MB_ICONHAND = 0x10;
inline constexpr UINT MB_ICONEXCLAMATION = 0x30;

YDWIN32_API BOOL MessageBeep(UINT type);

namespace ydwin32 {
// The sound types asked for so far, oldest first.
YDWIN32_API std::vector<UINT> Beeps();
YDWIN32_API void ClearBeeps();
}  // namespace ydwin32
