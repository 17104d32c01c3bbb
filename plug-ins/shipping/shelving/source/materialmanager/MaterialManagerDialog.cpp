/*
 * Collects the materials of the selected furniture objects into one model, lets five panes work on
 * it in a dialog, and writes the changes back after OK. RunMaterialManager drives the run: it
 * fills the model, has the builder create presenters and views into the owner record, then runs
 * the dialog. The dialog hands control events to its panes, and the presenters hear of each
 * other's changes through observer links made once all of them exist. Dialog, panes and model are
 * joined by plain pointers, so the order of creation and deletion matters.
 */
#include "MaterialManagerDialog.h"

#include <initializer_list>

#include "../cabinet/CabinetSelectionModel.h"
#include "CabinetPluginObject.h"
#include "StringResLoader.h"
#include "ydfc/objects/YDObject.h"

namespace Shelving {

using namespace YDFC::YDUI;

namespace {
constexpr uint16_t kTexts = 11062;
constexpr uint16_t kHelpTexts = 11063;
constexpr uint16_t kContextHelp = 11004;
// An entry number within the kContextHelp list, unlike the constants around it, which are list
// numbers.
constexpr int16_t kManagerContextHelp = 11;
constexpr uint16_t kNoSelectionTexts = 11065;
// The material list's height in the manager, in lines.
constexpr int16_t kListLines = 30;
}  // namespace

// ---- presenter ----

void MaterialManagerDialogPresenter::Initialize() {
  // Set here as well as in OnModelChanged, so the button is right before the first change notice
  // arrives.
  if (fView) fView->EnableOKButton(fModel->AllGroupsHaveBoard());
  UpdateAll(fPanes);
}

// The notice's content is not needed: the button state is worked out afresh from the whole model.
void MaterialManagerDialogPresenter::OnModelChanged(const PresenterUpdateNotice&) {
  if (fView) fView->EnableOKButton(fModel->AllGroupsHaveBoard());
}

// ---- dialog ----

MaterialManagerDialog::MaterialManagerDialog(MaterialManagerDialogPresenter* presenter) : fPresenter(presenter) {
  // The dialog is itself a DialogView, so that base has to be pointed at the dialog like the base
  // of any pane.
  DialogView::fDialog = this;
  if (fPresenter) fPresenter->SetView(this);
  // The host keeps the dialog's position and size under this tag.
  SetSavedSettingsTag(TXString("Brantwick"), TXString("MaterialManagerDialog"));
}

void MaterialManagerDialog::OnSetDownEvent() {
  // The panes finish before the base class handles the set-down; the list presenter, for one,
  // stores its column widths and sort states at this point.
  if (fPresenter) fPresenter->OnSetDown();
  ViewBasedDialog::OnSetDownEvent();
}

void MaterialManagerDialog::OnInitializeContent() {
  ViewBasedDialog::OnInitializeContent();
  // Comes after the base class has initialized the content, because the presenter switches the OK
  // button and updates the panes.
  if (fPresenter) fPresenter->Initialize();
}

// The dialog's own event-handler map, made on the first dispatched event,
// holds no handler: every control's event goes to the panes.
void MaterialManagerDialog::DispatchEvent(TControlID controlID, YDDialogEventArgs& eventArgs) {
  TEventDispatchMap<MaterialManagerDialog>* map = nullptr;
  MakeEventDispatchMap<MaterialManagerDialog>(EventMapSlot(), map);
  auto it = map->find(controlID);
  // An entry without a handler counts as no entry, so its event still reaches the panes.
  if (it != map->end() && it->second.eventHandler)
    (this->*(it->second.eventHandler))(controlID, eventArgs);
  else
    DispatchToPanes(controlID, eventArgs);
}

void MaterialManagerDialog::DispatchListBrowserEvent(TControlID controlID, YDListBrowserEventArgs& eventArgs) {
  TEventDispatchMap<MaterialManagerDialog>* map = nullptr;
  MakeEventDispatchMap<MaterialManagerDialog>(EventMapSlot(), map);
  // These events go through the map only and are not offered to the panes; the list pane gets its
  // events from DispatchToPanes.
  DispatchMappedListBrowserEvent<MaterialManagerDialog>(this, EventMapSlot(), controlID, eventArgs);
}

void MaterialManagerDialog::DispatchToPanes(TControlID controlID, YDDialogEventArgs& eventArgs) {
  const int32_t data = eventArgs.GetEventData();
  // A pane that answers true ends the routing. The list is asked first and takes the event's
  // negative-code flag, where the other panes take the event data.
  if (fListView && fListView->RouteListEvent(controlID, eventArgs.IsNegativeCode())) return;
  if (fDetailsView && fDetailsView->RouteEvent(controlID, data)) return;
  if (fSelectionView && fSelectionView->RouteEvent(controlID, data)) return;
  if (fSearchView && fSearchView->RouteEvent(controlID, data)) return;
  if (fSetsView) fSetsView->RouteEvent(controlID, data);
}

bool MaterialManagerDialog::CreateDialogLayout() {
  // The && keeps CreatePaneControls from running when the layout itself could not be created.
  const bool ok =
      CreateLayout(LoadListText(kTexts, 1), LoadListText(kTexts, 2), LoadListText(kTexts, 3), true, true, true) &&
      CreatePaneControls();
  // Whatever pane failed, the ones made are placed; the host then refuses to
  // run a dialog whose layout answered false.
  LayoutPanes();
  AlignPanes();
  AlignDetailsColumns();
  BindPaneEdges();
  SetHelpTexts();
  return ok;
}

// Creates the controls in the order in which the builder made the panes and stops at the first
// failure. A pane that was not set is skipped and does not count as a failure.
bool MaterialManagerDialog::CreatePaneControls() {
  if (fSetsView && !fSetsView->CreateControls(this)) return false;
  if (fSelectionView && !fSelectionView->CreateControls(this)) return false;
  if (fSearchView && !fSearchView->CreateControls(this)) return false;
  if (fListView && !fListView->CreateControls(this, kListLines)) return false;
  return !fDetailsView || fDetailsView->CreateControls(this);
}

void MaterialManagerDialog::LayoutPanes() {
  // The sets pane anchors the layout; the other panes are placed relative to a neighbour, starting
  // from it.
  if (fSetsView) fSetsView->AddToDialogAsFirst(*this);
  for (DialogView* v :
       std::initializer_list<DialogView*>{fSetsView, fSelectionView, fSearchView, fListView, fDetailsView})
    if (v) v->ArrangeControls();
  // Each pane hangs on the one before it, so a link is made only when both its ends exist:
  // selection below sets, search below selection, list below search, details to the right of the
  // list.
  if (fSetsView && fSelectionView) fSetsView->AddViewBelow(*fSelectionView, 0, 0);
  if (fSelectionView && fSearchView) fSelectionView->AddViewBelow(*fSearchView, 0, 0);
  if (fSearchView && fListView) fSearchView->AddViewBelow(*fListView, 0, 0);
  if (fListView && fDetailsView) fListView->AddViewToRight(*fDetailsView, 4, 0);
}

void MaterialManagerDialog::AlignPanes() {
  // Each group number ties together the edges aligned under it, so the three sets of edges need
  // separate numbers.
  const uint16_t left = NextAlignmentGroup(), right = NextAlignmentGroup(), bottom = NextAlignmentGroup();
  for (DialogView* v : std::initializer_list<DialogView*>{fSelectionView, fSearchView, fListView})
    if (v) v->AlignRightEdges(left, 0);
  for (DialogView* v : std::initializer_list<DialogView*>{fDetailsView, fSetsView})
    if (v) v->AlignRightEdges(right, 0);
  for (DialogView* v : std::initializer_list<DialogView*>{fSelectionView, fListView, fDetailsView})
    if (v) v->AlignBottomEdges(bottom, 0);
}

void MaterialManagerDialog::AlignDetailsColumns() {
  if (fDetailsView) fDetailsView->AlignOwnControls();
}

void MaterialManagerDialog::BindPaneEdges() {
  // The panes stacked above the list leave the last flag off; the list and the details pane below
  // set it.
  for (DialogView* v : std::initializer_list<DialogView*>{fSetsView, fSelectionView, fSearchView})
    if (v) v->SetEdgeBindings(true, true, true, false);
  if (fListView) fListView->SetEdgeBindings(true, true, true, true);
  if (fDetailsView) fDetailsView->SetEdgeBindings(false, true, true, true);
}

void MaterialManagerDialog::SetHelpTexts() {
  SetDefaultButtonHelpText(LoadListText(kHelpTexts, 1));
  SetCancelButtonHelpText(LoadListText(kHelpTexts, 2));
  for (DialogView* v :
       std::initializer_list<DialogView*>{fSetsView, fSearchView, fListView, fDetailsView, fSelectionView})
    if (v) v->SetHelpTexts();
}

// ---- owner record ----

MaterialManagerPanes::MaterialManagerPanes() = default;

// After a normal run the record is already empty, and resetting an empty pointer does nothing, so
// this second Clear has no effect then.
MaterialManagerPanes::~MaterialManagerPanes() { Clear(); }

void MaterialManagerPanes::Clear() {
  // In the record's order, not the members' reverse order.
  dialogPresenter.reset();
  searchPresenter.reset();
  searchView.reset();
  listPresenter.reset();
  listView.reset();
  detailsPresenter.reset();
  detailsView.reset();
  selectionPresenter.reset();
  selectionView.reset();
  // Goes after the popup's presenter, which was built on a reference to this selection.
  selection.reset();
  setsPresenter.reset();
  setsView.reset();
}

// ---- builder ----

std::unique_ptr<MaterialManagerDialog> MaterialManagerDialogBuilder::Build() {
  // The record owns the presenter and the dialog gets a plain pointer, so the record must outlive
  // the dialog's use of it.
  fPanes->dialogPresenter = std::make_unique<MaterialManagerDialogPresenter>(*fModel);
  auto dialog = std::make_unique<MaterialManagerDialog>(fPanes->dialogPresenter.get());
  // Control identifiers go to the panes in this order.
  BuildSetsPane(*dialog);
  BuildSelectionPane(*dialog);
  BuildSearchPane(*dialog);
  BuildListPane(*dialog);
  BuildDetailsPane(*dialog);
  // Must come last, since it makes no links at all unless all six presenters exist.
  LinkPresenters();
  return dialog;
}

namespace {
void AddPane(MaterialManagerPanes& panes, DialogPresenter* pane) {
  if (panes.dialogPresenter) panes.dialogPresenter->AddPane(pane);
}
}  // namespace

void MaterialManagerDialogBuilder::BuildSetsPane(MaterialManagerDialog& dialog) {
  fPanes->setsPresenter = std::make_unique<MaterialSetsPresenter>(*fModel);
  fPanes->setsView = std::make_unique<MaterialSetsView>(dialog, fPanes->setsPresenter.get());
  dialog.SetSetsView(fPanes->setsView.get());
  AddPane(*fPanes, fPanes->setsPresenter.get());
}

void MaterialManagerDialogBuilder::BuildSelectionPane(MaterialManagerDialog& dialog) {
  // A selection handed in is moved out, so it serves one Build; a further Build would find null
  // and make a new one.
  fPanes->selection = fSelection ? std::move(fSelection) : std::make_unique<YDCabinetSelectionModel>();
  fPanes->selectionPresenter = std::make_unique<MaterialSelectionPopupPresenter>(*fModel, *fPanes->selection);
  fPanes->selectionView = std::make_unique<MaterialSelectionPopupView>(dialog, fPanes->selectionPresenter.get());
  dialog.SetSelectionView(fPanes->selectionView.get());
  AddPane(*fPanes, fPanes->selectionPresenter.get());
}

void MaterialManagerDialogBuilder::BuildSearchPane(MaterialManagerDialog& dialog) {
  fPanes->searchPresenter = std::make_unique<MaterialSearchAndReplacePresenter>(*fModel);
  fPanes->searchView = std::make_unique<MaterialSearchAndReplaceView>(dialog, fPanes->searchPresenter.get());
  dialog.SetSearchView(fPanes->searchView.get());
  AddPane(*fPanes, fPanes->searchPresenter.get());
}

void MaterialManagerDialogBuilder::BuildListPane(MaterialManagerDialog& dialog) {
  fPanes->listPresenter = std::make_unique<MaterialListPresenter>(*fModel);
  fPanes->listView = std::make_unique<MaterialListView>(dialog, fPanes->listPresenter.get());
  dialog.SetListView(fPanes->listView.get());
  AddPane(*fPanes, fPanes->listPresenter.get());
}

void MaterialManagerDialogBuilder::BuildDetailsPane(MaterialManagerDialog& dialog) {
  fPanes->detailsPresenter = std::make_unique<MaterialDetailsPresenter>(*fModel);
  fPanes->detailsView = std::make_unique<MaterialDetailsView>(dialog, fPanes->detailsPresenter.get());
  dialog.SetDetailsView(fPanes->detailsView.get());
  AddPane(*fPanes, fPanes->detailsPresenter.get());
}

void MaterialManagerDialogBuilder::LinkPresenters() {
  MaterialManagerPanes& p = *fPanes;
  if (!p.dialogPresenter || !p.setsPresenter || !p.selectionPresenter || !p.searchPresenter || !p.listPresenter ||
      !p.detailsPresenter)
    return;
  // List and details call each other directly through these two links, so the list is not among
  // the details presenter's observers below.
  p.listPresenter->SetDetailsPresenter(p.detailsPresenter.get());
  p.detailsPresenter->SetListPresenter(p.listPresenter.get());
  // The list's columns are remembered apart from the settings dialog's.
  p.listPresenter->SetSettingsKey(TXString("Brantwick"), TXString("MaterialManagerDialog"));
  // The braced lists below need elements of one type, hence the pointers to the common base.
  DialogPresenter* const dialog = p.dialogPresenter.get();
  DialogPresenter* const sets = p.setsPresenter.get();
  DialogPresenter* const search = p.searchPresenter.get();
  DialogPresenter* const list = p.listPresenter.get();
  DialogPresenter* const details = p.detailsPresenter.get();
  // No presenter observes itself, and the selection popup's presenter observes none of the others.
  // The dialog presenter listens here to refresh the OK button.
  for (DialogPresenter* l : {search, dialog, sets}) p.detailsPresenter->AddObserver(l);
  for (DialogPresenter* l : {list, details, dialog, sets}) p.searchPresenter->AddObserver(l);
  for (DialogPresenter* l : {list, details, sets}) p.selectionPresenter->AddObserver(l);
  for (DialogPresenter* l : {list, details, dialog, search}) p.setsPresenter->AddObserver(l);
}

// ---- the command ----

void ShowNoSelectionAlert() {
  YDDialog::AlertInform(LoadListText(kNoSelectionTexts, 1), LoadListText(kNoSelectionTexts, 2), false);
}

void ApplyManagerChanges(CabinetSelectionModel& selection, const MaterialManagerModel& model) {
  std::vector<KDObjectHandle> objects;
  // Gathered anew by the kind the model holds now, not taken from the objects collected before the
  // dialog ran.
  selection.GetCabinets(model.GetSelectionKind(), objects);
  // Holds just the groups recorded as changed, while the set reference goes to each object even
  // when no group changed.
  const ConstructionGroupMaterials changed = model.GetChangedMaterials();
  const MaterialSetReference set = model.GetMaterialSet();
  for (KDObjectHandle object : objects) {
    if (!object) continue;
    changed.WriteToObject(object);
    set.ApplyToObject(object);
    RefreshCustomParts(object);
    // Comes last, so that the object regenerates from the new materials, set reference and custom
    // parts.
    YDFC::YDObjects::YDObject::ResetObject(object);
  }
}

void RunMaterialManager(CabinetSelectionModel& selection, std::unique_ptr<YDCabinetSelectionModel> paneSelection) {
  if (!selection.HasAny()) {
    ShowNoSelectionAlert();
    return;
  }
  // Turns the level round into a kind: level 1 gives kind 2, level 2 gives kind 1.
  const int32_t kind = 3 - selection.SelectionLevel();
  std::vector<KDObjectHandle> objects;
  selection.GetCabinets(kind, objects);
  ConstructionGroupMaterials materials;
  MaterialSetReference set;
  selection.CollectMaterials(objects, materials, set);

  MaterialManagerModel model;
  model.SetSelectionKind(kind);
  model.SetMaterials(materials);
  model.SetMaterialSetName(set.name);
  model.SetMaterialSetModified(set.modified);

  // Declared after the model and before the dialog, so that even on an early exit the dialog goes
  // first, then the panes, then the model they point to.
  MaterialManagerPanes panes;
  MaterialManagerDialogBuilder builder(panes, model);
  builder.SetSelection(std::move(paneSelection));
  std::unique_ptr<MaterialManagerDialog> dialog = builder.Build();
  // With any other answer nothing is written to the objects here.
  if (dialog->RunDialogLayout(LoadListText(kContextHelp, kManagerContextHelp)) == 1)
    ApplyManagerChanges(selection, model);
  // The dialog holds plain pointers to the presenter and views in the record, so it is deleted
  // before them.
  dialog.reset();
  panes.Clear();
}

void RunMaterialManager() {
  YDCabinetSelectionModel selection;
  // With null, the selection pane makes its own selection model instead of sharing this one.
  RunMaterialManager(selection, nullptr);
}

}  // namespace Shelving
