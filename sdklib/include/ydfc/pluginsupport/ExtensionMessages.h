// The messages the host sends to event sinks and those the default tool sinks
// send to the host's built-in tools. The host owns every message it sends; a
// sink reads and writes fields in place and keeps no pointer once its Event
// returns. Both sides of the boundary build messages from this one header, so
// the field offsets below are part of the format and are checked here; the
// types are exported so that a sink's dynamic_cast recognises a message the
// host made.
#pragma once

#include <cstddef>
#include <cstdint>

#include "HostTypes.h"
#include "IYDUnknown.h"
#include "TXString.h"

namespace Yardlow::Extension {

// Offsetof on these polymorphic messages is conditionally supported; GCC and
// Clang give the layout offset, which is what the checks want.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"

// ---------------------------------------------------------------------------
// Parametric objects.

struct YD_EXPORT_TYPE ParametricMessage {
  explicit ParametricMessage(int32_t action = 0, KDObjectHandle object = nullptr) : fAction(action), fObject(object) {}
  virtual ~ParametricMessage() = default;
  int32_t fAction;
  KDObjectHandle fObject;
};
static_assert(offsetof(ParametricMessage, fAction) == 8 && offsetof(ParametricMessage, fObject) == 16 &&
              sizeof(ParametricMessage) == 24);

// The recalculation message a sink builds itself to tell a host
// implementation of its own beginning (action -1) and end (-2): the action
// code and two further fields, the object and a data word, which those
// pseudo-events leave zero.
struct YD_EXPORT_TYPE ParametricRecalculate : ParametricMessage {
  using ParametricMessage::ParametricMessage;
  int64_t fData = 0;
};
static_assert(offsetof(ParametricRecalculate, fData) == 24 && sizeof(ParametricRecalculate) == 32);

// Recalculation (3) and the codes the dispatcher reads without a cast use the
// plain message; these give the host a message large enough for the fields the
// sink reads at fixed offsets.
struct YD_EXPORT_TYPE ParametricQueryValueMessage : ParametricMessage {  // 49
  using ParametricMessage::ParametricMessage;
  int32_t fIn = 0;
  int64_t fReserved = 0;
  int64_t fOut = 0;
};
static_assert(offsetof(ParametricQueryValueMessage, fIn) == 24 && offsetof(ParametricQueryValueMessage, fOut) == 40);

struct YD_EXPORT_TYPE ParametricQueryFlagMessage : ParametricMessage {  // 52, 58
  using ParametricMessage::ParametricMessage;
  bool fOut = false;
};
static_assert(offsetof(ParametricQueryFlagMessage, fOut) == 24);

struct YD_EXPORT_TYPE ParametricPreferencesMessage : ParametricMessage {  // 4
  using ParametricMessage::ParametricMessage;
};

struct YD_EXPORT_TYPE ParametricInitXPropsMessage : ParametricMessage {  // 5
  using ParametricMessage::ParametricMessage;
  int32_t fID = 0;
};
static_assert(offsetof(ParametricInitXPropsMessage, fID) == 24);

struct YD_EXPORT_TYPE ParametricSpecialEditMessage : ParametricMessage {  // 7
  using ParametricMessage::ParametricMessage;
  int32_t fEditID = 0;
  int32_t fOutValue = 0;
};
static_assert(offsetof(ParametricSpecialEditMessage, fEditID) == 24 &&
              offsetof(ParametricSpecialEditMessage, fOutValue) == 28);

struct YD_EXPORT_TYPE ParametricUIButtonHitMessage : ParametricMessage {  // 35
  using ParametricMessage::ParametricMessage;
  int32_t fButtonID = 0;
};
static_assert(offsetof(ParametricUIButtonHitMessage, fButtonID) == 24);

struct YD_EXPORT_TYPE OnObjectWidgetPrepCall : ParametricMessage {  // 41
  using ParametricMessage::ParametricMessage;
  uint8_t fReserved[16] = {};
  void* fWidgetProvider = nullptr;
};
static_assert(offsetof(OnObjectWidgetPrepCall, fWidgetProvider) == 40);

struct YD_EXPORT_TYPE ParametricGetToolNameMessage : ParametricMessage {  // 43
  using ParametricMessage::ParametricMessage;
  TXString fName;
};
static_assert(offsetof(ParametricGetToolNameMessage, fName) == 24);

struct YD_EXPORT_TYPE ObjectState : ParametricMessage {  // 44
  using ParametricMessage::ParametricMessage;
  int32_t fState = 0;
  void* fData = nullptr;
};

struct YD_EXPORT_TYPE ObjectContextMenuEvent : ParametricMessage {  // 45, 46
  using ParametricMessage::ParametricMessage;
  int64_t fReserved = 0;
  void* fContextMenu = nullptr;
};
static_assert(offsetof(ObjectContextMenuEvent, fContextMenu) == 32);

struct YD_EXPORT_TYPE ParametricEyeDropperMessage : ParametricMessage {  // 48, 51
  using ParametricMessage::ParametricMessage;
  void* fFirst = nullptr;   // read for 48
  void* fSecond = nullptr;  // read for 51
};
static_assert(offsetof(ParametricEyeDropperMessage, fFirst) == 24 &&
              offsetof(ParametricEyeDropperMessage, fSecond) == 32);

struct CurtainWallValue {
  double a = 0;
  double b = 0;
};
static_assert(sizeof(CurtainWallValue) == 16);

struct YD_EXPORT_TYPE ParametricSetObjectInCurtainWallMessage : ParametricMessage {  // 53
  using ParametricMessage::ParametricMessage;
  double fFirst = 0;
  double fSecond = 0;
  CurtainWallValue fValue;
  int32_t fFlags = 0;
};
static_assert(offsetof(ParametricSetObjectInCurtainWallMessage, fFirst) == 24 &&
              offsetof(ParametricSetObjectInCurtainWallMessage, fSecond) == 32 &&
              offsetof(ParametricSetObjectInCurtainWallMessage, fValue) == 40 &&
              offsetof(ParametricSetObjectInCurtainWallMessage, fFlags) == 56);

// The style messages carry one 64-bit value at 24.
struct YD_EXPORT_TYPE ParametricStyleMessage : ParametricMessage {  // 63, 64, 72, 81, 82
  using ParametricMessage::ParametricMessage;
  int64_t fValue = 0;
};
static_assert(offsetof(ParametricStyleMessage, fValue) == 24);
struct YD_EXPORT_TYPE ParametricEditPluginStyle : ParametricStyleMessage {  // 60
  using ParametricStyleMessage::ParametricStyleMessage;
};
struct YD_EXPORT_TYPE ParametricCreatePluginStyle : ParametricStyleMessage {  // 61
  using ParametricStyleMessage::ParametricStyleMessage;
};
struct YD_EXPORT_TYPE ParametricUpdatePluginStyleObject : ParametricStyleMessage {  // 62
  using ParametricStyleMessage::ParametricStyleMessage;
};
struct YD_EXPORT_TYPE ParametricValidateReplacePluginStyle : ParametricStyleMessage {  // 75
  using ParametricStyleMessage::ParametricStyleMessage;
};

// Sent while the host drags the object as a whole; the drag's start is click
// point 0 and the cursor the current point of the running interaction.
struct YD_EXPORT_TYPE ParametricDragMessage : ParametricMessage {  // 69
  using ParametricMessage::ParametricMessage;
  // Set when the host draws the drag itself: the object draws nothing.
  uint8_t fFlag = 0;
};
static_assert(offsetof(ParametricDragMessage, fFlag) == 24);

struct YD_EXPORT_TYPE ParametricStyleWidgetChosen : ParametricMessage {  // 65
  using ParametricMessage::ParametricMessage;
  int32_t fWidgetID = 0;
};
static_assert(offsetof(ParametricStyleWidgetChosen, fWidgetID) == 24);

struct YD_EXPORT_TYPE ParametricGetStyleFolder : ParametricMessage {  // 67
  using ParametricMessage::ParametricMessage;
  TXString fFolder;
};
static_assert(offsetof(ParametricGetStyleFolder, fFolder) == 24);

struct YD_EXPORT_TYPE OnObjectStyleWidgetPrepCall : ParametricMessage {  // 70
  using ParametricMessage::ParametricMessage;
  uint8_t fReserved[16] = {};
  void* fWidgetProvider = nullptr;
  bool fFlag = false;
};
static_assert(offsetof(OnObjectStyleWidgetPrepCall, fWidgetProvider) == 40 &&
              offsetof(OnObjectStyleWidgetPrepCall, fFlag) == 48);

struct YD_EXPORT_TYPE ParametricGetUsingLayerCutPlane : ParametricMessage {  // 71
  using ParametricMessage::ParametricMessage;
  bool fUses = false;
};
static_assert(offsetof(ParametricGetUsingLayerCutPlane, fUses) == 24);

// The 56 bytes at 24 hold the name of what the worksheet wants to edit.
struct YD_EXPORT_TYPE ParametricAllowWorksheetEdit : ParametricMessage {  // 73
  using ParametricMessage::ParametricMessage;
  TXString fValue;
  bool fAllow = true;
};
static_assert(offsetof(ParametricAllowWorksheetEdit, fValue) == 24 && offsetof(ParametricAllowWorksheetEdit, fAllow) == 80);

struct YD_EXPORT_TYPE ParametricGetCatalogPath : ParametricMessage {  // 74
  using ParametricMessage::ParametricMessage;
  void* fFirst = nullptr;
  void* fSecond = nullptr;
};
static_assert(offsetof(ParametricGetCatalogPath, fFirst) == 24 && offsetof(ParametricGetCatalogPath, fSecond) == 32);

struct YD_EXPORT_TYPE ObjectCommand : ParametricMessage {  // 42
  using ParametricMessage::ParametricMessage;
  int32_t fCommandType = 0;
  int64_t fCommand = 0;
};
static_assert(offsetof(ObjectCommand, fCommandType) == 24 && offsetof(ObjectCommand, fCommand) == 32);

// Three one-byte yes/no answers right after the header: whether the host's
// attribute controls may edit the object's attributes.
struct YD_EXPORT_TYPE ParametricCanEditAttrMessage : ParametricMessage {  // 83
  using ParametricMessage::ParametricMessage;
  bool fCanEdit[3] = {true, true, true};
};
static_assert(offsetof(ParametricCanEditAttrMessage, fCanEdit) == 24);

struct YD_EXPORT_TYPE ParametricGetGlazingArea : ParametricMessage {  // 84
  using ParametricMessage::ParametricMessage;
  double fArea = 0;
};

// ---------------------------------------------------------------------------
// Tools.

struct YD_EXPORT_TYPE ToolMessage {
  explicit ToolMessage(int32_t action = 0, intptr_t value = 0) : fAction(action), fValue(value) {}
  virtual ~ToolMessage() = default;
  int32_t fAction;
  intptr_t fValue;
};
static_assert(offsetof(ToolMessage, fAction) == 8 && offsetof(ToolMessage, fValue) == 16 && sizeof(ToolMessage) == 24);

// The mode-bar data of the five built-in tools, in the order of the pointer
// slots of the set-up and start messages.
enum DefaultToolKind : int32_t {
  kDefaultToolPoint = 0,
  kDefaultToolLine = 1,
  kDefaultToolRect = 2,
  kDefaultTool2DPoly = 3,
  kDefaultTool3DPoly = 4,
};
inline constexpr int kDefaultToolKindCount = 5;

// Set-up (3) and set-down (4). The flag is true when the int32 equals 1.
struct YD_EXPORT_TYPE ToolSetupMessage : ToolMessage {
  using ToolMessage::ToolMessage;
  TXString fName;
  void* fModeBarData[kDefaultToolKindCount] = {};
  int32_t fRestore = 0;
};
static_assert(offsetof(ToolSetupMessage, fName) == 24 && offsetof(ToolSetupMessage, fModeBarData) == 80 &&
              offsetof(ToolSetupMessage, fRestore) == 120);

struct YD_EXPORT_TYPE ToolModeMessage : ToolMessage {  // 7
  using ToolMessage::ToolMessage;
  int32_t fGroup = 0;
  int32_t fValue32 = 0;
};
static_assert(offsetof(ToolModeMessage, fGroup) == 24 && offsetof(ToolModeMessage, fValue32) == 28);

struct YD_EXPORT_TYPE ToolPointRemovedMessage : ToolMessage {  // 106
  using ToolMessage::ToolMessage;
  bool fFlag = false;
};
static_assert(offsetof(ToolPointRemovedMessage, fFlag) == 24);

struct YD_EXPORT_TYPE ToolInitXPropsMessage : ToolMessage {  // 108
  using ToolMessage::ToolMessage;
  int32_t fToolID = 0;
};
static_assert(offsetof(ToolInitXPropsMessage, fToolID) == 24);

// A data-bar event's record: the custom bar's id, the field (item) index at
// 8 and, for a typed value (sub-code 4), the text the user entered at 16.
struct CustomBarEventRecord {
  int64_t fBarID = 0;
  int16_t fItemID = 0;
  uint8_t fPad[6] = {};
  TXString fValue;
};
static_assert(offsetof(CustomBarEventRecord, fItemID) == 8 && offsetof(CustomBarEventRecord, fValue) == 16);

// Sub-codes of a data-bar event, for tools (message 113) and for the
// providers that show a bar during a drag.
enum : int32_t {
  kDataBarEventShowFields = 1,  // hand the bar's fields to the host again
  kDataBarEventNothing = 2,
  kDataBarEventRefresh = 3,     // fill the fields with the current values
  kDataBarEventTyped = 4,       // the user typed a value into a field
  kDataBarEventCleared = 5,     // the user cleared a field's typed value
};

struct YD_EXPORT_TYPE CustomBarEventData : ToolMessage {  // 113
  using ToolMessage::ToolMessage;
  int32_t fSubCode = 0;
  CustomBarEventRecord* fRecord = nullptr;
};
static_assert(offsetof(CustomBarEventData, fSubCode) == 24 && offsetof(CustomBarEventData, fRecord) == 32);

struct YD_EXPORT_TYPE ToolInitByObjectMessage : ToolMessage {  // 116
  using ToolMessage::ToolMessage;
  KDObjectHandle fObject = nullptr;
};
static_assert(offsetof(ToolInitByObjectMessage, fObject) == 24);

struct YD_EXPORT_TYPE ToolGetCursorMessage : ToolMessage {  // 121
  using ToolMessage::ToolMessage;
  TXString fCursorSpec;
};
static_assert(offsetof(ToolGetCursorMessage, fCursorSpec) == 24);

// Sent by a default sink: -1 starts the host's built-in tool, -2 ends it.
struct YD_EXPORT_TYPE ToolInitMessage : ToolMessage {
  using ToolMessage::ToolMessage;
  TXString fObjectName;
  void* fModeBarData[kDefaultToolKindCount] = {};
};
static_assert(offsetof(ToolInitMessage, fObjectName) == 24 && offsetof(ToolInitMessage, fModeBarData) == 80);

// Completion (104 from the host, -104 from a default sink); the built-in tool
// writes the handle of the object it created.
struct YD_EXPORT_TYPE ToolCompleteMessage : ToolMessage {
  using ToolMessage::ToolMessage;
  int64_t fObject = 0;
};
static_assert(offsetof(ToolCompleteMessage, fObject) == 24);

// Sent with zeros at 16 and 24 by the default sink. A tool that hands the
// built-in tool a preview object writes its handle at 24 before sending (0
// clears the preview); the built-in tool takes the object over.
struct YD_EXPORT_TYPE ToolDefaultPreviewUpdateMessage : ToolMessage {  // -100
  ToolDefaultPreviewUpdateMessage() : ToolMessage(-100, 0) {}
  int64_t fPreview = 0;
};
static_assert(offsetof(ToolDefaultPreviewUpdateMessage, fPreview) == 24);

// ---------------------------------------------------------------------------
// Menu commands.

struct YD_EXPORT_TYPE MenuMessage {
  explicit MenuMessage(int32_t action = 0) : fAction(action) {}
  virtual ~MenuMessage() = default;
  int32_t fAction;
};
static_assert(offsetof(MenuMessage, fAction) == 8);

// Run (3) and enable query (7): which item of the command's chunk is meant;
// -1 is the command itself.
struct YD_EXPORT_TYPE MenuChunkInfo : MenuMessage {
  explicit MenuChunkInfo(int32_t action = 0, int32_t item = -1) : MenuMessage(action), fItemIndex(item) {}
  int32_t fItemIndex;
};
static_assert(offsetof(MenuChunkInfo, fItemIndex) == 12);

// The user value of a command's event sink (10), handed over before a run:
// the host starts some commands on its own with a value the command knows
// (1 at the first launch of a version); a start from the menu sends none.
struct YD_EXPORT_TYPE MenuUserValueMessage : MenuMessage {
  explicit MenuUserValueMessage(intptr_t value = 0) : MenuMessage(10), fValue(value) {}
  intptr_t fValue;
};
static_assert(offsetof(MenuUserValueMessage, fValue) == 16);

#pragma GCC diagnostic pop

}  // namespace Yardlow::Extension
