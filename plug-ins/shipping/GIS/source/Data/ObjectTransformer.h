// Carries points, polygons, coordinate arrays and drawing objects from one
// spatial reference to another: point by point through a GDAL coordinate
// transformation, or (mode 2) as one block moved and rotated by the local
// motion at the objects' centre. GDAL's errors of failed points are counted
// by the embedded error context while the transformer lives.
#pragma once

#include <memory>
#include <vector>

#include <ogr_spatialref.h>

#include "HostTypes.h"
#include "YDTypes.h"
#include "Data/GDALBase.h"
#include "Data/GISErrors.h"
#include "Data/SpatialReference.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDPolygon3D.h"
#include "ydfc/math/YDTransformMatrix.h"

namespace Data {

// A plug-in object whose property 1165 holds this is left as it stands.
inline constexpr int16_t kUntouchedPluginKind = 223;

// The image object the base-map tool last placed; a transformer leaves it.
// Two accounts name this handle: the georeferencing's calls it
// BaseMapImageHandle; the base-map tool's, which sets it, gBaseMapImageObject.
// The base-map tool's name holds.
extern KDObjectHandle gBaseMapImageObject;


class CYDObjectTransformer : public CGDALBase {
 public:
  enum EDerived : int32_t { kSameCRS = 0, kGeographic = 1, kAzimuthal = 2, kWGS84 = 3 };

  CYDObjectTransformer(CYDSpatialReference* source, CYDSpatialReference* target);
  // The source's datum shift goes through the NTv2 grid when the file exists.
  CYDObjectTransformer(CYDSpatialReference* source, CYDSpatialReference* target, const TXString& gridFile);
  // Source and target both the reference, one side replaced by a reference
  // derived by kind (owned).
  CYDObjectTransformer(CYDSpatialReference* reference, int32_t kind, bool replaceSource, double lat, double lon);
  ~CYDObjectTransformer() override;
  CYDObjectTransformer(const CYDObjectTransformer&) = delete;
  CYDObjectTransformer& operator=(const CYDObjectTransformer&) = delete;

  void SetOffset(const WorldPt& offset) { fOffset = offset; }
  void AddObject(KDObjectHandle h) { fObjects.push_back(h); }
  void AddContainerObjects(KDObjectHandle container);
  bool TransformObjects(int32_t mode);
  bool ReprojectObjects();
  bool MoveRotateObjects();
  // The collection and the move under the names the map tools use: the
  // container's objects, moved from the source to the target system.
  void AddObjectsOf(KDObjectHandle container) { AddContainerObjects(container); }
  bool TransformCollected() { return TransformObjects(kTransferAll); }
  bool TransformObject(KDObjectHandle h, bool inside);
  // The same; an object that the conversion replaced (a rectangle, oval,
  // arc ... that became a polygon in its place) leaves h naming its
  // replacement, so that callers keep a valid handle.
  bool TransformObjectInPlace(KDObjectHandle& h, bool inside);
  bool TransformPoint(YDFC::Math::YDPoint2D& point);
  bool TransformPoint3D(YDFC::Math::YDPoint3D& point);
  bool TransformPolygon(YDFC::Math::YDPolygon2D& polygon);
  bool TransformPolygon3D(YDFC::Math::YDPolygon3D& polygon);
  bool TransformCoordinates(size_t count, double* xs, double* ys);
  void GetLocalMotion(const YDFC::Math::YDPoint2D& point, double& angle, YDFC::Math::YDPoint2D& translation,
                      double& scale);
  YDFC::Math::YDTransformMatrix GetLocalMatrix(const YDFC::Math::YDPoint2D& point);

  // The objects as they stand: after ReprojectObjects() a replaced object
  // is listed as its replacement, in the same place of the list.
  const std::vector<KDObjectHandle>& GetObjects() const { return fObjects; }
  bool HasTransformation() const { return fTransformation != nullptr; }
  CYDSpatialReference* GetSource() const { return fSource; }
  CYDSpatialReference* GetTarget() const { return fTarget; }
  const CTransformErrorContext& GetErrors() const { return fErrors; }

 private:
  void CreateTransformation();
  // The offset as a drawing vector of the source, in CRS units.
  YDFC::Math::YDPoint2D OffsetInCRS() const;

  CYDSpatialReference* fSource;
  CYDSpatialReference* fTarget;
  std::shared_ptr<OGRCoordinateTransformation> fTransformation;
  std::vector<KDObjectHandle> fObjects;
  CTransformErrorContext fErrors;
  bool fOwnsSource = false;
  bool fOwnsTarget = false;
  WorldPt fOffset;
};

}  // namespace Data
