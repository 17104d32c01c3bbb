// A host texture's shader records: walked in list order, the last record of
// each family and class (legacy or current) counting, and converted into a
// material by the family switches and the use-images flag.
#include <array>

#include "ISDK.h"
#include "ModuleLink.h"
#include "TaggedValueRecord.h"
#include "materials/Materials.h"
#include "materials/ShaderConversion.h"
#include "materials/ShaderUpgrade.h"

namespace Lumatrace {

namespace {

constexpr int16_t kRecordType = 48;
constexpr int16_t kTextureType = 97;
constexpr int16_t kBackgroundType = 115;
constexpr int16_t kSketchStyleType = 106;
constexpr int32_t kGrassKind = 47, kGlowKind = 38;

// First current kind of families 1 to 4 of a texture.
constexpr std::array<int32_t, 5> kCurrentFrom = {0, 40, 30, 10, 41};

struct FamilyRecords {
  KDObjectHandle legacy = nullptr, current = nullptr;
};

struct TextureRecords {
  std::array<FamilyRecords, 5> family;  // 1 to 4
  bool grassSeen = false, glowSeen = false;
};

TextureRecords WalkRecords(KDObjectHandle texture) {
  TextureRecords out;
  for (KDObjectHandle r = gSDK->FindAuxObjectOfType(texture, kRecordType); r;
       r = gSDK->FindAuxObjectOfTypeFrom(gSDK->GetNextObject(r), kRecordType)) {
    int32_t family = 0, kind = 0;
    if (!GetShaderFamilyAndKind(r, family, kind) || family < 1 || family > 4) continue;
    if (family == 1 && kind == kGrassKind) out.grassSeen = true;
    if (family == 2 && kind == kGlowKind) out.glowSeen = true;
    (kind >= kCurrentFrom[size_t(family)] ? out.family[size_t(family)].current : out.family[size_t(family)].legacy) = r;
  }
  return out;
}

// The last legacy and current record of one family of any host object type.
FamilyRecords WalkFamily(KDObjectHandle object, int32_t wanted, int32_t currentFrom) {
  FamilyRecords out;
  for (KDObjectHandle r = gSDK->FindAuxObjectOfType(object, kRecordType); r;
       r = gSDK->FindAuxObjectOfTypeFrom(gSDK->GetNextObject(r), kRecordType)) {
    int32_t family = 0, kind = 0;
    if (!GetShaderFamilyAndKind(r, family, kind) || family != wanted) continue;
    (kind >= currentFrom ? out.current : out.legacy) = r;
  }
  return out;
}

// A legacy record gives way to its upgrade, or to the current record the
// family has already.
void UpgradeFamily(KDObjectHandle object, const FamilyRecords& records, bool withUndo) {
  if (!records.legacy) return;
  if (!records.current) UpgradeShaderRecord(object, records.legacy);
  gSDK->DeleteObject(records.legacy, withUndo);
}

// A switch-off property: true only for a boolean answer with a non-zero byte.
bool SwitchedOff(KDObjectHandle texture, int16_t property, TaggedValueRecord& value) {
  if (!gSDK->GetObjectProperty(texture, property, &value)) return false;
  return value.type == 0 && value.value[0] != 0;
}

}  // namespace

int32_t CZentrikMaterials::ConvertHostTexture(Tessera::BaseMaterial* material, Tessera::BaseMaterial* grass,
                                              KDObjectHandle object, const Zentrik::ZentrikHostColor* objectColor,
                                              const TXString* imageContext, const TXStringArray* imagePaths,
                                              bool backlit, bool alpha, bool bitmap, bool background,
                                              bool displacementEnabled, int16_t displacementOption, bool useImages,
                                              bool grassDensity) {
  if (!material || !object || !gSDK) return 0;
  try {
    // The cell holds the use-images flag while the records are converted.
    gConversionImageFlag = uint8_t(useImages ? 1 : 0);
    // The object colour is read by every conversion below: without one the
    // colour is black rather than read through a null pointer.
    const Zentrik::ZentrikHostColor colour = objectColor ? *objectColor : Zentrik::ZentrikHostColor{};
    auto convert = [&](Tessera::BaseMaterial* g, KDObjectHandle record, bool displacement, int16_t option,
                       bool bg, bool density) {
      ConvertShaderRecord(material, g, record, colour, imageContext, imagePaths, backlit, alpha, bitmap,
                          displacement, option, bg, density);
    };
    const int16_t type = gSDK->GetObjectType(object);
    if (type == kTextureType) {
      const TextureRecords records = WalkRecords(object);
      TaggedValueRecord value;
      value.type = 7;
      const bool offColour = SwitchedOff(object, 1450, value), offReflect = SwitchedOff(object, 1451, value),
                 offTransparency = SwitchedOff(object, 1452, value), offBump = SwitchedOff(object, 1453, value);
      if (!offColour) {
        KDObjectHandle c = records.family[1].current;
        // The grass kind needs the grass material, and only it does.
        if (((useImages && c) || records.grassSeen) && records.grassSeen == (grass != nullptr))
          convert(grass, c, false, -1, false, grassDensity);
        else
          SetMaterialColor(material, colour);
      }
      if (!offReflect && records.family[2].current && (useImages || !records.glowSeen))
        convert(nullptr, records.family[2].current, false, -1, false, grassDensity);
      if (!offTransparency && records.family[3].current)
        convert(nullptr, records.family[3].current, false, -1, false, grassDensity);
      if (!offBump && records.family[4].current)
        convert(nullptr, records.family[4].current, displacementEnabled, displacementOption, false, grassDensity);
    } else if (type == kBackgroundType) {
      if (KDObjectHandle r = gSDK->GetShaderRecord(object, 5)) {
        ConvertShaderRecord(material, nullptr, r, colour, imageContext, imagePaths, backlit, false, bitmap, false, -1,
                            background, true);
      }
    }
    gConversionImageFlag.reset();
    return 0;
  } catch (...) {
    return 113;
  }
}

int32_t CZentrikMaterials::UpgradeTextureShaders(KDObjectHandle object) {
  if (!object || !gSDK) return 0;
  try {
    const int16_t type = gSDK->GetObjectType(object);
    if (type == kTextureType) {
      const TextureRecords records = WalkRecords(object);
      UpgradeFamily(object, records.family[1], false);
      UpgradeFamily(object, records.family[2], false);
      // A glass reflectivity has made a transparency record meanwhile.
      UpgradeFamily(object, WalkRecords(object).family[3], false);
      UpgradeFamily(object, records.family[4], true);
    } else if (type == kSketchStyleType) {
      UpgradeFamily(object, WalkFamily(object, 7, 13), true);
    } else if (type == kBackgroundType) {
      UpgradeFamily(object, WalkFamily(object, 6, 5), true);
    }
    return 0;
  } catch (...) {
    return 113;
  }
}

int32_t CZentrikMaterials::DowngradeTextureShaders(KDObjectHandle object) {
  if (!object || !gSDK) return 0;
  try {
    if (gSDK->GetObjectType(object) != kTextureType) return 0;
    const TextureRecords records = WalkRecords(object);
    for (int family = 1; family <= 4; ++family) {
      const FamilyRecords& r = records.family[size_t(family)];
      if (!r.current) continue;
      if (!r.legacy) DowngradeShaderRecord(object, r.current);
      gSDK->DeleteObject(r.current, true);
    }
    return 0;
  } catch (...) {
    return 113;
  }
}

}  // namespace Lumatrace
