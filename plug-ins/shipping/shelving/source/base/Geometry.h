// The furniture module's plane geometry over the SDK's: tolerance
// comparisons, the outline type RJPolygon2D with its queries and edits, the
// placement RJTransformMatrix, and placed outlines (Path2DGeometry).
#pragma once

#include <cstdint>
#include <vector>

#include "ydfc/math/YDLine2D.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDRectangle2D.h"
#include "ydfc/math/YDTransformMatrix.h"

namespace Shelving {

using YDFC::Math::YDLine2D;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDRectangle2D;
using YDFC::Math::YDTransformMatrix;

namespace RJCompare {
// Within eps of each other when one is within eps of zero, otherwise within
// eps times the larger magnitude.
bool Equal(double a, double b, double eps);
inline bool Less(double a, double b, double eps) { return !Equal(a, b, eps) && a < b; }
inline bool Greater(double a, double b, double eps) { return !Equal(a, b, eps) && a > b; }
inline bool LessOrEqual(double a, double b, double eps) { return Equal(a, b, eps) || a < b; }
inline bool GreaterOrEqual(double a, double b, double eps) { return Equal(a, b, eps) || a > b; }
bool IsZero(double a, double eps);
inline bool IsNegative(double a, double eps) { return !IsZero(a, eps) && a < 0; }
inline bool IsPositive(double a, double eps) { return !IsZero(a, eps) && a > 0; }
}  // namespace RJCompare

class RJPolygon2D : public YDPolygon2D {
 public:
  RJPolygon2D() = default;
  RJPolygon2D(const YDPolygon2D& other) : YDPolygon2D(other) {}
  ~RJPolygon2D() override = default;

  static RJPolygon2D MakeRectangle(double x1, double x2, double y1, double y2);
  static RJPolygon2D MakeRectangleAtOrigin(double width, double height);
  static RJPolygon2D CopyWithoutRepeatedCorners(const YDPolygon2D& source);
  RJPolygon2D CopyHead(size_t count) const;
  RJPolygon2D CopyTail(size_t index) const;
  void AppendVertices(const YDPolygon2D& source);
  void Assign(const YDPolygon2D& source);
  static void AppendPath(YDPolygon2D& dst, const YDPolygon2D& src);

  double GetVertexRadius(size_t i) const;
  bool AllVerticesOfKind(int32_t kind) const;
  bool AllCornerVertices() const { return AllVerticesOfKind(YDFC::Math::kVertexCorner); }
  bool AllArcVertices() const { return AllVerticesOfKind(YDFC::Math::kVertexArc); }
  size_t CountVerticesOfKind(int32_t kind) const;
  bool HasArcVertex() const { return CountVerticesOfKind(YDFC::Math::kVertexArc) > 0; }
  void RemoveVerticesOfKind(int32_t kind);
  size_t IndexOfFirstCorner() const;
  bool AllVisible() const;
  bool NoneVisible() const;
  std::vector<int64_t> HiddenVertexIndices() const;

  int64_t NextIndex(size_t i) const;
  size_t PreviousIndex(size_t i) const;
  bool HasVertexAt(const YDPoint2D& point) const;
  size_t NearestVertexIndex(const YDPoint2D& point) const;
  YDPoint2D NearestVertex(const YDPoint2D& point) const;
  YDPoint2D VertexNearestBoundsCorner() const;
  bool SameVertices(const YDPolygon2D& other) const;
  bool HasSameOrientation(const YDPolygon2D& other) const { return IsClockwise() == other.IsClockwise(); }
  YDPoint2D EdgeDirection(size_t i) const;
  // The edges at a point: at a vertex the edge arriving there, then the one
  // leaving it; elsewhere the nearest edge alone.
  std::vector<int32_t> LocateOnOutline(const YDPoint2D& point) const;
  // The first edge at the point, -1 for none.
  int32_t EdgeIndexAtPoint(const YDPoint2D& point) const;
  // The vertex after the last edge at the point (n becomes 0), -1 for none.
  int32_t IndexAfterPoint(const YDPoint2D& point) const;
  bool PointsShareEdge(const YDPoint2D& p, const YDPoint2D& q) const;
  // The vertex points met going clockwise from p to q.
  std::vector<YDPoint2D> PathBetween(const YDPoint2D& p, const YDPoint2D& q) const;

  bool IsDegenerate() const;
  bool SelfIntersects() const;
  bool Overlaps(const RJPolygon2D& other) const;
  bool LineCrossesInterior(const YDLine2D& line) const;
  bool BoundsTouch(const YDPolygon2D& other) const;
  bool ContainsPoint(const YDPoint2D& point) const;
  bool IsRectangle() const;
  // Four arcs of one radius on equal edges, or the same started in the
  // middle of a side (six vertices, the last on the first); exact compares.
  bool IsCircle() const;
  void RotateStart(size_t k);
  void StartAtFirstCorner();
  // This outline takes other's orientation, start vertex and hidden edges.
  void AlignTo(const RJPolygon2D& other);
  // Starts at the vertex nearest other's first point when this has a vertex
  // there.
  void StartAtVertexOf(const RJPolygon2D& other);
  // Hides every edge running in the direction of one of other's hidden
  // edges (the rest become visible) and takes other's closed flag.
  void CopyHiddenEdges(const RJPolygon2D& other);
  // Removes this outline's corner vertices, then answers a copy of what
  // remains with a visible corner at the middle of every edge (the closing
  // edge's first).
  RJPolygon2D InsertEdgeMidpoints();
  void MakeClockwise();
  void CutTop(double w);
  void CutBottom(double w);
  void CutLeft(double w);
  void CutRight(double w);
  void Inspect() const;

 private:
  void CutTo(const YDRectangle2D& box);
};

class RJTransformMatrix : public YDTransformMatrix {
 public:
  RJTransformMatrix() { SetIdentity(); }
  RJTransformMatrix(const YDTransformMatrix& m) : YDTransformMatrix(m) {}
  using YDTransformMatrix::YDTransformMatrix;
  ~RJTransformMatrix() override = default;
  static RJTransformMatrix Zero();
  bool IsZero() const;
  void ResetRotation();
  static RJTransformMatrix Relative(const YDTransformMatrix& a, const YDTransformMatrix& b);
  void MakeRelativeTo(const YDTransformMatrix& b) { *this = Relative(*this, b); }
  bool IsPlanTransform() const;
  bool IsWDownwards() const;
  bool IsMirrored() const;
  double Get2DRotationDeg() const;
  void NegateU() { SetUVector(-GetUVector()); }
  void NegateV() { SetVVector(-GetVVector()); }
  void NegateW() { SetWVector(-GetWVector()); }
  bool IsPerpendicularToU(const YDPoint3D& v) const;
  bool IsPerpendicularToV(const YDPoint3D& v) const;
};

class ObjectGeometry {
 public:
  explicit ObjectGeometry(const YDTransformMatrix& m = RJTransformMatrix()) : fMatrix(m) {}
  virtual ~ObjectGeometry() = default;
  RJTransformMatrix GetMatrix() const { return fMatrix; }
  void SetMatrix(const YDTransformMatrix& m) { fMatrix = m; }
  YDPoint3D GetNormal() const { return fMatrix.GetWVector(); }
  void TranslateLocal(const YDPoint3D& v) { fMatrix.TranslateLocal(v); }
  void PostMultiply(const YDTransformMatrix& m) { fMatrix *= m; }
  bool SamePlacement(const ObjectGeometry& other) const { return fMatrix == other.fMatrix; }

 protected:
  RJTransformMatrix fMatrix;
};

class Path2DGeometry : public ObjectGeometry {
 public:
  Path2DGeometry(const YDPolygon2D& outline, const YDTransformMatrix& m) : ObjectGeometry(m), fPath(outline) {}
  RJPolygon2D GetPath() const { return fPath; }
  void SetPath(const YDPolygon2D& p) { fPath = p; }
  virtual RJPolygon2D GetPathIn(const YDTransformMatrix& frame) const;
  RJPolygon2D GetPathOf(const Path2DGeometry& other) const { return other.GetPathIn(fMatrix); }
  std::vector<YDLine2D> GetEdges() const;
  bool IsValid() const;
  bool Equals(const Path2DGeometry& other) const { return SamePlacement(other) && fPath == other.fPath; }
  bool BoundsTouch(const Path2DGeometry& other) const { return GetPathOf(other).BoundsTouch(fPath); }
  bool Overlaps(const Path2DGeometry& other) const { return GetPathOf(other).Overlaps(fPath); }
  void AnchorAtLowerLeft();

 private:
  RJPolygon2D fPath;
};

void MakeRectangleOutline(YDPolygon2D& out, const YDPoint2D& p1, const YDPoint2D& p2);
void MakeRectangleOutline(YDPolygon2D& out, double x1, double y1, double x2, double y2);
void MakeRectangleOutlineReversed(YDPolygon2D& out, const YDPoint2D& p1, const YDPoint2D& p2);

}  // namespace Shelving
