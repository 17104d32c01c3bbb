// Typed values, custom value types, parameter containers, the chunk loop,
// parameter paths and value lists, and element identifiers.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstring>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "tessera/BaseContainer.h"
#include "tessera/BaseList2D.h"
#include "tessera/CellTableData.h"
#include "tessera/CustomData.h"
#include "DebugStopCount.h"
#include "tessera/GeData.h"
#include "tessera/NodePreview.h"
#include "tessera/PagedSelect.h"
#include "tessera/ParamPath.h"

using namespace Tessera;
using tessera_test::Body;
using tessera_test::Bytes;
using tessera_test::Concat;
using tessera_test::Header0;
using tessera_test::ReadStream;
using tessera_test::WriteStream;

namespace {

// Equality compares numbers across types but is not reflexive for all values: an empty value and a
// NaN each fail to match their like. Code that stores on "not equal" therefore sees a change each
// time it writes one of these.
TEST(GeDataTest, EqualityRules) {
  GeData i3(int32_t(3)), f3(3.0), f35(3.5), empty1, empty2;
  EXPECT_TRUE(i3 == f3);
  // Had the float been truncated to an int first, 3.5 would become 3 and match. The comparison has
  // to keep the fraction.
  EXPECT_FALSE(i3 == f35);
  EXPECT_FALSE(empty1 == empty2);
  GeData a, b;
  a.InitMemory("abc", 3);
  b.InitMemory("xyz", 3);
  EXPECT_TRUE(a == b);  // byte blocks compare by length
  // Times compare as fractions, so 1/2 equals 2/4 although numerator and denominator differ.
  EXPECT_TRUE(GeData(BaseTime(1, 2)) == GeData(BaseTime(2, 4)));
  GeData nan(std::nan(""));
  EXPECT_FALSE(nan == nan);
}

// A getter of another type either converts or falls back to that type's default. Numbers convert
// between int and float, while a string asked for a vector gives the zero vector and an empty
// value gives the default matrix.
TEST(GeDataTest, ConversionsAndMismatches) {
  // The fraction is cut off towards zero; rounding down would give -3.
  EXPECT_EQ(GeData(-2.7).GetIntValue(), -2);
  EXPECT_EQ(GeData(int32_t(7)).GetFloat(), 7.0);
  EXPECT_FALSE(GeData(1.0).GetBool());
  // The count is taken before the mismatched read because other code may already have raised it.
  // Only the increase shows that asking a string for a vector reports a debug stop as well as
  // returning zeros.
  const int64_t stops = tessera_test::DebugStopCount();
  EXPECT_EQ(GeData(String("s")).GetVector(), Vector(0, 0, 0));
  EXPECT_GT(tessera_test::DebugStopCount(), stops);
  EXPECT_EQ(GeData().GetMatrix(), Matrix());
  GeData s;
  // SetType takes type numbers and may map one to a different resulting type, as 400006001 ends up
  // as kDataInt. The same value is reused throughout, so each call also has to discard what the
  // previous type held.
  EXPECT_TRUE(s.SetType(7));
  EXPECT_EQ(s.GetType(), kDataString);
  EXPECT_TRUE(s.SetType(3));
  EXPECT_EQ(s.GetType(), kDataVector);
  EXPECT_TRUE(s.SetType(400006001));
  EXPECT_EQ(s.GetType(), kDataInt);
  // An unknown type number does not leave the earlier int in place: the call fails and the value
  // becomes empty.
  EXPECT_FALSE(s.SetType(1234567));
  EXPECT_EQ(s.GetType(), kDataEmpty);
  // The typed pointer does no conversion. Asking an int for a float pointer gives null, so callers
  // have to test it.
  EXPECT_EQ(GeData(int32_t(5)).GetTypedPointer(kDataFloat), nullptr);
}

TEST(GeDataTest, CopiesAreDeep) {
  BaseContainer c(1);
  c.SetString(2, String("inner"));
  GeData a;
  a.InitContainer(c);
  GeData b(a);
  // The change goes through the container held by a, after b was copied from it. If the two shared
  // one container, b would read "changed" as well.
  a.GetContainer()->SetString(2, String("changed"));
  EXPECT_EQ(b.GetContainer()->GetString(2), String("inner"));
  GeData memory;
  memory.SetMemory("abc", 3);
  GeData copy(memory);
  ASSERT_EQ(copy.GetMemory().size, 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(copy.GetMemory().bytes), 3), "abc");
  // Equal bytes alone would also hold for a shared block, so the addresses are compared too.
  EXPECT_NE(copy.GetMemory().bytes, memory.GetMemory().bytes);
  GeData s(String("one"));
  // Assigning over a string has to drop the string and take on the int's type, not convert into
  // the old one.
  s = GeData(int32_t(4));
  EXPECT_EQ(s.GetIntValue(), 4);
}

// Every built-in kind written and read back gives an equal value.
TEST(GeDataTest, StreamRoundTripOfEachKind) {
  Matrix m;
  m.off = {1, 2, 3};
  BaseContainer c(8);
  c.SetInt32(1, 2);
  std::vector<GeData> values;
  values.emplace_back(int32_t(-5));
  values.emplace_back(0.125);
  values.emplace_back(BaseTime(7, 3));
  values.emplace_back(Vector(1, 2, 3));
  values.emplace_back(String("text"));
  // g is refilled for the kinds added through an Init call. Since copies are deep, each push_back
  // keeps its own data when g is filled again.
  GeData g;
  g.InitMatrix(m);
  values.push_back(g);
  // 1 << 40 needs more than 32 bits, so a write or read that narrowed the number would not give it
  // back.
  g.InitInt64(1LL << 40);
  values.push_back(g);
  g.InitContainer(c);
  values.push_back(g);
  g.InitFilePath(FilePath("C:\\x.zmd"));
  values.push_back(g);
  g.InitMemory("abcd", 4);
  values.push_back(g);
  // The values stand back to back in one stream. A reader that takes a byte too many or too few
  // for one kind makes the next value fail, so the order of reading must match the order of
  // writing.
  Bytes s = WriteStream(0, [&](HyperFile& hf) {
    for (const GeData& v : values) hf.WriteTypedValue(v);
  });
  ReadStream in(s);
  for (const GeData& v : values) {
    GeData back;
    ASSERT_TRUE(in.hf.ReadTypedValue(&back));
    // Equality alone is too weak here, since 3 equals 3.0 and memory blocks match by length. The
    // type check that follows catches a number that came back as another kind.
    EXPECT_TRUE(back == v) << v.GetType();
    EXPECT_EQ(back.GetType(), v.GetType());
  }
}

// A custom type of our own: an int32 stored at chunk level 9.
struct Counter {
  int32_t n = 0;
};

// Builds the callback table through which the value system handles a Counter it knows only as
// void*. The pairs have to agree: free releases with HeapDelete what create made with HeapNew, and
// read takes exactly the one int32 that write stores. The level is stamped on the chunk, and this
// reader ignores the level it is handed.
CustomDataType CounterType(int32_t id) {
  CustomDataType t;
  t.id = id;
  t.level = 9;
  t.create = []() -> void* { return HeapNew<Counter>(); };
  t.free = [](void* p) {
    auto* c = static_cast<Counter*>(p);
    HeapDelete(c);
  };
  t.copy = [](const void* s, void* d, TransArray*) {
    *static_cast<Counter*>(d) = *static_cast<const Counter*>(s);
    return true;
  };
  // Zero means equal and anything else unequal; the result gives no order. GeData equality on
  // custom values depends on this callback.
  t.compare = [](const void* a, const void* b) {
    return static_cast<const Counter*>(a)->n == static_cast<const Counter*>(b)->n ? 0 : 1;
  };
  t.write = [](const void* p, HyperFile* hf) { return hf->WriteInt32(static_cast<const Counter*>(p)->n); };
  t.read = [](void* p, HyperFile* hf, int32_t) { return hf->ReadInt32(&static_cast<Counter*>(p)->n); };
  return t;
}

TEST(CustomValueTest, CustomValuesAreWrappedInAChunk) {
  ASSERT_TRUE(RegisterCustomDataType(CounterType(1009060)));
  Counter src;
  src.n = 77;
  GeData v;
  ASSERT_TRUE(v.InitCustom(1009060, &src));
  Bytes s = WriteStream(0, [&](HyperFile& hf) { hf.WriteTypedValue(v); });
  // The bytes are the type id as an int, 0x0F then 0x000F65A4 = 1009060, a chunk start of 1 with
  // id 0 and level 9 as plain big-endian numbers, the payload 0x0F and 77, and the closing 2. Only
  // the payload comes from the type's own write callback.
  EXPECT_EQ(Body(s), (Bytes{0x0F, 0, 0x0F, 0x65, 0xA4, 1, 0, 0, 0, 0, 0, 0, 0, 9, 0x0F, 0, 0, 0, 77, 2}));
  ReadStream in(s);
  GeData back;
  ASSERT_TRUE(in.hf.ReadTypedValue(&back));
  EXPECT_TRUE(back == v);
  EXPECT_EQ(static_cast<Counter*>(back.GetCustomData())->n, 77);
}

// Custom values that hold typed values of their own nest as deep as a file
// says: cell tables whose one row's value is the next table. The stream
// bounds that nesting as it bounds containers, so a crafted file ends the
// read instead of the stack.
TEST(CustomValueTest, NestingThroughCustomValuesIsBounded) {
  // Writes the tables by hand, since a row's value sits in the middle of its table's chunk. All
  // the heads come first, from the outermost inwards, then the innermost value, and then all the
  // tails.
  auto nested = [](int32_t depth) {
    return WriteStream(0, [&](HyperFile& hf) {
      const PagedSelect none;
      for (int32_t i = 0; i < depth; ++i) {
        // A typed value starts with its type id. For a custom type a chunk follows, and it stays
        // open here until the second loop closes it.
        hf.WriteInt32(CellTableData::kTypeId);
        hf.WriteChunkStart(0, 0);
        hf.WriteInt32(1);  // one row
        for (int32_t k = 0; k < 4; ++k) hf.WriteInt32(0);
        for (int32_t k = 0; k < 3; ++k) hf.WriteVector(Vector(0, 0, 0));
        for (int32_t k = 0; k < 4; ++k) hf.WriteInt32(0);
        hf.WritePagedSelect(none);
        hf.WritePagedSelect(none);
        // The row id is the nesting depth, counted from 0 at the outermost table, which lets the
        // reading side check that the tables come back in order.
        hf.WriteInt32(i);  // row id
        hf.WriteInt32(0);
        hf.WriteVector(Vector(0, 0, 0));
        hf.WriteVector(Vector(0, 0, 0));
        hf.WriteInt32(-1);
        hf.WriteInt32(-1);
        hf.WriteFloat(0.0);
      }
      // The innermost row holds a plain int, which needs no chunk: just its type and the number
      // 42.
      hf.WriteInt32(kDataInt);
      hf.WriteInt32(42);
      for (int32_t i = 0; i < depth; ++i) {
        // Each pass finishes the innermost table still open, so there must be as many passes as in
        // the first loop.
        hf.WriteInt32(0);  // no cells
        hf.WriteChunkEnd();
      }
    });
  };
  // Depth 5 lies within the bound and must read completely, while 400 lies beyond it. The exact
  // bound is left open, so it can move between the two without changing this test.
  for (int32_t depth : {5, 400}) {
    SCOPED_TRACE(depth);
    const Bytes b = nested(depth);
    ReadStream in(b);
    ASSERT_TRUE(in.opened);
    GeData v;
    if (depth == 5) {
      ASSERT_TRUE(in.hf.ReadTypedValue(&v));
      EXPECT_EQ(in.hf.GetError(), 0);
      int32_t levels = 0, id = -1;
      GeData at = v;
      // Walks inwards one table per pass. The table pointer belongs to the value in at, so it has
      // to be fetched again after each assignment to at.
      while (at.GetType() == CellTableData::kTypeId) {
        const auto* table = static_cast<const CellTableData*>(at.GetCustomData());
        ASSERT_EQ(table->GetRowCount(), 1);
        GeData inner;
        // The row goes into a separate value because the table being read is owned by at; writing
        // straight into at would replace the source during the read.
        ASSERT_TRUE(table->GetRow(0, &id, &inner));
        EXPECT_EQ(id, levels);
        at = inner;
        ++levels;
      }
      EXPECT_EQ(levels, 5);
      EXPECT_EQ(at.GetIntValue(), 42);
    } else {
      // Going too deep fails the read, leaves an error on the stream and does not hand back a
      // partly built outer table.
      EXPECT_FALSE(in.hf.ReadTypedValue(&v));
      EXPECT_NE(in.hf.GetError(), 0);
      EXPECT_NE(v.GetType(), CellTableData::kTypeId);
    }
  }
}

// Builds the same value under a chosen file version, so that only the version can explain a
// difference in how it is read. The type id is 0x0012D687 = 1234567, followed by a chunk of id 0
// and level 3.
Bytes UnknownCustomValue(int32_t version) {
  // A value of custom type 1234567 with level 3, in a file of a version.
  Bytes header = Header0();
  // The version is stored in header bytes 8 to 11, highest byte first. 13000 is 0x32C8 and becomes
  // 0, 0, 0x32, 0xC8.
  header[8] = uint8_t(version >> 24);
  header[9] = uint8_t(version >> 16);
  header[10] = uint8_t(version >> 8);
  header[11] = uint8_t(version);
  return Concat(header, Bytes{0x0F, 0, 0x12, 0xD6, 0x87, 1, 0, 0, 0, 0, 0, 0, 0, 3, 0x82, 0, 0, 0, 2, 0, 0x41,
                              0x0F, 0, 0, 0, 9, 2});
}

// In a version 13000 file, the level and payload of an unregistered type are carried along and
// written back byte for byte. In a version 11000 file the read also succeeds, but the payload is
// dropped.
TEST(CustomValueTest, UnknownTypesAreKeptRaw) {
  Bytes in13000 = UnknownCustomValue(13000);
  ReadStream in(in13000);
  GeData v;
  ASSERT_TRUE(in.hf.ReadTypedValue(&v));
  EXPECT_EQ(v.GetType(), kDataEmpty);  // the rest of the system sees nothing
  ASSERT_NE(v.GetRawCustom(), nullptr);
  EXPECT_EQ(v.GetRawCustom()->level, 3);
  // The copy is written instead of the original, so the raw payload must survive copying although
  // the value reports itself as empty.
  GeData copy(v);
  Bytes written = WriteStream(0, [&](HyperFile& hf) { hf.WriteTypedValue(copy); });
  // The body starts after the 13 header bytes, so the comparison covers the type id, the whole
  // chunk and its end.
  EXPECT_EQ(Body(written), Bytes(in13000.begin() + 13, in13000.end()));

  Bytes in11000 = UnknownCustomValue(11000);
  ReadStream old(in11000);
  GeData dropped;
  ASSERT_TRUE(old.hf.ReadTypedValue(&dropped));
  // A level of -1 marks a value whose payload was not kept. Written again it gives the same type
  // id and a chunk with level 0xFFFFFFFF and nothing inside.
  EXPECT_EQ(dropped.GetRawCustom()->level, -1);
  Bytes rewritten = WriteStream(0, [&](HyperFile& hf) { hf.WriteTypedValue(dropped); });
  EXPECT_EQ(Body(rewritten),
            (Bytes{0x0F, 0, 0x12, 0xD6, 0x87, 1, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 2}));
}

// The payload holds value1, then value0, then the flag, so reading it in the order of the fields
// would swap the numbers. SetPart addresses the flag as part 2.
TEST(CustomValueTest, IntPairIsStoredSecondValueFirst) {
  IntPairFlagData p;
  p.value0 = 2;
  p.value1 = 5;
  p.flag = true;
  GeData v;
  ASSERT_TRUE(v.InitCustom(IntPairFlagData::kTypeId, &p));
  Bytes s = WriteStream(0, [&](HyperFile& hf) { hf.WriteTypedValue(v); });
  const Bytes body = Body(s);
  // Skips 5 bytes of type id and 9 bytes of chunk start (the mark, a 4-byte id and a 4-byte
  // level), and drops the closing 2 at the end.
  const Bytes payload(body.begin() + 14, body.end() - 1);
  EXPECT_EQ(payload, (Bytes{0x0F, 0, 0, 0, 5, 0x0F, 0, 0, 0, 2, 0x15, 1}));
  // Part 2 takes an int but refuses a float, and a refused call leaves the flag as it was. Part 3
  // does not exist and is refused too.
  EXPECT_FALSE(p.SetPart(2, GeData(1.0)));
  EXPECT_TRUE(p.flag);
  EXPECT_TRUE(p.SetPart(2, GeData(int32_t(0))));
  EXPECT_FALSE(p.flag);
  EXPECT_FALSE(p.SetPart(3, GeData(int32_t(1))));
}

// For the four real presets the number asked for is also the byte size of the profile. Preset 0 is
// the exception and gives the 664-byte one.
TEST(CustomValueTest, ColorProfilePresets) {
  struct Case {
    int32_t preset;
    int64_t size;
    const char* name;
  } cases[] = {{372, 372, "Grey Gamma 2.2"},
               {376, 376, "Linear Color Space (Gray)"},
               {620, 620, "Linear Color Space"},
               {664, 664, "sRGB IEC61966-2.1"},
               {0, 664, "sRGB IEC61966-2.1"}};
  for (const Case& c : cases) {
    ColorProfileData p;
    p.SetPreset(c.preset);
    // The size has to be right before going on, because the checks below read the data at fixed
    // offsets up to byte 39.
    ASSERT_EQ(p.size, c.size) << c.preset;
    EXPECT_EQ(p.name, String(c.name));
    // A valid profile header: its size, "acsp" and the monitor class.
    const uint32_t stated = uint32_t(p.data[0]) << 24 | uint32_t(p.data[1]) << 16 | uint32_t(p.data[2]) << 8 | p.data[3];
    // An ICC profile starts with its own size, highest byte first: 372 is stored as 0, 0, 1, 0x74.
    // A value that disagrees with the size field makes the profile invalid.
    EXPECT_EQ(stated, uint32_t(c.size));
    EXPECT_EQ(std::memcmp(p.data + 36, "acsp", 4), 0);
    EXPECT_EQ(std::memcmp(p.data + 12, "mntr", 4), 0);
  }
  ColorProfileData zero, srgb;
  zero.SetPreset(0);
  srgb.SetPreset(664);
  // Comparing 664 bytes is within both buffers because the loop above has established that size
  // for both presets.
  EXPECT_EQ(std::memcmp(zero.data, srgb.data, 664), 0);
}

TEST(CustomValueTest, ColorProfileCopyCompareAndLevels) {
  ColorProfileData empty;
  GeData fromEmpty;
  // A profile without data is refused, and the target stays empty instead of holding a profile of
  // size 0.
  EXPECT_FALSE(fromEmpty.InitCustom(ColorProfileData::kTypeId, &empty));
  EXPECT_EQ(fromEmpty.GetType(), kDataEmpty);
  ColorProfileData a;
  a.SetPreset(372);
  a.attribute = 3;
  GeData va, vb;
  ASSERT_TRUE(va.InitCustom(ColorProfileData::kTypeId, &a));
  ColorProfileData b;
  b.SetPreset(372);
  b.name = String("other");
  ASSERT_TRUE(vb.InitCustom(ColorProfileData::kTypeId, &b));
  EXPECT_TRUE(va == vb);  // names and attributes are not compared

  Bytes s = WriteStream(0, [&](HyperFile& hf) { hf.WriteTypedValue(va); });
  Bytes levelOne = s;
  // The level's last byte lies 13 header bytes, 5 type id bytes and 8 bytes into the chunk start
  // (the mark, 4 of id and 3 of level). This edit comes before the erased range, so its position
  // does not depend on the next step.
  levelOne[13 + 5 + 8] = 1;  // chunk level of the value
  // The payload begins 14 bytes into the body, and its first int is the attribute, 5 bytes with
  // its mark. Removing it gives the shape that level 1 data has.
  levelOne.erase(levelOne.begin() + 13 + 14, levelOne.begin() + 13 + 19);  // the attribute value
  ReadStream in(levelOne);
  GeData back;
  ASSERT_TRUE(in.hf.ReadTypedValue(&back));
  auto* p = static_cast<ColorProfileData*>(back.GetCustomData());
  EXPECT_EQ(p->size, 372);
  // At level 1 the reader must not look for an attribute. It uses 0, and the data that follows
  // still has to line up, which the size of 372 confirms.
  EXPECT_EQ(p->attribute, 0);
  // The untouched stream shows that the attribute is really stored, so the 0 above comes from the
  // level and not from a lost field.
  ReadStream full(s);
  GeData all;
  ASSERT_TRUE(full.hf.ReadTypedValue(&all));
  EXPECT_EQ(static_cast<ColorProfileData*>(all.GetCustomData())->attribute, 3);
}

// Both types go through the stream together, then the date's sub-parameters are changed, first
// directly through DateTimeData and then through the GeData that holds the date.
TEST(CustomValueTest, ContainerValueAndDateValue) {
  ContainerData cd;
  cd.container.SetId(4);
  cd.container.SetString(1, String("kept"));
  GeData v;
  ASSERT_TRUE(v.InitCustom(ContainerData::kTypeId, &cd));
  DateTime dt{2019, 5, 4, 12, 0, 0};
  GeData d;
  ASSERT_TRUE(d.InitCustom(DateTimeData::kTypeId, &dt));
  Bytes s = WriteStream(0, [&](HyperFile& hf) {
    hf.WriteTypedValue(v);
    hf.WriteTypedValue(d);
  });
  ReadStream in(s);
  GeData v2, d2;
  ASSERT_TRUE(in.hf.ReadTypedValue(&v2));
  ASSERT_TRUE(in.hf.ReadTypedValue(&d2));
  EXPECT_TRUE(v2 == v);
  EXPECT_TRUE(d2 == d);
  GeData fresh;
  ASSERT_TRUE(fresh.InitCustomEmpty(DateTimeData::kTypeId));
  // A date created without a source starts at midnight on 1 January 2000, not at zero fields.
  EXPECT_EQ(*static_cast<DateTime*>(fresh.GetCustomData()), (DateTime{2000, 1, 1, 0, 0, 0}));
  int32_t flags = 0;
  ParamPath sub(10002);
  // Sub-parameter 10002 is the date as days since 1 January 1970. Setting it to 0 moves the date
  // there and leaves the time at 12:00.
  ASSERT_TRUE(DateTimeData::SetSubParameter(d2.GetCustomData(), sub, GeData(int32_t(0)), &flags));
  EXPECT_EQ(*static_cast<DateTime*>(d2.GetCustomData()), (DateTime{1970, 1, 1, 12, 0, 0}));
  EXPECT_EQ(flags, 2);
  // The typed value hands its sub-parameters to the date's own entries.
  flags = 0;
  // Sub-parameter 10001 is the time as a fraction of a day: 0.25 * 24 = 6 hours. The date stays,
  // and d is still at 2019 because only the copy d2 was changed before.
  ASSERT_TRUE(d.SetSubParameter(ParamPath(10001), GeData(0.25), &flags));
  EXPECT_EQ(flags, 2);
  EXPECT_EQ(*static_cast<DateTime*>(d.GetCustomData()), (DateTime{2019, 5, 4, 6, 0, 0}));
  GeData days;
  ASSERT_TRUE(d.GetSubParameter(ParamPath(10002), &days, &flags));
  // 49 years of 365 days and 12 leap days make 17897 days up to 2019. Another 123 lead to 4 May,
  // which gives 18020.
  EXPECT_EQ(days.GetIntValue(), 18020);
}

// ---------------------------------------------------------------------------
// Containers

TEST(ContainerTest, ChangeCounterRules) {
  // The counter goes up only when a store changes the value, and doubles that differ by a few
  // units in the last place count as the same. Each check compares with a count taken just before.
  BaseContainer c;
  c.SetFloat(1, 1.0);
  uint16_t n = c.GetChangeCount();
  c.SetFloat(1, 1.0);
  EXPECT_EQ(c.GetChangeCount(), n);
  double nearly = 1.0;
  uint64_t bits;
  std::memcpy(&bits, &nearly, 8);
  // Adding to the bit pattern steps through neighbouring doubles. Four steps above 1.0 still count
  // as no change.
  bits += 4;
  std::memcpy(&nearly, &bits, 8);
  c.SetFloat(1, nearly);
  EXPECT_EQ(c.GetChangeCount(), n);
  // The number is now 12 steps above 1.0, too far to pass as the same value.
  bits += 8;
  std::memcpy(&nearly, &bits, 8);
  c.SetFloat(1, nearly);
  EXPECT_EQ(c.GetChangeCount(), n + 1);
  c.SetData(2, GeData());
  // The count is taken after the entry exists, so that the next store tests replacing an empty
  // value and not adding one.
  n = c.GetChangeCount();
  c.SetData(2, GeData());  // two empty values are unequal
  EXPECT_EQ(c.GetChangeCount(), n + 1);
  // A vector changes by the same rule, component by component.
  c.SetVector(3, Vector(2.0, 1.0, 3.0));
  n = c.GetChangeCount();
  std::memcpy(&bits, &nearly, 8);
  bits -= 12 - 4;  // 4 units above 1.0 again
  std::memcpy(&nearly, &bits, 8);
  c.SetVector(3, Vector(2.0, nearly, 3.0));
  EXPECT_EQ(c.GetChangeCount(), n);
  EXPECT_EQ(c.GetVector(3).y, nearly);  // the value is stored all the same
  bits += 8;
  std::memcpy(&nearly, &bits, 8);
  // y goes from 4 to 12 steps above 1.0. Because the 4-step value was stored, this is a difference
  // of 8 and counts as a change.
  c.SetVector(3, Vector(2.0, nearly, 3.0));
  EXPECT_EQ(c.GetChangeCount(), n + 1);
}

// Storing a number into an existing number entry keeps the entry's type and converts the new
// value: 5 becomes 5.0 in a float entry, and 2.9 becomes 2 in an int entry. A string has no such
// conversion and replaces the type.
TEST(ContainerTest, TypeKeepingStores) {
  BaseContainer c;
  c.SetFloat(1, 0.5);
  c.SetInt32(1, 5);
  EXPECT_EQ(c.GetData(1).GetType(), kDataFloat);
  EXPECT_EQ(c.GetFloat(1), 5.0);
  c.SetInt32(2, 1);
  c.SetFloat(2, 2.9);
  EXPECT_EQ(c.GetData(2).GetType(), kDataInt);
  EXPECT_EQ(c.GetInt32(2), 2);
  c.SetString(2, String("now a string"));
  EXPECT_EQ(c.GetData(2).GetType(), kDataString);
}

// InsData adds an entry without looking for the same id, so an id can occur twice. Lookup and
// removal both take the first match, and removing it uncovers the next.
TEST(ContainerTest, DuplicateIdsAndNegativeIds) {
  BaseContainer c;
  c.InsData(3, GeData(int32_t(1)));
  c.InsData(3, GeData(int32_t(2)));
  EXPECT_EQ(c.GetEntryCount(), 2);
  EXPECT_EQ(c.GetInt32(3), 1);
  EXPECT_TRUE(c.RemoveData(3));
  EXPECT_EQ(c.GetInt32(3), 2);
  // An id below zero is stored as -1, so -7 can be found only under -1.
  c.InsData(-7, GeData(int32_t(9)));
  EXPECT_EQ(c.GetIndexId(1), -1);
  EXPECT_EQ(c.GetInt32(-1), 9);
  GeData* first = c.GetIndexData(0);
  c.InsDataAfter(50, GeData(int32_t(50)), first);
  EXPECT_EQ(c.GetIndexId(1), 50);
  // With no entry to insert after, the new one goes to the front, and the others move up by one
  // index.
  c.InsDataAfter(60, GeData(int32_t(60)), nullptr);
  EXPECT_EQ(c.GetIndexId(0), 60);
  EXPECT_EQ(c.GetInt32(99, 42), 42);
  // An absent file path is the caller's default; a present one is the stored one.
  EXPECT_EQ(c.GetFilePath(99, FilePath("textures/oak.png")).GetText(), String("textures/oak.png"));
  c.SetFilePath(98, FilePath("wood.png"));
  EXPECT_EQ(c.GetFilePath(98, FilePath("textures/oak.png")).GetText(), String("wood.png"));
  EXPECT_FALSE(c.RemoveIndex(10));
}

// A path's first level picks the entry and its second level the part inside it. For a vector that
// is a component, for a container an entry of the sub-container.
TEST(ContainerTest, ParameterPathsIntoVectorsAndSubContainers) {
  BaseContainer c;
  c.SetVector(5, Vector(1, 1, 1));
  ParamPath vy(ParamLevel{5, kDataVector, 0}, ParamLevel{1001, 0, 0});
  // Component 1001 is y. The write changes the stored vector in place, so x and z keep their 1 and
  // no second entry appears.
  ASSERT_TRUE(c.SetParameterAt(vy, GeData(2.0)));
  EXPECT_EQ(c.GetVector(5), Vector(1, 2, 1));
  EXPECT_EQ(c.GetEntryCount(), 1);
  GeData y;
  ASSERT_TRUE(c.GetParameterAt(vy, &y));
  EXPECT_EQ(y.GetFloat(), 2.0);
  ParamPath sub(ParamLevel{7, 5, 0}, ParamLevel{3, 0, 0});
  // Entry 7 does not exist yet. The data type 5 on the first level makes the store create a
  // sub-container there, with id -1, before it sets entry 3 inside.
  ASSERT_TRUE(c.SetParameterAt(sub, GeData(int32_t(11))));
  BaseContainer* inner = c.GetContainerInstance(7);
  ASSERT_NE(inner, nullptr);
  EXPECT_EQ(inner->GetId(), -1);
  EXPECT_EQ(inner->GetInt32(3), 11);
  GeData got;
  ASSERT_TRUE(c.GetParameterAt(sub, &got));
  EXPECT_EQ(got.GetIntValue(), 11);
}

// Equality covers the container's own id as well as its entries. Merging overwrites an entry with
// the same id and adds the one that is absent.
TEST(ContainerTest, EqualityAndMerge) {
  BaseContainer a(1), b(1);
  a.SetInt32(1, 1);
  b.SetInt32(1, 1);
  EXPECT_TRUE(a == b);
  b.SetId(2);
  EXPECT_FALSE(a == b);
  BaseContainer m;
  m.SetInt32(1, 5);
  m.SetInt32(2, 6);
  a.MergeContainer(m);
  EXPECT_EQ(a.GetInt32(1), 5);
  EXPECT_EQ(a.GetInt32(2), 6);
  BaseContainer copy;
  ASSERT_TRUE(a.CopyTo(&copy, 0, nullptr));
  EXPECT_TRUE(copy == a);
}

// A node that takes chunk 20 and counts the chunks it was offered.
struct CountingNode : PrivateChunk {
  int offered = 0;
  int taken = 0;
  // Returning false refuses the chunk and leaves it to the loop. Returning true claims it, so the
  // chunk has to be consumed here first.
  bool Read(HyperFile* hf, int32_t id, int32_t) override {
    ++offered;
    if (id != 20) return false;
    ++taken;
    return hf->SkipChunk();
  }
};

// Writes a chunk with content, then an empty one. The last chunk end has no start in this run; it
// is the mark at which ReadChunks stops.
Bytes ChunkRun() {
  return WriteStream(0, [](HyperFile& hf) {
    hf.WriteChunkStart(10, 0);
    hf.WriteInt32(1);
    hf.WriteChunkEnd();
    hf.WriteChunkStart(20, 0);
    hf.WriteChunkEnd();
    hf.WriteChunkEnd();
  });
}

TEST(ChunkLoopTest, UnknownChunksAreSkipped) {
  Bytes s = ChunkRun();
  {
    ReadStream in(s);
    CountingNode node;
    // With true, the refused chunk 10 is skipped together with its int, and the loop goes on to
    // chunk 20.
    EXPECT_TRUE(node.ReadChunks(&in.hf, true));
    EXPECT_EQ(node.offered, 2);
    EXPECT_EQ(node.taken, 1);
  }
  {
    ReadStream in(s);
    CountingNode node;
    // With false, the refusal of chunk 10 stops the loop before chunk 20, yet the call still
    // reports success.
    EXPECT_TRUE(node.ReadChunks(&in.hf, false));  // the unknown chunk ends the read
    EXPECT_EQ(node.taken, 0);
  }
  // An int stands where only a chunk start or end may come, which is reported as a chunk list
  // error.
  Bytes bad = Concat(Header0(), Bytes{0x0F, 0, 0, 0, 1});
  ReadStream in(bad);
  CountingNode node;
  EXPECT_FALSE(node.ReadChunks(&in.hf, true));
  EXPECT_EQ(in.hf.GetError(), kHyperErrChunkList);
}

// A node that takes every chunk, and leaves an error behind on chunk 10.
struct FailingNode : PrivateChunk {
  // Claims the chunk although it set an error, so the loop has to check the stream's error and not
  // only this answer.
  bool Read(HyperFile* hf, int32_t id, int32_t) override {
    if (id == 10) hf->SetError(kFileErrMemory);
    return true;
  }
};

TEST(ChunkLoopTest, AnErrorLeftByATakenChunkIsKeptAndAFailedSkipBecomesASkipError) {
  Bytes s = ChunkRun();
  {
    ReadStream in(s);
    FailingNode node;
    EXPECT_FALSE(node.ReadChunks(&in.hf, true));
    EXPECT_EQ(in.hf.GetError(), kFileErrMemory);
  }
  // A chunk whose length runs past the end of the data cannot be skipped.
  Bytes cut = ChunkRun();
  cut.resize(cut.size() - 8);
  ReadStream in(cut);
  CountingNode node;
  EXPECT_FALSE(node.ReadChunks(&in.hf, true));
  EXPECT_EQ(in.hf.GetError(), kHyperErrChunkSkip);
}

// ---------------------------------------------------------------------------
// Parameter paths and value lists

TEST(ParamPathTest, LevelsDepthAndStoredForm) {
  // The last level has id 0. It counts as a level but not towards the depth, so the count is 3 and
  // the depth 2.
  ParamPath p(ParamLevel{700, 5, 0}, ParamLevel{3, 19, 0}, ParamLevel{0, 0, 0});
  EXPECT_EQ(p.GetCount(), 3);
  EXPECT_EQ(p.GetDepth(), 2);
  // An index beyond the path gives a level with id 0. Index -1 means the deepest level in use,
  // here id 3 and not the empty third one.
  EXPECT_EQ(p.GetLevel(5).id, 0);
  EXPECT_EQ(p.GetLevel(-1).id, 3);
  EXPECT_EQ(ParamPath().GetLevel(-1).id, 0);
  Bytes s = WriteStream(0, [&](HyperFile& hf) { p.Write(&hf); });
  // The chunk has id 1 and level 2. It holds the depth, 2, and for each level its id, data type
  // and extra as ints; 700 is 0x02BC. The third level, with id 0, is not stored.
  EXPECT_EQ(Body(s), (Bytes{1, 0, 0, 0, 1, 0, 0, 0, 2, 0x0F, 0, 0, 0, 2, 0x0F, 0, 0, 0x02, 0xBC, 0x0F, 0, 0, 0, 5,
                            0x0F, 0, 0, 0, 0, 0x0F, 0, 0, 0, 3, 0x0F, 0, 0, 0, 19, 0x0F, 0, 0, 0, 0, 2}));
}

// A data type or extra of 0 matches any other. Equality is therefore not transitive: 19 equals 0
// and 0 equals 23, but 19 does not equal 23. Keys cannot be grouped as if it were.
TEST(ParamPathTest, WildcardEqualityAndPrefixes) {
  EXPECT_TRUE(ParamPath(ParamLevel{1000, 0, 0}) == ParamPath(ParamLevel{1000, 19, 0}));
  EXPECT_FALSE(ParamPath(ParamLevel{1000, 19, 7}) == ParamPath(ParamLevel{1000, 19, 8}));
  EXPECT_TRUE(ParamPath(ParamLevel{1000, 19, 7}) == ParamPath(ParamLevel{1000, 19, 0}));
  EXPECT_FALSE(ParamPath(ParamLevel{1000, 19, 0}) == ParamPath(ParamLevel{1000, 23, 0}));
  EXPECT_TRUE(ParamPath() == ParamPath(ParamLevel{0, 5, 0}));
  int32_t matched = -1;
  // matched receives the number of leading levels that agree, and it is filled in on failure too:
  // 5/1001 against 5/1000 agrees on one level and is still no prefix.
  EXPECT_TRUE(ParamPath(5).IsPartOf(ParamPath(ParamLevel{5, 0, 0}, ParamLevel{1000, 19, 0}), &matched));
  EXPECT_EQ(matched, 1);
  EXPECT_FALSE(ParamPath(ParamLevel{5, 0, 0}, ParamLevel{1001, 0, 0})
                   .IsPartOf(ParamPath(ParamLevel{5, 0, 0}, ParamLevel{1000, 19, 0}), &matched));
  EXPECT_EQ(matched, 1);
  EXPECT_FALSE(ParamPath().IsPartOf(ParamPath(5), &matched));
}

// A level 1 path has no extra, so it reads as 0. A path from a higher level may carry data the
// reader does not know, which it must pass over up to the chunk's end.
TEST(ParamPathTest, OlderAndNewerLevels) {
  Bytes levelOne = Concat(Header0(), Bytes{1, 0, 0, 0, 1, 0, 0, 0, 1, 0x0F, 0, 0, 0, 1, 0x0F, 0, 0, 0, 9, 0x0F, 0, 0,
                                           0, 19, 2, 0x0F, 0, 0, 0, 42});
  ReadStream in(levelOne);
  ParamPath p;
  ASSERT_TRUE(p.Read(&in.hf));
  EXPECT_EQ(p.GetLevel(0).id, 9);
  EXPECT_EQ(p.GetLevel(0).extra, 0);
  int32_t after = 0;
  // The int behind the path can be read only if the reader consumed the chunk's end and nothing
  // more.
  EXPECT_TRUE(in.hf.ReadInt32(&after));
  EXPECT_EQ(after, 42);
  Bytes levelFive = Concat(Header0(), Bytes{1, 0, 0, 0, 1, 0, 0, 0, 5, 0x0F, 0, 0, 0, 1, 0x0F, 0, 0, 0, 9, 0x0F, 0,
                                            0, 0, 19, 0x0F, 0, 0, 0, 4, 0x82, 0, 0, 0, 0, 2});
  ReadStream five(levelFive);
  ASSERT_TRUE(p.Read(&five.hf));
  EXPECT_EQ(p.GetLevel(0).extra, 4);
  // Ending exactly at the stream's size shows that the unknown block after the extra was passed
  // over too.
  EXPECT_EQ(five.hf.GetPosition(), int64_t(levelFive.size()));
}

TEST(ParamValueListTest, GrowthLookupsAndStoredForm) {
  ParamValueList list;
  ASSERT_NE(list.Grow(1), nullptr);
  EXPECT_EQ(list.GetCapacity(), 16);
  list.Clear();
  for (int i = 0; i < 16; ++i) list.SetValue(ParamPath(100 + i), GeData(int32_t(i)));
  EXPECT_EQ(list.GetCapacity(), 16);
  // Sixteen entries fill the list exactly, so the seventeenth forces it to grow.
  list.SetValue(ParamPath(500), GeData(int32_t(0)));
  EXPECT_EQ(list.GetCapacity(), 32);
  EXPECT_EQ(list.GetCount(), 17);
  ParamPath deep(ParamLevel{1000, 0, 0}, ParamLevel{1001, 0, 0});
  list.SetValue(ParamPath(1000), GeData(int32_t(3)));
  // With true, a path that is not in the list falls back to a stored path that is its beginning,
  // here 1000 for 1000/1001. With false only an equal path counts, and the answer is empty.
  EXPECT_EQ(list.GetValue(deep, true).GetIntValue(), 3);
  EXPECT_EQ(list.GetValue(deep, false).GetType(), kDataEmpty);
  list.Remove(ParamPath(100));
  EXPECT_EQ(list.GetEntry(0)->path.GetLevel(0).id, 101);

  // Without values only the paths are written, so a zero has to be expressed by leaving the entry
  // out. Of the 17 entries, 500 holds 0, and 16 remain.
  Bytes withoutValues = WriteStream(0, [&](HyperFile& hf) { ParamValueList::Write(&list, &hf, false); });
  ReadStream in(withoutValues);
  ParamValueList* back = nullptr;
  ASSERT_TRUE(ParamValueList::Read(&back, &in.hf, false));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetCount(), 16);  // entries whose value is 0 were not written
  // The stored number was 5. Without values each path that was written comes back with 1.
  EXPECT_EQ(back->GetValue(ParamPath(105), false).GetIntValue(), 1);
  ParamValueList::Release(&back);

  // The first int is the list's version. 2 is refused before a list is handed out, so there is
  // nothing to release.
  Bytes version2 = Concat(Header0(), Bytes{0x0F, 0, 0, 0, 2, 0x0F, 0, 0, 0, 0});
  ReadStream v2(version2);
  ParamValueList* none = nullptr;
  EXPECT_FALSE(ParamValueList::Read(&none, &v2.hf, true));
  EXPECT_EQ(none, nullptr);
}

// A stored list with values, written entry by entry as a file holds it.
static Bytes StoredList(const std::vector<std::pair<ParamPath, int32_t>>& entries) {
  // Writes the version, the count and the pairs directly. Going through ParamValueList would merge
  // equal keys before they reached the stream, and the reader's own merging could not be tested.
  return WriteStream(0, [&](HyperFile& hf) {
    hf.WriteInt32(1);
    hf.WriteInt32(int32_t(entries.size()));
    for (const auto& [path, value] : entries) {
      path.Write(&hf);
      GeData(value).Write(&hf);
    }
  });
}

TEST(ParamValueListTest, ReadingMergesKeysEqualUnderTheWildcardRule) {
  const ParamPath typed19(ParamLevel{1000, 19, 0}), typed23(ParamLevel{1000, 23, 0}), untyped(ParamLevel{1000, 0, 0});
  const ParamPath deeper(ParamLevel{1000, 0, 0}, ParamLevel{7, 0, 0}), deeperTyped(ParamLevel{1000, 19, 0}, ParamLevel{7, 5, 0});
  // The fourth key, 1000 untyped, equals both typed entries and goes to the first, giving it the
  // value 4. The fifth equals the untyped 1000/7 and gives it 5. Six pairs become four entries.
  const Bytes stored = StoredList({{typed19, 1}, {typed23, 2}, {deeper, 3}, {untyped, 4}, {deeperTyped, 5}, {ParamPath(9), 6}});
  ReadStream in(stored);
  ParamValueList* back = nullptr;
  ASSERT_TRUE(ParamValueList::Read(&back, &in.hf, true));
  ASSERT_NE(back, nullptr);
  // The untyped key overwrote the first equal one, the typed deeper key the
  // deeper one; nothing else merged and the order is the order read.
  ASSERT_EQ(back->GetCount(), 4);
  // A merge replaces the value but keeps the key read first: the first row still has type 19, and
  // the third still has type 0.
  const struct { int32_t firstId, firstType, depth, value; } expected[] = {{1000, 19, 1, 4}, {1000, 23, 1, 2}, {1000, 0, 2, 5}, {9, 0, 1, 6}};
  for (int32_t i = 0; i < 4; ++i) {
    const ParamValueList::Entry* e = back->GetEntry(i);
    EXPECT_EQ(e->path.GetLevel(0).id, expected[i].firstId) << i;
    EXPECT_EQ(e->path.GetLevel(0).dataType, expected[i].firstType) << i;
    EXPECT_EQ(e->path.GetCount(), expected[i].depth) << i;
    EXPECT_EQ(e->value.GetIntValue(), expected[i].value) << i;
  }
  ParamValueList::Release(&back);
}

TEST(ParamValueListTest, AListWhoseLastValueIsCutShortFails) {
  Bytes stored = StoredList({{ParamPath(3), 1}, {ParamPath(4), 2}});
  ReadStream whole(stored);
  ParamValueList* back = nullptr;
  // The complete list is read first, so the later failure can only come from the missing bytes.
  ASSERT_TRUE(ParamValueList::Read(&back, &whole.hf, true));
  ParamValueList::Release(&back);
  // Two bytes less cut into the number of the last value, while the count and all the paths remain
  // whole.
  stored.resize(stored.size() - 2);
  ReadStream in(stored);
  EXPECT_FALSE(ParamValueList::Read(&back, &in.hf, true));
  EXPECT_NE(in.hf.GetError(), 0);
  ParamValueList::Release(&back);
}

TEST(ParamValueListTest, ALargeStoredListReadsInLinearTime) {
  // A hostile file's list of many distinct keys once took seconds to read.
  constexpr int32_t kEntries = 200000;
  std::vector<std::pair<ParamPath, int32_t>> entries;
  entries.reserve(kEntries + 1);
  // Only 997 different first ids are used, so about 200 keys share each one, while the second id
  // makes every key distinct. Ids start at 1 because a level with id 0 counts as unused.
  for (int32_t i = 0; i < kEntries; ++i) entries.emplace_back(ParamPath(ParamLevel{1 + i % 997, 0, 0}, ParamLevel{1 + i, 0, 0}), i);
  // Equals the key of entry 5 except for data type 3 on the first level. It has to merge into that
  // entry, so the count stays at kEntries and entry 5 ends with -1.
  entries.emplace_back(ParamPath(ParamLevel{1 + 5 % 997, 3, 0}, ParamLevel{1 + 5, 0, 0}), -1);
  const Bytes stored = StoredList(entries);
  ReadStream in(stored);
  ParamValueList* back = nullptr;
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(ParamValueList::Read(&back, &in.hf, true));
  // Well under a second in a release build; a quadratic merge takes minutes.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(60));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetCount(), kEntries);
  EXPECT_EQ(back->GetEntry(5)->value.GetIntValue(), -1);
  EXPECT_EQ(back->GetEntry(kEntries - 1)->value.GetIntValue(), kEntries - 1);
  ParamValueList::Release(&back);
}

// Identifiers are 16 bytes, and one that is all zero counts as not set. Differences are placed in
// the last byte, so a comparison that stopped early would fail here.
TEST(ElementGuidTest, ValueAndStoredForm) {
  uint8_t a[16] = {}, b[16] = {};
  EXPECT_FALSE(ElementGuid::IsSet(a));
  b[15] = 1;
  EXPECT_TRUE(ElementGuid::IsSet(b));
  EXPECT_FALSE(ElementGuid::IsEqual(a, b));
  EXPECT_LT(ElementGuid::Compare(a, b), 0);
  // Identifiers differing only in their last byte order by that byte.
  uint8_t c[16];
  std::memset(c, 0x5A, 16);
  uint8_t d[16];
  std::memcpy(d, c, 16);
  EXPECT_FALSE(ElementGuid::IsNotEqual(c, d));
  d[15] = 0x5B;
  EXPECT_TRUE(ElementGuid::IsNotEqual(c, d));
  EXPECT_TRUE(ElementGuid::IsLess(c, d));
  EXPECT_FALSE(ElementGuid::IsGreater(c, d));
  EXPECT_TRUE(ElementGuid::IsGreater(d, c));
  EXPECT_FALSE(ElementGuid::IsLess(d, c));
  EXPECT_FALSE(ElementGuid::IsLess(c, c));
  EXPECT_FALSE(ElementGuid::IsGreater(c, c));
  uint8_t twenty[20];
  for (int i = 0; i < 20; ++i) twenty[i] = uint8_t(i + 1);
  // Each identifier is a byte of 1 followed by a memory block. The blocks are deliberately longer
  // and shorter than 16 bytes.
  Bytes s = WriteStream(0, [&](HyperFile& hf) {
    hf.WriteUChar(1);
    hf.WriteMemory(twenty, 20);
    hf.WriteUChar(1);
    hf.WriteMemory("\xAA\xBB\xCC\xDD", 4);
  });
  ReadStream in(s);
  uint8_t id[16];
  std::memset(id, 0x11, 16);
  ASSERT_TRUE(ElementGuid::Read(id, &in.hf));
  // Only the first 16 of the 20 bytes are taken, so the last one is 16. The other four must still
  // be consumed, or the second read would start inside the block.
  EXPECT_EQ(id[15], 16);
  ASSERT_TRUE(ElementGuid::Read(id, &in.hf));
  EXPECT_EQ(id[0], 0xAA);
  EXPECT_EQ(id[4], 5);  // a short block leaves the rest as it was
}

}  // namespace

TEST(CustomValueTest, EachKnownTypeWritesItsOwnLevel) {
  // The level each known type stamps on the chunk around its data; a reader
  // of an older build picks its parser by this number. The node preview
  // (9) and the array of doubles (1) are written at the level their readers
  // need to take back everything written.
  const std::pair<int32_t, int32_t> rows[] = {
      {1000481, 1},   {1000997, 0},   {1009060, 9},   {1009290, 2},   {1009369, 0},   {1009372, 0},
      {1009398, 0},   {1011131, 2},   {1011153, 9},   {1018397, 0},   {1019655, 1},   {1019660, 3},
      {1024869, 0},   {1029123, 0},   {1031184, 10},  {100004811, 0}, {180000104, 1}, {200000266, 2},
      {200000275, 0}, {431000178, 3}, {440000246, 5}, {450000019, 0}};
  // The id is added to each message because the loop would otherwise not show which type failed.
  // The lookup is asserted since the level is read through the pointer.
  for (const auto& [id, level] : rows) {
    const CustomDataType* type = FindCustomDataType(id);
    ASSERT_NE(type, nullptr) << id;
    EXPECT_EQ(type->level, level) << id;
  }
}

// A node preview's two indices come back from the stream.
TEST(CustomValueTest, ANodePreviewKeepsBothIndicesThroughTheStream) {
  NodePreviewValue p;
  // The two indices differ, so a reader that swapped them or read one twice would be noticed.
  p.firstIndex = 3;
  p.secondIndex = 4;
  GeData v;
  ASSERT_TRUE(v.SetCustom(NodePreviewIds::kTypeId, &p));
  Bytes s = WriteStream(0, [&](HyperFile& hf) { hf.WriteTypedValue(v); });
  ReadStream in(s);
  GeData back;
  ASSERT_TRUE(in.hf.ReadTypedValue(&back));
  auto* q = static_cast<NodePreviewValue*>(back.GetCustomData());
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(q->firstIndex, 3);
  EXPECT_EQ(q->secondIndex, 4);
}
