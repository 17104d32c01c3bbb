// Quantities, the evaluator and the function codes, against the host
// stand-in's number texts.
#include <gtest/gtest.h>

#include <cmath>

#include "DatamarkTestHost.h"
#include "datamark/formula/HostNumbers.h"
#include "TXResourceString.h"
#include "datamark/formula/FormulaValues.h"
#include "datamark/formula/FunctionCodes.h"
#include "datamark/formula/formulaparser.h"
#include "datamark/utilities/FieldCodes.h"

using namespace Datamark::Formula;

namespace {

// Builds a valid quantity for the tests. Unit 0 stands for document units, so documentUnits is
// derived from it and the two cannot disagree: Q(eLength, 2) is in document units, Q(eLength, 2,
// 9) is not.
CQuantity Q(QuantityKind kind, double value, int32_t unit = 0, int16_t precision = 2, bool mark = true,
            uint8_t style = 0) {
  CQuantity q;
  q.valid = true;
  q.kind = kind;
  q.value = value;
  q.unit = unit;
  q.documentUnits = unit == 0;
  q.precision = precision;
  q.showUnitMark = mark;
  q.style = style;
  return q;
}

// ---------------------------------------------------------------------------
// Quantities

struct ArithmeticCase {
  // Printed when a row fails, to tell which one it was.
  const char* name;
  CQuantity left;
  char op;
  CQuantity right;
  // When false, the expected values after it are not read; the test then compares with a default
  // quantity instead.
  bool valid;
  QuantityKind kind;
  double value;
  // Goes with documentUnits: 0 and true for a result in document units, a unit index and false
  // otherwise.
  int32_t unit;
  bool documentUnits;
};

// Every operator other than plus, minus and times divides, so a mistyped character in the table
// would be tested as a division.
CQuantity Apply(const CQuantity& a, char op, const CQuantity& b) {
  switch (op) {
    case '+': return a.Add(b);
    case '-': return a.Subtract(b);
    case '*': return a.Multiply(b);
    default: return a.Divide(b);
  }
}

class QuantityArithmetic : public DatamarkHostTest, public ::testing::WithParamInterface<ArithmeticCase> {};

TEST_P(QuantityArithmetic, CombinesDimensions) {
  const auto& c = GetParam();
  CQuantity r = Apply(c.left, c.op, c.right);
  EXPECT_EQ(r.valid, c.valid) << c.name;
  if (!c.valid) {
    // The default quantity, untouched.
    EXPECT_EQ(r.kind, eScalar);
    EXPECT_EQ(r.value, 0);
    // Q gives its operands precision 2, so a 10 here shows that nothing was copied from an operand
    // into the refused result.
    EXPECT_EQ(r.precision, 10);
    return;
  }
  EXPECT_EQ(r.kind, c.kind) << c.name;
  // This comparison also accepts equal infinities, which the row "1 / 0" relies on.
  EXPECT_DOUBLE_EQ(r.value, c.value) << c.name;
  EXPECT_EQ(r.unit, c.unit) << c.name;
  EXPECT_EQ(r.documentUnits, c.documentUnits) << c.name;
}

// Sums need the same kind; they keep the unit if both share it and otherwise fall back to document
// units. Values are added as they are, without conversion: 2 m + 3 ft is 5. Products and quotients
// count dimensions, length 1, area 2, volume 3, and the result must stay within that range: area *
// length is a volume, area * area would be 4 and is invalid, as is length / volume. Two
// dimensioned operands give document units, while a plain number as factor or divisor leaves the
// unit alone, so length * 3 keeps unit 7.
INSTANTIATE_TEST_SUITE_P(
    Table, QuantityArithmetic,
    ::testing::Values(
        ArithmeticCase{"2 m + 3 m", Q(eLength, 2, 9), '+', Q(eLength, 3, 9), true, eLength, 5, 9, false},
        ArithmeticCase{"2 m + 3 ft", Q(eLength, 2, 9), '+', Q(eLength, 3, 3), true, eLength, 5, 0, true},
        ArithmeticCase{"5 m - 3 m", Q(eLength, 5, 9), '-', Q(eLength, 3, 9), true, eLength, 2, 9, false},
        ArithmeticCase{"length + area", Q(eLength, 2), '+', Q(eArea, 3), false, eScalar, 0, 0, false},
        ArithmeticCase{"length * angle", Q(eLength, 2), '*', Q(eAngle, 3), false, eScalar, 0, 0, false},
        ArithmeticCase{"number / length", Q(eScalar, 2), '/', Q(eLength, 3), false, eScalar, 0, 0, false},
        ArithmeticCase{"length * length", Q(eLength, 2, 9), '*', Q(eLength, 3, 9), true, eArea, 6, 0, true},
        ArithmeticCase{"area * length", Q(eArea, 6), '*', Q(eLength, 2), true, eVolume, 12, 0, true},
        ArithmeticCase{"length * area", Q(eLength, 2), '*', Q(eArea, 6), true, eVolume, 12, 0, true},
        ArithmeticCase{"area * area", Q(eArea, 2), '*', Q(eArea, 6), false, eScalar, 0, 0, false},
        ArithmeticCase{"volume / area", Q(eVolume, 12), '/', Q(eArea, 6), true, eLength, 2, 0, true},
        ArithmeticCase{"volume / length", Q(eVolume, 12), '/', Q(eLength, 2), true, eArea, 6, 0, true},
        ArithmeticCase{"area / length", Q(eArea, 12), '/', Q(eLength, 2), true, eLength, 6, 0, true},
        ArithmeticCase{"area / area", Q(eArea, 12), '/', Q(eArea, 3, 20), true, eScalar, 4, 0, true},
        ArithmeticCase{"length / volume", Q(eLength, 12), '/', Q(eVolume, 3), false, eScalar, 0, 0, false},
        ArithmeticCase{"angle / length", Q(eAngle, 12), '/', Q(eLength, 3), false, eScalar, 0, 0, false},
        ArithmeticCase{"length * 3", Q(eLength, 2, 7), '*', Q(eScalar, 3), true, eLength, 6, 7, false},
        ArithmeticCase{"3 * length", Q(eScalar, 3), '*', Q(eLength, 2, 7), true, eLength, 6, 7, false},
        ArithmeticCase{"length / 4", Q(eLength, 2, 7), '/', Q(eScalar, 4), true, eLength, 0.5, 7, false},
        ArithmeticCase{"1 / 0", Q(eScalar, 1), '/', Q(eScalar, 0), true, eScalar, INFINITY, 0, true}));

// A sum takes the larger precision, 4 out of 2 and 4, while the product of the same two numbers
// has 2.
TEST_F(DatamarkHostTest, QuantityFormatsAndPrecisionsFollowTheOperands) {
  CQuantity a = Q(eScalar, 1, 0, 2), b = Q(eScalar, 2, 0, 4);
  EXPECT_EQ(a.Add(b).precision, 4);
  EXPECT_EQ(a.Multiply(b).precision, 2);
  CQuantity len = Q(eLength, 2, 7, 3, false);
  // The number stands on the left, yet precision 3 and the hidden mark come from the length: the
  // dimensioned operand decides the format.
  CQuantity times = Q(eScalar, 3).Multiply(len);
  EXPECT_EQ(times.precision, 3);
  EXPECT_FALSE(times.showUnitMark);
  // Area over area is a plain number without unit mark.
  EXPECT_FALSE(Q(eArea, 4).Divide(Q(eArea, 2)).showUnitMark);
  // Either mark shows.
  EXPECT_TRUE(Q(eLength, 1, 0, 1, false).Add(Q(eLength, 1, 0, 1, true)).showUnitMark);
  // Style of scalar sums combines; of dimensioned ones it is 0.
  EXPECT_EQ(Q(eScalar, 1, 0, 1, true, 5).Add(Q(eScalar, 1, 0, 1, true, 0)).style, 5);
  EXPECT_EQ(Q(eLength, 1, 0, 1, true, 5).Add(Q(eLength, 1, 0, 1, true, 5)).style, 0);
  // An invalid operand makes the result invalid, the kinds still combine.
  CQuantity broken = Q(eScalar, 1);
  broken.valid = false;
  EXPECT_FALSE(broken.Add(Q(eScalar, 2)).valid);
}

// Style 0 gives way to the other operand's style and equal styles stay. Two different ones, 5 and
// 6, cannot both hold, so the result falls back to 0.
TEST_F(DatamarkHostTest, CombineStyle) {
  EXPECT_EQ(CQuantity::CombineStyle(0, 5), 5);
  EXPECT_EQ(CQuantity::CombineStyle(5, 5), 5);
  EXPECT_EQ(CQuantity::CombineStyle(5, 6), 0);
  EXPECT_EQ(CQuantity::CombineStyle(5, 0), 5);
}

TEST_F(DatamarkHostTest, RoundForDisplay) {
  // Two decimals would turn this into 0; a value this small is handed back exactly as it came,
  // hence the exact comparison.
  EXPECT_EQ(RoundForDisplay(0.000001, kLengthClass, 2), 0.000001);
  // A negative precision of -1 rounds to one decimal, like the 1 in the next case.
  EXPECT_DOUBLE_EQ(RoundForDisplay(2.345, kPlainClass, -1), 2.3);
  EXPECT_DOUBLE_EQ(RoundForDisplay(2.35, kPlainClass, 1), 2.4);
  EXPECT_DOUBLE_EQ(RoundForDisplay(-2.5, kPlainClass, 0), -3);  // halves away from zero
  EXPECT_DOUBLE_EQ(RoundForDisplay(1234.5678, kLengthClass, 2), 1234.57);
  EXPECT_DOUBLE_EQ(RoundForDisplay(7.77, 3, 0), 7.77);  // another class: unchanged
  EXPECT_TRUE(std::isinf(RoundForDisplay(INFINITY, kPlainClass, 2)));
  // A finite value that the precision would carry beyond a double stays.
  EXPECT_EQ(RoundForDisplay(1e300, kPlainClass, 20), 1e300);
  // Ten to the power 400 does not fit a double at all, so the value has to come back unrounded.
  EXPECT_EQ(RoundForDisplay(2.5, kPlainClass, 400), 2.5);
  // Here the scaled value, about 1.2e300, still fits, so rounding may go ahead; it must bring the
  // value back to within a few units in the last place.
  EXPECT_DOUBLE_EQ(RoundForDisplay(0.123456789, kPlainClass, 301), 0.123456789);
}

// The index in the unit table and the one in the host's list are two different numbers: unit 7 has
// list index 6, and units 4 and 5 have 4 and 3. Use listIndex only where the list is meant.
TEST_F(DatamarkHostTest, UnitTableListIndexes) {
  EXPECT_EQ(FindUnit(TXString("MM")), 7);
  EXPECT_EQ(UnitAt(7).listIndex, 6);
  EXPECT_EQ(UnitAt(4).listIndex, 4);  // yards
  EXPECT_EQ(UnitAt(5).listIndex, 3);  // miles
  EXPECT_EQ(FindUnit(TXString("deg")), 11);
  EXPECT_EQ(UnitAt(11).kind, eLength);
  EXPECT_EQ(FindUnit(TXString("sq m")), 20);
  EXPECT_EQ(FindUnit(TXString("G")), 33);
  // Names must match with their space: "sq m" is found, "sqm" is not. Not found is 0, the same
  // number that marks document units in a quantity.
  EXPECT_EQ(FindUnit(TXString("sqm")), 0);
  EXPECT_EQ(FindUnit(TXString("")), 0);
}

TEST_F(DatamarkHostTest, QuantityTextByKind) {
  EXPECT_EQ(Utf8(Q(eScalar, 2.5, 0, 1).ToText()), "2.5");
  // A length unit on an area has no entry in the area list: document units.
  CQuantity area = Q(eArea, 1e6, 7, 1);
  CQuantity areaDoc = Q(eArea, 1e6, 0, 1);
  EXPECT_EQ(Utf8(area.ToText()), Utf8(areaDoc.ToText()));
  // Two empty texts would also be equal, so the comparison above needs this check to mean
  // anything.
  EXPECT_FALSE(area.ToText().IsEmpty());
}

// ---------------------------------------------------------------------------
// The evaluator without references

struct EvalCase {
  std::u16string definition;
  std::string text;
  // States whether the definition as a whole yields a number. When false, numeric is not compared.
  bool numericValid;
  double numeric;
};

class EvaluatorTest : public DatamarkHostTest, public ::testing::WithParamInterface<EvalCase> {};

TEST_P(EvaluatorTest, ShowsTextAndNumericResult) {
  // The second argument is null, so these definitions are evaluated without an object.
  CFormulaParser parser(CFormulaLexer(Wide(GetParam().definition)), nullptr);
  EXPECT_EQ(Utf8(parser.GetText()), GetParam().text);
  CQuantity n = parser.GetNumericResult();
  EXPECT_EQ(n.valid, GetParam().numericValid);
  if (GetParam().numericValid) EXPECT_DOUBLE_EQ(n.value, GetParam().numeric);
  // Asked again: the stored text.
  EXPECT_EQ(Utf8(parser.GetText()), GetParam().text);
}

// Operators of equal rank group from the left: 8 / 2 / 2 is 4 / 2 = 2, and 10 - 4 - 3 is 3, not 9.
// A leading minus is no operator, so "-5" stays text without a number. Text before a number leaves
// the result valid ("Width: 5" is 5), text after it does not ("5 apples"). Unbalanced parentheses
// or a missing operator leave the input as it stands, while "1 + 2 = 3" computes the run before
// the sign and shows "3 = 3". An unknown code between hashes vanishes: "a#b#c" becomes "ac".
INSTANTIATE_TEST_SUITE_P(
    Table, EvaluatorTest,
    ::testing::Values(EvalCase{u"5 apples", "5 apples", false, 0}, EvalCase{u"Width: 5", "Width: 5", true, 5},
                      EvalCase{u"2 * 3 + 4", "10", true, 10}, EvalCase{u"2 + 3 * 4", "14", true, 14},
                      EvalCase{u"8 / 2 / 2", "2", true, 2}, EvalCase{u"10 - 4 - 3", "3", true, 3},
                      EvalCase{u"(2 + 3) * 4", "20", true, 20}, EvalCase{u"(5)", "5", true, 5},
                      EvalCase{u"-5", "-5", false, 0}, EvalCase{u"Total: -5", "Total: -5", false, 0},
                      EvalCase{u"(2 + 3", "(2 + 3", false, 0}, EvalCase{u"2 + 3)", "2 + 3)", false, 0},
                      EvalCase{u"1 + 2 3", "1 + 2 3", false, 0}, EvalCase{u"1 + 2 apples", "3 apples", false, 0},
                      // White space after a run is rendered as text.
                      EvalCase{u"1 + 2 #x#", "3 ", false, 0},
                      EvalCase{u"12.5 * 2", "25", true, 25}, EvalCase{u"#abc", "abc", false, 0},
                      EvalCase{u"a#b#c", "ac", false, 0}, EvalCase{u"", "", false, 0},
                      EvalCase{u"1 + 2 = 3", "3 = 3", false, 0}, EvalCase{u"1/0", "Inf", true, INFINITY},
                      EvalCase{u"()", "()", false, 0}, EvalCase{u"*", "*", false, 0}));

TEST_F(DatamarkHostTest, DivisionByZeroOfZeroShowsTheHostsText) {
  CFormulaParser parser(CFormulaLexer(TXString("0/0")), nullptr);
  std::string text = Utf8(parser.GetText());
  EXPECT_EQ(text, "NaN");
  // NaN equals nothing, not even itself, so this case cannot be a row of the table above and is
  // tested with isnan.
  EXPECT_TRUE(std::isnan(parser.GetNumericResult().value));
}

// Guards against evaluation whose stack use grows with the input: 1 plus 33333 further ones makes
// 33334, and 20000 nested parentheses around a 7 must still give 7.
TEST_F(DatamarkHostTest, LongDefinitionsEvaluate) {
  std::u16string sum = u"1";
  for (int i = 0; i < 33333; ++i) sum += u"+1";
  CFormulaParser parser(CFormulaLexer(Wide(sum)), nullptr);
  EXPECT_EQ(Utf8(parser.GetText()), "33334");
  std::u16string nested(20000, u'(');
  nested += u"7";
  nested += std::u16string(20000, u')');
  CFormulaParser deep(CFormulaLexer(Wide(nested)), nullptr);
  EXPECT_EQ(Utf8(deep.GetText()), "7");
  std::u16string text(100000, u'x');
  CFormulaParser plain(CFormulaLexer(Wide(text)), nullptr);
  // Text without any formula must come through at its full length.
  EXPECT_EQ(plain.GetText().GetLength(), 100000u);
}

// ---------------------------------------------------------------------------
// Function codes

struct CodeCase {
  std::u16string text;
  FunctionGroup group;
  FunctionResultClass resultClass;
  // In the table below, status 0 goes with text results, 1 with integers and 2 with lengths and
  // areas.
  int status;
};

class CodeTest : public DatamarkHostTest, public ::testing::WithParamInterface<CodeCase> {};

TEST_P(CodeTest, ClassifiesByGroupAndResult) {
  CFunctionRequest r = ClassifyFunctionCode(Wide(GetParam().text));
  EXPECT_EQ(r.group, GetParam().group);
  EXPECT_EQ(r.GetResultClass(), GetParam().resultClass);
  EXPECT_EQ(r.GetValueStatus(), GetParam().status);
  // IsFunctionCode must agree with the classification: true exactly when a group was found.
  EXPECT_EQ(IsFunctionCode(Wide(GetParam().text)), GetParam().group != eNoFunction);
}

// Object and general codes must match as a whole, hashes included, but in any case, even for the
// Greek delta: "#LX#" and "L" are no codes. The incrementing prefixes work the other way round:
// they are found anywhere in the text and need no closing hash, as in "x#INC_LC_a_1_b#" and
// "#INC_INT", but must be in upper case.
INSTANTIATE_TEST_SUITE_P(
    Table, CodeTest,
    ::testing::Values(CodeCase{u"#L#", eObjectFunction, eTextResult, 0}, CodeCase{u"#l#", eObjectFunction, eTextResult, 0},
                      CodeCase{u"#AREA#", eObjectFunction, eAreaResult, 2},
                      CodeCase{u"#area#", eObjectFunction, eAreaResult, 2},
                      CodeCase{u"#PERIM#", eObjectFunction, eLengthResult, 2},
                      CodeCase{u"#\u0394X#", eObjectFunction, eLengthResult, 2},
                      CodeCase{u"#\u03B4y#", eObjectFunction, eLengthResult, 2},  // lower-case delta
                      CodeCase{u"#WALLOVRLHGHT#", eObjectFunction, eLengthResult, 2},
                      CodeCase{u"#DATEMEDIUM#", eGeneralFunction, eTextResult, 0},
                      CodeCase{u"#scale#", eGeneralFunction, eTextResult, 0},
                      CodeCase{u"#INC_INT_1_1_12#", eIncrementingValue, eIntegerResult, 1},
                      CodeCase{u"#INC_INT", eIncrementingValue, eIntegerResult, 1},
                      CodeCase{u"#INC_UC_", eIncrementingValue, eTextResult, 0},
                      CodeCase{u"x#INC_LC_a_1_b#", eIncrementingValue, eTextResult, 0},
                      CodeCase{u"#inc_int_1_1_1#", eNoFunction, eTextResult, 0},  // prefixes keep their case
                      CodeCase{u"#LX#", eNoFunction, eTextResult, 0}, CodeCase{u"", eNoFunction, eTextResult, 0},
                      CodeCase{u"L", eNoFunction, eTextResult, 0}));

TEST_F(DatamarkHostTest, IncrementingCodesDispatchByTheirFirstEightCharacters) {
  CFormulaValue v;
  CFunctionRequest r = ClassifyFunctionCode(TXString("#INC_INT_1_1_007#"));
  // Both pointers may be null here, since an incrementing value is taken from the code itself.
  ASSERT_TRUE(EvaluateFunction(r, nullptr, nullptr, v));
  EXPECT_EQ(v.kind, eIntegerValue);
  // The text keeps its leading zeros while the integer is 7, so the padding can only be recovered
  // from the text.
  EXPECT_EQ(Utf8(v.text), "007");
  EXPECT_EQ(v.integer, 7);
  EXPECT_FALSE(v.quantity.valid);

  // Classifying finds the prefix anywhere, but evaluating looks at the first eight characters.
  // Here these are "x#INC_IN" rather than "#INC_INT", so the request has a group and still yields
  // no value.
  CFunctionRequest shifted = ClassifyFunctionCode(TXString("x#INC_INT_1_1_12#"));
  EXPECT_EQ(shifted.group, eIncrementingValue);
  CFormulaValue untouched;
  // The seeded text shows that a refused evaluation leaves the caller's value as it was.
  untouched.text = "kept";
  EXPECT_FALSE(EvaluateFunction(shifted, nullptr, nullptr, untouched));
  EXPECT_EQ(Utf8(untouched.text), "kept");

  CFunctionRequest over = ClassifyFunctionCode(TXString("#INC_INT_1_1_3#"));
  // The override replaces the 3 of the code. Its fraction is cut off, not rounded: 12.7 gives 12,
  // and the text is rewritten to match. Unlike a value read from the code, it also comes with a
  // valid quantity.
  over.SetOverrideText(TXString("12.7"));
  CFormulaValue o;
  ASSERT_TRUE(EvaluateFunction(over, nullptr, nullptr, o));
  EXPECT_EQ(o.integer, 12);
  EXPECT_EQ(Utf8(o.text), "12");
  EXPECT_TRUE(o.quantity.valid);

  CFunctionRequest bad = ClassifyFunctionCode(TXString("#INC_INT_1_1_3#"));
  // An override that is no number does not fall back to the 3 of the code. The call still returns
  // true with the integer kind, so only the empty text and the invalid quantity tell a caller that
  // there is no value.
  bad.SetOverrideText(TXString("twelve"));
  CFormulaValue b;
  ASSERT_TRUE(EvaluateFunction(bad, nullptr, nullptr, b));
  EXPECT_EQ(b.kind, eIntegerValue);
  EXPECT_TRUE(b.text.IsEmpty());
  EXPECT_FALSE(b.quantity.valid);

  CFunctionRequest letters = ClassifyFunctionCode(TXString("#INC_UC_A_1_C#"));
  CFormulaValue l;
  ASSERT_TRUE(EvaluateFunction(letters, nullptr, nullptr, l));
  // Letter sequences yield a text value: the last part of the code as it stands.
  EXPECT_EQ(l.kind, eTextValue);
  EXPECT_EQ(Utf8(l.text), "C");
}

TEST_F(DatamarkHostTest, ChoiceListsAndNamesComeFromTheStringFile) {
  CodeChoices objects = GetObjectFunctionChoices(true);
  // The size is asserted before the list is indexed. The argument true adds the code to each
  // label, "Layer - #L#"; with false the label is the bare name.
  ASSERT_EQ(objects.size(), 26u);
  EXPECT_EQ(Utf8(objects[0].first), "#L#");
  EXPECT_EQ(Utf8(objects[0].second), "Layer - #L#");
  EXPECT_EQ(Utf8(GetObjectFunctionChoices(false)[9].second), "Area");
  CodeChoices general = GetGeneralFunctionChoices();
  ASSERT_EQ(general.size(), 13u);
  // The code is left out of the choices but still has a name, as the lookup below shows, so a
  // definition that holds it can be displayed.
  for (const auto& c : general) EXPECT_NE(Utf8(c.first), "#DATEMEDIUM#");
  EXPECT_EQ(Utf8(general[0].second), "File Name - #FILEN#");
  EXPECT_EQ(Utf8(GetObjectFunctionName(TXString("#perim#"))), "Perimeter");
  // Each lookup knows its own group only: a general code has no name among the object functions.
  EXPECT_TRUE(GetObjectFunctionName(TXString("#FILEN#")).IsEmpty());
  EXPECT_EQ(Utf8(GetGeneralFunctionName(TXString("#DATEMEDIUM#"))), "Date (Medium)");
  // The text holds two prefixes, and the integer one decides although it comes later.
  EXPECT_EQ(Utf8(GetIncrementingValueName(TXString("ab#INC_UC_x#INC_INT"))), "Integer Sequence");
  EXPECT_TRUE(GetIncrementingValueName(TXString("#inc_int")).IsEmpty());
}

// ---------------------------------------------------------------------------
// Field codes

TEST_F(DatamarkHostTest, SequenceRanges) {
  using Datamark::Utilities::IsInSequenceRange;
  // The arguments are start, increment and value. With increment 0 only the start itself is in
  // range; a positive one admits values from the start upwards, a negative one from the start
  // downwards. So 4 is out of range for 5 with step 2, but in range for 5 with step -1.
  EXPECT_TRUE(IsInSequenceRange(5, 0, 5));
  EXPECT_FALSE(IsInSequenceRange(5, 0, 6));
  EXPECT_FALSE(IsInSequenceRange(5, 2, 4));
  EXPECT_TRUE(IsInSequenceRange(5, 2, 5));
  EXPECT_TRUE(IsInSequenceRange(5, -1, 4));
  EXPECT_FALSE(IsInSequenceRange(5, -1, 6));
}

struct SplitCase {
  std::u16string code;
  // When false, the three expected strings below are the seeds of the test, since a code that
  // cannot be cut leaves its outputs alone.
  bool ok;
  std::string start, increment, value;
};

class SplitTest : public DatamarkHostTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(SplitTest, CutsTheSequenceCode) {
  // Distinct seeds tell an output that was never written from one that was set to empty. For
  // "#XYZ_abc_1_2#" the cut succeeds with the start still "s", but the increment is emptied and
  // the value is "2".
  TXString start("s"), increment("i"), value("v");
  EXPECT_EQ(Datamark::Utilities::SplitSequenceCode(Wide(GetParam().code), start, increment, value), GetParam().ok);
  EXPECT_EQ(Utf8(start), GetParam().start);
  EXPECT_EQ(Utf8(increment), GetParam().increment);
  EXPECT_EQ(Utf8(value), GetParam().value);
}

// Parts are cut as text: "-2" keeps its sign and "0010" its zeros. Without a closing hash,
// "#INC_UC_A_1_" still succeeds and has an empty value.
INSTANTIATE_TEST_SUITE_P(Table, SplitTest,
                         ::testing::Values(SplitCase{u"#INC_LC_a_1_b#", true, "a", "1", "b"},
                                           SplitCase{u"#INC_INT_5_1_7#", true, "5", "1", "7"},
                                           SplitCase{u"#INC_INT_12_-2_0010#", true, "12", "-2", "0010"},
                                           SplitCase{u"#INC_INT", false, "s", "i", "v"},
                                           SplitCase{u"#INC_INT_5#", false, "s", "i", "v"},
                                           // One underscore after the start: no increment.
                                           SplitCase{u"#INC_INT_5_7#", true, "5", "", "7"},
                                           SplitCase{u"#INC_UC_A_1_", true, "A", "1", ""},
                                           SplitCase{u"#XYZ_abc_1_2#", true, "s", "", "2"},
                                           SplitCase{u"_", false, "s", "i", "v"}, SplitCase{u"", false, "s", "i", "v"}));

TEST_F(DatamarkHostTest, SequenceValuesAndUnitTokens) {
  using namespace Datamark::Utilities;
  // The second argument is the least number of digits, and 0 means no padding. The third selects
  // the form: 0 for digits, 1 for lower-case letters, 2 for upper-case letters.
  EXPECT_EQ(Utf8(FormatSequenceValue(7, 3, 0)), "007");
  EXPECT_EQ(Utf8(FormatSequenceValue(7, 0, 0)), "7");
  EXPECT_EQ(Utf8(FormatSequenceValue(1, 0, 1)), "a");
  EXPECT_EQ(Utf8(FormatSequenceValue(26, 0, 1)), "z");
  // Letters count without a zero digit: z is 26, so 27 starts over with two letters. The last of
  // those is 26 * 26 + 26 = 702, and 703 needs three.
  EXPECT_EQ(Utf8(FormatSequenceValue(27, 0, 2)), "AA");
  EXPECT_EQ(Utf8(FormatSequenceValue(702, 0, 2)), "ZZ");
  EXPECT_EQ(Utf8(FormatSequenceValue(703, 0, 1)), "aaa");
  // There is no letter for 0, so the text is empty.
  EXPECT_TRUE(FormatSequenceValue(0, 0, 1).IsEmpty());
  // A modifier needs a known unit followed by its two numbers. "#mm#" lacks the numbers and
  // "#xx_2_1#" the unit; a lone hash and an empty text must be refused too.
  EXPECT_TRUE(IsUnitModifierToken(TXString("#MM_2_1#")));
  EXPECT_TRUE(IsUnitModifierToken(TXString("#sq ft_0_1#")));
  EXPECT_FALSE(IsUnitModifierToken(TXString("#mm#")));
  EXPECT_FALSE(IsUnitModifierToken(TXString("#xx_2_1#")));
  EXPECT_FALSE(IsUnitModifierToken(TXString("#")));
  EXPECT_FALSE(IsUnitModifierToken(TXString("")));
}

TEST_F(DatamarkHostTest, CheckFieldValueRefusesAPopupValueOutsideItsChoices) {
  TXStringArray choices;
  choices.Append(TXString("A"));
  choices.Append(TXString("B"));
  TXString a("a"), b("B");
  // A popup value has to match a choice exactly, case included: "a" is refused although "A" is in
  // the list. The text field further down accepts a value that is in no list.
  EXPECT_FALSE(Datamark::Utilities::CheckFieldValue(4, 0, 0, choices, a));
  EXPECT_TRUE(Datamark::Utilities::CheckFieldValue(4, 0, 0, choices, b));
  TXString text("anything");
  EXPECT_TRUE(Datamark::Utilities::CheckFieldValue(0, 0, 0, choices, text));
  EXPECT_EQ(Utf8(text), "anything");
  // Reads the typed area through the host, so the expected text below follows from the host's own
  // reading and not from a number written down here.
  const auto AreaOf = [](const char* typed) {
    double v = 0;
    EXPECT_TRUE(Datamark::Formula::HostNumbers::ParseNumber(11, TXString(typed), v)) << typed;
    return v;
  };
  // A real reads back in its field's style and accuracy.
  const struct {
    // Accuracy is the number of decimals shown: with 2, "12.3456" becomes "12.35"; with 0, "12.6"
    // becomes "13".
    uint8_t style, accuracy;
    const char* typed;
    std::string shown;
  } reals[] = {
      {0, 2, "12.3456", "12.35"},
      {0, 0, "12.6", "13"},
      {6, 0, "30", Utf8(Datamark::Formula::HostNumbers::FormatAngle(30))},
      // Typed with its unit mark, an area is read as an area.
      {11, 2, "2m2", Utf8(Datamark::Formula::HostNumbers::FormatInFieldStyle(11, 2, AreaOf("2m2")))},
  };
  for (const auto& r : reals) {
    // The value is both input and output: an accepted real is rewritten in the form its field
    // shows, so each row needs a fresh copy of the typed text.
    TXString value(r.typed);
    EXPECT_TRUE(Datamark::Utilities::CheckFieldValue(3, r.style, r.accuracy, choices, value)) << r.typed;
    EXPECT_EQ(Utf8(value), r.shown) << r.typed;
  }
  // Text that does not read as a number is refused for a real field.
  TXString notANumber("twelve");
  EXPECT_FALSE(Datamark::Utilities::CheckFieldValue(3, 0, 2, choices, notANumber));
}

}  // namespace
