// The typed variant: kinds and conversions as one table, width-keeping
// setters, tagged data, arrays whose blocks go back through the host, and
// real texts against the C library's "%f".
#include <cstdio>
#include <cstring>

#include "ToolkitTest.h"
#include "ydfc/tools/YDVariant.h"
#include "ydhost/Resources.h"

namespace toolkittest {
namespace {

// Checks YDVariant from the outside: each test builds variants by constructor, setter or
// assignment and compares kind, size, text and number readings with literal expectations. The
// fixture adds nothing to ToolkitTest but uses its host, whose call log shows allocations made
// through JD_AllocateMemory. The buffer and array tests take the live block count before an inner
// scope and compare it again after the scope closes, so release by the destructors is part of what
// they check. The last test measures real texts against snprintf.
class VariantTest : public ToolkitTest {};

// One row per constructor, each read six ways. Signed values of one or two bytes read zero-filled,
// so int8_t(-1) gives 255, while the four-byte -7 stays -7.
TEST_F(VariantTest, KindsAndConversions) {
  struct Case {
    const char* what;
    YDVariant value;
    // Written as a number, not by enumerator, so renumbering the kinds fails these rows.
    int32_t kind;
    // In bytes. A text counts no terminator, so "42" is 2, and a variant given a kind but no value
    // has 0.
    uint64_t size;
    const char* text;
    // The wide kinds differ at the limit: the 32-bit 4294967295 comes out as -1, the same bits
    // read as signed, while the 64-bit 12345678901 stops at 2147483647.
    int32_t asInteger;
    double asReal;
    // For reals the expectation goes with the integer reading, not with "not zero": 0.25 reads as
    // 0 and false, 2.5 as 2 and true.
    bool asBool;
  };
  // The first byte is the length. With 3 in front the trailing 'd' must stay out, and the row
  // expects size 3 and "abc".
  const uint8_t pascal[] = {3, 'a', 'b', 'c', 'd'};
  const Case cases[] = {
      {"signed byte -1", YDVariant(int8_t(-1)), 1, 1, "255", 255, 255.0, true},
      {"short -1", YDVariant(int16_t(-1)), 1, 2, "65535", 65535, 65535.0, true},
      {"int -7", YDVariant(int32_t(-7)), 1, 4, "-7", -7, -7.0, true},
      {"unsigned byte 200", YDVariant(uint8_t(200)), 2, 1, "200", 200, 200.0, true},
      {"unsigned int max", YDVariant(uint32_t(4294967295u)), 2, 4, "4294967295", -1, 4294967295.0, true},
      {"real 2.5", YDVariant(2.5), 3, 8, "2.500000", 2, 2.5, true},
      {"float 0.25", YDVariant(0.25f), 4, 4, "0.250000", 0, 0.25, false},
      {"bool true", YDVariant(true), 5, 1, "1", 1, 1.0, true},
      {"bool false", YDVariant(false), 5, 1, "0", 0, 0.0, false},
      {"text 42", YDVariant(TXString("42")), 6, 2, "42", 42, 42.0, true},
      {"bytes", YDVariant("xyz", 3), 6, 3, "xyz", 0, 0.0, false},
      {"length-prefixed", YDVariant(pascal), 6, 3, "abc", 0, 0.0, false},
      {"64-bit", YDVariant(uint64_t(12345678901ull)), 9, 8, "12345678901", 2147483647, 12345678901.0, true},
      {"tagged", YDVariant("abc", 3, 5u), 7, 3, "", 0, 0.0, false},
      {"empty", YDVariant(), 0, 0, "", 0, 0.0, false},
      {"kind only", YDVariant(YDVariant::kReal), 3, 0, "0.000000", 0, 0.0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.value.GetType(), c.kind);
    EXPECT_EQ(c.value.GetSize(), c.size);
    EXPECT_EQ(Utf8(c.value.GetAsString()), c.text);
    EXPECT_EQ(c.value.GetAsInteger(), c.asInteger);
    EXPECT_DOUBLE_EQ(c.value.GetAsReal(), c.asReal);
    EXPECT_EQ(c.value.GetAsBool(), c.asBool);
  }
}

TEST_F(VariantTest, NarrowReadingsAndSignedForms) {
  YDVariant shortMinusOne(int16_t(-1));
  EXPECT_EQ(shortMinusOne.GetAsInt16(), -1);
  EXPECT_EQ(shortMinusOne.GetAsUInt16(), 65535);
  EXPECT_EQ(shortMinusOne.GetAsInteger(), 65535);  // zero-filled, not sign-extended
  EXPECT_EQ(shortMinusOne.GetAsInt16(true), -1);
  EXPECT_EQ(shortMinusOne.GetAsInt16(false), 65535);
  YDVariant four(int32_t(-2));
  EXPECT_EQ(four.GetAsExactInt32(), -2);
  // The false argument asks for the unsigned reading: -2 in four bytes is 4294967296 - 2 =
  // 4294967294, a result that needs more than 32 bits.
  EXPECT_EQ(four.GetAsInteger(false), 4294967294ll);
  EXPECT_EQ(four.GetAsInt8(), int8_t(-2));  // four bytes: through the text, low byte
  EXPECT_EQ(YDVariant(int16_t(7)).GetAsExactInt32(), 7);  // two bytes: through the text
  // Only the low byte of the parsed number is left: 300 - 256 = 44.
  EXPECT_EQ(YDVariant(TXString("300")).GetAsUInt8(), 44);
  EXPECT_FLOAT_EQ(YDVariant(1.5).GetAsFloat(), 1.5f);
  // Bit 40 lies outside 32 bits, so a reading that went through GetAsInteger would lose it.
  EXPECT_EQ(YDVariant(uint64_t(1) << 40).GetAsInt64(), int64_t(1) << 40);
  EXPECT_EQ(YDVariant(TXString("-12")).GetAsInt64(), -12);
  // Texts that overflow saturate.
  EXPECT_EQ(YDVariant(TXString("99999999999")).GetAsInteger(), 2147483647);
  // The lowest int is spelled as a subtraction because 2147483648 does not fit an int literal.
  EXPECT_EQ(YDVariant(TXString("-99999999999")).GetAsInteger(), int32_t(-2147483647 - 1));
  EXPECT_EQ(YDVariant(TXString("not a number")).GetAsReal(), 0.0);
}

TEST_F(VariantTest, SettersKeepTheWidthOrConvertThroughText) {
  YDVariant narrow(int8_t(1));
  // The variant stays one byte wide, so 300 (0x12C) leaves 0x2C, which is 44. The four-byte
  // variant below takes the same call whole.
  narrow.SetInt32(300);
  EXPECT_EQ(narrow.GetSize(), 1u);
  EXPECT_EQ(narrow.GetAsInteger(), 44);
  YDVariant wide(int32_t(1));
  wide.SetInt32(300);
  EXPECT_EQ(wide.GetAsInteger(), 300);
  YDVariant real(1.0);
  real.SetInt32(7);
  EXPECT_EQ(real.GetType(), 3);
  EXPECT_DOUBLE_EQ(real.GetAsReal(), 7.0);
  real.SetInt16(-3);  // a negative short converts as itself
  EXPECT_DOUBLE_EQ(real.GetAsReal(), -3.0);
  YDVariant text(TXString("old"));
  text.SetReal(0.5);
  EXPECT_EQ(Utf8(text.GetAsString()), "0.500000");
  YDVariant boolean(false);
  // A bool takes any nonzero number as true; 5 is not stored as such.
  boolean.SetInt32(5);
  EXPECT_TRUE(boolean.GetAsBool());
  YDVariant unsignedOne(uint32_t(1));
  unsignedOne.SetInt32(-9);  // an unsigned variant takes the absolute value
  EXPECT_EQ(unsignedOne.GetAsUInt32(), 9u);
  YDVariant empty;
  empty.SetReal(2.25);  // a variant without a value takes the value's kind and width
  EXPECT_EQ(empty.GetType(), 3);
  EXPECT_DOUBLE_EQ(empty.GetAsReal(), 2.25);
}

// The kind-named setters replace the value by one of their own kind.
TEST_F(VariantTest, KindNamedSettersStoreTheirKind) {
  YDVariant v(1.5);
  v.SetAsInteger(7);
  EXPECT_EQ(v.GetType(), 1);
  EXPECT_EQ(v.GetSize(), 4u);
  EXPECT_EQ(v.GetAsInteger(), 7);
  v.SetAsReal(0.25);
  EXPECT_EQ(v.GetType(), 3);
  EXPECT_DOUBLE_EQ(v.GetAsReal(), 0.25);
  v.SetAsBool(true);
  EXPECT_EQ(v.GetType(), 5);
  EXPECT_TRUE(v.GetAsBool());
  // Unlike SetInt32, which leaves 44 in a one-byte variant, SetAsInteger gives up the old width
  // and holds 300.
  YDVariant narrow(int8_t(1));
  narrow.SetAsInteger(300);
  EXPECT_EQ(narrow.GetAsInteger(), 300);
}

TEST_F(VariantTest, FromStringByKind) {
  struct Case {
    // Its kind decides how the text is read; its old value must not show through. "yes" turns true
    // into 0 and "junk" turns 5 into 0, while a variant without a kind stays empty.
    YDVariant target;
    const char* text;
    const char* result;
  };
  // Not const, because SetFromString changes the targets in place. The unsigned row takes the
  // absolute value of -2147483648, the 64-bit row stops at its maximum, and the short row stores
  // -3 and reads back zero-filled as 65536 - 3 = 65533.
  Case cases[] = {
      {YDVariant(false), "true", "1"},
      {YDVariant(false), "TRUE", "1"},
      {YDVariant(true), "yes", "0"},
      {YDVariant(false), "2", "1"},
      {YDVariant(int32_t(0)), "-17", "-17"},
      {YDVariant(uint32_t(0)), "-2147483648", "2147483648"},
      {YDVariant(0.0), "3.25", "3.250000"},
      {YDVariant(TXString("longer text")), "ab", "ab"},
      {YDVariant(uint64_t(0)), "18446744073709551615", "18446744073709551615"},
      {YDVariant(uint64_t(0)), "99999999999999999999999", "18446744073709551615"},
      {YDVariant(uint64_t(5)), "junk", "0"},
      {YDVariant(), "7", ""},
      {YDVariant(YDVariant::kInt16), "-3", "65533"},
  };
  for (Case& c : cases) {
    SCOPED_TRACE(c.text);
    c.target.SetFromString(TXString(c.text));
    EXPECT_EQ(Utf8(c.target.GetAsString()), c.result);
  }
}

TEST_F(VariantTest, TaggedDataAndEquality) {
  YDVariant tagged("\x01\x02\x03", 3, 5u);
  // Four more than the three data bytes, although the size of such a variant is reported as the
  // data alone.
  EXPECT_EQ(tagged.GetCapacity(), 7u);
  // With no buffer and a maximum of 0 the call answers the data size, so a caller can ask first
  // and allocate after.
  EXPECT_EQ(tagged.GetTaggedData(nullptr, 0), 3u);
  uint8_t out[8] = {};
  int64_t tag = 0;
  // The maximum cuts the copy to two bytes and the result counts what was copied; the tag is still
  // handed out.
  EXPECT_EQ(tagged.GetTaggedDataAndTag(out, 2, &tag), 2u);
  EXPECT_EQ(tag, 5);
  EXPECT_EQ(out[0], 1);
  EXPECT_EQ(out[1], 2);
  EXPECT_EQ(out[2], 0);  // past the maximum: untouched
  EXPECT_EQ(YDVariant(1.0).GetTaggedData(out, 8), 0u);

  EXPECT_TRUE(tagged.IsEqual(YDVariant("\x01\x02\x03", 3, 5u)));
  // Equality reads the data bytes only: the tag is not compared, the last
  // data byte is.
  EXPECT_TRUE(tagged.IsEqual(YDVariant("\x01\x02\x03", 3, 6u)));
  EXPECT_FALSE(tagged.IsEqual(YDVariant("\x01\x02\x04", 3, 5u)));
  EXPECT_FALSE(tagged.IsEqual(YDVariant("\x01\x02", 2, 5u)));
  // Arrays hold no bytes of their own: two arrays are equal whatever they hold.
  YDVariant one, two;
  one.AppendElement(YDVariant(int32_t(1)));
  two.AppendElement(YDVariant(TXString("two")));
  two.AppendElement(YDVariant(2.0));
  EXPECT_TRUE(one.IsEqual(two));
  EXPECT_FALSE(one.IsEqual(YDVariant()));
  // Equal numbers are not enough: here the width differs, in the next line the kind.
  EXPECT_FALSE(YDVariant(int16_t(1)).IsEqual(YDVariant(int32_t(1))));
  EXPECT_FALSE(YDVariant(int32_t(1)).IsEqual(YDVariant(uint32_t(1))));
  YDVariant copy(tagged);
  EXPECT_TRUE(copy.IsEqual(tagged));
  copy = YDVariant(TXString("x"));
  EXPECT_EQ(copy.GetType(), 6);
  EXPECT_FALSE(copy.IsEqual(tagged));
}

TEST_F(VariantTest, BufferReuseAndRelease) {
  size_t before = ydhost::LiveMemoryBlocks();
  {
    YDVariant v(TXString("a longer text of some bytes"));
    EXPECT_EQ(ydhost::LiveMemoryBlocks(), before + 1);
    uint64_t capacity = v.GetCapacity();
    v = int32_t(3);  // fits: the buffer is reused
    EXPECT_EQ(v.GetCapacity(), capacity);
    EXPECT_EQ(ydhost::LiveMemoryBlocks(), before + 1);
    // Clear(false) drops the value but keeps the buffer, hence the unchanged block count.
    v.Clear(false);
    EXPECT_EQ(v.GetType(), 0);
    EXPECT_EQ(ydhost::LiveMemoryBlocks(), before + 1);
    // Count times element size: 100 * 2 = 200 bytes.
    v.Reserve(100, 2);
    EXPECT_EQ(v.GetCapacity(), 200u);
    v.Reset();
    EXPECT_EQ(v.GetCapacity(), 0u);
    EXPECT_EQ(ydhost::LiveMemoryBlocks(), before);
    // A value is set again so that the end of the scope tests release by the destructor and not
    // just by Reset.
    v = 1.0;
  }
  EXPECT_EQ(ydhost::LiveMemoryBlocks(), before);
}

TEST_F(VariantTest, ArraysAreHeldAndFreedThroughTheHost) {
  size_t before = ydhost::LiveMemoryBlocks();
  size_t allocations = host.Log().Count("JD_AllocateMemory");
  {
    YDVariant array;
    for (int32_t i = 0; i < 5; ++i) array.AppendElement(YDVariant(i * 10));
    array.AppendElement(YDVariant(TXString("five")));
    EXPECT_EQ(array.GetType(), 8);
    ASSERT_EQ(array.GetElementCount(), 6u);
    EXPECT_EQ(array.GetElement(3).GetAsInteger(), 30);
    EXPECT_EQ(Utf8(array.GetElement(5).GetAsString()), "five");
    // Addresses are compared: an index past the end gives the one shared empty variant, not a new
    // one.
    EXPECT_EQ(&array.GetElement(6), &YDVariant::Empty());
    EXPECT_GT(host.Log().Count("JD_AllocateMemory"), allocations);  // the list's own storage
    EXPECT_GT(ydhost::LiveMemoryBlocks(), before);

    // Later elements move down, so the former second element, 10, is now at index 0.
    array.RemoveElement(0);
    array.RemoveElement(99);  // out of range: nothing
    ASSERT_EQ(array.GetElementCount(), 5u);
    EXPECT_EQ(array.GetElement(0).GetAsInteger(), 10);

    YDVariant copy(array);  // an array copies without its elements
    EXPECT_EQ(copy.GetType(), 8);
    EXPECT_EQ(copy.GetElementCount(), 0u);
    copy.AppendElement(YDVariant(1.0));
    EXPECT_EQ(copy.GetElementCount(), 1u);
    YDVariant holder(TXString("a text that leaves its buffer"));
    holder = array;  // the kept byte buffer is no element list
    EXPECT_EQ(holder.GetType(), 8);
    EXPECT_EQ(holder.GetElementCount(), 0u);
    EXPECT_EQ(&holder.GetElement(0), &YDVariant::Empty());
    holder.AppendElement(YDVariant(2.0));
    ASSERT_EQ(holder.GetElementCount(), 1u);
    EXPECT_DOUBLE_EQ(holder.GetElement(0).GetAsReal(), 2.0);

    // A variant that holds a value of another kind ignores AppendElement instead of turning into
    // an array.
    YDVariant notArray(1.0);
    notArray.AppendElement(YDVariant(2.0));
    EXPECT_EQ(notArray.GetElementCount(), 0u);
    EXPECT_EQ(&notArray.GetElement(0), &YDVariant::Empty());

    // Once cleared it has no kind, so it may become an array even though its byte buffer was kept.
    YDVariant emptied(TXString("bytes"));
    emptied.Clear(false);
    emptied.AppendElement(YDVariant(true));
    EXPECT_EQ(emptied.GetElementCount(), 1u);

    array.RemoveAllElements();
    EXPECT_EQ(array.GetElementCount(), 0u);
  }
  EXPECT_EQ(ydhost::LiveMemoryBlocks(), before);
}

TEST_F(VariantTest, ClearingAnArrayKeepsItsListUnlessFreed) {
  size_t before = ydhost::LiveMemoryBlocks();
  {
    YDVariant array;
    for (int32_t i = 0; i < 3; ++i) array.AppendElement(YDVariant(i));
    size_t withElements = ydhost::LiveMemoryBlocks();
    // Taken before the clear, as the identity of the list that must survive it.
    const void* list = array.GetData();
    array.Clear(false);  // the elements go, the emptied list stays
    EXPECT_EQ(array.GetType(), 0);
    EXPECT_EQ(array.GetSize(), 0u);
    EXPECT_EQ(array.GetData(), list);
    // Three elements at two blocks each make the 6.
    EXPECT_EQ(ydhost::LiveMemoryBlocks(), withElements - 6);  // each element: its block and its bytes
    EXPECT_EQ(array.GetElementCount(), 0u);

    // Counted right before the append, so an unchanged count shows that the list's storage was
    // reused.
    size_t lists = host.Log().Count("JD_AllocateMemory");
    array.AppendElement(YDVariant(7.0));  // the kept list takes elements again
    EXPECT_EQ(host.Log().Count("JD_AllocateMemory"), lists);
    EXPECT_EQ(array.GetType(), 8);
    ASSERT_EQ(array.GetElementCount(), 1u);
    EXPECT_DOUBLE_EQ(array.GetElement(0).GetAsReal(), 7.0);

    array.Clear(false);
    array = int32_t(42);  // a value takes a byte buffer in place of the list
    EXPECT_EQ(array.GetAsInteger(), 42);
    EXPECT_NE(array.GetData(), list);

    YDVariant freed;
    freed.AppendElement(YDVariant(true));
    freed.Clear(true);  // with the flag the list goes too
    EXPECT_EQ(freed.GetData(), nullptr);
    EXPECT_EQ(freed.GetCapacity(), 0u);

    YDVariant kept;
    kept.AppendElement(YDVariant(true));
    kept.Clear(false);
    YDVariant text(TXString("after"));
    kept = text;  // a copy over the kept list
    EXPECT_EQ(Utf8(kept.GetAsString()), "after");
  }
  EXPECT_EQ(ydhost::LiveMemoryBlocks(), before);
}

TEST_F(VariantTest, RealTextsMatchTheCLibrary) {
  // Chosen for the edges of six decimals: the sign of -0.0, values near half of the last digit,
  // and large ones.
  const double values[] = {0.0, -0.0, 1.0 / 3.0, -2.5, 1e-7, 123456789.125, 1e15, -1e-3, 0.0000005, 2.0000005};
  for (double d : values) {
    char expected[64];
    std::snprintf(expected, sizeof expected, "%f", d);
    EXPECT_EQ(Utf8(YDVariant(d).GetAsString()), expected) << d;
    // The float is widened again for the expected text, so its rounding shows: 123456789.125
    // becomes 123456792.
    std::snprintf(expected, sizeof expected, "%f", double(float(d)));
    EXPECT_EQ(Utf8(YDVariant(float(d)).GetAsString()), expected) << d;
  }
  EXPECT_EQ(Utf8(FormatIntText(TXString("[%u]"), 17u)), "[17]");
  EXPECT_EQ(Utf8(FormatFloatText(TXString("%.2f"), 0.3f)), "0.30");
}

}  // namespace
}  // namespace toolkittest
