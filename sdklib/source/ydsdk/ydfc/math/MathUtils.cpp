/*
 * Supplies tolerant comparisons, angles and sines in degrees, and small interpolation helpers for
 * the geometry code. The FineEqual pair scales its tolerance with the operands, while the
 * MathUtils comparisons take an absolute eps from the caller. The point overloads apply the scalar
 * comparisons axis by axis, so their tolerance zone is a box, not a circle.
 */
#include "ydfc/math/MathUtils.h"

#include <cmath>
#include <cstdlib>

#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPoint3D.h"

namespace YDFC::Math {

bool FineEqual(double a, double b) {
  const double t = kFineEpsilon;
  const double fa = std::fabs(a), fb = std::fabs(b), d = std::fabs(a - b);
  // Near zero a relative tolerance would shrink to nothing, so the limit is absolute there;
  // otherwise it grows with the larger magnitude. Comparing with 0 therefore reduces to |v| <=
  // kFineEpsilon.
  if (fa <= t || fb <= t) return d <= t;
  return d <= (fa > fb ? fa : fb) * t;
}

bool FineIsZero(double v) { return FineEqual(v, 0); }

// The comparison is strict, so with eps 0 even identical values are not nearly equal.
bool MathUtils::IsNearlyEqual(double a, double b, double eps) { return std::fabs(b - a) < eps; }

bool MathUtils::IsNearlyEqual(const YDPoint2D& p, const YDPoint2D& q, double eps) {
  return IsNearlyEqual(p.x, q.x, eps) && IsNearlyEqual(p.y, q.y, eps);
}

bool MathUtils::IsNearlyEqual(const YDPoint3D& p, const YDPoint3D& q, double eps) {
  return IsNearlyEqual(p.x, q.x, eps) && IsNearlyEqual(p.y, q.y, eps) && IsNearlyEqual(p.z, q.z, eps);
}

bool MathUtils::IsNearlyEqual(double x1, double y1, double x2, double y2, double eps) {
  return IsNearlyEqual(x1, x2, eps) && IsNearlyEqual(y1, y2, eps);
}

// The exact comparison comes first so that equal values pass even with eps 0.
bool MathUtils::IsGreaterOrNearlyEqual(double a, double b, double eps) { return a >= b || a > b - eps; }
bool MathUtils::IsLessOrNearlyEqual(double a, double b, double eps) { return a <= b || a < b + eps; }
// The exact opposite of IsLessOrNearlyEqual for ordinary numbers: with eps 0.1, 1.05 is not
// definitely greater than 1, but 1.2 is.
bool MathUtils::IsDefinitelyGreater(double a, double b, double eps) { return a > b && a >= b + eps; }
bool MathUtils::IsDefinitelyLess(double a, double b, double eps) { return a < b && a <= b - eps; }

// The limits b and c may come in either order, and values within eps of a limit are accepted.
bool MathUtils::IsBetween(double a, double b, double c, double eps) {
  if (b < c) return (a > b || std::fabs(b - a) < eps) && (a < c || std::fabs(c - a) < eps);
  return (a < b || std::fabs(b - a) < eps) && (a > c || std::fabs(c - a) < eps);
}

bool MathUtils::IsPointBetween(const YDPoint2D& p, const YDPoint2D& q1, const YDPoint2D& q2, double eps) {
  return IsBetween(p.x, q1.x, q2.x, eps) && IsBetween(p.y, q1.y, q2.y, eps);
}

double MathUtils::DirectionAngle360(const YDPoint2D& from, const YDPoint2D& to) {
  const double dx = to.x - from.x, dy = to.y - from.y;
  // A nearly vertical direction snaps to exactly 90 or 270, and coinciding points give 0.
  // Otherwise negative results are lifted by a turn: (1,-1) gives -45, hence 315.
  if (FineIsZero(dx)) {
    if (FineIsZero(dy)) return 0;
    return dy < 0 ? 270 : 90;
  }
  double a = std::atan2(dy, dx) * kRadToDeg;
  if (a < 0) a += 360;
  return a;
}

namespace {

// The angle brought into [0, 360] by one step of 360 each way (the range the
// callers use), after a full reduction of anything beyond -360..720.
double WrapOnce(double x) {
  // For example -400 reduces to -40 and then becomes 320. Exactly 360 stays 360, which is why
  // CosDeg accepts it in its sign test.
  if (x < -360 || x > 720) x = std::fmod(x, 360.0);
  if (x < 0) x += 360;
  if (x > 360) x -= 360;
  return x;
}

// The angle reduced into the first quadrant by steps of 90.
double FirstQuadrant(double x) {
  double a = x;
  int steps = 0;
  while (a > 90) {
    a -= 90;
    ++steps;
  }
  // An odd number of quarter turns swaps sine and cosine, so the angle is mirrored: 120 becomes 30
  // and then 60, while 200 becomes 20 after two steps.
  if (steps % 2 == 1) a = 90 - a;
  return a;
}

}  // namespace

double MathUtils::SinDeg(double degrees) {
  if (!std::isfinite(degrees)) return std::nan("");
  const double x = WrapOnce(degrees);
  // The first quadrant supplies only the magnitude; the sign comes from the wrapped angle.
  const double m = std::fabs(std::sin(FirstQuadrant(x) * kDegToRad));
  return (x >= 0 && x <= 180) ? m : -m;
}

double MathUtils::CosDeg(double degrees) {
  if (!std::isfinite(degrees)) return std::nan("");
  const double x = WrapOnce(degrees);
  const double m = std::fabs(std::cos(FirstQuadrant(x) * kDegToRad));
  return ((x >= 0 && x <= 90) || (x > 270 && x <= 360)) ? m : -m;
}

// The bounds may be given in either order. Values depend on the shared std::rand state, and there
// are at most 32768 distinct results.
double MathUtils::RandomInRange(double a, double b) {
  const double lo = a > b ? b : a;
  const double hi = a > b ? a : b;
  if (hi - lo == 0) return lo;
  // A draw of 0 to 32767, both ends of the interval included.
  return double(std::rand() % 32768) / 32767.0 * (hi - lo) + lo;
}

// Zero and negatives down to -kEpsilon2D count as positive, so the result is never 0.
double MathUtils::SignOf(double x) { return x < -kEpsilon2D ? -1.0 : 1.0; }

double MathUtils::InterpolateByDistance(double a, double b, double length, double distance) {
  if (std::fabs(distance) < 1e-6) return a;
  // Both branches give a at distance 0 and b at distance length, without clamping. For a = 10, b =
  // 4, length 3 and distance 1 the result is 2/3 * 6 + 4 = 8. A length of 0 is not allowed once
  // distance is non-zero.
  if (b > a) return (b - a) * (distance / length) + a;
  return (length - distance) / length * (a - b) + b;
}

}  // namespace YDFC::Math
