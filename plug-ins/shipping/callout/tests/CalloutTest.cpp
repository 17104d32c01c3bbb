// The callout marker loaded by the host stand-in: its tables, the
// pseudo-events that open and close its sink, the five text-style names
// handed over in order, and every event handed to the host with the sink's
// state word and the host's answer.
#include <gtest/gtest.h>

#include <algorithm>

#include "ToolSessionFixture.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"

namespace ydhost {
YDHOST_API const std::vector<std::string>& MarkerRequestLog();
}

namespace {

std::string Utf8(const std::u16string& t) { return ydhost::ToUtf8(t); }

class CalloutTest : public ToolSessionTest {
 protected:
  void SetUp() override {
    ToolSessionTest::SetUp();
    ASSERT_NE(LoadPlugin("callout"), nullptr);
  }
  std::vector<std::string> Log(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : ydhost::MarkerRequestLog())
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }
};

TEST_F(CalloutTest, DeclaresItsTwentyFiveParametersAndTheTextStyles) {
  auto& ext = ydhost::Extensions::Of(host);
  auto* entry = ext.FindByName(IID_ExtensionKindParametric, u"HRX_ArchDetail");
  ASSERT_NE(entry, nullptr);
  std::vector<ydhost::Extensions::Parameter> params;
  ASSERT_TRUE(ext.ReadParameters(*entry, params));
  ASSERT_EQ(params.size(), 25u);
  const std::vector<std::tuple<size_t, std::string, int32_t, std::string>> rows = {
      {0, "IsDefnReset", 2, "false"},          {2, "fMarkerSize", 7, "12mm"},
      {3, "fTextStyle", 8, "fItemOverSheet"},  {10, "__Marker_Style", 4, "__HRXUninitialized"},
      {11, "__Shoulder_Length", 7, "12.5mm"},  {12, "__LeaderLine_Type", 1, "2"},
      {16, "ControlPoint01X", 10, "0"},        {23, "ControlPoint04Y", 11, "0"},
      {24, "__SaveTextConfig", 4, "__HRXUninitialized"}};
  for (const auto& [index, name, type, defaultText] : rows) {
    EXPECT_EQ(Utf8(params[index].name), name) << index;
    EXPECT_EQ(params[index].fieldType, type) << name;
    EXPECT_EQ(Utf8(params[index].defaultText), defaultText) << name;
  }
  std::vector<std::string> choices;
  for (const auto& c : params[3].choices) choices.push_back(Utf8(c.first));
  EXPECT_EQ(choices, (std::vector<std::string>{"fItemOnly", "fItemSheet", "fSheetItem", "fItemOverSheet",
                                               "fSheetOverItem"}));
}

TEST_F(CalloutTest, TheSinkOpensAndClosesWithPseudoEventsAndForwardsEveryEvent) {
  Run("rect detail 0 0 100 60\npath-object HRX_ArchDetail detail as callout\n");
  const ydhost::Object* callout = Labelled("callout");
  ASSERT_NE(callout, nullptr);
  // The sink began with -1 (no object), then handed over the five names.
  const auto& log = ydhost::MarkerRequestLog();
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[0], "3481 action -1 object null block null");
  EXPECT_EQ(log[1], "3482 texts Drawing number only|Drawing number - sheet|Sheet - drawing number|"
                    "Drawing number over sheet|Sheet over drawing number");
  EXPECT_EQ(Log("3482").size(), 1u) << "once per sink";
  // Events are handed over as they are, the host's answer comes back.
  for (int32_t action : {3, 41, 70}) {
    Yardlow::Extension::ParametricMessage m(action, ydhost::Document::HandleOf(callout->id));
    EXPECT_EQ(ydhost::Extensions::Of(host).SendParametric(ydhost::Document::HandleOf(callout->id), m), 0);
    EXPECT_EQ(Log("3481").back(), "3481 action " + std::to_string(action) + " object " +
                                      std::to_string(callout->id) + " block null");
  }
  // The host drew the boundary (the path, a curve of the rectangle) and a
  // circle of the marker size right of it, at (100 + r, 30).
  const ydhost::Object* drawn = Labelled("callout");
  std::vector<const ydhost::Object*> ovals;
  size_t boxes = 0;
  for (ydhost::ObjectId id : host.Doc().ListOf(drawn->id, ydhost::ListKind::Members)) {
    const ydhost::Object* m = host.Doc().Find(id);
    if (m->type == ydhost::kOvalNode) ovals.push_back(m);
    boxes += m->type == ydhost::kPieceWiseNurbsCurveNode;  // the path as a curve
  }
  EXPECT_EQ(boxes, 1u);
  ASSERT_EQ(ovals.size(), 1u);
  EXPECT_DOUBLE_EQ((ovals[0]->box.left + ovals[0]->box.right) / 2, 106);
  EXPECT_DOUBLE_EQ((ovals[0]->box.top + ovals[0]->box.bottom) / 2, 30);
  // Unloading releases the sink: the host hears -2 last.
  host.UnloadAll();
  ASSERT_FALSE(Log("3481").empty());
  EXPECT_EQ(Log("3481").back(), "3481 action -2 object null block null");
}

}  // namespace
