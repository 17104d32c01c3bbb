#include "network/ObjectSinks.h"

#include <cfloat>
#include <cmath>

#include "HostRoutines.h"
#include "HostServices.h"
#include "IExtendedProps.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "data/IrrigationUnits.h"
#include "data/Warnings.h"
#include "network/ConnectedNetwork.h"
#include "network/PreviewPolygon.h"
#include "tools/PathGeometry.h"
#include "tools/ToolFeedback.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"

namespace Irrigation::Extensions {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPolygon2D;
using YDFC::YDObjects::YDObject;

WorldPt3 ControlPointAt(double x, double y) {
  WorldPt3 p;
  p.x = x;
  p.y = y;
  p.z = 0;
  return p;
}

namespace {

bool ShowsWarnings(KDObjectHandle h) { return Data::HasObjectWarnings(h) && Data::GetDocWarningsVisible(); }

constexpr int16_t kGroupType = 11;

// The previews of the objects one list of the dragged object names: a path
// moving with the selection shifts whole (a drip area with its link), one
// left behind has its joined end on the dragged end (a drip area its link
// towards it); point objects show nothing.
void PreviewJoined(Tools::CDragPreview& preview, const Data::CObjConnected& dragged, const std::vector<int32_t>& list,
                   const YDPoint2D& offset, const YDPoint2D& end) {
  YDFC::Math::YDLine2D link;
  for (int32_t index : list) {
    KDObjectHandle h = gSDK->GetObjectByIndex(index);
    if (!h) continue;
    CConnectedObjPreviewPolygon neighbour(h);
    if (!neighbour.IsPathLike()) continue;
    if (IsSelectedOrInSelectedContainer(h)) {
      preview.AddPolygon(neighbour.GetMovedPolygon(offset));
      if (Data::CObjConnected::IsDripArea(neighbour.GetHandle())) {
        const YDFC::Math::YDPoint3D at = neighbour.GetConnectionPoint(true);
        if (neighbour.GetDripAreaLink(YDPoint2D(at.x, at.y), link)) {
          link.SetStart(link.GetStart() + offset);
          link.SetEnd(link.GetEnd() + offset);
          preview.AddLine(link);
        }
      }
      continue;
    }
    if (Data::CObjConnected::IsDripArea(neighbour.GetHandle())) {
      if (neighbour.GetDripAreaLink(end, link)) preview.AddLine(link);
      continue;
    }
    bool start = true;
    if (Data::CObjConnected::IsPipe(neighbour.GetHandle()) && neighbour.FindConnection(dragged.GetObjectId(), start))
      preview.AddPolygon(neighbour.GetPolygonWithMovedEnd(start, end));
  }
}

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

int32_t CConnectedObjectParametric_EventSink::OnEvent69(Yardlow::Extension::ParametricMessage* message) {
  auto* drag = dynamic_cast<Yardlow::Extension::ParametricDragMessage*>(message);
  if (!drag) return -8;
  if (drag->fFlag) return 0;
  const bool drawing = gSDK->GetInteractiveDrawFlag();
  gSDK->SetInteractiveDrawFlag(false);
  WorldPt first, cursor;
  first.x = first.y = cursor.x = cursor.y = 1e100;
  gSDK->GetToolPoint(0, first);
  gSDK->GetCursorPoint(cursor);
  const YDPoint2D offset(cursor.x - first.x, cursor.y - first.y);
  CConnectedObjPreviewPolygon dragged(drag->fObject);
  int32_t answer = -8;
  if (dragged.IsPointLike()) {
    answer = 0;
    if (gSDK->GetSelectionCount() == 1 && dragged.GetConnections(true).empty() &&
        gSDK->GetObjectType(gSDK->GetFirstSelectedObject()) != kGroupType) {
      FoundList found;
      CFindObjectContext(YDFC::Math::YDPoint3D(cursor.x, cursor.y, 0), YDFC::Tools::CFindObjectAtPoint::kVisible, true)
          .FindConnectable(fAlongKinds, fEndKinds, found, nullptr);
      gSDK->ClearHighlights();
      for (const SFoundConnection& f : found) gSDK->HighlightObject(f.object);
    }
  }
  const YDFC::Math::YDPoint3D s3 = dragged.GetConnectionPoint(true);
  const YDFC::Math::YDPoint3D e3 = dragged.IsPathLike() ? dragged.GetConnectionPoint(false) : s3;
  const YDPoint2D s(s3.x + offset.x, s3.y + offset.y), e(e3.x + offset.x, e3.y + offset.y);
  // Each message draws the whole preview again, through the host's
  // interactive drawing.
  {
    Tools::CDragPreview preview(drag->fObject);
    if (dragged.IsPathLike()) {
      preview.AddPolygon(dragged.GetMovedPolygon(offset));
      YDFC::Math::YDLine2D link;
      if (Data::CObjConnected::IsDripArea(dragged.GetHandle()) && dragged.GetDripAreaLink(YDPoint2D(s3.x, s3.y), link))
        preview.AddLine(YDFC::Math::YDLine2D(link.GetStart() + offset, e));
    }
    PreviewJoined(preview, dragged, dragged.GetConnections(true), offset, s);
    PreviewJoined(preview, dragged, dragged.GetConnections(false), offset, e);
  }
  gSDK->SetInteractiveDrawFlag(drawing);
  return answer;
}

namespace {
// The host's extended-properties service, counted; null when it has none.
IExtendedProps* ExtendedProps() {
  void* out = nullptr;
  if (JD_YDQueryInterface(IID_IExtendedProps, &out) != 0) return nullptr;
  return static_cast<IExtendedProps*>(out);
}
}  // namespace

int32_t CConnectedObjectParametric_EventSink::OnInitProperties(int32_t codeRef) {
  if (IExtendedProps* props = ExtendedProps()) {
    props->SetObjectTypeProperty(codeRef, 47, true);
    props->Release();
  }
  return 0;
}

int32_t CConnectedPolygonObjectParametric_EventSink::OnInitProperties(int32_t codeRef) {
  CConnectedObjectParametric_EventSink::OnInitProperties(codeRef);
  if (IExtendedProps* props = ExtendedProps()) {
    props->SetObjectTypePropertyChar(codeRef, 3, 3);
    props->Release();
  }
  return 0;
}

void CConnectedPointObjectParametric_EventSink::AddConnectionControlPoints(const Data::CObjConnected& object,
                                                                           int16_t firstIndex) {
  KDObjectHandle h = object.GetHandle();
  gSDK->ClearControlPoints(h);
  const int16_t n = object.GetConnections(true).empty() ? 0 : 1;
  const int16_t w = ShowsWarnings(h) ? 1 : 0;
  if (!gSDK->InitControlPoints(h, int16_t(firstIndex + n + w), 0, 0)) return;
  if (n) gSDK->SetControlPoint(h, firstIndex, ControlPointAt(0, 0), true, false, EControlPoint::ConnectionPt);
  if (w) gSDK->SetControlPoint(h, firstIndex + n, ControlPointAt(0, 0), true, false, EControlPoint::WarningPt);
}

YDPolygon2D CConnectedPointObjectParametric_EventSink::GetBoundsPolygon(KDObjectHandle object, bool inObjectFrame) {
  double left = DBL_MAX, right = -DBL_MAX, bottom = DBL_MAX, top = -DBL_MAX;
  bool any = false;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(object); m; m = gSDK->GetNextObject(m)) {
    const int16_t type = gSDK->GetObjectType(m);
    if (type == 0 || type == 90) continue;
    // What a hidden class keeps out of sight takes no room.
    if (JD_Routine963(gHostCallBack, YDObject(m).GetObjectClass().GetIndex()) == -1) continue;
    WorldRect r;
    r.top = -DBL_MAX;
    r.left = DBL_MAX;
    r.bottom = DBL_MAX;
    r.right = -DBL_MAX;
    gSDK->GetObjectBounds(m, r);
    // A member without bounds takes no room and is not counted: counted,
    // an object of only such members would get the empty box itself, its
    // corners at the ends of the number range, for a footprint.
    if (r.left > r.right || r.bottom > r.top) continue;
    left = std::fmin(left, r.left);
    right = std::fmax(right, r.right);
    bottom = std::fmin(bottom, r.bottom);
    top = std::fmax(top, r.top);
    any = true;
  }
  YDPolygon2D out;
  if (!any) {
    out.AddVertex(0, 0);
    return out;
  }
  // Members are drawn in the object's frame. Out of it, the box is the one
  // the drawing shows (upright in the drawing however the object turns),
  // given back in the object's frame.
  if (!inObjectFrame) {
    YDFC::Math::YDTransformMatrix m;
    YDObject(object).GetEntityMatrix(m);
    double l = DBL_MAX, r = -DBL_MAX, b = DBL_MAX, t = -DBL_MAX;
    for (const YDPoint2D& corner : {YDPoint2D(left, top), YDPoint2D(right, top), YDPoint2D(right, bottom),
                                    YDPoint2D(left, bottom)}) {
      const YDPoint2D w = m.TransformPoint2D(corner);
      l = std::fmin(l, w.x), r = std::fmax(r, w.x), b = std::fmin(b, w.y), t = std::fmax(t, w.y);
    }
    for (const YDPoint2D& corner : {YDPoint2D(l, t), YDPoint2D(r, t), YDPoint2D(r, b), YDPoint2D(l, b)})
      out.AddVertex(m.InverseTransformPoint2D(corner));
    out.SetClosed(true);
    return out;
  }
  out.AddVertex(left, top);
  out.AddVertex(right, top);
  out.AddVertex(right, bottom);
  out.AddVertex(left, bottom);
  out.SetClosed(true);
  return out;
}

YDPoint2D CConnectedPointObjectParametric_EventSink::GetPointBesideBounds(const IBoundsProvider& bounds,
                                                                        KDObjectHandle object,
                                                                        const YDPolygon2D& footprint, bool above,
                                                                        bool ignoreRotation) {
  // Segment 0 is the top edge of the footprint, segment 2 the bottom one.
  YDPoint2D mid(0, 0);
  if (footprint.GetVertexCount() >= 4) {
    const YDPoint2D& a = footprint.GetVertexAt(above ? 0 : 2);
    const YDPoint2D& b = footprint.GetVertexAt(above ? 1 : 3);
    mid = YDPoint2D((a.x + b.x) / 2, (a.y + b.y) / 2);
  } else if (footprint.GetVertexCount() > 0) {
    mid = footprint.GetVertexAt(0);
  }
  double angle = 0;
  if (!ignoreRotation) {
    YDFC::Math::YDTransformMatrix m;
    YDObject(object).GetEntityMatrix(m);
    const auto u = m.GetUVector();
    angle = std::atan2(u.y, u.x);
  }
  YDFC::Math::YDRectangle2D box;
  bounds.GetBounds(box);
  const double reach = box.GetHeight() * (above ? 0.5 : -0.5);
  return YDPoint2D(mid.x - std::sin(angle) * reach, mid.y + std::cos(angle) * reach);
}

void CConnectedPolygonObjectParametric_EventSink::AddPathControlPoints(const Data::CObjConnected& object,
                                                                       int16_t firstIndex) {
  KDObjectHandle h = object.GetHandle();
  gSDK->ClearControlPoints(h);
  // The vertices as drawn: a curve is one vertex here, as it is one segment
  // with one warning point below.
  const YDPolygon2D path = object.GetDrawnPath();
  const size_t v = path.GetVertexCount();
  int16_t count = path.IsClosed() ? 0 : 2;
  const bool warnings = ShowsWarnings(h);
  if (warnings) count = int16_t(count + (v > 1 && !Data::CObjConnected::IsDripArea(object.GetHandle()) ? int16_t(v - 1) : 1));
  if (!gSDK->InitControlPoints(h, int16_t(firstIndex + count), 0, 0) || count == 0) return;
  int32_t next = firstIndex;
  if (!path.IsClosed()) {
    // An open path without vertices keeps the two numbers of its ends.
    if (v > 0) {
      const YDPoint2D &a = path.GetVertexAt(0), &b = path.GetVertexAt(v - 1);
      gSDK->SetControlPoint(h, next, ControlPointAt(a.x, a.y), true, false, EControlPoint::StartPoint);
      gSDK->SetControlPoint(h, next + 1, ControlPointAt(b.x, b.y), true, false, EControlPoint::EndPoint);
    }
    next += 2;
  }
  if (!warnings) return;
  if (v < 2) {
    gSDK->SetControlPoint(h, next, ControlPointAt(0, 0), true, false, EControlPoint::WarningPt);
    return;
  }
  if (Data::CObjConnected::IsDripArea(object.GetHandle())) {
    // Half-way along the area's link: from the direction point (the
    // connection inside the area) or the nearest boundary point to the
    // connection point.
    const YDFC::Math::YDPoint3D at = object.GetConnectionPoint(true);
    const YDPoint2D connection = object.GetMatrix().InverseTransformPoint2D(YDPoint2D(at.x, at.y));
    YDPoint2D other;
    if (object.IsInsidePath(connection)) {
      YDFC::YDObjects::YDParametricObj params(h);
      other = YDPoint2D(params.GetParamReal("__ControlPtDirectionX"), params.GetParamReal("__ControlPtDirectionY"));
      if (other.IsNear(connection, 1e-7)) other = YDPoint2D(connection.x + 1, connection.y);
    } else {
      double distance = 0;
      if (!GetNearestPathPoint(object, connection, other, distance)) return;
    }
    gSDK->SetControlPoint(h, next, ControlPointAt((other.x + connection.x) / 2, (other.y + connection.y) / 2), true,
                          false, EControlPoint::WarningPt);
    return;
  }
  // Half-way along each segment as drawn (on a curve, not on its chord); a
  // segment without such a point gets none.
  std::vector<YDPoint2D> midpoints;
  std::vector<double> distances;
  if (KDObjectHandle pathObject = JD_GetCustomObjectPath(gHostCallBack, h))
    Tools::SegmentMidpoints(pathObject, midpoints, distances);
  for (const YDPoint2D& m : midpoints)
    gSDK->SetControlPoint(h, next++, ControlPointAt(m.x, m.y), true, false, EControlPoint::WarningPt);
}

}  // namespace Irrigation::Extensions
