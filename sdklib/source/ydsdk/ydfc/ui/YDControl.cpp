// The control base, the event-receiving container and the two event
// argument classes.
#include "ydfc/ui/YDControl.h"

#include <cstring>

#include "CJDDataContainers.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "ydfc/ui/YDDialog.h"

namespace YDFC::YDUI {

// ---- YDControl ----

int32_t YDControl::DialogID() const { return fParentDialog ? fParentDialog->GetControlID() : 0; }

void YDControl::Enable(bool enable) { JD_EnableItem(gHostCallBack, DialogID(), fControlID, enable); }
bool YDControl::IsEnabled() const { return JD_IsItemEnabled(gHostCallBack, DialogID(), fControlID); }
void YDControl::Show(bool show) { JD_ShowItem(gHostCallBack, DialogID(), fControlID, show); }
bool YDControl::IsVisible() const { return JD_IsItemVisible(gHostCallBack, DialogID(), fControlID); }
// Routine 979 under the name its row in the host routine table gives it,
// JD_Routine979 (the table owns the routines); the control, its caller, would
// call it JD_SetItemFlag.
void YDControl::SetHostFlag(bool flag) { JD_Routine979(gHostCallBack, DialogID(), fControlID, flag); }
void YDControl::SetText(const TXString& text) { JD_SetItemText(gHostCallBack, DialogID(), fControlID, text); }

void YDControl::SetTextFromResource(int16_t stringList, int16_t index) {
  TXIndexedResourceString text(stringList, index, 0);
  JD_SetItemText(gHostCallBack, DialogID(), fControlID, text.GetText());
}

TXString YDControl::GetText() const {
  TXString text;
  if (gSDK) gSDK->GetControlText(DialogID(), fControlID, text);
  return text;
}

void YDControl::SetHelpText(const TXString& text) { JD_SetHelpText(gHostCallBack, DialogID(), fControlID, text); }

void YDControl::SetHelpTextFromResource(int16_t stringList, int16_t index) {
  TXIndexedResourceString text(stringList, index, 0);
  JD_SetHelpText(gHostCallBack, DialogID(), fControlID, text.GetText());
}

int32_t YDControl::SetFocus() { return gSDK ? gSDK->SetControlFocus(DialogID(), fControlID) : 0; }
int32_t YDControl::Activate() { return gSDK ? gSDK->FocusEditField(DialogID(), fControlID) : 0; }

bool YDControl::AlignLeftEdge(int16_t reference, int16_t mode) {
  return JD_AlignItemLeftEdge(gHostCallBack, DialogID(), fControlID, reference, mode);
}
bool YDControl::AlignRightEdge(int16_t reference, int16_t mode) {
  return JD_AlignItemRightEdge(gHostCallBack, DialogID(), fControlID, reference, mode);
}
bool YDControl::AlignBottomEdge(int16_t reference, int16_t mode) {
  return JD_AlignItemBottomEdge(gHostCallBack, DialogID(), fControlID, reference, mode);
}
// The fourth edge alignment goes through the wide interface's slot 1234.
int32_t YDControl::AlignEdgeByInterface(int16_t reference, int16_t mode) {
  return gSDK ? gSDK->Slot1234(DialogID(), fControlID, reference, mode) : 0;
}
void YDControl::SetEdgeBinding(bool left, bool right, bool top, bool bottom) {
  JD_SetEdgeBinding(gHostCallBack, DialogID(), fControlID, left, right, top, bottom);
}

// ---- YDControlsContainer ----

void YDControlsContainer::AddFirstGroupControl(YDControl& control) {
  YDDialog* dialog = GetParentDialog();
  if (!dialog) return;
  JD_SetFirstGroupItem(gHostCallBack, dialog->GetControlID(), GetControlID(), control.GetControlID());
  dialog->RegisterControl(&control, false);
}

// The base container handles no control; its map stays empty.
void YDControlsContainer::InitEventDispatchMap() {
  TEventDispatchMap<YDControlsContainer>* map = nullptr;
  MakeEventDispatchMap<YDControlsContainer>(fEventMap, map);
}

void YDControlsContainer::DispatchEvent(TControlID controlID, YDDialogEventArgs& eventArgs) {
  InitEventDispatchMap();
  DispatchMappedEvent<YDControlsContainer>(this, fEventMap, controlID, eventArgs);
}

void YDControlsContainer::DispatchListBrowserEvent(TControlID controlID, YDListBrowserEventArgs& eventArgs) {
  InitEventDispatchMap();
  DispatchMappedListBrowserEvent<YDControlsContainer>(this, fEventMap, controlID, eventArgs);
}

// ---- YDDialogEventArgs ----

YDDialogEventArgs::YDDialogEventArgs(int32_t dialogID, int32_t itemCode, void* data)
    : fDialogID(dialogID), fControlID(itemCode >= 0 ? itemCode : -itemCode), fData(data), fNegative(itemCode < 0) {}

YDDialogEventArgs::~YDDialogEventArgs() {
  fDialogID = 0;
  fControlID = 0;
  fData = nullptr;
}

uint8_t YDDialogEventArgs::Byte(size_t offset) const {
  return fData ? static_cast<const uint8_t*>(fData)[offset] : 0;
}

int32_t YDDialogEventArgs::Int(size_t offset) const {
  if (!fData) return 0;
  int32_t v;
  std::memcpy(&v, static_cast<const uint8_t*>(fData) + offset, sizeof v);
  return v;
}

int32_t YDDialogEventArgs::GetEventData() const { return fData ? Int(0) : 0; }
int32_t YDDialogEventArgs::GetEventValue() const { return fData ? Int(0) : -1; }

void* YDDialogEventArgs::GetEventPointer() const {
  if (!fData) return nullptr;
  void* p;
  std::memcpy(&p, fData, sizeof p);
  return p;
}

bool YDDialogEventArgs::IsNegativeWithZero() const { return fNegative && fData && Int(0) == 0; }

bool YDDialogEventArgs::GetNegativePointer(void*& out) const {
  if (!fNegative || !fData || Int(0) != 1) return false;
  std::memcpy(&out, static_cast<const uint8_t*>(fData) + 8, sizeof out);
  return true;
}

void YDDialogEventArgs::GetEventBytes16(uint8_t& a, uint8_t& b, uint8_t& c) const {
  a = b = c = 0;
  if (!fData) return;
  a = Byte(16);
  b = Byte(17);
  c = Byte(18);
}

uint8_t YDDialogEventArgs::GetEventFlagAndInt(int32_t& out) const {
  if (!fData) return 0;
  out = Int(12);
  return Byte(8);
}

int32_t YDDialogEventArgs::GetListBrowserEventInfo(int64_t& row, int64_t& column) const {
  if (fDialogID == 0 || fControlID == 0) {
    row = column = -1;
    return 0;
  }
  int32_t type = 0, row32 = 0, column32 = 0;
  if (!JD_GetListBrowserEventInfo(gHostCallBack, fDialogID, fControlID, &type, &row32, &column32)) return 0;
  if (type == -4 && (row32 < 0 || column32 < 0)) {
    row = column = 0;
    return 0;
  }
  row = row32;
  column = column32;
  return type;
}

bool YDDialogEventArgs::GetListDragRecord(std::vector<int32_t>& rows, int32_t& sourceRow, int32_t& dropRow,
                                          int32_t& further) const {
  if (!fData) return false;
  const auto* record = static_cast<const SListDragRecord*>(fData);
  rows.clear();
  if (record->rows && record->rowCount > 0) rows.assign(record->rows, record->rows + record->rowCount);
  sourceRow = record->sourceRow;
  dropRow = record->dropRow;
  further = record->further;
  return true;
}

// ---- YDListBrowserEventArgs ----

int32_t YDListBrowserEventArgs::GetEventKind() const {
  int32_t kind = fRecord ? fRecord->kind : 0;
  if (kind == kListBrowserValueChanged || kind == kListBrowserChoicesRequest || kind == kListBrowserCellEvent)
    return kind;
  return kListBrowserOtherEvent;
}

int32_t YDListBrowserEventArgs::GetEventKind(int64_t& row, int64_t& column) const {
  row = GetRow();
  column = GetColumn();
  return GetEventKind();
}

int64_t YDListBrowserEventArgs::GetRow() const { return fRecord ? int64_t(fRecord->row) : 0; }
int64_t YDListBrowserEventArgs::GetColumn() const { return fRecord ? int64_t(fRecord->column) : 0; }

void YDListBrowserEventArgs::SetResult(int32_t value) {
  if (fRecord) fRecord->result = value;
}

void YDListBrowserEventArgs::ClearResultOnValueChange() {
  if (fRecord && fRecord->kind == kListBrowserValueChanged) fRecord->result = 0;
}

namespace {
// The module-wide empty container of a class, made once.
template <class C>
C* EmptyContainer() {
  static C empty;
  return &empty;
}
}  // namespace

template <class C>
C* YDListBrowserEventArgs::Container(std::initializer_list<int32_t> kinds) {
  if (!fRecord) return EmptyContainer<C>();
  bool match = false;
  for (int32_t k : kinds) match = match || fRecord->kind == k;
  fRecord->result = match ? 1 : 0;
  C* held = static_cast<C*>(static_cast<CJDBaseDataContainer*>(fRecord->container));
  return held ? held : EmptyContainer<C>();
}

CJDStringValueChange* YDListBrowserEventArgs::GetStringValueChange() {
  return Container<CJDStringValueChange>({-19, -17});
}
CJDColorValueChange* YDListBrowserEventArgs::GetColorValueChange() { return Container<CJDColorValueChange>({-19, -17}); }
CJDPatternValueChange* YDListBrowserEventArgs::GetPatternValueChange() {
  return Container<CJDPatternValueChange>({-19, -17});
}
CJDPatternWithColorValueChange* YDListBrowserEventArgs::GetPatternWithColorValueChange() {
  return Container<CJDPatternWithColorValueChange>({-19, -17});
}
CJDHatchStyleValueChange* YDListBrowserEventArgs::GetHatchStyleValueChange() {
  return Container<CJDHatchStyleValueChange>({-19, -17});
}
CJDGradientValueChange* YDListBrowserEventArgs::GetGradientValueChange() {
  return Container<CJDGradientValueChange>({-19, -17});
}
CJDImageResourceValueChange* YDListBrowserEventArgs::GetImageResourceValueChange() {
  return Container<CJDImageResourceValueChange>({-19, -17});
}
CJDTileResourceValueChange* YDListBrowserEventArgs::GetTileResourceValueChange() {
  return Container<CJDTileResourceValueChange>({-19, -17});
}
CJDLineTypeValueChange* YDListBrowserEventArgs::GetLineTypeValueChange() {
  return Container<CJDLineTypeValueChange>({-19, -17});
}
CJDLineWeightValueChange* YDListBrowserEventArgs::GetLineWeightValueChange() {
  return Container<CJDLineWeightValueChange>({-19, -17});
}
CJDMenuItemCollection* YDListBrowserEventArgs::GetMenuItemCollection() { return Container<CJDMenuItemCollection>({-18}); }
CJDMenuItemValue* YDListBrowserEventArgs::GetMenuItemValue() { return Container<CJDMenuItemValue>({-19, -18}); }
CJDMultiStateValueChange* YDListBrowserEventArgs::GetMultiStateValueChange() {
  return Container<CJDMultiStateValueChange>({-19, -17});
}
CJDClassAndLayerPulldownCollection* YDListBrowserEventArgs::GetClassAndLayerPulldownCollection() {
  return Container<CJDClassAndLayerPulldownCollection>({-18});
}
CJDClassAndLayerPulldownItemValue* YDListBrowserEventArgs::GetClassAndLayerPulldownItemValue() {
  return Container<CJDClassAndLayerPulldownItemValue>({-19});
}

}  // namespace YDFC::YDUI
