// The pathextrude plug-in's module entry: the object and its command,
// through the SDK's class table with the frame rules.
#include <new>

#include "ModuleLink.h"
#include "Pathextrude.h"

namespace {
const ModuleClassRow kRows[] = {
    {&kPathextrudeClass, &IID_ExtensionKindParametric,
     [](CallBackBlock* block) -> IYDUnknown* { return new (std::nothrow) CPathextrude(block); },
     &DestroyModuleObjectAs<CPathextrude>},
    {&kPathextrudeMenuClass, &IID_ExtensionKindMenu,
     [](CallBackBlock* block) -> IYDUnknown* { return new (std::nothrow) CPathextrudeMenuCommand(block); },
     &DestroyModuleObjectAs<CPathextrudeMenuCommand>},
};
}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Pathextrude"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  return RunModuleClassTable(action, moduleInfo, iid, inOut, block, kRows, ModuleTableRules::kFrameRules);
}
