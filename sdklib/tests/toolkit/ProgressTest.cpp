// The progress bar wrapper, the stepper's shares (nested ones included) and
// the progress dialog with its ranges, delayed opening and throttled
// refreshes on a clock the test moves.
#include "ToolkitTest.h"
#include "ydfc/tools/CInfoBar.h"
#include "ydfc/tools/CProgressDlg.h"
#include "ydhost/Progress.h"
#include "Win32Time.h"

namespace toolkittest {
namespace {

using namespace YDFC::Tools;

class ProgressTest : public ToolkitTest {
 protected:
  void SetUp() override {
    ToolkitTest::SetUp();
    // The dialog reads the system's tick, not the host's.
    ydwin32::SetTickSource([](void* at) { return *static_cast<uint32_t*>(at); }, &now);
    CProgressDlg::ResetRefreshClock();
  }
  void TearDown() override {
    ydwin32::ResetTickSource(&now);
    ToolkitTest::TearDown();
  }
  ydhost::ProgressState& State() { return ydhost::Progress(host); }
  ydhost::InfoBarRecord& Bar() { return State().bar; }
  uint32_t now = 5000;
};

TEST_F(ProgressTest, InfoBarSendsEveryChange) {
  {
    CInfoBar bar;
    bar.Start(TXString("Loading"), 50);
    EXPECT_TRUE(Bar().shown);
    EXPECT_EQ(Bar().total, 50);
    bar.AdvanceByPercent(1);  // 0.5 of a unit: nothing, but an update
    EXPECT_EQ(bar.GetPosition(), 0);
    ASSERT_EQ(Bar().updates.size(), 1u);
    bar.AdvanceByPercent(3);  // 1.5: one unit
    EXPECT_EQ(bar.GetPosition(), 1);
    bar.Advance(10);
    bar.SetText(TXString("Half"));
    EXPECT_EQ(Bar().position, 11);
    EXPECT_EQ(ydhost::ToUtf8(Bar().text), "Half");
    bar.SetPosition(65535);
    bar.Advance(2);  // 16 bits wrap
    EXPECT_EQ(bar.GetPosition(), 1);
    bar.Restart(20, TXString("Again"));
    EXPECT_EQ(bar.GetPosition(), 0);
    EXPECT_EQ(Bar().begins, 2);
    EXPECT_EQ(Bar().ends, 1);
    bar.Finish();
    EXPECT_EQ(Bar().updates.back(), 20);  // the total is shown at the end
    EXPECT_EQ(bar.GetPosition(), 0);
    EXPECT_FALSE(Bar().shown);
  }
  EXPECT_EQ(Bar().ends, 3);  // finished, then ended again by the destructor
}

TEST_F(ProgressTest, StepperSharesAndGroups) {
  struct Case {
    double range;
    uint64_t steps;
    double share;
    int64_t group;
    uint16_t afterAll;  // bar position after every step, on a bar of total 100
  };
  const Case cases[] = {
      {100, 100, 1.0, 1, 100}, {100, 50, 2.0, 1, 100}, {100, 3, 100.0 / 3, 1, 99},
      {100, 1000, 1.0, 10, 100}, {100, 300, 10.0 / 3, 10, 90}, {40, 7, 40.0 / 7, 1, 35},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    CInfoBar bar;
    bar.Start(TXString("s"), 100);
    CProgressStepper stepper(&bar, c.range, c.steps);
    EXPECT_NEAR(stepper.GetShare(), c.share, 1e-9);
    EXPECT_EQ(stepper.GetGroupSize(), c.group);
    for (uint64_t i = 0; i < c.steps; ++i) stepper.Step();
    EXPECT_EQ(bar.GetPosition(), c.afterAll);
    int64_t countdown = stepper.GetCountdown();
    stepper.Step();  // past the end: nothing moves or changes
    EXPECT_EQ(bar.GetPosition(), c.afterAll);
    EXPECT_EQ(stepper.GetCountdown(), countdown);
  }
}

TEST_F(ProgressTest, StepRemainingMovesOnceBySum) {
  CInfoBar bar;
  bar.Start(TXString("s"), 100);
  CProgressStepper stepper(&bar, 100, 300);
  size_t updates = Bar().updates.size();
  stepper.StepRemaining();
  EXPECT_EQ(bar.GetPosition(), 99);  // 30 shares of 3.333... sum just under 100
  EXPECT_EQ(Bar().updates.size(), updates + 1);
  EXPECT_EQ(stepper.PeekStepAmount(), 0.0);

  CProgressStepper peek(&bar, 100, 20);
  EXPECT_EQ(peek.PeekStepAmount(), 5.0);
  EXPECT_EQ(peek.TakeStepAmount(), 5.0);
  EXPECT_EQ(bar.GetPosition(), 99);  // taking does not move the bar
}

TEST_F(ProgressTest, NestedSteppersShareTheOuterStep) {
  CInfoBar bar;
  bar.Start(TXString("s"), 1000);
  CProgressStepper outer(&bar, 100, 4);  // 25 % a step
  for (int i = 0; i < 4; ++i) {
    CProgressStepper inner(&outer, 5);  // 5 % a step
    EXPECT_EQ(inner.GetShare(), 5.0);
    for (int k = 0; k < 5; ++k) inner.Step();
    outer.TakeStepAmount();  // the outer step was shown by its sub-steps
  }
  EXPECT_EQ(bar.GetPosition(), 1000);

  // Under an outer stepper with groups, only the sub-steps of the step that
  // completes a group move the bar.
  CInfoBar second;
  second.Start(TXString("t"), 1000);
  CProgressStepper grouped(&second, 100, 200);  // share 5 every tenth step
  ASSERT_EQ(grouped.GetGroupSize(), 10);
  for (int i = 0; i < 10; ++i) {
    CProgressStepper inner(&grouped, 5);
    for (int k = 0; k < 5; ++k) inner.Step();
    if (i < 9) EXPECT_EQ(second.GetPosition(), 0) << i;
    grouped.TakeStepAmount();
  }
  EXPECT_EQ(second.GetPosition(), 50);
}

TEST_F(ProgressTest, StepperWithoutAShareNeverMoves) {
  CInfoBar bar;
  bar.Start(TXString("s"), 100);
  for (double range : {0.0, -5.0}) {
    CProgressStepper stepper(&bar, range, 10);  // must not loop for ever
    EXPECT_EQ(stepper.GetShare(), 0.0);
    stepper.StepRemaining();
  }
  CProgressStepper none(&bar, 100, 0);
  none.Step();
  EXPECT_EQ(bar.GetPosition(), 0);
}

TEST_F(ProgressTest, DialogRangesMoveTheBarOnThrottledRefreshes) {
  CProgressDlg dlg(7);
  dlg.Open(TXString("Download"), true);
  ASSERT_EQ(State().dialogs.size(), 1u);
  ydhost::ProgressDialogRecord& shown = *State().dialogs[0];
  EXPECT_EQ(ydhost::ToUtf8(shown.title), "Download");
  EXPECT_EQ(shown.style, 7);
  EXPECT_TRUE(shown.canCancel);
  EXPECT_EQ(shown.maximum, 100);

  dlg.BeginRange(100, 4);
  dlg.Increment(1);  // starts the refresh clock only
  EXPECT_EQ(shown.position, 0);
  for (int i = 0; i < 3; ++i) {
    now += 1001;
    dlg.Increment(1);
    EXPECT_EQ(shown.position, 25 * (i + 2)) << i;
  }
  EXPECT_EQ(shown.advances.back(), 25);
  now += 1001;
  dlg.Increment(1);  // past the range's steps: refresh, no move
  EXPECT_EQ(shown.position, 100);
  dlg.EndRange();  // counted past its steps, the range still fills only its share
  EXPECT_EQ(shown.position, 100);

  // Within one second nothing moves; then the full difference at once.
  dlg.BeginRange(50, 10);
  now += 1001;
  dlg.Increment(1);
  int32_t at = shown.position;
  now += 100;
  dlg.Increment(4);
  EXPECT_EQ(shown.position, at);
  now += 1000;
  dlg.Increment(1);
  EXPECT_EQ(shown.position, at + 30 - 5);
  dlg.EndRange();  // finished early: 6 of 10 steps fill 30 of the 50
  EXPECT_EQ(shown.position, 130);

  // Ending a range moves the bar by what is left, without the old position.
  dlg.BeginRange(20, 2);
  dlg.Increment(1);  // within the second: no move
  dlg.EndRange();
  EXPECT_EQ(shown.position, 140);
  EXPECT_EQ(shown.advances.back(), 10);

  // A range without steps (none given, none left from the last) moves nothing.
  dlg.BeginRange(20, 0);
  now += 1001;
  dlg.Increment(3);
  dlg.EndRange();
  EXPECT_EQ(shown.position, 140);

  State().cancelled = true;
  EXPECT_TRUE(dlg.IsCancelled());
  dlg.Close();
  EXPECT_TRUE(shown.ended);
  EXPECT_FALSE(dlg.IsCancelled());  // no dialog: not cancelled
}

TEST_F(ProgressTest, DelayedOpenAndTextLines) {
  {
    CProgressDlg quick;
    quick.OpenDelayed(TXString("Quick"), false, 1000);
    quick.BeginRange(100, 10);
    now += 500;
    quick.Increment(5);
    now += 400;
    quick.EndRange();
  }
  EXPECT_TRUE(State().dialogs.empty());  // ended within the delay: never shown

  {
    // Ending a range that moves nothing leaves the delayed opening pending;
    // one that moves the bar opens it.
    CProgressDlg idle;
    idle.OpenDelayed(TXString("Idle"), false, 0);
    idle.BeginRange(100, 10);  // starts the delay's clock only
    EXPECT_TRUE(State().dialogs.empty());
    EXPECT_TRUE(idle.IsOpenPending());
    now += 1;
    idle.EndRange();
    EXPECT_TRUE(State().dialogs.empty());
    EXPECT_TRUE(idle.IsOpenPending());
    idle.BeginRange(100, 10);
    ASSERT_EQ(State().dialogs.size(), 1u);
    EXPECT_FALSE(idle.IsOpenPending());
    // Shown by the delayed path: the bar is advanced by what the range holds (0).
    EXPECT_EQ(State().dialogs[0]->advances.size(), 1u);
    EXPECT_EQ(State().dialogs[0]->position, 0);
    idle.Close();
    State().dialogs.clear();
    idle.OpenDelayed(TXString("Idle"), false, 1000);
    idle.BeginRange(100, 10);
    idle.Increment(4);  // within the delay
    EXPECT_TRUE(State().dialogs.empty());
    now += 1001;
    idle.EndRange();  // moves the bar to 40: the dialog opens first
    ASSERT_EQ(State().dialogs.size(), 1u);
    EXPECT_EQ(State().dialogs[0]->position, 40);
    idle.Close();
    State().dialogs.clear();
  }

  CProgressDlg dlg;
  dlg.SetTextLine1(TXString("one"));
  dlg.OpenDelayed(TXString("Slow"), true, 1000);
  dlg.BeginRange(100, 10);
  now += 1001;
  dlg.Increment(2);
  ASSERT_EQ(State().dialogs.size(), 1u);
  ydhost::ProgressDialogRecord& shown = *State().dialogs[0];
  EXPECT_FALSE(shown.styleSet);  // the delayed opening passes no style
  EXPECT_EQ(shown.maximum, 100);
  EXPECT_EQ(ydhost::ToUtf8(shown.lines[0]), "one");

  dlg.SetText(TXString("first"));
  EXPECT_EQ(ydhost::ToUtf8(shown.lines[2]), "first");  // not sent before: at once
  dlg.SetText(TXString("second"));
  EXPECT_EQ(ydhost::ToUtf8(shown.lines[2]), "first");  // waits for the next refresh
  now += 1001;
  dlg.Increment(1);
  EXPECT_EQ(ydhost::ToUtf8(shown.lines[2]), "second");
  dlg.Close();
}

TEST_F(ProgressTest, IndeterminateNeverAdvances) {
  CProgressDlg dlg;
  dlg.OpenIndeterminate(TXString("Wait"), false);
  ydhost::ProgressDialogRecord& shown = *State().dialogs[0];
  EXPECT_EQ(shown.maximum, 65535);
  dlg.BeginRange(100, 4);
  dlg.Increment(1);  // starts the refresh clock only
  // An indeterminate bar refreshes every half second, not every second.
  const int32_t before = shown.updates;
  now += 500;
  dlg.Increment(1);
  EXPECT_EQ(shown.updates, before);
  now += 1;
  dlg.Increment(1);
  EXPECT_EQ(shown.updates, before + 1);
  now += 501;
  dlg.Increment(1);
  EXPECT_EQ(shown.updates, before + 2);
  dlg.EndRange();
  EXPECT_TRUE(shown.advances.empty());
  dlg.Close();
}

// The message names fill the top and bottom lines, the section names move
// the bar as the ranges do, and the delayed indeterminate opening shows an
// indeterminate bar.
TEST_F(ProgressTest, MessageAndSectionNames) {
  CProgressDlg dlg;
  dlg.Open(TXString("Sections"), false);
  ASSERT_EQ(State().dialogs.size(), 1u);
  ydhost::ProgressDialogRecord& shown = *State().dialogs[0];
  dlg.SetMessage(TXString("top"));
  dlg.SetSecondMessage(TXString("bottom"));
  dlg.SetText(TXString("meter"));
  EXPECT_EQ(ydhost::ToUtf8(shown.lines[0]), "top");
  EXPECT_EQ(ydhost::ToUtf8(shown.lines[1]), "bottom");
  EXPECT_EQ(ydhost::ToUtf8(shown.lines[2]), "meter");
  dlg.Advance(10, 2);
  dlg.AddCount(2);
  dlg.Advance(90, 3);  // finishes the first section at 10
  EXPECT_EQ(shown.position, 10);
  dlg.AddCount(3);
  dlg.UpdateBar();
  EXPECT_EQ(shown.position, 100);
  dlg.Close();
  State().dialogs.clear();

  CProgressDlg wait;
  wait.OpenDelayedIndeterminate(TXString("Wait"), true, 0);
  wait.BeginRange(100, 1);  // starts the delay's clock only
  now += 1;
  wait.Increment(1);
  ASSERT_EQ(State().dialogs.size(), 1u);
  EXPECT_EQ(State().dialogs[0]->maximum, 65535);
  wait.Close();
}

}  // namespace
}  // namespace toolkittest

namespace toolkittest {
namespace {

// The second set of names of the same operations: one host update for the
// remaining steps, and the shares answered instead of shown.
TEST_F(ProgressTest, StepperFinishAndShareNames) {
  CInfoBar bar;
  bar.Start(TXString("s"), 100);
  CProgressStepper stepper(bar, 100, 3);
  stepper.Step();
  EXPECT_EQ(bar.GetPosition(), 33);
  size_t updates = Bar().updates.size();
  stepper.Finish();
  EXPECT_EQ(bar.GetPosition(), 99);
  EXPECT_EQ(Bar().updates.size(), updates + 1);

  CProgressStepper outer(bar, 100, 1000);  // group size 10, share 1
  CProgressStepper inner(outer, 2);
  EXPECT_EQ(inner.CurrentStepShare(), 0.0);  // the parent is not at the end of its group
  for (int i = 0; i < 9; ++i) outer.StepShare();
  EXPECT_EQ(outer.CurrentStepShare(), 1.0);
  EXPECT_EQ(outer.StepShare(), 1.0);
  EXPECT_EQ(outer.StepShare(), 0.0);

  // The current share asks only where the groups stand, not how many steps
  // are left: a one-step stepper stays at the end of its group.
  CProgressStepper single(bar, 100, 1);
  EXPECT_EQ(single.StepShare(), 100.0);
  EXPECT_EQ(single.StepShare(), 0.0);  // past the last step
  EXPECT_EQ(single.CurrentStepShare(), 100.0);
  EXPECT_EQ(single.PeekStepAmount(), 0.0);  // the next step would add nothing
  bar.End();
  EXPECT_FALSE(Bar().shown);
}

}  // namespace
}  // namespace toolkittest
