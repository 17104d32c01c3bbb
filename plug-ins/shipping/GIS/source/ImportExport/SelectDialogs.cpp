// The class and layer check lists of the shapefile export.
#include "ImportExport/SelectDialogs.h"

#include <algorithm>

#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/objects/YDClass.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace ImportExport::UI {

namespace {
// Fills the check lists of the shapefile export and turns their ticks back into the caller's
// selection. A constructor collects the rows in fRows before the dialog runs, OnInitializeContent
// copies them to the list control, and the event handlers change fRows first and the control after
// it. A list row number is used directly as an index into fRows, so both must keep the same length
// and order. GetSelection reads fRows alone. A class or layer list with rows holds on to one tick
// at least, while the additional-data list may end up with none.
constexpr int16_t kLayerTypeDrawing = 1;
bool Contains(const std::vector<int32_t>& list, int32_t value) {
  return std::find(list.begin(), list.end(), value) != list.end();
}

// The tick column of a check list: blank and check-mark choices.
void SetUpTickColumn(YDFC::YDUI::YDListBrowserCtrl& list, int16_t kind, int32_t& no, int32_t& yes) {
  // The image numbers go back to the caller, which needs them again to redraw a single tick with
  // SetItemInfo.
  no = list.AddStandardImage(1);
  yes = list.AddStandardImage(6, 7);
  // A choice column: a row's text "yes" or "no" picks its image.
  YDFC::YDUI::YDListBrowserColumn ticks = list.GetColumn(0);
  ticks.SetColumnKind(kind);
  ticks.SetColumnDisplay(1);
  // These two words must match the text the dialogs pass to AddRow, or a new row would find no
  // image here.
  ticks.InsertDataItem(TXString("no"), no);
  ticks.InsertDataItem(TXString("yes"), yes);
}

}  // namespace

// activeRow is an index in the order of collection, so this has to run before OnInitializeContent
// sorts the rows. The constructors pass size_t(-1) when the active entry is not a candidate; that
// fails the bounds test and row 0, the first one collected, gets the tick.
void CSelectListDlg::TickOneWhenNone(size_t activeRow) {
  if (fRows.empty()) return;
  for (const SRow& r : fRows)
    if (r.ticked) return;
  fRows[activeRow < fRows.size() ? activeRow : 0].ticked = true;
}

void CSelectListDlg::OnInitializeContent() {
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kList);
  if (!list) return;
  list->Set934(false);
  list->AddColumn(TXString(), 30);
  list->AddColumn(TXIndexedResourceString(ResourceID(), 11, 0), 250);
  SetUpTickColumn(*list, 1, fNo, fYes);
  // Rows keep the order they are added in: a list row is an index of fRows.
  std::stable_sort(fRows.begin(), fRows.end(),
                   [](const SRow& a, const SRow& b) { return a.name.CompareNoCase(b.name) < 0; });
  for (size_t i = 0; i < fRows.size(); ++i) {
    const int16_t row = list->AddRow(fRows[i].ticked ? TXString("yes") : TXString("no"));
    list->EnsureRow(row, 0).SetItemInfo(TXString(), fRows[i].ticked ? fYes : fNo);
    list->EnsureRow(row, 1).SetItemText(fRows[i].name);
  }
}

// Toggles a tick on event -4 in column 0 and ignores the rest. The row arrives as 64 bits and is
// checked against fRows before it is narrowed for the control. With only row 3 ticked, a click on
// it clears the tick and restores it at once.
void CSelectListDlg::OnListEvent(TControlID, YDFC::YDUI::YDDialogEventArgs& args) {
  int64_t row = 0, column = 0;
  if (args.GetListBrowserEventInfo(row, column) != -4 || column != 0) return;
  if (row < 0 || size_t(row) >= fRows.size()) return;
  SRow& r = fRows[size_t(row)];
  const bool was = r.ticked;
  r.ticked = !r.ticked;
  // The list always keeps one tick.
  if (was && std::none_of(fRows.begin(), fRows.end(), [](const SRow& x) { return x.ticked; })) r.ticked = true;
  if (YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kList))
    list->EnsureRow(int16_t(row), 0).SetItemInfo(TXString(), r.ticked ? fYes : fNo);
}

// A layer row answers its internal index, asked of the host at this moment, because its index
// field is just 0; a class row has no layer handle and answers the index field.
void CSelectListDlg::GetSelection(std::vector<int32_t>& out) const {
  out.clear();
  for (const SRow& r : fRows)
    if (r.ticked) out.push_back(r.layer ? gSDK->GetObjectInternalIndex(r.layer) : r.index);
}

std::vector<TXString> CSelectListDlg::GetNames() const {
  std::vector<TXString> out;
  for (const SRow& r : fRows) out.push_back(r.name);
  return out;
}
std::vector<bool> CSelectListDlg::GetTicks() const {
  std::vector<bool> out;
  for (const SRow& r : fRows) out.push_back(r.ticked);
  return out;
}

EVENT_DISPATCH_MAP_BEGIN(CSelectListDlg)
ADD_DISPATCH_EVENT(kList, OnListEvent)
EVENT_DISPATCH_MAP_END

CSelectClassesDlg::CSelectClassesDlg(const std::vector<int32_t>& classes) {
  if (!gSDK) return;
  const int32_t active = gSDK->GetActiveClass();
  size_t activeRow = size_t(-1);
  for (int32_t i = gSDK->GetFirstClassIndex(); i <= gSDK->GetLastClassIndex(); ++i) {
    if (!YDFC::YDObjects::YDClass::IsValidClassIndex(i)) continue;
    if (i == active) activeRow = fRows.size();
    TXString name;
    gSDK->GetClassName(i, name);
    fRows.push_back({i, nullptr, name, Contains(classes, i)});
  }
  TickOneWhenNone(activeRow);
}

CSelectLayersDlg::CSelectLayersDlg(const std::vector<int32_t>& layers) {
  if (!gSDK) return;
  const KDObjectHandle active = gSDK->GetActiveLayer();
  size_t activeRow = size_t(-1);
  // Walks the drawing header's own members and keeps the layers of the drawing type. An active
  // layer of another type leaves activeRow unset, so the first row stands in when nothing is
  // ticked.
  for (KDObjectHandle h = gSDK->GetFirstMemberObject(gSDK->GetDrawingHeader()); h; h = gSDK->GetNextObject(h)) {
    if (!YDFC::YDObjects::YDLayerObj::IsLayerObject(h)) continue;
    YDFC::YDObjects::YDLayerObj layer(h);
    if (layer.GetLayerType() != kLayerTypeDrawing) continue;
    if (h == active) activeRow = fRows.size();
    fRows.push_back({0, h, layer.GetLayerName(), Contains(layers, gSDK->GetObjectInternalIndex(h))});
  }
  TickOneWhenNone(activeRow);
}

}  // namespace ImportExport::UI

namespace ImportExport::UI {

namespace {
constexpr int16_t kListAdditional = 11116;
// The longest export name accepted without an alert: 10 characters pass, 11 raise it. Attribute
// tables of shapefiles are dBASE files, whose field names end at 10 characters.
constexpr size_t kFieldNameLimit = 10;
}  // namespace

// Builds a row for each kind from 1 to 20, so kind 7 sits in row 6; these rows are not sorted. A
// kind found in items starts ticked with that item's name instead of the manager's, and the first
// match wins if a kind occurs twice.
CAdditionalObjDataDlg::CAdditionalObjDataDlg(const std::vector<Data::AdditionalDataItem>& items) {
  for (int32_t kind = 1; kind <= 20; ++kind) {
    SRow row{kind, fManager.GetExportName(kind), false};
    for (const Data::AdditionalDataItem& item : items)
      if (item.kind == kind) {
        row.exportName = item.exportName;
        row.ticked = true;
        break;
      }
    fRows.push_back(row);
  }
}

void CAdditionalObjDataDlg::OnInitializeContent() {
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kList);
  if (!list) return;
  list->Set934(false);
  list->AddColumn(TXString(), 30);
  list->AddColumn(TXIndexedResourceString(kListAdditional, 19, 0), 150);
  list->AddColumn(TXIndexedResourceString(kListAdditional, 20, 0), 150);
  SetUpTickColumn(*list, 3, fNo, fYes);
  for (const SRow& r : fRows) {
    const int16_t row = list->AddRow(r.ticked ? TXString("yes") : TXString("no"));
    list->EnsureRow(row, 0).SetItemInfo(TXString(), r.ticked ? fYes : fNo);
    list->EnsureRow(row, 1).SetItemText(fManager.GetName(r.kind));
    list->EnsureRow(row, 2).SetItemText(r.exportName);
  }
}

void CAdditionalObjDataDlg::OnDDXInitialize() {
  AddDDX_StaticText(kLabel, &fLabelText);
  AddDDX_EditText(kExportName, &fExportNameText);
}

// Answers -1 for no list, no selection or a row beyond fRows, so callers need just one test for a
// negative row.
int16_t CAdditionalObjDataDlg::CurrentRow() const {
  const YDFC::YDUI::YDListBrowserCtrl* list = const_cast<CAdditionalObjDataDlg*>(this)->GetListBrowserCtrlByID(kList);
  const int16_t row = list ? list->GetFirstSelectedRow() : int16_t(-1);
  return row >= 0 && size_t(row) < fRows.size() ? row : int16_t(-1);
}

void CAdditionalObjDataDlg::OnUpdateUI() {
  const bool current = CurrentRow() >= 0;
  for (TControlID id : {6, 7, 8, 9}) EnableControl(id, current);
}

void CAdditionalObjDataDlg::RefreshDetails() {
  const int16_t row = CurrentRow();
  if (row < 0) return;
  fLabelText = fManager.GetName(fRows[size_t(row)].kind);
  fExportNameText = fRows[size_t(row)].exportName;
  UpdateData(true);
}

void CAdditionalObjDataDlg::OnListEvent(TControlID, YDFC::YDUI::YDDialogEventArgs& args) {
  int64_t row = 0, column = 0;
  const int32_t kind = args.GetListBrowserEventInfo(row, column);
  YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kList);
  if (kind == -2 && column == 0 && row >= 0 && size_t(row) < fRows.size() && list) {
    // The clicked row sets the state for the whole selection: with row 2 ticked, row 5 not and
    // both selected, a click on row 5 ticks both.
    const bool ticked = !fRows[size_t(row)].ticked;
    fRows[size_t(row)].ticked = ticked;
    list->EnsureRow(int16_t(row), 0).SetItemInfo(TXString(), ticked ? fYes : fNo);
    // Every selected row takes the clicked row's new state.
    std::vector<size_t> selected;
    list->GetSelectedRows(selected);
    for (size_t r : selected)
      if (r < fRows.size()) {
        fRows[r].ticked = ticked;
        list->EnsureRow(int16_t(r), 0).SetItemInfo(TXString(), ticked ? fYes : fNo);
      }
    RefreshDetails();
  } else if (kind == -4) {
    RefreshDetails();
  }
}

void CAdditionalObjDataDlg::OnExportNameChanged(TControlID, YDFC::YDUI::YDDialogEventArgs&) {
  const int16_t row = CurrentRow();
  if (row < 0) return;
  SRow& r = fRows[size_t(row)];
  r.exportName = fExportNameText;
  if (YDFC::YDUI::YDListBrowserCtrl* list = GetListBrowserCtrlByID(kList))
    list->EnsureRow(row, 2).SetItemText(r.exportName);
  fManager.SetExportName(r.kind, r.exportName);
  // The 11th character raises the alert, the 12th does not, and going back to 10 clears fWarnedRow
  // so that the next 11th raises it again. A name that is too long is still stored; nothing is cut
  // here.
  if (r.exportName.GetLength() <= kFieldNameLimit) {
    fWarnedRow = -1;
  } else if (fWarnedRow != row) {
    gSDK->ShowAlert(TXIndexedResourceString(kListAdditional, 21, 0), TXIndexedResourceString(kListAdditional, 22, 0),
                    false, TXString(), TXString(), TXString());
    fWarnedRow = row;
  }
}

// The manager saves its names first, so edited names are kept even for kinds left unticked.
void CAdditionalObjDataDlg::GetSelection(std::vector<Data::AdditionalDataItem>& out) {
  fManager.Save();
  out.clear();
  for (const SRow& r : fRows)
    if (r.ticked) out.push_back({r.kind, r.exportName});
}

EVENT_DISPATCH_MAP_BEGIN(CAdditionalObjDataDlg)
ADD_DISPATCH_EVENT(kList, OnListEvent)
ADD_DISPATCH_EVENT(kExportName, OnExportNameChanged)
EVENT_DISPATCH_MAP_END

}  // namespace ImportExport::UI
