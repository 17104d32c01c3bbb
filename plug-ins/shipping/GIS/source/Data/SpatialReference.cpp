// Spatial references built from georeferencing records.
#include "Data/SpatialReference.h"

#include <cpl_conv.h>

#include <cmath>
#include <cstdlib>

#include "HostRoutines.h"
#include "HostUnits.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "Data/GISConstants.h"

namespace Data {

using YDFC::Math::YDPoint2D;
using YDFC::Math::YDPoint3D;

namespace {

// State-plane base codes by "State" index, after the catalogue's two state
// lists (which differ).
const int32_t kNAD83Codes[51] = {101,  5001, 201,  301,  401,  501,  600,  700,  901,  1001, 5101, 1101, 1201,
                                 1301, 1401, 1501, 1601, 1701, 1801, 1900, 2001, 2111, 2201, 2301, 2401, 2500,
                                 2600, 2701, 2800, 2900, 3001, 3101, 3200, 3301, 3401, 3501, 3601, 3701, 3800,
                                 3900, 4001, 4100, 4201, 4301, 4400, 4501, 4601, 4701, 4801, 4901, 5200};
// The two lists run out of step after the first entry: index 1 is 5001 in the list above but 201
// here. An index therefore has meaning only together with its datum.
const int32_t kNAD27Codes[51] = {101,  201,  301,  401,  501,  600,  700,  901,  1001, 1101, 1201, 1301, 1401,
                                 1501, 1601, 1701, 1801, 1900, 2001, 2101, 2111, 2201, 2301, 2401, 2500, 2600,
                                 2701, 2800, 2900, 3001, 3101, 3200, 3301, 3401, 3501, 3601, 3701, 3800, 3900,
                                 4001, 4100, 4201, 4301, 4400, 4501, 4601, 4701, 4801, 4901, 5201, 5300};

// 1200/3937 of a metre, in millimetres. It differs from the international foot's 304.8 by about
// two parts in a million, far more than the 1e-13 GetScale allows, so the international foot does
// not match it.
constexpr double kUSSurveyFootMM = 0.3048006096012192 * 1000;

// The difference is measured against the larger magnitude. Close to zero that allowance would
// shrink to nothing, so two tiny values are compared by their plain difference instead.
bool Near(double a, double b, double relative) {
  double scale = std::max(std::fabs(a), std::fabs(b));
  if (scale < 1e-13) return std::fabs(a - b) < 1e-13;
  return std::fabs(a - b) <= relative * scale;
}

// The fallback stands in only when the key is not found. A key stored with empty text comes back
// empty, which callers have to handle themselves.
TXString Param(const CGeoRefData& record, const TXString& key, const char* fallback) {
  TXString value;
  if (!record.FindParam(TXString(key), value)) return TXString(fallback);
  return value;
}

// Point B one arc minute north of A (or across the pole from it).
void NorthOf(double lon, double lat, double& bx, double& by) {
  // No latitude lies north of the pole, so B goes on the opposite meridian, one minute down:
  // longitude 200 gives fmod(380, 360) = 20.
  if (std::fabs(lat - 90) < 1e-7) {
    bx = std::fmod(lon + 180, 360);
    by = 89.9833333333;
  } else {
    // The cap matters within the last minute below the pole: 89.99 plus a minute would be about
    // 90.0067, which is no latitude.
    bx = lon;
    by = std::min(lat + 0.0166666667, 90.0);
  }
}

// Takes over a string that GDAL allocated. The text is copied before it is freed, and null gives
// an empty string, since CPLFree accepts null.
TXString Take(char* text) {
  TXString out = text ? TXString(text) : TXString();
  CPLFree(text);
  return out;
}

}  // namespace

// Without this strategy GDAL follows the authority's axis order. EPSG:4326, for one, would then
// expect latitude first, and x and y would change places in transformations.
void UseGISAxisOrder(OGRSpatialReference& reference) { reference.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER); }

// A single pass that stops at the first bracket too deep; checking the size first limits the work.
// Only length and depth are judged, so a true result does not mean that the definition can be
// parsed.
bool IsBoundedCRSDefinition(const std::string& wkt) {
  if (wkt.size() > kMaxCRSDefinition) return false;
  int depth = 0;
  bool quoted = false;
  for (char c : wkt) {
    if (c == '"') {
      quoted = !quoted;  // a doubled quote inside a name toggles twice
    } else if (quoted) {
      continue;
    } else if (c == '[' || c == '(') {
      // The bracket is counted before the comparison: the 24th open level still passes, the 25th
      // ends the scan.
      if (++depth > kMaxCRSNesting) return false;
    } else if (c == ']' || c == ')') {
      --depth;
    }
  }
  return true;
}

// Adds the zone to the state's base code. State 4 with zone 2 gives 401 + 2 = 403 for NAD83 and
// 501 + 2 = 503 for NAD27. Only the state index is checked here.
int32_t CYDSpatialReference::StatePlaneCode(bool nad83, int32_t state, int32_t zone) {
  if (state < 0 || state > 50) return 0;
  return (nad83 ? kNAD83Codes : kNAD27Codes)[state] + zone;
}

CYDSpatialReference::CYDSpatialReference(KDObjectHandle layer) : CGeoRefData(layer) { BuildSpatialReference(); }

CYDSpatialReference::CYDSpatialReference(const CGeoRefData& geoRefData) : CGeoRefData(geoRefData) {
  BuildSpatialReference();
}

// The given system is not stored: the base class is initialised from it and fCRS is then built
// from the resulting record. With fDrawingCoordinates off, the conversions return their input
// unchanged.
CYDSpatialReference::CYDSpatialReference(const OGRSpatialReference* spatialReference)
    : CGeoRefData(spatialReference), fDrawingCoordinates(false) {
  BuildSpatialReference();
}

CYDSpatialReference::~CYDSpatialReference() = default;

// Sets the geographic base first, then lets the record's function name choose a projection on top
// of it. A name that matches no branch leaves the system geographic. Projections get zero false
// offsets, because PlaceOrigin works out where the drawing origin lies; a system given as WKT
// keeps its own.
void CYDSpatialReference::BuildSpatialReference() {
  fCRS = std::make_unique<OGRSpatialReference>();
  UseGISAxisOrder(*fCRS);
  TXString ellipsoid = Param(*this, Keys::kEllipsoid, "WGS84");
  // Param's fallback covers a missing key only, so an ellipsoid stored as empty text is replaced
  // here.
  if (ellipsoid.IsEmpty()) ellipsoid = TXString("WGS84");
  fCRS->SetWellKnownGeogCS(ellipsoid.GetStdString().c_str());
  TXString function = Param(*this, Keys::kFunction, "");
  auto num = [&](const TXString& key, const char* fallback) { return Param(*this, key, fallback).atof(); };
  auto integer = [&](const TXString& key) { return Param(*this, key, "0").atoi(); };
  auto is = [&](const TXString& name) { return function.EqualNoCase(name); };
  OGRSpatialReference& crs = *fCRS;
  if (is(Keys::kDefaultPlateCarree)) {
    crs.SetEquirectangular(0, 0, 0, 0);
  } else if (is(Keys::kDefaultUTM)) {
    // The record counts zones from 0 while GDAL counts from 1, so a stored 31 means UTM zone 32.
    // Hemisphere 0 is north.
    crs.SetUTM(integer(Keys::kZone) + 1, integer(Keys::kHemisphere) == 0);
    // SetUTM brings in the standard false easting of 500000 and, in the south, a false northing of
    // 10000000. Both are cleared so that coordinates count from the central meridian and the
    // equator.
    crs.SetProjParm(SRS_PP_FALSE_EASTING, 0);
    crs.SetProjParm(SRS_PP_FALSE_NORTHING, 0);
  } else if (is(Keys::kDefaultSPCS83) || is(Keys::kDefaultSPCS27)) {
    bool nad83 = is(Keys::kDefaultSPCS83);
    crs.SetStatePlane(StatePlaneCode(nad83, integer(Keys::kState), integer(Keys::kZone)), nad83, nullptr, 0);
    crs.SetProjParm(SRS_PP_FALSE_EASTING, 0);
    crs.SetProjParm(SRS_PP_FALSE_NORTHING, 0);
  } else if (is(Keys::kSetEquirectangular)) {
    crs.SetEquirectangular(num(Keys::kCenterLat, "0"), num(Keys::kCenterLon, "0"), 0, 0);
  } else if (is(Keys::kSetAE)) {
    crs.SetAE(num(Keys::kCenterLat, "0"), num(Keys::kCenterLon, "0"), 0, 0);
  } else if (is(Keys::kSetTM)) {
    crs.SetTM(num(Keys::kCenterLat, "0"), num(Keys::kCenterLon, "0"), num(Keys::kScale, "1"), 0, 0);
  } else if (is(Keys::kSetCS)) {
    crs.SetCS(num(Keys::kCenterLat, "0"), num(Keys::kCenterLon, "0"), 0, 0);
  } else if (is(Keys::kSetGnomonic)) {
    crs.SetGnomonic(num(Keys::kCenterLat, "0"), num(Keys::kCenterLon, "0"), 0, 0);
  } else if (is(Keys::kSetLCC)) {
    // Unlike the neighbouring projections, this one is centred on the georeference point itself
    // rather than on the centre keys, so that point projects to about (0, 0).
    crs.SetLCC(num(Keys::kStdP1, "0"), num(Keys::kStdP2, "0"), GetOrgLat(), GetOrgLon(), 0, 0);
  } else if (is(Keys::kSetStereographic)) {
    double lat = num(Keys::kCenterLat, "0");
    // The polar and the oblique form are separate projections in GDAL. A centre within 1e-7
    // degrees of either pole takes the polar one.
    if (std::fabs(lat - 90) < 1e-7 || std::fabs(lat + 90) < 1e-7)
      crs.SetPS(lat, num(Keys::kCenterLon, "0"), num(Keys::kScale, "1"), 0, 0);
    else
      crs.SetOS(lat, num(Keys::kCenterLon, "0"), num(Keys::kScale, "1"), 0, 0);
  } else if (is(Keys::kSetWKT)) {
    // Any length is taken: the text goes to GDAL as it is, not through a
    // fixed buffer.
    std::string wkt = Param(*this, Keys::kWKT, "").GetStdString();
    if (wkt.empty() || crs.importFromWkt(wkt.c_str()) != OGRERR_NONE) {
      // A failed import may leave the object partly filled, so it is emptied before WGS84 is put
      // in.
      crs.Clear();
      crs.SetWellKnownGeogCS("WGS84");
    }
    // Set once more after the import or the fallback, so that x is longitude or easting whatever
    // those steps did to the object.
    UseGISAxisOrder(crs);
  }
  // Has to come last, since it transforms points with the finished fCRS.
  PlaceOrigin();
}

// Projects the georeference point and a point just north of it, and keeps the first as fOrigin.
// Both must transform, though the angle comes from GetAngNorth and not from the pair. An early
// return leaves fValid false with origin and angle at zero.
void CYDSpatialReference::PlaceOrigin() {
  fValid = false;
  fOrigin = YDPoint2D(0, 0);
  fAngle = 0;
  std::unique_ptr<OGRSpatialReference> geographic(fCRS->CloneGeogCS());
  if (!geographic) return;
  UseGISAxisOrder(*geographic);
  std::unique_ptr<OGRCoordinateTransformation> toCRS(OGRCreateCoordinateTransformation(geographic.get(), fCRS.get()));
  if (!toCRS) return;
  auto place = [&](double lon, double lat, double* xs, double* ys) {
    xs[0] = lon, ys[0] = lat;
    NorthOf(lon, lat, xs[1], ys[1]);
    return toCRS->Transform(2, xs, ys) != 0;
  };
  double xs[2], ys[2];
  bool ok = place(GetOrgLon(), GetOrgLat(), xs, ys);
  // The georeference point may lie where the projection is undefined. The point at the system's
  // false easting and northing is then taken back to degrees and tried instead, or (0, 0) if that
  // fails too.
  if (!ok) {
    double lon = 0, lat = 0;
    std::unique_ptr<OGRSpatialReference> back(fCRS->CloneGeogCS());
    if (back) {
      UseGISAxisOrder(*back);
      std::unique_ptr<OGRCoordinateTransformation> toGeographic(
          OGRCreateCoordinateTransformation(fCRS.get(), back.get()));
      double x = fCRS->GetProjParm(SRS_PP_FALSE_EASTING, 0), y = fCRS->GetProjParm(SRS_PP_FALSE_NORTHING, 0);
      if (toGeographic && toGeographic->Transform(1, &x, &y)) lon = x, lat = y;
    }
    ok = place(lon, lat, xs, ys);
  }
  if (!ok) return;
  fOrigin = YDPoint2D(xs[0], ys[0]);
  fAngle = GetAngNorth();
  fValid = true;
}

// With unitKind 2 and a unitLengthMM of 25.4 the result is 25.4 * 12 = 304.8, one foot. Without
// gSDK the record keeps its initial values.
double CYDSpatialReference::DocumentUnitFactor() {
  HostDocumentUnits units;
  if (gSDK) gSDK->GetDocumentUnitRecord(&units);
  return units.unitKind == 2 ? units.unitLengthMM * 12 : units.unitLengthMM;
}

double CYDSpatialReference::GetScale() const {
  // Degrees have no fixed length, so in a geographic system one degree is drawn as one document
  // unit.
  if (!fCRS || fCRS->IsGeographic()) return DocumentUnitFactor();
  double scale = fCRS->GetLinearUnits() * 1000;
  // US survey feet are converted with the international foot: stored
  // drawings rely on that factor.
  if (Near(scale, kUSSurveyFootMM, 1e-13)) scale = 12 * 25.4;
  return scale;
}

// Scales, turns, then shifts. With 1000 mm per unit, angle 0 and origin (2000, 3000), the drawing
// point (5000, 1000) becomes (5, 1) and then (2005, 3001). Skip ends the work after the scaling.
bool CYDSpatialReference::DrawingToCRS(YDPoint2D& point, bool unitsOnly) const {
  if (!fDrawingCoordinates) return true;
  double scale = GetScale();
  point = YDPoint2D(point.x / scale, point.y / scale);
  if (!Skip(unitsOnly)) {
    // The turn is about the drawing origin, so it has to precede the shift; afterwards it would
    // swing fOrigin round as well.
    point.RotateAroundDeg(YDPoint2D(0, 0), -fAngle);
    point = YDPoint2D(point.x + fOrigin.x, point.y + fOrigin.y);
  }
  return true;
}

bool CYDSpatialReference::DrawingToCRS3D(YDPoint3D& point, bool unitsOnly) const {
  if (!fDrawingCoordinates) return true;
  YDPoint2D flat(point.x, point.y);
  DrawingToCRS(flat, unitsOnly);
  point.x = flat.x, point.y = flat.y;
  // Height takes part in neither the turn nor the shift, only in the change of unit.
  point.z /= GetScale();
  return true;
}

bool CYDSpatialReference::DrawingToCRSArrays(size_t count, double* xs, double* ys, bool unitsOnly) const {
  for (size_t i = 0; i < count; ++i) {
    YDPoint2D p(xs[i], ys[i]);
    DrawingToCRS(p, unitsOnly);
    xs[i] = p.x, ys[i] = p.y;
  }
  return true;
}

// Undoes DrawingToCRS step by step in reverse order: (2005, 3001) goes back to (5, 1) and then to
// (5000, 1000).
bool CYDSpatialReference::CRSToDrawing(YDPoint2D& point, bool unitsOnly) const {
  if (!fDrawingCoordinates) return true;
  if (!Skip(unitsOnly)) {
    point = YDPoint2D(point.x - fOrigin.x, point.y - fOrigin.y);
    point.RotateAroundDeg(YDPoint2D(0, 0), fAngle);
  }
  double scale = GetScale();
  point = YDPoint2D(point.x * scale, point.y * scale);
  return true;
}

bool CYDSpatialReference::CRSToDrawing3D(YDPoint3D& point, bool unitsOnly) const {
  if (!fDrawingCoordinates) return true;
  YDPoint2D flat(point.x, point.y);
  CRSToDrawing(flat, unitsOnly);
  point.x = flat.x, point.y = flat.y;
  point.z *= GetScale();
  return true;
}

bool CYDSpatialReference::CRSToDrawingArrays(size_t count, double* xs, double* ys, bool unitsOnly) const {
  for (size_t i = 0; i < count; ++i) {
    YDPoint2D p(xs[i], ys[i]);
    CRSToDrawing(p, unitsOnly);
    xs[i] = p.x, ys[i] = p.y;
  }
  return true;
}

// Leaves out untouched when there is no system or GDAL yields no text.
bool CYDSpatialReference::ExportWKT(TXString& out, bool esriStyle) const {
  if (!fCRS) return false;
  char* text = nullptr;
  if (esriStyle) {
    // morphToESRI rewrites the object it is called on, so it works on a copy and fCRS stays as
    // built.
    OGRSpatialReference clone(*fCRS);
    clone.morphToESRI();
    clone.exportToWkt(&text);
  } else {
    fCRS->exportToPrettyWkt(&text, FALSE);
  }
  if (!text) return false;
  out = Take(text);
  return true;
}

bool CYDSpatialReference::ExportProj4(TXString& out, bool esriStyle) const {
  if (!fCRS) return false;
  char* text = nullptr;
  if (esriStyle) {
    OGRSpatialReference clone(*fCRS);
    clone.morphToESRI();
    clone.exportToProj4(&text);
  } else {
    fCRS->exportToProj4(&text);
  }
  if (!text) return false;
  out = Take(text);
  return true;
}

// Works on a copy because AutoIdentifyEPSG adds authority nodes to the object it examines.
int32_t IdentifyEPSG(const OGRSpatialReference& reference, const char** rootOut) {
  OGRSpatialReference copy(reference);
  // The outermost kind is tested first: a compound system also contains a PROJCS or GEOGCS node,
  // whose code would describe just its horizontal part.
  const char* root = copy.GetAttrValue("COMPD_CS") ? "COMPD_CS" : copy.GetAttrValue("PROJCS") ? "PROJCS" : "GEOGCS";
  if (rootOut) *rootOut = root;
  int32_t code = 0;
  if (copy.AutoIdentifyEPSG() == OGRERR_NONE) {
    const char* text = copy.GetAuthorityCode(root);
    code = text ? std::atoi(text) : 0;
  }
  if (code <= 0) {
    std::string path = std::string(root) + "|AUTHORITY";
    // Child 0 of an AUTHORITY node is the authority's name and child 1 the code, so
    // AUTHORITY["EPSG","32633"] yields 32633.
    const char* text = copy.GetAttrValue(path.c_str(), 1);
    code = text ? std::atoi(text) : 0;
  }
  return code > 0 ? code : 0;
}

// code is written only on success, so a caller's preset value survives a failure.
bool CYDSpatialReference::GetEPSGCode(int32_t& code) const {
  if (!fCRS) return false;
  int32_t found = IdentifyEPSG(*fCRS);
  if (found <= 0) return false;
  code = found;
  return true;
}

bool CYDSpatialReference::GetSpatialReference(OGRSpatialReference& out) const {
  if (!fCRS) return false;
  out = *fCRS;
  UseGISAxisOrder(out);
  return true;
}

bool CYDSpatialReference::IsSame(const CYDSpatialReference& other) const {
  if (!fCRS || !other.fCRS) return false;
  return fCRS->IsSame(other.fCRS.get()) != 0;
}

}  // namespace Data
