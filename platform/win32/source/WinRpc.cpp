#include <uuid/uuid.h>

#include "Win32Rpc.h"

namespace {

bool gFailGuidCreation = false;

// libuuid keeps the fields most significant byte first.
void FromUuidBytes(const uuid_t bytes, GUID* out) {
  out->Data1 = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
  out->Data2 = uint16_t(bytes[4] << 8 | bytes[5]);
  out->Data3 = uint16_t(bytes[6] << 8 | bytes[7]);
  for (int i = 0; i < 8; ++i) out->Data4[i] = bytes[8 + i];
}

constexpr int32_t kEFail = int32_t(0x80004005u);
constexpr int32_t kEPointer = int32_t(0x80004003u);

}  // namespace

namespace ydwin32 {
void FailGuidCreation(bool fail) { gFailGuidCreation = fail; }
}  // namespace ydwin32

int32_t UuidCreateSequential(GUID* out) {
  if (!out) return RPC_S_UUID_LOCAL_ONLY;
  uuid_t bytes;
  uuid_generate_time(bytes);
  FromUuidBytes(bytes, out);
  return RPC_S_OK;
}

int32_t CoCreateGuid(GUID* out) {
  if (!out) return kEPointer;
  if (gFailGuidCreation) return kEFail;
  uuid_t bytes;
  uuid_generate_random(bytes);
  FromUuidBytes(bytes, out);
  return 0;
}
