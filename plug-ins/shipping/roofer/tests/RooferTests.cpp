// The roof command: roofs from rectangles, circles and walls, with the
// create-roof dialog scripted; the faces where the straight skeleton puts
// them (the closed-form hip roof); the dialog's refusals and corrections,
// the accessory defaults, the vertex merge, and a failure that leaves the
// document as it was.
#include <algorithm>
#include <cmath>
#include <regex>
#include <cstdio>
#include <cstring>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleTestHost.h"
#include "Roofer.h"
#include "TaggedValueRecord.h"
#include "ydhost/DocDump.h"
#include "ydhost/Document.h"
#include "ydhost/UI.h"
#include "ydhost/UIExtra.h"

extern "C" int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "roofer"; }

using namespace Roofer;

namespace {

constexpr double kTan30 = 0.57735026918962573;

class RooferTest : public ModuleTestHost {
 protected:
  RooferTest() : ModuleTestHost("roofertest", "roofer.so") {}
  void SetUp() override {
    ModuleTestHost::SetUp();
    LoadPlugin();
  }
  // The roofs of the document.
  std::vector<const ydhost::Object*> Roofs() {
    std::vector<const ydhost::Object*> out;
    for (ydhost::ObjectId layer : host->Doc().ListOf(0, ydhost::ListKind::Layers))
      for (ydhost::ObjectId id : host->Doc().ListOf(layer, ydhost::ListKind::Members))
        if (const ydhost::Object* o = host->Doc().Find(id); o && o->type == 83) out.push_back(o);
    return out;
  }
  std::vector<WorldPt3> RoofPoints(const ydhost::Object& roof) {
    std::vector<WorldPt3> pts;
    KDObjectHandle copy = gSDK->DuplicateObject(ydhost::Document::HandleOf(roof.id));
    KDObjectHandle group = gSDK->ConvertTo3DPolygons(copy, false);
    for (KDObjectHandle m = gSDK->GetFirstMemberObject(group); m; m = gSDK->GetNextObject(m))
      JD_ForEach3DVertex(
          gHostCallBack, m,
          [](const WorldPt3& v, void* env) {
            static_cast<std::vector<WorldPt3>*>(env)->push_back(v);
            return false;
          },
          &pts);
    gSDK->DeleteObject(group, false);
    return pts;
  }
  int16_t Preference55() {
    int16_t v = 0;
    EXPECT_TRUE(JD_GetPreference(gHostCallBack, 55, &v));
    return v;
  }
  size_t Alerts() {
    sessionOutput.clear();
    Session("alerts");
    size_t n = 0;
    for (size_t at = sessionOutput.find("alert"); at != std::string::npos; at = sessionOutput.find("alert", at + 1)) ++n;
    return n;
  }
  ydhost::ObjectId StyleId(const std::string& name) { return host->Doc().FindNamed(ydhost::FromUtf8(name)); }
  // The id of the dialog run last.
  int32_t LastDialog() {
    sessionOutput.clear();
    Session("dialog-dump last");
    int32_t id = 0;
    std::sscanf(sessionOutput.c_str(), "dialog %d", &id);
    return id;
  }
  std::string AlertText() {
    sessionOutput.clear();
    Session("alerts");
    return sessionOutput;
  }
};

// The first OK corrects the default second miter length (tan 60 x 140 is
// beyond 140 / cos 30) and keeps the dialog open; the second goes through.
const char* const kConfirm = "dialog-script for CreateRoof ok; ok";

// The entry deletes only its own command: nothing of its class answers 12;
// another id leaves the in/out object alone.
TEST_F(RooferTest, TheEntryDeletesOnlyItsOwnCommand) {
  const YDIID foreign = YDIID::FromString("{74253F0F-AC9A-4411-9BC1-D388D4AD97D0}");
  IYDUnknown* object = nullptr;
  ASSERT_EQ(host->Entry(plugin, kYDActionCreate, kRooferClass, object), 0);
  ASSERT_NE(object, nullptr);
  IYDUnknown* same = object;
  EXPECT_EQ(host->Entry(plugin, kYDActionDelete, foreign, same), 0);
  EXPECT_EQ(same, object);
  IYDUnknown* none = nullptr;
  EXPECT_EQ(host->Entry(plugin, kYDActionDelete, kRooferClass, none), kYDEntryFailed);
  EXPECT_EQ(host->Entry(plugin, kYDActionDelete, kRooferClass, object), 0);
}

TEST_F(RooferTest, RectangleGivesTheHipRoofKeptOrDeleted) {
  for (bool keep : {true, false}) {
    SCOPED_TRACE(keep);
    Session(std::string("rect r") + (keep ? "1" : "0") + " 0 0 10000 6000");
    Session(std::string("select r") + (keep ? "1" : "0"));
    Session(keep ? kConfirm : "dialog-script for CreateRoof click 50; ok; ok");
    Session("menu Roofer");
    const KDObjectHandle rect = Labelled(std::string("r") + (keep ? "1" : "0"));
    EXPECT_EQ(host->Doc().IsValid(rect), keep);
    if (keep) EXPECT_FALSE(host->Doc().Get(rect)->selected);
  }
  const auto roofs = Roofs();
  ASSERT_EQ(roofs.size(), 2u);
  for (const ydhost::Object* roof : roofs) {
    ASSERT_EQ(roof->verts.size(), 4u);
    const double eaves = roof->bottom;
    // The ridge: from (3000, 3000) to (7000, 3000), 3000 tan 30 above the eaves.
    double minX = 1e9, maxX = -1e9;
    size_t ridge = 0;
    for (const WorldPt3& p : RoofPoints(*roof)) {
      if (p.z <= eaves + 1) continue;
      ++ridge;
      EXPECT_NEAR(p.y, 3000, 1e-6);
      EXPECT_NEAR(p.z, eaves + 3000 * kTan30, 1e-6);
      minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    }
    EXPECT_GT(ridge, 0u);
    EXPECT_NEAR(minX, 3000, 1e-6);
    EXPECT_NEAR(maxX, 7000, 1e-6);
    // The eaves: the upper height (0, no walls) less tan 30 x the run.
    uint8_t metric = 0;
    gSDK->GetHostVariable(173, &metric);
    EXPECT_NEAR(eaves, -kTan30 * (metric ? 300 : 304.8), 1e-9);
  }
}

TEST_F(RooferTest, CircleAtMostThirtyTwoSegmentsAndThePreferenceRestored) {
  int16_t fine = 64;
  ASSERT_TRUE(JD_SetPreference(gHostCallBack, 55, &fine));
  Session("oval c -3000 -3000 3000 3000");
  Session("select c");
  Session(kConfirm);
  Session("menu Roofer");
  ASSERT_EQ(Roofs().size(), 1u);
  EXPECT_EQ(Roofs()[0]->verts.size(), 32u);
  EXPECT_EQ(Preference55(), 64);
  // Cancelled: no roof, the preference back all the same.
  Session("select c");
  Session("dialog-script for CreateRoof cancel");
  Session("menu Roofer");
  EXPECT_EQ(Roofs().size(), 1u);
  EXPECT_EQ(Preference55(), 64);
}

TEST_F(RooferTest, FourWallsGiveOneWallPerEdgeLinkedToTheRoof) {
  for (const char* w : {"s 0 0 10000 0", "e 10000 0 10000 6000", "n 10000 6000 0 6000", "w 0 6000 0 0"})
    Session(std::string("wall ") + w + " thickness 200 heights 3000 0 3000 0");
  Session("select s e n w");
  Session(kConfirm);
  Session("menu Roofer");
  ASSERT_EQ(Roofs().size(), 1u);
  const ydhost::Object& roof = *Roofs()[0];
  // The outline: the walls' outer faces.
  ASSERT_EQ(roof.verts.size(), 4u);
  for (const ydhost::Vertex& v : roof.verts) {
    EXPECT_NEAR(std::fabs(v.pt.x - 5000), 5100, 1e-9);
    EXPECT_NEAR(std::fabs(v.pt.y - 3000), 3100, 1e-9);
  }
  // The roof rises from the walls' top less tan 30 x the run at the eaves.
  uint8_t metric = 0;
  gSDK->GetHostVariable(173, &metric);
  EXPECT_NEAR(roof.bottom, 3000 - kTan30 * (metric ? 300 : 304.8), 1e-9);
  // The dialog shows the bearing estimate: without a roof style (the
  // roof defaults measure from no component) the first wall's width; the
  // thickness is the roof defaults' (200).
  bool flag = false;
  double bearing = 0, thickness = 0, miter = 0;
  int16_t style = 0;
  ASSERT_TRUE(JD_Routine512(gHostCallBack, ydhost::Document::HandleOf(roof.id), &flag, &bearing, &thickness,
                                   &style, &miter));
  EXPECT_EQ(bearing, 200);
  EXPECT_EQ(thickness, 200);
  // The second miter corrected to its limit, thickness / cos 30.
  EXPECT_NEAR(miter, 200 / std::cos(30 * 0.017453292519943295), 1e-9);
  std::string dump = ydhost::DumpJson(host->Doc());
  const size_t linked = dump.find("\"linked walls\"");
  ASSERT_NE(linked, std::string::npos);
  for (const char* label : {"s", "e", "n", "w"}) {
    const std::string id = std::to_string(ydhost::Document::IdOf(Labelled(label)));
    EXPECT_NE(dump.find(id, linked), std::string::npos) << label;
    EXPECT_FALSE(host->Doc().Get(Labelled(label))->selected);
  }
}

// A round wall lies along several edges of the outline its segments make:
// it is deleted once, or linked to the roof once.
TEST_F(RooferTest, ARoundWallAlongSeveralEdgesIsTakenOnce) {
  for (const bool keep : {true, false}) {
    SCOPED_TRACE(keep);
    Session("wall r 0 0 10000 0 through 5000 5000 thickness 200 heights 3000 0 3000 0");
    Session("wall s 10000 0 0 0 thickness 200 heights 3000 0 3000 0");
    Session("select r s");
    Session(keep ? kConfirm : "dialog-script for CreateRoof click 50; ok; ok");
    Session("menu Roofer");
    ASSERT_EQ(Roofs().size(), 1u);
    EXPECT_GT(Roofs()[0]->verts.size(), 4u);  // the arc as segments
    const std::string dump = ydhost::DumpJson(host->Doc());
    const size_t linked = dump.find("\"linked walls\"");
    if (keep) {
      ASSERT_NE(linked, std::string::npos);
      const size_t open = dump.find('[', linked), close = dump.find(']', linked);
      const std::string list = dump.substr(open + 1, close - open - 1);
      const auto id = [&](const char* label) { return std::to_string(ydhost::Document::IdOf(Labelled(label))); };
      EXPECT_EQ(list, id("s") + ", " + id("r"));  // each once, in edge order
      Session("undo");
    } else {
      EXPECT_EQ(host->Doc().Find(ydhost::Document::IdOf(Labelled("r"))), nullptr);
      EXPECT_EQ(host->Doc().Find(ydhost::Document::IdOf(Labelled("s"))), nullptr);
    }
  }
}

// The slope field is written in the host's number formats: an angle in
// style 1 (two decimals at most) with the degree sign, a ratio as two
// numbers of style 0. A second miter length beyond its limit is corrected
// with an information alert that gives the advice too.
TEST_F(RooferTest, TheSlopeFieldInTheHostsFormatsAndTheMiterLimitAlertWithItsAdvice) {
  struct Case {
    const char* script;
    const char* slope;
  } cases[] = {
      {kConfirm, "30(\u00B0)?"},
      {"dialog-script for CreateRoof set 23 22.5; ok; ok", "22\\.5(\u00B0)?"},
      {"dialog-script for CreateRoof set 23 5:12; ok; ok", "5:12"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    const std::string label = "r" + std::to_string(n++);
    Session("rect " + label + " 1000 2000 5000 5000");
    Session("select " + label);
    Session(c.script);
    Session("menu Roofer");
    sessionOutput.clear();
    Session("dialog-dump last");
    const size_t at = sessionOutput.find("  control 23 ");
    ASSERT_NE(at, std::string::npos);
    const std::string line = sessionOutput.substr(at, sessionOutput.find('\n', at) - at);
    // The degree sign is the host's own text, which this host may not have.
    EXPECT_TRUE(std::regex_search(line, std::regex(std::string("edit-text \"") + c.slope + "\""))) << line;
  }
  // A second miter length far beyond thickness / cos 30: the first OK
  // corrects it and keeps the dialog open.
  Session("rect big 1000 2000 5000 5000");
  Session("select big");
  Session("dialog-script for CreateRoof set 13 100000; ok; ok");
  Session("menu Roofer");
  const std::string alerts = AlertText();
  const size_t corrected = alerts.find("The second miter length was beyond its limit");
  ASSERT_NE(corrected, std::string::npos) << alerts;
  const std::string alert = alerts.substr(alerts.rfind("alert", corrected), alerts.find('\n', corrected));
  EXPECT_NE(alert.find("alert inform"), std::string::npos) << alert;
  EXPECT_NE(alert.find("It may not exceed the thickness over the cosine of the slope."), std::string::npos) << alert;
}

TEST_F(RooferTest, ASlopeOf85IsRefusedAndAFailureLeavesTheDocumentAsItWas) {
  Session("rect r 0 0 4000 3000");
  Session("select r");
  const std::string before = ydhost::DumpJson(host->Doc());
  // The dialog refuses OK and stays open; the user gives up (a script that
  // ended there would fail the run).
  Session("dialog-script for CreateRoof set 23 85; ok; cancel");
  Session("menu Roofer");
  EXPECT_TRUE(Roofs().empty());
  EXPECT_NE(AlertText().find("less than 85"), std::string::npos);
  EXPECT_EQ(ydhost::DumpJson(host->Doc()), before);
  // 84.9 is accepted.
  Session("dialog-script for CreateRoof set 23 84.9; ok; ok");
  Session("menu Roofer");
  EXPECT_EQ(Roofs().size(), 1u);
}

TEST_F(RooferTest, ANegativeThicknessReturnsToThePreviousValue) {
  Session("rect r 0 0 4000 3000");
  Session("select r");
  Session("dialog-script for CreateRoof set 17 -5; ok; ok");
  Session("menu Roofer");
  ASSERT_EQ(Roofs().size(), 1u);
  bool flag = false;
  double bearing = 0, thickness = 0, miter = 0;
  int16_t style = 0;
  ASSERT_TRUE(JD_Routine512(gHostCallBack, ydhost::Document::HandleOf(Roofs()[0]->id), &flag, &bearing,
                                   &thickness, &style, &miter));
  // The dialog shows the roof defaults' thickness (200); the negative one
  // typed returns to it.
  EXPECT_EQ(thickness, 200);
}

// The eaves are lifted by the elevation of the layer the dialog named; when
// no layer of that name is found nothing is added, whatever the active
// layer's elevation.
TEST_F(RooferTest, TheEavesTakeOnlyTheNamedLayersElevation) {
  CallBackBlock* cb = gHostCallBack;
  KDObjectHandle active = JD_GetActiveLayer(cb);
  ASSERT_NE(active, nullptr);
  // The same rectangle three times with the dialog's own heights: at
  // elevation 0, then with the active layer at 500 and named, then with it
  // unfound.
  Session("rect r 0 0 4000 3000");
  Session("select r");
  Session(kConfirm);
  Session("menu Roofer");
  ASSERT_EQ(Roofs().size(), 1u);
  const double flat = Roofs()[0]->bottom;
  double elevation = 500;
  ASSERT_TRUE(JD_HostRequest(cb, 1002, active, &elevation));
  Session("select r");
  Session(kConfirm);
  Session("menu Roofer");
  ASSERT_EQ(Roofs().size(), 2u);
  // The active layer is renamed while the dialog is open, so the name the
  // dialog keeps finds no layer.
  auto thickness = host->Requests()[5603];
  host->Requests()[5603] = [&](void* in, void* out) {
    gSDK->SetObjectName(active, TXString("Renamed while open"));
    return thickness(in, out);
  };
  Session("select r");
  Session(kConfirm);
  Session("menu Roofer");
  host->Requests()[5603] = thickness;
  ASSERT_EQ(Roofs().size(), 3u);
  std::vector<double> bottoms;
  for (const ydhost::Object* roof : Roofs()) bottoms.push_back(roof->bottom);
  std::sort(bottoms.begin(), bottoms.end());
  // The heights are taken less the active layer's 500 in both later runs;
  // the named layer gives the 500 back, the unfound name does not.
  EXPECT_NEAR(bottoms[0], flat - 500, 1e-9);
  EXPECT_NEAR(bottoms[1], flat, 1e-9);
  EXPECT_NEAR(bottoms[2], flat, 1e-9);
}

// The bearing estimate over the first selected wall (200 wide) at 30°: the
// wall's width and, across the slope, the components of the style above
// the one it is measured from (that one too when it counts).
TEST_F(RooferTest, RoofStyleComponentsGiveTheBearingEstimate) {
  for (const char* w : {"s 0 0 10000 0", "e 10000 0 10000 6000", "n 10000 6000 0 6000", "w 0 6000 0 0"})
    Session(std::string("wall ") + w + " thickness 200 heights 3000 0 3000 0");
  const double k = 1 / (std::cos(30 * 0.017453292519943295) * kTan30);  // 1 / (cos 30 tan 30) = 2
  struct Case {
    const char* style;
    double expected;
  } cases[] = {
      {"20 150 30 reference 1 counts", 200 + (30 + 150) * k},
      {"20 150 30 reference 1 alone", 200 + 30 * k},
      {"20 150 30 reference 0 counts", 200 + (30 + 150 + 20) * k},
      {"20 150 30 reference 2 alone", 200},
      {"20 150 30 reference 2 counts", 200 + 30 * k},
      {"20 150 30 reference -1 counts", 200},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string name = "Style" + std::to_string(++n);
    Session("roof-style " + name + " " + c.style + " current");
    Session("select s e n w");
    Session(kConfirm);
    Session("menu Roofer");
    ASSERT_EQ(Roofs().size(), 1u) << c.style;
    bool flag = false;
    double bearing = 0, thickness = 0, miter = 0;
    int16_t style = 0;
    ASSERT_TRUE(JD_Routine512(gHostCallBack, ydhost::Document::HandleOf(Roofs().back()->id), &flag, &bearing,
                                     &thickness, &style, &miter));
    EXPECT_NEAR(bearing, c.expected, 1e-9) << c.style;
    EXPECT_EQ(thickness, 200) << c.style;  // the style's components: 20 + 150 + 30
    EXPECT_EQ(gSDK->GetRoofStyle(ydhost::Document::HandleOf(Roofs().back()->id)), int32_t(StyleId(name))) << c.style;
    Session("undo");
  }
}

TEST_F(RooferTest, AFlatRoofsBearingIsTheWallsWidth) {
  Session("wall s 0 0 10000 0 thickness 200 heights 3000 0 3000 0");
  Session("roof-style Tile 20 150 30 reference 1 counts current");
  Session("rect r 0 0 10000 6000");
  Session("select s r");
  // At slope 0 the components reach across no run: no division by tan 0.
  CreateRoofDialogData data;
  data.edge.slopeAngle = 0;
  data.styleIndex = int32_t(StyleId("Tile"));
  Session("select s");
  EXPECT_EQ(BearingEstimate(data), 200);
  data.edge.slopeAngle = 30;
  EXPECT_NEAR(BearingEstimate(data), 560, 1e-9);
  Session("select r");
  EXPECT_EQ(BearingEstimate(data), 0);  // no wall first
}

// The style pop-up: a style chosen is current and gives its thickness (the
// thickness fields then disabled); "no style" takes the roof defaults
// again, whose one component takes a thickness typed.
TEST_F(RooferTest, TheStylePopUpChoosesAndClearsTheRoofStyle) {
  Session("roof-style Tile 20 150 30 reference 1 counts");
  Session("rect r 0 0 4000 3000");
  Session("select r");
  Session("dialog-script for CreateRoof do resource-content dialog last 54 Tile; event 54; ok; ok");
  Session("menu Roofer");
  ASSERT_EQ(Roofs().size(), 1u);
  bool flag = false;
  double bearing = 0, thickness = 0, miter = 0;
  int16_t style = 0;
  ASSERT_TRUE(JD_Routine512(gHostCallBack, ydhost::Document::HandleOf(Roofs()[0]->id), &flag, &bearing,
                                   &thickness, &style, &miter));
  EXPECT_EQ(gSDK->GetRoofStyle(ydhost::Document::HandleOf(Roofs()[0]->id)), int32_t(StyleId("Tile")));
  EXPECT_EQ(thickness, 200);
  EXPECT_EQ(gSDK->GetCurrentRoofStyleIndex(), int32_t(StyleId("Tile")));
  // No style: the defaults' one component takes the thickness typed.
  Session("rect q 5000 0 9000 3000");
  Session("select q");
  Session("dialog-script for CreateRoof click 55; set 17 250; ok; ok");
  Session("menu Roofer");
  ASSERT_EQ(Roofs().size(), 2u);
  ASSERT_TRUE(JD_Routine512(gHostCallBack, ydhost::Document::HandleOf(Roofs()[1]->id), &flag, &bearing,
                                   &thickness, &style, &miter));
  EXPECT_EQ(gSDK->GetRoofStyle(ydhost::Document::HandleOf(Roofs()[1]->id)), 0);
  EXPECT_EQ(thickness, 250);
  EXPECT_EQ(gSDK->GetCurrentRoofStyleIndex(), 0);
  double defaults = 0;
  ASSERT_TRUE(JD_HostRequest(gHostCallBack, 5603, nullptr, &defaults));
  EXPECT_EQ(defaults, 250);
}

// An OK that keeps the dialog open fills its controls again and updates
// the states: the miter style the slope check settled on shows its picture,
// and the hole-cut pop-up holds its three entries once.
TEST_F(RooferTest, AnOkKeptOpenShowsTheSettledMiterAndFillsTheHoleCutsOnce) {
  Session("rect r 0 0 4000 3000");
  Session("select r");
  CreateRoofSettings settings;
  settings.block.miterStyle = 0;  // none yet: the slope check makes it 1
  RoofDialogOutputs outputs;
  // What the dialog shows right after the refused OK, before any other event.
  std::string picture;
  size_t holeCuts = 0;
  ydhost::UIDialogScript script;
  script.match = "CreateRoof";
  std::string error;
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("set 23 85; ok", script.steps, &error)) << error;
  script.steps.push_back(ydhost::UIStep{"call", {}, [&](ydhost::UIDialog&) {
    picture = ydhost::ToUtf8(ydhost::UIExtra::Of(*host).Texts(LastDialog(), 44)[1414]);
    sessionOutput.clear();
    Session("dialog-dump last");
    const size_t at = sessionOutput.find("control 39 ");
    const std::string line = at == std::string::npos ? "" : sessionOutput.substr(at, sessionOutput.find('\n', at) - at);
    holeCuts = size_t(std::count(line.begin(), line.end(), '"')) / 2;
  }});
  ASSERT_TRUE(ydhost::UIModel::ParseSteps("cancel", script.steps, &error)) << error;
  ydhost::UIModel::Of(*host).QueueScript(std::move(script));
  EXPECT_FALSE(RunCreateRoofDialog(settings, outputs));
  EXPECT_EQ(picture, "YDEdifex/RoofStub/128.png");
  EXPECT_EQ(holeCuts, 3u);
}

// The thickness field takes the host's answer for the current defaults as
// it comes.
TEST_F(RooferTest, TheThicknessFieldTakesTheHostsAnswer) {
  Session("rect r 0 0 4000 3000");
  Session("select r");
  host->Requests()[5603] = [](void*, void* out) {
    const double t = -5;
    std::memcpy(out, &t, sizeof t);
    return true;
  };
  Session("dialog-script for CreateRoof cancel");
  Session("menu Roofer");
  sessionOutput.clear();
  Session("dialog-dump last");
  const size_t at = sessionOutput.find("  control 17 ");
  ASSERT_NE(at, std::string::npos) << sessionOutput;
  const std::string line = sessionOutput.substr(at, sessionOutput.find('\n', at) - at);
  EXPECT_NE(line.find("-5"), std::string::npos) << line;
}

TEST_F(RooferTest, TheMiterPictureFollowsTheStyleAndANewLayerTakesTheRoof) {
  Session("rect r 0 0 4000 3000");
  Session("select r");
  const char* images[] = {"129", "128", "131", "130"};  // entries 0 to 3: styles 4, 1, 2, 3
  for (int entry = 0; entry < 4; ++entry) {
    Session("dialog-script for CreateRoof set 35 1000; select 10 " + std::to_string(entry) + "; cancel");
    Session("menu Roofer");
    const std::string want = std::string("YDEdifex/RoofStub/") + images[entry] + ".png";
    EXPECT_EQ(ydhost::ToUtf8(ydhost::UIExtra::Of(*host).Texts(LastDialog(), 44)[1414]), want) << entry;
  }
  // The miter pop-up holds the four miter names and nothing more.
  sessionOutput.clear();
  Session("dialog-dump last");
  const size_t at = sessionOutput.find("control 10 pull-down choices ");
  ASSERT_NE(at, std::string::npos) << sessionOutput;
  const std::string miters = sessionOutput.substr(at, sessionOutput.find('\n', at) - at);
  EXPECT_EQ(std::count(miters.begin(), miters.end(), '"'), 8) << miters;
  for (const char* name : {"\"Square\"", "\"Vertical\"", "\"Horizontal\"", "\"Double\""})
    EXPECT_NE(miters.find(name), std::string::npos) << name << " in " << miters;
  // Entry 0 of the layer pop-up: the host makes a layer, the roof goes there.
  Session("dialog-script for CreateRoof select 46 0; ok; ok");
  Session("menu Roofer");
  ASSERT_EQ(Roofs().size(), 1u);
  KDObjectHandle layer = JD_GetLayerByName(gHostCallBack, TXString("Roof Layer 1"));
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(host->Doc().Find(Roofs()[0]->links.owner), host->Doc().Get(layer));
}

// The accessory dialogs work on the create-roof dialog's data: the switches
// change at once, the defaults come in at set-up, a refused entry keeps the
// settings dialog open with the focus on the field and its message shown.
class AccessoryDialogTest : public RooferTest {
 protected:
  CreateRoofDialogData Data(int16_t miterStyle, double secondMiter = 0) {
    CreateRoofDialogData d;
    d.block.thickness = 200, d.edge.slopeAngle = 30;
    d.block.miterStyle = miterStyle, d.block.secondMiter = secondMiter;
    return d;
  }
  const ydhost::UIDialog* Ran(const std::string& name) {
    const ydhost::UIDialog* found = nullptr;
    for (const auto& dialog : ydhost::UIModel::Of(*host).Dialogs())
      if (ydhost::ToUtf8(dialog->context) == name) found = dialog.get();
    return found;
  }
  // The messages shown so far, in order, of those asked about.
  std::vector<std::string> AlertTexts(const std::vector<std::string>& among) {
    const std::string all = AlertText();
    std::vector<std::pair<size_t, std::string>> found;
    for (const std::string& text : among)
      for (size_t at = all.find(text); at != std::string::npos; at = all.find(text, at + 1)) found.emplace_back(at, text);
    std::sort(found.begin(), found.end());
    std::vector<std::string> out;
    for (const auto& f : found) out.push_back(f.second);
    return out;
  }
};

TEST_F(AccessoryDialogTest, SwitchesDefaultsAndTheFasciaRefusals) {
  CreateRoofDialogData d = Data(4);
  Session("dialog-script for CreateRoofAccessories click 3; click 7; click 8; ok");
  // B of 0 is refused (string 25), then A of 0 (string 24); then both taken.
  Session("dialog-script for EditFasciaSettings set 7 0; ok; set 7 120; set 5 0; ok; set 5 70; ok");
  RunAccessoriesDialog(d);
  const auto& a = d.block.accessories;
  EXPECT_EQ(a.attic, 1);
  EXPECT_EQ(a.soffit, 0);
  EXPECT_EQ(a.fascia, 1);
  EXPECT_NEAR(a.fasciaB, 120, 1e-9);
  EXPECT_NEAR(a.fasciaA, 70, 1e-9);
  EXPECT_NEAR(a.soffitB, 480, 1e-9);  // the default, set up with the dialog
  const std::string second = "The second fascia length must be more than 0.",
                    first = "The first fascia length must be more than 0.";
  EXPECT_EQ(AlertTexts({first, second}), (std::vector<std::string>{second, first}));
  const ydhost::UIDialog* fascia = Ran("EditFasciaSettings");
  ASSERT_NE(fascia, nullptr);
  EXPECT_EQ(fascia->values.at(527), 5);  // the focus went to the last refused field
  EXPECT_EQ(fascia->result, 1);
}

TEST_F(AccessoryDialogTest, TheFasciaPictureFollowsTheMiterStyle) {
  struct Case {
    int16_t style;
    double second;
    const char* image;  // null: none
  } cases[] = {{12, 0, nullptr},  // styles 2 and 3 without a second length disable the dialog's button
               {13, 0, nullptr},
               {5, 0, nullptr},
               {4, 0, "Yardlow/RoofFace/SquareFasicaSettings.png"},
               {14, 0, "Yardlow/RoofFace/SquareFasicaSettings.png"},
               {1, 0, "Yardlow/RoofFace/VerticalFasciaSettings.png"},
               {3, 250, "Yardlow/RoofFace/DoubleFasciaSettings.png"},
               {13, 250, "Yardlow/RoofFace/DoubleFasciaSettings.png"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    CreateRoofDialogData d = Data(c.style, c.second);
    Session("dialog-script for CreateRoofAccessories click 8; cancel");
    Session("dialog-script for EditFasciaSettings cancel");
    RunAccessoriesDialog(d);
    const ydhost::UIDialog* fascia = Ran("EditFasciaSettings");
    ASSERT_NE(fascia, nullptr);
    auto& texts = ydhost::UIExtra::Of(*host).Texts(fascia->id, 10);
    if (c.image) {
      ASSERT_TRUE(texts.count(1414));
      EXPECT_EQ(ydhost::ToUtf8(texts[1414]), c.image);
    } else {
      EXPECT_FALSE(texts.count(1414));
    }
  }
}

// Miter style 2, or 3 without a second length, leaves no fascia: its check
// box and button are disabled; style 3 with one keeps them.
TEST_F(AccessoryDialogTest, NoFasciaWithoutAMiterThatCarriesOne) {
  struct Case {
    int16_t style;
    double second;
    bool fascia;
  } cases[] = {{2, 0, false}, {3, 0, false}, {3, 100, true}, {1, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    CreateRoofDialogData d = Data(c.style, c.second);
    bool box = false, button = false;
    ydhost::UIDialogScript look;
    look.match = "CreateRoofAccessories";
    ydhost::UIStep step;
    step.verb = "call";
    step.call = [&](ydhost::UIDialog& dialog) {
      box = dialog.Find(7)->enabled;
      button = dialog.Find(8)->enabled;
    };
    look.steps.push_back(step);
    ydhost::UIStep cancel;
    cancel.verb = "cancel";
    look.steps.push_back(cancel);
    ydhost::UIModel::Of(*host).QueueScript(look);
    RunAccessoriesDialog(d);
    EXPECT_EQ(box, c.fascia);
    EXPECT_EQ(button, c.fascia);
  }
}

// The attic's radio 6 stores 0 whatever edit 5 held; a negative height is
// refused with its message. The soffit's A of 0 is taken, its B of 0 refused.
TEST_F(AccessoryDialogTest, AtticAndSoffitValues) {
  CreateRoofDialogData d = Data(4);
  Session("dialog-script for CreateRoofAccessories click 4; click 4; click 6; ok");
  Session("dialog-script for EditAtticSettings click 7; set 5 300; click 6; ok");
  Session("dialog-script for EditAtticSettings click 7; set 5 -1; ok; set 5 40; ok");
  Session("dialog-script for EditSoffitSettings set 5 0; set 7 0; ok; set 7 90; ok");
  RunAccessoriesDialog(d);
  const auto& a = d.block.accessories;
  EXPECT_NEAR(a.atticValue, 40, 1e-9);
  EXPECT_EQ(a.soffitA, 0);
  EXPECT_NEAR(a.soffitB, 90, 1e-9);
  const std::string atticAlert = "The attic height may not be negative.",
                    soffitAlert = "The soffit width must be more than 0.";
  EXPECT_EQ(AlertTexts({atticAlert, soffitAlert}), (std::vector<std::string>{atticAlert, soffitAlert}));
  const ydhost::UIDialog* soffit = Ran("EditSoffitSettings");
  ASSERT_NE(soffit, nullptr);
  EXPECT_EQ(soffit->values.at(527), 7);
}

// Each edge of the roof keeps the basis of its heights: 1 when the lower
// height was computed, 2 otherwise (the choice is kept from run to run).
TEST_F(RooferTest, EachEdgeKeepsTheBasisOfItsHeights) {
  struct Case {
    const char* script;
    int32_t basis;
  } cases[] = {{"dialog-script for CreateRoof click 28; ok; ok", 1}, {"dialog-script for CreateRoof click 32; ok; ok", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    for (const ydhost::Object* roof : Roofs()) host->Doc().Delete(roof->id);
    Session("rect r 0 0 4000 3000");
    Session("select r");
    Session(c.script);
    Session("menu Roofer");
    ASSERT_EQ(Roofs().size(), 1u);
    const KDObjectHandle roof = ydhost::Document::HandleOf(Roofs()[0]->id);
    for (int32_t i = 0; i < 4; ++i) {
      void* value = nullptr;
      ASSERT_TRUE(gSDK->GetTaggedDataValue(roof, MakeOSType("rcbh"), 8, 0, i, &value)) << i;
      EXPECT_EQ(*static_cast<const int32_t*>(value), c.basis) << i;
    }
  }
}

TEST_F(RooferTest, NothingSelectedOrNoOutlineMakesNoRoofAndNoUndoStep) {
  const size_t depth = host->Doc().UndoDepth();
  Session("select none");
  Session("menu Roofer");
  EXPECT_TRUE(Roofs().empty());
  EXPECT_EQ(host->Doc().UndoDepth(), depth);
  Session("text t 0 0 Hello");
  Session("select t");
  Session("menu Roofer");
  EXPECT_TRUE(Roofs().empty());
  EXPECT_EQ(host->Doc().UndoDepth(), depth);
  EXPECT_NE(AlertText().find("Select walls"), std::string::npos);
}

// One walk over the vertices: a vertex closer than 20 to its predecessor
// goes, and the vertex that moves up is compared only with the one after it.
TEST_F(RooferTest, VertexMergeComparesEachVertexWithItsSuccessorOnce) {
  using Points = std::vector<std::array<double, 2>>;  // x, y
  struct Case {
    const char* what;
    Points in, kept;
  } cases[] = {
      {"nothing close", {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}},
      {"a pair", {{0, 0}, {10, 5}, {1000, 0}, {1000, 1000}, {0, 1000}}, {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}},
      // The second of three close vertices goes; the third, moved up, is not
      // compared with the first again.
      {"three in a row",
       {{0, 0}, {12, 0}, {19, 0}, {1000, 0}, {1000, 1000}, {0, 1000}},
       {{0, 0}, {19, 0}, {1000, 0}, {1000, 1000}, {0, 1000}}},
      // The last compared with the first: the first goes.
      {"last close to the first",
       {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 5}},
       {{1000, 0}, {1000, 1000}, {0, 1000}, {0, 5}}},
      // The walk ends before the last meets the first; a last vertex on the
      // first goes when the outline is closed.
      {"last repeats the first",
       {{0, 0}, {1000, 0}, {1000, 1000}, {0, 0}, {0, 10}},
       {{0, 0}, {1000, 0}, {1000, 1000}}},
  };
  const double dx = 500, dy = 300;  // off the origin along both axes
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    KDObjectHandle poly = JD_CreatePolygon(gHostCallBack);
    ASSERT_TRUE(poly);
    for (const auto& p : c.in) JD_AddPolyVertex(gHostCallBack, poly, WorldPt{p[1] + dy, p[0] + dx}, 0, 0, true);
    MergeCloseVertices(poly, 20);
    EXPECT_TRUE(host->Doc().Find(ydhost::Document::IdOf(poly))->closed);
    std::vector<WorldPt> out;
    for (int16_t i = 1; i <= JD_GetPolyVertexCount(gHostCallBack, poly); ++i) {
      WorldPt v;
      int16_t type = 0;
      double radius = 0;
      JD_GetPolyVertex(gHostCallBack, poly, i, &v, &type, &radius);
      out.push_back(v);
    }
    ASSERT_EQ(out.size(), c.kept.size());
    for (size_t i = 0; i < out.size(); ++i) {
      EXPECT_DOUBLE_EQ(out[i].x, c.kept[i][0] + dx) << i;
      EXPECT_DOUBLE_EQ(out[i].y, c.kept[i][1] + dy) << i;
    }
  }
}

TEST(RoofRules, ComputedQuantitiesAndTheSlopeLimit) {
  CreateRoofDialogData d;
  d.block.miterStyle = 1;
  d.computedQuantity = 0, d.upperHeight = 3000, d.edge.lowerHeight = 1000, d.edge.run = 2000, d.edge.slopeAngle = 30;
  EXPECT_TRUE(ComputeSlope(d));
  EXPECT_NEAR(d.edge.slopeAngle, 45, 1e-9);
  d.computedQuantity = 0, d.upperHeight = 1005, d.edge.slopeAngle = 30;
  EXPECT_TRUE(ComputeSlope(d));
  EXPECT_EQ(d.edge.slopeAngle, 30);  // a rise of 5 keeps the typed angle
  d.computedQuantity = 2, d.upperHeight = 3000, d.edge.run = 300, d.edge.slopeAngle = 30;
  EXPECT_TRUE(ComputeSlope(d));
  EXPECT_NEAR(d.edge.lowerHeight, 3000 - kTan30 * 300, 1e-9);
  d.computedQuantity = 1, d.edge.lowerHeight = 0, d.edge.run = 1000, d.edge.slopeAngle = 45;
  EXPECT_TRUE(ComputeSlope(d));
  EXPECT_NEAR(d.upperHeight, 1000, 1e-9);
  d.computedQuantity = 3, d.upperHeight = 2000, d.edge.lowerHeight = 1000, d.edge.slopeAngle = 45;
  EXPECT_TRUE(ComputeSlope(d));
  EXPECT_NEAR(d.edge.run, 1000, 1e-9);
  for (double angle : {85.0, 90.0, -1.0}) {
    d.computedQuantity = 2, d.edge.slopeAngle = angle;
    EXPECT_FALSE(ComputeSlope(d)) << angle;
  }
  d.edge.slopeAngle = 84.9;
  EXPECT_TRUE(ComputeSlope(d));
  // An unknown miter style becomes 1.
  d.block.miterStyle = 7;
  ComputeSlope(d);
  EXPECT_EQ(d.block.miterStyle, 1);
}

TEST(RoofRules, AccessoryDefaultsFromThicknessAndSlope) {
  CreateRoofDialogData d;
  d.block.thickness = 200, d.edge.slopeAngle = 30;
  ApplyAccessoryDefaults(d);
  EXPECT_NEAR(d.block.accessories.fasciaB, 100, 1e-9);
  EXPECT_NEAR(d.block.accessories.fasciaA, 60, 1e-9);
  EXPECT_NEAR(d.block.accessories.soffitB, 480, 1e-9);
  // Values set are never changed.
  d.block.accessories.fasciaB = 7;
  ApplyAccessoryDefaults(d);
  EXPECT_EQ(d.block.accessories.fasciaB, 7);
  CreateRoofDialogData upright;
  upright.block.thickness = 200, upright.edge.slopeAngle = 90;
  ApplyAccessoryDefaults(upright);
  EXPECT_EQ(upright.block.accessories.fasciaA, 0);
  EXPECT_EQ(upright.block.accessories.soffitB, 0);
  // A flat roof has no soffit default (it would be infinite).
  CreateRoofDialogData flat;
  flat.block.thickness = 200, flat.edge.slopeAngle = 0;
  ApplyAccessoryDefaults(flat);
  EXPECT_EQ(flat.block.accessories.soffitB, 0);
  EXPECT_NEAR(flat.block.accessories.fasciaA, 60, 1e-9);
}

}  // namespace
