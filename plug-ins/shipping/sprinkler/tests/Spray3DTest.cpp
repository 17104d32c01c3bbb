// The outlet's spray in 3D, through the host: an arc is one sweep of the
// trajectory over the arc (in the outlet's frame from 0 to the arc), a strip
// is lofted between the trajectories that stand on its outline; the plan
// symbol turns toward the coverage when the host's content knows the arc it
// is drawn for.
#include <cmath>
#include <functional>
#include <map>
#include <utility>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "HostRoutines.h"
#include "ISDK.h"
#include "SprinklerFixture.h"
#include "outlet/OutletCoverage3D.h"
#include "ydfc/math/YDPolygon3D.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydhost/DocDump.h"
#include "ydhost/Extensions.h"
#include "ydhost/Session.h"

namespace {

using namespace Irrigation;
using Json = nlohmann::ordered_json;
using YDFC::YDObjects::YDParametricObj;

class Spray3DTest : public SprinklerTest {
 protected:
  // Calculated values stay as the test writes them: no calculation runs in
  // between.
  void SetUp() override {
    SprinklerTest::SetUp();
    AsModule([&] { Units().GetAutoCalculation(); });
    Units().SetAutoCalculation(false);
  }
  KDObjectHandle Outlet(double rotation, const std::vector<std::pair<const char*, const char*>>& values) {
    KDObjectHandle outlet =
        ydhost::Extensions::Of(*host).PlaceParametric(u"IrrigationOutlet", {1000, 2000, 0}, rotation);
    EXPECT_TRUE(outlet);
    AsModule([&] {
      for (auto [param, value] : values) YDParametricObj(outlet).SetParamString(param, TXString(value));
      gSDK->ResetObject(outlet);
    });
    return outlet;
  }
  std::string Run(const std::string& line) {
    std::ostringstream out;
    ydhost::Session session(*host, out, "", "");
    session.RunLine(line);
    return out.str();
  }
  // Every dumped object of a node type, anywhere in the document, in
  // document order.
  std::vector<Json> Dumped(const char* type) {
    std::vector<Json> found;
    std::function<void(const Json&)> visit = [&](const Json& j) {
      if (j.is_object() && j.contains("type") && j["type"] == type) found.push_back(j);
      if (j.is_object() || j.is_array())
        for (const auto& item : j) visit(item);
    };
    visit(Json::parse(ydhost::DumpJson(host->Doc())));
    return found;
  }
  static void ExpectBounds(const Json& j, std::vector<double> low, std::vector<double> high) {
    ASSERT_TRUE(j.contains("bounds")) << j.dump();
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(j["bounds"][0][i].get<double>(), low[size_t(i)], 1e-6) << "low " << i << " " << j.dump();
      EXPECT_NEAR(j["bounds"][1][i].get<double>(), high[size_t(i)], 1e-6) << "high " << i << " " << j.dump();
    }
  }
};

// The trajectory rises to 0.6 of the reach times the arctangent of the
// angle in radians, 25 degrees standing in for 0.
TEST_F(Spray3DTest, TheTrajectoryRisesByTheArctangentOfItsAngle) {
  const struct {
    double trajectory, slope;
  } cases[] = {{25, std::atan(25 * M_PI / 180)}, {0, std::atan(25 * M_PI / 180)}, {45, std::atan(M_PI / 4)},
               {60, std::atan(M_PI / 3)}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(Extensions::TrajectorySlope(c.trajectory), c.slope) << c.trajectory;
}

// The host cuts the trajectory into 16 segments per curve: its highest
// point is where its two curves meet, 0.6 x reach x slope high.
TEST_F(Spray3DTest, TheProfileIsCutIntoSixteenSegmentsPerCurve) {
  AsModule([&] {
    KDObjectHandle cut = Extensions::MakeTrajectoryProfile(1000, 0.5);
    ASSERT_TRUE(cut);
    YDFC::Math::YDPolygon2D profile;
    YDFC::YDObjects::YDPolygon2DObj(cut).GetPolygon(profile);
    // Two ends, two curves of 17 points each; the first curve starts at
    // the nozzle's end itself, so that point is not repeated.
    EXPECT_EQ(profile.GetVertexCount(), 2u + 2 * 17u - 1);
    double top = 0;
    for (size_t i = 0; i < profile.GetVertexCount(); ++i) top = std::max(top, profile.GetVertexAt(i).y);
    EXPECT_NEAR(top, 300, 1e-9);
    EXPECT_NEAR(profile.GetVertexAt(profile.GetVertexCount() - 1).x, 1000, 1e-9);
    EXPECT_NEAR(profile.GetVertexAt(profile.GetVertexCount() - 1).y, 0, 1e-9);
  });
}

// A quarter arc of 3 m on an outlet turned by 30 degrees: one sweep from 30
// over 90 degrees whose surface, in the outlet's frame, covers the quarter
// from 0 to 90 degrees and rises to the trajectory's top.
TEST_F(Spray3DTest, AnArcIsOneSweepOverTheCoverage) {
  Outlet(30, {{"Nozzle Arc", "90"}, {"Radius", "3"}, {"Show Coverage 3D", "True"}});
  const auto sweeps = Dumped("kSweepNode");
  ASSERT_EQ(sweeps.size(), 1u);  // the calculated radius is 0: no second sweep
  const Json& s = sweeps[0];
  EXPECT_NEAR(s["start"].get<double>(), 30, 1e-9);
  EXPECT_DOUBLE_EQ(s["sweep"].get<double>(), 90);
  EXPECT_DOUBLE_EQ(s["segment angle"].get<double>(), 10);
  const double top = 0.6 * 3000 * std::atan(25 * M_PI / 180);
  ExpectBounds(s, {0, 0, 0}, {3000, 3000, top});
  // Its profile lies in it; it shares the class of the design coverage arc.
  ASSERT_TRUE(s.contains("members"));
  EXPECT_EQ(s["members"].size(), 1u);
  std::string arcClass;
  for (const Json& arc : Dumped("kArcNode"))
    if (arc["sweep"] == 90) arcClass = arc["class"];
  EXPECT_FALSE(arcClass.empty());
  EXPECT_EQ(s["class"], arcClass);
}

// The calculated values get their own sweep, in the calculated coverage's
// class, of their own radius.
TEST_F(Spray3DTest, DesignAndCalculatedValuesEachGetASweep) {
  Outlet(0, {{"Nozzle Arc", "90"}, {"Radius", "3"}, {"Calc Radius", "2"}, {"Show Coverage 3D", "True"}});
  const auto sweeps = Dumped("kSweepNode");
  ASSERT_EQ(sweeps.size(), 2u);
  // The calculated one first, then the design one.
  EXPECT_EQ(sweeps[0]["class"], "Irrigation-Coverage-Calculated");
  EXPECT_NEAR(sweeps[0]["bounds"][1][0].get<double>(), 2000, 1e-6);
  EXPECT_EQ(sweeps[1]["class"], "Irrigation-Coverage-Design");
  EXPECT_NEAR(sweeps[1]["bounds"][1][0].get<double>(), 3000, 1e-6);
}

// The sweep follows the arc's size and the trajectory; reduced radii shrink
// it as they shrink the plan coverage.
TEST_F(Spray3DTest, TheSweepFollowsArcRadiusAndTrajectory) {
  const struct {
    const char *arc, *radius, *reduct, *trajectory;
    double reach, sweep, slope;
  } cases[] = {
      {"180", "2", "0", "45", 2000, 180, std::atan(M_PI / 4)},
      {"450", "5", "-20", "0", 4000, 90, std::atan(25 * M_PI / 180)},
      {"360", "1", "50", "25", 500, 360, std::atan(25 * M_PI / 180)},
  };
  for (const auto& c : cases) {
    KDObjectHandle outlet = Outlet(0, {{"Nozzle Arc", c.arc},
                                       {"Radius", c.radius},
                                       {"Radius Reduct", c.reduct},
                                       {"Nozzle Trajectory", c.trajectory},
                                       {"Show Coverage 3D", "True"}});
    const auto sweeps = Dumped("kSweepNode");
    ASSERT_EQ(sweeps.size(), 1u) << c.arc;
    EXPECT_DOUBLE_EQ(sweeps[0]["sweep"].get<double>(), c.sweep);
    EXPECT_NEAR(sweeps[0]["bounds"][1][0].get<double>(), c.reach, 1e-6) << c.arc;
    EXPECT_NEAR(sweeps[0]["bounds"][1][2].get<double>(), 0.6 * c.reach * c.slope, 1e-6) << c.arc;
    AsModule([&] { gSDK->DeleteObject(outlet, false); });
  }
}

// Strips: one loft per neighbouring pair of profiles, with the flags of the
// pattern; together they span the strip's rectangle; only the last one goes
// into the coverage class.
TEST_F(Spray3DTest, AStripIsLoftedAlongItsOutline) {
  const struct {
    const char* pattern;
    size_t lofts;
    std::vector<double> low, high;  // plan bounds of all lofts, outlet frame
    bool endFlags;                  // first and last loft flagged (1, 1)
  } cases[] = {
      {"Strip Left", 2, {0, 0}, {4000, 10000}, false},   {"Strip Right", 2, {-4000, 0}, {0, 10000}, false},
      {"Strip Side", 3, {-2000, 0}, {2000, 10000}, false}, {"Strip Center", 4, {-2000, -5000}, {2000, 5000}, false},
      {"Strip End", 3, {0, -5000}, {4000, 5000}, true},
  };
  for (const auto& c : cases) {
    KDObjectHandle outlet = Outlet(0, {{"Nozzle Arc Pattern", c.pattern},
                                       {"Radius", "4"},
                                       {"Radius2", "10"},
                                       {"Show Coverage 3D", "True"}});
    const auto lofts = Dumped("kNurbsSurfaceNode");
    ASSERT_EQ(lofts.size(), c.lofts) << c.pattern;
    std::vector<double> low{1e300, 1e300}, high{-1e300, -1e300};
    std::map<std::string, int> classes;
    for (size_t i = 0; i < lofts.size(); ++i) {
      const Json& l = lofts[i];
      for (int k = 0; k < 2; ++k) {
        low[size_t(k)] = std::min(low[size_t(k)], l["bounds"][0][k].get<double>());
        high[size_t(k)] = std::max(high[size_t(k)], l["bounds"][1][k].get<double>());
      }
      EXPECT_NEAR(l["bounds"][0][2].get<double>(), 0, 1e-9) << c.pattern;
      const bool end = c.endFlags && (i == 0 || i + 1 == lofts.size());
      EXPECT_EQ(l["loft flags"], Json::array({true, end})) << c.pattern << " loft " << i;
      EXPECT_EQ(l["members"].size(), 2u);
      ++classes[l["class"].get<std::string>()];
    }
    for (int k = 0; k < 2; ++k) {
      EXPECT_NEAR(low[size_t(k)], c.low[size_t(k)], 1e-6) << c.pattern << " " << k;
      EXPECT_NEAR(high[size_t(k)], c.high[size_t(k)], 1e-6) << c.pattern << " " << k;
    }
    // The last loft alone carries the coverage class.
    EXPECT_EQ(lofts.back()["class"], "Irrigation-Coverage-Design") << c.pattern;
    EXPECT_EQ(classes["Irrigation-Coverage-Design"], 1) << c.pattern << " " << Json(classes).dump();
    EXPECT_TRUE(Dumped("kSweepNode").empty());
    AsModule([&] { gSDK->DeleteObject(outlet, false); });
  }
}

// The 2D sector of an arc: its two sides run from the centre to the arc's
// start and end.
TEST_F(Spray3DTest, TheSectorsSidesEndOnTheArc) {
  const struct {
    const char* arc;
    std::vector<std::pair<double, double>> ends;
  } cases[] = {
      {"180", {{2000, 0}, {-2000, 0}}},
      {"45", {{2000, 0}, {2000 * std::sqrt(0.5), 2000 * std::sqrt(0.5)}}},
      {"360", {}},
  };
  for (const auto& c : cases) {
    KDObjectHandle outlet = Outlet(0, {{"Nozzle Arc", c.arc}, {"Radius", "2"}});
    const auto lines = Dumped("kLineNode");
    ASSERT_EQ(lines.size(), c.ends.size()) << c.arc;
    for (size_t i = 0; i < lines.size(); ++i) {
      EXPECT_NEAR(lines[i]["vertices"][0][0].get<double>(), 0, 1e-9);
      EXPECT_NEAR(lines[i]["vertices"][0][1].get<double>(), 0, 1e-9);
      EXPECT_NEAR(lines[i]["vertices"][1][0].get<double>(), c.ends[i].first, 1e-6) << c.arc << " " << i;
      EXPECT_NEAR(lines[i]["vertices"][1][1].get<double>(), c.ends[i].second, 1e-6) << c.arc << " " << i;
    }
    AsModule([&] { gSDK->DeleteObject(outlet, false); });
  }
}

// The host's side: a loft joins exactly two 3D polygons of a group (the
// group stays the caller's), a sweep rises along its axis by its rise per
// turn, and a polygon of corners only is cut into what it was.
TEST_F(Spray3DTest, TheHostsSweepsLoftsAndCutPolygons) {
  AsModule([&] {
    auto outline = [](double x) {
      return YDFC::YDObjects::YDPolygon3DObj(YDFC::Math::YDPolygon3D({{x, 0, 0}, {x, 100, 50}})).GetHandle();
    };
    // Refused: no group, one outline, a 2D member.
    EXPECT_FALSE(gSDK->CreateLoft(outline(0), true, false));
    YDFC::YDObjects::YDGroupObj one;
    one.AddObject(outline(0));
    EXPECT_FALSE(gSDK->CreateLoft(one.GetHandle(), true, false));
    YDFC::YDObjects::YDGroupObj mixed;
    mixed.AddObject(outline(0));
    YDFC::Math::YDPolygon2D flat;
    flat.AddVertex(0, 0);
    flat.AddVertex(10, 0);
    mixed.AddObject(YDFC::YDObjects::YDPolygon2DObj(flat).GetHandle());
    EXPECT_FALSE(gSDK->CreateLoft(mixed.GetHandle(), true, false));
    // Two outlines: joined; the group keeps both.
    YDFC::YDObjects::YDGroupObj two;
    two.AddObject(outline(0));
    two.AddObject(outline(200));
    KDObjectHandle loft = gSDK->CreateLoft(two.GetHandle(), false, true);
    ASSERT_TRUE(loft);
    EXPECT_EQ(gSDK->GetObjectType(loft), 113);
    int kept = 0;
    for (KDObjectHandle m = gSDK->GetFirstMemberObject(two.GetHandle()); m; m = gSDK->GetNextObject(m)) ++kept;
    EXPECT_EQ(kept, 2);
    // A sweep of a square profile 10 wide from 0 over 180 degrees rising
    // 360 per turn: the top of the profile ends 180 higher.
    KDObjectHandle sweep = gSDK->CreateSweep(0, 180, 10, 360);
    ASSERT_TRUE(sweep);
    YDFC::Math::YDPolygon2D square;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}}) square.AddVertex(x, y);
    square.SetClosed(true);
    JD_AddObjectToContainer(gHostCallBack, YDFC::YDObjects::YDPolygon2DObj(square).GetHandle(), sweep);
    // Corners only: the cut polygon is the polygon.
    KDObjectHandle cut = gSDK->ConvertToPolygonN(YDFC::YDObjects::YDPolygon2DObj(square).GetHandle(), 0, 16);
    ASSERT_TRUE(cut);
    YDFC::Math::YDPolygon2D back;
    YDFC::YDObjects::YDPolygon2DObj(cut).GetPolygon(back);
    EXPECT_EQ(back.GetVertexCount(), 4u);
  });
  const auto lofts = Dumped("kNurbsSurfaceNode");
  ASSERT_EQ(lofts.size(), 1u);
  EXPECT_EQ(lofts[0]["loft flags"], Json::array({false, true}));
  ExpectBounds(lofts[0], {0, 0, 0}, {200, 100, 50});
  for (const Json& m : lofts[0]["members"]) EXPECT_EQ(m["visible"], false);
  const auto sweeps = Dumped("kSweepNode");
  ASSERT_EQ(sweeps.size(), 1u);
  // Identity frame: the turn runs from z towards x about y; the profile's
  // reach 10 sweeps x from 0 to 10 and z from 10 down to -10.
  ExpectBounds(sweeps[0], {0, 0, -10}, {10, 10 + 180, 10});
}

// Without "Show Coverage 3D" nothing is drawn in 3D; the 2D coverage alone.
TEST_F(Spray3DTest, NoSpraysWithoutTheSwitch) {
  Outlet(0, {{"Nozzle Arc", "90"}, {"Radius", "3"}});
  Outlet(0, {{"Nozzle Arc Pattern", "Strip Left"}, {"Radius", "4"}, {"Radius2", "10"}});
  EXPECT_TRUE(Dumped("kSweepNode").empty());
  EXPECT_TRUE(Dumped("kNurbsSurfaceNode").empty());
  // A zero radius draws no 3D shape even with the switch.
  Outlet(0, {{"Nozzle Arc", "90"}, {"Radius", "0"}, {"Show Coverage 3D", "True"}});
  EXPECT_TRUE(Dumped("kSweepNode").empty());
}

// The plan symbol: a symbol the content draws for another arc turns by half
// the difference toward the coverage; otherwise it keeps its orientation in
// the drawing (turned back by the outlet's own turn).
TEST_F(Spray3DTest, TheSymbolTurnsTowardTheCoverage) {
  AsModule([&] {
    KDObjectHandle def = gSDK->CreateSymbolDefinition(TXString("QuarterHead"));
    ASSERT_TRUE(def);
    YDFC::Math::YDPolygon2D square;
    for (auto [x, y] : {std::pair{-10.0, -10.0}, {10.0, -10.0}, {10.0, 10.0}, {-10.0, 10.0}}) square.AddVertex(x, y);
    square.SetClosed(true);
    YDFC::YDObjects::YDPolygon2DObj(square).AddToContainer(def);
  });
  const struct {
    const char* arcText;  // the content's arc of the symbol; "" none
    const char* rotation;
    double expected;  // the symbol copy's turn in the outlet's frame
  } cases[] = {
      {"90", "Toward Coverage", (180 - 90) / 2.0},
      {"", "Toward Coverage", -30},
      {"90", "None", -30},
      {"360", "Toward Coverage", -30},
  };
  for (const auto& c : cases) {
    Run(std::string("content-symbol-arc QuarterHead ") + c.arcText);
    KDObjectHandle outlet =
        ydhost::Extensions::Of(*host).PlaceParametric(u"IrrigationOutlet", {0, 0, 0}, 30);
    ASSERT_TRUE(outlet);
    double turned = 1e9;
    AsModule([&] {
      YDParametricObj(outlet).SetParamString("Nozzle Arc", TXString("180"));
      YDParametricObj(outlet).SetParamString("Symbol Rotation", TXString(c.rotation));
      KDObjectHandle instance = JD_PlaceSymbolByName(gHostCallBack, TXString("QuarterHead"), WorldPt{}, 0);
      ASSERT_TRUE(instance);
      YDFC::YDObjects::YDGroupObj profile;
      YDFC::YDObjects::YDObject(instance).AddToContainer(profile.GetHandle());
      JD_SetCustomObjectProfileGroup(gHostCallBack, outlet, profile.GetHandle());
      gSDK->ResetObject(outlet);
      // The copy sits in the plan symbol group.
      for (KDObjectHandle m = gSDK->GetFirstMemberObject(outlet); m; m = gSDK->GetNextObject(m))
        if (gSDK->GetObjectType(m) == 11)
          for (KDObjectHandle c = gSDK->GetFirstMemberObject(m); c; c = gSDK->GetNextObject(c))
            if (gSDK->GetObjectType(c) == 15) turned = host->Doc().Get(c)->rotation;
      gSDK->DeleteObject(outlet, false);
    });
    EXPECT_NEAR(turned, c.expected, 1e-9) << c.arcText << " " << c.rotation;
  }
  EXPECT_NE(Run("content-symbol-arc QuarterHead x").find("whole number"), std::string::npos);
}

// The labels stand beside what the outlet drew, the flow label beside the
// footprint's top edge and the pressure label beside its bottom edge: with
// the coverage shown and no symbol of its own, beside the coverage's circle
// (the box of it upright in the drawing, given in the outlet's frame); without,
// beside the locus. They read across the drawing however the outlet turns,
// an emitter's turning with it and its footprint taken in its own frame.
TEST_F(Spray3DTest, TheLabelsStandBesideTheDrawnCoverageAndReadAcross) {
  struct Case {
    const char* type;
    double rotation;
    const char* coverage;
    double x, lowest, highest;  // flow label point, outlet frame (pressure: y mirrored)
    double textTurn;            // the texts' turn in the outlet's frame
  };
  // Turned by 30 degrees, the box of the circle's box upright in the drawing
  // reaches 3000 (cos 30 + sin 30) from the centre: its top edge's middle,
  // in the outlet's frame, is that far along the upright turned back by 30.
  const double reach = 3000 * (std::cos(M_PI / 6) + std::sin(M_PI / 6));
  const double s30 = reach * std::sin(M_PI / 6), c30 = reach * std::cos(M_PI / 6);
  for (const Case& c : {Case{"Spray", 0, "True", 0, 3000, 3020, 0}, Case{"Spray", 0, "False", 0, 0, 200, 0},
                        Case{"Spray", 30, "True", s30, c30, c30 + 20, -30},
                        Case{"Emitter", 30, "True", 0, 3000, 3020, 0}}) {
    KDObjectHandle outlet = Outlet(c.rotation, {{"Type", c.type},
                                                {"Nozzle Arc", "360"},
                                                {"Radius", "3"},
                                                {"Show Coverage", c.coverage},
                                                {"Show Flow", "True"},
                                                {"Show Pressure", "True"}});
    ASSERT_TRUE(outlet);
    const std::string what = std::string(c.type) + " " + std::to_string(c.rotation) + " " + c.coverage;
    auto real = [&](const char* name) { return AsModule([&] { return YDParametricObj(outlet).GetParamReal(name); }); };
    ASSERT_NEAR(AsModule([&] { return YDParametricObj(outlet).GetParamReal("Radius"); }), 3, 1e-9) << what;
    EXPECT_NEAR(real("__ControlPtFlowX"), c.x, 1e-6) << what;
    EXPECT_GT(real("__ControlPtFlowY"), c.lowest) << what;
    EXPECT_LT(real("__ControlPtFlowY"), c.highest) << what;
    // The pressure label: beside the bottom edge, the point mirrored through
    // the centre.
    EXPECT_NEAR(real("__ControlPtPressureX"), -c.x, 1e-6) << what;
    EXPECT_LT(real("__ControlPtPressureY"), -c.lowest) << what;
    EXPECT_GT(real("__ControlPtPressureY"), -c.highest) << what;
    int texts = 0;
    AsModule([&] {
      for (KDObjectHandle m = gSDK->GetFirstMemberObject(outlet); m; m = gSDK->GetNextObject(m)) {
        if (gSDK->GetObjectType(m) != 10) continue;
        ++texts;
        ASSERT_TRUE(host->Doc().Get(m)->text);
        EXPECT_NEAR(host->Doc().Get(m)->text->angle, c.textTurn, 1e-6) << what;
      }
      gSDK->DeleteObject(outlet, false);
    });
    // A design and a calculated text for each value.
    EXPECT_EQ(texts, 4) << what;
  }
}

}  // namespace
