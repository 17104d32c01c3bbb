// The settings dialog through the scripted user: group boxes that show a
// mixed group and switch a whole group, the style box that carries and
// greys components and thickness, the unsaved entry after a manual change,
// OK that stores the preferences and Cancel that stores nothing.
#include "ModuleLink.h"
#include "AttrpickerTestHost.h"
#include "Categories.h"
#include "EyedropperState.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "SettingsSets.h"
#include "ydhost/UI.h"

using namespace Attrpicker;

namespace {

class DialogTest : public AttrpickerTest {
 protected:
  void SetUp() override {
    AttrpickerTest::SetUp();
    LoadPlugin();
    Session("rect src 0 0 10 10");
    Session("tool attrpicker");
  }
  // The Options button with a script for the dialog; the dialog's id.
  int32_t RunDialog(const std::string& steps) {
    Session("dialog-script for EyedropperPreferences " + steps);
    Session("modebar click 2");
    ydhost::UIDialog* d = ydhost::UIModel::Of(*host).Last();
    EXPECT_NE(d, nullptr);
    return d ? d->id : 0;
  }
  // The dialog's controls as the run left them.
  ydhost::UIControl* Control(int32_t dialog, int32_t item) {
    ydhost::UIDialog* d = ydhost::UIModel::Of(*host).Find(dialog);
    ydhost::UIControl* c = d ? d->Find(item) : nullptr;
    EXPECT_NE(c, nullptr) << item;
    return c;
  }
  // 1 on, 0 off, 2 mixed.
  int32_t BoxState(int32_t dialog, int32_t box) {
    ydhost::UIControl* c = Control(dialog, box);
    if (!c) return -1;
    auto mixed = c->values.find(586);
    return c->state ? 1 : (mixed != c->values.end() && mixed->second == 2 ? 2 : 0);
  }
  bool Checked(int32_t dialog, int32_t item) {
    ydhost::UIControl* c = Control(dialog, item);
    return c && c->state;
  }
  bool Enabled(int32_t dialog, int32_t item) {
    ydhost::UIControl* c = Control(dialog, item);
    return c && c->enabled;
  }
  int16_t SelectedSet(int32_t dialog) {
    ydhost::UIControl* c = Control(dialog, 102);
    return c && !c->selection.empty() ? *c->selection.begin() : int16_t(-1);
  }
  double Preference(const char* key, double missing = -1) {
    double v = missing;
    return ReadPreferenceNumber(v, TXString(kPreferenceCategory), TXString(key)) ? v : missing;
  }
};

TEST_F(DialogTest, GroupBoxesShowMixedGroupsAndSwitchWholeGroups) {
  // Defaults: the fill group all on, the viewport group mixed.
  int32_t d = RunDialog("cancel");
  EXPECT_EQ(BoxState(d, 8), 1);
  EXPECT_EQ(BoxState(d, 41), 2);
  EXPECT_EQ(BoxState(d, 20), 1);
  // One member off: mixed; on again: on.
  d = RunDialog("set 6 0; cancel");
  EXPECT_EQ(BoxState(d, 8), 2);
  d = RunDialog("set 6 0; set 6 1; cancel");
  EXPECT_EQ(BoxState(d, 8), 1);
  // The mixed viewport box switched on turns every member on.
  d = RunDialog("set 41 1; cancel");
  EXPECT_EQ(BoxState(d, 41), 1);
  for (int item : {36, 37, 38, 39, 42, 111, 120, 40}) EXPECT_TRUE(Checked(d, item)) << item;
  d = RunDialog("set 48 0; cancel");
  for (int item : {44, 45, 46, 47, 95, 97, 50, 98, 121}) EXPECT_FALSE(Checked(d, item)) << item;
  EXPECT_EQ(BoxState(d, 48), 0);
  // Cancel kept nothing.
  EXPECT_EQ(Preference("FillStyleCheck"), -1);
}

TEST_F(DialogTest, StyleCarriesComponentsAndThickness) {
  // The defaults hold the style box on: components and thickness are greyed.
  int32_t d = RunDialog("cancel");
  EXPECT_FALSE(Enabled(d, 32));
  EXPECT_FALSE(Enabled(d, 31));
  d = RunDialog("set 34 0; set 32 0; set 31 0; set 34 1; cancel");
  EXPECT_TRUE(Checked(d, 32));
  EXPECT_TRUE(Checked(d, 31));
  EXPECT_FALSE(Enabled(d, 32));
  EXPECT_FALSE(Enabled(d, 31));
  d = RunDialog("set 34 1; set 34 0; cancel");
  EXPECT_TRUE(Enabled(d, 32));
  EXPECT_FALSE(Enabled(d, 31));  // components still carry it
  d = RunDialog("set 34 0; set 32 0; cancel");
  EXPECT_TRUE(Enabled(d, 31));
}

TEST_F(DialogTest, OkStoresTheChecksAndAManualChangeShowsTheUnsavedEntry) {
  // A saved set chosen in the dialog shows its checks.
  CategoryChecks only;
  only.bytes[kLineWeight] = 1;
  ASSERT_TRUE(WriteSettingsSet(TXString("weights"), only));
  const std::vector<TXString> entries = SettingsSetEntries();
  int16_t index = -1;
  for (size_t i = 0; i < entries.size(); ++i)
    if (entries[i].GetStdString() == "weights") index = int16_t(i);
  ASSERT_GT(index, 0);
  int32_t d = RunDialog("select 102 " + std::to_string(index) + "; cancel");
  EXPECT_TRUE(Checked(d, 17));
  EXPECT_FALSE(Checked(d, 6));
  EXPECT_EQ(SelectedSet(d), index);
  // Choosing it and then changing a box selects the unsaved entry.
  host->Log().Clear();
  d = RunDialog("select 102 " + std::to_string(index) + "; set 6 1; ok");
  EXPECT_EQ(SelectedSet(d), 0);
  // OK reads the chosen entry as the pull-down's selected choice index.
  EXPECT_EQ(host->Log().Count("attrpicker", "ISDK::GetSelectedChoiceIndex"), 1u);
  EXPECT_EQ(Preference("LineWeightCheck"), 1);
  EXPECT_EQ(Preference("FillStyleCheck"), 1);
  EXPECT_EQ(Preference("PenStyleCheck"), 0);
  EXPECT_EQ(Preference(kSelectedSetIndexKey), 0);
  // The tool now transfers only line weight and fill pattern.
  Session(std::string("attributes src colors 5 6 7 8 weight 70 fill 2 style 3"));
  Session("poly t 20 0 30 0 30 10 20 10");
  Session("tool-click 5 5");
  Session("tool-mode 1 2");
  Session("tool-click 25 5");
  KDObjectHandle t = Labelled("t");
  EXPECT_EQ(JD_GetLineWeight(gHostCallBack, t), 70);
  EXPECT_EQ(gSDK->GetFillPattern(t), 2);
  EXPECT_EQ(gSDK->GetLineStyle(t), 0);
  ColorRecord c;
  gSDK->GetObjectColors(t, c);
  EXPECT_EQ(c.penFore, 255);
  // A new state starts from what OK stored.
  EyedropperState state;
  InitEyedropperState(state);
  EXPECT_TRUE(IsOn(state.current, kLineWeight));
  EXPECT_FALSE(IsOn(state.current, kPenStyle));
}

// A save or a manage that the user leaves without a change selects again
// the entry that was selected, a built-in one (in angle brackets) too.
TEST_F(DialogTest, TheSetButtonsSelectTheEntryTheyStartedFromAgain) {
  const std::vector<TXString> entries = SettingsSetEntries();
  int16_t builtIn = -1;
  for (size_t i = 1; i < entries.size(); ++i)
    if (entries[i].GetStdString().front() == '<') builtIn = int16_t(i);
  ASSERT_GT(builtIn, 0);
  // The save dialog runs after the settings dialog was made: the settings
  // dialog is the last one with the set pull-down.
  auto settingsDialog = [&] {
    const auto& all = ydhost::UIModel::Of(*host).Dialogs();
    for (auto it = all.rbegin(); it != all.rend(); ++it)
      if ((*it)->Find(102)) return (*it)->id;
    return int32_t(0);
  };
  Session("dialog-script for SaveSettings cancel");
  RunDialog("select 102 " + std::to_string(builtIn) + "; click 103; cancel");
  EXPECT_EQ(SelectedSet(settingsDialog()), builtIn);
  Session("dialog-script for SaveSettings cancel");
  RunDialog("click 103; cancel");
  EXPECT_EQ(SelectedSet(settingsDialog()), 0);
}

// With every category off and the dialog's entry chosen, a click opens the
// dialog instead of transferring.
TEST_F(DialogTest, NothingEnabledOpensTheDialog) {
  RunDialog("set 8 0; set 14 0; set 20 0; set 28 0; set 34 0; set 33 0; set 41 0; set 119 0; set 48 0; "
            "set 49 0; ok");
  const size_t dialogs = ydhost::UIModel::Of(*host).Last()->id;
  Session("dialog-script for EyedropperPreferences cancel");
  Session("tool-click 5 5");
  ASSERT_NE(ydhost::UIModel::Of(*host).Last(), nullptr);
  EXPECT_NE(size_t(ydhost::UIModel::Of(*host).Last()->id), dialogs);
}

}  // namespace
