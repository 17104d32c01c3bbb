/*
 * Answers geometric questions about flat outlines placed in space, and filters and pairs lists of
 * them. ContainsPoint and ClosestPoint take the point into the surface's own frame, where the
 * outline lies at z = 0, and work on x and y there. The list filters return copies in the order of
 * the input, and a search without a match gives a default result rather than an error. PairAtPoint
 * chains these steps: it finds the surface at a point, gathers the pairs with it and leaves the
 * choice to NearestPair.
 */
#include "Surfaces.h"

#include <cmath>
#include <limits>

#include "ObjectTransform.h"

namespace Shelving {

namespace {
constexpr double kFine = RJCompare::kZeroTolerance;
bool SamePoint(const YDPoint3D& a, const YDPoint3D& b) {
  return RJCompare::Equal(a.x, b.x, kFine) && RJCompare::Equal(a.y, b.y, kFine) && RJCompare::Equal(a.z, b.z, kFine);
}
YDPoint2D Flat(const YDPoint3D& p) { return YDPoint2D(p.x, p.y); }
}  // namespace

bool SurfaceDescription::operator==(const SurfaceDescription& o) const {
  return fKind == o.fKind && fReferenceFrame == o.fReferenceFrame &&
         RJCompare::Equal(fExtent.value1, o.fExtent.value1, 1e-6) &&
         RJCompare::Equal(fExtent.value2, o.fExtent.value2, 1e-6) &&
         fExtent.box.GetMin() == o.fExtent.box.GetMin() && fExtent.box.GetMax() == o.fExtent.box.GetMax() &&
         SamePoint(fReferencePoint, o.fReferencePoint) && fSide.sideCode == o.fSide.sideCode &&
         RJCompare::Equal(fSide.sideValue, o.fSide.sideValue, kFine) && fIndex == o.fIndex;
}

bool SurfaceAnchor::operator==(const SurfaceAnchor& o) const {
  return RJCompare::Equal(offset, o.offset, kFine) && surfaceClass == o.surfaceClass && owner == o.owner;
}

// --- geometry ------------------------------------------------------------------------------

void SurfaceGeometry::SetOutlineAndPlacement(const SurfaceGeometry& from) {
  SetPath(from.GetPath());
  SetMatrix(from.GetPlacement());
}

void SurfaceGeometry::SetOutlineAndPlacement(const YDPolygon2D& polygon, const YDTransformMatrix& m) {
  SetPath(RJPolygon2D(polygon));
  SetMatrix(m);
}

YDPolygon3D SurfaceGeometry::GetPlacedOutline() const {
  YDPolygon3D placed(GetPath(), 0.0);
  placed.TransformBy(GetPlacement());
  return placed;
}

double SurfaceGeometry::DistanceToPlane(const YDPoint3D& point) const {
  return GetPlacedOutline().DistanceToPlane(point);
}

// The same 0.5 is the play across the plane and around the outline: a point 0.4 above the face
// passes, one 0.6 above does not.
bool SurfaceGeometry::ContainsPoint(const YDPoint3D& point) const {
  YDPoint3D local = GetPlacement().InverseTransformPoint(point);
  if (std::fabs(local.z) > 0.5) return false;
  return GetPath().IsPointInsideOrOnBoundary(Flat(local), 0.5);
}

bool SurfaceGeometry::FacesAway(const YDPoint3D& direction) const {
  YDTransformMatrix rotation = GetPlacement();
  // A direction has no position, so the offset is dropped; left in, it would shift the result.
  rotation.SetOffset(0, 0, 0);
  YDPoint3D local = rotation.InverseTransformPoint(direction);
  // A direction lying in the plane gives z near 0 and does not count as facing away.
  return local.z < 0 && std::fabs(local.z) > kFine;
}

// Takes either sense of the normal but expects a direction of unit length: along a unit normal, a
// vector of length 2 gives 2 and fails.
bool SurfaceGeometry::IsNormalParallel(const YDPoint3D& direction) const {
  return RJCompare::Equal(std::fabs(GetNormal().DotProduct(direction)), 1.0, 1e-6);
}

bool SurfaceGeometry::HasArea() const { return GetPath().HasThreeDistinctVertices(1e-6); }

// Brings this outline into the other's frame and compares flat paths, so the distance between the
// planes plays no part. Identical outlines count whatever Overlaps answers for them.
bool SurfaceGeometry::OutlineOverlaps(const SurfaceGeometry& other) const {
  RJPolygon2D mine = GetPathIn(other.GetPlacement());
  RJPolygon2D theirs = other.GetPath();
  return mine.Overlaps(theirs) || static_cast<const YDPolygon2D&>(mine) == theirs;
}

// Takes this origin into the other's frame and tests its height there; a tilt between the planes
// is not seen.
bool SurfaceGeometry::OriginInPlaneOf(const SurfaceGeometry& other) const {
  YDTransformMatrix relative = GetPlacement();
  relative *= other.GetPlacement().GetInverse();
  return std::fabs(relative.GetOffset().z) <= 1e-6;
}

// The height over the face is dropped first. With a 100 by 50 outline from the origin and an
// identity placement, (120, 20, 30) flattens to (120, 20), lies outside and ends at (100, 20, 0);
// (60, 20, 30) lies inside and gives (60, 20, 0).
YDPoint3D SurfaceGeometry::ClosestPoint(const YDPoint3D& point) const {
  RJTransformMatrix placement = GetPlacement();
  YDPoint3D p = placement.InverseTransformPoint(point);
  RJPolygon2D path = GetPath();
  YDPoint2D onFace = Flat(p);
  if (!path.IsPointInsideOrOnBoundary(onFace, 1e-6)) {
    double distance = 0;
    int32_t segment = -1;
    YDPoint2D closest;
    path.ClosestPointOnPath(closest, onFace, distance, segment);
    onFace = closest;
  }
  return placement.TransformPoint(YDPoint3D(onFace.x, onFace.y, 0));
}

// --- surfaces ------------------------------------------------------------------------------

KDObjectHandle Surface::OwnerParametric() const { return RJObjectWithMatrix(fAnchor.owner).FindEnclosingParametric(); }

bool Surface::operator==(const Surface& o) const {
  return static_cast<const YDPolygon2D&>(GetPath()) == o.GetPath() && SamePlacement(o) &&
         fDescription == o.fDescription && fAnchor == o.fAnchor;
}

// The arguments change places: first is b and second is a. Second then takes b's side and first
// takes a's reference point.
SurfacePair::SurfacePair(const Surface& a, const Surface& b) : first(b), second(a) { ExchangeDescriptions(); }

// Copies a different field each way, so neither line reads what the other wrote and a second call
// changes nothing more.
void SurfacePair::ExchangeDescriptions() {
  second.Description().SetSide(first.GetDescription().GetSide());
  first.Description().SetReferencePoint(second.GetDescription().GetReferencePoint());
}

SurfaceList SurfacesCollectorHelper::Collect(const SurfaceList& list) {
  fSurfaces.clear();
  for (const Surface& s : list)
    if (Accepts(s)) fSurfaces.push_back(s);
  return fSurfaces;
}

// --- lists ---------------------------------------------------------------------------------

namespace {
bool Holds(const SurfaceList& list, const Surface& s) {
  for (const Surface& t : list)
    if (t == s) return true;
  return false;
}
template <typename Pred>
SurfaceList Filter(const SurfaceList& list, Pred pred) {
  SurfaceList out;
  for (const Surface& s : list)
    if (pred(s)) out.push_back(s);
  return out;
}
}  // namespace

SurfaceList DistinctSurfaces(const SurfaceList& list) {
  SurfaceList out;
  for (const Surface& s : list)
    if (!Holds(out, s)) out.push_back(s);
  return out;
}

Surface FirstSurfaceContaining(const SurfaceList& list, const YDPoint3D& point) {
  for (const Surface& s : list)
    if (s.ContainsPoint(point)) return s;
  return Surface();
}

SurfaceList SurfacesContaining(const SurfaceList& list, const YDPoint3D& point) {
  return Filter(list, [&](const Surface& s) { return s.ContainsPoint(point); });
}

// Opposite normals do not match here, unlike in SurfacesAtPlacement.
SurfaceList SurfacesWithNormal(const SurfaceList& list, const YDPoint3D& direction) {
  return Filter(list, [&](const Surface& s) { return s.GetNormal() == direction; });
}

SurfaceList SurfacesOwnedBy(const SurfaceList& list, KDObjectHandle owner) {
  return Filter(list, [&](const Surface& s) { return s.GetOwner() == owner; });
}

SurfaceList SurfacesAtPlacement(const SurfaceList& list, const YDTransformMatrix& m) {
  YDPoint3D origin = m.GetOffset();
  YDPoint3D w = m.GetWVector();
  return Filter(list, [&](const Surface& s) { return s.ContainsPoint(origin) && s.IsNormalParallel(w); });
}

void AppendIfKind(SurfaceList& list, const Surface& s) {
  if (s.HasKind()) list.push_back(s);
}

// The other list must not be this same list: inserting a vector's own range into itself is
// undefined.
void AppendAll(SurfaceList& list, const SurfaceList& other) { list.insert(list.end(), other.begin(), other.end()); }

bool AllFaces(const SurfaceList& list) {
  for (const Surface& s : list)
    if (!s.IsFace()) return false;
  return true;
}

size_t CountPlain(const SurfaceList& list) {
  size_t n = 0;
  for (const Surface& s : list) n += s.IsPlain() ? 1 : 0;
  return n;
}

SurfaceList PlainSurfaces(const SurfaceList& list) { return PlainSurfacesCollector().Collect(list); }
SurfaceList FaceSurfaces(const SurfaceList& list) { return FaceSurfacesCollector().Collect(list); }

Surface FirstFaceSurface(const SurfaceList& list) {
  SurfaceList faces = FaceSurfaces(list);
  return faces.empty() ? Surface() : faces.front();
}

Surface FirstPlainSurface(const SurfaceList& list) {
  SurfaceList plain = PlainSurfaces(list);
  return plain.empty() ? Surface() : plain.front();
}

Surface FirstDifferentSurface(const SurfaceList& list, const Surface& s) {
  for (const Surface& t : list)
    if (t != s) return t;
  return Surface(SurfaceGeometry(), 0.0, 0);
}

// A tie keeps the earlier surface, because only a strictly smaller distance replaces it.
Surface NearestSurface(const SurfaceList& list, const YDPoint3D& point) {
  if (list.empty()) return Surface();
  Surface kept = list.front();
  for (const Surface& s : list) {
    if (point.DistanceTo(s.ClosestPoint(point)) < point.DistanceTo(kept.ClosestPoint(point))) kept = s;
  }
  return kept;
}

void TransformAll(SurfaceList& list, const YDTransformMatrix& m) {
  for (Surface& s : list) s.TransformBy(m);
}

void ExchangeDescriptions(SurfacePairList& pairs) {
  for (SurfacePair& p : pairs) p.ExchangeDescriptions();
}

void TransformAll(SurfacePairList& pairs, const YDTransformMatrix& m) {
  for (SurfacePair& p : pairs) p.TransformBy(m);
}

// Second goes in before first, and this order decides which surface FirstSurfaceContaining meets
// first in PairAtPoint.
SurfaceList DistinctSurfacesOfPairs(const SurfacePairList& pairs) {
  SurfaceList out;
  for (const SurfacePair& p : pairs) {
    if (!Holds(out, p.second)) out.push_back(p.second);
    if (!Holds(out, p.first)) out.push_back(p.first);
  }
  return out;
}

namespace {
// Measures to the outline's edge, even for a point inside it, and ignores the height over the
// plane: the centre of a 100 by 50 outline gives 25 * 25 = 625.
double SquaredDistanceToPath(const Surface& s, const YDPoint3D& point) {
  YDPoint3D local = s.GetPlacement().InverseTransformPoint(point);
  YDPoint2D p = Flat(local);
  YDPoint2D closest;
  double distance = 0;
  int32_t segment = -1;
  s.GetPath().ClosestPointOnPath(closest, p, distance, segment);
  double dx = closest.x - p.x, dy = closest.y - p.y;
  return dx * dx + dy * dy;
}
}  // namespace

// Starting at infinity lets the first finite sum in; an empty list gives a default pair and a tie
// keeps the earlier one.
SurfacePair NearestPair(const SurfacePairList& pairs, const YDPoint3D& point) {
  SurfacePair result;
  double best = std::numeric_limits<double>::infinity();
  for (const SurfacePair& p : pairs) {
    double sum = SquaredDistanceToPath(p.first, point) + SquaredDistanceToPath(p.second, point);
    if (sum < best) {
      best = sum;
      result = p;
    }
  }
  return result;
}

SurfacePair PairAtPoint(const SurfacePairList& pairs, const YDPoint3D& point) {
  // When nothing holds the point this is a default surface; unless a pair has an equal one, the
  // list below stays empty and the answer is a default pair.
  Surface at = FirstSurfaceContaining(DistinctSurfacesOfPairs(pairs), point);
  SurfacePairList holding;
  for (const SurfacePair& p : pairs)
    if (p.second == at || p.first == at) holding.push_back(p);
  return NearestPair(holding, point);
}

}  // namespace Shelving
