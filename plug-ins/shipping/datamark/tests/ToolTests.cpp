// The data tag tool while the cursor moves and its style pop-up: the live
// preview of leader, shoulder and layout, the highlight of the target (a
// group as a whole), the eligible objects' outlines, and choosing a style
// from the document or from a library file.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "DatamarkTagFixture.h"
#include "DatamarkTestHost.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "datamark/data/AssociatedObj.h"
#include "datamark/data/ObjDatamark.h"
#include "datamark/tool/ExtToolDatamark.h"
#include "datamark/utilities/WallPlacement.h"
#include "ydfc/math/YDArc2D.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/objects/YDRecordObj.h"
#include "ydfc/objects/YDWallObj.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydfc/tools/StyleSupport.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Files.h"
#include "ydhost/UIToolState.h"

namespace {

constexpr const char* kTool = "tool {95AF9142-6FA6-4F73-BEC5-250607BD044C}";

struct Segment {
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool found = false;
};

class ToolTest : public TagLayoutTest {
 protected:
  // The vertices of the live preview object of a kind and slot, as it
  // stands after the last cursor movement.
  std::vector<ydhost::Vertex> Preview(int kind, int slot) {
    const std::string op = "feedback " + std::to_string(kind) + " " + std::to_string(slot);
    const auto& records = ydhost::ToolState::Of(*host).feedback;
    for (auto it = records.rbegin(); it != records.rend(); ++it)
      if (it->op == op) {
        const ydhost::Object* o = host->Doc().Find(ydhost::Document::IdOf(it->object));
        return o ? o->verts : std::vector<ydhost::Vertex>();
      }
    return {};
  }
  Segment Line(int slot) {
    Segment s;
    const auto v = Preview(2, slot);
    if (v.size() != 2) return s;
    s = Segment{v[0].pt.x, v[0].pt.y, v[1].pt.x, v[1].pt.y, true};
    return s;
  }
  // A wall up the y axis at x = 1000, 200 thick, that the style of new
  // tags can tag.
  KDObjectHandle WallTheStyleCanTag() {
    MakeStyle();
    Session("plugin-style \"Data Tag\" \"Room Tags\" instyle");
    Session("wall wall 1000 0 1000 4000 thickness 200");
    Session("record wall Room Name text Partition");
    return Labelled("wall");
  }
  // The tool's preferences: the defaults of the tag's own format.
  YDFC::YDObjects::YDRecordFormatObj ToolDefaults() {
    KDObjectHandle format = YDFC::YDObjects::YDObject::GetDefinitionHandle(TXString("Data Tag"));
    EXPECT_NE(format, nullptr);
    return YDFC::YDObjects::YDRecordFormatObj(format, YDFC::YDObjects::kRecordKindOrdinary);
  }
  // The ids the host highlights.
  std::vector<ydhost::ObjectId> Highlighted() {
    sessionOutput.clear();
    Session("interaction");
    std::vector<ydhost::ObjectId> out;
    for (size_t at = sessionOutput.find("highlighted "); at != std::string::npos;
         at = sessionOutput.find("highlighted ", at + 1))
      out.push_back(ydhost::ObjectId(std::stoul(sessionOutput.substr(at + 12))));
    return out;
  }
  ydhost::ObjectId Id(const std::string& label) { return ydhost::Document::IdOf(Labelled(label)); }
  std::string PopupText() {
    const auto& bar = ydhost::Extensions::Of(*host).Tool().modeBar;
    return !bar.empty() && !bar[0].items.empty() ? ydhost::ToUtf8(bar[0].items[0]) : std::string("<none>");
  }
  static int32_t DefaultStyle() {
    int32_t index = 0;
    gSDK->GetPluginDefaultStyle(TXString("Data Tag"), index);
    return index;
  }
  // A style "Room Tags" made from a tag of the room (or from a label) whose
  // layout holds the room's name; it owns the layout of its tags. New tags
  // take no style.
  KDObjectHandle MakeStyle(const std::string& name = "Room Tags", bool fromLabel = false) {
    if (fromLabel)
      Label("instyle", 8000);
    else
      Tag("instyle", 6000);
    LayoutText("instyle", "name", "#Room#.#Name#");
    Session("plugin-style \"Data Tag\" \"" + name + "\" instyle");
    KDObjectHandle style = gSDK->GetParentObject(Labelled("instyle"));
    SetLayoutByStyle(style);
    Session("plugin-style \"Data Tag\" none");
    return style;
  }
};

// The tool as the host reads its definition: it picks and updates, with
// the 2D cursor constrained, screen hints and a planar context; no screen
// plane, 3D projection or perspective.
TEST_F(ToolTest, TheToolDefinitionAnswersItsFlags) {
  Datamark::CExtToolDatamark tool(gHostCallBack);
  const struct {
    const char* name;
    bool value, expected;
  } flags[] = {{"pick and update", tool.GetPickAndUpdate(), true},
               {"screen plane", tool.GetNeedsScreenPlane(), false},
               {"3D projection", tool.GetNeeds3DProjection(), false},
               {"2D cursor", tool.GetUse2DCursor(), true},
               {"constrained cursor", tool.GetConstrainCursor(), true},
               {"perspective", tool.GetNeedsPerspective(), false},
               {"screen hints", tool.GetShowScreenHints(), true},
               {"planar context", tool.GetNeedsPlanarContext(), true}};
  for (const auto& f : flags) EXPECT_EQ(f.value, f.expected) << f.name;
  EXPECT_EQ(tool.GetMinCompatibleVersion(), 900);
}

TEST_F(ToolTest, TheLeaderAndShoulderFollowTheCursorAndTheShoulderTurnsAwayFromTheTaggedPoint) {
  // Label mode, leader towards the target: the first click is the tag's
  // point; the shoulder (15 long without a definition record) points away
  // from where the leader goes, to the right when that is straight up or
  // the same point.
  struct Case {
    double x, y;
    double shoulderEndX;
    bool leaderDrawn;
  } cases[] = {
      {300, 100, 85, true},    // to the right: shoulder left
      {100, 300, 115, true},   // exactly 90 degrees: kept to the right
      {-100, 100, 115, true},  // to the left: shoulder right
      {150, 60, 85, true},     // below right, within 90 degrees
      {100, 100, 115, false},  // the same point: default direction, no leader
  };
  Session(kTool);
  Session("tool-mode 2 1");
  Session("tool-hover 100 100");
  Session("tool-click 100 100");
  for (const Case& c : cases) {
    Session("tool-hover " + std::to_string(c.x) + " " + std::to_string(c.y));
    const Segment shoulder = Line(1);
    ASSERT_TRUE(shoulder.found) << c.x << "," << c.y;
    EXPECT_DOUBLE_EQ(shoulder.x0, 100) << c.x << "," << c.y;
    EXPECT_DOUBLE_EQ(shoulder.y0, 100) << c.x << "," << c.y;
    EXPECT_NEAR(shoulder.x1, c.shoulderEndX, 1e-9) << c.x << "," << c.y;
    EXPECT_NEAR(shoulder.y1, 100, 1e-9) << c.x << "," << c.y;
    const Segment leader = Line(0);
    EXPECT_EQ(leader.found, c.leaderDrawn) << c.x << "," << c.y;
    if (leader.found) {
      EXPECT_DOUBLE_EQ(leader.x0, 100);
      EXPECT_DOUBLE_EQ(leader.x1, c.x);
      EXPECT_DOUBLE_EQ(leader.y1, c.y);
    }
  }
  Session("tool-end");
}

TEST_F(ToolTest, BeforeTheFirstClickOnlyTheShoulderShowsAndTowardsTheTagNothing) {
  Session(kTool);
  Session("tool-mode 2 1");
  Session("tool-hover 500 400");
  const Segment shoulder = Line(1);
  ASSERT_TRUE(shoulder.found);
  EXPECT_DOUBLE_EQ(shoulder.x0, 500);
  EXPECT_NEAR(shoulder.x1, 515, 1e-9);
  EXPECT_FALSE(Line(0).found);
  // Leader towards the tag: before the click that places it nothing.
  Session("tool-mode 4 2");
  Session("tool-hover 700 400");
  EXPECT_TRUE(Preview(2, 1).empty());
  Session("tool-end");
}

TEST_F(ToolTest, TheStylesLayoutIsPreviewedAtTheShoulderEndAndMirroredOnTheLeft) {
  KDObjectHandle style = MakeStyle();
  Session("plugin-style \"Data Tag\" \"Room Tags\" instyle");
  ASSERT_EQ(gSDK->GetObjectByIndex(DefaultStyle()), style);
  Session(kTool);
  Session("tool-mode 2 1");
  Session("tool-hover 1000 1000");
  Session("tool-click 1000 1000");
  // The leader goes left: the layout hangs to the right of the shoulder.
  Session("tool-hover 500 1000");
  const auto right = Preview(21, 2);
  ASSERT_FALSE(right.empty());
  EXPECT_EQ(right.size(), 4u);  // the layout text's outline: its four corners
  double minX = 1e300;
  for (const auto& v : right) minX = std::min(minX, v.pt.x);
  EXPECT_GE(minX, 1015 - 1e-9);
  // The leader goes right: the shoulder turns left and the layout with it.
  Session("tool-hover 1500 1000");
  const auto left = Preview(21, 2);
  ASSERT_FALSE(left.empty());
  double maxX = -1e300;
  for (const auto& v : left) maxX = std::max(maxX, v.pt.x);
  EXPECT_LE(maxX, 985 + 1e-9);
  Session("tool-end");
  // Towards the tag, before the click that places it: no line, and the
  // layout hangs from the cursor's shoulder along +x.
  Session(kTool);
  Session("tool-mode 2 1");
  Session("tool-mode 4 2");
  Session("tool-hover 3000 1000");
  EXPECT_FALSE(Line(0).found);
  EXPECT_TRUE(Preview(2, 1).empty());
  const auto hanging = Preview(21, 2);
  ASSERT_FALSE(hanging.empty());
  double from = 1e300;
  for (const auto& v : hanging) from = std::min(from, v.pt.x);
  EXPECT_GE(from, 3015 - 1e-9);
  Session("tool-end");
}

// Without a leader, placed by its first click and turned by the second: after
// the first click the layout stays at that click while the cursor moves.
TEST_F(ToolTest, WithoutALeaderTheSecondPlacementKeepsTheLayoutAtTheFirstClick) {
  MakeStyle();
  Session("plugin-style \"Data Tag\" \"Room Tags\" instyle");
  KDObjectHandle format = YDFC::YDObjects::YDObject::GetDefinitionHandle(TXString("Data Tag"));
  ASSERT_NE(format, nullptr);
  YDFC::YDObjects::YDRecordFormatObj(format, YDFC::YDObjects::kRecordKindOrdinary)
      .SetFieldBool(TXString("Use Leader"), false);
  Session(kTool);
  Session("tool-mode 2 1");
  Session("tool-mode 3 2");
  Session("tool-hover 1000 1000");
  Session("tool-click 1000 1000");
  Session("tool-hover 5000 1000");
  const auto layout = Preview(21, 2);
  ASSERT_FALSE(layout.empty());
  for (const auto& v : layout) {
    EXPECT_LT(std::fabs(v.pt.x - 1000), 1000) << v.pt.x;
    EXPECT_LT(std::fabs(v.pt.y - 1000), 1000) << v.pt.y;
  }
  Session("tool-end");
}

// Label mode cannot serve a style whose fields need an object: choosing
// such a style falls back to single-object mode, the other modes stay, and
// a mode the style refuses goes back to the one before. The mode bar's
// content group shows the mode the tool is in.
TEST_F(ToolTest, TheContentModeFallsBackOrStaysAsTheStyleAllowsAndTheModeBarShowsIt) {
  Label("instyle", 8000);
  LayoutText("instyle", "name", "#Room#.#Name#");
  Session("plugin-style \"Data Tag\" \"Room Names\" instyle");
  SetLayoutByStyle(gSDK->GetParentObject(Labelled("instyle")));
  // A style that also reads the data tag's own parameter: the room's record
  // is still needed.
  Session("plugin-style \"Data Tag\" none");
  Label("sized", 9000);
  LayoutText("sized", "length", "#Data Tag#.#Shoulder Length#");
  LayoutText("sized", "room", "#Room#.#Name#");
  Session("plugin-style \"Data Tag\" \"Sized Names\" sized");
  SetLayoutByStyle(gSDK->GetParentObject(Labelled("sized")));
  const std::string choose = "resource-content choose 1 \"Room Names\"";
  const struct {
    const char* what;
    std::vector<std::string> steps;
    int shown;
  } cases[] = {
      {"label mode, then the style", {"tool-mode 2 1", choose}, 2},
      {"single-object mode, then the style", {"tool-mode 2 2", choose}, 2},
      {"eligible-objects mode, then the style again", {choose, "tool-mode 2 3", choose}, 3},
      {"the style, then label mode", {choose, "tool-mode 2 1"}, 2},
      {"no style, then eligible-objects mode", {"tool-mode 2 3"}, 2},
      {"label mode, then the style reading the tag too", {"tool-mode 2 1", "resource-content choose 1 \"Sized Names\""}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Session("plugin-style \"Data Tag\" none");
    Session(kTool);
    for (const std::string& step : c.steps) Session(step);
    const auto& bar = ydhost::Extensions::Of(*host).Tool().modeBar;
    ASSERT_GE(bar.size(), 3u);
    EXPECT_EQ(bar[1].value, c.shown);
    EXPECT_EQ(bar[2].value, 1);  // the placement stays as it was
    Session("tool-end");
  }
}

// A style that carries the record its fields read onto every new tag can
// place labels: its tags read the record from themselves.
TEST_F(ToolTest, AStyleCarryingTheRecordItsFieldsNeedAllowsLabelMode) {
  KDObjectHandle style = MakeStyle("Room Names", true);
  for (bool carried : {false, true}) {
    SCOPED_TRACE(carried ? "the style carries the record" : "the style lacks the record");
    if (carried) {
      KDObjectHandle format = YDFC::YDObjects::YDObject::GetDefinitionHandle(TXString("Room"));
      ASSERT_NE(format, nullptr);
      YDFC::YDObjects::YDRecordObj(format, style, true, YDFC::YDObjects::kRecordKindOrdinary);
    }
    Session(kTool);
    Session("resource-content choose 1 \"Room Names\"");
    Session("tool-mode 2 1");
    const auto& bar = ydhost::Extensions::Of(*host).Tool().modeBar;
    ASSERT_GE(bar.size(), 2u);
    EXPECT_EQ(bar[1].value, carried ? 1 : 2);
    Session("tool-end");
    Session("plugin-style \"Data Tag\" none");
  }
}

// Towards the tag: the first click picks the target, the second places
// the tag, and the tag is tied to the first click's object.
TEST_F(ToolTest, TowardsTheTagTheFirstClickPicksTheTarget) {
  for (const char* line : {kTool, "tool-mode 2 2", "tool-mode 4 2", "tool-hover 2000 1250", "tool-click 2000 1250",
                           "tool-hover 6000 3000", "tool-click 6000 3000", "tool-complete as towards", "tool-end"})
    Session(line);
  KDObjectHandle tag = Labelled("towards");
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(Datamark::Data::CObjDatamark(tag).GetAssociatedObject(nullptr, false, false), Labelled("room"));
  EXPECT_NEAR(Datamark::Data::MatrixOf(tag).GetOffset().x, 6000, 1e-9);
}

TEST_F(ToolTest, HoveringInSingleObjectModeHighlightsTheTargetAndAGroupCountsAsAWhole) {
  Session("rect shed 5000 0 6000 1000");
  Session("group sheds shed");
  Session(kTool);
  Session("tool-mode 2 2");
  Session("tool-hover 8000 3000");
  Session("tool-click 8000 3000");
  // Over the room: the room is the target and the click tags it.
  Session("tool-hover 2000 1250");
  EXPECT_EQ(Highlighted(), std::vector<ydhost::ObjectId>{Id("room")});
  // Over the grouped shed: the group is highlighted, not its member.
  Session("tool-hover 5500 500");
  EXPECT_EQ(Highlighted(), std::vector<ydhost::ObjectId>{Id("sheds")});
  // Over nothing: no highlight.
  Session("tool-hover 20000 20000");
  EXPECT_TRUE(Highlighted().empty());
  Session("tool-hover 2000 1250");
  Session("tool-click 2000 1250");
  Session("tool-complete as tag");
  // After the first click the target is what lies under the cursor, also
  // after a click took one.
  Session("tool-hover 8000 3000");
  Session("tool-click 8000 3000");
  Session("tool-hover 2000 1250");
  Session("tool-click 2000 1250");
  Session("tool-hover 20000 20000");
  EXPECT_TRUE(Highlighted().empty());
  Session("tool-complete as off");
  EXPECT_EQ(Labelled("off"), nullptr);
  Session("tool-end");
  ASSERT_NE(Labelled("tag"), nullptr);
  int16_t kind = 0;
  int32_t second = 0;
  ASSERT_GE(gSDK->GetObjectLinkCount(Labelled("room")), 1);
  gSDK->GetObjectLink(Labelled("room"), 0, kind, second);
  EXPECT_EQ(kind, 36);
}

TEST_F(ToolTest, EligibleObjectsModeHighlightsEveryObjectTheStyleCanTag) {
  Session("rect hall 0 3000 3000 5000");
  Session("record hall Room Name text Hall");
  Session("rect shed 5000 0 6000 1000");
  Label("instyle", 8000);
  LayoutText("instyle", "name", "#Room#.#Name#");
  Session("plugin-style \"Data Tag\" \"Room Names\" instyle");
  SetLayoutByStyle(gSDK->GetParentObject(Labelled("instyle")));
  Session(kTool);
  Session("tool-mode 2 3");
  Session("tool-hover 20000 20000");
  std::vector<ydhost::ObjectId> lit = Highlighted();
  std::sort(lit.begin(), lit.end());
  std::vector<ydhost::ObjectId> expected{Id("room"), Id("hall")};
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(lit, expected);
  // A click inside the hall's outline tags what the style serves.
  Session("tool-hover 1500 4000");
  Session("tool-click 1500 4000");
  Session("tool-complete as first");
  Session("tool-end");
  EXPECT_GE(gSDK->GetObjectLinkCount(Labelled("hall")), 1);
  EXPECT_EQ(gSDK->GetObjectLinkCount(Labelled("shed")), 0);
}

TEST_F(ToolTest, ChoosingAStyleInThePopupMakesItTheStyleOfNewTagsWithItsFixedValues) {
  KDObjectHandle style = MakeStyle();
  // The style fixes its shoulder length at 40.
  {
    YDFC::Tools::YDStyleSupport s;
    ASSERT_TRUE(s.LoadFromStyle(style));
    ASSERT_TRUE(s.SetParamSetting(TXString("Shoulder Length"), 1));
    ASSERT_TRUE(s.SaveToStyle());
    YDFC::YDObjects::YDParametricObj(s.GetStyleObject()).SetParamReal(TXString("Shoulder Length"), 40);
  }
  ASSERT_EQ(DefaultStyle(), 0);
  Session(kTool);
  EXPECT_EQ(PopupText(), "");
  const size_t redraws = host->Log().Count("ISDK::RefreshModeBar");
  Session("resource-content choose 1 \"Room Tags\"");
  EXPECT_EQ(gSDK->GetObjectByIndex(DefaultStyle()), style);
  EXPECT_EQ(PopupText(), "Room Tags");
  // The mode bar is drawn anew with the style.
  EXPECT_GT(host->Log().Count("ISDK::RefreshModeBar"), redraws);
  KDObjectHandle format = YDFC::YDObjects::YDObject::GetDefinitionHandle(TXString("Data Tag"));
  ASSERT_NE(format, nullptr);
  YDFC::YDObjects::YDRecordFormatObj defaults(format, YDFC::YDObjects::kRecordKindOrdinary);
  EXPECT_DOUBLE_EQ(defaults.GetFieldReal(TXString("Shoulder Length")), 40);
  // The preview's shoulder takes the new length at once.
  Session("tool-mode 2 1");
  Session("tool-hover 100 100");
  Session("tool-click 100 100");
  Session("tool-hover 100 300");
  EXPECT_NEAR(Line(1).x1, 140, 1e-9);
  Session("tool-end");
}

TEST_F(ToolTest, ALibraryStyleIsBroughtInAndFiledInTheStylesFolder) {
  KDObjectHandle style = MakeStyle();
  const std::filesystem::path libraries = ydhost::StandardFolder(*host, 5, true, u"");
  std::filesystem::create_directories(libraries);
  const std::filesystem::path file = libraries / "Tag Styles.json";
  std::filesystem::remove(file);
  Session("library-export \"Room Tags\" \"" + file.string() + "\"");
  // Tags of the style go with it, so the document no longer has one.
  gSDK->DeleteObject(style, false);
  ASSERT_FALSE(host->Doc().FindNamed(u"Room Tags"));
  Session(kTool);
  Session("resource-content choose 1 \"Room Tags\"");
  KDObjectHandle imported = gSDK->GetNamedObject(TXString("Room Tags"));
  ASSERT_NE(imported, nullptr);
  EXPECT_EQ(gSDK->GetObjectByIndex(DefaultStyle()), imported);
  KDObjectHandle folder = gSDK->GetParentObject(imported);
  ASSERT_NE(folder, nullptr);
  EXPECT_EQ(gSDK->GetObjectType(folder), 92);
  EXPECT_EQ(PopupText(), "Room Tags");
  Session("tool-end");
  std::filesystem::remove(file);
}

TEST_F(ToolTest, EligibleObjectsModePlacesTagsAtTheDefinitionRecordsOffsetAndLeader) {
  Label("instyle", 8000);
  LayoutText("instyle", "name", "#Room#.#Name#");
  Session("plugin-style \"Data Tag\" \"Room Names\" instyle");
  SetLayoutByStyle(gSDK->GetParentObject(Labelled("instyle")));
  KDObjectHandle format = YDFC::YDObjects::YDObject::GetDefinitionHandle(TXString("Data Tag"));
  ASSERT_NE(format, nullptr);
  YDFC::YDObjects::YDRecordFormatObj defaults(format, YDFC::YDObjects::kRecordKindOrdinary);
  defaults.SetFieldReal(TXString("X Offset"), 50);
  defaults.SetFieldReal(TXString("Y Offset"), -20);
  defaults.SetFieldReal(TXString("Leader Length"), 100);
  defaults.SetFieldReal(TXString("Leader Angle"), 90);
  for (const char* line :
       {kTool, "tool-mode 2 3", "tool-hover 2000 1250", "tool-click 2000 1250", "tool-complete as first", "tool-end"})
    Session(line);
  std::vector<KDObjectHandle> tags = Datamark::Data::TagsLinkedTo(Labelled("room"));
  ASSERT_EQ(tags.size(), 1u);
  Datamark::Data::CObjDatamark tag(tags[0]);
  EXPECT_NEAR(tag.GetParamReal(TXString("__RefOffsetX")), 50, 1e-9);
  EXPECT_NEAR(tag.GetParamReal(TXString("__RefOffsetY")), -20, 1e-9);
  YDFC::Math::YDPoint3D reference;
  Datamark::Data::CAssociatedObj(Labelled("room")).GetLocation(reference, YDFC::Math::YDTransformMatrix(), false);
  const YDFC::Math::YDPoint2D at = tag.GetLocation();
  EXPECT_NEAR(at.x, reference.x + 50, 1e-9);
  EXPECT_NEAR(at.y, reference.y - 20 + 100, 1e-9);
  // On a working plane turned a quarter round the offsets run along the
  // plane's axes: X Offset along the drawing's Y, Y Offset against its X.
  for (KDObjectHandle h : tags) YDFC::YDObjects::YDObject::DeleteObject(h, false);
  auto& sdk = host->SDK();
  const auto activeRef = *sdk.Get<YDFC::SDKOps::GetActivePlanarRef>();
  const auto planeOf = *sdk.Get<YDFC::SDKOps::GetPlanarRefMatrix>();
  const TransformMatrix turned{{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, 0}}};
  sdk.On<YDFC::SDKOps::GetActivePlanarRef>([]() -> int32_t { return 7; });
  sdk.On<YDFC::SDKOps::GetPlanarRefMatrix>([planeOf, turned](int32_t ref, TransformMatrix& out) {
    if (ref != 7) return planeOf(ref, out);
    out = turned;
    return true;
  });
  for (const char* line :
       {kTool, "tool-mode 2 3", "tool-hover 2000 1250", "tool-click 2000 1250", "tool-complete as second", "tool-end"})
    Session(line);
  sdk.On<YDFC::SDKOps::GetActivePlanarRef>(activeRef);
  sdk.On<YDFC::SDKOps::GetPlanarRefMatrix>(planeOf);
  tags = Datamark::Data::TagsLinkedTo(Labelled("room"));
  ASSERT_EQ(tags.size(), 1u);
  Datamark::Data::CObjDatamark onPlane(tags[0]);
  EXPECT_NEAR(onPlane.GetParamReal(TXString("__RefOffsetX")), 20, 1e-9);
  EXPECT_NEAR(onPlane.GetParamReal(TXString("__RefOffsetY")), 50, 1e-9);
}

// Eligible-objects mode starts a tag from the middle of the object's 3D box
// (a symbol's box, not its insertion point); the reference offset stays
// relative to the object's own location.
TEST_F(ToolTest, EligibleObjectsModeStartsFromTheMiddleOfEachObjectsBox) {
  Label("instyle", 8000);
  LayoutText("instyle", "name", "#Room#.#Name#");
  Session("plugin-style \"Data Tag\" \"Room Names\" instyle");
  SetLayoutByStyle(gSDK->GetParentObject(Labelled("instyle")));
  Session("rect leaf 0 0 900 50");
  Session("scene-symbol Door leaf");
  Session("scene-place-symbol door Door 6000 0");
  Session("record door Room Name text Hall");
  KDObjectHandle format = YDFC::YDObjects::YDObject::GetDefinitionHandle(TXString("Data Tag"));
  ASSERT_NE(format, nullptr);
  YDFC::YDObjects::YDRecordFormatObj defaults(format, YDFC::YDObjects::kRecordKindOrdinary);
  defaults.SetFieldReal(TXString("X Offset"), 50);
  defaults.SetFieldReal(TXString("Y Offset"), -20);
  defaults.SetFieldReal(TXString("Leader Length"), 100);
  defaults.SetFieldReal(TXString("Leader Angle"), 90);
  for (const char* line :
       {kTool, "tool-mode 2 3", "tool-hover 2000 1250", "tool-click 2000 1250", "tool-complete as first", "tool-end"})
    Session(line);
  std::vector<KDObjectHandle> tags = Datamark::Data::TagsLinkedTo(Labelled("door"));
  ASSERT_EQ(tags.size(), 1u);
  Datamark::Data::CObjDatamark tag(tags[0]);
  // The box's middle (6450, 25) plus the offset; the leader 100 up.
  const YDFC::Math::YDPoint2D at = tag.GetLocation();
  EXPECT_NEAR(at.x, 6500, 1e-9);
  EXPECT_NEAR(at.y, 105, 1e-9);
  // From the insertion point (6000, 0) to the leader end (6500, 5).
  EXPECT_NEAR(tag.GetParamReal(TXString("__RefOffsetX")), 500, 1e-9);
  EXPECT_NEAR(tag.GetParamReal(TXString("__RefOffsetY")), 5, 1e-9);
}

TEST_F(ToolTest, CancelledPreferencesLeaveTheStyleOfNewTagsAsItWas) {
  KDObjectHandle style = MakeStyle();
  Session(kTool);
  Session("resource-content choose 1 \"Room Tags\"");
  ASSERT_EQ(gSDK->GetObjectByIndex(DefaultStyle()), style);
  Session("tool-end");
  Session("plugin-style \"Data Tag\" none");
  Session(kTool);
  // The pop-up shows nothing now; the preferences button applies the
  // style it shows (none) and the cancelled dialog changes nothing.
  EXPECT_EQ(PopupText(), "");
  Session("dialog-script for DatamarkPreferences cancel");
  Session("tool-mode 5 1");
  EXPECT_EQ(DefaultStyle(), 0);
  EXPECT_FALSE(gSDK->IsUndoEventOpen());
  Session("tool-end");
}

TEST_F(ToolTest, ChoosingAStyleClosesEveryOpenUndoEventBeforeItsOwn) {
  MakeStyle();
  Session(kTool);
  // An event left open with another nested in it: the tool's own event
  // starts only after all of it is closed, and closes itself.
  gSDK->BeginUndoEvent(5);
  gSDK->BeginUndoEvent(5);
  Session("resource-content choose 1 \"Room Tags\"");
  EXPECT_FALSE(gSDK->IsUndoEventOpen());
  Session("tool-end");
}

TEST_F(ToolTest, APointSnapsToTheWallsChosenEdge) {
  using YDFC::Math::YDPoint2D;
  using YDFC::Math::YDPoint3D;
  // Up the y axis at x = 1000, 200 thick: its left is towards smaller x.
  KDObjectHandle wall = YDFC::YDObjects::YDWallObj(YDPoint2D(1000, 0), YDPoint2D(1000, 4000), 200).GetHandle();
  // A quarter circle of radius 1000 about the origin, counter-clockwise:
  // its left is towards the centre.
  KDObjectHandle round =
      YDFC::YDObjects::YDWallObj(YDFC::Math::YDArc2D(YDPoint2D(0, 0), 1000, 0, 90), 200).GetHandle();
  ASSERT_NE(wall, nullptr);
  ASSERT_NE(round, nullptr);
  ASSERT_EQ(gSDK->GetObjectType(round), 89);
  struct Case {
    KDObjectHandle wall;
    const char* alignment;
    double x, y;
  } cases[] = {
      {wall, "Center Line", 1000, 1000}, {wall, "Left Edge", 900, 1000},   {wall, "Right Edge", 1100, 1000},
      {wall, "left edge", 900, 1000},    {round, "Center Line", 1000, 0},  {round, "Left Edge", 900, 0},
      {round, "Right Edge", 1100, 0},
  };
  // The straight and the round form, each with the wall's line or arc in
  // the point's space.
  Datamark::CToolDatamark_EventSink sink(nullptr);
  for (const Case& c : cases) {
    sink.wallAlignment = TXString(c.alignment);
    const YDPoint3D to =
        c.wall == round
            ? sink.OffsetRoundWallPoint(YDPoint3D(1500, 0, 7), YDFC::YDObjects::YDWallObj(round).GetArc(true), round)
            : sink.OffsetStraightWallPoint(YDPoint3D(950, 1000, 7), YDFC::YDObjects::YDWallObj(wall).GetLine(), wall);
    EXPECT_NEAR(to.x, c.x, 1e-9) << c.alignment;
    EXPECT_NEAR(to.y, c.y, 1e-9) << c.alignment;
    EXPECT_EQ(to.z, 7) << c.alignment;
  }
  // Without a target the point stays where it is.
  sink.alignToWalls = true;
  sink.wallAlignment = TXString("Left Edge");
  const YDPoint3D kept = sink.SnapToWallAlignment(YDPoint3D(950, 1000, 7));
  EXPECT_EQ(kept.x, 950);
  EXPECT_EQ(kept.y, 1000);
  // An eligible wall's reference is its middle, on the chosen edge only
  // when walls align tags.
  for (const bool align : {true, false}) {
    sink.alignToWalls = align;
    const YDPoint3D straight = sink.EligibleReference(wall, nullptr);
    EXPECT_NEAR(straight.x, align ? 900 : 1000, 1e-9) << align;
    EXPECT_NEAR(straight.y, 2000, 1e-9) << align;
    const YDPoint3D arc = sink.EligibleReference(round, nullptr);
    EXPECT_NEAR(std::hypot(arc.x, arc.y), align ? 900 : 1000, 1e-9) << align;
  }
}

// One point without a leader on a wall in plan: the tag stands on the
// wall's chosen edge when walls align tags and the alignment is
// constrained, else where the wall was clicked.
TEST_F(ToolTest, AOnePointTagOnAWallStandsOnTheChosenEdge) {
  ASSERT_NE(WallTheStyleCanTag(), nullptr);
  YDFC::YDObjects::YDRecordFormatObj defaults = ToolDefaults();
  defaults.SetFieldBool(TXString("Use Leader"), false);
  struct Case {
    bool align;
    const char* alignment;
    double x;
  } cases[] = {{true, "Left Edge", 900}, {true, "Unconstrained", 950}, {false, "Left Edge", 950}};
  int n = 0;
  for (const Case& c : cases) {
    defaults.SetFieldBool(TXString("Align to Walls"), c.align);
    defaults.SetFieldString(TXString("Wall Alignment"), TXString(c.alignment));
    const std::string label = "tag" + std::to_string(++n);
    for (const std::string& line : {std::string(kTool), std::string("tool-mode 2 2"), std::string("tool-mode 3 1"),
                                    std::string("tool-hover 950 1000"), std::string("tool-click 950 1000")})
      Session(line);
    // Aligned to walls the second click only chooses the side.
    if (c.align) {
      Session("tool-hover 1600 2500");
      Session("tool-click 1600 2500");
    }
    Session("tool-complete as " + label);
    Session("tool-end");
    KDObjectHandle tag = Labelled(label);
    ASSERT_NE(tag, nullptr) << c.alignment;
    const auto at = Datamark::Data::MatrixOf(tag).GetOffset();
    EXPECT_NEAR(at.x, c.x, 1e-6) << c.align << " " << c.alignment;
    EXPECT_NEAR(at.y, 1000, 1e-6) << c.align << " " << c.alignment;
  }
}

// A click takes the target the cursor's movement found, at the point the
// host reports clicked: clicked where the cursor was not seen over the room,
// the click finds no eligible object, says so and starts the sequence again.
TEST_F(ToolTest, AClickTakesTheTargetTheCursorFoundAndWithoutOneRestarts) {
  Session(kTool);
  Session("tool-mode 2 2");
  Session("tool-hover 8000 3000");
  const size_t clicked = host->Log().Count("ISDK::GetClickedPoint3D");
  const size_t toolPoints = host->Log().Count("JD_GetToolPoint3D");
  Session("tool-click 8000 3000");
  EXPECT_GT(host->Log().Count("ISDK::GetClickedPoint3D"), clicked) << "the target point is the clicked point";
  EXPECT_EQ(host->Log().Count("JD_GetToolPoint3D"), toolPoints) << "not the tool point";
  Session("tool-hover 20000 20000");
  Session("tool-click 2000 1250");
  sessionOutput.clear();
  Session("alerts");
  EXPECT_NE(sessionOutput.find("Click an object that the tag can describe."), std::string::npos) << sessionOutput;
  EXPECT_EQ(ydhost::ToolState::Of(*host).points.size(), 0u);
  Session("tool-complete as none");
  EXPECT_EQ(Labelled("none"), nullptr);
  Session("tool-end");
}

// The preview's first point, the placed tag's point and a free label's
// leader end are the points the host reports clicked, not the tool points.
TEST_F(ToolTest, PreviewAndPlacementReadThePointsTheHostReportsClicked) {
  auto toolPoints = [this] { return host->Log().Count("JD_GetToolPoint3D"); };
  for (const char* line : {kTool, "tool-mode 2 2", "tool-mode 4 2", "tool-hover 2000 1250", "tool-click 2000 1250"})
    Session(line);
  size_t before = toolPoints();
  Session("tool-hover 6000 3000");
  Session("tool-click 6000 3000");
  Session("tool-complete as towards");
  EXPECT_NE(Labelled("towards"), nullptr);
  EXPECT_EQ(toolPoints(), before);
  Session("tool-end");
  for (const char* line : {kTool, "tool-mode 2 1", "tool-hover 100 100", "tool-click 100 100", "tool-hover 300 100",
                           "tool-click 300 100"})
    Session(line);
  before = toolPoints();
  const size_t clicked = host->Log().Count("ISDK::GetClickedPoint3D");
  Session("tool-complete as label");
  EXPECT_NE(Labelled("label"), nullptr);
  EXPECT_EQ(toolPoints(), before);
  EXPECT_GT(host->Log().Count("ISDK::GetClickedPoint3D"), clicked);
  Session("tool-end");
}

// One point without a leader, aligned to a wall in plan: the first click
// picks the wall and its point, the second only chooses the side. The tag
// stands where the first click snapped to the wall, and the previewed
// layout turns over with the side of the wall the cursor is on.
TEST_F(ToolTest, OnAWallTheFirstPointPlacesTheTagAndTheCursorsSideTurnsTheLayout) {
  KDObjectHandle wall = WallTheStyleCanTag();
  ASSERT_NE(wall, nullptr);
  YDFC::YDObjects::YDRecordFormatObj defaults = ToolDefaults();
  defaults.SetFieldBool(TXString("Use Leader"), false);
  defaults.SetFieldBool(TXString("Align to Walls"), true);
  defaults.SetFieldString(TXString("Wall Alignment"), TXString("Center Line"));
  Session(kTool);
  Session("tool-mode 2 2");
  Session("tool-mode 3 1");
  Session("tool-hover 950 1000");
  Session("tool-click 950 1000");
  // The wall is not locked yet: the tool asks for the click that takes the
  // side (status 6).
  Yardlow::Extension::ToolMessage status(105);
  EXPECT_EQ(ydhost::Extensions::Of(*host).Tool().Send(status), 6);
  // The layout's middle across the wall, with the cursor on either side.
  auto across = [&](double x) {
    Session("tool-hover " + std::to_string(x) + " 1500");
    const auto layout = Preview(21, 2);
    double sum = 0;
    for (const auto& v : layout) sum += v.pt.x;
    return layout.empty() ? 1000.0 : sum / double(layout.size());
  };
  // The layout stands along the shoulder direction, which turns over with
  // the side: it is mirrored across the wall.
  const double right = across(1600), left = across(400);
  EXPECT_GT(std::fabs(right - 1000), 1) << right;
  EXPECT_NEAR(right - 1000, 1000 - left, 1e-6) << right << " " << left;
  // After the click the snapped point is taken onto the working plane: on
  // a level plane 300 up the y axis the layout moves with it.
  auto middle = [&] {
    Session("tool-hover 1600 1500");
    const auto layout = Preview(21, 2);
    YDFC::Math::YDPoint2D sum(0, 0);
    for (const auto& v : layout) sum = sum + YDFC::Math::YDPoint2D(v.pt.x, v.pt.y);
    return layout.empty() ? sum : sum * (1.0 / double(layout.size()));
  };
  const YDFC::Math::YDPoint2D onGround = middle();
  {
    auto& sdk = host->SDK();
    const auto activeRef = *sdk.Get<YDFC::SDKOps::GetActivePlanarRef>();
    const auto planeOf = *sdk.Get<YDFC::SDKOps::GetPlanarRefMatrix>();
    const TransformMatrix raised{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 300, 0}}};
    sdk.On<YDFC::SDKOps::GetActivePlanarRef>([]() -> int32_t { return 7; });
    sdk.On<YDFC::SDKOps::GetPlanarRefMatrix>([planeOf, raised](int32_t ref, TransformMatrix& out) {
      if (ref != 7) return planeOf(ref, out);
      out = raised;
      return true;
    });
    const YDFC::Math::YDPoint2D onPlane = middle();
    sdk.On<YDFC::SDKOps::GetActivePlanarRef>(activeRef);
    sdk.On<YDFC::SDKOps::GetPlanarRefMatrix>(planeOf);
    EXPECT_NEAR(onPlane.x - onGround.x, 0, 1e-6);
    EXPECT_NEAR(onPlane.y - onGround.y, 300, 1e-6);
  }
  Session("tool-hover 1600 2500");
  Session("tool-click 1600 2500");
  Session("tool-complete as walltag");
  Session("tool-end");
  KDObjectHandle tag = Labelled("walltag");
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(Datamark::Data::CObjDatamark(tag).GetAssociatedObject(nullptr, false, false), wall);
  const auto at = Datamark::Data::MatrixOf(tag).GetOffset();
  EXPECT_NEAR(at.x, 1000, 1e-6);
  EXPECT_NEAR(at.y, 1000, 1e-6);
}

TEST_F(ToolTest, InsideASlabTheMemberIsTheTargetInsideOtherPlugInObjectsTheObjectItself) {
  // Two plug-in objects of no extension, each holding a rectangle.
  auto holder = [this](const char* name, const std::string& part, int x) {
    KDObjectHandle h = YDFC::YDObjects::YDParametricObj(TXString(name), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle();
    Session("rect " + part + " " + std::to_string(x) + " 0 " + std::to_string(x + 1000) + " 1000");
    gSDK->AddObjectToContainer(Labelled(part), h);
    return h;
  };
  KDObjectHandle slab = holder("Slab", "slabpart", 10000);
  KDObjectHandle plinth = holder("Plinth", "plinthpart", 20000);
  ASSERT_NE(slab, nullptr);
  ASSERT_NE(plinth, nullptr);
  Session(kTool);
  Session("tool-mode 2 2");
  Session("tool-hover 8000 3000");
  Session("tool-click 8000 3000");
  Session("tool-hover 10500 500");
  EXPECT_EQ(Highlighted(), std::vector<ydhost::ObjectId>{Id("slabpart")});
  Session("tool-hover 20500 500");
  EXPECT_EQ(Highlighted(), std::vector<ydhost::ObjectId>{ydhost::Document::IdOf(plinth)});
  Session("tool-end");
}

// A slab's member that the slab names as a component is tagged through the
// slab, its offset measured from the member: regenerated, the tag keeps its
// leader end where the target was clicked.
TEST_F(ToolTest, ATagOnASlabsComponentKeepsItsLeaderEndWhenRegenerated) {
  std::string error;
  ASSERT_NE(host->Load(std::string(YD_PLUGIN_DIR) + "/datamarkfixture.so", &error), nullptr) << error;
  KDObjectHandle slab = YDFC::YDObjects::YDParametricObj(TXString("Slab"), YDFC::Math::YDPoint2D(0, 5000), 0).GetHandle();
  ASSERT_NE(slab, nullptr);
  YDFC::YDObjects::YDParametricObj::ResetObject(slab);
  KDObjectHandle tag = Tag("onslab", 6000, 1500, 5500);
  ASSERT_NE(tag, nullptr);
  Datamark::Data::CObjDatamark d(tag);
  ASSERT_EQ(d.GetAssociatedObject(nullptr, false, false), slab);
  YDFC::YDObjects::YDParametricObj::ResetObject(tag);
  YDFC::Math::YDPoint3D end;
  Datamark::Utilities::GetTagReferencePoint(end, d, nullptr, YDFC::Math::YDPoint3D());
  EXPECT_NEAR(end.x, 1500, 1e-6);
  EXPECT_NEAR(end.y, 5500, 1e-6);
}

TEST_F(ToolTest, TheModeBarsNineButtonsGetTheirNamesAndHelp) {
  Session(kTool);
  sessionOutput.clear();
  Session("tool-help");
  size_t count = 0;
  for (size_t at = sessionOutput.find("help \""); at != std::string::npos; at = sessionOutput.find("help \"", at + 1))
    ++count;
  EXPECT_EQ(count, 9u) << sessionOutput;
  const size_t style = sessionOutput.find("help \"Data Tag Style\"");
  const size_t label = sessionOutput.find("help \"Label Mode\"");
  const size_t preferences = sessionOutput.find("help \"Preferences\"");
  ASSERT_NE(style, std::string::npos) << sessionOutput;
  ASSERT_NE(preferences, std::string::npos) << sessionOutput;
  EXPECT_LT(style, label);
  EXPECT_LT(label, preferences);
  EXPECT_EQ(sessionOutput.substr(sessionOutput.find('\n', style) - 2, 2), " 5");
  EXPECT_EQ(sessionOutput.substr(sessionOutput.find('\n', preferences) - 2, 2), " 2");
  // The style pop-up prompts with its own text.
  sessionOutput.clear();
  Session("resource-content");
  EXPECT_NE(sessionOutput.find("\"Select a data tag style\""), std::string::npos) << sessionOutput;
  Session("tool-end");
}

TEST_F(ToolTest, InAViewportsAnnotationsTheObjectSeenThroughItIsOutlinedAndTagged) {
  Tag("instyle", 6000);
  LayoutText("instyle", "name", "#Room#.#Name#");
  Session("plugin-style \"Data Tag\" \"Room Tags\" instyle");
  Session("viewport vp 0 0 50");
  Session("rect note 100 100 200 200");
  Session("annotate note vp");
  // The user edits the viewport's annotations.
  KDObjectHandle annotations = gSDK->GetParentObject(Labelled("note"));
  auto& sdk = host->SDK();
  auto previous = *sdk.Get<YDFC::SDKOps::GetCurrentContainer>();
  sdk.On<YDFC::SDKOps::GetCurrentContainer>([annotations]() { return annotations; });
  Session(kTool);
  Session("tool-mode 2 2");
  Session("tool-hover 40000 40000");
  Session("tool-click 40000 40000");
  const size_t before = ydhost::ToolState::Of(*host).feedback.size();
  // Nothing under the cursor: the room, seen through the viewport, is the
  // target the click takes; as a candidate found outside the viewport it
  // is neither outlined nor highlighted by the host.
  Session("tool-hover 50000 50000");
  size_t outlines = 0;
  const auto& records = ydhost::ToolState::Of(*host).feedback;
  for (size_t i = before; i < records.size(); ++i)
    outlines += records[i].op == "line3d";
  EXPECT_EQ(outlines, 0u);
  EXPECT_TRUE(Highlighted().empty());
  Session("tool-click 50000 50000");
  Session("tool-complete as seen");
  Session("tool-end");
  sdk.On<YDFC::SDKOps::GetCurrentContainer>(previous);
  ASSERT_NE(Labelled("seen"), nullptr);
  EXPECT_EQ(Datamark::Data::CObjDatamark(Labelled("seen")).GetAssociatedObject(nullptr, false, false),
            Labelled("room"));
}

// In the annotations of a viewport that does not draw its model whole, the
// objects the host says lie in the region it shows are the tool's
// candidates and eligible objects.
TEST_F(ToolTest, InARegionViewportsAnnotationsTheObjectsItShowsAreTagged) {
  MakeStyle("Room Names", true);
  Session("plugin-style \"Data Tag\" \"Room Names\" instyle");
  Session("viewport vp 0 0 50");
  SetViewportBool("vp", 1034, true);
  SetViewportBool("vp", 1043, false);
  Session("rect note 100 100 200 200");
  EditAnnotationsOf("note", "vp");
  // Single-object mode: the room is the candidate the click takes.
  for (const char* line : {kTool, "tool-mode 2 2", "tool-hover 40000 40000", "tool-click 40000 40000",
                           "tool-hover 50000 50000", "tool-click 50000 50000", "tool-complete as seen", "tool-end"})
    Session(line);
  ASSERT_NE(Labelled("seen"), nullptr);
  EXPECT_EQ(Datamark::Data::CObjDatamark(Labelled("seen")).GetAssociatedObject(nullptr, false, false),
            Labelled("room"));
  // Eligible-objects mode: the hall, which no tag of the style carries yet,
  // gets one.
  Session("rect hall 0 3000 3000 5000");
  Session("record hall Room Name text Hall");
  for (const char* line :
       {kTool, "tool-mode 2 3", "tool-hover 1500 4000", "tool-click 1500 4000", "tool-complete as all", "tool-end"})
    Session(line);
  EXPECT_EQ(Datamark::Data::TagsLinkedTo(Labelled("hall")).size(), 1u);
}

// Local offsets follow each object's own angle in a plan, and the
// annotations of a viewport of kind 0 that looks at its model from the top
// count as a plan.
TEST_F(ToolTest, LocalOffsetsTurnWithTheObjectInAViewportShowingTheTopView) {
  WallTheStyleCanTag();
  YDFC::YDObjects::YDRecordFormatObj defaults = ToolDefaults();
  defaults.SetFieldReal(TXString("X Offset"), 50);
  defaults.SetFieldReal(TXString("Y Offset"), 0);
  defaults.SetFieldString(TXString("Offset Mode"), TXString("Local"));
  Session("viewport vp 0 0 1 projection 0 code 7");
  Session("rect note 100 100 200 200");
  EditAnnotationsOf("note", "vp");
  for (const char* line :
       {kTool, "tool-mode 2 3", "tool-hover 1000 2000", "tool-click 1000 2000", "tool-complete as first", "tool-end"})
    Session(line);
  std::vector<KDObjectHandle> tags = Datamark::Data::TagsLinkedTo(Labelled("wall"));
  ASSERT_EQ(tags.size(), 1u);
  Datamark::Data::CObjDatamark tag(tags[0]);
  // The wall runs up the y axis: X Offset runs along it.
  EXPECT_NEAR(tag.GetParamReal(TXString("__RefOffsetX")), 0, 1e-9);
  EXPECT_NEAR(tag.GetParamReal(TXString("__RefOffsetY")), 50, 1e-9);
}

// The single-object and the label mode put their own help texts in the
// host's help line, back and forth.
TEST_F(ToolTest, EachContentModeShowsItsHelp) {
  const struct {
    int value;
    const char* help;
  } cases[] = {{2, "tool help Single Object Mode"}, {1, "tool help Label Mode"}, {2, "tool help Single Object Mode"}};
  Session(kTool);
  for (const auto& c : cases) {
    Session("tool-mode 2 " + std::to_string(c.value));
    sessionOutput.clear();
    Session("interaction");
    const size_t at = sessionOutput.rfind("tool help ");
    ASSERT_NE(at, std::string::npos) << sessionOutput;
    EXPECT_EQ(sessionOutput.substr(at, sessionOutput.find('\n', at) - at), c.help) << sessionOutput;
  }
}

}  // namespace
