/*
 * Fills the group list from the shared ConstructionGroupSelection and hands the attributes model
 * of the chosen row to the attributes presenter. New ids go into the selection first and the rows
 * are then rebuilt from it, so rows and selection agree. Each row carries its group id on its
 * first cell; SelectedGroup reads it back, and OnListEvent passes it through OnGroupSelected to
 * the selection.
 */
#include "AttributesConstructionGroups.h"

#include "ShelfAttributesPane.h"

#include "StringResLoader.h"

namespace Shelving {

namespace {
constexpr int16_t kColumnTexts = 11021;
constexpr int32_t kColumnWidth = 116;
}  // namespace

void AttributesConstructionGroupPresenter::Initialise() {
  if (!fView) return;
  AddHeaderColumn();
  FillRows();
  fView->SetListFlag934(true);
  fView->SetListFlag1093(false);
}

void AttributesConstructionGroupPresenter::AddHeaderColumn() {
  if (fView) fView->AddColumn(StringResLoader::GetLoader(kColumnTexts)->LoadString(1), kColumnWidth);
}

void AttributesConstructionGroupPresenter::FillRows() {
  if (!fView) return;
  // Rows are rebuilt from nothing, so calling this again does not list a group twice.
  fView->DeleteAllRows();
  for (int32_t i = 0; i < fSelection->GetCount(); ++i) fView->AddRow(fSelection->GetName(i), fSelection->GetId(i));
}

void AttributesConstructionGroupPresenter::SetConstructionGroups(const std::vector<int32_t>& ids) {
  fSelection->SetIds(ids);
  FillRows();
}

void AttributesConstructionGroupPresenter::SetConstructionGroupsOf(const std::vector<ConstructionGroup>& groups) {
  std::vector<int32_t> ids;
  ids.reserve(groups.size());
  for (const ConstructionGroup& g : groups) ids.push_back(g.Value());
  SetConstructionGroups(ids);
}

void AttributesConstructionGroupPresenter::OnGroupSelected(int32_t id) {
  // The new id must be stored before the next line, because GetSelectedModel answers for the id
  // the selection holds at that moment.
  fSelection->SetSelectedId(id);
  if (fAttributes) fAttributes->SetAttributesModel(fSelection->GetSelectedModel());
}

void AttributesConstructionGroupPresenter::RefreshAttributesModel(ConstructionGroupAttributes& attributes) {
  if (!fAttributes) return;
  // The model comes from the attributes passed in, looked up for the current selection, and the
  // preview is asked for at once.
  fAttributes->SetAttributesModel(attributes.GetForSelection(*fSelection));
  fAttributes->PreviewEvent();
}

void AttributesConstructionGroupPresenter::OnListEvent(int32_t selectedGroup, bool negativeItemCode) {
  if (!negativeItemCode) OnGroupSelected(selectedGroup);
  NotifyChildrenModelChanged(PresenterUpdateNotice(0));
}

void AttributesConstructionGroupListView::AddRow(const TXString& text, int32_t data) {
  int16_t row = fList->AddRow(text, data);
  // A negative row means there is no new row whose cell could take the id.
  if (row < 0) return;
  YDFC::YDUI::YDListBrowserCell(fDialog, fList->GetControlID(), 0, row).Set1385(data);
}

void AttributesConstructionGroupListView::AddRowWithTexts(const std::vector<TXString>& texts, int32_t data) {
  if (texts.empty()) return;
  const int16_t row = fList->AddRow(texts.front(), data);
  if (row < 0) return;
  // Column 0 was filled by AddRow, so three texts leave cells 1 and 2 to fill here.
  for (size_t c = 1; c < texts.size(); ++c)
    YDFC::YDUI::YDListBrowserCell(fDialog, fList->GetControlID(), int16_t(c), row).SetItemText(texts[c]);
  // The row's group goes on its first cell, as AddRow leaves it.
  const int16_t last = int16_t(fList->GetNumRows() - 1);
  YDFC::YDUI::YDListBrowserCell(fDialog, fList->GetControlID(), 0, last).Set1385(data);
}

int32_t AttributesConstructionGroupListView::SelectedGroup() const {
  int16_t row = fList->GetFirstSelectedRow();
  int32_t data = -1;
  // The row test comes first, so no cell is addressed with row -1.
  if (row < 0 || !YDFC::YDUI::YDListBrowserCell(fDialog, fList->GetControlID(), 0, row).Get1386(&data)) return -1;
  return data;
}

}  // namespace Shelving
