// The stored form of objects: round trips, the three transform layouts,
// kept plug-in bytes and the geometry checksum.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "TestSupport.h"
#include "tessera/BaseObject.h"
#include "tessera/HyperFile.h"
#include "tessera/Memory.h"
#include "tessera/PluginNode.h"
#include "tessera/Tools.h"

using namespace Tessera;
using tessera_test::Bytes;
using tessera_test::DeterministicIds;
using tessera_test::ReadStream;
using tessera_test::WriteStream;

namespace {

// The list writes its own chunk, so what follows the stream header is one list chunk with the
// objects inside.
Bytes WriteObjects(RootObject& list) {
  return WriteStream(0, [&](HyperFile& hf) { list.Write(&hf); });
}

// Reads a list of objects; the stream's error is answered in `error`.
bool ReadObjects(const Bytes& bytes, RootObject& list, int32_t* error = nullptr) {
  ReadStream in(bytes);
  // The early returns leave `error` as the caller set it. It is filled in once the list itself has
  // been read.
  if (!in.opened) return false;
  uint8_t tag;
  int32_t id, level;
  // The list expects its chunk to be opened already: the start tag and ids are consumed here and
  // handed on to Read.
  if (!in.hf.ReadChunkStart(&tag) || !in.hf.ReadChunkIds(&id, &level)) return false;
  const bool ok = list.Read(&in.hf, id, level);
  if (error) *error = in.hf.GetError();
  // Both conditions are needed for success, the list's own answer and a stream without an error.
  return ok && in.hf.GetError() == 0;
}

// A stream holding one object of `type` whose content `body` writes, as a
// file of `version` would.
Bytes ObjectStream(int32_t version, int32_t type, const std::function<void(HyperFile&)>& body) {
  Bytes s = WriteStream(0, [&](HyperFile& hf) {
    // 110100 is the chunk of the object list, and the object's chunk inside it carries the object
    // type as its id.
    hf.WriteChunkStart(110100, 0);
    hf.WriteChunkStart(type, 0);
    body(hf);
    hf.WriteChunkEnd();
    hf.WriteChunkEnd();
  });
  // The version sits big-endian in bytes 8 to 11 of the header.
  s[8] = uint8_t(version >> 24);
  s[9] = uint8_t(version >> 16);
  s[10] = uint8_t(version >> 8);
  s[11] = uint8_t(version);
  return s;
}

// Gives null for an empty list. The cast relies on the list holding objects and no other kind of
// node.
BaseObject* First(RootObject& list) { return static_cast<BaseObject*>(list.GetFirst()); }

class ObjectChunkTest : public DeterministicIds {};

// Gives the object a value other than the default wherever possible, so that a field lost on the
// way shows up. The values are compared first through the accessors and then through the bytes of
// a second write.
TEST_F(ObjectChunkTest, CurrentLayoutRoundTripKeepsEveryField) {
  RootObject list;
  auto* o = new BaseObject(5140);
  list.InsertLast(o);
  o->SetName(String("frozen"));
  o->SetRotationOrder(3);
  // Frozen and relative values are set separately, and the absolute ones result from both. All
  // three groups are compared after reading.
  o->SetFrozenPosition({1, 2, 3});
  o->SetFrozenRotation({0.2, 0, 0});
  o->SetFrozenScale({2, 2, 1});
  o->SetRelativePosition({4, 5, 6});
  o->SetRelativeRotation({0.1, 0.3, -0.4});
  o->SetRelativeScale({1, 3, 1});
  o->SetEditorMode(1);
  o->SetRenderMode(0);
  o->SetDeformMode(false);
  ObjectColorProperties colour{2, {0.5, 0.25, 1}, 1};
  o->SetColorProperties(&colour);
  o->SetParameter(ParamPath(912), GeData(Vector(0.1, 0.2, 0.3)));
  o->SetParameter(ParamPath(913), GeData(int32_t(4)));
  Matrix stored;
  stored.off = {7, 8, 9};
  o->SetStoredMatrix(stored);
  auto* child = new BaseObject();
  child->SetRelativePosition({-1, 0, 0});
  GeListNode::InsertAsLastChild(child, o);
  o->CreateTag(5612);
  // A texture tag read without a name is named "Texture": name it so the
  // second write can match the first.
  o->CreateTag(5616)->SetName(String("Texture"));

  const Bytes first = WriteObjects(list);
  RootObject back;
  ASSERT_TRUE(ReadObjects(first, back));
  BaseObject* r = First(back);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetType(), 5140);
  EXPECT_EQ(r->GetName(), String("frozen"));
  EXPECT_EQ(r->GetRotationOrder(), 3);
  EXPECT_EQ(r->GetTransformFlags(), o->GetTransformFlags());
  // The comparisons are exact: the vectors are stored as doubles and must come back unchanged,
  // without recalculation from the matrix.
  for (auto get : {&BaseObject::GetRelativePosition, &BaseObject::GetRelativeRotation, &BaseObject::GetRelativeScale,
                   &BaseObject::GetFrozenPosition, &BaseObject::GetFrozenRotation, &BaseObject::GetFrozenScale,
                   &BaseObject::GetAbsolutePosition, &BaseObject::GetAbsoluteRotation,
                   &BaseObject::GetAbsoluteScale})
    EXPECT_EQ((r->*get)(), (o->*get)());
  EXPECT_EQ(r->GetLocalMatrix(), o->GetLocalMatrix());
  EXPECT_EQ(r->GetEditorMode(), 1);
  EXPECT_EQ(r->GetRenderMode(), 0);
  ObjectColorProperties c;
  r->GetColorProperties(&c);
  EXPECT_EQ(c.colorMode, 2);
  EXPECT_EQ(c.color, Vector(0.5, 0.25, 1));
  EXPECT_EQ(c.colorFlag, 1);
  EXPECT_EQ(r->GetStoredMatrix(), stored);
  GeData alt;
  ASSERT_TRUE(r->GetParameter(ParamPath(912), &alt));
  EXPECT_EQ(alt.GetVector(), Vector(0.1, 0.2, 0.3));
  ASSERT_NE(r->GetDown(), nullptr);
  EXPECT_EQ(r->GetDown()->GetRelativePosition(), Vector(-1, 0, 0));
  // The parent link is not set by this test on the loaded side, so it has to be restored by the
  // reading of the child list.
  EXPECT_EQ(r->GetDown()->GetUp(), r);
  ASSERT_NE(r->FindTag(5612), nullptr);
  EXPECT_EQ(r->FindTag(5612)->GetOwningObject(), r);
  EXPECT_NE(r->FindTag(5616), nullptr);

  // A second write gives the same bytes.
  EXPECT_EQ(WriteObjects(back), first);
}

// The two objects differ in their frozen position alone, so the difference in size is exactly what
// the frozen values cost in the file.
TEST_F(ObjectChunkTest, WithoutFrozenValuesNoFrozenVectorsAreStored) {
  RootObject plain, frozen;
  auto* a = new BaseObject();
  a->SetRelativePosition({1, 2, 3});
  plain.InsertLast(a);
  auto* b = new BaseObject();
  b->SetRelativePosition({1, 2, 3});
  // One component other than 0 is enough to have all six vectors written: position, scale and
  // rotation, each frozen and absolute.
  b->SetFrozenPosition({0, 0, 1});
  frozen.InsertLast(b);
  const Bytes pa = WriteObjects(plain), fb = WriteObjects(frozen);
  // Six tagged vectors of three doubles each.
  EXPECT_EQ(fb.size() - pa.size(), size_t(6 * (1 + 3 * 8)));
  RootObject back;
  ASSERT_TRUE(ReadObjects(pa, back));
  EXPECT_EQ(First(back)->GetAbsolutePosition(), Vector(1, 2, 3));
  // Flags of 0 tell the reader that no frozen vectors follow, and the absolute position then
  // equals the relative one.
  EXPECT_EQ(First(back)->GetTransformFlags(), 0u);
}

// The transform chunk of older files, one case per layout and level.
TEST_F(ObjectChunkTest, OlderTransformLayouts) {
  // The first axis points backwards, which makes this a mirroring matrix.
  Matrix mirror;
  mirror.v1 = {-1, 0, 0};
  struct Case {
    const char* name;
    int32_t version;
    int32_t level;
    std::function<void(HyperFile&)> body;
    std::function<void(BaseObject&)> check;
  } cases[] = {
      {"before 7500", 7000, 1,
       [&](HyperFile& hf) {
         // In this oldest layout the transform chunk starts with the object's container and
         // carries the name too. Position, scale, rotation and two matrices stand between them.
         BaseContainer bc;
         bc.SetInt32(77, 5);
         hf.WriteContainer(bc);
         hf.WriteVector({1, 2, 3});
         hf.WriteVector({2, 2, 2});
         hf.WriteVector({0.5, 0, 0});
         hf.WriteMatrix(Matrix());
         // The scale was stored without its sign, and the mirroring shows only in this second
         // matrix. A stored (2, 2, 2) therefore has to become (-2, 2, 2) on reading.
         hf.WriteMatrix(mirror);
         hf.WriteString(String("old"));
         hf.WriteInt32(1);
         hf.WriteInt32(0);
         // The third mode is stored the other way round: 1 means that deforming is off, as the
         // check below expects.
         hf.WriteInt32(1);
       },
       [](BaseObject& o) {
         EXPECT_EQ(o.GetDataContainer()->GetInt32(77), 5);
         EXPECT_EQ(o.GetRelativeScale(), Vector(-2, 2, 2));
         EXPECT_EQ(o.GetAbsoluteScale(), Vector(-2, 2, 2));
         EXPECT_EQ(o.GetAbsolutePosition(), Vector(1, 2, 3));
         EXPECT_EQ(o.GetName(), String("old"));
         EXPECT_EQ(o.GetEditorMode(), 1);
         EXPECT_EQ(o.GetRenderMode(), 0);
         EXPECT_FALSE(o.GetDeformMode());
         // These files hold no rotation order, so the matrix is built with order 6. Its first axis
         // is that of the plain rotation times the x scale of -2.
         EXPECT_NEAR(o.GetLocalMatrix().v1.x, -2 * AnglesToMatrix({0.5, 0, 0}, 6).v1.x, 1e-12);
       }},
      {"before 7500 level 0", 7000, 0,
       [&](HyperFile& hf) {
         // At level 0 the chunk ends with the name. The three modes are missing, and the editor
         // mode keeps its default, 2.
         hf.WriteContainer(BaseContainer());
         hf.WriteVector({1, 2, 3});
         hf.WriteVector({1, 1, 1});
         hf.WriteVector({0, 0, 0});
         hf.WriteMatrix(Matrix());
         hf.WriteMatrix(Matrix());
         hf.WriteString(String("n"));
       },
       [](BaseObject& o) {
         EXPECT_EQ(o.GetEditorMode(), 2);
         EXPECT_EQ(o.GetRelativePosition(), Vector(1, 2, 3));
       }},
      {"7500 level 6 frozen", 9000, 6,
       [&](HyperFile& hf) {
         // From version 7500 on, the chunk starts directly with the position; the container and
         // the name are no longer part of it.
         hf.WriteVector({1, 0, 0});
         hf.WriteVector({1, 1, 1});
         hf.WriteVector({0, 0, 0});
         hf.WriteMatrix(Matrix());
         hf.WriteMatrix(Matrix());
         hf.WriteInt32(0);
         hf.WriteInt32(1);
         hf.WriteInt32(0);
         hf.WriteBool(true);
         hf.WriteBool(false);
         hf.WriteVector({0.5, 0.5, 0.5});
         hf.WriteInt32(3);
         // This vector and the integer after it differ from the colour and mode just before, so
         // taking one pair for the other would fail the check.
         hf.WriteVector({0, 1, 0});
         hf.WriteInt32(2);
         Matrix stored;
         stored.off = {1, 1, 1};
         hf.WriteMatrix(stored);
         hf.WriteBool(false);
         hf.WriteBool(false);
         // These flags announce the six vectors that follow: frozen position, scale and rotation,
         // then the absolute ones.
         hf.WriteUInt32(2);
         hf.WriteVector({0, 0, 5});
         hf.WriteVector({1, 1, 1});
         hf.WriteVector({0, 0, 0});
         hf.WriteVector({1, 0, 5});
         hf.WriteVector({1, 1, 1});
         hf.WriteVector({0, 0, 0});
       },
       [](BaseObject& o) {
         EXPECT_EQ(o.GetFrozenPosition(), Vector(0, 0, 5));
         EXPECT_EQ(o.GetAbsolutePosition(), Vector(1, 0, 5));
         // With no frozen rotation and a frozen scale of 1 the offsets simply add up: (0, 0, 5) +
         // (1, 0, 0) = (1, 0, 5).
         EXPECT_EQ(o.GetLocalMatrix().off, Vector(1, 0, 5));
         ObjectColorProperties c;
         o.GetColorProperties(&c);
         EXPECT_EQ(c.colorMode, 3);
         EXPECT_EQ(c.colorFlag, 1);
         EXPECT_EQ(c.color, Vector(0.5, 0.5, 0.5));
         EXPECT_EQ(o.GetStoredMatrix().off, Vector(1, 1, 1));
       }},
      {"7500 level 2 keeps absolute equal to relative", 9000, 2,
       [&](HyperFile& hf) {
         hf.WriteVector({1, 0, 0});
         hf.WriteVector({3, 1, 1});
         hf.WriteVector({0, 0, 0});
         hf.WriteMatrix(Matrix());
         hf.WriteMatrix(Matrix());
         hf.WriteInt32(0);
         hf.WriteInt32(0);
         hf.WriteInt32(0);
         hf.WriteBool(false);
         hf.WriteBool(false);
         hf.WriteVector({1, 0, 0});
         // Level 2 ends here, without stored matrix, flags or frozen vectors. The absolute scale
         // must then be taken from the relative one and not stay at its default.
         hf.WriteInt32(1);
       },
       [](BaseObject& o) {
         EXPECT_EQ(o.GetAbsoluteScale(), Vector(3, 1, 1));
         ObjectColorProperties c;
         o.GetColorProperties(&c);
         EXPECT_EQ(c.colorMode, 1);
         EXPECT_EQ(c.color, Vector(1, 0, 0));
       }},
  };
  // Current layouts of levels 8 (order read, not used) and 9 (used), with
  // a far-out component that is held to the range.
  auto current = [](int32_t order, double x) {
    // The returned function outlives this call, so it holds its own copies of `order` and `x`.
    return [order, x](HyperFile& hf) {
      hf.WriteVector({x, 0, 0});
      hf.WriteVector({1, 1, 1});
      hf.WriteVector({0.3, 0, 0});
      // The modes follow the rotation directly; the two matrices of the older layouts are gone,
      // and the matrix has to be computed on reading.
      hf.WriteInt32(2);
      hf.WriteInt32(2);
      hf.WriteInt32(0);
      hf.WriteBool(false);
      hf.WriteVector({1, 1, 1});
      hf.WriteInt32(0);
      hf.WriteVector({0, 0, 0});
      hf.WriteInt32(0);
      hf.WriteMatrix(Matrix());
      hf.WriteBool(false);
      hf.WriteBool(false);
      hf.WriteUInt32(0);
      // The rotation order is the last value of these layouts. At level 8 it still has to be read,
      // though it has no effect.
      hf.WriteInt32(order);
    };
  };
  for (const Case& c : cases) {
    // Names the layout in the output of a failed check, since all cases run through the same
    // lines.
    SCOPED_TRACE(c.name);
    Bytes s = ObjectStream(c.version, 5154, [&](HyperFile& hf) {
      hf.WriteChunkStart(110052, c.level);
      c.body(hf);
      hf.WriteChunkEnd();
    });
    RootObject list;
    ASSERT_TRUE(ReadObjects(s, list));
    ASSERT_NE(First(list), nullptr);
    c.check(*First(list));
  }
  for (int32_t level : {8, 9}) {
    Bytes s = ObjectStream(13000, 5140, [&](HyperFile& hf) {
      hf.WriteChunkStart(110052, level);
      // The x position of 1e300 is far outside the range and has to come back as 1e50.
      current(1, 1e300)(hf);
      hf.WriteChunkEnd();
    });
    RootObject list;
    ASSERT_TRUE(ReadObjects(s, list));
    BaseObject* o = First(list);
    // At level 8 the stored order 1 is passed over and the object keeps order 6; at level 9 it is
    // used.
    EXPECT_EQ(o->GetRotationOrder(), level == 8 ? 6 : 1) << level;
    EXPECT_EQ(o->GetRelativePosition(), Vector(1e50, 0, 0));
    EXPECT_EQ(o->GetLocalMatrix().v2, AnglesToMatrix({0.3, 0, 0}, o->GetRotationOrder()).v2);
  }
}

// An object whose plug-in type nobody registered must pass through loading and saving without
// loss: type, name, chunk level and raw data are kept and written again.
TEST_F(ObjectChunkTest, UnknownPluginDataIsKeptByteForByte) {
  const Bytes payload = {1, 0, 0, 0, 0x2A, 9, 8, 7, 6};
  Bytes s = ObjectStream(13000, 5154, [&](HyperFile& hf) {
    hf.WriteChunkStart(110064, 3);
    // The type inside the plug-in chunk replaces the 5154 of the enclosing object chunk.
    hf.WriteInt32(1099999);
    hf.WriteInt32(0);
    hf.WriteString(String("custom"));
    hf.WriteRawBytes(payload.data(), int64_t(payload.size()), false);
    hf.WriteChunkEnd();
  });
  RootObject list;
  ASSERT_TRUE(ReadObjects(s, list));
  BaseObject* o = First(list);
  ASSERT_NE(o, nullptr);
  EXPECT_EQ(o->GetType(), 1099999);
  EXPECT_EQ(o->GetName(), String("custom"));
  ASSERT_NE(o->GetRawBlock(), nullptr);
  // The level belongs to the kept data: without it, the plug-in could not tell later which layout
  // the bytes have.
  EXPECT_EQ(o->GetRawLevel(), 3);

  const Bytes again = WriteObjects(list);
  RootObject back;
  ASSERT_TRUE(ReadObjects(again, back));
  BaseObject* r = First(back);
  EXPECT_EQ(r->GetType(), 1099999);
  EXPECT_EQ(r->GetRawLevel(), 3);
  ASSERT_EQ(r->GetRawSize(), o->GetRawSize());
  // Each object holds its own block, so the contents are compared and not the pointers.
  EXPECT_EQ(Bytes(r->GetRawBlock(), r->GetRawBlock() + r->GetRawSize()),
            Bytes(o->GetRawBlock(), o->GetRawBlock() + o->GetRawSize()));
  EXPECT_EQ(WriteObjects(back), again);

  // Files older than 11600 do not keep such data.
  Bytes old = s;
  // 11000 is 0x2AF8, giving 0x2A and 0xF8. The two upper bytes are 0 for this version as well and
  // can stay.
  old[10] = uint8_t(11000 >> 8);
  old[11] = uint8_t(11000 & 0xFF);
  RootObject oldList;
  ASSERT_TRUE(ReadObjects(old, oldList));
  EXPECT_EQ(First(oldList)->GetRawSize(), 0);
  // Just the raw data is dropped; the object itself is still made with its plug-in type.
  EXPECT_EQ(First(oldList)->GetType(), 1099999);
}

// A nested list chunk brings its members into the same list; the list
// head's node chunk is no member; 5137 members become line splines of 5101.
TEST_F(ObjectChunkTest, ObjectListReadsNestedListsAndSkipsTheNodeChunk) {
  Bytes s = WriteStream(0, [&](HyperFile& hf) {
    hf.WriteChunkStart(110100, 0);
    // This chunk describes the list head itself. It has to be read or skipped to its end, without
    // becoming an object.
    hf.WriteChunkStart(110069, 2);
    hf.WriteInt32(4);
    for (int i = 0; i < 4; ++i) hf.WriteInt32(0);
    hf.WriteUChar(0);
    hf.WriteChunkEnd();
    // An object chunk without content is still a member of the list.
    hf.WriteChunkStart(5154, 0);
    hf.WriteChunkEnd();
    hf.WriteChunkStart(110063, 0);
    hf.WriteChunkStart(5140, 0);
    hf.WriteChunkEnd();
    hf.WriteChunkStart(5137, 0);
    hf.WriteChunkEnd();
    hf.WriteChunkEnd();
    hf.WriteChunkEnd();
  });
  RootObject list;
  // Starts at 1 so that the 0 expected below can only come from the stream.
  int32_t error = 1;
  ASSERT_TRUE(ReadObjects(s, list, &error));
  EXPECT_EQ(error, 0);
  std::vector<int32_t> types;
  for (GeListNode* n = list.GetFirst(); n; n = n->GetNext()) {
    types.push_back(static_cast<BaseObject*>(n)->GetType());
    // Members of the nested chunk must belong to the outer list too, and not to a temporary one.
    EXPECT_EQ(n->GetList(), &list);
  }
  // File order is kept across the nesting, and the last member has changed its type from 5137 to
  // 5101.
  EXPECT_EQ(types, (std::vector<int32_t>{5154, 5140, 5101}));
}

TEST_F(ObjectChunkTest, SplineObjectsWriteNoPluginChunk) {
  auto hasPluginChunk = [](int32_t type) {
    BaseObject o(type);
    // A directly constructed object is given its stored type here, since none was read from a
    // file.
    o.SetStoredType(type);
    Bytes s = WriteStream(0, [&](HyperFile& hf) { o.Write(&hf); });
    // Chunk start tag 1 followed by id 110064 (0x0001ADF0) big-endian.
    const Bytes needle = {1, 0x00, 0x01, 0xAD, 0xF0};
    return std::search(s.begin(), s.end(), needle.begin(), needle.end()) != s.end();
  };
  EXPECT_FALSE(hasPluginChunk(5101));
  // The second type is the counterpart: it proves that the search pattern does find the chunk when
  // there is one.
  EXPECT_TRUE(hasPluginChunk(5140));
}

TEST_F(ObjectChunkTest, ChecksumIsTheStandardCrc32) {
  const char* text = "123456789";
  // CrcUpdate works on the raw register: the caller starts with all bits set and inverts the
  // result. 0xCBF43926 is the published check value for these nine digits.
  EXPECT_EQ(~CrcUpdate(~0u, text, 9), 0xCBF43926u);
  // Feeding 4 bytes and then 5 must equal feeding all 9, so data can be summed up piece by piece.
  EXPECT_EQ(CrcUpdate(CrcUpdate(~0u, text, 4), text + 4, 5), CrcUpdate(~0u, text, 9));
  BaseObject o(5140);
  EXPECT_EQ(o.ComputeGeometryChecksum(), 0);
  // The bytes are not looked at. The write is there for the object's state, from which the change
  // to its container then has to be noticed.
  Bytes s = WriteStream(0, [&](HyperFile& hf) { o.Write(&hf); });
  EXPECT_FALSE(o.IsGeometryDirty());
  o.GetDataContainer()->SetInt32(1020800, 5);
  EXPECT_TRUE(o.IsGeometryDirty());
}

// Objects take their child lists from the application's object-list hook,
// at construction and when a stored child list finds none: a hook that
// refuses leaves a stored child list unread, with the stream's memory error.
TEST_F(ObjectChunkTest, ChildListsComeFromTheApplicationsObjectListHook) {
  RootObject written;
  BaseObject* parent = AllocListElementByType(5140);
  BaseObject* child = AllocListElementByType(5140);
  ASSERT_NE(parent, nullptr);
  ASSERT_NE(child, nullptr);
  parent->GetChildList()->InsertLast(child);
  written.InsertLast(parent);
  // Written before the hook is replaced, so building these objects does not count among the
  // requests below.
  const Bytes bytes = WriteObjects(written);

  // The hook captures nothing, so its counters are static. For `granted`, -1 means every request
  // is met, 0 that each is refused, and a positive number is used up one by one.
  static int32_t granted = 0, asked = 0;
  // Starts from the hooks in force, so that all others stay as they are.
  AppHooks hooks = GetAppHooks();
  hooks.allocRootObject = []() -> RootList2D* {
    ++asked;
    if (granted == 0) return nullptr;
    if (granted > 0) --granted;
    return new RootObject();
  };
  SetAppHooks(hooks);
  for (int32_t grant : {-1, 0}) {
    granted = grant;
    asked = 0;
    // Constructed directly and not through the hook, so this list does not count as a request.
    RootObject list;
    int32_t error = 0;
    const bool read = ReadObjects(bytes, list, &error);
    // One list asked for at each object's construction; the refused parent
    // asks once more for the child list it finds stored.
    EXPECT_EQ(asked, 2) << grant;
    BaseObject* back = First(list);
    if (grant != 0) {
      EXPECT_TRUE(read);
      EXPECT_EQ(error, 0);
      ASSERT_NE(back, nullptr);
      ASSERT_NE(back->GetChildList(), nullptr);
      // The list that came from the hook has to be tied to its object, otherwise the child could
      // not find its parent.
      EXPECT_EQ(back->GetChildList()->GetOwner(), back);
      ASSERT_NE(back->GetDown(), nullptr);
      EXPECT_EQ(back->GetDown()->GetUp(), back);
    } else {
      EXPECT_FALSE(read);
      EXPECT_NE(error, 0);
      // The object whose child list could not be read is not left in the list half filled.
      EXPECT_EQ(back, nullptr);
    }
  }
}

TEST_F(ObjectChunkTest, ShortTransformChunksFailWithTheStreamError) {
  Bytes s = ObjectStream(13000, 5140, [&](HyperFile& hf) {
    // The chunk claims level 10 but holds a position and nothing of what has to follow it.
    hf.WriteChunkStart(110052, 10);
    hf.WriteVector({4, 5, 6});
    hf.WriteChunkEnd();
  });
  // With 0 bytes cut the stream is whole and just the chunk is too short; with 10 the stream
  // itself breaks off as well. Both have to end with an error.
  for (size_t cut : {size_t(0), size_t(10)}) {
    Bytes bytes(s.begin(), s.end() - cut);
    RootObject list;
    int32_t error = 0;
    EXPECT_FALSE(ReadObjects(bytes, list, &error)) << cut;
    EXPECT_NE(error, 0) << cut;
    // The position alone could be read, but an object with an incomplete transform must not appear
    // in the list.
    EXPECT_EQ(First(list), nullptr) << cut;
  }
}

}  // namespace
