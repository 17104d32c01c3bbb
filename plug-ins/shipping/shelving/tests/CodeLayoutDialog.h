// A dialog for tests of controls and views: its layout is whatever the
// test's build step creates, after the title and the two buttons.
#pragma once

#include <functional>

#include "Presenters.h"
#include "TXString.h"

class CodeLayoutDialog : public Shelving::ViewBasedDialog {
 public:
  explicit CodeLayoutDialog(const char* title = "Dialog") : fTitle(title) {}
  std::function<void(CodeLayoutDialog&)> build;
  bool CreateDialogLayout() override {
    if (!CreateLayout(fTitle, TXString("OK"), TXString("Cancel"), true, false, false)) return false;
    if (build) build(*this);
    return true;
  }
  void OnDDXInitialize() override {}

 private:
  TXString fTitle;
};
