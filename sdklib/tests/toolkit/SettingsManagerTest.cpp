// The saved-settings manager driven by the scripted user: default names,
// name validation, the replace question, failing saves; renaming and
// deleting sets in the manage dialog, applied only on OK.
#include "ToolkitTest.h"
#include "ydfc/ui/CSavedSettingsManager.h"

namespace toolkittest {
namespace {

using YDFC::YDUI::CSavedSettingsManager;

class SettingsManagerTest : public ToolkitTest {
 protected:
  // The texts of the alerts shown so far, first text each.
  std::vector<std::string> AlertTexts() {
    std::vector<std::string> out;
    for (const ydhost::UIAlert& a : UI().Alerts()) out.push_back(ydhost::ToUtf8(a.texts.at(0)));
    return out;
  }
  ydhost::UIStep Shown(std::vector<std::string>& into, int32_t control) {
    return Call([&into, control](ydhost::UIDialog& d) { into.push_back(ydhost::ToUtf8(d.Find(control)->text)); });
  }
};

TEST_F(SettingsManagerTest, SaveWithDefaultNameAndValidation) {
  std::vector<std::string> taken{"Settings 1", "Settings 2", "Settings 3", "Old"};
  std::vector<std::string> saved, shown;
  bool fail = true;
  auto exists = [&](const TXString& n) {
    for (const std::string& t : taken)
      if (TXString(t.c_str()) == n) return true;
    return false;
  };
  auto save = [&](const TXString& n) {
    saved.push_back(Utf8(n));
    bool ok = !fail;
    fail = false;
    return ok;
  };
  Script({Shown(shown, 5), Step("set 5 \"   \""), Step("ok")});  // only blanks: empty
  Script({Step("set 5 a/b"), Step("ok")});                        // a forbidden character
  Script({Shown(shown, 5), Step("set 5 old"), Step("ok")});       // exists: refused replacing
  Script({Step("set 5 old"), Step("ok")});                        // exists: replaced, but the save fails
  Script({Step("set 5 \"  Mine  \""), Step("ok")});
  UI().QueueAnswer(0);  // no
  UI().QueueAnswer(1);  // yes
  CSavedSettingsManager().SaveSettings(exists, save);
  EXPECT_EQ(shown, (std::vector<std::string>{"Settings 4", "Settings 4"}));  // each try starts from the default
  EXPECT_EQ(saved, (std::vector<std::string>{"old", "Mine"}));
  std::vector<std::string> alerts = AlertTexts();
  ASSERT_GE(alerts.size(), 5u);
  EXPECT_EQ(alerts[0], "Enter a name for the settings set.");
  EXPECT_EQ(alerts[1], "A name cannot contain any of \\ / : * \" < > |.");
  EXPECT_EQ(alerts[2], "A settings set of this name exists already.\nReplace it?");
  EXPECT_EQ(alerts[4], "The settings set could not be saved.");
  // Both replace questions are the host's two-button question.
  EXPECT_EQ(host.Log().Count("ISDK::ShowAlertQuestion"), 2u);
}

TEST_F(SettingsManagerTest, DefaultNamesFromTenOnHaveNoSpaceAndCancelSavesNothing) {
  std::vector<std::string> shown;
  bool called = false;
  Script({Shown(shown, 5), Step("cancel")});
  auto taken = [](const TXString& n) {
    for (int i = 1; i < 10; ++i)
      if (n == TXString(("Settings " + std::to_string(i)).c_str())) return true;
    return false;
  };
  CSavedSettingsManager().SaveSettings(taken, [&](const TXString&) { return called = true; });
  EXPECT_EQ(shown, std::vector<std::string>{"Settings10"});
  EXPECT_FALSE(called);
}

// When every numbered name is taken the count stops at its last number and
// offers that name, in place of counting round for ever.
TEST_F(SettingsManagerTest, EveryNameTakenOffersTheLastNumber) {
  std::vector<std::string> shown;
  Script({Shown(shown, 5), Step("cancel")});
  CSavedSettingsManager().SaveSettings([](const TXString&) { return true; }, [](const TXString&) { return true; });
  EXPECT_EQ(shown, std::vector<std::string>{"Settings65535"});
}

TEST_F(SettingsManagerTest, RenameAndDeleteApplyOnOK) {
  std::vector<std::string> calls;
  auto rename = [&](const TXString& a, const TXString& b) {
    calls.push_back("rename " + Utf8(a) + " " + Utf8(b));
    return Utf8(b) != "Fails";
  };
  auto remove = [&](const TXString& n) {
    calls.push_back("delete " + Utf8(n));
    return true;
  };
  std::vector<bool> buttons;
  std::vector<std::string> secondColumn;
  Script({Call([&](ydhost::UIDialog& d) { buttons.push_back(d.Find(5)->enabled); }),
          Call([&](ydhost::UIDialog& d) { secondColumn.push_back(ydhost::ToUtf8(d.Find(4)->list->columns.at(1).header)); }),
          Step("lbselect 4 0 1"),
          Call([&](ydhost::UIDialog& d) { buttons.push_back(d.Find(5)->enabled); }),
          Step("click 5"),  // rename rows 0 and 1
          Step("lbselect 4 1"), Step("click 6"),  // delete row 1, now Gamma (answered no)
          Step("lbselect 4 0"), Step("click 6"),  // delete row 0 (answered yes)
          Step("ok")});
  Script({Step("set 5 ALPHA"), Step("ok")});  // row 0: only the case differs: nothing
  Script({Step("set 5 Gamma"), Step("ok")});  // row 1 onto an existing set: replace
  UI().QueueAnswer(1);                        // replace Gamma
  UI().QueueAnswer(0);                        // do not delete Gamma
  UI().QueueAnswer(1);                        // delete Alpha
  CSavedSettingsManager().ManageSets({TXString("Alpha"), TXString("Beta"), TXString("Gamma")}, rename, remove,
                                     {TXString("a"), TXString("b")}, TXString());
  EXPECT_EQ(buttons, (std::vector<bool>{false, true}));
  EXPECT_GT(host.Log().Count("JD_Routine1092"), 0u);  // the buttons follow the host's selection answer
  EXPECT_EQ(secondColumn, std::vector<std::string>{"Value"});
  EXPECT_EQ(calls, (std::vector<std::string>{"delete Gamma", "rename Beta Gamma", "delete Alpha"}));
  // The replace question through the host's question, the delete questions
  // through the dialog class's.
  EXPECT_EQ(host.Log().Count("ISDK::ShowAlertQuestion"), 1u);
}

TEST_F(SettingsManagerTest, CancelCallsNothingAndFailuresAreReported) {
  std::vector<std::string> calls;
  auto rename = [&](const TXString& a, const TXString& b) {
    calls.push_back("rename " + Utf8(a) + " " + Utf8(b));
    return false;
  };
  auto remove = [&](const TXString& n) {
    calls.push_back("delete " + Utf8(n));
    return false;
  };
  Script({Step("lbselect 4 0"), Step("click 5"), Step("cancel")});
  Script({Step("set 5 New"), Step("ok")});
  CSavedSettingsManager().ManageSets({TXString("One")}, rename, remove, {}, TXString());
  EXPECT_TRUE(calls.empty());

  Script({Step("lbselect 4 0"), Step("click 5"), Step("lbselect 4 1"), Step("click 6"), Step("ok")});
  Script({Step("set 5 New"), Step("ok")});
  UI().QueueAnswer(1);
  size_t alertsBefore = UI().Alerts().size();
  CSavedSettingsManager().ManageSets({TXString("One"), TXString("Two")}, rename, remove, {}, TXString());
  EXPECT_EQ(calls, (std::vector<std::string>{"rename One New", "delete Two"}));
  std::vector<std::string> alerts = AlertTexts();
  ASSERT_EQ(alerts.size(), alertsBefore + 3);  // the delete question, then both failures
  EXPECT_EQ(alerts[alertsBefore + 1], "The settings set could not be renamed.");
  EXPECT_EQ(alerts[alertsBefore + 2], "The settings set could not be deleted.");
}

// When the host answers the selection query without a list (a negative
// count), nothing counts as selected: Rename and Delete stay disabled.
TEST_F(SettingsManagerTest, NoListAnswerLeavesRenameAndDeleteDisabled) {
  std::vector<bool> buttons;
  Script({Step("lbselect 4 0"), Call([](ydhost::UIDialog& d) { d.Find(4)->list.reset(); }), Step("click 6"),
          Call([&](ydhost::UIDialog& d) { buttons = {d.Find(5)->enabled, d.Find(6)->enabled}; }), Step("cancel")});
  CSavedSettingsManager().ManageSets({TXString("Alpha")}, [](const TXString&, const TXString&) { return true; },
                                     [](const TXString&) { return true; }, {TXString("a"), TXString("b")}, TXString());
  EXPECT_EQ(buttons, (std::vector<bool>{false, false}));
  violations.clear();  // the stand-in notes each query of the dropped list
}

}  // namespace
}  // namespace toolkittest
