// What the SDK asks of the module it is linked into; the polygon operations
// need no host.
#include "ModuleLink.h"

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "polygonoptests"; }
