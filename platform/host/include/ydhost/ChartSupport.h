// The host's side of the chart drawing (document/ChartSupport.cpp), as the
// geometry service and tests see it.
#pragma once

#include "IPolygonOperations.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"

namespace ydhost {

// The plane reference of the front plane (x and z axes, normal y).
constexpr int32_t kFrontPlanarRef = -3;

// Whether a 2D object was put on the front plane: it stands upright, so the
// plan view sees it edge-on and draws nothing of it.
YDHOST_API bool StandsOnFrontPlane(ObjectId object);
// The text style a text was given by reference (-1 when none).
YDHOST_API int32_t TextStyleRefOf(Host& host, KDObjectHandle text);
// An object's outline into a polygon definition, and a definition back into
// a new polygon (closed) or polyline (open) object.
bool ChartOutline(KDObjectHandle object, IPolygonDefinition* out);
KDObjectHandle ChartPolygonObject(IPolygonDefinition* polygon);

}  // namespace ydhost
