// The saved-settings manager and its two standard dialogs.
#include "ydfc/ui/CSavedSettingsManager.h"

#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace YDFC::YDUI {

namespace {

// The three string files are used apart: kManagerStrings for alerts and questions that either
// dialog can raise, kSaveStrings for the title of the rename prompt, kManageStrings for the manage
// dialog's columns and messages.
constexpr const char* kManagerStrings = "Yardlow/Strings/DefaultDialog_SavedSettingsManager.ydstrings";
constexpr const char* kSaveStrings = "Yardlow/Strings/DefaultDialog_SaveSettings.ydstrings";
constexpr const char* kManageStrings = "Yardlow/Strings/DefaultDialog_ManageSets.ydstrings";
// kNameField belongs to the name dialog, while kList, kRename and kDelete belong to the manage
// dialog. The number 5 can therefore stand for both kNameField and kRename, because the two are
// looked up in different dialogs.
constexpr TControlID kNameField = 5;
constexpr TControlID kList = 4;
constexpr TControlID kRename = 5;
constexpr TControlID kDelete = 6;

TXString Text(const char* file, const char* key) {
  TXResourceString s(file, key, 0);
  return TXString(s.GetText());
}

void Alert(const TXString& text) {
  // Without gSDK the message is dropped silently, so callers cannot take the return as proof that
  // the user saw it.
  if (gSDK) gSDK->ShowAlert(text, TXString(), false, TXString(), TXString(), TXString());
}

// The replace question goes to the host's own two-button question.
bool AskReplace() {
  TXString question = Text(kManagerStrings, "setAlreadyExists") + TXString("\n") +
                      Text(kManagerStrings, "questionReplaceSet");
  const TXString none;
  // Only the answer 1 means replace. Without gSDK the result is false, so an existing set is not
  // replaced unasked.
  return gSDK && gSDK->ShowAlertQuestion(question, none, 0, none, none, none, none, none, none, none) == 1;
}

// Empty, or holding a character a set name cannot: alert and false.
bool ValidName(const TXString& name) {
  // Callers pass names from GetSettingsName, which are already trimmed, so a name of nothing but
  // spaces arrives here empty and is refused.
  if (name.IsEmpty()) {
    Alert(Text(kManagerStrings, "errorStringEmpty"));
    return false;
  }
  if (name.FindOneOf(TXString("\\/:*\"<>|"), 0) >= 0) {
    Alert(Text(kManagerStrings, "errorSpecialCharacter"));
    return false;
  }
  return true;
}

// Gives the index of the first match, or names.size() when there is none. Callers must compare
// with the size before they index or erase.
size_t FindName(const std::vector<TXString>& names, const TXString& name) {
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) return i;  // without regard to case
  return names.size();
}

}  // namespace

// ---- the manager ----

void CSavedSettingsManager::SaveSettings(NameTest exists, SaveFunction save) {
  // Runs in two stages: first a free default name is sought, then the name dialog is repeated
  // until a save succeeds or the user leaves it. Both callbacks may be empty: without exists every
  // name counts as free, and without save every attempt ends in the error alert.
  TXString defaultName;
  const TXString pattern = Text(kManagerStrings, "defaultSettingsName");
  for (uint16_t n = 1;; ++n) {
    TXString number = TXString::FromInt64(n);
    // Numbers below 10 get a leading space so that they take two characters: 3 becomes " 3", 12
    // stays "12".
    if (n < 10) number = TXString(" ") + number;
    // Each round starts again from the pattern, because Replace uses up the #N# marker in
    // defaultName.
    defaultName = pattern;
    defaultName.Replace(TXString("#N#"), number, false);
    // The last 16-bit number ends the count even when its name is taken:
    // counting on would wrap round and never end when every name is taken.
    if (!exists || !exists(defaultName) || n == 65535) break;
  }
  CSaveSettingsDefaultDlg dlg;
  for (;;) {
    // Every retry offers the default name again, not the name that was just refused.
    dlg.SetSettingsName(defaultName);
    if (dlg.RunDialogLayout(TXString("SaveSettings")) != 1) return;
    TXString name = dlg.GetSettingsName();
    if (!ValidName(name)) continue;
    // Declining to replace leads back to the dialog instead of giving up the save.
    if (exists && exists(name) && !AskReplace()) continue;
    if (save && save(name)) return;
    Alert(Text(kManagerStrings, "errorSavingSet"));
  }
}

void CSavedSettingsManager::ManageSets(const std::vector<TXString>& names, RenameFunction rename,
                                       DeleteFunction remove, const std::vector<TXString>& secondColumn,
                                       const TXString& secondColumnTitle) {
  // The dialog only records what the user wants in a list of changes. The rename and remove
  // callbacks run here, after it has closed with 1, so any other way of closing leaves the stored
  // sets as they were.
  CManageSetsDefaultDlg dlg;
  dlg.SetSetNames(names);
  dlg.SetSecondColumnValues(secondColumn);
  dlg.SetSecondColumnTitle(secondColumnTitle);
  if (dlg.RunDialogLayout(TXString("SaveSettings")) != 1) return;
  std::vector<SSetChange> changes;
  dlg.GetChanges(changes);
  // The changes must be replayed in the order they were recorded, since later ones build on
  // earlier ones: after A is renamed to B and B is then deleted, the delete only finds its set
  // once the rename has run. A failed change, or one whose callback is empty, raises an alert and
  // the loop goes on with the next.
  for (const SSetChange& c : changes) {
    if (c.action == SSetChange::kDelete && !(remove && remove(c.name)))
      Alert(Text(kManagerStrings, "errorDeletingSet"));
    if (c.action == SSetChange::kRename && !(rename && rename(c.name, c.newName)))
      Alert(Text(kManagerStrings, "errorRenamingSet"));
  }
}

// ---- the name dialog ----

CSavedSettingsManager::CSaveSettingsDefaultDlg::CSaveSettingsDefaultDlg() {
  SetSavedSettingsTag(TXString("Yardlow"), TXString("SaveSettingsDefaultDialog"));
}

TXString CSavedSettingsManager::CSaveSettingsDefaultDlg::GetSettingsName() const {
  // The trimming works on a copy, so fEnteredName keeps the text exactly as the data exchange
  // delivered it.
  TXString name = fEnteredName;
  name.Trim();
  return name;
}

bool CSavedSettingsManager::CSaveSettingsDefaultDlg::CreateDialogLayout() {
  return CreateDialogLayoutFromYDR("Yardlow/DialogLayout/DefaultDialog_SaveSettings.ys");
}

void CSavedSettingsManager::CSaveSettingsDefaultDlg::OnInitializeContent() {
  // The base class goes first, then the title and the starting name are put in. The name goes in
  // through fInitialName but comes back through fEnteredName, which OnDDXInitialize binds to the
  // same field.
  YDDialog::OnInitializeContent();
  if (!fTitle.IsEmpty()) YDDialog::SetDialogTitle(fTitle);
  if (YDEditTextCtrl* field = GetEditTextCtrlByID(kNameField)) field->SetText(fInitialName);
}

void CSavedSettingsManager::CSaveSettingsDefaultDlg::OnDDXInitialize() { AddDDX_EditText(kNameField, &fEnteredName); }

EVENT_DISPATCH_MAP_BEGIN(CSavedSettingsManager::CSaveSettingsDefaultDlg)
EVENT_DISPATCH_MAP_END

// ---- the manage dialog ----

CSavedSettingsManager::CManageSetsDefaultDlg::CManageSetsDefaultDlg() {
  SetSavedSettingsTag(TXString("Yardlow"), TXString("ManageSetsDefaultDialog"));
}

bool CSavedSettingsManager::CManageSetsDefaultDlg::CreateDialogLayout() {
  return CreateDialogLayoutFromYDR("Yardlow/DialogLayout/DefaultDialog_ManageSets.ys");
}

void CSavedSettingsManager::CManageSetsDefaultDlg::FillRows() {
  YDListBrowserCtrl* list = GetListBrowserCtrlByID(kList);
  if (!list) return;
  // Row i shows fNames[i], and fValues[i] belongs in its second column. Handlers that remove a
  // name must remove the value at the same index too, or the values below it would slide to the
  // wrong names. Names beyond the end of fValues simply get no second text.
  for (const TXString& name : fNames) list->AddRow(name, 0);
  for (size_t i = 0; i < fNames.size() && i < fValues.size(); ++i)
    list->EnsureRow(int16_t(i), 1).SetItemText(fValues[i]);
}

void CSavedSettingsManager::CManageSetsDefaultDlg::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  YDListBrowserCtrl* list = GetListBrowserCtrlByID(kList);
  if (!list) return;
  // The columns have to exist before FillRows writes into them. The second one is added only when
  // there are values to show, with a standard title if the caller gave none.
  list->AddColumn(Text(kManageStrings, "name"), 200);
  if (!fValues.empty())
    list->AddColumn(fSecondTitle.IsEmpty() ? Text(kManageStrings, "name2") : fSecondTitle, 200);
  FillRows();
}

void CSavedSettingsManager::CManageSetsDefaultDlg::RefreshList() {
  // Rebuilds the rows from fNames and fValues, so the handlers change just those vectors and call
  // this once at the end. The columns are left in place.
  if (YDListBrowserCtrl* list = GetListBrowserCtrlByID(kList)) list->DeleteAllRows();
  FillRows();
}

void CSavedSettingsManager::CManageSetsDefaultDlg::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  // A negative host answer (no such list) counts as no selected row.
  YDListBrowserCtrl* list = GetListBrowserCtrlByID(kList);
  bool selected = list && list->GetNumSelectedRows() != 0;
  EnableControl(kRename, selected);
  EnableControl(kDelete, selected);
}

bool CSavedSettingsManager::CManageSetsDefaultDlg::SelectedNames(std::vector<TXString>& out) {
  // Collects names rather than row numbers, because the handlers erase entries while they work
  // through the selection and row numbers would then point at other sets.
  out.clear();
  std::vector<size_t> rows;
  YDListBrowserCtrl* list = GetListBrowserCtrlByID(kList);
  if (!list || !list->GetSelectedRows(rows)) {
    Alert(Text(kManageStrings, "noItemSelected"));
    return false;
  }
  for (size_t row : rows) out.push_back(list->EnsureRow(int16_t(row), 0).GetItemText());
  return true;
}

void CSavedSettingsManager::CManageSetsDefaultDlg::OnRenameButton(TControlID, YDDialogEventArgs&) {
  std::vector<TXString> selected;
  if (!SelectedNames(selected)) {
    RefreshList();
    return;
  }
  // Each selected set gets its own prompt, and cancelling one moves on to the next instead of
  // ending the whole run.
  for (const TXString& oldName : selected) {
    TXString newName;
    bool entered = false;
    CSaveSettingsDefaultDlg dlg;
    dlg.SetDialogTitle(Text(kSaveStrings, "dialog_title_Rename"));
    for (;;) {
      dlg.SetSettingsName(oldName);
      if (dlg.RunDialogLayout(TXString("SaveSettings")) != 1) break;
      newName = dlg.GetSettingsName();
      if (!ValidName(newName)) continue;
      // Tells a valid name from a cancelled prompt, since both leave the inner loop by break.
      entered = true;
      break;
    }
    // FindName and this test both ignore case, so a new name that differs from the old one only in
    // case records no change.
    if (!entered || newName == oldName) continue;
    size_t existing = FindName(fNames, newName);
    size_t old = FindName(fNames, oldName);
    if (old == fNames.size()) continue;
    if (existing == fNames.size()) {
      fChanges.push_back({fNames[old], SSetChange::kRename, newName});
      fNames[old] = newName;
      continue;
    }
    if (!AskReplace()) continue;
    // The delete must come before the rename, so that the name is free when ManageSets replays the
    // list. With A, B, C and C renamed to A, the changes are delete A, then rename C to A.
    fChanges.push_back({fNames[existing], SSetChange::kDelete, TXString()});
    fChanges.push_back({oldName, SSetChange::kRename, newName});
    // The new name is written before the erase, because the erase shifts later entries and old
    // could then be off by one. In the example existing is 0 and old is 2: A, B, A becomes B, A,
    // and the renamed set keeps its own value.
    fNames[old] = newName;
    fNames.erase(fNames.begin() + long(existing));
    if (existing < fValues.size()) fValues.erase(fValues.begin() + long(existing));
  }
  RefreshList();
}

void CSavedSettingsManager::CManageSetsDefaultDlg::OnDeleteButton(TControlID, YDDialogEventArgs&) {
  const TXString advice = Text(kManageStrings, "adviceAboutChange");
  std::vector<TXString> selected;
  if (!SelectedNames(selected)) {
    RefreshList();
    return;
  }
  for (const TXString& name : selected) {
    // The text is fetched afresh for each name because Replace overwrites the #setname# marker.
    TXString question = Text(kManageStrings, "questionAboutDeleting");
    question.Replace(TXString("#setname#"), name, false);
    // Any answer but 1 keeps this set and goes on to the next selected one.
    if (AlertQuestion(question, advice, 0, TXString(), TXString(), TXString(), TXString()) != 1)
      continue;
    fChanges.push_back({name, SSetChange::kDelete, TXString()});
    size_t at = FindName(fNames, name);
    if (at == fNames.size()) continue;
    fNames.erase(fNames.begin() + long(at));
    if (at < fValues.size()) fValues.erase(fValues.begin() + long(at));
  }
  RefreshList();
}

// Ties the two buttons to their handlers. The ids must match those of the controls in the dialog's
// layout file.
EVENT_DISPATCH_MAP_BEGIN(CSavedSettingsManager::CManageSetsDefaultDlg)
ADD_DISPATCH_EVENT(kRename, OnRenameButton)
ADD_DISPATCH_EVENT(kDelete, OnDeleteButton)
EVENT_DISPATCH_MAP_END

}  // namespace YDFC::YDUI
