/*
 * Answers at what scale and on which plane an object is drawn, by first finding out whether it
 * sits in a viewport's annotations. GetAnnotationViewport settles that by climbing the parents:
 * with a viewport, its scale, projection and view matrices count; without one, the layer's scale
 * and the object's planar reference do. The cross-viewport functions put the same question to two
 * objects and give a default matrix unless only the second is in annotations. A null object means
 * the current container to GetAnnotationViewport, so callers that want no such fallback test for
 * null first.
 */
#include "datamark/utilities/PlanesAndScales.h"

#include "TextTransformRequest.h"

#include <cmath>

#include "HostQuery.h"
#include "HostRequestBlock.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "IPickService.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "datamark/data/ObjDatamark.h"
#include "datamark/utilities/ViewportViews.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDViewportObj.h"

namespace Datamark::Utilities {

namespace {

using YDFC::Math::YDPoint3D;
using YDFC::Math::YDTransformMatrix;
using YDFC::YDObjects::YDViewportObj;

enum : int16_t { kGroupType = 11, kLayerType = 31, kViewportType = 122 };
constexpr int16_t kPlanProjection = 6;
constexpr int16_t kViewCodePlan = 7;

// Null gives type 0, which matches none of the types above, so callers can compare without a null
// test.
int16_t TypeOf(KDObjectHandle h) { return h ? YDFC::YDObjects::YDObject(h).GetType() : int16_t(0); }

KDObjectHandle Parent(KDObjectHandle h) { return gSDK->GetParentObject(h); }

KDObjectHandle AnnotatedViewport(KDObjectHandle group) {
  KDObjectHandle viewport = gSDK && TypeOf(group) == kGroupType ? gSDK->GetAnnotationViewport(group) : nullptr;
  // The host's answer is passed on only when it really is a viewport.
  return TypeOf(viewport) == kViewportType ? viewport : nullptr;
}

KDObjectHandle ScaleLayer(KDObjectHandle object) {
  KDObjectHandle layer = object ? YDFC::YDObjects::YDObject(object).GetParentLayer() : nullptr;
  // A null object, or one without a parent layer, falls back to the active layer.
  return layer ? layer : gSDK->GetActiveLayer();
}

double LayerScale(KDObjectHandle layer) {
  // Stays 1 without a layer, so callers get a neutral scale and not zero.
  double scale = 1;
  if (layer) gSDK->GetLayerScale(layer, scale);
  return scale;
}

double ViewportScale(KDObjectHandle viewport) {
  const YDViewportObj v(viewport);
  // The effective scale is the product of both: scale 50 with factor 2 gives 100.
  return v.GetScale() * v.GetScaleFactor();
}

YDTransformMatrix PlaneMatrix(PlanarRefID planarRef) {
  TransformMatrix m{};
  // Starts as the identity, so without the host the plane coincides with the world's.
  m.mat[0][0] = m.mat[1][1] = m.mat[2][2] = 1;
  if (gSDK) gSDK->GetPlanarRefMatrix(planarRef, m);
  return YDTransformMatrix(m);
}

bool ViewIsFlat(KDObjectHandle viewport, bool acceptViewValue7) {
  const int16_t projection = GetViewportProjection(viewport);
  if (projection == kPlanProjection) return true;
  // The view code is a second chance, open only to callers that accept it and only when the
  // projection code is 0; any other projection is not flat.
  if (!acceptViewValue7 || projection != 0) return false;
  ScopedViewportView view(viewport);
  return GetViewCode11(view.Get()) == kViewCodePlan;
}

}  // namespace

KDObjectHandle GetAnnotationViewport(KDObjectHandle object) {
  KDObjectHandle h = object ? object : (gSDK ? gSDK->GetCurrentContainer() : nullptr);
  // The search starts at the object itself and ends at the nearest annotation group, or with null
  // at the top of the parent chain.
  for (; h; h = Parent(h))
    if (KDObjectHandle viewport = AnnotatedViewport(h)) return viewport;
  return nullptr;
}

bool IsViewportAnnotationGroup(KDObjectHandle object) { return AnnotatedViewport(object) != nullptr; }

KDObjectHandle GetEnclosingLayer(KDObjectHandle object) {
  if (!object) return nullptr;
  // Starts at the parent, so a layer passed in is not reported as its own enclosing layer.
  KDObjectHandle h = Parent(object);
  while (h && TypeOf(h) != kLayerType) h = Parent(h);
  return h;
}

bool IsSelectedOrInSelected(KDObjectHandle object) {
  if (!object) return false;
  if (gSDK->IsObjectSelected(object)) return true;
  // Tests the ancestors below the layer only; a selected layer does not make its objects count as
  // selected. For an object in a group on a layer, the group is tested and the loop ends at the
  // layer.
  for (KDObjectHandle h = object; TypeOf(h) != kLayerType && (h = Parent(h)) && TypeOf(h) != kLayerType;)
    if (gSDK->IsObjectSelected(h)) return true;
  return false;
}

double GetActiveScale() {
  KDObjectHandle container = gSDK ? gSDK->GetCurrentContainer() : nullptr;
  if (!container) return 1;
  switch (TypeOf(container)) {
    case kGroupType:
      if (KDObjectHandle viewport = AnnotatedViewport(container)) return ViewportScale(viewport);
      return LayerScale(Parent(container));
    case kLayerType:
      return LayerScale(container);
    // Other containers tell nothing about the scale, so the first selected layer of the drawing
    // decides, and 1 when none is selected.
    default:
      break;
  }
  KDObjectHandle root = gSDK->GetDrawingHeader();
  for (KDObjectHandle h = root ? gSDK->GetFirstMemberObject(root) : nullptr; h; h = gSDK->GetNextObject(h))
    if (TypeOf(h) == kLayerType && gSDK->IsObjectSelected(h)) return LayerScale(h);
  return 1;
}

double GetObjectScale(KDObjectHandle object) {
  // The null test keeps GetAnnotationViewport from answering for the current container; a null
  // object gets the active layer's scale.
  if (KDObjectHandle viewport = object ? GetAnnotationViewport(object) : nullptr) return ViewportScale(viewport);
  return LayerScale(ScaleLayer(object));
}

// The scale belongs to the viewport or the layer, not to the object, so the call also changes what
// GetObjectScale reports for everything else there.
void SetObjectScale(KDObjectHandle object, double scale) {
  if (KDObjectHandle viewport = object ? GetAnnotationViewport(object) : nullptr) {
    YDViewportObj(viewport).SetScale(scale);
    return;
  }
  if (KDObjectHandle layer = ScaleLayer(object)) gSDK->SetLayerScale(layer, scale);
}

YDPoint3D GetClickedPoint(int16_t index) {
  // Without the host these values come back unchanged, a point far outside any drawing.
  WorldPt3 p{1e100, 1e100, 1e100};
  if (gSDK) gSDK->GetClickedPoint3D(index, p);
  return YDPoint3D(p);
}

void ConvertPlanePoint(YDPoint3D& out, PlanarRefID planarRef, const YDPoint3D& point, bool toWorld) {
  const YDTransformMatrix m = PlaneMatrix(planarRef);
  if (toWorld) {
    out = m.TransformPoint(point);
    return;
  }
  out = m.InverseTransformPoint(point);
  // Rounding can leave a point of the plane slightly off it; a z of 4e-14 becomes exactly 0, so
  // later comparisons with 0 hold. Only the way into the plane is cleaned up like this.
  if (std::fabs(out.z) <= 1e-13) out.z = 0;
}

void ConvertObjectPlanePoint(YDPoint3D& out, KDObjectHandle object, const YDPoint3D& point, bool toWorld) {
  ConvertPlanePoint(out, gSDK && object ? gSDK->GetPlanarRef(object) : 0, point, toWorld);
}

YDTransformMatrix GetObjectPlaneMatrix(KDObjectHandle object) {
  return PlaneMatrix(gSDK && object ? gSDK->GetPlanarRef(object) : 0);
}

bool IsHorizontalPlaneMatrix(const YDTransformMatrix& matrix) {
  YDPoint3D w = matrix.GetWVector();
  // Only x and y of the normal are tested, so a plane facing down, with normal (0, 0, -1), is
  // horizontal too.
  return std::fabs(w.x) <= 1e-13 && std::fabs(w.y) <= 1e-13;
}

bool IsHorizontalPlane(PlanarRefID planarRef) { return IsHorizontalPlaneMatrix(PlaneMatrix(planarRef)); }

bool IsObjectOnHorizontalPlane(KDObjectHandle object, bool acceptViewValue7) {
  // A null object sits in no viewport's annotations (the current
  // container's viewport is not its own) and on no plane.
  if (!object) return false;
  // In annotations the viewport's view decides alone; the object's planar reference is not looked
  // at.
  if (KDObjectHandle viewport = GetAnnotationViewport(object)) return ViewIsFlat(viewport, acceptViewValue7);
  return IsHorizontalPlane(gSDK ? gSDK->GetPlanarRef(object) : 0);
}

bool IsActivePlaneHorizontal(bool acceptViewValue7) {
  // Null is passed on purpose: the search then starts at the current container.
  if (KDObjectHandle viewport = GetAnnotationViewport(nullptr)) return ViewIsFlat(viewport, acceptViewValue7);
  return IsHorizontalPlane(gSDK ? gSDK->GetActivePlanarRef() : 0);
}

bool IsTagOnHorizontalPlane(KDObjectHandle tag, YDTransformMatrix* plane) {
  // A tag without an associated object is never flat, and plane is left untouched in that case.
  if (!tag || !Data::CObjDatamark(tag).GetAssociatedObject(nullptr, false, false)) return false;
  YDTransformMatrix m;
  bool flat = false;
  if (KDObjectHandle viewport = GetAnnotationViewport(tag)) {
    // Only the projection counts here, without the view code that ViewIsFlat may accept; plane
    // then receives the default matrix, since no planar reference was read.
    flat = GetViewportProjection(viewport) == kPlanProjection;
  } else {
    m = PlaneMatrix(gSDK ? gSDK->GetPlanarRef(tag) : 0);
    flat = IsHorizontalPlaneMatrix(m);
  }
  if (plane) *plane = m;
  return flat;
}

int16_t GetViewportProjection(KDObjectHandle viewport) {
  if (!YDViewportObj::IsViewport(viewport)) return 0;
  // A top plan view is reported as the plan projection without opening its view.
  if (YDViewportObj(viewport).IsTopPlanView()) return kPlanProjection;
  ScopedViewportView view(viewport);
  return GetViewProjectionCode(view.Get());
}

void GetViewportSheetMatrix(YDTransformMatrix& out, KDObjectHandle viewport) {
  ScopedViewportView view(viewport);
  out = GetViewMatrix(view.Get());
}

void GetViewportViewMatrix(YDTransformMatrix& out, KDObjectHandle viewport) {
  out = YDTransformMatrix();
  if (!YDViewportObj::IsViewport(viewport)) return;
  {
    // The inner block ends the view's scope before the viewport and the host are asked further.
    ScopedViewportView view(viewport);
    out = GetViewSecondMatrix(view.Get());
  }
  // A top plan view keeps only the offset of the view's matrix.
  if (YDViewportObj(viewport).IsTopPlanView()) {
    out = YDTransformMatrix(out.GetOffset());
    return;
  }
  // Otherwise the model is first turned as the viewport shows it (its plan
  // rotation), when the host says it is; a host without the service gives
  // the view's matrix alone.
  auto host = QueryHostInterface<Yardlow::Extension::IPickService>(IID_IPickService);
  TransformMatrix turn;
  // Nothing sets turn before GetViewMatrix, so it is used only after that call has answered true.
  // It must stay the left factor, since matrix products depend on their order.
  if (host && host->HasViewMatrix(viewport) && host->GetViewMatrix(viewport, turn)) out = YDTransformMatrix(turn) * out;
}

void GetCrossViewportSheetMatrix(KDObjectHandle a, KDObjectHandle b, YDTransformMatrix& out) {
  KDObjectHandle viewport = GetAnnotationViewport(b);
  // Needs b in annotations and a outside them; if both are in annotations, even of different
  // viewports, the default matrix results. A null a or b stands for the current container.
  out = viewport && !GetAnnotationViewport(a) ? GetViewportSheetMatrix(viewport) : YDTransformMatrix();
}

void GetCrossViewportViewMatrix(KDObjectHandle a, KDObjectHandle b, YDTransformMatrix& out) {
  KDObjectHandle viewport = GetAnnotationViewport(b);
  out = viewport && !GetAnnotationViewport(a) ? GetViewportViewMatrix(viewport) : YDTransformMatrix();
}

void GetTagViewTransforms(KDObjectHandle a, KDObjectHandle b, YDTransformMatrix& first, YDTransformMatrix& second) {
  GetCrossViewportViewMatrix(a, b, first);
  GetCrossViewportSheetMatrix(a, b, second);
}

YDTransformMatrix GetTagViewTransforms(KDObjectHandle a, KDObjectHandle b) {
  YDTransformMatrix first, second;
  GetTagViewTransforms(a, b, first, second);
  // The view matrix comes first and the sheet matrix second; swapping them gives a different
  // transform.
  return first * second;
}

bool UsesWallStartPoint(KDObjectHandle tag, bool planarToo) {
  if (!gSDK || !tag) return false;
  // Inside annotations planarToo has no say; it only opens the plane test for tags outside a
  // viewport.
  if (KDObjectHandle viewport = GetAnnotationViewport(tag)) return GetViewportProjection(viewport) == kPlanProjection;
  return planarToo && IsHorizontalPlane(gSDK->GetPlanarRef(tag));
}

void SetObjectTransform(KDObjectHandle object, const double rows[4][3]) {
  if (!object || !gSDK) return;
  TransformMatrix m{};
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 3; ++c) m.mat[r][c] = rows[r][c];
  TransformObjectOrText(object, gSDK->GetObjectType(object) == 10, m, true, true);
}

int32_t RequestObjectUpdate21010(KDObjectHandle object) { return RequestObjectReference(object); }

}  // namespace Datamark::Utilities
