// The construction-group list of the attributes pane: one row per group of
// the furniture being edited; choosing a row makes the rest of the pane edit
// that group's attributes model (the default model, id -1, when no row is
// chosen).
#pragma once

#include <cstdint>
#include <vector>

#include "AttributesModel.h"
#include "ConstructionGroup.h"
#include "DialogPreferences.h"
#include "MaterialList.h"
#include "Presenters.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace Shelving {

// The rest of the attributes pane, which shows and edits the model the list
// gives it.
class ShelfAttributesPresenter;

class IAttributesConstructionGroupView {
 public:
  virtual ~IAttributesConstructionGroupView() = default;
  // The new column's accessor.
  virtual YDFC::YDUI::YDListBrowserColumn AddColumn(const TXString& header, int32_t width) = 0;
  // A row whose further texts go into columns 1, 2, … of that row.
  virtual void AddRowWithTexts(const std::vector<TXString>& texts, int32_t data) = 0;
  virtual void AddRow(const TXString& text, int32_t data) = 0;
  virtual void Enable(bool enable) = 0;
  virtual void DeleteAllRows() = 0;
  // Host routines 934 and 1093 with the negated flag.
  virtual void SetListFlag934(bool flag) = 0;
  virtual bool SetListFlag1093(bool flag) = 0;
  // The rest of the host list's operations, as every list of the module has
  // them (widths under "<prefix>Column<i>", sort states under
  // "<prefix>Column<i>SortState"); the group list itself needs none of them.
  virtual void SetRowSelection(size_t row, bool select) = 0;
  virtual void SaveColumnSettings(IDialogPreferences& preferences, const TXString& prefix) = 0;
  virtual void LoadColumnSettings(IDialogPreferences& preferences, const TXString& prefix) = 0;
  virtual void SetCellColorByData(int32_t data, size_t column, const ListCellColour& colour) = 0;
  virtual void SetCellStyleByData(int32_t data, size_t column, int32_t style) = 0;
  virtual void SetCellTextByData(int32_t data, size_t column, const TXString& text) = 0;
  virtual void SetCellColor(size_t row, size_t column, const ListCellColour& colour) = 0;
  virtual void SetCellStyle(size_t row, size_t column, int32_t style) = 0;
  virtual void SetCellText(size_t row, size_t column, const TXString& text) = 0;
  virtual void SetOption420(bool flag) = 0;
  virtual void ClearSelection() = 0;
  virtual void SetTexts1421(const TXString& text, const TXString& secondText) = 0;
  virtual void SetCellImage(int32_t image, size_t row, size_t column) = 0;
  virtual size_t FindRowByData(int32_t data, bool& found, size_t& row) = 0;
  virtual void SelectRowByData(int32_t data, bool select) = 0;
  virtual void DeleteRowByData(int32_t data) = 0;
  virtual void GetSortColumn(size_t& column, int32_t& state) = 0;
  virtual void SetSortState(size_t column, int32_t state) = 0;
};

class AttributesConstructionGroupPresenter : public DialogPresenter {
 public:
  AttributesConstructionGroupPresenter(ConstructionGroupSelection& selection, ShelfAttributesPresenter* attributes)
      : fSelection(&selection), fAttributes(attributes) {}

  void SetView(IAttributesConstructionGroupView* view) { fView = view; }
  ConstructionGroupSelection& Selection() const { return *fSelection; }
  // The dialog initialises its panes.
  void UpdateView() override { Initialise(); }
  // The single column, the rows from the selection, the list's two flags.
  void Initialise();
  // The rows follow the new ids; the chosen group stays chosen even when it
  // is no longer listed.
  void SetConstructionGroups(const std::vector<int32_t>& ids);
  // The same from the groups of the model's parts, in their order.
  void SetConstructionGroupsOf(const std::vector<ConstructionGroup>& groups);
  void OnGroupSelected(int32_t id);
  void RefreshAttributesModel(ConstructionGroupAttributes& attributes);
  // An event of the list: the chosen row's group (-1 without one), unless
  // the host's item code is negative; the update notice goes out either way.
  void OnListEvent(int32_t selectedGroup, bool negativeItemCode);

 private:
  // The list's single column, headed by text 1 of 11021.
  void AddHeaderColumn();
  void FillRows();

  IAttributesConstructionGroupView* fView = nullptr;
  ConstructionGroupSelection* fSelection;
  ShelfAttributesPresenter* fAttributes;
};

// The list on host list browser 45; each row's group is the data of its
// first cell.
class AttributesConstructionGroupListView : public IAttributesConstructionGroupView {
 public:
  static constexpr int32_t kListID = 45;
  AttributesConstructionGroupListView(int32_t dialogID, YDFC::YDUI::YDListBrowserCtrl& list)
      : fDialog(dialogID), fList(&list), fBrowser(dialogID, list) {}
  YDFC::YDUI::YDListBrowserColumn AddColumn(const TXString& header, int32_t width) override {
    return fList->AddColumn(header, int16_t(width));
  }
  void AddRowWithTexts(const std::vector<TXString>& texts, int32_t data) override;
  void AddRow(const TXString& text, int32_t data) override;
  void Enable(bool enable) override { fList->Enable(enable); }
  void DeleteAllRows() override { fList->DeleteAllRows(); }
  void SetListFlag934(bool flag) override { fList->Set934(!flag); }
  bool SetListFlag1093(bool flag) override { return fList->Set1093(!flag); }
  void SetRowSelection(size_t row, bool select) override { fBrowser.SetRowSelection(row, select); }
  void SaveColumnSettings(IDialogPreferences& preferences, const TXString& prefix) override { fBrowser.SaveColumnSettings(preferences, prefix); }
  void LoadColumnSettings(IDialogPreferences& preferences, const TXString& prefix) override { fBrowser.LoadColumnSettings(preferences, prefix); }
  void SetCellColorByData(int32_t data, size_t column, const ListCellColour& colour) override { fBrowser.SetCellColorByData(data, column, colour); }
  void SetCellStyleByData(int32_t data, size_t column, int32_t style) override { fBrowser.SetCellStyleByData(data, column, style); }
  void SetCellTextByData(int32_t data, size_t column, const TXString& text) override { fBrowser.SetCellTextByData(data, column, text); }
  void SetCellColor(size_t row, size_t column, const ListCellColour& colour) override { fBrowser.SetCellColor(row, column, colour); }
  void SetCellStyle(size_t row, size_t column, int32_t style) override { fBrowser.SetCellStyle(row, column, style); }
  void SetCellText(size_t row, size_t column, const TXString& text) override { fBrowser.SetCellText(row, column, text); }
  void SetOption420(bool flag) override { fBrowser.SetOption420(flag); }
  void ClearSelection() override { fBrowser.ClearSelection(); }
  void SetTexts1421(const TXString& text, const TXString& secondText) override { fBrowser.SetTexts1421(text, secondText); }
  void SetCellImage(int32_t image, size_t row, size_t column) override { fBrowser.SetCellImage(image, row, column); }
  size_t FindRowByData(int32_t data, bool& found, size_t& row) override { return fBrowser.FindRowByData(data, found, row); }
  void SelectRowByData(int32_t data, bool select) override { fBrowser.SelectRowByData(data, select); }
  void DeleteRowByData(int32_t data) override { fBrowser.DeleteRowByData(data); }
  void GetSortColumn(size_t& column, int32_t& state) override { fBrowser.GetSortColumn(column, state); }
  void SetSortState(size_t column, int32_t state) override { fBrowser.SetSortState(column, state); }
  // The first chosen row's group, -1 when no row is chosen.
  int32_t SelectedGroup() const;

 private:
  int32_t fDialog;
  YDFC::YDUI::YDListBrowserCtrl* fList;
  // The host list's further operations, shared with the material list.
  MaterialListBrowserView fBrowser;
};

}  // namespace Shelving
