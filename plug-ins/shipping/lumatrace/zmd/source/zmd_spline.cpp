// Spline values: knots and their stored form, evaluation, insertion with
// its Shell sort, presets and edits.
#include <cmath>
#include <cstring>

#include "tessera/GeData.h"
#include "tessera/HyperFile.h"
#include "tessera/Memory.h"
#include "tessera/ParamPath.h"
#include "tessera/ShellSort.h"
#include "tessera/Spline.h"
#include "zmd_customdata.h"

namespace Tessera {
namespace {

using namespace SplineIds;
constexpr double kPi = 3.14159265358979323846;
// The smallest stored knot at level 1: a bool and a vector value.
constexpr int64_t kMinKnotBytes = 2 + 25;

// Grows by half and rounds up to a multiple of 16, so repeated inserts seldom reallocate. 17 gives
// 25 and then 32; 1 gives 16, and 0 is raised to 16 as well.
int64_t GrownCapacity(int64_t n) {
  int64_t c = n * 3 / 2;
  if (c % 16) c += 16 - c % 16;
  return c == 0 ? 16 : c;
}

// A NaN on either side counts as different, so a value holding a NaN compares unequal even to its
// own copy.
bool SameFloat(double a, double b) { return !std::isnan(a) && !std::isnan(b) && a == b; }
bool SameVector(const Vector& a, const Vector& b) {
  return SameFloat(a.x, b.x) && SameFloat(a.y, b.y) && SameFloat(a.z, b.z);
}

// Both lock bits must be set; a knot with just one of them can still have its tangents edited.
bool BothTangentLocks(const CustomSplineKnot& k) { return (k.flags & kLockTangentA) && (k.flags & kLockTangentB); }

// ---------------------------------------------------------------------------
// The value type

void* Create() { return SplineValue::Alloc(); }
// Free takes its pointer by reference, which is why the void pointer goes through a typed local
// first. Only that local is nulled, not the caller's pointer.
void Release(void* p) {
  auto* v = static_cast<SplineValue*>(p);
  SplineValue::Free(v);
}
bool Copy(const void* s, void* d, TransArray*) {
  if (!s || !d) return false;
  static_cast<SplineValue*>(d)->CopyFrom(*static_cast<const SplineValue*>(s));
  return true;
}
// The result is 0 for equal and 1 for different. It gives no ordering, so it cannot drive a sort.
int32_t Differs(const void* a, const void* b) {
  return SplineValue::Compare(static_cast<const SplineValue*>(a), static_cast<const SplineValue*>(b));
}
bool Write(const void* p, HyperFile* hf) { return static_cast<const SplineValue*>(p)->Write(hf); }
bool Read(void* p, HyperFile* hf, int32_t level) { return static_cast<SplineValue*>(p)->Read(hf, level); }

}  // namespace

CustomDataType SplineCustomType() {
  return MakeCustomDataType(kTypeId, kStoredLevel, Create, Release, Copy, Differs, Write, Read);
}

// ---------------------------------------------------------------------------
// Knots

bool CustomSplineKnot::operator==(const CustomSplineKnot& o) const {
  // Tangents and interpolation are left out of the comparison. SortKnotsByX uses it to find a knot
  // again after sorting, and the id in the upper half of flags is what tells apart two knots at
  // the same position.
  return position.x == o.position.x && position.y == o.position.y && position.z == o.position.z &&
         flags == o.flags && selected == o.selected;
}

// Builds a mirrored pair of handles from a slope given in unit space, then scales them by the two
// ranges. The base length 0.05 * 5 / n shrinks as knots are added: with n = 5 and slope 2 the left
// handle is (-0.05, -0.1) before scaling and the right one (0.05, 0.1) after it has been mirrored.
// n must not be zero.
void CustomSplineKnot::SetTangentsFromSlope(CustomSplineKnot* k, int32_t interpolation, double slope, int32_t n,
                                            double xa, double xb, double ya, double yb) {
  k->interpolation = interpolation;
  const double f = 5.0 / n;
  // kVertical is a marker compared exactly, not a real slope: it stands for a handle with no x
  // part, which no finite slope could give.
  k->left = slope == kVertical ? Vector(0, -0.05 * f, 0) : Vector(-0.05 * f, -0.05 * f * slope, 0);
  k->left.x *= (xb - xa);
  k->left.y *= (yb - ya);
  k->right = Vector(-k->left.x, -k->left.y, -k->left.z);
}

// Finds a root of a*t^3 + b*t^2 + c*t + d in 0..1 by halving the interval 16 times, which leaves
// an error of at most 1/65536. It relies on a single sign change in that interval; without one the
// result just drifts to an end.
double SolveCubicByBisection(double a, double b, double c, double d) {
  double lo = 0, hi = 1, m = 0;
  for (int i = 0; i < 16; ++i) {
    m = (lo + hi) / 2;
    const double f = ((a * m + b) * m + c) * m + d;
    // d is the value at t = 0, so its sign tells which sign means the root has been passed. With d
    // < 0 a positive f lies beyond the root and the upper bound comes down.
    if (d < 0 ? f > 0 : f < 0)
      hi = m;
    else
      lo = m;
  }
  return m;
}

// Finds the t at which a segment's x(t) reaches x. p and q are the x parts of the right handle at
// x0 and the left handle at x1, each already multiplied by 4. With x0 = 0, x1 = 1, p = 1 and q =
// -1 the cubic and square terms cancel and t equals x.
double SolveBezierParameter(double x, double x0, double x1, double p, double q) {
  // Also covers a segment of zero or negative width. Past both guards x0 - x is negative, so the
  // bisection starts below zero.
  if (x <= x0 || x1 <= x0) return 0;
  if (x >= x1) return 1;
  return SolveCubicByBisection(2 * (x0 - x1) + p - q, q - 2 * p - 3 * (x0 - x1), p, x0 - x);
}

int32_t CompareKnotX(const CustomSplineKnot& a, const CustomSplineKnot& b) {
  if (a.position.x < b.position.x) return -1;
  if (b.position.x < a.position.x) return 1;
  return 0;
}

void CShellSort::Sort(CustomSplineKnot* k, int32_t (*compare)(const CustomSplineKnot&, const CustomSplineKnot&),
                      int64_t count) const {
  // Turns the three-way comparison into the "a comes before b" test that ShellSort is given:
  // compare(b, a) > 0 is false for equal knots, as a strict ordering needs.
  ShellSort(k, count, [compare](const CustomSplineKnot& a, const CustomSplineKnot& b) { return compare(b, a) > 0; });
}

// ---------------------------------------------------------------------------
// The value

SplineValue::SplineValue() : formula("sin(x * pi)") {}

SplineValue* SplineValue::Alloc() { return HeapNew<SplineValue>(); }

// Nulls the caller's pointer, so freeing the same variable twice is harmless.
void SplineValue::Free(SplineValue*& v) {
  if (!v) return;
  HeapDelete(v);
  v = nullptr;
}

// Sets the knot count, keeping existing knots and zeroing new ones. Growth allocates exactly n
// slots without slack, shrinking keeps the block, and a failed allocation leaves array and count
// as they were. Zeroed knots have id 0, so callers must hand out ids.
bool SplineValue::Resize(int64_t n) {
  if (n > capacity_) {
    auto* block = static_cast<CustomSplineKnot*>(AllocMemClear(n * int64_t(sizeof(CustomSplineKnot))));
    if (!block) return false;
    if (knots_) {
      std::memcpy(block, knots_, sizeof(CustomSplineKnot) * size_t(count_));
      FreeMem(knots_);
    }
    knots_ = block;
    capacity_ = n;
  } else if (n > count_) {
    // Slots between the old count and n may still hold knots that were removed earlier, so they
    // are cleared before they come back into use.
    std::memset(static_cast<void*>(knots_ + count_), 0, sizeof(CustomSplineKnot) * size_t(n - count_));
  }
  count_ = n;
  return true;
}

// An index outside 0..count_ appends. k must not refer to a knot inside this array, because the
// block may be freed or shifted before k is copied. On a failed allocation nothing changes.
bool SplineValue::InsertAt(int64_t index, const CustomSplineKnot& k) {
  if (index < 0 || index > count_) index = count_;
  if (count_ + 1 > capacity_) {
    // The needed size goes through GrownCapacity: the first insert into an empty value reserves 16
    // slots, the seventeenth 32.
    const int64_t grown = GrownCapacity(index == count_ ? 1 + capacity_ : 1 + count_);
    auto* block = static_cast<CustomSplineKnot*>(AllocMemClear(grown * int64_t(sizeof(CustomSplineKnot))));
    if (!block) return false;
    if (knots_) {
      std::memcpy(block, knots_, sizeof(CustomSplineKnot) * size_t(count_));
      FreeMem(knots_);
    }
    knots_ = block;
    capacity_ = grown;
  }
  // Source and target overlap, hence memmove. For an append the length is zero.
  std::memmove(static_cast<void*>(knots_ + index + 1), knots_ + index,
               sizeof(CustomSplineKnot) * size_t(count_ - index));
  knots_[index] = k;
  ++count_;
  return true;
}

void SplineValue::ReleaseKnots() {
  if (knots_) FreeMem(knots_);
  count_ = capacity_ = 0;
}

// Stores the knot with its handles forced outward: a left handle at x = 0.1 is pulled to 0, one at
// -0.1 stays. The y parts are taken as given and the array order is not touched.
bool SplineValue::ReplaceKnot(int32_t index, const CustomSplineKnot& knot) {
  CustomSplineKnot* k = KnotAt(index);
  if (!k) return false;
  *k = knot;
  k->left.x = std::fmin(k->left.x, 0);
  k->right.x = std::fmax(k->right.x, 0);
  return true;
}

// An index out of range counts as nothing to do and reports true.
bool SplineValue::RemoveKnot(int32_t index) {
  if (index < 0 || index >= count_) return true;
  if (count_ == 1) {
    ReleaseKnots();
    return true;
  }
  std::memmove(static_cast<void*>(knots_ + index), knots_ + index + 1,
               sizeof(CustomSplineKnot) * size_t(count_ - index - 1));
  --count_;
  if (index >= count_) return false;
  // The outer knots are pinned again after the gap closes. With knots at 0, 0.4 and 1, removing
  // index 0 moves the 0.4 knot to 0, so the curve still spans 0 to 1.
  knots_[0].position.x = 0;
  knots_[count_ - 1].position.x = 1.0;
  return true;
}

int32_t SplineValue::CountSelectedKnots() const {
  int32_t n = 0;
  for (int64_t i = 0; i < count_; ++i) n += knots_[i].selected ? 1 : 0;
  return n;
}

void SplineValue::SelectAllKnots() {
  for (int64_t i = 0; i < count_; ++i) knots_[i].selected = 1;
}

// Replaces the low 16 bits, which hold the knot's flags, and keeps the high 16, which hold its id.
// Index -1 addresses all knots. The new flags are combined unmasked, so they must fit in the low
// half or they would alter the id.
bool SplineValue::SetKnotFlags(int32_t index, uint32_t flags) {
  if (index == -1) {
    for (int64_t i = 0; i < count_; ++i) knots_[i].flags = (knots_[i].flags & 0xFFFF0000u) | flags;
    return true;
  }
  CustomSplineKnot* k = KnotAt(index);
  if (!k) return false;
  k->flags = (k->flags & 0xFFFF0000u) | flags;
  return true;
}

// Whole knots change place, so ids, flags and tangents travel with them. Neither index is checked.
void SplineValue::SwapKnots(int32_t i, int32_t j) {
  const CustomSplineKnot t = knots_[i];
  knots_[i] = knots_[j];
  knots_[j] = t;
}

// One more than the highest id in use: ids 1, 2 and 5 give 6, an empty value gives 1. Gaps are not
// filled, but the id of a removed top knot can be handed out again.
int32_t SplineValue::NextKnotId() const {
  int32_t top = 0;
  for (int64_t i = 0; i < count_; ++i)
    if (knots_[i].GetId() > top) top = knots_[i].GetId();
  return top + 1;
}

// Records the range without moving existing knots; it takes effect in later inserts, presets and
// edits that clamp or scale to it.
void SplineValue::SetEditRange(double x0, double x1, double xs, double y0, double y1, double ys) {
  xMin = x0;
  xMax = x1;
  xStep = xs;
  yMin = y0;
  yMax = y1;
  yStep = ys;
  rangeSet = 1;
}

bool SplineValue::GetEditRange(double* x0, double* x1, double* xs, double* y0, double* y1, double* ys) const {
  *x0 = xMin;
  *x1 = xMax;
  *xs = xStep;
  *y0 = yMin;
  *y1 = yMax;
  *ys = yStep;
  // The outputs are filled in either case; false says that the range is not marked as set. No
  // output pointer may be null.
  return rangeSet != 0;
}

void SplineValue::CopyFrom(const SplineValue& s) {
  // Copying onto itself must stop here, as the next line would free the very knots to be copied.
  if (&s == this) return;
  ReleaseKnots();
  if (s.count_ > 0) {
    // The block needs no clearing because the copy fills all of it. Its capacity is exactly the
    // source's count, whatever slack the source had.
    knots_ = static_cast<CustomSplineKnot*>(AllocMem(s.count_ * int64_t(sizeof(CustomSplineKnot))));
    if (knots_) {
      std::memcpy(static_cast<void*>(knots_), s.knots_, sizeof(CustomSplineKnot) * size_t(s.count_));
      count_ = capacity_ = s.count_;
    }
  }
  xMin = s.xMin;
  xMax = s.xMax;
  yMin = s.yMin;
  yMax = s.yMax;
  xStep = s.xStep;
  yStep = s.yStep;
  rangeSet = s.rangeSet;
  weight = s.weight;
  formula = s.formula;
  cubicMode = s.cubicMode;
  extraFlag = s.extraFlag;
  std::memcpy(range2, s.range2, sizeof range2);
  std::memcpy(options, s.options, sizeof options);
}

bool SplineValue::CopyTo(SplineValue* dest) const {
  if (!dest) return false;
  dest->CopyFrom(*this);
  return true;
}

// Returns 0 only if both values exist and agree in knots and settings; a null on either side, or
// on both, counts as different. Knots are compared by index and flags include the id, so two
// curves of the same shape with different ids differ.
int32_t SplineValue::Compare(const SplineValue* a, const SplineValue* b) {
  if (!a || !b) return 1;
  if (a->count_ != b->count_ || !SameFloat(a->weight, b->weight)) return 1;
  for (int64_t i = 0; i < a->count_; ++i) {
    const CustomSplineKnot& x = a->knots_[i];
    const CustomSplineKnot& y = b->knots_[i];
    if (!SameVector(x.position, y.position) || !SameVector(x.left, y.left) || !SameVector(x.right, y.right) ||
        x.selected != y.selected || x.flags != y.flags || x.interpolation != y.interpolation)
      return 1;
  }
  const double ra[] = {a->xMin, a->yMin, a->xMax, a->yMax, a->xStep, a->yStep};
  const double rb[] = {b->xMin, b->yMin, b->xMax, b->yMax, b->xStep, b->yStep};
  for (int i = 0; i < 6; ++i)
    if (!SameFloat(ra[i], rb[i])) return 1;
  if (a->rangeSet != b->rangeSet || a->formula != b->formula || a->cubicMode != b->cubicMode) return 1;
  for (int i = 0; i < 4; ++i)
    if (!SameFloat(a->range2[i], b->range2[i])) return 1;
  for (int i = 0; i < 3; ++i)
    if (a->options[i] != b->options[i]) return 1;
  return a->extraFlag != b->extraFlag ? 1 : 0;
}

// Writes the layout in separate passes over the knots, positions first and tangents later, because
// Read takes the fields in groups by level. Order and types must match Read exactly. xStep, yStep
// and extraFlag are not part of the stored form.
bool SplineValue::Write(HyperFile* hf) const {
  const int32_t n = static_cast<int32_t>(count_);
  if (!hf->WriteInt32(n) || !hf->WriteFloat(weight)) return false;
  for (int32_t i = 0; i < n; ++i)
    if (!hf->WriteBool(true) || !hf->WriteVector(knots_[i].position)) return false;
  // One placeholder per knot. Read skips these at level 2 and above, so leaving them out would
  // shift everything after them.
  for (int32_t i = 0; i < n; ++i)
    if (!hf->WriteInt32(0)) return false;
  if (!hf->WriteString(formula)) return false;
  for (int32_t i = 0; i < n; ++i) {
    const CustomSplineKnot& k = knots_[i];
    if (!hf->WriteBool(k.selected != 0) || !hf->WriteVector(k.left) || !hf->WriteVector(k.right) ||
        !hf->WriteInt32(static_cast<int32_t>(k.flags)) || !hf->WriteInt32(k.interpolation))
      return false;
  }
  // The leading zero is another placeholder that Read discards. range2 is stored in the order 0,
  // 2, 1, 3, and Read uses the same order.
  return hf->WriteInt32(0) && hf->WriteInt32(rangeSet) && hf->WriteFloat(xMin) && hf->WriteFloat(xMax) &&
         hf->WriteFloat(yMin) && hf->WriteFloat(yMax) && hf->WriteFloat(range2[0]) && hf->WriteFloat(range2[2]) &&
         hf->WriteFloat(range2[1]) && hf->WriteFloat(range2[3]) && hf->WriteBool(options[0]) &&
         hf->WriteBool(options[1]) && hf->WriteBool(options[2]) && hf->WriteBool(cubicMode);
}

// Reads any stored level: each check on level opens the fields that level added, and older streams
// simply end sooner. A failure returns at once, leaving the value partly filled with what was read
// before it.
bool SplineValue::Read(HyperFile* hf, int32_t level) {
  int32_t n = 0;
  if (!hf->ReadInt32(&n) || !hf->ReadFloat(&weight)) return false;
  // The count comes from the file: a negative one, or one the rest of the
  // stream cannot hold, is damage and must not size an allocation.
  if (n < 0 || (n > 0 && int64_t(n) > hf->GetRemaining() / kMinKnotBytes)) {
    // Each knot takes at least 27 bytes, so with 2700 bytes left a count of 100 passes and 101 is
    // refused.
    hf->SetError(kHyperErrFormat);
    return false;
  }
  if (level >= 1 && n > 0) {
    ReleaseKnots();
    // Resize clears the new knots, so fields that an older level does not carry start at zero.
    if (!Resize(n)) return false;
    for (int32_t i = 0; i < n; ++i) {
      bool ignored = false;
      if (!hf->ReadBool(&ignored) || !hf->ReadVector(&knots_[i].position)) return false;
    }
  }
  if (level >= 2) {
    for (int32_t i = 0; i < n; ++i) {
      int32_t ignored = 0;
      if (!hf->ReadInt32(&ignored)) return false;
    }
  }
  // These levels carry no flags, so ids are numbered here from 1 by position; the parameter
  // functions address knots by id.
  if (level < 3)
    for (int64_t i = 0; i < count_; ++i) knots_[i].flags = uint32_t(i + 1) << 16;
  if (level >= 4) {
    String f;
    if (hf->ReadString(&f)) formula = f;
  } else {
    formula = String();
  }
  if (level >= 5) {
    // The stored count: from level 1 on the array holds exactly n knots.
    for (int32_t i = 0; i < n; ++i) {
      CustomSplineKnot& k = knots_[i];
      bool sel = false;
      int32_t flags = 0;
      if (!hf->ReadBool(&sel) || !hf->ReadVector(&k.left) || !hf->ReadVector(&k.right) || !hf->ReadInt32(&flags) ||
          !hf->ReadInt32(&k.interpolation))
        return false;
      k.selected = sel ? 1 : 0;
      // Flags travel as a signed integer; the cast back restores the same 32 bits, id included.
      k.flags = static_cast<uint32_t>(flags);
    }
    int32_t ignored = 0;
    if (!hf->ReadInt32(&ignored)) return false;
  }
  if (level >= 6) {
    // The marker was a bool at levels 6 to 8 and is an integer from 9 on. Reading the wrong width
    // would misplace all the fields after it.
    if (level >= 9) {
      if (!hf->ReadInt32(&rangeSet)) return false;
    } else {
      bool b = false;
      if (!hf->ReadBool(&b)) return false;
      rangeSet = b ? 1 : 0;
    }
    if (!hf->ReadFloat(&xMin) || !hf->ReadFloat(&xMax) || !hf->ReadFloat(&yMin) || !hf->ReadFloat(&yMax) ||
        !hf->ReadFloat(&range2[0]) || !hf->ReadFloat(&range2[2]) || !hf->ReadFloat(&range2[1]) ||
        !hf->ReadFloat(&range2[3]))
      return false;
  }
  if (level >= 7)
    for (bool& o : options)
      if (!hf->ReadBool(&o)) return false;
  if (level >= 8 && !hf->ReadBool(&cubicMode)) return false;
  const int32_t version = hf->GetFileVersion();
  // This comes after the stored flag has been read and overrides it: file versions 1 to 12605 and
  // any weight below 1 switch to cubic evaluation, even if the stream says false. A version of 0
  // does not count as old.
  if ((version >= 1 && version <= 12605) || weight < 1.0) cubicMode = true;
  return true;
}

// ---------------------------------------------------------------------------
// Knot parameters

bool SplineValue::GetKnotParameter(const ParamPath& path, GeData* out, int32_t* flags) const {
  const int32_t id = path.GetLevel(0).id;
  if (id == kWeight) {
    out->SetFloat(weight);
    if (flags) *flags |= 2;
    return true;
  }
  for (int64_t i = 0; i < count_; ++i) {
    const CustomSplineKnot& k = knots_[i];
    const int32_t s = id - (kFirstKnotParam + 100 * k.GetId());
    if (s < 0 || s > 99) continue;
    const double values[] = {k.position.x, k.position.y, k.left.x, k.left.y, k.right.x, k.right.y};
    if (s > 5) continue;
    out->SetFloat(values[s]);
    if (flags) *flags |= 2;
  }
  return true;
}

// Uses the same id scheme as GetKnotParameter, with further slots: 6 breaks or joins the tangents,
// 7 sets the interpolation and 8 to 11 set the locks. flags may be null.
bool SplineValue::SetKnotParameter(const ParamPath& path, const GeData& value, int32_t* flags) {
  const int32_t id = path.GetLevel(0).id;
  auto handled = [flags] {
    if (flags) *flags |= 2;
  };
  if (id == kWeight) {
    const double w = value.GetFloat();
    weight = w < 0 ? 0 : w > 1 ? 1 : w;
    handled();
    return true;
  }
  // The end knots are found by x rather than by index, before any edit, so the tangent rule below
  // does not depend on the array order.
  int64_t leftmost = -1, rightmost = -1;
  for (int64_t i = 0; i < count_; ++i) {
    if (leftmost < 0 || knots_[i].position.x < knots_[leftmost].position.x) leftmost = i;
    if (rightmost < 0 || knots_[i].position.x > knots_[rightmost].position.x) rightmost = i;
  }
  bool any = false;
  for (int64_t i = 0; i < count_; ++i) {
    CustomSplineKnot& k = knots_[i];
    const int32_t s = id - (kFirstKnotParam + 100 * k.GetId());
    if (s < 0 || s > 99) continue;
    switch (s) {
      case 0:
        if (!(k.flags & kLockX)) k.position.x = value.GetFloat();
        any = true;
        break;
      case 1:
        if (!(k.flags & kLockY)) {
          k.position.y = value.GetFloat();
          any = true;
        }
        break;
      case 2:
      case 3:
      case 4:
      case 5: {
        if (BothTangentLocks(k)) break;
        const bool isLeft = s <= 3, isX = s == 2 || s == 4;
        Vector& t = isLeft ? k.left : k.right;
        Vector& o = isLeft ? k.right : k.left;
        (isX ? t.x : t.y) = value.GetFloat();
        // On a broken knot only the edited handle moves, and it no longer counts as a split
        // result. Otherwise the opposite handle is mirrored: setting left.y to -0.2 makes right.y
        // 0.2. The outer handles of the two end knots are the exception; they lie outside the
        // curve and do not pull the inner one along.
        if (k.flags & kBroken) {
          k.flags &= ~kSplitTangents;
        } else if (!(isLeft && i == leftmost) && !(!isLeft && i == rightmost)) {
          (isX ? o.x : o.y) = -value.GetFloat();
        }
        any = true;
        break;
      }
      case 6:
        if (value.GetIntValue() != 0) {
          k.flags |= kBroken;
        } else {
          // Joining takes the left handle as the reference and overwrites the right one with its
          // mirror image.
          k.flags &= ~kBroken;
          k.right.x = -k.left.x;
          k.right.y = -k.left.y;
        }
        any = true;
        break;
      case 7:
        k.interpolation = value.GetIntValue();
        any = true;
        break;
      case 8:
      case 9:
      case 10:
      case 11: {
        const uint32_t bit = s == 8 ? kLockX : s == 9 ? kLockY : s == 10 ? kLockTangentA : kLockTangentB;
        if (value.GetIntValue() != 0)
          k.flags |= bit;
        else
          k.flags &= ~bit;
        any = true;
        break;
      }
      default:
        break;
    }
  }
  // Sorting waits until the loop is done, since it reorders the array being walked. No knot index
  // has to be followed here, hence the -1.
  if (any) {
    handled();
    int32_t none = -1;
    SortKnotsByX(&none);
  }
  return true;
}

// ---------------------------------------------------------------------------
// Evaluation

Vector SplineValue::Evaluate(double x, bool slope) const {
  if (count_ == 0) return Vector(x, 0, 0);
  const CustomSplineKnot& first = knots_[0];
  const CustomSplineKnot& last = knots_[count_ - 1];
  if (x < first.position.x) return slope ? Vector(0, 0, 0) : first.position;
  if (x >= last.position.x) return slope ? Vector(0, 0, 0) : last.position;
  int64_t i = -1;
  for (int64_t k = 0; k + 1 < count_; ++k)
    if (knots_[k].position.x <= x && x < knots_[k + 1].position.x) {
      i = k;
      break;
    }
  // With sorted knots a segment is always found for an ordinary number; an x of NaN fails every
  // comparison and ends here.
  if (i < 0) return first.position;
  // Beyond its end knots a cubic curve answers as every other curve does (a
  // zero slope, the end knot's position): the end tests above come first in
  // every mode. The cubic form's own end answer, a slope of -0.1, is reached
  // only at the first knot itself.
  if (cubicMode) return EvaluateCubic(x, slope);
  const CustomSplineKnot& a = knots_[i];
  const CustomSplineKnot& b = knots_[i + 1];
  // Interpolation belongs to the left knot of a segment: 2 is cubic, 0 uses the tangents and other
  // values are linear.
  if (a.interpolation == 2) return EvaluateCubic(x, slope);
  const double x0 = a.position.x, x1 = b.position.x, y0 = a.position.y, y1 = b.position.y;
  if (a.interpolation != 0) {
    // Linear segments answer their value for a slope request too.
    const double y = x0 == x1 ? y0 : y0 + (x - x0) / (x1 - x0) * (y1 - y0);
    return Vector(x, y, 0);
  }
  // Works on copies, so fitting the handles to the segment never changes the stored tangents.
  Vector r = a.right, l = b.left;
  const double span = x1 - x0;
  if (l.x > span) l = l * (span / l.x);
  // Limits the combined x reach of both handles to the segment's width. Whole vectors are scaled,
  // so directions stay. With span 1, r.x = 3 and l.x = -1, r is first cut to 1, then f = 1/2
  // brings both to 0.5 and -0.5.
  if (r.x - l.x > span) {
    if (r.x > span) r = r * (span / r.x);
    const double f = span / (r.x - l.x);
    r = r * f;
    l = l * f;
  }
  // The curve is in Hermite form with end tangents of four times the handles, so the same factor 4
  // must appear here, in the value and in the slope. x(t) is solved for t first because the curve
  // is not a direct function of x.
  const double t = SolveBezierParameter(x, x0, x1, 4 * r.x, 4 * l.x);
  const double t2 = t * t, t3 = t2 * t;
  if (!slope) {
    const double y = (2 * t3 - 3 * t2 + 1) * y0 + (3 * t2 - 2 * t3) * y1 + 4 * ((t3 - 2 * t2 + t) * r.y - (t3 - t2) * l.y);
    return Vector(x, y, 0);
  }
  // The slope is dy/dt over dx/dt. At t = 0 it reduces to r.y / r.x, the direction of the right
  // handle; where dx is zero the answer is 0 instead of a division.
  const double dx = 4 * ((3 * t2 - 4 * t + 1) * r.x - (3 * t2 - 2 * t) * l.x) + 6 * (t2 - t) * (x0 - x1);
  const double dy = 4 * ((3 * t2 - 4 * t + 1) * r.y - (3 * t2 - 2 * t) * l.y) + 6 * (t2 - t) * (y0 - y1);
  return dx == 0 ? Vector(x, 0, 0) : Vector(x, dy / dx, 0);
}

// Runs a Catmull-Rom curve through the heights of four neighbouring knots and ignores their
// tangents. x only selects the segment and a linear t inside it. It locates the segment itself, so
// Evaluate can hand over x unchanged.
Vector SplineValue::EvaluateCubic(double x, bool slope) const {
  if (count_ == 0) return Vector(x, 0, 0);
  const int64_t n = count_;
  if (x <= knots_[0].position.x) return slope ? Vector(-0.1, 0, 0) : knots_[0].position;
  if (x >= knots_[n - 1].position.x) return slope ? Vector(-0.1, 0, 0) : knots_[n - 1].position;
  int64_t lo = 0, hi = n - 2, mid = -1;
  for (;;) {
    // Taken before the bounds move, this allows one more test once a single segment is left and
    // then ends the loop, even if that test fails.
    const bool lastPass = lo >= hi;
    const int64_t m = (lo + hi) / 2;
    if (knots_[m].position.x > x)
      hi = m;
    else if (x > knots_[m + 1].position.x)
      lo = m + 1;
    else {
      mid = m;
      break;
    }
    if (lastPass) break;
  }
  if (mid < 0) return Vector(x, 0, 0);
  const Vector& p1 = knots_[mid].position;
  const Vector& p2 = knots_[mid + 1].position;
  // At either end the missing neighbour is replaced by the end knot itself. With just two knots at
  // heights 0 and 1 this gives A = -1, B = 1.5, C = 0.5, D = 0, and so 0.5 at t = 0.5.
  const Vector& p0 = mid > 0 ? knots_[mid - 1].position : p1;
  const Vector& p3 = mid + 2 < n ? knots_[mid + 2].position : p2;
  double t;
  if (p1.x == p2.x) {
    t = p1.x > x ? 0 : 1;
  } else {
    t = (x - p1.x) / (p2.x - p1.x);
    t = t < 0 ? 0 : t > 1 ? 1 : t;
  }
  // The coefficients make the curve pass through p1 at t = 0 and p2 at t = 1, so adjoining
  // segments meet at their shared knot.
  const double A = -0.5 * p0.y + 1.5 * p1.y - 1.5 * p2.y + 0.5 * p3.y;
  const double B = p0.y - 2.5 * p1.y + 2 * p2.y - 0.5 * p3.y;
  const double C = 0.5 * (p2.y - p0.y), D = p1.y;
  if (slope) return Vector(x, (3 * A * t + 2 * B) * t + C, 0);
  return Vector(x, ((A * t + B) * t + C) * t + D, 0);
}

// Adds a knot with a fresh id at a point clamped to the edit range and returns its index. Its
// tangents follow the existing curve's slope, and with kInsertSplit the neighbours' tangents are
// adjusted too.
int32_t SplineValue::InsertKnotAt(double x, double y, int32_t flags) {
  x = x < xMin ? xMin : std::fmin(xMax, x);
  y = y < yMin ? yMin : std::fmin(yMax, y);
  CustomSplineKnot k;
  k.position = Vector(x, y, 0);
  k.flags = (uint32_t(NextKnotId()) << 16) | (uint32_t(flags) & 0xFFFF);
  // Must be read before the insertion, since the new knot changes the curve it is measured on.
  const double s = Evaluate(x, true).y;
  if (count_ == 0) {
    CustomSplineKnot::SetTangentsFromSlope(&k, 0, s, 1, xMin, xMax, xMin, xMax);
    InsertAt(0, k);
    return 0;
  }
  int64_t at = count_;
  // Stops at the first knot strictly to the right, so a new knot goes behind existing ones at the
  // same x and the order is kept.
  for (int64_t i = 0; i < count_; ++i)
    if (knots_[i].position.x > x) {
      at = i;
      break;
    }
  // Picks the left neighbour, whose interpolation governs the segment being divided: index 3 takes
  // from knot 2, while index 0 has none and takes from knot 0.
  const int64_t from = at == count_ ? (count_ - 1 > 0 ? count_ - 1 : 0) : (at - 1 > 0 ? at - 1 : 0);
  CustomSplineKnot::SetTangentsFromSlope(&k, knots_[from].interpolation, s, int32_t(count_ + 1), xMin, xMax, xMin,
                                         xMax);
  const bool inserted = InsertAt(at, k);
  const int32_t index = static_cast<int32_t>(at);
  // Without the new knot in place there is nothing to split at: the knot now
  // at that index is an old one, whose tangents stay as they were.
  if (inserted && (flags & kInsertSplit) && index > 0 && index < count_ - 1) {
    const double yy = Evaluate(knots_[index].position.x, false).y;
    SplitTangents(&knots_[index], index - 1, index + 1, yy);
  }
  return index;
}

// Splits the segment from P to N at K. Each part covers only a share of t, so tangents shrink with
// it: P's right handle by t, N's left by 1 - t. All three knots must exist, and nothing is changed
// otherwise.
bool SplineValue::SplitTangents(CustomSplineKnot* K, int32_t a, int32_t b, double y) {
  CustomSplineKnot* P = KnotAt(a);
  CustomSplineKnot* N = KnotAt(b);
  if (!K || !P || !N) return false;
  // Copies, because both handles are overwritten before T is computed from their old values.
  const Vector R = P->right, L = N->left;
  const double t = SolveBezierParameter(K->position.x, P->position.x, N->position.x, 4 * R.x, 4 * L.x);
  P->right = R * t;
  N->left = L * (1 - t);
  const double w = 3 * t * t - 4 * t + 1, v = 2 * t - 3 * t * t, A = 6 * (t * t - t);
  // T is the derivative of the old segment at t, divided by 4 to turn it back into handle length.
  // K's handles share its direction; at t = 0.25 they are -0.25 T and 0.75 T.
  const Vector T = (R * (4 * w) + L * (4 * v) + (P->position - N->position) * A) * 0.25;
  K->left = T * (-t);
  K->right = T * (1 - t);
  K->position.y = y;
  K->flags |= kSplitTangents;
  // Only at t = 0.5 are the two handles exact mirror images. Otherwise the knot is marked broken,
  // so that a later edit of one handle does not overwrite the other's length.
  if (t != 0.5) K->flags |= kBroken;
  return true;
}

// Sorts by x and, if index points to a valid knot, updates it to that knot's new place. A copy is
// kept because sorting moves the contents; it is found again through operator==. A null or
// out-of-range index just sorts.
void SplineValue::SortKnotsByX(int32_t* index) {
  if (count_ < 3) return;
  const bool valid = index && *index >= 0 && *index < count_;
  CustomSplineKnot kept;
  if (valid) kept = knots_[*index];
  CShellSort().Sort(knots_, CompareKnotX, count_);
  if (!valid) return;
  for (int64_t i = 0; i < count_; ++i)
    if (knots_[i] == kept) {
      *index = static_cast<int32_t>(i);
      return;
    }
}

// ---------------------------------------------------------------------------
// Presets and edits

bool SplineValue::ResetKnots(int32_t count) {
  if (count == 1) count = 2;
  if (count <= 0) return true;
  ReleaseKnots();
  if (!Resize(count)) return false;
  for (int32_t i = 0; i < count; ++i) knots_[i].flags = uint32_t(i + 1) << 16;
  return true;
}

// Lays knots evenly over the edit range on one of eight shapes. With a count of zero or less
// ResetKnots keeps the old knots, and these are reshaped instead, which is how the single-knot
// case below can arise.
bool SplineValue::Preset(int32_t count, int32_t kind) {
  if (!ResetKnots(count)) return false;
  const int64_t c = count_;
  if (c == 0) return true;
  if (c == 1) {
    knots_[0].position = Vector(0, kind >= 5 ? 1 : 0, 0);
    return true;
  }
  const double dx = xMax - xMin, dy = yMax - yMin;
  for (int64_t i = 0; i < c; ++i) {
    // u runs from 0 to 1, g is the height and s the slope at u, all before scaling to the range.
    // For five knots and kind 2 the middle one has u = 0.5, g = 0.25 and s = 1.
    const double u = double(i) / double(c - 1);
    double g = u, s = 0;
    int32_t interp = 0;
    switch (kind) {
      case 0:
      case 1:
        s = dx == 0 ? 1 : dy / dx;
        // The kind doubles as the interpolation here: 0 gives a line drawn with tangents, 1 true
        // linear segments.
        interp = kind;
        break;
      case 2: g = u * u; s = 2 * u; break;
      case 3: g = u * u * u; s = 3 * u * u; break;
      // The root's slope is infinite at u = 0, so the first knot gets the vertical marker instead
      // of a division by zero.
      case 4: g = std::sqrt(u); s = i == 0 ? kVertical : 0.5 / std::sqrt(u); break;
      case 5: g = 1 - u * u; s = -2 * u; break;
      case 6: g = 0.5 + 0.5 * std::sin(2 * kPi * u); s = kPi * std::cos(2 * kPi * u); break;
      case 7: g = std::fabs(std::cos(kPi * u)); s = u < 0.5 ? -kPi * std::sin(kPi * u) : kPi * std::sin(kPi * u); break;
    }
    CustomSplineKnot& k = knots_[i];
    CustomSplineKnot::SetTangentsFromSlope(&k, interp, s, int32_t(c), xMin, xMax, yMin, yMax);
    // Only an odd count puts a knot exactly at u = 0.5, where the height is 0 and the slope jumps
    // from -pi to pi. One mirrored slope cannot describe that, so the handles are replaced; with
    // five knots this is index 2.
    if (kind == 7 && (c % 2) == 1 && i == c / 2) {
      // The cusp of the bounce: both handles rise from it.
      const double rise = 0.05 * kPi * std::sin(kPi * u) * dy;
      k.interpolation = 0;
      k.left = Vector(-0.05 * dx, rise, 0);
      k.right = Vector(0.05 * dx, rise, 0);
    }
    k.position = Vector(xMin + u * dx, yMin + g * dy, 0);
  }
  return true;
}

bool SplineValue::MakeLinear(int32_t count) { return Preset(count, 0); }
bool SplineValue::MakeLinearSegments(int32_t count) { return Preset(count, 1); }
bool SplineValue::MakeSquare(int32_t count) { return Preset(count, 2); }
bool SplineValue::MakeCube(int32_t count) { return Preset(count, 3); }
bool SplineValue::MakeRoot(int32_t count) { return Preset(count, 4); }
bool SplineValue::MakeInverseSquare(int32_t count) { return Preset(count, 5); }
bool SplineValue::MakeSine(int32_t count) { return Preset(count, 6); }
bool SplineValue::MakeBounce(int32_t count) { return Preset(count, 7); }

void SplineValue::MirrorHorizontally() {
  for (int64_t i = 0; i < count_; ++i) {
    CustomSplineKnot& k = knots_[i];
    // The last knot is rewritten only in the final pass, so every knot is measured against its
    // original x. Knots at 0, 0.25 and 1 become 1, 0.75 and 0.
    double x = knots_[count_ - 1].position.x - k.position.x;
    k.position.x = xMin > x ? xMin : std::fmin(xMax, x);
    // Mirroring turns the left handle into the right one with its x reversed: left (-0.1, 0.2)
    // becomes right (0.1, 0.2).
    const Vector l = k.left;
    k.left = k.right;
    k.right = l;
    k.left.x = -k.left.x;
    k.right.x = -k.right.x;
  }
  // The mirrored positions now descend, so the array is reversed to restore the ascending x that
  // Evaluate needs.
  for (int64_t i = 0, j = count_ - 1; i < j; ++i, --j) SwapKnots(int32_t(i), int32_t(j));
}

// Mirrors about the middle of the knots' own height range, not the edit range. With heights from
// 0.2 to 0.8, a knot at 0.3 goes to 0.7. The extremes are found in a pass of their own because
// they must not shift while knots are rewritten.
void SplineValue::MirrorVertically() {
  if (count_ == 0) return;
  double top = knots_[0].position.y, bottom = top;
  for (int64_t i = 1; i < count_; ++i) {
    top = std::fmax(top, knots_[i].position.y);
    bottom = std::fmin(bottom, knots_[i].position.y);
  }
  for (int64_t i = 0; i < count_; ++i) {
    knots_[i].position.y = top + bottom - knots_[i].position.y;
    knots_[i].left.y = -knots_[i].left.y;
    knots_[i].right.y = -knots_[i].right.y;
  }
}

// Uses the top of the edit range, not the highest knot. The handles keep their x lengths and only
// become horizontal.
void SplineValue::FlattenToTop() {
  for (int64_t i = 0; i < count_; ++i) {
    knots_[i].position.y = yMax;
    knots_[i].left.y = knots_[i].right.y = 0;
  }
}

void SplineValue::FlattenToBottom() {
  for (int64_t i = 0; i < count_; ++i) {
    knots_[i].position.y = yMin;
    knots_[i].left.y = knots_[i].right.y = 0;
  }
}

// Two tangent locks protect a knot even when all knots are addressed.
bool SplineValue::Chosen(const CustomSplineKnot& k, bool all) const {
  return (all || k.selected) && !BothTangentLocks(k);
}

// Clearing y makes the handles horizontal, clearing x makes them vertical. Interpolation and the
// broken flag stay as they are.
bool SplineValue::ZeroTangentComponent(bool yComponent, bool all) {
  for (int64_t i = 0; i < count_; ++i) {
    CustomSplineKnot& k = knots_[i];
    if (!Chosen(k, all)) continue;
    if (yComponent)
      k.left.y = k.right.y = 0;
    else
      k.left.x = k.right.x = 0;
  }
  return true;
}

bool SplineValue::SetTangentMode(int32_t mode, bool all) {
  for (int64_t i = 0; i < count_; ++i) {
    CustomSplineKnot& k = knots_[i];
    if (!Chosen(k, all)) continue;
    // Has to be noted before interpolation is reset. It is true for a knot that did not use its
    // tangents until now, whose opposite handle modes 1 and 2 therefore clear instead of bringing
    // it into play.
    const bool wasCurved = k.interpolation != 0;
    // Applies to each chosen knot in every mode, even an unknown one, because tangents only shape
    // a segment whose interpolation is 0.
    k.interpolation = 0;
    switch (mode) {
      case 1:
        k.flags |= kBroken;
        k.left.y = 0;
        if (wasCurved) k.right.x = k.right.y = 0;
        break;
      case 2:
        k.flags |= kBroken;
        k.right.y = 0;
        if (wasCurved) k.left.x = k.left.y = 0;
        break;
      case 3: k.left.y = k.right.y = 0; break;
      case 4: k.left = k.right = Vector(0, 0, 0); break;
      // Here the right handle is the reference, the reverse of joining a knot through slot 6 of
      // SetKnotParameter.
      case 5: k.left = Vector(-k.right.x, -k.right.y, -k.right.z); break;
      default: break;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// The same as plain functions

bool ResetKnots(SplineValue* spline, int32_t count) { return spline && spline->ResetKnots(count); }
bool MakeLinear(SplineValue* spline, int32_t count) { return spline && spline->MakeLinear(count); }
bool MakeLinearSegments(SplineValue* spline, int32_t count) { return spline && spline->MakeLinearSegments(count); }
bool MakeSquare(SplineValue* spline, int32_t count) { return spline && spline->MakeSquare(count); }
bool MakeCube(SplineValue* spline, int32_t count) { return spline && spline->MakeCube(count); }
bool MakeRoot(SplineValue* spline, int32_t count) { return spline && spline->MakeRoot(count); }
bool MakeInverseSquare(SplineValue* spline, int32_t count) { return spline && spline->MakeInverseSquare(count); }
bool MakeSine(SplineValue* spline, int32_t count) { return spline && spline->MakeSine(count); }
bool MakeBounce(SplineValue* spline, int32_t count) { return spline && spline->MakeBounce(count); }

// The void forms do nothing for a null spline and give no sign of it.
void MirrorHorizontally(SplineValue* spline) {
  if (spline) spline->MirrorHorizontally();
}

void MirrorVertically(SplineValue* spline) {
  if (spline) spline->MirrorVertically();
}

void FlattenToTop(SplineValue* spline) {
  if (spline) spline->FlattenToTop();
}

void FlattenToBottom(SplineValue* spline) {
  if (spline) spline->FlattenToBottom();
}

bool ZeroTangentComponent(SplineValue* spline, bool yComponent, bool all) {
  return spline && spline->ZeroTangentComponent(yComponent, all);
}

bool SetTangentMode(SplineValue* spline, int32_t mode, bool all) { return spline && spline->SetTangentMode(mode, all); }

}  // namespace Tessera
