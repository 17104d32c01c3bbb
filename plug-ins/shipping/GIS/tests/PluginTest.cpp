// The real GIS.so loaded by the host: its registration, and the import of a
// shapefile from its menu commands as a user does it, undone at the end.
#include <gtest/gtest.h>

#include <cpl_conv.h>
#include <gdal_priv.h>
#include <ogrsf_frmts.h>

#include "HostServices.h"
#include "ydfc/pluginsupport/YDExtensionMenu.h"
#include "ydfc/pluginsupport/YDPluginLibrary.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Choosers.h"
#include "ydhost/Host.h"
#include "ydhost/Meshes.h"
#include "ydhost/ObjectUpdates.h"
#include "ydhost/Progress.h"
#include "ydhost/Providers.h"
#include "ydhost/ProvidersWidgets.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"
#include "ydhost/UIToolState.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace ydhost {
YDHOST_API int ModeGroupEnabled(int16_t group);
}

namespace {

class PluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.SetStrict(true);
    host.SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
    std::string error;
    module = host.Load(std::string(YD_PLUGIN_DIR) + "/GIS.so", &error);
    ASSERT_NE(module, nullptr) << error;
  }
  void Script(const std::string& steps, const std::string& match) {
    ydhost::UIDialogScript script;
    script.match = match;
    std::string error;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(steps, script.steps, &error)) << error;
    ydhost::UIModel::Of(host).QueueScript(std::move(script));
  }
  // Session lines one after the other; the first that fails is named with
  // the session's output so far.
  static ::testing::AssertionResult RunLines(ydhost::Session& session, const std::ostringstream& out,
                                             const std::vector<std::string>& lines) {
    for (const std::string& line : lines)
      if (session.RunLine(line) != 0) return ::testing::AssertionFailure() << line << "\n" << out.str();
    return ::testing::AssertionSuccess();
  }
  // The document georeferenced in ETRS89 / UTM 32N with its origin at the
  // latitude and longitude given, through the document settings menu; then
  // a test's own lines.
  static std::vector<std::string> Georeferenced(const std::string& lat, const std::string& lon,
                                                std::vector<std::string> more) {
    std::vector<std::string> lines = {
        "dialog-script for CRSLookup set 5 25832; lbselect 7 0; ok",
        "dialog-script for Georeferencing click 31; set 9 " + lat + "; set 14 " + lon + "; ok",
        "menu DocEditGISSettings"};
    lines.insert(lines.end(), more.begin(), more.end());
    return lines;
  }
  // The graticule tool's lines: its preferences (the spacings and more),
  // the rectangle mode, two corners and the graticule completed as "grid".
  static std::vector<std::string> GraticuleGrid(const std::string& preferences, const std::string& corner1,
                                                const std::string& corner2) {
    return {"tool GraticuleTool",    "dialog-script for GraticulePreferences click 18; " + preferences + "; ok",
            "modebar click 4",       "tool-click " + corner1,
            "tool-click " + corner2, "tool-complete as grid"};
  }
  size_t Count(int16_t type) {
    size_t n = 0;
    for (size_t id = 1; id < host.Doc().SlotCount(); ++id) {
      const ydhost::Object* o = host.Doc().Find(ydhost::ObjectId(id));
      if (o && o->type == type && o->links.list != ydhost::ListKind::None) ++n;
    }
    return n;
  }
  ydhost::Host host{YD_RESOURCE_DIR};
  ydhost::Module* module = nullptr;
  std::vector<std::string> violations;
};

TEST_F(PluginTest, RegistersItsClassesInOrder) {
  const auto& regs = module->registrations;
  // The classes built so far, in the module's registration order.
  const char* order[] = {"{12F7D55E-5CA3-4118-A3A2-063C47BAA261}", "{D26E1CF8-DFC4-4BC1-9E77-A0FF31C76AAD}",
                         "{E1B6847A-C114-49D3-AF63-2AACDFF512CE}", "{33EDE278-DAEE-4569-85F7-DF0612BECF09}",
                         "{CAD6CD88-23E2-4E95-8CE0-0A0A655F0AB5}", "{13FD9CDA-B28A-42D1-9213-F491D6A35CD9}",
                         "{DF01E1BE-A065-4FEA-B122-C76B0641A314}", "{12F7D55E-5CA3-4118-A3A2-063C47BAA262}",
                         "{50C959F6-A06D-4AB9-A2A3-2765F2D675DC}", "{375ADCD8-3F7C-48B4-A383-72BA4A8EA1E5}",
                         "{0D80FE86-20A9-404E-8370-5BBBFBE8BDC8}", "{E8E36752-2EF8-437D-8031-9D7A4E34BEA5}",
                         "{7AB651F0-B576-41A3-B4FA-96356FA4D680}", "{1418B857-C956-4443-A667-BC8FA6579A35}",
                         "{AFC4E3A3-191B-4EFA-AB55-FBB3FA9E2E3F}",
                         "{B673E26F-149E-409C-9D40-465BBD4041B3}", "{E86620A2-1C35-42E2-BEBE-80F0860FB898}",
                         "{6207F20C-4F22-4B9D-9DE0-F8FEAA8928C1}"};
  ASSERT_EQ(regs.size(), std::size(order));
  for (size_t i = 0; i < std::size(order); ++i) EXPECT_EQ(regs[i].classID, YDIID::FromString(order[i])) << i;
  EXPECT_EQ(regs[1].kind, IID_ExtensionKindMenu);
  EXPECT_EQ(regs[3].kind, IID_ExtensionKindMenu);
  EXPECT_EQ(regs[6].kind, IID_ExtensionKindTool);
  EXPECT_EQ(regs[8].kind, IID_ExtensionKindDataTranslate);
  EXPECT_EQ(regs[9].kind, IID_ExtensionKindParametric);
  EXPECT_EQ(regs[10].kind, IID_ExtensionKindParametric);
  EXPECT_TRUE(regs[11].provider);
  EXPECT_EQ(regs[13].kind, IID_ExtensionKindTool);
  EXPECT_EQ(regs[14].kind, IID_ExtensionKindParametric);
  EXPECT_EQ(regs[15].kind, IID_ExtensionKindTool);
  EXPECT_EQ(regs[16].kind, IID_ExtensionKindTool);
  EXPECT_EQ(regs[17].kind, IID_ExtensionKindObjectUpdate);
  // An unknown class: refused, and the caller's pointer left as it was.
  IYDUnknown* made = nullptr;
  ASSERT_EQ(host.Entry(module, -4, regs[0].classID, made), 0);
  ASSERT_NE(made, nullptr);
  IYDUnknown* object = made;
  EXPECT_EQ(host.Entry(module, -4, YDIID::FromString("{00000000-1111-2222-3333-444444444444}"), object), 12);
  EXPECT_EQ(object, made);
  // An object is deleted only by its own class: the other menu's identifier
  // is refused and the object stays (the right one then deletes it).
  if (host.Entry(module, -5, regs[2].classID, object) == 12)
    EXPECT_EQ(host.Entry(module, -5, regs[0].classID, object), 0);
  else
    ADD_FAILURE() << "deleted by another class's identifier";
  // Shut-down only answers; a pointer handed in stays as it was.
  IYDUnknown* untouched = made;
  EXPECT_EQ(host.Entry(module, -2, YDIID(), untouched), 0);
  EXPECT_EQ(untouched, made);
  EXPECT_TRUE(violations.empty());
}

// The document georeferencing command has no menu chunks; its default chunk
// text is a single blank.
TEST_F(PluginTest, TheDocumentGeoreferencingCommandsChunkTextIsABlank) {
  const YDIID id = YDIID::FromString("{E1B6847A-C114-49D3-AF63-2AACDFF512CE}");
  IYDUnknown* object = nullptr;
  ASSERT_EQ(host.Entry(module, -4, id, object), 0);
  auto* menu = dynamic_cast<YDFC::ExtensionSupport::YDExtensionMenu*>(object);
  ASSERT_NE(menu, nullptr);
  EXPECT_EQ(menu->GetContextualHelp(-1).GetStdString(), " ");
  EXPECT_EQ(host.Entry(module, -5, id, object), 0);
}

// Shut-down leaves what the module found for the rest of its time in the
// process: GDAL's data folder is not handed over again by the next GDAL user.
TEST_F(PluginTest, ShutDownKeepsTheModulesSetUpUntilItIsUnloaded) {
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
  ASSERT_TRUE(RunLines(session, out, Georeferenced("51.45", "9.0", {})));
  ASSERT_TRUE(RunLines(session, out, {"function YDCoordToGeog 0,0"}));
  const std::string handed = CPLGetConfigOption("GDAL_DATA", "");
  ASSERT_FALSE(handed.empty());
  CPLSetConfigOption("GDAL_DATA", "/elsewhere");
  IYDUnknown* none = nullptr;
  EXPECT_EQ(host.Entry(module, -2, YDIID(), none), 0);
  out.str("");
  ASSERT_TRUE(RunLines(session, out, {"function YDCoordToGeog 0,0"}));
  EXPECT_EQ(out.str(), "YDCoordToGeog outLat=51.45 outLon=9 result=true\n");
  EXPECT_EQ(std::string(CPLGetConfigOption("GDAL_DATA", "")), "/elsewhere");
  CPLSetConfigOption("GDAL_DATA", handed.c_str());
}

TEST_F(PluginTest, TheHostDeletesTheGeoreferenceTranslatorWhenItGivesItBack) {
  // The translator counts without telling the host: the host's own release
  // of the object it made is its last, and the host deletes it then.
  const size_t live = host.LiveExtensionCount(), deleted = host.DeletedExtensionCount();
  IYDUnknown* translator = host.CreateExtension(YDIID::FromString("{50C959F6-A06D-4AB9-A2A3-2765F2D675DC}"));
  ASSERT_NE(translator, nullptr);
  EXPECT_EQ(host.LiveExtensionCount(), live + 1);
  host.ReleaseExtension(translator);
  EXPECT_EQ(host.LiveExtensionCount(), live);
  EXPECT_EQ(host.DeletedExtensionCount(), deleted + 1);
  EXPECT_TRUE(violations.empty()) << (violations.empty() ? std::string() : violations.front());
}

TEST_F(PluginTest, GeoreferencesTheDocumentAndImportsAShapefileThenUndoes) {
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
  const std::string shapefile = std::string(YD_TEST_DATA_DIR) + "/shp/parcels.shp";
  ASSERT_TRUE(RunLines(
      session, out,
      Georeferenced("51.4", "7.0",
                    {"choose-file " + shapefile, std::string("dialog-script for ImportShapefile set 5 Parcels; ok"),
                     std::string("menu MenuImportShape")})));
  EXPECT_EQ(Count(ydhost::kRecordNode), 2u);
  EXPECT_GE(Count(ydhost::kPolygonNode) + Count(ydhost::kPolylineNode), 2u);
  bool parcels = false;
  for (size_t id = 1; id < host.Doc().SlotCount(); ++id) {
    const ydhost::Object* o = host.Doc().Find(ydhost::ObjectId(id));
    if (o && o->type == ydhost::kLayerNode && ydhost::ToUtf8(o->name) == "Parcels") parcels = true;
  }
  EXPECT_TRUE(parcels);
  // The import is one undo step: undone, the layer and its objects are gone.
  ASSERT_EQ(session.RunLine("undo"), 0) << out.str();
  EXPECT_EQ(Count(ydhost::kRecordNode), 0u);
  EXPECT_TRUE(violations.empty()) << (violations.empty() ? "" : violations.front());
}

// The chooser allows several shapefiles, and each chosen one is imported
// into the new layer: the same file twice gives its objects twice.
TEST_F(PluginTest, SeveralChosenShapefilesAreAllImported) {
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
  const std::string shapefile = std::string(YD_TEST_DATA_DIR) + "/shp/parcels.shp";
  auto import = [&](const std::string& chosen) {
    const size_t before = Count(ydhost::kPolygonNode) + Count(ydhost::kPolylineNode);
    for (const std::string& line : {"choose-file " + chosen, std::string("dialog-script for ImportShapefile ok"),
                                    std::string("menu MenuImportShape")})
      EXPECT_EQ(session.RunLine(line), 0) << line << "\n" << out.str();
    EXPECT_TRUE(ydhost::ChooserRuns(host).back().multipleSelection);
    return Count(ydhost::kPolygonNode) + Count(ydhost::kPolylineNode) - before;
  };
  const size_t once = import(shapefile);
  ASSERT_GE(once, 2u);
  EXPECT_EQ(import(shapefile + " " + shapefile), 2 * once);
  // Each import made its own layer, named after the file: the second one
  // with "-1" after the name the first has taken.
  std::vector<std::string> layers;
  for (size_t id = 1; id < host.Doc().SlotCount(); ++id) {
    const ydhost::Object* o = host.Doc().Find(ydhost::ObjectId(id));
    if (o && o->type == ydhost::kLayerNode && o->links.list != ydhost::ListKind::None)
      layers.push_back(ydhost::ToUtf8(o->name));
  }
  EXPECT_EQ(std::count(layers.begin(), layers.end(), "parcels"), 1) << ::testing::PrintToString(layers);
  EXPECT_EQ(std::count(layers.begin(), layers.end(), "parcels-1"), 1) << ::testing::PrintToString(layers);
}

// The import menu asks the host's permission (operation 47) before its
// chooser, and chooses again after a declined file: a shapefile without a
// coordinate system whose import in the document's georeferencing the user
// declines.
TEST_F(PluginTest, TheImportMenuAsksLeaveAndChoosesAgainAfterADecline) {
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
  const size_t runs = ydhost::ChooserRuns(host).size();
  for (const char* line : {"operation-permission deny", "menu MenuImportShape", "operation-permission allow"})
    ASSERT_EQ(session.RunLine(line), 0) << line << "\n" << out.str();
  EXPECT_EQ(ydhost::ChooserRuns(host).size(), runs);
  ASSERT_FALSE(ydhost::OperationPermissionAsked(host).empty());
  EXPECT_EQ(ydhost::OperationPermissionAsked(host).back(), std::make_pair(47, true));
  const std::filesystem::path plain =
      std::filesystem::temp_directory_path() / ("gis-plain-" + std::to_string(::getpid()));
  std::filesystem::create_directories(plain);
  for (const char* part : {".shp", ".shx", ".dbf"})
    std::filesystem::copy_file(std::string(YD_TEST_DATA_DIR) + "/shp/parcels" + part, plain / (std::string("plain") + part),
                               std::filesystem::copy_options::overwrite_existing);
  const size_t layers = Count(ydhost::kLayerNode);
  for (const std::string& line : {"choose-file " + (plain / "plain.shp").string(), std::string("alert-answer 0"),
                                  std::string("choose-file cancel"), std::string("menu MenuImportShape")})
    ASSERT_EQ(session.RunLine(line), 0) << line << "\n" << out.str();
  EXPECT_EQ(ydhost::ChooserRuns(host).size(), runs + 2);
  EXPECT_EQ(Count(ydhost::kLayerNode), layers);
  EXPECT_TRUE(violations.empty()) << (violations.empty() ? "" : violations.front());
  std::error_code error;
  std::filesystem::remove_all(plain, error);
}

// A first shapefile that does not exist: the import gives up without a
// dialog of its own and leaves the document as it was; the session line
// fails, naming the file the script answered the chooser with.
TEST_F(PluginTest, ImportingAMissingShapefileLeavesTheDocument) {
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
  const std::string missing = std::string(YD_TEST_DATA_DIR) + "/shp/missing.shp";
  size_t layers = Count(ydhost::kLayerNode);
  ASSERT_EQ(session.RunLine("choose-file " + missing), 0) << out.str();
  EXPECT_EQ(session.RunLine("menu MenuImportShape"), 1) << out.str();
  EXPECT_NE(out.str().find(missing + ", which does not exist"), std::string::npos) << out.str();
  EXPECT_EQ(Count(ydhost::kLayerNode), layers);
  EXPECT_TRUE(violations.empty()) << (violations.empty() ? "" : violations.front());
}

// The export command from its menu: its first run writes the drawing's
// rectangle (as the polygon the reprojection makes of it) into a folder that
// does not exist yet but can be made, and leaves nothing in the document; a
// folder that cannot be made is reported by the command's error dialog and
// nothing is written.
TEST_F(PluginTest, TheExportWritesIntoAFolderItMakesAndSaysWhenItCannot) {
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
  const std::filesystem::path base =
      std::filesystem::temp_directory_path() / ("gis-export-" + std::to_string(::getpid()));
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  ASSERT_EQ(session.RunLine("rect r 0 0 4000 3000"), 0) << out.str();
  const size_t polygons = Count(ydhost::kPolygonNode), rectangles = Count(ydhost::kBoxNode);
  ASSERT_EQ(rectangles, 1u);
  auto exportTo = [&](const std::filesystem::path& file) {
    for (const std::string& line : {"choose-file " + file.string(), std::string("dialog-script for ExportShapefile ok"),
                                    std::string("menu ExportShape")})
      ASSERT_EQ(session.RunLine(line), 0) << line << "\n" << out.str();
  };
  exportTo(base / "new" / "roads.shp");
  EXPECT_TRUE(violations.empty()) << (violations.empty() ? "" : violations.front());
  EXPECT_EQ(Count(ydhost::kPolygonNode), polygons);
  EXPECT_EQ(Count(ydhost::kBoxNode), rectangles);
  {
    GDALDataset* set = static_cast<GDALDataset*>(GDALOpenEx((base / "new" / "roads_polygons.shp").c_str(),
                                                            GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetLayer(0)->GetFeatureCount(), 1);
    GDALClose(set);
  }
  // Below a folder that does not exist either: the data source cannot be
  // made, and the command says so instead of ending as if it had written.
  violations.clear();
  exportTo(base / "missing" / "deeper" / "roads.shp");
  EXPECT_FALSE(std::filesystem::exists(base / "missing"));
  EXPECT_TRUE(std::any_of(violations.begin(), violations.end(), [](const std::string& v) {
    return v.find("(ExtMenuExportShapeError) run without a scripted user") != std::string::npos;
  })) << (violations.empty() ? "no dialog" : violations.front());
  EXPECT_EQ(Count(ydhost::kPolygonNode), polygons);
  std::error_code error;
  std::filesystem::remove_all(base, error);
}

// The export dialog offers the document's record formats before "no record
// format": with the format chosen, a rectangle that carries a record of it
// is written with the record's field; with none chosen it is left out (it
// carries a record) and the rectangle without one is written.
TEST_F(PluginTest, TheExportOffersTheRecordFormatsOfTheDocument) {
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
  const std::filesystem::path base =
      std::filesystem::temp_directory_path() / ("gis-formats-" + std::to_string(::getpid()));
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  for (const std::string& line : {std::string("rect plot 0 0 4000 3000"), std::string("record plot Plot Owner text Ann"),
                                  std::string("rect bare 5000 0 6000 1000")})
    ASSERT_EQ(session.RunLine(line), 0) << line << "\n" << out.str();
  struct Case {
    const char* choice;
    const char* file;
    long features;
    bool ownerField;
  } cases[] = {{"select 6 0", "plots.shp", 1, true}, {"select 6 1", "bare.shp", 1, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.choice);
    for (const std::string& line : {"choose-file " + (base / c.file).string(),
                                    std::string("dialog-script for ExportShapefile ") + c.choice + "; ok",
                                    std::string("menu ExportShape")})
      ASSERT_EQ(session.RunLine(line), 0) << line << "\n" << out.str();
    const std::vector<std::string> choices = [&] {
      std::vector<std::string> texts;
      const ydhost::UIDialog* dialog = ydhost::UIModel::Of(host).Last();
      if (const ydhost::UIControl* menu = dialog ? dialog->Find(6) : nullptr)
        for (const auto& choice : menu->choices) texts.push_back(ydhost::ToUtf8(choice));
      return texts;
    }();
    EXPECT_EQ(choices, (std::vector<std::string>{"Plot", "<No record format>"}));
    std::string stem = c.file;
    stem.resize(stem.size() - 4);
    GDALDataset* set = static_cast<GDALDataset*>(GDALOpenEx((base / (stem + "_polygons.shp")).c_str(),
                                                            GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
    ASSERT_NE(set, nullptr);
    OGRLayer* layer = set->GetLayer(0);
    EXPECT_EQ(layer->GetFeatureCount(), c.features);
    EXPECT_EQ(layer->GetLayerDefn()->GetFieldIndex("Owner") >= 0, c.ownerField);
    GDALClose(set);
  }
  std::error_code error;
  std::filesystem::remove_all(base, error);
}

// Exporting the imported parcels (one a polyline with a hole) writes both
// with their record's fields and leaves the document as it was: the
// polygons the export converts its copies into go with the copies.
TEST_F(PluginTest, ExportingParcelsLeavesNothingBehind) {
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
  const std::filesystem::path base =
      std::filesystem::temp_directory_path() / ("gis-parcels-" + std::to_string(::getpid()));
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  const std::string shapefile = std::string(YD_TEST_DATA_DIR) + "/shp/parcels.shp";
  ASSERT_TRUE(RunLines(
      session, out,
      Georeferenced("51.45", "9.0",
                    {"choose-file " + shapefile, std::string("dialog-script for ImportShapefile set 5 Parcels; ok"),
                     std::string("menu MenuImportShape")})));
  const size_t polygons = Count(ydhost::kPolygonNode), polylines = Count(ydhost::kPolylineNode);
  ASSERT_GE(polylines, 1u);
  for (const std::string& line : {"choose-file " + (base / "parcels.shp").string(),
                                  std::string("dialog-script for ExportShapefile select 6 parcelsRec; ok"),
                                  std::string("menu ExportShape")})
    ASSERT_EQ(session.RunLine(line), 0) << line << "\n" << out.str();
  EXPECT_EQ(Count(ydhost::kPolygonNode), polygons);
  EXPECT_EQ(Count(ydhost::kPolylineNode), polylines);
  GDALDataset* set = static_cast<GDALDataset*>(GDALOpenEx((base / "parcels_polygons.shp").c_str(),
                                                          GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->GetLayer(0)->GetFeatureCount(), 2);
  GDALClose(set);
  EXPECT_TRUE(violations.empty()) << (violations.empty() ? "" : violations.front());
  std::error_code error;
  std::filesystem::remove_all(base, error);
}

// Reads the numbers a command printed.
std::vector<double> Numbers(const std::string& command) {
  std::vector<double> out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    double v;
    while (fscanf(pipe, "%lf", &v) == 1) out.push_back(v);
    pclose(pipe);
  }
  return out;
}

// The graticule tool closes the undo step still open before it opens its
// own; the great-circle tool opens its step straight away, so a step left
// open stays one with it.
TEST_F(PluginTest, OnlyTheGraticuleToolClosesTheOpenUndoStepBeforeItsOwn) {
  struct Case {
    std::vector<std::string> lines;
    bool closesPrevious;
  };
  const std::vector<Case> cases = {
      {{"tool GreatCircleTool", "tool-click 0 0", "tool-click 300000000 200000000", "tool-complete"}, false},
      {GraticuleGrid("set 19 0.0002; set 20 0.0003; set 26 2; set 27 2", "130000 100000", "-30000 -20000"), true},
      {{"tool GraticuleTool", "modebar choose 1 2", "tool-click 0 0", "tool-click 100000 0", "tool-click 50000 80000",
        "tool-complete"},
       true},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    std::ostringstream out;
    ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
    ASSERT_TRUE(RunLines(session, out, Georeferenced("51.45", "9.0", {}))) << i;
    host.Log().Clear();
    ASSERT_TRUE(RunLines(session, out, cases[i].lines)) << i;
    size_t begun = 0, closed = 0;
    std::string previous;
    for (const ydhost::CallRecord& r : host.Log().Records()) {
      if (r.channel != "isdk" || r.module.find("GIS") == std::string::npos) continue;
      if (r.name == "ISDK::BeginUndoEvent") {
        ++begun;
        EXPECT_EQ(previous == "ISDK::EndPreviousUndoEvent", cases[i].closesPrevious) << i;
      }
      closed += r.name == "ISDK::EndPreviousUndoEvent";
      previous = r.name;
    }
    EXPECT_GT(begun, 0u) << i;
    // The open step is closed once for each step begun.
    if (cases[i].closesPrevious) EXPECT_EQ(closed, begun) << i;
  }
}

// A great circle drawn with its tool over a document in ETRS89 / UTM 32N:
// its path runs through the points GeographicLib puts on the geodesic, its
// length in the record is GeodSolve's, and one undo takes it away.
TEST_F(PluginTest, TheGreatCircleToolDrawsTheGeodesic) {
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
  ASSERT_TRUE(RunLines(session, out,
                       Georeferenced("51.45", "9.0",
                                     {std::string("tool GreatCircleTool"), std::string("tool-click 0 0"),
                                      std::string("tool-click 300000000 200000000"), std::string("tool-complete")})));
  const ydhost::Document& doc = host.Doc();
  const ydhost::Object* circle = nullptr;
  for (size_t id = 1; id < doc.SlotCount(); ++id)
    if (const auto* o = doc.Find(ydhost::ObjectId(id)); o && o->type == ydhost::kParametricNode &&
                                                        o->links.list != ydhost::ListKind::None)
      circle = o;
  ASSERT_NE(circle, nullptr) << out.str();
  const ydhost::Object* path = nullptr;
  size_t texts = 0;
  for (ydhost::ObjectId m : doc.ListOf(circle->id, ydhost::ListKind::Members)) {
    const auto* o = doc.Find(m);
    if (o->type == ydhost::kPolygonNode) path = o;
    if (o->type == ydhost::kTextNode) ++texts;
  }
  ASSERT_NE(path, nullptr);
  EXPECT_EQ(texts, 2u);  // distance and angle
  ASSERT_EQ(path->verts.size(), 11u);
  EXPECT_FALSE(path->closed);
  const double turn = circle->rotation * M_PI / 180, c = std::cos(turn), s = std::sin(turn);
  auto world = [&](const WorldPt& p) {
    return std::pair<double, double>{circle->location.x + c * p.x - s * p.y, circle->location.y + s * p.x + c * p.y};
  };
  auto [x0, y0] = world(path->verts.front().pt);
  auto [x10, y10] = world(path->verts.back().pt);
  EXPECT_NEAR(x0, 0, 1e-6);
  EXPECT_NEAR(y0, 0, 1e-6);
  EXPECT_NEAR(x10, 300000000, 1e-3);
  EXPECT_NEAR(y10, 200000000, 1e-3);
  // The drawing origin is the georeferencing origin: easting and northing
  // by PROJ, the ends' latitude and longitude back from them.
  auto origin = Numbers("echo '51.45 9.0' | cs2cs -f %.6f EPSG:4326 EPSG:25832");
  ASSERT_GE(origin.size(), 2u);
  char command[256];
  std::snprintf(command, sizeof command, "echo '%.6f %.6f' | cs2cs -f %%.12f EPSG:25832 EPSG:4326", origin[0] + 300000,
                origin[1] + 200000);
  auto end = Numbers(command);
  ASSERT_GE(end.size(), 2u);
  std::snprintf(command, sizeof command, "echo '51.45 9.0 %.12f %.12f' | GeodSolve -i -p 9", end[0], end[1]);
  auto inverse = Numbers(command);  // azi1 azi2 s12
  ASSERT_EQ(inverse.size(), 3u);
  for (int i = 1; i <= 9; ++i) {
    std::snprintf(command, sizeof command, "echo '%.9f' | GeodSolve -L 51.45 9.0 %.12f -p 9", inverse[2] * i / 10,
                  inverse[0]);
    auto on = Numbers(command);  // lat lon azi
    ASSERT_GE(on.size(), 2u);
    std::snprintf(command, sizeof command, "echo '%.12f %.12f' | cs2cs -f %%.6f EPSG:4326 EPSG:25832", on[0], on[1]);
    auto projected = Numbers(command);
    ASSERT_GE(projected.size(), 2u);
    auto [x, y] = world(path->verts[i].pt);
    EXPECT_NEAR(x, (projected[0] - origin[0]) * 1000, 1.0) << i;
    EXPECT_NEAR(y, (projected[1] - origin[1]) * 1000, 1.0) << i;
  }
  // "Distance Value": the length in feet (the default unit), "%f " and the label.
  std::u16string distance;
  for (size_t id = 1; id < doc.SlotCount(); ++id) {
    const auto* r = doc.Find(ydhost::ObjectId(id));
    if (!r || r->type != ydhost::kRecordNode || r->links.owner != circle->id || !r->record) continue;
    const auto* format = doc.Find(r->definition);
    if (!format || !format->format) continue;
    for (size_t f = 0; f < format->format->fields.size() && f < r->record->values.size(); ++f)
      if (format->format->fields[f].name == u"Distance Value") distance = r->record->values[f].text;
  }
  std::string text(distance.begin(), distance.end());
  EXPECT_NEAR(std::atof(text.c_str()), inverse[2] / 0.3048, 0.001 / 0.3048) << text;
  EXPECT_NE(text.find(" ft"), std::string::npos) << text;
  const ydhost::ObjectId circleId = circle->id;
  ASSERT_EQ(session.RunLine("undo"), 0) << out.str();
  const auto* gone = doc.Find(circleId);
  EXPECT_TRUE(gone == nullptr || gone->links.list == ydhost::ListKind::None);
  EXPECT_TRUE(violations.empty()) << (violations.empty() ? "" : violations.front());
}

// The script functions through the host's "function" command, before and
// after the document is georeferenced (ETRS89 / UTM 32N at 51.45 N, 9 E):
// each call's outputs and result as the host prints them.
TEST_F(PluginTest, ScriptFunctionsAnswerForTheDocument) {
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
  struct Call {
    std::string line, printed;
  } before[] = {
      {"function IsGeoreferenced nil", "IsGeoreferenced result=false\n"},
      {"function GetAngleToNorth", "GetAngleToNorth result=0\n"},
      {"function GetGISOrigin", "GetGISOrigin outLat=0 outLon=0 outAngleToNorth=0 result=false\n"},
      {"function GeogCoordToYD 51.45 9.0", "GeogCoordToYD outCoord=0,0 result=false\n"},
  };
  for (const Call& c : before) {
    out.str("");
    ASSERT_EQ(session.RunLine(c.line), 0) << c.line;
    EXPECT_EQ(out.str(), c.printed) << c.line;
  }
  ASSERT_TRUE(RunLines(session, out, Georeferenced("51.45", "9.0", {})));
  Call after[] = {
      {"function IsGeoreferenced nil", "IsGeoreferenced result=true\n"},
      {"function SetGISLayer nil", "SetGISLayer result=true\n"},
      {"function YDCoordToGeog 0,0", "YDCoordToGeog outLat=51.45 outLon=9 result=true\n"},
      {"function GeogCoordToYD 51.45 9.0", "GeogCoordToYD outCoord=0,0 result=true\n"},
      {"function GetGISOrigin", "GetGISOrigin outLat=51.45 outLon=9 outAngleToNorth=0 result=true\n"},
  };
  for (const Call& c : after) {
    out.str("");
    ASSERT_EQ(session.RunLine(c.line), 0) << c.line;
    EXPECT_EQ(out.str(), c.printed) << c.line;
  }
  // A hundredth of a degree north on the zone's central meridian lands the
  // meridian arc's length (GeographicLib's) times the zone's scale 0.9996 up.
  out.str("");
  ASSERT_EQ(session.RunLine("function GeogCoordToYDN 51.46 9.0"), 0);
  double x = 0, y = 0;
  ASSERT_EQ(std::sscanf(out.str().c_str(), "GeogCoordToYDN outCoord=%lf,%lf", &x, &y), 2) << out.str();
  auto arc = Numbers("echo '51.45 9.0 51.46 9.0' | GeodSolve -i -p 9");
  ASSERT_EQ(arc.size(), 3u);
  EXPECT_NEAR(x, 0, 1.0);
  EXPECT_NEAR(y, arc[2] * 1000 * 0.9996, 10.0);  // the host prints six digits
  out.str("");
  ASSERT_EQ(session.RunLine("function GetProjectionWKT nil 1"), 0);
  EXPECT_NE(out.str().find("ETRS_1989_UTM_Zone_32N"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("result=true"), std::string::npos) << out.str();
  // The projection texts come back in the caller's output records, which
  // stay marked as text outputs.
  for (const char16_t* function : {u"GetProjectionWKT", u"GetProjectionProj4", u"GetProjectionLocName"}) {
    YDFC::ExtensionSupport::YDPluginLibraryArgTable table;
    const size_t output = std::u16string(function) == u"GetProjectionLocName" ? 1 : 2;
    table.GetArgument(0).GetRecord()->type = 25;
    if (output == 2) table.GetArgument(1).GetRecord()->type = 16;
    table.GetArgument(output).GetRecord()->type = 23;
    table.GetResult().GetRecord()->type = 16;
    ASSERT_TRUE(ydhost::Extensions::Of(host).CallFunction(function, table.GetData()));
    EXPECT_TRUE(table.GetResult().GetBool());
    EXPECT_EQ(table.GetArgument(output).GetType(), 23);
    EXPECT_FALSE(table.GetArgument(output).GetRecord()->text.IsEmpty());
  }
  // The converted point goes back through the caller's point record, which
  // an untyped record marks as a point passed by reference (11), not as one
  // passed in (9); a record already marked keeps its mark.
  for (int16_t given : {int16_t(0), int16_t(47)}) {
    YDFC::ExtensionSupport::YDPluginLibraryArgTable table;
    table.GetArgument(0).SetReal(51.46);
    table.GetArgument(1).SetReal(9.0);
    table.GetArgument(2).GetRecord()->type = given;
    table.GetResult().GetRecord()->type = 16;
    ASSERT_TRUE(ydhost::Extensions::Of(host).CallFunction(u"GeogCoordToYD", table.GetData()));
    EXPECT_TRUE(table.GetResult().GetBool());
    EXPECT_EQ(table.GetArgument(2).GetType(), given == 0 ? 11 : given);
    EXPECT_NEAR(table.GetArgument(2).GetPoint().y, y, 10.0);  // the host printed six digits
  }
  // Arguments are read by position whatever kind their record is marked:
  // an untyped null handle sets the document as a handle argument does.
  {
    YDFC::ExtensionSupport::YDPluginLibraryArgTable table;
    table.GetResult().GetRecord()->type = 16;
    ASSERT_TRUE(ydhost::Extensions::Of(host).CallFunction(u"SetGISLayer", table.GetData()));
    EXPECT_TRUE(table.GetResult().GetBool());
  }
  // A layer without a georeferencing of its own: the plain functions fail
  // on it, the N variants answer from what it resolves to (the document),
  // as the projection texts do; a handle that is no layer sets the document.
  ASSERT_TRUE(RunLines(session, out, {"new-layer plain", "rect box 0 0 10 10"}));
  Call layered[] = {
      {"function IsGeoreferenced plain", "IsGeoreferenced result=false\n"},
      {"function GetGISOrigin", "GetGISOrigin outLat=0 outLon=0 outAngleToNorth=0 result=false\n"},
      {"function GetGISOriginN", "GetGISOriginN outLat=51.45 outLon=9 outAngleToNorth=0 result=true\n"},
      {"function GetAngleToNorth", "GetAngleToNorth result=0\n"},
      {"function SetGISLayer box", "SetGISLayer result=true\n"},
      {"function GetGISOrigin", "GetGISOrigin outLat=51.45 outLon=9 outAngleToNorth=0 result=true\n"},
  };
  for (const Call& c : layered) {
    out.str("");
    ASSERT_EQ(session.RunLine(c.line), 0) << c.line;
    EXPECT_EQ(out.str(), c.printed) << c.line;
  }
  out.str("");
  ASSERT_EQ(session.RunLine("function GetProjectionWKT plain 0"), 0);
  EXPECT_NE(out.str().find("ETRS89 / UTM zone 32N"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("result=true"), std::string::npos) << out.str();
  EXPECT_TRUE(violations.empty()) << (violations.empty() ? "" : violations.front());
}

// The document georeferenced from the user origin and an EPSG code: the
// drawing's internal origin sits where the negated user origin lies in that
// coordinate system, with no angle to north. A code of 0 or one the library
// rejects keeps the coordinate system and still moves the origin.
TEST_F(PluginTest, ScriptFunctionsGeoreferenceTheDocumentFromTheUserOrigin) {
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
  struct Case {
    double northing;
    std::string code;
  } cases[] = {{5700000, "25832"}, {5800000, "0"}, {5650000, "-1"}};
  for (const Case& c : cases) {
    // The user origin in the document's millimetres; its negation is the
    // internal origin's easting 500 km and the case's northing in metres.
    host.Doc().ChangeState().userOrigin = WorldPt{-c.northing * 1000, -500000.0 * 1000};
    ASSERT_EQ(session.RunLine("function SetDocGeoRefByUsrOrg " + c.code), 0) << c.code;
    out.str("");
    ASSERT_EQ(session.RunLine("function GetGISOrigin"), 0);
    double lat = 0, lon = 0, angle = 1;
    ASSERT_EQ(std::sscanf(out.str().c_str(), "GetGISOrigin outLat=%lf outLon=%lf outAngleToNorth=%lf", &lat, &lon,
                          &angle),
              3)
        << out.str();
    auto expected = Numbers("echo '500000 " + std::to_string(int(c.northing)) +
                            "' | cs2cs -f %.9f EPSG:25832 EPSG:4258");
    ASSERT_GE(expected.size(), 2u);
    EXPECT_NEAR(lat, expected[0], 1e-4) << c.code;  // the host prints six digits
    EXPECT_NEAR(lon, 9.0, 1e-4) << c.code;
    EXPECT_EQ(angle, 0.0) << c.code;
    out.str("");
    ASSERT_EQ(session.RunLine("function GetProjectionWKT nil 1"), 0);
    EXPECT_NE(out.str().find("ETRS_1989_UTM_Zone_32N"), std::string::npos) << c.code << ": " << out.str();
  }
  EXPECT_TRUE(violations.empty()) << (violations.empty() ? "" : violations.front());
}

}  // namespace

namespace {

// The texts of an object's text members.
std::vector<std::string> Texts(const ydhost::Document& doc, const ydhost::Object* parent) {
  std::vector<std::string> out;
  for (ydhost::ObjectId m : doc.ListOf(parent->id, ydhost::ListKind::Members))
    if (const auto* o = doc.Find(m); o && o->type == ydhost::kTextNode && o->text)
      out.emplace_back(std::string(o->text->chars.begin(), o->text->chars.end()));
  return out;
}

// A grid of more than 10,000 intersections is computed under the host's
// progress dialog, its message on the dialog's first line and the other two
// lines left empty.
TEST_F(PluginTest, ALargeGraticuleShowsItsProgressMessage) {
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
  const size_t shown = ydhost::Progress(host).dialogs.size();
  ASSERT_TRUE(RunLines(session, out,
                       Georeferenced("51.45", "9.0",
                                     GraticuleGrid("set 19 0.000015; set 20 0.000015; set 26 2; set 27 2",
                                                   "130000 100000", "-30000 -20000"))));
  const auto& dialogs = ydhost::Progress(host).dialogs;
  ASSERT_EQ(dialogs.size(), shown + 1) << out.str();
  const ydhost::ProgressDialogRecord& dialog = *dialogs.back();
  EXPECT_EQ(ydhost::ToUtf8(dialog.title), "Graticule");
  EXPECT_EQ(ydhost::ToUtf8(dialog.lines[0]), "Computing the grid...");
  EXPECT_TRUE(dialog.lines[1].empty());
  EXPECT_TRUE(dialog.lines[2].empty());
  EXPECT_TRUE(dialog.ended);
}

// A graticule drawn by its tool as a rectangle over a document in ETRS89 /
// UTM 32N (origin 51.45 N, 9 E), its spacing 0.0002 by 0.0003 degrees set
// in the tool's preferences: every inner vertex of its lines is a grid
// intersection where PROJ puts it (latitude or longitude a multiple of the
// spacing, within 1e-8 degrees), the major lines carry their labels, the
// pane hides the precision for degrees-and-minutes labels and keeps a
// spacing of 0, and one undo removes the object.
TEST_F(PluginTest, TheGraticuleToolDrawsTheGridWhereProjPutsIt) {
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
  ASSERT_TRUE(RunLines(session, out,
                       Georeferenced("51.45", "9.0",
                                     GraticuleGrid("set 19 0.0002; set 20 0.0003; set 26 2; set 27 2", "130000 100000",
                                                   "-30000 -20000"))));
  const ydhost::Document& doc = host.Doc();
  KDObjectHandle handle = ydhost::LabelledObject(session, "grid");
  ASSERT_NE(handle, nullptr) << out.str();
  const ydhost::Object* grid = doc.Find(ydhost::Document::IdOf(handle));
  ASSERT_NE(grid, nullptr);
  EXPECT_NEAR(grid->location.x, 0, 1e-9);
  EXPECT_NEAR(grid->rotation, 0, 1e-9);
  auto origin = Numbers("echo '51.45 9.0' | cs2cs -f %.6f EPSG:4326 EPSG:25832");
  ASSERT_GE(origin.size(), 2u);
  // Every inner vertex of every line, to latitude and longitude in one run.
  std::ostringstream points;
  size_t lines = 0, inner = 0;
  for (ydhost::ObjectId m : doc.ListOf(grid->id, ydhost::ListKind::Members)) {
    const auto* o = doc.Find(m);
    if (!o || o->type != ydhost::kPolygonNode) continue;
    ++lines;
    EXPECT_FALSE(o->closed);
    for (size_t i = 1; i + 1 < o->verts.size(); ++i, ++inner)
      points << std::fixed << origin[0] + o->verts[i].pt.x / 1000 << " " << origin[1] + o->verts[i].pt.y / 1000 << "\n";
  }
  // 7 parallels and 10 meridians over 160 m by 120 m, one piece each: the
  // outer ones lie on the boundary, which has become the grid's rectangle.
  EXPECT_EQ(lines, 17u);
  ASSERT_GT(inner, 20u);
  const std::string list = "/tmp/gis85-graticule-points.txt";
  { std::ofstream(list) << points.str(); }
  auto geo = Numbers("cs2cs -f %.10f EPSG:25832 EPSG:4326 < " + list);
  std::remove(list.c_str());
  ASSERT_EQ(geo.size(), inner * 3);
  for (size_t k = 0; k < inner; ++k) {
    const double lat = geo[3 * k], lon = geo[3 * k + 1];
    const double latSteps = lat / 0.0002, lonSteps = lon / 0.0003;
    EXPECT_NEAR(latSteps, std::round(latSteps), 1e-8 / 0.0002) << k << ": " << lat;
    EXPECT_NEAR(lonSteps, std::round(lonSteps), 1e-8 / 0.0003) << k << ": " << lon;
  }
  // Major lines only (every second, the line's index even), at both ends:
  // 51.4504 N, 9.0006 E; not the minor 51.4506 N and 9.0003 E.
  size_t lat4504 = 0, lon0006 = 0, minor = 0;
  for (const std::string& t : Texts(doc, grid)) {
    if (t.rfind("51.450400", 0) == 0 && t.back() == 'N') ++lat4504;
    if (t.rfind("9.000600", 0) == 0 && t.back() == 'E') ++lon0006;
    if (t.rfind("51.450600", 0) == 0 || t.rfind("9.000300", 0) == 0) ++minor;
  }
  EXPECT_EQ(lat4504, 2u);
  EXPECT_EQ(lon0006, 2u);
  EXPECT_EQ(minor, 0u);
  // The pane: the precision shows with decimal degrees only; a spacing of 0
  // typed into it is not taken.
  ASSERT_TRUE(ydhost::ShowShapePane(host, grid->id));
  ydhost::WidgetList* widgets = ydhost::ShapePaneWidgets(host, grid->id);
  ASSERT_NE(widgets, nullptr);
  ASSERT_NE(widgets->Find(15), nullptr);
  EXPECT_TRUE(widgets->Find(15)->record.flag1);
  ASSERT_EQ(session.RunLine("pane grid edit 6 0"), 0) << out.str();
  ASSERT_EQ(session.RunLine("pane grid"), 0) << out.str();
  EXPECT_NE(out.str().find("widget 6 kind 4 \"Latitude\" = \"0.00020000°\""), std::string::npos) << out.str();
  ASSERT_EQ(session.RunLine("pane grid edit 6 0.0004"), 0) << out.str();
  ASSERT_EQ(session.RunLine("pane grid"), 0) << out.str();
  EXPECT_NE(out.str().find("\"0.00040000°\""), std::string::npos) << out.str();
  // The settings button: the dialog's OK asks the host to recalculate the
  // object through its SDK.
  host.Log().Clear();
  ASSERT_EQ(session.RunLine("dialog-script for GraticuleSettings ok"), 0) << out.str();
  ASSERT_EQ(session.RunLine("pane grid edit 1 1"), 0) << out.str();
  size_t recalculated = 0;
  for (const ydhost::CallRecord& r : host.Log().Records())
    recalculated += r.channel == "isdk" && r.module.find("GIS") != std::string::npos && r.name == "ISDK::ResetObject";
  EXPECT_EQ(recalculated, 1u) << out.str();
  // A change of any widget is answered as handled, not only the button's;
  // a parameter field's typed value is the host's, which writes it and
  // regenerates the grid.
  EXPECT_EQ(ydhost::EditShapePane(host, grid->id, 12, u"1"), 2);
  ASSERT_EQ(session.RunLine("param grid labelStyle deg_min"), 0) << out.str();
  ASSERT_TRUE(ydhost::ShowShapePane(host, grid->id));
  EXPECT_FALSE(ydhost::ShapePaneWidgets(host, grid->id)->Find(15)->record.flag1);
  // A spacing that is not positive draws the boundary and a message, no
  // grid (it would divide by zero); so do 20,000 lines or more.
  struct Bad {
    const char* spacing;
    const char* message;
  } bad[] = {{"0", "The grid spacing must be greater than zero."},
             {"-0.0002", "The grid spacing must be greater than zero."},
             {"0.0000000001", "The grid has too many lines."}};
  for (const Bad& b : bad) {
    ASSERT_EQ(session.RunLine(std::string("param grid lat_majLines ") + b.spacing), 0) << out.str();
    const ydhost::Object* now = doc.Find(ydhost::Document::IdOf(ydhost::LabelledObject(session, "grid")));
    ASSERT_NE(now, nullptr);
    size_t polygons = 0;
    for (ydhost::ObjectId m : doc.ListOf(now->id, ydhost::ListKind::Members))
      if (const auto* o = doc.Find(m); o && o->type == ydhost::kPolygonNode) ++polygons;
    EXPECT_EQ(polygons, 1u) << b.spacing;  // the boundary
    bool said = false;
    for (const std::string& t : Texts(doc, now)) said = said || t.rfind(b.message, 0) == 0;
    EXPECT_TRUE(said) << b.spacing;
  }
  const ydhost::ObjectId id = grid->id;
  for (int i = 0; i < 6 && doc.Find(id) && doc.Find(id)->links.list != ydhost::ListKind::None; ++i)
    ASSERT_EQ(session.RunLine("undo"), 0) << out.str();
  const auto* gone = doc.Find(id);
  EXPECT_TRUE(gone == nullptr || gone->links.list == ydhost::ListKind::None);
}

// The great circle's pane greys the unit out while the distance is hidden
// and the format while the angle is; "Reverse" never.
TEST_F(PluginTest, TheGreatCirclePaneGreysHiddenLabelChoices) {
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
  ASSERT_TRUE(RunLines(session, out,
                       Georeferenced("51.45", "9.0",
                                     {std::string("tool GreatCircleTool"), std::string("tool-click 0 0"),
                                      std::string("tool-click 50000 40000"), std::string("tool-complete as circle")})));
  const ydhost::ObjectId id = ydhost::Document::IdOf(ydhost::LabelledObject(session, "circle"));
  auto enabled = [&] {
    EXPECT_TRUE(ydhost::ShowShapePane(host, id));
    ydhost::WidgetList* list = ydhost::ShapePaneWidgets(host, id);
    std::string flags;
    for (uint32_t w : {2u, 4u}) flags += list && list->Find(w) && list->Find(w)->record.flag2 ? '1' : '0';
    return flags;
  };
  EXPECT_EQ(enabled(), "11");
  const bool reverse = ydhost::ShapePaneWidgets(host, id)->Find(5)->record.flag2;
  ydhost::WidgetList* list = ydhost::ShapePaneWidgets(host, id);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->Find(2)->record.level, 1);
  EXPECT_EQ(list->Find(4)->record.level, 1);
  EXPECT_EQ(list->Find(5)->record.level, 0);
  ASSERT_EQ(session.RunLine("param circle \"Show Distance\" false"), 0) << out.str();
  EXPECT_EQ(enabled(), "01");
  EXPECT_EQ(ydhost::ShapePaneWidgets(host, id)->Find(5)->record.flag2, reverse);
  ASSERT_EQ(session.RunLine("param circle \"Show Angle\" false"), 0) << out.str();
  EXPECT_EQ(enabled(), "00");
}

}  // namespace

namespace {

// The centre of an object's bounds.
std::pair<double, double> Centre(ydhost::Host& host, ydhost::Session& session, const std::string& label) {
  const ydhost::Object* o = host.Doc().Find(ydhost::Document::IdOf(ydhost::LabelledObject(session, label)));
  if (!o) return {1e100, 1e100};
  return {(o->box.left + o->box.right) / 2, (o->box.top + o->box.bottom) / 2};
}

// The move by geographic coordinates, in a layer imported in ETRS89 / UTM 32N
// into a document with its origin at 51.45 N, 9 E: to the origin's latitude and longitude takes the
// selection's centre onto the drawing origin; a bearing of 90 and 10 m
// moves it east along x, 0 north along y; without a selection it alerts and
// nothing moves.
TEST_F(PluginTest, MoveGeographicMovesTheSelectionsCentre) {
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
  ASSERT_TRUE(RunLines(
      session, out,
      Georeferenced(
          "51.45", "9.0",
          {"choose-file " + std::string(YD_TEST_DATA_DIR) + "/shp/parcels.shp",
           std::string("dialog-script for ImportShapefile set 5 Parcels; ok"), std::string("menu MenuImportShape"),
           std::string("rect a 10000 20000 30000 60000"), std::string("rect b 50000 20000 70000 40000"),
           std::string("select none"), std::string("menu MoveGeographic")})));
  EXPECT_EQ(Centre(host, session, "a"), (std::pair<double, double>{20000, 40000}));
  ASSERT_EQ(session.RunLine("select a b"), 0) << out.str();
  ASSERT_EQ(session.RunLine("dialog-script for MoveGeographic set 6 51.45; set 8 9.0; ok"), 0);
  ASSERT_EQ(session.RunLine("menu MoveGeographic"), 0) << out.str();
  // The pair's joint centre was (40000, 40000).
  auto [ax, ay] = Centre(host, session, "a");
  EXPECT_NEAR(ax, -20000, 1.0);
  EXPECT_NEAR(ay, 0, 1.0);
  auto [bx, by] = Centre(host, session, "b");
  EXPECT_NEAR(bx, 20000, 1.0);
  EXPECT_NEAR(by, -10000, 1.0);
  ASSERT_EQ(session.RunLine("select a"), 0) << out.str();
  struct Case {
    const char* bearing;
    double dx, dy;
  } cases[] = {{"90", 10000, 0}, {"0", 0, 10000}};
  for (const Case& c : cases) {
    auto [x0, y0] = Centre(host, session, "a");
    ASSERT_EQ(session.RunLine(std::string("dialog-script for MoveGeographic click 9; set 11 ") + c.bearing +
                              "; set 13 10000; ok"),
              0);
    ASSERT_EQ(session.RunLine("menu MoveGeographic"), 0) << out.str();
    auto [x1, y1] = Centre(host, session, "a");
    // The drawing's axes follow the projection, not the meridian: within
    // the grid convergence of a few hundredths of a degree here.
    EXPECT_NEAR(x1 - x0, c.dx, 15) << c.bearing;
    EXPECT_NEAR(y1 - y0, c.dy, 15) << c.bearing;
    EXPECT_NEAR(std::hypot(x1 - x0, y1 - y0), 10000, 5) << c.bearing;
  }
  ASSERT_EQ(session.RunLine("alerts"), 0);
  EXPECT_NE(out.str().find("Select the objects to move first."), std::string::npos) << out.str();
}

}  // namespace

namespace {

// The graticule exported with the coordinates of its system: its boundary is
// written where the projection puts the boundary it has in the drawing
// (millimetres to metres, from the georeferencing origin), not refitted by
// a regeneration of the reprojected copy; the drawing's graticule stays as
// it was.
TEST_F(PluginTest, TheGraticuleIsExportedAsItsBoundaryInTheSystemsMetres) {
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
  const std::filesystem::path base =
      std::filesystem::temp_directory_path() / ("gis-graticule-" + std::to_string(::getpid()));
  std::filesystem::remove_all(base);
  std::filesystem::create_directories(base);
  ASSERT_TRUE(RunLines(session, out,
                       Georeferenced("51.45", "9.0",
                                     GraticuleGrid("set 19 0.0002; set 20 0.0003; set 26 2; set 27 2", "-30000 -20000",
                                                   "130000 170000"))));
  KDObjectHandle handle = ydhost::LabelledObject(session, "grid");
  ASSERT_NE(handle, nullptr) << out.str();
  auto pathOf = host.Routines().Get<YDFC::Routines::Info::GetCustomObjectPath>();
  ASSERT_NE(pathOf, nullptr);
  auto corners = [&](KDObjectHandle path) {
    const ydhost::Object* o = host.Doc().Find(ydhost::Document::IdOf(path));
    std::vector<std::pair<double, double>> points;
    if (o)
      for (const auto& v : o->verts) points.emplace_back(v.pt.x, v.pt.y);
    return points;
  };
  const auto drawn = corners(pathOf(handle));
  ASSERT_GE(drawn.size(), 4u);
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  for (auto [x, y] : drawn)
    minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
  // The boundary is the grid rectangle around the 160 m by 190 m drawn.
  ASSERT_GT(maxX - minX, 160000);
  ASSERT_LT(maxX - minX, 250000);
  for (const std::string& line : {"choose-file " + (base / "geo.shp").string(),
                                  std::string("dialog-script for ExportShapefile set 14 on; set 15 on; ok"),
                                  std::string("menu ExportShape")})
    ASSERT_EQ(session.RunLine(line), 0) << line << "\n" << out.str();
  auto origin = Numbers("echo '51.45 9.0' | cs2cs -f %.6f EPSG:4326 EPSG:25832");
  ASSERT_GE(origin.size(), 2u);
  GDALDataset* set = static_cast<GDALDataset*>(GDALOpenEx((base / "geo_polygons.shp").c_str(),
                                                          GDAL_OF_VECTOR | GDAL_OF_READONLY, nullptr, nullptr, nullptr));
  ASSERT_NE(set, nullptr) << out.str();
  ASSERT_EQ(set->GetLayer(0)->GetFeatureCount(), 1);
  std::unique_ptr<OGRFeature> f(set->GetLayer(0)->GetNextFeature());
  OGREnvelope box;
  f->GetGeometryRef()->getEnvelope(&box);
  GDALClose(set);
  EXPECT_NEAR(box.MinX, origin[0] + minX / 1000, 1e-3);
  EXPECT_NEAR(box.MaxX, origin[0] + maxX / 1000, 1e-3);
  EXPECT_NEAR(box.MinY, origin[1] + minY / 1000, 1e-3);
  EXPECT_NEAR(box.MaxY, origin[1] + maxY / 1000, 1e-3);
  // The drawing keeps its graticule, boundary unchanged.
  const auto after = corners(pathOf(handle));
  ASSERT_EQ(after.size(), drawn.size());
  for (size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_NEAR(after[i].first, drawn[i].first, 1e-6) << i;
    EXPECT_NEAR(after[i].second, drawn[i].second, 1e-6) << i;
  }
  EXPECT_TRUE(violations.empty()) << (violations.empty() ? "" : violations.front());
  std::error_code error;
  std::filesystem::remove_all(base, error);
}

}  // namespace

namespace {

// The sizes of the graticule's texts: labels over cells narrower than the
// document's text size take the cell's width (the first row's first step),
// and the message that stands in for a grid with no spacing is sized to
// twice the boundary's width over its longest line.
TEST_F(PluginTest, TheGraticulesTextsTakeTheirFittingSizes) {
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
  ASSERT_TRUE(RunLines(
      session, out,
      Georeferenced("51.45", "9.0",
                    GraticuleGrid("set 19 0.00000003; set 20 0.00000004; set 26 1; set 27 1", "0 0", "10 10"))));
  const ydhost::Document& doc = host.Doc();
  KDObjectHandle handle = ydhost::LabelledObject(session, "grid");
  ASSERT_NE(handle, nullptr) << out.str();
  const ydhost::Object* grid = doc.Find(ydhost::Document::IdOf(handle));
  ASSERT_NE(grid, nullptr);
  // A meridian step of 0.00000004 degrees is about 2.78 mm here.
  size_t labels = 0;
  for (ydhost::ObjectId m : doc.ListOf(grid->id, ydhost::ListKind::Members)) {
    const auto* o = doc.Find(m);
    if (!o || o->type != ydhost::kTextNode || !o->text || o->text->runs.empty()) continue;
    ++labels;
    EXPECT_NEAR(o->text->runs[0].size, 2.78, 0.02) << std::string(o->text->chars.begin(), o->text->chars.end());
  }
  EXPECT_GT(labels, 4u);
  ASSERT_EQ(session.RunLine("param grid lat_majLines 0"), 0) << out.str();
  ASSERT_EQ(session.RunLine("recalc grid"), 0) << out.str();
  grid = doc.Find(ydhost::Document::IdOf(handle));
  ASSERT_NE(grid, nullptr);
  auto pathOf = host.Routines().Get<YDFC::Routines::Info::GetCustomObjectPath>();
  const ydhost::Object* path = doc.Find(ydhost::Document::IdOf(pathOf(handle)));
  ASSERT_NE(path, nullptr);
  double minX = 1e300, maxX = -1e300;
  for (const auto& v : path->verts) minX = std::min(minX, v.pt.x), maxX = std::max(maxX, v.pt.x);
  size_t messages = 0;
  for (ydhost::ObjectId m : doc.ListOf(grid->id, ydhost::ListKind::Members)) {
    const auto* o = doc.Find(m);
    if (!o || o->type != ydhost::kTextNode || !o->text || o->text->runs.empty()) continue;
    ++messages;
    const std::u16string& chars = o->text->chars;
    const size_t cut = chars.find(u'\r');
    ASSERT_NE(cut, std::u16string::npos);
    const size_t longest = std::max(cut, chars.size() - cut - 1);
    EXPECT_NEAR(o->text->runs[0].size, 2 * (maxX - minX) / double(longest), 1e-6);
  }
  EXPECT_EQ(messages, 1u);
}

}  // namespace

namespace {

// The great circle's path takes the object's arrowheads (their style, two
// values and the two end flags) on every recalculation.
TEST_F(PluginTest, TheGreatCirclesPathTakesTheObjectsArrowheads) {
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
  ASSERT_TRUE(
      RunLines(session, out,
               Georeferenced("51.45", "9.0",
                             {std::string("tool GreatCircleTool"), std::string("tool-click 0 0"),
                              std::string("tool-click 100000 50000"), std::string("tool-complete as circle")})));
  KDObjectHandle circle = ydhost::LabelledObject(session, "circle");
  ASSERT_NE(circle, nullptr) << out.str();
  auto set = host.Routines().Get<YDFC::Routines::Info::SetArrowHeads>();
  ASSERT_NE(set, nullptr);
  set(circle, 3, 120, 15, false, true);
  ASSERT_EQ(session.RunLine("recalc circle"), 0) << out.str();
  const ydhost::Document& doc = host.Doc();
  const ydhost::Object* object = doc.Find(ydhost::Document::IdOf(circle));
  ASSERT_NE(object, nullptr);
  size_t paths = 0;
  for (ydhost::ObjectId m : doc.ListOf(object->id, ydhost::ListKind::Members)) {
    const ydhost::Object* o = doc.Find(m);
    if (!o || (o->type != ydhost::kPolygonNode && o->type != ydhost::kPolylineNode)) continue;
    ++paths;
    const ydhost::ArrowHeads a = doc.EffectiveAttributes(*o).arrows;
    EXPECT_EQ(a.style, 3);
    EXPECT_EQ(a.size, 120);
    EXPECT_EQ(a.value3, 15);
    EXPECT_FALSE(a.flag1);
    EXPECT_TRUE(a.flag2);
  }
  EXPECT_EQ(paths, 1u);
}

}  // namespace

namespace {

// The graticule tool's data bar: a longitude typed into field 1 locks the
// cursor's X to where PROJ puts that longitude (at the cursor's latitude);
// releasing the field releases X.
TEST_F(PluginTest, TheGraticuleToolsDataBarLocksATypedLongitude) {
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
  ASSERT_TRUE(RunLines(session, out,
                       Georeferenced("51.45", "9.0",
                                     {std::string("tool GraticuleTool"), std::string("tool-current 100 50"),
                                      std::string("databar type 1 9.001"), std::string("custombars")})));
  const std::string shown = out.str();
  const size_t at = shown.find("lock 6812 = ");
  ASSERT_NE(at, std::string::npos) << shown;
  const double x = std::atof(shown.c_str() + at + 12);
  auto origin = Numbers("echo '51.45 9.0' | cs2cs -f %.6f EPSG:4326 EPSG:25832");
  auto typed = Numbers("echo '51.45 9.001' | cs2cs -f %.6f EPSG:4326 EPSG:25832");
  ASSERT_GE(origin.size(), 2u);
  ASSERT_GE(typed.size(), 2u);
  EXPECT_NEAR(x, (typed[0] - origin[0]) * 1000, 1.0);
  EXPECT_NE(shown.find("1 Lon = 9.001 (locked)"), std::string::npos) << shown;
  EXPECT_EQ(shown.find("lock 6813"), std::string::npos) << shown;
  out.str("");
  ASSERT_EQ(session.RunLine("databar clear 1"), 0);
  ASSERT_EQ(session.RunLine("custombars"), 0);
  EXPECT_EQ(out.str().find("lock 6812"), std::string::npos) << out.str();
  // The document is georeferenced anew while the tool stays: the bar
  // converts with the new georeferencing.
  out.str("");
  ASSERT_TRUE(RunLines(session, out,
                       {"dialog-script for Georeferencing click 31; set 9 48.1; set 14 11.0; ok",
                        "menu DocEditGISSettings", "tool-current 100 50", "databar type 1 11.001", "custombars"}));
  const std::string again = out.str();
  const size_t moved = again.find("lock 6812 = ");
  ASSERT_NE(moved, std::string::npos) << again;
  // The cursor's latitude with the typed longitude, where PROJ puts it.
  auto newOrigin = Numbers("echo '48.1 11.0' | cs2cs -f %.6f EPSG:4326 EPSG:25832");
  ASSERT_GE(newOrigin.size(), 2u);
  std::ostringstream cursor;
  cursor.precision(12);
  cursor << "echo '" << newOrigin[0] + 0.1 << " " << newOrigin[1] + 0.05
         << "' | cs2cs -f %.10f EPSG:25832 EPSG:4326";
  auto geo = Numbers(cursor.str());
  ASSERT_GE(geo.size(), 2u);
  std::ostringstream typedAt;
  typedAt.precision(12);
  typedAt << "echo '" << geo[0] << " 11.001' | cs2cs -f %.6f EPSG:4326 EPSG:25832";
  auto newTyped = Numbers(typedAt.str());
  ASSERT_GE(newTyped.size(), 2u);
  EXPECT_NEAR(std::atof(again.c_str() + moved + 12), (newTyped[0] - newOrigin[0]) * 1000, 0.1) << again;
}

// At set-down the graticule tool leaves its rectangle preview to the host.
TEST_F(PluginTest, TheGraticuleToolLeavesItsPreviewAtSetDown) {
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
  ASSERT_TRUE(RunLines(session, out,
                       Georeferenced("51.45", "9.0", {"tool GraticuleTool", "tool-click 0 0", "tool-move 5000 4000"})));
  auto clears = [&] {
    size_t n = 0;
    for (const ydhost::UIFeedback& f : ydhost::ToolState::Of(host).feedback) n += f.op == "feedback clear shapes";
    return n;
  };
  const size_t before = clears();
  ASSERT_EQ(session.RunLine("tool-end"), 0) << out.str();
  EXPECT_EQ(clears(), before) << out.str();
}

}  // namespace

namespace {

// The graticule tool in polygon mode: the host's polygon tool draws the
// boundary (a triangle) and the new graticule's lines all lie inside it.
TEST_F(PluginTest, TheGraticuleToolsPolygonModeClipsTheGridToTheDrawnBoundary) {
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
  ASSERT_TRUE(
      RunLines(session, out,
               Georeferenced("51.45", "9.0",
                             {"tool GraticuleTool",
                              "dialog-script for GraticulePreferences click 18; set 19 0.0002; set 20 0.0003; ok"})));
  for (const std::string& line : {std::string("modebar click 4"), std::string("modebar choose 1 2"),
                                  std::string("tool-click 0 0"), std::string("tool-click 100000 0"),
                                  std::string("tool-click 50000 80000"), std::string("tool-complete as tri")}) {
    ASSERT_EQ(session.RunLine(line), 0) << line << "\n" << out.str();
    // The vertex modes and the fillet button (groups 2 and 3) only for a
    // drawn boundary.
    if (line == "modebar click 4" || line == "modebar choose 1 2")
      for (int16_t group : {2, 3}) EXPECT_EQ(ydhost::ModeGroupEnabled(group), line == "modebar choose 1 2" ? 1 : 0) << line;
  }
  const ydhost::Document& doc = host.Doc();
  const ydhost::Object* tri = doc.Find(ydhost::Document::IdOf(ydhost::LabelledObject(session, "tri")));
  ASSERT_NE(tri, nullptr) << out.str();
  ASSERT_EQ(tri->type, ydhost::kParametricNode);
  // Inside the triangle (0,0) (100 m,0) (50 m,80 m), within 1 mm.
  auto inside = [](double x, double y) {
    return y >= -1 && 0.8 * x - 0.5 * y >= -1 && 0.8 * (100000 - x) - 0.5 * y >= -1;
  };
  size_t lines = 0;
  for (ydhost::ObjectId m : doc.ListOf(tri->id, ydhost::ListKind::Members)) {
    const auto* o = doc.Find(m);
    if (!o || o->type != ydhost::kPolygonNode || o->closed) continue;
    ++lines;
    for (const auto& v : o->verts) EXPECT_TRUE(inside(v.pt.x, v.pt.y)) << v.pt.x << " " << v.pt.y;
  }
  EXPECT_GT(lines, 6u);
}

// A boundary of two points (a line) still has an extent: the grid is drawn
// around it and the path becomes the grid's rectangle. A vertical line with
// no spacing has a box of no width, and the message takes that width and
// the size it gives.
TEST_F(PluginTest, AGraticuleDrawnAsALineFillsTheGridAroundIt) {
  struct Case {
    const char* preferences;
    const char* first;
    const char* second;
    bool grid;
  } cases[] = {{"set 19 0.0002; set 20 0.0003", "tool-click 1000 10000", "tool-click 101000 10000", true},
               {"set 19 0; set 20 0.0003", "tool-click 1000 1000", "tool-click 1000 80000", false}};
  for (const Case& c : cases) {
    std::ostringstream out;
    ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
    ASSERT_TRUE(RunLines(session, out,
                         Georeferenced("51.45", "9.0",
                                       {"tool GraticuleTool",
                                        std::string("dialog-script for GraticulePreferences click 18; ") +
                                            c.preferences + "; ok",
                                        "modebar click 4", "modebar choose 1 2", c.first, c.second,
                                        "tool-complete as line"})))
        << c.second;
    const ydhost::Document& doc = host.Doc();
    KDObjectHandle handle = ydhost::LabelledObject(session, "line");
    ASSERT_NE(handle, nullptr) << out.str();
    const ydhost::Object* line = doc.Find(ydhost::Document::IdOf(handle));
    ASSERT_NE(line, nullptr);
    size_t lines = 0, messages = 0;
    for (ydhost::ObjectId m : doc.ListOf(line->id, ydhost::ListKind::Members)) {
      const auto* o = doc.Find(m);
      if (o && o->type == ydhost::kPolygonNode && !o->closed) ++lines;
      if (!o || o->type != ydhost::kTextNode || !o->text) continue;
      const std::string t(o->text->chars.begin(), o->text->chars.end());
      EXPECT_EQ(t.find("The grid cannot be placed on the earth."), std::string::npos) << c.second;
      if (t.rfind("The grid spacing must be greater than zero.", 0) != 0) continue;
      ++messages;
      EXPECT_EQ(o->text->value541, 0) << c.second;
    }
    // The size is asked for the box's width even when it is none (the host
    // then keeps the text's own size).
    size_t sized = 0;
    for (const ydhost::CallRecord& r : host.Log().Records())
      if (r.channel == "isdk" && r.module.find("GIS") != std::string::npos &&
          r.name == "ISDK::LengthToMessageTextSize")
        ++sized;
    EXPECT_EQ(sized, c.grid ? 0u : 1u) << c.second;
    host.Log().Clear();
    auto pathOf = host.Routines().Get<YDFC::Routines::Info::GetCustomObjectPath>();
    const ydhost::Object* path = doc.Find(ydhost::Document::IdOf(pathOf(handle)));
    ASSERT_NE(path, nullptr);
    if (c.grid) {
      EXPECT_GT(lines, 4u) << out.str();
      EXPECT_EQ(path->verts.size(), 4u);
      EXPECT_EQ(messages, 0u);
    } else {
      EXPECT_EQ(messages, 1u) << out.str();
    }
  }
}

// What the host learns of the three objects' parameters: names, kinds,
// display names, defaults and choices in table order. Two graticule rows
// show each other's display keys, and the render function is a choice
// parameter whose choices the object fills itself.
TEST_F(PluginTest, TheObjectsDeclareTheirParametersFromTheirTables) {
  auto& ext = ydhost::Extensions::Of(host);
  struct Row {
    const char* name;
    int32_t kind;
    const char* display;
    const char* defaultText;  // metric document
    std::vector<std::pair<const char*, const char*>> choices;
  };
  struct Object {
    const char* classID;
    std::vector<Row> rows;
  };
  const Object objects[] = {
      {"{AFC4E3A3-191B-4EFA-AB55-FBB3FA9E2E3F}",
       {{"_ResetLock", 2, "", "false", {}},
        {"ServerURL", 4, "", nullptr, {}},
        {"ServiceName", 4, "Service", "World_Imagery", {}},
        {"ServiceType", 4, "Service Type", "MapServer", {}},
        {"ServiceRenderFunc", 8, "Render Function", "0", {}},
        {"AutoResolution", 2, "Automatic Resolution", "false", {}},
        {"Resolution", 1, "Resolution", "1024", {}},
        {"CompressionQuality", 1, "Compression Quality", "72", {}},
        {"MinWidthForScaleUp", 3, "", "609600", {}},
        {"ShowBounds", 2, "Show Bounds", "TRUE", {}},
        {"StoreGeoimage", 2, "", "FALSE", {}}}},
      {"{0D80FE86-20A9-404E-8370-5BBBFBE8BDC8}",
       {{"_ResetLock", 2, "", "TRUE", {}},
        {"__ver", 1, "", "0", {}},
        {"startAtAng", 2, "", "TRUE", {}},
        {"lat_min", 3, "Start Latitude", "0", {}},
        {"lon_min", 3, "Start Longitude", "0", {}},
        {"spacingAng", 2, "", "FALSE", {}},
        {"lat_majLines", 3, "Latitude Spacing", "0", {}},
        {"lon_majLines", 3, "Major Line Every (Latitude)", "0", {}},
        {"lat_minLineSpac", 1, "Longitude Spacing", "0", {}},
        {"lon_minLineSpac", 1, "Major Line Every (Longitude)", "0", {}},
        {"lat_max", 20, "", "0", {}},
        {"lon_max", 20, "", "0", {}},
        {"labelStyle", 8, "Label Style", "deg_min", {{"deg_min", "Degrees and Minutes"}, {"dec_deg", "Decimal Degrees"}}},
        {"labelPrecision", 8, "Label Precision", "d000000",
         {{"d00", "0.00"},
          {"d000", "0.000"},
          {"d0000", "0.0000"},
          {"d00000", "0.00000"},
          {"d000000", "0.000000"},
          {"d0000000", "0.0000000"},
          {"d00000000", "0.00000000"}}},
        {"labelMin", 2, "Label Grid Lines", "FALSE", {}},
        {"minPenClrValue", 4, "Grid Line Color", "", {}},
        {"minLineStyle", 1, "Grid Line Style", "2", {}},
        {"minLineWeight", 1, "Grid Line Weight", "2", {}},
        {"labelMaj", 2, "Label Major Lines", "TRUE", {}},
        {"majPenClrValue", 4, "Major Line Color", "", {}},
        {"majLineStyle", 1, "Major Line Style", "2", {}},
        {"majLineWeight", 1, "Major Line Weight", "-6", {}}}},
      {"{375ADCD8-3F7C-48B4-A383-72BA4A8EA1E5}",
       {{"Show Distance", 2, "Show Distance", "True", {}},
        {"Distance Unit", 8, "Distance Unit", "kDistance_Feet",
         {{"kDistance_Feet", "Feet"},
          {"kDistance_Miles", "Miles"},
          {"kDistance_NauticalMiles", "Nautical Miles"},
          {"kDistance_Meters", "Meters"},
          {"kDistance_Kilometers", "Kilometers"}}},
        {"Show Angle", 2, "Show Angle", "True", {}},
        {"Angle Format", 8, "Angle Format", "kAngle_Azimuth", {{"kAngle_Azimuth", "Azimuth"}, {"kAngle_Bearing", "Bearing"}}},
        {"Reverse", 2, "Reverse", "False", {}},
        {"LineLength", 7, "Line Length", "0", {}},
        {"Distance Value", 14, "Distance", "0", {}},
        {"Angle Value", 14, "Angle", "0", {}}}},
  };
  for (const Object& object : objects) {
    SCOPED_TRACE(object.classID);
    auto* entry = ext.Extension(YDIID::FromString(object.classID));
    ASSERT_NE(entry, nullptr);
    std::vector<ydhost::Extensions::Parameter> params;
    ASSERT_TRUE(ext.ReadParameters(*entry, params));
    ASSERT_EQ(params.size(), object.rows.size());
    for (size_t i = 0; i < params.size(); ++i) {
      const Row& row = object.rows[i];
      SCOPED_TRACE(row.name);
      EXPECT_EQ(ydhost::ToUtf8(params[i].name), row.name);
      EXPECT_EQ(params[i].fieldType, row.kind);
      EXPECT_EQ(ydhost::ToUtf8(params[i].localizedName), row.display);
      if (row.defaultText)
        EXPECT_EQ(ydhost::ToUtf8(params[i].defaultText), row.defaultText);
      else
        EXPECT_FALSE(params[i].defaultText.empty());  // the map-server setting
      ASSERT_EQ(params[i].choices.size(), row.choices.size());
      for (size_t c = 0; c < row.choices.size(); ++c) {
        EXPECT_EQ(ydhost::ToUtf8(params[i].choices[c].first), row.choices[c].first);
        EXPECT_EQ(ydhost::ToUtf8(params[i].choices[c].second), row.choices[c].second);
      }
    }
  }
  EXPECT_TRUE(violations.empty());
}

}  // namespace

