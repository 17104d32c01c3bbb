// A node's description: its type and help text, read only, with an OK
// button.
#pragma once

#include "TXString.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDDialog.h"

namespace Threadle::UI {

class CDlgDescription : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID { kType = 4, kHelp = 5 };

  CDlgDescription(const TXString& type, const TXString& help) : fType(type), fHelp(help) {}
  int32_t Run(const TXString& layout) { return RunDialogLayout(layout); }

 protected:
  bool CreateDialogLayout() override;
  void OnDDXInitialize() override {}

 private:
  TXString fType, fHelp;
  YDFC::YDUI::YDStaticTextCtrl fTypeText{kType};
  YDFC::YDUI::YDStaticTextCtrl fHelpText{kHelp};
};

}  // namespace Threadle::UI
