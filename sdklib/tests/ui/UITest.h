// The fixture of the dialog tests: this program is the module (it links the
// SDK) and drives the host stand-in in the same process, so a dialog class of
// the test runs modally through the host's scripted user and the test reads
// the host's dialog model afterwards.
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
#include "ydfc/ui/YDDialog.h"
#include "ydhost/Host.h"
#include "ydhost/UI.h"
#include "ydhost/UIExtra.h"

namespace uitest {

inline std::string Utf8(const TXString& t) { return t.GetStdString(); }
inline std::string Utf8(const std::u16string& t) { return ydhost::ToUtf8(t); }

class UITest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  ydhost::UIModel& UI() { return ydhost::UIModel::Of(host); }
  ydhost::UIExtra& Extra() { return ydhost::UIExtra::Of(host); }
  // The host's model of a control of a dialog (closed dialogs included).
  ydhost::UIControl* Control(int32_t dialog, int32_t control) {
    ydhost::UIDialog* d = UI().Find(dialog);
    return d ? d->Find(control) : nullptr;
  }
  // Queues the scripted user's steps for the next dialog run: texts of the
  // host's step language and calls run on the open dialog, in order.
  void Script(std::vector<ydhost::UIStep> steps) { UI().QueueScript(ydhost::UIDialogScript{"", std::move(steps)}); }
  static ydhost::UIStep Step(const std::string& text);
  static ydhost::UIStep Call(std::function<void(ydhost::UIDialog&)> call) {
    ydhost::UIStep s;
    s.verb = "call";
    s.call = std::move(call);
    return s;
  }
  // A wide-interface handler of the test, replacing the host's.
  template <class Op, class F>
  void On(F f) {
    host.SDK().On<Op>(std::move(f));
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

// A dialog built from code whose content a test supplies: controls made in
// CreateDialogLayout, bindings in OnDDXInitialize, handlers by control ID.
class CodeDialog : public YDFC::YDUI::YDDialog {
 public:
  explicit CodeDialog(std::string title = "Fixture") : fTitle(std::move(title)) {}
  std::function<void(CodeDialog&)> build;
  std::function<void(CodeDialog&)> bind;
  std::function<void(CodeDialog&)> content;
  std::function<void(CodeDialog&, TControlID, YDFC::YDUI::YDDialogEventArgs&)> onEvent;
  std::function<void(CodeDialog&, TControlID, YDFC::YDUI::YDListBrowserEventArgs&)> onListEvent;
  std::vector<std::string> calls;

  bool CreateDialogLayout() override {
    if (!CreateLayout(TXString(fTitle.c_str()), TXString("OK"), TXString("Cancel"), true, false, false)) return false;
    if (build) build(*this);
    return JD_CheckDialogLayout(gHostCallBack, GetDialogID());
  }
  void OnDDXInitialize() override {
    calls.push_back("ddx");
    if (bind) bind(*this);
  }
  void OnInitializeContent() override {
    calls.push_back("content");
    if (content) content(*this);
  }
  void OnUpdateUI() override { calls.push_back("update"); }
  void DispatchEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& args) override {
    calls.push_back("event " + std::to_string(id));
    if (onEvent) onEvent(*this, id, args);
  }
  void DispatchListBrowserEvent(TControlID id, YDFC::YDUI::YDListBrowserEventArgs& args) override {
    calls.push_back("list " + std::to_string(id));
    if (onListEvent) onListEvent(*this, id, args);
  }
  void OnDialogClosed(bool ok) override { calls.push_back(ok ? "closed ok" : "closed cancel"); }

 private:
  std::string fTitle;
};

}  // namespace uitest
