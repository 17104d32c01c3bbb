// Component tracks of vector parameters: common key times, continuous
// rotation keys, tangents kept when a key value moves, the combined-rotation
// flag and the time array.
#include <gtest/gtest.h>

#include <cmath>

#include "TestSupport.h"
#include "tessera/Animation.h"
#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/VectorKeys.h"

using namespace Tessera;

namespace {

// The vector parameter whose components are animated throughout these tests.
constexpr int32_t kRotation = 904;

// A component is addressed by two levels: the vector, with data type 23, and below it 1000 + c
// with type 19, so z (c = 2) is 1002.
ParamPath Component(int32_t c) { return ParamPath(ParamLevel{kRotation, 23, 0}, ParamLevel{1000 + c, 19, 0}); }

// Puts a track for one component on the object and returns its curve. The tests never free a track
// themselves; the object or its document is freed at the end.
CCurve* AddTrack(BaseObject* o, int32_t c) {
  CTrack* t = CTrack::CreateForParam(o, Component(c), String());
  o->InsertTrackSorted(t);
  return t->GetCurve(1, true);
}

// The returned key is used after further keys have been added to the curve, so adding a key must
// not invalidate pointers to the others.
CKey* Key(CCurve* curve, double seconds, double value) {
  CKey* k = curve->AddKey(BaseTime(seconds, 1), nullptr);
  k->SetValue(curve, value);
  return k;
}

std::vector<double> Times(const CCurve* c) {
  std::vector<double> out;
  for (int32_t i = 0; i < c->GetKeyCount(); ++i) out.push_back(c->GetKey(i)->GetTime().ToSeconds());
  return out;
}

TEST(VectorKeys, SyncGivesEveryComponentTheSameTimes) {
  BaseDocument* doc = BaseDocument::Alloc();
  BaseObject* o = AllocListElementByType(5140);
  doc->InsertObject(o, nullptr, nullptr);
  // z has no track. This value is what its keys must receive when the sync creates one.
  o->SetParameter(Component(2), GeData(0.75));
  CCurve* x = AddTrack(o, 0);
  CCurve* y = AddTrack(o, 1);
  Key(x, 0, 1)->SetInterpolation(x, 1);
  Key(x, 10, 2);
  Key(y, 5, 3);
  Key(y, 200, 4);  // outside the range: neither collected nor added
  // The times inside the range are joined: 0 and 10 from x and 5 from y. Each component then gets
  // a key at 0, 5 and 10, and the key at 200 stays on y alone.
  ASSERT_TRUE(SyncVectorKeys(o, kRotation, BaseTime(-100, 1), BaseTime(100, 1)));
  CTrack* z = o->FindTrack(Component(2));
  ASSERT_NE(z, nullptr);
  CCurve* zc = z->GetCurve(1, false);
  EXPECT_EQ(Times(x), (std::vector<double>{0, 5, 10}));
  EXPECT_EQ(Times(y), (std::vector<double>{0, 5, 10, 200}));
  EXPECT_EQ(Times(zc), (std::vector<double>{0, 5, 10}));
  GeData zv;
  EXPECT_DOUBLE_EQ(zc->GetKey(0)->GetValue(), 0.75);
  // The interpolation of the first key found at a time goes to all three.
  EXPECT_EQ(y->GetKey(0)->GetInterpolation(), 1);
  EXPECT_EQ(zc->GetKey(0)->GetInterpolation(), 1);
  // Without any track nothing changes.
  BaseObject* bare = AllocListElementByType(5140);
  EXPECT_TRUE(SyncVectorKeys(bare, kRotation, BaseTime(-10000, 1), BaseTime(10000, 1)));
  EXPECT_EQ(bare->GetFirstTrack(), nullptr);
  // Without tracks the sync counts as done and returns true, whereas unwrapping reports false
  // because it found no keys to work on.
  EXPECT_FALSE(UnwrapRotationKeys(bare, kRotation, 0, BaseTime(-10000, 1), BaseTime(10000, 1)));
  // This object was never inserted into the document, so it needs its own call; the other one goes
  // with the document.
  BaseObject::Free(bare);
  BaseDocument::Free(doc);
}

TEST(VectorKeys, RotationKeysTakeTheNearestEquivalentAngles) {
  BaseObject* o = AllocListElementByType(5140);
  CCurve* c[3];
  for (int32_t i = 0; i < 3; ++i) {
    c[i] = AddTrack(o, i);
    Key(c[i], 0, 0);
    Key(c[i], 1, i == 0 ? 2 * M_PI + 0.1 : 0);
  }
  // Whole turns are removed from the second key to bring it close to the first: 2π + 0.1 becomes
  // 0.1. Only the key whose value changed gets kKeyBitAuto.
  ASSERT_TRUE(UnwrapRotationKeys(o, kRotation, 0, BaseTime(-10000, 1), BaseTime(10000, 1)));
  EXPECT_NEAR(c[0]->GetKey(1)->GetValue(), 0.1, 1e-12);
  EXPECT_TRUE(c[0]->GetKey(1)->GetBit(kKeyBitAuto));
  EXPECT_FALSE(c[1]->GetKey(1)->GetBit(kKeyBitAuto));
  EXPECT_DOUBLE_EQ(c[0]->GetKey(0)->GetValue(), 0);
  BaseObject::Free(o);
}

TEST(VectorKeys, TheUnwrapRangeHoldsBothItsEnds) {
  // from <= t <= to: a key lying exactly on either end of the range is unwrapped.
  // Times in halves of a second.
  struct Row {
    double from, to;
    bool unwrapped;
  } rows[] = {{0, 2, true}, {2, 2, true}, {2, 10, true}, {0, 1, false}, {3, 10, false}};
  for (const Row& r : rows) {
    // Unwrapping changes the keys in place, so each row needs a fresh object.
    BaseObject* o = AllocListElementByType(5140);
    CCurve* c[3];
    for (int32_t i = 0; i < 3; ++i) {
      c[i] = AddTrack(o, i);
      Key(c[i], 0, 0);
      Key(c[i], 1, i == 0 ? 2 * M_PI + 0.1 : 0);
    }
    // The divisor 2 turns the row's numbers into half seconds, which puts the key at second 1 on
    // the number 2. The row {2, 2} covers that single moment and leaves out the key at 0.
    const bool answer = UnwrapRotationKeys(o, kRotation, 0, BaseTime(r.from, 2), BaseTime(r.to, 2));
    EXPECT_NEAR(c[0]->GetKey(1)->GetValue(), r.unwrapped ? 0.1 : 2 * M_PI + 0.1, 1e-12) << r.from << ".." << r.to;
    EXPECT_EQ(c[0]->GetKey(1)->GetBit(kKeyBitAuto), r.unwrapped) << r.from << ".." << r.to;
    // Only the row {3, 10} begins after the last key. It covers 1.5 to 5 seconds, where no
    // component has a key, so the call must report false.
    if (r.from > 2) {
      EXPECT_FALSE(answer) << "no triple in " << r.from << ".." << r.to;
    }
    BaseObject::Free(o);
  }
}

TEST(VectorKeys, MovingAKeyValueScalesItsTangents) {
  CCurve curve;
  Key(&curve, 0, 0);
  CKey* k = Key(&curve, 1, 1);
  Key(&curve, 2, 3);
  for (int32_t i = 0; i < 3; ++i) {
    curve.GetKey(i)->SetValueLeft(&curve, -1);
    curve.GetKey(i)->SetValueRight(&curve, 1);
  }
  // Each tangent scales with the value difference it spans. On the left this goes from 1 - 0 to 2
  // - 0, a factor of 2, and on the right from 3 - 1 to 3 - 2, a factor of 0.5. The neighbours'
  // tangents facing the key are scaled as well.
  ASSERT_TRUE(SetKeyValueKeepTangents(nullptr, &curve, 1, 2));
  EXPECT_DOUBLE_EQ(k->GetValue(), 2);
  EXPECT_DOUBLE_EQ(k->GetValueLeft(), -2);
  EXPECT_DOUBLE_EQ(curve.GetKey(0)->GetValueRight(), 2);
  EXPECT_DOUBLE_EQ(k->GetValueRight(), 0.5);
  EXPECT_DOUBLE_EQ(curve.GetKey(2)->GetValueLeft(), -0.5);
  EXPECT_FALSE(SetKeyValueKeepTangents(nullptr, &curve, 7, 2));
  // The first and last keys have one neighbour only.
  EXPECT_TRUE(SetKeyValueKeepTangents(nullptr, &curve, 0, -2));
  EXPECT_TRUE(SetKeyValueKeepTangents(nullptr, &curve, 2, 5));
}

TEST(VectorKeys, PreviousKeyTimeIsTheLatestOfTheComponents) {
  CCurve x, y;
  Key(&x, 0, 0);
  Key(&x, 4, 0);
  Key(&y, 3, 0);
  BaseTime out;
  // The key of x at 4 lies on the asked time and is passed over. Of the earlier ones, 0 on x and 3
  // on y, the later wins. Components without a curve may be null.
  ASSERT_TRUE(FindPreviousKeyTime(BaseTime(4, 1), &x, &y, nullptr, &out));
  EXPECT_DOUBLE_EQ(out.ToSeconds(), 3);
  // There is no earlier key, so the one lying on the asked time is the answer.
  ASSERT_TRUE(FindPreviousKeyTime(BaseTime(0, 1), &x, nullptr, nullptr, &out));
  EXPECT_DOUBLE_EQ(out.ToSeconds(), 0);
  // With only later keys the search fails, and out is set to -10000 instead of keeping its old
  // value.
  EXPECT_FALSE(FindPreviousKeyTime(BaseTime(-1, 1), nullptr, &y, nullptr, &out));
  EXPECT_DOUBLE_EQ(out.ToSeconds(), -10000);
}

TEST(VectorKeys, CombinedRotationWithoutADocumentOnlyMarks) {
  BaseObject* o = AllocListElementByType(5140);
  AddTrack(o, 0);
  Key(AddTrack(o, 1), 2, 1);
  EXPECT_FALSE(GetCombinedRotation(o));
  SetCombinedRotation(o, true);
  EXPECT_TRUE(GetCombinedRotation(o));
  CTrack* tracks[3] = {};
  ASSERT_TRUE(o->FindVectorComponentTracks(ParamPath(ParamLevel{kRotation, 23, 0}), &tracks[0], &tracks[1], &tracks[2]));
  EXPECT_TRUE(tracks[0]->GetCombinedFlag());
  EXPECT_TRUE(tracks[1]->GetCombinedFlag());
  EXPECT_EQ(tracks[2], nullptr);  // no document: the keys are not brought together
  // Switched off first, so that switching on again inside the document is a real change.
  SetCombinedRotation(o, false);
  EXPECT_FALSE(tracks[0]->GetCombinedFlag());
  // In a document switching on gives the three tracks common keys.
  BaseDocument* doc = BaseDocument::Alloc();
  doc->InsertObject(o, nullptr, nullptr);
  SetCombinedRotation(o, true);
  // The tracks are looked up again because the z track has only now been created. The one key
  // time, 2 from y, gives it a single key.
  ASSERT_TRUE(o->FindVectorComponentTracks(ParamPath(ParamLevel{kRotation, 23, 0}), &tracks[0], &tracks[1], &tracks[2]));
  ASSERT_NE(tracks[2], nullptr);
  EXPECT_EQ(tracks[2]->GetCurve(1, false)->GetKeyCount(), 1);
  EXPECT_TRUE(tracks[2]->GetCombinedFlag());
  BaseDocument::Free(doc);
}

// The lookup succeeds with only some of the tracks and sets the others to null. The path must
// state the vector type 23; here a type of 0 is refused and does not act as a wildcard.
TEST(VectorKeys, FindVectorTracksTakesVectorIdsOnly) {
  BaseObject o;
  CCurve* y = AddTrack(&o, 1);
  CTrack* tracks[3] = {};
  ASSERT_TRUE(FindVectorTracks(&o, ParamPath(ParamLevel{kRotation, 23, 0}), &tracks[0], &tracks[1], &tracks[2]));
  EXPECT_EQ(tracks[0], nullptr);
  ASSERT_NE(tracks[1], nullptr);
  EXPECT_EQ(tracks[1]->GetCurve(1, false), y);
  EXPECT_EQ(tracks[2], nullptr);
  EXPECT_FALSE(FindVectorTracks(&o, ParamPath(kRotation), &tracks[0], &tracks[1], &tracks[2]));
  EXPECT_FALSE(FindVectorTracks(nullptr, ParamPath(ParamLevel{kRotation, 23, 0}), &tracks[0], &tracks[1], &tracks[2]));
}

// Growth to (n + capacity) * 3 / 2 rounded up to a multiple of 16.
TEST(VectorKeys, PointerArraysGrowByHalfInStepsOfSixteen) {
  PointerArray a;
  int items[40] = {};
  EXPECT_EQ(a.GetCapacity(), 0);
  ASSERT_TRUE(a.Append(&items[0]));
  EXPECT_EQ(a.GetCapacity(), 16);
  for (int i = 1; i < 17; ++i) ASSERT_TRUE(a.Append(&items[i]));
  EXPECT_EQ(a.GetCapacity(), 32);  // (1 + 16) * 3 / 2 = 25
  EXPECT_EQ(a.GetCount(), 17);
  EXPECT_EQ(a.Get(16), &items[16]);
  // Index 17 is within the capacity but beyond the count, and gives null.
  EXPECT_EQ(a.Get(17), nullptr);
  // Grow only reserves room: the count is still 17 afterwards, and the stored pointers move along.
  ASSERT_NE(a.Grow(40), nullptr);
  EXPECT_EQ(a.GetCapacity(), 112);  // (40 + 32) * 3 / 2 = 108
  EXPECT_EQ(a.Get(0), &items[0]);
  // A reallocation that fails leaves the array as it was.
  tessera_test::FailingAllocator::Install(0);
  // Checked with EXPECT, which does not leave the test on failure, so the failing allocator is
  // always removed.
  EXPECT_EQ(a.Grow(1), nullptr);
  tessera_test::FailingAllocator::Remove();
  EXPECT_EQ(a.GetCapacity(), 112);
  EXPECT_EQ(a.GetCount(), 17);
  EXPECT_EQ(a.Get(5), &items[5]);
}

TEST(VectorKeys, TimesCompareAsFractionsAndStayAscending) {
  EXPECT_TRUE(BaseTime(1, 2) == BaseTime(2, 4));
  EXPECT_TRUE(BaseTime(1, 3) < BaseTime(1, 2));
  TimeArray a;
  EXPECT_EQ(a.FindInsertIndex(BaseTime(1, 1)), 0);
  // Equal times are kept once, the last one as well as inner ones.
  for (double s : {5.0, 1.0, 3.0, 3.0, 9.0, 7.0, 9.0, 1.0}) ASSERT_TRUE(a.Add(BaseTime(s, 1)));
  // Eight times were added, but 3, 9 and 1 came twice, which leaves 1, 3, 5, 7 and 9.
  ASSERT_EQ(a.GetCount(), 5);
  EXPECT_EQ(a.GetCapacity(), 32);
  for (int32_t i = 0; i + 1 < a.GetCount(); ++i) EXPECT_TRUE(a.Get(i) < a.Get(i + 1));
  EXPECT_EQ(a.FindInsertIndex(BaseTime(0, 1)), 0);
  EXPECT_EQ(a.FindInsertIndex(BaseTime(10, 1)), 5);
  // 6 belongs before 7, at index 3, and 7 itself gives 3 as well. The index alone does not tell
  // whether the time is already there.
  EXPECT_EQ(a.FindInsertIndex(BaseTime(6, 1)), 3);
  EXPECT_EQ(a.FindInsertIndex(BaseTime(7, 1)), 3);
  // With the 5 times already held this makes 45, more than the capacity of 32, so the array has to
  // grow.
  for (int32_t i = 0; i < 40; ++i) ASSERT_TRUE(a.Add(BaseTime(100 + i, 1)));
  EXPECT_EQ(a.GetCapacity(), 64);
  EXPECT_FALSE(a.InsertAt(-1));
}

}  // namespace
