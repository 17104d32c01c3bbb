/*
 * Gives every test its own host: SetUp builds and attaches it, and TearDown unloads the module
 * before destroying the host, then clears the global pointers that Attach left behind.
 */
#include "ObjectsFixture.h"

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "objecttests"; }

namespace {
int TestModuleMain(int action, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  return 0;
}
}  // namespace

void ObjectsTest::SetUp() {
  fHost = std::make_unique<ydhost::Host>(YD_RESOURCE_DIR);
  fHost->SetStrict(true);
  // Installed before Attach, so that a violation during the entry calls is recorded as well.
  fHost->SetViolationHandler([this](const std::string& what) {
    violations.push_back(what);
    if (failOnViolation) ADD_FAILURE() << "host violation: " << what;
  });
  // The entry calls leave the module's globals pointing at this host.
  fHost->Attach("objecttests", &TestModuleMain, &plugin_module_ver, &plugin_module_deinit);
}

void ObjectsTest::TearDown() {
  fHost->UnloadAll();
  fHost.reset();
  gSDK = nullptr;
  gHostCallBack = nullptr;
  gYCOMOps = nullptr;
}

WorldPt Pt(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}
