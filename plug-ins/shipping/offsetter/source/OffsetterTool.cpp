#include "OffsetterTool.h"

#include <cmath>
#include <new>

#include "CustomBarItem.h"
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
  if (fBar.barID != 0) gSDK->InstallCustomBar(fBar.barID);
  if (fState) fState->SetupModeBar();
  return true;
}

void COffsetter_EventSink::OnSetDown(bool restore, IToolModeBarInitProvider*) {
  gSDK->ClearHighlight();
  if (!fState) return;
  fState->settings.Save();
  if (!restore) {
    ReleaseBar();
    fState->Reset();
  }
  FlushScratch();
}

// Operation 878 releases a bar.
void COffsetter_EventSink::ReleaseBar() {
  if (fBar.barID != 0) {
    gSDK->InstallCustomBar(0);
    gSDK->ReleaseCustomBar(fBar.barID);
  }
  fBar.barID = 0;
  fBar.locked = nullptr;
}

// The bar's one field: the distance, labelled, empty and not locked.
// Operations 876 and 880 read and write a field's description, 881 gives a
// field its value.
void COffsetter_EventSink::OnCustomBarEvent1() {
  if (fBar.barID == 0) return;
  CustomBarFieldInfo item;
  item.label = Text(12001, 1);
  item.enabled = true;
  item.locked = false;
  gSDK->SetCustomBarFieldInfo(fBar.barID, 0, item);
}

// The field shows the locked distance, else the running job's.
void COffsetter_EventSink::OnCustomBarEvent3() {
  if (fBar.barID == 0 || !fState || !fState->job) return;
  const double value = fBar.locked ? *fBar.locked : fState->job->distance;
  gSDK->SetCustomBarFieldValue(fBar.barID, 0, &value);
}

// A typed distance locks the field and becomes the tool's and the running
// job's distance; a text that is no dimension leaves the field as it was.
void COffsetter_EventSink::OnCustomBarEvent4Item(int16_t itemID, const void* itemData) {
  if (fBar.barID == 0 || itemID < 0) return;
  CustomBarFieldInfo item;
  if (!JD_GetCustomBarField(gHostCallBack, fBar.barID, itemID, item)) return;
  const TXString* text = static_cast<const TXString*>(itemData);
  double v = 0;
  if (text && JD_DimensionTextToNumber(gHostCallBack, *text, &v) && std::isfinite(v)) {
    item.locked = true;
    if (itemID == 0) {
      fBar.lockedValue = v;
      fBar.locked = &fBar.lockedValue;
      JD_SetCustomBarFieldValue(gHostCallBack, fBar.barID, 0, &v);
      if (fState) {
        fState->settings.distance = v;
        if (fState->job) fState->job->distance = v;
        WriteSavedDistance(v);
      }
    }
  }
  gSDK->SetCustomBarFieldInfo(fBar.barID, uint16_t(itemID), item);
}

// A cleared field is unlocked.
void COffsetter_EventSink::OnCustomBarEvent5Id(int16_t itemID) {
  if (fBar.barID == 0 || itemID < 0) return;
  CustomBarFieldInfo item;
  if (!gSDK->GetCustomBarFieldInfo(fBar.barID, uint16_t(itemID), item)) return;
  item.locked = false;
  if (itemID == 0) fBar.locked = nullptr;
  gSDK->SetCustomBarFieldInfo(fBar.barID, uint16_t(itemID), item);
}

void COffsetter_EventSink::OnGetCursor(TXString&) {
  if (fState) gSDK->ClearHighlight();
}

int32_t COffsetter_EventSink::OnGetStatus(IToolStatusProvider*) { return fState ? fState->GetStatus() : 0; }

void COffsetter_EventSink::OnEvent100() {
  if (!fState) return;
  if (gSDK->GetToolPointCount() == 1) {
    // The planes of the first click are read as the host expects them to
    // be; their values are not used.
    const int32_t selectedPlane = gSDK->GetPlanarRef(gSDK->GetFirstSelectedObject());
    uint8_t variable476 = 0;
    gSDK->GetHostVariable(476, &variable476);
    WorkingPlaneRecord working;
    gSDK->GetWorkingPlane(working);
    TransformMatrix matrix{};
    gSDK->GetPlanarRefMatrix(working.planarRef, matrix);
    (void)selectedPlane;
  }
  // The first click of an action shows a one-field data bar.
  if (gSDK->GetToolPointCount() == 1) {
    int64_t id = 0;
    if (gSDK->CreateCustomBar(1, &id, this) && id != 0) {
      fBar.barID = id;
      gSDK->InstallCustomBar(id);
    }
  }
  SetResult(fState->OnClick());
  FlushScratch();
}

void COffsetter_EventSink::OnPointRemoved(bool) {
  CallBackBlock* cb = gHostCallBack;
  if (!gUndoOpen) {
    gSDK->EndPreviousUndoEvent();
    gSDK->BeginUndoEvent(21);
    gUndoOpen = true;
  }
  if (JD_GetToolPointCount(cb) == 0) ReleaseBar();
  if (fState) fState->Reset();
  if (gUndoOpen) {
    // Whatever the action changed is taken back.
    JD_UndoAndDiscardEvent(cb);
    gUndoOpen = false;
  }
  FlushScratch();
}

void COffsetter_EventSink::OnDraw(IToolDrawProvider*) {
  if (fState) SetResult(fState->DrawPreview(fBar.locked));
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
