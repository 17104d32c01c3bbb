// Image-bearing shader records as bitmap shaders naming the image files the
// host writes for them, the grass colour kind with its grass material, and
// a material's colour channel reproduced as a shader of its own.
#include <algorithm>
#include <cmath>

#include "ISDK.h"
#include "ModuleLink.h"
#include "Paths.h"
#include "TXStringArray.h"
#include "materials/Materials.h"
#include "materials/ShaderConversion.h"
#include "tessera/BaseContainer.h"
#include "tessera/BaseList2D.h"
#include "tessera/GeData.h"
#include "tessera/Gradient.h"
#include "tessera/Material.h"
#include "tessera/ParamPath.h"
#include "tessera/BaseObject.h"
#include "tessera/TextureTag.h"
#include "scenebuilder/SceneBuilder.h"

namespace Lumatrace {

namespace {

constexpr int32_t kColorShaderType = 5832;
constexpr int16_t kImageProperty = 551, kImagePropertyOld = 550, kGrassImageProperty = 556;

Tessera::String TesseraText(const TXString& text) {
  Tessera::String out;
  ToTesseraString(out, text);
  return out;
}

}  // namespace

// Hangs a bitmap shader for the record's image on the material and sets the values that go with
// the record's family. Without a material or an image it returns null and the material is
// unchanged. The shader may also come back null, so each later use of it is checked.
Tessera::BaseList2D* ConvertImageShader(Tessera::Material* m, KDObjectHandle record, int32_t family, int32_t code,
                                        int32_t hostKind, const Zentrik::ZentrikHostColor& objectColor,
                                        const TXString* imageContext, bool bitmapOption, bool displacementEnabled,
                                        int16_t displacementOption) {
  if (!m) return nullptr;
  KDObjectHandle image = RecordImage(record, kImageProperty);
  // The old property is only asked when the newer one has no image.
  if (!image) image = RecordImage(record, kImagePropertyOld);
  if (!image) return nullptr;
  // Displacement needs code 4, the option and a non-zero dimension in property 6; otherwise the
  // image goes to the code's usual link.
  const bool displacement = code == 4 && displacementEnabled && GetRecordDimension(record, 6) != 0.0;
  const int32_t link = displacement ? 8009 : LinkOfCode(code);
  TXString path;
  // Codes 9 and 10 use the image number of their family: family 1 with code 10 asks for image 1,
  // while family 1 with code 4 asks for image 4.
  const int16_t n = int16_t(code == 9 || code == 10 ? family : code);
  if (gSDK) gSDK->GetShaderImageFilePath(path, imageContext ? *imageContext : TXString(), n, image);
  Tessera::BaseList2D* shader = Tessera::GetOrCreateBitmapShader(m, link, Tessera::FilePath(TesseraText(path)));
  Tessera::BaseContainer* c = m->GetDataContainer();
  // A record whose family differs from the code gives only its image, except under codes 9 and 10,
  // where the family's settings still apply.
  if (family == code || code == 9 || code == 10) {
    switch (family) {
      case 1: {
        // Mode 2 tints with the object's colour and mode 3 with the record's own. Other modes
        // leave the tint white and the colour parameters unset.
        const int32_t mode = GetRecordInt(record, 5);
        Zentrik::ZentrikHostColor tint = WhiteColor();
        bool tinted = false;
        if (mode == 2) {
          tint = objectColor, tinted = true;
        } else if (mode == 3) {
          GetRecordColor(tint, record, 6), tinted = true;
        }
        if (tinted) {
          c->SetVector(2100, HostColorToVector(tint));
          c->SetInt32(2103, 3);
        }
        // A glow glows with the tint too: mode 1 glows white.
        if (code == 10 && (tinted || mode == 1)) {
          c->SetVector(2300, HostColorToVector(tint));
          c->SetInt32(2303, 3);
        }
        if (!GetRecordBool(record, 9) && shader) shader->GetDataContainer()->SetInt32(1002, 0);
        break;
      }
      case 2:
        // The first value is capped at 1, so 1.4 is passed as 1; the second goes through as it is.
        AddMirrorLayer(m, std::min(GetRecordReal(record, 5), 1.0), GetRecordReal(record, 6), WhiteColor(), shader);
        break;
      case 3:
        if (hostKind == 19) {
          if (!GetRecordBool(record, 7) && shader) shader->GetDataContainer()->SetInt32(1002, 0);
          c->SetInt32(1013, 0);
        } else {
          c->SetFloat(1005, GetRecordReal(record, 5));
          c->SetFloat(8020, GetRecordReal(record, 6));
          Zentrik::ZentrikHostColor colour;
          GetRecordColor(colour, record, 7);
          c->SetVector(2405, HostColorToVector(colour));
          c->SetFloat(2406, GetRecordDimension(record, 10));
        }
        break;
      case 4:
        // Other host kinds keep the linked image but get neither displacement nor bump values.
        if (hostKind != 41) break;
        if (displacement) {
          SetupDisplacement(m, displacementOption, GetRecordDimension(record, 6), GetRecordInt(record, 7));
        } else {
          c->SetFloat(1009, GetRecordReal(record, 5));
          c->SetFloat(10110, BumpOffset(record));
          c->SetFloat(10111, 8.0);
        }
        break;
      default:
        break;
    }
  }
  if (bitmapOption && shader) shader->GetDataContainer()->SetInt32(1002, 0);
  // A displaced image hangs at link 8009 instead of the code's own link, so the code's channel is
  // not switched on for it.
  if (!displacement) EnableChannelForKind(m, code);
  return shader;
}

// Fills two materials from one record: the grass material gets the blades' values and gradient,
// while m gets the first colour and, if there is one, the same image.
void ConvertGrassShader(Tessera::Material* m, Tessera::BaseMaterial* grass, KDObjectHandle record,
                        const TXStringArray* imagePaths, bool grassDensity) {
  if (!m || !grass) return;
  Zentrik::ZentrikHostColor a, b;
  GetRecordColor(a, record, 4);
  GetRecordColor(b, record, 7);
  const double f10 = GetRecordReal(record, 10);
  const double d11 = GetRecordDimension(record, 11), d12 = GetRecordDimension(record, 12);
  const int32_t density = GetRecordInt(record, 13);
  const double f14 = GetRecordReal(record, 14), f15 = GetRecordReal(record, 15), f16 = GetRecordReal(record, 16);
  Tessera::BaseContainer* g = grass->GetDataContainer();
  // A missing flag counts as yes; only a flag that is present and zero turns the image off.
  if (RecordImage(record, kGrassImageProperty) && (!gConversionImageFlag || *gConversionImageFlag != 0)) {
    // Entry 12 needs a list of at least 13 paths. With a shorter list or none the path is empty,
    // and the bitmap shaders are still made.
    const TXString path = imagePaths && imagePaths->GetSize() > 12 ? imagePaths->GetAt(12) : TXString();
    const Tessera::String name = TesseraText(path);
    if (Tessera::BaseShader* bitmap = Tessera::AllocShaderByType(Tessera::ShaderIds::kTypeBitmapShader)) {
      bitmap->SetFileName(name);
      grass->AppendShader(bitmap);
      g->SetLink(10009, bitmap);
    }
    // The base material gets a bitmap shader of its own, as the one above was appended to the
    // grass material.
    Tessera::GetOrCreateBitmapShader(m, 8000, Tessera::FilePath(name));
  }
  if (Tessera::GradientData* gradient = MakeTwoColorGradient(a, b, 2)) {
    Tessera::GeData value;
    if (value.InitCustom(Tessera::GradientData::kTypeId, gradient)) g->SetData(10001, value);
    // Freed whether or not InitCustom succeeded.
    Tessera::GradientData::Free(gradient);
  }
  // Narrowed to single precision on the way, so 0.1 is stored as about 0.1000000015.
  g->SetFloat(10006, double(float(f10)));
  g->SetFloat(10005, d11);
  g->SetFloat(10010, d12);
  // Density 50 is one hundredth, every 25 above ten times more.
  g->SetFloat(10002, grassDensity ? 0.01 * double(float(std::pow(10.0, double(density) / 25.0 - 2.0))) : 0.0);
  g->SetFloat(10011, double(float(f14)));
  g->SetFloat(10012, double(float(f15)));
  g->SetFloat(10013, double(float(f16)));
  m->GetDataContainer()->SetVector(2100, HostColorToVector(a));
  m->SetChannelState(0, true);
}

// Places a material on an object with a texture tag whose position, size and rotation come from
// the host's matrix. Returns null without an object or when no tag can be allocated.
Tessera::BaseTag* ApplyMaterialTag(Tessera::BaseObject* object, Tessera::BaseList2D* material, int32_t projection,
                                   double scale, const Zentrik::ZentrikHostMatrix& hostMatrix, int32_t first,
                                   int32_t second, float value, bool flag) {
  if (!object) return nullptr;
  Tessera::BaseTag* tag = Tessera::AllocTag(Tessera::TextureTagIds::kType);
  if (!tag) return nullptr;
  Tessera::BaseContainer* c = tag->GetDataContainer();
  c->SetLink(Tessera::TextureTagIds::kMaterial, material);
  c->SetInt32(Tessera::TextureTagIds::kProjection, projection);
  const Tessera::Matrix m = ConvertHostMatrixToLibrary(hostMatrix);
  c->SetVector(Tessera::TextureTagIds::kPosition, m.off);
  // The size is the length of each axis times the scale: an axis of length 2 at scale 10 gives 20.
  c->SetVector(Tessera::TextureTagIds::kSize, Tessera::Vector(Tessera::Length(m.v1) * scale,
                                                              Tessera::Length(m.v2) * scale,
                                                              Tessera::Length(m.v3) * scale));
  c->SetVector(Tessera::TextureTagIds::kRotation, Tessera::MatrixToAngles(m, 6));
  c->SetInt32(1201, first);
  c->SetInt32(1202, second);
  c->SetFloat(1000, double(value));
  // Written only for a second value above 1: 3 gives -2.
  if (second > 1) c->SetFloat(1001, double(1 - second));
  if (flag) c->SetFloat(1002, -1.0);
  object->InsertTag(tag);
  return tag;
}

// Gives back a new shader that shows what the colour channel shows: a clone of the linked shader,
// or else a colour shader made from the channel's colour and brightness. It is appended to the
// material but linked to no channel here. Failures and exceptions come back as null.
Tessera::BaseList2D* GetColorChannelShader(Tessera::Material* m) {
  if (!m) return nullptr;
  try {
    if (Tessera::BaseList2D* linked = Tessera::GetLinkedShader(m, 8000)) {
      // Cloned so that the channel keeps its own shader and changes to the result do not reach it.
      auto* copy = dynamic_cast<Tessera::BaseList2D*>(linked->GetClone(0, nullptr));
      if (!copy) return nullptr;
      m->AppendShader(copy);
      return copy;
    }
    Tessera::GeData colour, brightness;
    // Both parameters are checked for presence and type before anything is allocated, so a failure
    // here leaves the material without a stray shader.
    if (!m->GetParameter(Tessera::ParamPath(2100), &colour) || colour.GetType() != Tessera::kDataVector ||
        !m->GetParameter(Tessera::ParamPath(2101), &brightness) || brightness.GetType() != Tessera::kDataFloat)
      return nullptr;
    Tessera::BaseShader* shader = Tessera::AllocShaderByType(kColorShaderType);
    if (!shader) return nullptr;
    m->AppendShader(shader);
    shader->GetDataContainer()->SetData(1000, colour);
    shader->GetDataContainer()->SetData(1001, brightness);
    return shader;
  } catch (...) {
    return nullptr;
  }
}

}  // namespace Lumatrace
