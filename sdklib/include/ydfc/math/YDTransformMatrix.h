// The SDK's affine transform of 3D space over the host's TransformMatrix: a
// point p maps to p.x U + p.y V + p.z W + O. Angles are degrees.
#pragma once

#include <cstdint>
#include <vector>

#include "HostTypes.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPoint3D.h"

namespace YDFC::Math {

class YDTransformMatrix {
 public:
  YDTransformMatrix() = default;
  // byRows clear: the vectors are U, V, W; set: they are the columns.
  YDTransformMatrix(const YDPoint3D& u, const YDPoint3D& v, const YDPoint3D& w, bool byRows);
  YDTransformMatrix(const YDPoint3D& u, const YDPoint3D& v, const YDPoint3D& w, const YDPoint3D& offset, bool byRows);
  explicit YDTransformMatrix(const YDPoint3D& offset);
  YDTransformMatrix(double sx, double sy, double sz);
  explicit YDTransformMatrix(const TransformMatrix& hostMatrix) : fMatrix(hostMatrix) {}
  YDTransformMatrix(const YDTransformMatrix& other) = default;
  YDTransformMatrix& operator=(const YDTransformMatrix& other) = default;
  virtual ~YDTransformMatrix() = default;

  // Every number within 1e-4 of the other's (strict).
  bool operator==(const YDTransformMatrix& other) const;
  bool operator!=(const YDTransformMatrix& other) const { return !(*this == other); }
  bool IsIdentity() const;
  // The basis determinant is below 1e-4 (so every mirrored basis).
  bool IsSingularOrMirrored() const;

  void SetIdentity();
  void SetAxes(const YDPoint3D& u, const YDPoint3D& v, const YDPoint3D& w, bool byRows);
  void SetAxes(const YDPoint3D& u, const YDPoint3D& v, const YDPoint3D& w, const YDPoint3D& offset, bool byRows);
  void SetTranslation(const YDPoint3D& offset);
  void SetScale(double sx, double sy, double sz);
  void SetOffset(double x, double y, double z);
  void SetOffset(const YDPoint3D& pt) { SetOffset(pt.x, pt.y, pt.z); }
  void SetUVector(const YDPoint3D& v) { SetRow(0, v); }
  void SetVVector(const YDPoint3D& v) { SetRow(1, v); }
  void SetWVector(const YDPoint3D& v) { SetRow(2, v); }
  void SetUVector(double x, double y, double z) { SetRow(0, {x, y, z}); }
  void SetVVector(double x, double y, double z) { SetRow(1, {x, y, z}); }
  void SetWVector(double x, double y, double z) { SetRow(2, {x, y, z}); }
  YDPoint3D GetUVector() const { return GetRow(0); }
  YDPoint3D GetVVector() const { return GetRow(1); }
  YDPoint3D GetWVector() const { return GetRow(2); }
  YDPoint3D GetOffset() const { return GetRow(3); }
  void SwapUAndV();
  // The twelve doubles, for host routines.
  TransformMatrix* GetHostMatrix() { return &fMatrix; }
  const TransformMatrix* GetHostMatrix() const { return &fMatrix; }

  // A rotation about the axis that turns points clockwise seen from the
  // axis tip (the transpose of the usual matrix); O = 0.
  void SetRotationAboutAxis(double degrees, const YDPoint3D& axis);
  // A basis whose first row is the unit normal; O unchanged.
  void SetFromNormal(const YDPoint3D& normal);
  void GetEulerAngles(YDPoint3D& angles, bool& mirrored) const;
  void SetFromEulerAngles(const YDPoint3D& angles, bool mirrored);

  // This transform followed by the other.
  YDTransformMatrix& operator*=(const YDTransformMatrix& other);
  YDTransformMatrix operator*(const YDTransformMatrix& other) const;
  // A singular basis is transposed and the offset kept.
  void Invert();
  YDTransformMatrix GetInverse() const;

  void Translate(double dx, double dy, double dz);
  void Translate(const YDPoint3D& v) { Translate(v.x, v.y, v.z); }
  // A move in the local frame.
  void TranslateLocal(double x, double y, double z);
  void TranslateLocal(const YDPoint3D& v) { TranslateLocal(v.x, v.y, v.z); }
  // Counter-clockwise about the world axes, applied after this transform.
  void RotateWorldX(double degrees);
  void RotateWorldY(double degrees);
  void RotateWorldZ(double degrees);
  // Counter-clockwise about the local axes, applied before this transform.
  void RotateLocalX(double degrees);
  void RotateLocalY(double degrees);
  void RotateLocalZ(double degrees);
  void RotateAroundPoint(const YDPoint3D& pivot, double ax, double ay, double az);
  void ScaleWorld(double sx, double sy, double sz);
  void ScaleAboutPoint(const YDPoint3D& pivot, double sx, double sy, double sz);

  // The forward map, and the inverse ((p - O).U, (p - O).V, (p - O).W), which
  // undoes it only for an orthonormal basis.
  YDPoint2D TransformPoint2D(const YDPoint2D& p) const;
  YDPoint3D TransformPoint(const YDPoint3D& p) const;
  YDPoint2D TransformXY(double x, double y) const { return TransformPoint2D(YDPoint2D(x, y)); }
  YDPoint3D TransformXYZ(double x, double y, double z) const { return TransformPoint(YDPoint3D(x, y, z)); }
  // The input's z is taken as 0.
  YDPoint2D InverseTransformPoint2D(const YDPoint2D& p) const;
  YDPoint3D InverseTransformPoint(const YDPoint3D& p) const;
  void TransformPoint2DInPlace(double& x, double& y) const;
  void TransformPoint2DInPlace(YDPoint2D& p) const { TransformPoint2DInPlace(p.x, p.y); }
  void TransformPointInPlace(YDPoint3D& p) const { p = TransformPoint(p); }
  void InverseTransformPoint2DInPlace(double& x, double& y) const;
  void InverseTransformPoint2DInPlace(YDPoint2D& p) const { InverseTransformPoint2DInPlace(p.x, p.y); }
  void InverseTransformPointInPlace(YDPoint3D& p) const { p = InverseTransformPoint(p); }
  void TransformPoints2D(std::vector<YDPoint2D>& points) const;
  void TransformPoints(std::vector<YDPoint3D>& points) const;
  void InverseTransformPoints2D(std::vector<YDPoint2D>& points) const;
  void InverseTransformPoints(std::vector<YDPoint3D>& points) const;

  // m[b][j]*m[a][i] - m[b][i]*m[a][j] of the 3x3 basis.
  double Minor2x2(int a, int b, int i, int j) const;

  // The affine transform that carries s0, s1, s2 onto t0, t1, t2 (and the
  // source triangle's normal onto the target's); the identity on false.
  bool SetFromPointPairs(const YDPoint3D& s0, const YDPoint3D& s1, const YDPoint3D& s2, const YDPoint3D& t0,
                         const YDPoint3D& t1, const YDPoint3D& t2);
  // Maps three plane points, in the plane's own frame, onto three scaled 2D
  // targets; the result maps plane-frame coordinates.
  bool SetFromPlanarPointPairs(double sx, double sy, const YDPoint3D& p0, const YDPoint3D& p1, const YDPoint3D& p2,
                               double u0, double w0, double u1, double w1, double u2, double w2);

 private:
  YDPoint3D GetRow(int r) const { return {fMatrix.mat[r][0], fMatrix.mat[r][1], fMatrix.mat[r][2]}; }
  void SetRow(int r, const YDPoint3D& v);

  TransformMatrix fMatrix;
};

// Crout's LU decomposition with implicit scaled partial pivoting; false when
// a row or a pivot is below the threshold.
bool LUDecompose4(const double a[4][4], double lu[4][4], int32_t permutation[4], double& parity, double threshold);
// Solves with the factors; rhs is left unchanged.
void LUBackSubstitute4(const double lu[4][4], const int32_t permutation[4], const double rhs[4], double solution[4]);
// SetFromPointPairs on a plain host matrix.
bool HostMatrixFromThreePoints(TransformMatrix& m, const WorldPt3& s0, const WorldPt3& s1, const WorldPt3& s2,
                               const WorldPt3& t0, const WorldPt3& t1, const WorldPt3& t2);

}  // namespace YDFC::Math
