// Centroids of plane objects and points along and inside outlines.
#pragma once

#include <vector>

#include "HostTypes.h"

namespace Geomkit {

// The vertex points of a host polygon or polyline, 1 to n (kinds ignored).
std::vector<WorldPt> PolygonVertexPoints(KDObjectHandle polygon);

// The area centroid of a host polygon's vertices; false (x, y untouched)
// when the vertices enclose no area.
bool PolygonCentroid(KDObjectHandle polygon, double& x, double& y);
// Rectangles, ovals and circles by their box, polygons by their vertices,
// arcs and curves through a polygon of resolution 16.
bool GetObjectCentroid(KDObjectHandle h, double& x, double& y);

}  // namespace Geomkit
