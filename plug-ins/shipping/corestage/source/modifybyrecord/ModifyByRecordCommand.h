// The Modify by Record menu command and its dialog: the saved sets are read,
// the dialog edits a working set, and on OK the chosen operation runs over
// the collected objects in one undo step; the run's settings become the
// last-used set and the user's sets are written back either way.
#pragma once

#include <memory>
#include <vector>

#include "modifybyrecord/Operations.h"
#include "modifybyrecord/SavedSets.h"
#include "modifybyrecord/SelectionContext.h"
#include "ydfc/pluginsupport/YDExtensionMenu.h"
#include "ydfc/ui/YDDialog.h"

namespace ModifyByRecord {

class CMenuModifyByRecord_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  using YDMenu_EventSink::YDMenu_EventSink;
  // DoInterface adds nothing of its own, so whatever the command does belongs in RunCommand.
  void DoInterface() override { RunCommand(); }
  void RunCommand();
};

class CExtMenuModifyByRecord : public YDFC::ExtensionSupport::YDExtensionMenu {
 public:
  explicit CExtMenuModifyByRecord(CallBackBlock* block);
  // Returns a reference, so the string behind it has to outlive the call; a local variable would
  // leave the caller with a dangling reference.
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

namespace UI {

class CModifyByRecDlg : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID {
    kSavedSets = 5,
    kSaveSet = 6,
    kManageSets = 7,
    kRecord = 10,
    kField = 12,
    // First and last id of a run of six, 16 to 21. The ids between them have no names here, so a
    // new control has to stay clear of the whole run.
    kFirstOperation = 16,
    kLastOperation = 21,
    kAllObjects = 24,
    kSelectedObjects = 25,
    kInsideGroups = 27,
    kInsideSymbols = 28,
    kPanes = 30,
  };
  // The starting set is taken as const: edits belong in fWorkingSet, and a caller gets them back
  // through the out parameter of GetResultSet.
  explicit CModifyByRecDlg(const Data::CSavedSetData& start);
  ~CModifyByRecDlg() override;

  void GetResultSet(Data::CSavedSetData& out);
  Data::SRecordChoice GetSelectedRecord() const;
  TXString GetSelectedField() const;
  // The dialog keeps ownership. The pointer is null while there is no operation and becomes
  // invalid when fOperation is replaced or the dialog is destroyed, so callers must neither delete
  // nor keep it.
  Data::COperation* GetOperation() { return fOperation.get(); }
  Data::CSelectionContext& GetSelectionContext() { return fContext; }

  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnUpdateUI() override;
  void OnDDXInitialize() override;
  void PreDispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) override;

  void OnSavedSetChosen(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnScopeChanged(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnRecordChosen(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnFieldChosen(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnOperationChosen(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnSaveSet(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void OnManageSets(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);

  DEFINE_EVENT_DISPATH_MAP

 private:
  void FillRecordList();
  void FillFieldList();
  void FillSavedSetsList();
  void UpdateOperation();
  void StoreDialogState();
  void Retarget();
  Data::SProcessOptions ProcessOptions() const;

  int16_t fRecordIndex = 0;
  int16_t fFieldIndex = 0;
  bool fAllObjects = true;
  bool fSelectedObjects = false;
  bool fInsideGroups = true;
  bool fInsideSymbols = true;
  Data::CSavedSetData fWorkingSet;
  TXString fCurrentSetName;
  Data::CSelectionContext fContext;
  std::vector<Data::SRecordChoice> fRecordChoices;
  std::vector<TXString> fFieldNames;
  int32_t fOperationType = 0;
  // Declared last, so it is destroyed before fWorkingSet and the other members above. An operation
  // keeps plain pointers to a dialog and a saved set, and both have to outlive it.
  std::unique_ptr<Data::COperation> fOperation;
};

}  // namespace UI
}  // namespace ModifyByRecord
