// wallfit.so: the module entry of the "Wallfit" menu command.
#include <new>

#include "ModuleLink.h"
#include "Wallfit.h"

namespace {
// Offers the menu command to the host through a one-row table that ties its class id and extension
// kind to the functions creating and destroying it. plugin_module_main passes each request on with
// this table; creation gives null when memory runs out.
const ModuleClassRow kRows[] = {
    {&Wallfit::kWallfitClass, &IID_ExtensionKindMenu,
     [](CallBackBlock* block) -> IYDUnknown* { return new (std::nothrow) Wallfit::CWallfitMenuCommand(block); },
     &DestroyModuleObjectAs<Wallfit::CWallfitMenuCommand>},
};
}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Wallfit"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  return RunModuleClassTable(action, moduleInfo, iid, inOut, block, kRows, ModuleTableRules::kFrameRules);
}
