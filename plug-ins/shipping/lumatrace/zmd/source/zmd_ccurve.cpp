// Animation curves: the sorted key store, evaluation and tangent rules.
#include <cmath>
#include <cstring>

#include "tessera/Animation.h"
#include "tessera/DebugStop.h"
#include "tessera/HyperFile.h"

namespace Tessera {
namespace {

// Keeps the keys of an animation curve in time order, evaluates the curve between them and derives
// the handles that shape it. Each curve holds its keys twice: the array gives lookup by index and
// binary search, and the linked list is what gets saved and loaded, so edits have to keep both in
// the same order. Evaluation finds the keys around a time, resolves their handles through the
// automatic rules in GetTangents, then solves a cubic for time and evaluates a matching cubic for
// value. Handles are offsets from their key, with left times normally negative, and a quarter of
// the span is the neutral length.
const char kSource[] = "source/zmd_ccurve";
constexpr int32_t kChunkCurve = 110419;
constexpr int32_t kChunkList = 110100;

const BaseTime& MinTime() {
  static const BaseTime t = BaseTime::FromSeconds(-10000);
  return t;
}
const BaseTime& MaxTime() {
  static const BaseTime t = BaseTime::FromSeconds(10000);
  return t;
}
// Both ends are allowed, so keys may sit anywhere from -10000 to 10000 seconds inclusive.
bool InRange(const BaseTime& t) { return !(t < MinTime()) && !(t > MaxTime()); }

// A time of the seconds on a 2500000 grid.
BaseTime FineTime(double s) { return BaseTime(s * 2500000.0, 2500000.0); }

}  // namespace

bool AlmostEqual(double a, double b) { return NearlyEqual(a, b); }

// Compares bit patterns, where neighbouring floats of one sign differ by 1, so up to 7 steps count
// as equal. Near 1.0 that is about 8e-7. The subtraction is unsigned because the signed difference
// could overflow.
bool AlmostEqualFloat(float a, float b) {
  int32_t x, y;
  std::memcpy(&x, &a, 4);
  std::memcpy(&y, &b, 4);
  uint32_t d = x > y ? uint32_t(x) - uint32_t(y) : uint32_t(y) - uint32_t(x);
  return d < 8;
}

// ---------------------------------------------------------------------------
// The key list

bool RootCKey::Read(HyperFile* hf, int32_t id, int32_t level) {
  // The base class gets the first chance at each chunk; only a key chunk it declined creates a new
  // key here.
  if (RootList2D::Read(hf, id, level)) return true;
  if (id != kTypeKey) return false;
  CKey* key = CKey::Alloc();
  if (!key) {
    hf->SetError(kFileErrMemory);
    return false;
  }
  return ReadMember(hf, key, false);
}

bool RootCKey::Write(HyperFile* hf) {
  if (!RootList2D::Write(hf)) return false;
  return WriteMembers(hf, true, kTypeKey);
}

// ---------------------------------------------------------------------------
// Key store

CCurve::CCurve() : BaseList2D(0), keyList_(this) {}

CCurve::~CCurve() { FreeAllKeys(); }

// Mode 0 wants an exact hit, mode 1 also accepts the nearest earlier key and mode 2 the nearest
// later one. On a miss the result is null and the index -1. The search relies on the array being
// sorted by time.
CKey* CCurve::FindKey(const BaseTime& t, int32_t* index, int32_t mode) const {
  if (index) *index = -1;
  const int32_t n = keys_.GetCount();
  if (n == 0) return nullptr;
  auto time = [&](int32_t i) -> const BaseTime& { return keys_.Get(i)->GetTime(); };
  auto answer = [&](int32_t i) -> CKey* {
    if (index) *index = i;
    return keys_.Get(i);
  };
  if (t == time(0)) return answer(0);
  if (t == time(n - 1)) return answer(n - 1);
  if (t < time(0)) return mode == 2 ? answer(0) : nullptr;
  if (t > time(n - 1)) return mode == 1 ? answer(n - 1) : nullptr;
  int32_t lo = 0, hi = n - 1, mid = 0, sum = 0;
  while (hi >= lo) {
    sum = lo + hi;
    mid = sum >> 1;
    if (t == time(mid)) return answer(mid);
    if (t < time(mid))
      hi = mid - 1;
    else
      lo = mid + 1;
  }
  int32_t b = mid;
  // The last probe may lie on either side of t, so step back to the key before it. With keys at 0,
  // 10, 20 and 30 and t = 15, the last probe is index 2; b becomes 1, which mode 1 returns, while
  // mode 2 returns 2.
  if (sum > 1 && t < time(b)) --b;
  if (mode == 0) return nullptr;
  int32_t i = mode == 1 ? b : b + 1;
  if (i < 0 || i >= n) {
    DebugStop(__LINE__, kSource);
    return nullptr;
  }
  return answer(i);
}

CKey* CCurve::AddKey(const BaseTime& t, int32_t* index) {
  if (index) *index = -1;
  if (!InRange(t)) return nullptr;
  CKey* key = CKey::Alloc();
  if (!key) return nullptr;
  // The time must be set before inserting, because InsertKey sorts by it.
  key->SetTime(this, t);
  CKey* placed = InsertKey(key, index);
  // InsertKey returns another key when one already sits at this time, and null when it fails. In
  // both cases the new key was not taken over and has to be freed here.
  if (placed != key) CKey::Free(key);
  return placed;
}

// Puts the key into the array and the list at its sorted place. If a key already has that time,
// that one is reset and returned instead, and the caller still owns the key it passed in.
CKey* CCurve::InsertKey(CKey* key, int32_t* index) {
  if (index) *index = -1;
  if (!key) return nullptr;
  key->SetCurve(this);
  const int32_t n = keys_.GetCount();
  const BaseTime& t = key->GetTime();
  int32_t p = 0;
  if (n == 0) {
    p = 0;
  } else if (t > keys_.Get(n - 1)->GetTime()) {
    p = n;
  } else if (t < keys_.Get(0)->GetTime()) {
    p = 0;
  } else {
    // Mode 2 yields the first key at or after t, whose index is the insertion point: 15 among 0,
    // 10 and 20 gives 2.
    if (!FindKey(t, &p, 2)) {
      DebugStop(__LINE__, kSource);
      p = 0;
    }
    if (p < n && keys_.Get(p)->GetTime() == t) {
      keys_.Get(p)->ResetValues();
      if (index) *index = p;
      return keys_.Get(p);
    }
  }
  // The array goes first, as it can fail; the list is then still unchanged.
  if (!keys_.InsertAt(key, p)) return nullptr;
  if (p == 0)
    keyList_.InsertFirst(key);
  else
    keyList_.InsertAfter(key, keys_.Get(p - 1));
  if (index) *index = p;
  return key;
}

// False also covers a time that was already taken: the existing key has then been reset, and the
// passed key stays with the caller.
bool CCurve::InsertKeyChecked(CKey* key) {
  if (!key || !InRange(key->GetTime())) return false;
  return InsertKey(key, nullptr) == key;
}

// Later keys move down by one index, so indices held by a caller become stale.
bool CCurve::DeleteKey(int32_t index) {
  CKey* key = keys_.Get(index);
  if (index < 0 || index >= keys_.GetCount()) return false;
  keys_.RemoveAt(index);
  CKey::Free(key);
  return true;
}

// Moves a key and returns its new index, or -1 if the arguments are rejected. Moving index 0 of
// keys at 0, 10 and 20 to 15 returns 1, because the key has left its old slot before the new one
// is counted.
int32_t CCurve::MoveKey(const BaseTime& t, int32_t index) {
  if (!InRange(t) || index < 0 || index >= keys_.GetCount() || !keys_.Get(index)) return -1;
  CKey* key = keys_.Get(index);
  // Take the key out of both stores before searching; otherwise FindKey could return the key being
  // moved.
  keys_.RemoveAt(index);
  key->Remove();
  int32_t j = -1;
  CKey* before = FindKey(t, &j, 1);
  // Two keys may not share a time, so a key already at the target is deleted and the search
  // repeated, since the indices have changed.
  while (before && before->GetTime() == t) {
    DebugStop(__LINE__, kSource);
    DeleteKey(j);
    before = FindKey(t, &j, 1);
  }
  if (!before) j = -1;
  keys_.InsertAt(key, j + 1);
  if (before)
    keyList_.InsertAfter(key, before);
  else
    keyList_.InsertFirst(key);
  key->SetTime(this, t);
  return j + 1;
}

void CCurve::FreeAllKeys() {
  for (int32_t i = 0; i < keys_.GetCount(); ++i) {
    CKey* k = keys_.Get(i);
    CKey::Free(k);
  }
  keys_.FreeArray();
  // The list can hold keys the array lacks, because Read leaves out-of-range ones there, so it is
  // flushed separately.
  keyList_.FlushAll();
}

// With linked components, the curve at the same index on each vector component track is emptied.
// If the index or the component tracks cannot be found, nothing is flushed, not even this curve.
void CCurve::FlushKeys(bool allComponents) {
  if (allComponents && track_ && track_->GetComponentLinked()) {
    int32_t index = 0;
    CTrack* comps[3] = {nullptr, nullptr, nullptr};
    if (!track_->FindCurveIndex(this, &index) || !track_->GetOwner() ||
        !track_->GetOwner()->FindVectorComponentTracks(track_->GetParamId(), &comps[0], &comps[1], &comps[2]))
      return;
    for (CTrack* t : comps)
      if (t)
        if (CCurve* c = t->GetCurve(index, true)) c->FreeAllKeys();
    return;
  }
  FreeAllKeys();
}

BaseTime CCurve::GetStartTime() const { return keys_.GetCount() ? keys_.Get(0)->GetTime() : BaseTime(); }

BaseTime CCurve::GetEndTime() const {
  return keys_.GetCount() ? keys_.Get(keys_.GetCount() - 1)->GetTime() : BaseTime();
}

// Walks from a start index in one direction over keys with the skip bit.
CKey* CCurve::FindUnskipped(int32_t start, int32_t step, int32_t* index) const {
  int32_t i = start;
  for (; i >= 0 && i < keys_.GetCount(); i += step) {
    CKey* k = keys_.Get(i);
    if (!k) break;
    if (!k->GetBit(kKeyBitSkip)) {
      if (index) *index = i;
      return k;
    }
  }
  // On failure the index is where the walk stopped, such as -1 or the key count, so test the
  // returned key before using it.
  if (index) *index = i;
  return nullptr;
}

CKey* CCurve::FindNextUnskipped(int32_t start, int32_t* index) const { return FindUnskipped(start, 1, index); }
CKey* CCurve::FindPrevUnskipped(int32_t start, int32_t* index) const { return FindUnskipped(start, -1, index); }

bool CCurve::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  if (!BaseList2D::CopyTo(dest, flags, trans)) return false;
  if (flags & kCopyNoLists) return true;
  auto* d = dynamic_cast<CCurve*>(dest);
  if (!d) return false;
  // The destination's old keys go first. Clones are then appended in order to both of its stores,
  // and a failure midway leaves the keys copied so far in place.
  d->FreeAllKeys();
  for (int32_t i = 0; i < keys_.GetCount(); ++i) {
    auto* clone = static_cast<CKey*>(keys_.Get(i)->GetClone(flags, trans));
    if (!clone) return false;
    // The copied key belongs to the destination curve. A clone of a key has
    // no curve of its own, and a key without one refuses every parameter
    // change: left so, the keys of a copied curve could never be edited.
    clone->SetCurve(d);
    if (!d->keys_.Append(clone)) {
      CKey::Free(clone);
      return false;
    }
    d->keyList_.InsertLast(clone);
  }
  return true;
}

bool CCurve::Write(HyperFile* hf) {
  if (!BaseList2D::Write(hf)) return false;
  if (keyList_.IsEmpty()) return true;
  return hf->WriteChunkStart(kChunkCurve, 0) && keyList_.Write(hf) && hf->WriteChunkEnd();
}

bool CCurve::Read(HyperFile* hf, int32_t id, int32_t level) {
  if (BaseList2D::Read(hf, id, level)) return true;
  if (id != kChunkCurve) return false;
  uint8_t tag = 0;
  if (!hf->ReadChunkStart(&tag)) return false;
  if (tag == kTagChunkStart) {
    int32_t subId = 0, subLevel = 0;
    if (!hf->ReadChunkIds(&subId, &subLevel)) return false;
    if (!keyList_.Read(hf, subId, subLevel)) hf->SkipChunk();
  } else if (tag == kTagChunkEnd) {
    return true;
  } else {
    hf->SetError(kHyperErrFormat);
    return false;
  }
  // Only the list is loaded, so the array is rebuilt from it. The order is taken over without
  // sorting, which means the searches depend on the list having been saved in time order.
  keys_.FreeArray();
  for (GeListNode* n = keyList_.GetFirst(); n; n = n->GetNext()) {
    auto* k = static_cast<CKey*>(n);
    k->SetCurve(this);
    // An out-of-range key stays in the list but out of the array, so evaluation does not see it.
    if (!InRange(k->GetTime())) continue;
    if (!keys_.Append(k)) return false;
  }
  hf->SkipChunk();
  return true;
}

// ---------------------------------------------------------------------------
// Evaluation

double CCurve::GetValue(const BaseTime& T, double t, CurveCache* cache) const {
  int32_t l = -1, r = -1;
  bool hit = false;
  if (cache && !(cache->left == -1 && cache->right == -1)) {
    const CKey* L = GetKey(cache->left);
    const CKey* R = GetKey(cache->right);
    double tl = L ? L->GetTime().ToSeconds() : 0;
    double tr = R ? R->GetTime().ToSeconds() : 0;
    if (tl <= t && t < tr) {
      l = cache->left;
      r = cache->right;
      hit = true;
    } else if (tl <= t) {
      // Playback often steps into the next segment, so that is tried before a full search. With
      // keys at 0, 1 and 2 seconds and segment 0-1 cached, 1.5 moves on to 1-2. Without a further
      // key tn equals tr, the test fails and the search runs.
      const CKey* N = GetKey(cache->right + 1);
      double tn = N ? N->GetTime().ToSeconds() : tr;
      if (t < tn) {
        l = cache->right;
        r = cache->right + 1;
        hit = true;
      }
    }
  }
  if (!hit) {
    // Before the first key, segment 0 is used and EvalBetween holds the first value. After the
    // last key there is no right key, so the last value is held.
    if (!FindKey(T, &l, 1)) l = 0;
    r = l + 1;
  }
  const CKey* left = GetKey(l);
  const CKey* right = GetKey(r);
  if (cache) {
    cache->left = l;
    cache->right = r;
  }
  if (!left) return 0;
  if (!right) return left->GetValue();
  return EvalBetween(left, right, l, r, t, left->GetTime().ToSeconds(), right->GetTime().ToSeconds());
}

double CCurve::EvalBetween(const CKey* L, const CKey* R, int32_t li, int32_t ri, double t, double tl,
                           double tr) const {
  if (tl == tr || t <= tl) return L->GetValue();
  if (t >= tr) return R->GetValue();
  // The left key alone decides how the segment runs: 1 is the cubic, 2 a straight line and 3 a
  // hold of the left value.
  switch (L->GetInterpolation()) {
    case 1: {
      double lvl, lvr, ltl, ltr, rvl, rvr, rtl, rtr;
      GetTangents(li, &lvl, &lvr, &ltl, &ltr);
      GetTangents(ri, &rvl, &rvr, &rtl, &rtr);
      // Only the handles facing into the segment matter: the right one of the left key and the
      // left one of the right key.
      return EvalSegment(t, tl, tr, L->GetValue(), R->GetValue(), lvr, rvl, ltr, rtl, false);
    }
    case 2:
      return L->GetValue() + (R->GetValue() - L->GetValue()) * (t - tl) / (tr - tl);
    case 3:
      return L->GetValue();
    default:
      return 0;
  }
}

// m0 and m1 are the handles' value offsets, d0 and d1 their time offsets. With slope set, the
// result is the change of value per second instead of the value.
double CCurve::EvalSegment(double t, double t0, double t1, double y0, double y1, double m0, double m1, double d0,
                           double d1, bool slope) {
  if (t0 == t1 || t <= t0) return slope ? (d0 == 0 ? 0 : m0 / d0) : y0;
  if (t >= t1) return slope ? (d1 == 0 ? 0 : m1 / d1) : y1;
  const double s = t1 - t0;
  if (d0 - d1 > s) {
    if (d0 > s) {
      m0 *= s / d0;
      d0 = s;
    }
    if (d1 > s) {
      m1 *= s / d1;
      d1 = s;
    }
    // Shrinks both handles so that together they just fill the span, scaling times and values
    // alike to keep their slopes. With s = 1, d0 = 0.75 and d1 = -0.75, k is 2/3 and the handles
    // become 0.5 and -0.5.
    const double k = s / (d0 - d1);
    d0 *= k;
    d1 *= k;
    m0 *= k;
    m1 *= k;
  }
  // The factor 4 turns quarter-span handles into Hermite tangents. With d0 = s / 4 and d1 = -s / 4
  // the cubic and square terms vanish, and u is simply (t - t0) / s.
  const double u = SolveSegmentTime(t, t0, t1, 4 * d0, 4 * d1);
  const double u2 = u * u, u3 = u2 * u;
  if (!slope)
    return (2 * u3 - 3 * u2 + 1) * y0 + (3 * u2 - 2 * u3) * y1 + 4 * ((u3 - 2 * u2 + u) * m0 - (u3 - u2) * m1);
  // D is the derivative of time by u; the slope is the derivative of value by u divided by it.
  const double D = 4 * ((3 * u2 - 4 * u + 1) * d0 - (3 * u2 - 2 * u) * d1) + (t0 - t1) * 6 * (u2 - u);
  if (D == 0) return 0;
  return (4 * ((3 * u2 - 4 * u + 1) * m0 - (3 * u2 - 2 * u) * m1) + (y0 - y1) * 6 * (u2 - u)) / D;
}

double CCurve::SolveSegmentTime(double t, double t0, double t1, double D0, double D1) {
  double tc = t < t0 ? t0 : (t1 < t ? t1 : t);
  if (t0 >= tc) return 0;
  if (t >= t1) return 1;
  // The coefficients describe the segment's time at u minus t: the polynomial is t0 - t at u = 0
  // and t1 - t at u = 1, so its root is the wanted u.
  return BisectCubic(2 * (t0 - t1) + D0 - D1, D1 - (2 * D0 + 3 * (t0 - t1)), D0, t0 - t);
}

// Twenty halvings of 0 to 1 put the answer within about 1e-6 of a single crossing. The sign of d,
// the value at 0, tells whether the polynomial rises or falls towards the root.
double CCurve::BisectCubic(double a, double b, double c, double d) {
  double lo = 0, hi = 1, mid = 0;
  for (int i = 0; i < 20; ++i) {
    mid = (hi + lo) * 0.5;
    double f = ((mid * a + b) * mid + c) * mid + d;
    if (d < 0) {
      if (f > 0)
        hi = mid;
      else
        lo = mid;
    } else {
      if (f < 0)
        hi = mid;
      else
        lo = mid;
    }
  }
  return mid;
}

double CCurve::HandleRatio(double a, double b) {
  double s = std::fabs(a) + std::fabs(b);
  return s == 0 ? 1 : std::fabs(a) / s;
}

// Resolves a key's effective handles without changing the key. The rules run in a fixed order,
// each working on the result of the one before: stored or soft handles, overshoot limit,
// flattening, then the length rule.
void CCurve::GetTangents(int32_t index, double* vl, double* vr, double* tl, double* tr) const {
  const CKey* k = GetKey(index);
  if (!k) {
    DebugStop(__LINE__, kSource);
    *vl = *vr = *tl = *tr = 0;
    return;
  }
  double valueL = k->GetValueLeft(), valueR = k->GetValueRight();
  BaseTime timeL = k->GetTimeLeft(), timeR = k->GetTimeRight();
  const int32_t n = GetKeyCount();
  if (k->GetBit(kKeyBitAuto)) {
    CalcSoftTangents(index, &valueL, &valueR, &timeL, &timeR);
    if (index == 0 || index == n - 1) valueL = valueR = 0;
  }
  if (k->GetBit(kKeyBitOvershoot)) LimitOvershoot(index, &valueL, &valueR, timeL, timeR);
  if (k->GetBit(kKeyBitClamp)) {
    const CKey* p = GetKey(index - 1);
    const CKey* q = GetKey(index + 1);
    const double v = k->GetValue();
    // The clamp flattens end keys, local peaks and dips, and keys level with a direct neighbour.
    bool zero = index == 0 || index == n - 1;
    if (p && q && ((v < p->GetValue() && v < q->GetValue()) || (v > p->GetValue() && v > q->GetValue())))
      zero = true;
    if ((p && AlmostEqual(v, p->GetValue())) || (q && AlmostEqual(v, q->GetValue()))) zero = true;
    if (zero) valueL = valueR = 0;
  }
  if (k->GetBit(kKeyBitLengthRule)) CalcLengthRule(index, &valueL, &valueR, &timeL, &timeR);
  *vl = valueL;
  *vr = valueR;
  *tl = timeL.ToSeconds();
  *tr = timeR.ToSeconds();
}

// Derives handles from the nearest unskipped neighbours. Spans and rises are gathered at full
// length and quartered at the end; with one neighbour the handles point along the line to it.
void CCurve::CalcSoftTangents(int32_t index, double* vl, double* vr, BaseTime* tl, BaseTime* tr) const {
  const CKey* k = GetKey(index);
  const CKey* p = k ? FindPrevUnskipped(index - 1, nullptr) : nullptr;
  const CKey* n = k ? FindNextUnskipped(index + 1, nullptr) : nullptr;
  if (!k || (!p && !n)) {
    *vl = *vr = 0;
    *tl = *tr = BaseTime();
    return;
  }
  const double v = k->GetValue(), t = k->GetTime().ToSeconds();
  const int32_t A = k->GetAutoTangentMode();
  double dtL, dtR, VL, VR;
  if (!p) {
    VL = VR = n->GetValue() - v;
    dtL = dtR = n->GetTime().ToSeconds() - t;
  } else if (!n) {
    VL = VR = v - p->GetValue();
    dtL = dtR = t - p->GetTime().ToSeconds();
  } else {
    dtL = t - p->GetTime().ToSeconds();
    dtR = n->GetTime().ToSeconds() - t;
    const double w = HandleRatio(dtL, dtR);
    if (A == 2) {
      const double D = n->GetValue() - p->GetValue();
      VL = w * D;
      VR = (1 - w) * D;
      if (!k->GetBit(kKeyBitUnequal)) {
        // One length serves both sides: the mean span, but at most twice the shorter. Spans 1 and
        // 3 with a total rise of 8 give L = 2 and a rise of 4 on each side, keeping the slope of
        // 2.
        double L = std::fmin((dtL + dtR) * 0.5, 2 * std::fmin(dtL, dtR));
        VL = VR = dtL != 0 ? (VL / dtL) * L : 0;
        dtL = dtR = L;
      }
    } else {
      // The nearer neighbour weighs more. Spans 1 and 3 give w = 0.25 and T = 1.5; rises of 2 and
      // 6 give V = 3.
      const double T = (1 - w) * dtL + w * dtR;
      const double V = (1 - w) * (v - p->GetValue()) + w * (n->GetValue() - v);
      VL = VR = V;
      dtL = dtR = T;
      if (k->GetBit(kKeyBitUnequal)) {
        const double s = T != 0 ? V / T : 0;
        // Splits 2 * T by the spans while keeping one slope: T = 1.5 and w = 0.25 give 0.75 and
        // 2.25.
        dtL = w * 2 * T;
        dtR = (1 - w) * 2 * T;
        VL = s * dtL;
        VR = s * dtR;
      }
    }
  }
  *vl = -VL * 0.25;
  *vr = VR * 0.25;
  if (A == 1) {
    *tl = BaseTime::FromSeconds(-dtL * 0.25);
    *tr = BaseTime::FromSeconds(dtR * 0.25);
  } else {
    *tl = FineTime(-dtL * 0.25);
    *tr = FineTime(dtR * 0.25);
  }
}

void CCurve::LimitOvershoot(int32_t index, double* vl, double* vr, const BaseTime&, const BaseTime&) const {
  const CKey* k = GetKey(index);
  if (!k) {
    *vl = *vr = 0;
    return;
  }
  const CKey* p = FindPrevUnskipped(index - 1, nullptr);
  const CKey* n = FindNextUnskipped(index + 1, nullptr);
  if (!p && !n) return;
  // At an end key the handle that points past the end is left as it is; the
  // one towards the only neighbour is flattened so the curve cannot overshoot
  // the end value.
  if (!p) {
    *vr = 0;
    return;
  }
  if (!n) {
    *vl = 0;
    return;
  }
  const double d1 = p->GetValue() - k->GetValue();
  const double d2 = n->GetValue() - k->GetValue();
  // A peak, a dip or a neighbour of equal value calls for flat handles.
  if ((d1 >= 0 && d2 >= 0) || (d1 <= 0 && d2 <= 0)) {
    *vl = *vr = 0;
    return;
  }
  // A handle whose value times about 1.3 passes a neighbour on its side is scaled back to just
  // reach it. With d1 = -1 and a handle of -2 the ratio is 1 / 2.6, so it becomes about -0.77.
  // Both handles take the same ratio, so their proportion stays.
  auto pass = [&](double handle) {
    const double f = handle * 1.2999999523162842;
    double ratio = 1;
    if (f >= 0) {
      if (d1 > 0 && d1 < f) ratio = d1 / f;
      if (d2 > 0 && d2 < f) ratio = d2 / f;
    } else {
      if (d1 < 0 && d1 > f) ratio = d1 / f;
      if (d2 < 0 && d2 > f) ratio = d2 / f;
    }
    if (ratio != 1) {
      *vl *= ratio;
      *vr *= ratio;
    }
  };
  pass(*vl);
  pass(*vr);
}

namespace {

// The quarter spans to the neighbours and the slope caps of the length rule.
struct LengthRule {
  const CKey* prev = nullptr;
  const CKey* next = nullptr;
  double c = 0, f = 0, bL = 0, bR = 0;
};

LengthRule MakeLengthRule(const CCurve& curve, int32_t index, const CKey* k) {
  LengthRule r;
  r.prev = curve.FindPrevUnskipped(index - 1, nullptr);
  r.next = curve.FindNextUnskipped(index + 1, nullptr);
  const double t = k->GetTime().ToSeconds();
  if (r.prev) {
    r.c = (r.prev->GetTime().ToSeconds() - t) * 0.25;
    r.bL = r.c != 0 ? 1e5 / r.c : 0;
    if (k->GetValueLeft() < 0) r.bL = -r.bL;
  }
  if (r.next) {
    r.f = (r.next->GetTime().ToSeconds() - t) * 0.25;
    r.bR = r.f != 0 ? 1e5 / r.f : 0;
    if (k->GetValueRight() < 0) r.bR = -r.bR;
  }
  if (r.prev && r.next && !k->GetBit(kKeyBitBroken)) {
    // An unbroken key shares the longer side's bound to keep one slope. With c = -0.25 and f = 0.5
    // both bounds have size 2e5, which caps the left value at 5e4 and the right at 1e5.
    if (r.f > -r.c)
      r.bL = r.bR;
    else
      r.bR = r.bL;
  }
  return r;
}

}  // namespace

void CCurve::CalcLengthRule(int32_t index, double* vl, double* vr, BaseTime* tl, BaseTime* tr) const {
  const CKey* k = GetKey(index);
  if (!k) {
    *vl = *vr = 0;
    *tl = *tr = BaseTime();
    return;
  }
  const LengthRule r = MakeLengthRule(*this, index, k);
  // 4e-7 seconds is one step of the 2500000 grid, so smaller differences count as already
  // adjusted.
  const bool adjustL = r.prev && std::fabs(r.c - tl->ToSeconds()) > 4e-7;
  const bool adjustR = r.next && std::fabs(r.f - tr->ToSeconds()) > 4e-7;
  auto side = [](bool adjust, double span, double bound, double* value, BaseTime* time) {
    if (!adjust) return;
    const BaseTime N = FineTime(span);
    double g = *value;
    const double old = time->ToSeconds();
    if (std::fabs(old) > 1.1920928955078125e-7) {
      // Scaling the value with the time keeps the slope: a handle of 0.5 s and value 2 becomes
      // 0.25 s and 1. A handle with almost no time has no usable slope, so its time changes only
      // if its value is 0.
      g *= span / old;
      *time = N;
    } else if (g == 0) {
      *time = N;
    }
    *value = std::fabs(bound * span) > std::fabs(g) ? g : bound * span;
  };
  side(adjustL, r.c, r.bL, vl, tl);
  side(adjustR, r.f, r.bR, vr, tr);
}

// Writes the length rule into the key itself, where CalcLengthRule only adjusts the caller's
// numbers. Where the slope cannot be kept or the value exceeds the cap, the capped value is
// stored.
void CCurve::ApplyLengthRule(int32_t index) {
  CKey* k = GetKey(index);
  if (!k) return;
  const LengthRule r = MakeLengthRule(*this, index, k);
  if (r.prev) {
    const BaseTime nt = FineTime(r.c);
    if (!k->SetTimeLeftKeepSlope(this, nt) || std::fabs(k->GetValueLeft()) > std::fabs(r.bL * r.c)) {
      k->SetTimeLeft(this, nt);
      k->SetValueLeft(this, r.bL * r.c);
    }
  }
  if (r.next) {
    const BaseTime nt = FineTime(r.f);
    if (!k->SetTimeRightKeepSlope(this, nt) || std::fabs(k->GetValueRight()) > std::fabs(r.bR * r.f)) {
      k->SetTimeRight(this, nt);
      k->SetValueRight(this, r.bR * r.f);
    }
  }
}

CKey* CCurve::AddKeyKeepShape(const BaseTime& T, int32_t* index) {
  // Sample the value and the neighbours' handles before adding the key, because the new key
  // changes both the segment and what the automatic rules give for its neighbours.
  const double a = GetValueAt(T);
  const int32_t c0 = GetKeyCount();
  int32_t c = -1;
  FindKey(T, &c, 2);
  double pvl = 0, pvr = 0, ptl = 0, ptr = 0, nvl = 0, nvr = 0, ntl = 0, ntr = 0;
  const bool inside = c > 0 && c < c0;
  if (inside) {
    GetTangents(c - 1, &pvl, &pvr, &ptl, &ptr);
    GetTangents(c, &nvl, &nvr, &ntl, &ntr);
  }
  int32_t m = -1;
  CKey* key = AddKey(T, &m);
  if (index) *index = m;
  if (!key) return nullptr;
  if (c0 > 0) key->SetValue(this, a);
  if (m <= 0 || m >= GetKeyCount() - 1 || !inside) return key;
  CKey* prev = GetKey(m - 1);
  CKey* next = GetKey(m + 1);
  // Must precede SplitSegment, which writes the new key's right handle only when its interpolation
  // is 1.
  key->SetInterpolation(this, prev->GetInterpolation());
  SplitSegment(prev, next, ptr, pvr, ntl, nvl, key);
  // The split switches the neighbours to stored handles, so the outward handles resolved earlier
  // are written back to preserve the adjoining segments.
  prev->SetTimeLeft(this, BaseTime::FromSeconds(ptl));
  prev->SetValueLeft(this, pvl);
  next->SetTimeRight(this, BaseTime::FromSeconds(ntr));
  next->SetValueRight(this, nvr);
  return key;
}

// Cuts one cubic into two that trace the same path. Each outer handle shrinks by its share of u,
// and K gets a quarter of the derivative at u, scaled likewise. For a straight one-second span
// with handles of 0.25 and -0.25 cut at u = 0.5, o is 0.25 and K's handles reach 0.125 to each
// side, a quarter of each half.
bool CCurve::SplitSegment(CKey* P, CKey* N, double dP, double mP, double dN, double mN, CKey* K) {
  if (!P || !N || !K) return false;
  const double ps = P->GetTime().ToSeconds(), ns = N->GetTime().ToSeconds();
  const double u = SolveSegmentTime(K->GetTime().ToSeconds(), ps, ns, 4 * dP, 4 * dN);
  const double B = 3 * u * u - 4 * u + 1, A = 2 * u - 3 * u * u, W = 6 * (u * u - u);
  const double o = ((ps - ns) * W + 4 * (dP * B + A * dN)) * 0.25;
  const double w = ((P->GetValue() - N->GetValue()) * W + 4 * (mP * B + A * mN)) * 0.25;
  if (P->GetInterpolation() == 1) {
    P->SetTimeRight(this, BaseTime::FromSeconds(u * dP));
    P->SetValueRight(this, u * mP);
  }
  N->SetTimeLeft(this, BaseTime::FromSeconds((1 - u) * dN));
  N->SetValueLeft(this, (1 - u) * mN);
  if (K->GetInterpolation() == 1) {
    K->SetTimeRight(this, BaseTime::FromSeconds((1 - u) * o));
    K->SetValueRight(this, (1 - u) * w);
  }
  K->SetTimeLeft(this, BaseTime::FromSeconds(-u * o));
  K->SetValueLeft(this, -u * w);
  for (CKey* k : {P, N, K}) {
    // 2 clears a bit and 1 sets it. The automatic bit has to go, or GetTangents would replace the
    // handles just stored.
    k->ChangeBit(kKeyBitAuto, 2);
    k->ChangeBit(kKeyBitUnequal, 1);
    k->ChangeBit(kKeyBitShapeKept, 1);
  }
  K->ChangeBit(kKeyBitClamp, 1);
  return true;
}

void CCurve::ApplyKeyDefaults(const KeyDefaultsA& d, int32_t index) {
  CKey* k = GetKey(index);
  if (!k) return;
  k->SetInterpolation(this, d.Interpolation());
  k->SetAutoTangentMode(this, d.AutoTangentMode());
  k->ChangeBit(38, 2);
  k->ChangeBit(39, 2);
  for (int32_t bit : {40, 41, 42, 44, 45, 39, 38, 46, 84, 85}) k->ChangeBit(bit, d.BitState(bit) ? 1 : 2);
  double vl, vr;
  BaseTime tl, tr;
  // Comes after the mode and bits are set, because the soft tangents depend on both. The result is
  // stored in the key whether or not its automatic bit is on.
  CalcSoftTangents(index, &vl, &vr, &tl, &tr);
  k->SetValueLeft(this, vl);
  k->SetValueRight(this, vr);
  k->SetTimeLeft(this, tl);
  k->SetTimeRight(this, tr);
}

}  // namespace Tessera
