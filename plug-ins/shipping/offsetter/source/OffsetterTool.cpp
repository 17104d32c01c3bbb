#include "OffsetterTool.h"

#include <new>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/pluginsupport/ToolFrameAnswers.h"

namespace Offset {

using namespace YDFC::ExtensionSupport;

const ToolDefinitionByIndex kOffsetterDefinition{
    0,     "Offsetter", {1, 0, 0, 0, 0, 0, 0, 1}, 11004, 2, 0, 767, 0, 900, 11004, 2, 11004, 3, 128, 16, 0, 0, " ",
    "YDCorestage/Offset/ToolIcon.png", "Yardlow/Cursors/SmallCrosshair.png"};

COffsetter::COffsetter(CallBackBlock* block) : YDExtensionTool(block, kOffsetterDefinition) {}

const TXString& COffsetter::GetUniversalName() {
  fUniversalName = TXString("Offsetter");
  return fUniversalName;
}

Yardlow::Extension::IToolEventSink* COffsetter::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) COffsetter_EventSink(owner);
}

COffsetter_EventSink::COffsetter_EventSink(IYDUnknown* owner)
    : YDTool_EventSink(owner), fState(new (std::nothrow) OffsetState) {}

bool COffsetter_EventSink::OnSetup(bool, IToolModeBarInitProvider*) {
  if (fState) fState->SetupModeBar();
  return true;
}

void COffsetter_EventSink::OnSetDown(bool restore, IToolModeBarInitProvider*) {
  gSDK->ClearHighlight();
  if (!fState) return;
  fState->settings.Save();
  if (!restore) fState->Reset();
  FlushScratch();
}

void COffsetter_EventSink::OnGetCursor(TXString&) {
  if (fState) gSDK->ClearHighlight();
}

int32_t COffsetter_EventSink::OnGetStatus(IToolStatusProvider*) { return fState ? fState->GetStatus() : 0; }

void COffsetter_EventSink::OnEvent100() {
  if (!fState) return;
  SetResult(fState->OnClick());
  FlushScratch();
}

void COffsetter_EventSink::OnPointRemoved(bool) {
  CallBackBlock* cb = gHostCallBack;
  if (!gUndoOpen) {
    JD_EndPreviousUndoEvent(cb);
    JD_BeginUndoEvent(cb, 21);
    gUndoOpen = true;
  }
  if (fState) fState->Reset();
  if (gUndoOpen) {
    // Whatever the action changed is taken back.
    JD_UndoAndDiscardEvent(cb);
    gUndoOpen = false;
  }
  FlushScratch();
}

void COffsetter_EventSink::OnDraw(IToolDrawProvider*) {
  if (fState) SetResult(fState->DrawPreview(nullptr));
  FlushScratch();
}

void COffsetter_EventSink::OnComplete() {
  if (fState) fState->Complete();
  FlushScratch();
}

void COffsetter_EventSink::OnModeChanged(size_t group, size_t low, size_t) {
  if (fState) fState->OnModeChanged(int32_t(group) + 1, int32_t(low) + 1);
  FlushScratch();
}

void COffsetter_EventSink::OnEvent8() {
  if (fState) fState->RunPreferences();
}

int32_t COffsetter_EventSink::OnOtherEvent(Yardlow::Extension::ToolMessage* message) {
  int32_t answer = 0;
  if (message && (message->fAction == 118 || message->fAction == 123) && ToolFrameAnswer(message->fAction, answer))
    return answer;
  return 0;
}

}  // namespace Offset
