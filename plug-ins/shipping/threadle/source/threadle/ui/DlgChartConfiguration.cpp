/*
 * Lets the user set how a chart node looks: title, dimension, layout, depth, text styles, axes and
 * lines. LoadFromChartData copies a record into the members, OnInitializeContent fills the menus
 * for the chart kind and shows the members in the controls, and OnUpdateUI disables what the
 * current choice rules out. OnDefaultButtonEvent reads the controls back into the members, and
 * SaveToChartData copies those to a record. The members stand between record and controls, so the
 * order is load, show, confirm, save.
 */
#include "threadle/ui/DlgChartConfiguration.h"

#include <cmath>

#include "HostScopes.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXStringArray.h"
#include "threadle/data/ModuleStrings.h"
#include "threadle/data/TextStyles.h"
#include "ydfc/ui/YDAttributeControls.h"
#include "ydfc/ui/YDControls.h"

namespace Threadle::UI {

namespace {

// Shared by the binding of the depth field and by its reading on OK, so that both treat the number
// alike.
constexpr int16_t kEditType = 1;

// The layout variants and label positions of a chart kind (compared without
// case), as string-table keys.
struct KindLists {
  std::vector<const char*> layouts, labels;
};
// A kind that is none of the three gives two empty lists, which leave the layout and label menus
// without items.
KindLists ListsOf(const TXString& kind) {
  if (kind.EqualNoCase(TXString("Pie")))
    return {{"PieChL1", "PieChL2", "PieChL3", "PieChL4"}, {"PieDataLabelsPos1", "PieDataLabelsPos2"}};
  if (kind.EqualNoCase(TXString("Line"))) return {{"LineChL1"}, {"BarLineDataLabelsPos1", "BarLineDataLabelsPos2"}};
  if (kind.EqualNoCase(TXString("Bar")))
    return {{"BarChL1", "BarChL2"}, {"BarLineDataLabelsPos1", "BarLineDataLabelsPos2"}};
  return {};
}

// The old items go first, so filling a menu again does not double them. The order of the keys
// becomes the item index that the chart record stores; reordering a list would change what saved
// charts mean.
void FillKeys(YDFC::YDUI::YDPullDownMenuCtrl* menu, const std::vector<const char*>& keys) {
  if (!menu) return;
  menu->DeleteAllItems();
  for (const char* key : keys) menu->AddItem(ThreadleString(key));
}

void Fill(YDFC::YDUI::YDPullDownMenuCtrl* menu, const TXStringArray& names) {
  if (!menu) return;
  menu->DeleteAllItems();
  for (size_t i = 0; i < names.GetSize(); ++i) menu->AddItem(names.GetAt(i));
}

// The position of the last entry of the list with the name (case ignored);
// keep when none has it.
void IndexOfName(const TXStringArray& names, const TXString& name, int16_t& index) {
  // There is no break, so a later match wins: for the names "A", "b", "B" and the name "B" the
  // index ends as 2.
  for (size_t i = 0; i < names.GetSize(); ++i)
    if (names.GetAt(i).EqualNoCase(name)) index = int16_t(i);
}

}  // namespace

CDlgChartConfiguration::CDlgChartConfiguration(const TXString& chartKind) : fChartKind(chartKind) {}

// Only the indexes of the title and label positions are loaded, not their texts.
// OnDefaultButtonEvent takes the texts from the menus, so a save without it would not carry over
// the texts of the loaded record.
void CDlgChartConfiguration::LoadFromChartData(const Controller::NodeChartData& r) {
  // The host's line-type conversions run inside one bracket.
  THostScopeBracket scope;
  fTitle = r.title;
  fDimension = r.chartDim;
  fLayout = r.layout;
  fDepth = r.depth;
  // -1 (no item chosen) stays the all-ones index, which shows no selection.
  fDimensionIndex = size_t(int64_t(r.chartDimIndex));
  fLayoutIndex = size_t(int64_t(r.layoutIndex));
  fTitleStyleIndex = r.TitleTextStyleIndex;
  fLabelStyleIndex = r.DataLabelsTextStyleIndex;
  fLabelStyle = r.DataLabelsTextStyle;
  fTitleStyle = r.TitleTextStyle;
  fTitleStyleName = r.TitleTextStyleName;
  fLabelStyleName = r.DataLabelsTextStyleName;
  fTitlePositionIndex = r.positionTitleIndex;
  fLabelPositionIndex = r.positionLabelsIndex;
  fInnerLineWeight = r.InnerObjectsLineWeight;
  fGridLineWeight = r.GridLinesLineWeight;
  fShowGridlines = r.showGridlines;
  fShowTitle = r.showTitle;
  fShowDataLabels = r.showDataLabels;
  fShowAxes = r.showAxes;
  fShowAxesTitles = r.showAxesTitles;
  fAxisNameX = r.axisNameX;
  fAxisNameY = r.axisNameY;
  // The line styles are rebuilt from the record's short dash indexes, not from its line style
  // fields; SaveToChartData writes both forms, which keeps them in step.
  fInnerLineStyle = ConvertFromShortValue(int16_t(r.InnerObjectsLineStyleDashIndex));
  fGridLineStyle = ConvertFromShortValue(int16_t(r.GridLinesLineStyleDashIndex));
}

void CDlgChartConfiguration::SaveToChartData(Controller::NodeChartData& r) const {
  // The host's line-type conversions run inside one bracket.
  THostScopeBracket scope;
  r.title = fTitle;
  r.chartDim = fDimension;
  // The all-ones index of an empty selection narrows to -1 here, the reverse of the widening in
  // LoadFromChartData.
  r.chartDimIndex = int16_t(fDimensionIndex);
  r.layout = fLayout;
  r.layoutIndex = int16_t(fLayoutIndex);
  r.depth = fDepth;
  r.DataLabelsTextStyle = fLabelStyle;
  r.TitleTextStyle = fTitleStyle;
  r.DataLabelsTextStyleIndex = fLabelStyleIndex;
  r.TitleTextStyleIndex = fTitleStyleIndex;
  r.TitleTextStyleName = fTitleStyleName;
  r.DataLabelsTextStyleName = fLabelStyleName;
  r.positionTitle = fTitlePosition;
  r.positionTitleIndex = fTitlePositionIndex;
  r.positionLabels = fLabelPosition;
  r.positionLabelsIndex = fLabelPositionIndex;
  r.showGridlines = fShowGridlines;
  r.showTitle = fShowTitle;
  r.showDataLabels = fShowDataLabels;
  r.showAxes = fShowAxes;
  r.showAxesTitles = fShowAxesTitles;
  r.axisNameX = fAxisNameX;
  r.axisNameY = fAxisNameY;
  r.InnerObjectsLineStyle = fInnerLineStyle;
  r.InnerObjectsLineWeight = fInnerLineWeight;
  r.InnerObjectsLineStyleDashIndex = ConvertToShortValue(fInnerLineStyle);
  r.GridLinesLineStyle = fGridLineStyle;
  r.GridLinesLineWeight = fGridLineWeight;
  r.GridLinesLineStyleDashIndex = ConvertToShortValue(fGridLineStyle);
}

EVENT_DISPATCH_MAP_BEGIN(CDlgChartConfiguration)
EVENT_DISPATCH_MAP_END

bool CDlgChartConfiguration::CreateDialogLayout() {
  // The control identifiers used in this class have to match those in this layout. Most code below
  // tests a control for null before using it, so a missing one is passed over.
  return CreateDialogLayoutFromYDR("Threadle/DialogLayout/DlgChartConfiguration.ys");
}

void CDlgChartConfiguration::OnInitializeContent() {
  YDDialog::OnInitializeContent();
  TXString defaultTitle;
  const std::string kind = fChartKind.GetStdString();
  if (kind == "Pie") defaultTitle = ThreadleString("PieChartTitle");
  if (kind == "Line") defaultTitle = ThreadleString("LineChartTitle");
  if (kind == "Bar") defaultTitle = ThreadleString("BarChartTitle");
  // A title that came with the record is kept; the default fills in only for an empty one.
  if (fTitle.IsEmpty()) fTitle = defaultTitle;
  // Zero and negative depths become the default size 10000, and the second test does the same for
  // tiny positive ones such as 1e-14.
  if (fDepth <= 0 || std::fabs(fDepth) <= 1e-13) fDepth = 10000;
  const KindLists lists = ListsOf(fChartKind);
  FillKeys(GetPullDownMenuCtrlByID(kDimension), {"VT1", "VT2"});
  FillKeys(GetPullDownMenuCtrlByID(kLayout), lists.layouts);
  FillKeys(GetPullDownMenuCtrlByID(kTitlePosition), {"TitlePos1", "TitlePos2", "TitlePos3", "TitlePos4"});
  FillKeys(GetPullDownMenuCtrlByID(kLabelPosition), lists.labels);
  // Both style menus get the same list, the two fixed choices first and then the document's
  // styles, so a style index means the same in either.
  TXStringArray styles;
  GetTextStyleNames(styles);
  Fill(GetPullDownMenuCtrlByID(kTitleStyle), styles);
  Fill(GetPullDownMenuCtrlByID(kLabelStyle), styles);
  // The bound values go into the controls filled just now.
  UpdateData(true);
}

void CDlgChartConfiguration::OnUpdateUI() {
  YDDialog::OnUpdateUI();
  if (auto* dimension = GetPullDownMenuCtrlByID(kDimension)) fDimension = dimension->GetSelectedItemText();
  // The test is on the text shown in the menu, so the string-table entry for that variant has to
  // read "3D", in either case. Any other text, or no selection, counts as flat and leaves the line
  // controls enabled.
  const bool flat = !fDimension.EqualNoCase(TXString("3D"));
  for (TControlID id : {kInnerLinesLabel, kInnerLines, kGridLinesLabel, kGridLines}) EnableControl(id, flat);
  // This must follow the loop above, which enables the grid line controls again for a flat chart;
  // in the other order a flat pie chart would offer grid lines.
  if (fChartKind.EqualNoCase(TXString("Pie")))
    for (TControlID id : {kAxisXLabel, kAxisX, kAxisYLabel, kAxisY, kGridLinesLabel, kGridLines, kShowGridlines,
                          kShowAxes, kShowAxesTitles})
      EnableControl(id, false);
}

// Each control is tied to the address of a member, which is how UpdateData in OnInitializeContent
// finds the values to show. The style menus are bound by list position, not by style number.
void CDlgChartConfiguration::OnDDXInitialize() {
  AddDDX_PulldownMenu(kLabelStyle, &fLabelStyleIndex);
  AddDDX_PulldownMenu(kTitleStyle, &fTitleStyleIndex);
  AddDDX_LineAttribsPopup(kInnerLines, &fInnerLineStyle, &fInnerLineWeight);
  AddDDX_LineAttribsPopup(kGridLines, &fGridLineStyle, &fGridLineWeight);
  AddDDX_PulldownMenu(kLayout, &fLayoutIndex);
  AddDDX_PulldownMenu(kDimension, &fDimensionIndex);
  AddDDX_CheckButton(kShowGridlines, &fShowGridlines);
  AddDDX_CheckButton(kShowTitle, &fShowTitle);
  AddDDX_CheckButton(kShowDataLabels, &fShowDataLabels);
  AddDDX_CheckButton(kShowAxes, &fShowAxes);
  AddDDX_CheckButton(kShowAxesTitles, &fShowAxesTitles);
  AddDDX_EditText(kTitle, &fTitle);
  AddDDX_EditReal(kDepth, &fDepth, kEditType);
  AddDDX_PulldownMenu(kTitlePosition, &fTitlePositionIndex);
  AddDDX_PulldownMenu(kLabelPosition, &fLabelPositionIndex);
  AddDDX_EditText(kAxisX, &fAxisNameX);
  AddDDX_EditText(kAxisY, &fAxisNameY);
}

void CDlgChartConfiguration::OnDefaultButtonEvent() {
  // A flag holds only when its box is checked and enabled: the boxes a pie
  // chart disables give false.
  auto flag = [this](TControlID id) {
    auto* box = GetCheckBoxCtrlByID(id);
    return box && box->GetState() && box->IsEnabled();
  };
  fShowGridlines = flag(kShowGridlines);
  fShowTitle = flag(kShowTitle);
  fShowDataLabels = flag(kShowDataLabels);
  fShowAxes = flag(kShowAxes);
  fShowAxesTitles = flag(kShowAxesTitles);
  // A field whose control is not found keeps the value it had before.
  if (auto* c = GetEditTextCtrlByID(kTitle)) fTitle = c->GetEditText();
  if (auto* c = GetEditTextCtrlByID(kAxisX)) fAxisNameX = c->GetEditText();
  if (auto* c = GetEditTextCtrlByID(kAxisY)) fAxisNameY = c->GetEditText();
  if (auto* c = GetEditRealCtrlByID(kDepth)) c->GetEditReal(kEditType, fDepth);
  // Takes text and index from the same selection, so the pair that goes into the record agrees.
  auto menu = [this](TControlID id, TXString& text, int64_t& index) {
    auto* m = GetPullDownMenuCtrlByID(id);
    if (!m) return;
    text = m->GetSelectedItemText();
    index = m->GetSelectedIndex();
  };
  // A pull-down without a selection gives the index -1 (kept as the
  // all-ones index, which the record stores as -1).
  int64_t index = 0;
  menu(kDimension, fDimension, index);
  fDimensionIndex = size_t(index);
  menu(kLayout, fLayout, index);
  fLayoutIndex = size_t(index);
  menu(kTitlePosition, fTitlePosition, index);
  fTitlePositionIndex = int16_t(index);
  menu(kLabelPosition, fLabelPosition, index);
  fLabelPositionIndex = int16_t(index);
  if (auto* m = GetPullDownMenuCtrlByID(kTitleStyle)) fTitleStyleName = m->GetSelectedItemText();
  if (auto* m = GetPullDownMenuCtrlByID(kLabelStyle)) fLabelStyleName = m->GetSelectedItemText();
  // The name is turned into the number the record keeps: -1 for the first fixed choice and for a
  // name no longer found, -2 for the second, otherwise the host's index of the style.
  fTitleStyle = GetTextStyleNumber(fTitleStyleName);
  fLabelStyle = GetTextStyleNumber(fLabelStyleName);
  TXStringArray styles;
  GetTextStyleNames(styles);
  // The list is built in the order of the menus, so the position found is again a menu index: the
  // second fixed choice has the number -2 but the position 1. A name that is not in the list
  // leaves the old index.
  IndexOfName(styles, fTitleStyleName, fTitleStyleIndex);
  IndexOfName(styles, fLabelStyleName, fLabelStyleIndex);
  if (auto* c = GetLineAttributePopupCtrlByID(kInnerLines)) c->GetLineAttribs(fInnerLineStyle, fInnerLineWeight);
  if (auto* c = GetLineAttributePopupCtrlByID(kGridLines)) c->GetLineAttribs(fGridLineStyle, fGridLineWeight);
  // The base class runs last, so whatever it does on OK finds all members already read from the
  // controls.
  YDDialog::OnDefaultButtonEvent();
}

}  // namespace Threadle::UI
