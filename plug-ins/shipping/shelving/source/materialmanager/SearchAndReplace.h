// Search and replace of material names over every construction group: the
// search text is taken literally (no pattern language) and found case by
// case; "-" as search text stands for exactly the mixed name "-". A slot
// whose texture followed its old name (the catalogue's texture for it)
// takes the catalogue's thickness and texture of the new name.
#pragma once

#include "MaterialAccess.h"
#include "MaterialManagerModel.h"
#include "Presenters.h"

namespace Shelving {

class MaterialSearcherAndReplacer {
 public:
  MaterialSearcherAndReplacer(MaterialAccess& access, const TXString& searchText, const TXString& replaceText)
      : fSearchText(searchText), fReplaceText(replaceText), fAccess(&access) {}
  virtual ~MaterialSearcherAndReplacer() = default;

  bool Matches() const;
  void Replace();
  bool TextureFollowsName() const;
  void ReplaceName();
  void ApplyCatalogueTexture();

 private:
  TXString fSearchText;
  TXString fReplaceText;
  bool fIgnoreCase = false;
  MaterialAccess* fAccess;
};

enum class MaterialUsageKind : int32_t { None = 0, Mixed = 1, Board = 2, Covering = 3, Finishing = 4, Edge = 5 };

// In which kind of slot a name is used anywhere in a map (the note aside).
class MaterialUsageFinder {
 public:
  MaterialUsageFinder(const ConstructionGroupMaterials& materials, const TXString& name)
      : fMaterials(materials), fName(name) {}
  MaterialUsageKind FindUsageKind() const;

 private:
  ConstructionGroupMaterials fMaterials;
  TXString fName;
};

class IMaterialSearchAndReplaceView {
 public:
  virtual ~IMaterialSearchAndReplaceView() = default;
  virtual void EnableSearchLabel(bool enable) = 0;
  virtual void SetSearchLabelText(const TXString& text) = 0;
  // SetSearch and SetSearchText both set the search field's text.
  virtual void SetSearch(const TXString& text) = 0;
  virtual void SetSearchText(const TXString& text) = 0;
  // The field takes the keyboard focus with its text selected.
  virtual void FocusSearchField() = 0;
  virtual void EnableSearchField(bool enable) = 0;
  virtual void ShowSearchField(bool show) = 0;
  virtual void EnableReplaceLabel(bool enable) = 0;
  virtual void SetReplaceLabelText(const TXString& text) = 0;
  // SetReplace and SetReplaceText both set the replace field's text.
  virtual void SetReplace(const TXString& text) = 0;
  virtual void SetReplaceText(const TXString& text) = 0;
  virtual void FocusReplaceField() = 0;
  virtual void EnableReplaceField(bool enable) = 0;
  virtual void ShowReplaceField(bool show) = 0;
  virtual void EnablePickerButton(bool enable) = 0;
  virtual void EnableReplaceButton(bool enable) = 0;
  virtual void ShowReplaceButton(bool show) = 0;
};

// Update reasons of the material panes' notices.
enum : int32_t { kSearchTextChanged = 2, kMaterialsChanged = 3 };

class MaterialSearchAndReplacePresenter : public DialogPresenter {
 public:
  explicit MaterialSearchAndReplacePresenter(MaterialManagerModel& model) : fModel(&model) {}
  void SetView(IMaterialSearchAndReplaceView* view) { fView = view; }

  void UpdateView() override { Initialize(); }
  void Initialize() { UpdateControls(); }
  void OnModelChanged(const PresenterUpdateNotice&) override { UpdateControls(); }
  void OnSearchTextChanged(const TXString& text);
  void OnReplaceTextChanged(const TXString& text) { fModel->SetReplaceText(text); }
  void PickReplacement();
  void PickReplacementInto(TXString& name) const;
  void ReplaceAll();
  void ReplaceInAllMaterials();
  void ReplaceInMaterial(Material& material) const;
  void UpdateControls();
  bool IsSingleKind() const;
  bool HasMatches() const;

 private:
  MaterialUsageKind UsageKind() const;
  IMaterialSearchAndReplaceView* fView = nullptr;
  MaterialManagerModel* fModel;
};

}  // namespace Shelving

#include "FurnitureControls.h"
#include "SettingsPanes.h"
#include "ydfc/ui/YDStyleButtons.h"

namespace Shelving {

// The pane's controls in one row under a header: search label and field,
// replace label and field, the picker button and the replace button.
class MaterialSearchAndReplaceView : public DialogView, public IMaterialSearchAndReplaceView, public IRoutedView {
 public:
  MaterialSearchAndReplaceView(ViewBasedDialog& dialog, MaterialSearchAndReplacePresenter* presenter);
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override;
  void AlignRightEdges(uint16_t group, int16_t mode) override { fFrame.AlignRightEdges(int16_t(group), mode); }
  void SetEdgeBindings(bool l, bool r, bool t, bool b) override { fFrame.SetEdgeBindings(l, r, t, b); }
  // The search field joins the fourth edge alignment.
  void AlignExtraEdges(uint16_t group, int16_t mode) override { fSearch.AlignEdgeByInterface(int16_t(group), mode); }
  void SetHelpTexts() override;
  YDFC::YDUI::YDControl* GetMainControl() override { return &fFrame; }
  bool RouteEvent(TControlID id, int32_t eventData) override;

  void EnableSearchLabel(bool enable) override { fSearchLabel.Enable(enable); }
  void SetSearchLabelText(const TXString& text) override { fSearchLabel.SetText(text); }
  void SetSearch(const TXString& text) override { fSearch.SetEditText(text); }
  void SetSearchText(const TXString& text) override { fSearch.SetEditText(text); }
  void FocusSearchField() override { Focus(fSearch); }
  void EnableSearchField(bool enable) override { fSearch.Enable(enable); }
  void ShowSearchField(bool show) override { fSearch.Show(show); }
  void EnableReplaceLabel(bool enable) override { fReplaceLabel.Enable(enable); }
  void SetReplaceLabelText(const TXString& text) override { fReplaceLabel.SetText(text); }
  void SetReplace(const TXString& text) override { fReplace.SetEditText(text); }
  void SetReplaceText(const TXString& text) override { fReplace.SetEditText(text); }
  void FocusReplaceField() override { Focus(fReplace); }
  void EnableReplaceField(bool enable) override { fReplace.Enable(enable); }
  void ShowReplaceField(bool show) override { fReplace.Show(show); }
  void EnablePickerButton(bool enable) override { fPicker.Enable(enable); }
  void EnableReplaceButton(bool enable) override { fReplaceButton.Enable(enable); }
  void ShowReplaceButton(bool show) override { fReplaceButton.Show(show); }

 private:
  // The wide interface's focus operation (542), then the text selected.
  void Focus(YDFC::YDUI::YDEditTextCtrl& field);

  ViewBasedDialog& fOwner;
  YDHeaderBoxCtrl fFrame;
  YDFC::YDUI::YDStaticTextCtrl fSearchLabel;
  YDFC::YDUI::YDEditTextCtrl fSearch;
  YDFC::YDUI::YDStaticTextCtrl fReplaceLabel;
  YDFC::YDUI::YDEditTextCtrl fReplace;
  YDFC::YDUI::YDImageButtonCtrl fPicker;
  YDFC::YDUI::YDPushButtonCtrl fReplaceButton;
  MaterialSearchAndReplacePresenter* fPresenter;
};

}  // namespace Shelving
