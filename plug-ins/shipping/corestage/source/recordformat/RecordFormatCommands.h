// The Merge Record Format and Split Record Format menu commands with their
// dialogs; the document work is the record-format list's.
#pragma once

#include <vector>

#include "TXString.h"
#include "recordformat/RecordFormatList.h"
#include "ydfc/pluginsupport/YDExtensionMenu.h"
#include "ydfc/ui/YDDialog.h"

namespace MergeRecordFormat {

// Holds no state of its own: DoInterface forwards to OnExecute, which keeps the list and the
// dialog as locals for one run.
class CMenuMergeRecordFormat_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  using YDMenu_EventSink::YDMenu_EventSink;
  void DoInterface() override { OnExecute(); }
  void OnExecute();
};

class CExtMenuMergeRecordFormat : public YDFC::ExtensionSupport::YDExtensionMenu {
 public:
  explicit CExtMenuMergeRecordFormat(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

// Lets the user pick two different formats from a list it borrows. The two name getters give a
// result only after OK was accepted; the document itself is not changed here.
class CMergeRecordDlg : public YDFC::YDUI::YDDialog {
 public:
  // These numbers must agree with the control numbers in the dialog resource that
  // CreateDialogLayout loads, or the lookups by ID find nothing.
  enum : TControlID { kSource = 5, kTarget = 7 };
  explicit CMergeRecordDlg(RecordFormatModify::CRecordFormatList* list) : fList(list) {}

  const TXString& GetSourceFormatName() const { return fSourceName; }
  const TXString& GetTargetFormatName() const { return fTargetName; }

  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnUpdateUI() override {}
  void OnDDXInitialize() override;
  void OnDefaultButtonEvent() override;
  void OnSourceFormatChanged(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void FillTargetFormats(int16_t excluded);

  DEFINE_EVENT_DISPATH_MAP

 private:
  int16_t fSourceIndex = 0;
  // Counts within the target menu, which lacks the source format, so it must not be used as a
  // position in fList.
  int16_t fTargetIndex = 0;
  // Borrowed from OnExecute, not owned; it has to outlive the dialog.
  RecordFormatModify::CRecordFormatList* fList;
  TXString fSourceName;
  TXString fTargetName;
};

}  // namespace MergeRecordFormat

namespace SplitRecordFormat {

class CMenuSplitRecordFormat_EventSink : public YDFC::ExtensionSupport::YDMenu_EventSink {
 public:
  using YDMenu_EventSink::YDMenu_EventSink;
  void DoInterface() override { OnExecute(); }
  void OnExecute();
};

class CExtMenuSplitRecordFormat : public YDFC::ExtensionSupport::YDExtensionMenu {
 public:
  explicit CExtMenuSplitRecordFormat(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IMenuEventSink* CreateMenuEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

// Lets the user pick a format, mark some of its fields and name the new format. It changes the
// list's loaded fields while browsing, through LoadFields, but not the document.
class CSplitRecordDlg : public YDFC::YDUI::YDDialog {
 public:
  enum : TControlID { kSource = 5, kFields = 7, kNewName = 9 };
  explicit CSplitRecordDlg(RecordFormatModify::CRecordFormatList* list);

  const std::vector<RecordFormatModify::SFieldInfo>& GetChosenFields() const { return fChosenFields; }
  const TXString& GetSourceFormatName() const { return fSourceName; }
  const TXString& GetNewFormatName() const { return fNewName; }

  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnUpdateUI() override {}
  void OnDDXInitialize() override;
  void OnDefaultButtonEvent() override;
  void OnSourceFormatChanged(TControlID id, YDFC::YDUI::YDDialogEventArgs& args);
  void FillFieldList(int16_t position);
  // Must run before GetChosenFields is used for a split, as it reduces fChosenFields to the marked
  // rows; OnDefaultButtonEvent sees to that.
  size_t CollectChosenFields();

  DEFINE_EVENT_DISPATH_MAP

 private:
  int16_t fSourceIndex = 0;
  TXString fNewName;
  // Follows the source menu as the choice changes, unlike the merge dialog, which reads its names
  // only on OK.
  TXString fSourceName;
  RecordFormatModify::CRecordFormatList* fList;
  // Has two roles: after FillFieldList it holds all fields of the shown format, after
  // CollectChosenFields only the marked ones.
  std::vector<RecordFormatModify::SFieldInfo> fChosenFields;
  int32_t fNoImage = 0;
  int32_t fYesImage = 0;
};

}  // namespace SplitRecordFormat
