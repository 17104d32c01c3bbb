/*
 * Lets the flow and pressure labels of a point object be dragged by their control points, and
 * passes other handles to CProviderCursorHandles. Nothing is written on the grab; the release
 * turns the cursor position into object coordinates and stores it in the object's record.
 */
#include "poc/PointCursorHandles.h"

#include "ISDK.h"
#include "ModuleLink.h"
#include "network/ObjectSinks.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDObject.h"
#include "data/DataPOC.h"
#include "data/DataSysComp.h"
#include "data/DataValve.h"
#include "data/ObjConnected.h"

namespace Irrigation::Extensions {

namespace {
bool IsLabelPoint(int32_t id) { return id == EControlPoint::FlowPt || id == EControlPoint::PressurePt; }
}  // namespace

int32_t CProviderPointLabelCursorHandles::GetHandleMode(KDObjectHandle object, int32_t id) {
  return IsLabelPoint(id) ? 0 : CProviderCursorHandles::GetHandleMode(object, id);
}

bool CProviderPointLabelCursorHandles::OnHandleGrab(KDObjectHandle object, int32_t id) {
  return IsLabelPoint(id) ? true : CProviderCursorHandles::OnHandleGrab(object, id);
}

// For a label the cursor argument is not used; the position is asked from the host instead.
bool CProviderPointLabelCursorHandles::OnHandleRelease(KDObjectHandle object, int32_t id,
                                                  const YDFC::Math::YDPoint3D& cursor) {
  if (!IsLabelPoint(id)) return CProviderCursorHandles::OnHandleRelease(object, id, cursor);
  const bool flow = id == EControlPoint::FlowPt;
  // Where the drag ended, as the host has it.
  WorldPt at{1e100, 1e100};
  gSDK->GetCursorPoint(at);
  YDFC::Math::YDTransformMatrix m;
  YDFC::YDObjects::YDObject(object).GetEntityMatrix(m);
  // Stored relative to the object, so the label keeps its place when the object moves. With an
  // unrotated object at (100, 50), a release at (130, 40) stores (30, -10).
  const YDFC::Math::YDPoint2D local = m.InverseTransformPoint2D(YDFC::Math::YDPoint2D(at.x, at.y));
  // Must come before the first write, so that the recorded state still holds the old label
  // position.
  gSDK->RecordObjectBeforeChange(object);
  // Sets the override flag together with both coordinates of the dragged label; the other label's
  // fields stay untouched.
  auto place = [&](Tools::CStoredParamProvider& record) {
    record.SetBool(flow ? "__AreFlowCoordsOverrided" : "__ArePressureCoordsOverrided", true);
    record.SetReal(flow ? "__ControlPtFlowX" : "__ControlPtPressureX", local.x);
    record.SetReal(flow ? "__ControlPtFlowY" : "__ControlPtPressureY", local.y);
  };
  // The label's place goes into the kind's own record.
  switch (Data::GetIrrigationKind(object)) {
    case Data::kKindPOC: {
      Data::CDataPOC record(object);
      place(record);
      break;
    }
    case Data::kKindSysComp: {
      Data::CDataSysComp record(object);
      place(record);
      break;
    }
    case Data::kKindValve: {
      Data::CDataValve record(object);
      place(record);
      break;
    }
    default: {
      Tools::CStoredParamProvider record(object);
      place(record);
    }
  }
  return true;
}

}  // namespace Irrigation::Extensions
