// The layout properties dialog: the layout-wide data of the dialog being
// designed (names, texts, string numbering, string tables and their strings,
// variables, generator prefixes and code), and the alignment entries of
// every control of the layout.
#pragma once

#include <vector>

#include "dialogbuilder/controls/LayoutData.h"
#include "dialogbuilder/library/LayerTraverser.h"
#include "ydfc/ui/YDDialog.h"

namespace DialogBuilder::UI {

struct AlignmentEntry {
  TXString group;
  int32_t edge = 0;
  int32_t mode = 0;
  int64_t id = 0;
  TXString constName;
  KDObjectHandle object = nullptr;
};

class CLayoutPropertiesDlg : public YDFC::YDUI::YDDialog {
 public:
  // The whole command on the active layer.
  static void ShowLayoutProps();

  explicit CLayoutPropertiesDlg(const Controls::CLayoutData& data);
  bool CreateDialogLayout() override;
  void OnDDXInitialize() override;
  void OnInitializeContent() override;
  void OnUpdateUI() override;
  void DispatchEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& eventArgs) override;
  void CopyInto(Controls::CLayoutData& data) const;

  class CAlignmentsListener : public Library::IElementsListener {
   public:
    explicit CAlignmentsListener(CLayoutPropertiesDlg& dialog) : fDialog(dialog) {}
    void OnElement(Library::CDBControl* control) override;

   private:
    CLayoutPropertiesDlg& fDialog;
  };

  const std::vector<AlignmentEntry>& GetAlignments() const { return fAlignments; }

 private:
  int16_t SelectedRow(TControlID list);
  // The list shown anew after its rows changed.
  void RefreshList(TControlID list);
  bool IsTable(int16_t row) const { return row >= 0 && size_t(row) < fTables.size(); }
  void FillTables();
  void FillStrings(int16_t table);
  void FillVariables();
  void ShowVariableRow(int16_t row);
  void OnTablesList();
  void OnTableField(TControlID field);
  void OnStringsList(const YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnStringsDragged(int16_t from, int16_t& s);
  void OnStringField();
  void OnVariableField();

  // Bound values.
  TXString fName, fTitle, fOkText, fOkHelp, fCancelText, fCancelHelp;
  bool fHasHelpBox = true, fResizableWidth = false, fResizableHeight = false;
  int32_t fStringStartID = 0;
  bool fHelpStringsInTable = false;
  int32_t fHelpStringStartID = 0;
  bool fAddTablesToDialogResource = true, fShowControlIDs = true;
  TXString fControlsPrefix, fResourceConstantPrefix;
  bool fExportXmlInScript = true, fInsertResIncludes = true;
  TXString fPrecode, fFunctions;
  bool fAltStringSupport = false;
  int32_t fAltStringStartID = 0;
  bool fExportIndexedResource = false;
  TXString fResourceRoot;
  // The list editors' fields.
  int32_t fTableID = 0;
  TXString fTableName, fStringName, fStringConstant;
  TXString fVarName, fVarType, fVarWin, fVarMac;
  // The lists.
  std::vector<Controls::SStringTable> fTables;
  std::vector<Controls::SVariable> fVariables;
  std::vector<AlignmentEntry> fAlignments;
};

}  // namespace DialogBuilder::UI
