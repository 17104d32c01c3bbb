// The outlet tool's pick-up action: a click on an outlet gives the tool's
// default record that outlet's parameters and places nothing; the outlets
// placed afterwards start from them. Arrays: the clicks give the path of the
// placement, mass create the path of the object under the click.
#include <algorithm>
#include <sstream>
#include <cmath>
#include <string>

#include "CalcFixture.h"
#include "data/DataOutlet.h"
#include "data/ObjConnected.h"
#include "tools/StoredParamProvider.h"
#include "ydfc/math/YDTransformMatrix.h"
#include "ydfc/objects/YDObject.h"
#include "outlet/OutletArray.h"
#include "outlet/OutletCursorHandles.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydhost/CustomBars.h"
#include "ydhost/DataBarEvents.h"
#include "ydhost/Document.h"
#include "ydhost/Providers.h"
#include "ydhost/Session.h"
#include "ydhost/UIToolState.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"

namespace {

using sprinkler_tests::CalcTest;
using namespace Irrigation;
using YDFC::YDObjects::YDParametricObj;

// The drag's preview with the host's cursor at a point of the outlet's own
// frame: the record takes the cursor from the host.
bool PreviewAt(ydhost::Host& host, Data::CDataOutlet& record, KDObjectHandle outlet, int32_t id,
               const YDFC::Math::YDPoint2D& local) {
  YDFC::Math::YDTransformMatrix m;
  YDFC::YDObjects::YDObject(outlet).GetEntityMatrix(m);
  const YDFC::Math::YDPoint2D world = m.TransformPoint2D(local);
  ydhost::ToolState::Of(host).SetCurrentPoint(WorldPt3{world.x, world.y, 0});
  return record.ShowDragPreview(id);
}

class OutletToolTest : public CalcTest {
 protected:
  int Outlets() {
    return AsModule([&] {
      int count = 0;
      for (KDObjectHandle m = gSDK->GetFirstMemberObject(gSDK->GetFirstMemberObject(gSDK->GetDrawingHeader())); m;
           m = gSDK->GetNextObject(m))
        count += Data::GetIrrigationKind(m) == Data::kKindOutlet ? 1 : 0;
      return count;
    });
  }
  std::vector<KDObjectHandle> AllOutlets() {
    return AsModule([&] {
      std::vector<KDObjectHandle> out;
      for (KDObjectHandle m = gSDK->GetFirstMemberObject(gSDK->GetFirstMemberObject(gSDK->GetDrawingHeader())); m;
           m = gSDK->GetNextObject(m))
        if (Data::GetIrrigationKind(m) == Data::kKindOutlet) out.push_back(m);
      return out;
    });
  }
  YDFC::Math::YDPoint2D At(KDObjectHandle h) {
    return AsModule([&] {
      const auto p = Data::CObjConnected(h).GetConnectionPoint(true);
      return YDFC::Math::YDPoint2D(p.x, p.y);
    });
  }
  bool OutletAt(double x, double y) {
    for (KDObjectHandle o : AllOutlets())
      if (At(o).DistanceTo(YDFC::Math::YDPoint2D(x, y)) < 1e-6) return true;
    return false;
  }
  void ArrayMode(int32_t mode, double value) {
    AsModule([&] {
      Units().GetArrayMode();
      Units().SetArrayMode(mode);
      Units().SetArrayModeValue(mode, value);
    });
  }
  // The outlet tool with an action and a placement (both 0-based).
  KDObjectHandle Place(int32_t action, int32_t placement, const std::vector<std::pair<double, double>>& clicks) {
    EXPECT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
    Tool().Mode(1, action + 1);
    Tool().Mode(3, placement + 1);
    // A manual arc.
    Tool().Mode(4, 1);
    Tool().Mode(5, 1);
    for (auto [x, y] : clicks) Tool().Click(WorldPt3{x, y, 0});
    KDObjectHandle made = nullptr;
    Tool().Complete(&made);
    Tool().End();
    return made;
  }
  // The outlet's rotation in degrees, [0, 360).
  double Rotation(KDObjectHandle h) {
    return AsModule([&] {
      YDFC::Math::YDTransformMatrix m;
      YDFC::YDObjects::YDObject(h).GetEntityMatrix(m);
      const auto u = m.GetUVector();
      const double a = std::atan2(u.y, u.x) * 180 / M_PI;
      return a < -1e-9 ? a + 360 : std::fabs(a) < 1e-9 ? 0.0 : a;
    });
  }
  std::string Text(KDObjectHandle h, const char* name) {
    return AsModule([&] { return YDParametricObj(h).GetParamString(name).GetStdString(); });
  }
  // The items of a mode-bar group (1-based as the host counts).
  std::vector<std::string> Items(size_t group) {
    std::vector<std::string> out;
    if (group < 1 || group > Tool().modeBar.size()) return out;
    for (const auto& item : Tool().modeBar[group - 1].items) out.push_back(ydhost::ToUtf8(item));
    return out;
  }
  void OffsetAlongSpray(double v) {
    AsModule([&] {
      Units().GetOffsetAlongSprayDirection();
      Units().SetOffsetAlongSprayDirection(v);
    });
  }
  // The outlet tool with the radius and arc pull-downs chosen (1-based).
  KDObjectHandle PlaceWith(int32_t radius, int32_t arc, const std::vector<std::pair<double, double>>& clicks) {
    EXPECT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
    EXPECT_EQ(Tool().Mode(4, radius), 0);
    EXPECT_EQ(Tool().Mode(5, arc), 0);
    for (auto [x, y] : clicks) Tool().Click(WorldPt3{x, y, 0});
    KDObjectHandle made = nullptr;
    Tool().Complete(&made);
    Tool().End();
    return made;
  }
  double Default(const char* name) {
    return AsModule([&] {
      // The default record is a format record: read as the module reads it.
      return Tools::CStoredParamProvider(JD_DefineCustomObject(gHostCallBack, TXString("IrrigationOutlet"), 0))
          .GetReal(name);
    });
  }
};

TEST_F(OutletToolTest, PickUpCopiesTheOutletIntoTheDefaults) {
  KDObjectHandle first = UseTool(u"IrrigationOutletTool", {{1000, 1000}});
  ASSERT_TRUE(first);
  Set(first, "Flow", 17);
  Set(first, "Input Pressure", 230);
  ASSERT_NE(Default("Flow"), 17);
  ASSERT_EQ(Outlets(), 1);

  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
  Tool().Mode(1, 2);  // pick up
  Tool().Click(WorldPt3{1000, 1000, 0});
  KDObjectHandle made = nullptr;
  Tool().Complete(&made);
  EXPECT_EQ(made, nullptr);
  EXPECT_EQ(Outlets(), 1);
  EXPECT_DOUBLE_EQ(Default("Flow"), 17);
  EXPECT_DOUBLE_EQ(Default("Input Pressure"), 230);
  // The action is back to inserting: the next click places an outlet with
  // the picked values.
  Tool().Click(WorldPt3{5000, 1000, 0});
  Tool().Complete(&made);
  Tool().End();
  ASSERT_TRUE(made);
  EXPECT_EQ(Outlets(), 2);
  EXPECT_DOUBLE_EQ(Real(made, "Flow"), 17);
  EXPECT_DOUBLE_EQ(Real(made, "Input Pressure"), 230);

  // A pick on empty ground changes nothing.
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
  Set(made, "Flow", 3);
  Tool().Mode(1, 2);
  Tool().Click(WorldPt3{30000, 30000, 0});
  Tool().Complete(&made);
  Tool().End();
  EXPECT_EQ(Outlets(), 2);
  EXPECT_DOUBLE_EQ(Default("Flow"), 17);
}

// Of two stacked outlets, pick up takes the one on top.
TEST_F(OutletToolTest, PickUpTakesTheTopmostOutlet) {
  KDObjectHandle lower = UseTool(u"IrrigationOutletTool", {{1000, 1000}});
  KDObjectHandle upper = UseTool(u"IrrigationOutletTool", {{1000, 1000}});
  ASSERT_TRUE(lower && upper);
  Set(lower, "Flow", 11);
  Set(upper, "Flow", 23);
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
  Tool().Mode(1, 2);  // pick up
  Tool().Click(WorldPt3{1000, 1000, 0});
  KDObjectHandle made = nullptr;
  Tool().Complete(&made);
  Tool().End();
  EXPECT_DOUBLE_EQ(Default("Flow"), 23);
  // Hovering in pick up shows the outlet a click would take.
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
  Tool().Mode(1, 2);
  Tool().Move(WorldPt3{1000, 1000, 0});
  Yardlow::Extension::ToolMessage moved(101);
  Tool().Send(moved);
  const std::vector<ydhost::ObjectId> lit = Highlighted();
  Tool().End();
  EXPECT_EQ(lit, (std::vector<ydhost::ObjectId>{ydhost::Document::IdOf(upper)}));
}

// The help line names the action and the pop-up, the placements and the two
// pull-downs wait while the tool picks up; a pick up hands the mode bar back
// to the action before it.
TEST_F(OutletToolTest, TheHelpLineAndTheModeBarGroupsFollowTheAction) {
  KDObjectHandle first = UseTool(u"IrrigationOutletTool", {{1000, 1000}});
  ASSERT_TRUE(first);
  auto interaction = [&] {
    std::ostringstream out;
    ydhost::Session session(*host, out, "", "");
    session.RunLine("interaction");
    return out.str();
  };
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
  std::string log = interaction();
  EXPECT_NE(log.rfind("tool help Insert"), std::string::npos) << log;
  // Host groups count from 1: the pop-up is 2, the pull-downs 4 and 5.
  for (int group : {2, 3, 4, 5})
    EXPECT_NE(log.rfind("mode bar group " + std::to_string(group) + " on"), std::string::npos) << group;
  Tool().Mode(1, 2);  // pick up
  log = interaction();
  EXPECT_GT(log.rfind("tool help Pick up"), log.rfind("tool help Insert")) << log;
  for (int group : {2, 3, 4, 5}) {
    const std::string g = "mode bar group " + std::to_string(group);
    EXPECT_GT(log.rfind(g + " off"), log.rfind(g + " on")) << log;
  }
  Tool().Click(WorldPt3{1000, 1000, 0});
  KDObjectHandle made = nullptr;
  Tool().Complete(&made);
  EXPECT_EQ(made, nullptr);
  log = interaction();
  EXPECT_GT(log.rfind("tool help Insert"), log.rfind("tool help Pick up")) << log;
  for (int group : {2, 3, 4, 5}) {
    const std::string g = "mode bar group " + std::to_string(group);
    EXPECT_GT(log.rfind(g + " on"), log.rfind(g + " off")) << log;
  }
  EXPECT_EQ(Tool().modeBar[0].value, 1);
  Tool().End();
}

// At the vertices of the clicked path, and by count along it (three over
// 6 m: every 3 m from the first click). The first three clicks draw the
// manual arc (centre, radius and start, sweep); the path is the first click
// and the clicks after them.
TEST_F(OutletToolTest, ArraysFollowTheClickedPath) {
  ASSERT_TRUE(Place(0, 1, {{0, 0}, {2000, 0}, {0, 2000}, {4000, 0}, {4000, 3000}}));
  EXPECT_EQ(Outlets(), 3);
  EXPECT_TRUE(OutletAt(0, 0));
  EXPECT_TRUE(OutletAt(4000, 0));
  EXPECT_TRUE(OutletAt(4000, 3000));
  // The clicks that drew the coverage place nothing.
  EXPECT_FALSE(OutletAt(2000, 0));
  EXPECT_FALSE(OutletAt(0, 2000));
  ArrayMode(4, 3);
  ASSERT_TRUE(Place(0, 2, {{0, 10000}, {2000, 10000}, {0, 12000}, {6000, 10000}}));
  EXPECT_EQ(Outlets(), 6);
  for (double x : {0.0, 3000.0, 6000.0}) EXPECT_TRUE(OutletAt(x, 10000)) << x;
  // Single placement ignores further clicks.
  ASSERT_TRUE(Place(0, 0, {{0, 20000}, {2000, 20000}, {0, 22000}, {5000, 20000}}));
  EXPECT_EQ(Outlets(), 7);
  // A path with no click after the coverage's: the outlet alone.
  ASSERT_TRUE(Place(0, 2, {{0, 30000}, {2000, 30000}, {0, 32000}}));
  EXPECT_EQ(Outlets(), 8);
}

// The first outlet joins the main it is clicked on; a copy away from every
// pipe keeps no list of the first outlet's, and a copy landing on the main
// joins it there.
// An outlet clicked just beside a pipe is joined where it meets the pipe,
// and its coverage leaves it standing there, not at the click.
TEST_F(OutletToolTest, AnOutletJoinedOnPlacementStaysOnTheJoint) {
  KDObjectHandle main = UseTool(u"IrrigationPipeTool", {{0, 0}, {8000, 0}}, 1);
  ASSERT_TRUE(main);
  KDObjectHandle made = Place(0, 0, {{4000, 2}, {4000, 1000}, {3000, 2}});
  ASSERT_TRUE(made);
  const YDFC::Math::YDPoint2D at = AsModule([&] {
    YDFC::Math::YDTransformMatrix m;
    YDFC::YDObjects::YDObject(made).GetEntityMatrix(m);
    return YDFC::Math::YDPoint2D(m.GetOffset().x, m.GetOffset().y);
  });
  EXPECT_NEAR(at.x, 4000, 1e-6);
  EXPECT_NEAR(at.y, 0, 1e-6);
  const bool joined = AsModule([&] { return !Data::CObjConnected(made).GetConnections(true).empty(); });
  EXPECT_TRUE(joined);
}

TEST_F(OutletToolTest, ArrayCopiesJoinWhereTheyLand) {
  KDObjectHandle main = UseTool(u"IrrigationPipeTool", {{0, 0}, {8000, 0}}, 1);
  ASSERT_TRUE(main);
  KDObjectHandle first = Place(0, 1, {{4000, 0}, {4000, 1000}, {3000, 0}, {4000, -5000}, {2000, 0}});
  ASSERT_TRUE(first);
  ASSERT_EQ(Outlets(), 3);
  // The copies take the first outlet's place in the stacking order, each
  // directly in front of it.
  EXPECT_EQ(AllOutlets().front(), first);
  auto lists = [&](KDObjectHandle h) {
    return AsModule([&] {
      Data::CObjConnected o(h);
      std::vector<int32_t> all = o.GetConnections(true);
      for (int32_t i : o.GetConnections(false)) all.push_back(i);
      return all;
    });
  };
  EXPECT_FALSE(lists(first).empty());
  for (KDObjectHandle o : AllOutlets()) {
    if (o == first) continue;
    if (At(o).DistanceTo(YDFC::Math::YDPoint2D(4000, -5000)) < 1e-6) {
      EXPECT_TRUE(lists(o).empty());
    } else {
      ASSERT_NEAR(At(o).x, 2000, 1e-6);
      const std::vector<int32_t> joined = lists(o);
      ASSERT_FALSE(joined.empty());
      const int32_t self = AsModule([&] { return gSDK->GetObjectInternalIndex(o); });
      for (int32_t i : joined) {
        const std::vector<int32_t> back = lists(AsModule([&] { return gSDK->GetObjectByIndex(i); }));
        EXPECT_NE(std::find(back.begin(), back.end(), self), back.end());
      }
    }
  }
}

// Mass create over a 6 m x 4 m polygon, fixed 3 m grid through the clicked
// corner: six outlets on or inside it; on an outlet it applies the defaults.
TEST_F(OutletToolTest, MassCreateFillsTheObjectUnderTheClick) {
  ASSERT_EQ(Say("poly area 0 0 6000 0 6000 4000 0 4000"), 0);
  ArrayMode(1, 3000);
  ASSERT_TRUE(Place(2, 3, {{0, 0}}));
  EXPECT_EQ(Outlets(), 6);
  for (double x : {0.0, 3000.0, 6000.0})
    for (double y : {0.0, 3000.0}) EXPECT_TRUE(OutletAt(x, y)) << x << "," << y;
  // Nothing under the click: nothing made.
  EXPECT_FALSE(Place(2, 3, {{50000, 50000}}));
  EXPECT_EQ(Outlets(), 6);
  // On an outlet: the defaults go onto it.
  KDObjectHandle one = AllOutlets().front();
  Set(one, "Flow", 3);
  ASSERT_NE(Default("Flow"), 3);
  EXPECT_FALSE(Place(2, 3, {{At(one).x, At(one).y}}));
  EXPECT_EQ(Outlets(), 6);
  EXPECT_DOUBLE_EQ(Real(one, "Flow"), Default("Flow"));
  // An area drawn over an outlet is the object under the cursor there: it
  // is filled.
  ASSERT_TRUE(Place(0, 0, {{40000, 0}, {44000, 0}, {40000, 3000}}));
  ASSERT_EQ(Outlets(), 7);
  ASSERT_EQ(Say("poly area 40000 0 46000 0 46000 4000 40000 4000"), 0);
  EXPECT_TRUE(Place(2, 3, {{40000, 0}}));
  EXPECT_EQ(Outlets(), 13);
}

// A reset keeps the radius last drawn: outlets mass created after a drawn
// arc are full circles of its radius.
TEST_F(OutletToolTest, MassCreateAfterADrawnArcKeepsItsRadius) {
  ASSERT_EQ(Say("poly area 0 0 6000 0 6000 4000 0 4000"), 0);
  ArrayMode(1, 3000);
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
  Tool().Mode(4, 1);
  Tool().Mode(5, 1);
  for (auto [x, y] : std::vector<std::pair<double, double>>{{20000, 0}, {22500, 0}, {20000, 2500}})
    Tool().Click(WorldPt3{x, y, 0});
  KDObjectHandle drawn = nullptr;
  Tool().Complete(&drawn);
  ASSERT_TRUE(drawn);
  EXPECT_NEAR(Real(drawn, "Radius"), 2.5, 1e-9);
  Tool().Mode(1, 3);  // mass create
  Tool().Click(WorldPt3{0, 0, 0});
  KDObjectHandle made = nullptr;
  Tool().Complete(&made);
  Tool().End();
  ASSERT_TRUE(made);
  EXPECT_EQ(Outlets(), 7);
  for (KDObjectHandle o : AllOutlets()) {
    if (o == drawn) continue;
    EXPECT_NEAR(Real(o, "Radius"), 2.5, 1e-9);
    EXPECT_NEAR(Real(o, "Nozzle Arc"), 360, 1e-9) << At(o).x;
  }
}

// Mass create on an outlet after a pick up: the outlet takes the picked
// outlet's turn with the defaults.
TEST_F(OutletToolTest, MassCreateOnAnOutletTakesThePickedTurn) {
  KDObjectHandle turned = Place(0, 0, {{0, 0}, {0, 4000}, {-3000, 0}});  // starts north: 90 degrees
  ASSERT_TRUE(turned);
  ASSERT_NEAR(Rotation(turned), 90, 1e-9);
  KDObjectHandle plain = Place(0, 0, {{20000, 0}, {24000, 0}, {20000, 3000}});
  ASSERT_TRUE(plain);
  ASSERT_NEAR(Rotation(plain), 0, 1e-9);
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
  Tool().Mode(1, 2);  // pick up the turned one
  Tool().Click(WorldPt3{0, 0, 0});
  KDObjectHandle none = nullptr;
  Tool().Complete(&none);
  Tool().Mode(1, 3);  // mass create on the plain one
  Tool().Click(WorldPt3{20000, 0, 0});
  Tool().Complete(&none);
  Tool().End();
  EXPECT_EQ(none, nullptr);
  EXPECT_NEAR(Rotation(plain), 90, 1e-9);
  EXPECT_NEAR(At(plain).DistanceTo(YDFC::Math::YDPoint2D(20000, 0)), 0, 1e-9);
}

// A manual arc by three clicks: centre, radius and start direction, sweep.
// The sweep runs counter-clockwise unless the third click lies ahead of the
// centre on the right of the start ray; less than a degree either way is the
// full circle. A clockwise arc turns the outlet to where it ends.
TEST_F(OutletToolTest, ManualArcFromThreeClicks) {
  struct Case {
    double x2, y2, x3, y3;
    double radius, arc, rotation;
  } cases[] = {
      {4000, 0, 0, 5000, 4, 90, 0},          // a quarter, counter-clockwise
      {4000, 0, -3000, 0, 4, 180, 0},        // half
      {4000, 0, 0, -5000, 4, 270, 0},        // behind the centre: still counter-clockwise
      {4000, 0, 3000, -3000, 4, 45, 315},    // ahead, right of the ray: clockwise
      {0, 2500, -2000, 0, 2.5, 90, 90},      // start to the north
      {4000, 0, 4000, 50, 4, 360, 0},        // 0.7 degrees: a full circle
      {4000, 0, 4000, -50, 4, 360, 0},       // the same clockwise
      {4000, 0, 4000, 100, 4, 1.4320961841646465, 0},  // just past a degree stays
  };
  for (const Case& c : cases) {
    KDObjectHandle o = Place(0, 0, {{0, 0}, {c.x2, c.y2}, {c.x3, c.y3}});
    ASSERT_TRUE(o);
    EXPECT_NEAR(Real(o, "Radius"), c.radius, 1e-9) << c.x3 << "," << c.y3;
    EXPECT_NEAR(Real(o, "Nozzle Arc"), c.arc, 1e-9) << c.x3 << "," << c.y3;
    EXPECT_NEAR(Rotation(o), c.rotation, 1e-9) << c.x3 << "," << c.y3;
    EXPECT_EQ(Text(o, "Nozzle Arc Pattern"), "Arc");
    EXPECT_NEAR(At(o).DistanceTo(YDFC::Math::YDPoint2D(0, 0)), 0, 1e-9);
  }
  // Fewer clicks than the coverage needs: what they defined is written, the
  // full circle of the default radius before any radius is drawn.
  KDObjectHandle one = Place(0, 0, {{9000, 0}});
  ASSERT_TRUE(one);
  EXPECT_NEAR(Real(one, "Radius"), 0.1524, 1e-9);
  EXPECT_NEAR(Real(one, "Nozzle Arc"), 360, 1e-9);
  EXPECT_DOUBLE_EQ(Rotation(one), 0);
}

// The radius pull-down offers a manual arc and a manual strip; the arc list
// follows it: the manual entry for an arc, the five strip patterns for a
// strip.
TEST_F(OutletToolTest, PullDownsFollowTheRadiusChoice) {
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
  ASSERT_GE(Tool().modeBar.size(), 6u);
  // Two labelled pull-downs: the label, then the entries.
  EXPECT_EQ(Tool().modeBar[3].kind, "pull-down");
  EXPECT_EQ(Items(4), (std::vector<std::string>{"Radius:", "Manual arc", "Manual strip"}));
  EXPECT_EQ(Items(5), (std::vector<std::string>{"Arc:", "Manual"}));
  Tool().Mode(4, 2);
  EXPECT_EQ(Items(5),
            (std::vector<std::string>{"Arc:", "Strip Left", "Strip Right", "Strip Side", "Strip Center", "Strip End"}));
  Tool().Mode(5, 3);
  // A pull-down holds the index of its chosen entry, from 0.
  EXPECT_EQ(Tool().modeBar[4].value, 2);
  // Back to the arc: the list shrinks to its one entry again.
  Tool().Mode(4, 1);
  EXPECT_EQ(Items(5), (std::vector<std::string>{"Arc:", "Manual"}));
  // The preferences button is the last group.
  EXPECT_EQ(Tool().modeBar[5].kind, "button");
  Tool().End();
}

// Strips: the second click gives the width (doubled for a side or centre
// strip), the third the length (doubled for a centre or end strip). A left
// strip lies left of its width edge, a right one right of it: with the
// third click on the other side the outlet moves to the far end of the edge
// and turns round, so that the strip covers the clicked side.
TEST_F(OutletToolTest, StripsFromThreeClicks) {
  struct Case {
    int32_t pattern;  // 1-based entry of the arc list
    double x3, y3;
    const char* name;
    double width, length, x, y, rotation;
  } cases[] = {
      {1, 2000, 10000, "Strip Left", 4, 10, 0, 0, 0},       // left of the edge: as drawn
      {1, 2000, -10000, "Strip Left", 4, 10, 4000, 0, 180},  // right: from the far end
      {2, 2000, -10000, "Strip Right", 4, 10, 0, 0, 180},    // right of the edge: as drawn
      {2, 2000, 10000, "Strip Right", 4, 10, 4000, 0, 0},    // left: from the far end
      {3, 0, 10000, "Strip Side", 8, 10, 0, 0, 0},
      {3, 0, -10000, "Strip Side", 8, 10, 0, 0, 180},
      {4, 0, 5000, "Strip Center", 8, 10, 0, 0, 0},
      {5, 0, 5000, "Strip End", 4, 10, 0, 0, 0},
  };
  for (const Case& c : cases) {
    KDObjectHandle o = PlaceWith(2, c.pattern, {{0, 0}, {4000, 0}, {c.x3, c.y3}});
    ASSERT_TRUE(o);
    EXPECT_EQ(Text(o, "Nozzle Arc Pattern"), c.name);
    EXPECT_NEAR(Real(o, "Radius"), c.width, 1e-9) << c.name << " " << c.y3;
    EXPECT_NEAR(Real(o, "Radius2"), c.length, 1e-9) << c.name << " " << c.y3;
    EXPECT_NEAR(At(o).x, c.x, 1e-9) << c.name << " " << c.y3;
    EXPECT_NEAR(At(o).y, c.y, 1e-9) << c.name << " " << c.y3;
    EXPECT_NEAR(Rotation(o), c.rotation, 1e-9) << c.name << " " << c.y3;
  }
}

// The offset along the spray: an arc's outlet moves from the click towards
// the arc's middle by t / sin(sweep / 2), a strip's along its perpendicular
// by t; a full circle stays. Copies of an array keep the orientation and the
// offset.
TEST_F(OutletToolTest, OffsetAlongTheSprayAndTurnedCopies) {
  OffsetAlongSpray(500);
  KDObjectHandle quarter = Place(0, 0, {{0, 0}, {4000, 0}, {0, 4000}});
  ASSERT_TRUE(quarter);
  EXPECT_NEAR(At(quarter).x, 500, 1e-9);
  EXPECT_NEAR(At(quarter).y, 500, 1e-9);
  // Start north; the cursor passes ahead of the centre on the right of the
  // start ray, so the sweep runs clockwise, and stays so when the click
  // lands due east: the outlet is turned to the east and sprays north-east.
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
  Tool().Click(WorldPt3{10000, 0, 0});
  Tool().Click(WorldPt3{10000, 4000, 0});
  Tool().Move(WorldPt3{12000, 3000, 0});
  Yardlow::Extension::ToolMessage moved(101);
  Tool().Send(moved);
  Tool().Click(WorldPt3{14000, 0, 0});
  KDObjectHandle half = nullptr;
  Tool().Complete(&half);
  Tool().End();
  ASSERT_TRUE(half);
  EXPECT_NEAR(Rotation(half), 0, 1e-9);
  EXPECT_NEAR(Real(half, "Nozzle Arc"), 90, 1e-9);
  EXPECT_NEAR(At(half).x, 10500, 1e-9);
  EXPECT_NEAR(At(half).y, 500, 1e-9);
  KDObjectHandle circle = Place(0, 0, {{20000, 0}, {24000, 0}, {24000, 10}});
  ASSERT_TRUE(circle);
  EXPECT_NEAR(At(circle).x, 20000, 1e-9);
  EXPECT_NEAR(At(circle).y, 0, 1e-9);
  KDObjectHandle strip = PlaceWith(2, 1, {{30000, 0}, {34000, 0}, {32000, 10000}});
  ASSERT_TRUE(strip);
  EXPECT_NEAR(At(strip).x, 30000, 1e-9);
  EXPECT_NEAR(At(strip).y, 500, 1e-9);

  // Vertices of a path, a quarter arc starting north: every copy turned by
  // 90 degrees and set back towards north-west.
  OffsetAlongSpray(0);
  const size_t before = AllOutlets().size();
  ASSERT_TRUE(Place(0, 1, {{0, 50000}, {0, 54000}, {-4000, 50000}, {6000, 50000}, {6000, 56000}}));
  std::vector<KDObjectHandle> all = AllOutlets();
  ASSERT_EQ(all.size(), before + 3);
  for (size_t i = before; i < all.size(); ++i) EXPECT_NEAR(Rotation(all[i]), 90, 1e-9);
  EXPECT_TRUE(OutletAt(6000, 56000));
}

// While the coverage is drawn the cursor stands in for the next click: an
// arc with its two radial lines, or the strip's outline.
TEST_F(OutletToolTest, PreviewsTheCoverageBeingDrawn) {
  auto previewed = [&](const std::vector<std::pair<double, double>>& clicks, double x, double y, int32_t radius) {
    EXPECT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
    Tool().Mode(4, radius);
    for (auto [cx, cy] : clicks) Tool().Click(WorldPt3{cx, cy, 0});
    Tool().Move(WorldPt3{x, y, 0});
    Yardlow::Extension::ToolMessage moved(101);
    Tool().Send(moved);
    std::vector<std::string> shown;
    const auto& feedback = ydhost::ToolState::Of(*host).feedback;
    for (const auto& f : feedback) {
      if (f.op == "feedback clear") shown.clear();
      else shown.push_back(f.op.substr(0, f.op.rfind(' ')));
    }
    Tool().End();
    return shown;
  };
  // Centre and radius clicked, the cursor a quarter round: one arc, two lines.
  EXPECT_EQ(previewed({{0, 0}, {4000, 0}}, 0, 3000, 1),
            (std::vector<std::string>{"feedback 6", "feedback 2", "feedback 2"}));
  // Only the centre: a full circle to the cursor.
  EXPECT_EQ(previewed({{0, 0}}, 3000, 0, 1), (std::vector<std::string>{"feedback 6"}));
  // A strip with its width clicked: its rectangle.
  EXPECT_EQ(previewed({{0, 0}, {4000, 0}}, 2000, 3000, 2), (std::vector<std::string>{"feedback 21"}));

  // A click shows the clicks so far as one outline until the cursor moves.
  EXPECT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
  Tool().Mode(4, 1);
  for (auto [cx, cy] : std::vector<std::pair<double, double>>{{1000, 500}, {5000, 500}, {1000, 4500}})
    Tool().Click(WorldPt3{cx, cy, 0});
  std::vector<ydhost::UIFeedback> shown;
  for (const auto& f : ydhost::ToolState::Of(*host).feedback) {
    if (f.op == "feedback clear") shown.clear();
    else shown.push_back(f);
  }
  Tool().End();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].op.substr(0, shown[0].op.rfind(' ')), "feedback 21");
  const YDFC::Math::YDPolygon2D outline = AsModule([&] {
    YDFC::Math::YDPolygon2D p;
    if (shown[0].object) YDFC::YDObjects::YDPolygon2DObj(shown[0].object).GetPolygon(p);
    return p;
  });
  const double expected[][2] = {{1000, 500}, {5000, 500}, {1000, 4500}};
  ASSERT_EQ(outline.GetVertexCount(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(outline.GetVertexAt(i).x, expected[i][0], 1e-9) << i;
    EXPECT_NEAR(outline.GetVertexAt(i).y, expected[i][1], 1e-9) << i;
  }
}

// With a catalogue nozzle in the defaults (rotors of one series) the radius
// pull-down lists the series' radii after the manual entry, and the arc
// pull-down the arcs of the chosen radius. A catalogue radius with its full
// circle is placed by one click; with a fixed arc the second click gives the
// bisector. The chosen catalogue row goes onto the new outlet.
class OutletCatalogueToolTest : public OutletToolTest {
 protected:
  void SetUp() override {
    SprinklerTest::SetUp();
    catalogues = true;
    SetAsync(false);
    AsModule([] {
      Tools::CStoredParamProvider d(JD_DefineCustomObject(gHostCallBack, TXString("IrrigationOutlet"), 0));
      d.SetText("Type", TXString("Rotor"));
      d.SetText("Nozzle Manufacturer", TXString("Acme"));
      d.SetText("Nozzle Series", TXString("R5"));
    });
  }
};

TEST_F(OutletCatalogueToolTest, CatalogueChoicesSetTheClicksAndTheNozzle) {
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
  EXPECT_EQ(Items(4), (std::vector<std::string>{"Radius:", "Manual", "3.7 m", "4.6 m", "5.5 m"}));
  Tool().Mode(4, 4);
  const std::vector<std::string> arcs = Items(5);
  ASSERT_EQ(arcs.size(), 3u);  // the label, the manual entry and 360
  EXPECT_EQ(arcs[1], "Manual");
  Tool().End();

  KDObjectHandle circle = PlaceWith(4, 2, {{0, 0}});
  ASSERT_TRUE(circle);
  EXPECT_EQ(Text(circle, "Nozzle Model"), "R5-360");
  EXPECT_NEAR(Real(circle, "Nozzle Arc"), 360, 1e-9);
  EXPECT_NEAR(Real(circle, "Radius"), 5.5, 1e-9);

  // 3.7 m with its 90 degrees: the second click, due north, is the
  // bisector; the radius stays the catalogue's however far the click.
  KDObjectHandle quarter = PlaceWith(2, 2, {{10000, 0}, {10000, 1000}});
  ASSERT_TRUE(quarter);
  EXPECT_EQ(Text(quarter, "Nozzle Model"), "R5-90");
  EXPECT_NEAR(Real(quarter, "Nozzle Arc"), 90, 1e-9);
  EXPECT_NEAR(Real(quarter, "Radius"), 3.7, 1e-9);
  EXPECT_NEAR(Rotation(quarter), 45, 1e-9);

  // The manual arc snaps a drawn radius to the nearest catalogue radius.
  KDObjectHandle manual = PlaceWith(1, 1, {{20000, 0}, {24500, 0}, {20000, 4000}});
  ASSERT_TRUE(manual);
  EXPECT_NEAR(Real(manual, "Nozzle Arc"), 90, 1e-9);
  EXPECT_NEAR(Real(manual, "Radius"), 4.6, 1e-9);
}

// A fixed catalogue arc offered at two radii: the drawn distance snaps to the
// radius of the arc nearest it, whichever radius the pull-down shows.
TEST_F(OutletCatalogueToolTest, AFixedArcSnapsTheDistanceToItsRadii) {
  AsModule([] {
    Tools::CStoredParamProvider(JD_DefineCustomObject(gHostCallBack, TXString("IrrigationOutlet"), 0))
        .SetText("Nozzle Series", TXString("R7"));
  });
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
  ASSERT_EQ(Items(4), (std::vector<std::string>{"Radius:", "Manual", "3 m", "6 m"}));
  Tool().End();
  // 3 m with its 90 degrees, the bisector drawn 5.5 m long.
  KDObjectHandle far = PlaceWith(2, 2, {{0, 0}, {0, 5500}});
  ASSERT_TRUE(far);
  EXPECT_NEAR(Real(far, "Radius"), 6, 1e-9);
  EXPECT_NEAR(Real(far, "Nozzle Arc"), 90, 1e-9);
  KDObjectHandle near = PlaceWith(3, 2, {{10000, 0}, {10000, 2500}});
  ASSERT_TRUE(near);
  EXPECT_NEAR(Real(near, "Radius"), 3, 1e-9);
}

// The status the host asks for while clicking: 5 before the first click, 8
// once the clicks the coverage needs are in (a manual arc: three), 6 in
// between; with a path placement 6 until a click past the coverage's.
TEST_F(OutletToolTest, StatusFollowsTheClicksTheCoverageNeeds) {
  auto status = [&](int32_t code) {
    Yardlow::Extension::ToolMessage ask(code);
    return Tool().Send(ask);
  };
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
  EXPECT_EQ(status(105), 5);
  Tool().Click(WorldPt3{0, 0, 0});
  EXPECT_EQ(status(105), 6);
  EXPECT_EQ(status(102), 6);  // one point: declined
  Tool().Click(WorldPt3{3000, 0, 0});
  EXPECT_EQ(status(105), 6);
  EXPECT_EQ(status(102), 8);
  Tool().Click(WorldPt3{0, 3000, 0});
  EXPECT_EQ(status(105), 8);
  Tool().End();

  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
  Tool().Mode(3, 3);  // along a path
  for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {3000, 0}, {0, 3000}}) Tool().Click(WorldPt3{x, y, 0});
  EXPECT_EQ(status(105), 6);
  Tool().Click(WorldPt3{9000, 0, 0});
  // From here on the status provider's own answer.
  ydhost::ToolState::Of(*host).status[644] = 42;
  EXPECT_EQ(status(105), 42);
  Tool().End();

  // An emitter has no coverage to draw: with the single placement one click
  // is all it needs, inserting or filling the path under the click.
  AsModule([] {
    Tools::CStoredParamProvider(JD_DefineCustomObject(gHostCallBack, TXString("IrrigationOutlet"), 0))
        .SetText("Type", TXString("Emitter"));
  });
  ASSERT_EQ(Say("poly area 20000 0 26000 0 26000 4000 20000 4000"), 0);
  for (int32_t action : {1, 3}) {
    ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
    Tool().Mode(1, action);
    Tool().Mode(3, 1);  // single
    EXPECT_EQ(status(105), 5) << action;
    // The cursor over the area first: mass create finds its path there.
    Tool().Move(WorldPt3{20000, 0, 0});
    Yardlow::Extension::ToolMessage moved(101);
    Tool().Send(moved);
    Tool().Click(WorldPt3{20000, 0, 0});
    EXPECT_EQ(status(105), 8) << action;
    if (action == 1) {
      Tool().Mode(3, 2);  // inserting at a path's vertices: a second click
      EXPECT_EQ(status(105), 6);
    }
    Tool().End();
  }
}

// A new emitter gets its coverage written too: the full circle, and the
// input pressure its nozzle recommends.
TEST_F(OutletToolTest, ANewEmitterGetsItsCoverageWritten) {
  AsModule([] {
    Tools::CStoredParamProvider d(JD_DefineCustomObject(gHostCallBack, TXString("IrrigationOutlet"), 0));
    d.SetText("Type", TXString("Emitter"));
    d.SetText("Nozzle Arc", TXString("90"));
    d.SetText("Nozzle Recom Pressure", TXString("150"));
    d.SetText("Input Pressure", TXString("50"));
  });
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
  Tool().Click(WorldPt3{2000, 1000, 0});
  KDObjectHandle made = nullptr;
  Tool().Complete(&made);
  Tool().End();
  ASSERT_TRUE(made);
  EXPECT_NEAR(Real(made, "Nozzle Arc"), 360, 1e-9);
  EXPECT_NEAR(Real(made, "Input Pressure"), Real(made, "Nozzle Recom Pressure"), 1e-9);
  EXPECT_GT(std::fabs(Real(made, "Input Pressure") - 50), 1);
  EXPECT_NEAR(At(made).DistanceTo(YDFC::Math::YDPoint2D(2000, 1000)), 0, 1e-6);
}

// An emitter along a path needs two clicks before the path: the path runs
// from the first click through the clicks after the second, so the second
// click is no vertex of it.
TEST_F(OutletToolTest, AnEmittersArrayPathSkipsItsSecondClick) {
  AsModule([] {
    Tools::CStoredParamProvider(JD_DefineCustomObject(gHostCallBack, TXString("IrrigationOutlet"), 0))
        .SetText("Type", TXString("Emitter"));
  });
  ArrayMode(1, 2000);  // fixed distance
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
  Tool().Mode(3, 3);  // along a path
  for (auto [x, y] : std::vector<std::pair<double, double>>{{0, 0}, {0, 5000}, {6000, 0}})
    Tool().Click(WorldPt3{x, y, 0});
  KDObjectHandle made = nullptr;
  Tool().Complete(&made);
  Tool().End();
  ASSERT_TRUE(made);
  const std::vector<KDObjectHandle> all = AllOutlets();
  ASSERT_GE(all.size(), 2u);
  for (KDObjectHandle o : all) EXPECT_NEAR(At(o).y, 0, 1e-6) << At(o).x;
}

// The data bars: values typed by the user win over the clicked ones, and a
// cleared field gives the clicked value back. A step is a click or a line
// the scripted user says to the host (a "databar" entry).
TEST_F(OutletToolTest, TypedDataBarValuesWinOverClicks) {
  struct Step {
    double x, y;
    const char* say;  // instead of the click
  };
  auto run = [&](int32_t radiusChoice, int32_t arcChoice, const std::vector<Step>& steps) {
    EXPECT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
    Tool().Mode(4, radiusChoice);
    Tool().Mode(5, arcChoice);
    for (const Step& step : steps) {
      if (step.say)
        EXPECT_EQ(Say(step.say), 0) << step.say;
      else
        Tool().Click(WorldPt3{step.x, step.y, 0});
    }
    KDObjectHandle made = nullptr;
    Tool().Complete(&made);
    Tool().End();
    return made;
  };
  struct Case {
    int32_t radiusChoice, arcChoice;
    std::vector<Step> steps;
    const char* radiusParam;
    double radius, arcOrLength, rotation;
  } cases[] = {
      // A manual arc: 4 m clicked, 2.5 m typed after the radius click.
      {1, 1, {{0, 0, nullptr}, {4000, 0, nullptr}, {0, 0, "databar type 0 2500"}, {0, 5000, nullptr}}, "Radius", 2.5, 90, 0},
      // Typed before the radius click: the typed radius still wins.
      {1, 1, {{0, 0, nullptr}, {0, 0, "databar type 0 1200"}, {4000, 0, nullptr}, {0, 5000, nullptr}}, "Radius", 1.2, 90, 0},
      // Typed and cleared: the clicked distance again.
      {1, 1, {{0, 0, nullptr}, {4000, 0, nullptr}, {0, 0, "databar type 0 2500"}, {0, 0, "databar clear 0"},
              {0, 5000, nullptr}}, "Radius", 4, 90, 0},
      // A radius of 0 or no number is refused; the clicked one stays.
      {1, 1, {{0, 0, nullptr}, {4000, 0, nullptr}, {0, 0, "databar type 0 0"}, {0, 0, "databar type 0 wide"},
              {0, 5000, nullptr}}, "Radius", 4, 90, 0},
      // Typed sweep and start angle win over the third click.
      {1, 1, {{0, 0, nullptr}, {4000, 0, nullptr}, {0, 0, "databar type 2 45"}, {0, 5000, nullptr}}, "Radius", 4, 45, 0},
      {1, 1, {{0, 0, nullptr}, {4000, 0, nullptr}, {0, 0, "databar type 1 30"}, {0, 5000, nullptr}}, "Radius", 4, 60, 30},
      // A left strip: the typed width and length (a sign is dropped) win.
      {2, 1, {{0, 0, nullptr}, {4000, 0, nullptr}, {0, 0, "databar type 0 3000"}, {0, 0, "databar type 1 -6000"},
              {2000, 10000, nullptr}}, "Radius", 3, 6, 0},
      {2, 1, {{0, 0, nullptr}, {4000, 0, nullptr}, {0, 0, "databar type 1 6000"}, {0, 0, "databar clear 1"},
              {2000, 10000, nullptr}}, "Radius", 4, 10, 0},
      // A typed length of 0 is taken as typed.
      {2, 1, {{0, 0, nullptr}, {4000, 0, nullptr}, {0, 0, "databar type 1 0"}, {2000, 10000, nullptr}}, "Radius", 4,
       0, 0},
  };
  for (const Case& c : cases) {
    const std::string what = std::string(c.steps[2].say ? c.steps[2].say : c.steps[1].say);
    KDObjectHandle o = run(c.radiusChoice, c.arcChoice, c.steps);
    ASSERT_TRUE(o) << what;
    EXPECT_NEAR(Real(o, c.radiusParam), c.radius, 1e-9) << what;
    if (c.radiusChoice == 2)
      EXPECT_NEAR(Real(o, "Radius2"), c.arcOrLength, 1e-9) << what;
    else
      EXPECT_NEAR(Real(o, "Nozzle Arc"), c.arcOrLength, 1e-9) << what;
    EXPECT_NEAR(Rotation(o), c.rotation, 1e-9) << what;
  }
  // An arc or radius entry, or the placement, chosen while the arc is drawn
  // keeps the typed radius.
  for (int32_t group : {5, 4, 3}) {
    ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
    Tool().Mode(4, 1);
    Tool().Mode(5, 1);
    Tool().Click(WorldPt3{0, 0, 0});
    EXPECT_EQ(Say("databar type 0 2500"), 0);
    Tool().Mode(group, 1);
    for (auto [x, y] : std::vector<std::pair<double, double>>{{4000, 0}, {0, 5000}}) Tool().Click(WorldPt3{x, y, 0});
    KDObjectHandle made = nullptr;
    Tool().Complete(&made);
    Tool().End();
    ASSERT_TRUE(made) << group;
    EXPECT_NEAR(Real(made, "Radius"), 2.5, 1e-9) << group;
  }
}

// Which bar is shown, its labels, and what it reads: the arc bar while the
// arc is drawn, the array bar once it is; the mode value typed into the
// array bar goes to the settings at once.
TEST_F(OutletToolTest, DataBarsFollowTheDefinition) {
  ArrayMode(Irrigation::Extensions::kArrayByCount, 2);
  auto shown = [&]() -> const ydhost::CustomBarRecord* {
    ydhost::CustomBarState& bars = ydhost::CustomBars(*host);
    auto it = bars.bars.find(bars.active);
    return it == bars.bars.end() ? nullptr : &it->second;
  };
  auto value = [&](size_t field) {
    const ydhost::CustomBarRecord* bar = shown();
    return bar && field < bar->fields.size() ? ydhost::ToUtf8(bar->fields[field].value) : std::string("-");
  };
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
  Tool().Mode(3, 3);  // along a path
  Tool().Mode(4, 1);
  Tool().Mode(5, 1);
  ASSERT_TRUE(shown());
  ASSERT_EQ(shown()->fields.size(), 3u);
  EXPECT_EQ(ydhost::ToUtf8(shown()->fields[0].label), "Radius");
  Tool().Click(WorldPt3{0, 0, 0});
  Tool().Move(WorldPt3{0, 3000, 0});
  // One point: the start is the direction to the cursor, in degrees.
  EXPECT_NEAR(std::stod(value(1)), 90, 1e-9) << value(1);
  Tool().Move(WorldPt3{-3000, -3000, 0});
  EXPECT_NEAR(std::stod(value(1)), -135, 1e-9) << value(1);
  Tool().Move(WorldPt3{0, 3000, 0});
  Tool().Click(WorldPt3{3000, 0, 0});
  EXPECT_EQ(Say("databar type 0 2000"), 0);
  EXPECT_EQ(value(0), "2000");
  EXPECT_TRUE(shown()->fields[0].locked);
  Tool().Click(WorldPt3{0, 3000, 0});
  // Drawn: the array bar with the leg's length and the count.
  ASSERT_TRUE(shown());
  ASSERT_EQ(shown()->fields.size(), 2u);
  EXPECT_EQ(ydhost::ToUtf8(shown()->fields[1].label), "Count");
  // The path's leg runs from the first click.
  Tool().Move(WorldPt3{0, 8000, 0});
  EXPECT_EQ(value(0), "8000");
  EXPECT_EQ(value(1), "2");
  EXPECT_EQ(Say("databar type 1 4"), 0);
  EXPECT_DOUBLE_EQ(AsModule([&] { return Units().GetArrayModeValue(Irrigation::Extensions::kArrayByCount); }), 4);
  EXPECT_EQ(value(1), "4");
  // After a click past the coverage's the leg runs from that click.
  Tool().Click(WorldPt3{0, 8000, 0});
  Tool().Move(WorldPt3{6000, 8000, 0});
  EXPECT_EQ(value(0), "6000");
  Tool().End();
  // Set down for good the tool leaves its bars to the host.
  EXPECT_EQ(ydhost::CustomBars(*host).bars.size(), 3u);
}

// The number of fields of the custom bar the host shows; 0 for none.
size_t ShownBarFields(ydhost::Host& host) {
  ydhost::CustomBarState& bars = ydhost::CustomBars(host);
  auto it = bars.bars.find(bars.active);
  return it == bars.bars.end() ? 0 : it->second.fields.size();
}

// A fresh set-up shows no bar: the arc bar comes with the first point. Set
// down for a while, the tool shows none; set up again, it hands every bar it
// kept back to the host, and the last one handed over is shown.
TEST_F(OutletToolTest, ASetUpShowsNoBarUntilAPointAndARestoreHandsTheKeptBarsBack) {
  auto fields = [&] { return ShownBarFields(*host); };
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
  EXPECT_EQ(ydhost::CustomBars(*host).active, 0);
  Tool().Click(WorldPt3{0, 0, 0});
  EXPECT_EQ(fields(), 3u);  // the arc bar
  Yardlow::Extension::ToolSetupMessage down(4);
  down.fRestore = 1;
  Tool().Send(down);
  EXPECT_EQ(ydhost::CustomBars(*host).active, 0);
  Yardlow::Extension::ToolSetupMessage up(3);
  up.fRestore = 1;
  Tool().Send(up);
  EXPECT_EQ(fields(), 2u);  // the array bar, handed back last
  Tool().End();
}

// The action and the preferences button keep the bar that is shown; the
// placement, the radius pull-down and a chosen definition show the bar the
// next click needs.
TEST_F(OutletToolTest, OnlyPlacementRadiusAndDefinitionResetTheBars) {
  auto fields = [&] { return ShownBarFields(*host); };
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
  Tool().Mode(4, 1);
  ASSERT_EQ(fields(), 3u);  // the arc bar
  Tool().Mode(1, 3);        // mass create
  EXPECT_EQ(fields(), 3u);
  Tool().Mode(6, 1);  // the preferences button
  EXPECT_EQ(fields(), 3u);
  Tool().Mode(3, 1);  // placement: mass create's array bar
  EXPECT_EQ(fields(), 2u);
  Tool().Mode(1, 1);  // back to insert: the array bar stays
  EXPECT_EQ(fields(), 2u);
  Tool().Mode(4, 1);  // the radius pull-down: the arc bar again
  EXPECT_EQ(fields(), 3u);
  Tool().End();
}

// Mass create shows the array bar; its mode value only for the placements
// along a line, a rectangle or a triangle.
TEST_F(OutletToolTest, TheArrayBarsModeValueFollowsThePlacement) {
  ArrayMode(Irrigation::Extensions::kArrayByCount, 2);
  auto value = [&](size_t field) {
    ydhost::CustomBarState& bars = ydhost::CustomBars(*host);
    auto it = bars.bars.find(bars.active);
    const ydhost::CustomBarRecord* bar = it == bars.bars.end() ? nullptr : &it->second;
    return bar && field < bar->fields.size() ? ydhost::ToUtf8(bar->fields[field].value) : std::string("-");
  };
  ASSERT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
  Tool().Mode(1, 3);  // mass create
  for (const auto& [placement, shown] : std::vector<std::pair<int32_t, std::string>>{
           {1, ""}, {2, ""}, {3, "2"}, {4, "2"}, {5, "2"}}) {
    SCOPED_TRACE(placement);
    Tool().Mode(3, placement);
    Tool().Move(WorldPt3{1000, 1000, 0});
    Yardlow::Extension::ToolMessage moved(101);
    Tool().Send(moved);
    EXPECT_EQ(value(1), shown);
  }
  Tool().End();
}

// A length typed into the array bar fixes the leg being drawn: the preview
// with the cursor far out is the one with the cursor at that length, until
// the field is cleared.
TEST_F(OutletToolTest, TypedArrayLengthFixesTheLeg) {
  ArrayMode(Irrigation::Extensions::kArrayFixed, 1000);
  auto previewed = [&](double y, const std::vector<std::string>& say) {
    EXPECT_TRUE(Tool().Begin(std::u16string(u"IrrigationOutletTool")));
    Tool().Mode(3, 3);  // along a path
    Tool().Mode(4, 1);
    Tool().Mode(5, 1);
    // Away from the origin, so that the leg is measured from its own start.
    for (auto [x, cy] : std::vector<std::pair<double, double>>{{5000, 0}, {8000, 0}, {5000, 3000}})
      Tool().Click(WorldPt3{x, cy, 0});
    for (const std::string& line : say) EXPECT_EQ(Say(line), 0) << line;
    Tool().Move(WorldPt3{5000, y, 0});
    Yardlow::Extension::ToolMessage moved(101);
    Tool().Send(moved);
    size_t arcs = 0;
    for (const auto& f : ydhost::ToolState::Of(*host).feedback) {
      if (f.op == "feedback clear") arcs = 0;
      else if (f.op.rfind("feedback 6", 0) == 0) ++arcs;
    }
    Tool().End();
    return arcs;
  };
  const size_t atFour = previewed(4000, {}), atTen = previewed(10000, {});
  ASSERT_GT(atTen, atFour);
  EXPECT_EQ(previewed(10000, {"databar type 0 4000"}), atFour);
  EXPECT_EQ(previewed(10000, {"databar type 0 4000", "databar clear 0"}), atTen);
  // A typed 0 leaves the leg at its start, as the cursor there does.
  EXPECT_EQ(previewed(10000, {"databar type 0 0"}), previewed(0, {}));
}

}  // namespace

namespace {

// The coverage handles of a catalogue outlet (a 90 degree R5 rotor of
// 3.7 m, turned 45 degrees at (10000, 0)): the arc's end snaps the sweep and
// radius to the family's and brings the matching nozzle; the arc's middle
// keeps the nozzle's radius for its arc; the arc's start turns the outlet;
// a radius typed into the data bar wins over the cursor.
TEST_F(OutletCatalogueToolTest, CoverageHandlesSnapToTheNozzleFamily) {
  KDObjectHandle quarter = PlaceWith(2, 2, {{10000, 0}, {10000, 1000}});
  ASSERT_TRUE(quarter);
  ASSERT_EQ(Text(quarter, "Nozzle Model"), "R5-90");
  ASSERT_NEAR(Rotation(quarter), 45, 1e-9);
  const ydhost::ObjectId id = ydhost::Document::IdOf(quarter);
  auto indexOf = [&](int32_t clientID) {
    const std::vector<ydhost::ControlPoint>* points = ydhost::ControlPoints(*host, id);
    for (size_t i = 0; points && i < points->size(); ++i)
      if ((*points)[i].placed && (*points)[i].clientID == clientID) return int32_t(i);
    return -1;
  };
  // A point at an angle in the outlet's frame, r millimetres out.
  auto at = [&](double localDegrees, double r) {
    const double a = (localDegrees + Rotation(quarter)) * M_PI / 180;
    return WorldPt3{10000 + r * std::cos(a), r * std::sin(a), 0};
  };
  std::string error;
  // The middle, dragged to 5.2 m: the family's only 90 degree radius stays.
  ASSERT_GE(indexOf(3), 0);
  ASSERT_TRUE(ydhost::DragControlPoint(*host, id, indexOf(3), at(60, 5200), &error)) << error;
  EXPECT_NEAR(Real(quarter, "Radius"), 3.7, 1e-9);
  EXPECT_NEAR(Real(quarter, "Nozzle Arc"), 90, 1e-9);
  EXPECT_NEAR(Rotation(quarter), 45, 1e-9);

  // The end, dragged to 170 degrees at 4.4 m: 180 degrees of 4.6 m, the
  // R5-180 nozzle; the outlet does not turn.
  ASSERT_GE(indexOf(2), 0);
  ASSERT_TRUE(ydhost::DragControlPoint(*host, id, indexOf(2), at(170, 4400), &error)) << error;
  EXPECT_EQ(Text(quarter, "Nozzle Model"), "R5-180");
  EXPECT_NEAR(Real(quarter, "Nozzle Arc"), 180, 1e-9);
  EXPECT_NEAR(Real(quarter, "Radius"), 4.6, 1e-9);
  EXPECT_NEAR(Rotation(quarter), 45, 1e-9);

  // The start, dragged to 30 degrees: the outlet turns by 30, keeping its
  // sweep.
  ASSERT_GE(indexOf(1), 0);
  ASSERT_TRUE(ydhost::DragControlPoint(*host, id, indexOf(1), at(30, 4600), &error)) << error;
  EXPECT_NEAR(Rotation(quarter), 75, 1e-6);
  EXPECT_NEAR(Real(quarter, "Nozzle Arc"), 180, 1e-9);

  // A radius typed into the end's data bar (its second field) wins over
  // the cursor's 3.8 m: 5.5 m, snapped with the 360 degrees of the cursor
  // almost all the way round.
  ydhost::DataBarEvents(*host).pending.push_back({Yardlow::Extension::kDataBarEventTyped, 1, u"5500"});
  ASSERT_TRUE(ydhost::DragControlPoint(*host, id, indexOf(2), at(350, 3800), &error)) << error;
  EXPECT_NEAR(Real(quarter, "Radius"), 5.5, 1e-9);
  EXPECT_EQ(Text(quarter, "Nozzle Model"), "R5-360");
}

// While the arc's end is dragged its data bar shows the values in use: the
// start of the outlet's turn as read in the drawing, the sweep and the
// radius, as the texts of an angle and of a length.
TEST_F(OutletCatalogueToolTest, TheDragsDataBarShowsItsValuesAsTexts) {
  KDObjectHandle quarter = PlaceWith(2, 2, {{10000, 0}, {10000, 1000}});
  ASSERT_TRUE(quarter);
  std::vector<std::string> shown;
  AsModule([&] {
    Data::CDataOutlet record(quarter);
    ASSERT_TRUE(record.BeginControlPointDrag(2));
    ASSERT_TRUE(PreviewAt(*host, record, quarter, 2, YDFC::Math::YDPoint2D(4400 * std::cos(170 * M_PI / 180),
                                                                  4400 * std::sin(170 * M_PI / 180))));
    record.ShowCustomBarValues(2);
    ydhost::CustomBarState& bars = ydhost::CustomBars(*host);
    auto it = bars.bars.find(bars.active);
    ASSERT_NE(it, bars.bars.end());
    for (const auto& f : it->second.fields) shown.push_back(ydhost::ToUtf8(f.label) + "=" + ydhost::ToUtf8(f.value));
    record.EndControlPointDrag();
  });
  // The host writes an angle with its degree sign, a length in millimetres.
  EXPECT_EQ(shown, (std::vector<std::string>{"Sweep=180\u00B0", "Radius=4600"}));
}

// A value typed into the data bar is the record's typed value of its kind:
// the drag takes it in place of the cursor's, stores the snapped value it
// used, and clearing the typed values lets the cursor lead again.
TEST_F(OutletCatalogueToolTest, TheDataBarWritesTheRecordsTypedValues) {
  KDObjectHandle quarter = PlaceWith(2, 2, {{10000, 0}, {10000, 1000}});
  ASSERT_TRUE(quarter);
  AsModule([&] {
    using R = Data::CDataOutlet;
    R record(quarter);
    ASSERT_TRUE(record.BeginControlPointDrag(2));
    EXPECT_TRUE(record.GetSearchContext());
    EXPECT_FALSE(record.GetArcKey()) << "the end's drag keeps no arc";
    // Every text typed is a value, an empty one too.
    record.SetCustomBarValue(2, 1, TXString(""));
    EXPECT_TRUE(record.GetTypedValue(R::kTypedRadius).set);
    EXPECT_EQ(record.GetTypedValue(R::kTypedRadius).value, 0);
    record.SetCustomBarValue(2, 1, TXString("5500"));
    EXPECT_TRUE(record.GetTypedValue(R::kTypedRadius).set);
    EXPECT_NEAR(record.GetTypedValue(R::kTypedRadius).value, 5500, 1e-9);
    EXPECT_FALSE(record.GetTypedValue(R::kTypedSweep).set);
    ASSERT_TRUE(PreviewAt(*host, record, quarter, 2, YDFC::Math::YDPoint2D(-3800, -1)));
    EXPECT_NEAR(record.GetTypedValue(R::kTypedRadius).value, 5500, 1e-9);
    EXPECT_GE(record.GetTypedValue(R::kTypedSweep).value, 180) << "the cursor's sweep, snapped";
    record.ClearTypedValues();
    EXPECT_FALSE(record.GetTypedValue(R::kTypedRadius).set);
    ASSERT_TRUE(PreviewAt(*host, record, quarter, 2, YDFC::Math::YDPoint2D(-3800, -1)));
    EXPECT_LT(record.GetTypedValue(R::kTypedRadius).value, 5500);
    record.EndControlPointDrag();
    // A new drag starts with nothing typed and the arc of the outlet as key.
    ASSERT_TRUE(record.BeginControlPointDrag(3));
    EXPECT_FALSE(record.GetTypedValue(R::kTypedRadius).set);
    EXPECT_EQ(record.GetTypedValue(R::kTypedRadius).value, 0);
    ASSERT_TRUE(record.GetArcKey());
    EXPECT_NEAR(record.GetArcKey()->first, 90, 1e-9);
    record.EndControlPointDrag();
  });
}

// Dragging a strip's length handle turns the strip so that its length runs
// towards the cursor: the preview shows the strip where the drop puts it.
// A drag needs a nozzle search with keys: the strip is drawn by hand, then
// given a series of the fixture's rotor catalogue (which has no strip sizes,
// so that the lengths are not snapped).
class OutletStripDragTest : public OutletToolTest {
 protected:
  void SetUp() override {
    SprinklerTest::SetUp();
    catalogues = true;
    SetAsync(false);
  }
};

TEST_F(OutletStripDragTest, AStripsLengthDragPreviewsTheStripWhereTheDropPutsIt) {
  // "Strip Left", 4 m wide along x and 10 m long along y, at the origin.
  KDObjectHandle o = PlaceWith(2, 1, {{0, 0}, {4000, 0}, {2000, 10000}});
  ASSERT_TRUE(o);
  ASSERT_EQ(Text(o, "Nozzle Arc Pattern"), "Strip Left");
  ASSERT_NEAR(Rotation(o), 0, 1e-9);
  AsModule([&] {
    YDParametricObj params(o);
    params.SetParamString("Type", TXString("Rotor"));
    params.SetParamString("Nozzle Manufacturer", TXString("Acme"));
    params.SetParamString("Nozzle Series", TXString("R5"));
  });
  const ydhost::ObjectId id = ydhost::Document::IdOf(o);
  auto* handles = static_cast<Extensions::CProviderOutletCursorHandles*>(
      ydhost::ObjectProvider(*host, id, Yardlow::Extension::IID_IProviderCursorHandles));
  ASSERT_NE(handles, nullptr);
  // The cursor 12 m due west: the length turns from north to west. The
  // drag follows the host's cursor, not the point the message last saw.
  const double toX = -12000, toY = 0;
  std::vector<YDFC::Math::YDPoint2D> preview;
  ydhost::ToolState::Of(*host).SetCurrentPoint(WorldPt3{toX, toY, 0});
  AsModule([&] {
    ASSERT_TRUE(handles->OnHandleGrab(o, 5));
    ASSERT_TRUE(handles->OnHandleTrack(o, 5, YDFC::Math::YDPoint3D(0, 1000, 0)));
    const auto& feedback = ydhost::ToolState::Of(*host).feedback;
    for (size_t i = feedback.size(); i-- > 0;)
      if (KDObjectHandle f = feedback[i].object)
        if (gSDK->GetObjectType(f) == 21) {
          YDFC::Math::YDPolygon2D polygon;
          YDFC::YDObjects::YDPolygon2DObj(f).GetPolygon(polygon);
          for (size_t v = 0; v < polygon.GetVertexCount(); ++v) preview.push_back(polygon.GetVertexAt(v));
          break;
        }
  });
  ASSERT_EQ(preview.size(), 4u);
  // Its corners: the origin, the width north, and the 12 m length west.
  const double expected[4][2] = {{0, 0}, {0, 4000}, {-12000, 4000}, {-12000, 0}};
  for (size_t v = 0; v < 4; ++v) {
    EXPECT_NEAR(preview[v].x, expected[v][0], 1e-6) << v;
    EXPECT_NEAR(preview[v].y, expected[v][1], 1e-6) << v;
  }
  // The drop: turned by 90 degrees, 12 m long; the preview's corners are
  // the strip's own.
  int32_t index = -1;
  const std::vector<ydhost::ControlPoint>* points = ydhost::ControlPoints(*host, id);
  for (size_t i = 0; points && i < points->size(); ++i)
    if ((*points)[i].placed && (*points)[i].clientID == 5) index = int32_t(i);
  ASSERT_GE(index, 0);
  std::string error;
  ASSERT_TRUE(ydhost::DragControlPoint(*host, id, index, WorldPt3{toX, toY, 0}, &error)) << error;
  EXPECT_NEAR(Rotation(o), 90, 1e-9);
  EXPECT_NEAR(Real(o, "Radius"), 4, 1e-9);
  EXPECT_NEAR(Real(o, "Radius2"), 12, 1e-9);
}

// A right strip's preview keeps the side that is not dragged on the other
// side of the dragged one: the length below the width's drag, the width
// left of the length's; the typed value keeps the size in use.
TEST_F(OutletStripDragTest, ARightStripsPreviewLiesOnTheOtherSideOfTheDraggedSide) {
  KDObjectHandle o = PlaceWith(2, 2, {{0, 0}, {4000, 0}, {2000, -10000}});
  ASSERT_TRUE(o);
  ASSERT_EQ(Text(o, "Nozzle Arc Pattern"), "Strip Right");
  AsModule([&] {
    YDParametricObj params(o);
    params.SetParamString("Type", TXString("Rotor"));
    params.SetParamString("Nozzle Manufacturer", TXString("Acme"));
    params.SetParamString("Nozzle Series", TXString("R5"));
  });
  struct Case {
    int32_t id;
    double x, y;  // the cursor in the outlet's own frame
    bool widthDragged;
  } cases[] = {{4, 6000, 0, true}, {5, 0, 6000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    AsModule([&] {
      using R = Data::CDataOutlet;
      R record(o);
      double w0 = 0, l0 = 0;
      record.GetEffectiveRadii(true, w0, l0);
      ASSERT_TRUE(record.BeginControlPointDrag(c.id));
      ASSERT_TRUE(PreviewAt(*host, record, o, c.id, YDFC::Math::YDPoint2D(c.x, c.y)));
      const double w = c.widthDragged ? 6000 : -w0, l = c.widthDragged ? -l0 : 6000;
      EXPECT_NEAR(record.GetTypedValue(c.widthDragged ? R::kTypedWidth : R::kTypedLength).value, 6000, 1e-6);
      YDFC::Math::YDTransformMatrix m;
      YDFC::YDObjects::YDObject(o).GetEntityMatrix(m);
      std::vector<YDFC::Math::YDPoint2D> preview;
      const auto& feedback = ydhost::ToolState::Of(*host).feedback;
      for (size_t i = feedback.size(); i-- > 0;)
        if (KDObjectHandle f = feedback[i].object)
          if (gSDK->GetObjectType(f) == 21) {
            YDFC::Math::YDPolygon2D polygon;
            YDFC::YDObjects::YDPolygon2DObj(f).GetPolygon(polygon);
            for (size_t v = 0; v < polygon.GetVertexCount(); ++v)
              preview.push_back(m.InverseTransformPoint2D(polygon.GetVertexAt(v)));
            break;
          }
      ASSERT_EQ(preview.size(), 4u);
      const double expected[4][2] = {{0, 0}, {w, 0}, {w, l}, {0, l}};
      for (size_t v = 0; v < 4; ++v) {
        EXPECT_NEAR(preview[v].x, expected[v][0], 1e-6) << v;
        EXPECT_NEAR(preview[v].y, expected[v][1], 1e-6) << v;
      }
      record.EndControlPointDrag();
    });
  }
}

// A strip that lies on both sides of its outlet is dragged and typed by its
// half width: the whole width in use is twice the typed half, on every move
// of the drag, not doubled again.
TEST_F(OutletStripDragTest, ATypedHalfWidthKeepsTheWholeWidthOnEveryMove) {
  KDObjectHandle o = PlaceWith(2, 3, {{0, 0}, {4000, 0}, {0, 10000}});
  ASSERT_TRUE(o);
  ASSERT_EQ(Text(o, "Nozzle Arc Pattern"), "Strip Side");
  AsModule([&] {
    YDParametricObj params(o);
    params.SetParamString("Type", TXString("Rotor"));
    params.SetParamString("Nozzle Manufacturer", TXString("Acme"));
    params.SetParamString("Nozzle Series", TXString("R5"));
    using R = Data::CDataOutlet;
    R record(o);
    ASSERT_TRUE(record.BeginControlPointDrag(4));
    record.SetCustomBarValue(4, 0, TXString("3000"));
    YDFC::Math::YDTransformMatrix m;
    YDFC::YDObjects::YDObject(o).GetEntityMatrix(m);
    for (int move = 0; move < 2; ++move) {
      SCOPED_TRACE(move);
      ASSERT_TRUE(PreviewAt(*host, record, o, 4, YDFC::Math::YDPoint2D(9000, 0)));
      EXPECT_TRUE(record.GetTypedValue(R::kTypedWidth).set);
      EXPECT_NEAR(record.GetTypedValue(R::kTypedWidth).value, 3000, 1e-6);
      double low = 1e100, high = -1e100;
      const auto& feedback = ydhost::ToolState::Of(*host).feedback;
      for (size_t i = feedback.size(); i-- > 0;)
        if (KDObjectHandle f = feedback[i].object)
          if (gSDK->GetObjectType(f) == 21) {
            YDFC::Math::YDPolygon2D polygon;
            YDFC::YDObjects::YDPolygon2DObj(f).GetPolygon(polygon);
            for (size_t v = 0; v < polygon.GetVertexCount(); ++v) {
              const double x = m.InverseTransformPoint2D(polygon.GetVertexAt(v)).x;
              low = std::min(low, x);
              high = std::max(high, x);
            }
            break;
          }
      EXPECT_NEAR(high - low, 6000, 1e-6);
    }
    record.EndControlPointDrag();
  });
}

// The flow and pressure labels' handles are tracked by the base, as the
// handles of any object: no preview of their own, the highlights of a
// connection search cleared; their drop stores the label's place.
TEST_F(OutletStripDragTest, CoverageHandlesHaveTheirNames) {
  KDObjectHandle o = PlaceWith(2, 1, {{0, 0}, {4000, 0}, {2000, 10000}});
  ASSERT_TRUE(o);
  auto* handles = static_cast<Extensions::CProviderOutletCursorHandles*>(ydhost::ObjectProvider(
      *host, ydhost::Document::IdOf(o), Yardlow::Extension::IID_IProviderCursorHandles));
  ASSERT_NE(handles, nullptr);
  const struct {
    int32_t id;
    const char* name;
  } rows[] = {{1, "Arc start"}, {2, "Arc end"}, {3, "Arc middle"}, {4, "Strip width"}, {5, "Strip length"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.id);
    EXPECT_EQ(AsModule([&] { return handles->GetHandleName(row.id).GetStdString(); }), row.name);
  }
  // The pop-up stays the base's: ids 1 and 2 and the connection point have
  // the detach item, the other coverage handles none.
  for (const auto& row : std::vector<std::pair<int32_t, bool>>{{1, true}, {2, true}, {3, false}, {506, true}}) {
    const int32_t id = row.first;
    SCOPED_TRACE(id);
    int32_t first = 0, second = 0;
    EXPECT_EQ(AsModule([&] { return handles->GetHandlePopupLayout(o, id, first, second); }), row.second);
  }
  EXPECT_FALSE(AsModule([] {
    TXString name;
    return Data::CDataOutlet::GetControlPointName(6, name);
  }));
}

TEST_F(OutletStripDragTest, LabelHandlesAreTrackedByTheBase) {
  KDObjectHandle o = PlaceWith(2, 1, {{0, 0}, {4000, 0}, {2000, 10000}});
  ASSERT_TRUE(o);
  const ydhost::ObjectId id = ydhost::Document::IdOf(o);
  auto* handles = static_cast<Extensions::CProviderOutletCursorHandles*>(
      ydhost::ObjectProvider(*host, id, Yardlow::Extension::IID_IProviderCursorHandles));
  ASSERT_NE(handles, nullptr);
  auto highlighted = [&] {
    std::ostringstream out;
    ydhost::Session session(*host, out, "", "");
    session.RunLine("interaction");
    return out.str().find("highlighted ") != std::string::npos;
  };
  for (const int32_t label : {Extensions::EControlPoint::FlowPt, Extensions::EControlPoint::PressurePt}) {
    SCOPED_TRACE(label);
    AsModule([&] {
      gSDK->HighlightObject(o);
      ASSERT_TRUE(handles->OnHandleGrab(o, label));
      EXPECT_FALSE(handles->OnHandleTrack(o, label, YDFC::Math::YDPoint3D(3000, 5000, 0)));
    });
    EXPECT_FALSE(highlighted());
    AsModule([&] { EXPECT_TRUE(handles->OnHandleRelease(o, label, YDFC::Math::YDPoint3D(3000, 5000, 0))); });
  }
  EXPECT_TRUE(AsModule([&] { return YDParametricObj(o).GetParamBool("__ArePressureCoordsOverrided"); }));
}

}  // namespace
