#include "threadle/ui/DlgDescription.h"

#include "TXResourceString.h"

namespace Threadle::UI {

bool CDlgDescription::CreateDialogLayout() {
  auto label = [](const char* key) { return TXString(TXModuleStringResource("DlgDescription", key, 1)); };
  if (!CreateLayout(label("dialog_title"), label("ok_button"), TXString(), false, false, false)) return false;
  if (!fTypeText.CreateControl(this, fType, 40) || !fHelpText.CreateControl(this, fHelp, 60)) return false;
  AddFirstLayoutControl(fTypeText);
  AddBelowControl(fTypeText, fHelpText, 0, 0);
  return true;
}

}  // namespace Threadle::UI
