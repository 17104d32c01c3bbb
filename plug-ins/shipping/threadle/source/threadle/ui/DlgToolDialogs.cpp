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

}  // namespace Threadle::UI
