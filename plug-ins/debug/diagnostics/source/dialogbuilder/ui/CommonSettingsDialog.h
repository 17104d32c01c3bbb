// The dialogs of a control's common settings: the settings every kind
// shares (item number, names, texts, offsets, edge bindings, alignments) and
// one alignment entry.
#pragma once

#include <vector>

#include "dialogbuilder/controls/ControlData.h"
#include "ydfc/ui/YDDialog.h"

namespace DialogBuilder::Controls {
class CCommonControl;
}

namespace DialogBuilder::UI {

class CAlignmentDlg : public YDFC::YDUI::YDDialog {
 public:
  explicit CAlignmentDlg(const Controls::SAlignment& entry);
  bool CreateDialogLayout() override;
  void OnDDXInitialize() override;
  void OnInitializeContent() override;
  void CopyInto(Controls::SAlignment& entry) const;

 private:
  TXString fGroup;
  int16_t fEdge = 0;
  int16_t fMode = 0;
};

class CCommonSettingsDialog : public YDFC::YDUI::YDDialog {
 public:
  CCommonSettingsDialog(Controls::CCommonControl& definition, const Controls::CControlData& data);
  bool CreateDialogLayout() override;
  void OnDDXInitialize() override;
  void OnInitializeContent() override;
  void OnUpdateUI() override;
  void DispatchEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& eventArgs) override;
  // After OK: the dialog's values into the control's data.
  void CopyInto(Controls::CControlData& data) const;

  const std::vector<Controls::SAlignment>& GetAlignments() const { return fAlignments; }

 private:
  void FillList(int16_t select);
  int16_t SelectedRow();

  Controls::CCommonControl* fDefinition;
  int32_t fId = 0;
  TXString fConstName, fLabel, fHorzOffset, fVertOffset, fHelpText;
  int16_t fBind[4] = {0, 0, 0, 0};
  std::vector<Controls::SAlignment> fAlignments;
};

}  // namespace DialogBuilder::UI
