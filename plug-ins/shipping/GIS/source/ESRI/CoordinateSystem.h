// Conversions between document coordinates and the coordinates of the
// document's (or a layer's) coordinate system, the system as WKT and EPSG
// code, and the frame a north-up map picture must cover for an area.
#pragma once

#include <memory>
#include <vector>

#include "HostTypes.h"
#include "TXString.h"
#include "Data/GeoRefData.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDTransformMatrix.h"

class OGRSpatialReference;
class OGRCoordinateTransformation;

namespace Data {
class CYDSpatialReference;
class CYDObjectTransformer;
}

namespace ESRI::Data {

// Two accounts name this class: the georeferencing's calls the base-map
// context of a layer (its georeference with the cached spatial reference and
// transformers, the north-aligned frame of an area, the WKT and EPSG code,
// the conversion of the frame's corners) MapServiceContext; the map
// services' own, which defines it, CCoordinateSystem. The map services'
// name holds.
class CCoordinateSystem {
 public:
  explicit CCoordinateSystem(const ::Data::CGeoRefData& georef);
  // The georeference of a layer (null: the document's).
  explicit CCoordinateSystem(KDObjectHandle layer);
  ~CCoordinateSystem();
  CCoordinateSystem(const CCoordinateSystem&) = delete;
  CCoordinateSystem& operator=(const CCoordinateSystem&) = delete;

  // Whether the owner carries a stored georeference (or follows the
  // document's, which does).
  bool IsGeoreferenced() const { return fGeoreferenced; }
  const ::Data::CGeoRefData& GetGeoRef() const { return fGeoRef; }
  bool GetWKT(TXString& out);
  bool GetEPSG(int& code);
  // Document points reach the system's own coordinates through their
  // geographic positions, and come back the same way; every reference and
  // transformation is made on first need and kept for the object's life
  // (rebuild the object after the georeference changes).
  bool DocumentToCRS(const YDFC::Math::YDPoint2D& p1, const YDFC::Math::YDPoint2D& p2, YDFC::Math::YDPoint2D& out1,
                     YDFC::Math::YDPoint2D& out2);
  bool CRSToDocument(const YDFC::Math::YDPoint2D& p1, const YDFC::Math::YDPoint2D& p2, YDFC::Math::YDPoint2D& out1,
                     YDFC::Math::YDPoint2D& out2);
  bool CRSToDocument(size_t count, double* xs, double* ys);

  // The rectangle around an area whose sides run along the map grid: the
  // grid's x direction is at minus (angle to north + extra angle) degrees.
  // p0 least along and across, p2 most along and across, p3 least along and
  // most across (the top left of a north-up picture); the side lengths.
  struct SFrame {
    double angle = 0;  // degrees, the rotation of the frame
    YDFC::Math::YDPoint2D p0, p1, p2, p3;
    double length01 = 0, length03 = 0;
    double scale = 1;  // how much the frame grew to its minimum ground size
  };
  static SFrame GetAreaFrame(double angleToNorth, double extraAngle, const std::vector<YDFC::Math::YDPoint2D>& area);
  // The same for a georeference, with a minimum ground size in millimetres
  // (0: none): rotation turns a north-up picture by the frame's angle; a
  // frame smaller on the ground grows about p3, its sides scaled alike, and
  // scale tells by how much. Without a usable georeference the smaller side
  // stands for the ground size.
  static void GetAreaFrame(const ::Data::CGeoRefData& georef, double extraAngle, const YDFC::Math::YDPolygon2D& area,
                           double minimumSize, YDFC::Math::YDTransformMatrix& rotation, YDFC::Math::YDPoint2D& p0,
                           YDFC::Math::YDPoint2D& p2, YDFC::Math::YDPoint2D& p3, double& length01, double& length03,
                           double& scale);

  // Conversions on a georeference that build their own references and
  // transformers for the call. Geographic positions are latitude, then
  // longitude, in degrees.
  static bool DocumentToGeographic(const ::Data::CGeoRefData& georef, const YDFC::Math::YDPoint2D& point,
                                   double latLon[2]);
  static bool GeographicToDocument(const ::Data::CGeoRefData& georef, const double latLon[2],
                                   YDFC::Math::YDPoint2D& out);
  // The point in metres of the azimuthal equidistant projection centred at
  // the document origin's position: y first, then x.
  static bool DocumentToLocal(const ::Data::CGeoRefData& georef, const YDFC::Math::YDPoint2D& point, double local[2]);
  // The ground distance from center to other in millimetres, measured in
  // the azimuthal equidistant projection centred at center; millimetres is
  // written only on success.
  static bool GeographicDistanceMM(const ::Data::CGeoRefData& georef, const double center[2], const double other[2],
                                   double& millimetres);

 private:
  ::Data::CYDSpatialReference* Reference();
  // The geographic system of the document's system and a copy of the
  // latter, both with longitude as x.
  bool MakeCRSPair();
  ::Data::CYDObjectTransformer* ToGeographic();
  ::Data::CYDObjectTransformer* FromGeographic();
  OGRCoordinateTransformation* GeographicToCRS();
  OGRCoordinateTransformation* CRSToGeographic();

  ::Data::CGeoRefData fGeoRef;
  bool fGeoreferenced = false;
  KDObjectHandle fLayer = nullptr;
  std::shared_ptr<::Data::CYDSpatialReference> fReference;
  std::shared_ptr<::Data::CYDObjectTransformer> fToGeographic;
  std::shared_ptr<::Data::CYDObjectTransformer> fFromGeographic;
  std::unique_ptr<OGRSpatialReference> fGeographicCRS;
  std::unique_ptr<OGRSpatialReference> fCRS;
  std::unique_ptr<OGRCoordinateTransformation> fGeographicToCRS;
  std::unique_ptr<OGRCoordinateTransformation> fCRSToGeographic;
};

}  // namespace ESRI::Data
