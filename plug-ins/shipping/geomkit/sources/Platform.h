// What the module takes from the platform, behind seams tests can set: the
// clock that seeds the run-time random generator and the network adapters.
// (Millisecond ticks come from the host, whose clock tests can drive.)
#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <vector>

namespace Geomkit::Platform {

// Seconds since 1970 (time(nullptr) unless a test set its own).
std::time_t CurrentTime();
void SetTimeSource(std::time_t (*source)());
// Seeds the run-time generator with the current time.
void SeedRandomFromTime();

struct AdapterInfo {
  std::string name;
  std::vector<uint8_t> address;  // hardware address bytes
};
// The machine's adapters with a hardware address, in the platform's order.
std::vector<AdapterInfo> GetAdaptersInfo();
void SetAdapterSource(std::vector<AdapterInfo> (*source)());

// The adapter list as the system call writes it into a caller's buffer: one
// record an adapter, linked in order through `next`.
struct AdapterInfoRecord {
  AdapterInfoRecord* next;
  char name[260];
  char description[132];
  uint32_t addressLength;
  uint8_t address[8];
  char ipAddress[16];
};
inline constexpr uint32_t kNoError = 0;
inline constexpr uint32_t kErrorBufferOverflow = 111;
inline constexpr uint32_t kErrorNoData = 232;
// Fills buffer (*size bytes) with the list and answers kNoError; when it does
// not fit, *size becomes the size needed and the answer kErrorBufferOverflow;
// kErrorNoData without adapters.
uint32_t GetAdaptersInfo(AdapterInfoRecord* buffer, uint32_t* size);

}  // namespace Geomkit::Platform
