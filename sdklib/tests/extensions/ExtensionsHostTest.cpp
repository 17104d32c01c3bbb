// The fixture plug-ins driven through the real host stand-in: parametric
// recalculation, tool sessions, menu commands, script functions and a named
// routine called from a second module.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "RecordObjects.h"
#include "TXString.h"
#include "fixture/ExtensionFixture.h"
#include "ydfc/pluginsupport/YDPluginLibrary.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Session.h"
#include "ydhost/UIToolState.h"

namespace {

using namespace ydhost;
using YDFC::ExtensionSupport::YDPluginLibraryArgTable;

struct Line {
  double x1, y1, x2, y2;
  bool operator==(const Line& o) const { return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2; }
};
// gtest uses this operator to print the lines when two vectors differ; without it a failure would
// show only raw bytes.
std::ostream& operator<<(std::ostream& out, const Line& l) {
  return out << "(" << l.x1 << "," << l.y1 << ")-(" << l.x2 << "," << l.y2 << ")";
}

class ExtensionsHostTest : public ::testing::Test {
 protected:
  // A failed ASSERT here ends SetUp and gtest skips the test body, so the tests can use fixture,
  // caller and ext without checking them. TearDown still runs then.
  void SetUp() override {
    host = std::make_unique<Host>(YD_RESOURCE_DIR);
    host->SetStrict(true);
    host->SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
    std::string error;
    fixture = host->Load(std::string(YD_PLUGIN_DIR) + "/ydextfixture.so", &error);
    ASSERT_NE(fixture, nullptr) << error;
    caller = host->Load(std::string(YD_PLUGIN_DIR) + "/ydextcaller.so", &error);
    ASSERT_NE(caller, nullptr) << error;
    ext = &Extensions::Of(*host);
  }
  void TearDown() override {
    host->UnloadAll();
    // The count has to be taken between the two steps: after UnloadAll, so that an extension still
    // alive is a leak, and before reset, while there is a host to ask.
    EXPECT_EQ(host->LiveExtensionCount(), 0u);
    // The violation handler writes into violations, which is declared after host and so would be
    // destroyed before it. Resetting the host here keeps the vector alive for reports made during
    // its destruction, and the loop below sees them too.
    host.reset();
    for (const auto& v : violations) ADD_FAILURE() << "host violation: " << v;
  }

  Document& Doc() { return host->Doc(); }
  std::vector<Object*> Members(KDObjectHandle object) {
    std::vector<Object*> out;
    for (ObjectId id : Doc().ListOf(Document::IdOf(object), ListKind::Members)) out.push_back(Doc().Find(id));
    return out;
  }
  // A member of another type fails the test but does not stop the collection. A member without
  // exactly two vertices is left out silently, so the result can be shorter than Members.
  std::vector<Line> MemberLines(KDObjectHandle object) {
    std::vector<Line> lines;
    for (Object* o : Members(object)) {
      EXPECT_EQ(o->type, kLineNode);
      if (o->verts.size() == 2)
        lines.push_back({o->verts[0].pt.x, o->verts[0].pt.y, o->verts[1].pt.x, o->verts[1].pt.y});
    }
    return lines;
  }
  // Returns a reference into the first record node of the object's Aux list, so tests can assign
  // to a parameter directly. The index counts from 0 in the order of the format's fields: 0 is
  // Count, 1 the span of the bars, 2 the style. An index past the end throws, as a missing record
  // does, and gtest reports either as a failure.
  FieldValue& Parameter(KDObjectHandle object, size_t index) {
    Object* o = Doc().Get(object);
    for (ObjectId id : Doc().ListOf(o->id, ListKind::Aux)) {
      Object* r = Doc().Find(id);
      if (r->type == kRecordNode) return Own(Doc().Change(id).record).values.at(index);
    }
    throw std::runtime_error("no parameter record");
  }

  std::unique_ptr<Host> host;
  Module* fixture = nullptr;
  Module* caller = nullptr;
  Extensions* ext = nullptr;
  std::vector<std::string> violations;
};

TEST_F(ExtensionsHostTest, ParametricTypeIsDefinedFromItsParametersProvider) {
  KDObjectHandle format = ext->DefineParametric(u"FixtureFrame");
  ASSERT_NE(format, nullptr);
  Object* f = Doc().Get(format);
  ASSERT_TRUE(f->format);
  const auto& fields = f->format->fields;
  ASSERT_EQ(fields.size(), 4u);
  EXPECT_EQ(fields[0].name, u"Count");
  EXPECT_EQ(fields[0].defaultValue.type, kFieldInteger);
  EXPECT_EQ(fields[0].defaultValue.integer, 3);  // the metric default
  EXPECT_EQ(fields[1].defaultValue.real, 1000);
  // A default that names a resource text, and the choices with their texts.
  EXPECT_EQ(fields[2].defaultValue.text, u"Framed");
  ASSERT_EQ(fields[2].choices.size(), 2u);
  EXPECT_EQ(fields[2].choices[1], (std::pair<std::u16string, std::u16string>{u"Framed", u"With a frame"}));
  EXPECT_TRUE(fields[3].choices.empty());

  // A second definition keeps the fields as they are.
  EXPECT_EQ(ext->DefineParametric(u"fixtureframe"), format);
  EXPECT_EQ(Doc().Get(format)->format->fields.size(), 4u);

  Extensions::Entry* entry = ext->FindByName(IID_ExtensionKindParametric, u"FixtureFrame");
  ASSERT_NE(entry, nullptr);
  std::vector<Extensions::Parameter> params;
  // The flag is switched after the type was defined: the parameters are read anew, so Count comes
  // back as the imperial 2 although the stored format holds the metric 3.
  ext->imperial = true;
  ASSERT_TRUE(ext->ReadParameters(*entry, params));
  EXPECT_EQ(params[0].defaultText, u"2");
  EXPECT_EQ(params[0].localizedName, u"Number of bars");
  EXPECT_EQ(params[3].localizedName, u"");  // its key is not in the string file
}

TEST_F(ExtensionsHostTest, RecalculationReplacesTheMembersWithWhatThePluginDraws) {
  KDObjectHandle frame = ext->PlaceParametric(u"FixtureFrame", WorldPt3{500, 200, 0}, 0);
  ASSERT_NE(frame, nullptr);
  // Three bars across 1000 stand 1000 / (3 - 1) = 500 apart, at x = 0, 500 and 1000, each 100
  // high. The Framed style then adds the top bar from (0,100) to (1000,100). The order counts in
  // the comparison, so the top bar must come last.
  const std::vector<Line> defaults = {{0, 0, 0, 100}, {500, 0, 500, 100}, {1000, 0, 1000, 100}, {0, 100, 1000, 100}};
  EXPECT_EQ(MemberLines(frame), defaults);
  const size_t objects = Doc().Size();

  // Recalculating again replaces the members; nothing piles up.
  EXPECT_EQ(ext->Recalculate(frame), 0);
  EXPECT_EQ(MemberLines(frame), defaults);
  EXPECT_EQ(Doc().Size(), objects);

  // The plug-in reads the parameters the object holds.
  Parameter(frame, 0).integer = 5;
  Parameter(frame, 1).real = 400;
  Parameter(frame, 2).text = u"Plain";
  ext->Recalculate(frame);
  // Five bars across 400 stand 400 / (5 - 1) = 100 apart, and Plain leaves out the top bar, so
  // five lines remain.
  const std::vector<Line> five = {{0, 0, 0, 100}, {100, 0, 100, 100}, {200, 0, 200, 100}, {300, 0, 300, 100},
                                  {400, 0, 400, 100}};
  EXPECT_EQ(MemberLines(frame), five);

  // A reset regenerates it too.
  Parameter(frame, 0).integer = 2;
  auto reset = reinterpret_cast<YDFC::Routines::Info::ResetObject::Fn>(
      host->Routines().Find(YDFC::Routines::Info::ResetObject::selector));
  reset(frame);
  EXPECT_EQ(MemberLines(frame).size(), 2u);
  // Only parametric objects are recalculated.
  EXPECT_EQ(ext->Recalculate(Document::HandleOf(Doc().State().activeLayer)), kNoExtension);
}

TEST_F(ExtensionsHostTest, ToolSessionCreatesAnObjectAndRecordsItsFeedback) {
  ToolSession& tool = ext->Tool();
  ASSERT_TRUE(tool.Begin(kFrameToolClass));
  ASSERT_EQ(tool.modeBar.size(), 1u);
  EXPECT_EQ(tool.modeBar[0].kind, "radio");
  EXPECT_EQ(tool.modeBar[0].value, 2);  // the tool's 0-based 1
  ASSERT_FALSE(tool.messages.empty());
  EXPECT_EQ(tool.messages.back(), u"Click the start point");

  // The second argument uses the host's 1-based numbering: the bar starts at 2, the framed style,
  // and 1 selects the plain one.
  EXPECT_EQ(tool.Mode(1, 1), 0);  // plain
  tool.Click(WorldPt3{0, 0, 0});
  EXPECT_EQ(tool.messages.back(), u"Click the end point");
  ToolState& state = ToolState::Of(*host);
  state.feedback.clear();
  tool.Move(WorldPt3{300, 400, 0});
  // The rubber band first, then the outline with its rounded corner.
  ASSERT_GT(state.feedback.size(), 3u);
  EXPECT_EQ(state.feedback[0].op, "line");
  EXPECT_EQ(state.feedback[0].points[1].x, 300);
  EXPECT_EQ(state.feedback[0].points[1].y, 400);
  bool roundedCorner = false;
  for (const auto& f : state.feedback) {
    const WorldPt3& end = f.points.back();
    // The outline's corner is at (300,0), so a fillet of radius 10 has its centre at (290,10).
    // Only ends strictly inside the square from (290,0) to (300,10) are looked at, which leaves
    // out the two tangent points; an end at about (297.07,2.93), halfway round, is 10 from the
    // centre and counts.
    double r = std::hypot(end.x - 290, end.y - 10);
    if (end.x > 290 && end.x < 300 && end.y > 0 && end.y < 10) roundedCorner = roundedCorner || std::fabs(r - 10) < 1e-9;
  }
  EXPECT_TRUE(roundedCorner) << "no chord ends on the fillet of radius 10";
  EXPECT_EQ(state.feedback.back().points.back().x, 300);
  EXPECT_EQ(state.feedback.back().points.back().y, 400);

  tool.Click(WorldPt3{300, 400, 0});
  KDObjectHandle created = nullptr;
  EXPECT_EQ(tool.Complete(&created), 0);
  ASSERT_NE(created, nullptr);
  Object* o = Doc().Get(created);
  EXPECT_EQ(o->type, kParametricNode);
  // The object is turned to the direction of the two clicks: from (0,0) to (300,400) is about
  // 53.13 degrees.
  EXPECT_NEAR(o->rotation, std::atan2(400, 300) * 180 / M_PI, 1e-9);
  // The plain style: the bars without the top bar.
  EXPECT_EQ(MemberLines(created).size(), 3u);
  EXPECT_TRUE(state.points.empty());
  EXPECT_EQ(tool.End(), 0);
  EXPECT_FALSE(tool.Running());
}

// Once a completion is over the host regenerates what it made and what it
// recorded as changing; the regeneration is undone with the completion's own
// undo step.
TEST_F(ExtensionsHostTest, CompletionRegeneratesWhatTheToolMadeOrChanged) {
  ToolSession& tool = ext->Tool();
  ASSERT_TRUE(tool.Begin(kFrameToolClass));
  tool.Click(WorldPt3{0, 0, 0});
  tool.Click(WorldPt3{1000, 0, 0});
  KDObjectHandle frame = nullptr;
  tool.Complete(&frame);
  ASSERT_NE(frame, nullptr);
  const ObjectId id = Document::IdOf(frame);
  // The ids are kept, not just their number, so the check after the undo proves that the former
  // members come back and not new ones of the same shape.
  const std::vector<ObjectId> framed = Doc().ListOf(id, ListKind::Members);
  EXPECT_EQ(MemberLines(frame).size(), 4u);  // the bars and the top bar
  // Taken after the first completion, so the difference measured later belongs to the second one
  // alone. A regeneration that opened an undo step of its own would make it 2.
  const size_t depth = Doc().UndoDepth();

  tool.Mode(1, 1);  // plain
  tool.Click(WorldPt3{0, 0, 0});
  tool.Complete();
  EXPECT_EQ(MemberLines(frame).size(), 3u);
  EXPECT_EQ(Doc().UndoDepth(), depth + 1);

  // Undone, the frame holds the members it had before.
  ASSERT_TRUE(Doc().Undo());
  EXPECT_EQ(Doc().ListOf(id, ListKind::Members), framed);
  EXPECT_EQ(MemberLines(frame).size(), 4u);
  tool.End();
}

TEST_F(ExtensionsHostTest, DefaultSinkLetsTheBuiltInLineToolCreateTheObject) {
  ToolSession& tool = ext->Tool();
  ASSERT_TRUE(tool.Begin(kLineToolClass));
  // The sink started the built-in line tool with the object it creates.
  ASSERT_TRUE(tool.builtIn.count(1));
  EXPECT_TRUE(tool.builtIn[1].started);
  EXPECT_EQ(tool.builtIn[1].objectName, u"FixtureFrame");
  tool.Click(WorldPt3{10, 10, 0});
  tool.Move(WorldPt3{10, 60, 0});
  tool.Click(WorldPt3{10, 110, 0});
  KDObjectHandle created = nullptr;
  tool.Complete(&created);
  ASSERT_NE(created, nullptr);
  Object* o = Doc().Get(created);
  EXPECT_EQ(o->location.x, 10);
  EXPECT_EQ(o->location.y, 10);
  EXPECT_NEAR(o->rotation, 90, 1e-9);
  EXPECT_EQ(Members(created).size(), 4u);
  tool.End();
  // Set-up, clicks, draws, completion and set-down all went to the built-in tool.
  const std::vector<int32_t> expected = {-1, 3, 100, 103, 103, 100, 103, 104, 4};
  // Compared as a whole list, so a missing, additional or reordered call fails. It has to come
  // before the unload below, after which the last recorded call is another one.
  EXPECT_EQ(tool.builtInCalls, expected);
  host->Unload(fixture);
  fixture = nullptr;
  EXPECT_EQ(tool.builtInCalls.back(), -2);  // the sink ended the tool when it went
}

TEST_F(ExtensionsHostTest, MenuCommandRunsAndAnswersItsState) {
  Extensions::Entry* menu = ext->FindByName(IID_ExtensionKindMenu, u"FixtureAddLocus");
  ASSERT_NE(menu, nullptr);
  // The separator takes an index of its own, so the item At 200 is number 2, not 1.
  EXPECT_EQ(ext->MenuItems(*menu), (std::vector<std::u16string>{u"At 100", u"-", u"At 200"}));
  const size_t before = Doc().Size();
  EXPECT_EQ(ext->RunMenu(*menu, 0), 0);
  ASSERT_EQ(Doc().Size(), before + 1);
  // A new object takes the last slot, so the highest id is the locus the command just added.
  Object* locus = Doc().Find(ObjectId(Doc().SlotCount() - 1));
  EXPECT_EQ(locus->type, kLocusNode);
  EXPECT_EQ(locus->location.x, 100);
  EXPECT_EQ(ext->MenuState(*menu, 0), 3);
  EXPECT_EQ(ext->MenuState(*menu, 2), 4);
}

TEST_F(ExtensionsHostTest, ScriptFunctionsAnswerThroughTheArgumentBlock) {
  YDPluginLibraryArgTable add;
  add.GetArgument(0).SetReal(2.5);
  add.GetArgument(1).SetReal(4);
  // Inputs and outputs share one table: 0 and 1 hold the inputs, 2 receives the sum 2.5 + 4 = 6.5,
  // and the function's own result has a separate place.
  ASSERT_TRUE(ext->CallFunction(u"Fixture_Add", add.GetData()));
  EXPECT_EQ(add.GetArgument(2).GetReal(), 6.5);
  EXPECT_EQ(add.GetArgument(2).GetType(), 6);  // untyped output marked by the callee
  EXPECT_TRUE(add.GetResult().GetBool());

  YDPluginLibraryArgTable describe;
  describe.GetArgument(0).SetLong(3);
  describe.GetArgument(1).GetRecord()->type = 19;  // declared as an output
  ASSERT_TRUE(ext->CallFunction(u"Fixture_Describe", describe.GetData()));
  EXPECT_EQ(describe.GetArgument(1).GetType(), 19);
  EXPECT_EQ(std::u16string(describe.GetArgument(1).GetString().GetData()), u"3 items");
  // The result is twice the count: 3 gives 6 here, and 4 gives 8 in the session test below.
  EXPECT_EQ(describe.GetResult().GetLong(), 6);

  YDPluginLibraryArgTable none;
  EXPECT_FALSE(ext->CallFunction(u"fixture_add", none.GetData()));  // names are exact
  EXPECT_EQ(none.GetResult().GetType(), 0);
}

TEST_F(ExtensionsHostTest, NamedRoutineIsCalledFromASecondModule) {
  YDPluginLibraryArgTable sum;
  sum.GetArgument(0).SetReal(2);
  sum.GetArgument(1).SetReal(3);
  // Cleared so that the counts below cover this one call and nothing logged earlier.
  host->Log().Clear();
  ASSERT_TRUE(ext->CallFunction(u"Caller_Sum", sum.GetData()));
  EXPECT_EQ(sum.GetResult().GetReal(), 5);
  // The caller asked the host, which ran the other library's function.
  EXPECT_EQ(host->Log().Count(caller->name, "JD_FindPluginLibraryRoutine"), 1u);
  EXPECT_EQ(host->Log().Count(caller->name, "JD_CallPluginLibrary"), 1u);

  YDPluginLibraryArgTable missing;
  ASSERT_TRUE(ext->CallFunction(u"Caller_Missing", missing.GetData()));
  EXPECT_EQ(missing.GetResult().GetType(), 16);
  EXPECT_FALSE(missing.GetResult().GetBool());

  // Without the fixture nobody offers the routine.
  host->Unload(fixture);
  fixture = nullptr;
  YDPluginLibraryArgTable alone;
  ASSERT_TRUE(ext->CallFunction(u"Caller_Sum", alone.GetData()));
  // Caller_Sum still runs, as its own module stays loaded, and answers -1 when the routine is not
  // found.
  EXPECT_EQ(alone.GetResult().GetReal(), -1);
}

TEST_F(ExtensionsHostTest, SessionCommandsDriveEveryKind) {
  std::ostringstream out;
  {
    // The commands share one session and build on each other: the tool-click, tool-move and
    // tool-complete lines need the tool started before them, and members needs the name given by
    // place.
    Session session(*host, out, YD_PLUGIN_DIR, ".");
    for (const char* line : {"place FixtureFrame 0 0 as frame", "members frame", "tool FixtureFrameTool",
                             "tool-click 0 0", "tool-move 50 0", "tool-click 100 0", "tool-complete as drawn",
                             "tool-end", "menu FixtureAddLocus 2", "menu-state FixtureAddLocus 2",
                             "function Fixture_Add 1 2", "routine Fixture_Describe 4", "function Caller_Sum 1.5 1"})
      ASSERT_EQ(session.RunLine(line), 0) << line << "\n" << out.str();
    EXPECT_NE(session.RunLine("recalc nothing"), 0);
    EXPECT_NE(session.RunLine("tool-click 1 1"), 0);  // no tool runs any more
  }
  const std::string text = out.str();
  // Each text is searched in the whole output, so their order is not checked. The numbers follow
  // from the commands: the second of three bars stands at 1000 / 2 = 500, 1 + 2 = 3, 4 items give
  // 2 * 4 = 8, and 1.5 + 1 = 2.5.
  for (const char* expected :
       {"placed frame with 4 members", "kLineNode (500,0)-(500,100)", "complete: 0, created kParametricNode at (0,0)",
        "menu FixtureAddLocus: 0", "menu FixtureAddLocus is disabled", "Fixture_Add outSum=3 result=true",
        "Fixture_Describe outText=\"4 items\" result=8", "Caller_Sum result=2.5"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

}  // namespace
