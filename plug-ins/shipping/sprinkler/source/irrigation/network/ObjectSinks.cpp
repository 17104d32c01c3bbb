#include "network/ObjectSinks.h"

#include "HostRoutines.h"
#include "HostServices.h"
#include "IExtendedProps.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "data/IrrigationUnits.h"
#include "data/Warnings.h"

namespace Irrigation::Extensions {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;

WorldPt3 ControlPointAt(double x, double y) {
  WorldPt3 p;
  p.x = x;
  p.y = y;
  p.z = 0;
  return p;
}

namespace {

bool ShowsWarnings(KDObjectHandle h) { return Data::HasObjectWarnings(h) && Data::GetDocWarningsVisible(); }

}  // namespace

CConnectedObjectParametric_EventSink::CConnectedObjectParametric_EventSink(IYDUnknown* owner,
                                                                           const int16_t* alongKinds,
                                                                           const int16_t* endKinds)
    : YDParametric_EventSink(owner), fAlongKinds(alongKinds), fEndKinds(endKinds) {}

int32_t CConnectedObjectParametric_EventSink::CodeRefOfCurrent() const {
  void* out = nullptr;
  if (JD_YDQueryInterface(IID_IExtendedProps, &out) != 0 || !out) return 0;
  auto* props = static_cast<IExtendedProps*>(out);
  int32_t type = 0;
  props->GetCodeRefID(GetCurrentObject(), type);
  props->Release();
  return type;
}

int32_t CConnectedObjectParametric_EventSink::OnInitProperties(int32_t codeRef) {
  const int32_t type = codeRef ? codeRef : CodeRefOfCurrent();
  JD_SetObjectTypeProperty(gHostCallBack, type, 47, true);
  return 0;
}

int32_t CConnectedPolygonObjectParametric_EventSink::OnInitProperties(int32_t codeRef) {
  CConnectedObjectParametric_EventSink::OnInitProperties(codeRef);
  const int32_t type = codeRef ? codeRef : CodeRefOfCurrent();
  JD_SetObjectTypePropertyChar(gHostCallBack, type, 3, 3);
  return 0;
}

void CConnectedPointObjectParametric_EventSink::AddConnectionControlPoints(const Data::CObjConnected& object,
                                                                           int16_t firstIndex) {
  KDObjectHandle h = object.GetHandle();
  gSDK->ClearControlPoints(h);
  const int16_t n = object.GetConnections(true).empty() ? 0 : 1;
  const int16_t w = ShowsWarnings(h) ? 1 : 0;
  if (!gSDK->InitControlPoints(h, int16_t(firstIndex + n + w), 0, 0)) return;
  if (n) gSDK->SetControlPoint(h, firstIndex, ControlPointAt(0, 0), true, false, kConnectionPt);
  if (w) gSDK->SetControlPoint(h, firstIndex + n, ControlPointAt(0, 0), true, false, kWarningPt);
}

void CConnectedPolygonObjectParametric_EventSink::AddPathControlPoints(const Data::CObjConnected& object,
                                                                       int16_t firstIndex) {
  KDObjectHandle h = object.GetHandle();
  gSDK->ClearControlPoints(h);
  const YDPolygon2D& path = object.GetPath();
  const size_t v = path.GetVertexCount();
  int16_t count = path.IsClosed() ? 0 : 2;
  const bool warnings = ShowsWarnings(h);
  if (warnings) count = int16_t(count + (v > 1 && !object.IsDripArea() ? int16_t(v - 1) : 1));
  if (!gSDK->InitControlPoints(h, int16_t(firstIndex + count), 0, 0) || count == 0) return;
  int32_t next = firstIndex;
  if (!path.IsClosed() && v > 0) {
    const YDPoint2D &a = path.GetVertexAt(0), &b = path.GetVertexAt(v - 1);
    gSDK->SetControlPoint(h, next++, ControlPointAt(a.x, a.y), true, false, kStartPoint);
    gSDK->SetControlPoint(h, next++, ControlPointAt(b.x, b.y), true, false, kEndPoint);
  }
  if (!warnings) return;
  if (v < 2 || object.IsDripArea()) {
    gSDK->SetControlPoint(h, next, ControlPointAt(0, 0), true, false, kWarningPt);
    return;
  }
  for (size_t i = 0; i + 1 < v; ++i) {
    const YDPoint2D &a = path.GetVertexAt(i), &b = path.GetVertexAt(i + 1);
    gSDK->SetControlPoint(h, next++, ControlPointAt((a.x + b.x) / 2, (a.y + b.y) / 2), true, false, kWarningPt);
  }
}

}  // namespace Irrigation::Extensions
