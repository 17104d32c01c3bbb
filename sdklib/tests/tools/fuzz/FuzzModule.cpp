// The fuzz targets are modules of a host stand-in, as the tests are.
#include "ModuleLink.h"

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "toolsfuzz"; }
