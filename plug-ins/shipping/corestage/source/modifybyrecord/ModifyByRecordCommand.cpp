/*
 * Runs the menu command that changes objects according to the values in a record field, and drives
 * its main dialog. The command starts the dialog from the settings last used and, after OK, lets
 * the selection context apply the chosen operation inside one undo event. In the dialog, the scope
 * decides which records are offered, the record decides the fields, and both are handed to the
 * current operation object. A single working set ties this together: the operations read and write
 * their settings through a pointer to it, and the dialog adds its own choices before the set is
 * saved or returned. Changes must therefore run in that order: scope, record, field, operation.
 */
#include "modifybyrecord/ModifyByRecordCommand.h"

#include <new>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/ui/CSavedSettingsManager.h"
#include "ydfc/ui/YDControls.h"

namespace ModifyByRecord {

using namespace Data;
using YDFC::YDUI::YDDialogEventArgs;

namespace {

constexpr int16_t kStrings = 12000, kDialogStrings = 12010, kUndoKind = 21;
const YDFC::ExtensionSupport::MenuDefinitionByIndex kMenu{1, 0, kStrings, 1, kStrings, 2, kStrings,
                                                          17, 0, 0, " "};

TXString Text(int16_t list, int16_t index) { return TXIndexedResourceString(list, index, 2); }

// The field last chosen for a record lives among the set's own values.
TXString FieldKey(const TXString& recordName) { return recordName + TXString("_recordFieldName"); }

}  // namespace

CExtMenuModifyByRecord::CExtMenuModifyByRecord(CallBackBlock* block) : YDExtensionMenu(block, kMenu) {}

// The caller gets a reference to a member, so the text is valid only as long as this object.
const TXString& CExtMenuModifyByRecord::GetUniversalName() {
  fUniversalName = TXString("ModifyByRecMenu");
  return fUniversalName;
}

// Gives a null pointer instead of throwing when memory runs out.
Yardlow::Extension::IMenuEventSink* CExtMenuModifyByRecord::CreateMenuEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CMenuModifyByRecord_EventSink(owner);
}

// The undo event is opened before the dialog and must be closed on both ways out: ended after OK,
// discarded after Cancel. The last used settings are stored only after OK.
void CMenuModifyByRecord_EventSink::RunCommand() {
  if (!gSDK) return;
  LoadSavedSets();
  CSavedSetData start;
  LoadLastUsedSettings(start);
  gSDK->EndPreviousUndoEvent();
  gSDK->BeginUndoEvent(kUndoKind);
  {
    // The context, the operation and its settings belong to the dialog, so they are used while it
    // still exists.
    UI::CModifyByRecDlg dialog(start);
    if (dialog.RunDialogLayout(TXString("ModifyByRecordValue")) == 1) {
      CSavedSetData result;
      // This call also makes the operation write its pending edits into the set, so it is what
      // puts them into the settings stored further down.
      dialog.GetResultSet(result);
      CSelectionContext& context = dialog.GetSelectionContext();
      if (context.HasObjects()) {
        context.Apply(dialog.GetSelectedRecord(), dialog.GetSelectedField(), dialog.GetOperation());
      } else {
        const TXString none;
        gSDK->ShowAlert(Text(kStrings, 4), Text(kStrings, 5), false, none, none, none);
      }
      // The settings of the run are kept even when nothing was changed.
      StoreLastUsedSettings(result);
      gSDK->EndUndoEvent();
    } else {
      gSDK->UndoAndDiscardEvent();
    }
  }
  // Sets saved in the dialog reach the file also after Cancel.
  WriteUserSavedSets();
}

namespace UI {

// Takes the dialog's first state from the given set. Only an applyTo of 1 means the selected
// objects; any other value means all of them. The objects are collected before the record choices,
// as both come from the same context.
CModifyByRecDlg::CModifyByRecDlg(const CSavedSetData& start) : fWorkingSet(start) {
  SetSavedSettingsTag(TXString("Corestage"), TXString("ModifyByRecDlg"));
  const SProcessOptions& options = fWorkingSet.GetProcessOptions();
  fSelectedObjects = options.applyTo == 1;
  fAllObjects = !fSelectedObjects;
  fInsideGroups = options.searchInsideGroups;
  fInsideSymbols = options.searchInsideSymbols;
  fOperationType = fWorkingSet.GetOperationType();
  fContext.Collect(options);
  fContext.CollectRecordChoices(fRecordChoices, false);
}

CModifyByRecDlg::~CModifyByRecDlg() = default;

bool CModifyByRecDlg::CreateDialogLayout() { return CreateDialogLayoutFromRsrc(12010); }

// Binds the menus, the scope and the search boxes to members. The operation buttons are not bound:
// UpdateOperation sets them and OnOperationChosen reads them.
void CModifyByRecDlg::OnDDXInitialize() {
  AddDDX_PulldownMenu(kRecord, &fRecordIndex);
  AddDDX_PulldownMenu(kField, &fFieldIndex);
  AddDDX_RadioButton(kAllObjects, &fAllObjects);
  AddDDX_RadioButton(kSelectedObjects, &fSelectedObjects);
  AddDDX_CheckButton(kInsideGroups, &fInsideGroups);
  AddDDX_CheckButton(kInsideSymbols, &fInsideSymbols);
}

void CModifyByRecDlg::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  // The order matters: the fields depend on the selected record, and the operation is given both
  // as its target.
  FillRecordList();
  FillFieldList();
  FillSavedSetsList();
  UpdateOperation();
}

void CModifyByRecDlg::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  const bool any = !fRecordChoices.empty();
  for (TControlID id : {TControlID(11), TControlID(12), TControlID(15), TControlID(29)}) EnableControl(id, any);
  // IsReady also enables or disables the operation's own buttons, so it does more than answer.
  // With no record to choose, it is not called and control 1 is off.
  if (fOperation) EnableControl(1, any && fOperation->IsReady());
}

void CModifyByRecDlg::PreDispatchEvent(TControlID controlID, YDDialogEventArgs& eventArgs) {
  if (fOperation) fOperation->OnControlEvent(controlID, &eventArgs);
}

// The reverse of what the constructor does with the options: the bound members become a set of
// options again.
SProcessOptions CModifyByRecDlg::ProcessOptions() const {
  return SProcessOptions{fSelectedObjects ? 1 : 0, fInsideGroups, fInsideSymbols};
}

// Gives an empty choice when the index lies outside the list. This also covers an empty list,
// where the menu shows a notice as item 0 that stands for no record.
SRecordChoice CModifyByRecDlg::GetSelectedRecord() const {
  if (fRecordIndex < 0 || size_t(fRecordIndex) >= fRecordChoices.size()) return SRecordChoice();
  return fRecordChoices[size_t(fRecordIndex)];
}

TXString CModifyByRecDlg::GetSelectedField() const {
  if (fFieldIndex < 0 || size_t(fFieldIndex) >= fFieldNames.size()) return TXString();
  return fFieldNames[size_t(fFieldIndex)];
}

// Selects the record named in the working set, so a refill after a change of scope keeps the
// user's record if it is still offered. Name and IFC parent must both match, as the name alone
// does not identify a choice.
void CModifyByRecDlg::FillRecordList() {
  YDFC::YDUI::YDPullDownMenuCtrl* menu = GetPullDownMenuCtrlByID(kRecord);
  if (menu) menu->DeleteAllItems();
  for (size_t i = 0; i < fRecordChoices.size(); ++i) {
    const SRecordChoice& c = fRecordChoices[i];
    if (menu) menu->AddItem(c.displayName);
    if (c.name.EqualNoCase(fWorkingSet.GetRecordName()) && c.ifcParentName.EqualNoCase(fWorkingSet.GetIFCParentName()))
      fRecordIndex = int16_t(i);
  }
  if (fRecordChoices.empty()) {
    if (menu) menu->AddItem(Text(kDialogStrings, 114));
    fRecordIndex = 0;
  }
  if (menu) menu->SelectItem(fRecordIndex);
}

// Fills the menu and fFieldNames side by side and selects the field remembered for this record. If
// the record's format cannot be found, the list stays empty and GetSelectedField returns an empty
// text.
void CModifyByRecDlg::FillFieldList() {
  YDFC::YDUI::YDPullDownMenuCtrl* menu = GetPullDownMenuCtrlByID(kField);
  if (menu) menu->DeleteAllItems();
  fFieldNames.clear();
  fFieldIndex = 0;
  const SRecordChoice choice = GetSelectedRecord();
  const TXString remembered = fWorkingSet.GetString(TXString(), FieldKey(choice.name), TXString());
  auto add = [&](const TXString& display, const TXString& name) {
    // A skipped field enters neither the menu nor fFieldNames, so one index serves both. With
    // "__id", "Height" and "Width", and "width" remembered, the first is left out and Width gets
    // index 1.
    if (display.IsEmpty() || display.Left(2).Equal("__")) return;
    if (name.EqualNoCase(remembered)) fFieldIndex = int16_t(fFieldNames.size());
    if (menu) menu->AddItem(display);
    fFieldNames.push_back(name);
  };
  if (choice.fields.empty()) {
    KDObjectHandle format = JD_GetNamedObject(gHostCallBack, choice.name);
    if (!format || !YDFC::YDObjects::YDRecordFormatObj::IsRecordFormatObject(format)) return;
    YDFC::YDObjects::YDRecordFormatObj f(format, YDFC::YDObjects::kRecordKindOrdinary);
    for (int64_t i = 0; i < f.GetFieldCount(); ++i) {
      const TXString name = f.GetFieldName(i);
      TXString display = name, localized;
      // Only the shown text is localized; the field is still remembered and looked up by its own
      // name.
      if (f.IsParametricFormat() && gSDK->GetLocalizedParameterName(choice.name, name, localized)) display = localized;
      add(display, name);
    }
  } else {
    for (const auto& field : choice.fields) add(field.first, field.first);
  }
  if (menu) menu->SelectItem(fFieldIndex);
}

void CModifyByRecDlg::FillSavedSetsList() {
  std::vector<TXString> names;
  GetSavedSetNames(names);
  YDFC::YDUI::YDPullDownMenuCtrl* menu = GetPullDownMenuCtrlByID(kSavedSets);
  if (!menu) return;
  menu->DeleteAllItems();
  // The first item is a fixed text and not a set, which is why OnSavedSetChosen treats index 0 as
  // no choice.
  menu->AddItem(Text(kDialogStrings, 113));
  for (const TXString& n : names) menu->AddItem(n);
  menu->SelectItem(0);
}

// Replaces the operation object by one for fOperationType and shows its pane. The new object loads
// its settings, is given the record and field, and then fills its controls. The button ids follow
// the order of the operation types, so a new type needs its button at the matching place.
void CModifyByRecDlg::UpdateOperation() {
  for (TControlID id = kFirstOperation; id <= kLastOperation; ++id)
    if (auto* radio = GetRadioButtonCtrlByID(id)) radio->SetState(id - kFirstOperation == fOperationType);
  fOperation.reset();
  YDFC::YDUI::YDSwapCtrl* panes = GetSwapCtrlByID(kPanes);
  switch (fOperationType) {
    case kColorGradient:
      if (panes) panes->SelectSwapPane(0);
      fOperation = std::make_unique<COperationColorGradient>(this, &fWorkingSet, 33, 35, 37, 39);
      break;
    case kColorRanges:
      if (panes) panes->SelectSwapPane(1);
      fOperation = std::make_unique<COperationColorRanges>(this, &fWorkingSet, 42, 44, 45, 46, 47);
      break;
    case kColorValue:
      if (panes) panes->SelectSwapPane(2);
      fOperation = std::make_unique<COperationColorValue>(this, &fWorkingSet, 50, 52, 53);
      break;
    case kResize:
      // Resize, extrude and elevate share this pane and its control 56; only the object behind it
      // differs.
      if (panes) panes->SelectSwapPane(3);
      fOperation = std::make_unique<COperationResize>(this, &fWorkingSet, 56);
      break;
    case kExtrude:
      if (panes) panes->SelectSwapPane(3);
      fOperation = std::make_unique<COperationExtrude>(this, &fWorkingSet, 56);
      break;
    case kElevate:
      if (panes) panes->SelectSwapPane(3);
      fOperation = std::make_unique<COperationElevate>(this, &fWorkingSet, 56);
      break;
    default:
      // An unknown type, for instance from a stored set, falls back to the gradient. That type has
      // its own case, so the method calls itself only once.
      fOperationType = kColorGradient;
      UpdateOperation();
      return;
  }
  fOperation->LoadSettings(true);
  fOperation->SetTarget(fContext, GetSelectedRecord(), GetSelectedField());
  fOperation->UpdateControls();
}

void CModifyByRecDlg::Retarget() {
  if (!fOperation) return;
  // Must come before SetTarget: the value list builds its keys from the current record, and its
  // edits would otherwise be stored under the new one.
  fOperation->StoreSettings();
  fOperation->SetTarget(fContext, GetSelectedRecord(), GetSelectedField());
  fOperation->UpdateControls();
  fOperation->LoadSettings(true);
}

void CModifyByRecDlg::OnSavedSetChosen(TControlID, YDDialogEventArgs& args) {
  YDFC::YDUI::YDPullDownMenuCtrl* menu = GetPullDownMenuCtrlByID(kSavedSets);
  if (!menu) return;
  if (menu->GetSelectedIndex() <= 0) {
    fCurrentSetName.Clear();
    return;
  }
  fCurrentSetName = menu->GetSelectedItemText();
  // The set is filled in place, so pointers to fWorkingSet stay valid. The members below are set
  // before OnScopeChanged, which reads them through ProcessOptions.
  GetSavedSet(fCurrentSetName, fWorkingSet);
  fOperationType = fWorkingSet.GetOperationType();
  const SProcessOptions& options = fWorkingSet.GetProcessOptions();
  fSelectedObjects = options.applyTo == 1;
  fAllObjects = !fSelectedObjects;
  fInsideGroups = options.searchInsideGroups;
  fInsideSymbols = options.searchInsideSymbols;
  menu->SelectItem(0);
  OnScopeChanged(kAllObjects, args);
}

// Handles all four scope controls and looks at their state, not at the id, so OnSavedSetChosen can
// call it with any of them. Everything that hangs on the scope is rebuilt from the top down.
void CModifyByRecDlg::OnScopeChanged(TControlID, YDDialogEventArgs&) {
  const SProcessOptions options = ProcessOptions();
  fWorkingSet.SetProcessOptions(options);
  fContext.Collect(options);
  fContext.CollectRecordChoices(fRecordChoices, false);
  FillRecordList();
  fWorkingSet.SetRecord(GetSelectedRecord());
  FillFieldList();
  fWorkingSet.SetFieldName(GetSelectedField());
  UpdateOperation();
  UpdateData(true);
}

void CModifyByRecDlg::OnRecordChosen(TControlID, YDDialogEventArgs&) {
  fWorkingSet.SetRecord(GetSelectedRecord());
  FillFieldList();
  fWorkingSet.SetFieldName(GetSelectedField());
  Retarget();
}

void CModifyByRecDlg::OnFieldChosen(TControlID, YDDialogEventArgs&) {
  // Remembers the field per record, so that FillFieldList selects it again when the user comes
  // back to this record.
  fWorkingSet.SetString(TXString(), FieldKey(GetSelectedRecord().name), GetSelectedField());
  Retarget();
}

void CModifyByRecDlg::OnOperationChosen(TControlID, YDDialogEventArgs&) {
  // Type 0 holds if no button reports itself as on.
  fOperationType = 0;
  for (TControlID id = kFirstOperation; id <= kLastOperation; ++id) {
    auto* radio = GetRadioButtonCtrlByID(id);
    if (radio && radio->GetState()) {
      fOperationType = id - kFirstOperation;
      break;
    }
  }
  UpdateOperation();
}

void CModifyByRecDlg::OnSaveSet(TControlID, YDDialogEventArgs&) {
  YDFC::YDUI::CSavedSettingsManager manager;
  manager.SaveSettings([](const TXString& name) { return SavedSetExists(name); },
                       [this](const TXString& name) {
                         // The working set lags behind the controls until this call, so it must
                         // come before the set is stored.
                         StoreDialogState();
                         fCurrentSetName = name;
                         StoreUserSavedSet(name, fWorkingSet);
                         return true;
                       });
  FillSavedSetsList();
}

void CModifyByRecDlg::OnManageSets(TControlID, YDDialogEventArgs&) {
  std::vector<TXString> names;
  GetSavedSetNames(names);
  YDFC::YDUI::CSavedSettingsManager manager;
  manager.ManageSets(
      names,
      [](const TXString& oldName, const TXString& newName) {
        // Only the user's own sets can be renamed: a set the application
        // copy alone has cannot be deleted under its old name.
        CSavedSetData set;
        // The set is read before it is deleted, as its contents are needed under the new name. If
        // either step fails, nothing is stored.
        if (!GetSavedSet(oldName, set) || !DeleteUserSavedSet(oldName)) return false;
        StoreUserSavedSet(newName, set);
        return true;
      },
      [](const TXString& name) { return DeleteUserSavedSet(name); }, std::vector<TXString>(), TXString());
  FillSavedSetsList();
}

// Brings the working set up to date with the dialog. The operation writes its part through its own
// pointer to the same set, and only if the user changed something there.
void CModifyByRecDlg::StoreDialogState() {
  if (fOperation) fOperation->StoreSettings();
  fWorkingSet.SetOperationType(fOperationType);
  fWorkingSet.SetRecord(GetSelectedRecord());
  fWorkingSet.SetFieldName(GetSelectedField());
  fWorkingSet.SetProcessOptions(ProcessOptions());
}

void CModifyByRecDlg::GetResultSet(CSavedSetData& out) {
  StoreDialogState();
  out = fWorkingSet;
}

EVENT_DISPATCH_MAP_BEGIN(CModifyByRecDlg)
ADD_DISPATCH_EVENT(kSavedSets, OnSavedSetChosen)
ADD_DISPATCH_EVENT(kSaveSet, OnSaveSet)
ADD_DISPATCH_EVENT(kManageSets, OnManageSets)
ADD_DISPATCH_EVENT(kRecord, OnRecordChosen)
ADD_DISPATCH_EVENT(kField, OnFieldChosen)
ADD_DISPATCH_EVENT(16, OnOperationChosen)
ADD_DISPATCH_EVENT(17, OnOperationChosen)
ADD_DISPATCH_EVENT(18, OnOperationChosen)
ADD_DISPATCH_EVENT(19, OnOperationChosen)
ADD_DISPATCH_EVENT(20, OnOperationChosen)
ADD_DISPATCH_EVENT(21, OnOperationChosen)
ADD_DISPATCH_EVENT(kAllObjects, OnScopeChanged)
ADD_DISPATCH_EVENT(kSelectedObjects, OnScopeChanged)
ADD_DISPATCH_EVENT(kInsideGroups, OnScopeChanged)
ADD_DISPATCH_EVENT(kInsideSymbols, OnScopeChanged)
EVENT_DISPATCH_MAP_END

}  // namespace UI
}  // namespace ModifyByRecord
