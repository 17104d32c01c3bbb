// The object-set pop-up of the material manager: it offers the cabinet
// selection's sets (a later set whenever an earlier one has objects) and,
// when the user switches sets, reloads the working model from the objects of
// the chosen set, after asking whether unsaved changes may be dropped.
#pragma once

#include <cstdint>

#include "DialogSupport.h"
#include "MaterialManagerModel.h"
#include "Presenters.h"
#include "SettingsPanes.h"
#include "TXStringArray.h"
#include "ydfc/ui/YDControls.h"

namespace Shelving {

class YDCabinetSelectionModel;

class IMaterialSelectionPopupView {
 public:
  virtual ~IMaterialSelectionPopupView() = default;
  virtual void SelectKindEntry(int32_t index) = 0;
  // Every entry removed, then the names appended; answers their number.
  virtual int32_t FillKindList(const TXStringArray& names) = 0;
  virtual void EnableKindList(bool enable) = 0;
};

// Set kinds 0, 1 and 2 are the selection's first, second and third set. With
// n kinds offered the list shows kinds 3 - n to 2, so entry i is kind
// i + 3 - n.
class MaterialSelectionPopupPresenter : public DialogPresenter {
 public:
  MaterialSelectionPopupPresenter(MaterialManagerModel& model, YDCabinetSelectionModel& selection)
      : fModel(&model), fSelection(&selection) {}
  void SetView(IMaterialSelectionPopupView* view) { fView = view; }
  // The question asked before edits are dropped; null asks the host.
  void SetQuestion(ILosingDataQuestionAlert* question) { fQuestion = question; }

  void UpdateView() override { Initialize(); }
  void Finish() override {}
  virtual void Initialize();
  void FillKindList();
  void OnKindChosen(int32_t index);
  void SwitchToKind(int32_t kind);
  int32_t KindCount() const;
  int32_t KindOfIndex(int32_t index) const { return index + 3 - KindCount(); }
  int32_t IndexOfKind(int32_t kind) const { return kind + KindCount() - 3; }
  void SelectCurrentKind();
  TXStringArray GetKindNames() const;
  bool HasUnsavedChanges() const;
  bool MayDiscardChanges();
  bool AskMayDiscardChanges();

 private:
  // The listeners show the model's new materials from scratch.
  void NotifyModelReplaced();

  IMaterialSelectionPopupView* fView = nullptr;
  MaterialManagerModel* fModel;
  YDCabinetSelectionModel* fSelection;
  ILosingDataQuestionAlert* fQuestion = nullptr;
};

class MaterialSelectionPopupView : public DialogView, public IMaterialSelectionPopupView, public IRoutedView {
 public:
  MaterialSelectionPopupView(ViewBasedDialog& dialog, MaterialSelectionPopupPresenter* presenter);
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override { fFrame.AddFirstGroupControl(fKinds); }
  void AlignRightEdges(uint16_t group, int16_t mode) override;
  void SetEdgeBindings(bool l, bool r, bool t, bool b) override;
  void SetHelpTexts() override;
  YDFC::YDUI::YDControl* GetMainControl() override { return &fFrame; }
  bool RouteEvent(TControlID id, int32_t eventData) override;

  void SelectKindEntry(int32_t index) override { fKinds.SelectItem(int16_t(index)); }
  int32_t FillKindList(const TXStringArray& names) override;
  void EnableKindList(bool enable) override { fKinds.Enable(enable); }
  TControlID KindListID() const { return fKinds.GetControlID(); }

 private:
  ViewBasedDialog& fOwner;
  YDFC::YDUI::YDGroupBoxCtrl fFrame;
  YDFC::YDUI::YDPullDownMenuCtrl fKinds;
  MaterialSelectionPopupPresenter* fPresenter;
};

}  // namespace Shelving
