// attrpicker.so in the host: a pick-up and a put-down per category group,
// each checked by what the target then has (read back through the host);
// the click on empty space, a selection, a locked target, one undo step;
// the sounds by volume; the mode bar, the modifier key and the mode after a
// restart.
#include <fstream>
#include <set>
#include <sstream>

#include "ModuleLink.h"
#include "Attrpicker.h"
#include "AttrpickerTestHost.h"
#include "Categories.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "SettingsSets.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydhost/Document.h"
#include "ydhost/Extensions.h"
#include "ydhost/Resources.h"

using namespace Attrpicker;

namespace {

// What a target shows of the transferred attributes.
struct Seen {
  ColorRecord colors;
  int32_t fill = 0, style = 0;
  int16_t weight = 0, fillOpacity = 0, penOpacity = 0;
  std::string className;
  bool startMarker = false, endMarker = false;
  int32_t markerStyle = 0;
  double markerSize = 0;
};

class PluginTest : public AttrpickerTest {
 protected:
  void SetUp() override {
    AttrpickerTest::SetUp();
    LoadPlugin();
  }
  Seen Read(const std::string& label) {
    KDObjectHandle h = Labelled(label);
    Seen s;
    EXPECT_NE(h, nullptr) << label;
    if (!h) return s;
    gSDK->GetObjectColors(h, s.colors);
    s.fill = gSDK->GetFillPattern(h);
    s.style = gSDK->GetLineStyle(h);
    s.weight = JD_GetLineWeight(gHostCallBack, h);
    gSDK->GetObjectOpacity(h, s.fillOpacity, s.penOpacity);
    TXString name;
    JD_GetClassName(gHostCallBack, JD_GetObjectClass(gHostCallBack, h), name);
    s.className = name.GetStdString();
    gSDK->GetObjectMarkersEx(h, s.startMarker, s.endMarker, s.markerStyle, s.markerSize);
    return s;
  }
  // The categories in force: a saved set chosen on the mode bar.
  void UseCategories(const std::set<int>& bytes) {
    CategoryChecks checks;
    for (int b : bytes) checks.bytes[b] = 1;
    ASSERT_TRUE(WriteSettingsSet(TXString("case"), checks));
    const std::vector<TXString> entries = SettingsSetEntries();
    for (size_t i = 0; i < entries.size(); ++i)
      if (entries[i].GetStdString() == "case") {
        Session("tool-mode 3 " + std::to_string(i));
        return;
      }
    ADD_FAILURE() << "set not listed";
  }
  void PickUp(const std::string& at) {
    Session("tool-mode 1 1");
    Session("tool-click " + at);
  }
  void PutDown(const std::string& at) {
    Session("tool-mode 1 2");
    Session("tool-click " + at);
  }
  std::string Log() { return Run("transfer-log"); }
  const ydhost::ToolSession::ModeBarGroup& Group(size_t n) {
    return ydhost::Extensions::Of(*host).Tool().modeBar.at(n - 1);
  }
  int32_t SendCursorQuery(std::string* image = nullptr) {
    Yardlow::Extension::ToolGetCursorMessage m(121);
    ydhost::ModuleScope asHost(*host, nullptr);
    const int32_t answer = ydhost::Extensions::Of(*host).Tool().Send(m);
    if (image) *image = m.fCursorSpec.GetStdString();
    return answer;
  }
};

// The source: a thick red rectangle with dashed pen, pattern fill, half
// opacity, class "Walls" and markers; the target a plain polygon or line.
const char* kSource = "attributes src colors 5 6 7 8 weight 70 fill 2 style 3 opacity 40 60 class Walls";

TEST_F(PluginTest, RegistersTheToolAndBuildsItsModeBar) {
  EXPECT_NE(Run("extensions").find("attrpicker"), std::string::npos);
  Session("tool attrpicker");
  ASSERT_EQ(ydhost::Extensions::Of(*host).Tool().modeBar.size(), 3u);
  EXPECT_EQ(Group(1).kind, "radio");
  EXPECT_EQ(Group(1).value, 1);
  EXPECT_EQ(Group(2).kind, "button");
  EXPECT_EQ(Group(3).kind, "pull-down");
  // The label, the unsaved entry, then the two built-in sets written at the
  // first set-up, in brackets.
  std::set<std::string> items;
  for (const auto& i : Group(3).items) items.insert(ydhost::ToUtf8(i));
  EXPECT_TRUE(items.count("Dialog settings"));
  EXPECT_TRUE(items.count("<All attributes>"));
  EXPECT_TRUE(items.count("<No attributes>"));
  EXPECT_TRUE(std::filesystem::exists(SetFolder() / "All attributes.xml"));
  // The help names the mode in force over the tool's one message.
  EXPECT_NE(Run("interaction").rfind("tool help Pick up: Click an object\n"), std::string::npos) << Run("interaction");
  Session("tool-mode 1 2");
  EXPECT_NE(Run("interaction").rfind("tool help Put down: Click an object\n"), std::string::npos) << Run("interaction");
}

// A mode whose text is empty: set-up leaves the help as it was, a change
// to that mode on the bar replaces the help all the same.
TEST_F(PluginTest, AModeChangeSetsTheHelpEvenWithAnEmptyModeText) {
  using LoadFn = ydhost::SDKHandlers::Handler<YDFC::SDKOps::LoadResourceString>;
  const LoadFn* load = host->SDK().Get<YDFC::SDKOps::LoadResourceString>();
  ASSERT_NE(load, nullptr);
  const LoadFn previous = *load;
  host->SDK().On<YDFC::SDKOps::LoadResourceString>(
      [previous](TXString& out, const char* path, const char* key, int mode) {
        previous(out, path, key, mode);
        if (std::string(path).find("/11000 ") != std::string::npos && std::string(key) == "3") out = TXString();
      });
  const auto helps = [&] {
    const std::string log = Run("interaction");
    size_t n = 0;
    for (size_t at = log.find("tool help"); at != std::string::npos; at = log.find("tool help", at + 1)) ++n;
    return n;
  };
  const size_t before = helps();
  Session("tool attrpicker");
  EXPECT_EQ(helps(), before);
  Session("tool-mode 1 2");
  EXPECT_EQ(helps(), before + 1);
  Session("tool-mode 1 1");
  EXPECT_EQ(helps(), before + 2);
  EXPECT_NE(Run("interaction").rfind("tool help : Click an object\n"), std::string::npos) << Run("interaction");
  host->SDK().On<YDFC::SDKOps::LoadResourceString>(previous);
}

// The tool as the host reads its definition: it picks and updates with a
// free 2D cursor and screen hints; no screen plane, 3D projection,
// perspective, constrained cursor or planar context.
TEST_F(PluginTest, TheToolDefinitionAnswersItsFlags) {
  Attrpicker::CAttrpicker tool(gHostCallBack);
  const struct {
    const char* name;
    bool value, expected;
  } flags[] = {{"pick and update", tool.GetPickAndUpdate(), true},
               {"screen plane", tool.GetNeedsScreenPlane(), false},
               {"3D projection", tool.GetNeeds3DProjection(), false},
               {"2D cursor", tool.GetUse2DCursor(), true},
               {"constrained cursor", tool.GetConstrainCursor(), false},
               {"perspective", tool.GetNeedsPerspective(), false},
               {"screen hints", tool.GetShowScreenHints(), true},
               {"planar context", tool.GetNeedsPlanarContext(), false}};
  for (const auto& f : flags) EXPECT_EQ(f.value, f.expected) << f.name;
}

TEST_F(PluginTest, EachCategoryGroupLandsOnTheTarget) {
  const Seen plain{ColorRecord{0, 0, 255, 0}, 1, 0, 10, 100, 100, "None"};
  struct Case {
    const char* name;
    std::set<int> categories;
    Seen expected;
  } cases[] = {
      {"all colours, pen and fill", {kFillForeColor, kFillBackColor, kPenForeColor, kPenBackColor, kFillStyle, kPenStyle, kLineWeight},
       {ColorRecord{5, 6, 7, 8}, 2, 3, 70, 100, 100, "None"}},
      {"fill foreground only", {kFillForeColor}, {ColorRecord{5, 0, 255, 0}, 1, 0, 10, 100, 100, "None"}},
      {"pen background only", {kPenBackColor}, {ColorRecord{0, 0, 255, 8}, 1, 0, 10, 100, 100, "None"}},
      {"line weight only", {kLineWeight}, {ColorRecord{0, 0, 255, 0}, 1, 0, 70, 100, 100, "None"}},
      {"line style only", {kPenStyle}, {ColorRecord{0, 0, 255, 0}, 1, 3, 10, 100, 100, "None"}},
      {"fill pattern only", {kFillStyle}, {ColorRecord{0, 0, 255, 0}, 2, 0, 10, 100, 100, "None"}},
      {"opacity", {kObjectOpacity}, {ColorRecord{0, 0, 255, 0}, 1, 0, 10, 40, 60, "None"}},
      {"class", {kOtherClass}, {ColorRecord{0, 0, 255, 0}, 1, 0, 10, 100, 100, "Walls"}},
  };
  Session("rect src 0 0 10 10");
  Session(kSource);
  Session("tool attrpicker");
  int n = 0;
  for (const Case& c : cases) {
    const std::string label = "t" + std::to_string(n);
    const double x = 20 + 20 * n++;
    std::ostringstream poly;
    poly << "poly " << label << " " << x << " 0 " << x + 10 << " 0 " << x + 10 << " 10 " << x << " 10";
    Session(poly.str());
    const Seen before = Read(label);
    EXPECT_EQ(before.fill, plain.fill) << c.name;
    UseCategories(c.categories);
    PickUp("5 5");
    PutDown(std::to_string(x + 5) + " 5");
    const Seen s = Read(label);
    EXPECT_EQ(s.colors.fillFore, c.expected.colors.fillFore) << c.name;
    EXPECT_EQ(s.colors.fillBack, c.expected.colors.fillBack) << c.name;
    EXPECT_EQ(s.colors.penFore, c.expected.colors.penFore) << c.name;
    EXPECT_EQ(s.colors.penBack, c.expected.colors.penBack) << c.name;
    EXPECT_EQ(s.fill, c.expected.fill) << c.name;
    EXPECT_EQ(s.style, c.expected.style) << c.name;
    EXPECT_EQ(s.weight, c.expected.weight) << c.name;
    EXPECT_EQ(s.fillOpacity, c.expected.fillOpacity) << c.name;
    EXPECT_EQ(s.penOpacity, c.expected.penOpacity) << c.name;
    EXPECT_EQ(s.className, c.expected.className) << c.name;
  }
  // The source itself never changed.
  const Seen src = Read("src");
  EXPECT_EQ(src.weight, 70);
  EXPECT_EQ(src.colors.penFore, 7);
}

TEST_F(PluginTest, MarkersTheirKindAndSizeApart) {
  Session("line src 0 0 10 0");
  Session("line t1 0 10 10 10");
  Session("line t2 0 20 10 20");
  Session("line t3 0 30 10 30");
  {
    KDObjectHandle src = Labelled("src");
    gSDK->SetObjectMarkersEx(src, true, false, 4, 0.25);
    gSDK->SetObjectMarkersEx(Labelled("t2"), false, true, 2, 0.5);
    gSDK->SetObjectMarkersEx(Labelled("t3"), false, true, 2, 0.5);
  }
  Session("tool attrpicker");
  const struct {
    const char* target;
    std::set<int> categories;
    bool start, end;
    int32_t style;
    double size;
  } cases[] = {
      {"t1", {kLineMarkers, kLineMarkerSize}, true, false, 4, 0.25},
      {"t2", {kLineMarkers}, true, false, 4, 0.5},  // the target keeps its size
      {"t3", {kLineMarkerSize}, false, true, 2, 0.25},  // kind and ends stay
  };
  for (const auto& c : cases) {
    UseCategories(c.categories);
    PickUp("5 0");
    KDObjectHandle t = Labelled(c.target);
    WorldPt a{}, b{};
    ASSERT_TRUE(gSDK->GetLineEndpoints(t, a, b));
    PutDown(std::to_string((a.x + b.x) / 2) + " " + std::to_string((a.y + b.y) / 2));
    const Seen s = Read(c.target);
    EXPECT_EQ(s.startMarker, c.start) << c.target;
    EXPECT_EQ(s.endMarker, c.end) << c.target;
    EXPECT_EQ(s.markerStyle, c.style) << c.target;
    EXPECT_DOUBLE_EQ(s.markerSize, c.size) << c.target;
  }
}

TEST_F(PluginTest, FixedPenOrFillIsLeftAlone) {
  Session("rect src 0 0 10 10");
  Session(kSource);
  Session("poly pen 20 0 30 0 30 10 20 10");
  Session("poly fill 40 0 50 0 50 10 40 10");
  Session("fix-attributes pen pen");
  Session("fix-attributes fill fill");
  Session("tool attrpicker");
  PickUp("5 5");
  PutDown("25 5");
  PutDown("45 5");
  const Seen p = Read("pen"), f = Read("fill");
  EXPECT_EQ(p.weight, 10);
  EXPECT_EQ(p.style, 0);
  EXPECT_EQ(p.colors.penFore, 255);
  EXPECT_EQ(p.fill, 2);  // the fill still changes
  EXPECT_EQ(p.colors.fillFore, 5);
  EXPECT_EQ(f.fill, 1);
  EXPECT_EQ(f.colors.fillFore, 0);
  EXPECT_EQ(f.weight, 70);  // the pen still changes
  EXPECT_EQ(f.colors.penFore, 7);
  // A target that answers only "everything fixed" takes both: the put-down
  // reads the fill and pen bytes alone.
  Session("poly every 60 0 70 0 70 10 60 10");
  Session("fix-attributes every all");
  PutDown("65 5");
  const Seen a = Read("every");
  EXPECT_EQ(a.weight, 70);
  EXPECT_EQ(a.fill, 2);
  EXPECT_EQ(a.colors.penFore, 7);
}

// A group gives no pen, fill or colours: the put-down writes the pen and
// fill held before (here the document defaults) and leaves the colours.
TEST_F(PluginTest, AGroupSourceGivesNoPenFillOrColours) {
  Session("rect a 0 0 10 10");
  Session("attributes a colors 5 6 7 8 weight 70 fill 2");
  Session("group g a");
  Session("poly t 20 0 30 0 30 10 20 10");
  Session("attributes t colors 1 2 3 4 weight 35 fill 0");
  Session("tool attrpicker");
  PickUp("5 5");
  PutDown("25 5");
  const Seen s = Read("t");
  EXPECT_EQ(s.weight, JD_GetDefaultLineWeight(gHostCallBack));
  EXPECT_EQ(s.fill, gSDK->GetDefaultFillPattern());
  EXPECT_EQ(s.colors.fillFore, 1);
  EXPECT_EQ(s.colors.penBack, 4);
}

TEST_F(PluginTest, EmptySpaceSelectionLockedTargetAndOneUndoStep) {
  Session("rect src 0 0 10 10");
  Session(kSource);
  Session("poly a 20 0 30 0 30 10 20 10");
  Session("poly b 40 0 50 0 50 10 40 10");
  Session("poly c 60 0 70 0 70 10 60 10");
  Session("poly locked 80 0 90 0 90 10 80 10");
  Session("lock locked");
  Session("tool attrpicker");
  // Empty space: a message, no change, no undo event.
  const size_t depth = host->Doc().UndoDepth();
  PickUp("200 200");
  EXPECT_NE(Log().find("info \"Click an object to pick up its attributes.\""), std::string::npos);
  PickUp("5 5");
  PutDown("200 200");
  EXPECT_NE(Log().find("info \"Click an object to put the picked attributes down.\""), std::string::npos);
  EXPECT_EQ(host->Doc().UndoDepth(), depth);
  // An unselected target changes alone even while others are selected.
  Session("select a b");
  PutDown("65 5");
  EXPECT_EQ(Read("c").weight, 70);
  EXPECT_EQ(Read("a").weight, 10);
  EXPECT_EQ(Read("b").weight, 10);
  EXPECT_EQ(host->Doc().UndoDepth(), depth + 1);
  // A selected target: the whole selection in one undo step.
  PutDown("25 5");
  EXPECT_EQ(Read("a").weight, 70);
  EXPECT_EQ(Read("b").weight, 70);
  EXPECT_EQ(host->Doc().UndoDepth(), depth + 2);
  Session("undo");
  EXPECT_EQ(Read("a").weight, 10);
  EXPECT_EQ(Read("b").weight, 10);
  EXPECT_EQ(Read("c").weight, 70);
  // A locked target: unchanged, and the message after the undo event.
  Log();
  Session("select none");
  PutDown("85 5");
  EXPECT_EQ(Read("locked").weight, 10);
  EXPECT_NE(Log().find("info \"Locked objects were not changed.\""), std::string::npos);
  EXPECT_FALSE(host->Doc().EventOpen());
}

TEST_F(PluginTest, SoundsByVolume) {
  Session("rect src 0 0 10 10");
  Session("tool attrpicker");
  PickUp("5 5");
  EXPECT_EQ(Log().find("sound"), std::string::npos);  // sounds off
  const struct {
    int volume;
    int pickUp, putDown;
  } cases[] = {{0, 1004, 1014}, {128, 1009, 1019}, {230, 1013, 1023}, {243, 1013, 1023}, {250, 1013, 1023},
               {254, 1013, 1023}, {255, 1004, 1014}};
  for (const auto& c : cases) {
    Session("sound-settings 1 " + std::to_string(c.volume));
    PickUp("5 5");
    PutDown("5 5");
    const std::string log = Log();
    const std::string up = "sound " + std::to_string(c.pickUp) + " 1 channel 22050 Hz 8 bit 3474 bytes\n";
    const std::string down = "sound " + std::to_string(c.putDown) + " 1 channel 22050 Hz 8 bit 2010 bytes\n";
    EXPECT_NE(log.find(up), std::string::npos) << c.volume << "\n" << log;
    EXPECT_NE(log.find(down), std::string::npos) << c.volume << "\n" << log;
    EXPECT_LT(log.find(up), log.find(down)) << log;
  }
  // Nothing plays on empty space.
  PickUp("200 200");
  EXPECT_EQ(Log().find("sound"), std::string::npos);
}

TEST_F(PluginTest, TheModifierFlipsTheModeAndTheModeSurvivesARestart) {
  Session("rect src 0 0 10 10");
  Session("tool attrpicker");
  std::string image;
  Session("tool-move 5 5");
  SendCursorQuery(&image);
  EXPECT_EQ(image, "YDCorestage/Eyedropper/Cursors/empty.png");
  Session("modifier-keys 2");
  SendCursorQuery(&image);
  EXPECT_EQ(image, "YDCorestage/Eyedropper/Cursors/pour.png");
  EXPECT_EQ(Group(1).value, 2);
  Session("tool-move 200 200");
  SendCursorQuery(&image);
  EXPECT_EQ(image, "YDCorestage/Eyedropper/Cursors/bucket.png");
  EXPECT_EQ(Group(1).value, 2);  // held: no second flip
  Session("modifier-keys 0");
  SendCursorQuery(&image);
  EXPECT_EQ(image, "YDCorestage/Eyedropper/Cursors/full.png");
  EXPECT_EQ(Group(1).value, 1);
  // Switching tools while the key is held flips the mode back first.
  Session("modifier-keys 2");
  SendCursorQuery();
  EXPECT_EQ(Group(1).value, 2);
  Session("tool-end");
  Session("modifier-keys 0");
  // The mode chosen on the bar is the next start's.
  Session("tool attrpicker");
  EXPECT_EQ(Group(1).value, 1);
  Session("tool-mode 1 2");
  Session("tool-end");
  Session("unload attrpicker");
  LoadPlugin();
  Session("tool attrpicker");
  EXPECT_EQ(Group(1).value, 2);
}

// The first pull-down entry gives back the categories of the dialog; a set
// replaces every category bit.
TEST_F(PluginTest, ChoosingASetOrTheDialogEntry) {
  Session("rect src 0 0 10 10");
  Session(kSource);
  Session("poly t 20 0 30 0 30 10 20 10");
  Session("poly u 40 0 50 0 50 10 40 10");
  Session("tool attrpicker");
  UseCategories({kLineWeight});
  PickUp("5 5");
  PutDown("25 5");
  EXPECT_EQ(Read("t").weight, 70);
  EXPECT_EQ(Read("t").fill, 1);
  Session("tool-mode 3 0");  // the settings made in the dialog: the defaults here
  PutDown("45 5");
  EXPECT_EQ(Read("u").fill, 2);
  EXPECT_EQ(Read("u").className, "Walls");
  // A set whose file cannot be read counts as a set with nothing on.
  { std::ofstream(SetFolder() / "broken.xml") << "not a settings set"; }
  const std::vector<TXString> entries = SettingsSetEntries();
  size_t broken = entries.size();
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].GetStdString() == "broken") broken = i;
  ASSERT_LT(broken, entries.size());
  Session("tool-mode 3 " + std::to_string(broken));
  Session("poly w 80 0 90 0 90 10 80 10");
  PutDown("85 5");
  EXPECT_EQ(Read("w").fill, 1);
  // A set with nothing on still counts as chosen: the click transfers nothing.
  UseCategories({});
  Session("poly v 60 0 70 0 70 10 60 10");
  PutDown("65 5");
  EXPECT_EQ(Read("v").weight, 10);
}

}  // namespace

namespace {

// One state per sink: it outlives a tool switch, comes from the host
// allocator and goes back to it with the extension.
TEST_F(PluginTest, TheStateLivesWithTheSinkInHostMemory) {
  Session("rect src 0 0 10 10");
  Session(kSource);
  Session("poly t 20 0 30 0 30 10 20 10");
  const size_t before = ydhost::LiveMemoryBlocks();
  Session("tool attrpicker");
  EXPECT_EQ(ydhost::LiveMemoryBlocks(), before + 1);
  PickUp("5 5");
  Session("tool-end");
  Session("tool attrpicker");
  EXPECT_EQ(ydhost::LiveMemoryBlocks(), before + 1);  // the same sink and state
  PutDown("25 5");
  EXPECT_EQ(Read("t").weight, 70);  // picked before the switch
  Session("tool-end");
  Session("unload attrpicker");
  EXPECT_EQ(ydhost::LiveMemoryBlocks(), before);
}

}  // namespace
