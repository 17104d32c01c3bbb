#include "drip/ExtOutletDripObj.h"

#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "calc/CalcDriver.h"
#include "tools/AttributeCopy.h"
#include "data/AutoClass.h"
#include "data/DataOutletDrip.h"
#include "data/ParamDefs.h"
#include "drip/DripAreaRows.h"
#include "drip/DripCursorHandles.h"
#include "network/ObjectKinds.h"
#include "poc/PointObjects.h"
#include "tools/PathGeometry.h"
#include "ydfc/objects/YDLine2DObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDTextBlockObj.h"

namespace Irrigation::Extensions {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDParametricObj;
using YDFC::YDObjects::YDPolygon2DObj;
using YDFC::YDObjects::YDPolygon3DObj;

namespace {

const YDFC::ExtensionSupport::ParametricDefinitionByName kDefinition{"ExtOutletDrip", "LocalizedName", 30, true,
                                                                     true,            false,           false, false,
                                                                     false};

YDPoint2D LocalConnectionPoint(const Data::CObjConnected& drip, bool start) {
  const YDFC::Math::YDPoint3D world = drip.GetConnectionPoint(start);
  return drip.GetMatrix().InverseTransformPoint2D(YDPoint2D(world.x, world.y));
}

}  // namespace

CExtOutletDripObj::CExtOutletDripObj(CallBackBlock* block)
    : CExtConnectedObj(block, kDefinition, Data::gOutletDripParamDefs, Data::gOutletDripChoiceDefs, kOutletDripName,
                       kDripAlongKinds, kDripEndKinds) {}

void CExtOutletDripObj::CreateProvider() {
  if (GetRequestedProviderID() == Yardlow::Extension::IID_IProviderCursorHandles) {
    SetProducedProvider(new (std::nothrow) CProviderOutletDripCursorHandles(this));
    return;
  }
  if (GetRequestedProviderID() == Yardlow::Extension::IID_IProviderShapePane) {
    SetProducedProvider(CreateDripShapePane(this));
    return;
  }
  CExtConnectedObj::CreateProvider();
}

CExtOutletDripObj_EventSink::CExtOutletDripObj_EventSink(IYDUnknown* owner)
    : CConnectedPolygonObjectParametric_EventSink(owner, kDripAlongKinds, kDripEndKinds),
      fUnits(Data::QueryUnitsService()) {}

CExtOutletDripObj_EventSink::~CExtOutletDripObj_EventSink() {
  if (fUnits) fUnits->Release();
}

YDPolygon2D CExtOutletDripObj_EventSink::NormalisePath(KDObjectHandle drip, bool area) {
  YDPolygon2D polygon;
  KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, drip);
  if (!path) return polygon;
  const int16_t type = gSDK->GetObjectType(path);
  if (type != 3 && type != 5 && type != 21) return polygon;
  YDPolygon2DObj(path).GetPolygon(polygon);
  if (polygon.IsClosed() == area) return polygon;
  polygon.SetClosed(area);
  YDPolygon2DObj changed(polygon);
  if (changed.GetHandle() && !gSDK->SetCustomObjectPath(drip, changed.GetHandle()))
    changed.DeleteObject(false);
  return polygon;
}

void CExtOutletDripObj_EventSink::DrawLabels(KDObjectHandle h, const YDPolygon2D& flattened, bool area,
                                             const YDPoint2D& connection, bool inside) {
  YDParametricObj params(h);
  const bool flow = params.GetParamBool("Show Flow");
  const bool pressure = params.GetParamBool("Show Pressure");
  // The label classes are made first; the labels are formatted by the
  // units service alone: without it none is drawn.
  Data::CAutomatricClass().InitClassPairVisibility(fUnits ? fUnits->GetDisplayDesignedInfo() : ShowsDesignValues(),
                                                   Data::kClassReportInfoDesign, Data::kClassReportInfoCalculated);
  if (!fUnits) return;
  if (!flow && !pressure) return;
  YDPoint2D from, to, anchor;
  if (area) {
    if (inside) {
      YDPoint2D direction(params.GetParamReal("__ControlPtDirectionX"), params.GetParamReal("__ControlPtDirectionY"));
      // A direction point on the connection point moves off it, and stays
      // moved.
      if (direction.DistanceTo(connection) <= 1e-7) {
        direction.x = connection.x + 1;
        params.SetParamReal("__ControlPtDirectionX", direction.x);
      }
      from = connection;
      to = direction;
    } else {
      YDPoint2D nearest;
      if (!Tools::NearestPathPoint(flattened, connection, nearest)) return;
      from = connection;
      to = nearest;
    }
    anchor = (from + to) * 0.5;
  } else {
    ptrdiff_t k = 0;
    if (flattened.GetVertexCount() < 2 || !flattened.PointAtDistance(flattened.GetLength() / 2, anchor, k) || k < 0 ||
        size_t(k + 1) >= flattened.GetVertexCount())
      return;
    from = flattened.GetVertexAt(size_t(k + 1));
    to = flattened.GetVertexAt(size_t(k));
  }
  const YDPoint2D along = from - to;
  const double angle = along.GetAngleDeg();
  const YDPoint2D side = along.Perpendicular().GetNormalized();
  auto place = [&](int32_t unitKind, const char* design, const char* calc, double factor, const char* overridden,
                   const char* xName, const char* yName) {
    for (bool isDesign : {true, false}) {
      TXString text;
      fUnits->FormatValue(unitKind, params.GetParamReal(isDesign ? design : calc), text, true);
      YDFC::YDObjects::YDTextBlockObj label(text, YDPoint2D(0, 0));
      KDObjectHandle t = label.GetHandle();
      if (!t) continue;
      JD_SetTextJustification(gHostCallBack, t, 2);
      JD_SetTextVerticalAlignment(gHostCallBack, t, 3);
      YDObject(t).RotateObject(YDPoint2D(0, 0), angle);
      YDPoint2D at(params.GetParamReal(xName), params.GetParamReal(yName));
      if (!params.GetParamBool(overridden)) {
        const double height = YDObject(t).GetObjectBounds().GetHeight();
        at = anchor + side * (factor * height);
        params.SetParamReal(xName, at.x);
        params.SetParamReal(yName, at.y);
      }
      YDObject(t).MoveObject(at);
      Data::CAutomatricClass().ApplyKindClass(t, isDesign ? Data::kClassReportInfoDesign
                                                          : Data::kClassReportInfoCalculated);
    }
  };
  if (flow)
    place(6, "Flow", "Calc Flow", 0.5, "__AreFlowCoordsOverrided", "__ControlPtFlowX", "__ControlPtFlowY");
  if (pressure)
    place(7, "Input Pressure", "Calc Input Pressure", -0.5, "__ArePressureCoordsOverrided", "__ControlPtPressureX",
          "__ControlPtPressureY");
}

int32_t CExtOutletDripObj_EventSink::OnRecalculate() {
  KDObjectHandle h = GetCurrentObject();
  KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, h);
  if (!path) return 0;
  SetRegenerationProperty(h);
  Data::CAutomatricClass().ApplyKindClass(h, Data::kClassOutletDripLine);
  YDParametricObj params(h);
  if (params.GetParamBool("Use Default Trench Depth") && fUnits)
    params.SetParamReal("Trench Depth", fUnits->GetDripTubingDef().trenchDepth);
  const bool area = params.GetParamString("Type").EqualNoCase(TXString("Drip Area"));
  const bool showLines = params.GetParamBool("Show Drip Lines");
  const YDPolygon2D polygon = NormalisePath(h, area);

  // The outline: a copy of the (possibly replaced) path with the drip's
  // attributes and fill mapping, in the drip's class.
  KDObjectHandle outline = gSDK->DuplicateObject(JD_GetCustomObjectPath(gHostCallBack, h));
  if (outline) {
    // The SDK's attribute copy, without the zones' opacity.
    YDObject(h).GetObjectAttr().CopyTo(outline);
    Tools::CopyFillMapping(h, outline);
    Data::CAutomatricClass().ApplyKindClass(outline, Data::kClassOutletDripLine);
    YDObject copy(outline);
    if (!area) {
      copy.GetObjectAttr().SetFillNone();
    } else if (showLines) {
      copy.GetObjectAttr().SetLineStyle(2);
      copy.GetObjectAttr().SetFillNone();
    }
    copy.AddToContainer(h);
  }
  YDPolygon2D flattened;
  Tools::FlattenedCopy(flattened, polygon);

  Data::CObjConnected drip(h);
  YDPoint2D connection, stored;
  bool inside = true;
  double length = 0;
  if (area) {
    connection = stored = LocalConnectionPoint(drip, true);
    WorldPt c;
    c.x = connection.x;
    c.y = connection.y;
    inside = gSDK->IsPointInsideObject(c, JD_GetCustomObjectPath(gHostCallBack, h));
    if (!inside) {
      YDPoint2D nearest;
      if (Tools::NearestPathPoint(flattened, connection, nearest)) {
        YDFC::YDObjects::YDLine2DObj link(nearest, connection);
        connection = nearest;
      }
    }
    length = ComputeDripAreaLength(h, outline, connection);
  } else {
    connection = LocalConnectionPoint(drip, drip.GetConnections(false).empty());
    drip.SetDripAreaPoint(connection);
    drip.Save();
    YDPolygon3DObj tube(flattened, 0);
    if (tube.GetHandle()) {
      Data::CAutomatricClass().ApplyKindClass(tube.GetHandle(), Data::kClassOutletDripLine);
      tube.GetObjectAttr().SetFillNone();
    }
    length = gSDK->GetObjectPerimeter(JD_GetCustomObjectPath(gHostCallBack, h));
  }
  params.SetParamReal("Length", length);
  {
    Data::CDataOutletDrip record(h);
    record.SetVersion();
    record.UpdateDesignValues();
  }
  // An area's labels stand along its link, from the stored connection
  // point to the outline (the rows start at the outline's end of it).
  DrawLabels(h, flattened, area, area ? stored : connection, inside);

  // The drip outlet's own control points come first, the path's after them.
  const bool flow = params.GetParamBool("Show Flow"), pressure = params.GetParamBool("Show Pressure");
  const int16_t own = int16_t((area ? 2 : 0) + (flow ? 1 : 0) + (pressure ? 1 : 0));
  AddPathControlPoints(Data::CObjConnected(h), own);
  int32_t n = 0;
  if (area) {
    const YDPoint2D c = LocalConnectionPoint(Data::CObjConnected(h), true);
    gSDK->SetControlPoint(h, n++, ControlPointAt(c.x, c.y), true, false, EControlPoint::DripAreaConnectionPt);
    gSDK->SetControlPoint(
        h, n++,
        ControlPointAt(params.GetParamReal("__ControlPtDirectionX"), params.GetParamReal("__ControlPtDirectionY")),
        true, false, EControlPoint::DripAreaDirectionPt);
  }
  if (flow)
    gSDK->SetControlPoint(h, n++,
                          ControlPointAt(params.GetParamReal("__ControlPtFlowX"), params.GetParamReal("__ControlPtFlowY")),
                          true, false, EControlPoint::FlowPt);
  if (pressure)
    gSDK->SetControlPoint(
        h, n++,
        ControlPointAt(params.GetParamReal("__ControlPtPressureX"), params.GetParamReal("__ControlPtPressureY")), true,
        false, EControlPoint::PressurePt);

  {
    Data::CDataOutletDrip record(h);
    record.ResetCalculated(Tools::IsCalculationPending());
  }
  Tools::RequestCalculation(false);
  return 0;
}

}  // namespace Irrigation::Extensions
