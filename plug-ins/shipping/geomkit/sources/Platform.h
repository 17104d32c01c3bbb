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

}  // namespace Geomkit::Platform
