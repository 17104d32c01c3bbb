// Shader records of host textures into ZMD materials, against the host's
// records: the dispatch per family and kind, the use-images flag, the
// reflection layers, displacement codes and the background gradients.
#include <gtest/gtest.h>

#include "ISDK.h"
#include "TaggedValueRecord.h"
#include "ObjectsFixture.h"
#include "materials/Materials.h"
#include "materials/ShaderConversion.h"
#include "tessera/BaseContainer.h"
#include "tessera/GeData.h"
#include "tessera/Gradient.h"
#include "tessera/Material.h"
#include "tessera/Reflections.h"

namespace {

using namespace Lumatrace;
using Zentrik::ZentrikHostColor;

double F(int c) { return double(float(c) / 255.0f); }

class ShaderConversionTest : public ObjectsTest {
 protected:
  void SetUp() override {
    ObjectsTest::SetUp();
    texture = gSDK->CreateTexture();
    material = dynamic_cast<Tessera::Material*>(materials.CreateMaterial());
  }
  void TearDown() override {
    materials.FreeElement(material);
    ObjectsTest::TearDown();
  }
  KDObjectHandle Record(int32_t family, int32_t kind) { return gSDK->CreateShaderRecord(texture, family, kind); }
  // A field value of a record; fields past the record's format are added to
  // it (records carry fields the SDK's wrappers do not expose).
  ydhost::FieldValue& Field(KDObjectHandle record, int n, int16_t type) {
    ydhost::Object* r = obj(record);
    auto& values = r->record->values;
    auto& fields = doc().Find(r->definition)->format->fields;
    while (fields.size() < size_t(n)) fields.push_back(ydhost::FieldDef{u"extra", ydhost::FieldValue{}, 0, 0, {}});
    while (values.size() < size_t(n)) values.push_back(ydhost::FieldValue{});
    fields[size_t(n - 1)].defaultValue.type = type;
    values[size_t(n - 1)].type = type;
    return values[size_t(n - 1)];
  }
  void SetInt(KDObjectHandle r, int n, int32_t v) { Field(r, n, 1).integer = v; }
  void SetReal(KDObjectHandle r, int n, double v) { Field(r, n, 3).real = v; }
  void SetColour(KDObjectHandle r, int n, int red, int green, int blue) {
    SetInt(r, n, red), SetInt(r, n + 1, green), SetInt(r, n + 2, blue);
  }
  int32_t Convert(KDObjectHandle record, bool alpha = false) {
    return ConvertShaderRecord(material, nullptr, record, ZentrikHostColor{}, nullptr, nullptr, false, alpha, false,
                               false, -1, false, false);
  }
  int32_t ConvertTexture(bool useImages, const ZentrikHostColor& objectColour = {}) {
    return materials.ConvertHostTexture(material, nullptr, texture, &objectColour, nullptr, nullptr, false, false,
                                        false, false, false, -1, useImages, false);
  }
  Tessera::BaseContainer* Data() { return material->GetDataContainer(); }
  Tessera::BaseList2D* Linked(int32_t id) { return dynamic_cast<Tessera::BaseList2D*>(Data()->GetLinkTarget(id)); }
  int LayerCount() {
    int n = 0;
    for (int id = 0; id <= Tessera::ReflectionIds::kMaxLayerId; ++id)
      n += Data()->GetInt32(Tessera::ReflectionLayerBlock(id) + 17, -7) != -7;
    return n;
  }

  CZentrikMaterials materials{nullptr};
  KDObjectHandle texture = nullptr;
  Tessera::Material* material = nullptr;
};

TEST_F(ShaderConversionTest, PlainColourTakesItsColourAndBrightnessHeldToOne) {
  struct Case {
    double brightness, expected;
  };
  for (Case c : {Case{1.5, 1.0}, Case{0.3, 0.3}, Case{1.0, 1.0}}) {
    KDObjectHandle r = Record(1, 40);
    SetColour(r, 4, 128, 0, 255);
    SetReal(r, 7, c.brightness);
    ASSERT_EQ(Convert(r), 0);
    const Tessera::Vector v = Data()->GetVector(2100);
    EXPECT_EQ(v.x, 0.501960813999176);  // the single-precision quotient, widened
    EXPECT_EQ(v.y, 0.0);
    EXPECT_EQ(v.z, 1.0);
    EXPECT_EQ(Data()->GetFloat(2101, -1), c.expected);
    EXPECT_TRUE(material->GetChannelState(0));
  }
}

TEST_F(ShaderConversionTest, TransparencyKindsGoToTheirLinksAndChannels) {
  KDObjectHandle plain = Record(3, 10);
  SetReal(plain, 4, 0.4);
  ASSERT_EQ(Convert(plain), 0);
  Tessera::BaseList2D* shader = Linked(8007);
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->GetType(), 5832);
  EXPECT_EQ(shader->GetDataContainer()->GetFloat(1001, 0), 0.4);
  EXPECT_TRUE(material->GetChannelState(7));
  EXPECT_FALSE(material->GetChannelState(2));

  const Tessera::Vector before = Data()->GetVector(2100);
  KDObjectHandle colour = Record(3, 11);
  SetColour(colour, 4, 255, 51, 0);
  SetReal(colour, 7, 0.5);
  ASSERT_EQ(Convert(colour), 0);
  EXPECT_EQ(Data()->GetVector(2400).y, F(51));
  EXPECT_EQ(Data()->GetFloat(2401, 0), 0.5);
  EXPECT_TRUE(material->GetChannelState(2));
  EXPECT_EQ(Data()->GetVector(2100).x, before.x);  // the colour channel's colour is untouched
}

TEST_F(ShaderConversionTest, UnconvertedKindsLeaveTheMaterialButReflectivityClears2110) {
  ASSERT_EQ(Data()->GetInt32(2110, -1), 1);
  ASSERT_EQ(Convert(Record(3, 18)), 0);  // a rectangular mask is not converted
  EXPECT_EQ(Data()->GetInt32(2110, -1), 1);
  EXPECT_FALSE(material->GetChannelState(2));
  EXPECT_FALSE(material->GetChannelState(7));
  ASSERT_EQ(Convert(Record(2, 33)), 0);  // any reflectivity record
  EXPECT_EQ(Data()->GetInt32(2110, -1), 0);
}

TEST_F(ShaderConversionTest, RefusedInputsWriteNothing) {
  KDObjectHandle r = Record(1, 40);
  material->SetChannelState(0, false);
  EXPECT_EQ(ConvertShaderRecord(nullptr, nullptr, r, {}, nullptr, nullptr, false, false, false, false, -1, false,
                                false),
            100);
  EXPECT_EQ(Convert(nullptr), 100);
  EXPECT_EQ(Convert(texture), 100);  // a texture is no shader record
  EXPECT_FALSE(material->GetChannelState(0));
  int32_t family = -1, kind = -1;
  EXPECT_FALSE(GetShaderFamilyAndKind(texture, family, kind));
  EXPECT_EQ(family, 0);
  EXPECT_EQ(kind, 0);
}

TEST_F(ShaderConversionTest, MirrorAndPlasticAddTheirReflectionLayers) {
  const int layers = LayerCount();
  KDObjectHandle mirror = Record(2, 31);
  SetColour(mirror, 4, 255, 0, 0);
  SetReal(mirror, 7, 2.0);
  SetReal(mirror, 8, 0.25);
  ASSERT_EQ(Convert(mirror), 0);
  ASSERT_EQ(LayerCount(), layers + 1);
  int base = 0;  // the block of the highest layer id: the new one
  for (int id = 0; id <= Tessera::ReflectionIds::kMaxLayerId; ++id)
    if (Data()->GetInt32(Tessera::ReflectionLayerBlock(id) + 17, -7) != -7) base = Tessera::ReflectionLayerBlock(id);
  EXPECT_EQ(Data()->GetInt32(base + 16, -1), 0);
  EXPECT_EQ(Data()->GetFloat(base + 82, 0), 1.0);  // held to one
  EXPECT_EQ(Data()->GetFloat(base + 32, 0), 0.25);
  EXPECT_EQ(Data()->GetVector(base + 65).x, 1.0);
  EXPECT_EQ(Data()->GetInt32(base + 17, 0), 3);
  EXPECT_TRUE(material->GetChannelState(3));
  EXPECT_EQ(Data()->GetInt32(2110, -1), 0);

  // Plastic: a specular layer, then a mirror of strength field 9; a zero
  // strength adds no layer.
  KDObjectHandle plastic = Record(2, 35);
  SetReal(plastic, 7, 0.5);
  SetReal(plastic, 9, 0.0);
  ASSERT_EQ(Convert(plastic), 0);
  EXPECT_EQ(LayerCount(), layers + 2);
  SetReal(plastic, 9, 0.7);
  ASSERT_EQ(Convert(plastic), 0);
  EXPECT_EQ(LayerCount(), layers + 4);
}

TEST_F(ShaderConversionTest, AZeroStrengthMirrorChangesNothing) {
  const int layers = LayerCount();
  material->SetChannelState(3, false);
  AddMirrorLayer(material, 0.0, 0.5, {65535, 65535, 65535}, nullptr);
  EXPECT_EQ(LayerCount(), layers);
  EXPECT_FALSE(material->GetChannelState(3));
}

TEST_F(ShaderConversionTest, DisplacementCodesFollowProjectionAndMode) {
  struct Case {
    int p, m, code;
  };
  for (Case c : {Case{0, 0, 1}, Case{0, 3, 7}, Case{1, 2, 8}, Case{2, 2, 9}, Case{3, 1, 9}, Case{3, 3, 12},
                 Case{3, 4, -1}, Case{4, 0, -1}, Case{-1, 0, -1}}) {
    EXPECT_TRUE(SetupDisplacement(material, c.p, 2.5, c.m));
    EXPECT_EQ(Data()->GetInt32(3203, 0), c.code) << c.p << " " << c.m;
  }
  EXPECT_EQ(Data()->GetFloat(1026, 0), 2.5);
  EXPECT_EQ(Data()->GetInt32(3202, 0), 1);
  EXPECT_TRUE(material->GetChannelState(11));
}

const Tessera::GradientData* GradientOf(Tessera::BaseList2D* shader) {
  const Tessera::GeData* value = shader ? shader->GetDataContainer()->GetDataPointer(1007) : nullptr;
  return value ? static_cast<const Tessera::GradientData*>(value->GetCustomData()) : nullptr;
}

TEST_F(ShaderConversionTest, BackgroundGradientsStepAtTheMiddle) {
  const ZentrikHostColor black{0, 0, 0}, grey{192, 192, 192}, white{255, 255, 255};
  MakeBackgroundGradient(material, black, grey, grey, white);
  Tessera::BaseList2D* shader = Linked(8000);
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->GetType(), 1011100);
  EXPECT_EQ(shader->GetDataContainer()->GetInt32(1001, 0), 2001);
  const Tessera::GradientData* g = GradientOf(shader);
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->GetKnotCount(), 4);
  struct Knot {
    double position, grey;
  };
  const Knot expected[] = {{0.0, 0.0}, {0.5, F(192)}, {0.5, 1.0}, {1.0, F(192)}};
  for (int i = 0; i < 4; ++i) {
    const Tessera::GradientKnot k = g->GetKnot(i);
    EXPECT_EQ(k.index, i + 1);  // the library numbers knots from 1 in insertion order
    EXPECT_EQ(k.position, expected[i].position) << i;
    EXPECT_EQ(k.colour.x, expected[i].grey) << i;
    EXPECT_EQ(k.interpolation, 2);
  }
  EXPECT_TRUE(material->GetChannelState(0));
}

TEST_F(ShaderConversionTest, UseImagesOffGivesWhiteColoursAndTheObjectColour) {
  KDObjectHandle colour = Record(1, 40);
  SetColour(colour, 4, 10, 20, 30);
  KDObjectHandle transparency = Record(3, 11);
  SetColour(transparency, 4, 10, 20, 30);
  SetReal(transparency, 7, 0.6);
  ASSERT_EQ(ConvertTexture(false, ZentrikHostColor{0, 255, 0}), 0);
  // The colour record is not converted: the object colour stands in.
  EXPECT_EQ(Data()->GetVector(2100).y, 1.0);
  EXPECT_EQ(Data()->GetVector(2100).x, 0.0);
  // Record colours read white, reals as they are.
  const Tessera::Vector t = Data()->GetVector(2400);
  EXPECT_EQ(t.x, 1.0);
  EXPECT_EQ(t.y, 1.0);
  EXPECT_EQ(t.z, 1.0);
  EXPECT_EQ(Data()->GetFloat(2401, 0), 0.6);
  EXPECT_FALSE(gConversionImageFlag.has_value());

  ASSERT_EQ(ConvertTexture(true, ZentrikHostColor{0, 255, 0}), 0);
  EXPECT_EQ(Data()->GetVector(2100).x, F(10));
  EXPECT_EQ(Data()->GetVector(2400).z, F(30));
}

TEST_F(ShaderConversionTest, AGlowRecordIsConvertedOnlyWithImages) {
  Record(2, 38);
  ASSERT_EQ(ConvertTexture(false), 0);
  EXPECT_EQ(Data()->GetInt32(2110, -1), 1);
  ASSERT_EQ(ConvertTexture(true), 0);
  EXPECT_EQ(Data()->GetInt32(2110, -1), 0);
}

// A family is switched off only by a boolean answer (type 0) with a
// non-zero byte.
TEST_F(ShaderConversionTest, TheTransparencySwitchSkipsItsRecord) {
  struct Case {
    int32_t type;
    uint8_t byte;
    bool skipped;
  };
  for (Case c : {Case{0, 1, true}, Case{0, 0, false}, Case{1, 1, false}}) {
    Tessera::Material* fresh = dynamic_cast<Tessera::Material*>(materials.CreateMaterial());
    std::swap(fresh, material);
    KDObjectHandle r = Record(3, 11);
    SetReal(r, 7, 0.9);
    TaggedValueRecord value;
    value.type = c.type;
    value.value[0] = c.byte;
    ASSERT_TRUE(gSDK->SetObjectProperty(texture, 1452, &value));
    ASSERT_EQ(ConvertTexture(true), 0);
    EXPECT_EQ(material->GetChannelState(2), !c.skipped) << c.type << " " << int(c.byte);
    EXPECT_EQ(Data()->GetFloat(2401, -1) == 0.9, !c.skipped);
    std::swap(fresh, material);
    materials.FreeElement(fresh);
  }
}

TEST_F(ShaderConversionTest, NullTexturesAndOtherObjectsConvertNothing) {
  material->SetChannelState(0, false);
  EXPECT_EQ(materials.ConvertHostTexture(material, nullptr, nullptr, nullptr, nullptr, nullptr, false, false, false,
                                         false, false, -1, true, false),
            0);
  EXPECT_EQ(materials.ConvertHostTexture(nullptr, nullptr, texture, nullptr, nullptr, nullptr, false, false, false,
                                         false, false, -1, true, false),
            0);
  KDObjectHandle record = Record(1, 40);
  SetColour(record, 4, 255, 255, 255);
  EXPECT_EQ(materials.ConvertHostTexture(material, nullptr, record, nullptr, nullptr, nullptr, false, false, false,
                                         false, false, -1, true, false),
            0);
  EXPECT_FALSE(material->GetChannelState(0));
}

}  // namespace
