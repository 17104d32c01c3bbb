// Paged selections against the flat selection as a model, bit arrays, and
// the counted number arrays of the stream with the forms of old files.
#include <random>

#include "TestSupport.h"
#include "tessera/BaseSelect.h"
#include "tessera/BitArrays.h"
#include "tessera/Math.h"
#include "tessera/PagedSelect.h"

namespace tessera_test {
namespace {

using namespace Tessera;

std::vector<std::pair<int32_t, int32_t>> RangesOf(const PagedSelect& s) {
  std::vector<std::pair<int32_t, int32_t>> out;
  int32_t pos = 0, first = 0, last = 0;
  while (s.GetNextRange(&pos, &first, &last)) out.emplace_back(first, last);
  return out;
}

std::vector<std::pair<int32_t, int32_t>> RangesOf(const BaseSelect& s) {
  std::vector<std::pair<int32_t, int32_t>> out;
  int32_t first = 0, last = 0;
  for (int32_t i = 0; s.GetRange(i, &first, &last); ++i) out.emplace_back(first, last);
  return out;
}

TEST(PagedSelectTest, SelectMergesAndDeselectSplits) {
  PagedSelect s;
  // 10 extends the last range, and selecting it again changes nothing.
  for (int32_t i : {3, 5, 4, 9, 10, 10}) ASSERT_TRUE(s.Select(i));
  EXPECT_EQ(RangesOf(s), (std::vector<std::pair<int32_t, int32_t>>{{3, 5}, {9, 10}}));
  EXPECT_EQ(s.GetCount(), 5);
  ASSERT_TRUE(s.Deselect(4));
  EXPECT_EQ(RangesOf(s), (std::vector<std::pair<int32_t, int32_t>>{{3, 3}, {5, 5}, {9, 10}}));
  int32_t n = -1;
  EXPECT_TRUE(s.FindRangeIndex(9, &n));
  EXPECT_EQ(n, 2);
  EXPECT_FALSE(s.FindRangeIndex(4, &n));
  ASSERT_TRUE(s.SelectAll(7, 2));  // one range from the first to the larger
  EXPECT_EQ(RangesOf(s), (std::vector<std::pair<int32_t, int32_t>>{{7, 7}}));
  ASSERT_TRUE(s.ToggleRange(6, 8));
  EXPECT_EQ(RangesOf(s), (std::vector<std::pair<int32_t, int32_t>>{{6, 6}, {8, 8}}));
  int32_t first = 0;
  ASSERT_TRUE(s.GetFirstSelected(&first));
  EXPECT_EQ(first, 6);
  EXPECT_EQ(s.GetMemoryUse(), 2 * 8 + 24);
}

// Thousands of ranges over many pages: every change agrees with the flat
// selection, and the pages keep their invariants.
TEST(PagedSelectTest, ManyPagesAgreeWithTheFlatSelection) {
  std::minstd_rand random(7);
  PagedSelect paged;
  BaseSelect flat;
  // Every other index first: 3,000 separate ranges on six pages.
  for (int32_t i = 0; i < 6000; i += 2) {
    ASSERT_TRUE(paged.Select(i));
    flat.Select(i);
  }
  EXPECT_GE(paged.GetPageCount(), 6);
  for (int step = 0; step < 20000; ++step) {
    const int32_t i = int32_t(random() % 7000);
    if (random() % 2) {
      ASSERT_TRUE(paged.Select(i));
      flat.Select(i);
    } else {
      ASSERT_TRUE(paged.Deselect(i));
      flat.Deselect(i);
    }
    if (step % 997 == 0) {
      ASSERT_TRUE(paged.CheckInvariants()) << step;
      ASSERT_EQ(RangesOf(paged), RangesOf(flat)) << step;
    }
  }
  ASSERT_TRUE(paged.CheckInvariants());
  EXPECT_EQ(RangesOf(paged), RangesOf(flat));
  EXPECT_EQ(paged.GetCount(), flat.GetCount());
  EXPECT_EQ(paged.CountRanges(), paged.GetRangeCount());
  for (int32_t i = 0; i < 7000; i += 13) EXPECT_EQ(paged.IsSelected(i), flat.IsSelected(i)) << i;
  int32_t first = 0, last = 0;
  const int32_t mid = paged.GetRangeCount() / 2;
  ASSERT_TRUE(paged.GetRange(mid, &first, &last));
  int32_t n = -1;
  ASSERT_TRUE(paged.FindRangeIndex(first, &n));
  EXPECT_EQ(n, mid);
  EXPECT_FALSE(paged.GetRange(paged.GetRangeCount(), &first, &last));

  // Inserting in front of full pages moves their tails on.
  PagedSelect full;
  for (int32_t i = 0; i < 512 * 2; ++i) ASSERT_TRUE(full.Select(4 * i));
  for (int32_t i = 0; i < 600; ++i) ASSERT_TRUE(full.Select(4 * i + 2));
  ASSERT_TRUE(full.CheckInvariants());
  EXPECT_EQ(full.GetRangeCount(), 512 * 2 + 600);
  for (int32_t p = 0; p < full.GetPageCount(); ++p) EXPECT_LE(full.GetPageRangeCount(p), 512);

  // Removing shrinks pages and drops empty ones.
  for (int32_t i = 0; i < 512 * 2; ++i) ASSERT_TRUE(full.Deselect(4 * i));
  for (int32_t i = 0; i < 600; ++i) ASSERT_TRUE(full.Deselect(4 * i + 2));
  EXPECT_EQ(full.GetPageCount(), 0);
  EXPECT_EQ(full.GetCount(), 0);
}

TEST(PagedSelectTest, CopiesFlatSetsAndTheStream) {
  PagedSelect s;
  for (int32_t i = 0; i < 1500; ++i) ASSERT_TRUE(s.Select(3 * i));
  PagedSelect copy;
  ASSERT_TRUE(s.CopyTo(&copy));
  EXPECT_EQ(copy.GetPageCount(), s.GetPageCount());
  EXPECT_EQ(RangesOf(copy), RangesOf(s));
  BaseSelect flat;
  ASSERT_TRUE(s.ToBaseSelect(&flat));
  EXPECT_EQ(RangesOf(flat), RangesOf(s));
  PagedSelect back;
  ASSERT_TRUE(back.FromBaseSelect(&flat));
  EXPECT_EQ(RangesOf(back), RangesOf(s));
  EXPECT_EQ(back.GetCount(), 1500);
  EXPECT_TRUE(back.CheckInvariants());
  EXPECT_EQ(back.GetPageCapacity(2), 512);  // 1,500 ranges: 512, 512, 476
  EXPECT_EQ(back.GetPageRangeCount(2), 476);

  Bytes stream = WriteStream(0, [&](HyperFile& hf) { EXPECT_TRUE(hf.WritePagedSelect(s)); });
  ReadStream in(stream);
  PagedSelect read;
  ASSERT_TRUE(in.hf.ReadPagedSelect(&read));
  EXPECT_EQ(RangesOf(read), RangesOf(s));
  EXPECT_EQ(read.GetCount(), s.GetCount());
  // Touching ranges, as a set copied from a flat selection holds them, come
  // back as they were written.
  BaseSelect touching;
  const int32_t pairs[] = {0, 4, 5, 9};
  ASSERT_TRUE(touching.SetRanges(pairs, 2));
  PagedSelect held;
  ASSERT_TRUE(held.FromBaseSelect(&touching));
  Bytes both = WriteStream(0, [&](HyperFile& hf) { EXPECT_TRUE(hf.WritePagedSelect(held)); });
  ReadStream again(both);
  PagedSelect loaded;
  ASSERT_TRUE(again.hf.ReadPagedSelect(&loaded));
  EXPECT_EQ(RangesOf(loaded), RangesOf(held));
  EXPECT_EQ(loaded.GetRangeCount(), 2);
  EXPECT_EQ(loaded.GetCount(), 10);
  // Ranges out of order or overlapping are refused; the set stays.
  for (std::vector<int32_t> bad : {std::vector<int32_t>{5, 6, 1, 2}, {3, 2}, {-6, -2, -4, 4}, {1, 2, 2, 4}}) {
    Bytes w = WriteStream(0, [&](HyperFile& hf) { hf.WriteInt32Values(bad.data(), int32_t(bad.size())); });
    ReadStream r(w);
    PagedSelect kept;
    kept.Select(40);
    EXPECT_FALSE(r.hf.ReadPagedSelect(&kept)) << bad[0];
    EXPECT_TRUE(kept.IsSelected(40));
  }
}

TEST(PagedSelectTest, StoredValuesAreTakenInPairsAsTheyStand) {
  // Negative indexes are kept, and a trailing odd value is no range.
  const int32_t values[] = {-8, -3, 6, 9, 7};
  Bytes w = WriteStream(0, [&](HyperFile& hf) { hf.WriteInt32Values(values, 5); });
  ReadStream r(w);
  PagedSelect read;
  ASSERT_TRUE(r.hf.ReadPagedSelect(&read));
  EXPECT_EQ(RangesOf(read), (std::vector<std::pair<int32_t, int32_t>>{{-8, -3}, {6, 9}}));
  EXPECT_EQ(read.GetCount(), 10);
  EXPECT_TRUE(read.IsSelected(-5));
  EXPECT_FALSE(read.IsSelected(7 + 3));

  // A set whose new pages cannot be made keeps what it held, at every
  // point where memory runs out.
  BaseSelect flat;
  for (int32_t i = 0; i < 1200; ++i) ASSERT_TRUE(flat.Select(2 * i));
  Bytes many = WriteStream(0, [&](HyperFile& hf) { hf.WriteInt32Values(flat.GetData(), flat.GetRangeCount() * 2); });
  bool done = false;
  for (int64_t budget = 0; !done && budget < 64; ++budget) {
    ReadStream in(many);
    PagedSelect kept;
    ASSERT_TRUE(kept.Select(3));
    FailingAllocator::Install(budget);
    done = in.hf.ReadPagedSelect(&kept);
    FailingAllocator::Remove();
    if (done) {
      EXPECT_EQ(kept.GetRangeCount(), 1200);
    } else {
      EXPECT_EQ(RangesOf(kept), (std::vector<std::pair<int32_t, int32_t>>{{3, 3}})) << budget;
      EXPECT_EQ(kept.GetCount(), 1) << budget;
      // A lack of memory is no fault of the file: no error is recorded.
      EXPECT_EQ(in.hf.GetError(), 0) << budget;
    }
  }
  EXPECT_TRUE(done);
}

TEST(BitArraysTest, DynamicGrowsAndShrinksByItsGranule) {
  DynamicBitArray bits;
  bits.SetGranule(2);
  ASSERT_TRUE(bits.Set(70));  // word 2: 2 * ((2 + 2) / 2) = 4 words
  EXPECT_EQ(bits.GetWordCount(), 4);
  ASSERT_TRUE(bits.Set(3));
  EXPECT_TRUE(bits.IsSet(70));
  EXPECT_EQ(bits.GetSetCount(), 2);
  bits.Clear(70);  // shrinks to the granule multiple holding word 0
  EXPECT_EQ(bits.GetHighest(), 3);
  EXPECT_EQ(bits.GetWordCount(), 2);
  EXPECT_FALSE(bits.IsSet(70));
  EXPECT_FALSE(bits.IsSet(-1));
  ASSERT_TRUE(bits.SetFirst(40));
  EXPECT_EQ(bits.GetSetCount(), 41);
  EXPECT_TRUE(bits.IsSet(40));
  EXPECT_TRUE(bits.IsSet(3));
  ASSERT_TRUE(bits.Set(200));
  Bytes s = WriteStream(0, [&](HyperFile& hf) { EXPECT_TRUE(bits.Write(&hf)); });
  ReadStream in(s);
  DynamicBitArray back;
  ASSERT_TRUE(back.Read(&in.hf));
  EXPECT_TRUE(back.IsSet(200));
  EXPECT_TRUE(back.IsSet(17));
  EXPECT_EQ(back.GetSetCount(), 42);
  // A stored dynamic array: granule 64, set count, top word, word count,
  // highest bit, then one word.
  auto stored = [](uint32_t setCount, uint32_t topWord, uint32_t wordCount, int32_t highest, int32_t word) {
    return WriteStream(0, [&](HyperFile& hf) {
      hf.WriteUInt32(64);
      hf.WriteUInt32(setCount);
      hf.WriteUInt32(topWord);
      hf.WriteUInt32(wordCount);
      hf.WriteInt32(highest);
      hf.WriteInt32Values(&word, 1);
    });
  };
  // A highest bit beyond its words is refused and leaves it empty.
  DynamicBitArray refused;
  for (int32_t highest : {5000, 32}) {
    Bytes lie = stored(1, 0, 1, highest, 1);
    ReadStream bad(lie);
    EXPECT_FALSE(refused.Read(&bad.hf)) << highest;
    EXPECT_EQ(refused.GetHighest(), -1);
    EXPECT_FALSE(refused.IsSet(highest - 1));
  }
  // So is a word count the stored words do not fill.
  Bytes shortWords = stored(1, 0, 4, 0, 1);
  ReadStream shortIn(shortWords);
  EXPECT_FALSE(refused.Read(&shortIn.hf));
  EXPECT_EQ(refused.GetWordCount(), 0);
  // The set count and top word are counters and are taken as stored.
  Bytes counters = stored(5, 9, 1, 3, 9);  // bits 0 and 3
  ReadStream countersIn(counters);
  DynamicBitArray taken;
  ASSERT_TRUE(taken.Read(&countersIn.hf));
  EXPECT_EQ(taken.GetSetCount(), 5);
  EXPECT_EQ(taken.GetHighest(), 3);
  EXPECT_TRUE(taken.IsSet(0));
  EXPECT_TRUE(taken.IsSet(3));
}

TEST(BitArraysTest, FixedSizeArrays) {
  FixedBitArray bits;
  ASSERT_TRUE(bits.Init(40));
  bits.Set(39);
  bits.Set(39);
  bits.Set(0);
  EXPECT_EQ(bits.GetSetCount(), 2);
  bits.Clear(0);
  EXPECT_FALSE(bits.IsSet(0));
  bits.SetAll();
  EXPECT_EQ(bits.GetSetCount(), 40);
  EXPECT_TRUE(bits.IsSet(17));
  bits.ClearAll();
  EXPECT_EQ(bits.GetSetCount(), 0);
  bits.Set(33);
  FixedBitArray copy;
  ASSERT_TRUE(bits.CopyTo(&copy));
  EXPECT_TRUE(copy.IsSet(33));
  EXPECT_EQ(copy.GetSize(), 40);
  Bytes s = WriteStream(0, [&](HyperFile& hf) { EXPECT_TRUE(bits.Write(&hf)); });
  ReadStream in(s);
  FixedBitArray back;
  ASSERT_TRUE(back.Read(&in.hf));
  EXPECT_TRUE(back.IsSet(33));
  EXPECT_EQ(back.GetSetCount(), 1);
  // A size that needs more words than are stored is refused, and so is a
  // negative size.
  for (int32_t size : {1000, -100}) {
    Bytes lie = WriteStream(0, [&](HyperFile& hf) {
      hf.WriteInt32(size);
      hf.WriteInt32(0);
      const int32_t word = 0;
      hf.WriteInt32Values(&word, 1);
    });
    ReadStream bad(lie);
    EXPECT_FALSE(back.Read(&bad.hf)) << size;
    EXPECT_EQ(back.GetSize(), 0) << size;
  }
  // Words beyond what the size needs are read and left unused.
  Bytes extra = WriteStream(0, [](HyperFile& hf) {
    hf.WriteInt32(8);
    hf.WriteInt32(1);
    const int32_t words[] = {4, 0, 0};
    hf.WriteInt32Values(words, 3);
  });
  ReadStream extraIn(extra);
  ASSERT_TRUE(back.Read(&extraIn.hf));
  EXPECT_EQ(back.GetSize(), 8);
  EXPECT_TRUE(back.IsSet(2));
  FixedBitArray copied;
  ASSERT_TRUE(back.CopyTo(&copied));
  EXPECT_TRUE(copied.IsSet(2));
}

TEST(StreamValuesTest, CountedArraysAndOldFileForms) {
  const Vector vectors[] = {{1, 2, 3}, {4, 5, 6}};
  const double doubles[] = {0.25, -8};
  const int16_t shorts[] = {-2, 7, 9};
  Bytes s = WriteStream(0, [&](HyperFile& hf) {
    EXPECT_TRUE(hf.WriteVectors(vectors, 2));
    EXPECT_TRUE(hf.WriteDoubles(doubles, 2));
    EXPECT_TRUE(hf.WriteInt16Values(shorts, 3));
    EXPECT_TRUE(hf.WriteInt32Values(nullptr, 5));  // no data: a count of 0 alone
    EXPECT_TRUE(hf.WriteInt32Pair(-1, 6));
  });
  ReadStream in(s);
  Vector* v = nullptr;
  double* d = nullptr;
  int16_t* h = nullptr;
  int32_t* none = nullptr;
  int32_t n = 0, a = 0, b = 0;
  ASSERT_TRUE(in.hf.ReadVectors(&v, &n));
  ASSERT_EQ(n, 2);
  EXPECT_EQ(v[1], Vector(4, 5, 6));
  FreeMem(v);
  ASSERT_TRUE(in.hf.ReadDoubles(&d, &n));
  EXPECT_EQ(d[1], -8);
  FreeMem(d);
  ASSERT_TRUE(in.hf.ReadInt16Values(&h, &n));
  EXPECT_EQ(n, 3);
  EXPECT_EQ(h[0], -2);
  FreeMem(h);
  ASSERT_TRUE(in.hf.ReadInt32Values(&none, &n));
  EXPECT_EQ(n, 0);
  EXPECT_EQ(none, nullptr);
  ASSERT_TRUE(in.hf.ReadInt32Pair(&a, &b));
  EXPECT_EQ(a, -1);
  EXPECT_EQ(b, 6);

  // Files older than 11600: vectors as a block of singles, three each.
  const float singles[] = {1.5f, 2, 3, 4, 5, 6.25f};
  Bytes old = WriteStream(0, [&](HyperFile& hf) { hf.WriteMemory(singles, sizeof singles); });
  ReadStream oldIn(old);
  oldIn.hf.SetFileVersion(11000);
  ASSERT_TRUE(oldIn.hf.ReadVectors(&v, &n));
  ASSERT_EQ(n, 2);
  EXPECT_EQ(v[0], Vector(1.5, 2, 3));
  EXPECT_EQ(v[1].z, 6.25);
  FreeMem(v);

  // A count far beyond what follows is refused before anything is made.
  Bytes huge = WriteStream(0, [](HyperFile& hf) { hf.WriteInt32(0x10000000); });
  ReadStream hugeIn(huge);
  EXPECT_FALSE(hugeIn.hf.ReadDoubles(&d, &n));
  EXPECT_EQ(d, nullptr);
  EXPECT_EQ(n, 0x10000000);  // the count is reported as read

  // An array cut short answers false with the count it was stored with.
  Bytes cut = WriteStream(0, [](HyperFile& hf) {
    hf.WriteInt32(3);
    hf.WriteInt32(1);
    hf.WriteInt32(3);
  });
  ReadStream cutIn(cut);
  int32_t* ints = nullptr;
  EXPECT_FALSE(cutIn.hf.ReadInt32Values(&ints, &n));
  EXPECT_EQ(ints, nullptr);
  EXPECT_EQ(n, 3);
  Bytes cutVectors = WriteStream(0, [](HyperFile& hf) {
    hf.WriteInt32(2);
    hf.WriteInt32(1);
  });
  ReadStream cutVectorsIn(cutVectors);
  EXPECT_FALSE(cutVectorsIn.hf.ReadVectors(&v, &n));
  EXPECT_EQ(v, nullptr);
  EXPECT_EQ(n, 2);
}

}  // namespace
}  // namespace tessera_test
