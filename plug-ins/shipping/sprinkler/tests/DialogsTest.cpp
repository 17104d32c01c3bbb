// The settings, custom-unit and size-pipes dialogs driven by the host's
// scripted user: what they show from the units service, how the controls
// move the copy, and what OK, Cancel and Reset leave in the service.
#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "SprinklerFixture.h"
#include "Win32Text.h"
#include "data/IrrigationUnits.h"
#include "data/ParamDefs.h"
#include "menu/IrrigationMenu.h"
#include "ui/DlgCustomUnits.h"
#include "ui/DlgIrrigationSettings.h"
#include "ui/DlgSizePipes.h"
#include "ydhost/Files.h"
#include "ydhost/Session.h"
#include "ydhost/UI.h"

namespace {

using namespace Irrigation;
using UI::CDlgIrrigationSettings;

class DialogsTest : public SprinklerTest {
 protected:
  void SetUp() override {
    catalogues = true;
    SprinklerTest::SetUp();
    AsModule([&] { Units().GetMaxPressVariation(); });  // the document's copy in place
  }
  ydhost::UIModel& Model() { return ydhost::UIModel::Of(*host); }
  // Queues a script for the dialog named: a look at the dialog first (when
  // given), the steps, then another look (when given).
  void Script(const std::string& name, const std::string& steps,
              std::function<void(ydhost::UIDialog&)> before = {}, std::function<void(ydhost::UIDialog&)> after = {},
              const std::string& more = {}) {
    ydhost::UIDialogScript script;
    script.match = name;
    auto call = [](std::function<void(ydhost::UIDialog&)> f) {
      ydhost::UIStep s;
      s.verb = "call";
      s.call = std::move(f);
      return s;
    };
    auto parse = [&](const std::string& text) {
      std::vector<ydhost::UIStep> parsed;
      std::string error;
      EXPECT_TRUE(ydhost::UIModel::ParseSteps(text, parsed, &error)) << error;
      for (auto& s : parsed) script.steps.push_back(std::move(s));
    };
    if (before) script.steps.push_back(call(before));
    parse(steps);
    if (after) script.steps.push_back(call(after));
    if (!more.empty()) parse(more);
    Model().QueueScript(std::move(script));
  }
  ydhost::UIControl& Control(ydhost::UIDialog& d, int32_t id) { return *Model().Control(d.id, id); }
  std::string Choice(ydhost::UIDialog& d, int32_t id) {
    ydhost::UIControl& c = Control(d, id);
    const int16_t i = c.SelectedChoice();
    return i < 0 || size_t(i) >= c.choices.size() ? std::string() : ydhost::ToUtf8(c.choices[size_t(i)]);
  }
  int Say(const std::string& line) {
    std::ostringstream out;
    ydhost::Session session(*host, out, "", "");
    return session.RunLine(line);
  }
  // Runs the settings dialog as the menu does.
  bool RunSettings() {
    return AsModule([] { return UI::RunIrrigationSettings(); });
  }
};

// Opening with a custom factor of 2 against a first unit of factor 1 shows
// 2 and 0.5; typing 4 moves row B to 0.25 at once; a unit of factor 10 in
// row A turns 4 into 0.4 and leaves row B. Either row gives the factor back.
TEST_F(DialogsTest, CustomUnitRowsMoveInStep) {
  Data::CUnitGroup group;
  group.kind = 7;
  for (auto [name, factor] : {std::pair{"kPa", 1.0}, std::pair{"hPa", 10.0}, std::pair{"bar", 0.01}}) {
    Data::CUnitDef u;
    u.name = TXString(name);
    u.unitsPerX = factor;
    group.units.push_back(u);
  }
  Data::CUnitDef custom;
  custom.name = TXString("mine");
  custom.unitsPerX = 2;
  custom.isCustom = true;
  group.units.push_back(custom);
  struct Case {
    std::string steps;
    double a, b, factor;
  } cases[] = {
      {"", 2, 0.5, 2},
      {"set 8 4", 4, 0.25, 4},
      {"set 8 4; select 10 1", 0.4, 0.25, 0.04},
      {"click 11; set 13 0.5", 2, 0.5, 2},
      {"set 8 0", 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::string> items;
    std::string title;
    Script("CustomUnits", c.steps, [&](ydhost::UIDialog& d) {
      for (const auto& t : Control(d, 10).choices) items.push_back(ydhost::ToUtf8(t));
      title = ydhost::ToUtf8(d.title);
    }, {}, "ok");
    AsModule([&] {
      UI::CDlgCustomUnits dialog(group, custom);
      ASSERT_EQ(dialog.RunDialogLayout(TXString("CustomUnits")), 1);
      EXPECT_NEAR(dialog.GetValueA(), c.a, 1e-12) << c.steps;
      EXPECT_NEAR(dialog.GetValueB(), c.b, 1e-12) << c.steps;
      Data::CUnitDef out = custom;
      out.metric = true;
      dialog.GetResult(out);
      EXPECT_NEAR(out.unitsPerX, c.factor, 1e-12) << c.steps;
      EXPECT_FALSE(out.metric);
      EXPECT_EQ(out.name, TXString("mine"));
    });
    // The custom unit is no choice of its own rows.
    EXPECT_EQ(items, (std::vector<std::string>{"kPa", "hPa", "bar"}));
    EXPECT_EQ(title, "Custom Pressure Unit");
  }
}

// Angle precisions map to the pull-down and back: -2 opens on the
// degree-minute-second form, 4 on the eighth item; "-" (3) is stored as 3.
TEST_F(DialogsTest, AnglePrecisionMapsBothWays) {
  struct Case {
    int32_t stored;
    int16_t index;
    std::string text;
  } cases[] = {{-2, 2, "0°0'0''"}, {4, 7, "0.0000"}, {-1, 1, "0°0'"}};
  for (const Case& c : cases) {
    AsModule([&] { Units().SetPrecision(Data::kUnitAngleDeg, c.stored); });
    int16_t shown = -9;
    std::string text;
    Script("IrrigationSettings", "ok", [&](ydhost::UIDialog& d) {
      shown = Control(d, 21).SelectedChoice();
      text = Choice(d, 21);
    });
    ASSERT_TRUE(RunSettings());
    EXPECT_EQ(shown, c.index);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(AsModule([&] { return Units().GetPrecision(Data::kUnitAngleDeg); }), c.stored);
  }
  Script("IrrigationSettings", "select 21 3; ok");
  ASSERT_TRUE(RunSettings());
  EXPECT_EQ(AsModule([&] { return Units().GetPrecision(Data::kUnitAngleDeg); }), 3);
}

// The precision pull-downs hold 1, 0.1, … 0.0000000001, the i-th with i
// decimals, in the host's number format: its decimal separator is the
// user's. The stored precision is the selected item.
TEST_F(DialogsTest, PrecisionItemsAreTheHostsNumbersWithItsSeparator) {
  const std::string saved = YDWin32::UserLocale();
  for (auto [locale, separator] : {std::pair{"en_US", "."}, std::pair{"de_DE", ","}}) {
    YDWin32::SetUserLocale(locale);
    AsModule([&] { Units().SetPrecision(Data::kUnitFlow, 3); });
    std::vector<std::string> expected{"1"};
    for (int i = 1; i <= 10; ++i) expected.push_back("0" + std::string(separator) + std::string(size_t(i - 1), '0') + "1");
    std::map<int32_t, std::vector<std::string>> items;
    int16_t flowChoice = -1;
    Script("IrrigationSettings", "cancel", [&](ydhost::UIDialog& d) {
      for (int32_t id : {12, 18, 28, 34, 40})
        for (const auto& t : Control(d, id).choices) items[id].push_back(ydhost::ToUtf8(t));
      flowChoice = Control(d, 34).SelectedChoice();
    });
    EXPECT_FALSE(RunSettings());
    for (const auto& [id, texts] : items) EXPECT_EQ(texts, expected) << locale << " control " << id;
    EXPECT_EQ(items.size(), 5u);
    EXPECT_EQ(flowChoice, 3) << locale;
  }
  YDWin32::SetUserLocale(saved.c_str());
}

// A custom-unit button is enabled only while its kind's custom unit is
// chosen; choosing it enables the button at once.
TEST_F(DialogsTest, CustomUnitButtonFollowsTheUnitChoice) {
  AsModule([&] { Units().SetSizeUnit(0); });
  bool before = true, after = false;
  Script(
      "IrrigationSettings", "select 9 3", [&](ydhost::UIDialog& d) { before = Control(d, 10).enabled; },
      [&](ydhost::UIDialog& d) { after = Control(d, 10).enabled; }, "cancel");
  EXPECT_FALSE(RunSettings());
  EXPECT_FALSE(before);
  EXPECT_TRUE(after);
  // Cancel left the service's unit alone.
  EXPECT_EQ(AsModule([&] {
              int32_t u = -1;
              Units().GetSizeUnit(u);
              return u;
            }),
            0);
}

// The sizing list shows every catalogue size, marked when the stored list
// is empty; all marked stores an empty list again, one cleared stores the
// others, none marked stores an empty list. The pipe type's own sizes carry
// the availability mark.
TEST_F(DialogsTest, SizingListMarksBecomeTheStoredList) {
  auto setMain = [&](std::vector<double> list) {
    AsModule([&] {
      Data::CPipeDef def = Units().GetMainLineDef();
      def.sizingList = list;
      def.pipeType = TXString("PVC Class 200");
      Units().SetMainLineDef(def);
    });
  };
  auto storedMain = [&] { return AsModule([&] { return Units().GetMainLineDef().sizingList; }); };
  setMain({});
  std::vector<int16_t> images;
  std::vector<std::string> available;
  int32_t check = -2;
  Script("IrrigationSettings", "ok", [&](ydhost::UIDialog& d) {
    const ydhost::UIListBrowser* list = Model().List(d.id, 60);
    for (const auto& row : list->rows) {
      images.push_back(row.cells[0].image);
      available.push_back(ydhost::ToUtf8(row.cells[2].text));
    }
    check = list->columns[0].dataItems.size() == 2 ? list->columns[0].dataItems[1].value1 : -3;
  });
  ASSERT_TRUE(RunSettings());
  ASSERT_EQ(images.size(), 4u);  // 16 (PE only), 20, 25, 32
  for (int16_t i : images) EXPECT_EQ(i, check);
  EXPECT_EQ(available, (std::vector<std::string>{"", "in this pipe type", "in this pipe type", "in this pipe type"}));
  EXPECT_TRUE(storedMain().empty());

  Script("IrrigationSettings", "lbclick 60 0 0; ok");
  ASSERT_TRUE(RunSettings());
  EXPECT_EQ(storedMain(), (std::vector<double>{20, 25, 32}));

  // A stored size opens marked, the others not; no marks store nothing.
  images.clear();
  Script("IrrigationSettings", "click 62; ok", [&](ydhost::UIDialog& d) {
    for (const auto& row : Model().List(d.id, 60)->rows) images.push_back(row.cells[0].image);
  });
  setMain({25});
  ASSERT_TRUE(RunSettings());
  ASSERT_EQ(images.size(), 4u);
  EXPECT_NE(images[0], images[2]);
  EXPECT_EQ(images[0], images[1]);
  EXPECT_EQ(images[0], images[3]);
  EXPECT_TRUE(storedMain().empty());
}

// The sizing list reads the catalogue's sizes as sizes are written
// (fractions and mixed numbers too); sizes that are only nearly equal stay
// rows of their own.
class DialogsSizeCellsTest : public DialogsTest {
 protected:
  void SetUp() override {
    catalogues = true;
    SprinklerTest::SetUp();
    CopyCatalogues();
    const std::u16string text =
        u"\uFEFFPipe Type;m\tSize;us0\tAvg ID;us0\tPipe OD;us0\r\n"
        u"PVC Class 200\t1/2\t1\t2\r\n"
        u"PVC Class 200\t1 1/4\t2\t3\r\n"
        u"PVC Class 200\t20\t22\t26\r\n"
        u"PE 100\t20.0000000000001\t22\t26\r\n";
    std::string bytes(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
    std::string error;
    ASSERT_TRUE(ydhost::ReplaceFileContent(ydhost::StandardFolder(*host, 198, false, u"") / "PipesPerformance.txt", bytes,
                                           &error))
        << error;
    catalogues = false;  // the service reads the catalogues written here
    AsModule([&] { Units().GetMaxPressVariation(); });
  }
};

TEST_F(DialogsSizeCellsTest, FractionSizesAndNearlyEqualSizesAreRowsOfTheirOwn) {
  AsModule([&] {
    Data::CPipeDef def = Units().GetMainLineDef();
    def.sizingList = {};
    def.pipeType = TXString("PVC Class 200");
    Units().SetMainLineDef(def);
  });
  std::vector<std::string> available;
  Script("IrrigationSettings", "ok", [&](ydhost::UIDialog& d) {
    for (const auto& row : Model().List(d.id, 60)->rows) available.push_back(ydhost::ToUtf8(row.cells[2].text));
  });
  ASSERT_TRUE(RunSettings());
  EXPECT_EQ(available, (std::vector<std::string>{"in this pipe type", "in this pipe type", "in this pipe type", ""}));
}

// A stored pipe type the catalogue does not have becomes its first type.
TEST_F(DialogsTest, UnknownPipeTypeTakesTheCataloguesFirst) {
  AsModule([&] {
    Data::CPipeDef def = Units().GetLateralLineDef();
    def.pipeType = TXString("Bamboo");
    Units().SetLateralLineDef(def);
  });
  std::string shown;
  Script("IrrigationSettings", "ok", [&](ydhost::UIDialog& d) { shown = Choice(d, 67); });
  ASSERT_TRUE(RunSettings());
  EXPECT_EQ(shown, "PVC Class 200");
  EXPECT_EQ(AsModule([&] { return Units().GetLateralLineDef().pipeType; }), TXString("PVC Class 200"));
}

// Clicking a kind's use cell turns its automatic class; the check box names
// the clicked kind; OK stores the use flags and names.
TEST_F(DialogsTest, AutomaticClassListTogglesUse) {
  const bool was = AsModule([&] { return Units().GetKindClassEnabled(5); });
  std::string label;
  // Before a row is chosen the check box names no kind.
  Script("IrrigationSettings", "", {}, [&](ydhost::UIDialog& d) { label = ydhost::ToUtf8(Control(d, 104).text); },
         "cancel");
  RunSettings();
  EXPECT_EQ(label, "Use the automatic class for ");
  Script(
      "IrrigationSettings", "lbclick 102 5 0", {},
      [&](ydhost::UIDialog& d) { label = ydhost::ToUtf8(Control(d, 104).text); }, "ok");
  ASSERT_TRUE(RunSettings());
  EXPECT_EQ(AsModule([&] { return Units().GetKindClassEnabled(5); }), !was);
  EXPECT_EQ(label, "Use the automatic class for Rotor");
  // Clearing the check box with several rows selected marks every one unused.
  AsModule([&] {
    for (int32_t k : {0, 1, 2}) Units().SetKindClassEnabled(k, k != 1);
  });
  Script("IrrigationSettings", "lbselect 102 0 1 2; set 104 0; ok");
  ASSERT_TRUE(RunSettings());
  for (int32_t k : {0, 1, 2}) EXPECT_FALSE(AsModule([&] { return Units().GetKindClassEnabled(k); })) << k;
  EXPECT_TRUE(AsModule([&] { return Units().GetKindClassEnabled(3); }));
}

// OK in the settings regenerates the irrigation objects of the document and
// no object of another module's kind.
TEST_F(DialogsTest, OkRegeneratesOnlyTheIrrigationObjects) {
  KDObjectHandle source = MakeObject("IrrigationPOC", Data::gPOCParamDefs);
  KDObjectHandle slab = MakeObject("Slab", Data::gPOCParamDefs);
  ASSERT_TRUE(source && slab);
  CResetSpy resets(*host);
  Script("IrrigationSettings", "ok");
  ASSERT_TRUE(RunSettings());
  EXPECT_EQ(resets.Count(source), 1u);
  EXPECT_EQ(resets.Count(slab), 0u);
}

// Reset asks first: any answer but OK leaves the dialog open and the
// service alone; OK resets, closes as OK, and the defaults are applied.
TEST_F(DialogsTest, ResetAsksThenAppliesTheDefaults) {
  AsModule([&] { Units().SetMaxPressVariation(7); });
  Model().QueueAnswer(0);
  Script("IrrigationSettings", "click 12605; cancel");
  EXPECT_FALSE(RunSettings());
  EXPECT_DOUBLE_EQ(AsModule([&] { return Units().GetMaxPressVariation(); }), 7);
  Model().QueueAnswer(1);
  Script("IrrigationSettings", "click 12605");
  EXPECT_TRUE(RunSettings());
  EXPECT_DOUBLE_EQ(AsModule([&] { return Units().GetMaxPressVariation(); }), 1.0);
}

// The size-pipes dialog: constructed choices show on its controls and come
// back unchanged after OK; the settings button opens the settings on top,
// and cancelling them changes nothing.
TEST_F(DialogsTest, SizePipesDialogKeepsItsChoices) {
  struct Case {
    bool keep, valves, comps;
    std::string steps;
    bool keepAfter;
  } cases[] = {{true, false, true, "ok", true}, {false, true, false, "click 10; ok", true}, {false, true, true, "ok", false}};
  for (const Case& c : cases) {
    std::vector<bool> shown;
    Script("IrrigationSizePipes", c.steps, [&](ydhost::UIDialog& d) {
      for (int32_t id : {10, 11, 14, 15}) shown.push_back(Control(d, id).state);
    });
    AsModule([&] {
      UI::CDlgSizePipes dialog(c.keep, c.valves, c.comps);
      ASSERT_EQ(dialog.RunDialogLayout(TXString("IrrigationSizePipes")), 1);
      EXPECT_EQ(dialog.IsKeepExistingSizes(), c.keepAfter);
      EXPECT_EQ(dialog.GetSizeValves(), c.valves);
      EXPECT_EQ(dialog.GetSizeSysComps(), c.comps);
    });
    EXPECT_EQ(shown, (std::vector<bool>{c.keep, !c.keep, c.valves, c.comps}));
  }
  AsModule([&] { Units().SetMaxPressVariation(3); });
  const size_t edited = host->Log().Count("HostRequest 5573");
  Script("IrrigationSettings", "set 46 9; cancel");
  Script("IrrigationSizePipes", "click 12605; ok");
  AsModule([&] {
    UI::CDlgSizePipes dialog(false, true, true);
    EXPECT_EQ(dialog.RunDialogLayout(TXString("IrrigationSizePipes")), 1);
  });
  EXPECT_DOUBLE_EQ(AsModule([&] { return Units().GetMaxPressVariation(); }), 3);
  EXPECT_EQ(host->Log().Count("HostRequest 5573"), edited);
  Script("IrrigationSettings", "set 46 9; ok");
  Script("IrrigationSizePipes", "click 12605; ok");
  AsModule([&] {
    UI::CDlgSizePipes dialog(false, true, true);
    EXPECT_EQ(dialog.RunDialogLayout(TXString("IrrigationSizePipes")), 1);
  });
  EXPECT_DOUBLE_EQ(AsModule([&] { return Units().GetMaxPressVariation(); }), 9);
  EXPECT_EQ(host->Log().Count("HostRequest 5573"), edited + 1);
}

}  // namespace

namespace {

// The menu's settings item: OK applies the settings, regenerates the
// objects and tells the host; Cancel drops its undo step and tells nothing.
TEST_F(DialogsTest, MenuSettingsAppliesOrDiscards) {
  AsModule([&] { Units().SetMaxPressVariation(2); });
  const size_t edited = host->Log().Count("HostRequest 5573");
  Script("IrrigationSettings", "set 46 6; cancel");
  ASSERT_EQ(Say("menu IrrigationSettings 1"), 0);
  EXPECT_DOUBLE_EQ(AsModule([&] { return Units().GetMaxPressVariation(); }), 2);
  EXPECT_EQ(host->Log().Count("HostRequest 5573"), edited);
  Script("IrrigationSettings", "set 46 6; ok");
  ASSERT_EQ(Say("menu IrrigationSettings 1"), 0);
  EXPECT_DOUBLE_EQ(AsModule([&] { return Units().GetMaxPressVariation(); }), 6);
  EXPECT_EQ(host->Log().Count("HostRequest 5573"), edited + 1);
}

}  // namespace
