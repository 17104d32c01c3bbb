// The fixture of the toolkit tests: this program is the module (it
// links the SDK) and drives the host stand-in in the same process, in strict
// mode, so what a class asks of the host is checked and its dialogs run
// through the host's scripted user.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXString.h"
#include "ydhost/Host.h"
#include "ydhost/UI.h"

namespace toolkittest {

inline std::string Utf8(const TXString& t) { return t.GetStdString(); }

class ToolkitTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  ydhost::UIModel& UI() { return ydhost::UIModel::Of(host); }
  ydhost::UIControl* Control(int32_t dialog, int32_t control) {
    ydhost::UIDialog* d = UI().Find(dialog);
    return d ? d->Find(control) : nullptr;
  }
  void Script(std::vector<ydhost::UIStep> steps) { UI().QueueScript(ydhost::UIDialogScript{"", std::move(steps)}); }
  static ydhost::UIStep Step(const std::string& text);
  static ydhost::UIStep Call(std::function<void(ydhost::UIDialog&)> call) {
    ydhost::UIStep s;
    s.verb = "call";
    s.call = std::move(call);
    return s;
  }
  void ExpectNoViolations() {
    EXPECT_TRUE(violations.empty()) << (violations.empty() ? std::string() : violations.front());
    violations.clear();
  }

  ydhost::Host host{YD_RESOURCE_DIR};
  ydhost::Module* module = nullptr;
  std::unique_ptr<ydhost::ModuleScope> scope;
  std::vector<std::string> violations;
};

}  // namespace toolkittest
