// The exception and debug value dialogs, run by the host's scripted user:
// their layouts, texts, buttons, pages and answers.
#include <string>

#include "HostRoutines.h"
#include "ModuleLink.h"
#include <vector>

#include "ThreadleTestHost.h"
#include "threadle/ui/DlgDebugValue.h"
#include "threadle/ui/DlgDescription.h"
#include "threadle/ui/DlgWrapperNodeDescription.h"
#include "threadle/ui/DlgException.h"
#include "threadle/ui/DlgToolDialogs.h"
#include "ydhost/UI.h"

using Threadle::UI::CDlgDebugValue;
using Threadle::UI::CDlgDescription;
using Threadle::UI::CDlgException;
using Threadle::UI::CDlgPreferences;
using Threadle::UI::CDlgWrapperNodeDescription;

namespace {

// Key into a control's values map. The tests below read 1 there for bold text and 4 for a link.
// Plain text has no entry under this key, so the checks either test the count or fall back to 0.
constexpr int32_t kStaticTextStyle = 1193;  // where the host keeps a static text's style

// Each test queues the user's steps with Session, then calls Run, then inspects the dialog the
// host made last. A test that runs several dialogs has to check one before running the next,
// because the helpers look at the latest dialog and at no earlier one.
class DialogTest : public ThreadleHostTest {
 protected:
  // Needs a dialog to have been run in the test already, since the result is dereferenced at once.
  ydhost::UIDialog& Last() { return *ydhost::UIModel::Of(*host).Last(); }
  const ydhost::UIControl* Control(int32_t id) { return Last().Find(id); }
  std::string Text(int32_t id) {
    const ydhost::UIControl* c = Control(id);
    // A missing control yields a text naming its id, so a comparison fails with a readable message
    // instead of dereferencing null.
    return c ? ydhost::ToUtf8(c->text) : "<no control " + std::to_string(id) + ">";
  }
  // The ids of the controls the dialog made beside OK and Cancel.
  std::vector<int32_t> OwnControls() {
    // The ids come in the order of the dialog's control list, not sorted. The paging test relies
    // on this when it expects 10, 100, 102, 101.
    std::vector<int32_t> ids;
    for (const auto& c : Last().controls)
      if (c->id > 2) ids.push_back(c->id);
    return ids;
  }
  // The flags go in the order left, right, top, bottom, and all four must match, so a binding too
  // many fails like one too few. A missing control counts as not bound.
  bool Bound(int32_t id, bool left, bool right, bool top, bool bottom) {
    const ydhost::UIControl* c = Control(id);
    return c && c->bindings[0] == left && c->bindings[1] == right && c->bindings[2] == top && c->bindings[3] == bottom;
  }
  // Also demands zero indent and zero spacing. Rows that are indented against the one above, as in
  // the description sheet, therefore have to be checked field by field.
  bool PlacedAgainst(int32_t id, ydhost::UIPlacement how, int32_t reference) {
    const ydhost::UIControl* c = Control(id);
    return c && c->placement == how && c->reference == reference && c->indent == 0 && c->spacing == 0;
  }
  std::vector<TXString> Values(std::initializer_list<const char*> texts) {
    std::vector<TXString> values;
    for (const char* t : texts) values.emplace_back(t);
    return values;
  }
};

// The preferences dialog: the host's operation 1234 with 1 and 0 on the
// check box and the link group, and the four links made to report clicks
// (operation 1195), blue and underlined.
TEST_F(DialogTest, ThePreferencesDialogPreparesItsBoxAndLinks) {
  CDlgPreferences dialog;
  Session("dialog-script for ThreadleToolPreferences ok");
  EXPECT_EQ(dialog.Run(TXString("ThreadleToolPreferences")), 1);
  for (int32_t id : {102, 103}) {
    SCOPED_TRACE(id);
    const ydhost::UIControl* c = Control(id);
    ASSERT_NE(c, nullptr);
    // Asserted before the reads below, because at() throws for a key that is absent.
    ASSERT_EQ(c->values.count(1234), 1u);
    EXPECT_EQ(c->values.at(1234), 1);
    // The operation's second argument is found under the negated key, so 1234 holds the 1 and
    // -1234 the 0.
    EXPECT_EQ(c->values.at(-1234), 0);
  }
  for (int32_t id : {104, 105, 106, 107}) {
    SCOPED_TRACE(id);
    const ydhost::UIControl* c = Control(id);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->values.count(1195) ? c->values.at(1195) : 0, 1);
    EXPECT_EQ(c->values.count(kStaticTextStyle) ? c->values.at(kStaticTextStyle) : 0, 4);
  }
  // Two prepared controls, 102 and 103, and four links, 104 to 107: the dialog makes no others
  // beside its buttons.
  EXPECT_EQ(OwnControls().size(), 6u);
}

TEST_F(DialogTest, TheExceptionDialogShowsABoldHeaderAndOneTextPerBodyLine) {
  // A CR LF pair handed over unchanged leaves an empty line between a and b.
  CDlgException dialog(TXString("Errors of the run"), TXString("a\r\nb"));
  Session("dialog-script for ThreadleException cancel");
  // Here control 2 closes the dialog and control 1 selects nodes, so a plain close answers 2. The
  // debug value and description dialogs below close with control 1 and answer 1.
  EXPECT_EQ(dialog.Run(), 2);  // the close button
  ydhost::UIDialog& d = Last();
  EXPECT_EQ(ydhost::ToUtf8(d.title), "Script Error");
  EXPECT_FALSE(d.resizeWidth || d.resizeHeight);
  EXPECT_EQ(Text(1), "Select Nodes");
  EXPECT_TRUE(Control(1)->visible);
  EXPECT_EQ(Text(2), "Close");
  // Id 3 is the header and the body lines follow from 4. CR and LF each end a line, so "a\r\nb"
  // gives "a", "" and "b" under ids 4, 5 and 6.
  ASSERT_EQ(OwnControls(), (std::vector<int32_t>{3, 4, 5, 6}));
  EXPECT_EQ(Text(3), "Errors of the run");
  EXPECT_EQ(Control(3)->values.at(kStaticTextStyle), 1);  // bold
  EXPECT_EQ(Text(4), "a");
  EXPECT_EQ(Text(5), "");
  EXPECT_EQ(Text(6), "b");
  // The body lines form a chain: 4 stands below the header 3, 5 below 4, 6 below 5. The empty line
  // needs a control of its own, or the chain would close up and the gap vanish.
  for (int32_t id : {4, 5, 6}) {
    EXPECT_EQ(Control(id)->values.count(kStaticTextStyle), 0u) << id;
    EXPECT_TRUE(PlacedAgainst(id, ydhost::UIPlacement::Below, id - 1)) << id;
  }
  EXPECT_EQ(Control(3)->placement, ydhost::UIPlacement::First);
  // A trailing line end gives no further line.
  EXPECT_EQ(CDlgException(TXString("h"), TXString("x\ny\n")).GetBodyLines().size(), 2u);

  // The select button answers 1.
  CDlgException selecting(TXString("Errors"), TXString("line"));
  Session("dialog-script for ThreadleException ok");
  EXPECT_EQ(selecting.Run(), 1);
}

TEST_F(DialogTest, AnExceptionDialogWithoutHeaderOrSelectShowsLess) {
  // No header: no text at all, not even the body.
  CDlgException bare(TXString(), TXString("a\nb"));
  Session("dialog-script for ThreadleException cancel");
  EXPECT_EQ(bare.Run(), 2);
  EXPECT_TRUE(OwnControls().empty());

  // Without the select button only close is there, and the user cannot
  // answer 1.
  CDlgException closing(TXString("Warnings"), TXString("w"));
  closing.fShowSelect = false;
  // The script first tries ok, which the host refuses because the button is hidden, and then
  // cancels. Without the second step nothing would answer the dialog with 2.
  Session("dialog-script for ThreadleException ok; cancel");
  EXPECT_EQ(closing.Run(), 2);
  // The button still exists, merely hidden, so Control(1) finds it.
  EXPECT_FALSE(Control(1)->visible);
  EXPECT_TRUE(Control(2)->visible);
  EXPECT_EQ(Text(2), "Close");
  // The refused ok is the one violation expected here. It is checked by its text and then taken
  // off the list.
  ASSERT_EQ(violations.size(), 1u);
  EXPECT_NE(violations[0].find("ok of dialog"), std::string::npos) << violations[0];
  violations.clear();
}

// The pages the constructor builds from the values.
TEST_F(DialogTest, DebugValuesBecomePagesOfLines) {
  struct Case {
    const char* what;
    std::vector<TXString> values;
    std::vector<std::vector<std::string>> pages;
  };
  std::vector<TXString> twelve;
  for (int i = 0; i < 12; ++i) twelve.emplace_back(std::to_string(i * 10).c_str());
  // Values of one line each share pages of ten lines and carry their index, which counts on across
  // pages: the eleventh value opens page two as "[10] = 100". One value of several lines turns
  // this off for the whole set, so "x" and "c" get pages of their own without an index. A single
  // value has no index either.
  const Case cases[] = {
      {"three one-line values", Values({"1", "2", "3"}), {{"[0] = 1", "[1] = 2", "[2] = 3"}}},
      {"a single value as it is", Values({"only"}), {{"only"}}},
      {"no values", {}, {}},
      {"ten lines close a page",
       twelve,
       {{"[0] = 0", "[1] = 10", "[2] = 20", "[3] = 30", "[4] = 40", "[5] = 50", "[6] = 60", "[7] = 70", "[8] = 80",
         "[9] = 90"},
        {"[10] = 100", "[11] = 110"}}},
      {"a value of two lines makes every value a page", Values({"x", "a\nb", "c"}), {{"x"}, {"a", "b"}, {"c"}}},
      {"a CR LF pair leaves an empty line", Values({"a\r\nb"}), {{"a", "", "b"}}},
      {"an empty value reads as unknown", Values({"", "7"}), {{"[0] = (unknown value)", "[1] = 7"}}},
      {"a line end alone ends one empty line", Values({"\n"}), {{""}}},
  };
  for (const Case& c : cases) {
    // The pages are complete after construction, so this test needs neither a session script nor
    // Run.
    CDlgDebugValue dialog(c.values);
    std::vector<std::vector<std::string>> pages;
    for (const auto& page : dialog.GetPages()) {
      pages.emplace_back();
      for (const TXString& line : page) pages.back().push_back(Utf8(line));
    }
    EXPECT_EQ(pages, c.pages) << c.what;
  }
}

TEST_F(DialogTest, OnePageOfDebugValuesHasNoNavigation) {
  CDlgDebugValue dialog(Values({"1", "2", "3"}));
  Session("dialog-script for ThreadleDebugValue ok");
  EXPECT_EQ(dialog.Run(), 1);
  ydhost::UIDialog& d = Last();
  EXPECT_EQ(ydhost::ToUtf8(d.title), "Values of the Port");
  EXPECT_TRUE(d.resizeWidth && d.resizeHeight);
  EXPECT_EQ(Text(1), "Close");
  EXPECT_FALSE(Control(2)->visible);  // no cancel button
  ASSERT_EQ(OwnControls(), std::vector<int32_t>{10});
  const ydhost::UIControl* field = Control(10);
  EXPECT_EQ(field->kind, ydhost::UIControlKind::EditText);
  EXPECT_EQ(field->widthChars, 55);
  // The field is two lines taller than its page: three lines give 5, the single value below gives
  // 3, and a full page of ten gives 12.
  EXPECT_EQ(field->heightLines, 5);
  EXPECT_EQ(field->placement, ydhost::UIPlacement::First);
  EXPECT_TRUE(Bound(10, true, true, true, true));
  // Each line is ended by a line feed, the last one included.
  EXPECT_EQ(Text(10), "[0] = 1\n[1] = 2\n[2] = 3\n");

  CDlgDebugValue single(Values({"40"}));
  Session("dialog-script for ThreadleDebugValue ok");
  single.Run();
  // The title is in the singular for one value and in the plural above for three.
  EXPECT_EQ(ydhost::ToUtf8(Last().title), "Value of the Port");
  EXPECT_EQ(Text(10), "40\n");
  EXPECT_EQ(Control(10)->heightLines, 3);

  // A tall page scrolls: the field stops at 25 lines and two more.
  TXString tall;
  // One value of forty lines stays on one page. The limit of ten lines applies to one-line values
  // sharing a page, not to the lines within a value.
  for (int i = 0; i < 40; ++i) tall += TXString("line\n");
  CDlgDebugValue scrolled(std::vector<TXString>{tall});
  Session("dialog-script for ThreadleDebugValue ok");
  scrolled.Run();
  EXPECT_EQ(Control(10)->heightLines, 27);
}

TEST_F(DialogTest, TheDebugValueDialogPagesWithPreviousAndNext) {
  std::vector<TXString> values;
  // Twenty-five one-line values fill pages of ten, ten and five lines.
  for (int i = 0; i < 25; ++i) values.emplace_back(("v" + std::to_string(i)).c_str());
  CDlgDebugValue dialog(values);
  ASSERT_EQ(dialog.GetPages().size(), 3u);
  EXPECT_EQ(dialog.GetPages()[2].size(), 5u);
  // At set-up: page 1 of 3, no way back.
  Session("dialog-script for ThreadleDebugValue ok");
  EXPECT_EQ(dialog.Run(), 1);
  // The page text 102 is made before the Next button 101 but stands to its right, as the
  // placements below show. Creation order and position on screen are separate here.
  ASSERT_EQ(OwnControls(), (std::vector<int32_t>{10, 100, 102, 101}));
  EXPECT_EQ(Control(10)->heightLines, 12);
  EXPECT_EQ(Text(100), "Previous");
  EXPECT_EQ(Text(101), "Next");
  EXPECT_EQ(Text(102), "Page 1 of 3");
  EXPECT_FALSE(Control(100)->enabled);
  EXPECT_TRUE(Control(101)->enabled);
  // Sixteen characters: nine for "[0] = v0" with its line feed and seven for the start of the
  // second line.
  EXPECT_EQ(Text(10).substr(0, 16), "[0] = v0\n[1] = v");
  EXPECT_TRUE(PlacedAgainst(100, ydhost::UIPlacement::Below, 10));
  EXPECT_TRUE(PlacedAgainst(101, ydhost::UIPlacement::Right, 100));
  EXPECT_TRUE(PlacedAgainst(102, ydhost::UIPlacement::Right, 101));
  // Bound to the left and bottom edges alone, while the field above them is bound to all four: the
  // field takes up the change when the dialog is resized.
  for (int32_t id : {100, 101, 102}) EXPECT_TRUE(Bound(id, true, false, false, true)) << id;

  // Forward to the last page: next is disabled there.
  CDlgDebugValue paging(values);
  Session("dialog-script for ThreadleDebugValue click 101; click 101; ok");
  paging.Run();
  // GetCurrentPage counts from 0 and the text from 1, so two clicks on Next give 2 and "Page 3 of
  // 3".
  EXPECT_EQ(paging.GetCurrentPage(), 2u);
  EXPECT_EQ(Text(102), "Page 3 of 3");
  EXPECT_EQ(Text(10), "[20] = v20\n[21] = v21\n[22] = v22\n[23] = v23\n[24] = v24\n");
  EXPECT_TRUE(Control(100)->enabled);
  EXPECT_FALSE(Control(101)->enabled);

  // And back one page: both buttons are enabled.
  CDlgDebugValue back(values);
  Session("dialog-script for ThreadleDebugValue click 101; click 101; click 100; ok");
  back.Run();
  EXPECT_EQ(back.GetCurrentPage(), 1u);
  EXPECT_EQ(Text(102), "Page 2 of 3");
  EXPECT_EQ(Text(10).substr(0, 11), "[10] = v10\n");
  EXPECT_TRUE(Control(100)->enabled && Control(101)->enabled);

  // Two pages already show where one is.
  CDlgDebugValue two(std::vector<TXString>(values.begin(), values.begin() + 12));
  ASSERT_EQ(two.GetPages().size(), 2u);
  Session("dialog-script for ThreadleDebugValue ok");
  two.Run();
  EXPECT_EQ(Text(102), "Page 1 of 2");
}


// The description sheet: headings in bold, entries under them indented and
// aligned, each list sorted without regard to case, a control's leading
// digits dropped from what is shown.
TEST_F(DialogTest, TheDescriptionListsPortsAndControlsUnderHeadings) {
  // "beta" is declared before "Alpha" on purpose: the expected lists differ from the declared
  // order, so they show that sorting took place.
  const std::string script =
      "\tclass Params:\n\t\tthis = Threadle.Node('Frame', 'Frame', 'Draws a frame.', linksObjects=False)\n"
      "\t\tb = Threadle.InPort('beta', 'second')\n\t\ta = Threadle.InPort('Alpha', 'first')\n"
      "\t\tw = Threadle.OIPReal('2Width', 1.0, 'how wide')\n\t\th = Threadle.OIPReal('Height', 2.0, 'how high')\n"
      "\t\tout = Threadle.OutPort('Result', 'the frame')\n"
      "\tdef RunNode(self):\n\t\tself.Params.out.value = 1\n";
  KDObjectHandle node = PlaceNodeWithScript("frame", 0, 0, script);
  ASSERT_TRUE(node);
  // The constructor reads the node, so the node must be placed first, and the line lists can be
  // checked before the dialog runs.
  CDlgDescription dialog(node);
  auto lines = [&](const std::vector<TXString>& v) {
    std::vector<std::string> out;
    for (const TXString& t : v) out.push_back(Utf8(t));
    return out;
  };
  EXPECT_EQ(lines(dialog.GetInputLines()), (std::vector<std::string>{"Alpha - first", "beta - second"}));
  // Sorting uses the full name, digits included, and the digits are dropped only for display.
  // "2Width" thus comes before "Height", and the sheet shows Width first although Height would
  // precede it by the shown names.
  EXPECT_EQ(lines(dialog.GetControlLines()), (std::vector<std::string>{"2Width - how wide", "Height - how high"}));
  EXPECT_EQ(lines(dialog.GetOutputLines()), (std::vector<std::string>{"Result - the frame"}));
  Session("dialog-script for ThreadleDescription ok");
  EXPECT_EQ(dialog.Run(), 1);
  ydhost::UIDialog& d = Last();
  EXPECT_EQ(ydhost::ToUtf8(d.title), "Description of Frame");
  EXPECT_EQ(Text(1), "Close");
  EXPECT_FALSE(Control(2)->visible);  // no cancel button
  EXPECT_FALSE(d.resizeWidth || d.resizeHeight);
  struct Row {
    const char* text;
    bool heading;
    // Relative, not absolute: the first entry under a heading has 3, a further entry 0, and the
    // next heading -3 to return to the left edge. Adding or removing a row changes what the row
    // after it needs.
    int indent;  // against the text above
  };
  const Row rows[] = {{"Description", true, 0},    {"Draws a frame.", false, 3}, {"Inputs", true, -3},
                      {"Alpha - first", false, 3}, {"beta - second", false, 0},  {"Controls", true, -3},
                      {"Width - how wide", false, 3}, {"Height - how high", false, 0}, {"Outputs", true, -3},
                      {"Result - the frame", false, 3}};
  // Asserted, not merely expected, because the loop below dereferences the control of each of
  // these ten ids.
  ASSERT_EQ(OwnControls(), (std::vector<int32_t>{3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
  for (int32_t i = 0; i < 10; ++i) {
    const int32_t id = 3 + i;
    const ydhost::UIControl* c = Control(id);
    EXPECT_EQ(Text(id), rows[i].text) << id;
    EXPECT_EQ(c->widthChars, 60) << id;
    EXPECT_TRUE(Bound(id, true, true, true, true)) << id;
    EXPECT_EQ(c->values.count(kStaticTextStyle) ? c->values.at(kStaticTextStyle) : 0, rows[i].heading ? 1 : 0) << id;
    // Entries line up their left edges in one group; headings stand apart.
    const bool aligned = c->alignments.size() == 1 && c->alignments[0].edge == 'L' &&
                         c->alignments[0].group == 10 && c->alignments[0].mode == 1;
    EXPECT_EQ(aligned, !rows[i].heading) << id;
    // The first row has no control above it, so there is no reference or indent to check.
    if (i == 0) {
      EXPECT_EQ(c->placement, ydhost::UIPlacement::First);
      continue;
    }
    EXPECT_EQ(c->placement, ydhost::UIPlacement::Below) << id;
    EXPECT_EQ(c->reference, id - 1) << id;
    EXPECT_EQ(c->indent, rows[i].indent) << id;
    EXPECT_EQ(c->spacing, 0) << id;
  }
}

TEST_F(DialogTest, ADescriptionOfANodeWithoutPortsOrControlsShowsItsHelpOnly) {
  KDObjectHandle node = PlaceNodeWithScript(
      "bare", 0, 0, "\tclass Params:\n\t\tthis = Threadle.Node('Bare', 'Bare', 'Nothing at all.', linksObjects=False)\n"
                    "\tdef RunNode(self):\n\t\tpass\n");
  CDlgDescription dialog(node);
  Session("dialog-script for ThreadleDescription ok");
  EXPECT_EQ(dialog.Run(), 1);
  // The Inputs, Controls and Outputs headings are left out along with their empty lists, leaving
  // one heading and the help text.
  ASSERT_EQ(OwnControls(), (std::vector<int32_t>{3, 4}));
  EXPECT_EQ(Text(3), "Description");
  EXPECT_EQ(Text(4), "Nothing at all.");
  // The host keeps where the sheet stood under the dialog's own key.
  TXString width;
  EXPECT_TRUE(JD_GetSavedSetting(gHostCallBack, TXString("Threadle/DlgDescription"), TXString("width"), width));
}

// The wrapper's name is corrected in its field, and the dialog stays open
// until the user confirms a name that needs no correction.
TEST_F(DialogTest, TheWrapperDialogCorrectsANameBeforeItCloses) {
  struct Case {
    const char* steps;
    int32_t result;
    const char* name;         // confirmed
    const char* description;  // confirmed
    const char* field;        // in the name field at the end
  };
  // A dot inside the name becomes an underscore and a leading dash becomes X. In both cases the
  // first ok only rewrites the field and the second one confirms it. In the fourth row the field
  // already reads "a_b" when the user cancels, yet the name stays "old": the dialog takes over the
  // fields only on a confirmed ok.
  const Case cases[] = {
      {"set 104 \"Big Frame\"; set 105 Draws; ok", 1, "Big Frame", "Draws", "Big Frame"},  // a blank stays
      {"set 104 a.b; ok; ok", 1, "a_b", "old help", "a_b"},
      {"set 104 -frame; ok; ok", 1, "Xframe", "old help", "Xframe"},
      {"set 104 a.b; ok; cancel", 2, "old", "old help", "a_b"},  // corrected, then cancelled
      {"set 104 New; set 105 Other; cancel", 2, "old", "old help", "New"},
  };
  for (const Case& c : cases) {
    // A new dialog for each case, so that no confirmed text carries over to the next.
    CDlgWrapperNodeDescription dialog;
    dialog.SetName(TXString("old"));
    dialog.SetDescription(TXString("old help"));
    Session(std::string("dialog-script for EditWrapperDescription ") + c.steps);
    EXPECT_EQ(dialog.Run(TXString("EditWrapperDescription")), c.result) << c.steps;
    EXPECT_EQ(Utf8(dialog.GetName()), c.name) << c.steps;
    EXPECT_EQ(Utf8(dialog.GetDescription()), c.description) << c.steps;
    EXPECT_EQ(Text(104), c.field) << c.steps;
  }
  // An empty name is accepted as it is.
  CDlgWrapperNodeDescription empty;
  Session("dialog-script for WrapThreadleNetwork set 105 Draws; ok");
  EXPECT_EQ(empty.Run(TXString("WrapThreadleNetwork")), 1);
  EXPECT_EQ(Utf8(empty.GetName()), "");
  EXPECT_EQ(Utf8(empty.GetDescription()), "Draws");
  // A name that needs correcting does not close the dialog at the first OK.
  CDlgWrapperNodeDescription once;
  // The single ok is used up by the correction and none follows to confirm it, so the name below
  // is still empty.
  Session("dialog-script for WrapThreadleNetwork set 104 a.b; ok");
  once.Run(TXString("WrapThreadleNetwork"));
  EXPECT_EQ(Utf8(once.GetName()), "");
  // The corrected field is handed back to the host, which puts the focus
  // on it; the dialog selects nothing itself.
  EXPECT_EQ(Last().values[527], 104);
  EXPECT_EQ(Last().Find(104)->values.count(610), 0u);
  violations.clear();
}

TEST_F(DialogTest, TheWrapperDialogLayout) {
  CDlgWrapperNodeDescription dialog;
  dialog.SetName(TXString("Frame"));
  dialog.SetDescription(TXString("Draws"));
  Session("dialog-script for WrapThreadleNetwork cancel");
  EXPECT_EQ(dialog.Run(TXString("WrapThreadleNetwork")), 2);
  ydhost::UIDialog& d = Last();
  EXPECT_EQ(ydhost::ToUtf8(d.title), "Wrapper Node");
  EXPECT_TRUE(d.resizeWidth);
  EXPECT_FALSE(d.resizeHeight);
  EXPECT_EQ(Text(1), "OK");
  EXPECT_EQ(Text(2), "Cancel");
  // Each label is made just before its field: 102 with 104, then 103 with 105. The ids do not
  // follow that order.
  ASSERT_EQ(OwnControls(), (std::vector<int32_t>{102, 104, 103, 105}));
  EXPECT_EQ(Text(102), "Name:");
  EXPECT_EQ(Text(103), "Description:");
  EXPECT_EQ(Text(104), "Frame");
  EXPECT_EQ(Text(105), "Draws");
  // The name field shares its row with its label and is narrower than the description field, which
  // has a row to itself below its label.
  EXPECT_EQ(Control(104)->widthChars, 71);
  EXPECT_EQ(Control(104)->heightLines, 1);
  EXPECT_EQ(Control(105)->widthChars, 78);
  EXPECT_EQ(Control(105)->heightLines, 5);
  EXPECT_TRUE(Bound(102, true, false, false, false));
  EXPECT_TRUE(Bound(103, true, false, false, false));
  EXPECT_TRUE(Bound(104, true, true, true, true));
  EXPECT_TRUE(Bound(105, true, true, true, true));
  EXPECT_EQ(Control(102)->placement, ydhost::UIPlacement::First);
  EXPECT_TRUE(PlacedAgainst(104, ydhost::UIPlacement::Right, 102));
  // Placed below the label 102, not the field 104, so the second label starts at the left edge
  // again.
  EXPECT_TRUE(PlacedAgainst(103, ydhost::UIPlacement::Below, 102));
  EXPECT_TRUE(PlacedAgainst(105, ydhost::UIPlacement::Below, 103));
  EXPECT_EQ(ydhost::ToUtf8(Control(104)->help), "Type the node's name: letters, digits, blanks and underscores.");
  EXPECT_FALSE(Control(102)->help.empty() || Control(103)->help.empty() || Control(105)->help.empty());
}

}  // namespace
