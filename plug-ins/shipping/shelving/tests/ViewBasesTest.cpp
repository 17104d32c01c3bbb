// The view and presenter bases beyond the dialog's own: presenter lists,
// the edge-binding presets, views placing each other in a running dialog,
// panes, and where a view's focus-lost action lives.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "CodeLayoutDialog.h"
#include "FurnitureControls.h"
#include "Presenters.h"
#include "ShelvingFixture.h"
#include "ydhost/UI.h"

using namespace Shelving;

namespace {

// Small doubles write down what reaches them: a presenter logs its notifications, an action counts
// its runs and deletions, and a view wraps a single group box. The layout case builds its views
// inside the dialog's build callback, lets the scripted user close the dialog and then reads
// placements and bindings from the host's UI model. The focus-lost cases follow the ownership of
// one action: a view without a dialog holds it itself, a view with one passes it to the dialog,
// and firing there uses it up.
class LoggingPresenter : public DialogPresenter {
 public:
  LoggingPresenter(std::string name, std::vector<std::string>& log) : fName(std::move(name)), fLog(log) {}
  void UpdateView() override { fLog.push_back("update " + fName); }
  void Finish() override { fLog.push_back("finish " + fName); }
  void OnModelChanged(const PresenterUpdateNotice& n) override {
    fLog.push_back("model " + fName + " " + std::to_string(n.GetReason()));
  }
  void OnSecondaryNotification() override { fLog.push_back("secondary " + fName); }
  void OnTertiaryNotification() override { fLog.push_back("tertiary " + fName); }
  void SetActive(bool active) override {
    // The base goes first so that IsActive() reports the new state; the log entry alone would not
    // prove that the flag was set.
    DialogPresenter::SetActive(active);
    fLog.push_back("active " + fName + (active ? " 1" : " 0"));
  }

 private:
  std::string fName;
  std::vector<std::string>& fLog;
};

// Keeps references to the test's counters, so these must outlive whatever owns the action. The
// cases declare them before the dialog and the views for that reason.
class CountedAction : public FocusLostAction {
 public:
  CountedAction(int& runs, int& deleted) : fRuns(runs), fDeleted(deleted) {}
  ~CountedAction() override { ++fDeleted; }
  void Execute(int32_t) override { ++fRuns; }

 private:
  int& fRuns;
  int& fDeleted;
};

// A view whose main control is a group box with the next control ID.
class BoxView : public DialogView {
 public:
  // The ID is drawn at construction, so the order in which views are made fixes their IDs, not the
  // order in which their controls are created.
  explicit BoxView(ViewBasedDialog& dialog) : fBox(TControlID(dialog.NextControlID())) {}
  bool CreateControls(YDFC::YDUI::YDDialog* dialog) override {
    fDialog = dialog;
    return fBox.CreateControl(dialog, TXString(), true);
  }
  YDFC::YDUI::YDControl* GetMainControl() override { return &fBox; }
  YDFC::YDUI::YDControl* GetPaneControl() override { return &fBox; }
  void AddPane(YDFC::YDUI::YDControl* pane) override { panes.push_back(pane); }
  // Gives the view a dialog without creating a control, which is enough to test where its action
  // goes.
  void Attach(YDFC::YDUI::YDDialog* dialog) { fDialog = dialog; }
  std::vector<YDFC::YDUI::YDControl*> panes;

 private:
  YDFC::YDUI::YDGroupBoxCtrl fBox;
};

}  // namespace

TEST_F(ShelvingTest, PresenterListsReachEveryPresenterInOrder) {
  std::vector<std::string> log;
  LoggingPresenter a("a", log), b("b", log);
  // b stands before a so that the expected log shows the list's order and not that of construction
  // or name.
  std::vector<DialogPresenter*> list{&b, &a};
  UpdateAll(list);
  NotifyAllModelChanged(list, PresenterUpdateNotice(1));
  NotifyAllSecondary(list);
  NotifyAllTertiary(list);
  SetAllActive(list, true);
  SetAllActive(list, false);
  FinishAll(list);
  EXPECT_EQ(log, (std::vector<std::string>{"update b", "update a", "model b 1", "model a 1", "secondary b",
                                           "secondary a", "tertiary b", "tertiary a", "active b 1", "active a 1",
                                           "active b 0", "active a 0", "finish b", "finish a"}));
  // Shows that the last SetAllActive also reached the base class's flag.
  EXPECT_FALSE(a.IsActive());
}

TEST_F(ShelvingTest, EdgeBindingPresets) {
  struct Row {
    EdgeBindings preset;
    bool l, r, t, b;
  };
  // The columns are left, right, top, bottom. A Without row clears its one edge and keeps the
  // others: RightTopBottom is 0, 1, 1, 1 and becomes 0, 0, 1, 1 without its right edge.
  const Row rows[] = {
      {EdgeBindings::AllEdges(), 1, 1, 1, 1},       {EdgeBindings::LeftRightTop(), 1, 1, 1, 0},
      {EdgeBindings::LeftTopBottom(), 1, 0, 1, 1},  {EdgeBindings::RightTop(), 0, 1, 1, 0},
      {EdgeBindings::LeftBottom(), 1, 0, 0, 1},     {EdgeBindings::RightTopBottom(), 0, 1, 1, 1},
      {EdgeBindings{0, 1, 0, 1}, 0, 1, 0, 1},       {EdgeBindings::AllEdges().WithoutRight(), 1, 0, 1, 1},
      {EdgeBindings::AllEdges().WithoutBottom(), 1, 1, 1, 0},
      {EdgeBindings::RightTopBottom().WithoutRight(), 0, 0, 1, 1},
  };
  int i = 0;
  for (const Row& row : rows) {
    EXPECT_EQ(row.preset.left, row.l) << i;
    EXPECT_EQ(row.preset.right, row.r) << i;
    EXPECT_EQ(row.preset.top, row.t) << i;
    EXPECT_EQ(row.preset.bottom, row.b) << i;
    ++i;
  }
}

TEST_F(ShelvingTest, ViewsPlaceEachOtherAndTakeTheirBindingsInTheDialog) {
  CodeLayoutDialog dialog("Views");
  // Held outside the callback because the controls must still exist while the dialog runs. Being
  // declared after the dialog, they are destroyed before it.
  std::unique_ptr<BoxView> main, right, below, inner, boxed;
  std::unique_ptr<YDHeaderBoxCtrl> header;
  bool created = true;
  dialog.build = [&](CodeLayoutDialog& d) {
    main = std::make_unique<BoxView>(d);   // 5
    right = std::make_unique<BoxView>(d);  // 6
    below = std::make_unique<BoxView>(d);  // 7
    inner = std::make_unique<BoxView>(d);  // 8
    boxed = std::make_unique<BoxView>(d);  // 9
    // CreateControls stands to the left of && so that the remaining views are still created after
    // one has failed.
    for (BoxView* v : {main.get(), right.get(), below.get(), inner.get(), boxed.get()})
      created = v->CreateControls(&d) && created;
    main->AddToDialogAsFirst(d);
    main->AddViewToRight(*right, 3, -2);
    main->AddViewBelow(*below, 0, 5);
    inner->AddToViewGroupAsFirst(*main);
    ApplyEdgeBindings(EdgeBindings::LeftRightTop(), *main->GetMainControl());
    ApplyEdgeBindings(EdgeBindings::RightTopBottom(), *right->GetMainControl());
    // The header box takes three IDs: 10 is its group, checked below for the bindings, and 11 is
    // the control that its content is placed under.
    header = std::make_unique<YDHeaderBoxCtrl>(d);  // 10, 11, 12
    created = header->CreateControl(&d, TXString("Head"), true) && created;
    d.AddBelowControl(*below->GetMainControl(), *header, 0, 0);
    boxed->AddToGroupAsFirst(*header);
    ApplyEdgeBindings(EdgeBindings::LeftBottom(), *header);
  };
  // The script has to be in place before the dialog runs, since RunDialogLayout returns only once
  // the dialog is closed; ok gives the result 1.
  ScriptDialog("ok");
  EXPECT_EQ(dialog.RunDialogLayout(TXString("views")), 1);
  EXPECT_TRUE(created);
  ydhost::UIDialog* d = ydhost::UIModel::Of(host()).Last();
  ASSERT_NE(d, nullptr);
  EXPECT_TRUE(d->errors.empty()) << (d->errors.empty() ? "" : d->errors.front());
  ydhost::UIControl* m = d->Find(5);
  ydhost::UIControl* r = d->Find(6);
  ydhost::UIControl* b = d->Find(7);
  ydhost::UIControl* in = d->Find(8);
  ydhost::UIControl* group = d->Find(10);
  ydhost::UIControl* content = d->Find(9);
  // Fatal, because the pointers are followed from here on.
  ASSERT_TRUE(m && r && b && in && group && content);
  EXPECT_EQ(r->placement, ydhost::UIPlacement::Right);
  EXPECT_EQ(r->reference, 5);
  EXPECT_EQ(r->indent, 3);
  EXPECT_EQ(r->spacing, -2);
  EXPECT_EQ(b->placement, ydhost::UIPlacement::Below);
  EXPECT_EQ(b->reference, 5);
  EXPECT_EQ(b->spacing, 5);
  EXPECT_EQ(in->placement, ydhost::UIPlacement::FirstInGroup);
  EXPECT_EQ(in->reference, 5);
  EXPECT_EQ(content->placement, ydhost::UIPlacement::Below);  // the header box puts it under its header
  EXPECT_EQ(content->reference, 11);
  // Same order as the preset rows: left, right, top, bottom.
  const bool mainBindings[4] = {true, true, true, false};
  const bool rightBindings[4] = {false, true, true, true};
  const bool groupBindings[4] = {true, false, false, true};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(m->bindings[i], mainBindings[i]) << i;
    EXPECT_EQ(r->bindings[i], rightBindings[i]) << i;
    EXPECT_EQ(group->bindings[i], groupBindings[i]) << i;
  }
}

TEST_F(ShelvingTest, AViewHandsItsPaneControlToTheSwapView) {
  CodeLayoutDialog dialog("Views");
  BoxView swap(dialog), pane(dialog);
  // The call goes to the pane, which passes its own pane control to the other view's AddPane.
  pane.AddPaneTo(swap);
  ASSERT_EQ(swap.panes.size(), 1u);
  EXPECT_EQ(swap.panes[0], pane.GetPaneControl());
  BoxView unplaced(dialog);
  unplaced.AddViewToRight(pane, 0, 0);  // no dialog yet: nothing to place in
  EXPECT_EQ(unplaced.GetDialogID(), -1);
}

TEST_F(ShelvingTest, AnUnattachedViewKeepsItsActionUntilItGoesAndNeverRunsIt) {
  int runs = 0, deleted = 0;
  CodeLayoutDialog dialog("Views");
  {
    // The inner block ends the view's life while the counters live on, so the deletion made by its
    // destructor can be checked after it.
    BoxView view(dialog);
    view.SetFocusLostAction(new CountedAction(runs, deleted));
    EXPECT_TRUE(view.HasPendingFocusLostAction());
    view.SetFocusLostAction(new CountedAction(runs, deleted));  // the first goes unrun
    // The replaced action is deleted at once and not kept until the view goes.
    EXPECT_EQ(deleted, 1);
    view.FireFocusLostAction(0);  // no dialog: nothing runs
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(dialog.HasFocusLostAction());
  }
  EXPECT_EQ(deleted, 2);
  EXPECT_EQ(runs, 0);

  BoxView cleared(dialog);
  cleared.SetFocusLostAction(new CountedAction(runs, deleted));
  cleared.ClearFocusLostAction();
  EXPECT_FALSE(cleared.HasPendingFocusLostAction());
  // Clearing deletes at once too: two deletions from the block above and this one make three.
  EXPECT_EQ(deleted, 3);
}

TEST_F(ShelvingTest, AnAttachedViewsActionLivesInTheDialogAndRunsOnce) {
  int runs = 0, deleted = 0;
  CodeLayoutDialog dialog("Views");
  BoxView view(dialog);
  view.Attach(&dialog);
  view.SetFocusLostAction(new CountedAction(runs, deleted));
  // The view keeps nothing back once it has a dialog, so the action has a single owner.
  EXPECT_FALSE(view.HasPendingFocusLostAction());
  EXPECT_TRUE(dialog.HasFocusLostAction());
  view.SetFocusLostAction(new CountedAction(runs, deleted));  // replaces the dialog's, unrun
  EXPECT_EQ(deleted, 1);
  // The first call runs and deletes the action; the second finds none, so runs stays at 1. The two
  // deletions are the replaced action and this one.
  view.FireFocusLostAction(7);
  view.FireFocusLostAction(7);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(deleted, 2);
  EXPECT_FALSE(dialog.HasFocusLostAction());
  view.SetFocusLostAction(new CountedAction(runs, deleted));
  view.ClearFocusLostAction();
  EXPECT_FALSE(dialog.HasFocusLostAction());
  EXPECT_EQ(deleted, 3);
  EXPECT_EQ(runs, 1);
}

// An action whose commit reaches the dialog again: firing once more runs
// nothing, and an action it sets stays pending for the next fire.
class ReentrantAction : public FocusLostAction {
 public:
  ReentrantAction(ViewBasedDialog& dialog, int& runs, int& deleted, bool replace)
      : fDialog(dialog), fRuns(runs), fDeleted(deleted), fReplace(replace) {}
  ~ReentrantAction() override { ++fDeleted; }
  void Execute(int32_t arg) override {
    ++fRuns;
    // Called while this action is still running. The dialog must have let go of it before Execute,
    // or this call would run it again without end.
    fDialog.FireFocusLostAction(arg);
    // Reads members after the nested fire, so the action may be deleted only once Execute has
    // returned. The new action shares the counters, which lets the test see it run later.
    if (fReplace) fDialog.SetFocusLostAction(new CountedAction(fRuns, fDeleted));
  }

 private:
  ViewBasedDialog& fDialog;
  int& fRuns;
  int& fDeleted;
  bool fReplace;
};

TEST_F(ShelvingTest, AFocusLostActionThatFiresTheDialogAgainRunsOnceAndIsDeletedOnce) {
  for (bool replace : {false, true}) {
    SCOPED_TRACE(replace ? "sets a new action" : "fires again");
    int runs = 0, deleted = 0;
    CodeLayoutDialog dialog("Views");
    dialog.SetFocusLostAction(new ReentrantAction(dialog, runs, deleted, replace));
    dialog.FireFocusLostAction(3);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(deleted, 1);
    // When replacing, the new action must survive the clean-up of the one that set it. The second
    // fire then runs and deletes it, giving 2 and 2; otherwise both counts stay at 1.
    EXPECT_EQ(dialog.HasFocusLostAction(), replace);
    dialog.FireFocusLostAction(3);
    EXPECT_EQ(runs, replace ? 2 : 1);
    EXPECT_EQ(deleted, replace ? 2 : 1);
    EXPECT_FALSE(dialog.HasFocusLostAction());
  }
}

TEST_F(ShelvingTest, ADialogDeletesItsPendingActionUnrun) {
  int runs = 0, deleted = 0;
  {
    CodeLayoutDialog dialog("Views");
    dialog.SetFocusLostAction(new CountedAction(runs, deleted));
  }
  // The dialog's destructor deletes the pending action but does not carry out its commit.
  EXPECT_EQ(runs, 0);
  EXPECT_EQ(deleted, 1);
}
