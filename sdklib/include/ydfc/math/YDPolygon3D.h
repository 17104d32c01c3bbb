// The SDK's 3D polyline and polygon: an ordered list of 3D vertices with a
// closed flag; every edge is straight.
#pragma once

#include <cstddef>
#include <vector>

#include "TXGenericArray.h"
#include "ydfc/math/IPolygonDefinition.h"
#include "ydfc/math/YDBox3D.h"
#include "ydfc/math/YDLine3D.h"
#include "ydfc/math/YDPoint3D.h"
#include "ydfc/math/YDRectangle2D.h"

namespace YDFC::Math {

class YDPolygon2D;
class YDTransformMatrix;

class YDPolygon3D {
 public:
  // Empty and open.
  YDPolygon3D() = default;
  YDPolygon3D(const YDPolygon3D& other) = default;
  YDPolygon3D& operator=(const YDPolygon3D& other) = default;
  // The points, open.
  explicit YDPolygon3D(const std::vector<YDPoint3D>& points) : fVertices(points) {}
  // The triangle, closed.
  YDPolygon3D(const YDPoint3D& p1, const YDPoint3D& p2, const YDPoint3D& p3) { SetTriangle(p1, p2, p3); }
  // Offset, offset + U, offset + V, closed.
  explicit YDPolygon3D(const YDTransformMatrix& matrix) { SetFromMatrix(matrix); }
  // Reads the host's polygon definition; the reference is consumed (released
  // and cleared) whatever it held. A null reference leaves the polygon empty
  // and open.
  explicit YDPolygon3D(IPolyDefRef& hostPoly) { SetFromHostPoly(hostPoly); }
  // The vertex points of a 2D polygon at height z, with its closed flag;
  // vertex kinds and arc radii are dropped.
  YDPolygon3D(const YDPolygon2D& polygon, double z);
  virtual ~YDPolygon3D() = default;

  // Replace the vertices; the closed flag stays.
  YDPolygon3D& operator=(const std::vector<YDPoint3D>& points);
  void SetPoints(const std::vector<YDPoint3D>& points) { fVertices = points; }
  void SetTriangle(const YDPoint3D& p1, const YDPoint3D& p2, const YDPoint3D& p3);
  void SetFromMatrix(const YDTransformMatrix& matrix);
  // A closed triangle in the plane a*x + b*y + c*z + d = 0.
  void SetFromPlaneEquation(double a, double b, double c, double d);
  void GetPoints(std::vector<YDPoint3D>& points) const;
  // The same into an array in host memory; raises std::bad_alloc when the
  // host gives no block.
  void GetPoints(TXGenericArray<YDPoint3D>& points) const;

  // Host exchange. Both consume the caller's reference: it is released and
  // cleared in every case, so a caller that reads the object afterwards
  // passes a copy. Reading a null reference empties the polygon and keeps
  // the closed flag; writing into one writes nothing.
  YDPolygon3D& SetFromHostPoly(IPolyDefRef& hostPoly);
  YDPolygon3D& operator=(IPolyDefRef& hostPoly) { return SetFromHostPoly(hostPoly); }
  void ExportToHostPoly(IPolyDefRef& hostPoly) const;
  // As the 2D polygon at height 0, replacing the vertices and the closed flag.
  void SetFromPolygon2D(const YDPolygon2D& polygon);
  // Clears the 2D polygon and gives it the plan positions as corners and
  // this polygon's closed flag.
  void GetPolygon2D(YDPolygon2D& polygon) const;

  size_t GetVertexCount() const { return fVertices.size(); }
  bool HasFewerThanTwoVertices() const { return fVertices.size() < 2; }
  // With wrap, the index is taken modulo the count.
  YDPoint3D& GetVertexAt(size_t i, bool wrap = false);
  const YDPoint3D& GetVertexAt(size_t i, bool wrap = false) const;
  void SetVertexAt(size_t i, const YDPoint3D& p, bool wrap = false);
  // Vertex i to vertex i + 1, or to vertex 0 from the last one.
  YDLine3D GetSegment(size_t i) const;
  bool IsClosed() const { return fClosed; }
  void SetClosed(bool closed) { fClosed = closed; }
  void AddVertex(double x, double y, double z) { fVertices.emplace_back(x, y, z); }
  void AddVertex(const YDPoint3D& p) { fVertices.push_back(p); }
  void AddVertices(const YDPolygon3D& other);
  void AddPoints(const std::vector<YDPoint3D>& points, bool reverse);
  void InsertVertex(size_t i, double x, double y, double z) { InsertVertex(i, YDPoint3D(x, y, z)); }
  void InsertVertex(size_t i, const YDPoint3D& p);
  void InsertVertices(size_t i, const YDPolygon3D& other);
  void RemoveVertex(size_t i);
  // The closed flag stays.
  void Clear() { fVertices.clear(); }
  void Reverse();
  // Same count and every vertex equal in order; the closed flag is not
  // compared.
  bool operator==(const YDPolygon3D& other) const;
  bool operator!=(const YDPolygon3D& other) const { return !(*this == other); }

  void TransformBy(const YDTransformMatrix& matrix);
  void InverseTransformBy(const YDTransformMatrix& matrix);
  void MoveBy(double dx, double dy, double dz);
  void MoveBy(const YDPoint3D& v) { MoveBy(v.x, v.y, v.z); }

  // An empty polygon leaves the outputs untouched.
  void GetXRange(double& min, double& max) const;
  void GetYRange(double& min, double& max) const;
  void GetZRange(double& min, double& max) const;
  void GetBoundingBox(YDBox3D& box) const;
  // All four values 0 for an empty polygon.
  void GetBoundingRect2D(YDRectangle2D& rect) const;
  // The vertex average; (0, 0, 0) without vertices.
  void GetCentroid(YDPoint3D& centroid) const;
  double GetPerimeter() const;
  // Signed by the orientation of the projection on the plane most facing
  // the normal; always closed.
  double GetSignedArea() const;
  bool IsClockwise() const { return GetSignedArea() <= 0; }
  // Unit normal of the plane; (0, 0, 0) without a plane.
  void GetNormal(YDPoint3D& normal) const;
  void GetNewellNormal(YDPoint3D& normal) const;
  bool FindPlaneVertices(size_t& i0, size_t& i1, size_t& i2) const;
  bool GetPlanePoints(YDPoint3D& a, YDPoint3D& b, YDPoint3D& c) const;
  bool PlaneFromVertices(size_t i0, size_t i1, size_t i2, double& a, double& b, double& c, double& d) const;
  bool GetPlaneEquation(double& a, double& b, double& c, double& d) const;
  // A frame of the polygon's plane; the identity without one.
  void GetPlaneMatrix(YDTransformMatrix& matrix) const;
  // Positive on the side away from the normal; 0 without a plane.
  double DistanceToPlane(const YDPoint3D& p) const;
  // The height of the polygon above p along z: of the plane through the
  // plan-nearest edge and another vertex, minus p.z. Below three vertices, or
  // when every such plane is vertical, the lowest height of the edges (the
  // closing one left out) whose plan contains p, not reduced by p.z; 0 when
  // no edge does.
  double HeightOffsetAt(const YDPoint3D& p) const;
  bool IsPlanar(double eps) const;
  bool HasThreeDistinctVertices(double distance) const;
  bool FindNextDistinctVertex(size_t index, size_t& out, double eps) const;
  bool FindNextDistinctVertex(size_t index, YDPoint3D& out, double eps) const;
  bool FindPrevDistinctVertex(size_t index, size_t& out, double eps) const;
  bool FindPrevDistinctVertex(size_t index, YDPoint3D& out, double eps) const;
  // The same cyclic vertex sequence, optionally reversed.
  bool IsSameLoop(const YDPolygon3D& other, bool allowReverse) const;
  // Crossing parity in plan; eps is not used.
  bool IsPointInsideXY(double x, double y, double eps) const;
  bool IsPointInsideXY(const YDPoint3D& p, double eps) const { return IsPointInsideXY(p.x, p.y, eps); }
  // True as soon as the point lies on an edge in plan.
  bool IsPointInsideOrOnXY(double x, double y, double eps) const;
  bool IntersectLine(const YDLine3D& line, YDPoint3D& out, double eps) const;
  bool IntersectRay(const YDPoint3D& p, const YDPoint3D& v, YDPoint3D& out, double eps) const;
  bool IntersectPlanes(const YDPolygon3D& other, YDLine3D& out, double eps) const;
  bool BoundsOverlap(const YDPolygon3D& other, double eps) const;

  void RemoveDuplicateVertices(double distance);
  void CopyWithoutDuplicates(YDPolygon3D& out, double distance) const;
  void RemoveCollinearVertices(bool onlyNextToShortEdges, double eps, double lengthLimit);
  // Edges cut into pieces of at most step.
  void SubdivideEdges(YDPolygon3D& out, double step) const;

 private:
  size_t Wrap(size_t i, bool wrap) const { return wrap ? i % fVertices.size() : i; }
  bool FindDistinct(size_t index, long step, size_t& out, double eps) const;

  std::vector<YDPoint3D> fVertices;
  bool fClosed = false;
};

}  // namespace YDFC::Math
