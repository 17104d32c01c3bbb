// Conversions of simple shapes and the revision cloud.
#pragma once

#include "GeomkitRoutines.h"
#include "HostTypes.h"

namespace Geomkit {

void ConvertToPolyline(CGeomkitRoutines&, YDPluginLibraryArgTable&);
void ConvertToPolygon(CGeomkitRoutines&, YDPluginLibraryArgTable&);
void Polygonize(CGeomkitRoutines&, YDPluginLibraryArgTable&);
void Cloud(CGeomkitRoutines&, YDPluginLibraryArgTable&);
// The billows along polygon P (radii in the internal unit), with its
// crossings taken out by an offset when asked; null when P has too few
// vertices or the cloud would grow past 12000 vertices.
KDObjectHandle BuildCloud(KDObjectHandle P, double rMin, double rMax, double hFactor, bool convex,
                          bool removeIntersections);

}  // namespace Geomkit
