#include "datamark/utilities/PlanesAndScales.h"

#include <cmath>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/objects/YDObject.h"

namespace Datamark::Utilities {

namespace {

enum : int16_t { kGroupType = 11, kLayerType = 31, kViewportType = 122 };
// Viewport properties: its scale and the factor of its annotations.
constexpr int16_t kViewportScale = 1003;
constexpr int16_t kViewportScaleFactor = 1045;

int16_t TypeOf(KDObjectHandle h) { return h ? YDFC::YDObjects::YDObject(h).GetType() : int16_t(0); }

KDObjectHandle Parent(KDObjectHandle h) { return JD_GetParentObject(gHostCallBack, h); }

KDObjectHandle AnnotatedViewport(KDObjectHandle group) {
  KDObjectHandle viewport = gSDK && TypeOf(group) == kGroupType ? gSDK->GetAnnotationViewport(group) : nullptr;
  return TypeOf(viewport) == kViewportType ? viewport : nullptr;
}

double Property(KDObjectHandle h, int16_t number) {
  double value = 1;
  if (gSDK) gSDK->GetObjectProperty(h, number, &value);
  return value;
}

KDObjectHandle ScaleLayer(KDObjectHandle object) {
  KDObjectHandle layer = object ? YDFC::YDObjects::YDObject(object).GetParentLayer() : nullptr;
  return layer ? layer : JD_GetActiveLayer(gHostCallBack);
}

}  // namespace

KDObjectHandle GetAnnotationViewport(KDObjectHandle object) {
  KDObjectHandle h = object;
  if (!h) {
    // Without an object the walk starts where new objects go.
    KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
    h = layer;
  }
  for (; h; h = Parent(h))
    if (KDObjectHandle viewport = AnnotatedViewport(h)) return viewport;
  return nullptr;
}

bool IsViewportAnnotationGroup(KDObjectHandle object) { return AnnotatedViewport(object) != nullptr; }

KDObjectHandle GetEnclosingLayer(KDObjectHandle object) {
  if (!object) return nullptr;
  KDObjectHandle h = Parent(object);
  while (h && TypeOf(h) != kLayerType) h = Parent(h);
  return h;
}

bool IsSelectedOrInSelected(KDObjectHandle object) {
  for (KDObjectHandle h = object; h && TypeOf(h) != kLayerType; h = Parent(h))
    if (JD_IsObjectSelected(gHostCallBack, h)) return true;
  return false;
}

double GetObjectScale(KDObjectHandle object) {
  if (KDObjectHandle viewport = object ? GetAnnotationViewport(object) : nullptr)
    return Property(viewport, kViewportScale) * Property(viewport, kViewportScaleFactor);
  double scale = 1;
  if (KDObjectHandle layer = ScaleLayer(object)) JD_GetLayerScale(gHostCallBack, layer, &scale);
  return scale;
}

void SetObjectScale(KDObjectHandle object, double scale) {
  if (KDObjectHandle viewport = object ? GetAnnotationViewport(object) : nullptr) {
    if (gSDK) gSDK->SetObjectProperty(viewport, kViewportScale, &scale);
    return;
  }
  if (KDObjectHandle layer = ScaleLayer(object)) JD_SetLayerScale(gHostCallBack, layer, scale);
}

bool IsHorizontalPlaneMatrix(const YDFC::Math::YDTransformMatrix& matrix) {
  YDFC::Math::YDPoint3D w = matrix.GetWVector();
  return std::fabs(w.x) <= 1e-13 && std::fabs(w.y) <= 1e-13;
}

bool UsesWallStartPoint(KDObjectHandle tag) {
  if (!gSDK || !tag) return false;
  // This host keeps no viewports with views of their own: a tag in a
  // viewport's annotations is in no plan context.
  if (GetAnnotationViewport(tag)) return false;
  TransformMatrix plane;
  if (!gSDK->GetPlanarRefMatrix(gSDK->GetPlanarRef(tag), plane)) return true;
  return IsHorizontalPlaneMatrix(YDFC::Math::YDTransformMatrix(plane));
}

int32_t RequestObjectUpdate21010(KDObjectHandle object) {
  int32_t answer = 0;
  if (gSDK && object && !gSDK->HostRequest(21010, &object, &answer)) answer = 0;
  return answer;
}

}  // namespace Datamark::Utilities
