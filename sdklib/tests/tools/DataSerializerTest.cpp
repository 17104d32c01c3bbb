// The serializer's tree, value readings and binary form, including buffers
// that are cut short or corrupt.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "ydfc/tools/DataSerializer.h"

using YDFC::Tools::CReadFromMemoryContext;
using YDFC::Tools::YDDataSerializer;
using CValue = YDDataSerializer::CValue;
using CGroup = YDDataSerializer::CGroup;

namespace {

// WriteTo is given no buffer length, so the buffer must be sized by GetSerializedSize first.
std::vector<uint8_t> Bytes(const YDDataSerializer& s) {
  std::vector<uint8_t> out(s.GetSerializedSize());
  s.WriteTo(out.data());
  return out;
}

TEST(DataSerializer, EmptyTreeIsTenBytes) {
  YDDataSerializer s;
  EXPECT_EQ(s.GetRoot()->GetName(), "MainGroup");
  // The smallest record: a 2-byte id, a 4-byte total that counts the whole record including
  // itself, and a 4-byte zero that ends the list of values. Numbers have their least significant
  // byte first.
  EXPECT_EQ(Bytes(s), (std::vector<uint8_t>{0, 0, 10, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(DataSerializer, WritesTheDocumentedLayoutAndReadsItBack) {
  YDDataSerializer s;
  s.GetRoot()->AddValue(CValue(&s.GetContext(), int32_t(1)));
  s.AddGroup(5);
  // The root has id 0, the total 0x1C, one value as length 4 and data 1, and a length of 0 that
  // ends the values: 18 bytes so far. The sub-group follows directly with id 5, its own total of
  // 10 and its ending zero. The root's total covers the sub-group as well: 18 + 10 = 28.
  std::vector<uint8_t> expected = {0, 0, 0x1C, 0, 0, 0, 4, 0, 0, 0, 1, 0, 0, 0, 0,
                                   0, 0, 0,    5, 0, 0x0A, 0, 0, 0, 0, 0, 0, 0};
  std::vector<uint8_t> bytes = Bytes(s);
  ASSERT_EQ(bytes, expected);

  YDDataSerializer back;
  ASSERT_TRUE(back.ReadFrom(bytes.data(), bytes.size()));
  CValue* v = back.GetRoot()->FindValue(0);
  ASSERT_NE(v, nullptr);
  // The binary form holds a length and bytes, neither the kind nor the name. A value read back is
  // therefore raw and nameless, and GetInt goes by its 4 bytes.
  EXPECT_EQ(v->GetType(), CValue::kRaw);
  EXPECT_EQ(v->GetSize(), 4u);
  EXPECT_EQ(v->GetInt(), 1);
  EXPECT_TRUE(v->GetName().IsEmpty());
  ASSERT_EQ(back.GetGroupCount(), 1u);
  EXPECT_EQ(back.GetGroupAt(0)->GetID(), 5);
  // The name is not stored either; it is made again from the id.
  EXPECT_EQ(back.GetGroupAt(0)->GetName(), "Gr5");
}

// Clearing empties the tree below the root; the root keeps its name.
TEST(DataSerializer, ClearEmptiesTheTreeBelowTheRoot) {
  YDDataSerializer s("GeoRef");
  s.GetRoot()->AddValue(CValue(&s.GetContext(), int32_t(1)));
  s.AddGroup(5)->AddGroup(6);
  s.Clear();
  EXPECT_EQ(s.GetGroupCount(), 0u);
  EXPECT_EQ(s.GetRoot()->FindValue(0), nullptr);
  EXPECT_EQ(s.GetRoot()->GetName(), "GeoRef");
  // The same ten bytes as for a tree with the default root name, since names are not written.
  EXPECT_EQ(Bytes(s), (std::vector<uint8_t>{0, 0, 10, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(DataSerializer, GroupNamesAndLookups) {
  YDDataSerializer s;
  EXPECT_EQ(s.AddGroup(0)->GetName(), "Gr0");
  // A default name is "Gr" and the id in hexadecimal, here 0x1A, not the decimal 26.
  EXPECT_EQ(s.AddGroup(0x1A)->GetName(), "Gr1A");
  CGroup* named = s.AddGroup(7, "mainGroup");
  // The name decides here, ignoring case, although no group has the id 99. The search covers the
  // groups below the root, so the root's own default name "MainGroup" does not get in the way.
  EXPECT_EQ(s.FindGroup(99, "MAINGROUP"), named);
  EXPECT_EQ(s.FindGroup(0x1A), s.GetGroupAt(1));
  EXPECT_EQ(s.FindGroup(99), nullptr);
  // Adding an id that is already there makes a second group instead of returning the first, so
  // code that wants one group per id has to look it up before adding.
  s.AddGroup(7);
  std::vector<CGroup*> found;
  s.FindGroups(found, 7);
  EXPECT_EQ(found.size(), 2u);
  EXPECT_EQ(s.GetGroupAt(9), nullptr);
}

TEST(DataSerializer, EmptyValuesAndPositionsBecomeOneZeroByte) {
  YDDataSerializer s;
  CGroup* g = s.AddGroup(1);
  g->AddValue(CValue(&s.GetContext(), nullptr, 0));    // size 0
  // The first value went to position 0. Placing this one at 3 stretches the list to four
  // positions, and the two between count in GetValueCount although HasValue denies them.
  g->AddValue(CValue(&s.GetContext(), int16_t(9)), 3);  // positions 1 and 2 stay empty
  EXPECT_FALSE(g->HasValue(1));
  EXPECT_EQ(g->GetValueCount(), 4u);
  std::vector<uint8_t> bytes = Bytes(s);
  YDDataSerializer back;
  ASSERT_TRUE(back.ReadFrom(bytes.data(), bytes.size()));
  CGroup* r = back.GetGroupAt(0);
  // A written length of 0 would end the value list early and lose the value at position 3. One
  // zero byte for each empty place keeps the later positions where they were.
  for (size_t i = 0; i < 3; ++i) {
    ASSERT_NE(r->FindValue(i), nullptr) << i;
    EXPECT_EQ(r->FindValue(i)->GetSize(), 1u);
    EXPECT_EQ(r->FindValue(i)->GetInt(), 0);
  }
  EXPECT_EQ(r->FindValue(3)->GetInt16(), 9);
}

TEST(DataSerializer, ValuesByNameAndMissingValues) {
  YDDataSerializer s;
  CGroup* g = s.GetRoot();
  g->AddValue(CValue(&s.GetContext(), int32_t(4)), YDDataSerializer::kAppend, "Width");
  g->AddValue(CValue(&s.GetContext(), int32_t(5)), YDDataSerializer::kAppend, "Height");
  EXPECT_EQ(g->FindValue(0, "height")->GetInt(), 5);
  EXPECT_EQ(g->FindValue(0, "unknown")->GetInt(), 4) << "no name matches: the position";
  // Starts as an 8-byte double, so the size of 4 below proves that a missing value replaces both
  // the data and the size.
  CValue out(&s.GetContext(), 77.0);
  g->GetValue(out, 9);
  EXPECT_EQ(out.GetSize(), 4u);
  EXPECT_EQ(out.GetInt(), 0) << "a missing value reads as a 32-bit 0";
  // Replacing a value at a position keeps only the new one.
  g->AddValue(CValue(&s.GetContext(), int32_t(8)), 0, "W");
  EXPECT_EQ(g->FindValue(0)->GetInt(), 8);
  EXPECT_EQ(g->FindValue(0)->GetName(), "W");
}

// Every kind of value through the binary form: the readings that follow the
// data's size give back what was stored.
TEST(DataSerializer, EveryValueKindRoundTripsThroughTheBinaryForm) {
  YDDataSerializer s;
  auto* c = &s.GetContext();
  CGroup* g = s.AddGroup(3)->AddGroup(4);
  // Five bytes, a size that none of the number kinds has.
  const uint8_t raw[] = {0xDE, 0xAD, 0xBE, 0xEF, 0x01};
  g->AddValue(CValue(c, int8_t(-5)));
  g->AddValue(CValue(c, true));
  g->AddValue(CValue(c, int16_t(-300)));
  g->AddValue(CValue(c, uint16_t(65000)));
  g->AddValue(CValue(c, int32_t(-70000)));
  g->AddValue(CValue(c, uint32_t(4000000000u)));
  g->AddValue(CValue(c, -2.75));
  g->AddValue(CValue(c, raw, sizeof raw));
  g->AddValue(CValue(c, TXString(u"Gr\u00FC\u00DFe \u6F22")));
  // The labels count from 0 and the null pointer ends the list, which must not be left out. Index
  // 1 is "right" and is stored as that text; index 9 on the next line has no label and is stored
  // as a 4-byte number.
  g->AddValue(CValue(c, uint32_t(1), "left", "right", nullptr));
  g->AddValue(CValue(c, uint32_t(9), "left", "right", nullptr));
  std::vector<uint8_t> bytes = Bytes(s);

  YDDataSerializer back;
  ASSERT_TRUE(back.ReadFrom(bytes.data(), bytes.size()));
  // The ids lead back to the nested group; the first lookup must succeed, as its result is used at
  // once.
  CGroup* r = back.FindGroup(3)->FindGroup(4);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->FindValue(0)->GetInt8(), -5);
  EXPECT_EQ(r->FindValue(1)->GetUInt8(), 1);
  EXPECT_EQ(r->FindValue(2)->GetInt16(), -300);
  EXPECT_EQ(r->FindValue(3)->GetUInt16(), 65000);
  EXPECT_EQ(r->FindValue(4)->GetInt32(), -70000);
  EXPECT_EQ(r->FindValue(5)->GetUInt32(), 4000000000u);
  EXPECT_EQ(r->FindValue(6)->GetDouble(), -2.75);
  EXPECT_EQ(std::vector<uint8_t>(r->FindValue(7)->GetData(), r->FindValue(7)->GetData() + 5),
            std::vector<uint8_t>(raw, raw + 5));
  EXPECT_TRUE(r->FindValue(8)->GetText().Equal(TXString(u"Gr\u00FC\u00DFe \u6F22")));
  EXPECT_EQ(r->FindValue(9)->GetText(), "right") << "an enumeration stores its label";
  EXPECT_EQ(r->FindValue(10)->GetUInt32(), 9u) << "an index without label is stored as a number";
}

TEST(DataSerializer, EnumerationsReadTheirLabelPosition) {
  YDDataSerializer s;
  CValue v(&s.GetContext(), uint32_t(2), "none", "some", "ALL", nullptr);
  EXPECT_EQ(v.GetText(), "ALL");
  EXPECT_EQ(v.GetInt(), 2);
  CValue w(&s.GetContext(), TXString("all"));
  // The value was made as a plain text; the labels added afterwards are what turn "all" into
  // position 2.
  w.AddLabels("none", "some", "all", nullptr);
  EXPECT_EQ(w.GetInt(), 2) << "labels compare ignoring case";
  CValue x(&s.GetContext(), TXString("other"));
  x.AddLabels("none", nullptr);
  // A text without a matching label reads as 0, the same answer as for the first label, so a
  // caller cannot tell the two apart by the number.
  EXPECT_EQ(x.GetInt(), 0);
}

TEST(DataSerializer, TheEnumIndexOfAStoredValue) {
  YDDataSerializer s;
  struct Row {
    const char* what;
    CValue value;
    uint32_t index;
  };
  // Made without data; SetFromText then gives it a text and marks it as coming from one.
  CValue fromXML(&s.GetContext());
  fromXML.SetFromText(TXString("7"));
  CValue nameFromXML(&s.GetContext());
  nameFromXML.SetFromText(TXString("Some"));
  CValue fromBinary(&s.GetContext());
  const uint32_t five = 5;
  fromBinary.ReplaceData(&five, sizeof five);
  CValue binaryText(&s.GetContext());
  // The 5 bytes are four narrow characters and the closing zero.
  binaryText.ReplaceData("MOVE", 5);
  const Row rows[] = {
      {"a label's text, ignoring case", CValue(&s.GetContext(), TXString("aLL")), 2},
      {"a text no label has", CValue(&s.GetContext(), TXString("other")), 0},
      {"an index beyond the labels is a number", CValue(&s.GetContext(), uint32_t(9), "a", nullptr), 9},
      {"a typed number", CValue(&s.GetContext(), int32_t(4)), 4},
      {"a number read from a text", fromXML, 7},
      {"a name read from a text", nameFromXML, 1},
      {"four stored bytes are a number", fromBinary, 5},
      {"a stored text is matched", binaryText, 3},
  };
  // The labels added below are none 0, some 1, all 2 and move 3. Texts are matched against them,
  // and one without a match gives 0. Numbers are taken as they are, even beyond the labels: 4, 5,
  // 7 and 9 come back unchanged. The value is copied first because AddLabels changes it and the
  // rows are const.
  for (const Row& row : rows) {
    CValue v(row.value);
    v.AddLabels("none", "some", "all", "move", nullptr);
    EXPECT_EQ(v.GetEnumIndex(), row.index) << row.what;
  }
}

TEST(DataSerializer, NarrowTextIsMacRomanWithAZeroByte) {
  YDDataSerializer s;
  // Set before the value is made, since the value gets its text form through the context. Narrow
  // text takes one byte for each of these characters and one zero: 4 + 1 = 5.
  s.SetNarrowText();
  CValue v(&s.GetContext(), TXString(u"caf\u00E9"));
  ASSERT_EQ(v.GetSize(), 5u);
  EXPECT_EQ(v.GetData()[3], 0x8E) << "e acute in MacRoman";
  EXPECT_EQ(v.GetData()[4], 0);
  EXPECT_TRUE(v.GetText().Equal(TXString(u"caf\u00E9")));
}

TEST(DataSerializer, TextForms) {
  YDDataSerializer s;
  auto* c = &s.GetContext();
  struct Case {
    CValue value;
    const char* text;
  } cases[] = {
      {CValue(c, 0.0), "0.0"},
      {CValue(c, 1e-14), "0.0"},
      {CValue(c, 2.5), "2.500000"},
      {CValue(c, int32_t(-12)), "-12"},
      {CValue(c, int8_t(-1)), "-1"},
      {CValue(c, TXString("abc")), "abc"},
      {CValue(c, "\x0A\x1B", 2), "0x0A1B"},
      {CValue(c, nullptr, 0), "0"},
  };
  // The forms at the edges: a real number as small as 1e-14 is written as a plain zero, other
  // reals get six decimals, raw bytes become hexadecimal digits in stored order, and a value of
  // size 0 gives "0" rather than an empty text.
  for (const auto& k : cases) EXPECT_EQ(k.value.ToText().GetStdString(), k.text);
}

TEST(DataSerializer, ParseTextChoosesTheKind) {
  YDDataSerializer s;
  struct Case {
    const char* text;
    CValue::Type type;
    size_t size;
  } cases[] = {
      {"12", CValue::kInteger, 4}, {"1.5", CValue::kReal, 8}, {"-", CValue::kInteger, 4},
      {"abc", CValue::kText, 10},   {"", CValue::kText, 4},    {"0x0A1B", CValue::kRaw, 2},
      {"1a", CValue::kText, 8},    {"+3", CValue::kInteger, 4}, {"0x0A1", CValue::kRaw, 1},
  };
  // A lone sign counts as an integer, while "1a" stays a text as a whole. Texts take two bytes per
  // character and four more, so "abc" has 3 * 2 + 4 = 10 and the empty text 4. Hexadecimal digits
  // are taken in pairs: "0x0A1" has one full pair and gives one byte.
  for (const auto& k : cases) {
    CValue v(&s.GetContext());
    v.ParseText(TXString(k.text));
    EXPECT_EQ(v.GetType(), k.type) << k.text;
    EXPECT_EQ(v.GetSize(), k.size) << k.text;
    // ParseText turns the text into typed data and leaves no mark, in contrast to SetFromText,
    // which sets the mark tested further down.
    EXPECT_FALSE(v.IsFromText());
  }
  CValue v(&s.GetContext());
  v.ParseText(TXString("0x0A1B"));
  EXPECT_EQ(v.GetData()[0], 0x0A);
  EXPECT_EQ(v.GetData()[1], 0x1B);
  // The same value is parsed again, so its earlier two raw bytes must be gone; a sign without
  // digits reads as 0.
  v.ParseText(TXString("-"));
  EXPECT_EQ(v.GetInt(), 0);
  v.SetFromText(TXString("42"));
  EXPECT_TRUE(v.IsFromText());
  EXPECT_EQ(v.GetDouble(), 42.0) << "readings go through the text form";
}

TEST(DataSerializer, ReadingsOfAnUnexpectedSizeFallBackToTheTextForm) {
  YDDataSerializer s;
  // The text form of these bytes is "0x010203". Read as a decimal integer it stops at the x and
  // gives 0, while the double reading takes the hexadecimal number 66051.
  CValue raw(&s.GetContext(), "\1\2\3", 3);
  EXPECT_EQ(raw.GetInt(), 0);
  EXPECT_EQ(raw.GetUInt(), 0u);
  EXPECT_EQ(raw.GetDouble(), double(0x010203)) << "C atof reads the hexadecimal text form";
  // The data of "17" is 2 * 2 + 4 = 8 bytes, so GetInt falls back to the text form and finds the
  // number there.
  CValue text(&s.GetContext(), TXString("17"));
  EXPECT_EQ(text.GetInt(), 17) << "a text's data is not 1, 2 or 4 bytes";
}

TEST(DataSerializer, AssignmentLeavesEachValuesTextMark) {
  YDDataSerializer s;
  CGroup* g = s.GetRoot();
  CValue fromXML(&s.GetContext());
  fromXML.SetFromText(TXString("0x0A1B"));
  g->AddValue(fromXML);
  CValue out(&s.GetContext());
  // GetValue assigns the stored value to out. The data comes over, the mark of a value read from a
  // text does not.
  g->GetValue(out, 0);
  EXPECT_FALSE(out.IsFromText());
  EXPECT_EQ(out.GetSize(), 2u);
  EXPECT_EQ(out.GetInt(), CValue(&s.GetContext(), "\x0A\x1B", 2).GetInt()) << "the two data bytes, not the text";
  // Had the mark come along, the reading would go through the text "0x0A1B" and stop at the x with
  // 0.
  EXPECT_NE(out.GetInt(), 0);
  CValue marked(&s.GetContext());
  marked.SetFromText(TXString("3"));
  // The other direction: the target was marked before, and assigning an unmarked value does not
  // clear that.
  marked = CValue(&s.GetContext(), int32_t(5));
  EXPECT_TRUE(marked.IsFromText());
}

TEST(DataSerializer, ConvertValueToTextKeepsTheText) {
  YDDataSerializer s;
  CGroup* g = s.GetRoot();
  CValue v(&s.GetContext());
  v.SetFromText(TXString("25"));
  g->AddValue(v);
  ASSERT_TRUE(g->ConvertValueToText(0));
  EXPECT_EQ(g->FindValue(0)->GetType(), CValue::kText);
  EXPECT_EQ(g->FindValue(0)->GetText(), "25");
  // Position 5 has no value, so there is nothing to convert and the answer is false.
  EXPECT_FALSE(g->ConvertValueToText(5));
}

// A buffer written in the reversed order: detection settles at the first
// field whose two readings differ, and the later fields follow.
TEST(DataSerializer, DetectsReversedByteOrder) {
  // root: id 0, total 28, one 2-byte value 0x1234 and one double 2.5, all
  // most significant byte first.
  std::vector<uint8_t> body = {0, 0, 0, 0, 0, 0x1C, 0, 0, 0, 2, 0x12, 0x34, 0, 0,
                               0, 8, 0x40, 0x04, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  YDDataSerializer s;
  // Makes the order unknown. The id 0 reads the same both ways and settles nothing; the total
  // reads as 0x1C000000 or as 28, and the latter fits the 28 bytes of the buffer.
  s.ResetByteOrder();
  ASSERT_TRUE(s.ReadFrom(body.data(), body.size()));
  EXPECT_EQ(s.GetContext().byteOrder, 0);
  // The stored bytes are 0x12, 0x34. Taken in the default order they would give 0x3412.
  EXPECT_EQ(s.GetRoot()->FindValue(0)->GetUInt16(), 0x1234);
  EXPECT_EQ(s.GetRoot()->FindValue(1)->GetDouble(), 2.5);
  // While the order is still unknown a double takes the reading with the
  // smaller whole part; 0.5 and its reversed bytes (a tiny denormal) both
  // have none, and the tie keeps the stored reading.
  YDFC::Tools::YDDataSerializerContext undecided;
  // -1 stands for an order not yet known, in contrast to the 0 found above.
  undecided.byteOrder = -1;
  EXPECT_EQ(CValue(&undecided, 0.5).GetDouble(), 0.5);

  // A fresh serializer takes the same bytes as little-endian and fails on
  // the huge total.
  YDDataSerializer plain;
  EXPECT_FALSE(plain.ReadFrom(body.data(), body.size()));
}

TEST(DataSerializer, PreservedReversedOrderIsWrittenBack) {
  YDDataSerializer s;
  s.GetContext().byteOrder = 0;
  // Without this the order set above would not be known to hold for writing; with it the numbers
  // go out with their most significant byte first.
  s.SetPreserveByteOrder();
  s.GetRoot()->AddValue(CValue(&s.GetContext(), uint16_t(0x1234)));
  std::vector<uint8_t> bytes = Bytes(s);
  // Id 2, total 4, length 4, data 2 and the ending zero 4 make 16.
  ASSERT_EQ(bytes.size(), 16u);
  // The total lies at offsets 2 to 5, so its low byte comes last. The value's length follows at 6
  // to 9 and its high byte 0x12 at 10.
  EXPECT_EQ(bytes[5], 16) << "the total is written reversed";
  EXPECT_EQ(bytes[10], 0x12);
  YDDataSerializer back;
  back.ResetByteOrder();
  ASSERT_TRUE(back.ReadFrom(bytes.data(), bytes.size()));
  EXPECT_EQ(back.GetRoot()->FindValue(0)->GetUInt16(), 0x1234);
}

// Bad input: every cut-short prefix and a set of corruptions of a valid
// buffer answer false and leave an empty tree.
TEST(DataSerializer, RefusesTruncatedAndCorruptBuffers) {
  YDDataSerializer s;
  s.GetRoot()->AddValue(CValue(&s.GetContext(), TXString("hello")));
  s.AddGroup(2)->AddValue(CValue(&s.GetContext(), 1.0));
  s.AddGroup(3);
  std::vector<uint8_t> good = Bytes(s);
  for (size_t n = 0; n < good.size(); ++n) {
    YDDataSerializer back;
    // The tree has a value before the read, so the empty counts below show that a failed read also
    // removes what was there.
    back.GetRoot()->AddValue(CValue(&back.GetContext(), int32_t(1)));
    EXPECT_FALSE(back.ReadFrom(good.data(), n)) << "prefix of " << n << " bytes";
    EXPECT_EQ(back.GetRoot()->GetValueCount(), 0u);
    EXPECT_EQ(back.GetGroupCount(), 0u);
  }
  // Works on a new copy of the valid buffer each time, so a case shows the effect of its own four
  // changed bytes. Offset 2 is the root's total and offset 6 the length of its first value.
  auto corrupt = [&](size_t at, uint32_t value) {
    std::vector<uint8_t> b = good;
    std::memcpy(b.data() + at, &value, 4);
    YDDataSerializer back;
    return back.ReadFrom(b.data(), b.size());
  };
  EXPECT_FALSE(corrupt(6, 0xFFFFFFF0u)) << "a value length past the end";
  EXPECT_FALSE(corrupt(2, 8)) << "a total shorter than the values";
  // The root's id and total take 6 bytes, the length field 4, the text "hello" 5 * 2 + 4 = 14 and
  // the ending zero 4, so the first sub-group starts at 28. Its total lies two bytes further,
  // behind its id.
  size_t sub = 6 + 4 + CValue(&s.GetContext(), TXString("hello")).GetSize() + 4;  // first sub-group record
  // A length of 0 would leave the walk over the sub-groups standing at the same record.
  EXPECT_FALSE(corrupt(sub + 2, 0)) << "a sub-record of length 0";
  EXPECT_FALSE(corrupt(sub + 2, 4)) << "a sub-record shorter than its header";
  EXPECT_FALSE(corrupt(sub + 2, 1000)) << "a sub-record longer than the rest";
  EXPECT_FALSE(YDDataSerializer().ReadFrom(nullptr, 10));
}

TEST(DataSerializer, BoundsTheNestingDepth) {
  auto nested = [](size_t depth) {
    YDDataSerializer s;
    CGroup* g = s.GetRoot();
    // Each new group goes into the one before, which makes a chain with one group per level. An
    // empty level costs ten bytes, so even a small buffer can nest deeply.
    for (size_t i = 0; i < depth; ++i) g = g->AddGroup(uint16_t(i));
    std::vector<uint8_t> bytes(s.GetSerializedSize());
    s.WriteTo(bytes.data());
    YDDataSerializer back;
    return back.ReadFrom(bytes.data(), bytes.size());
  };
  // The root counts as a level: kMaxDepth - 1 groups below it are still read, one more is refused.
  EXPECT_TRUE(nested(YDDataSerializer::kMaxDepth - 1));
  EXPECT_FALSE(nested(YDDataSerializer::kMaxDepth));
}

// A read context that refuses stops the parse.
TEST(DataSerializer, ARefusingReadContextStopsTheParse) {
  struct Refuse : YDDataSerializer::IReadContext {
    int values = 0;
    void BeginGroup(uint16_t, const char*) override {}
    void EndGroup(uint16_t, const char*) override {}
    bool AddValue(YDFC::Tools::YDDataSerializerContext*, const void*, size_t, size_t, const char*) override {
      // The first call makes the count 1 and answers true, the second makes it 2 and answers
      // false.
      return ++values < 2;
    }
  } refuse;
  YDDataSerializer s;
  for (int i = 0; i < 4; ++i) s.GetRoot()->AddValue(CValue(&s.GetContext(), int32_t(i)));
  std::vector<uint8_t> bytes = Bytes(s);
  YDDataSerializer reader;
  EXPECT_FALSE(reader.ReadFrom(refuse, bytes.data(), bytes.size()));
  // Of the four values two arrive: after the refusal the context is not asked again.
  EXPECT_EQ(refuse.values, 2);
}

}  // namespace
