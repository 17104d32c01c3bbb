// Joint weight maps: fixed-point weights over index ranges, dense openings
// folded back, shifting, the stored form checked on reading, and readers
// beside a writer on one map.
#include <atomic>
#include <cmath>
#include <thread>

#include "TestSupport.h"
#include "tessera/BitArrays.h"
#include "tessera/WeightMap.h"

namespace tessera_test {
namespace {

using namespace Tessera;

// Flattens the map's ranges into (first, last) pairs, both ends inclusive, so a whole layout can
// be compared in one expectation. A single weighted index shows up as a pair with equal ends.
std::vector<std::pair<int32_t, int32_t>> Ranges(const WeightMap& m) {
  std::vector<std::pair<int32_t, int32_t>> out;
  for (int32_t i = 0; i < m.GetRanges().GetCount(); ++i)
    out.emplace_back(m.GetRanges().GetEntry(i)->first, m.GetRanges().GetEntry(i)->last);
  return out;
}

using RangeVector = std::vector<std::pair<int32_t, int32_t>>;

// A weight is held as a 16-bit fraction of 65535. SetWeight rounds to the nearest step, so reading
// back gives that step over 65535 and not the exact input.
TEST(WeightMapTest, SingleWeightsRoundAndRangesMergeAndSplit) {
  WeightMap m;
  ASSERT_TRUE(m.SetWeight(5, 0.5, false));
  EXPECT_EQ(m.GetRawWeight(0), 32768);  // floor(32767.5 + 0.5)
  EXPECT_DOUBLE_EQ(m.GetWeight(5), 32768 / 65535.0);
  EXPECT_EQ(m.GetWeight(4), 0);
  ASSERT_TRUE(m.SetWeight(3, 1.0, false));
  // Index 4 closes the gap between 3 and 5, so three separate entries become the one range 3..5.
  // The index limit is the last weighted index plus one, here 6.
  ASSERT_TRUE(m.SetWeight(4, 0.25, false));
  EXPECT_EQ(Ranges(m), (RangeVector{{3, 5}}));
  EXPECT_EQ(m.GetWeightedCount(), 3);
  EXPECT_EQ(m.GetIndexLimit(), 6);
  EXPECT_DOUBLE_EQ(m.GetWeight(3), 1.0);
  EXPECT_DOUBLE_EQ(m.GetWeight(4), 16384 / 65535.0);  // floor(16383.75 + 0.5)
  EXPECT_DOUBLE_EQ(m.GetWeight(5), 32768 / 65535.0);
  ASSERT_TRUE(m.SetWeight(4, 0, false));  // removing splits the range
  EXPECT_EQ(Ranges(m), (RangeVector{{3, 3}, {5, 5}}));
  EXPECT_DOUBLE_EQ(m.GetWeight(5), 32768 / 65535.0);
  EXPECT_EQ(m.GetWeight(4), 0);
  ASSERT_TRUE(m.SetWeight(5, 2.0, false));  // overwritten, clamped
  // GetRawWeight takes a position among the packed weights, not an index. After the split,
  // position 0 belongs to index 3 and position 1 to index 5.
  EXPECT_EQ(m.GetRawWeight(1), 65535);
  int32_t index = 0;
  double w = 0;
  m.GetNthWeight(1, &index, &w);
  EXPECT_EQ(index, 5);
  EXPECT_DOUBLE_EQ(w, 1.0);
  // Only positions 0 and 1 exist here. A position past the end reports index -1, which callers can
  // test for.
  m.GetNthWeight(2, &index, &w);
  EXPECT_EQ(index, -1);
  EXPECT_TRUE(m.SetWeight(9, 0, false));  // nothing to remove
  // The only weighted index cannot go through a rebuild of nothing.
  WeightMap one;
  ASSERT_TRUE(one.SetWeight(2, 0.1, false));
  // The refused removal leaves the old weight in place, so a caller that wants an empty map has to
  // use Clear.
  EXPECT_FALSE(one.SetWeight(2, 0, false));
  EXPECT_GT(one.GetWeight(2), 0);
  one.Clear();
  EXPECT_EQ(one.GetWeightedCount(), 0);
}

// Whole arrays truncate where SetWeight rounds: 0.5 becomes 32767 here but 32768 there. Values
// above 1 are clamped, while zero and negative inputs get no entry at all.
TEST(WeightMapTest, WholeArraysTruncateAndSkipZeros) {
  WeightMap m;
  const double values[] = {0.5, 1.5, -1, 0, 0.75, 1e-6};
  ASSERT_TRUE(m.SetWeights(values, 6));
  EXPECT_EQ(Ranges(m), (RangeVector{{0, 1}, {4, 4}}));  // 1e-6 truncates to 0
  EXPECT_EQ(m.GetRawWeight(0), 32767);                  // trunc(32767.5)
  EXPECT_EQ(m.GetRawWeight(1), 65535);
  // Index 4 sits at packed position 2 because indices 2 and 3 were skipped; 0.75 * 65535 =
  // 49151.25 truncates to 49151.
  EXPECT_EQ(m.GetRawWeight(2), 49151);
  double out[8];
  // The buffer starts uninitialised and is longer than the map's index limit, so the zeros checked
  // below have to be written by GetWeights itself.
  m.GetWeights(out, 8);
  EXPECT_DOUBLE_EQ(out[4], 49151 / 65535.0);
  EXPECT_EQ(out[2], 0);
  EXPECT_EQ(out[7], 0);
  uint16_t raw[3];
  m.GetWeights(raw, 3);
  EXPECT_EQ(raw[1], 65535);
  const float floats[] = {0, 0, 1};
  ASSERT_TRUE(m.SetWeights(floats, 3));  // replaces everything
  EXPECT_EQ(Ranges(m), (RangeVector{{2, 2}}));
}

// While the map is open, single writes go to a dense array and GetWeight still answers from the
// ranges. The array form of GetWeights reads the dense values. The ranges change only when the
// last holder closes.
TEST(WeightMapTest, OpeningDenseAndFoldingBack) {
  WeightMap m;
  const double values[] = {0, 0.5, 0, 1};
  ASSERT_TRUE(m.SetWeights(values, 4));
  ASSERT_TRUE(m.Open(6, false));
  EXPECT_TRUE(m.IsOpen());
  ASSERT_TRUE(m.SetWeight(5, 0.25, false));  // into the dense array
  // An opening of 6 covers indices 0 to 5, and the dense array does not grow to take another
  // index.
  EXPECT_FALSE(m.SetWeight(6, 0.25, false));
  EXPECT_EQ(m.GetWeight(5), 0);  // the sparse form is unchanged while open
  float dense[6];
  m.GetWeights(dense, 6);
  EXPECT_FLOAT_EQ(dense[5], float(16384 / 65535.0));
  EXPECT_FALSE(m.SetWeights(values, 4));  // must match the dense count
  ASSERT_TRUE(m.Open(0, false));          // a second holder
  // Openings are counted: with two holders the first Close leaves the map open, and the second
  // folds the dense array back into ranges.
  ASSERT_TRUE(m.Close(true));
  EXPECT_TRUE(m.IsOpen());
  ASSERT_TRUE(m.Close(true));
  EXPECT_FALSE(m.IsOpen());
  EXPECT_EQ(Ranges(m), (RangeVector{{1, 1}, {3, 3}, {5, 5}}));
  EXPECT_DOUBLE_EQ(m.GetWeight(5), 16384 / 65535.0);

  // Closing without applying drops the changes.
  ASSERT_TRUE(m.Open(6, false));
  m.SetWeight(1, 0, false);
  ASSERT_TRUE(m.Close(false));
  EXPECT_GT(m.GetWeight(1), 0);

  // A full-range opening: from the first to the last weighted index.
  ASSERT_TRUE(m.Open(0, true));
  EXPECT_EQ(m.GetDenseStart(), 1);
  // The weighted indices are 1, 3 and 5, so the dense array starts at 1 and spans 5 - 1 + 1 = 5
  // entries, gaps included.
  EXPECT_EQ(m.GetDenseCount(), 5);
  EXPECT_FALSE(m.Open(3, false));  // refused beside a full-range opening
  EXPECT_TRUE(m.Open(0, true));
  m.Close(false);
  m.Close(false);
  EXPECT_FALSE(m.IsOpen());
  EXPECT_TRUE(m.Close(true));  // not open
}

TEST(WeightMapTest, ShiftAndResize) {
  WeightMap m;
  const double values[] = {0.5, 1};
  ASSERT_TRUE(m.SetWeights(values, 2));
  // The first argument moves every index and the second is the new count, where -1 sets no upper
  // limit. Indices 0 and 1 move to 2 and 3.
  ASSERT_TRUE(m.ShiftAndResize(2, -1));
  EXPECT_EQ(Ranges(m), (RangeVector{{2, 3}}));
  EXPECT_DOUBLE_EQ(m.GetWeight(3), 1.0);
  ASSERT_TRUE(m.ShiftAndResize(-3, -1));  // index 2 falls off the start
  EXPECT_EQ(Ranges(m), (RangeVector{{0, 0}}));
  ASSERT_TRUE(m.ShiftAndResize(0, 0));
  EXPECT_EQ(m.GetWeightedCount(), 0);
  ASSERT_TRUE(m.SetWeights(values, 2));
  // Index 0 moves to 1 and stays; index 1 moves to 2, which a count of 2 no longer covers.
  ASSERT_TRUE(m.ShiftAndResize(1, 2));  // index 2 is beyond the new count
  EXPECT_EQ(Ranges(m), (RangeVector{{1, 1}}));
}

TEST(WeightMapTest, CopiesAndTheStoredForm) {
  WeightMap m;
  for (int32_t i : {1, 2, 3, 7, 40, 41}) ASSERT_TRUE(m.SetWeight(i, i / 50.0, false));
  WeightMap copy;
  ASSERT_TRUE(m.CopyTo(&copy));
  EXPECT_EQ(Ranges(copy), Ranges(m));
  EXPECT_EQ(copy.GetWeight(41), m.GetWeight(41));
  EXPECT_FALSE(m.CopyTo(&m));
  WeightMap empty, target;
  ASSERT_TRUE(target.SetWeight(1, 1, false));
  // Copying an empty map succeeds and clears the target; it does not leave the old weights
  // standing.
  ASSERT_TRUE(empty.CopyTo(&target));
  EXPECT_EQ(target.GetWeightedCount(), 0);

  Bytes s = WriteStream(0, [&](HyperFile& hf) { EXPECT_TRUE(m.Write(&hf)); });
  ReadStream in(s);
  WeightMap back;
  ASSERT_TRUE(back.Read(&in.hf));
  EXPECT_EQ(Ranges(back), Ranges(m));
  EXPECT_EQ(back.GetWeightedCount(), 6);
  // The loop runs past the last weighted index, 41, so gaps and the tail are compared as well as
  // the weights.
  for (int32_t i = 0; i < 45; ++i) EXPECT_EQ(back.GetWeight(i), m.GetWeight(i)) << i;
  EXPECT_TRUE(back.GetPresent().IsSet(40));
  EXPECT_FALSE(back.GetPresent().IsSet(39));

  // Ranges that overlap, offsets that do not add up, a weight count other
  // than the total: refused, the map left empty.
  auto stream = [](std::vector<int32_t> entries, int32_t total, int32_t weights) {
    // Writes the stored layout by hand: the total, a zero, the range count, the triples, the
    // presence bits, then the weights. Each triple is first index, last index and the offset of
    // the range's first weight.
    return WriteStream(0, [=](HyperFile& hf) {
      hf.WriteInt32(total);
      hf.WriteInt32(0);
      hf.WriteInt32(int32_t(entries.size() / 3));
      hf.WriteArray(entries.data(), kArrayInt32, 4, int32_t(entries.size()));
      DynamicBitArray present;
      present.Write(&hf);
      std::vector<uint16_t> w(size_t(weights), 1);
      hf.WriteInt16Values(w.data(), weights);
    });
  };
  // Each entry breaks one rule. In "offsets" the range 0..1 holds two weights, so the next offset
  // has to be 2 and not 3. In "adjacent" 0..1 and 2..3 touch, and touching ranges must be stored
  // as one.
  struct Bad {
    const char* what;
    Bytes bytes;
  } bads[] = {
      {"overlap", stream({0, 4, 0, 3, 6, 5}, 9, 9)},
      {"adjacent", stream({0, 1, 0, 2, 3, 2}, 4, 4)},
      {"offsets", stream({0, 1, 0, 5, 6, 3}, 4, 4)},
      {"total", stream({0, 1, 0}, 5, 5)},
      {"weights", stream({0, 1, 0}, 2, 3)},
  };
  for (const Bad& b : bads) {
    ReadStream r(b.bytes);
    WeightMap x;
    EXPECT_FALSE(x.Read(&r.hf)) << b.what;
    EXPECT_EQ(x.GetRangeCount(), 0) << b.what;
  }
  // The same builder with consistent numbers: 0..1 uses offsets 0 and 1, 4..4 uses offset 2, and
  // the total is 3. This shows that the refusals above come from the numbers and not from the
  // builder.
  Bytes good = stream({0, 1, 0, 4, 4, 2}, 3, 3);
  ReadStream r(good);
  WeightMap fine;
  EXPECT_TRUE(fine.Read(&r.hf));
}

// The writer cycles each index through 0, 0.5 and 1. Zeros remove entries, so ranges split and
// merge while the readers look weights up. A reader may see an old or a new value, but nothing
// else.
TEST(WeightMapTest, ReadersBesideAWriter) {
  WeightMap m;
  std::atomic<bool> stop{false};
  std::atomic<int> bad{0};
  std::thread writer([&] {
    for (int round = 0; round < 300; ++round)
      for (int32_t i = 0; i < 20; ++i) m.SetWeight(i, ((round + i) % 3) / 2.0, false);
    stop = true;
  });
  std::vector<std::thread> readers;
  for (int r = 0; r < 3; ++r)
    readers.emplace_back([&] {
      while (!stop) {
        for (int32_t i = 0; i < 20; ++i) {
          const double w = m.GetWeight(i);
          // 0.5 is stored as 32768 / 65535, about 0.0000076 too high, hence the tolerance; 0 and 1
          // come back exactly.
          if (w != 0 && std::fabs(w - 0.5) > 1e-4 && w != 1.0) ++bad;
        }
      }
    });
  // The writer sets stop as its last act, so the readers can leave their loops once this join
  // returns.
  writer.join();
  for (auto& t : readers) t.join();
  EXPECT_EQ(bad.load(), 0);
}

}  // namespace
}  // namespace tessera_test
