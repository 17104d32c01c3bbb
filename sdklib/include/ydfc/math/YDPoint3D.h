// The SDK's 3D point and vector, and free routines on 3D triangles and
// planes.
#pragma once

#include "HostTypes.h"
#include "ydfc/math/MathUtils.h"
#include "ydfc/math/YDPoint2D.h"

namespace YDFC::Math {

class YDLine3D;

class YDPoint3D {
 public:
  double x = 0;
  double y = 0;
  double z = 0;

  YDPoint3D() = default;
  YDPoint3D(double px, double py, double pz) : x(px), y(py), z(pz) {}
  YDPoint3D(const YDPoint2D& p, double pz) : x(p.x), y(p.y), z(pz) {}
  explicit YDPoint3D(const WorldPt3& hostPt) : x(hostPt.x), y(hostPt.y), z(hostPt.z) {}
  // A copy starts with an unfilled host copy of its own.
  YDPoint3D(const YDPoint3D& other) : x(other.x), y(other.y), z(other.z) {}
  ~YDPoint3D() = default;

  YDPoint3D& operator=(const YDPoint3D& other) {
    x = other.x;
    y = other.y;
    z = other.z;
    return *this;
  }
  // x and y of the 2D point, z = 0.
  YDPoint3D& operator=(const YDPoint2D& p) {
    x = p.x;
    y = p.y;
    z = 0;
    return *this;
  }
  void Set(const YDPoint3D& p) { *this = p; }
  void SetXYZ(double px, double py, double pz) {
    x = px;
    y = py;
    z = pz;
  }
  void Set(const YDPoint2D& p, double pz) { SetXYZ(p.x, p.y, pz); }

  YDPoint2D AsPoint2D() const { return {x, y}; }
  // Writes (x, y, z) into the point's host copy and answers its address.
  WorldPt3* AsHostPoint();
  const WorldPt3* AsHostPoint() const;

  YDPoint3D operator+(const YDPoint3D& p) const { return {x + p.x, y + p.y, z + p.z}; }
  YDPoint3D operator-(const YDPoint3D& p) const { return {x - p.x, y - p.y, z - p.z}; }
  YDPoint3D operator*(double s) const { return {x * s, y * s, z * s}; }
  YDPoint3D operator/(double s) const { return {x / s, y / s, z / s}; }
  YDPoint3D operator-() const { return {-x, -y, -z}; }
  YDPoint3D& operator+=(const YDPoint3D& p);
  YDPoint3D& operator-=(const YDPoint3D& p);
  YDPoint3D& operator*=(double s);
  YDPoint3D& operator/=(double s);
  // Add or subtract a 2D point's x and y; z stays.
  YDPoint3D& operator+=(const YDPoint2D& p);
  YDPoint3D& operator-=(const YDPoint2D& p);

  double DotProduct(const YDPoint3D& p) const { return x * p.x + y * p.y + z * p.z; }
  YDPoint3D CrossProduct(const YDPoint3D& p) const {
    return {y * p.z - z * p.y, z * p.x - x * p.z, x * p.y - y * p.x};
  }
  void CrossProductInPlace(const YDPoint3D& p) { *this = CrossProduct(p); }

  double Length() const;
  double LengthSquared() const { return x * x + y * y + z * z; }
  double DistanceTo(double px, double py, double pz) const;
  double DistanceTo(const YDPoint3D& p) const { return DistanceTo(p.x, p.y, p.z); }
  double DistanceSquaredTo(double px, double py, double pz) const;
  double DistanceSquaredTo(const YDPoint3D& p) const { return DistanceSquaredTo(p.x, p.y, p.z); }
  bool IsNear(const YDPoint3D& p, double eps) const { return DistanceSquaredTo(p) < eps * eps; }
  // On x and y only.
  bool IsNear(const YDPoint2D& p, double eps) const;
  // Squared distance strictly below kEpsilon3D squared.
  bool operator==(const YDPoint3D& p) const { return IsNear(p, kEpsilon3D); }
  bool operator!=(const YDPoint3D& p) const { return !(*this == p); }
  bool operator==(const YDPoint2D& p) const { return IsNear(p, kEpsilon3D); }
  bool operator!=(const YDPoint2D& p) const { return !(*this == p); }

  // Unit length when the length is above 0; a zero vector stays.
  void Normalize();
  void Normalize(double& length);
  YDPoint3D GetNormalized() const;
  YDPoint3D GetNormalized(double& length) const;

 private:
  mutable WorldPt3 fHostPt{kUnsetValue, kUnsetValue, kUnsetValue};
};

// Is p in the plane through q spanned by u and v.
bool IsPointOnPlane3D(const YDPoint3D& p, const YDPoint3D& q, const YDPoint3D& u, const YDPoint3D& v, double distEps,
                      double angleEps);
// The same with the plane's unit normal given.
bool IsPointOnPlaneNormal3D(const YDPoint3D& p, const YDPoint3D& q, const YDPoint3D& n, double distEps,
                            double angleEps);
// Does p lie inside or on triangle a, b, c; degenerate triangles fall back to
// a point or to their longest side.
bool IsPointInTriangle3D(const YDPoint3D& p, const YDPoint3D& a, const YDPoint3D& b, const YDPoint3D& c,
                         double distEps, double angleEps);
double TriangleArea3D(const YDPoint3D& a, const YDPoint3D& b, const YDPoint3D& c);
// Negated when the triangle runs clockwise seen from +z.
double SignedTriangleArea3D(double x1, double y1, double z1, double x2, double y2, double z2, double x3, double y3,
                            double z3);
bool Circumcircle3D(const YDPoint3D& a, const YDPoint3D& b, const YDPoint3D& c, YDPoint3D& centre,
                    double& radiusSquared);
bool InradiusSquared3D(const YDPoint3D& a, const YDPoint3D& b, const YDPoint3D& c, double& r2);
bool RadiusRatioSquared3D(const YDPoint3D& a, const YDPoint3D& b, const YDPoint3D& c, double& ratio);
bool ArePointsCollinear3D(const YDPoint3D& p1, const YDPoint3D& p2, const YDPoint3D& p3, double eps);
// The side joining the two of three points that are farthest apart.
void LongestSide3D(YDLine3D& line, const YDPoint3D& a, const YDPoint3D& b, const YDPoint3D& c);

}  // namespace YDFC::Math
