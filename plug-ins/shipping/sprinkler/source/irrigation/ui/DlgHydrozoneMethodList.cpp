/*
 * Lets the user edit a working copy of the method names and of the current method, both taken in
 * by the constructor and copied out by GetResult. A change to the names goes into fMethods first
 * and FillList then rebuilds the rows from it, so a row's index is also the name's index in the
 * vector. The drop handling depends on that match. Adding and renaming share AskName, which
 * prompts for the text and turns down a name already shown.
 */
#include "ui/DlgHydrozoneMethodList.h"

#include <utility>

#include "CFormatString.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/ui/CStandardEditTextBoxDlg.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace Irrigation::UI {

namespace {

TXString Text(const char* key) { return TXString(TXModuleStringResource("DlgHydrozoneMethodList", key, 2)); }


}  // namespace

CDlgHydrozoneMethodList::CDlgHydrozoneMethodList(const std::vector<TXString>& methods, const TXString& current)
    : fMethods(methods), fCurrent(current) {
  SetSavedSettingsTag(TXString("sprinkler"), TXString("DlgHydrozoneMethodList"));
}

CDlgHydrozoneMethodList::~CDlgHydrozoneMethodList() = default;

// Copies the working values out however the dialog closed, so a caller that wants Cancel to
// discard the edits must call this after a confirmed close and not otherwise.
void CDlgHydrozoneMethodList::GetResult(std::vector<TXString>& methods, TXString& current) const {
  methods = fMethods;
  current = fCurrent;
}

bool CDlgHydrozoneMethodList::CreateDialogLayout() {
  return CreateDialogLayoutFromYDR("sprinkler/DialogLayout/DlgHydrozoneMethodList.ys");
}

TXString CDlgHydrozoneMethodList::DisplayText(const TXString& name) {
  TXString text(TXModuleStringResource("ExtZoneHydro", name.GetStdString().c_str(), 1));
  return text.IsEmpty() ? name : text;
}

// Compares with the display form of each name, not the stored one, so typing the displayed text of
// a stored name counts as a duplicate too.
bool CDlgHydrozoneMethodList::IsShown(const TXString& text) const {
  for (const TXString& m : fMethods)
    if (DisplayText(m) == text) return true;
  return false;
}

void CDlgHydrozoneMethodList::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kList);
  if (!list) return;
  YDFC::YDUI::YDListBrowserColumn number = list->AddColumn(Text("LBCol_Num"), TXString("NumColumn"), 40);
  list->AddColumn(Text("LBCol_Name"), TXString("NameColumn"), 190);
  number.SetColumnType(6);
  JD_Routine1116(gHostCallBack, GetDialogID(), kList, 0);
  list->Set1093(true);
  list->Set1075(true);
  // Rows come last: FillList writes the names into column 1, which has to exist by then.
  FillList();
}

void CDlgHydrozoneMethodList::FillList() {
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kList);
  if (!list) return;
  // Starting from an empty list keeps the new row indices in step with fMethods.
  list->DeleteAllRows();
  int16_t selected = -1;
  for (size_t i = 0; i < fMethods.size(); ++i) {
    CFormatString number(TXString("%d"));
    // Numbering is one-based: the name at index 0 is shown as 1.
    number << int32_t(i + 1);
    const int16_t row = list->AddRow(number.Format());
    list->EnsureRow(row, 1).SetItemText(fMethods[i]);
    // If two entries equal the current name, the later row ends up selected.
    if (fMethods[i] == fCurrent) selected = row;
  }
  // A current method that is not among the names leaves selected at -1, and no row is highlighted.
  if (selected >= 0) list->SetRowSelection(selected, true);
}

void CDlgHydrozoneMethodList::OnUpdateUI() {
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kList);
  // A list control that can't be found counts as no selection, which disables both buttons.
  const bool any = list && list->GetFirstSelectedRow() != -1;
  EnableControl(kEdit, any);
  EnableControl(kDelete, any);
}

TXString CDlgHydrozoneMethodList::SelectedName() {
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kList);
  const int16_t row = list ? list->GetFirstSelectedRow() : int16_t(-1);
  return row < 0 ? TXString() : list->EnsureRow(row, 1).GetItemText();
}

EVENT_DISPATCH_MAP_BEGIN(CDlgHydrozoneMethodList)
ADD_DISPATCH_EVENT(kList, OnListEvent)
ADD_DISPATCH_EVENT(kAdd, OnAddMethod)
ADD_DISPATCH_EVENT(kEdit, OnEditMethod)
ADD_DISPATCH_EVENT(kDelete, OnDeleteMethod)
EVENT_DISPATCH_MAP_END

// Rows dropped onto a row swap the dragged name with the one dropped on
// (the rows between stay); any other event makes the selected row's name
// the current method.
void CDlgHydrozoneMethodList::OnListEvent(TControlID, YDFC::YDUI::YDDialogEventArgs& args) {
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kList);
  if (!list) return;
  int64_t row = -1, column = -1;
  const int32_t type = args.GetListBrowserEventInfo(row, column);
  // On a drop the event reports the target row, while the dragged one is taken from the selection.
  const int16_t selected = list->GetFirstSelectedRow();
  if (args.IsListBrowserDropEvent()) {
    // The sign tests come before the casts, since -1 cast to size_t would turn into a huge index.
    if (row >= 0 && size_t(row) < fMethods.size() && selected >= 0 && size_t(selected) < fMethods.size() &&
        selected != row) {
      std::swap(fMethods[size_t(row)], fMethods[size_t(selected)]);
      // The refill selects the row of the current method again, which need not be the name just
      // dragged.
      FillList();
    }
    // Leaving here keeps a drop from changing the current method.
    return;
  }
  if (selected >= 0) fCurrent = list->EnsureRow(selected, 1).GetItemText();
}

bool CDlgHydrozoneMethodList::AskName(const char* titleKey, const TXString& initial, TXString& out) {
  YDFC::YDUI::CStandardEditTextBoxDlg ask(Text(titleKey), Text("AddEditDlg_Label"), initial, Text("ok_button"),
                                          Text("cancel_button"));
  ask.SetNoValidation(false);
  if (ask.RunDialogLayout(TXString("HydrozoneMethodListAddDlg")) != 1) return false;
  // The typed text is stored before the duplicate test, so out may have changed even when the
  // result is false; callers must go by the result.
  out = ask.GetText();
  if (IsShown(out)) {
    gSDK->ShowAlert(Text("AddEditDlg_DuplicateAlert"), TXString(), false, TXString(), TXString(), TXString());
    return false;
  }
  return true;
}

void CDlgHydrozoneMethodList::OnAddMethod(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  TXString name;
  if (!AskName("AddDlg_Title", TXString(), name)) return;
  // New names go to the end and the current method stays as it was.
  fMethods.push_back(name);
  FillList();
}

// Every name shown as the old text takes the new one; an unchanged name or
// one differing only in letter case is refused as a duplicate.
void CDlgHydrozoneMethodList::OnEditMethod(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kList);
  if (!list || list->GetFirstSelectedRow() < 0) return;
  // Read before the prompt; the loop below needs the old text to find the entries to rename.
  const TXString old = SelectedName();
  TXString name;
  if (!AskName("EditDlg_Title", old, name)) return;
  for (TXString& m : fMethods)
    if (DisplayText(m) == old) m = name;
  FillList();
}

void CDlgHydrozoneMethodList::OnDeleteMethod(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kList);
  if (!list || list->GetFirstSelectedRow() < 0) return;
  if (AlertQuestion(Text("DeleteDlg_Alert"), TXString(), 0, TXString(), TXString(), TXString(), TXString()) != 1)
    return;
  const TXString shown = SelectedName();
  for (auto it = fMethods.begin(); it != fMethods.end(); ++it)
    if (DisplayText(*it) == shown) {
      fMethods.erase(it);
      // One entry is removed per confirmation. The loop must also stop here because erase
      // invalidates the iterator.
      break;
    }
  FillList();
}

}  // namespace Irrigation::UI
