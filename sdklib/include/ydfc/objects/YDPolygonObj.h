// 2D rectangles, polygons and polylines, and 3D polygons: created from the
// SDK's geometry, read back into it, edited vertex by vertex. Positions are
// 0-based here; every host vertex routine gets position + 1, except the
// edge-visibility routines, which take the position unchanged.
#pragma once

#include <vector>

#include "ydfc/objects/YDObject.h"

namespace YDFC::Math {
class YDPolygon2D;
class YDPolygon3D;
}  // namespace YDFC::Math

namespace YDFC::YDObjects {

using Math::YDPolygon2D;
using Math::YDPolygon3D;

class YDPolygon2DObj : public YDObject {
 public:
  // A new empty polygon.
  YDPolygon2DObj();
  explicit YDPolygon2DObj(const YDPolygon2D& geometry);
  explicit YDPolygon2DObj(const YDPolygon3D& geometry);
  explicit YDPolygon2DObj(const YDRectangle2D& rect);
  // Wraps a rectangle, polygon or polyline; the type is not enforced.
  explicit YDPolygon2DObj(KDObjectHandle h) : YDObject(h) {}
  YDPolygon2DObj(const YDPolygon2DObj& other) = default;
  YDPolygon2DObj& operator=(const YDPolygon2DObj& other) = default;
  ~YDPolygon2DObj() override = default;

  // Corner vertices; on a rectangle the corner append grows the box.
  void AddVertex(double x, double y, bool flag = false);
  void AddVertex(const YDPoint2D& pt, bool flag = false);
  void AddCornerVertex(double x, double y, bool flag = false) { AddVertex(x, y, flag); }
  void AddCornerVertex(const YDPoint2D& pt, bool flag = false) { AddVertex(pt, flag); }
  void InsertVertex(size_t i, const YDPoint2D& pt, bool flag = false);
  void SetVertex(size_t i, const YDPoint2D& pt, bool flag = false);
  void AddBezierVertex(const YDPoint2D& pt, bool flag = false);
  void InsertBezierVertex(size_t i, const YDPoint2D& pt, bool flag = false);
  void SetBezierVertex(size_t i, const YDPoint2D& pt, bool flag = false);
  void AddCubicVertex(const YDPoint2D& pt, bool flag = false);
  void InsertCubicVertex(size_t i, const YDPoint2D& pt, bool flag = false);
  void SetCubicVertex(size_t i, const YDPoint2D& pt, bool flag = false);
  void AddArcVertex(const YDPoint2D& pt, double radius, bool flag = false);
  void InsertArcVertex(size_t i, const YDPoint2D& pt, double radius, bool flag = false);
  void SetArcVertex(size_t i, const YDPoint2D& pt, double radius, bool flag = false);
  void AddRadiusVertex(const YDPoint2D& pt, bool flag = false);
  void InsertRadiusVertex(size_t i, const YDPoint2D& pt, bool flag = false);
  void SetRadiusVertex(size_t i, const YDPoint2D& pt, bool flag = false);

  size_t GetVertexCount() const;
  YDPoint2D GetVertex(size_t i) const;
  YDPoint2D GetVertexPoint(size_t i) const;
  void SetVertexPoint(size_t i, const YDPoint2D& pt);
  void DeleteVertex(size_t i);
  void DeleteAllVertices();
  bool IsCornerVertex(size_t i) const;
  bool IsBezierVertex(size_t i) const;
  bool IsCubicVertex(size_t i) const;
  bool IsArcVertex(size_t i) const;
  bool IsRadiusVertex(size_t i) const;
  // The stored radius; for an arc vertex stored as 0 the host's derived one.
  double GetVertexRadius(size_t i) const;
  // The host's largest radius of an arc vertex; 0 for any other vertex.
  double GetVertexMaxRadius(size_t i) const;
  double GetComputedArcRadius(size_t i) const;
  bool GetVertexVisible(size_t i) const;
  void SetVertexVisible(size_t i, bool visible);
  void SetAllVerticesVisible(bool visible);
  void SetVerticesVisible(const YDPolygon2D& geometry);
  bool IsClosed() const;
  void SetClosed(bool closed);

  void GetPolygon(YDPolygon2D& out) const;
  void GetPolygon(YDPolygon3D& out) const;
  void SetPolygon(const YDPolygon2D& geometry);
  // Replace the wrapped handle with a converted object unless it already is
  // of the kind.
  void ConvertToPolyline();
  void ConvertToPolygon(int16_t resolution = 0);
  double GetFirstValue() const;
  double GetSecondValue() const;

  // Holes: polylines in the auxiliary list of a polyline.
  void AddHole(const YDPolygon2D& hole);
  void AddHole(const YDPolygon2DObj& hole);
  size_t GetHoleCount() const;
  KDObjectHandle GetHole(size_t i) const;
  void GetHoles(std::vector<KDObjectHandle>& out) const;
  void GetHolePolygons(std::vector<YDPolygon2D>& out) const;
  void GetHolePolygons3D(std::vector<YDPolygon3D>& out) const;

  static bool IsPolygon2DObject(KDObjectHandle h);
  static bool IsRectOrPolygon(KDObjectHandle h);
  static bool IsPolylineObject(KDObjectHandle h);

 private:
  bool IsRect() const;
  int16_t VertexKind(size_t i) const;
  void AddKind(const YDPoint2D& pt, int32_t kind, double radius, bool flag);
  void InsertKind(size_t i, const YDPoint2D& pt, int32_t kind, double radius, bool flag);
  void SetKind(size_t i, const YDPoint2D& pt, int32_t kind, double radius, bool flag);
  void GrowBox(const YDPoint2D& pt);
  template <class Visit>
  void ForEachHole(Visit visit) const;
};

class YDPolygon3DObj : public YDObject {
 public:
  // A new empty 3D polygon.
  YDPolygon3DObj();
  explicit YDPolygon3DObj(const YDPolygon3D& geometry);
  YDPolygon3DObj(const YDPolygon2D& geometry, double z);
  explicit YDPolygon3DObj(KDObjectHandle h) : YDObject(h) {}
  YDPolygon3DObj(const YDPolygon3DObj& other) = default;
  YDPolygon3DObj& operator=(const YDPolygon3DObj& other) = default;
  ~YDPolygon3DObj() override = default;

  void AddVertex(double x, double y, double z, bool flag = false);
  void AddVertex(const YDPoint3D& pt, bool flag = false);
  void AddVertices(const std::vector<YDPoint3D>& points, bool reverse, bool flag = false);
  void InsertVertex(size_t i, const YDPoint3D& pt, bool flag = false);
  void SetVertex(size_t i, const YDPoint3D& pt, bool flag = false);
  YDPoint3D GetVertex(size_t i) const;
  size_t GetVertexCount() const;
  void DeleteVertex(size_t i);
  bool IsClosed() const;
  void SetClosed(bool closed);
  void GetPolygon(YDPolygon3D& out) const;
  void GetPolygon(YDPolygon2D& out) const;
  void SetPolygon(const YDPolygon3D& geometry);

  // The vertices are in world coordinates: the identity, and a matrix
  // applied to the polygon moves its vertices.
  void GetEntityMatrix(YDTransformMatrix& out) override;
  void SetEntityMatrix(const YDTransformMatrix& m) override;
  static bool IsPolygon3DObject(KDObjectHandle h);
};

}  // namespace YDFC::YDObjects
