// Vector parameters animated by three component tracks: common key times,
// rotation keys kept continuous, and the combined-rotation flag.
#include <cstring>
#include <new>

#include "tessera/Animation.h"
#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/Math.h"
#include "tessera/Memory.h"
#include "tessera/OwnedBlock.h"
#include "tessera/VectorKeys.h"

namespace Tessera {
namespace {

// Keeps the three component tracks of a vector parameter in step. SyncVectorKeys merges the key
// times of the curves into a sorted TimeArray and adds the keys a component lacks.
// UnwrapRotationKeys collects complete key triples in PointerArrays and moves each rotation to the
// equivalent angles nearest the key before it. SetCombinedRotation stores the object's flag, runs
// the synchronisation when switching on, and marks the tracks last.
constexpr int32_t kRotation = 904;
constexpr int32_t kCombinedRotation = 929;
constexpr int32_t kTypeVector = 23;
constexpr int32_t kTypeFloat = 19;
constexpr int32_t kMainCurve = 1;

// Two levels, the vector and then its component: c = 0, 1, 2 address the floats 1000, 1001 and
// 1002 inside p.
ParamPath ComponentPath(int32_t p, int32_t c) {
  return ParamPath(ParamLevel{p, kTypeVector, 0}, ParamLevel{1000 + c, kTypeFloat, 0});
}

bool FindTracks(const BaseList2D* e, int32_t p, CTrack* out[3]) {
  return FindVectorTracks(e, ParamPath(ParamLevel{p, kTypeVector, 0}), &out[0], &out[1], &out[2]);
}

// The index of a key in its curve; -1 when the curve does not hold it.
int32_t KeyIndex(const CCurve* curve, const CKey* key) {
  // Compares addresses, not times, so it finds this very key.
  for (int32_t i = 0; i < curve->GetKeyCount(); ++i)
    if (curve->GetKey(i) == key) return i;
  return -1;
}

}  // namespace

bool FindVectorTracks(const BaseList2D* element, const ParamPath& id, CTrack** outX, CTrack** outY, CTrack** outZ) {
  return element && element->FindVectorComponentTracks(id, outX, outY, outZ);
}

// ---------------------------------------------------------------------------
// Pointer array

PointerArray::~PointerArray() {
  if (begin_) FreeMem(begin_);
}

// Computes the size in 64 bits and refuses blocks beyond 0x7FFFFFFF bytes, which is 268435455
// entries with 8-byte pointers. The members change only once the new block is there. Pointers into
// the old block must not be used after a successful call.
void** PointerArray::Grow(int32_t n) {
  if (n < 0) return nullptr;
  const int64_t capacity = RecordGrowthCapacity(capacity_, n);
  if (capacity > 0x7FFFFFFF / int64_t(sizeof(void*))) return nullptr;
  void* block = ReallocMem(begin_, capacity * int64_t(sizeof(void*)));
  if (!block) return nullptr;
  begin_ = static_cast<void**>(block);
  capacity_ = int32_t(capacity);
  return begin_;
}

// Stores the pointer alone; the array frees its own block but not the items. On failure the
// contents are unchanged.
bool PointerArray::Append(void* item) {
  if (used_ == capacity_ && !Grow(1)) return false;
  begin_[used_++] = item;
  return true;
}

// ---------------------------------------------------------------------------
// Time array

TimeArray::~TimeArray() {
  if (items_) FreeMem(items_);
}

// Expects sorted items. A time equal to the first gives 0, equal to the last gives count_, and
// equal to one between gives its index, which is why Add looks on both sides of the position. For
// 0, 10, 20, 30 and t = 15 the search narrows from 1..3 to 1..2 and ends at 2.
int32_t TimeArray::FindInsertIndex(const BaseTime& t) const {
  if (count_ == 0 || t <= items_[0]) return 0;
  if (t >= items_[count_ - 1]) return count_;
  // The checks above have placed t strictly between the first and last items, so index 0 need not
  // be searched and count_ - 1 is a valid answer.
  int32_t lo = 1, hi = count_ - 1;
  while (lo < hi) {
    const int32_t mid = lo + (hi - lo) / 2;
    if (items_[mid] == t) return mid;
    if (items_[mid] < t)
      lo = mid + 1;
    else
      hi = mid;
  }
  return lo;
}

// Opens a slot holding a default time, which the caller must fill to keep the order. Capacity goes
// 0, 32, 64 and so on. The new block is filled before the old one is freed, so a failed allocation
// leaves the array intact.
bool TimeArray::InsertAt(int32_t index) {
  if (index < 0 || index > count_) return false;
  if (count_ == capacity_) {
    const int64_t grown = capacity_ == 0 ? 32 : int64_t(capacity_) * 2;
    if (grown > 0x7FFFFFFF) return false;
    auto* block = static_cast<BaseTime*>(AllocMemClear(grown * int64_t(sizeof(BaseTime))));
    if (!block) return false;
    for (int32_t i = 0; i < count_; ++i) ::new (&block[i]) BaseTime(items_[i]);
    if (items_) FreeMem(items_);
    items_ = block;
    capacity_ = int32_t(grown);
  }
  // Source and target overlap, hence memmove: with five items and index 2, items 2 to 4 move to 3
  // to 5. This relies on BaseTime being movable as raw bytes.
  std::memmove(static_cast<void*>(items_ + index + 1), items_ + index, sizeof(BaseTime) * size_t(count_ - index));
  ::new (&items_[index]) BaseTime();
  ++count_;
  return true;
}

// A time already present counts as success without a second entry, so the array stays sorted and
// free of duplicates.
bool TimeArray::Add(const BaseTime& t) {
  const int32_t at = FindInsertIndex(t);
  // A time equal to the last one is placed after it: the equal entry is the
  // one before the position then.
  if ((at < count_ && items_[at] == t) || (at > 0 && items_[at - 1] == t)) return true;
  if (!InsertAt(at)) return false;
  items_[at] = t;
  return true;
}

// ---------------------------------------------------------------------------
// Component tracks

bool SetVectorTracksFlag(BaseList2D* element, int32_t parameterId, uint8_t flag) {
  // Components without a track are skipped; false means the track lookup itself failed.
  CTrack* tracks[3] = {};
  if (!FindTracks(element, parameterId, tracks)) return false;
  for (CTrack* t : tracks)
    if (t) t->SetCombinedFlag(flag);
  return true;
}

// Works in two passes: gather the key times within from..to, both ends included, then make sure
// each component has a key at each of them. A failure in the second pass can leave some tracks or
// keys already added.
bool SyncVectorKeys(BaseDocument* doc, BaseList2D* element, int32_t p, const BaseTime& from, const BaseTime& to) {
  if (!element) return false;
  CCurve* curves[3] = {};
  double noted[3] = {0, 0, 0};
  TimeArray times;
  for (int32_t c = 0; c < 3; ++c) {
    CTrack* track = element->FindTrack(ComponentPath(p, c));
    if (track) {
      curves[c] = track->GetCurve(kMainCurve, true);
      for (int32_t k = 0; curves[c] && k < curves[c]->GetKeyCount(); ++k) {
        const BaseTime& t = curves[c]->GetKey(k)->GetTime();
        if (t >= from && t <= to && !times.Add(t)) return false;
      }
    } else {
      // A component without a track has its present value noted before a track is created for it;
      // it stays 0 if the parameter cannot be read as a float.
      GeData v;
      if (element->GetParameter(ComponentPath(p, c), &v) && v.GetType() == kDataFloat) noted[c] = v.GetFloat();
    }
  }
  // Leaving here, before tracks are created, keeps a parameter without keys in the range
  // unchanged.
  if (times.GetCount() == 0) return true;
  bool hadKeys[3];
  for (int32_t c = 0; c < 3; ++c) {
    if (!curves[c]) {
      // The key synchronisation names the creation `CTrack::Alloc`; the
      // account of track lists, which defines it, names it
      // `CTrack::CreateForParam` with the same arguments and answer, and its
      // name holds.
      CTrack* track = CTrack::CreateForParam(element, ComponentPath(p, c), String());
      if (!track) return false;
      element->InsertTrackSorted(track);
      curves[c] = track->GetCurve(kMainCurve, true);
      if (!curves[c]) return false;
    }
    // Recorded before the loop below adds keys. Tested later, a curve that began empty would seem
    // to have had keys from the second time on, and would miss its noted value.
    hadKeys[c] = curves[c]->GetKeyCount() > 0;
  }
  for (int32_t i = 0; i < times.GetCount(); ++i) {
    const BaseTime& t = times.Get(i);
    CKey* keys[3] = {};
    int32_t interpolation = 2;
    bool found = false;
    for (int32_t c = 0; c < 3; ++c) {
      keys[c] = curves[c]->FindKey(t, nullptr, 0);
      // The first component with a key at this time, in the order X, Y, Z, sets the interpolation
      // for all three, including keys that already existed.
      if (keys[c] && !found) {
        interpolation = keys[c]->GetInterpolation();
        found = true;
      }
    }
    for (int32_t c = 0; c < 3; ++c) {
      if (keys[c]) continue;
      keys[c] = curves[c]->AddKey(t, nullptr);
      if (!keys[c]) return false;
      if (!hadKeys[c]) keys[c]->SetValue(curves[c], noted[c]);
    }
    for (int32_t c = 0; c < 3; ++c) keys[c]->SetInterpolation(curves[c], interpolation);
  }
  (void)doc;
  return true;
}

bool SyncVectorKeys(BaseList2D* element, int32_t p, const BaseTime& from, const BaseTime& to) {
  return SyncVectorKeys(element ? element->GetDocument() : nullptr, element, p, from, to);
}

// Takes each curve's key before t and returns the latest of them. With keys at 0 and 20 on X, 10
// and 20 on Y, and 0 and 20 on Z, t = 20 gives 10. If t is a curve's first key, that key itself is
// taken, so the result can equal t and the caller must check for it.
bool FindPreviousKeyTime(const BaseTime& t, const CCurve* cx, const CCurve* cy, const CCurve* cz, BaseTime* out) {
  *out = BaseTime(-10000, 1);
  bool any = false;
  const CCurve* curves[3] = {cx, cy, cz};
  for (int32_t c = 0; c < 3; ++c) {
    if (!curves[c]) continue;
    int32_t index = -1;
    CKey* key = curves[c]->FindKey(t, &index, 0);
    if (key)
      key = index > 0 ? curves[c]->GetKey(index - 1) : key;
    else
      key = curves[c]->FindKey(t, &index, 1);
    if (!key) continue;
    if (c == 0 || key->GetTime() > *out) *out = key->GetTime();
    any = true;
  }
  return any;
}

// Scales the tangent values on both sides by the change in distance to the neighbouring key. With
// the previous key at 10 and a move from 20 to 40, e is (40 - 10) / (20 - 10) = 3. A neighbour of
// equal value is skipped, as the ratio would divide by zero.
bool SetKeyValueKeepTangents(BaseDocument*, CCurve* curve, int32_t index, double x) {
  CKey* k = curve ? curve->GetKey(index) : nullptr;
  if (!k) return false;
  const double v = k->GetValue();
  if (v == x) return true;
  const double d = x - v;
  if (CKey* prev = index > 0 ? curve->GetKey(index - 1) : nullptr; prev && v - prev->GetValue() != 0) {
    const double e = (d + v - prev->GetValue()) / (v - prev->GetValue());
    k->SetValueLeft(curve, k->GetValueLeft() * e);
    prev->SetValueRight(curve, prev->GetValueRight() * e);
  }
  if (CKey* next = index + 1 < curve->GetKeyCount() ? curve->GetKey(index + 1) : nullptr;
      next && v - next->GetValue() != 0) {
    const double e = (d + v - next->GetValue()) / (v - next->GetValue());
    k->SetValueRight(curve, k->GetValueRight() * e);
    next->SetValueLeft(curve, next->GetValueLeft() * e);
  }
  k->SetValue(curve, x);
  return true;
}

// Needs all three tracks, and returns false when no time in the range has a key on every
// component. Mode 0 writes plain values and sets the auto bit; any other mode rescales the
// tangents too.
bool UnwrapRotationKeys(BaseDocument* doc, BaseList2D* element, int32_t p, int32_t mode, const BaseTime& from,
                        const BaseTime& to) {
  CTrack* tracks[3] = {};
  if (!FindTracks(element, p, tracks) || !tracks[0] || !tracks[1] || !tracks[2]) return false;
  CCurve* curves[3];
  for (int32_t c = 0; c < 3; ++c) {
    curves[c] = tracks[c]->GetCurve(kMainCurve, true);
    if (!curves[c]) return false;
  }
  // One array per component: entry i of each is a key of the i-th triple.
  PointerArray keys[3];
  // The triples are gathered before any value changes, so a failed Append leaves the animation as
  // it was. X leads: times without an X key are not visited.
  for (int32_t k = 0; k < curves[0]->GetKeyCount(); ++k) {
    CKey* kx = curves[0]->GetKey(k);
    const BaseTime t = kx->GetTime();
    if (t < from || t > to) continue;
    CKey* ky = curves[1]->FindKey(t, nullptr, 0);
    CKey* kz = curves[2]->FindKey(t, nullptr, 0);
    if (!ky || !kz) continue;
    if (!keys[0].Append(kx) || !keys[1].Append(ky) || !keys[2].Append(kz)) return false;
  }
  if (keys[0].GetCount() == 0) return false;
  auto* object = dynamic_cast<BaseObject*>(element);
  const int32_t order = object ? object->GetRotationOrder() : 6;
  for (int32_t i = 0; i < keys[0].GetCount(); ++i) {
    CKey* triple[3] = {static_cast<CKey*>(keys[0].Get(i)), static_cast<CKey*>(keys[1].Get(i)),
                       static_cast<CKey*>(keys[2].Get(i))};
    const BaseTime t = triple[0]->GetTime();
    BaseTime previous;
    // The first key has nothing to be compared with; FindPreviousKeyTime then reports t itself.
    if (!FindPreviousKeyTime(t, curves[0], curves[1], curves[2], &previous) || previous == t) continue;
    // Read from the curves rather than from saved values, so a correction made to the previous
    // triple carries on into this one.
    const Vector before(curves[0]->GetValueAt(previous), curves[1]->GetValueAt(previous),
                        curves[2]->GetValueAt(previous));
    const Vector now(triple[0]->GetValue(), triple[1]->GetValue(), triple[2]->GetValue());
    const Vector n = NearestEquivalentAngles(before, now, order);
    const double wanted[3] = {n.x, n.y, n.z};
    for (int32_t c = 0; c < 3; ++c) {
      if (wanted[c] == triple[c]->GetValue()) continue;
      if (mode == 0) {
        triple[c]->SetValue(curves[c], wanted[c]);
        triple[c]->ChangeBit(kKeyBitAuto, 1);
      } else {
        SetKeyValueKeepTangents(doc, curves[c], KeyIndex(curves[c], triple[c]), wanted[c]);
      }
    }
  }
  return true;
}

bool UnwrapRotationKeys(BaseList2D* element, int32_t p, int32_t mode, const BaseTime& from, const BaseTime& to) {
  return UnwrapRotationKeys(element ? element->GetDocument() : nullptr, element, p, mode, from, to);
}

bool GetCombinedRotation(BaseObject* object) {
  GeData v;
  return object && object->GetParameter(ParamPath(kCombinedRotation), &v) && v.GetBool();
}

void SetCombinedRotation(BaseObject* object, bool on) {
  if (!object || GetCombinedRotation(object) == on) return;
  // The qualified call goes straight to the base class version, past any override in BaseObject.
  if (!object->BaseList2D::SetParameter(ParamPath(kCombinedRotation), GeData(int32_t(on ? 1 : 0)))) return;
  if (object->GetDocument() && on)
    SyncVectorKeys(object->GetDocument(), object, kRotation, BaseTime(-10000, 1), BaseTime(10000, 1));
  // Comes after the synchronisation so that tracks it has just created receive the flag too.
  SetVectorTracksFlag(object, kRotation, on ? 1 : 0);
}

}  // namespace Tessera
