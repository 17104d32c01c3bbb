#include "ModuleLink.h"
#include "Attrpicker.h"

#include <new>

#include "HostRoutines.h"

namespace Attrpicker {

using namespace YDFC::ExtensionSupport;

// Tool type 0, pick and update, message and title from list 11116, help
// text 128.
const ToolDefinitionByIndex kAttrpickerDefinition{
    0,   kUniversalName, {1, 0, 0, 0, 1, 0, 0, 1}, 11116, 1, 0, 0, 0, 900, 11116, 2, 11116, 3, 128, 0, 0, 0, " ",
    "YDCorestage/Eyedropper/ToolIcon.png", "Yardlow/Cursors/SmallCrosshair.png"};

CAttrpicker::CAttrpicker(CallBackBlock* block) : YDExtensionTool(block, kAttrpickerDefinition) {}

const TXString& CAttrpicker::GetUniversalName() {
  fUniversalName = TXString(kUniversalName);
  return fUniversalName;
}

Yardlow::Extension::IToolEventSink* CAttrpicker::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CAttrpicker_EventSink(owner);
}

CAttrpicker_EventSink::CAttrpicker_EventSink(IYDUnknown* owner) : YCOMImpl(owner) {
  void* block = JD_AllocateMemory(gHostCallBack, sizeof(EyedropperState));
  if (!block) return;
  fState = new (block) EyedropperState();
  InitEyedropperState(*fState);
}

CAttrpicker_EventSink::~CAttrpicker_EventSink() {
  if (!fState) return;
  ReleaseEyedropperState(*fState);
  fState->~EyedropperState();
  JD_FreeMemory(gHostCallBack, fState);
  fState = nullptr;
}

int32_t CAttrpicker_EventSink::Event(Yardlow::Extension::ToolMessage* message) {
  return HandleToolEvent(message, fState);
}

}  // namespace Attrpicker
