// The light effect value, its presets, stored form and value type.
#include <cmath>

#include "tessera/HyperFile.h"
#include "tessera/LightEffect.h"
#include "tessera/Memory.h"
#include "zmd_customdata.h"

namespace Tessera {
namespace {

// Fills, stores, reads back and compares a light effect value, and hands these operations to the
// host as one custom data type. A preset is built in layers: Base gives all fields a neutral
// state, then a preset changes a few of them on top. Write and Read share one positional layout
// with no field tags, so they must change together. The functions keep no state between calls; all
// data sits in the value passed in.
constexpr double kPi = 3.14159265358979323846;

// Sets all fields that Write stores, so a preset applied over an edited value leaves nothing of
// the old one behind. All switches and the kinds of the primary elements end at 0, and the presets
// raise the ones they need.
void Base(LightEffectValue* v) {
  for (LightEffectPrimary& p : v->primary) p = {0.15, 1.0, Vector(1, 1, 1), 0};
  const Vector faint(0.05, 0.05, 0.05), bright(0.35, 0.35, 0.35);
  // Only the fourth float differs between the elements; it comes in as d. The other four are fixed
  // here at 0.3, 1.0, 0.5 and 0.
  auto secondary = [](bool a, bool b, bool c, int32_t count, int32_t kind, double d, const Vector& vec) {
    LightEffectSecondary s;
    s.flags[0] = a;
    s.flags[1] = b;
    s.flags[2] = c;
    s.count = count;
    s.kind = kind;
    const double f[5] = {0.3, 1.0, 0.5, d, 0};
    for (int i = 0; i < 5; ++i) s.floats[i] = f[i];
    s.vector = vec;
    s.switchValue = 0;
    return s;
  };
  v->secondary[0] = secondary(true, true, false, 50, 0, 0.01, faint);
  v->secondary[1] = secondary(false, true, false, 50, 0, 0.01, faint);
  v->secondary[2] = secondary(false, false, false, 50, 10, 0.01, faint);
  v->secondary[3] = secondary(false, false, true, 4, 0, 0.016, bright);
  v->secondary[4] = secondary(false, false, true, 12, 0, 0.01, bright);
  v->globalSize = 0.1;
  v->globalStrength = 1.0;
  v->globalVector = Vector(1, 1, 1);
  v->globalSwitch = 0;
}

// Expects a value that Base has just filled, since it sets only what differs from that state.
void Standard(LightEffectValue* v) {
  v->primary[0].kind = 1;
  v->primary[1].first = 0.18;
  v->primary[1].vector = Vector(0.3, 0, 0);
  v->primary[1].kind = 3;
  v->secondary[0].floats[0] = 0.35;
  v->secondary[0].switchValue = 1;
  v->globalVector = Vector(0.25, 0, 0);
  v->globalSwitch = 1;
}

// Presets 4 to 20, 22 and 23: each turns on one secondary element and
// reshapes one primary element, with a tint of its own.
void Derived(LightEffectValue* v, int32_t n) {
  // For n = 13, p is 3 and s is 2: primary element 3 gets first 0.23, vector (0.24, 0.09, 0.05)
  // and kind 1, while secondary element 2 gets 0.33 as its first float and kind 2. The remainders
  // keep both indexes within 0 to 4 for any n that is not negative.
  const int32_t p = n % 5, s = (n / 5) % 5;
  v->primary[p].first = 0.1 + 0.01 * n;
  v->primary[p].vector = Vector(0.04 * (n % 7), 0.03 * (n % 5), 0.05 * (n % 4));
  v->primary[p].kind = n % 6;
  v->secondary[s].floats[0] = 0.2 + 0.01 * n;
  v->secondary[s].kind = n % 11;
  v->secondary[s].switchValue = 1;
  v->globalVector = Vector(0.02 * n, 0, 0);
  v->globalSwitch = 1;
}

}  // namespace

// Preset 1 returns before Base and so keeps the value as it is, while preset 0 stops at the plain
// Base state. Numbers without a case of their own, which are 2, negative ones and those above 23,
// end in Standard. A null value is ignored, which also covers a failed allocation in
// LightEffectCustomType.
void LightEffectValue::ApplyPreset(LightEffectValue* v, int32_t n) {
  if (!v || n == 1) return;
  Base(v);
  if (n == 0) return;
  if (n == 3) {
    v->primary[0].first = 0.2;
    v->primary[0].vector = Vector(0.15, 0.15, 0.15);
    v->primary[0].kind = 2;
    v->primary[1].first = 0.1;
    v->primary[1].vector = Vector(1, 0.6, 0.6);
    v->primary[1].kind = 4;
    v->secondary[3].floats[0] = 0.17;
    v->secondary[3].switchValue = 1;
    v->secondary[4].floats[0] = 0.14;
    v->secondary[4].switchValue = 1;
    v->globalVector = Vector(0.4, 0, 0);
    v->globalSwitch = 1;
    return;
  }
  // Unlike the other presets past 0, this one leaves the primary elements and the global fields as
  // Base set them; globalSwitch stays 0. It rewrites the first two secondary elements completely.
  if (n == 21) {
    const double second[2][5] = {{0.3, 1.0, 0.72, 0.025, 0}, {0.3, 1.0, 0.72, 0.01, kPi / 8}};
    const Vector colours[2] = {Vector(0, 1, 0), Vector(1, 1, 0)};
    for (int e = 0; e < 2; ++e) {
      LightEffectSecondary& s = v->secondary[e];
      s.flags[0] = s.flags[1] = s.flags[2] = false;
      s.count = 50;
      s.kind = 8;
      for (int i = 0; i < 5; ++i) s.floats[i] = second[e][i];
      s.vector = colours[e];
      s.switchValue = 1;
    }
    return;
  }
  if (n >= 4 && n <= 23) {
    Derived(v, n);
    return;
  }
  Standard(v);
}

// The order is the format: globals first, then the five secondary elements, then the five primary
// ones. A new field in the middle would shift whatever follows it in files already saved.
bool LightEffectValue::Write(const LightEffectValue* v, HyperFile* hf) {
  hf->WriteFloat(v->globalSize);
  hf->WriteFloat(v->globalStrength);
  hf->WriteVector(v->globalVector);
  hf->WriteInt32(v->globalSwitch);
  for (const LightEffectSecondary& s : v->secondary) {
    for (bool f : s.flags) hf->WriteBool(f);
    hf->WriteInt32(s.count);
    hf->WriteInt32(s.kind);
    for (double f : s.floats) hf->WriteFloat(f);
    hf->WriteVector(s.vector);
    hf->WriteInt32(s.switchValue);
  }
  for (const LightEffectPrimary& p : v->primary) {
    hf->WriteFloat(p.first);
    hf->WriteFloat(p.second);
    hf->WriteVector(p.vector);
    hf->WriteInt32(p.kind);
  }
  return true;
}

bool LightEffectValue::Read(LightEffectValue* v, HyperFile* hf) {
  hf->ReadFloat(&v->globalSize);
  hf->ReadFloat(&v->globalStrength);
  hf->ReadVector(&v->globalVector);
  hf->ReadInt32(&v->globalSwitch);
  for (LightEffectSecondary& s : v->secondary) {
    for (bool& f : s.flags) hf->ReadBool(&f);
    hf->ReadInt32(&s.count);
    hf->ReadInt32(&s.kind);
    for (double& f : s.floats) hf->ReadFloat(&f);
    hf->ReadVector(&s.vector);
    hf->ReadInt32(&s.switchValue);
  }
  for (LightEffectPrimary& p : v->primary) {
    hf->ReadFloat(&p.first);
    hf->ReadFloat(&p.second);
    hf->ReadVector(&p.vector);
    hf->ReadInt32(&p.kind);
  }
  return true;
}

namespace {

// A NaN equals nothing here, not even another NaN, so a value that holds one differs even from
// itself.
bool Same(double a, double b) { return !std::isnan(a) && !std::isnan(b) && a == b; }
bool Same(const Vector& a, const Vector& b) { return Same(a.x, b.x) && Same(a.y, b.y) && Same(a.z, b.z); }

}  // namespace

// With a null on either side the answer is "no difference", the opposite of what
// LinkListData::Differs gives. Floats are compared exactly, without a tolerance.
bool LightEffectValue::Differs(const LightEffectValue* a, const LightEffectValue* b) {
  if (!a || !b) return false;
  for (int i = 0; i < 5; ++i) {
    const LightEffectPrimary &p = a->primary[i], &q = b->primary[i];
    if (!Same(p.first, q.first) || !Same(p.second, q.second) || !Same(p.vector, q.vector) || p.kind != q.kind)
      return true;
  }
  for (int i = 0; i < 5; ++i) {
    const LightEffectSecondary &s = a->secondary[i], &t = b->secondary[i];
    for (int k = 0; k < 5; ++k)
      if (!Same(s.floats[k], t.floats[k])) return true;
    if (!Same(s.vector, t.vector)) return true;
    for (int k = 0; k < 3; ++k)
      if (s.flags[k] != t.flags[k]) return true;
    if (s.count != t.count || s.kind != t.kind || s.switchValue != t.switchValue) return true;
  }
  return !Same(a->globalSize, b->globalSize) || !Same(a->globalStrength, b->globalStrength) ||
         !Same(a->globalVector, b->globalVector) || a->globalSwitch != b->globalSwitch;
}

CustomDataType LightEffectCustomType() {
  return MakeCustomDataType(
      LightEffectValue::kTypeId, 0,
      []() -> void* {
        // A new value starts as preset 2, which is the Standard one, so the fields are set before
        // anyone reads them.
        auto* v = HeapNew<LightEffectValue>();
        LightEffectValue::ApplyPreset(v, 2);
        return v;
      },
      [](void* p) {
        auto* v = static_cast<LightEffectValue*>(p);
        HeapDelete(v);
      },
      [](const void* src, void* dst, TransArray*) {
        if (!src || !dst) return false;
        *static_cast<LightEffectValue*>(dst) = *static_cast<const LightEffectValue*>(src);
        return true;
      },
      [](const void* a, const void* b) {
        return LightEffectValue::Differs(static_cast<const LightEffectValue*>(a),
                                         static_cast<const LightEffectValue*>(b))
                   ? 1
                   : 0;
      },
      [](const void* p, HyperFile* hf) { return LightEffectValue::Write(static_cast<const LightEffectValue*>(p), hf); },
      [](void* p, HyperFile* hf, int32_t) { return LightEffectValue::Read(static_cast<LightEffectValue*>(p), hf); });
}

}  // namespace Tessera
