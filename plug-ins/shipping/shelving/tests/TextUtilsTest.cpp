// Text and list utilities and the sort comparators.
#include "Comparators.h"
#include "ShelvingFixture.h"
#include "TextUtils.h"

using namespace Shelving;

namespace {
// Checks the text and list helpers and the sort comparators on small literal inputs. List builds a
// TXStringArray from literals and Std turns a result back into standard strings, so a whole list,
// its order and its empty items are compared in one expectation. Several helpers change their
// argument in place, so the expectations in a test often depend on the steps before them. Whether
// case counts differs from helper to helper, and many inputs are chosen to show which rule
// applies.
std::vector<std::string> Std(const TXStringArray& list) {
  std::vector<std::string> out;
  for (const TXString& t : list) out.push_back(t.GetStdString());
  return out;
}
TXStringArray List(std::initializer_list<const char*> items) {
  TXStringArray out;
  for (const char* t : items) out.Append(TXString(t));
  return out;
}
using V = std::vector<std::string>;
}  // namespace

TEST_F(ShelvingTest, NumbersAsText) {
  struct Case {
    double value;
    const char* text;
  } cases[] = {{2.5, "2.5"}, {3.0, "3"}, {0.0, "0"}, {-1.25, "-1.25"}, {100, "100"}, {1e-7, "0"}};
  for (const Case& c : cases) {
    TXString out;
    RealToShortText(c.value, out);
    EXPECT_EQ(out.GetStdString(), c.text) << c.value;
  }
  EXPECT_EQ(RealToText(1.5).GetStdString(), "1.500000");
  EXPECT_EQ(IntToText(-42).GetStdString(), "-42");
  EXPECT_EQ(QuoteIfEmpty(TXString()).GetStdString(), "''");
  EXPECT_EQ(QuoteIfEmpty(TXString("a")).GetStdString(), "a");
  EXPECT_FALSE(DimensionToText(25.4).IsEmpty());
  EXPECT_FALSE(NumberToText(12.5).IsEmpty());
}

TEST_F(ShelvingTest, NumericTexts) {
  // At most one separator, comma or point, is accepted, and digits may be missing on either side
  // of it. Empty text passes too, so a caller that needs a value has to test for emptiness itself.
  for (const char* yes : {"1,5", "12", "", "1.", ".5"}) EXPECT_TRUE(IsNumeric(TXString(yes))) << yes;
  // Signs, exponents and blanks are refused, so the text IntToText makes from a negative number
  // does not count as numeric.
  for (const char* no : {"1.2.3", "1,2.3", "-1", "1e3", " 1"}) EXPECT_FALSE(IsNumeric(TXString(no))) << no;
}

TEST_F(ShelvingTest, PrefixesSuffixesAndTrailingNumbers) {
  TXString t("Shelf Board");
  EXPECT_TRUE(StartsWith(t, TXString("shelf")));
  EXPECT_TRUE(EndsWith(t, TXString("BOARD")));
  EXPECT_FALSE(StartsWith(t, TXString("Shelf Board and more")));
  EXPECT_TRUE(Contains(t, TXString("F b")));
  // From here t is cut in place, from "Shelf Board" to "Board" to "Bo", so these steps cannot be
  // reordered. A suffix that does not match leaves the text alone.
  RemovePrefix(t, TXString("SHELF "));
  EXPECT_EQ(t.GetStdString(), "Board");
  RemoveSuffix(t, TXString("x"));
  EXPECT_EQ(t.GetStdString(), "Board");
  RemoveSuffix(t, TXString("ard"));
  EXPECT_EQ(t.GetStdString(), "Bo");
  // The last argument switches case off: with false the capital X at 1 is passed over and the
  // match is at 3.
  EXPECT_EQ(FindText(TXString("aXbx"), "x", 0, false), 3);
  EXPECT_EQ(FindText(TXString("aXbx"), "x", 0, true), 1);
  EXPECT_EQ(FindText(TXString("abc"), "z", 0, true), -1);
  EXPECT_EQ(StripTrailingNumber(TXString("Shelf 12")).GetStdString(), "Shelf ");
  EXPECT_EQ(StripTrailingNumber(TXString("123")).GetStdString(), "");
  EXPECT_EQ(StripTrailingNumber("Top").GetStdString(), "Top");
  // Without trailing digits the start is the text's length, one past the last character.
  EXPECT_EQ(TrailingNumberStart(TXString("ab")), 2u);
  EXPECT_EQ(TrailingNumber(TXString("Door 7")), 7);
  // Zero also stands for no number at all; HasTrailingNumber tells "Door" from a text such as
  // "x0".
  EXPECT_EQ(TrailingNumber(TXString("Door")), 0);
  EXPECT_TRUE(HasTrailingNumber(TXString("x0")));
  EXPECT_FALSE(HasTrailingNumber(TXString("")));
  EXPECT_EQ(TrailingDigits(TXString("a12b34")).GetStdString(), "34");
}

TEST_F(ShelvingTest, SplittingTexts) {
  EXPECT_EQ(Std(SplitLines(TXString("a\r\nb\n\nc"))), (V{"a", "b", "c"}));
  // Keeping empty lines shows that \r\n counts as one break: only the double \n yields an empty
  // item.
  EXPECT_EQ(Std(SplitLines(TXString("a\r\nb\n\nc"), true)), (V{"a", "b", "", "c"}));
  EXPECT_EQ(Std(SplitLines(TXString("a\r\rb"), true)), (V{"a", "", "b"}));
  EXPECT_EQ(Std(Split(TXString("a;;b;"), TXString(";"))), (V{"a", "b"}));
  EXPECT_EQ(Std(Split(TXString("a;;b;"), TXString(";"), false, true)), (V{"a", "", "b", ""}));
  EXPECT_EQ(Std(Split(TXString("aXbxc"), TXString("x"), true)), (V{"a", "b", "c"}));
  // In this form the separator comes first and the text second. Case counts, so the capital X does
  // not split.
  EXPECT_EQ(Std(Split(TXString("x"), TXString("aXbxc"), false, false, 0)), (V{"aXb", "c"}));
  TXString consume("a, b;;c");
  EXPECT_EQ(Std(SplitAtAnyOf(consume, TXString(",; "))), (V{"a", "b", "c"}));
  EXPECT_TRUE(consume.IsEmpty());
  EXPECT_EQ(Std(SplitAtEscapedBreaks(TXString("one\\ntwo\\n"))), (V{"one", "two", ""}));
  std::string many;
  for (int i = 0; i < 12; ++i) many += std::to_string(i) + "\\n";
  // Cutting stops after ten breaks. Items 0 to 9 hold one number each, and the eleventh keeps the
  // rest with its breaks still in it.
  RJTXStringArray cut = SplitAtEscapedBreaks(TXString(many.c_str()));
  ASSERT_EQ(cut.GetSize(), 11u);
  EXPECT_EQ(cut[10].GetStdString(), "10\\n11\\n");
  TXStringArray into = List({"stale"});
  // The old content is dropped. The empty item between the commas stays but the one after the last
  // comma does not, unlike Split when it keeps empty items.
  SplitInto(into, TXString("a,,b,"), TXString(","));
  EXPECT_EQ(Std(into), (V{"a", "", "b"}));
}

TEST_F(ShelvingTest, ListOperations) {
  TXStringArray a = List({"x", "y"});
  AppendUnique(a, TXString("X"));
  AppendUnique(a, TXString("z"));
  AppendUniqueNonEmpty(a, TXString());
  EXPECT_EQ(Std(a), (V{"x", "y", "z"}));
  MergeUnique(a, List({"w", "W", "y"}));
  EXPECT_EQ(Std(a), (V{"x", "y", "z", "w"}));
  TXStringArray diff;
  // The result holds the items of the second list that the first lacks. B is matched by b, so only
  // c and d remain.
  ListDifference(List({"a", "b"}), List({"B", "c", "d"}), diff);
  EXPECT_EQ(Std(diff), (V{"c", "d"}));
  // Element access.
  TXStringArray e = List({"p", "q"});
  TXString copy = GetAt(e, 1);
  copy += TXString("!");
  EXPECT_EQ(e.GetAt(1).GetStdString(), "q");  // a copy
  SetAt(e, 0, "P");
  Append(e, TXString("r"));
  Append(e, "s");
  Append(e, List({"t"}));
  Swap(e, 0, 4);
  EXPECT_EQ(Std(e), (V{"t", "q", "r", "s", "P"}));
  EXPECT_EQ(ListSize(e), 5u);
  EXPECT_TRUE(ListsEqual(List({"A", "b"}), List({"a", "B"})));
  EXPECT_TRUE(ListsDiffer(List({"a"}), List({"a", "b"})));
  EXPECT_TRUE(ListContains(List({"Oak"}), TXString("OAK")));
  EXPECT_TRUE(ListContainsCompared(List({"Oak"}), TXString("oak")));
  EXPECT_FALSE(ListContains(List({"Oak"}), TXString("Oa")));
  // Any element containing the text matches, so "Left side" at 1 wins over the exact "side" at 2
  // unless the search starts later. Case counts here.
  EXPECT_EQ(FindElementContaining(List({"Top", "Left side", "side"}), TXString("side")), 1);
  EXPECT_EQ(FindElementContaining(List({"Top", "Left side", "side"}), TXString("side"), 2), 2);
  EXPECT_EQ(FindElementContaining(List({"Top"}), TXString("top")), -1);
  TXStringArray d = List({"x", "y", "x", "X"});
  // Case counts here, so X survives beside x, although AppendUnique above treated the two as the
  // same.
  RemoveDuplicates(d);
  EXPECT_EQ(Std(d), (V{"x", "y", "X"}));
  TXStringArray p = List({"a", "b"});
  Prepend(p, TXString("0"));
  PrefixAll(p, TXString("-"));
  EXPECT_EQ(Std(p), (V{"-0", "-a", "-b"}));
  TXStringArray trim = List({" \ta ", "b\t"});
  TrimAll(trim);
  EXPECT_EQ(Std(trim), (V{"a", "b"}));
  EXPECT_EQ(Join(List({"a", "b"}), TXString(", ")).GetStdString(), "a, b");
  EXPECT_EQ(Join(List({"a", "b"}), TXString(","), TXString("<"), TXString(">")).GetStdString(), "<a>,<b>");
  TXStringArray target = List({"old"});
  AssignList(target, List({"n1", "n2"}));
  EXPECT_EQ(Std(target), (V{"n1", "n2"}));
  DumpList(List({"a"}));
  // The whole trace is compared, so a list operation above that wrote to it would fail this line.
  EXPECT_EQ(trace, (V{"RJTXStringArray contains:", "\r\n", "<a>", "\r\n"}));
}

TEST_F(ShelvingTest, SortingWithComparators) {
  TXStringArray n = List({"10", "9", "100"});
  // All items are numeric, so they sort by value; as text, 9 would come last.
  SortAuto(n);
  EXPECT_EQ(Std(n), (V{"9", "10", "100"}));
  TXStringArray s = List({"b", "A", "c"});
  SortAuto(s);
  EXPECT_EQ(Std(s), (V{"A", "b", "c"}));
  TXStringArray from1 = List({"c", "b", "a"});
  // Sorting starts at index 1, so c keeps its place at the front.
  SortAsStrings(from1, 1);
  EXPECT_EQ(Std(from1), (V{"c", "a", "b"}));
  TXStringArray stable = List({"1,0", "1"});
  // Both texts have the value 1, so they compare equal and must keep their order; sorted as text,
  // "1" would come first.
  SortAsNumbers(stable);
  EXPECT_EQ(Std(stable), (V{"1,0", "1"}));
  TXStringArray empty;
  SortAuto(empty);
  EXPECT_TRUE(empty.IsEmpty());
  TXStringArray dims = List({"30", "4", "200"});
  SortAsDimensions(dims);
  EXPECT_EQ(Std(dims), (V{"4", "30", "200"}));
  EXPECT_GT(RJStringComparator().Compare(TXString("b"), TXString("A")), 0);
  EXPECT_EQ(RJNumberComparator().Compare(TXString("2"), TXString("2.0")), 0);
}
