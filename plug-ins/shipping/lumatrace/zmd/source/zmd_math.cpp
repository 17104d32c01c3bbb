// Rotations in every rotation order, elementary matrices, matrix repair,
// seeded random numbers and colour models.
#include <cmath>

#include "tessera/Math.h"

namespace Tessera {
namespace {

// Supplies the arithmetic behind node transforms and colours: affine matrices, conversion between
// matrices and angle triples, a seeded generator and RGB/HSV/HSL conversion. A matrix holds three
// axis columns v1, v2, v3 and an offset, and everything that builds or reads one depends on that
// layout. Angles are radians, and an order number selects how the three elementary turns are
// combined. AnglesToMatrix and MatrixToAngles must therefore agree on the sign and place of each
// term. Apart from the generator, which carries its seed and one spare value between calls, the
// functions keep no state.
constexpr double kPi = 3.14159265358979323846;
// Pi/2 and pi rounded to single precision and widened again. They lie slightly above the true
// values, so the clamped ends of SafeAsin and SafeAcos differ from kPi / 2 and kPi in about the
// eighth digit.
constexpr double kHalfPiSingle = 1.5707963705062866;
constexpr double kPiSingle = 3.1415927410125732;

bool IsZero(const Vector& v) { return v.x == 0 && v.y == 0 && v.z == 0; }

// Brings an angle into [-pi, pi). Using floor rather than truncation makes negative input work
// too: 1.5 pi becomes 0.75 of a turn and then -0.5 pi, and -1.5 pi becomes 0.25 of a turn and then
// 0.5 pi.
double Wrap(double d) {
  d /= 2 * kPi;
  d = (d - std::floor(d)) * 2 * kPi;
  if (d >= kPi) d -= 2 * kPi;
  return d;
}

}  // namespace

Vector operator+(const Vector& a, const Vector& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vector operator-(const Vector& a, const Vector& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vector operator*(const Vector& a, double s) { return {a.x * s, a.y * s, a.z * s}; }
Vector operator*(double s, const Vector& a) { return a * s; }
Vector operator/(const Vector& a, double s) { return {a.x / s, a.y / s, a.z / s}; }
double Dot(const Vector& a, const Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Vector Cross(const Vector& a, const Vector& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Length(const Vector& v) { return std::sqrt(Dot(v, v)); }

Vector32 ToVector32(const Vector& v) {
  return {static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z)};
}
Matrix32 ToMatrix32(const Matrix& m) { return {ToVector32(m.off), ToVector32(m.v1), ToVector32(m.v2), ToVector32(m.v3)}; }
Vector ToVector64(const Vector32& v) { return {v.x, v.y, v.z}; }
Matrix ToMatrix64(const Matrix32& m) {
  Matrix r;
  r.off = ToVector64(m.off);
  r.v1 = ToVector64(m.v1);
  r.v2 = ToVector64(m.v2);
  r.v3 = ToVector64(m.v3);
  return r;
}

// The columns are weighted by the point's coordinates and the offset is added, so p is treated as
// a position. A pure direction would have to leave m.off out.
Vector operator*(const Matrix& m, const Vector& p) { return m.off + m.v1 * p.x + m.v2 * p.y + m.v3 * p.z; }

// The product applies b first and a second. The offset of b is a position in a's space and so goes
// through the full transform, while the axes of b are directions and skip a.off.
Matrix Matrix::Mul(const Matrix& a, const Matrix& b) {
  Matrix r;
  r.off = a * b.off;
  r.v1 = a.v1 * b.v1.x + a.v2 * b.v1.y + a.v3 * b.v1.z;
  r.v2 = a.v1 * b.v2.x + a.v2 * b.v2.y + a.v3 * b.v2.z;
  r.v3 = a.v1 * b.v3.x + a.v2 * b.v3.y + a.v3 * b.v3.z;
  return r;
}

Matrix Matrix::Invert(const Matrix& m) {
  const Vector &a = m.v1, &b = m.v2, &c = m.v3;
  // Expanded along the x components of the axes, in this order, so that the
  // exact test against 0 sees the same rounding everywhere.
  const double det = a.x * (b.y * c.z - c.y * b.z) + b.x * (c.y * a.z - a.y * c.z) + c.x * (a.y * b.z - b.y * a.z);
  // Only an exact zero counts as singular. The caller then gets a default matrix and no other sign
  // of failure.
  if (det == 0) return Matrix();
  // Rows of the inverse of the column matrix [a b c]: the cofactors, each
  // divided by the determinant.
  const Vector r0 = Cross(b, c) / det;
  const Vector r1 = Cross(c, a) / det;
  const Vector r2 = Cross(a, b) / det;
  Matrix r;
  // The cofactor vectors are rows but the matrix stores columns, hence the transposition here. The
  // offset below uses these new axes, so it has to be computed after them.
  r.v1 = {r0.x, r1.x, r2.x};
  r.v2 = {r0.y, r1.y, r2.y};
  r.v3 = {r0.z, r1.z, r2.z};
  r.off = Vector() - (r.v1 * m.off.x + r.v2 * m.off.y + r.v3 * m.off.z);
  return r;
}

Matrix MatrixMove(const Vector& v) {
  Matrix m;
  m.off = v;
  return m;
}

Matrix ScaleMatrix(const Vector& v) {
  Matrix m;
  m.v1 = {v.x, 0, 0};
  m.v2 = {0, v.y, 0};
  m.v3 = {0, 0, v.z};
  return m;
}

// Positive w carries the z axis towards y: at a quarter turn v2 is (0, 0, -1) and v3 is (0, 1, 0).
// The Y and Z versions and AnglesToMatrix use the same sense, so a sign changed in one must change
// in all.
Matrix RotationMatrixX(double w) {
  const double c = std::cos(w), s = std::sin(w);
  Matrix m;
  m.v1 = {1, 0, 0};
  m.v2 = {0, c, -s};
  m.v3 = {0, s, c};
  return m;
}

Matrix RotationMatrixY(double w) {
  const double c = std::cos(w), s = std::sin(w);
  Matrix m;
  m.v1 = {c, 0, s};
  m.v2 = {0, 1, 0};
  m.v3 = {-s, 0, c};
  return m;
}

Matrix RotationMatrixZ(double w) {
  const double c = std::cos(w), s = std::sin(w);
  Matrix m;
  m.v1 = {c, -s, 0};
  m.v2 = {s, c, 0};
  m.v3 = {0, 0, 1};
  return m;
}

Matrix AnglesToMatrix(const Vector& r, int32_t order) {
  if (IsZero(r)) return Matrix();
  // The products of the elementary rotations, written out term by term.
  // Order 6 turns by r.x about y (heading), r.y about x (pitch), r.z about z.
  const double cx = std::cos(r.x), sx = std::sin(r.x);
  const double cy = std::cos(r.y), sy = std::sin(r.y);
  const double cz = std::cos(r.z), sz = std::sin(r.z);
  Matrix m;
  // With X, Y and Z as the elementary matrices and the rightmost applied first, order 0 is Z*X*Y,
  // 1 is X*Z*Y, 2 is X*Y*Z, 4 is Y*Z*X and 5 is Z*Y*X. For order 0, v2 shows it: Y leaves the y
  // axis alone, X makes it (0, cx, -sx), and Z turns that into (sz*cx, cz*cx, -sx).
  switch (order) {
    case 0:
      m.v1 = {((cz * cy) + ((sz * sx) * sy)), ((-sz * cy) + ((cz * sx) * sy)), (cx * sy)};
      m.v2 = {(sz * cx), (cz * cx), -sx};
      m.v3 = {((cz * -sy) + ((sz * sx) * cy)), ((-sz * -sy) + ((cz * sx) * cy)), (cx * cy)};
      break;
    case 1:
      m.v1 = {(cz * cy), (((cx * -sz) * cy) + (sx * sy)), (((-sx * -sz) * cy) + (cx * sy))};
      m.v2 = {sz, (cx * cz), (-sx * cz)};
      m.v3 = {(cz * -sy), (((cx * -sz) * -sy) + (sx * cy)), (((-sx * -sz) * -sy) + (cx * cy))};
      break;
    case 2:
      m.v1 = {(cy * cz), (((sx * sy) * cz) + (cx * -sz)), (((cx * sy) * cz) + (-sx * -sz))};
      m.v2 = {(cy * sz), (((sx * sy) * sz) + (cx * cz)), (((cx * sy) * sz) + (-sx * cz))};
      m.v3 = {-sy, (sx * cy), (cx * cy)};
      break;
    case 4:
      m.v1 = {(cy * cz), -sz, (sy * cz)};
      m.v2 = {(((cy * sz) * cx) + (-sy * -sx)), (cz * cx), (((sy * sz) * cx) + (cy * -sx))};
      m.v3 = {(((cy * sz) * sx) + (-sy * cx)), (cz * sx), (((sy * sz) * sx) + (cy * cx))};
      break;
    case 5:
      m.v1 = {(cz * cy), (-sz * cy), sy};
      m.v2 = {((sz * cx) + ((cz * -sy) * -sx)), ((cz * cx) + ((-sz * -sy) * -sx)), (cy * -sx)};
      m.v3 = {((sz * sx) + ((cz * -sy) * cx)), ((cz * sx) + ((-sz * -sy) * cx)), (cy * cx)};
      break;
    case 6:
      m.v1 = {((cx * cz) + ((-sx * -sy) * -sz)), (cy * -sz), ((sx * cz) + ((cx * -sy) * -sz))};
      m.v2 = {((cx * sz) + ((-sx * -sy) * cz)), (cy * cz), ((sx * sz) + ((cx * -sy) * cz))};
      m.v3 = {(-sx * cy), sy, (cx * cy)};
      break;
    // Order 3, which is Y*X*Z, lands here along with any number not listed. It equals order 6 with
    // r.x and r.y exchanged.
    default:
      m.v1 = {((cy * cz) + ((-sy * -sx) * -sz)), (cx * -sz), ((sy * cz) + ((cy * -sx) * -sz))};
      m.v2 = {((cy * sz) + ((-sy * -sx) * cz)), (cx * cz), ((sy * sz) + ((cy * -sx) * cz))};
      m.v3 = {(-sy * cx), sx, (cy * cx)};
      break;

  }
  return m;
}

// Rounding can push a sine just past 1, where std::asin would return NaN, so such values are
// clamped to a quarter turn. A NaN argument fails both comparisons and gives the positive end.
double SafeAsin(double x) {
  if (x > -1 && x < 1) return std::asin(x);
  return x < 0 ? -kHalfPiSingle : kHalfPiSingle;
}

double SafeAcos(double u) {
  if (u >= 1) return 0;
  if (u <= -1) return kPiSingle;
  return std::acos(u);
}

// A vector of length zero comes back unchanged instead of causing a division by zero, so callers
// can still detect it with IsZero.
Vector Normalize(const Vector& v) {
  const double l = Length(v);
  return l == 0 ? v : v * (1 / l);
}

// A length that underflows to 0 gives the zero vector, not the input.
Vector Vector::GetNormalized(const Vector& v) { return Length(v) == 0 ? Vector(0, 0, 0) : Normalize(v); }

// Inverts AnglesToMatrix by reading one angle from the single-sine element of the chosen order and
// the other two from element pairs that share its cosine. Normalising the axes first keeps
// positive scale out of the result.
Vector MatrixToAngles(const Matrix& m, int32_t order) {
  const Vector NX = Normalize(m.v1), NY = Normalize(m.v2), NZ = Normalize(m.v3);
  const double a1 = NX.x, a2 = NX.y, a3 = NX.z;
  const double b1 = NY.x, b2 = NY.y, b3 = NY.z;
  const double c1 = NZ.x, c2 = NZ.y, c3 = NZ.z;
  Vector r;
  // When the middle angle comes within about 0.29 degrees of a quarter turn, the shared cosine is
  // too small for the atan2 pairs. The other two turns then act about the same line, so one is set
  // to 0 and the other takes their combined angle.
  auto small = [](double angle) { return std::fabs(std::cos(angle)) <= 0.005; };
  switch (order) {
    case 0:
      r.x = SafeAsin(-b3);
      if (!small(r.x)) {
        r.y = std::atan2(a3, c3);
        r.z = std::atan2(b1, b2);
      } else {
        // At sx = 1 the elements reduce to a1 = cos(y - z) and a2 = sin(y - z), so t is y - z. At
        // sx = -1 they give t = -(y + z), which is why the sign is turned round and a full turn
        // added.
        const double t = std::atan2(a2, a1);
        r.y = b3 > 0 ? 2 * kPi - t : t;
        r.z = 0;
      }
      return r;
    case 1:
      r.z = SafeAsin(b1);
      if (!small(r.z)) {
        r.x = std::atan2(-b3, b2);
        r.y = std::atan2(-c1, a1);
      } else {
        const double t = std::atan2(a3, -a2);
        r.x = 0;
        r.y = b1 < 0 ? kPi - t : t;
      }
      return r;
    case 2:
      r.y = SafeAsin(-c1);
      if (!small(r.y)) {
        r.x = std::atan2(c2, c3);
        r.z = std::atan2(b1, a1);
      } else {
        const double t = std::atan2(-a2, b2);
        r.x = c1 < 0 ? -t : t;
        r.z = 0;
      }
      return r;
    case 3:
      r.x = SafeAsin(c2);
      if (!small(r.x)) {
        r.y = std::atan2(-c1, c3);
        r.z = std::atan2(-a2, b2);
      } else {
        const double t = std::atan2(b1, a1);
        r.y = c2 < 0 ? -t : t;
        r.z = 0;
      }
      return r;
    case 4:
      r.z = SafeAsin(-a2);
      if (!small(r.z)) {
        r.x = std::atan2(c2, b2);
        r.y = std::atan2(a3, a1);
      } else {
        const double t = std::atan2(c1, b1);
        r.x = a2 > 0 ? t + kPi : t;
        r.y = 0;
      }
      return r;
    case 5:
      r.y = SafeAsin(a3);
      if (!small(r.y)) {
        r.x = std::atan2(-b3, c3);
        r.z = std::atan2(-a2, a1);
      } else {
        const double t = std::atan2(b1, -c1);
        r.x = a3 < 0 ? t - kPi : t;
        r.z = 0;
      }
      return r;
    default: {
      // Here t is the horizontal length of the z axis, the cosine of the pitch. Below the limit
      // the axis is vertical, so heading is fixed at 0 and the bank carries the whole remaining
      // turn.
      const double t = std::sqrt(c1 * c1 + c3 * c3);
      double H, P, B;
      if (t < 0.00001) {
        H = 0;
        const double o = SafeAcos(a1);
        if (c2 > 0) {
          P = kPi / 2;
          B = a3 < 0 ? 2 * kPi - o : o;
        } else {
          P = -kPi / 2;
          B = a3 > 0 ? 2 * kPi - o : o;
        }
      } else {
        const double k = c1 / t;
        // The arcsine covers only half a circle, so the sign of c3 picks the half. A negative
        // heading is then raised by a full turn.
        H = c3 > 0 ? -SafeAsin(k) : SafeAsin(k) + kPi;
        if (H < 0) H += 2 * kPi;
        P = std::atan(c2 / t);
        // Projects the rotated x axis onto the horizontal direction given by H, which yields the
        // cosine of the bank. An arccosine cannot tell the sides apart, so the sign of a2 decides
        // whether B is mirrored to 2 pi - B.
        B = SafeAcos(std::cos(H) * a1 + std::sin(H) * a3);
        if (a2 > 0) B = 2 * kPi - B;
      }
      return {H, P, B};
    }
  }
}

// Each rotation has a second triple: the middle angle becomes pi minus itself and the outer two
// gain pi. Which component is the middle one depends on the order, x for 0 and 3, z for 1 and 4, y
// for the rest.
Vector NearestEquivalentAngles(const Vector& ref, const Vector& r, int32_t order) {
  Vector alt(r.x + kPi, r.y + kPi, r.z + kPi);
  if (order == 0 || order == 3)
    alt.x = kPi - r.x;
  else if (order == 1 || order == 4)
    alt.z = kPi - r.z;
  else
    alt.y = kPi - r.y;
  // Wrapped differences give the shortest way from ref, and the triple with the smaller total
  // wins, a tie keeping r. With ref.x at 350 degrees, r.x at 10 and the rest 0, the difference
  // -340 wraps to 20 and the result is 370, so an animation does not spin back.
  const Vector d(Wrap(r.x - ref.x), Wrap(r.y - ref.y), Wrap(r.z - ref.z));
  const Vector e(Wrap(alt.x - ref.x), Wrap(alt.y - ref.y), Wrap(alt.z - ref.z));
  const double sd = std::fabs(d.x) + std::fabs(d.y) + std::fabs(d.z);
  const double se = std::fabs(e.x) + std::fabs(e.y) + std::fabs(e.z);
  return sd > se ? ref + e : ref + d;
}

// Gives the heading and pitch that turn the z axis onto v under order 6. For (1, 0, 0), k is 1 and
// z is not positive, so H is about 1.5 pi. A zero vector yields a pitch of -pi/2, and H is not
// wrapped.
Vector VectorToAngles(const Vector& v) {
  const double t = std::sqrt(v.x * v.x + v.z * v.z);
  if (t < 0.00001) return {0, v.y > 0 ? kPi / 2 : -kPi / 2, 0};
  const double k = v.x / t;
  const double H = v.z > 0 ? -SafeAsin(k) : SafeAsin(k) + kPi;
  return {H, std::atan(v.y / t), 0};
}

Matrix AxisAngleToMatrix(const Vector& axis, double w) {
  if (IsZero(axis) || w == 0) return Matrix();
  // Half angles build a unit quaternion, which is then expanded into the axes. The axis has to be
  // normalised, or the result would no longer be a pure rotation. For the z axis it matches
  // RotationMatrixZ(w).
  const double s = std::sin(w / 2), c = std::cos(w / 2);
  const Vector n = Normalize(axis);
  const double qx = s * n.x, qy = s * n.y, qz = s * n.z, qw = c;
  Matrix m;
  m.v1 = {1 - 2 * (qy * qy + qz * qz), 2 * (qx * qy - qz * qw), 2 * (qx * qz + qy * qw)};
  m.v2 = {2 * (qx * qy + qz * qw), 1 - 2 * (qx * qx + qz * qz), 2 * (qy * qz - qx * qw)};
  m.v3 = {2 * (qx * qz - qy * qw), 2 * (qy * qz + qx * qw), 1 - 2 * (qx * qx + qy * qy)};
  return m;
}

void MatrixToAxisAngle(const Matrix& m, Vector* axis, double* angle) {
  const Vector NX = Normalize(m.v1), NY = Normalize(m.v2), NZ = Normalize(m.v3);
  *angle = SafeAcos((NX.x + NY.y + NZ.z - 1) * 0.5);
  *axis = Normalize(Vector(NY.z - NZ.y, NZ.x - NX.z, NX.y - NY.x));
  if (IsZero(*axis)) {
    *axis = {0, 1, 0};
    *angle = 0;
  }
}

bool IsOrthogonal(const Matrix& m) {
  return Dot(m.v1, m.v2) < 0.01 && Dot(m.v1, m.v3) < 0.01 && Dot(m.v2, m.v3) < 0.01;
}

bool IsOrthogonalEqualScale(const Matrix& m) {
  return IsOrthogonal(m) && std::fabs(Length(m.v1) - Length(m.v2)) < 0.01 &&
         std::fabs(Length(m.v2) - Length(m.v3)) < 0.01;
}

// Equals the determinant times the transposed inverse, with no division, so it also works for
// singular input. That makes it suitable for carrying surface normals, whose length must be
// restored afterwards.
Matrix CrossMatrix(const Matrix& m) {
  Matrix r;
  r.off = {0, 0, 0};
  r.v1 = Cross(m.v2, m.v3);
  r.v2 = Cross(m.v3, m.v1);
  r.v3 = Cross(m.v1, m.v2);
  return r;
}

Matrix RepairMatrix(const Matrix& m) {
  const bool z1 = IsZero(m.v1), z2 = IsZero(m.v2), z3 = IsZero(m.v3);
  const int zeros = int(z1) + int(z2) + int(z3);
  if (zeros == 0) return m;
  Matrix r;
  if (zeros == 1) {
    Vector X = Normalize(m.v1), Y = Normalize(m.v2), Z = Normalize(m.v3);
    if (z1) {
      X = Cross(Z, Y);
      if (IsZero(X)) X = {1, 0, 0};
    } else if (z2) {
      Y = Cross(Z, X);
      // If the two surviving axes are parallel their cross product is zero, and a unit axis takes
      // its place.
      if (IsZero(Y)) Y = {0, 1, 0};
    } else {
      Z = Cross(X, Y);
      if (IsZero(Z)) Z = {0, 0, 1};
    }
    Matrix t;
    t.v1 = X;
    t.v2 = Y;
    t.v3 = Z;
    r = CrossMatrix(t);
  }
  // Surviving axes get their original length back, while a rebuilt one keeps the length it has in
  // r. With two or three axes missing, r is still the default matrix, so a survivor contributes
  // only its length and not its direction.
  if (!z1) r.v1 = Normalize(r.v1) * Length(m.v1);
  if (!z2) r.v2 = Normalize(r.v2) * Length(m.v2);
  if (!z3) r.v3 = Normalize(r.v3) * Length(m.v3);
  r.off = m.off;
  return r;
}

// Returns the perpendicular from the line to q; dir need not be a unit vector because t is divided
// by its squared length. With p0 at the origin, dir (2, 0, 0) and q (3, 4, 0), t is 1.5 and the
// result (0, 4, 0).
Vector PointLineOffset(const Vector& p0, const Vector& dir, const Vector& q) {
  const double d = Dot(dir, dir);
  if (d == 0) return {0, 0, 0};
  const double t = Dot(dir, q - p0) / d;
  return q - (p0 + dir * t);
}

// The normal must have unit length, but its sign does not matter: (1, -1, 0) against (0, 1, 0)
// gives (1, 1, 0).
Vector ReflectVector(const Vector& v, const Vector& n) { return v - n * (2 * Dot(v, n)); }

// ---------------------------------------------------------------------------

void Random::Step() {
  uint32_t s = static_cast<uint32_t>(seed_);
  // Unsigned arithmetic makes the overflow wrap in a defined way, and the mask keeps the seed
  // non-negative. Seed 0 moves on to 69069. Any change here alters each sequence that depends on a
  // stored seed.
  s = (s + 1u) * 69069u;
  seed_ = static_cast<int32_t>(s & 0x7FFFFFFFu);
}

double Random::NextUniform() {
  Step();
  // The divisor is 2^31 + 1, larger than the biggest seed, so the result stays below 1.
  return seed_ / 2147483649.0;
}

double Random::NextSignedUniform() {
  Step();
  return seed_ / 2147483649.0 * 2 - 1;
}

double Random::Gaussian() {
  if (hasSpare_) {
    hasSpare_ = 0;
    return spare_;
  }
  double u, v, s;
  do {
    u = NextSignedUniform();
    v = NextSignedUniform();
    s = u * u + v * v;
  } while (!(s > 0 && s < 1));
  const double f = std::sqrt(-2 * std::log(s) / s);
  spare_ = f * u;
  hasSpare_ = 1;
  return f * v;
}

// Mean 0.5 with deviation 0.09, not clamped to 0..1. The signed version is the same value doubled
// less 1.
double Random::NextGaussianCentred() { return Gaussian() * 0.09 + 0.5; }
double Random::NextGaussianSigned() { return Gaussian() * 0.18; }

// ---------------------------------------------------------------------------

void RGBToHSV(double r, double g, double b, double* h, double* s, double* v) {
  const double mx = std::fmax(r, std::fmax(g, b));
  const double mn = std::fmin(r, std::fmin(g, b));
  // Saturation below 0.001 is treated as grey, the same limit HSVToRGB uses, which also avoids
  // dividing by a tiny d.
  if (mx > 0 && 1 - mn / mx >= 0.001) {
    *s = 1 - mn / mx;
    *v = mx;
    const double d = mx - mn;
    double hue;
    if (r == mx)
      hue = (g - b) / d;
    else if (g == mx)
      hue = (b - r) / d + 2;
    else
      hue = (r - g) / d + 4;
    hue /= 6;
    // Reds leaning to blue come out negative: (1, 0, 0.5) gives -0.5 / 6, which becomes about
    // 0.917.
    if (hue < 0) hue += 1;
    *h = hue;
    return;
  }
  *h = *s = 0;
  *v = mx > 0 ? mn : 0;
}

void HSVToRGB(double h, double s, double v, double* r, double* g, double* b) {
  if (s < 0.001) {
    *r = *g = *b = v;
    return;
  }
  if (h == 1) h = 0;
  // The whole part picks one of six hue sectors and f is the position inside it. With h 0.25, s
  // 0.5 and v 0.8, i is 1 and f 0.5, giving (0.6, 0.8, 0.4).
  const double i = std::floor(6 * h);
  const double f = 6 * h - i;
  const double p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
  switch (static_cast<int>(i)) {
    case 1:
      *r = q, *g = v, *b = p;
      break;
    case 2:
      *r = p, *g = v, *b = t;
      break;
    case 3:
      *r = p, *g = q, *b = v;
      break;
    case 4:
      *r = t, *g = p, *b = v;
      break;
    case 5:
      *r = v, *g = p, *b = q;
      break;
    default:
      *r = v, *g = t, *b = p;
      break;
  }
}

void RGBToHSL(double r, double g, double b, double* h, double* s, double* l) {
  const double mx = std::fmax(r, std::fmax(g, b));
  const double mn = std::fmin(r, std::fmin(g, b));
  *l = (mx + mn) / 2;
  if (*l <= 0 || mx - mn <= 0) {
    *h = *s = 0;
    return;
  }
  const double d = mx - mn;
  if (*l <= 0.5) {
    *s = d / (mx + mn);
  } else {
    // The divisor reaches 0 only for channels above 1, such as a maximum of 1.5 with a minimum of
    // 0.5.
    const double div = 2 - mx - mn;
    *s = div == 0 ? d : d / div;
  }
  // The hue lies above 0 and at most 1, so pure red gives 1 and not 0. HSLToRGB maps both to red.
  double hue;
  if (r == mx)
    hue = g == mn ? 5 + (mx - b) / d : 1 - (mx - g) / d;
  else if (g == mx)
    hue = b == mn ? 1 + (mx - r) / d : 3 - (mx - b) / d;
  else
    hue = r == mn ? 3 + (mx - g) / d : 5 - (mx - r) / d;
  *h = hue / 6;
}

void HSLToRGB(double h, double s, double l, double* r, double* g, double* b) {
  const double m2 = l <= 0.5 ? l * (1 + s) : l + s - l * s;
  const double m1 = 2 * l - m2;
  if (s == 0 || h * 360 == -1) {
    *r = *g = *b = l;
    return;
  }
  // Each channel reads the same ramp shifted by 120 degrees: up to 60, flat to 180, down to 240,
  // then low. One correction by 360 is enough for h in 0..1. At 30 degrees, full saturation and l
  // 0.5, the result is (1, 0.5, 0).
  auto C = [&](double x) {
    if (x > 360)
      x -= 360;
    else if (x < 0)
      x += 360;
    if (x < 60) return m1 + (m2 - m1) * x / 60;
    if (x < 180) return m2;
    if (x < 240) return m1 + (m2 - m1) * (240 - x) / 60;
    return m1;
  };
  *r = C(h * 360 + 120);
  *g = C(h * 360);
  *b = C(h * 360 - 120);
}

}  // namespace Tessera
