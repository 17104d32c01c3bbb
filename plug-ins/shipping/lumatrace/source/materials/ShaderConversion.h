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
class BaseList2D;
class BaseMaterial;
class BaseObject;
class BaseTag;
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

// Shader types made by more than one converter.
inline constexpr int32_t kFresnelShaderType = 1011103;
inline constexpr int32_t kHighlightShaderType = 1011105;

// Shared by the converters of every family.
// Link parameter of a target channel code.
int32_t LinkOfCode(int32_t code);
// The gradient stored as custom data in a shader parameter, then freed.
void StoreGradient(Tessera::BaseList2D* shader, int32_t id, Tessera::GradientData* gradient);
// A two-colour gradient from a to b stored in the element's parameter (the
// parameter keeps a copy); nothing is stored without an element.
void SetTwoColorGradient(Tessera::BaseList2D* element, int32_t id, const Zentrik::ZentrikHostColor& a,
                         const Zentrik::ZentrikHostColor& b, int32_t interpolation);
Zentrik::ZentrikHostColor WhiteColor();
// A grey stored as a real from 0 to 1: trunc(value * 255) AND 255 in each component.
Zentrik::ZentrikHostColor GreyOfReal(double value);
// Each 8-bit component c as 255 - c.
Zentrik::ZentrikHostColor Inverted(const Zentrik::ZentrikHostColor& c);
// The image a record property refers to (an object reference), or null.
KDObjectHandle RecordImage(KDObjectHandle record, int16_t property);
// The bump offset the host keeps in the record's 'bfsp' data, 0 without one.
double BumpOffset(KDObjectHandle record);

// The record fields behind the steps that end a converter when the record's
// family is the target: the mirror layer (reflectivity), the four values
// from `transparency` on (two reals, a colour, a dimension three fields
// later), or the bump strength, height and mode. A zero field skips a step.
struct FamilyCompletion {
  int16_t second = 0;          // family 2: the layer's second value
  int16_t mirrorStrength = 0;  // family 2: strength field, else 1.0
  int16_t transparency = 0;    // family 3: first of the four values
  int16_t strength = 0, height = 0, mode = 0;  // family 4
  bool negateStrength = false;
};
// The family's completion, then the target's channel unless displacement
// took the shader; answers whether displacement did.
bool CompleteFamily(Tessera::Material* m, KDObjectHandle record, int32_t family, int32_t code,
                    Tessera::BaseList2D* shader, const FamilyCompletion& fields, bool displacement,
                    int16_t displacementOption);

// The procedural kinds: one shader in the target's link, filled from the
// record's fields for its family's layout.
void ConvertFresnelShader(Tessera::Material* m, KDObjectHandle record, int32_t family, int32_t code);
void ConvertNoiseShader(Tessera::Material* m, KDObjectHandle record, int32_t family, int32_t code,
                        bool displacementEnabled, int16_t displacementOption);
void ConvertTilesShader(Tessera::Material* m, KDObjectHandle record, int32_t family, int32_t code,
                        bool displacementEnabled, int16_t displacementOption);
void ConvertBricksShader(Tessera::Material* m, KDObjectHandle record, int32_t family, int32_t code,
                         bool displacementEnabled, int16_t displacementOption, const TXStringArray* imagePaths);
void ConvertPavementShader(Tessera::Material* m, KDObjectHandle record, int32_t family, int32_t code,
                           bool displacementEnabled, int16_t displacementOption);
void ConvertBackgroundNoise(Tessera::Material* m, KDObjectHandle record, bool background);

// Image-bearing records: a bitmap shader naming the file the host wrote for
// the record's image, or null (nothing written) without an image.
Tessera::BaseList2D* ConvertImageShader(Tessera::Material* m, KDObjectHandle record, int32_t family, int32_t code,
                                        int32_t hostKind, const Zentrik::ZentrikHostColor& objectColor,
                                        const TXString* imageContext, bool bitmapOption, bool displacementEnabled,
                                        int16_t displacementOption);
void ConvertGrassShader(Tessera::Material* m, Tessera::BaseMaterial* grass, KDObjectHandle record,
                        const TXStringArray* imagePaths, bool grassDensity);
// A texture tag putting the material on the object: projection, the host
// matrix as offset, axis lengths times the scale and rotation, and the
// host's two integers, real and flag; null when no tag could be made.
Tessera::BaseTag* ApplyMaterialTag(Tessera::BaseObject* object, Tessera::BaseList2D* material, int32_t projection,
                                   double scale, const Zentrik::ZentrikHostMatrix& hostMatrix, int32_t first,
                                   int32_t second, float value, bool flag);
// The material's colour channel as a shader of its own in its shader list:
// a copy of the colour link's shader, else a colour shader of 2100 and 2101.
Tessera::BaseList2D* GetColorChannelShader(Tessera::Material* m);

// The kinds rebuilt from channels, reflectance layers and fixed constants.
void ConvertAnisotropicShader(Tessera::Material* m, KDObjectHandle record);
void ConvertMeasuredReflectance(Tessera::Material* m, KDObjectHandle record);
void ConvertLayeredReflectance(Tessera::Material* m, KDObjectHandle record);
void ConvertBacklitShader(Tessera::Material* m, KDObjectHandle record, bool backlit);
void ConvertGlowShader(Tessera::Material* m, KDObjectHandle record, const Zentrik::ZentrikHostColor& objectColor,
                       const TXString* imageContext, bool bitmapOption);
void ConvertGlassShader(Tessera::Material* m, KDObjectHandle record);
void ConvertAlphaKind20(Tessera::Material* m, KDObjectHandle record);

int32_t ConvertShaderRecord(Tessera::BaseMaterial* material, Tessera::BaseMaterial* grass, KDObjectHandle record,
                            const Zentrik::ZentrikHostColor& objectColor, const TXString* imageContext,
                            const TXStringArray* imagePaths, bool backlit, bool alpha, bool bitmap,
                            bool displacementEnabled, int16_t displacementOption, bool background, bool grassDensity);

}  // namespace Lumatrace
