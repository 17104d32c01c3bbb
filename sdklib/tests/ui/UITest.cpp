// What every plug-in supplies, and the fixture of the dialog tests.
#include "UITest.h"

#include "ydfc/ui/YDCustomCtrlDC.h"

extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "SDKUITest"; }

namespace uitest {

namespace {
int ModuleMain(int, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) {
  ModuleInit(block);
  return 0;
}
}  // namespace

void UITest::SetUp() {
  // Strict mode and the handler are set before the module is attached, so violations during
  // attaching are recorded too.
  host.SetStrict(true);
  host.SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
  module = host.Attach("sdkuitest", &ModuleMain, &plugin_module_ver, &plugin_module_deinit);
  scope = std::make_unique<ydhost::ModuleScope>(host, module);
  YDFC::YDUI::YDCustomCtrlDC::ResetScreenScale();
}

void UITest::TearDown() {
  // The module scope ends before the remaining windows are destroyed.
  scope.reset();
  ydwin32::DestroyAllWindows();
}

ydhost::UIStep UITest::Step(const std::string& text) {
  std::vector<ydhost::UIStep> steps;
  std::string error;
  EXPECT_TRUE(ydhost::UIModel::ParseSteps(text, steps, &error)) << error;
  // A failed EXPECT does not stop the function, and front() on an empty vector is undefined, so a
  // text that gives no steps yields an empty step.
  return steps.empty() ? ydhost::UIStep{} : steps.front();
}

}  // namespace uitest
