// Clouds, cloud groups, level-of-detail objects, mesh deformers and
// instances: defaults, grids, held bytes, copies and stored forms.
#include <gtest/gtest.h>

#include <functional>

#include "DocumentSupport.h"
#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/ObjectKinds.h"
#include "tessera/RangeData.h"
#include "tessera/TagNodeData.h"
#include "tessera/LinkList.h"
#include "tessera/PolygonObject.h"

using namespace Tessera;
using namespace tessera_test;

namespace {

// The dynamic_cast gives null when the node holds data of another class, so the null checks on its
// result also test which class the factory attached. The object itself must not be null.
template <typename T>
T* DataOf(BaseList2D* o) {
  return dynamic_cast<T*>(o->GetNodeData());
}

// Takes over the object: the document it is inserted into is freed after saving, so callers must
// not use or free the object, or data pointers taken from it, afterwards. The result belongs to
// the document left in *keep, which the caller frees. A failed load gives null in both places.
BaseObject* SavedAndLoaded(BaseObject* object, BaseDocument** keep) {
  BaseDocument* doc = BaseDocument::Alloc();
  doc->InsertObject(object, nullptr, nullptr);
  const Bytes file = SaveToBytes(doc);
  BaseDocument::Free(doc);
  *keep = LoadFromBytes(file);
  return *keep ? (*keep)->GetFirstObject() : nullptr;
}

TEST(ObjectKinds, FactoryGivesEachKindItsData) {
  BaseObject* cloud = AllocListElementByType(ObjectKindIds::kCloud);
  ASSERT_NE(DataOf<CloudData>(cloud), nullptr);
  EXPECT_DOUBLE_EQ(cloud->GetDataContainer()->GetFloat(2007), 6000);
  // The expected value is the single-precision 0.95 widened to double. Plain 0.95 would differ by
  // far more than the few units in the last place that EXPECT_DOUBLE_EQ allows.
  EXPECT_DOUBLE_EQ(cloud->GetDataContainer()->GetVector(2005).x, double(0.95f));
  EXPECT_EQ(DataOf<CloudData>(cloud)->GetGridLength(), 49776);
  BaseObject* group = AllocListElementByType(ObjectKindIds::kCloudGroup);
  ASSERT_NE(DataOf<CloudGroupData>(group), nullptr);
  EXPECT_DOUBLE_EQ(group->GetDataContainer()->GetFloat(2008), 3000);
  BaseObject* deformer = AllocListElementByType(ObjectKindIds::kMeshDeformer);
  ASSERT_NE(DataOf<MeshDeformerObjectData>(deformer), nullptr);
  EXPECT_DOUBLE_EQ(deformer->GetDataContainer()->GetFloat(1005), 0.1);
  BaseObject* instance = AllocListElementByType(ObjectKindIds::kInstance);
  ASSERT_NE(DataOf<InstanceObjectData>(instance), nullptr);
  // The fallback of -1 tells a stored 0 from an entry that is absent.
  EXPECT_EQ(instance->GetDataContainer()->GetInt32(1002, -1), 0);
  // None of these was inserted into a document, so the test has to free them itself.
  for (BaseObject* o : {cloud, group, deformer, instance}) BaseObject::Free(o);
}

TEST(ObjectKinds, CloudGridSizesAndStoredForm) {
  CloudData cloud;
  BaseObject owner(ObjectKindIds::kCloud);
  ASSERT_TRUE(cloud.Init(&owner));
  // Sizes count cells while the grid holds the samples at their corners, one more along each axis:
  // (0 + 1) * (5 + 1) * (5 + 1) = 36. A size of 0 is therefore valid.
  ASSERT_TRUE(cloud.SetGridSize(0, 5, 5, false));
  EXPECT_EQ(cloud.GetGridLength(), 36);
  // 70001 * 70001 * 2 is about 9.8 billion samples, past what a 32-bit length can hold. The next
  // call is refused for a negative size; neither may disturb the 36 samples already there.
  EXPECT_FALSE(cloud.SetGridSize(70000, 70000, 1, false));
  EXPECT_FALSE(cloud.SetGridSize(-2, 1, 1, false));
  EXPECT_EQ(cloud.GetGridLength(), 36);
  EXPECT_EQ(cloud.GetCount(0), 0);
  // Kept contents are interpolated: a 1-cell grid with one bright corner.
  ASSERT_TRUE(cloud.SetGridSize(1, 1, 1, false));
  // Samples are ordered x first, then y, then z: x + 2 * (y + 2 * z) gives 1 + 2 * (1 + 2 * 1) = 7
  // for the far corner.
  cloud.GetGrid()[7] = 200;  // (1, 1, 1)
  // Passing true resamples the old contents onto the new corners. With three samples along each
  // axis, the old far corner moves to 2 + 3 * (2 + 3 * 2) = 26.
  ASSERT_TRUE(cloud.SetGridSize(2, 2, 2, true));
  EXPECT_EQ(cloud.GetGrid()[26], 200);                 // (2, 2, 2)
  // Index 13 lies halfway between the old corners on all three axes, so the bright one contributes
  // 1/2 * 1/2 * 1/2 of its value.
  EXPECT_EQ(cloud.GetGrid()[1 + 3 * (1 + 3 * 1)], 25);  // the centre: 200 / 8
  EXPECT_EQ(cloud.GetGrid()[0], 0);

  // Written by this library at level 0: the trailing integers read as -1.
  BaseDocument* back = nullptr;
  BaseObject* loaded = SavedAndLoaded(AllocListElementByType(ObjectKindIds::kCloud), &back);
  ASSERT_NE(loaded, nullptr);
  CloudData* d = DataOf<CloudData>(loaded);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetGridLength(), 49776);
  // Consistent with the length above: 50 cells mean 51 samples on this axis, and 49776 / 51 = 976
  // samples for each of them.
  EXPECT_EQ(d->GetCount(2), 50);
  EXPECT_EQ(d->GetExtraA(), -1);
  EXPECT_EQ(d->GetExtraB(), -1);
  BaseDocument::Free(back);
  // The data answers false after reading, for the object's reader to pass
  // over the rest of the chunk; what was read stays, as the load shows.
  CloudData before;
  // With a null stream the answer cannot come from stored content; it has to hold at level -1 with
  // nothing to read.
  EXPECT_FALSE(before.ReadData(nullptr, 110064, -1));
  CloudGroupData group;
  EXPECT_FALSE(group.ReadData(nullptr, 110064, -1));
}

TEST(ObjectKinds, LevelOfDetailTables) {
  BaseObject* lod = AllocListElementByType(ObjectKindIds::kLevelOfDetail);
  LodObjectData* d = DataOf<LodObjectData>(lod);
  ASSERT_NE(d, nullptr);
  for (int32_t id : {1002, 12001, 12002, 12003}) ASSERT_NE(d->GetTable(id), nullptr) << id;
  EXPECT_EQ(lod->GetDataContainer()->GetInt32(12000), -1);
  // Setting 1007 through SetParameter resizes the range table as well as storing the number, which
  // is why the table, the container and the level count all have to agree on 4.
  ASSERT_TRUE(lod->SetParameter(ParamPath(1007), GeData(int32_t(4))));
  EXPECT_EQ(d->GetTable()->GetRangeCount(), 4);
  EXPECT_EQ(lod->GetDataContainer()->GetInt32(1007), 4);
  EXPECT_EQ(d->GetLevelCount(), 4);
  // A direct container write is enough here, because the current level is looked up from entry
  // 1003 when asked for.
  lod->GetDataContainer()->SetInt32(1003, 2);
  EXPECT_EQ(d->GetCurrentLevel(), 2);
  lod->GetDataContainer()->SetInt32(1001, 1);
  // With 1001 at 1 the call still reports success, but the table stays at four ranges.
  // GetParameter and GetLevelCount both answer from the table, so the 9 shows up in neither.
  ASSERT_TRUE(lod->SetParameter(ParamPath(1007), GeData(int32_t(9))));
  GeData v;
  ASSERT_TRUE(lod->GetParameter(ParamPath(1007), &v));
  EXPECT_EQ(v.GetIntValue(), 4);  // the table's count, not the stored 9
  EXPECT_EQ(d->GetLevelCount(), 4);
  BaseObject::Free(lod);
}

TEST(ObjectKinds, MeshDeformerBytesCopiesAndStoredForm) {
  BaseObject* deformer = AllocListElementByType(ObjectKindIds::kMeshDeformer);
  BaseObject* target = AllocListElementByType(5140);
  MeshDeformerObjectData* d = DataOf<MeshDeformerObjectData>(deformer);
  // The binding is filled by hand below. The link, the point buffer and the anchors are handed
  // over to it, so the test does not free them, and the counts must match the buffers they
  // describe.
  MeshDeformerBinding* b = d->GetBindings().Append();
  b->record.link = BaseLink::Alloc();
  b->record.link->SetTarget(target);
  b->pointCount = 8;
  b->points = static_cast<Vector*>(AllocMemClear(8 * sizeof(Vector)));
  // Point i is (i, 2i, 0), which makes later results easy to predict: after loading, points[7].y
  // must be 14.
  for (int32_t i = 0; i < 8; ++i) b->points[i] = Vector(i, 2 * i, 0);
  MeshDeformerLayer* layer = b->layers.Append();
  ASSERT_TRUE(layer->lists.Resize(2));
  const double dense3[] = {1, 0, 0.5, 0.25};
  const double dense5[] = {0.1, 0.2, 0.3, 0.4, 0.5};
  // Zero weights are dropped: {1, 0, 0.5, 0.25} becomes pairs for indexes 0, 2 and 3. That is why
  // pairs[1] holds 0.5 in the reloaded object further down.
  ASSERT_TRUE(layer->lists.At(0)->SetFromDense(dense3, 4));
  ASSERT_TRUE(layer->lists.At(1)->SetFromDense(dense5, 5));
  layer->anchors = static_cast<MeshDeformerAnchor*>(AllocMemClear(2 * sizeof(MeshDeformerAnchor)));
  layer->anchorCount = 2;
  layer->anchors[1].a2 = 17;
  layer->anchors[1].v = Vector(1, 2, 3);
  MeshDeformerEntry* e = d->GetEntries().Append();
  e->record.link = BaseLink::Alloc();
  e->e2 = 99;
  GeData bytes;
  // Parameter 1003 gives the held byte count as text. The same 368 is expected from GetHeldBytes
  // on the clone and on the reloaded object, so a buffer lost in copying or storing would show as
  // a smaller number.
  ASSERT_TRUE(deformer->GetParameter(ParamPath(1003), &bytes));
  // EncodeCopy returns a buffer the caller has to release with FreeMem.
  char* text = bytes.GetString().EncodeCopy(Utf8);
  EXPECT_STREQ(text, "368");
  FreeMem(text);
  // Weighted sums skip indexes past the points.
  MeshDeformerWeightList far;
  const double dense[] = {0, 0, 0, 0, 0, 0, 0, 1};
  // The only non-zero weight sits at index 7. The buffer really has eight points, so it is the
  // count of 5 passed to Evaluate that must exclude it, leaving a sum of 0.
  ASSERT_TRUE(far.SetFromDense(dense, 8));
  EXPECT_EQ(far.Evaluate(b->points, 5).x, 0);
  // Traced for y: 1 * 0 + 0.5 * 4 + 0.25 * 6 = 3.5, the first term vanishing because point 0 is
  // the origin.
  EXPECT_EQ(layer->lists.At(0)->Evaluate(b->points, 8).y, 2 * 2 * 0.5 + 2 * 3 * 0.25);
  EXPECT_EQ(layer->lists.At(0)->Evaluate(nullptr, 8).x, 0);

  // A copy onto a node of another kind fails and leaves it alone.
  MeshDeformerObjectData other;
  BaseObject plain(5140);
  // CopyTo needs the destination's node to compare kinds, so the data is attached to a plain
  // object before the copy is tried.
  other.SetNode(&plain);
  EXPECT_FALSE(d->CopyTo(&other, 0, nullptr));
  EXPECT_EQ(other.GetBindings().GetCount(), 0);
  auto* clone = static_cast<BaseObject*>(deformer->GetClone(0, nullptr));
  ASSERT_NE(clone, nullptr);
  MeshDeformerObjectData* cd = DataOf<MeshDeformerObjectData>(clone);
  // Exactly bit 0 is set on data that came from a copy.
  EXPECT_EQ(cd->GetFlags(), 1u);
  ASSERT_EQ(cd->GetBindings().GetCount(), 1);
  EXPECT_EQ(cd->GetHeldBytes(), 368);
  EXPECT_EQ(cd->GetBindings().At(0)->layers.At(0)->anchors[1].a2, 17);
  BaseObject::Free(clone);

  // The stored form reads back; the link finds its target in the file.
  BaseDocument* doc = BaseDocument::Alloc();
  // Both objects go into the same document so that the link's target is saved alongside the
  // deformer. Once the document is freed, d, b, layer and e no longer point at anything usable.
  doc->InsertObject(target, nullptr, nullptr);
  doc->InsertObject(deformer, nullptr, nullptr);
  const Bytes file = SaveToBytes(doc);
  BaseDocument::Free(doc);
  BaseDocument* back = LoadFromBytes(file);
  ASSERT_NE(back, nullptr);
  BaseObject* bd = back->GetFirstObject();
  while (bd && bd->GetType() != ObjectKindIds::kMeshDeformer) bd = static_cast<BaseObject*>(bd->GetNext());
  ASSERT_NE(bd, nullptr);
  MeshDeformerObjectData* rd = DataOf<MeshDeformerObjectData>(bd);
  ASSERT_EQ(rd->GetBindings().GetCount(), 1);
  EXPECT_EQ(rd->GetHeldBytes(), 368);
  EXPECT_EQ(rd->GetEntries().At(0)->e2, 99);
  EXPECT_EQ(rd->GetBindings().At(0)->points[7].y, 14);
  EXPECT_FLOAT_EQ(rd->GetBindings().At(0)->layers.At(0)->lists.At(0)->pairs[1].weight, 0.5f);
  EXPECT_EQ(rd->GetBindings().At(0)->layers.At(0)->anchors[1].v, Vector(1, 2, 3));
  ASSERT_NE(rd->GetBindings().At(0)->record.link, nullptr);
  EXPECT_NE(rd->GetBindings().At(0)->record.link->GetTarget(), nullptr);
  BaseDocument::Free(back);
}

TEST(ObjectKinds, InstancesKeepMatricesAndVectors) {
  BaseObject* instance = AllocListElementByType(ObjectKindIds::kInstance);
  InstanceObjectData* d = DataOf<InstanceObjectData>(instance);
  // Reads outside the arrays, negative indexes included, fall back to neutral values: a default
  // matrix and a vector of ones.
  EXPECT_EQ(d->GetMatrix(5), Matrix());
  EXPECT_EQ(d->GetVector(5), Vector(1, 1, 1));
  EXPECT_EQ(d->GetVector(-1), Vector(1, 1, 1));
  Matrix m[2];
  m[1].off = Vector(5, 6, 7);
  const Vector v[3] = {Vector(1, 0, 0), Vector(0, 2, 0), Vector(0, 0, 3)};
  // The two arrays may differ in length. The instance count follows the matrices, so it is 2 after
  // loading although a third vector is stored and still readable at index 2.
  ASSERT_TRUE(d->SetMatrices(m, 2));
  ASSERT_TRUE(d->SetVectors(v, 3));
  BaseDocument* back = nullptr;
  BaseObject* loaded = SavedAndLoaded(instance, &back);
  ASSERT_NE(loaded, nullptr);
  InstanceObjectData* r = DataOf<InstanceObjectData>(loaded);
  ASSERT_EQ(r->GetInstanceCount(), 2);
  EXPECT_EQ(r->GetMatrix(1).off, Vector(5, 6, 7));
  EXPECT_EQ(r->GetVector(2), Vector(0, 0, 3));
  // An empty link leaves the arrays, a link to an element empties them.
  EXPECT_TRUE(loaded->SetParameter(ParamPath(1003), GeData()));
  EXPECT_EQ(r->GetInstanceCount(), 2);
  BaseLink link;
  // The object links to itself only because some element is needed as a target; having a target at
  // all is what empties the arrays.
  link.SetTarget(loaded);
  GeData linked;
  linked.SetLink(link);
  EXPECT_TRUE(loaded->SetParameter(ParamPath(1003), linked));
  EXPECT_EQ(r->GetInstanceCount(), 0);
  BaseDocument::Free(back);
  // At level 0 nothing is read.
  InstanceObjectData fresh;
  // Unlike the cloud data, this answers true, and it must do so at level 0 without needing a
  // stream.
  EXPECT_TRUE(fresh.ReadData(nullptr, 110064, 0));
  EXPECT_EQ(fresh.GetInstanceCount(), 0);
}

}  // namespace

namespace {

// Searches top-level objects only, following siblings and not children. A null document gives
// null, so a failed load surfaces at the caller's null check instead of crashing here.
BaseObject* FirstOfType(BaseDocument* doc, int32_t type) {
  for (BaseObject* o = doc ? doc->GetFirstObject() : nullptr; o; o = static_cast<BaseObject*>(o->GetNext()))
    if (o->GetType() == type) return o;
  return nullptr;
}

TEST(ObjectLists, VolumeObjectsKeepTheirObjectLists) {
  BaseObject* builder = AllocListElementByType(ObjectKindIds::kVolumeBuilder);
  ASSERT_NE(DataOf<VolumeBuilderData>(builder), nullptr);
  // Values below the minimum are raised on the way in: 0.0 is stored as 0.001, while 0.5 passes
  // unchanged.
  ASSERT_TRUE(builder->SetParameter(ParamPath(6000), GeData(0.0)));
  EXPECT_DOUBLE_EQ(builder->GetDataContainer()->GetFloat(6000), 0.001);
  ASSERT_TRUE(builder->SetParameter(ParamPath(6000), GeData(0.5)));
  EXPECT_DOUBLE_EQ(builder->GetDataContainer()->GetFloat(6000), 0.5);
  EXPECT_NE(builder->GetDataContainer()->GetCustomData(6016, 1024869), nullptr);
  BaseObject* group = AllocListElementByType(ObjectKindIds::kVolumeGroup);
  VolumeGroupData* gd = DataOf<VolumeGroupData>(group);
  ASSERT_NE(gd, nullptr);
  BaseObject* member = AllocListElementByType(5140);
  member->SetName(String("Inside"));
  // The member lives in the group's own list and is never inserted into the document, so it can
  // reach the file only through the group's stored data.
  gd->GetObjectList()->InsertLast(member);
  BaseDocument* doc = BaseDocument::Alloc();
  doc->InsertObject(builder, nullptr, nullptr);
  doc->InsertObject(group, nullptr, nullptr);
  const Bytes file = SaveToBytes(doc);
  BaseDocument::Free(doc);
  BaseDocument* back = LoadFromBytes(file);
  BaseObject* bg = FirstOfType(back, ObjectKindIds::kVolumeGroup);
  ASSERT_NE(bg, nullptr);
  RootList2D* list = DataOf<VolumeGroupData>(bg)->GetObjectList();
  ASSERT_EQ(list->GetMemberCount(), 1);
  EXPECT_EQ(static_cast<BaseList2D*>(list->GetFirst())->GetName(), String("Inside"));
  // The list must belong to the loaded group, not merely hold the right members.
  EXPECT_EQ(list->GetOwner(), bg);
  ASSERT_NE(FirstOfType(back, ObjectKindIds::kVolumeBuilder), nullptr);
  BaseDocument::Free(back);
}

TEST(ObjectLists, FractureLinksAndIndicesByLevel) {
  BaseObject* fracture = AllocListElementByType(ObjectKindIds::kFracture);
  auto* fd = DataOf<CloneryFractureVoronoiObject>(fracture);
  ASSERT_NE(fd, nullptr);
  ASSERT_EQ(fd->GetLinks().GetCount(), 10);
  BaseObject* child = AllocListElementByType(5140);
  BaseObject* second = AllocListElementByType(5140);
  fracture->GetChildList()->InsertLast(child);
  fracture->GetChildList()->InsertLast(second);
  // Only slot 7 gets a target. It is the second child, at zero-based position 1, which is the
  // index expected after reading; the other nine slots give -1.
  fd->GetLinks().At(7)->link->SetTarget(second);
  Bytes s = WriteStream(0, [&](HyperFile& hf) { fd->Write(&hf); });
  // The written positions: -1 but for slot 7, whose target is the second child.
  {
    ReadStream in(s);
    BaseObject other(ObjectKindIds::kFracture);
    CloneryFractureVoronoiObject back;
    // The node is set before Init and reading, in the same order for each hand-made instance in
    // this test.
    back.SetNode(&other);
    ASSERT_TRUE(back.Init(&other));
    ASSERT_TRUE(back.ReadData(&in.hf, 110064, 7));
    EXPECT_TRUE(back.HasIndices());
    ASSERT_EQ(back.GetIndexCount(), 10);
    for (int32_t i = 0; i < 10; ++i) EXPECT_EQ(back.GetIndices().At(i)->value, i == 7 ? 1 : -1) << i;
  }
  // Level 6 with 15 indexes and ten slots: links 10 to 14 are read and dropped.
  Bytes six = WriteStream(0, [&](HyperFile& hf) {
    // Lays out level 6 by hand: root chunk, flag, links 0 to 5, the index count and indexes, then
    // links from 6 up to that count.
    RootObject empty;
    empty.WriteChunk(&hf, 110063);
    hf.WriteBool(true);
    for (int i = 0; i < 6; ++i) BaseLink().Write(&hf);
    hf.WriteInt32(15);
    for (int i = 0; i < 15; ++i) hf.WriteInt32(i);
    // Nine links follow, for slots 6 to 14. Those past the tenth slot have nowhere to go but must
    // still be consumed, or the next read would start in the middle of a link.
    for (int i = 6; i < 15; ++i) BaseLink().Write(&hf);
    // A marker: reading 777 back proves that ReadData stopped exactly at the end of its own
    // fields.
    hf.WriteInt32(777);
  });
  ReadStream in6(six);
  BaseObject other(ObjectKindIds::kFracture);
  CloneryFractureVoronoiObject back;
  back.SetNode(&other);
  ASSERT_TRUE(back.Init(&other));
  // Below level 7 the data answers false; what it read stays.
  ASSERT_FALSE(back.ReadData(&in6.hf, 110064, 6));
  EXPECT_TRUE(back.GetFlag());
  EXPECT_EQ(back.GetIndexCount(), 15);
  int32_t after = 0;
  ASSERT_TRUE(in6.hf.ReadInt32(&after));
  EXPECT_EQ(after, 777);
  // Level 4 holds no links 0 to 5: the index count follows the flag.
  Bytes four = WriteStream(0, [&](HyperFile& hf) {
    RootObject empty;
    empty.WriteChunk(&hf, 110063);
    hf.WriteBool(false);
    // The index count of 2 comes straight after the flag, with the values 4 and 5 behind it.
    // Reading links first, as at level 6, would misplace all of them.
    hf.WriteInt32(2);
    hf.WriteInt32(4);
    hf.WriteInt32(5);
  });
  ReadStream in4(four);
  CloneryFractureVoronoiObject at4;
  at4.SetNode(&other);
  ASSERT_TRUE(at4.Init(&other));
  ASSERT_FALSE(at4.ReadData(&in4.hf, 110064, 4));
  EXPECT_EQ(at4.GetIndexCount(), 2);
  EXPECT_EQ(at4.GetIndices().At(1)->value, 5);
  BaseObject::Free(fracture);
}

// A stored "rest follows" switch: the object's own chunk reader skips to the
// end of the node-data chunk once, and what follows that chunk stays
// readable.
TEST(ObjectLists, ASkippedChunkRestLeavesWhatFollowsTheChunkReadable) {
  struct Case {
    int32_t type, level;
    // Writes the kind's own fields up to and including the switch; the loop supplies everything
    // around them.
    std::function<void(HyperFile&)> body;
  };
  const Case cases[] = {
      {ObjectKindIds::kVolumeGroup, 1, [](HyperFile& hf) { hf.WriteBool(true); }},
      {ObjectKindIds::kFracture, 7,
       [](HyperFile& hf) {
         hf.WriteBool(false);
         for (int i = 0; i < 6; ++i) BaseLink().Write(&hf);
         // An index count of 0 means no indexes or further links follow, so the switch comes next.
         hf.WriteInt32(0);
         hf.WriteBool(true);
       }},
  };
  for (const Case& c : cases) {
    Bytes s = WriteStream(0, [&](HyperFile& hf) {
      // Builds the node's chunk by hand in the order the object's reader takes it: type, integer,
      // name, root chunk, then the node data's fields.
      hf.WriteChunkStart(110064, c.level);
      hf.WriteInt32(c.type);
      hf.WriteInt32(0);
      hf.WriteString(String());
      RootObject empty;
      empty.WriteChunk(&hf, 110063);
      c.body(hf);
      hf.WriteInt32(777);  // the skipped rest
      hf.WriteChunkEnd();
      // This lies outside the chunk. Without the skip, the reader would not be past the 777; with
      // a second skip it could run beyond this value.
      hf.WriteInt32(4242);
    });
    ReadStream in(s);
    ASSERT_TRUE(in.opened);
    uint8_t tag = 0;
    int32_t id = 0, level = 0;
    // Read expects the chunk's start, id and level to be consumed already, so the test does that
    // first and passes the latter two on.
    ASSERT_TRUE(in.hf.ReadChunkStart(&tag));
    ASSERT_TRUE(in.hf.ReadChunkIds(&id, &level));
    BaseObject* object = AllocListElementByType(c.type);
    ASSERT_TRUE(object->Read(&in.hf, id, level)) << c.type;
    int32_t after = 0;
    EXPECT_TRUE(in.hf.ReadInt32(&after)) << c.type;
    EXPECT_EQ(after, 4242) << c.type;
    BaseObject::Free(object);
  }
}

TEST(ObjectLists, PointGeneratorMode) {
  BaseObject* gen = AllocListElementByType(ObjectKindIds::kPointGenerator);
  auto* pd = DataOf<PointGenerator>(gen);
  ASSERT_NE(pd, nullptr);
  EXPECT_EQ(pd->GetMode(), -1);
  EXPECT_TRUE(gen->GetBit(82));
  EXPECT_TRUE(gen->GetBit(63));
  EXPECT_EQ(gen->GetDataContainer()->GetInt32(6022), 830);
  // A mode of 3 is not taken over and leaves -1 in place, while 2 is accepted.
  gen->SetParameter(ParamPath(5999), GeData(int32_t(3)));
  EXPECT_EQ(pd->GetMode(), -1);
  gen->SetParameter(ParamPath(5999), GeData(int32_t(2)));
  EXPECT_EQ(pd->GetMode(), 2);
  // Writing the container directly bypasses the data's own mode, so the two now disagree: 9 in the
  // container, 2 in the data.
  gen->GetDataContainer()->SetInt32(5999, 9);
  GeData v;
  ASSERT_TRUE(gen->GetParameter(ParamPath(5999), &v));
  EXPECT_EQ(v.GetIntValue(), 9);  // the container answers
  BaseDocument* back = nullptr;
  BaseObject* loaded = SavedAndLoaded(gen, &back);
  ASSERT_NE(loaded, nullptr);
  // The mode is 2 and not 9, so it is stored with the node data and not derived from the container
  // on loading.
  EXPECT_EQ(DataOf<PointGenerator>(loaded)->GetMode(), 2);
  BaseDocument::Free(back);
}

}  // namespace

namespace {

TEST(TagNodeData, HairLightShadowMode) {
  BaseTag* tag = AllocTag(TagDataIds::kHairLight);
  ASSERT_NE(tag, nullptr);
  auto* d = dynamic_cast<HairLightTagData*>(tag->GetNodeData());
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->GetStoredLevel(), 2);
  EXPECT_EQ(tag->GetDataContainer()->GetInt32(1002), 250);
  // Reading keeps the level and answers false: the tag passes over the rest.
  HairLightTagData stored;
  EXPECT_FALSE(stored.ReadData(nullptr, 110064, 3));
  EXPECT_EQ(stored.GetStoredLevel(), 3);
  {
    BaseObject* lit = AllocListElementByType(5102);
    BaseTag* kept = AllocTag(TagDataIds::kHairLight);
    kept->GetDataContainer()->SetInt32(1002, 123);
    lit->InsertTag(kept);
    BaseDocument* back = nullptr;
    BaseObject* loaded = SavedAndLoaded(lit, &back);
    ASSERT_NE(loaded, nullptr);
    BaseTag* again = loaded->FindTag(TagDataIds::kHairLight);
    ASSERT_NE(again, nullptr);
    EXPECT_NE(dynamic_cast<HairLightTagData*>(again->GetNodeData()), nullptr);
    EXPECT_EQ(again->GetDataContainer()->GetInt32(1002), 123);
    BaseDocument::Free(back);
  }
  GeData v;
  ASSERT_TRUE(tag->GetParameter(ParamPath(1009), &v));
  EXPECT_EQ(v.GetIntValue(), 0);  // on no light
  BaseObject* light = AllocListElementByType(5102);
  light->InsertTag(tag);
  // With 1001 at 3, parameter 1009 is worked out from the light carrying the tag, so the tag must
  // be inserted before the table below means anything.
  tag->GetDataContainer()->SetInt32(1001, 3);
  // Each row pairs the light's entry 90003 with the expected answer. Values 1 and 3 share an
  // answer, and the mapping is not in numeric order: 1 gives 2 while 2 gives 1.
  const int32_t table[][2] = {{0, 0}, {1, 2}, {3, 2}, {2, 1}, {7, 3}};
  for (const auto& row : table) {
    light->GetDataContainer()->SetInt32(90003, row[0]);
    ASSERT_TRUE(tag->GetParameter(ParamPath(1009), &v));
    EXPECT_EQ(v.GetIntValue(), row[1]) << row[0];
  }
  // The light still holds 7 from the last row, which would give 3. Getting 1 shows that this
  // setting is returned as it is, without asking the light.
  tag->GetDataContainer()->SetInt32(1001, 1);
  ASSERT_TRUE(tag->GetParameter(ParamPath(1009), &v));
  EXPECT_EQ(v.GetIntValue(), 1);
  BaseObject* plain = AllocListElementByType(5140);
  BaseTag* other = AllocTag(TagDataIds::kHairLight);
  plain->InsertTag(other);
  // The setting that follows the light falls back to 0 when the tag sits on an object of another
  // type.
  other->GetDataContainer()->SetInt32(1001, 3);
  ASSERT_TRUE(other->GetParameter(ParamPath(1009), &v));
  EXPECT_EQ(v.GetIntValue(), 0);
  BaseObject::Free(light);
  BaseObject::Free(plain);
}

TEST(TagNodeData, SubdivisionWeightsStoredForm) {
  SDWeightTagData d;
  BaseTag owner(5691, TagDataIds::kSubdivisionWeights);
  ASSERT_TRUE(d.Init(&owner));
  EXPECT_EQ(owner.GetDataContainer()->GetInt32(1101), 3);
  ASSERT_TRUE(d.Resize(3, 2));
  SDWeightTagData::Pointers p{};
  // The pointers refer to the data's own fields, not to copies, so the writes through p below
  // change d itself.
  ASSERT_TRUE(d.GetDataPointers(&p));
  EXPECT_FALSE(d.GetDataPointers(nullptr));
  (*p.points)[2] = 0.75f;
  (*p.polygons)[1].w[3] = 0.25f;
  Bytes s = WriteStream(0, [&](HyperFile& hf) { d.Write(&hf); });
  ReadStream in(s);
  SDWeightTagData back;
  ASSERT_TRUE(back.ReadData(&in.hf, 110064, 0));
  SDWeightTagData::Pointers q{};
  back.GetDataPointers(&q);
  ASSERT_EQ(*q.pointCount, 3);
  ASSERT_EQ(*q.polygonCount, 2);
  EXPECT_FLOAT_EQ((*q.points)[2], 0.75f);
  EXPECT_FLOAT_EQ((*q.polygons)[1].w[3], 0.25f);
  // This weight was never assigned, so it must come back as the zero Resize left there.
  EXPECT_FLOAT_EQ((*q.polygons)[1].w[2], 0.0f);
  // Without a point buffer the count written is 0.
  SDWeightTagData empty;
  // From here p refers to the fields of empty. Setting a count of 5 without a buffer makes the two
  // disagree, and writing that count would promise a reader five weights that never follow.
  empty.GetDataPointers(&p);
  *p.pointCount = 5;
  Bytes e = WriteStream(0, [&](HyperFile& hf) { empty.Write(&hf); });
  ReadStream ine(e);
  int32_t count = -1;
  ASSERT_TRUE(ine.hf.ReadInt32(&count));
  EXPECT_EQ(count, 0);
  // Counts the stream cannot hold are refused.
  Bytes bad = WriteStream(0, [](HyperFile& hf) {
    // 0x40000000 entries of four bytes make 2^32 bytes, a size that wraps to 0 in 32 bits. The
    // stream holds only two integers, so the count must be refused before it is trusted.
    hf.WriteInt32(0x40000000);
    hf.WriteInt32(0);
  });
  ReadStream inb(bad);
  SDWeightTagData refused;
  EXPECT_FALSE(refused.ReadData(&inb.hf, 110064, 0));
}

}  // namespace

namespace {

TEST(Skin, BindDataFollowsTheObjectList) {
  BaseDocument* doc = BaseDocument::Alloc();
  BaseObject* skin = AllocListElementByType(ObjectKindIds::kSkin);
  auto* sd = DataOf<SkinObjectData>(skin);
  ASSERT_NE(sd, nullptr);
  EXPECT_EQ(skin->GetDataContainer()->GetInt32(2001), 1);
  // This is the list held in the skin's container, so links added or cleared through the pointer
  // take effect on the skin directly.
  auto* list = static_cast<LinkListData*>(skin->GetDataContainer()->GetCustomData(2004, LinkListData::kTypeId));
  ASSERT_NE(list, nullptr);
  PolygonObject* mesh = AllocPolygonObject(3, 1);
  mesh->GetPointsWritable()[2] = Vector(1, 2, 3);
  doc->InsertObject(mesh, nullptr, nullptr);
  doc->InsertObject(skin, nullptr, nullptr);
  list->AddLink(mesh, 0);
  skin->GetDataContainer()->SetInt32(2005, 0);
  skin->GetDataContainer()->SetBool(2006, true);
  // The container already holds the value; going through SetParameter is what lets the skin's data
  // react and take its bind copy of the linked mesh.
  skin->SetParameter(ParamPath(2006), GeData(int32_t(1)));
  ASSERT_EQ(sd->GetEntries().GetCount(), 1);
  EXPECT_EQ(sd->GetEntries().At(0)->pointCount, 3);
  EXPECT_EQ(sd->GetEntries().At(0)->points[2], Vector(1, 2, 3));
  // The bind copy is written back into the object on a rebuild.
  mesh->GetPointsWritable()[2] = Vector(9, 9, 9);
  // The point was moved to (9, 9, 9) after binding. With the count still 3 the entry is valid, so
  // the mesh is put back to its bound position.
  ASSERT_TRUE(sd->RebuildBindData());
  EXPECT_EQ(mesh->GetPoints()[2], Vector(1, 2, 3));
  // A point count that no longer matches drops the entry and binds anew.
  mesh->ResizePoints(4);
  mesh->GetPointsWritable()[3] = Vector(4, 4, 4);
  // The entry holds three points and the mesh now four, so writing back is impossible. The new
  // bind copy takes the current points, including (4, 4, 4).
  ASSERT_TRUE(sd->RebuildBindData());
  ASSERT_EQ(sd->GetEntries().GetCount(), 1);
  EXPECT_EQ(sd->GetEntries().At(0)->pointCount, 4);
  // An empty object list keeps the bind data as it is.
  list->Clear();
  ASSERT_TRUE(sd->RebuildBindData());
  ASSERT_EQ(sd->GetEntries().GetCount(), 1);
  EXPECT_EQ(sd->GetEntries().At(0)->points[3], Vector(4, 4, 4));
  // The mesh is linked again so that the file holds a skin with both its object list and its bind
  // data.
  list->AddLink(mesh, 0);
  // Stored and read back; copies only onto skins.
  const Bytes file = SaveToBytes(doc);
  BaseDocument* back = LoadFromBytes(file);
  BaseObject* bs = back->GetFirstObject();
  while (bs && bs->GetType() != ObjectKindIds::kSkin) bs = static_cast<BaseObject*>(bs->GetNext());
  ASSERT_NE(bs, nullptr);
  auto* bd = DataOf<SkinObjectData>(bs);
  ASSERT_EQ(bd->GetEntries().GetCount(), 1);
  EXPECT_EQ(bd->GetEntries().At(0)->points[3], Vector(4, 4, 4));
  // Bit 1 marks data that was read from a file, whereas the clone below is checked for bit 0, the
  // mark of a copy.
  EXPECT_TRUE(bd->GetFlags() & 2);
  ASSERT_NE(bd->GetEntries().At(0)->record.link->GetTarget(), nullptr);
  SkinObjectData other;
  BaseObject plain(5140);
  other.SetNode(&plain);
  EXPECT_FALSE(bd->CopyTo(&other, 0, nullptr));
  auto* clone = static_cast<BaseObject*>(bs->GetClone(0, nullptr));
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(DataOf<SkinObjectData>(clone)->GetFlags() & 1);
  EXPECT_EQ(DataOf<SkinObjectData>(clone)->GetEntries().At(0)->pointCount, 4);
  // The clone belongs to no document and is freed on its own; the skins and meshes go with their
  // two documents.
  BaseObject::Free(clone);
  BaseDocument::Free(back);
  BaseDocument::Free(doc);
}

}  // namespace
