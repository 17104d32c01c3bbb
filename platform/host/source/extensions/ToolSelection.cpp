// A module makes a tool the active tool by the tool's class identifier: the
// host ends the running tool and sets the named one up, as when the user
// picks it from a palette. An identifier that names no tool changes nothing.
#include "ISDK.h"
#include "ydhost/Extensions.h"
#include "ydhost/Host.h"

namespace ydhost {
namespace {

using namespace Yardlow::Extension;

void InstallToolSelection(Host& host) {
  host.SDK().On<YDFC::SDKOps::SelectToolByGUID>([](const YDIID& toolID) {
    Extensions& extensions = Extensions::Of(*Host::Current());
    Extensions::Entry* entry = extensions.Extension(toolID);
    if (!entry || entry->kind != IID_ExtensionKindTool) return;
    extensions.Tool().Begin(toolID);
  });
}

HostPart partToolSelection("tool selection", &InstallToolSelection, 3);

}  // namespace
}  // namespace ydhost
