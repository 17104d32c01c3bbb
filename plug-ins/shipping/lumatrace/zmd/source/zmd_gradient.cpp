// Gradients: knots, evaluation, the container and stream forms and the
// checksum; and the unit-scale value.
#include <algorithm>
#include <cmath>
#include <cstring>

#include <zlib.h>

#include "tessera/GeData.h"
#include "tessera/Gradient.h"
#include "tessera/HyperFile.h"
#include "tessera/Memory.h"
#include "tessera/ParamPath.h"
#include "zmd_customdata.h"

namespace Tessera {
namespace {

// Stores a gradient as an array of knots, evaluates it, and converts it to and from containers,
// streams, parameter ids and a checksum. Edits work on knots_ in whatever order it has;
// PrepareEvaluation sorts that array and sets the ceiling that EvaluateGradient relies on, so it
// must run after edits and before sampling. A gradient may own a second one in alpha_, and in
// alpha mode a knot's grey level lives in its brightness while its colour is held white. Write and
// Read go through the same container form as the parameter calls, and the free functions near the
// end expose all this as callbacks for a custom data type.
constexpr int32_t kInterpolation = 1000;
constexpr int32_t kKnots = 1001;
constexpr int32_t kMode = 1002;
// Added to a knot's description id to address the same knot layout in alpha_; FindDescKnot
// subtracts it again.
constexpr int32_t kAlphaBase = 1000000000;

double Step(double e0, double e1, double x) {
  // Equal edges become a hard step, which avoids dividing by zero when a bias of 0 or 1 collapses
  // one side of the curve.
  if (e0 == e1) return x < e0 ? 0.0 : 1.0;
  const double v = (x - e0) / (e1 - e0);
  return v < 0 ? 0 : v > 1 ? 1 : v;
}

Vector Lerp(const Vector& a, const Vector& c, double w) { return a + (c - a) * w; }

// Passes through p1 at u = 0 and p2 at u = 1, with p0 and p3 shaping the slopes. Between them the
// result can leave the range of p1 and p2, so EvaluateGradient clamps it.
double CatmullRom(double p0, double p1, double p2, double p3, double u) {
  return (((1.5 * p1 - 0.5 * p0 - 1.5 * p2 + 0.5 * p3) * u + (p0 - 2.5 * p1 + 2 * p2 - 0.5 * p3)) * u +
          (0.5 * p2 - 0.5 * p0)) *
             u +
         p1;
}

// Exact comparison with no tolerance, and the index counts too: two knots that look the same but
// carry different indices are unequal.
bool KnotsEqual(const GradientKnot& a, const GradientKnot& b) {
  return a.bias == b.bias && a.brightness == b.brightness && a.colour.x == b.colour.x && a.colour.y == b.colour.y &&
         a.colour.z == b.colour.z && a.index == b.index && a.interpolation == b.interpolation &&
         a.position == b.position;
}

// Gives knots without an index a fresh one; old alpha ramps kept the grey
// value in the colour.
void RepairIndices(BaseContainer* knots, bool oldAlpha) {
  int32_t top = 0;
  for (int32_t i = 0; i < knots->GetEntryCount(); ++i)
    if (BaseContainer* k = knots->GetIndexData(i)->GetContainer()) top = std::max(top, k->GetInt32(1004));
  for (int32_t i = 0; i < knots->GetEntryCount(); ++i) {
    BaseContainer* k = knots->GetIndexData(i)->GetContainer();
    if (!k) continue;
    if (k->GetInt32(1004) == 0) k->SetInt32(1004, top + 1);
    if (oldAlpha) {
      // Brightness must take in the grey value before the next line overwrites the colour with
      // white. Brightness 0.5 with a colour x of 0.4 becomes 0.2.
      k->SetFloat(1001, k->GetFloat(1001) * k->GetVector(1000).x);
      k->SetVector(1000, Vector(1, 1, 1));
    }
  }
}

void CrcValue(uLong* crc, const void* p, size_t n) { *crc = crc32(*crc, static_cast<const Bytef*>(p), uInt(n)); }
// Hashes the raw bytes in memory order, so 0.0 and -0.0 contribute differently although they
// compare equal.
void CrcDouble(uLong* crc, double v) {
  uint8_t b[8];
  std::memcpy(b, &v, 8);
  CrcValue(crc, b, 8);
}

}  // namespace

// Uses the V of HSV, which is the largest channel and not a weighted luminance: (0.2, 0.5, 0.3)
// gives 0.5. White gives 1, so folding an already white knot into its brightness changes nothing.
double GreyValue(const Vector& c) {
  double h = 0, s = 0, v = 0;
  RGBToHSV(c.x, c.y, c.z, &h, &s, &v);
  return v;
}

// The gradient owns alpha_ and both knot blocks. The blocks come from AllocMem in Reserve and so
// go back through FreeMem, while alpha_ is an object and goes through Free.
GradientData::~GradientData() {
  Free(alpha_);
  if (knots_) FreeMem(knots_);
  if (prepared_) FreeMem(prepared_);
}

GradientData* GradientData::Alloc() { return HeapNew<GradientData>(); }

// Takes the pointer by reference and clears it, so members such as alpha_ can be tested for null
// straight after.
void GradientData::Free(GradientData*& g) {
  if (!g) return;
  HeapDelete(g);
  g = nullptr;
}

// Serves both knots_ and prepared_ through the passed pointer and capacity. Capacity grows from 0
// to 4, 12, 28 when knots are added singly. On failure the old block and capacity stay as they
// were; on growth, pointers into the old block become invalid.
bool GradientData::Reserve(int64_t n, GradientKnot** data, int64_t* capacity) const {
  if (n <= *capacity) return true;
  const int64_t grown = std::max<int64_t>(n, *capacity * 2 + 4);
  auto* block = static_cast<GradientKnot*>(AllocMem(grown * int64_t(sizeof(GradientKnot))));
  if (!block) return false;
  if (*data) {
    // Copies the full old capacity because the number of used knots is not known here. Knots are
    // moved bytewise, so GradientKnot must stay trivially copyable.
    std::memcpy(block, *data, sizeof(GradientKnot) * static_cast<size_t>(*capacity));
    FreeMem(*data);
  }
  *data = block;
  *capacity = grown;
  return true;
}

// Stores the knot as given at the end, with no new index and no sorting; InsertKnot assigns an
// index on top of this.
bool GradientData::Append(const GradientKnot& k) {
  if (!Reserve(count_ + 1, &knots_, &capacity_)) return false;
  knots_[count_++] = k;
  return true;
}

// Returns the array position, or -1 when memory runs out. That position holds until knots are
// sorted or an earlier one is removed; the knot's index is the lasting handle.
int32_t GradientData::InsertKnot(const GradientKnot& knot) {
  GradientKnot k = knot;
  if (alphaMode_) {
    k.brightness *= GreyValue(knot.colour);
    k.colour = Vector(1, 1, 1);
  }
  if (!Append(k)) return -1;
  int32_t top = 0;
  // The scan includes the new knot with the index its caller supplied, and the result replaces
  // that index. With stored indices 3 and 7 and a new knot carrying 0, the new knot gets 8.
  for (int64_t i = 0; i < count_; ++i) top = std::max(top, knots_[i].index);
  knots_[count_ - 1].index = std::max(top + 1, 1);
  return static_cast<int32_t>(count_ - 1);
}

bool GradientData::RemoveKnot(int32_t position) {
  if (position < 0 || position >= count_) return false;
  // The ranges overlap, hence memmove. Later knots shift down one position but keep their indices.
  std::memmove(knots_ + position, knots_ + position + 1, sizeof(GradientKnot) * size_t(count_ - position - 1));
  --count_;
  return true;
}

GradientKnot GradientData::GetKnot(int32_t position) const {
  if (position < 0 || position >= count_) return GradientKnot();
  GradientKnot k = knots_[position];
  if (alphaMode_) k.colour = Vector(1, 1, 1);
  return k;
}

// Leaves the index alone, so description ids that address this knot still find it.
bool GradientData::SetKnot(int32_t position, const GradientKnot& knot) {
  if (position < 0 || position >= count_) return false;
  GradientKnot& k = knots_[position];
  k.colour = knot.colour;
  k.brightness = knot.brightness;
  k.position = knot.position;
  k.bias = knot.bias;
  k.interpolation = knot.interpolation;
  if (alphaMode_) {
    k.colour = Vector(1, 1, 1);
    // Starts from the incoming brightness and not the stored one, so setting the same knot twice
    // gives the same result.
    k.brightness = knot.brightness * GreyValue(knot.colour);
  }
  return true;
}

bool GradientData::PrepareEvaluation() {
  if (alpha_ && !alpha_->PrepareEvaluation()) return false;
  // Starting at 1 keeps the cubic ceiling from dropping below 1. A knot with colour 1 and
  // brightness 2 raises it to 2.
  maximum_ = 1.0;
  if (!Reserve(count_, &prepared_, &preparedCapacity_)) return false;
  preparedCount_ = count_;
  for (int64_t i = 0; i < count_; ++i) {
    GradientKnot p = knots_[i];
    p.colour = alphaMode_ ? Vector(p.brightness, p.brightness, p.brightness) : p.colour * p.brightness;
    p.brightness = 1.0;
    p.index = static_cast<int32_t>(i);
    prepared_[i] = p;
    maximum_ = std::max({maximum_, p.colour.x, p.colour.y, p.colour.z});
  }
  // EvaluateGradient's binary search needs ascending positions. This reorders knots_ itself, so
  // positions returned by InsertKnot may now name other knots; knots at equal positions may end up
  // in either order.
  if (count_ >= 2)
    std::sort(knots_, knots_ + count_,
              [](const GradientKnot& a, const GradientKnot& b) { return a.position < b.position; });
  return true;
}

// Checked against the count from the last preparation, not the current knot count. The pointer
// refers into prepared_ and is not owned by the caller.
const GradientKnot* GradientData::GetPreparedKnot(int32_t position) const {
  return position >= 0 && position < preparedCount_ ? &prepared_[position] : nullptr;
}

Vector GradientData::EvaluateGradient(double x) const {
  const Vector none = alphaMode_ ? Vector(1, 1, 1) : Vector(0, 0, 0);
  // NaN has to be caught here because it would fail both end comparisons below and reach the
  // search.
  if (count_ == 0 || std::isnan(x)) return none;
  // Outside the knot range the end colours hold. A single knot is fully handled by these two
  // tests, so the search below has at least two knots.
  if (x <= knots_[0].position) return knots_[0].colour;
  if (x >= knots_[count_ - 1].position) return knots_[count_ - 1].colour;
  int64_t lo = 0, hi = count_ - 1;
  // With sorted knots, lo stays at or below x and hi stays above it. Among knots sharing a
  // position equal to x, lo moves to the last one, which gives a hard edge there.
  for (int32_t i = 0; i < 40 && hi - lo > 1; ++i) {
    const int64_t mid = (lo + hi) / 2;
    if (knots_[mid].position <= x)
      lo = mid;
    else
      hi = mid;
  }
  // If the knots are not in order, the bracket may miss x; the first knot's colour is then the
  // fallback.
  if (!(knots_[lo].position <= x && x <= knots_[lo + 1].position)) return knots_[0].colour;
  const GradientKnot& k = knots_[lo];
  const GradientKnot& n = knots_[lo + 1];
  if (k.position == n.position) return k.colour;
  const double t = (x - k.position) / (n.position - k.position);
  const double b = k.bias;
  // Bends t so that the bias point lands on 0.5. With bias 0.25, t = 0.125 gives 0.25, t = 0.25
  // gives 0.5 and t = 0.625 gives 0.75.
  const double u = t < b ? 0.5 * Step(0, b, t) : 0.5 + 0.5 * Step(b, 1, t);
  Vector c;
  switch (k.interpolation) {
    case 0: {
      // At either end of the array the missing outer neighbour is replaced by the nearer knot of
      // the segment.
      const GradientKnot& p = lo > 0 ? knots_[lo - 1] : k;
      const GradientKnot& q = lo + 2 < count_ ? knots_[lo + 2] : n;
      c = Vector(std::fmin(CatmullRom(p.colour.x, k.colour.x, n.colour.x, q.colour.x, u), maximum_),
                 std::fmin(CatmullRom(p.colour.y, k.colour.y, n.colour.y, q.colour.y, u), maximum_),
                 std::fmin(CatmullRom(p.colour.z, k.colour.z, n.colour.z, q.colour.z, u), maximum_));
      break;
    }
    case 2: {
      const double v = u < 0 ? 0 : u > 1 ? 1 : u;
      // Smooth ease with zero slope at both knots: v = 0.25 gives 0.15625.
      c = Lerp(k.colour, n.colour, 3 * v * v - 2 * v * v * v);
      break;
    }
    case 3: c = Lerp(k.colour, n.colour, u); break;
    case 5: c = k.colour; break;
    // Uses t directly, so bias has no effect here or in case 7. The constant makes the logarithm
    // reach 1 at t = 1; t = 0.5 gives about 0.62, and case 7 mirrors that to about 0.38.
    case 6: c = Lerp(k.colour, n.colour, std::log(1 + 1.7182819 * t)); break;
    case 7: c = Lerp(k.colour, n.colour, 1 - std::log(1 + 1.7182819 * (1 - t))); break;
    // Holds the first colour until t reaches the bias, then blends linearly over the rest: bias
    // 0.25 and t = 0.625 give a weight of 0.5.
    case 8: c = t < b ? k.colour : Lerp(k.colour, n.colour, Step(b, 1, t)); break;
    // Values 1 and 4 also end here as black; FromContainer rewrites both to 3 while loading.
    default: c = Vector(0, 0, 0); break;
  }
  // Removes the negative part of a cubic undershoot; the upper side was already limited by
  // maximum_.
  return Vector(std::fmax(c.x, 0), std::fmax(c.y, 0), std::fmax(c.z, 0));
}

// A gradient with a separate alpha gradient is itself a colour gradient, so its own alpha mode is
// switched off. An existing alpha_ is reused, the result remains owned by this object, and it is
// null if allocation fails.
GradientData* GradientData::CreateAlphaGradient() {
  alphaMode_ = 0;
  if (!alpha_) alpha_ = Alloc();
  return alpha_;
}

// Brightness is updated before the colour is whitened. A second call leaves the knots unchanged
// because white has a grey value of 1.
void GradientData::ToAlphaGradient() {
  for (int64_t i = 0; i < count_; ++i) {
    knots_[i].brightness *= GreyValue(knots_[i].colour);
    knots_[i].colour = Vector(1, 1, 1);
  }
  alphaMode_ = 1;
}

bool GradientData::RepeatKnots() {
  // The original count is kept because count_ grows inside the second loop.
  const int64_t n = count_;
  if (!Reserve(n * 2, &knots_, &capacity_)) return false;
  // Slightly less than half, so a knot at 1 lands at 0.49999, below the copy of a knot at 0, which
  // lands at 0.5. Knots at 0 and 1 become 0, 0.49999, 0.5 and 0.99999.
  for (int64_t i = 0; i < n; ++i) knots_[i].position *= 0.49999;
  for (int64_t i = 0; i < n; ++i) {
    GradientKnot k = knots_[i];
    k.position += 0.5;
    knots_[count_++] = k;
  }
  return true;
}

bool GradientData::ApplyKnotIndices() {
  if (count_ >= 2 && !PrepareEvaluation()) return false;
  for (int64_t i = 0; i < count_; ++i) {
    const GradientKnot k = knots_[i];
    if (k.index < 0 || k.index >= count_) continue;
    GradientKnot& d = knots_[k.index];
    d.colour = alphaMode_ ? Vector(1, 1, 1) : k.colour;
    d.brightness = k.brightness;
    d.position = k.position;
    d.bias = k.bias;
    d.interpolation = k.interpolation;
  }
  return true;
}

// Covers this gradient and then its alpha_, if there is one. Knot order matters, while indices are
// left out, so gradients that differ only in indices share a checksum yet count as different in
// Compare.
uint32_t GradientData::GetChecksum() const {
  uLong crc = crc32(0L, Z_NULL, 0);
  for (const GradientData* g = this; g; g = (g == this ? alpha_ : nullptr)) {
    uint8_t mode[4] = {uint8_t(g->alphaMode_ ? 1 : 0), 0, 0, 0};
    CrcValue(&crc, mode, 4);
    uint8_t n[8];
    const uint64_t count = static_cast<uint64_t>(g->count_);
    // Bytes are taken out by shifting, lowest first, so the count hashes the same on any byte
    // order.
    for (int i = 0; i < 8; ++i) n[i] = uint8_t(count >> (8 * i));
    CrcValue(&crc, n, 8);
    for (int64_t i = 0; i < g->count_; ++i) {
      const GradientKnot& k = g->knots_[i];
      for (double v : {k.colour.x, k.colour.y, k.colour.z, k.brightness, k.position, k.bias}) CrcDouble(&crc, v);
      uint8_t ip[4];
      const uint32_t v = static_cast<uint32_t>(k.interpolation);
      for (int b = 0; b < 4; ++b) ip[b] = uint8_t(v >> (8 * b));
      CrcValue(&crc, ip, 4);
    }
  }
  return static_cast<uint32_t>(crc);
}

BaseContainer GradientData::ToContainer() const {
  BaseContainer c;
  // The interpolation most knots use; a tie goes to the one whose knots
  // include the lowest position.
  int64_t votes[8] = {};
  double lowest[8];
  for (double& l : lowest) l = HUGE_VAL;
  for (int64_t i = 0; i < count_; ++i) {
    const int32_t ip = knots_[i].interpolation;
    // Values outside 0 to 7 do not vote, which also keeps the array access in range. Interpolation
    // 8 is therefore stored per knot but cannot become the overall value.
    if (ip < 0 || ip > 7) continue;
    ++votes[ip];
    lowest[ip] = std::fmin(lowest[ip], knots_[i].position);
  }
  int32_t best = -1;
  for (int32_t ip = 0; ip < 8; ++ip) {
    if (votes[ip] == 0) continue;
    // With two knots of type 3 at 0.2 and 0.8 and two of type 2 at 0 and 1, the votes tie and type
    // 2 wins through its knot at 0. If the lowest positions tie as well, the smaller type number
    // stays.
    if (best < 0 || votes[ip] > votes[best] || (votes[ip] == votes[best] && lowest[ip] < lowest[best])) best = ip;
  }
  c.SetInt32(kInterpolation, best < 0 ? 2 : best);
  BaseContainer knots;
  for (int64_t i = 0; i < count_; ++i) {
    const GradientKnot& k = knots_[i];
    BaseContainer kc;
    kc.SetVector(1000, alphaMode_ ? Vector(1, 1, 1) : k.colour);
    kc.SetFloat(1001, k.brightness);
    kc.SetFloat(1002, k.position);
    kc.SetFloat(1003, k.bias);
    kc.SetInt32(1004, k.index);
    kc.SetInt32(1005, k.interpolation);
    GeData v;
    v.InitContainer(kc);
    // The knots all use id 0, so they are told apart by their place in the container;
    // FromContainer walks them by entry index.
    knots.InsData(0, v);
  }
  c.SetContainer(kKnots, knots);
  return c;
}

// Appends to the knots already present, so callers that want a replacement reset count_ first.
// Entries that are not containers are skipped, and a failed allocation leaves the knots added so
// far.
bool GradientData::FromContainer(const BaseContainer& knots, int32_t defaultInterpolation) {
  for (int32_t i = 0; i < knots.GetEntryCount(); ++i) {
    const BaseContainer* kc = knots.GetIndexData(i)->GetContainer();
    if (!kc) continue;
    GradientKnot k;
    const Vector read = kc->GetVector(1000, Vector(0, 0, 0));
    k.colour = read;
    k.brightness = kc->GetFloat(1001, 0);
    k.position = kc->GetFloat(1002, 0);
    k.bias = kc->GetFloat(1003, 0);
    k.index = kc->GetInt32(1004, 0);
    k.interpolation = kc->GetInt32(1005, defaultInterpolation);
    if (k.interpolation == 4) {
      k.interpolation = 3;
      // A bias of 0.5 leaves t unbent, which makes this a plain linear blend whatever bias was
      // stored.
      k.bias = 0.5;
    } else if (k.interpolation == 1) {
      k.interpolation = 3;
    } else if (k.interpolation == 6 || k.interpolation == 7) {
      usesExp_ = 1;
    }
    if (alphaMode_) {
      k.colour = Vector(1, 1, 1);
      // Uses the colour as read, since k.colour has just been replaced by white.
      k.brightness *= GreyValue(read);
    }
    if (!Append(k)) return false;
  }
  return true;
}

bool GradientData::GetParameter(int32_t id, GeData* out) const {
  switch (id) {
    case kMode: out->SetInt(alpha_ ? 2 : alphaMode_ ? 1 : 0); return true;
    case kKnots: {
      const BaseContainer c = ToContainer();
      // ToContainer sets the knot list even for an empty gradient, so the instance is there to
      // dereference.
      out->SetContainer(*c.GetContainerInstance(kKnots));
      return true;
    }
    case 1003: out->SetInt(0); return true;
    default: out->Free(); return true;
  }
}

bool GradientData::SetParameter(int32_t id, const GeData& value) {
  switch (id) {
    case kMode: {
      const int32_t mode = value.GetIntValue();
      if (mode == 0 || mode == 1) {
        // Modes 0 and 1 drop the separate alpha gradient. The knots are not converted here, unlike
        // in ToAlphaGradient.
        Free(alpha_);
        alphaMode_ = mode == 1 ? 1 : 0;
      } else if (mode == 2) {
        alphaMode_ = 0;
        if (!alpha_ && !(alpha_ = Alloc())) return false;
        alpha_->alphaMode_ = 1;
      }
      return true;
    }
    case kKnots: {
      const BaseContainer* c = value.GetContainer();
      // Checked before the count is reset, so a value of the wrong type leaves the current knots
      // in place.
      if (!c) return false;
      count_ = 0;
      return FromContainer(*c, 0);
    }
    case 1003: return true;
    default: return false;
  }
}

// Ids are 10000 + index * 100 + component, so 10302 means component 2 of the knot with index 3,
// and 1000010302 the same in alpha_. The lookup matches the stored index and not the array
// position, so ids survive sorting.
GradientKnot* GradientData::FindDescKnot(int32_t a, GradientData** owner, int32_t* component) {
  GradientData* g = this;
  if (a >= kAlphaBase + 1) {
    g = alpha_;
    a -= kAlphaBase;
  }
  if (!g || a < 10000) return nullptr;
  const int32_t index = (a - 10000) / 100;
  *component = (a - 10000) % 100;
  *owner = g;
  for (int64_t i = 0; i < g->count_; ++i)
    if (g->knots_[i].index == index) return &g->knots_[i];
  return nullptr;
}

bool GradientData::GetDescParameter(const ParamPath& id, GeData* out, int32_t* flags) const {
  if (flags) *flags |= 2;
  int32_t a = id.GetLevel(0).id;
  if (a == 0) {
    out->InitCustom(kTypeId, this);
    return true;
  }
  int32_t component = 0;
  GradientData* g = nullptr;
  // The cast lets the const getter share the lookup, which changes nothing in the gradient.
  const GradientKnot* found = const_cast<GradientData*>(this)->FindDescKnot(a, &g, &component);
  if (found) {
    const GradientKnot& k = *found;
    // The mode comes from the owner of the knot, which may be alpha_ and not this object.
    const Vector colour = g->alphaMode_ ? Vector(1, 1, 1) : k.colour;
    switch (component) {
      case 0:
        switch (id.GetLevel(1).id) {
          case 1000: out->SetFloat(colour.x); break;
          case 1001: out->SetFloat(colour.y); break;
          case 1002: out->SetFloat(colour.z); break;
          default: out->SetVector(colour); break;
        }
        break;
      case 1: out->SetFloat(k.brightness); break;
      case 2: out->SetFloat(k.position); break;
      case 3: out->SetFloat(k.bias); break;
      case 4: out->SetInt(k.interpolation); break;
      default: break;
    }
  }
  return true;
}

bool GradientData::SetDescParameter(const ParamPath& id, const GeData& value, int32_t* flags) {
  if (flags) *flags |= 2;
  int32_t a = id.GetLevel(0).id;
  if (a == 0) {
    if (auto* src = static_cast<const GradientData*>(value.GetCustomData());
        src && value.GetType() == kTypeId)
      CopyFrom(src);
    return true;
  }
  int32_t component = 0;
  GradientData* g = nullptr;
  if (GradientKnot* found = FindDescKnot(a, &g, &component)) {
    GradientKnot& k = *found;
    switch (component) {
      case 0: {
        // Starts from the stored colour so that writing one channel keeps the other two.
        Vector c = k.colour;
        switch (id.GetLevel(1).id) {
          case 1000: c.x = value.GetFloat(); break;
          case 1001: c.y = value.GetFloat(); break;
          case 1002: c.z = value.GetFloat(); break;
          default: c = value.GetVector(); break;
        }
        if (g->alphaMode_) {
          k.brightness *= GreyValue(c);
          k.colour = Vector(1, 1, 1);
        } else {
          k.colour = c;
        }
        break;
      }
      case 1: k.brightness = value.GetFloat(); break;
      // Does not re-sort, so PrepareEvaluation has to run before the gradient is sampled again.
      case 2: k.position = value.GetFloat(); break;
      case 3: k.bias = value.GetFloat(); break;
      case 4: k.interpolation = value.GetIntValue(); break;
      default: break;
    }
  }
  return true;
}

bool GradientData::CopyFrom(const GradientData* s) {
  if (!s) return false;
  // Copying onto itself must stop here, because freeing alpha_ below would destroy the source.
  if (s == this) return true;
  // Both blocks are reserved before any count or knot changes, so running out of memory here
  // leaves the contents intact. A later failure while copying alpha_ does not undo the main knots.
  if (!Reserve(s->count_, &knots_, &capacity_) || !Reserve(s->preparedCount_, &prepared_, &preparedCapacity_))
    return false;
  // An empty source may have no block at all, so the copy is skipped for zero knots.
  if (s->count_) std::memcpy(knots_, s->knots_, sizeof(GradientKnot) * size_t(s->count_));
  count_ = s->count_;
  if (s->preparedCount_) std::memcpy(prepared_, s->prepared_, sizeof(GradientKnot) * size_t(s->preparedCount_));
  preparedCount_ = s->preparedCount_;
  alphaMode_ = s->alphaMode_;
  // Travels with the sorted knots, so a copy of a prepared gradient can be sampled without
  // preparing it again.
  maximum_ = s->maximum_;
  oldFile_ = s->oldFile_;
  usesExp_ = s->usesExp_;
  Free(alpha_);
  if (s->alpha_) {
    alpha_ = Alloc();
    if (!alpha_ || !alpha_->CopyFrom(s->alpha_)) return false;
  }
  return true;
}

// Reports 0 for equal and 1 for different, with no ordering. A null on either side counts as
// different, even when both are null. Knots are compared position by position, so the same knots
// in another order differ.
int32_t GradientData::Compare(const GradientData* a, const GradientData* b) {
  if (!a || !b) return 1;
  if (a->alphaMode_ != b->alphaMode_ || (a->alpha_ == nullptr) != (b->alpha_ == nullptr)) return 1;
  auto listsEqual = [](const GradientData* x, const GradientData* y) {
    if (x->count_ != y->count_) return false;
    for (int64_t i = 0; i < x->count_; ++i)
      if (!KnotsEqual(x->knots_[i], y->knots_[i])) return false;
    return true;
  };
  if (!listsEqual(a, b)) return 1;
  if (a->alpha_ && !listsEqual(a->alpha_, b->alpha_)) return 1;
  return 0;
}

// Read consumes the values in this same order: main container, alpha flag, alpha container if
// flagged, then the mode.
bool GradientData::Write(HyperFile* hf) const {
  hf->WriteContainer(ToContainer());
  hf->WriteBool(alpha_ != nullptr);
  if (alpha_) hf->WriteContainer(alpha_->ToContainer());
  hf->WriteBool(alphaMode_ != 0);
  return true;
}

bool GradientData::Read(HyperFile* hf, int32_t level) {
  if (level <= 0) return true;
  BaseContainer c;
  bool hasAlpha = false;
  if (!hf->ReadContainer(&c, true) || !hf->ReadBool(&hasAlpha)) return false;
  BaseContainer* knots = c.GetContainerInstance(kKnots);
  count_ = 0;
  if (knots) {
    // Has to come before FromContainer, which copies the indices into the knots.
    RepairIndices(knots, false);
    // The stored overall interpolation fills in for knots that have none of their own.
    if (!FromContainer(*knots, c.GetInt32(kInterpolation, 0))) return false;
  }
  if (hasAlpha) {
    GradientData* alpha = CreateAlphaGradient();
    if (!alpha) return false;
    BaseContainer ac;
    if (!hf->ReadContainer(&ac, true)) return false;
    alpha->count_ = 0;
    if (BaseContainer* ak = ac.GetContainerInstance(kKnots)) {
      // Files before 11005 kept alpha grey in the colour, so it is folded into brightness first.
      RepairIndices(ak, hf->GetFileVersion() < 11005);
      if (!alpha->FromContainer(*ak, ac.GetInt32(kInterpolation, 0))) return false;
    }
    // Merged upwards so that the outer gradient's flag also covers exponential knots in alpha_.
    usesExp_ |= alpha->usesExp_;
  }
  if (hf->GetFileVersion() <= 11004) oldFile_ = 1;
  // Below level 2 the mode is not read and alphaMode_ keeps its current value.
  if (level >= 2) {
    bool mode = false;
    if (hf->ReadBool(&mode)) alphaMode_ = mode ? 1 : 0;
  }
  return true;
}

// ---------------------------------------------------------------------------
// The gradient as a typed value

namespace {
void* GradientCreate() { return GradientData::Alloc(); }
// Free clears just the local pointer here; the caller's own pointer is left as it was.
void GradientFree(void* p) {
  auto* g = static_cast<GradientData*>(p);
  GradientData::Free(g);
}
bool GradientCopy(const void* s, void* d, TransArray*) {
  return s && d && static_cast<GradientData*>(d)->CopyFrom(static_cast<const GradientData*>(s));
}
int32_t GradientCompare(const void* a, const void* b) {
  return GradientData::Compare(static_cast<const GradientData*>(a), static_cast<const GradientData*>(b));
}
bool GradientWrite(const void* p, HyperFile* hf) { return static_cast<const GradientData*>(p)->Write(hf); }
bool GradientRead(void* p, HyperFile* hf, int32_t level) { return static_cast<GradientData*>(p)->Read(hf, level); }
}  // namespace

// Ties the gradient's type id to the callbacks above, which cast their void pointers back to
// GradientData, so this id must be used with no other class.
CustomDataType GradientCustomType() {
  return MakeCustomDataType(GradientData::kTypeId, 1, GradientCreate, GradientFree, GradientCopy, GradientCompare,
                            GradientWrite, GradientRead);
}

// ---------------------------------------------------------------------------

UnitScaleData* UnitScaleData::Alloc() { return HeapNew<UnitScaleData>(); }

// Accepts null and clears the caller's pointer, so a repeated call does nothing.
void UnitScaleData::Free(UnitScaleData*& u) {
  if (!u) return;
  HeapDelete(u);
  u = nullptr;
}

}  // namespace Tessera
