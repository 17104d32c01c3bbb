// The standard edit-text box driven by the scripted user: every kind with
// good and bad input, OK kept off while a field shows no text,
// read-only and allow-empty, default labels and their width, bad kinds.
#include <optional>

#include "ToolkitTest.h"
#include "ydfc/ui/CStandardEditTextBoxDlg.h"

namespace toolkittest {
namespace {

using YDFC::YDUI::CStandardEditTextBoxDlg;

// Runs the standard edit-text box through scripted user steps and checks both its answers and the
// controls it made in the host. Each run builds a box, queues steps with Script and calls
// RunDialogLayout, which plays them and answers 1 once OK closes the dialog. RecordOK steps sample
// control 1 between inputs, so the vector follows the order of the script. The dialog stays
// readable by its ID after the run, which the layout checks use. The field IDs depend on the kind:
// 5 for text, 6 for one number, 7 for an integer, 8 to 10 for groups, with labels from 11.
class EditTextBoxTest : public ToolkitTest {
 protected:
  // The enabled state of OK after each scripted step that asks for it.
  ydhost::UIStep RecordOK(std::vector<bool>& into) {
    // The vector is held by reference and filled only while the dialog runs, so it must outlive
    // RunDialogLayout.
    return Call([&into](ydhost::UIDialog& d) { into.push_back(d.Find(1)->enabled); });
  }
};

TEST_F(EditTextBoxTest, TextKindEnablesOKOnlyWithText) {
  CStandardEditTextBoxDlg dlg(TXString("Name"), TXString("Name of the set:"), TXString(), TXString("OK"),
                              TXString("Cancel"));
  std::vector<bool> ok;
  // The box opens empty, so the first sample is false; "typed" turns OK on and the empty text
  // turns it off again. "final" has to come before the ok step, because OK must be enabled to
  // close the dialog.
  Script({RecordOK(ok), Step("set 5 typed"), RecordOK(ok), Step("set 5 \"\""), RecordOK(ok), Step("set 5 final"),
          Step("ok")});
  EXPECT_EQ(dlg.RunDialogLayout(TXString("EditName")), 1);
  EXPECT_EQ(ok, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(Utf8(dlg.GetText()), "final");
  ydhost::UIControl* field = Control(dlg.GetDialogID(), 5);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->widthChars, 35);
  EXPECT_EQ(field->heightLines, 1);
  // Two of the four edges are bound, which goes with a dialog that resizes in width but not in
  // height.
  EXPECT_TRUE(field->bindings[0] && field->bindings[1] && !field->bindings[2] && !field->bindings[3]);
  EXPECT_EQ(Control(dlg.GetDialogID(), 4)->placement, ydhost::UIPlacement::First);
  EXPECT_EQ(field->placement, ydhost::UIPlacement::Below);
  EXPECT_EQ(field->reference, 4);
  EXPECT_TRUE(UI().Find(dlg.GetDialogID())->resizeWidth);
  EXPECT_FALSE(UI().Find(dlg.GetDialogID())->resizeHeight);
}

TEST_F(EditTextBoxTest, AllowEmptyAndReadOnly) {
  {
    // This form also takes the field's size, 20 characters by 3 lines, where the shorter form
    // above gives 35 by 1.
    CStandardEditTextBoxDlg dlg(TXString("T"), TXString("P"), TXString(), 20, 3, TXString("OK"), TXString("Cancel"));
    dlg.SetAllowEmpty(true);
    std::vector<bool> ok;
    // The field is as empty as at the start of the first test, but here the first sample is true.
    Script({RecordOK(ok), Step("ok")});
    EXPECT_EQ(dlg.RunDialogLayout(TXString("AllowEmpty")), 1);
    EXPECT_EQ(ok, std::vector<bool>{true});
    EXPECT_EQ(Control(dlg.GetDialogID(), 5)->widthChars, 20);
    EXPECT_EQ(Control(dlg.GetDialogID(), 5)->heightLines, 3);
  }
  {
    CStandardEditTextBoxDlg dlg(TXString("T"), TXString("P"), TXString("fixed"), TXString("OK"), TXString("Cancel"));
    dlg.SetReadOnly(true);
    std::string shown;
    // The text is read in a step of its own right after the change, while the dialog is still
    // open, so a box that restored it only on OK would fail.
    Script({Step("set 5 changed"),
            Call([&](ydhost::UIDialog& d) { shown = ydhost::ToUtf8(d.Find(5)->text); }), Step("ok")});
    EXPECT_EQ(dlg.RunDialogLayout(TXString("ReadOnly")), 1);
    EXPECT_EQ(shown, "fixed");  // undone at once
    EXPECT_EQ(Utf8(dlg.GetText()), "fixed");
  }
}

TEST_F(EditTextBoxTest, SingleNumberKinds) {
  struct Case {
    int32_t kind;
    int32_t field;
    int32_t editKind;
    ydhost::UIPlacement placement;
    bool unusedArguments;  // made with the form that takes two more
  };
  // Kind 3 sits to the right of the prompt, kinds 1 and 8 below it. The last row repeats kind 3
  // through the longer constructor and expects the same results, so the extra 7 and -3 must change
  // nothing checked here.
  const Case cases[] = {
      {1, 6, 1, ydhost::UIPlacement::Below, false},
      {3, 6, 2, ydhost::UIPlacement::Right, false},
      {8, 6, 3, ydhost::UIPlacement::Below, false},
      {3, 6, 2, ydhost::UIPlacement::Right, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + (c.unusedArguments ? " with two more arguments" : ""));
    // The optional lets either constructor build the dialog in place, without copying or moving
    // it.
    std::optional<CStandardEditTextBoxDlg> made;
    if (c.unusedArguments)
      made.emplace(TXString("T"), TXString("Value:"), c.kind, TXString("OK"), TXString("Cancel"), 7, -3);
    else
      made.emplace(TXString("T"), TXString("Value:"), c.kind, TXString("OK"), TXString("Cancel"));
    CStandardEditTextBoxDlg& dlg = *made;
    // Fills the field before the run, which is why the first OK sample is true.
    dlg.SetValue(1.5);
    std::vector<bool> ok;
    const std::string field = std::to_string(c.field);
    // A number has to be typed last, since the values read after OK are compared with 2.75.
    Script({RecordOK(ok), Step("set " + field + " \"\""), RecordOK(ok), Step("set " + field + " abc"), RecordOK(ok),
            Step("set " + field + " 2.75"), RecordOK(ok), Step("ok")});
    EXPECT_EQ(dlg.RunDialogLayout(TXString("Number")), 1);
    // OK goes by the text shown, a text that is no number included.
    EXPECT_EQ(ok, (std::vector<bool>{true, false, true, true}));
    EXPECT_DOUBLE_EQ(dlg.GetValue(), 2.75);
    EXPECT_DOUBLE_EQ(dlg.GetValue1(), 2.75);
    ydhost::UIControl* control = Control(dlg.GetDialogID(), c.field);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->editKind, c.editKind);
    EXPECT_EQ(control->placement, c.placement);
    EXPECT_EQ(control->reference, 4);
  }
}

TEST_F(EditTextBoxTest, IntegerKind) {
  CStandardEditTextBoxDlg dlg(TXString("T"), TXString("Count:"), 2, TXString("OK"), TXString("Cancel"));
  dlg.SetIntValue(12);
  std::vector<bool> ok;
  std::string shown;
  // The text is read before any typing, so it shows how SetIntValue's 12 is written: without
  // decimals.
  Script({Call([&](ydhost::UIDialog& d) { shown = ydhost::ToUtf8(d.Find(7)->text); }), RecordOK(ok),
          Step("set 7 x1"), RecordOK(ok), Step("set 7 -40"), RecordOK(ok), Step("ok")});
  EXPECT_EQ(dlg.RunDialogLayout(TXString("Integer")), 1);
  EXPECT_EQ(shown, "12");
  // "x1" is no integer, yet OK stays enabled, as with the number kinds.
  EXPECT_EQ(ok, (std::vector<bool>{true, true, true}));
  EXPECT_EQ(dlg.GetIntValue(), -40);
}

TEST_F(EditTextBoxTest, GroupKindsWithDefaultAndOwnLabels) {
  struct Case {
    int32_t kind;
    size_t fields;
    int32_t editKind;
    bool ownLabels;
  };
  // Kinds 4 and 6 show two fields, 5 and 7 three. The last two rows also set their own labels.
  const Case cases[] = {{4, 2, 2, false}, {5, 3, 2, false}, {6, 2, 1, true}, {7, 3, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    CStandardEditTextBoxDlg dlg(TXString("T"), TXString("Point:"), c.kind, TXString("OK"), TXString("Cancel"));
    dlg.SetValues(1.0, 2.0, 3.0);
    if (c.ownLabels) dlg.SetLabels(TXString("X:"), TXString("Longer Y:"), TXString());
    std::vector<bool> ok;
    // Field 9 is the second value. Emptying it alone turns OK off, although the other fields still
    // show text.
    std::vector<ydhost::UIStep> steps{RecordOK(ok), Step("set 9 \"\""), RecordOK(ok), Step("set 9 5"), RecordOK(ok)};
    if (c.fields == 3) steps.push_back(Step("set 10 7.5"));
    steps.push_back(Step("ok"));
    Script(steps);
    EXPECT_EQ(dlg.RunDialogLayout(TXString("Group")), 1);
    EXPECT_EQ(ok, (std::vector<bool>{true, false, true}));
    double a, b, z;
    dlg.GetValues(a, b, z);
    EXPECT_DOUBLE_EQ(a, 1.0);
    EXPECT_DOUBLE_EQ(b, 5.0);
    // With two fields nothing edits the third value, so it comes back as the 3.0 given to
    // SetValues.
    EXPECT_DOUBLE_EQ(z, c.fields == 3 ? 7.5 : 3.0);
    EXPECT_DOUBLE_EQ(dlg.GetPoint2D().y, 5.0);

    const int32_t id = dlg.GetDialogID();
    // "Second value:" has 13 characters, the default width. With own labels the lengths are 2, 9
    // and, for the default "Third value:", 12, so 12 is the width even for kind 6, which shows no
    // third field.
    const char* defaults[] = {"First value:", "Second value:", "Third value:"};
    for (size_t i = 0; i < c.fields; ++i) {
      ydhost::UIControl* label = Control(id, int32_t(11 + i));
      ydhost::UIControl* field = Control(id, int32_t(8 + i));
      ASSERT_TRUE(label && field);
      EXPECT_EQ(field->editKind, c.editKind);
      EXPECT_EQ(field->placement, ydhost::UIPlacement::Right);
      EXPECT_EQ(field->reference, int32_t(11 + i));
      EXPECT_EQ(label->placement, ydhost::UIPlacement::Below);
      // The labels form a chain: 11 stands below the prompt 4, 12 below 11 and 13 below 12.
      EXPECT_EQ(label->reference, i == 0 ? 4 : int32_t(10 + i));
      std::string expected = !c.ownLabels ? defaults[i] : i == 0 ? "X:" : i == 1 ? "Longer Y:" : defaults[2];
      EXPECT_EQ(ydhost::ToUtf8(label->text), expected);
      // One width for all labels: the longest of the three, the host's own
      // labels counted where none was given; with two fields the third
      // label (here the longest) counts too.
      EXPECT_EQ(label->widthChars, !c.ownLabels ? int16_t(13) : int16_t(12));
    }
    EXPECT_EQ(Control(id, 10) != nullptr, c.fields == 3);
  }
}

// A 2D point gives values 1 and 2; value 3 keeps what it held.
TEST_F(EditTextBoxTest, APointSetsTheFirstTwoValuesOnly) {
  // No dialog is run here: the values go into the object and come straight back out.
  CStandardEditTextBoxDlg dlg(TXString("T"), TXString("Point:"), 4, TXString("OK"), TXString("Cancel"));
  dlg.SetValues(1.0, 2.0, 3.0);
  WorldPt p;
  p.x = 4.0;
  p.y = 5.0;
  dlg.SetValues(p);
  double a, b, z;
  dlg.GetValues(a, b, z);
  EXPECT_DOUBLE_EQ(a, 4.0);
  EXPECT_DOUBLE_EQ(b, 5.0);
  EXPECT_DOUBLE_EQ(z, 3.0);
  dlg.SetPoint2D(YDFC::Math::YDPoint2D(6.0, 7.0));
  dlg.GetValues(a, b, z);
  EXPECT_DOUBLE_EQ(a, 6.0);
  EXPECT_DOUBLE_EQ(b, 7.0);
  EXPECT_DOUBLE_EQ(z, 3.0);
}

TEST_F(EditTextBoxTest, KindsOutsideTheRangeDoNotOpen) {
  // 9 is one past 8, the highest kind used above. No script is queued, since no dialog opens to
  // play it.
  for (int32_t kind : {-1, 9, 100}) {
    CStandardEditTextBoxDlg dlg(TXString("T"), TXString("P"), kind, TXString("OK"), TXString("Cancel"));
    EXPECT_EQ(dlg.RunDialogLayout(TXString("Bad")), 0) << kind;
    EXPECT_EQ(dlg.GetDialogID(), 0) << "no host dialog was made";
  }
}

}  // namespace
}  // namespace toolkittest
