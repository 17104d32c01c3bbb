// The host's procedural shader kinds (Fresnel, noise, tiles, bricks,
// pavement, the background noise) as ZMD procedural shaders. Each pattern
// exists for several families: families 1 to 3 keep colours as three
// integer fields, the bump family keeps greys as reals, so the same shader
// parameter comes from different fields; any other family (a glow source of
// another texture) gets fixed defaults.
#include <cmath>

#include "TXStringArray.h"
#include "materials/Materials.h"
#include "materials/ShaderConversion.h"
#include "tessera/BaseContainer.h"
#include "tessera/BaseList2D.h"
#include "tessera/Gradient.h"
#include "tessera/Material.h"
#include "Paths.h"

namespace Lumatrace {

namespace {

constexpr int32_t kWoodShaderType = 5823;
constexpr int32_t kMarbleShaderType = 5830;
constexpr int32_t kNoiseShaderType = 1011116;
constexpr int32_t kTilesShaderType = 1011102;
constexpr int32_t kBrickShaderType = 5804;
constexpr int32_t kPavementShaderType = 1024945;

using Colour = Zentrik::ZentrikHostColor;

// Says which field numbering a record follows; kDefaults means that its fields are not read at
// all.
enum class Layout { kColours, kGreys, kDefaults };

// Families 1, 2 and 3 give kColours and 4 gives kGreys; 0, 5 or a negative number gives kDefaults.
Layout LayoutOf(int32_t family) {
  if (family >= 1 && family <= 3) return Layout::kColours;
  return family == 4 ? Layout::kGreys : Layout::kDefaults;
}

Colour Black() { return {0, 0, 0}; }

// A colour of the record's layout: colour fields from `colourField` for
// families 1 to 3, a grey real for the bump family, else the default.
Colour ColourOf(KDObjectHandle record, Layout layout, int16_t colourField, int16_t greyField, const Colour& fallback) {
  // A colour takes three consecutive fields and a grey takes one, which is why the two numberings
  // drift apart: after two colours from 5 the next free field is 11, after two greys it is 7.
  switch (layout) {
    case Layout::kColours: {
      Colour c;
      GetRecordColor(c, record, colourField);
      return c;
    }
    case Layout::kGreys: return GreyOfReal(GetRecordReal(record, greyField));
    default: return fallback;
  }
}

// Callers pass both field numbers and the layout picks one. With kDefaults the record is not
// touched, so the fallback alone decides the value. IntOf and BoolOf work the same way.
double RealOf(KDObjectHandle record, Layout layout, int16_t colourField, int16_t greyField, double fallback) {
  switch (layout) {
    case Layout::kColours: return GetRecordReal(record, colourField);
    case Layout::kGreys: return GetRecordReal(record, greyField);
    default: return fallback;
  }
}

int32_t IntOf(KDObjectHandle record, Layout layout, int16_t colourField, int16_t greyField, int32_t fallback) {
  switch (layout) {
    case Layout::kColours: return GetRecordInt(record, colourField);
    case Layout::kGreys: return GetRecordInt(record, greyField);
    default: return fallback;
  }
}

bool BoolOf(KDObjectHandle record, Layout layout, int16_t colourField, int16_t greyField, bool fallback) {
  switch (layout) {
    case Layout::kColours: return GetRecordBool(record, colourField);
    case Layout::kGreys: return GetRecordBool(record, greyField);
    default: return fallback;
  }
}

// Whether the bump target goes to the displacement link: enabled and a
// height that is not 0.
bool TakesDisplacement(KDObjectHandle record, int32_t code, bool enabled, int16_t heightField) {
  // The height is read only for code 4 with displacement enabled, since the field number has this
  // meaning only in a bump record.
  return code == 4 && enabled && GetRecordDimension(record, heightField) != 0.0;
}

// Displacement replaces the link that the code would give, so the shader sits in 8009 or in the
// code's own link, not in both.
int32_t LinkFor(int32_t code, bool displacement) { return displacement ? 8009 : LinkOfCode(code); }

// The gradients of all the patterns here pass through this call, so its last argument applies to
// every one of them.
void Gradient(Tessera::BaseList2D* shader, int32_t id, const Colour& a, const Colour& b) {
  SetTwoColorGradient(shader, id, a, b, 2);
}

// The common start of a pattern: the record's layout, whether the bump
// target displaces (its height field), and the new shader in the link.
struct Pattern {
  // The converters unpack these members by position with structured bindings, so their order
  // matters.
  Layout layout;
  bool displacement;
  Tessera::BaseList2D* shader;
};
Pattern StartPattern(Tessera::Material* m, KDObjectHandle record, int32_t family, int32_t code, bool enabled,
                     int16_t heightField, int32_t type) {
  // Settled before the shader is made, because it selects the link the shader is created in. The
  // shader in the result may be null, and callers must test it.
  const bool displacement = TakesDisplacement(record, code, enabled, heightField);
  return {LayoutOf(family), displacement, Tessera::BaseList2D::CreateLinkedElement(m, LinkFor(code, displacement), type)};
}

}  // namespace

// Reads its two colours from fields 4 and 7 whatever the family, without going through a Layout,
// and does not take part in displacement.
void ConvertFresnelShader(Tessera::Material* m, KDObjectHandle record, int32_t family, int32_t code) {
  if (!m) return;
  Tessera::BaseList2D* shader = Tessera::BaseList2D::CreateLinkedElement(m, LinkOfCode(code), kFresnelShaderType);
  if (!shader) return;
  Colour a, b;
  GetRecordColor(a, record, 4);
  GetRecordColor(b, record, 7);
  Gradient(shader, 1003, a, b);
  FamilyCompletion fields;
  // The two colours fill fields 4 to 9, so 10 is the first one after them.
  fields.second = 10;
  CompleteFamily(m, record, family, code, shader, fields, false, -1);
}

void ConvertNoiseShader(Tessera::Material* m, KDObjectHandle record, int32_t family, int32_t code,
                        bool displacementEnabled, int16_t displacementOption) {
  if (!m) return;
  // Field 17 must stay equal to fields.height below: one decides whether to displace, the other
  // tells CompleteFamily where the height is. The other patterns repeat their height field in the
  // same way.
  const bool displacement = TakesDisplacement(record, code, displacementEnabled, 17);
  const Layout layout = LayoutOf(family);
  // The kind is in field 4 in both layouts, so it is read directly, even for a family that
  // otherwise gets defaults.
  const int32_t type = GetRecordInt(record, 4);
  const int32_t shaderType = type == 100 ? kWoodShaderType : type == 101 ? kMarbleShaderType : kNoiseShaderType;
  Tessera::BaseList2D* shader = Tessera::BaseList2D::CreateLinkedElement(m, LinkFor(code, displacement), shaderType);
  if (shader) {
    Tessera::BaseContainer* c = shader->GetDataContainer();
    Colour one = ColourOf(record, layout, 5, 5, Black()), two = ColourOf(record, layout, 8, 6, WhiteColor());
    // As alpha the pattern's light parts let through what the colours hide.
    if (code == 9 && layout == Layout::kColours) one = Inverted(one), two = Inverted(two);
    // Wood and marble take the reciprocal of axis scale times overall scale: an overall 2 with an
    // axis value of 4 gives 1 / 8 = 0.125. The noise branch instead stores the axis values as they
    // are and multiplies the overall scale by 5.
    if (shaderType != kNoiseShaderType) {
      const double s = RealOf(record, layout, 12, 8, 1.0);
      const Tessera::Vector scale(1.0 / (RealOf(record, layout, 13, 9, 1.0) * s),
                                  1.0 / (RealOf(record, layout, 14, 10, 1.0) * s),
                                  1.0 / (RealOf(record, layout, 15, 11, 1.0) * s));
      const double v = double(float(IntOf(record, layout, 18, 14, 1)));
      if (shaderType == kWoodShaderType) {
        c->SetInt32(10001, 1);
        c->SetVector(10101, scale);
        c->SetFloat(1003, v);
        c->SetInt32(1004, 0);
        Gradient(shader, 1005, one, two);
      } else {
        c->SetVector(1002, scale);
        c->SetFloat(1003, v);
        Gradient(shader, 1006, one, two);
      }
    } else {
      // The record's kind is shifted into the shader's numbering, so kind 20 becomes 2021, the
      // value ConvertBackgroundNoise writes directly.
      c->SetInt32(1001, type + 2001);
      c->SetVector(1009, HostColorToVector(one));
      c->SetVector(1010, HostColorToVector(two));
      c->SetInt32(1022, BoolOf(record, layout, 11, 7, true) ? 2100 : 2099);
      c->SetFloat(1002, 5.0 * RealOf(record, layout, 12, 8, 1.0));
      c->SetVector(1003, Tessera::Vector(RealOf(record, layout, 13, 9, 1.0), RealOf(record, layout, 14, 10, 1.0),
                                         RealOf(record, layout, 15, 11, 1.0)));
      c->SetFloat(1013, RealOf(record, layout, 16, 12, 0.0));
      c->SetFloat(1014, RealOf(record, layout, 17, 13, 1.0));
      c->SetInt32(1007, IntOf(record, layout, 18, 14, 5));
      c->SetInt32(1012, IntOf(record, layout, 19, 15, 0));
    }
  }
  // Without its shader the noise still completes its family and channel.
  FamilyCompletion fields;
  // In the grey layout the pattern's own fields end at 15 and strength, height and mode follow as
  // 16 to 18. In the colour layout those same numbers hold pattern values, and the pattern ends at
  // 19, with 20 next.
  fields.second = 20, fields.transparency = 20, fields.strength = 16, fields.height = 17, fields.mode = 18;
  CompleteFamily(m, record, family, code, shader, fields, displacement, displacementOption);
}

// Unlike the noise, this returns without calling CompleteFamily when the shader cannot be made, so
// the family's remaining settings are then not applied. Bricks and pavement do the same.
void ConvertTilesShader(Tessera::Material* m, KDObjectHandle record, int32_t family, int32_t code,
                        bool displacementEnabled, int16_t displacementOption) {
  if (!m) return;
  // The bindings are const, but only the pointer is fixed; the shader it leads to can still be
  // changed.
  const auto [layout, displacement, shader] =
      StartPattern(m, record, family, code, displacementEnabled, 18, kTilesShaderType);
  if (!shader) return;
  Tessera::BaseContainer* c = shader->GetDataContainer();
  // The pattern number is stored with 2000 added: 3 becomes 2003, and a family with defaults gets
  // 2000.
  c->SetInt32(1005, IntOf(record, layout, 4, 4, 0) + 2000);
  Colour colours[4] = {ColourOf(record, layout, 5, 5, Black()), ColourOf(record, layout, 8, 6, WhiteColor()),
                       ColourOf(record, layout, 11, 7, WhiteColor()), ColourOf(record, layout, 14, 8, WhiteColor())};
  // The four colours go to the consecutive ids 1001 to 1004. For code 9 they are inverted, as in
  // the noise, but only when they come from colour fields; greys and defaults stay as they are.
  for (int i = 0; i < 4; ++i) {
    if (code == 9 && layout == Layout::kColours) colours[i] = Inverted(colours[i]);
    c->SetVector(1001 + i, HostColorToVector(colours[i]));
  }
  c->SetInt32(1009, BoolOf(record, layout, 17, 9, false) ? 1 : 0);
  c->SetFloat(1006, RealOf(record, layout, 18, 10, 0.05));
  c->SetFloat(1007, RealOf(record, layout, 19, 11, 0.3));
  c->SetInt32(1008, BoolOf(record, layout, 20, 12, true) ? 1 : 0);
  c->SetInt32(1010, BoolOf(record, layout, 21, 13, true) ? 2100 : 2101);
  // The same factor of 5 as for the noise scale, so a stored 1 becomes 5.
  c->SetFloat(1011, 5.0 * RealOf(record, layout, 22, 14, 1.0));
  c->SetFloat(1012, RealOf(record, layout, 23, 15, 1.0));
  c->SetFloat(1013, RealOf(record, layout, 24, 16, 1.0));
  FamilyCompletion fields;
  // Colour fields end at 24 and grey ones at 16, so 25 follows the first layout and 17 to 19 the
  // second.
  fields.second = 25, fields.transparency = 25, fields.strength = 17, fields.height = 18, fields.mode = 19;
  CompleteFamily(m, record, family, code, shader, fields, displacement, displacementOption);
}

// Besides its colours and sizes, this pattern can carry up to three bitmap shaders, whose files
// come from imagePaths and not from the record.
void ConvertBricksShader(Tessera::Material* m, KDObjectHandle record, int32_t family, int32_t code,
                         bool displacementEnabled, int16_t displacementOption, const TXStringArray* imagePaths) {
  if (!m) return;
  const auto [layout, displacement, shader] =
      StartPattern(m, record, family, code, displacementEnabled, 22, kBrickShaderType);
  if (!shader) return;
  Tessera::BaseContainer* c = shader->GetDataContainer();
  // The same fields for every layout up to 11.
  c->SetFloat(10001, RealOf(record, layout, 4, 4, 1.0));
  c->SetFloat(10002, RealOf(record, layout, 5, 5, 100.0));
  c->SetFloat(10003, RealOf(record, layout, 6, 6, 50.0));
  c->SetFloat(10004, RealOf(record, layout, 7, 7, 0.5));
  c->SetInt32(10006, IntOf(record, layout, 8, 8, 0));
  c->SetFloat(10007, RealOf(record, layout, 9, 9, 0.5));
  c->SetFloat(10011, RealOf(record, layout, 10, 10, 0.04));
  c->SetFloat(10014, RealOf(record, layout, 11, 11, 0.3));
  // From here the layouts part: each gradient takes six fields in the colour layout, 12 to 17 for
  // the first, but only two in the grey one, 12 and 13.
  Gradient(shader, 10021, ColourOf(record, layout, 12, 12, Black()), ColourOf(record, layout, 15, 13, WhiteColor()));
  Gradient(shader, 10022, ColourOf(record, layout, 18, 14, Black()), ColourOf(record, layout, 21, 15, WhiteColor()));
  Gradient(shader, 10023, ColourOf(record, layout, 24, 16, Black()), ColourOf(record, layout, 27, 17, WhiteColor()));
  c->SetFloat(10027, RealOf(record, layout, 30, 18, 0.25));
  c->SetInt32(10030, IntOf(record, layout, 31, 19, 0));
  c->SetInt32(10031, IntOf(record, layout, 32, 20, 0));
  // These five values are fixed and do not depend on the record or its family.
  c->SetInt32(10005, 0);
  c->SetFloat(10012, 0.01);
  c->SetInt32(10013, 4);
  c->SetInt32(10041, 0);
  c->SetFloat(10024, 0.2);
  // Up to three pictures, their files from the request's paths of the target.
  if (code >= 1 && code <= 4) {
    // The first weight field, indexed by family; entry 0 only fills the place, because families
    // outside 1 to 4 use 0.5 below. Family 3 with the third picture reads 39 + 2 = 41.
    static constexpr int16_t kFirstWeight[5] = {0, 33, 34, 39, 25};
    struct Picture {
      int16_t property;
      int32_t link, weight, other;
    };
    // Each row holds the record property that marks a picture, then the shader ids for its link
    // and weight and for one more switch. A 0 in the last place means there is no such switch.
    static constexpr Picture kPictures[3] = {{553, 10061, 10064, 10067}, {554, 10081, 10083, 0},
                                             {555, 10071, 10074, 10077}};
    for (int i = 0; i < 3; ++i) {
      if (!RecordImage(record, kPictures[i].property)) continue;
      // The paths lie in groups of three per code, so code 2 with the second picture uses (2 - 1)
      // * 3 + 1 = 4. A picture absent from the record keeps its place, so the later ones do not
      // shift. With no array or a short one, the path stays empty and the bitmap shader is still
      // made.
      const size_t index = size_t(code - 1) * 3 + size_t(i);
      TXString path;
      if (imagePaths && index < imagePaths->GetSize()) path = imagePaths->GetAt(index);
      Tessera::BaseShader* bitmap = Tessera::AllocShaderByType(Tessera::ShaderIds::kTypeBitmapShader);
      if (!bitmap) continue;
      Tessera::String name;
      bitmap->SetFileName(ToTesseraString(name, path));
      // The bitmap joins the material's shaders before the brick shader links to it, so the link
      // refers to an element the material already holds.
      m->AppendShader(bitmap);
      c->SetLink(kPictures[i].link, bitmap);
      const double w = family >= 1 && family <= 4 ? GetRecordReal(record, int16_t(kFirstWeight[family] + i)) : 0.5;
      c->SetFloat(kPictures[i].weight, double(float(w)));
      if (kPictures[i].other) c->SetInt32(kPictures[i].other, 1);
    }
  }
  FamilyCompletion fields;
  // This is the one pattern that sets negateStrength. Its grey fields end at 20, with strength,
  // height and mode at 21 to 23; the picture weights of family 4 start after them, at 25.
  fields.second = 33, fields.transparency = 33, fields.strength = 21, fields.height = 22, fields.mode = 23;
  fields.negateStrength = true;
  CompleteFamily(m, record, family, code, shader, fields, displacement, displacementOption);
}

// Works like the tiles, with reals and three gradients; code 9 gets no inversion here, only
// displacement does.
void ConvertPavementShader(Tessera::Material* m, KDObjectHandle record, int32_t family, int32_t code,
                           bool displacementEnabled, int16_t displacementOption) {
  if (!m) return;
  const auto [layout, displacement, shader] =
      StartPattern(m, record, family, code, displacementEnabled, 19, kPavementShaderType);
  if (!shader) return;
  Tessera::BaseContainer* c = shader->GetDataContainer();
  c->SetFloat(10001, RealOf(record, layout, 4, 4, 1.0));
  c->SetFloat(10011, RealOf(record, layout, 5, 5, 0.08));
  c->SetFloat(10012, RealOf(record, layout, 6, 6, 0.05));
  c->SetFloat(10028, RealOf(record, layout, 13, 9, 1.0));
  c->SetFloat(10029, RealOf(record, layout, 14, 10, 1.0));
  c->SetFloat(10026, RealOf(record, layout, 21, 13, 0.3));
  c->SetFloat(10023, RealOf(record, layout, 28, 16, 0.8));
  c->SetFloat(10024, RealOf(record, layout, 29, 17, 0.45));
  struct Pair {
    int32_t id;
    int16_t colourA, colourB, greyA, greyB;
  };
  // Each row gives the gradient's id, then its first fields in the colour layout and in the grey
  // layout. For 10022 the colours start at 15 and 18, while the greys are 11 and 12.
  static constexpr Pair kGradients[3] = {{10021, 7, 10, 7, 8}, {10022, 15, 18, 11, 12}, {10025, 22, 25, 14, 15}};
  for (const Pair& g : kGradients) {
    Colour a = ColourOf(record, layout, g.colourA, g.greyA, Black()), b = ColourOf(record, layout, g.colourB, g.greyB,
                                                                                   WhiteColor());
    // As displacement the pattern's heights run the other way.
    if (displacement) a = Inverted(a), b = Inverted(b);
    Gradient(shader, g.id, a, b);
  }
  FamilyCompletion fields;
  // Colour fields end at 29 and grey ones at 17, hence 30 for the first layout and 18 to 20 for
  // the second.
  fields.second = 30, fields.transparency = 30, fields.strength = 18, fields.height = 19, fields.mode = 20;
  CompleteFamily(m, record, family, code, shader, fields, displacement, displacementOption);
}

// Stands apart from the other converters: it takes no family or code, reads the record by one
// fixed numbering and writes to link 8000. It does not call CompleteFamily, so it switches on
// channel 0 itself.
void ConvertBackgroundNoise(Tessera::Material* m, KDObjectHandle record, bool background) {
  if (!m) return;
  Tessera::BaseList2D* shader = Tessera::BaseList2D::CreateLinkedElement(m, 8000, kNoiseShaderType);
  if (!shader) return;
  Tessera::BaseContainer* c = shader->GetDataContainer();
  c->SetInt32(1001, 2021);
  c->SetFloat(1013, 0.4);
  const double scale = double(float(GetRecordReal(record, 4)));
  c->SetInt32(1022, background ? 2101 : 2099);
  // A background uses a hundredth of the stored scale: 150 becomes 1.5, while elsewhere it stays
  // 150.
  c->SetFloat(1002, background ? scale * 0.01 : scale);
  Colour one, two;
  GetRecordColor(one, record, 5);
  GetRecordColor(two, record, 8);
  c->SetVector(1009, HostColorToVector(one));
  c->SetVector(1010, HostColorToVector(two));
  c->SetInt32(1007, GetRecordInt(record, 11));
  // Reached only when the shader exists; if it could not be made, the channel keeps its state.
  m->SetChannelState(0, true);
}

}  // namespace Lumatrace
