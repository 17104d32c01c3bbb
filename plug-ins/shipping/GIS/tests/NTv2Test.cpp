// The datum shift through an NTv2 grid: the German BeTA2007 grid from DHDN
// Gauss-Krueger zone 3 to ETRS89 / UTM 32N, against cs2cs with the same grid;
// a point outside the grid fails. The grid settings name that grid.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <ogr_spatialref.h>

#include "GISTest.h"
#include "Data/ObjectTransformer.h"
#include "Data/GDALBase.h"
#include "Data/ProjectionRepository.h"
#include "Data/GeoRefData.h"
#include "ImportExport/NTV2Transform.h"
#include "Interface/GISSupport.h"
#include "HostServices.h"
#include "HostQuery.h"
#include "ydhost/Choosers.h"

namespace gistest {
namespace {

using Data::CYDObjectTransformer;
using Data::CYDSpatialReference;
using YDFC::Math::YDPoint2D;

class NTv2Test : public GISTest {};

const std::string kGrid = std::string(YD_RESOURCE_DIR) + "/GIS/BETA2007.gsb";

// The grid shifts only the source's datum: a target with a datum shift of
// its own keeps it, as cs2cs applies the target's "+towgs84=" after the grid.
TEST_F(NTv2Test, BeTA2007AgreesWithCs2cs) {
  struct Case {
    int target;
    const char* targetProj4;
  } cases[] = {
      {25832, "+proj=utm +zone=32 +ellps=GRS80 +towgs84=0,0,0"},
      {31468, "+proj=tmerc +lat_0=0 +lon_0=12 +k=1 +x_0=4500000 +y_0=0 +ellps=bessel "
              "+towgs84=598.1,73.7,418.2,0.202,0.045,-2.455,6.7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    OGRSpatialReference dhdn, other;
    ASSERT_EQ(dhdn.importFromEPSG(31467), OGRERR_NONE);
    ASSERT_EQ(other.importFromEPSG(c.target), OGRERR_NONE);
    CYDSpatialReference source(&dhdn), target(&other);
    CYDObjectTransformer transformer(&source, &target, TXString(kGrid));
    ASSERT_TRUE(transformer.HasTransformation());
    YDPoint2D p(3500000, 5700000);
    ASSERT_TRUE(transformer.TransformPoint(p));
    std::string out = Run("echo '3500000 5700000' | cs2cs -f %.4f +proj=tmerc +lat_0=0 +lon_0=9 +k=1 +x_0=3500000 "
                          "+y_0=0 +ellps=bessel +nadgrids=" + kGrid + " +to " + c.targetProj4);
    double x = 0, y = 0;
    ASSERT_EQ(sscanf(out.c_str(), "%lf %lf", &x, &y), 2) << out;
    EXPECT_NEAR(p.x, x, 1e-3);
    EXPECT_NEAR(p.y, y, 1e-3);
  }
}

TEST_F(NTv2Test, APointOutsideTheGridFails) {
  OGRSpatialReference dhdn, etrs;
  ASSERT_EQ(dhdn.importFromEPSG(31467), OGRERR_NONE);
  ASSERT_EQ(etrs.importFromEPSG(25832), OGRERR_NONE);
  CYDSpatialReference source(&dhdn), target(&etrs);
  CYDObjectTransformer transformer(&source, &target, TXString(kGrid));
  YDPoint2D far(3500000, 2000000);  // far south of Germany
  YDPoint2D before = far;
  EXPECT_FALSE(transformer.TransformPoint(far));
  EXPECT_EQ(far.x, before.x);
  // A polygon with one vertex outside stays as it was, every vertex of it.
  YDFC::Math::YDPolygon2D polygon;
  polygon.AddVertex(3500000, 5700000);
  polygon.AddVertex(3500000, 2000000);
  EXPECT_FALSE(transformer.TransformPolygon(polygon));
  EXPECT_EQ(polygon.GetVertexAt(0).x, 3500000);
  EXPECT_EQ(polygon.GetVertexAt(0).y, 5700000);
  YDFC::Math::YDPolygon3D solid;
  solid.AddVertex(YDFC::Math::YDPoint3D(3500000, 5700000, 0));
  solid.AddVertex(YDFC::Math::YDPoint3D(3500000, 2000000, 0));
  EXPECT_FALSE(transformer.TransformPolygon3D(solid));
  EXPECT_EQ(solid.GetVertexAt(0).x, 3500000);
  EXPECT_EQ(solid.GetVertexAt(0).y, 5700000);
}

TEST_F(NTv2Test, TheSettingsNameTheGridOfASourceSystem) {
  auto& repository = Data::CGeoRefProjectionRepository::Instance();
  TXString state, file;
  ASSERT_TRUE(repository.FindGridForSourceCRS(31467, state, file));
  EXPECT_EQ(state.GetStdString(), "Germany");
  EXPECT_EQ(file.GetStdString(), "BETA2007.gsb");
  Data::NTv2Settings settings;
  repository.GetNTv2Settings(settings);
  ASSERT_EQ(settings.size(), 2u);
  const auto& source = settings.at(TXString("germany")).front().sources.at(31467);
  ASSERT_EQ(source.targets.size(), 2u);
  EXPECT_EQ(source.targets.at(25832).GetStdString(), "ETRS89_UTM_zone_32N");
  EXPECT_EQ(source.targets.at(4258).GetStdString(), "ETRS89");  // the second name of the list
  EXPECT_FALSE(repository.FindGridForSourceCRS(4326, state, file));
}

// What a settings file gives: its first state element is the one at
// "NTV2Settings/StateName" (both names exact), and the target lists are
// walked over their left-trimmed remainders, so that a doubled space makes
// no empty name and no repeated code.
TEST_F(NTv2Test, TheSettingsFileIsReadByItsPathAndItsListsByTheirRemainders) {
  struct Row {
    const char* what;
    const char* root;
    const char* state;
    const char* codes;
    const char* names;
    const char* targets;  // code=name, ascending; "-" when nothing is loaded
  };
  const Row rows[] = {
      {"one space each", "NTV2Settings", "StateName", "1 2", "A B", "1=A 2=B"},
      {"a doubled space", "NTV2Settings", "StateName", "1  2", "A  C", "1=A 2=C"},
      {"an empty name written in the middle shifts the later ones", "NTV2Settings", "StateName", "1 2 3", "A  C",
       "1=A 2=C 3="},
      {"a trailing space is a code 0", "NTV2Settings", "StateName", "1 ", "A", "0= 1=A"},
      {"a first code 0 gives no targets", "NTV2Settings", "StateName", "0 5", "A B", ""},
      {"another root", "Settings", "StateName", "1", "A", "-"},
      {"a first state element in other letters", "NTV2Settings", "statename", "1", "A", "-"},
  };
  Data::LocateModuleFiles();
  std::ofstream(folder / "grid.gsb") << "";
  const std::filesystem::path settingsFile = folder / "NTV2Settings.xml";
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    std::ofstream(settingsFile) << "<?xml version=\"1.0\"?>\n<" << row.root << "><" << row.state
                                << " State=\"S\"><FileName File=\"grid.gsb\"><SourceCRS EPSG=\"31467\">"
                                   "<SourceCRSName>s</SourceCRSName><DescriptionSource DescriptionCRS=\"d\"/>"
                                   "<TargetEPSG>"
                                << row.codes << "</TargetEPSG><TargetName>" << row.names
                                << "</TargetName></SourceCRS></FileName></" << row.state << "></" << row.root
                                << ">\n";
    Data::FileLocations().ntv2Primary = TXString(settingsFile.string());
    auto& repository = Data::CGeoRefProjectionRepository::Instance();
    repository.ReloadNTv2Settings();
    Data::NTv2Settings settings;
    repository.GetNTv2Settings(settings);
    std::string targets = "-";
    if (!settings.empty()) {
      targets.clear();
      for (const auto& [code, name] : settings.begin()->second.front().sources.at(31467).targets)
        targets += (targets.empty() ? "" : " ") + std::to_string(code) + "=" + name.GetStdString();
    }
    EXPECT_EQ(targets, row.targets);
  }
}

TEST_F(NTv2Test, SavingMergesIntoTheUserCopyOnly) {
  auto& repository = Data::CGeoRefProjectionRepository::Instance();
  Data::LocateModuleFiles();
  std::string user = Data::FileLocations().ntv2User.GetStdString();
  ASSERT_FALSE(user.empty());
  std::filesystem::remove(user);
  Data::NTv2Settings settings;
  Data::NTv2GridFile grid;
  grid.fileName = TXString("BETA2007.gsb");
  Data::NTv2SourceCRS source;
  source.sourceName = TXString("DHDN_GK3");
  source.description = TXString("Gauss-Krueger zone 3");
  source.targets = {{25832, TXString("ETRS89_UTM32")}, {4258, TXString("ETRS89")}};
  grid.sources = {{31467, source}};
  settings[TXString("Germany")] = {grid};
  // Without a user copy nothing is written.
  repository.SaveNTv2Settings(settings);
  EXPECT_FALSE(std::filesystem::exists(user));

  std::filesystem::create_directories(std::filesystem::path(user).parent_path());
  {
    std::ofstream out(user);
    out << "<?xml version=\"1.0\"?>\n<NTV2Settings><StateName State=\"Germany\"><FileName File=\"BETA2007.gsb\">"
           "<SourceCRS EPSG=\"31467\"><SourceCRSName>old</SourceCRSName><DescriptionSource DescriptionCRS=\"x\"/>"
           "<TargetEPSG>25832</TargetEPSG><TargetName>old</TargetName></SourceCRS>"
           "<SourceCRS EPSG=\"31466\"><SourceCRSName>kept</SourceCRSName><DescriptionSource/><TargetEPSG>25832"
           "</TargetEPSG><TargetName>kept</TargetName></SourceCRS></FileName></StateName>"
           "<StateName State=\"Keep\"/></NTV2Settings>\n";
  }
  Data::NTv2GridFile second;
  second.fileName = TXString("ntf_r93.gsb");
  Data::NTv2SourceCRS ntf;
  ntf.sourceName = TXString("NTF");
  ntf.targets = {{2154, TXString("RGF93")}};
  second.sources = {{27572, ntf}};
  settings[TXString("Germany")].push_back(second);
  settings[TXString("Atlantis")] = {second};
  repository.SaveNTv2Settings(settings);
  // Read back by Python's own XML parser.
  std::string out = Run("python3 -c \"import sys, xml.etree.ElementTree as E\n"
                        "r = E.parse(sys.argv[1]).getroot()\n"
                        "for s in r:\n"
                        "  print('S', s.get('State'))\n"
                        "  for f in s:\n"
                        "    print(' F', f.get('File'))\n"
                        "    for c in f:\n"
                        "      k = list(c)\n"
                        "      print('  C', c.get('EPSG'), [e.tag for e in k], k[0].text, k[1].get('DescriptionCRS'),"
                        " repr(k[2].text), repr(k[3].text))\n\" '" + user + "'");
  EXPECT_EQ(out,
            "S Germany\n"
            " F BETA2007.gsb\n"
            "  C 31467 ['SourceCRSName', 'DescriptionSource', 'TargetEPSG', 'TargetName'] DHDN_GK3 Gauss-Krueger zone 3"
            " '4258 25832' 'ETRS89 ETRS89_UTM32'\n"
            "  C 31466 ['SourceCRSName', 'DescriptionSource', 'TargetEPSG', 'TargetName'] kept None '25832' 'kept'\n"
            " F ntf_r93.gsb\n"
            "  C 27572 ['SourceCRSName', 'DescriptionSource', 'TargetEPSG', 'TargetName'] NTF  '2154' 'RGF93'\n"
            "S Keep\n"
            "S Atlantis\n"
            " F ntf_r93.gsb\n"
            "  C 27572 ['SourceCRSName', 'DescriptionSource', 'TargetEPSG', 'TargetName'] NTF  '2154' 'RGF93'\n");
  // Loading reads the primary copy: a reload after the save shows its two
  // states again, not the user's Atlantis.
  repository.ReloadNTv2Settings();
  Data::NTv2Settings reloaded;
  repository.GetNTv2Settings(reloaded);
  EXPECT_EQ(reloaded.count(TXString("Atlantis")), 0u);
  std::filesystem::remove(user);
}

}  // namespace
}  // namespace gistest

namespace gistest {
namespace {

// A small NTv2 grid of constant shifts (seconds; longitude shifts positive
// west, as the format has them) over latitudes 51..52 and longitudes 7..8
// east, written by this test.
// The command asks the host for the GIS support service: the fixture's
// host offers one.
class NTv2CommandTest : public GISTest {
 protected:
  void SetUp() override {
    GISTest::SetUp();
    host.AddService(IID_IGISSupport, &service);
  }
  void TearDown() override {
    host.RemoveService(IID_IGISSupport);
    GISTest::TearDown();
  }
  Interface::CGISSupport service{nullptr};
  // A one-degree square grid from latitude south and longitude east - 1 to
  // east (degrees, east positive).
  static std::string WriteShiftGrid(const std::filesystem::path& path, double latShift, double lonShift,
                                    double south = 51, double east = 8);
  // The active layer in DHDN / Gauss-Krueger zone 2 with one locus at
  // (east, north); the locus.
  static constexpr double kEast = 2600000, kNorth = 5700000;
  static KDObjectHandle GeoreferenceActiveLayerWithALocus() {
    OGRSpatialReference gk2;
    if (gk2.importFromEPSG(31466) != OGRERR_NONE) return nullptr;
    Data::CGeoRefData record(&gk2);
    record.SetLayer(JD_GetActiveLayer(gHostCallBack));
    record.SetUseDoc(false);
    record.SetUseOrigin(false);
    if (!record.Save()) return nullptr;
    return JD_CreateLocus(gHostCallBack, WorldPt{kNorth * 1000, kEast * 1000});
  }
};

std::string NTv2CommandTest::WriteShiftGrid(const std::filesystem::path& path, double latShift, double lonShift,
                                            double south, double east) {
  std::string script =
      "import struct, sys\n"
      "def rec(k, v, kind):\n"
      "    k = k.ljust(8).encode()\n"
      "    if kind == 'i': return k + struct.pack('<i4x', v)\n"
      "    if kind == 'd': return k + struct.pack('<d', v)\n"
      "    return k + v.ljust(8).encode()\n"
      "lat, lon = float(sys.argv[2]), float(sys.argv[3])\n"
      "s, e = float(sys.argv[4]) * 3600, -float(sys.argv[5]) * 3600\n"
      "out = [rec('NUM_OREC', 11, 'i'), rec('NUM_SREC', 11, 'i'), rec('NUM_FILE', 1, 'i'),\n"
      "       rec('GS_TYPE', 'SECONDS', 's'), rec('VERSION', 'NTv2.0', 's'), rec('SYSTEM_F', 'DHDN', 's'),\n"
      "       rec('SYSTEM_T', 'ETRS89', 's'), rec('MAJOR_F', 6377397.155, 'd'), rec('MINOR_F', 6356078.963, 'd'),\n"
      "       rec('MAJOR_T', 6378137.0, 'd'), rec('MINOR_T', 6356752.314, 'd'),\n"
      "       rec('SUB_NAME', 'TEST', 's'), rec('PARENT', 'NONE', 's'), rec('CREATED', '', 's'),\n"
      "       rec('UPDATED', '', 's'), rec('S_LAT', s, 'd'), rec('N_LAT', s + 3600, 'd'),\n"
      "       rec('E_LONG', e, 'd'), rec('W_LONG', e + 3600, 'd'), rec('LAT_INC', 1800.0, 'd'),\n"
      "       rec('LONG_INC', 1800.0, 'd'), rec('GS_COUNT', 9, 'i')]\n"
      "out += [struct.pack('<4f', lat, lon, 0.0, 0.0) for _ in range(9)]\n"
      "out.append(b'END     ' + bytes(8))\n"
      "open(sys.argv[1], 'wb').write(b''.join(out))\n";
  std::filesystem::path py = path.parent_path() / "make_grid.py";
  std::ofstream(py) << script;
  std::string command = "/usr/bin/python3 '" + py.string() + "' '" + path.string() + "' " + std::to_string(latShift) +
                        " " + std::to_string(lonShift) + " " + std::to_string(south) + " " + std::to_string(east) + " 2>&1";
  return Run(command);
}

// A grid over southern California shifts NAD27 / UTM 11N onto WGS84; a
// target whose datum is shifted by name ("+datum=NAD27", no "+towgs84=")
// keeps that shift of its own from there, where cs2cs puts the point in
// two steps (the grid to WGS84, then WGS84 to the target).
TEST_F(NTv2CommandTest, ATargetKeepsTheDatumShiftItsNameGives) {
  const std::filesystem::path grid = folder / "yd_test_nad27.gsb";
  ASSERT_EQ(WriteShiftGrid(grid, 1.5, 2.0, 34, -116.5), "");
  struct Case {
    int target;
    const char* targetProj4;
  } cases[] = {
      {26711, "+proj=utm +zone=11 +datum=NAD27"},
      {32611, "+proj=utm +zone=11 +datum=WGS84"},
      {4267, "+proj=longlat +datum=NAD27"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    OGRSpatialReference nad27, other;
    ASSERT_EQ(nad27.importFromEPSG(26711), OGRERR_NONE);
    ASSERT_EQ(other.importFromEPSG(c.target), OGRERR_NONE);
    CYDSpatialReference source(&nad27), target(&other);
    CYDObjectTransformer transformer(&source, &target, TXString(grid.string()));
    ASSERT_TRUE(transformer.HasTransformation());
    YDPoint2D p(500000, 3800000);
    ASSERT_TRUE(transformer.TransformPoint(p));
    std::string out = Run("echo '500000 3800000' | cs2cs -f %.12f +proj=utm +zone=11 +ellps=clrk66 +nadgrids=" +
                          grid.string() + " +to +proj=longlat +datum=WGS84 | cs2cs -f %.9f +proj=longlat "
                          "+datum=WGS84 +to " + c.targetProj4);
    double x = 0, y = 0;
    ASSERT_EQ(sscanf(out.c_str(), "%lf %lf", &x, &y), 2) << out;
    const double tolerance = c.target == 4267 ? 1e-8 : 1e-3;
    EXPECT_NEAR(p.x, x, tolerance);
    EXPECT_NEAR(p.y, y, tolerance);
  }
}

// The command on a fixture layer in DHDN / Gauss-Krueger zone 2: a grid
// file added in the dialog, the target looked up, the layer's objects
// carried through the grid to ETRS89 / UTM 32N where cs2cs puts them.
TEST_F(NTv2CommandTest, TransformsTheLayerThroughAGridAddedInTheDialog) {
  const std::filesystem::path grid = folder / "yd_test_shift.gsb";
  EXPECT_EQ(WriteShiftGrid(grid, 1.5, 2.0), "");
  ASSERT_TRUE(std::filesystem::exists(grid));
  KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
  KDObjectHandle locus = GeoreferenceActiveLayerWithALocus();
  ASSERT_NE(locus, nullptr);

  // The module's data folder in the host's folder of kind 20, where a grid
  // chosen in the dialog is copied.
  YCOMPtr<Yardlow::Filing::IFileIdentifier> place =
      QueryHostInterface<Yardlow::Filing::IFileIdentifier>(IID_IFileIdentifier);
  ASSERT_TRUE(place);
  place->SetInStandardFolder(Data::kFolderModuleSupport, false, TXString("GIS/yd_test_shift.gsb"));
  TXString copied;
  place->GetFileFullPath(copied);
  const std::filesystem::path copy(copied.GetStdString(kTXEncodingUTF8));
  std::filesystem::create_directories(copy.parent_path());

  ydhost::ChooserAnswer answer;
  answer.confirmed = true;
  answer.chosen = {grid};
  ydhost::QueueChooserAnswer(host, answer);
  Script("set 6 Germany; click 11; click 17; ok", "NTV2Transform");
  Script("set 5 25832; lbselect 7 0; ok", "CRSLookup");
  ImportExport::CMenuNTV2Transform_EventSink sink(nullptr);
  sink.OnMenuCommand();
  // The target list of the layer's source system: the host's list option
  // 1094 on, column option 2 on both columns.
  const ydhost::UIControl* targets = nullptr;
  for (const auto& d : UI().Dialogs())
    if (const ydhost::UIControl* c = d->Find(16); c && c->list && !c->list->columns.empty()) targets = c;
  ASSERT_NE(targets, nullptr);
  EXPECT_EQ(targets->list->flags.count(1094), 1u);
  if (targets->list->flags.count(1094)) EXPECT_NE(targets->list->flags.at(1094), 0);
  ASSERT_EQ(targets->list->columns.size(), 2u);
  for (const auto& column : targets->list->columns) EXPECT_EQ(column.values.count(1346) ? column.values.at(1346) : 0, 2);

  std::string out = Run("echo '2600000 5700000' | cs2cs -f %.4f +proj=tmerc +lat_0=0 +lon_0=6 +k=1 +x_0=2500000 "
                        "+y_0=0 +ellps=bessel +nadgrids=" + grid.string() +
                        " +to +proj=utm +zone=32 +ellps=GRS80 +towgs84=0,0,0");
  double x = 0, y = 0;
  ASSERT_EQ(sscanf(out.c_str(), "%lf %lf", &x, &y), 2) << out;
  WorldPt at{};
  JD_GetLocusPosition(gHostCallBack, locus, &at);
  EXPECT_NEAR(at.x, x * 1000, 1.0);
  EXPECT_NEAR(at.y, y * 1000, 1.0);
  // The layer's system is the target now.
  Data::CYDSpatialReference after(layer);
  int32_t code = 0;
  ASSERT_TRUE(after.GetEPSGCode(code));
  EXPECT_EQ(code, 25832);
  // The chosen grid was copied into the module's data folder under its own
  // name (and goes again: the folder is the build's).
  EXPECT_TRUE(std::filesystem::exists(copy)) << copy;
  if (std::filesystem::exists(copy)) EXPECT_EQ(std::filesystem::file_size(copy), std::filesystem::file_size(grid));
  std::error_code error;
  std::filesystem::remove(copy, error);
}

// The service's grid transformation works on the current container: the
// georeferenced layer itself, not a group edited on it.
TEST_F(NTv2CommandTest, TheGridTransformationTakesTheCurrentContainerOnly) {
  const std::filesystem::path grid = folder / "yd_test_shift.gsb";
  EXPECT_EQ(WriteShiftGrid(grid, 1.5, 2.0), "");
  KDObjectHandle layer = JD_GetActiveLayer(gHostCallBack);
  KDObjectHandle locus = GeoreferenceActiveLayerWithALocus();
  ASSERT_NE(locus, nullptr);
  OGRSpatialReference utm;
  ASSERT_EQ(utm.importFromEPSG(25832), OGRERR_NONE);
  char* text = nullptr;
  utm.exportToWkt(&text);
  const TXString wkt(text);
  CPLFree(text);
  KDObjectHandle group = JD_CreateGroup(gHostCallBack);
  ASSERT_NE(group, nullptr);
  service.SetGISLayer(layer);

  // A grid file that does not exist, or a text of 2000 characters or more
  // (the WKT padded with blanks), change nothing either.
  const TXString padded(wkt.GetStdString() + std::string(2000, ' '));
  struct Case {
    bool inGroup;
    int32_t result;
    int32_t epsg;
    bool moved;
    bool missingGrid = false, longText = false;
  };
  for (const Case& c : {Case{true, 1, 31466, false}, Case{false, 1, 31466, false, true},
                        Case{false, 1, 31466, false, false, true}, Case{false, 0, 25832, true}}) {
    SCOPED_TRACE(::testing::Message() << c.inGroup << c.missingGrid << c.longText);
    if (c.inGroup) {
      ASSERT_TRUE(gSDK->EnterGroup(group));
    }
    const std::filesystem::path path = c.missingGrid ? folder / "missing.gsb" : grid;
    EXPECT_EQ(service.TransformLayerByGrid(c.longText ? padded : wkt, TXString(path.string())), c.result);
    if (c.inGroup) gSDK->ExitGroup();
    WorldPt at{};
    JD_GetLocusPosition(gHostCallBack, locus, &at);
    EXPECT_EQ(std::fabs(at.x - kEast * 1000) > 1000, c.moved);
    EXPECT_EQ(std::fabs(at.y - kNorth * 1000) > 1000, c.moved);
    Data::CYDSpatialReference now(layer);
    int32_t code = 0;
    ASSERT_TRUE(now.GetEPSGCode(code));
    EXPECT_EQ(code, c.epsg);
  }
}

// A layer without georeferencing: the alert, no dialog.
TEST_F(NTv2CommandTest, AnUngeoreferencedLayerOnlyAlerts) {
  ImportExport::CMenuNTV2Transform_EventSink sink(nullptr);
  const size_t alerts = UI().Alerts().size();
  sink.OnMenuCommand();
  ASSERT_EQ(UI().Alerts().size(), alerts + 1);
  EXPECT_NE(ydhost::ToUtf8(UI().Alerts().back().texts[0]).find("not georeferenced"), std::string::npos);
}

}  // namespace
}  // namespace gistest
