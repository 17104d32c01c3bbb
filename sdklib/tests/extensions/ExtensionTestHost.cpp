/*
 * Static TestClass objects add themselves to one list, and TestModuleMain answers the host's
 * register, create and delete actions from it. SetUp attaches that entry point to a fresh strict
 * host; TearDown unloads the modules before it reports the collected violations as failures.
 */
#include "ExtensionTestHost.h"

namespace {

// A function-local static exists before the first push_back, whatever order the test files' static
// objects are constructed in.
std::vector<TestClass*>& Classes() {
  static std::vector<TestClass*> classes;
  return classes;
}

int TestModuleMain(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut, CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  switch (action) {
    case kYDActionRegister:
      for (TestClass* c : Classes())
        if (RegisterExtension(c->classID, c->kind, moduleInfo, true) != 0) return kYDEntryFailed;
      return 0;
    case kYDActionCreate:
      for (TestClass* c : Classes()) {
        if (c->classID != iid) continue;
        inOut = c->create(block);
        return inOut ? 0 : kYDEntryFailed;
      }
      return kYDEntryFailed;
    case kYDActionDelete:
      delete inOut;
      inOut = nullptr;
      return 0;
    default:
      return 0;
  }
}

}  // namespace

TestClass::TestClass(const YDIID& id, const YDIID& k, Factory f) : classID(id), kind(k), create(std::move(f)) {
  Classes().push_back(this);
}

void ExtensionTest::SetUp() {
  host = std::make_unique<ydhost::Host>(YD_RESOURCE_DIR);
  host->SetStrict(true);
  host->SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
  module = host->Attach("exttest", &TestModuleMain, &plugin_module_ver, &plugin_module_deinit);
  ASSERT_TRUE(module->registered);
}

void ExtensionTest::TearDown() {
  host->UnloadAll();
  host.reset();
  // Read after the host is gone, so violations raised while unloading count too.
  for (const auto& v : violations) ADD_FAILURE() << "host violation: " << v;
}
