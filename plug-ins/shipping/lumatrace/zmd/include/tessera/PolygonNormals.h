// Shading normals of polygon corners: face normals, the index of the
// corners at every point, and smoothing between neighbours within a limit
// angle, never across marked break sides.
#pragma once

#include <cstdint>

#include "tessera/GeometryTags.h"
#include "tessera/Math.h"

namespace Tessera {

class BaseSelect;

// One normal per polygon and a closing (0, 0, 0); null for a count below 1
// or when memory is short. The caller frees the array with FreeMem.
// Polygons come from files: one that names a point outside the point count
// gets (0, 0, 0) here and takes no part in the corner paths below.
Vector32* CalcFaceNormals(const Vector* points, int32_t pointCount, const CPolygon* polygons, int32_t polygonCount);

// Fills the zeroed arrays: start (points + 1 entries) and corners
// (4 x polygons). The corners of point p are corners[start[p] + 1] to
// corners[start[p + 1]]; a corner is 4 x polygon + position.
void BuildPointCorners(int32_t* start, int32_t* corners, int32_t pointCount, const CPolygon* polygons,
                       int32_t polygonCount);

// Four normals per polygon; neighbours are smoothed while their face normals
// agree above the limit cosine and the side between them is not a break.
Vector32* CalcAngleNormals(int32_t pointCount, const CPolygon* polygons, int32_t polygonCount,
                           const Vector32* faceNormals, float limitCosine, const BaseSelect* breaks);

// Four normals per polygon, every shared point smoothed.
Vector32* CalcSmoothNormals(int32_t pointCount, const CPolygon* polygons, int32_t polygonCount,
                            const Vector32* faceNormals);

}  // namespace Tessera
