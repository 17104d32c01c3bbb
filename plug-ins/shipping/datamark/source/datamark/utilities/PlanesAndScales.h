// Where a tag sits: in a viewport's annotations or on a layer, which scale
// applies there, and whether a working plane lies flat.
#pragma once

#include <cstdint>

#include "HostTypes.h"
#include "ydfc/math/YDTransformMatrix.h"

namespace Datamark::Utilities {

// The viewport whose annotations hold the object (the current container's
// when the handle is null); null when there is none.
KDObjectHandle GetAnnotationViewport(KDObjectHandle object);
bool IsViewportAnnotationGroup(KDObjectHandle object);
// The layer above the object (never the object itself); null when none.
KDObjectHandle GetEnclosingLayer(KDObjectHandle object);
bool IsSelectedOrInSelected(KDObjectHandle object);
// The drawing scale where the object sits: the annotated viewport's scale,
// else its layer's (the active layer's when it has none).
double GetObjectScale(KDObjectHandle object);
void SetObjectScale(KDObjectHandle object, double scale);
bool IsHorizontalPlaneMatrix(const YDFC::Math::YDTransformMatrix& matrix);
// A tag in a plan context: in a viewport's annotations when the view is the
// plan (kind 6), else on a horizontal working plane.
bool UsesWallStartPoint(KDObjectHandle tag);
// Host request 21010 for an object: its index, which the object-by-index
// query turns back into it; 0 when the host does not answer.
int32_t RequestObjectUpdate21010(KDObjectHandle object);

}  // namespace Datamark::Utilities
