// Boolean operations on plane outlines through the polygon clipper's C
// interface (platform/gpc): owners of its vertex lists and polygons, and the
// conversions from and to the SDK polygon. Every vertex becomes a corner:
// arcs are clipped along the chords between their vertex points.
#pragma once

#include <cstdint>
#include <vector>

#include "HandleArray.h"
#include "gpc.h"
#include "ydfc/math/YDPolygon2D.h"

namespace Shelving {

using YDFC::Math::YDPolygon2D;

class GPCVertexList {
 public:
  GPCVertexList();
  ~GPCVertexList();
  GPCVertexList(const GPCVertexList&) = delete;
  GPCVertexList& operator=(const GPCVertexList&) = delete;

  void Append(double x, double y);
  void Append(const WorldPt& hostPoint) { Append(hostPoint.x, hostPoint.y); }
  int Count() const { return fList ? fList->num_vertices : 0; }
  int Capacity() const { return fCapacity; }
  double X(int i) const;
  double Y(int i) const;
  WorldPt Point(int i) const;
  void Clear();
  void Assign(const gpc_vertex_list& source);
  gpc_vertex_list* List() const { return fList; }

 private:
  gpc_vertex_list* fList = nullptr;
  int fCapacity = 0;
};

class GPCPolygon {
 public:
  GPCPolygon();
  GPCPolygon(const GPCPolygon& other);
  explicit GPCPolygon(const GPCVertexList& list);
  GPCPolygon& operator=(const GPCPolygon&) = delete;
  ~GPCPolygon();

  void AddContour(const GPCVertexList& list);
  void Union(const GPCPolygon& other, GPCPolygon& result) const { Clip(GPC_UNION, other, result); }
  void Difference(const GPCPolygon& other, GPCPolygon& result) const { Clip(GPC_DIFF, other, result); }
  void Intersection(const GPCPolygon& other, GPCPolygon& result) const { Clip(GPC_INT, other, result); }
  int GetContourCount() const { return fPolygon ? fPolygon->num_contours : 0; }
  int IsHole(int i) const;
  void GetContour(int i, GPCVertexList& list) const;
  GPCPolygon GetContourAsPolygon(int i) const;
  void SimplifyFirstContour();
  GPCPolygon RectangleAtFirstVertex(double height, double width, double xOffset) const;
  void InspectToOutput() const;
  gpc_polygon* Get() const { return fPolygon; }

 private:
  void Clip(gpc_op op, const GPCPolygon& other, GPCPolygon& result) const;
  // A new empty polygon, with no release of a held one: only for a wrapper
  // that holds none.
  void InitEmpty();
  void Release();
  gpc_polygon* fPolygon = nullptr;
};

// The handle array of points (y then x).
class HandlePointArray : public HandleArray<WorldPt> {
 public:
  using HandleArray<WorldPt>::HandleArray;
  bool MakeClockwiseByFirstTurn();
};

GPCPolygon ToGPCPolygon(const YDPolygon2D& polygon);
GPCPolygon ToGPCPolygon(const std::vector<YDPolygon2D>& polygons);
std::vector<YDPolygon2D> ToPolygonList(const GPCPolygon& polygon);
YDPolygon2D IntersectPolygons(const YDPolygon2D& a, const YDPolygon2D& b);
std::vector<YDPolygon2D> SubtractPolygon(const YDPolygon2D& a, const YDPolygon2D& b);
std::vector<YDPolygon2D> SubtractPolygons(const YDPolygon2D& a, const std::vector<YDPolygon2D>& list);
YDPolygon2D SubtractPolygonKeepLargest(const YDPolygon2D& a, const YDPolygon2D& b);

}  // namespace Shelving
