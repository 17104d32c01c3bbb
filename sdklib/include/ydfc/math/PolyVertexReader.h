// A reader and editor of one polygon object in the host's document, in
// place: nothing is copied, every question is answered by host routines and
// every edit goes straight into the host object.
//
// Vertex indices are 1-based and wrap: an index k outside 1..n becomes
// k rem n (sign of k), plus n when below 1; so 0 is vertex n and n + 1 is
// vertex 1. Edge i runs from vertex i to vertex i + 1; edge n closes the
// outline. Positions and vectors are host points; 1e23 means no result of a
// distance or length query.
#pragma once

#include <cstdint>

#include "HostTypes.h"

namespace YDFC::Math {

// The record the intersection search hands to its per-object call-back.
struct IntersectionSearchContext {
  KDObjectHandle handle = nullptr;
  WorldPt point;
  WorldPt before;
  WorldPt after;
  bool first = true;
  bool found = false;
};

// unit(src) into out, unchanged when src is zero; answers out.
WorldPt& NormalizedHostVector(const WorldPt& src, WorldPt& out);
// The per-object step of PolyVertexReader::FindNeighbourIntersections.
void IntersectionSearchCallback(KDObjectHandle object, CallBackBlock* callBack, void* context);

class PolyVertexReader {
 public:
  static constexpr double kNoResult = 1e23;

  // Binds polygon objects (types 5 and 8); anything else gives an unbound
  // reader (no handle, count -1).
  PolyVertexReader(CallBackBlock* callBack, KDObjectHandle handle);

  KDObjectHandle GetHandle() const { return fHandle; }
  int16_t GetCount() const { return fCount; }
  bool IsClosed() const { return fClosed; }
  bool IsBound() const { return fHandle != nullptr; }
  // The wrapped index, 1..n; 0 when there are no vertices.
  int16_t Wrap(int32_t k) const;

  // Vertices and edges.
  WorldPt GetVertex(int32_t i) const;
  WorldPt GetEdgeVector(int32_t i) const;
  WorldPt GetEdgeNormal(int32_t i) const;
  WorldPt VectorFromVertex(int32_t i, const WorldPt& pt) const;
  double ProjectOnEdge(const WorldPt& vec, int32_t i) const;
  bool IsLeftTurnAt(int32_t i) const;
  bool IsEdgeRatioBelow(int32_t i, double limit) const;
  // The first of vertices 1..n - 1 equal to pt; vertex n is not compared.
  bool FindVertex(const WorldPt& pt, int16_t& index) const;
  bool IsNotVertex(const WorldPt& pt) const;
  void DrawOutline() const;

  // Directions and angles, radians unless named otherwise.
  double GetEdgeSlopeRad(int32_t i) const;
  double GetEdgeDirectionRad(int32_t i) const;
  int16_t GetEdgeQuadrant(int32_t i) const;
  double GetVertexAngleRad(int32_t i) const;
  double SumVertexAnglesDeg() const;

  // The fan of triangles from vertex 1: exact for convex outlines only.
  double GetFanArea() const;
  WorldPt GetFanCentroid() const;
  // The miter vector at vertex i for the signed distance d (positive to the
  // left of the outline's direction).
  WorldPt GetOffsetVector(int32_t i, double d) const;

  // Path lengths from vertex 1, nearest edges and distances.
  double GetLength() const;
  double LengthToPoint(const WorldPt& pt) const;
  int16_t EdgeIndexAtLength(double length) const;
  WorldPt PointAtLength(double length) const;
  WorldPt VectorBetweenLengths(double a, double b) const;
  double LengthForward(const WorldPt& p, const WorldPt& q) const;
  double LengthBackward(const WorldPt& p, const WorldPt& q) const;
  int16_t FindNearestEdge(const WorldPt& pt, double& distance) const;
  int16_t FindNearestEdge(const WorldPt& pt) const;
  WorldPt VectorFromNearestEdgeStart(const WorldPt& pt) const;
  double DistanceToEdgeEnds(int32_t i, const WorldPt& pt) const;
  double FindEdgeWithNearestEnds(const WorldPt& pt, int16_t& index) const;
  bool IsPointInEdgeZone(int32_t i, const WorldPt& pt) const;
  double FindNearestZoneEdge(const WorldPt& pt, int16_t& index) const;
  double SignedZoneDistance(const WorldPt& pt) const;
  double DistanceToOutline(const WorldPt& pt) const;
  // The distance of pt from the nearest point of the outline's edges (the
  // closing edge when closed), signed: a closed outline negative inside, an
  // open one negative left of its nearest edge's direction; kNoResult for
  // an unbound reader or one of fewer than two vertices.
  double SignedDistance(const WorldPt& pt) const;
  bool IsPointOnOutline(const WorldPt& pt) const;

  // Editing; corner vertices, the host routines' last flag set.
  void AppendVertex(const WorldPt& pt);
  void SetVertex(int32_t i, const WorldPt& pt);
  int16_t InsertVertex(const WorldPt& pt, int32_t i);
  int16_t DeleteVertex(int32_t i);
  void DeleteVertexRange(int32_t first, int32_t last);
  void Reverse();
  void RotateStart(int32_t k);
  void RotateStartNearPoint(const WorldPt& pt);
  void RemoveDuplicateVertices();
  void RemoveVerticesNear(KDObjectHandle other, double distance);
  // Fills an empty host polygon, closed.
  void MakeRegularPolygon(const WorldPt& centre, int32_t n, double radius, double startDeg);
  bool HasSelfIntersection() const;
  bool FindLastEdgeCrossing(int16_t& k, WorldPt& point) const;

  // Offsets.
  WorldPt GetOffsetVertex(int32_t i, double d) const;
  bool OffsetSpokesCross(int32_t i, double d) const;
  bool IntersectOffsetEdges(int32_t a, int32_t b, double d, WorldPt& point) const;
  // A new host polygon, or null; the source loses a repeated closing vertex.
  KDObjectHandle CreateOffsetPolygon(double d, bool removeLoops);
  // Deletes the vertices of the other polygon that lie within the offset
  // band of this outline, each judged on its own.
  void RemoveVerticesInsideOffset(KDObjectHandle other, double d) const;

  // Splitting and intersections with the drawing.
  void SplitAtVertex(int32_t k, KDObjectHandle& first, KDObjectHandle& second) const;
  bool SplitAtTwoPoints(const WorldPt& p1, const WorldPt& p2, KDObjectHandle& first, KDObjectHandle& second,
                        KDObjectHandle& third);
  void InitIntersectionSearch(const WorldPt& pt, IntersectionSearchContext& context) const;
  bool FindNeighbourIntersections(const WorldPt& pt, WorldPt& before, WorldPt& after);

 private:
  void Refresh();
  WorldPt Read(int32_t i, bool unsetPreset = false) const;
  // S_k, the length of edges 1 to k.
  double LengthUpTo(int32_t k) const;
  KDObjectHandle NewPolygonOf(int32_t from, int32_t to) const;
  KDObjectHandle NewLine(int32_t from, int32_t to) const;
  int32_t PathPointCount() const { return fClosed ? fCount + 1 : fCount; }

  KDObjectHandle fHandle = nullptr;
  int16_t fCount = -1;
  bool fClosed = false;
  CallBackBlock* fCallBack = nullptr;
};

}  // namespace YDFC::Math
