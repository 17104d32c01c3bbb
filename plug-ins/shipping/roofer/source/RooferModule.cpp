// roofer.so: the module entry of the "Roofer" menu command.
#include <new>

#include "ModuleLink.h"
#include "Roofer.h"

namespace {
const ModuleClassRow kRows[] = {
    {&Roofer::kRooferClass, &IID_ExtensionKindMenu,
     [](CallBackBlock* block) -> IYDUnknown* { return new (std::nothrow) Roofer::CRoofStubMenuCommand(block); },
     &DestroyModuleObjectAs<Roofer::CRoofStubMenuCommand>},
};
}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "roofer"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  // -5 frees only a command of the module's own class (12 for anything
  // else); -4 and -5 leave an id of no row alone.
  return RunModuleClassTable(action, moduleInfo, iid, inOut, block, kRows, ModuleTableRules::kFrameRules);
}
