// The furniture module's plane geometry over the SDK's: tolerance
// comparisons, the outline type RJPolygon2D with its queries and edits, the
// placement RJTransformMatrix, and placed outlines (Path2DGeometry).
#pragma once

#include <cstdint>
#include <vector>

#include "ydfc/math/YDLine2D.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDRectangle2D.h"
#include "YDTypes.h"
#include "ydfc/math/YDTransformMatrix.h"

namespace Shelving {

using YDFC::Math::YDLine2D;
using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDRectangle2D;
using YDFC::Math::YDTransformMatrix;

namespace RJCompare {
// The module's comparison tolerance of lengths and sizes: a value within it
// of 0 counts as 0.
inline constexpr double kZeroTolerance = 1e-13;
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
  // Only the first step of AppendPath: src's first vertex unless dst already
  // ends there.
  static void AppendFirstVertex(YDPolygon2D& dst, const YDPolygon2D& src);
  // The point only; the bounds are not recomputed.
  void SetVertexPoint(size_t i, const YDPoint2D& point);
  // The vertex is taken out and the point put in its place with the old
  // vertex's kind and radius.
  void ReplaceVertexPoint(size_t i, const YDPoint2D& point);
  // A new host polygon object from the vertices.
  KDObjectHandle CreateHostPolygon() const;

  double GetVertexRadius(size_t i) const;
  bool AllVerticesOfKind(int32_t kind) const;
  bool AllCornerVertices() const { return AllVerticesOfKind(YDFC::Math::kVertexCorner); }
  bool AllArcVertices() const { return AllVerticesOfKind(YDFC::Math::kVertexArc); }
  size_t CountVerticesOfKind(int32_t kind) const;
  void CountVerticesOfKind(int32_t kind, size_t& count) const { count = CountVerticesOfKind(kind); }
  bool HasArcVertex() const { return CountVerticesOfKind(YDFC::Math::kVertexArc) > 0; }
  bool HasSeveralArcVertices() const { return CountVerticesOfKind(YDFC::Math::kVertexArc) > 1; }
  bool HasSeveralCornerVertices() const { return CountVerticesOfKind(YDFC::Math::kVertexCorner) > 1; }
  bool OnlyCornerOrRadiusVertices() const;
  void RemoveVerticesOfKind(int32_t kind);
  size_t IndexOfFirstCorner() const;
  bool AllVisible() const;
  bool NoneVisible() const;
  std::vector<int64_t> HiddenVertexIndices() const;

  int64_t NextIndex(size_t i) const;
  size_t PreviousIndex(size_t i) const;
  bool IsLastIndex(size_t i) const { return i + 1 == GetVertexCount(); }
  // Reduced by the count until below it.
  int32_t WrapIndex(int32_t i) const;
  bool HasVertexAt(const YDPoint2D& point) const;
  size_t NearestVertexIndex(const YDPoint2D& point) const;
  YDPoint2D NearestVertex(const YDPoint2D& point) const;
  YDPoint2D VertexNearestBoundsCorner() const;
  // Equal counts, and per index equal points and kinds (and exactly equal
  // radii for arc vertices).
  bool SameVertices(const YDPolygon2D& other) const;
  bool SameVerticesAndKinds(const YDPolygon2D& other) const;
  bool SameVerticesAndVisibility(const YDPolygon2D& other) const;
  // From the given flag, index by index over this polygon's vertices as
  // SameVertices compares them; the counts are not compared.
  bool SameVerticesFrom(bool flag, const YDPolygon2D& other) const;
  // An edge ending at the point and one starting there; the outputs stay as
  // they are when there is none.
  void FindEdgesAtPoint(const YDPoint2D& point, int32_t& endEdge, int32_t& startEdge) const;
  double EdgeAngleCosine(size_t i, size_t j) const;
  // Both ends of the segment on one edge; false for fewer than two vertices
  // or a segment without length.
  bool IsSegmentOnEdge(const YDLine2D& segment) const;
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
  // SelfIntersects for an outline of corners only; false otherwise.
  bool IsSelfIntersectingCornerPolygon() const { return AllCornerVertices() && SelfIntersects(); }
  bool Overlaps(const RJPolygon2D& other) const;
  bool LineCrossesInterior(const YDLine2D& line) const;
  bool BoundsTouch(const YDPolygon2D& other) const;
  bool ContainsPoint(const YDPoint2D& point) const;
  bool IsRectangle() const;
  // The distances between two pairs of vertices agree within 1e-4.
  bool EqualDistances(size_t a, size_t b, size_t c, size_t d) const;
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

// An axis-parallel box with side setters and corner getters.
class RJRectangle : public YDRectangle2D {
 public:
  RJRectangle() = default;
  // Normalised: the larger y is the top.
  RJRectangle(double x1, double x2, double y1, double y2) : YDRectangle2D(x1, x2, y1, y2) {}
  RJRectangle(const YDPoint2D& topLeft, const YDPoint2D& bottomRight) : YDRectangle2D(topLeft, bottomRight) {}
  RJRectangle(const YDRectangle2D& r) : YDRectangle2D(r) {}
  RJRectangle(const RJRectangle&) = default;
  RJRectangle& operator=(const RJRectangle&) = default;
  virtual ~RJRectangle() = default;

  YDPoint2D BottomLeft() const { return YDPoint2D(GetLeft(), GetBottom()); }
  YDPoint2D TopRight() const { return YDPoint2D(GetRight(), GetTop()); }
  void SetTop(double y) { SetCorners(YDPoint2D(GetLeft(), y), GetBottomRight()); }
  void SetBottom(double y) { SetCorners(GetTopLeft(), YDPoint2D(GetRight(), y)); }
  void SetLeft(double x) { SetCorners(YDPoint2D(x, GetTop()), GetBottomRight()); }
  void SetRight(double x) { SetCorners(GetTopLeft(), YDPoint2D(x, GetBottom())); }
  void MoveBy(const YDPoint2D& v) { SetCorners(GetTopLeft() + v, GetBottomRight() + v); }
  // Corner by corner: top-left minus top-left, bottom-right minus
  // bottom-right.
  void SubtractCorners(const YDRectangle2D& other) {
    SetCorners(GetTopLeft() - other.GetTopLeft(), GetBottomRight() - other.GetBottomRight());
  }
  // Every side within 1e-6.
  bool Equals(const YDRectangle2D& r) const;
  bool operator==(const YDRectangle2D& r) const { return Equals(r); }
  bool operator!=(const YDRectangle2D& r) const { return !Equals(r); }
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
  void CopyMatrixFrom(const ObjectGeometry& other) { fMatrix = other.fMatrix; }
  YDPoint3D GetNormal() const { return fMatrix.GetWVector(); }
  // Added to the offset.
  void Translate(const YDPoint3D& v) { fMatrix.Translate(v); }
  void Translate(double dx, double dy, double dz) { fMatrix.Translate(dx, dy, dz); }
  // Along the placement's own axes.
  void TranslateLocal(const YDPoint3D& v) { fMatrix.TranslateLocal(v); }
  void SetOffset(const YDPoint3D& p) { fMatrix.SetOffset(p); }
  void RotateLocalX(double degrees) { fMatrix.RotateLocalX(degrees); }
  void RotateLocalY(double degrees) { fMatrix.RotateLocalY(degrees); }
  void RotateLocalZ(double degrees) { fMatrix.RotateLocalZ(degrees); }
  void PostMultiply(const YDTransformMatrix& m) { fMatrix *= m; }
  bool SamePlacement(const ObjectGeometry& other) const { return fMatrix == other.fMatrix; }
  bool DiffersInPlacement(const ObjectGeometry& other) const { return !SamePlacement(other); }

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
  bool IsClockwise() const { return fPath.IsClockwise(); }
  size_t GetVertexCount() const { return fPath.GetVertexCount(); }
  YDRectangle2D GetBounds() const { return fPath.GetBoundingBox(); }
  double GetWidth() const { return GetBounds().GetWidth(); }
  double GetHeight() const { return GetBounds().GetHeight(); }
  std::vector<YDLine2D> GetEdges() const;
  // Kinds, radii and visibility move with the points.
  void Reverse() { fPath.Reverse(true); }
  bool IsValid() const;
  bool Equals(const Path2DGeometry& other) const { return SamePlacement(other) && fPath == other.fPath; }
  bool Differs(const Path2DGeometry& other) const { return !Equals(other); }
  // The placement, then the outline.
  void CopyFrom(const Path2DGeometry& other) {
    CopyMatrixFrom(other);
    fPath = other.fPath;
  }
  bool BoundsTouch(const Path2DGeometry& other) const { return GetPathOf(other).BoundsTouch(fPath); }
  bool Overlaps(const Path2DGeometry& other) const { return GetPathOf(other).Overlaps(fPath); }
  void AnchorAtLowerLeft();

 private:
  RJPolygon2D fPath;
};

void MakeRectangleOutline(YDPolygon2D& out, const YDPoint2D& p1, const YDPoint2D& p2);
void MakeRectangleOutline(YDPolygon2D& out, double x1, double y1, double x2, double y2);
// From the lower left and the upper right corner.
void MakeRectangleOutline(YDPolygon2D& out, const YDRectangle2D& rect);
void MakeRectangleOutlineReversed(YDPolygon2D& out, const YDPoint2D& p1, const YDPoint2D& p2);
void MakeRectangleOutlineReversed(YDPolygon2D& out, double x1, double y1, double x2, double y2);

}  // namespace Shelving
