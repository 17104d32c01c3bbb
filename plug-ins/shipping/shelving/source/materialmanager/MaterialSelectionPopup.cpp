#include "MaterialSelectionPopup.h"

#include "MaterialList.h"

#include <vector>

#include "../cabinet/CabinetSelectionModel.h"
#include "StringResLoader.h"

namespace Shelving {

using namespace YDFC::YDUI;

namespace {
constexpr uint16_t kTexts = 11062;
constexpr uint16_t kHelpTexts = 11063;
// Labels of the set kinds 0, 1 and 2.
constexpr int16_t kFirstKindLabel = 28;
TControlID Next(ViewBasedDialog& d) { return TControlID(d.NextControlID()); }
}  // namespace

int32_t MaterialSelectionPopupPresenter::KindCount() const { return fSelection->SelectionLevel(); }

TXStringArray MaterialSelectionPopupPresenter::GetKindNames() const {
  TXStringArray names;
  if (fSelection->HasFirst()) names.Append(LoadListText(kTexts, kFirstKindLabel));
  if (fSelection->HasSecondOrFirst()) names.Append(LoadListText(kTexts, kFirstKindLabel + 1));
  if (fSelection->HasAny()) names.Append(LoadListText(kTexts, kFirstKindLabel + 2));
  return names;
}

void MaterialSelectionPopupPresenter::Initialize() { FillKindList(); }

void MaterialSelectionPopupPresenter::FillKindList() {
  if (fView) {
    fView->FillKindList(GetKindNames());
    fView->SelectKindEntry(0);
  }
  fModel->SetSelectionKind(3 - KindCount());
}

void MaterialSelectionPopupPresenter::SelectCurrentKind() {
  if (fView) fView->SelectKindEntry(IndexOfKind(fModel->GetSelectionKind()));
}

bool MaterialSelectionPopupPresenter::HasUnsavedChanges() const {
  return fModel->IsMaterialSetApplied() || (fModel->IsMaterialSetModified() && fModel->AreMaterialsEdited());
}

bool MaterialSelectionPopupPresenter::AskMayDiscardChanges() {
  if (fQuestion) return fQuestion->Ask();
  return LosingDataQuestionAlert().Ask();
}

bool MaterialSelectionPopupPresenter::MayDiscardChanges() { return !HasUnsavedChanges() || AskMayDiscardChanges(); }

void MaterialSelectionPopupPresenter::OnKindChosen(int32_t index) {
  const int32_t kind = KindOfIndex(index);
  if (kind == fModel->GetSelectionKind()) return;
  if (!MayDiscardChanges()) {
    SelectCurrentKind();
    return;
  }
  SwitchToKind(kind);
}

void MaterialSelectionPopupPresenter::SwitchToKind(int32_t kind) {
  std::vector<KDObjectHandle> objects;
  fSelection->GetCabinets(kind, objects);
  ConstructionGroupMaterials materials;
  MaterialSetReference set;
  fSelection->CollectMaterials(objects, materials, set);
  fModel->SetSelectionKind(kind);
  fModel->SetMaterials(materials);
  // The edits the user agreed to drop go with the old set: only what is
  // changed from here on is written to the new set's objects.
  fModel->ClearChangedMaterials();
  fModel->SetMaterialSetName(set.name);
  fModel->SetMaterialSetModified(set.modified);
  fModel->ClearMaterialSetApplied();
  NotifyModelReplaced();
}

// The replaced-model notice reloads what the details and material-set panes
// show. The material list gives that notice no work of its own, so after the
// notice alone it would go on showing the materials of the kind switched
// away from, while OK writes the new kind's: its rows are reloaded from the
// model as well (its saved column settings are left as they are).
void MaterialSelectionPopupPresenter::NotifyModelReplaced() {
  NotifySecondary();
  // A copy: a listener may add listeners while it reloads.
  const std::vector<DialogPresenter*> listeners = fObservers;
  for (DialogPresenter* p : listeners)
    if (auto* list = dynamic_cast<MaterialListPresenter*>(p)) list->ReloadRows();
}

// ---- view ----

MaterialSelectionPopupView::MaterialSelectionPopupView(ViewBasedDialog& dialog,
                                                       MaterialSelectionPopupPresenter* presenter)
    : fOwner(dialog), fFrame(Next(dialog)), fKinds(Next(dialog)), fPresenter(presenter) {
  if (fPresenter) fPresenter->SetView(this);
}

bool MaterialSelectionPopupView::CreateControls(YDDialog* dialog) {
  fDialog = dialog;
  return fFrame.CreateControl(dialog, TXString(), false) && fKinds.CreateControl(dialog, 80, false, 0);
}

void MaterialSelectionPopupView::AlignRightEdges(uint16_t group, int16_t mode) {
  fFrame.AlignRightEdge(int16_t(group), mode);
  fKinds.AlignRightEdge(int16_t(group), mode);
}

void MaterialSelectionPopupView::SetEdgeBindings(bool l, bool r, bool t, bool b) {
  fFrame.SetEdgeBinding(l, r, t, b);
  fKinds.SetEdgeBinding(l, r, t, b);
}

void MaterialSelectionPopupView::SetHelpTexts() { fKinds.SetHelpText(LoadListText(kHelpTexts, 27)); }

int32_t MaterialSelectionPopupView::FillKindList(const TXStringArray& names) {
  fKinds.DeleteAllItems();
  for (size_t i = 0; i < names.GetSize(); ++i) fKinds.AddItem(names[i]);
  return int32_t(names.GetSize());
}

bool MaterialSelectionPopupView::RouteEvent(TControlID id, int32_t eventData) {
  if (id != fKinds.GetControlID()) return false;
  fOwner.FireFocusLostAction(id);
  if (fPresenter) fPresenter->OnKindChosen(eventData);
  return true;
}

}  // namespace Shelving
