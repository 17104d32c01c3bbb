// The two routines every plug-in supplies, for the test programs that link
// the SDK directly; they read the extension fixture's resources.
#include "ModuleLink.h"

extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "ydextfixture"; }
