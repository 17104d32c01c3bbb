#include "ydfc/pluginsupport/YDExtensionTool.h"

#include <algorithm>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydsdk/ydfc/pluginsupport/ResourceText.h"
#include "ydfc/pluginsupport/YDToolDefault_EventSink.h"

namespace YDFC::ExtensionSupport {

using namespace Yardlow::Extension;
using Math::YDPoint2D;
using Math::YDPoint3D;

// ---------------------------------------------------------------------------
// The extension.

// The tool definition record comes in the two layouts ToolDefinitionByName
// and ToolDefinitionByIndex. The railing's, grade's and plant's account of
// the extension support calls it YDToolDefinition (and the parametric
// records YDParametricDefinition, YDParameterRow and YDChoiceRow); the two
// texts differ, and the tool and parametric bases' own text names them
// ToolDefinitionByName/ByIndex, ParametricDefinitionByName/ByIndex,
// ParamEntryByName and ChoiceEntryByName, which hold.
YDExtensionTool::YDExtensionTool(CallBackBlock* callBack, const ToolDefinitionByName& d) : fCallBack(callBack) {
  gHostCallBack = callBack;
  CopyCommon(d.toolType, d.parametricName, d.flags, d.waitMoveDistance, d.constraintFlags, d.barDisplay,
             d.minCompatibleVersion, d.versionCreated, d.versionModified, d.versionRetired, d.overrideHelpID,
             d.iconSpec, d.cursorImageSpec);
  if (d.titleFile && d.titleKey) fTitle = Detail::NamedResourceText(d.titleFile, d.titleKey, 1);
  if (d.categoryFile && d.categoryKey) fCategory = Detail::NamedResourceText(d.categoryFile, d.categoryKey, 1);
  fMessage = Detail::NamedResourceText(d.messageFile, d.messageKey, 1);
  fHelpText = Detail::NamedResourceText(d.helpFile, d.helpKey, 1);
}

YDExtensionTool::YDExtensionTool(CallBackBlock* callBack, const ToolDefinitionByIndex& d) : fCallBack(callBack) {
  gHostCallBack = callBack;
  CopyCommon(d.toolType, d.parametricName, d.flags, d.waitMoveDistance, d.constraintFlags, d.barDisplay,
             d.minCompatibleVersion, d.versionCreated, d.versionModified, d.versionRetired, d.overrideHelpID,
             d.iconSpec, d.cursorImageSpec);
  if (d.titleList > 0 && d.titleIndex > 0) fTitle = Detail::IndexedResourceText(d.titleList, d.titleIndex, 1);
  if (d.categoryList > 0 && d.categoryIndex > 0)
    fCategory = Detail::IndexedResourceText(d.categoryList, d.categoryIndex, 1);
  fMessage = Detail::IndexedResourceText(d.messageList, d.messageIndex, 1);
  fHelpText = Detail::HelpResourceText(d.helpIndex);
}

void YDExtensionTool::CopyCommon(int32_t toolType, const char* parametricName, const int32_t flags[8],
                                 int16_t waitMove, int16_t constraint, int32_t bar, int16_t minVersion,
                                 int16_t created, int16_t modified, int16_t retired, const char* overrideHelpID,
                                 const char* iconSpec, const char* cursorSpec) {
  fToolType = toolType;
  std::copy(flags, flags + 8, fFlags);
  fWaitMoveDistance = waitMove;
  fConstraintFlags = constraint;
  fBarDisplay = bar;
  fMinCompatibleVersion = minVersion;
  fVersions[0] = created;
  fVersions[1] = modified;
  fVersions[2] = retired;
  fIconSpec = iconSpec;
  fCursorImageSpec = cursorSpec;
  if (overrideHelpID) fOverrideHelpID = TXString(overrideHelpID);
  if (parametricName) fParametricName = TXString(parametricName);
}

// The sink goes at the final release (ReleaseSinks); one the host still holds
// is left alone.
YDExtensionTool::~YDExtensionTool() = default;

void YDExtensionTool::GetVersionInfo(int16_t& created, int16_t& modified, int16_t& retired) {
  created = fVersions[0];
  modified = fVersions[1];
  retired = fVersions[2];
}

IEventSink* YDExtensionTool::GetEventSink(const YDIID& iid) {
  if (!IsToolEventSinkIID(iid)) return nullptr;
  // A cached sink is handed out without a new reference. The railing
  // module's entry asks for a new reference at every hand-out; the SDK's tool
  // extension base, which defines how a tool's sink is handed out, takes
  // one reference when it creates the sink and none later, and that holds.
  if (fEventSink) return fEventSink;
  IToolEventSink* sink = CreateEventSink(this);
  if (!sink) return nullptr;
  fEventSink = sink;
  sink->AddRef();
  if (auto* defaultSink = dynamic_cast<YDToolDefault_EventSink*>(sink))
    defaultSink->SetToolName(GetUniversalName());
  else if (auto* toolSink = dynamic_cast<YDTool_EventSink*>(sink))
    toolSink->SetUniversalName(GetUniversalName());
  return sink;
}

void YDExtensionTool::ReleaseSinks() {
  delete fEventSink;
  fEventSink = nullptr;
}

namespace {
bool Replace(TXString& stored, const TXString& text) {
  if (!text.IsEmpty()) stored = text;
  return true;
}
}  // namespace

bool YDExtensionTool::SetTitle(const TXString& text) { return Replace(fTitle, text); }
bool YDExtensionTool::SetCategory(const TXString& text) { return Replace(fCategory, text); }
bool YDExtensionTool::SetHelpText(const TXString& text) { return Replace(fHelpText, text); }
bool YDExtensionTool::SetMessage(const TXString& text) { return Replace(fMessage, text); }

// ---------------------------------------------------------------------------
// The event sink.

YDTool_EventSink::YDTool_EventSink(IYDUnknown* owner) : YCOMImpl(owner) {}

int32_t YDTool_EventSink::Event(ToolMessage* message) {
  fCurrentMessage = message;
  fResult = 0;
  // Each level of a nested event has its own mode-bar provider.
  IToolModeBarProvider* saved = fModeBarProvider;
  CModeBarProvider modeBar;
  fModeBarProvider = &modeBar;
  int32_t answer = Dispatch(message);
  // After every event the tool's message text, while not empty. The
  // railing's, grade's, plant's, hyperlink's and data tag tool's callers
  // read that a cursor image text is passed here; the tool sink base's own
  // text hands the non-empty tool message to `ISDK::SetToolMessage` after
  // every event (the cursor image is answered to code 121). The two texts
  // differ; the sink's own text defines it, and it holds.
  if (!fToolMessage.IsEmpty() && gSDK) gSDK->SetToolMessage(fToolMessage);
  fModeBarProvider = saved;
  return answer;
}

// Codes 9, 10, 102, 107, 108, 109, 116 and 117 go to handlers of their own
// (102 answering 8 where the other-codes handler answers 0); `OnComplete`
// has no base body and `OnEvent117` does nothing. The GIS tools' account of
// the sink they build on sends every code it does not name to the
// other-codes handler and has every base handler forward to `DoDefault`;
// the tool sink's own account, which defines its dispatch table and its
// base handlers, gives these codes their handlers, and that holds. So it
// does for two more: the GIS tools' account has code 7 reach
// `OnModeChanged` with the 0-based group and its value, where the sink's own
// account gives it (group, low, high), the value's two 16-bit halves each
// made 0-based; and `OnUpdateModeBar` answers false without calling
// `DoDefault`, as the sink's own account has its base handler do.
int32_t YDTool_EventSink::Dispatch(ToolMessage* message) {
  switch (message->fAction) {
    case kToolSetup: {
      auto* m = dynamic_cast<ToolSetupMessage*>(message);
      CModeBarInitProvider init;
      return OnSetup(m && m->fRestore == 1, &init) ? fResult : -1;
    }
    case kToolSetDown: {
      auto* m = dynamic_cast<ToolSetupMessage*>(message);
      CModeBarInitProvider init;
      OnSetDown(m && m->fRestore == 1, &init);
      return fResult;
    }
    case kToolModeChanged: {
      if (auto* m = dynamic_cast<ToolModeMessage*>(message)) {
        // 1-based host values become 0-based; 0 stays 0.
        const uint32_t group = m->fGroup > 0 ? uint32_t(m->fGroup) : 0;
        const uint32_t value = m->fValue32 > 0 ? uint32_t(m->fValue32) : 0;
        const uint32_t low = value & 0xFFFF, high = (value >> 16) & 0xFFFF;
        auto zeroBased = [](uint32_t v) { return v == 0 ? size_t(0) : size_t(v - 1); };
        OnModeChanged(zeroBased(group), zeroBased(low), zeroBased(high));
      }
      return fResult;
    }
    case kToolEvent8:
      OnEvent8();
      return fResult;
    case kToolEvent9:
      OnEvent9();
      return fResult;
    case kToolEvent10:
      OnEvent10();
      return fResult;
    case kToolPointClicked:
      OnEvent100();
      return fResult;
    case kToolEvent101:
      OnEvent101();
      return fResult;
    case kToolEvent102:
      fResult = 2;
      return OnEvent102() ? 8 : fResult;
    case kToolDraw: {
      CDrawProvider draw;
      OnDraw(&draw);
      return fResult;
    }
    case kToolComplete:
      OnComplete();
      return fResult;
    case kToolGetStatus: {
      CStatusProvider status;
      return OnGetStatus(&status);
    }
    case kToolPointRemoved: {
      auto* m = dynamic_cast<ToolPointRemovedMessage*>(message);
      OnPointRemoved(m ? m->fFlag : false);
      return fResult;
    }
    case kToolEvent107:
      OnEvent107();
      return 0;
    case kToolInitProperties: {
      auto* m = dynamic_cast<ToolInitXPropsMessage*>(message);
      CToolPropertiesProvider properties(m ? m->fToolID : 0);
      fResult = 0;
      OnInitProperties(&properties);
      return fResult;
    }
    case kToolEvent109:
      OnEvent109();
      return fResult;
    case kToolCustomBarEvent: {
      auto* m = dynamic_cast<CustomBarEventData*>(message);
      if (!m) return fResult;
      switch (m->fSubCode) {
        case 1:
          OnCustomBarEvent1();
          break;
        case 2:
          OnCustomBarEvent2();
          break;
        case 3:
          OnCustomBarEvent3();
          break;
        case 4:
          if (m->fRecord) {
            OnCustomBarEvent4Item(m->fRecord->fItemID, &m->fRecord->fValue);
            OnCustomBarEvent4(m->fRecord);
          }
          break;
        case 5:
          OnCustomBarEvent5Id(m->fRecord ? m->fRecord->fItemID : 0);
          OnCustomBarEvent5(m->fRecord);
          break;
        default:
          break;
      }
      return fResult;
    }
    case kToolInitByObject: {
      auto* m = dynamic_cast<ToolInitByObjectMessage*>(message);
      CModeBarInitProvider init;
      OnInitByObject(m ? m->fObject : nullptr, &init);
      return 0;
    }
    case kToolEvent117:
      OnEvent117();
      return 0;
    case kToolGetCursor: {
      if (auto* m = dynamic_cast<ToolGetCursorMessage*>(message)) OnGetCursor(m->fCursorSpec);
      return 0;
    }
    default:
      return OnOtherEvent(message);
  }
}

bool YDTool_EventSink::OnSetup(bool restore, IToolModeBarInitProvider* provider) {
  DoDefault();
  return true;
}

void YDTool_EventSink::OnGetCursor(TXString& cursorSpec) {
  DoDefault();
  cursorSpec = TXString(kSmallCrosshairCursor);
}

int32_t YDTool_EventSink::OnGetStatus(IToolStatusProvider* provider) {
  fResult = provider->GetStatus();
  DoDefault();
  return fResult;
}

bool YDTool_EventSink::OnEvent102() {
  DoDefault();
  return true;
}

int32_t YDTool_EventSink::OnOtherEvent(ToolMessage* message) {
  fResult = 0;
  DoDefault();
  return fResult;
}

// ---------------------------------------------------------------------------
// Tool points and the host calls handlers make.

namespace {
constexpr double kUnfilled = 1e100;
}

int32_t YDTool_EventSink::GetToolPointCount() const { return JD_GetToolPointCount(gHostCallBack); }

void YDTool_EventSink::ClearToolPoints() { JD_ClearToolPoints(gHostCallBack); }

// The GIS tools' and the base-edition library's accounts name the index
// alone; the tool sink's own account, which defines these accessors, adds
// the flag that answers the current point for the index past the last, and
// that holds.
YDPoint2D YDTool_EventSink::GetToolPoint2D(int32_t index, bool currentIfLast) const {
  WorldPt pt{kUnfilled, kUnfilled};
  if (currentIfLast && index == GetToolPointCount())
    JD_GetToolCurrentPoint(gHostCallBack, &pt);
  else
    JD_GetToolPoint(gHostCallBack, index, &pt);
  return YDPoint2D(pt);
}

YDPoint3D YDTool_EventSink::GetToolPoint3D(int32_t index, bool currentIfLast) const {
  WorldPt3 pt{kUnfilled, kUnfilled, kUnfilled};
  if (currentIfLast && index == GetToolPointCount())
    JD_GetToolCurrentPoint3D(gHostCallBack, &pt);
  else
    JD_GetToolPoint3D(gHostCallBack, index, &pt);
  return YDPoint3D(pt);
}

bool YDTool_EventSink::GetCurrentToolPoint2D(YDPoint2D& out) const {
  WorldPt pt{kUnfilled, kUnfilled};
  bool ok = JD_GetToolCurrentPoint(gHostCallBack, &pt);
  out = pt;
  return ok;
}

bool YDTool_EventSink::GetCurrentToolPoint3D(YDPoint3D& out) const {
  WorldPt3 pt{kUnfilled, kUnfilled, kUnfilled};
  bool ok = JD_GetToolCurrentPoint3D(gHostCallBack, &pt);
  out = YDPoint3D(pt);
  return ok;
}

// The tool sink would give this query three arguments (a, b, c) to hand to
// routine 629; the routine's row in the host routine table, which owns it,
// gives the routine none, and the routine table holds: the member takes none
// and passes the host's answer back as it comes.
bool YDTool_EventSink::ToolPointQuery() const { return JD_Routine629(gHostCallBack); }

int64_t YDTool_EventSink::AddHotSpot(int16_t kind, const YDPoint3D& location, const TXString& cursorSpec) {
  return AddHotSpot(kind, location, cursorSpec, TXString());
}

int64_t YDTool_EventSink::AddHotSpot(int16_t kind, const YDPoint3D& location, const TXString& cursorSpec,
                                     const TXString& tip) {
  return gSDK ? gSDK->AddHotSpot(kind, location.AsHostPoint(), cursorSpec, tip, 0) : 0;
}

void YDTool_EventSink::DeleteHotSpot(int64_t id) { JD_DeleteHotSpot(gHostCallBack, id); }

int32_t YDTool_EventSink::QueryToolPoint3D(bool& flag, YDPoint3D& point, int32_t value) {
  bool hostFlag = false;
  WorldPt3 pt{kUnfilled, kUnfilled, kUnfilled};
  int32_t result = gSDK ? gSDK->QueryToolPoint3D(hostFlag, pt, value) : 0;
  flag = hostFlag;
  point = YDPoint3D(pt);
  return result;
}

int32_t YDTool_EventSink::SendToolRecord(int32_t a, const ToolRecord& record, int32_t b) {
  ToolRecord copy = record;
  return gSDK ? gSDK->ToolSinkRecordRoutine(a, &copy, b) : 0;
}

int32_t YDTool_EventSink::ForwardToolCallA(int32_t a, int32_t b, void* c) {
  return gSDK ? gSDK->ToolSinkRoutineA(a, b, c) : 0;
}

int32_t YDTool_EventSink::ForwardToolCallB(int32_t a, int32_t b, void* c) {
  return gSDK ? gSDK->ToolSinkRoutineB(a, b, c) : 0;
}

int32_t YDTool_EventSink::UpdateModeBar(int32_t a, int32_t b) {
  CModeBarProvider modeBar;
  if (!OnUpdateModeBar(&modeBar, a, b)) return 0;
  return gSDK ? gSDK->RefreshModeBar() : 0;
}

}  // namespace YDFC::ExtensionSupport
