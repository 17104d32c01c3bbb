// Centroids of plane objects and points along and inside outlines.
#pragma once

#include "HostTypes.h"

namespace Geomkit {

// The area centroid of a host polygon's vertices; false (x, y untouched)
// when the vertices enclose no area.
bool PolygonCentroid(KDObjectHandle polygon, double& x, double& y);
// Rectangles, ovals and circles by their box, polygons by their vertices,
// arcs and curves through a polygon of resolution 16.
bool GetObjectCentroid(KDObjectHandle h, double& x, double& y);

}  // namespace Geomkit
