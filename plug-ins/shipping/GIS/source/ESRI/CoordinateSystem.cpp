/*
 * Converts points between document coordinates and the coordinate system of a georeference, always
 * by way of longitude and latitude: a document transformer does one leg and an OGR transformation
 * the other. The member conversions share one lazily built chain, in which the reference comes
 * first and the transformers and the OGR pair derive from it. The static conversions touch none of
 * that state and build a reference and transformer for each step. Failure travels up as null or
 * false. The area frame is plain geometry until a minimum size is asked for, when a static
 * conversion measures it on the ground.
 */
#include "ESRI/CoordinateSystem.h"

#include <cmath>
#include <limits>

#include "Data/ObjectTransformer.h"
#include "Data/SpatialReference.h"
#include "ydfc/math/YDLine2D.h"

namespace ESRI::Data {

using YDFC::Math::YDPoint2D;

// A georeference passed in directly counts as present without a look at its content; whether it is
// usable only shows when Reference() tests it.
CCoordinateSystem::CCoordinateSystem(const ::Data::CGeoRefData& georef) : fGeoRef(georef), fGeoreferenced(true) {}

CCoordinateSystem::CCoordinateSystem(KDObjectHandle layer)
    : fGeoRef(layer ? ::Data::CGeoRefData(layer) : ::Data::CGeoRefData()), fLayer(layer) {
  // The null test keeps a null handle out of the layer query. A layer with nothing of its own
  // still counts as georeferenced when the document, asked for by the null handle below, has a
  // stored georeference.
  const bool own = layer && ::Data::CGeoRefData::IsLayerGeoreferenced(layer);
  fGeoreferenced = own || ::Data::CGeoRefData::HasStoredGeoRef(nullptr);
}

// Releases what was derived before what it was derived from: the OGR transformations before their
// two systems, and the transformers before the reference whose raw pointer they were given. The
// body must stay in this file, because the header only forward-declares these types.
CCoordinateSystem::~CCoordinateSystem() {
  fCRSToGeographic.reset();
  fGeographicToCRS.reset();
  fGeographicCRS.reset();
  fCRS.reset();
  fFromGeographic.reset();
  fToGeographic.reset();
  fReference.reset();
}

::Data::CYDSpatialReference* CCoordinateSystem::Reference() {
  if (!fGeoreferenced) return nullptr;
  if (!fReference) fReference = std::make_shared<::Data::CYDSpatialReference>(fGeoRef);
  // An invalid reference is kept but never handed out, so later calls return null again without
  // building another one.
  return fReference->IsValid() ? fReference.get() : nullptr;
}

bool CCoordinateSystem::GetWKT(TXString& out) {
  ::Data::CYDSpatialReference* r = Reference();
  return r && r->ExportWKT(out, true) && !out.IsEmpty();
}

bool CCoordinateSystem::GetEPSG(int& code) {
  ::Data::CYDSpatialReference* r = Reference();
  int32_t c = 0;
  // Zero and negative codes count as no code, and the caller's variable keeps its value then.
  if (!r || !r->GetEPSGCode(c) || c <= 0) return false;
  code = c;
  return true;
}

::Data::CYDObjectTransformer* CCoordinateSystem::ToGeographic() {
  ::Data::CYDSpatialReference* r = Reference();
  if (!r) return nullptr;
  // The transformer is kept even when it has no transformation, so that test runs on every call
  // and a failed build is not repeated.
  if (!fToGeographic)
    fToGeographic = std::make_shared<::Data::CYDObjectTransformer>(r, ::Data::CYDObjectTransformer::kGeographic,
                                                                   false, 0, 0);
  return fToGeographic->HasTransformation() ? fToGeographic.get() : nullptr;
}

::Data::CYDObjectTransformer* CCoordinateSystem::FromGeographic() {
  ::Data::CYDSpatialReference* r = Reference();
  if (!r) return nullptr;
  if (!fFromGeographic)
    fFromGeographic = std::make_shared<::Data::CYDObjectTransformer>(r, ::Data::CYDObjectTransformer::kGeographic,
                                                                     true, 0, 0);
  return fFromGeographic->HasTransformation() ? fFromGeographic.get() : nullptr;
}

bool CCoordinateSystem::MakeCRSPair() {
  ::Data::CYDSpatialReference* r = Reference();
  if (!r || !r->GetCRS()) return false;
  if (!fCRS) {
    // Works on a clone because the axis order is changed next, and the reference's own system must
    // not change with it. Without that setting OGR may follow the authority's order, which is
    // latitude first for EPSG:4326, and x and y would arrive swapped.
    fCRS.reset(r->GetCRS()->Clone());
    if (fCRS) ::Data::UseGISAxisOrder(*fCRS);
  }
  if (!fGeographicCRS) {
    fGeographicCRS.reset(r->GetCRS()->CloneGeogCS());
    if (fGeographicCRS) ::Data::UseGISAxisOrder(*fGeographicCRS);
  }
  return fCRS && fGeographicCRS;
}

OGRCoordinateTransformation* CCoordinateSystem::GeographicToCRS() {
  if (!MakeCRSPair()) return nullptr;
  // OGR returns null when it finds no way between the two systems. Nothing is cached then, so the
  // next call tries again; Through() turns the null into false.
  if (!fGeographicToCRS) fGeographicToCRS.reset(OGRCreateCoordinateTransformation(fGeographicCRS.get(), fCRS.get()));
  return fGeographicToCRS.get();
}

OGRCoordinateTransformation* CCoordinateSystem::CRSToGeographic() {
  if (!MakeCRSPair()) return nullptr;
  if (!fCRSToGeographic) fCRSToGeographic.reset(OGRCreateCoordinateTransformation(fCRS.get(), fGeographicCRS.get()));
  return fCRSToGeographic.get();
}

namespace {

bool Finite(const YDPoint2D& p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// One point through an OGR transformation, x = longitude (or easting).
bool Through(OGRCoordinateTransformation* t, YDPoint2D& p) {
  double x = p.x, y = p.y;
  // OGR can mark a point it cannot convert with an infinite value, so the result is tested as well
  // as the return value. The work is done on x and y, which leaves p unchanged on failure.
  if (!t || !Finite(p) || !t->Transform(1, &x, &y) || !std::isfinite(x) || !std::isfinite(y)) return false;
  p = YDPoint2D(x, y);
  return true;
}

// One document point through a transformer, the result finite.
bool Through(::Data::CYDObjectTransformer* t, YDPoint2D& p) {
  YDPoint2D q = p;
  if (!t || !Finite(q) || !t->TransformPoint(q) || !Finite(q)) return false;
  p = q;
  return true;
}

}  // namespace

bool CCoordinateSystem::DocumentToCRS(const YDPoint2D& p1, const YDPoint2D& p2, YDPoint2D& out1, YDPoint2D& out2) {
  ::Data::CYDObjectTransformer* toGeographic = ToGeographic();
  // Both points go through on copies and are written together at the end. A failure on either
  // leaves both outputs alone, and the outputs may be the same variables as the inputs.
  YDPoint2D a = p1, b = p2;
  if (!Through(toGeographic, a) || !Through(toGeographic, b)) return false;
  OGRCoordinateTransformation* toCRS = GeographicToCRS();
  if (!Through(toCRS, a) || !Through(toCRS, b)) return false;
  out1 = a;
  out2 = b;
  return true;
}

bool CCoordinateSystem::CRSToDocument(const YDPoint2D& p1, const YDPoint2D& p2, YDPoint2D& out1, YDPoint2D& out2) {
  OGRCoordinateTransformation* toGeographic = CRSToGeographic();
  YDPoint2D a = p1, b = p2;
  if (!Through(toGeographic, a) || !Through(toGeographic, b)) return false;
  ::Data::CYDObjectTransformer* toDocument = FromGeographic();
  if (!Through(toDocument, a) || !Through(toDocument, b)) return false;
  out1 = a;
  out2 = b;
  return true;
}

bool CCoordinateSystem::CRSToDocument(size_t count, double* xs, double* ys) {
  if (count == 0 || !xs || !ys) return false;
  OGRCoordinateTransformation* toGeographic = CRSToGeographic();
  // This version converts in place. If a later step fails, the arrays already hold longitudes and
  // latitudes or partly converted values, so a caller must discard them on false.
  if (!toGeographic || !toGeographic->Transform(int(count), xs, ys)) return false;
  ::Data::CYDObjectTransformer* toDocument = FromGeographic();
  if (!toDocument || !toDocument->TransformCoordinates(count, xs, ys)) return false;
  for (size_t i = 0; i < count; ++i)
    if (!std::isfinite(xs[i]) || !std::isfinite(ys[i])) return false;
  return true;
}

CCoordinateSystem::SFrame CCoordinateSystem::GetAreaFrame(double angleToNorth, double extraAngle,
                                                          const std::vector<YDPoint2D>& area) {
  SFrame f;
  f.angle = angleToNorth + extraAngle;
  YDPoint2D direction;
  // With an angle to north of 30 and no extra angle, the direction is the unit vector at -30
  // degrees, about (0.87, -0.5).
  direction.SetPolar(-f.angle, 1);
  YDFC::Math::YDPolygon2D polygon, box;
  for (const YDPoint2D& p : area) polygon.AddVertex(p);
  polygon.GetOrientedBoundsPoly(YDFC::Math::YDLine2D(YDPoint2D(0, 0), direction * 100), box);
  f.p0 = box.GetVertexAt(0);
  f.p1 = box.GetVertexAt(1);
  f.p2 = box.GetVertexAt(2);
  f.p3 = box.GetVertexAt(3);
  // length01 is the extent along the direction and length03 the extent across it. At angle 0, an
  // area spanning (0,0) to (10,5) gives p3 = (0,5), length01 = 10 and length03 = 5.
  f.length01 = f.p0.DistanceTo(f.p1);
  f.length03 = f.p0.DistanceTo(f.p3);
  return f;
}

namespace {

using ::Data::CYDObjectTransformer;

// A document point through a transformer made for the call on a fresh
// reference of the georeference: from the document (into is false) or into
// it, the other side derived by kind.
bool TransformOnce(const ::Data::CGeoRefData& georef, int32_t kind, bool intoDocument, double lat, double lon,
                   YDPoint2D& point) {
  ::Data::CYDSpatialReference reference(georef);
  if (!reference.IsValid()) return false;
  // The transformer takes a pointer to the local reference, so the reference is declared first and
  // destroyed last. lat and lon are the projection centre for the azimuthal kind; the geographic
  // callers pass zeros.
  CYDObjectTransformer transformer(&reference, kind, intoDocument, lat, lon);
  YDPoint2D p = point;
  if (!transformer.HasTransformation() || !transformer.TransformPoint(p)) return false;
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  point = p;
  return true;
}

}  // namespace

bool CCoordinateSystem::DocumentToGeographic(const ::Data::CGeoRefData& georef, const YDPoint2D& point,
                                             double latLon[2]) {
  YDPoint2D p = point;
  if (!TransformOnce(georef, CYDObjectTransformer::kGeographic, false, 0, 0, p)) return false;
  // The transformer gives longitude as x, while latLon starts with latitude: (12.5, 41.9) becomes
  // {41.9, 12.5}. GeographicToDocument swaps them back.
  latLon[0] = p.y;
  latLon[1] = p.x;
  return true;
}

bool CCoordinateSystem::GeographicToDocument(const ::Data::CGeoRefData& georef, const double latLon[2],
                                             YDPoint2D& out) {
  YDPoint2D p(latLon[1], latLon[0]);
  if (!TransformOnce(georef, CYDObjectTransformer::kGeographic, true, 0, 0, p)) return false;
  out = p;
  return true;
}

bool CCoordinateSystem::DocumentToLocal(const ::Data::CGeoRefData& georef, const YDPoint2D& point, double local[2]) {
  double origin[2];
  // The document origin's geographic position becomes the projection centre, so distances measured
  // from the origin in the result are ground distances.
  if (!DocumentToGeographic(georef, YDPoint2D(0, 0), origin)) return false;
  YDPoint2D p = point;
  if (!TransformOnce(georef, CYDObjectTransformer::kAzimuthal, false, origin[0], origin[1], p)) return false;
  local[0] = p.y;
  local[1] = p.x;
  return true;
}

void CCoordinateSystem::GetAreaFrame(const ::Data::CGeoRefData& georef, double extraAngle,
                                     const YDFC::Math::YDPolygon2D& area, double minimumSize,
                                     YDFC::Math::YDTransformMatrix& rotation, YDPoint2D& p0, YDPoint2D& p2,
                                     YDPoint2D& p3, double& length01, double& length03, double& scale) {
  std::vector<YDPoint2D> points;
  for (size_t i = 0; i < area.GetVertexCount(); ++i) points.push_back(area.GetVertexAt(i));
  const SFrame f = GetAreaFrame(georef.GetAngNorth(), extraAngle, points);
  rotation.SetRotationAboutAxis(f.angle, YDFC::Math::YDPoint3D(0, 0, 1));
  p0 = f.p0, p2 = f.p2, p3 = f.p3;
  length01 = f.length01, length03 = f.length03;
  scale = 1;
  // Written as a negation so that a NaN minimum also leaves the frame as it is, with scale 1.
  if (!(minimumSize > 0)) return;
  double local[2];
  // The two sides are taken as one document point, so the size is the ground length of the
  // diagonal, measured from the document origin and not where the area lies. A local result of {3,
  // 4} metres gives 5000 mm; a minimum of 10000 then makes scale 2 and doubles both sides.
  const double size = DocumentToLocal(georef, YDPoint2D(length01, length03), local)
                          ? std::hypot(local[0], local[1]) * 1000
                          : std::min(length01, length03);
  // A frame of no size has nothing to grow from.
  if (!(size > 0) || minimumSize <= size) return;
  scale = minimumSize / size;
  length01 *= scale;
  length03 *= scale;
  YDPoint2D direction;
  direction.SetPolar(-f.angle, 1);
  // Scaling the lengths does not move the corners, so p2 and p0 are rebuilt from p3, which keeps
  // its place.
  p2 = p3 + direction * length01;
  p0 = p3 + direction.Perpendicular() * length03;
}

bool CCoordinateSystem::GeographicDistanceMM(const ::Data::CGeoRefData& georef, const double center[2],
                                             const double other[2], double& millimetres) {
  YDPoint2D p;
  // TransformOnce has the document on one side of every conversion, so the position passes through
  // document coordinates before it is projected around center. A projected point of (300, 400)
  // metres is 500 m away and gives 500000.
  if (!GeographicToDocument(georef, other, p)) return false;
  if (!TransformOnce(georef, CYDObjectTransformer::kAzimuthal, false, center[0], center[1], p)) return false;
  millimetres = std::hypot(p.x, p.y) * 1000;
  return true;
}

}  // namespace ESRI::Data
