/*
 * Copies a settings record into its dialog's view and decides when OK is enabled. Each UpdateView
 * pushes the record's values into the view and ends in UpdateOkState, which judges the record and
 * not the fields on screen. Without a view both return at once, so a change made then still
 * reaches the record. The gradient and mapping changes defined here store first and refresh the OK
 * state after.
 */
#include "FillSettingsDialogs.h"

#include "StringResLoader.h"

namespace Shelving {

namespace {
constexpr int16_t kGradientTypeNames = 11031;
constexpr double kLengthTolerance = 1e-13;

template <class Record, class View>
void ShowCommon(const Record& r, View& v) {
  v.SetOffsetX(r.GetOffsetX());
  v.SetOffsetY(r.GetOffsetY());
  v.SetLengthI(r.GetLengthI());
  v.SetAngle(r.GetAngle());
}
template <class Record>
void ShowTwoAxes(const Record& r, IFillTwoAxesDialogView& v) {
  ShowCommon(r, v);
  v.SetLengthJ(r.GetLengthJ());
}
template <class Record>
void ShowFlips(const Record& r, IFillTwoAxesDialogView& v) {
  v.SetFlipI(r.GetFlipI());
  v.SetFlipJ(r.GetFlipJ());
}
}  // namespace

// The comparison is strict: 1e-13 itself, zero, negative lengths and NaN all fail.
bool IsPositiveLength(double length) { return length > kLengthTolerance; }

void FillGradientSettingsDialogPresenter::UpdateView() {
  if (!fView) return;
  TXStringArray names;
  IStringResLoader* loader = StringResLoader::GetLoader(kGradientTypeNames);
  for (int16_t i = 1; i <= 4; ++i) names.Append(loader->LoadString(i));
  // The names go in before the selection, whose index points into them. The record counts forms
  // from 1 and the pull-down from 0, so form 3 selects index 2.
  fView->SetGradientTypes(names);
  fView->SelectGradientType(fRecord->GetGradientType() - 1);
  ShowCommon(*fRecord, *fView);
  fView->SetGradientFlag(fRecord->GetGradientFlag());
  fView->SetFlip(fRecord->IsFlipped());
  UpdateOkState();
}

void FillGradientSettingsDialogPresenter::ChangeGradientType(int32_t index) {
  fRecord->SetGradientType(index + 1);
  UpdateOkState();
}

void FillGradientSettingsDialogPresenter::UpdateOkState() {
  if (!fView) return;
  const int32_t type = fRecord->GetGradientType();
  fView->EnableOk(type == 4 || IsPositiveLength(fRecord->GetLengthI()));
  fView->EnableAngle(type != 2);
  fView->EnableLengthI(type != 4);
}

void FillHatchSettingsDialogPresenter::UpdateView() {
  if (!fView) return;
  fView->SetMappingEnabled(fRecord->GetMappingEnabled());
  ShowTwoAxes(*fRecord, *fView);
  ShowFlips(*fRecord, *fView);
  UpdateOkState();
}

void FillHatchSettingsDialogPresenter::ChangeMappingEnabled(bool on) {
  fRecord->SetMappingEnabled(on);
  UpdateOkState();
}

void FillHatchSettingsDialogPresenter::UpdateOkState() {
  if (!fView) return;
  // With the mapping off the lengths don't matter, so even two zero lengths leave OK enabled.
  fView->EnableOk(!fRecord->GetMappingEnabled() ||
                  (IsPositiveLength(fRecord->GetLengthI()) && IsPositiveLength(fRecord->GetLengthJ())));
}

void FillImageSettingsDialogPresenter::UpdateView() {
  if (!fView) return;
  ShowTwoAxes(*fRecord, *fView);
  fView->SetImageFlag(fRecord->GetImageFlag());
  ShowFlips(*fRecord, *fView);
  UpdateOkState();
}

void FillImageSettingsDialogPresenter::UpdateOkState() {
  if (!fView) return;
  fView->EnableOk(IsPositiveLength(fRecord->GetLengthI()) && IsPositiveLength(fRecord->GetLengthJ()));
}

}  // namespace Shelving
