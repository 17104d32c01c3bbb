// Where a tag sits: in a viewport's annotations or on a layer, which scale
// applies there, whether a working plane lies flat, and how points move
// between a working plane and the world and between a viewport's model and
// its sheet.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "YDTypes.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/math/YDTransformMatrix.h"

namespace Datamark::Utilities {

// The plane reference as this module's conversions name it: the SDK's own
// `TPlanarRefID` under another name, so the two always stay one type.
using PlanarRefID = TPlanarRefID;

// Its callers' list of data tag services names this GetAnnotatedViewport; the data tag's own text
// names it GetAnnotationViewport. The two texts differ and the data tag's defines it.
// The viewport whose annotations hold the object (the current container's
// when the handle is null); null when there is none.
KDObjectHandle GetAnnotationViewport(KDObjectHandle object);
bool IsViewportAnnotationGroup(KDObjectHandle object);
// The layer above the object (never the object itself); null when none.
KDObjectHandle GetEnclosingLayer(KDObjectHandle object);
bool IsSelectedOrInSelected(KDObjectHandle object);
// Its callers' list of data tag services names this GetAnnotationScale; the data tag's own text
// names it GetActiveScale. The two texts differ and the data tag's defines it.
// The scale where new objects go; 1 by default.
double GetActiveScale();
// The drawing scale where the object sits: the annotated viewport's scale
// times its annotation factor, else its layer's (the active layer's when it
// has none).
double GetObjectScale(KDObjectHandle object);
// In a viewport's annotations only the viewport's scale is written.
void SetObjectScale(KDObjectHandle object, double scale);

// The index-th (0-based) point clicked in the running click sequence, as the
// host answers it into the undefined point (1e100 in every coordinate); that
// point where the host has none.
YDFC::Math::YDPoint3D GetClickedPoint(int16_t index);

void ConvertPlanePoint(YDFC::Math::YDPoint3D& out, PlanarRefID planarRef, const YDFC::Math::YDPoint3D& point,
                       bool toWorld);
// Its callers' list of data tag services names this ToTagPlane; the data tag's own text names it
// ConvertObjectPlanePoint. The two texts differ and the data tag's defines it.
void ConvertObjectPlanePoint(YDFC::Math::YDPoint3D& out, KDObjectHandle object, const YDFC::Math::YDPoint3D& point,
                             bool toWorld);
// The same conversions answering the point.
inline YDFC::Math::YDPoint3D ConvertPlanePoint(PlanarRefID planarRef, const YDFC::Math::YDPoint3D& point,
                                               bool toWorld) {
  YDFC::Math::YDPoint3D out;
  ConvertPlanePoint(out, planarRef, point, toWorld);
  return out;
}
inline YDFC::Math::YDPoint3D ConvertObjectPlanePoint(KDObjectHandle object, const YDFC::Math::YDPoint3D& point,
                                                     bool toWorld) {
  YDFC::Math::YDPoint3D out;
  ConvertObjectPlanePoint(out, object, point, toWorld);
  return out;
}
// The matrix of the working plane the object lies on (the identity for the
// ground plane or without a host).
YDFC::Math::YDTransformMatrix GetObjectPlaneMatrix(KDObjectHandle object);
bool IsHorizontalPlaneMatrix(const YDFC::Math::YDTransformMatrix& matrix);
bool IsHorizontalPlane(PlanarRefID planarRef);
// In a viewport's annotations: the plan view (projection 6), or with
// acceptViewValue7 a view without projection whose code 11 is 7.
bool IsObjectOnHorizontalPlane(KDObjectHandle object, bool acceptViewValue7);
// Its callers' list of data tag services names this IsPlanView; the data tag's own text names it
// IsActivePlaneHorizontal. The two texts differ and the data tag's defines it.
bool IsActivePlaneHorizontal(bool acceptViewValue7);
// Its callers' list of data tag services names this IsTaggedInPlanContext; the data tag's own text
// names it IsTagOnHorizontalPlane. The two texts differ and the data tag's defines it.
// False without a tagged object (the matrix is then left as it is); in a
// viewport's annotations the plane is the identity.
bool IsTagOnHorizontalPlane(KDObjectHandle tag, YDFC::Math::YDTransformMatrix* plane);

// Its callers' list of data tag services names this GetObjectViewKind; the data tag's own text
// names it GetViewportProjection. The two texts differ and the data tag's defines it.
// 0 for no viewport, 6 for a top plan view, else the view's code (0xFFFF
// when the view answers nothing).
int16_t GetViewportProjection(KDObjectHandle viewport);
// Model to sheet.
void GetViewportSheetMatrix(YDFC::Math::YDTransformMatrix& out, KDObjectHandle viewport);
void GetViewportViewMatrix(YDFC::Math::YDTransformMatrix& out, KDObjectHandle viewport);
inline YDFC::Math::YDTransformMatrix GetViewportSheetMatrix(KDObjectHandle viewport) {
  YDFC::Math::YDTransformMatrix out;
  GetViewportSheetMatrix(out, viewport);
  return out;
}
inline YDFC::Math::YDTransformMatrix GetViewportViewMatrix(KDObjectHandle viewport) {
  YDFC::Math::YDTransformMatrix out;
  GetViewportViewMatrix(out, viewport);
  return out;
}
// The identity unless b sits in a viewport's annotations and a does not;
// then the matrix of b's viewport. Its callers' list of data tag services
// names these two GetTagViewTransforms (object, container, out matrix); the
// data tag's own names are GetCrossViewportSheetMatrix and
// GetCrossViewportViewMatrix, and they hold. The data tag's
// GetTagViewTransforms below is the pair form giving both at once.
void GetCrossViewportSheetMatrix(KDObjectHandle a, KDObjectHandle b, YDFC::Math::YDTransformMatrix& out);
void GetCrossViewportViewMatrix(KDObjectHandle a, KDObjectHandle b, YDFC::Math::YDTransformMatrix& out);
inline YDFC::Math::YDTransformMatrix GetCrossViewportSheetMatrix(KDObjectHandle a, KDObjectHandle b) {
  YDFC::Math::YDTransformMatrix out;
  GetCrossViewportSheetMatrix(a, b, out);
  return out;
}
inline YDFC::Math::YDTransformMatrix GetCrossViewportViewMatrix(KDObjectHandle a, KDObjectHandle b) {
  YDFC::Math::YDTransformMatrix out;
  GetCrossViewportViewMatrix(a, b, out);
  return out;
}
// The tag's two view transforms of object a and tag b: both the identity
// unless b lies in a viewport's annotations and a does not; then the
// viewport's view matrix (first) and its sheet matrix (second).
void GetTagViewTransforms(KDObjectHandle a, KDObjectHandle b, YDFC::Math::YDTransformMatrix& first,
                          YDFC::Math::YDTransformMatrix& second);
// The two applied in turn, the sheet matrix after the view matrix: where a
// point of a's model lands in b's space.
YDFC::Math::YDTransformMatrix GetTagViewTransforms(KDObjectHandle a, KDObjectHandle b);

// A tag in a plan context: in a viewport's annotations when the view is the
// plan (kind 6); with `planarToo`, else also on a horizontal working plane.
bool UsesWallStartPoint(KDObjectHandle tag, bool planarToo);
// Host request 21010 for an object: its index, which the object-by-index
// query turns back into it; 0 when the host does not answer.
// Transforms an object by four rows of three numbers (the basis rows and
// the offset): a text through the host's text transform.
void SetObjectTransform(KDObjectHandle object, const double rows[4][3]);
// Its callers' list of data tag services names this PrepareCopiedObject; the data tag's own text
// names it RequestObjectUpdate21010. The two texts differ and the data tag's defines it.
int32_t RequestObjectUpdate21010(KDObjectHandle object);

}  // namespace Datamark::Utilities
