// The question before a custom default is applied: skipped for a type's
// defaults, the stored answers replacing the caller's, OK only while
// something is left to take, and the flags stored after OK and Cancel.
#include <functional>
#include <string>
#include <vector>

#include "ObjectUpdaterDialog.h"
#include "ShelvingFixture.h"
#include "ydhost/Resources.h"
#include "ydhost/UI.h"

using namespace Shelving;

namespace {

// Store and Stored share this category with the dialog's handler, under the keys Check0 to Check6.
// If the handler's category or keys differed, seeded answers would never reach it and Stored would
// return "(none)".
const char* kCategory = "Brantwick/FurniturePluginObjectUpdaterDialogView";

class ObjectUpdaterDialogTest : public ShelvingTest {
 protected:
  // Turns one text command into a step. at(0) throws when parsing yields nothing, so a mistyped
  // command cannot enter a script unnoticed.
  static ydhost::UIStep Step(const std::string& text) {
    std::vector<ydhost::UIStep> parsed;
    EXPECT_TRUE(ydhost::UIModel::ParseSteps(text, parsed));
    return parsed.at(0);
  }
  // A step that runs test code while the dialog is open, which lets a test read the controls
  // between clicks. Callbacks that capture locals by reference need Confirm to run before those
  // locals go out of scope.
  static ydhost::UIStep Call(std::function<void(ydhost::UIDialog&)> call) {
    ydhost::UIStep s;
    s.verb = "call";
    s.call = std::move(call);
    return s;
  }
  // Must be called before Confirm, which plays the queued steps.
  void Script(std::vector<ydhost::UIStep> steps) {
    ydhost::UIModel::Of(host()).QueueScript(ydhost::UIDialogScript{"", std::move(steps)});
  }
  void Store(int flag, const std::string& value) {
    ydhost::SetSavedSetting(ydhost::FromUtf8(kCategory), ydhost::FromUtf8("Check" + std::to_string(flag)),
                            ydhost::FromUtf8(value));
  }
  // A missing setting gives "(none)", which no comparison with "0" or "1" can mistake for an
  // answer.
  std::string Stored(int flag) {
    std::u16string value;
    if (!ydhost::GetSavedSetting(ydhost::FromUtf8(kCategory), ydhost::FromUtf8("Check" + std::to_string(flag)),
                                 value))
      return "(none)";
    return ydhost::ToUtf8(value);
  }
  // The ticks of boxes 14 to 20 and whether OK is enabled.
  static std::string Ticks(ydhost::UIDialog& d) {
    std::string s;
    // Character k stands for box 14 + k and so for flag k: "0101000" means boxes 15 and 17, flags
    // 1 and 3.
    for (int id = 14; id <= 20; ++id) s += d.Find(id)->state ? '1' : '0';
    return s + (d.Find(1)->enabled ? " ok" : " no");
  }
};

TEST_F(ObjectUpdaterDialogTest, ATypesDefaultsAreNotAskedAbout) {
  // Alternating values would reveal a reset to all zeros or all ones.
  KeepFlags flags{1, 0, 1, 0, 1, 0, 1};
  FurniturePluginObjectUpdaterDialogViewHandler handler(flags, 0, true);
  EXPECT_TRUE(handler.Confirm());
  EXPECT_EQ(flags, (KeepFlags{1, 0, 1, 0, 1, 0, 1}));
  EXPECT_EQ(ydhost::UIModel::Of(host()).Last(), nullptr);
  EXPECT_TRUE(ydhost::UIModel::Of(host()).Alerts().empty());
}

TEST_F(ObjectUpdaterDialogTest, StoredAnswersOfZeroOrOneReplaceTheCallersFlags) {
  Store(3, "1");
  Store(1, "2");  // not an answer: flag 1 stays as the caller set it
  // Flags 0, 2, 4, 5 and 6 start at 1 with nothing stored, so their zeros below come from the
  // missing settings.
  KeepFlags flags{1, 1, 1, 0, 1, 1, 1};
  std::string shown;
  Script({Call([&](ydhost::UIDialog& d) { shown = Ticks(d); }), Step("ok")});
  FurniturePluginObjectUpdaterDialogViewHandler handler(flags, 0, false);
  EXPECT_TRUE(handler.Confirm());
  // Nothing stored reads as 0; box 20 is never ticked or shown.
  EXPECT_EQ(shown, "0101000 ok");
  EXPECT_EQ(flags, (KeepFlags{0, 1, 0, 1, 0, 0, 0}));
  ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
  ASSERT_NE(d, nullptr);
  EXPECT_FALSE(d->Find(20)->visible);
  // The warning came first.
  ASSERT_EQ(ydhost::UIModel::Of(host()).Alerts().size(), 1u);
  // OK writes all seven answers, also those that had no setting, and the "2" of flag 1 becomes
  // "1".
  for (int k = 0; k < 7; ++k) EXPECT_EQ(Stored(k), k == 1 || k == 3 ? "1" : "0") << k;
}

TEST_F(ObjectUpdaterDialogTest, OkIsDisabledOnceAllSixCategoriesAreKept) {
  KeepFlags flags = NoKeepFlags();
  std::vector<std::string> seen;
  std::vector<ydhost::UIStep> steps;
  auto look = [&](ydhost::UIDialog& d) { seen.push_back(Ticks(d)); };
  for (int id = 14; id <= 19; ++id) {
    steps.push_back(Step("click " + std::to_string(id)));
    steps.push_back(Call(look));
  }
  // Unticks flag 3, which enables OK again for the last step.
  steps.push_back(Step("click 17"));
  steps.push_back(Call(look));
  steps.push_back(Step("ok"));
  Script(steps);
  FurniturePluginObjectUpdaterDialogViewHandler handler(flags, 0, false);
  EXPECT_TRUE(handler.Confirm());
  EXPECT_EQ(seen, (std::vector<std::string>{"1000000 ok", "1100000 ok", "1110000 ok", "1111000 ok", "1111100 ok",
                                            "1111110 no", "1110110 ok"}));
  EXPECT_EQ(flags, (KeepFlags{1, 1, 1, 0, 1, 1, 0}));
}

TEST_F(ObjectUpdaterDialogTest, SelectAllAndClearAllTakeTheHiddenMaterialsFlagToo) {
  KeepFlags flags = NoKeepFlags();
  std::string afterSelect;
  // With all six visible boxes ticked OK is disabled, so the script leaves by Cancel.
  Script({Step("click 22"), Call([&](ydhost::UIDialog& d) { afterSelect = Ticks(d); }), Step("cancel")});
  FurniturePluginObjectUpdaterDialogViewHandler handler(flags, 0, false);
  EXPECT_FALSE(handler.Confirm());
  // The last digit stays 0 although flag 6 ends as 1: the hidden flag changes without box 20 being
  // ticked.
  EXPECT_EQ(afterSelect, "1111110 no");
  // Cancel still leaves and stores what the user set.
  EXPECT_EQ(flags, (KeepFlags{1, 1, 1, 1, 1, 1, 1}));
  for (int k = 0; k < 7; ++k) EXPECT_EQ(Stored(k), "1") << k;

  // The same handler runs again with every flag and stored answer at 1, so the zeros below can
  // only come from this click.
  Script({Step("click 23"), Step("cancel")});
  EXPECT_FALSE(handler.Confirm());
  EXPECT_EQ(flags, NoKeepFlags());
  for (int k = 0; k < 7; ++k) EXPECT_EQ(Stored(k), "0") << k;
}

}  // namespace
