/*
 * Holds a colour in one of five models, CMYK, RGB, HSV, 16-bit RGB or 8-bit RGB, and converts,
 * compares and mixes it. fModel says which part of fC is live, so the setters write both and the
 * getters switch on it. Conversions go through the float RGB of GetRGB, except between the two
 * integer models, which scale directly. A getter on an unknown model leaves its outputs untouched,
 * so callers here preset them or test the model first. The gray ramp functions at the end work on
 * plain tables.
 */
#include "ydfc/math/ColorValue.h"

#include <algorithm>
#include <cmath>

namespace YDFC::Math {

// -1 marks a colour without a hue and passes through. Other values outside 0 up to 360 become 0
// rather than wrapping, so 360 and 400 both give 0.
float NormalizeHue(float h) {
  if (h == -1) return -1;
  if (h < 0 || h >= 360) return 0;
  return h;
}

float ClampUnit(float x) { return std::clamp(x, 0.0f, 1.0f); }

float ClampSignedUnit(float x) { return std::clamp(x, -1.0f, 1.0f); }

uint16_t ClampToByteRange(int16_t x) {
  const uint16_t u = uint16_t(x);
  return u >= 256 ? 255 : u;
}

float AdjustTint(float component, float amount) {
  const float c = ClampUnit(component);
  return amount > 0 ? c + (1 - c) * amount : c + c * amount;
}

// Black is added to each ink and the sum capped at 1, so c 0.7 with k 0.5 gives r 0, not a
// negative value.
void CMYKToRGB(float c, float m, float y, float k, float& r, float& g, float& b) {
  const float ck = ClampUnit(k);
  r = 1 - ClampUnit(ClampUnit(c) + ck);
  g = 1 - ClampUnit(ClampUnit(m) + ck);
  b = 1 - ClampUnit(ClampUnit(y) + ck);
}

void RGBToCMYK(float r, float g, float b, float& c, float& m, float& y, float& k) {
  c = 1 - ClampUnit(r);
  m = 1 - ClampUnit(g);
  y = 1 - ClampUnit(b);
  // The gray shared by all three inks moves into k, which must be taken before the subtractions.
  // RGB 0.8, 0.6, 0.4 gives inks 0.2, 0.4, 0.6 and ends as 0, 0.2, 0.4 with k 0.2.
  k = std::min({c, m, y});
  c -= k;
  m -= k;
  y -= k;
}

void HSVToRGB(float h, float s, float v, float& r, float& g, float& b) {
  h = NormalizeHue(h);
  s = ClampUnit(s);
  v = ClampUnit(v);
  if (h == -1 || s == 0) {
    r = g = b = v;
    return;
  }
  // The hue circle is cut into six 60-degree sectors; i picks one and f is the position inside it.
  // Hue 90 with s and v at 1 gives i 1, f 0.5 and q 0.5, so RGB 0.5, 1, 0.
  const float x = h / 60;
  const int i = int(x);
  const float f = x - float(i);
  const float p = (1 - s) * v, q = (1 - f * s) * v, t = (1 - (1 - f) * s) * v;
  switch (i) {
    case 0:
      r = v, g = t, b = p;
      break;
    case 1:
      r = q, g = v, b = p;
      break;
    case 2:
      r = p, g = v, b = t;
      break;
    case 3:
      r = p, g = q, b = v;
      break;
    case 4:
      r = t, g = p, b = v;
      break;
    default:
      r = v, g = p, b = q;
      break;
  }
}

void RGBToHSV(float r, float g, float b, float& h, float& s, float& v) {
  r = ClampUnit(r);
  g = ClampUnit(g);
  b = ClampUnit(b);
  v = std::max({r, g, b});
  const float d = v - std::min({r, g, b});
  // Equal components have no hue, so h gets the -1 marker. Leaving here also keeps black, with v
  // 0, out of the division below.
  if (d == 0) {
    s = 0;
    h = -1;
    return;
  }
  s = d / v;
  if (r == v)
    h = 60 * ((g - b) / d);
  else if (g == v)
    h = 60 * ((b - r) / d + 2);
  else
    h = 60 * ((r - g) / d + 4);
  // Red-led colours leaning to blue come out negative: RGB 1, 0, 0.5 gives -30, which becomes 330.
  if (h < 0) h += 360;
}

namespace {

// The float overloads scale a 0 to 1 component up to the channel range, while the double ones only
// round a value already in channel units. The argument type decides the meaning: 1.0f gives 65535,
// 1.0 gives 1.
uint16_t Round16(float x) { return uint16_t(std::floor(x * 65535.0f + 0.5f)); }
uint8_t Round8(float x) { return uint8_t(std::floor(x * 255.0f + 0.5f)); }
uint16_t Round16(double x) { return uint16_t(std::floor(x + 0.5)); }
uint8_t Round8(double x) { return uint8_t(std::floor(x + 0.5)); }

}  // namespace

ColorValue::ColorValue(int32_t model, double a, double b, double c, double d) {
  fModel = model;
  switch (model) {
    case kColorModelCMYK:
      SetCMYK(float(a), float(b), float(c), float(d));
      break;
    case kColorModelRGB:
      SetRGB(float(a), float(b), float(c));
      break;
    case kColorModelHSV:
      SetHSV(float(a), float(b), float(c));
      break;
    case kColorModelRGB16:
      SetRGB16(Round16(a), Round16(b), Round16(c));
      break;
    case kColorModelRGB8:
      fC.rgb8[0] = Round8(a);
      fC.rgb8[1] = Round8(b);
      fC.rgb8[2] = Round8(c);
      break;
    default:
      break;
  }
}

ColorValue& ColorValue::operator=(const ColorValue& other) {
  fModel = other.fModel;
  fC = other.fC;
  return *this;
}

void ColorValue::SetCMYK(float c, float m, float y, float k) {
  fModel = kColorModelCMYK;
  fC.cmyk[0] = ClampUnit(c);
  fC.cmyk[1] = ClampUnit(m);
  fC.cmyk[2] = ClampUnit(y);
  fC.cmyk[3] = ClampUnit(k);
}

void ColorValue::SetRGB(float r, float g, float b) {
  fModel = kColorModelRGB;
  fC.rgb[0] = ClampUnit(r);
  fC.rgb[1] = ClampUnit(g);
  fC.rgb[2] = ClampUnit(b);
}

void ColorValue::SetHSV(float h, float s, float v) {
  fModel = kColorModelHSV;
  fC.hsv[0] = NormalizeHue(h);
  fC.hsv[1] = ClampUnit(s);
  fC.hsv[2] = ClampUnit(v);
}

// The parameters are wider than a byte so that 300 is capped to 255 instead of wrapping to 44.
void ColorValue::SetRGB8(uint16_t r, uint16_t g, uint16_t b) {
  fModel = kColorModelRGB8;
  fC.rgb8[0] = uint8_t(std::min<uint16_t>(r, 255));
  fC.rgb8[1] = uint8_t(std::min<uint16_t>(g, 255));
  fC.rgb8[2] = uint8_t(std::min<uint16_t>(b, 255));
}

void ColorValue::SetRGB16(uint16_t r, uint16_t g, uint16_t b) {
  fModel = kColorModelRGB16;
  fC.rgb16[0] = r;
  fC.rgb16[1] = g;
  fC.rgb16[2] = b;
}

void ColorValue::GetRGB(float& r, float& g, float& b) const {
  switch (fModel) {
    case kColorModelCMYK:
      CMYKToRGB(fC.cmyk[0], fC.cmyk[1], fC.cmyk[2], fC.cmyk[3], r, g, b);
      break;
    case kColorModelRGB:
      r = fC.rgb[0];
      g = fC.rgb[1];
      b = fC.rgb[2];
      break;
    case kColorModelHSV:
      HSVToRGB(fC.hsv[0], fC.hsv[1], fC.hsv[2], r, g, b);
      break;
    case kColorModelRGB16:
      r = fC.rgb16[0] / 65535.0f;
      g = fC.rgb16[1] / 65535.0f;
      b = fC.rgb16[2] / 65535.0f;
      break;
    case kColorModelRGB8:
      r = fC.rgb8[0] / 255.0f;
      g = fC.rgb8[1] / 255.0f;
      b = fC.rgb8[2] / 255.0f;
      break;
    default:
      break;
  }
}

namespace {

// Relies on the model constants being consecutive, with CMYK lowest and RGB8 highest.
bool KnownModel(int32_t m) { return m >= kColorModelCMYK && m <= kColorModelRGB8; }

}  // namespace

void ColorValue::GetCMYK(float& c, float& m, float& y, float& k) const {
  // Stored inks are returned as they are, because a trip through RGB would change the black split:
  // 0.5, 0.5, 0.5, 0 would come back as 0, 0, 0, 0.5.
  if (fModel == kColorModelCMYK) {
    c = fC.cmyk[0];
    m = fC.cmyk[1];
    y = fC.cmyk[2];
    k = fC.cmyk[3];
    return;
  }
  // GetRGB writes nothing for an unknown model, and the locals below would be read unset.
  if (!KnownModel(fModel)) return;
  float r, g, b;
  GetRGB(r, g, b);
  RGBToCMYK(r, g, b, c, m, y, k);
}

void ColorValue::GetHSV(float& h, float& s, float& v) const {
  // The direct return keeps the stored hue of a gray, which the route through RGB would turn into
  // -1.
  if (fModel == kColorModelHSV) {
    h = fC.hsv[0];
    s = fC.hsv[1];
    v = fC.hsv[2];
    return;
  }
  if (!KnownModel(fModel)) return;
  float r, g, b;
  GetRGB(r, g, b);
  RGBToHSV(r, g, b, h, s, v);
}

void ColorValue::GetRGB16(uint16_t& r, uint16_t& g, uint16_t& b) const {
  switch (fModel) {
    case kColorModelCMYK:
    case kColorModelRGB:
    case kColorModelHSV: {
      float fr, fg, fb;
      GetRGB(fr, fg, fb);
      r = Round16(fr);
      g = Round16(fg);
      b = Round16(fb);
      break;
    }
    case kColorModelRGB16:
      r = fC.rgb16[0];
      g = fC.rgb16[1];
      b = fC.rgb16[2];
      break;
    case kColorModelRGB8:
      // Multiplying by 257 spreads a byte over the full range: 255 becomes 65535 and 128 becomes
      // 32896.
      r = uint16_t(fC.rgb8[0] * 257);
      g = uint16_t(fC.rgb8[1] * 257);
      b = uint16_t(fC.rgb8[2] * 257);
      break;
    default:
      break;
  }
}

void ColorValue::GetRGB8(uint8_t& r, uint8_t& g, uint8_t& b) const {
  switch (fModel) {
    case kColorModelCMYK:
    case kColorModelRGB:
    case kColorModelHSV: {
      float fr, fg, fb;
      GetRGB(fr, fg, fb);
      r = Round8(fr);
      g = Round8(fg);
      b = Round8(fb);
      break;
    }
    case kColorModelRGB16:
      // Keeping the high byte exactly undoes the multiplication by 257, so 8-bit colours survive
      // the round trip. Other values are cut, not rounded: 255 gives 0.
      r = uint8_t(fC.rgb16[0] >> 8);
      g = uint8_t(fC.rgb16[1] >> 8);
      b = uint8_t(fC.rgb16[2] >> 8);
      break;
    case kColorModelRGB8:
      r = fC.rgb8[0];
      g = fC.rgb8[1];
      b = fC.rgb8[2];
      break;
    default:
      break;
  }
}

// The 16-bit fields hold plain 0 to 255 values here, not the widened ones that FillGrayRamp
// writes.
RGBTriple16 ColorValue::GetRGB8Triple() const {
  uint8_t r = 0, g = 0, b = 0;
  GetRGB8(r, g, b);
  return RGBTriple16{r, g, b};
}

float ColorValue::GetGray() const {
  float r = 0, g = 0, b = 0;
  GetRGB(r, g, b);
  const double gray = 0.299 * double(r) + 0.587 * double(g) + 0.114 * double(b);
  return float(std::clamp(gray, 0.0, 1.0));
}

// The presets in each case are what an unknown source model turns into: zeros, with hue -1 for
// HSV. An unknown target sets only the tag.
ColorValue ColorValue::ConvertedTo(int32_t model) const {
  ColorValue out;
  switch (model) {
    case kColorModelCMYK: {
      float c = 0, m = 0, y = 0, k = 0;
      GetCMYK(c, m, y, k);
      out.SetCMYK(c, m, y, k);
      break;
    }
    case kColorModelRGB: {
      float r = 0, g = 0, b = 0;
      GetRGB(r, g, b);
      out.SetRGB(r, g, b);
      break;
    }
    case kColorModelHSV: {
      float h = -1, s = 0, v = 0;
      GetHSV(h, s, v);
      out.SetHSV(h, s, v);
      break;
    }
    case kColorModelRGB16: {
      uint16_t r = 0, g = 0, b = 0;
      GetRGB16(r, g, b);
      out.SetRGB16(r, g, b);
      break;
    }
    case kColorModelRGB8: {
      uint8_t r = 0, g = 0, b = 0;
      GetRGB8(r, g, b);
      out.SetRGB8(r, g, b);
      break;
    }
    default:
      out.fModel = model;
      break;
  }
  return out;
}

namespace {

// The components of a colour in a model, as doubles; the count answered.
int Components(const ColorValue& c, int32_t model, double out[4]) {
  switch (model) {
    case kColorModelCMYK: {
      float v[4] = {0, 0, 0, 0};
      c.GetCMYK(v[0], v[1], v[2], v[3]);
      for (int i = 0; i < 4; ++i) out[i] = v[i];
      return 4;
    }
    case kColorModelRGB: {
      float v[3] = {0, 0, 0};
      c.GetRGB(v[0], v[1], v[2]);
      for (int i = 0; i < 3; ++i) out[i] = v[i];
      return 3;
    }
    case kColorModelHSV: {
      float v[3] = {-1, 0, 0};
      c.GetHSV(v[0], v[1], v[2]);
      for (int i = 0; i < 3; ++i) out[i] = v[i];
      return 3;
    }
    case kColorModelRGB16: {
      uint16_t v[3] = {0, 0, 0};
      c.GetRGB16(v[0], v[1], v[2]);
      for (int i = 0; i < 3; ++i) out[i] = v[i];
      return 3;
    }
    case kColorModelRGB8: {
      uint8_t v[3] = {0, 0, 0};
      c.GetRGB8(v[0], v[1], v[2]);
      for (int i = 0; i < 3; ++i) out[i] = v[i];
      return 3;
    }
    default:
      return 0;
  }
}

}  // namespace

// Returns the first component difference that counts, with its sign, so earlier components outrank
// later ones: RGB8 10, 20, 30 against 10, 25, 0 gives -5. The integer models ignore the tolerance,
// and an unknown model compares as equal.
float ColorValue::Compare(const ColorValue& other, int32_t model, float tolerance) const {
  double a[4], b[4];
  const int n = Components(*this, model, a);
  Components(other, model, b);
  if (n == 0) return 0;
  const bool integer = model == kColorModelRGB16 || model == kColorModelRGB8;
  if (integer || tolerance == 0) {
    for (int i = 0; i < n; ++i)
      if (float(a[i] - b[i]) != 0) return float(a[i] - b[i]);
    return float(a[n - 1] - b[n - 1]);
  }
  for (int i = 0; i < n; ++i) {
    const float d = float(a[i] - b[i]);
    // Negated so that a difference equal to the tolerance, or a NaN, counts as different.
    if (!(std::fabs(d) < tolerance)) return d;
  }
  return 0;
}

bool ColorValue::IsLess(const ColorValue& other, int32_t model, float tolerance) const {
  return Compare(other, model, tolerance) < 0;
}

bool ColorValue::IsEqual(const ColorValue& other, int32_t model, float tolerance) const {
  return Compare(other, model, tolerance) == 0;
}

double ColorValue::DistanceSquared(const ColorValue& other, int32_t model) const {
  double a[4], b[4];
  const int n = Components(*this, model, a);
  Components(other, model, b);
  double sum = 0;
  for (int i = 0; i < n; ++i) {
    // A hue takes part only when both colours have one.
    if (model == kColorModelHSV && i == 0 && (a[0] == -1 || b[0] == -1)) continue;
    sum += (a[i] - b[i]) * (a[i] - b[i]);
  }
  return sum;
}

// The percentage is this colour's share and must stay within 0 to 100. Both colours are switched
// to the 16-bit model, other included, but only this one takes the mix: 40000 against 20000 at 25
// gives 25000.
void ColorValue::Blend(uint8_t percentage, ColorValue& other) {
  const double h = percentage / 100.0;
  if (fModel != kColorModelRGB16) *this = ConvertedTo(kColorModelRGB16);
  if (other.fModel != kColorModelRGB16) other = other.ConvertedTo(kColorModelRGB16);
  for (int i = 0; i < 3; ++i) {
    const double mixed = other.fC.rgb16[i] / 65535.0 * (1 - h) + fC.rgb16[i] / 65535.0 * h;
    fC.rgb16[i] = uint16_t(std::floor(mixed * 65535 + 0.5));
  }
}

void ColorValue::Tinted(float amount, ColorValue& out) const {
  const float a = ClampSignedUnit(amount);
  float r = 0, g = 0, b = 0;
  GetRGB(r, g, b);
  out.SetRGB(ClampUnit(AdjustTint(ClampUnit(r), a)), ClampUnit(AdjustTint(ClampUnit(g), a)),
             ClampUnit(AdjustTint(ClampUnit(b), a)));
}

void ColorValue::Mixed(const ColorValue& other, float weight, ColorValue& out) const {
  const float w = ClampUnit(weight);
  uint8_t a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
  GetRGB8(a[0], a[1], a[2]);
  other.GetRGB8(b[0], b[1], b[2]);
  uint16_t m[3];
  // The weight is this colour's share, and the conversion drops the fraction: 255 against 0 at 0.5
  // gives 127.
  for (int i = 0; i < 3; ++i) m[i] = uint16_t(b[i] * (1 - w) + a[i] * w);
  out.SetRGB8(m[0], m[1], m[2]);
}

namespace {

uint16_t RampValue(int i, int count, bool ascending) {
  if (count <= 1) return 0;
  const int k = ascending ? i : count - 1 - i;
  // The index is stretched over 0 to 255 and rounded: with 3 entries the middle one is 127.5, so
  // 128. With 256 entries the index already is the value.
  const int v = count == 256 ? k : int(std::floor(double(k) * 255 / (count - 1) + 0.5));
  return uint16_t(v | (v << 8));
}

}  // namespace

void FillGrayRamp(RGBTriple16* table, int count, bool ascending) {
  for (int i = 0; i < count; ++i) {
    const uint16_t v = RampValue(i, count, ascending);
    table[i] = RGBTriple16{v, v, v};
  }
}

bool IsGrayRamp(const RGBTriple16* table, int count) {
  if (table == nullptr || count < 1 || count > 256) return false;
  // Black first means ascending, since a descending ramp of two or more entries starts at 255. A
  // single entry passes only if it is black.
  const bool ascending = table[0].r == 0 && table[0].g == 0 && table[0].b == 0;
  for (int i = 0; i < count; ++i) {
    const uint16_t v = RampValue(i, count, ascending);
    if (table[i].r != v || table[i].g != v || table[i].b != v) return false;
  }
  return true;
}

}  // namespace YDFC::Math
