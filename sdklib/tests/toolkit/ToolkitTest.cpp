// What every plug-in supplies, and the fixture of the toolkit tests.
#include "ToolkitTest.h"

// Attaches the test program itself to an in-process host as a module; each test runs inside a
// module scope and fails at teardown on violations still recorded.
extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "SDKToolkitTest"; }

namespace toolkittest {

namespace {
int ModuleMain(int, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  return 0;
}
}  // namespace

void ToolkitTest::SetUp() {
  // Strict mode and the handler come before Attach, so violations raised while attaching are
  // recorded too.
  host.SetStrict(true);
  host.SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
  module = host.Attach("sdktoolkittest", &ModuleMain, &plugin_module_ver, &plugin_module_deinit);
  scope = std::make_unique<ydhost::ModuleScope>(host, module);
}

void ToolkitTest::TearDown() {
  ExpectNoViolations();
  scope.reset();
}

// Only the first parsed step is returned; a parse error fails the test without stopping it, hence
// the empty fallback.
ydhost::UIStep ToolkitTest::Step(const std::string& text) {
  std::vector<ydhost::UIStep> steps;
  std::string error;
  EXPECT_TRUE(ydhost::UIModel::ParseSteps(text, steps, &error)) << error;
  return steps.empty() ? ydhost::UIStep{} : steps.front();
}

}  // namespace toolkittest
