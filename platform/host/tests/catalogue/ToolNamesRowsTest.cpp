// Routines and operations that the drawing tools, the parametric objects,
// the marker sinks and the layout editor's control object call under their
// own names answer as the host's routine or operation of that meaning.
#include <cmath>
#include <string>
#include <vector>

#include "Fixture.h"
#include "CustomBarItem.h"
#include "ISDK.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydhost/CustomBars.h"
#include "ydhost/UIToolState.h"

namespace ydhost {
// The log's accessor is declared here by hand, so a change to its name or type must be made here
// too.
const std::vector<std::string>& MarkerRequestLog();
}

namespace {

namespace Op = YDFC::SDKOps;
namespace Info = YDFC::Routines::Info;

// Each name is tied to its number here, and the tests below call the routines by these names; a
// row moved to another number fails here first.
TEST_F(CatalogueTest, ToolRoutineNamesCarryTheCatalogueNumbers) {
  EXPECT_EQ(Info::MoveObjectAfter::selector, 110);
  EXPECT_EQ(Info::IsPointInPolygon::selector, 363);
  EXPECT_EQ(Info::GetObjectLength::selector, 283);
  EXPECT_EQ(Info::DrawRect::selector, 44);
  EXPECT_EQ(Info::GetPolygonToolStatus::selector, 649);
  EXPECT_EQ(Info::GetToolPointId::selector, 628);
  EXPECT_EQ(Info::RegisterDrawCallback::selector, 865);
  EXPECT_EQ(Info::UnregisterDrawCallback::selector, 866);
  EXPECT_EQ(Info::PrepareTextureMapping::selector, 471);
  EXPECT_EQ(Info::GetTextureMapping::selector, 468);
  EXPECT_EQ(Info::ConvertLength::selector, 551);
  EXPECT_EQ(Info::GetCurvePieceVertexCount::selector, 682);
  EXPECT_EQ(Info::GetCurveVertex::selector, 683);
  EXPECT_EQ(Info::SetParameterVisibility::selector, 772);
}

TEST_F(CatalogueTest, ObjectsMovedMeasuredAndTestedByTheToolsNames) {
  KDObjectHandle a = JD_CreateLine(cb, P(0, 0), P(300, 400));
  KDObjectHandle b = JD_CreateLine(cb, P(0, 0), P(10, 0));
  KDObjectHandle c = JD_CreateLine(cb, P(0, 0), P(20, 0));
  // The lines were made in the order a, b, c; putting a after c leaves b, c, a, and the two checks
  // below follow that chain from both ends.
  JD_MoveObjectAfter(cb, a, c);
  EXPECT_EQ(JD_NextObject(cb, c), a);
  EXPECT_EQ(JD_NextObject(cb, b), c);

  double length = 0;
  JD_GetObjectLength(cb, a, &length);
  // The line runs 300 across and 400 up: the root of 90000 + 160000 is 500.
  EXPECT_NEAR(length, 500, 1e-9);

  // The box spans 0 to 100 both ways, so x = 50 lies inside and x = 150 outside.
  KDObjectHandle box = JD_CreateRectangle(cb, WorldRect{100, 0, 0, 100});
  EXPECT_TRUE(JD_IsPointInPolygon(cb, P(50, 50), box));
  EXPECT_FALSE(JD_IsPointInPolygon(cb, P(150, 50), box));
  EXPECT_EQ(JD_IsPointInPolygon(cb, P(50, 50), box), JD_Routine363(cb, P(50, 50), box));

  // Different starting values keep the comparison from passing when neither routine writes its
  // output.
  double converted = 0, numbered = 1;
  JD_ConvertLength(cb, 2.5, &converted);
  JD_Routine551(cb, 2.5, &numbered);
  EXPECT_EQ(converted, numbered);
}

TEST_F(CatalogueTest, ToolFeedbackStatusAndPointsByTheToolsNames) {
  ydhost::ToolState& tool = ydhost::ToolState::Of(host);
  // Feedback is counted from here, so whatever the tool state held before has to go first.
  tool.Reset();
  JD_DrawRect(cb, WorldRect{4, 1, 0, 5});
  Wide<Op::DrawLine3D>(host)(WorldPt3{0, 0, 0}, WorldPt3{1, 2, 3});
  ASSERT_EQ(tool.feedback.size(), 2u);
  EXPECT_EQ(tool.feedback[0].op, "rect44");
  EXPECT_EQ(tool.feedback[0].values, (std::vector<double>{4, 1, 0, 5}));
  EXPECT_EQ(tool.feedback[1].op, "line3d");
  ASSERT_EQ(tool.feedback[1].points.size(), 2u);
  EXPECT_EQ(tool.feedback[1].points[1].z, 3);

  // An object drawn as the host's feedback: the object, without its
  // selection.
  KDObjectHandle line = JD_CreateLine(cb, WorldPt{0, 0}, WorldPt{1, 1});
  // The rectangle and the 3D line recorded above are cleared, so the object is entry 0 and the
  // only one.
  tool.Reset();
  JD_DrawHostFeedback(cb, line);
  ASSERT_EQ(tool.feedback.size(), 1u);
  EXPECT_EQ(tool.feedback[0].op, "object");
  EXPECT_EQ(tool.feedback[0].object, line);
  EXPECT_FALSE(tool.feedback[0].flag);

  tool.status[649] = 7;
  EXPECT_EQ(JD_GetPolygonToolStatus(cb), 7);
  // Without a call-back block the stub answers -1 and not the 7 that the host holds.
  EXPECT_EQ(JD_GetPolygonToolStatus(nullptr), -1);

  tool.AddPoint(WorldPt3{1, 2, 0});
  // The same point is added twice on purpose: indexes 0 and 1 must then give the same id. The two
  // buffers start out different, so unwritten ones would not match. Index 2 lies past the last
  // point and is refused.
  tool.AddPoint(WorldPt3{1, 2, 0});
  int16_t first[2] = {0, 0}, second[2] = {1, 1};
  ASSERT_TRUE(JD_GetToolPointId(cb, 0, first));
  ASSERT_TRUE(JD_GetToolPointId(cb, 1, second));
  EXPECT_EQ(first[0], second[0]);
  EXPECT_EQ(first[1], second[1]);
  EXPECT_FALSE(JD_GetToolPointId(cb, 2, first));

  // The callback gets the address of this local counter as its environment, so it must be
  // unregistered before the test ends. The first run raises the counter to 1; the run after
  // unregistering must leave it there.
  int calls = 0;
  void* handle = JD_RegisterDrawCallback(
      cb, [](CallBackBlock*, void* env) { ++*static_cast<int*>(env); }, &calls);
  ASSERT_NE(handle, nullptr);
  tool.RunDrawCallbacks();
  EXPECT_EQ(calls, 1);
  JD_UnregisterDrawCallback(cb, handle);
  tool.RunDrawCallbacks();
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(tool.DrawCallbackCount(), 0u);
}

TEST_F(CatalogueTest, TextureMappingAndCurveVerticesByTheObjectsNames) {
  KDObjectHandle poly = JD_Create3DPolygon(cb);
  // Four corners make an upright rectangle, 100 wide and 50 high, in the plane y = 0. The last
  // side comes from the closed flag below, not from repeating the first corner.
  for (const WorldPt3& p : {WorldPt3{0, 0, 0}, WorldPt3{100, 0, 0}, WorldPt3{100, 0, 50}, WorldPt3{0, 0, 50}})
    JD_Add3DPolyVertex(cb, poly, p, false);
  JD_SetPolyClosed(cb, poly, true);
  JD_PrepareTextureMapping(cb, poly, 0);
  KDObjectHandle mapping = JD_GetTextureMapping(cb, poly, 0);
  ASSERT_NE(mapping, nullptr);
  EXPECT_EQ(mapping, JD_Routine468(cb, poly, 0));

  KDObjectHandle line = JD_CreateLine(cb, P(0, 0), P(100, 0));
  KDObjectHandle curve = JD_ConvertToNurbsCurve(cb, line, true);
  ASSERT_NE(curve, nullptr);
  const int32_t count = JD_GetCurvePieceVertexCount(cb, curve, 0);
  // The last vertex is read at count - 1, so a count of 0 has to stop the test here or the index
  // would be -1.
  ASSERT_GT(count, 0);
  EXPECT_EQ(count, JD_GetCurvePointCount(cb, curve, 0));
  // The named result starts far away from the numbered one, so a call that returns true without
  // writing the point is caught.
  WorldPt3 byName{1e100, 1e100, 1e100}, byNumber{0, 0, 0};
  ASSERT_TRUE(JD_GetCurveVertex(cb, curve, 0, count - 1, &byName));
  ASSERT_TRUE(JD_GetCurvePoint(cb, curve, 0, count - 1, &byNumber));
  EXPECT_EQ(byName.x, byNumber.x);
  EXPECT_EQ(byName.y, byNumber.y);
}

TEST_F(CatalogueTest, ParameterVisibilityShowsAndHides) {
  ASSERT_NE(JD_DefineCustomObject(cb, TXString("Helix"), 0), nullptr);
  KDObjectHandle o = JD_CreateCustomObject(cb, TXString("Helix"), P(0, 0), 0);
  ASSERT_NE(o, nullptr);
  // The format is looked up afresh at each use, from the object through its definition, so no
  // reference is held across the calls that change it. The hidden parameters are kept in that
  // format and not on the object.
  auto format = [&]() -> const ydhost::FormatData& { return *doc().Find(obj(o)->definition)->format; };
  JD_SetParameterVisibility(cb, o, 3, false);
  EXPECT_EQ(format().hiddenParams.count(3), 1u) << "false hides";
  JD_SetParameterVisibility(cb, o, 3, true);
  EXPECT_EQ(format().hiddenParams.count(3), 0u) << "true shows";
}

TEST_F(CatalogueTest, ParametricTypeDefinedThroughTheWideName) {
  KDObjectHandle format = Wide<Op::DefineCustomObject>(host)(TXString("Pathtext"), 0);
  ASSERT_NE(format, nullptr);
  EXPECT_EQ(obj(format)->type, ydhost::kFormatNode);
  // Defining the same name again gives back the first format instead of a second one, and the
  // catalogue's routine below finds the same format.
  EXPECT_EQ(Wide<Op::DefineCustomObject>(host)(TXString("Pathtext"), 0), format) << "defined once";
  EXPECT_EQ(JD_DefineCustomObject(cb, TXString("Pathtext"), 0), format);
}

TEST_F(CatalogueTest, DashedLineTypeFromAListOfDashes) {
  const std::vector<double> dashes{0.12, 0.03};
  const int32_t style = Wide<Op::CreateDashedLineType>(host)(true, dashes);
  EXPECT_LT(style, 0) << "a line type's style";
  // The two operations take the dashes differently, one as a list and the other as an address with
  // a count of 2, but the same dashes and flag must lead to one style.
  EXPECT_EQ(Wide<Op::GetDashLineType>(host)(dashes.data(), 2, 1), style) << "the same line type";
  EXPECT_NE(Wide<Op::CreateDashedLineType>(host)(false, dashes), style) << "the flag is part of the type";
  // An empty list makes no line type: the answer is 0, which is not a negative style.
  EXPECT_EQ(Wide<Op::CreateDashedLineType>(host)(true, std::vector<double>{}), 0);
}

TEST_F(CatalogueTest, CustomBarByTheToolsRoutineNames) {
  EXPECT_EQ(Info::CreateCustomBar::selector, 3740);
  EXPECT_EQ(Info::SetCustomBarFieldAngle::selector, 3746);
  ydhost::CustomBarState& bars = ydhost::CustomBars(host);
  int64_t id = 0;
  ASSERT_TRUE(JD_CreateCustomBar(cb, 1, &id));
  ASSERT_NE(id, 0);
  ASSERT_EQ(bars.bars[id].fields.size(), 1u);
  JD_InstallCustomBar(cb, id);
  EXPECT_EQ(bars.active, id);

  SCustomBarItem field;
  field.label = TXString("Height");
  field.enabled = true;
  JD_SetCustomBarField(cb, id, 0, field);
  SCustomBarItem read;
  ASSERT_TRUE(JD_GetCustomBarField(cb, id, 0, read));
  EXPECT_TRUE(read.enabled);
  EXPECT_FALSE(read.locked);
  EXPECT_EQ(bars.bars[id].fields[0].label, u"Height");
  // A negative index names no field, so the read is refused.
  EXPECT_FALSE(JD_GetCustomBarField(cb, id, -1, read));

  const double length = 250, degrees = 30;
  // Value and angle are passed by address and kept apart: 250 goes to the field's number and 30 to
  // its alternate number, so neither call may overwrite the other's.
  JD_SetCustomBarFieldValue(cb, id, 0, &length);
  JD_SetCustomBarFieldAngle(cb, id, 0, &degrees);
  EXPECT_EQ(bars.bars[id].fields[0].number, 250);
  EXPECT_EQ(bars.bars[id].fields[0].numberAlt, 30);

  // Installing id 0 leaves no bar active, and this is done before the bar is released.
  JD_InstallCustomBar(cb, 0);
  EXPECT_EQ(bars.active, 0);
  JD_ReleaseCustomBar(cb, id);
  // The entry is looked for with count, because indexing the map with a released id would create
  // it again.
  EXPECT_EQ(bars.bars.count(id), 0u);

  bars.refuseCreation = true;
  EXPECT_FALSE(JD_CreateCustomBar(cb, 1, &id));
}

TEST_F(CatalogueTest, MarkerPseudoEventsTravelAsRecalculationMessages) {
  Yardlow::Extension::ParametricRecalculate begins(-1, nullptr);
  EXPECT_EQ(begins.fObject, nullptr);
  EXPECT_EQ(begins.fData, 0);
  void* stateWord = nullptr;
  // The request takes an untyped pointer, so the order of these two members is the agreement with
  // the host: first the message, then the address of the state word.
  struct {
    Yardlow::Extension::ParametricMessage* message;
    void** stateWord;
  } record{&begins, &stateWord};
  // The result starts at -2, so the 0 expected below must have been written by the request.
  int32_t out = -2;
  EXPECT_TRUE(JD_HostRequest(cb, 3481, &record, &out));
  EXPECT_EQ(out, 0);
  // The log must hold an entry before its last one is read, since back on an empty vector is
  // undefined.
  ASSERT_FALSE(ydhost::MarkerRequestLog().empty());
  EXPECT_EQ(ydhost::MarkerRequestLog().back(), "3481 action -1 object null block null");
}

}  // namespace
