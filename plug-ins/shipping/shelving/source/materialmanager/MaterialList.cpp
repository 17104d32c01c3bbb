/*
 * Fills and colours a list with one row per construction group, where column 0 shows the group's
 * display name and columns 1 to 7 the material names of its slots. The presenter half reads groups
 * and search text from the model and pushes cells through the view; the view half turns those
 * calls into list control and host calls. Both sides identify a row by the group number stored in
 * its first cell, not by its index. List events travel the other way, through OnListEvent to
 * OnRowSelected, which moves the model's current group and refreshes the details pane. Here -1
 * stands for no group throughout.
 */
#include "MaterialList.h"

#include <string>

#include <algorithm>

#include "ISDK.h"
#include "ModuleLink.h"
#include "SearchAndReplace.h"
#include "StringResLoader.h"

namespace Shelving {

namespace {

constexpr int16_t kListTexts = 11062;
// Parallel to the header texts and to kColumnSlots below: column i takes width i, header string 6
// + i and, from column 1 on, slot i - 1. A new column has to be added in all of these places at
// the same position.
constexpr int16_t kColumnWidths[kMaterialListColumns] = {150, 100, 100, 100, 100, 100, 100, 100};

// Columns 1 to 7, in order.
constexpr MaterialSlot kColumnSlots[] = {MaterialSlot::Board,      MaterialSlot::Covering1,  MaterialSlot::Covering2,
                                         MaterialSlot::Finishing1, MaterialSlot::Finishing2, MaterialSlot::Finishing3,
                                         MaterialSlot::Edge};

// The access is attached to a local copy because the material arrives const. The copy is declared
// before the access, so it is destroyed after it and the access never outlives what it is attached
// to.
TXString SlotName(MaterialSlot slot, const Material& material) {
  Material copy = material;
  std::unique_ptr<MaterialAccess> access = MakeMaterialAccess(slot);
  access->Attach(copy);
  return access->GetMaterialName();
}

// Builds the preference key shared by saving and loading, so a change here orphans widths and sort
// states already stored. Column 3 with the suffix SortState gives the prefix followed by
// Column3SortState.
TXString ColumnName(const TXString& prefix, size_t column, const char* suffix) {
  return prefix + TXString("Column") + TXString(std::to_string(column).c_str()) + TXString(suffix);
}

}  // namespace

std::unique_ptr<IDialogPreferences> MaterialListPresenter::OpenColumnSettings() const {
  return std::make_unique<DialogPreferences>(settingsCategory + TXString("/") + settingsName);
}

// Listeners hear of the change before the details pane is refreshed.
void MaterialListPresenter::OnModelChanged(const PresenterUpdateNotice& notice) {
  NotifyModelChanged(notice);
  if (detailsPresenter) detailsPresenter->RefreshDetails();
}

// The rows, then the columns as the user left them in an earlier run.
void MaterialListPresenter::UpdateView() {
  ReloadRows();
  if (view) view->LoadColumnSettings(*OpenColumnSettings(), TXString());
}

// The column layout is read from the view after the base class has finished, so the list must
// still be usable at that point.
void MaterialListPresenter::Finish() {
  DialogPresenter::Finish();
  if (view) view->SaveColumnSettings(*OpenColumnSettings(), TXString());
}

// Rows are added first because the refresh skips any group that has no row yet. Existing rows are
// kept, not rebuilt.
void MaterialListPresenter::ReloadRows() {
  AddMissingRows();
  RefreshRows();
}

void MaterialListPresenter::AddMissingRows() {
  if (!view) return;
  for (const auto& entry : model->GetMaterials()) {
    bool found = false;
    size_t row = 0;
    view->FindRowByData(entry.first.Value(), found, row);
    // The look-up by group number keeps this to one row per group, however often the rows are
    // reloaded.
    if (!found) view->AddRow(GetRowTexts(entry.first, entry.second), entry.first.Value());
  }
}

// Dropping the selection and the current group together keeps the list and the model in agreement.
void MaterialListPresenter::OnSearchChanged() {
  if (view) view->ClearSelection();
  model->SetCurrentGroup(ConstructionGroup(-1));
}

// Restores the selection from the model. A current group that the model holds no material for is
// reset to -1, so later code does not work on a group that is gone.
void MaterialListPresenter::SelectCurrentGroupRow() {
  ConstructionGroup current = model->GetCurrentGroup();
  if (current.Value() == -1) return;
  if (model->HasMaterial(current)) {
    if (view) view->SelectRowByData(current.Value(), true);
  } else {
    model->SetCurrentGroup(ConstructionGroup(-1));
  }
}

// The previous group's pending typed name is applied before the selection
// moves, so it lands on the group it was typed for.
void MaterialListPresenter::OnRowSelected(int32_t group) {
  if (detailsPresenter) {
    detailsPresenter->RunPendingFocusLostAction();
    // Has to come before SetCurrentGroup below, since the model still names the group being left
    // and that number is what finds the row to deselect.
    if (view) view->SelectRowByData(model->GetCurrentGroup().Value(), false);
  }
  model->ClearUnusedTextures();
  model->SetCurrentGroup(ConstructionGroup(group));
  NotifyModelChanged(PresenterUpdateNotice(3));
  // Runs last because the details rows read the model's current group, which must already be the
  // new one.
  if (detailsPresenter) detailsPresenter->RefreshAndFocus();
}

void MaterialListPresenter::AddColumns() {
  if (!view) return;
  for (size_t i = 0; i < kMaterialListColumns; ++i)
    view->AddColumn(StringResLoader::GetLoader(kListTexts)->LoadString(int16_t(6 + i)), kColumnWidths[i]);
}

// The position in the array is the column number: the display name at 0, then the slots at 1 to 7.
TXStringArray MaterialListPresenter::GetRowTexts(const ConstructionGroup& group, const Material& material) const {
  TXStringArray texts;
  texts.Append(group.DisplayName());
  for (MaterialSlot slot : kColumnSlots) texts.Append(SlotName(slot, material));
  return texts;
}

// Rewrites columns 1 to 7 only; the group name in column 0 stays as it was when the row was added.
void MaterialListPresenter::UpdateRow(const ConstructionGroup& group, const Material& material) {
  if (!view) return;
  bool found = false;
  size_t row = 0;
  view->FindRowByData(group.Value(), found, row);
  if (!found) return;
  size_t column = 1;
  for (MaterialSlot slot : kColumnSlots) view->SetCellText(row, column++, SlotName(slot, material));
}

void MaterialListPresenter::RefreshRows() {
  ConstructionGroupMaterials materials = model->GetMaterials();
  // Worked out over all groups before any row is coloured, because a match in one row decides
  // whether cells in the other rows turn grey.
  bool any = AnyCellMatches(materials);
  for (const auto& entry : materials) {
    ColourRow(any, entry.first, entry.second);
    UpdateRow(entry.first, entry.second);
  }
}

void MaterialListPresenter::ColourRow(bool anyMatch, const ConstructionGroup& group, const Material& material) {
  if (!view) return;
  bool found = false;
  size_t row = 0;
  view->FindRowByData(group.Value(), found, row);
  if (!found) return;
  // Column 0 ignores the search: it is red while the group's board has no material name, otherwise
  // black.
  view->SetCellColor(row, 0, SlotName(MaterialSlot::Board, material).IsEmpty() ? kListRed : kListBlack);
  view->SetCellStyle(row, 0, 0);
  size_t column = 1;
  for (MaterialSlot slot : kColumnSlots) SetCellColour(row, column++, anyMatch, SlotMatches(slot, material));
}

// With two groups there are 14 slot cells. If one matches, it becomes black with style 1 and the
// other 13 grey with style 0; if none matches, all 14 are black with style 0, so a search without
// hits does not grey out the list.
void MaterialListPresenter::SetCellColour(size_t row, size_t column, bool anyMatch, bool cellMatches) {
  if (!view) return;
  if (cellMatches) {
    view->SetCellColor(row, column, kListBlack);
    view->SetCellStyle(row, column, 1);
  } else {
    view->SetCellColor(row, column, anyMatch ? kListGrey : kListBlack);
    view->SetCellStyle(row, column, 0);
  }
}

// Only asks for a match, on a copy, so the model's material is left alone even though the replace
// text is passed in too.
bool MaterialListPresenter::SlotMatches(MaterialSlot slot, const Material& material) const {
  Material copy = material;
  std::unique_ptr<MaterialAccess> access = MakeMaterialAccess(slot);
  access->Attach(copy);
  return MaterialSearcherAndReplacer(*access, model->GetSearchText(), model->GetReplaceText()).Matches();
}

bool MaterialListPresenter::AnyCellMatches(const ConstructionGroupMaterials& materials) const {
  for (const auto& entry : materials)
    for (MaterialSlot slot : kColumnSlots)
      if (SlotMatches(slot, entry.second)) return true;
  return false;
}

}  // namespace Shelving

namespace Shelving {

int16_t MaterialListBrowserView::AddColumn(const TXString& header, int16_t width) {
  return fList->AddColumn(header, width).GetIndex();
}

// The further texts go to their columns of the new row; the data then goes
// to the first cell of the last row, where the host put the new one. An
// empty array has no first text to read: the row then starts empty rather
// than reading past the array's end.
void MaterialListBrowserView::AddRow(const TXStringArray& texts, int32_t data) {
  const TXString first = texts.GetSize() > 0 ? texts.GetAt(0) : TXString();
  int16_t row = fList->AddRow(first, data);
  for (size_t i = 1; i < texts.GetSize(); ++i)
    gSDK->SetListBrowserCellTextAndImage(fDialog, ControlID(), row, int16_t(i), texts.GetAt(i), 0);
  SetLastRowData(data);
}

void MaterialListBrowserView::AddRowText(const TXString& text, int32_t data) {
  fList->AddRow(text, data);
  SetLastRowData(data);
}

// Relies on the new row being the last one, so it must run straight after the row is added, before
// a sort can move it.
void MaterialListBrowserView::SetLastRowData(int32_t data) {
  CellData(int16_t(fList->GetNumRows() - 1), &data, true);
}

void MaterialListBrowserView::EnableList(bool enable) { fList->Enable(enable); }

void MaterialListBrowserView::DeleteAllRows() { fList->DeleteAllRows(); }

// The flag reaches the list inverted: true here passes false. SetOption1093 below does the same.
void MaterialListBrowserView::SetOption934(bool flag) { fList->Set934(!flag); }

bool MaterialListBrowserView::SetOption1093(bool flag) { return fList->Set1093(!flag); }

void MaterialListBrowserView::SetRowSelection(size_t row, bool select) { fList->SetRowSelection(int16_t(row), select); }

void MaterialListBrowserView::SaveColumnSettings(IDialogPreferences& preferences, const TXString& prefix) {
  for (int16_t column = 0, n = fList->GetNumColumns(); column < n; ++column) {
    int16_t width = 0;
    fList->GetColumnWidth(column, width);
    preferences.SetInt(ColumnName(prefix, size_t(column), ""), width);
    preferences.SetInt(ColumnName(prefix, size_t(column), "SortState"), fList->GetColumn(column).Get996());
  }
}

void MaterialListBrowserView::LoadColumnSettings(IDialogPreferences& preferences, const TXString& prefix) {
  for (int16_t column = 0, n = fList->GetNumColumns(); column < n; ++column) {
    int16_t current = 0;
    fList->GetColumnWidth(column, current);
    // The present width is the starting value, so it stays in force if the look-up leaves the
    // variable untouched.
    int32_t width = current;
    preferences.GetInt(ColumnName(prefix, size_t(column), ""), width);
    fList->SetColumnWidth(column, column, int16_t(width));
    int32_t state = 0;
    preferences.GetInt(ColumnName(prefix, size_t(column), "SortState"), state);
    // A stored state outside -1 to 1 counts as unsorted: 5 becomes 0, and SetSortState then makes
    // no host call.
    if (state < -1 || state > 1) state = 0;
    SetSortState(size_t(column), state);
  }
}

void MaterialListBrowserView::SetOption420(bool flag) { gSDK->Slot420(fDialog, ControlID(), flag); }

// The second text is the first again when none is given.
void MaterialListBrowserView::SetTexts1421(const TXString& text, const TXString& secondText) {
  gSDK->AddListBrowserImage(fDialog, ControlID(), text, secondText.IsEmpty() ? text : secondText);
}

void MaterialListBrowserView::SetCellImage(int32_t image, size_t row, size_t column) {
  // The cell takes its column before its row, the reverse of this method's parameters.
  YDFC::YDUI::YDListBrowserCell(fDialog, ControlID(), int16_t(column), int16_t(row)).SetItemImage(image);
}

// The group lives in the first cell's data on the host, so it moves with its
// row when the list is sorted.
bool MaterialListBrowserView::CellData(int16_t row, int32_t* data, bool set) const {
  YDFC::YDUI::YDListBrowserCell cell(fDialog, fList->GetControlID(), 0, row);
  // One function serves both directions: data is read from when set is true and written to
  // otherwise.
  return set ? cell.Set1385(*data) : cell.Get1386(data);
}

// Answers the group of the first selected row, or -1 when nothing is selected or the cell's data
// cannot be read.
int32_t MaterialListBrowserView::SelectedGroup() const {
  int16_t row = fList->GetFirstSelectedRow();
  int32_t data = -1;
  return row >= 0 && CellData(row, &data, false) ? data : -1;
}

void MaterialListBrowserView::OnListEvent(MaterialListPresenter& presenter, bool flagSet) {
  if (!flagSet) presenter.OnRowSelected(SelectedGroup());
  // Sent whether or not the selection was handled; after a selection it follows the notice
  // OnRowSelected has already sent.
  presenter.NotifyModelChanged(PresenterUpdateNotice(0));
}

// Answers the number of rows, not the position found; that goes to row, which is left untouched
// when nothing matches. The scan is linear and the first match wins.
size_t MaterialListBrowserView::FindRowByData(int32_t data, bool& found, size_t& row) {
  found = false;
  // A negative row count is raised to 0 first, as converting it to size_t would give a huge loop
  // limit.
  const size_t count = size_t(std::max<int16_t>(fList->GetNumRows(), 0));
  for (size_t r = 0; r < count; ++r) {
    int32_t value = 0;
    if (CellData(int16_t(r), &value, false) && value == data) {
      found = true;
      row = r;
      break;
    }
  }
  return count;
}

// Every entry is cleared: the host counts them, then clears the whole range.
void MaterialListBrowserView::ClearSelection() {
  int16_t count = gSDK->GetChoiceCount(fDialog, ControlID());
  gSDK->SelectListBrowserRange(fDialog, ControlID(), 0, int16_t(count - 1), false);
}

// The row index is looked up afresh on each call, since sorting and deleting shift rows. A group
// without a row is ignored, as in the other ByData methods below.
void MaterialListBrowserView::SelectRowByData(int32_t data, bool select) {
  bool found = false;
  size_t row = 0;
  FindRowByData(data, found, row);
  if (found) SetRowSelection(row, select);
}

void MaterialListBrowserView::SetCellTextByData(int32_t data, size_t column, const TXString& text) {
  bool found = false;
  size_t row = 0;
  FindRowByData(data, found, row);
  if (found) SetCellText(row, column, text);
}

void MaterialListBrowserView::SetCellColorByData(int32_t data, size_t column, const ListCellColour& colour) {
  bool found = false;
  size_t row = 0;
  FindRowByData(data, found, row);
  if (found) SetCellColor(row, column, colour);
}

void MaterialListBrowserView::SetCellStyleByData(int32_t data, size_t column, int32_t style) {
  bool found = false;
  size_t row = 0;
  FindRowByData(data, found, row);
  if (found) SetCellStyle(row, column, style);
}

void MaterialListBrowserView::DeleteRowByData(int32_t data) {
  bool found = false;
  size_t row = 0;
  FindRowByData(data, found, row);
  if (found) fList->DeleteRow(int16_t(row));
}

// Reports the first column with a sort state other than 0. Without one, state is 0 and column
// keeps the caller's value, so state has to be checked first.
void MaterialListBrowserView::GetSortColumn(size_t& column, int32_t& state) {
  state = 0;
  for (int16_t c = 0, n = fList->GetNumColumns(); c < n; ++c) {
    int32_t s = fList->GetColumn(c).Get996();
    if (s != 0) {
      column = size_t(c);
      state = s;
      return;
    }
  }
}

// 1 sorts one way (passed to the host as true), -1 the other.
void MaterialListBrowserView::SetSortState(size_t column, int32_t state) {
  // State 0 makes no call, so it does not undo a sort that is already in force.
  if (state != 0) gSDK->Slot578(fDialog, ControlID(), int16_t(column), state == 1);
}

void MaterialListBrowserView::SetCellColor(size_t row, size_t column, const ListCellColour& colour) {
  gSDK->SetListBrowserCellTextColor(fDialog, ControlID(), int16_t(row), int16_t(column), colour.GetRed(),
                                    colour.GetGreen(), colour.GetBlue());
}

void MaterialListBrowserView::SetCellStyle(size_t row, size_t column, int32_t style) {
  gSDK->SetListBrowserCellTextStyle(fDialog, ControlID(), int16_t(row), int16_t(column), int16_t(style));
}

void MaterialListBrowserView::SetCellText(size_t row, size_t column, const TXString& text) {
  gSDK->SetListBrowserCellTextAndImage(fDialog, ControlID(), int16_t(row), int16_t(column), text, 0);
}

}  // namespace Shelving
