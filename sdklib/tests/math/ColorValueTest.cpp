/*
 * Checks colour conversion, comparison, blending and grey ramps against values worked out by hand.
 * The tests build a colour in one model and read it back through another, so a failure points at a
 * conversion and not at storage. Several fix a rounding rule that differs between operations:
 * blending rounds halves up, while mixing truncates. Outputs are often reused between calls, so
 * the order of statements inside a test matters.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "ydfc/math/ColorValue.h"

using namespace YDFC::Math;

TEST(ColorValue, HueNormalisationAndGreys) {
  const ColorValue grey(kColorModelRGB, 0.4, 0.4, 0.4);
  float h = 0, s = 1, v = 0;
  grey.GetHSV(h, s, v);
  // A grey has no hue, and -1 is the mark for that; h starts at 0 so the mark must really be
  // written.
  EXPECT_EQ(h, -1);
  EXPECT_EQ(s, 0);
  EXPECT_FLOAT_EQ(v, 0.4f);
  ColorValue c;
  // A full turn folds to 0. Of the negative hues tested, -1 is kept as the mark for no hue, while
  // -5 is limited to 0.
  c.SetHSV(360, 0.5, 0.5);
  c.GetHSV(h, s, v);
  EXPECT_EQ(h, 0);
  c.SetHSV(-1, 0.5, 0.5);
  c.GetHSV(h, s, v);
  EXPECT_EQ(h, -1) << "an undefined hue survives";
  EXPECT_EQ(NormalizeHue(-5), 0);
  EXPECT_EQ(NormalizeHue(359.5f), 359.5f);
  float r, g, b;
  c.GetRGB(r, g, b);
  EXPECT_FLOAT_EQ(r, 0.5f) << "an undefined hue is grey";
  EXPECT_FLOAT_EQ(b, 0.5f);
}

TEST(ColorValue, ModelConversions) {
  float r, g, b, c, m, y, k;
  ColorValue(kColorModelCMYK, 0, 0, 0, 1).GetRGB(r, g, b);
  EXPECT_EQ(r + g + b, 0);
  ColorValue(kColorModelRGB, 1, 0, 0).GetCMYK(c, m, y, k);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(m, 1);
  EXPECT_EQ(y, 1);
  EXPECT_EQ(k, 0);
  // k is 1 - max = 0.25, and each ink is what remains after it: c = 1 - 0.5 - 0.25 = 0.25, m = 1 -
  // 0.25 - 0.25 = 0.5, y = 1 - 0.75 - 0.25 = 0.
  ColorValue(kColorModelRGB, 0.5, 0.25, 0.75).GetCMYK(c, m, y, k);
  EXPECT_FLOAT_EQ(k, 0.25f);
  EXPECT_FLOAT_EQ(c, 0.25f) << "reduced by k";
  EXPECT_FLOAT_EQ(m, 0.5f);
  EXPECT_FLOAT_EQ(y, 0);
  uint16_t r16, g16, b16;
  // Widening multiplies by 257, which repeats the byte in both halves and takes 255 exactly to
  // 65535.
  ColorValue(kColorModelRGB8, 255, 0, 128).GetRGB16(r16, g16, b16);
  EXPECT_EQ(r16, 65535);
  EXPECT_EQ(b16, 128 * 257);
  uint8_t r8, g8, b8;
  // Narrowing keeps the high byte: 0x12FF gives 0x12, where rounding to the nearest level would
  // give 0x13.
  ColorValue(kColorModelRGB16, 0x12FF, 0, 0xFFFF).GetRGB8(r8, g8, b8);
  EXPECT_EQ(r8, 0x12);
  EXPECT_EQ(b8, 0xFF);
  ColorValue(kColorModelRGB, 0.5, 1, 0).GetRGB8(r8, g8, b8);
  EXPECT_EQ(r8, 128);
  EXPECT_EQ(g8, 255);
  // The triple has 16-bit fields but carries 8-bit levels here, so 128 is expected and not 128 *
  // 257.
  const RGBTriple16 t = ColorValue(kColorModelRGB, 0.5, 1, 0).GetRGB8Triple();
  EXPECT_EQ(t.r, 128);
  EXPECT_EQ(t.g, 255);
  ColorValue eight;
  eight.SetRGB8(300, 20, 255);
  eight.GetRGB8(r8, g8, b8);
  EXPECT_EQ(r8, 255) << "limited";
  EXPECT_EQ(ColorValue(kColorModelRGB, 2, -1, 0.5).ConvertedTo(kColorModelRGB16).GetModel(), kColorModelRGB16);
  ColorValue(kColorModelRGB, 2, -1, 0.5).GetRGB(r, g, b);
  EXPECT_EQ(r, 1) << "clamped on the way in";
  EXPECT_EQ(g, 0);
  EXPECT_FLOAT_EQ(ColorValue(kColorModelRGB, 1, 1, 1).GetGray(), 1);
  EXPECT_FLOAT_EQ(ColorValue(kColorModelRGB, 0, 1, 0).GetGray(), 0.587f);
  // An unknown model leaves the outputs as they were.
  r = g = b = 7;
  ColorValue(9, 1, 1, 1).GetRGB(r, g, b);
  EXPECT_EQ(r, 7);
}

TEST(ColorValue, HsvKnownValuesAndRoundTrip) {
  // Each row is read in both directions. In the fifth, max is 0.5 and min 0.25, so s = 0.25 / 0.5
  // = 0.5.
  struct Case {
    float r, g, b, h, s, v;
  } cases[] = {{1, 0, 0, 0, 1, 1},  {0, 1, 0, 120, 1, 1},      {0, 0, 1, 240, 1, 1},
               {1, 1, 0, 60, 1, 1}, {0.5f, 0.25f, 0.25f, 0, 0.5f, 0.5f}, {1, 0, 1, 300, 1, 1}};
  for (const Case& c : cases) {
    float h, s, v, r, g, b;
    RGBToHSV(c.r, c.g, c.b, h, s, v);
    EXPECT_NEAR(h, c.h, 1e-4) << c.r << c.g << c.b;
    EXPECT_NEAR(s, c.s, 1e-6);
    EXPECT_NEAR(v, c.v, 1e-6);
    HSVToRGB(c.h, c.s, c.v, r, g, b);
    EXPECT_NEAR(r, c.r, 1e-6);
    EXPECT_NEAR(g, c.g, 1e-6);
    EXPECT_NEAR(b, c.b, 1e-6);
  }
  // The fixed seed makes a failing colour come up again on the next run.
  std::mt19937 gen(81);
  std::uniform_real_distribution<float> d(0, 1);
  for (int i = 0; i < 2000; ++i) {
    const float r = d(gen), g = d(gen), b = d(gen);
    float h, s, v, r2, g2, b2;
    RGBToHSV(r, g, b, h, s, v);
    HSVToRGB(h, s, v, r2, g2, b2);
    EXPECT_NEAR(r2, r, 1e-5);
    EXPECT_NEAR(g2, g, 1e-5);
    EXPECT_NEAR(b2, b, 1e-5);
    float c, m, y, k;
    RGBToCMYK(r, g, b, c, m, y, k);
    CMYKToRGB(c, m, y, k, r2, g2, b2);
    EXPECT_NEAR(r2, r, 1e-6);
    EXPECT_NEAR(b2, b, 1e-6);
  }
}

TEST(ColorValue, ComparisonAndDistance) {
  const ColorValue a(kColorModelRGB, 0.5, 0.5, 0.5), b(kColorModelRGB, 0.501, 0.5, 0.5);
  EXPECT_EQ(a.Compare(b, kColorModelRGB, 0.01f), 0);
  EXPECT_LT(a.Compare(b, kColorModelRGB, 0), 0);
  EXPECT_TRUE(a < b);
  EXPECT_FALSE(a == b);
  EXPECT_TRUE(a.IsEqual(b, kColorModelRGB, 0.01f));
  EXPECT_TRUE(a == ColorValue(kColorModelRGB, 0.5, 0.5, 0.5));
  const ColorValue x(kColorModelRGB8, 10, 20, 30), y(kColorModelRGB8, 10, 25, 0);
  // The first differing channel decides: red is equal, green gives 20 - 25 = -5, and the blue
  // difference of 30 is not reached.
  EXPECT_EQ(x.Compare(y, kColorModelRGB8, 100), -5) << "integer models ignore the tolerance";
  EXPECT_EQ(x.Compare(y, 12, 0), 0);
  EXPECT_EQ(x.DistanceSquared(y, kColorModelRGB8), 25 + 900);
  // Hue takes part only when both colours have one.
  const ColorValue red(kColorModelHSV, 0, 1, 1), grey(kColorModelHSV, -1, 0, 1), blue(kColorModelHSV, 240, 1, 1);
  // The hue is left out because grey has none, so what counts is the saturation difference of 1.
  EXPECT_EQ(red.DistanceSquared(grey, kColorModelHSV), 1);
  // The hue difference is taken as it stands, 240, and not as the shorter 120 degrees round the
  // circle.
  EXPECT_EQ(red.DistanceSquared(blue, kColorModelHSV), 240 * 240);
}

TEST(ColorValue, BlendTintAndMix) {
  ColorValue black(kColorModelRGB, 0, 0, 0), white(kColorModelRGB, 1, 1, 1);
  // The percentage is the share of its own colour that the object keeps: 100 leaves it alone and 0
  // takes the other. Here 65535 / 2 = 32767.5 becomes 32768.
  black.Blend(50, white);
  EXPECT_EQ(black.GetModel(), kColorModelRGB16);
  EXPECT_EQ(white.GetModel(), kColorModelRGB16) << "the other colour is converted too";
  uint16_t r, g, b;
  black.GetRGB16(r, g, b);
  EXPECT_EQ(r, 32768) << "halves go up";
  ColorValue keep(kColorModelRGB8, 10, 20, 30), other(kColorModelRGB8, 200, 200, 200);
  keep.Blend(100, other);
  uint8_t r8, g8, b8;
  keep.GetRGB8(r8, g8, b8);
  EXPECT_EQ(r8, 10);
  ColorValue take(kColorModelRGB8, 10, 20, 30);
  take.Blend(0, other);
  take.GetRGB8(r8, g8, b8);
  EXPECT_EQ(r8, 200);

  ColorValue out;
  // A positive tint moves each channel towards 1 by that share of the gap: 0.5 + 0.5 * 0.5 = 0.75,
  // and 0 + 1 * 0.5 = 0.5.
  ColorValue(kColorModelRGB, 0.5, 0, 1).Tinted(0.5f, out);
  float fr, fg, fb;
  out.GetRGB(fr, fg, fb);
  EXPECT_FLOAT_EQ(fr, 0.75f);
  EXPECT_FLOAT_EQ(fg, 0.5f);
  EXPECT_FLOAT_EQ(fb, 1);
  ColorValue(kColorModelRGB, 0.5, 0, 1).Tinted(-3, out);
  out.GetRGB(fr, fg, fb);
  EXPECT_EQ(fr + fg + fb, 0) << "the amount is limited to -1";
  EXPECT_FLOAT_EQ(AdjustTint(0.5f, 2), 1.5f) << "not limited";
  // Halves go down here: green is 50.5 and becomes 50, blue is 127.5 and becomes 127.
  ColorValue(kColorModelRGB8, 100, 0, 255).Mixed(ColorValue(kColorModelRGB8, 200, 101, 0), 0.5f, out);
  out.GetRGB8(r8, g8, b8);
  EXPECT_EQ(r8, 150);
  EXPECT_EQ(g8, 50) << "truncated";
  EXPECT_EQ(b8, 127);
  EXPECT_EQ(ClampToByteRange(-1), 255);
  EXPECT_EQ(ClampToByteRange(200), 200);
  EXPECT_EQ(ClampSignedUnit(-4), -1);
}

TEST(ColorValue, GreyRamps) {
  std::vector<RGBTriple16> table(5);
  // Levels are rounded to 8 bits and then repeated in both bytes: entry 1 is 255 / 4 = 63.75, so
  // 64, stored as 0x4040 and not as 0x4000.
  FillGrayRamp(table.data(), 5, true);
  const uint16_t want[5] = {0x0000, 0x4040, 0x8080, 0xBFBF, 0xFFFF};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(table[i].g, want[i]) << i;
  EXPECT_TRUE(IsGrayRamp(table.data(), 5));
  FillGrayRamp(table.data(), 5, false);
  EXPECT_EQ(table[0].r, 0xFFFF);
  EXPECT_TRUE(IsGrayRamp(table.data(), 5)) << "descending";
  table[2].b = 1;
  EXPECT_FALSE(IsGrayRamp(table.data(), 5));
  // One entry more than is filled, so that the check with a count of 257 still reads inside the
  // table.
  std::vector<RGBTriple16> full(257);
  FillGrayRamp(full.data(), 256, true);
  EXPECT_EQ(full[7].r, 0x0707);
  EXPECT_TRUE(IsGrayRamp(full.data(), 256));
  EXPECT_FALSE(IsGrayRamp(full.data(), 257));
  EXPECT_FALSE(IsGrayRamp(full.data(), 0));
  EXPECT_FALSE(IsGrayRamp(nullptr, 5));
  RGBTriple16 one{9, 9, 9};
  // A single entry has no step, as count - 1 is 0, so black is expected even for a descending
  // ramp.
  FillGrayRamp(&one, 1, false);
  EXPECT_EQ(one.r, 0) << "one entry is black";
  EXPECT_TRUE(IsGrayRamp(&one, 1));
  one.g = 5;
  EXPECT_FALSE(IsGrayRamp(&one, 1));
}
