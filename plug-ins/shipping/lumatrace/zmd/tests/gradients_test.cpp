// Gradients, unit scales and layers.
#include <gtest/gtest.h>

#include <cmath>
#include <zlib.h>

#include "MaterialSupport.h"
#include "tessera/GeData.h"
#include "tessera/Gradient.h"
#include "tessera/Layer.h"
#include "tessera/ParamPath.h"

using namespace Tessera;
using tessera_test::Bytes;
using tessera_test::ExpectSameBytes;
using tessera_test::ReadElement;
using tessera_test::WriteElement;

namespace {

// The index and brightness are left at the knot's own defaults. Inserting the knot gives it an
// index, and a brightness of 1 is what lets the alpha tests read a grey value straight back. Bias
// 0.5 is centred, so it leaves a linear span unbent.
GradientKnot Knot(double pos, const Vector& colour, int32_t interpolation = 3, double bias = 0.5) {
  GradientKnot k;
  k.position = pos;
  k.colour = colour;
  k.interpolation = interpolation;
  k.bias = bias;
  return k;
}

// Black at 0, white at 1.
void Ramp(GradientData& g, int32_t interpolation, double bias = 0.5) {
  // The knots are added to whatever g already holds, so callers pass an empty gradient when they
  // want just these two.
  g.InsertKnot(Knot(0, Vector(0, 0, 0), interpolation, bias));
  g.InsertKnot(Knot(1, Vector(1, 1, 1), interpolation, bias));
}

// A typed value through a stream and back.
GeData RoundTrip(const GeData& v, Bytes* bytes = nullptr, int32_t version = 13000) {
  // The value is written in the current layout and the version is set on the finished bytes. An
  // older version therefore exercises the reader's version checks, not an older layout.
  Bytes b = tessera_test::WithVersion(tessera_test::WriteStream(0, [&](HyperFile& hf) { hf.WriteTypedValue(v); }),
                                      version);
  if (bytes) *bytes = b;
  tessera_test::ReadStream in(b);
  GeData out;
  // An ASSERT cannot be used in a function that returns a value. After a failed read the caller
  // still gets a value back, so it has to check the type or pointer before relying on it.
  EXPECT_TRUE(in.hf.ReadTypedValue(&out));
  return out;
}

}  // namespace

TEST(TesseraGradient, EvaluationByInterpolation) {
  // The bias is the place in a span where the blend reaches one half. With bias 0.25, position
  // 0.25 gives 0.5, and 0.625 lies halfway through the remaining 0.75, giving 0.5 + 0.5 * 0.5 =
  // 0.75. Interpolation 2 at 0.25 gives 3 * 0.0625 - 2 * 0.015625 = 0.15625. Interpolation 8 stays
  // at 0 through the first half and is halfway up at 0.75. Positions -1 and 2 take the colour of
  // the nearest end knot.
  struct Case {
    int32_t interpolation;
    double bias, at, expected;
  } cases[] = {
      {3, 0.5, 0.5, 0.5},   {3, 0.5, 0.25, 0.25}, {3, 0.25, 0.25, 0.5}, {3, 0.25, 0.625, 0.75},
      {5, 0.5, 0.9, 0.0},   {2, 0.5, 0.25, 0.15625}, {8, 0.5, 0.4, 0.0}, {8, 0.5, 0.75, 0.5},
      {6, 0.5, 0.5, std::log(1 + 1.7182819 * 0.5)}, {7, 0.5, 0.5, 1 - std::log(1 + 1.7182819 * 0.5)},
      {9, 0.5, 0.5, 0.0},   {3, 0.5, -1, 0.0},    {3, 0.5, 2, 1.0},
  };
  for (const Case& c : cases) {
    GradientData g;
    Ramp(g, c.interpolation, c.bias);
    // PrepareEvaluation is not called here, so evaluation has to work on a gradient that has just
    // been filled.
    const Vector v = g.EvaluateGradient(c.at);
    // The tolerance is tight enough to pin the digits of 1.7182819 in the logarithmic cases: a
    // more exact constant would shift the result by about 2e-8 and fail.
    EXPECT_NEAR(v.x, c.expected, 1e-12) << c.interpolation << " at " << c.at;
    EXPECT_EQ(v.x, v.z);
  }
  GradientData empty;
  EXPECT_EQ(empty.EvaluateGradient(0.5), Vector(0, 0, 0));
  // The same empty gradient changes its answer from black to white, so the fallback colour depends
  // on the alpha mode.
  empty.ToAlphaGradient();
  EXPECT_EQ(empty.EvaluateGradient(0.5), Vector(1, 1, 1));
  GradientData g;
  Ramp(g, 3);
  // NaN compares false with every position, so this input can slip past range checks. The expected
  // black is also the colour of the first knot.
  EXPECT_EQ(g.EvaluateGradient(std::nan("")), Vector(0, 0, 0));
}

TEST(TesseraGradient, CubicFollowsCatmullRomAndIsLimitedByTheMaximum) {
  GradientData g;
  g.InsertKnot(Knot(0, Vector(0, 0, 0), 0));
  g.InsertKnot(Knot(0.5, Vector(1, 0.5, 0.2), 0));
  g.InsertKnot(Knot(1, Vector(0.2, 1, 0), 0));
  ASSERT_TRUE(g.PrepareEvaluation());
  // Between knots 0 and 1 at u = 0.5: p0 = p1 (start), p2, p3.
  auto cr = [](double p0, double p1, double p2, double p3, double u) {
    // The polynomial yields p1 at u = 0 and p2 at u = 1, so the curve passes through the knots.
    // For x below, a = -1.4 and b = 1.9, giving -0.175 + 0.475 + 0.25 + 0 = 0.55.
    const double a = -0.5 * p0 + 1.5 * p1 - 1.5 * p2 + 0.5 * p3, b = p0 - 2.5 * p1 + 2 * p2 - 0.5 * p3;
    return a * u * u * u + b * u * u + 0.5 * (p2 - p0) * u + p1;
  };
  // Position 0.25 is halfway between the knots at 0 and 0.5, hence u = 0.5. There is no knot
  // before the first, so the first stands in for p0 as well.
  const Vector v = g.EvaluateGradient(0.25);
  EXPECT_NEAR(v.x, cr(0, 0, 1, 0.2, 0.5), 1e-12);
  EXPECT_NEAR(v.y, cr(0, 0, 0.5, 1, 0.5), 1e-12);
  // Overshoot above the brightest component is cut at the maximum (1).
  const Vector w = g.EvaluateGradient(0.7);
  EXPECT_LE(w.x, 1.0);
}

TEST(TesseraGradient, KnotIndicesPreparationAndRepeat) {
  GradientData g;
  g.InsertKnot(Knot(0.9, Vector(1, 0, 0)));
  g.InsertKnot(Knot(0.1, Vector(0, 1, 0)));
  g.InsertKnot(Knot(0.5, Vector(0, 0, 1)));
  // Indices count from 1 in order of insertion, whatever the positions are. GetKnot, in contrast,
  // takes a place in the list counted from 0.
  for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(g.GetKnot(i).index, i + 1);
  GradientKnot brighter = g.GetKnot(0);
  brighter.brightness = 2.0;
  // SetKnot must ignore this 77 and keep the knot's index 1, because description ids are built
  // from the index and would otherwise point elsewhere.
  brighter.index = 77;
  ASSERT_TRUE(g.SetKnot(0, brighter));
  EXPECT_EQ(g.GetKnot(0).index, 1);
  EXPECT_FALSE(g.SetKnot(3, brighter));
  // A place past the end yields a default knot at position 0 instead of failing, so a caller
  // cannot tell it from a real knot at 0.
  EXPECT_EQ(g.GetKnot(5).position, 0.0);
  // Preparing sorts the knot list itself by position. A list place noted before this call may name
  // another knot afterwards; here place 0 changes from the knot at 0.9 to the one at 0.1.
  ASSERT_TRUE(g.PrepareEvaluation());
  EXPECT_EQ(g.GetKnot(0).position, 0.1);
  EXPECT_EQ(g.GetKnot(2).position, 0.9);
  EXPECT_EQ(g.GetMaximum(), 2.0);
  ASSERT_NE(g.GetPreparedKnot(0), nullptr);
  // Prepared knot 0 is the red knot inserted first, not the one at 0.1 that now leads the list.
  // Its brightness is already multiplied in: (1, 0, 0) * 2.
  EXPECT_EQ(g.GetPreparedKnot(0)->colour, Vector(2, 0, 0));
  EXPECT_EQ(g.GetPreparedKnot(3), nullptr);
  ASSERT_TRUE(g.RepeatKnots());
  ASSERT_EQ(g.GetKnotCount(), 6);
  // Each position is squeezed by 0.49999 and the second copy is shifted by 0.5, so 0.9 becomes
  // 0.449991 and 0.949991. The factor is just under one half so that a knot at 1 lands below 0.5,
  // where the second copy begins.
  EXPECT_NEAR(g.GetKnot(2).position, 0.9 * 0.49999, 1e-15);
  EXPECT_NEAR(g.GetKnot(5).position, 0.9 * 0.49999 + 0.5, 1e-15);
  // A position outside the list removes nothing and says so; a valid one moves the later knots up.
  for (const int32_t outside : {-1, 6, 100}) EXPECT_FALSE(g.RemoveKnot(outside)) << outside;
  ASSERT_EQ(g.GetKnotCount(), 6);
  // Read before the removal, since taking out place 1 moves this knot from place 2 to place 1.
  const double third = g.GetKnot(2).position;
  ASSERT_TRUE(g.RemoveKnot(1));
  ASSERT_EQ(g.GetKnotCount(), 5);
  EXPECT_EQ(g.GetKnot(1).position, third);
}

TEST(TesseraGradient, AlphaRampsUseTheGreyValue) {
  GradientData g;
  g.ToAlphaGradient();
  g.InsertKnot(Knot(0, Vector(0.5, 0.2, 0.1)));
  const GradientKnot k = g.GetKnot(0);
  EXPECT_EQ(k.colour, Vector(1, 1, 1));
  // The grey value of (0.5, 0.2, 0.1) is its largest component, 0.5. It moves into the brightness,
  // which was 1, while the colour turns white.
  EXPECT_EQ(k.brightness, 0.5);
  // A colour set through its description id is stored as white too, its grey
  // value scaling the brightness (the first knot's index is 1: id 10100).
  int32_t flags = 0;
  ASSERT_TRUE(g.SetDescParameter(ParamPath(10100), GeData(Vector(0.5, 0.2, 0.25)), &flags));
  EXPECT_EQ(g.GetKnot(0).colour, Vector(1, 1, 1));
  EXPECT_DOUBLE_EQ(g.GetKnot(0).brightness, 0.5 * 0.5);  // the grey value of that colour is 0.5
  // Reads in alpha mode always show white: out of it, the stored colour is white too.
  GradientData stored;
  ASSERT_TRUE(stored.CopyFrom(&g));
  // This call also takes the gradient out of alpha mode, so the read below shows what is really
  // stored and not a white supplied on reading.
  stored.CreateAlphaGradient();
  ASSERT_FALSE(stored.IsAlphaMode());
  EXPECT_EQ(stored.GetKnot(0).colour, Vector(1, 1, 1));
  // Nearly grey: the smallest component is the grey value.
  EXPECT_EQ(GreyValue(Vector(0.5, 0.4999, 0.49999)), 0.4999);
  // With all components negative the grey value stops at 0 instead of returning the largest, -1.
  EXPECT_EQ(GreyValue(Vector(-1, -2, -3)), 0.0);
}

TEST(TesseraGradient, ContainerFormVotesForTheCommonInterpolation) {
  GradientData g;
  g.InsertKnot(Knot(0.5, Vector(1, 0, 0), 2));
  g.InsertKnot(Knot(0.2, Vector(1, 0, 0), 3));
  g.InsertKnot(Knot(0.9, Vector(1, 0, 0), 3));
  g.InsertKnot(Knot(0.8, Vector(1, 0, 0), 2));
  // Two knots use 2 and two use 3, so this pins how a tie is settled as well as the vote itself.
  EXPECT_EQ(g.ToContainer().GetInt32(1000), 3);
  GradientData none;
  EXPECT_EQ(none.ToContainer().GetInt32(1000), 2);

  // Interpolation 4 becomes linear with a centred bias, 1 becomes linear.
  BaseContainer knots;
  for (int32_t ip : {4, 1, 6}) {
    BaseContainer k;
    k.SetInt32(1005, ip);
    // An off-centre bias makes the conversions distinguishable: interpolation 4 resets it to 0.5,
    // while 1 keeps the 0.1.
    k.SetFloat(1003, 0.1);
    GeData v;
    v.InitContainer(k);
    // Every knot goes in under id 0, so InsData has to append. The knots are told apart by their
    // order alone.
    knots.InsData(0, v);
  }
  GeData kv;
  kv.InitContainer(knots);
  GradientData h;
  ASSERT_TRUE(h.SetParameter(1001, kv));
  EXPECT_EQ(h.GetKnot(0).interpolation, 3);
  EXPECT_EQ(h.GetKnot(0).bias, 0.5);
  EXPECT_EQ(h.GetKnot(1).interpolation, 3);
  EXPECT_EQ(h.GetKnot(1).bias, 0.1);
  EXPECT_TRUE(h.UsesExponential());
  GeData mode;
  h.GetParameter(1002, &mode);
  EXPECT_EQ(mode.GetIntValue(), 0);
  // Mode 2 makes the alpha gradient exist, where before the mode read 0. No separate
  // CreateAlphaGradient call is needed.
  ASSERT_TRUE(h.SetParameter(1002, GeData(int32_t(2))));
  ASSERT_NE(h.GetAlphaGradient(), nullptr);
  h.GetParameter(1002, &mode);
  EXPECT_EQ(mode.GetIntValue(), 2);
  EXPECT_FALSE(h.SetParameter(999, mode));
}

TEST(TesseraGradient, ChecksumIsZlibCrc32OverTheKnots) {
  // zlib's CRC-32 is the published one.
  const char* check = "123456789";
  // Checking the library first means that a mismatch further down points to the byte layout, not
  // to the CRC routine.
  EXPECT_EQ(crc32(0L, reinterpret_cast<const Bytef*>(check), 9), 0xCBF43926u);

  GradientData g;
  Ramp(g, 3);
  // The same bytes laid out by hand.
  std::vector<uint8_t> bytes = {0, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0};
  // Each knot adds six doubles and a four-byte interpolation, 52 bytes, so two knots after the 12
  // leading bytes make 116. The order of the fields matters, as a CRC changes when they are
  // swapped.
  for (int32_t i = 0; i < 2; ++i) {
    const GradientKnot k = g.GetKnot(i);
    for (double v : {k.colour.x, k.colour.y, k.colour.z, k.brightness, k.position, k.bias}) {
      uint8_t b[8];
      std::memcpy(b, &v, 8);
      bytes.insert(bytes.end(), b, b + 8);
    }
    bytes.insert(bytes.end(), {3, 0, 0, 0});
  }
  EXPECT_EQ(g.GetChecksum(), crc32(0L, bytes.data(), uInt(bytes.size())));
  // The index is not part of it; the bias is.
  GradientData h;
  h.CopyFrom(&g);
  GradientKnot k = h.GetKnot(1);
  // Compared before the bias is changed, so the later difference can come from the bias alone.
  EXPECT_EQ(h.GetChecksum(), g.GetChecksum());
  k.bias = 0.25;
  h.SetKnot(1, k);
  EXPECT_NE(h.GetChecksum(), g.GetChecksum());
  // An alpha ramp continues the same CRC.
  GradientData a;
  a.CopyFrom(&g);
  a.CreateAlphaGradient()->InsertKnot(Knot(0.5, Vector(1, 1, 1)));
  EXPECT_NE(a.GetChecksum(), g.GetChecksum());
}

TEST(TesseraGradient, CompareCopyAndDescriptionIds) {
  GradientData g;
  Ramp(g, 3);
  GradientData c;
  ASSERT_TRUE(c.CopyFrom(&g));
  EXPECT_EQ(GradientData::Compare(&g, &c), 0);
  GradientKnot k = c.GetKnot(0);
  k.bias = 0.3;
  c.SetKnot(0, k);
  // Compare returns 1 for any difference and for a null argument. It is a test for equality, not
  // an ordering to sort by.
  EXPECT_EQ(GradientData::Compare(&g, &c), 1);
  EXPECT_EQ(GradientData::Compare(&g, nullptr), 1);

  // Knot 2's position is id 10000 + 2 * 100 + 2; its red 10000 + 200 with 1000.
  int32_t flags = 0;
  GeData v;
  ASSERT_TRUE(g.GetDescParameter(ParamPath(10202), &v, &flags));
  EXPECT_EQ(flags, 2);
  EXPECT_EQ(v.GetFloat(), 1.0);
  ParamLevel l0, l1;
  l0.id = 10200;
  l1.id = 1001;
  // The second level picks one component of the colour: 1001 is green, so red and blue keep their
  // 1.
  ASSERT_TRUE(g.SetDescParameter(ParamPath(l0, l1), GeData(0.25), &flags));
  EXPECT_EQ(g.GetKnot(1).colour, Vector(1, 0.25, 1));
  g.SetDescParameter(ParamPath(10204), GeData(int32_t(5)), &flags);
  EXPECT_EQ(g.GetKnot(1).interpolation, 5);
  // This id names the knot with index 9, which does not exist; the first knot must stay where it
  // was.
  g.SetDescParameter(ParamPath(10902), GeData(0.7), &flags);
  EXPECT_EQ(g.GetKnot(0).position, 0.0);
  // Id 0 stands for the whole gradient and hands it back as one custom value.
  ASSERT_TRUE(g.GetDescParameter(ParamPath(0), &v, &flags));
  ASSERT_EQ(v.GetType(), GradientData::kTypeId);
  EXPECT_EQ(GradientData::Compare(static_cast<GradientData*>(v.GetCustomData()), &g), 0);
}

TEST(TesseraGradient, TypedValueLevelsAndOldAlphaRamps) {
  GeData v;
  ASSERT_TRUE(v.InitCustomEmpty(GradientData::kTypeId));
  auto* g = static_cast<GradientData*>(v.GetCustomData());
  Ramp(*g, 2);
  g->CreateAlphaGradient()->InsertKnot(Knot(0.5, Vector(1, 1, 1)));
  Bytes bytes;
  GeData back = RoundTrip(v, &bytes);
  ASSERT_EQ(back.GetType(), GradientData::kTypeId);
  EXPECT_TRUE(back == v);
  auto* bg = static_cast<GradientData*>(back.GetCustomData());
  EXPECT_FALSE(bg->IsOldFile());
  // Written back byte for byte.
  ExpectSameBytes(tessera_test::WriteStream(0, [&](HyperFile& hf) { hf.WriteTypedValue(back); }), bytes);

  // The value chunk is written at level 1, so the alpha-mode bool after it
  // is not read back: a ramp in alpha mode comes back with it off.
  GeData alphaOnly;
  alphaOnly.InitCustomEmpty(GradientData::kTypeId);
  static_cast<GradientData*>(alphaOnly.GetCustomData())->ToAlphaGradient();
  GeData a2 = RoundTrip(alphaOnly);
  EXPECT_FALSE(static_cast<GradientData*>(a2.GetCustomData())->IsAlphaMode());

  // Files before 11005 kept the grey of alpha knots in their colour.
  GeData oldV;
  oldV.InitCustomEmpty(GradientData::kTypeId);
  auto* og = static_cast<GradientData*>(oldV.GetCustomData());
  GradientData* oa = og->CreateAlphaGradient();
  oa->InsertKnot(Knot(0.5, Vector(0.4, 0.1, 0.1)));
  // Version 11000 lies below 11005, so reading converts the alpha knot: the grey value 0.4 of
  // (0.4, 0.1, 0.1) becomes its brightness and the colour becomes white.
  GeData o2 = RoundTrip(oldV, nullptr, 11000);
  GradientData* read = static_cast<GradientData*>(o2.GetCustomData())->GetAlphaGradient();
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetKnot(0).colour, Vector(1, 1, 1));
  EXPECT_NEAR(read->GetKnot(0).brightness, 0.4, 1e-15);
  EXPECT_TRUE(static_cast<GradientData*>(o2.GetCustomData())->IsOldFile());
}

TEST(TesseraGradient, KnotsWithoutIndexGetFreshOnes) {
  BaseContainer knots;
  // An index of 0 means that none was stored. Such knots get one more than the highest stored
  // index, here 5 + 1 = 6 for both, and the stored 5 is kept.
  for (int32_t idx : {0, 5, 0}) {
    BaseContainer k;
    k.SetInt32(1004, idx);
    GeData v;
    v.InitContainer(k);
    knots.InsData(0, v);
  }
  BaseContainer c;
  c.SetInt32(1000, 3);
  c.SetContainer(1001, knots);
  const Bytes b = tessera_test::WriteStream(0, [&](HyperFile& hf) {
    hf.WriteChunkStart(0, 1);
    hf.WriteContainer(c);
    hf.WriteBool(false);
    hf.WriteChunkEnd();
  });
  tessera_test::ReadStream in(b);
  uint8_t tag = 0;
  int32_t id = 0, level = 0;
  // Read expects the stream to stand at the chunk's contents, so the start tag and then the ids
  // are taken off first. The level from the ids is passed on to it.
  ASSERT_TRUE(in.hf.ReadChunkStart(&tag) && in.hf.ReadChunkIds(&id, &level));
  GradientData g;
  ASSERT_TRUE(g.Read(&in.hf, level));
  ASSERT_EQ(g.GetKnotCount(), 3);
  EXPECT_EQ(g.GetKnot(0).index, 6);
  EXPECT_EQ(g.GetKnot(1).index, 5);
  EXPECT_EQ(g.GetKnot(2).index, 6);
  EXPECT_EQ(g.GetKnot(0).interpolation, 3);
}

TEST(TesseraUnitScale, IdentityOnly) {
  UnitScaleData* a = UnitScaleData::Alloc();
  UnitScaleData* b = UnitScaleData::Alloc();
  double s = 0;
  int32_t u = 0;
  a->Get(&s, &u);
  EXPECT_EQ(s, 1.0);
  EXPECT_EQ(u, 3);
  // Both objects hold the same defaults and still differ, because the comparison goes by object,
  // not by scale or unit.
  EXPECT_TRUE(UnitScaleData::Differs(a, b));
  EXPECT_TRUE(UnitScaleData::IsSame(a, a));
  // Free takes the pointer by reference and clears it, which the last check relies on.
  UnitScaleData::Free(a);
  UnitScaleData::Free(b);
  EXPECT_EQ(a, nullptr);
}

// ---------------------------------------------------------------------------
// Layers

TEST(TesseraLayer, DefaultsParametersAndChunkLevels) {
  LayerObject l;
  GeData v;
  l.GetParameter(ParamPath(1004), &v);
  EXPECT_EQ(v.GetIntValue(), 0);
  l.GetParameter(ParamPath(1005), &v);
  EXPECT_EQ(v.GetIntValue(), 1);
  EXPECT_EQ(l.GetColor(), Vector(1, 1, 1));
  EXPECT_TRUE(l.GetSwitch(1010));
  EXPECT_FALSE(l.GetSwitch(1000));
  ParamLevel a, b;
  a.id = 1009;
  b.id = 1001;
  l.SetParameter(ParamPath(a, b), GeData(0.25));
  EXPECT_EQ(l.GetColor(), Vector(1, 0.25, 1));
  b.id = 1002;
  l.GetParameter(ParamPath(a, b), &v);
  EXPECT_EQ(v.GetFloat(), 1.0);

  // A level-0 chunk restores only the eight switches and the colour.
  const Bytes old = tessera_test::ElementStream(LayerIds::kType, 13000, [](HyperFile& hf) {
    hf.WriteChunkStart(110313, 0);
    for (int i = 0; i < 8; ++i) hf.WriteBool(false);
    hf.WriteVector(Vector(0.5, 0.5, 0.5));
    // These two bools lie beyond what level 0 covers. They are chosen opposite to the defaults of
    // 1000 (off) and 1010 (on), so reading them by mistake would show. Leftover values in the
    // chunk must not make the read fail.
    hf.WriteBool(true);
    hf.WriteBool(false);
    hf.WriteChunkEnd();
  });
  LayerObject r;
  ASSERT_TRUE(ReadElement(old, r));
  EXPECT_FALSE(r.GetSwitch(1001));
  EXPECT_FALSE(r.GetSwitch(1008));
  EXPECT_FALSE(r.GetSwitch(1000));
  EXPECT_TRUE(r.GetSwitch(1010));
  EXPECT_EQ(r.GetColor(), Vector(0.5, 0.5, 0.5));
}

TEST(TesseraLayer, NestedLayersWriteReadAndClone) {
  LayerObject top;
  top.SetName(String("Walls"));
  top.SetParameter(ParamPath(1000), GeData(int32_t(1)));
  const Bytes flat = WriteElement(top, LayerIds::kType);
  // No child list chunk (110100 = 0x0001AE14) while the layer has no children.
  EXPECT_FALSE(tessera_test::Contains(flat, Bytes{1, 0x00, 0x01, 0xAE, 0x14}));
  for (const char* name : {"Inner", "Outer"}) {
    LayerObject* child = LayerObject::Alloc();
    child->SetName(String(name));
    // Adding at the end keeps the order of insertion, so Inner comes first. The checks on the read
    // layer and on the clone depend on that order.
    GeListNode::InsertAsLastChild(child, &top);
  }
  const Bytes first = WriteElement(top, LayerIds::kType);
  // The layer's child chunk holds the list's own chunk: two list chunk
  // starts in a row, each of level 0.
  EXPECT_TRUE(tessera_test::Contains(
      first, Bytes{1, 0x00, 0x01, 0xAE, 0x14, 0, 0, 0, 0, 1, 0x00, 0x01, 0xAE, 0x14, 0, 0, 0, 0}));
  LayerObject back;
  ASSERT_TRUE(ReadElement(first, back));
  ASSERT_NE(back.GetDown(), nullptr);
  EXPECT_EQ(back.GetDown()->GetName(), String("Inner"));
  EXPECT_EQ(back.GetDown()->GetNext()->GetName(), String("Outer"));
  EXPECT_EQ(back.GetDown()->GetUp(), &back);
  EXPECT_TRUE(back.GetSwitch(1000));
  // Writing the layer just read must give identical bytes, which also covers data the checks above
  // do not look at.
  ExpectSameBytes(WriteElement(back, LayerIds::kType), first);
  // Files that kept the member chunks straight in the layer's child chunk
  // still bring their child layers back.
  const Bytes kept = tessera_test::ElementStream(LayerIds::kType, 13000, [](HyperFile& hf) {
    // Just one list chunk is opened here, with the member directly inside, where the current form
    // has two nested ones. The reader has to tell them apart by the id of the first chunk it
    // finds.
    hf.WriteChunkStart(110100, 0);
    LayerObject kid;
    kid.SetName(String("Kept"));
    hf.WriteChunkStart(LayerIds::kType, 0);
    // Write puts out the layer's contents without a chunk around them, so the caller opens and
    // closes the member chunk.
    kid.Write(&hf);
    hf.WriteChunkEnd();
    hf.WriteChunkEnd();
  });
  LayerObject older;
  ASSERT_TRUE(ReadElement(kept, older));
  ASSERT_NE(older.GetDown(), nullptr);
  EXPECT_EQ(older.GetDown()->GetName(), String("Kept"));
  EXPECT_EQ(older.GetDown()->GetNext(), nullptr);
  auto* clone = static_cast<LayerObject*>(top.GetClone(0, nullptr));
  ASSERT_NE(clone->GetDownLast(), nullptr);
  EXPECT_EQ(clone->GetDownLast()->GetName(), String("Outer"));
  // The flag leaves the children out, while the plain clone above copies them in order.
  auto* single = static_cast<LayerObject*>(top.GetClone(kCopyNoChildren, nullptr));
  EXPECT_EQ(single->GetDown(), nullptr);
  LayerObject::Free(clone);
  LayerObject::Free(single);
}
