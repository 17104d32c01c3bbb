// The material list: one row per construction group, one column per
// material slot. Selecting a row makes its group the model's current group;
// cells whose material matches the search text are marked; column widths
// and sort states live in the host's saved settings.
#pragma once

#include <cstdint>
#include <memory>

#include "ConstructionGroupMaterials.h"
#include "DialogPreferences.h"
#include "MaterialAccess.h"
#include "MaterialManagerModel.h"
#include "Presenters.h"
#include "TXStringArray.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace Shelving {

struct ListCellColour {
  uint8_t red = 0, green = 0, blue = 0;
  bool operator==(const ListCellColour& o) const { return red == o.red && green == o.green && blue == o.blue; }
};

inline constexpr ListCellColour kListBlack{0, 0, 0};
inline constexpr ListCellColour kListRed{255, 0, 0};
inline constexpr ListCellColour kListGrey{196, 196, 196};
inline constexpr size_t kMaterialListColumns = 8;

// What the list presenter needs of the list; operations by data work on the
// row whose first cell holds the data and do nothing when no row does.
class IMaterialListView {
 public:
  virtual ~IMaterialListView() = default;
  virtual void ClearSelection() = 0;
  virtual void SelectRowByData(int32_t data, bool select) = 0;
  virtual void SetCellTextByData(int32_t data, size_t column, const TXString& text) = 0;
  virtual void SetCellColorByData(int32_t data, size_t column, const ListCellColour& colour) = 0;
  virtual void SetCellStyleByData(int32_t data, size_t column, int32_t style) = 0;
  virtual size_t ColumnCount() const = 0;
  virtual int16_t GetColumnWidth(size_t column) const = 0;
  virtual void SetColumnWidth(size_t column, int16_t width) = 0;
  // 0 not sorted, 1 and -1 the two directions.
  virtual int32_t GetSortState(size_t column) const = 0;
  virtual void SetSortState(size_t column, int32_t state) = 0;
  // A row for the group unless the list has one.
  virtual void EnsureRow(const TXStringArray&, int32_t) {}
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

// The list on a host list browser: rows carry their group in the first
// cell's data; cells, colours, styles, the selection and sorting go through
// the host's list-browser operations.
class MaterialListBrowserView : public IMaterialListView {
 public:
  MaterialListBrowserView(int32_t dialogID, YDFC::YDUI::YDListBrowserCtrl& list) : fDialog(dialogID), fList(&list) {}
  // The dialog the list lives in, once it is created there.
  void SetListDialog(int32_t dialogID) { fDialog = dialogID; }
  void EnsureRow(const TXStringArray& texts, int32_t data) override;

  void AddColumns();
  // A row of the texts in column order, carrying the group.
  void AddRow(const TXStringArray& texts, int32_t data);
  // The first selected row's group, -1 when no row is selected.
  int32_t SelectedGroup() const;
  // An event of the list: the selected row's group becomes current unless
  // the event's flag is set; the presenter's listeners hear of it either way.
  void OnListEvent(MaterialListPresenter& presenter, bool flagSet);

  void ClearSelection() override;
  void SelectRowByData(int32_t data, bool select) override;
  void SetCellTextByData(int32_t data, size_t column, const TXString& text) override;
  void SetCellColorByData(int32_t data, size_t column, const ListCellColour& colour) override;
  void SetCellStyleByData(int32_t data, size_t column, int32_t style) override;
  size_t ColumnCount() const override;
  int16_t GetColumnWidth(size_t column) const override;
  void SetColumnWidth(size_t column, int16_t width) override;
  int32_t GetSortState(size_t column) const override;
  void SetSortState(size_t column, int32_t state) override;

 private:
  bool FindRowByData(int32_t data, int16_t& row) const;
  bool CellData(int16_t row, int32_t* data, bool set) const;

  int32_t fDialog;
  YDFC::YDUI::YDListBrowserCtrl* fList;
};

class MaterialListPresenter : public DialogPresenter {
 public:
  explicit MaterialListPresenter(MaterialManagerModel& model) : fModel(&model) {}

  void SetView(IMaterialListView* view) { fView = view; }
  void SetDetailsPresenter(IMaterialListDetails* details) { fDetails = details; }
  void SetSettingsKey(const TXString& category, const TXString& name) {
    fSettingsCategory = category;
    fSettingsName = name;
  }
  const TXString& SettingsCategory() const { return fSettingsCategory; }
  const TXString& SettingsName() const { return fSettingsName; }
  // A saved-settings accessor under "<category>/<name>".
  std::unique_ptr<IDialogPreferences> OpenColumnSettings() const;

  // The rows, then the columns as the user left them in an earlier run.
  void UpdateView() override;
  // The dialog is set down: widths and sort states kept for the next run.
  void Finish() override;
  void OnModelChanged(const PresenterUpdateNotice& notice) override;
  void OnSearchChanged();
  // The search pane's search-changed notice; the details pane then shows
  // that no group is current, so nothing typed there lands on the group the
  // list no longer selects.
  void OnTertiaryNotification() override {
    OnSearchChanged();
    if (fDetails) fDetails->RefreshDetails();
  }
  void SelectCurrentGroupRow();
  void OnRowSelected(int32_t group);

  // The eight cell texts of a group's row in column order.
  TXStringArray GetRowTexts(const ConstructionGroup& group, const Material& material) const;
  void UpdateRow(const ConstructionGroup& group, const Material& material);
  void RefreshRows();
  void ColourRow(bool anyMatch, const ConstructionGroup& group, const Material& material);
  bool AnyCellMatches(const ConstructionGroupMaterials& materials) const;
  bool SlotMatches(MaterialSlot slot, const Material& material) const;

  // Widths under "<prefix>Column<i>", sort states under
  // "<prefix>Column<i>SortState"; a stored state outside -1..1 reads as 0.
  void SaveColumnSettings(IDialogPreferences& preferences, const TXString& prefix) const;
  void LoadColumnSettings(IDialogPreferences& preferences, const TXString& prefix) const;

 private:
  void SetCellColour(int32_t data, size_t column, bool anyMatch, bool cellMatches);

  IMaterialListView* fView = nullptr;
  MaterialManagerModel* fModel;
  TXString fSettingsCategory = "Brantwick";
  TXString fSettingsName = "MaterialListPresenter";
  IMaterialListDetails* fDetails = nullptr;
};

}  // namespace Shelving
