// The back page of the settings dialog (pane 3): the back kind pane and the
// three back detail panes stacked in a group box, with a symbol preview to
// their right. The presenters carry the rules. The full views are the
// cabinet's; the shelf family's views create no controls (the shelf's back
// is switched by the shelf back pane), so on that road every view call falls
// through to nothing.
#pragma once

#include <cstdint>

#include "AttributesConstructionGroups.h"
#include "BackModel.h"
#include "FurnitureControls.h"
#include "FurnitureModel.h"
#include "Presenters.h"
#include "SettingsPanes.h"
#include "SymbolPreviewPane.h"
#include "ydfc/ui/YDControls.h"

namespace Shelving {

class BackModel;
// Only a pointer to this presenter is held here, so the forward declaration is enough; code that
// calls through it needs the full class.
class MaterialListPresenter;

// The pictures of a back kind's joints; empty for another kind.
struct BackKindImages {
  // The fields are plain pointers: copying the struct copies addresses and destroying it frees
  // nothing, so the strings must outlive each use of it.
  const char* details;
  const char* bottom;
  const char* top;
  const char* left;
  const char* right;
};
// The kind is a plain int32_t, as in SelectKind, so the compiler stops no out-of-range number;
// such a kind gets the empty pictures.
BackKindImages BackImagesOfKind(int32_t kind);

// ---- back kind ----

class IBackKindView {
 public:
  virtual ~IBackKindView() = default;
  virtual void SetHasBack(bool on) = 0;
  // May be null: the shelf family's view has no control to give, so a caller has to test the
  // result before using it.
  virtual YDFC::YDUI::YDControl* GetRootControl() = 0;
  // Each kind has its own pair of calls, one for the choice and one for whether it can be changed,
  // so a radio can be selected and disabled at once. A further kind needs a new pair here, in both
  // implementing views, and a handler in the presenter.
  virtual void SetDadoSelected(bool on) = 0;
  virtual void EnableDado(bool enable) = 0;
  virtual void SetRabbetSelected(bool on) = 0;
  virtual void EnableRabbet(bool enable) = 0;
  virtual void SetStandaloneSelected(bool on) = 0;
  virtual void EnableStandalone(bool enable) = 0;
};

// Stands between the furniture model and the kind pane: radio and check box changes come in
// through the On... methods, and the state goes back out through IBackKindView. It never names a
// concrete view, so the cabinet's and the shelf family's can be exchanged beneath it.
class BackKindPresenter : public DialogPresenter {
 public:
  // The model is kept by reference and the two presenters as plain pointers, so all of them must
  // outlive this object, and it deletes none of them. The materials presenter defaults to null, so
  // each use of it has to allow for its absence.
  BackKindPresenter(FurnitureModel& model, AttributesConstructionGroupPresenter* groups,
                    MaterialListPresenter* materials = nullptr)
      : fModel(model), fGroups(groups), fMaterials(materials) {}
  // A view takes its presenter in its constructor, so the presenter exists first and learns of its
  // view only here. Until then fView is null.
  void SetView(IBackKindView* view) { fView = view; }
  void UpdateView() override { Initialise(); }
  // The notice is not examined: any model change runs the same Initialise as a plain view update,
  // so no kind of change has to be listed here.
  void OnModelChanged(const PresenterUpdateNotice&) override { Initialise(); }
  void Initialise();
  void OnHasBackChanged(bool on);
  // A radio switched off changes nothing.
  void OnDadoSelected(bool on) { SelectKind(on, BackKind::Dado); }
  // Moving from dado to rabbet means off for one radio and on for the other. Only the call with on
  // set counts, so the order in which the two arrive does not matter.
  void OnRabbetSelected(bool on) { SelectKind(on, BackKind::Rabbet); }
  void OnStandaloneSelected(bool on) { SelectKind(on, BackKind::Standalone); }
  // The radios are open with a back, unless the side view cuts the rear
  // corner.
  bool KindsEnabled() const;

 private:
  // The three handlers above meet here, so a rule that holds for every kind change belongs in this
  // method and not in one of them.
  void SelectKind(bool on, int32_t kind);
  void EnableKinds();
  void RefreshConstructionGroups();
  FurnitureModel& fModel;
  IBackKindView* fView = nullptr;
  AttributesConstructionGroupPresenter* fGroups;
  // Null when the constructor was called without a materials presenter.
  MaterialListPresenter* fMaterials;
};

// The shelf family's kind view: constructed like a real one, shows nothing.
class ShelfBackKindView : public DialogView, public IBackKindView {
 public:
  // Takes the same arguments as BackKindView, so the code that builds the dialog can pick either
  // class without other changes. Unlike that class it does not list IRoutedView among its bases.
  ShelfBackKindView(ViewBasedDialog& dialog, BackKindPresenter* presenter);
  // Returns true although nothing is made, because having no controls is the normal state of this
  // view and not a failed creation.
  bool CreateControls(YDFC::YDUI::YDDialog*) override { return true; }
  YDFC::YDUI::YDControl* GetRootControl() override { return nullptr; }
  void SetHasBack(bool) override {}
  void SetDadoSelected(bool) override {}
  void EnableDado(bool) override {}
  void SetRabbetSelected(bool) override {}
  void EnableRabbet(bool) override {}
  void SetStandaloneSelected(bool) override {}
  void EnableStandalone(bool) override {}
};

// ---- back details: thickness, setback, groove width ----

class IBackDetailsView {
 public:
  virtual ~IBackDetailsView() = default;
  // The path is a TXString, while BackKindImages holds plain character pointers, so a picture name
  // is converted on its way from there to a view.
  virtual void SetImage(const TXString& path) = 0;
  virtual void SetThickness(double value) = 0;
  virtual void EnableThickness(bool enable) = 0;
  // Showing and enabling are separate for each value: a hidden field keeps its enabled state, and
  // a visible one can still be closed to input. Both have to be set to bring a field into a known
  // state.
  virtual void ShowThickness(bool show) = 0;
  virtual void SetSetback(double value) = 0;
  virtual void EnableSetback(bool enable) = 0;
  virtual void ShowSetback(bool show) = 0;
  virtual void SetGrooveWidth(double value) = 0;
  virtual void EnableGrooveWidth(bool enable) = 0;
  virtual void ShowGrooveWidth(bool show) = 0;
};

// Setback and groove width travel both ways, from model to view and back through the two change
// handlers. Thickness has no handler here, so it only travels outward to the view.
class BackDetailsPresenter : public DialogPresenter {
 public:
  explicit BackDetailsPresenter(FurnitureModel& model) : fModel(model) {}
  void SetView(IBackDetailsView* view) { fView = view; }
  void UpdateView() override { Initialise(); }
  void OnModelChanged(const PresenterUpdateNotice&) override { Initialise(); }
  void Initialise();
  // The setback moves the groove width of a rabbet: shown again at once.
  void OnSetbackChanged(double value);
  // The dependence described above runs from setback to groove width, so a change to the setback
  // handler has to keep the groove width field up to date as well.
  void OnGrooveWidthChanged(double value);

 private:
  FurnitureModel& fModel;
  IBackDetailsView* fView = nullptr;
};

// ---- top and bottom gaps and depths ----

class IBackDetailsDadoRabbetTopBottomView {
 public:
  virtual ~IBackDetailsDadoRabbetTopBottomView() = default;
  virtual void SetBottomImage(const TXString& path) = 0;
  virtual void SetBottomGap(double value) = 0;
  virtual void EnableBottomGap(bool enable) = 0;
  virtual void ShowBottomGap(bool show) = 0;
  virtual void SetBottomDepth(double value) = 0;
  virtual void EnableBottomDepth(bool enable) = 0;
  virtual void ShowBottomDepth(bool show) = 0;
  virtual void SetTopImage(const TXString& path) = 0;
  virtual void SetTopGap(double value) = 0;
  virtual void EnableTopGap(bool enable) = 0;
  virtual void ShowTopGap(bool show) = 0;
  virtual void SetTopDepth(double value) = 0;
  virtual void EnableTopDepth(bool enable) = 0;
  virtual void ShowTopDepth(bool show) = 0;
};

// Holds the top and bottom half of the four sides; the left/right presenter has the other half.
// The view interface has one method per side, while the handlers here take the side as a number,
// so the view must translate between the two.
class BackDetailsDadoRabbetTopBottomPresenter : public DialogPresenter {
 public:
  explicit BackDetailsDadoRabbetTopBottomPresenter(FurnitureModel& model) : fModel(model) {}
  void SetView(IBackDetailsDadoRabbetTopBottomView* view) { fView = view; }
  void UpdateView() override { Initialise(); }
  void OnModelChanged(const PresenterUpdateNotice&) override { Initialise(); }
  void Initialise();
  // Sides of the back model: 2 top, 3 bottom.
  void OnGapChanged(int32_t side, double value);
  // Uses the same side numbers as OnGapChanged. The four sides share one numbering across both
  // presenters: 0 left, 1 right, 2 top, 3 bottom. A 0 passed here would therefore name the left
  // side, which belongs to the other pane.
  void OnDepthChanged(int32_t side, double value);

 private:
  FurnitureModel& fModel;
  IBackDetailsDadoRabbetTopBottomView* fView = nullptr;
};

// ---- left and right gaps and depths ----

class IBackDetailsDadoRabbetLeftRightView {
 public:
  virtual ~IBackDetailsDadoRabbetLeftRightView() = default;
  virtual void SetLeftImage(const TXString& path) = 0;
  virtual void SetLeftGap(double value) = 0;
  virtual void EnableLeftGap(bool enable) = 0;
  virtual void ShowLeftGap(bool show) = 0;
  virtual void SetLeftDepth(double value) = 0;
  virtual void EnableLeftDepth(bool enable) = 0;
  virtual void ShowLeftDepth(bool show) = 0;
  virtual void SetRightImage(const TXString& path) = 0;
  virtual void SetRightGap(double value) = 0;
  virtual void EnableRightGap(bool enable) = 0;
  virtual void ShowRightGap(bool show) = 0;
  virtual void SetRightDepth(double value) = 0;
  virtual void EnableRightDepth(bool enable) = 0;
  virtual void ShowRightDepth(bool show) = 0;
};

// Twin of the top/bottom presenter for sides 0 and 1. The two share no base for their gap and
// depth handling, so a rule changed in one has to be carried over to the other by hand.
class BackDetailsDadoRabbetLeftRightPresenter : public DialogPresenter {
 public:
  explicit BackDetailsDadoRabbetLeftRightPresenter(FurnitureModel& model) : fModel(model) {}
  void SetView(IBackDetailsDadoRabbetLeftRightView* view) { fView = view; }
  void UpdateView() override { Initialise(); }
  void OnModelChanged(const PresenterUpdateNotice&) override { Initialise(); }
  void Initialise();
  // Sides of the back model: 0 left, 1 right.
  void OnGapChanged(int32_t side, double value);
  // The side must be 0 or 1, as in OnGapChanged; 2 and 3 are the top and bottom sides of the other
  // presenter.
  void OnDepthChanged(int32_t side, double value);

 private:
  FurnitureModel& fModel;
  IBackDetailsDadoRabbetLeftRightView* fView = nullptr;
};

// ---- the full views (the cabinet's) ----

// The back on or off in the header's check box, the kind in three radios.
class BackKindView : public DialogView, public IBackKindView, public IRoutedView {
 public:
  // The dialog is kept by reference and must outlive the view. The presenter is a borrowed pointer
  // to which the view hands the user's changes.
  BackKindView(ViewBasedDialog& dialog, BackKindPresenter* presenter);
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override;
  // The box takes a signed group number, so groups must stay at or below 32767: 40000 would arrive
  // as -25536 after the cast. The other full views use the same cast.
  void AlignRightEdges(uint16_t group, int16_t mode) override { fBox.AlignRightEdges(int16_t(group), mode); }
  void AlignBottomEdges(uint16_t group, int16_t mode) override { fBox.AlignBottomEdge(int16_t(group), mode); }
  void SetEdgeBindings(bool l, bool r, bool t, bool b) override { fBox.SetEdgeBindings(l, r, t, b); }
  void SetHelpTexts() override;
  // Both getters return the header box, since it is the outermost control of this pane. The
  // address is that of a member and is valid only while the view lives.
  YDFC::YDUI::YDControl* GetMainControl() override { return &fBox; }
  YDFC::YDUI::YDControl* GetRootControl() override { return &fBox; }
  // Whether there is a back is shown by the check box built into the header box, so no separate
  // control is needed for it.
  void SetHasBack(bool on) override { fBox.SetChecked(on); }
  void SetDadoSelected(bool on) override { fDado.SetState(on); }
  void EnableDado(bool enable) override { fDado.Enable(enable); }
  void SetRabbetSelected(bool on) override { fRabbet.SetState(on); }
  void EnableRabbet(bool enable) override { fRabbet.Enable(enable); }
  void SetStandaloneSelected(bool on) override { fStandalone.SetState(on); }
  void EnableStandalone(bool enable) override { fStandalone.Enable(enable); }
  // The result says whether the event belonged to this view. The page asks its children in turn,
  // so returning true for a foreign ID would keep the event from the children after this one.
  bool RouteEvent(TControlID id, int32_t eventData) override;

  // This is the ID of the check box inside the header box, not of the box itself; events of the
  // check box have to be compared with this one. Not const, unlike the getters below, so it needs
  // a view that can be modified.
  TControlID HasBackID() { return fBox.GetCheckBox().GetControlID(); }
  TControlID DadoID() const { return fDado.GetControlID(); }
  TControlID RabbetID() const { return fRabbet.GetControlID(); }
  TControlID StandaloneID() const { return fStandalone.GetControlID(); }

 private:
  ViewBasedDialog& fOwner;
  // The controls are members and live exactly as long as the view, so pointers to them must not be
  // kept beyond it.
  YDCheckHeaderBoxCtrl fBox;
  YDFC::YDUI::YDRadioButtonCtrl fDado, fRabbet, fStandalone;
  BackKindPresenter* fPresenter;
};

// Thickness (shown only), setback and groove width beside the joint's
// picture.
class BackDetailsView : public DialogView, public IBackDetailsView, public IRoutedView {
 public:
  BackDetailsView(ViewBasedDialog& dialog, BackDetailsPresenter* presenter);
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override;
  // Only right edge alignment and bindings are passed to the header; bottom edge alignment is not
  // overridden in this class and stays as DialogView has it.
  void AlignRightEdges(uint16_t group, int16_t mode) override { fHeader.AlignRightEdges(int16_t(group), mode); }
  void SetEdgeBindings(bool l, bool r, bool t, bool b) override { fHeader.SetEdgeBindings(l, r, t, b); }
  void AlignExtraEdges(uint16_t group, int16_t mode) override;
  void SetHelpTexts() override;
  YDFC::YDUI::YDControl* GetMainControl() override { return &fHeader; }
  void SetImage(const TXString& path) override { fPicture.SetImage(path); }
  void SetThickness(double value) override;
  void EnableThickness(bool enable) override { fThickness.Enable(enable); }
  void ShowThickness(bool show) override { fThickness.Show(show); }
  void SetSetback(double value) override;
  void EnableSetback(bool enable) override { fSetback.Enable(enable); }
  void ShowSetback(bool show) override { fSetback.Show(show); }
  void SetGrooveWidth(double value) override;
  void EnableGrooveWidth(bool enable) override { fGrooveWidth.Enable(enable); }
  void ShowGrooveWidth(bool show) override { fGrooveWidth.Show(show); }
  bool RouteEvent(TControlID id, int32_t eventData) override;

  // Lets other code recognise the field by its ID without access to the private control.
  TControlID ThicknessID() const { return fThickness.GetControlID(); }
  TControlID SetbackID() const { return fSetback.GetControlID(); }
  TControlID GrooveWidthID() const { return fGrooveWidth.GetControlID(); }
  TControlID PictureID() const { return fPicture.GetControlID(); }

 private:
  ViewBasedDialog& fOwner;
  YDHeaderBoxCtrl fHeader;
  YDFC::YDUI::YDGroupBoxCtrl fGroupA, fGroupB, fGroupC;
  RJPictureControl fPicture;
  // Thickness sits in the same kind of edit control as the two editable values. Nothing in the
  // type makes it read only; that rests on its enabled state and on the presenter having no
  // handler for it.
  YDFC::YDUI::YDEditRealCtrl fThickness, fSetback, fGrooveWidth;
  BackDetailsPresenter* fPresenter;
};

// Gap and depth at the top and at the bottom, each pair beside its picture.
class BackDetailsDadoRabbetTopBottomView : public DialogView,
                                           public IBackDetailsDadoRabbetTopBottomView,
                                           public IRoutedView {
 public:
  // Same pattern as the other full views: a dialog that must outlive the view, and a borrowed
  // presenter. Here each change must also carry a side number, 2 for the top fields and 3 for the
  // bottom ones.
  BackDetailsDadoRabbetTopBottomView(ViewBasedDialog& dialog, BackDetailsDadoRabbetTopBottomPresenter* presenter);
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override;
  void AlignRightEdges(uint16_t group, int16_t mode) override { fHeader.AlignRightEdges(int16_t(group), mode); }
  void SetEdgeBindings(bool l, bool r, bool t, bool b) override { fHeader.SetEdgeBindings(l, r, t, b); }
  void AlignExtraEdges(uint16_t group, int16_t mode) override;
  void SetHelpTexts() override;
  YDFC::YDUI::YDControl* GetMainControl() override { return &fHeader; }
  void SetBottomImage(const TXString& path) override { fBottomPicture.SetImage(path); }
  void SetBottomGap(double value) override;
  void EnableBottomGap(bool enable) override { fBottomGap.Enable(enable); }
  void ShowBottomGap(bool show) override { fBottomGap.Show(show); }
  void SetBottomDepth(double value) override;
  void EnableBottomDepth(bool enable) override { fBottomDepth.Enable(enable); }
  void ShowBottomDepth(bool show) override { fBottomDepth.Show(show); }
  void SetTopImage(const TXString& path) override { fTopPicture.SetImage(path); }
  void SetTopGap(double value) override;
  void EnableTopGap(bool enable) override { fTopGap.Enable(enable); }
  void ShowTopGap(bool show) override { fTopGap.Show(show); }
  void SetTopDepth(double value) override;
  void EnableTopDepth(bool enable) override { fTopDepth.Enable(enable); }
  void ShowTopDepth(bool show) override { fTopDepth.Show(show); }
  bool RouteEvent(TControlID id, int32_t eventData) override;

  TControlID TopGapID() const { return fTopGap.GetControlID(); }
  TControlID TopDepthID() const { return fTopDepth.GetControlID(); }
  TControlID BottomGapID() const { return fBottomGap.GetControlID(); }
  TControlID BottomDepthID() const { return fBottomDepth.GetControlID(); }
  TControlID TopPictureID() const { return fTopPicture.GetControlID(); }
  TControlID BottomPictureID() const { return fBottomPicture.GetControlID(); }

 private:
  ViewBasedDialog& fOwner;
  YDHeaderBoxCtrl fHeader;
  YDFC::YDUI::YDGroupBoxCtrl fGroup1, fGroup2, fGroup3;
  // Members are constructed in the order declared: picture, gap and depth of the top, then the
  // same for the bottom. An initialiser list written in another order does not change this.
  RJPictureControl fTopPicture;
  YDFC::YDUI::YDEditRealCtrl fTopGap, fTopDepth;
  RJPictureControl fBottomPicture;
  YDFC::YDUI::YDEditRealCtrl fBottomGap, fBottomDepth;
  BackDetailsDadoRabbetTopBottomPresenter* fPresenter;
};

// Gap and depth at the left and at the right, each pair with its picture.
class BackDetailsDadoRabbetLeftRightView : public DialogView,
                                           public IBackDetailsDadoRabbetLeftRightView,
                                           public IRoutedView {
 public:
  BackDetailsDadoRabbetLeftRightView(ViewBasedDialog& dialog, BackDetailsDadoRabbetLeftRightPresenter* presenter);
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override;
  void AlignRightEdges(uint16_t group, int16_t mode) override { fHeader.AlignRightEdges(int16_t(group), mode); }
  // Like the kind pane, and unlike the other two detail panes, this one passes bottom edge
  // alignment on to its box.
  void AlignBottomEdges(uint16_t group, int16_t mode) override { fHeader.AlignBottomEdge(int16_t(group), mode); }
  void SetEdgeBindings(bool l, bool r, bool t, bool b) override { fHeader.SetEdgeBindings(l, r, t, b); }
  void AlignExtraEdges(uint16_t group, int16_t mode) override;
  void SetHelpTexts() override;
  YDFC::YDUI::YDControl* GetMainControl() override { return &fHeader; }
  void SetLeftImage(const TXString& path) override { fLeftPicture.SetImage(path); }
  void SetLeftGap(double value) override;
  void EnableLeftGap(bool enable) override { fLeftGap.Enable(enable); }
  void ShowLeftGap(bool show) override { fLeftGap.Show(show); }
  void SetLeftDepth(double value) override;
  void EnableLeftDepth(bool enable) override { fLeftDepth.Enable(enable); }
  void ShowLeftDepth(bool show) override { fLeftDepth.Show(show); }
  void SetRightImage(const TXString& path) override { fRightPicture.SetImage(path); }
  void SetRightGap(double value) override;
  void EnableRightGap(bool enable) override { fRightGap.Enable(enable); }
  void ShowRightGap(bool show) override { fRightGap.Show(show); }
  void SetRightDepth(double value) override;
  void EnableRightDepth(bool enable) override { fRightDepth.Enable(enable); }
  void ShowRightDepth(bool show) override { fRightDepth.Show(show); }
  // A change in a left field goes to the presenter's side 0 and one in a right field to side 1;
  // the ID of the control is all that tells them apart.
  bool RouteEvent(TControlID id, int32_t eventData) override;

  TControlID LeftGapID() const { return fLeftGap.GetControlID(); }
  TControlID LeftDepthID() const { return fLeftDepth.GetControlID(); }
  TControlID RightGapID() const { return fRightGap.GetControlID(); }
  TControlID RightDepthID() const { return fRightDepth.GetControlID(); }
  TControlID LeftPictureID() const { return fLeftPicture.GetControlID(); }
  TControlID RightPictureID() const { return fRightPicture.GetControlID(); }

 private:
  ViewBasedDialog& fOwner;
  YDHeaderBoxCtrl fHeader;
  // The text has no ID getter, unlike the pictures and edit fields of this pane, so it cannot be
  // identified from outside the view.
  YDFC::YDUI::YDStaticTextCtrl fText;
  RJPictureControl fLeftPicture;
  YDFC::YDUI::YDEditRealCtrl fLeftGap, fLeftDepth;
  RJPictureControl fRightPicture;
  YDFC::YDUI::YDEditRealCtrl fRightGap, fRightDepth;
  BackDetailsDadoRabbetLeftRightPresenter* fPresenter;
};

// The shelf family's detail views: null views over the real ones, which
// show nothing.
class ShelfBackDetailsView : public NullRoutedView<BackDetailsView> {
 public:
  using NullRoutedView::NullRoutedView;
  // The real view is a base here, so its picture and edit fields exist as members though no
  // control is made for them. Without these overrides a presenter call would run the inherited
  // setter on such a field. A new method in IBackDetailsView needs an override here too; the
  // compiler will not ask for it, since the real view already supplies one.
  void SetImage(const TXString&) override {}
  void SetThickness(double) override {}
  void EnableThickness(bool) override {}
  void ShowThickness(bool) override {}
  void SetSetback(double) override {}
  void EnableSetback(bool) override {}
  void ShowSetback(bool) override {}
  void SetGrooveWidth(double) override {}
  void EnableGrooveWidth(bool) override {}
  void ShowGrooveWidth(bool) override {}
};

// Covers all fourteen calls of the top/bottom interface, seven per side: one for the picture and
// three each for gap and depth (value, enable, show). A call left out would fall back to the real
// view's version.
class ShelfBackDetailsDadoRabbetTopBottomView : public NullRoutedView<BackDetailsDadoRabbetTopBottomView> {
 public:
  using NullRoutedView::NullRoutedView;
  void SetBottomImage(const TXString&) override {}
  void SetBottomGap(double) override {}
  void EnableBottomGap(bool) override {}
  void ShowBottomGap(bool) override {}
  void SetBottomDepth(double) override {}
  void EnableBottomDepth(bool) override {}
  void ShowBottomDepth(bool) override {}
  void SetTopImage(const TXString&) override {}
  void SetTopGap(double) override {}
  void EnableTopGap(bool) override {}
  void ShowTopGap(bool) override {}
  void SetTopDepth(double) override {}
  void EnableTopDepth(bool) override {}
  void ShowTopDepth(bool) override {}
};

// Does for the left/right interface what the class above does for top/bottom, with the same seven
// calls per side. The presenter can therefore run in full without knowing that nothing is shown.
class ShelfBackDetailsDadoRabbetLeftRightView : public NullRoutedView<BackDetailsDadoRabbetLeftRightView> {
 public:
  using NullRoutedView::NullRoutedView;
  void SetLeftImage(const TXString&) override {}
  void SetLeftGap(double) override {}
  void EnableLeftGap(bool) override {}
  void ShowLeftGap(bool) override {}
  void SetLeftDepth(double) override {}
  void EnableLeftDepth(bool) override {}
  void ShowLeftDepth(bool) override {}
  void SetRightImage(const TXString&) override {}
  void SetRightGap(double) override {}
  void EnableRightGap(bool) override {}
  void ShowRightGap(bool) override {}
  void SetRightDepth(double) override {}
  void EnableRightDepth(bool) override {}
  void ShowRightDepth(bool) override {}
};

// A symbol preview that shows nothing: it draws the preview's control IDs
// and registers with its presenter, and every view call does nothing.
class NoneSymbolPreviewView : public SymbolPreviewView {
 public:
  // The 8 is not checked by the compiler, because an array parameter is only a pointer. The caller
  // must supply eight IDs, as the base class expects.
  NoneSymbolPreviewView(ViewBasedDialog& dialog, SymbolPreviewPresenter* presenter, const TControlID ids[8],
                        const PreviewSizeRecord& size)
      : SymbolPreviewView(dialog, presenter, ids, size) {}
  bool CreateControls(YDFC::YDUI::YDDialog*) override { return true; }
  void ArrangeControls() override {}
  void AlignOwnControls() override {}
  void SetHelpTexts() override {}
  // Null because no control is made; layout code that asks for the main control has to allow for
  // that.
  YDFC::YDUI::YDControl* GetMainControl() override { return nullptr; }
  // The lists of views and modes are dropped here and not stored, so nothing can be read back from
  // this view later.
  void SetRenderViews(const TXStringArray&) override {}
  void SelectRenderView(int32_t) override {}
  void SetRenderModes(const TXStringArray&) override {}
  void SelectRenderMode(int32_t) override {}
  void ShowSymbol(const TXString&, int32_t, int32_t) override {}
  // Its pull-downs are never made, so it takes no event, not even one
  // carrying their IDs.
  bool RouteEvent(TControlID, int32_t) override { return false; }
};

// ---- the page ----

class IBackDetailsSwapPaneView {
 public:
  // The interface offers the pane alone; the child views are reached through
  // BackDetailsSwapPaneView itself.
  virtual ~IBackDetailsSwapPaneView() = default;
  virtual YDFC::YDUI::YDSwapPaneCtrl* GetSwapPane() = 0;
};

// Initialise, updates and activity reach the dependants in the order added:
// details, top/bottom, left/right, kind, symbol preview.
class BackDetailsSwapPanePresenter : public DialogPresenter {
 public:
  explicit BackDetailsSwapPanePresenter(FurnitureModel& model) : fModel(model) {}
  void SetView(IBackDetailsSwapPaneView* view) { fView = view; }
  // The call order here fixes the order in which dependants are served, as nothing sorts them
  // later. A presenter added twice would get each call twice. The pointers are borrowed and must
  // stay valid as long as this presenter forwards calls.
  void AddDependant(DialogPresenter* presenter) { fDependants.push_back(presenter); }
  // Returns the list itself and not a copy. Adding a dependant while looping over it can move its
  // storage and leave the loop's iterators invalid.
  const std::vector<DialogPresenter*>& Dependants() const { return fDependants; }
  void UpdateView() override { UpdateAll(fDependants); }
  // The notice is passed on unchanged, so each dependant decides for itself whether its content
  // matters.
  void OnModelChanged(const PresenterUpdateNotice& notice) override { NotifyAllModelChanged(fDependants, notice); }
  void SetActive(bool active) override {
    // The override replaces the base method, so the base has to be called by name; without this
    // line the page's own active state would stay as it was while the dependants changed. It runs
    // first, so the page is already switched when they are told.
    DialogPresenter::SetActive(active);
    SetAllActive(fDependants, active);
  }
  // Only presenters added before this call are reached, so every dependant has to be registered by
  // then.
  void Finish() override { FinishAll(fDependants); }

 private:
  FurnitureModel& fModel;
  IBackDetailsSwapPaneView* fView = nullptr;
  std::vector<DialogPresenter*> fDependants;
};

// The page: group box 29 in swap pane 13 holds the kind and the three detail
// views stacked, the symbol preview stands right of the box. The children
// are borrowed; events go to the first child that owns the control.
class BackDetailsSwapPaneView : public DialogView, public IBackDetailsSwapPaneView, public IRoutedView {
 public:
  // Unlike the child views, the page takes no dialog here; it receives one in CreateControls. The
  // children are also missing at this point and come through SetChildren.
  explicit BackDetailsSwapPaneView(BackDetailsSwapPanePresenter* presenter);
  // The children in the order kind, details, top/bottom, left/right, preview.
  void SetChildren(DialogView* kind, DialogView* details, DialogView* topBottom, DialogView* leftRight,
                   DialogView* preview);
  // Creates the children along with the page's own pane and group box, so SetChildren has to come
  // first: a child set afterwards would miss its creation.
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override;
  void AlignRightEdges(uint16_t group, int16_t mode) override;
  void AlignBottomEdges(uint16_t group, int16_t mode) override;
  void SetEdgeBindings(bool l, bool r, bool t, bool b) override;
  void SetHelpTexts() override;
  // Forwarded to the preview; the page lines up no columns of its own.
  void AlignOwnControls() override;
  // Both getters give the same pane: this one with its exact type for the page's interface, the
  // next as a general control for code that knows only DialogView.
  YDFC::YDUI::YDSwapPaneCtrl* GetSwapPane() override { return &fPane; }
  YDFC::YDUI::YDControl* GetPaneControl() override { return &fPane; }
  // Acts on the group box alone. The symbol preview stands beside the box, so it is not part of
  // what is switched here.
  void EnableGroup(bool enable) { fGroup.Enable(enable); }
  // Since the first child that takes an event ends the search, control IDs must be unique across
  // the five children; a shared ID would only ever reach the earlier one.
  bool RouteEvent(TControlID id, int32_t eventData) override;
  // 0 kind, 1 details, 2 top/bottom, 3 left/right, 4 preview; null past them.
  DialogView* Child(int index) const { return index >= 0 && index < 5 ? fChildren[index] : nullptr; }

 protected:
  YDFC::YDUI::YDSwapPaneCtrl fPane{13};
  YDFC::YDUI::YDGroupBoxCtrl fGroup{29};
  BackDetailsSwapPanePresenter* fPresenter;
  // The empty braces set all five entries to null, so Child returns null for each until
  // SetChildren has run. The size is repeated as the bound in Child: index 4 gives the preview,
  // while 5 and -1 give null. A sixth child means changing both, and SetChildren.
  DialogView* fChildren[5] = {};
};

// The shelf family's page: its own group box and swap pane and the five
// child views' creation; no layout, alignment, bindings or help texts.
class ShelfBackDetailsSwapPaneView : public BackDetailsSwapPaneView {
 public:
  using BackDetailsSwapPaneView::BackDetailsSwapPaneView;
  // Layout is switched off here, but creation, event routing and access to the children are
  // inherited unchanged. Anything added to the base page's CreateControls therefore takes effect
  // for the shelf family as well.
  void ArrangeControls() override {}
  void AlignRightEdges(uint16_t, int16_t) override {}
  void AlignBottomEdges(uint16_t, int16_t) override {}
  void SetEdgeBindings(bool, bool, bool, bool) override {}
  void SetHelpTexts() override {}
  // The base would forward this to the preview; here the call ends at the page.
  void AlignOwnControls() override {}
};

}  // namespace Shelving
