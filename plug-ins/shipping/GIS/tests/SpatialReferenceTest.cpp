// Spatial references from georeferencing records: each "Function" recipe
// against PROJ's cs2cs and GeographicLib's own projection tools, the drawing
// conversions, the unit scale and the EPSG facts.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <limits>
#include <sstream>
#include <tuple>

#include "GISTest.h"
#include "Data/SpatialReference.h"
#include "ESRI/CoordinateSystem.h"
#include "Interface/GISSupport.h"

namespace gistest {
namespace {

using Data::CGeoRefData;
using Data::CYDSpatialReference;
using YDFC::Math::YDPoint2D;

class SpatialReferenceTest : public GISTest {};

CGeoRefData Record(std::initializer_list<std::pair<const char*, const char*>> params, double lat, double lon) {
  CGeoRefData record(KDObjectHandle(nullptr));
  record.ResetToDefaults();
  for (const auto& [k, v] : params) record.SetParam(TXString(k), TXString(v));
  record.SetOrgLat(lat);
  record.SetOrgLon(lon);
  return record;
}

// Two numbers of a tool's first output line.
bool ReadPair(const std::string& text, double& a, double& b) {
  std::istringstream in(text);
  return bool(in >> a >> b);
}

TEST_F(SpatialReferenceTest, RecipesPlaceTheOriginAsPROJDoes) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> params;
    double lat, lon;
    const char* proj;  // the same system for cs2cs, false origin 0
  };
  const Case cases[] = {
      {"UTM zone 32 is zone 33", {{"Function", "Default_UTM"}, {"Zone", "32"}, {"Hemisphere", "0"}}, 50.5, 14.2,
       "+proj=tmerc +lat_0=0 +lon_0=15 +k=0.9996 +datum=WGS84 +x_0=0 +y_0=0"},
      {"UTM south", {{"Function", "Default_UTM"}, {"Zone", "20"}, {"Hemisphere", "1"}}, -33.1, -62.4,
       "+proj=tmerc +lat_0=0 +lon_0=-57 +k=0.9996 +datum=WGS84 +x_0=0 +y_0=0"},
      {"transverse Mercator", {{"Function", "SetTM"}, {"CenterLat", "46"}, {"CenterLon", "9"}, {"Scale", "0.9999"}},
       47.3, 8.6, "+proj=tmerc +lat_0=46 +lon_0=9 +k=0.9999 +datum=WGS84"},
      {"equirectangular", {{"Function", "SetEquirectangular"}, {"CenterLat", "30"}, {"CenterLon", "10"}}, 35, 12,
       "+proj=eqc +lat_0=30 +lon_0=10 +datum=WGS84"},
      {"azimuthal equidistant", {{"Function", "SetAE"}, {"CenterLat", "40"}, {"CenterLon", "-100"}}, 42, -96,
       "+proj=aeqd +lat_0=40 +lon_0=-100 +datum=WGS84"},
      {"Lambert conic takes the record's origin",
       {{"Function", "SetLCC"}, {"StdP1", "33"}, {"StdP2", "45"}, {"CenterLat", "80"}, {"CenterLon", "80"}}, 39,
       -96, "+proj=lcc +lat_1=33 +lat_2=45 +lat_0=39 +lon_0=-96 +datum=WGS84"},
      {"polar stereographic", {{"Function", "SetStereographic"}, {"CenterLat", "-90"}, {"CenterLon", "0"}, {"Scale", "0.97"}},
       -75, 30, "+proj=stere +lat_0=-90 +lon_0=0 +k=0.97 +datum=WGS84"},
      {"gnomonic", {{"Function", "SetGnomonic"}, {"CenterLat", "10"}, {"CenterLon", "20"}}, 12, 21,
       "+proj=gnom +lat_0=10 +lon_0=20 +datum=WGS84"},
      {"Cassini", {{"Function", "SetCS"}, {"CenterLat", "10"}, {"CenterLon", "20"}}, 12, 21,
       "+proj=cass +lat_0=10 +lon_0=20 +datum=WGS84"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CGeoRefData record(KDObjectHandle(nullptr));
    record.ResetToDefaults();
    for (const auto& [k, v] : c.params) record.SetParam(TXString(k), TXString(v));
    record.SetOrgLat(c.lat);
    record.SetOrgLon(c.lon);
    CYDSpatialReference reference(record);
    ASSERT_TRUE(reference.IsValid());
    std::ostringstream command;
    command.precision(12);
    command << "echo '" << c.lon << " " << c.lat << "' | cs2cs -f %.6f +proj=longlat +datum=WGS84 +to " << c.proj;
    double x = 0, y = 0;
    ASSERT_TRUE(ReadPair(Run(command.str()), x, y)) << command.str();
    EXPECT_NEAR(reference.GetOrigin().x, x, 1e-3);
    EXPECT_NEAR(reference.GetOrigin().y, y, 1e-3);
  }
}

TEST_F(SpatialReferenceTest, TransverseMercatorAgreesWithGeographicLib) {
  // GeographicLib's exact series, about a central meridian of 9 degrees.
  CYDSpatialReference reference(Record({{"Function", "SetTM"}, {"CenterLon", "9"}, {"Scale", "1"}}, 52.1, 11.3));
  double x = 0, y = 0;
  ASSERT_TRUE(ReadPair(Run("echo '52.1 2.3' | TransverseMercatorProj -k 1"), x, y));
  EXPECT_NEAR(reference.GetOrigin().x, x, 1e-3);
  EXPECT_NEAR(reference.GetOrigin().y, y, 1e-3);
}

TEST_F(SpatialReferenceTest, LambertConicAgreesWithGeographicLib) {
  CYDSpatialReference reference(Record({{"Function", "SetLCC"}, {"StdP1", "33"}, {"StdP2", "45"}}, 39, -96));
  // The origin itself lies at (0, 0) of a cone whose origin is that point.
  EXPECT_NEAR(reference.GetOrigin().x, 0, 1e-6);
  EXPECT_NEAR(reference.GetOrigin().y, 0, 1e-6);
  YDPoint2D p(100000 * 1000.0, 50000 * 1000.0);  // 100 km east, 50 km north in millimetres
  ASSERT_TRUE(reference.DrawingToCRS(p, false));
  EXPECT_NEAR(p.x, 100000, 1e-9);
  // That CRS point back to latitude/longitude, and forward with ConicProj.
  std::ostringstream command;
  command.precision(15);
  command << "echo '" << p.x << " " << p.y << "' | cs2cs -f %.12f +proj=lcc +lat_1=33 +lat_2=45 +lat_0=39 "
          << "+lon_0=-96 +datum=WGS84 +to +proj=longlat +datum=WGS84";
  double lon = 0, lat = 0;
  ASSERT_TRUE(ReadPair(Run(command.str()), lon, lat));
  std::ostringstream conic;
  conic.precision(15);
  conic << "echo '" << lat << " " << lon << "' | ConicProj -c 33 45 -l -96";
  double cx = 0, cy = 0;
  ASSERT_TRUE(ReadPair(Run(conic.str()), cx, cy));
  // ConicProj's northing counts from the latitude of the cone's origin.
  EXPECT_NEAR(cx, 100000, 1e-3);
}

TEST_F(SpatialReferenceTest, AzimuthalEquidistantAgreesWithGeodesics) {
  CYDSpatialReference reference(Record({{"Function", "SetAE"}, {"CenterLat", "40"}, {"CenterLon", "-100"}}, 40, -100));
  double x = 0, y = 0;
  ASSERT_TRUE(ReadPair(Run("echo '43 -94' | GeodesicProj -z 40 -100"), x, y));
  CYDSpatialReference far(Record({{"Function", "SetAE"}, {"CenterLat", "40"}, {"CenterLon", "-100"}}, 43, -94));
  EXPECT_NEAR(far.GetOrigin().x, x, 1e-3);
  EXPECT_NEAR(far.GetOrigin().y, y, 1e-3);
}

TEST_F(SpatialReferenceTest, StatePlaneCodesFollowTheirTables) {
  EXPECT_EQ(CYDSpatialReference::StatePlaneCode(false, 45, 1), 4602);
  EXPECT_EQ(CYDSpatialReference::StatePlaneCode(true, 1, 0), 5001);
  EXPECT_EQ(CYDSpatialReference::StatePlaneCode(true, 50, 0), 5200);
  EXPECT_EQ(CYDSpatialReference::StatePlaneCode(false, 50, 0), 5300);
  EXPECT_EQ(CYDSpatialReference::StatePlaneCode(false, 51, 1), 0);
  EXPECT_EQ(CYDSpatialReference::StatePlaneCode(true, -1, 0), 0);
  // Every state's base code (zone 0), NAD83 and NAD27 lists in state order.
  const char* const tables[2] = {
      "101 5001 201 301 401 501 600 700 901 1001 5101 1101 1201 1301 1401 1501 1601 1701 1801 1900 2001 2111 "
      "2201 2301 2401 2500 2600 2701 2800 2900 3001 3101 3200 3301 3401 3501 3601 3701 3800 3900 4001 4100 "
      "4201 4301 4400 4501 4601 4701 4801 4901 5200",
      "101 201 301 401 501 600 700 901 1001 1101 1201 1301 1401 1501 1601 1701 1801 1900 2001 2101 2111 2201 "
      "2301 2401 2500 2600 2701 2800 2900 3001 3101 3200 3301 3401 3501 3601 3701 3800 3900 4001 4100 4201 "
      "4301 4400 4501 4601 4701 4801 4901 5201 5300"};
  for (int nad27 = 0; nad27 < 2; ++nad27) {
    std::istringstream codes(tables[nad27]);
    int32_t state = 0;
    for (int32_t code = 0; codes >> code; ++state)
      EXPECT_EQ(CYDSpatialReference::StatePlaneCode(nad27 == 0, state, 0), code) << nad27 << " " << state;
    EXPECT_EQ(state, 51);
  }
  // A state plane zone in feet: California zone 3 (NAD83) is GDAL's code 403.
  CYDSpatialReference california(Record({{"Function", "Default_SPCS83"}, {"State", "4"}, {"Zone", "2"}}, 37.5, -120.5));
  ASSERT_NE(california.GetCRS(), nullptr);
  EXPECT_TRUE(california.GetCRS()->IsProjected());
}

// The map services' coordinate system of the document: its points in the
// CRS's own coordinates and back; a point that does not convert to finite
// numbers answers false and leaves the outputs as they were.
TEST_F(SpatialReferenceTest, TheMapServicesCoordinatesRoundTripAndRefuseWhatIsNotFinite) {
  {
    ESRI::Data::CCoordinateSystem bare(KDObjectHandle(nullptr));
    YDPoint2D a, b;
    EXPECT_FALSE(bare.DocumentToCRS(YDPoint2D(1, 2), YDPoint2D(3, 4), a, b));
  }
  Interface::CGISSupport service(nullptr);
  ASSERT_EQ(service.SetProjectionByEPSG(25832), 0);
  CGeoRefData document;
  document.SetOrgLat(51.45);
  document.SetOrgLon(9.0);
  document.SetUseOrigin(true);
  ASSERT_TRUE(document.Save());
  ESRI::Data::CCoordinateSystem system(KDObjectHandle(nullptr));
  ASSERT_TRUE(system.IsGeoreferenced());
  YDPoint2D c1, c2, back1, back2;
  ASSERT_TRUE(system.DocumentToCRS(YDPoint2D(0, 0), YDPoint2D(120000, -45000), c1, c2));
  ASSERT_TRUE(system.CRSToDocument(c1, c2, back1, back2));
  EXPECT_NEAR(back1.x, 0, 1e-3);
  EXPECT_NEAR(back1.y, 0, 1e-3);
  EXPECT_NEAR(back2.x, 120000, 1e-3);
  EXPECT_NEAR(back2.y, -45000, 1e-3);
  // Metres in the CRS: the two points lie 128.16 m apart.
  EXPECT_NEAR(std::hypot(c2.x - c1.x, c2.y - c1.y), std::hypot(120.0, 45.0), 0.5);
  // The CRS coordinates are those of the points' geographic positions
  // projected into the zone (ETRS89 / UTM 32N).
  double latLon[2];
  ASSERT_TRUE(ESRI::Data::CCoordinateSystem::DocumentToGeographic(system.GetGeoRef(), YDPoint2D(120000, -45000), latLon));
  OGRSpatialReference zone, geographic;
  ASSERT_EQ(zone.importFromEPSG(25832), OGRERR_NONE);
  ASSERT_EQ(geographic.importFromEPSG(4258), OGRERR_NONE);
  Data::UseGISAxisOrder(zone);
  Data::UseGISAxisOrder(geographic);
  std::unique_ptr<OGRCoordinateTransformation> project(OGRCreateCoordinateTransformation(&geographic, &zone));
  double x = latLon[1], y = latLon[0];
  ASSERT_TRUE(project && project->Transform(1, &x, &y));
  EXPECT_NEAR(c2.x, x, 1e-3);
  EXPECT_NEAR(c2.y, y, 1e-3);
  EXPECT_NEAR(c1.x, 500000, 1e-3);  // the origin lies on the zone's central meridian
  // The arrays take the same way back, in place.
  double xs[2] = {c1.x, c2.x}, ys[2] = {c1.y, c2.y};
  ASSERT_TRUE(system.CRSToDocument(2, xs, ys));
  EXPECT_NEAR(xs[0], 0, 1e-3);
  EXPECT_NEAR(ys[0], 0, 1e-3);
  EXPECT_NEAR(xs[1], 120000, 1e-3);
  EXPECT_NEAR(ys[1], -45000, 1e-3);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  YDPoint2D kept1(7, 8), kept2(9, 10);
  EXPECT_FALSE(system.DocumentToCRS(YDPoint2D(0, 0), YDPoint2D(nan, 0), kept1, kept2));
  EXPECT_EQ(kept1.x, 7);
  EXPECT_EQ(kept2.y, 10);
}

TEST_F(SpatialReferenceTest, ConversionsRoundTripAndTurnByTheAngle) {
  CGeoRefData record = Record({{"Function", "Default_UTM"}, {"Zone", "31"}}, 51.4, 7.0);
  record.SetAngNorth(30);
  CYDSpatialReference reference(record);
  ASSERT_TRUE(reference.IsValid());
  for (bool unitsOnly : {false, true}) {
    SCOPED_TRACE(unitsOnly);
    YDPoint2D p(12345.5, -6789.25);
    YDPoint2D q = p;
    reference.DrawingToCRS(q, unitsOnly);
    reference.CRSToDrawing(q, unitsOnly);
    EXPECT_NEAR(q.x, p.x, 1e-6);
    EXPECT_NEAR(q.y, p.y, 1e-6);
  }
  // One metre east in the drawing, turned by the angle to north (the SDK's
  // rotation is clockwise for a positive angle, and the drawing turns by
  // minus the angle).
  YDPoint2D east(1000, 0);
  reference.DrawingToCRS(east, false);
  EXPECT_NEAR(east.x - reference.GetOrigin().x, std::cos(30 * M_PI / 180), 1e-9);
  EXPECT_NEAR(east.y - reference.GetOrigin().y, std::sin(30 * M_PI / 180), 1e-9);
  YDPoint2D plain(1000, 0);
  reference.DrawingToCRS(plain, true);
  EXPECT_NEAR(plain.x, 1, 1e-12);
}

TEST_F(SpatialReferenceTest, USSurveyFeetUseTheInternationalFoot) {
  OGRSpatialReference feet;
  ASSERT_EQ(feet.importFromEPSG(2227), OGRERR_NONE);  // California zone 3, US survey feet
  CYDSpatialReference reference(&feet);
  EXPECT_DOUBLE_EQ(reference.GetScale(), 304.79999999999995);
  OGRSpatialReference metres;
  ASSERT_EQ(metres.importFromEPSG(25832), OGRERR_NONE);
  EXPECT_DOUBLE_EQ(CYDSpatialReference(&metres).GetScale(), 1000);
}

// The conversions of a georeference: a document point to its geographic
// position and back, into the local projection about the document origin
// (metres, y first), and a ground distance in millimetres.
TEST_F(SpatialReferenceTest, CoordinateSystemConversionsOnAGeoreference) {
  const CGeoRefData georef = Record({{"Function", "Default_UTM"}, {"Zone", "32"}, {"Hemisphere", "0"}}, 51.45, 9.0);
  using ESRI::Data::CCoordinateSystem;
  double origin[2] = {0, 0};
  ASSERT_TRUE(CCoordinateSystem::DocumentToGeographic(georef, YDPoint2D(0, 0), origin));
  EXPECT_NEAR(origin[0], 51.45, 1e-7);
  EXPECT_NEAR(origin[1], 9.0, 1e-7);
  double east[2] = {0, 0};
  ASSERT_TRUE(CCoordinateSystem::DocumentToGeographic(georef, YDPoint2D(100000, 0), east));
  EXPECT_NEAR(east[0], 51.45, 1e-4);
  EXPECT_GT(east[1], 9.0);
  YDPoint2D back;
  ASSERT_TRUE(CCoordinateSystem::GeographicToDocument(georef, east, back));
  EXPECT_NEAR(back.x, 100000, 1e-3);
  EXPECT_NEAR(back.y, 0, 1e-3);
  // 2 km up the grid, which (six degrees off the zone's central meridian)
  // turns 4.7 degrees west of north and is 0.17 % longer than the ground.
  double local[2] = {0, 0};
  ASSERT_TRUE(CCoordinateSystem::DocumentToLocal(georef, YDPoint2D(0, 2000000), local));
  EXPECT_NEAR(std::hypot(local[0], local[1]), 2000 / 1.0017, 1);
  EXPECT_NEAR(std::atan2(local[1], local[0]) * 180 / M_PI, -4.68, 0.05);  // y first: north, then east
  double far[2] = {0, 0};
  const YDPoint2D farPoint(3000000, 4000000);
  ASSERT_TRUE(CCoordinateSystem::DocumentToGeographic(georef, farPoint, far));
  double mm = -1;
  ASSERT_TRUE(CCoordinateSystem::GeographicDistanceMM(georef, origin, far, mm));
  ASSERT_TRUE(CCoordinateSystem::DocumentToLocal(georef, farPoint, local));
  EXPECT_NEAR(mm, std::hypot(local[0], local[1]) * 1000, 1);
  EXPECT_NEAR(mm, 5000000 / 1.0017, 1000);
}

// GeodSolve -i's distance in metres between two points.
static double GeodSolveMetres(double lat1, double lon1, double lat2, double lon2) {
  char command[200];
  std::snprintf(command, sizeof command, "echo '%.12f %.12f %.12f %.12f' | GeodSolve -i -p 9", lat1, lon1, lat2, lon2);
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command, "r"), pclose);
  double azi1 = 0, azi2 = 0, s12 = -1;
  if (!pipe || std::fscanf(pipe.get(), "%lf %lf %lf", &azi1, &azi2, &s12) != 3) return -1;
  return s12;
}

// The ground distance the search dialog shows, through the document's
// coordinate system, agrees with the geodesic within a millimetre; a point
// that is no place gives no distance and leaves the answer alone.
TEST_F(SpatialReferenceTest, GroundDistancesAgreeWithGeodSolveWithinAMillimetre) {
  using ESRI::Data::CCoordinateSystem;
  const CGeoRefData georef = Record({{"Function", "Default_UTM"}, {"Zone", "32"}, {"Hemisphere", "0"}}, 51.45, 9.0);
  struct Pair { double lat1, lon1, lat2, lon2; };
  for (const Pair& p : {Pair{51.45, 9.0, 48.2, 16.37}, Pair{51.45, 9.0, 51.4501, 9.0001}, Pair{50, 8, 52.5, 13.4},
                        Pair{48.2, 16.37, 51.45, 9.0}}) {
    const double center[2] = {p.lat1, p.lon1}, other[2] = {p.lat2, p.lon2};
    double mm = -1;
    ASSERT_TRUE(CCoordinateSystem::GeographicDistanceMM(georef, center, other, mm));
    const double metres = GeodSolveMetres(p.lat1, p.lon1, p.lat2, p.lon2);
    ASSERT_GT(metres, 0);
    EXPECT_NEAR(mm, metres * 1000.0, 1.0) << p.lat2 << " " << p.lon2;
  }
  const double here[2] = {51.45, 9.0};
  double mm = 5;
  ASSERT_TRUE(CCoordinateSystem::GeographicDistanceMM(georef, here, here, mm));
  EXPECT_NEAR(mm, 0.0, 1e-6);
  mm = 5;
  const double nowhere[2] = {std::nan(""), 9.0};
  EXPECT_FALSE(CCoordinateSystem::GeographicDistanceMM(georef, here, nowhere, mm));
  EXPECT_EQ(mm, 5);
}

// A frame with no minimum keeps its box and scale 1; one whose minimum is
// ten times its ground size grows ten times about its top left corner.
TEST_F(SpatialReferenceTest, AnAreaFrameGrowsToItsMinimumGroundSize) {
  using ESRI::Data::CCoordinateSystem;
  const CGeoRefData georef = Record({{"Function", "Default_UTM"}, {"Zone", "32"}, {"Hemisphere", "0"}}, 51.45, 9.0);
  YDFC::Math::YDPolygon2D area;
  for (const YDPoint2D& p : {YDPoint2D(0, 0), YDPoint2D(30000, 0), YDPoint2D(30000, 40000), YDPoint2D(0, 40000)})
    area.AddVertex(p);
  struct SFrame {
    YDFC::Math::YDTransformMatrix rotation;
    YDPoint2D p0, p2, p3;
    double length01 = 0, length03 = 0, scale = 0;
  };
  const auto frame = [&](double minimum) {
    SFrame f;
    CCoordinateSystem::GetAreaFrame(georef, 20, area, minimum, f.rotation, f.p0, f.p2, f.p3, f.length01, f.length03,
                                    f.scale);
    return f;
  };
  const SFrame plain = frame(0);
  EXPECT_EQ(plain.scale, 1);
  // The rotation turns by the frame's angle (north's 0 and the extra 20
  // degrees) about the z axis.
  YDFC::Math::YDTransformMatrix turned;
  turned.SetRotationAboutAxis(20, YDFC::Math::YDPoint3D(0, 0, 1));
  for (const YDPoint2D& p : {YDPoint2D(1, 0), YDPoint2D(0, 1), YDPoint2D(3, -2)}) {
    const YDPoint2D got = plain.rotation.TransformPoint2D(p), want = turned.TransformPoint2D(p);
    EXPECT_NEAR(got.x, want.x, 1e-12);
    EXPECT_NEAR(got.y, want.y, 1e-12);
  }
  // p3 is the corner least along and most across the direction at -20
  // degrees; p0 least along and across; p2 most along and across.
  const double a = -20 * M_PI / 180;
  const auto along = [&](const YDPoint2D& p) { return p.x * std::cos(a) + p.y * std::sin(a); };
  const auto across = [&](const YDPoint2D& p) { return -p.x * std::sin(a) + p.y * std::cos(a); };
  EXPECT_NEAR(along(plain.p3), along(plain.p0), 1e-6);
  EXPECT_NEAR(across(plain.p3) - across(plain.p0), plain.length03, 1e-6);
  EXPECT_NEAR(along(plain.p2) - along(plain.p3), plain.length01, 1e-6);
  EXPECT_NEAR(across(plain.p2), across(plain.p3), 1e-6);
  double local[2];
  ASSERT_TRUE(CCoordinateSystem::DocumentToLocal(georef, YDPoint2D(plain.length01, plain.length03), local));
  const double ground = std::hypot(local[0], local[1]) * 1000;
  const SFrame grown = frame(10 * ground);
  EXPECT_NEAR(grown.scale, 10, 1e-9);
  EXPECT_NEAR(grown.length01, 10 * plain.length01, 1e-6);
  EXPECT_NEAR(grown.length03, 10 * plain.length03, 1e-6);
  EXPECT_NEAR(grown.p3.x, plain.p3.x, 1e-9);
  EXPECT_NEAR(grown.p3.y, plain.p3.y, 1e-9);
  // p0 and p2 move away from p3 along the box's own sides.
  for (const auto& [from, to, was] : {std::tuple{grown.p3, grown.p0, plain.p0}, std::tuple{grown.p3, grown.p2, plain.p2}}) {
    const double gx = to.x - from.x, gy = to.y - from.y, px = was.x - plain.p3.x, py = was.y - plain.p3.y;
    EXPECT_NEAR(gx, 10 * px, 1e-6);
    EXPECT_NEAR(gy, 10 * py, 1e-6);
  }
  // A minimum below the ground size changes nothing.
  EXPECT_EQ(frame(ground / 2).scale, 1);
}

// A geographic system counts in the document's unit: its factor, taken
// twelve times in a document counting in feet and inches.
TEST_F(SpatialReferenceTest, AGeographicSystemCountsInTheDocumentsUnit) {
  OGRSpatialReference wgs84;
  ASSERT_EQ(wgs84.importFromEPSG(4326), OGRERR_NONE);
  CYDSpatialReference reference(&wgs84);
  const struct {
    double unitsPerInch, scale;
  } cases[] = {{25.4, 1}, {1, 25.4}, {1.0 / 12, 304.8}};
  for (const auto& c : cases) {
    std::vector<uint8_t> bytes(sizeof(double));
    std::memcpy(bytes.data(), &c.unitsPerInch, sizeof(double));
    host.Doc().ChangeState().preferences[152] = bytes;
    EXPECT_NEAR(reference.GetScale(), c.scale, 1e-9) << c.unitsPerInch;
  }
}

TEST_F(SpatialReferenceTest, AReferenceOfAGDALSystemKeepsCoordinates) {
  OGRSpatialReference utm;
  ASSERT_EQ(utm.importFromEPSG(25832), OGRERR_NONE);
  CYDSpatialReference reference(&utm);
  EXPECT_EQ(reference.GetProjectionName().GetStdString(), "WKT");
  YDPoint2D p(500000, 5700000);
  reference.DrawingToCRS(p, false);
  EXPECT_EQ(p.x, 500000);
  EXPECT_EQ(p.y, 5700000);
  int32_t code = 0;
  EXPECT_TRUE(reference.GetEPSGCode(code));
  EXPECT_EQ(code, 25832);
  // The false origin of the system is where its record puts the origin.
  EXPECT_NEAR(reference.GetOrgLon(), 9, 1e-9);
  EXPECT_NEAR(reference.GetOrgLat(), 0, 1e-9);
}

TEST_F(SpatialReferenceTest, EPSGFactsAgreeWithProjinfo) {
  for (int code : {3857, 4326, 25832, 2154}) {
    SCOPED_TRACE(code);
    OGRSpatialReference crs;
    ASSERT_EQ(crs.importFromEPSG(code), OGRERR_NONE);
    CYDSpatialReference reference(&crs);
    int32_t found = 0;
    ASSERT_TRUE(reference.GetEPSGCode(found));
    EXPECT_EQ(found, code);
    std::string facts = Run("projinfo -o WKT1_GDAL EPSG:" + std::to_string(code) + " 2>/dev/null");
    const char* root = crs.IsProjected() ? "PROJCS" : "GEOGCS";
    std::string name = crs.GetAttrValue(root);
    EXPECT_NE(facts.find(std::string(root) + "[\"" + name + "\""), std::string::npos) << facts;
  }
}

TEST_F(SpatialReferenceTest, AnInvalidWKTFallsBackToWGS84AndALongOneIsTaken) {
  CYDSpatialReference bad(Record({{"Function", "SetWKT"}, {"WKT", "PROJCS[broken"}}, 0, 0));
  ASSERT_NE(bad.GetCRS(), nullptr);
  EXPECT_TRUE(bad.GetCRS()->IsGeographic());
  OGRSpatialReference utm;
  utm.importFromEPSG(25832);
  char* pretty = nullptr;
  utm.exportToPrettyWkt(&pretty, FALSE);
  std::string wkt(pretty);
  CPLFree(pretty);
  wkt += std::string(2500, ' ');  // longer than any fixed buffer
  CYDSpatialReference longText(Record({{"Function", "SetWKT"}, {"WKT", wkt.c_str()}}, 51, 9));
  ASSERT_TRUE(longText.GetCRS()->IsProjected());
  int32_t code = 0;
  EXPECT_TRUE(longText.GetEPSGCode(code));
  EXPECT_EQ(code, 25832);
}

}  // namespace
}  // namespace gistest
