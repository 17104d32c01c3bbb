// Rows that the settings dialogs, the georeferencing import, the layout
// editor's tools and the path and extrusion objects call under their own
// names: each answers as the host's row or routine of that meaning.
#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Fixture.h"
#include "IObjectDirection.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "ydfc/objects/YDGroupObj.h"
#include "ydfc/objects/YDObject.h"
#include "ydhost/Session.h"
#include "ydhost/UIToolState.h"

namespace ydhost {
// Declared locally, so the signature has to be kept in step by hand with the host function it
// names.
YDHOST_API std::vector<ObjectId> ToolHighlightedObjects();
}

namespace {

namespace Op = YDFC::SDKOps;
namespace Info = YDFC::Routines::Info;

// Choice indexes count from zero: of four entries, selecting 2 reads back 2, and selecting 0 then
// replaces that choice. Reading 0 also shows that the first entry is an ordinary answer and not a
// sign of no choice.
TEST_F(CatalogueTest, TheChosenEntryOfAPullDownIsItsSelectedChoiceIndex) {
  const int32_t d = JD_CreateLayoutDialog(cb, TXString("Sets"), true, TXString("OK"), TXString("Cancel"));
  Wide<Op::CreatePullDownMenu>(host)(d, 102, int16_t(20));
  // The four entries share one text, so nothing but the index can tell them apart.
  for (int16_t i = 0; i < 4; ++i) Wide<Op::InsertChoice>(host)(d, 102, TXString("set"), i);
  Wide<Op::SelectControlChoice>(host)(d, 102, int16_t(2), true);
  // No entry has index -7, so a row that never writes its reference argument fails the check.
  int16_t index = -7;
  Wide<Op::GetSelectedChoiceIndex>(host)(d, 102, index);
  EXPECT_EQ(index, 2);
  Wide<Op::SelectControlChoice>(host)(d, 102, int16_t(0), true);
  Wide<Op::GetSelectedChoiceIndex>(host)(d, 102, index);
  EXPECT_EQ(index, 0);
  // Pins the slot number itself; the calls above would still pass if the name were moved to
  // another slot that behaves alike.
  EXPECT_EQ(Op::GetSelectedChoiceIndex::wideSlot, 483);
}

// A layer name is unique in the document. The second call with the same name returns null, and the
// layer already there keeps its scale of 250 instead of taking the 100 that came with the refused
// call.
TEST_F(CatalogueTest, ADesignLayerMadeAtAScaleTakesItAndATakenNameGivesNull) {
  KDObjectHandle layer = Wide<Op::CreateLayer_2>(host)(TXString("Parcels"), 250.0);
  ASSERT_NE(layer, nullptr);
  double scale = 0;
  JD_GetLayerScale(cb, layer, &scale);
  EXPECT_EQ(scale, 250.0);
  EXPECT_EQ(JD_GetLayerByName(cb, TXString("Parcels")), layer);
  EXPECT_EQ(Wide<Op::CreateLayer_2>(host)(TXString("Parcels"), 100.0), nullptr);
  JD_GetLayerScale(cb, layer, &scale);
  EXPECT_EQ(scale, 250.0);
}

// The help is set through one name and read back through a session on the same host, so the texts
// must be kept in the host and not in the caller's array.
TEST_F(CatalogueTest, ModeBarButtonHelpTextsAreTheModeBarHelpTexts) {
  const Yardlow::SModeBarButtonHelp help[] = {{TXString("Mode"), TXString("Pick a mode"), 1},
                                              {TXString("Flip"), TXString("Flip it"), 2}};
  Wide<Op::SetModeBarButtonHelpTexts>(host)(help, 2);
  // Two names for one slot: a call through either reaches the same row.
  EXPECT_EQ(Op::SetModeBarButtonHelpTexts::wideSlot, Op::SetModeBarHelpTexts::wideSlot);
  std::ostringstream log;
  ydhost::Session session(host, log, YD_PLUGIN_DIR, std::string(YD_BINARY_DIR));
  ASSERT_EQ(session.RunLine("tool-help"), 0) << log.str();
  // The two help lines are searched for as one string, which fixes their order, quoting and
  // trailing numbers while allowing other output around them.
  EXPECT_NE(log.str().find("help \"Mode\" \"Pick a mode\" 1\nhelp \"Flip\" \"Flip it\" 2\n"), std::string::npos)
      << log.str();
}

// Both pairs of names work on one stored text per group. A write by the popup name is read by both
// getters, and a write by the plain name is read by the popup getter.
TEST_F(CatalogueTest, APopupGroupsChoiceIsTheGroupsModeBarText) {
  const int32_t group = Wide<Op::AddModeBarPullDown>(host)(TXString("Sets"));
  ASSERT_GE(group, 1);
  Wide<Op::AddModeBarPullDownItem>(host)(int16_t(group), TXString("One"));
  // "Two" was never added as an item, yet it is accepted: the group's text need not match one of
  // its entries. The result is 1 when the text is set and 0 for an absent group.
  EXPECT_EQ(Wide<Op::SetModeBarPopupText>(host)(int16_t(group), TXString("Two")), 1);
  TXString popup, text;
  Wide<Op::GetModeBarPopupText>(host)(popup, int16_t(group));
  Wide<Op::GetModeBarText>(host)(text, int16_t(group));
  EXPECT_EQ(popup, TXString("Two"));
  EXPECT_EQ(text, TXString("Two"));
  Wide<Op::SetModeBarText>(host)(int16_t(group), TXString("Three"));
  Wide<Op::GetModeBarPopupText>(host)(popup, int16_t(group));
  EXPECT_EQ(popup, TXString("Three"));
  // A group the bar does not have is not set and reads nothing.
  EXPECT_EQ(Wide<Op::SetModeBarPopupText>(host)(int16_t(group + 5), TXString("Four")), 0);
  TXString none;
  Wide<Op::GetModeBarPopupText>(host)(none, int16_t(group + 5));
  EXPECT_TRUE(none.IsEmpty());
}

// The selectors are constants, so this test calls no routine; it guards the name-to-number table
// that the wrappers depend on.
TEST_F(CatalogueTest, PathAndExtrusionRoutineNamesCarryTheCatalogueNumbers) {
  EXPECT_EQ(Info::SetObjectHighlight::selector, 671);
  EXPECT_EQ(Info::GetCurvePieceKnotCount::selector, 689);
  EXPECT_EQ(Info::GetCurvePieceKnot::selector, 691);
  EXPECT_EQ(Info::GetCurveLength::selector, 863);
  EXPECT_EQ(Info::GetDraggedHotSpot::selector, 868);
  EXPECT_EQ(Info::CreateTaperSolid::selector, 678);
  EXPECT_EQ(Info::GetActiveSymbolDef::selector, 273);
  EXPECT_EQ(Info::GetClickPoint::selector, 45);
}

// The outline is a closed 10 by 10 square, so its knots run from the start to the perimeter, 4 x
// 10 = 40. Closing it matters: without the last side the length would be 30.
TEST_F(CatalogueTest, CurveKnotsAndLengthByTheirNamesAnswerAsTheNumberedRoutines) {
  KDObjectHandle p = JD_CreatePolygon(cb);
  for (WorldPt pt : {P(0, 0), P(10, 0), P(10, 10), P(0, 10)}) JD_AddPolyVertex(cb, p, pt, 0, 0, true);
  JD_SetPolyClosed(cb, p, true);
  const int32_t knots = JD_GetCurvePieceKnotCount(cb, p, 0);
  EXPECT_EQ(knots, JD_Routine689(cb, p, 0));
  ASSERT_GT(knots, 0);
  double first = -1, last = -1;
  EXPECT_TRUE(JD_GetCurvePieceKnot(cb, p, 0, 0, &first));
  // Knots are numbered from zero, so the last one is at the count less one; the check above that
  // the count is positive keeps this index valid.
  EXPECT_TRUE(JD_GetCurvePieceKnot(cb, p, 0, knots - 1, &last));
  EXPECT_EQ(last, 40);
  // The two results start out different, so they can't compare equal unless at least one routine
  // has written its value.
  double named = 0, numbered = 1;
  EXPECT_EQ(JD_GetCurveLength(cb, p, first, 0, last, 0, &named),
            JD_Routine863(cb, p, first, 0, last, 0, &numbered));
  EXPECT_EQ(named, numbered);
  EXPECT_NEAR(named, 40, 1e-6);
}

TEST_F(CatalogueTest, HighlightTaperedSolidSymbolAndClickByTheirNames) {
  KDObjectHandle box = JD_CreateRectangle(cb, WorldRect{10, 0, 0, 10});
  JD_SetObjectHighlight(cb, box, true);
  // Comparing the whole list shows that the box is highlighted and that nothing else is.
  EXPECT_EQ(ydhost::ToolHighlightedObjects(), std::vector<ydhost::ObjectId>{ydhost::Document::IdOf(box)});
  JD_SetObjectHighlight(cb, box, false);
  EXPECT_TRUE(ydhost::ToolHighlightedObjects().empty());

  EXPECT_NE(JD_CreateTaperSolid(cb, box, 1.0, 10.0), nullptr);
  // This checks agreement between the two names, whatever the active symbol is, including none.
  EXPECT_EQ(JD_GetActiveSymbolDef(cb), JD_Routine273(cb));

  ydhost::ToolState& tool = ydhost::ToolState::Of(host);
  // Reset comes before the point is added so that the click read below is the one given here. The
  // tool keeps 3D points, while the click routine returns x and y.
  tool.Reset();
  tool.AddPoint(WorldPt3{3, 4, 0});
  WorldPt click{1e100, 1e100};
  JD_GetClickPoint(cb, &click, nullptr);
  EXPECT_EQ(click.x, 3);
  EXPECT_EQ(click.y, 4);

  WorldPt3 taken{1e100, 1e100, 1e100};
  EXPECT_EQ(JD_GetDraggedHotSpot(cb, box, &taken), JD_Routine868(cb, box, &taken));
}

// Width runs along the direction from the corner, and height runs to its left. From (10, 20) along
// (0, 1), width 30 reaches y = 50 and height 8 reaches x = 2, so the box centre is (6, 35). Height
// -8 reaches x = 18 instead and moves the centre to (14, 35).
TEST_F(CatalogueTest, TheShapeServicesMakeAShapeSetterBySetterUnderTheirNames) {
  struct Case {
    YDIID id;
    int16_t type;
  };
  for (const Case& c : {Case{IID_IRectObjectData, 3}, Case{IID_IOvalObjectData, 4}, Case{IID_IRoundRectObjectData, 13}}) {
    SCOPED_TRACE(c.type);
    void* raw = nullptr;
    host.Query(c.id, &raw);
    // One interface type is used for all three ids, so the rectangle, oval and rounded rectangle
    // services must share the layout of these operations.
    auto* shape = static_cast<Yardlow::Extension::IRectObjectData*>(raw);
    ASSERT_NE(shape, nullptr);
    KDObjectHandle made = nullptr;
    shape->CreateShape(made);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(obj(made)->type, c.type);
    shape->SetOrigin(made, P(10, 20));
    shape->SetDirectionVector(made, P(0, 1));
    shape->SetWidth(made, 30);
    shape->SetHeight(made, 8);
    shape->Commit(made);
    WorldPt corner{1e100, 1e100}, u{1e100, 1e100};
    double w = 0, h = 0;
    EXPECT_TRUE(shape->GetCorner(made, corner));
    EXPECT_LT(corner.x, 1e99);
    EXPECT_TRUE(shape->GetDirection(made, u));
    EXPECT_TRUE(shape->GetWidth(made, w));
    EXPECT_TRUE(shape->GetHeight(made, h));
    EXPECT_NEAR(u.x, 0, 1e-9);
    EXPECT_NEAR(u.y, 1, 1e-9);
    EXPECT_NEAR(w, 30, 1e-9);
    // The corner and the signed height come back as they were set: the
    // height turned a quarter left of (0, 1) runs towards -x.
    EXPECT_NEAR(corner.x, 10, 1e-9);
    EXPECT_NEAR(corner.y, 20, 1e-9);
    EXPECT_NEAR(h, 8, 1e-9);
    // Reads the box anew on each call, so every use sees the shape as the latest setter or Commit
    // left it.
    auto centre = [&] {
      const WorldRect& b = obj(made)->box;
      return P((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    };
    EXPECT_NEAR(centre().x, 6, 1e-9);
    EXPECT_NEAR(centre().y, 35, 1e-9);
    // A negative height puts the shape on the right of its width side.
    shape->SetHeight(made, -8);
    shape->Commit(made);
    EXPECT_NEAR(centre().x, 14, 1e-9);
    EXPECT_NEAR(centre().y, 35, 1e-9);
    EXPECT_TRUE(shape->GetHeight(made, h));
    EXPECT_NEAR(h, -8, 1e-9);
    EXPECT_TRUE(shape->GetCorner(made, corner));
    EXPECT_NEAR(corner.x, 10, 1e-9);
    EXPECT_NEAR(corner.y, 20, 1e-9);
    // The corner setter of the direction operations is the same corner.
    shape->SetCorner(made, P(0, 0));
    // No Commit stands between the corner setter and this read, so the move shows in the box at
    // once. With height still -8 the box spans x 0 to 8 and y 0 to 30.
    EXPECT_NEAR(centre().x, 4, 1e-9);
    EXPECT_NEAR(centre().y, 15, 1e-9);
    EXPECT_TRUE(shape->GetCorner(made, corner));
    EXPECT_NEAR(corner.x, 0, 1e-9);
    EXPECT_NEAR(corner.y, 0, 1e-9);
    // Gives back the interface obtained by Query in this pass of the loop.
    shape->Release();
  }
}

// The test program as a linked module of the host, so that what reaches the
// host through the module's link (the wide interface, the wrappers' block)
// is answered as a plug-in's call.
class LinkedRowsTest : public CatalogueTest {
 protected:
  // Attach comes first because the scope needs the module it returns. The check on gSDK stops a
  // test before it calls through a link that was not made.
  void SetUp() override {
    module = host.Attach("linkedrows", &ModuleMain, &plugin_module_ver, &plugin_module_deinit);
    scope = std::make_unique<ydhost::ModuleScope>(host, module);
    ASSERT_NE(gSDK, nullptr);
  }
  // The scope ends while the link is still in place. The two pointers are globals that outlive the
  // fixture, so they are cleared to keep a later test from calling through this host.
  void TearDown() override {
    scope.reset();
    gSDK = nullptr;
    gHostCallBack = nullptr;
  }
  // The block is the one argument used; the interface reference is left as it came.
  static int ModuleMain(int, void*, const YDIID&, IYDUnknown*&, CallBackBlock* block) { return ModuleInit(block); }
  ydhost::Module* module = nullptr;
  std::unique_ptr<ydhost::ModuleScope> scope;
};

// Each name is tried on a case that works and on one that must be refused without changing the
// object.
TEST_F(LinkedRowsTest, TheOffsettersPathAndWallJoinNamesAnswerAsTheHostsRows) {
  ASSERT_NE(JD_DefineCustomObject(cb, TXString("Railing"), 0), nullptr);
  KDObjectHandle onPath = JD_CreateCustomObject(cb, TXString("Railing"), P(0, 0), 0);
  KDObjectHandle path = JD_CreatePolygon(cb);
  JD_AddPolyVertex(cb, path, P(0, 0), 0, 0, true);
  JD_AddPolyVertex(cb, path, P(5, 0), 0, 0, true);
  EXPECT_TRUE(JD_SetObjectPath(cb, onPath, path));
  EXPECT_EQ(JD_GetCustomObjectPath(cb, onPath), path);
  // Only a path object takes a path.
  KDObjectHandle line = JD_CreateLine(cb, P(0, 0), P(1, 0));
  EXPECT_FALSE(JD_SetObjectPath(cb, line, JD_CreatePolygon(cb)));

  // The corner join (mode 2) moves the near ends of both walls to where
  // their centre lines meet.
  KDObjectHandle a = JD_CreateWall(cb, P(0, 0), P(100, 0), 20);
  // Wall a lies on y = 0 and ends at x = 100; wall b lies on x = 110 and starts at y = 10. Their
  // centre lines meet at (110, 0), so the join lengthens each wall by 10.
  KDObjectHandle b = JD_CreateWall(cb, P(110, 10), P(110, 100), 20);
  // A null callback block gives false, and the next check shows that wall a still ends at 100.
  EXPECT_FALSE(JD_JoinWalls(nullptr, a, b, P(100, 0), P(110, 10), 2, false, false));
  EXPECT_NEAR(obj(a)->verts[1].pt.x, 100, 1e-9);
  EXPECT_TRUE(JD_JoinWalls(cb, a, b, P(100, 0), P(110, 10), 2, false, false));
  EXPECT_NEAR(obj(a)->verts[1].pt.x, 110, 1e-9);
  EXPECT_NEAR(obj(a)->verts[1].pt.y, 0, 1e-9);
  EXPECT_NEAR(obj(b)->verts[0].pt.x, 110, 1e-9);
  EXPECT_NEAR(obj(b)->verts[0].pt.y, 0, 1e-9);
  // A wall is not joined to itself.
  EXPECT_FALSE(JD_JoinWalls(cb, a, a, P(0, 0), P(0, 0), 2, false, false));
}

// The tools' mode-bar group switch is the wide interface's: the host
// switches the running tool's group (1-based) as the interaction lists it.
TEST_F(LinkedRowsTest, TheModeBarGroupSwitchUnderTheToolsNameIsTheWideInterfaces) {
  std::ostringstream log;
  ydhost::Session session(host, log, YD_PLUGIN_DIR, std::string(YD_BINARY_DIR));
  JD_EnableModeBarGroup(nullptr, 2, true);
  JD_EnableModeBarGroup(cb, 3, true);
  JD_EnableModeBarGroup(cb, 4, false);
  ASSERT_EQ(session.RunLine("interaction"), 0);
  // The whole log is compared, so the call with a null block for group 2 must have left no trace.
  EXPECT_EQ(log.str(), "mode bar group 3 on\nmode bar group 4 off\n");
}

// Adding moves the object: the line goes from its first container to the layer, and then from the
// layer to the group, with one parent at a time.
TEST_F(LinkedRowsTest, AnyObjectWrapperTakesAnotherObjectIntoItsContainer) {
  KDObjectHandle layer = JD_CreateLayer(cb, TXString("Controls"), 1);
  ASSERT_NE(layer, nullptr);
  KDObjectHandle line = JD_CreateLine(cb, P(0, 0), P(1, 0));
  ASSERT_NE(JD_GetParentObject(cb, line), layer);
  YDFC::YDObjects::YDObject(layer).AddObject(line);
  EXPECT_EQ(JD_GetParentObject(cb, line), layer);
  // The added object goes to the end of the container's list.
  EXPECT_EQ(JD_LastMemberObject(cb, layer), line);
  // A group takes its members through the same operation.
  YDFC::YDObjects::YDGroupObj group;
  group.AddObject(line);
  EXPECT_EQ(JD_GetParentObject(cb, line), group.GetHandle());
}

}  // namespace
