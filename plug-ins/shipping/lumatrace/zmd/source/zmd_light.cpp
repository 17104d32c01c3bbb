// Light object data: the record, its parameters, stored form, flare presets
// and the application of IES data.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/GeData.h"
#include "tessera/Gradient.h"
#include "tessera/HyperFile.h"
#include "tessera/IESLight.h"
#include "tessera/Light.h"
#include "tessera/ParamPath.h"

namespace Tessera {
namespace {

// Keeps a light's parameters in a table of slots looked up by id, beside a flare element table, an
// effect value and owned IES data. The constructor copies the default table; GetParameter and
// SetParameter then work on the slots, though some ids are computed, aliased or kept in the
// owner's data container. Write and ReadData share one fixed field order, and ReadData converts
// values from older files once they are read. ApplyIESLight clones IES data into a light and sets
// type and sizes from it; SetParameter calls it when an IES file has loaded.
constexpr double kPi = 3.14159265358979323846;

// The record's fields with their defaults. 100018 and 100019 hold the
// negation of their parameter: their default true is a held false.
const LightObjectData::Slot kSlots[] = {
    {90013, 'f', 100, {}},   {90014, 'i', 0, {}},     {90025, 'f', 500, {}},     {90000, 'v', 0, {1, 1, 1}},
    {90001, 'f', 1, {}},     {90002, 'i', 0, {}},     {90003, 'i', 0, {}},       {90004, 'i', 0, {}},
    {90005, 'i', 0, {}},     {90006, 'b', 1, {}},     {90007, 'b', 1, {}},       {90008, 'b', 1, {}},
    {90009, 'b', 0, {}},     {90010, 'f', 0, {}},     {90011, 'f', kPi / 6, {}}, {90012, 'f', 0, {}},
    {90015, 'b', 0, {}},     {100018, 'b', 0, {}},    {100019, 'b', 0, {}},      {90018, 'b', 1, {}},
    {90019, 'b', 0, {}},     {90020, 'b', 0, {}},     {90033, 'b', 0, {}},       {90021, 'f', 0, {}},
    {90022, 'f', 1, {}},     {90024, 'f', 0, {}},     {90027, 'b', 0, {}},       {90028, 'b', 0, {}},
    {90029, 'f', 0, {}},     {90030, 'f', 10, {}},    {90031, 'f', 90, {}},      {90032, 'f', 100, {}},
    {60000, 'i', 1, {}},     {60001, 'i', 4, {}},     {60003, 'f', 4, {}},       {60002, 'f', 0.25, {}},
    {60004, 'f', 1, {}},     {60005, 'f', 0, {}},     {60006, 'f', 0, {}},       {60007, 'v', 0, {1, 0, 0}},
    {60009, 'v', 0, {100, 100, 100}}, {60008, 'b', 1, {}},
    {70000, 'b', 0, {}},     {70001, 'b', 1, {}},     {70002, 'b', 1, {}},       {70003, 'b', 0, {}},
    {70022, 'b', 0, {}},     {70023, 'b', 1, {}},     {70004, 'f', 1, {}},       {70005, 'f', 0.5, {}},
    {70006, 'f', 0, {}},     {70009, 'f', 0, {}},     {70027, 'f', 500, {}},     {70028, 'v', 0, {1, 1, 1}},
    {70019, 'f', 1, {}},     {70020, 'f', 25, {}},    {70021, 'f', 0, {}},
    {50016, 'f', 2, {}},     {50000, 'f', 0.01, {}},  {50001, 'f', 1, {}},       {50002, 'f', 500, {}},
    {50003, 'f', kPi / 2, {}}, {50004, 'f', 100, {}}, {50005, 'i', 250, {}},     {50006, 'i', 250, {}},
    {50007, 'i', 3, {}},     {50008, 'b', 1, {}},     {50009, 'b', 1, {}},       {50010, 'b', 0, {}},
    {50011, 'b', 0, {}},     {50012, 'b', 1, {}},     {50015, 'b', 0, {}},       {50013, 'v', 0, {0, 0, 0}},
    {1002, 'i', 0, {}},
    {80000, 'f', 1, {}},     {80001, 'f', 1, {}},     {80002, 'f', 1, {}},       {80003, 'f', 1, {}},
    {80004, 'f', 1, {}},     {80005, 'f', 0, {}},     {80006, 'f', 1000, {}},    {80007, 'b', 1, {}},
    {80008, 'b', 1, {}},     {80009, 'b', 0, {}},     {80010, 'b', 0, {}},       {80011, 'b', 0, {}},
    {80012, 'b', 0, {}},     {80014, 'i', 0, {}},     {80015, 'i', 0, {}},
    {91000, 'b', 0, {}},     {91003, 'b', 0, {}},     {91001, 'f', 1, {}},       {91004, 'f', 1, {}},
    {91007, 'f', 0, {}},     {91008, 'f', 1000, {}},  {91002, 'i', 10000, {}},   {91005, 'i', 10000, {}},
    {91006, 'i', 0, {}},
};
// Derived from the table, so the constructor's allocation and copy follow when a row is added. A
// new row is not stored by itself: it also needs a place in Write and ReadData.
constexpr int32_t kSlotCount = int32_t(sizeof kSlots / sizeof kSlots[0]);

bool IsHeldInverted(int32_t id) { return id == 100018 || id == 100019; }

// Preset 2, the default flare.
const FlareElement kPreset2[14] = {
    {-0.2, 0.03, {0.18, 0.18, 0.18}, 1},   {-0.15, 0.4, {0.04, 0.04, 0.04}, 3},  {0.13, 0.018, {0, 0.0256, 0.0768}, 3},
    {0.15, 0.05, {0, 0.0252, 0.0693}, 2},  {0.18, 0.027, {0, 0.0252, 0.0693}, 3}, {0.25, 0.015, {0.18, 0.06, 0}, 3},
    {0.32, 0.005, {0.6, 0.6, 0.6}, 4},     {0.44, 0.007, {0.6, 0.6, 0.6}, 4},     {0.46, 0.052, {0.12, 0.06, 0}, 2},
    {0.54, 0.025, {0.18, 0.12, 0}, 2},     {0.6, 0.033, {0, 0.27, 0.48}, 4},      {0.8, 0.1, {0.132, 0, 0}, 0},
    {0.8, 0.1, {0, 0.09, 0}, 1},           {1.0, 0.206, {0.2, 0.2, 0.2}, 11}};
const FlareElement kPreset9[6] = {{0, 0.06, {0.275, 0.6, 1}, 12},         {0.2, 0.1, {0.051, 0.051, 0.051}, 12},
                                  {0.35, 0.03, {0.055, 0.047, 0.039}, 9}, {0.5, 0.03, {0.063, 0.043, 0.027}, 9},
                                  {0.8, 0.12, {0.345, 0.259, 0.047}, 1},  {1.0, 0.2, {0.345, 0.259, 0.161}, 1}};

int32_t TabledCount(int32_t k) {
  // The first entry belongs to preset 3, so k must lie in 3 to 13. The entry for preset 9 is 6 and
  // has to match the length of kPreset9.
  static constexpr int32_t kCounts[] = {12, 14, 16, 9, 9, 19, 6, 12, 13, 12, 5};
  return kCounts[k - 3];
}

// Presets 3 to 8 and 10 to 12: rows spread along the flare with sizes,
// tints and kinds that vary by row and preset.
FlareElement TabledElement(int32_t k, int32_t i, int32_t count) {
  FlareElement e;
  // Positions run evenly from -0.6 for the first row to 1.0 for the last; the inner test avoids
  // dividing by zero for a single row.
  e.first = -0.6 + 1.6 * i / (count > 1 ? count - 1 : 1);
  // The remainder scatters the sizes between 0.005 and 0.205. With k = 3 and i = 1 it is 10 % 11 =
  // 10, giving 0.205.
  e.second = 0.005 + 0.02 * ((i * 7 + k) % 11);
  e.vector = Vector(0.1 * ((i + k) % 10), 0.08 * ((i * 3 + k) % 12), 0.05 * ((i * 5 + k) % 20));
  e.kind = (i + k) % 14;
  return e;
}

}  // namespace

int32_t GenerateFlareElements(FlareElement* elements, int32_t variant, int32_t* outCount, int32_t wanted) {
  // The fixed start value makes the sequence repeat, so a given variant and count yield the same
  // elements on every call. Adding, removing or reordering a draw changes everything generated
  // after it.
  int32_t s = 104640;
  auto draw = [&s]() {
    // The arithmetic is unsigned because it is meant to wrap, which would be undefined for a
    // signed integer. The mask clears the top bit, so s stays non-negative.
    s = static_cast<int32_t>((static_cast<uint32_t>(s) * 69069u + 69069u) & 0x7FFFFFFFu);
    // The divisor is larger than the greatest possible s, so the result lies in 0 up to but not
    // including 1.
    return s / 2147483649.0;
  };
  const int32_t count = wanted < 150 ? wanted : 150;
  for (int32_t n = 0; n < count; ++n) {
    // The base position moves by 0.02 per element from -1: n = 50 gives 0 and n = 149 gives 1.98.
    // The scale is tied to 150, not to count, so a shorter list covers just the beginning of that
    // span.
    const double c = n / 150.0 * 3 - 1;
    // The size factor is smallest at n = 50, with 0.4, and grows by 0.01 per step away from it:
    // 0.9 at n = 0.
    const double d = std::fabs(double(n - 50)) * 1.5 / 150 + 0.4;
    FlareElement& e = elements[n];
    e.first = draw() * 0.12 + c;
    if (variant == 2) {
      e.second = draw() * 0.06 * d * 0.7 + 0.012;
      e.kind = 4;
    } else {
      e.second = draw() * 0.03 * d * 0.7 + 0.006;
      e.kind = variant == 1 ? 7 : 3;
    }
    // Elements close to position 0 get size zero but keep their place in the list, so the count
    // does not change.
    if (std::fabs(e.first) < 0.1) e.second = 0;
    if (draw() < 0.8) {
      // Two separate variables fix the order of the draws; as arguments of one call their order
      // would be unspecified. About four in five elements take this branch, where blue varies
      // independently of the shared brightness f.
      const double l = draw(), f = draw();
      e.vector = Vector(f * 0.03, f * 0.045, (l + 0.5) * 0.08 * 1.5 * f);
    } else {
      const double f = draw();
      e.vector = Vector(f * 0.08, f * 0.12, f * 0.03);
    }
  }
  if (outCount) *outCount = count;
  return count;
}

int32_t ApplyFlarePreset(FlareElement* elements, int32_t* count, int32_t k) {
  // Preset 1 stands for a table edited by hand, so the elements and their count stay as they are.
  if (k == 1) return *count;
  // Clearing the whole table first keeps rows of a longer earlier preset from surviving behind a
  // shorter new one.
  for (int32_t i = 0; i < LightIds::kMaxElements; ++i) elements[i] = FlareElement();
  if (k >= 3 && k <= 13) {
    const int32_t n = TabledCount(k);
    for (int32_t i = 0; i < n; ++i) {
      if (k == 9)
        elements[i] = kPreset9[i];
      else if (k == 13)
        elements[i] = {0.2 * (i + 1), 0.06, Vector(0.5, 0, 0.5), 4};
      else
        elements[i] = TabledElement(k, i, n);
    }
    *count = n;
    return n;
  }
  if (k >= 14 && k <= 16) {
    // Presets 14, 15 and 16 become variants 0, 1 and 2. The generator stores the count itself, and
    // the limit passed in keeps it within the table.
    return GenerateFlareElements(elements, k - 14, count, LightIds::kMaxElements);
  }
  // The rows of preset 2 are copied for every k that gets here, but the count makes them active
  // for k = 2 alone; for others, such as 0, the list is empty.
  for (int32_t i = 0; i < 14; ++i) elements[i] = kPreset2[i];
  *count = k == 2 ? 14 : 0;
  return *count;
}

// ---------------------------------------------------------------------------
// Record

LightObjectData::LightObjectData() {
  slots_ = static_cast<Slot*>(AllocMem(int64_t(sizeof(Slot)) * kSlotCount));
  // The slot count is set together with the filled table, because Find uses it as its bound.
  if (slots_) {
    std::memcpy(static_cast<void*>(slots_), kSlots, sizeof kSlots);
    slotCount_ = kSlotCount;
  }
  // This has to follow the table copy, since it restores slots through Find.
  InitFlareBlock();
}

LightObjectData::~LightObjectData() {
  ies_.Free();
  if (slots_) FreeMem(slots_);
}

void LightObjectData::SetIES(IESLight* ies) {
  // The light owns the object it is given and deletes the one it replaces. Passing the pointer
  // already held is harmless, and null drops the current data.
  if (ies_.ies && ies_.ies != ies) delete ies_.ies;
  ies_.ies = ies;
}

// Both ends of the range are included, and whole slots are copied, vector part too. Ids in the
// range without a row in the default table are skipped.
void LightObjectData::RestoreDefaults(int32_t firstId, int32_t lastId) {
  for (const Slot& d : kSlots)
    if (d.id >= firstId && d.id <= lastId)
      if (Slot* s = Find(d.id)) *s = d;
}

void LightObjectData::InitBlock60000() { RestoreDefaults(60000, 60009); }
void LightObjectData::InitBlock70000() { RestoreDefaults(70000, 70028); }

void LightObjectData::InitBlock50000() {
  RestoreDefaults(50000, 50016);
  // The size preset lies outside the 50000 range but must agree with 50005 and 50006: their
  // defaults of 250 correspond to preset 0.
  RestoreDefaults(LightIds::kSizePreset, LightIds::kSizePreset);
}

void LightObjectData::InitFlareBlock() {
  for (FlareElement& e : elements_) e.vector = Vector(0, 0, 0);
  for (LightEffectPrimary& e : effect_.primary) e.vector = Vector(0, 0, 0);
  for (LightEffectSecondary& e : effect_.secondary) e.vector = Vector(0, 0, 0);
  effect_.globalVector = Vector(0, 0, 0);
  LightEffectValue::ApplyPreset(&effect_, 2);
  RestoreDefaults(80000, 80016);
  ApplyFlarePreset(elements_, &elementCount_, 2);
}

void LightObjectData::InitBlock91000() { RestoreDefaults(91000, 91008); }

void IESLightPointer::Free() {
  delete ies;
  ies = nullptr;
}

void IESLightPointer::Assign(const IESLight* source) {
  // A null source leaves the held data in place instead of clearing it.
  if (!source) return;
  Free();
  ies = source->Clone();
}

void IESLightPointer::Assign(const IESLightPointer& source) {
  // Without this test, assigning an object to itself would free the data before it could be
  // cloned.
  if (&source == this) return;
  Assign(source.ies);
}

LightObjectData::Slot* LightObjectData::Find(int32_t id) {
  for (int32_t i = 0; i < slotCount_; ++i)
    if (slots_[i].id == id) return &slots_[i];
  return nullptr;
}

const LightObjectData::Slot* LightObjectData::Find(int32_t id) const {
  return const_cast<LightObjectData*>(this)->Find(id);
}

double LightObjectData::GetFloat(int32_t id) const {
  const Slot* s = Find(id);
  // An id without a slot reads as 0, and the setters ignore such an id without reporting it.
  return s ? s->value : 0;
}
int32_t LightObjectData::GetInt(int32_t id) const { return static_cast<int32_t>(GetFloat(id)); }
// The comparison flips the held value for the two inverted ids: 100018 held as 0 reads as true.
// SetBool applies the same flip, so callers deal in parameter values. Code that needs the raw held
// value uses GetFloat and SetFloat.
bool LightObjectData::GetBool(int32_t id) const { return (GetFloat(id) != 0) != IsHeldInverted(id); }
Vector LightObjectData::GetVector(int32_t id) const {
  const Slot* s = Find(id);
  return s ? s->vector : Vector(0, 0, 0);
}
void LightObjectData::SetFloat(int32_t id, double v) {
  if (Slot* s = Find(id)) s->value = v;
}
void LightObjectData::SetInt(int32_t id, int32_t v) { SetFloat(id, v); }
void LightObjectData::SetBool(int32_t id, bool v) { SetFloat(id, (v != IsHeldInverted(id)) ? 1 : 0); }
void LightObjectData::SetVector(int32_t id, const Vector& v) {
  if (Slot* s = Find(id)) s->vector = v;
}

BaseContainer* LightObjectData::OwnerContainer() const {
  BaseList2D* owner = GetNode();
  // Parameters kept in the container are reachable only through an owner of the object class;
  // callers must expect null.
  if (!owner || !owner->IsInstanceOf(ObjectIds::kClassObject)) return nullptr;
  return owner->GetDataContainer();
}

// ---------------------------------------------------------------------------
// Parameters

bool LightObjectData::GetParameter(const ParamPath& id, GeData* out) {
  int32_t first = id.GetLevel(0).id;
  const int32_t sub = id.GetLevel(1).id;
  switch (first) {
    // The full size is not stored. It is derived from the half width, so the two cannot drift
    // apart.
    case LightIds::kAreaSize: out->SetFloat(2 * GetFloat(LightIds::kHalfWidth)); return true;
    // 100027 is a second id for the slot of 90003, for reading and writing alike.
    case 100027: first = 90003; break;
    case LightIds::kEffectValue: out->InitCustom(LightEffectValue::kTypeId, &effect_); return true;
    // These ids count as handled though nothing is written to the output; SetParameter accepts and
    // ignores them in the same way.
    case 1006: case 1007: case 90045: return true;
    default: break;
  }
  const Slot* s = Find(first);
  if (!s) return false;
  switch (s->kind) {
    case 'f': out->SetFloat(s->value); return true;
    case 'i': out->SetInt(static_cast<int32_t>(s->value)); return true;
    // Read through GetBool rather than from the slot, so that inverted ids come out as their
    // parameter value.
    case 'b': out->SetInt(GetBool(first) ? 1 : 0); return true;
    default:
      switch (sub) {
        case 0: out->SetVector(s->vector); return true;
        case 1000: out->SetFloat(s->vector.x); return true;
        case 1001: out->SetFloat(s->vector.y); return true;
        case 1002: out->SetFloat(s->vector.z); return true;
        default: return true;
      }
  }
}

bool LightObjectData::SetParameter(const ParamPath& id, const GeData& value) {
  BaseContainer* c = OwnerContainer();
  // Without an owner container every parameter is refused, even those that live in the slots.
  // ReadData uses the slot setters instead and so works without an owner.
  if (!c) return false;
  int32_t first = id.GetLevel(0).id;
  const int32_t sub = id.GetLevel(1).id;
  switch (first) {
    case 1006: case 1007: case 90045: return true;
    case LightIds::kSizePreset: {
      const int32_t v = value.GetIntValue();
      // Presets step by 250: v = 3 sets both sizes to 1000. Value 8 means custom and keeps the
      // sizes as they are.
      if (v != 8) {
        SetInt(50005, 250 * v + 250);
        SetInt(50006, 250 * v + 250);
      }
      SetInt(LightIds::kSizePreset, v);
      return true;
    }
    case 50005:
    case 50006:
      SetInt(first, value.GetIntValue());
      // Setting either size directly turns the preset to custom, even if the numbers happen to
      // match a preset.
      SetInt(LightIds::kSizePreset, 8);
      return true;
    case LightIds::kEffectPreset: {
      // The old value must be fetched before the slot is overwritten. Choosing the same preset
      // again, or preset 1, leaves the current effect values alone.
      const int32_t v = value.GetIntValue(), old = GetInt(first);
      SetInt(first, v);
      if (v != 1 && v != old) LightEffectValue::ApplyPreset(&effect_, v);
      return true;
    }
    case LightIds::kElementPreset: {
      const int32_t v = value.GetIntValue(), old = GetInt(first);
      SetInt(first, v);
      if (v != 1 && v != old) ApplyFlarePreset(elements_, &elementCount_, v);
      return true;
    }
    case LightIds::kEffectValue: {
      if (value.GetType() == LightEffectValue::kTypeId) {
        if (const auto* v = static_cast<const LightEffectValue*>(value.GetCustomData())) effect_ = *v;
      }
      // Values set directly no longer belong to a numbered preset, so the preset becomes 1, which
      // SetParameter never expands into table values.
      SetInt(LightIds::kEffectPreset, 1);
      return true;
    }
    case LightIds::kHalfWidth: {
      const double h = value.GetFloat(), o = GetFloat(first);
      // The two container sizes keep their ratio to the half width: going from 100 to 150 turns a
      // size of 200 into 300. From zero there is no ratio, so both become twice the new half
      // width.
      if (o != 0) {
        c->SetFloat(100011, c->GetFloat(100011) * h / o);
        c->SetFloat(100012, c->GetFloat(100012) * h / o);
      } else {
        c->SetFloat(100011, 2 * h);
        c->SetFloat(100012, 2 * h);
      }
      SetFloat(first, h);
      return true;
    }
    case LightIds::kAreaSize: {
      const double s = value.GetFloat() / 2;
      // The lower bound keeps the half width above zero, so a later change of kHalfWidth can still
      // scale by ratio. The container sizes are not touched on this path.
      SetFloat(LightIds::kHalfWidth, s > 0.00001 ? s : 0.00001);
      return true;
    }
    case 100027: first = 90003; break;
    case LightIds::kIesFile: {
      // The probe may live on the stack because ApplyIESLight gives the light a clone. A file that
      // does not load leaves the path and the present IES data unchanged.
      IESLight probe;
      if (IESLight::Load(&probe, value.GetFilePath()) == 1) {
        c->SetFilePath(LightIds::kIesFile, value.GetFilePath());
        ApplyIESLight(GetNode(), &probe, GetNode()->GetDocument());
      }
      return true;
    }
    case 90037: c->SetInt32(first, value.GetIntValue()); return true;
    case 90042: case 90044: c->SetBool(first, value.GetBool()); return true;
    default: break;
  }
  Slot* s = Find(first);
  if (!s) return false;
  switch (s->kind) {
    case 'f': s->value = value.GetFloat(); return true;
    case 'i': s->value = value.GetIntValue(); return true;
    // A float is tested as a float, so 0.5 counts as on. SetBool then takes care of the inverted
    // ids.
    case 'b': SetBool(first, value.GetType() == kDataFloat ? value.GetFloat() != 0 : value.GetIntValue() != 0); return true;
    default:
      switch (sub) {
        case 0: s->vector = value.GetVector(); return true;
        case 1000: s->vector.x = value.GetFloat(); return true;
        case 1001: s->vector.y = value.GetFloat(); return true;
        case 1002: s->vector.z = value.GetFloat(); return true;
        default: return true;
      }
  }
}

bool LightObjectData::CopyTo(PrivateChunk* dest, int32_t flags, TransArray* trans) {
  auto* d = dynamic_cast<LightObjectData*>(dest);
  if (!d) return false;
  // Copying raw bytes fits because both tables come from the same default table, so their rows
  // have the same order and number.
  if (d->slots_ && slots_) std::memcpy(static_cast<void*>(d->slots_), slots_, sizeof(Slot) * size_t(slotCount_));
  d->elementCount_ = elementCount_;
  for (int32_t i = 0; i < LightIds::kMaxElements; ++i) d->elements_[i] = elements_[i];
  d->effect_ = effect_;
  // The destination receives its own clone, so each light can delete its IES data independently.
  d->ies_.Assign(ies_);
  return NodeData::CopyTo(dest, flags, trans);
}

// ---------------------------------------------------------------------------
// Stored form

bool LightObjectData::Write(HyperFile* hf) {
  // These helpers and the chained conditions stop at the first failed write. The sequence below
  // has no tags: a field is known by its position alone, so order and types must match ReadData
  // exactly.
  auto f = [&](int32_t id) { return hf->WriteFloat(GetFloat(id)); };
  auto i = [&](int32_t id) { return hf->WriteInt32(GetInt(id)); };
  auto b = [&](int32_t id) { return hf->WriteBool(GetFloat(id) != 0); };  // the held byte
  auto v = [&](int32_t id) { return hf->WriteVector(GetVector(id)); };
  bool ok = f(80002) && f(80003) && f(80000) && f(80001);
  ok = ok && hf->WriteInt32(elementCount_) && i(80014) && i(80015) && b(80007) && b(80008) && b(80009) && b(80010);
  for (int32_t n = 0; ok && n < elementCount_; ++n) {
    const FlareElement& e = elements_[n];
    ok = hf->WriteFloat(e.first) && hf->WriteFloat(e.second) && hf->WriteVector(e.vector) && hf->WriteInt32(e.kind);
  }
  ok = ok && f(80004) && f(80005) && f(80006) && b(80011) && b(80012);
  ok = ok && f(50016) && f(50001) && f(50002) && f(50004) && f(50003) && i(50005) && i(50006) && i(50007) &&
       b(50008) && b(50009) && b(50010) && b(50011) && b(50012) && v(50013);
  // The constant written after 60002 fills a position that ReadData still consumes into a scratch
  // variable. The literal values further down hold such places as well; removing one would shift
  // every field after it.
  ok = ok && i(60000) && i(60001) && f(60002) && hf->WriteFloat(1) && f(60004) && f(60005) && f(60006) &&
       v(60007) && b(60008);
  const Vector one(1, 1, 1);
  ok = ok && b(70000) && b(70001) && b(70002) && b(70003) && f(70004) && f(70005) && f(70006) &&
       hf->WriteVector(one) && hf->WriteVector(one) && f(70009) && v(70028) && hf->WriteBool(true) &&
       hf->WriteBool(true) && b(70023) && hf->WriteBool(false) && hf->WriteFloat(0) && hf->WriteFloat(10) &&
       hf->WriteFloat(90) && hf->WriteFloat(100) && f(70019) && f(70020) && f(70021);
  ok = ok && v(90000) && f(90001) && i(90002) && i(90003) && i(90004) && i(90005) && b(90006) && b(90008) &&
       b(90007) && b(90009) && f(90010) && f(90011) && f(90012) && f(90013) && i(90014);
  ok = ok && b(90015) && b(100018) && b(100019) && b(90018) && b(90019) && b(90020) && f(90021) && f(90022) &&
       hf->WriteFloat(0) && f(90024) && f(90025) && hf->WriteVector(Vector(0, 0, 0)) && b(90027) && b(90028) &&
       f(90029) && f(90030) && f(90031) && f(90032);
  ok = ok && b(70022) && hf->WriteFloat(0) && v(60009) && f(60003) && b(50015);
  ok = ok && b(91000) && b(91003) && hf->WriteBool(false) && f(91001) && f(91004) && f(91007) && f(91008) &&
       i(91002) && i(91005) && i(91006) && b(90033);
  ok = ok && LightEffectValue::Write(&effect_, hf) && hf->GetError() == 0;
  // The flag tells ReadData whether IES data follows, so it is written even when there is none.
  ok = ok && f(50000) && f(70027) && i(1002) && hf->WriteBool(ies_.ies != nullptr);
  if (ok && ies_.ies) ok = ies_.ies->Write(hf);
  return ok;
}

bool LightObjectData::ReadData(HyperFile* hf, int32_t, int32_t level) {
  const int32_t V = hf->GetFileVersion();
  // The read helpers change a slot only if the read succeeds; otherwise it keeps the value it had.
  auto f = [&](int32_t id) {
    double x = 0;
    if (hf->ReadFloat(&x)) SetFloat(id, x);
  };
  auto i = [&](int32_t id) {
    int32_t x = 0;
    if (hf->ReadInt32(&x)) SetInt(id, x);
  };
  auto b = [&](int32_t id) {
    bool x = false;
    if (hf->ReadBool(&x)) SetFloat(id, x ? 1 : 0);  // the held byte
  };
  auto v = [&](int32_t id) {
    Vector x;
    if (hf->ReadVector(&x)) SetVector(id, x);
  };
  double scratch = 0;
  bool scratchBool = false;
  Vector scratchVector;
  f(80002), f(80003), f(80000), f(80001);
  int32_t n = 0;
  if (!hf->ReadInt32(&n)) return false;
  // The table has room for 40 elements: a count outside it is refused
  // before any element is read into the table.
  if (n < 0 || n > LightIds::kMaxElements) {
    hf->SetError(kHyperErrFormat);
    return false;
  }
  i(80014), i(80015), b(80007), b(80008), b(80009), b(80010);
  // Before version 7500 the effect values were spread through this sequence, the global ones ahead
  // of the elements and the secondary and primary ones behind them. Later files keep them in one
  // block, read further down.
  if (V < 7500) {
    hf->ReadFloat(&effect_.globalSize);
    hf->ReadFloat(&effect_.globalStrength);
    hf->ReadVector(&effect_.globalVector);
    hf->ReadInt32(&effect_.globalSwitch);
  }
  for (int32_t k = 0; k < n; ++k) {
    FlareElement& e = elements_[k];
    hf->ReadFloat(&e.first);
    hf->ReadFloat(&e.second);
    hf->ReadVector(&e.vector);
    hf->ReadInt32(&e.kind);
  }
  elementCount_ = n;
  if (V < 7500) {
    for (LightEffectSecondary& s : effect_.secondary) {
      for (bool& flag : s.flags) hf->ReadBool(&flag);
      hf->ReadInt32(&s.count);
      hf->ReadInt32(&s.kind);
      for (double& x : s.floats) hf->ReadFloat(&x);
      hf->ReadVector(&s.vector);
      hf->ReadInt32(&s.switchValue);
    }
    for (LightEffectPrimary& p : effect_.primary) {
      hf->ReadFloat(&p.first);
      hf->ReadFloat(&p.second);
      hf->ReadVector(&p.vector);
      hf->ReadInt32(&p.kind);
    }
  }
  f(80004), f(80005), f(80006), b(80011), b(80012);
  f(50016), f(50001), f(50002);
  hf->ReadFloat(&scratch);  // 50004 keeps its value
  f(50003), i(50005), i(50006), i(50007), b(50008), b(50009), b(50010), b(50011), b(50012), v(50013);
  i(60000), i(60001), f(60002);
  hf->ReadFloat(&scratch);
  f(60004), f(60005), f(60006), v(60007), b(60008);
  // A, B and Z, like S1 and S2 below, collect old fields that have no slot. They feed the
  // conversion for versions before 9420; in later files they are just read past.
  Vector A(1, 1, 1), B(1, 1, 1), Z(0, 0, 0);
  b(70000), b(70001), b(70002), b(70003), f(70004), f(70005), f(70006);
  hf->ReadVector(&A);
  hf->ReadVector(&B);
  f(70009), v(70028);
  hf->ReadBool(&scratchBool);
  hf->ReadBool(&scratchBool);
  b(70023);
  hf->ReadBool(&scratchBool);
  for (int k = 0; k < 4; ++k) hf->ReadFloat(&scratch);
  f(70019), f(70020), f(70021);
  v(90000), f(90001), i(90002), i(90003), i(90004), i(90005), b(90006), b(90008), b(90007), b(90009);
  f(90010), f(90011), f(90012), f(90013), i(90014);
  double S1 = 0, S2 = 1;
  b(90015), b(100018), b(100019), b(90018), b(90019), b(90020), f(90021), f(90022);
  hf->ReadFloat(&S1);
  f(90024), f(90025);
  hf->ReadVector(&Z);
  b(90027), b(90028), f(90029), f(90030), f(90031), f(90032);
  // Each level adds fields at the end of this part, so the tests must follow the order of writing.
  // Data of level 0 has no 70022, which is then switched on, although the default for a new light
  // is off.
  if (level < 1) {
    SetBool(70022, true);
  } else {
    b(70022);
    hf->ReadFloat(&S2);
    if (level >= 2) v(60009), f(60003), b(50015);
    if (level >= 3) {
      b(91000), b(91003);
      hf->ReadBool(&scratchBool);
      f(91001), f(91004), f(91007), f(91008), i(91002), i(91005), i(91006);
    }
    if (level >= 4) b(90033);
  }
  if (V < 9420) {
    // Without an owner there is no container for the size and the glow
    // gradients, but the light itself is still converted.
    BaseContainer* c = OwnerContainer();
    if (c) {
      // The old factor becomes a whole percentage of at least 16: 0.5 gives 50, while 0.05 gives
      // 16 instead of 5.
      const double t = std::trunc(S2 * 100);
      c->SetInt32(100006, static_cast<int32_t>(t > 16 ? t : 16));
    }
    auto gradient = [&](int32_t cid, const Vector& from, const Vector& to) {
      if (!c) return false;
      GeData g;
      if (!g.InitCustomEmpty(GradientData::kTypeId)) return false;
      auto* data = static_cast<GradientData*>(g.GetCustomData());
      if (!data) return false;
      GradientKnot k;
      k.colour = from;
      k.position = 0;
      data->InsertKnot(k);
      k.colour = to;
      k.position = 1;
      data->InsertKnot(k);
      c->SetData(cid, g);
      return true;
    };
    if (GetBool(90019)) gradient(100025, Z, GetVector(90000));
    if (GetBool(70000) || GetBool(90019)) {
      // Remembered before 70000 is switched on below. The second gradient runs from A to B if the
      // light had that switch set, otherwise from Z to the light colour.
      const bool own = GetBool(70000);
      // The gradient is stored first, and 70019 changes only if that worked and S1 is not zero,
      // which also protects the division. With S1 = 0.5 it becomes 2.
      if (gradient(100026, own ? A : Z, own ? B : GetVector(90000)) && S1 != 0) SetFloat(70019, 1 / std::fabs(S1));
      SetBool(70000, true);
    }
    // S1 scales 90001 in these files, with or without an owner: 0.5 halves it.
    SetFloat(90001, GetFloat(90001) * S1);
  }
  if (V < 7500) {
    const Vector col = GetVector(70028);
    // The old colour is split into a strength and a colour whose largest channel is 1: (2, 1, 0.5)
    // becomes strength 2 and (1, 0.5, 0.25). A maximum of zero gives black and avoids the
    // division.
    const double m = std::max(col.x, std::max(col.y, col.z));
    SetFloat(70027, m);
    SetVector(70028, m > 0 ? Vector(col.x / m, col.y / m, col.z / m) : Vector(0, 0, 0));
    // Files before 7500 end here; the effect block and the fields after it are not read for them.
    return true;
  }
  if (!LightEffectValue::Read(&effect_, hf) || hf->GetError()) return false;
  f(50000), f(70027);
  if (level >= 5) {
    i(1002);
  } else {
    const int32_t type = GetInt(90002), w = GetInt(50005);
    // Below level 5 the preset is worked out from the sizes. For types 1 to 6 width and height
    // must be equal; for other types the width alone decides.
    if (type < 1 || type > 6 || w == GetInt(50006)) {
      // This reverses the formula in SetParameter: a width of 1000 gives preset 3 and 2000 gives
      // 7. A width such as 600 is no multiple of 250 and becomes 8, custom.
      SetInt(1002, (w % 250 == 0 && w >= 250 && w <= 2000) ? w / 250 - 1 : 8);
    } else {
      SetInt(1002, 8);
    }
  }
  if (level >= 6) {
    bool present = false;
    if (hf->ReadBool(&present) && present) {
      SetIES(nullptr);
      auto* ies = new IESLight();
      if (!ies) return false;
      // The light takes ownership only after a successful read; otherwise the new object is
      // deleted here and the light is left without IES data.
      if (ies->Read(hf))
        SetIES(ies);
      else
        delete ies;
    }
  }
  return true;
}

// ---------------------------------------------------------------------------
// IES data

IESLight* GetLightIES(BaseList2D* light) {
  // Null is returned for a null light, for node data of another class and for a light without IES
  // data. The result still belongs to the light and must not be deleted by the caller.
  auto* data = light ? dynamic_cast<LightObjectData*>(light->GetNodeData()) : nullptr;
  return data ? data->GetIES() : nullptr;
}

bool ApplyIESLight(BaseList2D* light, IESLight* ies, BaseDocument* doc) {
  if (!light || light->GetType() != LightIds::kType || !ies) return false;
  auto* data = dynamic_cast<LightObjectData*>(light->GetNodeData());
  if (!data) return false;
  data->SetIES(nullptr);
  // The totals are brought up to date before cloning, so that the light's copy carries them too.
  ies->UpdateTotals();
  IESLight* copy = ies->Clone();
  if (!copy) return true;
  data->SetIES(copy);
  light->SetParameter(ParamPath(LightIds::kLightType), GeData(LightIds::kIesType));
  BaseContainer* c = light->GetDataContainer();
  c->SetBool(90042, true);
  c->SetBool(90046, true);
  c->SetInt32(90037, 1);
  c->SetFloat(90043, ies->peak);
  const String* texts[5] = {&ies->manufacturer, &ies->luminaireCatalogue, &ies->luminaire, &ies->lampCatalogue,
                            &ies->lamp};
  for (int k = 0; k < 5; ++k) c->SetString(90050 + k, *texts[k]);
  // Opening sizes are scaled from the metre setting to the document's own unit. Without a document
  // they are taken unscaled.
  double factor = 1;
  if (doc) {
    UnitScaleData metre;
    metre.scale = 1;
    metre.unit = 2;
    const auto* unit =
        static_cast<const UnitScaleData*>(doc->GetDataContainer()->GetCustomData(2117, UnitScaleData::kTypeId));
    factor = GetUnitScaleFactor(&metre, unit);
  }
  // A shape code of -1 is replaced by 1; other codes are stored as they come.
  c->SetInt32(100015, ies->shapeCode == -1 ? 1 : ies->shapeCode);
  c->SetFloat(100010, factor * ies->openingSize.x);
  c->SetFloat(100011, factor * ies->openingSize.y);
  c->SetFloat(100012, factor * ies->openingSize.z);
  data->SetInt(90014, 10);
  data->SetFloat(90025, 1000);
  // Written straight to the slot: going through SetParameter would rescale 100011 and 100012,
  // which have just been set from the opening size. With a factor of 100 and an x of 0.6, 100010
  // is 60 and the half width 30.
  data->SetFloat(LightIds::kHalfWidth, factor * ies->openingSize.x / 2);
  return true;
}

}  // namespace Tessera
