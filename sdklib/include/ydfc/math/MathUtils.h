// Tolerant comparisons, degree trigonometry and the module's geometry
// tolerances. Every geometry class of the SDK reads these constants directly.
#pragma once

namespace YDFC::Math {

class YDPoint2D;
class YDPoint3D;

// Default tolerance of 2D geometry (point equality, point on segment,
// vertical-line detection).
inline constexpr double kEpsilon2D = 1e-7;
// Default tolerance of 3D geometry (vertex equality, normal length, planes).
inline constexpr double kEpsilon3D = 1e-7;
// Tolerance of the combined absolute/relative rule of FineEqual; it is the
// module's coordinate tolerance and never changes while the module runs.
inline constexpr double kFineEpsilon = 1e-13;
// Squared cross-product (or squared normal) length at or below which three 3D
// points count as collinear.
inline constexpr double kCrossEpsilon3D = 1e-14;
// Collinearity tolerance the 3D polygon uses to find its plane.
inline constexpr double kCollinearEpsilon3D = 0.01;
// Marks a coordinate or a result the host has not filled.
inline constexpr double kUnsetValue = 1e100;

inline constexpr double kDegToRad = 0.017453292519943295;
inline constexpr double kRadToDeg = 57.29577951308232;
inline constexpr double kPi = 3.141592653589793;
inline constexpr double kTwoPi = 6.283185307179586;

// a equals b: within kFineEpsilon absolutely when either is that close to 0,
// otherwise relative to the larger magnitude.
bool FineEqual(double a, double b);
// FineEqual(v, 0).
bool FineIsZero(double v);

class MathUtils {
 public:
  MathUtils() = default;
  virtual ~MathUtils() = default;

  // |b - a| < eps (strict).
  static bool IsNearlyEqual(double a, double b, double eps);
  // Per coordinate, strict: a box test, not a distance.
  static bool IsNearlyEqual(const YDPoint2D& p, const YDPoint2D& q, double eps);
  static bool IsNearlyEqual(const YDPoint3D& p, const YDPoint3D& q, double eps);
  static bool IsNearlyEqual(double x1, double y1, double x2, double y2, double eps);

  // a >= b, or a > b - eps.
  static bool IsGreaterOrNearlyEqual(double a, double b, double eps);
  // a <= b, or a < b + eps.
  static bool IsLessOrNearlyEqual(double a, double b, double eps);
  // a > b and a >= b + eps.
  static bool IsDefinitelyGreater(double a, double b, double eps);
  // a < b and a <= b - eps.
  static bool IsDefinitelyLess(double a, double b, double eps);
  // a between b and c in either order, each end widened by eps.
  static bool IsBetween(double a, double b, double c, double eps);
  // IsBetween on x, then on y.
  static bool IsPointBetween(const YDPoint2D& p, const YDPoint2D& q1, const YDPoint2D& q2, double eps);

  // Direction of from -> to in degrees, [0, 360); 0 for a zero vector.
  static double DirectionAngle360(const YDPoint2D& from, const YDPoint2D& to);
  // Sine and cosine of degrees with quadrant reduction, exact at the axes.
  static double SinDeg(double degrees);
  static double CosDeg(double degrees);
  static double RadToDeg(double radians) { return radians * kRadToDeg; }
  static double DegToRad(double degrees) { return degrees * kDegToRad; }
  // Uniform between the two values, both ends included; draws nothing when
  // they are equal.
  static double RandomInRange(double a, double b);
  // -1 when x < -kEpsilon2D, else +1 (the sign some callers know as SignEps).
  static double SignOf(double x);
  // The value at distance d along a length L running from a to b.
  static double InterpolateByDistance(double a, double b, double length, double distance);
};

}  // namespace YDFC::Math
