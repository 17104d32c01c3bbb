// The fuzz target is a module of the SDK, as the tests are.
#include "ModuleLink.h"

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "toolkitfuzz"; }
