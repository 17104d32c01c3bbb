// The lexer and the element grouping, one table each.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DatamarkTestHost.h"
#include "datamark/formula/formulalexer.h"

using namespace Datamark::Formula;

namespace {

// "kind:text" per token, with the kinds' initials: w i a r o n b.
std::string Shape(const TokenList& tokens) {
  static const char kinds[] = "wiaronb";
  std::string out;
  for (const auto& t : tokens) {
    if (!out.empty()) out += "|";
    out += kinds[t.GetType()];
    out += ":" + Utf8(t.GetText());
  }
  return out;
}

struct LexCase {
  std::u16string definition;
  std::string tokens;
};

class LexerTest : public DatamarkHostTest, public ::testing::WithParamInterface<LexCase> {};

TEST_P(LexerTest, CutsDefinitionIntoTokens) {
  CFormulaLexer lexer(Wide(GetParam().definition));
  EXPECT_EQ(Shape(lexer.GetTokens()), GetParam().tokens);
  // Asked again, the same list.
  EXPECT_EQ(Shape(lexer.GetTokens()), GetParam().tokens);
}

INSTANTIATE_TEST_SUITE_P(
    Table, LexerTest,
    ::testing::Values(
        LexCase{u"", ""},
        LexCase{u"W12 x 3 4.5 a.b #L# c #N#",
                "b:W|n:12|w: |b:x|w: |n:3|w: |n:4|a:.|n:5|w: |b:a|a:.|b:b|w: |i:#L#|w: |b:c|w: |i:#N#"},
        LexCase{u"a b", "b:a|w: |b:b"},
        LexCase{u" \t\n\r  x", "w: \t\n\r  |b:x"},
        // White space of the script engine: no-break space, the space
        // separators, the byte-order mark and the two line separators.
        LexCase{u"a\u00A0\u2003\u3000\uFEFF\u2028\u2029b", "b:a|w:\u00A0\u2003\u3000\uFEFF\u2028\u2029|b:b"},
        LexCase{u"a\u2000\u200A\u1680b", "b:a|w:\u2000\u200A\u1680|b:b"},
        // Not white space: the zero-width space and the Mongolian vowel separator.
        LexCase{u"a\u200Bb\u180Ec", "b:a\u200Bb\u180Ec"},
        LexCase{u"#abc", "b:#abc"},
        LexCase{u"a#b", "b:a#b"},
        LexCase{u"#a#b#", "i:#a#|b:b#"},
        LexCase{u"#Room#.#Name#", "i:#Room#|a:.|i:#Name#"},
        LexCase{u"a->b", "b:a|r:->|b:b"},
        LexCase{u"a-b", "b:a|o:-|b:b"},
        LexCase{u"x.", "b:x|a:."},
        LexCase{u".", "a:."},
        LexCase{u"(1+2)*3", "o:(|n:1|o:+|n:2|o:)|o:*|n:3"},
        // A line feed inside "#...#" is no ID; the second "#" then starts
        // a bare string of its own.
        LexCase{u"#a\nb#", "b:#a|w:\n|b:b#"},
        LexCase{u"#a\rb# #c#", "b:#a|w:\r|b:b|i:# #|b:c#"},
        // A bare string stops where an ID could start, even one that spans a blank.
        LexCase{u"x#y #z#", "b:x|i:#y #|b:z#"},
        LexCase{u"##", "i:##"},
        LexCase{u"ab12cd", "b:ab|n:12|b:cd"},
        LexCase{u"\u0394X/2", "b:\u0394X|o:/|n:2"},
        // Digits are ASCII only: Arabic-Indic digits are text.
        LexCase{u"\u0661\u0662", "b:\u0661\u0662"},
        LexCase{u"-->", "o:-|r:->"}));

TEST_F(DatamarkHostTest, TokenPositionsCountUnitsOfTheDefinition) {
  CFormulaLexer lexer(TXString("a b"));
  TokenList t = lexer.GetTokens();
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].GetStart(), 0);
  EXPECT_EQ(t[0].GetEnd(), 1);
  EXPECT_EQ(t[1].GetStart(), 1);
  EXPECT_EQ(t[1].GetEnd(), 2);
  EXPECT_EQ(t[2].GetStart(), 2);
  EXPECT_EQ(t[2].GetEnd(), 3);
  // A surrogate pair is two units.
  CFormulaLexer pair(Wide(u"\U0001F600#x#"));
  TokenList p = pair.GetTokens();
  ASSERT_EQ(p.size(), 2u);
  EXPECT_EQ(p[1].GetStart(), 2);
  EXPECT_EQ(p[1].GetEnd(), 5);
  CLexerToken none;
  EXPECT_EQ(none.GetType(), eBareString);
  EXPECT_EQ(none.GetStart(), -1);
  EXPECT_EQ(none.GetEnd(), -1);
}

// Definitions are user text: length neither recurses nor takes quadratic time.
TEST_F(DatamarkHostTest, LongDefinitionsAreCutInOnePass) {
  std::u16string plain(100000, u'a');
  CFormulaLexer a(Wide(plain));
  TokenList ta = a.GetTokens();
  ASSERT_EQ(ta.size(), 1u);
  EXPECT_EQ(ta[0].GetEnd(), 100000);

  std::u16string hashes;
  for (int i = 0; i < 25000; ++i) hashes += u"#ab ";
  CFormulaLexer b(Wide(hashes));
  TokenList tb = b.GetTokens();
  // "#ab #" pairs up into IDs: "#ab #", "ab ", "#ab #", ...
  ASSERT_FALSE(tb.empty());
  EXPECT_EQ(tb[0].GetType(), eID);
  EXPECT_EQ(Utf8(tb[0].GetText()), "#ab #");
  EXPECT_EQ(tb.back().GetEnd(), 100000);

  std::u16string open = u"#" + std::u16string(99999, u'x');
  CFormulaLexer c(Wide(open));
  ASSERT_EQ(c.GetTokens().size(), 1u);
  EXPECT_EQ(c.GetTokens()[0].GetType(), eBareString);

  std::u16string mixed;
  for (int i = 0; i < 10000; ++i) mixed += u"#R#.#F#+";
  CFormulaLexer d(Wide(mixed));
  ElementList elements = d.GetElements(nullptr, nullptr);
  EXPECT_EQ(elements.size(), 20000u);
}

// ---------------------------------------------------------------------------
// Grouping

// "kind:text" per element: S space, T text, R reference (its tokens joined),
// N number, O operator; "+u" when a unit format is attached.
std::string Elements(const ElementList& elements) {
  static const char kinds[] = "STRNO";
  std::string out;
  for (const auto& e : elements) {
    if (!out.empty()) out += "|";
    out += kinds[e.GetKind()];
    out += ":";
    for (const auto& t : e.Tokens()) out += Utf8(t.GetText());
    if (!e.GetUnitFormatToken().Text().IsEmpty()) out += "+u" + Utf8(e.GetUnitFormatToken().GetText());
    if (!e.RelationTokens().empty()) {
      out += "->";
      for (const auto& t : e.RelationTokens()) out += Utf8(t.GetText());
    }
  }
  return out;
}

struct GroupCase {
  std::u16string definition;
  std::string elements;
};

class GroupingTest : public DatamarkHostTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(GroupingTest, GroupsTokensIntoElements) {
  CFormulaLexer lexer(Wide(GetParam().definition));
  EXPECT_EQ(Elements(lexer.GetElements(nullptr, nullptr)), GetParam().elements);
  EXPECT_EQ(Elements(lexer.GetElements(nullptr, nullptr)), GetParam().elements);
}

INSTANTIATE_TEST_SUITE_P(
    Table, GroupingTest,
    ::testing::Values(GroupCase{u"Room 12", "T:Room |N:12"}, GroupCase{u" abc def", "T: abc def"},
                      GroupCase{u" ", "S: "}, GroupCase{u"#Rec#.#Field#", "R:#Rec#.#Field#"},
                      GroupCase{u"#P#.#Q#.#R#.#S#", "R:#P#.#Q#.#R#|T:.|R:#S#"},
                      GroupCase{u"#Rec#.#Len##mm_2_1#", "R:#Rec#.#Len#+u#mm_2_1#"},
                      GroupCase{u"#Rec#.#Len##xx_2_1#", "R:#Rec#.#Len#|R:#xx_2_1#"},
                      GroupCase{u"#A##SQ M_1_0#", "R:#A#+u#SQ M_1_0#"},
                      GroupCase{u"12.5", "N:12.5"}, GroupCase{u"1.2.3", "N:1.2|T:.|N:3"},
                      GroupCase{u"(1+2)*3", "O:(|N:1|O:+|N:2|O:)|O:*|N:3"},
                      GroupCase{u"#A#->#Rec#.#Fld#", "R:#A#|T:->|R:#Rec#.#Fld#"},
                      GroupCase{u"a -> #B#", "T:a |T:->|S: |R:#B#"},
                      GroupCase{u"x->", "T:x|T:->"},
                      // The target after an arrow takes no unit format.
                      GroupCase{u"#A#->#B##mm_1_1#", "R:#A#|T:->|R:#B#|R:#mm_1_1#"},
                      GroupCase{u"a. b", "T:a. b"}, GroupCase{u" .", "T: ."}));

TEST_F(DatamarkHostTest, ElementsKeepPositionsAndNames) {
  CFormulaLexer lexer(TXString("Len: #Rec#.#Len##mm_2_1# m"));
  ElementList e = lexer.GetElements(nullptr, nullptr);
  ASSERT_EQ(e.size(), 3u);
  EXPECT_EQ(e[0].GetStart(), 0);
  EXPECT_EQ(e[0].GetEnd(), 5);
  // A text element's single token carries positions 0.
  EXPECT_EQ(e[0].Tokens()[0].GetStart(), 0);
  EXPECT_EQ(e[0].Tokens()[0].GetEnd(), 0);
  EXPECT_EQ(e[1].GetStart(), 5);
  EXPECT_EQ(e[1].GetEnd(), 24);  // the unit format included
  TXString names[3];
  e[1].GetNames(names, false);
  EXPECT_EQ(Utf8(names[0]), "Rec");
  EXPECT_EQ(Utf8(names[1]), "Len");
  EXPECT_EQ(Utf8(names[2]), "");
  e[1].GetNames(names, true);
  EXPECT_EQ(Utf8(names[0]), "#Rec#");
  UnitFormat f = e[1].GetUnitFormat();
  EXPECT_EQ(f.unit, 7);
  EXPECT_EQ(f.precision, 2);
  EXPECT_TRUE(f.showUnitMark);

  // Shifting after an edit moves what lies at or after the edit.
  CFormulaElement moved = e[1];
  moved.ShiftPositions(3, 5);
  EXPECT_EQ(moved.GetStart(), 8);
  EXPECT_EQ(moved.GetEnd(), 27);
  EXPECT_EQ(moved.GetUnitFormatToken().GetStart(), 19);
  EXPECT_EQ(moved.Tokens()[2].GetStart(), 14);
  CFormulaElement kept = e[1];
  kept.ShiftPositions(3, 6);
  EXPECT_EQ(kept.GetStart(), 5);
  EXPECT_EQ(kept.Tokens()[0].GetStart(), 5);
  EXPECT_EQ(kept.Tokens()[2].GetStart(), 11 + 3);
}

struct UnitFormatCase {
  std::u16string token;
  int32_t unit;
  int16_t precision;
  bool mark;
};

class UnitFormatTest : public DatamarkHostTest, public ::testing::WithParamInterface<UnitFormatCase> {};

TEST_P(UnitFormatTest, ReadsUnitPrecisionAndMark) {
  CFormulaElement e;
  e.SetUnitFormatToken(CLexerToken(eID, Wide(GetParam().token), 0, 1));
  UnitFormat f = e.GetUnitFormat();
  EXPECT_EQ(f.unit, GetParam().unit);
  EXPECT_EQ(f.precision, GetParam().precision);
  EXPECT_EQ(f.showUnitMark, GetParam().mark);
}

INSTANTIATE_TEST_SUITE_P(Table, UnitFormatTest,
                         ::testing::Values(UnitFormatCase{u"#mm_2_1#", 7, 2, true}, UnitFormatCase{u"#mm_x_y#", 7, 0, false},
                                           UnitFormatCase{u"#FI_0_0#", 1, 0, false},
                                           UnitFormatCase{u"#g_3_7#", 33, 3, true},
                                           UnitFormatCase{u"#cu m_1_1#", 29, 1, true},
                                           UnitFormatCase{u"#zz_1_1#", 0, 1, true}, UnitFormatCase{u"#mm#", 7, 0, false}));

TEST_F(DatamarkHostTest, UnitFormatOrTakesDefaultsOnlyWithoutToken) {
  CFormulaElement none;
  UnitFormat f = none.GetUnitFormatOr(9, 3, false);
  EXPECT_EQ(f.unit, 9);
  EXPECT_EQ(f.precision, 3);
  EXPECT_FALSE(f.showUnitMark);
  CFormulaElement unknown;
  unknown.SetUnitFormatToken(CLexerToken(eID, TXString("#xx_1_1#"), 0, 8));
  EXPECT_EQ(unknown.GetUnitFormatOr(9, 3, false).unit, 0);
}

TEST_F(DatamarkHostTest, LexerFromElementHoldsThatElement) {
  CFormulaLexer source(TXString("#A#.#B#"));
  CFormulaElement e = source.GetElements(nullptr, nullptr)[0];
  CFormulaLexer single(e);
  EXPECT_TRUE(single.GetTokens().empty());
  ElementList list = single.GetElements(nullptr, nullptr);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(Elements(list), "R:#A#.#B#");
}

}  // namespace
