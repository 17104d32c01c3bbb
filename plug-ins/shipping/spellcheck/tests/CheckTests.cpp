// Text streams and word boundaries, the word check with its options, and
// suggestions.
#include "SpellInternal.h"
#include "SpellTestSupport.h"

#include <atomic>
#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define SPELL_TEST_OWN_MALLOC 0
#endif
#endif
#if !defined(SPELL_TEST_OWN_MALLOC) && defined(__SANITIZE_ADDRESS__)
#define SPELL_TEST_OWN_MALLOC 0
#endif
#if !defined(SPELL_TEST_OWN_MALLOC) && defined(__GLIBC__)
#define SPELL_TEST_OWN_MALLOC 1
#endif
#if !defined(SPELL_TEST_OWN_MALLOC)
#define SPELL_TEST_OWN_MALLOC 0
#endif

namespace {
// While set, an allocation of exactly this many bytes fails: the engine's
// out-of-memory answers can then be seen. Every other allocation goes to the
// C library's own.
std::atomic<std::size_t> gFailingAllocationSize{0};
}  // namespace

#if SPELL_TEST_OWN_MALLOC
extern "C" void* __libc_malloc(std::size_t);
extern "C" void* malloc(std::size_t n) {
  if (n != 0 && n == gFailingAllocationSize.load(std::memory_order_relaxed)) return nullptr;
  return __libc_malloc(n);
}
#endif

namespace {

using spelltest::EngineTest;
using spelltest::N;
using spelltest::U;

// ------------------------------------------------------------ streams

class StreamTest : public EngineTest {
 protected:
  short Open(const std::string& text, int extra = 16) {
    std::u16string t = U(text);
    return SpellOpenText(ctx, t.data(), static_cast<int>(t.size()), static_cast<int>(t.size()) + extra, 1);
  }
  std::vector<std::string> Words(const std::string& text) {
    short s = Open(text);
    std::vector<std::string> out;
    char16_t w[64];
    if (SpellGetCurrentWord(ctx, s, w, 64) >= 0) {
      out.push_back(N(w));
      while (SpellNextWord(ctx, s) == 0 && SpellGetCurrentWord(ctx, s, w, 64) >= 0) out.push_back(N(w));
    }
    SpellCloseText(ctx, s);
    return out;
  }
};

TEST_F(StreamTest, WordBoundaries) {
  struct Case {
    const char* text;
    std::vector<std::string> words;
  } cases[] = {
      {"co-operate.", {"co-operate"}},
      {"-abc", {"abc"}},
      {"abc-", {"abc"}},
      {"e.g. this", {"e.g.", "this"}},
      {"etc.)", {"etc"}},
      {"U.S.A. now", {"U.S.A.", "now"}},
      {"abc.def. end", {"abc.def", "end"}},
      {"Ph.D. thesis", {"Ph.D.", "thesis"}},
      {"James' book", {"James'", "book"}},
      {"cats' toys", {"cats'", "toys"}},
      {"don't stop", {"don't", "stop"}},
      {"it' is", {"it", "is"}},
      {"x2 3d", {"x2", "3d"}},
      {"\u00E9t\u00E9 caf\u00E9", {"\u00E9t\u00E9", "caf\u00E9"}},
      {"quote\u2019s", {"quote", "s"}},
      {"... !!", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Words(c.text), c.words) << c.text;
  std::string seventy(70, 'k');
  auto split = Words(seventy);
  ASSERT_EQ(split.size(), 2u);
  EXPECT_EQ(split[0].size(), 63u);
  EXPECT_EQ(split[1].size(), 7u);
}

TEST_F(StreamTest, OpenInfoPositionAndEdits) {
  std::u16string t = u"abc";
  EXPECT_EQ(SpellOpenText(ctx, t.data(), 3, 3, 1), SPELL_ERR_RANGE);
  EXPECT_EQ(SpellOpenText(ctx, t.data(), 3, 0, 1), SPELL_ERR_RANGE);
  short s = Open("  Hello wrld, again", 4);
  ASSERT_GE(s, 0);
  int length = 0, capacity = 0, position = -1, words = 0;
  ASSERT_EQ(SpellGetTextInfo(ctx, s, &length, &capacity, &position, &words), 0);
  EXPECT_EQ(length, 19);
  EXPECT_EQ(capacity, 23);
  EXPECT_EQ(position, 2);  // the first word character
  EXPECT_EQ(words, 3);
  EXPECT_EQ(SpellSetTextPosition(ctx, s, 19), SPELL_ERR_RANGE);
  EXPECT_EQ(SpellSetTextPosition(ctx, s, 8), 0);
  EXPECT_EQ(SpellReplaceWord(ctx, s, u"world"), 20);
  char16_t out[64];
  SpellGetText(ctx, s, out, 64);
  EXPECT_EQ(N(out), "  Hello world, again");
  EXPECT_EQ(SpellReplaceWord(ctx, s, u"wonderful"), SPELL_ERR_RANGE);  // would reach the capacity
  SpellGetText(ctx, s, out, 64);
  EXPECT_EQ(N(out), "  Hello world, again");
  EXPECT_EQ(SpellGetText(ctx, s, out, 6), 0);
  EXPECT_EQ(N(out), "  Hel");
  // Deleting takes the blanks before the word.
  SpellSetTextPosition(ctx, s, 8);
  char16_t deleted[64];
  EXPECT_EQ(SpellDeleteCurrentWord(ctx, s, deleted, 64), 7);
  EXPECT_EQ(N(deleted), " world");
  SpellGetText(ctx, s, out, 64);
  EXPECT_EQ(N(out), "  Hello, again");
  SpellSetTextPosition(ctx, s, 9);
  EXPECT_EQ(SpellNextWord(ctx, s), SPELL_ERR_NOT_FOUND);
  SpellGetTextInfo(ctx, s, &length, nullptr, &position, nullptr);
  EXPECT_EQ(position, length);
  EXPECT_EQ(SpellCloseText(ctx, s), 0);
  EXPECT_EQ(SpellGetText(ctx, s, out, 64), SPELL_ERR_STREAM);
  short reused = Open("x");
  EXPECT_EQ(reused, s);
}

TEST_F(StreamTest, CallerBufferIsEditedInPlace) {
  char16_t buffer[32] = u"teh end";
  short s = SpellOpenText(ctx, buffer, 7, 32, 0);
  ASSERT_GE(s, 0);
  EXPECT_EQ(SpellReplaceWord(ctx, s, u"the"), 7);
  EXPECT_EQ(N(buffer), "the end");
  SpellCloseText(ctx, s);
}

// ------------------------------------------------------------ word check

TEST_F(EngineTest, RepeatedWords) {
  Memory({"the", "cat", "The", "to"});
  SpellSetOption(ctx, SPELL_REPORT_REPEATED, 1);
  EXPECT_EQ(Check("the the cat"), SPELL_REPEATED);
  EXPECT_EQ(Check("to to cat"), SPELL_REPEATED);
  // Checking resumed after the first word still sees it (two letters at the
  // very start are a word before).
  int position = 3;
  char16_t word[64], r[64];
  EXPECT_EQ(SpellCheckText(u"to to cat", *SpellContextOf(ctx), &position, word, 64, r, 64), SPELL_REPEATED);
  EXPECT_EQ(position, 3);
  EXPECT_EQ(Check("the, the cat"), 0);
  EXPECT_EQ(Check("The the"), 0);  // case-sensitive by default
  SpellSetOption(ctx, SPELL_CASE_SENSITIVE, 0);
  EXPECT_EQ(Check("The the"), SPELL_REPEATED);
  SpellSetOption(ctx, SPELL_REPORT_REPEATED, 0);
  EXPECT_EQ(Check("the the cat"), 0);
}

TEST_F(EngineTest, CaseFallBacksAndIgnoreRules) {
  Memory({"paris", "nasa", "book", "case", "well", "known", "dog", "cat"});
  EXPECT_EQ(Check("Paris"), 0);
  EXPECT_EQ(Check("PARIS"), 0);
  EXPECT_EQ(Check("pAris") & SPELL_MISSPELT, SPELL_MISSPELT);
  EXPECT_EQ(Check("NASA2") & SPELL_MISSPELT, SPELL_MISSPELT);
  SpellSetOption(ctx, SPELL_IGNORE_ALL_CAPS, 1);
  EXPECT_EQ(Check("QWXZ"), 0);
  EXPECT_EQ(Check("QWXZ2") & SPELL_MISSPELT, SPELL_MISSPELT);
  SpellSetOption(ctx, SPELL_IGNORE_DIGITS, 1);
  EXPECT_EQ(Check("qwxz2"), 0);
  SpellSetOption(ctx, SPELL_IGNORE_CAPITALISED, 1);
  EXPECT_EQ(Check("Qwxz"), 0);
  EXPECT_EQ(Check("qwxz") & SPELL_MISSPELT, SPELL_MISSPELT);
  SpellSetOption(ctx, SPELL_IGNORE_MIXED_CASE, 1);
  EXPECT_EQ(Check("qwXz"), 0);
  EXPECT_EQ(Check("123"), 0);  // no letters, ignored by default
  SpellSetOption(ctx, SPELL_IGNORE_NO_LETTERS, 0);
  EXPECT_EQ(Check("123"), 0);  // digits ignored
  SpellSetOption(ctx, SPELL_IGNORE_DIGITS, 0);
  EXPECT_EQ(Check("123") & SPELL_MISSPELT, SPELL_MISSPELT);
  SpellSetOption(ctx, SPELL_IGNORE_DOTTED, 1);
  EXPECT_EQ(Check("qw.xz"), 0);
  EXPECT_EQ(Check("q.w.") & SPELL_MISSPELT, SPELL_MISSPELT);  // single characters between the dots
  SpellSetOption(ctx, SPELL_LOOKUP, 0);
  EXPECT_EQ(Check("qwxz"), 0);
}

TEST_F(EngineTest, PossessivesAndChangeEntries) {
  short lex = Memory({"dog", "the"});
  ASSERT_EQ(SpellAddWord(ctx, lex, u"teh", 'A', u"the"), 0);
  ASSERT_EQ(SpellAddWord(ctx, lex, u"recieve", 'c', u"receive"), 0);
  ASSERT_EQ(SpellAddWord(ctx, lex, u"dont", 'a', u"don't"), 0);
  std::string r;
  EXPECT_EQ(Check("dog's", &r), 0);
  EXPECT_EQ(Check("dogs'"), SPELL_MISSPELT);
  EXPECT_EQ(Check("teh's", &r), SPELL_AUTO_CHANGE);
  EXPECT_EQ(r, "the's");
  EXPECT_EQ(Check("TEH", &r), SPELL_AUTO_CHANGE);
  EXPECT_EQ(r, "THE");
  EXPECT_EQ(Check("Recieve", &r), SPELL_CONFIRM_CHANGE);
  EXPECT_EQ(r, "receive");  // a small tag keeps the replacement as stored
  EXPECT_EQ(Check("DONT", &r), SPELL_AUTO_CHANGE);
  EXPECT_EQ(r, "don't");
  SpellSetOption(ctx, SPELL_POSSESSIVES, 0);
  EXPECT_EQ(Check("dog's"), SPELL_MISSPELT);
}

TEST_F(EngineTest, ExcludedWordsWinOverLaterLexicons) {
  short user = SpellCreateLexicon(ctx, nullptr, 0x7878);
  ASSERT_EQ(SpellAddWord(ctx, user, u"colour", 'e', nullptr), 0);
  Memory({"colour"});
  EXPECT_EQ(Check("colour"), SPELL_MISSPELT);
  // The entry that decides hands back its own replacement, whatever its tag.
  ASSERT_EQ(SpellAddWord(ctx, user, u"favour", 'e', u"favor"), 0);
  std::string r;
  EXPECT_EQ(Check("favour", &r), SPELL_MISSPELT);
  EXPECT_EQ(r, "favor");
}

TEST_F(EngineTest, CompoundsAndSplitParts) {
  Memory({"book", "case", "well", "known", "do", "not", "see", "a"});
  EXPECT_EQ(Check("bookcase"), SPELL_MISSPELT);
  SpellSetOption(ctx, SPELL_COMPOUNDS, 1);
  EXPECT_EQ(Check("bookcase"), 0);
  EXPECT_EQ(Check("docase") , 0);
  EXPECT_EQ(Check("dox"), SPELL_MISSPELT);         // three letters are never split
  EXPECT_EQ(Check("bookcasewell"), 0);  // a part may itself be a compound
  EXPECT_EQ(Check("bookcasewellx"), SPELL_MISSPELT);
  // Every even piece of this word is a compound of "ab" and the last never
  // is: the parts' answers are kept, or the check would not end.
  Memory({"ab"});
  std::string longWord;
  for (int i = 0; i < 31; ++i) longWord += "ab";
  EXPECT_EQ(Check(longWord), 0);
  EXPECT_EQ(Check(longWord + "x"), SPELL_MISSPELT);
  EXPECT_EQ(Check("well-known"), 0);
  EXPECT_EQ(Check("known-a"), 0);  // a one-letter part after the hyphen is checked as a word
  // The text checker stands on the failing part and shows it alone.
  struct Part {
    const char16_t* text;
    int position;
    const char* word;
  } parts[] = {{u"see wel-known", 4, "wel"}, {u"see well-knwn", 9, "knwn"}, {u"a well-known-thng", 13, "thng"}};
  for (const Part& p : parts) {
    int position = 0;
    char16_t word[64], r[64];
    EXPECT_EQ(SpellCheckText(p.text, *SpellContextOf(ctx), &position, word, 64, r, 64), SPELL_MISSPELT);
    EXPECT_EQ(position, p.position) << p.word;
    EXPECT_EQ(N(word), p.word);
  }
  SpellSetOption(ctx, SPELL_SPLIT_APOSTROPHES, 1);
  EXPECT_EQ(Check("do'not"), 0);
}

// The compound check keeps its parts' answers in one table of 64 x 64 short
// answers; when it cannot be had the check answers out of memory rather than
// calling the word misspelt.
TEST_F(EngineTest, ACompoundCheckWithoutMemoryAnswersOutOfMemory) {
  if (!SPELL_TEST_OWN_MALLOC) GTEST_SKIP() << "the C library's allocator cannot be made to fail here";
  Memory({"book", "case"});
  SpellSetOption(ctx, SPELL_COMPOUNDS, 1);
  gFailingAllocationSize = 64 * 64 * sizeof(short);
  const short failed = Check("bookcase");
  const short known = Check("book");
  gFailingAllocationSize = 0;
  EXPECT_EQ(failed, SPELL_ERR_MEMORY);
  EXPECT_EQ(known, 0);  // a known word needs no compound table
  EXPECT_EQ(Check("bookcase"), 0);
}

TEST_F(EngineTest, IrregularCaseAndNeedsCapital) {
  Memory({"hello", "London", "NATO"});
  SpellSetOption(ctx, SPELL_REPORT_IRREGULAR_CASE, 1);
  std::string r;
  EXPECT_EQ(Check("HeLLo", &r), SPELL_IRREGULAR_CASE | SPELL_MISSPELT);
  EXPECT_EQ(r, "Hello");
  EXPECT_EQ(Check("hELLO", &r), SPELL_IRREGULAR_CASE | SPELL_MISSPELT);
  EXPECT_EQ(r, "hello");
  EXPECT_EQ(Check("Hello"), 0);
  SpellSetOption(ctx, SPELL_REPORT_NEED_CAPITAL, 1);
  EXPECT_EQ(Check("london", &r), SPELL_MISSPELT | SPELL_NEEDS_CAPITAL);
  EXPECT_EQ(r, "London");
  EXPECT_EQ(Check("nato", &r), SPELL_MISSPELT | SPELL_NEEDS_CAPITAL);
  EXPECT_EQ(r, "NATO");
  SpellSetOption(ctx, SPELL_REPORT_DIGITS, 1);
  EXPECT_EQ(Check("hel1o"), SPELL_MISSPELT | SPELL_HAS_DIGITS);
}

TEST_F(EngineTest, AccentedCapitals) {
  Memory({"\u00E9cole", "\u00C9COLE"});
  EXPECT_EQ(Check("\u00C9COLE"), 0);  // capitals keep their accents by default
  SpellSetOption(ctx, SPELL_KEEP_CAPITAL_ACCENTS, 0);
  EXPECT_EQ(Check("\u00C9COLE"), SPELL_MISSPELT);
  EXPECT_EQ(Check("ECOLE"), 0);  // found through the accent variants
  EXPECT_EQ(Check("Ecole"), 0);
}

// ------------------------------------------------------------ suggestions

TEST_F(EngineTest, SuggestionsBestFirstWithCase) {
  Memory({"the", "then", "they", "tea", "ten", "bat"});
  std::vector<short> scores;
  auto list = Suggest("teh", 3, &scores);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0], "the");
  EXPECT_EQ(scores[0], 73);
  for (std::size_t i = 1; i < scores.size(); ++i) EXPECT_LE(scores[i], scores[i - 1]);
  for (const auto& s : Suggest("Teh")) EXPECT_TRUE(s[0] >= 'A' && s[0] <= 'Z') << s;
  auto capitals = Suggest("TEH");
  ASSERT_FALSE(capitals.empty());
  for (const auto& s : capitals) EXPECT_EQ(s.find_first_of("abcdefghijklmnopqrstuvwxyz"), std::string::npos) << s;
  for (const auto& s : Suggest("teh's")) EXPECT_EQ(s.substr(s.size() - 2), "'s") << s;
  EXPECT_TRUE(Suggest("teh", 0).empty());
}

TEST_F(EngineTest, UserEntriesAndExclusions) {
  short user = SpellCreateLexicon(ctx, nullptr, 0x7878);  // slot 0, collected last
  Memory({"the", "thee", "tea", "colour"});
  ASSERT_EQ(SpellAddWord(ctx, user, u"teh", 'A', u"the"), 0);
  ASSERT_EQ(SpellAddWord(ctx, user, u"tea", 'e', nullptr), 0);
  std::vector<short> scores;
  auto list = Suggest("teh", 10, &scores);
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list[0], "the");
  EXPECT_EQ(scores[0], 99);
  EXPECT_EQ(std::count(list.begin(), list.end(), "the"), 1);
  EXPECT_EQ(std::count(list.begin(), list.end(), "tea"), 0);
}

TEST_F(EngineTest, AWordOfTwoLexiconsIsSuggestedOnce) {
  Memory({"the", "tea"});
  ASSERT_GE(Clx({"the", "ten"}), 0);
  auto list = Suggest("teh", 10);
  ASSERT_FALSE(list.empty());
  EXPECT_EQ(list[0], "the");
  EXPECT_EQ(std::count(list.begin(), list.end(), "the"), 1);
}

TEST_F(EngineTest, SuggestionListBoundsAndOutput) {
  Memory({"aaaa", "aaab", "aaae", "aaaf"});  // each scores 75 against aaax
  // A full list of equal scores keeps the first come; the output must leave
  // room for the final terminator.
  auto list = Suggest("aaax", 2);
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0], "aaaa");
  EXPECT_EQ(list[1], "aaab");
  char16_t out[16];
  short sc[4];
  EXPECT_EQ(SpellSuggest(ctx, u"aaax", 60, out, 10, sc, 4), SPELL_ERR_RANGE);
  EXPECT_EQ(N(out), "aaaa");  // one suggestion fits with its terminator and the final one
  EXPECT_EQ(out[5], 0);
  EXPECT_EQ(SpellSuggest(ctx, u"aaax", 60, out, 11, sc, 4), SPELL_ERR_RANGE);
  EXPECT_EQ(SpellSuggest(ctx, u"aaax", 60, out, 12, sc, 2), 0);
}

TEST_F(EngineTest, SplitsAndBreadth) {
  Memory({"in", "the", "thin"});
  SpellSetOption(ctx, SPELL_SUGGEST_SPLITS, 1);
  auto list = Suggest("inthe");
  EXPECT_NE(std::find(list.begin(), list.end(), "in the"), list.end());
  auto three = Suggest("ith");
  EXPECT_EQ(std::find(three.begin(), three.end(), "i th"), three.end());
  // Breadth over compressed blocks: 0 searches only blocks whose key scores 100.
  SpellCloseContext(ctx);
  ctx = SpellOpenContext();
  ASSERT_GE(Clx({"house", "horse", "mouse", "hose"}), 0);
  auto narrow = Suggest("housr", 10, nullptr, 0);
  EXPECT_EQ(narrow, std::vector<std::string>{"house"});
  auto wide = Suggest("housr", 10, nullptr, 60);
  EXPECT_NE(std::find(wide.begin(), wide.end(), "mouse"), wide.end());
  EXPECT_NE(std::find(wide.begin(), wide.end(), "horse"), wide.end());
}

}  // namespace
