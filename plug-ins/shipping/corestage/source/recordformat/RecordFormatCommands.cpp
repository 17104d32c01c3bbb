// Merge Record Format and Split Record Format: the menu commands, each one
// undo step, and their dialogs.
#include "recordformat/RecordFormatCommands.h"

#include <new>

#include "CFormatString.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "CJDDataContainers.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace {

constexpr int16_t kUndoKind = 21;
constexpr int16_t kSplitStrings = 12100;
constexpr int16_t kSplitColumns = 12102;
constexpr int16_t kMergeStrings = 12200;

TXString Text(int16_t list, int16_t index) { return TXIndexedResourceString(list, index, 2); }

TXString FormatName(KDObjectHandle h) {
  TXString name;
  gSDK->GetObjectName(h, name);
  return name;
}

void Inform(const TXString& text) { YDFC::YDUI::YDDialog::AlertInform(text, TXString(), false); }

// Closes any event still open before beginning a new one, so that the command's changes do not
// join an earlier undo step.
void OpenUndoEvent() {
  gSDK->EndPreviousUndoEvent();
  gSDK->BeginUndoEvent(kUndoKind);
}

// Counterpart of OpenUndoEvent for runs that change nothing. Each early return after the event is
// opened passes through here, since an event left open would take in later work.
void DiscardUndoEvent() { gSDK->UndoAndDiscardEvent(); }

}  // namespace

namespace MergeRecordFormat {

namespace {
const YDFC::ExtensionSupport::MenuDefinitionByIndex kMenu{1, 0, kMergeStrings, 1, kMergeStrings, 2, kMergeStrings,
                                                          19, 0, 0, " "};
}

CExtMenuMergeRecordFormat::CExtMenuMergeRecordFormat(CallBackBlock* block) : YDExtensionMenu(block, kMenu) {}

const TXString& CExtMenuMergeRecordFormat::GetUniversalName() {
  // The caller gets a reference, so the name is kept in a member that outlives this call; a local
  // string would dangle.
  fUniversalName = TXString("MergeRecordFormat");
  return fUniversalName;
}

Yardlow::Extension::IMenuEventSink* CExtMenuMergeRecordFormat::CreateMenuEventSink(IYDUnknown* owner) {
  // With std::nothrow a failed allocation hands the caller a null pointer instead of throwing out
  // of the plug-in.
  return new (std::nothrow) CMenuMergeRecordFormat_EventSink(owner);
}

// Opens the undo event, collects the visible non-parametric formats, lets the dialog name two of
// them and hands the names to the list. The event is ended after a merge and discarded on each
// other path.
void CMenuMergeRecordFormat_EventSink::OnExecute() {
  if (!gSDK) return;
  OpenUndoEvent();
  RecordFormatModify::CRecordFormatList list;
  list.CollectFormats(true, true);
  // The dialog keeps only the pointer and reads the list when it runs, so building it before the
  // size checks is harmless. The list is declared first and therefore outlives it.
  CMergeRecordDlg dialog(&list);
  if (list.empty()) {
    Inform(Text(kSplitStrings, 4));
    DiscardUndoEvent();
    return;
  }
  // A merge needs two different formats, so a single one ends the command with its own message.
  // From here on the target menu has at least one entry whichever source is excluded.
  if (list.size() == 1) {
    Inform(Text(kMergeStrings, 4));
    DiscardUndoEvent();
    return;
  }
  if (dialog.RunDialogLayout(TXString("MergeRecordFormat")) != 1) {
    DiscardUndoEvent();
    return;
  }
  TXString source = dialog.GetSourceFormatName(), target = dialog.GetTargetFormatName();
  list.SelectFormat(source);
  list.MergeFormats(source, target, true);
  CFormatString message(Text(kMergeStrings, 7));
  message << source << target;
  Inform(message.Format());
  gSDK->EndUndoEvent();
}

bool CMergeRecordDlg::CreateDialogLayout() { return CreateDialogLayoutFromRsrc(12201); }

void CMergeRecordDlg::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  YDFC::YDUI::YDPullDownMenuCtrl* source = GetPullDownMenuCtrlByID(kSource);
  YDFC::YDUI::YDPullDownMenuCtrl* target = GetPullDownMenuCtrlByID(kTarget);
  if (!source || !target) return;
  source->DeleteAllItems();
  // Entries are added in list order, so an index in the source menu is also a position in fList.
  // FillTargetFormats and OnSourceFormatChanged depend on this.
  for (KDObjectHandle h : *fList) source->AddItem(FormatName(h), -1, 0);
  // Position 0 is excluded because fSourceIndex starts at 0, so the target menu never offers the
  // opening source.
  FillTargetFormats(0);
}

void CMergeRecordDlg::OnDDXInitialize() {
  AddDDX_PulldownMenu(kSource, &fSourceIndex);
  AddDDX_PulldownMenu(kTarget, &fTargetIndex);
}

// Rebuilds the target menu with each listed format except the one at the excluded list position.
// With formats A, B, C and excluded 1 the menu holds A and C, so C has menu index 1 but list
// position 2. That is why the target is later read by its text and not looked up in fList by
// index.
void CMergeRecordDlg::FillTargetFormats(int16_t excluded) {
  YDFC::YDUI::YDPullDownMenuCtrl* target = GetPullDownMenuCtrlByID(kTarget);
  if (!target) return;
  target->DeleteAllItems();
  for (size_t i = 0; i < fList->size(); ++i)
    if (int16_t(i) != excluded) target->AddItem(FormatName((*fList)[i]), -1, 0);
  // Emptying the menu leaves it with no chosen item, and OK would then merge
  // into no format: the source would be deleted with all its values. So the
  // refilled menu keeps a chosen target: the one at the same place, or the
  // first when that place is gone.
  if (fTargetIndex < 0 || fTargetIndex >= target->GetItemCount()) fTargetIndex = 0;
  target->SelectItem(fTargetIndex);
}

void CMergeRecordDlg::OnSourceFormatChanged(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  // The source index can be passed on as a list position; a negative one means no choice and
  // leaves the target menu as it was.
  if (fSourceIndex >= 0) FillTargetFormats(fSourceIndex);
}

void CMergeRecordDlg::OnDefaultButtonEvent() {
  TXString source, target;
  if (auto* c = GetPullDownMenuCtrlByID(kSource)) c->GetItemText(fSourceIndex, source);
  if (auto* c = GetPullDownMenuCtrlByID(kTarget)) c->GetItemText(fTargetIndex, target);
  // The test ignores case, as FindFormat does, so names differing only in case count as the same
  // format. Two empty names are equal too and are refused here.
  if (source.EqualNoCase(target)) {
    if (auto* c = GetPullDownMenuCtrlByID(kTarget)) c->SetFocus();
    Inform(Text(kMergeStrings, 6));
    return;
  }
  // The names are stored only once the pair is accepted, and before the base handler ends the
  // dialog, because OnExecute reads them afterwards.
  fSourceName = source;
  fTargetName = target;
  YDDialog::OnDefaultButtonEvent();
}

EVENT_DISPATCH_MAP_BEGIN(CMergeRecordDlg)
ADD_DISPATCH_EVENT(kSource, OnSourceFormatChanged)
EVENT_DISPATCH_MAP_END

}  // namespace MergeRecordFormat

namespace SplitRecordFormat {

namespace {
const YDFC::ExtensionSupport::MenuDefinitionByIndex kMenu{1, 0, kSplitStrings, 1, kSplitStrings, 2, kSplitStrings,
                                                          19, 0, 0, " "};
// Longer names for the new format are cut to this many characters when OK is pressed.
constexpr size_t kMaxNameLength = 63;
}  // namespace

CExtMenuSplitRecordFormat::CExtMenuSplitRecordFormat(CallBackBlock* block) : YDExtensionMenu(block, kMenu) {}

const TXString& CExtMenuSplitRecordFormat::GetUniversalName() {
  fUniversalName = TXString("SplitRecordFormat");
  return fUniversalName;
}

Yardlow::Extension::IMenuEventSink* CExtMenuSplitRecordFormat::CreateMenuEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CMenuSplitRecordFormat_EventSink(owner);
}

// Follows the same undo pattern as the merge command, but one format is enough here, since the
// second one is created by the split.
void CMenuSplitRecordFormat_EventSink::OnExecute() {
  if (!gSDK) return;
  OpenUndoEvent();
  RecordFormatModify::CRecordFormatList list;
  list.CollectFormats(true, true);
  CSplitRecordDlg dialog(&list);
  if (list.empty()) {
    Inform(Text(kSplitStrings, 4));
    DiscardUndoEvent();
    return;
  }
  if (dialog.RunDialogLayout(TXString("SplitRecordFormat")) != 1) {
    DiscardUndoEvent();
    return;
  }
  // SplitFormat moves whatever fields the list holds and loads none itself. The list still holds
  // the full set shown in the dialog, so it must be narrowed to the chosen fields first.
  list.SetFields(dialog.GetChosenFields());
  list.SplitFormat(dialog.GetSourceFormatName(), dialog.GetNewFormatName());
  CFormatString message(Text(kSplitStrings, 10));
  message << dialog.GetNewFormatName();
  Inform(message.Format());
  gSDK->EndUndoEvent();
}

CSplitRecordDlg::CSplitRecordDlg(RecordFormatModify::CRecordFormatList* list) : fList(list) {
  SetSavedSettingsTag(TXString("CSplitRecordDlg"));
}

bool CSplitRecordDlg::CreateDialogLayout() { return CreateDialogLayoutFromRsrc(12101); }

void CSplitRecordDlg::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  YDFC::YDUI::YDPullDownMenuCtrl* source = GetPullDownMenuCtrlByID(kSource);
  YDFC::YDUI::YDListBrowserCtrl* fields = GetListBrowserCtrlByID(kFields);
  if (!source || !fields) return;
  source->DeleteAllItems();
  for (KDObjectHandle h : *fList) source->AddItem(FormatName(h), -1, 0);
  // With no format there is nothing to show, so the columns are not built and fSourceName stays
  // empty, which OnDefaultButtonEvent refuses.
  if (fList->empty()) return;
  fNoImage = fields->AddImage(1);
  fYesImage = fields->AddImage(6, 7);
  // The mark column offers the two choices "Yes" and "No" with their images:
  // item display type 2, control type 3, edit display type 1.
  YDFC::YDUI::YDListBrowserColumn mark =
      fields->AddColumn(TXIndexedResourceString(kSplitColumns, 1, 1), TXString("columnNum"), 30);
  mark.SetItemDisplayType(2);
  mark.SetControlType(3);
  mark.SetEditDisplayType(1);
  mark.InsertChoice(TXString("Yes"), fYesImage);
  mark.InsertChoice(TXString("No"), fNoImage);
  // The order of the AddColumn calls fixes the column numbers used elsewhere: 0 for the mark, 1
  // for the name, 2 for the type. All three must exist before FillFieldList writes its rows.
  fields->AddColumn(Text(kSplitColumns, 2), TXString("columnName"), 140);
  fields->AddColumn(Text(kSplitColumns, 3), TXString("columnType"), 100);
  FillFieldList(0);
  // No change event has run yet, so the name of the first format is fetched here;
  // OnSourceFormatChanged keeps it current later.
  source->GetItemText(0, fSourceName);
}

void CSplitRecordDlg::OnDDXInitialize() {
  AddDDX_PulldownMenu(kSource, &fSourceIndex);
  AddDDX_EditText(kNewName, &fNewName);
}

// Loads the format at this list position and shows one row for each field. A position out of range
// makes LoadFields keep the fields it had, so the rows then show the previous format again.
void CSplitRecordDlg::FillFieldList(int16_t position) {
  fList->LoadFields(position);
  fList->CopyFieldsTo(fChosenFields);
  YDFC::YDUI::YDListBrowserCtrl* fields = GetListBrowserCtrlByID(kFields);
  if (!fields) return;
  fields->DeleteAllRows();
  for (size_t i = 0; i < fChosenFields.size(); ++i) {
    // The row is created with its 1-based number as text, not with "Yes", so a field counts as
    // unchosen until the user marks it.
    int16_t row = fields->AddRow(TXString::FromInt64(int64_t(i + 1)), 0);
    fields->EnsureRow(row, 1).SetItemText(fChosenFields[i].name);
    fields->EnsureRow(row, 2).SetItemText(fChosenFields[i].typeName);
  }
}

void CSplitRecordDlg::OnSourceFormatChanged(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  // A negative index leaves the name alone, and FillFieldList then keeps the former fields, so
  // name and rows still belong to the same format.
  if (fSourceIndex >= 0)
    if (auto* source = GetPullDownMenuCtrlByID(kSource)) source->GetItemText(fSourceIndex, fSourceName);
  FillFieldList(fSourceIndex);
}

// Starts from the full field list and erases each field whose row is not marked "Yes", returning
// how many are left. With rows A, B, C and only B marked, A and C go and the result is 1.
size_t CSplitRecordDlg::CollectChosenFields() {
  // Copying afresh each time undoes the erasures of an earlier refused OK; otherwise a field
  // marked since then could not come back.
  fList->CopyFieldsTo(fChosenFields);
  YDFC::YDUI::YDListBrowserCtrl* fields = GetListBrowserCtrlByID(kFields);
  if (!fields) return fChosenFields.size();
  for (int16_t i = 0, n = fields->GetNumRows(); i < n; ++i) {
    if (fields->EnsureRow(i, 0).GetItemText().EqualNoCase(TXString("Yes"))) continue;
    TXString name = fields->EnsureRow(i, 1).GetItemText();
    for (auto it = fChosenFields.begin(); it != fChosenFields.end(); ++it)
      if (it->name.EqualNoCase(name)) {
        // erase invalidates the iterator, so the loop must stop here; one row removes at most one
        // field.
        fChosenFields.erase(it);
        break;
      }
  }
  return fChosenFields.size();
}

void CSplitRecordDlg::OnDefaultButtonEvent() {
  // Puts the focus on the control to correct and shows the message. A focus of 0 stands for no
  // control, and the text alone is shown.
  auto refuse = [&](TControlID focus, const TXString& text) {
    if (focus == kNewName) {
      if (auto* c = GetEditTextCtrlByID(kNewName)) c->SetFocus();
    } else if (focus == kSource) {
      if (auto* c = GetPullDownMenuCtrlByID(kSource)) c->SetFocus();
    }
    Inform(text);
  };
  // Cut before the lookup, so that the name tested for a clash is the very name the new format
  // will get. An object of any kind with that name blocks it.
  fNewName.Truncate(kMaxNameLength);
  if (gSDK->GetNamedObject(fNewName)) return refuse(kNewName, TXIndexedResourceString("Yardlow", 600, 289, 2));
  if (fSourceName.IsEmpty()) return refuse(kSource, Text(kSplitStrings, 6));
  if (fNewName.IsEmpty()) return refuse(kNewName, Text(kSplitStrings, 7));
  size_t chosen = CollectChosenFields();
  YDFC::YDUI::YDListBrowserCtrl* fields = GetListBrowserCtrlByID(kFields);
  // At least one field must stay behind and at least one must move. With three rows, 3 chosen
  // gives string 8, 0 gives string 9, and 1 or 2 go through.
  if (fields && chosen == size_t(fields->GetNumRows())) return refuse(0, Text(kSplitStrings, 8));
  if (chosen == 0) return refuse(0, Text(kSplitStrings, 9));
  YDDialog::OnDefaultButtonEvent();
}

EVENT_DISPATCH_MAP_BEGIN(CSplitRecordDlg)
ADD_DISPATCH_EVENT(kSource, OnSourceFormatChanged)
EVENT_DISPATCH_MAP_END

}  // namespace SplitRecordFormat
