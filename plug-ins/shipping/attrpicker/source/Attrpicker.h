// The attribute-transfer tool extension and its event sink, which owns the
// tool's one EyedropperState.
#pragma once

#include "EyedropperState.h"
#include "HostTypes.h"
#include "ydfc/pluginsupport/YDExtensionTool.h"

namespace Attrpicker {

inline constexpr YDIID kAttrpickerToolClass = YDIID::FromString("{07EEB379-08BC-492A-9752-A33253F05826}");
extern const YDFC::ExtensionSupport::ToolDefinitionByIndex kAttrpickerDefinition;

class CAttrpicker : public YDFC::ExtensionSupport::YDExtensionTool {
 public:
  explicit CAttrpicker(CallBackBlock* block);
  const TXString& GetUniversalName() override;
  int32_t GetFixedValue() override { return 1; }
  Yardlow::Extension::IToolEventSink* CreateEventSink(IYDUnknown* owner) override;

 private:
  TXString fUniversalName;
};

class CAttrpicker_EventSink : public YCOMImpl<Yardlow::Extension::IToolEventSink> {
 public:
  explicit CAttrpicker_EventSink(IYDUnknown* owner);
  ~CAttrpicker_EventSink() override;
  int32_t Event(Yardlow::Extension::ToolMessage* message) override;
  EyedropperState* State() const { return fState; }

 private:
  EyedropperState* fState = nullptr;
};

}  // namespace Attrpicker
