// The exports of diagnostics.so.
#include "ModuleLink.h"
#include "entry/DiagnosticsEntry.h"

const char* GetPluginResourceFolder() { return "diagnostics"; }

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }

YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  return Diagnostics::ModuleMain(action, moduleInfo, iid, inOut, block);
}
