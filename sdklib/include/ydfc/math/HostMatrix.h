// Routines on the host's TransformMatrix (basis rows U, V, W, then the offset
// O; p maps to p.x U + p.y V + p.z W + O, and "A then B" applies A first),
// the full 4x4 form, and local frames. Angles are degrees; an axis code is
// 1 = x, 2 = y, 3 = z.
#pragma once

#include "HostTypes.h"

namespace YDFC::Math {

// Transforming points and vectors. The inverse forms dot with the basis rows,
// which inverts an orthonormal basis.
void HostMatrixTransformPoint(const WorldPt3& p, const TransformMatrix& m, WorldPt3& out);
void HostMatrixInverseTransformPoint(const WorldPt3& p, const TransformMatrix& m, WorldPt3& out);
void HostMatrixTransformVector(const WorldPt3& v, const TransformMatrix& m, WorldPt3& out);
void HostMatrixInverseTransformVector(const WorldPt3& v, const TransformMatrix& m, WorldPt3& out);
void HostMatrixTransformPoint3DTo2D(const WorldPt3& p, const TransformMatrix& m, WorldPt& out);
void HostMatrixInverseTransformPoint2D(const WorldPt& p, const TransformMatrix& m, WorldPt& out);
void HostMatrixInverseTransformVector2D(const WorldPt& v, const TransformMatrix& m, WorldPt& out);

// Building and combining.
void HostMatrixSetIdentityAll(TransformMatrix& m);
// The module-wide identity.
const TransformMatrix* HostMatrixIdentity();
void HostMatrixSetScale(TransformMatrix& m, double s);
void HostMatrixTranslate(TransformMatrix& m, double dx, double dy, double dz);
// out = A then B; basis numbers within 1e-13 of 0 become exactly 0. out may
// be A or B.
void HostMatrixMultiply(TransformMatrix& out, const TransformMatrix& a, const TransformMatrix& b);
// Counter-clockwise seen from the positive end of the axis; O = 0.
void HostMatrixSetAxisRotation(int code, double degrees, TransformMatrix& m);
// About a unit axis, counter-clockwise (right-hand rule); O = 0.
void HostMatrixSetRotationAboutAxis(const WorldPt3& axis, double degrees, TransformMatrix& m);
void HostMatrixRotateAroundPoint(int code, double degrees, const WorldPt3& pivot, TransformMatrix& m);
// m = m then a rotation about z around the pivot.
void HostMatrixAppendRotationAroundPoint2D(double degrees, const WorldPt& pivot, TransformMatrix& m);
// Code 2 mirrors x about the vertical through the pivot, code 1 mirrors y;
// any other code gives the identity.
void HostMatrixMirrorAroundPoint(int code, const WorldPt& pivot, TransformMatrix& m);
// Up to three axis rotations about a pivot; code 0 skips a rotation. With
// replace m becomes the rotation, otherwise m then the rotation.
void HostMatrixRotateEulerAroundPoint(TransformMatrix& m, int code1, int code2, int code3, double angle1,
                                      double angle2, double angle3, const WorldPt3& pivot, bool replace);
// out = the inverse; a copy of m when m is singular.
void HostMatrixInvert(const TransformMatrix& m, TransformMatrix& out);

// Bases and frames.
void HostMatrixOrthonormalize(TransformMatrix& m);
// Keeps the row of the code and rebuilds the other two from it; any other
// code sets the basis to 1e100.
void HostMatrixOrthonormalizeKeeping(TransformMatrix& m, int code);
void HostMatrixGetColumns(const TransformMatrix& m, WorldPt3& c0, WorldPt3& c1, WorldPt3& c2);
void HostMatrixSetColumns(const WorldPt3& c0, const WorldPt3& c1, const WorldPt3& c2, TransformMatrix& m);
// Turns a and b (and c) into a right-handed orthonormal triple keeping the
// direction of a (or of b with keepSecond); false for zero or nearly
// parallel inputs.
bool MakeOrthonormalAxes(WorldPt3& a, WorldPt3& b, WorldPt3& c, bool keepSecond);
// Bases whose named axes follow u and v; m untouched on false.
bool HostMatrixSetAxesZX(const WorldPt3& u, const WorldPt3& v, TransformMatrix& m);
bool HostMatrixSetAxesZY(const WorldPt3& u, const WorldPt3& v, TransformMatrix& m);
bool HostMatrixSetAxesXY(const WorldPt3& u, const WorldPt3& v, TransformMatrix& m);
// The basis turned so that its third row points straight up.
void HostMatrixLevel(TransformMatrix& out, const TransformMatrix& m);

// Inspection.
bool HostMatrixIsMirrored(const TransformMatrix& m);
bool IsLeftHandedTriple(const WorldPt3& u, const WorldPt3& v, const WorldPt3& w);
// Angles in [0, 360].
void HostMatrixGetEulerAngles(const TransformMatrix& m, double& ax, double& ay, double& az);
// Angles in (-180, 180]; a mirrored basis has the row of the code negated
// first.
void HostMatrixGetRotationAngles(const TransformMatrix& m, int code, double& ax, double& ay, double& az,
                                 bool& mirrored);
void HostMatrixGetRotationAngles3(const TransformMatrix& m, double& ax, double& ay, double& az, bool& mirrored);
void HostMatrixGetZAngle2(const TransformMatrix& m, double& az, bool& mirrored);
void HostMatrixGetZAngle1(const TransformMatrix& m, double& az, bool& mirrored);

// Sixteen doubles in row order with the row convention of TransformMatrix:
// rows 0-2 the basis, row 3 the translation, an affine fourth column
// (0, 0, 0, 1).
struct Matrix4x4 {
  double m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
};
static_assert(sizeof(Matrix4x4) == 128);

void Matrix4x4SetIdentity(Matrix4x4& m);
void Matrix4x4FromHostMatrix(const TransformMatrix& t, Matrix4x4& m);
void Matrix4x4ToHostMatrix(const Matrix4x4& m, TransformMatrix& t);
// The same conversions with the output first.
inline void Matrix4x4FromHostMatrix(Matrix4x4& m, const TransformMatrix& t) { Matrix4x4FromHostMatrix(t, m); }
inline void Matrix4x4ToHostMatrix(TransformMatrix& t, const Matrix4x4& m) { Matrix4x4ToHostMatrix(m, t); }
void Matrix4x4TransformPoint(const WorldPt3& p, const Matrix4x4& m, WorldPt3& out);
void Matrix4x4InverseTransformPoint(const WorldPt3& p, const Matrix4x4& m, WorldPt3& out);
inline void Matrix4x4InverseTransformPoint(WorldPt3& out, const WorldPt3& p, const Matrix4x4& m) {
  Matrix4x4InverseTransformPoint(p, m, out);
}
void Matrix4x4TransformVector(const WorldPt3& v, const Matrix4x4& m, WorldPt3& out);
void Matrix4x4InverseTransformVector(const WorldPt3& v, const Matrix4x4& m, WorldPt3& out);
// out = A x B (A applied first); out may be A or B.
void Matrix4x4Multiply(const Matrix4x4& a, const Matrix4x4& b, Matrix4x4& out);
inline void Matrix4x4Product(Matrix4x4& out, const Matrix4x4& a, const Matrix4x4& b) { Matrix4x4Multiply(a, b, out); }
void Matrix4x4SetAxisRotation(int code, double degrees, Matrix4x4& m);
void Matrix4x4SetRotationAboutAxis(const WorldPt3& axis, double degrees, Matrix4x4& m);
void Matrix4x4Orthonormalize(Matrix4x4& m);
void Matrix4x4SetColumns(const WorldPt3& c0, const WorldPt3& c1, const WorldPt3& c2, Matrix4x4& m);
// The affine inverse; a singular matrix leaves out untouched. out may be m.
void Matrix4x4InvertAffine(const Matrix4x4& m, Matrix4x4& out);

// A coordinate system in space: origin, then the Z, X and Y axes (expected
// orthonormal and right-handed; nothing here checks).
struct LocalFrame {
  WorldPt3 origin{0, 0, 0};
  WorldPt3 zAxis{0, 0, 1};
  WorldPt3 xAxis{1, 0, 0};
  WorldPt3 yAxis{0, 1, 0};
};
static_assert(sizeof(LocalFrame) == 96);

// A frame with its world-to-local matrix.
struct LocalFrameMatrix {
  LocalFrame frame;
  TransformMatrix toLocal;
};
static_assert(sizeof(LocalFrameMatrix) == 192);

// A frame with its world-to-local matrix and the inverse.
struct LocalFrameMatrices {
  LocalFrame frame;
  TransformMatrix toLocal;
  TransformMatrix toWorld;
};
static_assert(sizeof(LocalFrameMatrices) == 288);

// World to frame: p maps to ((p - origin).X, (p - origin).Y, (p - origin).Z).
void HostMatrixFromFrame(const LocalFrame& frame, TransformMatrix& m);
// The frame of a world-to-local matrix.
void HostMatrixToFrame(const TransformMatrix& m, LocalFrame& frame);
void LocalFrameMatrixInit(LocalFrameMatrix& r);
void LocalFrameMatrixFromHostMatrix(LocalFrameMatrix& r, const TransformMatrix& m);
void LocalFrameMatricesInit(LocalFrameMatrices& r);
// The frame and its world-to-local matrix; the inverse is not written.
void LocalFrameMatricesSetFrame(LocalFrameMatrices& r, const LocalFrame& frame);
void LocalFrameMatricesFromFrame(LocalFrameMatrices& r, const LocalFrame& frame);
void LocalFrameMatricesFromFrameMatrix(LocalFrameMatrices& r, const LocalFrameMatrix& source);
void LocalFrameMatricesFromHostMatrix(LocalFrameMatrices& r, const TransformMatrix& m);
// A singular matrix leaves the inverse equal to the world-to-local matrix.
void LocalFrameMatricesUpdateInverse(LocalFrameMatrices& r);

}  // namespace YDFC::Math
