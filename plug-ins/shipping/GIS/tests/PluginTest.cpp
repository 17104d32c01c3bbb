// The real GIS.so loaded by the host: its registration, and the import of a
// shapefile from its menu commands as a user does it, undone at the end.
#include <gtest/gtest.h>

#include "HostServices.h"
#include "ydhost/Document.h"
#include "ydhost/Choosers.h"
#include "ydhost/Host.h"
#include "ydhost/Meshes.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"

#include <filesystem>
#include <sstream>
#include <unistd.h>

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
  ASSERT_EQ(regs.size(), 4u);
  EXPECT_EQ(regs[0].classID, YDIID::FromString("{12F7D55E-5CA3-4118-A3A2-063C47BAA261}"));
  EXPECT_EQ(regs[1].classID, YDIID::FromString("{E1B6847A-C114-49D3-AF63-2AACDFF512CE}"));
  EXPECT_EQ(regs[2].kind, IID_ExtensionKindDataTranslate);
  EXPECT_TRUE(regs[3].provider);
  // An unknown class: refused, and the caller's pointer left as it was.
  IYDUnknown* made = nullptr;
  ASSERT_EQ(host.Entry(module, -4, regs[0].classID, made), 0);
  ASSERT_NE(made, nullptr);
  IYDUnknown* object = made;
  EXPECT_EQ(host.Entry(module, -4, YDIID::FromString("{00000000-1111-2222-3333-444444444444}"), object), 12);
  EXPECT_EQ(object, made);
  // An object is deleted only by its own class: the other menu's identifier
  // is refused and the object stays (the right one then deletes it).
  if (host.Entry(module, -5, regs[1].classID, object) == 12)
    EXPECT_EQ(host.Entry(module, -5, regs[0].classID, object), 0);
  else
    ADD_FAILURE() << "deleted by another class's identifier";
  EXPECT_TRUE(violations.empty());
}

TEST_F(PluginTest, GeoreferencesTheDocumentAndImportsAShapefileThenUndoes) {
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
  const std::string shapefile = std::string(YD_TEST_DATA_DIR) + "/shp/parcels.shp";
  for (const std::string& line : {
           std::string("dialog-script for CRSLookup set 5 25832; lbselect 7 0; ok"),
           std::string("dialog-script for Georeferencing click 31; set 9 51.4; set 14 7.0; ok"),
           std::string("menu DocEditGISSettings"), "choose-file " + shapefile,
           std::string("dialog-script for ImportShapefile set 5 Parcels; ok"), std::string("menu MenuImportShape")})
    ASSERT_EQ(session.RunLine(line), 0) << line << "\n" << out.str();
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

// A shapefile that does not exist: the import says the file could not be
// opened (its error dialog runs, so an unscripted strict session fails) and
// leaves the document as it was.
TEST_F(PluginTest, ImportingAMissingShapefileSaysSo) {
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
  const std::string missing = std::string(YD_TEST_DATA_DIR) + "/shp/missing.shp";
  size_t layers = Count(ydhost::kLayerNode);
  for (const std::string& line : {"choose-file " + missing, std::string("menu MenuImportShape")})
    ASSERT_EQ(session.RunLine(line), 0) << line << "\n" << out.str();
  EXPECT_EQ(Count(ydhost::kLayerNode), layers);
  ASSERT_EQ(violations.size(), 1u);
  EXPECT_NE(violations[0].find("GISSupportImportShapefilesError"), std::string::npos) << violations[0];
}

}  // namespace
