// The host's 16-bit stored form of small integer settings: a value that
// fits 16 bits is stored as itself; a larger one is declined.
#include <limits>

#include "ISDK.h"
#include "ydhost/Host.h"

namespace ydhost {
namespace {

void InstallProvidersStoredShort(Host& host) {
  SDKHandlers& sdk = host.SDK();
  sdk.On<YDFC::SDKOps::ConvertToStoredShort>([](int32_t value, int16_t& out) {
    if (value < std::numeric_limits<int16_t>::min() || value > std::numeric_limits<int16_t>::max()) return false;
    out = int16_t(value);
    return true;
  });
  sdk.On<YDFC::SDKOps::ConvertFromStoredShort>([](int16_t value, int32_t& out) {
    out = value;
    return true;
  });
}

HostPart partProvidersStoredShort("providers: stored short", &InstallProvidersStoredShort);

}  // namespace
}  // namespace ydhost
