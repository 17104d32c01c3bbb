// Tagged-data items on host objects, through the host's own storage.
#include "HostRoutines.h"
#include "ToolsFixture.h"
#include "ydfc/tools/TaggedData.h"

using namespace YDFC::Tools;
using YDFC::Math::YDTransformMatrix;

namespace {

class TaggedData : public ToolsHostTest {
 protected:
  // Each call creates a new rectangle, so a test must keep the returned container to see the items
  // it has made.
  CTaggedDataContainer Container() {
    return CTaggedDataContainer(JD_CreateRectangle(gHostCallBack, WorldRect{1, 0, 0, 1}), MakeOSType("KXtx"));
  }
};

// Text is kept as a byte item of UTF-16 units plus a NUL, so its size is (length + 1) x 2: 2 for
// an empty text, 10 for four letters.
TEST_F(TaggedData, TextItems) {
  InModule([&] {
    CTaggedDataContainer c = Container();
    CTaggedDatamark empty = c.CreateTextTag(0, TXString());
    // A failed ASSERT returns from the lambda alone, which must therefore return void.
    ASSERT_TRUE(empty.IsValid());
    EXPECT_EQ(empty.GetSize(), 2);
    EXPECT_TRUE(empty.GetText().IsEmpty());
    CTaggedDatamark text = c.CreateTextTag(1, TXString(u"Tr\u00E9s"));
    EXPECT_EQ(text.GetSize(), 10);
    EXPECT_TRUE(c.GetTag(kTaggedDataByte, 1).GetText().Equal(TXString(u"Tr\u00E9s")));
    text.SetText(TXString("a much longer text"));
    EXPECT_EQ(text.GetText(), "a mu") << "cut to the item: size / 2 - 1 units and a NUL";
    EXPECT_EQ(text.GetSize(), 10) << "never resized";
    // Removing by index 1 also takes item 0, which is why both later removals find nothing.
    EXPECT_TRUE(c.RemoveTag(1));
    EXPECT_TRUE(c.GetTag(kTaggedDataByte, 1).GetText().IsEmpty());
    EXPECT_EQ(c.GetTag(kTaggedDataByte, 0).GetSize(), 0) << "every item of the tag goes";
    EXPECT_FALSE(c.RemoveTag(1));
    EXPECT_FALSE(c.RemoveTag(0));
  });
}

TEST_F(TaggedData, ElementsAreStoredByTheItemsType) {
  InModule([&] {
    CTaggedDataContainer c = Container();
    CTaggedDatamark bytes = c.CreateByteTag(1, 4);
    CTaggedDatamark words = c.CreateInt32Tag(2, 4);
    CTaggedDatamark shorts = c.CreateInt16Tag(3, 2);
    CTaggedDatamark reals = c.CreateRealTag(4, 2);
    bytes.SetInt8At(0, -1);
    EXPECT_EQ(bytes.GetUInt8At(0), 255);
    // The -1 is widened with its sign to 32 bits before it is stored, so all four bytes are set.
    words.SetInt8At(1, -1);
    EXPECT_EQ(words.GetUInt32At(1), 4294967295u) << "the item's type decides the stored width";
    // Doubles are cut toward zero: 2.9 becomes 2, and -2.9 becomes -2, read unsigned as 65536 - 2
    // = 65534.
    shorts.SetValueAt(0, 2.9);
    EXPECT_EQ(shorts.GetUInt16At(0), 2);
    shorts.SetValueAt(1, -2.9);
    EXPECT_EQ(shorts.GetUInt16AtAlt(1), 65534);
    reals.SetDoubleAt(1, -0.25);
    EXPECT_EQ(reals.GetDoubleAt(1), -0.25);
    // Size counts elements here, not bytes.
    EXPECT_EQ(reals.GetSize(), 2);
    EXPECT_EQ(bytes.GetValueAt(9), 0.0) << "past the end";
    EXPECT_EQ(c.GetTag(kTaggedDataInt32, 9).GetInt32At(0), 0) << "no such item";
    // The per-kind forms are the typed ones.
    struct Kind {
      // Braced initialisers run left to right, so in each row the item is created before it is
      // read; made must stay ahead of read.
      CTaggedDatamark made, read;
      int32_t type;
    };
    // Several C++ types share one stored type: char reads what uint8_t created, and int64_t reads
    // a 32-bit item.
    for (const Kind& k : {Kind{c.CreateTag<uint8_t>(11, 1), c.GetTag<char>(11), kTaggedDataByte},
                          Kind{c.CreateTag<uint32_t>(12, 1), c.GetTag<int64_t>(12), kTaggedDataInt32},
                          Kind{c.CreateTag<double>(13, 1), c.GetTag<double>(13), kTaggedDataReal},
                          Kind{c.CreateTag<uint16_t>(14, 1), c.GetTag<uint16_t>(14), kTaggedDataInt16},
                          Kind{c.CreateMatrixTag(15, YDTransformMatrix()), c.GetTag<YDTransformMatrix>(15),
                               kTaggedDataMatrix},
                          Kind{c.CreateArrayTag(16, 1), c.GetTag<TaggedIntArray>(16), kTaggedDataIntArray}}) {
      SCOPED_TRACE(k.type);
      EXPECT_EQ(k.made.GetDataType(), k.type);
      EXPECT_EQ(k.read.GetDataType(), k.type);
      if (k.type != kTaggedDataMatrix) EXPECT_EQ(k.read.GetSize(), 1);
    }
    // Asking for a string looks for a byte item, so it finds the one created as uint8_t.
    EXPECT_EQ(c.GetTag<TXString>(11).GetDataType(), kTaggedDataByte);
    CTaggedDatamark none;
    EXPECT_FALSE(none.IsValid());
    EXPECT_EQ(none.GetSize(), 0);
  });
}

TEST_F(TaggedData, MatricesAndIntegerArrays) {
  InModule([&] {
    CTaggedDataContainer c = Container();
    YDTransformMatrix m(2, 3, 4);
    CTaggedDatamark mark = c.CreateMatrixTag(5, m);
    ASSERT_TRUE(mark.IsValid());
    EXPECT_TRUE(mark.GetMatrix() == m);
    EXPECT_EQ(mark.GetSize(), 0) << "a matrix item has no element count";
    // The log is cleared just before the read, so the count covers that lookup alone.
    host->Log().Clear();
    // Item 5 exists only as a matrix; asked for as a real, it yields the default matrix.
    EXPECT_TRUE(c.GetTag(kTaggedDataReal, 5).GetMatrix() == YDTransformMatrix());
    EXPECT_EQ(host->Log().Count("JD_GetTaggedDataValue"), 0u) << "no host call for another type";

    CTaggedDatamark array = c.CreateArrayTag(6, 3);
    array.SetArrayInt(2, -77);
    EXPECT_EQ(array.GetArrayInt(2), -77);
    // Index 3 is one past the end of three elements. Integer arrays answer -1 there, where the
    // numeric items answer 0, so a stored -1 looks the same as a missing element.
    EXPECT_EQ(array.GetArrayInt(3), -1);
  });
}

}  // namespace
