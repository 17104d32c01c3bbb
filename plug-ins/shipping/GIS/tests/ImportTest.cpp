// The vector importer over files that GDAL's own ogr2ogr writes at test
// time: every geometry and field kind, the line split, sequential reading of
// GeoPackage and the refusal of other than local paths.
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>

#include <gdal.h>
#include <ogr_spatialref.h>

#include "GISTest.h"
#include "Data/GISConstants.h"
#include "Data/GeoRefData.h"
#include "Data/SpatialReference.h"
#include "ImportExport/OGRDataImporter.h"
#include "Interface/GISSupport.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydhost/GeoLayoutOps.h"

namespace gistest {
namespace {

using ImportExport::Data::COGRDataImporter;

class ImportTest : public GISTest {
 protected:
  // A GeoJSON text converted by ogr2ogr into the format; answers the path.
  std::string Make(const std::string& name, const std::string& geojson, const std::string& driver,
                   const std::string& options = "") {
    std::string source = Write(name + ".geojson", geojson);
    std::string target = (folder / name).string();
    std::string command = "ogr2ogr -f \"" + driver + "\" " + options + " '" + target + "' '" + source + "' 2>&1";
    std::string out = Run(command);
    EXPECT_TRUE(std::filesystem::exists(target)) << command << "\n" << out;
    return target;
  }
  void Import(const std::string& path) {
    COGRDataImporter importer;
    ASSERT_TRUE(importer.OpenPath(TXString(path)));
    importer.Import(1, 1);
    skipped = importer.GetSkipped();
  }
  // Where PROJ puts a WGS 84 point in UTM zone 32, in millimetres about the
  // document's origin (no turn to north is set).
  WorldPt Utm32Millimetres(double lon, double lat) {
    OGRSpatialReference wgs84, utm;
    wgs84.importFromEPSG(4326);
    utm.importFromEPSG(25832);
    wgs84.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    utm.SetAxisMappingStrategy(OAMS_TRADITIONAL_GIS_ORDER);
    std::unique_ptr<OGRCoordinateTransformation> peer(OGRCreateCoordinateTransformation(&wgs84, &utm));
    double x = lon, y = lat;
    EXPECT_TRUE(peer->Transform(1, &x, &y));
    Data::CYDSpatialReference document(KDObjectHandle(nullptr));
    WorldPt at{};
    at.x = (x - document.GetOrigin().x) * 1000;
    at.y = (y - document.GetOrigin().y) * 1000;
    return at;
  }
  int32_t skipped = 0;
};

const char* kMixed = R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"N":1,"R":2.5,"S":"Ä","D":"2019-07-04","T":"08:05:00","DT":"2019-07-04T08:05:00","BIG":4294967297,"L":["a","b"]},
 "geometry":{"type":"Point","coordinates":[10,20]}},
{"type":"Feature","properties":{"N":2},"geometry":{"type":"LineString","coordinates":[[0,0],[1,0],[1,1],[0,1],[0,0]]}},
{"type":"Feature","properties":{"N":3},"geometry":{"type":"LineString","coordinates":[[0,0],[1,0],[1,1],[0,1],[0,2]]}},
{"type":"Feature","properties":{"N":4},"geometry":{"type":"MultiPolygon","coordinates":[[[[0,0],[4,0],[4,4],[0,4],[0,0]],[[1,1],[2,1],[2,2],[1,2],[1,1]]]]}},
{"type":"Feature","properties":{"N":5},"geometry":{"type":"Point","coordinates":[1,2,3]}},
{"type":"Feature","properties":{"N":6},"geometry":{"type":"MultiPoint","coordinates":[[1,1],[2,2]]}},
{"type":"Feature","properties":{"N":7},"geometry":null}
]})";

TEST_F(ImportTest, EveryGeometryAndFieldKind) {
  Import(Write("mixed.geojson", kMixed));
  // The record format carries the layer's name and "Rec".
  auto formats = All(ydhost::kFormatNode);
  ASSERT_EQ(formats.size(), 1u);
  EXPECT_EQ(ydhost::ToUtf8(formats[0]->name), "mixedRec");
  auto polygons = All(ydhost::kPolygonNode);
  auto polylines = All(ydhost::kPolylineNode);
  auto loci = All(ydhost::kLocusNode);
  auto loci3D = All(ydhost::kLocus3DNode);
  auto groups = All(ydhost::kGroupNode);
  // Point, and the two members of the multi-point.
  EXPECT_EQ(loci.size(), 3u);
  EXPECT_EQ(loci3D.size(), 1u);
  EXPECT_EQ(groups.size(), 1u);
  // The closed ring: four corners, closed; the open line: five, open.
  bool closedFour = false, openFive = false;
  for (const auto* p : polygons) {
    if (p->closed && p->verts.size() == 4) closedFour = true;
    if (!p->closed && p->verts.size() == 5) openFive = true;
  }
  EXPECT_TRUE(closedFour);
  EXPECT_TRUE(openFive);
  // The polygon with a hole: one polyline holding its hole.
  ASSERT_EQ(polylines.size(), 2u);
  // A feature without geometry is skipped.
  EXPECT_EQ(skipped, 1);
  // The first feature's record: every field kind, the 64-bit integer whole.
  auto records = All(ydhost::kRecordNode);
  ASSERT_EQ(records.size(), 6u);
  const ydhost::Object* first = nullptr;
  for (const auto* r : records) {
    YDFC::YDObjects::YDRecordObj record(ydhost::Document::HandleOf(r->id), YDFC::YDObjects::kRecordKindOrdinary);
    if (record.GetFieldLongByIndex(0) == 1) first = r;
  }
  ASSERT_NE(first, nullptr);
  YDFC::YDObjects::YDRecordObj record(ydhost::Document::HandleOf(first->id), YDFC::YDObjects::kRecordKindOrdinary);
  EXPECT_DOUBLE_EQ(record.GetFieldRealByIndex(1), 2.5);
  EXPECT_EQ(std::u16string(record.GetFieldStringByIndex(2).GetData()), u"\u00C4");
  EXPECT_EQ(record.GetFieldStringByIndex(3).GetStdString(), "7/4/2019");
  EXPECT_EQ(record.GetFieldStringByIndex(4).GetStdString(), "8:5:0");
  EXPECT_EQ(record.GetFieldStringByIndex(5).GetStdString(), "7/4/2019 8:5:0");
  EXPECT_EQ(record.GetFieldStringByIndex(6).GetStdString(), "4294967297");
  // A list of texts is no kind a record keeps: the field keeps the format's
  // default.
  EXPECT_EQ(record.GetFieldStringByIndex(7).GetStdString(), Data::ResourceText(Data::kListMessages, 11).GetStdString());
  EXPECT_FALSE(record.GetFieldStringByIndex(7).IsEmpty());
}

// A line whose last point is its first is closed with that point left out,
// down to a line of one point (a file of no coordinate system, so nothing
// is reprojected).
TEST_F(ImportTest, ALineEndingWhereItStartsIsClosedWithoutItsLastPoint) {
  Import(Write("ends.csv", "WKT,N\n\"LINESTRING (3 4)\",1\n\"LINESTRING (0 0,1 0,0 0)\",2\n"));
  std::multiset<std::pair<bool, size_t>> shapes;
  for (const auto* p : All(ydhost::kPolygonNode)) shapes.insert({p->closed, p->verts.size()});
  EXPECT_EQ(shapes, (std::multiset<std::pair<bool, size_t>>{{true, 0}, {true, 2}}));
  EXPECT_EQ(skipped, 0);
}

TEST_F(ImportTest, ModeTwoPutsTheFileOnTheActivePlane) {
  const char* point = R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"N":1},"geometry":{"type":"Point","coordinates":[7.01,51.4]}}]})";
  std::string path = Write("point.geojson", point);
  PlaneRecord plane;
  plane.origin = WorldPt3{1500, -2500, 300};
  ydhost::SetActivePlane(host, plane);
  auto importOnce = [&](int32_t mode) {
    size_t before = All(ydhost::kLocusNode).size();
    COGRDataImporter importer;
    EXPECT_TRUE(importer.OpenPath(TXString(path)));
    importer.Import(1, mode);
    auto loci = All(ydhost::kLocusNode);
    EXPECT_EQ(loci.size(), before + 1);
    WorldPt at{};
    if (!loci.empty())
      JD_GetLocusPosition(gHostCallBack, ydhost::Document::HandleOf(loci.back()->id), &at);
    return at;
  };
  WorldPt followingTheDocument = importOnce(1), keepingTheFileCRS = importOnce(2), alsoTheDocument = importOnce(3);
  // Only mode 2 adds the plane's origin (x and y; the plane's height is not
  // a drawing coordinate).
  EXPECT_NEAR(keepingTheFileCRS.x - followingTheDocument.x, 1500, 1e-6);
  EXPECT_NEAR(keepingTheFileCRS.y - followingTheDocument.y, -2500, 1e-6);
  EXPECT_NEAR(alsoTheDocument.x, followingTheDocument.x, 1e-6);
  EXPECT_NEAR(alsoTheDocument.y, followingTheDocument.y, 1e-6);
}

TEST_F(ImportTest, ARingOfMoreThanAnObjectHoldsBecomesAGroupOfPieces) {
  struct Case {
    int points;
    std::vector<size_t> sizes;
  };
  // Pieces share their end vertex; a last piece holding that vertex alone is
  // finished too.
  const Case cases[] = {{70000, {4470, 32766, 32766}}, {32766 + 32765, {1, 32766, 32766}}};
  for (const Case& c : cases) {
    std::set<ydhost::ObjectId> before;
    for (const auto* p : All(ydhost::kPolygonNode)) before.insert(p->id);
    const size_t groupsBefore = All(ydhost::kGroupNode).size();
    std::string coordinates;
    for (int i = 0; i < c.points; ++i)
      coordinates += (i ? "," : "") + std::string("[") + std::to_string(i * 0.001) + ",0]";
    Import(Write("long.geojson", R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{},)"
                                     R"("geometry":{"type":"LineString","coordinates":[)" +
                                         coordinates + "]}}]}"));
    ASSERT_EQ(All(ydhost::kGroupNode).size(), groupsBefore + 1) << c.points;
    std::vector<size_t> sizes;
    for (const auto* p : All(ydhost::kPolygonNode))
      if (!before.count(p->id)) sizes.push_back(p->verts.size());
    std::sort(sizes.begin(), sizes.end());
    EXPECT_EQ(sizes, c.sizes) << c.points;
  }
}

// A polygon whose first hole has more points than an object holds: the
// result is a group of the exterior and the hole's pieces, and a later
// small hole still goes into the exterior (a polyline with its hole), not
// beside it.
TEST_F(ImportTest, ASmallHoleAfterALongOneGoesIntoTheExterior) {
  std::string longHole;
  for (int i = 0; i < 40000; ++i)
    longHole += (i ? "," : "") + std::string("[") + std::to_string(1 + i * 0.00002) + ",1]";
  longHole += ",[1.8,1.5],[1,1]";
  Import(Write("holes.geojson", R"({"type":"FeatureCollection","features":[{"type":"Feature","properties":{},)"
                                    R"("geometry":{"type":"Polygon","coordinates":[[[0,0],[4,0],[4,4],[0,4],[0,0]],[)" +
                                        longHole + R"(],[[2,2],[3,2],[3,3],[2,3],[2,2]]]}}]})"));
  auto groups = All(ydhost::kGroupNode);
  ASSERT_EQ(groups.size(), 1u);
  const ydhost::ObjectId group = groups[0]->id;
  std::vector<ydhost::ObjectId> members = Doc().ListOf(group, ydhost::ListKind::Members);
  size_t polylines = 0, pieces = 0;
  for (ydhost::ObjectId m : members) {
    const ydhost::Object* o = Doc().Find(m);
    if (o->type == ydhost::kPolylineNode) {
      ++polylines;
      std::vector<ydhost::ObjectId> aux = Doc().ListOf(m, ydhost::ListKind::Aux);
      ASSERT_EQ(aux.size(), 1u);
      EXPECT_EQ(Doc().Find(aux[0])->type, ydhost::kPolylineNode);
    } else if (o->type == ydhost::kPolygonNode && !o->closed) {
      ++pieces;
    }
  }
  EXPECT_EQ(polylines, 1u);
  EXPECT_EQ(pieces, 2u);
  EXPECT_EQ(members.size(), 3u);
}

// A file without a coordinate system, imported into a drawing without
// georeferencing, keeps its coordinates times the document's unit factor
// (a foot in a document counting feet and inches), after a note.
TEST_F(ImportTest, AFileWithoutACoordinateSystemCountsInTheDocumentsUnit) {
  std::string shp = Make("plain.shp", R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"N":1},"geometry":{"type":"Point","coordinates":[2,3]}}]})",
                         "ESRI Shapefile");
  std::filesystem::remove(folder / "plain.prj");
  const struct {
    double unitsPerInch, scale;
  } cases[] = {{25.4, 1}, {1, 25.4}, {1.0 / 12, 304.8}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.unitsPerInch);
    std::vector<uint8_t> bytes(sizeof(double));
    std::memcpy(bytes.data(), &c.unitsPerInch, sizeof(double));
    host.Doc().ChangeState().preferences[152] = bytes;
    const size_t alerts = UI().Alerts().size();
    Import(shp);
    auto loci = All(ydhost::kLocusNode);
    ASSERT_FALSE(loci.empty());
    WorldPt at{};
    JD_GetLocusPosition(gHostCallBack, ydhost::Document::HandleOf(loci.back()->id), &at);
    EXPECT_NEAR(at.x, 2 * c.scale, 1e-9);
    EXPECT_NEAR(at.y, 3 * c.scale, 1e-9);
    ASSERT_EQ(UI().Alerts().size(), alerts + 1);
    EXPECT_EQ(UI().Alerts().back().kind, "inform");
  }
}

TEST_F(ImportTest, ShapefileAndGeoPackageFromOgr2ogrAgreeWithOgrinfo) {
  std::string geojson = std::string(R"({"type":"FeatureCollection","features":[)");
  for (int i = 0; i < 25; ++i)
    geojson += (i ? "," : "") + std::string(R"({"type":"Feature","properties":{"K":)") + std::to_string(i) +
               R"(},"geometry":{"type":"Point","coordinates":[)" + std::to_string(i) + ",1]}}";
  geojson += "]}";
  std::string shp = Make("points.shp", geojson, "ESRI Shapefile");
  std::string gpkg = Make("points.gpkg", geojson, "GPKG");
  for (const std::string& path : {shp, gpkg}) {
    SCOPED_TRACE(path);
    std::string info = Run("ogrinfo -ro -al -so '" + path + "' 2>/dev/null");
    size_t at = info.find("Feature Count: ");
    ASSERT_NE(at, std::string::npos) << info;
    int count = std::atoi(info.c_str() + at + 15);
    size_t before = All(ydhost::kLocusNode).size();
    Import(path);
    // GeoPackage numbers its features from 1: every one is read anyway.
    EXPECT_EQ(All(ydhost::kLocusNode).size() - before, size_t(count));
    EXPECT_EQ(skipped, 0);
  }
}

// A point on the equator 90° from the zone's central meridian (9° E) is the
// transverse Mercator's singularity: PROJ refuses it. Imported into a
// document in UTM zone 32, that feature is left out (counted as skipped, the
// error dialog shown) instead of staying at its degrees read as millimetres;
// the point beside it lands where PROJ puts it.
TEST_F(ImportTest, AFeatureThatCannotBeReprojectedStaysAndTheFailureIsShown) {
  ASSERT_NO_FATAL_FAILURE(UseUtm32(51.1, 7.3));
  std::string shp = Make("singular.shp", R"({"type":"FeatureCollection","features":[
{"type":"Feature","properties":{"N":1},"geometry":{"type":"Point","coordinates":[99,0]}},
{"type":"Feature","properties":{"N":2},"geometry":{"type":"Point","coordinates":[9.5,51]}}]})",
                         "ESRI Shapefile", "-a_srs EPSG:4326");
  size_t before = All(ydhost::kLocusNode).size();
  Script("ok", "OGRDataImporterImportOGRLayer");
  Import(shp);
  // The failure is reported in its own dialog, not as a skipped feature.
  EXPECT_EQ(UI().PendingScripts(), 0u);
  EXPECT_EQ(skipped, 0);
  auto loci = All(ydhost::kLocusNode);
  ASSERT_EQ(loci.size(), before + 2);
  WorldPt at{};
  JD_GetLocusPosition(gHostCallBack, ydhost::Document::HandleOf(loci.back()->id), &at);
  const WorldPt want = Utm32Millimetres(9.5, 51);
  EXPECT_NEAR(at.x, want.x, 1);
  EXPECT_NEAR(at.y, want.y, 1);
  // Both features came with their records.
  EXPECT_EQ(All(ydhost::kRecordNode).size(), 2u);
}

// A point layer of every field kind a shapefile keeps, in WGS 84, imported
// into a document in UTM zone 32: each feature becomes one locus in the
// layer's list in the file's order, where PROJ puts its point, with a record
// of that feature's values.
TEST_F(ImportTest, PointsLandReprojectedInFileOrderWithTheirValues) {
  ASSERT_NO_FATAL_FAILURE(UseUtm32(51.1, 7.3));
  struct Row {
    double lon, lat;
    int n;
    double r;
    const char* s;
    const char* d;
    const char* big;
    const char* date;  // as the record shows it
  };
  const Row rows[] = {
      {7.3, 51.1, 3, -0.25, "Öl", "2021-12-31", "-4294967297", "12/31/2021"},
      {9.5, 51.0, -7, 1e6, "", "1999-01-02", "9007199254740993", "1/2/1999"},
      {6.01, 47.5, 0, 3.125, "a,b", "2000-02-29", "0", "2/29/2000"},
      {11.99, 54.9, 123456789, 0, "x y", "1970-01-01", "42", "1/1/1970"},
  };
  std::string geojson = R"({"type":"FeatureCollection","features":[)";
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& r = rows[i];
    char line[512];
    std::snprintf(line, sizeof line,
                  R"(%s{"type":"Feature","properties":{"N":%d,"R":%.17g,"S":"%s","D":"%s","BIG":%s},)"
                  R"("geometry":{"type":"Point","coordinates":[%.17g,%.17g]}})",
                  i ? "," : "", r.n, r.r, r.s, r.d, r.big, r.lon, r.lat);
    geojson += line;
  }
  geojson += "]}";
  std::string shp = Make("kinds.shp", geojson, "ESRI Shapefile", "-a_srs EPSG:4326");
  Import(shp);
  EXPECT_EQ(skipped, 0);

  const ydhost::ObjectId layer = ydhost::Document::IdOf(JD_GetActiveLayer(gHostCallBack));
  std::vector<ydhost::ObjectId> members = Doc().ListOf(layer, ydhost::ListKind::Members);
  ASSERT_EQ(members.size(), std::size(rows));
  for (size_t i = 0; i < members.size(); ++i) {
    SCOPED_TRACE(i);
    const Row& r = rows[i];
    ASSERT_EQ(Doc().Find(members[i])->type, ydhost::kLocusNode);
    WorldPt at{};
    JD_GetLocusPosition(gHostCallBack, ydhost::Document::HandleOf(members[i]), &at);
    // To a nanometre.
    const WorldPt want = Utm32Millimetres(r.lon, r.lat);
    EXPECT_NEAR(at.x, want.x, 1e-6);
    EXPECT_NEAR(at.y, want.y, 1e-6);
    std::vector<ydhost::ObjectId> aux = Doc().ListOf(members[i], ydhost::ListKind::Aux);
    ASSERT_EQ(aux.size(), 1u);
    YDFC::YDObjects::YDRecordObj record(ydhost::Document::HandleOf(aux[0]), YDFC::YDObjects::kRecordKindOrdinary);
    EXPECT_EQ(record.GetFieldLongByIndex(0), r.n);
    EXPECT_DOUBLE_EQ(record.GetFieldRealByIndex(1), r.r);
    EXPECT_EQ(record.GetFieldStringByIndex(2).GetStdString(kTXEncodingUTF8), r.s);
    EXPECT_EQ(record.GetFieldStringByIndex(3).GetStdString(), r.date);
    EXPECT_EQ(record.GetFieldStringByIndex(4).GetStdString(), r.big);
  }
}

TEST_F(ImportTest, OnlyLocalFilesAreOpened) {
  EXPECT_FALSE(COGRDataImporter::IsLocalPath("/vsicurl/http://example.com/a.shp"));
  EXPECT_FALSE(COGRDataImporter::IsLocalPath("https://example.com/a.shp"));
  EXPECT_FALSE(COGRDataImporter::IsLocalPath("PG:dbname=x"));
  EXPECT_FALSE(COGRDataImporter::IsLocalPath(""));
  EXPECT_TRUE(COGRDataImporter::IsLocalPath("/tmp/a:b/c.shp"));
  EXPECT_TRUE(COGRDataImporter::IsLocalPath("C:\\Data\\a.shp"));
  EXPECT_TRUE(COGRDataImporter::IsLocalPath("d:/data/a.shp"));
  EXPECT_FALSE(COGRDataImporter::IsLocalPath("C:/x/PG:dbname=x"));
  EXPECT_FALSE(COGRDataImporter::IsLocalPath("C:"));
  COGRDataImporter importer;
  EXPECT_FALSE(importer.OpenPath(TXString("/vsimem/nothing.shp")));
  EXPECT_FALSE(importer.OpenPath(TXString(std::string(YD_TEST_DATA_DIR) + "/nothing.tif")));
  // A raster file opens as any data does; it has no layers to import.
  const std::string raster = Write("pixels.tif", "");
  GDALDriverH gtiff = GDALGetDriverByName("GTiff");
  ASSERT_NE(gtiff, nullptr);
  GDALClose(GDALCreate(gtiff, raster.c_str(), 2, 2, 1, GDT_Byte, nullptr));
  COGRDataImporter rasterImporter;
  ASSERT_TRUE(rasterImporter.OpenPath(TXString(raster.c_str())));
  EXPECT_EQ(rasterImporter.GetSpatialReference(), nullptr);
}

TEST_F(ImportTest, RecordFormatNamesAreCutAndNumbered) {
  std::string seventy(70, 'a');
  TXString first = COGRDataImporter::RecordFormatName(TXString(seventy));
  EXPECT_EQ(first.GetStdString(), std::string(58, 'a') + "Rec");
  YDFC::YDObjects::YDRecordFormatObj taken(first, YDFC::YDObjects::kRecordKindOrdinary);
  TXString second = COGRDataImporter::RecordFormatName(TXString(seventy));
  EXPECT_EQ(second.GetStdString(), std::string(55, 'a') + "Rec-1");
}

}  // namespace
}  // namespace gistest
