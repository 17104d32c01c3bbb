// The system-test manager driven by the scripted user: selecting, running
// and cancelling tests, its log, and the selections it keeps.
#include "DiagnosticsTest.h"
#include "HostServices.h"
#include "ydhost/Extensions.h"
#include "ydhost/Progress.h"
#include "ydhost/Resources.h"
#include "ydhost/UI.h"

namespace diagnosticstest {
namespace {

// Drives the system-test manager's dialog with queued scripts and checks what it showed, logged
// and saved. Each Showing queues the script for one appearance of the dialog, so all showings must
// be queued before RunCommand opens the menu entry that uses them. A script begins with a look
// step that copies the controls into shown, rows and layout, and the given clicks follow it. The
// tests compare those copies with the settings stored under kKey.
constexpr const char16_t* kKey = u"SystemTestSavedSettingsCategory/SystemTestMenu";

class ManagerTest : public DiagnosticsTest {
 protected:
  void SetUp() override {
    DiagnosticsTest::SetUp();
    LoadPlugin();
  }
  ydhost::UIModel& UI() { return ydhost::UIModel::Of(host); }
  // One showing of the dialog: the steps, after which what the controls
  // showed is kept.
  void Showing(const std::string& steps) {
    ydhost::UIDialogScript script;
    script.match = "SystemTestMenu";
    ydhost::UIStep look;
    look.verb = "call";
    look.call = [this](ydhost::UIDialog& d) {
      layout = d.source;
      shown.push_back(Shown{ydhost::ToUtf8(d.Find(15)->text), ydhost::ToUtf8(d.Find(12)->text), d.Find(6)->enabled,
                            d.Find(9)->enabled, d.Find(10)->enabled});
      const ydhost::UIListBrowser* list = UI().List(d.id, 5);
      // rows is replaced at each showing while shown grows, so after a run rows holds the list of
      // the last showing. If the dialog has no list 5, rows stays empty.
      rows.clear();
      for (size_t r = 0; list && r < list->rows.size(); ++r)
        rows.push_back(ydhost::ToUtf8(list->rows[r].cells.size() > 1 ? list->rows[r].cells[1].text : u""));
    };
    // The look step goes in ahead of the parsed steps, so an entry of shown is the state at
    // opening. What a click changes is seen in the next showing or in the saved settings.
    script.steps.push_back(look);
    std::string error;
    std::vector<ydhost::UIStep> more;
    // A failed assertion leaves this helper but not the calling test, and the script is then not
    // queued.
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(steps, more, &error)) << error;
    for (auto& s : more) script.steps.push_back(std::move(s));
    UI().QueueScript(std::move(script));
  }
  void RunCommand() {
    ydhost::Extensions::Entry* menu = ydhost::Extensions::Of(host).FindByName(IID_ExtensionKindMenu, u"SystemTestManager");
    ASSERT_NE(menu, nullptr);
    ydhost::Extensions::Of(host).RunMenu(*menu);
  }
  std::u16string Saved(const std::u16string& name) {
    std::u16string value;
    ydhost::GetSavedSetting(kKey, name, value);
    return value;
  }
  struct Shown {
    std::string log, path;
    bool runEnabled, imageSettingsEnabled, generateEnabled;
  };
  std::vector<Shown> shown;
  std::vector<std::string> rows;
  std::string layout;
};

TEST_F(ManagerTest, ListsTheTestsRunsTheChosenOnesAndKeepsTheChoice) {
  ydhost::SetSavedSetting(kKey, u"Memory Leak Checker", u"oN");  // On in any case
  ydhost::SetSavedSetting(kKey, u"AutomatedTester", u"yes");     // anything else is off
  // Rows count from 0: AutomatedCatalogBuilder, AutomatedTester, Export HelpIDs, then Library
  // Catalog Builder as row 3. The click adds to the choice loaded from the settings.
  Showing("lbclick 5 3 0; click 6");  // Library Catalog Builder chosen too, then Run
  // The dialog comes back after a run, and this second showing is where the log can be read.
  Showing("ok");
  RunCommand();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(rows, (std::vector<std::string>{"AutomatedCatalogBuilder", "AutomatedTester",
                                            "Export HelpIDs for Menus&Tools", "Library Catalog Builder",
                                            "Memory Leak Checker"}));
  EXPECT_TRUE(shown[0].runEnabled);
  // The image-test buttons open their dialogs.
  EXPECT_TRUE(shown[0].imageSettingsEnabled && shown[0].generateEnabled);
  EXPECT_EQ(shown[0].log, "");
  EXPECT_EQ(shown[1].log,
            "SystemTest Started: Library Catalog Builder\r\nSystemTest Finished: Library Catalog Builder\r\n"
            "SystemTest Started: Memory Leak Checker\r\nSystemTest Finished: Memory Leak Checker\r\n");
  EXPECT_EQ(Saved(u"Memory Leak Checker"), u"On");
  EXPECT_EQ(Saved(u"Library Catalog Builder"), u"On");
  EXPECT_EQ(Saved(u"AutomatedTester"), u"Off");
  EXPECT_EQ(host.Log().Count("HostRequest 5621"), 1u);
}

TEST_F(ManagerTest, NothingChosenMeansNoRun) {
  Showing("click 8; ok");
  RunCommand();
  ASSERT_EQ(shown.size(), 1u);
  // The dialog's layout is the module's dialog resource 21000.
  EXPECT_EQ(layout.rfind("diagnostics/DialogLayout/21000 ", 0), 0u) << layout;
  // Taken at opening, before the click on 8: with no test chosen, Run is already disabled.
  EXPECT_FALSE(shown[0].runEnabled);
  EXPECT_EQ(Saved(u"Memory Leak Checker"), u"Off");
}

TEST_F(ManagerTest, SelectAllThenCancelInTheProgressStopsBeforeTheFirstTest) {
  ydhost::Progress(host).cancelled = true;
  Showing("click 7; click 6");
  Showing("cancel");
  RunCommand();
  ASSERT_EQ(shown.size(), 2u);
  // The first test is announced before the cancel is noticed, so there is a Started line without
  // its Finished line.
  EXPECT_EQ(shown[1].log, "SystemTest Started: AutomatedCatalogBuilder\r\n");
  EXPECT_EQ(Saved(u"AutomatedTester"), u"On");
}

TEST_F(ManagerTest, TheTestFilesPathComesBackFromTheSettings) {
  ydhost::SetSavedSetting(kKey, u"PathEdit", ydhost::FromUtf8(folder.string()));
  Showing("set 12 " + (folder / "missing").string() + "; ok");
  Showing("ok");
  // OK ends the dialog without reopening it, unlike Run, so each showing needs its own command.
  RunCommand();
  RunCommand();
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0].path, folder.string());
  // The typed path was stored when the dialog closed, and is shown again.
  EXPECT_EQ(shown[1].path, (folder / "missing").string());
}

}  // namespace
}  // namespace diagnosticstest
