// The exports of threadle.so.
#include "ModuleLink.h"
#include "threadle/ModuleEntry.h"

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Threadle"; }

// Passes the arguments on unchanged; the object reference goes through too, so what ModuleMain
// creates reaches the host directly.
YD_ENTRY_POINT int plugin_module_main(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut,
                                      CallBackBlock* block) {
  return Threadle::ModuleMain(action, moduleInfo, iid, inOut, block);
}
