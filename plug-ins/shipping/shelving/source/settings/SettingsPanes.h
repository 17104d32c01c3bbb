// The construction panes of the furniture settings dialog: the general
// dimensions (class, height, width, depth, display), the corpus design (top
// and bottom running through), the sections (column and box counts, column
// widths and box heights), the part pane (how the picked sides and
// partitions are built) and the front preview in which the user picks what
// the other panes edit. Each pane is a presenter over the working model and
// a view that owns its controls; each view answers whether it handles a
// control event.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "EditUnsignedIntegerControl.h"
#include "FurnitureControls.h"
#include "FurnitureModel.h"
#include "Presenters.h"
#include "PreviewDrawing.h"
#include "SectionEditing.h"
#include "ydfc/ui/YDAttributeControls.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDCustomCtrl.h"

namespace Shelving {

class AttributesConstructionGroupPresenter;
class MaterialListPresenter;
class FurnitureSettingsFrontPresenter;
class SectionBoxBase;

class FurnitureSettingsPreviewPresenter;
class FurnitureSettingsPartPresenter;
class FurnitureSettingsSectionPresenter;
class FurnitureSettingsShelfBackPresenter;

// A pane view the dialog routes control events to.
class IRoutedView {
 public:
  virtual ~IRoutedView() = default;
  // False for a control the view does not own.
  virtual bool RouteEvent(TControlID id, int32_t eventData) = 0;
};

// A view that exists only so that its presenter has one: made as the real
// view is, so it draws the same control IDs and registers with its
// presenter, it creates no control, lays nothing out, answers no control and
// takes no event. The view's own interface operations are emptied by the
// class over it.
template <class RealView>
class NullRoutedView : public RealView {
 public:
  using RealView::RealView;
  bool CreateControls(YDFC::YDUI::YDDialog*) override { return true; }
  void ArrangeControls() override {}
  void AlignRightEdges(uint16_t, int16_t) override {}
  void AlignBottomEdges(uint16_t, int16_t) override {}
  void SetEdgeBindings(bool, bool, bool, bool) override {}
  void AlignExtraEdges(uint16_t, int16_t) override {}
  void SetHelpTexts() override {}
  YDFC::YDUI::YDControl* GetMainControl() override { return nullptr; }
  bool RouteEvent(TControlID, int32_t) override { return false; }
};

// ---- general dimensions ----

class IGeneralDimensionView {
 public:
  virtual ~IGeneralDimensionView() = default;
  virtual void SelectClassEntry(int32_t index) = 0;
  virtual void EnableClass(bool enable) = 0;
  virtual void SelectClass(const TXString& name) = 0;
  // An entry the class model adds before the document's classes.
  virtual void AddClassEntry(const TXString& text) = 0;
  virtual void SetHeight(double v) = 0;
  virtual void SetHeightText(const TXString& text) = 0;
  virtual void FocusHeight() = 0;
  virtual void EnableHeight(bool enable) = 0;
  virtual void ShowHeight(bool show) = 0;
  virtual TControlID GetHeightControlId() = 0;
  virtual void SetWidth(double v) = 0;
  virtual void SetWidthText(const TXString& text) = 0;
  virtual void FocusWidth() = 0;
  virtual void EnableWidth(bool enable) = 0;
  virtual void ShowWidth(bool show) = 0;
  virtual TControlID GetWidthControlId() = 0;
  virtual void SetDepth(double v) = 0;
  virtual void SetDepthText(const TXString& text) = 0;
  virtual void FocusDepth() = 0;
  virtual void EnableDepth(bool enable) = 0;
  virtual void ShowDepth(bool show) = 0;
  virtual TControlID GetDepthControlId() = 0;
  virtual void SelectDisplayMode(int32_t index) = 0;
  virtual void SetDisplayModes(const TXStringArray& names) = 0;
  virtual void EnableDisplayMode(bool enable) = 0;
  virtual void SetDisplayFlag(bool on) = 0;
  virtual void ShowDisplayFlag(bool show) = 0;
  virtual void EnableDisplayFlag(bool enable) = 0;
  // The details check box; a kind without it ignores these.
  virtual void SetDetailsFlag(bool) {}
  virtual void ShowDetails(bool) {}
  virtual void EnableDetails(bool) {}
  virtual ViewBasedDialog* HostDialog() = 0;
};

class GeneralDimensionPresenter : public DialogPresenter {
 public:
  // The class model is the object's class settings (null: the model's own).
  GeneralDimensionPresenter(FurnitureModel& model, ClassModel* classes) : fModel(model), fClasses(classes) {}
  void SetView(IGeneralDimensionView* view) { fView = view; }
  // The dialog's shared selection, cleared after a committed dimension.
  void SetSelection(SectionSelectionModel* selection) { fSelection = selection; }
  // The model whose fittings follow a new size (null: none moves).
  // The class model's extra entry (if any) goes into the class chooser once,
  // then the view is refreshed.
  void UpdateView() override;
  void Finish() override {}
  void OnModelChanged(const PresenterUpdateNotice&) override { Refresh(); }
  void Refresh();
  // Typed values wait as the dialog's pending focus-lost action.
  void OnHeightTyped(double value);
  void OnWidthTyped(double value);
  void OnDepthTyped(double value);
  // The pending action has run: the pick is cleared, the children told.
  void OnDimensionCommitted();
  void SetClassName(const TXString& name);
  void SetDisplayMode(int32_t index);
  void SetDisplayFlag(bool flag);
  void SetDetailsFlag(bool flag);

 private:
  void Defer(FocusLostAction* action);
  ClassModel* Classes() const { return fClasses ? fClasses : fModel.GetClassModel(); }
  FurnitureModel& fModel;
  IGeneralDimensionView* fView = nullptr;
  SectionSelectionModel* fSelection = nullptr;
  ClassModel* fClasses;
};

// What the three outer-size actions share: the model, the presenter whose
// children hear of an applied size, the fittings that follow it and the
// typed value.
class EditDimensionChangeAction : public FocusLostAction {
 public:
  EditDimensionChangeAction(FurnitureModel& model, DialogPresenter& presenter, FurnitureModel* fittings,
                            double value)
      : fModel(model), fPresenter(presenter), fFittings(fittings), fValue(value) {}

 protected:
  void TellChildren() { fPresenter.NotifyChildrenModelChanged(PresenterUpdateNotice(3)); }
  FurnitureModel& fModel;
  DialogPresenter& fPresenter;
  FurnitureModel* fFittings;
  double fValue;
};

// Each applies its typed outer size when the focus leaves the field.
class EditHeightChangeAction : public EditDimensionChangeAction {
 public:
  using EditDimensionChangeAction::EditDimensionChangeAction;
  void Execute(int32_t) override;
};
class EditWidthChangeAction : public EditDimensionChangeAction {
 public:
  using EditDimensionChangeAction::EditDimensionChangeAction;
  void Execute(int32_t) override;
};
class EditDepthChangeAction : public EditDimensionChangeAction {
 public:
  using EditDimensionChangeAction::EditDimensionChangeAction;
  void Execute(int32_t) override;
};

class GeneralDimensionView : public DialogView, public IGeneralDimensionView, public IRoutedView {
 public:
  GeneralDimensionView(ViewBasedDialog& dialog, GeneralDimensionPresenter* presenter);
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override;
  void AlignRightEdges(uint16_t group, int16_t mode) override { fHeader.AlignRightEdges(int16_t(group), mode); }
  void AlignExtraEdges(uint16_t group, int16_t mode) override;
  void SetEdgeBindings(bool l, bool r, bool t, bool b) override { fHeader.SetEdgeBindings(l, r, t, b); }
  void SetHelpTexts() override;
  YDFC::YDUI::YDControl* GetMainControl() override { return &fHeader; }

  void SelectClassEntry(int32_t index) override { fClass.SelectIndex(int16_t(index)); }
  void EnableClass(bool enable) override { fClass.Enable(enable); }
  void SelectClass(const TXString& name) override;
  void AddClassEntry(const TXString& text) override;
  void SetHeight(double v) override;
  void SetHeightText(const TXString& text) override { fHeight.SetText(text); }
  void FocusHeight() override { Focus(fHeight.GetControlID()); }
  void EnableHeight(bool enable) override { fHeight.Enable(enable); }
  void ShowHeight(bool show) override { fHeight.Show(show); }
  TControlID GetHeightControlId() override { return fHeight.GetControlID(); }
  void SetWidth(double v) override;
  void SetWidthText(const TXString& text) override { fWidth.SetText(text); }
  void FocusWidth() override { Focus(fWidth.GetControlID()); }
  void EnableWidth(bool enable) override { fWidth.Enable(enable); }
  void ShowWidth(bool show) override { fWidth.Show(show); }
  TControlID GetWidthControlId() override { return fWidth.GetControlID(); }
  void SetDepth(double v) override;
  void SetDepthText(const TXString& text) override { fDepth.SetText(text); }
  void FocusDepth() override { Focus(fDepth.GetControlID()); }
  void EnableDepth(bool enable) override { fDepth.Enable(enable); }
  void ShowDepth(bool show) override { fDepth.Show(show); }
  TControlID GetDepthControlId() override { return fDepth.GetControlID(); }
  void SelectDisplayMode(int32_t index) override { fDisplayMode.SelectItem(int16_t(index)); }
  void SetDisplayModes(const TXStringArray& names) override;
  void EnableDisplayMode(bool enable) override { fDisplayMode.Enable(enable); }
  void SetDisplayFlag(bool on) override { fDisplayFlag.SetState(on); }
  void ShowDisplayFlag(bool show) override { fDisplayFlag.Show(show); }
  void EnableDisplayFlag(bool enable) override { fDisplayFlag.Enable(enable); }
  // The five labels: class, height, width, depth and display mode.
  virtual void EnableClassLabel(bool enable) { fClassLabel.Enable(enable); }
  virtual void SetClassLabelText(const TXString& text) { fClassLabel.SetText(text); }
  virtual void EnableHeightLabel(bool enable) { fHeightLabel.Enable(enable); }
  virtual void SetHeightLabelText(const TXString& text) { fHeightLabel.SetText(text); }
  virtual void EnableWidthLabel(bool enable) { fWidthLabel.Enable(enable); }
  virtual void SetWidthLabelText(const TXString& text) { fWidthLabel.SetText(text); }
  virtual void EnableDepthLabel(bool enable) { fDepthLabel.Enable(enable); }
  virtual void SetDepthLabelText(const TXString& text) { fDepthLabel.SetText(text); }
  virtual void EnableModeLabel(bool enable) { fModeLabel.Enable(enable); }
  virtual void SetModeLabelText(const TXString& text) { fModeLabel.SetText(text); }
  ViewBasedDialog* HostDialog() override { return &fOwner; }
  bool RouteEvent(TControlID id, int32_t eventData) override;

  // What a kind adds below the display flag (the shelf's view adds
  // nothing): its creation, layout, column alignment, help text and event.
  virtual bool CreateDetailsControls(YDFC::YDUI::YDDialog*) { return true; }
  virtual void ArrangeDetailsControls() {}
  virtual void AlignDetailsColumn(uint16_t, int16_t) {}
  virtual void SetDetailsHelpText() {}
  virtual bool RouteDetailsEvent(TControlID, int32_t) { return false; }

  TControlID HeightID() const { return fHeight.GetControlID(); }
  TControlID WidthID() const { return fWidth.GetControlID(); }
  TControlID DepthID() const { return fDepth.GetControlID(); }
  TControlID DisplayModeID() const { return fDisplayMode.GetControlID(); }
  TControlID DisplayFlagID() const { return fDisplayFlag.GetControlID(); }

 private:
  bool OnDimensionEvent(YDFC::YDUI::YDEditRealCtrl& field, int32_t eventData);
  // The host's keyboard focus into the field, its text selected.
  void Focus(TControlID id);

 protected:
  GeneralDimensionPresenter* Presenter() const { return fPresenter; }
  YDFC::YDUI::YDCheckButtonCtrl& DisplayFlagControl() { return fDisplayFlag; }
  ViewBasedDialog& fOwner;

 private:
  YDHeaderBoxCtrl fHeader;
  YDFC::YDUI::YDChooseClassPopupCtrl fClass;
  YDFC::YDUI::YDEditRealCtrl fHeight;
  YDFC::YDUI::YDEditRealCtrl fWidth;
  YDFC::YDUI::YDEditRealCtrl fDepth;
  YDFC::YDUI::YDPullDownMenuCtrl fDisplayMode;
  YDFC::YDUI::YDCheckButtonCtrl fDisplayFlag;
  YDFC::YDUI::YDStaticTextCtrl fClassLabel, fHeightLabel, fWidthLabel, fDepthLabel, fModeLabel;
  GeneralDimensionPresenter* fPresenter;
};

// The shelf's general dimensions: the shared controls and nothing more.
class ShelfGeneralDimensionView : public GeneralDimensionView {
 public:
  using GeneralDimensionView::GeneralDimensionView;
};

// The cabinet's general dimensions: a details check box (control 38) below
// the display flag switches the cabinet's 3D details.
class CabinetGeneralDimensionView : public GeneralDimensionView {
 public:
  static constexpr TControlID kDetailsID = 38;
  using GeneralDimensionView::GeneralDimensionView;
  void SetDetailsFlag(bool on) override { fDetails.SetState(on); }
  void ShowDetails(bool show) override { fDetails.Show(show); }
  void EnableDetails(bool enable) override { fDetails.Enable(enable); }
  bool CreateDetailsControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeDetailsControls() override;
  void AlignDetailsColumn(uint16_t group, int16_t mode) override;
  void SetDetailsHelpText() override;
  bool RouteDetailsEvent(TControlID id, int32_t eventData) override;

 private:
  YDFC::YDUI::YDCheckButtonCtrl fDetails{kDetailsID};
};

// ---- corpus design ----

class ICorpusDesignView {
 public:
  virtual ~ICorpusDesignView() = default;
  virtual void EnableTopLabel(bool enable) = 0;
  virtual void SetTopLabelText(const TXString& text) = 0;
  virtual void SelectTopChoice(int32_t index) = 0;
  virtual void SetTopChoices(const TXStringArray& texts) = 0;
  virtual void EnableTopChoice(bool enable) = 0;
  virtual void EnableBottomLabel(bool enable) = 0;
  virtual void SetBottomLabelText(const TXString& text) = 0;
  virtual void SelectBottomChoice(int32_t index) = 0;
  virtual void SetBottomChoices(const TXStringArray& texts) = 0;
  virtual void EnableBottomChoice(bool enable) = 0;
};

class CorpusDesignPresenter : public DialogPresenter {
 public:
  explicit CorpusDesignPresenter(FurnitureModel& model) : fModel(&model) {}
  void SetView(ICorpusDesignView* view) { fView = view; }
  void UpdateView() override;
  void OnTopChoiceChanged(int32_t index);
  void OnBottomChoiceChanged(int32_t index);

 private:
  ICorpusDesignView* fView = nullptr;
  FurnitureModel* fModel;  // not owned
};

class CorpusDesignView : public DialogView, public ICorpusDesignView, public IRoutedView {
 public:
  CorpusDesignView(CorpusDesignPresenter* presenter, ViewBasedDialog& dialog);
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override;
  void AlignRightEdges(uint16_t group, int16_t mode) override { fGroup.AlignRightEdges(int16_t(group), mode); }
  void SetEdgeBindings(bool l, bool r, bool t, bool b) override { fGroup.SetEdgeBindings(l, r, t, b); }
  // Both choices, the top one first.
  void AlignExtraEdges(uint16_t group, int16_t mode) override {
    fTopChoice.AlignEdgeByInterface(int16_t(group), mode);
    fBottomChoice.AlignEdgeByInterface(int16_t(group), mode);
  }
  void SetHelpTexts() override;
  YDFC::YDUI::YDControl* GetMainControl() override { return &fGroup; }
  void EnableTopLabel(bool enable) override { fTopLabel.Enable(enable); }
  void SetTopLabelText(const TXString& text) override { fTopLabel.SetText(text); }
  void SelectTopChoice(int32_t index) override { fTopChoice.SelectItem(int16_t(index)); }
  void SetTopChoices(const TXStringArray& texts) override;
  void EnableTopChoice(bool enable) override { fTopChoice.Enable(enable); }
  void EnableBottomLabel(bool enable) override { fBottomLabel.Enable(enable); }
  void SetBottomLabelText(const TXString& text) override { fBottomLabel.SetText(text); }
  void SelectBottomChoice(int32_t index) override { fBottomChoice.SelectItem(int16_t(index)); }
  void SetBottomChoices(const TXStringArray& texts) override;
  void EnableBottomChoice(bool enable) override { fBottomChoice.Enable(enable); }
  bool RouteEvent(TControlID id, int32_t eventData) override;
  // The dialog's events of the two choices (their data: the chosen index).
  void OnTopChoiceEvent(int32_t eventData);
  void OnBottomChoiceEvent(int32_t eventData);
  virtual TControlID TopChoiceID() const { return fTopChoice.GetControlID(); }
  virtual TControlID BottomChoiceID() const { return fBottomChoice.GetControlID(); }

 private:
  YDHeaderBoxCtrl fGroup;
  YDRightStaticTextCtrl fTopLabel;
  YDFC::YDUI::YDPullDownMenuCtrl fTopChoice;
  YDRightStaticTextCtrl fBottomLabel;
  YDFC::YDUI::YDPullDownMenuCtrl fBottomChoice;
  CorpusDesignPresenter* fPresenter;
};

// The shelf's corpus design view: built like the full one so that its
// presenter works, but it creates, places and answers nothing.
class ShelfCorpusDesignView : public CorpusDesignView {
 public:
  using CorpusDesignView::CorpusDesignView;
  bool CreateControls(YDFC::YDUI::YDDialog*) override { return true; }
  void ArrangeControls() override {}
  void AlignRightEdges(uint16_t, int16_t) override {}
  void SetEdgeBindings(bool, bool, bool, bool) override {}
  void SetHelpTexts() override {}
  void AlignExtraEdges(uint16_t, int16_t) override {}
  // Every operation of the view interface: its controls are never made.
  void EnableTopLabel(bool) override {}
  void SetTopLabelText(const TXString&) override {}
  void SelectTopChoice(int32_t) override {}
  void SetTopChoices(const TXStringArray&) override {}
  void EnableTopChoice(bool) override {}
  void EnableBottomLabel(bool) override {}
  void SetBottomLabelText(const TXString&) override {}
  void SelectBottomChoice(int32_t) override {}
  void SetBottomChoices(const TXStringArray&) override {}
  void EnableBottomChoice(bool) override {}
  bool RouteEvent(TControlID, int32_t) override { return false; }
  TControlID TopChoiceID() const override { return 0; }
  TControlID BottomChoiceID() const override { return 0; }
};

// ---- sections ----

class IFurnitureSettingsSectionView {
 public:
  virtual ~IFurnitureSettingsSectionView() = default;
  virtual void EnableColumnCountLabel(bool enable) = 0;
  virtual void SetColumnCountLabelText(const TXString& text) = 0;
  virtual void SetColumnCount(int32_t n) = 0;
  virtual void FocusColumnCount() = 0;
  virtual void EnableColumnCount(bool enable) = 0;
  virtual void EnableBoxCountLabel(bool enable) = 0;
  virtual void SetBoxCountLabelText(const TXString& text) = 0;
  virtual void SetBoxCount(int32_t n) = 0;
  virtual void FocusBoxCount() = 0;
  virtual void EnableBoxCount(bool enable) = 0;
  virtual void SelectColumnWidthMode(int32_t index) = 0;
  virtual void SetColumnWidthModes(const TXStringArray& texts) = 0;
  virtual void EnableColumnWidthMode(bool enable) = 0;
  virtual void SetColumnWidth(double v) = 0;
  virtual void SetColumnWidthText(const TXString& text) = 0;
  virtual void FocusColumnWidth() = 0;
  virtual void EnableColumnWidth(bool enable) = 0;
  virtual void ShowColumnWidth(bool show) = 0;
  virtual TControlID GetColumnWidthControlId() = 0;
  virtual void SelectBoxHeightMode(int32_t index) = 0;
  virtual void SetBoxHeightModes(const TXStringArray& texts) = 0;
  virtual void EnableBoxHeightMode(bool enable) = 0;
  virtual void SetBoxHeight(double v) = 0;
  virtual void SetBoxHeightText(const TXString& text) = 0;
  virtual void FocusBoxHeight() = 0;
  virtual void EnableBoxHeight(bool enable) = 0;
  virtual void ShowBoxHeight(bool show) = 0;
  virtual TControlID GetBoxHeightControlId() = 0;
};

// Decides what an edit field shows for a selection of elements: the first
// selected element's value when all of them share it, nothing when they
// differ, and without a selection the first element's value or nothing.
class EditControlUpdater {
 public:
  virtual ~EditControlUpdater() = default;
  virtual bool HasSelection() const = 0;
  virtual std::vector<int32_t> GetSelection() const = 0;
  virtual double ValueOf(int32_t index) const = 0;
  virtual void ShowFirstSelected() = 0;
  virtual void ShowFirstColumn() = 0;
  virtual void ShowEmpty() = 0;
};

// The column-width field of the section pane.
class ColumnWidthEditUpdater : public EditControlUpdater {
 public:
  ColumnWidthEditUpdater(const std::vector<int32_t>& columns, const FurnitureModel& model,
                         IFurnitureSettingsSectionView& view)
      : fColumns(columns), fModel(model), fView(view) {}
  bool HasSelection() const override { return !fColumns.empty(); }
  std::vector<int32_t> GetSelection() const override { return fColumns; }
  double ValueOf(int32_t index) const override;
  void ShowFirstSelected() override;
  void ShowFirstColumn() override;
  void ShowEmpty() override;
  // At least one column selected, and every selected width is the first
  // one's exactly: a width shown stands for each of them as it is.
  bool AllSelectedEqual() const;
  // The common width of the selected columns, else nothing; without a
  // selection column 0's width when all columns share one (mode 1).
  void Show(int32_t columnWidthMode);

 private:
  const std::vector<int32_t>& fColumns;
  const FurnitureModel& fModel;
  IFurnitureSettingsSectionView& fView;
};

class FurnitureSettingsSectionPresenter : public DialogPresenter {
 public:
  // The material list presenter is kept; nothing is asked of it here.
  FurnitureSettingsSectionPresenter(FurnitureModel& model, AttributesConstructionGroupPresenter* groups,
                                    MaterialListPresenter* materialList)
      : fModel(model), fGroups(groups), fMaterialList(materialList) {}
  void SetView(IFurnitureSettingsSectionView* view) { fView = view; }
  // The shared selection: picked columns and boxes.
  void SetSelection(SectionSelectionModel* selection) { fSelection = selection; }
  // The model whose fittings follow the sections' changes (null: none moves).
  void SetPreviewPresenter(DialogPresenter* preview) { fPreview = preview; }
  // Refreshed after a change of the box count.
  void SetFrontPresenter(FurnitureSettingsFrontPresenter* front) { fFront = front; }
  // The kind's own pane, kept for a kind that needs it.
  void SetKindPresenter(FurnitureSettingsShelfBackPresenter* kind) { fKind = kind; }
  void UpdateView() override;
  void OnModelChanged(const PresenterUpdateNotice& notice) override;
  // The dialog reaches every pane as its dependant: no walk of the children
  // (which link back to each other) at closing.
  void Finish() override {}
  // The fittings follow the sections' changes; a kind replaces how.
  // Partitions of the picked columns to a new width, or spread for a new
  // column count; a column's shelves for a new box count or box height.
  virtual void AdjustPartitionFittingsToWidth(double width);
  virtual void AdjustPartitionFittingsToCount(int32_t count);
  virtual void AdjustShelfFittingsToBoxCount(double boxHeight, int32_t column, int32_t count);
  virtual void AdjustShelfFittingsToBoxHeight(double boxHeight, int32_t column);

  void OnColumnCountChanged(int32_t count);
  void OnColumnCountCommitted(ViewBasedDialog* dialog);
  void OnBoxCountChanged(int32_t count);
  void OnColumnWidthChanged(double width);
  void OnBoxHeightChanged(double height);
  void OnColumnWidthModeChanged(int32_t mode);
  void OnBoxHeightModeChanged(int32_t mode);
  // From the preview, after a pick.
  void RefreshAfterSelection();
  void RefreshCounts();
  void RefreshModes();
  int32_t GetColumnWidthMode() const { return fColumnWidthMode; }

 private:
  void ShowColumnCount();
  void RefreshColumnWidthMode();
  void RefreshBoxHeightMode();
  void RefreshRows(int32_t columnWidthMode);
  void RefreshBoxCountRow();
  void RefreshColumnWidthRow(int32_t columnWidthMode);
  void RefreshBoxHeightRow();
  void RefreshBoxHeightModeEnable();
  void Focus();
  bool IsCleanBoxRun() const;
  void UpdatePreview(int32_t reason = 3);
  void RefreshConstructionGroups();

  FurnitureModel& fModel;
  IFurnitureSettingsSectionView* fView = nullptr;
  DialogPresenter* fPreview = nullptr;
  FurnitureSettingsFrontPresenter* fFront = nullptr;
  SectionSelectionModel* fSelection = nullptr;
  [[maybe_unused]] FurnitureSettingsShelfBackPresenter* fKind = nullptr;
  AttributesConstructionGroupPresenter* fGroups;
  int32_t fColumnWidthMode = 0;
  int32_t fBoxHeightMode = 0;
  [[maybe_unused]] MaterialListPresenter* fMaterialList;
};

class FurnitureSettingsSectionView : public DialogView, public IFurnitureSettingsSectionView, public IRoutedView {
 public:
  FurnitureSettingsSectionView(ViewBasedDialog& dialog, FurnitureSettingsSectionPresenter* presenter);
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override;
  void AlignRightEdges(uint16_t group, int16_t mode) override { fHeader.AlignRightEdges(int16_t(group), mode); }
  void AlignExtraEdges(uint16_t group, int16_t mode) override;
  void SetEdgeBindings(bool l, bool r, bool t, bool b) override { fHeader.SetEdgeBindings(l, r, t, b); }
  void SetHelpTexts() override;
  YDFC::YDUI::YDControl* GetMainControl() override { return &fHeader; }

  void SetColumnCount(int32_t n) override { fColumnCount.SetUnsignedValue(n); }
  void FocusColumnCount() override { Focus(fColumnCount.GetControlID()); }
  void EnableColumnCountLabel(bool e) override { fColumnCountLabel.Enable(e); }
  void SetColumnCountLabelText(const TXString& text) override { fColumnCountLabel.SetText(text); }
  void EnableColumnCount(bool e) override { fColumnCount.Enable(e); }
  void SetBoxCount(int32_t n) override { fBoxCount.SetUnsignedValue(n); }
  void FocusBoxCount() override { Focus(fBoxCount.GetControlID()); }
  void EnableBoxCountLabel(bool e) override { fBoxCountLabel.Enable(e); }
  void SetBoxCountLabelText(const TXString& text) override { fBoxCountLabel.SetText(text); }
  void EnableBoxCount(bool e) override { fBoxCount.Enable(e); }
  void SelectColumnWidthMode(int32_t i) override { fColumnWidthMode.SelectItem(int16_t(i)); }
  void SetColumnWidthModes(const TXStringArray& texts) override;
  void EnableColumnWidthMode(bool e) override { fColumnWidthMode.Enable(e); }
  void SetColumnWidth(double v) override;
  void SetColumnWidthText(const TXString& text) override { fColumnWidth.SetText(text); }
  void FocusColumnWidth() override { Focus(fColumnWidth.GetControlID()); }
  void EnableColumnWidth(bool e) override { fColumnWidth.Enable(e); }
  void ShowColumnWidth(bool show) override { fColumnWidth.Show(show); }
  TControlID GetColumnWidthControlId() override { return fColumnWidth.GetControlID(); }
  void SelectBoxHeightMode(int32_t i) override { fBoxHeightMode.SelectItem(int16_t(i)); }
  void SetBoxHeightModes(const TXStringArray& texts) override;
  void EnableBoxHeightMode(bool e) override { fBoxHeightMode.Enable(e); }
  void SetBoxHeight(double v) override;
  void SetBoxHeightText(const TXString& text) override { fBoxHeight.SetText(text); }
  void FocusBoxHeight() override { Focus(fBoxHeight.GetControlID()); }
  void EnableBoxHeight(bool e) override { fBoxHeight.Enable(e); }
  void ShowBoxHeight(bool show) override { fBoxHeight.Show(show); }
  TControlID GetBoxHeightControlId() override { return BoxHeightID(); }
  // The labels of the width and height rows.
  virtual void EnableColumnWidthLabel(bool e) { fColumnWidthLabel.Enable(e); }
  virtual void SetColumnWidthLabelText(const TXString& text) { fColumnWidthLabel.SetText(text); }
  virtual void EnableBoxHeightLabel(bool e) { fBoxHeightLabel.Enable(e); }
  virtual void SetBoxHeightLabelText(const TXString& text) { fBoxHeightLabel.SetText(text); }
  bool RouteEvent(TControlID id, int32_t eventData) override;
  // The keyboard focus into the first field, its text selected.
  void FocusFirstField() { FocusColumnCount(); }

  TControlID ColumnCountID() const { return fColumnCount.GetControlID(); }
  TControlID BoxCountID() const { return fBoxCount.GetControlID(); }
  TControlID ColumnWidthModeID() const { return fColumnWidthMode.GetControlID(); }
  TControlID ColumnWidthID() const { return fColumnWidth.GetControlID(); }
  TControlID BoxHeightModeID() const { return fBoxHeightMode.GetControlID(); }
  virtual TControlID BoxHeightID() const { return fBoxHeight.GetControlID(); }

 protected:
  // The box-count row and the box-height row, which a kind may go without.
  virtual bool CreateBoxCountRow(YDFC::YDUI::YDDialog* dialog);
  virtual bool CreateBoxHeightRow(YDFC::YDUI::YDDialog* dialog);
  virtual void ArrangeBoxCountRow();
  virtual void ArrangeBoxHeightRow();
  virtual void AlignBoxCountRow(uint16_t group, int16_t mode) { AlignColumnEdge(fBoxCount, group, mode); }
  virtual void AlignBoxHeightRow(uint16_t group, int16_t mode) { AlignColumnEdge(fBoxHeight, group, mode); }
  virtual void SetBoxCountRowHelpTexts();
  virtual void SetBoxHeightRowHelpTexts();

 private:
  void AlignColumnEdge(YDFC::YDUI::YDControl& control, uint16_t group, int16_t mode);
  void Focus(TControlID id);
  ViewBasedDialog& fOwner;
  YDHeaderBoxCtrl fHeader;
  YDFC::YDUI::YDStaticTextCtrl fColumnCountLabel;
  EditUnsignedIntegerControl fColumnCount;
  YDFC::YDUI::YDStaticTextCtrl fBoxCountLabel;
  EditUnsignedIntegerControl fBoxCount;
  YDFC::YDUI::YDStaticTextCtrl fColumnWidthLabel;
  YDFC::YDUI::YDPullDownMenuCtrl fColumnWidthMode;
  YDFC::YDUI::YDEditRealCtrl fColumnWidth;
  YDFC::YDUI::YDStaticTextCtrl fBoxHeightLabel;
  YDFC::YDUI::YDPullDownMenuCtrl fBoxHeightMode;
  YDFC::YDUI::YDEditRealCtrl fBoxHeight;
  FurnitureSettingsSectionPresenter* fPresenter;
};

// The shelf kinds' section views: every control of the shared view,
// unchanged; the cupboard and the wardrobe build on the base.
class ShelfSettingsSectionViewBase : public FurnitureSettingsSectionView {
 public:
  using FurnitureSettingsSectionView::FurnitureSettingsSectionView;
};
class ShelfSettingsSectionView : public ShelfSettingsSectionViewBase {
 public:
  using ShelfSettingsSectionViewBase::ShelfSettingsSectionViewBase;
};

// The cupboard's section view: no box-count row and no box-height row; the
// header, the column rows and the presenter link are the base's.
class CupboardSettingsSectionView : public ShelfSettingsSectionViewBase {
 public:
  using ShelfSettingsSectionViewBase::ShelfSettingsSectionViewBase;
  void EnableBoxCountLabel(bool) override {}
  void SetBoxCountLabelText(const TXString&) override {}
  void SetBoxCount(int32_t) override {}
  void FocusBoxCount() override {}
  void EnableBoxCount(bool) override {}
  void SelectBoxHeightMode(int32_t) override {}
  void SetBoxHeightModes(const TXStringArray&) override {}
  void EnableBoxHeightMode(bool) override {}
  void SetBoxHeight(double) override {}
  void SetBoxHeightText(const TXString&) override {}
  void FocusBoxHeight() override {}
  void EnableBoxHeight(bool) override {}
  void ShowBoxHeight(bool) override {}
  void EnableBoxHeightLabel(bool) override {}
  void SetBoxHeightLabelText(const TXString&) override {}
  TControlID BoxHeightID() const override { return 0; }

 protected:
  bool CreateBoxCountRow(YDFC::YDUI::YDDialog*) override { return true; }
  bool CreateBoxHeightRow(YDFC::YDUI::YDDialog*) override { return true; }
  void ArrangeBoxCountRow() override {}
  void ArrangeBoxHeightRow() override {}
  void AlignBoxCountRow(uint16_t, int16_t) override {}
  void AlignBoxHeightRow(uint16_t, int16_t) override {}
  void SetBoxCountRowHelpTexts() override {}
  void SetBoxHeightRowHelpTexts() override {}
};

// The wardrobe's section view goes without the same two rows.
class WardrobeSettingsSectionView : public CupboardSettingsSectionView {
 public:
  using CupboardSettingsSectionView::CupboardSettingsSectionView;
};

// ---- parts ----

class IFurnitureSettingsPartView : public IConstructionChoiceView {
 public:
  virtual void SetChoices(const TXStringArray& texts) = 0;
  virtual void EnableChoices(bool enable) = 0;
  // The front and back depth of the picked boards' construction; a view
  // without the two fields ignores these.
  virtual void EnableFrontDepthLabel(bool) {}
  virtual void SetFrontDepthLabel(const TXString&) {}
  virtual void SetFrontDepth(double) {}
  virtual void SetFrontDepthText(const TXString&) {}
  virtual void FocusFrontDepth() {}
  virtual void EnableFrontDepth(bool) {}
  virtual void ShowFrontDepth(bool) {}
  virtual TControlID GetFrontDepthControlId() { return 0; }
  virtual void EnableBackDepthLabel(bool) {}
  virtual void SetBackDepthLabel(const TXString&) {}
  virtual void SetBackDepth(double) {}
  virtual void SetBackDepthText(const TXString&) {}
  virtual void FocusBackDepth() {}
  virtual void EnableBackDepth(bool) {}
  virtual void ShowBackDepth(bool) {}
  virtual TControlID GetBackDepthControlId() { return 0; }
  virtual void AddChoice(const TXString& text) = 0;
};

class FurnitureSettingsPartPresenter : public DialogPresenter {
 public:
  // The construction-group and material list presenters are kept for the
  // kinds that need them; the part pane itself does not use them.
  FurnitureSettingsPartPresenter(FurnitureModel& model, AttributesConstructionGroupPresenter* groups,
                                 MaterialListPresenter* materials)
      : fModel(model), fGroups(groups), fMaterials(materials) {}
  void SetSelection(SectionSelectionModel* selection) { fSelection = selection; }
  void SetView(IFurnitureSettingsPartView* view) { fView = view; }
  void SetPreviewPresenter(FurnitureSettingsPreviewPresenter* preview) { fPreview = preview; }
  void UpdateView() override { Refresh(); }
  // RefreshOnUpdate, then the preview with the same notice.
  void OnModelChanged(const PresenterUpdateNotice& notice) override;
  virtual void Refresh();
  // The refresh an update of the model asks for: the same one.
  virtual void RefreshOnUpdate() { Refresh(); }
  virtual void FillChoices();
  void OnChoiceSelected(int32_t index);
  void ShowPickedChoice();
  void OnPickChanged();
  // 2 when a partition is picked, else 1: pull-down index i is kind i + offset.
  int32_t Offset() const;
  // A typed depth goes into the picked boards at once; nothing else follows.
  void OnFrontDepthTyped(double value) { WriteDepth(true, value); }
  void OnBackDepthTyped(double value) { WriteDepth(false, value); }

 private:
  void WriteDepth(bool front, double value);
  void RefreshDepths();
  // Top 2, bottom 3, left 0, right 1 from the pick; -1 for none.
  int32_t PickedCorpusSide() const;
  // The record that keeps a picked shelf board's depths, or null.
  SectionBoxBase* PickedShelfRecord() const;
  // Text 1, then 2 and 3 for a corpus pick or 4 and 5 for a board pick.
  TXStringArray ChoiceList() const;
  // The list as shown once the partition rule has run.
  TXStringArray ShownChoiceList() const;
  void ApplyPartitionRule();
  void ShowCurrentChoice();
  std::unique_ptr<SideConfigurationHandler> MakeHandler(int32_t element, int32_t choice);
  int32_t ColumnCount() const { return fModel.GetColumnCount(); }

  FurnitureModel& fModel;
  IFurnitureSettingsPartView* fView = nullptr;
  FurnitureSettingsPreviewPresenter* fPreview = nullptr;
  SectionSelectionModel* fSelection = nullptr;
  AttributesConstructionGroupPresenter* fGroups;
  MaterialListPresenter* fMaterials;
};

// The part presenter of a kind whose part pane stays empty: the dialog's
// initialising, the update notices and the refresh they ask for fill and
// refresh nothing.
class NullPartPresenter : public FurnitureSettingsPartPresenter {
 public:
  using FurnitureSettingsPartPresenter::FurnitureSettingsPartPresenter;
  void UpdateView() override {}
  void OnModelChanged(const PresenterUpdateNotice&) override {}
  void RefreshOnUpdate() override {}
  void FillChoices() override {}
};

// The part view: the construction choices in a header box, the front and
// back depth below them, each behind its label. Its IDs are drawn in that
// order: the header's three, the pull-down, first label, first field,
// second label, second field.
class FurnitureSettingsPartView : public IFurnitureSettingsPartView, public DialogView {
 public:
  FurnitureSettingsPartView(FurnitureSettingsPartPresenter* presenter, ViewBasedDialog& dialog);
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override;
  void AlignRightEdges(uint16_t group, int16_t mode) override { fHeader.AlignRightEdges(int16_t(group), mode); }
  void AlignExtraEdges(uint16_t group, int16_t mode) override;
  void SetHelpTexts() override;
  YDFC::YDUI::YDControl* GetMainControl() override { return &fHeader; }
  void SelectChoice(int32_t index) override { fChoices.SelectItem(int16_t(index)); }
  void SetChoices(const TXStringArray& texts) override;
  void EnableChoices(bool enable) override { fChoices.Enable(enable); }
  void AddChoice(const TXString& text) override { fChoices.AddItem(text); }
  // The pull-down's event, then the two depth fields'.
  void OnChoicesEvent(int32_t eventData);
  void OnFrontDepthEvent(int32_t eventData);
  void OnBackDepthEvent(int32_t eventData);
  // The handler of the control with this id; false for a control the view
  // does not own (a view without the depth fields owns the pull-down only).
  bool RouteEvent(TControlID id, int32_t eventData);
  TControlID ChoicesID() const { return fChoices.GetControlID(); }
  void EnableFrontDepthLabel(bool enable) override { fFrontLabel.Enable(enable); }
  void SetFrontDepthLabel(const TXString& text) override { fFrontLabel.SetText(text); }
  void SetFrontDepth(double value) override;
  void SetFrontDepthText(const TXString& text) override { fFrontDepth.SetText(text); }
  void FocusFrontDepth() override { Focus(fFrontDepth); }
  void EnableFrontDepth(bool enable) override { fFrontDepth.Enable(enable); }
  void ShowFrontDepth(bool show) override { fFrontDepth.Show(show); }
  TControlID GetFrontDepthControlId() override { return fFrontDepth.GetControlID(); }
  void EnableBackDepthLabel(bool enable) override { fBackLabel.Enable(enable); }
  void SetBackDepthLabel(const TXString& text) override { fBackLabel.SetText(text); }
  void SetBackDepth(double value) override;
  void SetBackDepthText(const TXString& text) override { fBackDepth.SetText(text); }
  void FocusBackDepth() override { Focus(fBackDepth); }
  void EnableBackDepth(bool enable) override { fBackDepth.Enable(enable); }
  void ShowBackDepth(bool show) override { fBackDepth.Show(show); }
  TControlID GetBackDepthControlId() override { return fBackDepth.GetControlID(); }
  TControlID FrontDepthID() const { return fFrontDepth.GetControlID(); }
  TControlID BackDepthID() const { return fBackDepth.GetControlID(); }

  // The steps of the layout; a kind without the depth row replaces the
  // four depth steps.
  virtual void AddChoicesToHeader() { fHeader.AddFirstGroupControl(fChoices); }
  virtual bool CreateHeader(YDFC::YDUI::YDDialog* dialog) { return fHeader.CreateControl(dialog, TXString(), false); }
  // The pull-down, then the depth row.
  virtual bool CreateChoices(YDFC::YDUI::YDDialog* dialog);
  virtual bool CreateDepthFields(YDFC::YDUI::YDDialog* dialog);
  virtual void ArrangeDepthFields();
  virtual void AlignDepthFields(uint16_t group, int16_t mode);
  // The pull-down's help text, then the depth row's.
  virtual void SetChoiceHelpText();
  virtual void SetDepthHelpTexts();

 protected:
  YDHeaderBoxCtrl fHeader;
  YDFC::YDUI::YDPullDownMenuCtrl fChoices;
  YDFC::YDUI::YDStaticTextCtrl fFrontLabel;
  YDFC::YDUI::YDEditRealCtrl fFrontDepth;
  YDFC::YDUI::YDStaticTextCtrl fBackLabel;
  YDFC::YDUI::YDEditRealCtrl fBackDepth;
  FurnitureSettingsPartPresenter* fPresenter;

 private:
  // The host's keyboard focus into the edit, its text selected.
  void Focus(YDFC::YDUI::YDEditRealCtrl& edit);
  // A typed depth (event value 0) read from the field; other values are not
  // the user's typing.
  void OnDepthEvent(YDFC::YDUI::YDEditRealCtrl& field, int32_t eventData);
};

// The shelf's part view: of the part view it creates only the header and
// the construction choices; the two depth fields keep the IDs the part view
// draws for them but are never created, so everything about them does
// nothing and their IDs answer 0.
class ShelfSettingsPartView : public FurnitureSettingsPartView {
 public:
  using FurnitureSettingsPartView::FurnitureSettingsPartView;
  bool CreateDepthFields(YDFC::YDUI::YDDialog*) override { return true; }
  void ArrangeDepthFields() override {}
  void AlignDepthFields(uint16_t, int16_t) override {}
  void SetDepthHelpTexts() override {}
  void EnableFrontDepthLabel(bool) override {}
  void SetFrontDepthLabel(const TXString&) override {}
  void SetFrontDepth(double) override {}
  void SetFrontDepthText(const TXString&) override {}
  void FocusFrontDepth() override {}
  void EnableFrontDepth(bool) override {}
  void ShowFrontDepth(bool) override {}
  TControlID GetFrontDepthControlId() override { return 0; }
  void EnableBackDepthLabel(bool) override {}
  void SetBackDepthLabel(const TXString&) override {}
  void SetBackDepth(double) override {}
  void SetBackDepthText(const TXString&) override {}
  void FocusBackDepth() override {}
  void EnableBackDepth(bool) override {}
  void ShowBackDepth(bool) override {}
  TControlID GetBackDepthControlId() override { return 0; }
};

// ---- preview ----

struct PreviewMouseEvent {
  int16_t h = 0, v = 0;
  bool shift = false, control = false, alt = false;
};

class SymbolPreview;

class IFurnitureSettingsPreviewView {
 public:
  virtual ~IFurnitureSettingsPreviewView() = default;
  virtual void RefreshControl() = 0;
  virtual void DrawPolygon(const PreviewOutline& points, const YDFC::YDUI::YDCustomCtrlPen& pen) = 0;
  virtual void FillPolygon(const PreviewOutline& points, const YDFC::YDUI::YDCustomCtrlBrush& brush) = 0;
  virtual void DrawFrame(const PreviewRect& rect, const YDFC::YDUI::YDCustomCtrlPen& pen) = 0;
  // (top 0, left 0, bottom height - 1, right width - 1).
  virtual PreviewRect GetClientRect() = 0;
  // A symbol's thumbnail drawn and painted into the rectangle.
  virtual void DrawSymbolPreview(SymbolPreview& preview, const PreviewRect& rect) = 0;
  // The drawing surface's mouse and paint, handed to the presenter.
  virtual void OnClick(const PreviewMouseEvent& event) = 0;
  virtual void OnMouseMove(const PreviewMouseEvent& event) = 0;
  virtual void OnMouseLeave() = 0;
  virtual void Draw() = 0;
};

// A handle or leg symbol drawn into its rectangle of the preview, through
// the host's symbol drawing with the option of its kind.
class SymbolPreview {
 public:
  // A thumbnail of the symbol (its internal index) of the given size, drawn
  // into an offscreen context of its own.
  SymbolPreview(int32_t symbol, int16_t width, int16_t height);
  virtual ~SymbolPreview() = default;
  // The symbol drawn into the offscreen context.
  virtual void DrawPreview() = 0;
  // The offscreen context copied into the target, its top left corner at
  // the position (the copy mode in flags).
  virtual void PaintPreview(YDFC::YDUI::YDCustomCtrlDC& target, const ShortPoint& position, int32_t flags);

  int32_t GetSymbol() const { return fSymbol; }
  int16_t GetWidth() const { return fWidth; }
  int16_t GetHeight() const { return fHeight; }
  // The host's drawing option the symbol is drawn with.
  virtual int16_t GetDrawOption() const = 0;

 protected:
  void DrawSymbol();
  YDFC::YDUI::YDCustomCtrlDC& Context() { return *fContext; }

 private:
  int32_t fSymbol;
  int16_t fWidth, fHeight;
  std::unique_ptr<YDFC::YDUI::YDCustomCtrlDC> fContext;
};
class HandleSymbolPreview : public SymbolPreview {
 public:
  using SymbolPreview::SymbolPreview;
  void DrawPreview() override { DrawSymbol(); }
  int16_t GetDrawOption() const override { return 7; }
};
// The leg's image is mirrored left to right on its way to the target.
class LegSymbolPreview : public SymbolPreview {
 public:
  using SymbolPreview::SymbolPreview;
  void DrawPreview() override { DrawSymbol(); }
  void PaintPreview(YDFC::YDUI::YDCustomCtrlDC& target, const ShortPoint& position, int32_t flags) override;
  int16_t GetDrawOption() const override { return 3; }
};

// The drawing operations the parts call come first among its slots, the
// pane's own after them.
class FurnitureSettingsPreviewPresenter : public IPartFrontPreviewCreator, public DialogPresenter {
 public:
  // The construction-group presenter is kept for the kinds that need it;
  // the preview itself does not use it.
  explicit FurnitureSettingsPreviewPresenter(FurnitureModel& model, AttributesConstructionGroupPresenter* groups = nullptr)
      : fModel(model), fGroups(groups) {}
  void SetSelections(SectionSelectionModel* shared, SectionSelectionModel* hover) {
    fShared = shared, fHover = hover;
  }
  SectionSelectionModel* SharedSelection() const { return fShared; }
  void SetSectionPresenter(FurnitureSettingsSectionPresenter* p) { fSection = p; }
  void SetPartPresenter(FurnitureSettingsPartPresenter* p) { fPart = p; }
  // The front pane follows every pick.
  void SetFrontPresenter(FurnitureSettingsFrontPresenter* p) { fFront = p; }
  void SetShelfBackPresenter(FurnitureSettingsShelfBackPresenter* p) { fShelfBack = p; }
  void SetView(IFurnitureSettingsPreviewView* view) { fView = view; }
  void UpdateView() override;
  void Finish() override {}
  void OnModelChanged(const PresenterUpdateNotice&) override {
    if (fView) fView->RefreshControl();
  }

  void DrawFilledPart(const YDPolygon2D& polygon) override;
  void DrawPartOutline(const YDPolygon2D& polygon) override;
  // A leg of the plinth as the plinth's leg symbol; nothing without it.
  void DrawLeg(const YDRectangle2D& area, double dx, double dy) override;
  // A handle fitting as its symbol's preview, where it sits on the front.
  void DrawHandle(const FurnitureFitting& handle) override;
  virtual void OnClick(const PreviewMouseEvent& event);
  virtual void OnMouseMove(const PreviewMouseEvent& event);
  virtual void OnMouseLeave();
  virtual void Draw();
  // Whether a top, bottom or shelf board lies under the pixel.
  virtual bool IsHorizontalBoardAt(const PreviewPoint& pixel);
  virtual void ToggleVerticalElement(int32_t element, SectionSelectionModel& selection);
  virtual void PickOnlyVerticalElement(int32_t element, SectionSelectionModel& selection);
  virtual void SetHorizontalBoard(const TopBottomShelfSelection& board, SectionSelectionModel& selection) {
    selection.SelectBoard(board);
  }

  // Pixels per millimetre for the client area.
  double Scale();
  PreviewPoint ToPixel(const YDPoint2D& p);
  YDPoint2D ToModel(const PreviewMouseEvent& event) { return ToModel(PreviewPoint(event.v, event.h)); }
  YDPoint2D ToModel(const PreviewPoint& pixel);

 protected:
  void PickAt(const PreviewMouseEvent& event, SectionSelectionModel& selection);
  // A front leaf's outline, or its open opening symbol.
  void DrawOpen(const YDPolygon2D& polygon);
  void FillHighlights(const std::vector<YDPolygon2D>& outlines);
  void FrameHover(const std::vector<YDPolygon2D>& outlines);
  // The view-dependent dimensions of the front view.
  void DrawFrontCuts();
  PreviewOutline Convert(const YDPolygon2D& polygon);
  void RefreshPanes();

  SectionSelectionModel* fShared = nullptr;
  SectionSelectionModel* fHover = nullptr;
  FurnitureModel& fModel;
  IFurnitureSettingsPreviewView* fView = nullptr;
  FurnitureSettingsSectionPresenter* fSection = nullptr;
  FurnitureSettingsFrontPresenter* fFront = nullptr;
  FurnitureSettingsShelfBackPresenter* fShelfBack = nullptr;
  AttributesConstructionGroupPresenter* fGroups;
  FurnitureSettingsPartPresenter* fPart = nullptr;
};

// The shelf never picks its top, bottom or shelf boards.
class ShelfWardrobeSettingsPreviewPresenter : public FurnitureSettingsPreviewPresenter {
 public:
  using FurnitureSettingsPreviewPresenter::FurnitureSettingsPreviewPresenter;
  bool IsHorizontalBoardAt(const PreviewPoint&) override { return false; }
  void SetHorizontalBoard(const TopBottomShelfSelection&, SectionSelectionModel&) override {}
};

// The cupboard's preview picks columns and boxes as the shelf's does, but
// never a corpus side or a partition.
class CupboardSettingsPreviewPresenter : public ShelfWardrobeSettingsPreviewPresenter {
 public:
  using ShelfWardrobeSettingsPreviewPresenter::ShelfWardrobeSettingsPreviewPresenter;
  void ToggleVerticalElement(int32_t, SectionSelectionModel&) override {}
  void PickOnlyVerticalElement(int32_t, SectionSelectionModel&) override {}
};

class FurnitureSettingsPreviewView;

class FurnitureSettingsPreviewCustomControl : public YDFC::YDUI::YDCustomCtrl {
 public:
  FurnitureSettingsPreviewCustomControl(TControlID id, FurnitureSettingsPreviewView& view)
      : YDCustomCtrl(id), fView(view) {}
  void OnPaint(YDFC::YDUI::YDCustomCtrlDC& dc) override;
  void OnMouseMove(const YDFC::YDUI::YDCustomCtrlMouseEvent& event) override;
  void OnLeftClick(const YDFC::YDUI::YDCustomCtrlMouseEvent& event) override;
  void OnMouseLeave(const YDFC::YDUI::YDCustomCtrlMouseEvent& event) override;
  YDFC::YDUI::YDCustomCtrlDC* Context() { return fContext; }

 private:
  FurnitureSettingsPreviewView& fView;
  YDFC::YDUI::YDCustomCtrlDC* fContext = nullptr;
};

class FurnitureSettingsPreviewView : public DialogView, public IFurnitureSettingsPreviewView {
 public:
  // The drawing surface is made with the size record's width and height.
  FurnitureSettingsPreviewView(ViewBasedDialog& dialog, FurnitureSettingsPreviewPresenter* presenter,
                               const PreviewSizeRecord& size);
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override { fHeader.AddFirstGroupControl(fSurface); }
  void AlignRightEdges(uint16_t group, int16_t mode) override;
  void AlignBottomEdges(uint16_t group, int16_t mode) override;
  void SetEdgeBindings(bool l, bool r, bool t, bool b) override;
  void SetHelpTexts() override;
  YDFC::YDUI::YDControl* GetMainControl() override { return &fHeader; }

  void RefreshControl() override { fSurface.RefreshControl(); }
  void DrawPolygon(const PreviewOutline& points, const YDFC::YDUI::YDCustomCtrlPen& pen) override;
  void FillPolygon(const PreviewOutline& points, const YDFC::YDUI::YDCustomCtrlBrush& brush) override;
  void DrawFrame(const PreviewRect& rect, const YDFC::YDUI::YDCustomCtrlPen& pen) override;
  PreviewRect GetClientRect() override;
  void DrawSymbolPreview(SymbolPreview& preview, const PreviewRect& rect) override;
  void OnClick(const PreviewMouseEvent& event) override;
  void OnMouseMove(const PreviewMouseEvent& event) override;
  void OnMouseLeave() override;
  void Draw() override;
  FurnitureSettingsPreviewCustomControl& GetDrawingSurface() { return fSurface; }
  FurnitureSettingsPreviewPresenter* Presenter() { return fPresenter; }

 private:
  FurnitureSettingsPreviewCustomControl fSurface;
  YDHeaderBoxCtrl fHeader;
  FurnitureSettingsPreviewPresenter* fPresenter;
  PreviewSizeRecord fSize;
};

}  // namespace Shelving
