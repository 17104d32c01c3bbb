// States, auxiliary lists, tagged data, object variables and conversions.
#include <cstring>

#include "Fixture.h"
#include "HostUnits.h"
#include "TaggedValueRecord.h"

namespace {

TEST_F(CatalogueTest, AuxiliaryListsHoldTypedObjectsAndDataBlocks) {
  KDObjectHandle owner = JD_CreateRectangle(cb, WorldRect{1, 0, 0, 1});
  KDObjectHandle data = JD_NewTaggedAuxData(cb, owner, MakeOSType("rdgl"), 16);
  KDObjectHandle l1 = JD_CreateLocus(cb, P(0, 0));
  KDObjectHandle l2 = JD_CreateLocus(cb, P(1, 0));
  JD_AttachAuxObject(cb, l1, owner);
  JD_AttachAuxObject(cb, l2, owner);
  EXPECT_EQ(JD_GetParentObject(cb, l1), nullptr);
  EXPECT_EQ(JD_GetAuxOwner(cb, l1), owner);
  // The block is handed out by its memory handle, made or found; walks meet
  // its node.
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(JD_FindTaggedAuxData(cb, owner, MakeOSType("rdgl")), data);
  EXPECT_NE(ydhost::Document::IdOf(JD_FirstAuxObject(cb, owner)), 0u);
  EXPECT_EQ(uint32_t(JD_Routine138(cb, JD_FirstAuxObject(cb, owner))), MakeOSType("rdgl"));
  EXPECT_EQ(JD_FindTaggedAuxData(cb, owner, MakeOSType("none")), nullptr);
  EXPECT_EQ(uint32_t(JD_Routine138(cb, data)), MakeOSType("rdgl"));
  EXPECT_EQ(JD_Routine138(cb, owner), 0x20202020);
  KDObjectHandle first = JD_FindAuxObject(cb, owner, 17);
  EXPECT_EQ(first, l1);
  EXPECT_EQ(JD_FindNextAuxObject(cb, JD_NextObject(cb, first), 17), l2);
  JD_DetachAuxObject(cb, l1, owner);
  EXPECT_EQ(JD_FindAuxObject(cb, owner, 17), l2);
  // A null owner leaves the block in no list until its maker attaches it.
  KDObjectHandle docData = JD_NewTaggedAuxData(cb, nullptr, MakeOSType("rset"), 4);
  EXPECT_EQ(JD_GetAuxOwner(cb, docData), nullptr);
  JD_AttachAuxObject(cb, docData, JD_GetDocumentHeader(cb));
  EXPECT_EQ(JD_GetAuxOwner(cb, docData), JD_GetDocumentHeader(cb));
}

// A tagged block is deleted by routine 81 given either of its handles: it
// leaves its owner's list, and the rest of the list stays.
TEST_F(CatalogueTest, ATaggedBlockIsDeletedByEitherHandle) {
  KDObjectHandle owner = JD_CreateRectangle(cb, WorldRect{1, 0, 0, 1});
  KDObjectHandle locus = JD_CreateLocus(cb, P(0, 0));
  JD_AttachAuxObject(cb, locus, owner);
  KDObjectHandle found = nullptr;
  JD_NewTaggedAuxData(cb, owner, MakeOSType("rdgl"), 104);
  found = JD_FindTaggedAuxData(cb, owner, MakeOSType("rdgl"));
  ASSERT_NE(found, nullptr);
  (*reinterpret_cast<uint8_t**>(found))[86] = 5;  // its bytes, through the handle found
  JD_DeleteObject(cb, found, false);
  EXPECT_EQ(JD_FindTaggedAuxData(cb, owner, MakeOSType("rdgl")), nullptr);
  JD_NewTaggedAuxData(cb, owner, MakeOSType("rdrw"), 104);
  KDObjectHandle node = JD_NextObject(cb, locus);  // the block's node, met by the walk
  ASSERT_NE(ydhost::Document::IdOf(node), 0u);
  JD_DeleteObject(cb, node, false);
  EXPECT_EQ(JD_FindTaggedAuxData(cb, owner, MakeOSType("rdrw")), nullptr);
  EXPECT_EQ(JD_FirstAuxObject(cb, owner), locus);
  EXPECT_EQ(JD_NextObject(cb, locus), nullptr);
  // A block with no owner yet is only its memory.
  KDObjectHandle free = JD_NewTaggedAuxData(cb, nullptr, MakeOSType("rdhl"), 102);
  ASSERT_NE(free, nullptr);
  JD_DeleteObject(cb, free, false);
  EXPECT_EQ(JD_FirstAuxObject(cb, owner), locus);
}

// The drawing header's attached list holds the resource list's node, made
// when the list is first asked for; the document's record formats are its
// members.
TEST_F(CatalogueTest, TheHeadersFirstAttachedObjectIsTheResourceListsNode) {
  KDObjectHandle format = ydhost::Document::HandleOf(doc().NewResource(ydhost::kFormatNode, u"Rooms").id);
  KDObjectHandle header = JD_GetDocumentHeader(cb);
  KDObjectHandle node = nullptr;
  for (KDObjectHandle h = JD_FirstAuxObject(cb, header); h; h = JD_NextObject(cb, h))
    if (Wide<YDFC::SDKOps::GetObjectType>(host)(h) == 57) node = h;
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(JD_FindAuxObject(cb, header, 57), node) << "one node, found either way";
  bool listed = false;
  for (KDObjectHandle m = JD_FirstMemberObject(cb, node); m; m = JD_NextObject(cb, m)) listed |= m == format;
  EXPECT_TRUE(listed);
}

TEST_F(CatalogueTest, TaggedDataItemsByTagIdAndType) {
  KDObjectHandle o = JD_CreateLocus(cb, P(0, 0));
  OSType tag = MakeOSType("pdf_");
  double v = 1.5;
  EXPECT_FALSE(JD_SetTaggedDataValue(cb, o, tag, 6, 3, nullptr, &v)) << "no item yet";
  EXPECT_TRUE(JD_PrepareTaggedData(cb, o, tag, 6, 3, 2));
  int32_t second = 1;
  v = -2;
  EXPECT_TRUE(JD_SetTaggedDataValue(cb, o, tag, 6, 3, &second, &v));
  int32_t count = 0;
  EXPECT_TRUE(JD_GetTaggedDataCount(cb, o, tag, 6, 3, &count));
  EXPECT_EQ(count, 2);
  void* storage = nullptr;
  ASSERT_TRUE(JD_GetTaggedDataValue(cb, o, tag, 6, 3, &second, &storage));
  EXPECT_EQ(*static_cast<double*>(storage), -2);
  *static_cast<double*>(storage) = 4;  // the element's storage itself
  ASSERT_TRUE(JD_GetTaggedDataValue(cb, o, tag, 6, 3, nullptr, &storage));
  EXPECT_EQ(*static_cast<double*>(storage), 0) << "no position: the first element";
  EXPECT_EQ(static_cast<double*>(storage)[1], 4);
  int32_t past = 2;
  EXPECT_FALSE(JD_GetTaggedDataValue(cb, o, tag, 6, 3, &past, &storage));
  EXPECT_FALSE(JD_GetTaggedDataValue(cb, o, tag, 1, 3, nullptr, &storage));  // another data type
  EXPECT_TRUE(JD_PrepareTaggedData(cb, o, tag, 1, 4, 5));
  EXPECT_TRUE(JD_GetTaggedDataCount(cb, o, tag, 1, 4, &count));
  EXPECT_EQ(count, 5) << "bytes for type 1";
  // One item goes by its tag, type and id; the others of the tag stay.
  EXPECT_FALSE(JD_Routine1246(cb, o, int32_t(tag), 6, 4)) << "item 4 is of type 1";
  EXPECT_TRUE(JD_Routine1246(cb, o, int32_t(tag), 1, 4));
  EXPECT_FALSE(JD_GetTaggedDataCount(cb, o, tag, 1, 4, &count));
  EXPECT_TRUE(JD_GetTaggedDataCount(cb, o, tag, 6, 3, &count));
  // A value the object does not hold (any more) is refused.
  EXPECT_FALSE(JD_Routine1246(cb, o, int32_t(tag), 1, 4));
  EXPECT_FALSE(JD_Routine1246(cb, nullptr, int32_t(tag), 6, 3));
  // The tag's removal takes every item of the tag, of every id and type,
  // and leaves the object's other tags alone.
  const OSType other = MakeOSType("pdf2");
  EXPECT_TRUE(JD_PrepareTaggedData(cb, o, tag, 8, 9, 1));
  EXPECT_TRUE(JD_PrepareTaggedData(cb, o, other, 8, 3, 1));
  EXPECT_TRUE(JD_RemoveTaggedData(cb, o, int32_t(tag)));
  EXPECT_FALSE(JD_GetTaggedDataCount(cb, o, tag, 6, 3, &count));
  EXPECT_FALSE(JD_GetTaggedDataCount(cb, o, tag, 8, 9, &count));
  EXPECT_TRUE(JD_GetTaggedDataCount(cb, o, other, 8, 3, &count));
  // A tag the object does not hold (any more) is refused.
  EXPECT_FALSE(JD_RemoveTaggedData(cb, o, int32_t(tag)));
  EXPECT_FALSE(JD_RemoveTaggedData(cb, nullptr, int32_t(other)));
}

TEST_F(CatalogueTest, ObjectVariablesTravelAsTaggedValues) {
  KDObjectHandle layer = JD_GetActiveLayer(cb);
  TaggedValueRecord r;
  EXPECT_TRUE(JD_GetObjectVariable(cb, layer, 154, &r));
  EXPECT_EQ(r.type, kTaggedShort);
  int16_t kind = 0;
  std::memcpy(&kind, r.value, 2);
  EXPECT_EQ(kind, 1);

  // A variable of the object's own: what was written comes back with its code.
  KDObjectHandle o = JD_CreateLocus(cb, P(0, 0));
  TaggedValueRecord flag;
  flag.type = kTaggedBool;
  flag.value[0] = 1;
  EXPECT_TRUE(JD_SetObjectVariable(cb, o, 800, &flag));
  TaggedValueRecord back;
  EXPECT_TRUE(JD_GetObjectVariable(cb, o, 800, &back));
  EXPECT_EQ(back.type, kTaggedBool);
  EXPECT_EQ(back.value[0], 1);
  TaggedValueRecord unset;
  EXPECT_FALSE(JD_GetObjectVariable(cb, o, 801, &unset));
  EXPECT_EQ(unset.type, kTaggedLong);  // untouched
  TaggedValueRecord bad;
  bad.type = 99;
  EXPECT_FALSE(JD_SetObjectVariable(cb, o, 802, &bad));
}

TEST_F(CatalogueTest, LengthAndPointConversionsArePairs) {
  double inches = 2, doc = 0, back = 0;
  JD_Routine553(cb, inches, &doc);
  EXPECT_DOUBLE_EQ(doc, 50.8);
  JD_WorldToInchesAlt(cb, doc, &back);
  EXPECT_DOUBLE_EQ(back, 2);
  EXPECT_DOUBLE_EQ(JD_Routine102Result(cb, 25.4), 1);
  double world = 0, inchesBack = 0;
  JD_InchesToWorld(cb, 3, &world);
  EXPECT_DOUBLE_EQ(world, 76.2);
  JD_WorldToInches(cb, world, &inchesBack);
  EXPECT_DOUBLE_EQ(inchesBack, 3);
  double points = 72;
  double length = JD_PointsToWorld(cb, points);
  EXPECT_DOUBLE_EQ(length, 25.4);
  EXPECT_DOUBLE_EQ(JD_WorldToPoints(cb, length), 72);
  int16_t weight = 0;
  EXPECT_TRUE(JD_Routine189(cb, length, &weight));
  EXPECT_EQ(weight, 72);
  EXPECT_FALSE(JD_Routine189(cb, 1e12, &weight));
  EXPECT_EQ(JD_Routine556(cb, 10), 25);
  HostUnitsRecord units;
  JD_GetUnits(cb, &units);
  EXPECT_EQ(units.unitsPerInch, 25.4);
  EXPECT_TRUE(units.name.Equal(TXString("mm")));
}

TEST_F(CatalogueTest, StatesOfObjects) {
  KDObjectHandle o = JD_CreateLocus(cb, P(0, 0));
  EXPECT_TRUE(JD_IsObjectVisible(cb, o));
  EXPECT_FALSE(JD_IsObjectLocked(cb, o));
  JD_SetObjectVisible(cb, o, false);
  JD_SetObjectLocked(cb, o, true);
  EXPECT_FALSE(JD_IsObjectVisible(cb, o));
  EXPECT_TRUE(JD_IsObjectLocked(cb, o));
  JD_SetObjectClass(cb, o, 42);  // no such class: unchanged
  EXPECT_EQ(JD_GetObjectClass(cb, o), 1);
}

}  // namespace
