#include "network/SurfaceProviders.h"

#include <new>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "drip/ExtOutletDripObj.h"
#include "network/NetworkUpdater.h"
#include "network/ObjectKinds.h"
#include "tools/PathGeometry.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"

namespace Irrigation::Extensions {

using Yardlow::Extension::ISurfaceHeightQuery;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDTransformMatrix;
using YDFC::YDObjects::YDObject;
using YDFC::YDObjects::YDParametricObj;

namespace {

constexpr int16_t kUndoMode = 21;

// The path of a path object as polygon with its curves as straight
// segments; false when the path is no polygon or polyline.
bool ReadPath(KDObjectHandle object, YDPolygon2D& out) {
  KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, object);
  if (!path) return false;
  const int16_t type = gSDK->GetObjectType(path);
  if (type != 3 && type != 5 && type != 21) return false;
  YDPolygon2D read;
  YDFC::YDObjects::YDPolygon2DObj(path).GetPolygon(read);
  Tools::FlattenedCopy(out, read);
  return out.GetVertexCount() > 0;
}

bool HeightAt(ISurfaceHeightQuery* query, double x, double y, double& z) {
  if (!query) return false;
  WorldPt3 p{x, y, 0};
  if (query->GetSurfaceHeight(p) != 0) return false;
  z = p.z;
  return true;
}

}  // namespace

double LayerElevationDifference(KDObjectHandle target, KDObjectHandle object) {
  if (!target || !object) return 0;
  KDObjectHandle targetLayer = YDObject(target).GetParentLayer();
  KDObjectHandle objectLayer = YDObject(object).GetParentLayer();
  if (!targetLayer || !objectLayer) return 0;
  return YDFC::YDObjects::YDLayerObj(targetLayer).GetElevation() - YDFC::YDObjects::YDLayerObj(objectLayer).GetElevation();
}

bool COutletDripSendToSurfaceProvider::SendToSurface(KDObjectHandle object, KDObjectHandle target,
                                                      ISurfaceHeightQuery* query) {
  CObjConnected drip(object);
  if (drip.GetKind() != Data::kKindDrip || !Data::CObjConnected::IsDripArea(drip.GetHandle())) return true;
  YDPolygon2D path;
  if (!ReadPath(object, path)) return true;
  path.SetClosed(true);
  // The centre of the area, or the outline point nearest to it when a
  // concave area's centre lies outside. The path is stored in the object's
  // frame and moving the area changes only its matrix. Asking the surface at
  // the stored coordinates, without the matrix, would be wrong: it would
  // answer the height of the place where the area was drawn, not of where it
  // stands, so the point is brought into the drawing first.
  YDPoint2D c = path.GetAreaCentroid();
  YDPoint2D nearest;
  if (!path.IsPointInsideOrOnBoundary(c, 1e-7) && Tools::NearestPathPoint(path, c, nearest)) c = nearest;
  c = drip.GetMatrix().TransformPoint2D(c);
  double h = 0;
  if (!HeightAt(query, c.x, c.y, h)) return true;
  gSDK->BeginUndoEvent(kUndoMode);
  gSDK->RecordObjectBeforeChange(object);
  h += LayerElevationDifference(target, object);
  gSDK->RecordObjectBeforeChange(object);
  YDObject(object).MoveObject3D(0, 0, h - drip.GetMatrix().GetOffset().z);
  gSDK->EndUndoEvent();
  return false;
}

bool CPipeSendToSurfaceProvider::SendToSurface(KDObjectHandle object, KDObjectHandle target,
                                                ISurfaceHeightQuery* query) {
  CConnectedObjUpdater pipe(object);
  if (!Data::CObjConnected::IsPipe(pipe.GetHandle())) return true;
  YDPolygon2D path;
  if (!ReadPath(object, path)) return true;
  const YDTransformMatrix m = pipe.GetMatrix();
  const bool reversed = YDParametricObj(object).GetParamBool("__IsFlowDirectionReversed");
  // The start elevation belongs to the vertex where the flow enters.
  YDPoint2D a = m.TransformPoint2D(path.GetVertexAt(0));
  YDPoint2D b = m.TransformPoint2D(path.GetVertexAt(path.GetVertexCount() - 1));
  if (reversed) std::swap(a, b);
  double za = 0, zb = 0;
  if (!HeightAt(query, a.x, a.y, za) || !HeightAt(query, b.x, b.y, zb)) return true;
  gSDK->BeginUndoEvent(kUndoMode);
  gSDK->RecordObjectBeforeChange(object);
  const double d = LayerElevationDifference(target, object);
  YDParametricObj params(object);
  params.SetParamReal("Starting Elevation", za + d);
  params.SetParamReal("Ending Elevation", zb + d);
  // Each end's elevation to what joins the pipe there.
  CConnectedObjUpdater(object).PropagateEndElevation(za + d, true);
  CConnectedObjUpdater(object).PropagateEndElevation(zb + d, false);
  YDObject::ResetObject(object);
  gSDK->EndUndoEvent();
  return false;
}

Yardlow::Extension::IEventSink* CreateSendToSurfaceProvider(IYDUnknown* owner, const TXString& universalName) {
  if (universalName == TXString(kPipeName)) return new (std::nothrow) CPipeSendToSurfaceProvider(owner);
  if (universalName == TXString(kOutletDripName)) return new (std::nothrow) COutletDripSendToSurfaceProvider(owner);
  return nullptr;
}

}  // namespace Irrigation::Extensions
