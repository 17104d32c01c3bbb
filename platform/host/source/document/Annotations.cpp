// The viewport a group annotates: this host keeps no viewports, so no group
// annotates one.
#include "ISDK.h"
#include "document/Routines.h"

namespace ydhost {
namespace {

using namespace routines;

void Install(Host& host) {
  host.SDK().On<YDFC::SDKOps::GetAnnotationViewport>([](KDObjectHandle group) -> KDObjectHandle {
    Obj(group);
    return nullptr;
  });
}

HostPart part("annotation viewports", &Install);

}  // namespace
}  // namespace ydhost
