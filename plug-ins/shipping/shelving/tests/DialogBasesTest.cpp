// The dialog bases under the module's dialogs: the saved dialog preferences,
// the validating dialog with its balloon, the header boxes and the extended
// list box, the separator, and the relocatable memory handles of the
// handle-based arrays. Dialogs run through the host's scripted user.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CodeLayoutDialog.h"
#include "DialogPreferences.h"
#include "HostRoutines.h"
#include "ModuleLink.h"
#include "FurnitureControls.h"
#include "Presenters.h"
#include "ShelvingFixture.h"
#include "Win32Window.h"
#include "ydfc/memory/MMHandles.h"
#include "ydfc/ui/YDComplexDialog.h"
#include "ydhost/Resources.h"
#include "ydhost/UI.h"

using namespace Shelving;
using YDFC::YDUI::IDDXValidator;

namespace {

// Fixture for the dialog tests. A test queues its script first and then calls RunDialogLayout,
// which plays the steps. What must be seen while the dialog is open is captured inside a Call
// step; control state can also be read through Last() after the run.
class DialogBasesTest : public ShelvingTest {
 protected:
  void Script(const std::string& steps) { ScriptDialog(steps); }
  // Queues steps and calls on the open dialog, in order.
  void Script(std::vector<ydhost::UIStep> steps) {
    ydhost::UIModel::Of(host()).QueueScript(ydhost::UIDialogScript{"", std::move(steps)});
  }
  // Parses the text and hands back the first step alone, so pass one step per call; further steps
  // in the same text would be dropped. If parsing yields nothing, at(0) throws instead of reading
  // past the vector.
  static ydhost::UIStep Step(const std::string& text) {
    std::vector<ydhost::UIStep> parsed;
    EXPECT_TRUE(ydhost::UIModel::ParseSteps(text, parsed));
    return parsed.at(0);
  }
  // Wraps a callable as a step, so it runs between the steps around it while the dialog is open.
  // Whatever the callable captures by reference must live until RunDialogLayout returns.
  static ydhost::UIStep Call(std::function<void(ydhost::UIDialog&)> call) {
    ydhost::UIStep s;
    s.verb = "call";
    s.call = std::move(call);
    return s;
  }
  ydhost::UIDialog* Last() { return ydhost::UIModel::Of(host()).Last(); }
  // Reads the host's saved settings directly, past the preferences object, to check the exact
  // stored text. The "(none)" result keeps a missing setting apart from one saved as empty text.
  std::string Stored(const std::string& category, const std::string& name) {
    std::u16string value;
    if (!ydhost::GetSavedSetting(ydhost::FromUtf8(category), ydhost::FromUtf8(name), value)) return "(none)";
    return ydhost::ToUtf8(value);
  }
};

// ---- preferences ----

TEST_F(DialogBasesTest, PreferencesKeepValuesAsTextUnderTheirCategory) {
  std::unique_ptr<IDialogPreferences> prefs(CreateDialogPreferences(TXString("Brantwick/FurnitureSettingsDialog")));
  // The starting values differ from zero and empty, so a getter that cleared its argument on a
  // missing setting would be noticed.
  int32_t view = 7;
  double scale = 2.5;
  TXString name("kept");
  prefs->GetInt(TXString("RenderView"), view);
  prefs->GetReal(TXString("Scale"), scale);
  prefs->GetText(TXString("Name"), name);
  EXPECT_EQ(view, 7);  // never written: the caller's default stays
  EXPECT_EQ(scale, 2.5);
  EXPECT_EQ(name.GetStdString(), "kept");

  prefs->SetInt(TXString("RenderView"), -5);
  prefs->SetReal(TXString("Scale"), 0.5);
  prefs->SetText(TXString("Name"), TXString("Oak 19"));
  EXPECT_EQ(Stored("Brantwick/FurnitureSettingsDialog", "RenderView"), "-5");
  // Reals are written with six decimals, so 0.5 is stored as "0.500000" and reads back exactly.
  EXPECT_EQ(Stored("Brantwick/FurnitureSettingsDialog", "Scale"), "0.500000");
  EXPECT_EQ(Stored("Brantwick/FurnitureSettingsDialog", "Name"), "Oak 19");

  // A second object of the category (as the presenter's Finish and the next
  // UpdateView make) reads what the first wrote.
  std::unique_ptr<IDialogPreferences> again(CreateDialogPreferences(TXString("Brantwick/FurnitureSettingsDialog")));
  // The variables still hold 7, 2.5 and "kept" here, so the values checked below can only have
  // come from the settings.
  again->GetInt(TXString("RenderView"), view);
  again->GetReal(TXString("Scale"), scale);
  again->GetText(TXString("Name"), name);
  EXPECT_EQ(view, -5);
  EXPECT_EQ(scale, 0.5);
  EXPECT_EQ(name.GetStdString(), "Oak 19");

  // Text that is not a number reads as 0.
  ydhost::SetSavedSetting(u"Brantwick/FurnitureSettingsDialog", u"RenderMode", u"wire");
  // Starts at 3 to tell two cases apart: a missing setting would leave the 3, while a setting that
  // exists but cannot be parsed overwrites it with 0.
  int32_t mode = 3;
  again->GetInt(TXString("RenderMode"), mode);
  EXPECT_EQ(mode, 0);
}

TEST_F(DialogBasesTest, PreferencesWithASectionUseCategorySlashSection) {
  std::unique_ptr<IDialogPreferences> prefs(
      CreateDialogPreferences(TXString("FurnitureSettingsDialog"), TXString("SwapPane")));
  prefs->SetInt(TXString("LastSelectedSwapPane"), 3);
  EXPECT_EQ(Stored("FurnitureSettingsDialog/SwapPane", "LastSelectedSwapPane"), "3");
  EXPECT_EQ(Stored("FurnitureSettingsDialog", "LastSelectedSwapPane"), "(none)");
  int32_t pane = 0;
  // The bare category is a separate place: the 3 saved under the section must not be found here,
  // so pane keeps its 0.
  std::unique_ptr<IDialogPreferences> plain(CreateDialogPreferences(TXString("FurnitureSettingsDialog")));
  plain->GetInt(TXString("LastSelectedSwapPane"), pane);
  EXPECT_EQ(pane, 0);
}

// ---- memory handles ----

TEST_F(DialogBasesTest, MemoryHandlesResizeThroughTheMoverAndReportTheirSize) {
  YDMM::Partition* partition = YDMM::Partition::GetPartitionByIdentifier("YDMainPartition", true);
  ASSERT_NE(partition, nullptr);
  // The count is compared with this starting value and not with zero, because other code may
  // already hold blocks in the partition.
  const size_t before = partition->LiveBlocks();
  // A handle is a pointer to the block's pointer. Resizing may move the block, so h stays valid
  // while *h has to be read again after each MMSetHandleSize.
  char** h = MMNewHandle(8);
  ASSERT_NE(h, nullptr);
  ASSERT_NE(*h, nullptr);
  // Starts at a wrong value to prove that the size is written to the argument as well as returned.
  size_t size = 99;
  EXPECT_EQ(MMGetHandleSize(h, size), 8u);
  EXPECT_EQ(size, 8u);
  // Fills all eight bytes and leaves no terminator, which is why the strings below are built with
  // an explicit length.
  for (int i = 0; i < 8; ++i) (*h)[i] = char('a' + i);

  // Without a mover the kept bytes are copied.
  EXPECT_TRUE(MMSetHandleSize(h, 12, nullptr));
  EXPECT_EQ(MMGetHandleSize(h, size), 12u);
  // Compares just the eight kept bytes; growing from 8 to 12 promises nothing here about the
  // content of the last four.
  EXPECT_EQ(std::string(*h, 8), "abcdefgh");
  EXPECT_TRUE(MMSetHandleSize(h, 3, nullptr));
  EXPECT_EQ(std::string(*h, 3), "abc");

  // The mover is called with the new and the old block and their sizes, and
  // is what copies.
  struct Seen {
    void* to = nullptr;
    size_t toSize = 0;
    const void* from = nullptr;
    size_t fromSize = 0;
  } seen;
  // Remembers the old block's address for comparison. It must not be read through after the
  // resize, since the block may be gone by then.
  char* old = *h;
  // Growing from 3 to 6 passes toSize 6 and fromSize 3, so a real mover can limit its copy to the
  // smaller one. This mover writes a single 'Z' and copies nothing; finding 'Z' instead of 'a'
  // afterwards shows that no default copy ran over it.
  EXPECT_TRUE(MMSetHandleSize(h, 6, [&seen](void* to, size_t toSize, const void* from, size_t fromSize) {
    seen = Seen{to, toSize, from, fromSize};
    static_cast<char*>(to)[0] = 'Z';
  }));
  EXPECT_EQ(seen.from, old);
  EXPECT_EQ(seen.fromSize, 3u);
  EXPECT_EQ(seen.to, *h);
  EXPECT_EQ(seen.toSize, 6u);
  EXPECT_EQ((*h)[0], 'Z');
  EXPECT_EQ(MMGetHandleSize(h, size), 6u);

  MMDisposeHandle(h);
  // Disposing gives back everything the handle took, so the live count returns to its starting
  // value.
  EXPECT_EQ(partition->LiveBlocks(), before);

  // What this partition did not hand out is left alone.
  char* loose = nullptr;
  // The address of a local pointer has the same type as a handle, but the partition did not create
  // it. Size queries must report 0, resizing must fail, and disposing must change neither the
  // pointer nor the live count.
  char** foreign = &loose;
  EXPECT_EQ(MMGetHandleSize(foreign, size), 0u);
  EXPECT_EQ(size, 0u);
  EXPECT_FALSE(MMSetHandleSize(foreign, 4, nullptr));
  MMDisposeHandle(foreign);
  EXPECT_EQ(loose, nullptr);
  EXPECT_EQ(partition->LiveBlocks(), before);
}

// ---- the validating dialog ----

class TextRule : public IDDXValidator {
 public:
  // The rule rejects exactly one text, bad, and accepts the rest. The optional deleted counter is
  // not owned and must outlive the rule, because the destructor writes to it.
  TextRule(std::string title, std::string message, std::string bad, int* deleted = nullptr)
      : fTitle(std::move(title)), fMessage(std::move(message)), fBad(std::move(bad)), fDeleted(deleted) {}
  // Counting deletions lets a test see who destroyed the validator, and when.
  ~TextRule() override {
    if (fDeleted) ++*fDeleted;
  }
  TXString GetTitle() override { return TXString(fTitle.c_str()); }
  TXString GetMessage() override { return TXString(fMessage.c_str()); }
  // Records the text before judging it, so an empty seen list proves that the validator was never
  // asked.
  bool Validate(const TXString& text) override {
    seen.push_back(text.GetStdString());
    return text.GetStdString() != fBad;
  }
  std::vector<std::string> seen;

 private:
  std::string fTitle, fMessage, fBad;
  int* fDeleted;
};

// Three edit fields (5, 6, 7) and a check box (8); 5 and 6 bound to texts,
// 8 to a flag, 7 bound to nothing.
class ValidatingDialog : public ViewBasedDialog {
 public:
  // Stacks the controls in one column, 5, 6, 7 and then 8, so every field has its own screen row
  // and balloon positions can be told apart. If the base layout fails, it returns before any
  // control is created.
  bool CreateDialogLayout() override {
    if (!CreateLayout(TXString("Validated"), TXString("OK"), TXString("Cancel"), true, false, false)) return false;
    for (TControlID id : {5, 6, 7}) {
      auto* edit = GetEditTextCtrlByID(id);
      edit->CreateControl(this, TXString(), 20, 1);
      if (id == 5)
        AddFirstLayoutControl(*edit);
      else
        AddBelowControl(*GetEditTextCtrlByID(id - 1), *edit, 0, 1);
    }
    auto* check = GetCheckButtonCtrlByID(8);
    check->CreateControl(this, TXString("Flag"), false);
    AddBelowControl(*GetEditTextCtrlByID(7), *check, 0, 1);
    return true;
  }
  // Binds the addresses of this object's members, so the dialog object has to outlive its
  // bindings. The run counter lets the rebinding test see that this was called again.
  void OnDDXInitialize() override {
    ++bindRuns;
    AddDDX_EditText(5, &first);
    AddDDX_EditText(6, &second);
    AddDDX_CheckButton(8, &flag);
  }
  TXString first, second;
  bool flag = false;
  int bindRuns = 0;
};

// A snapshot taken while the dialog is open, so that the tests can check it after RunDialogLayout
// has returned.
struct BalloonSeen {
  bool shown = false;
  ydwin32::ToolTipState tip;
  HWND control = nullptr;
  POINT below;  // the control's bottom-left corner on the screen
  DWORD style = 0;
  int32_t selections5 = 0;
};

// What the balloon of the open dialog shows right now.
BalloonSeen LookAtBalloon(ValidatingDialog& dialog, ydhost::UIDialog& open, TControlID expectedControl) {
  BalloonSeen seen;
  HWND balloon = dialog.GetBalloonWindow();
  seen.shown = balloon != nullptr;
  // With no balloon the other fields are not filled in, so callers must check shown before they
  // use them.
  if (!balloon) return seen;
  seen.tip = ydwin32::ToolTip(balloon);
  seen.style = DWORD(GetWindowLongPtrW(balloon, GWL_STYLE));
  // The control is looked up in the host's front window, so this has to run while the tested
  // dialog is in front.
  HWND front = static_cast<HWND>(JD_GetFrontWindow(gHostCallBack));
  seen.control = GetDlgItem(front, expectedControl);
  RECT client;
  // The client rectangle is relative to the control: for a field 20 pixels high the point is (0,
  // 20), which ClientToScreen then turns into the screen position that the balloon should have.
  GetClientRect(seen.control, &client);
  seen.below.x = client.left;
  seen.below.y = client.bottom;
  ClientToScreen(seen.control, &seen.below);
  // Reads field 5 whichever control was expected, so this count has a meaning just for tests where
  // 5 is the failing field.
  if (auto* c = open.Find(5)) seen.selections5 = int32_t(c->values[610]);
  return seen;
}

TEST_F(DialogBasesTest, OkWithAFailingFieldStaysOpenWithTheBalloonUnderIt) {
  // Fixes the double-click time because the expected tooltip delays are derived from it; otherwise
  // they would depend on the machine's setting.
  ydwin32::SetDoubleClickTime(400);
  // Counted by the validator the dialog deletes, so it outlives the dialog.
  int deleted = 0;
  ValidatingDialog dialog;
  auto* rule = new TextRule("Not a width", "Type a width in mm.", "x", &deleted);
  ASSERT_TRUE(dialog.AddValidator(5, rule));
  BalloonSeen afterOk, afterFix;
  // The first "ok" must be refused, or the later steps would have no open dialog to work on.
  // Correcting the field then lets the last "ok" close it.
  Script({Step("set 5 x"), Step("ok"), Call([&](ydhost::UIDialog& d) { afterOk = LookAtBalloon(dialog, d, 5); }),
          Step("set 5 600"), Call([&](ydhost::UIDialog& d) { afterFix = LookAtBalloon(dialog, d, 5); }), Step("ok")});
  // The run returns 1 when closed by OK and 2 when cancelled; the tests below use this to tell
  // whether OK was accepted.
  EXPECT_EQ(dialog.RunDialogLayout(TXString("validated")), 1);

  ASSERT_TRUE(afterOk.shown);
  EXPECT_TRUE(afterOk.tip.active);
  // With TTF_IDISHWND the tool is identified by a window handle, so it can be compared with the
  // field's own window.
  EXPECT_EQ(afterOk.tip.toolWindow, afterOk.control);
  ASSERT_NE(afterOk.control, nullptr);
  EXPECT_EQ(afterOk.tip.toolFlags, TTF_IDISHWND | TTF_SUBCLASS | TTF_TRACK | TTF_TRANSPARENT);
  EXPECT_EQ(ydhost::ToUtf8(afterOk.tip.toolText), "Type a width in mm.");
  EXPECT_EQ(ydhost::ToUtf8(afterOk.tip.title), "Not a width");
  EXPECT_EQ(afterOk.tip.titleIcon, int32_t(TTI_ERROR));
  EXPECT_EQ(afterOk.tip.maxWidth, 500);
  // These follow the standard tooltip ratios to the double-click time of 400: the initial delay
  // equals it, the auto-pop delay is ten times as long (4000) and the reshow delay a fifth (80).
  EXPECT_EQ(afterOk.tip.delayInitial, 400);
  EXPECT_EQ(afterOk.tip.delayAutoPop, 4000);
  EXPECT_EQ(afterOk.tip.delayReshow, 80);
  EXPECT_EQ(afterOk.tip.x, afterOk.below.x);
  EXPECT_EQ(afterOk.tip.y, afterOk.below.y);
  EXPECT_NE(afterOk.tip.y, 0);  // the field sits below the dialog's top
  EXPECT_EQ(afterOk.style & (WS_POPUP | TTS_BALLOON | TTS_NOPREFIX | TTS_ALWAYSTIP),
            WS_POPUP | TTS_BALLOON | TTS_NOPREFIX | TTS_ALWAYSTIP);
  EXPECT_EQ(afterOk.selections5, 1);  // the failing field's text is selected
  // The next control event takes the balloon down (and the text is fine now).
  EXPECT_FALSE(afterFix.shown);
  EXPECT_EQ(dialog.first.GetStdString(), "600");
  // Asks for at least two calls, not an exact number, because both control events and OK may
  // validate. The first and last texts are what matter.
  ASSERT_GE(rule->seen.size(), 2u);
  EXPECT_EQ(rule->seen.front(), "x");
  EXPECT_EQ(rule->seen.back(), "600");
  EXPECT_EQ(deleted, 0);  // the dialog owns the validator while it lives
}

TEST_F(DialogBasesTest, AControlEventOnlyShowsTheBalloon) {
  ValidatingDialog dialog;
  dialog.AddValidator(6, new TextRule("Bad", "No dash here.", "-"));
  BalloonSeen seen;
  // Typing into the field is itself a control event, so the balloon is there without any OK.
  // Cancel still closes the dialog although the text remains invalid.
  Script({Step("set 6 -"), Call([&](ydhost::UIDialog& d) { seen = LookAtBalloon(dialog, d, 6); }), Step("cancel")});
  EXPECT_EQ(dialog.RunDialogLayout(TXString("validated")), 2);
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(seen.tip.toolWindow, seen.control);
  // Not selected on a control event; the dialog is still open.
  ydhost::UIControl* field = Last()->Find(6);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->values[610], 0);
}

TEST_F(DialogBasesTest, OnOkOnlyTheSmallestFailingControlIsReported) {
  ValidatingDialog dialog;
  // Registers 6 before 5 on purpose: if the order of registration decided, "Second" would be
  // reported.
  dialog.AddValidator(6, new TextRule("Second", "second wrong", "bad"));
  dialog.AddValidator(5, new TextRule("First", "first wrong", "bad"));
  BalloonSeen seen;
  // The two fields are typed through calls so that no control event shows a
  // balloon before OK.
  Script({Call([&](ydhost::UIDialog&) {
            dialog.first = TXString("bad");
            dialog.second = TXString("bad");
            // With true the data goes from the bound members to the controls, so the texts just
            // assigned become what the OK check finds in the fields.
            dialog.UpdateData(true);
          }),
          Step("ok"), Call([&](ydhost::UIDialog& d) { seen = LookAtBalloon(dialog, d, 5); }), Step("cancel")});
  EXPECT_EQ(dialog.RunDialogLayout(TXString("validated")), 2);
  ASSERT_TRUE(seen.shown);
  EXPECT_EQ(ydhost::ToUtf8(seen.tip.title), "First");
  EXPECT_EQ(ydhost::ToUtf8(seen.tip.toolText), "first wrong");
  EXPECT_EQ(seen.tip.toolWindow, seen.control);
  EXPECT_EQ(Last()->Find(5)->values[610], 1);
  // The second field also holds "bad", but checking stops being visible after the first failure:
  // its text is not selected.
  EXPECT_EQ(Last()->Find(6)->values[610], 0);
}

TEST_F(DialogBasesTest, ASecondFailureKeepsTheBalloonsWindowAndMessage) {
  ValidatingDialog dialog;
  dialog.AddValidator(5, new TextRule("First", "first wrong", "bad"));
  dialog.AddValidator(6, new TextRule("Second", "second wrong", "bad"));
  BalloonSeen one, two;
  Script({Call([&](ydhost::UIDialog& d) {
            dialog.first = TXString("bad");
            dialog.UpdateData(true);
            // Validating directly brings up the balloon for field 5 without an OK. Field 5 is then
            // made valid and 6 invalid, so the following OK fails at a different control while the
            // balloon already exists.
            EXPECT_FALSE(dialog.ValidateControl(5));
            one = LookAtBalloon(dialog, d, 5);
            dialog.first = TXString("fine");
            dialog.second = TXString("bad");
            dialog.UpdateData(true);
          }),
          Step("ok"), Call([&](ydhost::UIDialog& d) { two = LookAtBalloon(dialog, d, 6); }), Step("cancel")});
  EXPECT_EQ(dialog.RunDialogLayout(TXString("validated")), 2);
  ASSERT_TRUE(one.shown);
  ASSERT_TRUE(two.shown);
  EXPECT_EQ(two.tip.tools, 1u);                      // no second tool
  // The tool is added once and then kept with its window and message, while title and position are
  // set anew for each failure. The second failure therefore shows "Second" at field 6 but still
  // carries "first wrong".
  EXPECT_EQ(two.tip.toolWindow, one.control);        // still the first control's
  EXPECT_EQ(ydhost::ToUtf8(two.tip.toolText), "first wrong");
  EXPECT_EQ(ydhost::ToUtf8(two.tip.title), "Second");  // the second validator's title
  EXPECT_EQ(two.tip.x, two.below.x);                   // at the second control
  EXPECT_EQ(two.tip.y, two.below.y);
  // Guards the position checks above: were both fields at the same height, a balloon that never
  // moved would pass too.
  EXPECT_NE(two.below.y, one.below.y);
}

TEST_F(DialogBasesTest, UncheckedControlsAndAnEmptyRegistryPass) {
  // No validators: OK closes as a plain dialog and nothing is shown.
  {
    ValidatingDialog dialog;
    Script("set 5 x; set 8 1; ok");
    EXPECT_EQ(dialog.RunDialogLayout(TXString("validated")), 1);
    EXPECT_EQ(dialog.GetBalloonWindow(), nullptr);
    EXPECT_TRUE(dialog.flag);
    // Not merely hidden: without a failure no tooltip window is created at all.
    EXPECT_TRUE(ydwin32::ToolTipWindows().empty());
  }
  // A validator on a field without a binding (7) and on a check box (8):
  // neither is asked. An ID without a validator passes.
  ValidatingDialog dialog;
  auto* unbound = new TextRule("U", "u", "");
  auto* check = new TextRule("C", "c", "");
  dialog.AddValidator(7, unbound);
  dialog.AddValidator(8, check);
  Script("set 7 anything; set 8 1; ok");
  EXPECT_EQ(dialog.RunDialogLayout(TXString("validated")), 1);
  // The dialog owns both rules and is still in scope, so the pointers may be read here.
  EXPECT_TRUE(unbound->seen.empty());
  EXPECT_TRUE(check->seen.empty());
  EXPECT_TRUE(dialog.ValidateControl(99));
  EXPECT_EQ(dialog.GetBalloonWindow(), nullptr);
}

TEST_F(DialogBasesTest, ASecondValidatorForAControlIsNotTakenAndDestroyingFreesAll) {
  int deleted = 0;
  // Kept in its own variable because a refused validator stays with the caller, who has to delete
  // it.
  auto* second = new TextRule("2", "2", "", &deleted);
  {
    ValidatingDialog dialog;
    EXPECT_TRUE(dialog.AddValidator(5, new TextRule("1", "1", "bad", &deleted)));
    EXPECT_FALSE(dialog.AddValidator(5, second));
    dialog.AddValidator(0, nullptr);  // a null validator passes
    // The first rule rejects "bad", so OK is refused and Cancel returns 2. The second rule rejects
    // just "2"; had it replaced the first, OK would have closed the dialog with 1.
    Script("set 5 bad; ok; cancel");
    EXPECT_EQ(dialog.RunDialogLayout(TXString("validated")), 2);  // the first one still judges
    EXPECT_EQ(deleted, 0);
  }
  // Leaving the inner block destroys the dialog and with it the accepted rule, taking the count
  // from 0 to 1; the explicit delete of the refused rule makes it 2.
  EXPECT_EQ(deleted, 1);  // the dialog deleted its own, not the refused one
  delete second;
  EXPECT_EQ(deleted, 2);
}

TEST_F(DialogBasesTest, RebindingDropsTheBindingsAndBindsAgain) {
  ValidatingDialog dialog;
  Script({Call([&](ydhost::UIDialog&) {
            const size_t bound = dialog.GetDDXEntries().size();
            const int runs = dialog.bindRuns;
            // Runs on the open dialog. Without dropping the old entries first, each binding would
            // be registered twice and the size would no longer match.
            dialog.RebindDDX();
            EXPECT_EQ(dialog.bindRuns, runs + 1);
            EXPECT_EQ(dialog.GetDDXEntries().size(), bound);  // not doubled
          }),
          Step("set 6 kept"), Step("ok")});
  EXPECT_EQ(dialog.RunDialogLayout(TXString("validated")), 1);
  // Text typed after the rebinding still reaches the member, so the new bindings work and are not
  // just counted.
  EXPECT_EQ(dialog.second.GetStdString(), "kept");
}

// ---- header boxes, the extended list box, the separator ----

class HeaderBoxDialog : public CodeLayoutDialog {
 public:
  // Adds no layout of its own; each test supplies one through the build callback.
  HeaderBoxDialog() : CodeLayoutDialog("Boxes") {}
};

TEST_F(DialogBasesTest, HeaderBoxWithHeaderPutsTheRuleRightAndTheContentBelow) {
  HeaderBoxDialog dialog;
  // Declared outside the build callback so that the control objects still exist while the dialog
  // runs, after the callback has returned.
  std::unique_ptr<YDHeaderBoxCtrl> box;
  std::unique_ptr<YDFC::YDUI::YDEditTextCtrl> content;
  bool created = false;
  dialog.build = [&](CodeLayoutDialog& d) {
    // The box takes its three IDs from the dialog when constructed, so it must be created before
    // the content asks for the next one, 8.
    box = std::make_unique<YDHeaderBoxCtrl>(d);  // IDs 5, 6, 7
    created = box->CreateControl(&d, TXString("Sizes"), true);
    content = std::make_unique<YDFC::YDUI::YDEditTextCtrl>(TControlID(d.NextControlID()));  // 8
    content->CreateControl(&d, TXString(), 10, 1);
    d.AddFirstLayoutControl(*box);
    // The header already is the group's first control, so the box places this content below header
    // 6 rather than as first in the group.
    box->AddFirstGroupControl(*content);
    box->SetEdgeBindings(true, true, true, true);
    box->AlignRightEdges(4, 1);
  };
  Script("ok");
  EXPECT_EQ(dialog.RunDialogLayout(TXString("boxes")), 1);
  EXPECT_TRUE(created);
  ydhost::UIDialog* d = Last();
  ASSERT_NE(d, nullptr);
  // Prints the first layout error on failure; the empty check keeps front() from being called on
  // an empty list.
  EXPECT_TRUE(d->errors.empty()) << (d->errors.empty() ? "" : d->errors.front());
  ydhost::UIControl* group = d->Find(5);
  ydhost::UIControl* header = d->Find(6);
  ydhost::UIControl* rule = d->Find(7);
  ydhost::UIControl* field = d->Find(8);
  ASSERT_TRUE(group && header && rule && field);
  EXPECT_EQ(group->kind, ydhost::UIControlKind::GroupBox);
  // The group has neither frame nor text of its own, because the header text and the rule beside
  // it form the visible heading.
  EXPECT_FALSE(group->hasFrame);
  EXPECT_TRUE(group->text.empty());
  EXPECT_EQ(header->kind, ydhost::UIControlKind::StaticText);
  EXPECT_EQ(ydhost::ToUtf8(header->text), "Sizes");
  EXPECT_EQ(rule->kind, ydhost::UIControlKind::Separator);
  EXPECT_EQ(rule->value, 5);
  EXPECT_EQ(header->placement, ydhost::UIPlacement::FirstInGroup);
  EXPECT_EQ(header->reference, 5);
  EXPECT_EQ(rule->placement, ydhost::UIPlacement::Right);
  EXPECT_EQ(rule->reference, 6);
  EXPECT_EQ(rule->spacing, 2);
  EXPECT_EQ(field->placement, ydhost::UIPlacement::Below);
  EXPECT_EQ(field->reference, 6);
  EXPECT_EQ(field->spacing, 1);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(group->bindings[i]) << i;
  EXPECT_TRUE(rule->bindings[0] && rule->bindings[1] && rule->bindings[2]);
  EXPECT_FALSE(rule->bindings[3]);  // never follows the bottom edge
  EXPECT_FALSE(group->alignments.empty());
  EXPECT_FALSE(rule->alignments.empty());
  // Right alignment applies to the group and the rule but leaves the header text alone.
  EXPECT_TRUE(header->alignments.empty());
}

TEST_F(DialogBasesTest, HeaderBoxWithoutHeaderIsOnlyTheGroup) {
  HeaderBoxDialog dialog;
  std::unique_ptr<YDHeaderBoxCtrl> box;
  std::unique_ptr<YDFC::YDUI::YDEditTextCtrl> content;
  dialog.build = [&](CodeLayoutDialog& d) {
    box = std::make_unique<YDHeaderBoxCtrl>(d, 20, 21, 22);
    // True until CreateControl is told otherwise, so HasHeader gives the final answer only after
    // creation.
    EXPECT_TRUE(box->HasHeader());
    EXPECT_TRUE(box->CreateControl(&d, TXString("Unused"), false));
    EXPECT_FALSE(box->HasHeader());
    content = std::make_unique<YDFC::YDUI::YDEditTextCtrl>(23);
    content->CreateControl(&d, TXString(), 10, 1);
    d.AddFirstLayoutControl(*box);
    box->ArrangeHeader();  // nothing without a header
    box->AddFirstGroupControl(*content);
    box->SetEdgeBindings(false, true, false, true);
  };
  Script("ok");
  EXPECT_EQ(dialog.RunDialogLayout(TXString("boxes")), 1);
  ydhost::UIDialog* d = Last();
  EXPECT_EQ(d->Find(21), nullptr);
  EXPECT_EQ(d->Find(22), nullptr);
  ydhost::UIControl* field = d->Find(23);
  ASSERT_NE(field, nullptr);
  // With no header in the way the content itself becomes the first control of group 20, unlike the
  // box with a header, where it goes below the header text.
  EXPECT_EQ(field->placement, ydhost::UIPlacement::FirstInGroup);
  EXPECT_EQ(field->reference, 20);
  ydhost::UIControl* group = d->Find(20);
  EXPECT_FALSE(group->bindings[0]);
  EXPECT_TRUE(group->bindings[1]);
  EXPECT_TRUE(group->bindings[3]);
}

TEST_F(DialogBasesTest, CheckHeaderBoxCarriesItsStateAndText) {
  HeaderBoxDialog dialog;
  std::unique_ptr<YDCheckHeaderBoxCtrl> box;
  std::unique_ptr<YDFC::YDUI::YDEditTextCtrl> content;
  std::unique_ptr<YDFC::YDUI::YDListBoxCtrlN> list;
  std::unique_ptr<YDFC::YDUI::YDSeparatorCtrl> line;
  bool checkedSeen = false, listCreated = false, lineCreated = false;
  dialog.build = [&](CodeLayoutDialog& d) {
    box = std::make_unique<YDCheckHeaderBoxCtrl>(d);  // 5 group, 6 check box, 7 rule
    EXPECT_TRUE(box->CreateControl(&d, TXString("Plinth")));
    content = std::make_unique<YDFC::YDUI::YDEditTextCtrl>(TControlID(d.NextControlID()));  // 8
    content->CreateControl(&d, TXString(), 10, 1);
    list = std::make_unique<YDFC::YDUI::YDListBoxCtrlN>(TControlID(d.NextControlID()));  // 9
    listCreated = list->CreateControl(&d, 12, 4, true);
    line = std::make_unique<YDFC::YDUI::YDSeparatorCtrl>(TControlID(d.NextControlID()));  // 10
    // The int16_t cast passes a 16-bit negative width. It has to be widened as a signed number:
    // treated as unsigned, -3 would arrive as 65533.
    lineCreated = line->CreateControl(d, int16_t(-3));
    d.AddFirstLayoutControl(*box);
    box->AddFirstGroupControl(*content);
    d.AddBelowControl(*box, *list, 0, 1);
    d.AddBelowControl(*list, *line, 0, 1);
    box->SetEdgeBindings(true, true, true, true);
    // Changes the text after creation and layout; both the check box and the group must then read
    // "Legs" instead of "Plinth".
    box->SetText(TXString("Legs"));
  };
  Script({Call([&](ydhost::UIDialog&) {
            // The state is set on the open dialog, through a script step, and read back at once;
            // the control's own state is checked after closing.
            box->SetChecked(true);
            checkedSeen = box->IsChecked();
          }),
          Step("ok")});
  EXPECT_EQ(dialog.RunDialogLayout(TXString("boxes")), 1);
  EXPECT_TRUE(checkedSeen);
  EXPECT_TRUE(listCreated);
  EXPECT_TRUE(lineCreated);
  ydhost::UIDialog* d = Last();
  ydhost::UIControl* check = d->Find(6);
  ydhost::UIControl* rule = d->Find(7);
  ASSERT_TRUE(check && rule);
  EXPECT_EQ(check->kind, ydhost::UIControlKind::CheckBox);
  EXPECT_TRUE(check->state);
  EXPECT_EQ(ydhost::ToUtf8(check->text), "Legs");
  EXPECT_EQ(ydhost::ToUtf8(d->Find(5)->text), "Legs");
  EXPECT_EQ(check->placement, ydhost::UIPlacement::FirstInGroup);
  EXPECT_EQ(rule->placement, ydhost::UIPlacement::Right);
  EXPECT_EQ(rule->reference, 6);
  // The content hangs below the check box, which takes the place the header text has in the plain
  // box.
  EXPECT_EQ(d->Find(8)->reference, 6);
  EXPECT_FALSE(rule->bindings[3]);
  EXPECT_TRUE(rule->bindings[2]);
  ydhost::UIControl* listControl = d->Find(9);
  ASSERT_NE(listControl, nullptr);
  EXPECT_EQ(listControl->kind, ydhost::UIControlKind::ListBox);
  EXPECT_EQ(listControl->widthChars, 12);
  EXPECT_EQ(listControl->heightLines, 4);
  EXPECT_EQ(listControl->values[864], 1);  // the flag passed on
  ASSERT_NE(d->Find(10), nullptr);
  EXPECT_EQ(d->Find(10)->value, -3);  // widened with its sign
}

TEST(ListCellColorTest, EqualWhenColourAndIndexAre) {
  const ListCellColor plain;
  EXPECT_EQ(plain.index, 0);
  EXPECT_TRUE(plain == ListCellColor(YDFC::Tools::CRGBColor(), 0));
  const ListCellColor red(YDFC::Tools::CRGBColor(255, 0, 0), 3);
  EXPECT_TRUE(red == ListCellColor(YDFC::Tools::CRGBColor(255, 0, 0), 3));
  // The two unequal cases differ from red in one part each, first the index and then a single
  // colour step, so a comparison that ignored either part would fail.
  EXPECT_FALSE(red == ListCellColor(YDFC::Tools::CRGBColor(255, 0, 0), 4));
  EXPECT_FALSE(red == ListCellColor(YDFC::Tools::CRGBColor(254, 0, 0), 3));
  ListCellColor copy = red;
  EXPECT_FALSE(copy != red);
}

}  // namespace
