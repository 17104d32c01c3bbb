// The sectionmark module loaded by the host stand-in: the markers' tables,
// every event handed to the host with the sink's block, both placing tools in
// their modes, the defaults the interior tool lends the old marker type and
// takes back, and the marker-style script function.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "HostRoutines.h"
#include "ToolSessionFixture.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydfc/pluginsupport/YDPluginLibrary.h"
#include "ydhost/Files.h"

namespace ydhost {
YDHOST_API const std::vector<std::string>& MarkerRequestLog();
}

namespace {

std::string Utf8(const std::u16string& t) { return ydhost::ToUtf8(t); }
KDObjectHandle Handle(const ydhost::Object& o) { return ydhost::Document::HandleOf(o.id); }

class SectionmarkTest : public ToolSessionTest {
 protected:
  void SetUp() override {
    ToolSessionTest::SetUp();
    ASSERT_NE(LoadPlugin("sectionmark"), nullptr);
  }
  std::vector<std::string> Log(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : ydhost::MarkerRequestLog())
      if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
  }
  std::vector<const ydhost::Object*> Markers(const char* type) {
    std::vector<const ydhost::Object*> out;
    for (ydhost::ObjectId id : host.Doc().ListOf(host.Doc().State().activeLayer, ydhost::ListKind::Members))
      if (const ydhost::Object* o = host.Doc().Find(id); o && o->type == ydhost::kParametricNode)
        if (Utf8(host.Doc().Find(o->definition)->name) == type) out.push_back(o);
    return out;
  }
  const ydhost::FieldValue* Param(const ydhost::Object& o, const char16_t* name) {
    const ydhost::Object* format = host.Doc().Find(o.definition);
    for (ydhost::ObjectId id : host.Doc().ListOf(o.id, ydhost::ListKind::Aux)) {
      const ydhost::Object* r = host.Doc().Find(id);
      if (!r || !r->record) continue;
      for (size_t i = 0; i < format->format->fields.size(); ++i)
        if (format->format->fields[i].name == name) return &r->record->values[i];
    }
    return nullptr;
  }
};

TEST_F(SectionmarkTest, BothMarkersDeclareTheirParametersAndChoices) {
  struct Row {
    const char* type;
    std::vector<std::pair<std::string, int32_t>> some;  // (index: name, type) checked
    size_t count;
    std::vector<std::string> choices;  // of the first choice parameter
    size_t choiceParam;
  };
  const Row rows[] = {
      {"HRX_ArchSection",
       {{"fFlipped", 2}, {"fLen1", 3}, {"fConfig", 8}, {"fMarkerSize", 7}, {"fTextStyle", 8}, {"ControlPoint01X", 10},
        {"ControlPoint02Y", 11}, {"__Marker_2_Style", 4}, {"__OldConfig", 4}, {"__Version", 1}},
       32,
       {"Section", "Partial", "Elevation"},
       4},
      {"HRX_ArchInteriorElevation",
       {{"fNorth", 2}, {"fMarkerSize", 7}, {"fNorthDrawingNum", 4}, {"fTextStyle", 8}, {"__Marker_Style", 4},
        {"ControlPoint01X", 10}, {"__ControlPoints_Set", 2}},
       19,
       {"Sheet No. only", "Detail No. over Sheet No.", "Detail No. - Sheet No."},
       11},
  };
  auto& ext = ydhost::Extensions::Of(host);
  for (const Row& row : rows) {
    SCOPED_TRACE(row.type);
    auto* entry = ext.FindByName(IID_ExtensionKindParametric, ydhost::FromUtf8(row.type));
    ASSERT_NE(entry, nullptr);
    std::vector<ydhost::Extensions::Parameter> params;
    ASSERT_TRUE(ext.ReadParameters(*entry, params));
    ASSERT_EQ(params.size(), row.count);
    for (const auto& [name, type] : row.some) {
      auto it = std::find_if(params.begin(), params.end(), [&, &name = name](const auto& p) { return Utf8(p.name) == name; });
      ASSERT_NE(it, params.end()) << name;
      EXPECT_EQ(it->fieldType, type) << name;
    }
    std::vector<std::string> choices;
    for (const auto& c : params[row.choiceParam].choices) choices.push_back(Utf8(c.first));
    EXPECT_EQ(choices, row.choices);
  }
  // Defaults: a literal, and a string of the module.
  std::vector<ydhost::Extensions::Parameter> params;
  ASSERT_TRUE(ext.ReadParameters(*ext.FindByName(IID_ExtensionKindParametric, u"HRX_ArchSection"), params));
  EXPECT_EQ(Utf8(params[26].defaultText), "Section");
  EXPECT_EQ(Utf8(params[31].defaultText), "0");
  EXPECT_EQ(Utf8(params[4].defaultText), "Section") << "list 11004, index 5";
}

TEST_F(SectionmarkTest, EveryEventGoesToTheHostWithTheSinksBlockAndTheHostsAnswer) {
  Run("place HRX_ArchSection 0 0 as cut\nplace HRX_ArchInteriorElevation 100 0 as room\n");
  const ydhost::Object* cut = Labelled("cut");
  const ydhost::Object* room = Labelled("room");
  ASSERT_NE(cut, nullptr);
  ASSERT_NE(room, nullptr);
  // Each sink handed over its choice texts once, in table order.
  EXPECT_EQ(Log("3483"), (std::vector<std::string>{"3483 texts Section|Partial|Elevation|Drawing number only|"
                                                   "Drawing number - sheet|Sheet - drawing number|"
                                                   "Drawing number over sheet|Sheet over drawing number"}));
  EXPECT_EQ(Log("3486"),
            (std::vector<std::string>{"3486 texts Sheet No. only|Detail No. over Sheet No.|Detail No. - Sheet No."}));
  // A code the host alone knows is forwarded as it is.
  for (int32_t action : {35, 61, 3}) {
    Yardlow::Extension::ParametricMessage m(action, Handle(*cut));
    EXPECT_EQ(ydhost::Extensions::Of(host).SendParametric(Handle(*cut), m), 0);
    EXPECT_EQ(Log("3460").back(),
              "3460 action " + std::to_string(action) + " object " + std::to_string(cut->id) + " block kept");
  }
  EXPECT_EQ(Log("3484").back(), "3484 action 3 object " + std::to_string(room->id) + " block kept");
  // The host drew plain markers: a line and two circles, a circle and texts.
  auto count = [&](const ydhost::Object& o, int16_t type) {
    size_t n = 0;
    for (ydhost::ObjectId id : host.Doc().ListOf(o.id, ydhost::ListKind::Members))
      n += host.Doc().Find(id)->type == type;
    return n;
  };
  EXPECT_EQ(count(*Labelled("cut"), ydhost::kLineNode), 1u);
  EXPECT_EQ(count(*Labelled("cut"), ydhost::kOvalNode), 2u);
  EXPECT_EQ(count(*Labelled("room"), ydhost::kOvalNode), 1u);
  EXPECT_GE(count(*Labelled("room"), ydhost::kTextNode), 1u);
}

// The host's plain markers write their numbers inside their circles, centred
// on them, however long the numbers and whatever the marker size.
TEST_F(SectionmarkTest, TheMarkersNumbersStandInsideTheirCircles) {
  Run("place HRX_ArchSection 0 0 as cut\nplace HRX_ArchInteriorElevation 100 0 as room\n"
      "param cut fItemName 12 fSheetName A101 fMarkerSize 10\nparam room fDetailNum 7 fSheetName A5 fMarkerSize 40\n");
  auto bounds = host.Routines().Get<YDFC::Routines::Info::GetObjectBounds>();
  ASSERT_NE(bounds, nullptr);
  for (const char* label : {"cut", "room"}) {
    SCOPED_TRACE(label);
    const ydhost::Object* marker = Labelled(label);
    ASSERT_NE(marker, nullptr);
    WorldRect circle{};
    std::vector<WorldRect> texts;
    for (ydhost::ObjectId id : host.Doc().ListOf(marker->id, ydhost::ListKind::Members)) {
      const ydhost::Object* m = host.Doc().Find(id);
      WorldRect box{};
      ASSERT_TRUE(bounds(ydhost::Document::HandleOf(id), &box));
      if (m->type == ydhost::kOvalNode && texts.empty() && circle.right <= circle.left) circle = box;
      if (m->type == ydhost::kTextNode) texts.push_back(box);
    }
    ASSERT_GT(circle.right, circle.left);
    ASSERT_FALSE(texts.empty());
    const double cx = (circle.left + circle.right) / 2;
    for (const WorldRect& t : texts) {
      EXPECT_GE(t.left, circle.left);
      EXPECT_LE(t.right, circle.right);
      EXPECT_GE(t.bottom, circle.bottom);
      EXPECT_LE(t.top, circle.top);
      EXPECT_NEAR((t.left + t.right) / 2, cx, 1e-9);
    }
    // The interior marker's detail number stands over its sheet.
    if (texts.size() == 2) EXPECT_GT(texts[0].bottom, texts[1].top);
  }
}

// A marker's size is a size on paper: the host draws its circle that size
// times the scale of the marker's layer (as it does a text's), with the
// numbers inside.
TEST_F(SectionmarkTest, TheMarkersCirclesAreTheirPaperSizeTimesTheLayersScale) {
  struct Case {
    double layerScale, markerSize, diameter;
  };
  const Case cases[] = {{1, 10, 10}, {4, 10, 40}, {4, 40, 160}, {0.5, 30, 15}};
  auto bounds = host.Routines().Get<YDFC::Routines::Info::GetObjectBounds>();
  ASSERT_NE(bounds, nullptr);
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layerScale);
    SCOPED_TRACE(c.markerSize);
    const std::string cut = "cut" + std::to_string(n), room = "room" + std::to_string(n);
    ++n;
    Run("layer-scale " + std::to_string(c.layerScale) + "\nplace HRX_ArchSection 0 0 as " + cut +
        "\nplace HRX_ArchInteriorElevation 100 0 as " + room + "\nparam " + cut + " fItemName 1 fSheetName A1 fMarkerSize " +
        std::to_string(c.markerSize) + "\nparam " + room + " fDetailNum 7 fSheetName A5 fMarkerSize " +
        std::to_string(c.markerSize) + "\n");
    for (const std::string& label : {cut, room}) {
      const ydhost::Object* marker = Labelled(label.c_str());
      ASSERT_NE(marker, nullptr);
      size_t circles = 0;
      for (ydhost::ObjectId id : host.Doc().ListOf(marker->id, ydhost::ListKind::Members)) {
        WorldRect box{};
        ASSERT_TRUE(bounds(ydhost::Document::HandleOf(id), &box));
        if (host.Doc().Find(id)->type == ydhost::kOvalNode) {
          EXPECT_NEAR(box.right - box.left, c.diameter, 1e-9) << label;
          EXPECT_NEAR(box.top - box.bottom, c.diameter, 1e-9) << label;
          ++circles;
        } else if (host.Doc().Find(id)->type == ydhost::kTextNode) {
          EXPECT_LE(box.top - box.bottom, c.diameter) << label;
        }
      }
      EXPECT_GE(circles, 1u) << label;
    }
  }
}

TEST_F(SectionmarkTest, TheSectionToolsConstrainedModeIsTheHostsAndTheOtherTheDefaultTool) {
  auto& tool = ydhost::Extensions::Of(host).Tool();
  Run("tool \"Section Elevation Marker Tool\"\n");
  const std::string shown = Run("interaction\n");
  EXPECT_NE(shown.find("tool help Constrained: Draws the section line at right angles to the view.\n"),
            std::string::npos)
      << shown;
  // The mode buttons' names and help.
  const std::string buttons = Run("tool-help\n");
  EXPECT_NE(buttons.find("help \"Constrained\" \"Constrained section line\" 0\n"), std::string::npos) << buttons;
  EXPECT_NE(buttons.find("help \"Unconstrained\" \"Unconstrained section line\" 0\n"), std::string::npos) << buttons;
  // Options before anything was drawn: the marker type's preferences (the
  // host defines the type) in an undo event named for the tool.
  Run("tool-mode 2 1\n");
  ASSERT_NE(host.Doc().LastEvent(), nullptr);
  EXPECT_EQ(Utf8(host.Doc().LastEvent()->name), "Preferences: Section Elevation Marker");
  // The default polygon tool's first mode-bar group is not offered.
  Run("tool-click 0 0\ntool-move 50 10\ntool-click 100 0\ntool-complete\n");
  auto calls = [&](int32_t code) { return std::count(tool.builtInCalls.begin(), tool.builtInCalls.end(), code); };
  EXPECT_EQ(calls(103), 0) << "drawing is the host's";
  EXPECT_EQ(calls(104), 0) << "completion is the host's";
  EXPECT_FALSE(Log("3487 draw").empty());
  ASSERT_FALSE(Log("3488").empty());
  EXPECT_NE(Log("3488").back().find("points 2 made"), std::string::npos) << Log("3488").back();
  const auto markers = Markers("HRX_ArchSection");
  ASSERT_EQ(markers.size(), 1u);
  EXPECT_DOUBLE_EQ(Param(*markers[0], u"ControlPoint02X")->real, 100);
  EXPECT_DOUBLE_EQ(Param(*markers[0], u"ControlPoint02Y")->real, 0);
  EXPECT_DOUBLE_EQ(markers[0]->location.x, 0);
  // The second radio button: the unconstrained mode, all the default tool's.
  Run("tool-mode 1 2\n");
  {
    const std::string out = Run("interaction\n");
    const size_t at = out.rfind("tool help ");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(out.substr(at, out.find('\n', at) - at), "tool help Unconstrained: Draws the section line through every click.");
  }
  const size_t hostCompletions = Log("3488").size();
  Run("tool-click 0 50\ntool-move 20 60\ntool-click 100 50\ntool-complete\n");
  EXPECT_GT(calls(103), 0);
  EXPECT_EQ(calls(104), 1);
  EXPECT_EQ(Log("3488").size(), hostCompletions);
  // Options: the type's preferences, then the event goes on to the default
  // tool; a group the tool does not have changes nothing and goes nowhere.
  const auto modeEvents = calls(7);
  Run("tool-mode 2 1\n");
  EXPECT_EQ(calls(7), modeEvents + 1);
  Run("tool-mode 3 1\ntool-click 0 90\ntool-click 10 90\ntool-complete\n");
  EXPECT_EQ(calls(7), modeEvents + 1);
  EXPECT_EQ(calls(104), 2) << "still unconstrained";
  Run("tool-end\n");
}

// The radio group shows the tool's mode by its 1-based choice: the
// constrained mode first; a tool put down in the unconstrained mode comes
// back in it.
TEST_F(SectionmarkTest, TheSectionToolsRadioGroupShowsItsModeAcrossSetDowns) {
  auto radio = [&]() {
    const std::string log = Run("tool-log\n");
    const size_t at = log.find("\"Sectionmark/Images/ConstrainedSectionmark.png\"");
    const size_t line = log.rfind("  mode bar ", at);
    EXPECT_NE(at, std::string::npos) << log;
    return at == std::string::npos ? std::string() : log.substr(line, at - line);
  };
  Run("tool \"Section Elevation Marker Tool\"\n");
  EXPECT_NE(radio().find("radio = 1 "), std::string::npos) << radio();
  Run("tool-mode 1 2\ntool-end\n");
  Run("tool \"Section Elevation Marker Tool\"\n");
  EXPECT_NE(radio().find("radio = 2 "), std::string::npos) << radio();
  Run("tool-mode 1 1\ntool-end\n");
  Run("tool \"Section Elevation Marker Tool\"\n");
  EXPECT_NE(radio().find("radio = 1 "), std::string::npos) << radio();
  Run("tool-end\n");
}

// The old marker type the host's point tool previews: its default record
// holds marker size (1), the four sides (3, 5, 7, 9) and the style (16).
class InteriorToolTest : public SectionmarkTest {
 protected:
  void SetUp() override {
    SectionmarkTest::SetUp();
    ydhost::Document& doc = host.Doc();
    ydhost::Object& f = doc.NewResource(ydhost::kFormatNode, u"Interior-Elevation Marker");
    ydhost::FormatData& data = ydhost::Own(f.format);
    data.parametric = true;
    for (int i = 1; i <= 16; ++i) {
      ydhost::FieldValue v;
      v.type = i == 1 ? 7 : i == 16 ? 4 : (i % 2 == 1 && i <= 9) ? 2 : 1;
      if (i == 1) v.real = 25;
      if (i == 16) v.text = u"Square";
      data.fields.push_back(ydhost::FieldDef{u"F" + ydhost::FromUtf8(std::to_string(i)), v, 0, 0, {}});
    }
    ydhost::Object& r = doc.NewObject(ydhost::kRecordNode, 0);
    doc.Unlink(r.id);
    r.definition = f.id;
    ydhost::RecordData& values = ydhost::Own(r.record);
    for (const auto& field : data.fields) values.values.push_back(field.defaultValue);
    record = r.id;
    doc.LinkAtEnd(r.id, f.id, ydhost::ListKind::Aux);
  }
  std::vector<ydhost::FieldValue> OldDefaults() { return host.Doc().Find(record)->record->values; }
  ydhost::ObjectId record = 0;
};

// (This host takes back every change of a discarded event, the copied
// defaults with it; the old type must come out as it was either way.)
TEST_F(InteriorToolTest, TheFirstPreviewBorrowsTheNewDefaultsAndPutsTheOldOnesBack) {
  const auto before = OldDefaults();
  auto& tool = ydhost::Extensions::Of(host).Tool();
  Run("tool \"Interior Elevation Marker Tool\"\n");
  EXPECT_NE(Run("interaction\n").find("tool help Sample Mode Text"), std::string::npos);
  Run("tool-move 10 10\ntool-move 20 20\n");
  const auto after = OldDefaults();
  ASSERT_EQ(after.size(), before.size());
  for (size_t i = 0; i < before.size(); ++i) {
    EXPECT_EQ(after[i].real, before[i].real) << i;
    EXPECT_EQ(after[i].boolean, before[i].boolean) << i;
    EXPECT_EQ(after[i].text, before[i].text) << i;
  }
  // Both draws reached the point tool; completion never does.
  EXPECT_EQ(std::count(tool.builtInCalls.begin(), tool.builtInCalls.end(), 103), 2);
  Run("tool-click 40 30\ntool-complete\n");
  EXPECT_EQ(std::count(tool.builtInCalls.begin(), tool.builtInCalls.end(), 104), 0);
  const auto markers = Markers("HRX_ArchInteriorElevation");
  ASSERT_EQ(markers.size(), 1u) << (Log("3485").empty() ? "" : Log("3485").back());
  EXPECT_DOUBLE_EQ(markers[0]->location.x, 40);
  EXPECT_DOUBLE_EQ(markers[0]->location.y, 30);
  // The new type was first defined inside an event the exchange discarded:
  // the marker placed afterwards still has all its parameters.
  EXPECT_NE(Param(*markers[0], u"fDetailNum"), nullptr);
  EXPECT_NE(Param(*markers[0], u"__ControlPoints_Set"), nullptr);
  Run("tool-end\n");
  // A real set-down: the next activation's first draw exchanges again, and
  // again leaves the old type as it was.
  Run("tool \"Interior Elevation Marker Tool\"\ntool-move 5 5\n");
  const auto again = OldDefaults();
  for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(again[i].real, before[i].real) << i;
  Run("tool-end\n");
}

TEST_F(SectionmarkTest, TheStyleFunctionPicksAMarkerResourceByNameTheLastMatchWinning) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / ("sectionmark-" + std::to_string(getpid()));
  ydhost::SetRoots(host, root / "app", root / "user");
  std::filesystem::create_directories(root / "app" / "Standard202");
  std::ofstream(root / "app" / "Standard202" / "markers.txt") << "16\tSquare\n16\tcircle\n16\tCircle\n16\tHexagon\n";
  auto call = [&](const std::string& input) {
    YDFC::ExtensionSupport::YDPluginLibraryArgTable t;
    t.GetArgument(0).SetText(TXString(ydhost::FromUtf8(input)));
    ydhost::ModuleScope scope(host, nullptr);
    EXPECT_TRUE(ydhost::Extensions::Of(host).CallFunction(u"InteriorElevationMarkerStyleDialog", t.GetData()));
    return Utf8(ydhost::FromUtf8(t.GetResult().GetText().GetStdString()));
  };
  // OK on the set-up's choice: the later of the two names equal but for case.
  Run("dialog-script for InteriorElevationMarkerGraphicOptions ok\n");
  EXPECT_EQ(call("CIRCLE"), "Circle");
  // A name of no resource selects the first item. The host lists the
  // document's markers (none here), then the "-" before the library's, so
  // the first item is the "-".
  Run("dialog-script for InteriorElevationMarkerGraphicOptions ok\n");
  EXPECT_EQ(call("Star"), "-");
  // The user's choice (item 4 after the "-"); a cancel answers the input.
  Run("dialog-script for InteriorElevationMarkerGraphicOptions select 4 5; ok\n");
  EXPECT_EQ(call("Square"), "Hexagon");
  Run("dialog-script for InteriorElevationMarkerGraphicOptions select 4 2; ok\n");
  EXPECT_EQ(call("Circle"), "Square");
  Run("dialog-script for InteriorElevationMarkerGraphicOptions cancel\n");
  EXPECT_EQ(call("Star"), "Star");
  std::filesystem::remove_all(root);
}

}  // namespace
