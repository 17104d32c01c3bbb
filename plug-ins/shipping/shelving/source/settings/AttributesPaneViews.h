// The attributes pane's control views: the construction-group list, the
// fill and pen sub-panes with their two swap controls, and the pane itself
// (class chooser, fill, pen and texture pull-downs, texture thumbnails and
// the symbol preview). Every view creates, lays out and reads its own
// controls; the presenters of AttributesFillViews, AttributesPenViews,
// AttributesConstructionGroups and ShelfAttributesPane decide.
#pragma once

#include <cstdint>
#include <vector>

#include "AttributesConstructionGroups.h"
#include "AttributesFillViews.h"
#include "FurnitureControls.h"
#include "Presenters.h"
#include "SettingsPanes.h"
#include "ShelfAttributesPane.h"
#include "SymbolPreviewPane.h"
#include "ThumbnailPopupCtrl.h"
#include "ydfc/ui/YDAttributeControls.h"
#include "ydfc/ui/YDControls.h"
#include "ydfc/ui/YDListBrowserCtrl.h"

namespace Shelving {

// A sub-pane of one of the two swap controls: its pane, the value column
// lined up with the other sub-panes', and the events of its own controls.
class AttributesSubView : public DialogView, public IRoutedView {
 public:
  // Keeps the dialog by reference, so the dialog must outlive the view. The pane gets its ID here;
  // the control itself is made later, through CreatePane.
  explicit AttributesSubView(ViewBasedDialog& dialog, TControlID pane) : fOwner(dialog), fPane(pane) {}
  YDFC::YDUI::YDControl* GetMainControl() override { return &fPane; }
  // The same object as GetMainControl, so code that places the view and code that reaches into its
  // pane work on one control.
  YDFC::YDUI::YDControl* GetPaneControl() override { return &fPane; }
  // Fits a sub-pane without controls of its own, so the none views inherit it. The sub-panes with
  // pop-ups or buttons override it.
  bool RouteEvent(TControlID, int32_t) override { return false; }

 protected:
  bool CreatePane(YDFC::YDUI::YDDialog* dialog);
  // The braced list of pointers lives only until the call ends, so the body must use it at once
  // and not store it. The none view passes its pane alone, with column false, from
  // AlignInnerRightEdges.
  void AlignEdges(std::initializer_list<YDFC::YDUI::YDControl*> controls, uint16_t group, int16_t mode, bool column);
  ViewBasedDialog& fOwner;
  // Held by value while the getters hand out its address, so the view must stay where it is as
  // long as a caller keeps that pointer.
  YDFC::YDUI::YDSwapPaneCtrl fPane;
};

// A swap control holding sub-panes; a pane of a kind is shown as kind - 1.
class AttributesSwapView : public DialogView, public IAttributesSwapView {
 public:
  explicit AttributesSwapView(TControlID id) : fSwap(id) {}
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  // The group is narrowed to 16 bits with a sign: 32767 passes unchanged, while 40000 would arrive
  // as -25536. Group numbers therefore have to stay at or below 32767.
  void AlignRightEdges(uint16_t group, int16_t mode) override { fSwap.AlignRightEdge(int16_t(group), mode); }
  // The same call as AlignRightEdges, because the swap control has one right edge for both
  // purposes. The controls inside the sub-panes are lined up by the sub-views' own
  // AlignInnerRightEdges.
  void AlignInnerRightEdges(uint16_t group, int16_t mode) override { fSwap.AlignRightEdge(int16_t(group), mode); }
  YDFC::YDUI::YDControl* GetMainControl() override { return &fSwap; }
  // SelectPane picks by index and not by control, so panes must be added in the order of their
  // kinds. A pane added out of turn would appear for another kind.
  void AddPane(YDFC::YDUI::YDControl* group) override;
  // Hands the index on as it is, so the caller has already subtracted 1 from the kind: kind 3 must
  // arrive here as 2.
  void SelectPane(int32_t index) override { fSwap.SelectSwapPane(index); }

 protected:
  // Protected and not private, so that a derived swap view can line up further edges of the same
  // control.
  YDFC::YDUI::YDSwapCtrl fSwap;
};

// Adds left and extra edges to the right edges that the base lines up, as the fill side has a
// value column to match.
class AttributesFillSwapView : public AttributesSwapView {
 public:
  AttributesFillSwapView() : AttributesSwapView(70) {}
  // The fill swap control lines up with the pane's left edges and its value
  // column as well.
  void AlignLeftEdges(uint16_t group, int16_t mode) override;
  void AlignExtraEdges(uint16_t group, int16_t mode) override;
};
// Differs from the base in its ID alone, so its left and extra edges keep the inherited handling,
// unlike those of the fill swap control.
class AttributesPenSwapView : public AttributesSwapView {
 public:
  AttributesPenSwapView() : AttributesSwapView(78) {}
};

// An empty sub-pane (fill none 71, pen none 81).
class AttributesEmptySubView : public AttributesSubView {
 public:
  AttributesEmptySubView(ViewBasedDialog& dialog, TControlID pane) : AttributesSubView(dialog, pane) {}
  // The pane is the whole content, so creation succeeds or fails with it and there is nothing to
  // arrange inside.
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override { return CreatePane(dialog); }
};

// The none kinds' views: their interfaces add nothing.
class IAttributesFillNoneView {
 public:
  // Virtual, so that deleting a view through this interface also runs the destructors of its
  // control classes.
  virtual ~IAttributesFillNoneView() = default;
};
class IAttributesPenNoneView {
 public:
  virtual ~IAttributesPenNoneView() = default;
};
// Pane 71; its right edge lines up with the other fill sub-panes'.
class AttributesFillNoneView : public AttributesEmptySubView, public IAttributesFillNoneView {
 public:
  AttributesFillNoneView(ViewBasedDialog& dialog, AttributesFillNonePresenter* presenter)
      : AttributesEmptySubView(dialog, 71), fPresenter(presenter) {
    // The presenter may be null, and the view then stays unregistered. Registration happens during
    // construction, before CreateControls has run, so the presenter can keep the pointer at this
    // point but has no created controls to drive.
    if (fPresenter) fPresenter->SetView(this);
  }
  // There is no inner control to line up, so the pane's own edge stands in for it. Without this
  // the empty pane would take no part in the group that the other fill panes share.
  void AlignInnerRightEdges(uint16_t group, int16_t mode) override { AlignEdges({&fPane}, group, mode, false); }

 private:
  // Borrowed and possibly null: the class does not delete it, and a later use has to test it as
  // the constructor does.
  AttributesFillNonePresenter* fPresenter;
};
// Pane 81, which lines up nothing.
class AttributesPenNoneView : public AttributesEmptySubView, public IAttributesPenNoneView {
 public:
  AttributesPenNoneView(ViewBasedDialog& dialog, AttributesPenNonePresenter* presenter)
      : AttributesEmptySubView(dialog, 81), fPresenter(presenter) {
    // Same rule as in the fill none view: null is accepted, and the presenter receives a view
    // whose controls are not created yet.
    if (fPresenter) fPresenter->SetView(this);
  }

 private:
  AttributesPenNonePresenter* fPresenter;
};

// SetColor and EnableColor belong to the interface that the presenter works through. The label
// methods are not marked as overrides and are meant for code that holds this concrete class.
class AttributesFillSolidView : public AttributesSubView, public IAttributesFillSolidView {
 public:
  AttributesFillSolidView(ViewBasedDialog& dialog, AttributesFillSolidPresenter* presenter);
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  // The order matters: the label goes into the pane first, and the colour pop-up is then placed
  // relative to it. Reversed, AddRight would refer to a label that has no place yet.
  void ArrangeControls() override { fPane.AddFirstGroupControl(fLabel), AddRight(fLabel, fColor); }
  void AlignInnerRightEdges(uint16_t group, int16_t mode) override;
  void AlignExtraEdges(uint16_t group, int16_t mode) override;
  void SetHelpTexts() override;
  void SetColor(const AttributeColor& color) override;
  void EnableColor(bool enable) override { fColor.Enable(enable); }
  // Label 50.
  void EnableLabel(bool enable) { fLabel.Enable(enable); }
  void SetLabelText(const TXString& text) { fLabel.SetText(text); }
  bool RouteEvent(TControlID id, int32_t eventData) override;

 private:
  // The left control must already be placed, since it is the anchor for the right one.
  void AddRight(YDFC::YDUI::YDControl& left, YDFC::YDUI::YDControl& right);
  YDRightStaticTextCtrl fLabel{50};
  YDFC::YDUI::YDColorPopupCtrlN fColor{51};
  AttributesFillSolidPresenter* fPresenter;
};

// Three pairs of label and pop-up in one pane: the pattern, its fore colour and its back colour.
// Each pair can be enabled on its own, label and pop-up separately, so disabling a pop-up leaves
// its label as it was.
class AttributesFillPatternView : public AttributesSubView, public IAttributesFillPatternView {
 public:
  AttributesFillPatternView(ViewBasedDialog& dialog, AttributesFillPatternPresenter* presenter);
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override;
  void AlignInnerRightEdges(uint16_t group, int16_t mode) override;
  void AlignExtraEdges(uint16_t group, int16_t mode) override;
  void SetHelpTexts() override;
  void SetPattern(const AttributePattern& pattern) override;
  void EnablePattern(bool enable) override { fPattern.Enable(enable); }
  // The labels 53, 54 and 56.
  void EnablePatternLabel(bool enable) { fPatternLabel.Enable(enable); }
  void SetPatternLabelText(const TXString& text) { fPatternLabel.SetText(text); }
  void EnableForeColorLabel(bool enable) { fForeLabel.Enable(enable); }
  void SetForeColorLabelText(const TXString& text) { fForeLabel.SetText(text); }
  void EnableBackColorLabel(bool enable) { fBackLabel.Enable(enable); }
  void SetBackColorLabelText(const TXString& text) { fBackLabel.SetText(text); }
  void SetForeColor(const AttributeColor& color) override;
  void EnableForeColor(bool enable) override { fFore.Enable(enable); }
  void SetBackColor(const AttributeColor& color) override;
  void EnableBackColor(bool enable) override { fBack.Enable(enable); }
  bool RouteEvent(TControlID id, int32_t eventData) override;

 private:
  // In this pair the label's ID follows the pop-up's, 53 after 52. In the two colour pairs below
  // the label comes first, 54 before 55 and 56 before 57, so the IDs cannot be derived by one
  // rule.
  YDRightStaticTextCtrl fPatternLabel{53};
  YDFC::YDUI::YDPatternPopupCtrl fPattern{52};
  YDRightStaticTextCtrl fForeLabel{54};
  YDFC::YDUI::YDColorPopupCtrlN fFore{55};
  YDRightStaticTextCtrl fBackLabel{56};
  YDFC::YDUI::YDColorPopupCtrlN fBack{57};
  AttributesFillPatternPresenter* fPresenter;
};

// The hatch, tile, gradient and image sub-panes: label, thumbnail pop-up of
// the kind's resource list and the button that opens the kind's settings.
class AttributesFillResourceView : public AttributesSubView, public IAttributesFillResourceView {
 public:
  // Filled by position in the constants below, so a new or moved member shifts the meaning of the
  // numbers. Pane and control IDs come first, then the help numbers of the pop-up and the button.
  struct IDs {
    TControlID pane, label, popup, button;
    int16_t popupHelp, buttonHelp;
  };
  // Read in order: pane 74, label 58, pop-up 59, button 60, help 9 and 10. From one kind to the
  // next the pane rises by 1, the controls by 3 and the help numbers by 2, which gives tile 75,
  // 61, 62, 63, 11 and 12.
  static constexpr IDs kHatch{74, 58, 59, 60, 9, 10};
  static constexpr IDs kTile{75, 61, 62, 63, 11, 12};
  static constexpr IDs kGradient{76, 64, 65, 66, 13, 14};
  static constexpr IDs kImage{77, 67, 68, 69, 15, 16};
  // Returns a reference, and fIDs is a reference too, so the result must name an object of static
  // lifetime such as the four constants above. A local or temporary would leave the view with a
  // dangling reference.
  static const IDs& IDsOf(FillDialogKind kind);

  // No kind is passed, and the four named subclasses add none, so the choice among the ID sets has
  // to come through the presenter.
  AttributesFillResourceView(ViewBasedDialog& dialog, AttributesFillResourcePresenter* presenter);
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override;
  void SetHelpTexts() override;
  // The index counts within the list loaded by FillFromResourceList, so the list has to be filled
  // first. After a refill an old index may stand for another resource.
  void SelectResource(int32_t index) override { fPopup.SelectIndex(index); }
  void FillFromResourceList(int32_t listId) override;
  void EnablePopup(bool enable) override { fPopup.Enable(enable); }
  void EnableEditButton(bool enable) override { fButton.Enable(enable); }
  // Independent of EnableEditButton: one hides the button, the other only greys it. A hidden
  // button keeps its enabled state, and a shown one can still be disabled.
  void ShowEditButton(bool show) override { fButton.Show(show); }
  void EnableLabel(bool enable) { fLabel.Enable(enable); }
  void SetLabelText(const TXString& text) { fLabel.SetText(text); }
  bool RouteEvent(TControlID id, int32_t eventData) override;

 private:
  // Declared before the three controls because members are initialized in declaration order and
  // the controls take their IDs from here. The base class is built earlier still, so the pane's ID
  // cannot be read through this member.
  const IDs& fIDs;
  YDRightStaticTextCtrl fLabel;
  ThumbnailPopupCtrl fPopup;
  YDFC::YDUI::YDPushButtonCtrl fButton;
  AttributesFillResourcePresenter* fPresenter;
};

// The four resource-fill sub-panes by name.
class AttributesFillHatchView : public AttributesFillResourceView {
 public:
  using AttributesFillResourceView::AttributesFillResourceView;
};
// A type of its own but no new behaviour. The inherited constructor accepts any resource
// presenter, so the caller must pair this view with the tile presenter; the compiler does not
// check the kind.
class AttributesFillTileView : public AttributesFillResourceView {
 public:
  using AttributesFillResourceView::AttributesFillResourceView;
};
class AttributesFillGradientView : public AttributesFillResourceView {
 public:
  using AttributesFillResourceView::AttributesFillResourceView;
};
class AttributesFillImageView : public AttributesFillResourceView {
 public:
  using AttributesFillResourceView::AttributesFillResourceView;
};

// Two pairs of label and pop-up, colour 84 and 85, line weight 86 and 87. In both the label's ID
// comes directly before its pop-up's.
class AttributesPenSolidView : public AttributesSubView, public IAttributesPenSolidView {
 public:
  AttributesPenSolidView(ViewBasedDialog& dialog, AttributesPenSolidPresenter* presenter);
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override;
  void AlignInnerRightEdges(uint16_t group, int16_t mode) override;
  void AlignExtraEdges(uint16_t group, int16_t mode) override;
  void SetHelpTexts() override;
  void SetColor(const AttributeColor& color) override;
  void EnableColor(bool enable) override { fColor.Enable(enable); }
  void SetLineWeight(const AttributeLineWeight& weight) override;
  void EnableLineWeight(bool enable) override { fWeight.Enable(enable); }
  // The labels 84 and 86.
  void EnableColorLabel(bool enable) { fColorLabel.Enable(enable); }
  void SetColorLabelText(const TXString& text) { fColorLabel.SetText(text); }
  void EnableWeightLabel(bool enable) { fWeightLabel.Enable(enable); }
  void SetWeightLabelText(const TXString& text) { fWeightLabel.SetText(text); }
  bool RouteEvent(TControlID id, int32_t eventData) override;

 private:
  YDRightStaticTextCtrl fColorLabel{84};
  YDFC::YDUI::YDColorPopupCtrlN fColor{85};
  YDRightStaticTextCtrl fWeightLabel{86};
  YDFC::YDUI::YDLineWeightPopupCtrl fWeight{87};
  AttributesPenSolidPresenter* fPresenter;
};

// Built like the solid pen view, but with a line style in place of the weight. The colour pop-up
// is a separate control, 89 and not 85, so a colour set in one pen pane does not appear in the
// other by itself.
class AttributesPenDashView : public AttributesSubView, public IAttributesPenDashView {
 public:
  AttributesPenDashView(ViewBasedDialog& dialog, AttributesPenDashPresenter* presenter);
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override;
  void AlignInnerRightEdges(uint16_t group, int16_t mode) override;
  void AlignExtraEdges(uint16_t group, int16_t mode) override;
  void SetHelpTexts() override;
  void SetColor(const AttributeColor& color) override;
  void EnableColor(bool enable) override { fColor.Enable(enable); }
  void SetLineStyle(const AttributeLineStyle& style) override;
  void EnableLineStyle(bool enable) override { fStyle.Enable(enable); }
  // The labels 88 and 90.
  void EnableColorLabel(bool enable) { fColorLabel.Enable(enable); }
  void SetColorLabelText(const TXString& text) { fColorLabel.SetText(text); }
  void EnableStyleLabel(bool enable) { fStyleLabel.Enable(enable); }
  void SetStyleLabelText(const TXString& text) { fStyleLabel.SetText(text); }
  bool RouteEvent(TControlID id, int32_t eventData) override;

 private:
  YDRightStaticTextCtrl fColorLabel{88};
  YDFC::YDUI::YDColorPopupCtrlN fColor{89};
  YDRightStaticTextCtrl fStyleLabel{90};
  YDFC::YDUI::YDLineAttributePopupCtrl fStyle{91};
  AttributesPenDashPresenter* fPresenter;
};

// The construction groups under their header (42, 43, 44), list 45 of the
// given size in characters.
class AttributesConstructionGroupView : public IAttributesConstructionGroupView, public DialogView, public IRoutedView {
 public:
  // The list's size: width and height in characters, and a third value
  // kept with them.
  AttributesConstructionGroupView(ViewBasedDialog& dialog, AttributesConstructionGroupPresenter* presenter,
                                  int16_t width = 20, int16_t height = 50, int16_t third = 0);
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  // The list sits inside the header box, so whoever places the header, which GetMainControl
  // returns, places the list with it.
  void ArrangeControls() override { fHeader.AddFirstGroupControl(fList); }
  void AlignRightEdges(uint16_t group, int16_t mode) override;
  void AlignBottomEdges(uint16_t group, int16_t mode) override;
  void SetEdgeBindings(bool l, bool r, bool t, bool b) override;
  void SetHelpTexts() override;
  YDFC::YDUI::YDControl* GetMainControl() override { return &fHeader; }
  // An event of list 45 with the sign of the host's item code.
  bool RouteEvent(TControlID id, int32_t eventData) override { return RouteListEvent(id, false); }
  // The sign comes as a separate flag because the plain RouteEvent has no room for it: that route
  // drops the event data and passes false. Events whose item code is negative must therefore come
  // through this method.
  bool RouteListEvent(TControlID id, bool negativeItemCode);
  YDFC::YDUI::YDListBrowserCtrl& List() { return fList; }
  int32_t SelectedGroup() const { return fListView.SelectedGroup(); }

  // The list's operations, on list 45 once it is created.
  YDFC::YDUI::YDListBrowserColumn AddColumn(const TXString& header, int32_t width) override {
    return fListView.AddColumn(header, width);
  }
  // The data value stays with the row as its key. The ByData methods below find the row by it,
  // while the others take a position, which shifts when an earlier row is deleted.
  void AddRowWithTexts(const std::vector<TXString>& texts, int32_t data) override {
    fListView.AddRowWithTexts(texts, data);
  }
  void AddRow(const TXString& text, int32_t data) override { fListView.AddRow(text, data); }
  void Enable(bool enable) override { fListView.Enable(enable); }
  void DeleteAllRows() override { fListView.DeleteAllRows(); }
  void SetListFlag934(bool flag) override { fListView.SetListFlag934(flag); }
  bool SetListFlag1093(bool flag) override { return fListView.SetListFlag1093(flag); }
  void SetRowSelection(size_t row, bool select) override { fListView.SetRowSelection(row, select); }
  void SaveColumnSettings(IDialogPreferences& preferences, const TXString& prefix) override { fListView.SaveColumnSettings(preferences, prefix); }
  void LoadColumnSettings(IDialogPreferences& preferences, const TXString& prefix) override { fListView.LoadColumnSettings(preferences, prefix); }
  void SetCellColorByData(int32_t data, size_t column, const ListCellColour& colour) override { fListView.SetCellColorByData(data, column, colour); }
  void SetCellStyleByData(int32_t data, size_t column, int32_t style) override { fListView.SetCellStyleByData(data, column, style); }
  void SetCellTextByData(int32_t data, size_t column, const TXString& text) override { fListView.SetCellTextByData(data, column, text); }
  void SetCellColor(size_t row, size_t column, const ListCellColour& colour) override { fListView.SetCellColor(row, column, colour); }
  void SetCellStyle(size_t row, size_t column, int32_t style) override { fListView.SetCellStyle(row, column, style); }
  void SetCellText(size_t row, size_t column, const TXString& text) override { fListView.SetCellText(row, column, text); }
  void SetOption420(bool flag) override { fListView.SetOption420(flag); }
  void ClearSelection() override { fListView.ClearSelection(); }
  void SetTexts1421(const TXString& text, const TXString& secondText) override { fListView.SetTexts1421(text, secondText); }
  void SetCellImage(int32_t image, size_t row, size_t column) override { fListView.SetCellImage(image, row, column); }
  // A miss is reported through found, since an unsigned row has no negative value to signal it.
  // Test found before using row.
  size_t FindRowByData(int32_t data, bool& found, size_t& row) override { return fListView.FindRowByData(data, found, row); }
  void SelectRowByData(int32_t data, bool select) override { fListView.SelectRowByData(data, select); }
  // Rows behind the deleted one move up, so positions fetched earlier, for instance with
  // FindRowByData, have to be fetched again.
  void DeleteRowByData(int32_t data) override { fListView.DeleteRowByData(data); }
  void GetSortColumn(size_t& column, int32_t& state) override { fListView.GetSortColumn(column, state); }
  void SetSortState(size_t column, int32_t state) override { fListView.SetSortState(column, state); }

 private:
  YDHeaderBoxCtrl fHeader;
  YDFC::YDUI::YDListBrowserCtrl fList{45};
  // Declared after fList, so the list control exists when this object is built and is destroyed
  // only after it. Swapping the two would break that order.
  AttributesConstructionGroupListView fListView;
  AttributesConstructionGroupPresenter* fPresenter;
  // Width, height and the third value in the order of the constructor's arguments: 20, 50 and 0
  // when none are given.
  int16_t fSize[3];
};

// Pane 2 of the settings dialog.
class ShelfAttributesView : public DialogView, public IShelfAttributesView, public IRoutedView {
 public:
  ShelfAttributesView(ViewBasedDialog& dialog, ShelfAttributesPresenter* presenter);

  // The view is borrowed, not owned, and fGroups is null until this is called. The same holds for
  // the two swap views and the symbol preview.
  void SetConstructionGroupView(AttributesConstructionGroupView* view) { fGroups = view; }
  void SetFillSwapView(AttributesSwapView* view) { fFillSwap = view; }
  void SetPenSwapView(AttributesSwapView* view) { fPenSwap = view; }
  // In the order none, solid, pattern, hatch, tile, gradient, image.
  void AddFillView(AttributesSubView* view) { fFillViews.push_back(view); }
  // In the order none, solid, dash.
  void AddPenView(AttributesSubView* view) { fPenViews.push_back(view); }
  void SetSymbolPreviewView(SymbolPreviewView* view) { fPreview = view; }
  SymbolPreviewView* GetSymbolPreviewView() const { return fPreview; }

  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override;
  void ArrangeControls() override;
  void AlignOwnControls() override;
  void AlignRightEdges(uint16_t group, int16_t mode) override;
  void AlignBottomEdges(uint16_t group, int16_t mode) override;
  void SetEdgeBindings(bool l, bool r, bool t, bool b) override;
  void SetHelpTexts() override;
  YDFC::YDUI::YDControl* GetMainControl() override { return &fPane; }
  YDFC::YDUI::YDControl* GetPaneControl() override { return &fPane; }
  // Carries no sign of the item code. A caller that knows the sign needs the overload below, or
  // the group list cannot tell the two cases apart.
  bool RouteEvent(TControlID id, int32_t eventData) override;
  // As above; the group list reads the sign of the host's item code.
  bool RouteEvent(TControlID id, int32_t eventData, bool negativeItemCode);

  // Moves the pull-down only. The matching sub-pane is shown by the swap view's SelectPane, so a
  // change of style needs both calls to keep chooser and pane in step. The index is cut to 16
  // bits: 70000 would become 4464.
  void SelectFillStyle(int32_t index) override { fFill.SelectItem(int16_t(index)); }
  void SelectPenStyle(int32_t index) override { fPen.SelectItem(int16_t(index)); }
  void SelectTextureMode(int32_t index) override { fTextureMode.SelectItem(int16_t(index)); }
  void SetTextureList(int32_t listId) override;
  // Counts within the list given to SetTextureList, so that call comes first.
  void SelectTexture(int32_t index) override { fTexture.SelectIndex(index); }
  void EnableTexture(bool enable) override { fTexture.Enable(enable); }
  void EnableChoosers(bool enable) override;
  // Selects by name and not by index, unlike the pull-downs above, so the order of the class
  // entries does not matter here.
  void SetClassText(const TXString& name) override { fClass.SelectClass(name); }
  void AddClassEntry(const TXString& text) override;
  void FillChoices() override;

 private:
  ViewBasedDialog& fOwner;
  ShelfAttributesPresenter* fPresenter;
  YDFC::YDUI::YDChooseClassPopupCtrl fClass{47};
  YDFC::YDUI::YDPullDownMenuCtrl fFill{49};
  YDFC::YDUI::YDPullDownMenuCtrl fPen{83};
  YDFC::YDUI::YDPullDownMenuCtrl fTextureMode{93};
  ThumbnailPopupCtrl fTexture{94};
  YDFC::YDUI::YDSwapPaneCtrl fPane{17};
  YDHeaderBoxCtrl fHeader;
  // Each label's ID is one below that of the control it names: 46 for class 47, 48 for fill 49, 82
  // for pen 83 and 92 for texture mode 93. The thumbnail pop-up 94 has no label of its own.
  YDRightStaticTextCtrl fClassLabel{46}, fFillLabel{48}, fPenLabel{82}, fTextureLabel{92};
  AttributesConstructionGroupView* fGroups = nullptr;
  AttributesSwapView* fFillSwap = nullptr;
  AttributesSwapView* fPenSwap = nullptr;
  // The position in the vector stands for the kind, so the order of the AddFillView calls is part
  // of the contract: solid is at 1 and hatch at 3. The pointers are borrowed.
  std::vector<AttributesSubView*> fFillViews;
  std::vector<AttributesSubView*> fPenViews;
  SymbolPreviewView* fPreview = nullptr;
  // Stays at -1 until a texture list is set.
  int32_t fTextureListId = -1;

  bool RouteOwnEvent(TControlID id, int32_t eventData);
};

}  // namespace Shelving
