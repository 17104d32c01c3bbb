// Named routines of plug-in libraries: a module asks whether one exists and
// calls it with an argument block; the host runs the script function of that
// name in whichever loaded library offers it.
#include "text/HostText.h"
#include "TXString.h"
#include "ydhost/Extensions.h"

namespace ydhost {
namespace {

bool FindRoutine(const TXString& name) {
  Extensions::Entry* library = nullptr;
  size_t index = 0;
  return Extensions::Of(*Host::Current()).FindFunction(Text(name), library, index);
}

// The third value (0 or -1 at the call sites) changes nothing here.
bool CallRoutine(const TXString& name, void* argBlock, int32_t) {
  return Extensions::Of(*Host::Current()).CallFunction(Text(name), argBlock);
}

void InstallLibrary(Host& host) {
  host.Routines().Set<YDFC::Routines::Info::FindPluginLibraryRoutine>(&FindRoutine);
  host.Routines().Set<YDFC::Routines::Info::CallPluginLibrary>(&CallRoutine);
  host.SDK().On<YDFC::SDKOps::CallPluginLibrary>(&CallRoutine);
}

HostPart partLibrary("named routines", &InstallLibrary, 1);

}  // namespace
}  // namespace ydhost
