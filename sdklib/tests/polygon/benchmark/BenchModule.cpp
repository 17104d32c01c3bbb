// The entry points every module supplies to the SDK it links.
#include "ModuleLink.h"

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "polygonbenchmark"; }
