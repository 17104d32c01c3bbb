// The GIS support service's result codes, conversions and formatting.
#include <cpl_conv.h>
#include <ogr_spatialref.h>

#include "GISTest.h"
#include "ydhost/Files.h"
#include "ydhost/Meshes.h"
#include "Data/GISConstants.h"
#include "Data/GeoRefData.h"
#include "Data/ObjectTransformer.h"
#include "Data/SpatialReference.h"
#include "Interface/GISSupport.h"
#include "UI/CRSLookUpDlg.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/tools/ParamProvider.h"
#include "RecordHandlers.h"
#include "TaggedValueRecord.h"
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <cstring>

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

TEST_F(ServiceTest, KeptConversionsFollowEveryChangeOfTheGeoreferencing) {
  // One service converts point after point while the georeferencing changes
  // under it (through other service objects, the records themselves and the
  // document's units): each answer is, bit for bit, that of a conversion
  // prepared afresh from the georeferencing as it stands.
  Georeference(25832, 51.4, 7.0);
  CGISSupport service(nullptr);
  KDObjectHandle layer = JD_CreateLayer(gHostCallBack, TXString("survey"), 1);
  KDObjectHandle context = nullptr;
  auto expectFresh = [&](const char* step) {
    SCOPED_TRACE(step);
    for (const SGeoPosition& g : {SGeoPosition{51.41, 7.02}, SGeoPosition{51.2, 6.5}, SGeoPosition{-33.9, 151.2}}) {
      Data::CYDSpatialReference reference(context);
      Data::CYDObjectTransformer fresh(&reference, Data::CYDObjectTransformer::kGeographic, true, 0, 0);
      YDFC::Math::YDPoint2D p(g.lon, g.lat);
      const bool converted = fresh.TransformPoint(p);
      WorldPt kept{1e100, 1e100};
      ASSERT_EQ(service.GeogCoordToYD(g, kept, true), converted ? 0 : 2) << g.lat;
      if (!converted) continue;
      EXPECT_EQ(kept.x, p.x) << g.lat;
      EXPECT_EQ(kept.y, p.y) << g.lat;
      for (bool wgs84 : {false, true}) {
        Data::CYDSpatialReference again(context);
        Data::CYDObjectTransformer back(
            &again, wgs84 ? Data::CYDObjectTransformer::kWGS84 : Data::CYDObjectTransformer::kGeographic, false, 0, 0);
        YDFC::Math::YDPoint2D q(kept.x, kept.y);
        ASSERT_TRUE(back.TransformPoint(q));
        SGeoPosition keptBack{0, 0};
        ASSERT_EQ(service.YDCoordToGeog(kept, keptBack, true, wgs84), 0);
        EXPECT_EQ(keptBack.lat, q.y) << g.lat << " " << wgs84;
        EXPECT_EQ(keptBack.lon, q.x) << g.lat << " " << wgs84;
      }
    }
  };
  expectFresh("as made");
  expectFresh("unchanged");
  {
    CGISSupport other(nullptr);
    ASSERT_EQ(other.SetGISOrigin(51.5, 7.1, 10, false), 0);
  }
  expectFresh("origin and angle to north changed");
  {
    CGISSupport other(nullptr);
    ASSERT_EQ(other.SetProjectionByEPSG(31467), 0);
  }
  expectFresh("another system");
  service.SetGISLayer(layer);
  context = layer;
  expectFresh("a layer without a record of its own");
  {
    CGISSupport other(nullptr);
    other.SetGISLayer(layer);
    ASSERT_EQ(other.SetProjectionByEPSG(25833), 0);
  }
  expectFresh("the layer's own record");
  {
    CGeoRefData record(layer);
    record.SetOrgLon(15.5);
    ASSERT_TRUE(record.Save());
  }
  expectFresh("the layer's record saved again");
  {
    CGeoRefData document;
    document.SetOrgLat(48.0);
    document.SetLayer(nullptr);
    ASSERT_TRUE(document.Save());
  }
  expectFresh("the document's record changed under the layer's");
  CGeoRefData::RemoveStoredGeoRef(layer);
  expectFresh("the layer's record removed");
  for (double unitsPerInch : {1.0, 1.0 / 12}) {
    std::vector<uint8_t> bytes(sizeof(double));
    std::memcpy(bytes.data(), &unitsPerInch, sizeof(double));
    host.Doc().ChangeState().preferences[152] = bytes;
    expectFresh("other document units");
  }
  CGeoRefData::RemoveStoredGeoRef(nullptr);
  expectFresh("no record: the defaults");
  service.SetGISLayer(nullptr);
  context = nullptr;
  Georeference(32633, 10.0, 15.0);
  expectFresh("the document georeferenced again");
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

// Geographic objects of other modules, known here by the type identifier
// stored with them: the kinds that always follow the georeference are reset,
// the others only when they use it; other objects are left alone.
YDFC::Routines::Info::ResetObject::Fn gReset = nullptr;
std::vector<KDObjectHandle> gResets;
void SpyReset(KDObjectHandle h) {
  gResets.push_back(h);
  if (gReset) gReset(h);
}

TEST_F(ServiceTest, UpdateGeoObjectsResetsTheGeographicKinds) {
  const char* flags[] = {"__UseGeorefCheck", "__UpdateGeoref", "GeoImageEnabled"};
  KDObjectHandle type = JD_DefineCustomObject(gHostCallBack, TXString("GeoThing"), 0);
  TFormatHandler format(type);
  for (const char* flag : flags) {
    TRecordItem item(kFieldBoolean, false, false);
    item.SetValue(false);
    format.AddField(TXString(flag), item);
  }
  struct Case {
    int16_t kind;
    const char* flag;  // set true, when any
    bool reset;
    bool updateGeoref;
    bool image;  // property 1223 set
  };
  const Case cases[] = {
      {370, nullptr, true, false, false},           {508, nullptr, true, false, false},
      {462, "__UseGeorefCheck", true, true, false}, {462, nullptr, false, false, false},
      {99, "GeoImageEnabled", false, false, true},  {99, nullptr, false, false, false},
      {371, nullptr, false, false, false},          {0, "__UseGeorefCheck", false, false, false},
  };
  std::vector<KDObjectHandle> objects;
  for (const Case& c : cases) {
    KDObjectHandle h = JD_CreateCustomObject(gHostCallBack, TXString("GeoThing"), WorldPt{}, 0);
    ASSERT_TRUE(h);
    if (c.kind != 0) {
      TaggedValueRecord id;
      id.type = kTaggedShort;
      std::memcpy(id.value, &c.kind, sizeof c.kind);
      ASSERT_TRUE(gSDK->SetObjectProperty(h, 1165, &id));
    }
    if (c.flag) YDFC::Tools::CGenericParamProvider(h).SetParamBool(TXString(c.flag), true);
    objects.push_back(h);
  }
  KDObjectHandle plain = JD_CreateLocus(gHostCallBack, WorldPt{1, 1});
  gResets.clear();
  gReset = host.Routines().Get<YDFC::Routines::Info::ResetObject>();
  host.Routines().Set<YDFC::Routines::Info::ResetObject>(&SpyReset);
  CGISSupport(nullptr).UpdateGeoObjects(JD_GetActiveLayer(gHostCallBack));
  host.Routines().Set<YDFC::Routines::Info::ResetObject>(gReset);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::to_string(i) + ": kind " + std::to_string(c.kind));
    KDObjectHandle h = objects[i];
    EXPECT_EQ(std::count(gResets.begin(), gResets.end(), h), c.reset ? 1 : 0);
    EXPECT_EQ(YDFC::Tools::CGenericParamProvider(h).GetParamBool(TXString("__UpdateGeoref")), c.updateGeoref);
    TaggedValueRecord image;
    const bool stored = gSDK->GetObjectProperty(h, 1223, &image);
    EXPECT_EQ(stored, c.image);
    if (stored) {
      EXPECT_EQ(image.type, kTaggedBool);
      EXPECT_EQ(image.value[0], 1);
    }
  }
  EXPECT_EQ(std::count(gResets.begin(), gResets.end(), plain), 0);
}

TEST_F(ServiceTest, FormatDMSRules) {
  CGISSupport service(nullptr);
  const TXString degree(char16_t(176), 1);
  struct Case {
    double angle;
    const char* positive;
    const char* negative;
    std::u16string expected;
    int16_t precision = 2;  // the host's angle precision
  };
  const Case cases[] = {
      {-12.5, "N", "S", u"12\u00B0 30' S"},
      {-12.5, "", "", u"-12\u00B0"},
      {10.25, "", "", u"10\u00B0 15'"},
      {10.25, "", "", u"10\u00B0", 1},
      {10.2525, "", "", u"10\u00B0 15' 9\"", 3},
      {10.2525, "", "", u"10\u00B0 15' 9.0\"", 5},
      // The split's tolerance grows with the value (1e-5 times the power of
      // ten above it): 10.9995 degrees is 11 whole degrees, not 10 and 60'.
      {10.9995, "", "", u"11\u00B0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.precision);
    ASSERT_TRUE(gSDK->SetHostVariable(120, &c.precision));
    TXString out;
    EXPECT_EQ(service.FormatDMS(c.angle, out, TXString(c.positive), TXString(c.negative)), 0);
    EXPECT_EQ(std::u16string(out.GetData()), c.expected);
  }
  // The degree mark is the first character of the host's units text 10.
  const std::filesystem::path units = std::filesystem::path(YD_RESOURCE_DIR) / "Yardlow" / "Strings" / "1010 Units.ydstrings";
  ASSERT_FALSE(std::filesystem::exists(units));
  std::ofstream(units) << "\"10\" = \"d.\";\n";
  ydhost::NoteFolderChange();
  TXString out;
  EXPECT_EQ(service.FormatDMS(10.25, out, TXString(""), TXString("")), 0);
  std::filesystem::remove(units);
  ydhost::NoteFolderChange();
  EXPECT_EQ(std::u16string(out.GetData()), u"10d 15'");
}

TEST_F(ServiceTest, SearchStatementsKeepQuotesInsideTheLiteral) {
  std::string statement = UI::CCRSLookUpDlg::SearchStatement(TXString("d'Or%_")).GetStdString();
  EXPECT_NE(statement.find("LIKE '%d''Or%_%'"), std::string::npos) << statement;
  EXPECT_EQ(statement.find("d'Or"), std::string::npos);
}

TEST_F(ServiceTest, TheFileArrayHoldsOneReferencePerElement) {
  void* raw = nullptr;
  ASSERT_EQ(JD_YDQueryInterface(IID_IFileIdentifier, &raw), 0);
  auto* file = static_cast<Yardlow::Filing::IFileIdentifier*>(raw);
  file->AddRef();  // the test's own reference
  {
    Yardlow::Extension::TFileIdentifierArray local;
    local.Append(file);  // takes the first reference over
    Yardlow::Extension::TFileIdentifierArray copy(local);
    copy.Clear();
  }
  // The copy's reference and the local one are both given back.
  EXPECT_EQ(file->Release(), 0u);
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
  // The caller's array is left as it was handed in.
  EXPECT_EQ(declined.GetSize(), 1u);
  // Accepted: the import runs in the document's georeferencing, on a layer
  // at the scale of the layer the user works on.
  JD_SetLayerScale(gHostCallBack, JD_GetActiveLayer(gHostCallBack), 48);
  UI().QueueAnswer(1);
  Script("ok", "ImportShapefile");
  auto accepted = files();
  const std::string setScale = ydhost::RoutineTable::StubName(YDFC::Routines::Info::SetLayerScale::selector);
  const size_t scaleCalls = host.Log().Count(setScale);
  EXPECT_EQ(service.ImportShapefile(accepted), 0);
  // The layer is made at that scale, not given it after it was made.
  EXPECT_EQ(host.Log().Count(setScale), scaleCalls);
  EXPECT_EQ(All(ydhost::kLayerNode).size(), layersBefore + 1);
  EXPECT_EQ(All(ydhost::kLocusNode).size(), 1u);
  // The layer made for the import ends with the file's own name, not a
  // numbered one.
  size_t named = 0;
  for (const ydhost::Object* layer : All(ydhost::kLayerNode)) {
    if (layer->name != u"plain") continue;
    ++named;
    ASSERT_TRUE(layer->layer);
    EXPECT_EQ(layer->layer->scale, 48);
    // The features are drawn into that layer, not the one worked on before.
    ASSERT_EQ(All(ydhost::kLocusNode).size(), 1u);
    EXPECT_EQ(All(ydhost::kLocusNode)[0]->links.owner, layer->id);
  }
  EXPECT_EQ(named, 1u);
  // A first file that cannot be opened ends the import with 3: no layer, no
  // dialog, no alert, nothing left to undo.
  {
    std::string broken = Write("broken.shp", "not a shapefile");
    Yardlow::Extension::TFileIdentifierArray unreadable;
    void* raw = nullptr;
    JD_YDQueryInterface(IID_IFileIdentifier, &raw);
    auto* file = static_cast<Yardlow::Filing::IFileIdentifier*>(raw);
    file->Set(TXString(broken));
    unreadable.Append(file);
    const size_t layers = All(ydhost::kLayerNode).size();
    const size_t dialogs = UI().Dialogs().size(), alerts = UI().Alerts().size();
    EXPECT_EQ(service.ImportShapefile(unreadable), 3);
    EXPECT_EQ(All(ydhost::kLayerNode).size(), layers);
    EXPECT_EQ(UI().Dialogs().size(), dialogs);
    EXPECT_EQ(UI().Alerts().size(), alerts);
  }
  // Refused by the host's permission: nothing at all.
  ydhost::SetOperationPermission(host, false);
  auto refused = files();
  EXPECT_EQ(service.ImportShapefile(refused), 3);
  ASSERT_FALSE(ydhost::OperationPermissionAsked(host).empty());
  EXPECT_EQ(ydhost::OperationPermissionAsked(host).back(), std::make_pair(47, true));
  violations.clear();
}

// The coordinate system's texts come from the first context layer, else
// from the container being drawn into: the active layer with its own
// system, or, while a group in it is edited, the document's.
TEST_F(ServiceTest, SystemTextsComeFromTheFirstLayerOrTheCurrentContainer) {
  Georeference(25832, 51.4, 7.0);
  KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
  {
    CGISSupport own(nullptr);
    own.SetGISLayer(layer);
    ASSERT_EQ(own.SetProjectionByEPSG(3857), 0);
  }
  KDObjectHandle group = JD_CreateGroup(gHostCallBack);
  ASSERT_NE(group, nullptr);
  CGISSupport service(nullptr);
  struct Case {
    bool inGroup;
    bool withLayer;
    const char* wkt;
    const char* proj4;
  };
  for (const Case& c : {Case{false, false, "Pseudo-Mercator", "+proj=merc"}, Case{true, false, "UTM zone 32N", "+proj=utm"},
                        Case{true, true, "Pseudo-Mercator", "+proj=merc"}}) {
    SCOPED_TRACE(testing::Message() << c.inGroup << c.withLayer);
    service.SetGISLayer(c.withLayer ? layer : nullptr);
    if (c.inGroup) ASSERT_TRUE(gSDK->EnterGroup(group));
    TXString wkt, proj4;
    EXPECT_EQ(service.GetProjectionWKT(false, wkt), 0);
    EXPECT_EQ(service.GetProjectionProj4(false, proj4), 0);
    if (c.inGroup) gSDK->ExitGroup();
    EXPECT_NE(wkt.GetStdString().find(c.wkt), std::string::npos) << wkt.GetStdString();
    EXPECT_NE(proj4.GetStdString().find(c.proj4), std::string::npos) << proj4.GetStdString();
  }
}

// Giving layers a coordinate system: mode 1 follows the document, 2 keeps
// the text's system with the document's origin (the origin in use only
// when the system is the document's own), 3 makes it the document's too
// and carries the other following layers along; any other mode changes no
// record and still succeeds.
TEST_F(ServiceTest, AssignLayerCRSModes) {
  Georeference(25832, 51.45, 9.0);
  auto wktOf = [](int epsg) {
    OGRSpatialReference crs;
    char* text = nullptr;
    EXPECT_EQ(crs.importFromEPSG(epsg), OGRERR_NONE);
    crs.exportToWkt(&text);
    TXString out(text ? text : "");
    CPLFree(text);
    return out;
  };
  const TXString own = CGeoRefData().GetParam(TXString(Data::Keys::kWKT)), other = wktOf(25833);
  ASSERT_FALSE(own.IsEmpty());
  struct Case {
    const char* name;
    int32_t mode;
    const TXString& wkt;
    bool stored, useDoc, useOrigin;
    const char* projection;  // nullptr: the document's
  } cases[] = {
      {"follow", 1, other, true, true, true, nullptr},
      {"own system", 2, other, true, false, false, "WKT"},
      {"the document's system", 2, own, true, false, true, "WKT"},
      {"unknown mode", 4, other, false, true, true, nullptr},
  };
  CGISSupport service(nullptr);
  const TXString documentProjection = CGeoRefData().GetProjectionName();
  for (const Case& c : cases) {
    KDObjectHandle layer = JD_CreateLayer(gHostCallBack, TXString(c.name), 1);
    ASSERT_TRUE(layer) << c.name;
    EXPECT_EQ(service.AssignLayerCRS({layer}, c.wkt, c.mode, false), 0) << c.name;
    ASSERT_EQ(CGeoRefData::IsLayerGeoreferenced(layer), c.stored) << c.name;
    if (!c.stored) continue;
    CGeoRefData record(layer);
    EXPECT_EQ(record.GetUseDoc() != 0, c.useDoc) << c.name;
    EXPECT_EQ(record.GetUseOrigin(), c.useOrigin) << c.name;
    EXPECT_NEAR(record.GetOrgLat(), 51.45, 1e-12) << c.name;
    EXPECT_NEAR(record.GetOrgLon(), 9.0, 1e-12) << c.name;
    EXPECT_EQ(record.GetProjectionName().GetStdString(),
              (c.projection ? TXString(c.projection) : documentProjection).GetStdString())
        << c.name;
    if (c.projection) EXPECT_EQ(record.GetParam(TXString(Data::Keys::kWKT)).GetStdString(), c.wkt.GetStdString());
  }
  // Mode 3: the document takes the text's system, and so does the layer
  // that followed it before, though it was not named.
  KDObjectHandle follower = JD_CreateLayer(gHostCallBack, TXString("follower"), 1);
  KDObjectHandle named = JD_CreateLayer(gHostCallBack, TXString("named"), 1);
  ASSERT_EQ(service.AssignLayerCRS({follower}, TXString(), 1, false), 0);
  ASSERT_EQ(service.AssignLayerCRS({named}, other, 3, false), 0);
  for (const CGeoRefData& record : {CGeoRefData(), CGeoRefData(named), CGeoRefData(follower)}) {
    EXPECT_EQ(record.GetProjectionName().GetStdString(), "WKT");
    EXPECT_EQ(record.GetParam(TXString(Data::Keys::kWKT)).GetStdString(), other.GetStdString());
    EXPECT_NEAR(record.GetOrgLat(), 51.45, 1e-12);
  }
  EXPECT_EQ(CGeoRefData(named).GetUseDoc(), 1);
}

TEST_F(ServiceTest, LongWKTIsRefused) {
  OGRSpatialReference crs;
  EXPECT_FALSE(Interface::ParseWKT(TXString(std::string(2000, 'x')), crs));
  EXPECT_FALSE(Interface::ParseWKT(TXString(), crs));
}

}  // namespace
}  // namespace gistest
