// The taperextrude plug-in's module entry: the object and its command,
// through the SDK's class table with the frame rules.
#include <new>

#include "ModuleLink.h"
#include "Taperextrude.h"

namespace {
const ModuleClassRow kRows[] = {
    {&kTaperextrudeClass, &IID_ExtensionKindParametric,
     [](CallBackBlock* block) -> IYDUnknown* { return new (std::nothrow) CTaperextrude(block); },
     &DestroyModuleObjectAs<CTaperextrude>},
    {&kTaperextrudeMenuClass, &IID_ExtensionKindMenu,
     [](CallBackBlock* block) -> IYDUnknown* { return new (std::nothrow) CTaperextrudeMenuCommand(block); },
     &DestroyModuleObjectAs<CTaperextrudeMenuCommand>},
};
}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Taperextrude"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  return RunModuleClassTable(action, moduleInfo, iid, inOut, block, kRows, ModuleTableRules::kFrameRules);
}
