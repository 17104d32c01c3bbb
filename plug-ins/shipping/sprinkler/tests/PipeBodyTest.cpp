// The pipe's body beside its plan path, through the host: the path in 3D
// between its end elevations, the flow-direction arrows (moved out of jump
// gaps) and the fitting record format its regeneration makes sure of.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "SprinklerFixture.h"
#include "TXResourceString.h"
#include "data/ObjConnected.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDPolygonObj.h"
#include "ydhost/Extensions.h"

namespace {

using namespace Irrigation;
using YDFC::Math::YDPoint2D;
using YDFC::YDObjects::YDParametricObj;

class PipeBodyTest : public SprinklerTest {
 protected:
  // No calculation runs in between: it may turn a pipe to its flow.
  void SetUp() override {
    SprinklerTest::SetUp();
    AsModule([&] { Units().GetAutoCalculation(); });
    Units().SetAutoCalculation(false);
  }
  KDObjectHandle Pipe(const std::vector<WorldPt3>& points,
                      const std::vector<std::pair<const char*, const char*>>& values = {}) {
    KDObjectHandle pipe = ydhost::Extensions::Of(*host).Tool().PlaceOnPath(u"IrrigationPipe", points);
    EXPECT_TRUE(pipe);
    if (!values.empty())
      AsModule([&] {
        for (auto [param, value] : values) YDParametricObj(pipe).SetParamString(param, TXString(value));
        gSDK->ResetObject(pipe);
      });
    return pipe;
  }
  // The pipe's members of a host type.
  std::vector<const ydhost::Object*> Members(KDObjectHandle pipe, int16_t type) {
    return AsModule([&] {
      std::vector<const ydhost::Object*> out;
      for (KDObjectHandle m = gSDK->GetFirstMemberObject(pipe); m; m = gSDK->GetNextObject(m))
        if (gSDK->GetObjectType(m) == type) out.push_back(host->Doc().Get(m));
      return out;
    });
  }
  YDPoint2D World(KDObjectHandle pipe, const YDPoint2D& p) {
    return AsModule([&] { return Data::CObjConnected(pipe).GetMatrix().TransformPoint2D(p); });
  }
  YDPoint2D World(KDObjectHandle pipe, const WorldPt& p) { return World(pipe, YDPoint2D(p.x, p.y)); }
  // Closes the pipe's path in the document and regenerates the pipe.
  void Close(KDObjectHandle pipe) {
    AsModule([&] {
      KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, pipe);
      YDFC::Math::YDPolygon2D p;
      YDFC::YDObjects::YDPolygon2DObj(path).GetPolygon(p);
      p.SetClosed(true);
      YDFC::YDObjects::YDPolygon2DObj(path).SetPolygon(p);
      gSDK->ResetObject(pipe);
    });
  }
  double Param(KDObjectHandle pipe, const char* name) {
    return AsModule([&] { return YDParametricObj(pipe).GetParamReal(name); });
  }
};

// The 3D path runs in path order with the elevations at their ends (the
// start elevation at the last vertex when the flow is reversed) and the
// inner vertices on the sloped plane; "Length" is its length.
TEST_F(PipeBodyTest, ThePathIsDrawnIn3DBetweenItsElevations) {
  const struct {
    std::vector<WorldPt3> points;
    const char *start, *end, *reversed;
    std::vector<double> heights;  // per path vertex
    double length;
  } cases[] = {
      {{{0, 0, 0}, {1, 0, 0}}, "0", "1", "False", {0, 1}, std::sqrt(2.0)},
      {{{0, 0, 0}, {300, 0, 0}, {300, 400, 0}}, "0", "500", "False", {0, 180, 500},
       std::hypot(300.0, 180.0) + std::hypot(400.0, 320.0)},
      // Reversed: the flow enters at the last vertex, which carries the
      // start elevation; the path is still measured in its own order.
      {{{0, 0, 0}, {300, 0, 0}, {300, 400, 0}, {0, 400, 0}}, "0", "600", "True", {600, 600, 0, 0},
       300 + std::hypot(400.0, 600.0) + 300},
      // One vertex: the pipe rises straight up from one elevation to the
      // other there.
      {{{200, 100, 0}}, "10", "35", "False", {10, 35}, 25},
  };
  for (const auto& c : cases) {
    KDObjectHandle pipe =
        Pipe(c.points, {{"Starting Elevation", c.start}, {"Ending Elevation", c.end}, {"__IsFlowDirectionReversed", c.reversed}});
    const auto bodies = Members(pipe, 25);
    ASSERT_EQ(bodies.size(), 1u);
    const ydhost::Object* body = bodies[0];
    ASSERT_EQ(body->verts3.size(), c.heights.size());
    for (size_t i = 0; i < c.heights.size(); ++i) {
      const YDPoint2D at = World(pipe, YDPoint2D(body->verts3[i].x, body->verts3[i].y));
      const WorldPt3& vertex = c.points[std::min(i, c.points.size() - 1)];
      EXPECT_NEAR(at.x, vertex.x, 1e-7);
      EXPECT_NEAR(at.y, vertex.y, 1e-7);
      EXPECT_NEAR(body->verts3[i].z, c.heights[i], 1e-7) << "vertex " << i;
    }
    EXPECT_NEAR(Param(pipe, "Length"), c.length, 1e-7);
    AsModule([&] { gSDK->DeleteObject(pipe, false); });
  }
}

// A pipe drawn on a closed path: the path is opened and written back with
// the former closing side as its last segment, and that side is drawn.
TEST_F(PipeBodyTest, AClosedPathKeepsItsClosingSideWhenOpened) {
  KDObjectHandle pipe = Pipe({{0, 0, 0}, {300, 0, 0}, {300, 400, 0}});
  Close(pipe);
  YDFC::Math::YDPolygon2D written = AsModule([&] {
    YDFC::Math::YDPolygon2D out;
    YDFC::YDObjects::YDPolygon2DObj(JD_GetCustomObjectPath(gHostCallBack, pipe)).GetPolygon(out);
    return out;
  });
  EXPECT_FALSE(written.IsClosed());
  ASSERT_EQ(written.GetVertexCount(), 4u);
  EXPECT_TRUE(written.GetVertexAt(3).IsNear(written.GetVertexAt(0), 1e-9));
  const auto drawn = Members(pipe, 5);
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_FALSE(drawn[0]->closed);
  ASSERT_EQ(drawn[0]->verts.size(), 4u);
  const YDPoint2D last = World(pipe, drawn[0]->verts[3].pt);
  EXPECT_NEAR(last.x, 0, 1e-7);
  EXPECT_NEAR(last.y, 0, 1e-7);
}

// The size label of a closed pipe stands beside the middle of its path
// from the first vertex, (300, 300) on its second side.
TEST_F(PipeBodyTest, AClosedPathHasItsLabelAtTheMiddleFromItsFirstVertex) {
  KDObjectHandle pipe = Pipe({{0, 0, 0}, {300, 0, 0}, {300, 400, 0}});
  const YDPoint2D label = AsModule([&] {
    KDObjectHandle path = JD_GetCustomObjectPath(gHostCallBack, pipe);
    YDFC::Math::YDPolygon2D p;
    YDFC::YDObjects::YDPolygon2DObj(path).GetPolygon(p);
    p.SetClosed(true);
    YDFC::YDObjects::YDPolygon2DObj(path).SetPolygon(p);
    YDParametricObj params(pipe);
    params.SetParamBool("Show Nominal Diameter", true);
    params.SetParamBool("Show Flow", false);
    gSDK->ResetObject(pipe);
    return YDPoint2D(params.GetParamReal("__ControlPtDiameterX"), params.GetParamReal("__ControlPtDiameterY"));
  });
  const YDPoint2D at = World(pipe, label);
  EXPECT_NEAR(at.y, 300, 1e-6);
  EXPECT_GT(std::fabs(at.x - 300), 0);
  EXPECT_LT(std::fabs(at.x - 300), 100);
}

// One arrow (a line of one unit) at the middle of each segment, its head the
// pipe's marker shown at its downstream end. A closed pipe has one on its
// closing side too, at that side's middle.
TEST_F(PipeBodyTest, FlowArrowsPointDownstream) {
  const struct {
    std::vector<WorldPt3> points;
    bool closed;
    const char* reversed;
    std::vector<std::pair<YDPoint2D, YDPoint2D>> arrows;  // world from, to
  } cases[] = {
      {{{0, 0, 0}, {1000, 0, 0}, {1000, 600, 0}}, false, "False", {{{499, 0}, {500, 0}}, {{1000, 299}, {1000, 300}}}},
      {{{0, 0, 0}, {1000, 0, 0}, {1000, 600, 0}}, false, "True", {{{500, 0}, {501, 0}}, {{1000, 300}, {1000, 301}}}},
      {{{0, 0, 0}, {300, 0, 0}, {300, 400, 0}},
       true,
       "False",
       {{{149, 0}, {150, 0}}, {{300, 199}, {300, 200}}, {{150.6, 200.8}, {150, 200}}}},
      {{{0, 0, 0}, {300, 0, 0}, {300, 400, 0}},
       true,
       "True",
       {{{150, 0}, {151, 0}}, {{300, 200}, {300, 201}}, {{150, 200}, {149.4, 199.2}}}},
  };
  for (const auto& c : cases) {
    KDObjectHandle pipe =
        Pipe(c.points, {{"Show Flow Direction", "True"}, {"__IsFlowDirectionReversed", c.reversed}});
    if (c.closed) Close(pipe);
    const auto lines = Members(pipe, 2);
    ASSERT_EQ(lines.size(), c.arrows.size()) << c.reversed;
    ASSERT_EQ(AsModule([&] { return YDParametricObj(pipe).GetParamBool("__IsFlowDirectionReversed"); }),
              std::string(c.reversed) == "True");
    const bool reversed = std::string(c.reversed) == "True";
    for (size_t i = 0; i < lines.size(); ++i) {
      ASSERT_EQ(lines[i]->verts.size(), 2u);
      const YDPoint2D from = World(pipe, lines[i]->verts[0].pt), to = World(pipe, lines[i]->verts[1].pt);
      EXPECT_NEAR(from.x, c.arrows[i].first.x, 1e-7) << c.reversed << " " << i;
      EXPECT_NEAR(from.y, c.arrows[i].first.y, 1e-7) << c.reversed << " " << i;
      EXPECT_NEAR(to.x, c.arrows[i].second.x, 1e-7) << c.reversed << " " << i;
      EXPECT_NEAR(to.y, c.arrows[i].second.y, 1e-7) << c.reversed << " " << i;
      EXPECT_EQ(lines[i]->attrs.beginMarker.visible, reversed);
      EXPECT_EQ(lines[i]->attrs.endMarker.visible, !reversed);
    }
    AsModule([&] { gSDK->DeleteObject(pipe, false); });
  }
  // Without the switch: no arrows.
  EXPECT_TRUE(Members(Pipe({{0, 0, 0}, {1000, 0, 0}}), 2).empty());
}

// The arrow of a segment whose middle falls into a jump's gap moves to the
// end of the piece before the gap, or (reversed) to the start of the one
// after it.
TEST_F(PipeBodyTest, AnArrowInAJumpGapMovesOntoAPiece) {
  Pipe({{0, 0, 0}, {200, 0, 0}});
  for (const char* reversed : {"False", "True"}) {
    KDObjectHandle jumper = Pipe({{50, -100, 0}, {50, 100, 0}},
                                 {{"Show Flow Direction", "True"}, {"__IsFlowDirectionReversed", reversed}});
    ASSERT_EQ(Members(jumper, 6).size(), 1u);  // the jump's arc
    const auto lines = Members(jumper, 2);
    ASSERT_EQ(lines.size(), 1u);
    const auto& arcs = Members(jumper, 6);
    const double r = (arcs[0]->box.right - arcs[0]->box.left) / 2;
    ASSERT_GT(r, 1);
    const YDPoint2D from = World(jumper, lines[0]->verts[0].pt), to = World(jumper, lines[0]->verts[1].pt);
    if (std::string(reversed) == "True") {
      EXPECT_NEAR(from.y, r, 1e-6);  // the start of the piece after the gap
      EXPECT_NEAR(to.y, r + 1, 1e-6);
    } else {
      EXPECT_NEAR(from.y, -r - 1, 1e-6);  // the end of the piece before it
      EXPECT_NEAR(to.y, -r, 1e-6);
    }
    EXPECT_NEAR(from.x, 50, 1e-7);
    AsModule([&] { gSDK->DeleteObject(jumper, false); });
  }
}

// On a closed pipe, the arrow of the closing side whose middle falls into a
// jump's gap moves like any other: to the end of the piece before the gap,
// or (reversed) to the start of the last piece, which runs to the path's
// end.
TEST_F(PipeBodyTest, AClosedPipesArrowInAJumpGapOnItsClosingSideMovesOntoAPiece) {
  // Across the closing side from (300, 400) to (0, 0), at its middle.
  Pipe({{70, 260, 0}, {230, 140, 0}});
  for (const char* reversed : {"False", "True"}) {
    KDObjectHandle pipe = Pipe({{0, 0, 0}, {300, 0, 0}, {300, 400, 0}},
                               {{"Show Flow Direction", "True"}, {"__IsFlowDirectionReversed", reversed}});
    Close(pipe);
    const auto arcs = Members(pipe, 6);
    ASSERT_EQ(arcs.size(), 1u);  // the jump's arc
    const double r = (arcs[0]->box.right - arcs[0]->box.left) / 2;
    ASSERT_GT(r, 1);
    const auto lines = Members(pipe, 2);
    ASSERT_EQ(lines.size(), 3u);
    const YDPoint2D from = World(pipe, lines[2]->verts[0].pt), to = World(pipe, lines[2]->verts[1].pt);
    // The closing side runs along (-0.6, -0.8).
    if (std::string(reversed) == "True") {
      EXPECT_NEAR(from.x, 150 - 0.6 * r, 1e-6);
      EXPECT_NEAR(from.y, 200 - 0.8 * r, 1e-6);
      EXPECT_NEAR(to.x, 150 - 0.6 * r - 0.6, 1e-6);
      EXPECT_NEAR(to.y, 200 - 0.8 * r - 0.8, 1e-6);
    } else {
      EXPECT_NEAR(to.x, 150 + 0.6 * r, 1e-6);
      EXPECT_NEAR(to.y, 200 + 0.8 * r, 1e-6);
      EXPECT_NEAR(from.x, 150 + 0.6 * r + 0.6, 1e-6);
      EXPECT_NEAR(from.y, 200 + 0.8 * r + 0.8, 1e-6);
    }
    AsModule([&] { gSDK->DeleteObject(pipe, false); });
  }
}

// The fitting record format exists after a pipe's regeneration, with its
// fields in order and their types; a second pipe does not make another.
TEST_F(PipeBodyTest, TheFittingFormatIsMadeOnce) {
  Pipe({{0, 0, 0}, {100, 0, 0}});
  Pipe({{0, 100, 0}, {100, 100, 0}});
  AsModule([&] {
    const TXString name = TXModuleStringResource("RecordFormatFitting", "format_name", 1);
    ASSERT_FALSE(name.IsEmpty());
    KDObjectHandle format = JD_GetNamedObject(gHostCallBack, name);
    ASSERT_TRUE(format);
    const ydhost::Object* f = host->Doc().Get(format);
    ASSERT_TRUE(f->format);
    const char* const fields[] = {"field_material",          "field_sides_count",       "field_side_sizes_txt",
                                  "field_side_angles_txt",   "field_calc_pressure_txt", "field_calc_flow_txt",
                                  "field_calc_velocity_txt", "field_calc_pressure_val", "field_calc_flow_val",
                                  "field_calc_velocity_val"};
    ASSERT_EQ(f->format->fields.size(), std::size(fields));
    for (size_t i = 0; i < std::size(fields); ++i)
      EXPECT_EQ(TXString(f->format->fields[i].name), TXModuleStringResource("RecordFormatFitting", fields[i], 1))
          << i;
    // Text, integer and real fields as the calculation writes them.
    EXPECT_EQ(f->format->fields[0].defaultValue.type, f->format->fields[2].defaultValue.type);
    EXPECT_NE(f->format->fields[1].defaultValue.type, f->format->fields[0].defaultValue.type);
    EXPECT_NE(f->format->fields[7].defaultValue.type, f->format->fields[1].defaultValue.type);
    EXPECT_NE(f->format->fields[7].defaultValue.type, f->format->fields[0].defaultValue.type);
  });
  // The second pipe found it by name and made no other.
  size_t formats = 0;
  for (ydhost::ObjectId id = 1; id < 100000; ++id)
    if (const ydhost::Object* o = host->Doc().Find(id); o && o->type == 47 && o->format && o->format->fields.size() == 10)
      ++formats;
  EXPECT_EQ(formats, 1u);
}

// A regeneration takes the document's defaults of the pipe's type where the
// pipe asks for them: a main the main line's sleeve diameter, trench depth
// and pipe type, drip tubing its own trench depth but no sleeve diameter; a
// pipe that asks for none keeps its values, and an empty default pipe type
// leaves the pipe's own.
TEST_F(PipeBodyTest, RegenerationTakesTheDefaultsOfItsType) {
  Data::CPipeDef main = Units().GetMainLineDef();
  main.pipeType = "PE 100";
  main.trenchDepth = 450;
  main.sleeveDiameter = 110;
  Units().SetMainLineDef(main);
  Data::CDripTubingDef drip = Units().GetDripTubingDef();
  drip.trenchDepth = 150;
  drip.pipeType = "";
  Units().SetDripTubingDef(drip);
  auto text = [&](KDObjectHandle h, const char* name) {
    return AsModule([&] { return YDParametricObj(h).GetParamString(name).GetStdString(); });
  };
  KDObjectHandle m = Pipe({{0, 0, 0}, {1000, 0, 0}}, {{"Type", "Main"}});
  EXPECT_NEAR(Param(m, "Sleeve Diameter"), 110, 1e-9);
  EXPECT_NEAR(Param(m, "Trench Depth"), 450, 1e-9);
  EXPECT_EQ(text(m, "Pipe Type"), "PE 100");
  KDObjectHandle d = Pipe({{0, 500, 0}, {1000, 500, 0}},
                          {{"Type", "drip tubing"}, {"Sleeve Diameter", "7"}, {"Pipe Type", "Own"}});
  EXPECT_NEAR(Param(d, "Sleeve Diameter"), 7, 1e-9);
  EXPECT_NEAR(Param(d, "Trench Depth"), 150, 1e-9);
  EXPECT_EQ(text(d, "Pipe Type"), "Own");
  KDObjectHandle own = Pipe({{0, 900, 0}, {1000, 900, 0}},
                            {{"Type", "Main"}, {"Use Default Sleeve Diameter", "False"},
                             {"Use Default Trench Depth", "False"}, {"Use Default Pipe Type", "False"},
                             {"Sleeve Diameter", "7"}, {"Trench Depth", "8"}, {"Pipe Type", "Own"}});
  EXPECT_NEAR(Param(own, "Sleeve Diameter"), 7, 1e-9);
  EXPECT_NEAR(Param(own, "Trench Depth"), 8, 1e-9);
  EXPECT_EQ(text(own, "Pipe Type"), "Own");
}

}  // namespace
