// The request block of the host's general request for views, text metrics
// and object transforms: a count of the records in use, then fifty tagged
// records, and the 32-byte answer record some requests fill.
#pragma once

#include <cstddef>
#include <cstdint>

#include "HostTypes.h"

struct HostRequestRecord {
  uint8_t type;        // 1 when constructed; fillers set 0
  uint8_t spare[3];
  int32_t integer;     // the operation code in record 0
  double real;
  uint64_t handle;
  uint64_t reference;
  uint8_t text[2048];  // unused by these requests; left as it is

  // Constructing sets the tag and clears bytes 4 to 31 only.
  HostRequestRecord() : type(1), spare{0, 0, 0}, integer(0), real(0), handle(0), reference(0) {}

  void SetHandle(const void* h) { handle = uint64_t(uintptr_t(h)); }
  KDObjectHandle Handle() const { return reinterpret_cast<KDObjectHandle>(uintptr_t(handle)); }
};
static_assert(sizeof(HostRequestRecord) == 2080 && offsetof(HostRequestRecord, integer) == 4 &&
                  offsetof(HostRequestRecord, real) == 8 && offsetof(HostRequestRecord, handle) == 16 &&
                  offsetof(HostRequestRecord, reference) == 24,
              "the host's 2080-byte request record");

struct HostRequestBlock {
  static constexpr int kRecords = 50;
  int64_t count = 0;
  HostRequestRecord records[kRecords];
};

// The first 32 bytes of a record: the host writes a non-zero word at offset
// 16 when it carried the request out.
struct HostRequestAnswer {
  uint8_t type = 1;
  uint8_t spare[3] = {0, 0, 0};
  int32_t integer = 0;
  double real = 0;
  uint64_t done = 0;
  uint64_t reference = 0;
};
static_assert(sizeof(HostRequestAnswer) == 32 && offsetof(HostRequestAnswer, done) == 16, "a record's first 32 bytes");

// Request 21010: the host's reference number of an object, a positive number
// unique in its document that ISDK::GetObjectByIndex turns back into the
// object. The request block holds one argument, the object; the host writes
// the number into the answer record's integer. 0 when the host answers none.
inline constexpr int16_t kObjectReferenceRequest = 21010;
int32_t RequestObjectReference(KDObjectHandle object);
