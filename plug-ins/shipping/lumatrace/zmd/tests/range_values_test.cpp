// The real-number array and the range value: their operations, and both as
// custom values of the typed value, written and read back through streams.
#include <cmath>

#include "TestSupport.h"
#include "tessera/BaseContainer.h"
#include "tessera/GeData.h"
#include "tessera/RangeData.h"

namespace tessera_test {
namespace {

using namespace Tessera;

// Builds an array from literal values. The caller owns the result and must hand it to
// RealArrayFree, as the tests below do.
RealArrayData* ArrayOf(std::initializer_list<double> values) {
  RealArrayData* a = RealArrayCreate();
  for (double v : values) a->Append(v, 4, true);
  return a;
}

// The expected colours are written with about seven decimals, so rounding them costs up to 5e-8;
// the tolerance of 1e-7 stays just above that. The label in what names the case when a component
// is off.
void ExpectColor(const Vector& c, double x, double y, double z, const char* what) {
  EXPECT_NEAR(c.x, x, 1e-7) << what;
  EXPECT_NEAR(c.y, y, 1e-7) << what;
  EXPECT_NEAR(c.z, z, 1e-7) << what;
}

TEST(RealArrayTest, CopyDiffersAndFree) {
  RealArrayData* source = ArrayOf({1.5, -2, 3.25});
  RealArrayData* copy = RealArrayCreate();
  ASSERT_TRUE(RealArrayCopy(source, copy));
  EXPECT_EQ(copy->GetCount(), 3);
  // The copy's block is sized to the elements it received: three elements, capacity 3.
  EXPECT_EQ(copy->GetCapacity(), 3);
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(copy->Get(i), source->Get(i));
  EXPECT_TRUE(RealArrayDiffers(copy, source));  // two objects always differ
  EXPECT_FALSE(RealArrayDiffers(copy, copy));
  // A null on either side makes the copy fail with false, and neither object is touched or freed
  // by it.
  EXPECT_FALSE(RealArrayCopy(nullptr, copy));
  EXPECT_FALSE(RealArrayCopy(source, nullptr));
  RealArrayData* empty = RealArrayCreate();
  // The copy still held three elements, so success here has to mean that the old content was
  // dropped, not that nothing was done.
  ASSERT_TRUE(RealArrayCopy(empty, copy));  // copying nothing empties
  EXPECT_EQ(copy->GetCount(), 0);
  // This form takes the address of the pointer and also nulls the caller's variable; the calls
  // below pass the pointer by value. A bare nullptr would fit both forms, so the cast picks the
  // one meant.
  RealArrayFree(&copy);
  EXPECT_EQ(copy, nullptr);
  RealArrayFree(static_cast<RealArrayData*>(nullptr));
  RealArrayFree(source);
  RealArrayFree(empty);
}

TEST(RealArrayTest, ATypedValueWritesAndReadsItsElements) {
  // -1e300 lies far outside the range of a 32-bit float, so the exact comparisons after reading
  // show that the elements keep their full 64-bit form in the stream.
  RealArrayData* a = ArrayOf({0.5, 7, -1e300});
  GeData v;
  ASSERT_TRUE(v.InitCustom(kRealArrayTypeId, a));
  Bytes s = WriteStream(0, [&](HyperFile& hf) { EXPECT_TRUE(hf.WriteTypedValue(v)); });
  ReadStream in(s);
  GeData back;
  ASSERT_TRUE(in.hf.ReadTypedValue(&back));
  auto* read = static_cast<RealArrayData*>(back.GetCustomData());
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->GetCount(), 3);
  EXPECT_EQ(read->Get(0), 0.5);
  EXPECT_EQ(read->Get(1), 7);
  EXPECT_EQ(read->Get(2), -1e300);
  // InitCustom did not take the array over: it is still the test's to free after v was filled from
  // it.
  RealArrayFree(a);
}

TEST(RealArrayTest, ReadingByLevelAndBadCounts) {
  // Count 2 and the elements, as the payload of a level-1 chunk.
  Bytes payload = WriteStream(0, [](HyperFile& hf) {
    // The stored form is a 32-bit count followed by the elements as one float64 array.
    hf.WriteInt32(2);
    const double d[2] = {4, 5};
    hf.WriteArray(d, kArrayFloat64, sizeof(double), 2);
  });
  // The array that is read into starts with the single element 9. Levels 0 and 2 succeed and leave
  // it empty, so the 9 must be gone even when no stored elements are taken over; only level 1
  // delivers the two values.
  struct Case {
    int32_t level;
    bool ok;
    int32_t count;
  } cases[] = {{1, true, 2}, {0, true, 0}, {2, true, 0}};
  for (const Case& c : cases) {
    ReadStream in(payload);
    RealArrayData* a = ArrayOf({9});
    EXPECT_EQ(RealArrayRead(a, &in.hf, c.level), c.ok) << c.level;
    EXPECT_EQ(a->GetCount(), c.count) << c.level;
    RealArrayFree(a);
  }
  // A stored count of zero is a valid array, unlike the bad counts below, and reads successfully.
  Bytes empty = WriteStream(0, [](HyperFile& hf) {
    hf.WriteInt32(0);
    hf.WriteArray(nullptr, kArrayFloat64, sizeof(double), 0);
  });
  ReadStream none(empty);
  RealArrayData* a = RealArrayCreate();
  EXPECT_TRUE(RealArrayRead(a, &none.hf, 1));
  EXPECT_EQ(a->GetCount(), 0);
  // A negative count and one of 2^28 elements are refused. At 8 bytes each the latter would need
  // 2^31 bytes, one more than a signed 32-bit size can hold. No elements follow the count in
  // either stream, and the array stays empty after the failure.
  for (int32_t bad : {-1, 0x10000000}) {
    Bytes s = WriteStream(0, [&](HyperFile& hf) { hf.WriteInt32(bad); });
    ReadStream in(s);
    EXPECT_FALSE(RealArrayRead(a, &in.hf, 1)) << bad;
    EXPECT_EQ(a->GetCount(), 0);
  }
  RealArrayFree(a);
}

TEST(RangeTest, AFreshRangeHasOneGeneratedColour) {
  RangeData r;
  ASSERT_TRUE(r.Init());
  EXPECT_EQ(r.GetKnotCount(), 0);
  EXPECT_EQ(r.GetRangeCount(), 1);
  // The bounds start at -1 so that a GetRange that wrote nothing could not pass as a start of 0.
  double start = -1, end = -1;
  r.GetRange(0, &start, &end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 1.0);
  r.GetRange(7, &start, &end);  // no knots: always the whole scale
  EXPECT_EQ(end, 1.0);
  EXPECT_EQ(r.GetColorCount(), 1);
  // Seed 0 belongs to range 0. The three draws fill the components from last to first, so the tiny
  // 0.0000321628 is the first draw and lands in z.
  ExpectColor(r.GetRangeColor(0), 0.5261602, 0.2214818, 0.0000321628, "seed 0");
  EXPECT_TRUE(r.IsPerRangeColors());
  EXPECT_TRUE(r.IsAutoColors());
  EXPECT_EQ(r.GetSelectedRange(), 0);  // -1 reads as 0
  EXPECT_EQ(r.GetSelectedKnot(), 0);
  EXPECT_STREQ(RangeData::kTypeName, "RANGE");
}

TEST(RangeTest, RangeCountKnotsAndLookUps) {
  RangeData r;
  ASSERT_TRUE(r.Init());
  // There is at least one range, so a count of zero is refused.
  EXPECT_FALSE(r.SetRangeCount(0));
  ASSERT_TRUE(r.SetRangeCount(4));
  // A scale of n ranges has n - 1 inner knots at equal distances: four ranges put them at 1/4, 2/4
  // and 3/4. These are exact in binary, which is why plain equality works.
  ASSERT_EQ(r.GetKnotCount(), 3);
  EXPECT_EQ(r.GetKnot(0), 0.25);
  EXPECT_EQ(r.GetKnot(1), 0.5);
  EXPECT_EQ(r.GetKnot(2), 0.75);
  ASSERT_EQ(r.GetColorCount(), 4);
  for (int32_t i = 0; i < 4; ++i) {  // each colour from its own seed
    Random random;
    random.Init(i);
    // The declarators run left to right, so a is the first draw. Calling NextUniform three times
    // inside the argument list would leave the order open. The expected colour takes the draws in
    // reverse: c, b, a.
    const double a = random.NextUniform(), b = random.NextUniform(), c = random.NextUniform();
    ExpectColor(r.GetRangeColor(i), c, b, a, "generated");
  }
  // A knot belongs to the range it starts: 0.25 gives range 1 and 0.75 gives range 3, while 0.7499
  // is still in range 2. Values at or beyond the ends of the scale fall into the first or last
  // range, as -0.1 does with 0 and 1.0 with 3.
  struct Find {
    double x;
    int32_t range;
  } finds[] = {{0.6, 2}, {1.0, 3}, {-0.1, 0}, {0.25, 1}, {0.0, 0}, {0.75, 3}, {0.7499, 2}};
  for (const Find& f : finds) EXPECT_EQ(r.FindRange(f.x), f.range) << f.x;
  double start = 0, end = 0;
  r.GetRange(3, &start, &end);
  EXPECT_EQ(start, 0.75);
  EXPECT_EQ(end, 1.0);
  r.GetRange(1, &start, &end);
  EXPECT_EQ(start, 0.25);
  EXPECT_EQ(end, 0.5);
  // With knots present, an index past the last range writes 0 to both bounds. That differs from a
  // range without knots, where index 7 still gave the whole scale.
  r.GetRange(4, &start, &end);
  EXPECT_EQ(start, 0);
  EXPECT_EQ(end, 0);
  EXPECT_EQ(r.FindKnot(0.5), 1);
  // Only a value that meets a knot finds it; 0.55 lies between knots and gives -1.
  EXPECT_EQ(r.FindKnot(0.55), -1);

  // The same count again changes no knot.
  ASSERT_TRUE(r.SetRangeCount(4));
  EXPECT_EQ(r.GetKnot(2), 0.75);
  // Three ranges: knots accumulate a third each.
  ASSERT_TRUE(r.SetRangeCount(3));
  ASSERT_EQ(r.GetKnotCount(), 2);
  EXPECT_EQ(r.GetKnot(1), 1.0 / 3 + 1.0 / 3);

  // Knot and range selection are kept apart, so choosing knot 1 leaves the selected range at 0. An
  // index out of bounds does not keep the earlier choice: both getters then read 0.
  r.SelectKnot(1);
  EXPECT_EQ(r.GetSelectedKnot(), 1);
  EXPECT_EQ(r.GetSelectedRange(), 0);
  r.SelectKnot(2);  // beyond the last knot
  EXPECT_EQ(r.GetSelectedKnot(), 0);
  r.SelectRange(2);
  EXPECT_EQ(r.GetSelectedRange(), 2);
  r.SelectRange(3);
  EXPECT_EQ(r.GetSelectedRange(), 0);
}

TEST(RangeTest, AddingAndRemovingKnots) {
  RangeData r;
  ASSERT_TRUE(r.Init());
  ASSERT_TRUE(r.AddKnot(0.6));
  ASSERT_TRUE(r.AddKnot(0.2));
  EXPECT_EQ(r.GetKnot(0), 0.2);  // kept ascending
  EXPECT_EQ(r.GetKnot(1), 0.6);
  // Two knots make three ranges, and with automatic colours each range gets its own.
  EXPECT_EQ(r.GetColorCount(), 3);
  EXPECT_EQ(r.GetKnotCapacity(), 16);  // (0 + 1) * 3 / 2 rounded up to 16
  // Out of the scale: the knot is clamped and kept, but reported as failed.
  EXPECT_FALSE(r.AddKnot(1.5));
  EXPECT_EQ(r.GetKnotCount(), 3);
  EXPECT_EQ(r.GetKnot(2), 1.0);
  // Three knots now bound four ranges, yet there are still three colours: the failed call keeps
  // the clamped knot but does not regenerate the colours. The next successful change brings them
  // back in step.
  EXPECT_EQ(r.GetColorCount(), 3);
  r.RemoveKnot(0);
  EXPECT_EQ(r.GetKnotCount(), 2);
  EXPECT_EQ(r.GetKnot(0), 0.6);
  EXPECT_EQ(r.GetColorCount(), 3);  // regenerated for the ranges there are
  // An index past the last knot is ignored.
  r.RemoveKnot(9);
  EXPECT_EQ(r.GetKnotCount(), 2);
  // Fifteen more knots from 0 to 0.7 join the two that are left, giving 17. One of them, 12 / 20,
  // equals the existing knot 0.6, so duplicates are accepted and kept. The block of 16 has to grow
  // for the last one.
  for (int i = 0; i < 15; ++i) ASSERT_TRUE(r.AddKnot(i / 20.0));
  EXPECT_EQ(r.GetKnotCount(), 17);
  EXPECT_EQ(r.GetKnotCapacity(), 32);  // (16 + 1) * 3 / 2 = 25, rounded up to 32
}

TEST(RangeTest, OneBaseColourDarkensOverTheRanges) {
  RangeData r;
  ASSERT_TRUE(r.Init());
  ASSERT_TRUE(r.AddKnot(0.3));
  ASSERT_TRUE(r.AddKnot(0.6));
  // Leaving colours per range also switches the automatic colours off and leaves one stored base
  // colour.
  ASSERT_TRUE(r.SetPerRangeColors(false));
  EXPECT_FALSE(r.IsAutoColors());
  EXPECT_EQ(r.GetColorCount(), 1);
  r.SetRangeColor(2, Vector(1, 1, 1));  // sets the base colour
  // Range i of n shows the base colour times (n - i) / n, so white over three ranges gives 3/3,
  // 2/3 and 1/3.
  ExpectColor(r.GetRangeColor(0), 1, 1, 1, "range 0");
  ExpectColor(r.GetRangeColor(1), 2.0 / 3, 2.0 / 3, 2.0 / 3, "range 1");
  ExpectColor(r.GetRangeColor(2), 1.0 / 3, 1.0 / 3, 1.0 / 3, "range 2");
  // Back to colours per range: the ramp is kept as the ranges' colours.
  ASSERT_TRUE(r.SetPerRangeColors(true));
  EXPECT_EQ(r.GetColorCount(), 3);
  ExpectColor(r.GetRangeColor(1), 2.0 / 3, 2.0 / 3, 2.0 / 3, "kept ramp");
  EXPECT_FALSE(r.IsAutoColors());
  // Three ranges exist here, so the colour array may be longer than the range count. Index 3,
  // passed over while growing, is filled with black.
  r.SetRangeColor(4, Vector(0, 0, 1));  // grows the colours to five
  EXPECT_EQ(r.GetColorCount(), 5);
  ExpectColor(r.GetRangeColor(4), 0, 0, 1, "set");
  ExpectColor(r.GetRangeColor(3), 0, 0, 0, "grown");
  ASSERT_TRUE(r.SetAutoColors(true));  // regenerated: own colours are ignored
  r.SetRangeColor(0, Vector(0, 0, 1));
  ExpectColor(r.GetRangeColor(0), 0.5261602, 0.2214818, 0.0000321628, "auto");
  // A range count of one range without colours per range gives the default base.
  RangeData flat;
  flat.Reset(true);
  ASSERT_TRUE(flat.SetPerRangeColors(false));
  ASSERT_TRUE(flat.SetRangeCount(2));
  ExpectColor(flat.GetRangeColor(0), 0.35, 0.38, 0.41, "default base");
  EXPECT_EQ(flat.GetKnot(0), 0.5);
}

TEST(RangeTest, CopyDiffersAndTheStoredForm) {
  RangeData r;
  ASSERT_TRUE(r.Init());
  ASSERT_TRUE(r.SetRangeCount(3));
  r.SetValue(0.4);
  r.SelectRange(1);
  GeData v;
  ASSERT_TRUE(v.InitCustom(RangeData::kTypeId, &r));
  auto* held = static_cast<RangeData*>(v.GetCustomData());
  // The typed value holds its own copy of the range, so r stays independent of it and remains a
  // local object.
  ASSERT_NE(held, &r);
  EXPECT_FALSE(held->Differs(r));
  // A copy is fitted to its knots, without the spare room that AddKnot leaves.
  EXPECT_EQ(held->GetKnotCapacity(), held->GetKnotCount());

  Bytes s = WriteStream(0, [&](HyperFile& hf) { EXPECT_TRUE(hf.WriteTypedValue(v)); });
  ReadStream in(s);
  GeData back;
  ASSERT_TRUE(in.hf.ReadTypedValue(&back));
  auto* read = static_cast<RangeData*>(back.GetCustomData());
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetValue(), 0.4);
  EXPECT_EQ(read->GetSelectedRange(), 0);  // the selection is not stored
  // The selected range is the one difference: r has 1 and the value read has 0. Once it is set to
  // 1 as well, both Differs and the comparison of the typed values find them equal.
  EXPECT_TRUE(read->Differs(r));
  EXPECT_FALSE(back == v);
  read->SelectRange(1);
  EXPECT_FALSE(read->Differs(r));
  EXPECT_TRUE(back == v);

  RangeData other;
  ASSERT_TRUE(r.CopyTo(&other));
  // Each entry alters one aspect of a fresh copy. The check before the change shows that copy and
  // source were equal, so the difference found afterwards comes from that change alone.
  struct Change {
    const char* what;
    std::function<void(RangeData&)> change;
  } changes[] = {
      {"value", [](RangeData& x) { x.SetValue(0.5); }},
      {"knot", [](RangeData& x) { x.RemoveKnot(1); }},
      {"selected range", [](RangeData& x) { x.SelectRange(2); }},
      {"automatic colours", [](RangeData& x) { x.SetAutoColors(false); }},
      {"a colour", [](RangeData& x) {
         // Automatic colours have to go off first, because SetRangeColor is ignored while they are
         // on.
         x.SetAutoColors(false);
         x.SetRangeColor(2, Vector(1, 0, 0));
       }},
  };
  for (const Change& c : changes) {
    RangeData changed;
    ASSERT_TRUE(r.CopyTo(&changed));
    EXPECT_FALSE(changed.Differs(r)) << c.what;
    c.change(changed);
    EXPECT_TRUE(changed.Differs(r)) << c.what;
  }
}

// One stream is read at three levels, and the level passed in decides how far the reader goes. The
// source departs from a fresh range in what every level adds, so an item that was skipped shows up
// as its created value.
TEST(RangeTest, ReadingByChunkLevel) {
  RangeData source;
  ASSERT_TRUE(source.Init());
  ASSERT_TRUE(source.SetRangeCount(2));
  source.SetValue(0.9);
  ASSERT_TRUE(source.SetAutoColors(false));
  ASSERT_TRUE(source.SetPerRangeColors(false));
  source.SetRangeColor(0, Vector(1, 0, 0));
  Bytes s = WriteStream(0, [&](HyperFile& hf) { EXPECT_TRUE(source.Write(&hf)); });
  {
    // Level 1: knots and value only; the flags and colour stay as created.
    ReadStream in(s);
    RangeData r;
    ASSERT_TRUE(r.Init());
    ASSERT_TRUE(r.Read(&in.hf, 1));
    EXPECT_EQ(r.GetKnotCount(), 1);
    EXPECT_EQ(r.GetValue(), 0.9);
    EXPECT_TRUE(r.IsPerRangeColors());
    EXPECT_TRUE(r.IsAutoColors());
    // One knot was read, so there are two ranges, but the single colour made by Init is left in
    // place at this level.
    EXPECT_EQ(r.GetColorCount(), 1);
    ExpectColor(r.GetRangeColor(0), 0.5261602, 0.2214818, 0.0000321628, "created");
  }
  {
    ReadStream in(s);
    RangeData r;
    ASSERT_TRUE(r.Init());
    ASSERT_TRUE(r.Read(&in.hf, 2));
    EXPECT_FALSE(r.IsPerRangeColors());
    EXPECT_TRUE(r.IsAutoColors());  // level 3 item
    // The second of two ranges shows half of the red base colour.
    ExpectColor(r.GetRangeColor(1), 0.5, 0, 0, "base ramp");
  }
  {
    ReadStream in(s);
    RangeData r;
    ASSERT_TRUE(r.Init());
    ASSERT_TRUE(r.Read(&in.hf, 3));
    EXPECT_FALSE(r.Differs(source));
  }
  {
    // A stream that ends after the knots, before the value, is no range.
    Bytes cut = WriteStream(0, [](HyperFile& hf) {
      // The stream begins with a 64-bit knot count and the knots; the value should come next.
      // Level 0 fails on it too, so the value is required at every level tried.
      hf.WriteInt64(1);
      hf.WriteFloat(0.5);
    });
    for (int32_t level : {0, 1}) {
      ReadStream in(cut);
      RangeData r;
      ASSERT_TRUE(r.Init());
      EXPECT_FALSE(r.Read(&in.hf, level)) << level;
    }
  }
  // Cut short, or a colour count beyond the stream: refused.
  Bytes shortened(s.begin(), s.end() - 3);
  ReadStream cut(shortened);
  RangeData r;
  ASSERT_TRUE(r.Init());
  EXPECT_FALSE(r.Read(&cut.hf, 3));
  Bytes huge = WriteStream(0, [](HyperFile& hf) {
    hf.WriteInt64(0);
    hf.WriteFloat(0);
    hf.WriteBool(true);
    // This sits where the colour count belongs, after no knots, a value and the flag. A count of
    // 2^40 with nothing behind it has to be refused.
    hf.WriteInt64(int64_t(1) << 40);
  });
  ReadStream big(huge);
  EXPECT_FALSE(r.Read(&big.hf, 3));
}

TEST(RangeTest, DescriptionDefaults) {
  BaseContainer d;
  RangeData::FillDescriptionDefaults(&d);
  EXPECT_EQ(d.GetInt32(21), 431000177);
  EXPECT_EQ(d.GetInt32(10), 1);
  EXPECT_EQ(d.GetInt32(1010), 1718445428);
  EXPECT_EQ(d.GetFloat(1012), 1.0);
  EXPECT_EQ(d.GetInt32(1014), -1);
  for (int32_t id : {1000, 1001, 1002, 1004, 1005, 1006, 1008}) EXPECT_TRUE(d.GetBool(id)) << id;
  // Passing true as the fallback shows that these ids are really stored as false; a missing id
  // would come back as true.
  for (int32_t id : {1003, 1007, 1009}) {
    EXPECT_FALSE(d.GetBool(id, true)) << id;
  }
}

}  // namespace
}  // namespace tessera_test
