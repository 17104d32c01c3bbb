// slopeplan.so in the host: the entry, grades drawn with the tool on a site
// model, the site-model listener and modifier provider, and grades meeting
// at an end point.
#include <functional>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#define YD_DEFINE_FAILING_ALLOCATIONS
#include "FailingAllocations.h"
#include "GradeTestHost.h"
#include "Win32Text.h"
#include "HBDialogs.h"
#include "IDTMExtensions.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "kx/kxattr14.h"
#include "kx/kxhostvars.h"
#include "kx/kxfilepath.h"
#include "kx/kxvaluetable.h"
#include "kx/kxrecords.h"
#include "ydfc/objects/YDLayerObj.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/tools/StringConv.h"
#include "ydhost/Document.h"
#include "ydhost/Faults.h"
#include "ydhost/Files.h"
#include "ydhost/Extensions.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"

namespace {

// A site model of 20 m x 15 m with a hump in the middle (mm).
const char* kExisting =
    "0 0 100000 20000 0 101000 20000 15000 99500 0 15000 100500 9000 7000 102000 14000 3000 100800";
const char* kProposed = "0 0 90000 20000 0 90000 20000 15000 90000 0 15000 90000";

class PluginTest : public GradeTest {
 protected:
  std::vector<std::vector<double>> SplitOfATurnedGrade(double sin, double tx, double ty, const std::string& b1,
                                                       const std::string& b2);
  // Drawn on a layer of its own, not a member of a grade.
  bool OnLayer(const ydhost::Object& o) const {
    const ydhost::Object* owner = host->Doc().Find(o.links.owner);
    return !owner || owner->type == ydhost::kLayerNode;
  }
  void SetUp() override {
    GradeTest::SetUp();
    LoadPlugin();
    SymbolLibrary();
    // Plans are drawn at 1:50: 5 drawing millimetres are 250 mm.
    JD_SetLayerScale(gHostCallBack, JD_GetActiveLayer(gHostCallBack), 50);
  }
  void Model() {
    Session(std::string("dtm-model terrain existing ") + kExisting);
    Session(std::string("dtm-model terrain proposed ") + kProposed);
  }
  double Height(double x, double y) {
    std::istringstream in(Run("dtm-height " + std::to_string(x) + " " + std::to_string(y)));
    std::string word;
    double px = 0, py = 0, h = 0;
    in >> word >> px >> py >> h;
    return h;
  }
};

TEST_F(PluginTest, RegistersToolObjectAndListener) {
  const std::string out = Run("modules");
  EXPECT_NE(out.find("slopeplan"), std::string::npos) << out;
  Session("extensions");
  EXPECT_NE(sessionOutput.find("KXGrade"), std::string::npos) << sessionOutput;
  EXPECT_NE(sessionOutput.find("Grade KX"), std::string::npos);
}

// The grade tool picks and updates with the 2D cursor, constrained, and
// screen hints; it needs no screen plane, 3D projection, perspective or
// planar context.
TEST_F(PluginTest, ToolDefinitionFlags) {
  const YDIID toolClass = YDIID::FromString("{DD185AFB-EBD8-48D8-A25F-FA0BBE711F57}");
  IYDUnknown* made = nullptr;
  ASSERT_EQ(host->Entry(plugin, -4, toolClass, made), 0);
  ASSERT_NE(made, nullptr);
  auto* tool = dynamic_cast<Yardlow::Extension::IExtensionTool*>(made);
  ASSERT_NE(tool, nullptr);
  const struct {
    const char* name;
    bool value, expected;
  } flags[] = {{"pick and update", tool->GetPickAndUpdate(), true},
               {"screen plane", tool->GetNeedsScreenPlane(), false},
               {"3D projection", tool->GetNeeds3DProjection(), false},
               {"perspective", tool->GetNeedsPerspective(), false},
               {"planar context", tool->GetNeedsPlanarContext(), false},
               {"2D cursor", tool->GetUse2DCursor(), true},
               {"constrained cursor", tool->GetConstrainCursor(), true},
               {"screen hints", tool->GetShowScreenHints(), true}};
  for (const auto& f : flags) EXPECT_EQ(f.value, f.expected) << f.name;
  EXPECT_EQ(host->Entry(plugin, -5, toolClass, made), 0);
}

// The entry creates and deletes only its own classes, and deletes an object
// only as the class it was asked for.
TEST_F(PluginTest, TheEntryKeepsToItsOwnClasses) {
  const YDIID toolClass = YDIID::FromString("{DD185AFB-EBD8-48D8-A25F-FA0BBE711F57}");
  const YDIID objectClass = YDIID::FromString("{5D76D152-AD86-4DD4-87A2-690155E39714}");
  const YDIID foreign = YDIID::FromString("{01234567-89AB-CDEF-0123-456789ABCDEF}");
  IYDUnknown* grade = nullptr;
  ASSERT_EQ(host->Entry(plugin, -4, objectClass, grade), 0);
  ASSERT_NE(grade, nullptr);
  IYDUnknown* held = grade;
  EXPECT_EQ(host->Entry(plugin, -4, foreign, held), 0);
  EXPECT_EQ(held, grade);
  EXPECT_EQ(host->Entry(plugin, -5, foreign, held), 0);
  EXPECT_EQ(held, grade);
  // The tool's identifier with the grade object: refused, the object lives.
  EXPECT_EQ(host->Entry(plugin, -5, toolClass, held), 12);
  ASSERT_EQ(held, grade);
  EXPECT_NE(dynamic_cast<Yardlow::Extension::IExtensionParametric*>(held), nullptr);
  EXPECT_EQ(host->Entry(plugin, -5, objectClass, held), 0);
}

TEST_F(PluginTest, SiteModelHeightsMatchGdalGrid) {
  Model();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("slopeplan-gdal-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir);
  {
    std::ofstream csv(dir / "pts.csv");
    csv << "X,Y,Z\n";
    std::istringstream in(kExisting);
    double x, y, z;
    // gdal_grid interpolates in single precision: the heights go in
    // relative to 100 m, where its rounding stays far below the tolerance.
    while (in >> x >> y >> z) csv << x << "," << y << "," << z - 100000 << "\n";
    std::ofstream vrt(dir / "pts.vrt");
    vrt << "<OGRVRTDataSource><OGRVRTLayer name=\"pts\"><SrcDataSource>" << (dir / "pts.csv").string()
        << "</SrcDataSource><GeometryType>wkbPoint25D</GeometryType><GeometryField encoding=\"PointFromColumns\" "
           "x=\"X\" y=\"Y\" z=\"Z\"/></OGRVRTLayer></OGRVRTDataSource>\n";
  }
  const std::string d = dir.string();
  CommandOutput("gdal_grid -q -a linear -zfield Z -l pts -ot Float64 -txe 0 20000 -tye 0 15000 -outsize 10 10 "
                "-of GTiff " + d + "/pts.vrt " + d + "/grid.tif && gdal_translate -q -of XYZ -co DECIMAL_PRECISION=8 " +
                d + "/grid.tif " + d + "/grid.xyz");
  std::ifstream grid(dir / "grid.xyz");
  int compared = 0;
  double x, y, z;
  while (grid >> x >> y >> z) {
    EXPECT_NEAR((Height(x, y) - 100000) * 0.001, z * 0.001, 1e-6) << x << " " << y;
    ++compared;
  }
  EXPECT_EQ(compared, 100);
  std::filesystem::remove_all(dir);
}

TEST_F(PluginTest, ToolTakesTheSiteModelHeights) {
  Model();
  // A new grade asks the proposed model: here it has the hump too.
  Session(std::string("dtm-model terrain proposed ") + kExisting);
  KDObjectHandle g = Draw("g", "2000 2000", "12000 2000");
  ASSERT_NE(g, nullptr);
  const hoehenpunkte r = Stored(g);
  EXPECT_NEAR(r.m_pkt_1, Height(2000, 2000) * 0.001, 1e-9);
  EXPECT_NEAR(r.m_pkt_2, Height(12000, 2000) * 0.001, 1e-9);
  EXPECT_NEAR(r.m_neigung_in_proz, std::fabs(r.m_pkt_2 - r.m_pkt_1) / 10 * 100, 1e-9);
  // The points are the object's own: its origin carries the world place.
  const std::vector<WorldPt3> line = Line3D(g);
  ASSERT_EQ(line.size(), 2u);
  EXPECT_NEAR(line[0].x, 2000, 1e-6);
  EXPECT_NEAR(line[0].y, 2000, 1e-6);
  EXPECT_NEAR(line[0].z, Height(2000, 2000), 1e-6);
  EXPECT_NEAR(line[1].x, 12000, 1e-6);
  EXPECT_NEAR(line[1].z, Height(12000, 2000), 1e-6);
}

// A grade in site-model mode asks the model at its ends where they lie in
// the world: through its matrix, a turn of the object included.
TEST_F(PluginTest, ATurnedSiteModeGradeAsksTheModelWhereItsEndsLie) {
  Model();
  Session(std::string("dtm-model terrain proposed ") + kExisting);
  KDObjectHandle g = Draw("g", "2000 2000", "12000 2000");
  ASSERT_NE(g, nullptr);
  hoehenpunkte r = Stored(g);
  r.m_radio_obj_mode = kHBSiteHeights;
  r.m_radio_ex_pro_dtm = kHBProposedModel;
  r.set(0x20000, true);
  ASSERT_TRUE(r.in_objekt_schreiben(g, true).is_ok());
  // A quarter turn about the grade's start (2000, 2000): its end goes from
  // (12000, 2000) to (2000, 12000).
  TransformMatrix m;
  JD_GetEntityMatrix(gHostCallBack, g, &m);
  ASSERT_NEAR(m.mat[3][0], 0, 1e-9);
  ASSERT_NEAR(m.mat[3][1], 0, 1e-9);
  m.mat[0][0] = 0, m.mat[0][1] = 1, m.mat[1][0] = -1, m.mat[1][1] = 0;
  m.mat[3][0] = 4000, m.mat[3][1] = 0;
  JD_SetEntityMatrix(gHostCallBack, g, m);
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Recalculate(g);
  }
  const hoehenpunkte after = Stored(g);
  ASSERT_GT(std::fabs(Height(2000, 12000) - Height(12000, 2000)), 1);
  EXPECT_NEAR(after.m_pkt_1, Height(2000, 2000) * 0.001, 1e-9);
  EXPECT_NEAR(after.m_pkt_2, Height(2000, 12000) * 0.001, 1e-9);
}

// A site-mode grade whose points are still world points (bit 16, its first
// regeneration) is asked where they lie, not a second translation away.
TEST_F(PluginTest, ASiteModeGradeAtItsFirstRegenerationAsksWhereItsPointsLie) {
  Model();
  Session(std::string("dtm-model terrain proposed ") + kExisting);
  KDObjectHandle g = Draw("g", "2000 2000", "12000 2000");
  ASSERT_NE(g, nullptr);
  TransformMatrix m;
  JD_GetEntityMatrix(gHostCallBack, g, &m);
  m.mat[3][0] = 4000, m.mat[3][1] = 0;
  JD_SetEntityMatrix(gHostCallBack, g, m);
  hoehenpunkte r = Stored(g);
  r.m_radio_obj_mode = kHBSiteHeights;
  r.m_radio_ex_pro_dtm = kHBProposedModel;
  r.m_start_pkt = hb_point{2000, 2000};
  r.m_end_pkt = hb_point{12000, 2000};
  r.set(0x20000 | 16, true);
  ASSERT_TRUE(r.in_objekt_schreiben(g, true).is_ok());
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Recalculate(g);
  }
  ASSERT_GT(std::fabs(Height(6000, 2000) - Height(2000, 2000)), 1);
  const hoehenpunkte after = Stored(g);
  EXPECT_NEAR(after.m_pkt_1, Height(2000, 2000) * 0.001, 1e-9);
  EXPECT_NEAR(after.m_pkt_2, Height(12000, 2000) * 0.001, 1e-9);
  // The points are the object's own from now on.
  EXPECT_NEAR(after.m_start_pkt.x, -2000, 1e-9);
}

// Every recalculation hands the document's real value (500) back to the
// host, also when it skips the rebuild; a recalculation message without an
// object draws nothing and is answered 0.
TEST_F(PluginTest, RecalculationHandsBackTheDocumentsRealValue) {
  KDObjectHandle g = Draw("g", "0 0 1000", "10000 0 2000");
  const double value = 2.75;
  ASSERT_TRUE(JD_SetPreference(gHostCallBack, 500, &value));
  const size_t before = host->Log().Count("real value 2.75");
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Recalculate(g);
  }
  EXPECT_EQ(host->Log().Count("real value 2.75"), before + 1);
  ydhost::Extensions& extensions = ydhost::Extensions::Of(*host);
  ydhost::Extensions::Entry* entry = extensions.FindByName(IID_ExtensionKindParametric, u"Grade KX");
  ASSERT_NE(entry, nullptr);
  auto* sink = dynamic_cast<Yardlow::Extension::IParametricEventSink*>(
      extensions.EventSink(*entry, IID_IParametricEventSink));
  ASSERT_NE(sink, nullptr);
  Yardlow::Extension::ParametricMessage none(3, nullptr);
  {
    ydhost::ModuleScope asPlugin(*host, entry->module);
    EXPECT_EQ(sink->Event(&none), 0);
  }
  EXPECT_EQ(host->Log().Count("real value 2.75"), before + 2);
}

// Each regeneration starts from a fresh parameter value set: a change
// refused on a grade that a newer version stored writes that set back, not
// the values an earlier regeneration read.
TEST_F(PluginTest, ARefusedChangeWritesTheValueSetOfTheLastRegeneration) {
  KDObjectHandle g = Draw("g", "0 0 1000", "4000 0 800");
  ASSERT_NE(g, nullptr);
  gefaelle_parameter before;
  ASSERT_TRUE(before.aus_objekt_lesen(gHostCallBack, g));
  ASSERT_NEAR(before.hoehe_1, 1000, 1e-6);
  StoreAsNewerVersion(g);
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Recalculate(g);
  }
  Yardlow::Extension::ObjectState changed(44, g);
  changed.fState = 3;
  int32_t number = 1;
  changed.fData = &number;
  EXPECT_EQ(ydhost::Extensions::Of(*host).SendParametric(g, changed), -2);
  gefaelle_parameter after;
  ASSERT_TRUE(after.aus_objekt_lesen(gHostCallBack, g));
  EXPECT_NEAR(after.hoehe_1, gefaelle_parameter().hoehe_1, 1e-9);
  // The fresh set's points lie at the origin.
  EXPECT_NEAR(after.start.x, 0, 1e-9);
  EXPECT_NEAR(after.pfeil.y, 0, 1e-9);
}

// Picking up a grade's settings puts the tool back into draw mode and brings
// the status line up to date.
TEST_F(PluginTest, PickingUpAGradeRefreshesTheToolStatus) {
  Draw("g", "0 0 1000", "10000 0 2000");
  Session("tool KXGrade");
  const size_t before = host->Log().Count("status refreshed");
  Session("tool-init-by g");
  EXPECT_EQ(host->Log().Count("status refreshed"), before + 1);
  Session("tool-end");
}

// The status of the draw mode is the answer of the host's status refresh;
// the height mode answers 6 and asks the host nothing.
TEST_F(PluginTest, TheDrawModesStatusIsTheHostsStatusRefresh) {
  Session("tool KXGrade");
  auto status = [&]() {
    Yardlow::Extension::ToolMessage message(105);
    ydhost::ModuleScope asHost(*host, nullptr);
    return ydhost::Extensions::Of(*host).Tool().Send(message);
  };
  size_t before = host->Log().Count("status refreshed");
  EXPECT_EQ(status(), 0);
  EXPECT_EQ(host->Log().Count("status refreshed"), before + 1);
  Session("tool-mode 1 2");
  before = host->Log().Count("status refreshed");
  EXPECT_EQ(status(), 6);
  EXPECT_EQ(host->Log().Count("status refreshed"), before);
  Session("tool-end");
}

TEST_F(PluginTest, OutsideEveryModelTheClickedHeightsStay) {
  KDObjectHandle g = Draw("g", "0 0 1500", "4000 3000 2500");
  const hoehenpunkte r = Stored(g);
  EXPECT_NEAR(r.m_pkt_1, 1.5, 1e-9);
  EXPECT_NEAR(r.m_pkt_2, 2.5, 1e-9);
  EXPECT_NEAR(r.m_neigung_in_proz, 20, 1e-9);  // 1 m over 5 m
  EXPECT_NEAR(r.m_laenge_in_cm, 500, 1e-9);
}

TEST_F(PluginTest, ListenerFollowsTheModelForSiteModeGrades) {
  Model();
  KDObjectHandle site = Draw("site", "2000 2000", "12000 2000");
  KDObjectHandle own = Draw("own", "2000 10000", "12000 10000");
  hoehenpunkte r = Stored(site);
  r.m_radio_obj_mode = kHBSiteHeights;
  r.m_radio_ex_pro_dtm = kHBProposedModel;
  ASSERT_TRUE(r.in_objekt_schreiben(site, false).is_ok());
  const double ownBefore = Stored(own).m_pkt_1;
  // Another code changes nothing.
  Session("dtm-change");
  EXPECT_NEAR(Stored(site).m_pkt_1, 90, 1e-9);
  EXPECT_NEAR(Stored(site).m_pkt_2, 90, 1e-9);
  EXPECT_NEAR(Stored(own).m_pkt_1, ownBefore, 1e-12);
  // The model moves down by a metre: the site-mode grade follows.
  Session("dtm-model terrain proposed 0 0 89000 20000 0 89000 20000 15000 89000 0 15000 89000");
  Session("dtm-change");
  EXPECT_NEAR(Stored(site).m_pkt_2, 89, 1e-9);
  const std::vector<WorldPt3> line = Line3D(site);
  ASSERT_EQ(line.size(), 2u);
  EXPECT_NEAR(line[1].z, 89000, 1e-6);
}

// The grade that ends the model's update keeps what the network update
// wrote into it: its slope follows the heights the model gave it.
TEST_F(PluginTest, TheLastSiteGradeKeepsTheSlopeTheNetworkUpdateGaveIt) {
  Model();
  KDObjectHandle site = Draw("site", "2000 2000", "12000 2000");
  hoehenpunkte r = Stored(site);
  r.m_radio_obj_mode = kHBSiteHeights;
  r.m_radio_ex_pro_dtm = kHBProposedModel;
  ASSERT_TRUE(r.in_objekt_schreiben(site, false).is_ok());
  Session("dtm-model terrain proposed 0 0 88000 20000 0 90000 20000 15000 90000 0 15000 88000");
  Session("dtm-change");
  const hoehenpunkte after = Stored(site);
  EXPECT_NEAR(after.m_pkt_1, 88.2, 1e-9);
  EXPECT_NEAR(after.m_pkt_2, 89.2, 1e-9);
  EXPECT_NEAR(after.m_neigung_in_proz, 10, 1e-9);  // 1 m over 10 m
}

// A site-mode grade over a site model that has no surface of the kind the
// grade asks for keeps its heights; off every model its heights are 0.
TEST_F(PluginTest, SiteHeightsWithoutTheAskedSurfaceStayAndOffTheModelAreZero) {
  Session(std::string("dtm-model terrain existing ") + kExisting);
  KDObjectHandle over = Draw("over", "2000 2000 1000", "12000 2000 2000");
  KDObjectHandle off = Draw("off", "50000 50000 1000", "60000 50000 2000");
  for (KDObjectHandle g : {over, off}) {
    hoehenpunkte r = Stored(g);
    r.m_radio_obj_mode = kHBSiteHeights;
    r.m_radio_ex_pro_dtm = kHBProposedModel;
    r.set(0x20000, true);  // past its first regeneration
    ASSERT_TRUE(r.in_objekt_schreiben(g, true).is_ok());
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Recalculate(g);
  }
  EXPECT_NEAR(Stored(over).m_pkt_1, 1.0, 1e-9);
  EXPECT_NEAR(Stored(over).m_pkt_2, 2.0, 1e-9);
  EXPECT_NEAR(Stored(off).m_pkt_1, 0.0, 1e-9);
  EXPECT_NEAR(Stored(off).m_pkt_2, 0.0, 1e-9);
}

TEST_F(PluginTest, ModifierProviderHandsOverTheLine) {
  KDObjectHandle g = Draw("g", "0 0 1000", "5000 0 2000");
  EXPECT_EQ(Run("dtm-modifiers"), "");  // own heights: no modifier
  hoehenpunkte r = Stored(g);
  r.m_radio_obj_mode = kHBModifier;
  r.m_pkt_2 = kHBUndefined;
  ASSERT_TRUE(r.in_objekt_schreiben(g, false).is_ok());
  const std::string out = Run("dtm-modifiers");
  // A new grade shapes the proposed model.
  EXPECT_NE(out.find("model 2: (0, 0, 1000) (5000, 0, -9876)"), std::string::npos) << out;
  // Turned a quarter about its start and moved: the line goes where the
  // grade lies.
  TransformMatrix m;
  JD_GetEntityMatrix(gHostCallBack, g, &m);
  m.mat[0][0] = 0, m.mat[0][1] = 1, m.mat[1][0] = -1, m.mat[1][1] = 0;
  m.mat[3][0] = 1000, m.mat[3][1] = 2000;
  JD_SetEntityMatrix(gHostCallBack, g, m);
  const std::string turned = Run("dtm-modifiers");
  EXPECT_NE(turned.find("model 2: (1000, 2000, 1000) (1000, 7000, -9876)"), std::string::npos) << turned;
}

// The provider keeps only the grade it prepared last: a grade whose record
// cannot be read (stored by a newer version) shapes nothing, even right
// after a modifier grade was prepared.
TEST_F(PluginTest, AnUnreadableGradeIsNoModifier) {
  KDObjectHandle a = Draw("a", "0 0 1000", "5000 0 2000");
  KDObjectHandle b = Draw("b", "0 3000 1000", "5000 3000 2000");
  for (KDObjectHandle g : {a, b}) {
    hoehenpunkte r = Stored(g);
    r.m_radio_obj_mode = kHBModifier;
    ASSERT_TRUE(r.in_objekt_schreiben(g, false).is_ok());
  }
  StoreAsNewerVersion(b);
  const std::string out = Run("dtm-modifiers");
  EXPECT_NE(out.find("(0, 0, 1000) (5000, 0, 2000)"), std::string::npos) << out;
  EXPECT_EQ(out.find("(0, 3000"), std::string::npos) << out;
  size_t lines = 0;
  for (size_t at = out.find("model "); at != std::string::npos; at = out.find("model ", at + 1)) ++lines;
  EXPECT_EQ(lines, 1u) << out;
}

// Each preparation describes its own grade only: after a modifier of the
// existing model, a grade that is no modifier answers the model kind the
// provider starts with.
TEST_F(PluginTest, PreparingAGradeThatIsNoModifierForgetsTheKindOfTheOneBefore) {
  KDObjectHandle a = Draw("a", "0 0 1000", "5000 0 2000");
  KDObjectHandle b = Draw("b", "0 3000 1000", "5000 3000 2000");
  hoehenpunkte r = Stored(a);
  r.m_radio_obj_mode = kHBModifier;
  r.m_radio_ex_pro_dtm = 36;
  ASSERT_TRUE(r.in_objekt_schreiben(a, false).is_ok());
  ydhost::Extensions& extensions = ydhost::Extensions::Of(*host);
  ydhost::Extensions::Entry* entry = extensions.FindByName(IID_ExtensionKindParametric, u"Grade KX");
  ASSERT_NE(entry, nullptr);
  auto* provider = dynamic_cast<Yardlow::Extension::IDTMModifiersProvider*>(
      extensions.EventSink(*entry, Yardlow::Extension::IID_IDTMModifiersProvider));
  ASSERT_NE(provider, nullptr);
  ydhost::ModuleScope asPlugin(*host, entry->module);
  ASSERT_TRUE(provider->Prepare(a));
  EXPECT_EQ(provider->GetModelKind(), 1);
  ASSERT_TRUE(provider->Prepare(b));
  EXPECT_EQ(provider->GetModelKind(), 2);
}

// Without memory for its state the tool starts and does nothing: its
// clicks and its completion make no grade.
TEST_F(PluginTest, WithoutMemoryForItsStateTheToolMakesNothing) {
  if (!ydtest::FailingAllocations::kAvailable) GTEST_SKIP() << "the sanitizers' allocator";
  const size_t before = host->Doc().Size();
  {
    ydtest::FailingAllocations failing(sizeof(hb_tool_state));
    Session("tool KXGrade");
    EXPECT_EQ(failing.Failed(), 1);
  }
  Session("tool-click 0 0");
  Session("tool-click 5000 0");
  Session("tool-complete");
  Session("tool-end");
  EXPECT_EQ(host->Doc().Size(), before);
  EXPECT_TRUE(violations.empty()) << violations.front();
}

// A start point taken back makes the next click the start again.
TEST_F(PluginTest, AStartTakenBackIsClickedAgain) {
  Session("dialog-script for KXGradeDataDialogHelpID " + std::string(kChooseSpot) + "ok");
  Session("tool KXGrade");
  Session("tool-click 9000 9000");
  Session("tool-back");
  Session("tool-click 0 0");
  Session("tool-click 4000 0");
  Session("tool-complete as g");
  Session("tool-end");
  KDObjectHandle g = Labelled("g");
  ASSERT_NE(g, nullptr);
  const hoehenpunkte r = Stored(g);
  EXPECT_NEAR(r.m_end_pkt.x - r.m_start_pkt.x, 4000, 1e-6);
  EXPECT_NEAR(r.m_end_pkt.y - r.m_start_pkt.y, 0, 1e-6);
  EXPECT_TRUE(violations.empty()) << violations.front();
}

TEST_F(PluginTest, AZeroLengthGradeIsNotCreated) {
  const size_t before = host->Doc().Size();
  Session("tool KXGrade");
  Session("tool-click 100 100");
  Session("tool-click 100 100");
  Session("tool-complete");
  Session("tool-end");
  EXPECT_EQ(host->Doc().Size(), before);
}

TEST_F(PluginTest, SharedEndPointTakesTheUsersHeight) {
  KDObjectHandle a = Draw("a", "0 0 1000", "5000 0 1000");
  KDObjectHandle b = Draw("b", "5000 0 1000", "5000 5000 3000");
  // The user sets the end height of a: b's start follows.
  hoehenpunkte r = Stored(a);
  r.m_pkt_2 = 1.25;
  r.set(8192 | 0x40000, true);
  ASSERT_TRUE(r.in_objekt_schreiben(a, true).is_ok());
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Recalculate(a);
  }
  EXPECT_NEAR(Stored(a).m_pkt_2, 1.25, 1e-9);
  EXPECT_NEAR(Stored(b).m_pkt_1, 1.25, 1e-9);
  EXPECT_NEAR(Stored(b).m_pkt_2, 3, 1e-9);
  // b takes a's slope with the height.
  EXPECT_NEAR(Stored(b).m_neigung_in_proz, Stored(a).m_neigung_in_proz, 1e-9);
  // One of the two draws the shared height point.
  EXPECT_NE(Stored(a).has(2), Stored(b).has(1));
}

}  // namespace

namespace {

TEST_F(PluginTest, AGradeEndingOnAnothersMiddleSplitsIt) {
  Draw("a", "0 0 1000", "10000 0 2000");
  // The new grade ends on a at 4 m of 10 m, where a is 1.4 m high: a is
  // split there and the new grade takes that height.
  Draw("b", "4000 6000 5000", "4000 0 1500");
  std::vector<std::vector<WorldPt3>> lines;
  for (ydhost::ObjectId id = 1; id < host->Doc().SlotCount(); ++id) {
    KDObjectHandle h = ydhost::Document::HandleOf(id);
    if (host->Doc().Find(id) && is_grade_object(h)) lines.push_back(Line3D(h));
  }
  ASSERT_EQ(lines.size(), 3u);
  std::sort(lines.begin(), lines.end(), [](const auto& p, const auto& q) { return p[0].x + p[0].y < q[0].x + q[0].y; });
  const double expected[3][6] = {{0, 0, 1000, 4000, 0, 1400},
                                 {4000, 0, 1400, 10000, 0, 2000},
                                 {4000, 6000, 5000, 4000, 0, 1400}};
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_EQ(lines[i].size(), 2u);
    const double* e = expected[i];
    EXPECT_NEAR(lines[i][0].x, e[0], 1e-6) << i;
    EXPECT_NEAR(lines[i][0].y, e[1], 1e-6) << i;
    EXPECT_NEAR(lines[i][0].z, e[2], 1e-6) << i;
    EXPECT_NEAR(lines[i][1].x, e[3], 1e-6) << i;
    EXPECT_NEAR(lines[i][1].y, e[4], 1e-6) << i;
    EXPECT_NEAR(lines[i][1].z, e[5], 1e-6) << i;
  }
}

// An end that lies on a grade within the line test's 1e-4 but is not its
// end point (those are compared to 1e-8) splits it, however near its end.
TEST_F(PluginTest, AGradeEndingJustShortOfAnothersEndSplitsIt) {
  Draw("a", "0 0 1000", "10000 0 2000");
  Draw("b", "9999.99995 6000 5000", "9999.99995 0 1500");
  size_t grades = 0;
  for (ydhost::ObjectId id = 1; id < host->Doc().SlotCount(); ++id)
    if (host->Doc().Find(id) && is_grade_object(ydhost::Document::HandleOf(id))) ++grades;
  EXPECT_EQ(grades, 3u);
}

// Grade a from (2000, 2000) to (12000, 2000) at heights 1 and 2, turned a
// quarter (sin = +1 or -1) and moved by t; grade b dropped from b1 to b2.
// Each grade's own start and end (x, y) and heights afterwards, sorted.
std::vector<std::vector<double>> PluginTest::SplitOfATurnedGrade(double sin, double tx, double ty, const std::string& b1,
                                                                 const std::string& b2) {
  KDObjectHandle a = Draw("a", "2000 2000 1000", "12000 2000 2000");
  TransformMatrix m;
  JD_GetEntityMatrix(gHostCallBack, a, &m);
  m.mat[0][0] = 0, m.mat[0][1] = sin, m.mat[1][0] = -sin, m.mat[1][1] = 0;
  m.mat[3][0] = tx, m.mat[3][1] = ty;
  JD_SetEntityMatrix(gHostCallBack, a, m);
  Draw("b", b1, b2);
  std::vector<std::vector<double>> grades;
  for (ydhost::ObjectId id = 1; id < host->Doc().SlotCount(); ++id) {
    KDObjectHandle h = ydhost::Document::HandleOf(id);
    if (!host->Doc().Find(id) || !is_grade_object(h)) continue;
    const hoehenpunkte r = Stored(h);
    grades.push_back({r.m_start_pkt.x, r.m_start_pkt.y, r.m_end_pkt.x, r.m_end_pkt.y, r.m_pkt_1, r.m_pkt_2});
  }
  std::sort(grades.begin(), grades.end());
  return grades;
}

void ExpectGrades(const std::vector<std::vector<double>>& grades, const std::vector<std::vector<double>>& expected) {
  ASSERT_EQ(grades.size(), expected.size());
  for (size_t i = 0; i < grades.size(); ++i)
    for (size_t k = 0; k < 6; ++k) EXPECT_NEAR(grades[i][k], expected[i][k], 1e-6) << i << " " << k;
}

// A grade turned a quarter about its origin runs from (2000, 2000) to
// (2000, 12000); a grade dropped on its middle where it lies splits it there,
// and both parts keep lying where the turned grade did.
TEST_F(PluginTest, AGradeEndingOnATurnedGradesMiddleSplitsItWhereItLies) {
  // The turned grade ends 4 m along its 10 m, at 1.4 m; its copy starts
  // there; the dropped grade takes that height. All in each grade's own
  // coordinates: the turned parts from (2000, 2000) along x.
  ExpectGrades(SplitOfATurnedGrade(1, 4000, 0, "6000 6000 5000", "2000 6000 1500"),
               {{2000, 2000, 6000, 2000, 1.0, 1.4}, {6000, 2000, 12000, 2000, 1.4, 2.0}, {6000, 6000, 2000, 6000, 5.0, 1.4}});
}

// Turned the other way, the grade runs from (2000, 12000) down to
// (2000, 2000) and is split where it lies all the same.
TEST_F(PluginTest, AGradeEndingOnAGradeTurnedBackSplitsItWhereItLies) {
  // 6 m along its 10 m, at 1.6 m.
  ExpectGrades(SplitOfATurnedGrade(-1, 0, 14000, "6000 6000 5000", "2000 6000 1500"),
               {{2000, 2000, 8000, 2000, 1.0, 1.6}, {6000, 6000, 2000, 6000, 5.0, 1.6}, {8000, 2000, 12000, 2000, 1.6, 2.0}});
}

TEST_F(PluginTest, CrossingGradesAreMarkedCritical) {
  KDObjectHandle a = Draw("a", "0 0 1000", "10000 10000 1000");
  KDObjectHandle b = Draw("b", "0 10000 1000", "10000 0 1000");
  KDObjectHandle c = Draw("c", "20000 0 1000", "30000 0 1000");
  // A mark of the previous check goes from every grade.
  hoehenpunkte rc = Stored(c);
  rc.set(4096, true);
  ASSERT_TRUE(rc.in_objekt_schreiben(c, false).is_ok());
  hoehenpunkte r = Stored(a);
  r.m_flags_globals = 4 | 8;
  r.set(0x40000, true);
  ASSERT_TRUE(r.in_objekt_schreiben(a, true).is_ok());
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Recalculate(a);
  }
  EXPECT_TRUE(Stored(a).has(1024));
  EXPECT_TRUE(Stored(b).has(1024));
  EXPECT_FALSE(Stored(c).has(1024));
  EXPECT_FALSE(Stored(c).has(4096));
  EXPECT_TRUE(Stored(c).has(2048));
  // Without bit 8 the marks go at the next update.
  r = Stored(a);
  r.m_flags_globals = 4;
  r.set(0x40000, true);
  ASSERT_TRUE(r.in_objekt_schreiben(a, true).is_ok());
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Recalculate(a);
  }
  EXPECT_FALSE(Stored(a).has(1024));
  EXPECT_FALSE(Stored(b).has(1024));
}

TEST_F(PluginTest, VolumeCommandBuildsTheSolidUnderTheOutline) {
  // Two grades with a common start: the outline is a triangle.
  Draw("a", "0 0 1000", "10000 0 2000");
  Draw("b", "0 0 1000", "0 8000 3000");
  Session("select a b");
  Session("menu KXCreateVolumeFromGrade");
  // The solid: a group of faces whose volume is the prism under the plane
  // through the three corners, from the lowest corner up.
  const ydhost::Document& doc = host->Doc();
  const ydhost::Object* solid = nullptr;
  for (ydhost::ObjectId id = 1; id < doc.SlotCount(); ++id)
    if (const ydhost::Object* o = doc.Find(id); o && o->name == u"Grade Volume") solid = o;
  ASSERT_NE(solid, nullptr);
  double volume = 0;  // divergence theorem over the faces (outward or not: abs)
  for (ydhost::ObjectId f : doc.ListOf(solid->id, ydhost::ListKind::Members)) {
    const auto& v = doc.Find(f)->verts3;
    for (size_t i = 1; i + 1 < v.size(); ++i) {
      const WorldPt3 &p = v[0], &q = v[i], &s = v[i + 1];
      volume += (p.x * (q.y * s.z - q.z * s.y) - p.y * (q.x * s.z - q.z * s.x) + p.z * (q.x * s.y - q.y * s.x)) / 6;
    }
  }
  // Area 40 m2; plane heights above the bottom (1 m) at the corners 0, 1, 2 m:
  // the mean, 1 m, times the area.
  const double expected = 0.5 * 10000 * 8000 * (0 + 1000 + 2000) / 3;
  EXPECT_NEAR(std::fabs(volume), expected, expected * 1e-6);
  // The extrusion under the outline stays beside the solid.
  int extrusions = 0;
  for (ydhost::ObjectId id = 1; id < doc.SlotCount(); ++id)
    if (const ydhost::Object* o = doc.Find(id); o && o->type == ydhost::kExtrudeNode) ++extrusions;
  EXPECT_EQ(extrusions, 1);
}

TEST_F(PluginTest, VolumeCommandRefusesWithItsAlerts) {
  Draw("a", "0 0 1000", "10000 0 2000");
  Session("select a");
  Session("menu KXCreateVolumeFromGrade");
  EXPECT_NE(Run("alerts").find("Select two to four grades."), std::string::npos);
  // Four grades round a square whose corners are not in one plane.
  Draw("p", "0 0 0", "10000 0 0");
  Draw("q", "10000 0 0", "10000 10000 0");
  Draw("r", "10000 10000 0", "0 10000 5000");
  Draw("s", "0 10000 5000", "0 0 0");
  Session("select p q r s");
  Session("menu KXCreateVolumeFromGrade");
  EXPECT_NE(Run("alerts").find("The outline is not planar."), std::string::npos);
  // Three selected, two of them grades apart from each other: the free ends
  // of the grades close nothing.
  Draw("u", "0 20000 0", "10000 20000 0");
  Draw("v", "0 30000 0", "10000 30000 0");
  Session("line other 0 40000 10000 40000");
  Session("select u v other");
  Session("menu KXCreateVolumeFromGrade");
  EXPECT_NE(Run("alerts").find("The outline is not closed."), std::string::npos);
}

TEST_F(PluginTest, HeightPointsBecomeLoci) {
  KDObjectHandle a = Draw("a", "0 0 1000", "10000 0 2000");
  hoehenpunkte r = Stored(a);
  r.set(1, false);  // only the end point is drawn
  ASSERT_TRUE(r.in_objekt_schreiben(a, false).is_ok());
  Session("select a");
  const size_t made = host->Log().Count("ISDK::CreateLocus3D");
  Session("menu KX3DPolysTo3DLoci");
  EXPECT_EQ(host->Log().Count("ISDK::CreateLocus3D"), made + 1);
  int loci = 0;
  for (ydhost::ObjectId id = 1; id < host->Doc().SlotCount(); ++id)
    if (const ydhost::Object* o = host->Doc().Find(id); o && o->type == ydhost::kLocus3DNode && OnLayer(*o)) {
      ++loci;
      EXPECT_NEAR(o->location.x, 10000, 1e-6);
      EXPECT_NEAR(o->location.z, 2000, 1e-6);
    }
  EXPECT_EQ(loci, 1);
}

}  // namespace

namespace {

// The arrow lies 5 drawing millimetres (list 11002 gives "5,0"; 250 mm at
// 1:50) beside the middle of the line, to the left of the direction, and
// the slope text half a drawing millimetre beyond it; a grade pointing
// straight down has it on the right, and its slope text moves sideways.
TEST_F(PluginTest, ArrowAndSlopeTextBesideTheLine) {
  const struct {
    const char *a, *b;
    double arrowX, arrowY, textX, textY;
  } cases[] = {{"0 0 1000", "10000 0 1100", 5000, 250, 5000, 275},
               {"0 10000 1000", "0 0 1100", -250, 5000, -275, 5000},
               {"0 0 1000", "0 10000 1100", -250, 5000, -275, 5000}};
  int n = 0;
  for (const auto& c : cases) {
    KDObjectHandle g = Draw("g" + std::to_string(n++), c.a, c.b);
    const hoehenpunkte r = Stored(g);
    TransformMatrix m;
    JD_GetEntityMatrix(gHostCallBack, g, &m);
    EXPECT_NEAR(r.m_pkt_neigungs_pfeil.x + m.mat[3][0], c.arrowX, 1e-6) << c.a << " " << c.b;
    EXPECT_NEAR(r.m_pkt_neigungs_pfeil.y + m.mat[3][1], c.arrowY, 1e-6) << c.a << " " << c.b;
    EXPECT_NEAR(r.m_pkt_neigung_beschr.x + m.mat[3][0], c.textX, 1e-6) << c.a << " " << c.b;
    EXPECT_NEAR(r.m_pkt_neigung_beschr.y + m.mat[3][1], c.textY, 1e-6) << c.a << " " << c.b;
  }
}

}  // namespace

namespace {

// Three grades in an open chain: the two free ends are joined by the one
// closing edge, and the solid stands on the quadrilateral.
TEST_F(PluginTest, VolumeFromThreeGradesClosesTheirFreeEnds) {
  Draw("a", "0 0 1000", "10000 0 1000");
  Draw("b", "10000 0 1000", "10000 10000 2000");
  Draw("c", "10000 10000 2000", "0 10000 2000");
  Session("select a b c");
  Session("menu KXCreateVolumeFromGrade");
  const ydhost::Document& doc = host->Doc();
  const ydhost::Object* solid = nullptr;
  for (ydhost::ObjectId id = 1; id < doc.SlotCount(); ++id)
    if (const ydhost::Object* o = doc.Find(id); o && o->name == u"Grade Volume") solid = o;
  ASSERT_NE(solid, nullptr) << Run("alerts");
  // Four sides, the top and the bottom.
  EXPECT_EQ(doc.ListOf(solid->id, ydhost::ListKind::Members).size(), 6u);
}

}  // namespace

namespace {

// The tool takes the heights of what lies at its points: a 3D locus, a
// point on a 3D polygon's edge (interpolated); a site model covering the
// point wins over a locus.
TEST_F(PluginTest, ToolTakesHeightsOfLociAndPolygons) {
  KDObjectHandle locus = JD_CreateLocus3D(gHostCallBack, WorldPt3{30000, 0, 2500});
  ASSERT_NE(locus, nullptr);
  KDObjectHandle poly = JD_Create3DPolygon(gHostCallBack);
  JD_Add3DPolyVertex(gHostCallBack, poly, WorldPt3{40000, -5000, 1000}, false);
  JD_Add3DPolyVertex(gHostCallBack, poly, WorldPt3{40000, 5000, 3000}, true);
  KDObjectHandle g = Draw("g", "30000 0", "40000 0");
  hoehenpunkte r = Stored(g);
  EXPECT_NEAR(r.m_pkt_1, 2.5, 1e-9);
  EXPECT_NEAR(r.m_pkt_2, 2.0, 1e-9);
  // Inside the site model the model's height stands (a new grade asks
  // the proposed model, here the one with the hump).
  Model();
  Session(std::string("dtm-model terrain proposed ") + kExisting);
  JD_CreateLocus3D(gHostCallBack, WorldPt3{2000, 2000, 7000});
  KDObjectHandle s = Draw("s", "2000 2000", "12000 2000");
  EXPECT_NEAR(Stored(s).m_pkt_1, Height(2000, 2000) * 0.001, 1e-9);
}

// A point on two edges of one 3D polygon takes its height from the later
// edge.
TEST_F(PluginTest, APointOnTwoEdgesOfAPolygonTakesTheLaterEdgesHeight) {
  KDObjectHandle poly = JD_Create3DPolygon(gHostCallBack);
  for (const WorldPt3& p : {WorldPt3{0, 0, 1000}, WorldPt3{10000, 0, 1000}, WorldPt3{10000, 2000, 0},
                            WorldPt3{5000, 0, 4000}, WorldPt3{0, 2000, 0}})
    JD_Add3DPolyVertex(gHostCallBack, poly, p, false);
  KDObjectHandle g = Draw("g", "0 0", "5000 0");
  hoehenpunkte r = Stored(g);
  EXPECT_NEAR(r.m_pkt_1, 1.0, 1e-9);
  EXPECT_NEAR(r.m_pkt_2, 4.0, 1e-9);
}

}  // namespace

namespace {

// The slope text stands centred on its point, half a drawing millimetre
// beyond the arrow on the side away from it: its bottom on the point when
// the grade rises, hanging from it (and turned with the arrow) when the
// grade falls.
TEST_F(PluginTest, TheSlopeTextStandsClearOfTheArrow) {
  const struct {
    const char *a, *b;
    int16_t vertical;
    double y;
  } cases[] = {{"0 0 1000", "10000 0 1100", 5, 0}, {"0 20000 2000", "10000 20000 1000", 1, 20000}};
  int n = 0;
  for (const auto& c : cases) {
    KDObjectHandle g = Draw("t" + std::to_string(n++), c.a, c.b);
    TransformMatrix m;
    JD_GetEntityMatrix(gHostCallBack, g, &m);
    std::vector<const ydhost::Object*> texts;
    std::vector<ydhost::ObjectId> todo{ydhost::Document::IdOf(g)};
    while (!todo.empty()) {
      const ydhost::ObjectId id = todo.back();
      todo.pop_back();
      for (ydhost::ObjectId child : host->Doc().ListOf(id, ydhost::ListKind::Members)) {
        todo.push_back(child);
        const ydhost::Object* o = host->Doc().Find(child);
        if (o->type == ydhost::kTextNode && o->text && o->text->chars.find(u'%') != std::u16string::npos)
          texts.push_back(o);
      }
    }
    ASSERT_EQ(texts.size(), 1u) << c.a;
    EXPECT_EQ(texts[0]->text->verticalAlignment, c.vertical) << c.a;
    EXPECT_EQ(texts[0]->text->justification, 2) << c.a;
    WorldRect box{};
    ASSERT_TRUE(JD_GetObjectBounds(gHostCallBack, ydhost::Document::HandleOf(texts[0]->id), &box));
    EXPECT_NEAR((box.left + box.right) / 2 + m.mat[3][0], 5000, 1e-6) << c.a;
    // Either way the text lies beyond its point, away from the arrow: a
    // falling grade's text runs along its arrow turned half round, so that
    // hanging from its point it stands above it.
    EXPECT_NEAR(box.bottom + m.mat[3][1], c.y + 275, 1e-6) << c.a;
  }
}

// The arrow line: 20 drawing millimetres (1000 mm) long around its middle,
// its first end ahead along a falling grade and behind on a rising one.
TEST_F(PluginTest, ArrowLineFollowsTheFall) {
  const struct {
    const char *a, *b;
    double y, firstX, secondX;
  } cases[] = {{"0 0 2000", "10000 0 1000", 0, 5500, 4500}, {"0 20000 1000", "10000 20000 2000", 20000, 4500, 5500}};
  int n = 0;
  for (const auto& c : cases) {
    KDObjectHandle g = Draw("g" + std::to_string(n++), c.a, c.b);
    TransformMatrix m;
    JD_GetEntityMatrix(gHostCallBack, g, &m);
    // The arrow is the one line at the arrow's distance from the grade.
    int found = 0;
    std::vector<ydhost::ObjectId> todo{ydhost::Document::IdOf(g)};
    while (!todo.empty()) {
      const ydhost::ObjectId id = todo.back();
      todo.pop_back();
      for (ydhost::ObjectId child : host->Doc().ListOf(id, ydhost::ListKind::Members)) {
        const ydhost::Object* o = host->Doc().Find(child);
        todo.push_back(child);
        if (o->type != ydhost::kLineNode || o->verts.size() != 2 || std::fabs(o->verts[0].pt.y + m.mat[3][1] - c.y - 250) > 1e-6)
          continue;
        ++found;
        EXPECT_NEAR(o->verts[0].pt.x + m.mat[3][0], c.firstX, 1e-6) << c.a;
        EXPECT_NEAR(o->verts[1].pt.x + m.mat[3][0], c.secondX, 1e-6) << c.a;
      }
    }
    EXPECT_EQ(found, 1) << c.a;
  }
}


// ---- the network's neighbours and kept slopes ----

class NetworkTest : public PluginTest {
 protected:
  // Writes the grade's record (and its parameters) and recalculates it as
  // the host does after a change.
  void Change(KDObjectHandle g, hoehenpunkte& r) {
    r.set(0x40000, true);
    ASSERT_TRUE(r.in_objekt_schreiben(g, true).is_ok());
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Recalculate(g);
  }
};

// Grade b is edited with a level grade ending on its start and its end on
// a's middle: it takes the level grade's slope at the shared point, but the
// split writes it with the slope of its own heights, 5 m down to 1.4 m over
// 6 m, and the check of the slopes up to 50 % marks it alone. The level
// grade draws the shared height point, so b is not written for one.
TEST_F(NetworkTest, AGradeThatSplitsAnotherIsCheckedWithItsOwnSlope) {
  KDObjectHandle b = Draw("b", "4000 6000 5000", "4000 0 1400");
  Draw("a", "0 0 1000", "10000 0 2000");
  KDObjectHandle c = Draw("c", "0 6000 5000", "4000 6000 5000");
  // c draws the height point the two share.
  hoehenpunkte rc = Stored(c);
  rc.set(2, true);
  ASSERT_TRUE(rc.in_objekt_schreiben(c, false).is_ok());
  hoehenpunkte edited = Stored(b);
  edited.m_flags_globals = 1 | 8;
  edited.neigung_von_glob = 0;
  edited.neigung_bis_glob = 50;
  Change(b, edited);
  std::vector<KDObjectHandle> marked;
  size_t grades = 0;
  for (ydhost::ObjectId id = 1; id < host->Doc().SlotCount(); ++id) {
    KDObjectHandle h = ydhost::Document::HandleOf(id);
    if (!host->Doc().Find(id) || !is_grade_object(h)) continue;
    ++grades;
    if (Stored(h).has(1024)) marked.push_back(h);
  }
  EXPECT_EQ(grades, 4u);
  EXPECT_EQ(marked, std::vector<KDObjectHandle>{b});
  const hoehenpunkte r = Stored(b);
  EXPECT_NEAR(r.m_pkt_2, 1.4, 1e-9);
  EXPECT_NEAR(r.m_neigung_in_proz, 60, 1e-6);
}

// Grade a runs from (0, 0) at 1 m to (10, 0) at 1.5 m: 5 % rising. One of
// its ends is moved (object-relative, along x); with the kept slope (global
// bit 128) the height of the free end follows 5 % over the new length,
// where free is the end not joined to another grade, or the moved one when
// neither is joined.
TEST_F(NetworkTest, AKeptSlopeMovesTheFreeEndsHeight) {
  const struct {
    const char* name;
    bool keep;
    double otherX1, otherY1, otherX2, otherH2;  // another grade from (x1, y1) at 3 m, or none (y1 0)
    double newStartX, newEndX, h1, h2;
  } cases[] = {
      {"slope not kept", false, 0, 0, 0, 0, 0, 20000, 1.0, 1.5},
      {"the moved end follows", true, 0, 0, 0, 0, 0, 20000, 1.0, 2.0},
      {"the moved start follows", true, 0, 0, 0, 0, -10000, 10000, 0.5, 1.5},
      {"start joined: the end follows", true, 0, 5000, 0, 1000, 0, 20000, 1.0, 2.0},
      // The joined start takes the other grade's 1.2 m; the slope before
      // the move runs from there to the end's 1.5 m before it moved: 3 %.
      {"start joined at another height", true, 0, 5000, 0, 1200, 0, 20000, 1.2, 1.8},
      // The start moves onto the end of another grade at 0.8 m: it takes
      // that height and the free end follows.
      {"moved onto a joint", true, -10000, 5000, -10000, 800, -10000, 10000, 0.8, 1.8},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case 40 m above the last.
    const double y = 40000.0 * n++;
    auto at = [&](double px, double py, double z) {
      return std::to_string(px) + " " + std::to_string(py + y) + " " + std::to_string(z);
    };
    KDObjectHandle a = Draw("a" + std::to_string(n), at(0, 0, 1000), at(10000, 0, 1500));
    if (c.otherY1 != 0) {
      KDObjectHandle o = Draw("o" + std::to_string(n), at(c.otherX1, c.otherY1, 3000), at(c.otherX2, 0, c.otherH2));
      // Drawn onto a's start, o took a's height there; it is given its own.
      hoehenpunkte other = Stored(o);
      other.m_pkt_2 = c.otherH2 / 1000;
      ASSERT_TRUE(other.in_objekt_schreiben(o, false).is_ok());
    }
    hoehenpunkte r = Stored(a);
    ASSERT_NEAR(r.m_pkt_1, 1.0, 1e-9);
    ASSERT_NEAR(r.m_pkt_2, 1.5, 1e-9);
    r.m_flags_globals = c.keep ? (32 | 128) : 32;
    const double dx = r.m_start_pkt.x;  // the object's origin is the start
    r.m_start_pkt.x = dx + c.newStartX;
    r.m_end_pkt.x = dx + c.newEndX;
    Change(a, r);
    const hoehenpunkte after = Stored(a);
    EXPECT_NEAR(after.m_pkt_1, c.h1, 1e-9);
    EXPECT_NEAR(after.m_pkt_2, c.h2, 1e-9);
    const std::vector<WorldPt3> line = Line3D(a);
    ASSERT_EQ(line.size(), 2u);
    EXPECT_NEAR(line[0].x, c.newStartX, 1e-6);
    EXPECT_NEAR(line[1].x, c.newEndX, 1e-6);
    EXPECT_NEAR(line[1].z, c.h2 * 1000, 1e-6);
    EXPECT_NEAR(line[0].y, y, 1e-6);
  }
}

// Grades on another layer are no neighbours: a shared end point there
// passes no height on.
TEST_F(NetworkTest, OnlyGradesOfTheSameLayerShareTheirEnds) {
  KDObjectHandle a = Draw("a", "0 0 1000", "5000 0 1000");
  Session("new-layer other");
  Session("active-layer other");
  KDObjectHandle b = Draw("b", "5000 -3000 2000", "5000 5000 3000");
  KDObjectHandle c = Draw("c", "5000 5000 4000", "9000 5000 3000");
  ASSERT_NE(JD_GetParentObject(gHostCallBack, a), JD_GetParentObject(gHostCallBack, b));
  ASSERT_EQ(JD_GetParentObject(gHostCallBack, b), JD_GetParentObject(gHostCallBack, c));
  // b's start moves onto a's end and the user gives b new heights.
  hoehenpunkte r = Stored(b);
  r.m_start_pkt.y += 3000;
  r.m_pkt_1 = 2.0;
  r.m_pkt_2 = 3.5;
  r.set(8192, true);
  Change(b, r);
  EXPECT_NEAR(Stored(a).m_pkt_2, 1.0, 1e-9);
  EXPECT_NEAR(Stored(b).m_pkt_1, 2.0, 1e-9);
  EXPECT_TRUE(Stored(a).has(2));
  EXPECT_TRUE(Stored(b).has(1));
  // On one layer the end is shared.
  EXPECT_NEAR(Stored(c).m_pkt_1, 3.5, 1e-9);
  EXPECT_NE(Stored(b).has(2), Stored(c).has(1));
}

// Three grades meeting at one point: after the user's edit of one all three
// carry its height there and exactly one draws the height point.
TEST_F(NetworkTest, ThreeGradesAtOnePointDrawOneHeightPoint) {
  KDObjectHandle a = Draw("a", "0 0 1000", "5000 0 1000");
  KDObjectHandle b = Draw("b", "5000 0 1000", "5000 5000 3000");
  KDObjectHandle c = Draw("c", "5000 0 1000", "10000 0 2000");
  // A neighbour sharing no point, left marked as the user's edit: the
  // update writes it too and clears the mark.
  KDObjectHandle d = Draw("d", "3000 2000 1000", "9000 2000 1000");
  hoehenpunkte stale = Stored(d);
  stale.set(8192, true);
  ASSERT_TRUE(stale.in_objekt_schreiben(d, false).is_ok());
  hoehenpunkte r = Stored(b);
  r.m_pkt_1 = 1.75;
  r.set(8192, true);
  Change(b, r);
  EXPECT_FALSE(Stored(d).has(8192));
  EXPECT_NEAR(Stored(a).m_pkt_2, 1.75, 1e-9);
  EXPECT_NEAR(Stored(b).m_pkt_1, 1.75, 1e-9);
  EXPECT_NEAR(Stored(c).m_pkt_1, 1.75, 1e-9);
  EXPECT_EQ(int(Stored(a).has(2)) + int(Stored(b).has(1)) + int(Stored(c).has(1)), 1);
}

// ---- what the regeneration shows ----

// The arrow line of a grade drawn from (0, y) along +x: the line 250
// beside it.
const ydhost::Object* ArrowLine(ydhost::Host& host, KDObjectHandle g, double y) {
  TransformMatrix m;
  JD_GetEntityMatrix(gHostCallBack, g, &m);
  std::vector<ydhost::ObjectId> todo{ydhost::Document::IdOf(g)};
  while (!todo.empty()) {
    const ydhost::ObjectId id = todo.back();
    todo.pop_back();
    for (ydhost::ObjectId child : host.Doc().ListOf(id, ydhost::ListKind::Members)) {
      const ydhost::Object* o = host.Doc().Find(child);
      todo.push_back(child);
      if (o->type == ydhost::kLineNode && o->verts.size() == 2 && std::fabs(o->verts[0].pt.y + m.mat[3][1] - y - 250) < 1e-6)
        return o;
    }
  }
  return nullptr;
}

TEST_F(PluginTest, TheArrowCarriesTheArrowAttributesHeadsAndTheOpacity) {
  const struct {
    const char *start, *end;
    double y;
    bool both;
  } cases[] = {{"0 0 1000", "10000 0 2000", 0, false}, {"0 20000 1000", "10000 20000 1000", 20000, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.end);
    KDObjectHandle g = Draw("g" + std::to_string(int(c.y)), c.start, c.end);
    hoehenpunkte r = Stored(g);
    // A new grade's arrow shows its head.
    {
      const ydhost::Object* line = ArrowLine(*host, g, c.y);
      ASSERT_TRUE(line);
      SMarkerStyle m{};
      bool shown = false;
      JD_GetObjBeginningMarker(gHostCallBack, ydhost::Document::HandleOf(line->id), &m, &shown);
      EXPECT_TRUE(shown);
    }
    r.pf_kram.set_art(2);
    // Stored switched off, the arrow is switched on again at every drawing.
    r.pf_kram.set_shown(false);
    r.m_opa_gefaelle.set_used(true);
    r.m_opa_gefaelle.set_pen(40);
    r.m_opa_gefaelle.set_fill(60);
    ASSERT_TRUE(r.in_objekt_schreiben(g, true).is_ok());
    {
      ydhost::ModuleScope asHost(*host, nullptr);
      ydhost::Extensions::Of(*host).Recalculate(g);
    }
    const ydhost::Object* line = ArrowLine(*host, g, c.y);
    ASSERT_TRUE(line);
    KDObjectHandle h = ydhost::Document::HandleOf(line->id);
    SMarkerStyle start{}, end{};
    bool startShown = false, endShown = false;
    JD_GetObjBeginningMarker(gHostCallBack, h, &start, &startShown);
    JD_GetObjEndMarker(gHostCallBack, h, &end, &endShown);
    EXPECT_TRUE(startShown);
    EXPECT_EQ(start.style, int16_t(r.pf_kram.art_teil.art));
    EXPECT_DOUBLE_EQ(start.size, r.pf_kram.groesse_teil.groesse);
    EXPECT_EQ(endShown, c.both);
    kx_opacity o;
    o.read(gHostCallBack, h);
    EXPECT_EQ(o.get_pen(), 40);
    EXPECT_EQ(o.get_fill(), 60);
  }
}

// The document's two default drawing settings are off while a grade is
// built and come back with their own flags; the default colours stay.
TEST_F(PluginTest, TheBuildLeavesTheDocumentsDefaultsAsItFoundThem) {
  KDObjectHandle g = Draw("g", "0 0 1000", "10000 0 2000");
  ASSERT_TRUE(gSDK->SetDefaultDrawingValue(1, 250, true));
  ASSERT_TRUE(gSDK->SetDefaultDrawingValue(2, 40, false));
  ColorRecord before;
  JD_GetDefaultColors(gHostCallBack, &before);
  const size_t set = host->Log().Count("ISDK::SetDefaultDrawingValue");
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Recalculate(g);
  }
  // Both switched off, then both back.
  EXPECT_EQ(host->Log().Count("ISDK::SetDefaultDrawingValue"), set + 4);
  double value = 0;
  bool on = false;
  ASSERT_TRUE(gSDK->GetDefaultDrawingValue(1, value, on));
  EXPECT_EQ(value, 250);
  EXPECT_TRUE(on);
  ASSERT_TRUE(gSDK->GetDefaultDrawingValue(2, value, on));
  EXPECT_EQ(value, 40);
  EXPECT_FALSE(on);
  ColorRecord after;
  JD_GetDefaultColors(gHostCallBack, &after);
  EXPECT_EQ(after.penFore, before.penFore);
  EXPECT_EQ(after.fillFore, before.fillFore);
}

TEST_F(PluginTest, ControlPointsShowWhatIsDrawn) {
  Session("line mark -1 0 1 0");
  Session("scene-symbol Mark mark");
  KDObjectHandle g = Draw("g", "0 0 1000", "10000 0 2000");
  auto visible = [&]() {
    std::string v;
    for (int16_t i = 1; i <= 7; ++i) v += gSDK->GetControlPointVisibility(g, i) ? '1' : '0';
    return v;
  };
  EXPECT_EQ(visible(), "1111110");
  const struct {
    int32_t on, off;
    const char* expected;
    const char* symbol = "Spot";
  } cases[] = {
      {0x100000 | 512, 0, "1111111"},          // the length text of its own
      {512, 0, "1111110"},                     // the length appended to the slope text
      {0, 0x10000, "1100110"},                  // no height texts
      {0, 1, "1101110"},                        // no height point at the start
      {0, 4 | 512 | 0x80000, "1111000"},        // no arrow, no slope text
      {0, 8, "1111110"},                        // no 2D line: the ends stay
      {0, 0x10000, "1111110", ""},              // no symbol: the height texts' points stay
      {0, 1, "1101110", ""},                    // no symbol, no start: that one is hidden
  };
  for (const auto& c : cases) {
    hoehenpunkte r = Stored(g);
    r.m_sym_darst_pkte_name = TXString(c.symbol);
    r.set(4 | 8 | 1 | 0x10000, true);
    r.set(0x100000 | 512 | 0x80000, false);
    r.set(c.on, true);
    r.set(c.off, false);
    ASSERT_TRUE(r.in_objekt_schreiben(g, true).is_ok());
    {
      ydhost::ModuleScope asHost(*host, nullptr);
      ydhost::Extensions::Of(*host).Recalculate(g);
    }
    EXPECT_EQ(visible(), c.expected) << c.on << " " << c.off;
  }
}

// ---- the tool's height mode and the new-height dialog ----

// The height mode walks the grades with traversals 33 (the grades under
// the cursor, and "all grades") and 32 ("the current grades"); this host
// gives both the selected grades (33 leaving locked ones out).
class HeightModeTest : public PluginTest {
 protected:
  // Two grades meeting at (5000, 0): a from the origin, b up from there.
  void TwoGrades() {
    a = Draw("a", "0 0 1000", "5000 0 1000");
    b = Draw("b", "5000 0 1000", "5000 5000 3000");
  }
  // A click of the height mode at (x, y) with the new-height dialog
  // scripted.
  void HeightClick(double x, double y, const std::string& steps) {
    Session("dialog-script for KXGradeNewHeightDialogHelpID " + steps);
    Session("tool KXGrade");
    Session("tool-mode 1 2");
    Session("tool-click " + std::to_string(x) + " " + std::to_string(y));
    Session("tool-end");
  }
  std::string LastDialog() { return Run("dialog-dump last"); }
  KDObjectHandle a = nullptr, b = nullptr;
};

TEST_F(HeightModeTest, AFixedHeightGoesToTheClickedPointAndItsNeighbour) {
  TwoGrades();
  Session("select a b");
  HeightClick(5000, 0, "set 7 1750; ok");
  // The dialog keeps its place under the grade object's settings.
  EXPECT_EQ(Run("setting GradeObject/NewHeightDialog x").find(": none"), std::string::npos);
  EXPECT_NEAR(Stored(a).m_pkt_2, 1.75, 1e-9);
  EXPECT_NEAR(Stored(a).m_pkt_1, 1, 1e-9);
  // The network update hands the new height to the grade sharing the point.
  EXPECT_NEAR(Stored(b).m_pkt_1, 1.75, 1e-9);
  EXPECT_NEAR(Stored(b).m_pkt_2, 3, 1e-9);
  // The grade changed directly is the one selected.
  EXPECT_TRUE(host->Doc().Get(a)->selected);
  EXPECT_FALSE(host->Doc().Get(b)->selected);
  // One dialog for the shared point, and one undo step for the click.
  Session("undo");
  EXPECT_NEAR(Stored(a).m_pkt_2, 1, 1e-9);
  EXPECT_NEAR(Stored(b).m_pkt_1, 1, 1e-9);
}

// In the height mode the grades with an end under the cursor are
// highlighted only while the host's preselection highlighting (preference
// 1007) is on; the cursor shows the hit either way.
TEST_F(HeightModeTest, GradesUnderTheCursorAreHighlightedOnlyWithPreselectionHighlighting) {
  TwoGrades();
  Session("select a b");
  Session("tool KXGrade");
  Session("tool-mode 1 2");
  Session("tool-move 5000 0 0");
  auto cursor = [&]() {
    Yardlow::Extension::ToolGetCursorMessage message(121);
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Tool().Send(message);
    return message.fCursorSpec.GetStdString();
  };
  auto highlighted = [&]() {
    const std::string out = Run("interaction");
    size_t n = 0;
    for (size_t at = out.find("highlighted "); at != std::string::npos; at = out.find("highlighted ", at + 1)) ++n;
    return n;
  };
  EXPECT_EQ(cursor(), "Yardlow/Cursors/BullsEye.png");
  EXPECT_EQ(highlighted(), 2u);
  const bool off = false;
  ASSERT_TRUE(JD_SetPreference(gHostCallBack, 1007, &off));
  EXPECT_EQ(cursor(), "Yardlow/Cursors/BullsEye.png");
  EXPECT_EQ(highlighted(), 0u);
  Session("tool-end");
}

TEST_F(HeightModeTest, ShiftsGoToTheSelectedOrToAllGrades) {
  TwoGrades();
  Session("select a");
  HeightClick(0, 0, "click 5; set 8 500; ok");
  EXPECT_NEAR(Stored(a).m_pkt_1, 1.5, 1e-9);
  EXPECT_NEAR(Stored(a).m_pkt_2, 1.5, 1e-9);
  EXPECT_NEAR(Stored(b).m_pkt_2, 3, 1e-9);
  Session("select a b");
  HeightClick(5000, 5000, "click 6; set 9 -250; ok");
  EXPECT_NEAR(Stored(a).m_pkt_1, 1.25, 1e-9);
  EXPECT_NEAR(Stored(b).m_pkt_2, 2.75, 1e-9);
}

// A grade whose end height is undefined (-9876) keeps it undefined through
// a shift of every grade: shifted, the marker would read as a real height
// some ten metres below the site and the grade be drawn down to it.
TEST_F(HeightModeTest, AShiftLeavesAnUndefinedHeightUndefined) {
  TwoGrades();
  hoehenpunkte r = Stored(b);
  r.m_pkt_2 = -9876;
  ASSERT_TRUE(r.in_objekt_schreiben(b, true).is_ok());
  Session("select a b");
  HeightClick(0, 0, "click 6; set 9 -250; ok");
  EXPECT_NEAR(Stored(a).m_pkt_1, 0.75, 1e-9);
  EXPECT_NEAR(Stored(b).m_pkt_1, 0.75, 1e-9);
  EXPECT_EQ(Stored(b).m_pkt_2, -9876);
}

TEST_F(HeightModeTest, EveryValueMustBeReadableAndCancelChangesNothing) {
  TwoGrades();
  Session("select a b");
  // Choice 5 with the (disabled) field 9 unreadable: alert 31, the dialog
  // stays open; Cancel leaves both grades as they were.
  HeightClick(5000, 0, "click 6; set 9 none; click 5; set 8 100; ok; cancel");
  EXPECT_NE(Run("alerts").find("Enter the shift of all grades."), std::string::npos);
  EXPECT_NEAR(Stored(a).m_pkt_2, 1, 1e-9);
  EXPECT_NEAR(Stored(b).m_pkt_1, 1, 1e-9);
  HeightClick(5000, 0, "set 7 none; ok; cancel");
  EXPECT_NE(Run("alerts").find("Enter the height of this point."), std::string::npos);
  EXPECT_NEAR(Stored(a).m_pkt_2, 1, 1e-9);
}

TEST_F(HeightModeTest, TheChoiceEnablesItsFieldOnly) {
  TwoGrades();
  Session("select a b");
  HeightClick(5000, 0, "click 6; cancel");
  const std::string dump = LastDialog();
  auto line = [&](const std::string& control) {
    const size_t at = dump.find("control " + control + " ");
    return at == std::string::npos ? std::string() : dump.substr(at, dump.find('\n', at) - at);
  };
  EXPECT_EQ(line("9").find("disabled"), std::string::npos) << dump;
  EXPECT_NE(line("7").find("disabled"), std::string::npos) << dump;
  EXPECT_NE(line("8").find("disabled"), std::string::npos) << dump;
}

TEST_F(HeightModeTest, AClickBesideEveryPointAsksNothing) {
  TwoGrades();
  Session("select a b");
  HeightClick(2500, 2500, "set 7 9000; ok");
  EXPECT_NEAR(Stored(a).m_pkt_1, 1, 1e-9);
  EXPECT_NEAR(Stored(a).m_pkt_2, 1, 1e-9);
  EXPECT_NE(Run("alerts").find("Click an end point of a grade."), std::string::npos);
}


// ---- the grade settings dialog ----

class SettingsDialogTest : public PluginTest {
 protected:
  // The dialog over a record with the steps scripted; its answer.
  // A record that names no symbol names the library's, which the OK needs.
  bool Settings(hoehenpunkte& r, const std::string& steps, bool query = false, int32_t firstPane = 0) {
    if (r.m_sym_darst_pkte_name.IsEmpty()) r.m_sym_darst_pkte_name = TXString("Spot");
    Session("dialog-script for KXGradeDataDialogHelpID " + steps);
    return grade_settings_dialog(gHostCallBack, r, false, false, firstPane, query, nullptr, false, false);
  }
  static hoehenpunkte Rising() {
    hoehenpunkte r;
    r.m_pkt_1 = 1, r.m_pkt_2 = 1.5;
    r.m_start_pkt = hb_point{0, 0}, r.m_end_pkt = hb_point{10, 0};
    r.m_pop_ausw_1 = r.m_pop_ausw_1_orig = 2;  // a falling slope on a rising grade
    r.m_pop_ausw_2 = r.m_pop_ausw_2_orig = 0;
    r.flags |= 1 | 4;
    return r;
  }
};

TEST_F(SettingsDialogTest, ARisingGradeShowsTheRisingKindAndOkTakesTheTypedHeight) {
  hoehenpunkte r = Rising();
  ASSERT_TRUE(Settings(r, "set 12 2000; ok")) << Run("alerts");
  const std::string dump = Run("dialog-dump last");
  // Kind 2 shown as 3 on a grade whose end is higher: the record keeps 3.
  EXPECT_EQ(r.m_pop_ausw_1, 3) << dump;
  EXPECT_EQ(r.m_pop_ausw_2, 0);
  EXPECT_NEAR(r.m_pkt_1, 2, 1e-9);
  // The slope is the other input: it stays as typed before.
  EXPECT_NEAR(r.m_neigung_in_proz, 2, 1e-9);
  // The heights are compared as they are: an undefined start height lies
  // below every height, so the kind turns the same way.
  hoehenpunkte u = Rising();
  u.m_pkt_1 = kHBUndefined;
  ASSERT_TRUE(Settings(u, "set 12 2000; ok")) << Run("alerts");
  EXPECT_EQ(u.m_pop_ausw_1, 3);
}

TEST_F(SettingsDialogTest, CancelLeavesTheRecordAndBadValuesKeepTheDialogOpenWithTheirAlerts) {
  hoehenpunkte r = Rising();
  EXPECT_FALSE(Settings(r, "set 12 2000; cancel"));
  EXPECT_NEAR(r.m_pkt_1, 1, 1e-9);
  struct Case {
    std::string steps, alert;
  } cases[] = {
      // A negative rising slope, then the dialog is cancelled.
      {"set 10 -1; ok; cancel", "The rising slope must not be negative."},
      {"set 19 off; set 21 off; set 22 off; set 23 off; ok; cancel", "Choose at least one thing to draw or label."},
      {"set 97 10; ok; cancel", "The lowest slope must be below the highest."},
      {"set 101 2000000; ok; cancel", "The lowest height must be below the highest."},
      {"set 52 -1; ok; cancel", "The arrow length must be a positive value."},
  };
  auto count = [this](const std::string& alert) {
    const std::string all = Run("alerts");
    size_t n = 0;
    for (size_t at = all.find(alert); at != std::string::npos; at = all.find(alert, at + 1)) ++n;
    return n;
  };
  for (const Case& c : cases) {
    hoehenpunkte q = Rising();
    q.flags = 4;  // only the slope label: its box is the only one set
    const size_t before = count(c.alert);
    EXPECT_FALSE(Settings(q, c.steps)) << c.steps;
    EXPECT_EQ(count(c.alert), before + 1) << c.steps << ": " << Run("alerts");
    EXPECT_NEAR(q.m_pkt_1, 1, 1e-9);
  }
}

TEST_F(SettingsDialogTest, TheDialogEndsItsSetUpOnTheFirstPane) {
  for (const int32_t pane : {0, 1}) {
    hoehenpunkte r = Rising();
    ASSERT_TRUE(Settings(r, "ok", false, pane)) << Run("alerts");
    const std::string dump = Run("dialog-dump last");
    const size_t at = dump.find("control 4 ");
    ASSERT_NE(at, std::string::npos) << dump;
    const std::string line = dump.substr(at, dump.find('\n', at) - at);
    // The starred pane is the one shown: the caller's pane is selected first,
    // the attribute pane's set-up then switches back to pane 0.
    EXPECT_NE(line.find("panes 200* 201 "), std::string::npos) << line;
  }
}

// Reals and lengths are shown with the document's length precision, the
// symbol scale with two places.
TEST_F(SettingsDialogTest, RealsShowTheDocumentsLengthPrecision) {
  for (const int precision : {1, 4}) {
    Session("preference 162 " + std::to_string(precision));
    hoehenpunkte r = Rising();
    r.m_neigung_in_proz = 2.5;
    ASSERT_TRUE(Settings(r, "ok")) << Run("alerts");
    const std::string dump = Run("dialog-dump last");
    auto line = [&](const std::string& control) {
      const size_t at = dump.find("control " + control + " ");
      return at == std::string::npos ? std::string() : dump.substr(at, dump.find('\n', at) - at);
    };
    const std::string places(size_t(precision), '0');
    const struct {
      const char* control;
      std::string text;
    } cases[] = {{"10", "\"2." + std::string("5") + places.substr(1) + "\""},  // the slope
                 {"41", "\"1." + places + "\""},                           // the ratio
                 {"97", "\"0." + places + "\""},                           // the lowest slope
                 {"101", "\"0." + places + "\""},                          // the lowest height
                 {"103", "\"1000." + places + "\""},                       // the highest height
                 {"29", "\"10." + places + "\""},                          // the length
                 {"26", "\"50.00\""}};                                      // the scale, always two
    for (const auto& c : cases) EXPECT_NE(line(c.control).find(c.text), std::string::npos) << line(c.control);
    // The arrow lengths carry the dialog framework's unit label.
    for (const char* unit : {"53", "56"}) EXPECT_NE(line(unit).find("\"m\""), std::string::npos) << dump;
  }
}

TEST_F(SettingsDialogTest, SecondKindNeverRepeatsTheFirstHeight) {
  hoehenpunkte r = Rising();
  r.m_pop_ausw_1 = r.m_pop_ausw_1_orig = 1;
  r.m_pop_ausw_2 = r.m_pop_ausw_2_orig = 0;
  // Height 1 chosen for input 1 while input 2 is height 1: input 2 becomes height 2.
  ASSERT_TRUE(Settings(r, "select 9 0; ok")) << Run("alerts");
  EXPECT_EQ(r.m_pop_ausw_1, 0);
  EXPECT_EQ(r.m_pop_ausw_2, 1);
  // A slope with height 1 stays.
  r.m_pop_ausw_1 = r.m_pop_ausw_1_orig = 1;
  r.m_pop_ausw_2 = r.m_pop_ausw_2_orig = 3;
  ASSERT_TRUE(Settings(r, "select 9 0; ok")) << Run("alerts");
  EXPECT_EQ(r.m_pop_ausw_1, 0);
  EXPECT_EQ(r.m_pop_ausw_2, 3);
  // Height 2 chosen while input 2 is height 2: input 2 becomes height 1.
  r.m_pop_ausw_1 = r.m_pop_ausw_1_orig = 0;
  r.m_pop_ausw_2 = r.m_pop_ausw_2_orig = 1;
  ASSERT_TRUE(Settings(r, "select 9 1; ok")) << Run("alerts");
  EXPECT_EQ(r.m_pop_ausw_1, 1);
  EXPECT_EQ(r.m_pop_ausw_2, 0);
}

TEST_F(SettingsDialogTest, AChangedLimitGoesToEveryGradeAndMarksTheNetworkUpdate) {
  KDObjectHandle a = Draw("a", "0 0 1000", "5000 0 1000");
  KDObjectHandle b = Draw("b", "5000 0 1000", "5000 5000 3000");
  hoehenpunkte r = Stored(a);
  r.flags |= 1;
  // This host walks the selected grades for "every grade".
  Session("select a b");
  // A label switch alone changes no grade.
  ASSERT_TRUE(Settings(r, "set 27 on; ok")) << Run("alerts");
  EXPECT_FALSE(r.has(0x40000));
  EXPECT_NEAR(Stored(b).hoehe_bis_glob, 1, 1e-9);
  ASSERT_TRUE(Settings(r, "set 103 500000; ok")) << Run("alerts");
  EXPECT_TRUE(r.has(0x40000));
  EXPECT_NEAR(r.hoehe_bis_glob, 500, 1e-9);
  EXPECT_NEAR(Stored(a).hoehe_bis_glob, 500, 1e-9);
  EXPECT_NEAR(Stored(b).hoehe_bis_glob, 500, 1e-9);
  // Each grade keeps its own points.
  EXPECT_NEAR(Stored(b).m_pkt_2, 3, 1e-9);
}


// The special edit opens the settings of the grade; the object's button
// those of every selected grade, each keeping its own points and heights.
TEST_F(SettingsDialogTest, TheSpecialEditEditsOneGradeAndTheButtonEverySelectedGrade) {
  KDObjectHandle a = Draw("a", "0 0 1000", "5000 0 1000");
  KDObjectHandle b = Draw("b", "5000 0 1000", "5000 5000 3000");
  const hoehenpunkte a0 = Stored(a), b0 = Stored(b);
  ASSERT_TRUE(a0.has(0x10000));
  Session(std::string("dialog-script for KXGradeDataDialogHelpID ") + kChooseSpot + "set 27 off; ok");
  EXPECT_NE(Run("special-edit a 0").find("answered 0"), std::string::npos);
  EXPECT_FALSE(Stored(a).has(0x10000));
  EXPECT_TRUE(Stored(b).has(0x10000));
  // A label switch alone leaves the heights and asks no network update.
  EXPECT_NEAR(Stored(a).m_pkt_1, a0.m_pkt_1, 1e-12);
  EXPECT_NEAR(Stored(a).m_pkt_2, a0.m_pkt_2, 1e-12);
  Session("undo");
  EXPECT_TRUE(Stored(a).has(0x10000));

  // Two selected grades: the question whether to edit both; no edits none
  // and shows no dialog.
  Session("select a b");
  Session("alert-answer 2");
  Session(std::string("dialog-script for KXGradeDataDialogHelpID ") + kChooseSpot + "set 21 off; ok");
  Run("button a 3777");
  for (KDObjectHandle g : {a, b}) EXPECT_TRUE(Stored(g).has(8));
  EXPECT_NE(Run("alerts").find("Apply the change to all 2 selected Grades?"), std::string::npos);
  Session("alert-answer 1");
  Run("button a 3777");
  for (KDObjectHandle g : {a, b}) EXPECT_FALSE(Stored(g).has(8));
  // Each keeps its own end points and heights.
  EXPECT_NEAR(Stored(b).m_pkt_1, b0.m_pkt_1, 1e-12);
  EXPECT_NEAR(Stored(b).m_pkt_2, b0.m_pkt_2, 1e-12);
  EXPECT_NEAR(Stored(b).m_end_pkt.y, b0.m_end_pkt.y, 1e-12);
  EXPECT_NEAR(Stored(a).m_end_pkt.x, a0.m_end_pkt.x, 1e-12);
  // Cancel changes nothing: the sink answers -2, which the SDK base hands
  // the host as -5.
  Session(std::string("dialog-script for KXGradeDataDialogHelpID ") + kChooseSpot + "set 21 on; cancel");
  EXPECT_NE(Run("special-edit a 0").find("answered -5"), std::string::npos);
  EXPECT_FALSE(Stored(a).has(8));
  EXPECT_TRUE(violations.empty()) << violations.front();
}


// Without memory for the dialog's record neither the special edit nor the
// button opens the dialog: the grade's "Not enough memory." alert shows
// and the answer is the refusal, the grade unchanged.
TEST_F(SettingsDialogTest, WithoutMemoryForItsRecordTheSettingsDialogTellsSoAndRefuses) {
  if (!ydtest::FailingAllocations::kAvailable) GTEST_SKIP() << "the sanitizers' allocator";
  KDObjectHandle a = Draw("a", "0 0 1000", "5000 0 1000");
  ASSERT_TRUE(Stored(a).has(0x10000));
  for (const char* command : {"special-edit a 0", "button a 3777"}) {
    const auto count = [&] {
      const std::string all = Run("alerts");
      size_t n = 0;
      for (size_t at = all.find("Not enough memory."); at != std::string::npos;
           at = all.find("Not enough memory.", at + 1))
        ++n;
      return n;
    };
    const size_t before = count();
    // A dialog shown unscripted would be a violation.
    std::string answer;
    {
      ydtest::FailingAllocations failing(sizeof(hoehenpunkte));
      answer = Run(command);
      EXPECT_EQ(failing.Failed(), 1) << command;
    }
    EXPECT_EQ(count(), before + 1) << command << ": " << Run("alerts");
    if (std::string(command).rfind("special-edit", 0) == 0)
      EXPECT_NE(answer.find("answered -5"), std::string::npos) << answer;
    EXPECT_TRUE(Stored(a).has(0x10000)) << command;
  }
  EXPECT_TRUE(violations.empty()) << violations.front();
}


// Without memory for the working record an edit writes nothing: grade
// error 2, the grade keeps its record.
TEST_F(SettingsDialogTest, WithoutMemoryForTheWorkingRecordTheGradeIsNotWritten) {
  if (!ydtest::FailingAllocations::kAvailable) GTEST_SKIP() << "the sanitizers' allocator";
  KDObjectHandle g = Draw("g", "0 0 1000", "5000 0 1000");
  hoehenpunkte edited = Stored(g);
  edited.m_pkt_1 = 4;
  kxerror e;
  {
    ydtest::FailingAllocations failing(sizeof(hoehenpunkte));
    grade_apply_settings(e, edited, g, false);
    EXPECT_EQ(failing.Failed(), 1);
  }
  EXPECT_TRUE(grade_is_grade_error(e));
  EXPECT_EQ(e.get_index(), 2);
  EXPECT_NEAR(Stored(g).m_pkt_1, 1, 1e-9);
  grade_apply_settings(e, edited, g, false);
  EXPECT_TRUE(e.is_ok());
  EXPECT_NEAR(Stored(g).m_pkt_1, 4, 1e-9);
}


// The tool's options button edits its defaults: the next grade takes them.
TEST_F(SettingsDialogTest, TheToolsOptionsButtonEditsTheDefaultsOfTheNextGrade) {
  // Before the document knows the grade kind there are no defaults of it
  // to edit: no dialog (one run unscripted is a violation).
  Session("tool KXGrade");
  Session("tool-mode 3 1");
  Session("tool-end");
  ASSERT_TRUE(violations.empty()) << violations.front();
  Draw("f", "0 -5000 1000", "5000 -5000 1000");
  Session("tool KXGrade");
  Session(std::string("dialog-script for KXGradeDataDialogHelpID ") + kChooseSpot + "set 103 400000; set 27 off; ok");
  Session("tool-mode 3 1");
  Session("tool-end");
  KDObjectHandle g = Draw("g", "0 0 1000", "5000 0 1000");
  EXPECT_NEAR(Stored(g).hoehe_bis_glob, 400, 1e-9);
  EXPECT_FALSE(Stored(g).has(0x10000));
  // Cancelled, the defaults stay.
  Session("tool KXGrade");
  Session(std::string("dialog-script for KXGradeDataDialogHelpID ") + kChooseSpot + "set 103 300000; cancel");
  Session("tool-mode 3 1");
  Session("tool-end");
  KDObjectHandle h = Draw("h", "0 5000 1000", "5000 5000 1000");
  EXPECT_NEAR(Stored(h).hoehe_bis_glob, 400, 1e-9);
  EXPECT_TRUE(violations.empty()) << violations.front();
}


// Global bit 64 asks for the critical grades: they become the selection,
// and the bit is not kept.
TEST_F(SettingsDialogTest, SelectingTheCriticalGradesSelectsThoseOutsideTheLimits) {
  KDObjectHandle a = Draw("a", "0 0 1000", "5000 0 1000");
  KDObjectHandle b = Draw("b", "5000 0 1000", "5000 5000 3000");
  KDObjectHandle c = Draw("c", "20000 0 500", "25000 0 500");
  // Heights above 2.5 m are out of range: only b's end (3 m).
  Session(std::string("dialog-script for KXGradeDataDialogHelpID ") + kChooseSpot + "set 100 on; set 103 2500; set 106 on; ok");
  Run("special-edit a 0");
  EXPECT_FALSE(host->Doc().Get(a)->selected);
  EXPECT_TRUE(host->Doc().Get(b)->selected);
  EXPECT_FALSE(host->Doc().Get(c)->selected);
  EXPECT_FALSE(Stored(a).has_global(64));
  // Heights below 0.75 m too: c joins.
  Session(std::string("dialog-script for KXGradeDataDialogHelpID ") + kChooseSpot + "set 101 750; set 106 on; ok");
  Run("special-edit a 0");
  EXPECT_TRUE(host->Doc().Get(b)->selected);
  EXPECT_TRUE(host->Doc().Get(c)->selected);
  EXPECT_FALSE(host->Doc().Get(a)->selected);
}


TEST_F(SettingsDialogTest, TheSlopeFormatDecimalsAndArrowLengthsAreTaken) {
  hoehenpunkte r = Rising();
  ASSERT_TRUE(Settings(r, "select 62 3; select 58 1; set 52 12; set 55 4; ok")) << Run("alerts");
  EXPECT_EQ(r.m_ausgabeformat_neigung, 3);
  EXPECT_EQ(r.m_format_neigung, 1);
  EXPECT_NEAR(r.m_pfeil_laenge[2], 12, 1e-9);
  EXPECT_NEAR(r.m_pfeil_laenge[3], 4, 1e-9);
  // The first two lengths are not the dialog's.
  EXPECT_NEAR(r.m_pfeil_laenge[0], Rising().m_pfeil_laenge[0], 1e-12);
}

}  // namespace

namespace {

// The two panes of tab control 4: the display pane only with valid grade
// values, the grade pane again only with valid global values.
TEST_F(SettingsDialogTest, TheTabsChangeOnlyWithValidValues) {
  auto pane = [this]() {
    const std::string dump = Run("dialog-dump last");
    const size_t at = dump.find("control 4 ");
    return at == std::string::npos ? std::string() : dump.substr(at, dump.find('\n', at) - at);
  };
  hoehenpunkte r = Rising();
  // An undefined slope keeps the grade pane, then pane 1 is reached.
  ASSERT_TRUE(Settings(r, "set 10 none; set 4 1; set 10 2; set 4 1; set 97 10; set 4 0; set 97 0.5; set 4 0; ok"))
      << Run("alerts");
  const std::string alerts = Run("alerts");
  EXPECT_NE(alerts.find("Enter the rising slope."), std::string::npos) << alerts;
  EXPECT_NE(alerts.find("The lowest slope must be below the highest."), std::string::npos) << alerts;
  EXPECT_NEAR(r.neigung_von_glob, 0.5, 1e-9);
  // A refused change selects the pane shown before.
  hoehenpunkte q = Rising();
  EXPECT_FALSE(Settings(q, "set 10 none; set 4 1; cancel"));
  EXPECT_NE(pane().find("panes 200* 201"), std::string::npos) << pane();
  hoehenpunkte p = Rising();
  EXPECT_FALSE(Settings(p, "set 4 1; set 97 10; set 4 0; cancel"));
  EXPECT_NE(pane().find("panes 200 201*"), std::string::npos) << pane();
}

// An input of kind 4 or 5 shows its swap group's ratio pane and is read
// from its own ratio pair.
TEST_F(SettingsDialogTest, ARatioInputShowsItsRatioPaneAndReadsItsPair) {
  const struct {
    const char* steps;
    int16_t kind1, kind2;
    double v1, v2, slope;
  } cases[] = {
      // Height 1 and a rising ratio 1:20 (5 %) in the second pair (11
      // leaves out height 1: kind 5 is its fifth entry).
      {"select 11 4; set 45 1; set 47 20; ok", 0, 5, 1, 20, 5},
      // A rising ratio 1:40 in the first pair, height 1 second.
      {"select 9 5; select 11 0; set 41 1; set 43 40; ok", 5, 0, 1, 40, 2.5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps);
    hoehenpunkte r = Rising();
    r.m_pop_ausw_1 = r.m_pop_ausw_1_orig = 0;
    r.m_pop_ausw_2 = r.m_pop_ausw_2_orig = 1;
    ASSERT_TRUE(Settings(r, c.steps)) << Run("alerts");
    const std::string dump = Run("dialog-dump last");
    auto line = [&](const std::string& control) {
      const size_t at = dump.find("control " + control + " ");
      return at == std::string::npos ? std::string() : dump.substr(at, dump.find('\n', at) - at);
    };
    EXPECT_NE(line("40").find(c.kind1 >= 4 ? "panes 202 203*" : "panes 202* 203"), std::string::npos) << dump;
    EXPECT_NE(line("44").find(c.kind2 >= 4 ? "panes 204 205*" : "panes 204* 205"), std::string::npos) << dump;
    EXPECT_EQ(r.m_pop_ausw_1, c.kind1);
    EXPECT_EQ(r.m_pop_ausw_2, c.kind2);
    EXPECT_NEAR(r.m_verh_1, c.v1, 1e-9);
    EXPECT_NEAR(r.m_verh_2, c.v2, 1e-9);
    kxerror calc;
    grade_heights_and_slope(r, calc, gHostCallBack, true, false, false);
    EXPECT_NEAR(r.m_neigung_in_proz, c.slope, 1e-9);
    EXPECT_NEAR(r.m_pkt_2 - r.m_pkt_1, c.slope / 100 * 0.01, 1e-12);  // over 10 mm
  }
}

// The opacity, the critical colour and the two length prefixes are taken;
// a prefix can be typed only while its length is not labelled, and a
// changed opacity is shared.
TEST_F(SettingsDialogTest, OpacityAndPrefixesAreTaken) {
  KDObjectHandle a = Draw("a", "0 0 1000", "5000 0 1000");
  hoehenpunkte r = Rising();
  ASSERT_TRUE(Settings(r, "set 4 1; set 71 40; set 74 off; set 73 70; set 116 P=; set 118 S=; set 109 5; set 60 7; set 4 0; ok"))
      << Run("alerts");
  EXPECT_EQ(r.m_kritisch_attr.farbe.FC, 5);
  EXPECT_EQ(r.attr_farbe.FC, 7);
  EXPECT_EQ(r.m_prefix_proj_len.GetStdString(), "P=");
  EXPECT_EQ(r.m_prefix_surf_len.GetStdString(), "S=");
  EXPECT_TRUE(r.m_opa_gefaelle.is_used());
  EXPECT_EQ(r.m_opa_gefaelle.get_fill(), 40);
  EXPECT_EQ(r.m_opa_gefaelle.get_pen(), 70);
  // The opacity is shared: every grade takes it.
  EXPECT_EQ(Stored(a).m_opa_gefaelle.get_fill(), 40);
  // Heights asked from the site model leave the prefixes as typed.
  Model();
  hoehenpunkte site = Rising();
  site.m_radio_obj_mode = kHBSiteHeights;
  ASSERT_TRUE(Settings(site, "set 4 1; set 116 Q=; set 4 0; ok", true)) << Run("alerts");
  EXPECT_EQ(site.m_prefix_proj_len.GetStdString(), "Q=");
  EXPECT_EQ(site.m_pop_ausw_1, 0);
  EXPECT_EQ(site.m_pop_ausw_2, 1);
  hoehenpunkte q = Rising();
  q.flags |= 512;
  EXPECT_FALSE(Settings(q, "cancel"));
  const std::string dump = Run("dialog-dump last");
  auto line = [&](const std::string& control) {
    const size_t at = dump.find("control " + control + " ");
    return at == std::string::npos ? std::string() : dump.substr(at, dump.find('\n', at) - at);
  };
  EXPECT_NE(line("116").find("disabled"), std::string::npos) << dump;
  EXPECT_EQ(line("118").find("disabled"), std::string::npos) << dump;
}

// The pen colour, the line and the slope arrow's head each come from their
// pop-up, or are by class while the pop-up shows "by class" (their own
// values kept); the dialog shows what it reads back, and picking a value
// leaves by class.
TEST_F(SettingsDialogTest, PenLineAndArrowTakeTheirValuesOrByClass) {
  Draw("a", "0 0 1000", "5000 0 1000");
  // A new record's pen and line pass the dialog unchanged (nothing shared
  // is seen as changed).
  hoehenpunkte fresh = Rising();
  const hoehenpunkte before = fresh;
  ASSERT_TRUE(Settings(fresh, "ok")) << Run("alerts");
  EXPECT_TRUE(fresh.attr_farbe.equals(&before.attr_farbe));
  EXPECT_TRUE(fresh.attr_linie.equals(&before.attr_linie));
  EXPECT_TRUE(fresh.pf_kram.is_equal(before.pf_kram));
  hoehenpunkte r = Rising();
  ASSERT_TRUE(Settings(r, "set 4 1; set 60 7; set 65 -3,20; set 69 2; set 4 0; ok")) << Run("alerts");
  EXPECT_EQ(r.attr_farbe.FC, 7);
  EXPECT_EQ(r.attr_farbe.use_c, 0);
  EXPECT_EQ(r.attr_linie.get_index(), 3);
  EXPECT_TRUE(r.attr_linie.is_dash());
  EXPECT_EQ(r.attr_linie.get_mils(gHostCallBack), 20);
  EXPECT_FALSE(r.attr_linie.is_type_by_class());
  EXPECT_FALSE(r.attr_linie.is_thickness_by_class());
  EXPECT_EQ(r.pf_kram.get_kind(), 2);
  EXPECT_FALSE(r.pf_kram.by_class());

  // Shown and taken unchanged.
  hoehenpunkte again = r;
  ASSERT_TRUE(Settings(again, "set 4 1; set 4 0; ok")) << Run("alerts");
  EXPECT_TRUE(again.attr_farbe.equals(&r.attr_farbe));
  EXPECT_TRUE(again.attr_linie.equals(&r.attr_linie));
  EXPECT_TRUE(again.pf_kram.is_equal(r.pf_kram));

  ASSERT_TRUE(Settings(r, "set 4 1; set 60 class; set 65 class; set 69 class; set 4 0; ok")) << Run("alerts");
  EXPECT_EQ(r.attr_farbe.use_c, 1);
  EXPECT_EQ(r.attr_farbe.FC, 7);
  EXPECT_TRUE(r.attr_linie.is_type_by_class());
  EXPECT_TRUE(r.attr_linie.is_thickness_by_class());
  EXPECT_EQ(r.attr_linie.get_index(), 3);
  EXPECT_TRUE(r.pf_kram.by_class());
  // A grade by class opens by class: OK keeps it so.
  hoehenpunkte kept = r;
  ASSERT_TRUE(Settings(kept, "set 4 1; set 4 0; ok")) << Run("alerts");
  EXPECT_EQ(kept.attr_farbe.use_c, 1);
  EXPECT_TRUE(kept.attr_linie.is_type_by_class());
  EXPECT_TRUE(kept.attr_linie.is_thickness_by_class());
  EXPECT_TRUE(kept.pf_kram.by_class());

  ASSERT_TRUE(Settings(kept, "set 4 1; set 65 2,10; set 60 3; set 4 0; ok")) << Run("alerts");
  EXPECT_FALSE(kept.attr_linie.is_type_by_class());
  EXPECT_FALSE(kept.attr_linie.is_thickness_by_class());
  EXPECT_TRUE(kept.attr_linie.is_solid());
  EXPECT_EQ(kept.attr_linie.get_mils(gHostCallBack), 10);
  EXPECT_EQ(kept.attr_farbe.use_c, 0);
  EXPECT_EQ(kept.attr_farbe.FC, 3);
  EXPECT_TRUE(kept.pf_kram.by_class());
}

// The pen colour, line, class and slope arrow's head are one attribute group
// on the class pop-up: picking a class while the pen follows its class shows
// the class's colour and weight, and OK gives them to every grade. The
// critical colour is a group of its own control: what it shows is read.
TEST_F(SettingsDialogTest, APickedClassGivesTheFollowingPenItsColourAndWeight) {
  KDObjectHandle a = Draw("a", "0 0 1000", "5000 0 1000");
  JD_GetClassByName(gHostCallBack, TXString("Kerbs"));
  const int16_t kerbs = JD_FindClassIndex(gHostCallBack, TXString("Kerbs"));
  ASSERT_GE(kerbs, 0);
  ColorRecord colours;
  colours.fillFore = 3, colours.fillBack = 4, colours.penFore = 9, colours.penBack = 8;
  JD_SetClassColors(gHostCallBack, kerbs, colours);
  JD_SetClassLineWeight(gHostCallBack, kerbs, 35);
  struct Case {
    bool follows;
    int16_t colour, weight;
  } cases[] = {{true, 9, 35}, {false, 6, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.follows ? "following the class" : "own values");
    hoehenpunkte r = Rising();
    r.attr_farbe.FC = 6, r.attr_farbe.use_c = c.follows ? 1 : 0;
    r.attr_linie.set_ldm(18);
    r.attr_linie.set_thickness_by_class(c.follows);
    r.m_kritisch_attr.farbe.FC = 4;
    const int32_t ownMils = r.attr_linie.get_mils(gHostCallBack);
    ASSERT_TRUE(Settings(r, "set 4 1; select 67 Kerbs; set 4 0; ok")) << Run("alerts");
    EXPECT_EQ(r.attr_klasse.get_name().GetStdString(), "Kerbs");
    EXPECT_EQ(r.attr_farbe.FC, c.colour);
    EXPECT_EQ(r.attr_farbe.use_c, c.follows ? 1 : 0);
    if (c.follows)
      EXPECT_EQ(r.attr_linie.get_ldm(), c.weight);
    else
      EXPECT_EQ(r.attr_linie.get_mils(gHostCallBack), ownMils);
    EXPECT_EQ(r.attr_linie.is_thickness_by_class(), c.follows);
    EXPECT_EQ(r.m_kritisch_attr.farbe.FC, 4) << "the critical colour shown is the one read";
    // The colour-only group shows its colour whatever the line it carries.
    const std::string dump = Run("dialog-dump last");
    const size_t at = dump.find("control 109 ");
    ASSERT_NE(at, std::string::npos) << dump;
    EXPECT_EQ(dump.substr(at, dump.find('\n', at) - at).find("hidden"), std::string::npos) << dump;
    const hoehenpunkte stored = Stored(a);
    EXPECT_EQ(stored.attr_klasse.get_name().GetStdString(), "Kerbs");
    EXPECT_EQ(stored.attr_farbe.FC, c.colour);
    EXPECT_EQ(stored.m_kritisch_attr.farbe.FC, 4);
  }
}

}  // namespace

namespace {

// A new grade's settings dialog opens on the record as the tool found it:
// the heights found at its points with the defaults' input kinds, so that
// with a height and a slope the slope gives the other end; typed values are
// taken; Cancel creates nothing.
TEST_F(PluginTest, TheNewGradesDialogOpensOnTheDefaultsKinds) {
  auto grades = [this]() {
    size_t n = 0;
    for (ydhost::ObjectId id = 1; id < host->Doc().SlotCount(); ++id)
      if (host->Doc().Find(id) && is_grade_object(ydhost::Document::HandleOf(id))) ++n;
    return n;
  };
  auto draw = [this](const std::string& steps, const std::string& a, const std::string& b, const std::string& label) {
    Session("dialog-script for KXGradeDataDialogHelpID " + std::string(kChooseSpot) + steps);
    Session("tool KXGrade");
    Session("tool-click " + a);
    Session("tool-click " + b);
    Session("tool-complete as " + label);
    Session("tool-end");
  };
  // A first grade far off: the document knows the grade kind, whose
  // defaults the options button edits.
  Draw("kind", "100000 100000 0", "105000 100000 0");
  // The tool's defaults: height 1 and a falling slope of 2 %.
  Session("tool KXGrade");
  Session(std::string("dialog-script for KXGradeDataDialogHelpID ") + kChooseSpot + "select 11 1; set 12 2; ok");
  Session("tool-mode 3 1");
  Session("tool-end");
  const struct {
    const char *steps, *a, *b;
    int16_t kind1, kind2;
    double h1, h2;
  } cases[] = {
      // Only the start has a height: the end falls 2 % over 10 m.
      {"ok", "0 5000 1000", "10000 5000", 0, 2, 1.0, 0.8},
      // Both clicked with heights: the dialog opens on the defaults' kinds
      // (the slope turned rising with the grade), so the slope gives the
      // end; the kinds become the tool's defaults.
      {"ok", "0 0 1000", "10000 0 1500", 0, 3, 1.0, 1.2},
      // Height 2 chosen as input 2 shows the end the slope gave.
      {"select 11 0; ok", "0 10000 1000", "10000 10000 1500", 0, 1, 1.0, 1.2},
      // A typed end height stands.
      {"select 11 0; set 12 2000; ok", "0 15000 1000", "10000 15000 1500", 0, 1, 1.0, 2.0},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.steps + std::string(" ") + c.b);
    const std::string label = "g" + std::to_string(n++);
    draw(c.steps, c.a, c.b, label);
    // The kinds the dialog showed stay with the grade for its next edit.
    const hoehenpunkte r = Stored(Labelled(label));
    EXPECT_EQ(r.m_pop_ausw_1_orig, c.kind1);
    EXPECT_EQ(r.m_pop_ausw_2_orig, c.kind2);
    EXPECT_NEAR(r.m_pkt_1, c.h1, 1e-9);
    EXPECT_NEAR(r.m_pkt_2, c.h2, 1e-9);
    const std::vector<WorldPt3> line = Line3D(Labelled(label));
    ASSERT_EQ(line.size(), 2u);
    EXPECT_NEAR(line[1].z, c.h2 * 1000, 1e-6);
  }
  const size_t before = grades();
  draw("cancel", "0 20000 1000", "10000 20000 1500", "none");
  EXPECT_EQ(grades(), before);
  EXPECT_TRUE(violations.empty()) << violations.front();
}

}  // namespace

namespace {

// The world lines of the grade's members (depth first).
std::vector<std::pair<WorldPt, WorldPt>> GradeLines(ydhost::Host& host, KDObjectHandle g) {
  std::vector<std::pair<WorldPt, WorldPt>> out;
  TransformMatrix m;
  JD_GetEntityMatrix(gHostCallBack, g, &m);
  std::vector<ydhost::ObjectId> todo{ydhost::Document::IdOf(g)};
  while (!todo.empty()) {
    const ydhost::ObjectId id = todo.back();
    todo.pop_back();
    for (ydhost::ObjectId child : host.Doc().ListOf(id, ydhost::ListKind::Members)) {
      const ydhost::Object* o = host.Doc().Find(child);
      todo.push_back(child);
      if (o->type != ydhost::kLineNode || o->verts.size() != 2) continue;
      WorldPt a{}, b{};
      a.x = o->verts[0].pt.x + m.mat[3][0], a.y = o->verts[0].pt.y + m.mat[3][1];
      b.x = o->verts[1].pt.x + m.mat[3][0], b.y = o->verts[1].pt.y + m.mat[3][1];
      out.push_back({a, b});
    }
  }
  return out;
}

// The texts among the grade's members (depth first), with their
// horizontal and vertical alignment.
struct GradeText {
  std::string chars;
  int16_t justification, vertical;
};
std::vector<GradeText> GradeTexts(ydhost::Host& host, KDObjectHandle g) {
  std::vector<GradeText> out;
  std::vector<ydhost::ObjectId> todo{ydhost::Document::IdOf(g)};
  while (!todo.empty()) {
    const ydhost::ObjectId id = todo.back();
    todo.pop_back();
    for (ydhost::ObjectId child : host.Doc().ListOf(id, ydhost::ListKind::Members)) {
      const ydhost::Object* o = host.Doc().Find(child);
      todo.push_back(child);
      if (o->type != ydhost::kTextNode || !o->text) continue;
      out.push_back({std::string(o->text->chars.begin(), o->text->chars.end()), int16_t(o->text->justification),
                     int16_t(o->text->verticalAlignment)});
    }
  }
  return out;
}

// The projected and surface lengths as the document writes lengths, in
// the slope text; the text preferences are as they were after drawing.
TEST_F(PluginTest, LengthTextsAreInDocumentUnits) {
  KDObjectHandle g = Draw("g", "0 0 1000", "10000 0 2000");
  kx_set_preference_short(gHostCallBack, 82, 3, false);
  kx_set_preference_short(gHostCallBack, 83, 4, false);
  hoehenpunkte r = Stored(g);
  r.set(4 | 0x100000, false);
  r.set(512 | 0x80000, true);
  r.m_prefix_proj_len = TXString("P=");
  r.m_prefix_surf_len = TXString("S=");
  ASSERT_TRUE(r.in_objekt_schreiben(g, true).is_ok());
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Recalculate(g);
  }
  TXString projected, surface;
  gSDK->FormatDimension(10000, projected);
  gSDK->FormatDimension(std::hypot(10000.0, 1000.0), surface);
  bool found = false;
  for (const GradeText& t : GradeTexts(*host, g))
    if (t.chars.rfind("P=", 0) == 0) {
      found = true;
      EXPECT_EQ(t.chars, "P=" + projected.GetStdString() + "/S=" + surface.GetStdString());
    }
  EXPECT_TRUE(found);
  EXPECT_EQ(kx_get_preference_short(gHostCallBack, 82), 3);
  EXPECT_EQ(kx_get_preference_short(gHostCallBack, 83), 4);
}

// An arrow of length 0 is a line of no length: the slope and length texts
// beside it are drawn all the same.
TEST_F(PluginTest, AnArrowOfNoLengthKeepsTheTexts) {
  KDObjectHandle g = Draw("g", "0 0 1000", "10000 0 2000");
  hoehenpunkte r = Stored(g);
  r.set(4 | 512, true);
  r.set(0x100000, false);
  r.m_pfeil_laenge[2] = 0;
  ASSERT_TRUE(r.in_objekt_schreiben(g, true).is_ok());
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Recalculate(g);
  }
  EXPECT_TRUE(ArrowLine(*host, g, 0));
  EXPECT_FALSE(GradeTexts(*host, g).empty());
}

// A slope shown in per mille is still kept in percent, drawing after
// drawing.
TEST_F(PluginTest, APerMilleSlopeIsKeptInPercent) {
  KDObjectHandle g = Draw("g", "0 0 1000", "10000 0 2000");
  hoehenpunkte r = Stored(g);
  r.set(4, true);
  r.m_ausgabeformat_neigung = 1;
  r.m_format_neigung = 0;
  ASSERT_TRUE(r.in_objekt_schreiben(g, true).is_ok());
  for (int pass = 0; pass < 2; ++pass) {
    {
      ydhost::ModuleScope asHost(*host, nullptr);
      ydhost::Extensions::Of(*host).Recalculate(g);
    }
    EXPECT_NEAR(Stored(g).m_neigung_in_proz, 10, 1e-9) << pass;
    bool shown = false;
    for (const GradeText& t : GradeTexts(*host, g)) shown = shown || t.chars == "100";
    EXPECT_TRUE(shown) << pass;
  }
}

// A named height-point symbol: a copy of its definition at each end,
// scaled by the grade's symbol scale; a name without a definition draws
// neither symbol nor height text there.
TEST_F(PluginTest, HeightPointsAreCopiesOfTheNamedSymbol) {
  Session("line mark -1 0 1 0");
  Session("scene-symbol Mark mark");
  KDObjectHandle g = Draw("g", "1000 2000 1000", "6000 2000 1500");
  const size_t plain = GradeLines(*host, g).size();
  const struct {
    const char* name;
    bool scaled;
    size_t added;
  } cases[] = {{"Mark", true, 2}, {"Mark", false, 2}, {"Missing", true, 0}, {"", true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + (c.scaled ? " scaled" : ""));
    hoehenpunkte r = Stored(g);
    r.m_sym_darst_pkte_name = TXString(c.name);
    r.set(256, c.scaled);
    r.set(1 | 2 | 0x10000 | 32 | 64, true);
    ASSERT_TRUE(r.in_objekt_schreiben(g, true).is_ok());
    {
      ydhost::ModuleScope asHost(*host, nullptr);
      ydhost::Extensions::Of(*host).Recalculate(g);
    }
    // A grade without a symbol draws no stand-in for it.
    const std::vector<std::pair<WorldPt, WorldPt>> lines = GradeLines(*host, g);
    ASSERT_EQ(lines.size(), plain + c.added);
    const double half = c.scaled ? 50 : 1;
    size_t found = 0;
    for (const auto& [a, b] : lines)
      for (const double x : {1000.0, 6000.0})
        if (std::fabs(a.x - (x - half)) < 1e-6 && std::fabs(b.x - (x + half)) < 1e-6 && std::fabs(a.y - 2000) < 1e-6 &&
            std::fabs(b.y - 2000) < 1e-6)
          ++found;
    EXPECT_EQ(found, c.added);
    // The height texts stand above the symbol's box, or are not drawn.
    const hoehenpunkte after = Stored(g);
    if (c.added) {
      TransformMatrix m;
      JD_GetEntityMatrix(gHostCallBack, g, &m);
      EXPECT_NEAR(after.m_pkt1_beschr.x + m.mat[3][0], 1000 - half, 1e-6);
      // Half a drawing millimetre (25 mm at 1:50) above the box.
      EXPECT_NEAR(after.m_pkt1_beschr.y + m.mat[3][1], 2000 + 25, 1e-6);
      EXPECT_TRUE(gSDK->GetControlPointVisibility(g, 3));
      // The heights as the document writes lengths (millimetres here), left
      // aligned, standing on their points.
      std::vector<std::string> heights;
      for (const GradeText& t : GradeTexts(*host, g))
        if (t.chars.find('%') == std::string::npos) {
          heights.push_back(t.chars);
          EXPECT_EQ(t.justification, 1);
          EXPECT_EQ(t.vertical, 5);
        }
      EXPECT_EQ(heights, (std::vector<std::string>{"1000.00", "1500.00"}));
    } else {
      // Without a symbol the labels wait where they were, still to be placed.
      EXPECT_EQ(after.m_pkt1_beschr.x, r.m_pkt1_beschr.x);
      EXPECT_EQ(after.m_pkt1_beschr.y, r.m_pkt1_beschr.y);
      EXPECT_TRUE(after.has(32));
      EXPECT_TRUE(after.has(64));
      for (const GradeText& t : GradeTexts(*host, g)) EXPECT_NE(t.chars.find('%'), std::string::npos) << t.chars;
    }
  }
  // The symbol stays a definition of the document, not a drawn instance.
  EXPECT_TRUE(violations.empty()) << violations.front();
}

// A symbol whose first member is a box: the box becomes a polygon in the
// definition, once (a second regeneration converts nothing more), and each
// height point copies the polygon at its end.
TEST_F(PluginTest, ASymbolsFirstBoxBecomesAPolygonOnce) {
  Session("rect frame -1 -1 1 1");
  Session("line mark -1 0 1 0");
  Session("scene-symbol Square frame mark");
  KDObjectHandle g = Draw("g", "1000 2000 1000", "6000 2000 1500");
  KDObjectHandle def = gSDK->GetNamedObject(TXString("Square"));
  ASSERT_TRUE(def);
  auto members = [&](ydhost::ObjectId id, int16_t type) {
    std::vector<const ydhost::Object*> out;
    for (ydhost::ObjectId child : host->Doc().ListOf(id, ydhost::ListKind::Members))
      if (const ydhost::Object* o = host->Doc().Find(child); o && o->type == type) out.push_back(o);
    return out;
  };
  const ydhost::ObjectId defId = ydhost::Document::IdOf(def);
  ASSERT_EQ(members(defId, ydhost::kBoxNode).size(), 1u);
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    hoehenpunkte r = Stored(g);
    r.m_sym_darst_pkte_name = TXString("Square");
    r.set(256, false);
    r.set(1 | 2 | 32 | 64, true);
    ASSERT_TRUE(r.in_objekt_schreiben(g, true).is_ok());
    {
      ydhost::ModuleScope asHost(*host, nullptr);
      ydhost::Extensions::Of(*host).Recalculate(g);
    }
    EXPECT_TRUE(members(defId, ydhost::kBoxNode).empty());
    const std::vector<const ydhost::Object*> polys = members(defId, ydhost::kPolygonNode);
    ASSERT_EQ(polys.size(), 1u);
    ASSERT_EQ(polys[0]->verts.size(), 4u);
    double minX = 1e9, maxX = -1e9, minY = 1e9, maxY = -1e9;
    for (const auto& v : polys[0]->verts)
      minX = std::min(minX, v.pt.x), maxX = std::max(maxX, v.pt.x), minY = std::min(minY, v.pt.y),
      maxY = std::max(maxY, v.pt.y);
    EXPECT_NEAR(minX, -1, 1e-9);
    EXPECT_NEAR(maxX, 1, 1e-9);
    EXPECT_NEAR(minY, -1, 1e-9);
    EXPECT_NEAR(maxY, 1, 1e-9);
    EXPECT_EQ(ydhost::Document::IdOf(JD_FirstMemberObject(gHostCallBack, def)), polys[0]->id);
  }
  // Both height points copy the polygon: one at each end.
  size_t copies = 0;
  std::vector<ydhost::ObjectId> todo{ydhost::Document::IdOf(g)};
  while (!todo.empty()) {
    const ydhost::ObjectId id = todo.back();
    todo.pop_back();
    for (ydhost::ObjectId child : host->Doc().ListOf(id, ydhost::ListKind::Members)) {
      todo.push_back(child);
      const ydhost::Object* o = host->Doc().Find(child);
      if (o->type == ydhost::kPolygonNode && o->verts.size() == 4) ++copies;
      EXPECT_NE(o->type, ydhost::kBoxNode);
    }
  }
  EXPECT_EQ(copies, 2u);
}

}  // namespace

namespace {

// The height-point symbols of the grade symbols' resource folder: the
// settings dialog offers them in pop-up 18 and brings the chosen one into
// the document's folder of grade symbols; a grade naming one the document
// lacks brings it in at its regeneration, once.
TEST_F(SettingsDialogTest, AChosenSymbolIsBroughtInAndFiled) {
  const std::filesystem::path folder = ydhost::StandardFolder(*host, 14, true, u"Slope plan");
  std::filesystem::create_directories(folder);
  const std::filesystem::path file = folder / "Grade Symbols.json";
  std::filesystem::remove(file);
  for (const char* name : {"Spot", "Cross"}) {
    Session(std::string("line m") + name + " -1 0 1 0");
    Session(std::string("scene-symbol ") + name + " m" + name);
    Session(std::string("library-export ") + name + " \"" + file.string() + "\"");
    gSDK->DeleteObject(gSDK->GetNamedObject(TXString(name)), false);
  }
  ASSERT_FALSE(host->Doc().FindNamed(u"Spot"));
  auto filedIn = [this](const char* name) -> std::string {
    KDObjectHandle h = gSDK->GetNamedObject(TXString(name));
    if (!h) return "missing";
    KDObjectHandle parent = JD_GetParentObject(gHostCallBack, h);
    TXString folderName;
    if (parent) gSDK->GetObjectName(parent, folderName);
    return folderName.GetStdString();
  };
  // No choice, or a choice the symbols' resource folder does not hold: OK
  // keeps the dialog open.
  {
    hoehenpunkte r = Rising();
    r.m_sym_darst_pkte_name = TXString("Nothing of that name");
    EXPECT_FALSE(Settings(r, "ok; cancel"));
    EXPECT_TRUE(r.m_sym_darst_pkte_name.Equal(TXString("Nothing of that name")));
  }
  // A symbol the document holds, and no library, is listed before the
  // library's: OK takes the document's own and keeps it with the grade
  // symbols.
  {
    Session("line local -1 0 1 0");
    Session("scene-symbol Local local");
    KDObjectHandle filed = nullptr;
    ASSERT_GT(gSDK->CreateSymbolFolders(TXString("Slope plan symbols"), &filed, 1), 0);
    JD_AddObjectToContainer(gHostCallBack, gSDK->GetNamedObject(TXString("Local")), filed);
    hoehenpunkte r = Rising();
    r.m_sym_darst_pkte_name = TXString("Local");
    EXPECT_TRUE(Settings(r, "ok")) << Run("alerts");
    EXPECT_EQ(filedIn("Local"), "Slope plan symbols");
  }
  // The tool's defaults take the chosen symbol (once the document knows
  // the grade kind: a grade made and deleted again).
  {
    KDObjectHandle path = gSDK->CreatePolyline();
    YDFC::YDObjects::YDParametricObj kind(TXString("Grade KX"), path);
    ASSERT_TRUE(kind.GetHandle());
    gSDK->DeleteObject(kind.GetHandle(), false);
  }
  // A document folder named like the resources' folder is not where the
  // dialog files it.
  KDObjectHandle likeResources = nullptr;
  ASSERT_GT(gSDK->CreateSymbolFolders(TXString("Slope plan"), &likeResources, 1), 0);
  Session("dialog-script for KXGradeDataDialogHelpID do resource-content dialog last 18 Spot; event 18; ok");
  Session("tool KXGrade");
  Session("tool-mode 3 1");
  Session("tool-end");
  EXPECT_EQ(filedIn("Spot"), "Slope plan symbols");
  // The new grade's dialog shows it chosen.
  KDObjectHandle g = Draw("g", "0 0 1000", "5000 0 1000");
  EXPECT_EQ(Stored(g).m_sym_darst_pkte_name.GetStdString(), "Spot");
  // The second symbol comes in with the grade that names it.
  hoehenpunkte s = Stored(g);
  s.m_sym_darst_pkte_name = TXString("Cross");
  ASSERT_TRUE(s.in_objekt_schreiben(g, true).is_ok());
  EXPECT_EQ(filedIn("Cross"), "missing");
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Recalculate(g);
    ydhost::Extensions::Of(*host).Recalculate(g);
  }
  // The regeneration files it in the folder named like the resources'.
  EXPECT_EQ(filedIn("Cross"), "Slope plan");
  size_t crosses = 0;
  for (ydhost::ObjectId id = 1; id < host->Doc().SlotCount(); ++id) {
    const ydhost::Object* o = host->Doc().Find(id);
    if (o && o->type == ydhost::kSymDefNode && o->name == u"Cross") ++crosses;
  }
  EXPECT_EQ(crosses, 1u);
  EXPECT_TRUE(violations.empty()) << violations.front();
}

}  // namespace

namespace {

// A grade inside a group is no neighbour of the layer's grades, unless the
// group carries site-modifier data ('srfm'): then every grade is.
TEST_F(NetworkTest, AGradeInASiteModifierGroupMeetsEveryGrade) {
  for (bool modifiers : {false, true}) {
    SCOPED_TRACE(modifiers ? "srfm group" : "plain group");
    const double y = modifiers ? 20000 : 0;
    auto at = [y](double x, double dy, double z) {
      return std::to_string(x) + " " + std::to_string(y + dy) + " " + std::to_string(z);
    };
    const std::string n = modifiers ? "1" : "0";
    KDObjectHandle a = Draw("a" + n, at(0, 0, 1000), at(5000, 0, 1000));
    KDObjectHandle b = Draw("b" + n, at(9000, 0, 2000), at(9000, 5000, 3000));
    Session("group grp" + n + " b" + n);
    KDObjectHandle group = JD_GetParentObject(gHostCallBack, b);
    ASSERT_NE(group, nullptr);
    if (modifiers) ASSERT_NE(gSDK->CreateAttachedData(group, 1936877165, 96), nullptr);
    // b's start moves onto a's end and takes its height there.
    hoehenpunkte r = Stored(b);
    r.m_start_pkt.x -= 4000;
    Change(b, r);
    EXPECT_NEAR(Stored(b).m_pkt_1, modifiers ? 1.0 : 2.0, 1e-9);
    EXPECT_EQ(Stored(b).has(1), !modifiers);
    EXPECT_TRUE(Stored(a).has(2));
  }
}

// The object's mode parameter holds the mode's own name and reads back as
// the same mode; the caption parameter is the first mode name of its list.
TEST_F(PluginTest, TheModeParameterRoundTripsByItsName) {
  KDObjectHandle g = Draw("g", "0 0", "4000 0");
  ASSERT_NE(g, nullptr);
  for (int16_t mode : {1, 2, 3}) {
    SCOPED_TRACE(mode);
    gefaelle_parameter v;
    ASSERT_TRUE(v.aus_objekt_lesen(gHostCallBack, g));
    v.modus = mode;
    ASSERT_TRUE(v.in_objekt_schreiben(g));
    gefaelle_parameter w;
    w.modus = 9;
    ASSERT_TRUE(w.aus_objekt_lesen(gHostCallBack, g));
    EXPECT_EQ(w.modus, mode);
    YDFC::YDObjects::YDParametricObj p(g);
    EXPECT_EQ(p.GetParamTextValue(TXString(grade_parameter_table()[3].universalName)).GetStdString(), "Own heights");
  }
}

}  // namespace

namespace {

// One line of an object-info listing: "widget <id> ...".
std::string WidgetLine(const std::string& info, uint32_t id) {
  const std::string head = "widget " + std::to_string(id) + " ";
  const size_t at = info.find(head);
  return at == std::string::npos ? std::string() : info.substr(at, info.find('\n', at) - at);
}
bool Shown(const std::string& line) { return line.find(" shown") != std::string::npos; }
bool Disabled(const std::string& line) { return line.find(" disabled") != std::string::npos; }

// The Object Info palette: the settings button, then the parameters in
// table order; what shows follows the record.
TEST_F(PluginTest, ObjectInfoShowsTheSettingsButtonAndTheParametersTheRecordUses) {
  KDObjectHandle g = Draw("g", "0 0 1000", "4000 0 800");
  ASSERT_NE(g, nullptr);
  struct Case {
    int16_t mode;
    double slopeCm;
    int32_t flags;  // set besides the stored ones
  } cases[] = {{kHBOwnHeights, -20, 0}, {kHBSiteHeights, 20, 0x200}, {kHBOwnHeights, 0, 0x80000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.slopeCm));
    hoehenpunkte r = Stored(g);
    r.m_radio_obj_mode = c.mode;
    r.m_neigung_in_cm = c.slopeCm;
    r.set(0x200 | 0x80000, false);
    if (c.flags) r.set(c.flags, true);
    ASSERT_TRUE(r.in_objekt_schreiben(g, false).is_ok());
    const std::string info = Run("object-info g");
    // The type's widgets were set up once, through the host's own calls.
    EXPECT_EQ(host->Log().Count("ISDK::AddObjectWidget"), 1u);
    EXPECT_EQ(host->Log().Count("ISDK::CompleteObjectWidgets"), 1u);
    const std::string button = WidgetLine(info, 3777);
    EXPECT_NE(button.find("kind 12 \"Grade Settings\""), std::string::npos) << info;
    EXPECT_TRUE(Shown(button));
    EXPECT_LT(info.find("widget 3777"), info.find("widget 1 "));
    EXPECT_NE(WidgetLine(info, 1).find(TXString(grade_parameter_table()[0].universalName).GetStdString()), std::string::npos);
    EXPECT_EQ(Shown(WidgetLine(info, 1)), c.mode != kHBSiteHeights);
    EXPECT_EQ(Shown(WidgetLine(info, 2)), c.mode != kHBSiteHeights);
    EXPECT_EQ(Shown(WidgetLine(info, 5)), c.slopeCm < 0);
    EXPECT_EQ(Shown(WidgetLine(info, 6)), c.slopeCm >= 0);
    for (uint32_t id : {7u, 8u, 9u, 10u, 13u, 14u}) EXPECT_TRUE(Shown(WidgetLine(info, id))) << id;
    EXPECT_EQ(Disabled(WidgetLine(info, 12)), c.flags == 0);
    for (uint32_t id = 15; id <= 30; ++id) EXPECT_FALSE(Shown(WidgetLine(info, id))) << id;
    // Outside a site-modifier group: the settings, not the mode.
    EXPECT_TRUE(Shown(WidgetLine(info, 3)));
    EXPECT_FALSE(Shown(WidgetLine(info, 4)));
  }
}

// Inside a site-modifier group the mode shows instead of the settings, and
// the next regeneration makes the grade own its heights.
TEST_F(PluginTest, InASiteModifierGroupTheModeShowsAndTheGradeOwnsItsHeights) {
  KDObjectHandle g = Draw("g", "0 0 1000", "4000 0 800");
  KDObjectHandle group = SiteModifierGroup("g");
  ASSERT_NE(group, nullptr);
  hoehenpunkte r = Stored(g);
  r.m_radio_obj_mode = kHBModifier;
  ASSERT_TRUE(r.in_objekt_schreiben(g, false).is_ok());
  const std::string info = Run("object-info g");
  EXPECT_FALSE(Shown(WidgetLine(info, 3))) << info;
  EXPECT_TRUE(Shown(WidgetLine(info, 4))) << info;
  EXPECT_EQ(Stored(g).m_radio_obj_mode, kHBModifier);
  ydhost::Extensions::Of(*host).Recalculate(g);
  EXPECT_EQ(Stored(g).m_radio_obj_mode, kHBOwnHeights);
}

// A grade drawn while a site-modifier group is edited: its settings dialog
// opens as the modifier group's (its own help, own heights).
TEST_F(PluginTest, AGradeDrawnInsideASiteModifierGroupOpensTheGroupsDialog) {
  Draw("g", "0 0 1000", "4000 0 800");
  KDObjectHandle group = SiteModifierGroup("g");
  ASSERT_NE(group, nullptr);
  gSDK->SetCurrentContainer(group);
  ASSERT_EQ(gSDK->GetCurrentContainer(), group);
  Session("dialog-script for GradeSettings_Hardscape " + std::string(kChooseSpot) + kChooseHeight2 + "ok");
  Session("tool KXGrade");
  Session("tool-click 0 5000 1000");
  Session("tool-click 4000 5000 800");
  Session("tool-complete as inner");
  Session("tool-end");
  KDObjectHandle inner = Labelled("inner");
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(Stored(inner).m_radio_obj_mode, kHBOwnHeights);
}

// A parameter change marks the record: heights, mode and slopes (1-5) the
// network update and 0x2000, the slope and length fields (6-8) 0x8000;
// a change of the whole object the network update alone.
TEST_F(PluginTest, ParameterChangesMarkTheRecordForTheNextRegeneration) {
  KDObjectHandle g = Draw("g", "0 0 1000", "4000 0 800");
  ASSERT_NE(g, nullptr);
  struct Case {
    int32_t kind, number;
    bool update, mark2000, mark8000;
  } cases[] = {{3, 1, true, true, false}, {3, 3, true, true, false}, {3, 5, true, true, false},
               {3, 6, false, false, true}, {3, 8, false, false, true}, {3, 9, false, false, false},
               {3, -1, true, false, false}, {1, 0, true, false, false}, {2, 0, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + "/" + std::to_string(c.number));
    hoehenpunkte r = Stored(g);
    r.set(0x40000 | 0x2000, false);
    r.set(0x8000, c.kind == 3 && c.number == 9);  // number 9 clears it
    ASSERT_TRUE(r.in_objekt_schreiben(g, false).is_ok());
    Yardlow::Extension::ObjectState changed(44, g);
    changed.fState = c.kind;
    int32_t number = c.number;
    changed.fData = &number;
    EXPECT_EQ(ydhost::Extensions::Of(*host).SendParametric(g, changed), 0);
    const hoehenpunkte after = Stored(g);
    EXPECT_EQ(after.has(0x40000), c.update);
    EXPECT_EQ(after.has(0x2000), c.mark2000);
    EXPECT_EQ(after.has(0x8000), c.mark8000);
  }
}

// A grade a newer version stored: only the settings button shows, the
// button tells so and switches the parameters off, and a parameter change
// is refused.
TEST_F(PluginTest, ANewerGradeShowsOnlyItsButtonAndRefusesChanges) {
  KDObjectHandle g = Draw("g", "0 0 1000", "4000 0 800");
  ASSERT_NE(g, nullptr);
  Run("object-info g");
  StoreAsNewerVersion(g);
  const std::string info = Run("object-info g");
  EXPECT_TRUE(Shown(WidgetLine(info, 3777))) << info;
  for (uint32_t id = 1; id <= 30; ++id) EXPECT_FALSE(Shown(WidgetLine(info, id))) << id;
  Run("button g 3777");
  const std::string alerts = Run("alerts");
  EXPECT_NE(alerts.find("newer version"), std::string::npos) << alerts;
  Yardlow::Extension::ObjectState changed(44, g);
  changed.fState = 3;
  int32_t number = 1;
  changed.fData = &number;
  EXPECT_EQ(ydhost::Extensions::Of(*host).SendParametric(g, changed), -2);
}

}  // namespace

namespace {

// The network update runs only for a grade stored before whose slope and
// length fields did not change: a first storing, or one after such a
// change, only stores the grade and keeps the pending update.
TEST_F(NetworkTest, TheNetworkUpdateWaitsForAGradeStoredBeforeAndUnchangedSlopeFields) {
  const struct {
    const char* name;
    bool storedBefore, slopeFieldsChanged;
    bool updated;
  } cases[] = {{"stored before", true, false, true},
               {"first storing", false, false, false},
               {"slope fields changed", true, true, false}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const double y = 40000.0 * n++;
    auto at = [&](double px, double z) { return std::to_string(px) + " " + std::to_string(y) + " " + std::to_string(z); };
    KDObjectHandle a = Draw("a" + std::to_string(n), at(0, 1000), at(10000, 1500));
    hoehenpunkte r = Stored(a);
    r.m_flags_globals = 32 | 128;  // the slope is kept: the moved end's height follows
    r.m_end_pkt.x = r.m_start_pkt.x + 20000;
    r.set(2048, c.storedBefore);
    r.set(0x8000, c.slopeFieldsChanged);
    Change(a, r);
    const hoehenpunkte after = Stored(a);
    EXPECT_NEAR(after.m_pkt_2, c.updated ? 2.0 : 1.5, 1e-9);
    EXPECT_EQ(after.has(0x40000), !c.updated);
    EXPECT_TRUE(after.has(2048));
    EXPECT_FALSE(after.has(0x8000));
  }
}

}  // namespace

namespace {

// The volume's outline polygon stays at the grades' own heights above its
// layer's plane: it is moved down by the layer's elevation, and it shows;
// it runs clockwise.
TEST_F(PluginTest, TheVolumesOutlineSitsOnItsLayersPlaneAndRunsClockwise) {
  KDObjectHandle a = Draw("a", "0 0 1000", "10000 0 2000");
  Draw("b", "0 0 1000", "0 8000 3000");
  KDObjectHandle layer = JD_GetParentObject(gHostCallBack, a);
  ASSERT_EQ(gSDK->GetObjectType(layer), 31);
  ASSERT_TRUE(YDFC::YDObjects::YDLayerObj(layer).SetElevation(500));
  Session("select a b");
  Session("menu KXCreateVolumeFromGrade");
  const ydhost::Document& doc = host->Doc();
  const ydhost::Object* outline = nullptr;
  for (ydhost::ObjectId id = 1; id < doc.SlotCount(); ++id) {
    const ydhost::Object* o = doc.Find(id);
    if (!o || o->type != ydhost::kPoly3DNode) continue;
    const ydhost::Object* owner = doc.Find(o->links.owner);
    if (owner && owner->name == u"Grade Volume") continue;
    outline = o;
  }
  ASSERT_NE(outline, nullptr);
  EXPECT_TRUE(outline->visible);
  ASSERT_EQ(outline->verts3.size(), 3u);
  // Clockwise seen from above: the end of b, the end of a, the start; each
  // height 0.5 m below the grade's (the vertices are world points).
  const std::vector<WorldPt3> expected = {{0, 8000, 2500}, {10000, 0, 1500}, {0, 0, 500}};
  for (size_t i = 0; i < 3; ++i) {
    const WorldPt3& v = outline->verts3[i];
    EXPECT_NEAR(v.x, expected[i].x, 1e-6) << i;
    EXPECT_NEAR(v.y, expected[i].y, 1e-6) << i;
    EXPECT_NEAR(v.z, expected[i].z, 1e-6) << i;
  }
}

}  // namespace

namespace {

// A record that cannot be stored leaves the grade with the record it had.
TEST_F(PluginTest, AFailedRecordWriteKeepsTheRecordTheGradeHad) {
  KDObjectHandle g = Draw("g", "0 0 1000", "4000 0 800");
  ASSERT_NE(g, nullptr);
  ASSERT_NEAR(Stored(g).m_pkt_1, 1.0, 1e-9);
  gefaelle_parameter v;
  ASSERT_TRUE(v.aus_objekt_lesen(gHostCallBack, g));
  v.hoehe_1 = 3000;
  ASSERT_TRUE(v.in_objekt_schreiben(g));
  ydhost::FailAttachedDataCreations(*host, kHBTag, 1);
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Recalculate(g);
  }
  EXPECT_EQ(ydhost::FailedAttachedDataCreations(*host, kHBTag), 1);
  hoehenpunkte r;
  ASSERT_TRUE(r.aus_objekt_lesen(g).is_ok());
  EXPECT_NEAR(r.m_pkt_1, 1.0, 1e-9);
  EXPECT_NEAR(r.m_pkt_2, 0.8, 1e-9);
  // Without the fault the new height is stored.
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Recalculate(g);
  }
  EXPECT_NEAR(Stored(g).m_pkt_1, 3.0, 1e-9);
}

}  // namespace

// Groups a grade's switches leave empty do not stay behind: without the 2D
// line and the height points only the slope's groups remain in plan, and the
// 3D group holds the 3D line's group with the line.
TEST_F(PluginTest, SwitchedOffPartsLeaveNoEmptyGroup) {
  KDObjectHandle g = Draw("g", "0 0 1000", "10000 0 2000");
  std::function<int(KDObjectHandle)> emptyGroups = [&](KDObjectHandle h) {
    int n = 0;
    for (KDObjectHandle m = gSDK->GetFirstMemberObject(h); m; m = gSDK->GetNextObject(m)) {
      if (gSDK->GetObjectType(m) != 11) continue;
      n += gSDK->GetFirstMemberObject(m) ? emptyGroups(m) : 1;
    }
    return n;
  };
  EXPECT_EQ(emptyGroups(g), 0);
  hoehenpunkte r = Stored(g);
  r.set(1 | 2 | 8 | 512 | 0x10000 | 0x80000, false);
  r.set(4, true);
  ASSERT_TRUE(r.in_objekt_schreiben(g, true).is_ok());
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Recalculate(g);
  }
  EXPECT_EQ(emptyGroups(g), 0);
  // Still drawn: the plan group with the slope, and the 3D line.
  std::vector<KDObjectHandle> groups;
  for (KDObjectHandle m = gSDK->GetFirstMemberObject(g); m; m = gSDK->GetNextObject(m))
    if (gSDK->GetObjectType(m) == 11) groups.push_back(m);
  ASSERT_EQ(groups.size(), 2u);
  KDObjectHandle line = gSDK->GetFirstMemberObject(groups[1]);
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(gSDK->GetObjectType(line), 11);
  KDObjectHandle poly = line ? gSDK->GetFirstMemberObject(line) : nullptr;
  ASSERT_NE(poly, nullptr);
  EXPECT_EQ(gSDK->GetObjectType(poly), 25);
}

// The grade's own 2D line is a polyline of two corner vertices from its
// start to its end, alone in the line group.
TEST_F(PluginTest, TheGradesLineIsAPolylineOfTwoCornerVertices) {
  KDObjectHandle g = Draw("g", "1000 2000 1000", "9000 5000 2000");
  const hoehenpunkte r = Stored(g);
  ASSERT_TRUE(r.has(8));
  int found = 0;
  std::vector<ydhost::ObjectId> todo{ydhost::Document::IdOf(g)};
  while (!todo.empty()) {
    const ydhost::ObjectId id = todo.back();
    todo.pop_back();
    for (ydhost::ObjectId child : host->Doc().ListOf(id, ydhost::ListKind::Members)) {
      const ydhost::Object* o = host->Doc().Find(child);
      todo.push_back(child);
      if (o->verts.size() != 2) continue;
      const bool along = std::fabs(o->verts[0].pt.x - r.m_start_pkt.x) < 1e-9 &&
                         std::fabs(o->verts[0].pt.y - r.m_start_pkt.y) < 1e-9 &&
                         std::fabs(o->verts[1].pt.x - r.m_end_pkt.x) < 1e-9 &&
                         std::fabs(o->verts[1].pt.y - r.m_end_pkt.y) < 1e-9;
      if (!along) continue;
      ++found;
      EXPECT_EQ(o->type, ydhost::kPolygonNode);
      for (const auto& v : o->verts) {
        EXPECT_EQ(v.type, 0);
        EXPECT_EQ(v.radius, 0);
      }
      // Alone in its group.
      EXPECT_EQ(host->Doc().ListOf(id, ydhost::ListKind::Members).size(), 1u);
    }
  }
  EXPECT_EQ(found, 1);
}

namespace {

// The computed rows carry their labels from the kinds' list: a height given
// with a rising slope computes height 2 and the height difference, whose
// label has no colon after a rising input; two heights compute the slope,
// written with the user's decimal separator.
TEST_F(SettingsDialogTest, TheComputedRowsAreLabelledAndTheSlopeUsesTheUsersSeparator) {
  auto line = [](const std::string& dump, int id) {
    const std::string key = "control " + std::to_string(id) + " ";
    const size_t at = dump.find(key);
    return at == std::string::npos ? std::string() : dump.substr(at, dump.find('\n', at) - at);
  };
  hoehenpunkte r = Rising();
  ASSERT_TRUE(Settings(r, "ok")) << Run("alerts");
  std::string dump = Run("dialog-dump last");
  EXPECT_NE(line(dump, 13).find("\"Height 2:\""), std::string::npos) << line(dump, 13);
  EXPECT_NE(line(dump, 15).find("\"Height difference\""), std::string::npos) << line(dump, 15);
  const char* before = std::getenv(YDWin32::kUserLocaleVariable);
  const std::string saved = before ? before : "";
  YDWin32::SetUserLocale("de_DE");
  hoehenpunkte two = Rising();
  two.m_pop_ausw_1 = two.m_pop_ausw_1_orig = 0;
  two.m_pop_ausw_2 = two.m_pop_ausw_2_orig = 1;
  const bool ok = Settings(two, "ok");
  YDWin32::SetUserLocale(saved.c_str());
  ASSERT_TRUE(ok) << Run("alerts");
  dump = Run("dialog-dump last");
  // 0.5 m over 10 mm rising.
  EXPECT_NE(line(dump, 13).find("\"Slope (rising) %:\""), std::string::npos) << line(dump, 13);
  EXPECT_NE(line(dump, 14).find("5000,000%"), std::string::npos) << line(dump, 14);
  EXPECT_NE(line(dump, 15).find("\"Height difference:\""), std::string::npos) << line(dump, 15);
}

}  // namespace

// Once the document knows the grade kind, the tool's settings are the
// defaults of its parameters: settings that label the length make that
// parameter's default true, where the parameter table says false.
TEST_F(PluginTest, TheToolsSettingsBecomeTheGradeKindsParameterDefaults) {
  hoehenpunkte settings;
  grade_record_reset(settings, true);
  settings.set(0x200, true);
  kxerror settingsError;
  ASSERT_TRUE(grade_settings_write(settings, settingsError, gHostCallBack).is_ok());
  ASSERT_NE(Draw("a", "0 0 1000", "10000 0 1200"), nullptr);
  Session("tool KXGrade");
  Session("tool-end");
  KDObjectHandle format = JD_GetNamedObject(gHostCallBack, TXString("Grade KX"));
  ASSERT_NE(format, nullptr);
  YDFC::YDObjects::YDRecordFormatObj f(format, YDFC::YDObjects::kRecordKindOrdinary);
  EXPECT_TRUE(f.GetFieldBool(grade_parameter_table()[9].universalName));
  EXPECT_TRUE(f.GetFieldBool(grade_parameter_table()[8].universalName));
}

// A record with fewer values than the grade has parameters still gives
// the ones it holds; the others keep their values.
TEST_F(PluginTest, AShortParameterRecordGivesTheValuesItHolds) {
  KDObjectHandle g = Draw("g", "0 0 1000", "5000 0 1000");
  ASSERT_NE(g, nullptr);
  Session("record g ShortGradeValues h1 real 2.5");
  Session("record g ShortGradeValues h2 real 3.5");
  KDObjectHandle record = kx_find_object_record(gHostCallBack, g, TXString("ShortGradeValues"));
  ASSERT_NE(record, nullptr);
  gefaelle_parameter v;
  const gefaelle_parameter defaults;
  ASSERT_TRUE(v.aus_record_lesen(gHostCallBack, record));
  EXPECT_DOUBLE_EQ(v.hoehe_1, 2.5);
  EXPECT_DOUBLE_EQ(v.hoehe_2, 3.5);
  EXPECT_EQ(v.modus, defaults.modus);
  EXPECT_DOUBLE_EQ(v.start.x, defaults.start.x);
  EXPECT_EQ(v.hilfslinie, defaults.hilfslinie);
}

// Drawing a grade: after the first click a line runs from the clicked
// point at its height to the cursor; none before it.
TEST_F(PluginTest, TheRubberBandRunsFromTheClickedStartAtItsHeight) {
  auto toolLog = [&]() {
    sessionOutput.clear();
    Session("tool-log");
    return sessionOutput;
  };
  Session("tool KXGrade");
  Session("tool-move 500 0 0");
  EXPECT_EQ(toolLog().find("draw line3d"), std::string::npos);
  Session("tool-click 0 0 1000");
  Session("tool-move 2000 0 1500");
  const std::string log = toolLog();
  EXPECT_NE(log.find("draw line3d (0,0,1000) (2000,0,1500)"), std::string::npos) << log;
  Session("tool-end");
}

// The arrow and its text keep their paper sizes at every scale: at 1:100
// the arrow lies 500 mm beside the line and the text 50 mm beyond it.
TEST_F(PluginTest, TheArrowKeepsItsPaperDistanceAtTheLayersScale) {
  JD_SetLayerScale(gHostCallBack, JD_GetActiveLayer(gHostCallBack), 100);
  KDObjectHandle g = Draw("g", "0 0 1000", "10000 0 1100");
  const hoehenpunkte r = Stored(g);
  TransformMatrix m;
  JD_GetEntityMatrix(gHostCallBack, g, &m);
  EXPECT_NEAR(r.m_pkt_neigungs_pfeil.y + m.mat[3][1], 500, 1e-6);
  EXPECT_NEAR(r.m_pkt_neigung_beschr.y + m.mat[3][1], 550, 1e-6);
}

// The computed rows: the slope goes to the falling row for a negative
// height difference and to the rising row otherwise, to three decimals;
// the height difference and the length show as the document shows lengths.
TEST_F(PluginTest, TheComputedParametersShowTheSlopeRowByItsSignAndLengthsInDocumentUnits) {
  KDObjectHandle g = Draw("g", "0 0 1000", "10000 0 1100");
  const struct {
    double differenz;
    const char *falling, *rising;
  } cases[] = {{-0.5, "1.235", ""}, {0, "", "1.235"}, {20, "", "1.235"}};
  for (const auto& c : cases) {
    gefaelle_parameter v;
    v.init();
    v.neigung = 1.23456;
    v.differenz = c.differenz;
    v.laenge = 1000;
    ASSERT_TRUE(v.in_objekt_schreiben(g));
    YDFC::YDObjects::YDParametricObj p(g);
    EXPECT_EQ(p.GetParamTextValue(grade_parameter_table()[4].universalName).GetStdString(), c.falling) << c.differenz;
    EXPECT_EQ(p.GetParamTextValue(grade_parameter_table()[5].universalName).GetStdString(), c.rising) << c.differenz;
    EXPECT_TRUE(p.GetParamTextValue(grade_parameter_table()[6].universalName)
                    .Equal(YDFC::Tools::YDStringConv(c.differenz * 10).GetDimensionText()));
    EXPECT_TRUE(p.GetParamTextValue(grade_parameter_table()[7].universalName)
                    .Equal(YDFC::Tools::YDStringConv(10000.0).GetDimensionText()))
        << p.GetParamTextValue(grade_parameter_table()[7].universalName).GetStdString();
  }
}

// The grade tool makes sure of the slope plan's folder among the user's
// settings when it starts.
TEST_F(PluginTest, TheToolMakesTheSlopePlanSettingsFolder) {
  kx_file_path folder;
  ASSERT_TRUE(folder.get_from_standard_folder(gHostCallBack, 0, -1, 14).is_ok());
  folder.append(TXString("Slope plan"));
  std::filesystem::remove_all(ydhost::StandardFolder(*host, 14, true, u"Slope plan"));
  EXPECT_FALSE(folder.folder_exists(gHostCallBack));
  Session("tool KXGrade");
  Session("tool-end");
  EXPECT_TRUE(folder.folder_exists(gHostCallBack));
}

// A grade the tool creates carries the object variable 800 switched on.
TEST_F(PluginTest, ANewGradeHasItsVariable800On) {
  KDObjectHandle g = Draw("g", "0 0 1000", "10000 0 1100");
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(kx_get_object_variable_bool(gHostCallBack, g, 800));
  EXPECT_FALSE(kx_get_object_variable_bool(gHostCallBack, g, 801));
}

namespace {

// The symbol names of the document's folders are collected down to a depth
// of 64: a deeper chain of members, as a damaged document can hold, ends
// the walk there instead of the stack.
TEST_F(PluginTest, TheSymbolNameWalkStopsAtItsDepth) {
  std::vector<KDObjectHandle> chain;
  for (int i = 0; i < 70; ++i) {
    KDObjectHandle g = JD_CreateGroup(gHostCallBack);
    ASSERT_NE(g, nullptr);
    if (!chain.empty()) JD_AddObjectToContainer(gHostCallBack, g, chain.back());
    chain.push_back(g);
  }
  KDObjectHandle shallow = JD_CreateSymbolDefinition(gHostCallBack, TXString("Shallow spot"));
  KDObjectHandle deep = JD_CreateSymbolDefinition(gHostCallBack, TXString("Deep spot"));
  ASSERT_NE(shallow, nullptr);
  ASSERT_NE(deep, nullptr);
  // The members of chain[k] are walked at depth k + 1: 64 is the last
  // depth walked.
  JD_AddObjectToContainer(gHostCallBack, shallow, chain[63]);
  JD_AddObjectToContainer(gHostCallBack, deep, chain[64]);
  str_obj_namen_array names;
  grade_collect_symbol_names(chain[0], names, 0);
  std::vector<std::string> found;
  for (int k = 0; k < names.size(); ++k) found.push_back(names.item_at(k)->GetStdString());
  EXPECT_NE(std::find(found.begin(), found.end(), "Shallow spot"), found.end());
  EXPECT_EQ(std::find(found.begin(), found.end(), "Deep spot"), found.end());
}

}  // namespace
