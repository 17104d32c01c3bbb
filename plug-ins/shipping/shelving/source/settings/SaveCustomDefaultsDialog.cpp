/*
 * Runs the dialog that asks for a name and a place, document or library, for saving custom
 * defaults. The view turns control events into presenter calls; the presenter updates the request,
 * reads and creates folders through fFolders, and then sets the view's controls to match. The
 * folder path is kept innermost first, so entry 0 is the current folder and the last entry is the
 * document. Rows are known by their index in the folder's list of names, with -1 for no selection.
 */
#include "SaveCustomDefaultsDialog.h"

#include <algorithm>
#include <memory>

#include "DialogPreferences.h"
#include "EnterUniqueNameDialog.h"
#include "HostAdapters.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "StringResLoader.h"

namespace Shelving {

using namespace YDFC::YDUI;

namespace {
constexpr uint16_t kTexts = 11037;
constexpr int16_t kHelpTexts = 11050;
constexpr uint16_t kContextHelp = 11004;
constexpr uint16_t kAlerts = 11038;
const char* kPreferences = "Brantwick/SaveCustomDefaultsDialogView";
// Each call makes a new preferences object, and the unique_ptr frees it at the end of the
// statement that uses it.
std::unique_ptr<IDialogPreferences> Preferences() {
  return std::unique_ptr<IDialogPreferences>(CreateDialogPreferences(TXString(kPreferences)));
}
}  // namespace

KDObjectHandle ObjectHandleFinderByName::Find(const TXString& name) const { return gSDK->GetNamedObject(name); }

TXString SaveCustomDefaultsDialogPresenter::Text(int16_t index) const {
  return StringResLoader(kTexts, fVariant).LoadString(index);
}

TXString SaveCustomDefaultsDialogPresenter::DocumentName() const { return RJDocument().GetDocumentName(); }

void SaveCustomDefaultsDialogPresenter::Initialise() {
  int32_t stored = 0;
  Preferences()->GetInt(TXString("SaveIn"), stored);
  // The unsigned comparison rejects negative numbers too: a stored -1 becomes 4294967295 and falls
  // back to 0, the document, as does a stored 5.
  fRequest.saveTarget = uint32_t(stored) <= 1 ? stored : 0;
  if (fView) {
    fView->SetDocumentRadio(fRequest.saveTarget == 0);
    fView->SetLibraryRadio(fRequest.saveTarget == 1);
  }
  // With an empty path this makes the document's name both the root and the current folder.
  // CreateFolder later recognises the top level by that name.
  fRequest.folderPath.Append(DocumentName());
  fRequest.currentFolder = fRequest.folderPath[0];
  if (fView) {
    fView->SetPathItems(fRequest.folderPath);
    fView->AddListColumn(Text(9), 256);
  }
  TXStringArray top;
  fFolders.GetTopLevelFolderNames(top);
  if (fView) {
    // The index stored with a row is later looked up in what GetSubfolderNames returns for the
    // document's name, so both lists must have the same order.
    for (size_t i = 0; i < top.GetSize(); ++i) fView->AddRow(top[i], int32_t(i));
    fView->TurnOnListOption();
  }
  // The same text that CreateDialogLayout puts in the name field, so request and field agree
  // before anything is typed.
  fRequest.name = Text(12);
  UpdateView();
}

// Brings the enabled state of the controls in line with the request, so it has to follow each
// change to the name, the target or the selection. Path, list and folder buttons apply to the
// document alone, and Open also needs a selected row.
void SaveCustomDefaultsDialogPresenter::UpdateView() {
  if (!fView) return;
  fView->EnableOK(!fRequest.name.IsEmpty());
  const bool document = fRequest.saveTarget == 0;
  fView->EnablePath(document);
  fView->EnableList(document);
  fView->EnableNewFolder(document);
  fView->EnableOpen(document && fRequest.selectedSubfolder != -1);
}

// Remembers the target that Initialise reads the next time the dialog opens.
void SaveCustomDefaultsDialogPresenter::Finish() { Preferences()->SetInt(TXString("SaveIn"), fRequest.saveTarget); }

void SaveCustomDefaultsDialogPresenter::OnNameTyped(const TXString& name) {
  fRequest.name = name;
  UpdateView();
}

void SaveCustomDefaultsDialogPresenter::OnTargetChosen(int32_t target) {
  fRequest.saveTarget = target;
  UpdateView();
}

// Refills the list for the current folder but leaves selectedSubfolder as it is. The old index
// means nothing in a new list, so callers have to reset it or set it anew.
void SaveCustomDefaultsDialogPresenter::ShowSubfolders() {
  TXStringArray names;
  fFolders.GetSubfolderNames(fRequest.currentFolder, names);
  if (!fView) return;
  fView->DeleteAllRows();
  for (size_t i = 0; i < names.GetSize(); ++i) fView->AddRow(names[i], int32_t(i));
}

void SaveCustomDefaultsDialogPresenter::OnPathItemChosen(int32_t index) {
  if (index < 0 || size_t(index) >= fRequest.folderPath.GetSize()) return;
  // Read before the erase shifts the entries. With the path Drawers, Kitchen, Plan and index 1,
  // Kitchen becomes current and the path shrinks to Kitchen, Plan; index 0 keeps the path and
  // reloads the list.
  fRequest.currentFolder = fRequest.folderPath[size_t(index)];
  fRequest.folderPath.Erase(0, size_t(index));
  // The rows shown are of another folder now: none of them is selected.
  // A selection kept from the folder left would let Open enter whatever
  // folder of the new list has the old row's index, a folder the user did
  // not pick; the controls follow the cleared selection.
  fRequest.selectedSubfolder = -1;
  if (fView) fView->SetPathItems(fRequest.folderPath);
  ShowSubfolders();
  UpdateView();
}

void SaveCustomDefaultsDialogPresenter::OnListEvent(int32_t row, bool enter) {
  if (enter) {
    // Entering with no row selected changes nothing in the request. Without entering, -1 is stored
    // and clears the selection.
    if (row != -1) {
      fRequest.selectedSubfolder = row;
      EnterSelectedSubfolder();
      return;
    }
  } else {
    fRequest.selectedSubfolder = row;
  }
  UpdateView();
}

void SaveCustomDefaultsDialogPresenter::EnterSelectedSubfolder() {
  TXStringArray names;
  fFolders.GetSubfolderNames(fRequest.currentFolder, names);
  const int32_t row = fRequest.selectedSubfolder;
  // The names were read afresh, so the row is checked against the current list; an index outside
  // it leaves path and selection unchanged.
  if (row < 0 || size_t(row) >= names.GetSize()) return;
  // Goes to the front to keep the path innermost first: entering Drawers from Kitchen, Plan gives
  // Drawers, Kitchen, Plan.
  fRequest.folderPath.Prepend(names[size_t(row)]);
  fRequest.currentFolder = fRequest.folderPath[0];
  if (fView) fView->SetPathItems(fRequest.folderPath);
  ShowSubfolders();
  // The row belonged to the parent's list. It is cleared before UpdateView so that Open is
  // disabled until a row of the new list is picked.
  fRequest.selectedSubfolder = -1;
  UpdateView();
}

void SaveCustomDefaultsDialogPresenter::OnNewFolder() {
  TXString name;
  if (RunEnterUniqueNameDialog(name)) CreateFolder(name);
}

void SaveCustomDefaultsDialogPresenter::CreateFolder(const TXString& name) {
  // The document's name in the path stands for the top level and is not a folder itself, so
  // folders there are created without a parent.
  if (fRequest.currentFolder.EqualNoCase(DocumentName()))
    fFolders.CreateFolder(name);
  else
    fFolders.CreateFolderIn(name, fRequest.currentFolder);
  ShowSubfolders();
  TXStringArray names;
  fFolders.GetSubfolderNames(fRequest.currentFolder, names);
  // Where the new folder lands in the list is not known beforehand, so it is searched for by name.
  // Its row is then selected, which lets Open enter it directly.
  const int64_t row = names.Find(name, false);
  if (row >= 0) {
    fRequest.selectedSubfolder = int32_t(row);
    if (fView) fView->SelectRow(int32_t(row));
  }
  if (fView) fView->FocusName();
  UpdateView();
}

bool SaveCustomDefaultsDialogPresenter::OnOK() {
  // Any named object of the document blocks the name, whatever its type. For the library no
  // look-up is made here.
  if (fRequest.saveTarget == 0 && fFinder.Find(fRequest.name)) {
    gSDK->ShowAlert(StringResLoader(kAlerts).LoadString(4), StringResLoader(kAlerts).LoadString(5), false, TXString(),
                    TXString(), TXString());
    return false;
  }
  return true;
}

SaveCustomDefaultsDialogView::SaveCustomDefaultsDialogView(SaveCustomDefaultsDialogPresenter& presenter,
                                                           uint16_t variant)
    : fPresenter(&presenter), fVariant(variant) {
  fDialog = this;
  // The control IDs handled in EventMap go up to 19, so IDs drawn later start above them.
  SetNextControlID(20);
  fPresenter->SetView(this);
  SetSavedSettingsTag(TXString("Brantwick"), TXString("SaveCustomDefaultsDialogView"));
}

TXString SaveCustomDefaultsDialogView::Text(int16_t index) const {
  return StringResLoader(kTexts, fVariant).LoadString(index);
}

bool SaveCustomDefaultsDialogView::CreateDialogLayout() {
  if (!CreateLayout(Text(1), Text(2), Text(3), true, false, false)) return false;
  fBrowser.SetListDialog(YDDialog::GetDialogID());
  // Both labels get the width of the longer text, so the fields to their right start in one
  // column: lengths 5 and 11 give 11 for both.
  const int16_t labelWidth = int16_t(std::max(Text(4).GetLength(), Text(8).GetLength()));
  // Creation stops at the first control that fails, and nothing is arranged then. The layout calls
  // below need the controls to exist.
  if (!fNameLabel.CreateControl(this, Text(4), labelWidth) || !fName.CreateControl(this, Text(12), 30, 1) ||
      !fTargetGroup.CreateControl(this, Text(5), true) || !fIntoDocument.CreateControl(this, Text(6)) ||
      !fIntoLibrary.CreateControl(this, Text(7)) || !fPathLabel.CreateControl(this, Text(8), labelWidth) ||
      !fPath.CreateControl(this, 30, false, 0) || !fList.CreateControl(this, 30, 20) ||
      !fNewFolder.CreateControl(this, Text(10)) || !fOpen.CreateControl(this, Text(11)))
    return false;
  AddFirstLayoutControl(fTargetGroup);
  fTargetGroup.AddFirstGroupControl(fIntoDocument);
  AddBelowControl(fIntoDocument, fIntoLibrary, 0, 0);
  AddBelowControl(fTargetGroup, fNameLabel, 0, 0);
  AddRightControl(fNameLabel, fName, 0, 0);
  AddBelowControl(fNameLabel, fPathLabel, 0, 0);
  AddRightControl(fPathLabel, fPath, 0, 0);
  AddBelowControl(fPathLabel, fList, 0, 0);
  AddBelowControl(fList, fNewFolder, 0, 0);
  AddRightControl(fNewFolder, fOpen, 0, 0);
  // These four share alignment group 5, so their left edges line up although they stand in
  // different rows.
  for (YDControl* c : std::initializer_list<YDControl*>{&fTargetGroup, &fName, &fPath, &fList}) c->AlignLeftEdge(5, 1);
  SetDefaultButtonHelpText(kHelpTexts, 1);
  SetCancelButtonHelpText(kHelpTexts, 2);
  fIntoDocument.SetHelpTextFromResource(kHelpTexts, 3);
  fIntoLibrary.SetHelpTextFromResource(kHelpTexts, 4);
  fName.SetHelpTextFromResource(kHelpTexts, 5);
  fPath.SetHelpTextFromResource(kHelpTexts, 6);
  fList.SetHelpTextFromResource(kHelpTexts, 7);
  fNewFolder.SetHelpTextFromResource(kHelpTexts, 8);
  fOpen.SetHelpTextFromResource(kHelpTexts, 9);
  return true;
}

void SaveCustomDefaultsDialogView::OnInitializeContent() {
  ViewBasedDialog::OnInitializeContent();
  // Initialise fills the path, the list and the radio buttons, so it waits until the base has
  // initialised the dialog's content.
  fPresenter->Initialise();
}

void SaveCustomDefaultsDialogView::OnSetDownEvent() {
  fPresenter->Finish();
  ViewBasedDialog::OnSetDownEvent();
}

TEventDispatchMap<SaveCustomDefaultsDialogView>& SaveCustomDefaultsDialogView::EventMap() {
  using View = SaveCustomDefaultsDialogView;
  TEventDispatchMap<View>* map = nullptr;
  // The handlers are added just when MakeEventDispatchMap returns true; otherwise the map is
  // returned as it stands. A new control needs an entry here, or DispatchEvent ignores it.
  if (MakeEventDispatchMap<View>(fEventMap, map)) {
    AddDispatchEvent<View>(*map, 14, &View::OnNameEvent);
    AddDispatchEvent<View>(*map, 12, &View::OnIntoDocumentEvent);
    AddDispatchEvent<View>(*map, 13, &View::OnIntoLibraryEvent);
    AddDispatchEvent<View>(*map, 15, &View::OnPathEvent);
    AddDispatchEvent<View>(*map, 19, &View::OnListEvent);
    AddDispatchEvent<View>(*map, 16, &View::OnNewFolderEvent);
    AddDispatchEvent<View>(*map, 17, &View::OnOpenEvent);
  }
  return *map;
}

// Events of controls the map does not hold are ignored; OK and Cancel are
// the dialog's own buttons and go to its base.
void SaveCustomDefaultsDialogView::DispatchEvent(TControlID controlID, YDDialogEventArgs& eventArgs) {
  if (controlID <= 2) {
    ViewBasedDialog::DispatchEvent(controlID, eventArgs);
    return;
  }
  TEventDispatchMap<SaveCustomDefaultsDialogView>& map = EventMap();
  // An entry has separate slots for ordinary and list browser handlers, so finding the ID is not
  // enough: the slot itself is tested before the call.
  if (auto it = map.find(controlID); it != map.end() && it->second.eventHandler)
    (this->*(it->second.eventHandler))(controlID, eventArgs);
}

void SaveCustomDefaultsDialogView::DispatchListBrowserEvent(TControlID controlID, YDListBrowserEventArgs& eventArgs) {
  TEventDispatchMap<SaveCustomDefaultsDialogView>& map = EventMap();
  if (auto it = map.find(controlID); it != map.end() && it->second.listBrowserHandler)
    (this->*(it->second.listBrowserHandler))(controlID, eventArgs);
}

void SaveCustomDefaultsDialogView::OnNameEvent(TControlID, YDDialogEventArgs& eventArgs) {
  if (eventArgs.GetEventData() == 0) fPresenter->OnNameTyped(fName.GetEditText());
}
void SaveCustomDefaultsDialogView::OnIntoDocumentEvent(TControlID, YDDialogEventArgs&) {
  // Acts for the button that is on, so an event from one that is off cannot overwrite the target.
  if (fIntoDocument.GetState()) fPresenter->OnTargetChosen(0);
}
void SaveCustomDefaultsDialogView::OnIntoLibraryEvent(TControlID, YDDialogEventArgs&) {
  if (fIntoLibrary.GetState()) fPresenter->OnTargetChosen(1);
}
void SaveCustomDefaultsDialogView::OnPathEvent(TControlID, YDDialogEventArgs&) {
  fPresenter->OnPathItemChosen(fPath.GetSelectedIndex());
}
void SaveCustomDefaultsDialogView::OnListEvent(TControlID, YDDialogEventArgs& eventArgs) {
  const int16_t first = fList.GetFirstSelectedRow();
  // Hands on the data stored with the row, which is the index into the folder names, rather than
  // the row's place in the control. A negative event code is what the presenter takes as entering
  // the folder.
  const int32_t row = first >= 0 ? fList.GetRowData(first) : -1;
  fPresenter->OnListEvent(row, eventArgs.IsNegativeCode());
}
void SaveCustomDefaultsDialogView::OnNewFolderEvent(TControlID, YDDialogEventArgs&) { fPresenter->OnNewFolder(); }
void SaveCustomDefaultsDialogView::OnOpenEvent(TControlID, YDDialogEventArgs&) { fPresenter->OnOpen(); }

void SaveCustomDefaultsDialogView::TurnOnListOption() {
  JD_SetListBrowserOption(gHostCallBack, YDDialog::GetDialogID(), fList.GetControlID(), true);
}

void SaveCustomDefaultsDialogView::FocusName() {
  // 14 is the name field, as in EventMap. Its text is selected so that typing replaces it.
  gSDK->ActivateEditField(YDDialog::GetDialogID(), 14);
  fName.SelectText();
}

void SaveCustomDefaultsDialogView::SetPathItems(const TXStringArray& items) {
  fPath.DeleteAllItems();
  for (size_t i = 0; i < items.GetSize(); ++i) fPath.AddItem(items[i]);
  // Item 0 is the current folder. Items keep the order of the path, which lets OnPathItemChosen
  // use the selected index as a path index.
  fPath.SelectItem(0);
}

void SaveCustomDefaultsDialogView::SelectRow(int32_t row) {
  // Clears earlier selections first, since OnListEvent reads the first selected row and could
  // otherwise report an old one above the new.
  fList.DeselectAllRows();
  fList.SetRowSelection(int16_t(row), true);
}

bool RunSaveCustomDefaultsDialog(CustomDefaultRequest& request, uint16_t variant) {
  // Declared before the dialog so that it outlives it: the view keeps a pointer to the presenter.
  // Both get the same variant and so load the same texts.
  SaveCustomDefaultsDialogPresenter presenter(request, variant);
  SaveCustomDefaultsDialogView dialog(presenter, variant);
  return dialog.RunDialogLayout(StringResLoader::GetLoader(kContextHelp)->LoadString(10)) == 1;
}

}  // namespace Shelving
