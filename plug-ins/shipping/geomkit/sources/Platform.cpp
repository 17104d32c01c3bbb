#include "Platform.h"

#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstdlib>

namespace Geomkit::Platform {

namespace {

std::time_t SystemTime() { return std::time(nullptr); }

// Interfaces with a link-layer address that is not all zero (loopback has
// none worth naming).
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
    bool any = false;
    for (uint8_t b : info.address) any = any || b != 0;
    if (any) out.push_back(std::move(info));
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
void SetAdapterSource(std::vector<AdapterInfo> (*source)()) { gAdapters = source ? source : &SystemAdapters; }

}  // namespace Geomkit::Platform
