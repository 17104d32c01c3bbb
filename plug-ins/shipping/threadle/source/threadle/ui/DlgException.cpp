#include "threadle/ui/DlgException.h"

#include "TXResourceString.h"

namespace Threadle::UI {

namespace {
TXString Label(const char* key) { return TXString(TXModuleStringResource("DlgException", key, 1)); }
}  // namespace

CDlgException::CDlgException(const TXString& title, const TXString& text) : fTitle(title) {
  size_t start = 0;
  for (size_t i = 0; i < text.GetLength(); ++i)
    if (text[i] == u'\r' || text[i] == u'\n') {
      fLines.push_back(text.Mid(start, i - start));
      start = i + 1;
    }
  fLines.push_back(text.Mid(start));
}

bool CDlgException::CreateDialogLayout() {
  TXString title = fTitle.IsEmpty() ? Label("dlg_title") : fTitle;
  // OK is the select button; without it the dialog has only its close button.
  if (!CreateLayout(title, fShowSelect ? Label("dlg_select_btn") : Label("dlg_close_btn"),
                    fShowSelect ? Label("dlg_close_btn") : TXString(), false, true, true))
    return false;
  TXString joined;
  for (size_t i = 0; i < fLines.size(); ++i) {
    if (i) joined += "\n";
    joined += fLines[i];
  }
  if (!fText.CreateControl(this, joined, 80)) return false;
  AddFirstLayoutControl(fText);
  return true;
}

int32_t CDlgException::Run() {
  const int32_t result = RunDialogLayout(TXString("ThreadleException"));
  return fShowSelect && result == 1 ? 1 : 0;
}

}  // namespace Threadle::UI
