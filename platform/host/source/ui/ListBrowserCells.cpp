// The wide-interface operations of the list browsers' cells and entries on
// the host's UI model: a cell's text with its image, its text style and
// colour, the number of entries, selecting or clearing a range of entries,
// sorting a column in one of two directions, an edit field's keyboard focus,
// a list-browser setting the host keeps as given, and a cell's flag, its
// three 16-bit values and its option, kept as given (the dialog dump shows them),
// how often a list was brought up to date and where in-place editing is on.
#include <algorithm>

#include "text/HostText.h"
#include "ydhost/UIOps.h"

namespace ydhost {
namespace {

namespace Op = YDFC::SDKOps;

// Keys of the values kept on a cell or a list, by the slot that sets them.
constexpr int32_t kCellStyle = 574;
constexpr int32_t kCellColor = 575;
constexpr int32_t kListSetting = 420;
constexpr int32_t kFocus = 527;
constexpr int32_t kSortState = 996;
// The cell flag and the three cell values have no catalogue slot: their keys
// lie below every slot (the dialog dump reads the same keys).
constexpr int32_t kCellFlag = -1;
constexpr int32_t kCellValues[3] = {-2, -3, -4};
constexpr int32_t kCellOption = -5;
// How often the list was brought up to date after a click changed it.
constexpr int32_t kListUpdates = -1;
// In-place editing of the whole list, and of column c (key -100 - c).
constexpr int32_t kListEditing = -2;
constexpr int32_t kColumnEditing = -100;
// A cell's kind (what editing it offers: text, a number, a menu), the flag
// set with it, and a list option, kept as given.
constexpr int32_t kCellKind = 500;
constexpr int32_t kCellKindFlag = 506;
constexpr int32_t kListOption504 = 504, kListOption563 = 563;

UIModel& UI() { return UIModel::Of(*Host::Current()); }

UIListCell* Cell(int32_t d, int32_t c, int32_t row, int32_t column) {
  UIListBrowser* l = UI().List(d, c);
  return l ? l->Cell(row, column) : nullptr;
}

void InstallListBrowserCells(Host& host) {
  SDKHandlers& sdk = host.SDK();
  sdk.On<Op::SetListBrowserCellTextAndImage>(
      [](int32_t d, int32_t c, int16_t row, int16_t column, const TXString& text, int16_t image) {
        UIListCell* cell = Cell(d, c, row, column);
        if (!cell) return false;
        cell->text = Text(text);
        cell->image = image;
        return true;
      });
  sdk.On<Op::SetListBrowserCellTextStyle>([](int32_t d, int32_t c, int16_t row, int16_t column, int16_t style) {
    UIListCell* cell = Cell(d, c, row, column);
    if (!cell) return false;
    cell->values[kCellStyle] = style;
    return true;
  });
  // The colour is kept as one value, red in the high byte.
  sdk.On<Op::SetListBrowserCellTextColor>(
      [](int32_t d, int32_t c, int16_t row, int16_t column, uint8_t red, uint8_t green, uint8_t blue) {
        UIListCell* cell = Cell(d, c, row, column);
        if (!cell) return false;
        cell->values[kCellColor] = (int64_t(red) << 16) | (int64_t(green) << 8) | int64_t(blue);
        return true;
      });
  sdk.On<Op::SetListBrowserCellFlag>([](int32_t d, int32_t c, int32_t row, int32_t column, bool flag) {
    UIListCell* cell = Cell(d, c, row, column);
    if (!cell) return false;
    cell->values[kCellFlag] = flag ? 1 : 0;
    return true;
  });
  sdk.On<Op::SetListBrowserCellValues>(
      [](int32_t d, int32_t c, int32_t row, int32_t column, int16_t a, int16_t b, int16_t v) {
        UIListCell* cell = Cell(d, c, row, column);
        if (!cell) return false;
        const int16_t values[3] = {a, b, v};
        for (int i = 0; i < 3; ++i) cell->values[kCellValues[i]] = values[i];
        return true;
      });
  sdk.On<Op::SetListBrowserCellOption>([](int32_t d, int32_t c, int32_t row, int32_t column, int16_t value) {
    UIListCell* cell = Cell(d, c, row, column);
    if (!cell) return false;
    cell->values[kCellOption] = value;
    return true;
  });
  sdk.On<Op::EnableListBrowserColumnEditing>([](int32_t d, int32_t c, int16_t column) {
    UIListBrowser* l = UI().List(d, c);
    if (l && column >= 0 && size_t(column) < l->columns.size()) l->flags[kColumnEditing - column] = 1;
  });
  sdk.On<Op::EnableListBrowserEditing>([](int32_t d, int32_t c, bool enable) {
    if (UIListBrowser* l = UI().List(d, c)) l->flags[kListEditing] = enable ? 1 : 0;
  });
  sdk.On<Op::UpdateListBrowser>([](int32_t d, int32_t c) {
    if (UIListBrowser* l = UI().List(d, c)) ++l->flags[kListUpdates];
  });
  sdk.On<Op::Slot500>([](int32_t d, int32_t c, int16_t row, int16_t column, int32_t kind) {
    UIListCell* cell = Cell(d, c, row, column);
    if (!cell) return false;
    cell->values[kCellKind] = kind;
    return true;
  });
  sdk.On<Op::Slot506>([](int32_t d, int32_t c, int16_t row, int16_t column, bool flag) -> int32_t {
    UIListCell* cell = Cell(d, c, row, column);
    if (!cell) return 0;
    cell->values[kCellKindFlag] = flag ? 1 : 0;
    return 1;
  });
  sdk.On<Op::Slot504>([](int32_t d, int32_t c, bool flag) -> int32_t {
    UIListBrowser* l = UI().List(d, c);
    if (!l) return 0;
    l->flags[kListOption504] = flag;
    return 1;
  });
  // A list option set before a list is filled: kept with its value.
  sdk.On<Op::Slot563>([](int32_t d, int32_t c, int32_t value) -> int32_t {
    UIListBrowser* l = UI().List(d, c);
    if (!l) return 0;
    l->flags[kListOption563] = value;
    return 1;
  });
  // A list browser counts its rows, any other control its choices.
  sdk.On<Op::GetChoiceCount>([](int32_t d, int32_t c) -> int16_t {
    UIControl* x = UI().Control(d, c);
    if (!x) return int16_t(0);
    if (x->list) return int16_t(x->list->rows.size());
    return int16_t(x->choices.size());
  });
  // Entries first..last (both ends included, clipped to the list) are
  // selected or cleared.
  sdk.On<Op::SelectListBrowserRange>([](int32_t d, int32_t c, int16_t first, int16_t last, bool select) {
    UIListBrowser* l = UI().List(d, c);
    if (!l || first > last) return false;
    int32_t from = std::max<int32_t>(first, 0);
    int32_t to = std::min<int32_t>(last, int32_t(l->rows.size()) - 1);
    for (int32_t r = from; r <= to; ++r) l->rows[size_t(r)].selected = select;
    return from <= to;
  });
  // true sorts the column ascending, false descending. The column's sort
  // state (read by routine 996) becomes 1 or -1; the column sorted before
  // loses its state, as one column sorts the list at a time.
  sdk.On<Op::Slot578>([](int32_t d, int32_t c, int16_t column, bool ascending) -> int32_t {
    UIListBrowser* l = UI().List(d, c);
    if (!l || !l->Sort(column, ascending ? int16_t(0) : int16_t(1))) return 0;
    for (UIListColumn& other : l->columns) other.values.erase(kSortState);
    l->columns[size_t(column)].values[kSortState] = ascending ? 1 : -1;
    return 1;
  });
  sdk.On<Op::Slot420>([](int32_t d, int32_t c, bool flag) -> int32_t {
    UIListBrowser* l = UI().List(d, c);
    if (!l) return 0;
    l->flags[kListSetting] = flag ? 1 : 0;
    return 1;
  });
  // Only the focus moves; the caller selects the text itself.
  sdk.On<Op::FocusEditField>([](int32_t d, int32_t c) -> int32_t {
    UIDialog* dialog = UI().Live(d);
    UIControl* x = dialog ? UI().Control(d, c) : nullptr;
    if (!x) return 0;
    dialog->values[kFocus] = c;
    return 1;
  });
}

HostPart partListBrowserCells("ui list-browser cells", &InstallListBrowserCells, 1);

}  // namespace
}  // namespace ydhost
