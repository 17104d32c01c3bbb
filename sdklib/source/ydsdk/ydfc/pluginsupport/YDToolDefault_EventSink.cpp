/*
 * Lets a plug-in tool pass its events on to a built-in host tool selected by fKind, where a
 * negative value means there is none. SetToolName starts the built-in tool and the destructor ends
 * it. In between, Event keeps the message being handled on a stack, so that DoDefault can forward
 * it from inside a handler.
 */
#include "ydfc/pluginsupport/YDToolDefault_EventSink.h"

#include "ISDK.h"
#include "ModuleLink.h"

namespace YDFC::ExtensionSupport {

using namespace Yardlow::Extension;

YDToolDefault_EventSink::YDToolDefault_EventSink(IYDUnknown* owner, const TXString& objectName)
    : YDTool_EventSink(owner), fObjectName(objectName) {}

YDToolDefault_EventSink::~YDToolDefault_EventSink() {
  if (fKind < 0) return;  // no built-in tool was started
  ToolInitMessage end(-2, 0);
  Call(&end);
}

int32_t YDToolDefault_EventSink::Call(ToolMessage* message) {
  if (!gSDK) return 0;
  return gSDK->CallDefaultTool(fKind, fUseHostModeBar, message, &fHostToolState);
}

int32_t YDToolDefault_EventSink::Event(ToolMessage* message) {
  // The mode bar data has to be in the message before the base class handles the setup. With fKind
  // 3, slot 3 is filled.
  if (fKind >= 0 && !fUseHostModeBar && message->fAction == kToolSetup) {
    if (auto* setup = dynamic_cast<ToolSetupMessage*>(message)) setup->fModeBarData[fKind] = fHostModeBarData;
  }
  fStack.emplace_back(message, 0);
  int32_t answer = YDTool_EventSink::Event(message);
  fStack.pop_back();
  return answer;
}

void YDToolDefault_EventSink::DoDefault() {
  if (fStack.empty()) return;
  ToolMessage* message = fStack.back().first;
  int32_t answer = Call(message);
  if (message->fAction == 104 || message->fAction == -104) {
    // fStack.back() is fetched again after Call, since a nested event may have made the vector
    // reallocate.
    if (auto* complete = dynamic_cast<ToolCompleteMessage*>(message)) fStack.back().second = complete->fObject;
  }
  SetResult(answer);
}

void YDToolDefault_EventSink::SetToolName(const TXString& name) {
  SetUniversalName(name);
  if (fKind < 0) return;
  ToolInitMessage start(-1, 0);
  start.fObjectName = fObjectName;
  if (!fUseHostModeBar) start.fModeBarData[fKind] = fHostModeBarData;
  Call(&start);
}

int32_t YDToolDefault_EventSink::SendPreviewUpdate() {
  ToolDefaultPreviewUpdateMessage update;
  return Call(&update);
}

int64_t YDToolDefault_EventSink::SendComplete() {
  ToolCompleteMessage complete(-104, 0);
  Call(&complete);
  return complete.fObject;
}

}  // namespace YDFC::ExtensionSupport
