// The real-number array and the range value.
#include "tessera/RangeData.h"

#include <algorithm>
#include <cstring>

#include "tessera/HyperFile.h"
#include "tessera/OwnedBlock.h"
#include "zmd_customdata.h"

namespace Tessera {

namespace {

// Appending grows the capacity as the record arrays grow.
template <typename T>
bool AppendGrowing(CDynArray<T>& array, const T& value) {
  // Grow takes the extra entries beyond the current count, so the target capacity is turned into a
  // difference before the call.
  if (array.GetCount() >= array.GetCapacity()) {
    const int64_t target = RecordGrowthCapacity(array.GetCapacity());
    if (!array.Grow(int32_t(target - array.GetCount()), 0, true)) return false;
  }
  return array.Append(value, 1, true);
}

// An explicit resize asks for exactly the count; new entries are zero.
template <typename T>
bool ResizeExact(CDynArray<T>& array, int32_t n) {
  // Storage grows before the count changes, so a failed Grow leaves the count as it was. Going
  // from 2 to 4 entries zeroes slots 2 and 3; shrinking writes nothing.
  if (n < 0) return false;
  const int32_t old = array.GetCount();
  if (n > array.GetCapacity() && !array.Grow(n - old, 0, true)) return false;
  array.SetCount(n);
  for (int32_t i = old; i < n; ++i) *array.GetSlot(i) = T{};
  return true;
}

template <typename T>
void RemoveAt(CDynArray<T>& array, int32_t index) {
  const int32_t n = array.GetCount();
  if (index < 0 || index >= n) return;
  for (int32_t i = index; i + 1 < n; ++i) *array.GetSlot(i) = array.Get(i + 1);
  array.SetCount(n - 1);
}

template <typename T>
bool InsertAt(CDynArray<T>& array, int32_t index, const T& value) {
  if (index < 0 || index > array.GetCount()) return false;
  if (!AppendGrowing(array, value)) return false;
  // The append above only makes room. Shifting runs from the end so no entry is overwritten before
  // it is moved: x put at 1 in a, b, c gives a, x, b, c.
  for (int32_t i = array.GetCount() - 1; i > index; --i) *array.GetSlot(i) = array.Get(i - 1);
  *array.GetSlot(index) = value;
  return true;
}

// A copy whose capacity equals the count.
template <typename T>
bool CopyExact(const CDynArray<T>& source, CDynArray<T>& destination) {
  destination.Free();
  if (!ResizeExact(destination, source.GetCount())) return false;
  for (int32_t i = 0; i < source.GetCount(); ++i) *destination.GetSlot(i) = source.Get(i);
  return true;
}

}  // namespace

// ---- real-number array ----

RealArrayData* RealArrayCreate() { return HeapNew<RealArrayData>(); }

// Takes the pointer by value, so the caller must drop its own copy; the overload below passes on
// the caller's variable instead.
void RealArrayFree(RealArrayData* array) { HeapDelete(array); }
void RealArrayFree(RealArrayData** array) {
  if (array) HeapDelete(*array);
}

bool RealArrayCopy(const RealArrayData* source, RealArrayData* destination) {
  if (!source || !destination) return false;
  destination->Free();
  const int32_t n = source->GetCount();
  if (n != 0) {
    if (!destination->Grow(n, 0, true)) return false;
    destination->SetCount(n);
    std::memcpy(destination->GetSlot(0), const_cast<RealArrayData*>(source)->GetSlot(0), sizeof(double) * size_t(n));
  }
  return true;
}

// Compares addresses, not numbers: two separate arrays with equal contents count as different.
bool RealArrayDiffers(const RealArrayData* a, const RealArrayData* b) { return a != b; }

bool RealArrayWrite(const RealArrayData* array, HyperFile* hf) {
  const int32_t n = array->GetCount();
  if (!hf->WriteInt32(n)) return false;
  const double* data = n > 0 ? const_cast<RealArrayData*>(array)->GetSlot(0) : nullptr;
  return hf->WriteArray(data, kArrayFloat64, sizeof(double), n);
}

bool RealArrayRead(RealArrayData* array, HyperFile* hf, int32_t level) {
  array->SetCount(0);
  if (level != 1) return true;
  int32_t n = 0;
  if (!hf->ReadInt32(&n) || n < 0) return false;
  // A count the rest of the stream cannot hold is refused before anything
  // is allocated for it.
  if (int64_t(n) * int64_t(sizeof(double)) > hf->GetRemaining()) return false;
  if (n > 0 && array->GetCapacity() < n) {
    array->Free();
    if (!array->Grow(n, 0, false)) return false;
  }
  array->SetCount(n);
  return hf->ReadArray(n > 0 ? array->GetSlot(0) : nullptr, kArrayFloat64, sizeof(double), n);
}

// ---- range value ----

bool RangeData::Init() {
  Reset(false);
  // Reset returns nothing, so the single colour shows whether it worked: one range has no knots
  // and one colour.
  return colors_.GetCount() == 1;
}

// Leaves no knots and no colours while per-range mode is on, so the one remaining range has no
// stored colour until the arrays are filled again.
void RangeData::Clear() {
  selectedRange_ = -1;
  selectedKnot_ = -1;
  value_ = 0;
  knots_.Free();
  colors_.Free();
  perRangeColors_ = true;
  autoColors_ = true;
}

void RangeData::Reset(bool keepEmpty) {
  Clear();
  if (!keepEmpty) SetRangeCount(1);
}

// Seeding with the index gives range i the same colour on each run, however many ranges there are.
// SetPerRangeColors first makes the colour count equal the range count.
bool RangeData::Regenerate() {
  if (!SetPerRangeColors(true)) return false;
  Random random;
  for (int32_t i = 0; i < colors_.GetCount(); ++i) {
    random.SetSeed(i);
    const double first = random.Get01();
    const double second = random.Get01();
    const double third = random.Get01();
    *colors_.GetSlot(i) = Vector(third, second, first);
  }
  return true;
}

bool RangeData::SetRangeCount(int32_t count) {
  if (count < 1) return false;
  const int32_t ranges = GetRangeCount();
  if (perRangeColors_) {
    if (!ResizeExact(colors_, count)) return false;
    // With an unchanged count the method returns before its last line, so automatic colours are
    // renewed here. Otherwise Regenerate has to wait for the knots, because it sizes the colours
    // from them.
    if (autoColors_ && count == ranges && !Regenerate()) return false;
  } else {
    const bool wasEmpty = colors_.GetCount() == 0;
    if (!ResizeExact(colors_, 1)) return false;
    if (wasEmpty) *colors_.GetSlot(0) = DefaultBaseColor();
  }
  if (count == ranges) return true;
  if (!ResizeExact(knots_, count - 1)) return false;
  // A changed count replaces the old knots with evenly spaced ones: 4 ranges give 0.25, 0.5 and
  // 0.75.
  const double step = 1.0 / count;
  double knot = 0;
  for (int32_t i = 0; i < count - 1; ++i) {
    knot += step;
    *knots_.GetSlot(i) = knot;
  }
  return !autoColors_ || Regenerate();
}

int32_t RangeData::FindKnot(double x) const {
  for (int32_t i = 0; i < knots_.GetCount(); ++i)
    if (knots_.Get(i) == x) return i;
  return -1;
}

bool RangeData::AddKnot(double x) {
  if (!AppendGrowing(knots_, std::clamp(x, 0.0, 1.0))) return false;
  double* first = knots_.GetSlot(0);
  std::sort(first, first + knots_.GetCount());
  // The search finds the new knot by exact value after sorting. Adding 0.5 to 0.25 and 0.75 gives
  // index 1, and the new colour goes in there.
  const int32_t at = FindKnot(x);
  if (!perRangeColors_) return true;
  // A clamped knot is not found again: it stays, without a colour.
  if (!InsertAt(colors_, at, Vector())) return false;
  return !autoColors_ || Regenerate();
}

void RangeData::RemoveKnot(int32_t index) {
  if (index < 0 || index >= knots_.GetCount()) return;
  RemoveAt(knots_, index);
  if (!perRangeColors_) return;
  // The range above the knot passes its colour to the merged one: with knots 0.25, 0.5 and colours
  // A, B, C, removing knot 0 leaves 0.5 and B, C.
  RemoveAt(colors_, index);
  if (autoColors_) Regenerate();
}

// Ranges include their start and exclude their end, and the last has no upper limit. With knots
// 0.25 and 0.5, x = 0.25 gives 1 and 0.9 gives 2; values below 0 give 0.
int32_t RangeData::FindRange(double x) const {
  const int32_t n = knots_.GetCount();
  if (n == 0) return 0;
  for (int32_t i = 0; i < n; ++i) {
    const double low = i == 0 ? 0.0 : knots_.Get(i - 1);
    if (low <= x && x < knots_.Get(i)) return i;
  }
  return x >= knots_.Get(n - 1) ? n : 0;
}

// Without knots the index is ignored and the range is 0 to 1. Otherwise an index outside 0 to n
// gives 0 for both ends, and the outer ranges end at 0 and 1.
void RangeData::GetRange(int32_t index, double* start, double* end) const {
  const int32_t n = knots_.GetCount();
  if (n == 0) {
    *start = 0;
    *end = 1.0;
    return;
  }
  if (index < 0 || index > n) {
    *start = *end = 0;
    return;
  }
  *start = index == 0 ? 0.0 : knots_.Get(index - 1);
  *end = index == n ? 1.0 : knots_.Get(index);
}

Vector RangeData::GetRangeColor(int32_t index) const {
  if (perRangeColors_) return index >= 0 && index < colors_.GetCount() ? colors_.Get(index) : Vector();
  if (colors_.GetCount() == 0) return Vector();
  const Vector base = colors_.Get(0);
  // The base colour darkens evenly without reaching black inside the ranges: with 4 of them the
  // factors are 1, 0.75, 0.5 and 0.25.
  const double f = 1.0 - double(index) / double(GetRangeCount());
  return Vector(base.x * f, base.y * f, base.z * f);
}

void RangeData::SetRangeColor(int32_t index, const Vector& color) {
  if (perRangeColors_) {
    if (autoColors_ || index < 0) return;
    if (index >= colors_.GetCount() && !ResizeExact(colors_, index + 1)) return;
    *colors_.GetSlot(index) = color;
    return;
  }
  if (colors_.GetCount() == 0 && !ResizeExact(colors_, 1)) return;
  *colors_.GetSlot(0) = color;
}

bool RangeData::SetPerRangeColors(bool on) {
  if (!on) {
    // Automatic colours need per-range mode, so both go off together. The first colour stays as
    // the base.
    autoColors_ = false;
    if (colors_.GetCount() > 1) colors_.SetCount(1);
    perRangeColors_ = false;
    return true;
  }
  // Each range keeps the colour it shows now: a base colour becomes a
  // darkening ramp.
  CDynArray<Vector> ramp;
  if (!ResizeExact(ramp, GetRangeCount())) return false;
  // GetRangeColor still reads the old colours and mode here, so the ramp is built apart, and the
  // swap and the flag come after the loop.
  for (int32_t i = 0; i < ramp.GetCount(); ++i) *ramp.GetSlot(i) = GetRangeColor(i);
  colors_.Swap(ramp);
  perRangeColors_ = true;
  return true;
}

// Turns per-range mode on even when the argument is false; the colours shown then stay and can be
// edited.
bool RangeData::SetAutoColors(bool on) {
  if (!SetPerRangeColors(true)) return false;
  autoColors_ = on;
  return !on || Regenerate();
}

// An unset or outdated selection reads as 0 while the field keeps its value, so 0 does not prove
// that anything is selected. GetSelectedKnot does the same, even without knots.
int64_t RangeData::GetSelectedRange() const {
  return selectedRange_ < 0 || selectedRange_ > knots_.GetCount() ? 0 : selectedRange_;
}

int64_t RangeData::GetSelectedKnot() const {
  return selectedKnot_ < 0 || selectedKnot_ > int64_t(knots_.GetCount()) - 1 ? 0 : selectedKnot_;
}

// Copies the stored colours without Regenerate. The destination is cleared first, so it must not
// be this object.
bool RangeData::CopyTo(RangeData* destination) const {
  if (!destination) return false;
  destination->Reset(true);
  destination->selectedRange_ = selectedRange_;
  destination->selectedKnot_ = selectedKnot_;
  destination->value_ = value_;
  if (!CopyExact(knots_, destination->knots_)) return false;
  destination->perRangeColors_ = perRangeColors_;
  if (!CopyExact(colors_, destination->colors_)) return false;
  destination->autoColors_ = autoColors_;
  return true;
}

bool RangeData::Differs(const RangeData& other) const {
  if (value_ != other.value_ || GetSelectedRange() != other.GetSelectedRange() ||
      GetSelectedKnot() != other.GetSelectedKnot() || knots_.GetCount() != other.knots_.GetCount() ||
      perRangeColors_ != other.perRangeColors_ || autoColors_ != other.autoColors_)
    return true;
  for (int32_t i = 0; i < knots_.GetCount(); ++i)
    if (knots_.Get(i) != other.knots_.Get(i)) return true;
  // There is one range more than knots, so the loop includes last. With a base colour, range 0 is
  // enough, because its factor is 1.
  const int32_t last = perRangeColors_ ? knots_.GetCount() : 0;
  for (int32_t i = 0; i <= last; ++i)
    if (GetRangeColor(i) != other.GetRangeColor(i)) return true;
  return false;
}

// Read takes these values in the same order, so the two must change together, and a new field
// needs a higher level there and in RangeCustomDataTypes.
bool RangeData::Write(HyperFile* hf) const {
  if (!hf->WriteInt64(knots_.GetCount())) return false;
  for (int32_t i = 0; i < knots_.GetCount(); ++i)
    if (!hf->WriteFloat(knots_.Get(i))) return false;
  if (!hf->WriteFloat(value_) || !hf->WriteBool(perRangeColors_)) return false;
  if (!hf->WriteInt64(colors_.GetCount())) return false;
  for (int32_t i = 0; i < colors_.GetCount(); ++i)
    if (!hf->WriteVector(colors_.Get(i))) return false;
  return hf->WriteBool(autoColors_);
}

// Each level adds to the one before: from 0 the knots and value, from 2 the mode and colours, from
// 3 the automatic flag. What a level lacks keeps its current value.
bool RangeData::Read(HyperFile* hf, int32_t level) {
  if (level >= 0) {
    knots_.Free();
    int64_t n = 0;
    if (!hf->ReadInt64(&n) || n < 0 || n > hf->GetRemaining()) return false;
    for (int64_t i = 0; i < n; ++i) {
      double knot = 0;
      if (!hf->ReadFloat(&knot) || !AppendGrowing(knots_, knot)) return false;
    }
    if (!hf->ReadFloat(&value_)) return false;
  }
  if (level >= 2) {
    int64_t n = 0;
    if (!hf->ReadBool(&perRangeColors_) || !hf->ReadInt64(&n)) return false;
    // Every stored colour takes bytes: a count beyond the rest of the
    // stream is refused before the array is sized for it.
    if (n < 0 || n > hf->GetRemaining() || !ResizeExact(colors_, int32_t(n))) return false;
    for (int64_t i = 0; i < n; ++i)
      if (!hf->ReadVector(colors_.GetSlot(int32_t(i)))) return false;
  }
  if (level >= 3 && !hf->ReadBool(&autoColors_)) return false;
  return true;
}

void RangeData::FillDescriptionDefaults(BaseContainer* description) {
  description->SetInt32(21, 431000177);
  description->SetInt32(10, 1);
  for (int32_t id : {1000, 1001, 1002, 1004, 1005, 1006, 1008}) description->SetBool(id, true);
  for (int32_t id : {1003, 1007, 1009}) description->SetBool(id, false);
  description->SetInt32(1010, 1718445428);  // 'fmet'
  description->SetFloat(1011, 0.0);
  description->SetFloat(1012, 1.0);
  description->SetInt32(1014, -1);
}

// ---- registry rows ----

namespace {

// These wrappers fit the registry's untyped signatures. The casts check nothing, so each row must
// get only pointers its own create function made.
void* RealCreate() { return RealArrayCreate(); }
void RealFree(void* p) { RealArrayFree(static_cast<RealArrayData*>(p)); }
bool RealCopy(const void* s, void* d, TransArray*) {
  return RealArrayCopy(static_cast<const RealArrayData*>(s), static_cast<RealArrayData*>(d));
}
int32_t RealCompare(const void* a, const void* b) {
  return RealArrayDiffers(static_cast<const RealArrayData*>(a), static_cast<const RealArrayData*>(b)) ? 1 : 0;
}
bool RealWrite(const void* p, HyperFile* hf) { return RealArrayWrite(static_cast<const RealArrayData*>(p), hf); }
bool RealRead(void* p, HyperFile* hf, int32_t level) {
  return RealArrayRead(static_cast<RealArrayData*>(p), hf, level);
}

void* RangeCreate() {
  RangeData* r = HeapNew<RangeData>();
  // The return counts on HeapDelete setting r to null, so a failed Init gives null.
  if (r && !r->Init()) HeapDelete(r);
  return r;
}
void RangeFree(void* p) {
  auto* r = static_cast<RangeData*>(p);
  HeapDelete(r);
}
bool RangeCopy(const void* s, void* d, TransArray*) {
  return s && static_cast<const RangeData*>(s)->CopyTo(static_cast<RangeData*>(d));
}
// The result only tells equal from different, 0 or 1; it gives no order. Neither pointer may be
// null.
int32_t RangeCompare(const void* a, const void* b) {
  return static_cast<const RangeData*>(a)->Differs(*static_cast<const RangeData*>(b)) ? 1 : 0;
}
bool RangeWrite(const void* p, HyperFile* hf) { return static_cast<const RangeData*>(p)->Write(hf); }
bool RangeRead(void* p, HyperFile* hf, int32_t level) { return static_cast<RangeData*>(p)->Read(hf, level); }


}  // namespace

// The table is static, so the returned rows stay valid and the caller must not free them.
const CustomDataType* RangeCustomDataTypes(int32_t* count) {
  // The array is written at level 1, not 0: its reader takes the elements
  // only at level 1 and answers an empty array at any other, so at 0 every
  // array would come back empty.
  static const CustomDataType types[] = {
      MakeCustomDataType(kRealArrayTypeId, 1, RealCreate, RealFree, RealCopy, RealCompare, RealWrite, RealRead),
      MakeCustomDataType(RangeData::kTypeId, 3, RangeCreate, RangeFree, RangeCopy, RangeCompare, RangeWrite, RangeRead),
  };
  *count = static_cast<int32_t>(sizeof types / sizeof types[0]);
  return types;
}

}  // namespace Tessera
