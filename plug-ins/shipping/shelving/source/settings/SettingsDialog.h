// The furniture settings dialog: a frame that owns a link button, two group
// boxes and the construction pane, hosts the pane views it is handed, lays
// them out (a pane list on the left, a swap area on the right whose pane 1
// shows the settings column beside the preview), routes every control event
// to the pane that owns the control and passes its life events to its
// presenter, which passes them to every pane presenter. Pane views that a
// furniture kind does not have stay null and are skipped.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "AttributesPaneViews.h"
#include "BackPage.h"
#include "CustomDefaultsPane.h"
#include "FrontPane.h"
#include "FurnitureControls.h"
#include "FurnitureModel.h"
#include "FurnitureObjectUpdaters.h"
#include "MaterialManagerPane.h"
#include "Presenters.h"
#include "PlinthPane.h"
#include "PlinthScribeDetailsPane.h"
#include "ScribePane.h"
#include "ShelfBackPane.h"
#include "StringResLoader.h"
#include "ViewDependentDimensionsPane.h"
#include "SettingsPanes.h"
#include "SymbolPreviewPane.h"
#include "ydfc/ui/YDControls.h"

namespace Shelving {

class FurnitureDialogResources;
struct DialogResourceLists;

// ---- the dialog's presenter ----

class FurnitureSettingsDialogPresenter : public DialogPresenter {
 public:
  explicit FurnitureSettingsDialogPresenter(FurnitureModel& model) : fModel(model) {}
  // Initialise and closing reach the dependants in the order added; a null
  // one is skipped, as initialising would otherwise call through it.
  void AddDependant(DialogPresenter* presenter) {
    if (presenter) fDependants.push_back(presenter);
  }
  const std::vector<DialogPresenter*>& Dependants() const { return fDependants; }
  void UpdateView() override { UpdateAll(fDependants); }
  void Finish() override { FinishAll(fDependants); }
  // The section model's finishing step before the validators run.
  void CommitSections() { fModel.CommitColumnCount(); }
  // The web link of the link button, to the system browser.
  void OpenHelpLink();
  FurnitureModel& Model() { return fModel; }

 private:
  FurnitureModel& fModel;
  std::vector<DialogPresenter*> fDependants;
};

// ---- pane list and swap area ----

class IFurnitureSettingsSwapView {
 public:
  virtual ~IFurnitureSettingsSwapView() = default;
  virtual void SelectPane(int32_t index) = 0;
};

// The pane list, the link text and the logo; the three On operations are
// the controls' events.
class IFurnitureSettingsSwapControllerView : public DialogView {
 public:
  virtual void OnPaneListSelection(TControlID control) = 0;
  virtual void SetPaneNames(const TXStringArray& names) = 0;
  virtual void SelectPaneEntry(int32_t index) = 0;
  virtual void EnableLinkText(bool enable) = 0;
  virtual void SetLinkText(const TXString& text) = 0;
  virtual void ShowLinkText(bool show) = 0;
  virtual void SetLinkTextClickable(bool clickable) = 0;
  virtual void OnLinkTextClicked(TControlID control) = 0;
  virtual void SetLinkTextStyle(int16_t style) = 0;
  virtual void EnableLogo(bool enable) = 0;
  virtual void ShowLogo(bool show) = 0;
  virtual void SetLogoImage(const TXString& image) = 0;
  virtual void SetLogoClickable(bool clickable) = 0;
  virtual void OnLogoClicked(TControlID control) = 0;
};

class FurnitureSettingsSwapControllerPresenter : public DialogPresenter {
 public:
  void SetView(IFurnitureSettingsSwapControllerView* view) { fView = view; }
  void SetSwapView(IFurnitureSettingsSwapView* view) { fSwapView = view; }
  void SetPreviewPresenter(FurnitureSettingsPreviewPresenter* preview) { fPreview = preview; }
  void SetMaterialPanePresenter(CabinetMaterialManagerSwapPanePresenter* p) { fMaterialPane = p; }
  // Pane 3's presenter is active only while pane 3 is shown; both detail
  // panes are refreshed when they are shown.
  void SetBackDetailsPresenter(BackDetailsSwapPanePresenter* p) { fBackDetails = p; }
  void SetPlinthScribeDetailsPresenter(PlinthScribeDetailsSwapPanePresenter* p) { fPlinthScribeDetails = p; }
  // Refreshed whenever the general pane, which holds its view, is shown.
  void SetViewDependentDimensionsPresenter(ViewDependentDimensionsSwapPanePresenter* p) { fViewDependent = p; }
  // The dialog opens on pane 0 every time: the presenter reads no last
  // selected pane in UpdateView and writes none in Finish. The dialog
  // preferences name a setting for it ("LastSelectedSwapPane" under
  // "FurnitureSettingsDialog" with the section "SwapPane"), but the swap
  // controller, which decides the pane shown, starts on pane 0 and leaves
  // the current pane as it is when it updates its view; that rule is the
  // one followed, so the setting is neither read nor written.
  void UpdateView() override;
  void Finish() override {}
  virtual void FillPaneNames(TXStringArray& names);
  // A text of the dialog's own list, through that list's shared loader.
  static TXString PaneName(int16_t index) { return StringResLoader::GetLoader(11005)->LoadString(index); }
  // An index past the names keeps the pane shown.
  void OnPaneSelected(uint64_t index);
  void OpenAboutLink();
  uint64_t CurrentPane() const { return fCurrent; }

 private:
  void NotifyPane(uint64_t index);
  IFurnitureSettingsSwapControllerView* fView = nullptr;
  IFurnitureSettingsSwapView* fSwapView = nullptr;
  uint64_t fCurrent = 0;
  CabinetMaterialManagerSwapPanePresenter* fMaterialPane = nullptr;
  BackDetailsSwapPanePresenter* fBackDetails = nullptr;
  PlinthScribeDetailsSwapPanePresenter* fPlinthScribeDetails = nullptr;
  FurnitureSettingsPreviewPresenter* fPreview = nullptr;
  ViewDependentDimensionsSwapPanePresenter* fViewDependent = nullptr;
};

class FurnitureSettingsSwapControllerView : public IFurnitureSettingsSwapControllerView, public IRoutedView {
 public:
  FurnitureSettingsSwapControllerView(ViewBasedDialog& dialog, FurnitureSettingsSwapControllerPresenter* presenter);
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override;
  void SetEdgeBindings(bool l, bool r, bool t, bool b) override;
  void SetHelpTexts() override;
  YDFC::YDUI::YDControl* GetMainControl() override { return &fGroup; }
  void AlignBottomEdges(uint16_t, int16_t) override {}
  void OnPaneListSelection(TControlID control) override;
  void SetPaneNames(const TXStringArray& names) override;
  void SelectPaneEntry(int32_t index) override { fList.SelectItem(int16_t(index)); }
  void EnableLinkText(bool enable) override { fLink.Enable(enable); }
  void SetLinkText(const TXString& text) override { fLink.SetText(text); }
  void ShowLinkText(bool show) override { fLink.Show(show); }
  void SetLinkTextClickable(bool clickable) override;
  void OnLinkTextClicked(TControlID control) override;
  void SetLinkTextStyle(int16_t style) override;
  void EnableLogo(bool enable) override { fLogo.Enable(enable); }
  void ShowLogo(bool show) override { fLogo.Show(show); }
  void SetLogoImage(const TXString& image) override { fLogo.SetImage(image); }
  void SetLogoClickable(bool clickable) override;
  void OnLogoClicked(TControlID control) override;
  // The two about texts, controls 131 and 132.
  void EnableAboutText1(bool enable) { fText1.Enable(enable); }
  void SetAboutText1(const TXString& text) { fText1.SetText(text); }
  void EnableAboutText2(bool enable) { fText2.Enable(enable); }
  void SetAboutText2(const TXString& text) { fText2.SetText(text); }
  bool RouteEvent(TControlID id, int32_t eventData) override;

 private:
  ViewBasedDialog& fOwner;
  YDFC::YDUI::YDListBoxCtrlN fList;
  YDFC::YDUI::YDGroupBoxCtrl fGroup;
  YDFC::YDUI::YDStaticTextCtrl fText1, fText2, fLink;
  ImageControl fLogo;
  FurnitureSettingsSwapControllerPresenter* fPresenter;
};

class FurnitureSettingsSwapView : public DialogView, public IFurnitureSettingsSwapView {
 public:
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void SetEdgeBindings(bool l, bool r, bool t, bool b) override { fSwap.SetEdgeBinding(l, r, t, b); }
  YDFC::YDUI::YDControl* GetMainControl() override { return &fSwap; }
  // The next pane of the swap control.
  void AddPane(YDFC::YDUI::YDControl* group) override;
  void SelectPane(int32_t index) override { fSwap.SelectSwapPane(index); }

 private:
  YDFC::YDUI::YDSwapCtrl fSwap{10};
};

// Pane 0's presenter: it only passes the dialog's initialising and closing
// on to the presenters of the views the pane holds, in the order added (the
// symbol preview, the custom defaults, the general dimensions, the corpus
// design, the view-dependent dimensions).
// Two accounts of its fields: one gives it no fields of its own, the other
// has it keep the view that registers with it at construction. It keeps the
// view, which the account of the view's construction asks for. It also keeps
// its dependant list itself, because the presenter base holds none (see the
// bases), and a set-down guard (below).
class FurnitureSettingsGeneralSwapPanePresenter : public DialogPresenter {
 public:
  // A model without view-dependent dimensions has no presenter for them; a
  // null one is skipped, as initialising would otherwise call through it.
  void AddDependant(DialogPresenter* presenter) {
    if (presenter) fDependants.push_back(presenter);
  }
  const std::vector<DialogPresenter*>& Dependants() const { return fDependants; }
  void SetView(DialogView* view) { fView = view; }
  DialogView* GetView() const { return fView; }
  void UpdateView() override { UpdateAll(fDependants); }
  // The custom defaults, one of the dependants, hold this presenter among
  // their children and set their children down with themselves: a set-down
  // that comes back while the dependants are being set down stops here.
  void Finish() override {
    if (fFinishing) return;
    fFinishing = true;
    FinishAll(fDependants);
    fFinishing = false;
  }

 private:
  std::vector<DialogPresenter*> fDependants;
  DialogView* fView = nullptr;
  bool fFinishing = false;
};

// Pane 0: the custom defaults above the general dimensions with the corpus
// design below them, and the symbol preview on the right.
// The general pane's view as its presenter knows it: nothing but the view.
class IFurnitureSettingsGeneralView {
 public:
  virtual ~IFurnitureSettingsGeneralView() = default;
};

class FurnitureSettingsGeneralSwapPaneView : public IFurnitureSettingsGeneralView, public DialogView {
 public:
  // The five views start null; the components hand them over one by one.
  explicit FurnitureSettingsGeneralSwapPaneView(FurnitureSettingsGeneralSwapPanePresenter* presenter)
      : fPresenter(presenter) {
    if (fPresenter) fPresenter->SetView(this);
  }
  // The corpus design below the general dimensions.
  virtual void PlaceCorpusDesignView();
  SymbolPreviewView* GetSymbolPreview() { return fPreview; }
  void SetSymbolPreviewView(SymbolPreviewView* view) { fPreview = view; }
  void SetGeneralDimensionView(GeneralDimensionView* view) { fDimensions = view; }
  void SetCorpusDesignView(CorpusDesignView* view) { fDesign = view; }
  // The custom defaults on top of the left column; none leaves the
  // dimensions first.
  void SetCustomDefaultsView(CustomDefaultsView* view) { fCustomDefaults = view; }
  // Created, aligned and given help texts here; placed by its own pane.
  void SetViewDependentDimensionsView(ViewDependentDimensionsView* view) { fViewDependent = view; }
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override;
  // The left column's right edges, the symbol preview's own alignment, then
  // the left column's value column; the dialog calls it after the layout.
  virtual void AlignLeftColumn();
  // The symbol preview's edge, then the pane's.
  void AlignRightEdges(uint16_t group, int16_t mode) override;
  // The general dimensions' and the symbol preview's edges, then the left
  // group's and the pane's.
  void AlignBottomEdges(uint16_t group, int16_t mode) override;
  // The left group keeps its width: it never takes the right edge.
  void SetEdgeBindings(bool l, bool r, bool t, bool b) override;
  void SetHelpTexts() override;
  YDFC::YDUI::YDControl* GetMainControl() override { return &fPane; }
  YDFC::YDUI::YDControl* GetPaneControl() override { return &fPane; }
  // The two views whose events the dialog routes; the pane takes none.
  CorpusDesignView* GetCorpusDesignView() const { return fDesign; }
  ViewDependentDimensionsView* GetViewDependentDimensionsView() const { return fViewDependent; }

 private:
  SymbolPreviewView* fPreview = nullptr;
  CustomDefaultsView* fCustomDefaults = nullptr;
  GeneralDimensionView* fDimensions = nullptr;
  CorpusDesignView* fDesign = nullptr;
  ViewDependentDimensionsView* fViewDependent = nullptr;
  [[maybe_unused]] FurnitureSettingsGeneralSwapPanePresenter* fPresenter;
  // Pane 0 has a fixed ID like the dialog's other swap panes (12 to 14), so
  // it draws no number from the dialog's counter.
  YDFC::YDUI::YDSwapPaneCtrl fPane{11};
  // The left column and, to its right, the symbol preview.
  YDFC::YDUI::YDGroupBoxCtrl fLeftGroup{103};
  YDFC::YDUI::YDGroupBoxCtrl fRightGroup{104};
};

// The shelf family's pane 0: its left column has no corpus design below the
// dimensions (the design view is made, arranged and aligned, not placed).
class ShelfSettingsGeneralSwapPaneView : public FurnitureSettingsGeneralSwapPaneView {
 public:
  using FurnitureSettingsGeneralSwapPaneView::FurnitureSettingsGeneralSwapPaneView;
  void PlaceCorpusDesignView() override {}
  // Nothing calls it for this pane.
  virtual void UnusedStep() {}
};

// ---- the dialog ----

class FurnitureSettingsDialog : public ViewBasedDialog, public DialogView {
 public:
  FurnitureSettingsDialog(FurnitureSettingsDialogPresenter* presenter, const TXString& name);
  ~FurnitureSettingsDialog() override;

  void SetPreviewView(FurnitureSettingsPreviewView* v) { fPreviewView = v; }
  void SetGeneralSwapPaneView(FurnitureSettingsGeneralSwapPaneView* v) { fGeneralSwapPaneView = v; }
  void SetSectionView(FurnitureSettingsSectionView* v) { fSectionView = v; }
  void SetPartView(FurnitureSettingsPartView* v) { fPartView = v; }
  void SetSwapControllerView(FurnitureSettingsSwapControllerView* v) { fSwapControllerView = v; }
  void SetSwapView(FurnitureSettingsSwapView* v) { fSwapView = v; }
  void SetGeneralDimensionView(GeneralDimensionView* v) { fGeneralDimensionView = v; }
  void SetMaterialManagerView(CabinetMaterialManagerSwapPaneView* v) { fMaterialManagerSwapPaneView = v; }
  void SetScribeView(FurnitureSettingsScribeView* v) { fScribeView = v; }
  void SetPlinthView(FurnitureSettingsPlinthView* v) { fPlinthView = v; }
  void SetAttributesView(ShelfAttributesView* v) { fAttributesView = v; }
  void SetKindView(FurnitureSettingsShelfBackView* v) { fShelfBackView = v; }
  void SetFrontView(FurnitureSettingsFrontView* v) { fFrontView = v; }
  // The custom defaults pane is laid out by the general pane that holds it;
  // the dialog only knows it, like every other pane.
  void SetCustomDefaultsView(CustomDefaultsView* v) { fCustomDefaultsView = v; }
  CustomDefaultsView* GetCustomDefaultsView() const { return fCustomDefaultsView; }
  // The ID the next view will draw, left to it.
  uint32_t PeekNextControlID() {
    const uint32_t id = NextControlID();
    SetNextControlID(id);
    return id;
  }
  // Panes 3 and 4; without them the dialog keeps empty panes in their place.
  void SetBackDetailsView(DialogView* v) { fBackDetailsView = v; }
  void SetPlinthScribeDetailsView(DialogView* v) { fPlinthScribeDetailsView = v; }
  // The view-dependent dimensions' own swap pane: created, arranged,
  // aligned, bound and helped like panes 3 and 4, but no pane of the swap
  // control.
  void SetViewDependentDimensionsView(DialogView* v) { fViewDependentDimensionsSwapPaneView = v; }

  void OnSetDownEvent() override;
  void OnInitializeContent() override;
  void OnDDXInitialize() override;
  void OnDefaultButtonEvent() override;
  // Both look the control up in the dialog's event map, made on the first
  // event; a control event the map has no entry for goes to
  // RouteControlEvent, a list-browser event without an entry nowhere.
  void DispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) override;
  void DispatchListBrowserEvent(TControlID controlID, YDFC::YDUI::YDListBrowserEventArgs& eventArgs) override;
  bool CreateDialogLayout() override;

  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override;
  void SetHelpTexts() override;
  virtual void AlignPaneEdges();
  virtual void SetPaneEdgeBindings();
  // The first pane that owns the control handles the event; the lists read
  // the sign of the host's item code from the event args.
  virtual void RouteControlEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  // Nothing calls it for this dialog.
  virtual void UnusedAfterRouting() {}
  // The map's one entry, the link button: the pending typed value first,
  // then the help link.
  void OnLinkButtonEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs);
  // The link button (12605): the dialog's own layout never creates, shows
  // or enables it.
  virtual void EnableLinkButton(bool on) { fLinkButton.Enable(on); }
  virtual void ShowLinkButton(bool on) { fLinkButton.Show(on); }
  // The scribe and the plinth view, step by step. A kind without them in its
  // column constructs both views (their presenters need one) and overrides
  // these: creation answers true, the other steps do nothing.
  virtual bool CreateScribeControls(YDFC::YDUI::YDDialog* dialog);
  virtual bool CreatePlinthControls(YDFC::YDUI::YDDialog* dialog);
  virtual void AlignScribeRightEdges(uint16_t group, int16_t mode);
  virtual void AlignScribeColumnEdges(uint16_t group, int16_t mode);
  virtual void AlignPlinthRightEdges(uint16_t group, int16_t mode);
  virtual void AlignPlinthColumnEdges(uint16_t group, int16_t mode);
  // The kind's own view in the settings column, after the plinth's step:
  // the generic dialog places none; a kind with such a view overrides it.
  virtual void PlaceKindViewBelowPlinth() {}
  // The section view arranges itself and opens the settings column.
  virtual void ArrangeSectionView();
  virtual void SetScribeHelpTexts();
  // Each arranges its view and places it below its neighbour in the
  // settings column (the scribe below the front view, the plinth below the
  // scribe).
  virtual void ArrangeScribeView();
  virtual void ArrangePlinthView();
  virtual void SetPlinthHelpTexts();
  // With text 41 of the dialog's string table; whether the host created it.
  virtual bool CreateLinkButton(YDFC::YDUI::YDDialog* dialog);
  // The front view below the part view, the part view below the section
  // view (spacing -1), each arranged first.
  virtual void ArrangeFrontView();
  virtual void ArrangePartView();

  FurnitureSettingsDialogPresenter* Presenter() { return fPresenter; }

 protected:
  FurnitureSettingsShelfBackView* KindView() const { return fShelfBackView; }
  FurnitureSettingsSectionView* SectionView() const { return fSectionView; }
  FurnitureSettingsFrontView* FrontView() const { return fFrontView; }
  FurnitureSettingsPlinthView* PlinthView() const { return fPlinthView; }
  YDFC::YDUI::YDGroupBoxCtrl& SettingsBox() { return fSettingsBox; }
  // Arranges the view, then places it below the other one in the settings
  // column (indent 0).
  static void ArrangeBelow(DialogView* view, DialogView* above, int16_t spacing);

 private:
  std::shared_ptr<void> fEventMap;

  YDFC::YDUI::YDPushButtonCtrl fLinkButton{12605};
  FurnitureSettingsPreviewView* fPreviewView = nullptr;
  FurnitureSettingsDialogPresenter* fPresenter;
  FurnitureSettingsGeneralSwapPaneView* fGeneralSwapPaneView = nullptr;
  FurnitureSettingsPlinthView* fPlinthView = nullptr;
  FurnitureSettingsScribeView* fScribeView = nullptr;
  FurnitureSettingsSectionView* fSectionView = nullptr;
  FurnitureSettingsFrontView* fFrontView = nullptr;
  FurnitureSettingsPartView* fPartView = nullptr;
  FurnitureSettingsShelfBackView* fShelfBackView = nullptr;
  ShelfAttributesView* fAttributesView = nullptr;
  FurnitureSettingsSwapControllerView* fSwapControllerView = nullptr;
  FurnitureSettingsSwapView* fSwapView = nullptr;
  CustomDefaultsView* fCustomDefaultsView = nullptr;
  GeneralDimensionView* fGeneralDimensionView = nullptr;
  CabinetMaterialManagerSwapPaneView* fMaterialManagerSwapPaneView = nullptr;
  DialogView* fBackDetailsView = nullptr;
  DialogView* fPlinthScribeDetailsView = nullptr;
  DialogView* fViewDependentDimensionsSwapPaneView = nullptr;
  YDFC::YDUI::YDGroupBoxCtrl fSettingsBox{20};
  YDFC::YDUI::YDGroupBoxCtrl fPreviewBox{21};
  YDFC::YDUI::YDSwapPaneCtrl fConstructionPane{12};
};

class ShelfSettingsDialog : public FurnitureSettingsDialog {
 public:
  explicit ShelfSettingsDialog(FurnitureSettingsDialogPresenter* presenter)
      : FurnitureSettingsDialog(presenter, TXString("ShelfSettingsDialog")) {}
  // Nothing calls it for this dialog.
  virtual void UnusedStep() {}
  // The shelf back view arranges itself and goes below the plinth view.
  void PlaceKindViewBelowPlinth() override;
};

// The cupboard's settings column: the section, the front below it and the
// plinth below that; the part view is made and aligned but not placed; no
// scribe or kind view.
class CupboardSettingsDialog : public FurnitureSettingsDialog {
 public:
  explicit CupboardSettingsDialog(FurnitureSettingsDialogPresenter* presenter)
      : FurnitureSettingsDialog(presenter, TXString("CupboardSettingsDialog")) {}
  bool CreateScribeControls(YDFC::YDUI::YDDialog*) override { return true; }
  void AlignScribeRightEdges(uint16_t, int16_t) override {}
  void AlignScribeColumnEdges(uint16_t, int16_t) override {}
  void ArrangeScribeView() override {}
  void SetScribeHelpTexts() override {}
  void ArrangePartView() override {}
  void ArrangeFrontView() override;
  void ArrangePlinthView() override;
  // The plinth view closes the column: its bottom edge joins the settings
  // box's, and it follows the box when the dialog is resized.
  void AlignPaneEdges() override;
  void SetPaneEdgeBindings() override;
  virtual void AlignPlinthBottomEdges(uint16_t group, int16_t mode);
  virtual void SetPlinthEdgeBindings(bool l, bool r, bool t, bool b);
  // Nothing calls them for this dialog.
  virtual void UnusedStep1() {}
  virtual void UnusedStep2() {}
  virtual void UnusedStep3() {}
};

// The wardrobe's settings column: section, part, front, scribe and plinth;
// no kind view.
class WardrobeSettingsDialog : public FurnitureSettingsDialog {
 public:
  explicit WardrobeSettingsDialog(FurnitureSettingsDialogPresenter* presenter)
      : FurnitureSettingsDialog(presenter, TXString("WardrobeSettingsDialog")) {}
  // As the cupboard's: the plinth view closes the column.
  void AlignPaneEdges() override;
  void SetPaneEdgeBindings() override;
  virtual void AlignPlinthBottomEdges(uint16_t group, int16_t mode);
  virtual void SetPlinthEdgeBindings(bool l, bool r, bool t, bool b);
  // Nothing calls it for this dialog.
  virtual void UnusedStep() {}
};

// ---- one run: the components factory ----

// Everything one run of a furniture kind's dialog creates, owned: the
// working model's presenters, the dialog and its views. Build makes and
// wires them over what the run hands it and keeps owning (the working
// model, the material pane's materials, the lists, the shared and the hover
// pick, the construction groups, the class model; the defaults flag: the
// model holds a kind's defaults, not a placed object) in one fixed order;
// the kind decides, operation by operation, which class fills a role.
// RunDialog answers 1 after OK. Everything it built goes with it.
// The layout the construction-group view of the attributes pane takes.
struct ConstructionGroupLayout {
  int16_t width, height, reserved;
};

class FurnitureSettingsDialogComponents {
 public:
  FurnitureSettingsDialogComponents() = default;
  FurnitureSettingsDialogComponents(const FurnitureSettingsDialogComponents&) = delete;
  FurnitureSettingsDialogComponents& operator=(const FurnitureSettingsDialogComponents&) = delete;
  virtual ~FurnitureSettingsDialogComponents();
  // The presenters move the fittings through the model they edit.
  void Build(FurnitureModel& model, MaterialManagerModel& materials, DialogResourceLists& lists,
             SectionSelectionModel& selection, SectionSelectionModel& hover, ConstructionGroupSelection& groups,
             ClassModel& classes, bool defaults);
  int32_t RunDialog() { return Run(); }
  // 1 when the user confirmed with OK.
  int32_t Run();

  // The size records the components hand the preview and every symbol
  // preview.
  static constexpr PreviewSizeRecord kPreviewSize{50, 50, 0};
  static constexpr PreviewSizeRecord kSymbolPreviewSize{50, 50, 5};


  FurnitureSettingsDialog& Dialog() { return *fDialog; }
  FurnitureSettingsPreviewView& PreviewView() { return *fPreviewView; }
  CabinetMaterialManagerSwapPanePresenter& MaterialPanePresenter() { return *fMaterialPanePresenter; }
  FurnitureSettingsGeneralSwapPanePresenter& GeneralPanePresenter() { return *fGeneralPanePresenter; }
  // The run's shared pick, as the preview keeps it.
  SectionSelectionModel& Selection() { return *fPreviewPresenter->SharedSelection(); }
  // The dialog presenter's dependants, in the order Initialise and closing
  // reach them.
  const std::vector<DialogPresenter*>& PanePresenters() const { return fPresenter->Dependants(); }
  ShelfAttributesPresenter& AttributesPresenter() { return *fAttributesPresenter; }
  ConstructionGroupSelection& GroupSelection() { return fGroupPresenter->Selection(); }
  AttributesConstructionGroupView& GroupView() { return *fGroupView; }
  FurnitureSettingsFrontView& FrontView() { return *fFrontView; }
  FurnitureSettingsFrontPresenter& FrontPresenter() { return *fFrontPresenter; }
  MaterialListView& MaterialList() { return *fListView; }
  MaterialListPresenter& MaterialListPresenterOf() { return *fListPresenter; }
  MaterialDetailsView& MaterialDetails() { return *fDetailsView; }
  MaterialSetsView& MaterialSets() { return *fSetsView; }
  MorvaneLogoPresenter& LogoPresenter() { return *fLogoPresenter; }
  IMorvaneLogoView& LogoView() { return *fLogoView; }
  BackDetailsSwapPanePresenter& BackPagePresenter() { return *fBackPagePresenter; }
  CustomDefaultsPresenter& CustomDefaults() { return *fCustomDefaultsPresenter; }
  CustomDefaultsView& CustomDefaultsPaneView() { return *fCustomDefaultsView; }
  PlinthScribeDetailsSwapPanePresenter& DetailsPanePresenter() { return *fDetailsPanePresenter; }
  FurnitureSettingsSwapControllerPresenter& SwapPresenter() { return *fSwapPresenter; }
  FurnitureSettingsScribePresenter& ScribePresenter() { return *fScribePresenter; }
  FurnitureSettingsPlinthPresenter& PlinthPresenter() { return *fPlinthPresenter; }
  FurnitureSettingsShelfBackView& KindView() { return *fKindView; }
  FurnitureSettingsShelfBackPresenter& KindPresenter() { return *fKindPresenter; }
  GeneralDimensionPresenter& DimensionPresenter() { return *fDimensionPresenter; }
  FurnitureSettingsScribeView& ScribeView() { return *fScribeView; }
  FurnitureSettingsPlinthView& PlinthView() { return *fPlinthView; }
  ISymbolDefinition& Symbols() { return *fSymbols; }
  MaterialManagerModel& Materials() { return fListPresenter->Model(); }
  YDFurniturePluginObjectUpdater& Updater() { return *fUpdater; }
  GeneralDimensionView& DimensionView() { return *fDimensionView; }
  FurnitureSettingsPartView& PartView() { return *fPartView; }
  FurnitureSettingsSectionView& SectionView() { return *fSectionView; }
  FurnitureSettingsSectionPresenter& SectionPresenter() { return *fSectionPresenter; }
  FurnitureSettingsPreviewPresenter& PreviewPresenter() { return *fPreviewPresenter; }
  CorpusDesignView& DesignView() { return *fDesignView; }
  ViewDependentDimensionsView& ViewDependentView() { return *fViewDependentView; }
  ViewDependentDimensionsPresenter& ViewDependentPresenter() { return *fViewDependentPresenter; }
  ViewDependentDimensionsSwapPanePresenter& ViewDependentPanePresenter() { return *fViewDependentPanePresenter; }
  ViewDependentDimensionsSwapPaneView& ViewDependentPaneView() { return *fViewDependentPaneView; }
  // Null when the model has no view-dependent dimensions.
  ViewDependentDimensionsSource* ViewDependentSource() { return fViewDependentSource.get(); }
  FurnitureSettingsPartPresenter& PartPresenter() { return *fPartPresenter; }
  BackDetailsSwapPaneView& BackPageView() { return *fBackPageView; }
  PlinthScribeDetailsSwapPaneView& DetailsPaneView() { return *fDetailsPaneView; }

 protected:
  // The kind's choices, in their slot order. The base's are the shelf
  // family's; a kind without its own dialog, kind view or help index has
  // none. Pane 0 and the corpus design inside it: the shelf family's place
  // no design view and show none.
  virtual std::unique_ptr<FurnitureSettingsGeneralSwapPaneView> CreateGeneralSwapPaneView(
      FurnitureSettingsGeneralSwapPanePresenter* presenter);
  virtual std::unique_ptr<FurnitureSettingsDialog> CreateDialog(FurnitureSettingsDialogPresenter* presenter) = 0;
  virtual std::unique_ptr<FurnitureSettingsSectionPresenter> CreateSectionPresenter(
      FurnitureModel& model, AttributesConstructionGroupPresenter* groups, MaterialListPresenter* materialList);
  virtual std::unique_ptr<FurnitureSettingsSectionView> CreateSectionView(ViewBasedDialog& dialog,
                                                                          FurnitureSettingsSectionPresenter* presenter);
  virtual std::unique_ptr<FurnitureSettingsFrontPresenter> CreateFrontPresenter(
      FurnitureModel& model, IResourceList& handles, AttributesConstructionGroupPresenter* groups,
      MaterialListPresenter* materialList);
  virtual std::unique_ptr<FurnitureSettingsPartPresenter> CreatePartPresenter(FurnitureModel& model);
  virtual std::unique_ptr<FurnitureSettingsPartView> CreatePartView(FurnitureSettingsPartPresenter* presenter,
                                                                ViewBasedDialog& dialog);
  virtual std::unique_ptr<FurnitureSettingsFrontView> CreateFrontView(ViewBasedDialog& dialog,
                                                                  FurnitureSettingsFrontPresenter* presenter);
  virtual std::unique_ptr<FurnitureSettingsPreviewPresenter> CreatePreviewPresenter(
      FurnitureModel& model, AttributesConstructionGroupPresenter* groups);
  virtual std::unique_ptr<FurnitureSettingsShelfBackView> CreateKindView(ViewBasedDialog& dialog,
                                                                         FurnitureSettingsShelfBackPresenter* presenter) = 0;
  virtual std::unique_ptr<CustomDefaultsPresenter> CreateCustomDefaultsPresenter(
      DialogResourceLists& lists, FurnitureModel& model, ClassModel& classes, YDFurniturePluginObjectUpdater& updater,
      ISymbolDefinition& symbols, AttributesConstructionGroupPresenter* groups, GeneralDimensionPresenter* dimensions,
      bool defaults);
  virtual std::unique_ptr<FurnitureSettingsSwapControllerPresenter> CreateSwapControllerPresenter();
  virtual std::unique_ptr<ShelfAttributesPresenter> CreateAttributesPresenter(AttributesModel* model,
                                                                              IResourceList& textures);
  virtual std::unique_ptr<FurnitureSettingsPlinthPresenter> CreatePlinthPresenter(
      FurnitureModel& model, IResourceList& legs, AttributesConstructionGroupPresenter* groups,
      MaterialListPresenter* materialList);
  virtual std::unique_ptr<ISymbolDefinition> CreateSymbolDefinition(FurnitureModel& model);
  // Made first: it loads saved designs of the kind for the custom defaults.
  virtual std::unique_ptr<YDFurniturePluginObjectUpdater> CreatePluginObjectUpdater();
  virtual std::unique_ptr<GeneralDimensionView> CreateGeneralDimensionView(ViewBasedDialog& dialog,
                                                                           GeneralDimensionPresenter* presenter);
  // The construction-group list's width and height in characters.
  virtual ConstructionGroupLayout GetConstructionGroupLayout() const { return {20, 50, 0}; }
  virtual std::unique_ptr<FurnitureSettingsScribePresenter> CreateScribePresenter(
      FurnitureModel& model, AttributesConstructionGroupPresenter* groups, MaterialListPresenter* materialList);
  virtual std::unique_ptr<FurnitureSettingsScribeView> CreateScribeView(ViewBasedDialog& dialog,
                                                                        FurnitureSettingsScribePresenter* presenter);
  virtual std::unique_ptr<DialogView> CreateBackKindView(ViewBasedDialog& dialog, BackKindPresenter* presenter);
  virtual std::unique_ptr<CorpusDesignView> CreateCorpusDesignView(CorpusDesignPresenter* presenter,
                                                                   ViewBasedDialog& dialog);
  // Run right after the material list presenter is made.
  virtual void ConfigureMaterialList(MaterialListPresenter&) {}
  virtual std::unique_ptr<BackDetailsSwapPaneView> CreateBackDetailsSwapPaneView(BackDetailsSwapPanePresenter* p);
  virtual std::unique_ptr<DialogView> CreateDadoRabbetTopBottomView(ViewBasedDialog& dialog,
                                                                    BackDetailsDadoRabbetTopBottomPresenter* presenter);
  virtual std::unique_ptr<DialogView> CreateDadoRabbetLeftRightView(ViewBasedDialog& dialog,
                                                                    BackDetailsDadoRabbetLeftRightPresenter* presenter);
  virtual std::unique_ptr<DialogView> CreateBackDetailsView(ViewBasedDialog& dialog, BackDetailsPresenter* presenter);
  virtual std::unique_ptr<PlinthScribeDetailsSwapPaneView> CreatePlinthScribeDetailsSwapPaneView(
      PlinthScribeDetailsSwapPanePresenter* presenter);
  virtual std::unique_ptr<FurnitureSettingsPlinthView> CreateDetailsPlinthView(ViewBasedDialog& dialog,
                                                                               FurnitureSettingsPlinthPresenter* p);
  virtual std::unique_ptr<FurnitureSettingsScribeView> CreateDetailsScribeView(ViewBasedDialog& dialog,
                                                                               FurnitureSettingsScribePresenter* p);
  virtual std::unique_ptr<SymbolPreviewView> CreateDetailsSymbolPreviewView(ViewBasedDialog& dialog,
                                                                            SymbolPreviewPresenter* presenter,
                                                                            const TControlID ids[8]);
  // The views of panes 3 and 4, the back details and the plinth and scribe
  // details, above and here: the shelf family's take the control IDs of the
  // real ones but show nothing.
  virtual std::unique_ptr<SymbolPreviewView> CreateBackSymbolPreviewView(ViewBasedDialog& dialog,
                                                                         SymbolPreviewPresenter* presenter,
                                                                         const TControlID ids[8]);
  // The view-dependent dimensions: their swap pane and the pane inside the
  // general pane (the shelf family's show nothing).
  virtual std::unique_ptr<ViewDependentDimensionsSwapPaneView> CreateViewDependentDimensionsSwapPaneView(
      ViewDependentDimensionsSwapPanePresenter* presenter);
  virtual std::unique_ptr<ViewDependentDimensionsView> CreateViewDependentDimensionsView(
      ViewBasedDialog& dialog, ViewDependentDimensionsPresenter* presenter);

 public:
  virtual int16_t GetContextualHelpIndex() const = 0;
  // The kind's number: cabinet 1, shelf 2, wardrobe 3, cupboard 4. Two
  // rules differ on it: the components' own list of operations ends with
  // the help index and has no kind number, while the cabinet components'
  // account gives the factory base a kind number that every kind answers,
  // as the last of its operations. The cabinet components' account defines
  // that number, so it is kept, after the help index.
  virtual int32_t FurnitureKind() const = 0;

 protected:
  AttributesConstructionGroupPresenter* GroupPresenter() const { return fGroupPresenter.get(); }
  MaterialListPresenter* ListPresenter() const { return fListPresenter.get(); }
  // The custom-defaults presenter's two tables: the updater dialog's, then
  // the save dialog's.
  uint16_t UpdaterDialogTable() const { return 11039; }
  uint16_t SaveDialogTable() const { return 11037; }

 private:
  // The panes Build makes first, each with the links inside it.
  void BuildAttributesPanes(FurnitureSettingsDialog& d, DialogResourceLists& lists, ConstructionGroupSelection& groups);
  void BuildMaterialPanes(FurnitureModel& model, MaterialManagerModel& materials, FurnitureSettingsDialog& d);
  void BuildBackPage(FurnitureModel& model, FurnitureSettingsDialog& d);
  void BuildPlinthScribeDetails(FurnitureModel& model, IResourceList& legs, FurnitureSettingsDialog& d);
  void BuildViewDependentDimensions(FurnitureModel& model, FurnitureSettingsDialog& d);

  // What the components own, in the order of their roles. The destructor
  // deletes the custom defaults first, whose parked design goes through the
  // symbol definition, then the rest in this order and the dialog last;
  // nothing else uses another object while it goes.
  std::unique_ptr<FurnitureSettingsPreviewPresenter> fPreviewPresenter;
  std::unique_ptr<FurnitureSettingsPreviewView> fPreviewView;
  std::unique_ptr<FurnitureSettingsScribePresenter> fScribePresenter;
  std::unique_ptr<FurnitureSettingsScribeView> fScribeView;
  std::unique_ptr<FurnitureSettingsPlinthPresenter> fPlinthPresenter;
  std::unique_ptr<FurnitureSettingsPlinthView> fPlinthView;
  std::unique_ptr<FurnitureSettingsSectionPresenter> fSectionPresenter;
  std::unique_ptr<FurnitureSettingsSectionView> fSectionView;
  std::unique_ptr<FurnitureSettingsFrontPresenter> fFrontPresenter;
  std::unique_ptr<FurnitureSettingsFrontView> fFrontView;
  std::unique_ptr<FurnitureSettingsPartPresenter> fPartPresenter;
  std::unique_ptr<FurnitureSettingsPartView> fPartView;
  // The kind's own column pane: the shelf back.
  std::unique_ptr<FurnitureSettingsShelfBackPresenter> fKindPresenter;
  std::unique_ptr<FurnitureSettingsShelfBackView> fKindView;
  // The attributes pane, its pen and fill sub-panes and construction groups.
  std::unique_ptr<ShelfAttributesPresenter> fAttributesPresenter;
  std::unique_ptr<ShelfAttributesView> fAttributesView;
  std::unique_ptr<AttributesPenSwapView> fPenSwapView;
  std::unique_ptr<AttributesPenNonePresenter> fPenNonePresenter;
  std::unique_ptr<AttributesPenNoneView> fPenNoneView;
  std::unique_ptr<AttributesPenSolidPresenter> fPenSolidPresenter;
  std::unique_ptr<AttributesPenSolidView> fPenSolidView;
  std::unique_ptr<AttributesPenDashPresenter> fPenDashPresenter;
  std::unique_ptr<AttributesPenDashView> fPenDashView;
  std::unique_ptr<AttributesFillSwapView> fFillSwapView;
  std::unique_ptr<AttributesFillNonePresenter> fFillNonePresenter;
  std::unique_ptr<AttributesFillNoneView> fFillNoneView;
  std::unique_ptr<AttributesFillSolidPresenter> fFillSolidPresenter;
  std::unique_ptr<AttributesFillSolidView> fFillSolidView;
  std::unique_ptr<AttributesFillPatternPresenter> fFillPatternPresenter;
  std::unique_ptr<AttributesFillPatternView> fFillPatternView;
  std::unique_ptr<AttributesFillHatchPresenter> fFillHatchPresenter;
  std::unique_ptr<AttributesFillHatchView> fFillHatchView;
  std::unique_ptr<AttributesFillTilePresenter> fFillTilePresenter;
  std::unique_ptr<AttributesFillTileView> fFillTileView;
  std::unique_ptr<AttributesFillGradientPresenter> fFillGradientPresenter;
  std::unique_ptr<AttributesFillGradientView> fFillGradientView;
  std::unique_ptr<AttributesFillImagePresenter> fFillImagePresenter;
  std::unique_ptr<AttributesFillImageView> fFillImageView;
  std::unique_ptr<AttributesConstructionGroupPresenter> fGroupPresenter;
  std::unique_ptr<AttributesConstructionGroupView> fGroupView;
  std::unique_ptr<FurnitureSettingsSwapControllerPresenter> fSwapPresenter;
  std::unique_ptr<FurnitureSettingsSwapControllerView> fSwapControllerView;
  std::unique_ptr<FurnitureSettingsSwapView> fSwapView;
  std::unique_ptr<FurnitureSettingsDialogPresenter> fPresenter;
  std::unique_ptr<FurnitureSettingsDialog> fDialog;
  std::unique_ptr<FurnitureSettingsGeneralSwapPanePresenter> fGeneralPanePresenter;
  std::unique_ptr<FurnitureSettingsGeneralSwapPaneView> fGeneralPane;
  std::unique_ptr<CabinetMaterialManagerSwapPanePresenter> fMaterialPanePresenter;
  std::unique_ptr<CabinetMaterialManagerSwapPaneView> fMaterialPaneView;
  std::unique_ptr<MaterialListPresenter> fListPresenter;
  std::unique_ptr<MaterialListView> fListView;
  std::unique_ptr<MaterialDetailsPresenter> fDetailsPresenter;
  std::unique_ptr<MaterialDetailsView> fDetailsView;
  std::unique_ptr<MaterialSearchAndReplacePresenter> fSearchPresenter;
  std::unique_ptr<MaterialSearchAndReplaceView> fSearchView;
  std::unique_ptr<GeneralDimensionPresenter> fDimensionPresenter;
  std::unique_ptr<GeneralDimensionView> fDimensionView;
  std::unique_ptr<SymbolPreviewPresenter> fSymbolPreviewPresenter;
  std::unique_ptr<SymbolPreviewView> fSymbolPreviewView;
  std::unique_ptr<SymbolPreviewPresenter> fAttributesPreviewPresenter;
  std::unique_ptr<SymbolPreviewView> fAttributesPreviewView;
  std::unique_ptr<SymbolPreviewPresenter> fBackPreviewPresenter;
  std::unique_ptr<SymbolPreviewView> fBackPreviewView;
  std::unique_ptr<SymbolPreviewPresenter> fDetailsPreviewPresenter;
  std::unique_ptr<SymbolPreviewView> fDetailsPreviewView;
  std::unique_ptr<CustomDefaultsPresenter> fCustomDefaultsPresenter;
  std::unique_ptr<CustomDefaultsView> fCustomDefaultsView;
  // The kind's updater, made first by Build.
  std::unique_ptr<YDFurniturePluginObjectUpdater> fUpdater;
  std::unique_ptr<ISymbolDefinition> fSymbols;
  std::unique_ptr<MaterialSetsPresenter> fSetsPresenter;
  std::unique_ptr<MaterialSetsView> fSetsView;
  // Pane 3, the back page, and pane 4, the plinth and scribe details.
  std::unique_ptr<BackDetailsSwapPaneView> fBackPageView;
  std::unique_ptr<BackDetailsSwapPanePresenter> fBackPagePresenter;
  std::unique_ptr<BackDetailsPresenter> fBackDetailsPresenter;
  std::unique_ptr<DialogView> fBackDetailsView;
  std::unique_ptr<DialogView> fTopBottomView;
  std::unique_ptr<BackDetailsDadoRabbetTopBottomPresenter> fTopBottomPresenter;
  std::unique_ptr<DialogView> fLeftRightView;
  std::unique_ptr<BackDetailsDadoRabbetLeftRightPresenter> fLeftRightPresenter;
  std::unique_ptr<BackKindPresenter> fBackKindPresenter;
  std::unique_ptr<DialogView> fBackKindView;
  std::unique_ptr<PlinthScribeDetailsSwapPaneView> fDetailsPaneView;
  std::unique_ptr<PlinthScribeDetailsSwapPanePresenter> fDetailsPanePresenter;
  std::unique_ptr<FurnitureSettingsPlinthView> fDetailsPlinthView;
  std::unique_ptr<FurnitureSettingsPlinthPresenter> fDetailsPlinthPresenter;
  std::unique_ptr<CorpusDesignView> fDesignView;
  std::unique_ptr<CorpusDesignPresenter> fDesignPresenter;
  std::unique_ptr<ViewDependentDimensionsSwapPanePresenter> fViewDependentPanePresenter;
  std::unique_ptr<ViewDependentDimensionsSwapPaneView> fViewDependentPaneView;
  std::unique_ptr<ViewDependentDimensionsView> fViewDependentView;
  std::unique_ptr<ViewDependentDimensionsPresenter> fViewDependentPresenter;
  std::unique_ptr<ViewDependentDimensionsSource> fViewDependentSource;
  std::unique_ptr<FurnitureSettingsScribePresenter> fDetailsScribePresenter;
  std::unique_ptr<FurnitureSettingsScribeView> fDetailsScribeView;
  std::unique_ptr<MorvaneLogoPresenter> fLogoPresenter;
  std::unique_ptr<IMorvaneLogoView> fLogoView;
};

// The creators in which the shelf, the cupboard and the wardrobe give the
// shelf family's classes.
#define SHELF_FAMILY_CREATOR_DECLARATIONS                                                                            \
  std::unique_ptr<FurnitureSettingsGeneralSwapPaneView> CreateGeneralSwapPaneView(                                   \
      FurnitureSettingsGeneralSwapPanePresenter* presenter) override;                                                \
  std::unique_ptr<DialogView> CreateBackKindView(ViewBasedDialog& dialog, BackKindPresenter* presenter) override;    \
  std::unique_ptr<CorpusDesignView> CreateCorpusDesignView(CorpusDesignPresenter* presenter,                         \
                                                           ViewBasedDialog& dialog) override;                        \
  std::unique_ptr<ViewDependentDimensionsView> CreateViewDependentDimensionsView(                                    \
      ViewBasedDialog& dialog, ViewDependentDimensionsPresenter* presenter) override;

class ShelfSettingsDialogComponents : public FurnitureSettingsDialogComponents {
 public:
  ShelfSettingsDialogComponents() = default;
  ~ShelfSettingsDialogComponents() override;
  int32_t FurnitureKind() const override { return 2; }
  int16_t GetContextualHelpIndex() const override { return 2; }
  ShelfSettingsDialog& Dialog() { return static_cast<ShelfSettingsDialog&>(FurnitureSettingsDialogComponents::Dialog()); }

 protected:
  std::unique_ptr<FurnitureSettingsDialog> CreateDialog(FurnitureSettingsDialogPresenter* presenter) override;
  std::unique_ptr<FurnitureSettingsShelfBackView> CreateKindView(ViewBasedDialog& dialog,
                                                                 FurnitureSettingsShelfBackPresenter* presenter) override;
  std::unique_ptr<FurnitureSettingsSectionView> CreateSectionView(ViewBasedDialog& dialog,
                                                                  FurnitureSettingsSectionPresenter* presenter) override;
  std::unique_ptr<FurnitureSettingsPreviewPresenter> CreatePreviewPresenter(
      FurnitureModel& model, AttributesConstructionGroupPresenter* groups) override;
  // The shelf family's general pane, back kind, corpus design and
  // view-dependent dimensions.
  SHELF_FAMILY_CREATOR_DECLARATIONS
};

// The cupboard's and the wardrobe's dialogs (kinds 4 and 3). The module
// registers neither kind; they open from the tests.
// Two rules disagree on their symbol definition and object updater: the
// table of each kind's dialog components names a cupboard and a wardrobe
// symbol definition and updater of their own, while the account of the
// symbol definitions gives only the shelf's and the cabinet's (each with its
// registered object kind) and the account of the updaters gives the
// shelf's updater as the only one this module creates. Those accounts
// define the classes, so they hold: neither kind has an object kind of its
// own to preview or update, and both keep the shelf family's.
class CupboardSettingsDialogComponents : public FurnitureSettingsDialogComponents {
 public:
  CupboardSettingsDialogComponents();
  ~CupboardSettingsDialogComponents() override;
  int32_t FurnitureKind() const override { return 4; }
  int16_t GetContextualHelpIndex() const override { return 4; }

 protected:
  std::unique_ptr<FurnitureSettingsDialog> CreateDialog(FurnitureSettingsDialogPresenter* presenter) override;
  std::unique_ptr<FurnitureSettingsShelfBackView> CreateKindView(ViewBasedDialog& dialog,
                                                                 FurnitureSettingsShelfBackPresenter* presenter) override;
  std::unique_ptr<FurnitureSettingsSectionView> CreateSectionView(ViewBasedDialog& dialog,
                                                                  FurnitureSettingsSectionPresenter* presenter) override;
  std::unique_ptr<FurnitureSettingsPartPresenter> CreatePartPresenter(FurnitureModel& model) override;
  std::unique_ptr<FurnitureSettingsPreviewPresenter> CreatePreviewPresenter(
      FurnitureModel& model, AttributesConstructionGroupPresenter* groups) override;
  std::unique_ptr<FurnitureSettingsScribePresenter> CreateScribePresenter(
      FurnitureModel& model, AttributesConstructionGroupPresenter* groups,
      MaterialListPresenter* materialList) override;
  std::unique_ptr<CustomDefaultsPresenter> CreateCustomDefaultsPresenter(
      DialogResourceLists& lists, FurnitureModel& model, ClassModel& classes, YDFurniturePluginObjectUpdater& updater,
      ISymbolDefinition& symbols, AttributesConstructionGroupPresenter* groups, GeneralDimensionPresenter* dimensions,
      bool defaults) override;
  std::unique_ptr<ShelfAttributesPresenter> CreateAttributesPresenter(AttributesModel* model,
                                                                      IResourceList& textures) override;
  ConstructionGroupLayout GetConstructionGroupLayout() const override { return {20, 36, 0}; }
  // The shelf family's general pane, back kind, corpus design and
  // view-dependent dimensions.
  SHELF_FAMILY_CREATOR_DECLARATIONS
};

class WardrobeSettingsDialogComponents : public FurnitureSettingsDialogComponents {
 public:
  WardrobeSettingsDialogComponents();
  ~WardrobeSettingsDialogComponents() override;
  int32_t FurnitureKind() const override { return 3; }
  int16_t GetContextualHelpIndex() const override { return 3; }

 protected:
  std::unique_ptr<FurnitureSettingsDialog> CreateDialog(FurnitureSettingsDialogPresenter* presenter) override;
  std::unique_ptr<FurnitureSettingsShelfBackView> CreateKindView(ViewBasedDialog& dialog,
                                                                 FurnitureSettingsShelfBackPresenter* presenter) override;
  std::unique_ptr<FurnitureSettingsSectionView> CreateSectionView(ViewBasedDialog& dialog,
                                                                  FurnitureSettingsSectionPresenter* presenter) override;
  std::unique_ptr<CustomDefaultsPresenter> CreateCustomDefaultsPresenter(
      DialogResourceLists& lists, FurnitureModel& model, ClassModel& classes, YDFurniturePluginObjectUpdater& updater,
      ISymbolDefinition& symbols, AttributesConstructionGroupPresenter* groups, GeneralDimensionPresenter* dimensions,
      bool defaults) override;
  ConstructionGroupLayout GetConstructionGroupLayout() const override { return {20, 44, 0}; }
  std::unique_ptr<FurnitureSettingsPreviewPresenter> CreatePreviewPresenter(
      FurnitureModel& model, AttributesConstructionGroupPresenter* groups) override;
  // The shelf family's general pane, back kind, corpus design and
  // view-dependent dimensions.
  SHELF_FAMILY_CREATOR_DECLARATIONS
};

// The cupboard's and the wardrobe's components, every part still to be
// built.
std::unique_ptr<FurnitureSettingsDialogComponents> CreateCupboardComponents();
std::unique_ptr<FurnitureSettingsDialogComponents> CreateWardrobeComponents();

// The shelf's settings dialog on a placed shelf (ShelfSettingsDialogStarter's
// object entry). True after OK.
bool RunShelfSettingsDialog(KDObjectHandle shelf);

}  // namespace Shelving
