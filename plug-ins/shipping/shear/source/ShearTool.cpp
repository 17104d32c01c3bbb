#include "ShearTool.h"

#include <new>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"

namespace Shear {

using namespace YDFC::ExtensionSupport;
using namespace ToolFrames;

const ToolDefinitionByIndex kShearDefinition{
    0,     "Shear", {1, 0, 0, 0, 0, 0, 0, 0}, 11000, 3, 0, 0, 0, 900, 11000, 1, 11000, 4, 128, 16, 0, 0, " ",
    "YDCorestage/Shear/ToolIcon.png", "Yardlow/Cursors/BullsEye.png"};

namespace {

constexpr int16_t kMessages = 11000;
constexpr double kPointTolerance = 1e-13;

TXString Text(int16_t list, int16_t index) { return TXIndexedResourceString(list, index, 1); }

WorldPt XY(double x, double y) {
  WorldPt p;
  p.x = x;
  p.y = y;
  return p;
}

// Boxes and ovals too become polygons: a sheared rectangle is no rectangle.
bool ShearConverts(int16_t type) { return (type >= 3 && type <= 9) || type == 12 || type == 13; }

void Line(const WorldPt& a, const WorldPt& b, int32_t plane) {
  if (gSDK->IsPlanarRefScreenAligned(plane))
    JD_DrawLine3D(gHostCallBack, WorldPt3{a.x, a.y, 0}, WorldPt3{b.x, b.y, 0});
  else
    gSDK->DrawPreviewLine(a, b, plane);
}

void ShearVertices(TransformState& s, KDObjectHandle h, bool apply, int32_t plane) {
  const int16_t n = JD_GetPolyVertexCount(gHostCallBack, h);
  std::vector<WorldPt> mapped;
  for (int16_t i = 1; i <= n; ++i) {
    WorldPt p;
    int16_t type = 0;
    double radius = 0;
    JD_GetPolyVertex(gHostCallBack, h, i, &p, &type, &radius);
    const WorldPt q = ShearAbout(s, p);
    mapped.push_back(q);
    if (apply) JD_SetPolyVertex(gHostCallBack, h, i, q, type, radius, false);
  }
  if (apply) return;
  for (size_t i = 0; i + 1 < mapped.size(); ++i) Line(mapped[i], mapped[i + 1], plane);
  if (mapped.size() > 2) Line(mapped.back(), mapped.front(), plane);
}

void ShearOne(KDObjectHandle h, CallBackBlock*, void* env) {
  TransformState& s = *static_cast<TransformState*>(env);
  const bool apply = s.Applying();
  const int16_t type = gSDK->GetObjectType(h);
  const int32_t plane = gSDK->GetPlanarRef(h);
  if (type != 2 && type != 5 && type != 21) return;
  if (apply) gSDK->RecordBeforeChange(h);
  if (type == 2) {
    WorldPt a, b;
    JD_GetEndPoints(gHostCallBack, h, &a, &b);
    const WorldPt na = ShearAbout(s, a), nb = ShearAbout(s, b);
    if (apply) {
      JD_SetEndPoints(gHostCallBack, h, na, nb);
      JD_ResetObject(gHostCallBack, h);
    } else {
      // A line's preview is drawn on its plane, screen-aligned or not.
      gSDK->DrawPreviewLine(na, nb, plane);
    }
    return;
  }
  ShearVertices(s, h, apply, plane);
  if (type == 21)
    for (KDObjectHandle aux = JD_FindAuxObject(gHostCallBack, h, 21); aux; aux = JD_NextObject(gHostCallBack, aux))
      if (gSDK->GetObjectType(aux) == 21) ShearVertices(s, aux, apply, plane);
  if (apply) JD_ResetObject(gHostCallBack, h);
}

void ResetOne(KDObjectHandle h, CallBackBlock*, void*) { JD_ResetObject(gHostCallBack, h); }

}  // namespace

CShearTool::CShearTool(CallBackBlock* block) : YDExtensionTool(block, kShearDefinition) {}

const TXString& CShearTool::GetUniversalName() {
  fUniversalName = TXString("Shear");
  return fUniversalName;
}

Yardlow::Extension::IToolEventSink* CShearTool::CreateEventSink(IYDUnknown* owner) {
  return new (std::nothrow) CShearTool_EventSink(owner);
}

CShearTool_EventSink::CShearTool_EventSink(IYDUnknown* owner)
    : YDTool_EventSink(owner), fState(new (std::nothrow) TransformState) {}

void CShearTool_EventSink::Reset() {
  TransformState& s = *fState;
  ResetClicks(s);
  s.coplanar = true;
  s.planarRef = 0;
}

void CShearTool_EventSink::ShowHelp(int16_t index) { ShowTransformHelp(index); }

bool CShearTool_EventSink::ReadPoint(int32_t index, bool cursor, WorldPt& out) const {
  uint8_t screen = 0;
  gSDK->GetHostVariable(409, &screen);
  const int32_t active = screen ? gSDK->GetScreenPlanarRef() : gSDK->GetActivePlanarRef();
  KDObjectHandle first = gSDK->GetFirstSelectedObject();
  const int32_t r = first ? gSDK->GetPlanarRef(first) : 0;
  WorldPt p{kUnset, kUnset};
  if (!screen) {
    if (cursor) {
      gSDK->GetCursorPoint(p);
      if (p.x == kUnset) return false;
    } else if (!gSDK->GetToolPoint(index, p)) {
      return false;
    }
    out = r != 0 && r != active ? ToObjectPlane(p, active, r) : p;
    return true;
  }
  if (active == r) {
    if (!(cursor ? gSDK->GetCursorPointInPlane(p) : gSDK->GetToolPointInPlane(index, p))) return false;
    out = p;
    return true;
  }
  WorldPt3 q;
  if (!(cursor ? gSDK->GetCursorPoint3D(q) : gSDK->GetToolPoint3D(index, q))) return false;
  return gSDK->ProjectPointToPlanarRef(q, r, out);
}

bool CShearTool_EventSink::OnSetup(bool restore, IToolModeBarInitProvider*) {
  if (!fState) return false;
  if (!restore) {
    Reset();
    gSDK->GetWorkingPlane(fState->savedPlane);
    uint8_t variable = 0;
    gSDK->GetHostVariable(476, &variable);
    fState->savedVariable476 = variable ? 1 : 0;
  }
  const uint8_t on = 1;
  JD_SetPreference(gHostCallBack, 411, &on);
  ShowHelp(6);
  return true;
}

void CShearTool_EventSink::RevertOpenEvent() {
  if (fState) RevertTransformEvent(*fState);
}

void CShearTool_EventSink::OnSetDown(bool restore, IToolModeBarInitProvider*) {
  if (!restore) RevertOpenEvent();
}

void CShearTool_EventSink::OnGetCursor(TXString& cursorSpec) { cursorSpec = TXString(TransformCursor(GetToolPointCount())); }

int32_t CShearTool_EventSink::OnGetStatus(IToolStatusProvider*) { return TransformStatus(GetToolPointCount()); }

void CShearTool_EventSink::OnEvent100() {
  if (!fState) return;
  TransformState& s = *fState;
  const int32_t n = GetToolPointCount();
  if (n == 1) {
    if (!BeginAtReference(s)) return;
    ShowHelp(3);
    return;
  }
  if (n != 2) return;
  WorldPt check;
  WorldPt reference, from;
  if (!gSDK->GetToolPointInPlane(0, check) || !gSDK->GetToolPointInPlane(1, check) ||
      !ReadPoint(0, false, reference) || !ReadPoint(1, false, from)) {
    JD_ClearToolPoints(gHostCallBack);
    ShowHelp(6);
    return;
  }
  s.reference = reference;
  s.point1 = from;
  // Only the reference point itself is refused: a level or plumb second
  // point still gives one of the two factors.
  if (NearlyEqual(from.x, reference.x, kPointTolerance) && NearlyEqual(from.y, reference.y, kPointTolerance)) {
    gSDK->AlertMessage(Text(kMessages, 5));
    JD_ClearToolPoints(gHostCallBack);
    ShowHelp(6);
    return;
  }
  OpenTransformEvent(s);
  ConvertSelectionToPolygons(&ShearConverts);
}

void CShearTool_EventSink::OnPointRemoved(bool) { RevertOpenEvent(); }

void CShearTool_EventSink::Compute(const WorldPt& from, const WorldPt& to) {
  TransformState& s = *fState;
  ComputeShear(s, from, to);
  if (SelectionCoplanar(s)) {
    JD_ForEachObject(gHostCallBack, 37, &ShearOne, &s);
  } else {
    gSDK->ShowAlert(TXString("The selection should be coplanar."), TXString(), false, TXString(), TXString(),
                    TXString());
    JD_ClearToolPoints(gHostCallBack);
  }
}

void CShearTool_EventSink::OnDraw(IToolDrawProvider*) {
  if (!fState || GetToolPointCount() != 2) return;
  WorldPt from, to;
  if (!ReadPoint(1, false, from) || !ReadPoint(0, true, to)) return;
  JD_SetHostUpdating(gHostCallBack, false);
  fState->flags &= uint16_t(~kApplyBit);
  Compute(from, to);
  JD_SetHostUpdating(gHostCallBack, true);
}

void CShearTool_EventSink::OnComplete() {
  if (!fState) return;
  TransformState& s = *fState;
  WorldPt from, to;
  if (GetToolPointCount() == 3 && ReadPoint(1, false, from) && ReadPoint(2, false, to)) {
    // Host routine 616: an object's mark; 617: whether the open undo event
    // holds changes.
    JD_Routine616(gHostCallBack, nullptr, true);
    s.flags |= kApplyBit;
    Compute(from, to);
    s.flags &= uint16_t(~kApplyBit);
    ShowHelp(6);
    if (s.undoOpen) {
      if (JD_Routine617(gHostCallBack))
        JD_EndUndoEvent(gHostCallBack);
      else
        JD_UndoAndDiscardEvent(gHostCallBack);
      s.undoOpen = false;
    }
    JD_ForEachObject(gHostCallBack, 37, &ResetOne, nullptr);
  }
  LeaveObjectPlane(s);
}

}  // namespace Shear
