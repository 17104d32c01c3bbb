// The character tables: classes, case partners, base letters and variants,
// pinned by the ranges, deviations and telling rows the engine relies on.
#include <gtest/gtest.h>

#include <sstream>

#include "SpellTestSupport.h"

namespace {

// The class is a set of bits, as the rows show: 0x01 letter, 0x02 digit, 0x04 punctuation, 0x08
// space, 0x10 small, 0x20 capital, 0x40 vowel. So A is 0x40 + 0x20 + 0x01 = 0x61 and b is 0x10 +
// 0x01 = 0x11. A character in none of the groups, such as a tab, has class 0, and a letter may
// carry the punctuation bit as well (0x01C5 is 0x05).
TEST(CharTables, ClassesOfTellingCharacters) {
  struct Case {
    char16_t c;
    int cls;
  } cases[] = {{u'A', 0x61}, {u'b', 0x11}, {u'5', 0x02}, {u'-', 0x04}, {0x00A0, 0x08}, {u'\t', 0},
               {0x4E01, 0},  {0x4E00, 0x01}, {0x9FA5, 0x01}, {0x2019, 0x04}, {0x0301, 0x04}, {0xFFFD, 0x04},
               {u'\n', 0},   {0x00DF, 0x11}, {0x0621, 0x01}, {0x01C5, 0x05}, {0x00B2, 0x02}, {0xFEFF, 0x08},
               {0x3000, 0x08}, {0x2116, 0x05}, {0x00FF, 0x11}, {0x00E9, 0x51},
               // The Latin-1 punctuation as listed: no modifier symbols, the soft hyphen.
               {u'^', 0},      {u'`', 0},      {0x00A8, 0},    {0x00AF, 0},    {0x00B4, 0},
               {0x00B8, 0},    {0x00AD, 0x04}, {u'_', 0x04},   {0x00D7, 0x04}, {0x20AB, 0x04},
               {0x20AC, 0}};
  for (const Case& c : cases) EXPECT_EQ(SpellCharClass(c.c), c.cls) << std::hex << int(c.c);
}

TEST(CharTables, SizesOfTheFourTables) {
  int letters = 0, digits = 0, punct = 0, spaces = 0, vowels = 0;
  // The counter is an int because a char16_t would wrap from 0xFFFF to 0 and the loop would not
  // end.
  for (int c = 0; c <= 0xFFFF; ++c) {
    int k = SpellCharClass(static_cast<char16_t>(c));
    // The letter bit is tested first and alone, since letters carry further bits; the other groups
    // are matched by the whole value. A class of 0x05 therefore counts as a letter and not as
    // punctuation.
    if (k & 0x01) {
      ++letters;
      if (k & 0x40) ++vowels;
    } else if (k == 0x02) ++digits;
    else if (k == 0x04) ++punct;
    else if (k == 0x08) ++spaces;
  }
  EXPECT_EQ(letters, 4065);
  EXPECT_EQ(digits, 360);
  EXPECT_EQ(spaces, 18);
  // The punctuation list beyond its named ranges is the generator's; it stays
  // close to the size the lexicons were made with.
  EXPECT_GT(punct, 1900);
  EXPECT_LT(punct, 2050);
  EXPECT_GT(vowels, 170);
  EXPECT_LT(vowels, 200);
  // The first sixteen digits.
  const char16_t first[] = u"0123456789\u00B2\u00B3\u00B9\u00BC\u00BD\u00BE";
  // The bound on seen ends the scan at the sixteenth digit and keeps the index off the terminator
  // of first. The expected digits must stand in code order, which is why the superscript one
  // (0x00B9) follows two and three.
  int seen = 0;
  for (int c = 0; c <= 0xFFFF && seen < 16; ++c)
    if (SpellCharClass(static_cast<char16_t>(c)) == 0x02) {
      EXPECT_EQ(c, first[seen]);
      ++seen;
    }
}

TEST(CharTables, TellingRows) {
  // code, class (flags | 1), base, upper, lower
  struct Row {
    // Case partners need not lead back to where they started: 0x0130 lowers to 0x0069, while
    // 0x0131 has the capital 0x0049 and is its own base. 0x01C5 is neither of its partners, and a
    // letter without case, such as 0x0621, maps to itself in all three columns.
    char16_t code, cls, base, upper, lower;
  } rows[] = {
      {0x0041, 0x61, 0x0041, 0x0041, 0x0061}, {0x0061, 0x51, 0x0041, 0x0041, 0x0061},
      {0x00C0, 0x61, 0x0041, 0x00C0, 0x00E0}, {0x00E0, 0x51, 0x0041, 0x00C0, 0x00E0},
      {0x00DF, 0x11, 0x00DF, 0x00DF, 0x00DF}, {0x00FF, 0x11, 0x0059, 0x0178, 0x00FF},
      {0x0130, 0x61, 0x0049, 0x0130, 0x0069}, {0x0131, 0x51, 0x0131, 0x0049, 0x0131},
      {0x01C4, 0x21, 0x0044, 0x01C4, 0x01C6}, {0x01C5, 0x05, 0x0044, 0x01C4, 0x01C6},
      {0x01C6, 0x11, 0x0044, 0x01C4, 0x01C6}, {0x0391, 0x21, 0x0391, 0x0391, 0x03B1},
      {0x0430, 0x11, 0x0430, 0x0410, 0x0430}, {0x0621, 0x01, 0x0621, 0x0621, 0x0621},
      {0xFF21, 0x21, 0x0041, 0xFF21, 0xFF41},
  };
  for (const Row& r : rows) {
    // Names the row, as a decimal code, in a failure of any of the four checks below.
    SCOPED_TRACE(std::to_string(r.code));
    EXPECT_EQ(SpellCharClass(r.code), r.cls);
    EXPECT_EQ(SpellBaseLetter(r.code), r.base);
    EXPECT_EQ(SpellToUpper(r.code), r.upper);
    EXPECT_EQ(SpellToLower(r.code), r.lower);
  }
}

// In Latin-1 a small letter's base is a capital: both z and 0x00E9 lead to capitals. Further up
// the case is kept, so 0x1E01 gives a small a, and only one mark is taken off, so 0x01D6 gives
// 0x00FC rather than a plain letter. The pair 0x00C6 and 0x00E6 is treated unevenly: the capital
// has base A, the small one is its own base.
TEST(CharTables, LatinOneBasesDeviateFromTheDecomposition) {
  struct B {
    char16_t c, base;
  } cases[] = {{0x00E9, u'E'}, {0x00E7, u'C'}, {0x00F1, u'N'}, {0x00FD, u'Y'}, {0x00C6, u'A'}, {0x00E6, 0x00E6},
               {0x00AA, u'A'}, {0x00BA, u'O'}, {0x00B5, u'U'}, {0x00D8, 0x00D8}, {0x00F0, 0x00F0}, {0x00FE, 0x00FE},
               {0x01D6, 0x00FC}, {0x0386, 0x0391}, {0x1E01, u'a'}, {u'z', u'Z'}, {u'Q', u'Q'}};
  for (const B& b : cases) EXPECT_EQ(SpellBaseLetter(b.c), b.base) << std::hex << int(b.c);
}

TEST(CharTables, VariantsFollowTheTableOrder) {
  EXPECT_EQ(SpellNextVariant(u'E', u'E'), u'e');
  std::u16string seq;
  // Each call resumes after the variant last returned, and 0 ends the chain. The size limit stops
  // the walk after nine, before the small accented letters, which also have base A (0x00E0 for
  // one).
  for (char16_t c = SpellNextVariant(u'A', u'A'); c && seq.size() < 9; c = SpellNextVariant(u'A', c)) seq += c;
  EXPECT_EQ(seq, u"a\u00AA\u00C0\u00C1\u00C2\u00C3\u00C4\u00C5\u00C6");  // ª has base A too
  EXPECT_EQ(SpellNextVariant(u'A', u'7'), 0);  // no row
  // 0x0386 has base 0x0391 too, but its row comes earlier, so the search passes over it.
  EXPECT_EQ(SpellNextVariant(0x0391, 0x0391), 0x1F08);  // rows before the letter's own are not variants
}

TEST(CharTables, Comparisons) {
  EXPECT_EQ(SpellCompareExact(u"Zebra", u"apple"), -1);  // capitals first
  EXPECT_EQ(SpellCompareExact(u"abc", u"abc"), 0);
  EXPECT_EQ(SpellCompareExact(u"abcd", u"abc"), 1);
  // As a signed 16-bit value 0xFF21 would be negative and sort before a.
  EXPECT_EQ(SpellCompareExact(u"\uFF21", u"a"), 1);  // unsigned units
  EXPECT_EQ(SpellCompareNoCase(u"ZEBRA", u"zebra"), 0);
  // The sharp s is its own capital, so folding case does not expand it to SS.
  EXPECT_NE(SpellCompareNoCase(u"Stra\u00DFe", u"STRASSE"), 0);
}

// The score is the points gathered divided by the steps, with the fraction dropped. For teh/the, t
// gives 100 and the swapped pair 120, so 220 / 3 = 73; letter by letter, e/h and h/e would add
// nothing. An empty word scores 0, and a score may exceed 100, as the accented capital against e
// does.
TEST(Scores, TypingScore) {
  struct S {
    const char16_t *p, *q;
    int score;
  } cases[] = {{u"teh", u"the", 73},  {u"hte", u"the", 73},     {u"word", u"word", 100}, {u"\u00C9", u"e", 185},
               {u"", u"abc", 0},       {u"abc", u"", 0},         {u"ab", u"abc", 83},    {u"abc", u"ab", 83},
               {u"cat", u"cut", 73},   {u"mn", u"nm", 60},       {u"A", u"a", 95},       {u"\u00E9", u"e", 90}};
  // ab/abc: 200 + 50 over 3 steps; cat/cut: (100 + 20 + 100) / 3; mn/nm: swap, 120 / 2.
  for (const S& s : cases) EXPECT_EQ(SpellTypingScore(s.p, s.q), s.score) << spelltest::N(s.p) << "/" << spelltest::N(s.q);
}

// A single letter against another scores the letter matrix itself.
TEST(Scores, LetterMatrix) {
  // The row is the letter of the first word and the column that of the second. The order matters,
  // because the matrix is not symmetric: d against t is 20, t against d only 5.
  const char* rows[26] = {
      "100 0 5 15 40 0 0 0 20 0 0 0 0 0 40 0 40 0 20 0 20 0 20 0 0 0",
      "0 100 0 15 0 5 10 15 0 0 0 5 0 20 10 20 5 0 0 10 0 20 0 0 0 0",
      "5 0 100 20 20 10 0 0 0 0 20 0 0 0 10 0 20 0 10 0 0 20 0 20 0 20",
      "15 15 20 100 10 20 0 0 0 0 0 5 0 0 5 5 5 5 20 20 0 0 5 10 0 0",
      "40 0 20 10 100 0 0 0 20 0 0 0 0 0 40 0 0 20 10 5 20 0 20 0 5 0",
      "0 5 10 20 0 100 20 0 5 0 0 0 0 0 0 5 0 10 10 10 0 30 0 0 0 0",
      "0 10 0 0 0 20 100 20 0 20 0 0 0 0 0 0 5 5 0 10 0 10 0 0 5 0",
      "0 15 0 0 0 0 20 100 0 20 20 10 0 10 0 0 0 0 0 0 5 0 0 0 10 0",
      "20 0 0 0 20 5 0 0 100 25 10 25 0 0 40 0 0 0 0 5 40 0 0 0 0 0",
      "0 0 0 0 0 0 20 20 25 100 20 0 10 10 0 0 0 0 0 0 10 0 0 0 0 0",
      "0 0 20 0 0 0 0 20 10 20 100 30 10 0 5 0 20 0 0 0 0 0 0 0 0 0",
      "0 5 0 5 0 0 0 10 25 0 30 100 0 0 5 0 0 5 0 20 0 0 0 0 0 0",
      "0 0 0 0 0 0 0 0 0 10 10 0 100 60 0 0 0 0 0 0 0 0 10 0 0 0",
      "0 20 0 0 0 0 0 10 0 10 0 0 60 100 0 0 0 0 0 0 20 0 0 0 0 0",
      "40 10 10 5 40 0 0 0 40 0 5 0 0 0 100 30 20 0 0 0 20 0 10 0 0 0",
      "0 20 0 5 0 5 0 0 0 0 0 0 0 0 30 100 20 0 0 20 0 0 0 0 0 0",
      "40 5 20 5 0 0 5 0 0 0 20 0 0 0 20 20 100 0 0 0 0 0 20 0 0 0",
      "0 0 0 5 20 10 5 0 0 0 0 5 0 0 0 0 0 100 0 20 0 0 0 0 0 0",
      "20 0 10 20 10 10 0 0 0 0 0 0 0 0 0 0 0 0 100 0 0 0 10 20 0 25",
      "0 10 20 5 10 10 0 0 5 0 0 20 0 0 0 20 0 20 0 100 0 0 0 0 20 0",
      "20 0 0 0 20 0 0 5 40 10 0 0 0 20 20 0 0 0 0 0 100 20 10 0 20 0",
      "0 20 20 0 0 30 10 0 0 0 0 0 0 0 0 0 0 0 0 0 20 100 20 0 10 0",
      "20 0 0 5 20 0 0 0 0 0 0 0 10 0 10 0 20 0 10 0 10 20 100 0 0 0",
      "0 0 20 10 0 0 0 0 0 0 0 0 0 0 0 0 0 0 20 0 0 0 0 100 0 20",
      "0 0 0 0 5 0 5 10 0 0 0 0 0 0 0 0 0 0 0 20 20 10 0 0 100 0",
      "0 0 20 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 25 0 0 0 0 20 0 100",
  };
  for (int r = 0; r < 26; ++r) {
    std::istringstream in(rows[r]);
    for (int c = 0; c < 26; ++c) {
      int expected = 0;
      in >> expected;
      // The number has already been read from the stream, so skipping here keeps the later columns
      // in step.
      if (r == c) continue;  // the diagonal is never used
      char16_t p[2] = {char16_t(u'a' + r), 0}, q[2] = {char16_t(u'a' + c), 0};
      EXPECT_EQ(SpellTypingScore(p, q), expected) << char('A' + r) << char('A' + c);
    }
  }
}

// Vowels are coded only at the start of a word, and 0 stands for th. In eggll the gg gives one K,
// and the l after it is not paired, so both are coded: EKLL. In apple the pp is met as a pair and
// gives a single P.
TEST(Scores, SoundCodes) {
  struct C {
    const char16_t* word;
    const char* code;
  } cases[] = {
      {u"knight", "NKHT"}, {u"ae", "E"},        {u"apple", "APL"},    {u"wright", "RKHT"}, {u"white", "HT"},
      {u"xylophone", "SLFN"}, {u"accident", "AKKTNT"}, {u"egg", "EK"}, {u"ciao", "X"},     {u"cent", "SNT"},
      {u"edge", "EJ"},    {u"thumb", "0M"},    {u"ship", "XP"},      {u"nation", "NXN"},  {u"school", "SKL"},
      {u"watch", "WX"},   {u"yes", "YS"},      {u"box", "BKS"},      {u"ghost", "KST"},  {u"sign", "SN"},
      {u"gem", "JM"},     {u"dog", "TK"},      {u"ah", "A"},         {u"aha", "AH"},     {u"zoo", "S"},
      // After a coded pair the next character is not tested for a pair.
      {u"accss", "AKKSS"}, {u"eggll", "EKLL"}, {u"acc", "AKK"},
  };
  for (const C& c : cases) {
    char16_t out[64];
    SpellSoundCode(c.word, out, 64);
    EXPECT_EQ(spelltest::N(out), c.code) << spelltest::N(c.word);
  }
  // Words that sound alike get their typing score, so the expected value is computed rather than
  // written out.
  EXPECT_EQ(SpellSoundScore(u"fone", u"phone"), SpellTypingScore(u"fone", u"phone"));
  // The cells c/d 20, a/o 40 and t/g 0 would average 20, so this 0 comes from the sound codes and
  // not from the letters.
  EXPECT_EQ(SpellSoundScore(u"cat", u"dog"), 0);
}

}  // namespace
