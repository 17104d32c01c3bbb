// Lights: the record and its parameters, flare and effect presets, the
// stored form in every version, IES data applied to a light.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "DocumentSupport.h"
#include "tessera/BaseDocument.h"
#include "tessera/BaseObject.h"
#include "tessera/GeData.h"
#include "tessera/Gradient.h"
#include "tessera/IESLight.h"
#include "tessera/Light.h"
#include "tessera/LightEffect.h"
#include "tessera/ParamPath.h"

using namespace Tessera;
using namespace tessera_test;

namespace {

// Drives a light mainly through its parameters and compares what the record, the container and the
// stream then hold. Get and Set go through the object, DataOf reaches the record behind it, and
// ReadBack writes one record and reads it into another under a chosen level and program version,
// which decide what is converted. The presets for flare elements and effects are checked by the
// counts and values they produce. IES data is owned by the light that holds it, so copies are told
// apart by comparing pointers as well as values.
const char kIes[] =
    "IESNA:LM-63-2002\r\n[MANUFAC] Lumen Works\n[LAMP] Bulb 40W\n\nTILT=NONE\n"
    "1 1000 +2 3 1 1 1 1 1 0\n1.0 1.0 40\n0 45 90\n0\n100,50 10\n";

// Gives a new object that the caller deletes or hands to a light, or null if the text is refused;
// LoadText reports success as 1. The text mixes line ends, a signed number and a comma between
// values, which the parser has to accept.
IESLight* LoadIes() {
  auto* l = new IESLight();
  if (IESLight::LoadText(l, reinterpret_cast<const uint8_t*>(kIes), int64_t(std::strlen(kIes))) != 1) {
    delete l;
    return nullptr;
  }
  return l;
}

// A nonzero sub adds a second path level that picks one component, so a colour with sub 1001 gives
// its y value.
GeData Get(BaseList2D* e, int32_t id, int32_t sub = 0) {
  GeData v;
  if (sub)
    e->GetParameter(ParamPath(ParamLevel{id, 0, 0}, ParamLevel{sub, 0, 0}), &v);
  else
    e->GetParameter(ParamPath(id), &v);
  return v;
}

// Ignores whether the write was accepted, so the tests judge it by reading the value back.
void Set(BaseList2D* e, int32_t id, const GeData& v) { e->SetParameter(ParamPath(id), v); }

LightObjectData* DataOf(BaseObject* light) { return dynamic_cast<LightObjectData*>(light->GetNodeData()); }

// The light data's stored form, then `level` and `version` for reading it.
bool ReadBack(LightObjectData* source, LightObjectData* dest, int32_t level, int32_t version = 0,
              int32_t* error = nullptr) {
  Bytes bytes = WriteStream(0, [&](HyperFile& hf) { source->Write(&hf); });
  ReadStream rs(bytes);
  // Has to come before ReadData, which converts according to the file version; 0 keeps the version
  // the stream came with.
  if (version) rs.hf.SetFileVersion(version);
  const bool ok = dest->ReadData(&rs.hf, 110064, level);
  if (error) *error = rs.hf.GetError();
  // A read can set the error on the stream as well as return false, so both are looked at.
  return ok && rs.hf.GetError() == 0;
}

}  // namespace

TEST(TesseraLight, NewLightAndItsParameters) {
  BaseObject* light = AllocListElementByType(LightIds::kType);
  ASSERT_NE(DataOf(light), nullptr);
  EXPECT_EQ(Get(light, LightIds::kAreaSize).GetFloat(), 200);
  EXPECT_EQ(Get(light, LightIds::kColor).GetVector(), Vector(1, 1, 1));
  EXPECT_EQ(Get(light, LightIds::kBrightness).GetFloat(), 1);
  EXPECT_EQ(Get(light, LightIds::kLightType).GetIntValue(), 0);
  EXPECT_EQ(Get(light, 100018).GetIntValue(), 1);
  Set(light, LightIds::kColor, GeData(Vector(0.25, 0.5, 0.75)));
  EXPECT_EQ(Get(light, LightIds::kColor, 1001).GetFloat(), 0.5);
  Set(light, 100018, GeData(0));
  EXPECT_EQ(Get(light, 100018).GetIntValue(), 0);
  Set(light, 100027, GeData(4));
  // Written as 100027 and read as 90003: both ids lead to the same value.
  EXPECT_EQ(Get(light, 90003).GetIntValue(), 4);
  // Size presets and the proportional area size.
  Set(light, LightIds::kSizePreset, GeData(3));
  EXPECT_EQ(Get(light, 50005).GetIntValue(), 1000);
  EXPECT_EQ(Get(light, 50006).GetIntValue(), 1000);
  Set(light, 50006, GeData(600));
  // Setting one size by hand breaks the preset's pair of 1000, and the preset turns to 8.
  EXPECT_EQ(Get(light, LightIds::kSizePreset).GetIntValue(), 8);
  light->GetDataContainer()->SetFloat(100011, 40);
  light->GetDataContainer()->SetFloat(100012, 60);
  Set(light, LightIds::kHalfWidth, GeData(50.0));
  // The half-width was 100, half of the area size 200, so 50 is a factor of 0.5: 40 becomes 20 and
  // 60 becomes 30.
  EXPECT_EQ(light->GetDataContainer()->GetFloat(100011), 20);
  EXPECT_EQ(light->GetDataContainer()->GetFloat(100012), 30);
  Set(light, LightIds::kAreaSize, GeData(0.0));
  // An area size of 0 is raised to a tiny minimum, which shows in both the half-width and its
  // double.
  EXPECT_DOUBLE_EQ(Get(light, LightIds::kHalfWidth).GetFloat(), 0.00001);
  EXPECT_DOUBLE_EQ(Get(light, LightIds::kAreaSize).GetFloat(), 0.00002);
  // From a half-width of 0 both sizes become twice the new one.
  Set(light, LightIds::kHalfWidth, GeData(0.0));
  // Growing from 0 has no factor, since 5 / 0 is undefined; the size is set to 2 * 5 = 10.
  Set(light, LightIds::kHalfWidth, GeData(5.0));
  EXPECT_EQ(light->GetDataContainer()->GetFloat(100011), 10);
  // Ids the record does not hold go to the container.
  Set(light, 123, GeData(9));
  EXPECT_EQ(light->GetDataContainer()->GetInt32(123), 9);
  // Without an owner nothing is set.
  LightObjectData loose;
  EXPECT_FALSE(loose.SetParameter(ParamPath(LightIds::kBrightness), GeData(3.0)));
  EXPECT_EQ(loose.GetFloat(LightIds::kBrightness), 1);
  BaseObject::Free(light);
}

TEST(TesseraLight, FlarePresets) {
  BaseObject* light = AllocListElementByType(LightIds::kType);
  LightObjectData* d = DataOf(light);
  EXPECT_EQ(d->GetElementCount(), 14);
  EXPECT_EQ(d->GetElement(13)->kind, 11);
  Set(light, LightIds::kElementPreset, GeData(9));
  EXPECT_EQ(d->GetElementCount(), 6);
  EXPECT_EQ(d->GetElement(0)->kind, 12);
  // Index 6 is past the six elements in use, yet it is reset, so no data of the former 14 is left
  // there.
  EXPECT_EQ(d->GetElement(6)->second, 0.2);  // reset beyond the preset
  Set(light, LightIds::kElementPreset, GeData(1));
  // Preset 1 leaves the six elements of preset 9 as they are.
  EXPECT_EQ(d->GetElementCount(), 6);
  EXPECT_EQ(d->GetElement(0)->kind, 12);
  // Presets 0 and 20 give an empty list; 14 and 16 fill the table to its 40 entries.
  struct Case {
    int32_t preset, count;
  } cases[] = {{0, 0}, {20, 0}, {2, 14}, {3, 12}, {8, 19}, {13, 5}, {14, 40}, {16, 40}};
  for (const Case& c : cases) {
    Set(light, LightIds::kElementPreset, GeData(c.preset));
    EXPECT_EQ(d->GetElementCount(), c.count) << c.preset;
  }
  // Room for 150 is needed, since a request for 1000 below stops at that number and not at 40.
  FlareElement a[150], b[150];
  EXPECT_EQ(GenerateFlareElements(a, 1, nullptr, 40), 40);
  EXPECT_EQ(GenerateFlareElements(b, 1, nullptr, 40), 40);
  for (int i = 0; i < 40; ++i) EXPECT_EQ(a[i].first, b[i].first);
  // Beyond the 40 a light keeps, the run reaches the flare's centre.
  EXPECT_EQ(GenerateFlareElements(a, 1, nullptr, 1000), 150);
  bool zeroed = false;
  for (int i = 0; i < 150; ++i) {
    EXPECT_EQ(a[i].kind, 7);
    if (std::fabs(a[i].first) < 0.1) {
      EXPECT_EQ(a[i].second, 0) << i;
      zeroed = true;
    } else {
      EXPECT_GT(a[i].second, 0) << i;
    }
  }
  // Without this the loop would pass even if no element lay within 0.1 of the centre.
  EXPECT_TRUE(zeroed);
  // The first draw of the seeded generator: (104640 * 69069 + 69069) mod 2^31.
  const uint32_t s = (104640u * 69069u + 69069u) & 0x7FFFFFFFu;
  // The value of s comes to 784998285; divided by 2147483649 that is about 0.3655, times 0.12 is
  // 0.0439, so the first position is near -0.956. The unsigned product wraps at 2^32, which does
  // not disturb the lower 31 bits.
  EXPECT_DOUBLE_EQ(a[0].first, s / 2147483649.0 * 0.12 - 1);
  BaseObject::Free(light);
}

TEST(TesseraLight, EachBlockReturnsToItsDefaults) {
  BaseObject* light = AllocListElementByType(LightIds::kType);
  LightObjectData* d = DataOf(light);
  struct Case {
    int32_t id;
    double changed, restored;
    // The method that resets the block to which the id belongs; the changed value has to differ
    // from the restored one or the check would show nothing.
    void (LightObjectData::*init)();
  } cases[] = {{60001, 9, 4, &LightObjectData::InitBlock60000},  {60003, 2, 4, &LightObjectData::InitBlock60000},
               {70020, 3, 25, &LightObjectData::InitBlock70000}, {70001, 0, 1, &LightObjectData::InitBlock70000},
               {50005, 600, 250, &LightObjectData::InitBlock50000}, {1002, 8, 0, &LightObjectData::InitBlock50000},
               {91002, 5, 10000, &LightObjectData::InitBlock91000}, {91008, 1, 1000, &LightObjectData::InitBlock91000},
               {80006, 7, 1000, &LightObjectData::InitFlareBlock},  {80015, 9, 0, &LightObjectData::InitFlareBlock}};
  for (const Case& c : cases) {
    d->SetFloat(c.id, c.changed);
    (d->*c.init)();
    EXPECT_EQ(d->GetFloat(c.id), c.restored) << c.id;
  }
  // A block's defaults leave the other blocks alone.
  d->SetFloat(70020, 3);
  d->InitBlock60000();
  EXPECT_EQ(d->GetFloat(70020), 3);
  // The flare block gets flare preset 2 and the effect value its preset 2.
  Set(light, LightIds::kElementPreset, GeData(9));
  Set(light, LightIds::kEffectPreset, GeData(5));
  // Makes sure the list is at 6 first, so that the 14 below shows the reset at work.
  ASSERT_EQ(d->GetElementCount(), 6);
  d->InitFlareBlock();
  EXPECT_EQ(d->GetElementCount(), 14);
  EXPECT_EQ(d->GetElement(2)->vector, Vector(0, 0.0256, 0.0768));
  EXPECT_EQ(d->GetElement(20)->vector, Vector(1, 1, 1));
  LightEffectValue standard;
  LightEffectValue::ApplyPreset(&standard, 2);
  EXPECT_FALSE(LightEffectValue::Differs(&d->GetEffect(), &standard));
  BaseObject::Free(light);

  FlareElement elements[40];
  int32_t count = -1;
  EXPECT_EQ(GenerateFlareElements(elements, 2, &count, 40), 40);
  EXPECT_EQ(count, 40);
}

TEST(TesseraLight, TheIesPointerAssignsClones) {
  IESLightPointer held, empty, other;
  held.Init();
  empty.Init();
  other.Init();
  held.ies = LoadIes();
  ASSERT_NE(held.ies, nullptr);
  IESLight* kept = held.ies;
  // An empty source, a null source and the pointer itself leave the held data untouched. Freeing
  // first in the last case would destroy the very object to be cloned.
  held.Assign(empty);
  EXPECT_EQ(held.ies, kept);
  held.Assign(nullptr);
  EXPECT_EQ(held.ies, kept);
  held.Assign(held);
  EXPECT_EQ(held.ies, kept);
  other.Assign(held);
  ASSERT_NE(other.ies, nullptr);
  EXPECT_NE(other.ies, held.ies);
  EXPECT_EQ(other.ies->peak, held.ies->peak);
  EXPECT_EQ(other.ies->candela[1], held.ies->candela[1]);
  // Both hold an object of their own, so freeing one leaves the other valid, and the pointer is
  // cleared afterwards.
  held.Free();
  other.Free();
  EXPECT_EQ(held.ies, nullptr);
  EXPECT_EQ(other.ies, nullptr);
}

TEST(TesseraLight, EffectValuePresetsAndStoredForm) {
  LightEffectValue fresh;
  LightEffectValue::ApplyPreset(&fresh, 2);
  GeData value;
  ASSERT_TRUE(value.InitCustomEmpty(LightEffectValue::kTypeId));
  EXPECT_FALSE(LightEffectValue::Differs(static_cast<LightEffectValue*>(value.GetCustomData()), &fresh));
  LightEffectValue p24, pm1, base;
  LightEffectValue::ApplyPreset(&p24, 24);
  LightEffectValue::ApplyPreset(&pm1, -1);
  // Presets 24 and -1 end up as preset 2, so these numbers still give a complete value.
  EXPECT_FALSE(LightEffectValue::Differs(&p24, &pm1));
  EXPECT_FALSE(LightEffectValue::Differs(&p24, &fresh));
  LightEffectValue::ApplyPreset(&base, 0);
  EXPECT_TRUE(LightEffectValue::Differs(&base, &fresh));
  EXPECT_EQ(base.primary[0].kind, 0);
  EXPECT_EQ(fresh.primary[0].kind, 1);
  EXPECT_EQ(base.secondary[2].kind, 10);
  LightEffectValue kept = p24;
  LightEffectValue::ApplyPreset(&kept, 1);
  // Preset 1 leaves the value as it was.
  EXPECT_FALSE(LightEffectValue::Differs(&kept, &p24));
  LightEffectValue p21;
  LightEffectValue::ApplyPreset(&p21, 21);
  EXPECT_EQ(p21.secondary[1].floats[4], 3.14159265358979323846 / 8);
  EXPECT_TRUE(LightEffectValue::Differs(&p21, &base));
  // NaN never equals.
  LightEffectValue nan = fresh;
  nan.globalSize = std::nan("");
  // NaN is unequal even to itself, so the comparison must go through the fields; equal pointers
  // are no shortcut to false.
  EXPECT_TRUE(LightEffectValue::Differs(&nan, &nan));
  // The value in a container survives a stream.
  LightEffectValue::ApplyPreset(&base, 3);
  GeData v;
  ASSERT_TRUE(v.InitCustom(LightEffectValue::kTypeId, &base));
  BaseContainer c;
  c.SetData(7, v);
  Bytes bytes = WriteStream(0, [&](HyperFile& hf) { hf.WriteContainer(c); });
  ReadStream rs(bytes);
  BaseContainer back;
  ASSERT_TRUE(rs.hf.ReadContainer(&back, true));
  const auto* read = static_cast<const LightEffectValue*>(back.GetCustomData(7, LightEffectValue::kTypeId));
  ASSERT_NE(read, nullptr);
  EXPECT_FALSE(LightEffectValue::Differs(read, &base));
  // Through the light: 80016 replaces the record and marks the preset as
  // the user's own; 80014 refills it.
  BaseObject* light = AllocListElementByType(LightIds::kType);
  Set(light, LightIds::kEffectValue, v);
  EXPECT_EQ(Get(light, LightIds::kEffectPreset).GetIntValue(), 1);
  EXPECT_FALSE(LightEffectValue::Differs(&DataOf(light)->GetEffect(), &base));
  Set(light, LightIds::kEffectPreset, GeData(2));
  EXPECT_FALSE(LightEffectValue::Differs(&DataOf(light)->GetEffect(), &fresh));
  BaseObject::Free(light);
}

TEST(TesseraLight, StoredFormRoundTripsButFiftyThousandFour) {
  BaseObject* a = AllocListElementByType(LightIds::kType);
  BaseObject* b = AllocListElementByType(LightIds::kType);
  Set(a, LightIds::kColor, GeData(Vector(0.1, 0.2, 0.3)));
  Set(a, LightIds::kBrightness, GeData(2.5));
  Set(a, LightIds::kLightType, GeData(3));
  Set(a, 100019, GeData(0));
  Set(a, 91002, GeData(77));
  Set(a, 90033, GeData(1));
  Set(a, 50004, GeData(7.0));
  Set(a, 60009, GeData(Vector(1, 2, 3)));
  Set(a, LightIds::kElementPreset, GeData(9));
  Set(a, LightIds::kEffectPreset, GeData(3));
  Set(a, LightIds::kSizePreset, GeData(2));
  // The two lights start from 7 and 11, so that 11 afterwards proves the stream did not carry
  // 50004.
  Set(b, 50004, GeData(11.0));
  ASSERT_TRUE(ReadBack(DataOf(a), DataOf(b), 6));
  for (int32_t id : {90001, 90002, 91002, 90033, 50005, 1002, 80015, 80014})
    EXPECT_EQ(Get(b, id).GetFloat(), Get(a, id).GetFloat()) << id;
  EXPECT_EQ(Get(b, LightIds::kColor).GetVector(), Vector(0.1, 0.2, 0.3));
  EXPECT_EQ(Get(b, 60009).GetVector(), Vector(1, 2, 3));
  EXPECT_EQ(Get(b, 100019).GetIntValue(), 0);
  EXPECT_EQ(Get(b, 50004).GetFloat(), 11);
  EXPECT_EQ(DataOf(b)->GetElementCount(), 6);
  // The last of the six elements is checked, so a slip in the position anywhere earlier in the
  // table would show up here.
  EXPECT_EQ(DataOf(b)->GetElement(5)->vector, Vector(0.345, 0.259, 0.161));
  EXPECT_FALSE(LightEffectValue::Differs(&DataOf(b)->GetEffect(), &DataOf(a)->GetEffect()));
  EXPECT_EQ(DataOf(b)->GetIES(), nullptr);
  // With IES data: an equal clone comes back.
  DataOf(a)->SetIES(LoadIes());
  ASSERT_NE(DataOf(a)->GetIES(), nullptr);
  ASSERT_TRUE(ReadBack(DataOf(a), DataOf(b), 6));
  ASSERT_NE(DataOf(b)->GetIES(), nullptr);
  EXPECT_EQ(DataOf(b)->GetIES()->verticalCount, 3);
  EXPECT_EQ(DataOf(b)->GetIES()->candela[1], DataOf(a)->GetIES()->candela[1]);
  // Two lights with one shared object would delete it twice when they are freed.
  EXPECT_NE(DataOf(b)->GetIES(), DataOf(a)->GetIES());
  BaseObject::Free(a);
  BaseObject::Free(b);
}

TEST(TesseraLight, OlderLevelsAndVersions) {
  BaseObject* a = AllocListElementByType(LightIds::kType);
  BaseObject* b = AllocListElementByType(LightIds::kType);
  Set(a, 50005, GeData(500));
  Set(a, 50006, GeData(500));
  Set(a, LightIds::kBrightness, GeData(3.0));
  // Level 4 derives the size preset: 500 gives 1 for a light of type 0 ...
  ASSERT_TRUE(ReadBack(DataOf(a), DataOf(b), 4));
  EXPECT_EQ(Get(b, LightIds::kSizePreset).GetIntValue(), 1);
  // ... and 8 for a type-2 light whose sizes differ.
  Set(a, LightIds::kLightType, GeData(2));
  // With 500 and 750 the sizes no longer form a square, and the preset is derived as 8.
  Set(a, 50006, GeData(750));
  ASSERT_TRUE(ReadBack(DataOf(a), DataOf(b), 4));
  EXPECT_EQ(Get(b, LightIds::kSizePreset).GetIntValue(), 8);
  // Program version 9000: the brightness is scaled by the stored scratch
  // value (written as 0), the glow gradient made from the old colours.
  Set(a, 90019, GeData(1));
  ASSERT_TRUE(ReadBack(DataOf(a), DataOf(b), 6, 9000));
  EXPECT_EQ(Get(b, LightIds::kBrightness).GetFloat(), 0);
  EXPECT_EQ(b->GetDataContainer()->GetInt32(100006), 16);
  const auto* g = static_cast<const GradientData*>(b->GetDataContainer()->GetCustomData(100025, GradientData::kTypeId));
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->GetKnotCount(), 2);
  EXPECT_NE(b->GetDataContainer()->GetCustomData(100026, GradientData::kTypeId), nullptr);
  EXPECT_EQ(Get(b, 70000).GetIntValue(), 1);
  // Vector 60009, float 60003 and bool 50015 are read from level 2 on.
  Set(a, 60009, GeData(Vector(1, 2, 3)));
  Set(a, 60003, GeData(9.0));
  for (int32_t level : {1, 2, 3}) {
    // A new light per level, so values from the level before cannot satisfy the check.
    BaseObject* c = AllocListElementByType(LightIds::kType);
    ReadBack(DataOf(a), DataOf(c), level);  // what follows in the newer stream need not fit
    // Both sides are truth values: at level 1 the vector must differ from (1, 2, 3), at 2 and 3 it
    // must equal it.
    EXPECT_EQ(Get(c, 60009).GetVector() == Vector(1, 2, 3), level >= 2) << level;
    EXPECT_EQ(Get(c, 60003).GetFloat() == 9.0, level >= 2) << level;
    BaseObject::Free(c);
  }
  BaseObject::Free(a);
  BaseObject::Free(b);
}

TEST(TesseraLight, AnOldLightWithoutAnOwnerIsStillConverted) {
  // The owner holds the glow gradients; a record read on its own has none,
  // yet its glow is switched on and its brightness scaled all the same.
  LightObjectData source, dest;
  source.SetBool(90019, true);
  // Switched off in the source, so a true in dest has to come from the conversion.
  source.SetBool(70000, false);
  source.SetFloat(LightIds::kBrightness, 3.0);
  ASSERT_TRUE(ReadBack(&source, &dest, 6, 9000));
  EXPECT_TRUE(dest.GetBool(70000));
  EXPECT_EQ(dest.GetFloat(LightIds::kBrightness), 0);
}

TEST(TesseraLight, ProgramSevenThousandNormalisesTheGlowColour) {
  // The stored form of an old light, written value by value: no block of
  // the effect value after group 11, legacy effect values inside.
  Bytes bytes = WriteStream(0, [&](HyperFile& hf) {
    // The order of these writes is the format: a value moved, added or of another type would shift
    // what is read after it.
    for (int i = 0; i < 4; ++i) hf.WriteFloat(1);
    hf.WriteInt32(1);  // one element
    hf.WriteInt32(0);
    hf.WriteInt32(0);
    for (int i = 0; i < 4; ++i) hf.WriteBool(false);
    hf.WriteFloat(0.5), hf.WriteFloat(0.5), hf.WriteVector(Vector(1, 1, 1)), hf.WriteInt32(2);  // legacy globals
    hf.WriteFloat(0.3), hf.WriteFloat(0.04), hf.WriteVector(Vector(1, 0, 0)), hf.WriteInt32(5);  // the element
    for (int e = 0; e < 5; ++e) {
      hf.WriteBool(true), hf.WriteBool(false), hf.WriteBool(true), hf.WriteInt32(9), hf.WriteInt32(e);
      for (int k = 0; k < 5; ++k) hf.WriteFloat(0.1 * k);
      hf.WriteVector(Vector(0, 0, 1)), hf.WriteInt32(1);
    }
    // Commas join the four writes into one loop body and run them from left to right; semicolons
    // without braces would repeat just the first. The index e goes in as the kind, which the
    // checks at the end read back as 3 and 4.
    for (int e = 0; e < 5; ++e) hf.WriteFloat(0.2), hf.WriteFloat(0.3), hf.WriteVector(Vector(0, 1, 0)), hf.WriteInt32(e);
    for (int i = 0; i < 3; ++i) hf.WriteFloat(1);
    hf.WriteBool(false), hf.WriteBool(false);
    for (int i = 0; i < 5; ++i) hf.WriteFloat(1);
    for (int i = 0; i < 3; ++i) hf.WriteInt32(250);
    for (int i = 0; i < 5; ++i) hf.WriteBool(false);
    hf.WriteVector(Vector(0, 0, 0));
    hf.WriteInt32(1), hf.WriteInt32(4);
    for (int i = 0; i < 5; ++i) hf.WriteFloat(1);
    hf.WriteVector(Vector(1, 0, 0)), hf.WriteBool(true);
    for (int i = 0; i < 4; ++i) hf.WriteBool(false);
    for (int i = 0; i < 3; ++i) hf.WriteFloat(1);
    hf.WriteVector(Vector(1, 1, 1)), hf.WriteVector(Vector(1, 1, 1)), hf.WriteFloat(0);
    hf.WriteVector(Vector(2, 4, 1));  // 70028
    for (int i = 0; i < 4; ++i) hf.WriteBool(true);
    for (int i = 0; i < 7; ++i) hf.WriteFloat(1);
    hf.WriteVector(Vector(1, 1, 1)), hf.WriteFloat(2);  // colour, brightness
    for (int i = 0; i < 4; ++i) hf.WriteInt32(0);
    for (int i = 0; i < 4; ++i) hf.WriteBool(true);
    for (int i = 0; i < 4; ++i) hf.WriteFloat(1);
    hf.WriteInt32(0);
    for (int i = 0; i < 6; ++i) hf.WriteBool(false);
    hf.WriteFloat(1), hf.WriteFloat(1), hf.WriteFloat(0.5);  // S1 = 0.5
    hf.WriteFloat(1), hf.WriteFloat(1), hf.WriteVector(Vector(0, 0, 0));
    hf.WriteBool(false), hf.WriteBool(false);
    for (int i = 0; i < 4; ++i) hf.WriteFloat(1);
  });
  ReadStream rs(bytes);
  rs.hf.SetFileVersion(7000);
  BaseObject* light = AllocListElementByType(LightIds::kType);
  LightObjectData* d = DataOf(light);
  // Level 0 belongs to the layout written above; a higher level would expect values that are not
  // in the stream.
  ASSERT_TRUE(d->ReadData(&rs.hf, 110064, 0));
  EXPECT_EQ(rs.hf.GetError(), 0);
  // The largest component of (2, 4, 1) is 4: the colour is divided by it and 70027 ends as 4, so
  // the colour has a top value of 1.
  EXPECT_EQ(d->GetVector(70028), Vector(0.5, 1, 0.25));
  EXPECT_EQ(d->GetFloat(70027), 4);
  EXPECT_EQ(d->GetFloat(LightIds::kBrightness), 1);  // 2 times S1
  EXPECT_EQ(d->GetElementCount(), 1);
  EXPECT_EQ(d->GetElement(0)->kind, 5);
  EXPECT_EQ(d->GetEffect().globalSwitch, 2);
  EXPECT_EQ(d->GetEffect().secondary[3].kind, 3);
  EXPECT_EQ(d->GetEffect().primary[4].kind, 4);
  BaseObject::Free(light);
}

TEST(TesseraLight, ElementCountsBeyondTheTableAreRefused) {
  BaseObject* a = AllocListElementByType(LightIds::kType);
  BaseObject* b = AllocListElementByType(LightIds::kType);
  Bytes bytes = WriteStream(0, [&](HyperFile& hf) { DataOf(a)->Write(&hf); });
  // The count follows four floats (9 bytes each in a double stream).
  const size_t at = 13 + 4 * 9;
  // The count starts after 13 bytes plus 36, at offset 49. The tag is checked first, so a change
  // in the layout stops the test before wrong bytes are patched.
  ASSERT_EQ(bytes[at], kTagInt32);
  ASSERT_EQ(ReadBE32(bytes, at + 1), 14);
  // One above the 40 entries, a negative count and a huge one; none of them fits the table.
  for (int32_t bad : {41, -1, 1000000}) {
    Bytes b2 = bytes;
    // The four value bytes change and the tag stays, so the reader meets a well-formed integer
    // with a bad number.
    WriteBE32(b2, at + 1, bad);
    ReadStream rs(b2);
    EXPECT_FALSE(DataOf(b)->ReadData(&rs.hf, 110064, 6)) << bad;
    EXPECT_NE(rs.hf.GetError(), 0);
    EXPECT_EQ(DataOf(b)->GetElementCount(), 14);
  }
  Bytes b2 = bytes;
  WriteBE32(b2, at + 1, 40);  // within the table: read (the stream runs short, the table does not overflow)
  ReadStream rs(b2);
  DataOf(b)->ReadData(&rs.hf, 110064, 6);
  BaseObject::Free(a);
  BaseObject::Free(b);
}

TEST(TesseraLight, CopiesKeepTheDestinationsIesWhenTheSourceHasNone) {
  BaseObject* a = AllocListElementByType(LightIds::kType);
  BaseObject* b = AllocListElementByType(LightIds::kType);
  IESLight* ies = LoadIes();
  // The light owns the object from here; the raw pointer is kept to recognise it after the copy.
  DataOf(b)->SetIES(ies);
  Set(a, LightIds::kBrightness, GeData(4.0));
  ASSERT_TRUE(DataOf(a)->CopyTo(DataOf(b), 0, nullptr));
  // The same pointer, so the missing data in the source neither deletes nor replaces it.
  EXPECT_EQ(DataOf(b)->GetIES(), ies);
  EXPECT_EQ(DataOf(b)->GetFloat(LightIds::kBrightness), 4);
  DataOf(a)->SetIES(LoadIes());
  // Now the source has data: the destination gets a clone of it in place of its own, and ies must
  // not be used after this.
  ASSERT_TRUE(DataOf(a)->CopyTo(DataOf(b), 0, nullptr));
  EXPECT_NE(DataOf(b)->GetIES(), DataOf(a)->GetIES());
  EXPECT_EQ(DataOf(b)->GetIES()->peak, DataOf(a)->GetIES()->peak);
  // A cloned light object carries its own copy.
  auto* clone = static_cast<BaseObject*>(a->GetClone(0, nullptr));
  ASSERT_NE(clone, nullptr);
  ASSERT_NE(GetLightIES(clone), nullptr);
  EXPECT_NE(GetLightIES(clone), GetLightIES(a));
  BaseObject::Free(clone);
  BaseObject::Free(a);
  BaseObject::Free(b);
}

TEST(TesseraLight, ApplyIesLightSizesTheLightInDocumentUnits) {
  BaseDocument* doc = BaseDocument::Alloc();
  BaseObject* light = AllocListElementByType(LightIds::kType);
  doc->InsertObject(light, nullptr, nullptr);
  IESLight* ies = LoadIes();
  ASSERT_NE(ies, nullptr);
  BaseObject plain(5140);
  // A plain object that is not a light is refused, as is missing IES data.
  EXPECT_FALSE(ApplyIESLight(&plain, ies, doc));
  EXPECT_FALSE(ApplyIESLight(light, nullptr, doc));
  ASSERT_TRUE(ApplyIESLight(light, ies, doc));
  EXPECT_EQ(Get(light, LightIds::kLightType).GetIntValue(), LightIds::kIesType);
  const BaseContainer* c = light->GetDataContainer();
  EXPECT_TRUE(c->GetBool(90042));
  EXPECT_EQ(c->GetInt32(90037), 1);
  EXPECT_EQ(c->GetFloat(90043), 200);
  EXPECT_EQ(c->GetString(90050), String("Lumen Works"));
  EXPECT_EQ(c->GetString(90054), String("Bulb 40W"));
  // The document's unit is the centimetre: metres times 100.
  EXPECT_NEAR(c->GetFloat(100010), 100 * ies->openingSize.x, 1e-9);
  EXPECT_NEAR(c->GetFloat(100011), 100 * ies->openingSize.y, 1e-9);
  EXPECT_NEAR(Get(light, LightIds::kHalfWidth).GetFloat(), 50 * ies->openingSize.x, 1e-9);
  EXPECT_EQ(Get(light, 90025).GetFloat(), 1000);
  ASSERT_NE(GetLightIES(light), nullptr);
  // The light holds a clone, so the test still owns ies and deletes it at the end.
  EXPECT_NE(GetLightIES(light), ies);
  // Without a document the sizes stay in metres.
  BaseObject* alone = AllocListElementByType(LightIds::kType);
  ASSERT_TRUE(ApplyIESLight(alone, ies, nullptr));
  EXPECT_NEAR(alone->GetDataContainer()->GetFloat(100010), ies->openingSize.x, 1e-12);
  BaseObject::Free(alone);
  // A file that does not load leaves the light as it was.
  GeData missing;
  missing.SetFilePath(FilePath("/nonexistent/lamp.ies"));
  Set(light, LightIds::kIesFile, missing);
  // The path of the file that failed is not kept, and the type stays the one from the earlier
  // successful call.
  EXPECT_FALSE(light->GetDataContainer()->GetFilePath(LightIds::kIesFile).IsSet());
  EXPECT_EQ(Get(light, LightIds::kLightType).GetIntValue(), LightIds::kIesType);
  delete ies;
  // Frees the light as well, which was inserted into this document.
  BaseDocument::Free(doc);
}
