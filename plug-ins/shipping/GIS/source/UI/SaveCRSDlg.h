// Asks for the name under which a coordinate system is kept among the
// user's custom systems; answers what the field holds, an empty text too.
#pragma once

#include "TXString.h"
#include "ydfc/ui/YDDialog.h"

namespace UI {

class CSaveCRSDlg : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID { kName = 5 };
  CSaveCRSDlg() = default;
  explicit CSaveCRSDlg(const TXString& proposed) : fProposed(proposed) {}

  void GetName(TXString& out) const { out = fName; }

  bool CreateDialogLayout() override { return CreateDialogLayoutFromYDR("GIS/DialogLayout/SaveCRSDlg.ys"); }
  void OnInitializeContent() override {
    YDDialog::OnInitializeContent();
    fName = fProposed;
  }
  void OnDDXInitialize() override { AddDDX_EditText(kName, &fName); }
  void OnUpdateUI() override {}

 private:
  TXString fName;
  TXString fProposed;
};

}  // namespace UI
