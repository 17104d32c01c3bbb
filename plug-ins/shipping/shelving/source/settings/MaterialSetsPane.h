// The material set pane of the material pane: a pull-down of the sets of the
// defaults and the user's material-set folders and a save button. Choosing
// a set imports its symbol, takes the materials of its furniture into the
// working model and deletes the symbol again; saving puts the model's
// materials into a template furniture under a new name in the user's file.
#pragma once

#include <memory>

#include "MaterialManagerModel.h"
#include "MaterialSets.h"
#include "Presenters.h"
#include "SettingsPanes.h"
#include "ydfc/ui/YDControls.h"

namespace Shelving {

class FurnitureModel;

class IMaterialSetsView {
 public:
  virtual ~IMaterialSetsView() = default;
  virtual void SelectSet(int32_t index) = 0;
  virtual void FillSetList(const TXStringArray& entries) = 0;
  virtual void EnableSetList(bool enable) = 0;
  virtual void EnableSaveButton(bool enable) = 0;
};

class MaterialSetsPresenter : public DialogPresenter {
 public:
  explicit MaterialSetsPresenter(MaterialManagerModel& model,
                                 std::unique_ptr<IMaterialSetsResources> resources = nullptr);
  void SetView(IMaterialSetsView* view) { fView = view; }

  void UpdateView() override;
  // A change elsewhere: kinds 1 (pane shown) and 2 (search text) do not mark
  // the set modified.
  void OnModelChanged(const PresenterUpdateNotice& notice) override;
  // Another set of materials came in.
  void OnSecondaryNotification() override { RefreshSetList(GetDisplayName()); }

  void OnSetChosen(int32_t index);
  void SaveSet();

  TXString GetDisplayName() const;
  TXString AskSetName();
  // Every group a set stores, each with the model's material.
  void ConfigureTemplateModel(FurnitureModel& furniture) const;
  void SaveAsSymbol(FurnitureModel& furniture, const TXString& name);
  TXStringArray GetListEntries() const;

 private:
  void RefreshSetList(const TXString& select);
  void LoadSet(const TXString& name);
  bool AnyMixedSlot() const;

  IMaterialSetsView* fView = nullptr;
  MaterialManagerModel* fModel;
  std::unique_ptr<IMaterialSetsResources> fResources;
};

class MaterialSetsView : public DialogView, public IMaterialSetsView, public IRoutedView {
 public:
  MaterialSetsView(ViewBasedDialog& dialog, MaterialSetsPresenter* presenter);
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override { Arrange(-6); }
  // Caption, then the label that much below it, the list and the button.
  void Arrange(int16_t spacing);
  void AlignRightEdges(uint16_t group, int16_t mode) override { fFrame.AlignRightEdge(int16_t(group), mode); }
  void SetEdgeBindings(bool l, bool r, bool t, bool b) override { fFrame.SetEdgeBinding(l, r, t, b); }
  void SetHelpTexts() override;
  YDFC::YDUI::YDControl* GetMainControl() override { return &fFrame; }
  bool RouteEvent(TControlID id, int32_t eventData) override;

  void SelectSet(int32_t index) override { fList.SelectItem(int16_t(index)); }
  void FillSetList(const TXStringArray& entries) override;
  void EnableSetList(bool enable) override { fList.Enable(enable); }
  void EnableSaveButton(bool enable) override { fSave.Enable(enable); }
  TControlID ListID() const { return fList.GetControlID(); }
  TControlID SaveID() const { return fSave.GetControlID(); }

 private:
  ViewBasedDialog& fOwner;
  YDFC::YDUI::YDGroupBoxCtrl fFrame;
  YDFC::YDUI::YDStaticTextCtrl fCaption;
  YDFC::YDUI::YDStaticTextCtrl fLabel;
  YDFC::YDUI::YDPullDownMenuCtrl fList;
  YDFC::YDUI::YDPushButtonCtrl fSave;
  MaterialSetsPresenter* fPresenter;
};

}  // namespace Shelving
