// Host routines of layout dialogs and controls that carry no text: creation
// of the value controls, placement, states, values, image pop-ups and the
// rows, columns and cells of list browsers.
//
// Routines whose meaning the host leaves open keep what their setter passed
// under the setter's selector, and their getter answers it (the pairs are
// those the callers name; a getter without a setter answers what a test put
// there, or 0).
#include <algorithm>

#include "ydhost/UIOps.h"

namespace ydhost {
namespace {

using namespace YDFC::Routines::Info;

// Looks the model up anew on each call, so the routines hold no state of their own and follow the
// current host. There must be a current host, because the pointer is used without a test.
UIModel& UI() { return UIModel::Of(*Host::Current()); }

// Reads with find and not with operator[], which would add the missing key. Getters that test for
// a key with count rely on reads leaving the map unchanged.
int64_t Stored(const std::map<int32_t, int64_t>& values, int32_t key, int64_t dflt = 0) {
  auto it = values.find(key);
  return it == values.end() ? dflt : it->second;
}

// ---- creation of controls without a text ----

void CreateColorPopupR(int32_t d, int32_t c, int16_t width) {
  // A negative width is passed on as 0, so -1 and 0 create the same control.
  uiops::Create(UI(), d, c, UIControlKind::ColorPopup, {}, width < 0 ? int16_t(0) : width);
}
void CreateCustomControlR(int32_t d, int32_t c, int16_t width, int16_t height) {
  uiops::Create(UI(), d, c, UIControlKind::Custom, {}, width, height);
}
void CreateEditIntegerR(int32_t d, int32_t c, int32_t value, int16_t widthChars) {
  // The value is kept as the control's text in decimal digits, so -5 becomes "-5". Create can
  // answer null, and then there is nothing to fill.
  if (UIControl* x = uiops::Create(UI(), d, c, UIControlKind::EditInteger, {}, widthChars))
    x->text = FromUtf8(std::to_string(value));
}
void CreateEditRealR(int32_t d, int32_t c, int32_t editKind, double value, int16_t widthChars) {
  if (UIControl* x = uiops::Create(UI(), d, c, UIControlKind::EditReal, {}, widthChars)) {
    // The kind is stored beside the text. The text itself comes from FormatReal, which is given
    // the value alone.
    x->editKind = editKind;
    x->text = FromUtf8(uiops::FormatReal(value));
  }
}
void CreateLineAttributePopupR(int32_t d, int32_t c) { uiops::Create(UI(), d, c, UIControlKind::LineAttributePopup); }
void CreateLineStylePopupR(int32_t d, int32_t c) { uiops::Create(UI(), d, c, UIControlKind::LineStylePopup); }
void CreateLineWeightPopupR(int32_t d, int32_t c) { uiops::Create(UI(), d, c, UIControlKind::LineWeightPopup); }
void CreateListBoxR(int32_t d, int32_t c, int16_t w, int16_t h) {
  uiops::Create(UI(), d, c, UIControlKind::ListBox, {}, w, h);
}
void CreateListBoxNR(int32_t d, int32_t c, int16_t w, int16_t h, bool flag) {
  // The same control as CreateListBoxR makes; the extra flag has no effect here and is only kept
  // under 864 as 0 or 1.
  if (UIControl* x = uiops::Create(UI(), d, c, UIControlKind::ListBox, {}, w, h)) x->values[864] = flag;
}
void CreateListBrowserR(int32_t d, int32_t c, int16_t w, int16_t h) {
  uiops::Create(UI(), d, c, UIControlKind::ListBrowser, {}, w, h);
}
void CreatePatternPopupR(int32_t d, int32_t c) { uiops::Create(UI(), d, c, UIControlKind::PatternPopup); }
bool CreateSeparatorR(int32_t d, int32_t c, int32_t length) {
  UIControl* x = uiops::Create(UI(), d, c, UIControlKind::Separator);
  // A separator has no content of its own, so the general value field holds its length.
  // CreateStandardIconControlR uses the same field for the icon number.
  if (x) x->value = length;
  return x != nullptr;
}
void CreateStandardIconControlR(int32_t d, int32_t c, int32_t icon) {
  if (UIControl* x = uiops::Create(UI(), d, c, UIControlKind::StandardIcon)) x->value = icon;
}
void CreateSwapControlR(int32_t d, int32_t c) { uiops::Create(UI(), d, c, UIControlKind::SwapControl); }
// A swap control's panes are group boxes handed to it one by one.
void AddSwapPaneR(int32_t d, int32_t c, int32_t group) { uiops::AddTabPane(UI(), d, c, group); }
void CreateTabControlR(int32_t d, int16_t c) { uiops::Create(UI(), d, c, UIControlKind::TabControl); }
// Tab panes and swap panes go through the same operation, which is why SelectSwapPaneR and
// SelectTabPaneR can share one as well.
void CreateTabPaneR(int32_t d, int16_t tab, int16_t group) { uiops::AddTabPane(UI(), d, tab, group); }
bool CheckDialogLayoutR(int32_t d) { return uiops::CheckLayout(UI(), d); }

// ---- placement and window ----

bool OffsetItemR(int32_t d, int32_t c, int32_t dx, int32_t dy) { return uiops::OffsetItem(UI(), d, c, dx, dy); }
// The three edge routines differ only in the letter that names the edge; g and m are handed on
// unchanged.
bool AlignBottomR(int32_t d, int32_t c, int16_t g, int16_t m) { return uiops::AlignItemEdge(UI(), d, c, 'B', g, m); }
bool AlignLeftR(int32_t d, int32_t c, int16_t g, int16_t m) { return uiops::AlignItemEdge(UI(), d, c, 'L', g, m); }
bool AlignRightR(int32_t d, int32_t c, int16_t g, int16_t m) { return uiops::AlignItemEdge(UI(), d, c, 'R', g, m); }
bool SetBelowItemR(int32_t d, int32_t r, int32_t c, int16_t indent, int16_t spacing) {
  return uiops::SetBelowItem(UI(), d, r, c, indent, spacing);
}
bool SetRightItemR(int32_t d, int32_t r, int32_t c, int16_t indent, int16_t spacing) {
  return uiops::SetRightItem(UI(), d, r, c, indent, spacing);
}
bool SetFirstGroupItemR(int32_t d, int32_t g, int32_t c) { return uiops::SetFirstGroupItem(UI(), d, g, c); }
bool SetFirstLayoutItemR(int32_t d, int32_t c) { return uiops::SetFirstLayoutItem(UI(), d, c); }
bool SetItemSizeR(int32_t d, int32_t c, int32_t w, int32_t h) { return uiops::SetItemSize(UI(), d, c, w, h); }
void SetEdgeBindingR(int32_t d, int32_t c, bool l, bool r, bool t, bool b) {
  uiops::SetEdgeBinding(UI(), d, c, l, r, t, b);
}
// Each output may be null and is then left out. When there is no rectangle the answer is false and
// no output is written, so the caller's values stay.
bool GetItemRectR(int32_t d, int32_t c, int32_t* left, int32_t* top, int32_t* right, int32_t* bottom) {
  UIRect r;
  if (!uiops::GetItemRect(UI(), d, c, r)) return false;
  if (left) *left = r.left;
  if (top) *top = r.top;
  if (right) *right = r.right;
  if (bottom) *bottom = r.bottom;
  return true;
}
// A scrollable self-drawn control answers its scroll offsets; any other
// control its position in the dialog.
void GetControlPositionR(int32_t d, int32_t c, int32_t* left, int32_t* top) {
  // Live and Find are used for this first look, and a missing control simply falls through to
  // GetItemRect below, which decides what happens then.
  const UIControl* control = UI().Live(d) ? UI().Live(d)->Find(c) : nullptr;
  // The scroll branch needs scroll.set, which SetControlScrollInfoR turns on. A custom control
  // placed at 10,10 answers 10,10 before that, and 40,0 once its offsets are set to 40 and 0.
  if (control && control->kind == UIControlKind::Custom && control->scroll.set) {
    if (left) *left = control->scroll.x;
    if (top) *top = control->scroll.y;
    return;
  }
  UIRect r;
  if (!uiops::GetItemRect(UI(), d, c, r)) return;
  if (left) *left = r.left;
  if (top) *top = r.top;
}
// The scroll bars of a self-drawn control: content size, offsets (kept
// within the content) and line step; the last three values are fixed.
void SetControlScrollInfoR(int32_t d, int32_t c, int32_t width, int32_t height, int32_t x, int32_t y, int32_t line,
                           uint8_t, uint8_t, uint8_t) {
  UIControl* control = UI().Control(d, c);
  if (!control) return;
  // Other kinds are refused before anything is written, so their scroll fields stay as they were.
  if (control->kind != UIControlKind::Custom) {
    UI().GetHost().Violation("scroll information for control " + std::to_string(c) + ", which draws nothing itself");
    return;
  }
  auto& s = control->scroll;
  s.set = true;
  // The sizes are raised to at least 0 before the offsets are clamped, because std::clamp needs an
  // upper bound that is not below the lower one. A width of 200 with x 250 gives x 200; a width of
  // -5 gives width 0 and x 0.
  s.contentWidth = std::max(width, 0);
  s.contentHeight = std::max(height, 0);
  s.x = std::clamp(x, 0, s.contentWidth);
  s.y = std::clamp(y, 0, s.contentHeight);
  s.line = line;
}
bool GetLayoutDialogPositionR(int32_t d, int16_t* left, int16_t* top, int16_t* right, int16_t* bottom) {
  UIDialog* x = UI().Live(d);
  if (!x) return false;
  int16_t w = x->Width(), h = x->Height();
  if (left) *left = x->left;
  if (top) *top = x->top;
  // The right and bottom edges are not stored but worked out from the position and the current
  // size: left 100 and width 300 give right 400. The sum is cut to 16 bits.
  if (right) *right = int16_t(x->left + w);
  if (bottom) *bottom = int16_t(x->top + h);
  return true;
}
bool SetLayoutDialogPositionR(int32_t d, int16_t left, int16_t top) {
  UIDialog* x = UI().Live(d);
  // Moving a dialog writes only its corner. The size stays, so the right and bottom edges answered
  // later move along with it.
  if (!x) return false;
  x->left = left;
  x->top = top;
  return true;
}
void GetLayoutDialogSizeR(int32_t d, int16_t* width, int16_t* height) {
  UIDialog* x = UI().Live(d);
  if (!x) return;
  if (width) *width = x->Width();
  if (height) *height = x->Height();
}
void SetLayoutDialogSizeR(int32_t d, int16_t width, int16_t height) {
  if (UIDialog* x = UI().Live(d)) {
    // Stores the size in the fields, while the getters above ask Width() and Height(). Anything
    // that changes how those two work out their answer also changes what is read back after this
    // call.
    x->width = width;
    x->height = height;
  }
}
bool RefreshItemR(int32_t d, int32_t c) {
  UIControl* x = UI().Control(d, c);
  // Nothing is drawn. The refreshes are counted under the routine's number, starting from 0, so
  // three calls leave 3 there.
  if (x) ++x->values[1269];
  return x != nullptr;
}

// ---- states ----

void EnableItemR(int32_t d, int32_t c, bool enable) { uiops::EnableItem(UI(), d, c, enable); }
void ShowItemR(int32_t d, int32_t c, bool show) { uiops::ShowItem(UI(), d, c, show); }
// Asking whether an item is enabled or visible is how a dialog looks for
// the controls it has (a focus search walks ids): an id without a control
// answers false, as the host does, and is no misuse.
bool IsItemEnabledR(int32_t d, int32_t c) {
  // Live can answer null, so the dialog is tested before Find is called on it. A missing dialog
  // and a missing control both end as false.
  UIDialog* dialog = UI().Live(d);
  UIControl* x = dialog ? dialog->Find(c) : nullptr;
  return x && x->enabled;
}
bool IsItemVisibleR(int32_t d, int32_t c) {
  UIDialog* dialog = UI().Live(d);
  UIControl* x = dialog ? dialog->Find(c) : nullptr;
  return x && x->visible;
}
void SetItemFlagR(int32_t d, int32_t c, bool flag) {
  if (UIControl* x = UI().Control(d, c)) x->hostFlag = flag;
}
// The KX item-enabling code announces an item whose state it changed.
void ItemStateChangedR(int32_t d, int32_t c) { UI().Control(d, c); }
// Unlike IsItemEnabledR this goes through Control, which reports a missing control as a violation.
// It is therefore no quiet way to probe for ids.
bool ItemKnownR(int32_t d, int32_t c) { return UI().Control(d, c) != nullptr; }
int32_t DialogValueR(int32_t d) {
  UIDialog* x = UI().Live(d);
  // The value is kept on the dialog and not on a control. It is 0 both for a dialog that isn't
  // live and for one with nothing under 1224.
  return x ? int32_t(Stored(x->values, 1224)) : 0;
}
void SetBooleanItemR(int32_t d, int32_t c, bool value) { uiops::SetBooleanItem(UI(), d, c, value); }
void GetBooleanItemR(int32_t d, int32_t c, bool* value) {
  bool v = false;
  // The caller's variable is written only when the item could be read; otherwise it keeps what it
  // held before the call.
  if (uiops::GetBooleanItem(UI(), d, c, v) && value) *value = v;
}
void SelectEditTextR(int32_t d, int32_t c) {
  // Selecting the text has no visible effect to keep, so the calls are counted under 610.
  if (UIControl* x = UI().Control(d, c)) ++x->values[610];
}

// ---- values ----

void SetEditIntegerR(int32_t d, int32_t c, int32_t value) { uiops::SetEditInteger(UI(), d, c, value); }
bool GetEditIntegerR(int32_t d, int32_t c, int32_t* value) {
  int32_t v = 0;
  // The value is read into a local first, so a failed read leaves the caller's variable alone. A
  // null output still gives true when the item can be read.
  if (!uiops::GetEditInteger(UI(), d, c, v)) return false;
  if (value) *value = v;
  return true;
}
void SetEditRealR(int32_t d, int32_t c, int16_t kind, double value) { uiops::SetEditReal(UI(), d, c, kind, value); }
bool GetEditRealR(int32_t d, int32_t c, int16_t kind, double* value) {
  double v = 0;
  if (!uiops::GetEditReal(UI(), d, c, v)) return false;
  if (value) *value = v;
  return true;
}
void GetChoiceCountR(int32_t d, int32_t c, int16_t* count) {
  // With a null output the model isn't asked at all, so no count is made and nothing can be
  // reported.
  if (count) *count = uiops::ChoiceCount(UI(), d, c);
}
void DeleteAllItemsR(int32_t d, int32_t c) { uiops::DeleteAllChoices(UI(), d, c); }
void DeleteChoiceR(int32_t d, int32_t c, int16_t index) { uiops::DeleteChoice(UI(), d, c, index); }
void SelectChoiceR(int32_t d, int32_t c, int16_t index, bool select) { uiops::SelectChoice(UI(), d, c, index, select); }
void GetSelectedChoiceIndexR(int32_t d, int32_t c, int32_t* index) {
  if (index) *index = uiops::SelectedChoice(UI(), d, c);
}
// Looks up an index by a 16-bit value; the host keeps no such table, so the
// output keeps the caller's "not found".
void LookupIndexR(int32_t d, int32_t c, int16_t value, int32_t* index) { UI().Control(d, c); }
void ListBoxValueR(int32_t d, int32_t c, int32_t value) {
  if (UIControl* x = UI().Control(d, c)) x->values[775] = value;
}
void ListBoxResetR(int32_t d, int32_t c) {
  // Erasing the key is different from storing 0: afterwards the list box has no value under 775,
  // as before the first ListBoxValueR.
  if (UIControl* x = UI().Control(d, c)) x->values.erase(775);
}
bool PullDownFlagR(int32_t d, int32_t c) {
  UIControl* x = UI().Control(d, c);
  // False for a missing control, for a missing key and for a stored 0, so a caller can't tell
  // these three apart.
  return x && Stored(x->values, 1448) != 0;
}
void SelectSwapPaneR(int32_t d, int32_t c, int32_t pane) { uiops::SelectPane(UI(), d, c, pane); }
void SelectTabPaneR(int32_t d, int32_t c, int32_t pane) { uiops::SelectPane(UI(), d, c, pane); }
int32_t GetSelectedTabPaneR(int32_t d, int32_t c) { return uiops::SelectedPane(UI(), d, c); }

// Gives the control if it has the kind asked for, or the second kind. The second defaults to
// Generic, so a generic control passes wherever a caller names one kind only; a caller that names
// two, as the line weight routines do, shuts generic controls out. Any other kind is a violation
// and gives null, and the message names the first kind alone.
UIControl* OfKind(int32_t d, int32_t c, UIControlKind kind, UIControlKind other = UIControlKind::Generic) {
  UIControl* x = UI().Control(d, c);
  if (x && x->kind != kind && x->kind != other) {
    UI().GetHost().Violation("control " + std::to_string(c) + " of dialog " + std::to_string(d) + " is a " +
                             UIKindName(x->kind) + ", not a " + UIKindName(kind));
    return nullptr;
  }
  return x;
}
void GetColorButtonR(int32_t d, int32_t c, RGBColor* color) {
  UIControl* x = OfKind(d, c, UIControlKind::ColorButton);
  // The colour is written only for a control of the right kind, so the caller should set a default
  // before the call.
  if (x && color) *color = x->rgb;
}
void SetColorButtonR(int32_t d, int32_t c, const RGBColor& color) {
  if (UIControl* x = OfKind(d, c, UIControlKind::ColorButton)) x->rgb = color;
}
void GetColorChoiceR(int32_t d, int32_t c, int16_t* index) {
  UIControl* x = OfKind(d, c, UIControlKind::ColorPopup);
  if (x && index) *index = x->colorIndex;
}
void SetColorChoiceR(int32_t d, int32_t c, int16_t index) {
  if (UIControl* x = OfKind(d, c, UIControlKind::ColorPopup)) x->colorIndex = index;
}
void GetLineWeightChoiceR(int32_t d, int32_t c, int16_t* weight) {
  // A line attribute pop-up also carries a line weight, in the same field, so both kinds are
  // accepted. The setter below must accept the same pair.
  UIControl* x = OfKind(d, c, UIControlKind::LineWeightPopup, UIControlKind::LineAttributePopup);
  if (x && weight) *weight = x->lineWeight;
}
void SetLineWeightChoiceR(int32_t d, int32_t c, int16_t weight) {
  if (UIControl* x = OfKind(d, c, UIControlKind::LineWeightPopup, UIControlKind::LineAttributePopup))
    x->lineWeight = weight;
}
void GetPatternChoiceR(int32_t d, int32_t c, int16_t* pattern, int16_t* v2, int16_t* v3) {
  UIControl* x = OfKind(d, c, UIControlKind::PatternPopup);
  // The three values belong together: without the control none of them is written, and with it
  // each output that isn't null gets its place in the array.
  if (!x) return;
  if (pattern) *pattern = x->pattern[0];
  if (v2) *v2 = x->pattern[1];
  if (v3) *v3 = x->pattern[2];
}
void SetPatternChoiceR(int32_t d, int32_t c, int16_t pattern, int16_t v2, int16_t v3) {
  if (UIControl* x = OfKind(d, c, UIControlKind::PatternPopup)) {
    x->pattern[0] = pattern;
    x->pattern[1] = v2;
    x->pattern[2] = v3;
  }
}
void GetMarkerChoiceR(int32_t d, int32_t c, int16_t* m1, uint8_t* m2, double* m3, double* m4, uint8_t* m5,
                      double* m6) {
  // The order of the outputs, from style to thickness, is the order in which SetMarkerChoiceR
  // passes its values. Both routines have to change together.
  UIControl* x = OfKind(d, c, UIControlKind::MarkerPopup);
  if (!x) return;
  if (m1) *m1 = x->marker.style;
  if (m2) *m2 = x->marker.angle;
  if (m3) *m3 = x->marker.size;
  if (m4) *m4 = x->marker.width;
  if (m5) *m5 = x->marker.thicknessBasis;
  if (m6) *m6 = x->marker.thickness;
}
void SetMarkerChoiceR(int32_t d, int32_t c, int16_t m1, uint8_t m2, double m3, double m4, uint8_t m5, double m6) {
  // The braces fill the struct in the order its members are declared, so the style is replaced as
  // a whole and reordering those members would mix up the values.
  if (UIControl* x = OfKind(d, c, UIControlKind::MarkerPopup)) x->marker = SMarkerStyle{m1, m2, m3, m4, m5, m6};
}

// ---- image pop-ups: items counted from 1 ----

int32_t InsertImagePopupResourceR(int32_t d, int32_t c, int32_t listID, int32_t index) {
  UIControl* x = OfKind(d, c, UIControlKind::ImagePopup);
  // Index values start at 1, so 0 and negative ones are refused and the list stays as it is.
  if (!x || index < 1) return 0;
  // Only the item value is kept; the list number is not stored here. The matching entry in
  // imageRows is added later by SyncRows, as a plain row. The answer is the new count, which is
  // also the item's position: the first insertion gives 1.
  x->imageItems.push_back(index);
  return int32_t(x->imageItems.size());
}
int16_t GetNumImagePopupItemsR(int32_t d, int32_t c) {
  UIControl* x = OfKind(d, c, UIControlKind::ImagePopup);
  // -1 means there is no such pop-up, while 0 is an empty one. The count is cut to 16 bits.
  return x ? int16_t(x->imageItems.size()) : int16_t(-1);
}
int16_t GetImagePopupSelectedItemR(int32_t d, int32_t c) {
  UIControl* x = OfKind(d, c, UIControlKind::ImagePopup);
  return x ? x->imageSelected : int16_t(0);
}
bool SetImagePopupSelectedItemR(int32_t d, int32_t c, int16_t item) {
  UIControl* x = OfKind(d, c, UIControlKind::ImagePopup);
  // Only positions from 1 to the number of items are taken, so this routine can't clear a
  // selection. On a refusal the earlier selection stays.
  if (!x || item < 1 || item > int32_t(x->imageItems.size())) return false;
  x->imageSelected = item;
  return true;
}
int16_t GetImagePopupObjectItemIndexR(int32_t d, int32_t c, int32_t value) {
  UIControl* x = OfKind(d, c, UIControlKind::ImagePopup);
  if (!x) return 0;
  // Finds the first item with the value and answers its position from 1. In items 4, 9, 4 the
  // value 4 gives 1 and the value 9 gives 2. No match gives 0, which is never a position.
  for (size_t i = 0; i < x->imageItems.size(); ++i)
    if (x->imageItems[i] == value) return int16_t(i + 1);
  return 0;
}
int32_t ImagePopupItemValueR(int32_t d, int32_t c, int16_t index) {
  UIControl* x = OfKind(d, c, UIControlKind::ImagePopup);
  if (!x || index < 1 || index > int32_t(x->imageItems.size())) return 0;
  // Answers the stored number as it is. The GetImagePopupObject handler differs: for an item from
  // a resource list it looks up the document resource by name.
  return x->imageItems[size_t(index - 1)];
}
bool ImagePopupItemFlagR(int32_t d, int32_t c, int16_t index) {
  UIControl* x = OfKind(d, c, UIControlKind::ImagePopup);
  // This tests only whether the position exists; no flag is kept for an item.
  return x && index >= 1 && index <= int32_t(x->imageItems.size());
}

// ---- list browsers ----

UIListBrowser* L(int32_t d, int32_t c) { return UI().List(d, c); }
// Columns are numbered from 0. A bad number is reported here, so callers need only test for null.
// The pointer leads into the list's own columns and must not be kept across a call that adds or
// deletes columns.
UIListColumn* Column(int32_t d, int32_t c, int32_t column) {
  UIListBrowser* l = L(d, c);
  if (!l) return nullptr;
  if (!l->ValidColumn(column)) {
    UI().GetHost().Violation("list browser " + std::to_string(c) + " has no column " + std::to_string(column));
    return nullptr;
  }
  return &l->columns[size_t(column)];
}
// The single way to a cell for the routines below. A missing list and a missing cell both give
// null, but the violation raised here is for the cell only.
UIListCell* Cell(int32_t d, int32_t c, int32_t row, int32_t column) {
  UIListBrowser* l = L(d, c);
  if (!l) return nullptr;
  UIListCell* cell = l->Cell(row, column);
  if (!cell)
    UI().GetHost().Violation("list browser " + std::to_string(c) + " has no cell " + std::to_string(row) + "," +
                             std::to_string(column));
  return cell;
}

bool DeleteAllListBrowserItemsR(int32_t d, int32_t c) {
  UIListBrowser* l = L(d, c);
  // Only the rows go. The columns stay with their widths, stored values and data items.
  if (l) l->rows.clear();
  return l != nullptr;
}
bool DeleteListBrowserColumnR(int32_t d, int32_t c, int16_t column) {
  UIListBrowser* l = L(d, c);
  // The range check is left to DeleteColumn, whose answer is passed on. Unlike Column, nothing is
  // reported here for a bad number.
  return l && l->DeleteColumn(column);
}
bool DeleteListBrowserItemR(int32_t d, int32_t c, int16_t row) {
  UIListBrowser* l = L(d, c);
  return l && l->DeleteRow(row);
}
int32_t GetListBrowserColumnCountR(int32_t d, int32_t c) {
  UIListBrowser* l = L(d, c);
  // -1 stands for a missing list, so that 0 can mean a list without columns.
  return l ? int32_t(l->columns.size()) : -1;
}
int16_t GetListBrowserItemCountR(int32_t d, int32_t c) {
  UIListBrowser* l = L(d, c);
  return l ? int16_t(l->rows.size()) : int16_t(-1);
}
bool SetListBrowserColumnWidthR(int32_t d, int32_t c, int16_t from, int16_t to, int16_t width) {
  UIListBrowser* l = L(d, c);
  // Both ends are checked before the first write, so a bad range changes no column at all. The
  // range includes both ends: 1 to 3 sets three columns.
  if (!l || from > to || !l->ValidColumn(from) || !l->ValidColumn(to)) return false;
  // The counter is wider than the 16-bit arguments, so it can pass the largest value of "to" and
  // end the loop.
  for (int32_t i = from; i <= to; ++i) l->columns[size_t(i)].width = width;
  return true;
}
bool GetListBrowserColumnWidthR(int32_t d, int32_t c, int16_t column, int16_t* width) {
  UIListColumn* col = Column(d, c, column);
  if (!col) return false;
  if (width) *width = col->width;
  return true;
}
bool SetListBrowserSelectionR(int32_t d, int32_t c, int16_t first, int16_t last, bool select) {
  UIListBrowser* l = L(d, c);
  if (!l || first > last || !l->ValidRow(first) || !l->ValidRow(last)) return false;
  // Only the rows from first to last are touched. Rows outside keep their state, so a caller that
  // wants just this range selected must clear the others first.
  for (int32_t r = first; r <= last; ++r) l->rows[size_t(r)].selected = select;
  return true;
}
bool IsListBrowserItemSelectedR(int32_t d, int32_t c, int16_t row) {
  UIListBrowser* l = L(d, c);
  // A row number outside the list is simply not selected; ValidRow has to come before the access,
  // which has no check of its own.
  return l && l->ValidRow(row) && l->rows[size_t(row)].selected;
}
bool GetListBrowserEventInfoR(int32_t d, int32_t c, int32_t* type, int32_t* row, int32_t* column) {
  UIListBrowser* l = L(d, c);
  // Without a valid event the outputs are not written. Reading does not use the event up: the same
  // one is answered again until something else changes it.
  if (!l || !l->event.valid) return false;
  if (type) *type = l->event.type;
  if (row) *row = l->event.row;
  if (column) *column = l->event.column;
  return true;
}
bool RemoveLBColumnDataItemR(int32_t d, int32_t c, int16_t column, int16_t item) {
  UIListColumn* col = Column(d, c, column);
  // The sign is tested before the conversion to size_t, which would turn -1 into a huge number.
  // Items count from 0, and later ones move down: taking item 1 out of 10, 20, 30 leaves 10, 30.
  if (!col || item < 0 || size_t(item) >= col->dataItems.size()) return false;
  col->dataItems.erase(col->dataItems.begin() + item);
  return true;
}
void RemoveAllLBColumnDataItemsR(int32_t d, int32_t c, int16_t column) {
  if (UIListColumn* col = Column(d, c, column)) col->dataItems.clear();
}

// Cell colours, pattern, image reference and images.
template <UIRGB UIListCell::*Field>
bool SetCellColorR(int32_t d, int32_t c, int32_t row, int32_t column, int32_t r, int32_t g, int32_t b) {
  UIListCell* cell = Cell(d, c, row, column);
  // Field is a member pointer given as a template argument, so one body serves the fill and pen
  // colours. InstallRoutines picks the member for each routine.
  if (cell) cell->*Field = UIRGB{r, g, b};
  return cell != nullptr;
}
template <UIRGB UIListCell::*Field>
bool GetCellColorR(int32_t d, int32_t c, int32_t row, int32_t column, int32_t* r, int32_t* g, int32_t* b) {
  UIListCell* cell = Cell(d, c, row, column);
  // A negative red marks a cell without a colour of its own, and the answer is false with no
  // output written. Black, 0,0,0, is a real colour and gives true. Storing a negative red through
  // the setter has the same effect as having no colour.
  if (!cell || (cell->*Field).red < 0) return false;
  if (r) *r = (cell->*Field).red;
  if (g) *g = (cell->*Field).green;
  if (b) *b = (cell->*Field).blue;
  return true;
}
bool SetCellRefNumberR(int32_t d, int32_t c, int32_t row, int32_t column, int32_t ref) {
  UIListCell* cell = Cell(d, c, row, column);
  if (cell) cell->refNumber = ref;
  return cell != nullptr;
}
bool GetCellRefNumberR(int32_t d, int32_t c, int32_t row, int32_t column, int32_t* ref) {
  UIListCell* cell = Cell(d, c, row, column);
  // A cell that exists gives true even when no number was ever set, so the answer tells about the
  // cell and not about the number.
  if (cell && ref) *ref = cell->refNumber;
  return cell != nullptr;
}
bool SetCellPatternR(int32_t d, int32_t c, int32_t row, int32_t column, int32_t pattern) {
  UIListCell* cell = Cell(d, c, row, column);
  if (cell) cell->pattern = pattern;
  return cell != nullptr;
}
bool GetCellPatternR(int32_t d, int32_t c, int32_t row, int32_t column, int32_t* pattern) {
  UIListCell* cell = Cell(d, c, row, column);
  if (cell && pattern) *pattern = cell->pattern;
  return cell != nullptr;
}
bool SetCellImagesR(int32_t d, int32_t c, int32_t row, int32_t column, int32_t i1, int32_t i2, int32_t i3) {
  UIListCell* cell = Cell(d, c, row, column);
  if (!cell) return false;
  // The three image numbers are replaced together; there is no way here to change one and keep the
  // others.
  cell->images[0] = i1;
  cell->images[1] = i2;
  cell->images[2] = i3;
  return true;
}
bool GetCellImagesR(int32_t d, int32_t c, int32_t row, int32_t column, int32_t* i1, int32_t* i2, int32_t* i3) {
  UIListCell* cell = Cell(d, c, row, column);
  if (!cell) return false;
  if (i1) *i1 = cell->images[0];
  if (i2) *i2 = cell->images[1];
  if (i3) *i3 = cell->images[2];
  return true;
}

// Cell values of open meaning: 999/1002, 1011/1012 (32-bit), 1000/1003
// (8-bit), 1001/1004 (a triple), 925 (16-bit).
template <int32_t Key>
bool SetCellValueR(int32_t d, int32_t c, int32_t row, int32_t column, int32_t value) {
  UIListCell* cell = Cell(d, c, row, column);
  // Key is the number of the setting routine, and the getter is made with the same Key. Values are
  // kept per cell, so two cells never share one.
  if (cell) cell->values[Key] = value;
  return cell != nullptr;
}
template <int32_t Key>
bool GetCellValueR(int32_t d, int32_t c, int32_t row, int32_t column, int32_t* value) {
  UIListCell* cell = Cell(d, c, row, column);
  // The key is tested before it is read, because operator[] would add it with 0 and the next call
  // would then find a value nobody set. False means no cell or nothing stored; a stored 0 gives
  // true.
  if (!cell || !cell->values.count(Key)) return false;
  if (value) *value = int32_t(cell->values[Key]);
  return true;
}
bool SetCellByteR(int32_t d, int32_t c, int32_t row, int32_t column, uint8_t value) {
  UIListCell* cell = Cell(d, c, row, column);
  // The byte widens without loss into the map's 64-bit value, and GetCellByteR narrows it again,
  // so 255 comes back as 255.
  if (cell) cell->values[1000] = value;
  return cell != nullptr;
}
bool GetCellByteR(int32_t d, int32_t c, int32_t row, int32_t column, uint8_t* value) {
  UIListCell* cell = Cell(d, c, row, column);
  if (!cell || !cell->values.count(1000)) return false;
  if (value) *value = uint8_t(cell->values[1000]);
  return true;
}
bool SetCellTripleR(int32_t d, int32_t c, int32_t row, int32_t column, int32_t v1, int32_t v2, int32_t v3) {
  UIListCell* cell = Cell(d, c, row, column);
  if (!cell) return false;
  // The first value takes the routine's own number as its key, and the other two take longer keys
  // built from it. All three are written together, which lets the getter test only the first.
  cell->values[1001] = v1;
  cell->values[100101] = v2;
  cell->values[100102] = v3;
  return true;
}
bool GetCellTripleR(int32_t d, int32_t c, int32_t row, int32_t column, void* o1, void* o2, void* o3) {
  UIListCell* cell = Cell(d, c, row, column);
  if (!cell || !cell->values.count(1001)) return false;
  // The outputs are untyped, but each one that isn't null must point to a 32-bit integer.
  if (o1) *static_cast<int32_t*>(o1) = int32_t(cell->values[1001]);
  if (o2) *static_cast<int32_t*>(o2) = int32_t(cell->values[100101]);
  if (o3) *static_cast<int32_t*>(o3) = int32_t(cell->values[100102]);
  return true;
}
bool SetCellShortR(int32_t d, int32_t c, int16_t row, int16_t column, int16_t value) {
  UIListCell* cell = Cell(d, c, row, column);
  // The shorter row and column numbers widen to what Cell expects, so this reaches the same cells
  // as the 32-bit routines.
  if (cell) cell->values[925] = value;
  return cell != nullptr;
}
// A cell's data (1385 sets, 1386 reads into a 32-bit integer): kept on the
// cell, so it moves with its row when the list is sorted.
bool CellDataR(int32_t d, int32_t c, int32_t row, int32_t column, int32_t value) {
  UIListCell* cell = Cell(d, c, row, column);
  if (cell) cell->values[1385] = value;
  return cell != nullptr;
}
bool GetCellDataR(int32_t d, int32_t c, int32_t row, int32_t column, void* out) {
  UIListCell* cell = Cell(d, c, row, column);
  // Here a null output is a failure, unlike in the other cell getters. A cell without data is not:
  // it gives true and writes 0.
  if (!cell || !out) return false;
  *static_cast<int32_t*>(out) = int32_t(Stored(cell->values, 1385));
  return true;
}

// Column values of open meaning: 931/932, 943/944, 945/946 (16-bit),
// 1038/1039 and 1346 (32-bit), flags 937/936 and 942/941, 997, and readers
// 926, 929, 930, 996, 1116 of what a test put there.
template <int32_t Key>
bool SetColumnShortR(int32_t d, int32_t c, int16_t column, int16_t value) {
  UIListColumn* col = Column(d, c, column);
  // The value belongs to the column and not to a cell, so it doesn't depend on the rows and
  // survives DeleteAllListBrowserItemsR.
  if (col) col->values[Key] = value;
  return col != nullptr;
}
template <int32_t Key>
int16_t GetColumnShortR(int32_t d, int32_t c, int16_t column) {
  UIListColumn* col = Column(d, c, column);
  // 0 is the answer for a missing column as well as for a value never set. GetColumnShort926R
  // keeps the two apart, with -1 for the missing column.
  return col ? int16_t(Stored(col->values, Key)) : int16_t(0);
}
int16_t GetColumnShort926R(int32_t d, int32_t c, int16_t column) {
  UIListColumn* col = Column(d, c, column);
  return col ? int16_t(Stored(col->values, 926)) : int16_t(-1);
}
template <int32_t Key>
bool SetColumnIntR(int32_t d, int32_t c, int32_t column, int32_t value) {
  UIListColumn* col = Column(d, c, column);
  // Shared by 1038 and 1346. Only 1038 has a reader below, which names that key directly.
  if (col) col->values[Key] = value;
  return col != nullptr;
}
bool GetColumnIntR(int32_t d, int32_t c, int32_t column, int32_t* value) {
  UIListColumn* col = Column(d, c, column);
  // Tested with count for the same reason as in GetCellValueR: a column never given a value
  // answers false and must not gain one by being read.
  if (!col || !col->values.count(1038)) return false;
  if (value) *value = int32_t(col->values[1038]);
  return true;
}
template <int32_t Key>
void SetColumnFlagR(int32_t d, int32_t c, int16_t column, bool flag) {
  // The flag is stored as 0 or 1. Clearing it leaves the key with 0, which GetColumnFlagR reads
  // just like a missing key.
  if (UIListColumn* col = Column(d, c, column)) col->values[Key] = flag;
}
void SetColumnFlag997R(int32_t d, int32_t c, int32_t column, bool flag) {
  // Written apart from SetColumnFlagR because this routine takes a 32-bit column number, and the
  // function must match its routine's parameters.
  if (UIListColumn* col = Column(d, c, column)) col->values[997] = flag;
}
template <int32_t Key>
bool GetColumnFlagR(int32_t d, int32_t c, int16_t column) {
  UIListColumn* col = Column(d, c, column);
  return col && Stored(col->values, Key) != 0;
}
template <int32_t Key>
bool ReadColumnShortR(int32_t d, int32_t c, int16_t column, void* in, int16_t* value) {
  UIListColumn* col = Column(d, c, column);
  // The parameter "in" plays no part in the answer. The result depends only on whether something
  // was stored on the column under Key.
  if (!col || !col->values.count(Key)) return false;
  if (value) *value = int16_t(col->values[Key]);
  return true;
}
int32_t ColumnNumberR(int32_t d, int32_t c, int32_t column) {
  UIListColumn* col = Column(d, c, column);
  // -1 stands for a missing column and 0 for one with nothing stored. A stored -1 would look like
  // the missing column.
  return col ? int32_t(Stored(col->values, 996)) : -1;
}
bool ColumnQueryR(int32_t d, int32_t c, int32_t column) {
  UIListColumn* col = Column(d, c, column);
  return col && Stored(col->values, 1116) != 0;
}

// List-browser flags of open meaning: setters 934 (read by 935), 939 (read
// by 938) and the flag setters that answer.
template <int32_t Key>
void SetListFlagR(int32_t d, int32_t c, bool flag) {
  // List flags are kept on the list browser itself, apart from the values of its columns and
  // cells, so the same number could be used in each without a clash.
  if (UIListBrowser* l = L(d, c)) l->flags[Key] = flag;
}
template <int32_t Key>
bool SetListFlagAnsweringR(int32_t d, int32_t c, bool flag) {
  UIListBrowser* l = L(d, c);
  // Does the same as SetListFlagR but tells the caller whether the list exists. The two differ
  // because some of the routines return an answer and others none.
  if (l) l->flags[Key] = flag;
  return l != nullptr;
}
template <int32_t Key>
bool GetListFlagR(int32_t d, int32_t c) {
  UIListBrowser* l = L(d, c);
  return l && Stored(l->flags, Key) != 0;
}
template <int32_t Key>
int32_t GetListNumberR(int32_t d, int32_t c) {
  UIListBrowser* l = L(d, c);
  // Reads the same map as the flags but gives the number itself: a flag set to true would come
  // back as 1, one never set as 0.
  return l ? int32_t(Stored(l->flags, Key)) : -1;
}
// The selection query: the number of selected rows (0 for none), -1 without
// the list.
int32_t ListSelectionR(int32_t d, int32_t c) {
  UIListBrowser* l = L(d, c);
  if (!l) return -1;
  // Counts by walking the rows each time, so it always agrees with what SetListBrowserSelectionR
  // last stored. With rows 0 and 2 selected out of four, the answer is 2.
  return int32_t(std::count_if(l->rows.begin(), l->rows.end(), [](const UIListRow& r) { return r.selected; }));
}
// The list is shown anew; the count of those refreshes is kept under the
// routine's number for whoever checks them.
bool ListRowsChangedR(int32_t d, int32_t c) {
  UIListBrowser* l = L(d, c);
  if (!l) return false;
  ++l->flags[1050];
  return true;
}
bool ListCall1203R(int32_t d, int32_t c, int32_t v1, int32_t v2, bool flag) {
  UIListBrowser* l = L(d, c);
  if (!l) return false;
  // Three arguments under three keys, the routine's number and two longer ones built from it, so
  // none overwrites another.
  l->flags[1203] = v1;
  l->flags[120301] = v2;
  l->flags[120302] = flag;
  return true;
}
int16_t ListCall933R(int32_t d, int32_t c, int16_t kind, int16_t v1, int16_t v2) {
  UIListBrowser* l = L(d, c);
  // The kind and the two values don't affect the answer, which is whatever is stored under 933, or
  // 0.
  return l ? int16_t(Stored(l->flags, 933)) : int16_t(-1);
}
bool ListRangeR(int32_t d, int32_t c, int32_t first, int32_t last) {
  UIListBrowser* l = L(d, c);
  // Only checks that the range lies within the rows, both ends included; the rows are not changed.
  // In a list of four rows, 0 to 3 is true, while 2 to 4 and 3 to 1 are false.
  return l && first <= last && l->ValidRow(first) && l->ValidRow(last);
}
bool ListValueFlagR(int32_t d, int32_t c, int32_t value) {
  UIListBrowser* l = L(d, c);
  // The default lies outside the range of a 32-bit value, so with nothing stored no value matches.
  // With the usual default of 0, asking about 0 would be true on an untouched list.
  return l && Stored(l->flags, 1051, INT64_MIN) == value;
}

void InstallRoutines(Host& host) {
  // Each entry ties a routine to its function. Set takes the function's address, so a changed
  // parameter list above has to keep fitting the routine named here.
  RoutineTable& r = host.Routines();
  r.Set<CreateColorPopup>(&CreateColorPopupR);
  r.Set<CreateCustomControl>(&CreateCustomControlR);
  r.Set<CreateEditInteger>(&CreateEditIntegerR);
  r.Set<CreateEditReal>(&CreateEditRealR);
  r.Set<CreateLineAttributePopup>(&CreateLineAttributePopupR);
  r.Set<CreateLineStylePopup>(&CreateLineStylePopupR);
  r.Set<CreateLineWeightPopup>(&CreateLineWeightPopupR);
  r.Set<CreateListBox>(&CreateListBoxR);
  r.Set<CreateListBoxN>(&CreateListBoxNR);
  r.Set<CreateListBrowser>(&CreateListBrowserR);
  r.Set<CreatePatternPopup>(&CreatePatternPopupR);
  r.Set<CreateSeparator>(&CreateSeparatorR);
  r.Set<CreateStandardIconControl>(&CreateStandardIconControlR);
  r.Set<CreateSwapControl>(&CreateSwapControlR);
  r.Set<Routine967>(&AddSwapPaneR);
  r.Set<CreateTabControl>(&CreateTabControlR);
  r.Set<CreateTabPane>(&CreateTabPaneR);
  r.Set<CheckDialogLayout>(&CheckDialogLayoutR);

  r.Set<OffsetItem>(&OffsetItemR);
  r.Set<AlignItemBottomEdge>(&AlignBottomR);
  r.Set<AlignItemLeftEdge>(&AlignLeftR);
  r.Set<AlignItemRightEdge>(&AlignRightR);
  r.Set<SetBelowItem>(&SetBelowItemR);
  r.Set<SetRightItem>(&SetRightItemR);
  r.Set<SetFirstGroupItem>(&SetFirstGroupItemR);
  r.Set<SetFirstLayoutItem>(&SetFirstLayoutItemR);
  r.Set<SetItemSize>(&SetItemSizeR);
  r.Set<SetEdgeBinding>(&SetEdgeBindingR);
  r.Set<GetItemRect>(&GetItemRectR);
  r.Set<GetControlPosition>(&GetControlPositionR);
  r.Set<Routine1374>(&SetControlScrollInfoR);
  r.Set<GetLayoutDialogPosition>(&GetLayoutDialogPositionR);
  r.Set<SetLayoutDialogPosition>(&SetLayoutDialogPositionR);
  r.Set<GetLayoutDialogSize>(&GetLayoutDialogSizeR);
  r.Set<SetLayoutDialogSize>(&SetLayoutDialogSizeR);
  r.Set<RefreshItem>(&RefreshItemR);

  r.Set<EnableItem>(&EnableItemR);
  r.Set<ShowItem>(&ShowItemR);
  r.Set<IsItemEnabled>(&IsItemEnabledR);
  r.Set<IsItemVisible>(&IsItemVisibleR);
  r.Set<Routine979>(&SetItemFlagR);
  r.Set<Routine1223>(&ItemStateChangedR);
  r.Set<Routine1268>(&ItemKnownR);
  r.Set<Routine1224>(&DialogValueR);
  r.Set<SetBooleanItem>(&SetBooleanItemR);
  r.Set<GetBooleanItem>(&GetBooleanItemR);
  r.Set<SelectEditText>(&SelectEditTextR);

  r.Set<SetEditInteger>(&SetEditIntegerR);
  r.Set<GetEditInteger>(&GetEditIntegerR);
  r.Set<SetEditReal>(&SetEditRealR);
  r.Set<GetEditReal>(&GetEditRealR);
  r.Set<GetChoiceCount>(&GetChoiceCountR);
  r.Set<DeleteAllItems>(&DeleteAllItemsR);
  r.Set<DeleteChoice>(&DeleteChoiceR);
  r.Set<SelectChoice>(&SelectChoiceR);
  r.Set<GetSelectedChoiceIndex>(&GetSelectedChoiceIndexR);
  r.Set<Routine861>(&LookupIndexR);
  r.Set<Routine775>(&ListBoxValueR);
  r.Set<Routine776>(&ListBoxResetR);
  r.Set<Routine1448>(&PullDownFlagR);
  r.Set<SelectSwapPane>(&SelectSwapPaneR);
  r.Set<SelectTabPane>(&SelectTabPaneR);
  r.Set<GetSelectedTabPane>(&GetSelectedTabPaneR);
  r.Set<GetColorButton>(&GetColorButtonR);
  r.Set<SetColorButton>(&SetColorButtonR);
  r.Set<GetColorChoice>(&GetColorChoiceR);
  r.Set<SetColorChoice>(&SetColorChoiceR);
  r.Set<GetLineWeightChoice>(&GetLineWeightChoiceR);
  r.Set<SetLineWeightChoice>(&SetLineWeightChoiceR);
  r.Set<GetPatternChoice>(&GetPatternChoiceR);
  r.Set<SetPatternChoice>(&SetPatternChoiceR);
  r.Set<GetMarkerChoice>(&GetMarkerChoiceR);
  r.Set<SetMarkerChoice>(&SetMarkerChoiceR);

  r.Set<InsertImagePopupResource>(&InsertImagePopupResourceR);
  r.Set<GetNumImagePopupItems>(&GetNumImagePopupItemsR);
  r.Set<GetImagePopupSelectedItem>(&GetImagePopupSelectedItemR);
  r.Set<SetImagePopupSelectedItem>(&SetImagePopupSelectedItemR);
  r.Set<GetImagePopupObjectItemIndex>(&GetImagePopupObjectItemIndexR);
  r.Set<Routine815>(&ImagePopupItemValueR);
  r.Set<Routine814>(&ImagePopupItemFlagR);

  r.Set<DeleteAllListBrowserItems>(&DeleteAllListBrowserItemsR);
  r.Set<DeleteListBrowserColumn>(&DeleteListBrowserColumnR);
  r.Set<DeleteListBrowserItem>(&DeleteListBrowserItemR);
  r.Set<GetListBrowserColumnCount>(&GetListBrowserColumnCountR);
  r.Set<GetListBrowserItemCount>(&GetListBrowserItemCountR);
  r.Set<SetListBrowserColumnWidth>(&SetListBrowserColumnWidthR);
  r.Set<GetListBrowserColumnWidth>(&GetListBrowserColumnWidthR);
  r.Set<SetListBrowserSelection>(&SetListBrowserSelectionR);
  r.Set<IsListBrowserItemSelected>(&IsListBrowserItemSelectedR);
  r.Set<GetListBrowserEventInfo>(&GetListBrowserEventInfoR);
  r.Set<RemoveLBColumnDataItem>(&RemoveLBColumnDataItemR);
  r.Set<RemoveAllLBColumnDataItems>(&RemoveAllLBColumnDataItemsR);
  // The four setters and four getters are one template each; the member named here decides which
  // colour a routine touches, so a setter and its getter must name the same one.
  r.Set<SetLBItemFillForeColor>(&SetCellColorR<&UIListCell::fillFore>);
  r.Set<SetLBItemFillBackColor>(&SetCellColorR<&UIListCell::fillBack>);
  r.Set<SetLBItemPenForeColor>(&SetCellColorR<&UIListCell::penFore>);
  r.Set<SetLBItemPenBackColor>(&SetCellColorR<&UIListCell::penBack>);
  r.Set<GetLBItemFillForeColor>(&GetCellColorR<&UIListCell::fillFore>);
  r.Set<GetLBItemFillBackColor>(&GetCellColorR<&UIListCell::fillBack>);
  r.Set<GetLBItemPenForeColor>(&GetCellColorR<&UIListCell::penFore>);
  r.Set<GetLBItemPenBackColor>(&GetCellColorR<&UIListCell::penBack>);
  r.Set<SetLBItemGradientOrImageRefNumber>(&SetCellRefNumberR);
  r.Set<GetLBItemGradientOrImageRefNumber>(&GetCellRefNumberR);
  r.Set<SetLBItemPatternIndex>(&SetCellPatternR);
  r.Set<GetLBItemPatternIndex>(&GetCellPatternR);
  r.Set<SetLBMultImageIndexes>(&SetCellImagesR);
  r.Set<GetLBMultImageIndexes>(&GetCellImagesR);
  r.Set<Routine999>(&SetCellValueR<999>);
  // A getter is made with the number of its setter and not with its own: 1002 reads what 999
  // stored. With its own number it would look under a key that 999 never writes.
  r.Set<Routine1002>(&GetCellValueR<999>);
  r.Set<Routine1011>(&SetCellValueR<1011>);
  r.Set<Routine1012>(&GetCellValueR<1011>);
  r.Set<Routine1000>(&SetCellByteR);
  r.Set<Routine1003>(&GetCellByteR);
  r.Set<Routine1001>(&SetCellTripleR);
  r.Set<Routine1004>(&GetCellTripleR);
  r.Set<Routine925>(&SetCellShortR);
  r.Set<Routine1385>(&CellDataR);
  r.Set<Routine1386>(&GetCellDataR);
  r.Set<Routine931>(&SetColumnShortR<931>);
  r.Set<Routine932>(&GetColumnShortR<931>);
  r.Set<Routine943>(&SetColumnShortR<943>);
  r.Set<Routine944>(&GetColumnShortR<943>);
  r.Set<Routine945>(&SetColumnShortR<945>);
  r.Set<Routine946>(&GetColumnShortR<945>);
  r.Set<Routine926>(&GetColumnShort926R);
  r.Set<Routine1038>(&SetColumnIntR<1038>);
  r.Set<Routine1039>(&GetColumnIntR);
  r.Set<Routine1346>(&SetColumnIntR<1346>);
  r.Set<Routine937>(&SetColumnFlagR<937>);
  // In this pair the reader has the lower number: 936 reads what 937 set, and likewise 941 reads
  // 942.
  r.Set<Routine936>(&GetColumnFlagR<937>);
  r.Set<Routine942>(&SetColumnFlagR<942>);
  r.Set<Routine941>(&GetColumnFlagR<942>);
  r.Set<Routine997>(&SetColumnFlag997R);
  r.Set<Routine929>(&ReadColumnShortR<929>);
  r.Set<Routine930>(&ReadColumnShortR<930>);
  r.Set<Routine996>(&ColumnNumberR);
  r.Set<Routine1116>(&ColumnQueryR);
  r.Set<Routine934>(&SetListFlagR<934>);
  // 935 reads the flag of 934, and 938 below reads that of 939, both from the flags of the list.
  r.Set<Routine935>(&GetListFlagR<934>);
  r.Set<Routine939>(&SetListFlagR<939>);
  r.Set<Routine938>(&GetListFlagR<939>);
  r.Set<Routine1094>(&SetListFlagAnsweringR<1094>);
  r.Set<Routine1091>(&SetListFlagAnsweringR<1091>);
  r.Set<Routine1075>(&SetListFlagAnsweringR<1075>);
  r.Set<Routine1093>(&SetListFlagAnsweringR<1093>);
  r.Set<Routine1266>(&SetListFlagAnsweringR<1266>);
  r.Set<Routine1054>(&GetListFlagR<1054>);
  r.Set<Routine1092>(&ListSelectionR);
  r.Set<Routine998>(&GetListNumberR<998>);
  r.Set<Routine1050>(&ListRowsChangedR);
  r.Set<Routine1203>(&ListCall1203R);
  r.Set<Routine933>(&ListCall933R);
  r.Set<Routine1202>(&ListRangeR);
  r.Set<Routine1051>(&ListValueFlagR);
}

// Constructing this object hands InstallRoutines to the host under the given name. Unlike the
// resource pop-ups, it names no position in the order.
HostPart partRoutines("ui routines", &InstallRoutines);

}  // namespace
}  // namespace ydhost
