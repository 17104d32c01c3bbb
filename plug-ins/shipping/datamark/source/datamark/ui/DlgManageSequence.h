// One incrementing sequence reviewed and renumbered: its members with their
// current and new values (duplicates, gaps and values before the start
// marked, shown in red), moved up and down or dragged, gaps removed, the settings changed (and the
// whole sequence renumbered by the tags' places); every change renumbers.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "datamark/ui/TagDataRows.h"
#include "ydfc/ui/YDDialog.h"

namespace Datamark::UI {

class CDlgManageSequence : public YDFC::YDUI::YDDialog {
 public:
  explicit CDlgManageSequence(const STagDataRow& row);
  const STagDataRow& GetRow() const { return fRow; }

 protected:
  bool CreateDialogLayout() override;
  void OnInitializeContent() override;
  void OnUpdateUI() override;
  void OnDDXInitialize() override {}
  void OnDefaultButtonEvent() override;
  void DispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) override;
  void DispatchListBrowserEvent(TControlID controlID, YDFC::YDUI::YDListBrowserEventArgs& eventArgs) override;

 private:
  void FillList();
  void ShowSettings();
  std::vector<size_t> Selected() const;
  void Move(int direction);
  void RemovePlaceholders();
  void ChangeSettings();
  // Rows dragged onto a row of the list.
  void OnListEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  void OnUp(TControlID, YDFC::YDUI::YDDialogEventArgs&) { Move(-1); }
  void OnDown(TControlID, YDFC::YDUI::YDDialogEventArgs&) { Move(1); }
  void OnRemove(TControlID, YDFC::YDUI::YDDialogEventArgs&) { RemovePlaceholders(); }
  void OnSettings(TControlID, YDFC::YDUI::YDDialogEventArgs&) { ChangeSettings(); }
  // The map of both dispatch slots, made on the first event.
  void MakeEventMap();
  void Select(const std::vector<size_t>& rows);

  std::shared_ptr<void> fEventHandlers;
  STagDataRow fRow;
  int32_t fFirst = 0;
};

}  // namespace Datamark::UI
