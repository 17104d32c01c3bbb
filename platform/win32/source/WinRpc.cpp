#include <uuid/uuid.h>

#include "Win32Rpc.h"

int32_t UuidCreateSequential(GUID* out) {
  if (!out) return RPC_S_UUID_LOCAL_ONLY;
  uuid_t bytes;
  uuid_generate_time(bytes);
  // libuuid keeps the fields most significant byte first.
  out->Data1 = uint32_t(bytes[0]) << 24 | uint32_t(bytes[1]) << 16 | uint32_t(bytes[2]) << 8 | bytes[3];
  out->Data2 = uint16_t(bytes[4] << 8 | bytes[5]);
  out->Data3 = uint16_t(bytes[6] << 8 | bytes[7]);
  for (int i = 0; i < 8; ++i) out->Data4[i] = bytes[8 + i];
  return RPC_S_OK;
}
