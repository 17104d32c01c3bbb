// The exports of geomkit.so.
#include "ModuleEntry.h"
#include "ModuleLink.h"
#include "ydfc/objects/YDObjectAttr.h"

namespace Geomkit {
// The attribute wrapper over no object, which lives as long as the module.
YDFC::YDObjects::YDObjectAttr gNoObjectAttr{KDObjectHandle(nullptr)};
}  // namespace Geomkit

YD_ENTRY_POINT int32_t plugin_module_ver() { return 2500; }
const char* GetPluginResourceFolder() { return "geomkit"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  return Geomkit::ModuleMain(action, moduleInfo, iid, inOut, block);
}
