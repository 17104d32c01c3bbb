// The Windows identifier calls the SDK makes, over libuuid.
#pragma once

#include <cstdint>

struct GUID {
  uint32_t Data1;
  uint16_t Data2;
  uint16_t Data3;
  uint8_t Data4[8];
};
static_assert(sizeof(GUID) == 16);

inline constexpr int32_t RPC_S_OK = 0;
inline constexpr int32_t RPC_S_UUID_LOCAL_ONLY = 1824;

// A new time-based identifier (version 1); RPC_S_OK.
int32_t UuidCreateSequential(GUID* out);

// A new random identifier (version 4): 0 (S_OK), or a negative HRESULT with
// *out untouched when no identifier could be made or out is null.
int32_t CoCreateGuid(GUID* out);

namespace ydwin32 {
// Test knob: while set, CoCreateGuid fails as when the system's random
// source cannot be read.
void FailGuidCreation(bool fail);
}  // namespace ydwin32
