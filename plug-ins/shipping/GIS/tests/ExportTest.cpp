// The shapefile export: every geometry kind into its own shapefile set, the
// coordinates of the layer's coordinate system against cs2cs, geographic
// coordinates, the ".prj" against gdalsrsinfo, the additional data fields
// (unique where the format cuts their names), the round trip through the
// importer, and the menu command in a host session.
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>

#include "GISTest.h"
#include "ydhost/Files.h"
#include "HostFiling.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "Data/GDALBase.h"
#include "Data/GeoRefData.h"
#include "ImportExport/AdditionalData.h"
#include "ImportExport/ExportShape.h"
#include "ImportExport/OGRDataExporter.h"
#include "ImportExport/SelectDialogs.h"
#include "Interface/GISSupport.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDPolygon3D.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDObjectAttr.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/tools/StringConv.h"
#include "ydhost/Extensions.h"
#include "ydhost/Session.h"

namespace gistest {
namespace {

using ImportExport::Data::AdditionalDataItem;
using ImportExport::Data::COGRDataExporter;
using ImportExport::Data::ShapeExportOptions;
using YDFC::Math::YDPolygon2D;
using YDFC::Math::YDPolygon3D;

struct Owned {
  void operator()(GDALDataset* d) const { GDALClose(d); }
};
using Dataset = std::unique_ptr<GDALDataset, Owned>;

class ExportTest : public GISTest {
 protected:
  void SetUp() override {
    GISTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(UseUtm32(51.4, 7.0));
    // The origin's easting and northing, from PROJ's own program.
    std::istringstream in(Run("echo '51.4 7.0' | cs2cs -f %.6f EPSG:4326 EPSG:25832"));
    in >> east >> north;
    ASSERT_GT(east, 300000);
  }
  void Export(ShapeExportOptions options, const std::string& name = "roads.shp") {
    COGRDataExporter exporter(options);
    ASSERT_TRUE(exporter.CreateDataSource(Data::FileOnPath(TXString((folder / name).string())).Get(),
                                          TXString("ESRI Shapefile")));
    const size_t walks = host.Log().Count("ISDK::ForEachLayer");
    exporter.Export();
    // One walk over the document's layers, through the wide interface.
    EXPECT_EQ(host.Log().Count("ISDK::ForEachLayer"), walks + 1);
  }
  Dataset Open(const std::string& name) {
    return Dataset(static_cast<GDALDataset*>(
        GDALOpenEx((folder / name).c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr)));
  }
  // Exports in the system's own coordinates and reads back the one feature
  // written to the set of that kind ("points3D", "polygons", ...).
  void ExportTheOneFeature(const std::string& name, const std::string& kind, std::unique_ptr<OGRFeature>& only) {
    ShapeExportOptions options;
    options.projectionMode = 2;
    Export(options, name + ".shp");
    Dataset written = Open(name + "_" + kind + ".shp");
    ASSERT_TRUE(written);
    OGRLayer* layer = written->GetLayer(0);
    ASSERT_EQ(layer->GetFeatureCount(), 1);
    only.reset(layer->GetNextFeature());
    ASSERT_TRUE(only);
  }
  static KDObjectHandle Polygon(std::initializer_list<std::pair<double, double>> points, bool closed) {
    YDPolygon2D poly;
    {
      YDPolygon2D::CLockForEdit lock(poly);
      for (auto [x, y] : points) poly.AddVertex(x, y);
      poly.SetClosed(closed);
    }
    return YDFC::YDObjects::YDPolygon2DObj(poly).GetHandle();
  }
  double east = 0, north = 0;
};

TEST_F(ExportTest, EveryKindGoesToItsOwnSetInTheLayersCoordinates) {
  JD_CreateLocus(gHostCallBack, WorldPt{2000, 1000});  // y first: x 1 m, y 2 m
  JD_CreateLocus3D(gHostCallBack, WorldPt3{-3000, 4000, 500});  // x, y, z
  Polygon({{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}}, true);
  YDPolygon3D open3D;
  open3D.AddVertex(YDFC::Math::YDPoint3D(0, 0, 100));
  open3D.AddVertex(YDFC::Math::YDPoint3D(1000, 0, 250));
  open3D.SetClosed(false);
  YDFC::YDObjects::YDPolygon3DObj line3D(open3D);
  // A group of two polygons is one multipolygon; a line with a locus has
  // no geometry.
  YDFC::YDObjects::YDGroupObj two;
  two.AddObject(Polygon({{10000, 0}, {11000, 0}, {11000, 1000}}, true));
  two.AddObject(Polygon({{20000, 0}, {21000, 0}, {21000, 1000}}, true));
  YDFC::YDObjects::YDGroupObj mixed;
  mixed.AddObject(JD_CreateLine(gHostCallBack, WorldPt{0, 0}, WorldPt{0, 5000}));
  mixed.AddObject(JD_CreateLocus(gHostCallBack, WorldPt{7, 7}));
  const size_t objects = Doc().SlotCount();
  size_t before = 0;
  for (size_t id = 1; id < objects; ++id)
    if (const auto* o = Doc().Find(ydhost::ObjectId(id)); o && o->links.list != ydhost::ListKind::None) ++before;

  ShapeExportOptions options;
  options.projectionMode = 2;
  options.additionalData = {{ImportExport::Data::kWidth, TXString("Width")},
                            {ImportExport::Data::kHeight, TXString("Height")}};
  Export(options);

  // Nothing of the export stays in the document.
  size_t after = 0;
  for (size_t id = 1; id < Doc().SlotCount(); ++id)
    if (const auto* o = Doc().Find(ydhost::ObjectId(id)); o && o->links.list != ydhost::ListKind::None) ++after;
  EXPECT_EQ(after, before);

  {
    Dataset points = Open("roads_points.shp");
    ASSERT_TRUE(points);
    OGRLayer* layer = points->GetLayer(0);
    ASSERT_EQ(layer->GetFeatureCount(), 1);
    std::unique_ptr<OGRFeature> f(layer->GetNextFeature());
    auto* p = f->GetGeometryRef()->toPoint();
    EXPECT_NEAR(p->getX(), east + 1, 1e-3);
    EXPECT_NEAR(p->getY(), north + 2, 1e-3);
  }
  {
    Dataset points3D = Open("roads_points3D.shp");
    ASSERT_TRUE(points3D);
    std::unique_ptr<OGRFeature> f(points3D->GetLayer(0)->GetNextFeature());
    auto* p = f->GetGeometryRef()->toPoint();
    EXPECT_NEAR(p->getX(), east - 3, 1e-3);
    EXPECT_NEAR(p->getY(), north + 4, 1e-3);
    EXPECT_NEAR(p->getZ(), 0.5, 1e-6);
  }
  {
    Dataset polygons = Open("roads_polygons.shp");
    ASSERT_TRUE(polygons);
    OGRLayer* layer = polygons->GetLayer(0);
    ASSERT_EQ(layer->GetFeatureCount(), 2);
    bool single = false, multi = false;
    while (OGRFeature* raw = layer->GetNextFeature()) {
      std::unique_ptr<OGRFeature> f(raw);
      OGREnvelope box;
      f->GetGeometryRef()->getEnvelope(&box);
      if (wkbFlatten(f->GetGeometryRef()->getGeometryType()) == wkbMultiPolygon) {
        multi = true;
        EXPECT_EQ(f->GetGeometryRef()->toMultiPolygon()->getNumGeometries(), 2);
        EXPECT_NEAR(box.MinX, east + 10, 1e-3);
        EXPECT_NEAR(box.MaxX, east + 21, 1e-3);
      } else {
        single = true;
        EXPECT_NEAR(box.MinX, east, 1e-3);
        EXPECT_NEAR(box.MaxX, east + 4, 1e-3);
        EXPECT_NEAR(box.MinY, north, 1e-3);
        EXPECT_NEAR(box.MaxY, north + 3, 1e-3);
        // The additional data: the rectangle's extents as dimension texts.
        EXPECT_STREQ(f->GetFieldAsString("Width"), TXString(YDFC::Tools::YDStringConv(4000.0).GetDimensionText())
                                                       .GetStdString(kTXEncodingUTF8)
                                                       .c_str());
        EXPECT_STREQ(f->GetFieldAsString("Height"), TXString(YDFC::Tools::YDStringConv(3000.0).GetDimensionText())
                                                        .GetStdString(kTXEncodingUTF8)
                                                        .c_str());
      }
    }
    EXPECT_TRUE(single && multi);
  }
  {
    // An open 3D polygon: a 3D line string keeping each point's height.
    Dataset lines3D = Open("roads_lines3D.shp");
    ASSERT_TRUE(lines3D);
    std::unique_ptr<OGRFeature> f(lines3D->GetLayer(0)->GetNextFeature());
    auto* line = f->GetGeometryRef()->toLineString();
    ASSERT_EQ(line->getNumPoints(), 2);
    EXPECT_NEAR(line->getZ(0), 0.1, 1e-6);
    EXPECT_NEAR(line->getZ(1), 0.25, 1e-6);
    EXPECT_NEAR(line->getX(1), east + 1, 1e-3);
  }
  // The mixed group wrote nothing; no set of a kind that did not occur.
  EXPECT_FALSE(std::filesystem::exists(folder / "roads_lines.shp"));
  EXPECT_FALSE(std::filesystem::exists(folder / "roads_multipoints.shp"));
  // Each set has its ".prj", which GDAL's own tool identifies.
  for (const char* set : {"roads_points", "roads_points3D", "roads_polygons", "roads_lines3D"})
    EXPECT_TRUE(std::filesystem::exists(folder / (std::string(set) + ".prj"))) << set;
  std::string identified = Run("gdalsrsinfo -e '" + (folder / "roads_polygons.prj").string() + "' 2>&1");
  EXPECT_NE(identified.find("EPSG:25832"), std::string::npos) << identified;
}

// A plug-in object without a path is exported at its placement: one drawn
// at (-20 m, -20 m) lands 20 m west and south of the origin's easting and
// northing (the millimetre-to-metre scale of the transformation does not
// move it to -20 km), and one at the origin on the origin.
TEST_F(ExportTest, PlugInObjectsAreExportedWhereTheyStand) {
  YDFC::YDObjects::YDParametricObj::DefineParametric(TXString("Marker"), 0);
  YDFC::YDObjects::YDParametricObj far(TXString("Marker"), YDFC::Math::YDPoint2D(-20000, -20000), 30);
  ASSERT_NE(far.GetHandle(), nullptr);
  std::unique_ptr<OGRFeature> f;
  ASSERT_NO_FATAL_FAILURE(ExportTheOneFeature("markers", "points3D", f));
  auto* p = f->GetGeometryRef()->toPoint();
  EXPECT_NEAR(p->getX(), east - 20, 1e-3);
  EXPECT_NEAR(p->getY(), north - 20, 1e-3);
  // The object in the document stays where it was drawn.
  YDFC::Math::YDTransformMatrix m;
  far.GetEntityMatrix(m);
  EXPECT_NEAR(m.GetOffset().x, -20000, 1e-9);
}

// A plug-in object drawn along a path, whose regeneration leaves its path
// as it is: a 4 m by 3 m plot placed 10 m east and 5 m north of the origin
// is written along its path where the export's system puts it, and the
// document keeps the object and its path as they were. (A plug-in object
// that refits its path when it is reset, the graticule, is held by the
// plug-in's own tests.)
TEST_F(ExportTest, PlugInObjectsWithAPathAreWrittenAlongTheirPathWhereTheyStand) {
  ydhost::Extensions::Of(host).builtInTypes[ydhost::FoldCase(u"Plot")] = [](KDObjectHandle) { return 0; };
  JD_DefineCustomObject(gHostCallBack, TXString("Plot"), 0);
  KDObjectHandle plot = JD_CreateCustomObject(gHostCallBack, TXString("Plot"), WorldPt{5000, 10000}, 0);
  ASSERT_TRUE(plot);
  YDPolygon2D outline;
  for (auto [x, y] : {std::pair{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}}) outline.AddVertex(x, y);
  outline.SetClosed(true);
  gSDK->SetCustomObjectPath(plot, YDFC::YDObjects::YDPolygon2DObj(outline).GetHandle());
  std::unique_ptr<OGRFeature> f;
  ASSERT_NO_FATAL_FAILURE(ExportTheOneFeature("plots", "polygons", f));
  OGRLinearRing* ring = f->GetGeometryRef()->toPolygon()->getExteriorRing();
  ASSERT_GE(ring->getNumPoints(), 4);
  std::set<std::pair<long, long>> corners;
  for (int i = 0; i < ring->getNumPoints(); ++i) {
    EXPECT_NEAR(ring->getX(i), std::round(ring->getX(i) - east) + east, 1e-3) << i;
    EXPECT_NEAR(ring->getY(i), std::round(ring->getY(i) - north) + north, 1e-3) << i;
    corners.emplace(std::lround(ring->getX(i) - east), std::lround(ring->getY(i) - north));
  }
  const std::set<std::pair<long, long>> wanted{{10, 5}, {14, 5}, {14, 8}, {10, 8}};
  EXPECT_EQ(corners, wanted);
  YDFC::Math::YDTransformMatrix m;
  YDFC::YDObjects::YDObject(plot).GetEntityMatrix(m);
  EXPECT_NEAR(m.GetOffset().x, 10000, 1e-9);
  EXPECT_NEAR(m.GetOffset().y, 5000, 1e-9);
  YDFC::YDObjects::YDPolygon2DObj kept(JD_GetCustomObjectPath(gHostCallBack, plot));
  ASSERT_EQ(kept.GetVertexCount(), 4u);
  EXPECT_NEAR(kept.GetVertex(2).x, 4000, 1e-9);
  EXPECT_NEAR(kept.GetVertex(2).y, 3000, 1e-9);
}

// Objects that the reprojection turns into polygons (a rectangle, an oval)
// are written as those polygons where they stand, and neither they nor the
// polygons they became stay in the document.
TEST_F(ExportTest, RectanglesAndOvalsAreWrittenAsThePolygonsTheyBecome) {
  JD_CreateRectangle(gHostCallBack, WorldRect{3000, 0, 0, 4000});         // x 0 to 4 m, y 0 to 3 m
  JD_CreateOval(gHostCallBack, WorldRect{12000, 10000, 8000, 14000});    // x 10 to 14 m, y 8 to 12 m
  auto placed = [&] {
    size_t n = 0;
    for (size_t id = 1; id < Doc().SlotCount(); ++id)
      if (const auto* o = Doc().Find(ydhost::ObjectId(id)); o && o->links.list != ydhost::ListKind::None) ++n;
    return n;
  };
  const size_t before = placed();
  ShapeExportOptions options;
  options.projectionMode = 1;
  Export(options, "shapes.shp");
  EXPECT_EQ(placed(), before);
  ExpectNoViolations();
  Dataset polygons = Open("shapes_polygons.shp");
  ASSERT_TRUE(polygons);
  OGRLayer* layer = polygons->GetLayer(0);
  ASSERT_EQ(layer->GetFeatureCount(), 2);
  struct Box {
    double minX, maxX, minY, maxY;
  } boxes[] = {{0, 4, 0, 3}, {10, 14, 8, 12}};
  for (const Box& b : boxes) {
    std::unique_ptr<OGRFeature> f(layer->GetNextFeature());
    ASSERT_TRUE(f);
    ASSERT_EQ(wkbFlatten(f->GetGeometryRef()->getGeometryType()), wkbPolygon);
    OGREnvelope e;
    f->GetGeometryRef()->getEnvelope(&e);
    EXPECT_NEAR(e.MinX, east + b.minX, 1e-3) << b.minX;
    EXPECT_NEAR(e.MaxX, east + b.maxX, 1e-3) << b.minX;
    EXPECT_NEAR(e.MinY, north + b.minY, 1e-3) << b.minX;
    EXPECT_NEAR(e.MaxY, north + b.maxY, 1e-3) << b.minX;
  }
}

TEST_F(ExportTest, GeographicModeWritesLongitudeLatitudeWithoutPrj) {
  JD_CreateLocus(gHostCallBack, WorldPt{0, 0});
  JD_CreateLocus(gHostCallBack, WorldPt{200000, 100000});
  ShapeExportOptions options;
  options.projectionMode = 0;
  Export(options, "geo.shp");
  Dataset points = Open("geo_points.shp");
  ASSERT_TRUE(points);
  OGRLayer* layer = points->GetLayer(0);
  ASSERT_EQ(layer->GetFeatureCount(), 2);
  std::unique_ptr<OGRFeature> origin(layer->GetNextFeature());
  EXPECT_NEAR(origin->GetGeometryRef()->toPoint()->getX(), 7.0, 1e-8);
  EXPECT_NEAR(origin->GetGeometryRef()->toPoint()->getY(), 51.4, 1e-8);
  // The other point against cs2cs from the easting and northing.
  std::unique_ptr<OGRFeature> other(layer->GetNextFeature());
  char line[128];
  std::snprintf(line, sizeof line, "echo '%.4f %.4f' | cs2cs -f %%.9f EPSG:25832 EPSG:4326", east + 100, north + 200);
  std::istringstream in(Run(line));
  double lat = 0, lon = 0;
  in >> lat >> lon;
  EXPECT_NEAR(other->GetGeometryRef()->toPoint()->getX(), lon, 1e-8);
  EXPECT_NEAR(other->GetGeometryRef()->toPoint()->getY(), lat, 1e-8);
  EXPECT_FALSE(std::filesystem::exists(folder / "geo_points.prj"));
}

// Shapefile field names hold ten bytes: two export names alike in their
// first ten are made unique, and each keeps its own values.
TEST_F(ExportTest, FieldNamesCutAlikeStayApart) {
  // A polygon's position is its first vertex.
  Polygon({{1000, 2000}, {3000, 2000}, {3000, 5000}}, true);
  ShapeExportOptions options;
  options.projectionMode = 1;
  options.additionalData = {{ImportExport::Data::kPosX, TXString("Coordinate_X")},
                            {ImportExport::Data::kPosY, TXString("Coordinate_Y")},
                            {ImportExport::Data::kPosZ, TXString()}};
  Export(options, "names.shp");
  Dataset points = Open("names_polygons.shp");
  ASSERT_TRUE(points);
  OGRFeatureDefn* definition = points->GetLayer(0)->GetLayerDefn();
  ASSERT_EQ(definition->GetFieldCount(), 2);  // the empty export name writes no field
  std::string first = definition->GetFieldDefn(0)->GetNameRef(), second = definition->GetFieldDefn(1)->GetNameRef();
  EXPECT_NE(first, second);
  std::unique_ptr<OGRFeature> f(points->GetLayer(0)->GetNextFeature());
  EXPECT_STREQ(f->GetFieldAsString(0), YDFC::Tools::YDStringConv(1000.0).GetDimensionText().GetStdString().c_str());
  EXPECT_STREQ(f->GetFieldAsString(1), YDFC::Tools::YDStringConv(2000.0).GetDimensionText().GetStdString().c_str());
}

TEST_F(ExportTest, FieldNamesAndFolderPaths) {
  struct Case {
    std::string name;
    std::vector<std::string> taken;
    std::string expected;
  } cases[] = {
      {"Short", {}, "Short"},
      {"ExactlyTen", {}, "ExactlyTen"},
      {"Coordinate_X", {}, "Coordinate"},
      {"Coordinate_Y", {"Coordinate"}, "Coordina_1"},
      {"Coordinate_Z", {"Coordinate", "Coordina_1"}, "Coordina_2"},
      {"short", {"SHORT"}, "short_1"},  // dBase names compare without case
      {"\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84", {}, "\xC3\x84\xC3\x84\xC3\x84\xC3\x84\xC3\x84"},
  };
  for (const Case& c : cases) EXPECT_EQ(COGRDataExporter::UniqueFieldName(c.name, c.taken), c.expected) << c.name;
  EXPECT_EQ(COGRDataExporter::FolderPath(TXString("/data/out/")), "/data/out/");
  EXPECT_EQ(COGRDataExporter::FolderPath(TXString("/data/out\\")), "/data/out");
  EXPECT_EQ(COGRDataExporter::FolderPath(TXString("/data/out")), "/data/out");
  EXPECT_EQ(COGRDataExporter::FolderPath(TXString("/")), "/");
  EXPECT_EQ(COGRDataExporter::FolderPath(TXString("a\\")), "a");
  EXPECT_EQ(COGRDataExporter::FolderPath(TXString("\\")), "\\");
}

// The output folder is handed to GDAL only when it is a folder on the disk:
// one named as GDAL's memory file system or as a web address is refused,
// and GDAL writes nothing.
TEST_F(ExportTest, AnOutputFolderOffTheDiskIsRefused) {
  for (const char* folderPath : {"/vsimem/shapes", "https://example.invalid/shapes"}) {
    ShapeExportOptions options;
    COGRDataExporter exporter(options);
    const std::string file = std::string(folderPath) + "/roads.shp";
    EXPECT_FALSE(exporter.CreateDataSource(Data::FileOnPath(TXString(file)).Get(), TXString("ESRI Shapefile")))
        << folderPath;
  }
  VSIStatBufL stat;
  EXPECT_NE(VSIStatL("/vsimem/shapes", &stat), 0);
}

// Export, then the importer reads the set back: the polygon lands where
// it was drawn.
TEST_F(ExportTest, ExportedPolygonsImportBackInPlace) {
  Polygon({{1000, 2000}, {5000, 2000}, {5000, 7000}, {1000, 7000}}, true);
  ShapeExportOptions options;
  options.projectionMode = 2;
  Export(options, "trip.shp");
  const size_t polygons = All(ydhost::kPolygonNode).size();
  ImportExport::Data::COGRDataImporter importer;
  ASSERT_TRUE(importer.OpenPath(TXString((folder / "trip_polygons.shp").string())));
  importer.Import(1, 1);
  auto after = All(ydhost::kPolygonNode);
  ASSERT_EQ(after.size(), polygons + 1);
  const ydhost::Object* back = after.back();
  ASSERT_EQ(back->verts.size(), 4u);
  // Shapefiles keep outer rings clockwise: the corners may come back in
  // the other turning, each where it was.
  const double expected[4][2] = {{1000, 2000}, {5000, 2000}, {5000, 7000}, {1000, 7000}};
  for (const auto& corner : expected) {
    bool found = false;
    for (const auto& v : back->verts)
      found = found || (std::fabs(v.pt.x - corner[0]) < 1e-3 && std::fabs(v.pt.y - corner[1]) < 1e-3);
    EXPECT_TRUE(found) << corner[0] << " " << corner[1];
  }
}

// Each of the twenty kinds has its own display name and field name, read
// from the strings by its own index; kinds outside 1 .. 20 have none.
TEST_F(ExportTest, EveryKindOfAdditionalDataHasItsOwnNames) {
  ImportExport::Data::CAdditionalDataManager manager;
  EXPECT_EQ(manager.GetCount(), 20u);
  struct Row {
    int32_t kind;
    const char *display, *field;
  } rows[] = {{1, "Position X", "PosX"},      {7, "Line style", "LineStyle"}, {8, "Pen colour", "PenColor"},
              {9, "Pen colour index", "PenColIdx"}, {10, "Fill style", "FillStyle"}};
  for (const Row& row : rows) {
    EXPECT_EQ(manager.GetName(row.kind).GetStdString(), row.display) << row.kind;
    EXPECT_EQ(manager.GetExportName(row.kind).GetStdString(), row.field) << row.kind;
  }
  std::set<std::string> names;
  for (int32_t kind = 1; kind <= 20; ++kind) names.insert(manager.GetName(kind).GetStdString());
  EXPECT_EQ(names.size(), 20u);
  EXPECT_TRUE(manager.GetName(0).IsEmpty());
  EXPECT_TRUE(manager.GetName(21).IsEmpty());
}

// The export preset is looked for wherever the host keeps settings files,
// a workgroup's folder too.
TEST_F(ExportTest, ThePresetIsFoundInAWorkgroupsSettingsFolder) {
  const std::filesystem::path workgroup = folder / "workgroup";
  ydhost::SetWorkgroupRoot(host, workgroup);
  const std::filesystem::path preset = workgroup / ydhost::StandardFolderName(Data::kFolderSettings) / "ShapeExportSettings.xml";
  std::filesystem::create_directories(preset.parent_path());
  std::ofstream(preset) << "<Settings><KeepProjection>True</KeepProjection><WritePRJFile>yes</WritePRJFile></Settings>";
  ImportExport::CMenuExportShape_EventSink sink(nullptr);
  Script("cancel");
  sink.OnMenuCommand();
  EXPECT_EQ(sink.GetOptions().projectionMode, 2);
  ydhost::SetWorkgroupRoot(host, {});
}

// The export names the user saves are read back from the settings folder;
// a user's own file names its items by display name, in any case. Without
// the folder nothing is written and no folder is made.
TEST_F(ExportTest, SavedExportNamesAreReadBackFromTheSettingsFolder) {
  const std::filesystem::path settings = ydhost::StandardFolder(host, Data::kFolderSettings, true, u"");
  const std::filesystem::path file = settings / ImportExport::Data::CAdditionalDataManager::kFileName;
  {
    ImportExport::Data::CAdditionalDataManager manager;
    manager.SetExportName(1, TXString("EastX"));
    manager.Save();
  }
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_EQ(ImportExport::Data::CAdditionalDataManager().GetExportName(1).GetStdString(), "EastX");
  {
    std::ofstream out(file);
    out << "<AdditionalData><Item name=\"pen colour\"><ExportName>Pen</ExportName></Item>"
           "<Item name=\"Position X\"><ExportName></ExportName></Item>"
           "<Item name=\"Position Y\"><ExportName>North</ExportName></Item></AdditionalData>";
  }
  ImportExport::Data::CAdditionalDataManager read;
  EXPECT_EQ(read.GetExportName(8).GetStdString(), "Pen");
  EXPECT_EQ(read.GetExportName(1).GetStdString(), "PosX");  // an empty value ends the list
  EXPECT_EQ(read.GetExportName(2).GetStdString(), "PosY");
  std::filesystem::remove_all(settings);
  read.Save();
  EXPECT_FALSE(std::filesystem::exists(settings));
}

// The fill class texts: no fill, either solid fill (background 1 or
// foreground 2), and a pattern.
TEST_F(ExportTest, FillStyleTextsNameTheFillClass) {
  struct Row {
    int32_t fill;
    const char* text;
  } rows[] = {{0, "None"}, {1, "Solid"}, {2, "Solid"}, {5, "Pattern"}};
  for (const Row& row : rows) {
    KDObjectHandle h = Polygon({{0, 0}, {4000, 0}, {4000, 3000}}, true);
    YDFC::YDObjects::YDObjectAttr(h).SetFillPattern(YDFC::YDObjects::YDPattern(row.fill, true));
    EXPECT_EQ(ImportExport::Data::AdditionalDataText(ImportExport::Data::kFillStyle, h).GetStdString(), row.text)
        << row.fill;
  }
}

}  // namespace
}  // namespace gistest

namespace gistest {
namespace {

// The tick column of a check list as the last dialog left it: the list's
// host flag 934 off, column 0 a choice column of the given kind (kind 1 is
// the host's own and not sent) with display value 1 and the choices "no"
// (blank) and "yes" (check mark).
void ExpectTickColumn(ydhost::UIDialog* shown, int64_t kind) {
  ASSERT_NE(shown, nullptr);
  const ydhost::UIControl* list = shown->Find(5);
  ASSERT_TRUE(list && list->list);
  ASSERT_EQ(list->list->flags.count(934), 1u);
  EXPECT_EQ(list->list->flags.at(934), 0);
  ASSERT_FALSE(list->list->columns.empty());
  const ydhost::UIListColumn& ticks = list->list->columns[0];
  EXPECT_EQ(ticks.values.count(931) ? ticks.values.at(931) : 1, kind);
  EXPECT_EQ(ticks.values.count(943) ? ticks.values.at(943) : 0, 1);
  ASSERT_EQ(ticks.dataItems.size(), 2u);
  EXPECT_EQ(ticks.dataItems[0].text, u"no");
  EXPECT_EQ(ticks.dataItems[1].text, u"yes");
  EXPECT_NE(ticks.dataItems[0].value1, ticks.dataItems[1].value1);
  EXPECT_GE(ticks.dataItems[0].value1, 0);
  EXPECT_GE(ticks.dataItems[1].value1, 0);
}

// The export's layer check list: drawing layers only, in name order (any
// case), the active one ticked when the caller's list is empty, the last
// tick never let go, the output the ticked layers' internal indices in name
// order; cancel changes nothing.
TEST_F(ExportTest, TheLayerListTicksInNameOrderAndKeepsOneTick) {
  KDObjectHandle zeta = JD_CreateLayer(gHostCallBack, TXString("zeta"), 1);
  KDObjectHandle alpha = JD_CreateLayer(gHostCallBack, TXString("Alpha"), 1);
  KDObjectHandle beta = JD_CreateLayer(gHostCallBack, TXString("beta"), 1);
  JD_CreateLayer(gHostCallBack, TXString("Sheet"), 2);
  ASSERT_TRUE(zeta && alpha && beta);
  const int32_t a = gSDK->GetObjectInternalIndex(alpha), b = gSDK->GetObjectInternalIndex(beta),
                z = gSDK->GetObjectInternalIndex(zeta);
  {
    ImportExport::UI::CSelectLayersDlg dialog({z, a});
    Script("lbselect 5 0; lbselect 5 1; ok");
    ASSERT_EQ(dialog.RunDialogLayout(TXString("SelectLayers_ExpShapefile")), 1);
    ExpectTickColumn(UI().Last(), 1);
    std::vector<TXString> names = dialog.GetNames();
    ASSERT_GE(names.size(), 3u);
    // "Alpha", "beta" ahead of the stand-in's own layer names and "zeta".
    EXPECT_EQ(names[0], TXString("Alpha"));
    EXPECT_EQ(names[1], TXString("beta"));
    EXPECT_EQ(names.back(), TXString("zeta"));
    for (const TXString& n : names) EXPECT_FALSE(n == TXString("Sheet"));
    std::vector<int32_t> out;
    dialog.GetSelection(out);
    // Alpha unticked, beta ticked, zeta kept.
    EXPECT_EQ(out, (std::vector<int32_t>{b, z}));
  }
  {
    // Only one tick: clicking it leaves it.
    ImportExport::UI::CSelectLayersDlg dialog({a});
    Script("lbselect 5 0; ok");
    ASSERT_EQ(dialog.RunDialogLayout(TXString("SelectLayers_ExpShapefile")), 1);
    std::vector<int32_t> out;
    dialog.GetSelection(out);
    EXPECT_EQ(out, (std::vector<int32_t>{a}));
  }
  {
    // Empty input: the active layer is ticked.
    JD_SetActiveLayer(gHostCallBack, beta);
    ImportExport::UI::CSelectLayersDlg dialog({});
    std::vector<bool> ticks = dialog.GetTicks();
    std::vector<TXString> names = dialog.GetNames();
    std::string shown;
    for (size_t i = 0; i < names.size(); ++i) shown += names[i].GetStdString() + (ticks[i] ? "+ " : "- ");
    EXPECT_EQ(std::count(ticks.begin(), ticks.end(), true), 1) << shown;
    Script("cancel");
    EXPECT_NE(dialog.RunDialogLayout(TXString("SelectLayers_ExpShapefile")), 1);
    std::vector<int32_t> out;
    dialog.GetSelection(out);
    EXPECT_EQ(out, (std::vector<int32_t>{b}));
  }
}

// The export's class check list: the classes under the names the host
// gives, the active class ticked when the caller's list is empty.
TEST_F(ExportTest, TheClassListTicksTheActiveClassWhenNoneIsGiven) {
  Doc().NewClass(u"Roads-Class");
  int32_t roads = 0;
  ASSERT_TRUE(JD_FindClass(gHostCallBack, TXString("Roads-Class"), &roads));
  JD_SetActiveClass(gHostCallBack, roads);
  const size_t asked = host.Log().Count("ISDK::GetActiveClass"), named = host.Log().Count("ISDK::GetClassName");
  ImportExport::UI::CSelectClassesDlg dialog({});
  EXPECT_EQ(host.Log().Count("ISDK::GetActiveClass"), asked + 1);
  EXPECT_GT(host.Log().Count("ISDK::GetClassName"), named);
  std::vector<bool> ticks = dialog.GetTicks();
  std::vector<TXString> names = dialog.GetNames();
  ASSERT_EQ(ticks.size(), names.size());
  std::vector<std::string> ticked;
  for (size_t i = 0; i < names.size(); ++i)
    if (ticks[i]) ticked.push_back(names[i].GetStdString());
  EXPECT_EQ(ticked, (std::vector<std::string>{"Roads-Class"}));
}

}  // namespace
}  // namespace gistest

namespace gistest {
namespace {

// The additional-data list: the first item of a kind gives its name, a
// kind outside 1 .. 20 is dropped; a name typed past 10 characters alerts
// once until it is short again; OK saves the names (an unticked row's too)
// and answers the ticked kinds in kind order.
TEST_F(ExportTest, TheAdditionalDataListEditsNamesAndTicks) {
  using ImportExport::Data::AdditionalDataItem;
  ImportExport::UI::CAdditionalObjDataDlg dialog(
      {{5, TXString("Second")}, {2, TXString("First")}, {2, TXString("Again")}, {99, TXString("Lost")}});
  Script("lbselect 5 3; set 9 LongerThanTen; set 9 LongerThanTen2; set 9 Short; set 9 LongerThanTen3; "
         "lbselect 5 0; set 9 Renamed; ok");
  const size_t alerts = UI().Alerts().size();
  ASSERT_EQ(dialog.RunDialogLayout(TXString("AddlObjData_ExpShapefile")), 1);
  ExpectTickColumn(UI().Last(), 3);
  EXPECT_EQ(UI().Alerts().size() - alerts, 2u);
  std::vector<AdditionalDataItem> out;
  dialog.GetSelection(out);
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].kind, 2);
  EXPECT_EQ(out[0].exportName, TXString("First"));
  EXPECT_EQ(out[1].kind, 5);
  EXPECT_EQ(out[1].exportName, TXString("Second"));
  // The renamed rows were not ticked: their names are kept for next time.
  ImportExport::Data::CAdditionalDataManager saved;
  EXPECT_EQ(saved.GetExportName(1), TXString("Renamed"));
  EXPECT_EQ(saved.GetExportName(4), TXString("LongerThanTen3"));
  ExpectNoViolations();
}

}  // namespace
}  // namespace gistest

namespace gistest {
namespace {

// The record-format pull-down offers the document's data formats and then
// "no format"; a plug-in object's parameter format is not offered.
TEST_F(ExportTest, TheRecordFormatListLeavesOutParameterFormats) {
  YDFC::YDObjects::YDRecordFormatObj plain(TXString("Survey"), YDFC::YDObjects::kRecordKindOrdinary);
  ASSERT_NE(plain.GetHandle(), nullptr);
  YDFC::YDObjects::YDParametricObj::DefineParametric(TXString("Marker"), 0);
  ImportExport::Data::ShapeExportOptions options;
  ImportExport::UI::CExportShapefileDialog dialog(options);
  Script("cancel");
  dialog.RunDialogLayout(TXString("ExportShapefile"));
  ASSERT_NE(UI().Last(), nullptr);
  const ydhost::UIControl* formats = UI().Last()->Find(ImportExport::UI::CExportShapefileDialog::kRecordFormat);
  ASSERT_NE(formats, nullptr);
  std::vector<std::string> names;
  for (const auto& choice : formats->choices) names.push_back(ydhost::ToUtf8(choice));
  ASSERT_GE(names.size(), 2u);
  EXPECT_NE(std::find(names.begin(), names.end(), "Survey"), names.end());
  EXPECT_EQ(std::find(names.begin(), names.end(), "Marker"), names.end());
}

}  // namespace
}  // namespace gistest
