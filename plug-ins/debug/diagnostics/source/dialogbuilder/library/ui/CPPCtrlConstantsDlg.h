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
  void DispatchEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& eventArgs) override;

  const TXString& GetShownText() const { return fShown; }

 private:
  void SelectAll();
  bool fDefinesChosen = true;
  bool fEnumChosen = false;
  TXString fShown;
  TXString fDefines;
  TXString fEnum;
};

}  // namespace DialogBuilder::Library::UI
