// The base of everything that stands for an item of a host layout dialog: a
// control knows its control ID and the dialog it belongs to, and every one of
// its operations is a host call with (dialog ID, control ID) in front. A
// container adds the per-control handler map and the event virtuals a unit
// that receives dialog events needs; the two argument classes carry one host
// event to the handlers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>
#include <initializer_list>
#include <map>
#include <memory>

#include "TXString.h"

// A dialog control: the host's item code of a control event, or its absolute
// value when the code is negative.
using TControlID = int32_t;

class CJDStringValueChange;
class CJDColorValueChange;
class CJDPatternValueChange;
class CJDPatternWithColorValueChange;
class CJDHatchStyleValueChange;
class CJDGradientValueChange;
class CJDImageResourceValueChange;
class CJDTileResourceValueChange;
class CJDLineTypeValueChange;
class CJDLineWeightValueChange;
class CJDMenuItemCollection;
class CJDMenuItemValue;
class CJDMultiStateValueChange;
class CJDClassAndLayerPulldownCollection;
class CJDClassAndLayerPulldownItemValue;

namespace YDFC::YDUI {

class YDDialog;
class YDDialogEventArgs;
class YDListBrowserEventArgs;

class YDControl {
 public:
  explicit YDControl(TControlID id) : fControlID(id) {}
  virtual ~YDControl() = default;
  YDControl(const YDControl&) = delete;
  YDControl& operator=(const YDControl&) = delete;

  virtual TControlID GetControlID() const { return fControlID; }
  virtual void ReservedHook() {}
  // Binds the object to its host control once it is attached; empty here.
  virtual void OnControlAttached() {}

  bool SetParentDialog(YDDialog* dialog) {
    fParentDialog = dialog;
    return true;
  }
  YDDialog* GetParentDialog() const { return fParentDialog; }

  void Enable(bool enable);
  bool IsEnabled() const;
  void Show(bool show);
  bool IsVisible() const;
  void SetHostFlag(bool flag);
  void SetText(const TXString& text);
  void SetTextFromResource(int16_t stringList, int16_t index);
  TXString GetText() const;
  void SetHelpText(const TXString& text);
  void SetHelpTextFromResource(int16_t stringList, int16_t index);
  int32_t SetFocus();
  // Makes the control the active one of its dialog (an edit field takes the
  // keyboard; wide-interface slot 542).
  int32_t Activate();
  bool AlignLeftEdge(int16_t reference, int16_t mode);
  bool AlignRightEdge(int16_t reference, int16_t mode);
  bool AlignBottomEdge(int16_t reference, int16_t mode);
  int32_t AlignEdgeByInterface(int16_t reference, int16_t mode);
  void SetEdgeBinding(bool left, bool right, bool top, bool bottom);

 protected:
  // The owning dialog's ID; the control must be attached.
  int32_t DialogID() const;

  TControlID fControlID;
  YDDialog* fParentDialog = nullptr;
};

// One entry of an event map: the handlers of one control ID.
template <class T>
struct CDialogEventHandlers {
  void (T::*eventHandler)(TControlID controlID, YDDialogEventArgs& eventArgs) = nullptr;
  void (T::*listBrowserHandler)(TControlID controlID, YDListBrowserEventArgs& eventArgs) = nullptr;
};

template <class T>
using TEventDispatchMap = std::map<TControlID, CDialogEventHandlers<T>>;

class YDControlsContainer : public YDControl {
 public:
  explicit YDControlsContainer(TControlID id) : YDControl(id) {}
  ~YDControlsContainer() override = default;

  // With a parent dialog: makes the control the group's first item and
  // registers it (not owned) with the dialog.
  virtual void AddFirstGroupControl(YDControl& control);
  virtual void OnSetUpEvent() {}
  virtual void OnSetDownEvent() {}
  virtual void OnInitializeContent() {}
  virtual void OnUpdateUI() {}
  virtual bool IsDataValid() { return true; }
  virtual void OnDDXInitialize() {}
  virtual void PreDispatchEvent(TControlID controlID, YDDialogEventArgs& eventArgs) {}
  virtual void OnDefaultButtonEvent() {}
  virtual void OnCancelButtonEvent() {}
  virtual void DispatchListBrowserEvent(TControlID controlID, YDListBrowserEventArgs& eventArgs);
  virtual void DispatchEvent(TControlID controlID, YDDialogEventArgs& eventArgs);

  // The object's event map slot; the map is built on the first dispatch.
  std::shared_ptr<void>& EventMapSlot() { return fEventMap; }

 protected:
  void InitEventDispatchMap();

 private:
  std::shared_ptr<void> fEventMap;
};

// The map of a declaring class T in an object's map slot, made on first use.
// Answers whether it was made now (and must be filled).
template <class T>
bool MakeEventDispatchMap(std::shared_ptr<void>& slot, TEventDispatchMap<T>*& out) {
  if (slot) {
    out = static_cast<TEventDispatchMap<T>*>(slot.get());
    return false;
  }
  auto made = std::make_shared<TEventDispatchMap<T>>();
  out = made.get();
  slot = made;
  return true;
}

// A later line for the same ID replaces the event handler and keeps the
// list-browser handler.
template <class T>
void AddDispatchEvent(TEventDispatchMap<T>& map, TControlID id,
                      void (T::*handler)(TControlID, YDDialogEventArgs&)) {
  map[id].eventHandler = handler;
}
template <class T>
void AddDispatchListBrowserEvent(TEventDispatchMap<T>& map, TControlID id,
                                 void (T::*handler)(TControlID, YDListBrowserEventArgs&)) {
  map[id].listBrowserHandler = handler;
}

template <class T>
void DispatchMappedEvent(T* object, std::shared_ptr<void>& slot, TControlID id, YDDialogEventArgs& args) {
  if (!slot) return;
  auto* map = static_cast<TEventDispatchMap<T>*>(slot.get());
  auto it = map->find(id);
  if (it != map->end() && it->second.eventHandler) (object->*(it->second.eventHandler))(id, args);
}
template <class T>
void DispatchMappedListBrowserEvent(T* object, std::shared_ptr<void>& slot, TControlID id,
                                    YDListBrowserEventArgs& args) {
  if (!slot) return;
  auto* map = static_cast<TEventDispatchMap<T>*>(slot.get());
  auto it = map->find(id);
  if (it != map->end() && it->second.listBrowserHandler) (object->*(it->second.listBrowserHandler))(id, args);
}

// The arguments of one control event, read from the data the host passed.
class YDDialogEventArgs {
 public:
  YDDialogEventArgs() = default;
  YDDialogEventArgs(int32_t dialogID, int32_t itemCode, void* data);
  virtual ~YDDialogEventArgs();
  YDDialogEventArgs(const YDDialogEventArgs&) = default;
  YDDialogEventArgs& operator=(const YDDialogEventArgs&) = default;

  int32_t GetDialogID() const { return fDialogID; }
  TControlID GetControlID() const { return fControlID; }
  // What a dialog's own dispatch made of the event, for the handlers after
  // it.
  void SetControlID(TControlID id) { fControlID = id; }

  int32_t GetEventData() const;
  // A list browser's double click, among others, carries 2.
  bool IsEventData2() const { return GetEventData() == 2; }
  int32_t GetEventValue() const;
  void* GetEventDataPointer() const { return fData; }
  void* GetEventPointer() const;
  bool IsNegativeCode() const { return fNegative; }
  bool IsPositiveCode() const { return !fNegative; }
  bool IsNegativeWithZero() const;
  bool GetNegativePointer(void*& out) const;
  uint8_t GetEventByte4() const { return Byte(4); }
  uint8_t GetEventByte5() const { return Byte(5); }
  uint8_t GetEventByte6() const { return Byte(6); }
  uint8_t GetEventByte7() const { return Byte(7); }
  void GetEventBytes16(uint8_t& a, uint8_t& b, uint8_t& c) const;
  uint8_t GetEventFlagAndInt(int32_t& out) const;
  int32_t GetEventInt4() const { return Int(4); }
  int32_t GetEventInt8() const { return Int(8); }
  bool IsEventValueMinus51() const { return IsValue(-51); }
  // Rows were dropped in a list browser (the host's event value -51).
  bool IsListBrowserDropEvent() const { return IsValue(-51); }
  bool IsEventValueMinus50() const { return IsValue(-50); }
  bool IsEventValueMinus1() const { return IsValue(-1); }
  bool IsEventValue0() const { return IsValue(0); }
  bool IsEventValue1() const { return IsValue(1); }
  bool IsEventValue2() const { return IsValue(2); }
  bool IsEventValue10() const { return IsValue(10); }
  bool IsEventValue20() const { return IsValue(20); }
  // The host's current list-browser event of the control: its type, with the
  // row and column. Two accounts differ: one gives 32-bit row and column and
  // -1 values when there is no event; the event arguments' own account gives
  // 64-bit row and column and answers the type 0 (row and column -1) when
  // there is none, and that one defines it.
  int32_t GetListBrowserEventInfo(int64_t& row, int64_t& column) const;
  // The host's drag record (SListDragRecord) this event's data points to: the
  // control event between a drag's start (-50) and its drop (-51) carries it.
  // False, with nothing changed, when the event has no data.
  bool GetListDragRecord(std::vector<int32_t>& rows, int32_t& sourceRow, int32_t& dropRow, int32_t& further) const;

 private:
  uint8_t Byte(size_t offset) const;
  int32_t Int(size_t offset) const;
  bool IsValue(int32_t value) const { return fData && Int(0) == value; }

  int32_t fDialogID = 0;
  TControlID fControlID = 0;
  void* fData = nullptr;
  bool fNegative = false;
};

// A drag of list rows reaches the list's dialog as three control events: the
// drag's start (event data -50), one event whose data points to the host's
// drag record, and the drop (-51).
inline constexpr int32_t kListDragStart = -50;
inline constexpr int32_t kListDragDrop = -51;

// The host's drag record. Its counts come first, so that its first 32-bit
// value is never one of the negative event codes.
struct SListDragRecord {
  int32_t rowCount;      // entries of rows
  int32_t sourceRow;     // the row the drag began on
  int32_t dropRow;       // the row the rows were dropped on
  int32_t further;       // one further value of the host's
  const int32_t* rows;   // the dragged row indexes
};
static_assert(offsetof(SListDragRecord, dropRow) == 8 && offsetof(SListDragRecord, rows) == 16,
              "list drag record layout");

// The host's record of a list-browser event (-12760).
struct SListBrowserEventRecord {
  int32_t kind;
  int32_t control;
  int32_t row;
  int32_t column;
  uint8_t reserved1[16];
  void* container;
  uint8_t reserved2[8];
  int32_t result;
};
static_assert(offsetof(SListBrowserEventRecord, row) == 8 && offsetof(SListBrowserEventRecord, column) == 12 &&
                  offsetof(SListBrowserEventRecord, container) == 32 &&
                  offsetof(SListBrowserEventRecord, result) == 48,
              "list-browser event record layout");

inline constexpr int32_t kListBrowserValueChanged = -19;
inline constexpr int32_t kListBrowserChoicesRequest = -18;
inline constexpr int32_t kListBrowserCellEvent = -17;
inline constexpr int32_t kListBrowserOtherEvent = -16;

class YDListBrowserEventArgs {
 public:
  YDListBrowserEventArgs(int32_t dialogID, void* record)
      : fDialogID(dialogID), fRecord(static_cast<SListBrowserEventRecord*>(record)) {}
  virtual ~YDListBrowserEventArgs() = default;

  int32_t GetDialogID() const { return fDialogID; }
  int32_t GetEventKind() const;
  int32_t GetEventKind(int64_t& row, int64_t& column) const;
  int64_t GetRow() const;
  int64_t GetColumn() const;
  void SetResult(int32_t value);
  void ClearResultOnValueChange();

  CJDStringValueChange* GetStringValueChange();
  CJDColorValueChange* GetColorValueChange();
  CJDPatternValueChange* GetPatternValueChange();
  CJDPatternWithColorValueChange* GetPatternWithColorValueChange();
  CJDHatchStyleValueChange* GetHatchStyleValueChange();
  CJDGradientValueChange* GetGradientValueChange();
  CJDImageResourceValueChange* GetImageResourceValueChange();
  CJDTileResourceValueChange* GetTileResourceValueChange();
  CJDLineTypeValueChange* GetLineTypeValueChange();
  CJDLineWeightValueChange* GetLineWeightValueChange();
  CJDMenuItemCollection* GetMenuItemCollection();
  CJDMenuItemValue* GetMenuItemValue();
  CJDMultiStateValueChange* GetMultiStateValueChange();
  CJDClassAndLayerPulldownCollection* GetClassAndLayerPulldownCollection();
  CJDClassAndLayerPulldownItemValue* GetClassAndLayerPulldownItemValue();

 private:
  template <class C>
  C* Container(std::initializer_list<int32_t> kinds);

  int32_t fDialogID;
  SListBrowserEventRecord* fRecord;
};

}  // namespace YDFC::YDUI

// Handlers of a dialog or container class: the declaration in the class,
//   DEFINE_EVENT_DISPATH_MAP
// and in its implementation
//   EVENT_DISPATCH_MAP_BEGIN(CMyDialog)
//     ADD_DISPATCH_EVENT(kName, OnName)
//     ADD_DISPATCH_LIST_BROWSER_EVENT(kList, OnListEvent)
//   EVENT_DISPATCH_MAP_END
// Each object builds the map of its most-derived declaring class on its first
// dispatched event.
#define DEFINE_EVENT_DISPATH_MAP                                                                             \
 protected:                                                                                                  \
  void InitEventDispatchMap();                                                                               \
                                                                                                             \
 public:                                                                                                     \
  void DispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) override;               \
  void DispatchListBrowserEvent(TControlID controlID, YDFC::YDUI::YDListBrowserEventArgs& eventArgs) override;

#define EVENT_DISPATCH_MAP_BEGIN(cls)                                                                      \
  void cls::DispatchEvent(TControlID controlID, YDFC::YDUI::YDDialogEventArgs& eventArgs) {                \
    InitEventDispatchMap();                                                                                \
    YDFC::YDUI::DispatchMappedEvent<cls>(this, this->EventMapSlot(), controlID, eventArgs);                \
  }                                                                                                        \
  void cls::DispatchListBrowserEvent(TControlID controlID, YDFC::YDUI::YDListBrowserEventArgs& eventArgs) { \
    InitEventDispatchMap();                                                                                \
    YDFC::YDUI::DispatchMappedListBrowserEvent<cls>(this, this->EventMapSlot(), controlID, eventArgs);     \
  }                                                                                                        \
  void cls::InitEventDispatchMap() {                                                                       \
    using YDDispatchClass = cls;                                                                           \
    YDFC::YDUI::TEventDispatchMap<cls>* yd_map = nullptr;                                                  \
    if (!YDFC::YDUI::MakeEventDispatchMap<cls>(this->EventMapSlot(), yd_map)) return;

#define ADD_DISPATCH_EVENT(id, handler) YDFC::YDUI::AddDispatchEvent<YDDispatchClass>(*yd_map, id, &YDDispatchClass::handler);
#define ADD_DISPATCH_LIST_BROWSER_EVENT(id, handler) \
  YDFC::YDUI::AddDispatchListBrowserEvent<YDDispatchClass>(*yd_map, id, &YDDispatchClass::handler);

#define EVENT_DISPATCH_MAP_END }
