// Plan geometry on the host's own 2D point, used as a vector (x, y): angles,
// quadrants, projections, perpendiculars, triangle areas and point-in-shape
// tests. A vector is zero when WorldPt::IsZero says so.
#pragma once

#include "HostTypes.h"

namespace YDFC::Math {

void UnitVectorFromDegrees(WorldPt& out, double degrees);
void UnitVectorFromRadians(WorldPt& out, double radians);
// atan(y / x) in radians; 0 for a zero vector, +-pi/2 for x = 0.
double AtanAngle(const WorldPt& v);
// Direction in radians, [0, 2 pi).
double VectorAngleRadians(const WorldPt& v);
// -1 zero; 0, 90, 180, 270 on the axes; quadrant 1 to 4 otherwise.
int VectorQuadrant(const WorldPt& v);
// Into (0, 360]; 0 gives 360.
double NormalizeAngleDegrees(double degrees);
// Radians, 0 to pi.
double AngleBetweenVectors(const WorldPt& u, const WorldPt& v);
double AngleBetweenDirectionsDeg(const double& a, const double& b);
// True unless b lies counter-clockwise of a.
bool IsTurnClockwise(const WorldPt& a, const WorldPt& b);
// (-y, x) / |v|: turned +90 degrees.
void UnitPerpendicular(WorldPt& out, const WorldPt& v);
double ProjectionLength(const WorldPt& u, const WorldPt& v);
void ProjectVector(WorldPt& out, const WorldPt& u, const WorldPt& v);
// Positive when u points to the left of v.
double PerpendicularDistance(const WorldPt& u, const WorldPt& v);
void PerpendicularComponent(WorldPt& out, const WorldPt& u, const WorldPt& v);
// (v.x u.y - v.y u.x) / 2.
double HalfCrossProduct(const WorldPt& u, const WorldPt& v);
double UnsignedTriangleArea2D(const WorldPt& a, const WorldPt& b, const WorldPt& c);
// The centroid as the host intersects two medians; (0, 0) without a host.
void TriangleCentroidViaHost(WorldPt& out, CallBackBlock* cb, const WorldPt& a, const WorldPt& b, const WorldPt& c);
void MidPointWorldPt(WorldPt& out, const WorldPt& a, const WorldPt& b);
// p1 + (p2 - p1) wb / (wa + wb); the midpoint when the weights are equal or
// sum to 0 (the division would give a point at infinity).
void PointAtRatio(WorldPt& out, double wa, const WorldPt& p1, double wb, const WorldPt& p2);
double MaxDistanceFromFirst(const WorldPt& p, const WorldPt& a, const WorldPt& b, const WorldPt& c);
// Exact, ends included.
bool IsPointInSegmentBox(const WorldPt& p, const WorldPt& a, const WorldPt& b);
// Inside the ellipse inscribed in r, within tol of its equation.
bool IsPointInEllipseRect(const WorldPt& p, const WorldRect& r, double tol);
// Inside or on the triangle; a corner counts as inside.
bool IsPointInTriangleBySides(const WorldPt& p, const WorldPt& a, const WorldPt& b, const WorldPt& c);

}  // namespace YDFC::Math
