// The exception and debug value dialogs, run by the host's scripted user:
// their layouts, texts, buttons, pages and answers.
#include <string>
#include <vector>

#include "ThreadleTestHost.h"
#include "threadle/ui/DlgDebugValue.h"
#include "threadle/ui/DlgException.h"
#include "ydhost/UI.h"

using Threadle::UI::CDlgDebugValue;
using Threadle::UI::CDlgException;

namespace {

constexpr int32_t kStaticTextStyle = 1193;  // where the host keeps a static text's style

class DialogTest : public ThreadleHostTest {
 protected:
  ydhost::UIDialog& Last() { return *ydhost::UIModel::Of(*host).Last(); }
  const ydhost::UIControl* Control(int32_t id) { return Last().Find(id); }
  std::string Text(int32_t id) {
    const ydhost::UIControl* c = Control(id);
    return c ? ydhost::ToUtf8(c->text) : "<no control " + std::to_string(id) + ">";
  }
  // The ids of the controls the dialog made beside OK and Cancel.
  std::vector<int32_t> OwnControls() {
    std::vector<int32_t> ids;
    for (const auto& c : Last().controls)
      if (c->id > 2) ids.push_back(c->id);
    return ids;
  }
  bool Bound(int32_t id, bool left, bool right, bool top, bool bottom) {
    const ydhost::UIControl* c = Control(id);
    return c && c->bindings[0] == left && c->bindings[1] == right && c->bindings[2] == top && c->bindings[3] == bottom;
  }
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

TEST_F(DialogTest, TheExceptionDialogShowsABoldHeaderAndOneTextPerBodyLine) {
  // A CR LF pair handed over unchanged leaves an empty line between a and b.
  CDlgException dialog(TXString("Errors of the run"), TXString("a\r\nb"));
  Session("dialog-script for ThreadleException cancel");
  EXPECT_EQ(dialog.Run(), 2);  // the close button
  ydhost::UIDialog& d = Last();
  EXPECT_EQ(ydhost::ToUtf8(d.title), "Script Error");
  EXPECT_FALSE(d.resizeWidth || d.resizeHeight);
  EXPECT_EQ(Text(1), "Select Nodes");
  EXPECT_TRUE(Control(1)->visible);
  EXPECT_EQ(Text(2), "Close");
  ASSERT_EQ(OwnControls(), (std::vector<int32_t>{3, 4, 5, 6}));
  EXPECT_EQ(Text(3), "Errors of the run");
  EXPECT_EQ(Control(3)->values.at(kStaticTextStyle), 1);  // bold
  EXPECT_EQ(Text(4), "a");
  EXPECT_EQ(Text(5), "");
  EXPECT_EQ(Text(6), "b");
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
  Session("dialog-script for ThreadleException ok; cancel");
  EXPECT_EQ(closing.Run(), 2);
  EXPECT_FALSE(Control(1)->visible);
  EXPECT_TRUE(Control(2)->visible);
  EXPECT_EQ(Text(2), "Close");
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
  EXPECT_EQ(field->heightLines, 5);
  EXPECT_EQ(field->placement, ydhost::UIPlacement::First);
  EXPECT_TRUE(Bound(10, true, true, true, true));
  EXPECT_EQ(Text(10), "[0] = 1\n[1] = 2\n[2] = 3\n");

  CDlgDebugValue single(Values({"40"}));
  Session("dialog-script for ThreadleDebugValue ok");
  single.Run();
  EXPECT_EQ(ydhost::ToUtf8(Last().title), "Value of the Port");
  EXPECT_EQ(Text(10), "40\n");
  EXPECT_EQ(Control(10)->heightLines, 3);

  // A tall page scrolls: the field stops at 25 lines and two more.
  TXString tall;
  for (int i = 0; i < 40; ++i) tall += TXString("line\n");
  CDlgDebugValue scrolled(std::vector<TXString>{tall});
  Session("dialog-script for ThreadleDebugValue ok");
  scrolled.Run();
  EXPECT_EQ(Control(10)->heightLines, 27);
}

TEST_F(DialogTest, TheDebugValueDialogPagesWithPreviousAndNext) {
  std::vector<TXString> values;
  for (int i = 0; i < 25; ++i) values.emplace_back(("v" + std::to_string(i)).c_str());
  CDlgDebugValue dialog(values);
  ASSERT_EQ(dialog.GetPages().size(), 3u);
  EXPECT_EQ(dialog.GetPages()[2].size(), 5u);
  // At set-up: page 1 of 3, no way back.
  Session("dialog-script for ThreadleDebugValue ok");
  EXPECT_EQ(dialog.Run(), 1);
  ASSERT_EQ(OwnControls(), (std::vector<int32_t>{10, 100, 102, 101}));
  EXPECT_EQ(Control(10)->heightLines, 12);
  EXPECT_EQ(Text(100), "Previous");
  EXPECT_EQ(Text(101), "Next");
  EXPECT_EQ(Text(102), "Page 1 of 3");
  EXPECT_FALSE(Control(100)->enabled);
  EXPECT_TRUE(Control(101)->enabled);
  EXPECT_EQ(Text(10).substr(0, 16), "[0] = v0\n[1] = v");
  EXPECT_TRUE(PlacedAgainst(100, ydhost::UIPlacement::Below, 10));
  EXPECT_TRUE(PlacedAgainst(101, ydhost::UIPlacement::Right, 100));
  EXPECT_TRUE(PlacedAgainst(102, ydhost::UIPlacement::Right, 101));
  for (int32_t id : {100, 101, 102}) EXPECT_TRUE(Bound(id, true, false, false, true)) << id;

  // Forward to the last page: next is disabled there.
  CDlgDebugValue paging(values);
  Session("dialog-script for ThreadleDebugValue click 101; click 101; ok");
  paging.Run();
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
}

}  // namespace
