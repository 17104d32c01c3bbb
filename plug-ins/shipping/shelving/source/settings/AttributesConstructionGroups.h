// The construction-group list of the attributes pane: one row per group of
// the furniture being edited; choosing a row makes the rest of the pane edit
// that group's attributes model (the default model, id -1, when no row is
// chosen).
#pragma once

#include <cstdint>
#include <vector>

#include "AttributesModel.h"
#include "ConstructionGroup.h"
#include "Presenters.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace Shelving {

// The rest of the attributes pane, which shows and edits the model the list
// gives it.
class ShelfAttributesPresenter;

class IAttributesConstructionGroupView {
 public:
  virtual ~IAttributesConstructionGroupView() = default;
  virtual void AddColumn(const TXString& header, int32_t width) = 0;
  // A row whose further texts go into columns 1, 2, … of that row.
  virtual void AddRowWithTexts(const std::vector<TXString>& texts, int32_t data) = 0;
  virtual void AddRow(const TXString& text, int32_t data) = 0;
  virtual void Enable(bool enable) = 0;
  virtual void DeleteAllRows() = 0;
  // Host routines 934 and 1093 with the negated flag.
  virtual void SetListFlag934(bool flag) = 0;
  virtual bool SetListFlag1093(bool flag) = 0;
};

class AttributesConstructionGroupPresenter : public DialogPresenter {
 public:
  AttributesConstructionGroupPresenter(ConstructionGroupSelection& selection, ShelfAttributesPresenter* attributes)
      : fSelection(&selection), fAttributes(attributes) {}

  void SetView(IAttributesConstructionGroupView* view) { fView = view; }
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
      : fDialog(dialogID), fList(&list) {}
  void AddColumn(const TXString& header, int32_t width) override { fList->AddColumn(header, width); }
  void AddRowWithTexts(const std::vector<TXString>& texts, int32_t data) override;
  void AddRow(const TXString& text, int32_t data) override;
  void Enable(bool enable) override { fList->Enable(enable); }
  void DeleteAllRows() override { fList->DeleteAllRows(); }
  void SetListFlag934(bool flag) override { fList->Set934(!flag); }
  bool SetListFlag1093(bool flag) override { return fList->Set1093(!flag); }
  // The first chosen row's group, -1 when no row is chosen.
  int32_t SelectedGroup() const;

 private:
  int32_t fDialog;
  YDFC::YDUI::YDListBrowserCtrl* fList;
};

}  // namespace Shelving
