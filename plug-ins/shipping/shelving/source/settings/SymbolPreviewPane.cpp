/*
 * Drives a symbol display from two enum models, render view and render mode. UpdateView loads both
 * from the preferences, fills the pull-downs and draws. A choice enters at RouteEvent, goes
 * through the presenter into its model and ends in Refresh, where the temporary symbol is made,
 * shown and deleted. Finish writes both values back, so a choice reaches the preferences only when
 * it runs.
 */
#include "SymbolPreviewPane.h"

#include "DialogPreferences.h"
#include "StringResLoader.h"

namespace Shelving {

using namespace YDFC::YDUI;

namespace {
constexpr int16_t kRenderViewTexts = 11034;
constexpr int16_t kRenderModeTexts = 11035;
constexpr int16_t kHelpTexts = 11040;
TXStringArray Labels(int16_t list, int32_t count) {
  TXStringArray out;
  // The list's texts count from 1 and the menu's items from 0: with a count of 3, texts 1, 2 and 3
  // become items 0, 1 and 2.
  for (int32_t i = 1; i <= count; ++i) out.Append(LoadListText(list, int16_t(i)));
  return out;
}
// The item of a value, 0 when no item stands for it.
int32_t ItemOf(const EnumBasedPopupModel& model) {
  const int32_t i = model.IndexOf(model.GetValue());
  // An index at or past the count stands for no item: with 3 items, index 2 stays 2 and index 3
  // becomes 0.
  return i < model.GetCount() ? i : 0;
}
void Replace(YDPullDownMenuCtrl& menu, const TXStringArray& texts) {
  // UpdateView can run more than once; without this the labels would pile up.
  menu.DeleteAllItems();
  for (size_t i = 0; i < texts.GetSize(); ++i) menu.AddItem(texts.GetAt(i));
}
}  // namespace

TXString SymbolPreviewCategory() { return TXString("Brantwick") + TXString("/") + TXString("FurnitureSettingsDialog"); }

void SymbolPreviewPresenter::UpdateView() {
  DialogPreferences preferences(SymbolPreviewCategory());
  // The models' present values are the starting point, so a GetInt that leaves its argument
  // untouched changes nothing.
  int32_t view = fView3D.GetValue(), mode = fMode.GetValue();
  preferences.GetInt(TXString("RenderView"), view);
  preferences.GetInt(TXString("RenderMode"), mode);
  // A stored value that no item stands for selects item 0 but is kept.
  fView3D.SetValue(view);
  fMode.SetValue(mode);
  if (fView) {
    // Each menu is filled before its item is selected, because filling empties it first.
    fView->SetRenderViews(Labels(kRenderViewTexts, fView3D.GetCount()));
    fView->SelectRenderView(ItemOf(fView3D));
    fView->SetRenderModes(Labels(kRenderModeTexts, fMode.GetCount()));
    fView->SelectRenderMode(ItemOf(fMode));
  }
  Refresh();
}

void SymbolPreviewPresenter::Finish() {
  DialogPreferences preferences(SymbolPreviewCategory());
  // The model's value is stored, not the selected item, so a value without an item is written back
  // unchanged unless the user picks another.
  preferences.SetInt(TXString("RenderView"), fView3D.GetValue());
  preferences.SetInt(TXString("RenderMode"), fMode.GetValue());
}

void SymbolPreviewPresenter::Refresh() {
  if (!fSource) return;
  const TXString name = fSource->NewPreviewSymbolName();
  fSource->CreatePreviewSymbol(name);
  // The display has to take what it needs during this call, as the symbol is deleted right after
  // it.
  if (fView) fView->ShowSymbol(name, fMode.GetValue(), fView3D.GetValue());
  fSource->DeletePreviewSymbol(name);
}

void SymbolPreviewPresenter::OnRenderViewChosen(int32_t index) {
  fView3D.SelectItem(index);
  Refresh();
}

void SymbolPreviewPresenter::OnRenderModeChosen(int32_t index) {
  fMode.SelectItem(index);
  Refresh();
}

SymbolPreviewView::SymbolPreviewView(ViewBasedDialog& dialog, SymbolPreviewPresenter* presenter,
                                     const TControlID ids[8], const PreviewSizeRecord& size)
    : fHeader(dialog, ids[0], ids[1], ids[2]),
      fViewChoice(ids[4]),
      fModeChoice(ids[6]),
      fDisplay(ids[7]),
      fViewLabel(ids[3]),
      fModeLabel(ids[5]),
      fPresenter(presenter),
      fSize(size) {
  if (fPresenter) fPresenter->SetView(this);
}

bool SymbolPreviewView::CreateControls(YDDialog* dialog) {
  fDialog = dialog;
  // The chain stops at the first control that fails, leaving the later ones uncreated and the
  // result false.
  return fHeader.CreateControl(dialog, DialogText(43), true) &&
         fViewLabel.CreateControl(dialog, DialogText(44), -1) && fViewChoice.CreateControl(dialog, 30, false, 0) &&
         fModeLabel.CreateControl(dialog, DialogText(45), -1) && fModeChoice.CreateControl(dialog, 30, false, 0) &&
         fDisplay.CreateControl(*dialog, fSize.width, fSize.height, int16_t(fSize.third));
}

void SymbolPreviewView::ArrangeControls() {
  if (!fDialog) return;
  fHeader.AddFirstGroupControl(fViewLabel);
  fDialog->AddRightControl(fViewLabel, fViewChoice, 0, 0);
  // The mode row hangs from the view label and the display from the mode label, so each control is
  // placed before the one that refers to it.
  fDialog->AddBelowControl(fViewLabel, fModeLabel, 0, 0);
  fDialog->AddRightControl(fModeLabel, fModeChoice, 0, 0);
  fDialog->AddBelowControl(fModeLabel, fDisplay, 0, 0);
}

void SymbolPreviewView::SetHelpTexts() {
  fHeader.HeaderText().SetHelpText(LoadListText(kHelpTexts, 8));
  fViewChoice.SetHelpText(LoadListText(kHelpTexts, 9));
  fModeChoice.SetHelpText(LoadListText(kHelpTexts, 10));
}

void SymbolPreviewView::AlignOwnControls() {
  auto* dialog = dynamic_cast<ViewBasedDialog*>(fDialog);
  if (!dialog) return;
  // Taken once and used for both labels, since they line up only if they share the group number.
  const int16_t labels = int16_t(dialog->NextAlignmentGroup());
  fViewLabel.AlignRightEdge(labels, 1);
  fModeLabel.AlignRightEdge(labels, 1);
}

void SymbolPreviewView::SetRenderViews(const TXStringArray& names) { Replace(fViewChoice, names); }
void SymbolPreviewView::SetRenderModes(const TXStringArray& names) { Replace(fModeChoice, names); }

void SymbolPreviewView::ShowSymbol(const TXString& name, int32_t renderMode, int32_t renderView) {
  fDisplay.SetSymbol(name, int16_t(renderMode), int16_t(renderView));
}

bool SymbolPreviewView::RouteEvent(TControlID id, int32_t eventData) {
  if (id != fViewChoice.GetControlID() && id != fModeChoice.GetControlID()) return false;
  FireFocusLostAction(id);
  // The event still counts as handled without a presenter, because the control is this view's own.
  if (!fPresenter) return true;
  if (id == fViewChoice.GetControlID())
    fPresenter->OnRenderViewChosen(eventData);
  else
    fPresenter->OnRenderModeChosen(eventData);
  return true;
}

}  // namespace Shelving
