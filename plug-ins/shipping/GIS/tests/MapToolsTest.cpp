// The map tools of the real GIS.so driven as the host drives them, over a
// document georeferenced in ETRS89 / UTM 32N with its origin at 51.45 N,
// 9.0 E: the geolocate tool's click, drag and turn against PROJ's own cs2cs,
// each one undo step; the stake tool's stakes where they were clicked, at
// their elevation, labelled with their latitude and longitude.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "HostServices.h"
#include "IGISSupport.h"
#include "ISDK.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"

namespace {

std::vector<double> Numbers(const std::string& command) {
  std::vector<double> out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    double v;
    while (fscanf(pipe, "%lf", &v) == 1) out.push_back(v);
    pclose(pipe);
  }
  return out;
}

// The latitude and longitude of a drawing point (millimetres from the
// origin at 51.45 N, 9.0 E in EPSG:25832, north up), by cs2cs.
std::pair<double, double> Geographic(double x, double y) {
  auto origin = Numbers("echo '51.45 9.0' | cs2cs -f %.6f EPSG:4326 EPSG:25832");
  if (origin.size() < 2) return {0, 0};
  std::ostringstream command;
  command.precision(12);
  command << "echo '" << origin[0] + x / 1000 << " " << origin[1] + y / 1000
          << "' | cs2cs -f %.10f EPSG:25832 EPSG:4326";
  auto geo = Numbers(command.str());
  return geo.size() >= 2 ? std::make_pair(geo[0], geo[1]) : std::make_pair(0.0, 0.0);
}

class MapToolsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host.SetStrict(true);
    host.SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
    std::string error;
    module = host.Load(std::string(YD_PLUGIN_DIR) + "/GIS.so", &error);
    ASSERT_NE(module, nullptr) << error;
    session = std::make_unique<ydhost::Session>(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
    Run({"dialog-script for CRSLookup set 5 25832; lbselect 7 0; ok",
         "dialog-script for Georeferencing click 31; set 9 51.45; set 14 9.0; ok", "menu DocEditGISSettings"});
  }
  void Run(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) ASSERT_EQ(session->RunLine(line), 0) << line << "\n" << out.str();
  }
  // The document's georeferencing origin and angle to north, through the
  // module's georeferencing service.
  struct Origin {
    double lat = 0, lon = 0, north = 0;
  };
  Origin DocumentOrigin() {
    Origin o;
    void* found = nullptr;
    if (host.Query(IID_IGISSupport, &found) != 0 || !found) {
      ADD_FAILURE() << "no georeferencing service";
      return o;
    }
    auto* gis = static_cast<Yardlow::Extension::IGISSupport*>(found);
    EXPECT_EQ(gis->GetGISOrigin(o.lat, o.lon, o.north, true), 0);
    gis->Release();
    return o;
  }
  std::vector<const ydhost::Object*> Stakes() {
    std::vector<const ydhost::Object*> found;
    const ydhost::Document& doc = host.Doc();
    for (size_t id = 1; id < doc.SlotCount(); ++id) {
      const ydhost::Object* o = doc.Find(ydhost::ObjectId(id));
      if (!o || o->type != ydhost::kParametricNode || o->links.list == ydhost::ListKind::None) continue;
      const ydhost::Object* format = doc.Find(o->definition);
      if (format && format->name == u"Stake Object") found.push_back(o);
    }
    return found;
  }
  std::u16string LabelOf(const ydhost::Object& stake) {
    for (ydhost::ObjectId m : host.Doc().ListOf(stake.id, ydhost::ListKind::Members))
      if (const ydhost::Object* t = host.Doc().Find(m); t && t->type == ydhost::kTextNode) return t->text;
    return {};
  }

  ydhost::Host host{YD_RESOURCE_DIR};
  ydhost::Module* module = nullptr;
  std::vector<std::string> violations;
  std::ostringstream out;
  std::unique_ptr<ydhost::Session> session;
};

// A click makes the map place under it the drawing origin (where cs2cs puts
// that point), the view follows so the place stays on screen, "UseOrigin"
// is on; one undo puts the origin back.
TEST_F(MapToolsTest, AGeolocateClickMakesTheClickedPlaceTheOrigin) {
  const Origin before = DocumentOrigin();
  EXPECT_NEAR(before.lat, 51.45, 1e-9);
  Run({"tool GeolocateTool", "tool-click 30000 20000", "tool-complete"});
  const auto expected = Geographic(30000, 20000);
  const Origin after = DocumentOrigin();
  EXPECT_NEAR(after.lat, expected.first, 1e-8);
  EXPECT_NEAR(after.lon, expected.second, 1e-8);
  EXPECT_NEAR(after.north, before.north, 1e-12);
  Run({"undo"});
  const Origin undone = DocumentOrigin();
  EXPECT_NEAR(undone.lat, 51.45, 1e-9);
  EXPECT_NEAR(undone.lon, 9.0, 1e-9);
  EXPECT_TRUE(violations.empty()) << violations.front();
}

// A drag from (10 m, 0) to the origin: the origin takes the place that
// (10 m, 0) had, east of the old one, not west.
TEST_F(MapToolsTest, AGeolocateDragMovesTheOriginToThePlaceDraggedOntoIt) {
  Run({"tool GeolocateTool", "tool-click 10000 0", "tool-click 0 0", "tool-complete"});
  const auto expected = Geographic(10000, 0);
  const Origin after = DocumentOrigin();
  EXPECT_NEAR(after.lat, expected.first, 1e-8);
  EXPECT_NEAR(after.lon, expected.second, 1e-8);
  EXPECT_GT(after.lon, 9.0);
}

// Rotate: three clicks (centre, start, end direction). About the origin the
// origin keeps its place and north turns by start - end (350 to 10 degrees
// adds 340, no wrapping); about another centre the origin moves to where
// the turn takes the old one.
TEST_F(MapToolsTest, GeolocateRotateTurnsNorthAboutTheCentre) {
  const Origin before = DocumentOrigin();
  Run({"tool GeolocateTool", "modebar choose 1 2", "tool-click 0 0",
       "tool-click " + std::to_string(10000 * std::cos(350 * M_PI / 180)) + " " +
           std::to_string(10000 * std::sin(350 * M_PI / 180)),
       "tool-click " + std::to_string(10000 * std::cos(10 * M_PI / 180)) + " " +
           std::to_string(10000 * std::sin(10 * M_PI / 180)),
       "tool-complete"});
  Origin after = DocumentOrigin();
  EXPECT_NEAR(after.north, before.north + 340, 1e-4);
  EXPECT_NEAR(after.lat, 51.45, 1e-9);
  EXPECT_NEAR(after.lon, 9.0, 1e-9);
  Run({"undo"});
  // Centre (10 m, 0), start east, end north: a turn of -90 degrees; the
  // document origin turned about the centre by +90 lands on (10 m, -10 m).
  Run({"tool-click 10000 0", "tool-click 20000 0", "tool-click 10000 10000", "tool-complete"});
  after = DocumentOrigin();
  const auto expected = Geographic(10000, -10000);
  EXPECT_NEAR(after.north, before.north - 90, 1e-9);
  EXPECT_NEAR(after.lat, expected.first, 1e-8);
  EXPECT_NEAR(after.lon, expected.second, 1e-8);
}

// The first stake of a document: the object's default dialog shows the
// tool's four defaults; after OK the tool record holds them and the stake
// stands at the click, labelled with its latitude and longitude to eight
// decimals (cs2cs), at the typed elevation above the clicked Z.
TEST_F(MapToolsTest, TheFirstStakeShowsTheDefaultsAndLandsAtTheClick) {
  Run({"tool GISStakeTool", "modebar edit 4 250", "dialog-script for ObjectDefaults ok", "tool-click 40000 -30000 20",
       "tool-complete"});
  const auto stakes = Stakes();
  ASSERT_EQ(stakes.size(), 1u) << out.str();
  EXPECT_NEAR(stakes[0]->location.x, 40000, 1e-6);
  EXPECT_NEAR(stakes[0]->location.y, -30000, 1e-6);
  EXPECT_NEAR(stakes[0]->location.z, 270, 1e-6);
  const auto geo = Geographic(40000, -30000);
  char expected[128];
  std::snprintf(expected, sizeof expected, "N %.8f E %.8f", geo.first, geo.second);
  EXPECT_EQ(ydhost::ToUtf8(LabelOf(*stakes[0])), expected);
  const ydhost::Object* record = host.Doc().Find(host.Doc().FindNamed(u"HRX_GISStakeTool"));
  ASSERT_NE(record, nullptr);
  ASSERT_TRUE(record->format);
  ASSERT_EQ(record->format->fields.size(), 4u);
  EXPECT_EQ(record->format->fields[0].defaultValue.text, u"Use as 2D graphic only");
  EXPECT_EQ(record->format->fields[3].defaultValue.text, u"0.00000000");
  // The object type keeps its own defaults outside the tool.
  const ydhost::Object* type = host.Doc().Find(host.Doc().FindNamed(u"Stake Object"));
  ASSERT_NE(type, nullptr);
  for (const auto& f : type->format->fields)
    if (f.name == u"CoordinatePrecA") EXPECT_EQ(f.defaultValue.text, u"0.00");
  // One undo takes the stake away.
  Run({"undo"});
  EXPECT_TRUE(Stakes().empty());
}

// Cancelling the first-use dialog places nothing and leaves no record.
TEST_F(MapToolsTest, CancellingTheFirstStakesDefaultsPlacesNothing) {
  Run({"tool GISStakeTool", "dialog-script for ObjectDefaults cancel", "tool-click 1000 1000", "tool-complete"});
  EXPECT_TRUE(Stakes().empty());
  EXPECT_EQ(host.Doc().FindNamed(u"HRX_GISStakeTool"), ydhost::ObjectId(0));
}

// One stake at every clicked point, each at its own click and elevation; an
// absolute elevation puts every stake at it whatever Z was clicked.
TEST_F(MapToolsTest, EveryClickedPointGetsItsStake) {
  Run({"tool GISStakeTool", "modebar choose 1 2", "modebar edit 4 100", "dialog-script for ObjectDefaults ok",
       "tool-click 0 0 20", "tool-click 10000 0 -5", "tool-click 10000 10000 0", "tool-complete"});
  auto stakes = Stakes();
  ASSERT_EQ(stakes.size(), 3u) << out.str();
  const double expected[3][3] = {{0, 0, 120}, {10000, 0, 95}, {10000, 10000, 100}};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(stakes[i]->location.x, expected[i][0], 1e-6) << i;
    EXPECT_NEAR(stakes[i]->location.y, expected[i][1], 1e-6) << i;
    EXPECT_NEAR(stakes[i]->location.z, expected[i][2], 1e-6) << i;
  }
  // Absolute: host variable 476 on.
  const uint8_t on = 1;
  (*host.SDK().Get<YDFC::SDKOps::SetHostVariable>())(476, &on);
  Run({"tool-click 5000 5000 20", "tool-complete"});
  stakes = Stakes();
  ASSERT_EQ(stakes.size(), 4u);
  EXPECT_NEAR(stakes[3]->location.z, 100, 1e-6);
}

// An unreadable elevation keeps the last one (shown again in the field); a
// number is kept in the saved setting to three decimals.
TEST_F(MapToolsTest, TheStakeElevationFieldKeepsOnlyNumbers) {
  Run({"tool GISStakeTool", "modebar edit 4 12.5", "setting StakeTool ElevationTextEdit"});
  EXPECT_NE(out.str().find("12.500"), std::string::npos) << out.str();
  Run({"modebar edit 4 abc", "dialog-script for ObjectDefaults ok", "tool-click 0 0 0", "tool-complete"});
  const auto stakes = Stakes();
  ASSERT_EQ(stakes.size(), 1u);
  EXPECT_NEAR(stakes[0]->location.z, 12.5, 1e-9);
}

}  // namespace
