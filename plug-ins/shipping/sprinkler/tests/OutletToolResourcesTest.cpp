// The outlet tool's resource pop-up, symbol and mode-bar help: the pop-up
// offers the outlet definitions (symbol definitions holding an outlet); the
// chosen one gives the default record its type and catalogue data and the
// tool its symbol, whose size is the default radius; new outlets draw that
// symbol.
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "CalcFixture.h"
#include "HostQuery.h"
#include "HostServices.h"
#include "TXResourceString.h"
#include "ydfc/pluginsupport/ExtensionInterfaces.h"
#include "ydhost/Extensions.h"
#include "outlet/ExtOutletObj.h"
#include "poc/ExtPointTools.h"
#include "tools/StoredParamProvider.h"
#include "ydfc/math/YDPolygon2D.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydhost/Document.h"
#include "ydhost/Files.h"
#include "ydhost/LibraryFiles.h"
#include "ydhost/TypeProperties.h"
#include "ydhost/UIToolState.h"
#include "IExtendedProps.h"
#include "ydhost/ProvidersWidgets.h"
#include "ydhost/Providers.h"
#include "ydhost/Catalogs.h"

namespace {

using sprinkler_tests::CalcTest;
using namespace Irrigation;
using YDFC::YDObjects::YDParametricObj;

class OutletToolResourcesTest : public CalcTest {
 protected:
  void SetUp() override {
    SprinklerTest::SetUp();
    catalogues = true;
    SetAsync(false);
  }
  std::string Run(const std::string& line) {
    std::ostringstream out;
    ydhost::Session session(*host, out, "", "");
    session.RunLine(line);
    return out.str();
  }
  // A symbol definition holding a w x h rectangle about the origin.
  void MakeSymbol(const char* name, double w, double h) {
    AsModule([&] {
      KDObjectHandle def = gSDK->CreateSymbolDefinition(TXString(name));
      ASSERT_TRUE(def);
      YDFC::Math::YDPolygon2D r;
      r.AddVertex(-w / 2, -h / 2);
      r.AddVertex(w / 2, -h / 2);
      r.AddVertex(w / 2, h / 2);
      r.AddVertex(-w / 2, h / 2);
      r.SetClosed(true);
      YDFC::YDObjects::YDPolygon2DObj outline(r);
      outline.AddToContainer(def);
    });
  }
  // The object's profile group: one instance of the symbol (as module code).
  static void GiveSymbol(KDObjectHandle object, const char* symbol) {
    KDObjectHandle instance = JD_PlaceSymbolByName(gHostCallBack, TXString(symbol), WorldPt{}, 0);
    ASSERT_TRUE(instance);
    YDFC::YDObjects::YDGroupObj profile;
    YDFC::YDObjects::YDObject(instance).AddToContainer(profile.GetHandle());
    JD_SetCustomObjectProfileGroup(gHostCallBack, object, profile.GetHandle());
  }
  // An outlet definition: an outlet placed far away, given its values and
  // the symbol (its regeneration names it), and moved into a symbol
  // definition of that name.
  void MakeOutletDefinition(const char* name, const char* symbol,
                            const std::vector<std::pair<const char*, const char*>>& values) {
    KDObjectHandle outlet = UseTool(u"IrrigationOutletTool", {{90000, 90000}});
    ASSERT_TRUE(outlet);
    AsModule([&] {
      for (auto [param, value] : values) YDParametricObj(outlet).SetParamString(param, TXString(value));
      GiveSymbol(outlet, symbol);
      gSDK->ResetObject(outlet);
      ASSERT_EQ(YDParametricObj(outlet).GetParamString("Symbol Name").GetStdString(), symbol);
      KDObjectHandle def = gSDK->CreateSymbolDefinition(TXString(name));
      ASSERT_TRUE(def);
      YDFC::YDObjects::YDObject(outlet).AddToContainer(def);
    });
  }
  std::string Default(const char* name) {
    return AsModule([&] {
      return Tools::CStoredParamProvider(JD_DefineCustomObject(gHostCallBack, TXString("IrrigationOutlet"), 0))
          .GetText(name)
          .GetStdString();
    });
  }
  std::string Text(KDObjectHandle h, const char* name) {
    return AsModule([&] { return YDParametricObj(h).GetParamString(name).GetStdString(); });
  }
  std::vector<std::string> Items(size_t group) {
    std::vector<std::string> out;
    if (group < 1 || group > Tool().modeBar.size()) return out;
    for (const auto& item : Tool().modeBar[group - 1].items) out.push_back(ydhost::ToUtf8(item));
    return out;
  }
  // The name of the symbol the outlet's profile group holds ("" for none).
  std::string ProfileSymbol(KDObjectHandle outlet) {
    return AsModule([&] {
      TXString name;
      KDObjectHandle profile = JD_GetCustomObjectProfileGroup(gHostCallBack, outlet);
      for (KDObjectHandle m = profile ? gSDK->GetFirstMemberObject(profile) : nullptr; m; m = gSDK->GetNextObject(m))
        if (gSDK->GetObjectType(m) == 15) gSDK->GetObjectName(gSDK->GetObjectDefinition(m), name);
      return name.GetStdString();
    });
  }
  // The width of the circle the tool previews under the cursor.
  double PreviewedCircleWidth() {
    Yardlow::Extension::ToolMessage moved(101);
    Tool().Move(WorldPt3{1000, 1000, 0});
    Tool().Send(moved);
    // The arc shown since the last clearing.
    KDObjectHandle arc = nullptr;
    for (const auto& f : ydhost::ToolState::Of(*host).feedback) {
      if (f.op == "feedback clear") arc = nullptr;
      if (f.op.rfind("feedback 6", 0) == 0) arc = f.object;
    }
    if (!arc) return -1;
    return AsModule([&] {
      WorldRect r;
      gSDK->GetObjectBounds(arc, r);
      return r.right - r.left;
    });
  }
  int32_t Status() {
    Yardlow::Extension::ToolMessage ask(105);
    return Tool().Send(ask);
  }
  // An outlet at (5000, 5000) turned by an angle, with values, drawing the
  // symbol (a profile group holding one instance of it); regenerated.
  KDObjectHandle OutletWithSymbol(const char* symbol, double turn,
                                  const std::vector<std::pair<const char*, const char*>>& values) {
    KDObjectHandle outlet = UseTool(u"IrrigationOutletTool", {{5000, 5000}});
    EXPECT_TRUE(outlet);
    AsModule([&] {
      for (auto [param, value] : values) YDParametricObj(outlet).SetParamString(param, TXString(value));
      GiveSymbol(outlet, symbol);
      YDFC::Math::YDTransformMatrix m;
      m.SetIdentity();
      m.RotateWorldZ(turn);
      m.SetOffset(5000, 5000, 0);
      YDFC::YDObjects::YDObject(outlet).SetEntityMatrix(m);
      gSDK->ResetObject(outlet);
    });
    return outlet;
  }
  // A drip tubing definition: a drip line drawn far away with its row
  // spacing and own trench depth, moved into a symbol definition of the name.
  KDObjectHandle TubingDefinition(const char* name, double rowSpacing, double trenchDepth) {
    KDObjectHandle saved = UseTool(u"IrrigationOutletDripTool", {{90000, 90000}, {94000, 90000}});
    EXPECT_TRUE(saved);
    if (!saved) return nullptr;
    return AsModule([&]() -> KDObjectHandle {
      YDParametricObj p(saved);
      p.SetParamReal("Row Spacing", rowSpacing);
      p.SetParamBool("Use Default Trench Depth", false);
      p.SetParamReal("Trench Depth", trenchDepth);
      gSDK->ResetObject(saved);
      KDObjectHandle def = gSDK->CreateSymbolDefinition(TXString(name));
      if (def) YDFC::YDObjects::YDObject(saved).AddToContainer(def);
      return def;
    });
  }
  // A drip line drawn with the running tool, which then ends: the new object.
  KDObjectHandle DrawDripLine() {
    for (auto [x, y] : std::vector<std::pair<double, double>>{{10000, 10000}, {16000, 12000}})
      Tool().Click(WorldPt3{x, y, 0});
    KDObjectHandle made = nullptr;
    Tool().Complete(&made);
    Tool().End();
    return made;
  }
  // The plan symbol group: the outlet's one group, drawn over the coverage.
  KDObjectHandle SymbolGroup(KDObjectHandle outlet) {
    return AsModule([&]() -> KDObjectHandle {
      KDObjectHandle group = nullptr;
      for (KDObjectHandle m = gSDK->GetFirstMemberObject(outlet); m; m = gSDK->GetNextObject(m))
        if (gSDK->GetObjectType(m) == 11) {
          EXPECT_EQ(group, nullptr) << "one group";
          group = m;
        }
      return group;
    });
  }
  // The members of the outlet's plan symbol of one object type: their
  // offsets and x-axis angles (degrees) in the outlet's frame.
  struct SMember {
    double x, y, angle;
  };
  std::vector<SMember> Members(KDObjectHandle outlet, int16_t type) {
    KDObjectHandle group = SymbolGroup(outlet);
    EXPECT_TRUE(group);
    return AsModule([&] {
      std::vector<SMember> out;
      for (KDObjectHandle m = group ? gSDK->GetFirstMemberObject(group) : nullptr; m; m = gSDK->GetNextObject(m)) {
        if (gSDK->GetObjectType(m) != type) continue;
        YDFC::Math::YDTransformMatrix t;
        YDFC::YDObjects::YDObject(m).GetEntityMatrix(t);
        const auto u = t.GetUVector();
        out.push_back({t.GetOffset().x, t.GetOffset().y, std::atan2(u.y, u.x) * 180 / M_PI});
      }
      return out;
    });
  }
  double Angle(KDObjectHandle h) {
    return AsModule([&] {
      YDFC::Math::YDTransformMatrix t;
      YDFC::YDObjects::YDObject(h).GetEntityMatrix(t);
      const auto u = t.GetUVector();
      return std::atan2(u.y, u.x) * 180 / M_PI;
    });
  }
};

TEST_F(OutletToolResourcesTest, ModeBarHelpAndHostVariables) {
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
  const std::string help = Run("tool-help");
  std::vector<std::string> lines;
  std::istringstream in(help);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("help ", 0) == 0) lines.push_back(line);
  ASSERT_EQ(lines.size(), 12u) << help;
  EXPECT_EQ(lines[0], "help \"Insert\" \"Places outlets with the coverage drawn or chosen\" 0");
  EXPECT_EQ(lines[3], "help \"Outlet\" \"The outlet definition new outlets start from\" 5");
  EXPECT_EQ(lines[9], "help \"Radius\" \"A catalogue radius, or a coverage drawn by hand\" 5");
  EXPECT_EQ(lines[11], "help \"Preferences\" \"Outlet preferences\" 2");
  AsModule([] {
    bool ready = false, defining = true;
    EXPECT_TRUE(gSDK->GetHostVariable(6770, &ready));
    EXPECT_TRUE(ready);
    // Raised only while the default record was made.
    EXPECT_TRUE(gSDK->GetHostVariable(9871, &defining));
    EXPECT_FALSE(defining);
  });
  Tool().End();
}

// The pop-up lists the document's outlet definitions and no other symbol;
// choosing one writes its type and nozzle into the default record (the
// pull-downs then offer that series' radii), takes its symbol, whose smaller
// side's half is the radius of the circle previewed, and the next outlet
// draws that symbol.
TEST_F(OutletToolResourcesTest, ChosenDefinitionFillsTheDefaultsAndGivesTheSymbol) {
  MakeSymbol("RotorHead", 800, 600);
  MakeSymbol("Unrelated", 100, 100);
  MakeOutletDefinition("LongRotor", "RotorHead",
                       {{"Type", "Rotor"}, {"Nozzle Manufacturer", "Acme"}, {"Nozzle Series", "R5"}});
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
  EXPECT_EQ(Items(4), (std::vector<std::string>{"Radius:", "Manual arc", "Manual strip"}));
  const std::string listed = Run("resource-content");
  EXPECT_NE(listed.find("mode-bar group 2: \"Select an outlet definition\" chosen \"\""), std::string::npos) << listed;
  EXPECT_NE(listed.find("  LongRotor document"), std::string::npos) << listed;
  EXPECT_EQ(listed.find("Unrelated"), std::string::npos) << listed;
  EXPECT_EQ(listed.find("RotorHead"), std::string::npos) << listed;

  EXPECT_NE(Run("resource-content choose 2 LongRotor").find("chose LongRotor"), std::string::npos);
  EXPECT_EQ(Default("Type"), "Rotor");
  EXPECT_EQ(Default("Nozzle Manufacturer"), "Acme");
  EXPECT_EQ(Default("Nozzle Series"), "R5");
  EXPECT_EQ(Items(4), (std::vector<std::string>{"Radius:", "Manual", "3.7 m", "4.6 m", "5.5 m"}));
  Tool().End();

  // A full circle of the catalogue's 5.5 m in one click, with the symbol.
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
  Tool().Mode(4, 4);
  Tool().Mode(5, 2);
  Tool().Click(WorldPt3{0, 0, 0});
  KDObjectHandle made = nullptr;
  Tool().Complete(&made);
  Tool().End();
  ASSERT_TRUE(made);
  EXPECT_EQ(ProfileSymbol(made), "RotorHead");
  EXPECT_EQ(Text(made, "Symbol Name"), "RotorHead");
  EXPECT_EQ(Text(made, "Type"), "Rotor");
}

// Taking a definition into the defaults is one step of its own: undoing it
// gives the defaults back their type.
TEST_F(OutletToolResourcesTest, TakingADefinitionIsOneUndoStep) {
  MakeSymbol("RotorHead", 800, 600);
  MakeOutletDefinition("LongRotor", "RotorHead", {{"Type", "Rotor"}});
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
  Run("resource-content choose 2 LongRotor");
  EXPECT_EQ(Default("Type"), "Rotor");
  Tool().End();
  Run("undo");
  EXPECT_EQ(Default("Type"), "Spray");
  EXPECT_EQ(Default("Symbol Name"), "");
}

// An emitter definition: one click places it, and the circle previewed
// under the cursor has the symbol's size (half of the smaller side: 250).
TEST_F(OutletToolResourcesTest, EmitterDefinitionSetsClicksAndPreviewRadius) {
  MakeSymbol("Dripper", 500, 700);
  MakeOutletDefinition("DripperHead", "Dripper", {{"Type", "Emitter"}});
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
  // The default radius before any symbol is known: 152.4.
  EXPECT_NEAR(PreviewedCircleWidth(), 2 * 152.4, 1e-6);
  Run("resource-content choose 2 DripperHead");
  EXPECT_EQ(Default("Type"), "Emitter");
  EXPECT_NEAR(PreviewedCircleWidth(), 500, 1e-6);
  EXPECT_EQ(Status(), 5);
  Tool().Click(WorldPt3{0, 0, 0});
  EXPECT_EQ(Status(), 8);
  KDObjectHandle made = nullptr;
  Tool().Complete(&made);
  Tool().End();
  ASSERT_TRUE(made);
  EXPECT_EQ(ProfileSymbol(made), "Dripper");
}

// Picking up an outlet sends the pop-up back to its title: the picked
// outlet's symbol serves for the next ones, not the definition chosen
// before.
TEST_F(OutletToolResourcesTest, PickUpTakesThePickedSymbol) {
  MakeSymbol("SprayA", 400, 400);
  MakeSymbol("SprayB", 300, 300);
  MakeOutletDefinition("SprayDefA", "SprayA", {});
  MakeOutletDefinition("SprayDefB", "SprayB", {});
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
  Run("resource-content choose 2 SprayDefA");
  Tool().Click(WorldPt3{0, 0, 0});
  KDObjectHandle a = nullptr;
  Tool().Complete(&a);
  ASSERT_TRUE(a);
  EXPECT_EQ(ProfileSymbol(a), "SprayA");
  Run("resource-content choose 2 SprayDefB");
  Tool().Click(WorldPt3{10000, 0, 0});
  KDObjectHandle b = nullptr;
  Tool().Complete(&b);
  ASSERT_TRUE(b);
  EXPECT_EQ(ProfileSymbol(b), "SprayB");
  // Pick up the first one: the next outlet draws its symbol.
  Tool().Mode(1, 2);
  Tool().Click(WorldPt3{0, 0, 0});
  KDObjectHandle none = nullptr;
  Tool().Complete(&none);
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(Default("Symbol Name"), "SprayA");
  EXPECT_NE(Run("resource-content").find("chosen \"\""), std::string::npos);
  Tool().Click(WorldPt3{20000, 0, 0});
  KDObjectHandle c = nullptr;
  Tool().Complete(&c);
  Tool().End();
  ASSERT_TRUE(c);
  EXPECT_EQ(ProfileSymbol(c), "SprayA");
}

// The symbol keeps its orientation in the drawing: an outlet turned by 30
// degrees draws it turned back by 30; on a quarter arc it stands off along
// the bisector, "Symbol Offset" / sin(45 degrees) from the centre, so 100
// from each edge. An emitter's symbol turns with it. A full circle's
// bisector is at 180 degrees and the offset is not divided: (-offset, 0).
TEST_F(OutletToolResourcesTest, SymbolStaysUprightAndStandsOffAlongTheArc) {
  MakeSymbol("Head", 400, 200);
  KDObjectHandle quarter =
      OutletWithSymbol("Head", 30, {{"Nozzle Arc", "90"}, {"Symbol Offset", "100"}, {"Radius", "3"}});
  std::vector<SMember> drawn = Members(quarter, 15);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_NEAR(drawn[0].x, 100, 1e-6);
  EXPECT_NEAR(drawn[0].y, 100, 1e-6);
  EXPECT_NEAR(drawn[0].angle, -30, 1e-6);
  EXPECT_EQ(Text(quarter, "Symbol Name"), "Head");

  KDObjectHandle circle = OutletWithSymbol("Head", 0, {{"Nozzle Arc", "360"}, {"Symbol Offset", "100"}});
  drawn = Members(circle, 15);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_NEAR(drawn[0].x, -100, 1e-6);
  EXPECT_NEAR(drawn[0].y, 0, 1e-6);

  KDObjectHandle emitter = OutletWithSymbol("Head", 30, {{"Type", "Emitter"}});
  drawn = Members(emitter, 15);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_NEAR(drawn[0].angle, 0, 1e-6);

  // "Non Poly Only": the symbol's own outline in its place.
  KDObjectHandle exploded = OutletWithSymbol("Head", 0, {{"Symbol Rotation", "Non Poly Only"}});
  EXPECT_TRUE(Members(exploded, 15).empty());
  EXPECT_EQ(Members(exploded, 5).size() + Members(exploded, 3).size() + Members(exploded, 21).size(), 1u);
}

// The point objects' types get the properties their set-up gives them, and
// no others; the host variable their symbols ask for is a 16-bit 1.
TEST_F(OutletToolResourcesTest, PointTypesSetTheirPropertiesAndTheSymbolVariable) {
  AsModule([&] {
    const int16_t before = 0x5A5A;
    gSDK->SetHostVariable(590, &before);
  });
  // The host sets a kind up when its object info is first shown. Only the
  // water source marks its type with property 35.
  int32_t sourceType = 0;
  for (const char16_t* tool : {u"IrrigationOutletTool", u"IrrigationPOCTool"}) {
    KDObjectHandle h = UseTool(tool, {{5000, 5000}});
    ASSERT_TRUE(h);
    ydhost::Extensions::Of(*host).named["o"] = h;
    EXPECT_NE(Run("object-info o").find("set up: 0"), std::string::npos);
    if (std::u16string(tool) == u"IrrigationPOCTool")
      sourceType = AsModule([&] {
        void* out = nullptr;
        int32_t type = 0;
        if (JD_YDQueryInterface(IID_IExtendedProps, &out) == 0 && out) {
          static_cast<IExtendedProps*>(out)->GetCodeRefID(h, type);
          static_cast<IExtendedProps*>(out)->Release();
        }
        return type;
      });
  }
  ASSERT_NE(sourceType, 0);
  int points = 0;
  for (const auto& [key, value] : ydhost::ObjectTypeProperties(*host)) {
    if (key.second != 24 || value != 3) continue;
    ++points;
    int32_t v = 0;
    EXPECT_TRUE(ydhost::ObjectTypeProperty(*host, key.first, 1, v) && v == 1) << key.first;
    EXPECT_TRUE(ydhost::ObjectTypeProperty(*host, key.first, 18, v) && v == 1) << key.first;
    if (key.first == sourceType)
      EXPECT_TRUE(ydhost::ObjectTypeProperty(*host, key.first, 35, v) && v == 1) << key.first;
    else
      EXPECT_FALSE(ydhost::ObjectTypeProperty(*host, key.first, 35, v)) << key.first;
  }
  EXPECT_GE(points, 2);
  const int16_t after = AsModule([&] {
    int16_t v = 0;
    gSDK->GetHostVariable(590, &v);
    return v;
  });
  EXPECT_EQ(after, 1);
}

// The kinds that mark their object type set its properties through the
// host's extended-properties service when the host sets the type up, never
// through the numbered routines.
TEST_F(OutletToolResourcesTest, KindsSetTheirTypePropertiesThroughTheService) {
  using namespace Irrigation::Data;
  struct Case {
    const char* name;
    const SParamDef* table;
    std::vector<std::pair<int32_t, int32_t>> properties;
  };
  const Case cases[] = {
      {"IrrigationPipe", gPipeParamDefs, {{47, 1}, {3, 3}, {10, 2}, {45, 1}}},
      {"IrrigationController", gControllerParamDefs, {{47, 1}, {1, 1}, {24, 3}, {18, 1}}},
      {"IrrigationOutlet", gOutletParamDefs, {{47, 1}, {1, 1}, {24, 3}, {18, 1}, {7, 1}}},
      {"Tag Label", gTagLabelParamDefs, {{10, 2}, {47, 1}, {18, 1}, {2, 1}, {3, 1}, {66, 1}}},
      {"IrrigationDesignZone", gZoneDesignParamDefs, {{3, 3}}},
  };
  auto routineCalls = [&] {
    size_t n = 0;
    for (const ydhost::CallRecord& r : host->Log().Records())
      if (r.channel == "routine" && (r.selector == 872 || r.selector == 873)) ++n;
    return n;
  };
  const size_t before = routineCalls();
  for (const Case& c : cases) {
    KDObjectHandle h = MakeObject(c.name, c.table);
    ASSERT_TRUE(h) << c.name;
    ydhost::Extensions::Of(*host).named["o"] = h;
    EXPECT_NE(Run("object-info o").find("set up: 0"), std::string::npos) << c.name;
    const int32_t type = AsModule([&] {
      int32_t t = 0;
      if (YCOMPtr<IExtendedProps> props = QueryHostInterface<IExtendedProps>(IID_IExtendedProps))
        props->GetCodeRefID(h, t);
      return t;
    });
    ASSERT_NE(type, 0) << c.name;
    for (auto [property, expected] : c.properties) {
      int32_t v = -1;
      EXPECT_TRUE(ydhost::ObjectTypeProperty(*host, type, property, v)) << c.name << " " << property;
      EXPECT_EQ(v, expected) << c.name << " " << property;
    }
  }
  EXPECT_EQ(routineCalls(), before);
}

// The system component and the valve, drawn from symbols too, ask for the
// same host variable when their kind is set up, each on its own.
TEST_F(OutletToolResourcesTest, SymbolPointKindsAskForTheSymbolVariable) {
  for (const char16_t* tool : {u"IrrigationSysCompsTool", u"IrrigationValveTool"}) {
    AsModule([&] {
      const int16_t before = 0x5A5A;
      gSDK->SetHostVariable(590, &before);
    });
    KDObjectHandle h = UseTool(tool, {{5000, 5000}});
    ASSERT_TRUE(h);
    ydhost::Extensions::Of(*host).named["o"] = h;
    EXPECT_NE(Run("object-info o").find("set up: 0"), std::string::npos);
    const int16_t after = AsModule([&] {
      int16_t v = 0;
      gSDK->GetHostVariable(590, &v);
      return v;
    });
    EXPECT_EQ(after, 1) << ydhost::ToUtf8(std::u16string(tool));
  }
}

// The plan symbol is a group of its own inserted after the coverage, so it
// is drawn over it; the labels stand beside the symbol when the outlet has
// one (the footprint taken before the coverage) and beside the coverage
// when it has none. A profile group without members draws a locus alone;
// "Non Poly Only" puts the symbol's objects where the instance draws them.
TEST_F(OutletToolResourcesTest, ThePlanSymbolGroupIsDrawnOverTheCoverage) {
  MakeSymbol("Head", 400, 200);
  KDObjectHandle with =
      OutletWithSymbol("Head", 0, {{"Nozzle Arc", "360"}, {"Radius", "3"}, {"Show Coverage", "True"}, {"Show Flow", "True"}});
  KDObjectHandle group = SymbolGroup(with);
  ASSERT_TRUE(group);
  AsModule([&] {
    // The coverage circle comes before the group.
    bool arcBefore = false;
    std::string order;
    for (KDObjectHandle m = gSDK->GetFirstMemberObject(with); m && m != group; m = gSDK->GetNextObject(m)) {
      arcBefore = arcBefore || gSDK->GetObjectType(m) == 6;
      order += std::to_string(gSDK->GetObjectType(m)) + " ";
    }
    EXPECT_TRUE(arcBefore) << order;
  });
  EXPECT_EQ(Members(with, 15).size(), 1u);
  // Beside the symbol's top edge (100 above the centre), not the coverage's.
  EXPECT_GT(Real(with, "__ControlPtFlowY"), 100);
  EXPECT_LT(Real(with, "__ControlPtFlowY"), 400);

  // An empty profile group: a locus, and no circle of its own (nor a
  // coverage).
  KDObjectHandle empty = UseTool(u"IrrigationOutletTool", {{9000, 5000}});
  ASSERT_TRUE(empty);
  AsModule([&] {
    YDParametricObj(empty).SetParamString("Radius", TXString("0"));
    YDFC::YDObjects::YDGroupObj profile;
    JD_SetCustomObjectProfileGroup(gHostCallBack, empty, profile.GetHandle());
    gSDK->ResetObject(empty);
  });
  EXPECT_EQ(Members(empty, 17).size(), 1u);
  EXPECT_TRUE(Members(empty, 6).empty());
  AsModule([&] {
    for (KDObjectHandle m = gSDK->GetFirstMemberObject(empty); m; m = gSDK->GetNextObject(m))
      EXPECT_NE(gSDK->GetObjectType(m), 6);
  });

  // "Non Poly Only" with an instance turned by 90 degrees and set off by
  // (300, 0): the 400 by 200 outline stands upright at (300, 0).
  KDObjectHandle exploded = UseTool(u"IrrigationOutletTool", {{13000, 5000}});
  ASSERT_TRUE(exploded);
  AsModule([&] {
    YDParametricObj(exploded).SetParamString("Symbol Rotation", TXString("Non Poly Only"));
    KDObjectHandle instance = JD_PlaceSymbolByName(gHostCallBack, TXString("Head"), WorldPt{}, 0);
    ASSERT_TRUE(instance);
    YDFC::Math::YDTransformMatrix m;
    m.SetIdentity();
    m.RotateWorldZ(90);
    m.SetOffset(300, 0, 0);
    YDFC::YDObjects::YDObject(instance).SetEntityMatrix(m);
    YDFC::YDObjects::YDGroupObj profile;
    YDFC::YDObjects::YDObject(instance).AddToContainer(profile.GetHandle());
    JD_SetCustomObjectProfileGroup(gHostCallBack, exploded, profile.GetHandle());
    gSDK->ResetObject(exploded);
  });
  KDObjectHandle parts = SymbolGroup(exploded);
  ASSERT_TRUE(parts);
  AsModule([&] {
    KDObjectHandle outline = gSDK->GetFirstMemberObject(parts);
    ASSERT_TRUE(outline);
    WorldRect r;
    gSDK->GetObjectBounds(outline, r);
    // Bounds in the outlet's frame (the group's members are drawn in it).
    EXPECT_NEAR(r.left, 200, 1e-6);
    EXPECT_NEAR(r.right, 400, 1e-6);
    EXPECT_NEAR(r.bottom, -200, 1e-6);
    EXPECT_NEAR(r.top, 200, 1e-6);
  });
}

// The valve tool: its pop-up offers the saved valve configurations. A tool
// started where the valve type is defined leaves the defaults alone; the
// chosen configuration gives them its "Performance" and the preview circle
// the configuration's size (300 x 200: radius 100); a new valve takes the
// configuration's data and the defaults' symbol, whose size the preview then
// keeps. A configuration of the document itself stays there.
TEST_F(OutletToolResourcesTest, ValveConfigurationGivesDefaultsDataAndSymbol) {
  MakeSymbol("GateSym", 300, 200);
  MakeSymbol("BigGate", 800, 500);
  KDObjectHandle saved = UseTool(u"IrrigationValveTool", {{90000, 90000}});
  ASSERT_TRUE(saved);
  AsModule([&] {
    YDParametricObj(saved).SetParamString("Performance", TXString("P1"));
    GiveSymbol(saved, "GateSym");
    gSDK->ResetObject(saved);
    YDParametricObj(saved).SetParamString("Performance", TXString("P1"));
    KDObjectHandle def = gSDK->CreateSymbolDefinition(TXString("GateDef"));
    ASSERT_TRUE(def);
    YDFC::YDObjects::YDObject(saved).AddToContainer(def);
    Tools::CStoredParamProvider d(JD_DefineCustomObject(gHostCallBack, TXString("IrrigationValve"), 0));
    d.SetText("Performance", TXString("old"));
    d.SetText("Symbol Name", TXString("BigGate"));
  });
  auto valveDefault = [&](const char* name) {
    return AsModule([&] {
      return Tools::CStoredParamProvider(JD_DefineCustomObject(gHostCallBack, TXString("IrrigationValve"), 0))
          .GetText(name)
          .GetStdString();
    });
  };
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationValveTool")));
  EXPECT_EQ(valveDefault("Performance"), "old");
  EXPECT_NEAR(PreviewedCircleWidth(), 2 * 152.4, 1e-6);
  const std::string listed = Run("resource-content");
  EXPECT_NE(listed.find("mode-bar group 1: \"Select a valve configuration\" chosen \"\""), std::string::npos) << listed;
  EXPECT_NE(listed.find("  GateDef document"), std::string::npos) << listed;
  EXPECT_EQ(listed.find("GateSym"), std::string::npos) << listed;
  const std::string help = Run("tool-help");
  EXPECT_NE(help.find("help \"Valve\" \"The saved valve configuration new valves take\" 5"), std::string::npos) << help;

  // Reading the configuration into the defaults leaves no step in the
  // user's undo history.
  const size_t depth = host->Doc().UndoDepth();
  Run("resource-content choose 1 GateDef");
  EXPECT_EQ(valveDefault("Performance"), "P1");
  EXPECT_EQ(host->Doc().UndoDepth(), depth);
  EXPECT_NEAR(PreviewedCircleWidth(), 200, 1e-6);
  Tool().Click(WorldPt3{0, 0, 0});
  KDObjectHandle made = nullptr;
  Tool().Complete(&made);
  ASSERT_TRUE(made);
  EXPECT_EQ(ProfileSymbol(made), "BigGate");
  EXPECT_EQ(Text(made, "Symbol Name"), "BigGate");
  EXPECT_EQ(Text(made, "Performance"), "P1");
  EXPECT_NEAR(PreviewedCircleWidth(), 500, 1e-6);
  Tool().End();
  EXPECT_NE(Run("resource-content").find("GateDef"), std::string::npos);
}

// The point-of-connection tool: its pop-up offers the saved configurations.
// Started where the type is defined it leaves the defaults alone; choosing
// a configuration gives the defaults its pipe catalogue data and the preview
// circle its size (400 x 300: radius 150); a new point of connection takes
// the configuration's data and profile group. A configuration of the
// document stays there.
TEST_F(OutletToolResourcesTest, POCConfigurationGivesDefaultsAndNewObjectsItsData) {
  MakeSymbol("TapSym", 400, 300);
  KDObjectHandle saved = UseTool(u"IrrigationPOCTool", {{90000, 90000}});
  ASSERT_TRUE(saved);
  AsModule([&] {
    GiveSymbol(saved, "TapSym");
    gSDK->ResetObject(saved);
    YDParametricObj(saved).SetParamString("Pipe Type", TXString("PE 100"));
    KDObjectHandle def = gSDK->CreateSymbolDefinition(TXString("TapDef"));
    ASSERT_TRUE(def);
    YDFC::YDObjects::YDObject(saved).AddToContainer(def);
    Tools::CStoredParamProvider(JD_DefineCustomObject(gHostCallBack, TXString("IrrigationPOC"), 0))
        .SetText("Pipe Type", TXString("PVC Class 200"));
  });
  auto pocDefault = [&](const char* name) {
    return AsModule([&] {
      return Tools::CStoredParamProvider(JD_DefineCustomObject(gHostCallBack, TXString("IrrigationPOC"), 0))
          .GetText(name)
          .GetStdString();
    });
  };
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationPOCTool")));
  EXPECT_EQ(pocDefault("Pipe Type"), "PVC Class 200");
  EXPECT_NEAR(PreviewedCircleWidth(), 2 * 152.4, 1e-6);
  const std::string listed = Run("resource-content");
  EXPECT_NE(listed.find("mode-bar group 1: \"Select a point of connection configuration\" chosen \"\""),
            std::string::npos)
      << listed;
  EXPECT_NE(listed.find("  TapDef document"), std::string::npos) << listed;
  const std::string help = Run("tool-help");
  EXPECT_NE(help.find("help \"Configuration\" \"The saved configuration new points of connection take\" 5"),
            std::string::npos)
      << help;
  EXPECT_NE(help.find("help \"Preferences\" \"Point of connection preferences\" 2"), std::string::npos) << help;

  Run("resource-content choose 1 TapDef");
  EXPECT_EQ(pocDefault("Pipe Type"), "PE 100");
  EXPECT_NEAR(PreviewedCircleWidth(), 300, 1e-6);
  Tool().Click(WorldPt3{0, 0, 0});
  KDObjectHandle made = nullptr;
  Tool().Complete(&made);
  ASSERT_TRUE(made);
  EXPECT_EQ(Text(made, "Pipe Type"), "PE 100");
  EXPECT_EQ(ProfileSymbol(made), "TapSym");
  Tool().End();
  EXPECT_NE(Run("resource-content").find("TapDef"), std::string::npos);
}

// The system-component tool: a configuration of a type outside the four
// groups ("Faucet") makes the defaults' "Component Type" "Other", and a new
// component takes the configuration's own type.
TEST_F(OutletToolResourcesTest, SysCompConfigurationSetsTheDefaultsGroup) {
  KDObjectHandle saved = UseTool(u"IrrigationSysCompsTool", {{90000, 90000}});
  ASSERT_TRUE(saved);
  AsModule([&] {
    YDParametricObj(saved).SetParamString("Component Type", TXString("Faucet"));
    KDObjectHandle def = gSDK->CreateSymbolDefinition(TXString("FaucetDef"));
    ASSERT_TRUE(def);
    YDFC::YDObjects::YDObject(saved).AddToContainer(def);
    Tools::CStoredParamProvider(JD_DefineCustomObject(gHostCallBack, TXString("IrrigationSysComps"), 0))
        .SetText("Component Type", TXString("Flow Sensor"));
  });
  auto compDefault = [&](const char* name) {
    return AsModule([&] {
      return Tools::CStoredParamProvider(JD_DefineCustomObject(gHostCallBack, TXString("IrrigationSysComps"), 0))
          .GetText(name)
          .GetStdString();
    });
  };
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationSysCompsTool")));
  EXPECT_EQ(compDefault("Component Type"), "Flow Sensor");
  Run("resource-content choose 1 FaucetDef");
  EXPECT_EQ(compDefault("Component Type"), "Other");
  Tool().Click(WorldPt3{0, 0, 0});
  KDObjectHandle made = nullptr;
  Tool().Complete(&made);
  ASSERT_TRUE(made);
  EXPECT_EQ(Text(made, "Component Type"), "Faucet");
  Tool().End();
}

// The controller tool: its pop-up offers the saved controllers; the chosen
// one sizes the preview circle (600 x 400: radius 200) and gives a new
// controller its profile group.
TEST_F(OutletToolResourcesTest, ControllerPopupGivesNewControllersTheChosenSymbol) {
  MakeSymbol("BoxSym", 600, 400);
  KDObjectHandle saved = UseTool(u"IrrigationControllerTool", {{90000, 90000}});
  ASSERT_TRUE(saved);
  AsModule([&] {
    GiveSymbol(saved, "BoxSym");
    gSDK->ResetObject(saved);
    KDObjectHandle def = gSDK->CreateSymbolDefinition(TXString("CtrlDef"));
    ASSERT_TRUE(def);
    YDFC::YDObjects::YDObject(saved).AddToContainer(def);
  });
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationControllerTool")));
  const std::string listed = Run("resource-content");
  EXPECT_NE(listed.find("mode-bar group 1: \"Select a controller\""), std::string::npos) << listed;
  const std::string help = Run("tool-help");
  EXPECT_NE(help.find("help \"Controller\" \"The controller new controllers take\" 5"), std::string::npos) << help;
  Run("resource-content choose 1 CtrlDef");
  EXPECT_NEAR(PreviewedCircleWidth(), 400, 1e-6);
  Tool().Click(WorldPt3{0, 0, 0});
  KDObjectHandle made = nullptr;
  Tool().Complete(&made);
  ASSERT_TRUE(made);
  EXPECT_EQ(ProfileSymbol(made), "BoxSym");
  Tool().End();
}

// A valve's flow label point dragged away stays there, in the valve's frame.
TEST_F(OutletToolResourcesTest, ValveLabelPointStaysWhereDragged) {
  KDObjectHandle valve = UseTool(u"IrrigationValveTool", {{5000, 5000}});
  ASSERT_TRUE(valve);
  AsModule([&] {
    YDParametricObj(valve).SetParamBool("Show Flow", true);
    gSDK->ResetObject(valve);
  });
  ydhost::Extensions::Of(*host).named["v"] = valve;
  const std::string points = Run("control-points v");
  ASSERT_NE(points.find("511"), std::string::npos) << points;
  Run("control-point v 0 5600 4700");
  EXPECT_TRUE(AsModule([&] { return YDParametricObj(valve).GetParamBool("__AreFlowCoordsOverrided"); }));
  EXPECT_NEAR(Real(valve, "__ControlPtFlowX"), 600, 1e-6);
  EXPECT_NEAR(Real(valve, "__ControlPtFlowY"), -300, 1e-6);
  // A regeneration keeps it.
  AsModule([&] { gSDK->ResetObject(valve); });
  EXPECT_NEAR(Real(valve, "__ControlPtFlowX"), 600, 1e-6);
  EXPECT_FALSE(AsModule([&] { return YDParametricObj(valve).GetParamBool("__ArePressureCoordsOverrided"); }));
}

// The drip outlet tool: its pop-up offers the document's drip tubing
// definitions; a new drip outlet takes the chosen one's own values (row
// spacing, trench depth) and the type of the mode bar. The status answers
// are the polygon tool's while drawing and the host's own for pick up and
// mass create.
TEST_F(OutletToolResourcesTest, DripToolContentGivesNewDripOutletsItsValues) {
  ASSERT_TRUE(TubingDefinition("TubeDef", 333, 222));
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletDripTool")));
  const std::string listed = Run("resource-content");
  EXPECT_NE(listed.find("mode-bar group 2: \"Select drip tubing\""), std::string::npos) << listed;
  EXPECT_NE(listed.find("  TubeDef document"), std::string::npos) << listed;
  EXPECT_NE(Run("resource-content choose 2 TubeDef").find("chose TubeDef"), std::string::npos);
  auto status = [&] {
    Yardlow::Extension::ToolMessage ask(105);
    return Tool().Send(ask);
  };
  ydhost::ToolState::Of(*host).status[644] = 42;
  for (int32_t action : {2, 3}) {
    Tool().Mode(1, action);
    EXPECT_EQ(status(), 42) << action;
  }
  Tool().Mode(1, 1);
  EXPECT_NE(status(), 42);
  KDObjectHandle made = DrawDripLine();
  ASSERT_TRUE(made);
  EXPECT_NEAR(Real(made, "Row Spacing"), 333, 1e-9);
  EXPECT_NEAR(Real(made, "Trench Depth"), 222, 1e-9);
  EXPECT_EQ(Text(made, "Type"), "Drip Line");
  // The definition stays in the document, the drawn path is the new one's.
  EXPECT_NE(Run("resource-content").find("TubeDef"), std::string::npos);
}

// Tubing chosen from a library: reading it for the defaults leaves no trace
// in the document, but a drip outlet drawn from it keeps the definition it
// brought in, and takes its values.
TEST_F(OutletToolResourcesTest, DripToolKeepsTheTubingItImportsForANewDripOutlet) {
  KDObjectHandle def = TubingDefinition("LibTube", 444, 111);
  ASSERT_TRUE(def);
  AsModule([&] {
    ydhost::Document library;
    ASSERT_NE(ydhost::CopyResource(host->Doc(), ydhost::Document::IdOf(def), library), 0u);
    const std::filesystem::path folder = ydhost::StandardFolder(*host, 280, false, u"");
    std::filesystem::create_directories(folder);
    std::string error;
    ASSERT_TRUE(ydhost::WriteLibraryFile(folder / "tubing.json", library, error)) << error;
    gSDK->DeleteObject(def, false);
    EXPECT_EQ(gSDK->GetNamedObject(TXString("LibTube")), nullptr);
  });
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletDripTool")));
  const std::string listed = Run("resource-content");
  ASSERT_NE(listed.find("LibTube library tubing.json"), std::string::npos) << listed;
  EXPECT_NE(Run("resource-content choose 2 LibTube").find("chose LibTube"), std::string::npos);
  // The defaults read it and leave nothing behind.
  EXPECT_EQ(AsModule([&] { return gSDK->GetNamedObject(TXString("LibTube")); }), nullptr);
  KDObjectHandle made = DrawDripLine();
  ASSERT_TRUE(made);
  EXPECT_NEAR(Real(made, "Row Spacing"), 444, 1e-9);
  EXPECT_NEAR(Real(made, "Trench Depth"), 111, 1e-9);
  EXPECT_NE(AsModule([&] { return gSDK->GetNamedObject(TXString("LibTube")); }), nullptr);
}

// The label points of a source and a component are theirs to move too: the
// dragged label stays where it was put, in the object's frame, and the
// other keeps following the symbol.
TEST_F(OutletToolResourcesTest, SourceAndComponentLabelPointsStayWhereDragged) {
  struct Case {
    const char16_t* tool;
    const char* showPressure;
  } cases[] = {{u"IrrigationPOCTool", "Show Pressure"}, {u"IrrigationSysCompsTool", "Show Input Pressure"}};
  double x = 0;
  for (const Case& c : cases) {
    x += 20000;
    KDObjectHandle h = UseTool(c.tool, {{x, 5000}});
    ASSERT_TRUE(h);
    AsModule([&] {
      YDParametricObj(h).SetParamBool("Show Flow", true);
      YDParametricObj(h).SetParamBool(c.showPressure, true);
      gSDK->ResetObject(h);
    });
    ydhost::Extensions::Of(*host).named["p"] = h;
    const std::string points = Run("control-points p");
    ASSERT_NE(points.find("512"), std::string::npos) << points;
    // Index 1 is the pressure label (the flow label comes first).
    std::ostringstream drag;
    drag << "control-point p 1 " << x - 700 << " 5900";
    Run(drag.str());
    EXPECT_TRUE(AsModule([&] { return YDParametricObj(h).GetParamBool("__ArePressureCoordsOverrided"); }));
    EXPECT_FALSE(AsModule([&] { return YDParametricObj(h).GetParamBool("__AreFlowCoordsOverrided"); }));
    EXPECT_NEAR(Real(h, "__ControlPtPressureX"), -700, 1e-6);
    EXPECT_NEAR(Real(h, "__ControlPtPressureY"), 900, 1e-6);
    AsModule([&] { gSDK->ResetObject(h); });
    EXPECT_NEAR(Real(h, "__ControlPtPressureX"), -700, 1e-6);
    EXPECT_NEAR(Real(h, "__ControlPtPressureY"), 900, 1e-6);
  }
}

// The coverage as a drawing object of its own, in the outlet's frame: a
// right strip of 4 m by 10 m is the rectangle from (-4000, 0) to
// (0, 10000); a quarter arc of 5 m reduced by -20 % (as by 20 %) runs from
// (4000, 0) to (0, 4000); without a radius there is nothing.
TEST_F(OutletToolResourcesTest, CoverageShapeInTheOutletsFrame) {
  KDObjectHandle outlet = UseTool(u"IrrigationOutletTool", {{7000, 3000}});
  ASSERT_TRUE(outlet);
  auto shape = [&](const std::vector<std::pair<const char*, const char*>>& values) {
    return AsModule([&] {
      for (auto [param, value] : values) YDParametricObj(outlet).SetParamString(param, TXString(value));
      YDFC::Math::YDPolygon2D outline;
      KDObjectHandle made = Extensions::CreateOutletCoverageShape(outlet);
      if (made) YDFC::YDObjects::YDPolygon2DObj(made).GetPolygon(outline);
      return std::make_pair(made, outline);
    });
  };
  auto [strip, rectangle] = shape({{"Nozzle Arc Pattern", "Strip Right"}, {"Radius", "4"}, {"Radius2", "10"}});
  ASSERT_TRUE(strip);
  ASSERT_EQ(rectangle.GetVertexCount(), 4u);
  const double expected[4][2] = {{-4000, 0}, {0, 0}, {0, 10000}, {-4000, 10000}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(rectangle.GetVertexAt(i).x, expected[i][0], 1e-6) << i;
    EXPECT_NEAR(rectangle.GetVertexAt(i).y, expected[i][1], 1e-6) << i;
  }
  auto [arc, line] = shape({{"Nozzle Arc Pattern", "Arc"}, {"Nozzle Arc", "90"}, {"Radius", "5"}, {"Radius Reduct", "-20"}});
  ASSERT_TRUE(arc);
  ASSERT_GE(line.GetVertexCount(), 2u);
  EXPECT_NEAR(line.GetVertexAt(0).x, 4000, 1e-6);
  EXPECT_NEAR(line.GetVertexAt(0).y, 0, 1e-6);
  EXPECT_NEAR(line.GetVertexAt(line.GetVertexCount() - 1).x, 0, 1e-6);
  EXPECT_NEAR(line.GetVertexAt(line.GetVertexCount() - 1).y, 4000, 1e-6);
  EXPECT_FALSE(shape({{"Radius", "0"}}).first);
}

}  // namespace

// The pipe tool's saved pipes: the one chosen gives the pipe type's
// defaults its catalogue data and each new pipe its pipe type, size,
// diameters, comment and non-potable flag; the mode bar's help names every
// control in order.
TEST_F(OutletToolResourcesTest, PipePresetGivesTheDefaultsAndNewPipesItsData) {
  KDObjectHandle saved = UseTool(u"IrrigationPipeTool", {{90000, 90000}, {91000, 90000}});
  ASSERT_TRUE(saved);
  AsModule([&] {
    YDParametricObj p(saved);
    p.SetParamBool("Use Default Pipe Type", false);
    p.SetParamString("Pipe Type", TXString("PE 100"));
    p.SetParamReal("Pipe Size", 32);
    p.SetParamReal("Inside Diameter", 28);
    p.SetParamReal("Outside Diameter", 33);
    p.SetParamString("Comment", TXString("saved"));
    p.SetParamBool("Non-potable", true);
    KDObjectHandle def = gSDK->CreateSymbolDefinition(TXString("PipeDef"));
    ASSERT_TRUE(def);
    YDFC::YDObjects::YDObject(saved).AddToContainer(def);
    Tools::CStoredParamProvider(JD_DefineCustomObject(gHostCallBack, TXString("IrrigationPipe"), 0))
        .SetText("Pipe Type", TXString("PVC Class 200"));
  });
  auto pipeDefault = [&](const char* name) {
    return AsModule([&] {
      return Tools::CStoredParamProvider(JD_DefineCustomObject(gHostCallBack, TXString("IrrigationPipe"), 0))
          .GetText(name)
          .GetStdString();
    });
  };
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationPipeTool")));
  // The document has its defaults already: set-up leaves them.
  EXPECT_EQ(pipeDefault("Pipe Type"), "PVC Class 200");
  const std::string listed = Run("resource-content");
  EXPECT_NE(listed.find("mode-bar group 2: \"Select a pipe\""), std::string::npos) << listed;
  EXPECT_NE(listed.find("  PipeDef document"), std::string::npos) << listed;
  const std::string help = Run("tool-help");
  size_t at = 0;
  for (const char* line : {"help \"Main\" \"New pipes are main lines\" 0",
                           "help \"Pipe\" \"Chooses the saved pipe that new pipes take\" 5",
                           "help \"Autoconnect\" \"Joins the free points a new pipe touches\" 3",
                           "help \"Corner Vertex\" \"Draws with corner vertices\" 0",
                           "help \"Arc Vertex\" \"Draws with arc vertices\" 0",
                           "help \"Preferences\" \"Pipe preferences\" 2"}) {
    const size_t found = help.find(line, at);
    EXPECT_NE(found, std::string::npos) << line << "\n" << help;
    if (found != std::string::npos) at = found;
  }
  Run("resource-content choose 2 PipeDef");
  EXPECT_EQ(pipeDefault("Pipe Type"), "PE 100");
  Tool().Click(WorldPt3{0, 0, 0});
  Tool().Click(WorldPt3{5000, 0, 0});
  KDObjectHandle made = nullptr;
  Tool().Complete(&made);
  Tool().End();
  ASSERT_TRUE(made);
  EXPECT_EQ(Text(made, "Pipe Type"), "PE 100");
  EXPECT_EQ(Text(made, "Comment"), "saved");
  EXPECT_EQ(Text(made, "Type"), "Main");
  AsModule([&] {
    YDParametricObj p(made);
    // The diameters follow the size again when the pipe regenerates.
    EXPECT_NEAR(p.GetParamReal("Pipe Size"), 32, 1e-9);
    EXPECT_TRUE(p.GetParamBool("Non-potable"));
    EXPECT_FALSE(p.GetParamBool("Use Default Pipe Type"));
  });
}

// Every irrigation tool tells the host its definition record: its message,
// the cursor flags (the four cursor fields are on when they hold 0), the
// constraint flags, the data-bar code and its contextual help.
TEST_F(OutletToolResourcesTest, ToolsDefineTheirRecord) {
  struct Case {
    const char16_t* tool;
    const char* strings;
    const char* messageKey;
    bool cursorFieldsOn;  // use 2D cursor, constrain cursor, show screen hints
    bool planarContext;
    int32_t bar;
    const char* help;
  };
  const Case cases[] = {
      {u"IrrigationControllerTool", "ExtController", "Tool_message", true, true, 1, " "},
      {u"IrrigationOutletTool", "ExtOutlet", "DefaultTool_message", true, true, 2, " "},
      {u"IrrigationOutletDripTool", "ExtOutletDrip", "DefaultTool_message", false, false, 1, " "},
      {u"IrrigationPipeTool", "ExtPipe", "DefaultTool_message", true, true, 1, " "},
      {u"IrrigationPOCTool", "ExtPOC", "Tool_message", true, true, 1, ""},
      {u"IrrigationSysCompsTool", "ExtSysComps", "Tool_message", true, true, 1, ""},
      {u"IrrigationValveTool", "ExtValve", "Tool_message", true, true, 1, " "},
      {u"Tag Label Tool", "ExtTagLabel", "Tool_message", true, true, 1, " "},
      {u"IrrigationDesignZoneTool", "ExtZoneDesign", "DefaultTool_message", true, false, 1, " "},
      {u"IrrigationHydroZoneTool", "ExtZoneHydro", "Tool_message", true, false, 1, " "},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Tool().Begin(std::u16string(c.tool))) << c.strings;
    Tool().End();
    const ydhost::Extensions::Entry* e = ydhost::Extensions::Of(*host).FindByName(IID_ExtensionKindTool, c.tool);
    ASSERT_TRUE(e && e->extension) << c.strings;
    AsModule([&] {
      auto* tool = dynamic_cast<Yardlow::Extension::IExtensionTool*>(e->extension);
      ASSERT_NE(tool, nullptr);
      const TXString expected(TXModuleStringResource(c.strings, c.messageKey, 1));
      EXPECT_FALSE(expected.IsEmpty()) << c.messageKey;
      EXPECT_EQ(tool->GetMessage(), expected) << c.strings;
      EXPECT_TRUE(tool->GetPickAndUpdate()) << c.strings;
      EXPECT_FALSE(tool->GetNeedsScreenPlane() || tool->GetNeeds3DProjection() || tool->GetNeedsPerspective())
          << c.strings;
      EXPECT_EQ(tool->GetUse2DCursor(), c.cursorFieldsOn) << c.strings;
      EXPECT_EQ(tool->GetConstrainCursor(), c.cursorFieldsOn) << c.strings;
      EXPECT_EQ(tool->GetShowScreenHints(), c.cursorFieldsOn) << c.strings;
      EXPECT_EQ(tool->GetNeedsPlanarContext(), c.planarContext) << c.strings;
      EXPECT_EQ(tool->GetWaitMoveDistance(), 0) << c.strings;
      EXPECT_EQ(tool->GetConstraintFlags(), 0) << c.strings;
      EXPECT_EQ(tool->GetBarDisplay(), c.bar) << c.strings;
      EXPECT_EQ(tool->GetMinCompatibleVersion(), 900) << c.strings;
      EXPECT_EQ(tool->GetOverrideHelpID().GetStdString(), c.help) << c.strings;
    });
  }
}

// Each point tool is its own tool class with its own sink class.
TEST_F(OutletToolResourcesTest, PointToolsAreTheirOwnClasses) {
  using namespace Irrigation::Extensions;
  struct Case {
    const char16_t* tool;
    bool (*isTool)(IYDUnknown*);
    bool (*isSink)(Yardlow::Extension::IEventSink*);
  };
  const Case cases[] = {
      {u"IrrigationPOCTool", [](IYDUnknown* p) { return dynamic_cast<CExtPOCTool*>(p) != nullptr; },
       [](Yardlow::Extension::IEventSink* p) { return dynamic_cast<CExtPOCTool_EventSink*>(p) != nullptr; }},
      {u"IrrigationSysCompsTool", [](IYDUnknown* p) { return dynamic_cast<CExtSysCompsTool*>(p) != nullptr; },
       [](Yardlow::Extension::IEventSink* p) { return dynamic_cast<CExtSysCompsTool_EventSink*>(p) != nullptr; }},
      {u"IrrigationValveTool", [](IYDUnknown* p) { return dynamic_cast<CExtValveTool*>(p) != nullptr; },
       [](Yardlow::Extension::IEventSink* p) { return dynamic_cast<CExtValveTool_EventSink*>(p) != nullptr; }},
      {u"IrrigationOutletTool", [](IYDUnknown* p) { return dynamic_cast<CExtOutletTool*>(p) != nullptr; },
       [](Yardlow::Extension::IEventSink* p) { return dynamic_cast<CExtOutletTool_EventSink*>(p) != nullptr; }},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(Tool().Begin(std::u16string(c.tool)));
    const ydhost::Extensions::Entry* e = Tool().Current();
    ASSERT_TRUE(e && e->extension);
    EXPECT_TRUE(AsModule([&] { return c.isTool(e->extension); }));
    bool sinkOfItsClass = false;
    for (const auto& entry : e->sinks) {
      auto* sink = entry.second;
      sinkOfItsClass = sinkOfItsClass || AsModule([&] { return c.isSink(sink); });
    }
    EXPECT_TRUE(sinkOfItsClass);
    Tool().End();
  }
}

// The nozzle's catalogue buttons on a placed outlet: a chosen entry brings
// the symbol its name gives for the outlet's type and arc, and a nozzle saved
// in the catalogue draws the symbol "Symbol Name" names. (The record names
// the symbol here, as an entry with its own symbol would write it.)
TEST_F(OutletToolResourcesTest, TheNozzleCatalogueButtonsBringTheEntrysSymbol) {
  MakeSymbol("RotorHead", 800, 600);
  MakeSymbol("Unrelated", 100, 100);
  MakeSymbol("SavedHead", 300, 300);
  KDObjectHandle outlet = OutletWithSymbol("Unrelated", 0, {{"Type", "Rotor"}});
  ASSERT_EQ(ProfileSymbol(outlet), "Unrelated");
  const ydhost::ObjectId id = ydhost::Document::IdOf(outlet);
  std::string error;
  ASSERT_TRUE(ydhost::ShowShapePane(*host, id, &error)) << error;
  // Rows from 1; the nozzle section's first button, its fields (each with
  // its read-only twin, labelled as the parameter is) and its save button.
  constexpr uint32_t kGetFromCatalog = 33, kManufacturer = 34, kRecomPressure = 44, kRecomPressureTwin = 45,
                     kSaveInCatalog = 65;
  ydhost::WidgetList* pane = AsModule([&] {
    void* out = nullptr;
    if (host->Query(IID_IExtendedProps, &out) != 0) return static_cast<ydhost::WidgetList*>(nullptr);
    auto* props = static_cast<IExtendedProps*>(out);
    int32_t codeRef = 0;
    props->GetCodeRefID(outlet, codeRef);
    props->Release();
    return ydhost::WidgetListOf(*host, codeRef);
  });
  ASSERT_NE(pane, nullptr);
  const auto label = [&](const char* key) {
    return AsModule([&] { return TXString(TXModuleStringResource("ExtOutlet", key, 2)).GetStdString(); });
  };
  ASSERT_NE(pane->Find(kGetFromCatalog), nullptr);
  EXPECT_EQ(ydhost::ToUtf8(pane->Find(kGetFromCatalog)->text), label("ButtonGetFromCatalog"));
  for (uint32_t row : {kRecomPressure, kRecomPressureTwin}) {
    ASSERT_NE(pane->Find(row), nullptr);
    EXPECT_EQ(ydhost::ToUtf8(pane->Find(row)->text), label("param_NozzleRecomPressure"));
  }
  ASSERT_NE(pane->Find(kManufacturer), nullptr);
  EXPECT_EQ(ydhost::ToUtf8(pane->Find(kManufacturer)->text), label("param_NozzleManufacturer"));
  ASSERT_NE(pane->Find(kSaveInCatalog), nullptr);
  EXPECT_EQ(ydhost::ToUtf8(pane->Find(kSaveInCatalog)->text), label("ButtonSaveInCatalog"));

  AsModule([&] { YDParametricObj(outlet).SetParamString("Symbol Name", TXString("RotorHead")); });
  ydhost::QueueCatalogChoice(*host, 1);
  EXPECT_GE(ydhost::EditShapePane(*host, id, kGetFromCatalog, u"", &error), 0) << error;
  EXPECT_EQ(Text(outlet, "Nozzle Model"), "R5-180");
  EXPECT_EQ(ProfileSymbol(outlet), "RotorHead");
  EXPECT_EQ(Text(outlet, "Symbol Name"), "RotorHead");
  EXPECT_EQ(Text(outlet, "Input Pressure"), Text(outlet, "Nozzle Recom Pressure"));

  AsModule([&] {
    YDParametricObj o(outlet);
    o.SetParamString("Nozzle Model", TXString("R5-180 own"));
    o.SetParamString("Symbol Name", TXString("SavedHead"));
  });
  EXPECT_GE(ydhost::EditShapePane(*host, id, kSaveInCatalog, u"", &error), 0) << error;
  EXPECT_EQ(ProfileSymbol(outlet), "SavedHead");
}

