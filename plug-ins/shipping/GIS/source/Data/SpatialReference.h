// A georeferencing record with the GDAL coordinate system built from it, and
// the conversions between drawing coordinates (millimetres about the drawing
// origin, turned by the angle to north) and coordinates of that system.
#pragma once

#include <memory>

#include <ogr_spatialref.h>

#include "Data/GDALBase.h"
#include "Data/GeoRefData.h"
#include "ydfc/math/YDPoint2D.h"
#include "ydfc/math/YDPoint3D.h"

namespace Data {

// Every coordinate system the module makes keeps longitude (or easting) as
// x, whatever axis order its authority defines.
void UseGISAxisOrder(OGRSpatialReference& reference);

// The longest coordinate system definition (WKT) taken from a file, and its
// deepest nesting of brackets: real definitions stay far below both.
inline constexpr size_t kMaxCRSDefinition = 64 * 1024;
inline constexpr int kMaxCRSNesting = 24;
// Whether a definition from a file is within both bounds (brackets inside
// quoted names do not count).
bool IsBoundedCRSDefinition(const std::string& wkt);

class CYDSpatialReference : public CGeoRefData, public CGDALBase {
 public:
  explicit CYDSpatialReference(KDObjectHandle layer);
  explicit CYDSpatialReference(const CGeoRefData& geoRefData);
  // Coordinates stay coordinates of the system (no drawing conversion).
  explicit CYDSpatialReference(const OGRSpatialReference* spatialReference);
  ~CYDSpatialReference() override;
  CYDSpatialReference(const CYDSpatialReference&) = delete;
  CYDSpatialReference& operator=(const CYDSpatialReference&) = delete;

  bool IsValid() const { return fValid; }
  void SetDrawingCoordinates(bool on) { fDrawingCoordinates = on; }
  bool GetDrawingCoordinates() const { return fDrawingCoordinates; }
  const YDFC::Math::YDPoint2D& GetOrigin() const { return fOrigin; }
  double GetAngle() const { return fAngle; }

  bool DrawingToCRS(YDFC::Math::YDPoint2D& point, bool unitsOnly) const;
  bool DrawingToCRS3D(YDFC::Math::YDPoint3D& point, bool unitsOnly) const;
  bool DrawingToCRSArrays(size_t count, double* xs, double* ys, bool unitsOnly) const;
  bool CRSToDrawing(YDFC::Math::YDPoint2D& point, bool unitsOnly) const;
  bool CRSToDrawing3D(YDFC::Math::YDPoint3D& point, bool unitsOnly) const;
  bool CRSToDrawingArrays(size_t count, double* xs, double* ys, bool unitsOnly) const;

  bool ExportWKT(TXString& out, bool esriStyle) const;
  bool ExportProj4(TXString& out, bool esriStyle) const;
  bool GetEPSGCode(int32_t& code) const;
  bool GetSpatialReference(OGRSpatialReference& out) const;
  bool IsSame(const CYDSpatialReference& other) const;
  OGRSpatialReference* GetCRS() const { return fCRS.get(); }

  // Millimetres per unit of the coordinate system.
  double GetScale() const;
  // Millimetres per document unit, from the document's unit record: a
  // feet-and-inches document gives its factor per inch and counts feet.
  static double DocumentUnitFactor();
  // The code passed to GDAL for a state-plane "State" index and "Zone":
  // 0 outside the table.
  static int32_t StatePlaneCode(bool nad83, int32_t state, int32_t zone);

 private:
  void BuildSpatialReference();
  void PlaceOrigin();
  bool Skip(bool unitsOnly) const { return unitsOnly || !GetUseOrigin(); }

  std::unique_ptr<OGRSpatialReference> fCRS;
  bool fValid = false;
  YDFC::Math::YDPoint2D fOrigin;
  double fAngle = 0;
  bool fDrawingCoordinates = true;
};

// The authority code of a coordinate system's root ("COMPD_CS", "PROJCS" or
// "GEOGCS"): identified automatically, else read from its AUTHORITY node;
// 0 when neither gives a positive code.
int32_t IdentifyEPSG(const OGRSpatialReference& reference, const char** rootOut = nullptr);

}  // namespace Data
