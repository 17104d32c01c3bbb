// Connectable faces of furniture parts: a placed planar outline with the
// description its creator fills in and the anchor that ties it to a host
// object, pairs of faces to be joined, and the searches, filters and
// transforms over lists of them.
#pragma once

#include <cstdint>
#include <vector>

#include "Geometry.h"
#include "HostTypes.h"
#include "ydfc/math/YDBox3D.h"
#include "ydfc/math/YDPolygon3D.h"

namespace Shelving {

using YDFC::Math::YDBox3D;
using YDFC::Math::YDPolygon3D;

struct SurfaceExtent {
  double value1 = 0;
  double value2 = 0;
  YDBox3D box;
  double value3 = 0;
};

struct SurfaceSide {
  double sideValue = 0;
  int32_t sideCode = 2;
};

class SurfaceDescription {
 public:
  SurfaceDescription() = default;
  explicit SurfaceDescription(int32_t kind) : fKind(kind) {}
  SurfaceDescription(int32_t kind, const SurfaceExtent& extent) : fKind(kind), fExtent(extent) {}
  SurfaceDescription(int32_t kind, const SurfaceSide& side) : fKind(kind), fSide(side) {}
  SurfaceDescription(int32_t kind, const YDPoint3D& referencePoint) : fKind(kind), fReferencePoint(referencePoint) {}
  static SurfaceDescription WithIndex(int32_t index) {
    SurfaceDescription d;
    d.fIndex = index;
    return d;
  }

  int32_t GetKind() const { return fKind; }
  void SetKind(int32_t kind) { fKind = kind; }
  RJTransformMatrix GetReferenceFrame() const { return fReferenceFrame; }
  void SetReferenceFrame(const YDTransformMatrix& m) { fReferenceFrame = m; }
  SurfaceExtent GetExtent() const { return fExtent; }
  void SetExtent(double value1, double value2, const YDBox3D& box, double value3) { fExtent = {value1, value2, box, value3}; }
  YDPoint3D GetReferencePoint() const { return fReferencePoint; }
  void SetReferencePoint(const YDPoint3D& p) { fReferencePoint = p; }
  SurfaceSide GetSide() const { return fSide; }
  void SetSide(const SurfaceSide& side) { fSide = side; }
  int32_t GetUsage() const { return fUsage; }
  void SetUsage(int32_t usage) { fUsage = usage; }
  int32_t GetIndex() const { return fIndex; }

  bool IsSideZero() const { return fSide.sideCode == 0 && fUsage != 1; }
  bool IsSideOne() const { return (fKind == 6 || fSide.sideCode == 1) && fUsage != 1; }
  bool IsUsageOne() const { return fUsage == 1; }

  // value3, the box's empty flag and the usage are not compared.
  bool operator==(const SurfaceDescription& other) const;
  bool operator!=(const SurfaceDescription& other) const { return !(*this == other); }

 private:
  int32_t fKind = 0;
  RJTransformMatrix fReferenceFrame;
  SurfaceExtent fExtent;
  YDPoint3D fReferencePoint{0, 0, 0};
  SurfaceSide fSide;
  int32_t fUsage = 2;
  int32_t fIndex = 0;
};

struct SurfaceAnchor {
  double offset = 0;
  // 0 a plain surface, 1 a face surface.
  int32_t surfaceClass = -1;
  KDObjectHandle owner = nullptr;
  bool operator==(const SurfaceAnchor& other) const;
  bool operator!=(const SurfaceAnchor& other) const { return !(*this == other); }
};

// Bases: the surfaces' own class list names the placed outline and the
// object geometry; the object geometry classes, whose tree this is, derive
// surfaces from the placed outline, which already is an object geometry.
// Their tree holds: one placement, not two.
class SurfaceGeometry : public Path2DGeometry {
 public:
  SurfaceGeometry() : Path2DGeometry(EmptyClosedOutline(), RJTransformMatrix()) {}
  SurfaceGeometry(const YDPolygon2D& outline, const YDTransformMatrix& m, bool flag = false)
      : Path2DGeometry(outline, m), fFlag(flag) {}
  ~SurfaceGeometry() override = default;

  // The placement and its queries are those of the placed outline.
  RJTransformMatrix GetPlacement() const { return Path2DGeometry::GetMatrix(); }
  bool GetFlag() const { return fFlag; }

  void SetOutlineAndPlacement(const SurfaceGeometry& from);
  void SetOutlineAndPlacement(const YDPolygon2D& polygon, const YDTransformMatrix& m);
  YDPolygon3D GetPlacedOutline() const;
  // Signed distance from the plane of the placed outline; 0 without a plane.
  double DistanceToPlane(const YDPoint3D& point) const;
  // Within 0.5 of the face and inside its outline or on it (tolerance 0.5).
  bool ContainsPoint(const YDPoint3D& point) const;
  bool FacesAway(const YDPoint3D& direction) const;
  bool ContainsPointFacingAway(const YDPoint3D& point, const YDPoint3D& direction) const {
    return FacesAway(direction) && ContainsPoint(point);
  }
  bool IsNormalParallel(const YDPoint3D& direction) const;
  bool HasArea() const;
  bool OutlineOverlaps(const SurfaceGeometry& other) const;
  bool OriginInPlaneOf(const SurfaceGeometry& other) const;
  bool SameGeometry(const SurfaceGeometry& other) const { return Path2DGeometry::Equals(other); }
  // World point to the nearest world point of the face.
  YDPoint3D ClosestPoint(const YDPoint3D& point) const;
  // The placement followed by the matrix.
  void TransformBy(const YDTransformMatrix& m) { Path2DGeometry::PostMultiply(m); }

 private:
  static YDPolygon2D EmptyClosedOutline() {
    YDPolygon2D p;
    p.SetClosed(true);
    return p;
  }
  bool fFlag = false;
};

class Surface : public SurfaceGeometry {
 public:
  Surface() = default;
  Surface(const YDPolygon2D& outline, const YDTransformMatrix& m, bool flag = false) : SurfaceGeometry(outline, m, flag) {}
  explicit Surface(const SurfaceGeometry& g) : SurfaceGeometry(g) {}
  explicit Surface(const SurfaceDescription& d) : fDescription(d) {}
  Surface(const SurfaceGeometry& g, const SurfaceDescription& d) : SurfaceGeometry(g), fDescription(d) {}
  Surface(const YDPolygon2D& outline, const YDTransformMatrix& m, const SurfaceDescription& d)
      : SurfaceGeometry(outline, m), fDescription(d) {}
  Surface(const YDPolygon2D& outline, const YDTransformMatrix& m, double offset, int32_t surfaceClass)
      : SurfaceGeometry(outline, m), fAnchor{offset, surfaceClass, nullptr} {}
  Surface(const SurfaceGeometry& g, double offset, int32_t surfaceClass)
      : SurfaceGeometry(g), fAnchor{offset, surfaceClass, nullptr} {}
  Surface(const Surface& s, const SurfaceAnchor& anchor) : SurfaceGeometry(s), fDescription(s.fDescription), fAnchor(anchor) {}
  Surface(const Surface&) = default;
  Surface& operator=(const Surface&) = default;
  ~Surface() override = default;

  SurfaceDescription GetDescription() const { return fDescription; }
  void SetDescription(const SurfaceDescription& d) { fDescription = d; }
  SurfaceDescription& Description() { return fDescription; }
  const SurfaceAnchor& GetAnchor() const { return fAnchor; }
  double GetOffset() const { return fAnchor.offset; }
  KDObjectHandle GetOwner() const { return fAnchor.owner; }
  void SetOwner(KDObjectHandle owner) { fAnchor.owner = owner; }

  double SideValue() const { return GetDescription().GetSide().sideValue; }
  double ReferenceY() const { return GetDescription().GetReferencePoint().y; }
  double Value3() const { return GetDescription().GetExtent().value3; }
  double Value2() const { return GetDescription().GetExtent().value2; }
  YDBox3D Box() const { return GetDescription().GetExtent().box; }
  bool HasKind() const { return fDescription.GetKind() != 0; }

  bool IsPlain() const { return fAnchor.surfaceClass == 0; }
  bool IsFace() const { return fAnchor.surfaceClass == 1; }
  bool HasOtherOwner(const Surface& s) const { return fAnchor.owner != s.fAnchor.owner; }
  // The plug-in object that encloses the owner, below the layer.
  KDObjectHandle OwnerParametric() const;
  double OffsetFormula(double x) const { return x / 2 + 4 - fAnchor.offset; }
  bool NormalsOpposite(const Surface& other) const { return GetNormal() == -other.GetNormal(); }

  // The flag is not compared.
  bool operator==(const Surface& other) const;
  bool operator!=(const Surface& other) const { return !(*this == other); }

 private:
  SurfaceDescription fDescription;
  SurfaceAnchor fAnchor;
};

using SurfaceList = std::vector<Surface>;

class SurfacePair {
 public:
  SurfacePair() = default;
  // first is a copy of b, second of a; then the descriptions exchange data.
  SurfacePair(const Surface& a, const Surface& b);
  Surface first;
  Surface second;

  // second takes first's side, first takes second's reference point.
  void ExchangeDescriptions();
  bool Contains(const Surface& s) const { return second == s || first == s; }
  bool HasKinds() const { return first.HasKind() && second.HasKind(); }
  RJTransformMatrix GetSecondPlacement() const { return second.GetPlacement(); }
  void TransformBy(const YDTransformMatrix& m) {
    second.TransformBy(m);
    first.TransformBy(m);
  }
};

using SurfacePairList = std::vector<SurfacePair>;

class SurfacesCollectorHelper {
 public:
  virtual ~SurfacesCollectorHelper() = default;
  virtual bool Accepts(const Surface& s) const = 0;
  SurfaceList Collect(const SurfaceList& list);

 protected:
  SurfaceList fSurfaces;
};

class FaceSurfacesCollector : public SurfacesCollectorHelper {
 public:
  bool Accepts(const Surface& s) const override { return s.GetAnchor().surfaceClass == 1; }
};

class PlainSurfacesCollector : public SurfacesCollectorHelper {
 public:
  bool Accepts(const Surface& s) const override { return s.GetAnchor().surfaceClass == 0; }
};

SurfaceList DistinctSurfaces(const SurfaceList& list);
// A default surface when none contains the point.
Surface FirstSurfaceContaining(const SurfaceList& list, const YDPoint3D& point);
SurfaceList SurfacesContaining(const SurfaceList& list, const YDPoint3D& point);
SurfaceList SurfacesWithNormal(const SurfaceList& list, const YDPoint3D& direction);
SurfaceList SurfacesOwnedBy(const SurfaceList& list, KDObjectHandle owner);
// Containing the matrix's offset with a normal parallel to its W axis.
SurfaceList SurfacesAtPlacement(const SurfaceList& list, const YDTransformMatrix& m);
void AppendIfKind(SurfaceList& list, const Surface& s);
void AppendAll(SurfaceList& list, const SurfaceList& other);
bool AllFaces(const SurfaceList& list);
size_t CountPlain(const SurfaceList& list);
inline bool HasOnePlain(const SurfaceList& list) { return CountPlain(list) == 1; }
inline bool HasTwoPlain(const SurfaceList& list) { return CountPlain(list) == 2; }
inline bool SizeIs1(const SurfaceList& list) { return list.size() == 1; }
inline bool SizeIs2(const SurfaceList& list) { return list.size() == 2; }
inline bool SizeIs4(const SurfaceList& list) { return list.size() == 4; }
SurfaceList PlainSurfaces(const SurfaceList& list);
SurfaceList FaceSurfaces(const SurfaceList& list);
// The list must hold one; a default surface otherwise.
Surface FirstFaceSurface(const SurfaceList& list);
Surface FirstPlainSurface(const SurfaceList& list);
// A default plain surface (class 0) when every surface equals s.
Surface FirstDifferentSurface(const SurfaceList& list, const Surface& s);
// The list must not be empty; ties keep the earlier surface.
Surface NearestSurface(const SurfaceList& list, const YDPoint3D& point);
void TransformAll(SurfaceList& list, const YDTransformMatrix& m);

void ExchangeDescriptions(SurfacePairList& pairs);
void TransformAll(SurfacePairList& pairs, const YDTransformMatrix& m);
SurfaceList DistinctSurfacesOfPairs(const SurfacePairList& pairs);
SurfacePair NearestPair(const SurfacePairList& pairs, const YDPoint3D& point);
SurfacePair PairAtPoint(const SurfacePairList& pairs, const YDPoint3D& point);

}  // namespace Shelving
