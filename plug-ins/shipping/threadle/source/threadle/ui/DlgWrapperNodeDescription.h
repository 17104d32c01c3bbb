// The name and help of a wrapper node: two text fields, OK and Cancel.
#pragma once

#include "TXString.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDDialog.h"

namespace Threadle::UI {

class CDlgWrapperNodeDescription : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID { kNameLabel = 4, kName = 5, kHelpLabel = 6, kHelp = 7 };

  CDlgWrapperNodeDescription(const TXString& name, const TXString& help) : fName(name), fHelp(help) {}
  // 1 for OK; the fields' texts are then the dialog's name and help.
  int32_t Run(const TXString& layout);
  const TXString& GetName() const { return fName; }
  const TXString& GetHelp() const { return fHelp; }

 protected:
  bool CreateDialogLayout() override;
  void OnDDXInitialize() override {}
  void OnDialogClosed(bool ok) override;

 private:
  TXString fName, fHelp;
  YDFC::YDUI::YDStaticTextCtrl fNameLabel{kNameLabel};
  YDFC::YDUI::YDEditTextCtrl fNameField{kName};
  YDFC::YDUI::YDStaticTextCtrl fHelpLabel{kHelpLabel};
  YDFC::YDUI::YDEditTextCtrl fHelpField{kHelp};
};

}  // namespace Threadle::UI
