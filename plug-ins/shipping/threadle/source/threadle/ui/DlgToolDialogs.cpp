#include "threadle/ui/DlgToolDialogs.h"

#include "TXResourceString.h"

namespace Threadle::UI {

namespace {
TXString Label(const char* key) { return TXString(TXModuleStringResource("DlgNodeTool", key, 1)); }
}  // namespace

bool CDlgPreferences::CreateDialogLayout() {
  if (!CreateLayout(Label("preferences_title"), Label("ok_button"), Label("cancel_button"), false, true, false))
    return false;
  if (!fCachedBox.CreateControl(this, Label("last_run_cached"), false)) return false;
  fCachedBox.SetState(fCached);
  AddFirstLayoutControl(fCachedBox);
  return true;
}

void CDlgPreferences::OnDialogClosed(bool ok) {
  if (ok) fCached = fCachedBox.GetState();
}

CDlgDebugValue::CDlgDebugValue(const std::vector<TXString>& values) {
  for (size_t i = 0; i < values.size(); ++i) {
    if (i) fText += TXString("\n");
    fText += values[i];
  }
}

bool CDlgDebugValue::CreateDialogLayout() {
  if (!CreateLayout(Label("values_title"), Label("ok_button"), TXString(), false, false, false)) return false;
  if (!fValues.CreateControl(this, fText, 60)) return false;
  AddFirstLayoutControl(fValues);
  return true;
}

}  // namespace Threadle::UI
