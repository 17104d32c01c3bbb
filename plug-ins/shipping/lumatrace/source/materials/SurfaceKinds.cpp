// The host's surface kinds that no single ZMD shader matches: anisotropic
// and measured reflectance, layered reflectance, backlit, glow, glass and
// the alpha kind 20, rebuilt from channels, reflectance layers, shader
// combinations and fixed constants that approximate the host's look.
#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

#include "ISDK.h"
#include "ModuleLink.h"
#include "TXStringArray.h"
#include "materials/Materials.h"
#include "materials/ShaderConversion.h"
#include "tessera/BaseContainer.h"
#include "tessera/BaseLink.h"
#include "tessera/BaseList2D.h"
#include "tessera/BlendLayers.h"
#include "tessera/GeData.h"
#include "tessera/Gradient.h"
#include "tessera/Material.h"
#include "tessera/Reflections.h"

namespace Lumatrace {

namespace {

constexpr int32_t kLayerShaderType = 1011123;
constexpr int32_t kBacklightShaderType = 1011108;
constexpr double kRadiansPerDegree = 0.017453292519943295;

using Colour = Zentrik::ZentrikHostColor;

// Each 8-bit component times a factor, truncated.
Colour Scaled(const Colour& c, double factor) {
  // Both bytes of a component carry the same value, so the low byte is scaled and the result
  // spread again with 257. With 0.9, 0xFFFF becomes 255 * 0.9 = 229.5, cut to 229, then 229 * 257
  // = 0xE5E5. Factors must stay between 0 and 1, since a larger one could run past 16 bits.
  auto scale = [&](uint16_t v) { return uint16_t(int32_t(double(v & 0xFF) * factor) * 257); };
  return {scale(c.red), scale(c.green), scale(c.blue)};
}

// A new reflectance layer's parameter base, or nullopt when the list is full.
std::optional<int32_t> NewLayer(Tessera::Material* m) {
  Tessera::XReflectionLayer* layer = m->AddReflectionLayer();
  if (!layer) return std::nullopt;
  // Callers add fixed offsets to this base, so the same offset reaches the same parameter in
  // whichever layer was added.
  return Tessera::ReflectionLayerBlock(layer->id);
}

// A value of the record's 'rmop' block, absent when the host has none.
template <class T>
std::optional<T> MeasuredValue(KDObjectHandle record, int32_t dataType, int32_t group, int32_t index) {
  void* storage = nullptr;
  // A missing SDK, a refused call and a null storage pointer all count as an absent value, so
  // callers need only one test.
  if (!gSDK || !gSDK->GetTaggedDataValue(record, MakeOSType("rmop"), dataType, group, index, &storage) || !storage)
    return std::nullopt;
  T value;
  // T has to match the width of the data type asked for. The callers pair type 2 with uint16_t, 8
  // with int32_t and 6 with double.
  std::memcpy(&value, storage, sizeof value);
  return value;
}

// The three numbers are the same for each highlight built here; only the colour differs between
// callers.
void SetHighlight(Tessera::BaseContainer* c, const Colour& colour) {
  c->SetVector(1003, HostColorToVector(colour));
  c->SetFloat(1105, 0.01);
  c->SetFloat(1205, 0.2);
  c->SetFloat(1305, 0.85);
}

}  // namespace

// Builds one reflectance layer from the 'rmop' block, and a second one when real 12 is positive.
// Values the block lacks are not written, so the new layer keeps its own settings there. Without
// the block the flags read as 0 and the plain variant at the `else` is taken.
void ConvertMeasuredReflectance(Tessera::Material* m, KDObjectHandle record) {
  if (!m || !record) return;
  Colour x;
  GetRecordColor(x, record, 4);
  const int32_t n = GetRecordInt(record, 7);
  const uint16_t flags = MeasuredValue<uint16_t>(record, 2, 1, 1).value_or(0);
  // Bit 0x100 chooses the detailed variant. Bits 0x200 and 0x400 each add a further group of
  // parameters, but they are looked at only inside that variant.
  const bool a = flags & 0x100, b = flags & 0x400, cFlag = flags & 0x200;
  auto real = [&](int32_t i) { return MeasuredValue<double>(record, 6, 3, i); };
  Tessera::BaseContainer* c = m->GetDataContainer();
  auto put = [&](int32_t id, std::optional<double> v) {
    if (v) c->SetFloat(id, *v);
  };
  m->SetChannelState(3, true);
  // The trim comes before the new layer is added, so it can't touch that layer.
  m->TrimReflectionLayers();
  const std::optional<int32_t> base = NewLayer(m);
  if (!base) return;
  const int32_t d = *base;
  c->SetInt32(d + 20, 0);
  if (a) {
    c->SetFloat(d + 16, 6.0);
    if (const std::optional<int32_t> g = MeasuredValue<int32_t>(record, 8, 2, 0)) {
      int32_t i = 2, h = 0;
      // One stored number holds two choices: 1 to 5 give i = 1 and 6 to 10 give i = 0, with h
      // counting 0 to 4 inside each range. So 7 yields i = 0, h = 1, while 0 or 11 keeps the
      // fallback i = 2, h = 0.
      if (*g >= 1 && *g <= 5) i = 1, h = *g - 1;
      else if (*g >= 6 && *g <= 10) i = 0, h = *g - 6;
      c->SetInt32(d + 97, i);
      c->SetInt32(d + 102, h);
    }
    put(d + 98, real(0));
    // The block holds this angle in degrees and the layer takes radians, so 90 is written as about
    // 1.5708. It can't go through `put`, which writes values unchanged.
    if (const auto r1 = real(1)) c->SetFloat(d + 107, *r1 * kRadiansPerDegree);
    put(d + 99, real(2));
    put(d + 100, real(3));
    if (cFlag) {
      // Parameter 104 tells which groups are in use: 1 for this one, 2 for the next, 3 for both.
      // Each branch works out the combined value itself, so the second write agrees with the first
      // when both flags are set.
      c->SetInt32(d + 104, b ? 3 : 1);
      put(d + 112, real(4)), put(d + 113, real(5)), put(d + 114, real(6));
      c->SetFloat(d + 115, 0.25);
    }
    if (b) {
      c->SetInt32(d + 104, cFlag ? 3 : 2);
      put(d + 128, real(7)), put(d + 129, real(8)), put(d + 130, real(9));
      c->SetFloat(d + 131, 0.25);
    }
  } else {
    c->SetFloat(d + 16, 3.0);
  }
  put(d + 36, real(10));
  put(d + 32, real(11));
  c->SetFloat(d + 37, 0.2);
  c->SetFloat(d + 48, 1.0);
  c->SetInt32(d + 17, 0);
  c->SetFloat(d + 66, 1.0);
  c->SetVector(d + 65, HostColorToVector(x));
  c->SetInt32(d + 145, 2);
  // Any nonzero n starts from white instead of the record's colour; the block below may still put
  // the record's colour back.
  if (n != 0) {
    c->SetVector(d + 65, HostColorToVector(WhiteColor()));
    c->SetInt32(d + 145, 2);
  }
  // A null flag pointer counts as switched on. Only when the pointer is there and holds 0 is this
  // block skipped, and then 147 is not written at all.
  if (!gConversionImageFlag || *gConversionImageFlag != 0) {
    // Values 20 to 28 land on 17 to 25 in a different order, so they need a table. Values 4 to 19
    // only shift down by 3: 4 gives 1, 19 gives 16, then 20 gives 24 and 28 gives 22.
    static constexpr int32_t kFrom20[9] = {24, 17, 18, 25, 19, 20, 23, 21, 22};
    if (n >= 4 && n <= 19) {
      c->SetInt32(d + 147, n - 3);
    } else if (n >= 20 && n <= 28) {
      c->SetInt32(d + 147, kFrom20[n - 20]);
    } else {
      // Numbers outside 4 to 28, 0 among them, have no counterpart, so the record's colour returns
      // and 145 drops to 0.
      c->SetVector(d + 65, HostColorToVector(x));
      c->SetInt32(d + 145, 0);
    }
  }
  const std::optional<double> r12 = real(12);
  // Absent, zero and negative values all mean no second layer. If the layer list is full, the
  // first layer stands on its own.
  if (r12 && *r12 > 0) {
    if (const std::optional<int32_t> second = NewLayer(m)) {
      const int32_t d2 = *second;
      c->SetInt32(d2 + 20, 1);
      c->SetFloat(d2 + 16, 2.0);
      c->SetFloat(d2 + 36, *r12);
      put(d2 + 32, real(13));
      c->SetInt32(d2 + 145, 1);
      c->SetInt32(d2 + 146, 6);
    }
  }
}

// Handles modes 1 to 3 with highlight shaders and hands all other modes to
// ConvertMeasuredReflectance. Mode 1 links a single highlight; modes 2 and 3 stack two in a layer
// shader. The specular and mirror layers at the end are shared by the three modes.
void ConvertAnisotropicShader(Tessera::Material* m, KDObjectHandle record) {
  if (!m || !record) return;
  const int32_t mode = GetRecordInt(record, 7);
  if (mode < 1 || mode > 3) {
    ConvertMeasuredReflectance(m, record);
    return;
  }
  Colour x;
  GetRecordColor(x, record, 4);
  const Colour x90 = Scaled(x, 0.9), x70 = Scaled(x, 0.7);
  if (mode == 1) {
    if (Tessera::BaseList2D* highlight = Tessera::BaseList2D::CreateLinkedElement(m, 8002, kHighlightShaderType))
      SetHighlight(highlight->GetDataContainer(), x);
  } else {
    Tessera::BaseList2D* layers = Tessera::BaseList2D::CreateLinkedElement(m, 8002, kLayerShaderType);
    Tessera::BaseShader* a = Tessera::AllocShaderByType(kHighlightShaderType);
    Tessera::BaseShader* b = Tessera::AllocShaderByType(kHighlightShaderType);
    auto data = std::make_unique<Tessera::BlendLayersData>();
    Tessera::BlendLayer* first = data->stack.AddLayer(Tessera::BlendIds::kShader, 3, true);
    Tessera::BlendLayer* second = data->stack.AddLayer(Tessera::BlendIds::kShader, 4, true);
    // The five pointers are tested together because a half-built stack is of no use. If one is
    // null, nothing is appended and the two highlights are freed below.
    if (layers && a && b && first && second) {
      first->SetParameter(2000, Tessera::GeData(int32_t(4)));
      first->SetParameter(2001, Tessera::GeData(0.98));
      second->SetParameter(2001, Tessera::GeData(0.75));
      Tessera::BaseContainer* ca = a->GetDataContainer();
      SetHighlight(ca, x);
      ca->SetInt32(1402, 1);
      // Modes 2 and 3 differ only in this id and in 1405: 2106 with 0.5, or 2107 with 5.0. The
      // second highlight is the same for both.
      ca->SetInt32(1403, mode == 2 ? 2106 : 2107);
      ca->SetFloat(1404, 1.0);
      ca->SetFloat(1405, mode == 2 ? 0.5 : 5.0);
      ca->SetFloat(1406, 5.0);
      ca->SetFloat(1410, 1.0);
      ca->SetFloat(1411, 5.0);
      ca->SetFloat(1412, 5.0);
      ca->SetFloat(1413, 1.0);
      Tessera::BaseContainer* cb = b->GetDataContainer();
      SetHighlight(cb, x90);
      cb->SetInt32(1402, 1);
      cb->SetInt32(1403, 2103);
      cb->SetFloat(1404, 1.0);
      cb->SetFloat(1405, 10.0);
      cb->SetFloat(1406, 2.0);
      cb->SetFloat(1410, 1.0);
      cb->SetFloat(1411, 1.0);
      cb->SetFloat(1412, 1.0);
      cb->SetFloat(1413, 1.0);
      layers->AppendShader(a);
      // The cast relies on the layer having been added as kShader above; a layer of another kind
      // has no shader link to set.
      static_cast<Tessera::BlendShader*>(first)->shaderLink->SetTarget(a);
      layers->AppendShader(b);
      static_cast<Tessera::BlendShader*>(second)->shaderLink->SetTarget(b);
      // The layer shader has taken both highlights over by now. Clearing the pointers keeps the
      // Free calls below from releasing shaders that are in use.
      a = b = nullptr;
      Tessera::GeData value;
      // The stack is stored only after both links are set, so the value given to the layer shader
      // already names its two highlights.
      if (value.InitCustom(Tessera::BlendIds::kValueType, data.get())) layers->GetDataContainer()->SetData(1001, value);
    }
    if (a) Tessera::BaseShader::Free(a);
    if (b) Tessera::BaseShader::Free(b);
  }
  m->SetChannelState(1, true);
  m->GetDataContainer()->SetFloat(2301, 0.05);
  AddSpecularLayer(m, 1.0, x90, 0.5, 1);
  const double mirror = GetRecordReal(record, 8);
  // With a mirror value of 0 or less, neither the Fresnel shader nor the mirror layer is created.
  // Otherwise the gradient runs between white and the colour at 70 percent.
  if (mirror > 0) {
    Tessera::BaseList2D* fresnel = Tessera::BaseList2D::CreateLinkedElement(m, 8004, kFresnelShaderType);
    SetTwoColorGradient(fresnel, 1003, WhiteColor(), x70, 2);
    AddMirrorLayer(m, mirror, GetRecordReal(record, 9), WhiteColor(), fresnel);
  }
}

// Fills a single new reflectance layer almost entirely from numbered fields. If no layer can be
// added, the material keeps the earlier channel change and trim but gets no values.
void ConvertLayeredReflectance(Tessera::Material* m, KDObjectHandle record) {
  if (!m || !record) return;
  m->SetChannelState(3, true);
  m->TrimReflectionLayers();
  const std::optional<int32_t> base = NewLayer(m);
  if (!base) return;
  const int32_t e = *base;
  Tessera::BaseContainer* c = m->GetDataContainer();
  c->SetInt32(e + 20, 0);
  c->SetFloat(e + 16, 9.0);
  const int32_t a = GetRecordInt(record, 4);
  // Both tables are indexed by field 4. Entries 7 to 12 repeat the second table's values for 1 to
  // 6 but with 0 in the first: 3 gives 193 = 3 and 194 = 1, while 9 gives 193 = 0 and 194 = 1. A
  // value of 0 leaves 194 alone, and values outside 0 to 12 leave both alone.
  static constexpr int32_t kG[13] = {0, 1, 2, 3, 4, 5, 6, 0, 0, 0, 0, 0, 0};
  static constexpr int32_t kF[13] = {0, 5, 0, 1, 3, 4, 2, 5, 0, 1, 3, 4, 2};
  if (a == 0) {
    c->SetInt32(e + 193, 0);
  } else if (a >= 1 && a <= 12) {
    c->SetInt32(e + 193, kG[a]);
    c->SetInt32(e + 194, kF[a]);
  }
  static constexpr int16_t kColourFields[4] = {5, 8, 11, 14};
  // The ids are deliberately not in rising order: field 8 goes to 234 and field 11 to 233. Sorting
  // this list would swap the two middle colours. The source fields step by three because a colour
  // takes up three of them.
  static constexpr int32_t kColourIds[4] = {232, 234, 233, 235};
  for (int i = 0; i < 4; ++i) {
    Colour colour;
    GetRecordColor(colour, record, kColourFields[i]);
    c->SetVector(e + kColourIds[i], HostColorToVector(colour));
  }
  c->SetFloat(e + 209, GetRecordReal(record, 17));
  c->SetFloat(e + 210, GetRecordReal(record, 18));
  // Field 19 is the one angle in this run, turned from degrees into radians; the neighbouring
  // reals are copied as they are.
  c->SetFloat(e + 208, GetRecordReal(record, 19) * kRadiansPerDegree);
  c->SetFloat(e + 211, GetRecordReal(record, 20));
  c->SetFloat(e + 196, GetRecordReal(record, 21));
  c->SetFloat(e + 197, GetRecordReal(record, 22));
  c->SetFloat(e + 198, GetRecordReal(record, 23));
  // Fields 24 to 27 fill 224 to 227 in order; field 28 has no parameter of
  // its own and is not read.
  c->SetFloat(e + 224, GetRecordReal(record, 24));
  c->SetFloat(e + 225, GetRecordReal(record, 25));
  c->SetFloat(e + 226, GetRecordReal(record, 26));
  c->SetFloat(e + 227, GetRecordReal(record, 27));
  // The layer is linked to the shader the colour channel already uses, so a later change to that
  // shader shows in both places.
  if (Tessera::BaseList2D* shader = GetColorChannelShader(m)) c->SetLink(e + 67, shader);
}

void ConvertBacklitShader(Tessera::Material* m, KDObjectHandle record, bool backlit) {
  if (!m) return;
  if (Tessera::BaseList2D* shader = Tessera::BaseList2D::CreateLinkedElement(m, 8002, kBacklightShaderType)) {
    Colour colour;
    GetRecordColor(colour, record, 4);
    Tessera::BaseContainer* s = shader->GetDataContainer();
    s->SetVector(1001, HostColorToVector(colour));
    s->SetFloat(1003, GetRecordReal(record, 7));
    s->SetFloat(1005, 1.0);
  }
  Tessera::BaseContainer* c = m->GetDataContainer();
  // The flag decides more than one parameter: when set, 1101 and 1180 are both switched on, and
  // when clear only 1101 is written and 1180 keeps its value.
  if (backlit) {
    c->SetInt32(1101, 1);
    c->SetInt32(1180, 1);
  } else {
    c->SetInt32(1101, 0);
  }
  m->SetChannelState(1, true);
  // The mirror layer is requested whatever field 8 holds, unlike ConvertAnisotropicShader, which
  // first tests for a positive value. The null shader means no Fresnel falloff is passed.
  AddMirrorLayer(m, GetRecordReal(record, 8), GetRecordReal(record, 9), WhiteColor(), nullptr);
}

// Takes the glow's colour from a source texture the host supplies and sends that texture's colour
// shader to the converter for its kind. Without a source texture the material is left untouched. A
// source without a colour shader falls back to the object's colour.
void ConvertGlowShader(Tessera::Material* m, KDObjectHandle record, const Zentrik::ZentrikHostColor& objectColor,
                       const TXString* imageContext, bool bitmapOption) {
  if (!m || !record || !gSDK) return;
  const RGBColor hostColour{objectColor.red, objectColor.green, objectColor.blue};
  KDObjectHandle source = gSDK->GetGlowSourceTexture(record, hostColour, imageContext ? *imageContext : TXString());
  if (!source) return;
  Tessera::BaseContainer* c = m->GetDataContainer();
  const double brightness = GetRecordReal(record, 4);
  if (KDObjectHandle colourRecord = gSDK->GetShaderRecord(source, 1)) {
    int32_t family = 0, kind = 0;
    GetShaderFamilyAndKind(colourRecord, family, kind);
    const TXStringArray noPaths;
    switch (kind) {
      case 40: {
        Colour colour;
        GetRecordColor(colour, colourRecord, 4);
        c->SetVector(2300, HostColorToVector(colour));
        m->SetChannelState(1, true);
        break;
      }
      case 41:
        ConvertImageShader(m, colourRecord, family, 10, kind, objectColor, imageContext, bitmapOption, false, -1);
        break;
      case 42: ConvertFresnelShader(m, colourRecord, family, 10); break;
      case 43: ConvertNoiseShader(m, colourRecord, family, 10, false, -1); break;
      case 44: ConvertTilesShader(m, colourRecord, family, 10, false, -1); break;
      case 45: ConvertBricksShader(m, colourRecord, family, 10, false, -1, &noPaths); break;
      case 46: ConvertPavementShader(m, colourRecord, family, 10, false, -1); break;
      default: break;
    }
    // Written after the converter has run, so the glow's own brightness replaces whatever that
    // converter may have left in 2301. It is also written for kinds the switch doesn't know.
    c->SetFloat(2301, brightness);
  } else {
    c->SetVector(2300, HostColorToVector(objectColor));
    c->SetFloat(2301, brightness);
    m->SetChannelState(1, true);
  }
  const bool lit = GetRecordBool(record, 5);
  c->SetInt32(1101, lit ? 1 : 0);
  // Unlike the backlit case, both parameters are written either way, so a false field 5 also
  // clears 1180.
  c->SetInt32(1180, lit ? 1 : 0);
  m->SetChannelState(0, GetRecordBool(record, 6));
  AddMirrorLayer(m, GetRecordReal(record, 7), GetRecordReal(record, 8), WhiteColor(), nullptr);
  c->SetInt32(1118, 1);
}

void ConvertGlassShader(Tessera::Material* m, KDObjectHandle record) {
  if (!m) return;
  Tessera::BaseContainer* c = m->GetDataContainer();
  c->SetFloat(2401, GetRecordReal(record, 4));
  c->SetFloat(1005, GetRecordReal(record, 5));
  Colour colour, edge;
  GetRecordColor(colour, record, 6);
  c->SetVector(2400, HostColorToVector(colour));
  c->SetFloat(8020, GetRecordReal(record, 9));
  GetRecordColor(edge, record, 10);
  c->SetVector(2405, HostColorToVector(edge));
  // Field 13 is read as a dimension, not as a plain real like the other numbers here. Its number
  // follows from the colour at 10, which takes 10 to 12.
  c->SetFloat(2406, GetRecordDimension(record, 13));
  m->SetChannelState(2, true);
}

void ConvertAlphaKind20(Tessera::Material* m, KDObjectHandle record) {
  if (!m) return;
  Tessera::BaseContainer* c = m->GetDataContainer();
  m->SetChannelState(7, true);
  c->SetInt32(3001, GetRecordBool(record, 4) ? 1 : 0);
  // The trip through float rounds to single precision: 0.1 is stored as roughly 0.1000000015.
  c->SetFloat(3003, double(float(GetRecordReal(record, 5))));
  Colour colour;
  GetRecordColor(colour, record, 6);
  c->SetVector(3002, HostColorToVector(colour));
  // The sense is turned round here: a true field 9 writes 0, whereas field 4 above is written as
  // it reads.
  c->SetInt32(3004, GetRecordBool(record, 9) ? 0 : 1);
  const double x = double(float(GetRecordReal(record, 10)));
  // The test sees the value after rounding to float, so something as small as 1e-50 has become 0
  // and does not switch 4001 on. The switch is only ever set here, not cleared.
  if (x != 0.0) c->SetInt32(4001, 1);
  c->SetFloat(4002, x);
}

}  // namespace Lumatrace
