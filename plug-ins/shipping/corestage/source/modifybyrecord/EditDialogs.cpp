#include "modifybyrecord/EditDialogs.h"

#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/ui/YDControls.h"

namespace ModifyByRecord::UI {

using Data::SColorRange;
using Data::SColorValueEntry;
using YDFC::YDUI::YDDialogEventArgs;

namespace {
// The value a three-state binding gives a mixed check box.
constexpr int16_t kMixed = -1;
}  // namespace

// ---- one or more listed values

CEditColorValueDlg::CEditColorValueDlg(const SColorValueEntry& row, bool applyDefined, bool colorDefined)
    : fApplyState(row.apply ? 1 : 0), fColor(row.color), fApplyDefined(applyDefined), fColorDefined(colorDefined) {}

bool CEditColorValueDlg::CreateDialogLayout() { return CreateDialogLayoutFromRsrc(12012); }

void CEditColorValueDlg::OnDDXInitialize() {
  AddDDX_CheckButton(kApply, &fApplyState);
  AddDDX_ColorPopup(kColor, &fColor, true);
}

void CEditColorValueDlg::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  // The box shows its state through its binding, mixed when the rows disagree.
  if (!fApplyDefined) fApplyState = kMixed;
  if (!fColorDefined) gSDK->SetDialogItemMixed(GetDialogID(), kColor, true);
}

void CEditColorValueDlg::OnColorChosen(TControlID, YDDialogEventArgs&) {
  if (fColorDefined) return;
  gSDK->SetDialogItemMixed(GetDialogID(), kColor, false);
  fColorDefined = true;
}

void CEditColorValueDlg::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  EnableControl(kColor, fApplyState != 0);
}

void CEditColorValueDlg::OnDefaultButtonEvent() {
  UpdateData(false);
  if (fApplyState != kMixed) fApplyDefined = true;
  YDDialog::OnDefaultButtonEvent();
}

void CEditColorValueDlg::GetResult(SColorValueEntry& row) const {
  row.apply = fApplyState != 0;
  row.color = fColor;
}

EVENT_DISPATCH_MAP_BEGIN(CEditColorValueDlg)
ADD_DISPATCH_EVENT(kColor, OnColorChosen)
EVENT_DISPATCH_MAP_END

// ---- one range

CEditRangeDlg::CEditRangeDlg(const SColorRange& range)
    : fLowerOpen(range.openBelow),
      fLowerBounded(!range.openBelow),
      fLower(range.lower),
      fUpperBounded(!range.openAbove),
      fUpperOpen(range.openAbove),
      fUpper(range.upper),
      fColor(range.color) {}

bool CEditRangeDlg::CreateDialogLayout() { return CreateDialogLayoutFromRsrc(12011); }

void CEditRangeDlg::OnDDXInitialize() {
  AddDDX_RadioButton(kLowerOpen, &fLowerOpen);
  AddDDX_RadioButton(kLowerBounded, &fLowerBounded);
  AddDDX_RadioButton(kUpperBounded, &fUpperBounded);
  AddDDX_RadioButton(kUpperOpen, &fUpperOpen);
  AddDDX_EditReal(kLower, &fLower, 1);
  AddDDX_EditReal(kUpper, &fUpper, 1);
  AddDDX_ColorPopup(kColor, &fColor, true);
}

void CEditRangeDlg::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  EnableControl(kLower, fLowerBounded);
  EnableControl(kUpper, fUpperBounded);
}

void CEditRangeDlg::GetResult(SColorRange& range) const {
  range.color = fColor;
  range.openBelow = fLowerOpen;
  if (!fLowerOpen) range.lower = fLower;
  range.openAbove = fUpperOpen;
  if (!fUpperOpen) range.upper = fUpper;
}

}  // namespace ModifyByRecord::UI
