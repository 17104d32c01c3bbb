// The GIS support service's result codes, conversions and formatting.
#include <ogr_spatialref.h>

#include "GISTest.h"
#include "ydhost/Meshes.h"
#include "Data/GeoRefData.h"
#include "Interface/GISSupport.h"
#include "UI/CRSLookUpDlg.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ydfc/objects/YDLayerObj.h"

namespace gistest {
namespace {

using Data::CGeoRefData;
using Interface::CGISSupport;
using Yardlow::Extension::SGeoPosition;

class ServiceTest : public GISTest {
 protected:
  void Georeference(int epsg, double lat, double lon) {
    CGISSupport service(nullptr);
    ASSERT_EQ(service.SetProjectionByEPSG(epsg), 0);
    CGeoRefData record;
    record.SetOrgLat(lat);
    record.SetOrgLon(lon);
    record.SetLayer(nullptr);
    ASSERT_TRUE(record.Save());
  }
};

TEST_F(ServiceTest, ContextAndStoredRecordCodes) {
  CGISSupport service(nullptr);
  EXPECT_EQ(service.SetGISOrigin(1, 2, 3, false), 4);  // nothing stored for the document
  WorldPt at{0, 0};
  service.SetGISLayer(JD_CreateLocus(gHostCallBack, at));
  EXPECT_TRUE(service.GetContext().empty());
  double lat, lon, angle;
  EXPECT_EQ(service.GetGISOrigin(lat, lon, angle, false), 2);
  bool useDoc = false;
  EXPECT_EQ(service.GetUseDoc(useDoc, false), 4);
  EXPECT_TRUE(useDoc);
  EXPECT_EQ(service.SetProjectionByEPSG(0), 1);
  EXPECT_EQ(service.AssignLayerCRS({}, TXString(), 1, false), 15);
  TXString xml;
  EXPECT_EQ(service.GetGeoRefXML(xml, false), 1);
  bool stored = true;
  service.IsGeoreferenced(stored);
  EXPECT_FALSE(stored);
}

TEST_F(ServiceTest, GeographicConversionsRoundTrip) {
  Georeference(25832, 51.4, 7.0);
  CGISSupport service(nullptr);
  bool stored = false;
  service.IsGeoreferenced(stored);
  ASSERT_TRUE(stored);
  WorldPt drawing;
  ASSERT_EQ(service.GeogCoordToYD(SGeoPosition{51.41, 7.02}, drawing, false), 0);
  SGeoPosition back;
  ASSERT_EQ(service.YDCoordToGeog(drawing, back, false, false), 0);
  EXPECT_NEAR(back.lat, 51.41, 1e-9);
  EXPECT_NEAR(back.lon, 7.02, 1e-9);
  // Where cs2cs puts the point, relative to the origin, in millimetres.
  std::string out = Run("printf '7.0 51.4\\n7.02 51.41\\n' | cs2cs -f %.6f +proj=longlat +ellps=GRS80 +to "
                        "+proj=utm +zone=32 +ellps=GRS80");
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0, z = 0;
  ASSERT_EQ(sscanf(out.c_str(), "%lf %lf %lf %lf %lf %lf", &x0, &y0, &z, &x1, &y1, &z), 6) << out;
  EXPECT_NEAR(drawing.x, (x1 - x0) * 1000, 1);
  EXPECT_NEAR(drawing.y, (y1 - y0) * 1000, 1);
  WorldPt origin{0, 0};
  ASSERT_EQ(service.YDCoordToGeog(origin, back, false, true), 0);
  EXPECT_NEAR(back.lat, 51.4, 1e-6);
  TXString xml;
  EXPECT_EQ(service.GetGeoRefXML(xml, false), 0);
  EXPECT_NE(xml.GetStdString().find("SetWKT"), std::string::npos);
}

TEST_F(ServiceTest, PointAtBearingWalksAlongTheGeodesic) {
  Georeference(25832, 51.4, 7.0);
  CGISSupport service(nullptr);
  WorldPt p{0, 0};
  ASSERT_EQ(service.GetPointAtBearing(p, 90, 1000000, false), 0);  // 1 km east
  SGeoPosition at;
  ASSERT_EQ(service.YDCoordToGeog(p, at, false, false), 0);
  double lat = 0, lon = 0;
  std::string out = Run("echo '51.4 7.0 90 1000' | GeodSolve -p 9");
  ASSERT_EQ(sscanf(out.c_str(), "%lf %lf", &lat, &lon), 2) << out;
  EXPECT_NEAR(at.lat, lat, 1e-7);
  EXPECT_NEAR(at.lon, lon, 1e-7);
}

TEST_F(ServiceTest, FormatDMSRules) {
  CGISSupport service(nullptr);
  const TXString degree(char16_t(176), 1);
  struct Case {
    double angle;
    const char* positive;
    const char* negative;
    std::u16string expected;
  };
  const Case cases[] = {
      {-12.5, "N", "S", u"12\u00B0 30' S"},
      {-12.5, "", "", u"-12\u00B0"},
      {10.25, "", "", u"10\u00B0 15'"},
  };
  for (const Case& c : cases) {
    TXString out;
    EXPECT_EQ(service.FormatDMS(c.angle, out, TXString(c.positive), TXString(c.negative)), 0);
    EXPECT_EQ(std::u16string(out.GetData()), c.expected);
  }
}

TEST_F(ServiceTest, SearchStatementsKeepQuotesInsideTheLiteral) {
  std::string statement = UI::CCRSLookUpDlg::SearchStatement(TXString("d'Or%_")).GetStdString();
  EXPECT_NE(statement.find("LIKE '%d''Or%_%'"), std::string::npos) << statement;
  EXPECT_EQ(statement.find("d'Or"), std::string::npos);
}

TEST_F(ServiceTest, AShapefileWithoutCoordinateSystemAsksAndDecliningLeavesNothing) {
  std::string geojson = Write("plain.geojson", R"({"type":"FeatureCollection","features":[)"
                                               R"({"type":"Feature","properties":{"A":1},"geometry":{"type":"Point","coordinates":[1,2]}}]})");
  std::string shp = (folder / "plain.shp").string();
  Run("ogr2ogr -f 'ESRI Shapefile' '" + shp + "' '" + geojson + "' 2>&1");
  std::filesystem::remove(folder / "plain.prj");
  auto files = [&] {
    Yardlow::Extension::TFileIdentifierArray array;
    void* raw = nullptr;
    JD_YDQueryInterface(IID_IFileIdentifier, &raw);
    auto* file = static_cast<Yardlow::Filing::IFileIdentifier*>(raw);
    file->Set(TXString(shp));
    array.Append(file);
    return array;
  };
  size_t layersBefore = All(ydhost::kLayerNode).size();
  UI().QueueAnswer(0);  // declines to go on in the document's georeferencing
  CGISSupport service(nullptr);
  auto declined = files();
  EXPECT_EQ(service.ImportShapefile(declined), 2);
  EXPECT_EQ(All(ydhost::kLayerNode).size(), layersBefore);
  EXPECT_EQ(declined.GetSize(), 0u);
  // Accepted: the import runs in the document's georeferencing.
  UI().QueueAnswer(1);
  Script("ok", "ImportShapefile");
  auto accepted = files();
  EXPECT_EQ(service.ImportShapefile(accepted), 0);
  EXPECT_EQ(All(ydhost::kLayerNode).size(), layersBefore + 1);
  EXPECT_EQ(All(ydhost::kLocusNode).size(), 1u);
  // Refused by the host's permission: nothing at all.
  ydhost::SetOperationPermission(host, false);
  auto refused = files();
  EXPECT_EQ(service.ImportShapefile(refused), 3);
  violations.clear();
}

TEST_F(ServiceTest, LongWKTIsRefused) {
  OGRSpatialReference crs;
  EXPECT_FALSE(Interface::ParseWKT(TXString(std::string(2000, 'x')), crs));
  EXPECT_FALSE(Interface::ParseWKT(TXString(), crs));
}

}  // namespace
}  // namespace gistest
