// Host shader records into the channels of a ZMD standard material: the
// typed record readers, the dispatch by family and kind, the plain colour,
// mirror, plastic and background converters, and the two gradient builders.
#pragma once

#include <cstdint>
#include <optional>

#include "IZentrikRender.h"
#include "YDTypes.h"
#include "tessera/Math.h"

class TXString;
class TXStringArray;
namespace Tessera {
class BaseMaterial;
class GradientData;
class Material;
}  // namespace Tessera

namespace Lumatrace {

// While a texture is converted, its use-images flag; absent otherwise. At 0,
// record colours read as white.
extern std::optional<uint8_t> gConversionImageFlag;

bool GetShaderFamilyAndKind(KDObjectHandle record, int32_t& family, int32_t& kind);
int32_t GetRecordInt(KDObjectHandle record, int16_t field);
double GetRecordReal(KDObjectHandle record, int16_t field);
double GetRecordDimension(KDObjectHandle record, int16_t field);
bool GetRecordBool(KDObjectHandle record, int16_t field);
// Three integer fields from `field` on, each 8-bit value c stored as c * 257.
void GetRecordColor(Zentrik::ZentrikHostColor& out, KDObjectHandle record, int16_t field);

void EnableChannelForKind(Tessera::Material* material, int32_t code);
void SetMaterialColor(Tessera::BaseMaterial* material, const Zentrik::ZentrikHostColor& color);
void ConvertPlainColor(Tessera::Material* material, KDObjectHandle record, int32_t code);
void AddMirrorLayer(Tessera::Material* material, double strength, double b, const Zentrik::ZentrikHostColor& color,
                    Tessera::BaseList2D* shader);
void AddSpecularLayer(Tessera::Material* material, double strength, const Zentrik::ZentrikHostColor& color, double b,
                      int32_t mode);
bool SetupDisplacement(Tessera::Material* material, int32_t projection, double height, int32_t mode);
Tessera::GradientData* MakeTwoColorGradient(const Zentrik::ZentrikHostColor& a, const Zentrik::ZentrikHostColor& b,
                                           int32_t interpolation);
void MakeBackgroundGradient(Tessera::BaseMaterial* material, const Zentrik::ZentrikHostColor& a,
                            const Zentrik::ZentrikHostColor& b, const Zentrik::ZentrikHostColor& c,
                            const Zentrik::ZentrikHostColor& d);

int32_t ConvertShaderRecord(Tessera::BaseMaterial* material, Tessera::BaseMaterial* grass, KDObjectHandle record,
                            const Zentrik::ZentrikHostColor& objectColor, const TXString* imageContext,
                            const TXStringArray* imagePaths, bool backlit, bool alpha, bool bitmap,
                            bool displacementEnabled, int16_t displacementOption, bool background, bool grassDensity);

}  // namespace Lumatrace
