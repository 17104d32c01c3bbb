// Vectors, matrices, rotations, random numbers and colour models of the
// scene-file library.
#pragma once

#include <cstdint>

namespace Tessera {

struct Vector {
  double x = 0, y = 0, z = 0;
  Vector() = default;
  Vector(double ax, double ay, double az) : x(ax), y(ay), z(az) {}
  bool operator==(const Vector& o) const { return x == o.x && y == o.y && z == o.z; }
  bool operator!=(const Vector& o) const { return !(*this == o); }
  // The vector divided by its length; (0, 0, 0) when the length is 0.
  static Vector GetNormalized(const Vector& v);
};

struct Vector32 {
  float x = 0, y = 0, z = 0;
  // v scaled to length 1 in single precision; (0, 0, 0) for a zero length.
  static Vector32 GetNormalized(const Vector32& v);
};

Vector operator+(const Vector& a, const Vector& b);
Vector operator-(const Vector& a, const Vector& b);
Vector operator*(const Vector& a, double s);
Vector operator*(double s, const Vector& a);
Vector operator/(const Vector& a, double s);
double Dot(const Vector& a, const Vector& b);
Vector Cross(const Vector& a, const Vector& b);
double Length(const Vector& v);

// An affine matrix: a point p maps to off + p.x·v1 + p.y·v2 + p.z·v3.
struct Matrix {
  Vector off{0, 0, 0};
  Vector v1{1, 0, 0};
  Vector v2{0, 1, 0};
  Vector v3{0, 0, 1};
  // a·b applied to a point: b acts first.
  static Matrix Mul(const Matrix& a, const Matrix& b);
  // The identity for a singular matrix (determinant exactly 0).
  static Matrix Invert(const Matrix& m);
  // All twelve numbers exactly equal: a NaN never compares equal.
  static bool Equal(const Matrix& a, const Matrix& b) {
    return a.off == b.off && a.v1 == b.v1 && a.v2 == b.v2 && a.v3 == b.v3;
  }
  bool operator==(const Matrix& o) const { return Equal(*this, o); }
  bool operator!=(const Matrix& o) const { return !Equal(*this, o); }
};

struct Matrix32 {
  Vector32 off, v1, v2, v3;
};

Vector32 ToVector32(const Vector& v);
Matrix32 ToMatrix32(const Matrix& m);
Vector ToVector64(const Vector32& v);
Matrix ToMatrix64(const Matrix32& m);

inline Matrix operator*(const Matrix& a, const Matrix& b) { return Matrix::Mul(a, b); }
Vector operator*(const Matrix& m, const Vector& p);
inline Matrix MatrixInverse(const Matrix& m) { return Matrix::Invert(m); }

Matrix MatrixMove(const Vector& v);
Matrix ScaleMatrix(const Vector& v);
Matrix RotationMatrixX(double w);
Matrix RotationMatrixY(double w);
Matrix RotationMatrixZ(double w);

Matrix AnglesToMatrix(const Vector& r, int32_t order);
Vector MatrixToAngles(const Matrix& m, int32_t order);
Vector NearestEquivalentAngles(const Vector& ref, const Vector& r, int32_t order);
Vector VectorToAngles(const Vector& v);
Matrix AxisAngleToMatrix(const Vector& axis, double w);
void MatrixToAxisAngle(const Matrix& m, Vector* axis, double* angle);
bool IsOrthogonal(const Matrix& m);
bool IsOrthogonalEqualScale(const Matrix& m);
Matrix CrossMatrix(const Matrix& m);
Matrix RepairMatrix(const Matrix& m);
double SafeAsin(double x);
double SafeAcos(double x);
Vector Normalize(const Vector& v);
Vector PointLineOffset(const Vector& p0, const Vector& dir, const Vector& q);
Vector ReflectVector(const Vector& v, const Vector& n);

class Random {
 public:
  void Init(int32_t seed) {
    seed_ = seed;
    hasSpare_ = 0;
  }
  // The names the range colours draw with.
  void SetSeed(int32_t seed) { Init(seed); }
  double Get01() { return NextUniform(); }
  double NextUniform();
  double NextSignedUniform();
  double NextGaussianCentred();
  double NextGaussianSigned();
  int32_t GetSeed() const { return seed_; }

 private:
  void Step();
  double Gaussian();
  int32_t seed_ = 100;
  int32_t hasSpare_ = 0;
  double spare_ = 0;
};

void RGBToHSV(double r, double g, double b, double* h, double* s, double* v);
void HSVToRGB(double h, double s, double v, double* r, double* g, double* b);
void RGBToHSL(double r, double g, double b, double* h, double* s, double* l);
void HSLToRGB(double h, double s, double l, double* r, double* g, double* b);

}  // namespace Tessera
