// The material panes' control views: the material list under its header
// (list browser of one row per construction group) and the details pane
// (label, name field, pick button and texture pull-down per material slot,
// and the note field).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "FurnitureControls.h"
#include "MaterialDetails.h"
#include "MaterialList.h"
#include "Presenters.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDListBrowserCtrl.h"
#include "ydfc/ui/YDStyleButtons.h"

namespace Shelving {

class MaterialListView : public DialogView, public MaterialListBrowserView {
 public:
  MaterialListView(ViewBasedDialog& dialog, MaterialListPresenter* presenter);
  // The list 88 characters wide and height lines high, its columns added.
  bool CreateControls(YDFC::YDUI::YDDialog* dialog, int16_t height);
  bool CreateControls(YDFC::YDUI::YDDialog*) override { return true; }
  void ArrangeControls() override { fFrame.AddFirstGroupControl(fList); }
  void AlignRightEdges(uint16_t group, int16_t mode) override { fFrame.AlignRightEdges(int16_t(group), mode); }
  void AlignBottomEdges(uint16_t group, int16_t mode) override;
  void SetEdgeBindings(bool l, bool r, bool t, bool b) override;
  void SetHelpTexts() override;
  YDFC::YDUI::YDControl* GetMainControl() override { return &fFrame; }
  // An event of the list (the sign of the host's item code).
  bool RouteListEvent(TControlID id, bool negativeItemCode);
  TControlID ListID() const { return fList.GetControlID(); }

 private:
  YDHeaderBoxCtrl fFrame;
  YDFC::YDUI::YDListBrowserCtrl fList;
  MaterialListPresenter* fPresenter;
};

class MaterialDetailsView : public IMaterialDetailsView {
 public:
  static constexpr int32_t kSlotRows = 7;  // board ... edges; the note is row 7
  MaterialDetailsView(ViewBasedDialog& dialog, MaterialDetailsPresenter* presenter);

  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override;
  void AlignRightEdges(uint16_t group, int16_t mode) override { fFrame.AlignRightEdges(int16_t(group), mode); }
  void AlignBottomEdges(uint16_t group, int16_t mode) override;
  void SetEdgeBindings(bool l, bool r, bool t, bool b) override;
  void AlignOwnControls() override;
  void SetHelpTexts() override;
  YDFC::YDUI::YDControl* GetMainControl() override { return &fFrame; }

  SHELVING_DETAILS_ROWS_BY_NUMBER
  void SetFocusLostAction(FocusLostAction* action) override { DialogView::SetFocusLostAction(action); }
  void RunPendingFocusLostAction() override { FireFocusLostAction(0); }

  // The events of the pane's controls; false for another control.
  bool RouteEvent(TControlID id, int32_t eventData);
  TControlID NameFieldID(int32_t row) { return NameField(row) ? NameField(row)->GetControlID() : 0; }
  TControlID LabelID(int32_t row) const {
    return row >= 0 && row < kSlotRows ? fRows[size_t(row)]->label.GetControlID()
           : row == kSlotRows          ? fNoteLabel.GetControlID()
                                       : 0;
  }
  TControlID TextureID(int32_t row) const { return row >= 0 && row < kSlotRows ? fRows[size_t(row)]->texture.GetControlID() : 0; }

 private:
  struct SlotRow {
    YDRightStaticTextCtrl label;
    YDFC::YDUI::YDEditTextCtrl name;
    YDFC::YDUI::YDImageButtonCtrl pick;
    YDFC::YDUI::YDPullDownMenuCtrl texture;
    SlotRow(TControlID a, TControlID b, TControlID c, TControlID d) : label(a), name(b), pick(c), texture(d) {}
  };
  YDFC::YDUI::YDEditTextCtrl* NameField(int32_t row);
  void RowEnableLabel(int32_t row, bool enable);
  void RowSetLabelText(int32_t row, const TXString& text);
  void RowSetNameText(int32_t row, const TXString& text);
  void RowFocusName(int32_t row);
  void RowEnableName(int32_t row, bool enable);
  void RowShowName(int32_t row, bool show);
  void RowEnablePickButton(int32_t row, bool enable);
  void RowSelectTexture(int32_t row, int32_t index);
  int32_t RowSetTextureItems(int32_t row, const TXStringArray& items);
  void RowEnableTexture(int32_t row, bool enable);
  static std::vector<std::unique_ptr<SlotRow>> MakeRows(ViewBasedDialog& dialog);

  ViewBasedDialog& fOwner;
  YDHeaderBoxCtrl fFrame;
  std::vector<std::unique_ptr<SlotRow>> fRows;
  YDRightStaticTextCtrl fNoteLabel;
  YDFC::YDUI::YDEditTextCtrl fNote;
  MaterialDetailsPresenter* fPresenter;

 protected:
  bool fMultiLineNote = true;
};

// The details view with a one-line note field.
class MaterialDetailsViewWithOneLineNoteForMacOS : public MaterialDetailsView {
 public:
  MaterialDetailsViewWithOneLineNoteForMacOS(ViewBasedDialog& dialog, MaterialDetailsPresenter* presenter)
      : MaterialDetailsView(dialog, presenter) {
    fMultiLineNote = false;
  }
};

}  // namespace Shelving
