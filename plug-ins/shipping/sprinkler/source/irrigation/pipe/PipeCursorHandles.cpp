#include "pipe/PipeCursorHandles.h"

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TXResourceString.h"
#include "network/Crossings.h"
#include "network/NetworkUpdater.h"
#include "network/ObjectKinds.h"
#include "tools/PathGeometry.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"

namespace Irrigation::Extensions {

using YDFC::Math::YDPoint2D;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDParametricObj;

namespace {
constexpr int16_t kUndoMode = 21;
}  // namespace

CProviderPipeCursorHandles::CProviderPipeCursorHandles(IYDUnknown* owner)
    : CProviderCursorHandles(owner, kPipeAlongKinds, kPipeEndKinds, true) {}

bool CProviderPipeCursorHandles::IsJump(int32_t id) { return id >= kPipeJumpFirst && id < kPipeHiddenJumpFirst; }
bool CProviderPipeCursorHandles::IsHiddenJump(int32_t id) {
  return id >= kPipeHiddenJumpFirst && id < kPipeSleeveFirst;
}
bool CProviderPipeCursorHandles::IsSleeve(int32_t id) { return id >= kPipeSleeveFirst && id <= kPipeSleeveFirst + 200; }

int32_t CProviderPipeCursorHandles::GetHandleMode(KDObjectHandle object, int32_t id) {
  if (IsJump(id)) return 2;
  if (IsHiddenJump(id)) return 3;
  if (IsSleeve(id) || id == kDiameterPt || id == kFlowPt) return 0;
  return CProviderCursorHandles::GetHandleMode(object, id);
}

bool CProviderPipeCursorHandles::OnHandleGrab(KDObjectHandle object, int32_t id) {
  if (IsHiddenJump(id)) return false;
  if (id == kDiameterPt || id == kFlowPt) return true;
  return CProviderCursorHandles::OnHandleGrab(object, id);
}

bool CProviderPipeCursorHandles::OnHandleRelease(KDObjectHandle object, int32_t id,
                                                 const YDFC::Math::YDPoint3D& cursor) {
  if (id != kDiameterPt && id != kFlowPt) return CProviderCursorHandles::OnHandleRelease(object, id, cursor);
  // The label stays where it was dropped, in the pipe's frame.
  const YDPoint2D local = Data::CObjConnected(object).GetMatrix().InverseTransformPoint2D(YDPoint2D(cursor.x, cursor.y));
  YDParametricObj params(object);
  const bool size = id == kDiameterPt;
  params.SetParamBool(size ? "__AreDiameterCoordsOverrided" : "__AreFlowCoordsOverrided", true);
  params.SetParamReal(size ? "__ControlPtDiameterX" : "__ControlPtFlowX", local.x);
  params.SetParamReal(size ? "__ControlPtDiameterY" : "__ControlPtFlowY", local.y);
  return true;
}

bool CProviderPipeCursorHandles::HasPopup(int32_t id) const {
  return IsJump(id) || IsHiddenJump(id) || CProviderCursorHandles::HasPopup(id);
}

void CProviderPipeCursorHandles::BuildHandlePopup(KDObjectHandle object, int32_t id, HandlePopupItems& popup) {
  if (!IsJump(id) && !IsHiddenJump(id)) {
    CProviderCursorHandles::BuildHandlePopup(object, id, popup);
    return;
  }
  const char* item = IsJump(id) ? "HideJump" : "ShowJump";
  const char* key = IsJump(id) ? "ControlPoint_HideJump" : "ControlPoint_ShowJump";
  popup.push_back({TXString(TXModuleStringResource("ExtPipe", key, 1)), TXString(item), TXString()});
}

void CProviderPipeCursorHandles::OnHandlePopupItem(KDObjectHandle object, int32_t id) {
  if (!IsJump(id) && !IsHiddenJump(id)) {
    CProviderCursorHandles::OnHandlePopupItem(object, id);
    return;
  }
  std::vector<SPipeCrossing> crossings = ReadCrossings(object);
  std::vector<SStoredJump> jumps = ReadStoredJumps(object);
  int32_t number = -1;
  if (IsJump(id)) {
    const size_t j = size_t(id - kPipeJumpFirst);
    if (j >= jumps.size()) return;
    // The jump's crossing: the shown crossing at its point (crossings are
    // kept in world coordinates, jumps in the pipe's frame).
    const YDFC::Math::YDTransformMatrix matrix = Data::CObjConnected(object).GetMatrix();
    const double tolerance = 0.01 * Tools::LayerScaleOf(object);
    for (size_t c = 0; c < crossings.size() && number < 0; ++c)
      if (!crossings[c].hidden && matrix.InverseTransformPoint2D(crossings[c].point).IsNear(jumps[j].crossing, tolerance))
        number = int32_t(c);
    jumps.erase(jumps.begin() + long(j));
  } else {
    number = id - kPipeHiddenJumpFirst;
  }
  JD_BeginUndoEvent(gHostCallBack, kUndoMode);
  gSDK->RecordObjectBeforeChange(object);
  if (number >= 0 && size_t(number) < crossings.size()) crossings[size_t(number)].hidden = IsJump(id);
  WriteStoredJumps(object, jumps);
  WriteCrossings(object, crossings);
  // The regeneration keeps the crossings as set here, without a search.
  Data::CObjPipe pipe(object);
  pipe.SetCrossingsFrozen(true);
  pipe.StoreConnections();
  YDObject::ResetObject(object);
  JD_EndUndoEvent(gHostCallBack);
}

void CProviderPipeCursorHandles::GetImage(const Yardlow::Extension::CursorHandleMessage& m, TXString& image,
                                          int32_t& flags) {
  if (IsJump(m.clientID) || IsHiddenJump(m.clientID)) {
    image = IsJump(m.clientID) ? "sprinkler/Images/Handle_CtrlPtPopup.png" : "sprinkler/Images/Handle_CtrlPtPopupOnly.png";
    flags = 0x40004;
    return;
  }
  CProviderCursorHandles::GetImage(m, image, flags);
}

}  // namespace Irrigation::Extensions
