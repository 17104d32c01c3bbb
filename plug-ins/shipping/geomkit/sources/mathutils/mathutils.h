// The module's own plan geometry: free functions over host points, the 2D
// point value type, the polygon ring, polygon booleans and the 3D polyline
// with explicit arcs. Distinct from the SDK's YDFC::Math::MathUtils.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "HostTypes.h"

namespace MathUtils {

// Coordinate equality tolerance, and the coarser tolerance of the module.
extern const double kCoordEpsilon;
extern const double kCoarseEpsilon;
// A coordinate of this value marks a point that is not set.
inline constexpr double kUnset = 1e100;
// Three plan points with both coordinates unset, the module's shared
// "no point yet" values.
extern const WorldPt kUnsetPoint1, kUnsetPoint2, kUnsetPoint3;
inline constexpr double kDegToRad = 0.017453292519943295;
inline constexpr double kRadToDeg = 57.29577951308232;

// Absolute near 0, relative elsewhere.
bool AreNearlyEqual(double a, double b);
bool ArePointsNearlyEqual(const WorldPt& a, const WorldPt& b);

// x-first coordinate pair.
struct XYPair {
  double x = 0;
  double y = 0;
};

double VectorAngle(const WorldPt3& v);
double VectorAngle(const WorldPt& v);
double VectorAngleXY(WorldPt3 v);
double VectorAngle360(const WorldPt& v);
double VectorAngle360(const WorldPt3& v);
WorldPt PerpendicularCW(const WorldPt& v);
WorldPt3 PerpendicularCW(const WorldPt3& v);
double LineDirection180(const WorldPt& a, const WorldPt& b);
double LineDirection180(const WorldPt3& a, const WorldPt3& b);
double AngleAtVertex(const WorldPt& p, const WorldPt& vertex, const WorldPt& q);
double AngleAtVertex(const XYPair& p, const XYPair& vertex, const XYPair& q);
double AngleBetweenVectors(const XYPair& u, const XYPair& v);
double AngleFromVectorCCW(const XYPair& u, const XYPair& v);
double SegmentToLineAngle(const WorldPt& a, const WorldPt& b, const WorldPt& c, const WorldPt& d);
WorldPt3 ToRelativeCoords(const WorldPt3& pt, const WorldPt3& origin, const WorldPt3& axisPt);
WorldPt ToRelativeCoords(const WorldPt& pt, const WorldPt& origin, const WorldPt& axisPt);
WorldPt PerpendicularFoot(const WorldPt& pt, const WorldPt& a, const WorldPt& b);
WorldPt3 PerpendicularFoot(const WorldPt3& pt, const WorldPt3& a, const WorldPt3& b);
WorldPt ClosestPointOnCircle(const WorldPt& pt, const WorldPt& centre, double radius);
WorldPt3 ClosestPointOnCircle(const WorldPt3& pt, const WorldPt3& centre, double radius);
bool IsPointOnSegment(const WorldPt& pt, const WorldPt& a, const WorldPt& b, double tol);
bool IsPointOnSegment(const WorldPt3& pt, const WorldPt3& a, const WorldPt3& b, double tol);
bool AreCollinear(const WorldPt& a, const WorldPt& b, const WorldPt& c, double tol);
bool IsPointOnArc(const WorldPt& pt, const WorldPt& centre, double radius, double startAngle, double sweepAngle,
                  double tol);
// Through the host's line-line intersection.
bool IntersectLines(const WorldPt& a1, const WorldPt& a2, const WorldPt& b1, const WorldPt& b2, WorldPt* out);
bool IntersectSegments(const WorldPt& a1, const WorldPt& a2, const WorldPt& b1, const WorldPt& b2, WorldPt* out);
bool IntersectLineCircle(const WorldPt& a, const WorldPt& b, const WorldPt& centre, double radius, WorldPt* out1,
                         WorldPt* out2);
bool IntersectCircles(const WorldPt& c1, const WorldPt& c2, double r1, double r2, double tol, WorldPt* out1,
                      WorldPt* out2);
// The outputs' z carry the flags: 1 on the arc (and segment), 0 otherwise.
bool IntersectLineArc(const WorldPt& a, const WorldPt& b, const WorldPt& centre, double radius, double startAngle,
                      double sweepAngle, WorldPt3* out1, WorldPt3* out2);
bool IntersectSegmentArc(const WorldPt& a, const WorldPt& b, const WorldPt& centre, double radius, double startAngle,
                         double sweepAngle, WorldPt3* out1, WorldPt3* out2);
bool IntersectArcs(const WorldPt& c1, const WorldPt& c2, double r1, double r2, double start1, double start2,
                   double sweep1, double sweep2, double tol, WorldPt3* out1, WorldPt3* out2);
WorldPt ThreePointCentre(const WorldPt& p1, const WorldPt& p2, const WorldPt& p3);
double EdgeAreaTerm(const WorldPt& a, const WorldPt& b);
double TriangleSignedArea(const WorldPt& a, const WorldPt& b, const WorldPt& c);
double ArcSegmentArea(const WorldPt& start, const WorldPt& sweepPt, const WorldPt& centre, double radius,
                      const WorldPt& end, int* sign);
double LineXAtY(double y, const WorldPt& a, const WorldPt& b);
double LineYAtX(double x, const WorldPt& a, const WorldPt& b);
void LineNormalForm(const WorldPt& a, const WorldPt& b, double* angle, double* distance);
WorldPt3 PlaneNormal(const WorldPt3& p1, const WorldPt3& p2, const WorldPt3& p3);
double RayPlaneParameter(const WorldPt3& origin, const WorldPt3& direction, const WorldPt3& planePt,
                         const WorldPt3& normal);
bool EqualWithinPercent(double value1, double value2, double percent);
// v divided by its length unless both components are within kCoordEpsilon of 0.
WorldPt& UnitVector2D(const WorldPt& v, WorldPt& out);

// Small vector helpers over host points.
inline WorldPt Pt(double x, double y) { return WorldPt{y, x}; }
inline WorldPt Add(const WorldPt& a, const WorldPt& b) { return Pt(a.x + b.x, a.y + b.y); }
inline WorldPt Sub(const WorldPt& a, const WorldPt& b) { return Pt(a.x - b.x, a.y - b.y); }
inline WorldPt Scale(const WorldPt& a, double f) { return Pt(a.x * f, a.y * f); }
double Length(const WorldPt& v);
double Length(const WorldPt3& v);
double Distance(const WorldPt& a, const WorldPt& b);
double Distance(const WorldPt3& a, const WorldPt3& b);
// The point of vertex `number` (1-based) of a host polygon; unset when it
// cannot be read.
WorldPt PolyVertexPoint(KDObjectHandle poly, int number);
// A point of a working plane in model coordinates (plan points for plane 0).
WorldPt3 PlanePointToModel(int32_t planarRef, const WorldPt& pt);

// The point at a distance from the origin in a direction (degrees):
// (distance cos, distance sin), z = 0 for the 3D form.
WorldPt PolarPoint(double angleDeg, double distance);
WorldPt3 PolarPoint3D(double angleDeg, double distance);

// The 2D point and vector value type.
class CPoint2D : public WorldPt {
 public:
  CPoint2D() = default;
  CPoint2D(const WorldPt& pt) : WorldPt(pt) {}  // NOLINT: a host point converts freely
  CPoint2D(double px, double py) : WorldPt{py, px} {}
  CPoint2D(const CPoint2D&) = default;
  virtual ~CPoint2D() = default;
  CPoint2D& operator=(const CPoint2D&) = default;
  CPoint2D& operator=(const WorldPt& pt);
  CPoint2D operator+(const CPoint2D& o) const { return CPoint2D(x + o.x, y + o.y); }
  CPoint2D operator-(const CPoint2D& o) const { return CPoint2D(x - o.x, y - o.y); }
  CPoint2D operator*(double f) const { return CPoint2D(x * f, y * f); }
  CPoint2D operator/(double f) const { return CPoint2D(x / f, y / f); }
  CPoint2D operator-() const { return CPoint2D(-x, -y); }
  CPoint2D& operator+=(const CPoint2D& o);
  CPoint2D& operator-=(const CPoint2D& o);
  CPoint2D& operator*=(double f);
  CPoint2D& operator/=(double f);
  // A positive angle turns clockwise.
  void RotateAroundDeg(const CPoint2D& centre, double angleDeg);
  void RotateAroundRad(const CPoint2D& centre, double angleRad);
};

// The polygon ring's data: bounds cache, vertices, closed flag.
struct tag3DPolygon {
  double minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;
  std::vector<WorldPt3> vertices;
  bool closed = true;

  void AddVertex(const WorldPt& pt);
  void AddVertex(const WorldPt3& pt);
  void ClearVertices();
  size_t GetVertexCount() const { return vertices.size(); }
  WorldPt3 GetVertex(size_t i) const { return vertices[i]; }
  WorldPt GetVertex2D(size_t i) const { return Pt(vertices[i].x, vertices[i].y); }
  void RecalcBounds();
  void SetClosed(bool c) { closed = c; }
  bool IsClosed() const { return closed; }
  double GetMinX() const { return minX; }
  double GetMaxX() const { return maxX; }
  double GetMinY() const { return minY; }
  double GetMaxY() const { return maxY; }
  double GetMinZ() const { return minZ; }
  double GetMaxZ() const { return maxZ; }
  void Translate(double dx, double dy, double dz);
  void Transform(const TransformMatrix& m);
  void Rotate(double angleDeg);
};

class CPolygon3D : public tag3DPolygon {
 public:
  CPolygon3D() = default;
  CPolygon3D(const CPolygon3D&) = default;
  CPolygon3D& operator=(const CPolygon3D&) = default;
  virtual ~CPolygon3D() = default;

  bool SetFromPolyObject(KDObjectHandle poly);
  bool SetFromObject(KDObjectHandle obj, int16_t resolution);
  bool SetFromPoints(const std::vector<WorldPt>& points, bool closed);
  KDObjectHandle CreatePolyObject();
  KDObjectHandle CreatePolyObject(bool closed);
  void Reverse();
  void RemoveCloseVertices(double tol);
  double GetSignedArea() const;
  bool IsClockwise() const { return GetSignedArea() <= 0; }
  bool IsPointInside(const WorldPt& pt, double tol) const;
  bool IsPointOnBoundary(const WorldPt& pt, double tol) const;
  bool FindEdgeCrossing(const WorldPt& a, const WorldPt& b, WorldPt* out) const;
  bool CrossesPolygon(const CPolygon3D& other) const;
  // False (out untouched) when no drawn point fell inside within the bound
  // on attempts: a ring without interior never yields one.
  bool GetRandomInteriorPoint(WorldPt& out, double tol) const;
  bool CopyFromFirstVertexInside(const CPolygon3D& other, CPolygon3D& out, double tol) const;
  bool CutWithSegment(const WorldPt& a, const WorldPt& b);
  void ExtendSegmentOverVertices(WorldPt& a, WorldPt& b, double tol) const;
  void GetProjectionExtent(WorldPt& a, WorldPt& b) const;
  bool FindThreeDistinctVertices(WorldPt3& p1, WorldPt3& p2, WorldPt3& p3, double tol) const;
  double GetZAt(const WorldPt& pt) const;
  bool IsCollinear(double tol) const;
  bool HasThreeDistinctVertices(double tol) const;
  bool IsZDistinctFromFirst(double tol) const;
};

// CPolygon3D::IsPointInside of one ring for many points: the edges are
// kept per band of y, so that a point walks the few edges that span its y
// or come near enough to hold it, in ring order, instead of all of them.
// The answers are those of the full walk; the ring must outlive the test and
// stay unchanged.
class CInsideTest {
 public:
  CInsideTest(const CPolygon3D& ring, double tol);
  bool IsPointInside(const WorldPt& pt) const;

 private:
  // Below this many edges the full walk costs less than the bands.
  static constexpr size_t kMinEdges = 32;
  size_t Band(double y) const;

  const CPolygon3D& fRing;
  double fTol;
  bool fIndexed = false;
  double fBottom = 0, fBandHeight = 1;
  size_t fBands = 1;
  std::vector<size_t> fFirst;
  std::vector<uint32_t> fEdges;
};

// Attempts GetRandomInteriorPoint makes before it gives up.
inline constexpr int kRandomPointAttempts = 10000;

bool IsPointInsideAny(const WorldPt& pt, const std::vector<CPolygon3D*>& polygons, double tol);

// Intersection, union and difference of two plan polygons by a node walk;
// at most one result ring.
class CPolygonOperation {
 public:
  struct Node {
    int32_t id = 0;
    int32_t next1 = -1;
    int32_t next2 = -1;
    int32_t nextCrossing = -1;
    // A crossing node lies on both chains: its successor in list 2's chain,
    // when that is a crossing, has a slot of its own so that splicing one
    // chain never cuts the other. With one successor slot for both chains, a
    // crossing spliced where both edges already hold crossings takes its
    // list-2 successor over its list-1 one; list 1's chain is cut there and
    // the crossing scan, which follows it to its end, never finishes (two
    // combs at right angles run for ever).
    int32_t nextCrossing2 = -1;
    bool enabled = true;
    WorldPt pt;
  };

  CPolygonOperation() = default;
  CPolygonOperation(const CPolygonOperation&) = delete;
  CPolygonOperation& operator=(const CPolygonOperation&) = delete;
  virtual ~CPolygonOperation();

  bool Intersect(CPolygon3D& result, CPolygon3D a, CPolygon3D b, double tol);
  bool Unite(CPolygon3D& result, CPolygon3D a, CPolygon3D b, double tol);
  bool Subtract(CPolygon3D& result, CPolygon3D a, CPolygon3D b, double tol);
  Node* GetNode(int list, size_t index);
  void CollectContour(CPolygon3D& result, int list, size_t index);
  void Clear();
  size_t GetCrossingCount() const { return crossingCount; }
  // Every edge of list 1 against every edge of list 2 instead of the pairs
  // whose boxes meet (the same crossings; tests compare the two).
  void SetEveryPair(bool on) { fEveryPair = on; }

 private:
  enum class Kind { kIntersect, kUnite, kSubtract };
  bool Run(Kind kind, CPolygon3D& result, CPolygon3D& a, CPolygon3D& b, double tol);
  void Build(const CPolygon3D& a, const CPolygon3D& b);
  void FindCrossings();
  void ReverseList1();
  struct Ref {
    int list = -1;  // 0 list 1, 1 list 2, 2 crossings; -1 none
    int32_t index = -1;
  };
  Node& At(Ref r) { return r.list == 0 ? list1[r.index] : r.list == 1 ? list2[r.index] : crossings[r.index]; }
  // The successor of r in chain 1 or chain 2.
  Ref Successor(Ref r, int chain);
  // Tests q's edge (to p) against r's edge (to s) and splices their crossing
  // into both chains: kNone, kSpliced, or kFull when the store cannot grow.
  enum class Splicing { kNone, kSpliced, kFull };
  Splicing Splice(Ref q, Ref r, Ref s, Ref p);
  Ref AddCrossing(const WorldPt& pt);

  size_t count1 = 0;
  Node* list1 = nullptr;
  size_t count2 = 0;
  Node* list2 = nullptr;
  size_t crossingCount = 0;
  Node* crossings = nullptr;
  size_t crossingCapacity = 0;
  bool fEveryPair = false;
};

bool IntersectPolygon3D(CPolygon3D& result, const CPolygon3D& a, const CPolygon3D& b, double tol);
bool UnitePolygon3D(CPolygon3D& result, const CPolygon3D& a, const CPolygon3D& b, double tol);
bool SubtractPolygon3D(CPolygon3D& result, const CPolygon3D& a, const CPolygon3D& b, double tol);
void InsertPolygonCrossings(std::vector<WorldPt>& path, const std::vector<CPolygon3D*>& polygons);

// One vertex record of a polyline.
struct tag3DPolylineVertex {
  WorldPt3 point{0, 0, 0};
  int32_t kind = 0;
  double radius = 0;
  WorldPt3 centre{kUnset, kUnset, kUnset};
  double startAngle = 0;
  double sweep = 0;
  WorldPt3 target{kUnset, kUnset, kUnset};
  int64_t mergeListIndex = -1;
  uint64_t mergeCount = 0;

  tag3DPolylineVertex() = default;
  explicit tag3DPolylineVertex(const WorldPt& pt) : point{pt.x, pt.y, 0} {}
  explicit tag3DPolylineVertex(const WorldPt3& pt) : point(pt) {}
  tag3DPolylineVertex(const WorldPt& pt, int32_t k, double r) : point{pt.x, pt.y, 0}, kind(k), radius(r) {}
  tag3DPolylineVertex(const WorldPt3& pt, int32_t k, double r) : point(pt), kind(k), radius(r) {}
  WorldPt Point2D() const { return Pt(point.x, point.y); }
  WorldPt Centre2D() const { return Pt(centre.x, centre.y); }
};

// Host vertex kinds.
enum : int32_t { kVertexCorner = 0, kVertexBezier = 1, kVertexCubic = 2, kVertexArc = 3, kVertexRadius = 4 };

struct tag3DPolyline {
  double minX = 0, maxX = 0, minY = 0, maxY = 0, minZ = 0, maxZ = 0;
  std::vector<tag3DPolylineVertex> vertices;
  bool closed = true;

  void AddVertex(const tag3DPolylineVertex& v);
  void ClearVertices();
  size_t GetVertexCount() const { return vertices.size(); }
  tag3DPolylineVertex GetVertex(size_t index) const { return vertices[index]; }
  tag3DPolylineVertex GetVertexByNumber(size_t number) const { return vertices[number - 1]; }
  void RecalcBounds();
  void SetClosed(bool c) { closed = c; }
  bool IsClosed() const { return closed; }
  double GetMinX() const { return minX; }
  double GetMaxX() const { return maxX; }
  double GetMinY() const { return minY; }
  double GetMaxY() const { return maxY; }
  double GetMinZ() const { return minZ; }
  double GetMaxZ() const { return maxZ; }
};

class CPolyline3D : public tag3DPolyline {
 public:
  CPolyline3D() = default;
  CPolyline3D(const CPolyline3D&) = default;
  CPolyline3D& operator=(const CPolyline3D&) = default;
  virtual ~CPolyline3D() = default;

  bool SetFromPolyObject(KDObjectHandle h);
  KDObjectHandle CreatePolyObject();
  KDObjectHandle CreatePolyObject(bool closed);
  KDObjectHandle CreateArcPolyObject(bool closed);
  void Reverse();
  bool SetFromObjectResolvingCurves(KDObjectHandle h);
  void GetCurveControlPoints(size_t index, WorldPt& p0, WorldPt& p1, WorldPt& p2) const;
  void SolveCubicControlPoint(size_t index);
  // Expands the curve vertices of a filled list (steps after loading).
  void ResolveCurves(const std::vector<int16_t>& cubics);
  void FitArcs(double tolerance);
  void FitArcs(int maxSweep, double tolerance);
};

}  // namespace MathUtils
