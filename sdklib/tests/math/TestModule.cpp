// The entry points every module supplies to the SDK it links.
#include "ModuleLink.h"

extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "mathtests"; }
