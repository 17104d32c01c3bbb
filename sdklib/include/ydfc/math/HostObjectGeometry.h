// Geometry over host objects and the host's screen: circle markers, segment
// and circle crossings, the point-on-line-object test, and quadratic Bezier
// and triangle subdivisions that draw their construction. Every routine
// passes its call-back block to the host routines it calls.
#pragma once

#include <cstdint>

#include "HostTypes.h"

namespace YDFC::Math {

// Creates, unfills and draws a full circle object; the object stays.
void DrawCircleMarker(CallBackBlock* cb, const WorldPt& centre, double radius);
// The crossing of segment p1-p2 with the circle nearest to p1, marked on
// screen; false when the segment does not cross.
bool IntersectSegmentCircleNearest(CallBackBlock* cb, const WorldPt& centre, double radius, const WorldPt& p1,
                                   const WorldPt& p2, WorldPt& out);
// p lies on a line object: within the box of its ends and less than a radian
// off its direction. The start point itself counts as on the line.
bool IsPointOnLineObject(CallBackBlock* cb, const WorldPt& p, KDObjectHandle object);
// The outline of a polygon object turns at its vertex (1-based, wrapping) by
// less than maxDegrees.
bool IsVertexNearlyStraight(CallBackBlock* cb, KDObjectHandle polygon, int32_t vertex, double maxDegrees);

// A point of the plane activeRef (0 the layer plane) in the plane objectRef,
// through the world; the point itself when the planes are one or the host
// cannot convert it.
WorldPt PointInObjectPlane(const WorldPt& p, int32_t activeRef, int32_t objectRef);

// Copies the graphic attributes of one object to another: line style, fill,
// line weight, colours, opacity, markers, class, the by-class settings and
// the object variables that go with them. Nothing when either is null.
void CopyObjectAttributes(CallBackBlock* cb, KDObjectHandle source, KDObjectHandle target);

// One de Casteljau step of the quadratic piece (p1, p2, p3): q, r and the
// curve point m.
struct BezierSplit {
  WorldPt q, r, m;
};
BezierSplit SplitQuadraticBezier(const WorldPt& p1, const WorldPt& p2, const WorldPt& p3);

// The sum of the control-triangle areas of the eight pieces three levels
// below level 0, drawing each step's q-r line.
double BezierControlAreaSum(CallBackBlock* cb, const WorldPt& p1, const WorldPt& p2, const WorldPt& p3,
                            double level);
// Creates the construction lines of every step down to the maximum level.
void DrawBezierConstruction(CallBackBlock* cb, const WorldPt& p1, const WorldPt& p2, const WorldPt& p3,
                            double level, double maxLevel);
// Draws the curve as the q-r lines of the deepest pieces.
void DrawBezierCurve(CallBackBlock* cb, const WorldPt& p1, const WorldPt& p2, const WorldPt& p3, double level,
                     double maxLevel);
bool IsPointInBezierHull(CallBackBlock* cb, const WorldPt& p1, const WorldPt& p2, const WorldPt& p3,
                         const WorldPt& pt, double level, double maxLevel);
// Creates the edges of the triangle and of its midpoint subdivisions down to
// level 5; answers the number of leaf triangles.
int DrawTriangleSubdivision(CallBackBlock* cb, const WorldPt& p1, const WorldPt& p2, const WorldPt& p3,
                            const WorldPt& extra, bool flag, double level);

}  // namespace YDFC::Math
