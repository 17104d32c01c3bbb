// The SDK's plane polyline and polygon: an ordered list of vertices, each a
// corner or one of the host's curve kinds, with a per-segment visibility, a
// closed flag and cached bounds.
//
// Vertex kinds (the host's polyline vertex codes): 0 corner, 1 Bezier control
// point, 2 cubic spline through point, 3 arc (a corner rounded by a tangent
// arc of the vertex's radius), 4 radius (a point the arc passes through).
// Segment i runs from vertex i to vertex i + 1; the closing segment from the
// last vertex to vertex 0 belongs to the path only when the polygon is
// closed. The visibility of vertex i belongs to segment i.
//
// The bounds are a cache over the stored vertex points. Operations that add
// vertices refresh it unless the polygon is locked (CLockForEdit), so a batch
// of additions refreshes it once; each operation says what it does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "ydfc/math/IPolygonDefinition.h"
#include "ydfc/math/YDLine2D.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDRectangle2D.h"

namespace YDFC::Math {

class YDArc2D;
class YDTransformMatrix;

// Vertex codes.
inline constexpr int32_t kVertexCorner = 0;
inline constexpr int32_t kVertexBezier = 1;
inline constexpr int32_t kVertexCubic = 2;
inline constexpr int32_t kVertexArc = 3;
inline constexpr int32_t kVertexRadius = 4;

// "No index" of the size_t index results.
inline constexpr size_t kNoIndex = size_t(-1);

class YDPolygon2D {
 public:
  struct SVertex {
    SVertex() = default;
    SVertex(int32_t t, const YDPoint2D& p, double r, bool v) : type(t), point(p), arcRadius(r), visible(v) {}
    SVertex(const SVertex& other) = default;
    SVertex& operator=(const SVertex& other) = default;
    virtual ~SVertex() = default;
    // Types, points within 1e-7, radii exactly, visibilities.
    bool operator==(const SVertex& other) const;
    bool operator!=(const SVertex& other) const { return !(*this == other); }

    int32_t type = kVertexCorner;
    YDPoint2D point;
    double arcRadius = 0;
    bool visible = true;
  };

  // A vertex with the second point the curve algorithms keep (the derived
  // control point of a cubic vertex).
  struct SExtVertex : SVertex {
    SExtVertex() = default;
    explicit SExtVertex(const SVertex& v) : SVertex(v) {}
    SExtVertex(const SExtVertex& other) = default;
    SExtVertex& operator=(const SExtVertex& other) = default;
    // Copies the four base fields and keeps extPoint.
    SExtVertex& operator=(const SVertex& other) {
      SVertex::operator=(other);
      return *this;
    }
    ~SExtVertex() override = default;
    bool operator==(const SExtVertex& other) const;
    bool operator!=(const SExtVertex& other) const { return !(*this == other); }

    YDPoint2D extPoint;
  };

  // Scope guard around a batch of vertex additions: locks the polygon and,
  // when it ends, unlocks it and recomputes the bounds. Locks do not nest.
  class CLockForEdit {
   public:
    explicit CLockForEdit(YDPolygon2D& poly);
    CLockForEdit(const CLockForEdit&) = delete;
    CLockForEdit& operator=(const CLockForEdit&) = delete;
    virtual ~CLockForEdit();

   private:
    YDPolygon2D* polygon;
  };

  using RangeCallback = std::function<void(size_t source, size_t start, size_t end)>;

  // ---- construction, assignment, comparison, host exchange ----

  YDPolygon2D() = default;
  // An open polyline of corners.
  explicit YDPolygon2D(const std::vector<YDPoint2D>& points);
  // Reads the host object; the reference is released before this returns.
  explicit YDPolygon2D(IPolyDefRef hostPoly);
  YDPolygon2D(const YDPolygon2D& other) = default;
  virtual ~YDPolygon2D() = default;

  // Copies bounds, closed flag and vertices; keeps this polygon's lock.
  YDPolygon2D& operator=(const YDPolygon2D& other);
  // A closed polygon of corners.
  YDPolygon2D& operator=(const std::vector<YDPoint2D>& points);
  void SetPoints(const std::vector<YDPoint2D>& points);
  // No vertices, bounds 0, closed; the lock stays.
  void Clear();
  void GetPoints(std::vector<YDPoint2D>& points) const;

  // Same vertices at the same indices; closed flag, bounds and lock are not
  // compared.
  bool operator==(const YDPolygon2D& other) const;
  bool operator!=(const YDPolygon2D& other) const { return !(*this == other); }

  YDPolygon2D& SetFromHostPoly(IPolyDefRef hostPoly);
  // Writes into the host object; a null reference is first filled with a new
  // object from the host. Visibility is not written.
  void ExportToHostPoly(IPolyDefRef& hostPoly) const;

  // ---- bounds cache ----

  void RecalcBounds();
  void GetBounds(double& outMinX, double& outMaxX, double& outMinY, double& outMaxY) const;
  YDRectangle2D GetBoundingBox() const;
  YDPoint2D GetBoundsCenter() const;
  // Extent along and across a reference segment: as a closed rectangle in
  // drawing coordinates, or as a rectangle in the segment's own frame.
  void GetOrientedBoundsPoly(const YDLine2D& segment, YDPolygon2D& out) const;
  void GetOrientedBoundsRect(const YDLine2D& segment, YDRectangle2D& out) const;
  // The four corners of the extent along a direction and its right-hand
  // perpendicular, measured from vertex 0; curves are first turned into
  // corners by the host when asked.
  void GetBoundsAlongDirection(const YDPoint2D& direction, YDPoint2D& c1, YDPoint2D& c2, YDPoint2D& c3,
                               YDPoint2D& c4, bool convertCurves) const;
  bool IsLocked() const { return locked; }

  // ---- vertex editing ----

  void AddVertex(double x, double y, int32_t type = kVertexCorner, double radius = 0);
  void AddVertex(const YDPoint2D& pt, int32_t type = kVertexCorner, double radius = 0);
  void AddVertices(const YDPolygon2D& other);
  // Before vertex i; i equal to the count appends.
  void InsertVertex(size_t i, double x, double y, int32_t type = kVertexCorner, double radius = 0);
  void InsertVertex(size_t i, const YDPoint2D& pt, int32_t type = kVertexCorner, double radius = 0);
  void InsertVertices(size_t i, const YDPolygon2D& other);
  // Refreshes the bounds whether or not the polygon is locked.
  void RemoveVertex(size_t i);

  // Accessors take indices below the count; an index out of range reads as a
  // default vertex and writes nothing.
  size_t GetVertexCount() const { return vertices.size(); }
  bool HasFewerThanTwoVertices() const { return vertices.size() < 2; }
  // Writing through the reference does not refresh the bounds.
  YDPoint2D& GetVertexAt(size_t i, bool wrap = false);
  const YDPoint2D& GetVertexAt(size_t i, bool wrap = false) const;
  int32_t GetVertexType(size_t i) const;
  void SetVertexType(size_t i, int32_t type);
  double GetArcRadius(size_t i) const;
  void SetArcRadius(size_t i, double radius);
  bool GetVertexVisible(size_t i) const;
  void SetVertexVisible(size_t i, bool visible);
  void SetAllVerticesVisible(bool visible);
  // Vertex i to vertex i + 1, or to vertex 0 from the last index.
  YDLine2D GetSegment(size_t i) const;
  bool HasCurveVertices() const;
  bool IsClosed() const { return closed; }
  // Also gives the last vertex the same visibility.
  void SetClosed(bool isClosed);
  const std::vector<SVertex>& GetVertices() const { return vertices; }

  // ---- orientation and clean-up ----

  void Reverse(bool moveAttributes);
  bool HasThreeDistinctVertices(double tolerance) const;
  void RemoveDuplicateVertices(double tolerance);
  void RemoveCollinearVertices(bool onlyShortEdges, double sineTolerance, double lengthLimit);

  // ---- neighbour search and self-intersection ----

  bool GetNextDistinctVertexIndex(size_t i, size_t& index, double tolerance) const;
  bool GetNextDistinctVertex(size_t i, YDPoint2D& pt, double tolerance) const;
  bool GetPrevDistinctVertexIndex(size_t i, size_t& index, double tolerance) const;
  bool GetPrevDistinctVertex(size_t i, YDPoint2D& pt, double tolerance) const;
  bool FindFirstTurn(size_t& a, size_t& b, size_t& c) const;
  bool FindFirstTurnPoints(YDPoint2D& a, YDPoint2D& b, YDPoint2D& c) const;
  bool FindTurnForward(size_t i, size_t& b, size_t& c) const;
  bool FindTurnForwardPoints(size_t i, YDPoint2D& b, YDPoint2D& c) const;
  bool FindTurnBackward(size_t i, size_t& b, size_t& c) const;
  bool FindTurnBackwardPoints(size_t i, YDPoint2D& b, YDPoint2D& c) const;
  // Every edge against every other non-adjacent edge.
  bool IsSelfIntersecting(bool inclusive) const;
  bool GetSelfIntersections(std::vector<YDPoint2D>& points, bool inclusive) const;

  // ---- transforms ----

  void TransformBy(const YDTransformMatrix& matrix);
  void MoveBy(double dx, double dy);
  // Counter-clockwise for a positive angle.
  void RotateAroundCenterDeg(double degrees);
  void RotateAroundDeg(const YDPoint2D& center, double degrees);
  void TransformBy2D(const YDTransformMatrix& matrix);
  void InverseTransformBy(const YDTransformMatrix& matrix);

  // ---- area, lengths and points at a distance ----

  // Positive for a counter-clockwise outline.
  double GetSignedArea() const;
  bool IsClockwise() const;
  double GetPerimeter() const;
  // Straight segments and three-point arcs of arc vertices; 0 when the path
  // holds another curve kind.
  double GetLength() const;
  double GetLengthToPoint(const YDPoint2D& pt, double tolerance) const;
  double GetLengthBetween(size_t a, size_t b) const;
  bool PointAtDistance(double distance, YDPoint2D& pt) const;
  // segment: the index in the flattened path, -1 on false.
  bool PointAtDistance(double distance, YDPoint2D& pt, ptrdiff_t& segment) const;
  bool PointAndNormalAtDistance(double distance, YDPoint2D& pt, YDPoint2D& normal,
                                ptrdiff_t* segment = nullptr) const;

  // ---- closest points ----

  YDPoint2D& ClosestPointOnPath(YDPoint2D& result, const YDPoint2D& pt, double& distance, int32_t& segment) const;
  bool ClosestPointOnEdges(const YDPoint2D& pt, double& distSquared, int32_t& segment, YDPoint2D& result) const;
  bool ClosestPerpendicularFoot(const YDPoint2D& pt, double& distSquared, int32_t& segment,
                                YDPoint2D& result) const;
  bool PerpendicularFootNearest(const YDPoint2D& projected, const YDPoint2D& reference, double& distSquared,
                                int32_t& segment, YDPoint2D& result) const;
  bool ClosestPointOnEdgesOrVertex(const YDPoint2D& pt, double& distSquared, int32_t& segment,
                                   YDPoint2D& result) const;
  ptrdiff_t NearestVertexIndex(const YDPoint2D& pt, double& distSquared) const;

  // ---- vertex offset and resampling (out is another polygon) ----

  void OffsetVertices(double distance, bool outward, YDPolygon2D& out) const;
  void Densify(YDPolygon2D& out, double maxLength) const;
  void ResampleByChord(YDPolygon2D& out, double chord) const;
  void FlattenAndResample(YDPolygon2D& out, double chord, bool withStraightEdges) const;

  // ---- curve flattening ----

  void FlattenCurves(YDPolygon2D& out, bool markCurvePoints, int16_t bezierDepth, double arcStepDeg,
                     size_t splineIterations, RangeCallback rangeCallback, int16_t filletDepth) const;

  // ---- point tests and cyclic comparison (straight edges, closing edge
  // included) ----

  void ClassifyPoint(double x, double y, bool& onBoundary, bool& inside, double eps = kEpsilon2D) const;
  void ClassifyPoint(const YDPoint2D& pt, bool& onBoundary, bool& inside, double eps = kEpsilon2D) const;
  bool IsPointOnBoundary(double x, double y, double eps = kEpsilon2D) const;
  bool IsPointOnBoundary(const YDPoint2D& pt, double eps = kEpsilon2D) const;
  bool IsPointInside(double x, double y, double eps = kEpsilon2D) const;
  bool IsPointInside(const YDPoint2D& pt, double eps = kEpsilon2D) const;
  bool IsPointInsideOrOnBoundary(double x, double y, double eps = kEpsilon2D) const;
  bool IsPointInsideOrOnBoundary(const YDPoint2D& pt, double eps = kEpsilon2D) const;
  bool IsPointInsideExact(double x, double y) const;  // The furniture modules call this IsPointInsideCrossing.
  bool IsPointInsideExact(const YDPoint2D& pt) const;
  bool ClassifyPointEx(const YDPoint2D& pt, bool& onBoundary, bool& inside, int32_t& edgeIndex, YDPoint2D& closest,
                       double eps = kEpsilon2D) const;
  bool IsPointInsideOrOnBoundaryEx(const YDPoint2D& pt, int32_t& edgeIndex, YDPoint2D& closest,
                                   double eps = kEpsilon2D) const;
  bool FindEdgeContaining(const YDPoint2D& pt, int32_t& edgeIndex, double eps = kEpsilon2D) const;
  bool FindEdgeNearPoint(const YDPoint2D& pt, int32_t& edgeIndex, YDPoint2D& closest,
                         double eps = kEpsilon2D) const;
  bool FindCornerEdgeContaining(const YDPoint2D& pt, size_t& index, double eps = kEpsilon2D) const;
  bool IsSameCyclic(const YDPolygon2D& other, bool allowReverse) const;

  // ---- intersections with lines and segments (path edges) ----

  bool IntersectWithLine(const YDLine2D& segment, double eps, std::vector<YDPoint2D>& points) const;
  bool IntersectWithSegment(const YDPoint2D& start, const YDPoint2D& end, double eps,
                            std::vector<YDPoint2D>& points) const;
  bool IntersectWithLineEdges(const YDLine2D& segment, double eps, std::vector<YDPoint2D>& points,
                              std::vector<size_t>& edges) const;
  bool IntersectWithInfiniteLine(const YDLine2D& line, double eps, std::vector<YDPoint2D>& points) const;
  bool FirstIntersectionWithLine(const YDLine2D& segment, double eps, YDPoint2D* result) const;
  bool FirstIntersectionWithSegment(const YDPoint2D& start, const YDPoint2D& end, double eps,
                                    YDPoint2D* result) const;
  bool GetSegmentContacts(const YDLine2D& segment, double eps, std::vector<YDLine2D>& contacts) const;
  bool IntersectWithPolygonEdges(const YDPolygon2D& other, double eps, std::vector<YDPoint2D>& points) const;

  // ---- relations between two polygons ----

  bool EdgesIntersect(const YDPolygon2D& other, double eps) const;
  bool BoundariesMeet(const YDPolygon2D& other, double eps) const;
  bool ContainsPolygon(const YDPolygon2D& other, double eps) const;
  bool ContainsAllVertices(const YDPolygon2D& other, double eps) const;
  bool ContainsAllVerticesEx(const YDPolygon2D& other, double eps) const;
  bool HasNoVertexInside(const YDPolygon2D& other, double eps) const;
  bool IsDisjointFrom(const YDPolygon2D& other, double eps) const;
  bool EdgesCross(const YDPolygon2D& other, bool& separated) const;  // The furniture modules call this EdgesTouchBounds.
  bool EdgesCross(const YDPolygon2D& other, bool& separated, double eps) const;
  // The two crossing tests under the names the polygon operations use: within
  // a tolerance, and with exact box overlap.
  bool EdgesCrossWithin(const YDPolygon2D& other, bool& separated, double eps) const {
    return EdgesCross(other, separated, eps);
  }
  bool EdgesCrossExact(const YDPolygon2D& other, bool& separated) const { return EdgesCross(other, separated); }
  bool Overlaps(const YDPolygon2D& other, double eps) const;
  bool FindBoundaryContact(const YDPolygon2D& other, bool& touchOnly, YDPoint2D& point, double eps) const;
  bool FindBoundaryContact(const YDPolygon2D& other, bool& touchOnly, double eps) const;
  bool GetBoundaryContacts(const YDPolygon2D& other, bool& touchOnly, std::vector<YDPoint2D>& points,
                           double eps) const;
  bool SplitBoundaryContacts(const YDPolygon2D& other, bool& touchOnly, std::vector<YDPoint2D>& crossings,
                             std::vector<YDPoint2D>& touches, double eps) const;
  bool IsCrossingAtVertex(size_t i, const YDPolygon2D& other, size_t k, double eps) const;

  // ---- centroids, interior points, projected extent ----

  YDPoint2D GetVertexCentroid() const;
  YDPoint2D GetAreaCentroid() const;
  bool FindInteriorPoint(YDPoint2D& pt, double eps) const;
  YDPoint2D GetRandomInteriorPoint(YDPoint2D& pt, double eps) const;
  YDPoint2D GetInteriorPointNearVertex(size_t i) const;
  std::vector<YDPoint2D> GetInteriorPointsNearVertices() const;
  void GetProjectedExtent(YDPoint2D& p, YDPoint2D& q) const;

  // ---- overlaps of the path with another polygon's edges ----

  void SubtractEdgeOverlaps(const YDPolygon2D& other, std::vector<YDPolygon2D>& pieces, bool& untouched,
                            double eps) const;
  void SubtractEdgeOverlaps(const YDPolygon2D& other, std::vector<YDPolygon2D>& pieces, double eps) const;
  void CollectEdgeOverlaps(const YDPolygon2D& other, std::vector<YDPolygon2D>& pieces, double eps) const;

  // ---- curve vertex expansion ----

  static void PrepareSplineControlPoints(std::vector<SExtVertex>& list, int iterations);
  static void SwapSplinePoints(std::vector<SExtVertex>& list);
  static void ExpandCurveVertex(const SExtVertex& prev, const SExtVertex& v, const SExtVertex& next,
                                YDPolygon2D& out, bool markCurvePoints, int bezierDepth, double arcStepDeg,
                                short filletDepth);
  static void AddBezierPoints(const YDPoint2D& p0, const YDPoint2D& p1, const YDPoint2D& p2, short depth,
                              bool markCurvePoints, YDPolygon2D& out);
  static bool ComputeFillet(const YDPoint2D& prev, const YDPoint2D& corner, const YDPoint2D& next, YDPoint2D& start,
                            YDPoint2D& end, YDPoint2D& center, double& radius, double& startBearing, double& sweep);
  static bool AddFilletArc(const YDPoint2D& prev, const YDPoint2D& corner, const YDPoint2D& next, double radius,
                           YDPolygon2D& out, short depth);
  static bool AddFilletArcFromData(const YDPoint2D& prev, const YDPoint2D& next, double radius,
                                   const YDPoint2D& start, const YDPoint2D& end, const YDPoint2D& center,
                                   double startBearing, double sweep, YDPolygon2D& out, short depth);
  static void AddArcPointsBySweep(double startBearing, double sweep, const YDPoint2D& center, double radius,
                                  YDPolygon2D& out, short depth);
  static void AddArcPoints(double fromBearing, double toBearing, short depth, const YDPoint2D& center, double radius,
                           YDPolygon2D& out);
  static void FitArcVertexRadius(const SVertex& prev, SVertex& v, const SVertex& next);
  bool GetArcVertexArc(size_t i, YDArc2D& arc) const;

  // ---- corner runs and spike cut test ----

  bool FindPrevCornerIndex(size_t i, size_t& corner) const;
  bool FindNextCornerIndex(size_t i, size_t& corner) const;
  bool CopyVertexRange(size_t first, size_t last, YDPolygon2D& out) const;
  bool FlattenCurveRunAt(size_t i, YDPolygon2D& out, size_t& prevCorner, size_t& nextCorner) const;
  static bool FindSpikeCutPoint(const YDPoint2D& p, const YDPoint2D& q, const YDPoint2D& l1, const YDPoint2D& l2,
                                const YDPoint2D& u, const YDPoint2D& v, double eps, YDPoint2D& cut,
                                bool& strictlyInside);

  // ---- segment geometry, opening and joining ----

  bool GetSegmentGeometry(size_t i, YDLine2D& line, YDArc2D& arc, bool& isArc, bool& isLine, bool chainArcs) const;
  void MakeOpen();
  // A closed polygon turned into an open path that still runs along its
  // closing segment: the first point is repeated as the last corner (curved
  // ends flattened first), unlike MakeOpen, which drops that segment.
  void OpenPath();
  bool JoinOpenPolygon(const YDPolygon2D& other, double tolerance, bool matchTypes);
  // The same join under the name the polygon operations use.
  bool JoinOpenPolyline(const YDPolygon2D& other, double tolerance, bool matchTypes) {
    return JoinOpenPolygon(other, tolerance, matchTypes);
  }

  // ---- spike removal and arc radii ----

  void RemoveSpikes(double maxAngleDeg, double sineTolerance, double tolerance);
  void SetMaximalArcRadii();

 private:
  void RefreshBoundsUnlessLocked() {
    if (!locked) RecalcBounds();
  }
  void ResetForRebuild() {
    minX = maxX = minY = maxY = 0;
    vertices.clear();
    closed = true;
  }
  // Vertex j of the edge that starts at vertex i (0 after the last).
  size_t EdgeEnd(size_t i) const { return i + 1 < vertices.size() ? i + 1 : 0; }
  // Edges 0 to n - 2, and the closing edge when closed.
  size_t PathEdgeCount() const;
  void WidenBounds(const YDPoint2D& p);

  bool locked = false;
  double minX = 0;
  double maxX = 0;
  double minY = 0;
  double maxY = 0;
  std::vector<SVertex> vertices;
  bool closed = true;
};

// The point at a bearing (degrees clockwise from +y) and distance from a
// centre.
YDPoint2D& PointAtBearing(YDPoint2D& out, double bearing, const YDPoint2D& center, double radius);

}  // namespace YDFC::Math
