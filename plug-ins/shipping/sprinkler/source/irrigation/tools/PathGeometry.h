// Path geometry of the module's line-like objects (pipes, drip lines and the
// connection lines of the network): where a point meets a path and how far
// along it lies, where two paths cross, where a jump circle cuts a path, the
// two outlines at an offset on either side of a path, the piece of a path
// between two points and the middles of its segments. What the SDK cannot
// answer goes to the host's geometry service (crossings, nearest points) and
// its curve operations (offsets).
//
// Paths are 2D polygons in the frame of their objects; a path argument that
// a caller passes (already flattened) is used instead of flattening the
// object's polygon again.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "HostTypes.h"
#include "YDTypes.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/IPolygonDefinition.h"
#include "ydfc/math/YDPolygon2D.h"

class IHostCurveSupport;

namespace Irrigation::Tools {

// The point tolerance of paths.
inline constexpr double kPathTolerance = 0.01;

// A copy of the source with its curves replaced by corner vertices (only
// when it has at least two vertices).
// An open path of corners is copied unchanged, from its own first vertex;
// a closed one comes back with its first corner again at its end.
void FlattenedCopy(YDFC::Math::YDPolygon2D& out, const YDFC::Math::YDPolygon2D& source);
// The point at a distance along a path of corners, from its first vertex,
// and the index of the segment that holds it; false beyond the path.
bool PointAtDistanceOnFlatPath(const YDFC::Math::YDPolygon2D& flat, double distance, YDFC::Math::YDPoint2D& at,
                               ptrdiff_t& segment);
// The object's polygon, flattened; empty for a handle that is no polygon.
YDFC::Math::YDPolygon2D FlattenedPathOf(KDObjectHandle h);

// The length of the path from its first vertex to the n-th passage (from 1)
// through the point of the path nearest to the point; 0 for fewer than two
// vertices. A point on a vertex passes once for each segment meeting there.
double DistanceAlongPath(const YDFC::Math::YDPolygon2D& path, const YDFC::Math::YDPoint2D& point,
                         int32_t occurrence = 1, double tolerance = kPathTolerance);
// The distance along the path of a point that ends a walk along it: the
// whole length of the path when the point lies at the path's last vertex
// (also when that is its first vertex again), else as DistanceAlongPath.
double DistanceToPathEndAt(const YDFC::Math::YDPolygon2D& path, const YDFC::Math::YDPoint2D& point,
                           double tolerance = kPathTolerance);
// The same for a point already on the path, within the tolerance.
double DistanceAlongPathAt(const YDFC::Math::YDPolygon2D& path, const YDFC::Math::YDPoint2D& onPath,
                           int32_t occurrence, double tolerance);

// The distance along the path of the path point nearest to the point; a
// point on a vertex counts on the first segment within the tolerance.
double ProjectOnPath(const YDFC::Math::YDPolygon2D& path, const YDFC::Math::YDPoint2D& point, double tolerance);
// The scale of the object's layer, or of the active layer when it has none:
// what keeps sizes given on paper the same on the object.
double GetDrawingScale(KDObjectHandle h);
// The point of a path of straight edges (closed or open) nearest to p;
// false for a path without vertices.
bool NearestPathPoint(const YDFC::Math::YDPolygon2D& path, const YDFC::Math::YDPoint2D& p,
                      YDFC::Math::YDPoint2D& nearest);

// Transforms an object by a host matrix; a text goes through the host's own
// text transform (request 21130).
void TransformObject(KDObjectHandle h, const TransformMatrix& matrix);
// Sets the one symbol of a parametric object's profile group back to the
// identity; nothing when the group holds anything but symbols, or several.
void ResetProfileSymbolMatrix(KDObjectHandle object);

bool NearestPointOnObject(KDObjectHandle h, const YDFC::Math::YDPoint2D& point, YDFC::Math::YDPoint2D& nearest,
                          double& distance, const YDFC::Math::YDPolygon2D* path = nullptr);
// The point at the distance from the path's start, snapped onto the object;
// false for a distance beyond the path's end.
bool PointAtPathDistance(KDObjectHandle h, double& distance, YDFC::Math::YDPoint2D& point,
                         const YDFC::Math::YDPolygon2D* path = nullptr);
// Where two objects cross, never at an end of either (nor at any vertex of
// the first when excludeVertices); true when one was found.
bool FindCrossings(KDObjectHandle first, KDObjectHandle second, std::vector<YDFC::Math::YDPoint2D>& out,
                   bool excludeVertices);

// The two points where an arc object (its circle about a point of the path)
// meets the object, as the host answers, the nearest before and after the
// arc's centre along the path (the centre's n-th passage); true when both
// were found.
bool ArcCrossingsAroundCenter(KDObjectHandle h, KDObjectHandle arc, YDFC::Math::YDPoint2D& before,
                              YDFC::Math::YDPoint2D& after, bool& foundBefore, bool& foundAfter, int32_t occurrence = 1,
                              const YDFC::Math::YDPolygon2D* path = nullptr, double tolerance = kPathTolerance);
// The jump circle fitted to the path: an arc object (deleted here) whose
// circle reaches past an end of the path shrinks to the distance from its
// centre to that end (radius answers the final value), a missing side then
// takes that end.
bool FitJumpArc(KDObjectHandle arc, KDObjectHandle h, double& radius, YDFC::Math::YDPoint2D& before,
                YDFC::Math::YDPoint2D& after, double tolerance, int32_t occurrence = 1,
                const YDFC::Math::YDPolygon2D* path = nullptr);
// ArcCrossingsAroundCenter for a circle about a point of a path given as
// points: both as objects for the question, deleted after it. The
// tolerance places the points met on the path's passages.
bool JumpCircleCrossings(const YDFC::Math::YDPolygon2D& path, const YDFC::Math::YDPoint2D& center, double radius,
                         YDFC::Math::YDPoint2D& before, YDFC::Math::YDPoint2D& after, bool& foundBefore,
                         bool& foundAfter, int32_t occurrence = 1, double tolerance = kPathTolerance);

// The outlines at +halfWidth (first) and -halfWidth (second) around the
// object's path, both open. A path that crosses itself is cut between its
// crossings and offset piece by piece. False, with the mismatch flag, when
// the outlines do not start 2 x halfWidth apart.
bool BuildOffsetOutlines(KDObjectHandle h, double& halfWidth, double gap, YDFC::Math::YDPolygon2D& first,
                         YDFC::Math::YDPolygon2D& second, bool& mismatch);
bool BuildOffsetOutlinesSplit(KDObjectHandle h, double halfWidth, const std::vector<YDFC::Math::YDPoint2D>& crossings,
                              double gap, YDFC::Math::YDPolygon2D& first, YDFC::Math::YDPolygon2D& second,
                              const YDFC::Math::YDPolygon2D* path = nullptr);
// The piece of the object's path between two of its points.
bool PathBetweenPoints(KDObjectHandle h, const YDFC::Math::YDPoint2D& a, const YDFC::Math::YDPoint2D& b,
                       double tolerance, YDFC::Math::YDPolygon2D& out);
// A point at the middle of each segment (by path distance), with its path
// distance.
void SegmentMidpoints(KDObjectHandle h, std::vector<YDFC::Math::YDPoint2D>& points, std::vector<double>& distances,
                      const YDFC::Math::YDPolygon2D* path = nullptr);
// The curve moved sideways by a signed distance (positive to the left of
// its direction) through the host's curve operations.
bool OffsetCurve(const YDFC::Math::YDPolygon2D& curve, double distance, YDFC::Math::YDPolygon2D& out);
// The same for a curve of the host's; the reference is taken over and
// released, the caller's cleared.
bool OffsetCurve(IPolyDefRef& curve, double distance, YDFC::Math::YDPolygon2D& out);

// The points where two paths meet, through the host's geometry service;
// false when the service is missing.
bool IntersectPaths(const YDFC::Math::YDPolygon2D& a, const YDFC::Math::YDPolygon2D& b,
                    std::vector<YDFC::Math::YDPoint2D>& out);

// The same question asked many times: the service is taken once for all of
// them and each path is given in the service's form, made once per path, so
// that a search over many pairs of paths costs the service's answers only.
class CPathCrosser {
 public:
  CPathCrosser();
  ~CPathCrosser();
  CPathCrosser(const CPathCrosser&) = delete;
  CPathCrosser& operator=(const CPathCrosser&) = delete;

  // A path's vertices as the service takes them.
  static std::vector<WorldPt> PointsOf(const YDFC::Math::YDPolygon2D& path);
  // The points where the two paths meet, in the service's order (out is
  // replaced); false, with out empty, when the service is missing.
  bool Cross(const WorldPt* a, size_t countA, const WorldPt* b, size_t countB, std::vector<YDFC::Math::YDPoint2D>& out);

 private:
  IHostCurveSupport* fCurves = nullptr;
  std::vector<WorldPt> fHits;
};

// The object split at the points into new objects by the host, in order
// along it; the object itself stays as it is. Points only at its ends give
// the one piece the host answers for the whole path.
std::vector<KDObjectHandle> SplitPathObjectAt(KDObjectHandle h, const std::vector<YDFC::Math::YDPoint2D>& points);
// The same split through the host's polyline split. That split answers no
// piece when no point falls inside the path (points only at its ends); the
// whole path is then the one piece, a new object made from it, so that a
// stretch over the whole path still finds its piece.
std::vector<KDObjectHandle> SplitPolylineObjectAt(KDObjectHandle h, const std::vector<YDFC::Math::YDPoint2D>& points);
// Deletes such pieces, without undo.
void DeletePathPieces(const std::vector<KDObjectHandle>& pieces);

// Visits the document's objects, irrigation objects (kinds 530 to 536 and
// 539 to 541) to the first function, all others to the second.
void ForEachIrrigationObject(const std::function<void(KDObjectHandle)>& irrigation);
void ForEachObject(const std::function<void(KDObjectHandle)>& irrigation,
                   const std::function<void(KDObjectHandle)>& others);

}  // namespace Irrigation::Tools
