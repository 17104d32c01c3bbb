// The name and help text of a wrapper node. A typed name that is no valid
// node name is corrected in its field and the dialog stays open, so the user
// sees the correction and confirms again.
#pragma once

#include "TXString.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDDialog.h"

namespace Threadle::UI {

class CDlgWrapperNodeDescription : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID { kNameLabel = 102, kDescriptionLabel = 103, kNameField = 104, kDescriptionField = 105 };

  CDlgWrapperNodeDescription() = default;
  ~CDlgWrapperNodeDescription() override;
  // The texts shown at set-up; call before the run.
  void SetName(const TXString& name) { fName = name; }
  void SetDescription(const TXString& description) { fDescription = description; }
  // The confirmed texts, meaningful after the run answered 1; a cancel leaves
  // the initial texts.
  TXString GetName() const { return fName; }
  TXString GetDescription() const { return fDescription; }
  // 1 confirmed, 2 cancelled, 0 no layout.
  int32_t Run(const TXString& helpContext) { return RunDialogLayout(helpContext); }

  void OnSetUpEvent() override { YDDialog::OnSetUpEvent(); }
  void OnInitializeContent() override;
  void OnUpdateUI() override {}
  void OnDefaultButtonEvent() override;
  void OnCancelButtonEvent() override { YDDialog::OnCancelButtonEvent(); }
  DEFINE_EVENT_DISPATH_MAP

 protected:
  bool CreateDialogLayout() override;
  void OnDDXInitialize() override {}

 private:
  YDFC::YDUI::YDStaticTextCtrl fNameLabel{kNameLabel};
  YDFC::YDUI::YDStaticTextCtrl fDescriptionLabel{kDescriptionLabel};
  YDFC::YDUI::YDEditTextCtrl fNameField{kNameField};
  YDFC::YDUI::YDEditTextCtrl fDescriptionField{kDescriptionField};
  TXString fName, fDescription;
};

}  // namespace Threadle::UI
