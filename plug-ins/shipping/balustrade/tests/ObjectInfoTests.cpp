// The railing's object-info palette (widgets, their preparation, the two
// buttons and the settings dialog behind them), the tool's presets and the
// angled end cuts of the plan outlines.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>

#include "GZObjectInfo.h"
#include "GZPlanCuts.h"
#include "HostRoutines.h"
#include "IPolygonOperations.h"
#include "ISDK.h"
#include "RailingTestHost.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydhost/Document.h"
#include "ydhost/ParameterStates.h"
#include "ydfc/pluginsupport/ExtensionMessages.h"
#include "ydhost/Extensions.h"
#include "ydhost/Files.h"

namespace {

class ObjectInfoTest : public RailingTest {
 protected:
  void SetUp() override {
    RailingTest::SetUp();
    LoadPlugin();
  }
  // A straight railing of 60 mm square posts drawn as the position dialogs'
  // preview draws it, the entry chosen highlighted, its start cut at the
  // angle.
  KDObjectHandle PreviewRailing(int16_t chosen, double startAngle) {
    KDObjectHandle h = PlaceRailing({{0, 0}, {4000, 0}});
    Regenerate(h, [&](gelaender_zaun& s) {
      s.m_pop_prof_pfosten = 2;
      s.m_et_breite_rechteck_pfosten = 0.06;
      s.m_et_hoehe_rechteck_pfosten = 0.06;
      s.set(GZ_POSTS_IN_PLAN, false);
      s.set(GZ_NO_ATTRIBUTES, true);
      s.set(GZ_HANDRAIL_ENDS_AT_POSTS, false);
      s.m_et_winkel_anfang_anfang_ende = startAngle;
      s.m_d_akt_eintr_liste = chosen;
      s.m_pop_basis_anzeigeart = 1;
    });
    return h;
  }
  KDObjectHandle Railing(const std::string& label, const std::vector<std::pair<double, double>>& pts) {
    KDObjectHandle h = PlaceRailing(pts);
    ydhost::Extensions::Of(*host).named[label] = h;
    return h;
  }
  std::string Run(const std::string& line) {
    sessionOutput.clear();
    Session(line);
    return Output();
  }
  // "widget <id> kind ... shown|hidden" lines of object-info, by id.
  std::map<int, std::string> Widgets(const std::string& label) {
    std::istringstream lines(Run("object-info " + label));
    std::map<int, std::string> out;
    std::string line;
    while (std::getline(lines, line)) {
      int id = 0;
      if (std::sscanf(line.c_str(), "widget %d", &id) == 1) out[id] = line;
    }
    return out;
  }
  static bool Shown(const std::string& line) { return line.find(" shown") != std::string::npos; }
  // A two-point railing drawn with the running tool, which is then set
  // down.
  KDObjectHandle DrawnWithTheTool(const std::string& from, const std::string& to) {
    Session("tool-click " + from);
    Session("tool-click " + to);
    Session("tool-complete as made");
    Session("tool-end");
    return Labelled("made");
  }
  // The default of a parameter of the railing kind.
  static double DefaultOf(const char* parameter) {
    KDObjectHandle format = JD_GetNamedObject(gHostCallBack, TXString("balustrade"));
    EXPECT_NE(format, nullptr);
    if (!format) return -1;
    YDFC::YDObjects::YDRecordFormatObj f(format, YDFC::YDObjects::kRecordKindOrdinary);
    return f.GetFieldReal(TXString(parameter));
  }
  // The parameter widgets that show switched off.
  int DisabledParameters(const std::string& label) {
    int n = 0;
    for (const auto& [id, line] : Widgets(label))
      if (line.find(" for \"") != std::string::npos && line.find(" disabled") != std::string::npos) ++n;
    return n;
  }
  gelaender_zaun Stored(KDObjectHandle h) {
    gelaender_zaun s;
    EXPECT_TRUE(s.read_from_object(h).is_ok());
    return s;
  }
};

TEST_F(ObjectInfoTest, WidgetsInPaletteOrderWithParametersIndented) {
  Railing("r", {{0, 0}, {3000, 0}});
  std::istringstream lines(Run("object-info r"));
  std::string line;
  std::getline(lines, line);
  EXPECT_EQ(line, "object-info r set up: 0");
  std::vector<int> ids;
  std::map<int, std::string> byId;
  while (std::getline(lines, line)) {
    int id = 0;
    ASSERT_EQ(std::sscanf(line.c_str(), "widget %d", &id), 1) << line;
    ids.push_back(id);
    byId[id] = line;
  }
  EXPECT_EQ(ids, (std::vector<int>{16, 1, 2, 3, 17, 5, 4, 6, 18, 7, 8, 9, 10, 11, 19, 20, 12, 21, 13, 14, 15}));
  EXPECT_EQ(byId[16].rfind("widget 16 kind 12 \"Settings...\" level 0", 0), 0u) << byId[16];
  EXPECT_EQ(byId[19].rfind("widget 19 kind 12 \"Positions...\" level 0", 0), 0u) << byId[19];
  EXPECT_EQ(byId[17].rfind("widget 17 kind 100 \"Heights\"", 0), 0u) << byId[17];
  EXPECT_EQ(byId[21].rfind("widget 21 kind 100 \"\"", 0), 0u) << byId[21];
  EXPECT_NE(byId[4].find("for \"Height Rail\" level 1"), std::string::npos) << byId[4];
  EXPECT_NE(byId[15].find("for \"Area\" level 1"), std::string::npos) << byId[15];
  // The kind is set up once: a second look only prepares the widgets.
  EXPECT_EQ(Run("object-info r").find("set up"), std::string::npos);
  const std::string props = Run("type-properties");
  for (const char* set : {"property 3 = 3", "property 7 = 1", "property 8 = 1", "property 11 = 2",
                          "property 12 = 1", "property 18 = 1", "property 81 = 2"})
    EXPECT_NE(props.find(set), std::string::npos) << set << "\n" << props;
}

// Which widgets show, by the settings they depend on.
TEST_F(ObjectInfoTest, WidgetPreparationTable) {
  const struct {
    const char* name;
    void (*edit)(gelaender_zaun&);
    bool closed;
    std::vector<int> shown, hidden;
  } cases[] = {
      {"defaults: posts with a handrail, level", [](gelaender_zaun&) {}, false,
       {6, 4, 18, 19, 8, 9, 20, 12, 1, 16, 21}, {2, 3, 7, 10, 11}},
      {"drawn as a line", [](gelaender_zaun& s) { s.set(GZ_SLOPED, true); }, false, {2, 3}, {}},
      {"closed path", [](gelaender_zaun&) {}, true, {4}, {6}},
      {"post height entered", [](gelaender_zaun& s) { s.m_pop_pfosten_hoehe = 1; }, false, {7}, {4}},
      {"own 3D post symbol", [](gelaender_zaun& s) { s.m_pop_prof_pfosten = 5; }, false, {}, {4, 7}},
      {"no projecting post ends", [](gelaender_zaun& s) { s.set(GZ_POST_OVERHANG, false); }, false, {8}, {9}},
      {"no handrail", [](gelaender_zaun& s) { s.set(GZ_HANDRAIL, false); }, false, {}, {4, 6}},
      {"wall attachments", [](gelaender_zaun& s) { s.m_pop_pfosten_groubbox = 3; }, false,
       {18, 19, 10, 11, 4}, {6, 7, 8, 9, 20, 12}},
      {"no support", [](gelaender_zaun& s) { s.m_pop_pfosten_groubbox = 1; }, false, {4}, {18, 19, 10, 11, 8, 12}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gelaender_zaun s;
    s.set_defaults();
    s.m_pop_pfosten_hoehe = 2;
    s.set(GZ_POST_OVERHANG, true);
    c.edit(s);
    for (int id : c.shown) EXPECT_TRUE(gz_widget_shown(s, uint32_t(id), c.closed)) << id;
    for (int id : c.hidden) EXPECT_FALSE(gz_widget_shown(s, uint32_t(id), c.closed)) << id;
  }
}

// The palette prepared for one railing follows its stored record.
TEST_F(ObjectInfoTest, PreparationReadsTheObjectsRecord) {
  KDObjectHandle h = Railing("r", {{0, 0}, {3000, 0}});
  auto w = Widgets("r");
  ASSERT_EQ(w.size(), 21u);
  EXPECT_FALSE(Shown(w[2]));
  EXPECT_FALSE(Shown(w[10]));
  EXPECT_TRUE(Shown(w[8]));
  Regenerate(h, [](gelaender_zaun& s) {
    s.set(GZ_SLOPED, true);
    s.m_pop_pfosten_groubbox = 3;
  });
  w = Widgets("r");
  EXPECT_TRUE(Shown(w[2]) && Shown(w[3]));
  EXPECT_TRUE(Shown(w[10]) && Shown(w[11]));
  EXPECT_FALSE(Shown(w[8]));
  EXPECT_FALSE(Shown(w[12]));
  EXPECT_TRUE(Shown(w[16]));
}

// The settings button opens the settings dialog on the railing's record;
// OK writes the edited record back and regenerates, Cancel changes nothing.
TEST_F(ObjectInfoTest, SettingsButtonEditsTheRailing) {
  KDObjectHandle h = Railing("r", {{0, 0}, {3000, 0}});
  Session("select r");
  Session("dialog-script for KXRailingSettingsDialogHelpID lbselect 4 1; set 64 1200; ok");
  EXPECT_NE(Run("button r 16").find("answered 0"), std::string::npos) << Output();
  gelaender_zaun s = Stored(h);
  EXPECT_DOUBLE_EQ(s.m_et_hoehe_handlauf, 1.2);
  // The post height follows: the handrail height less the handrail's own.
  EXPECT_NEAR(s.m_hoehe_pfosten, 1.2 - gz_handrail_height(s), 1e-9);
  // Regenerated: the handrail body (first member of the model's first
  // group) now has its top at the new height.
  KDObjectHandle model = JD_NextObject(gHostCallBack, JD_FirstMemberObject(gHostCallBack, h));
  ASSERT_NE(model, nullptr);
  KDObjectHandle rail = JD_FirstMemberObject(gHostCallBack, JD_FirstMemberObject(gHostCallBack, model));
  ASSERT_NE(rail, nullptr);
  WorldCube cube{};
  JD_GetObjectCube(gHostCallBack, rail, &cube);
  EXPECT_NEAR(cube.maxZ, 1200, 1);

  Session("dialog-script for KXRailingSettingsDialogHelpID lbselect 4 1; set 64 2000; cancel");
  EXPECT_NE(Run("button r 16").find("answered -2"), std::string::npos) << Output();
  EXPECT_DOUBLE_EQ(Stored(h).m_et_hoehe_handlauf, 1.2);
  // Other widgets are no buttons.
  EXPECT_NE(Run("button r 5").find("answered 0"), std::string::npos);
}

// With several railings selected and the question answered yes, every one
// takes the dialog's settings but keeps its own heights at the ends.
TEST_F(ObjectInfoTest, SettingsForEverySelectedRailingKeepTheirHeights) {
  KDObjectHandle a = Railing("a", {{0, 0}, {3000, 0}});
  KDObjectHandle b = Railing("b", {{0, 2000}, {3000, 2000}});
  Regenerate(b, [](gelaender_zaun& s) {
    s.set(GZ_SLOPED, true);
    s.m_et_hoehe_1 = 0.3;
    s.m_et_hoehe_2 = 0.6;
  });
  Session("select a b");
  Session("alert-answer 1");
  Session("dialog-script for KXRailingSettingsDialogHelpID lbselect 4 1; set 64 1050; ok");
  EXPECT_NE(Run("button a 16").find("answered 0"), std::string::npos) << Output();
  const gelaender_zaun sa = Stored(a), sb = Stored(b);
  EXPECT_DOUBLE_EQ(sa.m_et_hoehe_handlauf, 1.05);
  EXPECT_DOUBLE_EQ(sb.m_et_hoehe_handlauf, 1.05);
  EXPECT_TRUE(sb.has(GZ_SLOPED));
  EXPECT_FALSE(sa.has(GZ_SLOPED));
  EXPECT_DOUBLE_EQ(sb.m_et_hoehe_1, 0.3);
  EXPECT_DOUBLE_EQ(sb.m_et_hoehe_2, 0.6);
}

// A record a newer version wrote is edited only after the user agreed to
// start from the defaults.
TEST_F(ObjectInfoTest, NewerRecordAsksBeforeEditing) {
  KDObjectHandle h = Railing("r", {{0, 0}, {3000, 0}});
  gelaender_zaun newer = Stored(h);
  newer.m_et_hoehe_handlauf = 1.7;
  ASSERT_TRUE(newer.write_to_object(h, false).is_ok());
  {
    // The stored version (the record's first SHORT) of a later release.
    ft12 t(h);
    ASSERT_TRUE(t.read_tag(h, kGZTag).is_ok());
    ASSERT_TRUE(t.set_sint16(0, 99));
    ASSERT_TRUE(t.write_tag(h, kGZTag).is_ok());
  }
  Session("select r");
  Session("load kxcore");
  Session("kxcore-answer KX_EditNewerPIODialog no");
  EXPECT_NE(Run("button r 16").find("answered -2"), std::string::npos) << Output();
  gelaender_zaun still;
  EXPECT_TRUE(still.read_from_object(h).failed());
  EXPECT_DOUBLE_EQ(still.m_et_hoehe_handlauf, 1.7);

  Session("kxcore-answer KX_EditNewerPIODialog yes");
  Session("dialog-script for KXRailingSettingsDialogHelpID ok");
  EXPECT_NE(Run("button r 16").find("answered 0"), std::string::npos) << Output();
  gelaender_zaun now;
  EXPECT_TRUE(now.read_from_object(h).is_ok());
  EXPECT_DOUBLE_EQ(now.m_et_hoehe_handlauf, 0.9);
}

// ---- presets ----

// A preset chosen in the mode bar gives the next railing its settings; the
// preset symbol brought in to read them goes again.
TEST_F(ObjectInfoTest, PresetFromTheLibraryGivesTheNextRailingItsSettings) {
  KDObjectHandle model = Railing("model", {{0, 0}, {1000, 0}});
  Regenerate(model, [](gelaender_zaun& s) { s.m_et_hoehe_handlauf = 1.35; });
  Session("scene-symbol Tall model");
  const std::filesystem::path folder = ydhost::StandardFolder(*host, 207, false, u"Fences");
  std::filesystem::create_directories(folder);
  Session("library-export Tall " + (folder / "presets.json").string());
  KDObjectHandle def = JD_GetNamedObject(gHostCallBack, TXString("Tall"));
  ASSERT_NE(def, nullptr);
  JD_DeleteObject(gHostCallBack, def, false);
  ASSERT_EQ(JD_GetNamedObject(gHostCallBack, TXString("Tall")), nullptr);

  Session("tool KXRailings");
  const std::string listed = Run("resource-content");
  EXPECT_NE(listed.find("Tall library presets.json"), std::string::npos) << listed;
  Session("resource-content choose 5 Tall");
  Session("tool-click 0 0");
  Session("tool-click 4000 0");
  Session("tool-complete as made");
  Session("tool-end");
  KDObjectHandle made = Labelled("made");
  ASSERT_NE(made, nullptr);
  gelaender_zaun s = Stored(made);
  EXPECT_DOUBLE_EQ(s.m_et_hoehe_handlauf, 1.35);
  EXPECT_EQ(JD_GetNamedObject(gHostCallBack, TXString("Tall")), nullptr);
  // The preset's settings are the user's defaults from now on.
  gelaender_zaun defaults;
  ASSERT_TRUE(defaults.read_settings_file(true).is_ok());
  EXPECT_DOUBLE_EQ(defaults.m_et_hoehe_handlauf, 1.35);
  // And the railing kind's parameter defaults.
  EXPECT_DOUBLE_EQ(DefaultOf("Height Rail"), 1350);
}

// The host lists the document's symbols before the library's, so a symbol
// of the chosen name that the document holds is the preset, though no
// library lists it: its railing's settings are taken, and it stays.
TEST_F(ObjectInfoTest, ASymbolOfThePresetsNameInTheDocumentIsThePreset) {
  KDObjectHandle model = Railing("model", {{0, 0}, {1000, 0}});
  Regenerate(model, [](gelaender_zaun& s) { s.m_et_hoehe_handlauf = 1.35; });
  Session("scene-symbol Tall model");
  ASSERT_NE(JD_GetNamedObject(gHostCallBack, TXString("Tall")), nullptr);
  Session("tool KXRailings");
  Session("resource-content choose 5 Tall");
  Session("tool-click 0 3000");
  Session("tool-click 4000 3000");
  Session("tool-complete as made");
  Session("tool-end");
  KDObjectHandle made = Labelled("made");
  ASSERT_NE(made, nullptr);
  EXPECT_DOUBLE_EQ(Stored(made).m_et_hoehe_handlauf, 1.35);
  EXPECT_NE(JD_GetNamedObject(gHostCallBack, TXString("Tall")), nullptr);
}

// A record a newer version wrote cannot be written back, so its railing's
// parameters are switched off; other railings keep theirs.
TEST_F(ObjectInfoTest, NewerRecordSwitchesItsParametersOff) {
  KDObjectHandle h = Railing("r", {{0, 0}, {3000, 0}});
  Railing("other", {{0, 2000}, {3000, 2000}});
  EXPECT_EQ(DisabledParameters("r"), 0);
  {
    ft12 t(h);
    ASSERT_TRUE(t.read_tag(h, kGZTag).is_ok());
    ASSERT_TRUE(t.set_sint16(0, 99));
    ASSERT_TRUE(t.write_tag(h, kGZTag).is_ok());
  }
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Recalculate(h);
  }
  EXPECT_EQ(DisabledParameters("r"), 15);
  EXPECT_EQ(DisabledParameters("other"), 0);
  const ydhost::ObjectId id = ydhost::Document::IdOf(h);
  for (int16_t field = 1; field <= 15; ++field) EXPECT_FALSE(ydhost::ParameterEnabled(host->Doc(), id, field)) << field;
}

// Editing a railing tells the host before the change (then records it for
// undo) and redraws once it was regenerated.
TEST_F(ObjectInfoTest, EditingAnnouncesTheChangeAndRedraws) {
  Railing("r", {{0, 0}, {3000, 0}});
  Session("select r");
  Session("dialog-script for KXRailingSettingsDialogHelpID lbselect 4 1; set 64 1200; ok");
  host->Log().Clear();
  EXPECT_NE(Run("button r 16").find("answered 0"), std::string::npos) << Output();
  std::vector<std::string> calls;
  for (const auto& r : host->Log().Records())
    for (const char* name : {"MarkObjectForUpdate", "RecordObjectBeforeChange", "ResetObject", "RedrawAll"})
      if (r.name == std::string("ISDK::") + name) calls.push_back(name);
  // The dialog's preview regenerates its own railings first (their swept
  // parts are marked too); the railing edited is announced right before it
  // is recorded for undo, the first record of the log.
  const auto record = std::find(calls.begin(), calls.end(), std::string("RecordObjectBeforeChange"));
  ASSERT_NE(record, calls.end());
  ASSERT_NE(record, calls.begin());
  calls.erase(calls.begin(), record - 1);
  ASSERT_GE(calls.size(), 4u);
  EXPECT_EQ(calls[0], "MarkObjectForUpdate");
  EXPECT_EQ(calls[1], "RecordObjectBeforeChange");
  const auto reset = std::find(calls.rbegin(), calls.rend(), std::string("ResetObject"));
  ASSERT_NE(reset, calls.rend());
  EXPECT_NE(std::find(calls.rbegin(), reset, std::string("RedrawAll")), reset);
  EXPECT_EQ(calls.back(), "RedrawAll");
}

// The options button runs the settings dialog on the tool's settings.
TEST_F(ObjectInfoTest, OptionsDialogChangesTheToolsSettings) {
  Session("tool KXRailings");
  Session("dialog-script for KXRailingSettingsDialogHelpID lbselect 4 1; set 64 1150; ok");
  Session("modebar click 4");
  // New railings take them as their parameters' defaults.
  EXPECT_DOUBLE_EQ(DefaultOf("Height Rail"), 1150);
  gelaender_zaun defaults;
  defaults.set_defaults();
  EXPECT_NEAR(DefaultOf("Height Posts"), 1150 - 1000 * gz_handrail_height(defaults), 1e-6);
  Session("tool-click 0 0");
  Session("tool-click 3000 0");
  Session("tool-complete as made");
  Session("tool-end");
  ASSERT_NE(Labelled("made"), nullptr);
  EXPECT_DOUBLE_EQ(Stored(Labelled("made")).m_et_hoehe_handlauf, 1.15);
}

// A railing picked up with the tool gives the tool its settings, which are
// the user's defaults from then on.
TEST_F(ObjectInfoTest, ToolTakesTheSettingsOfARailingItIsGiven) {
  KDObjectHandle model = Railing("model", {{0, 0}, {1000, 0}});
  Regenerate(model, [](gelaender_zaun& s) { s.m_et_hoehe_handlauf = 1.25; });
  Session("tool KXRailings");
  {
    Yardlow::Extension::ToolInitByObjectMessage init(116);
    init.fObject = model;
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Tool().Send(init);
  }
  gelaender_zaun defaults;
  ASSERT_TRUE(defaults.read_settings_file(true).is_ok());
  EXPECT_DOUBLE_EQ(defaults.m_et_hoehe_handlauf, 1.25);
  ASSERT_NE(DrawnWithTheTool("0 2000", "3000 2000"), nullptr);
  EXPECT_DOUBLE_EQ(Stored(Labelled("made")).m_et_hoehe_handlauf, 1.25);
}

// A railing drawn as a polyline leaves the user's defaults drawn as
// polylines too.
TEST_F(ObjectInfoTest, APolylineRailingClearsTheLineModeOfTheDefaults) {
  gelaender_zaun line;
  line.set_defaults();
  line.set(GZ_SLOPED, true);
  line.m_et_hoehe_handlauf = 1.1;
  ASSERT_TRUE(line.write_settings_file().is_ok());
  Session("tool KXRailings");
  ASSERT_NE(DrawnWithTheTool("0 0", "3000 0"), nullptr);
  gelaender_zaun defaults;
  ASSERT_TRUE(defaults.read_settings_file(true).is_ok());
  EXPECT_FALSE(defaults.has(GZ_SLOPED));
  EXPECT_DOUBLE_EQ(defaults.m_et_hoehe_handlauf, 1.1);  // the rest stays
  EXPECT_FALSE(Stored(Labelled("made")).has(GZ_SLOPED));
}

// The tool's railing set to go into the active class goes into the class
// active when it is drawn, and keeps that class by name.
TEST_F(ObjectInfoTest, ANewRailingGoesIntoTheActiveClass) {
  const int32_t fences = JD_GetClassByName(gHostCallBack, TXString("Fences"));
  ASSERT_GT(fences, 1);
  JD_SetActiveClass(gHostCallBack, fences);
  Session("tool KXRailings");
  KDObjectHandle made = DrawnWithTheTool("0 0", "3000 0");
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(JD_GetObjectClass(gHostCallBack, made), fences);
  const gelaender_zaun s = Stored(made);
  EXPECT_TRUE(s.kk.get_name().Equal(TXString("Fences")));
  EXPECT_FALSE(s.kk.flags() & klassenkram14::kActiveChosen);
}

// ---- angled end cuts ----

double Area(const std::vector<WorldPt>& v) { return std::fabs(RingArea(v)); }

TEST_F(ObjectInfoTest, HostSubtractionAnswersThePiecesOutsideTheClip) {
  auto query = [](const YDIID& id) {
    void* out = nullptr;
    EXPECT_EQ(JD_YDQueryInterface(id, &out), 0);
    return out;
  };
  auto* sub = static_cast<IPolygonSubtraction*>(query(IID_IPolygonSubtraction));
  auto* pieces = static_cast<IPolygonCollection*>(query(IID_IPolygonCollection));
  auto* a = static_cast<IPolygonDefinition*>(query(IID_IPolygonDefinition));
  auto* b = static_cast<IPolygonDefinition*>(query(IID_IPolygonDefinition));
  ASSERT_TRUE(sub && pieces && a && b);
  for (WorldPt p : {P(0, 0), P(100, 0), P(100, 100), P(0, 100)}) a->AddVertex(p, 0);
  // A bar across the middle splits the square in two.
  for (WorldPt p : {P(-10, 40), P(110, 40), P(110, 60), P(-10, 60)}) b->AddVertex(p, 0);
  ASSERT_EQ(sub->Subtract(a, b, pieces), 0);
  ASSERT_EQ(pieces->GetCount(), 2u);
  double total = 0;
  for (uint32_t i = 0; i < 2; ++i) {
    IPolygonDefinition* piece = pieces->GetPolygon(i);
    uint32_t n = 0;
    piece->GetVertexCount(&n);
    std::vector<WorldPt> v(n);
    for (uint32_t k = 0; k < n; ++k) piece->GetVertex(k, &v[k]);
    EXPECT_NEAR(Area(v), 4000, 1e-6);
    total += Area(v);
    piece->Release();
  }
  EXPECT_NEAR(total, 8000, 1e-6);
  EXPECT_EQ(pieces->GetPolygon(2), nullptr);
  // Missing arguments fail and leave nothing.
  EXPECT_NE(sub->Subtract(a, nullptr, pieces), 0);
  EXPECT_EQ(pieces->GetCount(), 0u);
  for (IYDUnknown* u : {static_cast<IYDUnknown*>(sub), static_cast<IYDUnknown*>(pieces),
                        static_cast<IYDUnknown*>(a), static_cast<IYDUnknown*>(b)})
    u->Release();
}

TEST_F(ObjectInfoTest, CutShapeDoublesAbove75Degrees) {
  gelaender_zaun s;
  s.set_defaults();
  s.m_pop_handlauf_profil = 1;
  s.m_et_durchmesser_rund_handlauf = 0.05;
  EXPECT_DOUBLE_EQ(gz_cut_shape_size(s, 30), 100);
  EXPECT_DOUBLE_EQ(gz_cut_shape_size(s, 75), 100);
  EXPECT_DOUBLE_EQ(gz_cut_shape_size(s, 75.5), 200);
}

// Where a band is cut: never at an angle of 0, never on a closed path, and
// not where the band stops at a post that is not there.
TEST_F(ObjectInfoTest, BandCutDecisionTable) {
  const struct {
    const char* name;
    bool handrail, closed;
    int16_t support;
    int32_t on, off;
    double start, end;
    bool cutStart, cutEnd;
  } cases[] = {
      {"angles", true, false, 2, 0, GZ_HANDRAIL_ENDS_AT_POSTS, 30, 20, true, true},
      {"start angle 0", true, false, 2, 0, GZ_HANDRAIL_ENDS_AT_POSTS, 0, 20, false, true},
      {"closed", true, true, 2, 0, GZ_HANDRAIL_ENDS_AT_POSTS, 30, 20, false, false},
      {"handrail at missing end posts", true, false, 2, GZ_HANDRAIL_ENDS_AT_POSTS,
       GZ_INFILL_ENDS_AT_POSTS | GZ_POST_AT_START | GZ_POST_AT_END, 30, 20, false, false},
      {"handrail at the end post only", true, false, 2, GZ_HANDRAIL_ENDS_AT_POSTS | GZ_POST_AT_END,
       GZ_INFILL_ENDS_AT_POSTS | GZ_POST_AT_START, 30, 20, false, true},
      {"handrail and infill at posts", true, false, 2, GZ_HANDRAIL_ENDS_AT_POSTS | GZ_INFILL_ENDS_AT_POSTS,
       GZ_POST_AT_START | GZ_POST_AT_END, 30, 20, true, true},
      {"handrail at posts without posts", true, false, 3, GZ_HANDRAIL_ENDS_AT_POSTS,
       GZ_INFILL_ENDS_AT_POSTS | GZ_POST_AT_START, 30, 20, true, true},
      {"infill at missing posts", false, false, 3, GZ_INFILL_ENDS_AT_POSTS,
       GZ_HANDRAIL_ENDS_AT_POSTS | GZ_POST_AT_START | GZ_POST_AT_END, 30, 20, false, false},
      {"infill at posts with the handrail", false, false, 2, GZ_INFILL_ENDS_AT_POSTS | GZ_HANDRAIL_ENDS_AT_POSTS,
       GZ_POST_AT_START, 30, 20, true, true},
      {"infill at the start post", false, false, 2, GZ_INFILL_ENDS_AT_POSTS | GZ_POST_AT_START,
       GZ_HANDRAIL_ENDS_AT_POSTS | GZ_POST_AT_END, 30, 20, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    gelaender_zaun s;
    s.set_defaults();
    s.m_pop_pfosten_groubbox = c.support;
    s.flags = (s.flags | c.on) & ~c.off;
    s.m_et_winkel_anfang_anfang_ende = c.start;
    s.m_et_winkel_ende_anfang_ende = c.end;
    gz_end_cuts cuts;
    gz_band_cut_decision(s, c.handrail, c.closed, cuts);
    EXPECT_EQ(cuts.start, c.cutStart);
    EXPECT_EQ(cuts.end, c.cutEnd);
  }
}

// The plan's handrail band of an open railing cut at its start by 30
// degrees: a slanted end through the start point, the band's area that of
// its length and width.
TEST_F(ObjectInfoTest, PlanBandIsCutAtTheAngle) {
  const struct {
    double start, end;
    double left, right;  // expected extent in x
  } cases[] = {
      {0, 0, 0, 4000},
      {30, 0, -25 * std::tan(30 * M_PI / 180), 4000},
      {0, 45, 0, 4000 + 25},
      {60, 60, -25 * std::tan(60 * M_PI / 180), 4000 + 25 * std::tan(60 * M_PI / 180)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    SCOPED_TRACE(c.end);
    KDObjectHandle h = PlaceRailing({{0, 0}, {4000, 0}});
    Regenerate(h, [&](gelaender_zaun& s) {
      s.m_pop_handlauf_profil = 1;
      s.m_et_durchmesser_rund_handlauf = 0.05;
      s.set(GZ_HANDRAIL_ENDS_AT_POSTS, false);
      s.m_et_winkel_anfang_anfang_ende = c.start;
      s.m_et_winkel_ende_anfang_ende = c.end;
      s.m_pop_basis_anzeigeart = 1;
    });
    KDObjectHandle group = JD_FirstMemberObject(gHostCallBack, JD_FirstMemberObject(gHostCallBack, h));
    ASSERT_NE(group, nullptr);
    KDObjectHandle band = JD_FirstMemberObject(gHostCallBack, group);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(JD_NextObject(gHostCallBack, band), nullptr);
    const std::vector<WorldPt> v = Vertices(band);
    double left = 1e300, right = -1e300;
    for (const WorldPt& p : v) left = std::min(left, p.x), right = std::max(right, p.x);
    EXPECT_NEAR(left, c.left, 0.01);
    EXPECT_NEAR(right, c.right, 0.01);
    EXPECT_NEAR(Area(v), 4000 * 50, 4000 * 50 * 1e-6);
  }
}

// In the position dialogs' preview every post is drawn and the chosen one
// stands out: solid, in the preview's red pen and fill, twice its size
// about its centre; every symbol lies on planar reference 0.
// The preview's red, as a colour index.
int16_t PreviewRed() {
  farbkram14 red;
  red.init_fill();
  kx_set_color_from_rgb(red, 65535, 16383, 16383);
  return red.FC;
}

TEST_F(ObjectInfoTest, ThePreviewHighlightsItsChosenPost) {
  KDObjectHandle h = PreviewRailing(2, 0);
  tag_positionen_class posts;
  ASSERT_TRUE(posts.read_from_object(h).is_ok());
  ASSERT_GE(posts.count(), 4);
  KDObjectHandle plan = JD_FirstMemberObject(gHostCallBack, h);
  std::vector<KDObjectHandle> squares;
  for (KDObjectHandle g = JD_FirstMemberObject(gHostCallBack, plan); g; g = JD_NextObject(gHostCallBack, g))
    for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, g); m; m = JD_NextObject(gHostCallBack, m))
      if (gSDK->GetObjectType(m) == 5 && Vertices(m).size() == 4) squares.push_back(m);
  ASSERT_EQ(squares.size(), size_t(posts.count()));
  for (size_t i = 0; i < squares.size(); ++i) {
    SCOPED_TRACE(i);
    WorldRect box{};
    ASSERT_TRUE(JD_GetObjectBounds(gHostCallBack, squares[i], &box));
    const double size = i == 2 ? 120 : 60;
    EXPECT_NEAR(box.right - box.left, size, 1e-6);
    EXPECT_NEAR(box.top - box.bottom, size, 1e-6);
    EXPECT_NEAR((box.left + box.right) / 2, posts.at(int(i))->m_position_pkt.x, 1e-6);
    EXPECT_EQ(gSDK->GetPlanarRef(squares[i]), 0);
    farbkram14 fill;
    fill.init_fill();
    const bool ownOnly = true;
    fill.read_fill(gHostCallBack, squares[i], &ownOnly);
    EXPECT_EQ(fill.FC == PreviewRed(), i == 2);
    if (i == 2) EXPECT_EQ(gSDK->GetFillPattern(squares[i]), 1);
  }
}

// A highlighted end post cut at an angled start keeps its highlight: the
// cut piece is the post's own copy.
TEST_F(ObjectInfoTest, ACutEndPostKeepsItsHighlight) {
  KDObjectHandle h = PreviewRailing(0, 45);
  tag_positionen_class posts;
  ASSERT_TRUE(posts.read_from_object(h).is_ok());
  ASSERT_GE(posts.count(), 2);
  const WorldPt first = posts.at(0)->m_position_pkt;
  int cut = 0;
  KDObjectHandle plan = JD_FirstMemberObject(gHostCallBack, h);
  for (KDObjectHandle g = JD_FirstMemberObject(gHostCallBack, plan); g; g = JD_NextObject(gHostCallBack, g))
    for (KDObjectHandle m = JD_FirstMemberObject(gHostCallBack, g); m; m = JD_NextObject(gHostCallBack, m)) {
      WorldRect box{};
      if (gSDK->GetObjectType(m) != 5 || !JD_GetObjectBounds(gHostCallBack, m, &box)) continue;
      if (box.right - box.left > 200 || first.x < box.left || first.x > box.right) continue;
      // The post, twice its size, lost its corner beyond the cut.
      EXPECT_NE(Vertices(m).size(), 4u);
      farbkram14 fill;
      fill.init_fill();
      const bool ownOnly = true;
      fill.read_fill(gHostCallBack, m, &ownOnly);
      EXPECT_EQ(fill.FC, PreviewRed());
      ++cut;
    }
  EXPECT_EQ(cut, 1);
}

// The end posts are cut with the band; a closed railing is never cut.
TEST_F(ObjectInfoTest, EndPostsAreCutAndClosedPathsAreNot) {
  KDObjectHandle h = PlaceRailing({{0, 0}, {4000, 0}});
  Regenerate(h, [](gelaender_zaun& s) {
    s.m_pop_prof_pfosten = 2;
    s.m_et_breite_rechteck_pfosten = 0.06;
    s.m_et_hoehe_rechteck_pfosten = 0.06;
    s.set(GZ_HANDRAIL_ENDS_AT_POSTS, false);
    s.m_et_winkel_anfang_anfang_ende = 45;
    s.m_pop_basis_anzeigeart = 1;
  });
  tag_positionen_class posts;
  ASSERT_TRUE(posts.read_from_object(h).is_ok());
  ASSERT_GE(posts.count(), 2);
  const double c = posts.at(0)->m_position_pkt.x;
  ASSERT_NEAR(posts.at(0)->m_position_pkt.y, 0, 1e-9);
  ASSERT_LT(c, 30);
  // The first post (a 60 mm square about (c, 0)) loses what lies beyond the
  // 45-degree line through the start point (y > x); the others stay whole.
  KDObjectHandle plan = JD_FirstMemberObject(gHostCallBack, h);
  KDObjectHandle postsGroup = nullptr;
  for (KDObjectHandle g = JD_FirstMemberObject(gHostCallBack, plan); g; g = JD_NextObject(gHostCallBack, g)) {
    KDObjectHandle first = JD_FirstMemberObject(gHostCallBack, g);
    if (first && Vertices(first).size() >= 3 && Area(Vertices(first)) < 4000) postsGroup = g;
  }
  ASSERT_NE(postsGroup, nullptr);
  std::vector<double> areas;
  for (KDObjectHandle p = JD_FirstMemberObject(gHostCallBack, postsGroup); p; p = JD_NextObject(gHostCallBack, p))
    areas.push_back(Area(Vertices(p)));
  ASSERT_EQ(int(areas.size()), posts.count());
  const double removed = 450 - (30 * (c - 30) - (c - 30) * (c - 30) / 2);
  EXPECT_NEAR(areas.front(), 3600 - removed, 1e-3);
  for (size_t i = 1; i < areas.size(); ++i) EXPECT_NEAR(areas[i], 3600, 1e-6) << i;

  KDObjectHandle ring = PlaceRailing({{0, 0}, {3000, 0}, {3000, 3000}}, true);
  Regenerate(ring, [](gelaender_zaun& s) {
    s.m_et_winkel_anfang_anfang_ende = 45;
    s.m_et_winkel_ende_anfang_ende = 45;
    s.m_pop_basis_anzeigeart = 1;
  });
  KDObjectHandle band = JD_FirstMemberObject(gHostCallBack, JD_FirstMemberObject(gHostCallBack, JD_FirstMemberObject(gHostCallBack, ring)));
  ASSERT_NE(band, nullptr);
  EXPECT_EQ(Vertices(band).size(), 3u);
}


// The symbols a railing draws from are kept in its profile group, once each.
TEST_F(ObjectInfoTest, DrawnSymbolsAreKeptInTheProfileGroup) {
  auto section = [](const char* name, double w) {
    KDObjectHandle def = JD_CreateSymbolDefinition(gHostCallBack, TXString(name));
    KDObjectHandle p = JD_CreatePolygon(gHostCallBack);
    for (WorldPt q : {P(-w / 2, -w / 2), P(w / 2, -w / 2), P(w / 2, w / 2), P(-w / 2, w / 2)})
      JD_AddPolyVertex(gHostCallBack, p, q, 0, 0, true);
    JD_SetPolyClosed(gHostCallBack, p, true);
    JD_AddObjectToContainer(gHostCallBack, p, def);
    return def;
  };
  KDObjectHandle rail = section("Rail section", 40);
  KDObjectHandle post = section("Post section", 60);
  KDObjectHandle h = PlaceRailing({{0, 0}, {3000, 0}});
  auto kept = [&](KDObjectHandle of) {
    std::vector<KDObjectHandle> defs;
    // The first instance may be the profile group itself.
    KDObjectHandle group = JD_GetCustomObjectProfileGroup(gHostCallBack, of);
    if (group && YDFC::YDObjects::YDObject(group).GetType() == 15) defs.push_back(JD_GetDefinition(gHostCallBack, group));
    for (KDObjectHandle m = group ? JD_FirstMemberObject(gHostCallBack, group) : nullptr; m;
         m = JD_NextObject(gHostCallBack, m))
      if (YDFC::YDObjects::YDObject(m).GetType() == 15) defs.push_back(JD_GetDefinition(gHostCallBack, m));
    return defs;
  };
  EXPECT_TRUE(kept(h).empty());
  for (int round = 0; round < 2; ++round) {
    Regenerate(h, [](gelaender_zaun& s) {
      s.m_pop_handlauf_profil = 4;
      s.m_str_pop_sym_profil_handlauf = TXString("Rail section");
      s.m_pop_prof_pfosten = 4;
      s.m_str_pop_sym_profil_pfosten = TXString("Post section");
    });
    EXPECT_EQ(kept(h), (std::vector<KDObjectHandle>{rail, post})) << round;
  }
  // A copy of the railing carries a profile group of its own with the same
  // symbols.
  KDObjectHandle copy = JD_DuplicateObject(gHostCallBack, h);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(JD_GetCustomObjectProfileGroup(gHostCallBack, copy), JD_GetCustomObjectProfileGroup(gHostCallBack, h));
  EXPECT_EQ(kept(copy), (std::vector<KDObjectHandle>{rail, post}));
}

// The own 3D post symbol travels with the railing as well, whether or not
// the plan shows the posts.
TEST_F(ObjectInfoTest, AnOwn3DPostSymbolIsKeptInTheProfileGroup) {
  KDObjectHandle def = JD_CreateSymbolDefinition(gHostCallBack, TXString("Post block"));
  KDObjectHandle block = JD_CreateExtrude(gHostCallBack, 0, 900);
  KDObjectHandle foot = JD_CreatePolygon(gHostCallBack);
  for (WorldPt q : {P(-30, -30), P(30, -30), P(30, 30), P(-30, 30)}) JD_AddPolyVertex(gHostCallBack, foot, q, 0, 0, true);
  JD_SetPolyClosed(gHostCallBack, foot, true);
  JD_AddObjectToContainer(gHostCallBack, foot, block);
  JD_AddObjectToContainer(gHostCallBack, block, def);
  for (bool inPlan : {true, false}) {
    SCOPED_TRACE(inPlan);
    KDObjectHandle h = PlaceRailing({{0, 0}, {3000, 0}});
    Regenerate(h, [&](gelaender_zaun& s) {
      s.m_pop_prof_pfosten = 5;
      s.m_str_pop_sym_3D_symbol_eigen_pfosten = TXString("Post block");
      s.set(GZ_POSTS_IN_PLAN, inPlan);
      s.set(GZ_POST_ENDS_IN_PLAN, inPlan);
    });
    std::vector<KDObjectHandle> defs;
    KDObjectHandle group = JD_GetCustomObjectProfileGroup(gHostCallBack, h);
    if (group && YDFC::YDObjects::YDObject(group).GetType() == 15) defs.push_back(JD_GetDefinition(gHostCallBack, group));
    for (KDObjectHandle m = group ? JD_FirstMemberObject(gHostCallBack, group) : nullptr; m;
         m = JD_NextObject(gHostCallBack, m))
      if (YDFC::YDObjects::YDObject(m).GetType() == 15) defs.push_back(JD_GetDefinition(gHostCallBack, m));
    EXPECT_EQ(defs, (std::vector<KDObjectHandle>{def}));
  }
}

}  // namespace
