// The wallsymbols plug-in's module entry: its one tool, through the SDK's
// class table with the frame rules.
#include <new>

#include "ModuleLink.h"
#include "WallsymbolsTool.h"

namespace {
const ModuleClassRow kRows[] = {
    {&DupSymInWall::kWallsymbolsClass, &IID_ExtensionKindTool,
     [](CallBackBlock* block) -> IYDUnknown* { return new (std::nothrow) DupSymInWall::CDupSymInWallExt(block); },
     &DestroyModuleObjectAs<DupSymInWall::CDupSymInWallExt>},
};
}  // namespace

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Wallsymbols"; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  return RunModuleClassTable(action, moduleInfo, iid, inOut, block, kRows, ModuleTableRules::kFrameRules);
}
