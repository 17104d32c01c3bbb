// List nodes, root lists, scene elements, tags, plug-in nodes, settings,
// user parameters and link entries, with their stored forms.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <typeinfo>

#include "TestSupport.h"
#include "tessera/Animation.h"
#include "tessera/BaseList2D.h"
#include "DebugStopCount.h"
#include "tessera/PluginNode.h"
#include "tessera/Takes.h"

using namespace Tessera;
using tessera_test::Body;
using tessera_test::Bytes;
using tessera_test::Concat;
using tessera_test::DeterministicIds;
using tessera_test::FailingAllocator;
using tessera_test::Header0;
using tessera_test::ReadStream;
using tessera_test::WriteStream;

namespace {

// A list of plain elements, as documents keep them.
class ElementList : public RootList2D {
 public:
  // The base class gets the chunk first and returns true when it has dealt with it. Any other
  // chunk is taken for a member: its id becomes the type of a new plain element, which is handed
  // to ReadMember and not touched again here.
  bool Read(HyperFile* hf, int32_t id, int32_t level) override {
    if (RootList2D::Read(hf, id, level)) return true;
    auto* e = new BaseList2D(id);
    return ReadMember(hf, e, true);
  }
  bool Write(HyperFile* hf) override { return WriteMembers(hf, false); }
};

// The result of Write is dropped, so a failed write shows only in the bytes a test compares or
// reads back.
Bytes WriteList(RootList2D& list) {
  return WriteStream(kIdentDocument, [&](HyperFile& hf) { list.Write(&hf); });
}

// Reads a list written by WriteList into `list`.
bool ReadList(const Bytes& bytes, RootList2D& list) {
  // Read expects the list's own chunk to be open already, so the start tag and the ids are taken
  // from the stream here and passed on. Success needs both a true result and a file without an
  // error.
  ReadStream in(bytes, kIdentDocument);
  if (!in.opened) return false;
  uint8_t tag;
  int32_t id, level;
  if (!in.hf.ReadChunkStart(&tag) || !in.hf.ReadChunkIds(&id, &level)) return false;
  return list.Read(&in.hf, id, level) && in.hf.GetError() == 0;
}

class ElementTest : public DeterministicIds {};

TEST_F(ElementTest, NavigationAndBits) {
  ElementList list;
  auto* a = new BaseList2D(1);
  auto* b = new BaseList2D(2);
  list.InsertLast(a);
  list.InsertLast(b);
  EXPECT_EQ(a->GetNext(), b);
  EXPECT_EQ(b->GetNext(), nullptr);
  EXPECT_EQ(a->GetPrevious(), nullptr);
  auto* c = new BaseList2D(3);
  // The order is now a, c, b. The static call finds the list through b, so c must report that list
  // as its own.
  GeListNode::InsertBefore(c, b);
  EXPECT_EQ(a->GetNext(), c);
  EXPECT_EQ(c->GetList(), &list);
  // ChangeBit returns whether the bit changed, not its new value. Mode 1 sets, so the second call
  // has nothing to do and answers false; mode 3 toggles, so the set bit 5 ends up clear.
  EXPECT_TRUE(a->ChangeBit(5, 1));
  EXPECT_FALSE(a->ChangeBit(5, 1));
  EXPECT_TRUE(a->ChangeBit(5, 3));
  EXPECT_FALSE(a->GetBit(5));
  EXPECT_FALSE(a->ChangeBit(5, 0x12));  // the high nibble is ignored: mode 2 on a clear bit
  // Bit 40 is bit 8 of word 1. The negative number -2 asks whether word 1 has a bit set, so it
  // follows bit 40 as that is set and then cleared by mode 2.
  a->ChangeBit(40, 1);
  EXPECT_TRUE(a->GetBit(-2));
  a->ChangeBit(40, 2);
  EXPECT_FALSE(a->GetBit(-2));
  // Every bit from 96 on is in word 3 at its number mod 32: 130 and 98 are
  // one bit.
  EXPECT_TRUE(a->ChangeBit(130, 1));
  // 130 = 4 * 32 + 2 and 98 = 3 * 32 + 2, so both name bit 2 of word 3, and -4 is the question for
  // that whole word. Clearing through 98 therefore clears 130 as well.
  EXPECT_TRUE(a->GetBit(130));
  EXPECT_TRUE(a->GetBit(98));
  EXPECT_TRUE(a->GetBit(-4));
  EXPECT_TRUE(a->ChangeBit(98, 2));
  EXPECT_FALSE(a->GetBit(130));
  EXPECT_FALSE(a->GetBit(-4));
  // The four words answer to -1 down to -4, so -5 has no word: it reads as false and raises a
  // debug stop. The count is taken beforehand because only its growth matters, whatever it stood
  // at before.
  const int64_t stops = tessera_test::DebugStopCount();
  EXPECT_FALSE(a->GetBit(-5));
  EXPECT_GT(tessera_test::DebugStopCount(), stops);
  // Once unlinked, a no longer belongs to the list, so the test deletes it itself. c and b remain
  // members, and c moves up to be the first.
  a->Remove();
  EXPECT_EQ(list.GetFirst(), c);
  delete a;
}

TEST_F(ElementTest, ListInsertionNextToAReference) {
  ElementList list, other;
  auto* a = new BaseList2D(1);
  auto* b = new BaseList2D(2);
  ASSERT_TRUE(list.InsertLast(a));
  ASSERT_TRUE(list.InsertAfter(b, a));
  EXPECT_EQ(a->GetNext(), b);
  auto* c = new BaseList2D(3);
  ASSERT_TRUE(list.InsertBefore(c, b));
  EXPECT_EQ(a->GetNext(), c);
  EXPECT_EQ(c->GetNext(), b);
  // A reference from another list: the node goes to the front of this list
  // and the other list is left as it was.
  auto* foreign = new BaseList2D(4);
  ASSERT_TRUE(other.InsertLast(foreign));
  auto* d = new BaseList2D(5);
  auto* e = new BaseList2D(6);
  // The list holds a, c, b. Inserting d beside a foreign node gives d, a, c, b, and then e gives
  // e, d, a, c, b. InsertBefore and InsertAfter act alike here, as the foreign position means
  // nothing in this list.
  ASSERT_TRUE(list.InsertBefore(d, foreign));
  ASSERT_TRUE(list.InsertAfter(e, foreign));
  EXPECT_EQ(list.GetFirst(), e);
  EXPECT_EQ(e->GetNext(), d);
  EXPECT_EQ(d->GetNext(), a);
  EXPECT_EQ(d->GetList(), &list);
  EXPECT_EQ(e->GetList(), &list);
  EXPECT_EQ(other.GetFirst(), foreign);
  EXPECT_EQ(foreign->GetNext(), nullptr);
  EXPECT_EQ(foreign->GetPrevious(), nullptr);
}

TEST_F(ElementTest, NodeChunkKeepsFourBitWords) {
  Bytes s = Concat(Header0(), Bytes{0x0F, 0, 0, 0, 6, 0x0F, 0, 0, 0, 1, 0x0F, 0, 0, 0, 2, 0x0F, 0, 0, 0, 3,
                                    0x0F, 0, 0, 0, 4, 0x0F, 0, 0, 0, 5, 0x0F, 0, 0, 0, 6, 0x0C, 0, 2});
  ReadStream in(s);
  BaseList2D e(1);
  // The chunk announces six words, holding 1 to 6. The node keeps the first four, so word 3 is 4,
  // but it must still read past 5 and 6 or the value behind them would be read from the wrong
  // place and set an error.
  ASSERT_TRUE(e.Read(&in.hf, 110069, 2));
  EXPECT_EQ(e.GetBitWord(0), 1u);
  EXPECT_EQ(e.GetBitWord(3), 4u);
  EXPECT_EQ(in.hf.GetError(), 0);
}

TEST_F(ElementTest, ElementOperationsFollowTheListNodesSlots) {
  // The four operations must take the virtual slots straight after GetRealType, in this order.
  // Adding a virtual function behind GetRealType in the list node, or between these four, shifts
  // the slots and breaks callers that rely on the layout.
  const std::ptrdiff_t last = tessera_test::SlotOf(&GeListNode::GetRealType);
  EXPECT_EQ(tessera_test::SlotOf(&BaseList2D::Remove), last + 1);
  EXPECT_EQ(tessera_test::SlotOf(&BaseList2D::NodeDataCheck), last + 2);
  EXPECT_EQ(tessera_test::SlotOf(&BaseList2D::RedirectParameter), last + 3);
  EXPECT_EQ(tessera_test::SlotOf(&BaseList2D::GetLinkCache), last + 4);
}

TEST_F(ElementTest, ElementRoundTripKeepsItsData) {
  ElementList list, layers;
  auto* layer = new BaseList2D(100004801);
  layers.InsertLast(layer);
  auto* e = new BaseList2D(5100);
  list.InsertLast(e);
  e->SetName(String("Cube"));
  e->SetAllFlags(0x10000000);
  e->GetDataContainer()->SetFloat(903, 12.5);
  // The link goes to an element of a different list, which is why both lists have to be stored
  // together further down.
  e->SetLayer(layer);
  ASSERT_TRUE(e->AddUniqueID(310003000, "id-7", 4));
  ASSERT_TRUE(e->SetParamState(ParamPath(903), 4));
  BaseContainer desc;
  UserParams::InitDescription(&desc, 19, String("Scale"));
  // Add fills this path with the place it chose for the new parameter. The same path must find the
  // parameter again in the element read back.
  ParamPath userPath;
  ASSERT_TRUE(UserParams::Add(e->GetUserParameters(), &userPath, desc));

  // The layer and the element go into one stream, so the link joins up.
  Bytes s = WriteStream(kIdentDocument, [&](HyperFile& hf) {
    // The element is written ahead of its layer, so on reading its link comes before the element
    // it points to. The link can only be checked after both lists are read.
    list.Write(&hf);
    layers.Write(&hf);
  });
  ReadStream in(s, kIdentDocument);
  ElementList readList, readLayers;
  // The lists share one stream and have to be read in the order they were written. Each pass opens
  // one list chunk and lets that list read its content.
  for (RootList2D* l : {static_cast<RootList2D*>(&readList), static_cast<RootList2D*>(&readLayers)}) {
    uint8_t tag;
    int32_t id, level;
    ASSERT_TRUE(in.hf.ReadChunkStart(&tag) && in.hf.ReadChunkIds(&id, &level));
    ASSERT_TRUE(l->Read(&in.hf, id, level));
  }
  ASSERT_EQ(in.hf.GetError(), 0);
  auto* r = static_cast<BaseList2D*>(readList.GetFirst());
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->GetType(), 5100);
  EXPECT_EQ(r->GetName(), String("Cube"));
  EXPECT_EQ(r->GetAllFlags(), 0x10000000);
  EXPECT_EQ(r->GetDataContainer()->GetFloat(903), 12.5);
  EXPECT_EQ(r->GetLayer(), readLayers.GetFirst());
  // The 16 bytes of the GUID are stored with the element, so reading gives the same identity,
  // unlike a plain CopyTo, which leaves the copy with a different one.
  EXPECT_EQ(std::memcmp(r->GetGUID(), e->GetGUID(), 16), 0);
  const uint8_t* data = nullptr;
  int64_t length = 0;
  ASSERT_TRUE(r->FindUniqueID(310003000, &data, &length));
  // The length is checked before the bytes, as the stored data is a plain block with no terminator
  // to rely on.
  EXPECT_EQ(length, 4);
  EXPECT_EQ(std::memcmp(data, "id-7", 4), 0);
  EXPECT_EQ(r->GetParamState(ParamPath(903), 0), 4);
  BaseContainer* back = UserParams::Get(r->GetUserParameters(), userPath);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->GetString(1), String("Scale"));

  // Writing what was read gives the same bytes again.
  Bytes again = WriteStream(kIdentDocument, [&](HyperFile& hf) {
    readList.Write(&hf);
    readLayers.Write(&hf);
  });
  EXPECT_EQ(again, s);
}

TEST_F(ElementTest, OldFilesRestoreOnlyTheFlags) {
  BaseList2D e(1);
  e.SetAllFlags(7);
  e.SetName(String("named"));
  Bytes s = WriteStream(0, [&](HyperFile& hf) { e.WriteChunk(&hf, 1); });
  // Overwrites the version in the stored header, high byte first: 0x1B * 256 + 0x58 = 6912 + 88 =
  // 7000. The chunk behind it keeps its present form; only the version tells the reader to treat
  // it as old.
  s[8] = 0;
  s[9] = 0;
  s[10] = 0x1B;  // version 7000
  s[11] = 0x58;
  ReadStream in(s);
  BaseList2D r(1);
  ASSERT_TRUE(r.ReadNodeChunks(&in.hf, true));
  // The name was written too, but at this version the reader takes the flags alone, so the name
  // stays empty.
  EXPECT_EQ(r.GetAllFlags(), 7);
  EXPECT_EQ(r.GetName().GetLength(), 0);
}

TEST_F(ElementTest, UniqueIds) {
  BaseList2D e(1);
  uint8_t sixteen[16] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9, 9};
  // This id accepts exactly 16 bytes, so 15 are refused and nothing is added. The ids used below
  // take data of other lengths.
  EXPECT_FALSE(e.AddUniqueID(200000219, sixteen, 15));
  EXPECT_TRUE(e.AddUniqueID(200000219, sixteen, 16));
  const uint8_t* data = nullptr;
  int64_t length = 0;
  ASSERT_TRUE(e.FindUniqueID(200000219, &data, &length));
  EXPECT_EQ(std::memcmp(data, sixteen, 16), 0);
  EXPECT_EQ(e.GetUniqueIDCount(), 1);
  EXPECT_FALSE(e.FindUniqueID(7, &data, &length));
  e.AddUniqueID(7, "a", 1);
  e.AddUniqueID(3, "bb", 2);
  e.AddUniqueID(5, "ccc", 3);
  // Adding under an id that is already there replaces its data: 200000219, 7, 3 and 5 make four
  // entries, and id 3 now holds the four bytes \"dddd\" instead of \"bb\".
  e.AddUniqueID(3, "dddd", 4);
  EXPECT_EQ(e.GetUniqueIDCount(), 4);
  ASSERT_TRUE(e.FindUniqueID(3, &data, &length));
  EXPECT_EQ(length, 4);
  EXPECT_EQ(std::memcmp(data, "dddd", 4), 0);
  int32_t appId = 0;
  // Index 0 is the id added first, although 3, 5 and 7 are smaller, so the index does not run by
  // ascending id.
  ASSERT_TRUE(e.GetUniqueIDIndex(0, &appId, &data, &length));
  EXPECT_EQ(appId, 200000219);
}

TEST_F(ElementTest, CopyFlagsChooseWhatIsCopied) {
  BaseList2D src(1), dst(1);
  src.SetAllFlags(3);
  src.SetName(String("src"));
  src.AppendShader(new BaseShader());
  src.AppendTrack(CTrack::CreateForParam(&src, ParamPath(903), String("t")));
  // With no flags set, the flags, shaders and tracks are all copied. The copied track must name
  // dst as its owner, since one still pointing at src would act on the wrong element. The GUID is
  // left different, so the two elements can be told apart.
  ASSERT_TRUE(src.CopyTo(&dst, 0, nullptr));
  EXPECT_EQ(dst.GetAllFlags(), 3);
  EXPECT_NE(dst.GetFirstShader(), nullptr);
  EXPECT_NE(dst.GetFirstTrack(), nullptr);
  EXPECT_EQ(dst.GetFirstTrack()->GetOwner(), &dst);
  EXPECT_NE(std::memcmp(dst.GetGUID(), src.GetGUID(), 16), 0);
  BaseList2D keep(1);
  keep.SetAllFlags(8);
  // The two keep flags work in opposite directions. kCopyKeepGuid gives the copy the source's
  // GUID, while kCopyKeepFlags leaves the destination its own flags, 8 and not 3. The other two
  // leave shaders and tracks out.
  ASSERT_TRUE(src.CopyTo(&keep, kCopyKeepGuid | kCopyKeepFlags | kCopyNoTracks | kCopyNoLists, nullptr));
  EXPECT_EQ(keep.GetAllFlags(), 8);
  EXPECT_EQ(keep.GetFirstShader(), nullptr);
  EXPECT_EQ(keep.GetFirstTrack(), nullptr);
  EXPECT_EQ(std::memcmp(keep.GetGUID(), src.GetGUID(), 16), 0);
}

TEST_F(ElementTest, TracksSortAndFind) {
  BaseList2D e(1);
  CTrack* rot = CTrack::CreateForParam(&e, ParamPath(905), String());
  CTrack* pos = CTrack::CreateForParam(&e, ParamPath(904), String());
  // This track drives one component of the vector parameter 903: the first level names the vector
  // with data type 23, the second the component 1000.
  CTrack* sub = CTrack::CreateForParam(&e, ParamPath(ParamLevel{903, 23, 0}, ParamLevel{1000, 19, 0}), String());
  // The tracks go in as 905, 904, 903 and must come out in ascending order of their first level,
  // so each insertion here ends up at the front.
  e.InsertTrackSorted(rot);
  e.InsertTrackSorted(pos);
  e.InsertTrackSorted(sub);
  EXPECT_EQ(e.GetFirstTrack(), sub);
  EXPECT_EQ(sub->GetNext(), pos);  // not an object: 904 before 905
  // A path of one level also finds a track whose own path goes deeper: 903 matches the track of
  // 903 and 1000.
  EXPECT_EQ(e.FindTrack(ParamPath(903)), sub);
  EXPECT_EQ(e.FindTrack(ParamPath(0)), nullptr);
  CTrack *x = nullptr, *y = nullptr, *z = nullptr;
  // One component is enough for success; those without a track come back null, so callers must
  // test each pointer. The path has to carry the vector's data type: 903 without type 23 is
  // refused below.
  ASSERT_TRUE(e.FindVectorComponentTracks(ParamPath(ParamLevel{903, 23, 0}), &x, &y, &z));
  EXPECT_EQ(x, sub);
  EXPECT_EQ(y, nullptr);
  EXPECT_FALSE(e.FindVectorComponentTracks(ParamPath(903), &x, &y, &z));
}

TEST_F(ElementTest, TrackListsAcceptTheirChunksOnly) {
  // Chunks 5350, 5351 and 5353 inside a track list chunk: 5351 is skipped.
  BaseList2D owner(1);
  CTrack* t1 = CTrack::CreateForParam(&owner, ParamPath(903), String());
  // The parameter id decides the class of track: 1029124 makes a plug-in track that reports this
  // id as its type, where 903 makes an ordinary one.
  CTrack* t2 = CTrack::CreateForParam(&owner, ParamPath(1029124), String());
  ASSERT_EQ(t2->GetClassType(), kTypePluginTrack);
  owner.AppendTrack(t1);
  owner.AppendTrack(t2);
  Bytes s = WriteStream(0, [&](HyperFile& hf) {
    hf.WriteChunkStart(110100, 0);
    // The chunk to be skipped comes first and has content of its own. If the reader passed over
    // less than the whole chunk, the two tracks behind it would be misread.
    hf.WriteChunkStart(5351, 0);
    hf.WriteInt32(1);
    hf.WriteChunkEnd();
    hf.WriteChunkStart(5350, 0);
    t1->Write(&hf);
    hf.WriteChunkEnd();
    hf.WriteChunkStart(5353, 0);
    t2->Write(&hf);
    hf.WriteChunkEnd();
    hf.WriteChunkEnd();
  });
  ReadStream in(s);
  BaseList2D reader(1);
  uint8_t tag;
  int32_t id, level;
  ASSERT_TRUE(in.hf.ReadChunkStart(&tag) && in.hf.ReadChunkIds(&id, &level));
  ASSERT_TRUE(reader.GetTrackList()->Read(&in.hf, id, level));
  auto* first = static_cast<CTrack*>(reader.GetTrackList()->GetFirst());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->GetClassType(), kTypeTrack);
  // The tracks belonged to owner when written. On reading, the list has to give them the element
  // it sits in.
  EXPECT_EQ(first->GetOwner(), &reader);
  auto* second = static_cast<CTrack*>(first->GetNext());
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetClassType(), kTypePluginTrack);
  EXPECT_EQ(second->GetType(), 1029124);
  EXPECT_EQ(second->GetNext(), nullptr);
}

TEST_F(ElementTest, EmptyShaderListStillWritesItsListChunk) {
  RootShader shaders;
  Bytes s = WriteStream(0, [&](HyperFile& hf) { shaders.Write(&hf); });
  // The ten bytes are a chunk start, the id 110100 as 0x0001AE14, level 0 and the chunk end. An
  // empty tag list, by contrast, writes no chunk at all.
  EXPECT_EQ(Body(s), (Bytes{1, 0, 0x01, 0xAE, 0x14, 0, 0, 0, 0, 2}));
}

// ---------------------------------------------------------------------------
// Tags

TEST_F(ElementTest, TagFactory) {
  // An id without a built-in tag still gives a tag: its real type is the general plug-in tag 5691,
  // while GetType keeps the id asked for.
  BaseTag* plugin = AllocTag(5678);
  ASSERT_NE(plugin, nullptr);
  EXPECT_EQ(plugin->GetRealType(), 5691);
  EXPECT_EQ(plugin->GetType(), 5678);
  EXPECT_TRUE(plugin->IsInstanceOf(5691));
  EXPECT_TRUE(plugin->IsInstanceOf(5694));
  BaseTag* fixed = AllocTag(5676);
  EXPECT_EQ(fixed->GetType(), 5676);
  // A built-in tag comes with its defaults filled in, including a link entry under 1001 that
  // exists before anything is linked.
  EXPECT_EQ(fixed->GetDataContainer()->GetInt32(1003), 1);
  EXPECT_EQ(fixed->GetDataContainer()->GetData(1001).GetType(), kDataLink);
  // Free takes the pointer by reference and sets it to null, so the caller is not left holding a
  // deleted tag.
  BaseTag::Free(plugin);
  BaseTag::Free(fixed);
  EXPECT_EQ(plugin, nullptr);
}

TEST_F(ElementTest, ObjectNodeDataByType) {
  bool handled = false;
  NodeData* plain = AllocObjectNodeData(5140, &handled, nullptr);
  EXPECT_TRUE(handled);
  ASSERT_NE(plain, nullptr);
  DeleteObj(plain);
  // Null alone does not say why there is no data. The handled flag tells an unknown type, false
  // here, from a known type whose data could not be made, as in the loop below.
  EXPECT_EQ(AllocObjectNodeData(4242, &handled, nullptr), nullptr);
  EXPECT_FALSE(handled);
  // Types with data classes of their own come from the application.
  AppHooks h;
  // The hook answers in two ways: the flag says whether it knows the type, the result is the new
  // data. It knows only 5102, so other types have to be settled elsewhere.
  h.createObjectData = [](int32_t type, bool& known, BaseList2D*) -> NodeData* {
    known = type == 5102;
    return known ? new NodeData() : nullptr;
  };
  SetAppHooks(h);
  NodeData* light = AllocObjectNodeData(5102, &handled, nullptr);
  EXPECT_TRUE(handled);
  EXPECT_NE(light, nullptr);
  DeleteObj(light);
  // Point and polygon objects are the library's own rows: without memory
  // for their node data they answer null, still handled.
  for (int32_t type : {5100, 5101, 5108, 5137}) {
    // Installed with 0, the allocator fails from the first request. The flag is reset so that a
    // true comes from this call, and the allocator is removed before the expectations, which may
    // need memory themselves.
    FailingAllocator::Install(0);
    handled = false;
    NodeData* none = AllocObjectNodeData(type, &handled, nullptr);
    FailingAllocator::Remove();
    EXPECT_EQ(none, nullptr) << type;
    EXPECT_TRUE(handled) << type;
  }
  // Take folders and override groups are the library's own rows, whatever
  // the application's factory knows; the library's default factory leaves
  // them to those rows.
  for (int32_t type : {TakeIds::kFolder, TakeIds::kGroup}) {
    NodeData* own = AllocObjectNodeData(type, &handled, nullptr);
    EXPECT_TRUE(handled) << type;
    EXPECT_TRUE(type == TakeIds::kFolder ? dynamic_cast<TakeFolderData*>(own) != nullptr
                                         : dynamic_cast<OverrideGroupData*>(own) != nullptr)
        << type;
    DeleteObj(own);
    // Starts as true so that the false expected below must have been written by the call.
    bool known = true;
    EXPECT_EQ(LibraryObjectNodeData(type, known, nullptr), nullptr) << type;
    EXPECT_FALSE(known) << type;
  }
  // Made as plug-in nodes they carry plain node data.
  for (int32_t type : {TakeIds::kFolder, TakeIds::kGroup, 465001514}) {
    bool known = false;
    NodeData* plain = CreateNodeDataById(type, &known);
    ASSERT_NE(plain, nullptr) << type;
    // Compares the exact class. A dynamic_cast to NodeData would also succeed for the folder and
    // group classes, which are just what must not come back here.
    EXPECT_EQ(typeid(*plain), typeid(NodeData)) << type;
    DeleteObj(plain);
  }
}

// A plug-in tag whose id no node data is known for: its content travels
// through as raw bytes.
TEST_F(ElementTest, UnknownPluginTagsAreKeptByteForByte) {
  // The stream is built by hand: a list chunk, a plug-in tag chunk and in it 110064 at level 3.
  // Id, index and name come first and are understood by the tag. The float and the nested chunk
  // after them are the content that nothing here can interpret.
  Bytes tagStream = WriteStream(kIdentDocument, [](HyperFile& hf) {
    hf.WriteChunkStart(110100, 0);
    hf.WriteChunkStart(5691, 0);
    hf.WriteChunkStart(110064, 3);
    hf.WriteInt32(7777777);
    hf.WriteInt32(0);
    hf.WriteString(String("Custom"));
    hf.WriteFloat(0.5);
    hf.WriteChunkStart(12, 1);
    hf.WriteString(String("nested"));
    hf.WriteChunkEnd();
    hf.WriteChunkEnd();
    hf.WriteChunkEnd();
    hf.WriteChunkEnd();
  });
  BaseList2D owner(5100);
  RootTag tags(&owner);
  ASSERT_TRUE(ReadList(tagStream, tags));
  auto* tag = static_cast<BaseTag*>(tags.GetFirst());
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->GetType(), 7777777);
  // The tag list was given the owning element when it was made, and passes it on to the tags it
  // reads.
  EXPECT_EQ(tag->GetOwningObject(), &owner);
  EXPECT_EQ(tag->GetName(), String("Custom"));
  EXPECT_GT(tag->GetRawSize(), 0);

  Bytes written = WriteList(tags);
  // The tag chunk 110064 holds the same content, at the same level.
  ReadStream in(written, kIdentDocument);
  RootTag again(&owner);
  uint8_t t;
  int32_t id, level;
  ASSERT_TRUE(in.hf.ReadChunkStart(&t) && in.hf.ReadChunkIds(&id, &level));
  ASSERT_TRUE(again.Read(&in.hf, id, level));
  auto* tag2 = static_cast<BaseTag*>(again.GetFirst());
  ASSERT_NE(tag2, nullptr);
  // The sizes must agree before the memory is compared, or the comparison could run past the
  // shorter block.
  ASSERT_EQ(tag2->GetRawSize(), tag->GetRawSize());
  EXPECT_EQ(std::memcmp(tag2->GetRawBlock(), tag->GetRawBlock(), size_t(tag->GetRawSize())), 0);
  // The level is kept with the raw bytes because it tells a later reader which form the content
  // has. Writing it back as another level would make the same bytes mean something else.
  EXPECT_EQ(tag2->GetRawLevel(), 3);
  EXPECT_EQ(WriteList(again), written);

  BaseTag* clone = static_cast<BaseTag*>(tag->GetClone(0, nullptr));
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetRawSize(), tag->GetRawSize());
  BaseTag::Free(clone);
  BaseTag* other = AllocTag(5612);
  // The raw content belongs to id 7777777, so copying into a tag of type 5612 is refused.
  EXPECT_FALSE(tag->CopyTo(other, 0, nullptr));
  BaseTag::Free(other);
}

TEST_F(ElementTest, ElementWithoutTagsWritesNoTagChunk) {
  RootTag tags(nullptr);
  Bytes s = WriteList(tags);
  // The 13 bytes are the file header alone.
  EXPECT_EQ(s.size(), 13u);
}

// ---------------------------------------------------------------------------
// Plug-in nodes and settings

// Node data of a test id whose Init writes a default into the node.
class DefaultingData : public NodeData {
 public:
  static constexpr int32_t kId = 909090;
  static constexpr int32_t kQuietId = 909091;  // the same data without a default
  explicit DefaultingData(bool writesDefault = true) : writesDefault_(writesDefault) {}
  bool Init(BaseList2D* node) override {
    // Uses the container id that PluginNodeStream stores as 222, so a test can see whether the
    // default 111 or the stored value is left.
    if (writesDefault_) node->GetDataContainer()->SetInt32(1, 111);
    return true;
  }
  bool Write(HyperFile* hf) override { return hf->WriteInt32(value); }
  bool ReadData(HyperFile* hf, int32_t, int32_t) override { return hf->ReadInt32(&value); }
  bool CopyTo(PrivateChunk* dest, int32_t, TransArray*) override {
    // The cast is unchecked: it relies on the destination having been made under one of the two
    // test ids.
    static_cast<DefaultingData*>(dest)->value = value;
    return true;
  }
  int32_t value = 0;

 private:
  bool writesDefault_;
};

void RegisterTestData() {
  // Each test that needs the ids calls this for itself, so registering the same id more than once
  // in a run has to work.
  RegisterNodeDataFactory(DefaultingData::kId, [](int32_t) -> NodeData* { return new DefaultingData(); });
  RegisterNodeDataFactory(DefaultingData::kQuietId, [](int32_t) -> NodeData* { return new DefaultingData(false); });
}

// Writes the body of a plug-in node with three entries. The first two have the indexes 0 and 1;
// index2 places the third, so 2 continues the row and 5 leaves a gap.
Bytes PluginNodeStream(int32_t index2) {
  return WriteStream(kIdentDocument, [&](HyperFile& hf) {
    // The parameters stand ahead of the entries, so 222 is already read when the first entry's
    // data is made and initialised. That Init must not be allowed to replace it.
    hf.WriteChunkStart(110050, 1);  // the element chunk with a stored parameter
    hf.WriteInt32(0);
    hf.WriteInt32(0);
    BaseContainer c;
    c.SetInt32(1, 222);
    hf.WriteContainer(c);
    hf.WriteUChar(0);
    hf.WriteString(String("node"));
    hf.WriteInt32(0);
    hf.WriteChunkEnd();
    auto entry = [&](int32_t id, int32_t index, int32_t level, int32_t payload) {
      hf.WriteChunkStart(110064, level);
      hf.WriteInt32(id);
      hf.WriteInt32(index);
      hf.WriteString(String());
      hf.WriteInt32(payload);
      hf.WriteChunkEnd();
    };
    entry(DefaultingData::kId, 0, 0, 5);
    // No factory knows this id. The entry has a level of its own, 4, so that a test can see it
    // survive.
    entry(8888888, 1, 4, 6);
    entry(DefaultingData::kQuietId, index2, 0, 7);
    // This end has no start in the stream; it closes the node's body and is where the run of
    // entries stops.
    hf.WriteChunkEnd();
  });
}

TEST_F(ElementTest, PluginNodeEntriesAndRawBytes) {
  RegisterTestData();
  Bytes s = PluginNodeStream(2);
  ReadStream in(s, kIdentDocument);
  PluginNode node;
  ASSERT_TRUE(node.ReadChunks(&in.hf, true));
  ASSERT_EQ(node.GetEntryCount(), 3);
  EXPECT_EQ(node.GetDataContainer()->GetInt32(1), 222);  // stored values win over Init
  EXPECT_EQ(static_cast<DefaultingData*>(node.GetEntry(0)->data)->value, 5);
  // An entry without node data still counts and holds its index. Its content waits in raw, with
  // size and level beside it, so code that walks the entries must allow for null data.
  EXPECT_EQ(node.GetEntry(1)->data, nullptr);
  EXPECT_EQ(node.GetEntry(1)->rawLevel, 4);
  EXPECT_GT(node.GetEntry(1)->rawSize, 0);

  Bytes written = WriteStream(kIdentDocument, [&](HyperFile& hf) { node.WriteChunk(&hf, kTypePluginNode); });
  ReadStream in2(written, kIdentDocument);
  PluginNode again;
  ASSERT_TRUE(again.ReadNodeChunks(&in2.hf, true));
  ASSERT_EQ(again.GetEntryCount(), 3);
  ASSERT_EQ(again.GetEntry(1)->rawSize, node.GetEntry(1)->rawSize);
  EXPECT_EQ(std::memcmp(again.GetEntry(1)->raw, node.GetEntry(1)->raw, size_t(node.GetEntry(1)->rawSize)), 0);
  EXPECT_EQ(again.GetEntry(1)->rawLevel, 4);

  PluginNode copy;
  // The value 7 in the last entry gets across through the data's own CopyTo, so the copy must have
  // made data of the same kind first.
  ASSERT_TRUE(node.CopyTo(&copy, 0, nullptr));
  ASSERT_EQ(copy.GetEntryCount(), 3);
  EXPECT_EQ(static_cast<DefaultingData*>(copy.GetEntry(2)->data)->value, 7);
  PluginNode kept;
  // With this flag the destination keeps the entries it has. A new node has none, so the count
  // stays 0.
  ASSERT_TRUE(node.CopyTo(&kept, kCopyKeepEntries, nullptr));
  EXPECT_EQ(kept.GetEntryCount(), 0);
}

TEST_F(ElementTest, AnEmptyUnknownEntryKeepsItsPlace) {
  RegisterTestData();
  Bytes s = WriteStream(kIdentDocument, [&](HyperFile& hf) {
    auto entry = [&](int32_t id, int32_t index, int32_t level, bool payload) {
      hf.WriteChunkStart(110064, level);
      hf.WriteInt32(id);
      hf.WriteInt32(index);
      hf.WriteString(String());
      // The payload follows from the index: entry 0 stores 5 and entry 2 stores 7.
      if (payload) hf.WriteInt32(index + 5);
      hf.WriteChunkEnd();
    };
    entry(DefaultingData::kId, 0, 0, true);
    entry(8888888, 1, 4, false);
    entry(DefaultingData::kQuietId, 2, 0, true);
    hf.WriteChunkEnd();
  });
  ReadStream in(s, kIdentDocument);
  PluginNode node;
  ASSERT_TRUE(node.ReadChunks(&in.hf, true));
  ASSERT_EQ(node.GetEntryCount(), 3);
  // The entry without content has to be written all the same. If it were dropped, the indexes
  // would be 0 and 2, and a gap makes the reader give up the earlier entries, as the next test
  // shows.
  Bytes written = WriteStream(kIdentDocument, [&](HyperFile& hf) { node.WriteChunk(&hf, kTypePluginNode); });
  ReadStream in2(written, kIdentDocument);
  PluginNode again;
  ASSERT_TRUE(again.ReadNodeChunks(&in2.hf, true));
  ASSERT_EQ(again.GetEntryCount(), 3);
  EXPECT_EQ(again.GetEntry(1)->data, nullptr);
  ASSERT_NE(again.GetEntry(2)->data, nullptr);
  EXPECT_EQ(static_cast<DefaultingData*>(again.GetEntry(2)->data)->value, 7);
}

TEST_F(ElementTest, MissingEntryIndexesLeaveTheLastEntry) {
  RegisterTestData();
  Bytes s = PluginNodeStream(5);  // entries 0, 1 and then 5
  ReadStream in(s, kIdentDocument);
  PluginNode node;
  node.ReadChunks(&in.hf, true);
  // The gap before index 5 discards entries 0 and 1, and the last one read becomes entry 0. Its
  // payload 7 shows which of them is left.
  ASSERT_EQ(node.GetEntryCount(), 1);
  EXPECT_EQ(static_cast<DefaultingData*>(node.GetEntry(0)->data)->value, 7);
}

// A plug-in node's list chunk moves its members to the node only when the
// whole list reads; a list cut off by the end of the file moves none.
TEST_F(ElementTest, PluginNodeListMembersMoveOnlyWhenTheListReads) {
  PluginNode member(431000075);
  Bytes whole = WriteStream(0, [&](HyperFile& hf) {
    hf.WriteChunkStart(110100, 0);
    hf.WriteChunkStart(member.GetRealType(), 0);
    member.Write(&hf);
    hf.WriteChunkEnd();
    hf.WriteChunkEnd();
  });
  // The shortened copy lacks only the last byte, the end of the list chunk. The member itself is
  // complete in both, so what counts is whether the list closes properly.
  for (const Bytes& s : {whole, Bytes(whole.begin(), whole.end() - 1)}) {
    ReadStream in(s);
    uint8_t tag = 0;
    int32_t id = 0, level = 0;
    ASSERT_TRUE(in.hf.ReadChunkStart(&tag) && in.hf.ReadChunkIds(&id, &level));
    PluginNode parent(431000073);
    // Read answers true in both cases, so its result does not tell whether the members arrived;
    // the count does.
    EXPECT_TRUE(parent.Read(&in.hf, id, level));
    const bool cut = s.size() < whole.size();
    EXPECT_EQ(parent.GetChildList()->GetMemberCount(), cut ? 0 : 1) << cut;
  }
}

TEST_F(ElementTest, PluginNodeChildrenAreCopiedUnlessAsked) {
  PluginNode parent(431000073);
  parent.GetChildList()->InsertLast(new PluginNode(431000075));
  PluginNode a, b;
  ASSERT_TRUE(parent.CopyTo(&a, 0, nullptr));
  ASSERT_TRUE(parent.CopyTo(&b, kCopyNoChildren, nullptr));
  EXPECT_NE(a.GetFirstChild(), nullptr);
  EXPECT_EQ(b.GetFirstChild(), nullptr);
  // A clone has the type of the node and clones of its children, so deleting it leaves the
  // parent's child list as it was, which the checks below rely on.
  GeListNode* clone = parent.GetClone(0, nullptr);
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->GetType(), 431000073);
  ASSERT_NE(clone->GetFirstChild(), nullptr);
  EXPECT_EQ(clone->GetFirstChild()->GetType(), 431000075);
  DeleteObj(clone);
  // Handing a node the child list it already has keeps that list and its members.
  RootList2D* own = parent.GetChildList();
  // Replacing a list would normally mean giving up the old one. Here old and new are the same, so
  // releasing it first would destroy the list being handed over.
  parent.SetChildList(own);
  EXPECT_EQ(parent.GetChildList(), own);
  EXPECT_EQ(own->GetMemberCount(), 1);
  ASSERT_NE(parent.GetFirstChild(), nullptr);
  EXPECT_EQ(parent.GetFirstChild()->GetType(), 431000075);
}

TEST_F(ElementTest, NodeChunkBelowLevelTwoIsBitsOnly) {
  // A node chunk below level 2 holds the bits only: nothing after them is
  // taken for the alias flag, and what follows the chunk reads as written.
  Bytes s = WriteStream(0, [](HyperFile& hf) {
    hf.WriteChunkStart(110069, 1);
    // The number of words comes first, then the words. 5 is binary 101, so bits 0 and 2 are set
    // and bit 1 is clear.
    hf.WriteInt32(4);
    for (int32_t w : {5, 0, 0, 0}) hf.WriteInt32(w);
    hf.WriteChunkEnd();
    hf.WriteInt32(99);
  });
  ReadStream in(s);
  uint8_t tag = 0;
  int32_t id = 0, level = 0;
  ASSERT_TRUE(in.hf.ReadChunkStart(&tag) && in.hf.ReadChunkIds(&id, &level));
  PluginNode bits;
  // The qualified call runs the list node's own Read and passes by the overrides of the derived
  // classes.
  EXPECT_TRUE(bits.GeListNode::Read(&in.hf, id, level));
  EXPECT_TRUE(bits.GetBit(0) && bits.GetBit(2) && !bits.GetBit(1));
  int32_t after = 0;
  EXPECT_TRUE(in.hf.ReadInt32(&after));
  EXPECT_EQ(after, 99);
  EXPECT_EQ(in.hf.GetError(), 0);
}

TEST_F(ElementTest, SettingsDefaultsAndStoredForm) {
  PluginNode node(OMSettings::kId);
  bool known = false;
  // An own node data of the settings kind, as a document keeps it.
  NodeData* data = CreateNodeDataById(OMSettings::kId, &known);
  ASSERT_TRUE(known);
  ASSERT_NE(data, nullptr);
  // The data learns its node before Init runs, and is handed to the node only when Init has
  // succeeded.
  data->SetNode(&node);
  ASSERT_TRUE(data->Init(&node));
  node.SetNodeData(data);
  auto* om = static_cast<OMSettings*>(data);
  EXPECT_EQ(om->countValue, -1);
  EXPECT_TRUE(om->flagC);
  // Starts with a capital letter outside ASCII, 0xC4, whose small form is 0xE4. A conversion
  // limited to A to Z would leave it as it is and fail the check on lowerName.
  const char16_t name[] = {0xC4, u'B', u'C', 0};
  om->name = String(name);
  om->b30002 = true;
  Bytes s = WriteStream(kIdentDocument, [&](HyperFile& hf) { node.WriteChunk(&hf, kTypePluginNode); });
  ReadStream in(s, kIdentDocument);
  PluginNode back;
  ASSERT_TRUE(back.ReadNodeChunks(&in.hf, true));
  ASSERT_EQ(back.GetEntryCount(), 1);
  auto* r = static_cast<OMSettings*>(back.GetEntry(0)->data);
  ASSERT_NE(r, nullptr);
  const char16_t lower[] = {0xE4, u'b', u'c', 0};
  EXPECT_EQ(r->lowerName, String(lower));
  EXPECT_TRUE(r->b30002);
  // The test never sets this field or countValue, so they show that untouched values also come
  // through the stored form.
  EXPECT_TRUE(r->b30000);
  EXPECT_EQ(r->countValue, -1);
}

TEST_F(ElementTest, TimelineSettingsLimitTheirMode) {
  TLSettings tl;
  ASSERT_TRUE(tl.Init(nullptr));
  EXPECT_EQ(tl.t20002, BaseTime(-1, 15));
  EXPECT_EQ(tl.t20003, BaseTime(46, 15));
  BaseContainer c;
  // The mode 5 is beyond what the setting allows and must be read as 0, not kept and not cut down
  // to the nearest value.
  c.SetInt32(20015, 5);
  // Reading and writing the timeline settings needs a document; any will do.
  BaseList2D stand(110059);
  auto* doc = reinterpret_cast<BaseDocument*>(&stand);
  // A null document is refused, and the same container is read as soon as there is one. The flag
  // wasRead then tells loaded settings from defaults.
  EXPECT_FALSE(tl.ReadExtra(&c, nullptr));
  ASSERT_TRUE(tl.ReadExtra(&c, doc));
  EXPECT_EQ(tl.i20015, 0);
  EXPECT_TRUE(tl.wasRead);
  // Setting the field directly goes round the limit applied on reading, so writing has to apply it
  // too, or 5 would reach the file.
  tl.i20015 = 5;
  BaseContainer out;
  ASSERT_TRUE(tl.WriteExtra(&out, doc));
  EXPECT_EQ(out.GetInt32(20015), 0);
  tl.Free(nullptr);
  EXPECT_EQ(tl.link, nullptr);
}

TEST_F(ElementTest, SettingsChunkOfNegativeLevelKeepsDefaults) {
  OMSettings om;
  om.Init(nullptr);
  Bytes s = Concat(Header0(), Bytes{0x0F, 0, 0, 0, 0});
  ReadStream in(s);
  EXPECT_TRUE(om.ReadData(&in.hf, 110064, -1));
  // The position is still right behind the 13 byte header: at a negative level ReadData reports
  // success without taking the value that follows, and the defaults from Init stay.
  EXPECT_EQ(in.hf.GetPosition(), 13);
}

// ---------------------------------------------------------------------------
// User parameters and link entries

TEST_F(ElementTest, UserParameters) {
  BaseContainer params;
  BaseContainer d;
  UserParams::InitDescription(&d, 19, String("Width"));
  EXPECT_EQ(d.GetString(1), String("Width"));
  EXPECT_EQ(d.GetFloat(5), -1e20);
  EXPECT_EQ(d.GetFloat(6), 1e20);
  EXPECT_EQ(d.GetFloat(9), 1.0);
  EXPECT_EQ(d.GetInt32(12), FourCC('f', 'r', 'e', 'a'));
  EXPECT_EQ(d.GetInt32(21), 19);
  // Leaves 3 free between the ids in use, and Add must fill that gap and not go on to 5. The new
  // path carries data type 19 from the description.
  for (int32_t n : {1, 2, 4}) params.SetContainer(n, d);
  ParamPath p;
  ASSERT_TRUE(UserParams::Add(&params, &p, d));
  EXPECT_EQ(p.GetLevel(1).id, 3);
  EXPECT_EQ(p.GetLevel(1).dataType, 19);
  // Ids decide the lookup and data types do not: the types here are 0, yet the parameter is found.
  // The first level must be 700, so 701 finds nothing.
  EXPECT_NE(UserParams::Get(&params, ParamPath(ParamLevel{700, 0, 0}, ParamLevel{3, 0, 0})), nullptr);
  EXPECT_EQ(UserParams::Get(&params, ParamPath(ParamLevel{701, 5, 0}, ParamLevel{3, 0, 0})), nullptr);
  EXPECT_FALSE(UserParams::Remove(&params, ParamPath(5)));
  BaseList2D e(1);
  // Two tracks share one path on purpose. Set with a changed name has to rename both, not stop at
  // the first match.
  e.AppendTrack(CTrack::CreateForParam(&e, ParamPath(ParamLevel{700, 5, 0}, ParamLevel{3, 19, 0}), String("old")));
  e.AppendTrack(CTrack::CreateForParam(&e, ParamPath(ParamLevel{700, 5, 0}, ParamLevel{3, 19, 0}), String("old")));
  BaseContainer renamed = d;
  renamed.SetString(1, String("Depth"));
  ASSERT_TRUE(UserParams::Set(&params, p, renamed, &e));
  EXPECT_EQ(e.GetFirstTrack()->GetName(), String("Depth"));
  EXPECT_EQ(static_cast<CTrack*>(e.GetFirstTrack()->GetNext())->GetName(), String("Depth"));
  BrowseContainer* it = UserParams::BrowseStart(&params);
  // Four parameters are expected: 1, 2 and 4 put in directly, and 3 from Add.
  int32_t count = 0;
  BaseContainer* desc = nullptr;
  while (UserParams::BrowseNext(&params, it, &p, &desc)) ++count;
  UserParams::BrowseFree(&it);
  EXPECT_EQ(count, 4);
  EXPECT_EQ(it, nullptr);

  BaseContainer empty;
  Bytes s = WriteStream(0, [&](HyperFile& hf) { UserParams::WriteAll(&empty, &hf); });
  // An empty set is stored as a single zero and not as nothing, so the reader has something to
  // take in either case.
  EXPECT_EQ(Body(s), (Bytes{0x0F, 0, 0, 0, 0}));
  ReadStream in(s);
  BaseContainer target;
  // An entry that is there before reading. With no parameters stored, ReadAll succeeds and leaves
  // it alone, so the count stays 1.
  target.SetInt32(9, 9);
  EXPECT_TRUE(UserParams::ReadAll(&target, &in.hf));
  EXPECT_EQ(target.GetEntryCount(), 1);
}

TEST_F(ElementTest, LinkEntriesAreFilteredByCopyKind) {
  LinkEntryList list;
  for (int32_t flags : {0x1000, 0x400 | 0x800, 0}) {
    ASSERT_TRUE(list.AppendEntry());
    list.GetEntry(list.GetCount() - 1)->flags = flags;
    // The id repeats the flags, so the ids found in a copy say which entries passed the filter.
    list.GetEntry(list.GetCount() - 1)->id = flags;
  }
  EXPECT_EQ(list.GetCapacity(), 8);
  struct Case {
    int32_t copyFlags;
    // Copy flags 0 pass only the entry with 0x1000. With 0x2000 or 0x1000 only the entry with
    // 0x400 and 0x800, together 0xC00, passes. The entry without flags is copied in none of the
    // three cases.
    std::vector<int32_t> ids;
  } cases[] = {{0, {0x1000}}, {0x2000, {0xC00}}, {0x1000, {0xC00}}};
  for (const Case& c : cases) {
    LinkEntryList dest;
    ASSERT_TRUE(list.CopyTo(&dest, c.copyFlags, nullptr));
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < dest.GetCount(); ++i) ids.push_back(dest.GetEntry(i)->id);
    EXPECT_EQ(ids, c.ids) << c.copyFlags;
  }
  // Three entries and six more make nine, one beyond the capacity of 8, which then goes to 16.
  for (int i = 0; i < 6; ++i) list.AppendEntry();
  EXPECT_EQ(list.GetCapacity(), 16);
}

}  // namespace

namespace {
// Node data that logs its Free, its deletion and whether its Init succeeds.
std::string g_nodeDataLog;
struct LoggedData : NodeData {
  explicit LoggedData(int32_t id) : id_(id) {}
  // \"d\" marks deletion and \"f\" marks Free, each followed by the id, so the log shows both what
  // was released and in which order.
  ~LoggedData() override { g_nodeDataLog += "d" + std::to_string(id_); }
  // Only 4900003 fails, which gives the tests data that is made but cannot be used.
  bool Init(BaseList2D*) override { return id_ != 4900003; }
  void Free(BaseList2D*) override { g_nodeDataLog += "f" + std::to_string(id_); }
  int32_t id_;
};
}  // namespace

TEST(PluginNodeDataTest, ListsAreMadeAndReleasedAsAWhole) {
  for (int32_t id : {4900001, 4900002, 4900003})
    RegisterNodeDataFactory(id, [](int32_t i) -> NodeData* { return new LoggedData(i); });
  PluginNode node(4900001);
  ASSERT_TRUE(node.SetNodeDataTypes(4900001));
  EXPECT_NE(dynamic_cast<LoggedData*>(node.GetEntryData(0)), nullptr);
  // A new type releases the old list first.
  g_nodeDataLog.clear();
  ASSERT_TRUE(node.SetNodeDataTypes(4900002));
  EXPECT_EQ(g_nodeDataLog, "f4900001d4900001");
  // An id no factory knows, or data whose Init fails: no list at all.
  g_nodeDataLog.clear();
  // The old list goes before the new id is looked up, so a failed call does not leave the node as
  // it was: 4900002 is freed and deleted, and no entries remain.
  EXPECT_FALSE(node.SetNodeDataTypes(4242424));
  EXPECT_EQ(node.GetEntryCount(), 0);
  EXPECT_EQ(g_nodeDataLog, "f4900002d4900002");
  g_nodeDataLog.clear();
  EXPECT_FALSE(node.SetNodeDataTypes(4900003));
  EXPECT_EQ(node.GetEntryCount(), 0);
  // Data whose Init fails still gets its Free before deletion, so a Free must cope with a partly
  // initialised object.
  EXPECT_EQ(g_nodeDataLog, "f4900003d4900003");
  // Every entry is freed, last first, before any is deleted.
  bool known = false;
  ASSERT_TRUE(node.AddEntry(4900001, &known));
  ASSERT_TRUE(node.AddEntry(4900002, &known));
  g_nodeDataLog.clear();
  // Freeing all entries before deleting any means that the data of the other entries still exists
  // while a Free runs. Deletion goes last first as well.
  node.ReleaseNodeData();
  EXPECT_EQ(g_nodeDataLog, "f4900002f4900001d4900002d4900001");
  EXPECT_EQ(node.GetEntryCount(), 0);
}
