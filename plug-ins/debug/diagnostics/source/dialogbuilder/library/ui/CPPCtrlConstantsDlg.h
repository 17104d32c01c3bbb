// The control ID constants of a layout as C++ text, as "#define" lines or as
// an enum, shown for selecting and copying; the field always shows the text
// of the chosen form.
#pragma once

#include "ydfc/ui/YDDialog.h"

namespace DialogBuilder::Library::UI {

class CCPPCtrlConstantsDlg : public YDFC::YDUI::YDDialog {
 public:
  CCPPCtrlConstantsDlg(const TXString& defines, const TXString& enumeration);
  bool CreateDialogLayout() override;
  void OnSetUpEvent() override;
  void OnUpdateUI() override {}
  void OnDDXInitialize() override;

  const TXString& GetShownText() const { return fShown; }

 private:
  void SelectAll();
  // The handlers of controls 4, 5 and 6, found through the dialog's event
  // table.
  void OnDefines(TControlID id, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnEnum(TControlID id, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnText(TControlID id, YDFC::YDUI::YDDialogEventArgs& eventArgs);

  DEFINE_EVENT_DISPATH_MAP

 private:
  bool fDefinesChosen = true;
  bool fEnumChosen = false;
  TXString fShown;
  TXString fDefines;
  TXString fEnum;
};

}  // namespace DialogBuilder::Library::UI
