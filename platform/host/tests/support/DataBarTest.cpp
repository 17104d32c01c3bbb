// The data bar as a tool and a drag meet it: the host asks for the fields and
// values of a shown custom bar, and the scripted user's entries reach the
// tool at once or the next drag that shows a bar.
#include "SupportTest.h"

#include "ydhost/CustomBars.h"
#include "ydhost/DataBarEvents.h"
#include "ydhost/Extensions.h"
#include "ydhost/Resources.h"

namespace {

using namespace ydhost;
using support::HostRun;

// The bar's "Length" as its record holds it.
double BarLength(HostRun& run, ObjectId bar) {
  std::vector<ObjectId> members = run.Doc().ListOf(bar, ListKind::Members);
  if (members.size() != 1) return -1;
  const Object* line = run.Doc().Find(members[0]);
  return line->verts.size() == 2 ? line->verts[1].pt.x - line->verts[0].pt.x : -1;
}

std::string ToolBarLog() {
  std::u16string log;
  GetSavedSetting(u"SupportTool", u"Bar", log);
  return ToUtf8(log);
}

struct Bar {
  Bar() {
    run.Run("place SupportBar 10 20 as bar");
    id = Document::IdOf(Extensions::Of(*run.host).named["bar"]);
  }
  HostRun run;
  ObjectId id = 0;
};

TEST(DataBar, ALengthTypedDuringAReshapeWinsOverTheDroppedPoint) {
  struct Case {
    std::vector<std::string> entries;
    double length;  // the bar stands at x = 10; the drop point is x = 35
    std::vector<std::string> sent;
  };
  const Case cases[] = {
      {{}, 25, {"reshape 1", "reshape 3"}},
      {{"databar type 0 250"}, 250, {"reshape 1", "reshape 3", "reshape 4 0 250", "reshape 3"}},
      // Typed, then cleared: the point counts again.
      {{"databar type 0 250", "databar clear 0"},
       25,
       {"reshape 1", "reshape 3", "reshape 4 0 250", "reshape 3", "reshape 5 0", "reshape 3"}},
      // Not a length: nothing is locked.
      {{"databar type 0 far"}, 25, {"reshape 1", "reshape 3", "reshape 4 0 far", "reshape 3"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.entries.empty() ? "none" : c.entries.back());
    Bar b;
    for (const std::string& entry : c.entries) EXPECT_EQ(b.run.Run(entry), "data bar: kept for the next drag\n");
    b.run.Run("reshape bar 1 35 20 0");
    EXPECT_EQ(BarLength(b.run, b.id), c.length);
    EXPECT_EQ(DataBarEvents(*b.run.host).log, c.sent);
    EXPECT_TRUE(DataBarEvents(*b.run.host).pending.empty());
    // The drag released its bar, and the lock with it.
    EXPECT_TRUE(CustomBars(*b.run.host).bars.empty());
    EXPECT_EQ(CustomBars(*b.run.host).active, 0);
  }
}

TEST(DataBar, ALockLastsOnlyForTheDragItWasTypedIn) {
  Bar b;
  b.run.Run("databar type 0 250");
  b.run.Run("reshape bar 1 35 20 0");
  EXPECT_EQ(BarLength(b.run, b.id), 250);
  b.run.Run("reshape bar 1 70 20 0");
  EXPECT_EQ(BarLength(b.run, b.id), 60);
}

TEST(DataBar, ADragThatShowsNoBarKeepsTheEntriesForTheNextOne) {
  Bar b;
  b.run.Run("databar type 0 40");
  // The control-point drag of the bar shows no data bar: the host moves the
  // point, and the handles hear nothing.
  b.run.Run("control-point bar 0 70 20");
  EXPECT_EQ(BarLength(b.run, b.id), 60);
  EXPECT_TRUE(DataBarEvents(*b.run.host).log.empty());
  std::u16string handleLog;
  EXPECT_FALSE(GetSavedSetting(u"SupportBar", u"HandleLog", handleLog));
  EXPECT_EQ(b.run.Run("databar"), "pending 4 0 40\n");
  b.run.Run("reshape bar 1 35 20 0");
  EXPECT_EQ(BarLength(b.run, b.id), 40);
}

TEST(DataBar, AControlPointDragsBarTakesTheTypedLength) {
  auto handleLog = [] {
    std::u16string log;
    GetSavedSetting(u"SupportBar", u"HandleLog", log);
    return ToUtf8(log);
  };
  Bar b;  // it stands at x = 10
  SetSavedSetting(u"SupportBar", u"HandleBar", u"1");
  b.run.Run("databar type 0 45");
  b.run.Run("control-point bar 0 70 20");
  EXPECT_EQ(BarLength(b.run, b.id), 45);
  EXPECT_EQ(handleLog(), "1; 3; 4 0 45; 3");
  EXPECT_EQ(DataBarEvents(*b.run.host).log, (std::vector<std::string>{"handle 1", "handle 3", "handle 4 0 45", "handle 3"}));
  EXPECT_TRUE(CustomBars(*b.run.host).bars.empty());
  // Nothing typed: the drop point counts.
  b.run.Run("control-point bar 0 50 20");
  EXPECT_EQ(BarLength(b.run, b.id), 40);
}

TEST(DataBar, TheRunningToolHearsOfItsBarAndOfWhatIsTypedIntoIt) {
  HostRun run;
  run.Run("tool SupportModeTool");
  EXPECT_EQ(ToolBarLog(), "1");  // asked for its fields once it was set up
  run.Run("tool-move 5 5");
  run.Run("tool-click 6 6");
  EXPECT_EQ(ToolBarLog(), "1; 3; 3");
  EXPECT_EQ(run.Run("databar type 0 12.5"), "data bar: sent to the tool\n");
  EXPECT_EQ(ToolBarLog(), "1; 3; 3; 4 0 12.5");
  const CustomBarState& bars = CustomBars(*run.host);
  ASSERT_EQ(bars.bars.count(bars.active), 1u);
  const CustomBarField& field = bars.bars.at(bars.active).fields.at(0);
  EXPECT_EQ(field.label, u"Offset");
  EXPECT_EQ(field.value, u"12.5");  // as the user left it
  EXPECT_TRUE(field.locked);
  run.Run("databar clear 0");
  EXPECT_EQ(ToolBarLog(), "1; 3; 3; 4 0 12.5; 5 0");
  EXPECT_FALSE(bars.bars.at(bars.active).fields.at(0).locked);
  EXPECT_EQ(run.Run("databar"), "sent tool 1\nsent tool 3\nsent tool 3\nsent tool 4 0 12.5\nsent tool 5 0\n");
  run.Run("tool-end");
  EXPECT_TRUE(bars.bars.empty());
  // No tool, no bar: the entry waits for a drag.
  EXPECT_EQ(run.Run("databar type 0 1"), "data bar: kept for the next drag\n");
}

TEST(DataBar, BadEntriesAreRefused) {
  HostRun run;
  for (const char* line : {"databar type", "databar type x 1", "databar type -1 1", "databar type 40000 1",
                           "databar clear", "databar clear 0 1", "databar lock 0"})
    EXPECT_NE(run.session->RunLine(line), 0) << line;
  EXPECT_TRUE(DataBarEvents(*run.host).pending.empty());
}

}  // namespace

namespace {

TEST(ResourceContent, ACodeSetUpListsItsKindAndBothFiltersMustAccept) {
  struct Case {
    const char* call;
    const char* result;
    const char* shown;
  };
  const Case cases[] = {
      // Alder and Cedar dropped by the two filters: Beech alone, chosen.
      {"function Support_Content A C Beech", "result=11",
       "mode-bar group 1: \"\" chosen \"Beech\" (in the document)\n  variant 5\n  state \"Beech\" 010\n"
       "  Beech document\n"},
      // Cedar is filtered out: nothing is chosen.
      {"function Support_Content A C Cedar", "result=10",
       "mode-bar group 1: \"\" chosen \"\"\n  variant 5\n  state \"Cedar\" 010\n  Beech document\n"},
      // One filter only: both others listed.
      {"function Support_Content A - Cedar", "result=21",
       "mode-bar group 1: \"\" chosen \"Cedar\" (in the document)\n  variant 5\n  state \"Cedar\" 010\n"
       "  Beech document\n  Cedar document\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call);
    HostRun run;
    for (const char16_t* name : {u"Alder", u"Beech", u"Cedar"}) run.Doc().NewResource(kSymDefNode, name);
    EXPECT_NE(run.Run(c.call).find(c.result), std::string::npos);
    EXPECT_EQ(run.Run("resource-content"), c.shown);
  }
}

}  // namespace
