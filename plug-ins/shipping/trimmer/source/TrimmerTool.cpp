/*
 * Turns a click into a cut of the object under the cursor. OnComplete looks the object up and
 * sends 2D shapes to TrimShape and walls to TrimWall; both pass the click point and the current
 * mode to the host's trim call inside an undo event. For shapes, the returned pieces then receive
 * the source's attributes, auxiliary polylines and selection before the source is deleted. The
 * mode is kept in fMode, which the mode bar sets and the help texts follow, while cursor events
 * refresh the highlight.
 */
#include "TrimmerTool.h"

#include <new>

#include "HostRoutines.h"
#include "IDTMSupport.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXGenericArray.h"
#include "TXResourceString.h"
#include "ydfc/math/HostObjectGeometry.h"
#include "ydfc/pluginsupport/ToolFrameAnswers.h"
#include "TXStringArray.h"

namespace TrimModule {

using namespace YDFC::ExtensionSupport;

const ToolDefinitionByIndex kTrimmerDefinition{
    0,     "", {1, 0, 0, 0, 1, 0, 0, 1}, 11002, 3, 0, 0, 0, 900, 11002, 1, 11002, 2, 11002, 0, 0, 0, " ",
    "YDCorestage/Trim/ToolIcon.png", "Yardlow/Cursors/HandIndicating.png"};

namespace {

constexpr int16_t kModes = 11000;
constexpr int16_t kAlerts = 11001;
constexpr int16_t kUndoNames = 11115;
// Lies above 21, the highest type IsTrimmable accepts, so walls need their own test wherever
// trimmable objects are picked.
constexpr int16_t kWallType = 68;
constexpr int16_t kPolylineType = 21;
constexpr int16_t kUndoMode = 21;

TXString Text(int16_t list, int16_t index) { return TXIndexedResourceString(list, index, 1); }

KDObjectHandle ObjectUnderCursor() {
  KDObjectHandle object = nullptr;
  int16_t part = 0;
  int32_t extra = 0;
  gSDK->GetObjectUnderCursor(object, part, extra);
  return object;
}

// A variable the host does not answer for counts as off.
bool HostVariableOn(int16_t number) {
  uint8_t value = 0;
  return gSDK->GetHostVariable(number, &value) && value != 0;
}

// The site model follows new (1) and deleted (4) objects when it takes part.
void NotifySiteModel(KDObjectHandle object, int16_t kind) {
  void* raw = nullptr;
  if (JD_YDQueryInterface(IID_IDTMSupport, &raw) != 0 || !raw) return;
  auto* service = static_cast<Yardlow::Extension::IDTMSupport*>(raw);
  if (service->IsEnabled()) service->NotifyObject(object, kind);
  service->Release();
}

// Copies the plain values first and the by-class flags last. The flags are only switched on, never
// off, so the target keeps any by-class flag it already has.
void CopyAttributes(KDObjectHandle from, KDObjectHandle to) {
  CallBackBlock* cb = gHostCallBack;
  gSDK->SetLineStyle(to, gSDK->GetLineStyle(from));
  JD_SetFillPattern(cb, to, JD_GetFillPattern(cb, from));
  JD_SetLineWeight(cb, to, JD_GetLineWeight(cb, from));
  ColorRecord colors;
  JD_GetColors(cb, from, &colors);
  JD_SetColors(cb, to, colors);
  const int16_t type = gSDK->GetObjectType(from);
  if (type == 2 || type == 6) {
    SMarkerStyle marker;
    bool shown = false;
    JD_GetObjBeginningMarker(cb, from, &marker, &shown);
    JD_SetObjBeginningMarker(cb, to, marker, shown);
    JD_GetObjEndMarker(cb, from, &marker, &shown);
    JD_SetObjEndMarker(cb, to, marker, shown);
  }
  if (JD_GetArrowHeadsByClass(cb, from)) JD_SetArrowHeadsByClass(cb, to);
  if (JD_GetFillColorByClass(cb, from)) JD_SetFillColorByClass(cb, to);
  if (JD_GetFillPatternByClass(cb, from)) JD_SetFillPatternByClass(cb, to);
  if (JD_GetLineWeightByClass(cb, from)) JD_SetLineWeightByClass(cb, to);
  if (JD_GetPenColorByClass(cb, from)) JD_SetPenColorByClass(cb, to);
  if (JD_GetLineTypeByClass(cb, from)) JD_SetLineTypeByClass(cb, to);
}

// An object that goes away whole is deselected first; one that leaves
// pieces is deleted as it is (its pieces took its selection state).
void DeleteSource(KDObjectHandle object, bool deselect) {
  JD_RecordObjectBeforeDelete(gHostCallBack, object);
  NotifySiteModel(object, Yardlow::Extension::kDTMNoticeDeleted);
  if (deselect) JD_SetObjectSelected(gHostCallBack, object, false);
  JD_DeleteObject(gHostCallBack, object, true);
}

}  // namespace

CExtTrimmer::CExtTrimmer(CallBackBlock* block) : YDExtensionTool(block, kTrimmerDefinition) {}

// Returns a reference, so the name is held in a member that outlives the call.
const TXString& CExtTrimmer::GetUniversalName() {
  fUniversalName = TXString("Trimmer");
  return fUniversalName;
}

Yardlow::Extension::IToolEventSink* CExtTrimmer::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CTrimmer_EventSink(owner);
}

// Names sit two entries after their help texts: mode 0 shows strings 3 and 1, mode 1 shows 4 and
// 2.
void CTrimmer_EventSink::ShowModeHelp() {
  gSDK->SetToolHelpText(Text(kModes, int16_t(fMode + 3)), Text(kModes, int16_t(fMode + 1)));
}

bool CTrimmer_EventSink::OnSetup(bool, IToolModeBarInitProvider*) {
  TXStringArray images;
  images.Append(TXString("Yardlow/ModeViewBar/Trim_ModeBarButton1.png"));
  images.Append(TXString("Yardlow/ModeViewBar/Trim_ModeBarButton2.png"));
  // The selected button counts from 1 while fMode counts from 0. Passing fMode + 1 shows the mode
  // kept from earlier use when the tool is set up again.
  gSDK->AddModeBarRadioGroup(int16_t(fMode + 1), images, 0);
  Yardlow::SModeBarButtonHelp help[2];
  help[0].name = Text(kModes, 3);
  help[0].help = TXIndexedResourceString(200);
  help[1].name = Text(kModes, 4);
  help[1].help = TXIndexedResourceString(201);
  gSDK->SetModeBarHelpTexts(help, 2);
  ShowModeHelp();
  return true;
}

void CTrimmer_EventSink::OnSetDown(bool, IToolModeBarInitProvider*) { gSDK->ClearHighlight(); }

void CTrimmer_EventSink::OnModeChanged(size_t group, size_t low, size_t) {
  if (group != 0) return;
  if (low == 0 || low == 1) fMode = uint8_t(low);
  ShowModeHelp();
}

// Clears first, so moving onto empty space or a locked object also removes the old highlight.
void CTrimmer_EventSink::Highlight() {
  gSDK->ClearHighlight();
  KDObjectHandle object = ObjectUnderCursor();
  if (!object) return;
  const int16_t type = gSDK->GetObjectType(object);
  if ((IsTrimmable(type) || type == kWallType) && !gSDK->IsObjectLocked(object) && HostVariableOn(1007))
    gSDK->HighlightObject(object);
}

void CTrimmer_EventSink::OnInitByObject(KDObjectHandle, IToolModeBarInitProvider*) { Highlight(); }

// The cursor image stays the host's.
void CTrimmer_EventSink::OnGetCursor(TXString&) { Highlight(); }

int32_t CTrimmer_EventSink::OnGetStatus(IToolStatusProvider*) { return JD_Routine644(gHostCallBack); }

void CTrimmer_EventSink::TrimShape(KDObjectHandle object) {
  CallBackBlock* cb = gHostCallBack;
  if (JD_IsObjectLocked(cb, object)) {
    gSDK->ShowNote(Text(kAlerts, JD_GetSelectionCount(cb) > 0 ? 4 : 2));
    return;
  }
  WorldPt point{1e100, 1e100};
  gSDK->GetToolPoint(0, point);
  point = YDFC::Math::PointInObjectPlane(point, gSDK->GetActivePlanarRef(), gSDK->GetPlanarRef(object));
  // Read before the cut, since the pieces are given this state later, when the source is about to
  // go.
  const bool selected = JD_IsObjectSelected(cb, object);
  JD_EndPreviousUndoEvent(cb);
  JD_BeginUndoEvent(cb, kUndoMode);
  JD_NameUndoEvent(cb, Text(kUndoNames, 1));
  gSDK->HostRequest(20864, nullptr, nullptr);
  KDObjectHandle pieces[2] = {nullptr, nullptr};
  gSDK->TrimObjectAtPoint(object, point, pieces[0], pieces[1], fMode);
  bool discarded = false;
  // No pieces means that the click removes the object entirely.
  if (!pieces[0] && !pieces[1]) {
    DeleteSource(object, true);
  } else {
    // Host routine 616: the remaining piece's mark.
    if (!pieces[0] != !pieces[1]) JD_Routine616(cb, pieces[0] ? pieces[0] : pieces[1], false);
    bool first = true;
    for (KDObjectHandle piece : pieces) {
      if (!piece) continue;
      // Only the first existing piece receives copies of the auxiliary polylines. If pieces[0] is
      // null, that is pieces[1].
      if (first && gSDK->GetObjectType(object) == kPolylineType) {
        for (KDObjectHandle aux = JD_FindAuxObject(cb, object, kPolylineType); aux; aux = JD_NextObject(cb, aux)) {
          if (gSDK->GetObjectType(aux) != kPolylineType) continue;
          KDObjectHandle copy = JD_DuplicateObject(cb, aux);
          if (copy) JD_AttachAuxObject(cb, copy, piece);
        }
      }
      first = false;
      JD_RecordNewObjectForUndo(cb, piece);
      CopyAttributes(object, piece);
      JD_SetObjectSelected(cb, piece, selected);
      NotifySiteModel(piece, Yardlow::Extension::kDTMNoticeNew);
    }
    // The source must outlive the loop, which reads its type, attributes and auxiliary objects for
    // each piece.
    DeleteSource(object, false);
    // Host routine 617: whether the open undo event holds changes.
    if (!JD_Routine617(cb)) {
      JD_UndoAndDiscardEvent(cb);
      // Discarding already closes the undo event, so the flag keeps EndUndoEvent from being called
      // for it at the end.
      discarded = true;
    }
  }
  gSDK->ClearHighlight();
  if (!discarded) gSDK->EndUndoEvent();
}

// A locked wall is passed over silently, unlike a locked shape, which brings up a note.
void CTrimmer_EventSink::TrimWall(KDObjectHandle wall) {
  if (gSDK->IsObjectLocked(wall)) return;
  WorldPt point{1e100, 1e100};
  // The click point has three sources: the tool point moved into the wall's plane in view 6, the
  // 3D tool point when host variable 409 is set and the screen plane's reference is not 0, and
  // otherwise the screen point converted through world to layer coordinates.
  if (gSDK->GetLayerView(gSDK->GetActiveLayer()) == 6) {
    gSDK->GetToolPoint(0, point);
    point = YDFC::Math::PointInObjectPlane(point, gSDK->GetActivePlanarRef(), gSDK->GetPlanarRef(wall));
  } else {
    uint8_t screen = 0;
    gSDK->GetHostVariable(409, &screen);
    const int32_t ref = screen ? gSDK->GetScreenPlanarRef() : gSDK->GetActivePlanarRef();
    WorldPt3 p3;
    if (screen && ref != 0 && gSDK->GetToolPoint3D(0, p3)) {
      point.x = p3.x, point.y = p3.y;
    } else {
      WorldPt screenPoint;
      WorldPt3 world;
      if (gSDK->GetToolPointScreen(0, screenPoint) && gSDK->ScreenToWorldPoint(screenPoint, world))
        gSDK->WorldToLayerPoint(world, point);
    }
  }
  gSDK->BeginUndoEvent(kUndoMode);
  gSDK->NameUndoEvent(Text(kUndoNames, 1));
  KDObjectHandle first = nullptr, second = nullptr;
  gSDK->TrimObjectAtPoint(wall, point, first, second, fMode);
  gSDK->ClearHighlight();
  gSDK->EndUndoEvent();
}

// A click on empty space does nothing, while an object of an unsupported type brings up an alert.
// Type 21 goes to TrimShape and type 68 to TrimWall.
void CTrimmer_EventSink::OnComplete() {
  KDObjectHandle object = ObjectUnderCursor();
  if (!object) return;
  const int16_t type = gSDK->GetObjectType(object);
  if (IsTrimmable(type)) {
    TrimShape(object);
  } else if (type == kWallType) {
    TrimWall(object);
  } else {
    JD_AlertInform(gHostCallBack, Text(kAlerts, 1), Text(kAlerts, 5), true, TXString(), TXString(), TXString());
  }
}

int32_t CTrimmer_EventSink::OnOtherEvent(Yardlow::Extension::ToolMessage* message) {
  int32_t answer = 0;
  // The shared frame answers take precedence; only actions they do not cover reach the base class.
  if (ToolFrameAnswer(message->fAction, answer)) return answer;
  return YDTool_EventSink::OnOtherEvent(message);
}

}  // namespace TrimModule
