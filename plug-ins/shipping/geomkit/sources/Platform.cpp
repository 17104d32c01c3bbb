#include "Platform.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace Geomkit::Platform {

namespace {

std::time_t SystemTime() { return std::time(nullptr); }

// Interfaces with a link-layer address, loopback left out as the system's
// adapter list leaves it out.
std::vector<AdapterInfo> SystemAdapters() {
  std::vector<AdapterInfo> out;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) return out;
  for (ifaddrs* a = list; a; a = a->ifa_next) {
    if (!a->ifa_addr || a->ifa_addr->sa_family != AF_PACKET || (a->ifa_flags & IFF_LOOPBACK)) continue;
    const auto* ll = reinterpret_cast<const sockaddr_ll*>(a->ifa_addr);
    AdapterInfo info;
    info.name = a->ifa_name ? a->ifa_name : "";
    info.address.assign(ll->sll_addr, ll->sll_addr + std::min<size_t>(ll->sll_halen, sizeof ll->sll_addr));
    out.push_back(std::move(info));
  }
  freeifaddrs(list);
  return out;
}

std::time_t (*gTime)() = &SystemTime;
std::vector<AdapterInfo> (*gAdapters)() = &SystemAdapters;

}  // namespace

std::time_t CurrentTime() { return gTime(); }
void SetTimeSource(std::time_t (*source)()) { gTime = source ? source : &SystemTime; }
void SeedRandomFromTime() { std::srand(unsigned(CurrentTime())); }

std::vector<AdapterInfo> GetAdaptersInfo() { return gAdapters(); }

uint32_t GetAdaptersInfo(AdapterInfoRecord* buffer, uint32_t* size) {
  const std::vector<AdapterInfo> adapters = gAdapters();
  if (adapters.empty()) return kErrorNoData;
  const size_t needed = adapters.size() * sizeof(AdapterInfoRecord);
  if (!size || !buffer || *size < needed) {
    if (size) *size = uint32_t(needed);
    return kErrorBufferOverflow;
  }
  for (size_t i = 0; i < adapters.size(); ++i) {
    AdapterInfoRecord& r = buffer[i];
    std::memset(&r, 0, sizeof r);
    r.next = i + 1 < adapters.size() ? &buffer[i + 1] : nullptr;
    std::snprintf(r.name, sizeof r.name, "%s", adapters[i].name.c_str());
    std::snprintf(r.description, sizeof r.description, "%s", adapters[i].name.c_str());
    r.addressLength = uint32_t(std::min(adapters[i].address.size(), sizeof r.address));
    std::memcpy(r.address, adapters[i].address.data(), r.addressLength);
    std::snprintf(r.ipAddress, sizeof r.ipAddress, "0.0.0.0");
  }
  return kNoError;
}
void SetAdapterSource(std::vector<AdapterInfo> (*source)()) { gAdapters = source ? source : &SystemAdapters; }

}  // namespace Geomkit::Platform
