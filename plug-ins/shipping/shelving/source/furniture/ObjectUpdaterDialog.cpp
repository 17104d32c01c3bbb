/*
 * Runs the warning and the keep-flags dialog. The handler shows the alert, then builds a presenter
 * on the caller's own flag array and a view that registers itself with that presenter. When the
 * dialog opens, the view has the presenter load the remembered flags and fill the boxes; clicks go
 * from the view to the presenter, which changes the flags in place and updates the OK button. On
 * closing, the view has the presenter store the flags again. Because the flags are edited
 * directly, a cancelled dialog does not bring the old values back.
 */
#include "ObjectUpdaterDialog.h"

#include <memory>

#include "DialogPreferences.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "StringResLoader.h"

namespace Shelving {

using namespace YDFC::YDUI;

namespace {
constexpr uint16_t kTexts = 11039;
constexpr int16_t kHelpTexts = 11043;
constexpr uint16_t kContextHelp = 11004;
constexpr TControlID kFirstCheck = 14;
constexpr TControlID kSelectAll = 22;
constexpr TControlID kClearAll = 23;
constexpr int32_t kFlagCount = 7;
constexpr int32_t kShownFlags = 6;  // flag 6 has a box that is never shown

const char* PreferencesName() { return "FurniturePluginObjectUpdaterDialogView"; }
// The keys run from "Check0" to "Check6"; changing their form would lose the choices users have
// already stored.
TXString Key(int32_t flag) { return TXString("Check") + TXString::FromInt64(flag); }
std::unique_ptr<IDialogPreferences> Preferences() {
  return std::unique_ptr<IDialogPreferences>(
      CreateDialogPreferences(TXString("Brantwick/") + TXString(PreferencesName())));
}
}  // namespace

void FurniturePluginObjectUpdaterDialogPresenter::Load() {
  std::unique_ptr<IDialogPreferences> prefs = Preferences();
  for (int32_t k = 0; k < kFlagCount; ++k) {
    int32_t value = 0;
    prefs->GetInt(Key(k), value);
    if (value == 0 || value == 1) fFlags[size_t(k)] = uint8_t(value);
  }
  UpdateView();
}

void FurniturePluginObjectUpdaterDialogPresenter::Save() {
  std::unique_ptr<IDialogPreferences> prefs = Preferences();
  for (int32_t k = 0; k < kFlagCount; ++k) prefs->SetInt(Key(k), fFlags[size_t(k)] != 0 ? 1 : 0);
}

bool FurniturePluginObjectUpdaterDialogPresenter::CanTakeSomething() const {
  // Flag 6 is left out because the user cannot see its box: with flags 0 to 5 set and flag 6 clear
  // the answer is false, and OK is disabled.
  for (int32_t k = 0; k < kShownFlags; ++k)
    if (fFlags[size_t(k)] == 0) return true;
  return false;
}

void FurniturePluginObjectUpdaterDialogPresenter::UpdateOK() {
  if (fView) fView->EnableOK(CanTakeSomething());
}

void FurniturePluginObjectUpdaterDialogPresenter::UpdateView() {
  // The presenter can work without a view; the flags then change with nothing to refresh.
  if (!fView) return;
  for (int32_t k = 0; k < kShownFlags; ++k) fView->SetChecked(k, fFlags[size_t(k)] != 0);
  // Only the box is cleared here. The flag itself keeps its value, and Save still writes it.
  fView->SetChecked(6, false);
  fView->ShowCheck(6, false);
  UpdateOK();
}

void FurniturePluginObjectUpdaterDialogPresenter::OnCheckClicked(int32_t flag, bool checked) {
  if (flag < 0 || flag >= kFlagCount) return;
  // The flag must be stored before the OK state is worked out, as that is computed from the flags.
  fFlags[size_t(flag)] = checked ? 1 : 0;
  UpdateOK();
  NotifyModelChanged(PresenterUpdateNotice());
}

// The flags are changed first and the boxes refreshed from them at the end. After select all, OK
// is disabled, since nothing is left to take; after clear all it is enabled.
void FurniturePluginObjectUpdaterDialogPresenter::SetAll(uint8_t value) {
  for (int32_t k = 0; k < kFlagCount; ++k) {
    fFlags[size_t(k)] = value;
    UpdateOK();
  }
  UpdateView();
}

FurniturePluginObjectUpdaterDialogView::FurniturePluginObjectUpdaterDialogView(
    FurniturePluginObjectUpdaterDialogPresenter& presenter, uint16_t overrideList)
    : fPresenter(&presenter), fOverrideList(overrideList) {
  fDialog = this;
  // The fixed control IDs of the members run from 10 to 23, so 24 is the first free one.
  SetNextControlID(24);
  // The presenter needs its view before the dialog opens, because Load fills the boxes through it.
  fPresenter->SetView(this);
  SetSavedSettingsTag(TXString("Brantwick"), TXString(PreferencesName()));
}

TXString FurniturePluginObjectUpdaterDialogView::Text(int16_t index) const {
  return StringResLoader(kTexts, fOverrideList).LoadString(index);
}

// Controls are created first and arranged afterwards; the first creation that fails ends the
// method with false.
bool FurniturePluginObjectUpdaterDialogView::CreateDialogLayout() {
  if (!CreateLayout(Text(1), Text(2), Text(3), true, false, false)) return false;
  if (!fGroup.CreateControl(this, Text(15), true)) return false;
  // Boxes 0 to 5 take strings 6 to 11. Strings 12 to 15 label the buttons and groups, so box 6
  // takes string 16 below.
  for (int32_t k = 0; k < kShownFlags; ++k)
    if (!fChecks[size_t(k)].CreateControl(this, Text(int16_t(6 + k)), false)) return false;
  if (!fChecks[6].CreateControl(this, Text(16), false)) return false;
  if (!fSelectAll.CreateControl(this, Text(12)) || !fClearAll.CreateControl(this, Text(13))) return false;
  // This group and the two texts are created but, like box 6, not added to the layout.
  if (!fUnplacedGroup.CreateControl(this, Text(14), true)) return false;
  if (!fFirstText.CreateControl(this, Text(4), 57) || !fSecondText.CreateControl(this, Text(5), 57)) return false;
  AddFirstLayoutControl(fGroup);
  fGroup.AddFirstGroupControl(fChecks[0]);
  // Each box hangs below the one before it, so the order of the flags is also the order on screen.
  for (size_t k = 1; k < size_t(kShownFlags); ++k) AddBelowControl(fChecks[k - 1], fChecks[k], 0, 0);
  AddBelowControl(fChecks[5], fSelectAll, 0, 0);
  AddRightControl(fSelectAll, fClearAll, 0, 0);
  SetDefaultButtonHelpText(kHelpTexts, 1);
  SetCancelButtonHelpText(kHelpTexts, 2);
  // Help strings 3 to 9 belong to the seven boxes, which is why the two buttons follow with 10 and
  // 11.
  for (int32_t k = 0; k < kFlagCount; ++k) fChecks[size_t(k)].SetHelpTextFromResource(kHelpTexts, int16_t(3 + k));
  fSelectAll.SetHelpTextFromResource(kHelpTexts, 10);
  fClearAll.SetHelpTextFromResource(kHelpTexts, 11);
  return true;
}

void FurniturePluginObjectUpdaterDialogView::OnInitializeContent() {
  // The base class goes first; loading then sets the state of the boxes.
  ViewBasedDialog::OnInitializeContent();
  fPresenter->Load();
}

void FurniturePluginObjectUpdaterDialogView::OnSetDownEvent() {
  // The flags are stored before the base class handles the event.
  fPresenter->Finish();
  ViewBasedDialog::OnSetDownEvent();
}

void FurniturePluginObjectUpdaterDialogView::DispatchEvent(TControlID controlID, YDDialogEventArgs& eventArgs) {
  if (controlID >= kFirstCheck && controlID < kFirstCheck + kFlagCount) {
    // The box IDs are consecutive, so the flag is the distance from the first: ID 17 is flag 3.
    // This relies on the IDs given to the boxes in the class.
    const int32_t flag = int32_t(controlID - kFirstCheck);
    fPresenter->OnCheckClicked(flag, fChecks[size_t(flag)].GetState());
    return;
  }
  if (controlID == kSelectAll || controlID == kClearAll) {
    fPresenter->SetAll(controlID == kSelectAll ? 1 : 0);
    return;
  }
  ViewBasedDialog::DispatchEvent(controlID, eventArgs);
}

void FurniturePluginObjectUpdaterDialogView::SetChecked(int32_t flag, bool checked) {
  if (flag >= 0 && flag < kFlagCount) fChecks[size_t(flag)].SetState(checked);
}
void FurniturePluginObjectUpdaterDialogView::ShowCheck(int32_t flag, bool show) {
  if (flag >= 0 && flag < kFlagCount) fChecks[size_t(flag)].Show(show);
}
void FurniturePluginObjectUpdaterDialogView::EnableCheck(int32_t flag, bool enable) {
  if (flag >= 0 && flag < kFlagCount) fChecks[size_t(flag)].Enable(enable);
}

// An ID other than the two buttons gives null, which makes the enable and show calls below do
// nothing.
YDPushButtonCtrl* FurniturePluginObjectUpdaterDialogView::Button(TControlID id) {
  if (id == kSelectAll) return &fSelectAll;
  if (id == kClearAll) return &fClearAll;
  return nullptr;
}
YDStaticTextCtrl* FurniturePluginObjectUpdaterDialogView::StaticText(TControlID id) {
  if (id == 12) return &fFirstText;
  if (id == 13) return &fSecondText;
  return nullptr;
}
void FurniturePluginObjectUpdaterDialogView::EnableButton(TControlID button, bool enable) {
  if (YDPushButtonCtrl* b = Button(button)) b->Enable(enable);
}
void FurniturePluginObjectUpdaterDialogView::ShowButton(TControlID button, bool show) {
  if (YDPushButtonCtrl* b = Button(button)) b->Show(show);
}
void FurniturePluginObjectUpdaterDialogView::EnableText(TControlID text, bool enable) {
  if (YDStaticTextCtrl* t = StaticText(text)) t->Enable(enable);
}
void FurniturePluginObjectUpdaterDialogView::SetText(TControlID text, const TXString& value) {
  if (YDStaticTextCtrl* t = StaticText(text)) t->SetText(value);
}

bool FurniturePluginObjectUpdaterDialogViewHandler::ShowDialog() {
  StringResLoader texts(kTexts, fOverrideList);
  // The alert uses strings 4 and 5, the same ones given to the two static texts of the dialog.
  gSDK->ShowAlert(texts.LoadString(4), texts.LoadString(5), false, TXString("Brantwick"),
                  TXString("FurniturePluginObjectUpdaterWarning"), TXString());
  FurniturePluginObjectUpdaterDialogPresenter presenter(*fFlags);
  FurniturePluginObjectUpdaterDialogView dialog(presenter, fOverrideList);
  const TXString help = StringResLoader::GetLoader(kContextHelp)->LoadString(13);
  // The result 1 counts as OK; any other result gives false, though the flags may have changed by
  // then.
  return dialog.RunDialogLayout(help) == 1;
}

}  // namespace Shelving
