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
  virtual void EnableCaption(bool enable) = 0;
  virtual void SetCaptionText(const TXString& text) = 0;
  virtual void EnableLabel(bool enable) = 0;
  virtual void SetLabelText(const TXString& text) = 0;
  virtual void SelectSet(int32_t index) = 0;
  // All entries are removed, then each string is appended in order.
  virtual void FillSetList(const TXStringArray& entries) = 0;
  virtual void EnableSetList(bool enable) = 0;
  virtual void EnableSaveButton(bool enable) = 0;
  virtual void ShowSaveButton(bool show) = 0;
};

class MaterialSetsPresenter : public DialogPresenter {
 public:
  explicit MaterialSetsPresenter(MaterialManagerModel& edited,
                                 std::unique_ptr<IMaterialSetsResources> given = nullptr);
  void SetView(IMaterialSetsView* setsView) { view = setsView; }

  void UpdateView() override;
  // A change elsewhere: kinds 1 (pane shown) and 2 (search text) do not mark
  // the set modified.
  void OnModelChanged(const PresenterUpdateNotice& notice) override;
  // Another set of materials came in.
  void OnSecondaryNotification() override { RefreshSetList(GetDisplayName()); }
  virtual void SaveAsSymbol(FurnitureModel& furniture, const TXString& name);

  void OnSetChosen(int32_t index);
  void SaveSet();

  TXString GetDisplayName() const;
  void RefreshSetList(const TXString& select);
  void LoadSet(const TXString& name, ConstructionGroupMaterials& materials);
  TXString AskSetName();
  // Every group a set stores, each with the model's material.
  void ConfigureTemplateModel(FurnitureModel& furniture) const;

  // The steps of the operations above, each on its own.
  void ChooseSetAt(int32_t index, ConstructionGroupMaterials& materials);
  void ApplySet(const TXString& name, ConstructionGroupMaterials& materials);
  // The model's set name; the set no longer counts as modified.
  void TakeSetName(const TXString& name);
  void LoadSetQuietly(const TXString& name, ConstructionGroupMaterials& materials);
  void ApplySetObject(ConstructionGroupMaterials& materials, KDObjectHandle symbolDefinition);
  TXStringArray GetListEntries() const;
  void AppendMixedEntry(TXStringArray& entries) const;
  void AppendNoneEntry(TXStringArray& entries) const;
  void AppendModifiedEntry(TXStringArray& entries) const;
  void AppendSetNames(TXStringArray& entries) const;
  // The entry of that name exactly, letter case counting; none when absent.
  void SelectEntry(const TXStringArray& entries, const TXString& name);
  // The list index as a position in the set folders' block.
  int32_t PositionOf(int32_t index) const;
  TXString ImportSetAt(int32_t index);
  TXString SuggestCopyName() const;
  void SaveTemplateAs(const TXString& name);
  void ConfigurePlinth(FurnitureModel& furniture) const;
  void ConfigureScribe(FurnitureModel& furniture) const;
  void ConfigureBack(FurnitureModel& furniture) const;
  void ConfigureSections(FurnitureModel& furniture) const;
  void ConfigureCorpus(FurnitureModel& furniture) const;
  static TXString FormatName(const TXString& format, const TXString& text);
  void EnableSaveButton(bool enable);

 private:
  bool AnyMixedSlot() const;

  IMaterialSetsView* view = nullptr;
  MaterialManagerModel* model;
  std::unique_ptr<IMaterialSetsResources> resources;
};

class MaterialSetsView : public DialogView, public IMaterialSetsView, public IRoutedView {
 public:
  MaterialSetsView(ViewBasedDialog& dialog, MaterialSetsPresenter* presenter);
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override { ArrangeControls(-6); }
  // Caption, then the label that much below it, the list and the button.
  void ArrangeControls(int16_t spacing);
  void AlignRightEdges(uint16_t group, int16_t mode) override { fFrame.AlignRightEdge(int16_t(group), mode); }
  // The pane keeps its place whatever the dialog's edges do.
  void SetEdgeBindings(bool, bool, bool, bool) override {}
  void SetHelpTexts() override;
  YDFC::YDUI::YDControl* GetMainControl() override { return &fFrame; }
  bool RouteEvent(TControlID id, int32_t eventData) override;

  void EnableCaption(bool enable) override { fCaption.Enable(enable); }
  void SetCaptionText(const TXString& text) override { fCaption.SetText(text); }
  void EnableLabel(bool enable) override { fLabel.Enable(enable); }
  void SetLabelText(const TXString& text) override { fLabel.SetText(text); }
  void SelectSet(int32_t index) override { fList.SelectItem(int16_t(index)); }
  void FillSetList(const TXStringArray& entries) override;
  void EnableSetList(bool enable) override { fList.Enable(enable); }
  void EnableSaveButton(bool enable) override { fSave.Enable(enable); }
  void ShowSaveButton(bool show) override { fSave.Show(show); }
  TControlID ListID() const { return fList.GetControlID(); }
  TControlID SaveID() const { return fSave.GetControlID(); }

 private:
  ViewBasedDialog& fOwner;
  YDFC::YDUI::YDGroupBoxCtrl fFrame;
  YDFC::YDUI::YDStaticTextCtrl fCaption;
  YDFC::YDUI::YDStaticTextCtrl fLabel;
  YDFC::YDUI::YDPullDownMenuCtrl fList;
  YDFC::YDUI::YDPushButtonCtrl fSave;
  MaterialSetsPresenter* presenter;
};

}  // namespace Shelving
