// The special-groups interface's own answers: the texts a provider gives
// through the grouped hooks reach the right operations, and a provider that
// overrides nothing answers empty texts and the base yes/no answers.
#include <gtest/gtest.h>

#include <string>

#include "IProviderSpecialGroups.h"

namespace {

using Yardlow::Extension::IProviderSpecialGroups;
using Kind = IProviderSpecialGroups::GroupKind;

// Checks what the interface answers by itself, using three small providers: one that overrides no
// text, one with exit texts only and one that answers whole families. A table pairs every text
// getter with the answers expected from the last two, and a single loop runs all three providers
// through it. The hook classes build their answers from the arguments they receive, so a getter
// that passes the wrong group or row shows up as a wrong text.
class Bare : public IProviderSpecialGroups {
 public:
  uint32_t AddRef() override { return 1; }
  uint32_t Release() override { return 0; }
};

// Leaves the group with three texts of its own, as a tag's layout does.
class ExitTexts : public Bare, public Yardlow::Extension::ISpecialGroupsHooks {
 public:
  // Only rows 0 to 2 of the profile command texts arrive here; row 3 stays empty in the table.
  void GetExitText(int32_t index, TXString& out) override { out = TXString("exit " + std::to_string(index)); }
};

// Answers whole families: the command texts by kind and row, the
// component-choice and plan-drawing texts.
class Families : public Bare, public Yardlow::Extension::ISpecialGroupsHooks {
 public:
  void GetGroupText(Kind group, int32_t index, TXString& out) override {
    // Group 1, row 2 gives "1/2". The table shows path as 0, profile as 1 and other as 2.
    out = TXString(std::to_string(int(group)) + "/" + std::to_string(index));
  }
  void GetChooseComponentText(Kind group, bool help, TXString& out) override {
    // Would give "choose 2" for the other group, but the table expects empty texts there: the base
    // does not pass that group on.
    out = TXString(std::string(help ? "help " : "choose ") + std::to_string(int(group)));
  }
  void GetPlanDrawingText(bool choose, TXString& out) override { out = TXString(choose ? "plan choose" : "plan menu"); }
};

using TextSlot = TXString& (IProviderSpecialGroups::*)(TXString&);
using I = IProviderSpecialGroups;
// One row for each getter. The bare provider needs no column, as its answer is always empty.
struct Slot {
  TextSlot get;
  const char* exitTexts;  // ExitTexts' answer
  const char* families;   // Families' answer
};
const Slot kSlots[] = {
    {&I::GetPathCommandText0, "", "0/0"},       {&I::GetProfileCommandText0, "exit 0", "1/0"},
    {&I::GetOtherCommandText0, "", "2/0"},      {&I::GetPathCommandText1, "", "0/1"},
    {&I::GetProfileCommandText1, "exit 1", "1/1"}, {&I::GetOtherCommandText1, "", "2/1"},
    {&I::GetPathCommandText2, "", "0/2"},       {&I::GetProfileCommandText2, "exit 2", "1/2"},
    {&I::GetOtherCommandText2, "", "2/2"},      {&I::GetPathCommandText3, "", "0/3"},
    {&I::GetProfileCommandText3, "", "1/3"},    {&I::GetOtherCommandText3, "", "2/3"},
    {&I::GetGroupTitleText, "", ""},            {&I::GetGroupHelpText, "", ""},
    {&I::GetChoosePathText, "", "choose 0"},    {&I::GetChooseProfileText, "", "choose 1"},
    {&I::GetChoosePathHelpText, "", "help 0"},  {&I::GetChooseProfileHelpText, "", "help 1"},
    {&I::GetChooseOtherText, "", ""},           {&I::GetChooseOtherHelpText, "", ""},
    {&I::GetEditPathMenuText, "", ""},          {&I::GetEditProfileMenuText, "", ""},
    {&I::GetEditOtherMenuText, "", ""},         {&I::GetExitPathMenuText, "", ""},
    {&I::GetExitProfileMenuText, "", ""},       {&I::GetPlanDrawingMenuText, "", "plan menu"},
    {&I::GetPlanDrawingChooseText, "", "plan choose"}, {&I::GetPlanDrawingHelpText, "", ""},
    {&I::GetExitPlanDrawingText, "", ""},       {&I::GetExitOtherMenuText, "", ""},
};
// The array takes its size from its rows, so this stops the build when a row is lost or added.
static_assert(std::size(kSlots) == 30);

TEST(SpecialGroupsDefaults, TextsComeFromTheGroupedHooks) {
  Bare bare;
  ExitTexts exits;
  Families families;
  // Raised before use, so the traces count from 1 in table order.
  size_t number = 0;
  for (const auto& slot : kSlots) {
    SCOPED_TRACE("text " + std::to_string(++number));
    // Filled beforehand, so a getter that leaves its argument alone fails instead of passing as
    // empty.
    TXString out("left over");
    // The getter must return the very string it was given, not a copy.
    EXPECT_EQ(&(bare.*slot.get)(out), &out);
    EXPECT_EQ(out.GetStdString(), "");
    out = TXString("left over");
    EXPECT_EQ((exits.*slot.get)(out).GetStdString(), slot.exitTexts);
    out = TXString("left over");
    EXPECT_EQ((families.*slot.get)(out).GetStdString(), slot.families);
  }
}

TEST(SpecialGroupsDefaults, YesNoAnswersOfTheBase) {
  Bare bare;
  EXPECT_FALSE(bare.AsksBeforeExit());
  EXPECT_FALSE(bare.HasGroupChanged());
  // Passed by reference; the base must leave it false as well as answer false.
  bool hostEnters = false;
  EXPECT_FALSE(bare.OnEditGroup(nullptr, nullptr, hostEnters));
  EXPECT_FALSE(hostEnters);
  EXPECT_FALSE(bare.CanEditPath());
  EXPECT_FALSE(bare.CanExitGroup());
  EXPECT_FALSE(bare.KeepsGroupSelection());
  EXPECT_FALSE(bare.ShowsOtherObjects());
  // Resetting on exit and entering a group are the two questions here that the base answers with
  // yes.
  EXPECT_TRUE(bare.ResetsOnExit());
  EXPECT_TRUE(bare.OnEnterGroup(nullptr));
}

}  // namespace
