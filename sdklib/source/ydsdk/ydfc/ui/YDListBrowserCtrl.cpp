// The list browser with its row data, and the column and cell accessors.
#include "ydfc/ui/YDListBrowserCtrl.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/tools/StringConv.h"
#include "ydfc/ui/YDDialog.h"

#include <map>

namespace YDFC::YDUI {

using Tools::CRGBColor;

namespace {
CallBackBlock* CB() { return gHostCallBack; }
int32_t IDOf(YDDialog* dialog) { return dialog ? dialog->GetControlID() : 0; }
constexpr int32_t kSavedWidthMin = 11;
constexpr int32_t kSavedWidthMax = 999;
}  // namespace

// ---- the control ----

bool YDListBrowserCtrl::CreateControl(YDDialog* dialog, int16_t widthChars, int16_t heightLines) {
  fRowDataOff = false;
  JD_CreateListBrowser(CB(), IDOf(dialog), fControlID, widthChars, heightLines);
  return SetParentDialog(dialog);
}

YDListBrowserColumn YDListBrowserCtrl::MakeColumn(int16_t index, const TXString& header, const TXString* savedName,
                                                  int32_t width) {
  YDDialog* dialog = GetParentDialog();
  if (savedName && dialog && !savedName->IsEmpty()) {
    dialog->AddSavedColumnWidth(fControlID, index, *savedName);
    TXString stored;
    if (dialog->GetSavedSettingValue(*savedName, stored)) {
      int32_t w = stored.atoi();
      if (w >= kSavedWidthMin && w <= kSavedWidthMax) width = w;
    }
  }
  JD_InsertListBrowserColumn(CB(), DialogID(), fControlID, index, header, int16_t(width));
  return YDListBrowserColumn(DialogID(), fControlID, index);
}

YDListBrowserColumn YDListBrowserCtrl::AddColumn(const TXString& header, int32_t width) {
  int16_t index = int16_t(JD_GetListBrowserColumnCount(CB(), DialogID(), fControlID));
  return MakeColumn(index, header, nullptr, width);
}

// Two accounts give the arguments in different orders: the GIS module's
// account of the dialog services has (saved-width name, header, width); the
// list browser's own account has (header,
// saved name, width). The list browser's order holds, and every caller
// uses it.
YDListBrowserColumn YDListBrowserCtrl::AddColumn(const TXString& header, const TXString& savedName, int32_t width) {
  int16_t index = int16_t(JD_GetListBrowserColumnCount(CB(), DialogID(), fControlID));
  return MakeColumn(index, header, &savedName, width);
}

YDListBrowserColumn YDListBrowserCtrl::InsertColumn(int16_t index, const TXString& header, int32_t width) {
  return MakeColumn(index, header, nullptr, width);
}

YDListBrowserColumn YDListBrowserCtrl::InsertColumn(int16_t index, const TXString& header, const TXString& savedName,
                                                    int32_t width) {
  return MakeColumn(index, header, &savedName, width);
}

bool YDListBrowserCtrl::DeleteColumn(int16_t index) {
  return JD_DeleteListBrowserColumn(CB(), DialogID(), fControlID, index);
}

int16_t YDListBrowserCtrl::GetNumColumns() const {
  return int16_t(JD_GetListBrowserColumnCount(CB(), DialogID(), fControlID));
}

YDListBrowserColumn YDListBrowserCtrl::GetColumn(int16_t index) const {
  return YDListBrowserColumn(DialogID(), fControlID, index);
}

bool YDListBrowserCtrl::SetColumnWidth(int16_t first, int16_t last, int32_t width) {
  return JD_SetListBrowserColumnWidth(CB(), DialogID(), fControlID, first, last, int16_t(width));
}

bool YDListBrowserCtrl::GetColumnWidth(int16_t column, int16_t& width) const {
  return JD_GetListBrowserColumnWidth(CB(), DialogID(), fControlID, column, &width);
}

int32_t YDListBrowserCtrl::AddImage(const TXString& image, const TXString& selectedImage) {
  if (!gSDK) return 0;
  return gSDK->AddListBrowserImage(DialogID(), fControlID, image, selectedImage.IsEmpty() ? image : selectedImage);
}

TXString YDListBrowserCtrl::StandardImagePath(int32_t kind) {
  static const char* const kPaths[] = {
      "Yardlow/Standard Images/Blank.png",     "Yardlow/Standard Images/Visible.png",
      "Yardlow/Standard Images/Invisible.png", "Yardlow/Standard Images/Gray.png",
      "Yardlow/Standard Images/DontSave.png",  "Yardlow/Standard Images/Checkmark.png",
      "Yardlow/Standard Images/WhiteCheckmark.png"};
  if (kind < 1 || kind > 7) return TXString();
  return TXString(kPaths[kind - 1]);
}

int32_t YDListBrowserCtrl::AddStandardImage(int32_t kind, int32_t selectedKind) {
  return AddImage(StandardImagePath(kind), StandardImagePath(selectedKind));
}

int16_t YDListBrowserCtrl::RowCount() const {
  int16_t count = JD_GetListBrowserItemCount(CB(), DialogID(), fControlID);
  return count == -1 ? int16_t(0) : count;
}

int16_t YDListBrowserCtrl::AddRow(const TXString& text, int32_t data) {
  int16_t count = JD_GetListBrowserItemCount(CB(), DialogID(), fControlID);
  if (!fRowDataOff && count != -1) {
    if (fRowData.size() < size_t(count) + 1) fRowData.resize(size_t(count) + 1, 0);
    fRowData[size_t(count)] = data;
  }
  return int16_t(JD_InsertListBrowserItem(CB(), DialogID(), fControlID, count, text));
}

int16_t YDListBrowserCtrl::InsertRow(int16_t index, const TXString& text, int32_t data) {
  int32_t r = JD_InsertListBrowserItem(CB(), DialogID(), fControlID, index, text);
  if (!fRowDataOff && r != -1 && r >= 0) {
    if (fRowData.size() < size_t(r)) fRowData.resize(size_t(r), 0);
    fRowData.insert(fRowData.begin() + r, data);
  }
  return int16_t(r);
}

bool YDListBrowserCtrl::DeleteRow(int16_t index) {
  if (!fRowDataOff && index >= 0 && size_t(index) < fRowData.size()) fRowData.erase(fRowData.begin() + index);
  return JD_DeleteListBrowserItem(CB(), DialogID(), fControlID, index);
}

bool YDListBrowserCtrl::DeleteAllRows() {
  fRowData.clear();
  return JD_DeleteAllListBrowserItems(CB(), DialogID(), fControlID);
}

int16_t YDListBrowserCtrl::GetNumRows() const { return RowCount(); }

YDListBrowserCell YDListBrowserCtrl::EnsureRow(int16_t row, int16_t column) {
  int16_t count = JD_GetListBrowserItemCount(CB(), DialogID(), fControlID);
  if (count != -1) {
    for (int16_t i = count; i <= row; ++i) {
      JD_InsertListBrowserItem(CB(), DialogID(), fControlID, i, TXString());
      if (!fRowDataOff && fRowData.size() < size_t(i) + 1) fRowData.resize(size_t(i) + 1, 0);
    }
  }
  return YDListBrowserCell(DialogID(), fControlID, column, row);
}

int32_t YDListBrowserCtrl::GetRowData(int16_t row) const {
  return row >= 0 && size_t(row) < fRowData.size() ? fRowData[size_t(row)] : 0;
}

void YDListBrowserCtrl::SetRowData(int16_t row, int32_t data) {
  if (row < 0) return;
  if (fRowData.size() < size_t(row) + 1) fRowData.resize(size_t(row) + 1, 0);
  fRowData[size_t(row)] = data;
}

int16_t YDListBrowserCtrl::FindRowByData(int32_t data) const {
  for (size_t i = 0; i < fRowData.size(); ++i)
    if (fRowData[i] == data) return int16_t(i);
  return -1;
}

// ---- selection ----

bool YDListBrowserCtrl::IsRowSelected(int16_t row) const {
  return JD_IsListBrowserItemSelected(CB(), DialogID(), fControlID, row);
}

bool YDListBrowserCtrl::SetRowSelection(int16_t row, bool select) {
  return JD_SetListBrowserSelection(CB(), DialogID(), fControlID, row, row, select);
}

bool YDListBrowserCtrl::SetRowsSelection(int16_t first, int16_t last, bool select) {
  return JD_SetListBrowserSelection(CB(), DialogID(), fControlID, first, last, select);
}

void YDListBrowserCtrl::SetRowsSelected(const std::vector<int16_t>& rows, bool select) {
  for (int16_t row : rows) SetRowSelection(row, select);
}

void YDListBrowserCtrl::DeselectAllRows() {
  for (int16_t row = 0; row < RowCount(); ++row)
    if (IsRowSelected(row)) SetRowSelection(row, false);
}

// The grouped display is the host's hierarchical display: the flag is kept
// here as well, because while it is on the host keeps the rows' data.
bool YDListBrowserCtrl::EnableGrouping(bool enable) { return Set1460(enable) != 0; }
bool YDListBrowserCtrl::IsGroupRow(int16_t row) const { return Get1471(row); }
bool YDListBrowserCtrl::IsGroupExpanded(int16_t row) const { return Get1470(row); }
bool YDListBrowserCtrl::ExpandGroup(int16_t row, int32_t flags) {
  int64_t shown = 0;
  Exchange1472(row, flags != 0, shown);
  return gSDK != nullptr;
}
bool YDListBrowserCtrl::CollapseGroup(int16_t row, int32_t flags) {
  int64_t hidden = 0;
  Get1468(row, flags != 0, hidden);
  return gSDK != nullptr;
}

int16_t YDListBrowserCtrl::GetFirstSelectedRow() const {
  for (int16_t row = 0; row < RowCount(); ++row)
    if (IsRowSelected(row)) return row;
  return -1;
}

namespace {
std::map<TControlID, YDListBrowserCtrl::SDragState>& DragStates() {
  static std::map<TControlID, YDListBrowserCtrl::SDragState> states;
  return states;
}
}  // namespace

const YDListBrowserCtrl::SDragState& YDListBrowserCtrl::DragState(TControlID id) { return DragStates()[id]; }

bool YDListBrowserCtrl::HandleDragReorder(const YDDialogEventArgs& eventArgs) {
  SDragState& state = DragStates()[GetControlID()];
  if (state.dragging) {
    eventArgs.GetListDragRecord(state.rows, state.sourceRow, state.dropRow, state.further);
    state.dragging = false;
    return false;
  }
  if (eventArgs.IsEventValueMinus50()) {
    state.dragging = true;
    return false;
  }
  if (eventArgs.IsEventValueMinus51()) return true;
  state.dragging = false;
  return false;
}

int16_t YDListBrowserCtrl::GetLastSelectedRow() const {
  for (int16_t row = int16_t(RowCount() - 1); row >= 0; --row)
    if (IsRowSelected(row)) return row;
  return -1;
}

bool YDListBrowserCtrl::GetSelectedRows(std::vector<size_t>& out) const {
  out.clear();
  for (int16_t row = 0; row < RowCount(); ++row)
    if (IsRowSelected(row)) out.push_back(size_t(row));
  return !out.empty();
}

bool YDListBrowserCtrl::GetNextSelectedRow(size_t& cursor) const {
  ++cursor;
  return SeekSelectedRowForward(cursor);
}

bool YDListBrowserCtrl::GetPrevSelectedRow(size_t& cursor) const {
  if (cursor == size_t(-1)) return false;
  return SeekSelectedRowBackward(cursor);
}

bool YDListBrowserCtrl::SeekSelectedRowForward(size_t& cursor) const {
  size_t count = size_t(RowCount());
  while (cursor < count && !IsRowSelected(int16_t(cursor))) ++cursor;
  return cursor < count;
}

bool YDListBrowserCtrl::SeekSelectedRowBackward(size_t& cursor) const {
  while (cursor != size_t(-1) && !IsRowSelected(int16_t(cursor))) --cursor;
  return cursor != size_t(-1);
}

// ---- forwarding members ----

bool YDListBrowserCtrl::Set1094(bool flag) { return JD_Routine1094(CB(), DialogID(), fControlID, flag); }
bool YDListBrowserCtrl::Set1091(bool flag) { return JD_Routine1091(CB(), DialogID(), fControlID, flag); }
bool YDListBrowserCtrl::Set1075(bool flag) { return JD_Routine1075(CB(), DialogID(), fControlID, flag); }
bool YDListBrowserCtrl::Set1093(bool flag) { return JD_Routine1093(CB(), DialogID(), fControlID, flag); }
bool YDListBrowserCtrl::Set1266(bool flag) { return JD_Routine1266(CB(), DialogID(), fControlID, flag); }
void YDListBrowserCtrl::Set934(bool flag) { JD_Routine934(CB(), DialogID(), fControlID, flag); }
void YDListBrowserCtrl::Set939(bool flag) { JD_Routine939(CB(), DialogID(), fControlID, flag); }
bool YDListBrowserCtrl::Get935() const { return JD_Routine935(CB(), DialogID(), fControlID); }
bool YDListBrowserCtrl::Get938() const { return JD_Routine938(CB(), DialogID(), fControlID); }
bool YDListBrowserCtrl::Get1054() const { return JD_Routine1054(CB(), DialogID(), fControlID); }
int32_t YDListBrowserCtrl::Get1092() const { return JD_Routine1092(CB(), DialogID(), fControlID); }
bool YDListBrowserCtrl::Call1050() { return JD_Routine1050(CB(), DialogID(), fControlID); }
bool YDListBrowserCtrl::Call1203(int32_t a, int32_t b, int32_t c) {
  return JD_Routine1203(CB(), DialogID(), fControlID, a, b, c != 0);
}
int16_t YDListBrowserCtrl::Call933(int16_t a, int16_t b) { return JD_Routine933(CB(), DialogID(), fControlID, 1, a, b); }
int32_t YDListBrowserCtrl::Get1285() const { return gSDK ? gSDK->Slot1285(DialogID(), fControlID) : 0; }
int32_t YDListBrowserCtrl::Get1478() const { return gSDK ? gSDK->Slot1478(DialogID(), fControlID) : 0; }
int32_t YDListBrowserCtrl::Get2123() const { return gSDK ? gSDK->Slot2123(DialogID(), fControlID) : 0; }
int32_t YDListBrowserCtrl::Set2124(bool flag) { return gSDK ? gSDK->Slot2124(DialogID(), fControlID, flag) : 0; }
int32_t YDListBrowserCtrl::Set1460(bool flag) {
  int32_t answer = gSDK ? gSDK->Slot1460(DialogID(), fControlID, flag) : 0;
  fRowDataOff = flag;
  return answer;
}
bool YDListBrowserCtrl::Get1467(int32_t v) const { return gSDK && gSDK->Slot1467(DialogID(), fControlID, v); }
TXString YDListBrowserCtrl::Get2039(int32_t v) const {
  TXString text;
  if (gSDK) gSDK->Slot2039(DialogID(), fControlID, v, text);
  return text;
}
int32_t YDListBrowserCtrl::Set504(bool flag) { return gSDK ? gSDK->Slot504(DialogID(), fControlID, !flag) : 0; }
bool YDListBrowserCtrl::Get505() const { return !(gSDK && gSDK->Slot505(DialogID(), fControlID)); }
bool YDListBrowserCtrl::Get1470(int16_t v) const { return gSDK && gSDK->Slot1470(DialogID(), fControlID, v); }
bool YDListBrowserCtrl::Get1471(int16_t v) const { return gSDK && gSDK->Slot1471(DialogID(), fControlID, v); }
void YDListBrowserCtrl::Get1468(int16_t v, bool flag, int64_t& out) const {
  out = gSDK ? int64_t(gSDK->Slot1468(DialogID(), fControlID, v, flag)) : 0;
}
void YDListBrowserCtrl::Exchange1472(int16_t v, bool flag, int64_t& out) {
  if (!gSDK) return;
  out = int64_t(gSDK->Slot1472(DialogID(), fControlID, v, flag));
  gSDK->Slot1469(DialogID(), fControlID, v, flag);
}
int32_t YDListBrowserCtrl::Call1477(int32_t v) { return gSDK ? gSDK->Slot1477(DialogID(), fControlID, v) : 0; }
TXString YDListBrowserCtrl::GetText1473(int16_t v, bool fallback) const {
  TXString text;
  if (!gSDK) return text;
  gSDK->Slot1473(DialogID(), fControlID, v, text);
  if (fallback && text.IsEmpty()) {
    int16_t e = gSDK->Slot1692(DialogID(), fControlID);
    if (e >= 0) gSDK->Slot465(DialogID(), fControlID, v, e, text);
  }
  return text;
}

// ---- column accessor ----

int16_t YDListBrowserColumn::GetWidth() const {
  int16_t width = 0;
  JD_GetListBrowserColumnWidth(CB(), fDialogID, fControlID, fColumn, &width);
  return width;
}
int16_t YDListBrowserColumn::Get926() const { return JD_Routine926(CB(), fDialogID, fControlID, fColumn); }
void YDListBrowserColumn::Set931(int32_t v) {
  if (v == 1) return;
  JD_Routine931(CB(), fDialogID, fControlID, fColumn, int16_t(v));
}
int16_t YDListBrowserColumn::Get932() const { return JD_Routine932(CB(), fDialogID, fControlID, fColumn); }
bool YDListBrowserColumn::Get1116() const { return JD_Routine1116(CB(), fDialogID, fControlID, fColumn); }
int32_t YDListBrowserColumn::GetSlot1461() const { return gSDK ? gSDK->Slot1461(fDialogID, fControlID, fColumn) : 0; }
void YDListBrowserColumn::Set997(bool flag) { JD_Routine997(CB(), fDialogID, fControlID, fColumn, flag); }
int32_t YDListBrowserColumn::Get998() const { return JD_Routine998(CB(), fDialogID, fControlID); }
int32_t YDListBrowserColumn::Get996() const { return JD_Routine996(CB(), fDialogID, fControlID, fColumn); }
bool YDListBrowserColumn::SetSlot578(int32_t v) {
  if (v == 0) return false;
  if (gSDK) gSDK->Slot578(fDialogID, fControlID, fColumn, v == 1);
  return true;
}
bool YDListBrowserColumn::Set1346(int32_t v) { return JD_Routine1346(CB(), fDialogID, fControlID, fColumn, v); }
bool YDListBrowserColumn::Set1038(int32_t v) { return JD_Routine1038(CB(), fDialogID, fControlID, fColumn, v); }
int32_t YDListBrowserColumn::Get1039() const {
  int32_t value = 0;
  JD_Routine1039(CB(), fDialogID, fControlID, fColumn, &value);
  return value;
}
bool YDListBrowserColumn::Set1036(const TXString& a, const TXString& b) {
  return JD_Routine1036(CB(), fDialogID, fControlID, fColumn, const_cast<TXString*>(&a), b);
}
bool YDListBrowserColumn::Get1037(TXString& a, TXString& b) const {
  TXString first, second;
  if (!JD_Routine1037(CB(), fDialogID, fControlID, fColumn, &first, second)) {
    a.Clear();
    b.Clear();
    return false;
  }
  a = first;
  b = second;
  return true;
}
void YDListBrowserColumn::Set945(uint16_t v) { JD_Routine945(CB(), fDialogID, fControlID, fColumn, int16_t(v)); }
void YDListBrowserColumn::Set943(uint16_t v) { JD_Routine943(CB(), fDialogID, fControlID, fColumn, int16_t(v)); }
int16_t YDListBrowserColumn::Get946() const { return JD_Routine946(CB(), fDialogID, fControlID, fColumn); }
int16_t YDListBrowserColumn::Get944() const { return JD_Routine944(CB(), fDialogID, fControlID, fColumn); }
bool YDListBrowserColumn::Is936() const { return JD_Routine936(CB(), fDialogID, fControlID, fColumn); }
bool YDListBrowserColumn::Is941() const { return JD_Routine941(CB(), fDialogID, fControlID, fColumn); }
void YDListBrowserColumn::Set937(bool flag) { JD_Routine937(CB(), fDialogID, fControlID, fColumn, flag); }
void YDListBrowserColumn::Set942(bool flag) { JD_Routine942(CB(), fDialogID, fControlID, fColumn, flag); }
int16_t YDListBrowserColumn::Find929(void* a) const {
  int16_t out = 0;
  return JD_Routine929(CB(), fDialogID, fControlID, fColumn, a, &out) ? out : int16_t(-1);
}
int16_t YDListBrowserColumn::Find930(void* a) const {
  int16_t out = 0;
  return JD_Routine930(CB(), fDialogID, fControlID, fColumn, a, &out) ? out : int16_t(-1);
}
int16_t YDListBrowserColumn::InsertDataItem(const TXString& text, int32_t i1, int32_t i2, int32_t i3) const {
  return JD_InsertLBColumnDataItem(CB(), fDialogID, fControlID, fColumn, text, int16_t(i1), int16_t(i2), i3);
}
bool YDListBrowserColumn::RemoveDataItem(int16_t index) {
  return JD_RemoveLBColumnDataItem(CB(), fDialogID, fControlID, fColumn, index);
}
void YDListBrowserColumn::RemoveAllDataItems() { JD_RemoveAllLBColumnDataItems(CB(), fDialogID, fControlID, fColumn); }

// ---- cell accessor ----

namespace {

using ColorGetter = bool (*)(CallBackBlock*, int32_t, int32_t, int32_t, int32_t, int32_t*, int32_t*, int32_t*);

bool GetInto(ColorGetter get, int32_t d, int32_t c, int16_t row, int16_t column, CRGBColor& color) {
  int32_t r = -1, g = -1, b = -1;
  if (!get(CB(), d, c, row, column, &r, &g, &b)) return false;
  color.SetRGB(uint8_t(r), uint8_t(g), uint8_t(b));
  return true;
}

bool GetRaw(ColorGetter get, int32_t d, int32_t c, int16_t row, int16_t column, int32_t& r, int32_t& g, int32_t& b) {
  r = g = b = -1;
  return get(CB(), d, c, row, column, &r, &g, &b);
}

}  // namespace

bool YDListBrowserCell::SetItemText(const TXString& text) {
  return JD_SetListBrowserItemInfo(CB(), fDialogID, fControlID, fRow, fColumn, text, -1);
}
void YDListBrowserCell::SetItemImage(int32_t image) {
  JD_SetListBrowserItemInfo(CB(), fDialogID, fControlID, fRow, fColumn, TXString(), int16_t(image));
}
bool YDListBrowserCell::SetItemInfo(const TXString& text, int32_t image) {
  return JD_SetListBrowserItemInfo(CB(), fDialogID, fControlID, fRow, fColumn, text, int16_t(image));
}
TXString YDListBrowserCell::GetItemText() const {
  TXString text;
  int16_t image = -1;
  if (!JD_GetListBrowserItemInfo(CB(), fDialogID, fControlID, fRow, fColumn, text, &image)) text.Clear();
  return text;
}
int16_t YDListBrowserCell::GetItemImage() const {
  TXString text;
  int16_t image = -1;
  if (!JD_GetListBrowserItemInfo(CB(), fDialogID, fControlID, fRow, fColumn, text, &image)) return -1;
  return image;
}
bool YDListBrowserCell::GetItemInfo(TXString& text, int64_t& image) const {
  int16_t img = -1;
  if (!JD_GetListBrowserItemInfo(CB(), fDialogID, fControlID, fRow, fColumn, text, &img)) {
    text.Clear();
    image = -1;
    return false;
  }
  image = img;
  return true;
}
bool YDListBrowserCell::Set1385(int32_t v) { return JD_Routine1385(CB(), fDialogID, fControlID, fRow, fColumn, v); }
bool YDListBrowserCell::Get1386(void* a) const {
  return JD_Routine1386(CB(), fDialogID, fControlID, fRow, fColumn, a);
}
int32_t YDListBrowserCell::SetSlot552(int32_t a, const TXString& b) {
  return gSDK ? gSDK->Slot552(fDialogID, fControlID, a, b, fRow, fColumn) : 0;
}
int32_t YDListBrowserCell::SetSlot552(int32_t a) { return SetSlot552(a, TXString()); }
bool YDListBrowserCell::Is1051() const { return JD_Routine1051(CB(), fDialogID, fControlID, fRow); }
bool YDListBrowserCell::Set999(int32_t v) { return JD_Routine999(CB(), fDialogID, fControlID, fRow, fColumn, v); }
bool YDListBrowserCell::Set1000(int32_t v) {
  return JD_Routine1000(CB(), fDialogID, fControlID, fRow, fColumn, uint8_t(v));
}
bool YDListBrowserCell::Set1011(int32_t v) { return JD_Routine1011(CB(), fDialogID, fControlID, fRow, fColumn, v); }
int32_t YDListBrowserCell::Get1002() const {
  int32_t v = 0;
  return JD_Routine1002(CB(), fDialogID, fControlID, fRow, fColumn, &v) ? v : -1;
}
int32_t YDListBrowserCell::Get1003() const {
  uint8_t v = 0;
  return JD_Routine1003(CB(), fDialogID, fControlID, fRow, fColumn, &v) ? int32_t(v) : -1;
}
int32_t YDListBrowserCell::Get1012() const {
  int32_t v = 0;
  return JD_Routine1012(CB(), fDialogID, fControlID, fRow, fColumn, &v) ? v : 0;
}
bool YDListBrowserCell::Set925(int16_t v) { return JD_Routine925(CB(), fDialogID, fControlID, fRow, fColumn, v); }
bool YDListBrowserCell::Has924() const {
  TXString text;
  int16_t a = -1, b = -1;
  int32_t c = -1;
  return JD_Routine924(CB(), fDialogID, fControlID, fColumn, fRow, &text, &a, &b, &c);
}
bool YDListBrowserCell::SetColor1001(const CRGBColor& color) {
  return SetColor1001(color.GetRed(), color.GetGreen(), color.GetBlue());
}
bool YDListBrowserCell::SetColor1001(int32_t red, int32_t green, int32_t blue) {
  return JD_Routine1001(CB(), fDialogID, fControlID, fRow, fColumn, red, green, blue);
}
bool YDListBrowserCell::GetColor1004(CRGBColor& color) const {
  int32_t r = -1, g = -1, b = -1;
  if (!JD_Routine1004(CB(), fDialogID, fControlID, fRow, fColumn, &r, &g, &b)) return false;
  color.SetRGB(uint8_t(r), uint8_t(g), uint8_t(b));
  return true;
}
bool YDListBrowserCell::SetMultImageIndexes(int32_t i1, int32_t i2, int32_t i3) {
  return JD_SetLBMultImageIndexes(CB(), fDialogID, fControlID, fRow, fColumn, i1, i2, i3);
}
bool YDListBrowserCell::GetMultImageIndexes(int32_t& i1, int32_t& i2, int32_t& i3) const {
  i1 = i2 = i3 = -1;
  if (JD_GetLBMultImageIndexes(CB(), fDialogID, fControlID, fRow, fColumn, &i1, &i2, &i3)) return true;
  i1 = i2 = i3 = -1;
  return false;
}

#define YD_LB_CELL_COLORS(Name, SetRoutine, GetRoutine)                                                         \
  bool YDListBrowserCell::Set##Name(const CRGBColor& color) {                                                   \
    return SetRoutine(CB(), fDialogID, fControlID, fRow, fColumn, color.GetRed(), color.GetGreen(),              \
                      color.GetBlue());                                                                          \
  }                                                                                                              \
  bool YDListBrowserCell::Set##Name(int32_t red, int32_t green, int32_t blue) {                                  \
    return SetRoutine(CB(), fDialogID, fControlID, fRow, fColumn, red, green, blue);                             \
  }                                                                                                              \
  bool YDListBrowserCell::Set##Name() { return SetRoutine(CB(), fDialogID, fControlID, fRow, fColumn, -1, -1, -1); } \
  bool YDListBrowserCell::Get##Name(int32_t& red, int32_t& green, int32_t& blue) const {                         \
    return GetRaw(&GetRoutine, fDialogID, fControlID, fRow, fColumn, red, green, blue);                          \
  }                                                                                                              \
  bool YDListBrowserCell::Get##Name(CRGBColor& color) const {                                                    \
    return GetInto(&GetRoutine, fDialogID, fControlID, fRow, fColumn, color);                                    \
  }
YD_LB_CELL_COLORS(FillForeColor, JD_SetLBItemFillForeColor, JD_GetLBItemFillForeColor)
YD_LB_CELL_COLORS(FillBackColor, JD_SetLBItemFillBackColor, JD_GetLBItemFillBackColor)
YD_LB_CELL_COLORS(PenForeColor, JD_SetLBItemPenForeColor, JD_GetLBItemPenForeColor)
YD_LB_CELL_COLORS(PenBackColor, JD_SetLBItemPenBackColor, JD_GetLBItemPenBackColor)
#undef YD_LB_CELL_COLORS

bool YDListBrowserCell::SetGradientOrImageRefNumber(int32_t v) {
  return JD_SetLBItemGradientOrImageRefNumber(CB(), fDialogID, fControlID, fRow, fColumn, v);
}
int32_t YDListBrowserCell::GetGradientOrImageRefNumber() const {
  int32_t v = 0;
  return JD_GetLBItemGradientOrImageRefNumber(CB(), fDialogID, fControlID, fRow, fColumn, &v) ? v : -1;
}
int32_t YDListBrowserCell::SetSlot2121(int32_t v) {
  return gSDK ? gSDK->Slot2121(fDialogID, fControlID, fRow, fColumn, v) : 0;
}
int32_t YDListBrowserCell::SetSlot1250(int32_t v) {
  return gSDK ? gSDK->Slot1250(fDialogID, fControlID, fRow, fColumn, v) : 0;
}
int32_t YDListBrowserCell::SetSlot1223(int32_t v) {
  return gSDK ? gSDK->Slot1223(fDialogID, fControlID, fRow, fColumn, v) : 0;
}
int32_t YDListBrowserCell::SetSlot503(int32_t v) {
  return gSDK ? gSDK->Slot503(fDialogID, fControlID, fRow, fColumn, v) : 0;
}
int32_t YDListBrowserCell::SetSlot2116(int32_t v) {
  return gSDK ? gSDK->Slot2116(fDialogID, fControlID, fRow, fColumn, v) : 0;
}
int32_t YDListBrowserCell::GetSlot1249() const {
  int32_t v = 0;
  return gSDK && gSDK->Slot1249(fDialogID, fControlID, fRow, fColumn, v) ? v : -1;
}
int16_t YDListBrowserCell::GetSlot1222() const {
  int16_t v = 0;
  if (gSDK) gSDK->Slot1222(fDialogID, fControlID, fRow, fColumn, v);
  return v;
}
bool YDListBrowserCell::GetSlot502(int32_t& v) const {
  int32_t out = 0;
  if (!gSDK || !gSDK->Slot502(fDialogID, fControlID, fRow, fColumn, out)) return false;
  v = out;
  return true;
}
bool YDListBrowserCell::IsSlot2117() const { return gSDK && gSDK->Slot2117(fDialogID, fControlID, fRow, fColumn); }
int32_t YDListBrowserCell::SetSlot1505(int32_t a, int32_t b) {
  return gSDK ? gSDK->Slot1505(fDialogID, fControlID, fRow, fColumn, a < 0 ? -a : 0, b) : 0;
}
bool YDListBrowserCell::GetSlot1504(int32_t& a, int64_t& b) const {
  a = 0;
  b = 0;
  int32_t first = -1, second = -1;
  if (!gSDK || !gSDK->Slot1504(fDialogID, fControlID, fRow, fColumn, first, second)) return false;
  if (first > 0) a = -first;
  b = second;
  return true;
}
int32_t YDListBrowserCell::SetSlot500(int32_t v) {
  if (!gSDK) return 0;
  bool flag = gSDK->Slot500(fDialogID, fControlID, fRow, fColumn, v);
  return gSDK->Slot506(fDialogID, fControlID, fRow, fColumn, !flag);
}
int32_t YDListBrowserCell::SetSlot506(bool f) {
  return gSDK ? gSDK->Slot506(fDialogID, fControlID, fRow, fColumn, !f) : 0;
}
bool YDListBrowserCell::IsSlot507() const { return !(gSDK && gSDK->Slot507(fDialogID, fControlID, fRow, fColumn)); }

}  // namespace YDFC::YDUI
