// The front gap dialog run by the scripted user (OK copies the six values
// back, Cancel leaves the caller's gap alone), its pane presenter on a
// recording view, and the presenter and dialog bases it stands on.
#include <string>

#include "EditUnsignedIntegerControl.h"
#include "FillSettingsDialogViews.h"
#include "FrontGapDialog.h"
#include "ShelvingFixture.h"
#include "ydhost/Resources.h"
#include "ydhost/UI.h"

using namespace Shelving;

namespace {

class FrontGapDialogTest : public ShelvingTest {
 protected:
  void Script(const std::string& steps) { ScriptDialog(steps); }
  ydhost::UIDialog* Last() { return ydhost::UIModel::Of(host()).Last(); }
};

// Control IDs of the pane in the front gap dialog.
enum { kGroup = 5, kTop = 6, kLeft = 7, kBetween = 8, kRight = 9, kSpacer = 10, kBottom = 11, kDistance = 12, kPicture = 13 };

// The first run starts with one undefined value and a disabled field, so it shows that neither is
// lost on OK. The second run starts from the result of the first.
TEST_F(FrontGapDialogTest, OkCopiesEveryValueBackCancelNone) {
  // The arguments run left, right, top, bottom, between, front distance, so the undefined value
  // here is the right gap.
  FrontGap gap(3, kUndefinedGap, 3, 3, 3, 1.5);
  Script("set 6 5; set 12 2.5; ok");
  // The third argument says whether there are several pieces. With false the between field is
  // disabled, with true it can be edited.
  ASSERT_TRUE(ExecuteFrontGapDialog(gap, 0, false, nullptr));
  EXPECT_DOUBLE_EQ(gap.Top(), 5);
  EXPECT_DOUBLE_EQ(gap.FrontDistance(), 2.5);
  EXPECT_EQ(gap.Right(), kUndefinedGap);  // left undefined: still undefined
  EXPECT_DOUBLE_EQ(gap.Left(), 3);
  EXPECT_DOUBLE_EQ(gap.Between(), 3);  // disabled, yet copied back
  ydhost::UIDialog* dialog = Last();
  ASSERT_NE(dialog, nullptr);
  // Find can give null, so the pointer is asserted here before the following lines read through
  // it.
  ASSERT_NE(dialog->Find(kBetween), nullptr);
  EXPECT_FALSE(dialog->Find(kBetween)->enabled);
  EXPECT_TRUE(dialog->Find(kTop)->enabled);
  EXPECT_EQ(dialog->Find(kGroup)->kind, ydhost::UIControlKind::GroupBox);
  EXPECT_EQ(dialog->Find(kSpacer)->kind, ydhost::UIControlKind::StaticText);
  EXPECT_EQ(dialog->Find(kRight)->kind, ydhost::UIControlKind::EditReal);
  // The distance picture takes the size of its image (48 x 32).
  ASSERT_NE(dialog->Find(kPicture), nullptr);
  EXPECT_EQ(dialog->Find(kPicture)->explicitWidth, 48);
  EXPECT_EQ(dialog->Find(kPicture)->explicitHeight, 32);
  // A help button; the dialog keeps its size.
  EXPECT_TRUE(dialog->flag);
  EXPECT_FALSE(dialog->resizeWidth);
  EXPECT_FALSE(dialog->resizeHeight);

  // The copy is taken after the first OK, so top is 5 and left is 3. The script types 9 and 8 over
  // them before it cancels, and the comparison then fails if typed values reach the caller before
  // OK.
  const FrontGap before = gap;
  Script("set 6 9; set 7 8; cancel");
  EXPECT_FALSE(ExecuteFrontGapDialog(gap, 1, true, nullptr));
  EXPECT_TRUE(gap == before);
  EXPECT_TRUE(Last()->Find(kBetween)->enabled);  // several pieces
}

TEST_F(FrontGapDialogTest, TypedValuesReachTheirOwnFieldOnly) {
  // A default gap has 3 for the top and 1.5 for the front distance. These two are not typed, so
  // finding them unchanged at the end shows that no typed value landed in a neighbouring field.
  FrontGap gap;
  Script("set 7 1; set 8 2; set 9 4; set 11 6; ok");
  ASSERT_TRUE(ExecuteFrontGapDialog(gap, 0, true, nullptr));
  EXPECT_DOUBLE_EQ(gap.Left(), 1);
  EXPECT_DOUBLE_EQ(gap.Between(), 2);
  EXPECT_DOUBLE_EQ(gap.Right(), 4);
  EXPECT_DOUBLE_EQ(gap.Bottom(), 6);
  EXPECT_DOUBLE_EQ(gap.Top(), 3);
  EXPECT_DOUBLE_EQ(gap.FrontDistance(), 1.5);
}

// Only the setters that take a control ID, the between switch, the picture and the help index are
// recorded. The setters for single fields drop their input, so a presenter that wrote through
// those instead would leave the arrays at their start values and fail the checks.
struct RecordingGapView : IFrontGapView {
  TControlID TopControlId() const override { return 1; }
  TControlID LeftControlId() const override { return 2; }
  TControlID BetweenControlId() const override { return 3; }
  TControlID RightControlId() const override { return 4; }
  TControlID BottomControlId() const override { return 5; }
  TControlID FrontDistanceControlId() const override { return 6; }
  void EnableBetween(bool e) override { between = e; }
  void SetPictureImage(const TXString& p) override { picture = p.GetStdString(); }
  // The bar marks that a call was made: an empty text is stored as a lone bar, while a field that
  // was never written stays an empty string.
  void SetTextById(TControlID id, const TXString& t) override { texts[id] = t.GetStdString() + "|"; }
  void SetValueById(TControlID id, double v) override { values[id] = v; }
  void SetDistanceHelpText(int16_t index) override { help = index; }
  void SetTopValue(double) override {}
  void SetTopText(const TXString&) override {}
  void SelectTop() override {}
  void ShowTop(bool) override {}
  void EnableTop(bool) override {}
  void SetLeftValue(double) override {}
  void SetLeftText(const TXString&) override {}
  void SelectLeft() override {}
  void ShowLeft(bool) override {}
  void EnableLeft(bool) override {}
  void SetBetweenValue(double) override {}
  void SetBetweenText(const TXString&) override {}
  void SelectBetween() override {}
  void ShowBetween(bool) override {}
  void SetRightValue(double) override {}
  void SetRightText(const TXString&) override {}
  void SelectRight() override {}
  void ShowRight(bool) override {}
  void EnableRight(bool) override {}
  void SetBottomValue(double) override {}
  void SetBottomText(const TXString&) override {}
  void SelectBottom() override {}
  void ShowBottom(bool) override {}
  void EnableBottom(bool) override {}
  void EnableSpacer(bool) override {}
  void SetSpacerText(const TXString&) override {}
  void SetFrontDistanceValue(double) override {}
  void SetFrontDistanceText(const TXString&) override {}
  void SelectFrontDistance() override {}
  void ShowFrontDistance(bool) override {}
  void EnableFrontDistance(bool) override {}
  void EnablePicture(bool) override {}
  // Starts as true so that a false afterwards can only come from a call.
  bool between = true;
  std::string picture;
  // The view hands out the IDs 1 to 6 and they index the arrays directly, so there are seven
  // elements and element 0 is unused.
  std::string texts[7];
  double values[7] = {-1, -1, -1, -1, -1, -1, -1};
  int16_t help = 0;
};

// Keeps the reasons in order of arrival, with repeats, so a test can tell a missing notice from a
// doubled one.
struct CountingPresenter : DialogPresenter {
  void UpdateView() override { ++updates; }
  void OnModelChanged(const PresenterUpdateNotice& n) override { reasons.push_back(n.GetReason()); }
  void Finish() override { ++finishes; }
  int updates = 0, finishes = 0;
  std::vector<int32_t> reasons;
};

TEST_F(FrontGapDialogTest, PanePresenterShowsUndefinedAsEmptyAndTheDistancePicture) {
  struct Case {
    int32_t reference;
    const char* picture;
    int16_t help;
  };
  // Reference 1 selects the shelf picture with help 10. Both 0 and 7 give the corpus picture with
  // help 9, so an unexpected reference falls back to the corpus case.
  const Case cases[] = {{1, "DUVeveded/Images/frontdistancetoshelf.png", 10},
                        {0, "DUVeveded/Images/frontdistancetocorpus.png", 9},
                        {7, "DUVeveded/Images/frontdistancetocorpus.png", 9}};
  for (const Case& c : cases) {
    FrontGapDialogModel model(FrontGap(2, kUndefinedGap, 4, 5, 6, 1), c.reference, false);
    RecordingGapView view;
    CountingPresenter preview;
    FrontGapPresenter presenter(model);
    // The view and the notified presenter are set before UpdateView, which writes to the one and
    // sends its notice to the other.
    presenter.SetView(&view);
    presenter.SetNotifiedPresenter(&preview);
    presenter.UpdateView();
    EXPECT_EQ(view.picture, c.picture);
    // Checks that the picture path also leads to an existing resource, which comparing the strings
    // alone would not show.
    EXPECT_FALSE(ydhost::Resources().Resolve(c.picture).empty()) << c.picture;
    EXPECT_EQ(view.help, c.help);
    EXPECT_FALSE(view.between);
    // One update sends exactly one notice, with reason 3.
    EXPECT_EQ(preview.reasons, std::vector<int32_t>{3});
    // Top 4, left 2, between 6, right undefined, bottom 5, distance 1.
    const double shown[] = {-1, 4, 2, 6, -1, 5, 1};
    // Every field is given an empty text, and the defined ones also get their number. The right
    // field, ID 4, still reads -1, the start value of the array.
    for (int id = 1; id <= 6; ++id) {
      EXPECT_EQ(view.texts[id], "|") << id;
      EXPECT_DOUBLE_EQ(view.values[id], shown[id]) << id;
    }
  }
  // No view is set here: a change goes straight into the model and touches only its own side, so
  // left stays undefined.
  FrontGapDialogModel model(FrontGap::Undefined(), 0, true);
  FrontGapPresenter presenter(model);
  presenter.ChangeRight(7);
  EXPECT_DOUBLE_EQ(model.Right(), 7);
  EXPECT_EQ(model.Left(), kUndefinedGap);
}

// Counts runs in a variable of the test and deletions in a static, because the object itself is
// gone when the counts are read. The static outlives a test, so it has to be set to 0 before use.
struct Commit : FocusLostAction {
  explicit Commit(int& runs) : runs(runs) {}
  ~Commit() override { ++deleted; }
  void Execute(int32_t) override { ++runs; }
  int& runs;
  static inline int deleted = 0;
};

// The least that makes the base usable for its ID and focus-lost services; its layout is refused,
// so it is not meant to be run.
struct Dialog : ViewBasedDialog {
  bool CreateDialogLayout() override { return false; }
  void OnDDXInitialize() override {}
};

TEST_F(FrontGapDialogTest, DialogBasesHandOutIdsAndRunAFocusLostActionOnce) {
  Dialog dialog;
  // IDs start at 5, which is also the ID of the group box in the gap dialog, and alignment groups
  // are counted separately from 0.
  EXPECT_EQ(dialog.NextControlID(), 5u);
  EXPECT_EQ(dialog.NextControlID(), 6u);
  EXPECT_EQ(dialog.NextAlignmentGroup(), 0);
  EXPECT_EQ(dialog.NextAlignmentGroup(), 1);
  int runs = 0;
  Commit::deleted = 0;
  dialog.FireFocusLostAction(0);  // none pending
  // Setting keeps the action given and leaves the previous one to the
  // caller, who clears first.
  Commit* first = new Commit(runs);
  dialog.SetFocusLostAction(first);
  dialog.SetFocusLostAction(new Commit(runs));
  EXPECT_EQ(Commit::deleted, 0);
  // The dialog now holds only the second action, so the test must delete the first one itself.
  delete first;
  EXPECT_EQ(Commit::deleted, 1);
  // The first call runs the pending action and deletes it, the second finds none. That gives one
  // run and, with the action deleted above, two deletions.
  dialog.FireFocusLostAction(3);
  dialog.FireFocusLostAction(3);
  EXPECT_EQ(runs, 1);
  EXPECT_EQ(Commit::deleted, 2);
  EXPECT_FALSE(dialog.HasFocusLostAction());

  // The presenters live on the stack and are declared before those that point to them, so they are
  // destroyed after them.
  CountingPresenter a, b;
  DialogPresenter& parent = a;
  CountingPresenter root;
  // A null observer is accepted and gets nothing. The same observer added twice is told twice,
  // hence two entries for one notice.
  root.AddObserver(nullptr);
  root.AddObserver(&a);
  root.AddObserver(&a);
  root.NotifyModelChanged(PresenterUpdateNotice(1));
  EXPECT_EQ(a.reasons, (std::vector<int32_t>{1, 1}));
  FrontGapDialogPresenter panes;
  panes.AddPanePresenter(&b);
  panes.AddPanePresenter(&parent);
  panes.UpdateView();
  panes.Finish();
  EXPECT_EQ(a.updates, 1);
  EXPECT_EQ(b.updates, 1);
  EXPECT_EQ(a.finishes + b.finishes, 2);
  // A dialog made over the presenter registers itself with it.
  FrontGapDialog gapDialog(panes);
  EXPECT_EQ(panes.GetDialog(), static_cast<IFrontGapDialog*>(&gapDialog));
}

// A dialog of one count field.
struct CountDialog : ViewBasedDialog {
  explicit CountDialog(int32_t initial) : initial(initial) {}
  // A false from either creation step stops the layout, so the field is added only once it exists.
  bool CreateDialogLayout() override {
    if (!CreateLayout(TXString("Count"), TXString("OK"), TXString("Cancel"), false, false, false)) return false;
    if (!field.CreateControl(this, 0, 6)) return false;
    AddFirstLayoutControl(field);
    return true;
  }
  void OnDDXInitialize() override {}
  // The start value goes in through the field's own setter, which leaves the field empty for 0 and
  // -3.
  void OnInitializeContent() override { field.SetUnsignedValue(initial); }
  void OnDefaultButtonEvent() override {
    // Both ways of reading are taken before the base handler goes on with OK.
    readOk = field.GetUnsignedValue(read);
    plain = field.GetUnsignedValue();
    ViewBasedDialog::OnDefaultButtonEvent();
  }
  EditUnsignedIntegerControl field{5};
  // The results start at -1, which no case expects, so a reading that never took place is noticed.
  int32_t initial, read = -1, plain = -1;
  bool readOk = false;
};

TEST_F(FrontGapDialogTest, CountFieldsShowNothingBelowOneAndNeverReadNegative) {
  struct Case {
    int32_t initial;
    const char* steps;
    std::u16string shown;
    int32_t read;
  };
  // A typed -5 stays visible as typed but is read as 0; the limit applies to the value read, not
  // to the text.
  const Case cases[] = {{0, "ok", u"", 0}, {-3, "ok", u"", 0}, {7, "ok", u"7", 7}, {7, "set 5 -5; ok", u"-5", 0},
                        {0, "set 5 12; ok", u"12", 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.initial << " " << c.steps);
    Script(c.steps);
    CountDialog dialog(c.initial);
    // A run returns 1 after OK; the cancelled fill dialogs below return 2.
    ASSERT_EQ(dialog.RunDialogLayout(TXString("Count")), 1);
    EXPECT_EQ(dialog.read, c.read);
    EXPECT_EQ(dialog.plain, c.read);
    EXPECT_EQ(std::u16string(Last()->Find(5)->text), c.shown);
  }
}

TEST_F(FrontGapDialogTest, GradientDialogEditsACopyAndGivesItBackOnOk) {
  FillGradientSettings record;
  // The length in field 17 is typed first, because form 4 disables it. Choices count from 0, so
  // choice 3 is gradient type 4.
  Script("set 17 0; select 11 3; set 13 5; click 21; ok");
  ASSERT_EQ(RunFillGradientSettingsDialog(record), 1);
  EXPECT_EQ(record.GetGradientType(), 4);
  EXPECT_DOUBLE_EQ(record.GetLengthI(), 0);
  EXPECT_DOUBLE_EQ(record.GetOffsetX(), 5);
  EXPECT_TRUE(record.GetFlipI() && record.GetFlipJ());
  ydhost::UIDialog* dialog = Last();
  EXPECT_FALSE(dialog->Find(17)->enabled);  // no length for form 4
  EXPECT_TRUE(dialog->Find(19)->enabled);
  EXPECT_EQ(dialog->Find(11)->choices.size(), 4u);
  EXPECT_EQ(dialog->Find(10)->kind, ydhost::UIControlKind::StaticText);

  // Choice 1 would make the type 2 and field 13 the offset 9. After Cancel the record still has
  // type 4 and offset 5.
  const FillGradientSettings before = record;
  Script("select 11 1; set 13 9; cancel");
  EXPECT_EQ(RunFillGradientSettingsDialog(record), 2);
  EXPECT_EQ(record.GetGradientType(), before.GetGradientType());
  EXPECT_DOUBLE_EQ(record.GetOffsetX(), 5);
  EXPECT_FALSE(Last()->Find(19)->enabled);  // form 2 has no angle
}

TEST_F(FrontGapDialogTest, OkStaysDisabledWhileAMappedHatchLacksAnAxis) {
  // The script presses a disabled OK on purpose. Violations are collected here instead of failing
  // the test, so that the refusal can be counted.
  failOnViolation = false;
  FillHatchSettings record;
  // Click 10 turns the mapping on and field 16 takes the axis away. As OK is refused, the script
  // needs the Cancel to end the dialog.
  Script("click 10; set 16 0; ok; cancel");
  EXPECT_EQ(RunFillHatchSettingsDialog(FillDialogKind::Hatch, record), 2);
  ASSERT_EQ(violations.size(), 1u);  // the refused OK
  EXPECT_NE(violations[0].find("disabled"), std::string::npos);
  EXPECT_FALSE(record.GetMappingEnabled());
  EXPECT_FALSE(Last()->Find(1)->enabled);
  EXPECT_EQ(Last()->Find(10)->kind, ydhost::UIControlKind::CheckBoxGroupBox);

  // Emptied so that the check after the next run sees only that run's violations.
  violations.clear();
  // The cancelled run left the mapping off in the record, so this click turns it on again. With 12
  // as the J length OK is accepted, and click 22 sets the J flip alone.
  Script("click 10; set 18 12; click 22; ok");
  ASSERT_EQ(RunFillHatchSettingsDialog(FillDialogKind::Tile, record), 1);
  EXPECT_TRUE(violations.empty());
  EXPECT_TRUE(record.GetMappingEnabled());
  EXPECT_DOUBLE_EQ(record.GetLengthJ(), 12);
  EXPECT_TRUE(record.GetFlipJ());
  EXPECT_FALSE(record.GetFlipI());

  FillImageSettings image;
  Script("set 15 40; click 20; ok");
  ASSERT_EQ(RunFillImageSettingsDialog(image), 1);
  EXPECT_DOUBLE_EQ(image.GetLengthI(), 40);
  EXPECT_FALSE(image.GetImageFlag());
}

}  // namespace
