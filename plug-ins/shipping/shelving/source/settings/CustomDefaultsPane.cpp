/*
 * Lets the user browse saved designs by category, apply one to the furniture model and save the
 * current one. The view forwards control events to the presenter, which asks for confirmation,
 * reloads the browse list and updates the model through the updater. The presenter's selected
 * category and name drive both the list and the model, so they are set before either is refreshed.
 * Leaving category 0 parks the opening design in a temporary symbol, which is deleted on return to
 * that category, on closing or on destruction.
 */
#include "CustomDefaultsPane.h"

#include "HostAdapters.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ObjectUpdaterDialog.h"
#include "SaveCustomDefaultsDialog.h"
#include "SectionEditing.h"
#include "StringResLoader.h"
#include "ydfc/ui/YDDialog.h"
#include "ydfc/objects/YDObject.h"

namespace Shelving {

namespace {

constexpr uint16_t kSaveAlerts = 11038;
constexpr uint16_t kHelpTexts = 11040;

// Each call asks the dialog for its next ID, so the order in which the view's members are
// constructed decides which control gets which.
TControlID Next(ViewBasedDialog& d) { return TControlID(d.NextControlID()); }

TXString AlertText(int16_t index) { return StringResLoader::GetLoader(kSaveAlerts)->LoadString(index); }

// Gives null for an empty name without asking the document, so callers need just one test.
KDObjectHandle Named(const TXString& name) {
  return name.IsEmpty() ? nullptr : YDFC::YDObjects::YDObject::GetNamedObject(name);
}

}  // namespace

void ShowCustomDefaultSavedNotice(int16_t index, const TXString& path) {
  gSDK->ShowAlert(AlertText(index), path, false, TXString("brantwick"), TXString("CustomDefaultsPresenterSymbolSaved"),
                  TXString());
}

CustomDefaultsPresenter::CustomDefaultsPresenter(std::unique_ptr<CustomDefaultsPaths> paths, IResourceList& document,
                                                 IResourceList& customDefaults, IResourceList& browse,
                                                 FurnitureModel& model, ClassModel& classes,
                                                 ISymbolDefinition& symbols, IFurniturePluginObjectUpdater& updater,
                                                 AttributesConstructionGroupPresenter* groups,
                                                 uint16_t saveDialogTable, bool skipConfirmation)
    : fPaths(std::move(paths)),
      fDocument(document),
      fCustom(customDefaults),
      fBrowse(browse),
      fModel(model),
      fClasses(classes),
      fSymbols(symbols),
      fUpdater(updater),
      fGroups(groups),
      fSaveDialogTable(saveDialogTable),
      fSkipConfirmation(skipConfirmation) {
  // The cast picks out the lists that also implement ICustomDefaultPrivate; the others get no
  // filter.
  for (IResourceList* list : {&fDocument, &fCustom, &fBrowse})
    if (auto* own = dynamic_cast<ICustomDefaultPrivate*>(list)) own->SetFilter(&fUpdater);
}

CustomDefaultsPresenter::~CustomDefaultsPresenter() { DeleteParkedSymbol(); }

// Clearing the name makes a second call do nothing, which matters because closing the dialog and
// the destructor both come here.
void CustomDefaultsPresenter::DeleteParkedSymbol() {
  if (!fParkedName.IsEmpty()) fSymbols.DeletePreviewSymbol(fParkedName);
  fParkedName = TXString();
}

void CustomDefaultsPresenter::Finish() {
  OnDialogClosing();
  DialogPresenter::Finish();
}

void CustomDefaultsPresenter::OnDialogClosing() { DeleteParkedSymbol(); }

void CustomDefaultsPresenter::FillCategories(TXStringArray& texts) {
  ShelfCustomDefaultsCategoriesLoader(fCustom, fDocument, fParkedName).Fill(texts);
}

std::unique_ptr<SelectedCategoryPreserver> CustomDefaultsPresenter::MakeCategoryPreserver() {
  return std::make_unique<SelectedCategoryPreserverWithModelAndView<ShelfCustomDefaultsCategoriesLoader>>(
      fCustom, fDocument, fParkedName, &fSelection, fView);
}

// Category index 1 means the document while this is true. When it is false, index 1 is resolved to
// a folder like the other categories.
bool CustomDefaultsPresenter::DocumentShown() { return DocumentHasOtherDesigns(fDocument, fParkedName); }

TXString CustomDefaultsPresenter::CurrentFolder() {
  return CategoryFolder(fSelection.category, DocumentShown(), !fCustom.IsEmpty(), *fPaths);
}

// Fills in the texts without choosing one; Initialise selects the category itself, and the save
// methods leave that to the category preserver.
void CustomDefaultsPresenter::RefillCategories() {
  TXStringArray texts;
  FillCategories(texts);
  if (fView) fView->SetCategories(texts);
}

void CustomDefaultsPresenter::SelectChosenItem() {
  if (fView && fBrowse.GetListId() >= 0) fView->SelectItem(fBrowse.FindIndex(fSelection.name));
}

void CustomDefaultsPresenter::Initialise() {
  // Comes first because the category texts are built from fCustom, and CurrentFolder asks whether
  // it is empty.
  fCustom.RebuildFromFolder(fPaths->FolderPath());
  RefillCategories();
  if (fView) fView->SelectCategory(fSelection.category);
  LoadBrowseList();
  SelectChosenItem();
}

// Rebuilds the browse list for fSelection.category and shows it. The document's list leaves out
// the parked symbol, which is a temporary copy and not a design to choose. A category without a
// folder releases the list.
void CustomDefaultsPresenter::LoadBrowseList() {
  if (fSelection.category == 1 && DocumentShown()) {
    fBrowse.RebuildWithoutName(fParkedName);
  } else {
    const TXString folder = CurrentFolder();
    if (folder.IsEmpty())
      fBrowse.ReleaseList();
    else
      fBrowse.RebuildFromFolder(folder);
  }
  const int32_t id = fBrowse.GetListId();
  // A negative ID means there is no list. Without a list, or with an empty one, the popup is
  // disabled and nothing is selected in it.
  const bool some = id >= 0 && !fBrowse.IsEmpty();
  if (fView) {
    fView->SetItemList(id);
    fView->EnableItems(some);
    if (some) fView->SelectItem(fBrowse.FindIndex(fSelection.name));
  }
}

bool CustomDefaultsPresenter::Confirm(KeepFlags& keep) {
  keep = NoKeepFlags();
  FurniturePluginObjectUpdaterDialogViewHandler handler(keep, 0, fSkipConfirmation);
  return handler.Confirm();
}

void CustomDefaultsPresenter::OnCategoryChosen(int32_t index) {
  // What the user keeps of the model is what the confirmation answered.
  KeepFlags keep = NoKeepFlags();
  // Choosing the same category again skips the question. When the user declines, the popup already
  // shows the new entry, so it is set back to the stored category.
  if (index == fSelection.category || !Confirm(keep)) {
    if (fView) fView->SelectCategory(fSelection.category);
    return;
  }
  // Has to happen before ApplyItem below replaces the model's contents. The classes are cloned
  // separately, to be put back when category 0 is chosen again.
  if (fSelection.category == 0) {
    // The opening design waits in a symbol of its own while others are shown.
    fParkedName = fSymbols.NewPreviewSymbolName();
    fSymbols.CreatePreviewSymbol(fParkedName);
    fParkedClasses = fClasses.Clone();
  } else if (index == 0 && !fParkedName.IsEmpty()) {
    // The parked symbol is read by name here, so it can be deleted only afterwards. Nothing is
    // kept of the current model, as the opening design returns in full.
    fUpdater.UpdateFromCustomDefault(fModel, fClasses, fParkedName, NoKeepFlags());
    DeleteParkedSymbol();
    if (fParkedClasses) {
      // Follows the update, which is handed fClasses as well, so that the cloned values are the
      // ones that remain.
      fClasses.CopyStoredFields(*fParkedClasses);
      fParkedClasses.reset();
    }
  }
  // LoadBrowseList reads the category, so it must be stored first.
  fSelection.category = index;
  LoadBrowseList();
  ApplyItem(fBrowse.FindIndex(fSelection.name), keep);
}

void CustomDefaultsPresenter::OnItemChosen(int32_t index) {
  const TXString name = fBrowse.GetItemName(index);
  KeepFlags keep = NoKeepFlags();
  // Names are compared without regard to case, so picking the current design again asks nothing
  // and applies nothing. That case and a declined confirmation both end in putting the popup back
  // on the current item.
  if (!name.EqualNoCase(fSelection.name) && Confirm(keep)) {
    ApplyItem(index, keep);
    NotifyChildrenModelChanged(PresenterUpdateNotice());
    return;
  }
  SelectChosenItem();
}

// Makes the item the current selection and loads its design into the model. A document design is
// used under its own name, while a library design is imported, applied and deleted again.
void CustomDefaultsPresenter::ApplyItem(int32_t index, const KeepFlags& keep) {
  if (fSelectionState) fSelectionState->ClearSelection();
  fSelection.name = fBrowse.GetItemName(index);
  if (fSelection.category == 1 && DocumentShown()) {
    fUpdater.UpdateFromCustomDefault(fModel, fClasses, fSelection.name, keep);
  } else {
    // The library's design is in the document only while it is loaded.
    const TXString imported = fBrowse.ImportByNameRenaming(fSelection.name);
    // The import may have renamed the symbol, so both the update and the deletion use the returned
    // name instead of the selected one.
    fUpdater.UpdateFromCustomDefault(fModel, fClasses, imported, keep);
    DeleteSymbolDefinition(imported);
  }
  // The attributes presenter is optional, and it is refreshed when the updated model has more than
  // one set of part attributes.
  if (fGroups && fModel.GetPartAttributes().Count() > 1) {
    fGroups->RefreshAttributesModel(fModel.GetPartAttributes());
    fGroups->SetConstructionGroupsOf(fModel.GetPartGroups());
  }
}

void CustomDefaultsPresenter::DeleteSymbolDefinition(const TXString& name) {
  if (KDObjectHandle symbol = Named(name)) gSDK->DeleteObject(symbol, true);
}

bool CustomDefaultsPresenter::RunSaveDialog(CustomDefaultRequest& request) {
  return RunSaveCustomDefaultsDialog(request, fSaveDialogTable);
}

void CustomDefaultsPresenter::OnSave() {
  CustomDefaultRequest request;
  // The dialog refuses empty names, and names taken in the document for a
  // save into it; a library save under a name the file holds replaces that
  // saved design.
  if (!RunSaveDialog(request)) return;
  // Target 0 is the document; any other value saves to the library, where the folder argument is
  // ignored.
  if (request.saveTarget == 0)
    SaveIntoDocument(request.name, request.currentFolder);
  else
    SaveAsCustomDefault(request.name, request.currentFolder);
}

void CustomDefaultsPresenter::SaveIntoDocument(const TXString& name, const TXString& folderName) {
  {
    // Gone after the change and the reload, it selects the kept category
    // again (-1 when it is no longer offered: no entry is chosen then).
    const std::unique_ptr<SelectedCategoryPreserver> kept = MakeCategoryPreserver();
    // Frees the name, since the new symbol is created under it and then looked up by it.
    if (KDObjectHandle old = Named(name)) gSDK->DeleteObject(old, true);
    fSymbols.CreatePreviewSymbol(name);
    KDObjectHandle symbol = Named(name);
    KDObjectHandle folder = Named(folderName);
    // Without the named folder the symbol stays where it was created.
    if (symbol && folder) gSDK->AddObjectToContainer(symbol, folder);
    RefillCategories();
  }
  fCustom.RebuildFromFolder(fPaths->FolderPath());
  LoadBrowseList();
  if (fBrowse.GetListId() >= 0 && fBrowse.FindIndex(fSelection.name) > 0 && fView)
    fView->SelectItem(fBrowse.FindIndex(fSelection.name));
}

// Writes the design to the library by way of a short-lived document symbol of the same name, then
// refreshes categories and list before reporting the outcome. The refresh runs after a failed save
// too.
void CustomDefaultsPresenter::SaveAsCustomDefault(const TXString& name, const TXString&) {
  CustomDefaultsCreator creator(*fPaths);
  {
    // A document object that already has the name is renamed for the time being, so that the
    // symbol can carry the exact name while the creator works. The symbol must be deleted before
    // Restore, or the name would still be taken.
    TemporaryObjectRenamer renamer;
    renamer.RenameNamedObject(name);
    fSymbols.CreatePreviewSymbol(name);
    creator.CreateCustomDefault(name);
    fSymbols.DeletePreviewSymbol(name);
    renamer.Restore();
  }
  // The category is kept by its text: "Custom Defaults" may just have come.
  {
    // Created before fCustom is rebuilt, while the old categories still stand, and destroyed after
    // the refill, when the new texts are in place to select from.
    const std::unique_ptr<SelectedCategoryPreserver> kept = MakeCategoryPreserver();
    fCustom.RebuildFromFolder(fPaths->FolderPath());
    RefillCategories();
  }
  LoadBrowseList();
  if (fBrowse.GetListId() >= 0 && fBrowse.FindIndex(fSelection.name) > 0 && fView)
    fView->SelectItem(fBrowse.FindIndex(fSelection.name));
  if (creator.Succeeded())
    ShowSavedNotice(creator.GetFilePath());
  else
    ShowSaveFailedAlert();
}

void CustomDefaultsPresenter::ShowSavedNotice(const TXString& path) { ShowCustomDefaultSavedNotice(kSavedNotice, path); }

void CustomDefaultsPresenter::ShowSaveFailedAlert() {
  gSDK->ShowErrorAlert(AlertText(kSaveFailedText), AlertText(kSaveFailedAdvice));
}

// ---- view ----

CustomDefaultsView::CustomDefaultsView(CustomDefaultsPresenter* presenter, ViewBasedDialog& dialog)
    : fOwner(dialog),
      fHeader(dialog),
      fCategories(Next(dialog)),
      fItems(Next(dialog)),
      fSave(Next(dialog)),
      fLabel(Next(dialog)),
      fPresenter(presenter) {
  // Registers the view with its presenter, whose methods test fView before using it. A null
  // presenter is accepted; RouteEvent checks for it.
  if (fPresenter) fPresenter->SetView(this);
}

bool CustomDefaultsView::CreateControls(YDFC::YDUI::YDDialog* dialog) {
  fDialog = dialog;
  // The chain stops at the first control that fails, leaving the later ones uncreated.
  return fHeader.CreateControl(dialog, DialogText(46), true) &&
         fLabel.CreateControl(dialog, DialogText(47), -1) && fItems.Create(dialog) &&
         fCategories.CreateControl(dialog, 25, false, 0) && fSave.CreateControl(dialog, DialogText(48));
}

void CustomDefaultsView::ArrangeControls() {
  // fDialog is set by CreateControls, so a call before that does nothing.
  if (!fDialog) return;
  fHeader.AddFirstGroupControl(fLabel);
  fDialog->AddRightControl(fLabel, fCategories, 0, 0);
  fDialog->AddBelowControl(fCategories, fItems, 0, 0);
  fDialog->AddBelowControl(fItems, fSave, 0, 0);
}

void CustomDefaultsView::AlignExtraEdges(uint16_t group, int16_t mode) {
  if (!fDialog || !gSDK) return;
  for (YDFC::YDUI::YDControl* c : std::initializer_list<YDFC::YDUI::YDControl*>{&fCategories, &fItems, &fSave})
    gSDK->AlignControlEdge(fDialog->GetDialogID(), c->GetControlID(), int16_t(group), mode);
}

void CustomDefaultsView::SetHelpTexts() {
  fItems.SetHelpText(LoadListText(kHelpTexts, 5));
  fCategories.SetHelpText(LoadListText(kHelpTexts, 6));
  fSave.SetHelpText(LoadListText(kHelpTexts, 7));
}

// Replaces the old entries and returns the number of new ones. Entries keep the order of the
// texts, so a popup index is the category index the presenter works with.
int32_t CustomDefaultsView::SetCategories(const TXStringArray& texts) {
  fCategories.DeleteAllItems();
  for (size_t i = 0; i < texts.GetSize(); ++i) fCategories.AddItem(texts.GetAt(i));
  return int32_t(texts.GetSize());
}

void CustomDefaultsView::SetItemList(int32_t listId) {
  fItems.RemoveAllItems();
  // A negative ID leaves the popup empty, which is how a released list is shown.
  if (listId >= 0) fItems.AddResourceList(listId);
}

bool CustomDefaultsView::RouteEvent(TControlID id, int32_t eventData) {
  const bool ours = id == fCategories.GetControlID() || id == fItems.GetControlID() || id == fSave.GetControlID();
  // False tells the caller that the event belongs to another control; an event of these three
  // controls gives true even without a presenter.
  if (!ours) return false;
  // Fired before the presenter acts, since the calls below may replace or save the model.
  fOwner.FireFocusLostAction(id);
  if (!fPresenter) return true;
  if (id == fCategories.GetControlID()) {
    fPresenter->OnCategoryChosen(fCategories.GetSelectedIndex());
    fPresenter->NotifyChildrenModelChanged(PresenterUpdateNotice(0));
  } else if (id == fItems.GetControlID()) {
    // The event counts items from 1 and the list from 0: event data 3 chooses item 2.
    fPresenter->OnItemChosen(eventData - 1);
    fPresenter->NotifyChildrenModelChanged(PresenterUpdateNotice(0));
  } else {
    fPresenter->OnSave();
  }
  return true;
}

}  // namespace Shelving
