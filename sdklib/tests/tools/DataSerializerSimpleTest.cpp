// Values stored with a host object in an attached data record.
#include <cstring>

#include "HostRoutines.h"
#include "ToolsFixture.h"
#include "ydhost/Document.h"
#include "ydfc/tools/DataSerializerSimple.h"

using YDFC::Tools::YDDataSerializer;
using YDFC::Tools::YDDataSerializerSimple;
using Path = YDDataSerializerSimple::Path;

namespace {

// The serializers in these tests share this tag, so two of them on one object meet in the same
// attached record.
constexpr int32_t kTag = int32_t(MakeOSType("TsTg"));

class SimpleSerializer : public ToolsHostTest {
 protected:
  KDObjectHandle NewObject() { return JD_CreateRectangle(gHostCallBack, WorldRect{1, 0, 0, 1}); }
  // The tree part of the object's record, as bytes.
  std::vector<uint8_t> TreeBytes(KDObjectHandle object) {
    KDObjectHandle record = gSDK->FindAttachedData(object, kTag);
    if (!record) return {};
    size_t size = 0;
    gSDK->GetObjectMemorySize(record, size);
    // The record handle points to a pointer to the bytes, hence the one dereference. The tree
    // starts 84 bytes in, behind the record's header, and the memory size counts that header too:
    // a record of 94 bytes holds a tree of 10. The record must have at least those 84 bytes.
    const uint8_t* bytes = *reinterpret_cast<uint8_t* const*>(record);
    return std::vector<uint8_t>(bytes + 84, bytes + size);
  }
};

TEST_F(SimpleSerializer, ReadsWithoutLoadingOnlyValuesOfTheRightSize) {
  InModule([&] {
    KDObjectHandle object = NewObject();
    {
      // The writer has a block of its own and is gone before the reader starts, so the reader's
      // answers come from the saved record. The -1 in the path marks the unused second level.
      YDDataSerializerSimple s(object, kTag);
      s.SetInt32(Path{2, -1}, 0, 7);
      ASSERT_TRUE(s.Save(false));
    }
    // Without a Load, readings search the record and want the exact size. The stored value has 4
    // bytes, so GetInt32 finds 7, while GetInt16 wants 2 and answers its default.
    YDDataSerializerSimple reader(object, kTag);
    EXPECT_TRUE(reader.HasValue(Path{2, -1}, 0));
    EXPECT_EQ(reader.GetInt32(Path{2, -1}, 0, -1), 7);
    EXPECT_EQ(reader.GetInt16(Path{2, -1}, 0, -1), -1) << "not loaded: 4 bytes are no 16-bit value";
    EXPECT_EQ(reader.GetInt32(Path{-1, -1}, 0, -1), -1);
    EXPECT_EQ(reader.GetInt32(Path{3, -1}, 0, -1), -1);
    ASSERT_TRUE(reader.Load());
    EXPECT_EQ(reader.GetInt16(Path{2, -1}, 0, -1), 7) << "loaded readings go by the data's size";
    EXPECT_EQ(reader.GetGroupCount(), 1u);
  });
}

TEST_F(SimpleSerializer, OutFormsLeaveTheOutputWhenNothingIsFound) {
  InModule([&] {
    YDDataSerializerSimple s(NewObject(), kTag);
    EXPECT_TRUE(s.GetBool(Path{1, -1}, 0, true));
    // Starts as true so that a stray write of false would show.
    bool out = true;
    EXPECT_FALSE(s.GetBool(Path{1, -1}, 0, &out));
    EXPECT_TRUE(out);
  });
}

TEST_F(SimpleSerializer, EveryKindRoundTripsThroughTheRecord) {
  InModule([&] {
    KDObjectHandle object = NewObject();
    Path p{5, 6};
    {
      // Path{5, 6} is group 6 inside group 5. Some values are chosen to expose a wrong sign: taken
      // as signed, 250 would read as -6 and 54321 as -11215.
      YDDataSerializerSimple s(object, kTag);
      s.SetBool(p, 0, 1);
      s.SetInt8(p, 1, -3);
      s.SetUInt8(p, 2, 250);
      s.SetInt16(p, 3, -1234);
      s.SetUInt16(p, 4, 54321);
      s.SetInt32(p, 5, -123456);
      s.SetUInt32(p, 6, 3000000000u);
      s.SetBytes8(p, 7, 0x0102030405060708ull);
      s.SetDouble(p, 8, 6.5);
      s.SetText(p, 9, TXString(u"t\u00EAxt"));
      s.SetBytes(p, 10, {9, 8, 7});
      ASSERT_TRUE(s.Save(false));
    }
    // The first pass searches the record, the second goes through the loaded tree; both must give
    // the same answers.
    for (bool load : {false, true}) {
      YDDataSerializerSimple s(object, kTag);
      if (load) { ASSERT_TRUE(s.Load()); }
      EXPECT_TRUE(s.GetBool(p, 0, false));
      EXPECT_EQ(s.GetInt8(p, 1, 0), -3);
      EXPECT_EQ(s.GetUInt8(p, 2, 0), 250);
      EXPECT_EQ(s.GetInt16(p, 3, 0), -1234);
      EXPECT_EQ(s.GetUInt16(p, 4, 0), 54321);
      EXPECT_EQ(s.GetInt32(p, 5, 0), -123456);
      EXPECT_EQ(s.GetUInt32(p, 6, 0), 3000000000u);
      EXPECT_EQ(s.GetBytes8(p, 7, 0), 0x0102030405060708ull);
      EXPECT_EQ(s.GetDouble(p, 8, 0), 6.5);
      EXPECT_TRUE(s.GetText(p, 9, TXString()).Equal(TXString(u"t\u00EAxt")));
      std::vector<uint8_t> bytes;
      EXPECT_TRUE(s.GetBytes(p, 10, bytes));
      EXPECT_EQ(bytes, (std::vector<uint8_t>{9, 8, 7}));
    }
  });
}

TEST_F(SimpleSerializer, SettingPastTheEndStoresOneByteZeros) {
  InModule([&] {
    KDObjectHandle object = NewObject();
    YDDataSerializerSimple s(object, kTag);
    // Position 2 in an empty group leaves 0 and 1 without a value. A stored length of 0 ends a
    // group's values, so a gap cannot be written as an empty value.
    s.SetInt32(Path{1, -1}, 2, 9);
    ASSERT_TRUE(s.Save(false));
    std::vector<uint8_t> tree = TreeBytes(object);
    YDDataSerializer check;
    ASSERT_TRUE(check.ReadFrom(tree.data(), tree.size()));
    auto* g = check.FindGroup(1);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->FindValue(0)->GetSize(), 1u);
    EXPECT_EQ(g->FindValue(1)->GetSize(), 1u);
    EXPECT_EQ(g->FindValue(2)->GetInt(), 9);
  });
}

TEST_F(SimpleSerializer, SaveWithoutLoadReplacesTheRecord) {
  InModule([&] {
    KDObjectHandle object = NewObject();
    YDDataSerializerSimple first(object, kTag);
    first.SetInt32(Path{1, -1}, 0, 1);
    first.SetInt32(Path{2, -1}, 0, 2);
    ASSERT_TRUE(first.Save(false));
    YDDataSerializerSimple second(object, kTag);
    // No Load came before, so this tree holds group 3 alone, and saving it drops groups 1 and 2.
    second.SetInt32(Path{3, -1}, 0, 3);
    ASSERT_TRUE(second.Save(false));
    YDDataSerializerSimple reader(object, kTag);
    EXPECT_EQ(reader.GetInt32(Path{1, -1}, 0, -1), -1);
    EXPECT_EQ(reader.GetInt32(Path{3, -1}, 0, -1), 3);
    ASSERT_TRUE(reader.Load());
    EXPECT_EQ(reader.GetGroupCount(), 1u) << "one record, the last one";
  });
}

TEST_F(SimpleSerializer, SaveWithUndoIsUndone) {
  InModule([&] {
    KDObjectHandle object = NewObject();
    YDDataSerializerSimple s(object, kTag);
    s.SetInt32(Path{1, -1}, 0, 1);
    ASSERT_TRUE(s.Save(false));
    host->Doc().BeginUndoEvent(0);
    s.SetInt32(Path{1, -1}, 0, 2);
    ASSERT_TRUE(s.Save(true));
    host->Doc().EndUndoEvent();
    // A new serializer has no tree of its own yet, so its answer comes from the record as it
    // stands now.
    EXPECT_EQ(YDDataSerializerSimple(object, kTag).GetInt32(Path{1, -1}, 0, -1), 2);
    ASSERT_TRUE(host->Doc().Undo());
    EXPECT_EQ(YDDataSerializerSimple(object, kTag).GetInt32(Path{1, -1}, 0, -1), 1);
  });
}

TEST_F(SimpleSerializer, RootIdOtherThanZeroIsLoadedButNotScanned) {
  InModule([&] {
    KDObjectHandle object = NewObject();
    YDDataSerializer tree;
    tree.AddGroup(1)->AddValue(YDDataSerializer::CValue(&tree.GetContext(), int32_t(5)));
    std::vector<uint8_t> bytes(tree.GetSerializedSize());
    tree.WriteTo(bytes.data());
    bytes[0] = 9;  // the root's id
    // The tree takes 28 bytes, 10 for the root and 18 for group 1 with its value; with the 84 of
    // the header the record has 112.
    KDObjectHandle record = gSDK->CreateAttachedData(object, kTag, bytes.size() + 84);
    ASSERT_NE(record, nullptr);
    std::memcpy(*reinterpret_cast<uint8_t**>(record) + 84, bytes.data(), bytes.size());
    YDDataSerializerSimple s(object, kTag);
    EXPECT_EQ(s.GetInt32(Path{1, -1}, 0, -1), -1);
    ASSERT_TRUE(s.Load());
    EXPECT_EQ(s.GetInt32(Path{1, -1}, 0, -1), 5);
  });
}

TEST_F(SimpleSerializer, BadRecordsGiveDefaults) {
  InModule([&] {
    KDObjectHandle object = NewObject();
    YDDataSerializerSimple s(object, kTag);
    EXPECT_FALSE(s.Load()) << "no record";
    ASSERT_NE(gSDK->CreateAttachedData(object, kTag, 84), nullptr);
    EXPECT_FALSE(s.Load()) << "a header alone";
    YDDataSerializerSimple replace(object, kTag);
    // Saving an empty serializer gives a complete record with a ten-byte tree, so the length
    // overwritten below is the one thing wrong with it.
    ASSERT_TRUE(replace.Save(false));
    KDObjectHandle record = gSDK->FindAttachedData(object, kTag);
    std::memset(*reinterpret_cast<uint8_t**>(record) + 84 + 2, 0xFF, 4);  // the root's total length
    EXPECT_FALSE(s.Load());
    // After the failed Load a reading still answers, with the caller's default.
    EXPECT_EQ(s.GetInt32(Path{1, -1}, 0, 4), 4);
    EXPECT_FALSE(s.HasValue(Path{1, -1}, 0));
  });
}

}  // namespace
