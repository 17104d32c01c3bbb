// The UI model: dialogs, controls, list browsers, their layout and the dump.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <ostream>
#include <sstream>

#include "ydhost/UI.h"
#include "ydhost/Files.h"

#include <sys/stat.h>

namespace ydhost {

// The names are the dump's vocabulary and also appear in placement errors. The switch has no
// default case, so a kind that is not listed falls through to the final "?" instead of stopping
// the dump.
const char* UIKindName(UIControlKind kind) {
  switch (kind) {
    case UIControlKind::PushButton: return "push-button";
    case UIControlKind::StaticText: return "static-text";
    case UIControlKind::CheckBox: return "check-box";
    case UIControlKind::RadioButton: return "radio-button";
    case UIControlKind::EditText: return "edit-text";
    case UIControlKind::EditInteger: return "edit-integer";
    case UIControlKind::EditReal: return "edit-real";
    case UIControlKind::GroupBox: return "group-box";
    case UIControlKind::CheckBoxGroupBox: return "check-box-group";
    case UIControlKind::RadioButtonGroupBox: return "radio-button-group";
    case UIControlKind::ListBox: return "list-box";
    case UIControlKind::PullDown: return "pull-down";
    case UIControlKind::ListBrowser: return "list-browser";
    case UIControlKind::ColorPopup: return "color-popup";
    case UIControlKind::ColorButton: return "color-button";
    case UIControlKind::Slider: return "slider";
    case UIControlKind::MarkerPopup: return "marker-popup";
    case UIControlKind::LineAttributePopup: return "line-attribute-popup";
    case UIControlKind::LineStylePopup: return "line-style-popup";
    case UIControlKind::LineWeightPopup: return "line-weight-popup";
    case UIControlKind::PatternPopup: return "pattern-popup";
    case UIControlKind::ImagePopup: return "image-popup";
    case UIControlKind::TabControl: return "tab-control";
    case UIControlKind::SwapControl: return "swap-control";
    case UIControlKind::Separator: return "separator";
    case UIControlKind::StandardIcon: return "standard-icon";
    case UIControlKind::Custom: return "custom";
    case UIControlKind::Generic: return "generic";
  }
  return "?";
}

// These four kinds carry an on/off state, and the dump prints "state" for them alone. The two
// group boxes count because their title line holds a check box or radio button, although they are
// containers as well.
bool UIControl::IsBoolean() const {
  return kind == UIControlKind::CheckBox || kind == UIControlKind::RadioButton ||
         kind == UIControlKind::CheckBoxGroupBox || kind == UIControlKind::RadioButtonGroupBox;
}

// ---- list browser ----

int32_t UIListBrowser::InsertColumn(int32_t index, const UIText& header, int16_t width) {
  if (index < 0 || index > int32_t(columns.size())) return -1;
  UIListColumn column;
  column.header = header;
  column.width = width;
  columns.insert(columns.begin() + index, std::move(column));
  // Rows may hold fewer cells than there are columns, because Cell() adds them on demand. A row
  // that ends before the new column is left short: with one cell and an insertion at 3 there is
  // nothing to shift.
  for (auto& row : rows)
    if (int32_t(row.cells.size()) >= index) row.cells.insert(row.cells.begin() + index, UIListCell{});
  // The sort mark follows its column: with column 2 sorted, an insertion at 1 makes it 3. An
  // unsorted list has -1, which is below every accepted index and so stays as it is.
  if (sortColumn >= index) ++sortColumn;
  return index;
}

bool UIListBrowser::DeleteColumn(int32_t index) {
  if (!ValidColumn(index)) return false;
  columns.erase(columns.begin() + index);
  // Only rows long enough to have a cell in this column lose one; shorter rows have nothing stored
  // there.
  for (auto& row : rows)
    if (int32_t(row.cells.size()) > index) row.cells.erase(row.cells.begin() + index);
  // Deleting the sorted column leaves the list unsorted, though the rows keep their order.
  // Deleting a column before it moves the mark down, for example from 3 to 2 when column 1 goes.
  if (sortColumn == index)
    sortColumn = -1;
  else if (sortColumn > index)
    --sortColumn;
  return true;
}

int32_t UIListBrowser::InsertRow(int32_t index, const UIText& text) {
  if (index < 0 || index > int32_t(rows.size())) return -1;
  UIListRow row;
  // A row gets at least one cell even when the list has no columns yet, so that the text below has
  // a cell to go into. Cell() relies on the same rule for column 0.
  row.cells.resize(std::max<size_t>(columns.size(), 1));
  row.cells[0].text = text;
  rows.insert(rows.begin() + index, std::move(row));
  return index;
}

bool UIListBrowser::DeleteRow(int32_t index) {
  if (!ValidRow(index)) return false;
  rows.erase(rows.begin() + index);
  return true;
}

// Returns a pointer into the row's own cell vector, or nullptr for a bad position. Inserting,
// deleting or sorting rows or columns can invalidate it, as can a call that grows the same row, so
// use it at once and do not keep it.
UIListCell* UIListBrowser::Cell(int32_t row, int32_t column) {
  if (!ValidRow(row) || column < 0) return nullptr;
  // Column 0 exists as soon as a row does; other columns must have been made.
  if (column > 0 && !ValidColumn(column)) return nullptr;
  auto& cells = rows[size_t(row)].cells;
  // A short row grows up to the requested column, so even a lookup that only reads can lengthen
  // it. The cells in between are default ones.
  if (int32_t(cells.size()) <= column) cells.resize(size_t(column) + 1);
  return &cells[size_t(column)];
}

namespace {
// Accepts a text only if the whole of it is a number, apart from trailing spaces: "12 " parses,
// "12 kg" and the empty text do not. On failure the value in out must not be used.
bool ParseNumber(const std::string& text, double& out) {
  if (text.empty()) return false;
  // strtod sets errno on a range error but does not reset it on success, so an old ERANGE would
  // otherwise reject a good number.
  errno = 0;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  if (end == text.c_str() || errno == ERANGE) return false;
  while (*end == ' ') ++end;
  return *end == 0;
}

std::string Lower(std::string s) {
  // The cast matters because tolower is undefined for negative char values, which the bytes of
  // non-ASCII UTF-8 text can be. Folding works byte by byte, so it is meant for ASCII letters.
  for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}
}  // namespace

// Reorders whole rows, so each row's selection and other cells travel with it. Direction 0 is
// ascending and any other value descending. Returns false, with the rows untouched, when the
// column does not exist.
bool UIListBrowser::Sort(int16_t column, int16_t direction) {
  if (!ValidColumn(column)) return false;
  // A row without a cell in this column sorts as an empty text. The key is returned by reference,
  // so the empty text must be static to outlive the call.
  auto key = [column](const UIListRow& row) -> const UIText& {
    static const UIText empty;
    return size_t(column) < row.cells.size() ? row.cells[size_t(column)].text : empty;
  };
  // Two numbers compare by value, a number comes before a text, and two texts compare without
  // regard to ASCII case. Ascending, "10", "b", "9", "A" becomes "9", "10", "A", "b"; a plain text
  // comparison would put "10" before "9".
  auto less = [&](const UIListRow& a, const UIListRow& b) {
    std::string ta = ToUtf8(key(a)), tb = ToUtf8(key(b));
    double na, nb;
    bool numA = ParseNumber(ta, na), numB = ParseNumber(tb, nb);
    if (numA && numB) return na < nb;
    if (numA != numB) return numA;  // numbers before texts
    return Lower(ta) < Lower(tb);
  };
  // The sort is stable, and descending swaps the comparator's arguments instead of reversing the
  // result. Rows with equal keys therefore keep their present order in both directions, while
  // texts come before numbers when descending.
  if (direction == 0)
    std::stable_sort(rows.begin(), rows.end(), less);
  else
    std::stable_sort(rows.begin(), rows.end(), [&](const UIListRow& a, const UIListRow& b) { return less(b, a); });
  sortColumn = column;
  sortDirection = direction == 0 ? 0 : 1;
  // The column's sort state as routine 996 reports it (1 ascending, -1
  // descending); one column sorts the list at a time.
  for (UIListColumn& other : columns) other.values.erase(996);
  columns[size_t(column)].values[996] = direction == 0 ? 1 : -1;
  return true;
}

// ---- dialog ----

UIControl* UIDialog::Find(int32_t control) {
  for (auto& c : controls)
    if (c->id == control) return c.get();
  return nullptr;
}

const UIControl* UIDialog::Find(int32_t control) const {
  for (const auto& c : controls)
    if (c->id == control) return c.get();
  return nullptr;
}

// A refused control is recorded in the dialog's errors and gives nullptr. The dialog's own ID is
// excluded, so id has to be set before the first control is added.
UIControl* UIDialog::Add(int32_t control, UIControlKind kind) {
  if (control == id) {
    Error("control " + std::to_string(control) + " has the dialog's own ID");
    return nullptr;
  }
  if (Find(control)) {
    Error("control " + std::to_string(control) + " created twice");
    return nullptr;
  }
  controls.push_back(std::make_unique<UIControl>(control, kind));
  UIControl* c = controls.back().get();
  // The list is what marks a control as a list browser later on: UIModel::List and the dump test
  // this pointer and not the kind.
  if (kind == UIControlKind::ListBrowser) c->list = std::make_unique<UIListBrowser>();
  if (kind == UIControlKind::ListBox) c->multiSelect = true;
  return c;
}

namespace {
// These kinds can hold controls. PlaceFirstInGroup accepts no others as a group, and LayoutPass
// sizes them from their members instead of from their text.
bool IsContainer(UIControlKind kind) {
  return kind == UIControlKind::GroupBox || kind == UIControlKind::CheckBoxGroupBox ||
         kind == UIControlKind::RadioButtonGroupBox || kind == UIControlKind::TabControl ||
         kind == UIControlKind::SwapControl;
}
}  // namespace

// Starts the dialog's own chain of controls. Reference 0 stands for the dialog itself, which is
// also what ContainerOf returns for this control and for those placed below or right of it.
bool UIDialog::PlaceFirst(int32_t control) {
  UIControl* c = Find(control);
  if (!c) {
    Error("first item " + std::to_string(control) + " does not exist");
    return false;
  }
  firstItem = control;
  c->placement = UIPlacement::First;
  c->reference = 0;
  return true;
}

// Starts a chain inside a container; later controls join the group simply by being placed next to
// a member. A container may have several first items, and each starts at the same corner, as the
// panes of a tab or swap control do.
bool UIDialog::PlaceFirstInGroup(int32_t groupID, int32_t control) {
  UIControl* g = Find(groupID);
  UIControl* c = Find(control);
  if (!g || !c || g == c) {
    // If both controls are missing, g and c are both null and compare equal. The extra test of g
    // keeps that case from being reported as a control grouped with itself.
    Error("first group item " + std::to_string(control) + " of group " + std::to_string(groupID) +
          (g == c && g ? ": a control is not its own group" : ": no such control"));
    return false;
  }
  if (!IsContainer(g->kind)) {
    Error("control " + std::to_string(groupID) + " is a " + UIKindName(g->kind) + ", which holds no controls");
    return false;
  }
  c->placement = UIPlacement::FirstInGroup;
  c->reference = groupID;
  // For tab and swap controls each first item stands for one pane, and panes are numbered from 0
  // in the order of these calls. Placing the same item again does not add a second pane.
  if (g->kind == UIControlKind::SwapControl || g->kind == UIControlKind::TabControl)
    if (std::find(g->panes.begin(), g->panes.end(), control) == g->panes.end()) g->panes.push_back(control);
  return true;
}

// Both controls must already exist, so a control has to be created before anything is placed next
// to it. The indent counts character widths and the spacing counts steps of 4 units; LayoutPass
// converts them. Cycles are not looked for here, since placing A by B and then B by A passes both
// calls; LayoutPass::Place reports them.
bool UIDialog::PlaceNext(UIPlacement how, int32_t referenceID, int32_t control, int16_t indentValue,
                         int16_t spacingValue) {
  UIControl* r = Find(referenceID);
  UIControl* c = Find(control);
  if (!r || !c || r == c) {
    Error("placing " + std::to_string(control) + " next to " + std::to_string(referenceID) + ": no such control");
    return false;
  }
  c->placement = how;
  c->reference = referenceID;
  c->indent = indentValue;
  c->spacing = spacingValue;
  return true;
}

namespace {
// Fixed measures for the whole layout. Text width is the character count times kCharWidth, without
// any font, so the same dialog gets the same rectangles on every machine.
constexpr int32_t kCharWidth = 7;
constexpr int32_t kLineHeight = 18;
constexpr int32_t kGap = 6;
constexpr int32_t kMargin = 12;
constexpr int32_t kGroupPad = 10;
constexpr int32_t kGroupTitle = 18;
constexpr int32_t kTabRow = 28;
constexpr int32_t kButtonWidth = 80;
constexpr int32_t kButtonHeight = 24;

// Lays a dialog out from its placement relations. Positions are kept local to
// the container (the dialog or a group) first, then made absolute.
class LayoutPass {
 public:
  explicit LayoutPass(UIDialog& d) : fDialog(d) {}

  // The order of the steps matters. Place works in container coordinates, Absolute turns those
  // into dialog coordinates, and only then can Align compare edges of controls from different
  // groups. Items 1 and 2 are left out of the first two steps because the button row places them
  // at the end.
  void Run() {
    for (auto& c : fDialog.controls) c->rect = UIRect{};
    for (auto& c : fDialog.controls)
      if (c->placement != UIPlacement::None && c->id > 2) Place(*c);
    for (auto& c : fDialog.controls)
      if (c->placement != UIPlacement::None && c->id > 2) Absolute(*c);
    Align();
    // The manual offsets come after placement and alignment, so dx and dy move this control alone
    // and not the ones placed relative to it. They still count towards the size of the dialog.
    for (auto& c : fDialog.controls) {
      c->rect.left += c->dx;
      c->rect.right += c->dx;
      c->rect.top += c->dy;
      c->rect.bottom += c->dy;
    }
    // The dialog: its own controls inside margins, the button row below.
    int32_t right = 0, bottom = 0;
    for (auto& c : fDialog.controls) {
      if (c->placement == UIPlacement::None || c->id <= 2) continue;
      right = std::max(right, c->rect.right);
      bottom = std::max(bottom, c->rect.bottom);
    }
    // The width always leaves room for two buttons and three margins, 2 * 80 + 3 * 12 = 196. With
    // controls reaching to 300 it is 312, and with a bottom of 200 the height is 200 + 6 + 24 + 12
    // = 242. A positive width or height set on the dialog replaces the computed one, which is
    // capped to fit int16_t.
    int32_t w = std::max(right + kMargin, 2 * kButtonWidth + 3 * kMargin);
    int32_t h = bottom + kGap + kButtonHeight + kMargin;
    fWidth = fDialog.width > 0 ? fDialog.width : int16_t(std::min<int32_t>(w, 32767));
    fHeight = fDialog.height > 0 ? fDialog.height : int16_t(std::min<int32_t>(h, 32767));
    int32_t x = fWidth - kMargin;
    // The row is filled from the right edge, so Cancel comes first. In a dialog 312 wide Cancel
    // spans 220..300 and OK 134..214. A hidden button still takes its place.
    for (int32_t item : {kUIItemCancel, kUIItemOK}) {
      UIControl* b = fDialog.Find(item);
      if (!b) continue;
      b->rect = UIRect{x - kButtonWidth, fHeight - kMargin - kButtonHeight, x, fHeight - kMargin};
      x -= kButtonWidth + kGap;
    }
  }
  int16_t Width() const { return fWidth; }
  int16_t Height() const { return fHeight; }

 private:
  int32_t GroupOf(const UIControl& c) { return fDialog.ContainerOf(c); }

  // Sizes a control that holds no others. A width in characters replaces the default or text width
  // for the kinds that use it; push buttons, check boxes and radio buttons go by their text only.
  // An edit field without one is 20 * 7 = 140 wide and, with one line, 24 high.
  void NaturalSize(UIControl& c, int32_t& w, int32_t& h) {
    int32_t textWidth = int32_t(c.text.size()) * kCharWidth;
    int32_t chars = c.widthChars > 0 ? c.widthChars * kCharWidth : 0;
    int32_t lines = c.heightLines > 0 ? c.heightLines : 1;
    switch (c.kind) {
      case UIControlKind::PushButton:
        w = std::max(textWidth + 20, kButtonWidth);
        h = kButtonHeight;
        break;
      case UIControlKind::StaticText:
        w = chars ? chars : textWidth;
        h = kLineHeight;
        break;
      case UIControlKind::CheckBox:
      case UIControlKind::RadioButton:
        w = textWidth + 20;
        h = kLineHeight;
        break;
      case UIControlKind::EditText:
      case UIControlKind::EditInteger:
      case UIControlKind::EditReal:
        w = chars ? chars : 20 * kCharWidth;
        h = lines * kLineHeight + 6;
        break;
      case UIControlKind::ListBox:
      case UIControlKind::ListBrowser:
      case UIControlKind::Custom:
        w = chars ? chars : 30 * kCharWidth;
        h = (c.heightLines > 0 ? c.heightLines : 8) * kLineHeight;
        break;
      case UIControlKind::Separator:
        w = c.value > 0 ? c.value : 100;
        h = 2;
        break;
      case UIControlKind::StandardIcon:
        w = h = 32;
        break;
      default:
        w = chars ? chars : 16 * kCharWidth;
        h = 22;
        break;
    }
    // An explicit size wins over everything above. Zero is a real size here; a negative value
    // means that none was set.
    if (c.explicitWidth >= 0) w = c.explicitWidth;
    if (c.explicitHeight >= 0) h = c.explicitHeight;
  }

  // Size of a container from its members, which are placed first.
  void ContainerSize(UIControl& g, int32_t& w, int32_t& h) {
    int32_t right = 0, bottom = 0;
    for (auto& m : fDialog.controls) {
      if (m.get() == &g || m->placement == UIPlacement::None || GroupOf(*m) != g.id) continue;
      Place(*m);
      right = std::max(right, m->rect.right);
      bottom = std::max(bottom, m->rect.bottom);
    }
    int32_t head = g.kind == UIControlKind::TabControl ? kTabRow : g.kind == UIControlKind::SwapControl ? 0 : kGroupTitle;
    int32_t pad = g.kind == UIControlKind::SwapControl ? 0 : kGroupPad;
    w = std::max<int32_t>(right + 2 * pad, int32_t(g.text.size()) * kCharWidth + 2 * pad);
    h = bottom + head + pad;
    if (g.explicitWidth >= 0) w = g.explicitWidth;
    if (g.explicitHeight >= 0) h = g.explicitHeight;
  }

  // Places a control after whatever its position or size depends on, by recursion, so the order of
  // creation does not matter. The rectangle is relative to the control's container, whose first
  // item sits at 0,0.
  void Place(UIControl& c) {
    // 0 is not visited, 1 is in progress and 2 is done. Meeting a 1 means the control depends on
    // itself, directly or through a group. The inner call then reports it and returns without a
    // position, which ends the recursion, and the outer call finishes with what it has.
    int& mark = fMarks[c.id];
    if (mark == 2) return;
    if (mark == 1) {
      fDialog.Error("placement of control " + std::to_string(c.id) + " is circular");
      return;
    }
    mark = 1;
    int32_t w = 0, h = 0;
    if (IsContainer(c.kind))
      ContainerSize(c, w, h);
    else
      NaturalSize(c, w, h);
    int32_t x = 0, y = 0;
    if (c.placement == UIPlacement::Below || c.placement == UIPlacement::Right) {
      UIControl* r = fDialog.Find(c.reference);
      if (r) {
        Place(*r);
        // With a reference at left 0 and bottom 18, an indent of 2 and a spacing of 1, a control
        // below it lands at x = 14 and y = 18 + 6 + 4 = 28. To the right, the indent widens the
        // gap and the spacing lowers the control from the reference's top.
        if (c.placement == UIPlacement::Below) {
          x = r->rect.left + c.indent * kCharWidth;
          y = r->rect.bottom + kGap + c.spacing * 4;
        } else {
          x = r->rect.right + kGap + c.indent * kCharWidth;
          y = r->rect.top + c.spacing * 4;
        }
      }
    }
    c.rect = UIRect{x, y, x + w, y + h};
    mark = 2;
  }

  // Where the members of a container start, in dialog coordinates.
  void Origin(int32_t groupID, int32_t& x, int32_t& y, int depth = 0) {
    if (groupID == 0 || depth > 200) {
      x = kMargin;
      y = kMargin;
      return;
    }
    UIControl* g = fDialog.Find(groupID);
    if (!g) {
      x = kMargin;
      y = kMargin;
      return;
    }
    int32_t gx, gy;
    Origin(GroupOf(*g), gx, gy, depth + 1);
    int32_t head = g->kind == UIControlKind::TabControl ? kTabRow : g->kind == UIControlKind::SwapControl ? 0 : kGroupTitle;
    int32_t pad = g->kind == UIControlKind::SwapControl ? 0 : kGroupPad;
    // This has to read the saved local rectangle, since the group's own rect is already in dialog
    // coordinates by now and would count the outer offsets twice. The head and padding must match
    // those in ContainerSize, or members would no longer fit the box.
    x = gx + fLocal[g->id].left + pad;
    y = gy + fLocal[g->id].top + head;
  }

  // An entry in fLocal also serves as the mark that a control is converted, so it is moved only
  // once even when reached both from Run and through a member. The entry is made before the
  // recursion, which therefore ends if groups contain each other.
  void Absolute(UIControl& c) {
    if (fLocal.count(c.id)) return;
    fLocal[c.id] = c.rect;
    // Containers first, so that their local rectangles are kept.
    int32_t groupID = GroupOf(c);
    if (UIControl* g = fDialog.Find(groupID)) Absolute(*g);
    int32_t x, y;
    Origin(groupID, x, y);
    UIRect local = fLocal[c.id];
    c.rect = UIRect{local.left + x, local.top + y, local.right + x, local.bottom + y};
  }

  // Controls of one reference group share the aligned edge: the outermost
  // one; mode 0 resizes a control to reach it, mode 1 moves it.
  void Align() {
    // The edge is part of the key, so group 1 of left edges and group 1 of right edges are
    // separate. The map is walked in key order, which handles 'L' before 'R'; a control in both is
    // measured for the right edge after its left edge has been adjusted.
    std::map<std::pair<char, int16_t>, std::vector<std::pair<UIControl*, int16_t>>> groups;
    for (auto& c : fDialog.controls)
      for (const auto& a : c->alignments) groups[{a.edge, a.group}].push_back({c.get(), a.mode});
    for (auto& [key, members] : groups) {
      char edge = key.first;
      // The leftmost edge wins for 'L' and the furthest right or lowest one otherwise. With right
      // edges at 100 and 140 the target is 140: the first control grows by 40 in mode 0 and moves
      // by 40 in mode 1. A key exists only if it has a member, so these start values are always
      // replaced.
      int32_t target = edge == 'L' ? INT32_MAX : INT32_MIN;
      for (auto& [c, mode] : members) {
        int32_t v = edge == 'L' ? c->rect.left : edge == 'R' ? c->rect.right : c->rect.bottom;
        target = edge == 'L' ? std::min(target, v) : std::max(target, v);
      }
      for (auto& [c, mode] : members) {
        UIRect& r = c->rect;
        if (edge == 'L') {
          int32_t d = target - r.left;
          r.left += d;
          if (mode == 1) r.right += d;
        } else if (edge == 'R') {
          int32_t d = target - r.right;
          r.right += d;
          if (mode == 1) r.left += d;
        } else {
          int32_t d = target - r.bottom;
          r.bottom += d;
          if (mode == 1) r.top += d;
        }
      }
    }
  }

  UIDialog& fDialog;
  // Progress of Place by control ID; a missing entry reads as 0, not visited. It lives as long as
  // the pass, so a new layout needs a new LayoutPass.
  std::map<int32_t, int> fMarks;
  // Container-relative rectangles, saved by Absolute before it overwrites rect. Origin reads them.
  std::map<int32_t, UIRect> fLocal;
  int16_t fWidth = 0;
  int16_t fHeight = 0;
};
}  // namespace

// Follows the references back to the first item of the chain. If A is first in group 10, B is
// below A and C is right of B, then C is in group 10. A result of 0 means the dialog itself; it is
// also the answer for an unplaced control, a missing reference and a chain that has not ended
// after 200 steps, which stops circular ones.
int32_t UIDialog::ContainerOf(const UIControl& control) const {
  const UIControl* c = &control;
  for (int depth = 0; c && depth < 200; ++depth) {
    if (c->placement == UIPlacement::FirstInGroup) return c->reference;
    if (c->placement != UIPlacement::Below && c->placement != UIPlacement::Right) return 0;
    c = Find(c->reference);
  }
  return 0;
}

// Nothing is cached: each call computes all rectangles anew from the placement relations. Width()
// and Height() run the same full pass, so they too overwrite the controls' rectangles and can add
// layout errors.
void UIDialog::Layout() {
  LayoutPass pass(*this);
  pass.Run();
}

int16_t UIDialog::Width() {
  LayoutPass pass(*this);
  pass.Run();
  return pass.Width();
}

int16_t UIDialog::Height() {
  LayoutPass pass(*this);
  pass.Run();
  return pass.Height();
}

// ---- model ----

UIModel& UIModel::Of(Host& host) {
  auto& slot = host.PartState("ui");
  if (!slot) slot = std::make_shared<UIModel>(host);
  return *static_cast<UIModel*>(slot.get());
}

// Takes ownership and gives the dialog its ID and its two standard buttons. The ID is set first
// because Add compares against it. The dialog must come without items 1 and 2, since the results
// of Add are used without a test. The owner is whichever module is current at this moment.
UIDialog* UIModel::Adopt(std::unique_ptr<UIDialog> dialog) {
  dialog->id = fNextDialog++;
  dialog->owner = fHost.CurrentModuleName();
  // OK and Cancel are items 1 and 2 of every layout dialog.
  UIControl* ok = dialog->Add(kUIItemOK, UIControlKind::PushButton);
  ok->text = dialog->okText;
  // A button without text is hidden but still exists, so looking up item 1 or 2 works in every
  // adopted dialog.
  ok->visible = !dialog->okText.empty();
  UIControl* cancel = dialog->Add(kUIItemCancel, UIControlKind::PushButton);
  cancel->text = dialog->cancelText;
  cancel->visible = !dialog->cancelText.empty();
  fDialogs.push_back(std::move(dialog));
  return fDialogs.back().get();
}

UIDialog* UIModel::CreateDialog(const UIText& title, bool flag, const UIText& okText, const UIText& cancelText,
                                bool resizeWidth, bool resizeHeight) {
  auto d = std::make_unique<UIDialog>();
  d->source = "code";
  d->title = title;
  d->flag = flag;
  d->okText = okText;
  d->cancelText = cancelText;
  d->resizeWidth = resizeWidth;
  d->resizeHeight = resizeHeight;
  // The button texts must be set before this call, as Adopt copies them into the controls.
  return Adopt(std::move(d));
}

// A quiet lookup that also finds dialogs whose run has ended. Use Live() where a missing or closed
// dialog is a mistake of the caller that should be reported.
UIDialog* UIModel::Find(int32_t dialog) {
  for (auto& d : fDialogs)
    if (d->id == dialog) return d.get();
  return nullptr;
}

UIDialog* UIModel::Last() { return fDialogs.empty() ? nullptr : fDialogs.back().get(); }

// Closed dialogs stay in the model, which lets a late use be told apart from an ID that does not
// exist. Dialogs that are being built or are running both pass.
UIDialog* UIModel::Live(int32_t dialog) {
  UIDialog* d = Find(dialog);
  if (!d) {
    fHost.Violation("no dialog " + std::to_string(dialog));
    return nullptr;
  }
  if (d->state == UIDialogState::Closed) {
    fHost.Violation("dialog " + std::to_string(dialog) + " was used after its run ended");
    return nullptr;
  }
  return d;
}

UIControl* UIModel::Control(int32_t dialog, int32_t control) {
  UIDialog* d = Live(dialog);
  if (!d) return nullptr;
  UIControl* c = d->Find(control);
  if (!c) fHost.Violation("dialog " + std::to_string(dialog) + " has no control " + std::to_string(control));
  return c;
}

// Live, Control and List build on each other, and the one that fails reports the violation. A
// caller that gets nullptr only has to give up; reporting again would record the same mistake
// twice.
UIListBrowser* UIModel::List(int32_t dialog, int32_t control) {
  UIControl* c = Control(dialog, control);
  if (!c) return nullptr;
  if (!c->list) {
    fHost.Violation("control " + std::to_string(control) + " of dialog " + std::to_string(dialog) +
                    " is not a list browser");
    return nullptr;
  }
  return c->list.get();
}

namespace {

// What a directory held when a resolution read it: a directory whose entries
// change (a file or link made, removed or renamed in it) gets a new
// modification time.
struct DirectoryStamp {
  std::string path;
  int64_t seconds = 0, nanoseconds = 0;
  uint64_t device = 0, inode = 0;
  // The path is left out because a stamp is compared only with a fresh one of the same path.
  // Device and inode reveal a directory replaced by another that has the same modification time.
  bool operator==(const DirectoryStamp& o) const {
    return seconds == o.seconds && nanoseconds == o.nanoseconds && device == o.device && inode == o.inode;
  }
};

DirectoryStamp StampOf(const std::string& path) {
  DirectoryStamp d;
  d.path = path;
  struct stat st {};
  // A directory that cannot be read gives a stamp of zeros. Two such stamps are equal, so the
  // answer stands while the directory is missing and is dropped once it appears.
  if (::stat(path.c_str(), &st) != 0) return d;
  d.seconds = int64_t(st.st_mtim.tv_sec);
  d.nanoseconds = int64_t(st.st_mtim.tv_nsec);
  d.device = uint64_t(st.st_dev);
  d.inode = uint64_t(st.st_ino);
  return d;
}

// A resolution is kept with the stamps of the directories it listed: it is
// answered again while none of them changed, since the answer depends on
// their entries alone. Modules ask for their strings and resource lists on
// every tool step, and listing the folders each time cost more than the step
// itself; checking the stamps on every ask still cost most of a tool's
// set-up, so they are checked once per folder epoch (every user action and
// every change the host makes on disk). A path through a symbolic link is not
// kept: where the link lands may change without any listed directory
// changing.
struct KeptResolution {
  std::vector<DirectoryStamp> read;
  // May be empty: a path that was looked for and not found is kept as well, until one of the
  // listed directories changes.
  std::string found;
  uint64_t checked = 0;  // the folder epoch the stamps were last found equal in
};

// Walks the path one component at a time and matches names without regard to ASCII case, so the
// result has the spelling found on disk. Returns an empty string on failure. When read is given it
// receives the stamps of the listed directories; leaving it empty tells the caller not to keep the
// answer.
std::string ResolveUncached(const std::string& root, const std::string& path, std::vector<DirectoryStamp>* read) {
  namespace fs = std::filesystem;
  std::string p = path;
  std::replace(p.begin(), p.end(), '\\', '/');
  std::vector<std::string> parts;
  std::stringstream in(p);
  for (std::string part; std::getline(in, part, '/');) {
    if (part.empty() || part == ".") continue;
    if (part == "..") return {};  // resource paths stay inside the resource set
    parts.push_back(part);
  }
  // Splitting drops empty parts, so "/a" and "a" give the same list. The leading slash therefore
  // has to be tested on the text itself to refuse absolute paths.
  if (parts.empty() || (!p.empty() && p[0] == '/')) return {};
  fs::path at(root);
  std::error_code ec;
  for (size_t i = 0; i < parts.size(); ++i) {
    const std::string& want = parts[i];
    bool last = i + 1 == parts.size();
    std::string prefix;
    // A last component ending in " *" matches by its beginning. "Icons *" becomes the prefix
    // "icons ", with the space kept, so "Icons 2" matches and "IconSet" does not.
    if (last && want.size() >= 2 && want.substr(want.size() - 2) == " *") prefix = Lower(want.substr(0, want.size() - 1));
    std::vector<fs::path> found;
    // The stamp is taken before the listing. If the directory changes in between, the kept stamp
    // is the older one and the next check sees a difference; taken afterwards, it would hide the
    // change.
    if (read) read->push_back(StampOf(at.string()));
    for (const auto& entry : fs::directory_iterator(at, ec)) {
      std::string name = Lower(entry.path().filename().string());
      bool match = prefix.empty() ? name == Lower(want) : name.rfind(prefix, 0) == 0;
      if (match && (last ? entry.is_regular_file(ec) : entry.is_directory(ec))) found.push_back(entry.path());
    }
    if (found.empty()) return {};
    // Directory order is unspecified, so sorting makes the choice repeatable when several names
    // match. Only the first match is followed; if the rest of the path is not in it, the others
    // are not tried.
    std::sort(found.begin(), found.end());
    at = found.front();
  }
  // A symbolic link in the tree may point anywhere: what it lands on must
  // still lie inside the resource root, as for "..".
  const fs::path realRoot = fs::canonical(root, ec);
  fs::path real;
  if (!ec) real = fs::canonical(at, ec);
  if (ec) {
    if (read) read->clear();
    return {};
  }
  const fs::path inside = real.lexically_relative(realRoot);
  // If the real location differs from the path walked, a symbolic link was crossed below the root.
  // For example, a/x that really lies at b/x clears the stamps but is still answered. Both sides
  // are relative, so a root that is itself reached through a link does not count.
  if (read && inside != at.lexically_relative(root)) read->clear();
  if (inside.empty() || *inside.begin() == "..") return {};
  return at.string();
}

}  // namespace

// Answers from the kept resolutions where possible. An entry checked in the current folder epoch
// is returned without touching the disk; otherwise its stamps are compared once and it is either
// confirmed for this epoch or dropped. The lock is not held while folders are listed, so two
// threads may resolve the same path, and the later one stores its result.
std::string ResolveResourcePath(const std::string& root, const std::string& path) {
  static std::mutex guard;
  static std::map<std::pair<std::string, std::string>, KeptResolution> kept;
  const auto key = std::make_pair(root, path);
  {
    std::lock_guard<std::mutex> lock(guard);
    auto it = kept.find(key);
    if (it != kept.end()) {
      KeptResolution& k = it->second;
      const uint64_t epoch = FolderEpoch();
      if (k.checked == epoch) return k.found;
      bool same = true;
      for (size_t i = 0; same && i < k.read.size(); ++i) same = StampOf(k.read[i].path) == k.read[i];
      if (same) {
        k.checked = epoch;
        return k.found;
      }
      kept.erase(it);
    }
  }
  KeptResolution k;
  // The epoch is taken before the folders are read: a change noted while
  // they are read makes the next ask check them again.
  k.checked = FolderEpoch();
  k.found = ResolveUncached(root, path, &k.read);
  // A path refused before any folder was read costs nothing to resolve.
  if (k.read.empty()) return k.found;
  std::lock_guard<std::mutex> lock(guard);
  // A simple bound on memory: past 4096 entries everything is dropped and later requests fill the
  // map again.
  if (kept.size() > 4096) kept.clear();
  kept[key] = std::move(k);
  // k has been moved from, so the answer is read from the map. The string is copied for the return
  // while the lock is still held.
  return kept[key].found;
}

// ---- dump ----

namespace {
std::string Quote(const UIText& t) { return "\"" + ToUtf8(t) + "\""; }

void DumpList(const UIListBrowser& list, std::ostream& out) {
  out << "    " << list.columns.size() << " columns, " << list.rows.size() << " rows";
  if (list.sortColumn >= 0) out << ", sorted by " << list.sortColumn << (list.sortDirection ? " descending" : " ascending");
  out << "\n";
  if (!list.choices.empty()) {
    out << "    offered";
    for (const auto& c : list.choices) out << " " << Quote(c);
    out << "\n";
  }
  for (size_t i = 0; i < list.columns.size(); ++i) {
    const auto& col = list.columns[i];
    out << "    column " << i << " " << Quote(col.header) << " width " << col.width;
    for (const auto& item : col.dataItems) out << " item " << Quote(item.text);
    out << "\n";
  }
  for (size_t r = 0; r < list.rows.size(); ++r) {
    const auto& row = list.rows[r];
    out << "    row " << r << (row.selected ? "*" : "") << ":";
    for (size_t k = 0; k < row.cells.size(); ++k) {
      const auto& cell = row.cells[k];
      out << (k ? " |" : "") << " " << Quote(cell.text);
      if (cell.image >= 0) out << " image " << cell.image;
      // The colour is printed only if its first component was set; the other two are stored under
      // their own keys and show as 0 when absent. The lookup uses find because the list is const
      // and reading must not add entries.
      if (auto red = cell.values.find(1001); red != cell.values.end()) {
        auto value = [&](int32_t key) {
          auto it = cell.values.find(key);
          return it == cell.values.end() ? int64_t(0) : int64_t(it->second);
        };
        out << " colour " << red->second << "," << value(100101) << "," << value(100102);
      }
      // The cell flag (key -1) and the three cell values (keys -2 to -4)
      // of ListBrowserCells.cpp.
      if (auto flag = cell.values.find(-1); flag != cell.values.end()) out << " flag " << flag->second;
      // The cell option (key -5 of ListBrowserCells.cpp).
      if (auto option = cell.values.find(-5); option != cell.values.end()) out << " option " << option->second;
      // The cell kind (key 500 of ListBrowserCells.cpp).
      if (auto kind = cell.values.find(500); kind != cell.values.end()) out << " kind " << kind->second;
      // The three values are set together, so the first key decides whether the group is printed.
      if (auto a = cell.values.find(-2); a != cell.values.end()) {
        auto value = [&](int32_t key) {
          auto it = cell.values.find(key);
          return it == cell.values.end() ? int64_t(0) : int64_t(it->second);
        };
        out << " values " << a->second << "," << value(-3) << "," << value(-4);
      }
    }
    out << "\n";
  }
}
// The category menu and the items of an image pop-up that a categorised
// resource list filled; the selected item is marked.
void DumpImageRows(const UIControl& c, std::ostream& out) {
  const UIImageCategories& menu = c.imageCategories;
  if (menu.ready) {
    out << "    categories " << Quote(menu.title) << ":";
    for (size_t i = 0; i < menu.names.size(); ++i)
      out << " " << Quote(menu.names[i]) << (int64_t(i) == menu.shown ? "*" : "");
    out << "\n";
  }
  // The rows describe imageItems one for one. If the counts differ they no longer match, and
  // nothing is printed rather than pairing a row with the wrong item.
  if (c.imageRows.size() != c.imageItems.size() || c.imageRows.empty()) return;
  out << "    items:";
  for (size_t i = 0; i < c.imageRows.size(); ++i) {
    const UIImageItem& row = c.imageRows[i];
    out << " ";
    // A separator appears in brackets, an item from a resource list as its text with list and
    // index, such as "Oak"@12:3, and any other item as its bare value from imageItems.
    if (row.separator)
      out << "[" << Quote(row.text) << "]";
    else if (row.listID)
      out << Quote(row.text) << "@" << row.listID << ":" << row.index;
    else
      out << c.imageItems[i];
    // imageSelected counts from 1, so a value of 3 marks row 2 and 0 marks none. The shown
    // category above counts from 0.
    if (int32_t(i) + 1 == c.imageSelected) out << "*";
  }
  out << "\n";
}
}  // namespace

void UIModel::Dump(const UIDialog& d, std::ostream& out) const {
  const char* state = d.state == UIDialogState::Building ? "not run" : d.state == UIDialogState::Running ? "running" : "closed";
  out << "dialog " << d.id << " " << Quote(d.title) << " from " << d.source << " by " << d.owner << ": " << state;
  if (d.state == UIDialogState::Closed) out << ", result " << d.result;
  out << ", runs " << d.runs << "\n";
  for (const auto& e : d.errors) out << "  error: " << e << "\n";
  // Measuring a dialog runs its layout, which writes to it, hence the cast. It must happen before
  // the controls are printed, as their "at" rectangles come from this pass.
  auto& mutableDialog = const_cast<UIDialog&>(d);
  int16_t w = mutableDialog.Width(), h = mutableDialog.Height();
  out << "  window " << d.left << "," << d.top << " size " << w << "x" << h;
  if (d.resizeWidth || d.resizeHeight)
    out << " resizable" << (d.resizeWidth ? " width" : "") << (d.resizeHeight ? " height" : "");
  out << "\n";
  // The focused control and its text selection (the selection's keys are
  // those of the selection routines 584).
  auto focus = d.values.find(527);
  // Key 527 is where FocusEditField stores the focused control's ID. The selection is added only
  // if that control exists and has both ends of it stored.
  if (focus != d.values.end()) {
    out << "  focus " << focus->second;
    if (const UIControl* f = d.Find(int32_t(focus->second))) {
      auto start = f->values.find(584), end = f->values.find(5841);
      if (start != f->values.end() && end != f->values.end())
        out << " selection " << start->second << "-" << end->second;
    }
    out << "\n";
  }
  auto requested = d.values.find(3901);
  if (requested != d.values.end()) out << "  item request " << requested->second << "\n";
  for (const auto& cp : d.controls) {
    const UIControl& c = *cp;
    out << "  control " << c.id << " " << UIKindName(c.kind);
    if (c.kind == UIControlKind::Generic) out << " " << c.genericKind;
    if (!c.text.empty()) out << " " << Quote(c.text);
    if (c.IsBoolean()) out << " state " << (c.state ? 1 : 0);
    if (c.kind == UIControlKind::EditReal || c.kind == UIControlKind::EditInteger) out << " kind " << c.editKind;
    if (c.IsChoiceControl()) {
      out << " choices";
      for (size_t i = 0; i < c.choices.size(); ++i)
        out << " " << Quote(c.choices[i]) << (c.selection.count(int16_t(i)) ? "*" : "");
    }
    switch (c.kind) {
      case UIControlKind::ColorPopup: out << " color " << c.colorIndex; break;
      case UIControlKind::ColorButton: out << " rgb " << c.rgb.red << "," << c.rgb.green << "," << c.rgb.blue; break;
      case UIControlKind::LineWeightPopup: out << " weight " << c.lineWeight; break;
      case UIControlKind::LineStylePopup: out << " style " << c.lineStyle; break;
      case UIControlKind::LineAttributePopup: out << " style " << c.lineStyle << " weight " << c.lineWeight; break;
      case UIControlKind::PatternPopup: out << " pattern " << c.pattern[0]; break;
      case UIControlKind::MarkerPopup: out << " marker " << c.marker.style; break;
      case UIControlKind::Slider: out << " value " << c.value; break;
      case UIControlKind::TabControl:
      case UIControlKind::SwapControl:
        out << " panes";
        for (size_t i = 0; i < c.panes.size(); ++i) out << " " << c.panes[i] << (int32_t(i) == c.selectedPane ? "*" : "");
        break;
      case UIControlKind::ImagePopup:
        out << " items " << c.imageItems.size() << " selected " << c.imageSelected;
        break;
      default: break;
    }
    if (!c.enabled) out << " disabled";
    if (!c.visible) out << " hidden";
    // OK and Cancel never count as unplaced, because the layout's button row gives them rectangles
    // without a placement relation.
    if (c.placement == UIPlacement::None && c.id > 2)
      out << " unplaced";
    else
      out << " at " << c.rect.left << "," << c.rect.top << " " << c.rect.Width() << "x" << c.rect.Height();
    if (!c.help.empty()) out << " help " << Quote(c.help);
    out << "\n";
    if (c.list) DumpList(*c.list, out);
    if (c.kind == UIControlKind::ImagePopup) DumpImageRows(c, out);
  }
  if (!d.events.empty()) {
    out << "  events:";
    // Parts that say nothing new are left out: the value when it is 0, and the code after handling
    // when it equals the one sent. Code 5 with value 2 that ended as 7 prints as 5(2)->7.
    for (const auto& e : d.events) {
      out << " " << e.code;
      if (e.value) out << "(" << e.value << ")";
      if (e.after != e.code) out << "->" << e.after;
      if (!e.note.empty()) out << "[" << e.note << "]";
    }
    out << "\n";
  }
}

}  // namespace ydhost
