// The host's list browser: a multi-column list whose columns, rows, cells,
// images and selection the host keeps. The control adds one 32-bit value per
// row and hands out column and cell accessors, small values that address one
// column or cell by identifiers alone. Beside them stands the colour
// classification that maps an RGB colour to one of the host's standard colour
// classes 8 to 18.
#pragma once

#include <cstdint>
#include <set>
#include <vector>

#include "TXString.h"
#include "ydfc/ui/YDControl.h"

namespace YDFC::Tools {
class CRGBColor;
}

namespace YDFC::YDUI {

class YDDialog;

class YDListBrowserColumn {
 public:
  YDListBrowserColumn(int32_t dialogID, int32_t controlID, int16_t column)
      : fColumn(column), fDialogID(dialogID), fControlID(controlID) {}
  YDListBrowserColumn(const YDListBrowserColumn&) = default;
  YDListBrowserColumn& operator=(const YDListBrowserColumn&) = default;

  int16_t GetIndex() const { return fColumn; }
  int16_t GetWidth() const;
  int16_t Get926() const;
  void Set931(int32_t v);
  int16_t Get932() const;
  bool Get1116() const;
  int32_t GetSlot1461() const;
  void Set997(bool flag);
  int32_t Get998() const;
  int32_t Get996() const;
  bool SetSlot578(int32_t v);
  bool Set1346(int32_t v);
  // The host's column option (routine 1346).
  bool SetOption(int32_t v) { return Set1346(v); }
  bool Set1038(int32_t v);
  int32_t Get1039() const;
  bool Set1036(const TXString& a, const TXString& b);
  // The header's tool tip (routine 1036): its text and its second text.
  bool SetHeaderToolTip(const TXString& text, const TXString& second) { return Set1036(text, second); }
  bool Get1037(TXString& a, TXString& b) const;
  void Set945(uint16_t v);
  void Set943(uint16_t v);
  // The column's kind (routine 931; kind 1 is the host's own and is not
  // sent) and its display value (routine 943).
  void SetColumnKind(int16_t kind) { Set931(kind); }
  // The column's flag (routine 997) and kind as the host reads it back
  // (routine 1116), under the names the layout editor gives them.
  void SetColumnFlag(bool flag) { Set997(flag); }
  bool GetColumnKind() const { return Get1116(); }
  void SetColumnDisplay(int16_t value) { Set943(uint16_t(value)); }
  // The column's cell control kind (routine 931, nothing for the host's
  // own kind 1), its item and edit display types (routines 945 and 943; the
  // display kind of the column is the edit display type), and a choice of
  // its cells (text and image index).
  void SetControlType(int16_t kind) { Set931(kind); }
  void SetItemDisplayType(int16_t type) { Set945(uint16_t(type)); }
  void SetEditDisplayType(int16_t type) { Set943(uint16_t(type)); }
  void SetDisplayKind(int16_t kind) { Set943(uint16_t(kind)); }
  int16_t InsertChoice(const TXString& text, int32_t image) const { return InsertDataItem(text, image); }
  // The settings passed through to the host as they stand, by the number of
  // the host routine or slot that takes them.
  void Setting931(int32_t value) { Set931(value); }
  // The column's type (routine 931, nothing sent for type 1) under the name
  // the irrigation lists give it.
  void SetColumnType(int16_t type) { Set931(type); }
  void Setting945(uint16_t value) { Set945(value); }
  void Setting943(uint16_t value) { Set943(value); }
  bool Setting1116() const { return Get1116(); }
  void Setting997(bool flag) { Set997(flag); }
  int32_t Setting1461() const { return GetSlot1461(); }
  int16_t Get946() const;
  int16_t Get944() const;
  bool Is936() const;
  bool Is941() const;
  void Set937(bool flag);
  void Set942(bool flag);
  int16_t Find929(void* a) const;
  int16_t Find930(void* a) const;
  int16_t InsertDataItem(const TXString& text) const { return InsertDataItem(text, -1, -1, -1); }
  int16_t InsertDataItem(const TXString& text, int32_t i1) const { return InsertDataItem(text, i1, -1, -1); }
  int16_t InsertDataItem(const TXString& text, int32_t i1, int32_t i2) const { return InsertDataItem(text, i1, i2, -1); }
  int16_t InsertDataItem(const TXString& text, int32_t i1, int32_t i2, int32_t i3) const;
  bool RemoveDataItem(int16_t index);
  void RemoveAllDataItems();

 private:
  int16_t fColumn;
  int32_t fDialogID;
  int32_t fControlID;
};

class YDListBrowserCell {
 public:
  YDListBrowserCell(int32_t dialogID, int32_t controlID, int16_t column, int16_t row)
      : fRow(row), fColumn(column), fControlID(controlID), fDialogID(dialogID) {}
  YDListBrowserCell(const YDListBrowserCell&) = default;
  YDListBrowserCell& operator=(const YDListBrowserCell&) = default;

  int16_t GetRow() const { return fRow; }
  int16_t GetColumn() const { return fColumn; }

  bool SetItemText(const TXString& text);
  void SetItemImage(int32_t image);
  bool SetItemInfo(const TXString& text, int32_t image);
  TXString GetItemText() const;
  // The cell's text into out, empty when the host reports a failure.
  void GetItemText(TXString& out) const { out = GetItemText(); }
  int16_t GetItemImage() const;
  bool GetItemInfo(TXString& text, int64_t& image) const;
  bool Set1385(int32_t v);
  bool Get1386(void* a) const;
  int32_t SetSlot552(int32_t a, const TXString& b);
  int32_t SetSlot552(int32_t a);
  bool Is1051() const;
  bool Set999(int32_t v);
  bool Set1000(int32_t v);
  bool Set1011(int32_t v);
  int32_t Get1002() const;
  int32_t Get1003() const;
  int32_t Get1012() const;
  bool Set925(int16_t v);
  bool Has924() const;
  // The cell's display kind (routine 1011) and the chosen entry of a
  // choice column's cell (routine 925).
  bool SetDisplayKind(int32_t kind) { return Set1011(kind); }
  bool SetChoiceValue(int16_t value) { return Set925(value); }
  bool SetColor1001(const Tools::CRGBColor& color);
  bool SetColor1001(int32_t red, int32_t green, int32_t blue);
  bool GetColor1004(Tools::CRGBColor& color) const;
  bool SetMultImageIndexes(int32_t i1, int32_t i2, int32_t i3);
  bool GetMultImageIndexes(int32_t& i1, int32_t& i2, int32_t& i3) const;
  bool SetFillForeColor(const Tools::CRGBColor& color);
  bool SetFillForeColor(int32_t red, int32_t green, int32_t blue);
  bool SetFillForeColor();
  bool GetFillForeColor(int32_t& red, int32_t& green, int32_t& blue) const;
  bool GetFillForeColor(Tools::CRGBColor& color) const;
  bool SetFillBackColor(const Tools::CRGBColor& color);
  bool SetFillBackColor(int32_t red, int32_t green, int32_t blue);
  bool SetFillBackColor();
  bool GetFillBackColor(int32_t& red, int32_t& green, int32_t& blue) const;
  bool GetFillBackColor(Tools::CRGBColor& color) const;
  bool SetPenForeColor(const Tools::CRGBColor& color);
  bool SetPenForeColor(int32_t red, int32_t green, int32_t blue);
  bool SetPenForeColor();
  bool GetPenForeColor(int32_t& red, int32_t& green, int32_t& blue) const;
  bool GetPenForeColor(Tools::CRGBColor& color) const;
  bool SetPenBackColor(const Tools::CRGBColor& color);
  bool SetPenBackColor(int32_t red, int32_t green, int32_t blue);
  bool SetPenBackColor();
  bool GetPenBackColor(int32_t& red, int32_t& green, int32_t& blue) const;
  bool GetPenBackColor(Tools::CRGBColor& color) const;
  // All four colours of the cell (fill and pen, fore and back) from one
  // colour; true when the host took every one.
  bool SetColors(const Tools::CRGBColor& color) {
    bool all = SetFillForeColor(color);
    all = SetFillBackColor(color) && all;
    all = SetPenForeColor(color) && all;
    return SetPenBackColor(color) && all;
  }
  bool SetGradientOrImageRefNumber(int32_t v);
  int32_t GetGradientOrImageRefNumber() const;
  int32_t SetSlot2121(int32_t v);
  int32_t SetSlot1250(int32_t v);
  int32_t SetSlot1223(int32_t v);
  int32_t SetSlot503(int32_t v);
  int32_t SetSlot2116(int32_t v);
  int32_t GetSlot1249() const;
  int16_t GetSlot1222() const;
  bool GetSlot502(int32_t& v) const;
  bool IsSlot2117() const;
  int32_t SetSlot1505(int32_t a, int32_t b);
  bool GetSlot1504(int32_t& a, int64_t& b) const;
  int32_t SetSlot500(int32_t v);
  int32_t SetSlot506(bool f);
  bool IsSlot507() const;

 private:
  int16_t fRow;
  int16_t fColumn;
  int32_t fControlID;
  int32_t fDialogID;
};

class YDListBrowserCtrl : public YDControl {
 public:
  explicit YDListBrowserCtrl(TControlID id) : YDControl(id) {}
  virtual bool CreateControl(YDDialog* dialog, int16_t widthChars, int16_t heightLines);

  YDListBrowserColumn AddColumn(const TXString& header, int32_t width);
  YDListBrowserColumn AddColumn(const TXString& header, const TXString& savedName, int32_t width);
  YDListBrowserColumn InsertColumn(int16_t index, const TXString& header, int32_t width);
  YDListBrowserColumn InsertColumn(int16_t index, const TXString& header, const TXString& savedName, int32_t width);
  bool DeleteColumn(int16_t index);
  int16_t GetNumColumns() const;
  YDListBrowserColumn GetColumn(int16_t index) const;
  bool SetColumnWidth(int16_t first, int16_t last, int32_t width);
  bool GetColumnWidth(int16_t column, int16_t& width) const;

  int32_t AddImage(const TXString& image, const TXString& selectedImage = {});
  int32_t AddStandardImage(int32_t kind, int32_t selectedKind = 0);
  // One of the host's standard images (1 blank, 6 check mark, 7 white
  // check mark) with its selected image (0: the same image).
  int32_t AddImage(int32_t image, int32_t selectedImage = 0) { return AddStandardImage(image, selectedImage); }
  static TXString StandardImagePath(int32_t kind);

  int16_t AddRow(const TXString& text, int32_t data = 0);
  int16_t InsertRow(int16_t index, const TXString& text, int32_t data = 0);
  bool DeleteRow(int16_t index);
  bool DeleteAllRows();
  int16_t GetNumRows() const;
  YDListBrowserCell EnsureRow(int16_t row, int16_t column);
  int32_t GetRowData(int16_t row) const;
  void SetRowData(int16_t row, int32_t data);
  int16_t FindRowByData(int32_t data) const;
  const std::vector<int32_t>& RowData() const { return fRowData; }
  bool IsRowDataOff() const { return fRowDataOff; }

  bool IsRowSelected(int16_t row) const;
  bool SetRowSelection(int16_t row, bool select);
  bool SetRowsSelection(int16_t first, int16_t last, bool select);
  void SetRowsSelected(const std::vector<int16_t>& rows, bool select);
  void SelectRows(const std::vector<int16_t>& rows, bool select) { SetRowsSelected(rows, select); }
  void DeselectAllRows();
  // The grouped display: the host gathers the rows under group rows, which
  // a click in column 0 opens and closes.
  bool EnableGrouping(bool enable);
  bool IsGroupRow(int16_t row) const;
  bool IsGroupExpanded(int16_t row) const;
  bool ExpandGroup(int16_t row, int32_t flags);
  bool CollapseGroup(int16_t row, int32_t flags);
  int16_t GetFirstSelectedRow() const;
  int16_t GetLastSelectedRow() const;
  // Follows a drag of rows in a list the host reorders itself: true on the
  // drop, when the list already shows the rows in their new order. The drag
  // record that comes between start and drop is kept per control ID.
  bool HandleDragReorder(const YDDialogEventArgs& eventArgs);
  struct SDragState {
    bool dragging = false;
    std::vector<int32_t> rows;
    int32_t sourceRow = -1;
    int32_t dropRow = -1;
    int32_t further = 0;
  };
  static const SDragState& DragState(TControlID id);
  bool GetSelectedRows(std::vector<size_t>& out) const;
  // The number of selected rows (routine 1092); 0 when the host knows no
  // such list.
  int32_t GetNumSelectedRows() const {
    const int32_t n = Get1092();
    return n < 0 ? 0 : n;
  }
  bool GetNextSelectedRow(size_t& cursor) const;
  bool GetPrevSelectedRow(size_t& cursor) const;
  bool SeekSelectedRowForward(size_t& cursor) const;
  // The cursor moved forward to the next selected row, the row it is on
  // included; false when none is left.
  bool FindNextSelectedRow(size_t& cursor) const { return SeekSelectedRowForward(cursor); }
  bool SeekSelectedRowBackward(size_t& cursor) const;

  bool Set1094(bool flag);
  // The host's list option (routine 1094).
  bool SetListOption(bool flag) { return Set1094(flag); }
  bool Set1091(bool flag);
  bool Set1075(bool flag);
  bool Set1093(bool flag);
  bool Set1266(bool flag);
  void Set934(bool flag);
  void Set939(bool flag);
  bool Get935() const;
  bool Get938() const;
  bool Get1054() const;
  int32_t Get1092() const;
  bool Call1050();
  // The list shown anew after its rows changed (routine 1050), and the
  // list's settings of routines 934 and 1075, under the names the layout
  // editor gives them.
  bool Refresh() { return Call1050(); }
  void SetListSetting(bool flag) { Set934(flag); }
  bool GetListSetting(bool flag) { return Set1075(flag); }
  bool Call1203(int32_t a, int32_t b, int32_t c);
  int16_t Call933(int16_t a, int16_t b);
  int32_t Get1285() const;
  int32_t Get1478() const;
  int32_t Get2123() const;
  int32_t Set2124(bool flag);
  int32_t Set1460(bool flag);
  bool Get1467(int32_t v) const;
  TXString Get2039(int32_t v) const;
  int32_t Set504(bool flag);
  bool Get505() const;
  bool Get1470(int16_t v) const;
  bool Get1471(int16_t v) const;
  void Get1468(int16_t v, bool flag, int64_t& out) const;
  void Exchange1472(int16_t v, bool flag, int64_t& out);
  int32_t Call1477(int32_t v);
  TXString GetText1473(int16_t v, bool fallback) const;
  // The row's item text; with the flag, the text of the row's cell in the
  // column the host names when the item text is empty.
  TXString GetItemText(int16_t row, bool fallback) const { return GetText1473(row, fallback); }
  // The sorting switch (routine 934): the list operations turn it off so
  // that rows keep the order in which they are added.
  void EnableSorting(bool enable) { Set934(enable); }
  // The list settings passed through to the host as they stand, by the
  // number of the host routine that takes them.
  void SetOption934(bool flag) { Set934(flag); }
  bool SetOption1075(bool flag) { return Set1075(flag); }
  bool SetOption1093(bool flag) { return Set1093(flag); }

 private:
  YDListBrowserColumn MakeColumn(int16_t index, const TXString& header, const TXString* savedName, int32_t width);
  int16_t RowCount() const;

  bool fRowDataOff = false;
  std::vector<int32_t> fRowData;
};

// The colour classification.
struct YDColorClassThresholds {
  float minimumSaturation = 0.1f;
  float darkValue = 0.2f;
};
using COLORREF = uint32_t;

int32_t GetColorClass(uint8_t r, uint8_t g, uint8_t b);
int32_t GetColorClass(uint16_t r, uint16_t g, uint16_t b);
int32_t GetColorClass(const YDColorClassThresholds& thresholds, uint8_t r, uint8_t g, uint8_t b);
COLORREF GetColorOfClass(int32_t colorClass);

// The steps of the classification: threshold -> class tables in ascending
// threshold order.
struct SColorClassStep {
  float threshold;
  int32_t colorClass;
};
using TColorClassTable = std::vector<SColorClassStep>;
std::set<int32_t> GetHueAnchors();
int32_t GetNearestHueAnchor(float hue);
int32_t GetColorClassByHue(float hue, float saturation,
                           const YDColorClassThresholds& thresholds = YDColorClassThresholds());
int32_t AdjustColorClassByValue(int32_t colorClass, float value,
                                const YDColorClassThresholds& thresholds = YDColorClassThresholds());
std::vector<std::pair<int32_t, TColorClassTable>> GetHueSaturationClassTable(
    const YDColorClassThresholds& thresholds = YDColorClassThresholds());
std::vector<std::pair<int32_t, TColorClassTable>> GetValueClassTable(
    const YDColorClassThresholds& thresholds = YDColorClassThresholds());

}  // namespace YDFC::YDUI
