// Shader records of host textures into ZMD materials, against the host's
// records: the dispatch per family and kind, the use-images flag, the
// reflection layers, displacement codes and the background gradients.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "ISDK.h"
#include "TaggedValueRecord.h"
#include "TXStringArray.h"
#include "ObjectsFixture.h"
#include "ydhost/Meshes.h"
#include "materials/Materials.h"
#include "materials/ShaderConversion.h"
#include "materials/ShaderUpgrade.h"
#include "tessera/BaseContainer.h"
#include "tessera/BaseObject.h"
#include "tessera/TextureTag.h"
#include "tessera/BlendLayers.h"
#include "tessera/GeData.h"
#include "tessera/Gradient.h"
#include "tessera/Material.h"
#include "tessera/Reflections.h"

namespace {

using namespace Lumatrace;
using Zentrik::ZentrikHostColor;

// Colour components are divided in single precision and widened, so expected values must be built
// the same way to compare equal: F(51) is not the double 0.2.
double F(int c) { return double(float(c) / 255.0f); }

// The fixture ties one host texture to one blank material. A test adds records to the texture,
// sets their fields by number, runs a conversion and reads the result back from the material's
// container, links and layers. Helpers work on the member material, so a test that needs a fresh
// one swaps it in.
class ShaderConversionTest : public ObjectsTest {
 protected:
  // The base fixture is set up first and torn down last, so the texture and the material live
  // within its span.
  void SetUp() override {
    ObjectsTest::SetUp();
    texture = gSDK->CreateTexture();
    material = dynamic_cast<Tessera::Material*>(materials.CreateMaterial());
  }
  void TearDown() override {
    materials.FreeElement(material);
    ObjectsTest::TearDown();
  }
  // The record is created on the fixture's texture, so a conversion of the whole texture finds it
  // even when the returned handle is dropped.
  KDObjectHandle Record(int32_t family, int32_t kind) { return gSDK->CreateShaderRecord(texture, family, kind); }
  // A field value of a record; fields past the record's format are added to
  // it (records carry fields the SDK's wrappers do not expose).
  ydhost::FieldValue& Field(KDObjectHandle record, int n, int16_t type) {
    // This reaches past the SDK into the host's own object. Values belong to the record but field
    // types belong to its definition's format, so setting a type here also affects other records
    // that share the format. Field numbers start at 1. The returned reference should be used at
    // once, since padding for a later call can move the values.
    ydhost::Object* r = obj(record);
    auto& values = r->record->values;
    auto& fields = doc().Find(r->definition)->format->fields;
    while (fields.size() < size_t(n)) fields.push_back(ydhost::FieldDef{u"extra", ydhost::FieldValue{}, 0, 0, {}});
    while (values.size() < size_t(n)) values.push_back(ydhost::FieldValue{});
    // The type is stored twice, in the format and in the value, and the two are kept in step here.
    fields[size_t(n - 1)].defaultValue.type = type;
    values[size_t(n - 1)].type = type;
    return values[size_t(n - 1)];
  }
  // The type codes used by these setters are 1 for integers, 2 for booleans, 3 for reals and 7 for
  // dimensions.
  void SetInt(KDObjectHandle r, int n, int32_t v) { Field(r, n, 1).integer = v; }
  void SetReal(KDObjectHandle r, int n, double v) { Field(r, n, 3).real = v; }
  // A colour occupies three integer fields in a row, so field n also claims n + 1 and n + 2.
  void SetColour(KDObjectHandle r, int n, int red, int green, int blue) {
    SetInt(r, n, red), SetInt(r, n + 1, green), SetInt(r, n + 2, blue);
  }
  void SetBool(KDObjectHandle r, int n, bool v) { Field(r, n, 2).boolean = v; }
  // A dimension is stored in the same member as a real; the type code alone tells them apart.
  void SetDimension(KDObjectHandle r, int n, double v) { Field(r, n, 7).real = v; }
  // A record of a kind the host keeps no layout for: made as another kind of
  // the family, then given the kind.
  KDObjectHandle RecordOfKind(int32_t family, int32_t madeAs, int32_t kind) {
    // Field 2 holds the kind. The record keeps the field layout of the kind it was made as, and
    // Field pads it when a test needs higher numbers.
    KDObjectHandle r = Record(family, madeAs);
    SetInt(r, 2, kind);
    return r;
  }
  // The trailing arguments matter to the direct calls further down. The first boolean is the
  // backlit option, the second sends patterns to alpha and the fourth asks for displacement. The
  // integer is the displacement projection. The last two booleans are the background and grass
  // options.
  int32_t Convert(KDObjectHandle record, bool alpha = false) {
    return ConvertShaderRecord(material, nullptr, record, ZentrikHostColor{}, nullptr, nullptr, false, alpha, false,
                               false, -1, false, false);
  }
  // Displacement is requested with projection 2, but a record without a height still becomes a
  // bump.
  int32_t ConvertDisplaced(KDObjectHandle record) {
    return ConvertShaderRecord(material, nullptr, record, ZentrikHostColor{}, nullptr, nullptr, false, false, false,
                               true, 2, false, false);
  }
  Tessera::BaseContainer* Of(Tessera::BaseList2D* shader) { return shader->GetDataContainer(); }
  // The parameter blocks of the ordinary reflection layers, in list order.
  std::vector<int> OrdinaryLayers() {
    std::vector<int> bases;
    // The loop stops at the first index without a layer. Layer ids are turned into block bases
    // because the parameters live in the material's container at fixed offsets from the base.
    for (int i = 0; Tessera::XReflectionLayer* l = material->GetReflections()->GetLayerByIndex(i); ++i)
      bases.push_back(Tessera::ReflectionLayerBlock(l->id));
    return bases;
  }
  // The block of the newest reflection layer (the highest id in use).
  int NewestLayer() {
    int base = -1;
    // A layer exists if its entry at offset 17 is set; -7 is the default that marks it as absent.
    // Ids are scanned upwards, so the last hit is the highest, and -1 is returned when there is
    // none.
    for (int id = 0; id <= Tessera::ReflectionIds::kMaxLayerId; ++id)
      if (Data()->GetInt32(Tessera::ReflectionLayerBlock(id) + 17, -7) != -7) base = Tessera::ReflectionLayerBlock(id);
    return base;
  }
  // Whole-texture conversion goes through the materials object, which picks the records itself, in
  // contrast to Convert, which is handed one record.
  int32_t ConvertTexture(bool useImages, const ZentrikHostColor& objectColour = {}) {
    return materials.ConvertHostTexture(material, nullptr, texture, &objectColour, nullptr, nullptr, false, false,
                                        false, false, false, -1, useImages, false);
  }
  Tessera::BaseContainer* Data() { return material->GetDataContainer(); }
  // A dynamic cast of null gives null, so the helper also serves to check that nothing is linked.
  Tessera::BaseList2D* Linked(int32_t id) { return dynamic_cast<Tessera::BaseList2D*>(Data()->GetLinkTarget(id)); }
  int LayerCount() {
    // Existence is tested with the same -7 marker as in NewestLayer, and the comparison adds 1 per
    // layer found.
    int n = 0;
    for (int id = 0; id <= Tessera::ReflectionIds::kMaxLayerId; ++id)
      n += Data()->GetInt32(Tessera::ReflectionLayerBlock(id) + 17, -7) != -7;
    return n;
  }

  // The large object can be held by value because gtest creates fixtures with new, not on the
  // stack.
  CZentrikMaterials materials{nullptr};
  KDObjectHandle texture = nullptr;
  Tessera::Material* material = nullptr;
};

TEST_F(ShaderConversionTest, PlainColourTakesItsColourAndBrightnessHeldToOne) {
  struct Case {
    double brightness, expected;
  };
  // The cases cover a value above the limit, one below it and the limit itself: 1.5 is cut to 1.0
  // while 0.3 passes unchanged.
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
  // Kind 10 is carried by a shader in link 8007 with the strength as its brightness, and switches
  // on channel 7, not 2.
  KDObjectHandle plain = Record(3, 10);
  SetReal(plain, 4, 0.4);
  ASSERT_EQ(Convert(plain), 0);
  Tessera::BaseList2D* shader = Linked(8007);
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->GetType(), 5832);
  EXPECT_EQ(shader->GetDataContainer()->GetFloat(1001, 0), 0.4);
  EXPECT_TRUE(material->GetChannelState(7));
  EXPECT_FALSE(material->GetChannelState(2));

  // The colour is noted before the second conversion, because kind 11 writes a colour of its own
  // at 2400 and must not disturb the one at 2100.
  const Tessera::Vector before = Data()->GetVector(2100);
  KDObjectHandle colour = Record(3, 11);
  SetColour(colour, 4, 255, 51, 0);
  SetReal(colour, 7, 0.5);
  ASSERT_EQ(Convert(colour), 0);
  // Kind 11 needs no shader: its colour and strength go straight into the material and channel 2
  // is switched on.
  EXPECT_EQ(Data()->GetVector(2400).y, F(51));
  EXPECT_EQ(Data()->GetFloat(2401, 0), 0.5);
  EXPECT_TRUE(material->GetChannelState(2));
  EXPECT_EQ(Data()->GetVector(2100).x, before.x);  // the colour channel's colour is untouched
}

TEST_F(ShaderConversionTest, UnconvertedKindsLeaveTheMaterialButReflectivityClears2110) {
  // A new material has 2110 at 1. This is the starting point that makes the later 0 meaningful.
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
  // The channel is cleared first, so a conversion that wrongly wrote a colour would switch it back
  // on and be seen.
  material->SetChannelState(0, false);
  // The codes differ by cause: 100 for a null material or record, and 1 for a live object that is
  // not a shader record.
  EXPECT_EQ(ConvertShaderRecord(nullptr, nullptr, r, {}, nullptr, nullptr, false, false, false, false, -1, false,
                                false),
            100);
  EXPECT_EQ(Convert(nullptr), 100);
  // The host passes any live object as a record; a texture then has no family and kind.
  EXPECT_EQ(Convert(texture), 1);
  EXPECT_FALSE(material->GetChannelState(0));
  // The values start at -1 to show that the function sets both outputs to 0 even when it returns
  // false.
  int32_t family = -1, kind = -1;
  EXPECT_FALSE(GetShaderFamilyAndKind(texture, family, kind));
  EXPECT_EQ(family, 0);
  EXPECT_EQ(kind, 0);
}

TEST_F(ShaderConversionTest, MirrorAndPlasticAddTheirReflectionLayers) {
  // Layers are counted relative to the start, so the test does not depend on how many a new
  // material brings along.
  const int layers = LayerCount();
  KDObjectHandle mirror = Record(2, 31);
  SetColour(mirror, 4, 255, 0, 0);
  // A strength of 2.0 lies outside the range and is expected back as 1.0 at offset 82.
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
  // Adding the layer is not enough for it to show; channel 3 has to be switched on with it.
  EXPECT_TRUE(material->GetChannelState(3));
  EXPECT_EQ(Data()->GetInt32(2110, -1), 0);

  // Plastic: a specular layer, then a mirror of strength field 9; a zero
  // strength adds no layer.
  KDObjectHandle plastic = Record(2, 35);
  SetReal(plastic, 7, 0.5);
  // Conversions add layers and do not replace earlier ones. From layers + 1, a plastic without a
  // mirror gives + 2, and the second pass with strength 0.7 adds both of its layers, giving + 4.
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
  // A zero strength returns before the layer is made and before channel 3 is switched on.
  AddMirrorLayer(material, 0.0, 0.5, {65535, 65535, 65535}, nullptr);
  EXPECT_EQ(LayerCount(), layers);
  EXPECT_FALSE(material->GetChannelState(3));
}

TEST_F(ShaderConversionTest, DisplacementCodesFollowProjectionAndMode) {
  // The members are the projection, the mode and the code expected at 3203.
  struct Case {
    int p, m, code;
  };
  // The codes come from a table, not from a sum: projection 2 with mode 2 and projection 3 with
  // mode 1 both give 9. A mode of 4, or a projection of 4 or -1, lies outside it and is written as
  // -1.
  for (Case c : {Case{0, 0, 1}, Case{0, 3, 7}, Case{1, 2, 8}, Case{2, 2, 9}, Case{3, 1, 9}, Case{3, 3, 12},
                 Case{3, 4, -1}, Case{4, 0, -1}, Case{-1, 0, -1}}) {
    // The call reports true even for pairs outside the table, so the result alone does not tell
    // whether the code was valid.
    EXPECT_TRUE(SetupDisplacement(material, c.p, 2.5, c.m));
    EXPECT_EQ(Data()->GetInt32(3203, 0), c.code) << c.p << " " << c.m;
  }
  EXPECT_EQ(Data()->GetFloat(1026, 0), 2.5);
  EXPECT_EQ(Data()->GetInt32(3202, 0), 1);
  EXPECT_TRUE(material->GetChannelState(11));
}

const Tessera::GradientData* GradientOf(Tessera::BaseList2D* shader) {
  // A null shader or an absent value is passed on as null, so the caller needs one check. The cast
  // is valid just for ids that hold a gradient.
  const Tessera::GeData* value = shader ? shader->GetDataContainer()->GetDataPointer(1007) : nullptr;
  return value ? static_cast<const Tessera::GradientData*>(value->GetCustomData()) : nullptr;
}

TEST_F(ShaderConversionTest, BackgroundGradientsStepAtTheMiddle) {
  const ZentrikHostColor black{0, 0, 0}, grey{192, 192, 192}, white{255, 255, 255};
  // The fourth colour, white, is expected as the third knot, where the second half begins, so the
  // argument order is not the knot order.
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
  // Two knots share position 0.5, which makes a hard edge: the first half runs from black to grey,
  // and the second starts again at white and runs to grey.
  const Knot expected[] = {{0.0, 0.0}, {0.5, F(192)}, {0.5, 1.0}, {1.0, F(192)}};
  for (int i = 0; i < 4; ++i) {
    // Knots are fetched by an index from 0, whereas the index stored in them counts from 1.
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
  // With images off the colour record is passed over and green is used instead. The transparency
  // record is still converted, but its 10, 20, 30 is read as white while its strength of 0.6
  // stays.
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
  // The flag is global and holds for one texture conversion. It must be empty again afterwards, or
  // the setting would carry over into later reads of record colours.
  EXPECT_FALSE(gConversionImageFlag.has_value());

  // The same records give their own colours once images are on, so the white came from the flag
  // and not from the records.
  ASSERT_EQ(ConvertTexture(true, ZentrikHostColor{0, 255, 0}), 0);
  EXPECT_EQ(Data()->GetVector(2100).x, F(10));
  EXPECT_EQ(Data()->GetVector(2400).z, F(30));

  // Without an object colour the colour stands in as black.
  Data()->SetVector(2100, Tessera::Vector(0.5, 0.5, 0.5));
  ASSERT_EQ(materials.ConvertHostTexture(material, nullptr, texture, nullptr, nullptr, nullptr, false, false, false,
                                         false, false, -1, false, false),
            0);
  EXPECT_EQ(Data()->GetVector(2100).x, 0.0);
  EXPECT_EQ(Data()->GetVector(2100).y, 0.0);
  EXPECT_FALSE(gConversionImageFlag.has_value());
}

TEST_F(ShaderConversionTest, AGlowRecordIsConvertedOnlyWithImages) {
  // The returned handle is not needed; being on the texture is enough for the record to be
  // considered.
  Record(2, 38);
  ASSERT_EQ(ConvertTexture(false), 0);
  // 2110 serves as the probe: a converted reflectivity record sets it to 0, so a 1 means the glow
  // was passed over.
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
    // The fresh material takes the member's place so that Data() and the conversions use it. It is
    // swapped back at the end of the pass, because TearDown frees whatever the member holds.
    std::swap(fresh, material);
    KDObjectHandle r = Record(3, 11);
    SetReal(r, 7, 0.9);
    TaggedValueRecord value;
    value.type = c.type;
    value.value[0] = c.byte;
    // Property 1452 of the texture carries the switch. It is set before the conversion, which asks
    // the host for it.
    ASSERT_TRUE(gSDK->SetObjectProperty(texture, 1452, &value));
    ASSERT_EQ(ConvertTexture(true), 0);
    // Type 0 with byte 1 skips the record. Type 0 with byte 0 does not, and neither does type 1
    // with byte 1, because the type is wrong even though the byte is set.
    EXPECT_EQ(material->GetChannelState(2), !c.skipped) << c.type << " " << int(c.byte);
    EXPECT_EQ(Data()->GetFloat(2401, -1) == 0.9, !c.skipped);
    std::swap(fresh, material);
    materials.FreeElement(fresh);
  }
}

TEST_F(ShaderConversionTest, NullTexturesAndOtherObjectsConvertNothing) {
  material->SetChannelState(0, false);
  // Null inputs are a quiet success at this level, in contrast to ConvertShaderRecord, which
  // answers 100.
  EXPECT_EQ(materials.ConvertHostTexture(material, nullptr, nullptr, nullptr, nullptr, nullptr, false, false, false,
                                         false, false, -1, true, false),
            0);
  EXPECT_EQ(materials.ConvertHostTexture(nullptr, nullptr, texture, nullptr, nullptr, nullptr, false, false, false,
                                         false, false, -1, true, false),
            0);
  // The record would turn the material white if it were converted, but it is passed in the
  // texture's place and is not one, so nothing happens.
  KDObjectHandle record = Record(1, 40);
  SetColour(record, 4, 255, 255, 255);
  EXPECT_EQ(materials.ConvertHostTexture(material, nullptr, record, nullptr, nullptr, nullptr, false, false, false,
                                         false, false, -1, true, false),
            0);
  EXPECT_FALSE(material->GetChannelState(0));
}

const Tessera::GradientData* GradientAt(Tessera::BaseList2D* shader, int32_t id) {
  // This is GradientOf with the id as a parameter, since shader types keep their gradients under
  // different ids.
  const Tessera::GeData* value = shader ? shader->GetDataContainer()->GetDataPointer(id) : nullptr;
  return value ? static_cast<const Tessera::GradientData*>(value->GetCustomData()) : nullptr;
}

// The two knot colours of a two-colour gradient (red components).
std::pair<double, double> Ends(Tessera::BaseList2D* shader, int32_t id) {
  const Tessera::GradientData* g = GradientAt(shader, id);
  // The pair of -1 stands for a gradient that is absent or has another number of knots. Colour
  // components lie between 0 and 1, so the pair cannot equal an expected result.
  if (!g || g->GetKnotCount() != 2) return {-1, -1};
  return {g->GetKnot(0).colour.x, g->GetKnot(1).colour.x};
}

TEST_F(ShaderConversionTest, NoiseTypesChooseWoodMarbleOrNoise) {
  struct Case {
    int32_t type, shaderType;
  };
  // Type 100 selects wood and 101 marble. Smaller type numbers select the noise shader, where the
  // type becomes a noise code.
  for (Case c : {Case{100, 5823}, Case{101, 5830}, Case{0, 1011116}, Case{7, 1011116}}) {
    KDObjectHandle r = Record(1, 43);
    SetInt(r, 4, c.type);
    SetColour(r, 5, 10, 0, 0);
    SetColour(r, 8, 200, 0, 0);
    // Field 12 is the overall scale, and fields 13 to 15 are one scale per axis. How they combine
    // depends on the shader chosen.
    SetReal(r, 12, 2.0);
    SetReal(r, 13, 0.5), SetReal(r, 14, 0.25), SetReal(r, 15, 1.0);
    SetInt(r, 18, 3);
    SetInt(r, 19, 6);
    ASSERT_EQ(Convert(r), 0);
    Tessera::BaseList2D* shader = Linked(8000);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->GetType(), c.shaderType) << c.type;
    if (c.shaderType == 5823) {
      // Wood takes reciprocals of axis scale times overall scale, so y is 1 / (0.25 * 2) = 2 and z
      // is 1 / (1 * 2) = 0.5.
      const Tessera::Vector v = Of(shader)->GetVector(10101);
      EXPECT_EQ(v.x, 1.0);  // 1 / (0.5 * 2)
      EXPECT_EQ(v.y, 2.0);
      EXPECT_EQ(v.z, 0.5);
      EXPECT_EQ(Of(shader)->GetFloat(1003, 0), 3.0);
      EXPECT_EQ(Of(shader)->GetInt32(10001, 0), 1);
      EXPECT_EQ(Ends(shader, 1005), std::make_pair(F(10), F(200)));
    } else if (c.shaderType == 5830) {
      EXPECT_EQ(Of(shader)->GetVector(1002).y, 2.0);
      EXPECT_EQ(Ends(shader, 1006), std::make_pair(F(10), F(200)));
    } else {
      // The noise code is the type plus 2001: type 0 gives 2001 and type 7 gives 2008.
      EXPECT_EQ(Of(shader)->GetInt32(1001, 0), c.type + 2001);
      EXPECT_EQ(Of(shader)->GetFloat(1002, 0), 10.0);  // five times field 12
      // Here the axis scale is written as it stands, not as the reciprocal that wood uses.
      EXPECT_EQ(Of(shader)->GetVector(1003).y, 0.25);
      EXPECT_EQ(Of(shader)->GetVector(1009).x, F(10));
      EXPECT_EQ(Of(shader)->GetVector(1010).x, F(200));
      EXPECT_EQ(Of(shader)->GetInt32(1022, 0), 2099);  // flag field 11 not set
      EXPECT_EQ(Of(shader)->GetInt32(1007, 0), 3);
      EXPECT_EQ(Of(shader)->GetInt32(1012, 0), 6);
    }
    EXPECT_TRUE(material->GetChannelState(0));
  }
}

TEST_F(ShaderConversionTest, WoodWithAZeroScaleWritesInfiniteQuotients) {
  KDObjectHandle r = Record(1, 43);
  SetInt(r, 4, 100);
  // Field 12 is left at zero, so the quotient is 1 / (1 * 0). Floating-point division gives
  // infinity, and the test pins that it is written without a guard.
  SetReal(r, 13, 1.0);
  ASSERT_EQ(Convert(r), 0);
  EXPECT_TRUE(std::isinf(Of(Linked(8000))->GetVector(10101).x));
}

TEST_F(ShaderConversionTest, BumpPatternsReadGreysAndTheirStrengthAndOffset) {
  // Bump noise: greys from reals 5 and 6, the strength field 16 with its own
  // sign, the host's bump offset from the 'bfsp' data.
  KDObjectHandle r = Record(4, 42);
  SetReal(r, 5, 0.5);
  SetReal(r, 6, 1.0);
  SetReal(r, 16, 0.4);
  // Tagged data is reserved before it is set: the tag, a type code, an id and the number of
  // values. The setter then takes an index from 0 where the reservation gave the count.
  ASSERT_TRUE(gSDK->PrepareTaggedData(r, MakeOSType("bfsp"), 6, 1, 1));
  const double offset = 0.125;
  ASSERT_TRUE(gSDK->SetTaggedDataValue(r, MakeOSType("bfsp"), 6, 1, 0, &offset));
  ASSERT_EQ(ConvertDisplaced(r), 0);  // height 0: a bump, not displacement
  Tessera::BaseList2D* shader = Linked(8006);
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(Of(shader)->GetVector(1009).x, F(127));  // trunc(0.5 * 255)
  EXPECT_EQ(Of(shader)->GetVector(1010).x, 1.0);
  // Noise keeps the sign of its strength, whereas the bricks below turn 0.4 into -0.4.
  EXPECT_EQ(Data()->GetFloat(1009, 0), 0.4);
  EXPECT_EQ(Data()->GetFloat(10110, -1), 0.125);
  EXPECT_EQ(Data()->GetFloat(10111, 0), 8.0);
  EXPECT_TRUE(material->GetChannelState(6));

  // Bricks negate the strength (field 21); no 'bfsp' data gives offset 0.
  KDObjectHandle bricks = Record(4, 44);
  SetReal(bricks, 21, 0.4);
  ASSERT_EQ(Convert(bricks), 0);
  EXPECT_EQ(Data()->GetFloat(1009, 0), -0.4);
  EXPECT_EQ(Data()->GetFloat(10110, -1), 0.0);
  EXPECT_EQ(Linked(8006)->GetType(), 5804);
}

TEST_F(ShaderConversionTest, DisplacedPavementInvertsItsGradientsAndLeavesTheBumpOff) {
  KDObjectHandle r = Record(4, 45);
  SetReal(r, 7, 0.2);  // the first gradient's greys
  SetReal(r, 8, 1.0);
  SetReal(r, 18, 0.9);
  SetDimension(r, 19, 2.5);
  SetInt(r, 20, 1);
  // Channel 6 and the strength at 1009 are given known values first, so the checks at the end can
  // show that the bump side was left alone.
  material->SetChannelState(6, false);
  Data()->SetFloat(1009, -1.0);
  // The height of 2.5 in field 19 turns the request into real displacement: the shader goes to
  // link 8009 instead of 8006, and channel 11 is switched on instead of 6.
  ASSERT_EQ(ConvertDisplaced(r), 0);
  Tessera::BaseList2D* shader = Linked(8009);
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(Linked(8006), nullptr);
  EXPECT_EQ(shader->GetType(), 1024945);
  // 0.2 is grey 51, inverted 204; white becomes black.
  EXPECT_EQ(Ends(shader, 10021), std::make_pair(F(204), 0.0));
  EXPECT_FALSE(material->GetChannelState(6));
  EXPECT_TRUE(material->GetChannelState(11));
  EXPECT_EQ(Data()->GetFloat(1026, 0), 2.5);
  // The projection comes from the call and the mode from field 20 of the record.
  EXPECT_EQ(Data()->GetInt32(3203, 0), 6);  // projection 2, mode 1
  EXPECT_EQ(Data()->GetFloat(1009, 0), -1.0);  // no bump strength written
}

TEST_F(ShaderConversionTest, TransparencyPatternsGoToAlphaOnlyWithTheOption) {
  struct Case {
    int32_t kind;
    bool alpha;
    int32_t link, channel;
  };
  // Kinds 14 and 15 follow the alpha option. Kinds 16 and 17 ignore it and stay with link 8003 and
  // channel 2.
  for (Case c : {Case{15, true, 8007, 7}, Case{15, false, 8003, 2}, Case{14, true, 8007, 7},
                 Case{16, true, 8003, 2}, Case{17, true, 8003, 2}}) {
    Tessera::Material* fresh = dynamic_cast<Tessera::Material*>(materials.CreateMaterial());
    std::swap(fresh, material);
    KDObjectHandle r = Record(3, c.kind);
    SetColour(r, 5, 10, 20, 30);
    ASSERT_EQ(Convert(r, c.alpha), 0);
    Tessera::BaseList2D* shader = Linked(c.link);
    ASSERT_NE(shader, nullptr) << c.kind << " " << c.alpha;
    EXPECT_TRUE(material->GetChannelState(c.channel)) << c.kind;
    // The other of the two channels must stay off, so that a pattern does not count both as alpha
    // and as transparency.
    EXPECT_FALSE(material->GetChannelState(c.channel == 7 ? 2 : 7)) << c.kind;
    if (c.kind == 15) {
      // Tiles as alpha: all four colours inverted.
      EXPECT_EQ(Of(shader)->GetVector(1001).x, c.alpha ? F(245) : F(10));
      EXPECT_EQ(Of(shader)->GetVector(1002).x, c.alpha ? 1.0 : 0.0);
    }
    std::swap(fresh, material);
    materials.FreeElement(fresh);
  }
}

TEST_F(ShaderConversionTest, TransparencyPatternsCompleteWithTheirFourValues) {
  KDObjectHandle r = Record(3, 15);  // tiles: 25, 26, colour 27, dimension 30
  SetReal(r, 25, 0.3);
  SetReal(r, 26, 1.4);
  SetColour(r, 27, 0, 255, 0);
  SetDimension(r, 30, 12.5);
  ASSERT_EQ(Convert(r), 0);
  // The four values land at 1005, 8020, 2405 and 2406. The 1.4 arrives unchanged, so this one is
  // not held to one as a colour's brightness is.
  EXPECT_EQ(Data()->GetFloat(1005, 0), 0.3);
  EXPECT_EQ(Data()->GetFloat(8020, 0), 1.4);
  EXPECT_EQ(Data()->GetVector(2405).y, 1.0);
  EXPECT_EQ(Data()->GetFloat(2406, 0), 12.5);
}

TEST_F(ShaderConversionTest, TilesTakeTheirPatternColoursAndFlags) {
  KDObjectHandle r = Record(1, 44);
  SetInt(r, 4, 3);
  SetColour(r, 14, 0, 0, 255);
  SetBool(r, 17, true);
  SetReal(r, 18, 0.1);
  SetBool(r, 21, true);
  SetReal(r, 22, 0.5);
  ASSERT_EQ(Convert(r), 0);
  Tessera::BaseList2D* shader = Linked(8000);
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->GetType(), 1011102);
  // The pattern number is offset by 2000, so 3 is written as 2003.
  EXPECT_EQ(Of(shader)->GetInt32(1005, 0), 2003);
  EXPECT_EQ(Of(shader)->GetVector(1004).z, 1.0);
  EXPECT_EQ(Of(shader)->GetInt32(1009, 0), 1);
  EXPECT_EQ(Of(shader)->GetFloat(1006, 0), 0.1);
  EXPECT_EQ(Of(shader)->GetInt32(1008, -1), 0);
  EXPECT_EQ(Of(shader)->GetInt32(1010, 0), 2100);
  EXPECT_EQ(Of(shader)->GetFloat(1011, 0), 2.5);
}

TEST_F(ShaderConversionTest, AReflectivityFresnelAddsAMirrorLayerWithItsShader) {
  const int layers = LayerCount();
  KDObjectHandle r = Record(2, 32);
  SetColour(r, 4, 0, 0, 0);
  SetColour(r, 7, 255, 255, 255);
  SetReal(r, 10, 0.3);
  ASSERT_EQ(Convert(r), 0);
  Tessera::BaseList2D* shader = Linked(8004);
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(shader->GetType(), 1011103);
  // The gradient runs from the colour in field 4 to the colour in field 7, black to white here.
  EXPECT_EQ(Ends(shader, 1003), std::make_pair(0.0, 1.0));
  ASSERT_EQ(LayerCount(), layers + 1);
  const int base = NewestLayer();
  EXPECT_EQ(Data()->GetFloat(base + 82, 0), 1.0);
  EXPECT_EQ(Data()->GetFloat(base + 32, 0), 0.3);
  // One shader is reached by two links, 8004 of the material and offset 67 of the layer. Code that
  // replaces or frees it has to account for both.
  EXPECT_EQ(Data()->GetLinkTarget(base + 67), shader);
  EXPECT_TRUE(material->GetChannelState(3));
}

TEST_F(ShaderConversionTest, BrickDefaultsAndFixedValues) {
  KDObjectHandle r = Record(1, 45);
  SetReal(r, 5, 120.0);
  SetColour(r, 12, 255, 0, 0);
  SetReal(r, 30, 0.7);
  SetInt(r, 32, 2);
  ASSERT_EQ(Convert(r), 0);
  Tessera::BaseList2D* shader = Linked(8000);
  ASSERT_NE(shader, nullptr);
  // The record's dimensions, colour, strength and orientation come through unchanged, each under
  // its own id in the brick shader.
  EXPECT_EQ(Of(shader)->GetFloat(10002, 0), 120.0);
  EXPECT_EQ(Ends(shader, 10021).first, 1.0);
  EXPECT_EQ(Of(shader)->GetFloat(10027, 0), 0.7);
  EXPECT_EQ(Of(shader)->GetInt32(10031, 0), 2);
  // These three values arrive although the test sets no field for them.
  EXPECT_EQ(Of(shader)->GetFloat(10012, 0), 0.01);
  EXPECT_EQ(Of(shader)->GetInt32(10013, 0), 4);
  EXPECT_EQ(Of(shader)->GetFloat(10024, 0), 0.2);
  EXPECT_EQ(Of(shader)->GetLinkTarget(10061), nullptr);  // no pictures
}

TEST_F(ShaderConversionTest, TheBackgroundNoiseScalesWithTheBackgroundOption) {
  for (bool option : {false, true}) {
    KDObjectHandle r = RecordOfKind(1, 40, 1);
    // Field 1 holds the family. With kind 1 set above, the record now counts as family 5, kind 1,
    // although it was made as a plain colour.
    SetInt(r, 1, 5);
    SetReal(r, 4, 50.0);
    SetColour(r, 5, 255, 0, 0);
    SetInt(r, 11, 4);
    ASSERT_EQ(ConvertShaderRecord(material, nullptr, r, {}, nullptr, nullptr, false, false, false, false, -1, option,
                                  false),
              0);
    Tessera::BaseList2D* shader = Linked(8000);
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->GetType(), 1011116);
    EXPECT_EQ(Of(shader)->GetInt32(1001, 0), 2021);
    // The background option changes two things together: the code at 1022, and the scale, which is
    // divided by a hundred so that 50 becomes 0.5.
    EXPECT_EQ(Of(shader)->GetInt32(1022, 0), option ? 2101 : 2099);
    EXPECT_EQ(Of(shader)->GetFloat(1002, 0), option ? 0.5 : 50.0);
    EXPECT_EQ(Of(shader)->GetVector(1009).x, 1.0);
    EXPECT_EQ(Of(shader)->GetInt32(1007, 0), 4);
  }
}

TEST_F(ShaderConversionTest, AnisotropicModeOneIsAHighlightWithAScaledSpecular) {
  const int layers = LayerCount();
  KDObjectHandle r = Record(2, 40);
  SetColour(r, 4, 200, 100, 50);
  // Mode 1 gives a single highlight shader. Field 8, the mirror strength, is still zero, so no
  // mirror layer and no Fresnel shader follow.
  SetInt(r, 7, 1);
  ASSERT_EQ(Convert(r), 0);
  Tessera::BaseList2D* highlight = Linked(8002);
  ASSERT_NE(highlight, nullptr);
  EXPECT_EQ(highlight->GetType(), 1011105);
  EXPECT_EQ(Of(highlight)->GetVector(1003).x, F(200));
  EXPECT_EQ(Of(highlight)->GetFloat(1305, 0), 0.85);
  EXPECT_TRUE(material->GetChannelState(1));
  EXPECT_EQ(Data()->GetFloat(2301, 0), 0.05);
  // Only the specular layer: no mirror strength, no Fresnel.
  ASSERT_EQ(LayerCount(), layers + 1);
  // The specular colour is 90 % of the record's: 200, 100 and 50 become 180, 90 and 45.
  const Tessera::Vector colour = Data()->GetVector(NewestLayer() + 65);
  EXPECT_EQ(colour.x, F(180));
  EXPECT_EQ(colour.y, F(90));
  EXPECT_EQ(colour.z, F(45));
  EXPECT_EQ(Linked(8004), nullptr);

  SetReal(r, 8, 0.6);
  // Mode 2 stacks highlights in a layered shader instead of a single one. With a mirror strength
  // now set, a Fresnel shader appears in link 8004 as well.
  SetInt(r, 7, 2);
  ASSERT_EQ(Convert(r), 0);
  Tessera::BaseList2D* layered = Linked(8002);
  ASSERT_NE(layered, nullptr);
  EXPECT_EQ(layered->GetType(), 1011123);
  const Tessera::GeData* blend = Of(layered)->GetDataPointer(1001);
  ASSERT_NE(blend, nullptr);
  const auto* data = static_cast<const Tessera::BlendLayersData*>(blend->GetCustomData());
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->stack.GetCount(), 2);
  // The layers are cast without a check; the count above has made sure that two exist.
  const auto* first = static_cast<const Tessera::BlendShader*>(data->stack.GetLayer(0));
  EXPECT_EQ(first->blendMode, 4);
  EXPECT_EQ(first->amount, 0.98);
  EXPECT_EQ(static_cast<const Tessera::BlendShader*>(data->stack.GetLayer(1))->amount, 0.75);
  Tessera::BaseList2D* fresnel = Linked(8004);
  ASSERT_NE(fresnel, nullptr);
  EXPECT_EQ(Ends(fresnel, 1003), std::make_pair(1.0, F(140)));  // white to 70 %

  // 90 % of white truncates 229.5 to 229 (a new record replaces the first).
  KDObjectHandle white = Record(2, 40);
  SetColour(white, 4, 255, 255, 255);
  SetInt(white, 7, 1);
  ASSERT_EQ(Convert(white), 0);
  EXPECT_EQ(Data()->GetVector(NewestLayer() + 65).x, F(229));
}

TEST_F(ShaderConversionTest, AnisotropicOutsideItsModesIsMeasuredReflectance) {
  // Neither 0 nor 4 is one of the modes with their own highlights, so the field is taken as the
  // number N of a measured finish.
  for (int32_t mode : {0, 4}) {
    KDObjectHandle r = Record(2, 40);
    SetColour(r, 4, 0, 255, 0);
    SetInt(r, 7, mode);
    ASSERT_EQ(Convert(r), 0);
    // Trimmed to one measured layer.
    ASSERT_EQ(OrdinaryLayers().size(), 1u) << mode;
    const int d = OrdinaryLayers()[0];
    EXPECT_EQ(Data()->GetFloat(d + 16, 0), 3.0);
    EXPECT_EQ(Data()->GetFloat(d + 37, 0), 0.2);
    EXPECT_EQ(Data()->GetFloat(d + 48, 0), 1.0);
    EXPECT_EQ(Data()->GetFloat(d + 66, 0), 1.0);
    // N decides between the record's colour and a listed finish. For a listed finish the record's
    // colour is set aside for white.
    if (mode == 0) {
      // N 0, outside 4 to 28: the record's colour, option 0.
      EXPECT_EQ(Data()->GetVector(d + 65).y, 1.0);
      EXPECT_EQ(Data()->GetInt32(d + 145, -1), 0);
    } else {
      // N 4: white, option 2 and the first of the listed finishes.
      EXPECT_EQ(Data()->GetVector(d + 65).x, 1.0);
      EXPECT_EQ(Data()->GetInt32(d + 145, -1), 2);
      EXPECT_EQ(Data()->GetInt32(d + 147, -1), 1);
    }
  }
}

TEST_F(ShaderConversionTest, MeasuredReflectanceReadsTheHostsTaggedValues) {
  KDObjectHandle r = Record(2, 40);
  // The finish number is looked up, not computed by an offset: N 4 gives 1, while N 20 gives 24.
  SetInt(r, 7, 20);  // N 20: D+147 = 24
  const OSType rmop = MakeOSType("rmop");
  // The type code must match the value handed over: 2 goes with the 16-bit flags, 8 with the
  // 32-bit integer and 6 with doubles. Two values are reserved here and the flags go into the
  // second, index 1.
  ASSERT_TRUE(gSDK->PrepareTaggedData(r, rmop, 2, 1, 2));
  const uint16_t flags = 0x100 | 0x200;
  ASSERT_TRUE(gSDK->SetTaggedDataValue(r, rmop, 2, 1, 1, &flags));
  ASSERT_TRUE(gSDK->PrepareTaggedData(r, rmop, 8, 2, 1));
  const int32_t g = 7;
  ASSERT_TRUE(gSDK->SetTaggedDataValue(r, rmop, 8, 2, 0, &g));
  ASSERT_TRUE(gSDK->PrepareTaggedData(r, rmop, 6, 3, 14));
  for (int i = 0; i < 14; ++i) {
    // Values carry their own index: entry 4 is 4.5, entry 12 is 12.5 and entry 13 is 13.5, so the
    // checks below show which entry was read. Entry 1 is an angle of 90 degrees and is expected in
    // radians.
    const double v = i == 1 ? 90.0 : 0.5 + i;
    ASSERT_TRUE(gSDK->SetTaggedDataValue(r, rmop, 6, 3, i, &v));
  }
  ASSERT_EQ(Convert(r), 0);
  const std::vector<int> layers = OrdinaryLayers();
  ASSERT_EQ(layers.size(), 2u);  // r12 above 0: a second layer
  // The first layer made has option 20 at 0, the second at 1.
  const bool ordered = Data()->GetInt32(layers[0] + 20, -1) == 0;
  const int first = ordered ? layers[0] : layers[1], second = ordered ? layers[1] : layers[0];
  EXPECT_EQ(Data()->GetInt32(first + 20, -1), 0);
  EXPECT_EQ(Data()->GetInt32(second + 20, -1), 1);
  EXPECT_EQ(Data()->GetFloat(first + 16, 0), 6.0);
  EXPECT_EQ(Data()->GetInt32(first + 97, -1), 0);  // G 7: (0, 1)
  EXPECT_EQ(Data()->GetInt32(first + 102, -1), 1);
  EXPECT_DOUBLE_EQ(Data()->GetFloat(first + 107, 0), M_PI / 2);
  EXPECT_EQ(Data()->GetInt32(first + 104, 0), 1);  // C without B
  EXPECT_EQ(Data()->GetFloat(first + 112, 0), 4.5);
  EXPECT_NE(Data()->GetFloat(first + 128, -1), 7.5);  // B clear: r7 not written
  EXPECT_EQ(Data()->GetInt32(first + 147, 0), 24);
  EXPECT_EQ(Data()->GetVector(first + 65).x, 1.0);  // N not 0: white
  EXPECT_EQ(Data()->GetFloat(second + 16, 0), 2.0);
  EXPECT_EQ(Data()->GetFloat(second + 36, 0), 12.5);
  EXPECT_EQ(Data()->GetFloat(second + 32, 0), 13.5);
  EXPECT_EQ(Data()->GetInt32(second + 146, 0), 6);
}

TEST_F(ShaderConversionTest, LayeredReflectanceTablesAndItsColourShader) {
  // What a new layer holds where the table writes nothing.
  int32_t g0 = 0, f0 = 0;
  {
    // The probe reads the library's own defaults from a bare layer, so the cases where the table
    // leaves a value alone need no fixed numbers.
    Tessera::Material* probe = dynamic_cast<Tessera::Material*>(materials.CreateMaterial());
    const int base = Tessera::ReflectionLayerBlock(probe->AddReflectionLayer()->id);
    g0 = probe->GetDataContainer()->GetInt32(base + 193, -1);
    f0 = probe->GetDataContainer()->GetInt32(base + 194, -1);
    materials.FreeElement(probe);
  }
  // If a default already equalled what the case for 3 expects, that case could not show that
  // anything was written.
  ASSERT_NE(g0, 3);
  ASSERT_NE(f0, 1);
  struct Case {
    int32_t a, g, f;
  };
  // The table may set both values (7 and 3), one of them (0 sets the first and leaves the second)
  // or neither (13).
  for (Case c : {Case{7, 0, 5}, Case{3, 3, 1}, Case{13, g0, f0}, Case{0, 0, f0}}) {
    Tessera::Material* fresh = dynamic_cast<Tessera::Material*>(materials.CreateMaterial());
    std::swap(fresh, material);
    KDObjectHandle r = RecordOfKind(2, 31, 41);
    SetInt(r, 4, c.a);
    SetColour(r, 8, 255, 0, 0);
    SetReal(r, 19, 90.0);
    SetReal(r, 27, 0.75);
    ASSERT_EQ(Convert(r), 0);
    ASSERT_EQ(OrdinaryLayers().size(), 1u);
    const int e = OrdinaryLayers()[0];
    EXPECT_EQ(Data()->GetFloat(e + 16, 0), 9.0);
    EXPECT_EQ(Data()->GetInt32(e + 193, -1), c.g) << c.a;
    EXPECT_EQ(Data()->GetInt32(e + 194, -1), c.f) << c.a;
    EXPECT_EQ(Data()->GetVector(e + 234).x, 1.0);  // colour 8
    EXPECT_DOUBLE_EQ(Data()->GetFloat(e + 208, 0), M_PI / 2);
    EXPECT_EQ(Data()->GetFloat(e + 227, 0), 0.75);
    // The layer's shader reproduces the colour channel: a colour shader.
    auto* shader = dynamic_cast<Tessera::BaseList2D*>(Data()->GetLinkTarget(e + 67));
    ASSERT_NE(shader, nullptr);
    EXPECT_EQ(shader->GetType(), 5832);
    EXPECT_TRUE(material->GetChannelState(3));
    std::swap(fresh, material);
    materials.FreeElement(fresh);
  }
}

TEST_F(ShaderConversionTest, TheColourChannelShaderCopiesALinkedPattern) {
  KDObjectHandle noise = Record(1, 43);
  SetInt(noise, 4, 0);
  ASSERT_EQ(Convert(noise), 0);
  Tessera::BaseList2D* linked = Linked(8000);
  ASSERT_NE(linked, nullptr);
  // The result must be a new shader of the same type and settings, not the linked one itself, so
  // that the layer does not share it with the colour channel.
  Tessera::BaseList2D* copy = GetColorChannelShader(material);
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, linked);
  EXPECT_EQ(copy->GetType(), 1011116);
  EXPECT_EQ(Of(copy)->GetInt32(1001, 0), 2001);
  EXPECT_EQ(GetColorChannelShader(nullptr), nullptr);
}

TEST_F(ShaderConversionTest, BacklitGlassAndAlphaKind20) {
  KDObjectHandle backlit = Record(2, 39);
  SetColour(backlit, 4, 0, 0, 255);
  SetReal(backlit, 7, 0.4);
  // A planted 7 shows whether 1180 is written. The conversion sets 1101 both ways, to 0 or 1, but
  // touches 1180 just when the option is on.
  Data()->SetInt32(1180, 7);
  for (bool option : {false, true}) {
    ASSERT_EQ(ConvertShaderRecord(material, nullptr, backlit, {}, nullptr, nullptr, option, false, false, false, -1,
                                  false, false),
              0);
    EXPECT_EQ(Data()->GetInt32(1101, -1), option ? 1 : 0);
    EXPECT_EQ(Data()->GetInt32(1180, -1), option ? 1 : 7);  // unchanged without the option
  }
  // Backlighting goes to link 8002 and channel 1, the same pair that glows use.
  Tessera::BaseList2D* light = Linked(8002);
  ASSERT_NE(light, nullptr);
  EXPECT_EQ(light->GetType(), 1011108);
  EXPECT_EQ(Of(light)->GetVector(1001).z, 1.0);
  EXPECT_EQ(Of(light)->GetFloat(1003, 0), 0.4);
  EXPECT_TRUE(material->GetChannelState(1));

  KDObjectHandle glass = Record(3, 13);
  SetReal(glass, 4, 0.8);
  SetReal(glass, 5, 1.5);
  SetColour(glass, 6, 0, 255, 0);
  SetReal(glass, 9, 0.2);
  SetDimension(glass, 13, 3.0);
  ASSERT_EQ(Convert(glass), 0);
  // Glass is written straight into the material: strength at 2401, field 5 at 1005, the colour at
  // 2400, field 9 at 8020 and the dimension at 2406.
  EXPECT_EQ(Data()->GetFloat(2401, 0), 0.8);
  EXPECT_EQ(Data()->GetFloat(1005, 0), 1.5);
  EXPECT_EQ(Data()->GetVector(2400).y, 1.0);
  EXPECT_EQ(Data()->GetFloat(8020, 0), 0.2);
  EXPECT_EQ(Data()->GetFloat(2406, 0), 3.0);
  EXPECT_TRUE(material->GetChannelState(2));

  for (double x : {0.0, 0.3}) {
    // The entry is reset to -1 in both passes, so the case with 0.0 can show that 4001 is left
    // alone.
    Data()->SetInt32(4001, -1);
    KDObjectHandle alpha = RecordOfKind(3, 10, 20);
    SetBool(alpha, 4, true);
    SetReal(alpha, 5, 0.1);
    SetBool(alpha, 9, false);
    SetReal(alpha, 10, x);
    ASSERT_EQ(Convert(alpha), 0);
    EXPECT_TRUE(material->GetChannelState(7));
    EXPECT_EQ(Data()->GetInt32(3001, 0), 1);
    // Some record reals pass through single precision on the way, so 0.1 comes back as the widened
    // 0.1f and would not equal the double 0.1.
    EXPECT_EQ(Data()->GetFloat(3003, 0), double(0.1f));
    EXPECT_EQ(Data()->GetInt32(3004, 0), 1);
    EXPECT_EQ(Data()->GetInt32(4001, 0), x != 0 ? 1 : -1);
    // The value itself is written even when it is zero; what depends on it is the switch at 4001.
    EXPECT_EQ(Data()->GetFloat(4002, -1), double(float(x)));
  }
}

TEST_F(ShaderConversionTest, GrassFillsItsMaterialAndDensityIsAPowerOfTen) {
  struct Case {
    int32_t density;
    bool option;
    double expected;
  };
  // A density of 100 gives ten to the power 0, which is 1, and 50 gives ten to the power -2, which
  // is 0.01. Without the option the density is 0 whatever the record says.
  for (Case c : {Case{50, true, 0.01}, Case{100, true, 1.0}, Case{50, false, 0.0}}) {
    Tessera::BaseMaterial* grass = materials.CreateGrassMaterial();
    ASSERT_NE(grass, nullptr);
    KDObjectHandle r = RecordOfKind(1, 40, 47);
    SetColour(r, 4, 0, 128, 0);
    SetColour(r, 7, 0, 255, 0);
    SetReal(r, 10, 0.3);
    SetDimension(r, 11, 40.0);
    SetInt(r, 13, c.density);
    // Two materials are filled in one call: the grass material gets the blades' settings, while
    // the ordinary one gets the first colour.
    ASSERT_EQ(ConvertShaderRecord(material, grass, r, {}, nullptr, nullptr, false, false, false, false, -1, false,
                                  c.option),
              0);
    Tessera::BaseContainer* g = grass->GetDataContainer();
    // The power is computed in floating point, so this check allows a small tolerance where the
    // others are exact.
    EXPECT_NEAR(g->GetFloat(10002, -1), c.expected, 1e-9) << c.density;
    EXPECT_EQ(g->GetFloat(10006, 0), double(0.3f));
    EXPECT_EQ(g->GetFloat(10005, 0), 40.0);
    const Tessera::GeData* gradient = g->GetDataPointer(10001);
    ASSERT_NE(gradient, nullptr);
    // The second colour of the record, pure green, is found at the gradient's second knot, while
    // the first one goes to 2100 of the ordinary material.
    EXPECT_EQ(static_cast<const Tessera::GradientData*>(gradient->GetCustomData())->GetKnot(1).colour.y, 1.0);
    EXPECT_EQ(Data()->GetVector(2100).y, F(128));
    EXPECT_EQ(g->GetLinkTarget(10009), nullptr);  // no picture
    materials.FreeElement(grass);
  }
}

// A picture the host read from a file, held by a record as its bitmap.
class ImageShaderTest : public ShaderConversionTest {
 protected:
  void SetUp() override {
    ShaderConversionTest::SetUp();
    // The process id in the name keeps test processes running at the same time from removing each
    // other's file.
    file = (std::filesystem::temp_directory_path() / ("lumatrace_picture_" + std::to_string(::getpid()) + ".png"))
               .string();
    // The content is not a real picture. That is enough here, because the tests compare the file's
    // name and do not decode it.
    std::ofstream(file) << "picture";
  }
  void TearDown() override {
    std::filesystem::remove(file);
    ShaderConversionTest::TearDown();
  }
  void GivePicture(KDObjectHandle record) {
    // The picture hangs on the record in two steps: an image resource inside a bitmap, and the
    // bitmap attached to the record. Calling this again adds another bitmap, which the bricks test
    // uses.
    ydhost::ImageInfo info;
    info.width = 4, info.height = 4, info.format = "png", info.file = file;
    KDObjectHandle bitmap = gSDK->CreateTextureBitmap(ydhost::NewImageResource(doc(), info));
    // A failed assertion in a helper returns from the helper alone; the calling test carries on.
    ASSERT_NE(bitmap, nullptr);
    gSDK->AttachAuxObject(bitmap, record);
  }
  int32_t ConvertImage(KDObjectHandle record, bool displacement = false, const ZentrikHostColor& objectColour = {}) {
    return ConvertShaderRecord(material, nullptr, record, objectColour, nullptr, nullptr, false, false, false,
                               displacement, 1, false, false);
  }
  Tessera::String FileOf(Tessera::BaseList2D* shader) {
    // A shader that is null or not a bitmap gives a readable text that matches no expected path,
    // so a comparison fails instead of crashing.
    auto* bitmap = dynamic_cast<Tessera::BaseShader*>(shader);
    return bitmap ? bitmap->GetFileName() : Tessera::String("(no bitmap shader)");
  }
  std::string file;
};

TEST_F(ImageShaderTest, AColourImageNamesTheHostsFileAndTakesItsTint) {
  struct Case {
    int32_t mode;
    bool tinted;
    double red;
  };
  // Mode 1 leaves the picture untinted, mode 2 tints with the object's colour passed to the call,
  // and mode 3 with the record's own colour of 51.
  for (Case c : {Case{1, false, 0}, Case{2, true, 1.0}, Case{3, true, F(51)}}) {
    Tessera::Material* fresh = dynamic_cast<Tessera::Material*>(materials.CreateMaterial());
    std::swap(fresh, material);
    KDObjectHandle r = Record(1, 41);
    GivePicture(r);
    SetInt(r, 5, c.mode);
    SetColour(r, 6, 51, 0, 0);
    SetBool(r, 9, c.mode != 3);
    // The planted -1 shows that an untinted image leaves the mix mode at 2103 alone, where a
    // tinted one sets it to 3.
    Data()->SetInt32(2103, -1);
    // The object colour is given with 65535 as full red. Its low byte is 255, which gives the
    // expected 1.0.
    ASSERT_EQ(ConvertImage(r, false, ZentrikHostColor{65535, 0, 0}), 0);
    Tessera::BaseList2D* shader = Linked(8000);
    ASSERT_NE(shader, nullptr) << c.mode;
    EXPECT_EQ(shader->GetType(), 5833);
    EXPECT_TRUE(FileOf(shader) == Tessera::String(file.c_str()));
    EXPECT_EQ(Data()->GetInt32(2103, 0), c.tinted ? 3 : -1) << c.mode;
    if (c.tinted) EXPECT_EQ(Data()->GetVector(2100).x, c.red) << c.mode;
    // The entry is written when the record's field 9 is false; otherwise it stays unset and the
    // default of -1 is returned.
    EXPECT_EQ(Of(shader)->GetInt32(1002, -1), c.mode == 3 ? 0 : -1);  // field 9 false
    EXPECT_TRUE(material->GetChannelState(0));
    std::swap(fresh, material);
    materials.FreeElement(fresh);
  }
  // As a glow the record still tints the colour, and glows with the tint
  // (white without one).
  for (Case c : {Case{1, false, 1.0}, Case{2, true, 1.0}, Case{3, true, F(51)}}) {
    Tessera::Material* fresh = dynamic_cast<Tessera::Material*>(materials.CreateMaterial());
    std::swap(fresh, material);
    KDObjectHandle r = Record(1, 41);
    GivePicture(r);
    SetInt(r, 5, c.mode);
    SetColour(r, 6, 51, 0, 0);
    Data()->SetInt32(2103, -1);
    // Code 10 asks for the glow while the family stays 1, so one colour record can feed either the
    // colour or the glow.
    ASSERT_NE(ConvertImageShader(material, r, 1, 10, 41, ZentrikHostColor{65535, 0, 0}, nullptr, false, false, -1),
              nullptr);
    EXPECT_EQ(Data()->GetInt32(2103, 0), c.tinted ? 3 : -1) << c.mode;
    if (c.tinted) EXPECT_EQ(Data()->GetVector(2100).x, c.red) << c.mode;
    // The glow's mix mode is 3 with or without a tint, unlike the colour's, because an untinted
    // glow is mixed with white.
    EXPECT_EQ(Data()->GetInt32(2303, 0), 3) << c.mode;
    EXPECT_EQ(Data()->GetVector(2300).x, c.red) << c.mode;
    std::swap(fresh, material);
    materials.FreeElement(fresh);
  }
}

TEST_F(ImageShaderTest, TheHostIsAskedForTheFileOfTheRecordsFamily) {
  std::vector<int16_t> asked;
  // The host's answer is replaced by one that notes the family it was asked for and returns a
  // fixed path. It captures a local by reference, so it must not be called after this test ends.
  host().SDK().On<YDFC::SDKOps::GetShaderImageFilePath>(
      [&asked](TXString& path, const TXString&, int16_t family, KDObjectHandle) {
        asked.push_back(family);
        path = TXString("/pictures/p.png");
        return true;
      });
  KDObjectHandle transparency = Record(3, 12);
  GivePicture(transparency);
  ASSERT_EQ(Convert(transparency, true), 0);  // as alpha: code 9, family 3
  ASSERT_EQ(Convert(transparency, false), 0);
  KDObjectHandle colour = Record(1, 41);
  GivePicture(colour);
  ASSERT_NE(ConvertImageShader(material, colour, 1, 10, 41, {}, nullptr, false, false, -1), nullptr);  // a glow
  // The host must be asked with the record's family, not with the code of the target: 3 for alpha
  // as well as transparency, and 1 for the glow.
  EXPECT_EQ(asked, (std::vector<int16_t>{3, 3, 1}));
  EXPECT_TRUE(FileOf(Linked(8007)) == Tessera::String("/pictures/p.png"));
}

// The host answers a bricks record's pictures by the order of its bitmaps
// (553 to 555), an image the record holds itself (550) and a grass record's
// picture (556); each reaches the material as a bitmap shader.
TEST_F(ImageShaderTest, TheHostsPicturePropertiesReachTheConverters) {
  // The order of the paths follows the order of the record's bitmaps: the first is for the bricks,
  // the second for the joints and the third for the second bricks.
  TXStringArray paths;
  for (const char* p : {"/p/bricks.png", "/p/joints.png", "/p/second.png"}) paths.Append(TXString(p));
  for (size_t pictures : {size_t(1), size_t(3)}) {
    Tessera::Material* fresh = dynamic_cast<Tessera::Material*>(materials.CreateMaterial());
    std::swap(fresh, material);
    KDObjectHandle bricks = Record(1, 45);
    // The number of attached bitmaps decides how many pictures the host reports, whatever the
    // length of the path list.
    for (size_t n = 0; n < pictures; ++n) GivePicture(bricks);
    ASSERT_EQ(ConvertShaderRecord(material, nullptr, bricks, ZentrikHostColor{}, nullptr, &paths, false, false, false,
                                  false, -1, false, false),
              0);
    Tessera::BaseList2D* shader = Linked(8000);
    ASSERT_NE(shader, nullptr);
    // The links do not follow the picture order: the first picture goes to 10061, the second to
    // 10081 and the third to 10071.
    auto* first = dynamic_cast<Tessera::BaseList2D*>(Of(shader)->GetLinkTarget(10061));
    ASSERT_NE(first, nullptr) << pictures;
    EXPECT_TRUE(FileOf(first) == Tessera::String("/p/bricks.png"));
    auto* joints = dynamic_cast<Tessera::BaseList2D*>(Of(shader)->GetLinkTarget(10081));
    auto* second = dynamic_cast<Tessera::BaseList2D*>(Of(shader)->GetLinkTarget(10071));
    if (pictures == 1) {
      EXPECT_EQ(joints, nullptr);
      EXPECT_EQ(second, nullptr);
    } else {
      ASSERT_NE(joints, nullptr);
      ASSERT_NE(second, nullptr);
      EXPECT_TRUE(FileOf(joints) == Tessera::String("/p/joints.png"));
      EXPECT_TRUE(FileOf(second) == Tessera::String("/p/second.png"));
    }
    std::swap(fresh, material);
    materials.FreeElement(fresh);
  }
  // An image held by the record itself, not inside a bitmap.
  ydhost::ImageInfo info;
  info.width = 4, info.height = 4, info.format = "png", info.file = file;
  KDObjectHandle own = Record(1, 41);
  // The image resource is attached straight to the record here, without the bitmap that
  // GivePicture puts between them.
  gSDK->AttachAuxObject(ydhost::NewImageResource(doc(), info), own);
  SetInt(own, 5, 1);
  ASSERT_EQ(ConvertImage(own), 0);
  ASSERT_NE(Linked(8000), nullptr);
  EXPECT_TRUE(FileOf(Linked(8000)) == Tessera::String(file.c_str()));
  // Properties of the other kinds stay unanswered.
  KDObjectHandle plain = Record(1, 40);
  GivePicture(plain);
  // A plain colour record with a bitmap answers for the bitmap itself (529) but not for the brick
  // and grass pictures, which depend on the kind.
  for (int16_t n : {553, 554, 555, 556}) EXPECT_EQ(RecordImage(plain, n), nullptr) << n;
  EXPECT_NE(RecordImage(plain, 529), nullptr);
}

// A bump that follows the colour takes the colour image's picture: a copy
// of its bitmap on the new bump image record, with the strength floor.
TEST_F(ImageShaderTest, ABumpFromAnImageColourCopiesItsPicture) {
  KDObjectHandle colour = Record(1, 41);
  KDObjectHandle legacy = Record(4, 39);
  SetReal(legacy, 4, 0.05);
  // The upgrade needs the picture of the colour record on the same texture and gives null until
  // there is one.
  EXPECT_EQ(UpgradeShaderRecord(texture, legacy), nullptr);  // no picture yet
  GivePicture(colour);
  KDObjectHandle bump = UpgradeShaderRecord(texture, legacy);
  ASSERT_NE(bump, nullptr);
  int32_t family = 0, kind = 0;
  ASSERT_TRUE(GetShaderFamilyAndKind(bump, family, kind));
  // Family and kind are joined into one number for the check: 4 * 100 + 41 is a bump image.
  EXPECT_EQ(family * 100 + kind, 441);
  // The old strength of 0.05 is raised to the floor of 0.2.
  EXPECT_DOUBLE_EQ(GetRecordReal(bump, 5), 0.2);
  KDObjectHandle copied = RecordImage(bump, 551), original = RecordImage(colour, 551);
  ASSERT_NE(copied, nullptr);
  // The bump gets a bitmap of its own, while the file named by both images, compared below, stays
  // the same.
  EXPECT_NE(RecordImage(bump, 529), RecordImage(colour, 529));  // a copy of the bitmap
  ydhost::ImageInfo a, b;
  ASSERT_TRUE(ydhost::ImageOf(*obj(copied), a));
  ASSERT_TRUE(ydhost::ImageOf(*obj(original), b));
  EXPECT_EQ(a.file, b.file);
}

TEST_F(ImageShaderTest, WithoutAPictureNothingIsWritten) {
  material->SetChannelState(0, false);
  KDObjectHandle r = Record(1, 41);
  // Mode 3 asks for a tint, yet without a picture the record is left unconverted: no shader is
  // linked and channel 0 stays off. The call still reports success.
  SetInt(r, 5, 3);
  ASSERT_EQ(ConvertImage(r), 0);
  EXPECT_EQ(Linked(8000), nullptr);
  EXPECT_FALSE(material->GetChannelState(0));
  EXPECT_EQ(ConvertImageShader(material, r, 1, 1, 41, {}, nullptr, false, false, -1), nullptr);
}

TEST_F(ImageShaderTest, ALinkedShaderIsKeptAndOnlyTheSettingsAdded) {
  KDObjectHandle first = Record(3, 12);
  GivePicture(first);
  SetReal(first, 5, 0.25);
  ASSERT_EQ(ConvertImage(first), 0);
  Tessera::BaseList2D* shader = Linked(8003);
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(Data()->GetFloat(1005, 0), 0.25);
  KDObjectHandle second = Record(3, 12);
  SetReal(second, 5, 0.75);
  GivePicture(second);
  ASSERT_EQ(ConvertImage(second), 0);
  // The link is already taken, so the second conversion keeps the same shader object and just
  // updates the setting at 1005 from 0.25 to 0.75.
  EXPECT_EQ(Linked(8003), shader);
  EXPECT_EQ(Data()->GetFloat(1005, 0), 0.75);
  EXPECT_TRUE(material->GetChannelState(2));
}

TEST_F(ImageShaderTest, ABumpImageDisplacesOnlyWithAHeight) {
  KDObjectHandle r = Record(4, 41);
  GivePicture(r);
  SetReal(r, 5, 0.6);
  ASSERT_EQ(ConvertImage(r, true), 0);  // height 0: a bump
  EXPECT_NE(Linked(8006), nullptr);
  EXPECT_EQ(Data()->GetFloat(1009, 0), 0.6);
  EXPECT_TRUE(material->GetChannelState(6));

  // The displaced case needs a fresh material, because the first conversion has already linked a
  // shader at 8006, which has to be empty below.
  Tessera::Material* fresh = dynamic_cast<Tessera::Material*>(materials.CreateMaterial());
  std::swap(fresh, material);
  // The same record now has a height, which alone turns the bump into a displacement.
  SetDimension(r, 6, 2.5);
  SetInt(r, 7, 2);
  ASSERT_EQ(ConvertImage(r, true), 0);
  EXPECT_NE(Linked(8009), nullptr);
  EXPECT_EQ(Linked(8006), nullptr);
  EXPECT_FALSE(material->GetChannelState(6));
  EXPECT_TRUE(material->GetChannelState(11));
  EXPECT_EQ(Data()->GetFloat(1026, 0), 2.5);
  EXPECT_EQ(Data()->GetInt32(3203, 0), 8);  // projection 1, mode 2
  std::swap(fresh, material);
  materials.FreeElement(fresh);
}

TEST_F(ImageShaderTest, AnImageMaskGoesToAlphaAndClears1013) {
  KDObjectHandle r = Record(3, 19);
  GivePicture(r);
  // A value other than 0 is planted so that the clearing of 1013 can be seen.
  Data()->SetInt32(1013, 5);
  ASSERT_EQ(ConvertImage(r), 0);
  Tessera::BaseList2D* shader = Linked(8007);
  ASSERT_NE(shader, nullptr);
  EXPECT_EQ(Data()->GetInt32(1013, -1), 0);
  EXPECT_EQ(Of(shader)->GetInt32(1002, -1), 0);  // field 7 false
  EXPECT_TRUE(material->GetChannelState(7));
}

TEST_F(ImageShaderTest, AGlowTakesItsTexturesColourRecord) {
  // The glow record has no colour set here. The conversion finds this colour record through the
  // texture they share, although only the glow is passed in.
  KDObjectHandle colour = Record(1, 40);
  SetColour(colour, 4, 0, 0, 255);
  KDObjectHandle glow = Record(2, 38);
  SetReal(glow, 4, 0.7);
  SetBool(glow, 5, true);
  SetBool(glow, 6, false);
  // Channel 0 is switched on first so that the glow can be seen to turn it off.
  material->SetChannelState(0, true);
  ASSERT_EQ(Convert(glow), 0);
  EXPECT_EQ(Data()->GetVector(2300).z, 1.0);
  EXPECT_EQ(Data()->GetFloat(2301, 0), 0.7);
  EXPECT_TRUE(material->GetChannelState(1));
  EXPECT_FALSE(material->GetChannelState(0));  // field 6 false
  EXPECT_EQ(Data()->GetInt32(1101, 0), 1);
  EXPECT_EQ(Data()->GetInt32(1180, 0), 1);
  EXPECT_EQ(Data()->GetInt32(1118, 0), 1);

  // A colour pattern glows through the glow link.
  KDObjectHandle noise = Record(1, 43);
  ASSERT_EQ(Convert(glow), 0);
  ASSERT_NE(Linked(8002), nullptr);
  EXPECT_EQ(Linked(8002)->GetType(), 1011116);
  (void)noise;
}

TEST_F(ShaderConversionTest, AMaterialTagPlacesTheMaterialByTheHostMatrix) {
  Tessera::BaseObject* object = Tessera::AllocListElementByType(5140);  // a null object
  ASSERT_NE(object, nullptr);
  // A quarter turn about the host's z axis, axes of length 2, at (10, 20, 30).
  Zentrik::ZentrikHostMatrix m;
  // The axes are the rows i, j and k: i points along the host's y and j against its x. Their
  // length of 2 times the scale of 0.5 gives the size of 1 expected below.
  const double i[3] = {0, 2, 0}, j[3] = {-2, 0, 0}, k[3] = {0, 0, 2}, off[3] = {10, 20, 30};
  for (int c = 0; c < 3; ++c) m.i[c] = i[c], m.j[c] = j[c], m.k[c] = k[c], m.offset[c] = off[c];
  struct Case {
    int32_t second;
    bool flag;
    double expected1001, expected1002;
  };
  // The entry at 1001 is one minus the second integer, so 3 gives -2 and 1 gives 0. The flag sets
  // the sign at 1002: -1 when true and 1 when false.
  for (Case c : {Case{3, true, -2.0, -1.0}, Case{1, false, 0.0, 1.0}}) {
    Tessera::BaseTag* tag = ApplyMaterialTag(object, material, 6, 0.5, m, 4, c.second, 0.25f, c.flag);
    ASSERT_NE(tag, nullptr);
    // The second pass adds another tag to the same object and again finds its own tag first, so
    // new tags go to the front.
    EXPECT_EQ(object->GetFirstTag(), tag);
    Tessera::BaseContainer* t = tag->GetDataContainer();
    EXPECT_EQ(t->GetLinkTarget(1010), material);
    EXPECT_EQ(t->GetInt32(1004, 0), 6);
    const Tessera::Vector at = t->GetVector(1011);
    EXPECT_EQ(at.x, 10.0);  // the host's y and z exchanged
    EXPECT_EQ(at.y, 30.0);
    EXPECT_EQ(at.z, 20.0);
    const Tessera::Vector size = t->GetVector(1012);
    EXPECT_EQ(size.x, 1.0);
    EXPECT_EQ(size.y, 1.0);
    EXPECT_EQ(size.z, 1.0);
    // The angles turn the library's X axis onto the host's y (library z).
    const Tessera::Matrix r = Tessera::AnglesToMatrix(t->GetVector(1013), 6);
    EXPECT_NEAR(r.v1.z, 1.0, 1e-12);
    EXPECT_NEAR(r.v3.x, -1.0, 1e-12);
    EXPECT_NEAR(r.v2.y, 1.0, 1e-12);
    EXPECT_EQ(t->GetInt32(1201, 0), 4);
    EXPECT_EQ(t->GetInt32(1202, 0), c.second);
    EXPECT_EQ(t->GetFloat(1000, 0), 0.25);
    // The default of -9 makes an entry that was not written fail, where a default of 0 would pass
    // in the second case.
    EXPECT_EQ(t->GetFloat(1001, -9), c.expected1001);
    EXPECT_EQ(t->GetFloat(1002, -9), c.expected1002);
  }
  EXPECT_EQ(ApplyMaterialTag(nullptr, material, 6, 1.0, m, 0, 0, 0.f, false), nullptr);
  Tessera::BaseObject::Free(object);
}

}  // namespace
