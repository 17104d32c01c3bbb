// The interfaces through which the host sees a module's extension objects, their
// event sinks and their providers. Plug-ins implement them; the host stand-in
// calls them. Every one is exported so that a cast of an object made in one
// module finds the same type in another.
#pragma once

#include <cstddef>
#include <cstdint>

#include "HostServices.h"
#include "IYDUnknown.h"
#include "TXStringFwd.h"

namespace Yardlow::Extension {

struct ParametricMessage;
struct ToolMessage;
struct MenuMessage;

// Base of every event sink and provider; a sink receives one message per event.
class YD_EXPORT_TYPE IEventSink : public IYDUnknown {};

// An extension object the host creates through the module entry.
class YD_EXPORT_TYPE IExtension : public IYDUnknown {
 public:
  // The name the host files the extension's objects and tools under.
  virtual const TXString& GetUniversalName() = 0;
  // Every extension of the suite answers 1.
  virtual int32_t GetFixedValue() = 0;
  // Null when the identifier is not served.
  virtual IEventSink* GetEventSink(const YDIID& iid) = 0;
};

// Parametric objects: the kind IID_ExtensionKindParametric.
enum ParametricSubType : int32_t {
  kParametricSubType_Point = 0,
  kParametricSubType_Linear = 10,
  kParametricSubType_Rectangular = 20,
  kParametricSubType_2DPath = 30,
  kParametricSubType_3DPath = 40,
  kParametricSubType_Custom = 50,
};

// Field types of parameters; the framework stores the number and never
// interprets it.
enum FieldType : int32_t {
  kFieldLongInt = 1,
  kFieldBoolean = 2,
  kFieldReal = 3,
  kFieldText = 4,
  kFieldCalculation = 5,
  kFieldHandle = 6,
  kFieldCoordDisp = 7,
  kFieldPopUp = 8,
  kFieldRadio = 9,
  kFieldCoordLocX = 10,
  kFieldCoordLocY = 11,
  kFieldStaticText = 14,
  kFieldControlPoint = 15,
  kFieldDimStdPopUp = 16,
  kFieldPrecisionPopUp = 17,
  kFieldClassesPopup = 18,
  kFieldLayersPopup = 19,
  kFieldAngle = 20,
  kFieldArea = 21,
  kFieldVolume = 22,
};

class YD_EXPORT_TYPE IExtensionParametric : public IExtension {
 public:
  virtual const TXString& GetLocalizedName() = 0;
  virtual int32_t GetObjectKind() = 0;
  virtual void GetResetFlags(bool& onMove, bool& onRotate) = 0;
  virtual void GetWallInsertFlags(bool& first, bool& noBreak, bool& halfBreak, bool& hideCaps) = 0;
};

class YD_EXPORT_TYPE IParametricParamsProvider : public IEventSink {
 public:
  virtual size_t GetParameterCount() = 0;
  virtual void GetParameterInfo(size_t index, TXString& universalName, int32_t& fieldType) = 0;
  virtual const TXString& GetParameterLocalizedName(size_t index) = 0;
  virtual void GetParameterDefaultImperial(size_t index, TXString& out) = 0;
  virtual void GetParameterDefaultMetric(size_t index, TXString& out) = 0;
  virtual void GetParameterChoices(size_t index, TXStringArray& universalNames, TXStringArray& displayNames) = 0;
};

class YD_EXPORT_TYPE IParametricEventSink : public IEventSink {
 public:
  virtual int32_t Event(ParametricMessage* message) = 0;
};

// Tools: the kind IID_ExtensionKindTool.
enum ExtensionToolType : int32_t {
  eExtensionToolType_Normal = 0,
  eExtensionToolType_DefaultPoint = 1,
  eExtensionToolType_DefaultLine = 2,
  eExtensionToolType_DefaultBox = 3,
  eExtensionToolType_Default2DPath = 4,
  eExtensionToolType_Default3DPath = 5,
};

// Data-bar layouts; the framework only stores and returns the number.
enum ToolBarDisplay : int32_t {
  kToolBarDisplay_NoDataBar = 0,
  kToolBarDisplay_XYClLaZo = 1,
  kToolBarDisplay_XY = 2,
  kToolBarDisplay_SaAaLAXY = 3,
  kToolBarDisplay_DxDyRaAXY = 4,
  kToolBarDisplay_DxDyTlAXY = 5,
  kToolBarDisplay_DxDyRXY = 6,
  kToolBarDisplay_DxDyLAXY = 7,
  kToolBarDisplay_DxDyArPeXY = 8,
  kToolBarDisplay_A = 9,
  kToolBarDisplay_DxDyLOXY = 10,
  kToolBarDisplay_DxDySxSyXY = 11,
  kToolBarDisplay_XYZClLaZo = 12,
  kToolBarDisplay_VxVyVzYaPi = 13,
  kToolBarDisplay_Vz = 14,
  kToolBarDisplay_Da = 15,
  kToolBarDisplay_AzEl = 16,
  kToolBarDisplay_AzElRo = 17,
  kToolBarDisplay_VxVyVzLrUdIo = 18,
  kToolBarDisplay_U1Aw = 19,
  kToolBarDisplay_ThXYZ = 20,
  kToolBarDisplay_O1O2WrWhZ = 21,
  kToolBarDisplay_WbWtDz = 22,
  kToolBarDisplay_XYU1 = 23,
  kToolBarDisplay_RaRrRuXYZ = 24,
  kToolBarDisplay_ClLaZo = 25,
  kToolBarDisplay_LADxDyXY = 26,
};

class YD_EXPORT_TYPE IExtensionTool : public IExtension {
 public:
  virtual int32_t GetToolType() = 0;
  virtual const TXString& GetTitle() = 0;
  virtual const TXString& GetCategory() = 0;
  virtual const TXString& GetHelpText() = 0;
  virtual const TXString& GetMessage() = 0;
  virtual const TXString& GetOverrideHelpID() = 0;
  // Universal name of the parametric object the tool creates.
  virtual const TXString& GetParametricName() = 0;
  virtual bool GetPickAndUpdate() = 0;
  virtual bool GetNeedsScreenPlane() = 0;
  virtual bool GetNeeds3DProjection() = 0;
  virtual bool GetUse2DCursor() = 0;
  virtual bool GetConstrainCursor() = 0;
  virtual bool GetNeedsPerspective() = 0;
  virtual bool GetShowScreenHints() = 0;
  virtual bool GetNeedsPlanarContext() = 0;
  virtual void GetIconSpec(TXString& out) = 0;
  virtual void GetDefaultCursorImageSpec(TXString& out) = 0;
  virtual int16_t GetWaitMoveDistance() = 0;
  virtual int16_t GetConstraintFlags() = 0;
  virtual int32_t GetBarDisplay() = 0;
  virtual int16_t GetMinCompatibleVersion() = 0;
  virtual void GetVersionInfo(int16_t& created, int16_t& modified, int16_t& retired) = 0;
};

}  // namespace Yardlow::Extension

// The tool and parametric extension bases name their count's release hook
// ReleaseSinks: it deletes what the extension handed out.
namespace YDFC::Detail {
#define YD_RELEASE_SINKS_HOOK(Interface)                                               \
  template <class Count>                                                               \
  class ImmediateHook<Interface, Count> : public Interface {                           \
   public:                                                                             \
    virtual void ReleaseSinks() { static_cast<Count*>(this)->DropOwner(); }            \
                                                                                       \
   protected:                                                                          \
    void RunReleaseHook() { ReleaseSinks(); }                                          \
  };
YD_RELEASE_SINKS_HOOK(Yardlow::Extension::IExtensionParametric)
YD_RELEASE_SINKS_HOOK(Yardlow::Extension::IExtensionTool)
#undef YD_RELEASE_SINKS_HOOK
}  // namespace YDFC::Detail

namespace Yardlow::Extension {

class YD_EXPORT_TYPE IToolEventSink : public IEventSink {
 public:
  virtual int32_t Event(ToolMessage* message) = 0;
};

// Menu commands: the kind IID_ExtensionKindMenu.
class YD_EXPORT_TYPE IExtensionMenu : public IExtension {
 public:
  virtual const TXString& GetTitle() = 0;
  virtual const TXString& GetCategory() = 0;
  virtual const TXString& GetHelpText() = 0;
  // The contextual help of an item, or of the command itself for -1.
  virtual const TXString& GetContextualHelp(int32_t index) = 0;
  virtual void GetNeedsFlags(int16_t* needs, int16_t* needsNot) = 0;
  virtual void GetVersionInfo(int16_t* created, int16_t* modified, int16_t* retired) = 0;
};

class YD_EXPORT_TYPE IMenuEventSink : public IEventSink {
 public:
  virtual int32_t Event(MenuMessage* message) = 0;
};

// The sub-items (a menu chunk) of a command; indexes count from 0.
class YD_EXPORT_TYPE IMenuChunkProvider : public IEventSink {
 public:
  virtual size_t GetItemCount() = 0;
  virtual const TXString& GetItemName(size_t index) = 0;
  virtual const TXString& GetItemContextualHelp(size_t index) = 0;
};

class YD_EXPORT_TYPE IMenuChunk2Provider : public IMenuChunkProvider {
 public:
  virtual int32_t GetChunkValue() = 0;
  virtual const TXString& GetItemHelpText(size_t index) = 0;
  virtual bool GetItemsChanged() = 0;
  virtual void ClearItemsChanged() = 0;
};

// Script-function libraries: the kind IID_ExtensionKindScriptFunctions.
class YD_EXPORT_TYPE IExtensionYSFunctions : public IExtension {
 public:
  virtual int32_t GetLibraryOption() = 0;
  virtual size_t GetFunctionCount() = 0;
  virtual const TXString& GetFunctionName(size_t index) = 0;
  virtual const TXString& GetFunctionCategory(size_t index) = 0;
  virtual const TXString& GetFunctionDescription(size_t index) = 0;
  virtual int32_t GetFunctionVersion(size_t index) = 0;
  virtual uint8_t GetFunctionOption(size_t index) = 0;
  virtual bool GetFunctionHasResult(size_t index) = 0;
  // Parameter entries of the function, the result entry included.
  virtual size_t GetParameterCount(size_t index) = 0;
  virtual const TXString& GetParameterName(size_t index, size_t parameter) = 0;
  virtual int16_t GetParameterType(size_t index, size_t parameter) = 0;
};

// One call of a script function: its index in the library's table and the
// block of eleven argument records and the result record.
class YD_EXPORT_TYPE IYSFunctionsEventSink : public IEventSink {
 public:
  virtual int32_t Execute(int32_t functionIndex, void* argBlock) = 0;
};

}  // namespace Yardlow::Extension
