#include "MaterialList.h"

#include <string>

#include <algorithm>

#include "ISDK.h"
#include "ModuleLink.h"
#include "SearchAndReplace.h"
#include "StringResLoader.h"

namespace Shelving {

namespace {

// Columns 1 to 7, in order.
constexpr MaterialSlot kColumnSlots[] = {MaterialSlot::Board,      MaterialSlot::Covering1,  MaterialSlot::Covering2,
                                         MaterialSlot::Finishing1, MaterialSlot::Finishing2, MaterialSlot::Finishing3,
                                         MaterialSlot::Edge};

TXString SlotName(MaterialSlot slot, const Material& material) {
  Material copy = material;
  std::unique_ptr<MaterialAccess> access = MakeMaterialAccess(slot);
  access->Attach(copy);
  return access->GetMaterialName();
}

TXString ColumnName(const TXString& prefix, size_t column, const char* suffix) {
  return prefix + TXString("Column") + TXString(std::to_string(column).c_str()) + TXString(suffix);
}

}  // namespace

std::unique_ptr<IDialogPreferences> MaterialListPresenter::OpenColumnSettings() const {
  return std::make_unique<DialogPreferences>(fSettingsCategory + TXString("/") + fSettingsName);
}

void MaterialListPresenter::OnModelChanged(const PresenterUpdateNotice& notice) {
  NotifyModelChanged(notice);
  if (fDetails) fDetails->RefreshDetails();
}

void MaterialListPresenter::UpdateView() {
  RefreshRows();
  if (fView) LoadColumnSettings(*OpenColumnSettings(), TXString());
}

void MaterialListPresenter::Finish() {
  DialogPresenter::Finish();
  if (fView) SaveColumnSettings(*OpenColumnSettings(), TXString());
}

void MaterialListPresenter::OnSearchChanged() {
  if (fView) fView->ClearSelection();
  fModel->SetCurrentGroup(ConstructionGroup(-1));
}

void MaterialListPresenter::SelectCurrentGroupRow() {
  ConstructionGroup current = fModel->GetCurrentGroup();
  if (current.Value() == -1) return;
  if (fModel->HasMaterial(current)) {
    if (fView) fView->SelectRowByData(current.Value(), true);
  } else {
    fModel->SetCurrentGroup(ConstructionGroup(-1));
  }
}

// The previous group's pending typed name is applied before the selection
// moves, so it lands on the group it was typed for.
void MaterialListPresenter::OnRowSelected(int32_t group) {
  if (fDetails) {
    fDetails->RunPendingFocusLostAction();
    if (fView) fView->SelectRowByData(fModel->GetCurrentGroup().Value(), false);
  }
  fModel->ClearUnusedTextures();
  fModel->SetCurrentGroup(ConstructionGroup(group));
  NotifyModelChanged(PresenterUpdateNotice(3));
  if (fDetails) fDetails->RefreshAndFocus();
}

TXStringArray MaterialListPresenter::GetRowTexts(const ConstructionGroup& group, const Material& material) const {
  TXStringArray texts;
  texts.Append(group.DisplayName());
  for (MaterialSlot slot : kColumnSlots) texts.Append(SlotName(slot, material));
  return texts;
}

void MaterialListPresenter::UpdateRow(const ConstructionGroup& group, const Material& material) {
  if (!fView) return;
  size_t column = 1;
  for (MaterialSlot slot : kColumnSlots) fView->SetCellTextByData(group.Value(), column++, SlotName(slot, material));
}

void MaterialListPresenter::RefreshRows() {
  ConstructionGroupMaterials materials = fModel->GetMaterials();
  bool any = AnyCellMatches(materials);
  for (const auto& entry : materials) {
    if (fView) fView->EnsureRow(GetRowTexts(entry.first, entry.second), entry.first.Value());
    ColourRow(any, entry.first, entry.second);
    UpdateRow(entry.first, entry.second);
  }
}

void MaterialListPresenter::ColourRow(bool anyMatch, const ConstructionGroup& group, const Material& material) {
  if (!fView) return;
  int32_t data = group.Value();
  fView->SetCellColorByData(data, 0, SlotName(MaterialSlot::Board, material).IsEmpty() ? kListRed : kListBlack);
  fView->SetCellStyleByData(data, 0, 0);
  size_t column = 1;
  for (MaterialSlot slot : kColumnSlots) SetCellColour(data, column++, anyMatch, SlotMatches(slot, material));
}

void MaterialListPresenter::SetCellColour(int32_t data, size_t column, bool anyMatch, bool cellMatches) {
  if (cellMatches) {
    fView->SetCellColorByData(data, column, kListBlack);
    fView->SetCellStyleByData(data, column, 1);
  } else {
    fView->SetCellColorByData(data, column, anyMatch ? kListGrey : kListBlack);
    fView->SetCellStyleByData(data, column, 0);
  }
}

bool MaterialListPresenter::SlotMatches(MaterialSlot slot, const Material& material) const {
  Material copy = material;
  std::unique_ptr<MaterialAccess> access = MakeMaterialAccess(slot);
  access->Attach(copy);
  return MaterialSearcherAndReplacer(*access, fModel->GetSearchText(), fModel->GetReplaceText()).Matches();
}

bool MaterialListPresenter::AnyCellMatches(const ConstructionGroupMaterials& materials) const {
  for (const auto& entry : materials)
    for (MaterialSlot slot : kColumnSlots)
      if (SlotMatches(slot, entry.second)) return true;
  return false;
}

void MaterialListPresenter::SaveColumnSettings(IDialogPreferences& preferences, const TXString& prefix) const {
  if (!fView) return;
  for (size_t column = 0; column < fView->ColumnCount(); ++column) {
    preferences.SetInt(ColumnName(prefix, column, ""), fView->GetColumnWidth(column));
    preferences.SetInt(ColumnName(prefix, column, "SortState"), fView->GetSortState(column));
  }
}

void MaterialListPresenter::LoadColumnSettings(IDialogPreferences& preferences, const TXString& prefix) const {
  if (!fView) return;
  for (size_t column = 0; column < fView->ColumnCount(); ++column) {
    int32_t width = fView->GetColumnWidth(column);
    preferences.GetInt(ColumnName(prefix, column, ""), width);
    fView->SetColumnWidth(column, int16_t(width));
    int32_t state = 0;
    preferences.GetInt(ColumnName(prefix, column, "SortState"), state);
    if (state < -1 || state > 1) state = 0;
    if (state != 0) fView->SetSortState(column, state);
  }
}

}  // namespace Shelving

namespace Shelving {

namespace {
constexpr int16_t kListTexts = 11062;
constexpr int16_t kColumnWidths[kMaterialListColumns] = {150, 100, 100, 100, 100, 100, 100, 100};
}  // namespace

void MaterialListBrowserView::AddColumns() {
  for (size_t i = 0; i < kMaterialListColumns; ++i)
    fList->AddColumn(StringResLoader::GetLoader(kListTexts)->LoadString(int16_t(6 + i)), kColumnWidths[i]);
}

void MaterialListBrowserView::AddRow(const TXStringArray& texts, int32_t data) {
  if (texts.GetSize() == 0) return;
  int16_t row = fList->AddRow(texts.GetAt(0), data);
  if (row < 0) return;
  CellData(row, &data, true);
  for (size_t i = 1; i < texts.GetSize(); ++i)
    gSDK->SetListBrowserCellTextAndImage(fDialog, fList->GetControlID(), row, int16_t(i), texts.GetAt(i), 0);
}

void MaterialListBrowserView::EnsureRow(const TXStringArray& texts, int32_t data) {
  int16_t row = 0;
  if (!FindRowByData(data, row)) AddRow(texts, data);
}

// The group lives in the first cell's data on the host, so it moves with its
// row when the list is sorted.
bool MaterialListBrowserView::CellData(int16_t row, int32_t* data, bool set) const {
  YDFC::YDUI::YDListBrowserCell cell(fDialog, fList->GetControlID(), 0, row);
  return set ? cell.Set1385(*data) : cell.Get1386(data);
}

int32_t MaterialListBrowserView::SelectedGroup() const {
  int16_t row = fList->GetFirstSelectedRow();
  int32_t data = -1;
  return row >= 0 && CellData(row, &data, false) ? data : -1;
}

void MaterialListBrowserView::OnListEvent(MaterialListPresenter& presenter, bool flagSet) {
  if (!flagSet) presenter.OnRowSelected(SelectedGroup());
  presenter.NotifyModelChanged(PresenterUpdateNotice(0));
}

bool MaterialListBrowserView::FindRowByData(int32_t data, int16_t& row) const {
  for (int16_t r = 0, n = fList->GetNumRows(); r < n; ++r) {
    int32_t value = 0;
    if (CellData(r, &value, false) && value == data) {
      row = r;
      return true;
    }
  }
  return false;
}

// Every entry is cleared: the host counts them, then clears the whole range.
void MaterialListBrowserView::ClearSelection() {
  int16_t count = gSDK->GetChoiceCount(fDialog, fList->GetControlID());
  if (count > 0) gSDK->SelectListBrowserRange(fDialog, fList->GetControlID(), 0, int16_t(count - 1), false);
}

void MaterialListBrowserView::SelectRowByData(int32_t data, bool select) {
  int16_t row;
  if (FindRowByData(data, row)) fList->SetRowSelection(row, select);
}

void MaterialListBrowserView::SetCellTextByData(int32_t data, size_t column, const TXString& text) {
  int16_t row;
  if (FindRowByData(data, row))
    gSDK->SetListBrowserCellTextAndImage(fDialog, fList->GetControlID(), row, int16_t(column), text, 0);
}

void MaterialListBrowserView::SetCellColorByData(int32_t data, size_t column, const ListCellColour& colour) {
  int16_t row;
  if (FindRowByData(data, row))
    gSDK->SetListBrowserCellTextColor(fDialog, fList->GetControlID(), row, int16_t(column), colour.red, colour.green,
                                      colour.blue);
}

void MaterialListBrowserView::SetCellStyleByData(int32_t data, size_t column, int32_t style) {
  int16_t row;
  if (FindRowByData(data, row))
    gSDK->SetListBrowserCellTextStyle(fDialog, fList->GetControlID(), row, int16_t(column), int16_t(style));
}

size_t MaterialListBrowserView::ColumnCount() const { return size_t(std::max<int16_t>(fList->GetNumColumns(), 0)); }

int16_t MaterialListBrowserView::GetColumnWidth(size_t column) const {
  int16_t width = 0;
  fList->GetColumnWidth(int16_t(column), width);
  return width;
}

void MaterialListBrowserView::SetColumnWidth(size_t column, int16_t width) {
  fList->SetColumnWidth(int16_t(column), int16_t(column), width);
}

int32_t MaterialListBrowserView::GetSortState(size_t column) const {
  return fList->GetColumn(int16_t(column)).Get996();
}

// 1 sorts one way (passed to the host as true), -1 the other.
void MaterialListBrowserView::SetSortState(size_t column, int32_t state) {
  if (state != 0) gSDK->Slot578(fDialog, fList->GetControlID(), int16_t(column), state == 1);
}

}  // namespace Shelving
