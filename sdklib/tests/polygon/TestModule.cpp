// This test program as the module the host drives: its entry points, and the
// one host of the whole run.
#include "ModuleLink.h"
#include "PolygonTestSupport.h"

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "polygontests"; }

namespace polytest {
namespace {

int TestModuleMain(int action, void* moduleInfo, const YDIID& iid, IYDUnknown*& inOut, CallBackBlock* block) {
  ModuleInit(block);
  ReleaseCachedServices(action);
  return 0;
}

class HostEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    fHost = std::make_unique<ydhost::Host>();
    fHost->SetStrict(true);
    fHost->SetViolationHandler([](const std::string& what) { ADD_FAILURE() << "host violation: " << what; });
    // Attaching runs the entry calls, which leave the module's globals
    // pointing at this host.
    fHost->Attach("polygontests", &TestModuleMain, &plugin_module_ver, &plugin_module_deinit);
  }
  void TearDown() override {
    fHost->UnloadAll();
    fHost.reset();
  }
  ydhost::Host& Get() { return *fHost; }

 private:
  std::unique_ptr<ydhost::Host> fHost;
};

HostEnvironment* gEnvironment =
    static_cast<HostEnvironment*>(::testing::AddGlobalTestEnvironment(new HostEnvironment));

}  // namespace

ydhost::Host& TestHost() { return gEnvironment->Get(); }

}  // namespace polytest
