#include "kx/kxtextentry.h"

#include "ydfc/ui/CStandardEditTextBoxDlg.h"

bool kx_text_entry_dialog(CallBackBlock*, const TXString& title, const TXString& prompt, TXString& text,
                          const TXString& helpId) {
  YDFC::YDUI::CStandardEditTextBoxDlg dialog(title, prompt, text, TXString("OK"), TXString("Cancel"));
  dialog.SetAllowEmpty(true);
  if (dialog.RunDialogLayout(helpId) != 1) return false;
  text = dialog.GetText();
  return true;
}
