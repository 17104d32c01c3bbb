// The data tag settings dialog run through the scripted user in its three
// forms: a tag's own settings, a style's, and the tool's preferences over
// the "Data Tag" definition; the scale factors checked on OK, stored
// choices read back into their tables, the field default values of a
// style's layout, and the way into the tag's layout.
#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "DatamarkTagFixture.h"
#include "DatamarkTestHost.h"
#include "HostRoutines.h"
#include "ISDK.h"
#include "datamark/data/ObjDatamark.h"
#include "datamark/extensions/ExtObjDatamark.h"
#include "datamark/interfaces/DatamarkText.h"
#include "datamark/ui/DlgDatamarkSettings.h"
#include "datamark/utilities/TagStyles.h"
#include "ydfc/objects/YDObject.h"
#include "ydfc/objects/YDParametricObj.h"
#include "ydfc/objects/YDRecordFormatObj.h"
#include "ydfc/tools/ParamProvider.h"
#include "ydfc/tools/StyleSupport.h"
#include "ydhost/Document.h"
#include "ydhost/UI.h"
#include "ydhost/Providers.h"
#include "ydhost/Extensions.h"

namespace {

using Datamark::UI::CDlgDatamarkSettings;
using YDFC::Tools::CGenericParamProvider;
using YDFC::YDObjects::YDParametricObj;

constexpr uint32_t kLayoutFromDialog = 0x6C646474;  // 'lddt'

class SettingsDialogTest : public TagLayoutTest {
 protected:
  // Runs the dialog over the target with the user's steps; OK saves.
  int Run(KDObjectHandle target, const char* name, const std::string& steps) {
    Session("dialog-script for " + std::string(name) + " " + steps);
    CGenericParamProvider provider(target);
    CDlgDatamarkSettings dialog(provider);
    mode = dialog.GetMode();
    const int answer = dialog.RunDialogLayout(TXString(name));
    if (answer == 1) dialog.SaveSettings(provider);
    return answer;
  }
  std::string LastDialog() {
    sessionOutput.clear();
    Session("dialog-dump last");
    return sessionOutput;
  }
  static std::string Text(KDObjectHandle h, const char* name) {
    return Utf8(YDParametricObj(h).GetParamString(TXString(name)));
  }
  static double Real(KDObjectHandle h, const char* name) { return YDParametricObj(h).GetParamReal(TXString(name)); }
  static void SetText(KDObjectHandle h, const char* name, const char* value) {
    YDParametricObj(h).SetParamString(TXString(name), TXString(value));
  }
  static void SetReal(KDObjectHandle h, const char* name, double value) {
    YDParametricObj(h).SetParamReal(TXString(name), value);
  }
  // The host numbers dialogs in the order they are made.
  int NextDialogId() {
    sessionOutput.clear();
    Session("dialog-dump all");
    int last = 20000;
    for (size_t at = sessionOutput.find("dialog "); at != std::string::npos; at = sessionOutput.find("dialog ", at + 1))
      last = std::max(last, std::atoi(sessionOutput.c_str() + at + 7));
    return last + 1;
  }
  int32_t mode = -1;
};

TEST_F(SettingsDialogTest, ATagsOwnSettingsAreWrittenOnOkAndNotOnCancel) {
  KDObjectHandle tag = Tag("tag", 6000);
  SetReal(tag, "X Offset", 123);
  SetText(tag, "Wall Alignment", "Left Edge");
  // Cancel leaves everything as it was.
  EXPECT_EQ(Run(tag, "DatamarkSettings", "select 18 2; select 33 1; cancel"), 2);
  EXPECT_EQ(mode, CDlgDatamarkSettings::eObjectSettings);
  EXPECT_EQ(Text(tag, "Leader Type"), "Line");
  // OK writes the choices as their value texts; the offsets and the wall
  // alignment, which a tag's own settings do not show, come back unchanged.
  EXPECT_EQ(Run(tag, "DatamarkSettings", "select 18 2; select 33 1; select 36 1; set 21 250; ok"), 1);
  EXPECT_EQ(Text(tag, "Leader Type"), "Bezier");
  EXPECT_EQ(Text(tag, "Horizontal Position"), "Right");
  EXPECT_EQ(Text(tag, "Move Behaviour"), "Leader End");
  EXPECT_DOUBLE_EQ(Real(tag, "Shoulder Length"), 250);
  EXPECT_DOUBLE_EQ(Real(tag, "X Offset"), 123);
  EXPECT_EQ(Text(tag, "Wall Alignment"), "Left Edge");
}

TEST_F(SettingsDialogTest, AStoredChoiceSelectsItsIndexWithinItsOwnTableAndAnUnknownOneTheFirst) {
  KDObjectHandle tag = Tag("tag", 6000);
  const struct {
    const char* stored;
    const char* saved;
  } cases[] = {{"Arc", "Arc"}, {"Auto", "Bezier"}, {"Sideways", "Line"}, {"Leader End", "Arc"}};
  for (const auto& c : cases) {
    SetText(tag, "Leader Type", c.stored);
    EXPECT_EQ(Run(tag, "DatamarkSettings", "ok"), 1) << c.stored;
    EXPECT_EQ(Text(tag, "Leader Type"), c.saved) << c.stored;
  }
}

TEST_F(SettingsDialogTest, NonPositiveScaleFactorsAreRefusedOnlyWhereTheScalingUsesThem) {
  KDObjectHandle tag = Tag("tag", 6000);
  // The factors are typed while both show (asymmetric), then the scaling
  // the tag keeps is chosen and OK pressed.
  const struct {
    const char* scaling;  // pull-down index
    const char *x, *y;
    bool accepted;
    double savedX, savedY;
    const char* focus;
  } cases[] = {
      // No scaling: a zero factor takes the stored one again, and the
      // second factor is not looked at.
      {"0", "0", "3", true, 2, 3, ""},
      {"0", "0", "-3", true, 2, -3, ""},
      {"0", "4", "0", true, 4, 5, ""},
      // Symmetric: Y is hidden; a negative one takes the stored one.
      {"1", "4", "-1", true, 4, 5, ""},
      {"1", "1e-14", "5", false, 0, 0, "focus 72"},
      {"1", "-2", "5", false, 0, 0, "focus 72"},
      // Asymmetric uses both.
      {"2", "4", "-1", false, 0, 0, "focus 75"},
      {"2", "4", "0", false, 0, 0, "focus 75"},
      {"2", "4", "6", true, 4, 6, ""},
      {"2", "0.001", "6", true, 0.001, 6, ""},
  };
  for (const auto& c : cases) {
    SetReal(tag, "X Scale", 2);
    SetReal(tag, "Y Scale", 5);
    // The factors are on the second pane.
    const std::string steps = std::string("select 12 1; select 67 2; set 72 ") + c.x + "; set 75 " + c.y + "; select 67 " +
                              c.scaling + "; ok" + (c.accepted ? "" : "; cancel");
    EXPECT_EQ(Run(tag, "DatamarkSettings", steps), c.accepted ? 1 : 2) << steps;
    if (!c.accepted) {
      const std::string dump = LastDialog();
      EXPECT_NE(dump.find(c.focus), std::string::npos) << steps << "\n" << dump;
      EXPECT_DOUBLE_EQ(Real(tag, "X Scale"), 2) << steps;
      continue;
    }
    EXPECT_DOUBLE_EQ(Real(tag, "X Scale"), c.savedX) << steps;
    EXPECT_DOUBLE_EQ(Real(tag, "Y Scale"), c.savedY) << steps;
  }
}

TEST_F(SettingsDialogTest, AClassTheDocumentLacksIsSavedAsTheTagsOwnClass) {
  KDObjectHandle tag = Tag("tag", 6000);
  SetText(tag, "Leader/Shoulder Class", "Gone");
  EXPECT_EQ(Run(tag, "DatamarkSettings", "ok"), 1);
  EXPECT_EQ(Text(tag, "Leader/Shoulder Class"), "");
}

// The leader class comes from the host's class chooser: the tag's own class
// first, then the document's classes; the stored class is selected.
TEST_F(SettingsDialogTest, TheLeaderClassIsChosenFromTheDocumentsClasses) {
  host->Doc().NewClass(u"Leaders");
  host->Doc().NewClass(u"Walls");
  KDObjectHandle tag = Tag("tag", 6000);
  SetText(tag, "Leader/Shoulder Class", "Walls");
  EXPECT_EQ(Run(tag, "DatamarkSettings", "ok"), 1);
  const ydhost::UIDialog* dialog = ydhost::UIModel::Of(*host).Dialogs().back().get();
  const ydhost::UIControl* chooser = dialog ? dialog->Find(30) : nullptr;
  ASSERT_NE(chooser, nullptr);
  std::vector<std::string> names;
  for (const auto& c : chooser->choices) names.push_back(ydhost::ToUtf8(c));
  ASSERT_GE(names.size(), 3u);
  EXPECT_EQ(names[0], "<Data Tag Class>");
  const auto at = [&](const char* name) { return std::find(names.begin(), names.end(), name) - names.begin(); };
  ASSERT_LT(size_t(at("Leaders")), names.size());
  ASSERT_LT(size_t(at("Walls")), names.size());
  EXPECT_EQ(chooser->SelectedChoice(), at("Walls"));
  EXPECT_EQ(Text(tag, "Leader/Shoulder Class"), "Walls");
  EXPECT_EQ(Run(tag, "DatamarkSettings", "select 30 " + std::to_string(at("Leaders")) + "; ok"), 1);
  EXPECT_EQ(Text(tag, "Leader/Shoulder Class"), "Leaders");
  // The first entry stands for the tag's own class: no class is stored.
  EXPECT_EQ(Run(tag, "DatamarkSettings", "select 30 0; ok"), 1);
  EXPECT_EQ(Text(tag, "Leader/Shoulder Class"), "");
}

// Only the chooser's extra entry (position 1) stands for the tag's own
// class: a class read but not yet placed in the chooser is written back.
TEST_F(SettingsDialogTest, AClassNotYetPlacedInTheChooserIsWrittenBack) {
  host->Doc().NewClass(u"Walls");
  KDObjectHandle tag = Tag("tag", 6000);
  SetText(tag, "Leader/Shoulder Class", "Walls");
  CGenericParamProvider provider(tag);
  CDlgDatamarkSettings dialog(provider);
  SetText(tag, "Leader/Shoulder Class", "");
  dialog.SaveSettings(provider);
  EXPECT_EQ(Text(tag, "Leader/Shoulder Class"), "Walls");
}

// The style pop-up gets the host's resource content in a style's settings
// too, where it is not prepared for the tags' styles.
TEST_F(SettingsDialogTest, TheStylePopUpGetsTheResourceContentInEveryMode) {
  KDObjectHandle inStyle = Tag("instyle", 6000);
  Session("plugin-style \"Data Tag\" RoomTags instyle");
  ASSERT_TRUE(Datamark::Utilities::IsInDatamarkStyle(inStyle));
  EXPECT_EQ(Run(inStyle, "DatamarkStyle", "ok"), 1);
  EXPECT_EQ(mode, CDlgDatamarkSettings::eStyleSettings);
  sessionOutput.clear();
  Session("resource-content");
  // Bound, with no prompt and no style chosen.
  EXPECT_NE(sessionOutput.find("control 7: \"\" chosen \"\""), std::string::npos) << sessionOutput;
}

TEST_F(SettingsDialogTest, TheToolPreferencesWriteTheDefinitionsDefaultRecord) {
  Tag("tag", 6000);
  KDObjectHandle format = YDFC::YDObjects::YDObject::GetDefinitionHandle(TXString(Datamark::Data::kDatamarkName));
  ASSERT_NE(format, nullptr);
  // Without a default style the offsets stay as they are; the leader off
  // lets the wall alignment be chosen on the plan.
  EXPECT_EQ(Run(format, "DatamarkPreferences", "set 15 0; set 58 1; select 62 3; select 67 1; set 72 2.5; ok"), 1);
  EXPECT_EQ(mode, CDlgDatamarkSettings::eToolPreferences);
  YDFC::YDObjects::YDRecordFormatObj defaults(format, YDFC::YDObjects::kRecordKindOrdinary);
  EXPECT_EQ(Utf8(defaults.GetFieldString(TXString("Wall Alignment"))), "Right Edge");
  EXPECT_EQ(Utf8(defaults.GetFieldString(TXString("Scaling"))), "Symmetric");
  EXPECT_EQ(Utf8(defaults.GetFieldString(TXString("Use Leader"))), "False");
  EXPECT_DOUBLE_EQ(defaults.GetFieldReal(TXString("X Scale")), 2.5);
  const std::string dump = LastDialog();
  EXPECT_NE(dump.find("Data Tag Preferences"), std::string::npos) << dump;
  // The edit-layout button only closes the preferences, with OK.
  EXPECT_EQ(Run(format, "DatamarkPreferences", "click 79"), 1);
}

// Only for the object type's default style do a tag's fixed values become
// the defaults of new tags; values the style leaves to the tag stay.
TEST_F(SettingsDialogTest, TheDefaultStylesTagGivesItsFixedValuesToTheDefaults) {
  KDObjectHandle inStyle = Tag("instyle", 6000);
  Session("plugin-style \"Data Tag\" RoomTags instyle");
  KDObjectHandle style = gSDK->GetParentObject(inStyle);
  ASSERT_TRUE(Datamark::Utilities::IsDatamarkStyle(style));
  {
    YDFC::Tools::YDStyleSupport support;
    ASSERT_TRUE(support.LoadFromStyle(style));
    ASSERT_TRUE(support.SetParamSetting(TXString("Leader Type"), 1));
    ASSERT_TRUE(support.SetParamSetting(TXString("Scaling"), 0));
    ASSERT_TRUE(support.SaveToStyle());
  }
  SetText(inStyle, "Leader Type", "Bezier");
  SetText(inStyle, "Scaling", "Asymmetric");
  KDObjectHandle format = YDFC::YDObjects::YDObject::GetDefinitionHandle(TXString(Datamark::Data::kDatamarkName));
  ASSERT_NE(format, nullptr);
  YDFC::YDObjects::YDRecordFormatObj defaults(format, YDFC::YDObjects::kRecordKindOrdinary);
  const std::string leader = Utf8(defaults.GetFieldString(TXString("Leader Type")));
  const std::string scaling = Utf8(defaults.GetFieldString(TXString("Scaling")));
  ASSERT_NE(leader, "Bezier");
  ASSERT_NE(scaling, "Asymmetric");
  // Not the default style: nothing changes.
  Session("plugin-style \"Data Tag\" none");
  Datamark::Utilities::UpdateDefaultsFromStyle(inStyle, style);
  EXPECT_EQ(Utf8(defaults.GetFieldString(TXString("Leader Type"))), leader);
  gSDK->SetPluginDefaultStyle(TXString(Datamark::Data::kDatamarkName), gSDK->GetObjectInternalIndex(style));
  Datamark::Utilities::UpdateDefaultsFromStyle(inStyle, style);
  EXPECT_EQ(Utf8(defaults.GetFieldString(TXString("Leader Type"))), "Bezier");
  EXPECT_EQ(Utf8(defaults.GetFieldString(TXString("Scaling"))), scaling);
}

TEST_F(SettingsDialogTest, AStyleChosenInThePreferencesGivesItsFixedValuesAndBecomesTheDefaultOnOk) {
  KDObjectHandle inStyle = Tag("instyle", 6000);
  Session("plugin-style \"Data Tag\" RoomTags instyle");
  KDObjectHandle style = gSDK->GetParentObject(inStyle);
  ASSERT_TRUE(Datamark::Utilities::IsDatamarkStyle(style));
  {
    YDFC::Tools::YDStyleSupport support;
    ASSERT_TRUE(support.LoadFromStyle(style));
    ASSERT_TRUE(support.SetParamSetting(TXString("Leader Type"), 1));
    ASSERT_TRUE(support.SetParamSetting(TXString("Scaling"), 0));
    ASSERT_TRUE(support.SetParamSetting(TXString("__RefOffsetX"), 0));
    ASSERT_TRUE(support.SaveToStyle());
  }
  SetText(inStyle, "Leader Type", "Bezier");
  SetText(inStyle, "Scaling", "Asymmetric");
  SetReal(inStyle, "__RefOffsetX", 123);
  Session("plugin-style \"Data Tag\" none");
  KDObjectHandle format = YDFC::YDObjects::YDObject::GetDefinitionHandle(TXString(Datamark::Data::kDatamarkName));
  ASSERT_NE(format, nullptr);
  YDFC::YDObjects::YDRecordFormatObj defaults(format, YDFC::YDObjects::kRecordKindOrdinary);
  const std::string scalingBefore = Utf8(defaults.GetFieldString(TXString("Scaling")));
  const double offsetBefore = defaults.GetFieldReal(TXString("__RefOffsetX"));
  ASSERT_NE(offsetBefore, 123);
  // The tool's preferences button runs the dialog from the session, where
  // the user picks the style in its pop-up.
  auto prefs = [&](const char* ending) {
    Session("tool {95AF9142-6FA6-4F73-BEC5-250607BD044C}");
    Session("dialog-script for DatamarkPreferences do resource-content dialog " + std::to_string(NextDialogId()) +
            " 7 RoomTags; event 7; " + ending);
    Session("tool-mode 5 1");
    Session("tool-end");
  };
  auto defaultStyle = [] {
    int32_t index = 0;
    return gSDK->GetPluginDefaultStyle(TXString(Datamark::Data::kDatamarkName), index) ? index : 0;
  };
  // Cancel: the choice wrote the style's fixed values into the defaults at
  // once; the tool's undo event takes them back and the style does not
  // become the style of new tags.
  const std::string leaderBefore = Utf8(defaults.GetFieldString(TXString("Leader Type")));
  ASSERT_NE(leaderBefore, "Bezier");
  prefs("cancel");
  EXPECT_EQ(Utf8(defaults.GetFieldString(TXString("Leader Type"))), leaderBefore);
  EXPECT_EQ(defaultStyle(), 0);
  // OK makes it the default; a value the style leaves to the tag is not
  // taken from it.
  prefs("ok");
  EXPECT_EQ(defaultStyle(), gSDK->GetObjectInternalIndex(style));
  EXPECT_EQ(Utf8(defaults.GetFieldString(TXString("Leader Type"))), "Bezier");
  EXPECT_EQ(Utf8(defaults.GetFieldString(TXString("Scaling"))), scalingBefore);
  EXPECT_DOUBLE_EQ(defaults.GetFieldReal(TXString("__RefOffsetX")), offsetBefore);
}

TEST_F(SettingsDialogTest, RemovingTheStyleEmptiesTheDefaultsListAndLeavesEveryValue) {
  KDObjectHandle inStyle = Tag("instyle", 6000);
  LayoutText("instyle", "seq", "#INC_INT_1_1_1#");
  Session("plugin-style \"Data Tag\" RoomTags instyle");
  KDObjectHandle format = YDFC::YDObjects::YDObject::GetDefinitionHandle(TXString(Datamark::Data::kDatamarkName));
  ASSERT_NE(format, nullptr);
  YDFC::YDObjects::YDRecordFormatObj defaults(format, YDFC::YDObjects::kRecordKindOrdinary);
  const std::string leader = Utf8(defaults.GetFieldString(TXString("Leader Type")));
  // The default style's layout lists its sequence; removing the style
  // empties the list, the style pop-up takes its list again showing no
  // name, and OK leaves new tags without a style.
  const size_t named = host->Log().Count("ISDK::SetImagePopupSelectedName");
  EXPECT_EQ(Run(format, "DatamarkPreferences", "click 8; ok"), 1);
  EXPECT_EQ(host->Log().Count("ISDK::SetImagePopupSelectedName"), named + 1);
  sessionOutput.clear();
  Session("resource-content");
  EXPECT_NE(sessionOutput.find("control 7: \"\" chosen \"\""), std::string::npos) << sessionOutput;
  int32_t index = -1;
  gSDK->GetPluginDefaultStyle(TXString(Datamark::Data::kDatamarkName), index);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(Utf8(defaults.GetFieldString(TXString("Leader Type"))), leader);
  const std::string dump = LastDialog();
  EXPECT_NE(dump.find("2 columns, 0 rows"), std::string::npos) << dump;
  // Without removing it the row is there.
  Session("plugin-style \"Data Tag\" RoomTags");
  EXPECT_EQ(Run(format, "DatamarkPreferences", "ok"), 1);
  const std::string kept = LastDialog();
  EXPECT_NE(kept.find("2 columns, 1 rows"), std::string::npos) << kept;
}

// The prototype tag of a style draws no leader, whatever "Use Leader" says,
// and its layout texts keep their formulas' text unfilled.
TEST_F(SettingsDialogTest, TheTagInsideAStyleDrawsNoLeader) {
  KDObjectHandle inStyle = Tag("instyle", 6000);
  LayoutText("instyle", "name", "#Room#.#Name#");
  Session("plugin-style \"Data Tag\" \"Room Tags\" instyle");
  ASSERT_TRUE(Datamark::Utilities::IsInDatamarkStyle(inStyle));
  ASSERT_TRUE(Datamark::Data::CObjDatamark(inStyle).GetParamBool("Use Leader"));
  {
    ydhost::ModuleScope asHost(*host, nullptr);
    ydhost::Extensions::Of(*host).Recalculate(inStyle);
  }
  const auto* points = ydhost::ControlPoints(*host, ydhost::Document::IdOf(inStyle));
  ASSERT_NE(points, nullptr);
  ASSERT_EQ(points->size(), 6u);
  // No shoulder end; the tag origin stands where the leader end would.
  EXPECT_FALSE(points->at(2).visible);
  for (ydhost::ObjectId id : host->Doc().ListOf(ydhost::Document::IdOf(inStyle), ydhost::ListKind::Members)) {
    const ydhost::Object* m = host->Doc().Find(id);
    EXPECT_NE(m->type, ydhost::kLineNode);
    if (m->type != ydhost::kGroupNode) continue;
    for (ydhost::ObjectId t : host->Doc().ListOf(id, ydhost::ListKind::Members)) {
      const ydhost::Object* text = host->Doc().Find(t);
      if (text->type == ydhost::kTextNode && text->text) EXPECT_NE(ydhost::ToUtf8(text->text->chars), "Kitchen");
    }
  }
}

TEST_F(SettingsDialogTest, AStylesFieldDefaultsAreListedEditedAndWrittenOnOkOnly) {
  KDObjectHandle inStyle = Tag("instyle", 6000);
  KDObjectHandle seq = LayoutText("instyle", "seq", "#INC_INT_1_1_1#");
  Session("plugin-style \"Data Tag\" \"Room Tags\" instyle");
  ASSERT_TRUE(Datamark::Utilities::IsInDatamarkStyle(inStyle));
  // Cancel writes no default; a value outside the sequence is dropped.
  EXPECT_EQ(Run(inStyle, "DatamarkStyle", "lbedit 83 0 1 7; cancel"), 2);
  EXPECT_EQ(mode, CDlgDatamarkSettings::eStyleSettings);
  EXPECT_EQ(Formula(seq), "#INC_INT_1_1_1#");
  EXPECT_EQ(Run(inStyle, "DatamarkStyle", "lbedit 83 0 1 0; ok"), 1);
  EXPECT_EQ(Formula(seq), "#INC_INT_1_1_1#");
  EXPECT_EQ(Run(inStyle, "DatamarkStyle", "lbedit 83 0 1 7; ok"), 1);
  EXPECT_EQ(Formula(seq), "#INC_INT_1_1_7#");
  const std::string dump = LastDialog();
  EXPECT_NE(dump.find("Edit Data Tag Style"), std::string::npos) << dump;
  // The value cell of an integer sequence edits as a number, a letter
  // sequence's as text.
  EXPECT_NE(dump.find("| \"7\" kind 2\n"), std::string::npos) << dump;
  LayoutText("instyle", "letters", "#INC_UC_A_1_B#");
  EXPECT_EQ(Run(inStyle, "DatamarkStyle", "ok"), 1);
  const std::string letters = LastDialog();
  EXPECT_NE(letters.find("| \"B\" kind 1\n"), std::string::npos) << letters;
}

TEST_F(SettingsDialogTest, TheEditLayoutButtonClosesWithOkAndMarksTheTagForTheLayoutEdit) {
  KDObjectHandle tag = Tag("tag", 6000);
  bool on = false;
  gSDK->SetHostVariable(6786, &on);
  EXPECT_EQ(Run(tag, "DatamarkSettings", "select 18 1; click 79"), 1);
  // The values chosen before go in as with OK.
  EXPECT_EQ(Text(tag, "Leader Type"), "Arc");
  void* storage = nullptr;
  EXPECT_TRUE(gSDK->GetTaggedDataValue(tag, kLayoutFromDialog, 1, 1, 0, &storage));
  // The host's layout-from-dialog switch is a style's only.
  ASSERT_TRUE(gSDK->GetHostVariable(6786, &on));
  EXPECT_FALSE(on);
  KDObjectHandle inStyle = Tag("instyle", 9000);
  Session("plugin-style \"Data Tag\" RoomTags instyle");
  Session("plugin-style \"Data Tag\" none");
  EXPECT_EQ(Run(inStyle, "DatamarkStyle", "click 79"), 1);
  EXPECT_EQ(mode, CDlgDatamarkSettings::eStyleSettings);
  ASSERT_TRUE(gSDK->GetHostVariable(6786, &on));
  EXPECT_TRUE(on);
}

TEST_F(SettingsDialogTest, TheTagsSettingsSeamRunsTheDialog) {
  KDObjectHandle tag = Tag("tag", 6000);
  Session("dialog-script for DatamarkSettings select 33 2; ok");
  EXPECT_TRUE(Datamark::EditDatamarkSettings(tag, TXString("DatamarkSettings")));
  EXPECT_EQ(Text(tag, "Horizontal Position"), "Auto");
  Session("dialog-script for DatamarkSettings select 33 0; cancel");
  EXPECT_FALSE(Datamark::EditDatamarkSettings(tag, TXString("DatamarkSettings")));
  EXPECT_EQ(Text(tag, "Horizontal Position"), "Auto");
}

TEST_F(SettingsDialogTest, ATagKeepsItsStyleOnOkAndLeavesItWhenTheStyleIsRemoved) {
  KDObjectHandle inStyle = Tag("instyle", 6000);
  Session("plugin-style \"Data Tag\" RoomTags instyle");
  Session("plugin-style \"Data Tag\" none");
  KDObjectHandle style = gSDK->GetParentObject(inStyle);
  ASSERT_TRUE(Datamark::Utilities::IsDatamarkStyle(style));
  const int32_t index = gSDK->GetObjectInternalIndex(style);
  KDObjectHandle tag = Tag("tag", 9000);
  auto styleOf = [](KDObjectHandle h) {
    int32_t i = 0;
    return gSDK->GetPluginStyleIndex(h, i) ? i : 0;
  };
  ASSERT_TRUE(gSDK->SetObjectStyleIndex(tag, index));
  // OK keeps the tag's style; removing it and cancelling too.
  EXPECT_EQ(Run(tag, "DatamarkSettings", "ok"), 1);
  EXPECT_EQ(mode, CDlgDatamarkSettings::eObjectSettings);
  EXPECT_EQ(styleOf(tag), index);
  EXPECT_EQ(Run(tag, "DatamarkSettings", "click 8; cancel"), 2);
  EXPECT_EQ(styleOf(tag), index);
  // Removed and OK: the tag has no style.
  EXPECT_EQ(Run(tag, "DatamarkSettings", "click 8; ok"), 1);
  EXPECT_EQ(styleOf(tag), 0);
  // The host refuses an index that names no style, and a target that is no
  // plug-in object.
  EXPECT_FALSE(gSDK->SetObjectStyleIndex(tag, gSDK->GetObjectInternalIndex(tag)));
  EXPECT_FALSE(gSDK->SetObjectStyleIndex(gSDK->GetParentObject(tag), index));
  EXPECT_EQ(styleOf(tag), 0);
}

TEST_F(SettingsDialogTest, PanesStyleButtonsAndTheMarkerPopUp) {
  KDObjectHandle inStyle = Tag("instyle", 6000);
  Session("plugin-style \"Data Tag\" RoomTags instyle");
  Session("plugin-style \"Data Tag\" none");
  KDObjectHandle style = gSDK->GetParentObject(inStyle);
  ASSERT_TRUE(Datamark::Utilities::IsDatamarkStyle(style));
  const auto control = [](const std::string& dump, int id) {
    const std::string key = "  control " + std::to_string(id) + " ";
    const size_t at = dump.find(key);
    return at == std::string::npos ? std::string() : dump.substr(at, dump.find('\n', at) - at);
  };
  // A style's settings: the style-name pane, and a click on a style button
  // makes its parameter follow the style.
  EXPECT_EQ(Run(inStyle, "DatamarkStyle", "click 16; ok"), 1);
  EXPECT_EQ(mode, CDlgDatamarkSettings::eStyleSettings);
  std::string dump = LastDialog();
  EXPECT_NE(control(dump, 4).find("panes 84 85*"), std::string::npos) << dump;
  {
    YDFC::Tools::YDStyleSupport support;
    ASSERT_TRUE(support.LoadFromStyle(style));
    int16_t setting = -1;
    ASSERT_TRUE(support.GetParamSetting(TXString("Leader Type"), setting));
    EXPECT_EQ(setting, 1);
    ASSERT_TRUE(support.GetParamSetting(TXString("Shoulder Length"), setting));
    EXPECT_EQ(setting, 0);
  }
  // A tag of the style: the value the style fixes cannot be changed, the
  // others can; the style pop-up pane and the tag's own edit-layout pane.
  KDObjectHandle tag = Tag("tag", 9000);
  ASSERT_TRUE(gSDK->SetObjectStyleIndex(tag, gSDK->GetObjectInternalIndex(style)));
  EXPECT_EQ(Run(tag, "DatamarkSettings", "set 21 333; set 26 1; set 27 4; ok"), 1);
  dump = LastDialog();
  EXPECT_NE(control(dump, 18).find("disabled"), std::string::npos) << dump;
  EXPECT_EQ(control(dump, 21).find("disabled"), std::string::npos) << dump;
  EXPECT_NE(control(dump, 4).find("panes 84* 85"), std::string::npos) << dump;
  EXPECT_NE(control(dump, 77).find("panes 89* 90"), std::string::npos) << dump;
  EXPECT_NE(control(dump, 12).find("panes 86* 87 88"), std::string::npos) << dump;
  EXPECT_DOUBLE_EQ(Real(tag, "Shoulder Length"), 333);
  // The marker pop-up carries the marker's style.
  EXPECT_EQ(YDParametricObj(tag).GetParamLong(TXString("__Marker Style")), 4);
  EXPECT_NE(control(dump, 27).find("marker 4"), std::string::npos) << dump;
  // Without a marker the pop-up is off.
  EXPECT_EQ(Run(tag, "DatamarkSettings", "set 26 0; ok"), 1);
  EXPECT_NE(control(LastDialog(), 27).find("disabled"), std::string::npos);
  // The pane last shown comes back; the second factor shows only on it.
  EXPECT_EQ(Run(tag, "DatamarkSettings", "select 67 2; select 12 1; ok"), 1);
  EXPECT_EQ(control(LastDialog(), 75).find("hidden"), std::string::npos);
  EXPECT_EQ(Run(tag, "DatamarkSettings", "ok"), 1);
  dump = LastDialog();
  EXPECT_NE(control(dump, 12).find("panes 86 87* 88"), std::string::npos) << dump;
  EXPECT_EQ(Run(tag, "DatamarkSettings", "select 12 0; ok"), 1);
  EXPECT_NE(control(LastDialog(), 75).find("hidden"), std::string::npos);
  // A tag's own settings leave out the offsets, the wall alignment and the
  // edit-data choice; the preferences show them.
  dump = LastDialog();
  for (int id : {41, 43, 46, 49, 52, 55, 60, 62, 64})
    EXPECT_NE(control(dump, id).find("hidden"), std::string::npos) << id << "\n" << dump;
  // The tool's preferences show their own edit-layout pane.
  KDObjectHandle format = YDFC::YDObjects::YDObject::GetDefinitionHandle(TXString(Datamark::Data::kDatamarkName));
  EXPECT_EQ(Run(format, "DatamarkPreferences", "ok"), 1);
  for (int id : {41, 43, 46, 49, 52, 55, 60, 62, 64})
    EXPECT_EQ(control(LastDialog(), id).find("hidden"), std::string::npos) << id;
  EXPECT_NE(control(LastDialog(), 77).find("panes 89 90*"), std::string::npos);
}

}  // namespace
