// The material list: one row per construction group, one column per
// material slot. Selecting a row makes its group the model's current group;
// cells whose material matches the search text are marked; column widths
// and sort states live in the host's saved settings.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ConstructionGroupMaterials.h"
#include "DialogPreferences.h"
#include "MaterialAccess.h"
#include "MaterialManagerModel.h"
#include "Presenters.h"
#include "TXStringArray.h"
#include "ydfc/tools/StringConv.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace Shelving {

using ListCellColour = YDFC::Tools::CRGBColor;

inline const ListCellColour kListBlack{uint8_t(0), uint8_t(0), uint8_t(0)};
inline const ListCellColour kListRed{uint8_t(255), uint8_t(0), uint8_t(0)};
inline const ListCellColour kListGrey{uint8_t(196), uint8_t(196), uint8_t(196)};
inline constexpr size_t kMaterialListColumns = 8;

// The list as the presenter drives it. An operation by data works on the row
// whose first cell holds the data (found with FindRowByData) and does
// nothing when no row holds it.
class IMaterialListView {
 public:
  virtual ~IMaterialListView() = default;
  virtual int16_t AddColumn(const TXString& header, int16_t width) = 0;
  // A row of the texts in column order, carrying the data in its first cell.
  virtual void AddRow(const TXStringArray& texts, int32_t data) = 0;
  virtual void AddRowText(const TXString& text, int32_t data) = 0;
  virtual void EnableList(bool enable) = 0;
  virtual void DeleteAllRows() = 0;
  virtual void SetOption934(bool flag) = 0;
  virtual bool SetOption1093(bool flag) = 0;
  virtual void SetRowSelection(size_t row, bool select) = 0;
  // Widths under "<prefix>Column<i>", sort states under
  // "<prefix>Column<i>SortState"; a stored state outside -1..1 reads as 0.
  virtual void SaveColumnSettings(IDialogPreferences& preferences, const TXString& prefix) = 0;
  virtual void LoadColumnSettings(IDialogPreferences& preferences, const TXString& prefix) = 0;
  virtual void SetCellColorByData(int32_t data, size_t column, const ListCellColour& colour) = 0;
  virtual void SetCellStyleByData(int32_t data, size_t column, int32_t style) = 0;
  virtual void SetOption420(bool flag) = 0;
  virtual void ClearSelection() = 0;
  virtual void SetTexts1421(const TXString& text, const TXString& secondText) = 0;
  virtual void SetCellImage(int32_t image, size_t row, size_t column) = 0;
  // The number of rows; found and row tell whether and where the data is.
  virtual size_t FindRowByData(int32_t data, bool& found, size_t& row) = 0;
  virtual void SelectRowByData(int32_t data, bool select) = 0;
  virtual void SetCellTextByData(int32_t data, size_t column, const TXString& text) = 0;
  virtual void DeleteRowByData(int32_t data) = 0;
  // 0 not sorted, 1 and -1 the two directions.
  virtual void GetSortColumn(size_t& column, int32_t& state) = 0;
  virtual void SetSortState(size_t column, int32_t state) = 0;
  virtual void SetCellColor(size_t row, size_t column, const ListCellColour& colour) = 0;
  virtual void SetCellStyle(size_t row, size_t column, int32_t style) = 0;
  virtual void SetCellText(size_t row, size_t column, const TXString& text) = 0;
};

// The details pane as the list drives it.
class IMaterialListDetails {
 public:
  virtual ~IMaterialListDetails() = default;
  virtual void RunPendingFocusLostAction() = 0;
  virtual void RefreshAndFocus() = 0;
  virtual void RefreshDetails() = 0;
};

class MaterialListPresenter;
class FurnitureModel;

// The list on a host list browser: rows carry their group in the first
// cell's data; cells, colours, styles, the selection and sorting go through
// the host's list-browser operations.
class MaterialListBrowserView : public IMaterialListView {
 public:
  MaterialListBrowserView(int32_t dialogID, YDFC::YDUI::YDListBrowserCtrl& list) : fDialog(dialogID), fList(&list) {}
  // The dialog the list lives in, once it is created there.
  void SetListDialog(int32_t dialogID) { fDialog = dialogID; }

  // The first selected row's group, -1 when no row is selected.
  int32_t SelectedGroup() const;
  // An event of the list: the selected row's group becomes current unless
  // the event's flag is set; the presenter's listeners hear of it either way.
  void OnListEvent(MaterialListPresenter& presenter, bool flagSet);

  int16_t AddColumn(const TXString& header, int16_t width) override;
  void AddRow(const TXStringArray& texts, int32_t data) override;
  void AddRowText(const TXString& text, int32_t data) override;
  void EnableList(bool enable) override;
  void DeleteAllRows() override;
  void SetOption934(bool flag) override;
  bool SetOption1093(bool flag) override;
  void SetRowSelection(size_t row, bool select) override;
  void SaveColumnSettings(IDialogPreferences& preferences, const TXString& prefix) override;
  void LoadColumnSettings(IDialogPreferences& preferences, const TXString& prefix) override;
  void SetCellColorByData(int32_t data, size_t column, const ListCellColour& colour) override;
  void SetCellStyleByData(int32_t data, size_t column, int32_t style) override;
  void SetOption420(bool flag) override;
  void ClearSelection() override;
  void SetTexts1421(const TXString& text, const TXString& secondText) override;
  void SetCellImage(int32_t image, size_t row, size_t column) override;
  size_t FindRowByData(int32_t data, bool& found, size_t& row) override;
  void SelectRowByData(int32_t data, bool select) override;
  void SetCellTextByData(int32_t data, size_t column, const TXString& text) override;
  void DeleteRowByData(int32_t data) override;
  void GetSortColumn(size_t& column, int32_t& state) override;
  void SetSortState(size_t column, int32_t state) override;
  void SetCellColor(size_t row, size_t column, const ListCellColour& colour) override;
  void SetCellStyle(size_t row, size_t column, int32_t style) override;
  void SetCellText(size_t row, size_t column, const TXString& text) override;

 private:
  void SetLastRowData(int32_t data);
  bool CellData(int16_t row, int32_t* data, bool set) const;
  int32_t ControlID() const { return fList->GetControlID(); }

  int32_t fDialog;
  YDFC::YDUI::YDListBrowserCtrl* fList;
};

class MaterialListPresenter : public DialogPresenter {
 public:
  explicit MaterialListPresenter(MaterialManagerModel& model) : model(&model) {}

  void SetView(IMaterialListView* listView) { view = listView; }
  MaterialManagerModel& Model() const { return *model; }
  void SetDetailsPresenter(IMaterialListDetails* details) { detailsPresenter = details; }
  void SetSettingsKey(const TXString& category, const TXString& name) {
    settingsCategory = category;
    settingsName = name;
  }
  const TXString& SettingsCategory() const { return settingsCategory; }
  const TXString& SettingsName() const { return settingsName; }
  // A saved-settings accessor under "<category>/<name>".
  std::unique_ptr<IDialogPreferences> OpenColumnSettings() const;

  // The rows, then the columns as the user left them in an earlier run.
  void UpdateView() override;
  // The dialog is set down: widths and sort states kept for the next run.
  void Finish() override;
  void OnModelChanged(const PresenterUpdateNotice& notice) override;
  void OnSearchChanged();
  // The search pane's search-changed notice.
  void OnTertiaryNotification() override { OnSearchChanged(); }
  virtual void SelectCurrentGroupRow();
  // The details pane changed a material; the list has nothing to do then.
  void OnDetailsChanged() {}
  void OnRowSelected(int32_t group);
  // The furniture's parts use other construction groups now; the list keeps
  // its rows, so there is nothing to do.
  void OnConstructionGroupsChanged(FurnitureModel&, const std::vector<ConstructionGroup>&) {}

  // The eight columns, in order, through the view.
  void AddColumns();
  // The eight cell texts of a group's row in column order.
  TXStringArray GetRowTexts(const ConstructionGroup& group, const Material& material) const;
  void UpdateRow(const ConstructionGroup& group, const Material& material);
  void RefreshRows();
  // A row for every group of the model, each showing its group's material.
  void ReloadRows();
  void ColourRow(bool anyMatch, const ConstructionGroup& group, const Material& material);
  bool AnyCellMatches(const ConstructionGroupMaterials& materials) const;
  bool SlotMatches(MaterialSlot slot, const Material& material) const;
  void SetCellColour(size_t row, size_t column, bool anyMatch, bool cellMatches);

 private:
  // A row for every group of the model the list does not show yet.
  void AddMissingRows();

  IMaterialListView* view = nullptr;
  MaterialManagerModel* model;
  TXString settingsCategory = "Brantwick";
  TXString settingsName = "MaterialListPresenter";
  IMaterialListDetails* detailsPresenter = nullptr;
};

}  // namespace Shelving
