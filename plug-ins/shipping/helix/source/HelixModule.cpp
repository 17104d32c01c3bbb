// The helix plug-in's module entry: the object and its command, through the
// SDK's class table with the frame rules.
#include <new>

#include "Helix.h"
#include "ModuleLink.h"

namespace {
const ModuleClassRow kRows[] = {
    {&kHelixClass, &IID_ExtensionKindParametric,
     [](CallBackBlock* block) -> IYDUnknown* { return new (std::nothrow) CHelix(block); },
     &DestroyModuleObjectAs<CHelix>},
    {&kHelixMenuClass, &IID_ExtensionKindMenu,
     [](CallBackBlock* block) -> IYDUnknown* { return new (std::nothrow) CHelixMenuCommand(block); },
     &DestroyModuleObjectAs<CHelixMenuCommand>},
};
}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Helix"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  return RunModuleClassTable(action, moduleInfo, iid, inOut, block, kRows, ModuleTableRules::kFrameRules);
}
