// The text, dimension, wall, slab, roof and document-default groups of the
// transfer engine: a source and a target per case, picked up and put down
// through the engine, each checked by what the host then answers for the
// target.
#include <algorithm>
#include <cstring>
#include <set>

#include "ModuleLink.h"
#include "AttrpickerTestHost.h"
#include "EyedropperState.h"
#include "ViewportTransferBlock.h"
#include "HostRoutines.h"
#include "HostServices.h"
#include "IDTMSettings.h"
#include "IDTMSupport.h"
#include "IIFCSupport.h"
#include "ISDK.h"
#include "RecordHandlers.h"
#include "StyleRequestBlock.h"
#include "TaggedValueRecord.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Meshes.h"
#include "ydhost/WallStyles.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/tools/StyleSupport.h"

using namespace Attrpicker;
using ydhost::ObjectId;

namespace {

class GroupTest : public AttrpickerTest {
 protected:
  // Only the given categories on.
  void Only(const std::set<int>& bytes) {
    state.current = CategorySelection{};
    for (int b : bytes) SetOn(state.current, b, true);
  }
  KDObjectHandle Dimension(const std::string& label, double y) {
    Session("dimension " + label + " 0 " + std::to_string(y) + " 10 " + std::to_string(y));
    return Labelled(label);
  }
  static void SetNumber(KDObjectHandle h, int16_t n, int32_t type, double v) {
    TaggedValueRecord r;
    r.type = type;
    if (type == 0 || type == 11) r.value[0] = uint8_t(v);
    if (type == 1) {
      const int16_t s = int16_t(v);
      std::memcpy(r.value, &s, sizeof s);
    }
    if (type == 7) {
      const int32_t l = int32_t(v);
      std::memcpy(r.value, &l, sizeof l);
    }
    if (type == 3) std::memcpy(r.value, &v, sizeof v);
    ASSERT_TRUE(gSDK->SetObjectProperty(h, n, &r)) << n;
  }
  static void SetText(KDObjectHandle h, int16_t n, const char* text) {
    TaggedValueRecord r;
    r.SetText(TXString(text));
    ASSERT_TRUE(gSDK->SetObjectProperty(h, n, &r)) << n;
  }
  // A property as a number (texts: their length plus 1000), or -1 when the
  // host answers none.
  static double Number(KDObjectHandle h, int16_t n) {
    TaggedValueRecord r;
    r.type = -1;
    if (!gSDK->GetObjectProperty(h, n, &r)) return -1;
    switch (r.type) {
      case 0:
      case 11: return r.value[0];
      case 1: {
        int16_t s;
        std::memcpy(&s, r.value, sizeof s);
        return s;
      }
      case 7: {
        int32_t l;
        std::memcpy(&l, r.value, sizeof l);
        return l;
      }
      case 3: {
        double d;
        std::memcpy(&d, r.value, sizeof d);
        return d;
      }
      default: return -2;
    }
  }
  static std::string TextOf(KDObjectHandle h, int16_t n) {
    TaggedValueRecord r;
    TXString t;
    if (!gSDK->GetObjectProperty(h, n, &r) || !r.GetText(t)) return "<none>";
    return t.GetStdString();
  }
  static std::vector<double> Tabs(KDObjectHandle h) {
    std::vector<double> tabs;
    int16_t count = 0;
    EXPECT_TRUE(gSDK->GetTabStopCount(h, count));
    for (int16_t i = 0; i < count; ++i) {
      double at = 0;
      EXPECT_TRUE(gSDK->GetTabStop(h, i, at));
      tabs.push_back(at);
    }
    return tabs;
  }
  KDObjectHandle Wall(double y, double thickness) {
    WorldPt a, b;
    a.x = 0, a.y = y, b.x = 10, b.y = y;
    return JD_CreateWall(gHostCallBack, a, b, thickness);
  }
  static double Thickness(KDObjectHandle wall) {
    double t = -1;
    JD_GetWallThickness(gHostCallBack, wall, &t);
    return t;
  }
  static int32_t WallStyle(KDObjectHandle wall) {
    int32_t s = 0;
    return gSDK->GetWallStyle(wall, s) ? s : 0;
  }
  static KDObjectHandle H(ydhost::Object* o) { return ydhost::Document::HandleOf(o->id); }

 public:
  void Name(const std::string& label, KDObjectHandle h) { ydhost::Extensions::Of(*host).named[label] = h; }
  void RunLine(const std::string& line) { Session(line); }

 protected:
  void TearDown() override {
    ReleaseEyedropperState(state);
    AttrpickerTest::TearDown();
  }
  EyedropperState state;
};

// The source stays while the pick-up document holds it; once it cannot be
// found, or the document is another one, the stored handle is cleared.
TEST_F(GroupTest, ASourceThatIsGoneIsForgotten) {
  Session("rect src 0 0 10 10");
  KDObjectHandle src = Labelled("src");
  state.picked.source = uint64_t(reinterpret_cast<uintptr_t>(src));
  state.picked.sourceDocument = gSDK->GetDrawingHeader();
  EXPECT_EQ(ValidSource(state), src);
  EXPECT_NE(state.picked.source, 0u);
  state.picked.sourceDocument = nullptr;  // picked up in another document
  EXPECT_EQ(ValidSource(state), nullptr);
  EXPECT_EQ(state.picked.source, 0u);
  state.picked.sourceDocument = gSDK->GetDrawingHeader();
  EXPECT_EQ(ValidSource(state), nullptr);  // back in the first: still gone
}

TEST_F(GroupTest, TextStyleAndLayoutLandOnATextByCategory) {
  Session("text src 0 0 Source");
  Session("text t 0 20 Target");
  KDObjectHandle src = Labelled("src"), t = Labelled("t");
  JD_SetTextFont(gHostCallBack, src, 0, 6, 7);
  JD_SetTextSize(gHostCallBack, src, 0, 6, 24.0);
  JD_SetTextStyle(gHostCallBack, src, 0, 6, 3);
  JD_SetTextColor(gHostCallBack, src, 0, 6, 9);
  ASSERT_TRUE(gSDK->SetTextHAlign(src, 3));
  ASSERT_TRUE(gSDK->SetTextVAlign(src, 4));
  ASSERT_TRUE(gSDK->SetTextSpacing(src, 0, 1.75));
  ASSERT_TRUE(gSDK->SetTextTracking(src, 0, 6, 0.5f));
  for (double at : {1.0, 2.5, 4.0}) ASSERT_TRUE(gSDK->AddTabStop(src, at));
  for (double at : {9.0, 8.0}) ASSERT_TRUE(gSDK->AddTabStop(t, at));
  const struct {
    const char* name;
    std::set<int> categories;
    int16_t font;
    double size;
    uint8_t style;
    int16_t hAlign, vAlign, spacing;
    float tracking;
    std::vector<double> tabs;
  } cases[] = {
      {"nothing", {}, 0, 10, 0, 1, 1, 2, 0, {9, 8}},
      {"font", {kTextFont}, 7, 10, 0, 1, 1, 2, 0, {9, 8}},
      {"size", {kTextSize}, 0, 24, 0, 1, 1, 2, 0, {9, 8}},
      {"style", {kTextStyle}, 0, 10, 3, 1, 1, 2, 0, {9, 8}},
      {"alignment", {kTextAlignment}, 0, 10, 0, 3, 4, 2, 0, {9, 8}},
      {"spacing", {kTextSpacing}, 0, 10, 0, 1, 1, 0, 0, {9, 8}},
      {"tracking", {kTextTracking}, 0, 10, 0, 1, 1, 2, 0.5f, {9, 8}},
      {"tabs", {kTextTabs}, 0, 10, 0, 1, 1, 2, 0, {1, 2.5, 4}},
  };
  const auto fresh = [&]() {
    // The target back to its first state.
    JD_SetTextFont(gHostCallBack, t, 0, 6, 0);
    JD_SetTextSize(gHostCallBack, t, 0, 6, 10.0);
    JD_SetTextStyle(gHostCallBack, t, 0, 6, 0);
    gSDK->SetTextHAlign(t, 1), gSDK->SetTextVAlign(t, 1), gSDK->SetTextSpacing(t, 2, 0);
    gSDK->SetTextTracking(t, 0, 6, 0);
    int16_t n = 0;
    gSDK->GetTabStopCount(t, n);
    while (n-- > 0) gSDK->RemoveTabStop(t, 0);
    gSDK->AddTabStop(t, 9), gSDK->AddTabStop(t, 8);
  };
  for (const auto& c : cases) {
    fresh();
    Only(c.categories);
    state.picked.clickPoint.x = 1, state.picked.clickPoint.y = 0;
    PickUpFromObject(src, state);
    ApplyToObject(t, state, false);
    int16_t font = -1, h = -1, v = -1, kind = -1;
    uint8_t style = 255;
    double size = -1, custom = -1;
    float tracking = -1;
    EXPECT_TRUE(gSDK->GetCharFont(t, 2, font));
    gSDK->GetTextSize(t, 2, size);
    EXPECT_TRUE(gSDK->GetCharStyle(t, 2, style));
    gSDK->GetTextHAlign(t, h), gSDK->GetTextVAlign(t, v), gSDK->GetTextSpacing(t, kind, custom);
    gSDK->GetTextTracking(t, -1, tracking);
    EXPECT_EQ(font, c.font) << c.name;
    EXPECT_EQ(size, c.size) << c.name;
    EXPECT_EQ(style, c.style) << c.name;
    EXPECT_EQ(h, c.hAlign) << c.name;
    EXPECT_EQ(v, c.vAlign) << c.name;
    EXPECT_EQ(kind, c.spacing) << c.name;
    if (c.spacing == 0) EXPECT_EQ(custom, 1.75) << c.name;
    EXPECT_FLOAT_EQ(tracking, c.tracking) << c.name;
    EXPECT_EQ(Tabs(t), c.tabs) << c.name;
  }
  // The text's colour is picked as the pen colour.
  EXPECT_EQ(state.picked.colors.penFore, 9);
}

TEST_F(GroupTest, TabStopsAndTrackingOnlyWhereTheRulesAllow) {
  Session("text src 0 0 Source");
  Session("text bare 0 20 Bare");
  KDObjectHandle src = Labelled("src"), bare = Labelled("bare");
  for (double at : {1.0, 2.0}) ASSERT_TRUE(gSDK->AddTabStop(src, at));
  // Tracking below 0.1 is not moved.
  ASSERT_TRUE(gSDK->SetTextTracking(src, 0, 6, 0.05f));
  Only({kTextTabs, kTextTracking});
  PickUpFromObject(src, state);
  ApplyToObject(bare, state, false);
  EXPECT_TRUE(Tabs(bare).empty());  // a text without tab stops keeps none
  float tracking = -1;
  ASSERT_TRUE(gSDK->GetTextTracking(bare, -1, tracking));
  EXPECT_EQ(tracking, 0.0f);
  // At 0.1 it is.
  ASSERT_TRUE(gSDK->SetTextTracking(src, 0, 6, 0.1f));
  PickUpFromObject(src, state);
  ApplyToObject(bare, state, false);
  ASSERT_TRUE(gSDK->GetTextTracking(bare, -1, tracking));
  EXPECT_FLOAT_EQ(tracking, 0.1f);
}

TEST_F(GroupTest, TextStyleGoesFromATextToADimension) {
  Session("text src 0 0 Source");
  KDObjectHandle src = Labelled("src"), d = Dimension("d", 30);
  JD_SetTextSize(gHostCallBack, src, 0, 6, 18.0);
  JD_SetTextFont(gHostCallBack, src, 0, 6, 4);
  JD_SetTextStyle(gHostCallBack, src, 0, 6, 2);
  Only({kTextFont, kTextSize, kTextStyle});
  PickUpFromObject(src, state);
  ApplyToObject(d, state, false);
  EXPECT_EQ(Number(d, 28), 4);
  EXPECT_EQ(Number(d, 17), 18);
  EXPECT_EQ(Number(d, 19), 2);
}

// The dimension properties of the "other" group besides 5 and 20 (whose
// cases below name them): number, tagged type, value; whether they go with
// the group always or only between kinds that agree on being kind 5.
struct OtherNumber {
  int16_t number;
  int32_t type;
  double value;
  bool always;
};
constexpr OtherNumber kOtherNumbers[] = {
    {1240, 0, 3, true}, {6, 0, 4, true},  {3, 0, 1, true},     {21, 7, 78, false}, {23, 0, 5, false},
    {22, 0, 6, false},  {11, 11, 1, false}, {35, 3, 2.5, false}, {38, 0, 7, false},
};
struct OtherText {
  int16_t number;
  const char* text;
  bool always;
};
constexpr OtherText kOtherTexts[] = {{1233, "P", true}, {37, "A", false}, {36, "B", false}};

TEST_F(GroupTest, DimensionGroupsFollowTheirCategoriesAndKinds) {
  const auto source = [&](const std::string& label, double y, int kind) {
    KDObjectHandle d = Dimension(label, y);
    SetNumber(d, 26, 11, kind);
    SetNumber(d, 0, 11, 1);
    SetNumber(d, 2, 3, 0.25), SetNumber(d, 41, 1, 3);
    SetNumber(d, 7, 0, 1), SetNumber(d, 8, 0, 1), SetNumber(d, 1235, 1, 5), SetNumber(d, 1236, 3, 0.5);
    SetText(d, 9, "L"), SetText(d, 10, "T"), SetText(d, 24, "LL"), SetText(d, 25, "TT");
    SetNumber(d, 5, 0, 2), SetNumber(d, 20, 7, 77), SetNumber(d, 34, 3, 1.5);
    for (const auto& p : kOtherNumbers) SetNumber(d, p.number, p.type, p.value);
    for (const auto& p : kOtherTexts) SetText(d, p.number, p.text);
    return d;
  };
  const struct {
    const char* name;
    int sourceKind, targetKind;
    std::set<int> categories;
    double standard, position, witness, witness1235, otherFirst, otherSecond;
    const char* leader;
    const char* leader24;
  } cases[] = {
      {"all, same kind", 0, 1, {36, kDimensionTextPosition, 37, 38, kDimensionOther}, 1, 0.25, 1, 5, 2, 77, "L", "LL"},
      {"standard only", 0, 0, {36}, 1, -1, -1, -1, -1, -1, "<none>", "<none>"},
      {"text position only", 0, 0, {kDimensionTextPosition}, -1, 0.25, -1, -1, -1, -1, "<none>", "<none>"},
      {"linear onto angular: nothing", 0, 5, {36, kDimensionTextPosition, 37, 38, kDimensionOther}, -1, -1, -1, -1, -1, -1,
       "<none>", "<none>"},
      // Kind 5 onto kind 6: both outside {0, 1}, one of them 5.
      {"kind 5 onto 6", 5, 6, {36, kDimensionTextPosition, 37, 38, kDimensionOther}, 1, 0.25, 1, -1, 2, -1, "L", "<none>"},
      {"kind 6 onto 6", 6, 6, {37, kDimensionOther}, -1, -1, 1, 5, 2, 77, "<none>", "<none>"},
  };
  int n = 0;
  for (const auto& c : cases) {
    const std::string k = std::to_string(n++);
    KDObjectHandle src = source("s" + k, 10.0 * n, c.sourceKind);
    KDObjectHandle t = Dimension("t" + k, 10.0 * n + 5);
    SetNumber(t, 26, 11, c.targetKind);
    Only(c.categories);
    PickUpFromObject(src, state);
    ApplyToObject(t, state, false);
    EXPECT_EQ(Number(t, 0), c.standard) << c.name;
    EXPECT_EQ(Number(t, 2), c.position) << c.name;
    EXPECT_EQ(Number(t, 7), c.witness) << c.name;
    EXPECT_EQ(Number(t, 1235), c.witness1235) << c.name;
    EXPECT_EQ(Number(t, 5), c.otherFirst) << c.name;
    EXPECT_EQ(Number(t, 20), c.otherSecond) << c.name;
    EXPECT_EQ(TextOf(t, 9), c.leader) << c.name;
    EXPECT_EQ(TextOf(t, 24), c.leader24) << c.name;
    // The kind itself is never written.
    EXPECT_EQ(Number(t, 26), c.targetKind) << c.name;
    // Every member of the other group lands with its value: the first five
    // whenever the group goes, the rest only between kinds both 5 or not 5.
    for (const auto& p : kOtherNumbers) {
      const bool goes = p.always ? c.otherFirst != -1 : c.otherSecond != -1;
      EXPECT_EQ(Number(t, p.number), goes ? p.value : -1) << c.name << ", property " << p.number;
    }
    for (const auto& p : kOtherTexts) {
      const bool goes = p.always ? c.otherFirst != -1 : c.otherSecond != -1;
      EXPECT_EQ(TextOf(t, p.number), goes ? p.text : "<none>") << c.name << ", property " << p.number;
    }
  }
  // A property of the wrong type is not picked and so not written.
  KDObjectHandle odd = Dimension("odd", 200), t = Dimension("t-odd", 210);
  SetNumber(odd, 2, 1, 4);  // 16-bit where a double belongs
  Only({kDimensionTextPosition});
  PickUpFromObject(odd, state);
  ApplyToObject(t, state, false);
  EXPECT_EQ(Number(t, 2), -1);
}

// A chain dimension: a plug-in object with a record of format
// "HRX_ChainDim" whose profile group holds member dimensions.
KDObjectHandle GroupTestChain(GroupTest& t, ydhost::Host& host, const std::string& label, int members, double y) {
  ydhost::Document& doc = host.Doc();
  ydhost::Object& chain = doc.NewObject(86);
  const ObjectId chainId = chain.id;
  t.Name(label, ydhost::Document::HandleOf(chainId));
  t.RunLine("record " + label + " HRX_ChainDim Count integer " + std::to_string(members));
  ydhost::Object& group = doc.NewObject(11);
  const ObjectId groupId = group.id;
  for (int i = 0; i < members; ++i) {
    ydhost::Object& d = doc.NewObject(63, groupId);
    t.Name(label + "." + std::to_string(i), ydhost::Document::HandleOf(d.id));
  }
  EXPECT_TRUE(JD_SetCustomObjectProfileGroup(gHostCallBack, ydhost::Document::HandleOf(chainId),
                                             ydhost::Document::HandleOf(groupId)));
  return ydhost::Document::HandleOf(chainId);
}

TEST_F(GroupTest, ChainDimensionsKeepOnlyWhatEveryMemberAgreesOn) {
  KDObjectHandle chain = GroupTestChain(*this, *host, "chain", 3, 0);
  for (int i = 0; i < 3; ++i) {
    KDObjectHandle m = Labelled("chain." + std::to_string(i));
    SetNumber(m, 2, 3, 0.25);          // equal in all
    SetNumber(m, 41, 1, 10 + i);       // differs
    SetText(m, 9, "same");
    SetNumber(m, 7, 0, 1);
    if (i != 1) SetNumber(m, 5, 0, 4);  // missing in one member
  }
  Only({kDimensionTextPosition, 37, 38, kDimensionOther});
  PickUpFromObject(chain, state);
  EXPECT_EQ(state.picked.chainPicked, 1);
  // Onto a single dimension: the agreed values, no witness lines (a chain
  // source onto a single target).
  KDObjectHandle single = Dimension("single", 40);
  ApplyToObject(single, state, false);
  EXPECT_EQ(Number(single, 2), 0.25);
  EXPECT_EQ(Number(single, 41), -1);
  EXPECT_EQ(Number(single, 5), -1);
  EXPECT_EQ(TextOf(single, 9), "same");
  EXPECT_EQ(Number(single, 7), -1);
  // Onto another chain: every member, witness lines included.
  KDObjectHandle other = GroupTestChain(*this, *host, "other", 2, 60);
  ApplyToObject(other, state, false);
  for (int i = 0; i < 2; ++i) {
    KDObjectHandle m = Labelled("other." + std::to_string(i));
    EXPECT_EQ(Number(m, 2), 0.25) << i;
    EXPECT_EQ(Number(m, 7), 1) << i;
    EXPECT_EQ(Number(m, 41), -1) << i;
  }
  // A single source onto a chain: the members get no witness lines.
  KDObjectHandle one = Dimension("one", 100);
  SetNumber(one, 8, 0, 1);
  SetNumber(one, 2, 3, 0.75);
  PickUpFromObject(one, state);
  ApplyToObject(other, state, false);
  EXPECT_EQ(Number(Labelled("other.0"), 8), -1);
  EXPECT_EQ(Number(Labelled("other.0"), 2), 0.75);
}

TEST_F(GroupTest, WallThicknessComponentsAndStyles) {
  KDObjectHandle styleA = ydhost::CreateWallStyle(*host, u"Brick"), styleB = ydhost::CreateWallStyle(*host, u"Block");
  ASSERT_TRUE(styleA && styleB);
  const int32_t a = int32_t(ydhost::Document::IdOf(styleA)), b = int32_t(ydhost::Document::IdOf(styleB));
  KDObjectHandle src = Wall(0, 0.3);
  AttachComponentData(src, 41);
  struct Case {
    const char* name;
    bool styledSource;
    bool styledTarget;
    std::set<int> categories;
    double thickness;
    int32_t mark;      // the target's component data afterwards (0: none)
    int32_t style;     // the target's style afterwards
    bool listed;       // waiting for the style request
    bool alert;
  } cases[] = {
      {"thickness only", false, false, {kWallSlabRoofThickness}, 0.3, 0, 0, false, false},
      {"components only", false, false, {kWallSlabRoofComponents}, 0.1, 41, 0, false, false},
      {"styled source, style on", true, false, {kWallSlabRoofStyle, kWallSlabRoofThickness}, 0.1, 7, 0, true, false},
      {"unstyled source, style on, styled target", false, true,
       {kWallSlabRoofStyle, kWallSlabRoofThickness, kWallSlabRoofComponents}, 0.3, 41, 0, false, false},
      {"unstyled source, style off, styled target", false, true, {kWallSlabRoofThickness}, 0.1, 7, -1, false, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    if (c.styledSource) ASSERT_TRUE(gSDK->SetWallStyle(src, a, 0, 0));
    else gSDK->ClearWallStyle(src);
    KDObjectHandle t = Wall(10.0 * ++n, 0.1);
    AttachComponentData(t, 7);
    if (c.styledTarget) ASSERT_TRUE(gSDK->SetWallStyle(t, b, 0, 0));
    Only(c.categories);
    PickUpFromObject(src, state);
    ApplyToObject(t, state, false);
    EXPECT_DOUBLE_EQ(Thickness(t), c.thickness) << c.name;
    EXPECT_EQ(ComponentDataMark(t), c.mark) << c.name;
    EXPECT_LE(CountAux(t, 69), 1) << c.name;
    EXPECT_EQ(WallStyle(t), c.style == -1 ? b : c.style) << c.name;
    EXPECT_EQ(state.picked.wall.styleTargets.size(), c.listed ? 1u : 0u) << c.name;
    EXPECT_EQ(state.styledObjectAlert, c.alert ? 1 : 0) << c.name;
    // The style request styles the listed walls, then the list is empty.
    RunStyleRequests(t, state);
    if (c.listed) EXPECT_EQ(WallStyle(t), a) << c.name;
    EXPECT_TRUE(state.picked.wall.styleTargets.empty()) << c.name;
    state.styledObjectAlert = 0;
  }
  // The source kept its own component data, once.
  EXPECT_EQ(ComponentDataMark(src), 41);
  EXPECT_EQ(CountAux(src, 69), 1);
  // The host heard of every component change.
  EXPECT_NE(Run("transfer-log").find("components changed 1026"), std::string::npos);
}

TEST_F(GroupTest, RoofsTakeComponentsAndStylesButNeverAThicknessOfTheirOwn) {
  Session("roof src 0 0 10 0 10 10 0 10 style Slate");
  Session("roof t 20 0 30 0 30 10 20 10");
  Session("roof u 40 0 50 0 50 10 40 10");
  KDObjectHandle src = Labelled("src"), t = Labelled("t"), u = Labelled("u");
  AttachComponentData(src, 12);
  const int32_t slate = gSDK->GetRoofStyle(src);
  ASSERT_NE(slate, 0);
  // Thickness alone: the alert, nothing else.
  Only({kWallSlabRoofThickness});
  PickUpFromObject(src, state);
  ApplyToObject(t, state, false);
  EXPECT_EQ(state.roofThicknessAlert, 1);
  EXPECT_EQ(ComponentDataMark(t), 0);
  state.roofThicknessAlert = 0;
  // Components: the source's data on the target.
  Only({kWallSlabRoofThickness, kWallSlabRoofComponents});
  ApplyToObject(t, state, false);
  EXPECT_EQ(state.roofThicknessAlert, 0);
  EXPECT_EQ(ComponentDataMark(t), 12);
  EXPECT_NE(Run("transfer-log").find("components changed 1028"), std::string::npos);
  // Style: listed, then styled by request 1017.
  Only({kWallSlabRoofStyle});
  ApplyToObject(u, state, false);
  EXPECT_EQ(gSDK->GetRoofStyle(u), 0);
  RunStyleRequests(u, state);
  EXPECT_EQ(gSDK->GetRoofStyle(u), slate);
  // An unstyled roof source makes a styled target unstyled.
  ASSERT_TRUE(gSDK->SetRoofUnstyled(src));
  PickUpFromObject(src, state);
  ApplyToObject(u, state, false);
  EXPECT_EQ(gSDK->GetRoofStyle(u), 0);
  // A wall picked and a roof clicked: nothing of the kind happens.
  KDObjectHandle w = Wall(50, 0.2);
  Only({kWallSlabRoofStyle, kWallSlabRoofComponents, kWallSlabRoofThickness});
  PickUpFromObject(w, state);
  ApplyToObject(t, state, false);
  EXPECT_EQ(ComponentDataMark(t), 12);
  EXPECT_EQ(state.roofThicknessAlert, 0);
}

// The records of format name on h: their integer values in order.
std::vector<int32_t> RecordValues(ydhost::Host& host, KDObjectHandle h, const std::u16string& format) {
  ydhost::Document& doc = host.Doc();
  std::vector<int32_t> values;
  for (ObjectId id : doc.ListOf(ydhost::Document::IdOf(h), ydhost::ListKind::Aux)) {
    const ydhost::Object* a = doc.Find(id);
    const ydhost::Object* f = a && a->type == 48 ? doc.Find(a->definition) : nullptr;
    if (f && f->name == format) values.push_back(a->record && !a->record->values.empty() ? a->record->values[0].integer : -1);
  }
  return values;
}

TEST_F(GroupTest, RecordsReplaceTheTargetsRecordsOfTheirFormat) {
  Session("rect src 0 0 10 10");
  Session("rect t 20 0 30 10");
  Session("rect u 40 0 50 10");
  Session("record src Info Code integer 7");
  Session("record src Extra Note integer 3");
  Session("record t Info Code integer 99");
  KDObjectHandle src = Labelled("src"), t = Labelled("t"), u = Labelled("u");
  // Off: nothing is copied.
  Only({});
  PickUpFromObject(src, state);
  ApplyToObject(u, state, false);
  EXPECT_TRUE(RecordValues(*host, u, u"Info").empty());
  Only({kOtherRecord});
  PickUpFromObject(src, state);
  ApplyToObject(t, state, false);
  EXPECT_EQ(RecordValues(*host, t, u"Info"), std::vector<int32_t>{7});
  EXPECT_EQ(RecordValues(*host, t, u"Extra"), std::vector<int32_t>{3});
  // The source keeps its records, once each.
  EXPECT_EQ(RecordValues(*host, src, u"Info"), std::vector<int32_t>{7});
  // A second put-down still finds one record of the format.
  ApplyToObject(t, state, false);
  EXPECT_EQ(RecordValues(*host, t, u"Info"), std::vector<int32_t>{7});
  // A source picked in another document: the message once for the click,
  // no records.
  Session("rect v 60 0 70 10");
  KDObjectHandle v = Labelled("v");
  state.picked.recordsDocument = src;  // a drawing header that is not the current one
  state.otherDocumentReported = 0;
  ApplyToObject(u, state, false);
  ApplyToObject(v, state, false);
  EXPECT_TRUE(RecordValues(*host, u, u"Info").empty());
  EXPECT_TRUE(RecordValues(*host, v, u"Info").empty());
  EXPECT_EQ(state.otherDocumentReported, 1);
  const std::string alerts = Run("alerts");
  const std::string text = "Parameters and records are not taken from an object of another document.";
  ASSERT_NE(alerts.find(text), std::string::npos) << alerts;
  EXPECT_EQ(alerts.find(text, alerts.find(text) + 1), std::string::npos) << alerts;
}

// A plug-in object has text attributes when it answers a text size, told
// from the preset -99 with the tool's tolerance; texts and dimensions
// always have them.
TEST_F(GroupTest, APlugInObjectHasTextAttributesWhenItAnswersATextSize) {
  ydhost::Document& doc = host->Doc();
  const KDObjectHandle object = ydhost::Document::HandleOf(doc.NewObject(86).id);
  EXPECT_FALSE(HasTextAttributes(object));  // no size answered
  const struct {
    double size;
    bool has;
  } cases[] = {{-99, false}, {-99 * (1 + 1e-14), false}, {-99.0001, true}, {-98, true}, {0, true}, {12, true}};
  for (const auto& c : cases) {
    SetNumber(object, 17, 3, c.size);
    EXPECT_EQ(HasTextAttributes(object), c.has) << c.size;
  }
  EXPECT_TRUE(HasTextAttributes(Dimension("d", 40)));
  Session("text tx 0 60 Words");
  EXPECT_TRUE(HasTextAttributes(Labelled("tx")));
  Session("rect r 0 80 10 90");
  EXPECT_FALSE(HasTextAttributes(Labelled("r")));
}

// The end of a transfer is told to every target through the host's
// parametric message 51, not only to plug-in objects.
TEST_F(GroupTest, EveryTargetHearsTheEndOfTheTransfer) {
  Session("rect src 0 0 10 10");
  Session("rect t 20 0 30 10");
  Session("text tx 0 40 Words");
  Only({kPenStyle});
  PickUpFromObject(Labelled("src"), state);
  for (const char* label : {"t", "tx"}) {
    host->Log().Clear();
    ApplyToObject(Labelled(label), state, false);
    size_t told = 0;
    for (const auto& r : host->Log().Records())
      if (r.name == "IExtendedProps::SendParametricMessage 51") ++told;
    EXPECT_EQ(told, 1u) << label;
  }
}

// A record put onto a target takes the place of every record of its format
// there; other formats stay, and without a record nothing changes.
TEST_F(GroupTest, ARecordReplacesEveryRecordOfItsFormat) {
  Session("rect src 0 0 10 10");
  Session("rect t 20 0 30 10");
  Session("record src Info Code integer 7");
  Session("record t Extra Note integer 3");
  KDObjectHandle src = Labelled("src"), t = Labelled("t");
  KDObjectHandle info = gSDK->FindAuxObjectOfType(src, 48);
  ASSERT_NE(info, nullptr);
  // Two records of the format on the target.
  for (int i = 0; i < 2; ++i) {
    KDObjectHandle copy = gSDK->DuplicateObject(info);
    ASSERT_NE(copy, nullptr);
    JD_DetachAuxObject(gHostCallBack, copy, src);
    gSDK->AttachAuxObject(copy, t);
  }
  ASSERT_EQ(RecordValues(*host, t, u"Info"), (std::vector<int32_t>{7, 7}));
  AttachRecordReplacing(nullptr, t);
  EXPECT_EQ(RecordValues(*host, t, u"Info"), (std::vector<int32_t>{7, 7}));
  Session("record src Info Code integer 8");
  KDObjectHandle fresh = gSDK->DuplicateObject(gSDK->FindAuxObjectOfType(src, 48));
  ASSERT_NE(fresh, nullptr);
  JD_DetachAuxObject(gHostCallBack, fresh, src);
  AttachRecordReplacing(fresh, nullptr);
  EXPECT_EQ(RecordValues(*host, t, u"Info"), (std::vector<int32_t>{7, 7}));
  AttachRecordReplacing(fresh, t);
  EXPECT_EQ(RecordValues(*host, t, u"Info"), std::vector<int32_t>{RecordValues(*host, src, u"Info").front()});
  EXPECT_EQ(RecordValues(*host, t, u"Extra"), std::vector<int32_t>{3});
}

TEST_F(GroupTest, PickUpSetsTheDocumentDefaults) {
  Session("text src 0 0 Source");
  KDObjectHandle src = Labelled("src");
  JD_SetTextSize(gHostCallBack, src, 0, 6, 30.0);
  JD_SetTextStyle(gHostCallBack, src, 0, 6, 1);
  gSDK->SetTextHAlign(src, 2);
  gSDK->SetTextSpacing(src, 0, 2.25);
  // The text categories are off: the text defaults follow all the same.
  Only({kPickupSetsDefault});
  PickUpFromObject(src, state);
  double size = 0, custom = 0;
  uint8_t style = 0;
  int16_t h = 0;
  ASSERT_TRUE(gSDK->GetHostVariable(57, &size));
  ASSERT_TRUE(gSDK->GetHostVariable(58, &style));
  ASSERT_TRUE(gSDK->GetHostVariable(82, &h));
  ASSERT_TRUE(gSDK->GetHostVariable(85, &custom));
  EXPECT_EQ(size, 30);
  EXPECT_EQ(style, 1);
  EXPECT_EQ(h, 2);
  EXPECT_EQ(custom, 2.25);
  // A wall pick-up: the default wall thickness.
  KDObjectHandle w = Wall(20, 0.45);
  Only({kPickupSetsDefault, kWallSlabRoofThickness});
  PickUpFromObject(w, state);
  double thickness = 0;
  ASSERT_TRUE(gSDK->GetDefaultWallThickness(thickness));
  EXPECT_EQ(thickness, 0.45);
  // With the thickness off nothing changes.
  KDObjectHandle w2 = Wall(30, 0.6);
  Only({kPickupSetsDefault});
  PickUpFromObject(w2, state);
  ASSERT_TRUE(gSDK->GetDefaultWallThickness(thickness));
  EXPECT_EQ(thickness, 0.45);
  // The first activation reads the defaults back.
  EyedropperState fresh;
  SetOn(fresh.current, kWallSlabRoofThickness, true);
  PickUpFromDefaults(&fresh);
  EXPECT_EQ(fresh.picked.wallThickness, 0.45);
  // And each end's default marker record with its visibility.
  SMarkerStyle end;
  end.style = 5, end.size = 0.3, end.width = 0.2;
  gSDK->SetDefaultEndMarker(end, true);
  SetOn(fresh.current, kLineMarkerSize, true);
  PickUpFromDefaults(&fresh);
  EXPECT_EQ(fresh.picked.endRecord.style, 5);
  EXPECT_EQ(fresh.picked.endRecord.width, 0.2);
  EXPECT_EQ(fresh.picked.endVisible, 1);
  PickUpFromDefaults(nullptr);
  PutDownToDefaults(nullptr);
}

}  // namespace

namespace {

// Through the tool: a click on a text picks its style up, a click on
// another text puts it down (texts are found inside their box).
TEST_F(GroupTest, TheToolMovesATextStyleByClicks) {
  LoadPlugin();
  Session("text title 0 130 Title");
  Session("text-style title 0 5 1");
  Session("text note 60 130 Note");
  Session("tool attrpicker");
  Session("tool-mode 1 1");
  Session("tool-click 5 127");
  Session("tool-mode 1 2");
  Session("tool-click 65 127");
  Session("tool-end");
  uint8_t style = 0;
  ASSERT_TRUE(gSDK->GetCharStyle(Labelled("note"), 0, style));
  EXPECT_EQ(style, 1);
  // Beside the text nothing is found.
  Session("tool attrpicker");
  Session("tool-click 65 140");
  EXPECT_NE(Run("transfer-log").find("Click an object"), std::string::npos);
}

}  // namespace

namespace {

TEST_F(GroupTest, ViewportsTakeTheChosenPartsOfTheSourcesSettings) {
  Session("rect r 0 0 10 10");
  Session("attributes r class Doors");
  Session("viewport src 0 0 50");
  Session("viewport t 200 0 100");
  Session("viewport u 400 0 100");
  Session("viewport-show src class Doors 2");
  KDObjectHandle src = Labelled("src"), t = Labelled("t"), u = Labelled("u");
  int32_t doors = -1;
  ASSERT_TRUE(JD_FindClass(gHostCallBack, TXString("Doors"), &doors));
  const auto visibility = [&](KDObjectHandle vp) {
    int16_t v = -1;
    EXPECT_TRUE(gSDK->GetViewportClassVisibility(vp, doors, v));
    return v;
  };
  // Every viewport category off: no copy is made, nothing moves.
  Only({kOtherClass});
  PickUpFromObject(src, state);
  EXPECT_EQ(state.picked.viewportPicked, 0);
  EXPECT_EQ(state.picked.viewportCopy, nullptr);
  ApplyToObject(u, state, false);
  EXPECT_EQ(visibility(u), 0);
  // Class visibilities: the hidden class is hidden in the target too; its
  // scale stays (other properties off).
  Only({kViewportClassVisibilities});
  PickUpFromObject(src, state);
  ASSERT_EQ(state.picked.viewportPicked, 1);
  ApplyToObject(t, state, false);
  EXPECT_EQ(visibility(t), 2);
  EXPECT_EQ(Number(t, 1003), 100);
  // Other properties: the scale.
  Only({kViewportOtherProperties});
  PickUpFromObject(src, state);
  ApplyToObject(u, state, false);
  EXPECT_EQ(Number(u, 1003), 50);
  EXPECT_EQ(visibility(u), 0);
  // A later pick-up from an object that is no viewport leaves no viewport
  // settings picked: the next put-down onto a viewport moves nothing.
  Only({kViewportOtherProperties});
  PickUpFromObject(Labelled("r"), state);
  EXPECT_EQ(state.picked.viewportPicked, 0);
  Session("viewport w 600 0 100");
  ApplyToObject(Labelled("w"), state, false);
  EXPECT_EQ(Number(Labelled("w"), 1003), 100);
  // The copy belongs to no list of the document: the source is alone at its
  // place and the alerts stay quiet (same document).
  EXPECT_EQ(Run("alerts").find("viewport"), std::string::npos);
}

}  // namespace

namespace {

// What the host could not move is told by one alert pair: only for a source
// from another document, except that a sheet viewport's settings put onto a
// design-layer viewport (a parametric object) are always told. The host's
// answer is widened here to the result bytes a real transfer sets.
TEST_F(GroupTest, ViewportAlertsTellWhatTheHostCouldNotMove) {
  Session("rect r 0 0 10 10");
  Session("viewport src 0 0 50");
  Session("viewport t 200 0 100");
  KDObjectHandle src = Labelled("src"), t = Labelled("t");
  ydhost::Document& doc = host->Doc();
  ydhost::Object& format = doc.NewResource(47, u"Design Layer Viewport");
  Own(format.format).parametric = true;
  ydhost::Object& layerViewport = doc.NewObject(86);
  layerViewport.definition = format.id;
  KDObjectHandle design = ydhost::Document::HandleOf(layerViewport.id);
  auto& requests = host->Requests();
  const auto original = requests[3604];
  uint8_t results[4] = {};
  int copies = 0;
  requests[3604] = [&](void* in, void* out) {
    const bool ok = original(in, out);
    auto* b = static_cast<ViewportTransferBlock*>(in);
    copies += b->makeCopy;
    if (!b->makeCopy && !b->release) b->resultA = results[0], b->resultB = results[1], b->resultC = results[2], b->resultD = results[3];
    return ok;
  };
  // A plain rectangle is no viewport: the host is not asked for a copy.
  Only({kViewportClassVisibilities});
  PickUpFromObject(Labelled("r"), state);
  EXPECT_EQ(state.picked.viewportPicked, 0);
  EXPECT_EQ(copies, 0);
  const struct {
    const char* name;
    uint8_t a, b, c, d;
    bool otherDocument, toDesignLayer;
    const char* text;
    const char* detail;
  } cases[] = {
      {"classes missing", 1, 1, 1, 0, true, false, "Some classes or layers of the source viewport are not in this document.",
       "Their visibilities and overrides were not transferred."},
      {"settings refused", 1, 0, 1, 0, true, false, "Some viewport settings could not be transferred.",
       "The target keeps its own values for them."},
      {"overrides refused", 0, 0, 1, 0, true, false, "Some viewport overrides could not be transferred.",
       "The target keeps its own overrides."},
      {"same document: quiet", 1, 1, 1, 0, false, false, nullptr, nullptr},
      {"sheet onto design layer", 0, 0, 0, 1, false, true,
       "The settings of a sheet viewport do not all apply to a design-layer viewport.",
       "Only the settings the target can take were transferred."},
      {"design layer, nothing refused", 1, 1, 1, 0, false, true, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    Only({kViewportClassVisibilities});
    PickUpFromObject(src, state);
    ASSERT_EQ(state.picked.viewportPicked, 1) << c.name;
    if (c.otherDocument) state.picked.viewportDocument = src;  // a drawing header that is not the current one
    results[0] = c.a, results[1] = c.b, results[2] = c.c, results[3] = c.d;
    const size_t before = Run("alerts").size();
    ApplyToObject(c.toDesignLayer ? design : t, state, false);
    const std::string alerts = Run("alerts").substr(before);
    if (!c.text) {
      EXPECT_EQ(alerts.find("viewport"), std::string::npos) << c.name << "\n" << alerts;
      EXPECT_EQ(alerts.find("transferred"), std::string::npos) << c.name << "\n" << alerts;
      continue;
    }
    EXPECT_NE(alerts.find(c.text), std::string::npos) << c.name << "\n" << alerts;
    EXPECT_NE(alerts.find(c.detail), std::string::npos) << c.name << "\n" << alerts;
  }
  requests[3604] = original;
}

// Releasing the state drops the viewport copy, and has the host drop its
// own, while the picked records still exist; the records go last.
TEST_F(GroupTest, TheReleaseDropsTheViewportCopyBeforeThePickedRecords) {
  Session("viewport src 0 0 50");
  Session("record src Info Code integer 7");
  Only({kViewportClassVisibilities, kOtherRecord});
  PickUpFromObject(Labelled("src"), state);
  ASSERT_EQ(state.picked.viewportPicked, 1);
  ASSERT_EQ(state.picked.records.size(), 1u);
  const ObjectId record = ydhost::Document::IdOf(state.picked.records[0].copy);
  const ObjectId copy = ydhost::Document::IdOf(state.picked.viewportCopy);
  ydhost::Document& doc = host->Doc();
  ASSERT_NE(doc.Find(record), nullptr);
  auto& requests = host->Requests();
  const auto original = requests[3604];
  int releases = 0;
  bool recordThere = false, copyThere = true;
  requests[3604] = [&](void* in, void* out) {
    if (static_cast<ViewportTransferBlock*>(in)->release) {
      ++releases;
      recordThere = doc.Find(record) != nullptr;
      copyThere = doc.Find(copy) != nullptr;
    }
    return original(in, out);
  };
  ReleaseEyedropperState(state);
  requests[3604] = original;
  EXPECT_EQ(releases, 1);
  EXPECT_TRUE(recordThere);
  EXPECT_FALSE(copyThere);
  EXPECT_EQ(doc.Find(record), nullptr);
}

// A design-layer viewport is known by its parametric record, wherever that
// stands among the object's records and however its format name is cased;
// another plug-in object is no viewport.
TEST_F(GroupTest, ADesignLayerViewportIsKnownByItsParametricRecord) {
  ydhost::Document& doc = host->Doc();
  const ObjectId notes = doc.NewResource(47, u"HRX_layerviewport notes").id;
  ydhost::Object& viewportFormat = doc.NewResource(47, u"hrx_LayerViewport");
  Own(viewportFormat.format).parametric = true;
  const ObjectId viewportFormatId = viewportFormat.id;
  ydhost::Object& otherFormat = doc.NewResource(47, u"Callout");
  Own(otherFormat.format).parametric = true;
  const ObjectId otherFormatId = otherFormat.id;
  // A plug-in object whose first record is a plain one of its own.
  const auto object = [&](ObjectId parametricFormat) {
    KDObjectHandle h = ydhost::Document::HandleOf(doc.NewObject(86).id);
    for (ObjectId format : {notes, parametricFormat}) {
      const ObjectId record = doc.NewObject(48).id;
      doc.Change(record).definition = format;
      gSDK->AttachAuxObject(ydhost::Document::HandleOf(record), h);
    }
    return h;
  };
  KDObjectHandle design = object(viewportFormatId), callout = object(otherFormatId);
  auto& requests = host->Requests();
  const auto original = requests[3604];
  int copies = 0;
  requests[3604] = [&](void* in, void* out) {
    copies += static_cast<ViewportTransferBlock*>(in)->makeCopy;
    return original(in, out);
  };
  Only({kViewportClassVisibilities});
  PickUpFromObject(callout, state);
  EXPECT_EQ(copies, 0);
  PickUpFromObject(design, state);
  EXPECT_EQ(copies, 1);
  requests[3604] = original;
}

TEST_F(GroupTest, SlabsTakeStylesAndComponentsAndRaiseTheThicknessAlert) {
  ydhost::Document& doc = host->Doc();
  ydhost::Object& format = doc.NewResource(47, u"Slab");
  Own(format.format).parametric = true;
  const ObjectId formatId = format.id;
  const auto slab = [&]() {
    ydhost::Object& o = doc.NewObject(86);
    o.definition = formatId;
    return ydhost::Document::HandleOf(o.id);
  };
  KDObjectHandle s1 = slab(), s2 = slab();
  ASSERT_TRUE(IsSlabObject(s1));
  const int32_t concrete = int32_t(doc.NewResource(16, u"Concrete").id);
  StyleRequestBlock styling;
  styling.objects = &s1;
  styling.count = 1;
  styling.style = concrete;
  ASSERT_TRUE(gSDK->HostRequest(1016, &styling, nullptr));
  ASSERT_EQ(gSDK->GetSlabStyle(s1), concrete);
  AttachComponentData(s1, 33);
  // Thickness alone: the alert, the target unchanged.
  Only({kWallSlabRoofThickness});
  PickUpFromObject(s1, state);
  ApplyToObject(s2, state, false);
  EXPECT_EQ(state.slabThicknessAlert, 1);
  EXPECT_EQ(ComponentDataMark(s2), 0);
  state.slabThicknessAlert = 0;
  // Components: the source's data, and the host hears of it.
  Only({kWallSlabRoofComponents});
  ApplyToObject(s2, state, false);
  EXPECT_EQ(ComponentDataMark(s2), 33);
  EXPECT_NE(Run("transfer-log").find("components changed 1027"), std::string::npos);
  // Style: listed, then styled by request 1016 for the clicked slab.
  Only({kWallSlabRoofStyle});
  ApplyToObject(s2, state, false);
  EXPECT_EQ(gSDK->GetSlabStyle(s2), 0);
  RunStyleRequests(s2, state);
  EXPECT_EQ(gSDK->GetSlabStyle(s2), concrete);
  // An unstyled source makes the styled target unstyled.
  ASSERT_TRUE(gSDK->SetSlabUnstyled(s1));
  EXPECT_FALSE(gSDK->SetSlabUnstyled(s1));  // it has none now
  PickUpFromObject(s1, state);
  ApplyToObject(s2, state, false);
  EXPECT_EQ(gSDK->GetSlabStyle(s2), 0);
}

}  // namespace

namespace {

TEST_F(GroupTest, LabelControlPointsGoToAnObjectOfTheSameKind) {
  ydhost::Document& doc = host->Doc();
  // Plug-in objects of a kind: a parametric format with the point fields
  // and the record that holds their values.
  const auto object = [&](const std::string& label, const std::string& kind, int points, double x) {
    ydhost::Object& o = doc.NewObject(86);
    const ObjectId id = o.id;
    Name(label, ydhost::Document::HandleOf(id));
    for (int i = 1; i <= points; ++i)
      for (const char* axis : {"X", "Y"}) {
        char field[32];
        std::snprintf(field, sizeof field, "ControlPoint%02d%s", i, axis);
        RunLine("record " + label + " " + kind + " " + field + " real " + std::to_string(x + i + (axis[0] == 'Y' ? 0.5 : 0)));
      }
    ydhost::Object* format = doc.Find(doc.FindNamed(ydhost::FromUtf8(kind)));
    Own(format->format).parametric = true;
    doc.Change(id).definition = format->id;
    return ydhost::Document::HandleOf(id);
  };
  KDObjectHandle src = object("src", "Speaker", 1, 10);
  KDObjectHandle same = object("same", "Speaker", 1, 0);
  KDObjectHandle other = object("other", "Television", 2, 0);
  const auto point = [](KDObjectHandle h, const char* name) {
    YDFC::YDObjects::YDParametricObj o(h);
    const YDFC::Math::YDPoint2D p = o.GetParamPoint(TXString(name));
    return std::pair<double, double>(p.x, p.y);
  };
  ASSERT_EQ(point(src, "ControlPoint01X"), (std::pair<double, double>(11, 11.5)));
  // Off: nothing moves.
  Only({});
  PickUpFromObject(src, state);
  ApplyToObject(same, state, false);
  EXPECT_EQ(point(same, "ControlPoint01X"), (std::pair<double, double>(1, 1.5)));
  Only({kOtherLabelPosition});
  PickUpFromObject(src, state);
  ApplyToObject(same, state, false);
  ApplyToObject(other, state, false);
  EXPECT_EQ(point(same, "ControlPoint01X"), (std::pair<double, double>(11, 11.5)));
  // Another kind keeps its points.
  EXPECT_EQ(point(other, "ControlPoint01X"), (std::pair<double, double>(1, 1.5)));
  EXPECT_EQ(point(other, "ControlPoint02X"), (std::pair<double, double>(2, 2.5)));
  // Hoists: the points turn with the source (a quarter turn) and back with
  // the target (half a turn), translation left out.
  KDObjectHandle hoist = object("hoist", "HoistYD", 2, 0), turned = object("turned", "HoistYD", 2, 100);
  TransformMatrix quarter, half;
  quarter.mat[0][0] = 0, quarter.mat[0][1] = 1, quarter.mat[1][0] = -1, quarter.mat[1][1] = 0;
  quarter.mat[3][0] = 500, quarter.mat[3][1] = 700;
  half.mat[0][0] = -1, half.mat[1][1] = -1, half.mat[3][0] = -40;
  gSDK->SetObjectMatrix(hoist, quarter);
  gSDK->SetObjectMatrix(turned, half);
  PickUpFromObject(hoist, state);
  ASSERT_EQ(state.picked.labelPoints.size(), 2u);
  // (1, 1.5) turned a quarter: (-1.5, 1).
  EXPECT_DOUBLE_EQ(state.picked.labelPoints[0].x, -1.5);
  EXPECT_DOUBLE_EQ(state.picked.labelPoints[0].y, 1);
  ApplyToObject(turned, state, false);
  // Back by half a turn: (1.5, -1); the second point (2, 2.5) gives (2.5, -2).
  // (The host keeps a plug-in object's plan matrix as its location and turn,
  // so the matrix read back carries the turn's rounding.)
  const auto near = [](std::pair<double, double> got, double x, double y) {
    EXPECT_NEAR(got.first, x, 1e-9);
    EXPECT_NEAR(got.second, y, 1e-9);
  };
  near(point(turned, "ControlPoint01X"), 1.5, -1);
  near(point(turned, "ControlPoint02X"), 2.5, -2);
}

}  // namespace

namespace {

TEST_F(GroupTest, DefaultsTakeOnlyTheChosenColoursAndTheClass) {
  Session("rect src 0 0 10 10");
  Session("attributes src colors 5 6 7 8 weight 70 class Doors");
  ColorRecord before;
  gSDK->GetDefaultColors(before);
  const int32_t activeBefore = JD_GetActiveClass(gHostCallBack);
  Only({kPickupSetsDefault, kFillForeColor, kPenBackColor, kLineWeight});
  PickUpFromObject(Labelled("src"), state);
  ColorRecord after;
  gSDK->GetDefaultColors(after);
  EXPECT_EQ(after.fillFore, 5);
  EXPECT_EQ(after.penBack, 8);
  EXPECT_EQ(after.fillBack, before.fillBack);
  EXPECT_EQ(after.penFore, before.penFore);
  EXPECT_EQ(JD_GetDefaultLineWeight(gHostCallBack), 70);
  EXPECT_EQ(JD_GetActiveClass(gHostCallBack), activeBefore);  // class off
  Only({kPickupSetsDefault, kOtherClass});
  PickUpFromObject(Labelled("src"), state);
  TXString name;
  JD_GetClassName(gHostCallBack, JD_GetActiveClass(gHostCallBack), name);
  EXPECT_EQ(name.GetStdString(), "Doors");
}

}  // namespace

namespace {

// Plug-in objects of a kind made from their parametric record: text fields
// with their values.
class ParameterTest : public GroupTest {
 protected:
  KDObjectHandle Parametric(const std::string& label, const std::string& kind,
                            const std::vector<std::pair<std::string, std::string>>& fields) {
    ydhost::Document& doc = host->Doc();
    ydhost::Object& o = doc.NewObject(86);
    const ObjectId id = o.id;
    Name(label, ydhost::Document::HandleOf(id));
    for (const auto& f : fields) RunLine("record " + label + " " + kind + " " + f.first + " text " + f.second);
    ydhost::Object* format = doc.Find(doc.FindNamed(ydhost::FromUtf8(kind)));
    Own(format->format).parametric = true;
    doc.Change(id).definition = format->id;
    return ydhost::Document::HandleOf(id);
  }
  static std::string Param(KDObjectHandle h, const char* name) {
    return YDFC::YDObjects::YDParametricObj(h).GetParamString(TXString(name)).GetStdString();
  }
  // Records of the format anywhere in the document (attached or not).
  int RecordsInDocument(const std::u16string& format) {
    ydhost::Document& doc = host->Doc();
    int n = 0;
    for (size_t id = 1; id < doc.SlotCount(); ++id) {
      const ydhost::Object* r = doc.Find(ObjectId(id));
      const ydhost::Object* f = r && r->type == 48 ? doc.Find(r->definition) : nullptr;
      n += f && f->name == format;
    }
    return n;
  }
  std::vector<std::u16string> RecordNames(KDObjectHandle h) {
    ydhost::Document& doc = host->Doc();
    std::vector<std::u16string> names;
    for (ObjectId id : doc.ListOf(ydhost::Document::IdOf(h), ydhost::ListKind::Aux)) {
      const ydhost::Object* a = doc.Find(id);
      const ydhost::Object* f = a && a->type == 48 ? doc.Find(a->definition) : nullptr;
      if (f) names.push_back(f->name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }
};

TEST_F(ParameterTest, PluginParametersGoOntoAnObjectOfTheSameKindAndAStairKeepsItsUUID) {
  KDObjectHandle src = Parametric("src", "Stair", {{"Steps", "12"}, {"UUID", "src-id"}});
  KDObjectHandle same = Parametric("same", "Stair", {{"Steps", "3"}, {"UUID", "own-id"}});
  KDObjectHandle door = Parametric("door", "Door", {{"Width", "900"}});
  Session("rect plain 0 0 10 10");
  // Off: nothing moves.
  Only({});
  PickUpFromObject(src, state);
  ApplyToObject(same, state, false);
  EXPECT_EQ(Param(same, "Steps"), "3");
  Only({kOtherPluginParameters});
  PickUpFromObject(src, state);
  // The pick-up keeps one detached copy.
  EXPECT_EQ(RecordsInDocument(u"Stair"), 3);
  ApplyToObject(same, state, false);
  EXPECT_EQ(Param(same, "Steps"), "12");
  EXPECT_EQ(Param(same, "UUID"), "own-id");
  EXPECT_EQ(RecordNames(same), std::vector<std::u16string>{u"Stair"});
  EXPECT_EQ(Param(src, "Steps"), "12");
  EXPECT_EQ(Param(src, "UUID"), "src-id");
  // Another kind, a plain object: nothing is attached and no copy is left.
  ApplyToObject(door, state, false);
  ApplyToObject(Labelled("plain"), state, false);
  EXPECT_EQ(Param(door, "Width"), "900");
  EXPECT_EQ(RecordNames(door), std::vector<std::u16string>{u"Door"});
  EXPECT_TRUE(RecordNames(Labelled("plain")).empty());
  EXPECT_EQ(RecordsInDocument(u"Stair"), 3);
  // The records category alone does not move a plug-in object's parameters.
  Only({kOtherRecord});
  KDObjectHandle other = Parametric("other", "Stair", {{"Steps", "1"}, {"UUID", "x"}});
  PickUpFromObject(src, state);
  ApplyToObject(other, state, false);
  EXPECT_EQ(Param(other, "Steps"), "1");
}

TEST_F(ParameterTest, APickUpThatSetsDefaultsMakesTheSourcesParametersTheDefaultsOfItsKind) {
  KDObjectHandle src = Parametric("src", "Stair", {{"Steps", "12"}, {"UUID", "src-id"}});
  KDObjectHandle format = gSDK->GetObjectDefinition(gSDK->FindAuxObjectOfType(src, 48));
  ASSERT_NE(format, nullptr);
  const auto defaultOf = [&](const char* field) {
    TFormatHandler f(format);
    const int16_t index = f.GetFieldIndex(TXString(field));
    TRecordItem item(f.GetFieldType(index), false, false);
    TXString text;
    if (index < 1 || !f.GetFieldDefault(index, item) || !item.GetFormattedValue(text)) return std::string("<none>");
    return text.GetStdString();
  };
  const std::string before = defaultOf("Steps");
  ASSERT_NE(before, "12");
  // Parameters alone leave the defaults.
  Only({kOtherPluginParameters});
  PickUpFromObject(src, state);
  EXPECT_EQ(defaultOf("Steps"), before);
  // The format's numeric setting: kept without new defaults, back to 0
  // with them, a setting of 0 or less left as it is.
  ydhost::FormatData& data = Own(host->Doc().Change(ydhost::Document::IdOf(format)).format);
  data.numericSetting = 4;
  PickUpFromObject(src, state);
  EXPECT_EQ(TFormatHandler(format).Forward14(nullptr, nullptr, nullptr), 4);
  Only({kOtherPluginParameters, kPickupSetsDefault});
  PickUpFromObject(src, state);
  EXPECT_EQ(defaultOf("Steps"), "12");
  EXPECT_EQ(defaultOf("UUID"), "src-id");
  EXPECT_EQ(TFormatHandler(format).Forward14(nullptr, nullptr, nullptr), 0);
  Own(host->Doc().Change(ydhost::Document::IdOf(format)).format).numericSetting = -2;
  PickUpFromObject(src, state);
  EXPECT_EQ(TFormatHandler(format).Forward14(nullptr, nullptr, nullptr), -2);
  EXPECT_TRUE(TFormatHandler(format).Forward13(reinterpret_cast<void*>(intptr_t(6)), nullptr, nullptr));
  EXPECT_EQ(TFormatHandler(format).Forward14(nullptr, nullptr, nullptr), 6);
}

TEST_F(ParameterTest, AStyledTargetTakesOnlyTheParametersItsStyleLeavesFree) {
  KDObjectHandle src =
      Parametric("src", "Stair", {{"Steps", "12"}, {"Rise", "180"}, {"UUID", "src-id"}, {"Finish", "oak"}});
  Parametric("instyle", "Stair", {{"Steps", "20"}, {"Rise", "160"}, {"UUID", "style-id"}, {"Finish", "ash"}});
  Session("plugin-style Stair StairStyle instyle");
  Session("plugin-style Stair none");
  KDObjectHandle style = gSDK->GetParentObject(Labelled("instyle"));
  ASSERT_NE(style, nullptr);
  {
    YDFC::Tools::YDStyleSupport support;
    ASSERT_TRUE(support.LoadFromStyle(style));
    for (const char* name : {"Steps", "Rise", "UUID", "Finish"}) {
      support.AddParam(TXString(name), 0);
      ASSERT_TRUE(support.SetParamSetting(TXString(name), std::string(name) == "Steps" ? 1 : 0)) << name;
    }
    ASSERT_TRUE(support.SaveToStyle());
  }
  KDObjectHandle styled =
      Parametric("styled", "Stair", {{"Steps", "20"}, {"Rise", "150"}, {"UUID", "own-id"}, {"Finish", "OAK"}});
  ASSERT_TRUE(gSDK->SetObjectStyleIndex(styled, gSDK->GetObjectInternalIndex(style)));
  Only({kOtherPluginParameters});
  PickUpFromObject(src, state);
  const int before = RecordsInDocument(u"Stair");
  ApplyToObject(styled, state, false);
  EXPECT_EQ(Param(styled, "Steps"), "20");  // by style
  EXPECT_EQ(Param(styled, "Rise"), "180");
  EXPECT_EQ(Param(styled, "UUID"), "own-id");
  // A text that differs only in case is a different text.
  EXPECT_EQ(Param(styled, "Finish"), "oak");
  EXPECT_EQ(RecordNames(styled), std::vector<std::u16string>{u"Stair"});
  // The copy the styled target did not take is gone.
  EXPECT_EQ(RecordsInDocument(u"Stair"), before);
  // A style whose settings no longer load (its object is gone) governs no
  // parameter, yet the target keeps its own record and its UUID.
  KDObjectHandle loose =
      Parametric("loose", "Stair", {{"Steps", "20"}, {"Rise", "150"}, {"UUID", "loose-id"}, {"Finish", "ash"}});
  ASSERT_TRUE(gSDK->SetObjectStyleIndex(loose, gSDK->GetObjectInternalIndex(style)));
  gSDK->DeleteObject(Labelled("instyle"), false);
  {
    YDFC::Tools::YDStyleSupport support;
    ASSERT_FALSE(support.LoadFromStyle(style));
  }
  KDObjectHandle ownRecord = gSDK->FindAuxObjectOfType(loose, 48);
  ASSERT_NE(ownRecord, nullptr);
  ApplyToObject(loose, state, false);
  EXPECT_EQ(gSDK->FindAuxObjectOfType(loose, 48), ownRecord);
  EXPECT_EQ(Param(loose, "Steps"), "12");
  EXPECT_EQ(Param(loose, "Finish"), "oak");
  EXPECT_EQ(Param(loose, "UUID"), "loose-id");
}

TEST_F(ParameterTest, APlugInObjectHearsOfParametersAndOfTheSourceItWasGiven) {
  std::string error;
  ASSERT_NE(host->Load(std::string(YD_PLUGIN_DIR) + "/attrpickerfixture.so", &error), nullptr) << error;
  using YDFC::YDObjects::YDParametricObj;
  KDObjectHandle src = YDParametricObj(TXString("Callout"), YDFC::Math::YDPoint2D(0, 0), 0).GetHandle();
  KDObjectHandle target = YDParametricObj(TXString("Callout"), YDFC::Math::YDPoint2D(100, 0), 0).GetHandle();
  ASSERT_TRUE(src && target);
  YDParametricObj(src).SetParamString(TXString("Note"), TXString("from src"));
  YDParametricObj(target).SetParamString(TXString("Note"), TXString("mine"));
  // Parameters: the target sees the record (code 48) before it is put in,
  // then hears of the source (code 51).
  Only({kOtherPluginParameters});
  PickUpFromObject(src, state);
  ApplyToObject(target, state, false);
  EXPECT_EQ(Param(target, "Note"), "from src (seen)");
  EXPECT_EQ(Param(src, "Note"), "from src");
  EXPECT_EQ(Param(src, "Seen"), "51");
  // With records too, the picked records are in place before the target
  // hears of its parameters.
  {
    KDObjectHandle other = YDParametricObj(TXString("Callout"), YDFC::Math::YDPoint2D(200, 0), 0).GetHandle();
    ASSERT_NE(other, nullptr);
    ydhost::Document& doc = host->Doc();
    const ObjectId info = doc.NewResource(47, u"Info").id;
    const ObjectId record = doc.NewObject(48).id;
    doc.Change(record).definition = info;
    gSDK->AttachAuxObject(ydhost::Document::HandleOf(record), src);
    Only({kOtherPluginParameters, kOtherRecord});
    PickUpFromObject(src, state);
    ApplyToObject(other, state, false);
    EXPECT_EQ(Param(other, "Note"), "from src (seen) with Info");
  }
  // A callout hears of the source with plug-in parameters off, and takes
  // no parameters.
  YDParametricObj(src).SetParamString(TXString("Seen"), TXString(""));
  Only({kFillStyle});
  PickUpFromObject(src, state);
  ApplyToObject(target, state, false);
  EXPECT_EQ(Param(src, "Seen"), "51");
  EXPECT_EQ(Param(target, "Note"), "from src (seen)");
  // A source no longer in the picked document is not handed on.
  YDParametricObj(src).SetParamString(TXString("Seen"), TXString(""));
  state.picked.sourceDocument = target;
  ApplyToObject(target, state, false);
  EXPECT_EQ(Param(src, "Seen"), "");
}

TEST_F(ParameterTest, SiteModelSettingsGoOnlyFromTheLastPickUpOfASiteModel) {
  KDObjectHandle a = Parametric("a", "DTM6", {{"Name", "A"}});
  KDObjectHandle b = Parametric("b", "DTM6", {{"Name", "B"}});
  KDObjectHandle door = Parametric("door", "Door", {{"Width", "900"}});
  const auto settings = [](KDObjectHandle h) {
    void* out = nullptr;
    EXPECT_EQ(JD_YDQueryInterface(IID_IDTMSupport, &out), 0);
    auto* support = static_cast<Yardlow::Extension::IDTMSupport*>(out);
    IYDUnknown* s = nullptr;
    const int32_t answer = support->GetObjectInterface(h, IID_IDTMSettings, &s);
    support->Release();
    EXPECT_EQ(answer == 0, s != nullptr);
    return static_cast<IDTMSettings*>(s);
  };
  // Block 3 (1248 bytes) and block 5 (8 bytes) of a site model.
  const auto write = [&](KDObjectHandle h, uint8_t mark) {
    IDTMSettings* s = settings(h);
    ASSERT_NE(s, nullptr);
    std::vector<uint8_t> display(1248, mark), extra(8, uint8_t(mark + 1));
    const int32_t sizes[2] = {1248, 8};
    std::memcpy(display.data(), &sizes[0], 4);
    std::memcpy(extra.data(), &sizes[1], 4);
    EXPECT_EQ(s->SetDisplaySettings(display.data()), 0);
    EXPECT_EQ(s->SetExtraSettings(extra.data()), 0);
    // A block of the wrong size is refused.
    extra[0] = 9;
    EXPECT_EQ(s->SetExtraSettings(extra.data()), 1);
    s->Release();
  };
  const auto marks = [&](KDObjectHandle h) {
    IDTMSettings* s = settings(h);
    std::vector<uint8_t> display(1248, 0), extra(8, 0);
    const int32_t sizes[2] = {1248, 8};
    std::memcpy(display.data(), &sizes[0], 4);
    std::memcpy(extra.data(), &sizes[1], 4);
    EXPECT_EQ(s->GetDisplaySettings(display.data()), 0);
    EXPECT_EQ(s->GetExtraSettings(extra.data()), 0);
    s->Release();
    return std::pair<int, int>(display[1247], extra[7]);
  };
  EXPECT_EQ(settings(door), nullptr);
  write(a, 40);
  write(b, 70);
  Only({kOtherPluginParameters});
  PickUpFromObject(a, state);
  ApplyToObject(b, state, false);
  EXPECT_EQ(marks(b), (std::pair<int, int>(40, 41)));
  // After a pick-up from a door the site model keeps its own settings.
  write(b, 70);
  PickUpFromObject(door, state);
  ApplyToObject(b, state, false);
  EXPECT_EQ(marks(b), (std::pair<int, int>(70, 71)));
}

TEST_F(ParameterTest, IFCDataMoveOnlyByTheirCategoryAndATargetKeepsItsOwn) {
  Session("rect src 0 0 10 10");
  Session("rect t 20 0 30 10");
  Session("rect u 40 0 50 10");
  Session("record src Info Code integer 7");
  void* out = nullptr;
  ASSERT_EQ(JD_YDQueryInterface(IID_IIFCSupport, &out), 0);
  auto* ifc = static_cast<IIFCSupport*>(out);
  // The host keeps each object's IFC data as one record of its entity.
  const auto give = [&](const char* label, const char* entity, const char* name) {
    ifc->IFC_SetIFCEntity(Labelled(label), TXString(entity));
    ifc->IFC_SetEntityProp(Labelled(label), TXString("Name"), TXString(name));
  };
  give("src", "IfcWall", "SrcWall");
  ifc->IFC_AttachPset(Labelled("src"), TXString("Pset_WallCommon"));
  ifc->IFC_SetPsetProp(Labelled("src"), TXString("Pset_WallCommon"), TXString("Fire"), TXString("F60"));
  give("t", "IfcSlab", "OwnSlab");
  give("u", "IfcSlab", "OwnSlab");
  const auto entity = [&](const char* label) {
    TXString e, name;
    int16_t type = 0;
    ifc->IFC_GetIFCEntity(Labelled(label), e);
    ifc->IFC_GetEntityProp(Labelled(label), TXString("Name"), name, type);
    return e.GetStdString() + " " + name.GetStdString();
  };
  using Names = std::vector<std::u16string>;
  // Records and no IFC data: the target keeps its own IFC data and IFC
  // record, and takes the other records.
  Only({kOtherRecord});
  PickUpFromObject(Labelled("src"), state);
  ApplyToObject(Labelled("t"), state, false);
  EXPECT_EQ(RecordNames(Labelled("t")), (Names{u"HRX_IfcSlab", u"Info"}));
  EXPECT_EQ(RecordValues(*host, Labelled("t"), u"Info"), std::vector<int32_t>{7});
  EXPECT_EQ(entity("t"), "IfcSlab OwnSlab");
  // IFC data: the source's entity, values and sets in place of the target's.
  Only({kOtherIFCData});
  PickUpFromObject(Labelled("src"), state);
  ApplyToObject(Labelled("u"), state, false);
  EXPECT_EQ(RecordNames(Labelled("u")), (Names{u"HRX_IfcWall"}));
  EXPECT_EQ(entity("u"), "IfcWall SrcWall");
  TXString fire;
  int16_t type = 0;
  EXPECT_EQ(ifc->IFC_GetPsetProp(Labelled("u"), TXString("Pset_WallCommon"), TXString("Fire"), fire, type), 0);
  EXPECT_EQ(fire.GetStdString(), "F60");
  // The source keeps all of its own.
  EXPECT_EQ(RecordNames(Labelled("src")), (Names{u"HRX_IfcWall", u"Info"}));
  EXPECT_EQ(entity("src"), "IfcWall SrcWall");
  ifc->Release();
}

TEST_F(GroupTest, ADashStylesPropertiesGoAlongOnlyOntoATargetThatNowDrawsADash) {
  Session("rect dashed 0 0 10 10");
  Session("rect nodash 0 20 10 30");
  Session("rect solid 0 40 10 50");
  KDObjectHandle dashed = Labelled("dashed"), nodash = Labelled("nodash"), solid = Labelled("solid");
  gSDK->SetLineStyle(dashed, -3);
  SetNumber(dashed, 1285, 0, 1);
  SetNumber(dashed, 1286, 0, 2);
  SetNumber(dashed, 1287, 0, 4);
  SetNumber(dashed, 1288, 3, 0.75);
  gSDK->SetLineStyle(nodash, -3);
  SetNumber(nodash, 1285, 0, 0);
  SetNumber(nodash, 1286, 0, 9);
  const struct {
    const char* target;
    KDObjectHandle source;
    bool penStyle;
    int32_t style;
    std::vector<double> dash;  // 1285 to 1288 as the target answers them
  } cases[] = {
      {"t1", dashed, true, -3, {1, 2, 4, 0.75}},
      // Pen style off: the target stays solid and takes no dash.
      {"t2", dashed, false, 0, {-1, -1, -1, -1}},
      // A dash style whose 1285 is 0 has no dash to give.
      {"t3", nodash, true, -3, {-1, -1, -1, -1}},
      // A solid source after a dashed one: the dash is forgotten.
      {"t4", solid, true, 0, {-1, -1, -1, -1}},
  };
  double x = 30;
  for (const auto& c : cases) {
    Session(std::string("rect ") + c.target + " " + std::to_string(x) + " 0 " + std::to_string(x + 10) + " 10");
    x += 20;
    KDObjectHandle t = Labelled(c.target);
    if (c.source == solid) {
      Only({kPenStyle});
      PickUpFromObject(dashed, state);
    }
    if (c.penStyle) Only({kPenStyle});
    else Only({kLineWeight});
    PickUpFromObject(c.source, state);
    ApplyToObject(t, state, false);
    EXPECT_EQ(gSDK->GetLineStyle(t), c.style) << c.target;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Number(t, int16_t(1285 + i)), c.dash[size_t(i)]) << c.target << " " << 1285 + i;
  }
}

// An image with an inner object: the pen and the colours are the inner
// object's, on either side. A hidden inner pen gives line style and weight
// 0, and a put-down hides the target's inner pen for a weight of 0 (shows
// it otherwise), whatever the pen categories; the image itself keeps its
// own pen.
TEST_F(GroupTest, AnImagesInnerObjectCarriesItsPenAndColours) {
  const auto image = [&](const std::string& label, double x, bool hidden) {
    const ydhost::ObjectId id = host->Doc().NewObject(ydhost::kImageNode).id;
    ydhost::Extensions::Of(*host).named[label] = ydhost::Document::HandleOf(id);
    Session("rect " + label + "-frame " + std::to_string(x) + " 0 " + std::to_string(x + 10) + " 10");
    Session("inner-object " + label + " " + label + "-frame" + (hidden ? " hidden" : ""));
    return Labelled(label);
  };
  KDObjectHandle shown = image("shown", 0, false), hidden = image("hidden", 20, true);
  KDObjectHandle shownFrame = Labelled("shown-frame");
  ASSERT_TRUE(gSDK->HasInnerObject(shown));
  ASSERT_EQ(gSDK->GetInnerObject(shown), shownFrame);
  gSDK->SetLineStyle(shownFrame, 4);
  JD_SetLineWeight(gHostCallBack, shownFrame, 35);
  ColorRecord colors;
  gSDK->GetObjectColors(shownFrame, colors);
  colors.penFore = 9;
  gSDK->SetObjectColors(shownFrame, colors);
  // The image's own pen is not what is read.
  gSDK->SetLineStyle(shown, 7);
  JD_SetLineWeight(gHostCallBack, shown, 70);
  gSDK->SetLineStyle(Labelled("hidden-frame"), 5);
  JD_SetLineWeight(gHostCallBack, Labelled("hidden-frame"), 50);
  const struct {
    KDObjectHandle source;
    std::set<int> categories;
    int32_t style;     // of the target's inner object afterwards
    int16_t weight;
    bool penShown;
  } cases[] = {
      {shown, {kPenStyle, kLineWeight, kPenForeColor}, 4, 35, true},
      {hidden, {kPenStyle, kLineWeight}, 0, 0, false},
      // Neither pen category: the inner pen still follows the picked weight.
      {shown, {kFillForeColor}, 2, 20, true},
  };
  double x = 40;
  int n = 0;
  for (const auto& c : cases) {
    const std::string label = "t" + std::to_string(++n);
    KDObjectHandle t = image(label, x, &c != &cases[2]);
    x += 20;
    KDObjectHandle frame = Labelled(label + "-frame");
    gSDK->SetLineStyle(frame, 2);
    JD_SetLineWeight(gHostCallBack, frame, 20);
    if (&c == &cases[2]) {
      // Hidden by an earlier put-down of a hidden pen.
      Only({kLineWeight});
      PickUpFromObject(hidden, state);
      ApplyToObject(t, state, false);
      ASSERT_FALSE(gSDK->IsInnerPenShown(t));
      gSDK->SetLineStyle(frame, 2);
      JD_SetLineWeight(gHostCallBack, frame, 20);
    }
    Only(c.categories);
    PickUpFromObject(c.source, state);
    ApplyToObject(t, state, false);
    SCOPED_TRACE(label);
    EXPECT_EQ(gSDK->GetLineStyle(frame), c.style);
    EXPECT_EQ(JD_GetLineWeight(gHostCallBack, frame), c.weight);
    EXPECT_EQ(gSDK->IsInnerPenShown(t), c.penShown);
    EXPECT_NE(gSDK->GetLineStyle(t), 4);
    EXPECT_NE(JD_GetLineWeight(gHostCallBack, t), 35);
    ColorRecord got;
    gSDK->GetObjectColors(frame, got);
    EXPECT_EQ(got.penFore == 9, c.categories.count(kPenForeColor) == 1);
  }
}

TEST_F(GroupTest, EachEndTakesItsOwnMarkerRecordByTheCategories) {
  const auto record = [](int16_t style, uint8_t angle, double size, double width, uint8_t basis, double thickness) {
    SMarkerStyle m;
    m.style = style, m.angle = angle, m.size = size, m.width = width, m.thicknessBasis = basis, m.thickness = thickness;
    return m;
  };
  const SMarkerStyle srcStart = record(4, 30, 0.25, 0.1, 1, 0.02), srcEnd = record(7, 15, 0.5, 0.3, 2, 0.04);
  const SMarkerStyle ownStart = record(2, 60, 1.0, 0.7, 0, 0.0), ownEnd = record(3, 45, 0.75, 0.6, 1, 0.01);
  Session("line src 0 0 10 0");
  KDObjectHandle src = Labelled("src");
  ASSERT_TRUE(TakesMarkers(src));
  JD_SetObjBeginningMarker(gHostCallBack, src, srcStart, true);
  JD_SetObjEndMarker(gHostCallBack, src, srcEnd, false);
  const struct {
    const char* target;
    std::set<int> categories;
    SMarkerStyle start, end;
    bool startVisible, endVisible;
  } cases[] = {
      {"t1", {kLineMarkers, kLineMarkerSize}, srcStart, srcEnd, true, false},
      // The kind: style and thickness from the source, angle, size and
      // width the target's own.
      {"t2", {kLineMarkers}, record(4, 60, 1.0, 0.7, 1, 0.02), record(7, 45, 0.75, 0.6, 2, 0.04), true, false},
      // The size alone: the rest and the visibility stay the target's.
      {"t3", {kLineMarkerSize}, record(2, 60, 0.25, 0.7, 0, 0.0), record(3, 45, 0.5, 0.6, 1, 0.01), false, true},
  };
  double y = 10;
  for (const auto& c : cases) {
    Session(std::string("line ") + c.target + " 0 " + std::to_string(y) + " 10 " + std::to_string(y));
    y += 10;
    KDObjectHandle t = Labelled(c.target);
    JD_SetObjBeginningMarker(gHostCallBack, t, ownStart, false);
    JD_SetObjEndMarker(gHostCallBack, t, ownEnd, true);
    Only(c.categories);
    PickUpFromObject(src, state);
    ApplyToObject(t, state, false);
    for (const bool first : {true, false}) {
      SMarkerStyle m;
      bool visible = !(first ? c.startVisible : c.endVisible);
      ASSERT_TRUE((first ? JD_GetObjBeginningMarker : JD_GetObjEndMarker)(gHostCallBack, t, &m, &visible));
      const SMarkerStyle& want = first ? c.start : c.end;
      SCOPED_TRACE(std::string(c.target) + (first ? " start" : " end"));
      EXPECT_EQ(m.style, want.style);
      EXPECT_EQ(m.angle, want.angle);
      EXPECT_EQ(m.size, want.size);
      EXPECT_EQ(m.width, want.width);
      EXPECT_EQ(m.thicknessBasis, want.thicknessBasis);
      EXPECT_EQ(m.thickness, want.thickness);
      EXPECT_EQ(visible, first ? c.startVisible : c.endVisible);
    }
  }
}

TEST_F(GroupTest, DropShadowsTexturesAndImageEffectsFollowTheirCategories) {
  Session("rect src 0 0 10 10");
  Session("rect t 20 0 30 10");
  Session("rect kept 40 0 50 10");
  Session("rect plain 60 0 70 10");
  Session("text label 0 40 Note");
  KDObjectHandle src = Labelled("src"), t = Labelled("t"), kept = Labelled("kept"), plain = Labelled("plain");
  uint8_t shadow[40];
  for (int i = 0; i < 40; ++i) shadow[i] = uint8_t(i + 1);
  gSDK->SetDropShadowOn(src, true);
  ASSERT_TRUE(gSDK->SetDropShadowData(src, shadow));
  gSDK->SetTextureRef(src, 3, 5);
  gSDK->SetTextureRef(src, 1, 6);
  Session("image-effects src 4");
  Session("fix-attributes kept textures");
  // Off: nothing of the three.
  Only({});
  PickUpFromObject(src, state);
  ApplyToObject(t, state, false);
  uint8_t read[40] = {};
  EXPECT_FALSE(gSDK->IsDropShadowOn(t));
  EXPECT_FALSE(gSDK->GetDropShadowData(t, read));
  EXPECT_EQ(gSDK->GetTextureRef(t, 3, false), 0);
  // A put-down with the shadow category on sets the stored shadow (off,
  // from the defaults) even though the pick-up did not read one, and takes
  // the target's own record away.
  gSDK->SetDropShadowOn(plain, true);
  ASSERT_TRUE(gSDK->SetDropShadowData(plain, shadow));
  Only({kObjectDropShadow});
  ApplyToObject(plain, state, false);
  EXPECT_FALSE(gSDK->IsDropShadowOn(plain));
  EXPECT_FALSE(gSDK->GetDropShadowData(plain, read));
  Only({kObjectDropShadow, kFillTexture, kObjectImageEffects});
  PickUpFromObject(src, state);
  for (KDObjectHandle h : {t, kept, Labelled("label")}) ApplyToObject(h, state, false);
  EXPECT_TRUE(gSDK->IsDropShadowOn(t));
  ASSERT_TRUE(gSDK->GetDropShadowData(t, read));
  EXPECT_EQ(std::memcmp(read, shadow, 40), 0);
  EXPECT_EQ(gSDK->GetTextureRef(t, 3, false), 5);
  EXPECT_EQ(gSDK->GetTextureRef(t, 1, false), 6);
  // A target that keeps its textures, and a text, which takes none.
  EXPECT_EQ(gSDK->GetTextureRef(kept, 3, false), 0);
  EXPECT_EQ(gSDK->GetTextureRef(Labelled("label"), 3, false), 0);
  // The image effects went with the source's.
  const auto effects = [](KDObjectHandle h) {
    uint8_t block[24] = {};
    std::memcpy(block, &h, sizeof h);
    block[16] = 1;
    gSDK->HostRequest(6035, block, nullptr);
    return int(block[17]);
  };
  EXPECT_EQ(effects(t), 1);
  EXPECT_EQ(effects(plain), 0);
  // A source without a shadow record takes the target's away; its shadow
  // is off.
  PickUpFromObject(plain, state);
  ApplyToObject(t, state, false);
  EXPECT_FALSE(gSDK->IsDropShadowOn(t));
  EXPECT_FALSE(gSDK->GetDropShadowData(t, read));
}

TEST_F(GroupTest, ATextureFollowingItsClassStaysSoOnlyUnderClassMatch) {
  Session("rect src 0 0 10 10");
  Session("rect t 20 0 30 10");
  Session("rect u 40 0 50 10");
  Session("attributes src class Brick");
  KDObjectHandle src = Labelled("src");
  const int32_t brick = JD_GetObjectClass(gHostCallBack, src);
  gSDK->SetClassTexture(brick, 7);
  gSDK->SetTextureRef(src, 3, -1);
  ASSERT_EQ(gSDK->GetTextureRef(src, 3, true), 7);
  // Class attributes used and the class given: the part follows the class.
  Only({kFillTexture, kUseClassAttributes, kOtherClass});
  PickUpFromObject(src, state);
  ApplyToObject(Labelled("t"), state, false);
  EXPECT_EQ(gSDK->GetTextureRef(Labelled("t"), 3, false), -1);
  // Without class attributes the class's texture itself.
  Only({kFillTexture});
  PickUpFromObject(src, state);
  ApplyToObject(Labelled("u"), state, false);
  EXPECT_EQ(gSDK->GetTextureRef(Labelled("u"), 3, false), 7);
}

// The readers answer whether they read: a text gives its style and layout,
// a rectangle only a style through its properties, no layout.
TEST_F(GroupTest, TheReadersAnswerWhetherTheyRead) {
  Session("text note 0 0 Note");
  Session("rect box 20 0 30 10");
  int16_t font = 0, colour = 0, h = 0, v = 0, kind = 0;
  double size = 0, spacing = 0;
  uint8_t style = 0;
  float tracking = 0;
  std::vector<double> tabs{1.0};
  EXPECT_TRUE(GetTextStyle(Labelled("note"), WorldPt{0, 0}, font, size, style, colour));
  EXPECT_TRUE(GetTextLayout(Labelled("note"), h, v, kind, spacing, tracking, tabs));
  EXPECT_FALSE(GetTextLayout(Labelled("box"), h, v, kind, spacing, tracking, tabs));
  EXPECT_FALSE(GetTextStyle(Labelled("box"), WorldPt{0, 0}, font, size, style, colour));
  ColorRecord colors;
  EXPECT_TRUE(GetObjectColorsChecked(Labelled("box"), colors));
  EXPECT_FALSE(GetObjectColorsChecked(nullptr, colors));
  SMarkerStyle marker;
  bool visible = false;
  Session("line edge 0 20 10 20");
  EXPECT_TRUE(GetLineMarker(Labelled("edge"), marker, visible, true));
  EXPECT_FALSE(GetLineMarker(Labelled("box"), marker, visible, false));
  EXPECT_FALSE(GetLineMarker(nullptr, marker, visible, true));
}

TEST_F(GroupTest, AnObjectIsDataVisualizedByItsEntryOrTheServicesOwnTest) {
  Session("rect a 0 0 10 10");
  Session("rect b 20 0 30 10");
  Session("rect c 40 0 50 10");
  Session("data-visualization a visualized");
  Session("data-visualization b entry 7 4");
  Session("data-visualization c entry 3 4");
  const auto visualized = [&](const char* label) {
    const KDObjectHandle h = Labelled(label);
    return IsDataVisualizedObject(&h);
  };
  // Off: nothing is.
  for (const char* label : {"a", "b", "c"}) EXPECT_FALSE(visualized(label)) << label;
  Session("data-visualization on");
  EXPECT_TRUE(visualized("a"));   // no entry: the service's test
  EXPECT_FALSE(visualized("b"));  // the entry of an ungoverned object
  EXPECT_TRUE(visualized("c"));
  const KDObjectHandle none = nullptr;
  EXPECT_FALSE(IsDataVisualizedObject(&none));
  EXPECT_FALSE(IsDataVisualizedObject(nullptr));
}

}  // namespace

namespace {

TEST_F(GroupTest, PickUpSetsTheDefaultMarkersByTheirCategories) {
  const auto record = [](int16_t style, uint8_t angle, double size, double width, uint8_t basis, double thickness) {
    SMarkerStyle m;
    m.style = style, m.angle = angle, m.size = size, m.width = width, m.thicknessBasis = basis, m.thickness = thickness;
    return m;
  };
  const SMarkerStyle srcStart = record(4, 30, 0.25, 0.1, 1, 0.02), srcEnd = record(7, 15, 0.5, 0.3, 2, 0.04);
  const SMarkerStyle ownStart = record(2, 60, 1.0, 0.7, 0, 0.0), ownEnd = record(3, 45, 0.75, 0.6, 1, 0.01);
  Session("line src 0 0 10 0");
  KDObjectHandle src = Labelled("src");
  ASSERT_TRUE(TakesMarkers(src));
  JD_SetObjBeginningMarker(gHostCallBack, src, srcStart, true);
  JD_SetObjEndMarker(gHostCallBack, src, srcEnd, false);
  const struct {
    std::set<int> categories;
    SMarkerStyle start, end;
    bool startVisible, endVisible;
  } cases[] = {
      {{kLineMarkers, kLineMarkerSize}, srcStart, srcEnd, true, false},
      // The kind: everything but the size from the source, its visibility too
      // (an object's apply keeps the angle and the width as well).
      {{kLineMarkers}, record(4, 30, 1.0, 0.1, 1, 0.02), record(7, 15, 0.75, 0.3, 2, 0.04), true, false},
      // The size alone: the rest and the visibility stay the default's.
      {{kLineMarkerSize}, record(2, 60, 0.25, 0.7, 0, 0.0), record(3, 45, 0.5, 0.6, 1, 0.01), false, true},
      // Neither: the defaults stay.
      {{}, ownStart, ownEnd, false, true},
  };
  for (const auto& c : cases) {
    gSDK->SetDefaultBeginningMarker(ownStart, false);
    gSDK->SetDefaultEndMarker(ownEnd, true);
    std::set<int> categories = c.categories;
    categories.insert(kPickupSetsDefault);
    Only(categories);
    PickUpFromObject(src, state);
    for (const bool first : {true, false}) {
      SMarkerStyle m;
      bool visible = !(first ? c.startVisible : c.endVisible);
      if (first)
        gSDK->GetDefaultBeginningMarker(m, visible);
      else
        gSDK->GetDefaultEndMarker(m, visible);
      const SMarkerStyle& want = first ? c.start : c.end;
      SCOPED_TRACE(std::to_string(c.categories.size()) + (first ? " start" : " end"));
      EXPECT_EQ(m.style, want.style);
      EXPECT_EQ(m.angle, want.angle);
      EXPECT_EQ(m.size, want.size);
      EXPECT_EQ(m.width, want.width);
      EXPECT_EQ(m.thicknessBasis, want.thicknessBasis);
      EXPECT_EQ(m.thickness, want.thickness);
      EXPECT_EQ(visible, first ? c.startVisible : c.endVisible);
    }
  }
  // Markers by class follow the class under class attributes.
  Session("attributes src class Doors");
  gSDK->SetMarkersByClass(src);
  ASSERT_TRUE(gSDK->IsMarkersByClass(src));
  ASSERT_FALSE(gSDK->IsDefaultMarkersByClass());
  Only({kPickupSetsDefault, kLineMarkers, kUseClassAttributes, kOtherClass});
  PickUpFromObject(src, state);
  EXPECT_TRUE(gSDK->IsDefaultMarkersByClass());
}

// The host's pen pattern is the line weight that its pen draws: the tool
// reads and writes line weights through it, for objects and the defaults,
// and its class binding is the line weight's.
TEST_F(GroupTest, ThePenPatternIsTheLineWeightOfObjectsAndDefaults) {
  Session("rect pp 0 0 10 10");
  KDObjectHandle r = Labelled("pp");
  JD_SetLineWeight(gHostCallBack, r, 70);
  EXPECT_EQ(gSDK->GetPenPattern(r), 70);
  gSDK->SetPenPattern(r, 14);
  EXPECT_EQ(JD_GetLineWeight(gHostCallBack, r), 14);
  EXPECT_FALSE(gSDK->IsPenPatternByClass(r));
  JD_SetLineWeightByClass(gHostCallBack, r);
  EXPECT_TRUE(gSDK->IsPenPatternByClass(r));
  gSDK->SetDefaultPenPattern(35);
  EXPECT_EQ(JD_GetDefaultLineWeight(gHostCallBack), 35);
  JD_SetDefaultLineWeight(gHostCallBack, 20);
  EXPECT_EQ(gSDK->GetDefaultPenPattern(), 20);
  EXPECT_FALSE(gSDK->IsDefaultPenPatternByClass());
  JD_SetDefaultLineWeightByClass(gHostCallBack);
  EXPECT_TRUE(gSDK->IsDefaultPenPatternByClass());
}

}  // namespace
