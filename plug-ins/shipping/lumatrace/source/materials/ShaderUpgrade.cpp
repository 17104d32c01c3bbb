// Legacy shader records of host textures rewritten into the current kinds the
// conversion understands (an approximation of each legacy kind, fields the
// rewrite leaves alone keeping the host's defaults of the new record), and
// current records written back as the legacy kinds that stand for them.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "ISDK.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"
#include "ydfc/objects/YDTextureShaders.h"
#include "materials/Materials.h"
#include "materials/ShaderConversion.h"
#include "materials/ShaderUpgrade.h"

namespace Lumatrace {

namespace {

using RGB = std::array<int32_t, 3>;
constexpr RGB kBlack = {0, 0, 0}, kWhite = {255, 255, 255};
constexpr int16_t kPictureProperty = 529, kImageProperty = 550, kImageKindProperty = 533;

// Reads of the legacy (or current) record; missing fields read 0, false and
// black.
struct Source {
  // Source and Target only borrow their handles. Neither frees a record, so both can be copied and
  // passed around freely.
  KDObjectHandle h;
  double f(int n) const { return GetRecordReal(h, int16_t(n)); }
  int32_t i(int n) const { return GetRecordInt(h, int16_t(n)); }
  bool b(int n) const { return GetRecordBool(h, int16_t(n)); }
  // A colour takes three fields in a row, n for red, n + 1 for green and n + 2 for blue, so a
  // colour at 5 is followed by the next one at 8. The low byte is kept, which holds every part
  // within 0 to 255: a stored 300 reads as 44.
  RGB c(int n) const { return {i(n) & 0xFF, i(n + 1) & 0xFF, i(n + 2) & 0xFF}; }
};

// Writes of the new record.
struct Target {
  KDObjectHandle h;
  void I(int n, int32_t v) const { YDFC::YDObjects::YDTextureShaderBase(h).SetFieldInt(int16_t(n), v); }
  void R(int n, double v) const { YDFC::YDObjects::YDTextureShaderBase(h).SetFieldReal(int16_t(n), v); }
  void B(int n, bool v) const { YDFC::YDObjects::YDTextureShaderBase(h).SetFieldBool(int16_t(n), v); }
  // Writes the three parts to n, n + 1 and n + 2, the layout Source::c reads. Nothing is cut here,
  // so a part above 255 from Grey reaches the record as it is.
  void C(int n, const RGB& v) const {
    for (int k = 0; k < 3; ++k) I(n + k, v[size_t(k)]);
  }
};

// The handle inside the result is null when the host makes no record, so callers test h before
// they write fields. Most builders choose their values first and call this afterwards, so that an
// unknown kind leaves no new record on the texture.
Target Make(KDObjectHandle texture, int32_t family, int32_t kind) {
  return Target{gSDK->CreateShaderRecord(texture, family, kind)};
}

// A grey of 255 times a real; only the tiles' third colour is cut to its low
// byte, the other greys keep what the product gives.
RGB Grey(double v, bool lowByte = false) {
  // Truncation goes towards zero, so 0.5 gives 127.5 and then 127. With lowByte a value above 1
  // wraps: 1.01 gives 257 and then 1, where the other greys would keep 257.
  int32_t g = int32_t(std::trunc(255.0 * v));
  if (lowByte) g &= 0xFF;
  return {g, g, g};
}
double Norm(const RGB& c) {
  return std::sqrt(std::pow(c[0] / 255.0, 2) + std::pow(c[1] / 255.0, 2) + std::pow(c[2] / 255.0, 2));
}
// Applying it twice gives the first colour back, which is how plain transparency colours survive
// an upgrade followed by a downgrade.
RGB Inverse(const RGB& c) { return {255 - c[0], 255 - c[1], 255 - c[2]}; }

// The picture the source record holds (property 529), copied onto the new
// record.
void CopyPicture(KDObjectHandle from, KDObjectHandle to) {
  // The picture is duplicated so that the source record keeps its own. A missing picture or a
  // failed duplicate is passed over in silence, and the new record then stays without one.
  if (KDObjectHandle picture = RecordImage(from, kPictureProperty))
    if (KDObjectHandle copy = gSDK->DuplicateObject(picture)) gSDK->AttachAuxObject(copy, to);
}

bool In(int32_t k, std::initializer_list<int32_t> kinds) { return std::find(kinds.begin(), kinds.end(), k) != kinds.end(); }

// Colour noise: noise type, the two colours, scale, low and high clip,
// octaves.
KDObjectHandle NoiseColour(KDObjectHandle texture, const Source& s, int32_t k) {
  // The row gathers what differs between the legacy kinds, so one block of writes below serves
  // them all. A kind without a row returns before Make is called.
  struct Row {
    int32_t type;
    RGB a, b;
    double scale, low, high;
    int32_t octaves;
  } r{};
  // Kind 5 has two rows: a non-zero field 5 is used as the octave count with type 101, and zero
  // falls to the row after it with type 20 and one octave, so the narrower test must stay first.
  // Octaves derived from a real are scaled and truncated: kind 7 with 0.35 in field 11 gives 3.
  if (k == 1) r = {101, {171, 171, 236}, {51, 51, 116}, 5 * s.f(4), 0, 1, s.i(5)};
  else if (k == 5 && s.i(5) != 0) r = {101, s.c(6), s.c(9), 5 * s.f(4), 0, 1, s.i(5)};
  else if (k == 5) r = {20, s.c(6), kBlack, 0.05 * s.f(4), 0, 1, 1};
  else if (k == 7) r = {100, s.c(5), s.c(8), 15 * s.f(4), 0, 1, int32_t(std::trunc(10 * s.f(11)))};
  else if (k == 8) r = {20, s.c(5), s.c(8), 0.1 * s.f(4), 0.5, 1, s.i(11)};
  else if (k == 9) r = {26, s.c(11), s.c(8), 3 * s.f(4), 0.3, 0.3, 5};
  else if (k >= 20 && k <= 25) r = {100, s.c(5), s.c(8), 10 * s.f(4), 0, 1, int32_t(std::trunc(4 * s.f(14)))};
  else if (k == 33) r = {23, s.c(6), kBlack, 3 * s.f(4), 0, 1, 5};
  else if (k == 38) r = {20, kBlack, s.c(5), 2 * s.f(4), 0.45, 0.55, s.i(8)};
  else return nullptr;
  Target t = Make(texture, 1, 43);
  if (!t.h) return nullptr;
  // The two colours fill fields 5 to 7 and 8 to 10. BumpFromColour later reads fields 4, 11, 12,
  // 16, 17 and 18 of this layout, so a change here has to be matched there.
  t.I(4, r.type), t.C(5, r.a), t.C(8, r.b), t.B(11, true), t.R(12, r.scale), t.R(16, r.low), t.R(17, r.high);
  t.I(18, r.octaves);
  return t.h;
}

KDObjectHandle NoiseTransparency(KDObjectHandle texture, const Source& s) {
  Target t = Make(texture, 3, 14);
  if (!t.h) return nullptr;
  // h is half of field 6 and d the high clip, capped at 1. With field 5 at 0.4 and field 6 at 0.2,
  // h is 0.1, the high clip 0.5 and the low clip 0.4.
  const double h = s.f(6) / 2, d = std::min(h + s.f(5), 1.0);
  t.I(4, 1), t.C(5, kBlack), t.C(8, kWhite), t.B(11, true), t.R(12, 1.5 * s.f(4));
  // The low clip is measured down from the capped high clip, so the gap stays at h near the top:
  // field 5 at 0.95 and field 6 at 0.2 give 1 and 0.9. The floor of 0 catches a d smaller than h.
  t.R(17, d), t.R(16, std::max(d - h, 0.0)), t.I(18, 1);
  return t.h;
}

KDObjectHandle NoiseBump(KDObjectHandle texture, const Source& s, int32_t k) {
  // Same scheme as NoiseColour, but the bump record has no colours. The last value, w, goes to
  // field 16 with a lower limit.
  struct Row {
    int32_t type;
    bool flag;
    double scale, low, high;
    int32_t octaves;
    double w;
  } r{};
  const double f5 = s.f(5);
  // Kind 1 takes field 5 with its sign turned, the other rows as it stands or as a fixed 1. Kinds
  // 8 and 9 use that 1 because UpgradeBump sends them here only when field 5 is not above zero.
  // Kind 11 splits on field 6 as colour kind 5 does on its field 5, again with the narrower test
  // first.
  if (k == 1) r = {15, true, 0.1 * s.f(4), 0, 1, 5, -f5};
  else if (k == 2) r = {1, true, 0.1 * s.f(4), 0, 1, s.i(6), f5};
  else if (k == 6) r = {1, false, 0.2 * s.f(4), 0, 1, s.i(6), f5};
  else if (k == 8) r = {20, true, s.f(4), 0, 1, 5, 1};
  else if (k == 9) r = {20, false, s.f(4), 0, 1, 5, 1};
  else if (k == 11 && s.i(6) != 0) r = {101, true, 5 * s.f(4), 0, 1, s.i(6), f5};
  else if (k == 11) r = {20, true, 0.05 * s.f(4), 0, 1, 1, f5};
  else if (k == 12) r = {100, true, 15 * s.f(4), 0, 1, int32_t(std::trunc(10 * s.f(7))), f5};
  else if (k == 13) r = {20, true, 0.1 * s.f(4), 0.5, 1, s.i(7), f5};
  else if (k == 14) r = {26, true, 3 * s.f(4), 0.3, 0.3, 5, f5};
  else if (k >= 23 && k <= 28) r = {100, true, 10 * s.f(4), 0, 1, int32_t(std::trunc(10 * s.f(10))), f5};
  else if (k == 36) r = {23, true, 3 * s.f(4), 0, 1, 5, f5};
  else if (k == 38) r = {20, true, 2 * s.f(4), 0, 1, s.i(6), f5};
  else return nullptr;
  Target t = Make(texture, 4, 42);
  if (!t.h) return nullptr;
  t.I(4, r.type), t.B(7, r.flag), t.R(8, r.scale), t.R(12, r.low), t.R(13, r.high), t.I(14, r.octaves);
  // Values below 0.2 are raised to 0.2, which also catches zero, negative and missing fields.
  t.R(16, std::max(r.w, 0.2));
  return t.h;
}

KDObjectHandle TilesColour(KDObjectHandle texture, const Source& s, int32_t k) {
  struct Row {
    int32_t pattern;
    RGB a, b, c;
    double r18, r19;
    bool b20, b21;
    double r22;
  } r{};
  // Kinds 3 and 11 pass field 4 on unscaled and use two source colours beside black. The later
  // rows double field 4 and repeat one colour in b and c. Kind 16 takes a quarter of field 6, so
  // 0.4 becomes 0.1, and kind 19 differs from 12 and 17 only in its last switch.
  if (k == 3 || k == 11) r = {21, kBlack, s.c(5), s.c(8), 0, 0, false, true, s.f(4)};
  else if (k == 12 || k == 17) r = {6, s.c(9), s.c(6), s.c(6), s.f(5), 0.01, true, true, 2 * s.f(4)};
  else if (k == 14) r = {21, s.c(8), s.c(11), s.c(11), s.f(7), 0.01, true, true, 2 * s.f(4)};
  else if (k == 16) r = {2, s.c(8), s.c(11), s.c(11), 0.25 * s.f(6), 0.01, true, true, 2 * s.f(4)};
  else if (k == 19) r = {6, s.c(9), s.c(6), s.c(6), s.f(5), 0.01, true, false, 2 * s.f(4)};
  else return nullptr;
  Target t = Make(texture, 1, 44);
  if (!t.h) return nullptr;
  t.I(4, r.pattern), t.C(5, r.a), t.C(8, r.b), t.C(11, r.c), t.R(18, r.r18), t.R(19, r.r19), t.B(20, r.b20);
  t.B(21, r.b21), t.R(22, r.r22);
  return t.h;
}

KDObjectHandle TilesTransparency(KDObjectHandle texture, const Source& s, int32_t k) {
  Target t = Make(texture, 3, 15);
  if (!t.h) return nullptr;
  // Both legacy kinds share the pattern and the two switches; the colours, the gap values and the
  // scale differ below.
  t.I(4, 21), t.B(20, false), t.B(21, true);
  // UpgradeTransparency sends only kinds 4 and 5 here, so the other branch stands for kind 5. Kind
  // 4 turns two reals into greys on black, while kind 5 puts one grey against white and doubles
  // the scale.
  if (k == 4) {
    t.C(5, kBlack), t.C(8, Grey(s.f(6))), t.C(11, Grey(s.f(5), true)), t.R(18, 0), t.R(19, 0), t.R(22, s.f(4));
  } else {
    t.C(5, Grey(s.f(8))), t.C(8, kWhite), t.C(11, kWhite), t.R(18, s.f(7)), t.R(19, 0.01), t.R(22, 2 * s.f(4));
  }
  return t.h;
}

KDObjectHandle TilesBump(KDObjectHandle texture, const Source& s, int32_t k) {
  struct Row {
    int32_t pattern;
    double a, g, b;
    bool b12, b13;
    double l, h;
  } r{};
  // Kind 7 turns field 5 round, so 0.3 is written as 0.7. Kinds 10 and 16 are the rows with a zero
  // in a, which makes field 6 equal to field 5 below. Kind 4 has no source field for h and uses
  // the lower limit of 0.2 directly.
  if (k == 4) r = {2, 1, 0.25 * s.f(6), 0.9, true, true, 2 * s.f(4), 0.2};
  else if (k == 5) r = {21, 1, 0, 1, true, true, 2 * s.f(4), s.f(6)};
  else if (k == 7) r = {27, 1, 1 - s.f(5), 1, true, true, s.f(4), s.f(6)};
  else if (k == 10 || k == 16) r = {21, 0, 0, 0, false, true, s.f(4), s.f(5)};
  else if (k == 17 || k == 20) r = {6, 1, s.f(7), 0.01, true, true, 2 * s.f(4), s.f(5)};
  else if (k == 18) r = {21, 1, s.f(9), 0.01, true, true, 2 * s.f(4), s.f(5)};
  else if (k == 19) r = {2, 1, 0.25 * s.f(8), 0.01, true, true, 2 * s.f(4), s.f(5)};
  else if (k == 22) r = {6, 1, s.f(7), 0.01, true, false, 2 * s.f(4), s.f(5)};
  else return nullptr;
  Target t = Make(texture, 4, 43);
  if (!t.h) return nullptr;
  // Fields 5, 7 and 8 are the same for every row; field 6 comes from the row. In BumpFromColour
  // fields 5 to 7 hold the lengths of the three tile colours instead.
  t.R(5, 0.0), t.R(7, 1.0), t.R(8, 1.0);
  t.I(4, r.pattern), t.R(6, r.a), t.R(10, r.g), t.R(11, r.b), t.B(12, r.b12), t.B(13, r.b13), t.R(14, r.l);
  t.R(17, std::max(r.h, 0.2));
  return t.h;
}

KDObjectHandle BricksColour(KDObjectHandle texture, const Source& s, int32_t k) {
  // These starting values follow the field order of kinds 10 and 18, with field 4 to 7 read
  // straight through. Kind 32 replaces those that sit elsewhere in its record.
  double r4 = s.f(4), r5 = s.f(5), r6 = s.f(6), r7 = 0.5, r10 = s.f(7), r11 = 0;
  int32_t q = 0, flag = 0;
  std::array<RGB, 6> colours{};
  if (k == 10) {
    // A legacy kind with fewer colours repeats them, so the first two of the six are alike here
    // and the last two alike in all three kinds.
    colours = {s.c(8), s.c(8), kBlack, kBlack, s.c(11), s.c(11)};
  } else if (k == 18) {
    r11 = 0.5 * s.f(18);
    colours = {s.c(8), s.c(11), kBlack, kBlack, s.c(14), s.c(14)};
  } else if (k == 32) {
    // Field 5 holds a mode in this kind, which moves the next sizes up by one: they come from 6
    // and 7 instead of 5 and 6. Field 4 keeps its place.
    r5 = s.f(6), r6 = s.f(7), r10 = s.f(9), r11 = 0.25 * s.f(26);
    const int32_t mode = s.i(5);
    // Modes 2 and 5 set both flags at fields 31 and 32, mode 3 sets field 8, and mode 4 changes
    // the 0.5 of field 7 to 0. Any other mode keeps the starting values.
    if (mode == 2 || mode == 5) flag = 1;
    else if (mode == 3) q = 1;
    else if (mode == 4) r7 = 0.0;
    colours = {s.c(10), s.c(13), s.c(16), s.c(19), s.c(22), s.c(22)};
  } else {
    return nullptr;
  }
  Target t = Make(texture, 1, 45);
  if (!t.h) return nullptr;
  t.R(4, r4), t.R(5, r5), t.R(6, r6), t.R(7, r7), t.I(8, q), t.R(10, r10), t.R(11, r11);
  // Six colours of three fields each start at 12, 15, 18, 21, 24 and 27, so the last one ends at
  // 29, below the flags at 31 and 32.
  for (size_t n = 0; n < colours.size(); ++n) t.C(12 + 3 * int(n), colours[n]);
  t.I(31, flag), t.I(32, flag);
  return t.h;
}

KDObjectHandle BricksBump(KDObjectHandle texture, const Source& s, int32_t k) {
  // Kind 15 uses these values unchanged and kind 21 adds only g. Kind 35 has its mode in field 7,
  // so its later fields are read from higher numbers.
  double h = s.f(4), l = s.f(7), m = s.f(8), o = s.f(9), g = 0, b = 0.5;
  int32_t q = 0, flag = 0;
  if (k == 21) {
    g = 0.5 * s.f(11);
  } else if (k == 35) {
    l = s.f(8), m = s.f(9), o = s.f(11), g = 0.5 * s.f(13);
    // The same modes as in BricksColour, read from field 7 here, so that colour and bump of one
    // brick texture are laid out alike.
    const int32_t mode = s.i(7);
    if (mode == 2 || mode == 5) flag = 1;
    else if (mode == 3) q = 1;
    else if (mode == 4) b = 0.0;
  } else if (k != 15) {
    return nullptr;
  }
  Target t = Make(texture, 4, 44);
  if (!t.h) return nullptr;
  t.R(4, h), t.R(5, l), t.R(6, m), t.R(7, b), t.I(8, q), t.R(10, o), t.R(11, g), t.R(17, 0.1), t.I(19, flag);
  t.I(20, flag), t.R(21, 1.0);
  return t.h;
}

KDObjectHandle PlainColour(KDObjectHandle texture, const Source& s, int32_t family) {
  Target t = family == 1 ? Make(texture, 1, 40) : Make(texture, 3, 11);
  if (!t.h) return nullptr;
  // A colour is copied, while a transparency colour is inverted: white becomes black.
  // DowngradeShaderRecord inverts it again on the way back.
  t.C(4, family == 1 ? s.c(4) : Inverse(s.c(4)));
  return t.h;
}

KDObjectHandle Fresnel(KDObjectHandle texture, const Source& s, int32_t family, int32_t k) {
  if (family == 1) {
    Target t = Make(texture, 1, 42);
    if (!t.h) return nullptr;
    t.I(4, 144), t.I(5, 160), t.I(6, 194), t.C(7, s.c(4));
    return t.h;
  }
  // The same quantity sits in a different field of each legacy kind: 8 for kind 4 and 6 for kind
  // 5.
  const double v = k == 4 ? s.f(8) : k == 5 ? s.f(6) : s.f(15);
  Target t = Make(texture, 2, 32);
  if (!t.h) return nullptr;
  // The real becomes one grey byte written to all three parts. It is rounded to single precision
  // first, then truncated and cut to its low byte: 0.5 gives 127, and 1.5 gives 382 and then 126.
  const int32_t g = int32_t(std::trunc(255.0 * double(float(v)))) & 0xFF;
  t.I(4, g), t.I(5, g), t.I(6, g);
  return t.h;
}

KDObjectHandle Anisotropic(KDObjectHandle texture, const Source& s, int32_t k) {
  Target t = Make(texture, 2, 40);
  if (!t.h) return nullptr;
  t.R(9, 0.15);
  if (k == 12) {
    t.C(4, {196, 196, 196}), t.I(7, 1), t.R(8, s.f(15));
  } else {
    const RGB c = s.c(7);
    // Integer division darkens the colour to a third and drops the rest, so 200 becomes 66. Kind
    // 16 gets pattern 3, and kinds 15 and 17 get 2.
    t.C(4, {c[0] / 3, c[1] / 3, c[2] / 3}), t.I(7, k == 16 ? 3 : 2), t.R(8, 0.5);
  }
  return t.h;
}

KDObjectHandle Mirror(KDObjectHandle texture, const Source& s, int32_t k) {
  // Entry k - 18 belongs to legacy kind k, so the twelve rows must stay in the order of kinds 18
  // to 29.
  static const std::array<RGB, 12> kMetals = {{{227, 232, 233},
                                                {162, 169, 176},
                                                {175, 164, 155},
                                                {235, 155, 136},
                                                {241, 177, 98},
                                                {92, 75, 73},
                                                {197, 197, 195},
                                                {168, 151, 132},
                                                {187, 174, 164},
                                                {172, 158, 146},
                                                {246, 241, 229},
                                                {127, 123, 117}}};
  RGB c;
  // The mean of fields 6 and 7 is the starting value, and kinds 2 and 18 to 29 keep it. Kinds 1, 7
  // and 8 replace it with a single field, and only kind 8 fills e.
  double v = (s.f(7) + s.f(6)) / 2, e = 0;
  if (k == 1) c = kWhite, v = s.f(7);
  else if (k == 2) c = {244, 246, 229};
  else if (k == 7) c = {253, 253, 253}, v = s.f(5);
  else if (k == 8) c = kWhite, v = s.f(7), e = s.f(9);
  else if (k >= 18 && k <= 29) c = kMetals[size_t(k - 18)];
  else return nullptr;
  Target t = Make(texture, 2, 31);
  if (!t.h) return nullptr;
  t.I(4, c[0]), t.I(5, c[1]), t.I(6, c[2]), t.R(7, std::min(v, 1.0)), t.R(8, e);
  return t.h;
}

KDObjectHandle PavementColour(KDObjectHandle texture, const Source& s) {
  Target t = Make(texture, 1, 46);
  if (!t.h) return nullptr;
  // Field 5 of the new record is a ratio: 1 in source field 6 and 20 in field 5 give 0.05. A zero
  // or missing field 6 gives 0.08 instead.
  t.R(4, 1.5 * s.f(4)), t.R(5, s.f(6) != 0 ? s.f(6) / s.f(5) : 0.08);
  t.C(7, s.c(9)), t.C(10, s.c(12)), t.C(15, s.c(18)), t.C(18, s.c(21));
  t.R(13, 0.5), t.R(14, 0.5), t.R(28, 0.0);
  return t.h;
}

KDObjectHandle PavementBump(KDObjectHandle texture, const Source& s, int32_t k) {
  // Kinds 8 and 9 use these fixed values. Their g of twice field 4 is multiplied by 1.5 below, so
  // they end at three times field 4.
  double g = 2 * s.f(4), e = 1, f = 1, a = 0, b = 1, c = 0, d = 1;
  if (k == 40) {
    // Scale and ratio follow the same formulas as PavementColour, 1.5 times field 4 and field 6
    // over field 5, so that the relief keeps step with the colour pattern. Change both together.
    g = s.f(4), e = s.f(6) != 0 ? s.f(6) / s.f(5) : 0.08, f = 0.05, a = s.f(9), b = s.f(10), c = s.f(15);
    d = s.f(14);
  }
  Target t = Make(texture, 4, 45);
  if (!t.h) return nullptr;
  t.R(4, 1.5 * g), t.R(5, e), t.R(6, f), t.R(7, a), t.R(8, b), t.R(11, c), t.R(12, d);
  t.R(9, 0.0), t.R(10, 0.0), t.R(13, 0.0), t.R(16, 0.0), t.R(18, 1.0);
  return t.h;
}

KDObjectHandle Plastic(KDObjectHandle texture, const Source& s, int32_t k) {
  Target t = Make(texture, 2, 35);
  if (!t.h) return nullptr;
  const double l = std::log10(s.f(7));
  // With 100 in field 7, l is 2: kind 9 gives 0.25, and kind 10 gives 1.58, which is cut to 1
  // below. With 1 in field 7 both give 1.
  const double e = k == 9 ? std::pow(0.5, l) : 0.29 * l + 1;
  // A negative field 7 makes the logarithm not a number, which std::clamp would let through, so it
  // is turned into 0 first. A zero gives an infinity, which the clamp brings to 1 for kind 9 and 0
  // for kind 10.
  t.C(4, s.c(8)), t.R(7, std::min(s.f(6), 1.0)), t.R(8, std::clamp(std::isnan(e) ? 0.0 : e, 0.0, 1.0));
  return t.h;
}

KDObjectHandle Image(KDObjectHandle texture, const Source& s, int32_t family, int32_t k) {
  Target t{};
  if (family == 1) {
    t = Make(texture, 1, 41);
    if (!t.h) return nullptr;
    // Field 5 becomes the colour mode: 1 for kind 15, 2 for kind 13 with its switch at field 9
    // set, and 3 for kind 13 with a colour of its own. DowngradeImage reads these modes back.
    if (k == 15) t.I(5, 1), t.C(6, kBlack);
    else if (s.b(9)) t.I(5, 2), t.C(6, kBlack);
    else t.I(5, 3), t.C(6, s.c(6));
    t.B(9, s.f(5) != 0);
  } else if (family == 2) {
    t = Make(texture, 2, 30);
    if (!t.h) return nullptr;
    // The legacy value counts from 1, so 1.25 is written as 0.25, with an upper limit of 1.
    t.R(5, std::min(s.f(7) - 1, 1.0));
  } else if (family == 3 && k == 6) {
    t = Make(texture, 3, 12);
  } else if (family == 3) {
    t = Make(texture, 3, 19);
    if (!t.h) return nullptr;
    // The two mask settings move down by one field, from 6 and 7 to 5 and 6. DowngradeImage moves
    // them up again.
    t.I(5, s.i(6)), t.I(6, s.i(7)), t.B(7, s.f(5) != 0);
  } else {
    t = Make(texture, 4, 41);
    if (!t.h) return nullptr;
    t.B(5, s.f(6) != 0);
  }
  if (!t.h) return nullptr;
  CopyPicture(s.h, t.h);
  return t.h;
}

KDObjectHandle BumpFromColour(KDObjectHandle texture, const Source& bump) {
  // The bump is derived from the texture's own colour record, which must already be of current
  // kind 41, 43 or 44. A colour still in a legacy kind gives null, so colour has to be upgraded
  // before this bump.
  KDObjectHandle colourRecord = gSDK->GetShaderRecord(texture, 1);
  int32_t family = 0, kind = 0;
  if (!colourRecord || !GetShaderFamilyAndKind(colourRecord, family, kind)) return nullptr;
  const Source c{colourRecord};
  const double s = std::max(bump.f(4), 0.2);
  if (kind == 41) {
    if (!RecordImage(colourRecord, kImageProperty)) return nullptr;
    Target t = Make(texture, 4, 41);
    if (!t.h) return nullptr;
    t.R(5, s);
    CopyPicture(colourRecord, t.h);
    return t.h;
  }
  if (kind == 43) {
    Target t = Make(texture, 4, 42);
    if (!t.h) return nullptr;
    // After the type at field 4, each bump field is the colour field less four, such as 16 to 12,
    // because the bump record does not hold the two colours.
    t.I(4, c.i(4)), t.B(7, c.b(11)), t.R(8, c.f(12)), t.R(12, c.f(16)), t.R(13, c.f(17)), t.I(14, c.i(18));
    t.R(16, s);
    return t.h;
  }
  if (kind == 44) {
    Target t = Make(texture, 4, 43);
    if (!t.h) return nullptr;
    // Each tile colour is reduced to its length and becomes a height, so brighter tiles get larger
    // values. The remaining settings move down by eight fields, such as 18 to 10.
    t.I(4, c.i(4)), t.R(5, Norm(c.c(5))), t.R(6, Norm(c.c(8))), t.R(7, Norm(c.c(11))), t.R(8, 1.0);
    t.R(10, c.f(18)), t.R(11, c.f(19)), t.B(12, c.b(20)), t.B(13, c.b(21)), t.R(14, c.f(22)), t.R(17, s);
    return t.h;
  }
  return nullptr;
}

// The wood presets: a built-in picture of the materials object as the image
// of a new image record.
KDObjectHandle WoodPreset(KDObjectHandle texture, int32_t family, int32_t k) {
  static constexpr std::array<int16_t, 6> kPresets = {18005, 18003, 18002, 18000, 18001, 18004};
  // The presets start at kind 26 for colours and 29 for bumps, in the same order. Colour kind 27
  // and bump kind 30 both give index 1, picture 18003.
  const int32_t index = family == 1 ? k - 26 : k - 29;
  if (index < 0 || index >= int32_t(kPresets.size())) return nullptr;
  Zentrik::IZentrikMaterials* materials = nullptr;
  if (JD_YDQueryInterface(Zentrik::kMaterialsClassID, reinterpret_cast<void**>(&materials)) != 0 || !materials)
    return nullptr;
  const uint8_t* bytes = nullptr;
  int64_t count = 0;
  materials->GetPresetImage(kPresets[size_t(index)], bytes, count);
  // The bytes stay with the materials object the host keeps.
  materials->Release();
  if (!bytes || count <= 0) return nullptr;
  // The host call takes a 32-bit length, so a larger count is cut to INT32_MAX before the
  // conversion.
  KDObjectHandle image = gSDK->CreateImageFromFileBytes(bytes, int32_t(std::min<int64_t>(count, INT32_MAX)));
  if (!image) return nullptr;
  gSDK->AddImageToDocument(image);
  TaggedValueRecord kindValue;
  const int16_t two = 2;
  kindValue.type = kTaggedShort;
  // The property value is a raw buffer, so the 16-bit number is copied in bytewise to match the
  // kTaggedShort type set above.
  std::memcpy(kindValue.value, &two, sizeof two);
  gSDK->SetObjectProperty(image, kImageKindProperty, &kindValue);
  Target t = Make(texture, family, 41);
  if (!t.h) return nullptr;
  // Only these three colour presets carry a colour of their own, written with mode 3. The others
  // keep the host's default mode.
  if (family == 1 && (k == 27 || k == 30 || k == 31)) {
    t.I(5, 3);
    t.C(6, k == 27 ? RGB{209, 160, 115} : k == 30 ? RGB{153, 85, 51} : RGB{238, 233, 204});
  }
  // A new image goes under the record's image slot, not under the record itself as in CopyPicture.
  if (KDObjectHandle slot = gSDK->GetShaderImageSlot(t.h)) gSDK->AttachAuxObject(image, slot);
  return t.h;
}

KDObjectHandle UpgradeColour(KDObjectHandle texture, const Source& s, int32_t k) {
  // Kinds outside these lists, such as 4 and 34 to 37, end in null without a new record. A kind
  // added here also needs a row in the builder it is sent to.
  if (In(k, {1, 5, 7, 8, 9, 20, 21, 22, 23, 24, 25, 33, 38})) return NoiseColour(texture, s, k);
  if (k == 2) return Fresnel(texture, s, 1, k);
  if (In(k, {3, 11, 12, 14, 16, 17, 19})) return TilesColour(texture, s, k);
  if (k == 6) return PlainColour(texture, s, 1);
  if (In(k, {10, 18, 32})) return BricksColour(texture, s, k);
  if (k == 13 || k == 15) return Image(texture, s, 1, k);
  if (k >= 26 && k <= 31) return WoodPreset(texture, 1, k);
  if (k == 39) return PavementColour(texture, s);
  return nullptr;
}

KDObjectHandle UpgradeReflectivity(KDObjectHandle texture, const Source& s, int32_t k) {
  if (In(k, {1, 2, 7, 8}) || (k >= 18 && k <= 29)) return Mirror(texture, s, k);
  if (k == 3) {
    Target t = Make(texture, 2, 38);
    if (!t.h) return nullptr;
    t.R(4, 1.0), t.B(5, false), t.B(6, false), t.R(7, 0.0);
    return t.h;
  }
  if (k == 4 || k == 5) {
    // A glass-like reflectivity: a glass transparency and a Fresnel reflection.
    const double d = k == 4 ? s.f(7) : s.f(5), c = k == 4 ? s.f(10) : s.f(8), b = k == 4 ? 0.0 : s.f(9);
    Target t = Make(texture, 3, 13);
    if (!t.h) return nullptr;
    // The middle value is held between 1 and 3, so a missing field, which reads 0, becomes 1.
    t.R(4, d), t.R(5, std::min(std::max(c, 1.0), 3.0)), t.R(10, b);
    // The Fresnel record is an extra in family 2 beside the glass record in family 3. Its result
    // is not checked, so the glass record is answered even when this one could not be made.
    Fresnel(texture, s, 2, k);
    return t.h;
  }
  if (k == 9 || k == 10) return Plastic(texture, s, k);
  if (k == 11) return Image(texture, s, 2, k);
  if (In(k, {12, 15, 16, 17})) return Anisotropic(texture, s, k);
  if (k == 13 || k == 14) {
    Target t = Make(texture, 2, 39);
    if (!t.h) return nullptr;
    if (k == 13) t.R(7, s.f(6)), t.R(8, 0.0);
    else t.R(7, s.f(11)), t.R(8, s.f(6));
    return t.h;
  }
  return nullptr;
}

KDObjectHandle UpgradeTransparency(KDObjectHandle texture, const Source& s, int32_t k) {
  if (k == 1) return NoiseTransparency(texture, s);
  if (k == 2) {
    Target t = Make(texture, 3, 10);
    if (t.h) t.R(4, s.f(4));
    return t.h;
  }
  if (k == 3) return PlainColour(texture, s, 3);
  if (k == 4 || k == 5) return TilesTransparency(texture, s, k);
  if (k == 6 || k == 7) return Image(texture, s, 3, k);
  if (k == 9) {
    Target t = Make(texture, 3, 18);
    if (t.h) t.I(4, s.i(4)), t.I(5, s.i(5));
    return t.h;
  }
  return nullptr;
}

KDObjectHandle UpgradeBump(KDObjectHandle texture, const Source& s, int32_t k) {
  if (k == 3) return Image(texture, s, 4, k);
  if (In(k, {4, 5, 7, 10, 16, 17, 18, 19, 20, 22})) return TilesBump(texture, s, k);
  // Field 5 decides for kinds 8 and 9: above zero they become pavement, otherwise noise with a
  // fixed value of 1.
  if (k == 8 || k == 9) return s.f(5) > 0 ? PavementBump(texture, s, k) : NoiseBump(texture, s, k);
  if (In(k, {15, 21, 35})) return BricksBump(texture, s, k);
  if (k >= 29 && k <= 34) return WoodPreset(texture, 4, k);
  if (k == 39) return BumpFromColour(texture, s);
  if (k == 40) return PavementBump(texture, s, k);
  if (In(k, {1, 2, 6, 11, 12, 13, 14, 36, 38}) || (k >= 23 && k <= 28)) return NoiseBump(texture, s, k);
  return nullptr;
}

int32_t CurrentSketchKind(int32_t k) {
  // Several legacy kinds share one current kind, so the mapping can't be turned round. An unknown
  // kind gets 13, which means this family does not fail for want of a match.
  if (In(k, {1, 8, 12})) return 28;
  if (In(k, {2, 3, 9})) return 27;
  if (k == 4) return 17;
  if (k == 5) return 26;
  if (k == 6 || k == 7) return 29;
  if (k == 10) return 21;
  if (k == 11) return 22;
  return 13;
}

}  // namespace

KDObjectHandle UpgradeShaderRecord(KDObjectHandle texture, KDObjectHandle legacy) {
  int32_t family = 0, kind = 0;
  // A record whose family and kind can't be read ends here, before anything is made on the
  // texture.
  if (!gSDK || !texture || !GetShaderFamilyAndKind(legacy, family, kind)) return nullptr;
  const Source s{legacy};
  switch (family) {
    case 1:
      return UpgradeColour(texture, s, kind);
    case 2:
      return UpgradeReflectivity(texture, s, kind);
    case 3:
      return UpgradeTransparency(texture, s, kind);
    case 4:
      return UpgradeBump(texture, s, kind);
    case 6: {
      if (kind != 4) return nullptr;
      Target t = Make(texture, 6, 5);
      // The root reaches its limit early: 0.0025 in field 7 gives 0.5, and 0.01 or more gives 1.
      if (t.h) t.R(4, std::min(std::sqrt(100 * s.f(7)), 1.0)), t.B(5, s.b(11)), t.B(6, s.b(8));
      return t.h;
    }
    case 7:
      return Make(texture, 7, CurrentSketchKind(kind)).h;
    default:
      return nullptr;
  }
}

namespace {

// Legacy image records: the kind by the colour mode, then the picture.
KDObjectHandle DowngradeImage(KDObjectHandle texture, const Source& s, int32_t family) {
  Target t{};
  if (family == 1) {
    const int32_t mode = s.i(5);
    // Modes 0 and 1 become kind 15. Higher modes become kind 13, whose switch at field 9 tells
    // mode 2 from the mode with its own colour, matching the choice in Image.
    t = Make(texture, 1, mode < 2 ? 15 : 13);
    if (t.h && mode >= 2) t.C(6, s.c(6)), t.B(9, mode == 2);
  } else if (family == 2) {
    t = Make(texture, 2, 11);
  } else if (family == 3) {
    t = Make(texture, 3, 6);
  } else if (family == 30) {  // the image mask
    t = Make(texture, 3, 7);
    if (t.h) t.I(6, s.i(5)), t.I(7, s.i(6));
  } else {
    t = Make(texture, 4, 3);
    // Image only asks whether field 6 differs from zero, so this small value comes back as a set
    // switch after another upgrade.
    if (t.h) t.R(6, 0.01);
  }
  if (t.h) CopyPicture(s.h, t.h);
  return t.h;
}

}  // namespace

KDObjectHandle DowngradeShaderRecord(KDObjectHandle texture, KDObjectHandle current) {
  int32_t family = 0, kind = 0;
  if (!gSDK || !texture || !GetShaderFamilyAndKind(current, family, kind)) return nullptr;
  const Source s{current};
  auto plain = [&](int32_t f, int32_t k) { return Make(texture, f, k); };
  if (family == 1) {
    if (kind == 40) {
      Target t = plain(1, 6);
      if (t.h) t.C(4, s.c(4));
      return t.h;
    }
    if (kind == 41) return DowngradeImage(texture, s, 1);
    if (kind == 45) {
      Target t = plain(1, 18);
      if (!t.h) return nullptr;
      // The legacy record has one colour where the current one has two, so they are averaged part
      // by part with integer division: 200 and 101 give 150.
      const RGB a = s.c(24), b = s.c(27);
      t.R(5, s.f(5)), t.R(6, s.f(6)), t.R(7, s.f(10)), t.C(8, s.c(12)), t.C(11, s.c(15));
      t.C(14, {(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2});
      return t.h;
    }
    return nullptr;
  }
  if (family == 2) {
    if (kind == 30) return DowngradeImage(texture, s, 2);
    if (kind == 31) {
      Target t = plain(2, 8);
      if (t.h) t.R(7, s.f(7));
      return t.h;
    }
    if (kind == 35) return plain(2, 10).h;
    if (kind == 38) return plain(2, 3).h;
    if (kind == 39) return plain(2, 14).h;
    return nullptr;
  }
  if (family == 3) {
    if (kind == 10) {
      Target t = plain(3, 2);
      if (t.h) t.R(4, 1 - s.f(4));
      return t.h;
    }
    if (kind == 11) {
      Target t = plain(3, 3);
      if (t.h) t.C(4, Inverse(s.c(4)));
      return t.h;
    }
    if (kind == 12) return DowngradeImage(texture, s, 3);
    if (kind == 19) return DowngradeImage(texture, s, 30);
    if (kind == 13) {
      // Glass stands as a reflectivity record among the legacy kinds.
      Target t = plain(2, 4);
      // Fields 4 and 5 return to 7 and 10, the places UpgradeReflectivity reads for kind 4.
      if (t.h) t.R(7, s.f(4)), t.R(10, s.f(5));
      return t.h;
    }
    return nullptr;
  }
  if (family == 4) {
    if (kind == 41) return DowngradeImage(texture, s, 4);
    if (kind == 44) {
      Target t = plain(4, 21);
      // Undoes the field moves of BricksBump for kind 21: 5 to 7, 6 to 8 and 10 to 9.
      if (t.h) t.R(7, s.f(5)), t.R(8, s.f(6)), t.R(9, s.f(10));
      return t.h;
    }
    return nullptr;
  }
  if (family == 6) return kind == 5 ? plain(6, 4).h : nullptr;
  // Every current kind of this family falls back to kind 1, so the exact kind is lost. Upgrading
  // that record again gives 28.
  if (family == 7) return plain(7, 1).h;
  return nullptr;
}

}  // namespace Lumatrace
