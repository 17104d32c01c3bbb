// The attrpicker module entry: its one tool, through the SDK's class table
// with the tool frame rules.
#include <new>

#include "Attrpicker.h"
#include "ModuleLink.h"

namespace {
const ModuleClassRow kRows[] = {
    {&Attrpicker::kAttrpickerToolClass, &IID_ExtensionKindTool,
     [](CallBackBlock* block) -> IYDUnknown* { return new (std::nothrow) Attrpicker::CAttrpicker(block); },
     &DestroyModuleObjectAs<Attrpicker::CAttrpicker>},
};
}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "attrpicker"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  return RunModuleClassTable(action, moduleInfo, iid, inOut, block, kRows, ModuleTableRules::kFrameRules);
}
