/*
 * Turns a host shader record into channels, shaders and reflection layers of a standard material.
 * ConvertShaderRecord checks the material and the record, reads the record's family and kind, and
 * hands over to one converter, which reads numbered record fields and writes numbered parameters
 * into the material's container. A target code, separate from the family, says which part of the
 * material is filled; LinkOfCode and EnableChannelForKind both translate it and have to agree.
 * Colours pass through GetRecordColor, which depends on the shared gConversionImageFlag, so that
 * flag must be set before a conversion starts. CompleteFamily adds the values that apply only when
 * a record is converted into its own family's channel.
 */
#include "materials/ShaderConversion.h"

#include <algorithm>
#include <cstring>

#include "HostRoutines.h"
#include "ISDK.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"
#include "ydfc/objects/YDTextureShaders.h"
#include "materials/Materials.h"
#include "tessera/BaseContainer.h"
#include "tessera/GeData.h"
#include "tessera/Gradient.h"
#include "tessera/Material.h"
#include "tessera/Reflections.h"

namespace Lumatrace {

// An empty optional and a held nonzero value act alike in GetRecordColor; only a held 0 replaces
// record colours.
std::optional<uint8_t> gConversionImageFlag;

namespace {

// The host's question whether a handle is a record of the shader kind.
constexpr short kRequestRecordKind = 2004;
constexpr int32_t kShaderRecordKind = 80;
constexpr int32_t kColorShaderType = 5832;
constexpr int32_t kGradientShaderType = 1011100;

// Gives null both for a null pointer and for a material of another class, so callers need just one
// test.
Tessera::Material* AsMaterial(Tessera::BaseMaterial* m) { return dynamic_cast<Tessera::Material*>(m); }

// The host's answer alone decides; without a call-back the check passes.
bool IsShaderRecord(KDObjectHandle record) {
  if (!record) return false;
  // Handed over by address as an untyped block, so the order and width of the two members are part
  // of the request.
  struct {
    KDObjectHandle handle;
    int32_t kind;
  } input{record, kShaderRecordKind};
  // Zero means yes. Starting from zero is what lets the check pass when nothing writes an answer.
  int32_t answer[2] = {0, 0};
  JD_HostRequest(gHostCallBack, kRequestRecordKind, &input, answer);
  return answer[0] == 0;
}

// Brightness and bias are the same for each knot built here. Callers number the knots from 0 in
// the order they insert them.
Tessera::GradientKnot Knot(const Zentrik::ZentrikHostColor& c, double position, int32_t index, int32_t interpolation) {
  Tessera::GradientKnot k;
  k.colour = HostColorToVector(c);
  k.brightness = 1.0;
  k.position = position;
  k.bias = 0.5;
  k.index = index;
  k.interpolation = interpolation;
  return k;
}

}  // namespace

// Codes without an entry, 1 among them, use the colour link 8000. A new code needs a case both
// here and in EnableChannelForKind: code 9, for example, gives link 8007 here and channel 7 there.
int32_t LinkOfCode(int32_t code) {
  switch (code) {
    case 2: return 8004;
    case 3: return 8003;
    case 4: return 8006;
    case 9: return 8007;
    case 10: return 8002;
    default: return 8000;
  }
}

// Takes ownership of the gradient: it is freed even when the shader is null or the value cannot be
// initialised, so the caller must not use or free it afterwards.
void StoreGradient(Tessera::BaseList2D* shader, int32_t id, Tessera::GradientData* gradient) {
  if (!gradient) return;
  Tessera::GeData value;
  if (shader && value.InitCustom(Tessera::GradientData::kTypeId, gradient))
    shader->GetDataContainer()->SetData(id, value);
  Tessera::GradientData::Free(gradient);
}

void SetTwoColorGradient(Tessera::BaseList2D* element, int32_t id, const Zentrik::ZentrikHostColor& a,
                         const Zentrik::ZentrikHostColor& b, int32_t interpolation) {
  // The element is tested before the gradient is allocated. A failed allocation arrives in
  // StoreGradient as null and ends there.
  if (element) StoreGradient(element, id, MakeTwoColorGradient(a, b, interpolation));
}

Zentrik::ZentrikHostColor WhiteColor() { return {65535, 65535, 65535}; }

Zentrik::ZentrikHostColor GreyOfReal(double value) {
  // Multiplying by 257 repeats the byte in both halves of the 16-bit component. For 0.5, 127.5 is
  // cut to 127 and stored as 32639; 1.0 gives 255 and so 65535.
  const uint16_t c = uint16_t((int32_t(value * 255.0) & 0xFF) * 257);
  return {c, c, c};
}

Zentrik::ZentrikHostColor Inverted(const Zentrik::ZentrikHostColor& c) {
  // Components are built as c * 257, so the low byte alone is the 8-bit value. For 16448 the low
  // byte is 64, which flips to 191 and is stored as 49087.
  auto flip = [](uint16_t v) { return uint16_t((255 - (v & 0xFF)) * 257); };
  return {flip(c.red), flip(c.green), flip(c.blue)};
}

// Null stands for every failure alike: no record, no SDK, an unreadable property, or a property
// that holds something other than a handle.
KDObjectHandle RecordImage(KDObjectHandle record, int16_t property) {
  if (!record || !gSDK) return nullptr;
  TaggedValueRecord value;
  if (!gSDK->GetObjectProperty(record, property, &value) || value.type != kTaggedHandle) return nullptr;
  KDObjectHandle image = nullptr;
  // The value is raw storage, so the handle is copied out bytewise instead of being read through a
  // cast pointer.
  std::memcpy(&image, value.value, sizeof image);
  return image;
}

double BumpOffset(KDObjectHandle record) {
  void* storage = nullptr;
  double value = 0.0;
  // Both the call's success and a non-null pointer are required before the copy; otherwise the 0.0
  // set above is returned.
  if (record && gSDK && gSDK->GetTaggedDataValue(record, MakeOSType("bfsp"), 6, 1, 0, &storage) && storage)
    std::memcpy(&value, storage, sizeof value);
  return value;
}

bool CompleteFamily(Tessera::Material* m, KDObjectHandle record, int32_t family, int32_t code,
                    Tessera::BaseList2D* shader, const FamilyCompletion& fields, bool displacement,
                    int16_t displacementOption) {
  if (!m) return false;
  // The extra fields belong to the family's own channel. A family 3 record aimed at code 9 skips
  // this block and merely has channel 7 enabled below.
  if (family == code) {
    Tessera::BaseContainer* c = m->GetDataContainer();
    if (family == 2 && fields.second) {
      // A zero mirrorStrength means there is no such field, and full strength is used. A strength
      // read from the record is capped at 1.0, and one of 0 adds no layer, though channel 3 is
      // still enabled at the end.
      AddMirrorLayer(m, fields.mirrorStrength ? std::min(GetRecordReal(record, fields.mirrorStrength), 1.0) : 1.0,
                     GetRecordReal(record, fields.second), WhiteColor(), shader);
    } else if (family == 3 && fields.transparency) {
      // The colour fills three fields, which puts the dimension at +5. With transparency = 10, the
      // reals are fields 10 and 11, the colour 12 to 14 and the dimension 15.
      c->SetFloat(1005, GetRecordReal(record, fields.transparency));
      c->SetFloat(8020, GetRecordReal(record, int16_t(fields.transparency + 1)));
      Zentrik::ZentrikHostColor colour;
      GetRecordColor(colour, record, int16_t(fields.transparency + 2));
      c->SetVector(2405, HostColorToVector(colour));
      c->SetFloat(2406, GetRecordDimension(record, int16_t(fields.transparency + 5)));
    } else if (family == 4 && fields.strength) {
      if (displacement) {
        // The option picks the projection row and the record's mode field the column of the table
        // in SetupDisplacement. Returning here keeps the bump values and the bump channel from
        // being set as well.
        SetupDisplacement(m, displacementOption, GetRecordDimension(record, fields.height),
                          GetRecordInt(record, fields.mode));
        return true;
      }
      const double strength = GetRecordReal(record, fields.strength);
      // The field table decides the sign, so a record strength of 0.3 is written as -0.3 for a
      // converter that sets negateStrength.
      c->SetFloat(1009, fields.negateStrength ? -strength : strength);
      c->SetFloat(10110, BumpOffset(record));
      c->SetFloat(10111, 8.0);
    }
  }
  if (displacement) return true;
  EnableChannelForKind(m, code);
  return false;
}

// The SDK's shader wrapper reads the typed fields; a missing field reads 0.
bool GetShaderFamilyAndKind(KDObjectHandle record, int32_t& family, int32_t& kind) {
  // The outputs are cleared first and filled only on success, so a failed read leaves 0 and 0,
  // never a half-written pair.
  family = 0, kind = 0;
  int32_t f = 0, k = 0;
  if (!record || !YDFC::YDObjects::YDTextureShaderBase::GetKindAndType(record, f, k)) return false;
  family = f, kind = k;
  return true;
}

// A null record reads as 0, like a missing field. The other typed readers follow the same rule, so
// converters can read without testing the record first.
int32_t GetRecordInt(KDObjectHandle record, int16_t field) {
  return record ? YDFC::YDObjects::YDTextureShaderBase(record).GetFieldInt(field) : 0;
}
double GetRecordReal(KDObjectHandle record, int16_t field) {
  return record ? YDFC::YDObjects::YDTextureShaderBase(record).GetFieldReal(field) : 0.0;
}
double GetRecordDimension(KDObjectHandle record, int16_t field) {
  return record ? YDFC::YDObjects::YDTextureShaderBase(record).GetFieldRealKind7(field) : 0.0;
}
bool GetRecordBool(KDObjectHandle record, int16_t field) {
  return record ? YDFC::YDObjects::YDTextureShaderBase(record).GetFieldBool(field) : false;
}

void GetRecordColor(Zentrik::ZentrikHostColor& out, KDObjectHandle record, int16_t field) {
  // This test comes before any field is read, so with the flag at 0 the result is white even for a
  // null record.
  if (gConversionImageFlag && *gConversionImageFlag == 0) {
    out = WhiteColor();
    return;
  }
  // Each component is cut to its low byte and spread over 16 bits: 128 becomes 32896 and 255
  // becomes 65535. A colour therefore uses three consecutive fields, and one that starts at 4
  // leaves 7 as the next free field.
  auto component = [&](int16_t f) { return uint16_t((GetRecordInt(record, f) & 0xFF) * 257); };
  out.red = component(field);
  out.green = component(int16_t(field + 1));
  out.blue = component(int16_t(field + 2));
}

// The argument is a target code, not the kind stored in a record. Channels are only switched on
// here, and unlisted codes switch on channel 0.
void EnableChannelForKind(Tessera::Material* material, int32_t code) {
  if (!material) return;
  int32_t channel = 0;
  switch (code) {
    case 2: channel = 3; break;
    case 3: channel = 2; break;
    case 4: channel = 6; break;
    case 9: channel = 7; break;
    case 10: channel = 1; break;
    default: channel = 0; break;
  }
  material->SetChannelState(channel, true);
}

// Writes 2100 alone and leaves the brightness in 2101 as it was, unlike ConvertPlainColor. A null
// or non-standard material is ignored.
void SetMaterialColor(Tessera::BaseMaterial* material, const Zentrik::ZentrikHostColor& color) {
  Tessera::Material* m = AsMaterial(material);
  if (!m) return;
  m->GetDataContainer()->SetVector(2100, HostColorToVector(color));
  m->SetChannelState(0, true);
}

void ConvertPlainColor(Tessera::Material* material, KDObjectHandle record, int32_t code) {
  if (!material) return;
  Zentrik::ZentrikHostColor c;
  GetRecordColor(c, record, 4);
  const double brightness = std::min(GetRecordReal(record, 7), 1.0);
  // The brightness parameter directly follows the colour. Code 3 writes 2400 and 2401 and enables
  // channel 2; other codes write 2100 and 2101.
  const int32_t colourId = code == 3 ? 2400 : 2100;
  material->GetDataContainer()->SetVector(colourId, HostColorToVector(c));
  material->GetDataContainer()->SetFloat(colourId + 1, brightness);
  EnableChannelForKind(material, code);
}

namespace {
// A reflection layer on top with the fields common to mirror and specular.
Tessera::BaseContainer* NewLayerBlock(Tessera::Material* material, double strength, int32_t& base) {
  // Written as a negated comparison so that a NaN strength is turned away along with zero and
  // negative ones.
  if (!material || !material->GetDataContainer() || !(strength > 0)) return nullptr;
  Tessera::XReflectionLayer* layer = material->AddReflectionLayer();
  material->SetChannelState(3, true);
  if (!layer) return nullptr;
  // Parameters of a layer are offsets from a base derived from its id, so layers do not overwrite
  // each other. The base is set only when a container is returned, which is why callers test the
  // container first.
  base = Tessera::ReflectionLayerBlock(layer->id);
  return material->GetDataContainer();
}
}  // namespace

// Mirror and specular layers share the block layout but keep their strength in different places:
// here it goes to +82 and +37 is zeroed, while AddSpecularLayer puts it in +37. The shader link is
// optional.
void AddMirrorLayer(Tessera::Material* material, double strength, double b, const Zentrik::ZentrikHostColor& color,
                    Tessera::BaseList2D* shader) {
  int32_t base = 0;
  Tessera::BaseContainer* c = NewLayerBlock(material, strength, base);
  if (!c) return;
  c->SetInt32(base + 16, 0);
  c->SetFloat(base + 82, strength);
  c->SetFloat(base + 37, 0);
  c->SetFloat(base + 32, b);
  c->SetVector(base + 65, HostColorToVector(color));
  c->SetInt32(base + 17, 3);
  if (shader) c->SetLink(base + 67, shader);
}

void AddSpecularLayer(Tessera::Material* material, double strength, const Zentrik::ZentrikHostColor& color, double b,
                      int32_t mode) {
  int32_t base = 0;
  Tessera::BaseContainer* c = NewLayerBlock(material, strength, base);
  if (!c) return;
  c->SetInt32(base + 16, 1);
  c->SetFloat(base + 36, 0);
  c->SetFloat(base + 37, strength);
  c->SetVector(base + 65, HostColorToVector(color));
  c->SetFloat(base + 32, b);
  // Mode 0, which ConvertPlastic passes, gives 3, the same value a mirror layer stores.
  c->SetInt32(base + 17, mode + 3);
}

// The material must not be null, since it is used without a test; CompleteFamily checks it
// beforehand. The result is true on every path.
bool SetupDisplacement(Tessera::Material* material, int32_t projection, double height, int32_t mode) {
  static constexpr int32_t kCodes[4][4] = {{1, 2, 5, 7}, {4, 6, 8, 10}, {4, 6, 9, 12}, {5, 9, 11, 12}};
  material->SetChannelState(11, true);
  Tessera::BaseContainer* c = material->GetDataContainer();
  c->SetInt32(3202, 1);
  c->SetInt32(2007, 0);
  c->SetFloat(1026, height);
  // Both indices are checked before the table is read. Projection 2 with mode 3 gives 12, while a
  // projection of -1 or a mode of 4 stores -1.
  const bool listed = projection >= 0 && projection < 4 && mode >= 0 && mode < 4;
  c->SetInt32(3203, listed ? kCodes[projection][mode] : -1);
  return true;
}

// The caller owns the result and normally passes it on to StoreGradient, which frees it. Null
// means the allocation failed.
Tessera::GradientData* MakeTwoColorGradient(const Zentrik::ZentrikHostColor& a, const Zentrik::ZentrikHostColor& b,
                                           int32_t interpolation) {
  Tessera::GradientData* g = Tessera::GradientData::Alloc();
  if (!g) return nullptr;
  g->InsertKnot(Knot(a, 0.0, 0, interpolation));
  g->InsertKnot(Knot(b, 1.0, 1, interpolation));
  return g;
}

void MakeBackgroundGradient(Tessera::BaseMaterial* material, const Zentrik::ZentrikHostColor& a,
                            const Zentrik::ZentrikHostColor& b, const Zentrik::ZentrikHostColor& c,
                            const Zentrik::ZentrikHostColor& d) {
  Tessera::Material* m = AsMaterial(material);
  if (!m) return;
  Tessera::BaseList2D* shader = Tessera::BaseList2D::CreateLinkedElement(m, 8000, kGradientShaderType);
  if (!shader) return;
  shader->GetDataContainer()->SetInt32(1001, 2001);
  // A hard step at the middle: a to b below, d to c above.
  if (Tessera::GradientData* g = Tessera::GradientData::Alloc()) {
    g->InsertKnot(Knot(a, 0.0, 0, 2));
    g->InsertKnot(Knot(b, 0.5, 1, 2));
    // The last parameter, d, starts the upper half and c ends it. Knots b and d share position 0.5
    // and differ in their index, 1 and 2, which follows the order of insertion.
    g->InsertKnot(Knot(d, 0.5, 2, 2));
    g->InsertKnot(Knot(c, 1.0, 3, 2));
    // The gradient is gone after this call, so it must stay the last use of g.
    StoreGradient(shader, 1007, g);
  }
  m->SetChannelState(0, true);
}

namespace {

// This kind goes to link 8007 and channel 7 whatever the caller's alpha flag says. Field 4 holds a
// single real here, not the start of a colour.
void ConvertTransparencyPlain(Tessera::Material* m, KDObjectHandle record) {
  Tessera::BaseList2D* shader = Tessera::BaseList2D::CreateLinkedElement(m, LinkOfCode(9), kColorShaderType);
  if (shader) shader->GetDataContainer()->SetFloat(1001, GetRecordReal(record, 4));
  m->SetChannelState(7, true);
}

void ConvertMirror(Tessera::Material* m, KDObjectHandle record) {
  Zentrik::ZentrikHostColor c;
  GetRecordColor(c, record, 4);
  // The colour takes fields 4 to 6, so the strength follows in 7 and the layer's second value in
  // 8.
  AddMirrorLayer(m, std::min(GetRecordReal(record, 7), 1.0), GetRecordReal(record, 8), c, nullptr);
}

void ConvertPlastic(Tessera::Material* m, KDObjectHandle record) {
  Zentrik::ZentrikHostColor c;
  GetRecordColor(c, record, 4);
  // The specular layer has to be added first: new layers go on top, so the mirror layer made from
  // fields 9 and 10 ends up above it.
  AddSpecularLayer(m, std::min(GetRecordReal(record, 7), 1.0), c, GetRecordReal(record, 8), 0);
  AddMirrorLayer(m, GetRecordReal(record, 9), GetRecordReal(record, 10), WhiteColor(), nullptr);
}

void ConvertBackgroundGradient(Tessera::Material* m, KDObjectHandle record) {
  Tessera::BaseList2D* shader = Tessera::BaseList2D::CreateLinkedElement(m, 8000, kGradientShaderType);
  if (shader) {
    shader->GetDataContainer()->SetInt32(1001, 2001);
    Zentrik::ZentrikHostColor top, bottom;
    GetRecordColor(top, record, 7);
    GetRecordColor(bottom, record, 4);
    // The first colour lands at position 0.0 and the second at 1.0, so fields 7 to 9 come before
    // fields 4 to 6.
    SetTwoColorGradient(shader, 1007, top, bottom, 2);
  }
  m->SetChannelState(0, true);
}

}  // namespace

// Returns 0 once the record has been dispatched, 100 for a material or record of the wrong sort, 1
// when family and kind cannot be read, and 113 when a converter throws.
int32_t ConvertShaderRecord(Tessera::BaseMaterial* material, Tessera::BaseMaterial* grass, KDObjectHandle record,
                            const Zentrik::ZentrikHostColor& objectColor, const TXString* imageContext,
                            const TXStringArray* imagePaths, bool backlit, bool alpha, bool bitmap,
                            bool displacementEnabled, int16_t displacementOption, bool background,
                            bool grassDensity) {
  Tessera::Material* m = AsMaterial(material);
  if (!m || !IsShaderRecord(record)) return 100;
  int32_t family = 0, kind = 0;
  if (!GetShaderFamilyAndKind(record, family, kind)) return 1;
  try {
    // Transparency patterns may go to the alpha channel instead.
    const int32_t transparencyCode = alpha ? 9 : 3;
    // Kind numbers have meaning only within their family: 41 is an image in families 1 and 4 but
    // layered reflectance in family 2.
    switch (family) {
      case 1:
        switch (kind) {
          case 40: ConvertPlainColor(m, record, 1); break;
          // Displacement belongs to family 4, so the converters shared with families 1 to 3 get
          // false and -1 there.
          case 41: ConvertImageShader(m, record, 1, 1, 41, objectColor, imageContext, bitmap, false, -1); break;
          case 42: ConvertFresnelShader(m, record, 1, 1); break;
          case 43: ConvertNoiseShader(m, record, 1, 1, false, -1); break;
          case 44: ConvertTilesShader(m, record, 1, 1, false, -1); break;
          case 45: ConvertBricksShader(m, record, 1, 1, false, -1, imagePaths); break;
          case 46: ConvertPavementShader(m, record, 1, 1, false, -1); break;
          case 47: ConvertGrassShader(m, grass, record, imagePaths, grassDensity); break;
          default: break;
        }
        break;
      case 2:
        switch (kind) {
          case 30: ConvertImageShader(m, record, 2, 2, 30, objectColor, imageContext, bitmap, false, -1); break;
          case 31: ConvertMirror(m, record); break;
          case 32: ConvertFresnelShader(m, record, 2, 2); break;
          case 33: ConvertNoiseShader(m, record, 2, 2, false, -1); break;
          case 34: ConvertTilesShader(m, record, 2, 2, false, -1); break;
          case 35: ConvertPlastic(m, record); break;
          case 36: ConvertBricksShader(m, record, 2, 2, false, -1, imagePaths); break;
          case 37: ConvertPavementShader(m, record, 2, 2, false, -1); break;
          case 38: ConvertGlowShader(m, record, objectColor, imageContext, bitmap); break;
          case 39: ConvertBacklitShader(m, record, backlit); break;
          case 40: ConvertAnisotropicShader(m, record); break;
          case 41: ConvertLayeredReflectance(m, record); break;
          default: break;
        }
        break;
      case 3:
        switch (kind) {
          case 10: ConvertTransparencyPlain(m, record); break;
          case 11: ConvertPlainColor(m, record, 3); break;
          case 12:
            ConvertImageShader(m, record, 3, transparencyCode, 12, objectColor, imageContext, bitmap, false, -1);
            break;
          case 13: ConvertGlassShader(m, record); break;
          case 14: ConvertNoiseShader(m, record, 3, transparencyCode, false, -1); break;
          case 15: ConvertTilesShader(m, record, 3, transparencyCode, false, -1); break;
          case 16: ConvertBricksShader(m, record, 3, 3, false, -1, imagePaths); break;
          case 17: ConvertPavementShader(m, record, 3, 3, false, -1); break;
          case 19: ConvertImageShader(m, record, 3, 9, 19, objectColor, imageContext, bitmap, false, -1); break;
          case 20: ConvertAlphaKind20(m, record); break;
          default: break;  // 18, the rectangular mask, is not converted
        }
        break;
      case 4:
        switch (kind) {
          case 41:
            ConvertImageShader(m, record, 4, 4, 41, objectColor, imageContext, bitmap, displacementEnabled,
                               displacementOption);
            break;
          case 42: ConvertNoiseShader(m, record, 4, 4, displacementEnabled, displacementOption); break;
          case 43: ConvertTilesShader(m, record, 4, 4, displacementEnabled, displacementOption); break;
          case 44:
            ConvertBricksShader(m, record, 4, 4, displacementEnabled, displacementOption, imagePaths);
            break;
          case 45: ConvertPavementShader(m, record, 4, 4, displacementEnabled, displacementOption); break;
          default: break;
        }
        break;
      case 5:
        if (kind == 1) {
          ConvertBackgroundNoise(m, record, background);
        } else if (kind == 2) {
          Zentrik::ZentrikHostColor c;
          GetRecordColor(c, record, 4);
          // A background colour has no brightness field to read, so only the colour is set.
          SetMaterialColor(m, c);
        } else if (kind == 3) {
          ConvertBackgroundGradient(m, record);
        }
        break;
      default:
        break;
    }
    // Every reflectivity record, whatever its kind, clears 2110.
    if (family == 2) m->GetDataContainer()->SetInt32(2110, 0);
    // An unknown family or kind also ends here and counts as success, with no converter having
    // run.
    return 0;
  } catch (...) {
    // Keeps exceptions from reaching the caller. Nothing is rolled back, so whatever a converter
    // wrote before it threw stays in the material.
    return 113;
  }
}

}  // namespace Lumatrace
