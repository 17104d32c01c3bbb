// Selections: editing, lookups, set operations and the stored forms.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <utility>
#include <vector>

#include "TestSupport.h"
#include "tessera/BaseSelect.h"
#include "tessera/HyperFile.h"

using namespace Tessera;
using tessera_test::Body;
using tessera_test::Bytes;
using tessera_test::ReadStream;
using tessera_test::WriteStream;

namespace {

using Ranges = std::vector<std::pair<int32_t, int32_t>>;

// Returns closed pairs in stored order, so tests compare the structure and not only membership:
// {0,4},{5,9} differs from {0,9} though both hold the same ten indices.
Ranges RangesOf(const BaseSelect& s) {
  Ranges r;
  for (int32_t i = 0; i < s.GetRangeCount(); ++i) {
    int32_t a, b;
    // EXPECT and not ASSERT, because a fatal gtest assertion can only be used in a function
    // returning void.
    EXPECT_TRUE(s.GetRange(i, &a, &b));
    r.push_back({a, b});
  }
  return r;
}

// Flattens the pairs to first, last, first, last. The count handed to SetRanges is the number of
// pairs, not of integers, and an empty list goes in as null with 0.
void Set(BaseSelect& s, const Ranges& r) {
  std::vector<int32_t> pairs;
  for (auto& p : r) {
    pairs.push_back(p.first);
    pairs.push_back(p.second);
  }
  ASSERT_TRUE(s.SetRanges(pairs.empty() ? nullptr : pairs.data(), int32_t(r.size())));
}

// Reads one chunk of a stream into a selection.
bool ReadChunk(const Bytes& bytes, BaseSelect& s, int32_t* error = nullptr) {
  ReadStream in(bytes);
  uint8_t tag;
  int32_t id, level;
  // The chunk header has to be consumed first, since Read is given the id and level and starts at
  // the body. If the header fails, error is left as the caller set it.
  if (!in.hf.ReadChunkStart(&tag) || !in.hf.ReadChunkIds(&id, &level)) return false;
  const bool ok = s.Read(&in.hf, id, level);
  if (error) *error = in.hf.GetError();
  return ok;
}

TEST(SelectionTest, SelectAndDeselectKeepRangesDisjointAndApart) {
  BaseSelect s;
  EXPECT_EQ(s.GetCount(), 0);
  EXPECT_FALSE(s.IsSelected(0));
  s.Select(5);
  s.Select(7);
  EXPECT_EQ(RangesOf(s), (Ranges{{5, 5}, {7, 7}}));
  s.Select(6);
  EXPECT_EQ(RangesOf(s), (Ranges{{5, 7}}));
  // The last element is the index passed to Select, 6, and not the end of the joined range, 7.
  EXPECT_EQ(s.GetLastElement(), 6);
  s.Deselect(6);
  EXPECT_EQ(RangesOf(s), (Ranges{{5, 5}, {7, 7}}));
  s.Select(4);  // extends the first range at its front
  s.Select(9);  // a new range leaves the last element
  EXPECT_EQ(RangesOf(s), (Ranges{{4, 5}, {7, 7}, {9, 9}}));
  EXPECT_EQ(s.GetLastElement(), 4);
  s.Select(8);  // joins two ranges
  EXPECT_EQ(RangesOf(s), (Ranges{{4, 5}, {7, 9}}));
  s.Select(0);
  EXPECT_EQ(RangesOf(s), (Ranges{{0, 0}, {4, 5}, {7, 9}}));
  EXPECT_EQ(s.GetCount(), 6);
  s.Deselect(0);
  // The last element may name an index that is no longer selected: 0 has just been taken out.
  EXPECT_EQ(s.GetLastElement(), 0);
  s.Deselect(4);
  s.Deselect(9);
  EXPECT_EQ(RangesOf(s), (Ranges{{5, 5}, {7, 8}}));
  s.Toggle(6);
  EXPECT_EQ(RangesOf(s), (Ranges{{5, 8}}));
  s.Toggle(6);
  EXPECT_EQ(RangesOf(s), (Ranges{{5, 5}, {7, 8}}));
  // Neither call below alters the set, as 100 is not selected and 5 already is, so the change
  // counter must stand still.
  const int32_t before = s.GetChangeCount();
  s.Deselect(100);
  s.Select(5);
  EXPECT_EQ(s.GetChangeCount(), before);

  // Lookups against a reference set, ascending (the cached path) and
  // descending (the search).
  BaseSelect big;
  std::set<int32_t> reference;
  // The step depends on i modulo 7, which selects 0, 1, 3, then 7, 8, 10 and so on: a pair and a
  // single in each group of seven, up to 297.
  for (int32_t i = 0; i < 300; i += (i % 7) + 1) {
    big.Select(i);
    reference.insert(i);
  }
  for (int32_t i = -2; i < 305; ++i) EXPECT_EQ(big.IsSelected(i), reference.count(i) == 1) << i;
  for (int32_t i = 305; i >= -2; --i) EXPECT_EQ(big.IsSelected(i), reference.count(i) == 1) << i;
  // Starts at 99 so that the -1 checked below must have been written by FindRange on its miss.
  int32_t range = 99;
  EXPECT_FALSE(big.FindRange(-1, &range));
  EXPECT_EQ(range, -1);
}

TEST(SelectionTest, WholeSetOperations) {
  BaseSelect s;
  Set(s, {{0, 9}});
  ASSERT_TRUE(s.ToggleAll(0, 9));
  EXPECT_EQ(s.GetRangeCount(), 0);
  Set(s, {{2, 4}});
  s.ToggleAll(0, 9);
  EXPECT_EQ(RangesOf(s), (Ranges{{0, 1}, {5, 9}}));
  EXPECT_EQ(s.GetLastElement(), 9);
  Set(s, {{2, 4}, {8, 12}});
  s.ToggleAll(3, 9);  // through the byte array
  // Only 3 to 9 flips: 3, 4, 8 and 9 go off, 5 to 7 come on, while 2 and 10 to 12 lie outside and
  // stay.
  EXPECT_EQ(RangesOf(s), (Ranges{{2, 2}, {5, 7}, {10, 12}}));

  Set(s, {{0, 12}});
  EXPECT_TRUE(s.CoversAll(10));
  Set(s, {{1, 12}});
  EXPECT_FALSE(s.CoversAll(10));
  Set(s, {{0, 4}, {5, 9}});
  // CoversAll(10) needs one range that holds 0 to 9. Two touching ranges fail although every index
  // is selected.
  EXPECT_FALSE(s.CoversAll(10));

  // Reversed bounds succeed and leave the selection empty; the ranges set above are dropped.
  EXPECT_TRUE(s.SelectAll(3, 2));
  EXPECT_EQ(s.GetRangeCount(), 0);
  s.SelectAll(2, 6);
  EXPECT_EQ(RangesOf(s), (Ranges{{2, 6}}));
  EXPECT_EQ(s.GetLastElement(), 6);

  // One byte per index, cut at the given size: the range runs to 6 but only 0 to 4 are written.
  // The caller frees the block with FreeMem.
  uint8_t* bytes = s.ToArray(5);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(Bytes(bytes, bytes + 5), (Bytes{0, 0, 1, 1, 1}));
  FreeMem(bytes);
  const uint8_t runs[] = {1, 1, 0, 3, 0, 0, 1};
  // Any nonzero byte selects, so the 3 at index 3 counts like a 1.
  ASSERT_TRUE(s.FromArray(runs, 7));
  EXPECT_EQ(RangesOf(s), (Ranges{{0, 1}, {3, 3}, {6, 6}}));
  // After FromArray the last element is the end of the first run, 1, and not that of the final
  // run, 6.
  EXPECT_EQ(s.GetLastElement(), 1);
}

TEST(SelectionTest, SetAlgebra) {
  // The operation changes a in place and b is the operand. Touching ranges fold in a merge: {0,2}
  // with {3,5} gives {0,5}.
  struct Case {
    const char* op;
    Ranges a, b, result;
  } cases[] = {
      {"intersect", {{0, 10}}, {{5, 20}}, {{5, 10}}},
      {"intersect", {{0, 10}}, {}, {}},
      {"intersect", {{0, 3}}, {{5, 20}}, {}},
      {"intersect", {{0, 3}, {6, 9}}, {{2, 7}, {9, 12}}, {{2, 3}, {6, 7}, {9, 9}}},
      {"intersect", {{1, 3}, {6, 9}}, {{0, 20}}, {{1, 3}, {6, 9}}},
      {"merge", {{0, 2}}, {{3, 5}, {9, 9}}, {{0, 5}, {9, 9}}},
      {"merge", {}, {{3, 5}}, {{3, 5}}},
      {"merge", {{3, 5}}, {}, {{3, 5}}},
      {"subtract", {{0, 10}}, {{3, 4}, {8, 20}}, {{0, 2}, {5, 7}}},
      {"subtract", {{0, 10}}, {}, {{0, 10}}},
  };
  for (const Case& c : cases) {
    BaseSelect a, b;
    Set(a, c.a);
    Set(b, c.b);
    const std::string op = c.op;
    // An op that is neither "merge" nor "subtract" runs as an intersection.
    const bool ok = op == "merge" ? a.Merge(&b) : op == "subtract" ? a.Subtract(&b) : a.Intersect(&b);
    EXPECT_TRUE(ok) << op;
    EXPECT_EQ(RangesOf(a), c.result) << op << " case " << (&c - cases);
  }
  BaseSelect a, b;
  Set(a, {{1, 2}, {4, 4}});
  a.CopyTo(&b);
  EXPECT_TRUE(a.IsEqual(&b));
  EXPECT_EQ(b.GetLastElement(), 4);
  BaseSelect* clone = a.GetClone();
  ASSERT_NE(clone, nullptr);
  EXPECT_TRUE(clone->IsEqual(&a));
  // Free takes the pointer by reference and sets it to null, which the next line checks.
  BaseSelect::Free(clone);
  EXPECT_EQ(clone, nullptr);
  b.Select(7);
  EXPECT_FALSE(a.IsEqual(&b));
  // Copying onto itself keeps the set.
  EXPECT_TRUE(a.CopyTo(&a));
  EXPECT_EQ(RangesOf(a), (Ranges{{1, 2}, {4, 4}}));
  EXPECT_FALSE(a.CopyTo(nullptr));
}

TEST(SelectionTest, ChunkFormAndLevels) {
  BaseSelect s;
  s.Select(5);
  s.Select(7);
  s.Select(6);
  // Leaves {5,5},{7,7} with last element 6. As 6 is in neither range, the stored form must carry
  // it as a value of its own.
  s.Deselect(6);
  const Bytes bytes = WriteStream(0, [&](HyperFile& hf) { s.Write(&hf); });
  // Chunk 110011 level 1: count 2, 5 5, 7 7, then the last element 6.
  const Bytes expected = {1, 0x00, 0x01, 0xAD, 0xBB, 0, 0, 0, 1, 15, 0, 0, 0, 2, 15, 0, 0, 0, 5, 15, 0, 0, 0, 5,
                          15,  0, 0, 0, 7, 15, 0, 0, 0, 7, 15, 0, 0, 0, 6, 2};
  // Integers are big-endian: 00 01 AD BB is 110011. In the body a byte 15 stands before each
  // four-byte value, and the closing 2 ends the chunk.
  EXPECT_EQ(Body(bytes), expected);
  BaseSelect back;
  ASSERT_TRUE(ReadChunk(bytes, back));
  EXPECT_TRUE(back.IsEqual(&s));
  EXPECT_EQ(back.GetLastElement(), 6);

  // Level 0 carries no last element: the old one stays.
  Bytes level0 = WriteStream(0, [&](HyperFile& hf) {
    hf.WriteChunkStart(110011, 0);
    hf.WriteInt32(1);
    hf.WriteInt32(3);
    hf.WriteInt32(4);
    hf.WriteChunkEnd();
  });
  BaseSelect old;
  // Gives the target last element 9, which the level 0 data, ending after the pair 3, 4, must not
  // disturb.
  old.SelectAll(0, 9);
  ASSERT_TRUE(ReadChunk(level0, old));
  EXPECT_EQ(RangesOf(old), (Ranges{{3, 4}}));
  EXPECT_EQ(old.GetLastElement(), 9);
  EXPECT_FALSE(ReadChunk(WriteStream(0, [](HyperFile& hf) {
                           // An id other than 110011 is refused, even with an empty body.
                           hf.WriteChunkStart(110012, 1);
                           hf.WriteChunkEnd();
                         }),
                         old));
}

TEST(SelectionTest, RangesFromFilesAreChecked) {
  // The values are the raw chunk body: a count, then pairs. In {2, 1, 3, 3, 4} the two ranges
  // share index 3, and the last case claims INT_MAX pairs where one follows.
  struct Case {
    const char* name;
    std::vector<int32_t> values;
  } cases[] = {
      {"negative count", {-1}},
      {"reversed", {1, 5, 3}},
      {"negative index", {1, -4, 2}},
      {"unsorted", {2, 8, 9, 1, 2}},
      {"overlapping", {2, 1, 3, 3, 4}},
      {"count beyond the data", {INT_MAX, 1, 2}},
  };
  for (const Case& c : cases) {
    Bytes bytes = WriteStream(0, [&](HyperFile& hf) {
      hf.WriteChunkStart(110011, 1);
      for (int32_t v : c.values) hf.WriteInt32(v);
      hf.WriteChunkEnd();
    });
    BaseSelect s;
    // Something is selected beforehand, so the empty result shows that a failed read clears the
    // old content too.
    s.Select(3);
    int32_t error = 0;
    EXPECT_FALSE(ReadChunk(bytes, s, &error)) << c.name;
    EXPECT_NE(error, 0) << c.name;
    EXPECT_EQ(s.GetRangeCount(), 0) << c.name;
    EXPECT_EQ(s.GetData(), nullptr) << c.name;
  }
}

TEST(SelectionTest, AdjacentRangesTheLibraryWroteReadBack) {
  BaseSelect s;
  // 0 to 4 and 5 to 9 touch without sharing an index, which the reader must accept, unlike an
  // overlap.
  const int32_t pairs[] = {0, 4, 5, 9, 12, 12};
  ASSERT_TRUE(s.SetRanges(pairs, 3));
  const Bytes bytes = WriteStream(0, [&](HyperFile& hf) { EXPECT_TRUE(s.Write(&hf)); });
  BaseSelect back;
  int32_t error = -1;
  ASSERT_TRUE(ReadChunk(bytes, back, &error));
  EXPECT_EQ(error, 0);
  ASSERT_EQ(back.GetRangeCount(), 3);  // kept as two touching pairs, not merged
  for (int32_t i : {0, 4, 5, 9, 12}) EXPECT_TRUE(back.IsSelected(i)) << i;
  for (int32_t i : {10, 11, 13}) EXPECT_FALSE(back.IsSelected(i)) << i;
  EXPECT_TRUE(back.IsEqual(&s));
}

TEST(SelectionTest, ChunklessForm) {
  BaseSelect s;
  s.SelectAll(2, 4);
  s.Select(9);
  // WriteRanges puts no chunk around the data, so the reader below starts on the stream directly,
  // with no header to consume.
  const Bytes bytes = WriteStream(0, [&](HyperFile& hf) { s.WriteRanges(&hf); });
  BaseSelect back;
  {
    ReadStream in(bytes);
    ASSERT_TRUE(back.ReadRanges(&in.hf));
  }
  EXPECT_TRUE(back.IsEqual(&s));

  // A negative version: one value read, the set unchanged.
  const Bytes none = WriteStream(0, [](HyperFile& hf) {
    hf.WriteInt32(-1);
    hf.WriteInt32(77);
  });
  ReadStream in(none);
  EXPECT_TRUE(back.ReadRanges(&in.hf));
  EXPECT_TRUE(back.IsEqual(&s));
  int32_t next = 0;
  EXPECT_TRUE(in.hf.ReadInt32(&next));
  EXPECT_EQ(next, 77);

  // A range over the whole index space costs no step per index, and
  // overlapping ranges fold together.
  const Bytes wide = WriteStream(0, [](HyperFile& hf) {
    // Version 0, count 3, then 5 to 9, 0 to 3 and 1 to INT_MAX - 1. This form accepts unsorted and
    // overlapping pairs, which the chunk form rejects.
    for (int32_t v : {0, 3, 5, 9, 0, 3, 1, INT_MAX - 1}) hf.WriteInt32(v);
  });
  BaseSelect w;
  ReadStream win(wide);
  ASSERT_TRUE(w.ReadRanges(&win.hf));
  EXPECT_EQ(RangesOf(w), (Ranges{{0, INT_MAX - 1}}));
  // 0 to INT_MAX - 1 holds exactly INT_MAX indices, the largest count an int32_t can express.
  EXPECT_EQ(w.GetCount(), INT_MAX);
}

}  // namespace
