// What every plug-in supplies, for a test program that links the SDK itself.
#include "ModuleLink.h"

extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "dialogvalues"; }
