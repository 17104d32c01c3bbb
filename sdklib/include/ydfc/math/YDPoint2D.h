// The SDK's 2D point and vector, and free routines on plane triangles,
// sides and angles.
#pragma once

#include "HostTypes.h"
#include "ydfc/math/MathUtils.h"

namespace YDFC::Math {

class YDPoint2D {
 public:
  double x = 0;
  double y = 0;

  YDPoint2D() = default;
  YDPoint2D(double px, double py) : x(px), y(py) {}
  explicit YDPoint2D(const WorldPt& hostPt) : x(hostPt.x), y(hostPt.y) {}
  // A copy starts with an unfilled host copy of its own.
  YDPoint2D(const YDPoint2D& other) : x(other.x), y(other.y) {}
  ~YDPoint2D() = default;

  // Assignment changes the coordinates only; the host copy keeps its value.
  YDPoint2D& operator=(const YDPoint2D& other) {
    x = other.x;
    y = other.y;
    return *this;
  }
  YDPoint2D& operator=(const WorldPt& hostPt) {
    x = hostPt.x;
    y = hostPt.y;
    return *this;
  }

  void SetXY(double px, double py) {
    x = px;
    y = py;
  }
  void SetFromHostPoint(const WorldPt& hostPt) {
    x = hostPt.x;
    y = hostPt.y;
  }
  // The unit vector of an angle in radians.
  void SetFromAngleRad(double radians);
  // Angle in degrees, then length.
  void SetPolar(double degrees, double length);

  // Writes (y, x) into the point's host copy and answers its address, for
  // host routines that take a WorldPt. The address stays valid while the
  // point lives.
  WorldPt* AsHostPoint();
  const WorldPt* AsHostPoint() const;

  YDPoint2D operator+(const YDPoint2D& p) const { return {x + p.x, y + p.y}; }
  YDPoint2D operator-(const YDPoint2D& p) const { return {x - p.x, y - p.y}; }
  YDPoint2D operator*(double s) const { return {x * s, y * s}; }
  YDPoint2D operator/(double s) const { return {x / s, y / s}; }
  YDPoint2D operator-() const { return {-x, -y}; }
  YDPoint2D& operator+=(const YDPoint2D& p);
  YDPoint2D& operator-=(const YDPoint2D& p);
  YDPoint2D& operator*=(double s);
  YDPoint2D& operator/=(double s);

  double DotProduct(const YDPoint2D& p) const { return x * p.x + y * p.y; }
  // Positive when p lies counter-clockwise of this vector.
  double CrossProduct(const YDPoint2D& p) const { return x * p.y - y * p.x; }

  double Length() const;
  double LengthSquared() const { return x * x + y * y; }
  double DistanceTo(double px, double py) const;
  double DistanceTo(const YDPoint2D& p) const { return DistanceTo(p.x, p.y); }
  double DistanceSquaredTo(double px, double py) const;
  double DistanceSquaredTo(const YDPoint2D& p) const { return DistanceSquaredTo(p.x, p.y); }
  // Squared distance strictly below eps * eps.
  bool IsNear(const YDPoint2D& p, double eps) const;
  // Squared distance strictly below kEpsilon2D squared.
  bool operator==(const YDPoint2D& p) const;
  bool operator!=(const YDPoint2D& p) const { return !(*this == p); }

  // Unit length when the length is above 0; a zero vector stays.
  void Normalize();
  void Normalize(double& length);
  YDPoint2D GetNormalized() const;
  YDPoint2D GetNormalized(double& length) const;
  // (y, -x): turned 90 degrees clockwise.
  YDPoint2D Perpendicular() const { return {y, -x}; }
  void SetPerpendicularOf(const YDPoint2D& other);

  // Direction in degrees, (-180, 180], counter-clockwise from +x.
  double GetAngleDeg() const;
  // GetAngleDeg in [0, 360).
  double GetAngle360() const;
  // Unsigned angle to another vector, 0 to 180 degrees.
  double AngleBetweenDeg(const YDPoint2D& other) const;
  // Turns the point about a centre, clockwise for a positive angle.
  void RotateAroundDeg(const YDPoint2D& centre, double degrees);
  void RotateAroundRad(const YDPoint2D& centre, double radians);
  // Replaces the point by (distance along a->b from a, signed offset,
  // positive on the left).
  void RelativeToSegment(const YDPoint2D& a, const YDPoint2D& b);
  bool IsOnSegment(const YDPoint2D& a, const YDPoint2D& b, double eps) const;
  // The same question, through the segment's bounding box first.
  bool IsOnSegmentBox(const YDPoint2D& a, const YDPoint2D& b, double eps) const;

 private:
  mutable WorldPt fHostPt{kUnsetValue, kUnsetValue};
};

// Positive when p1, p2, p3 run counter-clockwise.
double SignedTriangleArea2D(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& p3);
double SignedTriangleArea2D(double x1, double y1, double x2, double y2, double x3, double y3);
// Heron's formula from three side lengths; a negative product gives NaN.
double HeronArea(double a, double b, double c);
double Distance2D(double x1, double y1, double x2, double y2);
double DistanceSquared2D(double x1, double y1, double x2, double y2);
// The value at a point of the edge from (x1, y1) with v1 to (x2, y2) with v2,
// interpolated over the distances from the end with the smaller value; the
// smaller value for an edge shorter than 1e-7.
double InterpolateAlongEdge(double x1, double y1, double v1, double x2, double y2, double v2, const YDPoint2D& at);
// True unless b turns clockwise of a by more than kEpsilon2D.
bool IsLeftTurn2D(const YDPoint2D& a, const YDPoint2D& b);
// p left of or on the directed line a->b; no tolerance.
bool IsLeftOfSegment2D(const YDPoint2D& p, const YDPoint2D& a, const YDPoint2D& b);
// p left of or on the line through a with direction d; no tolerance.
bool IsLeftOfDirection2D(const YDPoint2D& p, const YDPoint2D& a, const YDPoint2D& d);
bool ArePointsCollinear2D(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& p3, double eps);
// Unsigned angle in radians, 0 to pi; areUnit skips the length product.
double AngleBetweenRad2D(const YDPoint2D& a, const YDPoint2D& b, bool areUnit);
// Barycentric weights of the circumcentre from the three edge vectors.
bool CircumcenterWeights2D(const YDPoint2D& a, const YDPoint2D& b, const YDPoint2D& c, double& w1, double& w2,
                           double& w3);
bool Circumcircle2D(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& p3, YDPoint2D& centre,
                    double& radiusSquared);
// The centre of the circle through three points, as the host intersects two
// chord bisectors (through gHostCallBack); (0, 0) without a host.
void CircumcenterViaHost(YDPoint2D& centre, const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& p3);
bool InradiusSquaredFromSides(double a, double b, double c, double& r2);
bool InradiusSquared2D(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& p3, double& r2);
// (circumradius / inradius) squared.
bool RadiusRatioSquared2D(const YDPoint2D& p1, const YDPoint2D& p2, const YDPoint2D& p3, double& ratio);

}  // namespace YDFC::Math
