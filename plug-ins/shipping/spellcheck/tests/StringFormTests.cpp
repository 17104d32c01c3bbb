// The string forms of the engine's operations, as the menu command calls them.
#include <gtest/gtest.h>

#include "command/SpellStringForms.h"

namespace {

class StringForms : public ::testing::Test {
 protected:
  void SetUp() override { ctx = SpellOpenContext(); }
  void TearDown() override { SpellCloseContext(ctx); }
  short ctx = -1;
};

// The form converts the text into a buffer of its own that is gone when it
// returns: a stream that used that buffer in place would point at freed
// memory, so only a copying stream is opened.
TEST_F(StringForms, TextStreamsAreAlwaysCopies) {
  ASSERT_GE(ctx, 0);
  const TXString text("the cat sat");
  EXPECT_EQ(SpellOpenTextStr(ctx, text, 11, 64, 0), SPELL_ERR_RANGE);
  EXPECT_EQ(SpellCloseText(ctx, 0), SPELL_ERR_STREAM);  // no stream was left open
  short stream = SpellOpenTextStr(ctx, text, 11, 64, 1);
  ASSERT_GE(stream, 0);
  ASSERT_EQ(SpellNextWord(ctx, stream), 0);
  EXPECT_EQ(SpellReplaceWordStr(ctx, stream, TXString("dog")), 11);
  TXString out;
  EXPECT_EQ(SpellGetTextStr(ctx, stream, out, 64), 0);
  EXPECT_EQ(out, TXString("the dog sat"));
  EXPECT_EQ(SpellCloseText(ctx, stream), 0);
}

TEST_F(StringForms, EmptyAnswersAreEmptyStrings) {
  ASSERT_GE(ctx, 0);
  short lex = SpellCreateLexicon(ctx, nullptr, SPELL_ANY_LANGUAGE);
  ASSERT_GE(lex, 0);
  ASSERT_EQ(SpellAddWordStr(ctx, lex, TXString("teh"), 'A', TXString("the")), 0);
  TXString replacement("stale");
  EXPECT_EQ(SpellLookupWordStr(ctx, lex, TXString("teh"), replacement, 64), 'A');
  EXPECT_EQ(replacement, TXString("the"));
  EXPECT_EQ(SpellLookupWordStr(ctx, lex, TXString("zzz"), replacement, 64), SPELL_ERR_NOT_FOUND);
  EXPECT_TRUE(replacement.IsEmpty());
  // No suggestion at all still gives the list one (empty) entry.
  TXStringArray list;
  short scores[20] = {};
  EXPECT_EQ(SpellSuggestStr(ctx, TXString("qqqqqq"), 60, list, 1281, scores, 20), 0);
  ASSERT_EQ(list.GetSize(), 1u);
  EXPECT_TRUE(list.GetAt(0).IsEmpty());
}

}  // namespace
