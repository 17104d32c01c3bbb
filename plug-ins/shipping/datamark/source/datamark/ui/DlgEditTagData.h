// The edit-tag-data dialog: one line per row of the tag's data (label and a
// value control that suits the value), built in code; OK checks the typed
// numbers and writes the changed values back.
#pragma once

#include <memory>
#include <vector>

#include "datamark/ui/TagDataRows.h"
#include "ydfc/tools/SelectionSupport.h"
#include "ydfc/ui/YDDialog.h"

namespace Datamark::UI {

class CDlgEditTagData : public YDFC::YDUI::YDDialog {
 public:
  explicit CDlgEditTagData(KDObjectHandle tag);
  ~CDlgEditTagData() override;

  const std::vector<STagDataRow>& GetRows() const { return fRows; }

  static constexpr TControlID kLabelBase = 1000, kGroupBase = 2000, kValueBase = kTagDataValueControl, kManageBase = 4000;

 protected:
  bool CreateDialogLayout() override;
  void OnSetUpEvent() override;
  void OnInitializeContent() override;
  void OnUpdateUI() override;
  void OnDDXInitialize() override;
  void OnDefaultButtonEvent() override;
  void PreDispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) override;

 private:
  bool IsRealText(const STagDataRow& row) const;
  static bool IsRealFieldStyle(uint8_t style);

  KDObjectHandle fTag;
  KDObjectHandle fTagged;
  std::vector<STagDataRow> fRows;
  // The third state of the check boxes of undefined values, by key.
  YDFC::Tools::YDSelectionSupport fSelection;
  // The choosers' own indexes, bound while the dialog runs.
  std::vector<int16_t> fLayerChoices;  // the layer choosers' indexes, unknown (-1) until shown
  std::vector<std::unique_ptr<YDFC::YDUI::YDControl>> fControls;  // The IFC display names of the rows' labels, loaded when first needed;
  // declared last so they are freed first.
  Utilities::IfcNameTable fIfcNames;
  bool fIfcNamesLoaded = false;
};

}  // namespace Datamark::UI
