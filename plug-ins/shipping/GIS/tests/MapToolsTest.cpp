// The map tools of the real GIS.so driven as the host drives them, over a
// document georeferenced in ETRS89 / UTM 32N with its origin at 51.45 N,
// 9.0 E: the geolocate tool's click, drag and turn against PROJ's own cs2cs,
// each one undo step; the stake tool's stakes where they were clicked, at
// their elevation, labelled with their latitude and longitude.
#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "GISTest.h"
#include "HostServices.h"
#include "IGISSupport.h"
#include "ISDK.h"
#include "HostDrawing.h"
#include "HostRoutines.h"
#include "ydhost/Document.h"
#include "ydhost/Host.h"
#include "ydhost/HostLog.h"
#include "ydhost/Meshes.h"
#include "ydhost/Providers.h"
#include "ydhost/ProvidersWidgets.h"
#include "ydhost/Session.h"
#include "Data/GDALBase.h"
#include "ydhost/Files.h"
#include "ydhost/UI.h"
#include "ydhost/UISearchable.h"
#include "ydhost/UIToolState.h"
#include "ydhost/Progress.h"
#include "ydhost/Resources.h"
#include "ydhost/ScriptEngines.h"
#include "ESRI/BaseMap.h"
#include "ESRI/MapTools.h"
#include "TaggedValueRecord.h"
#include "ydhost/ImageObjects.h"
#include "ydhost/TypeProperties.h"
#include "ydhost/Extensions.h"
#include "IExtendedProps.h"
#include "IToolFeedbackObjects.h"
#include "IToolOverlay.h"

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

// GeodSolve -i's answer (azimuths, then the distance in metres) between two
// places, with the given number of decimals.
std::vector<double> Geodesic(double lat1, double lon1, double lat2, double lon2, int decimals) {
  std::ostringstream command;
  command.precision(12);
  command << "echo '" << lat1 << " " << lon1 << " " << lat2 << " " << lon2 << "' | GeodSolve -i -p " << decimals;
  return Numbers(command.str());
}

// The distance the search dialog shows from a reference place to the
// loopback geocoder's "Kassel" (51.3127 N, 9.4797 E), in kilometres as
// GeodSolve measures it; empty when GeodSolve gives nothing.
std::string KilometresToKassel(double lat, double lon) {
  const auto geod = Geodesic(lat, lon, 51.3127, 9.4797, 6);
  if (geod.size() < 3) return std::string();
  char km[64];
  std::snprintf(km, sizeof km, "%.2f km", geod[2] / 1000);
  return km;
}
// Whether a result row names "Kassel" with that distance.
bool ShowsKasselAt(const std::vector<std::vector<std::string>>& rows, const std::string& km) {
  for (const auto& r : rows)
    if (r.size() > 2 && r[0] == "Kassel" && r[2] == km) return true;
  return false;
}

// The drawing point (millimetres) of a latitude and longitude in the same
// set-up, by cs2cs.
std::pair<double, double> DrawingPoint(double lat, double lon) {
  auto origin = Numbers("echo '51.45 9.0' | cs2cs -f %.6f EPSG:4326 EPSG:25832");
  std::ostringstream command;
  command.precision(12);
  command << "echo '" << lat << " " << lon << "' | cs2cs -f %.6f EPSG:4326 EPSG:25832";
  auto p = Numbers(command.str());
  if (origin.size() < 2 || p.size() < 2) return {0, 0};
  return {(p[0] - origin[0]) * 1000, (p[1] - origin[1]) * 1000};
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
  // The module unloaded with its session, and loaded again into a new one,
  // as a host does between two runs.
  void UnloadModule() {
    session.reset();
    host.Unload(module);
  }
  void LoadModuleAgain() {
    std::string error;
    module = host.Load(std::string(YD_PLUGIN_DIR) + "/GIS.so", &error);
    ASSERT_NE(module, nullptr) << error;
    session = std::make_unique<ydhost::Session>(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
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
  std::vector<const ydhost::Object*> OfType(const char16_t* typeName) {
    std::vector<const ydhost::Object*> found;
    const ydhost::Document& doc = host.Doc();
    for (size_t id = 1; id < doc.SlotCount(); ++id) {
      const ydhost::Object* o = doc.Find(ydhost::ObjectId(id));
      if (!o || o->type != ydhost::kParametricNode || o->links.list == ydhost::ListKind::None) continue;
      const ydhost::Object* format = doc.Find(o->definition);
      if (format && format->name == typeName) found.push_back(o);
    }
    return found;
  }
  // A parameter of a plug-in object.
  const ydhost::FieldValue* ParamOf(const ydhost::Object& o, const char16_t* name) {
    const ydhost::Document& doc = host.Doc();
    const ydhost::Object* format = doc.Find(o.definition);
    if (!format || !format->format) return nullptr;
    for (ydhost::ObjectId id : doc.ListOf(o.id, ydhost::ListKind::Aux)) {
      const ydhost::Object* r = doc.Find(id);
      if (!r || r->type != ydhost::kRecordNode || !r->record || r->definition != o.definition) continue;
      for (size_t i = 0; i < format->format->fields.size() && i < r->record->values.size(); ++i)
        if (format->format->fields[i].name == name) return &r->record->values[i];
    }
    return nullptr;
  }
  // The path of a plug-in object, its vertices in order.
  std::vector<std::pair<double, double>> PathOf(const ydhost::Object& o) {
    std::vector<std::pair<double, double>> out;
    auto path = host.Routines().Get<YDFC::Routines::Info::GetCustomObjectPath>();
    const ydhost::Object* p = path ? host.Doc().Get(path(ydhost::Document::HandleOf(o.id))) : nullptr;
    if (p)
      for (const auto& v : p->verts) out.emplace_back(v.pt.x, v.pt.y);
    return out;
  }
  // The rows of the last dialog's list browser, each row's cells' texts.
  std::vector<std::vector<std::string>> LastList(const std::string& context, int32_t control) {
    std::vector<std::vector<std::string>> rows;
    for (const auto& d : ydhost::UIModel::Of(host).Dialogs()) {
      if (ydhost::ToUtf8(d->context) != context) continue;
      const ydhost::UIControl* c = d->Find(control);
      if (!c || !c->list) continue;
      rows.clear();
      for (const auto& r : c->list->rows) {
        rows.emplace_back();
        for (const auto& cell : r.cells) rows.back().push_back(ydhost::ToUtf8(cell.text));
      }
    }
    return rows;
  }
  // The idle messages go on until the info bar was closed once more (every
  // download answered and shown), at most 30 s: a busy machine may need
  // longer than a fixed count of messages allows.
  void SettleDownloads() {
    const int before = ydhost::Progress(host).bar.ends;
    for (int i = 0; i < 1200 && ydhost::Progress(host).bar.ends == before; ++i) Run({"tool-idle 1 25"});
  }
  // The geolocate tool over a view of 100 m by 62.5 m about the origin, its
  // downloads done: the base map's picture, first in the active layer.
  const ydhost::Object* GeolocateOverTheView() {
    Run({"view-pixels 800 500", "view-world -50000 -31250 50000 31250", "tool GeolocateTool", "tool-hover 0 0"});
    SettleDownloads();
    const ydhost::Document& doc = host.Doc();
    const auto members = doc.ListOf(doc.State().activeLayer, ydhost::ListKind::Members);
    const ydhost::Object* image = members.empty() ? nullptr : doc.Find(members[0]);
    return image && image->type == ydhost::kImageNode ? image : nullptr;
  }
  std::u16string LabelOf(const ydhost::Object& stake) {
    for (ydhost::ObjectId m : host.Doc().ListOf(stake.id, ydhost::ListKind::Members))
      if (const ydhost::Object* t = host.Doc().Find(m); t && t->type == ydhost::kTextNode && t->text) return t->text->chars;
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

// A fresh activation of the geolocate tool tells what it does: its
// information alert carries the sink's name, "ToolInfo" and the module's
// string 15 of its list "144 *" as its further texts.
TEST_F(MapToolsTest, TheGeolocateToolsInformationAlertCarriesItsFurtherTexts) {
  const size_t before = ydhost::UIModel::Of(host).Alerts().size();
  Run({"tool GeolocateTool"});
  const auto& alerts = ydhost::UIModel::Of(host).Alerts();
  ASSERT_EQ(alerts.size(), before + 1);
  const ydhost::UIAlert& info = alerts.back();
  EXPECT_EQ(info.kind, "inform");
  ASSERT_EQ(info.texts.size(), 5u);
  EXPECT_FALSE(info.texts[0].empty());
  EXPECT_EQ(info.texts[2], u"CToolGeoLocate_EventSink");
  EXPECT_EQ(info.texts[3], u"ToolInfo");
  EXPECT_EQ(info.texts[4], u"Do not show this message again");
  EXPECT_EQ(info.flag, 0);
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

// The user origin and the old origin are read as the completion begins,
// before the clicked place is converted: even a click that converts to no
// place on the earth (so that nothing changes) has asked for them first.
TEST_F(MapToolsTest, AGeolocateCompletionReadsTheUserOriginBeforeConverting) {
  Run({"tool GeolocateTool", "tool-click 1e12 1e12"});
  host.Log().Clear();
  const size_t alerts = ydhost::UIModel::Of(host).Alerts().size();
  Run({"tool-complete"});
  ASSERT_EQ(ydhost::UIModel::Of(host).Alerts().size(), alerts + 1);  // the conversion failed
  EXPECT_NEAR(DocumentOrigin().lat, 51.45, 1e-9);
  size_t offset = SIZE_MAX, alert = SIZE_MAX;
  const auto& records = host.Log().Records();
  for (size_t i = 0; i < records.size(); ++i) {
    if (records[i].name == "ISDK::GetUserOriginOffset" && offset == SIZE_MAX) offset = i;
    if (records[i].name == "ISDK::ShowErrorAlert" && alert == SIZE_MAX) alert = i;
  }
  ASSERT_NE(offset, SIZE_MAX);
  EXPECT_LT(offset, alert);
}

// A temporary tool and back: the geolocate tool shows its data bar again as
// it stood and leaves the host's variables alone, even in Rotate with two
// points clicked (where a fresh set-up would hide the bar).
TEST_F(MapToolsTest, AResumedGeolocateToolOnlyShowsItsDataBarAgain) {
  Run({"tool GeolocateTool", "modebar choose 1 2", "tool-click 0 0", "tool-click 10000 0", "tool-suspend"});
  out.str("");
  host.Log().Clear();
  Run({"tool-resume", "custombars"});
  const std::string shown = out.str();
  EXPECT_EQ(shown.find("shown 0\n"), std::string::npos) << shown;
  for (const auto& r : host.Log().Records()) EXPECT_EQ(r.name.find("SetHostVariable"), std::string::npos) << r.name;
  EXPECT_TRUE(violations.empty()) << violations.front();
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
  // The undo tells the base map that the georeference may be back; the
  // running tool reads it again at its next idle turn, which a host gives
  // before the user's next click.
  Run({"undo", "tool-idle"});
  // Centre (10 m, 0), start east, end north: a turn of -90 degrees; the
  // document origin turned about the centre by +90 lands on (10 m, -10 m).
  Run({"tool-click 10000 0", "tool-click 20000 0", "tool-click 10000 10000", "tool-complete"});
  after = DocumentOrigin();
  const auto expected = Geographic(10000, -10000);
  EXPECT_NEAR(after.north, before.north - 90, 1e-9);
  EXPECT_NEAR(after.lat, expected.first, 1e-8);
  EXPECT_NEAR(after.lon, expected.second, 1e-8);
}

// A turn's completion asks the base map for a new picture at once (north
// turned under the same view): the download starts with the completion, not
// with a later change of the view.
TEST_F(MapToolsTest, AGeolocateTurnAsksTheBaseMapForANewPicture) {
  Run({"map-server start", "view-pixels 800 500", "view-world -50000 -31250 50000 31250", "tool GeolocateTool",
       "tool-hover 0 0"});
  const auto settle = [&] {
    const int before = ydhost::Progress(host).bar.ends;
    for (int i = 0; i < 1200 && ydhost::Progress(host).bar.ends == before; ++i) Run({"tool-idle 1 25"});
  };
  settle();
  Run({"modebar choose 1 2", "tool-click 10000 0", "tool-click 20000 0", "tool-click 10000 10000"});
  const int begun = ydhost::Progress(host).bar.begins;
  Run({"tool-complete"});
  EXPECT_EQ(ydhost::Progress(host).bar.begins, begun + 1);
  settle();
  // The new picture is laid out in the georeferencing the turn stored: the
  // image object turns with north.
  const ydhost::Document& doc = host.Doc();
  const auto members = doc.ListOf(doc.State().activeLayer, ydhost::ListKind::Members);
  ASSERT_FALSE(members.empty());
  const ydhost::Object* image = doc.Find(members[0]);
  ASSERT_TRUE(image && image->type == ydhost::kImageNode);
  TransformMatrix m{};
  host.SDK().Get<YDFC::SDKOps::GetObjectMatrix>()->operator()(ydhost::Document::HandleOf(image->id), m);
  const double north = DocumentOrigin().north * M_PI / 180;
  EXPECT_NEAR(m.mat[0][0], std::cos(north), 1e-9);
  EXPECT_NEAR(std::fabs(m.mat[0][1]), std::fabs(std::sin(north)), 1e-9);
  EXPECT_GT(std::fabs(m.mat[0][1]), 0.5);
  Run({"map-server stop"});
}

// The search dialog and the base map: the search keeps the map's service (a
// search that changed nothing asks nothing); a cancelled search whose shown
// place moved the view puts the view back, asks for its picture anew and
// takes the place's marker away; a
// place taken as the origin asks for the picture of the view now centred on
// it.
TEST_F(MapToolsTest, TheSearchAsksTheBaseMapAnewWhenItLeavesAnotherView) {
  Run({"map-server start", "view-pixels 800 500", "view-world -50000 -31250 50000 31250", "tool GeolocateTool",
       "tool-hover 0 0"});
  const auto begins = [&] { return ydhost::Progress(host).bar.begins; };
  const auto view = [&] { return host.Doc().State().viewRect; };
  // The first picture in place.
  const auto settle = [&] {
    const int ended = ydhost::Progress(host).bar.ends;
    for (int i = 0; i < 1200 && ydhost::Progress(host).bar.ends == ended; ++i) Run({"tool-idle 1 25"});
  };
  settle();
  int before = begins();
  Run({"dialog-script for SearchForLocation set 5 \"48.2 16.37\"; click 6; cancel", "modebar click 2"});
  EXPECT_EQ(begins(), before);
  // Shown (one picture for the place), then put back (one for the view).
  before = begins();
  Run({"dialog-script for SearchForLocation set 5 \"48.2 16.37\"; click 6; lbselect 8 0; cancel", "modebar click 2"});
  EXPECT_EQ(begins(), before + 2);
  EXPECT_NEAR(view().left, -50000, 1e-6);
  EXPECT_NEAR(view().top, 31250, 1e-6);
  // The shown place's marker goes with the dialog (the map picture stays).
  out.str("");
  Run({"tool-overlay"});
  EXPECT_NE(out.str().find("overlay 0 "), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("overlay 1 "), std::string::npos) << out.str();
  before = begins();
  Run({"dialog-script for SearchForLocation set 5 \"48.2 16.37\"; click 6; lbselect 8 0; click 16; ok",
       "modebar click 2"});
  EXPECT_EQ(begins(), before + 2);
  EXPECT_NEAR(DocumentOrigin().lat, 48.2, 1e-9);
  EXPECT_NEAR(view().left + view().right, 0, 1e-6);
  EXPECT_NEAR(view().top + view().bottom, 0, 1e-6);
  // The overlay's pictures end with the tool.
  Run({"tool-end"});
  out.str("");
  Run({"tool-overlay"});
  EXPECT_EQ(out.str().find("overlay "), std::string::npos) << out.str();
  Run({"map-server stop"});
}

// A layer with a georeferencing of its own that follows the document's takes
// the new origin, and its objects keep their places on the earth: after a
// click at (30 m, 20 m) its outline lies 30 m west and 20 m south of where
// it was drawn. A layer without a record of its own keeps its outline where
// it is in the drawing (the earth moved under it).
TEST_F(MapToolsTest, AFollowingLayersObjectsKeepTheirPlacesOnTheEarth) {
  Run({"new-layer plan", "active-layer plan", "poly moved 5000 3000 9000 3000 9000 7000", "new-layer base",
       "active-layer base", "poly kept 5000 3000 9000 3000 9000 7000"});
  auto& named = ydhost::Extensions::Of(host).named;
  void* found = nullptr;
  ASSERT_EQ(host.Query(IID_IGISSupport, &found), 0);
  auto* gis = static_cast<Yardlow::Extension::IGISSupport*>(found);
  ASSERT_EQ(gis->SetGISLayer(named["plan"]), 0);
  ASSERT_EQ(gis->SetUseDoc(true, true), 0);
  gis->Release();
  Run({"tool GeolocateTool", "tool-click 30000 20000", "tool-complete"});
  const ydhost::Object* moved = host.Doc().Get(named["moved"]);
  const ydhost::Object* kept = host.Doc().Get(named["kept"]);
  gistest::ExpectCarriedByTheGeolocateClick(moved, kept);
  // The layer's own record took the new origin.
  ASSERT_EQ(host.Query(IID_IGISSupport, &found), 0);
  gis = static_cast<Yardlow::Extension::IGISSupport*>(found);
  gis->SetGISLayer(named["plan"]);
  double lat = 0, lon = 0, north = 0;
  EXPECT_EQ(gis->GetGISOrigin(lat, lon, north, false), 0);
  gis->Release();
  const auto expected = Geographic(30000, 20000);
  EXPECT_NEAR(lat, expected.first, 1e-8);
  EXPECT_NEAR(lon, expected.second, 1e-8);
  // One undo puts the outline back.
  Run({"undo"});
  EXPECT_NEAR(host.Doc().Get(named["moved"])->verts[2].pt.x, 9000, 1e-9);
}

// The first stake of a document: the object's default dialog shows the
// tool's four defaults; after OK the tool record holds them and the stake
// stands at the click, labelled with its latitude and longitude to eight
// decimals (cs2cs), at the typed elevation above where the host's point
// tool put it.
TEST_F(MapToolsTest, TheFirstStakeShowsTheDefaultsAndLandsAtTheClick) {
  Run({"tool GISStakeTool", "modebar edit 4 250", "dialog-script for ObjectDefaults ok", "tool-click 40000 -30000",
       "tool-complete"});
  const auto stakes = Stakes();
  ASSERT_EQ(stakes.size(), 1u) << out.str();
  // The mode bar's help: the two placements, the three map modes, the
  // options (kind 2) and the elevation field (kind 4).
  const size_t before = out.str().size();
  Run({"tool-help"});
  std::vector<std::string> help;
  std::istringstream lines(out.str().substr(before));
  for (std::string line; std::getline(lines, line);)
    if (line.rfind("help \"", 0) == 0) help.push_back(line);
  ASSERT_EQ(help.size(), 7u) << out.str().substr(before);
  const char* const kinds = "0000024";
  for (size_t i = 0; i < help.size(); ++i) EXPECT_EQ(help[i].back(), kinds[i]) << help[i];
  EXPECT_EQ(help[2].rfind("help \"No Map\"", 0), 0u) << help[2];
  // The placement, options and elevation entries are the host's site-design
  // texts of the stake tool.
  EXPECT_EQ(help[0].rfind("help \"Single Stake Mode\" \"Places one stake at the clicked point.\"", 0), 0u) << help[0];
  EXPECT_EQ(help[6].rfind("help \"Elevation\" \"The stakes' elevation", 0), 0u) << help[6];
  EXPECT_NEAR(stakes[0]->location.x, 40000, 1e-6);
  EXPECT_NEAR(stakes[0]->location.y, -30000, 1e-6);
  EXPECT_NEAR(stakes[0]->location.z, 250, 1e-6);
  const auto geo = Geographic(40000, -30000);
  char expected[128];
  std::snprintf(expected, sizeof expected, "N %.8f E %.8f", geo.first, geo.second);
  EXPECT_EQ(ydhost::ToUtf8(LabelOf(*stakes[0])), expected);
  const ydhost::Object* record = host.Doc().Find(host.Doc().FindNamed(u"HRX_GISStakeTool"));
  ASSERT_NE(record, nullptr);
  ASSERT_TRUE(record->format);
  ASSERT_EQ(record->format->fields.size(), 4u);
  // The tool's own settings are not offered in the record lists.
  EXPECT_TRUE(record->format->hidden);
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
  // The object type has its own defaults again.
  if (const ydhost::Object* type = host.Doc().Find(host.Doc().FindNamed(u"Stake Object")))
    for (const auto& f : type->format->fields)
      if (f.name == u"CoordinatePrecA") EXPECT_EQ(f.defaultValue.text, u"0.00");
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

// Placing a stake at every clicked point, the points are joined in click
// order while the cursor moves, the last one to the cursor.
TEST_F(MapToolsTest, TheClickedStakePointsAreJoinedUpToTheCursor) {
  using Line = std::pair<WorldPt3, WorldPt3>;
  const auto lines = [this] {
    std::vector<Line> out;
    for (const ydhost::UIFeedback& f : ydhost::ToolState::Of(host).feedback)
      if (f.op == "line3d" && f.points.size() == 2) out.emplace_back(f.points[0], f.points[1]);
    return out;
  };
  const auto has = [](const std::vector<Line>& all, double x0, double y0, double z0, double x1, double y1, double z1) {
    for (const Line& l : all)
      if (std::abs(l.first.x - x0) < 1e-6 && std::abs(l.first.y - y0) < 1e-6 && std::abs(l.first.z - z0) < 1e-6 &&
          std::abs(l.second.x - x1) < 1e-6 && std::abs(l.second.y - y1) < 1e-6 && std::abs(l.second.z - z1) < 1e-6)
        return true;
    return false;
  };
  Run({"tool GISStakeTool", "modebar choose 1 2", "tool-click 1000 2000 30", "tool-click 8000 -3000 40",
       "tool-hover 12000 9000 50"});
  auto drawn = lines();
  EXPECT_TRUE(has(drawn, 1000, 2000, 30, 8000, -3000, 40)) << out.str();
  EXPECT_TRUE(has(drawn, 8000, -3000, 40, 12000, 9000, 50)) << out.str();
  EXPECT_FALSE(has(drawn, 1000, 2000, 30, 12000, 9000, 50));
}

// An unreadable elevation keeps the last one (shown again in the field in
// the document's number style); a number is kept in the saved setting to
// three decimals.
TEST_F(MapToolsTest, TheStakeElevationFieldKeepsOnlyNumbers) {
  Run({"tool GISStakeTool", "modebar edit 4 12.5", "setting StakeTool ElevationTextEdit"});
  EXPECT_NE(out.str().find("ElevationTextEdit: 12.5"), std::string::npos) << out.str();
  // The field shows the last elevation again as the document shows numbers
  // (its own precision, here two decimals), not to a fixed precision.
  Run({"modebar edit 4 abc", "modebar"});
  EXPECT_NE(out.str().find("4 edit value=0 \"12.50\""), std::string::npos) << out.str();
  Run({"dialog-script for ObjectDefaults ok", "tool-click 0 0 0", "tool-complete"});
  const auto stakes = Stakes();
  ASSERT_EQ(stakes.size(), 1u);
  EXPECT_NEAR(stakes[0]->location.z, 12.5, 1e-9);
}

// A geo-image drawn as a rectangle from (10 m, 0) to (0, 5 m): its path runs
// (10, 0), (0, 0), (0, 5), (10, 5) m, closed; the tool's settings (the
// georeferencing settings file's, the map server's "World_Imagery") are the
// format record's now, and the object got its picture from the loopback
// server. One undo takes it away; two equal clicks make nothing.
TEST_F(MapToolsTest, TheGeoImageToolsRectangleBecomesThePath) {
  Run({"map-server start", "tool ImageServiceTool", "tool-click 10000 0", "tool-click 0 5000", "tool-complete"});
  auto made = OfType(u"ImageServiceObject");
  ASSERT_EQ(made.size(), 1u) << out.str();
  const auto path = PathOf(*made[0]);
  const std::vector<std::pair<double, double>> expected = {{10000, 0}, {0, 0}, {0, 5000}, {10000, 5000}};
  ASSERT_EQ(path.size(), expected.size());
  for (size_t i = 0; i < path.size(); ++i) {
    EXPECT_NEAR(path[i].first, expected[i].first, 1e-9) << i;
    EXPECT_NEAR(path[i].second, expected[i].second, 1e-9) << i;
  }
  const ydhost::Object* format = host.Doc().Find(host.Doc().FindNamed(u"ImageServiceObject"));
  ASSERT_NE(format, nullptr);
  bool sawService = false;
  for (const auto& f : format->format->fields)
    if (f.name == u"ServiceName") sawService = f.defaultValue.text == u"World_Imagery";
  EXPECT_TRUE(sawService);
  // The picture: an image object among the geo-image's members.
  bool picture = false;
  for (ydhost::ObjectId m : host.Doc().ListOf(made[0]->id, ydhost::ListKind::Members))
    if (const ydhost::Object* o = host.Doc().Find(m); o && o->type == ydhost::kImageNode) picture = true;
  EXPECT_TRUE(picture) << out.str();
  // The type's fixed properties, set while the host initialises it.
  ydhost::Extensions::Of(host).named["geo"] = ydhost::Document::HandleOf(made[0]->id);
  Run({"object-info geo"});
  void* found = nullptr;
  ASSERT_EQ(host.Query(IID_IExtendedProps, &found), 0);
  auto* props = static_cast<IExtendedProps*>(found);
  int32_t codeRef = 0;
  EXPECT_EQ(props->GetCodeRefID(ydhost::Document::HandleOf(made[0]->id), codeRef), 0);
  props->Release();
  for (const auto& [property, expected] : {std::pair{1, 2}, std::pair{3, 3}, std::pair{14, 1}}) {
    int32_t value = -1;
    EXPECT_TRUE(ydhost::ObjectTypeProperty(host, codeRef, property, value)) << property;
    EXPECT_EQ(value, expected) << property;
  }
  Run({"undo"});
  EXPECT_TRUE(OfType(u"ImageServiceObject").empty());
  Run({"tool-click 3000 3000", "tool-click 3000 3000", "tool-complete"});
  EXPECT_TRUE(OfType(u"ImageServiceObject").empty());
  Run({"map-server stop"});
}

// In polygon mode the host's polygon tool draws the area: the new object's
// path is the drawn triangle.
TEST_F(MapToolsTest, TheGeoImageToolsPolygonBecomesThePath) {
  Run({"map-server start", "tool ImageServiceTool", "modebar choose 2 2", "tool-click 0 0", "tool-click 20000 0",
       "tool-click 10000 15000", "tool-complete", "map-server stop"});
  auto made = OfType(u"ImageServiceObject");
  ASSERT_EQ(made.size(), 1u) << out.str();
  const auto path = PathOf(*made[0]);
  ASSERT_EQ(path.size(), 3u);
  EXPECT_NEAR(path[1].first, 20000, 1e-9);
  EXPECT_NEAR(path[2].second, 15000, 1e-9);
}

// Polygon mode keeps the step only for a selection: when the drawing made
// nothing (one click), an object selected before, of whatever kind, is reset
// and the step ends; with nothing selected the step is dropped.
TEST_F(MapToolsTest, TheGeoImageToolsPolygonCompletionKeepsOnlyASelection) {
  Run({"rect r 0 0 1000 1000", "select r", "tool ImageServiceTool", "modebar choose 2 2"});
  const auto count = [&](const char* name) { return host.Log().Count(name); };
  const size_t resets = count("ISDK::ResetObject"), drops = count("ISDK::UndoAndDiscardEvent"),
               ends = count("ISDK::EndUndoEvent");
  Run({"tool-click 0 0", "tool-complete"});
  EXPECT_EQ(count("ISDK::ResetObject"), resets + 1);
  EXPECT_EQ(count("ISDK::UndoAndDiscardEvent"), drops);
  EXPECT_EQ(count("ISDK::EndUndoEvent"), ends + 1);
  EXPECT_TRUE(OfType(u"ImageServiceObject").empty());
  Run({"select none", "tool-click 0 0", "tool-complete"});
  EXPECT_EQ(count("ISDK::ResetObject"), resets + 1);
  EXPECT_EQ(count("ISDK::UndoAndDiscardEvent"), drops + 1);
  EXPECT_EQ(count("ISDK::EndUndoEvent"), ends + 1);
  // A polygon drawn in full is selected by the drawing, reset and kept.
  Run({"tool-click 0 0", "tool-click 20000 0", "tool-click 10000 15000", "tool-complete"});
  EXPECT_EQ(OfType(u"ImageServiceObject").size(), 1u);
  EXPECT_EQ(count("ISDK::UndoAndDiscardEvent"), drops + 1);
}

// The geo-image tool's draw refreshes the base map only: in either mode the
// host's polygon drawing is not asked to draw (the rectangle's rubber band
// is the tool's own), while the cursor moves reach it in polygon mode.
TEST_F(MapToolsTest, TheGeoImageToolsDrawIsTheBaseMapsOnly) {
  auto& tool = ydhost::Extensions::Of(host).Tool();
  auto calls = [&](int32_t code) { return std::count(tool.builtInCalls.begin(), tool.builtInCalls.end(), code); };
  Run({"tool ImageServiceTool", "tool-click 0 0", "tool-move 4000 3000", "tool-move 5000 2000"});
  EXPECT_EQ(calls(103), 0);
  Run({"tool-end", "tool ImageServiceTool", "modebar choose 2 2", "tool-click 0 0", "tool-hover 4000 3000"});
  EXPECT_EQ(calls(103), 0);
  EXPECT_GT(calls(101), 0);
}

// The rectangle's rubber band is a shape of the running tool's overlay (the
// host's one set of tool feedback objects), beside the overlay's pictures:
// the band's removal keeps the pictures.
TEST_F(MapToolsTest, TheRubberBandIsAShapeOfTheToolOverlay) {
  Run({"tool ImageServiceTool", "tool-click 0 0", "tool-hover 4000 3000"});
  const auto* get = host.SDK().Get<YDFC::SDKOps::GetToolOverlay>();
  ASSERT_NE(get, nullptr);
  IToolOverlay* overlay = nullptr;
  (*get)(overlay);
  ASSERT_NE(overlay, nullptr);
  const KDObjectHandle band = overlay->GetShapeObject(21, 0);
  const ydhost::Object* shown = host.Doc().Find(ydhost::Document::IdOf(band));
  ASSERT_NE(shown, nullptr);
  ASSERT_EQ(shown->verts.size(), 4u);
  const double corners[4][2] = {{0, 0}, {4000, 0}, {4000, 3000}, {0, 3000}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(shown->verts[i].pt.x, corners[i][0], 1e-9) << i;
    EXPECT_NEAR(shown->verts[i].pt.y, corners[i][1], 1e-9) << i;
  }
  Yardlow::Extension::IToolFeedbackObjects* feedback = nullptr;
  ASSERT_TRUE((*host.SDK().Get<YDFC::SDKOps::GetToolFeedbackObjects>())(&feedback) && feedback);
  EXPECT_EQ(feedback->GetObject(21, 0), band);
  feedback->Release();
  // The completed rectangle takes the band away; the overlay's picture
  // stays.
  const KDObjectHandle picture = overlay->GetObject(107, 0);
  ASSERT_NE(picture, nullptr);
  Run({"tool-click 4000 3000", "tool-complete"});
  EXPECT_EQ(overlay->GetObject(107, 0), picture);
  EXPECT_EQ(host.Doc().Find(ydhost::Document::IdOf(band)), nullptr);
  Run({"tool-end"});
  (*get)(overlay);
  EXPECT_EQ(overlay, nullptr);
}

// Set down for good, the geo-image tool takes its base map's picture away
// first and then its data bar.
TEST_F(MapToolsTest, TheGeoImageToolsSetDownTakesTheBaseMapBeforeTheDataBar) {
  Run({"map-server start", "view-pixels 800 500", "view-world -50000 -31250 50000 31250", "tool ImageServiceTool",
       "tool-hover 0 0"});
  const int ended = ydhost::Progress(host).bar.ends;
  for (int i = 0; i < 1200 && ydhost::Progress(host).bar.ends == ended; ++i) Run({"tool-idle 1 25"});
  host.Log().Clear();
  Run({"tool-end"});
  const auto& records = host.Log().Records();
  const auto at = [&](const char* name) {
    return std::find_if(records.begin(), records.end(), [&](const ydhost::CallRecord& r) { return r.name == name; }) -
           records.begin();
  };
  const auto picture = at("ISDK::DeleteObject"), bar = at("ISDK::DeleteCustomBar");
  ASSERT_LT(picture, long(records.size()));
  ASSERT_LT(bar, long(records.size()));
  EXPECT_LT(picture, bar);
  Run({"map-server stop"});
}

// The search dialog asks the loopback geocoder for "Kassel"; with the result
// action "move the origin" OK makes the first result the drawing origin
// (Marktplatz 1, 51.3155 N 9.4986 E), in one undo step. Distances from the
// document origin are shown in kilometres as GeodSolve measures them.
TEST_F(MapToolsTest, ASearchedPlaceBecomesTheOrigin) {
  // The document's units are metric (host variable 173).
  const uint8_t metric = 1;
  (*host.SDK().Get<YDFC::SDKOps::SetHostVariable>())(173, &metric);
  Run({"map-server start", "tool GeolocateTool",
       "dialog-script for SearchForLocation click 12; set 5 Kassel; click 6; lbselect 8 0; click 16; ok",
       "modebar click 2"});
  const Origin moved = DocumentOrigin();
  const auto rows = LastList("SearchForLocation", 8);
  ASSERT_GE(rows.size(), 3u) << out.str();
  // Sorted by distance from 51.45 N 9.0 E: the town's centre is nearest.
  const std::string km = KilometresToKassel(51.45, 9.0);
  ASSERT_FALSE(km.empty());
  EXPECT_EQ(rows[0][0], "Kassel");
  EXPECT_EQ(rows[0][2], km);
  EXPECT_NEAR(moved.lat, 51.3127, 1e-9);
  EXPECT_NEAR(moved.lon, 9.4797, 1e-9);
  Run({"undo"});
  EXPECT_NEAR(DocumentOrigin().lat, 51.45, 1e-9);
  Run({"map-server stop"});
}

// Two found places chosen together: the view centres on their middle and
// zooms out until both, with a quarter of their extent on each side, fit
// (its proportions kept); OK with the result action "none" keeps that view
// and the georeferencing.
TEST_F(MapToolsTest, TwoFoundPlacesAreCentredAndFitIntoTheView) {
  Run({"map-server start", "view-pixels 800 500", "view-world -50000 -31250 50000 31250", "tool GeolocateTool",
       "dialog-script for SearchForLocation set 5 Kassel; click 6; lbselect 8 0 1; click 15; ok", "modebar click 2"});
  const auto rows = LastList("SearchForLocation", 8);
  ASSERT_GE(rows.size(), 3u) << out.str();
  std::pair<double, double> at[2];
  for (int i = 0; i < 2; ++i) {
    double lat = 0, lon = 0;
    ASSERT_EQ(std::sscanf(rows[size_t(i)][1].c_str(), "%lf/%lf", &lat, &lon), 2) << rows[size_t(i)][1];
    at[i] = DrawingPoint(lat, lon);
  }
  const WorldRect view = host.Doc().State().viewRect;
  const double w = view.right - view.left, h = view.top - view.bottom;
  EXPECT_NEAR((view.left + view.right) / 2, (at[0].first + at[1].first) / 2, 100);
  EXPECT_NEAR((view.top + view.bottom) / 2, (at[0].second + at[1].second) / 2, 100);
  const double dx = std::fabs(at[0].first - at[1].first), dy = std::fabs(at[0].second - at[1].second);
  ASSERT_GT(std::max(dx, dy), 1000);
  EXPECT_NEAR(std::max(1.5 * dx / w, 1.5 * dy / h), 1, 1e-3);
  EXPECT_NEAR(w / h, 1.6, 1e-9);
  EXPECT_NEAR(DocumentOrigin().lat, 51.45, 1e-9);
  Run({"map-server stop"});
}

// Two chosen places on one spot have no extent to fit: the view centres on
// them and keeps its size (a zoom divided by 0 would be no zoom at all).
TEST_F(MapToolsTest, TwoFoundPlacesOnOneSpotKeepTheViewsSize) {
  Run({"view-pixels 800 500", "view-world -50000 -31250 50000 31250", "tool GeolocateTool",
       "dialog-script for SearchForLocation set 5 \"45 45\"; click 6; lbselect 8 0 1; click 15; ok",
       "modebar click 2"});
  const auto rows = LastList("SearchForLocation", 8);
  ASSERT_EQ(rows.size(), 2u) << out.str();
  ASSERT_EQ(rows[0][1], rows[1][1]);
  const WorldRect view = host.Doc().State().viewRect;
  EXPECT_NEAR(view.right - view.left, 100000, 1e-3);
  EXPECT_NEAR(view.top - view.bottom, 62500, 1e-3);
}

// With the view's centre as the reference location the distances are
// measured from the place under the view's middle pixel (here the drawing
// point 20 km east, 30 km north of the origin).
TEST_F(MapToolsTest, TheViewCentreMeasuresFromThePlaceUnderTheMiddlePixel) {
  const uint8_t metric = 1;
  (*host.SDK().Get<YDFC::SDKOps::SetHostVariable>())(173, &metric);
  Run({"map-server start", "view-pixels 800 500", "view-world 19950000 29968750 20050000 30031250",
       "tool GeolocateTool", "dialog-script for SearchForLocation click 11; set 5 Kassel; click 6; cancel",
       "modebar click 2"});
  const auto rows = LastList("SearchForLocation", 8);
  ASSERT_GE(rows.size(), 3u) << out.str();
  const auto centre = Geographic(20000000, 30000000);
  const std::string km = KilometresToKassel(centre.first, centre.second);
  ASSERT_FALSE(km.empty());
  EXPECT_TRUE(ShowsKasselAt(rows, km)) << km;
  Run({"map-server stop"});
}

// Typed coordinates: "48.2 16.37" gives both readings, no geocoder; a pair
// of which one reading is no place ("95 10") gives only the other; the
// chosen reading becomes the origin.
TEST_F(MapToolsTest, TypedCoordinatesAreReadBothWaysWithinRange) {
  const size_t focused = host.Log().Count("ISDK::FocusEditField");
  Run({"tool GeolocateTool", "dialog-script for SearchForLocation set 5 \"48.2 16.37\"; click 6; cancel", "modebar click 2"});
  auto rows = LastList("SearchForLocation", 8);
  ASSERT_EQ(rows.size(), 2u);
  // The result list has its setting 934 off; the search field is made the
  // active control when the dialog opens.
  for (const auto& d : ydhost::UIModel::Of(host).Dialogs()) {
    if (ydhost::ToUtf8(d->context) != "SearchForLocation") continue;
    const ydhost::UIControl* c = d->Find(8);
    ASSERT_TRUE(c && c->list);
    ASSERT_EQ(c->list->flags.count(934), 1u);
    EXPECT_EQ(c->list->flags.at(934), 0);
  }
  EXPECT_EQ(host.Log().Count("ISDK::FocusEditField"), focused + 1);
  EXPECT_EQ(rows[0][1], "48.200000/16.370000");
  EXPECT_EQ(rows[1][1], "16.370000/48.200000");
  EXPECT_NEAR(DocumentOrigin().lat, 51.45, 1e-9);
  Run({"dialog-script for SearchForLocation set 5 \"95 10\"; click 6; lbselect 8 0; click 16; ok", "modebar click 2"});
  rows = LastList("SearchForLocation", 8);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0][1], "10.000000/95.000000");
  EXPECT_NEAR(DocumentOrigin().lat, 10, 1e-9);
  EXPECT_NEAR(DocumentOrigin().lon, 95, 1e-9);
}

// A field of a record format by name: its default value.
const ydhost::FieldValue* FieldOf(const ydhost::Document& doc, const char16_t* format, const char16_t* field) {
  const ydhost::Object* f = doc.Find(doc.FindNamed(format));
  if (!f || !f->format) return nullptr;
  for (const auto& d : f->format->fields)
    if (d.name == field) return &d.defaultValue;
  return nullptr;
}

// The geolocate preferences of a new document are the built-in ones; OK in
// their dialog stores them in "__HRX_GeolocateTool" with the width the view
// has in pixels when the width follows the view; a second OK changes the
// one record. Back to a fixed width the width before returns.
TEST_F(MapToolsTest, TheGeolocatePreferencesAreStoredInTheDocument) {
  Run({"view-pixels 1400 900", "tool GeolocateTool", "dialog-script for GeolocatePreferences click 6; ok",
       "modebar click 4"});
  const ydhost::Document& doc = host.Doc();
  const auto* name = FieldOf(doc, u"__HRX_GeolocateTool", u"MapServiceName");
  ASSERT_NE(name, nullptr) << out.str();
  EXPECT_EQ(name->text, u"World_Street_Map");
  EXPECT_EQ(FieldOf(doc, u"__HRX_GeolocateTool", u"SatServiceName")->text, u"World_Imagery");
  EXPECT_EQ(FieldOf(doc, u"__HRX_GeolocateTool", u"SearchServiceName")->text, u"World");
  EXPECT_EQ(FieldOf(doc, u"__HRX_GeolocateTool", u"SearchServiceType")->text, u"GeocodeServer");
  EXPECT_EQ(FieldOf(doc, u"__HRX_GeolocateTool", u"MapServiceType")->text, u"MapServer");
  EXPECT_TRUE(FieldOf(doc, u"__HRX_GeolocateTool", u"AutoResolution")->boolean);
  EXPECT_EQ(FieldOf(doc, u"__HRX_GeolocateTool", u"Resolution")->integer, 1400);
  EXPECT_EQ(FieldOf(doc, u"__HRX_GeolocateTool", u"CopressionQuality")->integer, 72);
  EXPECT_NEAR(FieldOf(doc, u"__HRX_GeolocateTool", u"MinWidthForScaleUp")->real, 609600, 1e-9);
  const ydhost::Object* settings = doc.Find(doc.FindNamed(u"__HRX_GeolocateTool"));
  ASSERT_NE(settings, nullptr);
  ASSERT_TRUE(settings->format);
  EXPECT_TRUE(settings->format->hidden);  // not offered in the record lists
  // Automatic, then fixed again: the fixed width shown before (1400, the
  // stored one while automatic) comes back; one record only.
  Run({"dialog-script for GeolocatePreferences click 7; set 8 2048; click 6; click 7; ok", "modebar click 4"});
  EXPECT_FALSE(FieldOf(doc, u"__HRX_GeolocateTool", u"AutoResolution")->boolean);
  EXPECT_EQ(FieldOf(doc, u"__HRX_GeolocateTool", u"Resolution")->integer, 2048);
  size_t records = 0;
  for (size_t id = 1; id < doc.SlotCount(); ++id)
    if (const ydhost::Object* o = doc.Find(ydhost::ObjectId(id)); o && o->name == u"__HRX_GeolocateTool") ++records;
  EXPECT_EQ(records, 1u);
}

// The geo-image tool's preferences: a fixed width of 800 pixels goes into
// the "ImageServiceObject" format; the service comes back unchanged.
TEST_F(MapToolsTest, TheGeoImagePreferencesSetTheFormatsWidth) {
  Run({"tool ImageServiceTool", "dialog-script for GeoimagePreferences click 13; set 14 800; ok", "modebar click 6"});
  const ydhost::Document& doc = host.Doc();
  const auto* resolution = FieldOf(doc, u"ImageServiceObject", u"Resolution");
  ASSERT_NE(resolution, nullptr) << out.str();
  EXPECT_EQ(resolution->integer, 800);
  EXPECT_EQ(FieldOf(doc, u"ImageServiceObject", u"ServiceName")->text, u"World_Imagery");
  EXPECT_FALSE(FieldOf(doc, u"ImageServiceObject", u"AutoResolution")->boolean);
}

// The geo-image's pane: its service and its layer's coordinate system
// (EPSG 25832), the picture group shown for a map service and the outline
// option hidden; a width typed into the pane becomes "Resolution".
TEST_F(MapToolsTest, TheGeoImagePaneShowsItsServiceAndCoordinateSystem) {
  Run({"map-server start", "tool ImageServiceTool", "tool-click 0 0", "tool-click 20000 10000", "tool-complete as img",
       "tool-end"});
  auto made = OfType(u"ImageServiceObject");
  ASSERT_EQ(made.size(), 1u) << out.str();
  out.str("");
  Run({"pane img"});
  const std::string shown = out.str();
  EXPECT_NE(shown.find("\"25832\""), std::string::npos) << shown;
  EXPECT_NE(shown.find("World_Imagery"), std::string::npos) << shown;
  ASSERT_TRUE(ydhost::ShowShapePane(host, made[0]->id));
  ydhost::WidgetList* widgets = ydhost::ShapePaneWidgets(host, made[0]->id);
  ASSERT_NE(widgets, nullptr);
  ASSERT_NE(widgets->Find(16), nullptr);
  EXPECT_TRUE(widgets->Find(16)->record.flag1);
  EXPECT_TRUE(widgets->Find(16)->record.flag2);  // a fixed width: the field is open
  EXPECT_FALSE(widgets->Find(19)->record.flag1);
  Run({"pane img edit 16 640"});
  const ydhost::FieldValue* resolution = ParamOf(*made[0], u"Resolution");
  ASSERT_NE(resolution, nullptr);
  EXPECT_EQ(resolution->integer, 640);
  Run({"map-server stop"});
}

// Distances from the device: a refused or silent location gives the
// dialog's message and no distances (the search goes on, and a silent one
// ends after the two-second wait); a position then measures from there (and
// is kept for the module's life). Typed coordinates that are no place in
// either reading give the range message and no rows.
TEST_F(MapToolsTest, TheDeviceLocationsAnswersAndOutOfRangeCoordinates) {
  auto messages = [&]() {
    size_t n = 0;
    for (const auto& a : ydhost::UIModel::Of(host).Alerts())
      if (!a.texts.empty() && ydhost::ToUtf8(a.texts[0]).find("Your location could not be found") != std::string::npos) ++n;
    return n;
  };
  Run({"map-server start", "tool GeolocateTool"});
  for (const char* answer : {"refused", "silent"}) {
    const size_t before = messages();
    Run({std::string("device-location ") + answer,
         "dialog-script for SearchForLocation click 13; set 5 Kassel; click 6; cancel", "modebar click 2"});
    EXPECT_EQ(messages(), before + 1) << answer;
    const auto rows = LastList("SearchForLocation", 8);
    ASSERT_GE(rows.size(), 3u) << answer;
    for (const auto& r : rows) EXPECT_TRUE(r.size() < 3 || r[2].empty()) << answer << ": " << r[2];
  }
  const uint8_t metric = 1;
  (*host.SDK().Get<YDFC::SDKOps::SetHostVariable>())(173, &metric);
  Run({"device-location position 51.0 9.5",
       "dialog-script for SearchForLocation click 13; set 5 Kassel; click 6; cancel", "modebar click 2"});
  auto rows = LastList("SearchForLocation", 8);
  ASSERT_GE(rows.size(), 3u);
  const std::string km = KilometresToKassel(51.0, 9.5);
  ASSERT_FALSE(km.empty());
  EXPECT_TRUE(ShowsKasselAt(rows, km)) << km;
  Run({"dialog-script for SearchForLocation set 5 \"95 200\"; click 6; cancel", "modebar click 2"});
  EXPECT_TRUE(LastList("SearchForLocation", 8).empty());
  bool range = false;
  for (const auto& a : ydhost::UIModel::Of(host).Alerts())
    range = range || (!a.texts.empty() && ydhost::ToUtf8(a.texts[0]).find("outside -90 to 90") != std::string::npos);
  EXPECT_TRUE(range);
  Run({"map-server stop"});
}

// The stake tool's data bar: the cursor's latitude and longitude where
// cs2cs puts them; a typed latitude locks only the cursor's Y, where PROJ
// puts that latitude at the cursor's longitude; unlocking the field
// releases it.
TEST_F(MapToolsTest, TheStakeToolsDataBarShowsAndLocksTheLatitude) {
  Run({"tool GISStakeTool", "tool-hover 30000 20000", "custombars"});
  const auto geo = Geographic(30000, 20000);
  char lat[32];
  std::snprintf(lat, sizeof lat, "%.6f", geo.first);
  EXPECT_NE(out.str().find(std::string("Lat = ") + lat), std::string::npos) << out.str();
  out.str("");
  Run({"databar type 0 51.4505", "custombars"});
  const std::string shown = out.str();
  const size_t at = shown.find("lock 6813 = ");
  ASSERT_NE(at, std::string::npos) << shown;
  EXPECT_EQ(shown.find("lock 6812"), std::string::npos) << shown;
  auto origin = Numbers("echo '51.45 9.0' | cs2cs -f %.6f EPSG:4326 EPSG:25832");
  std::ostringstream command;
  command.precision(12);
  command << "echo '51.4505 " << geo.second << "' | cs2cs -f %.6f EPSG:4326 EPSG:25832";
  auto typed = Numbers(command.str());
  ASSERT_GE(origin.size(), 2u);
  ASSERT_GE(typed.size(), 2u);
  EXPECT_NEAR(std::atof(shown.c_str() + at + 12), (typed[1] - origin[1]) * 1000, 1.0);
  out.str("");
  Run({"databar clear 0", "custombars"});
  EXPECT_EQ(out.str().find("lock 6813"), std::string::npos) << out.str();
}

// Update asks the loopback server for this geo-image's picture again,
// Update All for every geo-image's (two here), and no other object.
TEST_F(MapToolsTest, UpdateAndUpdateAllDownloadAgain) {
  auto exports = [&]() {
    out.str("");
    Run({"map-server log"});
    size_t n = 0;
    for (size_t at = 0; (at = out.str().find("/export?", at)) != std::string::npos; ++at) ++n;
    return n;
  };
  Run({"map-server start", "tool ImageServiceTool", "tool-click 0 0", "tool-click 20000 10000", "tool-complete as a",
       "tool-click 30000 0", "tool-click 50000 10000", "tool-complete as b", "tool-end"});
  ASSERT_EQ(OfType(u"ImageServiceObject").size(), 2u);
  // The server's log may hold earlier runs' lines: only what is added counts.
  const size_t first = exports();
  Run({"pane a edit 5 1"});
  EXPECT_EQ(exports(), first + 1);
  const size_t walks = host.Log().Count("ISDK::ForEachObjectFn");
  Run({"pane a edit 6 1"});
  EXPECT_EQ(exports(), first + 3);
  // The host's traversal calls a function object for each object.
  EXPECT_EQ(host.Log().Count("ISDK::ForEachObjectFn"), walks + 1);
  Run({"map-server stop"});
}

// The registry of active map tools: the last one pushed is current; a pop
// answers how many are left; popping an empty registry changes nothing.
TEST(BaseMapToolContext, TheToolActivatedLastIsCurrent) {
  ESRI::CBaseMapToolContext& registry = ESRI::CBaseMapToolContext::GetInstance();
  ASSERT_EQ(registry.GetCurrent(), nullptr);
  EXPECT_EQ(registry.Pop(), 0u);
  EXPECT_EQ(registry.GetCurrent(), nullptr);
  // Only the pointers are kept: stand-ins that are never used.
  alignas(std::max_align_t) char first[1], second[1];
  auto* a = reinterpret_cast<ESRI::CBaseMapToolImplementation*>(first);
  auto* b = reinterpret_cast<ESRI::CBaseMapToolImplementation*>(second);
  registry.Push(a);
  registry.Push(b);
  EXPECT_EQ(registry.GetCurrent(), b);
  EXPECT_EQ(registry.Pop(), 1u);
  EXPECT_EQ(registry.GetCurrent(), a);
  registry.Push(b);
  registry.Forget(a);
  EXPECT_EQ(registry.GetCurrent(), b);
  EXPECT_EQ(registry.Pop(), 0u);
  EXPECT_EQ(registry.GetCurrent(), nullptr);
  EXPECT_EQ(registry.Pop(), 0u);
}

// An implementation that goes while still registered is no longer answered:
// the one below it is current again.
class BaseMapToolRegistryTest : public gistest::GISTest {};
TEST_F(BaseMapToolRegistryTest, AnImplementationThatGoesIsNoLongerAnswered) {
  ESRI::CBaseMapToolContext& registry = ESRI::CBaseMapToolContext::GetInstance();
  ASSERT_EQ(registry.GetCurrent(), nullptr);
  ESRI::CBaseMapToolImplementation below;
  registry.Push(&below);
  {
    ESRI::CBaseMapToolImplementation going;
    registry.Push(&going);
    EXPECT_EQ(registry.GetCurrent(), &going);
  }
  EXPECT_EQ(registry.GetCurrent(), &below);
  EXPECT_EQ(registry.Pop(), 0u);
}

// The base map's set-up, called on the geolocate sink, is the tool's own
// set-up (its information alert among the rest).
TEST_F(BaseMapToolRegistryTest, TheGeolocateSinksBaseMapSetUpIsTheToolsSetUp) {
  const size_t before = ydhost::UIModel::Of(host).Alerts().size();
  Script("cancel", "Georeferencing");  // the base map asks for a georeferencing
  ESRI::CToolGeoLocate_EventSink sink(nullptr);
  ESRI::CBaseMapToolImplementation& baseMap = sink.BaseMap();
  EXPECT_TRUE(baseMap.OnSetup(false));
  const auto& alerts = ydhost::UIModel::Of(host).Alerts();
  ASSERT_EQ(alerts.size(), before + 1);
  EXPECT_EQ(alerts.back().texts[2], u"CToolGeoLocate_EventSink");
  baseMap.OnSetDown(false);
}

// A new implementation: the inverted view box (nothing seen yet), no image
// object, and the download settings a tool has before its preferences.
TEST_F(BaseMapToolRegistryTest, ANewImplementationStartsEmpty) {
  ESRI::CBaseMapToolImplementation fresh;
  const WorldRect& box = fresh.GetLastViewBox();
  EXPECT_EQ(box.top, -DBL_MAX);
  EXPECT_EQ(box.left, DBL_MAX);
  EXPECT_EQ(box.bottom, DBL_MAX);
  EXPECT_EQ(box.right, -DBL_MAX);
  EXPECT_EQ(fresh.GetImageObject(), nullptr);
  EXPECT_TRUE(fresh.GetImageObjectUUID().IsNull());
  EXPECT_TRUE(fresh.GetAutoResolution());
  EXPECT_EQ(fresh.GetResolution(), 1024);
  EXPECT_EQ(fresh.GetCompressionQuality(), 72);
  EXPECT_TRUE(fresh.GetRasterFunction().IsEmpty());
  EXPECT_EQ(fresh.GetMinWidthForScaleUp(), 609600.0);
  EXPECT_EQ(fresh.GetMarkerCount(), 0);
  EXPECT_FALSE(fresh.HasPool());
}

// The raster function a rectangle-drawn geo-image gets: the chosen one, else
// the only one, else the second of several (the first of a service's list
// is its default, often empty), else none.
TEST(GeoImageToolSettings, TheRasterFunctionOfANewObject) {
  struct Row {
    std::vector<const char*> list;
    const char* chosen;
    const char* expected;
  };
  const Row rows[] = {{{}, "", ""},
                      {{"Hillshade"}, "", "Hillshade"},
                      {{"", "NaturalColor", "Infrared"}, "", "NaturalColor"},
                      {{"A", "B"}, "Infrared", "Infrared"}};
  for (const Row& r : rows) {
    ESRI::SGeoimageToolSettings s;
    for (const char* name : r.list) s.renderFunctions.push_back(TXString(name));
    s.renderFunction = TXString(r.chosen);
    EXPECT_EQ(ESRI::EffectiveRenderFunction(s).GetStdString(), r.expected) << r.list.size() << " " << r.chosen;
  }
}

// The stake tool's Options: the object's default dialog shows the tool's
// values; OK keeps what was typed in the tool's record, Cancel keeps the
// record; either way the object type has its own defaults afterwards.
TEST_F(MapToolsTest, TheStakeOptionsEditTheToolsRecordOnly) {
  Run({"tool GISStakeTool", "dialog-script for ObjectDefaults ok", "tool-click 0 0", "tool-complete"});
  const ydhost::Document& doc = host.Doc();
  auto precision = [&](const char16_t* format, const char16_t* field) {
    const auto* v = FieldOf(doc, format, field);
    return v ? ydhost::ToUtf8(v->text) : std::string("(none)");
  };
  // Field 14 of the dialog is the object's fifth parameter, "CoordinatePrecA".
  Run({"dialog-script for ObjectDefaults set 14 0.000; ok", "modebar click 3"});
  EXPECT_EQ(precision(u"HRX_GISStakeTool", u"CoordinatePrecA"), "0.000");
  // The step is named with the host's preferences words and the tool's title.
  ASSERT_NE(doc.LastEvent(), nullptr);
  EXPECT_EQ(ydhost::ToUtf8(doc.LastEvent()->name), "Preferences: Stake Tool");
  EXPECT_EQ(precision(u"Stake Object", u"CoordinatePrecA"), "0.00");
  Run({"dialog-script for ObjectDefaults set 14 0.0; cancel", "modebar click 3"});
  EXPECT_EQ(precision(u"HRX_GISStakeTool", u"CoordinatePrecA"), "0.000");
  EXPECT_EQ(precision(u"Stake Object", u"CoordinatePrecA"), "0.00");
  // A new stake takes the tool's precision: three decimals.
  Run({"tool-click 10000 0", "tool-complete"});
  const auto stakes = Stakes();
  ASSERT_EQ(stakes.size(), 2u);
  const std::string label = ydhost::ToUtf8(LabelOf(*stakes[1]));
  const auto geo = Geographic(10000, 0);
  char expected[96];
  std::snprintf(expected, sizeof expected, "N %.3f E %.3f", geo.first, geo.second);
  EXPECT_EQ(label, expected);
}

// Geocoder answers with members of the wrong kind and without locations:
// the search shows what the well-formed candidates give, the rest is
// skipped (no crash, no row without a place).
TEST_F(MapToolsTest, MalformedGeocoderAnswersAreSkipped) {
  Run({"map-server start", "setting GIS GeocodeServerURL {mapservice}/_s/wrongkinds", "tool GeolocateTool",
       "dialog-script for SearchForLocation set 5 Kassel; click 6; cancel", "modebar click 2"});
  const auto rows = LastList("SearchForLocation", 8);
  ASSERT_FALSE(rows.empty()) << out.str();
  for (const auto& r : rows) {
    ASSERT_FALSE(r.empty());
    EXPECT_NE(r[0], "no location");
    EXPECT_NE(r[0], "x");
  }
  EXPECT_NEAR(DocumentOrigin().lat, 51.45, 1e-9);
  out.str("");
  Run({"map-server log"});
  EXPECT_NE(out.str().find("/_s/wrongkinds/arcgis/rest/services/World/GeocodeServer/suggest"), std::string::npos);
  Run({"map-server stop"});
}

}  // namespace

namespace basemap {

// The numbers of one request parameter in the map server's log lines that
// hold a marker (the last such line).
std::vector<double> LoggedNumbers(const std::string& log, const std::string& marker, const std::string& name) {
  std::vector<double> out;
  size_t line = log.rfind(marker);
  if (line == std::string::npos) return out;
  const size_t end = log.find('\n', line);
  const std::string text = log.substr(line, end == std::string::npos ? std::string::npos : end - line);
  size_t at = text.find(name + "=");
  if (at == std::string::npos) return out;
  at += name.size() + 1;
  std::string value = text.substr(at, text.find('&', at) - at);
  for (size_t p; (p = value.find("%2C")) != std::string::npos;) value.replace(p, 3, ",");
  std::stringstream in(value);
  for (std::string part; std::getline(in, part, ',');) out.push_back(std::atof(part.c_str()));
  return out;
}

size_t Count(const std::string& text, const std::string& what) {
  size_t n = 0;
  for (size_t at = 0; (at = text.find(what, at)) != std::string::npos; ++at) ++n;
  return n;
}

}  // namespace basemap

// The base map under the geolocate tool: the view shows 100 m by 62.5 m
// around the origin, smaller on the ground than the least width (609.6 m),
// so the map picture asked covers the least width over the ground size of
// those two sides (about 5.17 times) from the view's top left corner; the
// request's box is that frame in UTM 32N (cs2cs, 1 mm), and the picture
// lands on exactly that frame: first in the active layer, its top left at
// (-50 m, 31.25 m). An unchanged view asks nothing more; a moved one asks
// again. Set down, the picture is gone.
// The picture's download line is written on a worker; the map tool's idle
// turns hand it to the message service, with no line of the host's thread
// after it.
TEST_F(MapToolsTest, AWorkersLineReachesTheMessageServiceAtTheIdleTurns) {
  Run({"map-server start"});
  auto& lines = ydhost::HostLog(host).lines;
  const size_t before = lines.size();
  ASSERT_NE(GeolocateOverTheView(), nullptr) << out.str();
  EXPECT_TRUE(std::any_of(lines.begin() + long(before), lines.end(), [](const auto& l) {
    return l.channel == 5 && l.level == 1 && l.text.rfind("ArcGIS: DownloadImage ArcGIS/", 0) == 0;
  }));
  Run({"tool-end", "map-server stop"});
}

// A georeference turned from north: the base map's picture turns with the
// frame's angle, the way the geo-image's picture does (its first row the
// frame's direction, (cos a, -sin a) for the angle a).
TEST_F(MapToolsTest, TheBaseMapsPictureTurnsWithATurnedGeoreference) {
  Run({"map-server start",
       "dialog-script for Georeferencing click 31; set 9 51.45; set 14 9.0; set 11 30; ok",
       "menu DocEditGISSettings"});
  const double north = DocumentOrigin().north;
  ASSERT_GT(std::fabs(north), 1.0);
  const ydhost::Object* image = GeolocateOverTheView();
  ASSERT_NE(image, nullptr) << out.str();
  TransformMatrix m{};
  host.SDK().Get<YDFC::SDKOps::GetObjectMatrix>()->operator()(ydhost::Document::HandleOf(image->id), m);
  EXPECT_NEAR(m.mat[0][0], std::cos(north * M_PI / 180), 1e-9);
  EXPECT_NEAR(m.mat[0][1], -std::sin(north * M_PI / 180), 1e-9);
  Run({"tool-end", "map-server stop"});
}

// The overlay pictures are handed over as pixels: an image file gives its
// pixels in two blocks of the host's memory manager, a host image takes
// them (a record that does not fit its size is refused), and the tool gives
// every block back.
TEST_F(MapToolsTest, TheOverlayPicturesComeAsPixelsWhoseBlocksGoBack) {
  IImageData* file = nullptr;
  ASSERT_EQ(host.Query(IID_IImageData, reinterpret_cast<void**>(&file)), 0);
  ASSERT_TRUE(file);
  ASSERT_EQ(file->Load(TXString("GIS/Images/GeolocateToolOrigin.png"), 0, 0), 0);
  int16_t width = 0, height = 0;
  ASSERT_EQ(file->GetImageSize(width, height), 0);
  const size_t blocks = ydhost::LiveMemoryBlocks();
  SHostPixelBuffer record{};
  ASSERT_EQ(file->GetPixels(record), 0);
  EXPECT_EQ(ydhost::LiveMemoryBlocks(), blocks + 2);
  EXPECT_EQ(record.width, width);
  EXPECT_EQ(record.height, height);
  EXPECT_EQ(record.size1, size_t(width) * size_t(height) * 3);
  EXPECT_EQ(record.size2, size_t(width) * size_t(height));
  IHostImage* picture = nullptr;
  ASSERT_EQ(host.Query(IID_IHostImage, reinterpret_cast<void**>(&picture)), 0);
  ASSERT_TRUE(picture);
  SHostPixelBuffer wrong = record;
  wrong.size1 -= 1;
  EXPECT_NE(picture->SetPixels(wrong), 0);
  EXPECT_EQ(picture->SetPixels(record), 0);
  EXPECT_TRUE(picture->IsValid());
  ydhost::FreeMemoryBlock(record.block1);
  ydhost::FreeMemoryBlock(record.block2);
  picture->Release();
  file->Release();
  EXPECT_EQ(ydhost::LiveMemoryBlocks(), blocks);
  // The tool's own: the origin picture in the overlay at its file's size,
  // no block left behind.
  Run({"map-server start"});
  ASSERT_NE(GeolocateOverTheView(), nullptr) << out.str();
  EXPECT_EQ(ydhost::LiveMemoryBlocks(), blocks);
  out.str("");
  Run({"tool-overlay"});
  const std::string size = "size " + std::to_string(width) + "x" + std::to_string(height);
  EXPECT_NE(out.str().find("overlay 0 at 0 0 opacity 100 " + size), std::string::npos) << out.str();
  // The opacity went as one percent byte, at its own slot.
  size_t opacities = 0;
  for (const ydhost::CallRecord& r : host.Log().Records())
    if (r.module == "GIS" && r.name == "ISDK::SetObjectOpacity") {
      EXPECT_EQ(r.selector, 219);
      ++opacities;
    }
  EXPECT_GT(opacities, 0u);
  Run({"tool-end", "map-server stop"});
}

TEST_F(MapToolsTest, TheBaseMapShowsTheViewsPictureWhereItsPlacesAre) {
  Run({"map-server start"});
  out.str("");
  Run({"map-server log"});
  // The server's log may hold earlier runs' lines: only what is added counts.
  const size_t earlierExports = basemap::Count(out.str(), "/export?");
  const size_t earlierFacts = basemap::Count(out.str(), "/World_Imagery/MapServer?");
  const auto settle = [&] { SettleDownloads(); };
  const ydhost::Document& doc = host.Doc();
  const ydhost::Object* image = GeolocateOverTheView();
  ASSERT_NE(image, nullptr) << out.str();
  // The frame's ground size: the distance on the earth (GeodSolve) from the
  // origin to the drawing point (100 m, 62.5 m), the frame's two sides.
  const auto corner = Geographic(100000, 62500);
  const auto geod = Geodesic(51.45, 9.0, corner.first, corner.second, 9);
  ASSERT_GE(geod.size(), 3u);
  const double scale = 609600.0 / (geod[2] * 1000);
  // The picture's own box from its top left corner, placed there by its
  // matrix (north up: no turn).
  const auto placed = [&](double& x, double& y, double& width, double& height) {
    WorldRect box{};
    TransformMatrix m{};
    const KDObjectHandle h = ydhost::Document::HandleOf(image->id);
    host.SDK().Get<YDFC::SDKOps::GetObjectBounds>()->operator()(h, box);
    host.SDK().Get<YDFC::SDKOps::GetObjectMatrix>()->operator()(h, m);
    EXPECT_NEAR(m.mat[0][0], 1, 1e-12);
    EXPECT_NEAR(m.mat[0][1], 0, 1e-12);
    x = m.mat[3][0] + box.left, y = m.mat[3][1] + box.top;
    width = box.right - box.left, height = box.top - box.bottom;
  };
  double x = 0, y = 0, width = 0, height = 0;
  placed(x, y, width, height);
  EXPECT_NEAR(x, -50000, 1e-6);
  EXPECT_NEAR(y, 31250, 1e-6);
  // The frame is the view grown about its top left corner to the least
  // width; the picture holds the view's share of it, at the view's size
  // (within a millionth: the two geodesic measures agree that far).
  EXPECT_NEAR(width, 100000, 1e-6 * width);
  EXPECT_NEAR(height, 62500, 1e-6 * height);
  const auto pixels = ydhost::ImagePixelsOf(host, image->id);
  ASSERT_TRUE(pixels);
  EXPECT_GT(pixels->width, 1);
  // Every download done: the info bar is closed, not kept open.
  const ydhost::InfoBarRecord& bar = ydhost::Progress(host).bar;
  EXPECT_FALSE(bar.shown);
  EXPECT_FALSE(bar.keptOpen);
  EXPECT_GE(bar.ends, 1);
  out.str("");
  Run({"map-server log"});
  const std::string log = out.str();
  // The service facts once; the picture of the view asked at the first draw
  // and again, forced, once the facts came (the first then dropped).
  EXPECT_EQ(basemap::Count(log, "/World_Imagery/MapServer?"), earlierFacts + 1) << log;
  const size_t exports = basemap::Count(log, "/export?");
  ASSERT_EQ(exports, earlierExports + 2) << log;
  const std::vector<double> box = basemap::LoggedNumbers(log, "/export?", "bbox");
  ASSERT_EQ(box.size(), 4u) << log;
  // The view's share of the picture asked for: its pixels divided by the
  // growth, each way.
  const std::vector<double> size = basemap::LoggedNumbers(log, "/export?", "size");
  ASSERT_EQ(size.size(), 2u) << log;
  EXPECT_NEAR(pixels->width, size[0] / scale, 1.0);
  EXPECT_NEAR(pixels->height, size[1] / scale, 1.0);
  const auto origin = Numbers("echo '51.45 9.0' | cs2cs -f %.6f EPSG:4326 EPSG:25832");
  ASSERT_GE(origin.size(), 2u);
  EXPECT_NEAR(box[0], origin[0] - 50.0, 1e-3);
  EXPECT_NEAR(box[1], origin[1] + 31.25 - 62.5 * scale, 1e-3);
  EXPECT_NEAR(box[2], origin[0] - 50.0 + 100.0 * scale, 1e-3);
  EXPECT_NEAR(box[3], origin[1] + 31.25, 1e-3);
  // The same view again: nothing asked. A moved view: one more picture.
  Run({"tool-hover 0 0", "tool-idle 10 20"});
  out.str("");
  Run({"map-server log"});
  EXPECT_EQ(basemap::Count(out.str(), "/export?"), exports);
  host.Log().Clear();
  Run({"view-world -40000 -31250 60000 31250", "tool-hover 0 0"});
  // The request asked the host for the view's box and pixels once.
  EXPECT_EQ(host.Log().Count("GIS", "ISDK::GetViewPixelRect"), 1u);
  EXPECT_EQ(host.Log().Count("GIS", "ISDK::ViewPixelToWorld"), 4u);
  settle();
  // The picture shown is kept in the active layer, as the host's routine
  // names it.
  EXPECT_GT(host.Log().Count("GIS", "JD_GetActiveLayer"), 0u);
  out.str("");
  Run({"map-server log"});
  EXPECT_EQ(basemap::Count(out.str(), "/export?"), exports + 1) << out.str();
  placed(x, y, width, height);
  EXPECT_NEAR(x, -40000, 1e-6);
  EXPECT_NEAR(y, 31250, 1e-6);
  // A drag from (10 m, 0) to the origin: the picture follows the cursor
  // while dragging, and stays there once the origin moved.
  Run({"tool-click 10000 0", "tool-hover 0 5000"});
  placed(x, y, width, height);
  EXPECT_NEAR(x, -50000, 1e-6);
  EXPECT_NEAR(y, 36250, 1e-6);
  Run({"tool-click 0 0", "tool-complete"});
  placed(x, y, width, height);
  EXPECT_NEAR(x, -50000, 1e-6);
  EXPECT_NEAR(y, 31250, 1e-6);
  // The selection notice: the base map never stays selected.
  Run({"notify SELC"});
  // Set down: the picture goes with the tool.
  const ydhost::ObjectId id = image->id;
  Run({"tool-end"});
  const ydhost::Object* gone = doc.Find(id);
  EXPECT_TRUE(!gone || gone->links.list == ydhost::ListKind::None);
  Run({"map-server stop"});
}

// The update support registers the georeference's data tag with the host
// when it starts (the host keeps it, the tools never hear of it) and
// answers what the host answered.
TEST_F(MapToolsTest, TheResetSupportRegistersTheGeoreferenceTag) {
  Run({"notify SELC"});
  out.str("");
  Run({"update-log"});
  const std::string log = out.str();
  const size_t tag = log.find("data tag GIS: GRef\n");
  ASSERT_NE(tag, std::string::npos) << log;
  // Its own start follows, answering the registration's 0.
  EXPECT_EQ(log.compare(log.find('\n', tag) + 1, 9, "init GIS:"), 0) << log;
  EXPECT_NE(log.find("init GIS: 0", tag), std::string::npos) << log;
}

// The stake tool without a map: nothing is asked of the server; the
// picture stays collapsed.
TEST_F(MapToolsTest, TheStakeToolWithoutAMapAsksNothing) {
  Run({"map-server start"});
  out.str("");
  Run({"map-server log"});
  const size_t before = basemap::Count(out.str(), "/export?");
  Run({"view-pixels 800 500", "tool GISStakeTool", "modebar choose 2 1", "dialog-script for ObjectDefaults ok",
       "tool-hover 0 0", "tool-idle 20 20"});
  out.str("");
  Run({"map-server log"});
  EXPECT_EQ(basemap::Count(out.str(), "/export?"), before) << out.str();
  // No map came: the base-map image still holds the picture it was made
  // with, the view's blank surface.
  const ydhost::Document& doc = host.Doc();
  const auto members = doc.ListOf(doc.State().activeLayer, ydhost::ListKind::Members);
  const ydhost::Object* image = members.empty() ? nullptr : doc.Find(members[0]);
  ASSERT_TRUE(image && image->type == ydhost::kImageNode);
  const auto pixels = ydhost::ImagePixelsOf(host, image->id);
  ASSERT_TRUE(pixels);
  EXPECT_EQ(pixels->width, 800);
  EXPECT_EQ(pixels->height, 500);
  EXPECT_TRUE(std::all_of(pixels->rgb.begin(), pixels->rgb.end(), [](uint8_t v) { return v == 255; }));
  Run({"tool-end", "map-server stop"});
}

// Saving a geo-image whose picture is not to be stored (no sign-in): the
// picture is out of the object while the document is written, and back
// afterwards, at the end of its members, with "needs update" (1223) false.
TEST_F(MapToolsTest, TheSaveCleanerTakesThePictureOutWhileSaving) {
  Run({"map-server start", "tool ImageServiceTool", "tool-click 0 0", "tool-click 20000 10000", "tool-complete as img",
       "tool-end"});
  auto made = OfType(u"ImageServiceObject");
  ASSERT_EQ(made.size(), 1u);
  const ydhost::Document& doc = host.Doc();
  auto imagesIn = [&](ydhost::ObjectId id) {
    size_t n = 0;
    for (ydhost::ObjectId m : doc.ListOf(id, ydhost::ListKind::Members))
      if (const ydhost::Object* o = doc.Find(m); o && o->type == ydhost::kImageNode) ++n;
    return n;
  };
  ASSERT_EQ(imagesIn(made[0]->id), 1u);
  out.str("");
  Run({"save-document saved.ydd"});
  const std::string saved = out.str();
  const std::string line = "saved " + std::to_string(made[0]->id) + ":";
  const size_t at = saved.find(line);
  ASSERT_NE(at, std::string::npos) << saved;
  const std::string members = saved.substr(at, saved.find('\n', at) - at);
  EXPECT_EQ(members.find(ydhost::NodeTypeName(ydhost::kImageNode)), std::string::npos) << members;
  EXPECT_EQ(saved.find("saved ", at + 1), std::string::npos);  // one geo-image, one cleaner
  EXPECT_EQ(imagesIn(made[0]->id), 1u);
  TaggedValueRecord r;
  ASSERT_TRUE(host.SDK().Get<YDFC::SDKOps::GetObjectProperty>()->operator()(ydhost::Document::HandleOf(made[0]->id),
                                                                              1223, &r));
  EXPECT_EQ(r.value[0], 0);
  Run({"map-server stop"});
}

// The pane's service Edit (widget 4): the service chosen in the selection
// dialog (the first base map of the gallery the shipped portal settings
// find) becomes the object's, in one undo step that undo reverts.
TEST_F(MapToolsTest, ThePanesServiceEditTakesTheSelectedService) {
  Run({"map-server start", "tool ImageServiceTool", "tool-click 0 0", "tool-click 20000 10000", "tool-complete as img",
       "tool-end"});
  auto made = OfType(u"ImageServiceObject");
  ASSERT_EQ(made.size(), 1u) << out.str();
  const std::u16string before = ParamOf(*made[0], u"ServerURL")->text;
  Run({"dialog-script for SelectService lbselect 21 0; ok", "pane img edit 4 1"});
  const std::string url = ydhost::ToUtf8(ParamOf(*made[0], u"ServerURL")->text);
  EXPECT_NE(url.find("/arcgis/rest/services/World_Imagery/MapServer"), std::string::npos) << url << out.str();
  EXPECT_EQ(ParamOf(*made[0], u"ServiceName")->text, u"Imagery");
  EXPECT_EQ(ParamOf(*made[0], u"ServiceType")->text, u"MapServer");
  EXPECT_FALSE(ParamOf(*made[0], u"StoreGeoimage")->boolean);
  Run({"undo"});
  made = OfType(u"ImageServiceObject");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(ParamOf(*made[0], u"ServerURL")->text, before);
  EXPECT_EQ(ParamOf(*made[0], u"ServiceName")->text, u"World_Imagery");
  Run({"map-server stop"});
}

// The module stays mapped after it is unloaded (a library it loaded pins
// it), so what it read through one host must go with that host: loaded
// again, with the loopback portal now at another address, the selection
// dialog offers the gallery of the portal as it is now, not of the one
// that is gone.
TEST_F(MapToolsTest, AModuleLoadedAgainReadsThePortalAgain) {
  Run({"map-server start", "tool ImageServiceTool", "tool-click 0 0", "tool-click 20000 10000", "tool-complete as img",
       "tool-end", "dialog-script for SelectService lbselect 21 0; ok", "pane img edit 4 1", "map-server stop"});
  auto made = OfType(u"ImageServiceObject");
  ASSERT_EQ(made.size(), 1u) << out.str();
  ASSERT_EQ(ParamOf(*made[0], u"ServiceName")->text, u"Imagery");
  Run({"undo", "undo", "undo"});
  UnloadModule();
  ASSERT_NO_FATAL_FAILURE(LoadModuleAgain());
  Run({"map-server start", "tool ImageServiceTool", "tool-click 0 0", "tool-click 30000 10000", "tool-complete as again",
       "tool-end", "dialog-script for SelectService lbselect 21 0; ok", "pane again edit 4 1"});
  made = OfType(u"ImageServiceObject");
  ASSERT_FALSE(made.empty()) << out.str();
  EXPECT_EQ(ParamOf(*made.back(), u"ServiceName")->text, u"Imagery") << out.str();
  Run({"map-server stop"});
}

// The last dialog run under a context, and one control's text in it.
std::string LastControlText(ydhost::Host& host, const char* context, int32_t id) {
  const ydhost::UIDialog* found = nullptr;
  for (const auto& d : ydhost::UIModel::Of(host).Dialogs())
    if (ydhost::ToUtf8(d->context) == context) found = d.get();
  const ydhost::UIControl* c = found ? found->Find(id) : nullptr;
  return c ? ydhost::ToUtf8(c->text) : "<none>";
}

// Loaded again for a host with other folders, the module reads that host's
// projection catalogue: the user's copy there is listed in the
// georeferencing dialog's projection pull-down (36).
TEST_F(MapToolsTest, AModuleLoadedAgainReadsTheProjectionCatalogueAgain) {
  UnloadModule();
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("gis-reload-" + std::to_string(::getpid()));
  ydhost::SetRoots(host, root / "application", root / "user");
  const std::filesystem::path user = ydhost::Roots(host).user /
                                     ydhost::StandardFolderName(::Data::kFolderSettings) / "GeoRefProjections.xml";
  std::filesystem::create_directories(user.parent_path());
  std::ofstream(user) << "<GeoRef><Projections><Projection name=\"Reloaded\"><LocalizedName>Reloaded</LocalizedName>"
                         "<Params><Param name=\"Function\">SetWKT</Param></Params></Projection></Projections></GeoRef>";
  ASSERT_NO_FATAL_FAILURE(LoadModuleAgain());
  std::vector<std::string> items;
  ydhost::UIStep look;
  look.verb = "call";
  look.call = [&](ydhost::UIDialog& d) {
    for (const ydhost::UISearchableItem& item : ydhost::SearchableItems(host, d.id, 36))
      items.push_back(ydhost::ToUtf8(item.text));
  };
  ydhost::UIDialogScript script;
  script.match = "Georeferencing";
  script.steps = {look};
  ydhost::UIStep cancel;
  cancel.verb = "cancel";
  script.steps.push_back(cancel);
  ydhost::UIModel::Of(host).QueueScript(script);
  Run({"menu DocEditGISSettings"});
  std::filesystem::remove_all(root);
  EXPECT_NE(std::find(items.begin(), items.end(), "Reloaded"), items.end()) << testing::PrintToString(items);
}

// A sign-in made through one host is not carried to the next: loaded again,
// the selection dialog offers to sign in (its button 9), where before the
// unload it offered to sign out.
TEST_F(MapToolsTest, AModuleLoadedAgainIsSignedOut) {
  Run({"map-server start", "tool ImageServiceTool", "tool-click 0 0", "tool-click 20000 10000", "tool-complete as img",
       "tool-end", "web-page click approve", "dialog-script for SelectService click 9; cancel", "pane img edit 4 1"});
  ASSERT_EQ(LastControlText(host, "SelectService", 9), "Sign Out") << out.str();
  Run({"map-server stop"});
  UnloadModule();
  ASSERT_NO_FATAL_FAILURE(LoadModuleAgain());
  Run({"map-server start", "web-page close", "dialog-script for SelectService cancel", "pane img edit 4 1"});
  EXPECT_EQ(LastControlText(host, "SelectService", 9), "Sign In") << out.str();
  Run({"map-server stop"});
}

// The pane's render-function pop-up (widget 3) offers the choices of the
// object's "ServiceRenderFunc": none for a map service (the pop-up hidden);
// the three raster functions an image service gave (stored with the kind's
// parameter, as the service Edit stores them), shown and in their order.
TEST_F(MapToolsTest, ThePanesRenderFunctionPopupOffersTheServicesFunctions) {
  Run({"map-server start", "tool ImageServiceTool", "tool-click 0 0", "tool-click 20000 10000", "tool-complete as img",
       "tool-end"});
  auto made = OfType(u"ImageServiceObject");
  ASSERT_EQ(made.size(), 1u) << out.str();
  auto popup = [&]() -> const ydhost::HostWidget* {
    EXPECT_TRUE(ydhost::ShowShapePane(host, made[0]->id));
    ydhost::WidgetList* widgets = ydhost::ShapePaneWidgets(host, made[0]->id);
    return widgets ? widgets->Find(3) : nullptr;
  };
  const ydhost::HostWidget* w = popup();
  ASSERT_NE(w, nullptr);
  EXPECT_FALSE(w->record.flag1);
  const auto* choices = dynamic_cast<const ydhost::WidgetPopupData*>(w->data.get());
  ASSERT_NE(choices, nullptr);
  EXPECT_TRUE(choices->choices.empty());
  ydhost::Object& format = host.Doc().Change(made[0]->definition);
  ASSERT_TRUE(format.format);
  bool found = false;
  for (ydhost::FieldDef& field : format.format->fields)
    if (field.name == u"ServiceRenderFunc") {
      field.choices = {{u"None", u"None"}, {u"Hillshade", u"Hillshade"}, {u"NDVI", u"NDVI"}};
      found = true;
    }
  ASSERT_TRUE(found);
  w = popup();
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(w->record.flag1);
  choices = dynamic_cast<const ydhost::WidgetPopupData*>(w->data.get());
  ASSERT_NE(choices, nullptr);
  std::vector<std::string> texts;
  for (const auto& [key, text] : choices->choices) texts.push_back(ydhost::ToUtf8(key) + "=" + ydhost::ToUtf8(text));
  EXPECT_EQ(texts, (std::vector<std::string>{"None=None", "Hillshade=Hillshade", "NDVI=NDVI"}));
  Run({"map-server stop"});
}

// A geo-image whose picture width follows the view: on regeneration its
// "Resolution" becomes the frame's width on screen (20 m at 125 mm a pixel:
// 160 pixels) and the picture is asked at that size.
TEST_F(MapToolsTest, AnAutomaticResolutionTakesTheFramesWidthOnScreen) {
  Run({"map-server start", "tool ImageServiceTool", "tool-click 0 0", "tool-click 20000 10000", "tool-complete as img",
       "tool-end", "view-pixels 800 500", "view-world -50000 -31250 50000 31250", "param img AutoResolution true",
       "pane img edit 5 1"});
  auto made = OfType(u"ImageServiceObject");
  ASSERT_EQ(made.size(), 1u);
  EXPECT_TRUE(ParamOf(*made[0], u"AutoResolution")->boolean);
  EXPECT_EQ(ParamOf(*made[0], u"Resolution")->integer, 160);
  out.str("");
  Run({"map-server log"});
  const std::string log = out.str();
  EXPECT_NE(log.rfind("size=160%2C80"), std::string::npos) << log.substr(log.size() > 600 ? log.size() - 600 : 0);
  Run({"map-server stop"});
}

// The geo-image tool's select-service button: on the map-server side the
// dialog lists the services of the tool's server under their folders
// (row 4, "Basemaps-Streets", follows "# Basemaps", "Basemaps-Elevation",
// "# Basemaps-Old" and "Basemaps-Old-Topo"); the
// service picked there becomes the tool's (the "ImageServiceObject"
// format's defaults), one undo step. The tool's service is also a
// base-map gallery item, so the dialog may open on the gallery: the
// script turns to the server side first.
// A new geo-image object's server is the map server of the settings, the
// same one the tool's defaults use.
TEST_F(MapToolsTest, TheGeoImageObjectsServerDefaultIsTheMapServerSetting) {
  Run({"setting GIS MapServerURL http://maps.example", "place ImageServiceObject 0 0 as img"});
  const auto* url = FieldOf(host.Doc(), u"ImageServiceObject", u"ServerURL");
  ASSERT_NE(url, nullptr) << out.str();
  EXPECT_EQ(url->text, u"http://maps.example");
}

TEST_F(MapToolsTest, TheGeoImageToolsSelectButtonSetsTheToolsService) {
  Run({"map-server start", "tool ImageServiceTool", "dialog-script for SelectService click 6; lbselect 21 4; ok",
       "modebar click 1"});
  const ydhost::Document& doc = host.Doc();
  const auto* name = FieldOf(doc, u"ImageServiceObject", u"ServiceName");
  ASSERT_NE(name, nullptr) << out.str();
  EXPECT_EQ(name->text, u"Basemaps/Streets");
  EXPECT_EQ(FieldOf(doc, u"ImageServiceObject", u"ServiceType")->text, u"MapServer");
  const std::string url = ydhost::ToUtf8(FieldOf(doc, u"ImageServiceObject", u"ServerURL")->text);
  EXPECT_NE(url.find("/arcgis/rest/services/Basemaps/Streets/MapServer"), std::string::npos) << url;
  // Undo takes the step back: the format made by it is gone again.
  Run({"undo"});
  EXPECT_EQ(FieldOf(doc, u"ImageServiceObject", u"ServiceName"), nullptr);
  Run({"tool-end", "map-server stop"});
}


// A document without georeference: the first map tool asks for one with the
// document's georeferencing dialog in its coordinate-system mode (the map
// needs the system) and keeps what comes back; the next tool asks nothing.
TEST(BaseMapGeoreference, AnUngeoreferencedDocumentIsAskedOnceForItsCoordinateSystem) {
  ydhost::Host host{YD_RESOURCE_DIR};
  std::vector<std::string> violations;
  host.SetStrict(true);
  host.SetViolationHandler([&](const std::string& v) { violations.push_back(v); });
  std::string error;
  ASSERT_NE(host.Load(std::string(YD_PLUGIN_DIR) + "/GIS.so", &error), nullptr) << error;
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
  const auto asked = [&] {
    size_t n = 0;
    for (const auto& d : ydhost::UIModel::Of(host).Dialogs())
      if (ydhost::ToUtf8(d->context) == "Georeferencing") ++n;
    return n;
  };
  // Only a coordinate system is asked: no OK, the dialog's record is kept
  // however it closes.
  for (const char* line : {"dialog-script for Georeferencing cancel", "tool GeolocateTool"})
    ASSERT_EQ(session.RunLine(line), 0) << line << "\n" << out.str();
  EXPECT_EQ(asked(), 1u);
  int16_t mode = -1;
  EXPECT_TRUE(ydhost::ScriptVariable(host, "CGeoRefBase::CoordSysMode", mode));
  EXPECT_EQ(mode, 1);
  for (const char* line : {"tool-end", "tool GISStakeTool", "tool-end"})
    ASSERT_EQ(session.RunLine(line), 0) << line << "\n" << out.str();
  EXPECT_EQ(asked(), 1u);
  void* found = nullptr;
  ASSERT_EQ(host.Query(IID_IGISSupport, &found), 0);
  ASSERT_NE(found, nullptr);
  auto* gis = static_cast<Yardlow::Extension::IGISSupport*>(found);
  bool georeferenced = false;
  EXPECT_EQ(gis->IsGeoreferenced(georeferenced), 0);
  EXPECT_TRUE(georeferenced);
  gis->Release();
  EXPECT_TRUE(violations.empty()) << violations.front();
}

// A picture that arrives while another layer is active goes first into that
// layer; following the active layer is not one of the image object's own
// changes, so its keep mark (property 1375) is not written again.
TEST_F(MapToolsTest, TheShownPictureFollowsTheActiveLayerWithoutTheKeepMark) {
  Run({"map-server start"});
  const ydhost::Document& doc = host.Doc();
  const ydhost::Object* shown = GeolocateOverTheView();
  ASSERT_NE(shown, nullptr) << out.str();
  const ydhost::ObjectId image = shown->id;
  // From here on every write of property 1375 is counted.
  using SetFn = ydhost::SDKHandlers::Handler<YDFC::SDKOps::SetObjectProperty>;
  const SetFn* set = host.SDK().Get<YDFC::SDKOps::SetObjectProperty>();
  const SetFn previous = set ? *set : SetFn();
  int keepMarks = 0;
  host.SDK().On<YDFC::SDKOps::SetObjectProperty>([&, previous](KDObjectHandle h, int16_t n, const void* value) {
    if (n == 1375) ++keepMarks;
    return previous && previous(h, n, value);
  });
  Run({"new-layer Second", "active-layer Second", "view-world -40000 -31250 60000 31250", "tool-hover 0 0"});
  SettleDownloads();
  const auto second = doc.ListOf(doc.State().activeLayer, ydhost::ListKind::Members);
  ASSERT_FALSE(second.empty()) << out.str();
  EXPECT_EQ(second[0], image);
  EXPECT_EQ(keepMarks, 0);
  host.SDK().On<YDFC::SDKOps::SetObjectProperty>(previous);
  Run({"tool-end", "map-server stop"});
}
