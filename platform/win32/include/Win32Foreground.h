// The foreground permission calls: which process may bring its windows to
// the front. The stand-in has no windows of other programs, so each call is
// recorded (process-wide, in call order) and answers TRUE; a setting of the
// system (the foreground lock time-out) is kept for the process only,
// never written to a profile.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#define YDWIN32_FOREGROUND_API __attribute__((visibility("default")))

inline constexpr uint32_t LSFW_LOCK = 1;
inline constexpr uint32_t LSFW_UNLOCK = 2;
inline constexpr uint32_t SPI_GETFOREGROUNDLOCKTIMEOUT = 0x2000;
inline constexpr uint32_t SPI_SETFOREGROUNDLOCKTIMEOUT = 0x2001;
inline constexpr uint32_t SPIF_UPDATEINIFILE = 0x01;
inline constexpr uint32_t SPIF_SENDCHANGE = 0x02;
inline constexpr uint32_t ASFW_ANY = 0xFFFFFFFFu;

YDWIN32_FOREGROUND_API int32_t LockSetForegroundWindow(uint32_t lockCode);
// Only the foreground lock time-out: uiParam sets it, pvParam (a uint32_t*)
// reads it. Other actions answer FALSE.
YDWIN32_FOREGROUND_API int32_t SystemParametersInfoW(uint32_t action, uint32_t uiParam, void* pvParam,
                                                     uint32_t winIni);
YDWIN32_FOREGROUND_API int32_t AllowSetForegroundWindow(uint32_t processId);

namespace ydwin32 {
// "LockSetForegroundWindow 2", "SystemParametersInfoW 8193 0 3",
// "AllowSetForegroundWindow 4242", ...
YDWIN32_FOREGROUND_API std::vector<std::string> ForegroundCalls();
YDWIN32_FOREGROUND_API void ClearForegroundCalls();
}  // namespace ydwin32
