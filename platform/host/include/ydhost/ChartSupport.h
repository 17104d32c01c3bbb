// The host's side of the chart drawing (document/ChartSupport.cpp), as the
// geometry service and tests see it.
#pragma once

#include "IPolygonOperations.h"
#include "ydhost/Host.h"

namespace ydhost {

// The plane reference of the front plane (x and z axes, normal y).
constexpr int32_t kFrontPlanarRef = -3;

// The text style a text was given by reference (-1 when none).
YDHOST_API int32_t TextStyleRefOf(Host& host, KDObjectHandle text);
// An object's outline into a polygon definition, and a definition back into
// a new polygon (closed) or polyline (open) object.
bool ChartOutline(KDObjectHandle object, IPolygonDefinition* out);
KDObjectHandle ChartPolygonObject(IPolygonDefinition* polygon);

}  // namespace ydhost
