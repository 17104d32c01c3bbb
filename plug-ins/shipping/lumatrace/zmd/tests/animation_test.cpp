// Animation keys, curves and tracks: storage, evaluation, tangents, loop
// modes and stored forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "TestSupport.h"
#include "tessera/Animation.h"

using namespace Tessera;
using tessera_test::Body;
using tessera_test::Bytes;
using tessera_test::DeterministicIds;
using tessera_test::ReadStream;
using tessera_test::WriteStream;

namespace {

// Drives animation keys, curves and tracks through their public calls and checks the numbers and
// bytes that come back. Key and curve tests build a CCurve on the stack, mostly through Fill.
// Track tests share a fixture holding one owner element and one track with two linear keys, and
// change that track's loop modes, time track or further curves. Stored forms are checked by
// writing to memory, reading into a fresh object and, where identity matters, writing again and
// comparing bytes. That comparison relies on the base fixture, which draws identifiers from a
// counter restarted for each test.
BaseTime S(double seconds) { return BaseTime::FromSeconds(seconds); }

class AnimationTest : public DeterministicIds {
 protected:
  // Keys at the given seconds and values with the given interpolation.
  static void Fill(CCurve& c, std::initializer_list<std::pair<double, double>> keys, int32_t interpolation) {
    // The value and interpolation are set after AddKey because it hands back a key in its default
    // state. The ASSERT below leaves only this helper, so after a failed insertion the calling
    // test still runs on, with fewer keys.
    for (auto [t, v] : keys) {
      CKey* k = c.AddKey(S(t), nullptr);
      ASSERT_NE(k, nullptr);
      k->SetValue(&c, v);
      k->SetInterpolation(&c, interpolation);
    }
  }
};

TEST_F(AnimationTest, KeyTangentParameters) {
  CCurve c;
  CKey* k = c.AddKey(S(1), nullptr);
  ASSERT_TRUE(k->SetParameter(ParamPath(911), GeData(S(-0.5))));
  EXPECT_EQ(k->GetTimeRight(), S(0.5));
  ASSERT_TRUE(k->SetParameter(ParamPath(913), GeData(-2.0)));
  EXPECT_EQ(k->GetValueRight(), 2.0);
  k->SetParameter(ParamPath(915), GeData(int32_t(1)));  // broken tangents
  k->SetParameter(ParamPath(912), GeData(S(0.25)));
  EXPECT_EQ(k->GetTimeLeft(), S(-0.5));
  // A key that belongs to no curve refuses 924. The CurveCopies test shows the other side: a key
  // inside a curve accepts it.
  CKey loose;
  EXPECT_FALSE(loose.SetParameter(ParamPath(924), GeData(int32_t(2))));
  GeData v;
  ASSERT_TRUE(k->GetParameter(ParamPath(901), &v));
  EXPECT_EQ(v.GetTime(), S(1));
  // Writing any one tangent clears the tangent-set mark, whether it was set
  // or not.
  for (int32_t id : {911, 912, 913, 914})
    for (bool marked : {false, true}) {
      // A fresh curve for each combination keeps the mark left by one write from hiding the effect
      // of the next.
      CCurve d;
      CKey* key = d.AddKey(S(1), nullptr);
      if (marked) ASSERT_TRUE(key->ChangeBit(kKeyBitTangentSet, 1));
      // 911 and 912 hold times and 913 and 914 hold plain numbers, so the value's type has to
      // follow the id.
      ASSERT_TRUE(key->SetParameter(ParamPath(id), id < 913 ? GeData(S(0.25)) : GeData(1.5))) << id;
      EXPECT_FALSE(key->GetBit(kKeyBitTangentSet)) << id << " " << marked;
    }
}

// Each preset written through its parameter reads back as itself; a key
// off the presets reads as custom (4).
TEST_F(AnimationTest, TangentPresetsReadBackThroughTheirParameter) {
  for (int32_t preset : {1, 2, 3}) {
    CCurve c;
    CKey* k = c.AddKey(S(1), nullptr);
    ASSERT_TRUE(k->SetParameter(ParamPath(1247), GeData(preset))) << preset;
    GeData v;
    ASSERT_TRUE(k->GetParameter(ParamPath(1247), &v)) << preset;
    EXPECT_EQ(v.GetIntValue(), preset);
    EXPECT_EQ(k->GetTangentPreset(), preset);
  }
  CCurve c;
  CKey* k = c.AddKey(S(1), nullptr);
  k->SetParameter(ParamPath(1247), GeData(int32_t(3)));
  k->SetParameter(ParamPath(915), GeData(int32_t(1)));  // broken tangents leave the preset
  EXPECT_EQ(k->GetTangentPreset(), 4);
}

// The key at 2 s already holds the target time, so the first write changes nothing: neither key is
// replaced or merged. The move to 5 s is free, and the curve re-sorts, so the same key object goes
// from index 1 to index 2. Indices held across a time change can therefore go stale, while the key
// pointer stays good.
TEST_F(AnimationTest, KeyTimeParameterMovesOnlyToFreeTimes) {
  CCurve c;
  Fill(c, {{0, 1}, {1, 2}, {2, 3}}, 2);
  CKey* middle = c.GetKey(1);
  middle->SetParameter(ParamPath(901), GeData(S(2)));
  EXPECT_EQ(c.GetKeyCount(), 3);
  EXPECT_EQ(c.GetKey(1)->GetTime(), S(1));
  EXPECT_EQ(c.GetKey(2)->GetValue(), 3);
  middle->SetParameter(ParamPath(901), GeData(S(5)));
  EXPECT_EQ(c.GetKey(2), middle);
  EXPECT_EQ(middle->GetTime(), S(5));
}

TEST_F(AnimationTest, KeyResetEqualityAndKeepSlope) {
  CKey a, b;
  a.SetTime(nullptr, S(3));
  a.SetValue(nullptr, 4);
  a.ChangeBit(100, 1);
  a.ChangeBit(46, 1);
  // A reset keeps the key's time and bit 100 but clears bit 46 and the value.
  a.ResetValues();
  EXPECT_EQ(a.GetTime(), S(3));
  EXPECT_TRUE(a.GetBit(100));
  EXPECT_FALSE(a.GetBit(46));
  EXPECT_EQ(a.GetValue(), 0);
  b.SetTime(nullptr, S(3));
  b.ChangeBit(46, 1);
  // At this point the two keys differ in bits 46 and 100 and still compare equal, so equality
  // takes neither bit into account.
  EXPECT_TRUE(a.IsEqual(b));
  a.SetValueLeft(nullptr, 0.3);
  // With a left time of 0 and a left value of 0.3 there is no finite slope to keep, so the call
  // fails and leaves the time alone. With both at 0 it succeeds. From time -1 and value 2, halving
  // the time to -0.5 halves the value to 1.
  EXPECT_FALSE(a.SetTimeLeftKeepSlope(nullptr, S(-1)));
  EXPECT_EQ(a.GetTimeLeft(), BaseTime());
  a.SetValueLeft(nullptr, 0);
  EXPECT_TRUE(a.SetTimeLeftKeepSlope(nullptr, S(-1)));
  EXPECT_EQ(a.GetTimeLeft(), S(-1));
  a.SetValueLeft(nullptr, 2);
  EXPECT_TRUE(a.SetTimeLeftKeepSlope(nullptr, S(-0.5)));
  EXPECT_EQ(a.GetValueLeft(), 1);
}

// A key chunk 110416 at a level, with the auto tangent mode placed as that
// level has it.
Bytes KeyChunk(int32_t level) {
  // The order of these writes is the stored format. The reader takes the fields one after another,
  // so a field moved or left out would shift everything behind it.
  return WriteStream(0, [&](HyperFile& hf) {
    hf.WriteChunkStart(110416, level);
    hf.WriteTime(S(1));
    hf.WriteTime(S(-0.25));
    hf.WriteTime(S(0.25));
    hf.WriteFloat(5);
    hf.WriteFloat(-1);
    hf.WriteFloat(1);
    hf.WriteInt32(2);
    // Level 2 has the mode ahead of the typed value, levels 3 and 4 have it behind, and level 4
    // ends with one more integer.
    if (level == 2) hf.WriteInt32(2);
    hf.WriteTypedValue(GeData());
    if (level > 2) hf.WriteInt32(2);
    if (level > 3) hf.WriteInt32(1);
    hf.WriteChunkEnd();
  });
}

TEST_F(AnimationTest, KeyLevelsPlaceTheAutoMode) {
  for (int32_t level : {2, 3, 4}) {
    Bytes s = KeyChunk(level);
    ReadStream in(s);
    uint8_t tag;
    int32_t id, lv;
    // CKey::Read is given the id and level, so the chunk's start and ids have to be consumed here
    // first.
    ASSERT_TRUE(in.hf.ReadChunkStart(&tag) && in.hf.ReadChunkIds(&id, &lv));
    CKey k;
    ASSERT_TRUE(k.Read(&in.hf, id, lv));
    // A zero stream error together with the values below shows that each level's layout was
    // followed field by field.
    EXPECT_EQ(in.hf.GetError(), 0) << level;
    EXPECT_EQ(k.GetAutoTangentMode(), 2) << level;
    EXPECT_EQ(k.GetComponentMode(), 2) << level;
    EXPECT_EQ(k.GetValue(), 5);
    EXPECT_EQ(k.GetInterpolation(), 2);
  }
}

// Mode 0 wants an exact time, mode 1 takes the nearest key at or before it, and mode 2 the nearest
// at or after it. For 1.5 s between keys at 1 and 2, mode 1 gives index 1, mode 2 gives index 2,
// and mode 0 gives null with the index set to -1. Past the last key only mode 1 finds anything;
// before the first key, mode 2 finds key 0.
TEST_F(AnimationTest, FindKeyModes) {
  CCurve c;
  Fill(c, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}, 2);
  int32_t index = 0;
  EXPECT_EQ(c.FindKey(S(1.5), &index, 1), c.GetKey(1));
  EXPECT_EQ(index, 1);
  EXPECT_EQ(c.FindKey(S(1.5), &index, 2), c.GetKey(2));
  EXPECT_EQ(c.FindKey(S(1.5), &index, 0), nullptr);
  EXPECT_EQ(index, -1);
  EXPECT_EQ(c.FindKey(S(9), &index, 1), c.GetKey(3));
  EXPECT_EQ(c.FindKey(S(9), &index, 0), nullptr);
  EXPECT_EQ(c.FindKey(S(9), &index, 2), nullptr);
  EXPECT_EQ(c.FindKey(S(-1), &index, 2), c.GetKey(0));
  EXPECT_EQ(c.FindKey(S(2), &index, 0), c.GetKey(2));
}

TEST_F(AnimationTest, AddingAtAnExistingTimeResetsThatKey) {
  CCurve c;
  CKey* k = c.AddKey(S(1), nullptr);
  k->SetValue(&c, 9);
  k->SetValueLeft(&c, 1);
  k->SetInterpolation(&c, 3);
  int32_t index = -1;
  // A second key at the same time is never made: the existing one is returned, with value and
  // tangents back at 0 and interpolation back at 1. Callers that want to keep its values must look
  // for it before adding.
  EXPECT_EQ(c.AddKey(S(1), &index), k);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(c.GetKeyCount(), 1);
  EXPECT_EQ(k->GetValue(), 0);
  EXPECT_EQ(k->GetValueLeft(), 0);
  EXPECT_EQ(k->GetInterpolation(), 1);
  // 10000 s is the last time accepted; a millisecond more gives null.
  EXPECT_NE(c.AddKey(S(10000), nullptr), nullptr);
  EXPECT_EQ(c.AddKey(S(10000.001), nullptr), nullptr);
  EXPECT_TRUE(c.DeleteKey(0));
  EXPECT_FALSE(c.DeleteKey(5));
}

TEST_F(AnimationTest, EvaluationBySegmentKind) {
  struct Case {
    int32_t interpolation;
    double expected;
  } cases[] = {{2, 2.5}, {3, 0}, {7, 0}};
  // A quarter of the way from 0 to 10, kind 2 interpolates linearly to 2.5, while kinds 3 and 7
  // still hold the left key's 0. Outside the keys the nearest end value applies, whatever the
  // kind.
  for (const Case& k : cases) {
    CCurve c;
    Fill(c, {{0, 0}, {1, 10}}, k.interpolation);
    EXPECT_DOUBLE_EQ(c.GetValueAt(S(0.25)), k.expected) << k.interpolation;
    EXPECT_EQ(c.GetValueAt(S(-5)), 0);
    EXPECT_EQ(c.GetValueAt(S(5)), 10);
  }
  CCurve empty;
  EXPECT_EQ(empty.GetValueAt(S(1)), 0);
  CCurve spline;
  Fill(spline, {{0, 0}, {1, 10}}, 1);
  // By symmetry the spline passes through 5 halfway. The tolerance is scaled to the value span:
  // 2e-5 times 10 is 2e-4.
  EXPECT_NEAR(spline.GetValueAt(S(0.5)), 5, 2e-5 * 10);
}

TEST_F(AnimationTest, CachedEvaluationMatchesUncached) {
  CCurve c;
  Fill(c, {{0, 0}, {1, 4}, {2, -1}, {3, 2}}, 1);
  for (int32_t i = 0; i < 4; ++i) c.GetKey(i)->ChangeBit(kKeyBitAuto, 1);
  // One cache serves the whole sweep, from before the first key to past the last, so a segment
  // remembered from an earlier time must be given up as soon as the time leaves it.
  CurveCache cache;
  for (double t = -0.5; t < 3.5; t += 0.05) {
    BaseTime bt = S(t);
    EXPECT_DOUBLE_EQ(c.GetValue(bt, bt.ToSeconds(), &cache), c.GetValueAt(bt)) << t;
  }
}

TEST_F(AnimationTest, AutomaticClampedAndLimitedTangents) {
  CCurve rising;
  Fill(rising, {{0, 0}, {1, 1}, {3, 4}}, 1);
  CKey* mid = rising.GetKey(1);
  mid->ChangeBit(kKeyBitAuto, 1);
  double vl, vr, tl, tr;
  // The key lies on a rising run, so its left handle points down and its right one up. Both
  // handles get the same length in time, although the gaps to the neighbours are 1 s and 2 s.
  rising.GetTangents(1, &vl, &vr, &tl, &tr);
  EXPECT_LT(vl, 0);
  EXPECT_GT(vr, 0);
  EXPECT_NEAR(-tl, tr, 1e-9);

  CCurve peak;
  Fill(peak, {{0, 0}, {1, 5}, {2, 1}}, 1);
  CKey* top = peak.GetKey(1);
  top->SetValueLeft(&peak, -1);
  top->SetValueRight(&peak, 1);
  top->ChangeBit(kKeyBitClamp, 1);
  // The key at 5 is higher than both neighbours, so any sloped handle would carry the curve above
  // it. With the clamp bit on, GetTangents reports flat handles although -1 and 1 were stored.
  peak.GetTangents(1, &vl, &vr, &tl, &tr);
  EXPECT_EQ(vl, 0);
  EXPECT_EQ(vr, 0);
  double a = -1, b = 1;
  // LimitOvershoot changes the two values in place and flattens them at a peak as well.
  peak.LimitOvershoot(1, &a, &b, top->GetTimeLeft(), top->GetTimeRight());
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 0);
  ASSERT_TRUE(top->SetParameter(ParamPath(919), GeData(int32_t(0))));  // automatic off: handles stored
  EXPECT_FALSE(top->GetBit(kKeyBitAuto));
}

TEST_F(AnimationTest, OvershootLimitFlattensTheEndHandleTowardsTheNeighbourAndScalesByOnePointThree) {
  CCurve c;
  Fill(c, {{0, 0}, {1, 1}, {2, 2}}, 1);
  struct Case {
    int32_t index;
    double vl, vr;      // handles in
    double outL, outR;  // handles out
  };
  // The limit factor is the single-precision 1.3.
  const double f = 1.2999999523162842;
  // A plain double 1.3 would differ by more than the exact-style comparison below allows. For the
  // middle key, -1 and 0.5 come out near -0.769 and 0.385: sharing one factor keeps the ratio of
  // the two handles.
  const Case cases[] = {
      {0, -1, 1, -1, 0},  // first key: only a next key, the right handle is flattened
      {2, -1, 1, 0, 1},   // last key: only a previous key, the left handle is flattened
      // Middle key, d1 = -1 and d2 = 1: the left handle -1 reaches past the
      // previous key once scaled by the factor, so both shrink by 1 / factor.
      {1, -1, 0.5, -1 / f, 0.5 / f},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.index);
    double vl = k.vl, vr = k.vr;
    c.LimitOvershoot(k.index, &vl, &vr, c.GetKey(k.index)->GetTimeLeft(), c.GetKey(k.index)->GetTimeRight());
    EXPECT_DOUBLE_EQ(vl, k.outL);
    EXPECT_DOUBLE_EQ(vr, k.outR);
  }
}

TEST_F(AnimationTest, ShapeKeepingInsertion) {
  CCurve c;
  Fill(c, {{0, 0}, {2, 4}}, 1);
  c.GetKey(0)->SetTimeRight(&c, S(0.5));
  c.GetKey(0)->SetValueRight(&c, 1.5);
  c.GetKey(1)->SetTimeLeft(&c, S(-0.5));
  c.GetKey(1)->SetValueLeft(&c, -0.5);
  std::vector<double> before;
  for (double t = 0.1; t < 2; t += 0.1) before.push_back(c.GetValueAt(S(t)));
  // Unlike AddKey, this has to give the new key handles that leave the curve running as before,
  // which is checked against samples taken before the insertion.
  CKey* k = c.AddKeyKeepShape(S(0.8), nullptr);
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(c.GetKeyCount(), 3);
  size_t i = 0;
  // The loop repeats the start and step of the sampling loop, so rounding adds up alike and
  // before[i] belongs to the same time.
  for (double t = 0.1; t < 2; t += 0.1, ++i) EXPECT_NEAR(c.GetValueAt(S(t)), before[i], 2e-3) << t;
}

TEST_F(AnimationTest, KeysOutsideTheRangeSurviveReadAndWrite) {
  // A key outside the time range can only come from a file: put it in the
  // key list directly.
  CCurve far;
  CKey* k = CKey::Alloc();
  k->SetTime(&far, S(-20000));
  far.GetKeyList()->InsertLast(k);
  Bytes farStream = WriteStream(0, [&](HyperFile& hf) { far.WriteChunk(&hf, 110415); });
  ReadStream in(farStream);
  CCurve back;
  ASSERT_TRUE(back.ReadNodeChunks(&in.hf, true));
  EXPECT_EQ(in.hf.GetError(), 0);
  // The far key is neither counted nor found by time, so evaluation code does not meet it, yet the
  // curve still holds it and writes it out again unchanged. Dropping it on reading would lose data
  // at the next save.
  EXPECT_EQ(back.GetKeyCount(), 0);
  EXPECT_EQ(back.FindKey(S(-20000), nullptr, 0), nullptr);
  EXPECT_EQ(WriteStream(0, [&](HyperFile& hf) { back.WriteChunk(&hf, 110415); }), farStream);
}

TEST_F(AnimationTest, CurveCopies) {
  CCurve src, dst;
  Fill(src, {{0, 1}, {1, 2}}, 2);
  Fill(dst, {{5, 5}}, 2);
  // With kCopyNoLists the target keeps its own single key. The full copy then replaces the keys
  // rather than merging them, leaving two and not three.
  ASSERT_TRUE(src.CopyTo(&dst, kCopyNoLists, nullptr));
  EXPECT_EQ(dst.GetKeyCount(), 1);
  ASSERT_TRUE(src.CopyTo(&dst, 0, nullptr));
  ASSERT_EQ(dst.GetKeyCount(), 2);
  EXPECT_EQ(dst.GetKey(1)->GetValue(), 2);
  // The copied key accepts 924, which a key outside any curve refuses, so the copy has been
  // attached to its new curve.
  EXPECT_TRUE(dst.GetKey(1)->SetParameter(ParamPath(924), GeData(int32_t(3))));
}

// ---------------------------------------------------------------------------
// Tracks

class TrackTest : public AnimationTest {
 protected:
  // The base set-up comes first so that the counter hook is installed before the track is created.
  // The track is appended to the owner and not deleted by the fixture, unlike tracks that the
  // tests create without appending.
  void SetUp() override {
    AnimationTest::SetUp();
    track = CTrack::CreateForParam(&owner, ParamPath(ParamLevel{903, kDataFloat, 0}), String("t"));
    owner.AppendTrack(track);
    Fill(*track->GetCurve(0, false), {{0, 0}, {1, 1}}, 2);
  }
  // Maps a time through the loop modes over the range 0 to 1. It uses EXPECT because an ASSERT
  // cannot be used in a function that returns a value.
  double Mapped(double t) {
    double m = 0;
    int32_t cycle = 0;
    EXPECT_TRUE(track->MapLoop(t, &m, &cycle, S(0), S(1)));
    return m;
  }
  BaseList2D owner{1};
  CTrack* track = nullptr;
};

TEST_F(TrackTest, LoopModes) {
  // Mode 3 repeats the range, and 923 limits how often it does so after the end. Time 2.5 maps to
  // 0.5 in cycle 2 when five repeats are allowed.
  track->SetAfter(3);
  track->GetDataContainer()->SetInt32(923, 5);
  double m = 0;
  int32_t cycle = 0;
  ASSERT_TRUE(track->MapLoop(2.5, &m, &cycle, S(0), S(1)));
  EXPECT_NEAR(m, 0.5, 1e-12);
  EXPECT_EQ(cycle, 2);
  EXPECT_NEAR(track->GetValue(nullptr, S(2.5)), 0.5, 1e-9);
  track->GetDataContainer()->SetInt32(923, 1);
  // With one repeat allowed, 2.5 lies beyond it: the mapping fails and the track evaluates to 0.
  EXPECT_FALSE(track->MapLoop(2.5, &m, &cycle, S(0), S(1)));
  EXPECT_EQ(track->GetValue(nullptr, S(2.5)), 0);
  // Mode 5 runs every other pass backwards, so 1.25 is a quarter into the return pass and maps to
  // 0.75.
  track->SetAfter(5);
  EXPECT_NEAR(Mapped(1.25), 0.75, 1e-12);
  track->SetBefore(3);
  track->GetDataContainer()->SetInt32(922, 1);
  // Before the range, cycles count downwards: -0.25 is three quarters into cycle -1.
  ASSERT_TRUE(track->MapLoop(-0.25, &m, &cycle, S(0), S(1)));
  EXPECT_NEAR(m, 0.75, 1e-12);
  EXPECT_EQ(cycle, -1);
  track->SetAfter(0);
  EXPECT_FALSE(track->MapLoop(2, &m, &cycle, S(0), S(1)));
  track->SetAfter(1);
  // Mode 1 holds the end of the range, so 7 maps to 1, while mode 0 above gives no mapping at all.
  EXPECT_EQ(Mapped(7), 1);
  // A range of zero length must still give a usable time, here its single point.
  ASSERT_TRUE(track->MapLoop(7, &m, &cycle, S(1), S(1)));
  EXPECT_EQ(m, 1);
}

TEST_F(TrackTest, TimeTrackRemapsTheTime) {
  auto* timeTrack = new CTrack();
  // The id -1 is what makes this a time track: it brings the name and the float type, neither of
  // which the path supplies.
  ASSERT_TRUE(timeTrack->InitForParam(&owner, ParamPath(-1)));
  EXPECT_EQ(timeTrack->GetName(), String("Time Track"));
  EXPECT_EQ(timeTrack->GetParamId().GetLevel(0).dataType, kDataFloat);
  owner.AppendTrack(timeTrack);
  Fill(*timeTrack->GetCurve(0, false), {{0, 1.5}, {1, 1.5}}, 2);
  track->SetTimeTrack(timeTrack);
  EXPECT_EQ(track->GetTimeTrack(), timeTrack);
  EXPECT_DOUBLE_EQ(track->GetValue(nullptr, S(0.2)), 1.0);  // value 1.5 clamps to the last key time
  timeTrack->SetTimeTrack(track);  // ignored on a time track
  EXPECT_EQ(timeTrack->GetTimeTrack(), nullptr);
}

TEST_F(TrackTest, TheAnimatedTracksOwnSwitchMakesTheTimeTrackRelative) {
  auto* timeTrack = new CTrack();
  ASSERT_TRUE(timeTrack->InitForParam(&owner, ParamPath(-1)));
  owner.AppendTrack(timeTrack);
  Fill(*timeTrack->GetCurve(0, false), {{0, 0}, {2, 1}}, 2);
  // Not relative: the time track is read at the time itself (0.5 s gives 0.25).
  EXPECT_NEAR(track->MapThroughTimeTrack(timeTrack, S(0), S(1), 0.5, nullptr, nullptr), 0.25, 1e-9);
  // The switch on the time track is not the one that counts ...
  timeTrack->GetDataContainer()->SetBool(920, true);
  EXPECT_NEAR(track->MapThroughTimeTrack(timeTrack, S(0), S(1), 0.5, nullptr, nullptr), 0.25, 1e-9);
  // ... the animated track's is: halfway through its keys is halfway through the time track's.
  timeTrack->GetDataContainer()->SetBool(920, false);
  // Half of the animated track's range, 0 to 1, becomes half of the time track's, 0 to 2. That is
  // 1 s, where the time track's value is 0.5.
  track->GetDataContainer()->SetBool(920, true);
  EXPECT_NEAR(track->MapThroughTimeTrack(timeTrack, S(0), S(1), 0.5, nullptr, nullptr), 0.5, 1e-9);
}

TEST_F(TrackTest, CurvesByIndex) {
  // Index 1 answers with the main curve, just as 0 does. A missing curve at 10 gives null until it
  // is asked for with the create flag.
  EXPECT_EQ(track->GetCurve(1, false), track->GetCurve(0, false));
  EXPECT_EQ(track->GetCurve(10, false), nullptr);
  CCurve* ten = track->GetCurve(10, true);
  ASSERT_NE(ten, nullptr);
  int32_t index = 0;
  ASSERT_TRUE(track->FindCurveIndex(ten, &index));
  EXPECT_EQ(index, 10);
  CCurve stray;
  EXPECT_FALSE(track->FindCurveIndex(&stray, &index));
}

TEST_F(TrackTest, ParametersAndKinds) {
  ASSERT_TRUE(track->SetParameter(ParamPath(904), GeData(int32_t(0))));
  GeData v;
  ASSERT_TRUE(track->GetParameter(ParamPath(904), &v));
  EXPECT_EQ(v.GetIntValue(), 0);
  // Writing 905 fails while the owner is in no document, but reading it still works and gives 1.
  EXPECT_FALSE(track->SetParameter(ParamPath(905), GeData(int32_t(1))));  // no document
  ASSERT_TRUE(track->GetParameter(ParamPath(905), &v));
  EXPECT_EQ(v.GetIntValue(), 1);
  track->SetParameter(ParamPath(910), GeData(int32_t(4)));
  EXPECT_EQ(track->GetBefore(), 4);
  EXPECT_EQ(track->GetDataKind(), 1);
  // The kind follows from the parameter path: float gives 1, string and type 23 give 2, and the
  // bare plug-in id gives 3 and also makes the track an instance of that id.
  CTrack* text = CTrack::CreateForParam(&owner, ParamPath(ParamLevel{2000, kDataString, 0}), String());
  EXPECT_EQ(text->GetDataKind(), 2);
  CTrack* low = CTrack::CreateForParam(&owner, ParamPath(ParamLevel{5, 23, 0}), String());
  EXPECT_EQ(low->GetDataKind(), 2);
  // A trailing empty level counts for the higher ids, not for the low ones.
  CTrack* trailing = CTrack::CreateForParam(
      &owner, ParamPath(ParamLevel{2000, kDataString, 0}, ParamLevel{0, kDataFloat, 0}), String());
  EXPECT_EQ(trailing->GetDataKind(), 1);
  CTrack* lowTrailing =
      CTrack::CreateForParam(&owner, ParamPath(ParamLevel{5, kDataFloat, 0}, ParamLevel{0, 23, 0}), String());
  EXPECT_EQ(lowTrailing->GetDataKind(), 1);
  for (CTrack* t : {trailing, lowTrailing}) DeleteObj(t);
  CTrack* plugin = CTrack::CreateForParam(&owner, ParamPath(100004812), String());
  EXPECT_EQ(plugin->GetDataKind(), 3);
  EXPECT_TRUE(plugin->IsInstanceOf(100004812));
  EXPECT_EQ(CTrack::CreateForParam(nullptr, ParamPath(903), String()), nullptr);
  // These tracks were created for the owner but never appended to it, so the test has to delete
  // them itself.
  for (CTrack* t : {text, low, plugin}) DeleteObj(t);
}

TEST_F(TrackTest, EmptyFurtherCurvesAreWrittenAsTheFormSays) {
  CTrack bare;
  Bytes s = WriteStream(0, [&](HyperFile& hf) { bare.Write(&hf); });
  // Inside chunk 110418: four curve chunks (main and positions 1 to 3) and
  // six false bools.
  const Bytes body = Body(s);
  // The stored chunk start: tag 1, then 110418 (0x0001AF52) and level 3, both big-endian.
  const Bytes curvesId = {1, 0, 0x01, 0xAF, 0x52, 0, 0, 0, 3};
  auto at = std::search(body.begin(), body.end(), curvesId.begin(), curvesId.end());
  ASSERT_NE(at, body.end());
  int curveChunks = 0, falseBools = 0;
  // The start of chunk 110415 without its level, so a curve chunk of any level is counted.
  const Bytes curveId = {1, 0, 0x01, 0xAF, 0x4F};
  for (auto p = at; p + 5 <= body.end(); ++p) {
    if (std::equal(curveId.begin(), curveId.end(), p)) ++curveChunks;
    // A false bool is stored as 0x15 followed by 0. Asking that the next byte be another 0x15 or a
    // 2 keeps the byte-by-byte scan from counting chance pairs inside other data.
    if (p[0] == 0x15 && p[1] == 0 && p + 2 < body.end() && (p[2] == 0x15 || p[2] == 2)) ++falseBools;
  }
  EXPECT_EQ(curveChunks, 4);
  EXPECT_EQ(falseBools, 6);
}

TEST_F(TrackTest, RoundTripIsByteForByte) {
  track->SetAfter(4);
  // Curve 3 is made without curve 2, which leaves the gap that the writer has to fill with an
  // empty curve.
  track->GetCurve(3, true)->AddKey(S(0.5), nullptr);
  track->GetCurve(7, true)->AddKey(S(0.25), nullptr);
  Bytes s = WriteStream(0, [&](HyperFile& hf) { track->WriteChunk(&hf, kTypeTrack); });
  ReadStream in(s);
  CTrack back;
  ASSERT_TRUE(back.ReadNodeChunks(&in.hf, true));
  EXPECT_EQ(in.hf.GetError(), 0);
  EXPECT_EQ(back.GetAfter(), 4);
  ASSERT_NE(back.GetCurve(3, false), nullptr);
  EXPECT_EQ(back.GetCurve(3, false)->GetKeyCount(), 1);
  ASSERT_NE(back.GetCurve(7, false), nullptr);
  // The empty curves written for the missing ones are dropped again.
  EXPECT_EQ(back.GetCurve(2, false), nullptr);
  EXPECT_TRUE(back.GetParamId() == track->GetParamId());
  EXPECT_EQ(back.GetCurve(0, false)->GetKeyCount(), 2);
  // Each empty curve written in place of a missing one is a new curve with
  // an identifier of its own, so a track with all its curves present is the
  // one that writes back byte for byte.
  track->GetCurve(2, true)->AddKey(S(0.1), nullptr);
  // Each added curve gets a key, because an empty one would be dropped on reading and replaced by
  // a new curve on the second write.
  track->GetCurve(4, true)->AddKey(S(0.2), nullptr);
  Bytes full = WriteStream(0, [&](HyperFile& hf) { track->WriteChunk(&hf, kTypeTrack); });
  ReadStream fin(full);
  CTrack fback;
  ASSERT_TRUE(fback.ReadNodeChunks(&fin.hf, true));
  EXPECT_EQ(WriteStream(0, [&](HyperFile& hf) { fback.WriteChunk(&hf, kTypeTrack); }), full);
}

TEST_F(TrackTest, CopiesCarryCurvesAndMapping) {
  track->SetBefore(2);
  track->GetCurve(5, true)->AddKey(S(2), nullptr);
  CTrack copy;
  ASSERT_TRUE(track->CopyTo(&copy, 0, nullptr));
  EXPECT_EQ(copy.GetBefore(), 2);
  EXPECT_EQ(copy.GetCurve(0, false)->GetKeyCount(), 2);
  ASSERT_NE(copy.GetCurve(5, false), nullptr);
  EXPECT_EQ(copy.GetCurve(5, false)->GetKeyCount(), 1);
  // Copied keys have to lead back to the copy. If they still named the source track, later changes
  // through them would reach the wrong one.
  EXPECT_EQ(copy.GetCurve(0, false)->GetKey(0)->GetTrack(), &copy);
}

}  // namespace
