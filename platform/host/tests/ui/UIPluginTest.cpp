// A plug-in's dialogs, alerts and worksheet cells through the real host
// routines: the UI fixture builds its dialog from its layout resource, the
// scripted user works it, and the test checks what the plug-in read and got.
#include <gtest/gtest.h>

#include <sstream>

#include "UIFixtureProbe.h"
#include "ydhost/Host.h"
#include "ydhost/Resources.h"
#include "ydhost/UI.h"
#include "ydhost/UIWorksheets.h"

using namespace ydhost;

namespace {

const std::string kFixturePath = std::string(YD_PLUGIN_DIR) + "/ydui_fixture.so";

// Each test gets a fresh strict host with the plug-in loaded and one object created from it.
// Violations are collected rather than failing at once, so a test that provokes one on purpose
// must check it and clear the list before TearDown.
class UIPluginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host = std::make_unique<Host>(YD_RESOURCE_DIR);
    host->SetStrict(true);
    host->SetViolationHandler([this](const std::string& v) { violations.push_back(v); });
    std::string error;
    module = host->Load(kFixturePath, &error);
    ASSERT_NE(module, nullptr) << error;
    object = host->CreateExtension(kUIFixtureClass);
    // The probe is a second view of the same object, so only object is released in TearDown.
    probe = dynamic_cast<IUIFixtureProbe*>(object);
    ASSERT_NE(probe, nullptr);
  }
  void TearDown() override {
    {
      // The object's code lives in the loaded module, so it is released, and the scope closed,
      // before UnloadAll. The null check matters because TearDown still runs when an assertion in
      // SetUp has failed.
      ModuleScope scope(*host, nullptr);
      if (object) object->Release();
    }
    host->UnloadAll();
    // The streamed message is evaluated only on failure, so front() is never called on an empty
    // list.
    EXPECT_TRUE(violations.empty()) << violations.front();
  }
  UIModel& ui() { return UIModel::Of(*host); }
  // Queues the steps for a later run, so it has to be called before RunSettings. A failed parse
  // returns from this helper only: nothing is queued, but the test body goes on.
  void Script(const char* match, const char* steps) {
    UIDialogScript script{match, {}};
    ASSERT_TRUE(UIModel::ParseSteps(steps, script.steps));
    ui().QueueScript(script);
  }

  std::unique_ptr<Host> host;
  Module* module = nullptr;
  IYDUnknown* object = nullptr;
  IUIFixtureProbe* probe = nullptr;
  std::vector<std::string> violations;
};

TEST_F(UIPluginTest, LayoutResourceDialogRunByTheScriptedUser) {
  // The first OK comes while control 6 holds "many" and is refused, so the dialog stays open for
  // the remaining steps. The last OK, with 12 in place, is the one accepted.
  Script("FixtureSettings",
         "set 6 many; ok; set 6 12; set 5 \"Front door\"; click 8; set 7 0.75; select 9 m; click 12;"
         "lbsort 13 1; lbclick 13 0 1; ok");
  UIFixtureRun run;
  probe->RunSettings("FixtureSettings", run);
  ASSERT_TRUE(run.layoutAccepted);
  EXPECT_EQ(run.item, 1);
  // The host learnt the module's resource folder and found the layout in it.
  EXPECT_EQ(AnnouncedResourceFolder("ydui_fixture"), "UITest");
  UIDialog* d = ui().Find(run.dialog);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->source, "UITest/DialogLayout/128 *");
  EXPECT_EQ(d->owner, "ydui_fixture");
  EXPECT_EQ(d->context, u"FixtureSettings");

  // What the plug-in read on the accepted OK.
  EXPECT_EQ(run.rejectedEntries, 1);
  EXPECT_EQ(run.count, 12);
  EXPECT_EQ(run.name, u"Front door");
  EXPECT_DOUBLE_EQ(run.factor, 0.75);
  EXPECT_TRUE(run.show);
  EXPECT_EQ(run.units, 2);
  EXPECT_EQ(run.unitsText, u"m");
  EXPECT_TRUE(run.imperial);
  EXPECT_EQ(run.sortColumn, 1);
  // Rows are flattened two cells at a time, so four rows give eight strings. Column 1 counts from
  // zero and is sorted by number: 80, 950, 1100, 1200, where a text sort would put 1100 first.
  EXPECT_EQ(run.rowCount, 4);
  EXPECT_EQ(run.rows, (std::vector<std::u16string>{u"cap", u"80", u"post", u"950", u"panel", u"1100", u"rail",
                                                   u"1200"}));
  // The events it got, in order, with their values.
  using E = std::pair<int32_t, int32_t>;
  // The eleven scripted steps give one event each, in script order, between one event before the
  // first step and one after the last. The refused OK is reported as {1, 0} just like the accepted
  // one.
  EXPECT_EQ(run.events, (std::vector<E>{{-12605, 0},
                                        {6, 0},
                                        {1, 0},
                                        {6, 0},
                                        {5, 0},
                                        {8, 1},
                                        {7, 0},
                                        {9, 2},
                                        {12, 0},
                                        {13, -3},
                                        {13, -2},
                                        {1, 0},
                                        {-12607, 0}}));
  // Each entry ends with row and column. The sort concerns a whole column, so its row is -1, while
  // the click on row 0, column 1 carries both.
  EXPECT_EQ(run.listEvents, (std::vector<std::vector<int32_t>>{{-3, -1, 1}, {-2, 0, 1}}));
  // The refused OK told the user why.
  ASSERT_EQ(ui().Alerts().size(), 1u);
  EXPECT_EQ(ui().Alerts()[0].texts[0], u"The count must be a whole number.");
  EXPECT_EQ(d->Find(6)->values[610], 1);  // the bad entry was selected
  // One read for each OK: the refused "many" and the accepted 12.
  EXPECT_EQ(host->Log().Count("ydui_fixture", "JD_GetEditInteger"), 2u);
}

TEST_F(UIPluginTest, ControlsTheHandlerDisablesStayOutOfReach) {
  // The first test clicks 8 before it sets 7, and the value goes through. Without that click
  // control 7 is still disabled, so the step is reported as a violation and the factor stays 2.5.
  Script("", "set 7 3; set 6 1; ok");
  UIFixtureRun run;
  probe->RunSettings("", run);
  EXPECT_EQ(run.item, 1);
  ASSERT_EQ(violations.size(), 1u);
  EXPECT_NE(violations[0].find("control 7 of dialog"), std::string::npos);
  EXPECT_NE(violations[0].find("is disabled"), std::string::npos);
  EXPECT_DOUBLE_EQ(run.factor, 2.5);
  // The violation was expected; left in the list it would fail TearDown.
  violations.clear();
}

TEST_F(UIPluginTest, CellEventsCarryValueContainers) {
  // An lbedit step names the control, row, column and new text, so "13 0 1 2000" arrives as the
  // record {-19, 0, 1} with "2000". Asking for choices carries no text.
  Script("", "lbedit 13 0 1 2000; lbedit 13 1 1 long; lbchoices 13 2 1; set 6 1; ok");
  UIFixtureRun run;
  probe->RunSettings("", run);
  EXPECT_EQ(run.item, 1);
  using R = std::pair<std::vector<int32_t>, std::u16string>;
  EXPECT_EQ(run.cellRecords, (std::vector<R>{{{-19, 0, 1}, u"2000"}, {{-19, 1, 1}, u"long"}, {{-18, 2, 1}, u""}}));
  // The accepted value shows in its cell, the refused one does not.
  EXPECT_EQ(run.rows[1], u"2000");
  EXPECT_EQ(run.rows[3], u"950");
  UIListBrowser& list = *ui().Find(run.dialog)->Find(13)->list;
  EXPECT_EQ(list.choices, (std::vector<UIText>{u"80", u"950", u"1200"}));
  std::ostringstream dump;
  ui().Dump(*ui().Find(run.dialog), dump);
  EXPECT_NE(dump.str().find("-12760(-19)[lbedit accepted] -12760(-19)[lbedit refused] -12760(-18)[lbchoices 3 choices]"),
            std::string::npos)
      << dump.str();
}

TEST_F(UIPluginTest, DialogBuiltInCodeWithTheLayoutRoutines) {
  bool accepted = false;
  int32_t id;
  {
    // The host calls into the module's object, as a menu command would run.
    ModuleScope scope(*host, module);
    id = probe->BuildInCode(accepted);
  }
  EXPECT_TRUE(accepted);
  UIDialog* d = ui().Find(id);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->title, u"Rail");
  EXPECT_EQ(d->Find(1)->text, u"Apply");
  EXPECT_EQ(d->Find(9)->choices.size(), 3u);
  EXPECT_EQ(d->Find(9)->SelectedChoice(), 2);
  EXPECT_EQ(d->ContainerOf(*d->Find(8)), 6);
  std::ostringstream dump;
  ui().Dump(*d, dump);
  // Each fragment is searched for separately, so their order in the dump is not checked. The
  // asterisk follows the selected choice, the third, which matches index 2 above.
  for (const char* expected : {"from code by ydui_fixture: not run", "control 5 edit-real \"2400.5\" kind 1",
                               "help \"The rail height\"", "control 8 radio-button-group \"Ends\" state 0",
                               "control 9 list-box choices \"flat\" \"round\" \"mitred\"*", "control 10 separator"})
    EXPECT_NE(dump.str().find(expected), std::string::npos) << expected << "\n" << dump.str();
}

TEST_F(UIPluginTest, QuestionsAreAnsweredFromTheQueue) {
  // Answers are used first in, first out: 2 goes to the first question and 0 to the second. The
  // Inform between them takes none, yet it is recorded, hence three alerts and no pending answers.
  ui().QueueAnswer(2);
  ui().QueueAnswer(0);
  EXPECT_EQ(probe->Ask("Replace the file?", 1), 2);
  probe->Inform("Saved.", "Nothing else changed.");
  EXPECT_EQ(probe->Ask("Keep the old one?", 3), 0);
  const auto& alerts = ui().Alerts();
  ASSERT_EQ(alerts.size(), 3u);
  EXPECT_EQ(alerts[0].kind, "question");
  EXPECT_EQ(alerts[0].texts[0], u"Replace the file?");
  EXPECT_EQ(alerts[0].texts[2], u"Yes");
  EXPECT_EQ(alerts[0].flag, 1);
  EXPECT_EQ(alerts[1].kind, "inform");
  EXPECT_EQ(alerts[1].texts[1], u"Nothing else changed.");
  EXPECT_EQ(alerts[1].flag, 1);
  EXPECT_EQ(alerts[2].flag, 3);
  EXPECT_EQ(ui().PendingAnswers(), 0u);
}

TEST_F(UIPluginTest, WorksheetCellsWrittenByTheHostAndThePluginAndRead) {
  Worksheets& sheets = Worksheets::Of(*host);
  KDObjectHandle ws = sheets.Create("ClassNameStds", 3, 3);
  sheets.Enter(ws, 1, 1, u"Generic");
  sheets.Enter(ws, 2, 1, u"Wall");
  sheets.Enter(ws, 2, 2, u"3.25");
  // Rows and columns count from 1, so B2 is row 2, column 2, which holds 3.25.
  sheets.Enter(ws, 3, 3, u"=B2*2");
  probe->WriteCells(ws, WorksheetCell{1, 2}, WorksheetCell{1, 3}, "Standard");
  // A range reaching past the worksheet writes only the cells inside it.
  probe->WriteCells(ws, WorksheetCell{3, 1}, WorksheetCell{INT16_MAX, 1}, "");
  int16_t rows = 0, columns = 0;
  probe->WorksheetSize(ws, rows, columns);
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(columns, 3);
  struct Case {
    int16_t row, column;
    const char16_t* text;
    double value;
    bool isText;
  };
  // Entered digits read back as a number with their text kept. The formula cell reads as an empty
  // non-text cell until a value is stored, unlike cell 3,1, whose written empty string counts as
  // text.
  const Case cases[] = {
      {1, 1, u"Generic", 0, true}, {1, 2, u"Standard", 0, true}, {1, 3, u"Standard", 0, true},
      {2, 2, u"3.25", 3.25, false}, {3, 3, u"", 0, false},      {3, 1, u"", 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.row) + "," + std::to_string(c.column));
    UIFixtureCell cell = probe->ReadCell(ws, c.row, c.column);
    EXPECT_EQ(cell.text, c.text);
    EXPECT_EQ(cell.value, c.value);
    EXPECT_EQ(cell.isText, c.isText);
  }
  // The formula is computed by its caller, who stores the result.
  sheets.StoreValue(ws, 3, 3, 6.5);
  UIFixtureCell computed = probe->ReadCell(ws, 3, 3);
  EXPECT_EQ(computed.text, u"6.5");
  EXPECT_EQ(computed.value, 6.5);
  EXPECT_EQ(sheets.Cell(ws, 3, 3)->formula, u"=B2*2");
}

}  // namespace
