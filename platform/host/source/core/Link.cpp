// The host side of the module link: the host request routine and the version
// handshake that hands a module the operations table.
#include "ydhost/Host.h"

namespace ydhost {
namespace {

bool HostRequest(short action, void* in, void* out, bool flag) {
  Host* host = Host::Current();
  auto it = host->Requests().find(action);
  if (it == host->Requests().end()) {
    host->Unimplemented("host request " + std::to_string(action));
    return false;
  }
  host->Record("request", "HostRequest " + std::to_string(action), action);
  return it->second(in, out);
}

void InstallLink(Host& host) {
  host.Routines().Set<YDFC::Routines::Info::HostRequest>(&HostRequest);
  host.Requests()[kHandshakeRequest] = [&host](void* in, void* out) {
    Module* module = host.CurrentModule();
    auto* version = static_cast<int32_t*>(in);
    if (!module || !version || !out) return false;
    module->handshakeVersion = *version;
    ++module->handshakes;
    if (*version != kYDSDKVersion) {
      host.Violation(module->name + " offered SDK version " + std::to_string(*version));
      return false;
    }
    *static_cast<YCOMOpsTable**>(out) = host.OpsTable();
    return true;
  };
}

HostPart partLink("link", &InstallLink);

}  // namespace
}  // namespace ydhost
