// N-gon edge lists, the n-gon list's stored form and copies, and building
// an n-gon from polygons and the points of its outline.
#include <gtest/gtest.h>

#include <climits>

#include "MaterialSupport.h"
#include "tessera/Ngons.h"
#include "tessera/PolygonObject.h"

using namespace Tessera;
using tessera_test::Bytes;
using tessera_test::Contains;

// An entry packs a polygon index and an edge from 0 to 3 as polygon * 4 + edge, with flag bits
// kept apart from that number. The test fixes how the accessors take such a code apart and what
// they answer for an empty list, an index past the end and an entry marked as inner.
TEST(TesseraNgons, EdgeListsAndTheirCodes) {
  NgonEdgeList l;
  l.Init();
  EXPECT_FALSE(l.Alloc(0));
  EXPECT_EQ(l.GetCount(), 0);
  EXPECT_EQ(l.GetPolygonIndex(0), -1);
  EXPECT_EQ(l.GetFirstPolygonIndex(), -1);
  ASSERT_TRUE(l.Alloc(4));
  // The codes name polygon 1 edge 0, polygon 1 edge 1, polygon 2 edge 0 and polygon 1 edge 2.
  // Polygon 1 is therefore first met at index 0 and repeated at indices 1 and 3.
  const uint32_t codes[4] = {0x4, 0x5, 0x8, 0x6};
  for (int i = 0; i < 4; ++i) l.entries[i] = codes[i];
  l.MarkRepeats();
  EXPECT_EQ(l.IsFirstOccurrence(0), 1);
  EXPECT_EQ(l.IsFirstOccurrence(1), 0);
  EXPECT_EQ(l.IsFirstOccurrence(2), 1);
  EXPECT_EQ(l.IsFirstOccurrence(3), 0);
  // Code 0x6 is 1 * 4 + 2, so the mask is 1 << 2 = 4. GetEdge answers the bare edge and
  // GetEdgeNumber the whole code without its flags.
  EXPECT_EQ(l.GetEdgeMask(3), 4);  // edge 2
  EXPECT_EQ(l.GetEdge(1), 1);
  EXPECT_EQ(l.GetEdgeNumber(2), 8);
  EXPECT_EQ(l.GetPolygonIndex(3), 1);
  EXPECT_EQ(l.GetFirstPolygonIndex(), 1);
  EXPECT_EQ(l.FindPolygon(2), 2);
  EXPECT_EQ(l.FindPolygon(7), -1);
  EXPECT_EQ(l.GetEdge(4), -1);
  // Marking again starts from clear bits.
  l.entries[1] = 0x9;
  // The entries now name polygons 1, 2, 2, 1, so the first occurrence of polygon 2 moves from
  // index 2 to index 1.
  l.MarkRepeats();
  EXPECT_EQ(l.IsFirstOccurrence(1), 1);
  EXPECT_EQ(l.IsFirstOccurrence(2), 0);

  const CPolygon polygons[2] = {{0, 0, 0, 0}, {10, 11, 12, 13}};
  const uint32_t probe[2] = {0x7, 0x4 | NgonCode::kInner};
  int32_t a = 0, b = 0;
  // Code 0x7 is polygon 1, edge 3: the closing edge, which runs from the fourth point, 13, back to
  // the first, 10.
  NgonEdgeList::GetEdgePoints(probe, 0, polygons, &a, &b);
  EXPECT_EQ(a, 13);
  EXPECT_EQ(b, 10);
  NgonEdgeList::GetEdgePoints(probe, 1, polygons, &a, &b);
  // An inner entry names a polygon without an outline edge, so it has no end points. The other
  // edge accessors answer -1 or an empty mask for it.
  EXPECT_EQ(a, INT_MAX);
  EXPECT_EQ(b, INT_MAX);
  NgonEdgeList inner;
  inner.Init();
  ASSERT_TRUE(inner.CopyFrom(&l));
  EXPECT_EQ(inner.GetCount(), 4);
  inner.entries[0] = probe[1];
  EXPECT_EQ(inner.GetEdge(0), -1);
  EXPECT_EQ(inner.GetEdgeMask(0), 0);
  EXPECT_EQ(inner.GetEdgeNumber(0), -1);
  inner.Free();
  l.Free();
  EXPECT_EQ(l.entries, nullptr);
}

TEST(TesseraNgons, ListResizeAppendCopyAndStream) {
  NgonList* list = NgonList::Alloc();
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->Append(nullptr, 0));
  // Polygon 2 comes twice, then polygon 1. Append sets the repeat flag on the second entry itself,
  // without a call to MarkRepeats.
  const uint32_t twice[3] = {0x8, 0x9, 0x4};
  ASSERT_TRUE(list->Append(twice, 3));
  ASSERT_EQ(list->GetCount(), 1);
  EXPECT_EQ(list->GetRecords()[0].entries[1] & NgonCode::kRepeat, NgonCode::kRepeat);
  EXPECT_EQ(list->GetRecords()[0].entries[0] & NgonCode::kRepeat, 0u);
  // Growing adds empty records at the end and leaves the existing ones as they were.
  ASSERT_TRUE(list->Resize(3));
  EXPECT_EQ(list->GetRecords()[2].count, 0);
  EXPECT_EQ(list->GetRecords()[0].count, 3);
  // On the list the answer is the index of a record, not of an entry: record 0 holds polygon 1
  // through its code 0x4.
  EXPECT_EQ(list->FindPolygon(1), 0);
  EXPECT_EQ(list->FindPolygon(5), -1);
  ASSERT_TRUE(list->Resize(1));
  EXPECT_EQ(list->GetCount(), 1);

  NgonList copy;
  // The five records made here have to be gone after the copy, which replaces the target's content
  // and does not append to it.
  ASSERT_TRUE(copy.Resize(5));
  ASSERT_TRUE(list->CopyTo(&copy));
  ASSERT_EQ(copy.GetCount(), 1);
  EXPECT_EQ(copy.GetRecords()[0].entries[2], 0x4u);
  // Copied onto itself the list keeps its records.
  ASSERT_TRUE(copy.CopyTo(&copy));
  ASSERT_EQ(copy.GetCount(), 1);
  EXPECT_EQ(copy.GetRecords()[0].entries[2], 0x4u);

  // The stored form: nothing for an empty list; level 0 reads as empty.
  NgonList empty;
  const Bytes none = tessera_test::WriteStream(0, [&](HyperFile& hf) { empty.Write(&hf); });
  const Bytes some = tessera_test::WriteStream(0, [&](HyperFile& hf) { list->Write(&hf); });
  EXPECT_EQ(none.size(), tessera_test::Header0().size());
  // The expected bytes are the chunk start tag 1, the chunk id 0x0001AE35 and the level 1, both
  // numbers big-endian.
  EXPECT_TRUE(Contains(some, Bytes{1, 0, 1, 0xAE, 0x35, 0, 0, 0, 1}));
  PolygonObject back;
  const Bytes full = tessera_test::ElementStream(5100, 13000, [&](HyperFile& hf) { list->Write(&hf); });
  ASSERT_TRUE(tessera_test::ReadElement(full, back));
  ASSERT_EQ(back.GetNgonCount(), 1);
  EXPECT_EQ(back.GetMeshNgons()->GetRecords()[0].entries[1], 0x9u | NgonCode::kRepeat);
  const Bytes level0 = tessera_test::ElementStream(5100, 13000, [](HyperFile& hf) {
    hf.WriteChunkStart(NgonCode::kChunk, 0);
    // At level 1 this integer would be a record count. At level 0 it must not be taken for one,
    // and the element still has to read successfully.
    hf.WriteInt32(1);
    hf.WriteChunkEnd();
  });
  PolygonObject zero;
  ASSERT_TRUE(tessera_test::ReadElement(level0, zero));
  EXPECT_EQ(zero.GetNgonCount(), 0);
  // Records cut short fail the read instead of answering success.
  const Bytes cut = tessera_test::WriteStream(0, [](HyperFile& hf) {
    // The data announces two records, gives the first a single entry with code 7 and ends before
    // the second.
    hf.WriteInt32(2);
    hf.WriteInt32(1);
    hf.WriteUInt32(7);
  });
  tessera_test::ReadStream in(cut);
  NgonList partial;
  EXPECT_FALSE(partial.Read(&in.hf, NgonCode::kChunk, 1));
  EXPECT_NE(in.hf.GetError(), 0);
  // Free takes the caller's pointer by reference and clears it.
  NgonList::Free(list);
  EXPECT_EQ(list, nullptr);
}

TEST(TesseraNgons, BuildFromPolygonsAndTheirOutline) {
  // Two triangles over a square, sharing the diagonal 0-2.
  const CPolygon polygons[3] = {{0, 1, 2, 2}, {0, 2, 3, 3}, {5, 6, 7, 7}};
  NgonList list;
  const int32_t both[2] = {0, 1}, outline[4] = {0, 1, 2, 3};
  // BuildNgon answers the index of the record it added, or -1 when it added none.
  ASSERT_EQ(list.BuildNgon(both, 2, outline, 4, polygons, 3, nullptr, 0, nullptr, 0), 0);
  const NgonEdgeList& r = list.GetRecords()[0];
  ASSERT_EQ(r.count, 4);
  // Each outline step is looked up among the polygons' edges: 0-1 and 1-2 are edges 0 and 1 of
  // polygon 0, 2-3 is edge 1 of polygon 1 (code 5) and the closing step 3-0 is its edge 3 (code
  // 7). The diagonal is no outline step and gets no entry.
  EXPECT_EQ(r.entries[0], 0u);
  EXPECT_EQ(r.entries[1], 1u | NgonCode::kRepeat);
  EXPECT_EQ(r.entries[2], 5u);
  EXPECT_EQ(r.entries[3], 7u | NgonCode::kRepeat | NgonCode::kOutlineEnd);

  // A polygon that gives no outline edge is listed as inside the n-gon.
  const int32_t three[3] = {0, 1, 2};
  ASSERT_EQ(list.BuildNgon(three, 3, outline, 4, polygons, 3, nullptr, 0, nullptr, 0), 1);
  const NgonEdgeList& withInner = list.GetRecords()[1];
  ASSERT_EQ(withInner.count, 5);
  // Polygon 2 shares no point with the outline, so it follows the four outline entries as 2 * 4 =
  // 8 with the inner flag.
  EXPECT_EQ(withInner.entries[4], 8u | NgonCode::kInner);

  // No edge from 1 to 3: no n-gon and no record.
  const int32_t broken[4] = {0, 1, 3, 2};
  EXPECT_EQ(list.BuildNgon(both, 2, broken, 4, polygons, 3, nullptr, 0, nullptr, 0), -1);
  EXPECT_EQ(list.BuildNgon(both, 0, outline, 4, polygons, 3, nullptr, 0, nullptr, 0), -1);
  // With three polygons the highest valid index is 2, so index 3 is refused.
  const int32_t unknown[2] = {0, 3};
  EXPECT_EQ(list.BuildNgon(unknown, 2, outline, 4, polygons, 3, nullptr, 0, nullptr, 0), -1);
  EXPECT_EQ(list.GetCount(), 2);
}
