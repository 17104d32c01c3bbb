/*
 * Edits the properties of the active layer's dialog layout: its texts, export options, string
 * tables and variables, and lists the alignments of all its controls. ShowLayoutProps loads the
 * layer's data, lets the dialog work on copies, and saves them only after OK. The lists mirror
 * vectors by row index, and the single edit fields serve as a buffer for the selected row: a list
 * event loads them, a field event writes them back. The tables and strings lists end in a
 * placeholder row, and typing into it creates a new entry.
 */
#include "dialogbuilder/ui/LayoutPropertiesDlg.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "dialogbuilder/controls/ControlVocabulary.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace DialogBuilder::UI {

using Controls::SStringEntry;
using Controls::SStringTable;
using Controls::SVariable;
using YDFC::YDUI::YDListBrowserCtrl;

namespace {

enum : TControlID {
  kName = 8, kTitle = 10, kOkText = 12, kCancelText = 14, kHasHelp = 15, kResizeW = 16, kResizeH = 17,
  kResourceRoot = 19, kOkHelp = 22, kCancelHelp = 24, kAlignments = 27, kShowAlignments = 28, kAddToRes = 30,
  kTables = 32, kTableID = 33, kTableName = 34, kDeleteTable = 35, kStrings = 37, kStringName = 39,
  kStringConstant = 41, kDeleteString = 42, kVariables = 45, kVarName = 48, kVarType = 50, kVarWin = 52,
  kVarMac = 54, kAddVariable = 55, kDeleteVariable = 56, kPrecode = 58, kFunctions = 60, kShowIDs = 63,
  kPrefix = 65, kXmlInScript = 66, kResIncludes = 67, kResPrefix = 69, kIndexed = 70, kStrStart = 73,
  kHelpInTable = 74, kHelpStartLabel = 75, kHelpStart = 76, kAltSupport = 77, kAltStart = 78,
};

TXString Str(int16_t list, int16_t index) { return TXIndexedResourceString(list, index, 0).GetText(); }
// TXString's stream operator does the conversion, so every number in the lists is written the same
// way.
TXString Decimal(int64_t v) {
  TXString t;
  t << v;
  return t;
}
// The first cell of a table row: its ID, empty when 0.
TXString TableIDText(int32_t id) { return id == 0 ? TXString() : Decimal(id); }

}  // namespace

// Runs the whole cycle of load, edit and save for the active layer. The order matters: the data is
// normalized before the dialog copies it, and the alignments are collected before the dialog runs,
// because its list is filled from them once, at initialization.
void CLayoutPropertiesDlg::ShowLayoutProps() {
  KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
  Controls::CLayoutData data;
  data.LoadFromLayer(layer);
  data.Normalize();
  CLayoutPropertiesDlg dialog(data);
  CAlignmentsListener listener(dialog);
  Library::CLayerTraverser(layer).TraverseElements(&listener);
  // Any result but 1 leaves the layer untouched, since all edits so far live in the dialog's own
  // fields.
  if (dialog.RunDialogLayout(TXString("LayoutPropertiesShow")) != 1) return;
  dialog.CopyInto(data);
  data.SaveToLayer(layer);
}

// Copies every setting, so that d stays unchanged while the dialog runs. When the help strings are
// not in the table, the help start ID is derived instead of read: a string start of 100 gives 101.
CLayoutPropertiesDlg::CLayoutPropertiesDlg(const Controls::CLayoutData& d)
    : fName(d.name),
      fTitle(d.title),
      fOkText(d.okText),
      fOkHelp(d.okHelp),
      fCancelText(d.cancelText),
      fCancelHelp(d.cancelHelp),
      fHasHelpBox(d.hasHelpBox),
      fResizableWidth(d.resizableWidth),
      fResizableHeight(d.resizableHeight),
      fStringStartID(d.stringStartID),
      fHelpStringsInTable(d.helpStringsInTable),
      fHelpStringStartID(d.helpStringsInTable ? d.helpStringStartID : d.stringStartID + 1),
      fAddTablesToDialogResource(d.addTablesToDialogResource),
      fShowControlIDs(d.GetShowControlIDs()),
      fControlsPrefix(d.controlsPrefix),
      fResourceConstantPrefix(d.resourceConstantPrefix),
      fExportXmlInScript(d.GetExportXmlInScript()),
      fInsertResIncludes(d.GetInsertResIncludes()),
      fPrecode(d.precode),
      fFunctions(d.functions),
      fAltStringSupport(d.altStringSupport),
      fAltStringStartID(d.altStringStartID),
      fExportIndexedResource(d.exportIndexedResource),
      fResourceRoot(d.resourceRoot) {
  // The tables and variables are fetched into the dialog's own vectors; CopyInto sets them back as
  // a whole.
  d.GetTables(fTables);
  d.GetVariables(fVariables);
}

bool CLayoutPropertiesDlg::CreateDialogLayout() { return CreateDialogLayoutFromRsrc(13200); }

void CLayoutPropertiesDlg::OnDDXInitialize() {
  AddDDX_EditText(kName, &fName);
  AddDDX_EditText(kTitle, &fTitle);
  AddDDX_EditText(kOkText, &fOkText);
  AddDDX_EditText(kOkHelp, &fOkHelp);
  AddDDX_EditText(kCancelText, &fCancelText);
  AddDDX_EditText(kCancelHelp, &fCancelHelp);
  AddDDX_CheckButton(kHasHelp, &fHasHelpBox);
  AddDDX_CheckButton(kResizeW, &fResizableWidth);
  AddDDX_CheckButton(kResizeH, &fResizableHeight);
  AddDDX_EditInteger(kStrStart, &fStringStartID);
  AddDDX_CheckButton(kHelpInTable, &fHelpStringsInTable);
  AddDDX_EditInteger(kHelpStart, &fHelpStringStartID);
  AddDDX_CheckButton(kAddToRes, &fAddTablesToDialogResource);
  AddDDX_CheckButton(kShowIDs, &fShowControlIDs);
  AddDDX_EditText(kPrefix, &fControlsPrefix);
  AddDDX_EditText(kResPrefix, &fResourceConstantPrefix);
  AddDDX_CheckButton(kXmlInScript, &fExportXmlInScript);
  AddDDX_CheckButton(kResIncludes, &fInsertResIncludes);
  AddDDX_EditText(kPrecode, &fPrecode);
  AddDDX_EditText(kFunctions, &fFunctions);
  AddDDX_CheckButton(kAltSupport, &fAltStringSupport);
  AddDDX_EditInteger(kAltStart, &fAltStringStartID);
  AddDDX_CheckButton(kIndexed, &fExportIndexedResource);
  AddDDX_EditText(kResourceRoot, &fResourceRoot);
  // From here on the fields hold no layout setting but the values of the selected table, string or
  // variable. The list handlers load them and the field handlers store them.
  AddDDX_EditInteger(kTableID, &fTableID);
  AddDDX_EditText(kTableName, &fTableName);
  AddDDX_EditText(kStringName, &fStringName);
  AddDDX_EditText(kStringConstant, &fStringConstant);
  AddDDX_EditText(kVarName, &fVarName);
  AddDDX_EditText(kVarType, &fVarType);
  AddDDX_EditText(kVarWin, &fVarWin);
  AddDDX_EditText(kVarMac, &fVarMac);
}

void CLayoutPropertiesDlg::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  if (YDListBrowserCtrl* list = GetListBrowserCtrlByID(kTables)) {
    list->AddColumn(Str(13100, 50), 50);
    list->AddColumn(Str(13100, 51), 180);
  }
  // Only the tables are filled now; the strings list stays without rows until a table is selected.
  FillTables();
  // The strings list's rows can be dragged to a new place (the host then
  // reports -51 as the event data).
  if (YDListBrowserCtrl* list = GetListBrowserCtrlByID(kStrings)) {
    list->SetListSetting(true);
    YDFC::YDUI::YDListBrowserColumn number = list->AddColumn(Str(13100, 53), 50);
    number.SetColumnFlag(true);
    list->AddColumn(Str(13100, 54), 180);
    list->AddColumn(Str(13100, 65), 200);
    list->GetListSetting(true);
    number.SetColumnKind(6);
    number.GetColumnKind();
  }
  if (YDListBrowserCtrl* list = GetListBrowserCtrlByID(kAlignments)) {
    const int16_t headers[] = {60, 61, 62, 63, 64};
    const int32_t widths[] = {80, 100, 100, 80, 100};
    for (size_t i = 0; i < 5; ++i) list->AddColumn(Str(13100, headers[i]), widths[i]);
    // The rows follow the order of fAlignments, which the show button relies on when it turns
    // selected rows into objects.
    for (const AlignmentEntry& a : fAlignments) {
      const int16_t row = list->AddRow(a.group);
      list->EnsureRow(row, 0).SetItemText(a.group);
      list->EnsureRow(row, 1).SetItemText(Controls::AlignModeName(a.mode));
      list->EnsureRow(row, 2).SetItemText(Controls::AlignEdgeName(a.edge));
      list->EnsureRow(row, 3).SetItemText(Decimal(a.id));
      // The constant is shown with a leading k that the stored name lacks: Width appears as
      // kWidth.
      list->EnsureRow(row, 4).SetItemText(TXString("k") + a.constName);
    }
  }
  if (YDListBrowserCtrl* list = GetListBrowserCtrlByID(kVariables)) {
    // The columns must keep the order of the cells in ShowVariableRow: name, Windows value, Mac
    // value, type.
    const int16_t headers[] = {158, 160, 161, 159};
    const int32_t widths[] = {80, 100, 100, 100};
    for (size_t i = 0; i < 4; ++i) list->AddColumn(Str(13200, headers[i]), widths[i]);
  }
  FillVariables();
}

// Rebuilds the list so that row i is fTables[i]. The placeholder follows as the last row, at index
// fTables.size(); with two tables it is row 2.
void CLayoutPropertiesDlg::FillTables() {
  YDListBrowserCtrl* list = GetListBrowserCtrlByID(kTables);
  if (!list) return;
  list->DeleteAllRows();
  for (const SStringTable& t : fTables) {
    const int16_t row = list->AddRow(TableIDText(t.id));
    list->EnsureRow(row, 0).SetItemText(TableIDText(t.id));
    list->EnsureRow(row, 1).SetItemText(t.name);
  }
  const int16_t placeholder = list->AddRow(TXString());
  list->EnsureRow(placeholder, 1).SetItemText(Str(13100, 52));
}

// Shows the strings of one table, numbered from 1, with the placeholder behind them. For a row
// that is no table the list stays empty, even without a placeholder, so a string can be added only
// to an existing table.
void CLayoutPropertiesDlg::FillStrings(int16_t table) {
  YDListBrowserCtrl* list = GetListBrowserCtrlByID(kStrings);
  if (!list) return;
  list->DeleteAllRows();
  if (!IsTable(table)) return;
  const auto& strings = fTables[size_t(table)].strings;
  for (size_t i = 0; i < strings.size(); ++i) {
    const int16_t row = list->AddRow(Decimal(int64_t(i + 1)));
    list->EnsureRow(row, 0).SetItemText(Decimal(int64_t(i + 1)));
    list->EnsureRow(row, 1).SetItemText(strings[i].name);
    list->EnsureRow(row, 2).SetItemText(strings[i].constant);
  }
  const int16_t placeholder = list->AddRow(TXString());
  list->EnsureRow(placeholder, 1).SetItemText(Str(13100, 55));
}

// Writes the cells of a row that is already in the list; a new variable needs its AddRow first.
// The $ belongs to the display only and is not part of the stored name.
void CLayoutPropertiesDlg::ShowVariableRow(int16_t row) {
  YDListBrowserCtrl* list = GetListBrowserCtrlByID(kVariables);
  if (!list || row < 0 || size_t(row) >= fVariables.size()) return;
  const SVariable& v = fVariables[size_t(row)];
  list->EnsureRow(row, 0).SetItemText(TXString("$") + v.name);
  list->EnsureRow(row, 1).SetItemText(v.winValue);
  list->EnsureRow(row, 2).SetItemText(v.macValue);
  list->EnsureRow(row, 3).SetItemText(v.type);
}

void CLayoutPropertiesDlg::FillVariables() {
  YDListBrowserCtrl* list = GetListBrowserCtrlByID(kVariables);
  if (!list) return;
  list->DeleteAllRows();
  for (size_t i = 0; i < fVariables.size(); ++i) {
    // The row is added before its cells are written, and in vector order, so row and variable
    // share one index.
    list->AddRow(TXString("$") + fVariables[i].name);
    ShowVariableRow(int16_t(i));
  }
}

void CLayoutPropertiesDlg::RefreshList(TControlID id) {
  if (YDListBrowserCtrl* list = GetListBrowserCtrlByID(id)) list->Refresh();
}

// The result is not checked against any vector and may be the placeholder row, so callers test it
// with IsTable or against a size before they index.
int16_t CLayoutPropertiesDlg::SelectedRow(TControlID id) {
  YDListBrowserCtrl* list = GetListBrowserCtrlByID(id);
  return list ? list->GetFirstSelectedRow() : int16_t(-1);
}

// Fields that can create an entry are enabled for the placeholder row as well, while deleting
// needs a real entry.
void CLayoutPropertiesDlg::OnUpdateUI() {
  const int16_t t = SelectedRow(kTables), s = SelectedRow(kStrings), v = SelectedRow(kVariables);
  EnableControl(kHelpStartLabel, fHelpStringsInTable);
  EnableControl(kHelpStart, fHelpStringsInTable);
  EnableControl(kStrings, IsTable(t));
  EnableControl(kDeleteTable, IsTable(t));
  // The ID is open only while the tables stay out of the dialog resource, and it needs a selected
  // row, which may be the placeholder.
  EnableControl(kTableID, !fAddTablesToDialogResource && t >= 0);
  EnableControl(kTableName, t >= 0);
  EnableControl(kStringName, s >= 0);
  EnableControl(kStringConstant, s >= 0);
  EnableControl(kDeleteString, IsTable(t) && s >= 0 && size_t(s) < fTables[size_t(t)].strings.size());
  EnableControl(kAltStart, fAltStringSupport);
  const bool variable = v >= 0 && size_t(v) < fVariables.size();
  // The range covers the four variable fields, 48, 50, 52 and 54, together with the IDs between
  // them and 47.
  for (TControlID id = 47; id <= 54; ++id) EnableControl(id, variable);
  EnableControl(kDeleteVariable, variable);
}

// Brings the strings list and the two table fields in line with the selected table. The fields
// have to be set before UpdateData is called.
void CLayoutPropertiesDlg::OnTablesList() {
  const int16_t r = SelectedRow(kTables);
  FillStrings(r);
  if (IsTable(r)) {
    fTableID = fTables[size_t(r)].id;
    fTableName = fTables[size_t(r)].name;
  } else {
    // The placeholder row loads ID 0 and the placeholder name, the very values that OnTableField
    // takes as nothing typed yet.
    fTableID = 0;
    fTableName = Str(13100, 52);
  }
  UpdateData(true);
}

// Stores the one field that changed in the selected table, or creates a table from the placeholder
// row. Without a selected row nothing happens.
void CLayoutPropertiesDlg::OnTableField(TControlID field) {
  YDListBrowserCtrl* list = GetListBrowserCtrlByID(kTables);
  const int16_t r = SelectedRow(kTables);
  if (!list || r < 0) return;
  if (IsTable(r)) {
    if (field == kTableID) {
      fTables[size_t(r)].id = fTableID;
      list->EnsureRow(r, 0).SetItemText(Decimal(fTableID));
    } else {
      fTables[size_t(r)].name = fTableName;
      list->EnsureRow(r, 1).SetItemText(fTableName);
    }
    list->Refresh();
    return;
  }
  // The placeholder row: typing an ID above 0, or a name other than the
  // placeholder's, creates the table.
  const bool create = field == kTableID ? fTableID > 0 : fTableName != Str(13100, 52);
  if (!create) {
    list->Refresh();
    return;
  }
  // The new table takes the placeholder's place and the placeholder moves down: with two tables
  // before, the new one is row 2 and the placeholder row 3. FillTables has to run before the
  // selection, as it deletes all rows.
  fTables.push_back(SStringTable{fTableID, fTableName, {}});
  FillTables();
  list->SetRowSelection(int16_t(fTables.size() - 1), true);
  FillStrings(int16_t(fTables.size() - 1));
  // A table made by its name waits for its first string: the strings
  // placeholder is selected, so that typing a name creates it.
  if (field == kTableName)
    if (YDListBrowserCtrl* strings = GetListBrowserCtrlByID(kStrings)) strings->SetRowSelection(0, true);
  list->Refresh();
}

// The row the user dragged comes from `from` and stands at the selected row
// s now; a drop past the last string puts it at the end. The strings follow,
// and the rows are written anew (the placeholder, wherever it went, ends up
// last again).
void CLayoutPropertiesDlg::OnStringsDragged(int16_t from, int16_t& s) {
  // The strings belong to the selected table, so without one the drag is ignored.
  const int16_t t = SelectedRow(kTables);
  YDListBrowserCtrl* list = GetListBrowserCtrlByID(kStrings);
  if (!IsTable(t) || !list) return;
  auto& strings = fTables[size_t(t)].strings;
  if (s >= 0 && !strings.empty()) {
    // With four strings, a drop on row 4 becomes row 3. The parameter s is a reference, so the
    // caller goes on with the corrected row.
    if (size_t(s) >= strings.size()) s = int16_t(strings.size() - 1);
    if (from >= 0 && size_t(from) < strings.size()) {
      // The entry is copied before the erase, which would destroy it. Inserting at s in the
      // shortened vector puts it exactly at s: A B C D dragged from 0 to 2 becomes B C D, then B C
      // A D. As s is at most the old last index, the insertion point is at most the end.
      SStringEntry moved = strings[size_t(from)];
      strings.erase(strings.begin() + from);
      strings.insert(strings.begin() + s, moved);
    }
  }
  // An empty number cell marks the placeholder, as the strings' rows have numbers. The loop runs
  // backwards so that a deletion does not shift rows still to be checked.
  for (int16_t row = int16_t(list->GetNumRows() - 1); row >= 0; --row)
    if (list->EnsureRow(row, 0).GetItemText().IsEmpty()) list->DeleteRow(row);
  for (int16_t row = 0; row < list->GetNumRows(); ++row) {
    // The numbers must be written again, because a dragged row brings its old one along.
    list->EnsureRow(row, 0).SetItemText(Decimal(int64_t(row) + 1));
    if (size_t(row) < strings.size()) {
      list->EnsureRow(row, 1).SetItemText(strings[size_t(row)].name);
      list->EnsureRow(row, 2).SetItemText(strings[size_t(row)].constant);
    }
  }
  const int16_t placeholder = list->AddRow(TXString());
  list->EnsureRow(placeholder, 1).SetItemText(Str(13100, 55));
}

void CLayoutPropertiesDlg::OnStringsList(const YDFC::YDUI::YDDialogEventArgs& eventArgs) {
  const int16_t t = SelectedRow(kTables);
  int16_t s = SelectedRow(kStrings);
  if (IsTable(t) && eventArgs.IsEventValueMinus51()) {
    // The event gives the row the drag began at; the place it ended is the current selection s.
    // Both are settled before the fields are loaded below, so these show the moved string.
    int64_t from = -1, column = -1;
    eventArgs.GetListBrowserEventInfo(from, column);
    OnStringsDragged(int16_t(from), s);
  }
  if (IsTable(t) && s >= 0 && size_t(s) < fTables[size_t(t)].strings.size()) {
    fStringName = fTables[size_t(t)].strings[size_t(s)].name;
    fStringConstant = fTables[size_t(t)].strings[size_t(s)].constant;
  } else {
    // On the placeholder row, or without a table, the fields get the placeholder name and an empty
    // constant, so that OnStringField can tell a typed name from an untouched one.
    fStringName = Str(13100, 55);
    fStringConstant = TXString();
  }
  UpdateData(true);
}

// Serves both string fields, since the entry is always written with name and constant together. On
// the placeholder row only a changed name creates a string; a constant alone does not.
void CLayoutPropertiesDlg::OnStringField() {
  const int16_t t = SelectedRow(kTables), s = SelectedRow(kStrings);
  YDListBrowserCtrl* list = GetListBrowserCtrlByID(kStrings);
  if (!IsTable(t) || s < 0 || !list) return;
  auto& strings = fTables[size_t(t)].strings;
  if (size_t(s) < strings.size()) {
    strings[size_t(s)] = SStringEntry{fStringName, fStringConstant};
    list->EnsureRow(s, 1).SetItemText(fStringName);
    list->EnsureRow(s, 2).SetItemText(fStringConstant);
  } else if (fStringName != Str(13100, 55)) {
    strings.push_back(SStringEntry{fStringName, fStringConstant});
    // FillStrings rebuilds the rows but leaves fTables alone, so the reference to the strings
    // stays valid. Selecting the new row makes the next typing change this string and not add
    // another.
    FillStrings(t);
    list->SetRowSelection(int16_t(strings.size() - 1), true);
  }
  if (YDListBrowserCtrl* tables = GetListBrowserCtrlByID(kTables)) tables->Refresh();
}

// Rewrites the whole variable from the four fields, whichever of them changed.
void CLayoutPropertiesDlg::OnVariableField() {
  const int16_t v = SelectedRow(kVariables);
  if (v < 0 || size_t(v) >= fVariables.size()) return;
  SVariable& var = fVariables[size_t(v)];
  var = SVariable{fVarName, fVarType, fVarWin, fVarMac};
  // Stored names begin with v_: Width becomes v_Width, while v_Width stays as it is.
  if (!(var.name.Left(2) == "v_")) var.name = TXString("v_") + var.name;
  ShowVariableRow(v);
  RefreshList(kVariables);
}

void CLayoutPropertiesDlg::DispatchEvent(TControlID id, YDFC::YDUI::YDDialogEventArgs& eventArgs) {
  switch (id) {
    case kTables:
      OnTablesList();
      break;
    case kTableID:
    case kTableName:
      OnTableField(id);
      break;
    case kDeleteTable: {
      const int16_t t = SelectedRow(kTables);
      // Only the answer 1 deletes. The strings are held inside the table's entry and go with it,
      // and the refill makes rows and indexes agree again.
      if (YDDialog::AlertQuestion(Str(13100, 56), TXString(), 1, TXString(), TXString(), TXString(), TXString()) == 1 &&
          IsTable(t)) {
        fTables.erase(fTables.begin() + t);
        FillTables();
      }
      RefreshList(kTables);
      break;
    }
    case kStrings:
      OnStringsList(eventArgs);
      break;
    case kStringName:
    case kStringConstant:
      OnStringField();
      break;
    case kDeleteString: {
      const int16_t t = SelectedRow(kTables), s = SelectedRow(kStrings);
      if (YDDialog::AlertQuestion(Str(13100, 56), TXString(), 1, TXString(), TXString(), TXString(), TXString()) == 1 &&
          IsTable(t) && s >= 0 && size_t(s) < fTables[size_t(t)].strings.size()) {
        // The vector entry and its row go together, so the rows behind still match their strings
        // by index.
        fTables[size_t(t)].strings.erase(fTables[size_t(t)].strings.begin() + s);
        if (YDListBrowserCtrl* list = GetListBrowserCtrlByID(kStrings)) list->DeleteRow(s);
        RefreshList(kStrings);
      }
      break;
    }
    case kVariables: {
      const int16_t v = SelectedRow(kVariables);
      if (v >= 0 && size_t(v) < fVariables.size()) {
        const SVariable& var = fVariables[size_t(v)];
        // The fields are loaded only for an existing variable; without one they keep their last
        // values.
        fVarName = var.name, fVarType = var.type, fVarWin = var.winValue, fVarMac = var.macValue;
        UpdateData(true);
      }
      break;
    }
    case kVarName:
    case kVarType:
    case kVarWin:
    case kVarMac:
      OnVariableField();
      break;
    case kAddVariable:
      // The new variable already has the v_ prefix. It is appended to the vector first, because
      // ShowVariableRow reads the cells from there, and the list row must exist by then too.
      fVariables.push_back(SVariable{TXString("v_Variable"), TXString("INTEGER"), TXString("0"), TXString("0")});
      if (YDListBrowserCtrl* list = GetListBrowserCtrlByID(kVariables)) list->AddRow(TXString("$v_Variable"));
      ShowVariableRow(int16_t(fVariables.size() - 1));
      RefreshList(kVariables);
      break;
    case kDeleteVariable: {
      const int16_t v = SelectedRow(kVariables);
      if (v >= 0 && size_t(v) < fVariables.size()) {
        // Vector and list drop the same index, which keeps the remaining rows on their variables.
        fVariables.erase(fVariables.begin() + v);
        if (YDListBrowserCtrl* list = GetListBrowserCtrlByID(kVariables)) list->DeleteRow(v);
        RefreshList(kVariables);
      }
      break;
    }
    case kShowAlignments: {
      if (!gSDK) break;
      // The old selection is cleared first, so that only the controls of the chosen rows end up
      // selected. With no row chosen, nothing is selected and the view stays as it is.
      gSDK->DeselectAllObjects();
      YDListBrowserCtrl* list = GetListBrowserCtrlByID(kAlignments);
      std::vector<size_t> rows;
      if (list && list->GetSelectedRows(rows) && !rows.empty()) {
        // Rows without an object are skipped. A control with several alignments has several rows,
        // all leading to the same object.
        for (size_t r : rows)
          if (r < fAlignments.size() && fAlignments[r].object) gSDK->SetObjectSelected(fAlignments[r].object, true);
        // The view shows what was selected.
        gSDK->RunCommandByName(TXString("fitview"), 0);
      }
      break;
    }
    default:
      break;
  }
  (void)eventArgs;
}

// Writes every setting into d but not to the layer; that is left to ShowLayoutProps. The buffer
// fields of the selected row are left out, as their handlers have already stored them in the
// tables and variables.
void CLayoutPropertiesDlg::CopyInto(Controls::CLayoutData& d) const {
  d.name = fName;
  d.title = fTitle;
  d.okText = fOkText;
  d.okHelp = fOkHelp;
  d.cancelText = fCancelText;
  d.cancelHelp = fCancelHelp;
  d.hasHelpBox = fHasHelpBox;
  d.resizableWidth = fResizableWidth;
  d.resizableHeight = fResizableHeight;
  d.stringStartID = fStringStartID;
  d.helpStringsInTable = fHelpStringsInTable;
  d.helpStringStartID = fHelpStringStartID;
  d.addTablesToDialogResource = fAddTablesToDialogResource;
  d.SetShowControlIDs(fShowControlIDs);
  d.controlsPrefix = fControlsPrefix;
  d.resourceConstantPrefix = fResourceConstantPrefix;
  d.SetExportXmlInScript(fExportXmlInScript);
  d.SetInsertResIncludes(fInsertResIncludes);
  d.precode = fPrecode;
  d.functions = fFunctions;
  d.altStringSupport = fAltStringSupport;
  d.altStringStartID = fAltStringStartID;
  d.exportIndexedResource = fExportIndexedResource;
  d.resourceRoot = fResourceRoot;
  d.SetTables(fTables);
  d.SetVariables(fVariables);
}

// Adds one entry per alignment, so a control with three alignments gives three rows and one
// without any gives none. The handle is kept so that the show button can select the control later.
void CLayoutPropertiesDlg::CAlignmentsListener::OnElement(Library::CDBControl* control) {
  const Controls::CControlData* data = control ? control->GetControlData() : nullptr;
  if (!data) return;
  for (const Controls::SAlignment& a : data->alignments)
    fDialog.fAlignments.push_back(AlignmentEntry{a.group, a.edge, a.mode, data->id, data->constName, control->GetHandle()});
}

}  // namespace DialogBuilder::UI
