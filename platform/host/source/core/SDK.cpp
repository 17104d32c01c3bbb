// The wide interface: every row of the table, answered by its handler or by
// the row's default.
#include "ydhost/Host.h"

namespace ydhost {

#define YD_ISDK(slot, name, tag, R, dflt, params, args)                         \
  R HostSDK::name params {                                                      \
    ModuleScope scope(fHost, fModule);                                          \
    fHost.RecordFixed("isdk", YDFC::SDKOps::tag::opName, slot);                      \
    if (auto* handler = fHost.SDK().Get<YDFC::SDKOps::tag>()) return (*handler) args; \
    fHost.Unimplemented(YDFC::SDKOps::tag::opName);                               \
    return YDFC::Routines::Id<R>(dflt);                                         \
  }
#include "AllISDK.def"
#undef YD_ISDK

namespace {
void InstallSDK(Host& host) {
  host.SDK().On<YDFC::SDKOps::GetHostVersion>([]() -> int32_t { return kYDSDKVersion; });
}
HostPart partSDK("sdk", &InstallSDK);
}  // namespace

}  // namespace ydhost
