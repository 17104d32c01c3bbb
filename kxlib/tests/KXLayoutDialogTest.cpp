// The KX dialog base on a fixture dialog run by the host's scripted user:
// the hooks in their order, OK refused and accepted, Cancel, the size memory,
// the value conversions, the exact-length cache, the focus stack, pull-downs
// with hidden entries, radio groups and list browsers.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <sstream>
#include <functional>
#include <string>
#include <vector>

#include "HostRoutines.h"
#include "ISDK.h"
#include "KXTest.h"
#include "ModuleLink.h"
#include "kx/kxhostvars.h"
#include "kx/kxobjecttypes.h"
#include "kx/kxlmdialog.h"
#include "kx/kxattrgroups.h"
#include "kx/kxgeom2d.h"
#include "kx/kxpointlist.h"
#include "ydhost/FurnitureControls.h"
#include "kx/kxcoord.h"
#include "kx/kxpsarray.h"
#include "kx/kxattrwalk.h"
#include "kx/kxstringfiles.h"
#include "kx/kxrecords.h"
#include "kx/kxrespopups.h"
#include "kx/kxattr14.h"
#include "kx/kxviewpopups.h"
#include "kx/kxtextlayout14.h"
#include "ydhost/Document.h"
#include "ydhost/LibraryFiles.h"
#include "ydhost/Session.h"

namespace kxtest {
namespace {

using ydhost::UIDialog;
using ydhost::UIStep;

// Ids of controls in the fixture layout. The scripts and several expected logs repeat them as
// plain digits ("click 11", "select 6 Posts", "item 4"), so a change here has to be carried into
// those texts by hand. kFar stands for a control whose id lies past the dialog's own tables: at
// 3000 the item and dimension records no longer exist, while texts can still be shown and read.
constexpr int32_t kName = 4, kCount = 5, kChoice = 6, kRadio1 = 7, kRadio2 = 8, kRadio3 = 9, kList = 10,
                  kCheck = 11, kLength = 20, kFar = 3000;

// Selects the first entry of a pop-up whose text passes `pick`, as a user
// choosing it would; answers whether one did.
bool SelectFirstChoice(int32_t dialog, int16_t control, const std::function<bool(const std::string&)>& pick) {
  // The count starts at 0, so a control that reports no entries gives the loop nothing to do and
  // the answer is false. Callers wrap the call in ASSERT_TRUE, because a test about a changed
  // selection would prove nothing if no entry had been selected.
  int16_t n = 0;
  JD_GetChoiceCount(gHostCallBack, dialog, control, &n);
  for (int16_t i = 0; i < n; ++i) {
    TXString t;
    JD_GetChoiceText(gHostCallBack, dialog, control, i, t);
    if (pick(t.GetStdString())) {
      // The loop ends at the first match, so a later entry with the same text is not reached. The
      // tests that use this select an entry behind a hidden pop-up's back and then compare what
      // the getter hands out before and after the pop-up is shown again.
      JD_SelectChoice(gHostCallBack, dialog, control, i, true);
      return true;
    }
  }
  return false;
}

// The fixture: every hook notes itself; OK is refused while refuseOK is
// above 0 (counting down); the test's own code runs at set-up and on a
// chosen item.
class FixtureDialog : public kx_lm_dlg {
 public:
  // One text per hook call, in call order. Tests compare the whole vector, so an extra, absent or
  // reordered hook fails them just as a wrong one does.
  std::vector<std::string> log;
  int refuseOK = 0;
  // Runs at the start of on_setup, when the dialog already has an id and its controls can be
  // filled and read. Most tests do their whole work in here, capturing locals by reference, so
  // those locals have to live until run() has returned.
  std::function<void(FixtureDialog&)> atSetup;
  // Called after the event has been noted in the log. It receives the event itself and not a copy,
  // so a test can look at fields such as list_index as the base class prepared them.
  std::function<void(FixtureDialog&, kx_dlg_event&)> atItem;
  // Controls of the test's own, made while the layout is built.
  std::function<void(FixtureDialog&)> atLayout;

  // The base builds the layout first, since controls added by atLayout need the dialog id it
  // produces. If the base fails, atLayout is skipped and the failure is passed on, so a test's own
  // controls are not created against a dialog that does not exist.
  bool create_layout(CallBackBlock* host, const TXString& layout, const TXString& textTable,
                     const TXString& helpTable) override {
    if (!kx_lm_dlg::create_layout(host, layout, textTable, helpTable)) return false;
    if (atLayout) atLayout(*this);
    return true;
  }

  // The test's code runs before the base class's set-up, so pull-downs, groups and lists it
  // registers are already in the dialog's tables when the base set-up runs. The answer is the
  // base's, not the test's.
  bool on_setup() override {
    log.push_back("setup");
    if (atSetup) atSetup(*this);
    return kx_lm_dlg::on_setup();
  }
  bool on_setdown() override {
    log.push_back("setdown");
    return true;
  }
  // The counter is compared first and lowered afterwards. With refuseOK = 1 the first OK compares
  // 1 <= 0, is refused and leaves 0; the second compares 0 <= 0, is accepted and leaves -1. With
  // the default 0 the first OK is accepted.
  bool on_ok(kx_dlg_event&) override {
    log.push_back("ok");
    return refuseOK-- <= 0;
  }
  bool on_cancel() override {
    log.push_back("cancel");
    return true;
  }
  // An event without a kind carries -9876 there and is logged as "item 11"; one with a kind, such
  // as a double click in a list, is logged as "item 10 kind -5". Tests that search the log depend
  // on exactly this spelling.
  bool on_item_event(kx_dlg_event& e) override {
    log.push_back("item " + std::to_string(e.item) + (e.kind != -9876 ? " kind " + std::to_string(e.kind) : ""));
    if (atItem) atItem(*this, e);
    return true;
  }
};

// Builds the definition that nearly every dialog here uses. The help id is the one part that
// varies: a test can take a name of its own, and CancelAndTheFirstShowingAgain uses one to follow
// the first-showing state across three separate dialog objects.
kx_dlg_def FixtureDefinition(const char* helpID = "KXFixtureHelpID") {
  kx_dlg_def def;
  def.set_layout(14001);
  def.set_text_table(14003);
  def.set_help_table(14001);
  // Entry 3 of text table 14003 is the title. The same pair of numbers gives a list column the
  // header "KX Fixture" further down, and the failed-creation test looks for that text in its
  // alerts.
  def.set_title_index(3);
  def.set_help_id(TXString(helpID));
  def.set_settings_category(TXString("KXTests"));
  def.set_settings_name(TXString("Fixture_Dialog"));
  return def;
}

// The tests share one order of work: define the dialog, hang code on atSetup or atItem, queue a
// script, then call run(). The script has to be queued first, because run() returns only when the
// dialog has closed: 1 after OK, 2 after Cancel, 0 when no layout could be made. Afterwards
// UI().Last() still gives the controls as the dialog left them.
class KXLayoutDialogTest : public KXTest {
 protected:
  ydhost::UIModel& UI() { return ydhost::UIModel::Of(host); }
  // Queues steps (texts, or calls when the text is empty) for the next run.
  void Script(const std::string& steps, const std::string& match = "") {
    // The text form parses steps separated by semicolons and queues them for the next dialog that
    // runs. The match text stays empty unless a test names one.
    ydhost::UIDialogScript script;
    script.match = match;
    // ASSERT leaves only this helper, not the test that called it. If the steps do not parse,
    // nothing is queued, the failure is recorded, and the test goes on to its run without a
    // script.
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(steps, script.steps));
    UI().QueueScript(std::move(script));
  }
  // The form for prepared steps, used where code has to run between two user actions. It takes the
  // vector by value and moves it on, so a caller's own vector stays usable after a call such as
  // Script(steps).
  void Script(std::vector<UIStep> steps) {
    ydhost::UIDialogScript script;
    script.steps = std::move(steps);
    UI().QueueScript(std::move(script));
  }
  // Wraps a function as a step that runs while the dialog is open, in its place among the user's
  // actions. The function is stored and called later, during run(), so whatever it captures by
  // reference has to outlive that run.
  static UIStep Call(std::function<void(UIDialog&)> f) {
    UIStep s;
    s.verb = "call";
    s.call = std::move(f);
    return s;
  }
  // Parses one action for a script put together by hand. Only the first parsed step is returned,
  // so a text with a semicolon would lose the rest; a text that does not parse records a failure
  // and yields a blank step.
  static UIStep Step(const std::string& text) {
    std::vector<UIStep> steps;
    EXPECT_TRUE(ydhost::UIModel::ParseSteps(text, steps));
    return steps.empty() ? UIStep{} : steps.front();
  }
};

TEST_F(KXLayoutDialogTest, HooksRunInOrderAndOkRefusedKeepsTheDialogOpen) {
  FixtureDialog d;
  // One refusal is enough to tell the two outcomes apart. The script therefore needs two OK steps:
  // the first is turned down and leaves the dialog open, the second closes it.
  d.refuseOK = 1;
  d.set_definition(FixtureDefinition());
  EXPECT_TRUE(d.first_showing());
  Script("set 4 \"abc\"; click 11; ok; ok");
  EXPECT_EQ(d.run(), 1);
  // Both OK presses reach on_ok, but set-down follows only the accepted one. A set-down after the
  // refused press would show up here as an extra entry between the two "ok".
  EXPECT_EQ(d.log, (std::vector<std::string>{"setup", "item 4", "item 11", "ok", "ok", "setdown"}));
  UIDialog* ui = UI().Last();
  ASSERT_NE(ui, nullptr);
  // The first OK reached the host as 0: the dialog stayed open.
  std::vector<int32_t> afterOK;
  // Code 1 is the OK event, and `after` is the value the dialog left in it. A refusal is reported
  // by turning the 1 into 0, an acceptance by leaving it, which gives the pair 0, 1 for the two
  // presses.
  for (const auto& e : ui->events)
    if (e.code == 1) afterOK.push_back(e.after);
  EXPECT_EQ(afterOK, (std::vector<int32_t>{0, 1}));
  EXPECT_TRUE(Violations().empty());
}

TEST_F(KXLayoutDialogTest, CancelAndTheFirstShowingAgain) {
  {
    FixtureDialog d;
    d.set_definition(FixtureDefinition("KXFixtureCancelHelpID"));
    EXPECT_TRUE(d.first_showing());
    Script("cancel");
    // Cancel is told from OK by the answer 2, and the log that follows shows that set-down runs on
    // this way out too. Clean-up placed in on_setdown therefore happens after either button.
    EXPECT_EQ(d.run(), 2);
    EXPECT_EQ(d.log, (std::vector<std::string>{"setup", "cancel", "setdown"}));
  }
  {
    // Cancelled at its first showing: the next one counts as first again.
    FixtureDialog d;
    d.set_definition(FixtureDefinition("KXFixtureCancelHelpID"));
    EXPECT_TRUE(d.first_showing());
    Script("ok");
    EXPECT_EQ(d.run(), 1);
  }
  // This third dialog is only given its definition and is not run. The state is looked up when
  // asked, under the same definition as before, and the accepted run in the block above has used
  // up the first showing.
  FixtureDialog d;
  d.set_definition(FixtureDefinition("KXFixtureCancelHelpID"));
  EXPECT_FALSE(d.first_showing());
}

TEST_F(KXLayoutDialogTest, ALayoutMadeWithoutADefinitionKeepsItsIdButCannotRun) {
  // Two ids are compared here: dialog_id() is the one the KX base keeps from building the layout,
  // GetDialogID() the one of the framework class beneath it. Without a definition the layout is
  // built and the first is set, but the second stays 0; the dialog defined properly ends with both
  // equal.
  FixtureDialog d;
  ASSERT_TRUE(d.create_layout(gHostCallBack, TXString("14001"), TXString("14003"), TXString("14001")));
  EXPECT_GT(d.dialog_id(), 0);
  EXPECT_EQ(d.GetDialogID(), 0);
  FixtureDialog defined;
  defined.set_definition(FixtureDefinition());
  ASSERT_TRUE(defined.create_layout(gHostCallBack, TXString("14001"), TXString("14003"), TXString("14001")));
  EXPECT_EQ(defined.GetDialogID(), defined.dialog_id());
}

// A layout number past the 16-bit resource numbers opens no resource, not
// even the one its lower 16 bits name; the tables of a fresh dialog start
// with -1.
TEST_F(KXLayoutDialogTest, ALayoutNumberPastTheResourceNumbersOpensNoLayout) {
  // 79537 is 65536 + 14001. Cut to 16 bits it would become 14001 and open the fixture's own
  // layout, so a refusal here shows that the number is checked before it is narrowed.
  FixtureDialog d;
  d.set_definition(FixtureDefinition());
  EXPECT_FALSE(d.create_layout(gHostCallBack, TXString("79537"), TXString("14003"), TXString("14001")));
  // A failed creation leaves the id at -1, not at 0 or at an earlier id, so code that tests for a
  // valid id does not take the dialog for a live one.
  EXPECT_EQ(d.dialog_id(), -1);
  // No link was registered, yet entry 0 can be asked for: the tables are filled with -1 from the
  // start. Zero would be misleading here, since 0 is a valid group index.
  const kx_attr_link& link = d.link_at(0);
  EXPECT_EQ(link.class_key, -1);
  EXPECT_EQ(link.group, -1);
  EXPECT_EQ(link.kind, -1);
}

// A help id given at once reaches the running dialog even when it is empty.
TEST_F(KXLayoutDialogTest, AnEmptyHelpIdGivenAtOnceReplacesTheDialogsHelp) {
  FixtureDialog d;
  d.set_definition(FixtureDefinition());
  // Both texts start as "?" so that a set-up that did not run can be told from a help id that
  // really is empty, which is the result expected of the second one.
  std::string atSetup = "?", afterwards = "?";
  d.atSetup = [&](FixtureDialog& f) {
    // Live() finds the dialog while it is on screen, and `context` holds the help id the host has
    // for it. Reading it before and after the call shows the change at the host, not just in the
    // dialog object.
    atSetup = ydhost::ToUtf8(UI().Live(f.dialog_id())->context);
    // The second argument asks for the change to be handed to the running dialog at once. An empty
    // text is passed on like any other, so it clears the help instead of being taken for "nothing
    // given".
    f.set_help_id(TXString(), true);
    afterwards = ydhost::ToUtf8(UI().Live(f.dialog_id())->context);
  };
  Script("ok");
  EXPECT_EQ(d.run(), 1);
  EXPECT_EQ(atSetup, "KXFixtureHelpID");
  EXPECT_EQ(afterwards, "");
}

TEST_F(KXLayoutDialogTest, ARunThatCannotCreateItsLayoutReportsTheErrorByWhatIsGiven) {
  // Each row gives a combination of layout, text table and title and the error that suits it. No
  // usable layout number and no title gives 40, and "-3" counts as none; a layout number alone
  // gives 32; a number with a readable title gives 8; a title without a number gives 41.
  struct Case {
    const char* layout;
    const char* texts;
    const char* title;
    int number;
  } cases[] = {{"", "", "", 40}, {"-3", "", "", 40}, {"14999", "", "", 32}, {"14999", "14003", "3", 8},
               {"", "14003", "3", 41}};
  for (const auto& c : cases) {
    FixtureDialog d;
    kx_dlg_def def;
    def.set_layout(TXString(c.layout));
    def.set_text_table(TXString(c.texts));
    def.set_title_index(TXString(c.title));
    d.set_definition(def);
    // The alert count is taken per case because alerts pile up over the loop. The strict
    // comparison after the run makes sure that the text examined belongs to this case and not to
    // the one before.
    const size_t before = Alerts().size();
    EXPECT_EQ(d.run(), 0) << c.layout;
    ASSERT_GT(Alerts().size(), before) << c.layout;
    const std::string shown = ydhost::ToUtf8(Alerts().back().texts.at(0));
    // Error 40 is recognised by its full sentence, the others by the phrase they share. What sets
    // 8 and 41 apart is checked below: 8 names the layout number in brackets, and both name the
    // dialog by its title.
    const char* expected = c.number == 40 ? "The dialog could not be created." : "could not be created";
    EXPECT_NE(shown.find(expected), std::string::npos) << c.layout << ": " << shown;
    if (c.number == 8) EXPECT_NE(shown.find("(14999)"), std::string::npos) << shown;
    if (c.number == 8 || c.number == 41) EXPECT_NE(shown.find("KX Fixture"), std::string::npos) << shown;
  }
}

TEST_F(KXLayoutDialogTest, DefinitionNamesAndTheNameRegistry) {
  // The leading "9", the blanks and the "!" are dropped, while the slash and the digit after a
  // letter stay. So digits are refused only at the front, and the slash that separates parts of a
  // name survives.
  EXPECT_EQ(Utf8(kx_dlg_def::clean_name(TXString("9 Posts! Edit/2x"))), "PostsEdit/2x");
  EXPECT_EQ(Utf8(kx_dlg_def::clean_name(TXString(""))), "");
  // The registry holds ten names and counts the uses of each. One add before the loop and 32001 in
  // it make 32002, yet the count stays at 32000: it stops at that limit instead of running past
  // what a 16-bit value can hold.
  kx_name_registry r;
  EXPECT_TRUE(r.add(TXString("A")));
  for (int i = 0; i < 32001; ++i) r.add(TXString("A"));
  EXPECT_EQ(r.at(0).count, 32000);
  for (int i = 1; i < 10; ++i) EXPECT_TRUE(r.add(TXString::FromInt64(i)));
  // "A" and the nine numbers fill the ten places, so a new name is refused. Repeating a name
  // already held would not need a place.
  EXPECT_FALSE(r.add(TXString("eleventh")));
  EXPECT_EQ(r.count(), 10);
  // Removing takes the whole entry out, however high its count. The place is filled by the last
  // entry: position 0 then holds "9", where shifting everything down would have left "1" there.
  // Positions are therefore not stable across a removal.
  r.remove(TXString("A"));
  EXPECT_EQ(r.count(), 9);
  EXPECT_EQ(Utf8(r.at(0).name), "9");
}

TEST_F(KXLayoutDialogTest, TheOpenDialogStackFindsTheInnermostLiveDialog) {
  // A dialog joins the stack when it is constructed and leaves it when it is destroyed; neither of
  // these two is run. The inner block ends the second dialog's life, after which the outer one is
  // current again.
  EXPECT_EQ(kx_lm_dlg::kx_current_dialog(), nullptr);
  FixtureDialog outer;
  EXPECT_EQ(kx_lm_dlg::kx_current_dialog(), &outer);
  {
    FixtureDialog inner;
    EXPECT_EQ(kx_lm_dlg::kx_current_dialog(), &inner);
  }
  EXPECT_EQ(kx_lm_dlg::kx_current_dialog(), &outer);
}

// A control made elsewhere joins the dialog once; a second control with the
// same id is left alone.
TEST_F(KXLayoutDialogTest, AttachingAControlBindsItUnlessItsIdIsTaken) {
  // Counts how often the dialog tells the control that it was attached. The parent pointer alone
  // would not show a second attachment to the same dialog.
  struct Counting : YDFC::YDUI::YDControl {
    using YDControl::YDControl;
    int attached = 0;
    void OnControlAttached() override { ++attached; }
  };
  FixtureDialog d;
  // The first two share the id 12 on purpose, to show that the id decides and not the object. The
  // third has an id of its own and proves that the refused one has not blocked the registration of
  // others.
  Counting first(12), second(12), third(13);
  EXPECT_FALSE(d.has_control(12));
  d.attach_control(&first);
  EXPECT_EQ(first.attached, 1);
  EXPECT_EQ(first.GetParentDialog(), &d);
  EXPECT_TRUE(d.has_control(12));
  d.attach_control(&second);
  EXPECT_EQ(second.attached, 0);
  // The refused control is left wholly unbound: no notification and no parent. It can therefore
  // not act on a dialog that would route events for id 12 to the first control.
  EXPECT_EQ(second.GetParentDialog(), nullptr);
  // The same control again is attached again but registered once.
  d.attach_control(&first);
  EXPECT_EQ(first.attached, 2);
  d.attach_control(&third);
  EXPECT_TRUE(d.has_control(13));
  // A null control is ignored. There is nothing to compare afterwards; the call only has to come
  // back.
  d.attach_control(nullptr);
}

// Releasing early leaves the dialog empty: every group table, not only some,
// and the dialog is off the open-dialog stack.
TEST_F(KXLayoutDialogTest, ReleaseEmptiesEveryGroupTableAndLeavesTheStack) {
  // The outer dialog is there so that the stack has something to fall back to. Without it, "no
  // longer on the stack" and "stack empty" would look the same.
  FixtureDialog outer;
  // Made with new so that the test decides when the destructor runs. release_all() is called first
  // by hand, and the destructor then releases a second time, which must not take the outer dialog
  // off the stack as well.
  auto* d = new FixtureDialog;
  // Item 30 stands in the class pop-up's place of a line group and 40 in that of a text-colour
  // group; the other places are -1 for "no such control". Registering needs no live dialog, only
  // the tables.
  const int32_t line = d->register_line_group(-1, 30, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, false);
  const int32_t text = d->register_text_color_group_short(-1, -1, 40, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0);
  kx_forward_entry entry;
  entry.item = 700;
  ASSERT_EQ(d->register_forward_entry(entry), 0);
  // These checks come before the release so that the -1 and null answers afterwards mean "emptied"
  // and not "was never there".
  ASSERT_EQ(d->find_line_group(line), 0);
  ASSERT_NE(d->text_color_group_at(text), nullptr);
  EXPECT_EQ(kx_lm_dlg::kx_current_dialog(), d);
  // Empties the tables while the object itself lives on. Lookups made later still work: they
  // answer -1 or null as they would in a dialog that had registered nothing.
  d->release_all();
  EXPECT_EQ(d->find_line_group(line), -1);
  EXPECT_EQ(d->line_group_at(0), nullptr);
  EXPECT_EQ(d->text_color_group_at(0), nullptr);
  EXPECT_EQ(d->forward_entry_at(0), nullptr);
  EXPECT_EQ(d->find_forward_entry(0), -1);
  EXPECT_EQ(kx_lm_dlg::kx_current_dialog(), &outer);
  // A second release (the destructor's) changes nothing further.
  delete d;
  EXPECT_EQ(kx_lm_dlg::kx_current_dialog(), &outer);
}

TEST_F(KXLayoutDialogTest, ValueConversionsOfOneControl) {
  struct Case {
    const char* text;
    // The integer reader rounds a fraction to the nearest whole number with halves going up: 3/4
    // gives 1, 1 1/2 gives 2, 10/4 = 2.5 gives 3. A decimal point or comma is refused even in
    // "1.0", and 99999999999 is refused because it does not fit into 32 bits.
    int32_t integer;
    // The real reader is the most lenient one. It takes a comma as a decimal point and stops at
    // the first character it cannot use, so "12a" reads as 12, while a text that has no digits at
    // all is undefined.
    double real;
    // The length reader wants the whole text to make sense: fractions are accepted, but "12a" and
    // the comma in "1,5" are refused, where the real reader still finds a number.
    double mm;
    double number;  // the host's real parser, after commas became points
  } cases[] = {
      {"", -9876, -9876, -9876, -9876},
      {"  -12 ", -12, -12, -12, -12},
      {"12a", -9876, 12, -9876, -9876},
      {"1.0", -9876, 1, 1, 1},
      {"3/4", 1, 0.75, 0.75, -9876},
      {"1 1/2", 2, 1.5, 1.5, -9876},
      {"10/4", 3, 2.5, 2.5, -9876},
      {"abc", -9876, -9876, -9876, -9876},
      {"   ", -9876, -9876, -9876, -9876},
      {"1,5", -9876, 1.5, -9876, 1.5},
      {"99999999999", -9876, 99999999999, 99999999999, 99999999999},
  };
  FixtureDialog d;
  d.set_definition(FixtureDefinition());
  // Mismatches are gathered as texts and checked once after the run. That way one failing
  // conversion does not hide the others, and the message names the input together with the value
  // that came out.
  std::vector<std::string> failures;
  d.atSetup = [&](FixtureDialog& f) {
    for (const auto& c : cases) {
      // The text goes through the control and the four readers then read the same field, so the
      // cases also cover what the control does to a text on its way in.
      f.set_item_text(kName, TXString(c.text));
      const int32_t i = f.get_item_int(kName);
      const double r = f.get_item_real(kName);
      const double mm = f.get_item_length(kName);
      const double number = f.get_item_number(kName);
      if (std::fabs(number - c.number) > 1e-9) failures.push_back(std::string(c.text) + " number " + std::to_string(number));
      if (i != c.integer) failures.push_back(std::string(c.text) + " int " + std::to_string(i));
      if (std::fabs(r - c.real) > 1e-9) failures.push_back(std::string(c.text) + " real " + std::to_string(r));
      // The two names have to give the identical double, hence the exact comparison in place of a
      // tolerance.
      if (f.get_item_value(kName) != r) failures.push_back(std::string(c.text) + " value differs from real");
      if (std::fabs(mm - c.mm) > 1e-9) failures.push_back(std::string(c.text) + " mm " + std::to_string(mm));
    }
    // Reals: the undefined marker shows as an empty field; a tiny negative
    // as zero; the decimals as asked, 12 for any other count.
    f.set_item_real(kName, -9876.0, false, 2);
    TXString t;
    f.get_item_text(kName, t);
    if (!t.IsEmpty()) failures.push_back("undefined real shows " + Utf8(t));
    // Three decimals of -1e-14 would round to zero but could still keep the minus sign. The
    // expected "0.000" shows that such a value is turned into plain zero before it is printed.
    f.set_item_real(kName, -1e-14, false, 3);
    f.get_item_text(kName, t);
    if (Utf8(t) != "0.000") failures.push_back("tiny negative shows " + Utf8(t));
    // Fifteen is not an accepted number of decimals, so the text gets twelve: 3.14159 followed by
    // seven zeros.
    f.set_item_real(kName, 3.14159, false, 15);
    f.get_item_text(kName, t);
    if (Utf8(t) != "3.141590000000") failures.push_back("15 decimals show " + Utf8(t));
    // Numbers print through the host's real formatter.
    f.set_item_number(kName, 2.5, false);
    f.get_item_text(kName, t);
    if (Utf8(t) != "2.5") failures.push_back("number shows " + Utf8(t));
    f.set_item_number(kName, -9876.0, false);
    f.get_item_text(kName, t);
    if (!t.IsEmpty()) failures.push_back("undefined number shows " + Utf8(t));
    // The integer writer follows the same rule as the real and the number writers: the undefined
    // marker is shown as an empty field. Reading the empty field gives -9876 again, so an
    // undefined value survives the round trip.
    f.set_item_int(kCount, -9876);
    f.get_item_text(kCount, t);
    if (!t.IsEmpty()) failures.push_back("undefined int shows " + Utf8(t));
    // A writer leaves an item below 1 alone.
    f.set_item_real(0, 5, false, 2);
    // With the host's preference 164 off, a text without digits is read as
    // atof reads it; the dimension parser still refuses it.
    uint8_t off = 0, on = 1;
    JD_SetPreference(gHostCallBack, 164, &off);
    f.set_item_text(kName, TXString("abc"));
    if (f.get_item_real(kName) != 0) failures.push_back("abc without 164 reads " + std::to_string(f.get_item_real(kName)));
    if (f.get_item_length(kName) != -9876) failures.push_back("abc without 164 is a length");
    // Preferences belong to the host and not to the dialog, so the value is put back before the
    // set-up ends. Otherwise the rest of this run would read texts under the other rule.
    JD_SetPreference(gHostCallBack, 164, &on);
  };
  Script("ok");
  EXPECT_EQ(d.run(), 1);
  EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
}

// Two numbers: split at the first blank of the trimmed text; one number
// alone is the second, the first 0; both must read.
TEST_F(KXLayoutDialogTest, TwoNumbersSplitAtTheFirstBlank) {
  // "  2,5  7 " is trimmed first and then split, giving 2.5 and 7. "1 2 3" splits after the 1, and
  // the rest "2 3" reads as 2. In "x 4" the first part fails but the second is still read, so the
  // outputs are -9876 and 4 with a false answer.
  struct Case {
    const char* text;
    bool ok;
    double first, second;
  } cases[] = {{"3 4", true, 3, 4},       {"  2,5  7 ", true, 2.5, 7}, {"12", true, 0, 12},
               {"", false, 0, -9876},     {"x 4", false, -9876, 4},    {"1 2 3", true, 1, 2}};
  for (const Case& c : cases) {
    // Both outputs start at 1, a value no row expects for the second number, so an output the
    // function left alone would be noticed. An empty text sets the first to 0 and the second to
    // -9876.
    double first = 1, second = 1;
    EXPECT_EQ(kx_parse_two_numbers(TXString(c.text), first, second), c.ok) << c.text;
    EXPECT_DOUBLE_EQ(first, c.first) << c.text;
    EXPECT_DOUBLE_EQ(second, c.second) << c.text;
  }
}

// A control's text names a detail level through its marker: level 3 only
// while both three-level thresholds are set, any other level only while
// the two-level threshold is; else the note that one level shows.
TEST_F(KXLayoutDialogTest, DetailLevelTextsNameTheLevelOnlyWhileItsThresholdsAreSet) {
  // Level 3 needs the values of both 538 and 539 above 0; levels 1 and 2 look at 540 alone. The
  // row 0, 50, 10 fails level 3 although 540 is set, and the row 100, 50, -3 shows that a negative
  // threshold counts as not set.
  struct Case {
    double p538, p539;
    int16_t p540;
    int32_t level;
    const char* shown;
  } cases[] = {
      {100, 50, 0, 3, "Shown: high detail"},
      {0, 50, 10, 3, "Shown: every scale (the document sets no medium detail thresholds)"},
      {100, 0, 10, 3, "Shown: every scale (the document sets no medium detail thresholds)"},
      {0, 0, 1, 2, "Shown: medium detail"},
      {0, 0, 25, 1, "Shown: low detail"},
      {100, 50, 0, 2, "Shown: every scale (the document sets no detail threshold)"},
      {100, 50, -3, 1, "Shown: every scale (the document sets no detail threshold)"},
  };
  std::vector<std::string> failures;
  for (const Case& c : cases) {
    // The preferences are passed by address, so each value is first copied into a variable of the
    // width the preference has: two doubles and one 16-bit integer.
    double a = c.p538, b = c.p539;
    int16_t t = c.p540;
    ASSERT_TRUE(JD_SetPreference(gHostCallBack, 538, &a));
    ASSERT_TRUE(JD_SetPreference(gHostCallBack, 539, &b));
    ASSERT_TRUE(JD_SetPreference(gHostCallBack, 540, &t));
    FixtureDialog d;
    d.set_definition(FixtureDefinition());
    d.atSetup = [&](FixtureDialog& f) {
      // The control's own text supplies the wording and ^0 the place for the level or the note.
      // The marker has to be written again for each dialog, because filling it in replaces it.
      f.set_item_text(kName, TXString("Shown: ^0"));
      f.kx_detail_level_texts(kName, c.level);
      TXString text;
      f.get_item_text(kName, text);
      if (Utf8(text) != c.shown) failures.push_back(std::to_string(c.level) + " " + Utf8(text));
    };
    Script("ok");
    EXPECT_EQ(d.run(), 1);
  }
  EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
}

// A categorised pop-up never lists the library's placeholders (whatever the
// list accepts); everything else only as the list accepts it. A pick reaches
// the list through its control, given as the item or its negative.
class AcceptingList : public kx_resource_list_categorized {
 public:
  // Refuses one name and accepts the rest, so whatever else is absent from the list was held back
  // by the base class. A list that does not override this accepts nothing, which is why the plain
  // list further down stays empty.
  bool accept_resource(KDObjectHandle h) override {
    TXString name;
    gSDK->GetObjectName(h, name);
    return !name.Equal(TXString("Refused"));
  }
};

TEST_F(KXLayoutDialogTest, ACategorisedPopupHidesThePlaceholdersAndNamesThePick) {
  // Two of the names begin with the full placeholder text, with and without something after it,
  // and both have to vanish. "__kx_fak" is shorter by three characters and counts as an ordinary
  // name, which pins down where the comparison ends.
  for (const char* n : {"Visible", "__kx_fake__1", "__kx_fake__", "__kx_fak", "Refused"})
    gSDK->CreateSymbolDefinition(TXString(n));
  // The entries sit in one sub-list per category. They are flattened and sorted, so the comparison
  // depends neither on the categories nor on the order in which the host lists them.
  auto listed = [](kx_resource_list_categorized& list) {
    std::vector<std::string> names;
    for (const auto& entry : list.GetFlatList())
      for (int64_t i = 0; i < entry.list.GetCount(); ++i) {
        TXString n;
        entry.list.GetResourceText(i, n);
        names.push_back(Utf8(n));
      }
    std::sort(names.begin(), names.end());
    return names;
  };
  constexpr int32_t kPopup = 30;
  AcceptingList list;
  kx_resource_list_categorized plain;
  EXPECT_EQ(list.category_options, 16);
  EXPECT_EQ(list.category_flag, 1);
  // The lists are initialised before the dialog exists, while filling waits for a running dialog.
  // `filled` records only the second step, as the checks in the set-up show.
  ASSERT_TRUE(list.init_list());
  ASSERT_TRUE(plain.init_list());
  std::vector<std::string> names, plainNames;
  TXString picked, other;
  bool chosen = false;
  size_t rows = 0;
  FixtureDialog d;
  d.set_definition(FixtureDefinition());
  // The fixture layout has no thumbnail pop-up, so one is made while the layout is being built. By
  // the time of set-up the control exists and can be filled.
  d.atLayout = [&](FixtureDialog& f) { gSDK->CreateThumbnailPopup(f.dialog_id(), kPopup, 0); };
  d.atSetup = [&](FixtureDialog& f) {
    list.fill_popup(nullptr, kPopup, 0);  // nothing without a dialog
    EXPECT_FALSE(list.filled);
    list.fill_popup(&f, kPopup, 0);
    EXPECT_TRUE(list.filled);
    names = listed(list);
    // The plain list is filled into the same control to show that a list without an accepting
    // override offers nothing. Doing so replaces what the control holds, so the accepting list is
    // filled once more afterwards and the rows counted below are its own.
    plain.fill_popup(&f, kPopup, 0);
    plainNames = listed(plain);
    list.fill_popup(&f, kPopup, 0);
    ydhost::UIDialog* ui = UI().Find(f.dialog_id());
    ASSERT_NE(ui, nullptr);
    ydhost::UIControl* c = ui->Find(kPopup);
    ASSERT_NE(c, nullptr);
    rows = c->imageRows.size();
    // The user picks the first entry.
    c->imageSelected = 1;
    // Three calls have to be turned away: an event of another control, no event, and item 0. They
    // write to `other`, which stays empty, so a refused call also leaves the caller's text alone.
    kx_dlg_event e;
    e.item = kPopup + 1;  // another control's event
    EXPECT_FALSE(list.chosen_resource_name(&f, kPopup, &e, false, other));
    EXPECT_FALSE(list.chosen_resource_name(&f, kPopup, nullptr, false, other));
    EXPECT_FALSE(list.chosen_resource_name(&f, 0, &e, false, other));
    e.item = kPopup;
    // The control is given as a negative number here while the event carries the positive one.
    // Both forms mean the same control.
    chosen = list.chosen_resource_name(&f, -kPopup, &e, false, picked);
  };
  Script("ok");
  EXPECT_EQ(d.run(), 1);
  // Sorted by character code, the capital V comes before the underscore. The refused name and the
  // two placeholders are absent, and the control shows the same two rows.
  EXPECT_EQ(names, (std::vector<std::string>{"Visible", "__kx_fak"}));
  EXPECT_TRUE(plainNames.empty());
  EXPECT_EQ(rows, 2u);
  EXPECT_TRUE(chosen);
  EXPECT_EQ(Utf8(picked), "Visible");
  EXPECT_TRUE(other.IsEmpty());
  list.reset_options();
  EXPECT_FALSE(list.filled);
}

// Moves and alignments work on the rectangles the host reports after each
// change: columns aligned, two controls spread apart by the truncated half
// of the shortfall, an anchor point placed, a drawing fitted to a control's
// inner area, labels and rows placed.
TEST_F(KXLayoutDialogTest, ItemRectanglesMoveAlignAndFit) {
  // A plain rectangle for comparing, in the order left, top, right, bottom in which the dialog
  // reports its items.
  struct R {
    int32_t l, t, r, b;
    bool operator==(const R& o) const { return l == o.l && t == o.t && r == o.r && b == o.b; }
  };
  std::vector<std::string> failures;
  // The item's record is loaded from the host again before it is read. The comparison is therefore
  // with where the control really stands after the move, not with what the dialog noted before it.
  auto expect = [&](kx_lm_dlg& f, int32_t item, R want, const char* what) {
    R got{};
    f.load_item_info(item);
    f.get_item_rect(item, &got.l, &got.t, &got.r, &got.b);
    if (!(got == want))
      failures.push_back(std::string(what) + ": " + std::to_string(got.l) + " " + std::to_string(got.t) + " " +
                         std::to_string(got.r) + " " + std::to_string(got.b));
  };
  FixtureDialog d;
  d.set_definition(FixtureDefinition());
  d.atSetup = [&](FixtureDialog& f) {
    f.set_item_rect(kName, 100, 10, 200, 30);
    f.set_item_rect(kCount, 120, 40, 180, 60);
    expect(f, kCount, {120, 40, 180, 60}, "placed");
    // Both edges go to the greatest found: left 120 from the second control and right 200 from the
    // first. The controls become equally wide, so the first loses 20 on the left and the second
    // gains 20 on the right. The zeros fill unused places.
    f.align_columns({kName, kCount, 0, 0, 0, 0, 0, 0});
    expect(f, kName, {120, 10, 200, 30}, "align first");
    expect(f, kCount, {120, 40, 200, 60}, "align second");

    f.set_item_rect(kName, 50, 10, 100, 30);
    f.set_item_rect(kCount, 104, 10, 150, 30);
    // The gap is 104 - 100 = 4 and 10 is wanted. Half of the missing 6 is 3, so the first control
    // moves 3 to the left and the second 3 to the right; their widths stay.
    f.spread_apart(kName, kCount, 10);
    expect(f, kName, {47, 10, 97, 30}, "spread a");
    expect(f, kCount, {107, 10, 153, 30}, "spread b");
    f.spread_apart(kName, kCount, 10);  // 10 apart now: unchanged
    expect(f, kName, {47, 10, 97, 30}, "spread again");

    f.set_item_rect(kName, 0, 0, 40, 20);
    // Anchors are numbered 1 to 9 row by row, and 5 is the centre. A control of 40 by 20 centred
    // on (100, 100) covers 80 to 120 and 90 to 110. With anchor 9, the bottom right corner, a
    // target of (300, 300) gives 260 to 300 and 280 to 300.
    f.move_item_anchor_to(kName, 100, 100, 5);
    expect(f, kName, {80, 90, 120, 110}, "anchor 5");
    // Numbers outside 1 to 9 move nothing. The target (0, 0) is far from where the control stands,
    // so a move by mistake could not go unnoticed.
    f.move_item_anchor_to(kName, 0, 0, 0);
    f.move_item_anchor_to(kName, 0, 0, 10);
    expect(f, kName, {80, 90, 120, 110}, "anchors 0 and 10");
    f.move_item_anchor_to(kName, 300, 300, 9);
    expect(f, kName, {260, 280, 300, 300}, "anchor 9");

    int32_t w = 0, h = 0;
    // An unknown item has the size -1, and the border of one unit on each side is still taken off,
    // which gives -3. A caller has to test for a negative size and not for -1.
    f.get_item_inner_size(77, &w, &h);
    if (w != -3 || h != -3) failures.push_back("inner size of a missing item");
    // The border costs 2 in each direction, so 102 by 52 leaves 100 by 50. The three fits below
    // use this area, which is twice as wide as it is high.
    f.set_item_rect(kChoice, 0, 0, 102, 52);
    f.get_item_inner_size(kChoice, &w, &h);
    if (w != 100 || h != 50) failures.push_back("inner size " + std::to_string(w) + " " + std::to_string(h));
    double x1 = 0, y1 = 0, x2 = 100, y2 = 10;
    // The drawing is 100 by 10 and the area has the ratio 2 to 1, so the height has to grow to 50.
    // It grows evenly about the middle at 5, to -20 and 30, and the width is untouched.
    f.fit_rect_to_item(kChoice, x1, y1, x2, y2);
    if (x1 != 0 || x2 != 100 || y1 != -20 || y2 != 30) failures.push_back("fit wide");
    x1 = 0, y1 = 100, x2 = 10, y2 = 0;
    // A height of 100 needs a width of 200. Centred on x = 5 that is -95 to 105, and the y values
    // keep their order although the first is the greater.
    f.fit_rect_to_item(kChoice, x1, y1, x2, y2);
    if (x1 != -95 || x2 != 105 || y1 != 100 || y2 != 0) failures.push_back("fit tall");
    x1 = 0, y1 = 100, x2 = 300, y2 = 0;  // wide and y down: its direction kept
    f.fit_rect_to_item(kChoice, x1, y1, x2, y2);
    // Width 300 needs the height 150, which is 75 on either side of the middle at 50. The first y
    // stays the greater one: 125 and -25.
    if (y1 != 125 || y2 != -25) failures.push_back("fit keeps the y direction");

    f.set_item_rect(kName, 0, 0, 30, 10);
    f.set_item_rect(kCount, 100, 50, 200, 70);
    // The label takes over the field's left edge at 100 and is centred on the field's height: 50
    // to 70 has its middle at 60, so the label of height 10 stands at 55 to 65. The field moves to
    // the label's right edge plus 10, at 140, and keeps its width.
    f.put_label_before(kName, kCount);
    expect(f, kName, {100, 55, 130, 65}, "label");
    expect(f, kCount, {140, 50, 240, 70}, "labelled field");
    // In the layout's order: a new height moves the controls below.
    f.set_item_rect(kChoice, 0, 0, 10, 10);
    f.set_item_rect(kLength, 0, 0, 20, 20);
    // The row starts 5 to the right of 240, so the first control stands at 245 to 265 and the next
    // at 270 to 280, each centred on the height of kCount. The 0 ends the list: kName after it is
    // not moved, unlike in calls where a 0 is merely skipped.
    f.row_right_of(kCount, 5, {kLength, kChoice, 0, kName, 0, 0});
    expect(f, kLength, {245, 50, 265, 70}, "row first");
    expect(f, kChoice, {270, 55, 280, 65}, "row second");
    expect(f, kName, {100, 55, 130, 65}, "row stops at 0");

    const int32_t ids[3] = {kName, kCount, kLength};
    // The greatest bottom is 70. Only the bottom edge of kName moves, from 65 to 70, and its top
    // stays, so the control is made higher and not shifted.
    f.align_bottoms(ids, 3);
    expect(f, kName, {100, 55, 130, 70}, "bottoms resized");
    // The form of up to five ids; the inner rectangle as a record; a stored
    // rectangle answers its record.
    f.set_item_rect(kName, 100, 55, 130, 60);
    // Here too the control is resized: its left edge stays at 100 while the right goes from 130 to
    // 240, the right edge of kCount.
    f.align_rights(kName, kCount);
    expect(f, kName, {100, 55, 240, 60}, "rights resized, five-id form");
    // The inner rectangle is the outer one drawn in by one unit on each side: 100, 55, 240, 60
    // becomes 101, 56, 239, 59. That matches the 2 units the inner size loses in each direction.
    kx_rect_info inner;
    if (!f.get_item_inner_rect(kName, inner) || inner.left != 101 || inner.top != 56 || inner.right != 239 ||
        inner.bottom != 59)
      failures.push_back("inner rect record");
    // Storing a rectangle answers the record it went into and marks it valid. An item of -1 has no
    // record, and the null answer is how a caller learns that.
    const kx_rect_info* stored = f.store_item_rect(kName, 100, 55, 130, 70);
    if (!stored || !stored->valid || stored->right != 130) failures.push_back("stored record");
    if (f.store_item_rect(-1, 0, 0, 1, 1) != nullptr) failures.push_back("no record for -1");
    // The left edges are 100, 140 and 245, so the greatest is 245. Without an array of ids the
    // answer is -1, even though the count says 3.
    if (f.max_left(ids, 3) != 245 || f.max_right(nullptr, 3) != -1) failures.push_back("max edges");
    int32_t out[6], n = 0;
    // Ids below 1 are dropped and the rest move up in their order: 4, 9 and 3 remain and the count
    // is 3. The place after them holds -1, so the result can also be read up to its first negative
    // id.
    kx_lm_dlg::collect_ids({0, 4, -2, 9, 3}, out, &n);
    if (n != 3 || out[0] != 4 || out[1] != 9 || out[2] != 3 || out[3] != -1) failures.push_back("collect ids");

    // To the left: each control ends the gap before the one placed before it.
    f.set_item_rect(kCount, 300, 50, 400, 70);
    f.set_item_rect(kChoice, 0, 0, 10, 10);
    f.set_item_rect(kLength, 0, 0, 20, 20);
    // The first control ends 5 before kCount's left edge of 300, at 275 to 295, and the next ends
    // 5 before that one, at 260 to 270. The row is built from right to left, so the order of the
    // ids is the order away from kCount.
    f.row_left_of(kCount, 5, {kLength, kChoice, 0, 0, 0, 0});
    // The layout above may have moved the row's control down: centred on
    // where it stands.
    int32_t top = 0;
    f.get_item_rect(kCount, nullptr, &top, nullptr, nullptr);
    expect(f, kLength, {275, top, 295, top + 20}, "row left first");
    expect(f, kChoice, {260, top + 5, 270, top + 15}, "row left second");
  };
  Script("ok");
  EXPECT_EQ(d.run(), 1);
  EXPECT_TRUE(failures.empty()) << ::testing::PrintToString(failures);
}

TEST_F(KXLayoutDialogTest, ExactLengthsAreReadBackAsWrittenUntilTheUserEditsThem) {
  // Millimetres without decimals.
  kx_set_host_variable_int(gHostCallBack, 169, 0, true);
  // The test follows one length through three states: written by code, shown in rounded form, and
  // replaced by the user. The dialog keeps the exact value together with the text it showed and
  // gives it back as long as that text still stands in the field.
  FixtureDialog d;
  d.set_definition(FixtureDefinition());
  double written = 0, typed = 0, far = 0, empty = 0;
  TXString shown;
  kx_dimension_entry farRecord;
  bool farCached = true;
  d.atSetup = [&](FixtureDialog& f) {
    // Lengths are given in metres and shown in millimetres, so 1.23456 m is shown as "1235".
    // Reading the text would give 1.235; the exact 1.23456 comes from the kept value.
    f.set_item_dimension(kLength, 1.23456);
    f.get_item_text(kLength, shown);
    written = f.get_item_dimension(kLength);
    f.set_item_dimension(kFar, 1.23456);
    far = f.get_item_dimension(kFar);
    farCached = f.get_dimension_record(kFar, farRecord);
    // An undefined length goes in and has to come out as the same marker, not as a length of 0.
    f.set_item_dimension(kCount, -9876);
    empty = f.get_item_dimension(kCount);
  };
  d.atItem = [&](FixtureDialog& f, kx_dlg_event& e) {
    // The event comes after the user has typed 2500. The shown text no longer matches the kept
    // one, so the field is read afresh and gives 2.5 m.
    if (e.item == kLength) typed = f.get_item_dimension(kLength);
  };
  Script("set 20 \"2500\"; ok");
  EXPECT_EQ(d.run(), 1);
  EXPECT_EQ(Utf8(shown), "1235");
  EXPECT_DOUBLE_EQ(written, 1.23456);
  EXPECT_DOUBLE_EQ(typed, 2.5);
  // Id 3000 is shown and read but not cached: it reads the text's value.
  EXPECT_FALSE(farCached);
  EXPECT_NEAR(far, 1.235, 1e-9);
  EXPECT_EQ(empty, -9876);
}

TEST_F(KXLayoutDialogTest, TheFocusStaysWhereTheUserLeftItThroughChangesFromCode) {
  FixtureDialog d;
  d.set_definition(FixtureDefinition());
  int32_t afterText = 0, afterSelect = 0, afterDisable = 0, depth = -1;
  int32_t start = -1, end = -1;
  d.atItem = [&](FixtureDialog& f, kx_dlg_event& e) {
    // The whole sequence runs on the click of the check box, so it happens in a dialog that is
    // open and in use. Other events, such as those caused by the changes made here, leave at once.
    if (e.item != kCheck) return;
    const int32_t dialog = f.dialog_id();
    gSDK->SetControlFocus(dialog, kName);
    gSDK->SetEditTextSelection(dialog, kName, 1, 2);
    // Changing another field may move the focus at the host, so the setter saves it and puts it
    // back. The selection from 1 to 2 in kName is checked as well, because a focus restored
    // without it would lose the user's place in the text.
    f.set_item_text(kCount, TXString("42"));
    afterText = gSDK->GetFocusedControl(dialog);
    gSDK->GetEditTextSelection(dialog, kName, start, end);
    // With select the changed field takes the focus.
    f.set_item_text(kCount, TXString("43"), true);
    afterSelect = gSDK->GetFocusedControl(dialog);
    // A focus saved on a control that is disabled meanwhile is not restored.
    gSDK->SetControlFocus(dialog, kName);
    // The save is made while kName can still take the focus. It is disabled before the restore, so
    // the focus has to stay on kCount, and the depth of 0 shows that the entry is used up although
    // it was not restored.
    f.push_focus();
    gSDK->SetControlFocus(dialog, kCount);
    JD_EnableItem(gHostCallBack, dialog, kName, false);
    f.pop_focus();
    afterDisable = gSDK->GetFocusedControl(dialog);
    depth = f.focus_depth();
  };
  Script("click 11; ok");
  EXPECT_EQ(d.run(), 1);
  EXPECT_EQ(afterText, kName);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(end, 2);
  EXPECT_EQ(afterSelect, kCount);
  EXPECT_EQ(afterDisable, kCount);
  EXPECT_EQ(depth, 0);
}

TEST_F(KXLayoutDialogTest, TheFocusStackKeepsNineNestedSaves) {
  FixtureDialog d;
  std::vector<int32_t> restored;
  int32_t depthAfterTen = -1;
  d.set_definition(FixtureDefinition());
  d.atSetup = [&](FixtureDialog& f) {
    const int32_t dialog = f.dialog_id();
    // Nine saves, with ids repeated so that the order matters: the restored list has to be this
    // one read backwards. kFar is among them, so the stack also takes ids that have no item
    // record.
    const int32_t ids[] = {kName, kCount, kLength, kFar, kName, kCount, kLength, kFar, kName};
    for (int32_t id : ids) {
      gSDK->SetControlFocus(dialog, id);
      f.push_focus();
    }
    for (int i = 0; i < 9; ++i) {
      // The focus goes to a control outside the list before each restore. A restore that did
      // nothing would then appear as kCheck in the result instead of passing by chance.
      gSDK->SetControlFocus(dialog, kCheck);
      f.pop_focus();
      restored.push_back(gSDK->GetFocusedControl(dialog));
    }
    // The tenth nested save does not fit. It empties the stack, so the depth read is 0 and not 9
    // or 10, and the saves made before it are lost too. The single restore after it finds nothing
    // to work with.
    for (int i = 0; i < 10; ++i) f.push_focus();
    depthAfterTen = f.focus_depth();
    f.pop_focus();
  };
  Script("ok");
  EXPECT_EQ(d.run(), 1);
  EXPECT_EQ(restored, (std::vector<int32_t>{kName, kFar, kLength, kCount, kName, kFar, kLength, kCount, kName}));
  EXPECT_EQ(depthAfterTen, 0);
}

// A resource-name pop-up records where each entry's name comes from and
// appends only what it may: a dialog, the add flag, a text, room.
TEST_F(KXLayoutDialogTest, ResourceNamePopupRecordsTheSourceOfEachEntry) {
  FixtureDialog d;
  d.set_definition(FixtureDefinition());
  // Checked before anything is entered: no folder code, enabled, and -1 as the source of an entry
  // that does not exist. An index outside the list gives the same -1 later on.
  kx_resource_popup_info info;
  EXPECT_EQ(info.folder_code, -1);
  EXPECT_EQ(info.enabled, 1);
  EXPECT_EQ(info.document_index(0), -1);
  int16_t shown = -1;
  std::vector<std::string> texts;
  d.atSetup = [&](FixtureDialog& f) {
    // The entry goes to the control named in the record, so the id has to be set before the first
    // entry. The control is emptied as well, because the count below is meant to cover these
    // entries alone.
    info.control_id = kChoice;
    kx_dlg_delete_all_choices(gHostCallBack, f.dialog_id(), kChoice);
    // The two numbers after the text are the index in the document and the index in the library.
    // "Oak" has only the first and "Brick" only the second; -1 marks the side an entry does not
    // come from.
    info.add_entry(&f, true, TXString("Oak"), 3, -1);
    info.add_entry(&f, true, TXString("Brick"), -1, 7);
    info.add_entry(&f, false, TXString("Slate"), 1, 1);  // not to be added
    info.add_entry(&f, true, TXString(), 2, 2);          // no text
    info.add_entry(nullptr, true, TXString("Clay"), 2, 2);
    // Counted at the control and not in the record, so both are shown to agree: two of the five
    // calls appended something.
    JD_GetChoiceCount(gHostCallBack, f.dialog_id(), kChoice, &shown);
    for (int16_t i = 0; i < shown; ++i) {
      TXString t;
      JD_GetChoiceText(gHostCallBack, f.dialog_id(), kChoice, i, t);
      texts.push_back(Utf8(t));
    }
    info.entry_count = kKXResourcePopupEntries;  // full: ignored
    info.add_entry(&f, true, TXString("Tile"), 4, 4);
    // The count was raised by hand to imitate a full table. It is set back to the two real
    // entries, or the index checks after the run would look at places that were never filled.
    info.entry_count = 2;
  };
  Script("ok");
  EXPECT_EQ(d.run(), 1);
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(texts, (std::vector<std::string>{"Oak", "Brick"}));
  EXPECT_EQ(info.document_index(0), 3);
  EXPECT_EQ(info.library_index(0), -1);
  EXPECT_EQ(info.document_index(1), -1);
  EXPECT_EQ(info.library_index(1), 7);
  EXPECT_EQ(info.document_index(2), -1);
  // Clearing forgets the sources along with the count, so index 1, which held library entry 7,
  // answers -1 again.
  info.clear_entries();
  EXPECT_EQ(info.entry_count, 0);
  EXPECT_EQ(info.library_index(1), -1);

  TXString name("x");
  info.folder_name(0, name);  // no code: no name
  EXPECT_TRUE(name.IsEmpty());
  kx_resource_popup_info::display_name(TXString(), name);
  EXPECT_EQ(Utf8(name), "???");
}

TEST_F(KXLayoutDialogTest, PullDownsWithHiddenEntriesKeepTheirIndices) {
  FixtureDialog d;
  d.set_definition(FixtureDefinition());
  int32_t index = -1, readBack = -1, hiddenSelected = 0, count = 0, belowFirst = 0, first = -1;
  d.atSetup = [&](FixtureDialog& f) {
    // Table 14002 has four entries. Callers work with the positions in that table; once an entry
    // is hidden, the control counts differently, and the dialog translates between the two on each
    // read and write.
    index = f.register_table_pulldown(kChoice, 14002, -1);
    // Items are counted from 1: item 0 is refused, item 1 registered next.
    belowFirst = f.register_pulldown(0, TXString());
    first = f.register_pulldown(1, TXString());
    // Hiding only sets a flag for the entry. The control drops it at the refill that follows,
    // which is why the count is read after both calls and gives 3.
    f.set_entry_shown(index, 1, false);
    f.refill_pulldown(index);
    int16_t n = 0;
    JD_GetChoiceCount(gHostCallBack, f.dialog_id(), kChoice, &n);
    count = n;
    // Position 2 of the table is entry 1 of the control once position 1 is hidden. Reading it back
    // gives 2 again, so the caller does not notice the shift.
    f.select_choice(kChoice, 2);
    readBack = f.get_selected_choice(kChoice);
    // A hidden entry cannot be selected. The earlier selection does not stay either: the pull-down
    // then answers -1.
    f.select_choice(kChoice, 1);
    hiddenSelected = f.get_selected_choice(kChoice);
  };
  int32_t userChoice = -1;
  d.atItem = [&](FixtureDialog& f, kx_dlg_event& e) {
    if (e.item == kChoice) userChoice = f.get_selected_choice(kChoice);
  };
  // "Delta" is chosen by its text, as a user would. It is the third entry in the control but
  // position 3 of the table, and the getter reports 3.
  Script("select 6 \"Delta\"; ok");
  EXPECT_EQ(d.run(), 1);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(belowFirst, -1);
  EXPECT_EQ(first, 1);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(readBack, 2);
  EXPECT_EQ(hiddenSelected, -1);
  EXPECT_EQ(userChoice, 3);

  // Hiding every entry greys the pull-down; the focus it had is dropped,
  // not handed on to the next control.
  FixtureDialog g;
  g.set_definition(FixtureDefinition());
  // Both start at -2, because 0 is a real answer of the host here and means that no control has
  // the focus.
  int32_t focusBefore = -2, focusAfter = -2;
  bool enabledAfter = true;
  g.atSetup = [&](FixtureDialog& f) {
    const int32_t i = f.register_table_pulldown(kChoice, 14002, -1);
    gSDK->SetControlFocus(f.dialog_id(), kChoice);
    focusBefore = gSDK->GetFocusedControl(f.dialog_id());
    // This call refills the pull-down by itself, unlike the single flag above. With no entry left
    // the control is disabled, and a disabled control cannot keep the focus it had.
    f.set_all_entries_shown(i, false);
    focusAfter = gSDK->GetFocusedControl(f.dialog_id());
    enabledAfter = gSDK->IsControlEnabled(f.dialog_id(), kChoice);
  };
  Script("ok");
  EXPECT_EQ(g.run(), 1);
  EXPECT_EQ(focusBefore, kChoice);
  EXPECT_FALSE(enabledAfter);
  EXPECT_EQ(focusAfter, 0);
}

// A check box is read and set through the host's dialog operations; a
// state it already has is not set again.
TEST_F(KXLayoutDialogTest, CheckBoxesGoThroughTheHostsControlOperations) {
  FixtureDialog d;
  d.set_definition(FixtureDefinition());
  // The three counters hold running totals after each change: 1 after the first, still 1 after the
  // same state is set again, 2 after the box is switched off.
  size_t sets[3] = {0, 0, 0}, gets = 0;
  bool on = false, off = true;
  d.atSetup = [&](FixtureDialog& f) {
    // The host's log covers the whole session, so the counts are taken as differences from here.
    // The dialog's own start-up may already have used the same routines.
    const size_t s0 = host.Log().Count("ISDK::SetControlBool"), g0 = host.Log().Count("ISDK::GetControlBool");
    f.set_item_bool(kCheck, true);
    sets[0] = host.Log().Count("ISDK::SetControlBool") - s0;
    f.set_item_bool(kCheck, true);
    sets[1] = host.Log().Count("ISDK::SetControlBool") - s0;
    on = f.get_item_bool(kCheck);
    f.set_item_bool(kCheck, false);
    sets[2] = host.Log().Count("ISDK::SetControlBool") - s0;
    off = f.get_item_bool(kCheck);
    // Three writes and two reads make five queries: each write first asks for the present state,
    // and that query is what lets it leave out a change that is not needed.
    gets = host.Log().Count("ISDK::GetControlBool") - g0;
  };
  Script("ok");
  EXPECT_EQ(d.run(), 1);
  EXPECT_EQ(sets[0], 1u);
  EXPECT_EQ(sets[1], 1u);
  EXPECT_EQ(sets[2], 2u);
  EXPECT_TRUE(on);
  EXPECT_FALSE(off);
  EXPECT_EQ(gets, 5u);
}

TEST_F(KXLayoutDialogTest, RadioGroupsSwitchOneButtonOn) {
  FixtureDialog d;
  d.set_definition(FixtureDefinition());
  int32_t group = -1, first = -1, second = -1, refused = 0, noneOn = 0, unknown[2] = {0, 0};
  d.atSetup = [&](FixtureDialog& f) {
    // The bounds are given with the higher id first, and the group is accepted all the same and
    // answers its index 0. The control ids themselves, not positions in the group, are what the
    // selection is reported in.
    group = f.add_radio_group(kRadio3, kRadio1, 15);
    first = f.get_radio_group_selection(group);
    f.select_radio(kRadio2);
    second = f.get_radio_group_selection(group);
    // A range that starts at 0 is refused with -1, since controls are counted from 1. The group
    // registered before it is not affected.
    refused = f.add_radio_group(0, 3, 1);
    // With every button off the group answers -1, as a group it lacks.
    for (int32_t id : {kRadio1, kRadio2, kRadio3}) kx_dlg_set_item_bool(gHostCallBack, f.dialog_id(), id, false);
    noneOn = f.get_radio_group_selection(group);
    // An index past the last group and a negative one give the same -1 as a group with no button
    // on, so a caller cannot tell the two cases apart by the answer.
    unknown[0] = f.get_radio_group_selection(group + 1);
    unknown[1] = f.get_radio_group_selection(-1);
  };
  Script("ok");
  EXPECT_EQ(d.run(), 1);
  EXPECT_EQ(group, 0);
  EXPECT_EQ(first, kRadio1);
  EXPECT_EQ(second, kRadio2);
  EXPECT_EQ(refused, -1);
  EXPECT_EQ(noneOn, -1);
  EXPECT_EQ(unknown[0], -1);
  EXPECT_EQ(unknown[1], -1);
}

TEST_F(KXLayoutDialogTest, ListBrowsersNumberTheirRowsAndGrowWithTheDialog) {
  FixtureDialog d;
  d.set_definition(FixtureDefinition());
  int16_t before0 = 0, before1 = 0, after0 = 0, after1 = 0;
  int32_t number = -1, listIndex = -2;
  d.atSetup = [&](FixtureDialog& f) {
    EXPECT_TRUE(f.register_list_browser(kList));
    // The number column takes position 0, so the visible columns start at 1. It stores a number
    // for each row, which stays with the row while its position may change.
    EXPECT_TRUE(f.insert_numbering_column(kList));
    f.insert_column(1, kList, TXString("A"), 100, 0, 0, -1);
    f.insert_column(2, kList, TXString("B"), 50, 0, 0, -1);
    // The rows get the numbers 10, 11 and 12. Deleting the first leaves 11 and 12, and the gap is
    // closed to 10 and 11, so the first remaining row answers 10 and the second 11.
    for (int r = 0; r < 3; ++r) f.insert_row(kList, r, 10 + r, TXString("x"));
    f.delete_row(kList, 0);
    number = f.get_row_number(kList, 0);
    // Notes the present width as the starting point for the next resize pass. It has to be called
    // before the dialog is widened, or the pass would find no change to share out.
    f.seed_list_browser_sizes();
    const int32_t dialog = f.dialog_id();
    int16_t w = 0, h = 0;
    JD_GetLayoutDialogSize(gHostCallBack, dialog, &w, &h);
    // The dialog becomes 30 wider, and the widths of 100 and 50 share that in the ratio 2 to 1:
    // the first gains 20 and the second 10.
    JD_SetLayoutDialogSize(gHostCallBack, dialog, int16_t(w + 30), h);
    JD_GetListBrowserColumnWidth(gHostCallBack, dialog, kList, 1, &before0);
    JD_GetListBrowserColumnWidth(gHostCallBack, dialog, kList, 2, &before1);
    f.resize_list_browsers();
    JD_GetListBrowserColumnWidth(gHostCallBack, dialog, kList, 1, &after0);
    JD_GetListBrowserColumnWidth(gHostCallBack, dialog, kList, 2, &after1);
  };
  d.atItem = [&](FixtureDialog&, kx_dlg_event& e) {
    // The event names the row by its stored number and not by its position. Row 1 is the second
    // one, which carries 11 after the renumbering.
    if (e.item == kList) listIndex = e.list_index;
  };
  Script("lbclick 10 1 1; lbdouble 10 1 1; ok");
  EXPECT_EQ(d.run(), 1);
  // A cell click is not offered: the browser did not ask for clicks.
  EXPECT_TRUE(std::find(d.log.begin(), d.log.end(), "item 10 kind -2") == d.log.end());
  // Row 1 (number 11) deleted first: the rows after it are renumbered.
  EXPECT_EQ(number, 10);
  EXPECT_EQ(listIndex, 11);
  EXPECT_EQ(before0, 100);
  EXPECT_EQ(after0 - before0 + after1 - before1, 30);
  EXPECT_EQ(after0 - before0, 20);
  EXPECT_TRUE(std::find(d.log.begin(), d.log.end(), "item 10 kind -5") != d.log.end());
}

// The resize pass hands the width change out one unit at a time to the
// column with the largest quotient of its width over the units it took plus
// one; all columns count for the total, only resizable ones take units.
TEST_F(KXLayoutDialogTest, ListBrowserColumnsShareTheDialogsChangeByLargestQuotient) {
  // Widening by 100 with widths of 100 and 300 gives 25 and 75. With a share of 0.4 only 40 units
  // are handed out, as 10 and 30. From 18 and 20 only 4 and 6 units can be taken before both stand
  // at 14, so the remaining 10 of the change are dropped.
  struct Case {
    const char* what;
    std::vector<int16_t> widths;
    std::vector<bool> resizable;
    int16_t before, after;
    double share;
    std::vector<int16_t> want;
  };
  const std::vector<Case> cases = {
      {"widened by 100", {100, 300}, {true, true}, 600, 700, 1.0, {125, 375}},
      {"a share of the change", {100, 300}, {true, true}, 600, 700, 0.4, {110, 330}},
      {"shrinking stops at 14", {18, 20}, {true, true}, 600, 580, 1.0, {14, 14}},
      {"columns of 15 or less keep their width", {12, 20, 200}, {true, true, true}, 600, 540, 1.0, {12, 15, 145}},
      {"the columns would reach the dialog width", {100, 300}, {true, true}, 380, 430, 1.0, {100, 300}},
      {"the columns would be narrower than 16", {20, 20}, {true, true}, 600, 575, 1.0, {20, 20}},
      {"a fixed column counts for the total", {200, 100, 100}, {false, true, true}, 380, 420, 1.0, {200, 100, 100}},
      {"a fixed column takes nothing", {200, 100, 100}, {false, true, true}, 500, 530, 1.0, {200, 115, 115}},
      {"the same width", {100, 300}, {true, true}, 600, 600, 1.0, {100, 300}},
  };
  FixtureDialog d;
  d.set_definition(FixtureDefinition());
  // The widths are only collected inside the set-up and compared after the run. The labels in the
  // comparison name the rule that a row stands for.
  std::vector<std::vector<int16_t>> got(cases.size());
  d.atSetup = [&](FixtureDialog& f) {
    ASSERT_TRUE(f.register_list_browser(kList));
    const int32_t dialog = f.dialog_id();
    for (size_t k = 0; k < cases.size(); ++k) {
      const Case& c = cases[k];
      // One dialog serves all the rows, so the columns are removed and the flags set back first.
      // The resizable flags are kept in the dialog's own entry for the list and would otherwise
      // carry over from the row before.
      kx_dlg_delete_all_columns(gHostCallBack, dialog, kList);
      f.set_all_columns_resizable(kList, true);
      for (size_t i = 0; i < c.widths.size(); ++i) {
        f.insert_column(int16_t(i), kList, TXString("C"), c.widths[i], 0, 0, -1);
        f.set_column_resizable(kList, int32_t(i), c.resizable[i]);
      }
      f.set_growth_share(kList, c.share);
      int16_t w = 0, h = 0;
      JD_GetLayoutDialogSize(gHostCallBack, dialog, &w, &h);
      // The width before the change is set at the host and also entered as the width of the last
      // pass. Together they make it look as if the previous resize had ended there, so the pass
      // below sees exactly the difference between `after` and `before`.
      JD_SetLayoutDialogSize(gHostCallBack, dialog, c.before, h);
      f.find_list_browser(kList)->width_at_resize = c.before;
      JD_SetLayoutDialogSize(gHostCallBack, dialog, c.after, h);
      f.resize_list_browsers();
      // The noted width moves on even when no column changed. Otherwise a change that was refused,
      // such as 400 + 50 reaching the dialog's 430, would be added to the next one.
      EXPECT_EQ(f.find_list_browser(kList)->width_at_resize, c.after) << c.what;
      for (size_t i = 0; i < c.widths.size(); ++i) {
        int16_t cw = -1;
        JD_GetListBrowserColumnWidth(gHostCallBack, dialog, kList, int16_t(i), &cw);
        got[k].push_back(cw);
      }
    }
  };
  Script("ok");
  EXPECT_EQ(d.run(), 1);
  for (size_t k = 0; k < cases.size(); ++k) EXPECT_EQ(got[k], cases[k].want) << cases[k].what;
}

TEST_F(KXLayoutDialogTest, TheSizeMemoryIsRestoredOnTheNextRun) {
  int16_t restoredWidth = 0;
  {
    FixtureDialog d;
    d.set_definition(FixtureDefinition());
    // The switch turns the memory on and the key says under which entry it is kept. The second
    // dialog below uses the same pair, which is how it finds the size left by the first.
    d.m_size_memory = 1;
    d.m_size_safer.key = 1;
    d.atSetup = [&](FixtureDialog& f) {
      int16_t w = 0, h = 0;
      JD_GetLayoutDialogSize(gHostCallBack, f.dialog_id(), &w, &h);
      // The set-up plays the part of a user who widens the dialog to 611. The size is stored when
      // the dialog closes, so this width is what the settings hold afterwards.
      JD_SetLayoutDialogSize(gHostCallBack, f.dialog_id(), 611, h);
    };
    Script("ok");
    const size_t asked = host.Log().Count("ISDK::GetLayoutDialogSize");
    EXPECT_EQ(d.run(), 1);
    // Without a registered list the size is the wide interface's answer.
    EXPECT_EQ(host.Log().Count("ISDK::GetLayoutDialogSize"), asked + 1);
  }
  TXString stored;
  // The setting is read directly as well, so a failure can be placed: a wrong value here points to
  // storing, a wrong width in the second run to restoring.
  gSDK->GetSavedSetting(TXString("SizeSafer"), TXString("KXDialogSizes/SizeSaferDlgWidth"), stored);
  EXPECT_EQ(Utf8(stored), "611");
  FixtureDialog d;
  d.set_definition(FixtureDefinition());
  d.m_size_memory = 1;
  d.m_size_safer.key = 1;
  // The width is read at a click and not in the set-up, where the fixture's own code runs before
  // the base class has done its part and the old size may not be back yet.
  d.atItem = [&](FixtureDialog& f, kx_dlg_event&) {
    int16_t h = 0;
    JD_GetLayoutDialogSize(gHostCallBack, f.dialog_id(), &restoredWidth, &h);
  };
  Script("click 11; ok");
  EXPECT_EQ(d.run(), 1);
  EXPECT_EQ(restoredWidth, 611);
}

// A list of 15 columns: only the first 12 widths are stored and restored;
// a sort remembered without a direction sorts upwards (direction 0).
TEST_F(KXLayoutDialogTest, SizeMemoryKeepsTwelveColumnsAndSortsWithoutADirection) {
  FixtureDialog d;
  d.set_definition(FixtureDefinition());
  std::vector<int16_t> restored;
  int16_t sortColumn = -9, sortDirection = -9;
  bool thirteenth = true;
  d.atSetup = [&](FixtureDialog& f) {
    const int32_t dlg = f.dialog_id();
    ASSERT_TRUE(f.register_list_browser(kList));
    // Column j gets the width 10 + j, so each one can be told apart. Widths 10 to 21 belong to the
    // twelve that are remembered and 22 to 24 to the three that are not.
    for (int16_t j = 0; j < 15; ++j) JD_InsertListBrowserColumn(gHostCallBack, dlg, kList, j, TXString("c"), int16_t(10 + j));
    ASSERT_EQ(JD_GetListBrowserColumnCount(gHostCallBack, dlg, kList), 15);
    gSDK->SetListBrowserSortColumn(dlg, kList, 2, 1);
    int16_t ids[kKXSizeSaferLists], counts[kKXSizeSaferLists];
    // The arrays have a place for every list the memory can hold. Unused places are marked with -1
    // and 0, and only the first describes a real list.
    for (int i = 0; i < kKXSizeSaferLists; ++i) ids[i] = -1, counts[i] = 0;
    ids[0] = int16_t(kList);
    counts[0] = 15;
    size_safer memory;
    kxerror error;
    memory.register_lists(error, ids, counts, 1);
    // True stores the present state of the dialog in the settings, false further down brings it
    // back. The record is used here without the dialog's own memory, so both directions can run
    // within one set-up.
    memory.transfer(gHostCallBack, true, dlg);
    TXString text;
    // The answer says whether the setting exists. Columns are numbered from 1 in the setting
    // names, so number 13 is the first one past the limit and has to be absent.
    thirteenth = gSDK->GetSavedSetting(TXString("SizeSafer"),
                                       TXString("KXDialogSizes/SizeSaferListe_1/SizeSaferCloumn_13"), text);
    gSDK->SetSavedSetting(TXString("SizeSafer"), TXString("KXDialogSizes/SizeSaferListe_1/SizeSaferSortTrend"),
                          TXString("-1"));
    // Everything is changed after storing: all 15 widths to 5 and the sort to column 0. What
    // stands at 10 + j afterwards can only have come from the settings, and the last three keep
    // their 5.
    JD_SetListBrowserColumnWidth(gHostCallBack, dlg, kList, 0, 14, 5);
    gSDK->SetListBrowserSortColumn(dlg, kList, 0, 1);
    // A new record is used for reading back. The first one might still hold the values in memory
    // and would then hide a setting that was stored wrongly.
    size_safer again;
    again.register_lists(error, ids, counts, 1);
    again.transfer(gHostCallBack, false, dlg);
    for (int16_t j = 0; j < 15; ++j) {
      int16_t w = 0;
      gSDK->GetListBrowserColumnWidth(dlg, kList, j, w);
      restored.push_back(w);
    }
    sortColumn = gSDK->GetListBrowserSortColumn(dlg, kList);
    // The stored direction was replaced by -1 above. The sort column is still restored as 2, and
    // the direction that applies is 0 instead of the 1 in force before storing.
    sortDirection = gSDK->GetListBrowserSortDirection(dlg, kList, sortColumn);
  };
  Script("ok");
  EXPECT_EQ(d.run(), 1);
  EXPECT_FALSE(thirteenth);
  ASSERT_EQ(restored.size(), 15u);
  for (int16_t j = 0; j < 12; ++j) EXPECT_EQ(restored[size_t(j)], 10 + j) << j;
  for (int16_t j = 12; j < 15; ++j) EXPECT_EQ(restored[size_t(j)], 5) << j;
  EXPECT_EQ(sortColumn, 2);
  EXPECT_EQ(sortDirection, 0);
}

// The set-up of the size memory: its list and data name, defaults saved
// while the user has no saved size, and left alone once one exists.
TEST_F(KXLayoutDialogTest, SizeMemoryDefaultsAreSavedOnlyWithoutAUsersSize) {
  int16_t widths[kKXSizeSaferLists][kKXSizeSaferColumns];
  int16_t columns[kKXSizeSaferLists], directions[kKXSizeSaferLists];
  // A -1 means "no default for this place". The fields are filled completely, so just the two
  // widths and the one sort column set below count as given.
  for (int i = 0; i < kKXSizeSaferLists; ++i) {
    columns[i] = directions[i] = -1;
    for (int j = 0; j < kKXSizeSaferColumns; ++j) widths[i][j] = -1;
  }
  widths[0][0] = 80;
  widths[0][1] = 120;
  columns[0] = 1;
  // Reads one setting of the size memory as text. A setting that does not exist leaves the text
  // empty, which differs from each expected number.
  auto saved = [](const char* name) {
    TXString text;
    gSDK->GetSavedSetting(TXString("SizeSafer"), TXString((std::string("KXDialogSizes/") + name).c_str()), text);
    return Utf8(text);
  };
  // The second pass comes with 700 after the first has stored 500. The stored 500 stays, since it
  // may by then be a size the user has chosen, while the record in memory is filled in both
  // passes.
  for (int16_t width : {500, 700}) {
    FixtureDialog d;
    d.set_definition(FixtureDefinition());
    // Takes the list, its number of columns and the key, and switches the memory on. It comes
    // before the defaults, which refer to the lists by their position in this registration.
    d.enable_size_memory(kList, 2, 1);
    EXPECT_EQ(d.m_size_memory, 1);
    EXPECT_EQ(d.m_size_safer.list_count, 1);
    EXPECT_EQ(d.m_size_safer.list_id[0], kList);
    d.set_size_memory_defaults(widths, width, 300, columns, directions);
    EXPECT_EQ(saved("SizeSaferDlgWidth"), "500") << "the first defaults stay";
    EXPECT_EQ(saved("SizeSaferDlgHeight"), "300");
    EXPECT_EQ(d.m_size_safer.column_width[0][1], 120);
    EXPECT_EQ(d.m_size_safer.sort_column[0], 1);
  }
  FixtureDialog none;
  // With -1 in place of a list the memory is still usable for the dialog's size. It then has no
  // list registered, and no columns are stored.
  none.enable_size_memory(-1, 0, 1);
  EXPECT_EQ(none.m_size_safer.list_count, 0);
}

TEST_F(KXLayoutDialogTest, ItemRequestsAndRecordsOfTheEvent) {
  FixtureDialog d;
  d.set_definition(FixtureDefinition());
  d.atSetup = [&](FixtureDialog& f) {
    // The host keeps the requested item under the value 3901. The second request, for item 0, is
    // not passed on: after the run the value is still kName.
    f.host_item_request(kName);
    f.host_item_request(0);
  };
  Script("ok");
  EXPECT_EQ(d.run(), 1);
  EXPECT_EQ(UI().Last()->values.at(3901), kName);
  kx_dlg_event e;
  int x = 0, y = 0;
  // A new event holds -9876 as its position. The halves are stored as 16-bit values and read
  // without a sign, so the marker comes back as 65536 - 9876 = 55660, and the -1 set below comes
  // back as 65535. A negative position cannot be told from a large one after reading.
  e.position(&x, &y);
  EXPECT_EQ(e.detail(), -9876);
  EXPECT_EQ(e.row(), -1);
  EXPECT_EQ(x, 55660);
  e.set_position(-1, 5);
  e.position(&x, &y);
  EXPECT_EQ(x, 65535);
  EXPECT_EQ(y, 5);
  // The two state tests look at the event's value: 0 answers the first and 1 the second. An event
  // without a value set counts as state 0.
  EXPECT_TRUE(e.is_state_0());
  EXPECT_FALSE(e.is_state_1());
  e.value = 1;
  EXPECT_TRUE(e.is_state_1());
  EXPECT_EQ(e.value_a(), -1);
  EXPECT_FALSE(e.switch_flag() || e.flag_c() || e.flag_d());
  e.set_switch_flag(true);
  e.set_value_a(4);
  e.set_row(7);
  EXPECT_EQ(e.row(), 7);
  // The reset keeps the switch and the event arguments.
  reset_event(e);
  EXPECT_TRUE(e.switch_flag());
  // The row and value A go back to -1 while the switch stays on, since the lighter reset is meant
  // for reuse within one event. init_event() below also clears the switch.
  EXPECT_EQ(e.row(), -1);
  EXPECT_EQ(e.value_a(), -1);
  init_event(e);
  EXPECT_FALSE(e.switch_flag());

  // Each detail test answers for its code only.
  using Test = bool (kx_dlg_event::*)() const;
  // Each test function is paired with the one code it stands for. Calling them through member
  // pointers lets a single loop try every function against every code.
  const std::pair<Test, int32_t> details[] = {
      {&kx_dlg_event::is_detail_m2, -2},     {&kx_dlg_event::is_detail_m4, -4},
      {&kx_dlg_event::is_detail_m5, -5},     {&kx_dlg_event::is_detail_m7, -7},
      {&kx_dlg_event::is_detail_m8, -8},     {&kx_dlg_event::is_detail_m10, -10},
      {&kx_dlg_event::is_detail_m111, -111}, {&kx_dlg_event::is_detail_m113, -113},
      {&kx_dlg_event::is_detail_m130, -130}, {&kx_dlg_event::is_detail_m131, -131},
  };
  for (const auto& [test, code] : details)
    for (int32_t k : {-2, -4, -5, -7, -8, -10, -11, -111, -113, -130, -131, -9876}) {
      // The codes tried include -11 and -9876, for which no function in the table exists, so a
      // test that compared too loosely would be found. The combined test is checked in the same
      // loop and has to accept exactly -4, -7 and -8.
      e.set_detail(k);
      EXPECT_EQ((e.*test)(), k == code) << code << " " << k;
      EXPECT_EQ(e.is_detail_m4_m7_m8(), k == -4 || k == -7 || k == -8);
    }

  // Small value records.
  kx_pair_list4 pairs;
  // A damaged count below 0 is treated as an empty list and not used as an index. Five pairs are
  // then offered and four kept: the fifth is dropped, so the last one stored is 3 and 30.
  pairs.count = -3;
  for (int i = 0; i < 5; ++i) pairs.add(i, 10 * i);
  EXPECT_EQ(pairs.count, 4);
  EXPECT_DOUBLE_EQ(pairs.a[3], 3);
  EXPECT_DOUBLE_EQ(pairs.b[3], 30);
  kx_pair_list4 fresh;
  EXPECT_DOUBLE_EQ(fresh.b[2], 0.001);
  kx_ref_triple triple;
  triple.first = 3, triple.reference = 9, triple.second = 4;
  // Resetting gives -1 to the two outer fields but 0 to the reference in the middle. The fields
  // are set to other values first, so each of the three is seen to change.
  triple.reset();
  EXPECT_EQ(triple.first, -1);
  EXPECT_EQ(triple.reference, 0);
  EXPECT_EQ(triple.second, -1);
}

// The inner size follows the dialog's own answer for a control's size.
class OwnSizeDialog : public FixtureDialog {
 public:
  // Answers a made-up size for one control and -1 for any other. Since the host does not know
  // these numbers, the inner size can match them only if it is worked out through this function.
  void get_item_size(int32_t item, int32_t* width, int32_t* height) override {
    *width = item == kChoice ? 120 : -1;
    *height = item == kChoice ? 30 : -1;
  }
};

TEST_F(KXLayoutDialogTest, TheInnerSizeFollowsTheDialogsOwnSize) {
  // The dialog is not run. The expected 118 by 28 is 120 by 30 less one unit on each side, and an
  // unknown size of -1 becomes -3 by the same subtraction.
  OwnSizeDialog d;
  int32_t w = 0, h = 0;
  d.get_item_inner_size(kChoice, &w, &h);
  EXPECT_EQ(w, 118);
  EXPECT_EQ(h, 28);
  d.get_item_inner_size(kName, &w, &h);
  EXPECT_EQ(w, -3);
  EXPECT_EQ(h, -3);
}

// A control event's record: its item the control id (negated for a
// negative host code), and after the dispatch the item it settled on goes
// back into the event for the handlers after it, unless the host's code was
// negative; a pre-dispatch that declines sends nothing.
class RedirectingDialog : public FixtureDialog {
 public:
  // The marker -9876 means that the item is left as it is. Zero cannot serve for that, because two
  // of the cases redirect to item 0.
  int32_t redirect = -9876;
  bool decline = false;
  // Notes the item before any redirection, so the test sees what the dialog made of the host's
  // code.
  std::vector<int32_t> seen;
  bool pre_dispatch(kx_dlg_event& e) override {
    seen.push_back(e.item);
    if (redirect != -9876) e.item = redirect;
    // The item is changed even when the event is declined. That lets the last case show that a
    // declined event does not carry its new item back to the host.
    return !decline;
  }
};

TEST_F(KXLayoutDialogTest, AControlEventGoesBackWithTheItemItSettledOn) {
  // Code 7 redirected to 0 goes back as 0. Code -7 is seen as -7, but the event keeps the control
  // 7 whatever the handler settled on. When the handler declines, the 12 it chose is dropped and 7
  // stays.
  struct Case {
    int32_t code, redirect;
    bool decline;
    int32_t seen, after;
  } cases[] = {
      {7, -9876, false, 7, 7}, {7, 0, false, 7, 0}, {-7, 0, false, -7, 7}, {7, 12, true, 7, 7},
  };
  for (const Case& c : cases) {
    RedirectingDialog d;
    d.redirect = c.redirect;
    d.decline = c.decline;
    int32_t value = 0;
    YDFC::YDUI::YDDialogEventArgs args(1, c.code, &value);
    // The control id is passed as 7 each time and only the event's code changes its sign. The sign
    // of the item in the record therefore comes from the code and not from the control.
    d.PreDispatchEvent(7, args);
    ASSERT_EQ(d.seen.size(), 1u);
    EXPECT_EQ(d.seen[0], c.seen) << c.code;
    EXPECT_EQ(args.GetControlID(), c.after) << c.code << " " << c.redirect;
  }
}

// The event's position relative to its control and back, through the
// control's rectangle in the dialog.
TEST_F(KXLayoutDialogTest, EventPositionsInTheDialog) {
  FixtureDialog d;
  d.set_definition(FixtureDefinition());
  int32_t left = 0, top = 0, x = 0, y = 0, sx = 0, sy = 0, ux = 0, uy = 0;
  bool known = false;
  d.atSetup = [&](FixtureDialog& f) {
    known = f.get_item_rect(kName, &left, &top, nullptr, nullptr);
    kx_dlg_event e;
    e.item = kName;
    // The event needs its dialog to find the control's rectangle. With it the point (3, 4) becomes
    // the control's left edge plus 3 and its top plus 4; the call below goes the other way and
    // takes the edges off again.
    e.dialog = &f;
    e.set_position(3, 4);
    e.position_in_dialog(&x, &y);
    e.set_position_from_dialog(left + 30, top + 40);
    e.position(&sx, &sy);
    // This event has an item but no dialog. There is no rectangle to add, so the position comes
    // back as it was set, as 3 and 4.
    kx_dlg_event unknown;
    unknown.item = kName;
    unknown.set_position(3, 4);
    unknown.position_in_dialog(&ux, &uy);
  };
  Script("ok");
  EXPECT_EQ(d.run(), 1);
  ASSERT_TRUE(known);
  // The control must not stand at the dialog's corner. At (0, 0) both kinds of position would be
  // equal and the checks below would pass without any conversion.
  EXPECT_TRUE(left != 0 || top != 0);
  EXPECT_EQ(x, left + 3);
  EXPECT_EQ(y, top + 4);
  EXPECT_EQ(sx, 30);
  EXPECT_EQ(sy, 40);
  EXPECT_EQ(ux, 3);
  EXPECT_EQ(uy, 4);
}

TEST_F(KXLayoutDialogTest, RectangleRecord) {
  kx_rect_info r;
  int32_t l = 0, t = 0, rr = 0, b = 0;
  // The sum of -4 stands for four edges of -1 each, the state of a record that has not been set.
  // The centres answer -1 then, not a value computed from the edges.
  r.get(l, t, rr, b);
  EXPECT_EQ(l + t + rr + b, -4);
  EXPECT_EQ(r.centre_x(), -1);
  EXPECT_EQ(r.centre_y(), -1);
  // The odd size shows which way the halves are rounded. Half of the width 21 is 10, so the centre
  // is 10 + 10 = 20; half of the height 41 is 20 and is taken off the bottom, 61 - 20 = 41, where
  // counting from the top would give 40.
  r.set(10, 20, 31, 61);
  r.get(l, t, rr, b);
  EXPECT_EQ(std::vector<int32_t>({l, t, rr, b}), std::vector<int32_t>({10, 20, 31, 61}));
  EXPECT_EQ(r.centre_x(), 20);
  EXPECT_EQ(r.centre_y(), 41);  // bottom less half the height
  EXPECT_EQ(r.width(), 21);
  EXPECT_EQ(r.height(), 41);
  // With the bottom above the top the height is still positive: 61 - 20 = 41. The vertical centre
  // is not halved in this case, the bottom itself is the answer.
  r.set(10, 61, 30, 20);
  EXPECT_EQ(r.centre_y(), 20);  // a bottom above the top is the answer
  EXPECT_EQ(r.height(), 41);
  r.reset();
  EXPECT_EQ(r.width(), -1);
}

// A record of defaults applied to a dialog's size memory: registered with
// its lists, saved while the user has no size, left alone afterwards.
TEST_F(KXLayoutDialogTest, DefaultsRecordRegistersAndAppliesItsSizes) {
  size_safer defaults;
  defaults.set_list_id(0, int16_t(kList));
  defaults.set_column_count(0, 2);
  // The record describes list 0 with two columns and a width for column 1 only. Indices count from
  // 0 here and from 1 in the setting names, so this width is stored under list 1, column 2.
  defaults.set_column_width(0, 1, 120);
  defaults.set_sort(0, 1, 0);
  defaults.set_dialog_size(500, 300);
  auto saved = [](const char* name) {
    TXString text;
    gSDK->GetSavedSetting(TXString("SizeSafer"), TXString((std::string("KXDialogSizes/") + name).c_str()), text);
    return Utf8(text);
  };
  for (int16_t width : {500, 700}) {
    defaults.set_dialog_size(width, 300);
    FixtureDialog d;
    d.set_definition(FixtureDefinition());
    // A stray id is put into an unused place of the dialog's memory. After registering it has to
    // be -9876, which shows that the list table is replaced as a whole and not just filled up from
    // the front.
    d.m_size_safer.list_id[3] = 77;
    // Does three things in one call: it registers the record's lists with the dialog, switches the
    // memory on under the key, and stores the sizes if none are stored yet. The key is also
    // entered in the defaults record itself.
    defaults.register_and_apply_defaults(&d, 1);
    EXPECT_EQ(d.m_size_memory, 1);
    EXPECT_EQ(d.m_size_safer.key, 1);
    EXPECT_EQ(defaults.key, 1);
    EXPECT_EQ(d.m_size_safer.list_count, 1);
    EXPECT_EQ(d.m_size_safer.list_id[0], kList);
    EXPECT_EQ(d.m_size_safer.list_id[3], -9876);
    EXPECT_EQ(d.m_size_safer.column_count[0], 2);
    EXPECT_EQ(saved("SizeSaferDlgWidth"), "500") << "the first defaults stay";
    EXPECT_EQ(saved("SizeSaferListe_1/SizeSaferCloumn_2"), "120");
    EXPECT_EQ(saved("SizeSaferListe_1/SizeSaferSortColumn"), "1");
  }
}

TEST_F(KXLayoutDialogTest, DefaultsWithoutListsTakeOnlyTheDialogSize) {
  size_safer defaults;
  // The height is left at -1 and so has no default. The setting nevertheless reads "0" afterwards,
  // while the width is stored as 640.
  defaults.set_dialog_size(640, -1);
  defaults.set_column_width(0, 0, 99);
  FixtureDialog d;
  d.set_definition(FixtureDefinition());
  // The form that does not register lists. The column width given above belongs to list 0, which
  // the dialog does not know, so no setting for it appears and the list count stays 0.
  defaults.apply_defaults(&d, 1);
  EXPECT_EQ(d.m_size_safer.key, 1);
  EXPECT_EQ(d.m_size_safer.dialog_width, 640);
  EXPECT_EQ(d.m_size_safer.list_count, 0);
  TXString text;
  gSDK->GetSavedSetting(TXString("SizeSafer"), TXString("KXDialogSizes/SizeSaferDlgWidth"), text);
  EXPECT_EQ(Utf8(text), "640");
  gSDK->GetSavedSetting(TXString("SizeSafer"), TXString("KXDialogSizes/SizeSaferDlgHeight"), text);
  EXPECT_EQ(Utf8(text), "0");  // nothing remembered, no default
  EXPECT_FALSE(gSDK->GetSavedSetting(TXString("SizeSafer"),
                                     TXString("KXDialogSizes/SizeSaferListe_1/SizeSaferCloumn_1"), text));
}

// The families fontconfig's own lister reports, each name of a font once.
std::set<std::string> FcListFamilies() {
  std::set<std::string> out;
  // The program's own lister serves as an independent source for the comparison. If it cannot be
  // started the set stays empty, and the test stops at its check for that instead of comparing two
  // empty lists.
  FILE* pipe = popen("fc-list : family", "r");
  if (!pipe) return out;
  char line[1024];
  while (std::fgets(line, sizeof line, pipe)) {
    std::string l(line);
    while (!l.empty() && (l.back() == '\n' || l.back() == '\r')) l.pop_back();
    std::stringstream names(l);
    // A font known under several names has them in one line, separated by commas. Each name
    // becomes an entry of its own, and the set removes names that several font files share.
    for (std::string name; std::getline(names, name, ',');)
      if (!name.empty()) out.insert(name);
  }
  pclose(pipe);
  return out;
}

TEST_F(KXLayoutDialogTest, TheFontListIsTheMachinesFontFamilies) {
  FixtureDialog d;
  d.set_definition(FixtureDefinition());
  std::set<std::string> listed;
  size_t entries = 0;
  // The fonts are listed during set-up because the listing needs a window. The second attempt
  // after the run gets none, since the dialog has closed by then.
  d.atSetup = [&](FixtureDialog&) {
    kx_ps_array fonts;
    kx_enumerate_fonts(fonts);
    entries = size_t(fonts.size());
    for (int i = 0; i < fonts.size(); ++i) listed.insert(Utf8(fonts.item_at(i)->m_name));
  };
  Script("ok");
  EXPECT_EQ(d.run(), 1);
  const std::set<std::string> expected = FcListFamilies();
  ASSERT_FALSE(expected.empty());
  EXPECT_EQ(listed, expected);
  // Comparing the sets alone would hide a family listed twice. The number of entries has to equal
  // the size of the set, so each family stands in the list once.
  EXPECT_EQ(entries, expected.size());
  // Without a dialog on screen there is no window to ask.
  kx_ps_array none;
  kx_enumerate_fonts(none);
  EXPECT_EQ(none.size(), 0);
}

TEST(KXFaceColourTest, ByTheWindowsVersion) {
  struct Case {
    const char* version;
    double red, green, blue;
  } cases[] = {{"10.0.0", 61695, 61695, 61695}, {"6.0.0", 61695, 61695, 61695}, {"5.2.0", 60671, 59903, 55551},
               {"5.1.0", 60671, 59903, 55551}, {"5.0.4", 54527, 53503, 51455}, {"4.9.0", 54527, 53503, 51455}};
  for (const auto& c : cases) {
    // The version is read from the environment at each call, so a single process can go through
    // all of them. The versions fall into three bands: 6.0 and later, 5.1 up to 5.2, and anything
    // older.
    setenv("YDWIN32_WINDOWS_VERSION", c.version, 1);
    double r = 0, g = 0, b = 0;
    kx_dialog_face_colour(r, g, b);
    EXPECT_EQ(r, c.red) << c.version;
    EXPECT_EQ(g, c.green) << c.version;
    EXPECT_EQ(b, c.blue) << c.version;
  }
  setenv("YDWIN32_WINDOWS_VERSION", "6.1.2", 1);
  // The parts are compared from left to right. Version 6.1.2 is at least 5.2.9, because the first
  // part already decides, although the two others are smaller; it is below 6.1.3 and 6.2.0.
  EXPECT_TRUE(kx_is_windows_version_at_least(6, 1, 2));
  EXPECT_FALSE(kx_is_windows_version_at_least(6, 1, 3));
  EXPECT_TRUE(kx_is_windows_version_at_least(5, 2, 9));
  EXPECT_FALSE(kx_is_windows_version_at_least(6, 2, 0));
  // Removes the setting again, or each later test in the process would still run under 6.1.2.
  // Without it the version in force passes for at least 10.0.0.
  unsetenv("YDWIN32_WINDOWS_VERSION");
  EXPECT_TRUE(kx_is_windows_version_at_least(10, 0, 0));
}

TEST(KXDialogRecordsTest, ColoursFillControlsAndResizeRecords) {
  // The lowest byte of the packed number is red and the highest blue: 0x336699 gives red 0x99,
  // green 0x66 and blue 0x33.
  const kx_rgb packed = kx_rgb::from_packed(0x336699);
  EXPECT_TRUE(packed.equals(kx_rgb(0x99, 0x66, 0x33)));
  kx_rgb_table table;
  table.set(0, 255, -1, 1);
  table.set(60, 1, 1, 1);  // beyond the table: ignored
  // Each part is multiplied by 257, so 255 becomes 65535 and 1 becomes 257; the unset -1 is kept.
  // The second call changes nothing, because the table remembers that it is already in 16 bits.
  // Converting twice would push the values out of range.
  table.to_16_bit();
  table.to_16_bit();
  EXPECT_TRUE(table.entries[0].equals(kx_rgb(65535, -1, 257)));
  EXPECT_TRUE(table.sixteen_bit);
  EXPECT_FALSE(table.eight_bit);
  // Flags start at 1, and an index as high as 40 answers 1 as well. Setting flag 3 to 7 shows that
  // the flag holds a number and not just on or off.
  EXPECT_EQ(table.flag(3), 1);
  EXPECT_EQ(table.flag(40), 1);
  table.set_flag(3, 7);
  EXPECT_EQ(table.flag(3), 7);
  kx_fill_controls mine, other;
  int32_t ids[18];
  for (int i = 0; i < 18; ++i) ids[i] = 100 + i;
  mine.set(ids);
  other.set(ids);
  other.ids[14] = -1;  // the class pop-up is not asked for
  // One set covers another if it has every control the other asks for. A -1 in the other set means
  // "not asked for" and is passed over, while a 0 is not and makes the comparison fail.
  EXPECT_TRUE(mine.covers(&other));
  other.ids[3] = 0;
  EXPECT_FALSE(mine.covers(&other));
  EXPECT_FALSE(mine.covers(nullptr));
  kx_resize_info r;
  EXPECT_FALSE(r.has_value());
  // Zero is a proper value for a resize record, so the test for a value cannot be a test for "not
  // 0".
  r.value = 0;
  EXPECT_TRUE(r.has_value());
  kx_rect_info rect;
  EXPECT_EQ(rect.width(), -1);
  // The bottom lies above the top, as in drawings where y grows upwards. The height is still given
  // as a positive 20.
  rect.set(10, 40, 30, 20);
  EXPECT_EQ(rect.width(), 20);
  EXPECT_EQ(rect.height(), 20);
}

// The objects of the document's layers, depth first.
int CountObjects(KDObjectHandle first) {
  // Counts an object, everything inside it and then its neighbours. The purge works inside
  // containers too, so counting only the top level would miss the object removed from the group.
  int n = 0;
  for (KDObjectHandle o = first; o; o = JD_NextObject(gHostCallBack, o))
    n += 1 + CountObjects(JD_FirstMemberObject(gHostCallBack, o));
  return n;
}

// Marked objects on the document header's auxiliary list and inside the
// containers there are deleted; the others stay.
TEST_F(KXLayoutDialogTest, MarkedTemporaryObjectsArePurged) {
  KDObjectHandle header = JD_GetDocumentHeader(gHostCallBack);
  KDObjectHandle kept = JD_CreateOval(gHostCallBack, WorldRect{10, 0, 0, 40});
  KDObjectHandle marked = JD_CreateOval(gHostCallBack, WorldRect{10, 50, 0, 90});
  KDObjectHandle inner = JD_CreateOval(gHostCallBack, WorldRect{10, 100, 0, 140});
  KDObjectHandle group = JD_CreateGroup(gHostCallBack);
  JD_AddObjectToContainer(gHostCallBack, inner, group);
  // The three top objects go onto the header's auxiliary list, since that is where the purge
  // looks. The fourth, `inner`, gets there only as a member of the group.
  for (KDObjectHandle o : {kept, marked, group}) JD_AttachAuxObject(gHostCallBack, o, header);
  uint8_t value = 9;
  // An object without a mark answers false and leaves the caller's value at 9. That keeps "no
  // mark" apart from a mark whose value is 0.
  EXPECT_FALSE(kx_marker_read(value, marked));
  EXPECT_EQ(value, 9);
  EXPECT_TRUE(kx_marker_write(5, marked));
  EXPECT_TRUE(kx_marker_read(value, marked));
  EXPECT_EQ(value, 5);
  EXPECT_TRUE(kx_marker_write(1, inner));
  // The object to be kept is marked and then has its mark removed. It shows that the purge goes by
  // the mark present at that moment; the second removal answers false, as there is nothing left to
  // take off.
  EXPECT_TRUE(kx_marker_write(6, kept));
  EXPECT_TRUE(kx_marker_remove_block(kept));
  EXPECT_FALSE(kx_marker_remove_block(kept));
  const int before = CountObjects(JD_FirstAuxObject(gHostCallBack, header));
  kx_marker_purge(gHostCallBack);
  // Two objects are gone: the marked oval and the one inside the group. The group itself carries
  // no mark and stays, now empty.
  EXPECT_EQ(CountObjects(JD_FirstAuxObject(gHostCallBack, header)), before - 2);
  EXPECT_EQ(gSDK->GetObjectType(kept), 4);  // the unmarked oval stays
  EXPECT_EQ(JD_FirstMemberObject(gHostCallBack, group), nullptr);
  EXPECT_TRUE(Violations().empty());
}

TEST(KXPopupSlotTest, LogicalAndControlIndices) {
  // Of five entries, numbers 1 and 3 are hidden, so the control shows 0, 2 and 4 at its places 0,
  // 1 and 2. A hidden entry has no place and answers -1.
  kx_popup_slot s;
  s.entry_count = 5;
  s.shown[1] = false;
  s.shown[3] = false;
  const int32_t toShown[] = {0, -1, 1, -1, 2};
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(s.full_to_shown(i), toShown[i]) << i;
  EXPECT_EQ(s.shown_to_full(0), 0);
  EXPECT_EQ(s.shown_to_full(1), 2);
  EXPECT_EQ(s.shown_to_full(2), 4);
  EXPECT_EQ(s.shown_to_full(-1), -1);
  // A slot with no entries passes indices through in both directions. A pull-down whose entries
  // the dialog does not keep therefore behaves as if nothing were translated.
  kx_popup_slot all;
  all.entry_count = 0;
  EXPECT_EQ(all.full_to_shown(7), 7);
  EXPECT_EQ(all.shown_to_full(7), 7);
}

// Only the entries of the list take part in the translation: flags past its
// end neither hide an index nor shift one, and a control index past the
// shown entries comes back unchanged.
TEST(KXPopupSlotTest, TranslationStopsAtTheEndOfTheList) {
  kx_popup_slot s;
  s.entry_count = 5;
  // Only the first of these three flags lies within the five entries. The flag at 7 is recorded
  // but must have no effect, and 300 is past the table, so it is ignored and still answers
  // "shown".
  s.set_shown(2, false);
  s.set_shown(7, false);  // beyond the list
  s.set_shown(300, false);  // ignored
  EXPECT_TRUE(s.is_shown(300));
  // With entry 2 hidden, entry 4 stands at place 3, and place 3 leads back to entry 4. Past the
  // end, 5 becomes 4 and 7 becomes 6, because one hidden entry lies before them; the hidden flag
  // at 7 neither makes it -1 nor takes off another 1.
  struct Case {
    int32_t index, to_shown, to_full;
  } cases[] = {{0, 0, 0}, {1, 1, 1}, {2, -1, 3}, {3, 2, 4}, {4, 3, 4}, {5, 4, 5}, {7, 6, 7}, {8, 7, 8}, {-1, -1, -1}};
  for (const Case& c : cases) {
    EXPECT_EQ(s.full_to_shown(c.index), c.to_shown) << c.index;
    EXPECT_EQ(s.shown_to_full(c.index), c.to_full) << c.index;
  }
  EXPECT_FALSE(s.all_shown());
  EXPECT_FALSE(s.none_shown());
  s.set_shown(2, true);
  EXPECT_TRUE(s.all_shown());  // the hidden flag past the end does not count
  // Nothing within the list is hidden any more, so the index comes back as it is. Were the flag at
  // 7 counted, indices near the end would shift.
  EXPECT_EQ(s.shown_to_full(6), 6);
  s.set_all_shown(false);
  EXPECT_TRUE(s.none_shown());
  EXPECT_FALSE(s.all_shown());
  kx_popup_slot empty;
  empty.set_all_shown(false);
  EXPECT_FALSE(empty.none_shown());  // no entries, nothing to hide
  EXPECT_FALSE(empty.with_images());
  empty.set_with_images(true);
  EXPECT_TRUE(empty.with_images());
  // Resetting switches the image form off as well as the flags back on, so a slot can be used
  // again for a different pull-down.
  empty.reset();
  EXPECT_FALSE(empty.with_images());
  EXPECT_TRUE(empty.is_shown(3));
}

}  // namespace
}  // namespace kxtest

namespace kxtest {
namespace {

// A fixture that notes which linked groups took over a picked class.
class ClassFixtureDialog : public FixtureDialog {
 public:
  // One text per call, as kind, group and class name, for example "1:3:Posts".
  std::vector<std::string> applied;
  // The base class is not called, so the linked groups themselves do not change. The tests need
  // only the calls and can link to group numbers that do not exist.
  void apply_class_to_group(int32_t kind, int32_t group, const klassenkram14& k) override {
    applied.push_back(std::to_string(kind) + ":" + std::to_string(group) + ":" + k.get_name().GetStdString());
  }
};

// Lists the texts a control holds according to the host. A missing dialog or control gives an
// empty list, so a wrong id appears as a failed comparison and not as a crash.
std::vector<std::string> Choices(const ydhost::UIDialog* d, int32_t item) {
  std::vector<std::string> out;
  if (const ydhost::UIControl* c = d ? d->Find(item) : nullptr)
    for (const auto& t : c->choices) out.push_back(ydhost::ToUtf8(t));
  return out;
}

TEST_F(KXLayoutDialogTest, ClassGroupsAndPopupsRegisterOncePerControlUpToThirty) {
  // No definition and no run are needed, since registering only fills the dialog's tables. Class
  // groups and class pop-ups have separate tables, so each of them can be filled to its limit with
  // the same ids.
  FixtureDialog d;
  struct Case {
    const char* what;
    // Registering answers the control's own id as the key, not a position in the table. The later
    // calls take that key, so a group can be addressed by the pop-up it belongs to.
    std::function<int32_t(int32_t)> add;
  } cases[] = {{"group", [&](int32_t id) { return d.register_class_group(id, -1); }},
               {"pop-up", [&](int32_t id) { return d.register_class_popup(id, -1); }}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.add(6), 6) << c.what;
    EXPECT_EQ(c.add(6), 6) << c.what << ": the same control keeps its key";
    EXPECT_EQ(c.add(-3), -9876) << c.what;
    // The 29 ids from 100 to 128 join the one already registered and fill the 30 places. The next
    // new id is refused with -9876.
    for (int32_t id = 100; id < 129; ++id) EXPECT_EQ(c.add(id), id) << c.what;
    EXPECT_EQ(c.add(500), -9876) << c.what << ": the 31st is refused";
    // A full table of groups refuses even a pop-up it holds; the pop-ups
    // keep answering their key.
    EXPECT_EQ(c.add(6), std::string(c.what) == "group" ? -9876 : 6) << c.what;
  }
  // Links: kind 0 refused, an unknown class key refused, the same triple
  // once; the 31st refused.
  EXPECT_FALSE(d.link_class_group(6, 0, 0));
  EXPECT_FALSE(d.link_class_group(77, 0, 1));
  EXPECT_TRUE(d.link_class_group(6, 0, 1));
  // The same class key, group and kind are given a second time. The answer is true again, but the
  // count stays at 1, so a linked group is not changed twice for one pick.
  EXPECT_TRUE(d.link_class_group(6, 0, 1));
  EXPECT_EQ(d.link_count(), 1);
  // Groups 1 to 29 bring the count to 30. They use kind 2, which shows that the kinds share one
  // table and one limit.
  for (int32_t g = 1; g < 30; ++g) EXPECT_TRUE(d.link_class_group(6, g, 2));
  EXPECT_FALSE(d.link_class_group(6, 30, 2));
  EXPECT_EQ(d.link_count(), 30);
  // An unknown key does nothing.
  JD_GetClassByName(gHostCallBack, TXString("Rails"));
  klassenkram14 k;
  k.init();
  k.set_class_name(TXString("Rails"));
  // Key 77 belongs to nothing. Both getters must leave the caller's class as it was, instead of
  // emptying it or answering a default.
  d.get_class_group(77, k);
  d.get_class_popup(77, k);
  EXPECT_EQ(k.get_name().GetStdString(), "Rails");
}

// The dialog fills a class pop-up itself, by host choice from 0: the
// object-class entry at 0, the active-class entry next, then the classes.
// (A class group's pop-up goes through the class pop-up model instead,
// which puts the active-class entry first.)
TEST_F(KXLayoutDialogTest, AClassPopupListsItsSpecialEntriesThenTheClassesAndReadsThePick) {
  JD_GetClassByName(gHostCallBack, TXString("Rails"));
  JD_GetClassByName(gHostCallBack, TXString("Posts"));
  klassenkram14 picked;
  // The two passes differ in the flags only: first a list of plain classes, then one that also
  // offers the two special entries at its top.
  for (const bool special : {false, true}) {
    FixtureDialog d;
    d.set_definition(FixtureDefinition("KXFixtureClassPopupHelpID"));
    d.atSetup = [&](FixtureDialog& f) {
      ASSERT_EQ(f.register_class_popup(kChoice, kCheck), kChoice);
      klassenkram14 k;
      k.init();
      // Bits 2 and 3 ask for the two special entries to be offered. They are set before the class
      // is named and resolved; bit 1, set afterwards, says that the active-class entry is the one
      // chosen.
      if (special) k.set_flags(k.flags() | (1 << 2) | (1 << 3));
      k.set_class_name(TXString("Rails"));
      k.resolve(gHostCallBack);
      // Offered and chosen: the active-class entry is what shows.
      if (special) k.set_flags(k.flags() | (1 << 1));
      f.set_class_popup(kChoice, k);
      int32_t selected = -1;
      JD_GetSelectedChoiceIndex(gHostCallBack, f.dialog_id(), kChoice, &selected);
      TXString text;
      JD_GetChoiceText(gHostCallBack, f.dialog_id(), kChoice, int16_t(selected), text);
      // In the plain pass both sides are -2 and the line checks nothing. In the special pass entry
      // 1 has to be selected, the active-class entry behind the object-class entry.
      EXPECT_EQ(special ? selected : -2, special ? 1 : -2);
      if (!special) EXPECT_EQ(text.GetStdString(), "Rails");
    };
    // The pick is read while its event is being handled. By then the dialog has already taken the
    // event into account, so the use-class bit is set.
    d.atItem = [&](FixtureDialog& f, kx_dlg_event&) { f.get_class_popup(kChoice, picked); };
    Script("select 6 Posts; ok");
    EXPECT_EQ(d.run(), 1);
    const std::vector<std::string> choices = Choices(UI().Last(), kChoice);
    ASSERT_GE(choices.size(), 3u);
    // A name that is not in the list gives a position equal to the list's length. That is why the
    // plain pass also checks that the position is smaller than the length.
    const auto at = [&](const char* name) { return std::find(choices.begin(), choices.end(), name) - choices.begin(); };
    if (special) {
      // The object-class entry first, the active-class entry second.
      TXString object, active;
      kx_get_string_nr(gHostCallBack, object,
                       TXString("RUZovededIzedodizu1/Strings/14521 kKXAttributeDialogsMiscStrings.ydstrings"), 16);
      kx_get_string_nr(gHostCallBack, active,
                       TXString("RUZovededIzedodizu1/Strings/14521 kKXAttributeDialogsMiscStrings.ydstrings"), 17);
      EXPECT_EQ(choices[0], object.GetStdString());
      EXPECT_EQ(choices[1], active.GetStdString());
      EXPECT_LT(at("Posts"), at("Rails")) << "the classes in name order";
    } else {
      EXPECT_GE(at("Posts"), 0);
      EXPECT_LT(at("Posts"), int(choices.size()));
    }
    EXPECT_EQ(picked.get_name().GetStdString(), "Posts");
    // The pick sets the use-class bit and ticks the check box.
    EXPECT_TRUE(kx_test_bit(picked.flags(), 0));
    // Picking a named class ends the choice of the active class: bit 1 is clear even after the
    // pass that started with it set.
    EXPECT_FALSE(kx_test_bit(picked.flags(), 1));
    EXPECT_FALSE(kx_test_bit(picked.flags(), 4));
  }
  // Read without a click, a pick keeps the use-class bit as it was.
  FixtureDialog d;
  d.set_definition(FixtureDefinition("KXFixtureClassPopupHelpID"));
  klassenkram14 quiet;
  d.atSetup = [&](FixtureDialog& f) {
    ASSERT_EQ(f.register_class_popup(kChoice, kCheck), kChoice);
    klassenkram14 k;
    k.init();
    k.set_class_name(TXString("Rails"));
    // The use-class bit is cleared on purpose before the value is shown. The selection further
    // down is then made by code without an event, so the read has to bring the new name and leave
    // the bit clear. The bit is set by the user's click, not by reading.
    k.set_flags(k.flags() & ~1);
    f.set_class_popup(kChoice, k);
    int16_t count = 0;
    JD_GetChoiceCount(gHostCallBack, f.dialog_id(), kChoice, &count);
    // The wanted entry is searched by its text, because its position depends on which other
    // classes the document has.
    for (int16_t i = 0; i < count; ++i) {
      TXString text;
      JD_GetChoiceText(gHostCallBack, f.dialog_id(), kChoice, i, text);
      if (text.GetStdString() == "Posts") JD_SelectChoice(gHostCallBack, f.dialog_id(), kChoice, i, true);
    }
    f.get_class_popup(kChoice, quiet);
  };
  Script("ok");
  EXPECT_EQ(d.run(), 1);
  EXPECT_EQ(quiet.get_name().GetStdString(), "Posts");
  EXPECT_FALSE(kx_test_bit(quiet.flags(), 0));
  EXPECT_TRUE(Violations().empty());
}

// Controls made while the layout is built.
class SwapFixtureDialog : public FixtureDialog {
 public:
  std::vector<bool> made;
  // This hook is called once the layout exists, so controls can be added to it. The answers are
  // kept in order: three controls, two panes that fit, then one call without a swap control and
  // one without a group, both of which have to fail.
  void on_layout_created() override {
    made = {add_swap_control(50), add_group_box(51, false, false), add_group_box(52, false, false),
            add_swap_pane(50, 51), add_swap_pane(50, 52), add_swap_pane(0, 52), add_swap_pane(50, 0)};
  }
};

TEST_F(KXLayoutDialogTest, GroupsBecomePanesOfASwapControl) {
  SwapFixtureDialog d;
  d.set_definition(FixtureDefinition("KXFixtureSwapHelpID"));
  Script("ok");
  EXPECT_EQ(d.run(), 1);
  EXPECT_EQ(d.made, (std::vector<bool>{true, true, true, true, true, false, false}));
  const ydhost::UIControl* swap = UI().Last()->Find(50);
  ASSERT_NE(swap, nullptr);
  // The panes stand in the order in which they were added, and the two refused calls have left
  // nothing behind.
  EXPECT_EQ(swap->panes, (std::vector<int32_t>{51, 52}));
  EXPECT_TRUE(Violations().empty());
}

TEST_F(KXLayoutDialogTest, APickInAClassGroupIsReadBackAndReachesTheLinkedGroups) {
  JD_GetClassByName(gHostCallBack, TXString("Rails"));
  JD_GetClassByName(gHostCallBack, TXString("Posts"));
  ClassFixtureDialog d;
  d.set_definition(FixtureDefinition("KXFixtureClassGroupHelpID"));
  klassenkram14 read;
  // The class is shown first and the links are made afterwards. Setting a class from code can then
  // not be mistaken for the pick, which has to be what reaches the linked groups.
  d.atSetup = [&](FixtureDialog& f) {
    ASSERT_EQ(f.register_class_group(kChoice, -1), kChoice);
    klassenkram14 k;
    k.init();
    k.set_class_name(TXString("Rails"));
    // Looks the class up in the document after its name is set, so the value refers to a real
    // class before the group shows it.
    k.resolve(gHostCallBack);
    f.set_class_group(kChoice, k);
    // Shown: the group's class is selected.
    int32_t selected = f.get_class_group_selection(kChoice);
    TXString text;
    JD_GetChoiceText(gHostCallBack, f.dialog_id(), kChoice, int16_t(selected), text);
    EXPECT_EQ(text.GetStdString(), "Rails");
    // The two links have different kinds and group numbers that are not in ascending order. The
    // expected calls come in the order of linking, which rules out sorting by group.
    EXPECT_TRUE(f.link_class_group(kChoice, 3, 1));
    EXPECT_TRUE(f.link_class_group(kChoice, 1, 2));
  };
  d.atItem = [&](FixtureDialog& f, kx_dlg_event&) { f.get_class_group(kChoice, read); };
  Script("select 6 Posts; ok");
  EXPECT_EQ(d.run(), 1);
  EXPECT_EQ(read.get_name().GetStdString(), "Posts");
  EXPECT_TRUE(kx_test_bit(read.flags(), 0));
  // Each link, in link order, with the class picked.
  EXPECT_EQ(d.applied, (std::vector<std::string>{"1:3:Posts", "2:1:Posts"}));
  EXPECT_TRUE(Violations().empty());
}

// The standards worksheet of a document that names its classes by a
// standard: the universal name "Railings" is "A-Rail" in column 2.
const std::vector<std::vector<std::u16string>> kRailingStandardRows = {
    {u"Generic", u"Std-A", u"Pen Colour", u"Line Weight", u"Pen Pattern", u"Fill Pattern", u"Fill Fore", u"Fill Back",
     u"Use Attributes", u"Description"},
    {u"Railings", u"A-Rail", u"3", u"14", u"2", u"1", u"5", u"6", u"FALSE", u"Railings"}};

// Describes the standard class a group is bound to. The key is the universal name, looked up in
// the worksheet's first column, the pair gives a name and an image, and kind 1 marks the record as
// being in force.
kx_standard_class_record RailingStandard() {
  kx_standard_class_record r;
  r.key = TXString("Railings");
  r.pairs[0] = {TXString("Railings"), TXString("YDMiscSmallImages/11031.png")};
  r.kind = 1;
  return r;
}

TEST_F(KXLayoutDialogTest, AStandardClassGroupRefusesAnotherClassAndShowsItsOwnAgain) {
  JD_GetClassByName(gHostCallBack, TXString("A-Rail"));
  JD_GetClassByName(gHostCallBack, TXString("Posts"));
  // A pick of another class is undone only if both hold: the document names its classes by the
  // standard, and the record has kind 1. The value 65537 is 65536 + 1 and would pass for 1 if it
  // were cut to 16 bits.
  struct Case {
    const char* what;
    bool standard;  // the document names its classes by the standard
    int32_t kind;   // of the standard-class record
    const char* expected;
    size_t alerts;
  } cases[] = {
      // In this order: the document takes the standard with the second.
      {"no standard in the document", false, 1, "Posts", 0},
      {"under the standard", true, 1, "A-Rail", 1},
      {"a record not in force", true, 0, "Posts", 0},
      // The kind is a whole 32-bit value: one past 16 bits is not kind 1.
      {"a kind beyond 16 bits", true, 65537, "Posts", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The document is shared by all the cases and keeps the standard once it has it. The check for
    // the named object prevents it from being added again for the third and fourth case.
    if (c.standard && !JD_GetNamedObject(gHostCallBack, TXString("ClassNameStds")))
      ASSERT_TRUE(UseClassNameStandard(kRailingStandardRows, false));
    const size_t alertsBefore = Alerts().size();
    ClassFixtureDialog d;
    d.set_definition(FixtureDefinition("KXFixtureStandardClassHelpID"));
    std::string shown;
    d.atSetup = [&](FixtureDialog& f) {
      ASSERT_EQ(f.register_class_group(kChoice, -1), kChoice);
      kx_standard_class_record r = RailingStandard();
      r.kind = c.kind;
      // The standard class is given to the group before its value, because showing the value is
      // the moment at which the group puts its own class in place of another.
      f.set_class_group_standard_class(kChoice, r);
      klassenkram14 k;
      k.init();
      // In the binding case the group is deliberately given "Posts". If "A-Rail" is shown
      // nevertheless, it can only come from the standard.
      k.set_class_name(TXString(c.standard && c.kind == 1 ? "Posts" : "A-Rail"));
      f.set_class_group(kChoice, k);
      TXString text;
      JD_GetChoiceText(gHostCallBack, f.dialog_id(), kChoice, int16_t(f.get_class_group_selection(kChoice)), text);
      shown = text.GetStdString();
    };
    klassenkram14 read;
    // The read in the event handler gives the result after the refusal: "Posts" was picked, the
    // alert was shown and the group is back at "A-Rail".
    d.atItem = [&](FixtureDialog& f, kx_dlg_event&) { f.get_class_group(kChoice, read); };
    Script("select 6 Posts; ok");
    EXPECT_EQ(d.run(), 1);
    // Bound and in force, the group starts at the standard's class
    // whatever class it was given.
    if (c.standard && c.kind == 1) EXPECT_EQ(shown, "A-Rail");
    EXPECT_EQ(read.get_name().GetStdString(), c.expected);
    ASSERT_EQ(Alerts().size(), alertsBefore + c.alerts);
    if (c.alerts) {
      std::string all;
      // The alert's texts are joined so that the check does not depend on which part of the alert
      // names the class.
      for (const auto& t : Alerts().back().texts) all += ydhost::ToUtf8(t) + "|";
      EXPECT_NE(all.find("A-Rail"), std::string::npos) << all;
      EXPECT_NE(all.find("standard class"), std::string::npos) << all;
    }
  }
  EXPECT_TRUE(Violations().empty());
}

TEST_F(KXLayoutDialogTest, StandardClassForwardersAndLinkFormsFindTheirClassGroup) {
  FixtureDialog d;
  // The line group has its class pop-up at 30 and the text-colour group at 40. Registering them
  // also creates the two class groups, which is why these can be found below without having been
  // registered separately.
  const int32_t line = d.register_line_group(-1, 30, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, false);
  const int32_t text = d.register_text_color_group_short(-1, -1, 40, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0);
  ASSERT_EQ(line, 0);
  ASSERT_EQ(text, 0);
  const kx_standard_class_record r = RailingStandard();
  // Each forwarder takes the key of an attribute group, looks up its class pop-up and hands the
  // record to the class group there. A key without a group, such as 5 here, is passed over, and so
  // is the fill group 11.
  d.set_line_group_standard_class(line, r);
  d.set_text_color_group_standard_class(text, r);
  d.set_line_group_standard_class(5, r);  // no such group: nothing
  d.set_fill_group_standard_class(11, r);
  EXPECT_EQ(d.class_group_of(30)->standard.key.GetStdString(), "Railings");
  EXPECT_EQ(d.class_group_of(30)->standard.pairs[0].second.GetStdString(), "YDMiscSmallImages/11031.png");
  EXPECT_EQ(d.class_group_of(40)->standard.kind, 1);
  // Found by key: the position of the group, -1 for none.
  EXPECT_EQ(d.find_class_group(30), 0);
  EXPECT_EQ(d.find_class_group(40), 1);
  EXPECT_EQ(d.find_class_group(99), -1);
  // The three link forms fix their kinds.
  const int32_t before = d.link_count();
  // The form used decides the kind: 1 for line, 2 for fill and 3 for text colour. The group
  // numbers 3, 4 and 5 need not exist at this time, but the class key does, and 77 is refused.
  EXPECT_TRUE(d.link_class_group_to_line_group(40, 3));
  EXPECT_TRUE(d.link_class_group_to_fill_group(40, 4));
  EXPECT_TRUE(d.link_class_group_to_text_color_group(30, 5));
  EXPECT_FALSE(d.link_class_group_to_fill_group(77, 4));
  ASSERT_EQ(d.link_count(), before + 3);
  EXPECT_EQ(d.link_at(before).kind, 1);
  EXPECT_EQ(d.link_at(before + 1).kind, 2);
  EXPECT_EQ(d.link_at(before + 2).kind, 3);
  EXPECT_EQ(d.link_at(before + 2).group, 5);
}

// A line group and a text-colour group on the class pop-up 6.
class LinkedFixtureDialog : public FixtureDialog {
 public:
  // Adds the controls the line group and the text-colour group need beside the class pop-up of the
  // layout. The line group uses 60 to 62 with its box 67, the text-colour group 70 to 77.
  void on_layout_created() override {
    add_pull_down(60, 20);
    JD_CreateLineAttributePopup(gHostCallBack, dialog_id(), 61);
    JD_CreateColorPopup(gHostCallBack, dialog_id(), 62, 8);
    add_check_box(67);
    add_pull_down(70, 20);
    JD_CreatePatternPopup(gHostCallBack, dialog_id(), 71);
    for (int32_t id : {72, 73, 74}) JD_CreateColorPopup(gHostCallBack, dialog_id(), id, 8);
    add_static_text(76, TXString("Background"), 20);
    add_check_box(77);
  }
};

TEST_F(KXLayoutDialogTest, APickedClassGivesTheLinkedLineAndTextColourGroupsItsAttributes) {
  JD_GetClassByName(gHostCallBack, TXString("Rails"));
  JD_GetClassByName(gHostCallBack, TXString("Posts"));
  const int16_t posts = JD_FindClassIndex(gHostCallBack, TXString("Posts"));
  ASSERT_GE(posts, 0);
  ColorRecord colours;
  // Four different colours and a line weight that the groups do not start with. Each value read
  // later can thus be traced to one property of the class.
  colours.fillFore = 3, colours.fillBack = 4, colours.penFore = 7, colours.penBack = 8;
  JD_SetClassColors(gHostCallBack, posts, colours);
  JD_SetClassLineWeight(gHostCallBack, posts, 30);
  // The same pick is made twice. In the first pass each attribute follows its class and has to
  // take the new one's value; in the second each has a value of its own, which must survive the
  // change of class.
  for (const bool follows : {true, false}) {
    SCOPED_TRACE(follows ? "following the class" : "own values");
    LinkedFixtureDialog d;
    d.set_definition(FixtureDefinition("KXFixtureLinkedGroupsHelpID"));
    d.atSetup = [&](FixtureDialog& f) {
      // The box 67 comes first, then the class pop-up; after that come the kind pull-down 60, the
      // line pop-up 61 and the colour 62. The remaining places are unused.
      const int32_t line = f.register_line_group(67, kChoice, -1, 60, -1, 61, -1, 62, -1, -1, -1, -1, -1, -1, false);
      ASSERT_EQ(line, 0);
      standardcluster14 pen;
      pen.set_all_used(true);
      pen.farbe.FC = 5;
      pen.farbe.use_c = follows ? 1 : 0;
      pen.linie.set_ldm(10);
      pen.linie.set_thickness_by_class(follows);
      pen.klasse.init();
      pen.klasse.set_class_name(TXString("Rails"));
      f.set_line_group_pen(line, pen);
      // The text-colour group shares the class pop-up's group.
      const int32_t text =
          f.register_text_color_group_short(77, -1, kChoice, -1, 70, -1, 71, 76, 72, 73, -1, 74, 0);
      ASSERT_EQ(text, 0);
      musterkram14 background;
      background.muster = 7;
      // By-class has to be possible before it can be switched on, so the two calls come in this
      // order. In the second pass the flag is set to false and the pattern keeps its own value.
      background.set_class_possible(true);
      background.set_by_class(follows);
      background.set_used(true);
      farbkram14 textColour, back;
      textColour.FC = 2;
      back.FC = 5, back.BC = 6;
      f.set_text_color_group(text, pen.klasse, background, textColour, back);
    };
    standardcluster14 pen;
    klassenkram14 klasse;
    musterkram14 background;
    farbkram14 textColour, back;
    std::vector<UIStep> steps;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps("select 6 Posts; ok", steps));
    // The reading step goes in front of the last step, which is the OK. At that point the user's
    // actions have been handled and the controls still exist; after the OK there would be nothing
    // left to read them from. Many tests below build their scripts in the same way.
    steps.insert(steps.end() - 1, Call([&](UIDialog&) {
                   // The step gets the host's dialog as its argument, but the getters belong to
                   // the KX dialog. The open-dialog stack gives that one, and the assertion guards
                   // the calls that follow.
                   kx_lm_dlg* top = kx_lm_dlg::kx_current_dialog();
                   ASSERT_NE(top, nullptr);
                   top->get_line_group_pen(0, pen);
                   top->get_text_color_group(0, klasse, background, textColour, back);
                 }));
    Script(steps);
    EXPECT_EQ(d.run(), 1);
    EXPECT_EQ(pen.klasse.get_name().GetStdString(), "Posts");
    EXPECT_EQ(klasse.get_name().GetStdString(), "Posts");
    if (follows) {
      // What follows the class shows the picked class's values and still
      // follows it.
      EXPECT_EQ(pen.farbe.FC, 7);
      EXPECT_EQ(pen.farbe.use_c, 1);
      // The expected weight is asked from the host and not written as 30, so the comparison holds
      // in whatever form the host keeps a class's weight.
      EXPECT_EQ(pen.linie.get_ldm(), JD_GetClassLineWeight(gHostCallBack, posts));
      EXPECT_TRUE(pen.linie.is_thickness_by_class());
      // The expected 3 and 4 are the fillFore and fillBack given to "Posts" above, and the 7 of
      // pen and text is its penFore.
      EXPECT_EQ(back.FC, 3);
      EXPECT_EQ(back.BC, 4);
      EXPECT_EQ(textColour.FC, 7);
      EXPECT_EQ(textColour.use_c, 1);
      EXPECT_EQ(back.use_c, 1);
      EXPECT_TRUE(background.by_class());
    } else {
      EXPECT_EQ(pen.farbe.FC, 5);
      // The group's own weight has to differ from the class's. The test asks for no exact number
      // here, as only the independence from the class matters.
      EXPECT_NE(pen.linie.get_ldm(), JD_GetClassLineWeight(gHostCallBack, posts));
      EXPECT_EQ(back.FC, 5);
      EXPECT_EQ(textColour.FC, 2);
    }
  }
  EXPECT_TRUE(Violations().empty());
}

}  // namespace
}  // namespace kxtest

namespace kxtest {
namespace {

// Two pull-downs made with the layout: a record format and its field.
class RecordFixtureDialog : public FixtureDialog {
 public:
  // The two pull-downs have to exist before the set-up registers a pair on them. The view tests
  // use this fixture too and need only the first.
  void on_layout_created() override {
    add_pull_down(60, 20);
    add_pull_down(61, 20);
  }
};

// A hidden class group or class pop-up is out of use: its pull-down is
// read only once it is shown again.
TEST_F(KXLayoutDialogTest, HiddenClassGroupsAndPopupsHandOutNothing) {
  host.Doc().NewClass(u"Walls-Outer");
  host.Doc().NewClass(u"Walls-Inner");
  // Class groups and class pop-ups have separate functions but the same rule, so one body checks
  // both.
  for (bool group : {true, false}) {
    SCOPED_TRACE(group ? "class group" : "class pop-up");
    // What the caller holds stays while the group is out of use.
    std::string hidden = "Walls-Outer", shown = "Walls-Outer";
    FixtureDialog d;
    d.set_definition(FixtureDefinition("KXFixtureHiddenClassHelpID"));
    d.atSetup = [&](FixtureDialog& f) {
      klassenkram14 value;
      value.init();
      value.set_class_name(TXString("Walls-Outer"));
      if (group) {
        ASSERT_EQ(f.register_class_group(kChoice, kCheck), kChoice);
        f.set_class_group(kChoice, value);
      } else {
        ASSERT_EQ(f.register_class_popup(kChoice, kCheck), kChoice);
        f.set_class_popup(kChoice, value);
      }
      // The name the caller holds goes in and the name after the call comes out. While the group
      // is hidden the getter leaves the value alone, so what comes back is what was put in.
      auto read = [&](std::string& out) {
        klassenkram14 got;
        got.init();
        got.set_class_name(TXString(out.c_str()));
        if (group)
          f.get_class_group(kChoice, got);
        else
          f.get_class_popup(kChoice, got);
        out = got.get_name().GetStdString();
      };
      auto show = [&](bool on) {
        if (group)
          f.show_class_group(kChoice, on);
        else
          f.show_class_popup(kChoice, on);
      };
      show(false);
      // The control's selection is changed while it is out of use. The first read must not see it;
      // the second, after showing, must, since the pull-down was neither refilled nor reset in
      // between.
      ASSERT_TRUE(SelectFirstChoice(f.dialog_id(), kChoice, [](const std::string& t) { return t == "Walls-Inner"; }));
      read(hidden);
      show(true);
      read(shown);
    };
    Script("ok");
    EXPECT_EQ(d.run(), 1);
    EXPECT_EQ(hidden, "Walls-Outer");
    EXPECT_EQ(shown, "Walls-Inner");
  }
  EXPECT_TRUE(Violations().empty());
}

// A hidden record-format pair is out of use: its pull-downs are read only
// once it is shown again.
TEST_F(KXLayoutDialogTest, AHiddenRecordFormatPairKeepsItsNames) {
  bool existed = false;
  // Creates the record format the pair can list, and says in `existed` whether it was there
  // already. Its one field appears in the second pull-down.
  ASSERT_TRUE(create_dummy_record_format(TXString("Doors"), existed).is_ok());
  RecordFixtureDialog d;
  d.set_definition(FixtureDefinition("KXFixtureRecordsHelpID"));
  kx_record_field_popup_info hidden, shown;
  // A pair out of use hands out nothing.
  hidden.format = TXString("Untouched");
  d.atSetup = [&](FixtureDialog& f) {
    // The pair reads its picks through the registered pull-downs.
    f.register_pulldown_default(60);
    // The pair works through pull-downs the dialog knows, so both have to be registered before the
    // pair is.
    f.register_pulldown_default(61);
    const int32_t key = f.register_record_popups_plain(60, 61);
    ASSERT_EQ(key, 0);
    kx_record_field_popup_info value;
    value.format = TXString("Doors");
    f.set_record_popups(key, value);
    f.show_record_popups(key, false);
    // The no-format entry follows the one format.
    JD_SelectChoice(gHostCallBack, f.dialog_id(), 60, 1, true);
    f.get_record_popups(key, hidden);
    // Showing the pair puts it back into use without filling it again. The selection made while it
    // was hidden is therefore still there and is what the second read finds.
    f.show_record_popups(key, true);
    f.get_record_popups(key, shown);
  };
  Script("ok");
  EXPECT_EQ(d.run(), 1);
  EXPECT_EQ(hidden.format.GetStdString(), "Untouched");
  // Choosing "no format" gives an empty name together with the flag. The empty name alone would
  // not say whether the user chose this or nothing was set.
  EXPECT_EQ(shown.format.GetStdString(), "");
  EXPECT_EQ(shown.no_format_chosen, 1);
  EXPECT_TRUE(Violations().empty());
}

TEST_F(KXLayoutDialogTest, ARecordFormatPairKeepsAVanishedNameAndOffersNoFormat) {
  const TXString texts("RUZovededIzedodizu1/Strings/14544 kKXUniversalLibraryMiscStrings.ydstrings");
  // Fetches one of the library's own texts by number. The expected entries are taken from the same
  // table as the pop-up's, so the test does not depend on their wording.
  auto text = [&](int16_t n) {
    TXString t;
    kx_get_string_nr(gHostCallBack, t, texts, n);
    return t.GetStdString();
  };
  bool existed = false;
  ASSERT_TRUE(create_dummy_record_format(TXString("Doors"), existed).is_ok());
  // The three rows stand for a format the document has, one it no longer has, and the user
  // choosing the entry for no format. The second must come back unchanged, or merely opening and
  // closing a dialog would lose the name.
  struct Case {
    const char* format;
    const char* steps;
    const char* readFormat;
    bool noFormat;
  } cases[] = {{"Doors", "ok", "Doors", false},
               {"Gone", "ok", "Gone", false},
               {"Doors", "select 60 1; ok", "", true}};
  for (const Case& c : cases) {
    RecordFixtureDialog d;
    d.set_definition(FixtureDefinition("KXFixtureRecordsHelpID"));
    kx_record_field_popup_info read;
    d.atSetup = [&](FixtureDialog& f) {
      f.register_pulldown_default(60);
      f.register_pulldown_default(61);
      const int32_t key = f.register_record_popups_plain(60, 61);
      ASSERT_EQ(key, 0);
      // Registering the same two controls again does not use another place. This holds only while
      // the table has room, as the end of the test shows.
      EXPECT_EQ(f.register_record_popups_plain(60, 61), 0) << "the same pair keeps its key";
      kx_record_field_popup_info value;
      value.format = TXString(c.format);
      value.field = TXString("KXDummyName");
      f.set_record_popups(key, value);
    };
    kx_lm_dlg* seen = nullptr;
    d.atItem = [&](FixtureDialog& f, kx_dlg_event&) { seen = &f; };
    std::vector<UIStep> steps;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(c.steps, steps));
    steps.insert(steps.end() - 1, Call([&](UIDialog&) {
                   kx_lm_dlg* top = kx_lm_dlg::kx_current_dialog();
                   ASSERT_NE(top, nullptr);
                   top->get_record_popups(0, read);
                 }));
    Script(steps);
    EXPECT_EQ(d.run(), 1) << c.format;
    (void)seen;
    // The texts are read from the closed dialog, which keeps the controls in their last state.
    const std::vector<std::string> formats = Choices(UI().Last(), 60);
    ASSERT_FALSE(formats.empty()) << c.format;
    EXPECT_EQ(formats.back(), text(3)) << "the no-format entry comes last";
    if (std::string(c.format) == "Gone") {
      // The vanished name is shown (with its text) and read back as it was.
      TXString missing;
      kx_get_string_nr(gHostCallBack, missing, texts, 4);
      // The text contains a marker for the name. It is filled in here as the pop-up does it, so
      // the whole entry can be searched for and not just the name in it.
      kx_insert_params(missing, TXString("Gone"));
      EXPECT_NE(std::find(formats.begin(), formats.end(), missing.GetStdString()), formats.end());
    }
    EXPECT_EQ(read.format.GetStdString(), c.readFormat) << c.format;
    EXPECT_EQ(read.no_format_chosen != 0, c.noFormat) << c.format;
    if (std::string(c.format) == "Doors" && !c.noFormat) {
      EXPECT_EQ(read.field.GetStdString(), "KXDummyName");
      // The field pull-down follows the format and lists that format's fields only.
      EXPECT_EQ(Choices(UI().Last(), 61), (std::vector<std::string>{"KXDummyName"}));
    }
  }
  // At most five pairs; negative items on both sides are refused.
  FixtureDialog d;
  // Without either control a pair has no meaning and is refused. Five pairs then fill the table,
  // and after that even the pair 70 and 80, which it holds, is turned down.
  EXPECT_EQ(d.register_record_popups_plain(-1, -1), -9876);
  for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(d.register_record_popups_plain(70 + i, 80 + i), i);
  EXPECT_EQ(d.register_record_popups_plain(90, 91), -9876);
  EXPECT_EQ(d.register_record_popups_plain(70, 80), -9876) << "a full table refuses a pair it holds";
  EXPECT_TRUE(Violations().empty());
}

}  // namespace
}  // namespace kxtest

namespace kxtest {
namespace {

// The layer names the document holds, in the order a layer pop-up lists
// them (the last one first).
std::vector<std::string> DocumentLayersLastFirst() {
  std::vector<std::string> names;
  // The layers are the members of the drawing header. Without a header the loop has no start and
  // the list stays empty.
  KDObjectHandle header = gSDK->GetDrawingHeader();
  for (KDObjectHandle h = header ? gSDK->GetFirstMemberObject(header) : nullptr; h; h = gSDK->GetNextObject(h)) {
    // Object type 31 is a layer; anything else at this level is passed over, and so is a layer
    // without a name.
    if (gSDK->GetObjectType(h) != 31) continue;
    TXString name;
    gSDK->GetObjectName(h, name);
    // Each name goes to the front, so the last layer of the document ends up first, in the order
    // the pop-up shows.
    if (!name.IsEmpty()) names.insert(names.begin(), name.GetStdString());
  }
  return names;
}

TEST_F(KXLayoutDialogTest, ALayerPopupListsTheLayersLastFirstWithTheActiveEntryAndReadsThePickBack) {
  ASSERT_NE(JD_CreateLayer(gHostCallBack, TXString("Ground"), 1), nullptr);
  KDObjectHandle upper = JD_CreateLayer(gHostCallBack, TXString("Upper"), 1);
  ASSERT_NE(upper, nullptr);
  KDObjectHandle hidden = JD_CreateLayer(gHostCallBack, TXString("Hidden"), 1);
  ASSERT_NE(hidden, nullptr);
  // Gives the layer the kind that the filtered list leaves out. Only the row with the filter flag
  // expects it to be absent.
  ASSERT_TRUE(kx_set_object_variable_short(gHostCallBack, hidden, 154, 2));
  // A layer the host keeps out of its lists is in no layer pop-up.
  ASSERT_NE(JD_CreateLayer(gHostCallBack, TXString("KeptOut"), 1), nullptr);
  std::ostringstream sessionOut;
  ydhost::Session session(host, sessionOut, YD_PLUGIN_DIR, YD_BINARY_DIR);
  ASSERT_EQ(session.RunLine("exclude-layer KeptOut"), 0) << sessionOut.str();
  std::vector<std::string> layers = DocumentLayersLastFirst();
  // The excluded layer was created last and therefore stands first. The assertion makes sure that
  // the entry taken out of the expectation is this one.
  ASSERT_EQ(layers.front(), "KeptOut");
  layers.erase(layers.begin());
  ASSERT_GE(layers.size(), 3u);
  EXPECT_EQ(layers.front(), "Hidden");
  TXString activeText;
  kx_get_layer_related_text_2(gHostCallBack, activeText);
  std::vector<std::string> filtered;
  for (const std::string& n : layers)
    if (n != "Hidden") filtered.push_back(n);

  // The flags combine three settings: 1 chooses the active layer, 2 offers the entry for it and 4
  // filters the list. The value 3 thus offers and chooses the entry, while 4 filters without
  // offering it.
  struct Case {
    const char* name;
    int32_t use, flags;
    const char* steps;
    bool activeEntry;          // the active-layer entry comes first
    const char* shownSelected;  // the entry selected when shown ("" none)
    const char* readName;
    int32_t readUse;
    bool readAll;
    bool withHidden;
  } cases[] = {
      // Offered and chosen: entry 0 is selected; read back it stays chosen
      // and the name is untouched.
      {"Ground", 1, 3, "ok", true, "*", "Ground", 1, true, true},
      // A layer of the document is selected; picking another reads back its
      // name, sets the use flag and ticks the box.
      {"Ground", 0, 0, "select 6 Upper; ok", false, "Ground", "Upper", 1, false, true},
      // Picking a named layer after the active entry clears the choice of it.
      {"Ground", 1, 3, "select 6 Upper; ok", true, "*", "Upper", 1, false, true},
      // A name the document lacks, not in use: nothing is selected and no
      // extra entry appears.
      {"Gone", 0, 0, "ok", false, "", "Gone", 0, false, true},
      // The filter leaves out layers of kind 2.
      {"Upper", 1, 4, "ok", false, "Upper", "Upper", 1, false, false},
      // Unticking the box clears the use flag.
      {"Upper", 1, 0, "click 11; ok", false, "Upper", "Upper", 0, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.steps);
    FixtureDialog d;
    d.set_definition(FixtureDefinition("KXFixtureLayerHelpID"));
    // An empty text is a valid result here and means that nothing is selected, so the variable
    // starts as "?".
    std::string shownSelected = "?";
    d.atSetup = [&](FixtureDialog& f) {
      ASSERT_EQ(f.register_layer_popup(kChoice, kCheck), kChoice);
      ebenenkram14 value;
      value.set_name(TXString(c.name));
      value.set_use(c.use);
      value.set_all((c.flags & 1) != 0);
      value.set_option_all((c.flags & 2) != 0);
      value.set_filtered((c.flags & 4) != 0);
      f.set_layer_popup(kChoice, value);
      int32_t selected = -1;
      JD_GetSelectedChoiceIndex(gHostCallBack, f.dialog_id(), kChoice, &selected);
      if (selected < 0) {
        shownSelected = "";
      } else {
        TXString t;
        JD_GetChoiceText(gHostCallBack, f.dialog_id(), kChoice, int16_t(selected), t);
        // The text of the active-layer entry is replaced by "*", which keeps the table readable
        // and independent of the wording.
        shownSelected = t == activeText ? "*" : t.GetStdString();
      }
    };
    ebenenkram14 read;
    std::vector<UIStep> steps;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(c.steps, steps));
    steps.insert(steps.end() - 1, Call([&](UIDialog&) {
                   kx_lm_dlg* top = kx_lm_dlg::kx_current_dialog();
                   ASSERT_NE(top, nullptr);
                   top->get_layer_popup(kChoice, read);
                 }));
    Script(steps);
    EXPECT_EQ(d.run(), 1);
    // The expectation is put together from the document's layers: with or without the hidden one,
    // and with the active entry in front where the row asks for it.
    std::vector<std::string> expected = c.withHidden ? layers : filtered;
    if (c.activeEntry) expected.insert(expected.begin(), activeText.GetStdString());
    EXPECT_EQ(Choices(UI().Last(), kChoice), expected);
    EXPECT_EQ(shownSelected, c.shownSelected);
    EXPECT_EQ(read.get_name().GetStdString(), c.readName);
    EXPECT_EQ(read.get_use(), c.readUse);
    // After a pick of a named layer the choice of the active layer has to be gone, and the use
    // flag has to be set even if it was 0 before.
    EXPECT_EQ(read.is_all(), c.readAll);
  }
  // At most four layer pop-ups; a known pull-down keeps its key; negative
  // ids are refused.
  FixtureDialog d;
  EXPECT_EQ(d.register_layer_popup(-1, 2), -9876);
  // A layer pop-up's key is its pull-down's id. Four fill the table, but unlike some other tables
  // here a full one still answers the key of a pull-down it holds.
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(d.register_layer_popup(70 + i, -1), 70 + i);
  EXPECT_EQ(d.register_layer_popup(71, -1), 71);
  EXPECT_EQ(d.register_layer_popup(80, -1), -9876);
  EXPECT_EQ(d.find_layer_popup(80), -1);
  EXPECT_TRUE(Violations().empty());
}

}  // namespace
}  // namespace kxtest

namespace kxtest {
namespace {

// A layer or wall-style pop-up that is hidden is not in use either: its
// value is not read from the pull-down until it is shown again.
TEST_F(KXLayoutDialogTest, HiddenLayerAndWallStylePopupsKeepTheirValues) {
  ASSERT_NE(JD_CreateLayer(gHostCallBack, TXString("Upper"), 1), nullptr);
  ASSERT_NE(JD_CreateLayer(gHostCallBack, TXString("Lower"), 1), nullptr);
  // Wall styles of the document are offered as a library lists them.
  ydhost::Document library;
  // The two styles go into the document as well as into a library, so the pop-up has entries from
  // both sides.
  for (const char16_t* n : {u"Style A", u"Style B"}) {
    host.Doc().NewResource(127, n);
    library.NewResource(127, n);
  }
  fs::create_directories(Standard(113, false));
  std::string error;
  // The library is written into the host's folder for this kind of content before any dialog
  // opens. It is found there when the pop-up is filled.
  ASSERT_TRUE(ydhost::WriteLibraryFile(Standard(113, false) / "Walls.ydl", library, error)) << error;
  for (bool layers : {true, false}) {
    SCOPED_TRACE(layers ? "layer" : "wall style");
    const std::string given = layers ? "Upper" : "Style A";
    std::string hidden, shown;
    FixtureDialog d;
    d.set_definition(FixtureDefinition("KXFixtureHiddenPopupsHelpID"));
    d.atSetup = [&](FixtureDialog& f) {
      auto show = [&](bool on) {
        if (layers)
          f.show_layer_popup(kChoice, on);
        else
          f.show_wall_style_popup(kChoice, on);
      };
      // A fresh value is read each time. While hidden the pop-up hands out the value it was given
      // last, so the name comes from the pop-up and not from the caller. In this it differs from
      // class groups, which leave the caller's value alone.
      auto read = [&]() {
        if (layers) {
          ebenenkram14 value;
          f.get_layer_popup(kChoice, value);
          return value.get_name().GetStdString();
        }
        kx_wall_style_popup value;
        f.get_wall_style_popup(kChoice, value);
        return value.name.GetStdString();
      };
      if (layers) {
        ASSERT_EQ(f.register_layer_popup(kChoice, kCheck), kChoice);
        ebenenkram14 value;
        value.set_name(TXString(given.c_str()));
        value.set_use(1);
        f.set_layer_popup(kChoice, value);
      } else {
        ASSERT_EQ(f.register_wall_style_popup(kChoice), kChoice);
        kx_wall_style_popup value;
        value.name = TXString(given.c_str());
        f.set_wall_style_popup(kChoice, value);
      }
      show(false);
      // Another entry chosen while the pop-up is hidden.
      ASSERT_TRUE(SelectFirstChoice(f.dialog_id(), kChoice, [&](const std::string& t) {
        // The entry must really differ from the one given, and it must not be the separator, which
        // names no style. Otherwise the second read would bring the old name and the test would
        // say nothing.
        return !t.empty() && t != given && t != "-";
      }));
      hidden = read();
      show(true);
      shown = read();
    };
    Script("ok");
    EXPECT_EQ(d.run(), 1);
    EXPECT_EQ(hidden, given);
    // Which entry comes up depends on the order of the list, so the check is only that the name
    // has changed and is not empty.
    EXPECT_NE(shown, given);
    EXPECT_FALSE(shown.empty());
  }
  EXPECT_TRUE(Violations().empty());
}

TEST_F(KXLayoutDialogTest, AWallStylePopupListsTheDocumentsStylesThenTheLibrariesWithTheirFolders) {
  // The document has A and C; the first library lists A, B, C, the second
  // D. Each host list holds the document's styles, "-", then the library's:
  // every name after the "-" is offered from the library, even one the
  // document has.
  host.Doc().NewResource(127, u"Doc A");
  host.Doc().NewResource(127, u"Doc C");
  struct Library {
    int32_t folder;
    std::vector<const char16_t*> names;
  } libraries[] = {{113, {u"Doc A", u"Lib B", u"Doc C"}}, {186, {u"Lib D"}}};
  // Each library gets a file in the folder of its number. The folder numbers 113 and 186 are also
  // what the value reports as the source of a style.
  for (const Library& l : libraries) {
    ydhost::Document library;
    for (const char16_t* n : l.names) library.NewResource(127, n);
    fs::create_directories(Standard(l.folder, false));
    std::string error;
    ASSERT_TRUE(ydhost::WriteLibraryFile(Standard(l.folder, false) / "Walls.ydl", library, error)) << error;
  }
  std::string first, second;  // the folders' names shown in brackets
  // The entries are numbered 0 "Doc A", 1 "Doc C", 2 the separator, 3 to 5 the first library and 6
  // the second. "Doc C" with folder -1 is entry 1 and with folder 113 entry 4, so the folder
  // decides between equal names. An unknown name falls back to entry 0.
  struct Case {
    const char* name;
    int32_t folder;
    const char* steps;
    int32_t shown;  // entry selected when shown
    const char* readName;
    int32_t readFolder;
  } cases[] = {
      {"Doc C", -1, "ok", 1, "Doc C", -1},
      {"Doc C", 113, "ok", 4, "Doc C", 113},
      {"Unknown", -1, "ok", 0, "Doc A", -1},
      {"Doc A", -1, "select 6 4; ok", 0, "Doc C", 113},
      {"Doc A", -1, "select 6 6; ok", 0, "Lib D", 186},
      // The separator yields nothing: the style stays.
      {"Lib B", 113, "select 6 2; ok", 5, "Lib B", 113},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.steps);
    FixtureDialog d;
    d.set_definition(FixtureDefinition("KXFixtureWallStyleHelpID"));
    int32_t shown = -2;
    d.atSetup = [&](FixtureDialog& f) {
      ASSERT_EQ(f.register_wall_style_popup(kChoice), kChoice);
      kx_wall_style_popup value;
      value.name = TXString(c.name);
      value.folder = c.folder;
      f.set_wall_style_popup(kChoice, value);
      JD_GetSelectedChoiceIndex(gHostCallBack, f.dialog_id(), kChoice, &shown);
    };
    kx_wall_style_popup read;
    std::vector<UIStep> steps;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(c.steps, steps));
    steps.insert(steps.end() - 1, Call([&](UIDialog&) {
                   kx_lm_dlg* top = kx_lm_dlg::kx_current_dialog();
                   ASSERT_NE(top, nullptr);
                   top->get_wall_style_popup(kChoice, read);
                 }));
    Script(steps);
    EXPECT_EQ(d.run(), 1);
    const std::vector<std::string> choices = Choices(UI().Last(), kChoice);
    // Two styles of the document, one separator, three from the first library and one from the
    // second make seven. The second library's entry follows without a separator of its own.
    ASSERT_EQ(choices.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(choices.begin(), choices.begin() + 3),
              (std::vector<std::string>{"Doc A", "Doc C", "-"}));
    // Library styles carry their folder's name.
    auto bracket = [](const std::string& text, const std::string& style) {
      if (text.rfind(style + " [", 0) != 0 || text.back() != ']') return std::string("?");
      // Cuts the folder's name out of "style [folder]". Two characters, the blank and the bracket,
      // follow the style, and the closing bracket makes it three to be taken off in all. An entry
      // of another form gave "?" above.
      return text.substr(style.size() + 2, text.size() - style.size() - 3);
    };
    first = bracket(choices[3], "Doc A");
    EXPECT_EQ(bracket(choices[4], "Doc C"), first);
    EXPECT_EQ(bracket(choices[5], "Lib B"), first);
    second = bracket(choices[6], "Lib D");
    EXPECT_NE(first, "?");
    EXPECT_NE(second, "?");
    // The names of the two folders have to differ, or the brackets would not help the user to tell
    // equal styles of two libraries apart.
    EXPECT_NE(first, second);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(read.name.GetStdString(), c.readName);
    EXPECT_EQ(read.folder, c.readFolder);
  }
  FixtureDialog d;
  EXPECT_EQ(d.register_wall_style_popup(-3), -9876);
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(d.register_wall_style_popup(70 + i), 70 + i);
  EXPECT_EQ(d.register_wall_style_popup(80), -9876);
  EXPECT_TRUE(Violations().empty());
}

}  // namespace
}  // namespace kxtest

namespace kxtest {
namespace {

// One opacity group: fill 30..34 (label, slider, field, unit, by-class),
// pen 40..44, the pen-like-fill box 45.
class OpacityFixtureDialog : public FixtureDialog {
 public:
  void on_layout_created() override {
    // The two halves are built alike, with the pen's ids 10 above the fill's. The offsets in a
    // half are 0 label, 1 slider, 2 field, 3 unit and 4 by-class box.
    for (int32_t base : {30, 40}) {
      add_static_text(base, TXString("Opacity"), 10);
      JD_CreateControl(m_host, dialog_id(), base + 1, 3, TXString(), nullptr);
      add_edit_text(base + 2, 4);
      add_static_text(base + 3, TXString("%"), 2);
      add_check_box(base + 4);
    }
    add_check_box(45);
  }
};

TEST_F(KXLayoutDialogTest, AnOpacityGroupKeepsSliderAndFieldEqualAndThePenFollowingTheFill) {
  // A typed 150 is out of range and leaves slider and value at 60, whereas 40 moves the slider.
  // Without the flag 8 the pen follows the fill, so moving the fill's slider to 30 gives 30 for
  // both. Ticking box 45 turns a pen of 80 into the fill's 60.
  struct Case {
    const char* what;
    int32_t flags;  // 8: the pen independent
    const char* steps;
    int32_t fill, pen;         // read back
    bool fillByClass, penByClass;
    int32_t fillSlider, penSlider;  // shown at the end
    bool penSliderEnabled, fillSliderEnabled;
  } cases[] = {
      {"150 typed changes nothing", 1 | 8, "set 32 \"150\"; ok", 60, 80, false, false, 60, 80, true, true},
      {"40 typed moves the slider", 1 | 8, "set 32 \"40\"; ok", 40, 80, false, false, 40, 80, true, true},
      // The pen's by-class box unticked, then its field typed: the box
      // stays unticked and the slider follows.
      {"the pen by class, then typed", 1 | 8 | 16, "click 44; set 42 \"25\"; ok", 60, 25, false, false, 60, 25, true,
       true},
      {"a following pen takes the fill slider", 1, "set 31 30; ok", 30, 30, false, false, 30, 30, false, true},
      {"the fill by class greys its values", 1 | 8, "click 34; ok", 60, 80, true, false, 60, 80, true, false},
      {"ticking pen-like-fill copies the fill", 1 | 8, "click 45; ok", 60, 60, false, false, 60, 60, false, true},
      {"the pen moved on its own", 1 | 8, "set 41 15; ok", 60, 15, false, false, 60, 15, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OpacityFixtureDialog d;
    d.set_definition(FixtureDefinition("KXFixtureOpacityHelpID"));
    d.atSetup = [&](FixtureDialog& f) {
      const int32_t key = f.register_opacity_group(30, 31, 32, 33, 34, 40, 41, 42, 43, 44, 45);
      ASSERT_EQ(key, 0);
      // The second registration shares just one control with the first, the pen's slider 41. That
      // is enough for it to be taken for the same group, and the other controls given are ignored.
      EXPECT_EQ(f.register_opacity_group(50, 41, 52, 53, 54, 60, 61, 62, 63, 64, 65), key) << "a known slider";
      kx_opacity v;
      v.set_flags(c.flags);
      v.set_fill(60);
      // For a pen that follows the fill, both values start equal at 60. An independent one starts
      // at 80, so a wrongly copied value would be noticed.
      v.set_pen((c.flags & 8) ? 80 : 60);
      f.set_opacity_controls(key, v);
    };
    kx_opacity read;
    std::vector<UIStep> steps;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(c.steps, steps));
    steps.insert(steps.end() - 1, Call([&](UIDialog&) {
                   kx_lm_dlg* top = kx_lm_dlg::kx_current_dialog();
                   ASSERT_NE(top, nullptr);
                   top->get_opacity_controls(0, read);
                 }));
    Script(steps);
    EXPECT_EQ(d.run(), 1);
    EXPECT_EQ(read.get_fill(), c.fill);
    EXPECT_EQ(read.get_pen(), c.pen);
    EXPECT_EQ(read.is_fill_by_class(), c.fillByClass);
    EXPECT_EQ(read.is_pen_by_class(), c.penByClass);
    const UIDialog* ui = UI().Last();
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->Find(31)->value, c.fillSlider);
    EXPECT_EQ(ui->Find(41)->value, c.penSlider);
    EXPECT_EQ(ydhost::ToUtf8(ui->Find(42)->text), std::to_string(c.penSlider)) << "the pen field shows its slider";
    // A value above 100 stays typed but changes nothing.
    const bool typed150 = std::string(c.steps).find("150") != std::string::npos;
    EXPECT_EQ(ydhost::ToUtf8(ui->Find(32)->text), typed150 ? "150" : std::to_string(c.fillSlider));
    // Slider and field of the pen are greyed together, both when the pen follows the fill and when
    // it is set by class. The fill's controls behave the same way, but its label stays enabled
    // throughout.
    EXPECT_EQ(ui->Find(41)->enabled, c.penSliderEnabled);
    EXPECT_EQ(ui->Find(42)->enabled, c.penSliderEnabled);
    EXPECT_EQ(ui->Find(31)->enabled, c.fillSliderEnabled);
    EXPECT_EQ(ui->Find(33)->enabled, c.fillSliderEnabled);
    EXPECT_TRUE(ui->Find(30)->enabled) << "the fill label stays enabled";
  }
  FixtureDialog d;
  // Both sliders and both fields are absent, leaving labels, units and boxes. Such a group would
  // have nothing to hold a value and is refused.
  EXPECT_EQ(d.register_opacity_group(1, -1, -1, 2, 3, 4, -1, -1, 5, 6, 7), -9876) << "no value control";
  for (int32_t i = 0; i < 10; ++i)
    EXPECT_EQ(d.register_opacity_group(-1, 100 + i, -1, -1, -1, -1, -1, -1, -1, -1, -1), i);
  EXPECT_EQ(d.register_opacity_group(-1, 200, -1, -1, -1, -1, -1, -1, -1, -1, -1), -9876);
  EXPECT_EQ(d.register_opacity_group(-1, 100, -1, -1, -1, -1, -1, -1, -1, -1, -1), -9876)
      << "a full table refuses the slider of a group it holds";
  EXPECT_TRUE(Violations().empty());
}

}  // namespace
}  // namespace kxtest

namespace kxtest {
namespace {

// The points of a curve: the first two, their midpoint, every inner point
// twice, the last; undefined points are left out.
TEST(KXCurvePoints, FirstTwoTheirMidpointInnerPointsTwiceAndTheLast) {
  // Coordinates of 1e100 mark a point as undefined. It is left out wherever it stands, and the
  // points after it move up.
  const WorldPt none = kx_point(1e100, 1e100);
  // For (2, 4) and (6, 10) the midpoint is (4, 7). With four points the inner (9, -3) is entered
  // twice and the last once. With two points the second is also the last and so appears a second
  // time at the end; a single point yields nothing.
  const struct {
    const char* what;
    std::vector<WorldPt> in;
    std::vector<WorldPt> out;
  } cases[] = {
      {"one point", {kx_point(5, 7)}, {}},
      {"two", {kx_point(2, 4), kx_point(6, 10)}, {kx_point(2, 4), kx_point(6, 10), kx_point(4, 7), kx_point(6, 10)}},
      {"three",
       {kx_point(2, 4), kx_point(6, 10), kx_point(9, -3)},
       {kx_point(2, 4), kx_point(6, 10), kx_point(4, 7), kx_point(9, -3)}},
      {"four",
       {kx_point(2, 4), kx_point(6, 10), kx_point(9, -3), kx_point(-1, 8)},
       {kx_point(2, 4), kx_point(6, 10), kx_point(4, 7), kx_point(9, -3), kx_point(9, -3), kx_point(-1, 8)}},
      {"an undefined inner point",
       {kx_point(2, 4), kx_point(6, 10), none, kx_point(-1, 8)},
       {kx_point(2, 4), kx_point(6, 10), kx_point(4, 7), kx_point(-1, 8)}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    wp_liste list;
    kx_polyline_add_curve_points(list, c.in.data(), int16_t(c.in.size()));
    ASSERT_EQ(list.size(), int(c.out.size()));
    for (int i = 0; i < list.size(); ++i) {
      EXPECT_DOUBLE_EQ(list.get(i).x, c.out[size_t(i)].x) << i;
      EXPECT_DOUBLE_EQ(list.get(i).y, c.out[size_t(i)].y) << i;
    }
  }
  // Given as (y, x) pairs.
  wp_liste pairs;
  // The first number of each pair is y, so {4, 2} is the point (2, 4). The three points are those
  // of the "three" case and have to give the same four entries.
  kx_polyline_add_curve_points(pairs, {{4, 2}, {10, 6}, {-3, 9}});
  ASSERT_EQ(pairs.size(), 4);
  EXPECT_DOUBLE_EQ(pairs.get(2).x, 4);
  EXPECT_DOUBLE_EQ(pairs.get(2).y, 7);
  EXPECT_DOUBLE_EQ(pairs.get(3).x, 9);
  EXPECT_DOUBLE_EQ(pairs.get(3).y, -3);
}

// A symbol display made from five numbers, then updated by the symbol
// definition itself: its name and the update record (first three -1, view
// 2, render mode 0).
TEST_F(KXLayoutDialogTest, ASymbolDisplayIsMadeFromFiveNumbersAndUpdatedBySymbol) {
  // Two definitions are needed: the display is made with the first and updated to the second. A
  // display that kept its old symbol would be caught by the name.
  KDObjectHandle first = gSDK->CreateSymbolDefinition(TXString("KX Display One"));
  KDObjectHandle second = gSDK->CreateSymbolDefinition(TXString("KX Display Two"));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  constexpr int32_t kDisplay = 70;
  std::map<int32_t, long> made, updated;
  std::string madeName, updatedName, clearedName = "?", againName, clearedAgainName = "?";
  FixtureDialog d;
  d.set_definition(FixtureDefinition("KXFixtureSymbolDisplayHelpID"));
  d.atLayout = [&](FixtureDialog& f) {
    // After the name come width, height and a third size, then the render mode 5 and the view 7.
    // The two last arrive at the host in the opposite order, as the checks of the settings A and B
    // show.
    EXPECT_TRUE(f.add_symbol_display(kDisplay, TXString("KX Display One"), 120, 80, 3, 5, 7));
  };
  d.atSetup = [&](FixtureDialog& f) {
    const ydhost::UIControl* x = UI().Control(f.dialog_id(), kDisplay);
    ASSERT_NE(x, nullptr);
    // The values are copied, because the control is a live one and the update below overwrites
    // them in place.
    made = x->values;
    madeName = ydhost::ToUtf8(x->text);
    md_update_symbolpreview(gHostCallBack, f.dialog_id(), kDisplay, second);
    updated = x->values;
    updatedName = ydhost::ToUtf8(x->text);
    // No symbol empties the preview, through either form.
    f.update_symbol_preview(kDisplay, nullptr);
    clearedName = ydhost::ToUtf8(x->text);
    f.update_symbol_preview(kDisplay, first);
    againName = ydhost::ToUtf8(x->text);
    md_update_symbolpreview(gHostCallBack, f.dialog_id(), kDisplay, KDObjectHandle(nullptr));
    clearedAgainName = ydhost::ToUtf8(x->text);
  };
  Script("ok");
  EXPECT_EQ(d.run(), 1);
  EXPECT_EQ(madeName, "KX Display One");
  EXPECT_EQ(made[ydhost::kSymbolDisplayWidth], 120);
  EXPECT_EQ(made[ydhost::kSymbolDisplayHeight], 80);
  EXPECT_EQ(made[ydhost::kSymbolDisplayThird], 3);
  EXPECT_EQ(made[ydhost::kSymbolDisplaySettingA], 7);  // the view
  EXPECT_EQ(made[ydhost::kSymbolDisplaySettingB], 5);  // the render mode
  EXPECT_EQ(made[ydhost::kSymbolDisplayByte16], 4);
  EXPECT_EQ(made[ydhost::kSymbolDisplayValue20], 2);
  EXPECT_EQ(updatedName, "KX Display Two");
  EXPECT_EQ(clearedName, "");
  EXPECT_EQ(againName, "KX Display One");
  EXPECT_EQ(clearedAgainName, "");
  EXPECT_EQ(updated[ydhost::kSymbolDisplayWidth], -1);
  EXPECT_EQ(updated[ydhost::kSymbolDisplayThird], -1);
  EXPECT_EQ(updated[ydhost::kSymbolDisplaySettingA], 2);
  EXPECT_EQ(updated[ydhost::kSymbolDisplaySettingB], 0);
  // The values were copied after the making and one update, and the host has counted 2. The later
  // clearing and refilling come after the copy and do not show in it.
  EXPECT_EQ(updated[ydhost::kSymbolDisplayUpdates], 2);
  EXPECT_TRUE(Violations().empty());
}

// Forwarding entries: once the table is full, registering refuses, also
// for an item it already holds; before, the same item keeps its first
// index and value.
TEST_F(KXLayoutDialogTest, AFullForwardingTableRefusesEvenAnItemItHolds) {
  FixtureDialog d;
  kx_forward_entry entry;
  entry.item = 700;
  entry.value = 42;
  EXPECT_EQ(d.register_forward_entry(entry), 0);
  // The value is changed for the second call with the same item. The answer is again 0, and the
  // stored value is still 42, so registering twice does not overwrite an entry.
  entry.value = 43;
  EXPECT_EQ(d.register_forward_entry(entry), 0);
  ASSERT_NE(d.forward_entry_at(0), nullptr);
  EXPECT_EQ(d.forward_entry_at(0)->value, 42);
  for (int32_t i = 1; i < 12; ++i) {
    entry.item = 700 + i;
    EXPECT_EQ(d.register_forward_entry(entry), i);
  }
  entry.item = 700;
  // Twelve entries fill the table. Item 700 is among them, yet it is refused now: room is checked
  // before the search for a known item.
  EXPECT_EQ(d.register_forward_entry(entry), -9876);
  EXPECT_TRUE(Violations().empty());
}

// Reserved groups hand out their positions up to thirty; their flags are
// only recorded, no control is touched.
TEST_F(KXLayoutDialogTest, ReservedGroupsOnlyRecordTheirFlags) {
  FixtureDialog d;
  for (int32_t i = 0; i < 30; ++i) EXPECT_EQ(d.register_reserved_group(), i);
  EXPECT_EQ(d.register_reserved_group(), -9876);
  ASSERT_NE(d.reserved_group_at(29), nullptr);
  EXPECT_EQ(d.reserved_group_at(30), nullptr);
  EXPECT_EQ(d.find_reserved_group(12), 12);
  EXPECT_EQ(d.find_reserved_group(-1), -1);
  // The pointer goes into the dialog's table, so the changes made below through the dialog are
  // seen through it without a second lookup.
  const kx_reserved_group* g = d.reserved_group_at(12);
  for (int32_t id : g->ids) EXPECT_EQ(id, -1);
  EXPECT_TRUE(g->enabled);
  EXPECT_TRUE(g->shown);
  d.enable_reserved_group(12, false);
  d.show_reserved_group(12, false);
  // Group 31 does not exist and the call is ignored. The check of group 11 then shows that the
  // calls for group 12 did not reach its neighbour.
  d.enable_reserved_group(31, false);
  EXPECT_FALSE(g->enabled);
  EXPECT_FALSE(g->shown);
  EXPECT_TRUE(d.reserved_group_at(11)->enabled);
  EXPECT_TRUE(Violations().empty());
}

TEST_F(KXLayoutDialogTest, AViewPopupListsTheStandardViewsOrItsOwnAndFallsBackToTheFirst) {
  kx_view_list own, empty;
  // Views of the dialog's own get codes from 5070 upwards, apart from the small codes of the
  // standard views. Caption, separator and the 15 standard views make up the 17 entries expected
  // for this list.
  ASSERT_EQ(own.add_own_view(TXString("Along the rail"), TXString()), 5070);
  ASSERT_TRUE(own.add_separator());
  ASSERT_TRUE(own.add_standard_views());
  // Entry numbers and view codes differ: the standard list begins with code 2, then 7, and has 6
  // at entry 3. In the own list everything stands two entries later, so entry 3 there is code 7.
  // An empty own list counts as none and gives the standard views.
  struct Case {
    const char* what;
    const kx_view_list* custom;
    int32_t code;  // set
    int32_t shownCode, shownIndex;
    const char* steps;
    int32_t read;
    size_t entries;
  } cases[] = {
      {"a code not in the list", nullptr, 99, 2, 0, "ok", 2, 15},
      {"a standard view picked", nullptr, 7, 7, 1, "select 60 3; ok", 6, 15},
      {"an own list", &own, 5070, 5070, 0, "select 60 3; ok", 7, 17},
      {"an empty own list", &empty, 3, 3, 2, "ok", 3, 15},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RecordFixtureDialog d;
    d.set_definition(FixtureDefinition("KXFixtureViewHelpID"));
    int32_t shownCode = -2, shownIndex = -2;
    d.atSetup = [&](FixtureDialog& f) {
      ASSERT_EQ(f.register_view_popup(60, c.custom), 0);
      EXPECT_EQ(f.register_view_popup(60, nullptr), 0) << "the same pull-down keeps its key";
      // Code 99 is in no list. The group then selects its first entry and also takes that entry's
      // code, so the read gives 2 and not 99.
      f.set_view_popup(0, c.code);
      f.get_view_popup(0, shownCode);
      JD_GetSelectedChoiceIndex(gHostCallBack, f.dialog_id(), 60, &shownIndex);
    };
    int32_t read = -2;
    std::vector<UIStep> steps;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(c.steps, steps));
    steps.insert(steps.end() - 1, Call([&](UIDialog&) {
                   kx_lm_dlg* top = kx_lm_dlg::kx_current_dialog();
                   ASSERT_NE(top, nullptr);
                   top->get_view_popup(0, read);
                 }));
    Script(steps);
    EXPECT_EQ(d.run(), 1);
    EXPECT_EQ(shownCode, c.shownCode);
    EXPECT_EQ(shownIndex, c.shownIndex);
    EXPECT_EQ(read, c.read);
    const std::vector<std::string> choices = Choices(UI().Last(), 60);
    EXPECT_EQ(choices.size(), c.entries);
    // Every standard view has its text: none is missing, the list's end
    // marker is never one of them.
    for (const std::string& choice : choices) {
      // A text that cannot be found would begin with "STRING", and "KXENDE" closes the table.
      // Neither may be offered to the user as a view.
      EXPECT_EQ(choice.rfind("STRING", 0), std::string::npos) << choice;
      EXPECT_NE(choice, "KXENDE");
    }
    if (!c.custom && !choices.empty()) {
      EXPECT_EQ(choices.front(), "Top/Plan");
      EXPECT_EQ(choices.back(), "Lower Left Rear Isometric");
    }
    if (c.custom == &own) {
      ASSERT_GE(choices.size(), 2u);
      EXPECT_EQ(choices[0], "Along the rail");
      EXPECT_EQ(choices[1], "-");
    }
  }
  FixtureDialog d;
  // A negative control gets no group; a group without a pull-down (control
  // 0) is one group however often it is registered.
  EXPECT_EQ(d.register_view_popup(-1, nullptr), -9876);
  EXPECT_EQ(d.register_view_popup(0, nullptr), 0);
  EXPECT_EQ(d.register_view_popup(0, nullptr), 0);
  EXPECT_EQ(d.register_view_popup(-50, nullptr), -9876);
  // Without a pull-down to read, the fallback code is what the pop-up holds.
  int32_t code = -2;
  d.set_view_popup(0, 99);
  d.get_view_popup(0, code);
  EXPECT_EQ(code, 2);
  EXPECT_TRUE(Violations().empty());
  // A hidden pop-up is out of use: what its pull-down shows is read only
  // once it is shown again.
  {
    RecordFixtureDialog shown;
    shown.set_definition(FixtureDefinition("KXFixtureViewHelpID"));
    int32_t whileHidden = -2, afterwards = -2;
    shown.atSetup = [&](FixtureDialog& f) {
      ASSERT_EQ(f.register_view_popup(60, nullptr), 0);
      // Code 7 is entry 1, and entry 3 is selected afterwards at the control while the pop-up is
      // hidden. The read gives 7 as long as it is hidden and code 6 of entry 3 once it is shown.
      f.set_view_popup(0, 7);
      f.show_view_popup(0, false);
      JD_SelectChoice(gHostCallBack, f.dialog_id(), 60, 3, true);
      f.get_view_popup(0, whileHidden);
      f.show_view_popup(0, true);
      f.get_view_popup(0, afterwards);
    };
    Script("ok");
    EXPECT_EQ(shown.run(), 1);
    EXPECT_EQ(whileHidden, 7);
    EXPECT_EQ(afterwards, 6);
  }
  EXPECT_TRUE(Violations().empty());
}

}  // namespace
}  // namespace kxtest

namespace kxtest {
namespace {

TEST_F(KXLayoutDialogTest, ATextAlignmentGroupSelectsItsAlignmentAndAPickTicksApply) {
  // Alignments count from 1 and the entries from 0, so alignment 3 is shown as entry 2 and entry 3
  // is read as 4. A stored 0 shows entry 0 and is read back as 1, the value that entry stands for.
  struct Case {
    int16_t alignment, use;
    const char* steps;
    int32_t shown;
    int16_t readAlignment, readUse;
  } cases[] = {
      {0, 0, "ok", 0, 1, 0},              // below 1: the first entry
      {3, 1, "ok", 2, 3, 1},              // the third
      {1, 0, "select 6 3; ok", 0, 4, 1},  // a pick sets apply and ticks the box
      {2, 1, "click 11; ok", 1, 2, 0},    // unticking clears apply
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps + std::to_string(c.alignment));
    FixtureDialog d;
    d.set_definition(FixtureDefinition("KXFixtureAlignHelpID"));
    int32_t shown = -2;
    d.atSetup = [&](FixtureDialog& f) {
      ASSERT_EQ(f.register_text_align_group(kChoice, kCheck), kChoice);
      text_adj_kram14 v;
      v.alignment = c.alignment;
      v.use = c.use;
      f.set_text_align_group(kChoice, v);
      JD_GetSelectedChoiceIndex(gHostCallBack, f.dialog_id(), kChoice, &shown);
    };
    text_adj_kram14 read;
    // An alignment of -1 is not a result any row expects, so it would reveal a getter that wrote
    // nothing.
    read.alignment = -1;
    std::vector<UIStep> steps;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(c.steps, steps));
    steps.insert(steps.end() - 1, Call([&](UIDialog&) {
                   kx_lm_dlg* top = kx_lm_dlg::kx_current_dialog();
                   ASSERT_NE(top, nullptr);
                   top->get_text_align_group(kChoice, read);
                 }));
    Script(steps);
    EXPECT_EQ(d.run(), 1);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(Choices(UI().Last(), kChoice).size(), 4u);
    EXPECT_EQ(read.alignment, c.readAlignment);
    EXPECT_EQ(read.use, c.readUse);
  }
  // Twelve groups at most, the same id twice makes two; a disabled group
  // copies nothing out.
  FixtureDialog d;
  EXPECT_EQ(d.register_text_align_group(-1, 2), -9876);
  // The key is the pull-down's id, so twelve calls with the same id all answer 70 and yet take
  // twelve places. The next call is refused for lack of room.
  for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(d.register_text_align_group(70, -1), 70);
  EXPECT_EQ(d.register_text_align_group(71, -1), -9876);
  // Switched off directly in the group, without a control, since this dialog was never run. The
  // getter then leaves the caller's 3 alone.
  d.text_align_group_at(0)->set_enabled(false);
  text_adj_kram14 untouched;
  untouched.alignment = 3;
  d.get_text_align_group(70, untouched);
  EXPECT_EQ(untouched.alignment, 3);
  EXPECT_TRUE(Violations().empty());
}

}  // namespace
}  // namespace kxtest

#include "kx/kxattrgroups.h"
#include "kx/kxstorybound.h"
#include "ydhost/Session.h"
#include "ydhost/Stories.h"

namespace kxtest {
namespace {

// A fixture with two more pull-downs and five more fields.
class GroupFixtureDialog : public FixtureDialog {
 public:
  // Shared by the render mode, story and font tests. They use the two pull-downs and pick the
  // fields and boxes they need by id.
  void on_layout_created() override {
    add_pull_down(60, 20);
    add_pull_down(61, 20);
    for (int32_t id = 62; id <= 66; ++id) add_edit_text(id, 12);
    add_check_box(67);
    add_check_box(68);
  }
};

TEST_F(KXLayoutDialogTest, AModePopupListsTheHostsModesWithTheirValuesAndReadsThePick) {
  // The value of an entry is not its position: entry 6 has the value 2. A value that is not in the
  // list is kept as given until the pull-down is read, and then the entry shown decides, so 99
  // becomes 0. A separator reads as -1.
  struct Case {
    const char* what;
    bool more;  // preference 240
    int32_t set;
    const char* steps;
    int32_t shown;  // selected entry after set
    int16_t stored;  // value held before the pull-down is read
    int16_t read;
    size_t entries;
  } cases[] = {
      {"a value in the list", false, 11, "ok", 11, 11, 11, 12},
      {"a value not in the list", false, 99, "ok", 0, 99, 0, 12},
      {"a negative value", false, -1, "ok", 0, -1, 0, 12},
      {"the user picks hidden line", false, 0, "select 60 6; ok", 0, 0, 2, 12},
      {"the user picks a separator", false, 18, "select 60 3; ok", 2, 18, -1, 12},
      {"the longer list", true, 17, "ok", 17, 17, 17, 18},
      {"low 16 bits", true, 0x10000 + 14, "ok", 14, 14, 14, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const uint8_t more = c.more ? 1 : 0;
    // The preference decides between the list of 12 and that of 18 entries. It is set before the
    // dialog is made, because the list is built when the pop-up is registered.
    ASSERT_TRUE(JD_SetPreference(gHostCallBack, 240, &more));
    GroupFixtureDialog d;
    d.set_definition(FixtureDefinition("KXFixtureModeHelpID"));
    int32_t shown = -2;
    int16_t stored = -2, read = -2;
    d.atSetup = [&](FixtureDialog& f) {
      // The mode pop-up fills a pull-down that the dialog already knows. In the other order it
      // would find none, and its list would stay empty as it does for the bare dialog below.
      ASSERT_GE(f.register_pulldown_default(60), 0);
      const int32_t key = f.register_mode_popup(60);
      ASSERT_EQ(key, 0);
      EXPECT_EQ(f.register_mode_popup(60), 0) << "the same pull-down keeps its key";
      f.set_mode_popup(key, c.set);
      // Taken from the record before the pull-down is read. It shows that 0x10000 + 14 has already
      // been cut to its low 16 bits, 14, when it is stored.
      stored = f.mode_popup_at(0)->value;
      JD_GetSelectedChoiceIndex(gHostCallBack, f.dialog_id(), 60, &shown);
    };
    std::vector<UIStep> steps;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(c.steps, steps));
    steps.insert(steps.end() - 1, Call([&](UIDialog&) {
                   kx_lm_dlg* top = kx_lm_dlg::kx_current_dialog();
                   ASSERT_NE(top, nullptr);
                   top->get_mode_popup(0, read);
                 }));
    Script(steps);
    EXPECT_EQ(d.run(), 1);
    EXPECT_EQ(shown, c.shown);
    EXPECT_EQ(stored, c.stored);
    EXPECT_EQ(read, c.read);
    const std::vector<std::string> choices = Choices(UI().Last(), 60);
    ASSERT_EQ(choices.size(), c.entries);
    EXPECT_EQ(choices[0], "Wireframe");
    EXPECT_EQ(choices[1], "-");
    EXPECT_EQ(choices[6], "Hidden Line");
    EXPECT_EQ(choices[11], "Shaded");
    if (c.more) EXPECT_EQ(choices[17], "Artistic");
  }
  // The preference belongs to the host and would otherwise stay on for the rest of the test.
  const uint8_t off = 0;
  JD_SetPreference(gHostCallBack, 240, &off);
  // Ten pop-ups at most; a pull-down the dialog did not register is not
  // filled and its pop-up keeps its value.
  FixtureDialog d;
  // Only a full table refuses: a negative control takes a slot, without a
  // pull-down to fill.
  EXPECT_EQ(d.register_mode_popup(-1), 0);
  EXPECT_EQ(d.mode_popup_at(0)->entry_count, 0);
  for (int32_t i = 1; i < 10; ++i) EXPECT_EQ(d.register_mode_popup(100 + i), i);
  EXPECT_EQ(d.register_mode_popup(200), -9876);
  EXPECT_EQ(d.mode_popup_at(0)->entry_count, 0);
  // With no entries there is no selection to translate, so the value set is the value read.
  d.set_mode_popup(0, 6);
  int16_t kept = -2;
  d.get_mode_popup(0, kept);
  EXPECT_EQ(kept, 6);
  d.mode_popup_at(0)->set_enabled(false);
  kept = -2;
  d.get_mode_popup(0, kept);
  EXPECT_EQ(kept, -2) << "a disabled pop-up copies nothing out";
  EXPECT_TRUE(Violations().empty());
}

// Extends the dialog fixture with a document that has one story. The offsets, the order of the
// levels and their two kinds are the basis of the expected numbers in the tests below.
class KXStoryBoundTest : public KXLayoutDialogTest {
 protected:
  void SetUp() override {
    KXLayoutDialogTest::SetUp();
    // The story "First" at 3000 holds the layer "Floor 1"; its levels of
    // kind 1 "Finished Floor" (3000) and "Ceiling" (5800), of kind 0
    // "Slab" (3200), "Ceiling" (5800) and "Sill" (3900).
    ydhost::Document& doc = host.Doc();
    ydhost::ObjectId story = ydhost::AddStory(host, u"First", 3000);
    ydhost::AddStoryLayer(host, story, doc.NewLayer(u"Floor 1").id);
    // Levels are given with their height, an offset, and their kind. "Ceiling" exists in both
    // kinds on purpose: the top pull-down offers both, and the name may appear there only once.
    ydhost::AddStoryLevel(host, story, u"Finished Floor", 3000, 0, 1);
    ydhost::AddStoryLevel(host, story, u"Ceiling", 5800, 0, 1);
    ydhost::AddStoryLevel(host, story, u"Slab", 3200, 0, 0);
    ydhost::AddStoryLevel(host, story, u"Ceiling", 5800, 0, 0);
    ydhost::AddStoryLevel(host, story, u"Sill", 3900, 0, 0);
  }
  // Builds a bound on "Floor 1" whose top and bottom both refer to story levels, which is what
  // kind 2 stands for. The offset is added to the level's height.
  static kx_level_height Bound(const char* top, double topOffset, const char* bottom, double bottomOffset) {
    kx_level_height b;
    b.layer = TXString("Floor 1");
    b.top = {2, 0, TXString(top), topOffset};
    b.bottom = {2, 0, TXString(bottom), bottomOffset};
    b.top_set1 = b.top_set0 = true;  // the top offers both level sets
    return b;
  }
};

// Reads a control of the running dialog as a length in millimetres, or -9876 if the field is
// empty.
double Length(kx_lm_dlg& d, int32_t item) { return kx_dlg_get_item_dimension(gHostCallBack, d.dialog_id(), item); }

TEST_F(KXStoryBoundTest, AStoryBoundShowsItsLevelsElevationsAndHeightAndChecksTheBound) {
  // Top: pull-down 60, offset 62, elevation 64; bottom: 61, 63, 65;
  // height 66.
  struct Case {
    const char* what;
    kx_level_height bound;
    const char* steps;
    int32_t topShown, bottomShown;
    double topElevation, bottomElevation, height;  // after the steps
    int16_t error;                                 // 0: none
    const char* readTop;
  } cases[] = {
      // The heights are those of the internal height form: a story level's
      // elevation counts from the story's own (3000 here).
      {"as set", Bound("Ceiling", -100, "Slab", 0), "ok", 1, 0, 8700, 6200, 2500, 0, "Ceiling"},
      {"the user lowers the top below the bottom", Bound("Ceiling", -100, "Slab", 0),
       "select 60 4; set 63 700; ok", 1, 0, 6800, 6900, -100, 39, "Sill"},
      {"an empty top offset", Bound("Ceiling", 0, "Slab", 0), "set 62 none; ok", 1, 0, -9876, 6200, -9876, 37,
       "Ceiling"},
      {"an empty bottom offset", Bound("Ceiling", 0, "Slab", 0), "set 63 none; ok", 1, 0, 8800, -9876, -9876, 38,
       "Ceiling"},
      {"top level with the bottom", Bound("Slab", 0, "Slab", 0), "ok", 3, 0, 6200, 6200, 0, 39, "Slab"},
      {"a level the story lacks", Bound("Roof", 0, "Sill", 0), "ok", 0, 2, 6000, 6900, -900, 39, "Finished Floor"},
      // Level names are found whatever their case.
      {"levels named in another case", Bound("ceiling", -100, "SILL", 0), "ok", 1, 2, 8700, 6900, 1800, 0,
       "Ceiling"},
  };
  // In the first case the ceiling is at 3000 + 5800 - 100 = 8700 and the slab at 3000 + 3200 =
  // 6200, which leaves 2500. Choosing "Sill" puts the top at 3000 + 3900 - 100 = 6800, and a
  // bottom offset of 700 gives 6900, so the height is -100.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    GroupFixtureDialog d;
    d.set_definition(FixtureDefinition("KXFixtureStoryHelpID"));
    int32_t topShown = -2, bottomShown = -2;
    d.atSetup = [&](FixtureDialog& f) {
      const int32_t key = f.register_story_bound(60, 61, 62, 63, 64, 65, 66);
      ASSERT_EQ(key, 0);
      // The top pull-down alone identifies a bound. The repeated call names no other control, and
      // the existing bound with all of its controls is kept.
      EXPECT_EQ(f.register_story_bound(60, -1, -1, -1, -1, -1, -1), 0) << "the same top pull-down keeps its key";
      f.set_story_bound(key, c.bound);
      JD_GetSelectedChoiceIndex(gHostCallBack, f.dialog_id(), 60, &topShown);
      JD_GetSelectedChoiceIndex(gHostCallBack, f.dialog_id(), 61, &bottomShown);
    };
    double top = 0, bottom = 0, height = 0;
    kxerror error;
    kx_level_height read;
    std::vector<UIStep> steps;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(c.steps, steps));
    steps.insert(steps.end() - 1, Call([&](UIDialog&) {
                   kx_lm_dlg* dlg = kx_lm_dlg::kx_current_dialog();
                   ASSERT_NE(dlg, nullptr);
                   // Reads the controls into the bound and checks the result. The value is handed
                   // out even with an error: 37 and 38 stand for an empty top or bottom offset,
                   // and 39 for a top that is not above the bottom, equal heights included.
                   error = dlg->check_story_bound(0, read);
                   // Typing an offset need not have refreshed the elevation fields, so they are
                   // brought up to date before they are read.
                   dlg->update_story_displays(dlg->story_bound_at(0));
                   top = Length(*dlg, 64);
                   bottom = Length(*dlg, 65);
                   height = Length(*dlg, 66);
                 }));
    Script(steps);
    EXPECT_EQ(d.run(), 1);
    EXPECT_EQ(topShown, c.topShown);
    EXPECT_EQ(bottomShown, c.bottomShown);
    EXPECT_NEAR(top, c.topElevation, 1e-6);
    EXPECT_NEAR(bottom, c.bottomElevation, 1e-6);
    EXPECT_NEAR(height, c.height, 1e-6);
    if (c.error == 0)
      EXPECT_TRUE(error.is_ok());
    else
      EXPECT_TRUE(error.is_error(TXString("RUZovededIzedodizu1/Strings/14560 kKXErrors.ydstrings"), c.error));
    // A level the story does not have is replaced by the first entry of its pull-down, so "Roof"
    // is read as "Finished Floor". A name in another case is found and comes back in the story's
    // own spelling.
    EXPECT_EQ(read.top.level.GetStdString(), c.readTop);
    // The top offers both kinds: kind 1, the separator, then the kind-0
    // levels not yet listed; the bottom only kind 0.
    EXPECT_EQ(Choices(UI().Last(), 60),
              (std::vector<std::string>{"Finished Floor", "Ceiling", "-", "Slab", "Sill"}));
    EXPECT_EQ(Choices(UI().Last(), 61), (std::vector<std::string>{"Slab", "Ceiling", "Sill"}));
  }
  EXPECT_TRUE(Violations().empty());
}

TEST_F(KXStoryBoundTest, APickUpdatesTheDisplaysAndADisabledBoundIsOnlyCopied) {
  GroupFixtureDialog d;
  d.set_definition(FixtureDefinition("KXFixtureStoryHelpID"));
  d.atSetup = [&](FixtureDialog& f) {
    f.register_story_bound(60, 61, 62, 63, 64, 65, 66);
    f.set_story_bound(0, Bound("Ceiling", 0, "Slab", 0));
  };
  double topAfterPick = 0, heightAfterPick = 0;
  bool handledWhileDisabled = false;
  kxerror error;
  kx_level_height read;
  // The pick of entry 0 sets the top to "Finished Floor" at 3000 + 3000 = 6000. The bottom is at
  // 6200, so the height shown is -200 as soon as the event has been handled.
  Script({Step("select 60 0"), Call([&](UIDialog&) {
            kx_lm_dlg* dlg = kx_lm_dlg::kx_current_dialog();
            topAfterPick = Length(*dlg, 64);
            heightAfterPick = Length(*dlg, 66);
            // Disabled, the bound is copied as it is, unchecked; an event
            // of its pull-down is taken but changes nothing.
            dlg->enable_story_bound(0, false);
            JD_SelectChoice(gHostCallBack, dlg->dialog_id(), 60, 3, true);
            kx_dlg_event e;
            e.item = 60;
            // The event is made by hand because a selection from code sends none. It has to be
            // marked as handled even though the bound is disabled, so that nothing else takes it
            // for its own.
            dlg->handle_event(e);
            handledWhileDisabled = e.handled;
            error = dlg->check_story_bound(0, read);
          }),
          Step("ok")});
  EXPECT_EQ(d.run(), 1);
  EXPECT_NEAR(topAfterPick, 6000, 1e-6);
  EXPECT_NEAR(heightAfterPick, -200, 1e-6);
  // The top lies below the bottom, which would be error 39 in an enabled bound. Disabled, the
  // value is copied without a check, and the level is still the one from before the second
  // selection.
  EXPECT_TRUE(error.is_ok());
  EXPECT_EQ(read.top.level.GetStdString(), "Finished Floor");
  EXPECT_TRUE(handledWhileDisabled);
  // Four bounds at most.
  FixtureDialog f;
  for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(f.register_story_bound(100 + i, -1, -1, -1, -1, -1, -1), i);
  EXPECT_EQ(f.register_story_bound(200, -1, -1, -1, -1, -1, -1), -9876);
  EXPECT_TRUE(Violations().empty());
}

// A story level read for a layer without a story is error 35, naming the
// layer; the same pick on the story's layer reads as a story level.
TEST_F(KXStoryBoundTest, AStoryLevelOfALayerWithoutAStoryIsRefusedOnRead) {
  host.Doc().NewLayer(u"Loose");
  GroupFixtureDialog d;
  d.set_definition(FixtureDefinition("KXFixtureStoryHelpID"));
  d.atSetup = [&](FixtureDialog& f) {
    f.register_story_bound(60, 61, 62, 63, 64, 65, 66);
    // The bottom at 2800, below the floor level the user picks for the top.
    f.set_story_bound(0, Bound("Ceiling", 0, "Slab", -400));
  };
  // Two results from the same dialog: first on the story's layer, then after the layer in the
  // bound has been exchanged. The top at 6000 is above the bottom at 6200 - 400 = 5800, so the
  // first check passes.
  kxerror onStory, loose;
  kx_level_height read;
  Script({Step("select 60 0"), Call([&](UIDialog&) {
            kx_lm_dlg* dlg = kx_lm_dlg::kx_current_dialog();
            onStory = dlg->check_story_bound(0, read);
            // Changes the layer in the dialog's own bound and leaves the controls alone. "Loose"
            // was created without a story, so the level names still shown have nothing to refer
            // to.
            dlg->story_bound_at(0)->value.layer = TXString("Loose");
            // After the top failed, the bottom is not read.
            kx_dlg_set_item_dimension(gHostCallBack, dlg->dialog_id(), 63, 123, false);
            loose = dlg->check_story_bound(0, read);
          }),
          Step("ok")});
  EXPECT_EQ(d.run(), 1);
  EXPECT_TRUE(onStory.is_ok()) << Describe(onStory);
  EXPECT_EQ(read.top.kind, 2);
  EXPECT_EQ(read.top.level.GetStdString(), "Finished Floor");
  ASSERT_TRUE(loose.failed());
  // The field was set to 123, but the value read is still the -400 of the first check. The reading
  // ended at the top and did not get as far as the bottom offset.
  EXPECT_NEAR(read.bottom.offset, -400, 1e-9);
  TXString text;
  loose.get_message(text);
  // The message has to contain the layer's name, so the user can see which layer lacks a story.
  EXPECT_EQ(Utf8(text), "The layer \"Loose\" belongs to no story: its heights cannot be bound to a story level.");
}

// The line-spacing group with the core library's dialog answering from
// its queue.
TEST_F(KXLayoutDialogTest, ALineSpacingGroupOpensTheCustomDialogForItsLastEntry) {
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
  // The custom spacing dialog lives in the core library. Loading it makes the real call possible,
  // and the queued answers stand in for the user of that dialog.
  ASSERT_EQ(session.RunLine("load kxcore"), 0) << out.str();
  auto answer = [&](const std::string& line) {
    ASSERT_EQ(session.RunLine("kxcore-answer " + line), 0) << session.lastError;
  };
  // Kinds count from 1 and entries from 0, so kind 2 is entry 1. The value belongs to kind 4, the
  // custom one, but is kept when another kind is chosen: going back from 8 to single spacing still
  // reads 8.
  struct Case {
    const char* what;
    int16_t kind, use;
    double value;
    const char* answer;  // of the custom dialog, or none
    const char* steps;
    int32_t shown;
    int16_t readKind, readUse;
    double readValue;
    bool customText;  // the last entry shows the custom distance
  } cases[] = {
      {"as set", 2, 0, -9876, nullptr, "ok", 1, 2, 0, -9876, false},
      {"below 1", 0, 1, -9876, nullptr, "ok", 0, 1, 1, -9876, false},
      {"a standard pick", 1, 0, -9876, nullptr, "select 6 2; ok", 0, 3, 1, -9876, false},
      {"the custom spacing confirmed", 2, 0, -9876, "yes real@8=6 short@16=1", "select 6 3; ok", 1, 4, 1, 6, true},
      {"the custom spacing cancelled", 2, 0, -9876, "no", "select 6 3; ok", 1, 2, 1, -9876, false},
      {"back from custom to standard", 4, 1, 8, nullptr, "select 6 0; ok", 3, 1, 1, 8, false},
      {"custom in force", 4, 1, 8, nullptr, "ok", 3, 4, 1, 8, true},
      {"unticked", 2, 1, -9876, nullptr, "click 11; ok", 1, 2, 0, -9876, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The answer has to be queued before the run, since the custom dialog opens in the middle of
    // handling the pick. Rows without an answer do not open it.
    if (c.answer) answer(std::string("KX_TextDistanceDialog ") + c.answer);
    FixtureDialog d;
    d.set_definition(FixtureDefinition("KXFixtureSpacingHelpID"));
    d.atSetup = [&](FixtureDialog& f) {
      ASSERT_EQ(f.register_line_spacing_group(kChoice, kCheck), kChoice);
      text_zabst_kram14 v;
      v.kind = c.kind;
      v.use = c.use;
      v.value = c.value;
      f.set_line_spacing_group(kChoice, v);
    };
    text_zabst_kram14 read;
    read.kind = -1;
    int32_t shown = -2;
    std::vector<std::string> choices;
    std::vector<UIStep> steps;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(c.steps, steps));
    steps.insert(steps.end() - 1, Call([&](UIDialog&) {
                   kx_lm_dlg* top = kx_lm_dlg::kx_current_dialog();
                   ASSERT_NE(top, nullptr);
                   // Read before the group's getter, so it is the selection the event handling
                   // left. After a cancelled custom dialog this has to be the entry from before
                   // the pick, not the last one.
                   JD_GetSelectedChoiceIndex(gHostCallBack, top->dialog_id(), kChoice, &shown);
                   top->get_line_spacing_group(kChoice, read);
                 }));
    Script(steps);
    EXPECT_EQ(d.run(), 1);
    EXPECT_EQ(read.kind, c.readKind);
    EXPECT_EQ(read.use, c.readUse);
    EXPECT_NEAR(read.value, c.readValue, 1e-9);
    choices = Choices(UI().Last(), kChoice);
    ASSERT_EQ(choices.size(), 4u);
    EXPECT_EQ(choices[0], "single");
    if (c.customText)
      EXPECT_EQ(choices[3].rfind("custom[", 0), 0u) << choices[3];  // the spacing's own text
    else
      EXPECT_EQ(choices[3], "custom");
    // A confirmed dialog leaves kind 4 at entry 3, a cancelled one kind 2 at entry 1. In both
    // cases the selection agrees with the kind that was read.
    if (std::string(c.steps).find("select 6 3") != std::string::npos)
      EXPECT_EQ(shown, c.readKind - 1) << "the confirmed custom entry, or the entry before";
  }
  out.str("");
  // The library lists the calls it received before it forgets them. The help id among them shows
  // that it was the line-spacing dialog that was opened.
  ASSERT_EQ(session.RunLine("kxcore-calls clear"), 0);
  EXPECT_NE(out.str().find("KXUniversalLibraryCustomLineSpacingDialogHelpID"), std::string::npos) << out.str();
  // A disabled group hears its events but changes nothing.
  FixtureDialog d;
  d.set_definition(FixtureDefinition("KXFixtureSpacingHelpID"));
  text_zabst_kram14 read;
  d.atSetup = [&](FixtureDialog& f) {
    f.register_line_spacing_group(kChoice, kCheck);
    text_zabst_kram14 v;
    v.kind = 2;
    f.set_line_spacing_group(kChoice, v);
    f.enable_line_spacing_group(kChoice, false);
  };
  bool handled = false;
  Script({Call([&](UIDialog&) {
            kx_lm_dlg* top = kx_lm_dlg::kx_current_dialog();
            JD_SelectChoice(gHostCallBack, top->dialog_id(), kChoice, 0, true);
            kx_dlg_event e;
            e.item = kChoice;
            // Both the answer and the mark in the event are wanted. A disabled group still
            // recognises its own control, but its kind stays 2 and its use flag 0.
            handled = top->on_line_spacing_event(e) && e.handled;
            read = top->line_spacing_group_at(0)->spacing;
          }),
          Step("ok")});
  EXPECT_EQ(d.run(), 1);
  EXPECT_TRUE(handled);
  EXPECT_EQ(read.kind, 2);
  EXPECT_EQ(read.use, 0);
  FixtureDialog full;
  EXPECT_EQ(full.register_line_spacing_group(-1, 2), -9876);
  // The same id is accepted twelve times and fills the table, as with the alignment groups. Only
  // then is another id refused.
  for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(full.register_line_spacing_group(70, -1), 70);
  EXPECT_EQ(full.register_line_spacing_group(71, -1), -9876);
  EXPECT_TRUE(Violations().empty());
}

// Font groups: font 60 with its box 67, size 61 with box 68, style 6
// (without a box); the core library's size and style dialogs answer from
// their queues.
TEST_F(KXLayoutDialogTest, AFontGroupShowsFontSizeAndStyleAndTheCustomDialogsChangeThem) {
  std::ostringstream out;
  ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
  ASSERT_EQ(session.RunLine("load kxcore"), 0) << out.str();
  // Entry 0 of the sizes is the custom entry, so the twenty standard sizes start at 1: 12 points
  // is entry 7, 14 is 9 and 18 is 11. A size that is not standard selects entry 0 and is written
  // into its text.
  struct Case {
    const char* what;
    const char* font;
    int16_t points;
    uint16_t style;
    const char* answer;
    const char* steps;
    const char* readFont;
    int16_t readPoints;
    uint16_t readStyle;
    int32_t fontShown, sizeShown, styleShown;  // at the end
    const char* sizeText;                       // entry 0 of the sizes
    const char* styleText;                      // the style's custom entry
    bool missing;
    int32_t sizeUse, styleUse;
  } cases[] = {
      {"as set", "Times New Roman", 12, 3, nullptr, "ok", "Times New Roman", 12, 3, 2, 7, 4, "custom size...",
       "custom style...", false, 0, 0},
      {"a size the list lacks, style 4", "Arial", 15, 4, nullptr, "ok", "Arial", 15, 4, 0, 0, 3,
       "custom size: 15 pt...", "custom style...", false, 0, 0},
      {"a missing font shows its replacement", "Helvetica Neue", 12, 0, nullptr, "ok", "Helvetica Neue", 12, 0, 1,
       7, 0, "custom size...", "custom style...", true, 0, 0},
      {"picking the replacement keeps the missing name", "Helvetica Neue", 12, 0, nullptr, "select 60 1; ok",
       "Helvetica Neue", 12, 0, 1, 7, 0, "custom size...", "custom style...", true, 0, 0},
      {"picking another font replaces it", "Helvetica Neue", 12, 0, nullptr, "select 60 2; ok",
       "Times New Roman", 12, 0, 2, 7, 0, "custom size...", "custom style...", false, 0, 0},
      {"an unknown font without replacement", "Nowhere", 12, 0, nullptr, "ok", "Arial", 12, 0, 0, 7, 0,
       "custom size...", "custom style...", false, 0, 0},
      {"a standard size after a custom one", "Arial", 15, 0, nullptr, "select 61 9; ok", "Arial", 14, 0, 0, 9, 0,
       "custom size...", "custom style...", false, 1, 0},
      {"a custom size", "Arial", 12, 0, "KX_FontsizeDialog yes arg0=17", "select 61 0; ok", "Arial", 17, 0, 0, 0,
       0, "custom size: 17 pt...", "custom style...", false, 1, 0},
      {"a custom size that is standard", "Arial", 15, 0, "KX_FontsizeDialog yes arg0=18", "select 61 0; ok",
       "Arial", 18, 0, 0, 11, 0, "custom size...", "custom style...", false, 1, 0},
      {"the size dialog cancelled", "Arial", 12, 0, "KX_FontsizeDialog no arg0=30", "select 61 0; ok", "Arial", 12,
       0, 0, 7, 0, "custom size...", "custom style...", false, 0, 0},
      {"a style picked", "Arial", 12, 0, nullptr, "select 6 4; ok", "Arial", 12, 3, 0, 7, 4, "custom size...",
       "custom style...", false, 0, 1},
      {"a custom style", "Arial", 12, 2, "KX_FontStyleDialog yes arg0=9", "select 6 8; ok", "Arial", 12, 9, 0, 7, 8,
       "custom size...", "custom style: bold...", false, 0, 1},
      {"the style dialog cancelled", "Arial", 12, 2, "KX_FontStyleDialog no arg0=5", "select 6 8; ok", "Arial", 12,
       2, 0, 7, 2, "custom size...", "custom style...", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Queued only where the row opens a size or style dialog. The cancelled rows also give a
    // number, 30 or 5, to show that it is not taken over.
    if (c.answer) ASSERT_EQ(session.RunLine(std::string("kxcore-answer ") + c.answer), 0) << session.lastError;
    GroupFixtureDialog d;
    d.set_definition(FixtureDefinition("KXFixtureFontHelpID"));
    d.atSetup = [&](FixtureDialog& f) {
      ASSERT_EQ(f.register_font_group(60, 67, 61, 68, kChoice, -1, false), 0);
      // The machine's fonts differ; the test's own list.
      f.font_list()->remove_all();
      // With these three names the positions are 0 "Arial", 1 "Helvetica" and 2 "Times New Roman".
      // "Helvetica Neue" is not among them and is replaced by "Helvetica", while "Nowhere" has no
      // relative and falls back to entry 0.
      for (const char* n : {"Arial", "Helvetica", "Times New Roman"}) f.font_list()->add_name(TXString(n));
      fontkram14 v;
      v.face.use = 1;
      v.face.name = TXString(c.font);
      v.size.points = c.points;
      // States that the number above is a size in points, so that the 12 to 18 in the rows can be
      // looked up among the standard sizes.
      v.size.mode = schriftgroessekram14::kPoints;
      v.style.style = c.style;
      f.set_font_group(0, v);
    };
    fontkram14 read;
    int32_t shown[3] = {-2, -2, -2};
    bool missing = false;
    std::vector<UIStep> steps;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(c.steps, steps));
    steps.insert(steps.end() - 1, Call([&](UIDialog&) {
                   kx_lm_dlg* top = kx_lm_dlg::kx_current_dialog();
                   ASSERT_NE(top, nullptr);
                   int32_t i = 0;
                   for (int32_t item : {60, 61, int32_t(kChoice)})
                     JD_GetSelectedChoiceIndex(gHostCallBack, top->dialog_id(), item, &shown[i++]);
                   // The group remembers that the font shown is just a replacement. As long as
                   // that holds it hands out the original name, even if the user picks the
                   // replacement itself. Picking a different font ends it.
                   missing = top->font_group_at(0)->font_missing != 0;
                   top->get_font_group(0, read);
                 }));
    Script(steps);
    EXPECT_EQ(d.run(), 1);
    EXPECT_EQ(read.face.name.GetStdString(), c.readFont);
    // A standard size picked after a custom one also clears the number from the custom entry's
    // text. If the custom dialog answers a standard size such as 18, that size's own entry is
    // selected and not the custom one.
    EXPECT_EQ(read.size.points, c.readPoints);
    EXPECT_EQ(read.style.style, c.readStyle);
    EXPECT_EQ(shown[0], c.fontShown);
    EXPECT_EQ(shown[1], c.sizeShown);
    EXPECT_EQ(shown[2], c.styleShown);
    EXPECT_EQ(missing, c.missing);
    EXPECT_EQ(read.size.use, c.sizeUse);
    EXPECT_EQ(read.style.use, c.styleUse);
    const std::vector<std::string> sizes = Choices(UI().Last(), 61), styles = Choices(UI().Last(), kChoice);
    ASSERT_EQ(sizes.size(), 21u);
    EXPECT_EQ(sizes[0], c.sizeText);
    EXPECT_EQ(sizes[7], " 12");
    // Eight named styles and the custom entry make nine. Style 3 is "bold italic" at entry 4 and
    // style 4 stands at entry 3, so code and entry are not the same; 9 has no entry and is shown
    // as custom.
    ASSERT_EQ(styles.size(), 9u);
    EXPECT_EQ(styles[4], "bold italic");
    EXPECT_EQ(styles[8], c.styleText);
    EXPECT_EQ(Choices(UI().Last(), 60).size(), 3u);
  }
  out.str("");
  ASSERT_EQ(session.RunLine("kxcore-calls clear"), 0);
  EXPECT_NE(out.str().find("KXUniversalLibraryCustomFontSizeDialogHelpID"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("KXUniversalLibraryCustomFontStyleDialogHelpID"), std::string::npos) << out.str();
  EXPECT_TRUE(Violations().empty());
}

TEST_F(KXLayoutDialogTest, FontGroupCheckBoxesSizesAndStyleCodes) {
  // With the boxes ignored a click on one changes nothing.
  GroupFixtureDialog d;
  d.set_definition(FixtureDefinition("KXFixtureFontHelpID"));
  d.atSetup = [&](FixtureDialog& f) {
    // The last argument makes the group ignore its check boxes. The click on box 68 changes the
    // box, but the size's use flag stays 0.
    ASSERT_EQ(f.register_font_group(60, 67, 61, 68, kChoice, -1, true), 0);
    fontkram14 v;
    v.face.use = 1;
    v.size.use = 0;
    f.set_font_group(0, v);
  };
  fontkram14 read;
  Script({Step("click 68"), Call([&](UIDialog&) { kx_lm_dlg::kx_current_dialog()->get_font_group(0, read); }),
          Step("ok")});
  EXPECT_EQ(d.run(), 1);
  EXPECT_EQ(read.size.use, 0);
  // The standard sizes: twenty, filled once; thirty at most.
  EXPECT_EQ(d.standard_size_count(), 20);
  // Called a second time, the function finds the list filled and adds nothing. Any group can
  // therefore ask for the sizes without checking first.
  d.ensure_standard_sizes();
  EXPECT_EQ(d.standard_size_count(), 20);
  EXPECT_EQ(d.standard_size_at(19), 144);
  // 18 points is at index 10 here and at entry 11 of the pull-down, where the custom entry comes
  // first. A size that is not there answers -1, and so does 0.
  EXPECT_EQ(d.find_standard_size(18), 10);
  EXPECT_EQ(d.find_standard_size(17), -1);
  EXPECT_EQ(d.find_standard_size(0), -1);
  d.add_standard_size(0);
  EXPECT_EQ(d.standard_size_count(), 20);
  // Twelve sizes are offered and there is room for ten. The list stops at 30 with 209 as its last,
  // and 210 and 211 are dropped.
  for (int32_t i = 0; i < 12; ++i) d.add_standard_size(200 + i);
  EXPECT_EQ(d.standard_size_count(), 30);
  EXPECT_EQ(d.standard_size_at(29), 209);
  // Index and code of the style pull-down.
  const int32_t codes[] = {0, 1, 2, 4, 3, 5, 6, 7};
  for (int32_t i = 0; i < 8; ++i) {
    EXPECT_EQ(kx_style_code_of_index(i), codes[i]);
    EXPECT_EQ(kx_text_style_entry(codes[i]), i + 1);
  }
  // An index past the named styles gives 0, the plain style.
  EXPECT_EQ(kx_style_code_of_index(8), 0);
  // Twelve groups at most; without a list no names.
  FixtureDialog e;
  TXString name("x");
  // This dialog has no font list yet. The name is cleared rather than left at "x", and the count
  // is 0.
  e.font_name_at(0, name);
  EXPECT_TRUE(name.IsEmpty());
  EXPECT_EQ(e.font_count(), 0);
  EXPECT_EQ(e.font_group_index(0), -1);
  // Groups without a single control are accepted and take a place each. Only the full table
  // refuses, since font groups are told apart by position and not by a control.
  for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(e.register_font_group(-1, -1, -1, -1, -1, -1, true), i);
  EXPECT_EQ(e.register_font_group(-1, -1, -1, -1, -1, -1, true), -9876);
  EXPECT_EQ(e.font_group_index(11), 11);
  EXPECT_TRUE(Violations().empty());
}

// The appearance location: position buttons 101..109, offsets 110 and 111,
// the off switch 112; forwarded events noted.
class LocationFixtureDialog : public FixtureDialog {
 public:
  std::vector<int64_t> forwarded;
  // The nine buttons carry the numbers 1 to 9 as their text, and their ids are those numbers plus
  // 100. Position 5 is therefore button 105, which is what the expected values below refer to.
  void on_layout_created() override {
    for (int32_t id = 101; id <= 109; ++id) add_radio_button(id, TXString(std::to_string(id - 100).c_str()));
    add_edit_text(110, 12);
    add_edit_text(111, 12);
    add_check_box(112);
  }
  // Keeps the value given at registration, which is the part a caller can choose. The values are
  // compared in the order of the user's actions.
  void on_forwarded_event(kx_dlg_event&, int64_t value) override { forwarded.push_back(value); }
};

TEST_F(KXLayoutDialogTest, AnAppearanceLocationShowsItsPositionAndOffsetsAndReadsTheEdits) {
  // The offsets apply only while the switch is off in the sense of `no_position`. Where it is set
  // the fields are greyed and empty; once the user clears it they are enabled and the stored 0
  // counts. An undefined offset also leaves its field empty and is read back as -9876.
  struct Case {
    const char* what;
    int16_t kind;
    bool off;
    double x, y;
    const char* steps;
    int32_t buttonOn;  // after set-up
    bool fieldsEnabled;  // at the end
    int16_t readKind;
    bool readOff;
    double readX, readY;
    bool changed;
  } cases[] = {
      {"offsets off", 5, true, 0, 0, "ok", 105, false, 5, true, 0, 0, false},
      {"offsets on", 3, false, 120, -40, "ok", 103, true, 3, false, 120, -40, false},
      {"the user moves it", 3, false, 120, -40, "click 107; set 110 250; ok", 103, true, 7, false, 250, -40, true},
      {"the user switches the offsets on", 5, true, 0, 0, "click 112; ok", 105, true, 5, false, 0, 0, true},
      {"an undefined offset", 9, false, -9876, 10, "ok", 109, true, 9, false, -9876, 10, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LocationFixtureDialog d;
    d.set_definition(FixtureDefinition("KXFixtureLocationHelpID"));
    int32_t on = -1;
    std::string xText = "?";
    d.atSetup = [&](FixtureDialog& f) {
      ASSERT_EQ(f.register_location_group({101, 102, 103, 104, 105, 106, 107, 108, 109}, 110, 111, 112), 0);
      erscheinungsort v;
      v.kind = c.kind;
      v.no_position = c.off;
      v.x = c.x;
      v.y = c.y;
      f.set_location_group(0, v);
      // The position buttons are registered as an ordinary radio group, and the location group
      // keeps that group's index. The same query as for any radio group thus tells which button is
      // on.
      on = f.get_radio_group_selection(f.location_group_at(0)->range_slot);
      TXString t;
      kx_dlg_get_item_text(gHostCallBack, f.dialog_id(), 110, t);
      xText = t.GetStdString();
    };
    erscheinungsort read;
    bool changed = false;
    std::vector<UIStep> steps;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(c.steps, steps));
    steps.insert(steps.end() - 1, Call([&](UIDialog&) {
                   kx_lm_dlg* top = kx_lm_dlg::kx_current_dialog();
                   ASSERT_NE(top, nullptr);
                   top->get_location_group(0, read);
                   // Becomes true with the first change by the user. Showing the values during
                   // set-up does not count, so a dialog closed without an edit reports no change.
                   changed = top->location_group_at(0)->changed != 0;
                 }));
    Script(steps);
    EXPECT_EQ(d.run(), 1);
    EXPECT_EQ(on, c.buttonOn);
    EXPECT_EQ(xText.empty(), c.off || c.x == -9876) << xText;
    EXPECT_EQ(read.kind, c.readKind);
    EXPECT_EQ(read.no_position, c.readOff);
    EXPECT_NEAR(read.x, c.readX, 1e-9);
    EXPECT_NEAR(read.y, c.readY, 1e-9);
    EXPECT_EQ(changed, c.changed);
    ASSERT_NE(UI().Last()->Find(110), nullptr);
    EXPECT_EQ(UI().Last()->Find(110)->enabled, c.fieldsEnabled);
    EXPECT_EQ(UI().Last()->Find(111)->enabled, c.fieldsEnabled);
  }
  // Two groups at most; a disabled group copies nothing out.
  FixtureDialog f;
  const std::array<int32_t, 9> none = {-1, -1, -1, -1, -1, -1, -1, -1, -1};
  EXPECT_EQ(f.register_location_group(none, -1, -1, -1), 0);
  // Without buttons there is nothing to switch, and no radio group is used up for it. The location
  // group itself is still accepted, and two of them fill the table.
  EXPECT_EQ(f.location_group_at(0)->range_slot, -1) << "no buttons, no radio group";
  EXPECT_EQ(f.register_location_group(none, -1, -1, -1), 1);
  EXPECT_EQ(f.register_location_group(none, -1, -1, -1), -9876);
  EXPECT_EQ(f.find_location_group(2), -1);
  f.location_group_at(0)->enabled = false;
  erscheinungsort kept;
  kept.kind = 2;
  f.get_location_group(0, kept);
  EXPECT_EQ(kept.kind, 2);
  EXPECT_TRUE(Violations().empty());
}

TEST_F(KXLayoutDialogTest, AForwardedItemReachesTheDialogWithTheCallersValue) {
  LocationFixtureDialog d;
  d.set_definition(FixtureDefinition("KXFixtureForwardHelpID"));
  d.atSetup = [&](FixtureDialog& f) {
    kx_forward_entry e;
    e.item = kName;
    // The value needs more than 32 bits, so a path that narrowed it anywhere would deliver 0
    // instead.
    e.value = int64_t(1) << 40;
    EXPECT_EQ(f.register_forward_entry(e), 0);
    // The entry for kName keeps its first value, and the 7 is used only for the second item. The
    // script also changes item 5, which is not registered, and the list of two values shows that
    // it was not forwarded.
    e.value = 7;
    EXPECT_EQ(f.register_forward_entry(e), 0) << "the same item keeps its entry";
    e.item = kCheck;
    EXPECT_EQ(f.register_forward_entry(e), 1);
    EXPECT_EQ(f.find_forward_entry(1), 1);
    EXPECT_EQ(f.find_forward_entry(-1), -1);
  };
  Script("set 4 abc; click 11; set 5 3; ok");
  EXPECT_EQ(d.run(), 1);
  EXPECT_EQ(d.forwarded, (std::vector<int64_t>{int64_t(1) << 40, 7}));
  FixtureDialog f;
  for (int32_t i = 0; i < 12; ++i) {
    kx_forward_entry e;
    e.item = 100 + i;
    EXPECT_EQ(f.register_forward_entry(e), i);
  }
  kx_forward_entry more;
  more.item = 200;
  EXPECT_EQ(f.register_forward_entry(more), -9876);
  EXPECT_EQ(f.forward_entry_at(12), nullptr);
  EXPECT_TRUE(Violations().empty());
}

// Numbering groups on the fixture's text field 4 and integer field 5.
TEST_F(KXLayoutDialogTest, ANumberingGroupShowsItsStartAndKeepsItWhenAFieldDoesNotRead) {
  // The start is a text that can be digits or letters, and the second number is the step. The
  // zeros of "007" are part of it and come back. "a1" and -2 cannot be read: the old value stays
  // and the matching flag is raised, while the other field is still read.
  struct Case {
    const char* what;
    const char* start;
    int32_t second;
    const char* steps;
    const char* shownText, *shownNumber;
    const char* readStart;
    int32_t readSecond;
    bool badText, badNumber;
  } cases[] = {
      {"digits with zeros", "007", 2, "ok", "007", "2", "007", 2, false, false},
      {"letters typed", "1", 1, "set 4 C; set 5 3; ok", "1", "1", "C", 3, false, false},
      {"a text that does not parse", "1", 1, "set 4 \"a1\"; ok", "1", "1", "1", 1, true, false},
      {"a negative number", "b", 1, "set 5 -2; ok", "b", "1", "b", 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FixtureDialog d;
    d.set_definition(FixtureDefinition("KXFixtureNumberingHelpID"));
    std::string text, number;
    d.atSetup = [&](FixtureDialog& f) {
      ASSERT_EQ(f.register_numbering_group(kName, kCount), 0);
      kx_nummerierung v;
      // The text has to be parsed into a start before the step is set. The assertion keeps a start
      // that does not parse from reaching the dialog.
      ASSERT_TRUE(v.set_from_text(TXString(c.start)));
      v.set_step(c.second);
      f.set_numbering_group(0, v);
      TXString t;
      kx_dlg_get_item_text(gHostCallBack, f.dialog_id(), kName, t);
      text = t.GetStdString();
      kx_dlg_get_item_text(gHostCallBack, f.dialog_id(), kCount, t);
      number = t.GetStdString();
    };
    kx_nummerierung read;
    bool badText = false, badNumber = false;
    std::vector<UIStep> steps;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(c.steps, steps));
    steps.insert(steps.end() - 1, Call([&](UIDialog&) {
                   // The checked form also reports which of the two fields could not be read. The
                   // value alone would not show it, since a field that fails keeps its earlier
                   // content.
                   kx_lm_dlg::kx_current_dialog()->get_numbering_group_checked(0, read, badText, badNumber);
                 }));
    Script(steps);
    EXPECT_EQ(d.run(), 1);
    EXPECT_EQ(text, c.shownText);
    EXPECT_EQ(number, c.shownNumber);
    TXString start;
    read.format(start);
    EXPECT_EQ(start.GetStdString(), c.readStart);
    EXPECT_EQ(read.get_step(), c.readSecond);
    EXPECT_EQ(badText, c.badText);
    EXPECT_EQ(badNumber, c.badNumber);
  }
  // Twelve groups, no negative ids; a disabled group copies nothing out.
  FixtureDialog f;
  EXPECT_EQ(f.register_numbering_group(-1, 2), -9876);
  // Numbering groups are known by their position, so the same two ids can be registered again and
  // again. Id 0 is accepted here, and only a negative one is refused.
  for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(f.register_numbering_group(0, 0), i);
  EXPECT_EQ(f.register_numbering_group(0, 0), -9876);
  f.numbering_group_at(0)->enabled = 0;
  kx_nummerierung kept;
  kept.set_step(44);
  f.get_numbering_group(0, kept);
  EXPECT_EQ(kept.get_step(), 44);
  EXPECT_TRUE(Violations().empty());
}

// The text-colour group: type pull-down 60, pattern 61, foreground 62,
// background 63 and text colour 64, the label 66, the group's own box 67.
class TextColorFixtureDialog : public FixtureDialog {
 public:
  void on_layout_created() override {
    add_pull_down(60, 20);
    JD_CreatePatternPopup(gHostCallBack, dialog_id(), 61);
    for (int32_t id : {62, 63, 64}) JD_CreateColorPopup(gHostCallBack, dialog_id(), id, 8);
    add_static_text(66, TXString("Background"), 20);
    add_check_box(67);
  }
};

TEST_F(KXLayoutDialogTest, ATextColourGroupShowsTheControlsOfItsBackgroundTypeAndKeepsThePattern) {
  // The pattern number decides the type shown: 0 is none, 1 solid, anything else a pattern.
  // Switching to the pattern type brings back the earlier pattern 7, or 3 if there was none. With
  // by-class possible the type list has one entry more.
  struct Case {
    const char* what;
    int32_t pattern;
    bool classPossible;
    const char* steps;
    int32_t typeShown;  // selected type entry at the end
    int32_t readPattern;
    int16_t readText;
    bool patternShown, backShown;
    size_t typeEntries;
  } cases[] = {
      {"no background", 0, false, "ok", 0, 0, 3, false, false, 3},
      {"solid", 1, false, "ok", 1, 1, 3, false, true, 3},
      {"a pattern", 7, true, "ok", 2, 7, 3, true, true, 4},
      {"the pattern type without an earlier pattern", 0, false, "select 60 2; ok", 2, 3, 3, true, true, 3},
      {"back to the pattern kept", 7, false, "select 60 0; select 60 2; ok", 2, 7, 3, true, true, 3},
      {"a solid pattern picked", 5, false, "select 61 1; ok", 1, 1, 3, false, true, 3},
      {"the text colour picked", 0, false, "select 64 12; ok", 0, 0, 12, false, false, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TextColorFixtureDialog d;
    d.set_definition(FixtureDefinition("KXFixtureTextColourHelpID"));
    d.atSetup = [&](FixtureDialog& f) {
      // No class pop-up is given, so the group stands by itself. The box 67 is its own switch, and
      // the label 66 belongs to the background.
      const int32_t key = f.register_text_color_group_short(67, -1, -1, -1, 60, -1, 61, 66, 62, 63, -1, 64, 0);
      ASSERT_EQ(key, 0);
      klassenkram14 klasse;
      musterkram14 background;
      background.muster = c.pattern;
      background.set_class_possible(c.classPossible);
      background.set_by_class(false);
      background.set_used(true);
      farbkram14 text, colours;
      text.FC = 3;
      colours.FC = 5;
      colours.BC = 6;
      f.set_text_color_group(key, klasse, background, text, colours);
    };
    klassenkram14 klasse;
    musterkram14 background;
    farbkram14 text, colours;
    int32_t typeShown = -2;
    bool patternShown = false, backShown = false;
    std::vector<UIStep> steps;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(c.steps, steps));
    steps.insert(steps.end() - 1, Call([&](UIDialog& dlg) {
                   kx_lm_dlg* top = kx_lm_dlg::kx_current_dialog();
                   ASSERT_NE(top, nullptr);
                   JD_GetSelectedChoiceIndex(gHostCallBack, top->dialog_id(), 60, &typeShown);
                   // A control that does not apply is hidden and not just greyed: with a solid
                   // background the pattern pop-up goes and the background colour stays.
                   patternShown = dlg.Find(61) && dlg.Find(61)->visible;
                   backShown = dlg.Find(63) && dlg.Find(63)->visible;
                   top->get_text_color_group(0, klasse, background, text, colours);
                 }));
    Script(steps);
    EXPECT_EQ(d.run(), 1);
    EXPECT_EQ(typeShown, c.typeShown);
    EXPECT_EQ(background.muster, c.readPattern);
    EXPECT_EQ(text.FC, c.readText);
    EXPECT_EQ(patternShown, c.patternShown);
    EXPECT_EQ(backShown, c.backShown);
    EXPECT_TRUE(UI().Last()->Find(64)->visible) << "the text colour is always shown";
    EXPECT_EQ(Choices(UI().Last(), 60).size(), c.typeEntries);
  }
  FixtureDialog f;
  const auto none = [&] {
    return f.register_text_color_group_short(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 0);
  };
  // Twelve groups without controls can be registered. Their keys are positions, and a negative
  // position finds nothing.
  for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(none(), i);
  EXPECT_EQ(none(), -9876);
  EXPECT_EQ(f.find_text_color_group(-1), -1);
  EXPECT_TRUE(Violations().empty());
}

// The line group: line-kind pull-down 60, line pop-up 61, colour 62 and the
// group's own box 67.
// The line pop-up is of the kind the group's mode works with: a weight pop-up
// in weight mode, a style pop-up in style mode, else a line-attribute pop-up.
class LineFixtureDialog : public FixtureDialog {
 public:
  // Has to be set before the dialog runs, because it decides during the layout which kind of
  // pop-up is created. The same number is later given to the group, and the two have to agree.
  int32_t modes = 0;
  void on_layout_created() override {
    add_pull_down(60, 20);
    if (modes & (1 << 7))
      JD_CreateLineWeightPopup(gHostCallBack, dialog_id(), 61);
    else if (modes & (1 << 6))
      JD_CreateLineStylePopup(gHostCallBack, dialog_id(), 61);
    else
      JD_CreateLineAttributePopup(gHostCallBack, dialog_id(), 61);
    JD_CreateColorPopup(gHostCallBack, dialog_id(), 62, 8);
    add_check_box(67);
  }
};

TEST_F(KXLayoutDialogTest, ALineGroupOffersTheKindsItsModeShowsAndIsReadOnlyWhileSwitchedOn) {
  // Weight mode offers no dashed line and style mode no entry for none. In style mode a pen
  // without a line is therefore shown and read back as solid. Choosing "none" in attributes mode
  // hides the line pop-up.
  struct Case {
    const char* what;
    int32_t modes;
    int kind;  // 1 none, 2 solid
    const char* steps;
    bool switchOff;  // untick the box, then change the colour behind the group's back
    std::vector<std::string> entries;
    int readKind;
    bool lineShown;
    int16_t readColour;
  } cases[] = {
      {"attributes mode", 0, 2, "ok", false, {"none", "solid", "dashed", "by class"}, 2, true, 5},
      {"weight mode", 1 << 7, 2, "ok", false, {"none", "solid", "by class"}, 2, true, 5},
      {"style mode stores no line as solid", 1 << 6, 1, "ok", false, {"solid", "dashed", "by class"}, 2, true, 5},
      {"no line chosen hides the pen", 0, 2, "select 60 0; ok", false, {"none", "solid", "dashed", "by class"}, 1, false, 5},
      {"a colour picked", 0, 2, "select 62 9; ok", false, {"none", "solid", "dashed", "by class"}, 2, true, 9},
      {"switched off: the stored values", 0, 2, "ok", true, {"none", "solid", "dashed", "by class"}, 2, true, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LineFixtureDialog d;
    d.modes = c.modes;
    d.set_definition(FixtureDefinition());
    d.atSetup = [&](FixtureDialog& f) {
      const int32_t key = f.register_line_group(67, -1, -1, 60, -1, 61, -1, 62, -1, -1, -1, -1, -1, -1, false);
      ASSERT_EQ(key, 0);
      // The mode comes before the pen, because it decides which kinds of line can be shown. Set
      // afterwards, the pen would already have been placed in the wrong list.
      if (c.modes) f.set_line_group_modes(key, c.modes);
      standardcluster14 pen;
      pen.set_all_used(true);
      pen.farbe.FC = 5;
      pen.set_line_menu_position(gHostCallBack, c.kind, true);
      f.set_line_group_pen(key, pen);
    };
    standardcluster14 read;
    read.farbe.FC = -1;
    bool lineShown = false, lineEnabled = true;
    std::vector<UIStep> steps;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(c.steps, steps));
    steps.insert(steps.end() - 1, Call([&](UIDialog& dlg) {
                   kx_lm_dlg* top = kx_lm_dlg::kx_current_dialog();
                   ASSERT_NE(top, nullptr);
                   if (c.switchOff) {
                     kx_dlg_event e;
                     e.item = 67;
                     // A box changed from code sends no event, so the event is made and handed to
                     // the group directly. The group then stores what its controls show and stops
                     // listening to them.
                     top->set_item_bool(67, false);
                     top->on_line_group_event(e);
                     EXPECT_TRUE(e.handled);
                     // Changed at the host behind the group's back. With the group switched off
                     // the read still has to give the stored 5, and an 11 would mean that the
                     // control had been read.
                     JD_SetColorChoice(gHostCallBack, top->dialog_id(), 62, 11);
                   }
                   lineShown = dlg.Find(61) && dlg.Find(61)->visible;
                   lineEnabled = dlg.Find(61) && dlg.Find(61)->enabled;
                   top->get_line_group_pen(0, read);
                 }));
    Script(steps);
    EXPECT_EQ(d.run(), 1);
    EXPECT_EQ(Choices(UI().Last(), 60), c.entries);
    EXPECT_EQ(read.get_line_menu_position(gHostCallBack), c.readKind);
    EXPECT_EQ(lineShown, c.lineShown);
    EXPECT_EQ(lineEnabled, !c.switchOff);
    EXPECT_EQ(read.farbe.FC, c.readColour);
  }
  // Twelve groups; unknown keys read nothing.
  FixtureDialog f;
  // The keys are positions from 0 to 11. A getter with an unknown key, such as 40, returns without
  // touching the caller's pen.
  for (int32_t i = 0; i < 12; ++i)
    EXPECT_EQ(f.register_line_group(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, false), i);
  EXPECT_EQ(f.register_line_group(-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, false), -9876);
  EXPECT_EQ(f.find_line_group(-1), -1);
  EXPECT_EQ(f.find_line_group(12), -1);
  standardcluster14 untouched;
  untouched.farbe.FC = 77;
  f.get_line_group_pen(40, untouched);
  EXPECT_EQ(untouched.farbe.FC, 77);
  EXPECT_TRUE(Violations().empty());
}


// The fill group: fill style 60, pattern 61, solid colour 62, foreground 63,
// background 64, hatch list 65, gradient/tile list 66 with its edit button
// 67, image list 68 with 69, texture type 71 and list 72, the pane control
// 73 (panes 80 to 85), info text 75, edit hatch 76, the option box 77.
class FillFixtureDialog : public FixtureDialog {
 public:
  void on_layout_created() override {
    add_pull_down(60, 20);
    JD_CreatePatternPopup(gHostCallBack, dialog_id(), 61);
    for (int32_t id : {62, 63, 64}) JD_CreateColorPopup(gHostCallBack, dialog_id(), id, 8);
    for (int32_t id : {65, 66, 68, 72}) gSDK->CreateThumbnailPopup(dialog_id(), id, 0);
    for (int32_t id : {67, 69, 76}) add_push_button(id, TXString("Edit"));
    add_pull_down(71, 20);
    add_swap_control(73);
    // Each pane is first made as a group and then joined to the pane control. The panes count from
    // 0 in this order, and the expected pane numbers refer to it.
    for (int32_t p = 80; p <= 85; ++p) {
      add_group_box(p, false, false);
      add_swap_pane(73, p);
    }
    add_static_text(75, TXString("Gradient"), 20);
    add_check_box(77);
  }
};

// The places in this array have fixed meanings, and the dialog's group reads them by position. The
// order is not that of the ids, as 62 comes before 61, and -1 marks the places for which the
// fixture has no control.
constexpr std::array<int32_t, 18> kFillItems = {60, 62, 61, 63, 64, 65, 66, 67, 68, 69, -1, 71, 72, 73, -1, 75, 76, 77};

class KXFillGroupTest : public KXLayoutDialogTest {
 protected:
  // The default content: hatches (one the document has, one named "-"),
  // gradients, tiles and textures; the document has two hatches.
  void SetUp() override {
    // Each row writes one library file: the type of the resources, the folder in which the host
    // looks for them, and their names. The name "-" would look like a separator and has to be left
    // out of the lists.
    struct Kind {
      int16_t type;
      int32_t folder;
      std::vector<const char16_t*> names;
    } kinds[] = {{66, 105, {u"Brick", u"Used", u"-", u"Hatch 9"}},
                 {120, 103, {u"Sky", u"Dawn"}},
                 {108, 163, {u"Tile A"}},
                 {97, 100, {u"Oak"}}};
    for (const Kind& k : kinds) {
      ydhost::Document library;
      for (const char16_t* n : k.names) library.NewResource(k.type, n);
      fs::create_directories(Standard(k.folder, false));
      std::string error;
      ASSERT_TRUE(ydhost::WriteLibraryFile(Standard(k.folder, false) / "Content.ydl", library, error)) << error;
    }
    // One of the two also exists in the library. It may be listed only once, among the document's
    // own.
    host.Doc().NewResource(66, u"Used");
    host.Doc().NewResource(66, u"Aardvark");
  }
  // What an image pop-up lists ("--label" for a label).
  static std::vector<std::string> Rows(const ydhost::UIDialog* d, int32_t item) {
    // Labels are written with "--" in front, so the expected lists show both the order and where
    // the default content begins.
    std::vector<std::string> out;
    if (const ydhost::UIControl* c = d ? d->Find(item) : nullptr)
      for (const auto& r : c->imageRows) out.push_back((r.separator ? "--" : "") + ydhost::ToUtf8(r.text));
    return out;
  }
};

TEST_F(KXFillGroupTest, EachFillKindShowsItsPaneAndListAndReadsItsSlotBack) {
  using Rows_ = std::vector<std::string>;
  // Rows count from 1 and the label takes a number too, so "Brick" behind two hatches and the
  // label is number 4. Patterns 0 and 1 do not stay patterns but turn the fill into none or solid.
  struct Case {
    const char* what;
    int32_t type;    // fill type set (4 pattern, 1 hatch, ...)
    int32_t muster;  // pattern index
    const char* name;
    bool classPossible;
    const char* steps;
    int32_t styleShown, pane;
    int32_t readType, readMuster;
    const char* readName;
    int16_t readBack;  // second colour read
    int32_t listItem;
    Rows_ rows;
    int16_t selected;
    size_t styleEntries;
  } cases[] = {
      {"no fill", 4, 0, "", false, "ok", 0, 0, 4, 0, "", 6, 65, {}, 0, 7},
      {"solid", 4, 1, "", true, "select 62 9; ok", 1, 1, 4, 1, "", 9, 65, {}, 0, 8},
      {"a pattern", 4, 7, "", false, "ok", 2, 2, 4, 7, "", 6, 65, {}, 0, 7},
      {"pattern 1 picked turns the fill solid with colour B", 4, 7, "", false, "select 61 1; ok", 1, 1, 4, 1, "", 6,
       65, {}, 0, 7},
      {"pattern 0 picked turns the fill to none", 4, 7, "", false, "select 61 0; ok", 0, 0, 4, 0, "", 6, 65, {}, 0,
       7},
      {"a library hatch: the document's first, then the default content behind its label", 1, 0, "Brick", false,
       "ok", 3, 3, 1, 0, "Brick", 6, 65, {"Aardvark", "Used", "--default", "Brick", "Hatch 9"}, 4, 7},
      // Reading imported "Brick": from now on the document lists it.
      {"a document hatch picked", 1, 0, "Brick", false, "select 65 3; ok", 3, 3, 1, 0, "Used", 6, 65,
       {"Aardvark", "Brick", "Used", "--default", "Hatch 9"}, 3, 7},
      {"the label picked names nothing", 1, 0, "Brick", false, "select 65 4; ok", 3, 3, 1, 0, "", 6, 65,
       {"Aardvark", "Brick", "Used", "--default", "Hatch 9"}, 4, 7},
      {"gradients without document ones have no label", 3, 0, "Dawn", false, "ok", 5, 4, 3, 0, "Dawn", 6, 66,
       {"Sky", "Dawn"}, 2, 7},
      {"from gradient to tile the shared list is refilled", 3, 0, "Dawn", false, "select 60 4; select 66 1; ok", 4,
       4, 5, 0, "Tile A", 6, 66, {"Tile A"}, 1, 7},
      {"and back to the gradients, the imported one first", 3, 0, "Dawn", false,
       "select 60 4; select 60 5; select 66 3; ok", 5, 4, 3, 0, "Sky", 6, 66, {"Dawn", "--default", "Sky"}, 3, 7},
  };
  // The cases share one document, and their order matters. Reading a library hatch imports it, so
  // from the second hatch case on "Brick" stands among the document's own. The same holds for
  // "Dawn" in the last gradient case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillFixtureDialog d;
    d.set_definition(FixtureDefinition("KXFixtureFillHelpID"));
    d.atSetup = [&](FixtureDialog& f) {
      ASSERT_EQ(f.register_fill_group(kFillItems), 0);
      musterkram14 fill;
      fill.fuellart = c.type;
      fill.muster = c.muster;
      fill.set_name(TXString(c.name));
      fill.set_class_possible(c.classPossible);
      fill.set_by_class(false);
      farbkram14 colours;
      colours.FC = 5;
      colours.BC = 6;
      // The first and last places are for the class and the shadow side of the group and are not
      // given here; a null leaves that part as it is.
      f.set_fill_group_values(0, nullptr, &fill, &colours, nullptr);
    };
    musterkram14 read;
    farbkram14 colours;
    int32_t styleShown = -2;
    int32_t pane = -1;
    Rows_ rows;
    int16_t selected = -1;
    std::vector<UIStep> steps;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(c.steps, steps));
    steps.insert(steps.end() - 1, Call([&](UIDialog& dlg) {
                   kx_lm_dlg* top = kx_lm_dlg::kx_current_dialog();
                   ASSERT_NE(top, nullptr);
                   JD_GetSelectedChoiceIndex(gHostCallBack, top->dialog_id(), 60, &styleShown);
                   // The pane is read from the host's control, so the test sees what the user
                   // would see and not what the group has noted. Tiles and gradients share pane 4
                   // and list 66.
                   pane = dlg.Find(73)->selectedPane;
                   rows = Rows(&dlg, c.listItem);
                   selected = dlg.Find(c.listItem)->imageSelected;
                   top->get_fill_group(0, nullptr, &read, &colours, nullptr);
                 }));
    Script(steps);
    EXPECT_EQ(d.run(), 1);
    EXPECT_EQ(styleShown, c.styleShown);
    EXPECT_EQ(pane, c.pane);
    EXPECT_EQ(read.fuellart, c.readType);
    // The pattern number has a meaning only for a fill of type 4. For the others the name
    // identifies the content, and the number is not compared.
    if (c.readType == 4) EXPECT_EQ(read.muster, c.readMuster);
    EXPECT_EQ(Utf8(read.schraffurname), c.readName);
    // The solid colour is kept in the second colour of the pair, so picking 9 in the solid pop-up
    // is read there while the first stays as it was.
    EXPECT_EQ(colours.BC, c.readBack);
    EXPECT_EQ(rows, c.rows);
    EXPECT_EQ(selected, c.selected);
    EXPECT_EQ(Choices(UI().Last(), 60).size(), c.styleEntries);
    // Reading a fill that uses a library resource brings it into the document.
    if (*c.readName) EXPECT_NE(gSDK->GetNamedObject(TXString(c.readName)), nullptr);
  }
  EXPECT_TRUE(Violations().empty());
}

// The document's hatches are found in its containers too: one kept in a
// symbol folder is listed with the others, by name.
TEST_F(KXFillGroupTest, AHatchKeptInASymbolFolderIsListedWithTheDocumentsOwn) {
  KDObjectHandle folder = gSDK->CreateSymbolFolder(TXString("Nest"));
  ASSERT_NE(folder, nullptr);
  host.Doc().NewResource(66, u"Nested");
  KDObjectHandle nested = gSDK->GetNamedObject(TXString("Nested"));
  ASSERT_NE(nested, nullptr);
  // Moves the hatch from the document's list into the folder. It can then be found only by going
  // into the containers, and it still has to be sorted in between "Aardvark" and "Used".
  gSDK->AddObjectToContainer(nested, folder);
  FillFixtureDialog d;
  d.set_definition(FixtureDefinition("KXFixtureFillHelpID"));
  d.atSetup = [&](FixtureDialog& f) {
    ASSERT_EQ(f.register_fill_group(kFillItems), 0);
    musterkram14 fill;
    fill.fuellart = 1;
    fill.set_name(TXString("Used"));
    fill.set_by_class(false);
    farbkram14 colours;
    f.set_fill_group_values(0, nullptr, &fill, &colours, nullptr);
  };
  std::vector<std::string> rows;
  Script({Call([&](UIDialog& dlg) { rows = Rows(&dlg, 65); }), Step("ok")});
  EXPECT_EQ(d.run(), 1);
  // "Brick" stands behind the label here, as nothing has imported it in this document. The script
  // only looks at the list and closes, without asking the group for its fill.
  EXPECT_EQ(rows, (std::vector<std::string>{"Aardvark", "Nested", "Used", "--default", "Brick", "Hatch 9"}));
  EXPECT_TRUE(Violations().empty());
}

// The colours of a patterned fill: a foreground or background pick is read
// into its own slot, and when it turns "by class" on or off the other colour
// item follows; a plain pattern picked in the pattern pop-up makes the fill
// solid in one of the pop-up's own colours (pattern 1 its second, pattern 2
// its first), whatever the slot held. A colour of -1 is not compared. The
// user's pick of the class entry is the host's class choice of the item,
// set before the pick's event.
TEST_F(KXFillGroupTest, ColourPicksAndPlainPatternsSetTheirColours) {
  // In the rows for patterns 1 and 2 the pop-up has the colours 8 and 9, while the group holds 5
  // and 6. Reading 9 or 8 afterwards shows that the colour was taken from the pop-up and not from
  // the group.
  struct Case {
    const char* what;
    const char* steps;
    int16_t popupFirst, popupSecond;
    int16_t readFore, readBack;
    int32_t classItem;  // the item whose class entry is picked, or 0
    bool foreByClass, backByClass;
  } cases[] = {
      {"foreground picked", "select 63 11; ok", 5, 6, 11, 6, 0, false, false},
      {"background picked", "select 64 12; ok", 5, 6, 5, 12, 0, false, false},
      {"foreground by class: the background follows", "select 63 11; ok", 5, 6, -1, -1, 63, true, true},
      {"background by class: the foreground follows", "select 64 12; ok", 5, 6, -1, -1, 64, true, true},
      {"pattern 1: the pop-up's second colour", "select 61 1; ok", 8, 9, 5, 9, 0, false, false},
      {"pattern 2: the pop-up's first colour", "select 61 2; ok", 8, 9, 5, 8, 0, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FillFixtureDialog d;
    d.set_definition(FixtureDefinition("KXFixtureFillHelpID"));
    d.atSetup = [&](FixtureDialog& f) {
      ASSERT_EQ(f.register_fill_group(kFillItems), 0);
      musterkram14 fill;
      fill.fuellart = 4;
      fill.muster = 7;
      fill.set_by_class(false);
      farbkram14 colours;
      colours.FC = 5;
      colours.BC = 6;
      f.set_fill_group_values(0, nullptr, &fill, &colours, nullptr);
    };
    musterkram14 read;
    farbkram14 colours;
    std::vector<UIStep> steps;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(c.steps, steps));
    // This step goes to the front, before the user's pick, so the pop-up's colours and the class
    // entry are already in place when the event arrives. The reading step goes before the OK as
    // usual.
    steps.insert(steps.begin(), Call([&](UIDialog&) {
                   kx_lm_dlg* top = kx_lm_dlg::kx_current_dialog();
                   ASSERT_NE(top, nullptr);
                   JD_SetPatternChoice(gHostCallBack, top->dialog_id(), 61, 7, c.popupFirst, c.popupSecond);
                   if (c.classItem) gSDK->SelectClassChoice(top->dialog_id(), c.classItem, true);
                 }));
    bool foreByClass = false, backByClass = false;
    steps.insert(steps.end() - 1, Call([&](UIDialog&) {
                   kx_lm_dlg* top = kx_lm_dlg::kx_current_dialog();
                   // The class choice of both items is asked from the host. Only one of them was
                   // picked, so finding both on shows that the group has carried the choice over.
                   foreByClass = gSDK->IsClassChoiceSelected(top->dialog_id(), 63);
                   backByClass = gSDK->IsClassChoiceSelected(top->dialog_id(), 64);
                   top->get_fill_group(0, nullptr, &read, &colours, nullptr);
                 }));
    Script(steps);
    EXPECT_EQ(d.run(), 1);
    EXPECT_EQ(read.fuellart, 4);
    // When a colour follows the class, its number depends on the class and is not the subject
    // here. Such rows carry -1, and the comparison is left out.
    if (c.readFore >= 0) EXPECT_EQ(colours.FC, c.readFore);
    if (c.readBack >= 0) EXPECT_EQ(colours.BC, c.readBack);
    EXPECT_EQ(foreByClass, c.foreByClass);
    EXPECT_EQ(backByClass, c.backByClass);
  }
  EXPECT_TRUE(Violations().empty());
}

// The info item, the shared gradient/tile list and its edit button take
// the tile help texts of the library's table for tiles and the dialog's own
// for gradients; a text the dialog's table lacks shows as no help, not as
// the loader's not-found text.
TEST_F(KXFillGroupTest, TheSharedListsHelpTextsFollowTheKind) {
  // The three texts are those of the information item, the shared list and its edit button, in
  // this order. They are fetched from the library's table, so the test does not repeat their
  // wording.
  TXString tile[3];
  for (int k = 0; k < 3; ++k)
    kx_get_string_nr(gHostCallBack, tile[k],
                     TXString("RUZovededIzedodizu1/Strings/14544 kKXUniversalLibraryMiscStrings.ydstrings"),
                     int16_t(53 + k));
  // Both kinds use the same three controls, so each change of kind has to replace the help texts.
  // The dialog's own table has none for gradients, and the expected result is an empty help.
  struct Case {
    int32_t type;
    const char* name;
    std::vector<std::string> help;  // of items 75, 66, 67
  } cases[] = {
      {5, "Tile A", {Utf8(tile[0]), Utf8(tile[1]), Utf8(tile[2])}},
      {3, "Dawn", {"", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    FillFixtureDialog d;
    d.set_definition(FixtureDefinition("KXFixtureFillHelpID"));
    d.atSetup = [&](FixtureDialog& f) {
      ASSERT_EQ(f.register_fill_group(kFillItems), 0);
      musterkram14 fill;
      fill.fuellart = c.type;
      fill.set_name(TXString(c.name));
      f.set_fill_group_values(0, nullptr, &fill, nullptr, nullptr);
    };
    std::vector<std::string> help;
    Script({Call([&](UIDialog& dlg) {
              for (int32_t item : {75, 66, 67})
                help.push_back(dlg.Find(item) ? ydhost::ToUtf8(dlg.Find(item)->help) : "?");
            }),
            Step("ok")});
    EXPECT_EQ(d.run(), 1);
    EXPECT_EQ(help, c.help);
  }
}

TEST_F(KXFillGroupTest, TheEditButtonsOpenTheParameterDialogOfTheirKindOnly) {
  std::ostringstream out;
  // The parameter dialogs belong to the core library. It is loaded once, and the session is used
  // to queue their answers and to ask which of them were called.
  ydhost::Session session(host, out, YD_PLUGIN_DIR, YD_BINARY_DIR);
  ASSERT_EQ(session.RunLine("load kxcore"), 0) << out.str();
  // The answer moves the placement (x of the record's gradient part);
  // a cancelled dialog leaves the slot as it was.
  struct Case {
    int32_t type;
    const char* name;
    const char* steps;
    const char* routine;  // null: no dialog
    bool confirm;
    double readX;
  } cases[] = {
      {3, "Dawn", "click 67; ok", "KX_GradientDialog14", true, 250},
      {5, "Tile A", "click 67; ok", "KX_TileDialog", true, 250},
      {5, "Tile A", "click 67; ok", "KX_TileDialog", false, 0},
      {1, "Brick", "click 76; ok", "KX_HatchDialog", true, 250},
      {2, "", "click 69; ok", "KX_ImageDialog14", true, 250},
      {4, "", "click 67; ok", nullptr, false, 0},
      {4, "", "click 76; ok", "KX_HatchDialog", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps + std::string(" ") + std::to_string(c.type));
    // The library's record of calls and the collected output are emptied for each case. The search
    // below covers the whole output and would otherwise find the dialogs of earlier cases.
    ASSERT_EQ(session.RunLine("kxcore-calls clear"), 0);
    out.str("");
    FillFixtureDialog d;
    d.set_definition(FixtureDefinition("KXFixtureFillHelpID"));
    d.atSetup = [&](FixtureDialog& f) {
      f.register_fill_group(kFillItems);
      musterkram14 fill;
      fill.fuellart = c.type;
      fill.muster = 7;
      fill.set_name(TXString(c.name));
      f.set_fill_group_values(0, nullptr, &fill, nullptr, nullptr);
    };
    if (c.routine)
      ASSERT_EQ(session.RunLine(std::string("kxcore-answer ") + c.routine + (c.confirm ? " yes" : " no") +
                                " real@96=250"),
                0)
          << session.lastError;
    musterkram14 read;
    std::vector<UIStep> steps;
    ASSERT_TRUE(ydhost::UIModel::ParseSteps(c.steps, steps));
    steps.insert(steps.end() - 1, Call([&](UIDialog&) {
                   // Read after the button's dialog has been answered. A confirmed one has moved x
                   // to 250, while a cancelled one has to leave 0, although its answer contains
                   // the same 250.
                   kx_lm_dlg::kx_current_dialog()->get_fill_group(0, nullptr, &read, nullptr, nullptr);
                 }));
    Script(steps);
    EXPECT_EQ(d.run(), 1);
    ASSERT_EQ(session.RunLine("kxcore-calls"), 0);
    const std::string calls = out.str();
    // All four names are searched each time, so the test fails both when the expected dialog is
    // absent and when another one opens as well. For the pattern fill, button 67 opens none of
    // them.
    for (const char* r : {"KX_GradientDialog14", "KX_TileDialog", "KX_HatchDialog", "KX_ImageDialog14"})
      EXPECT_EQ(calls.find(r) != std::string::npos, c.routine && std::string(r) == c.routine) << r << "\n" << calls;
    EXPECT_EQ(read.verlauf.x, c.readX);
  }
  EXPECT_TRUE(Violations().empty());
}

// The dialog is asked for the help of the pressed button's own sub-dialog.
TEST_F(KXFillGroupTest, AnEditButtonAsksTheDialogForItsOwnSubDialogHelp) {
  // Overrides the question for the sub-dialog's help to note which control it is asked for. The
  // list is compared as a whole, so being asked twice or for the wrong button would show.
  class AskedDialog : public FillFixtureDialog {
   public:
    std::vector<int32_t> asked;
    void get_sub_dialog_text(int32_t item, TXString& out) override {
      asked.push_back(item);
      out.Clear();
    }
  };
  AskedDialog d;
  d.set_definition(FixtureDefinition("KXFixtureFillHelpID"));
  d.atSetup = [&](FixtureDialog& f) {
    f.register_fill_group(kFillItems);
    musterkram14 fill;
    fill.fuellart = 1;
    fill.set_name(TXString("Brick"));
    f.set_fill_group_values(0, nullptr, &fill, nullptr, nullptr);
  };
  Script("click 76; ok");
  EXPECT_EQ(d.run(), 1);
  EXPECT_EQ(d.asked, std::vector<int32_t>{76});
}

TEST_F(KXFillGroupTest, TwelveGroupsAndUnknownIndicesDoNothing) {
  FixtureDialog f;
  std::array<int32_t, 18> none;
  none.fill(-1);
  // Groups made up entirely of absent controls are accepted, and their positions serve as keys.
  // The thirteenth is refused, and position 12 as well as -1 have no group.
  for (int32_t i = 0; i < 12; ++i) EXPECT_EQ(f.register_fill_group(none), i);
  EXPECT_EQ(f.register_fill_group(none), -9876);
  EXPECT_EQ(f.fill_group_at(12), nullptr);
  EXPECT_EQ(f.fill_group_at(-1), nullptr);
  musterkram14 untouched;
  untouched.muster = 77;
  f.get_fill_group(12, nullptr, &untouched, nullptr, nullptr);
  EXPECT_EQ(untouched.muster, 77);
  musterkram14 m;
  // The four numbers are the type, the pattern, whether the fill is by class, and the expected
  // kind. Among patterns 0 is none, 1 and 2 are both solid, and from 3 on it is a real pattern. By
  // class comes before the type, so a hatch by class is kind 7 and not 3.
  for (const auto& row : std::vector<std::array<int32_t, 4>>{{4, 0, 0, 0}, {4, 1, 0, 1}, {4, 2, 0, 1}, {4, 3, 0, 2},
                                                             {1, 0, 0, 3}, {5, 0, 0, 4}, {3, 0, 0, 5}, {2, 0, 0, 6},
                                                             {1, 0, 1, 7}}) {
    m.fuellart = row[0];
    m.muster = row[1];
    m.set_by_class(row[2] != 0);
    EXPECT_EQ(kx_fill_group::kind_of(m), row[3]) << row[0] << " " << row[1];
  }
}


// Attribute cells: each case writes one cell of row 0, column 0 and reads
// what the host's cell keeps: its display kind (routine 1011), image,
// pattern index, resource number and fill fore colour.
TEST_F(KXLayoutDialogTest, AttributeCellsShowEachAttributeByItsDisplayKind) {
  host.Doc().NewResource(66, u"Brick");
  int32_t brick = 0;
  // A hatch cell refers to its resource by number and not by name. The number is asked from the
  // host, because it depends on what the document already contains.
  ASSERT_TRUE(gSDK->GetIndexByName(TXString("Brick"), brick));
  // Colour 181 is full red: the cells take it as 255, not as its 16-bit 65535.
  const int32_t red = 255;
  // The expected values describe the host's cell after writing. A -1 in `display` means that no
  // display kind was entered at all, which is different from the kind 6 used for cells with only
  // text.
  struct Case {
    const char* what;
    std::function<void(kx_lm_dlg&)> write;
    int64_t display;  // -1: none set
    int16_t image;
    int32_t pattern, ref;
    int32_t fore;  // fill fore red, -1 unset
  };
  farbkram14 colours;
  colours.FC = 181;
  colours.BC = 5;
  colours.use_c = 0;
  farbkram14 byClassColour = colours;
  byClassColour.use_c = 1;
  musterkram14 plain, none, classFill, hatch, tile;
  plain.fuellart = none.fuellart = classFill.fuellart = musterkram14::kPattern;
  // Several values start from the same pattern type and differ in one point, so that each row of
  // the table isolates one rule: a pattern, no pattern, by class, a hatch and a tile.
  plain.muster = 7;
  plain.set_by_class(false);
  none.muster = 0;
  none.set_by_class(false);
  classFill.set_by_class(true);
  hatch.fuellart = musterkram14::kHatch;
  hatch.set_name(TXString("Brick"));
  hatch.set_by_class(false);
  tile.fuellart = musterkram14::kTile;
  tile.set_by_class(false);
  const Case cases[] = {
      {"a pattern with its colours", [&](kx_lm_dlg& f) { f.set_cell_fill(kList, 0, 0, &plain, &colours, 9); }, 3, -1, 7,
       0, red},
      {"pattern 0: text only", [&](kx_lm_dlg& f) { f.set_cell_fill(kList, 0, 0, &none, &colours, 9); }, 6, -1, 0, 0,
       -1},
      {"no colours: text only", [&](kx_lm_dlg& f) { f.set_cell_fill(kList, 0, 0, &plain, nullptr, 9); }, 6, -1, 0, 0,
       -1},
      {"a fill by class: the image", [&](kx_lm_dlg& f) { f.set_cell_fill(kList, 0, 0, &classFill, &colours, 9); }, 0,
       9, 0, 0, -1},
      {"no fill: nothing but an empty cell", [&](kx_lm_dlg& f) { f.set_cell_fill(kList, 0, 0, nullptr, &colours, 9); },
       -1, -1, 0, 0, -1},
      {"a hatch: its resource number", [&](kx_lm_dlg& f) { f.set_cell_fill(kList, 0, 0, &hatch, &colours, 9); }, 5,
       -1, 0, brick, -1},
      {"a tile", [&](kx_lm_dlg& f) { f.set_cell_fill(kList, 0, 0, &tile, &colours, 9); }, 9, -1, 0, 0, -1},
      {"a colour pair", [&](kx_lm_dlg& f) { f.set_cell_colour(kList, 0, 0, &colours); }, 1, -1, 0, 0, red},
      {"a colour by class", [&](kx_lm_dlg& f) { f.set_cell_colour(kList, 0, 0, &byClassColour, 4); }, 0, 4, 0, 0, -1},
      {"a line pattern", [&](kx_lm_dlg& f) { f.set_cell_line_pattern(kList, 0, 0, 2, 10, false, 4); }, 8, -1, 0, 0,
       0},
      {"no line pattern: text only", [&](kx_lm_dlg& f) { f.set_cell_line_pattern(kList, 0, 0, -1, 10, false, 4); }, 6,
       -1, 0, 0, -1},
      {"a negative row: nothing", [&](kx_lm_dlg& f) { f.set_cell_fill(kList, -1, 0, &plain, &colours, 9); }, -1, -1,
       0, 0, -1},
  };
  // Each case gets a new dialog with a fresh cell. A value left over from the row before could
  // otherwise stand in for one that was not written.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FixtureDialog d;
    d.set_definition(FixtureDefinition());
    d.atSetup = [&](FixtureDialog& f) {
      f.register_list_browser(kList);
      f.insert_column(0, kList, TXString("A"), 100, 0, 0, -1);
      f.insert_row(kList, 0, 0, TXString("x"));
      c.write(f);
    };
    Script("ok");
    EXPECT_EQ(d.run(), 1);
    // The list and its cells outlive the dialog at the host, so the cell is examined after the
    // run.
    const ydhost::UIListCell* cell = UI().Last()->Find(kList)->list->Cell(0, 0);
    ASSERT_NE(cell, nullptr);
    const auto display = cell->values.find(1011);
    // An entry that is absent is turned into -1 for the comparison. That keeps it apart from
    // display kind 0, which stands for an image.
    EXPECT_EQ(display == cell->values.end() ? -1 : display->second, c.display);
    EXPECT_EQ(cell->image, c.image);
    EXPECT_EQ(cell->pattern, c.pattern);
    EXPECT_EQ(cell->refNumber, c.ref);
    EXPECT_EQ(cell->fillFore.red, c.fore);
  }
  // A line style passes its own pattern, 0 as well, with line value 0.
  for (int32_t index : {0, 3}) {
    FixtureDialog d;
    d.set_definition(FixtureDefinition());
    lartkram14 style;
    style.set_by_class(false);
    // Sets only the index of the line style. The index 0 is included because it must be passed on
    // like any other and not be taken for "none".
    style.set_index_only(index);
    d.atSetup = [&](FixtureDialog& f) {
      f.register_list_browser(kList);
      f.insert_column(0, kList, TXString("A"), 100, 0, 0, -1);
      f.insert_row(kList, 0, 0, TXString("x"));
      f.set_cell_line_style(kList, 0, 0, &style, 4);
    };
    Script("ok");
    EXPECT_EQ(d.run(), 1);
    const ydhost::UIListCell* cell = UI().Last()->Find(kList)->list->Cell(0, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->values.at(1001), 0) << index;
    EXPECT_EQ(cell->values.at(100101), index);
  }
  EXPECT_TRUE(Violations().empty());
}


// Image pull-downs: a table entry "label\'image'" shows its label (the
// image goes with it); a plain pull-down shows the whole text. Cleared, an
// image pull-down gives up its entries in one range, a plain one one by one.
TEST_F(KXLayoutDialogTest, ImagePulldownsShowTheLabelsOfTheirEntries) {
  // The table by number or by its decimal text, with or without an
  // empty-list text.
  for (int form = 0; form < 4; ++form) {
    // The first two forms register the pull-down with images and the other two without, once by
    // number and once by a variant of the call. Both variants of a pair have to behave the same.
    const bool images = form < 2;
    SCOPED_TRACE(std::string(images ? "with images" : "plain") + " form " + std::to_string(form));
    FixtureDialog d;
    d.set_definition(FixtureDefinition());
    int32_t index = -9;
    std::vector<std::string> shown, refilled;
    size_t ranges = 0, singles = 0;
    d.atSetup = [&](FixtureDialog& f) {
      switch (form) {
        case 0: index = f.register_table_image_pulldown(kChoice, 14005, 1); break;
        case 1: index = f.register_table_image_pulldown(kChoice, TXString("14005"), 1); break;
        case 2: index = f.register_table_pulldown(kChoice, 14005, 1); break;
        default: index = f.register_table_pulldown(kChoice, 14005, 1, TXString("none")); break;
      }
      // An entry with label and image is added to both kinds of pull-down. The plain one uses only
      // the label, so "Roofs" is expected in every form.
      kx_list_entry extra;
      extra.text = TXString("Roofs");
      extra.image = TXString("roofs.png");
      f.add_pulldown_entry(kChoice, extra);
      shown = Choices(UI().Last(), kChoice);
      // The log covers everything so far, so both counts are noted before the clearing. With
      // images one range is removed; without them the three entries go one at a time.
      const size_t r = host.Log().Count("ISDK::DeleteChoiceRange"), one = host.Log().Count("ISDK::RemoveChoice");
      f.clear_pulldown(kChoice);
      ranges = host.Log().Count("ISDK::DeleteChoiceRange") - r;
      singles = host.Log().Count("ISDK::RemoveChoice") - one;
      // Adding an entry after clearing shows that the pull-down remains registered and usable and
      // that none of the old entries comes back.
      f.add_pulldown_entry(kChoice, extra);
      refilled = Choices(UI().Last(), kChoice);
    };
    Script("ok");
    EXPECT_EQ(d.run(), 1);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(shown, (std::vector<std::string>{images ? "Walls" : "Walls\\'walls.png'", "Slabs", "Roofs"}));
    EXPECT_EQ(refilled, (std::vector<std::string>{"Roofs"}));
    EXPECT_EQ(ranges, images ? 1u : 0u);
    EXPECT_EQ(singles, images ? 0u : 3u);
    ASSERT_NE(d.pulldown_at(0), nullptr);
    EXPECT_EQ(d.pulldown_at(0)->with_images(), images);
  }
  FixtureDialog f;
  // The image form obeys the rule of the plain one: controls count from 1, and item 0 is refused.
  // Positions are then handed out from 0, whichever form of the call is used.
  EXPECT_EQ(f.register_image_pulldown(0, TXString()), -1);
  EXPECT_EQ(f.register_image_pulldown(kChoice, TXString()), 0);
  EXPECT_TRUE(f.pulldown_at(0)->with_images());
  EXPECT_EQ(f.register_image_pulldown(70), 1);
  EXPECT_TRUE(f.pulldown_at(1)->with_images());
}


// Inserting into an edit field replaces its selection (both ends
// included) or inserts at its start; coordinates are lengths from the user
// origin; a coordinate written is read back as written.
TEST_F(KXLayoutDialogTest, InsertedTextsCoordinatesFromTheUserOriginAndCoordsReadBack) {
  // The end of the selection is included, so 1 to 3 in "abcdef" covers b, c and d, and "XY" in
  // their place gives "aXYef". With equal ends nothing is replaced and the text is inserted: at 0
  // before everything, at 6 after the last letter.
  struct Case {
    int32_t s, e;
    const char* insert;
    const char* result;
  } cases[] = {{1, 3, "XY", "aXYef"}, {2, 2, "Z", "abZcdef"}, {0, 0, ">", ">abcdef"}, {6, 6, "!", "abcdef!"}};
  std::vector<std::string> results;
  double x = 0, y = 0, back = 0;
  std::string shownX;
  double coordBack = 0;
  FixtureDialog d;
  d.set_definition(FixtureDefinition());
  d.atSetup = [&](FixtureDialog& f) {
    for (const Case& c : cases) {
      kx_dlg_set_item_text(gHostCallBack, f.dialog_id(), kName, TXString("abcdef"), false);
      gSDK->SetEditTextSelection(f.dialog_id(), kName, c.s, c.e);
      kx_dlg_insert_text(gHostCallBack, f.dialog_id(), kName, TXString(c.insert), false, 0, 0);
      TXString t;
      kx_dlg_get_item_text(gHostCallBack, f.dialog_id(), kName, t);
      results.push_back(t.GetStdString());
    }
    WorldPt origin;
    origin.x = 100;
    origin.y = 50;
    gSDK->SetUserOrigin(origin);
    // The origin is at x = 100, so the coordinate 1100 is shown as 1000. Reading adds the origin
    // again and gives 1100.
    kx_dlg_set_item_x_coordinate(gHostCallBack, f.dialog_id(), kLength, 1100, false);
    TXString t;
    kx_dlg_get_item_text(gHostCallBack, f.dialog_id(), kLength, t);
    shownX = t.GetStdString();
    x = kx_dlg_get_item_x_coordinate(gHostCallBack, f.dialog_id(), kLength);
    kx_dlg_set_item_text(gHostCallBack, f.dialog_id(), kLength, TXString("200"), false);
    // The text 200 read as a y coordinate gives 200 + 50 = 250, and read as a plain length 200.
    // The origin is applied by the coordinate functions and not stored in the field.
    y = kx_dlg_get_item_y_coordinate(gHostCallBack, f.dialog_id(), kLength);
    back = kx_dlg_get_item_dimension(gHostCallBack, f.dialog_id(), kLength);
    // A coordinate of 1.2345 m is written and read through its own type. Getting 1.2345 back means
    // that the text shown carries enough decimals for the value.
    KXXCoord c;
    c.set_metres(1.2345);
    kx_dlg_set_item_coord(gHostCallBack, f.dialog_id(), kLength, c, false);
    KXXCoord read;
    kx_dlg_get_item_coord(read, gHostCallBack, f.dialog_id(), kLength);
    coordBack = read.get_value();
    // The origin belongs to the document, so it is set back before the dialog goes on.
    gSDK->SetUserOrigin(WorldPt{});
  };
  Script("ok");
  EXPECT_EQ(d.run(), 1);
  ASSERT_EQ(results.size(), 4u);
  for (size_t i = 0; i < results.size(); ++i) EXPECT_EQ(results[i], cases[i].result) << i;
  EXPECT_DOUBLE_EQ(x, 1100);
  EXPECT_NE(shownX.find("1000"), std::string::npos) << shownX;  // shown from the origin
  EXPECT_DOUBLE_EQ(back, 200);
  EXPECT_DOUBLE_EQ(y, 250);
  EXPECT_NEAR(coordBack, 1.2345, 1e-9);
}

TEST_F(KXLayoutDialogTest, MemberValueOperationsKeepTheUsersFocusAndCacheTheLengthsShown) {
  FixtureDialog d;
  d.set_definition(FixtureDefinition());
  // Collects everything seen during the click, because the checks are made after the run. Fields
  // expected to be false start as true and the other way round, so an unfinished sequence does not
  // pass.
  struct Seen {
    std::string copied, notCopied, edit, editUnchanged;
    double number = 0, metres = 0, mm = 0, coord = 0;
    bool coordIsOut = false, farCached = true, lengthCached = false;
    int32_t kind = 0;
    std::string lengthText, coordText;
    int32_t coordKind = 0;
    std::vector<int32_t> focus;  // after each change from code
    std::vector<std::pair<int32_t, int32_t>> inserted;
    int32_t focusAfterSelect = 0;
  } seen;
  d.atItem = [&](FixtureDialog& f, kx_dlg_event& e) {
    if (e.item != kCheck) return;
    const int32_t dialog = f.dialog_id();
    auto text = [&](int32_t item) {
      TXString t;
      f.get_item_text(item, t);
      return t.GetStdString();
    };
    // Notes 1 if the focus is still in the name field with the selection from 1 to 2, else 0. It
    // is called after each change from code, and the expected list is six times 1.
    auto userFocus = [&] {
      int32_t s = -1, en = -1;
      gSDK->GetEditTextSelection(dialog, kName, s, en);
      seen.focus.push_back(gSDK->GetFocusedControl(dialog) == kName && s == 1 && en == 2 ? 1 : 0);
    };
    kx_dlg_set_item_text(gHostCallBack, dialog, kName, TXString("abcdef"), false);
    gSDK->SetControlFocus(dialog, kName);
    gSDK->SetEditTextSelection(dialog, kName, 1, 2);

    // The text is copied from one control to another while the user is in the source field. The
    // two copies further down have an item below 1 on one side and must change nothing, which the
    // "x" in kFar shows.
    f.copy_item_text(kName, kCount);
    seen.copied = text(kCount);
    userFocus();
    kx_dlg_set_item_text(gHostCallBack, dialog, kFar, TXString("x"), false);
    f.copy_item_text(0, kFar);
    f.copy_item_text(kName, -2);
    seen.notCopied = text(kFar);

    f.set_item_number(kCount, 1234, false);
    seen.number = f.get_item_number(kCount);
    userFocus();

    f.set_edit_text(kCount, TXString("hello"), false);
    TXString edit;
    f.get_edit_text(kCount, edit);
    seen.edit = edit.GetStdString();
    userFocus();
    // The text holds "kept" before the call. Item 0 does not exist, and the getter leaves the
    // caller's text alone instead of clearing it.
    TXString untouched("kept");
    f.get_edit_text(0, untouched);
    seen.editUnchanged = untouched.GetStdString();

    // The coordinate form: as many decimals as the value needs, the exact
    // value cached with the text shown; id 3000 is shown but not cached.
    f.set_item_dimension(kLength, 1.23456, false, true);
    seen.lengthText = text(kLength);
    {
      kx_dimension_entry shown;
      // The record keeps the shown text beside the exact value. Comparing that text with the field
      // is how the dialog later sees whether the user has changed it.
      f.get_dimension_record(kLength, shown);
      seen.coordKind = shown.kind;
      seen.coordText = shown.text.GetStdString();
    }
    seen.metres = f.get_item_dimension(kLength);
    userFocus();
    f.set_item_dimension(kFar, 2.5, false, true);
    kx_dimension_entry record;
    seen.farCached = f.get_dimension_record(kFar, record);
    // The same operation in millimetres. The record is marked with kind 2 where the metre form
    // gives 1, so a value is not read back in the wrong unit.
    f.set_item_dimension_mm(kLength, 1234.5678, false, true);
    seen.mm = f.get_item_dimension_mm(kLength);
    seen.lengthCached = f.get_dimension_record(kLength, record);
    seen.kind = record.kind;
    userFocus();

    KXXCoord c, read;
    c.set_metres(2.75);
    f.set_item_coord(kFar, c, false);
    // The getter writes into the value it is given and also returns it. Comparing the addresses
    // makes sure that no copy comes back.
    seen.coordIsOut = &f.get_item_coord(read, kFar) == &read;
    seen.coord = read.get_value();
    userFocus();

    // A last below 0 in its low 16 bits selects up to the end of the
    // inserted text.
    for (int32_t last : {-1, 0x1FFFF, 3}) {
      kx_dlg_set_item_text(gHostCallBack, dialog, kFar, TXString("abc"), false);
      gSDK->SetEditTextSelection(dialog, kFar, 3, 3);
      f.insert_text(kFar, TXString("XY"), true, 0, last);
      // The text is inserted behind "abc" each time. The ends -1 and 0x1FFFF, whose low 16 bits
      // are also -1, both become 2, the length of "XY"; the 3 is taken as it stands.
      int32_t s = -1, en = -1;
      gSDK->GetEditTextSelection(dialog, kFar, s, en);
      seen.inserted.push_back({s, en});
    }
    // This comes last because it moves the focus: with the selection asked for, the changed field
    // takes the focus and the user's place is given up.
    f.set_edit_text(kCount, TXString("sel"), true);
    seen.focusAfterSelect = gSDK->GetFocusedControl(dialog);
  };
  Script("click 11; ok");
  EXPECT_EQ(d.run(), 1);
  EXPECT_EQ(seen.copied, "abcdef");
  EXPECT_EQ(seen.notCopied, "x");
  EXPECT_DOUBLE_EQ(seen.number, 1234);
  EXPECT_EQ(seen.edit, "hello");
  EXPECT_EQ(seen.editUnchanged, "kept");
  // The text shown is cached with the metres, kind 1.
  EXPECT_FALSE(seen.lengthText.empty());
  EXPECT_EQ(seen.coordText, seen.lengthText);
  EXPECT_EQ(seen.coordKind, 1);
  EXPECT_EQ(seen.metres, 1.23456);
  EXPECT_FALSE(seen.farCached);
  EXPECT_EQ(seen.mm, 1234.5678);
  EXPECT_TRUE(seen.lengthCached);
  EXPECT_EQ(seen.kind, 2);
  EXPECT_TRUE(seen.coordIsOut);
  EXPECT_NEAR(seen.coord, 2.75, 1e-9);
  EXPECT_EQ(seen.focus, (std::vector<int32_t>{1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(seen.inserted,
            (std::vector<std::pair<int32_t, int32_t>>{{0, 2}, {0, 2}, {0, 3}}));
  EXPECT_EQ(seen.focusAfterSelect, kCount);
}

TEST_F(KXLayoutDialogTest, PullDownIndicesTranslateBySlotAndAllEntriesShowOrHideTogether) {
  FixtureDialog d;
  d.set_definition(FixtureDefinition());
  std::vector<int32_t> toControl, toLogical;
  bool enabledHidden = true, enabledShown = false;
  int32_t countShown = 0, hiddenToControl = 0;
  d.atSetup = [&](FixtureDialog& f) {
    // Of the four entries the second is hidden. Positions 0, 2 and 3 stand at 0, 1 and 2 in the
    // control and translate back from there, while position 1 and the invalid -1 both give -1.
    const int32_t index = f.register_table_pulldown(kChoice, 14002, -1);
    f.set_entry_shown(index, 1, false);
    f.refill_pulldown(index);
    for (int32_t logical : {0, 1, 2, 3, -1}) toControl.push_back(f.pulldown_to_control(index, logical));
    for (int32_t control : {0, 1, 2, -1}) toLogical.push_back(f.pulldown_to_logical(index, control));
    // Slots without a record, and beyond the table.
    for (int32_t slot : {index + 1, 100, -1}) {
      // Slots that were never filled, lie beyond the table or are negative answer -1 in both
      // directions. A slot number can therefore be passed on without a check of its own.
      toControl.push_back(f.pulldown_to_control(slot, 0));
      toLogical.push_back(f.pulldown_to_logical(slot, 0));
    }
    f.set_all_entries_shown(index, false);
    enabledHidden = JD_IsItemEnabled(gHostCallBack, f.dialog_id(), kChoice);
    // With all entries hidden even a valid position has no place in the control. The call that
    // shows them all again also refills and enables the pull-down, and all four entries are back.
    hiddenToControl = f.pulldown_to_control(index, 2);
    f.set_all_entries_shown(index, true);
    enabledShown = JD_IsItemEnabled(gHostCallBack, f.dialog_id(), kChoice);
    int16_t n = 0;
    JD_GetChoiceCount(gHostCallBack, f.dialog_id(), kChoice, &n);
    countShown = n;
  };
  Script("ok");
  EXPECT_EQ(d.run(), 1);
  EXPECT_EQ(toControl, (std::vector<int32_t>{0, -1, 1, 2, -1, -1, -1, -1}));
  EXPECT_EQ(toLogical, (std::vector<int32_t>{0, 2, 3, -1, -1, -1, -1}));
  EXPECT_FALSE(enabledHidden);
  EXPECT_EQ(hiddenToControl, -1);
  EXPECT_TRUE(enabledShown);
  EXPECT_EQ(countShown, 4);
}

TEST_F(KXLayoutDialogTest, ItemRecordsLoadByRangeAndControlsCentreOnOne) {
  FixtureDialog d;
  d.set_definition(FixtureDefinition());
  bool recordZero = false, recordBeyond = true, recordNegative = true, freshInvalid = false;
  bool rangeLoaded = false, beyondRange = true, missingInfo = true, knownInfo = false;
  kx_rect_info missing, known;
  std::vector<int32_t> centres;
  int32_t untouchedTop = -1;
  d.atSetup = [&](FixtureDialog& f) {
    // Records exist for ids from 0 up to just below 3000. Asking for one does not load it: a new
    // record is there but not valid until the item has been read from the host.
    recordZero = f.get_item_info(0) != nullptr;
    recordBeyond = f.get_item_info(3000) != nullptr;
    recordNegative = f.get_item_info(-1) != nullptr;
    freshInvalid = f.get_item_info(kName) && !f.get_item_info(kName)->valid;
    // Ids below 1 are skipped (the dialog has no control 3).
    f.load_item_info_range(-5, 0);
    // Loads the records from the first id to the last, both included. The next id has to remain
    // invalid, which shows that the range was not exceeded.
    f.load_item_info_range(kName, kCount);
    rangeLoaded = f.get_item_info(kName)->valid && f.get_item_info(kCount)->valid;
    beyondRange = f.get_item_info(kChoice)->valid;
    // The item does not exist, and the answer is false. The caller's record is reset to -1 and
    // marked invalid, so no old rectangle is left in it.
    missingInfo = f.get_item_layout_info(3000, missing);
    // Set in the layout's order: a control's new height moves those below it.
    f.set_item_rect(kName, 0, 0, 40, 20);
    f.set_item_rect(kCount, 0, 0, 40, 10);
    f.set_item_rect(kChoice, 10, 100, 60, 140);  // vertical centre 120
    knownInfo = f.get_item_layout_info(kChoice, known);
    // This control is not named in the call below. Its top of 300 has to stay, although it lies
    // among controls that are moved.
    f.set_item_rect(kCheck, 0, 300, 40, 320);
    f.set_item_rect(kLength, 0, 5, 40, 21);
    // The first control is the measure and the others are centred on its middle at 120. They have
    // three different heights, 20, 10 and 16, so equal tops would not do. Ids of 0 and -1 are
    // passed over.
    f.center_vertically_all(kChoice, kName, kCount, kLength, 0, -1);
    for (int32_t item : {kName, kCount, kLength}) centres.push_back(f.get_item_center_y(item));
    int32_t t = 0;
    f.get_item_rect(kCheck, nullptr, &t, nullptr, nullptr);
    untouchedTop = t;
  };
  Script("ok");
  EXPECT_EQ(d.run(), 1);
  EXPECT_TRUE(recordZero);
  EXPECT_FALSE(recordBeyond);
  EXPECT_FALSE(recordNegative);
  EXPECT_TRUE(freshInvalid);
  EXPECT_TRUE(rangeLoaded);
  EXPECT_FALSE(beyondRange);
  EXPECT_FALSE(missingInfo);
  EXPECT_FALSE(missing.valid);
  EXPECT_EQ(missing.left, -1);
  EXPECT_EQ(missing.bottom, -1);
  EXPECT_TRUE(knownInfo);
  EXPECT_TRUE(known.valid);
  EXPECT_EQ(known.left, 10);
  EXPECT_EQ(known.top, 100);
  EXPECT_EQ(known.right, 60);
  EXPECT_EQ(known.bottom, 140);
  EXPECT_EQ(centres, (std::vector<int32_t>{120, 120, 120}));
  EXPECT_EQ(untouchedTop, 300);
}

// A column's header from a table id and an index follows the rule of the
// table text: looked up for a table above 1 or a name of more than two
// characters (a negative id of two digits among them), else empty.
TEST_F(KXLayoutDialogTest, ColumnHeadersByIdsFollowTheTableTextRule) {
  FixtureDialog d;
  d.set_definition(FixtureDefinition());
  std::vector<std::u16string> byIds, byTable;
  d.atSetup = [&](FixtureDialog& f) {
    const int32_t dialog = f.dialog_id();
    f.register_list_browser(kList);
    // 14003 is above 1 and is looked up. 1, 0 and -5 are not, since none is above 1 and their
    // texts have at most two characters. -10 has three characters and is looked up for that
    // reason, however odd the number is as a table.
    const int32_t tables[] = {14003, 1, 0, -5, -10};
    int16_t column = 0;
    for (int32_t table : tables) {
      // Each table is given once as a number and once as its text, in neighbouring columns. Even
      // columns therefore come from the first form and odd ones from the second, and both have to
      // give the same headers.
      f.insert_column_from_ids(column++, kList, table, 3, 40, 0, 0, -1);
      f.insert_column_from_table(column++, kList, TXString::FromInt64(table), TXString("3"), 40, 0, 0, -1);
    }
    if (ydhost::UIListBrowser* l = UI().List(dialog, kList))
      for (size_t c = 0; c < l->columns.size(); ++c) (c % 2 ? byTable : byIds).push_back(l->columns[c].header);
  };
  Script("ok");
  EXPECT_EQ(d.run(), 1);
  ASSERT_EQ(byIds.size(), 5u);
  EXPECT_EQ(byIds, byTable);
  EXPECT_FALSE(byIds[0].empty());
  EXPECT_TRUE(byIds[1].empty() && byIds[2].empty() && byIds[3].empty());
  EXPECT_FALSE(byIds[4].empty());
}

TEST_F(KXLayoutDialogTest, ListBrowserRowsFoundByNumberRenumberedAndColumnsFromTables) {
  FixtureDialog d;
  d.set_definition(FixtureDefinition());
  int32_t id = 0, refused = 0;
  std::vector<int32_t> found, renumbered, cellInts;
  std::vector<std::u16string> headers;
  std::vector<int16_t> widths;
  int16_t count = -1, countBelowOne = -1, columnsAfterDelete = -1;
  std::vector<bool> resizable;
  d.atSetup = [&](FixtureDialog& f) {
    const int32_t dialog = f.dialog_id();
    // Registering answers the list's id, and -1 for an id of 0.
    id = f.register_list_browser_id(kList);
    refused = f.register_list_browser_id(0);
    // Without a number column a number is its own row.
    found.push_back(f.find_row_by_number(kList, 7));
    f.insert_numbering_column(kList);
    f.insert_column_from_table(1, kList, TXString("14003"), TXString("3"), 80, 0, 0, -1);
    // Table "1" is not looked up, so this header stays empty. The width -1 asks for the default,
    // which shows as 30 in the widths read below.
    f.insert_column_from_table(2, kList, TXString("1"), TXString("3"), -1, 0, 0, -1);
    f.insert_column_from_index(3, kList, TXString("14003"), 2, 60, 0, 0, -1);
    // The rows are numbered 40, 30, 20, 10 and 0 from the top, so number and position run in
    // opposite directions and cannot be confused.
    for (int r = 0; r < 5; ++r) f.insert_row(kList, r, 40 - 10 * r, TXString("x"));
    // 20 is found in row 2, 40 in row 0 and 0 in row 4. For 5 and -3 there is no row and the
    // number itself comes back, so a caller cannot tell from the answer alone whether a row was
    // found.
    for (int32_t number : {20, 40, 0, 5, -3}) found.push_back(f.find_row_by_number(kList, number));
    // Gives each row its position as its number. From then on the two agree, until rows are moved
    // or removed again.
    f.renumber_rows(kList);
    for (int r = 0; r < 5; ++r) renumbered.push_back(f.get_row_number(kList, r));
    // Negative numbers and numbers above 16 bits go through the cell's text and come back whole.
    // The third cell read was not set to a number and is not compared.
    f.set_cell_int(kList, 1, 1, -42);
    f.set_cell_int(kList, 2, 1, 1234567);
    for (int r : {1, 2, 3}) cellInts.push_back(f.get_cell_int(kList, r, 1));
    if (ydhost::UIListBrowser* l = UI().List(dialog, kList))
      for (const ydhost::UIListColumn& c : l->columns) headers.push_back(c.header);
    // Switched on for all columns, the number column stays fixed at position 0. Switched off,
    // nothing is resizable, so the call works in both directions.
    f.set_all_columns_resizable(kList, true);
    if (kx_list_browser_entry* e = f.find_list_browser(kList))
      for (int c = 0; c < 4; ++c) resizable.push_back(e->columns[c].resizable != 0);
    f.set_all_columns_resizable(kList, false);
    if (kx_list_browser_entry* e = f.find_list_browser(kList))
      for (int c = 0; c < 4; ++c) resizable.push_back(e->columns[c].resizable != 0);
    int16_t w[12] = {};
    kx_dlg_get_column_widths(gHostCallBack, dialog, kList, w, &count);
    widths.assign(w, w + std::max<int16_t>(count, 0));
    // An id below 1 gives a count of 0 and leaves the widths alone. The count started at -1, so it
    // is seen to have been written.
    kx_dlg_get_column_widths(gHostCallBack, dialog, 0, w, &countBelowOne);
    kx_dlg_delete_all_columns(gHostCallBack, dialog, kList);
    columnsAfterDelete = int16_t(JD_GetListBrowserColumnCount(gHostCallBack, dialog, kList));
  };
  Script("ok");
  EXPECT_EQ(d.run(), 1);
  EXPECT_EQ(id, kList);
  EXPECT_EQ(refused, -1);
  // Rows numbered 40, 30, 20, 10, 0: number 5 is in no row and stays.
  EXPECT_EQ(found, (std::vector<int32_t>{7, 2, 0, 4, 5, -3}));
  EXPECT_EQ(renumbered, (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ(cellInts[0], -42);
  EXPECT_EQ(cellInts[1], 1234567);
  EXPECT_EQ(headers, (std::vector<std::u16string>{u"", u"KX Fixture", u"", u"Cancel"}));
  EXPECT_EQ(widths, (std::vector<int16_t>{0, 80, 30, 60}));
  EXPECT_EQ(count, 4);
  EXPECT_EQ(countBelowOne, 0);
  EXPECT_EQ(columnsAfterDelete, 0);
  // The number column never takes part in resizing.
  EXPECT_EQ(resizable, (std::vector<bool>{false, true, true, true, false, false, false, false}));
}

// Edges aligned to a host alignment group: every id of 1 or more, and the
// five-id form under both its names.
TEST_F(KXLayoutDialogTest, EdgesAlignToAHostGroupForEveryIdOfOneOrMore) {
  FixtureDialog d;
  d.set_definition(FixtureDefinition());
  std::map<int32_t, std::vector<std::string>> aligned;
  d.atSetup = [&](FixtureDialog& f) {
    // The ids 0 and -1 stand between two real ones, and both of those have to be aligned. The list
    // is read to its end here and does not stop at the first empty place.
    f.align_right_edges_to_group({kName, 0, -1, kCount, -1, -1, -1, -1}, 3);
    f.align_bottom_edges_to_group({kLength, -5, 0, 0, 0, 0, 0, 0}, 4);
    f.align_right_edges_to_group(kChoice, 0, -1, kList, 0, 5);
    f.align_five_right_edges_to_group(kCheck, -1, 0, 0, 0, 6);
    // kRadio1 was not named in any call and has to be absent from the result. The others have one
    // entry each, written as the edge, the group and the mode, for example "R3/0".
    for (int32_t item : {kName, kCount, kLength, kChoice, kList, kCheck, kRadio1}) {
      const ydhost::UIControl* c = UI().Control(f.dialog_id(), item);
      ASSERT_NE(c, nullptr);
      for (const auto& a : c->alignments)
        aligned[item].push_back(std::string(1, a.edge) + std::to_string(a.group) + "/" + std::to_string(a.mode));
    }
  };
  Script("ok");
  EXPECT_EQ(d.run(), 1);
  EXPECT_EQ(aligned, (std::map<int32_t, std::vector<std::string>>{{kName, {"R3/0"}},
                                                                  {kCount, {"R3/0"}},
                                                                  {kLength, {"B4/0"}},
                                                                  {kChoice, {"R5/0"}},
                                                                  {kList, {"R5/0"}},
                                                                  {kCheck, {"R6/0"}}}));
  EXPECT_TRUE(Violations().empty());
}

TEST_F(KXLayoutDialogTest, EdgesAlignOnTheGreatestAndDimensionRecordsFollowTheShownTexts) {
  FixtureDialog d;
  d.set_definition(FixtureDefinition());
  std::vector<std::vector<int32_t>> rects;
  bool loadedAlone = false;
  kx_dimension_entry none, copied, far;
  bool setFar = true, setOne = false, changedAfterRefresh = true, changedBefore = false;
  std::string refreshedText;
  d.atSetup = [&](FixtureDialog& f) {
    auto rect = [&](int32_t item) {
      int32_t l = 0, t = 0, r = 0, b = 0;
      f.get_item_rect(item, &l, &t, &r, &b);
      rects.push_back({l, t, r, b});
    };
    f.set_item_rect(kName, 10, 0, 110, 20);
    f.set_item_rect(kCount, 30, 30, 80, 50);
    f.set_item_rect(kLength, 20, 60, 60, 80);
    // The greatest right edge is 110. The two other controls are moved there with their widths
    // kept: 30 to 80 becomes 60 to 110, and 20 to 60 becomes 70 to 110.
    f.align_right_edges(kName, 0, kCount, -1, kLength);
    for (int32_t item : {kName, kCount, kLength}) rect(item);
    // The greatest left edge is now 70. The controls are moved again, so kName ends at 170 and
    // kCount at 120, each as wide as before.
    f.align_left_edges(kName, kCount, kLength, 0, 0);
    for (int32_t item : {kName, kCount, kLength}) rect(item);
    f.set_item_rect(kName, 10, 0, 110, 20);
    const int32_t ids[] = {kName, kCount, 0};
    // Stretching moves only the left edge. kName goes from 10 to 70 and keeps its right edge at
    // 110, so its width drops from 100 to 40; kCount already stands at 70.
    f.stretch_left_edges(ids, 3);
    for (int32_t item : {kName, kCount}) rect(item);
    // One control: nothing to align, but its record is read.
    f.align_right_edges(0, -1, kChoice, 0, 0);
    loadedAlone = f.get_item_info(kChoice) && f.get_item_info(kChoice)->valid;

    // A control that has shown no length gives an empty record: kind -1, the undefined value and
    // no text.
    none = f.get_dimension_record(kCount);
    kx_dimension_entry r;
    r.kind = 2;
    r.value = 12.5;
    r.text = TXString("12.5");
    // kFar has no place in the table, so the record is refused, and a later read still gives the
    // empty one. The same record is accepted for kCount and comes back with its values.
    setFar = f.set_dimension_record(kFar, r);
    setOne = f.set_dimension_record(kCount, r);
    copied = f.get_dimension_record(kCount);
    far = f.get_dimension_record(kFar);
    // The text is changed past the dialog's own functions, as typing would do. The record still
    // holds "12.5" and the field "13", and that difference is what counts as a change.
    kx_dlg_set_item_text(gHostCallBack, f.dialog_id(), kCount, TXString("13"), false);
    changedBefore = f.dimension_text_changed(kCount);
    // Takes over the texts now in the fields as the ones shown. After that nothing counts as
    // changed, and the record's text is "13".
    f.refresh_dimension_texts();
    changedAfterRefresh = f.dimension_text_changed(kCount);
    refreshedText = f.get_dimension_record(kCount).text.GetStdString();
  };
  Script("ok");
  EXPECT_EQ(d.run(), 1);
  EXPECT_EQ(rects, (std::vector<std::vector<int32_t>>{{10, 0, 110, 20},
                                                      {60, 30, 110, 50},
                                                      {70, 60, 110, 80},
                                                      {70, 0, 170, 20},
                                                      {70, 30, 120, 50},
                                                      {70, 60, 110, 80},
                                                      {70, 0, 110, 20},
                                                      {70, 30, 120, 50}}));
  EXPECT_TRUE(loadedAlone);
  EXPECT_EQ(none.kind, -1);
  EXPECT_EQ(none.value, -9876.0);
  EXPECT_TRUE(none.text.IsEmpty());
  EXPECT_FALSE(setFar);
  EXPECT_EQ(far.kind, -1);
  EXPECT_TRUE(setOne);
  EXPECT_EQ(copied.kind, 2);
  EXPECT_EQ(copied.value, 12.5);
  EXPECT_TRUE(changedBefore);
  EXPECT_FALSE(changedAfterRefresh);
  EXPECT_EQ(refreshedText, "13");
}

TEST_F(KXLayoutDialogTest, TheActiveLayerIsRestoredWhenTheDialogChangedIt) {
  KDObjectHandle first = JD_GetActiveLayer(gHostCallBack);
  KDObjectHandle second = JD_CreateLayer(gHostCallBack, TXString("Second"), 1);
  ASSERT_NE(second, nullptr);
  ASSERT_NE(first, second);
  // The second layer is made active before the dialog opens. `first` then stands for the layer
  // that was active earlier and has to be brought back.
  JD_SetActiveLayer(gHostCallBack, second);
  ASSERT_EQ(JD_GetActiveLayer(gHostCallBack), second);
  FixtureDialog d;
  d.set_definition(FixtureDefinition());
  KDObjectHandle afterRestore = nullptr, afterNull = nullptr;
  d.atSetup = [&](FixtureDialog& f) {
    f.restore_active_layer(first);
    afterRestore = JD_GetActiveLayer(gHostCallBack);
    // Without a layer there is nothing to restore. The call must leave the active layer alone and
    // not switch to some default.
    f.restore_active_layer(nullptr);
    afterNull = JD_GetActiveLayer(gHostCallBack);
  };
  Script("ok");
  EXPECT_EQ(d.run(), 1);
  EXPECT_EQ(afterRestore, first);
  EXPECT_EQ(afterNull, first);
}

}  // namespace
}  // namespace kxtest

#include "RecordHandlers.h"
#include "kx/kxdlgsupport.h"
#include "ydhost/Extensions.h"
#include "ydhost/Session.h"

namespace kxtest {
namespace {

// A cell's flag and its three values reach the host's cell as given, the row
// forms set every column of the row, and an item below 1 or a negative row
// or column sets nothing. The dialog dump shows them.
TEST_F(KXLayoutDialogTest, CellFlagsAndValuesReachTheirCells) {
  FixtureDialog d;
  d.set_definition(FixtureDefinition());
  d.atSetup = [&](FixtureDialog& f) {
    f.register_list_browser(kList);
    for (int16_t c = 0; c < 3; ++c) f.insert_column(c, kList, TXString("C"), 50, 0, 0, -1);
    for (int32_t r = 0; r < 4; ++r) f.insert_row(kList, r, r, TXString("r"));
    f.set_cell_flag(kList, 0, 1, true);
    f.set_cell_values(kList, 0, 2, 7, -8, 9);
    // The row form reaches all three columns of row 1, the cells that no other call touches among
    // them. The expected table shows a flag in each.
    f.set_row_flags(kList, 1, true);
    f.set_row_values(kList, 2, 1, 2, 3);
    // Switching a flag off on a cell that never had one still writes a 0. The expected table keeps
    // that apart from cells that were not written, which are marked -9.
    f.set_cell_flag(kList, 2, 0, false);
    // The row is switched on and then off. All its cells have to show 0, so the later call really
    // overwrites the earlier one.
    f.set_row_flags(kList, 3, true);
    f.set_row_flags(kList, 3, false);
    // Calls with an invalid list, row or column follow, with values that occur nowhere in the
    // expected tables. If one of them reached a cell, a 5 or an extra flag would show.
    for (int32_t item : {0, -1}) {
      f.set_cell_flag(item, 0, 0, true);
      f.set_cell_values(item, 0, 0, 5, 5, 5);
      f.set_row_flags(item, 0, true);
      f.set_row_values(item, 0, 5, 5, 5);
    }
    f.set_cell_flag(kList, -1, 0, true);
    f.set_cell_flag(kList, 0, -1, true);
    f.set_cell_values(kList, -1, 0, 5, 5, 5);
    f.set_cell_values(kList, 0, -1, 5, 5, 5);
    f.set_row_flags(kList, -1, true);
    f.set_row_values(kList, -1, 5, 5, 5);
  };
  Script("ok");
  EXPECT_EQ(d.run(), 1);
  const UIDialog* ui = UI().Last();
  ASSERT_NE(ui, nullptr);
  const ydhost::UIListBrowser* list = ui->Find(kList)->list.get();
  ASSERT_NE(list, nullptr);
  // Looks a value up in the host's cell. A missing cell gives -99 and a value that was never
  // written -9, so the two can be told apart in a failure. Key -1 holds the flag and -2 to -4 the
  // three values.
  auto value = [&](int32_t row, int32_t column, int32_t key) -> int64_t {
    const ydhost::UIListCell* cell = const_cast<ydhost::UIListBrowser*>(list)->Cell(row, column);
    if (!cell) return -99;
    auto it = cell->values.find(key);
    return it == cell->values.end() ? -9 : it->second;
  };
  // -9: never set.
  const int64_t flags[4][3] = {{-9, 1, -9}, {1, 1, 1}, {0, -9, -9}, {0, 0, 0}};
  const int64_t values[4][3][3] = {{{-9, -9, -9}, {-9, -9, -9}, {7, -8, 9}},
                                   {{-9, -9, -9}, {-9, -9, -9}, {-9, -9, -9}},
                                   {{1, 2, 3}, {1, 2, 3}, {1, 2, 3}},
                                   {{-9, -9, -9}, {-9, -9, -9}, {-9, -9, -9}}};
  for (int32_t r = 0; r < 4; ++r)
    for (int32_t c = 0; c < 3; ++c) {
      SCOPED_TRACE("row " + std::to_string(r) + " column " + std::to_string(c));
      EXPECT_EQ(value(r, c, -1), flags[r][c]);
      for (int32_t k = 0; k < 3; ++k) EXPECT_EQ(value(r, c, -2 - k), values[r][c][k]);
    }
  std::ostringstream dump;
  UI().Dump(*ui, dump);
  // The dump leaves out what was not set: the first row shows a flag in one cell and values in
  // another, and nothing beyond the text for the first. The order within a cell is text, flag,
  // values.
  const std::string text = dump.str();
  EXPECT_NE(text.find("row 0: \"r\" | \"\" flag 1 | \"\" values 7,-8,9\n"), std::string::npos) << text;
  EXPECT_NE(text.find("row 2: \"r\" flag 0 values 1,2,3 | \"\" values 1,2,3 | \"\" values 1,2,3\n"),
            std::string::npos)
      << text;
  EXPECT_TRUE(Violations().empty());
}

// The parameter name shown in a control: the host's localised name of the
// parametric format's field whose index is the item id. A plain format, a
// field beyond the format's, a parameter without a localised name and no
// format leave the control's text as it was.
TEST_F(KXLayoutDialogTest, AParametersLocalisedNameIsShownInItsControl) {
  std::ostringstream sessionOut;
  ydhost::Session session(host, sessionOut, YD_PLUGIN_DIR, YD_BINARY_DIR);
  ASSERT_EQ(session.RunLine("load kxchoicesfixture"), 0) << sessionOut.str();
  KDObjectHandle parametric = ydhost::Extensions::Of(host).DefineParametric(u"KXChoicesFixture");
  ASSERT_NE(parametric, nullptr);
  {
    // Creates an ordinary record format with four fields. The block ends the handler before the
    // format is looked up by its name, so the lookup sees the finished format.
    TFormatHandler f(TXString("Door"));
    TRecordItem count(1, false, false);
    for (const char* name : {"Count", "Open", "Width", "Length"}) f.AddField(TXString(name), count);
  }
  KDObjectHandle plain = gSDK->GetNamedObject(TXString("Door"));
  ASSERT_NE(plain, nullptr);
  // The plain format also has a field 4, named "Length". Its control must keep "before" all the
  // same, since only the parameters of a parametric format have localised names.
  struct Case {
    const char* what;
    KDObjectHandle format;
    int32_t item;
    const char* shown;
  };
  const Case cases[] = {
      {"field 4 of the plug-in object: its own localised name", parametric, kName, "Overall length"},
      {"field 5: no localised name", parametric, kCount, "before"},
      {"field 9: beyond the fields", parametric, kRadio3, "before"},
      {"a plain format", plain, kName, "before"},
      {"no format", nullptr, kName, "before"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FixtureDialog d;
    d.set_definition(FixtureDefinition());
    std::string shown;
    size_t handed = 0;
    d.atSetup = [&](FixtureDialog& f) {
      // Each control starts with a known text, as "unchanged" is the expected result in four of
      // the five rows.
      gSDK->SetControlText(f.dialog_id(), c.item, TXString("before"));
      // The log is read before and after the call. The difference tells whether the control was
      // written to at all, which the text alone would not show if the same text were written
      // again.
      const size_t before = host.Log().Count("ISDK::SetControlTextEx");
      kx_dlg_show_parameter_name(f.dialog_id(), c.format, c.item);
      handed = host.Log().Count("ISDK::SetControlTextEx") - before;
      TXString text;
      gSDK->GetControlText(f.dialog_id(), c.item, text);
      shown = Utf8(text);
    };
    Script("ok");
    EXPECT_EQ(d.run(), 1);
    EXPECT_EQ(shown, c.shown);
    // A name shown is handed over by the form with the host's extra value.
    EXPECT_EQ(handed, std::string(c.shown) == "before" ? 0u : 1u);
  }
  // The host's answer itself: a parameter whose localised name is its own.
  TXString out("preset");
  // The parameter is asked for in lower case and its name comes back as "Height", so the spelling
  // of the question does not matter. The three calls that fail afterwards leave the text at
  // "preset".
  EXPECT_TRUE(gSDK->GetLocalizedParameterName(TXString("KXChoicesFixture"), TXString("height"), out));
  EXPECT_EQ(Utf8(out), "Height");
  out = TXString("preset");
  EXPECT_FALSE(gSDK->GetLocalizedParameterName(TXString("KXChoicesFixture"), TXString("Depth"), out));
  EXPECT_FALSE(gSDK->GetLocalizedParameterName(TXString("KXChoicesFixture"), TXString("Colour"), out));
  EXPECT_FALSE(gSDK->GetLocalizedParameterName(TXString("Door"), TXString("Length"), out));
  EXPECT_EQ(Utf8(out), "preset");
  EXPECT_TRUE(Violations().empty()) << Violations().front();
}

// While the dialog edits a style, filling a class group's pop-up leaves its
// enabled state to the style support; otherwise the group enables it.
TEST_F(KXLayoutDialogTest, AClassGroupLeavesItsPopupToTheStyleWhileAStyleIsEdited) {
  for (bool editingStyle : {false, true}) {
    SCOPED_TRACE(editingStyle ? "editing a style" : "editing an object");
    ClassFixtureDialog d;
    d.set_definition(FixtureDefinition("KXFixtureClassGroupHelpID"));
    // `byStyle` starts with the opposite of what is expected, so the check after the run fails if
    // the dialog did not take over the setting.
    bool enabled = false, byStyle = !editingStyle;
    d.atSetup = [&](FixtureDialog& f) {
      // Has to come before the group is filled, because filling is the moment at which the group
      // decides whether it may enable its pop-up.
      f.SetStyleSupport(nullptr, editingStyle);
      byStyle = f.IsEditingStyle();
      ASSERT_EQ(f.register_class_group(kChoice, -1), kChoice);
      // The pop-up is disabled by hand first. If it is enabled afterwards, the group has done it;
      // while a style is edited it has to stay disabled.
      JD_EnableItem(gHostCallBack, f.dialog_id(), kChoice, false);
      klassenkram14 k;
      k.init();
      k.resolve(gHostCallBack);
      f.set_class_group(kChoice, k);
      enabled = JD_IsItemEnabled(gHostCallBack, f.dialog_id(), kChoice);
    };
    Script("ok");
    EXPECT_EQ(d.run(), 1);
    EXPECT_EQ(byStyle, editingStyle);
    EXPECT_EQ(enabled, !editingStyle);
  }
  EXPECT_TRUE(Violations().empty());
}

// A dialog released without a set-down (never run) takes its preview
// images out of the document as well.
TEST_F(KXLayoutDialogTest, PreviewSymbolsGoWithADialogReleasedBeforeItsSetDown) {
  TXString symbolName;
  {
    // The block limits the dialog's life. It is never run, so there is no set-down, and the
    // destructor alone has to remove the symbol.
    FixtureDialog d;
    d.set_definition(FixtureDefinition());
    KDObjectHandle symbol = gSDK->CreateSymbolDefinition(TXString("KX Unshown Preview"));
    ASSERT_NE(symbol, nullptr);
    d.m_preview_symbols.emplace_back(kChoice, symbol);
    // The name is fetched while the symbol exists. After the block its handle must not be used any
    // more, so the search goes by name.
    gSDK->GetObjectName(symbol, symbolName);
    EXPECT_EQ(d.get_item_image(kChoice), symbol);
  }
  EXPECT_EQ(Utf8(symbolName), "KX Unshown Preview");
  EXPECT_EQ(gSDK->GetNamedObject(symbolName), nullptr);
  EXPECT_TRUE(Violations().empty());
}

// At set-down, once for each fill group it registered, the objects marked
// as temporary leave the document; the dialog's preview symbols stay shown
// in their controls until the dialog is released. A dialog without fill
// groups leaves marked objects alone.
TEST_F(KXLayoutDialogTest, PreviewSymbolsAndMarkedObjectsGoWithTheDialog) {
  // The two passes differ only in the number of fill groups. The first shows that marked objects
  // stay without one, and the second that a single group is enough to have them removed.
  for (int32_t groups : {0, 1}) {
    SCOPED_TRACE(std::to_string(groups) + " fill groups");
    KDObjectHandle header = JD_GetDocumentHeader(gHostCallBack);
    KDObjectHandle marked = JD_CreateOval(gHostCallBack, WorldRect{10, 50, 0, 90});
    KDObjectHandle kept = JD_CreateOval(gHostCallBack, WorldRect{10, 0, 0, 40});
    for (KDObjectHandle o : {marked, kept}) JD_AttachAuxObject(gHostCallBack, o, header);
    ASSERT_TRUE(kx_marker_write(1, marked));
    const int before = CountObjects(JD_FirstAuxObject(gHostCallBack, header));
    // Held by a pointer so that the dialog can be released at a chosen point after its run. The
    // checks before and after that point separate what goes at set-down from what goes at release.
    auto dialog = std::make_unique<FixtureDialog>();
    FixtureDialog& d = *dialog;
    d.set_definition(FixtureDefinition());
    TXString symbolName;
    KDObjectHandle preview = nullptr;
    d.atSetup = [&](FixtureDialog& f) {
      std::array<int32_t, 18> none;
      none.fill(-1);
      // The groups have no controls. Their number alone decides whether, and how often, the marked
      // objects are cleared away at set-down.
      for (int32_t i = 0; i < groups; ++i) f.register_fill_group(none);
      KDObjectHandle symbol = gSDK->CreateSymbolDefinition(TXString("KX Preview Test"));
      ASSERT_NE(symbol, nullptr);
      f.m_preview_symbols.emplace_back(kChoice, symbol);
      gSDK->GetObjectName(symbol, symbolName);
      preview = symbol;
    };
    Script("ok");
    EXPECT_EQ(d.run(), 1);
    EXPECT_EQ(Utf8(symbolName), "KX Preview Test");
    // The dialog has closed but still exists, and the symbol is still in the document. The control
    // can therefore go on showing it until the release below.
    EXPECT_EQ(gSDK->GetNamedObject(symbolName), preview);
    EXPECT_EQ(d.get_item_image(kChoice), preview);
    dialog.reset();
    EXPECT_EQ(gSDK->GetNamedObject(symbolName), nullptr);
    EXPECT_EQ(CountObjects(JD_FirstAuxObject(gHostCallBack, header)), groups ? before - 1 : before);
    EXPECT_EQ(gSDK->GetObjectType(kept), 4);
    if (!groups) {
      uint8_t value = 0;
      // Without a fill group the mark can still be read, which shows that the object itself is
      // untouched. It is then deleted by hand, as nothing else would remove it.
      EXPECT_TRUE(kx_marker_read(value, marked));
      JD_DeleteObject(gHostCallBack, marked, false);
    }
    // The second pass attaches new objects to the same header. Removing this one keeps both passes
    // starting from the same state.
    JD_DeleteObject(gHostCallBack, kept, false);
  }
  EXPECT_TRUE(Violations().empty());
}

}  // namespace
}  // namespace kxtest
