// The module version and resource folder of a program that links the SDK
// without being a plug-in: the host stand-in, its tools, test and fuzz
// programs. Plug-ins never link this: each defines both routines itself, so
// one that leaves either out fails to build or to load. A program that
// defines its own (a test module with its own resource folder) overrides
// these.
#include "ModuleLink.h"

YD_ENTRY_POINT __attribute__((weak)) int32_t plugin_module_ver() { return kYDSDKVersion; }
__attribute__((weak)) const char* GetPluginResourceFolder() { return ""; }
