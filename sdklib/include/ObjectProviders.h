// Providers that a plug-in object's extension hands the host by interface
// identifier (through its GetEventSink), and the host objects they are given:
// the object-info shape pane, the 2D and the 3D reshape with hot spots, the
// control-point handles and the leader line. Each is an event sink, so the extension's cache
// of sinks keeps it. Operations a provider does not need keep the defaults
// here (nothing, false, 0 or an empty text); slots keep their order.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "HostResourceContent.h"
#include "HostTypes.h"
#include "IExtendedProps.h"
#include "TXGenericArray.h"
#include "TXString.h"
#include "TXStringArray.h"
#include "YDTypes.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydfc/tools/WidgetsProviderInterfaces.h"

namespace Yardlow::Extension {

inline constexpr YDIID IID_IProviderShapePane = YDIID::FromString("{452F49A5-AEC3-4CE7-BFAF-114C569BB4D0}");
inline constexpr YDIID IID_IProviderReshape = YDIID::FromString("{D88CAFE4-C4A2-47DD-AE71-75708C6C6FEF}");
inline constexpr YDIID IID_IProviderReshape3D = YDIID::FromString("{B9E1E261-B7CB-4A0E-8170-6E26F2663CF5}");
inline constexpr YDIID IID_IProviderCursorHandles = YDIID::FromString("{88311AB9-9F69-4093-9AB1-6D9F00DAD543}");
inline constexpr YDIID IID_ILeaderLineProvider = YDIID::FromString("{722371A4-4B98-4067-B2CF-FCADD10A5BBE}");
inline constexpr YDIID IID_IProviderDataRefNumber = YDIID::FromString("{FEF60941-E08B-45D1-8009-361705E19C8A}");
inline constexpr YDIID IID_ISendToSurfaceProvider = YDIID::FromString("{F9720118-3F1E-4E45-9982-35FDA8A4F269}");

// ---------------------------------------------------------------------------
// Shape pane.

// The value of one widget as the host shows it or the user set it.
class IShapePaneValue {
 public:
  virtual int32_t GetSelectedChoice() = 0;
  virtual bool GetBool() = 0;
  virtual void SetBool(bool value) = 0;
  virtual void GetText(TXString& out) = 0;
  virtual void SetText(const TXString& text) = 0;
  virtual void GetSliderText(TXString& out) = 0;
  virtual void SetSliderRange(int32_t& minimum, int32_t& maximum, int32_t& step) = 0;
  virtual void SetSliderText(const TXString& text) = 0;
  virtual void SetSliderPosition(double position) = 0;
  // The slider's value as a real through the text setter's slot; a value
  // that keeps only texts takes it as its text with 17 significant digits.
  virtual void SetSliderText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.17g", value);
    SetSliderText(TXString(text));
  }
  // A number of a length or other real field; flag is the host's kind of
  // value, passed on. A value that keeps only texts gives and takes the
  // number as its text.
  virtual double GetReal(int32_t flag) {
    (void)flag;
    TXString text;
    GetText(text);
    return std::strtod(text.GetStdString().c_str(), nullptr);
  }
  virtual void SetReal(double value, int32_t flag) {
    (void)flag;
    char text[64];
    std::snprintf(text, sizeof text, "%.10g", value);
    SetText(TXString(text));
  }
  // A whole number of an integer or check-box field; a value that keeps
  // only texts gives and takes it as its decimal text (0 for one that is no
  // number).
  virtual int32_t GetInteger() {
    TXString text;
    GetText(text);
    return int32_t(std::strtol(text.GetStdString().c_str(), nullptr, 10));
  }
  virtual void SetInteger(int32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", int(value));
    SetText(TXString(text));
  }

 protected:
  ~IShapePaneValue() = default;
};

// The host's access object of a widget event: its second operation yields
// the widget list.
class IShapePaneAccess {
 public:
  virtual int32_t Slot0() = 0;
  virtual YDFC::ExtensionSupport::IWidgetProvider* GetWidgetProvider() = 0;

 protected:
  ~IShapePaneAccess() = default;
};

// A widget was changed by the user: the widget id is the second field.
struct ShapePaneWidgetChange {
  IShapePaneValue* value = nullptr;
  uint32_t widgetID = 0;
  int32_t valueIndex = 0;
};

// The host asks for a widget's value to show (query true), or tells of a
// user's change (query false). A change is confirmed when the user finished
// the choice (a pop-up closed on the entry chosen); while the user only
// tracks over the entries it is not.
struct ShapePaneWidgetEvent {
  bool query = false;
  bool confirmed = false;
  KDObjectHandle object = nullptr;
  KDObjectHandle record = nullptr;
  IShapePaneAccess* access = nullptr;
  IShapePaneValue* value = nullptr;
  int32_t valueIndex = 0;
  uint32_t widgetID = 0;
};

class YD_EXPORT_TYPE IProviderShapePane : public IEventSink {
 public:
  // The pane's widgets of an object type, once per type.
  virtual void InitWidgets(int32_t objectType, IExtendedProps* props) {}
  // activation: six bytes of the host's.
  virtual void Activate(KDObjectHandle object, const uint8_t* activation) {}
  virtual void Deactivate() {}
  // Before the pane shows the object: widgets shown, hidden, enabled.
  virtual void UpdateWidgets(YDFC::ExtensionSupport::IWidgetProvider* widgets) {}
  virtual bool Unused7() { return false; }  // 7
  virtual void Unused8() {}  // 8
  // first: the object is to be regenerated; second: the pane is to be rebuilt.
  virtual bool OnWidgetChange(const ShapePaneWidgetChange& change, bool& first, bool& second) { return false; }  // 9
  virtual bool OnWidgetEvent(const ShapePaneWidgetEvent& event) { return false; }                                // 10
  // Whether the last build added or removed widgets.
  virtual bool HasWidgetsChanged() { return false; }  // 11
  // The pane's widgets dropped and built afresh.
  virtual void ResetWidgets() {}  // 12
  // After the update, the widgets whose values the object's style fixes:
  // marked, and hidden rather than disabled when the host hides them. The
  // data tag's pane hands the host the widget list and the hide flag here,
  // so the slot carries them.
  virtual bool UpdateStyleMarks(YDFC::ExtensionSupport::IWidgetProvider* widgets, bool hideFixed) { return false; }  // 13
  // The name the palette shows for the object.
  virtual void GetObjectLabel(TXString& out, KDObjectHandle object) {}  // 14
};

// ---------------------------------------------------------------------------
// 2D reshape: the host's reshape tool on a selected plug-in object. The
// provider adds its buttons to the tool's mode bar, shows hot spots and
// answers the clicks and moves of the tool; the host reports the hot spot it
// tracks (ISDK::GetTrackedHotSpot) and the cursor (ISDK::GetCursorPoint).

class YD_EXPORT_TYPE IProviderReshape : public IEventSink {
 public:
  // The images and help entries of the shape-mode buttons, appended.
  virtual void GetShapeModeButtons(TXStringArray& images, TXGenericArray<Yardlow::SModeBarButtonHelp>& help) {}
  // kind 2: the provider's move-mode group took choice a; kind 1: the
  // host's shape group changes from b to a. value: the choice kept.
  virtual void OnModeBarEvent(int32_t kind, int16_t a, int16_t b, int16_t* value) {}
  virtual void SetupModeBar(int32_t reserved, int16_t moveMode, int32_t reserved2, int32_t reserved3,
                            TXGenericArray<Yardlow::SModeBarButtonHelp>& help) {}
  virtual void Deactivate() {}
  virtual int32_t GetProviderCode() { return 0; }
  virtual int32_t GetProviderId() { return 0; }
  // True when the click was the provider's.
  virtual bool OnClick() { return false; }
  virtual void OnCancelDrag() {}
  virtual bool OnMouseMove() { return false; }
  virtual void OnEnd() {}
};

// ---------------------------------------------------------------------------
// 3D reshape.

// A data-bar event sent to a provider whose drag shows a custom bar: the kind
// (kDataBarEvent*) follows three 64-bit fields of the host's; a typed or
// cleared field comes with the field's record (bar id, field index, text).
struct DataBarEvent {
  int64_t reserved[3] = {0, 0, 0};
  int32_t kind = 0;  // 1 label, 2 nothing, 3 show value, 4 field edited, 5 field cleared
  const CustomBarEventRecord* field = nullptr;
};
using Reshape3DBarEvent = DataBarEvent;

class YD_EXPORT_TYPE IProviderReshape3D : public IEventSink {
 public:
  virtual bool OptionQuery() { return false; }
  virtual void Activate(bool namesOnly, KDObjectHandle object) {}
  virtual void Deactivate() {}
  virtual bool EndInteraction() { return false; }
  virtual void Slot4() {}
  virtual int32_t GetOptions() { return 0; }
  virtual void Slot6() {}
  virtual void Slot7() {}
  virtual void Slot8() {}
  virtual void Slot9() {}
  virtual void OnCustomBarEvent(const Reshape3DBarEvent& event) {}
  virtual void OnMouseDown() {}
  virtual void Slot12() {}
  virtual bool OnMouseMove() { return false; }
  virtual bool OnComplete() { return false; }
  virtual void Slot15() {}
  virtual void Slot16() {}
};

// ---------------------------------------------------------------------------
// Control-point handles.

// The handle a message is about: the object, the control point's client id
// (its 1-based number unless the object named it) and where the cursor is.
struct CursorHandleMessage {
  KDObjectHandle object = nullptr;
  int32_t clientID = 0;
  WorldPt3 cursor{};
};

// One item of a handle's pop-up: its shown title, the identifier the host
// hands back when it is chosen, and a third text.
struct HandlePopupItem {
  TXString title;
  TXString identifier;
  TXString third;
};
using HandlePopup = std::vector<HandlePopupItem>;

class YD_EXPORT_TYPE IProviderCursorHandles : public IEventSink {
 public:
  // How the host treats the handle (0 a plain handle; the provider's other
  // modes are its own, 1 to 3).
  virtual int32_t GetHandleMode(const CursorHandleMessage& message) { return 0; }
  virtual void GetHandleName(const CursorHandleMessage& message, TXString& out) {}
  virtual void GetHandleTooltip(const CursorHandleMessage& message, TXString& out) {}
  virtual void GetHandleImage(const CursorHandleMessage& message, TXString& image, int32_t& flags) {}
  virtual bool DefaultQuery(const CursorHandleMessage& message) { return true; }
  // Each answers true when the provider handled the drag; the host then
  // leaves the control point to it.
  virtual bool OnHandleGrab(const CursorHandleMessage& message) { return false; }
  virtual bool OnHandleRelease(const CursorHandleMessage& message) { return false; }
  virtual bool OnHandleTrack(const CursorHandleMessage& message) { return false; }
  virtual void Slot8() {}
  virtual void OnHandleTrackEnd(const CursorHandleMessage& message) {}
  // Two of the host's questions about a handle; a provider that takes the
  // drags over answers true.
  virtual bool Slot10() { return false; }
  virtual void Slot11() {}
  // The handle's pop-up: its two layout values (false for a handle without
  // one), its items, and the item the user chose from it.
  virtual bool GetHandlePopupLayout(const CursorHandleMessage& message, int32_t& first, int32_t& second) {
    return false;
  }
  virtual void BuildHandlePopup(const CursorHandleMessage& message, HandlePopup& popup) {}
  virtual void OnHandlePopupItem(const CursorHandleMessage& message, const TXString& item) {}
  // The data bar of the drag in progress (kinds as for the 3D reshape).
  virtual void OnHandleDataBar(const CursorHandleMessage& message, const DataBarEvent& event) {}
  virtual bool Slot16() { return false; }
};

// ---------------------------------------------------------------------------
// Leader lines, as the commands that align them read and write them: 0 when
// done, 1 when the object has no such point.

class YD_EXPORT_TYPE ILeaderLineProvider : public IEventSink {
 public:
  virtual int32_t GetShoulderPoint(KDObjectHandle tag, WorldPt& out) { return 1; }
  virtual int32_t SetShoulderPoint(KDObjectHandle tag, const WorldPt& point) { return 1; }
  virtual int32_t GetLabelPoint(KDObjectHandle tag, WorldPt& out) { return 1; }
  virtual int32_t SetLabelPoint(KDObjectHandle tag, const WorldPt& point) { return 1; }
  virtual int32_t GetLeaderStartPoint(KDObjectHandle tag, WorldPt& out) { return 1; }
};

// ---------------------------------------------------------------------------
// Reference numbers: the arrays of other objects' reference numbers an object
// stores, handed to the host's callbacks, which may rewrite them in place
// (the host renumbers what a copy or an import refers to).

class YD_EXPORT_TYPE IProviderDataRefNumber : public IEventSink {
 public:
  using PairCallback = std::function<void(int32_t count, int32_t* first, int32_t* second)>;
  using ArrayCallback = std::function<void(int32_t count, int32_t* values)>;
  // The arrays of the two objects side by side, where both hold as many.
  virtual void ForEachRefNumberArrayPair(KDObjectHandle first, KDObjectHandle second, PairCallback callback) {}
  virtual void ForEachRefNumberArray(KDObjectHandle object, ArrayCallback callback) {}
};

// ---------------------------------------------------------------------------
// Send to surface: the host's command that puts objects onto a site surface.
// The host passes its surface query; a provider that moves the object itself
// answers false, true leaves the object to the host's own handling.

class ISurfaceHeightQuery {
 public:
  virtual ~ISurfaceHeightQuery() = default;
  // Fills in z for the point's x and y: 0 when the surface is there.
  virtual int32_t GetSurfaceHeight(WorldPt3& point) = 0;
};

class YD_EXPORT_TYPE ISendToSurfaceProvider : public IEventSink {
 public:
  virtual bool SendToSurface(KDObjectHandle object, KDObjectHandle target, ISurfaceHeightQuery* query) {
    return true;
  }
};

}  // namespace Yardlow::Extension
