// A colour in one of five models, converted between them on demand: CMYK,
// RGB and HSV as floats in 0..1 (hue in degrees, -1 for greys), and RGB as
// 16-bit or 8-bit integers.
#pragma once

#include <cstdint>

namespace YDFC::Math {

enum ColorModel : int32_t {
  kColorModelCMYK = 0,
  kColorModelRGB = 1,
  kColorModelHSV = 2,
  kColorModelRGB16 = 3,
  kColorModelRGB8 = 4,
};

// Three unsigned 16-bit components: a palette entry of 16-bit RGB, or the
// unscaled 8-bit values of ColorValue::GetRGB8Triple.
struct RGBTriple16 {
  uint16_t r = 0;
  uint16_t g = 0;
  uint16_t b = 0;
};
static_assert(sizeof(RGBTriple16) == 6);

class ColorValue {
 public:
  // Black in the float RGB model.
  ColorValue() { SetRGB(0, 0, 0); }
  // Components of the model, clamped and normalised; an unknown model code
  // stores nothing.
  ColorValue(int32_t model, double a, double b, double c, double d = 0);
  ColorValue(const ColorValue& other) = default;
  ColorValue& operator=(const ColorValue& other);

  int32_t GetModel() const { return fModel; }
  void SetCMYK(float c, float m, float y, float k);
  void SetRGB(float r, float g, float b);
  void SetHSV(float h, float s, float v);
  // Model 4, each value limited to 255.
  void SetRGB8(uint16_t r, uint16_t g, uint16_t b);
  void SetRGB16(uint16_t r, uint16_t g, uint16_t b);

  // Each getter works from any stored model; an unknown model code leaves
  // the outputs untouched.
  void GetRGB(float& r, float& g, float& b) const;
  void GetCMYK(float& c, float& m, float& y, float& k) const;
  void GetHSV(float& h, float& s, float& v) const;
  void GetRGB16(uint16_t& r, uint16_t& g, uint16_t& b) const;
  void GetRGB8(uint8_t& r, uint8_t& g, uint8_t& b) const;
  RGBTriple16 GetRGB8Triple() const;
  float GetGray() const;
  ColorValue ConvertedTo(int32_t model) const;

  // The first significant signed difference (this minus other) in the model.
  float Compare(const ColorValue& other, int32_t model, float tolerance) const;
  bool IsLess(const ColorValue& other, int32_t model, float tolerance) const;
  bool IsEqual(const ColorValue& other, int32_t model, float tolerance) const;
  bool operator<(const ColorValue& other) const { return IsLess(other, fModel, 0); }
  bool operator==(const ColorValue& other) const { return IsEqual(other, fModel, 0); }
  double DistanceSquared(const ColorValue& other, int32_t model) const;

  // Both colours become 16-bit RGB; percentage 100 keeps this colour, 0
  // takes the other.
  void Blend(uint8_t percentage, ColorValue& other);
  void Tinted(float amount, ColorValue& out) const;
  // 8-bit RGB, weight 1 keeps this colour.
  void Mixed(const ColorValue& other, float weight, ColorValue& out) const;

 private:
  int32_t fModel = kColorModelRGB;
  union {
    float cmyk[4];
    float rgb[3];
    float hsv[3];
    uint16_t rgb16[3];
    uint8_t rgb8[3];
  } fC{};
};
static_assert(sizeof(ColorValue) == 20);

void CMYKToRGB(float c, float m, float y, float k, float& r, float& g, float& b);
void RGBToCMYK(float r, float g, float b, float& c, float& m, float& y, float& k);
void HSVToRGB(float h, float s, float v, float& r, float& g, float& b);
void RGBToHSV(float r, float g, float b, float& h, float& s, float& v);
// -1 stays; below 0 or from 360 on becomes 0.
float NormalizeHue(float h);
float ClampUnit(float x);
float ClampSignedUnit(float x);
// The value read as unsigned, 255 from 256 on.
uint16_t ClampToByteRange(int16_t x);
// Towards white for a positive amount, towards black for a negative one; not
// limited.
float AdjustTint(float component, float amount);

// Grey ramps as 16-bit RGB tables.
void FillGrayRamp(RGBTriple16* table, int count, bool ascending);
bool IsGrayRamp(const RGBTriple16* table, int count);

}  // namespace YDFC::Math
