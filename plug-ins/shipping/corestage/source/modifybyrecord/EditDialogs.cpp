#include "modifybyrecord/EditDialogs.h"

#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/ui/YDControls.h"

namespace ModifyByRecord::UI {

using Data::SColorRange;
using Data::SColorValueEntry;
using YDFC::YDUI::YDDialogEventArgs;

namespace {
// The check box's state when the rows disagree.
constexpr int32_t kMixed = 2;
}  // namespace

// ---- one or more listed values

CEditColorValueDlg::CEditColorValueDlg(const SColorValueEntry& row, bool applyDefined, bool colorDefined)
    : fApply(row.apply), fColor(row.color), fApplyDefined(applyDefined), fColorDefined(colorDefined) {}

bool CEditColorValueDlg::CreateDialogLayout() { return CreateDialogLayoutFromRsrc(12012); }

void CEditColorValueDlg::OnDDXInitialize() {
  AddDDX_CheckButton(kApply, &fApply);
  AddDDX_ColorPopup(kColor, &fColor, true);
}

void CEditColorValueDlg::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  if (YDFC::YDUI::YDCheckButtonCtrl* box = GetCheckButtonCtrlByID(kApply)) {
    box->SetThreeState(fApplyDefined ? (fApply ? 1 : 0) : kMixed);
  }
  if (!fApplyDefined) fApply = true;
  if (!fColorDefined) gSDK->SetDialogItemMixed(GetDialogID(), kColor, true);
}

// The bound values are written into the controls after the content is
// filled, which would show the mixed box as plainly on: OK would then give
// every edited row the apply flag, and the rows' own flags would be lost.
// The mixed state is therefore shown again once that transfer is done.
void CEditColorValueDlg::OnSetUpEvent() {
  YDDialog::OnSetUpEvent();
  if (fApplyDefined) return;
  if (YDFC::YDUI::YDCheckButtonCtrl* box = GetCheckButtonCtrlByID(kApply)) box->SetThreeState(kMixed);
}

void CEditColorValueDlg::OnColorChosen(TControlID, YDDialogEventArgs&) {
  if (fColorDefined) return;
  gSDK->SetDialogItemMixed(GetDialogID(), kColor, false);
  fColorDefined = true;
}

bool CEditColorValueDlg::IsBoxMixed() {
  YDFC::YDUI::YDCheckButtonCtrl* box = GetCheckButtonCtrlByID(kApply);
  return box && box->GetThreeState() == kMixed;
}

// A mixed box reads as off through its binding; apply, set on when the box
// opened mixed, stays on while the box stays mixed.
void CEditColorValueDlg::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  if (!fApplyDefined && IsBoxMixed()) fApply = true;
  EnableControl(kColor, fApply);
}

void CEditColorValueDlg::OnDefaultButtonEvent() {
  UpdateData(false);
  if (IsBoxMixed())
    fApply = true;
  else
    fApplyDefined = true;
  YDDialog::OnDefaultButtonEvent();
}

void CEditColorValueDlg::GetResult(SColorValueEntry& row) const {
  row.apply = fApply;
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
