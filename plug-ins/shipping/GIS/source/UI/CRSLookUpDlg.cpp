// The CRS look-up dialog.
#include "UI/CRSLookUpDlg.h"

#include "CFormatString.h"
#include "HostQuery.h"
#include "IHostDatabase.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "Data/GDALBase.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace UI {

namespace {

// Shows the coordinate systems of the EPSG database in a two-column list and keeps the code and
// name of the selected row. Opening the dialog adds the columns and runs the unfiltered statement,
// while the search field runs a filtered one; both read the rows into fTable and then copy that
// table to the list. fTable is stored by column, codes in fTable[0] and names in fTable[1], and
// the two must stay equally long. A fCode of 0 means that nothing is chosen.
const char* const kTables[] = {"gcs", "pcs", "compdcs"};

TXString Selection(const char* table) {
  return TXString("SELECT COORD_REF_SYS_CODE, COORD_REF_SYS_NAME FROM ") + TXString(table);
}

}  // namespace

CCRSLookUpDlg::CCRSLookUpDlg() { SetSavedSettingsTag(TXString("CRS LookUp"), TXString("CRSLookUpDlg")); }

// Without a choice both output arguments keep the values the caller gave them.
bool CCRSLookUpDlg::GetSelection(int64_t& code, TXString& name) const {
  if (fCode == 0) return false;
  code = fCode;
  name = fName;
  return true;
}

TXString CCRSLookUpDlg::InitialStatement() {
  return Selection(kTables[0]) + TXString(" UNION ") + Selection(kTables[1]) + TXString(" UNION ") +
         Selection(kTables[2]);
}

// The text is matched against the code as well as the name, so 326 becomes LIKE '%326%' on both
// columns. The condition is added to all three selects because a WHERE covers just its own part of
// a UNION.
TXString CCRSLookUpDlg::SearchStatement(const TXString& text) {
  TXString literal = text;
  literal.Replace(TXString("'"), TXString("''"));
  TXString pattern = TXString("'%") + literal + TXString("%'");
  TXString condition = TXString(" WHERE COORD_REF_SYS_CODE LIKE ") + pattern + TXString(" OR COORD_REF_SYS_NAME LIKE ") +
                       pattern;
  TXString statement;
  for (int i = 0; i < 3; ++i) {
    if (i) statement += TXString(" UNION ");
    statement += Selection(kTables[i]) + condition;
  }
  return statement;
}

bool CCRSLookUpDlg::CreateDialogLayout() { return CreateDialogLayoutFromYDR("GIS/DialogLayout/CRSLookUpDlg.ys"); }

void CCRSLookUpDlg::ReadRows(IHostQueryResult* result) {
  // Two empty columns exist from here on even for a null result, so the list is then simply
  // emptied.
  fTable.assign(2, {});
  while (result && result->Step() == 0) {
    YCOMPtr<IHostDBValue> code = QueryHostInterface<IHostDBValue>(IID_IHostDBValue);
    YCOMPtr<IHostDBValue> name = QueryHostInterface<IHostDBValue>(IID_IHostDBValue);
    // Both values are read before either is stored. A row that fails is skipped whole, which keeps
    // codes and names in step.
    if (!code || !name || result->GetValue(0, code.Get()) != 0 || result->GetValue(1, name.Get()) != 0) continue;
    CFormatString text(TXString("%i"));
    text << int32_t(code->GetInt());
    fTable[0].push_back(text.Format());
    fTable[1].push_back(name->GetText());
  }
}

// The answer tells whether the database opened, not whether the statement found anything; a null
// result leaves an empty table and still answers true.
bool CCRSLookUpDlg::Fill(const TXString& statement) {
  YCOMPtr<IHostDatabase> database = QueryHostInterface<IHostDatabase>(IID_IHostDatabase);
  if (!database || database->Open(TXString("[sqlite]") + Data::GetEPSGDatabasePath()) != 0) return false;
  IHostQueryResult* result = nullptr;
  database->Execute(statement, &result);
  ReadRows(result);
  if (result) result->Release();
  return true;
}

void CCRSLookUpDlg::RefreshList() {
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kList);
  if (!list) return;
  list->DeleteAllRows();
  for (size_t j = 0; j < fTable.size(); ++j)
    for (size_t k = 0; k < fTable[j].size(); ++k) list->EnsureRow(int16_t(k), int16_t(j)).SetItemText(fTable[j][k]);
}

void CCRSLookUpDlg::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  // A dialog that is run again starts without the choice of the previous run.
  fCode = 0;
  FillInitialList();
  if (gSDK) gSDK->SetFocusOnItem(GetDialogID(), kSearch);
}

void CCRSLookUpDlg::FillInitialList() {
  YCOMPtr<IHostDatabase> database = QueryHostInterface<IHostDatabase>(IID_IHostDatabase);
  if (database && database->Open(TXString("[sqlite]") + Data::GetEPSGDatabasePath()) == 0) {
    IHostQueryResult* result = nullptr;
    database->Execute(InitialStatement(), &result);
    if (YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kList)) {
      // The columns are added before RefreshList, which addresses the cells by row and column.
      list->AddColumn(TXModuleStringResource("CRSLookUpDlg", "EPSGcode", 0), 240).SetOption(2);
      list->AddColumn(TXModuleStringResource("CRSLookUpDlg", "CRSname", 0), 240).SetOption(2);
    }
    ReadRows(result);
    RefreshList();
    if (result) result->Release();
  }
}

void CCRSLookUpDlg::OnDDXInitialize() { AddDDX_EditText(kSearch, &fSearch); }

void CCRSLookUpDlg::OnSearchTextChanged(TControlID, YDFC::YDUI::YDDialogEventArgs& args) {
  if (args.GetEventData() != 0) return;
  fTable.clear();
  if (YDFC::YDUI::YDEditTextCtrl* field = GetEditTextCtrlByID(kSearch)) fSearch = field->GetEditText();
  // When the database cannot be opened the list keeps the rows it shows.
  if (Fill(SearchStatement(fSearch))) RefreshList();
}

void CCRSLookUpDlg::OnListEvent(TControlID, YDFC::YDUI::YDDialogEventArgs& args) {
  int64_t eventRow = 0, eventColumn = 0;
  int32_t kind = args.GetListBrowserEventInfo(eventRow, eventColumn);
  if (kind != -5 && kind != -4) return;
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kList);
  // The choice comes from the list's first selected row, not from the row named by the event.
  // Without one the code text is empty and fCode becomes 0, so GetSelection answers false.
  int16_t row = list ? list->GetFirstSelectedRow() : -1;
  TXString code = row >= 0 ? list->EnsureRow(row, 0).GetItemText() : TXString();
  fName = row >= 0 ? list->EnsureRow(row, 1).GetItemText() : TXString();
  fCode = int64_t(code.atoi());
}

EVENT_DISPATCH_MAP_BEGIN(CCRSLookUpDlg)
ADD_DISPATCH_EVENT(kSearch, OnSearchTextChanged)
ADD_DISPATCH_EVENT(kList, OnListEvent)
EVENT_DISPATCH_MAP_END

}  // namespace UI
