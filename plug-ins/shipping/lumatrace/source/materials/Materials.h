// The materials object: standard, grass, self-lit, image and sketch
// materials, their colour shaders and tags, made from host values and
// handed out unattached; and the bounded zlib inflation of material data.
#pragma once

#include <memory>

#include "HostDrawing.h"
#include "IZentrikRender.h"
#include "tessera/Math.h"

namespace Tessera {
class Material;
}  // namespace Tessera

struct CallBackBlock;

namespace Lumatrace {

// The low byte of each component over 255, in single precision.
Tessera::Vector HostColorToVector(const Zentrik::ZentrikHostColor& color);

// The host's image file service, as the preset images name it: the SDK
// declares it as IImageData (the same service id, slot 10 opens a resource,
// slot 7 copies its bytes).
using IHostImageService = IImageData;

// Its reference count and parent come from YCOMImpl: the interface's slot
// 29, ReleaseParent, is YCOMImpl's ReleaseOwner, called by the final release.
class CZentrikMaterials : public YCOMImpl<Zentrik::IZentrikMaterials> {
 public:
  explicit CZentrikMaterials(CallBackBlock* block);
  Tessera::BaseMaterial* CreateMaterial() override;
  Tessera::BaseMaterial* CreateGrassMaterial() override;
  Tessera::BaseMaterial* CreateMaterial1036101() override;
  Tessera::BaseMaterial* CreateColorMaterial(const Zentrik::ZentrikHostColor& color) override;
  Tessera::BaseMaterial* CreateSelfLitMaterial(const Zentrik::ZentrikHostColor& color) override;
  int32_t AddChannel7ColorShader(Tessera::BaseMaterial* material) override;
  Tessera::BaseMaterial* CreateImageMaterial(const TXString& path) override;
  Tessera::BaseMaterial* CreateColoredSketchMaterial(const Zentrik::ZentrikHostColor& color) override;
  int32_t FreeElement(Tessera::BaseList2D* element) override;
  int32_t AddCompositingTag(Tessera::BaseObject* object) override;
  int32_t SetFlags1101And1100(Tessera::BaseList2D* element, bool a, bool b) override;
  int32_t SetFlag1117(Tessera::BaseList2D* element, bool a) override;
  int32_t Uncompress(uint8_t* destination, uint32_t& destinationLength, const uint8_t* source,
                     uint32_t sourceLength) override;
  int32_t LoadImageIntoEngine(int32_t request, const TXString& name, const uint8_t* data, int32_t size) override;
  int32_t ConvertHostTexture(Tessera::BaseMaterial* material, Tessera::BaseMaterial* grass, KDObjectHandle object,
                             const Zentrik::ZentrikHostColor* objectColor, const TXString* imageContext,
                             const TXStringArray* imagePaths, bool backlit, bool alpha, bool bitmap, bool background,
                             bool displacementEnabled, int16_t displacementOption, bool useImages,
                             bool grassDensity) override;
  int32_t AddChannel1MixShader(void* context, Tessera::BaseMaterial* material) override;
  int32_t ApplyMaterial(Tessera::BaseObject* object, Tessera::BaseMaterial* material, Tessera::BaseList2D* link,
                        double size, const Zentrik::ZentrikHostMatrix& matrix, int32_t first, int32_t second,
                        bool projection, bool skip) override;
  Tessera::BaseMaterial* ReadMaterialFromMemory(const uint8_t* data, uint64_t length, bool keepColor,
                                                bool keepReflection, bool keepTransparency, bool keepBump) override;
  int32_t GetPresetImage(int16_t id, const uint8_t*& bytes, int64_t& count) override;
  int32_t CreateImageEnvironment(bool selfLit, Tessera::BaseObject*& sky, Tessera::BaseMaterial*& material,
                                 const TXString& imagePath, float u, float v, float rotationDegrees, bool e,
                                 bool f) override;
  int32_t CreateSky(Tessera::BaseObject*& element, Tessera::BaseDocument** doc, double r24003, double r24008,
                    int32_t cloudPreset, bool useR24008, bool clear27007, bool e, bool f) override;
  int32_t UpdateSky(Tessera::BaseObject* element1, Tessera::BaseObject* element2, Tessera::BaseObject* element3,
                    Tessera::BaseObject* element4, Zentrik::IHostSunInfo* sun) override;
  int32_t CreateBackground(Tessera::BaseDocument* doc, Tessera::BaseObject* parent, KDObjectHandle background,
                           int16_t kind, bool c, bool d, bool e, bool f, bool g, const Zentrik::ZentrikHostColor& colorA,
                           const Zentrik::ZentrikHostColor& colorB, const Zentrik::ZentrikHostColor& colorC,
                           const Zentrik::ZentrikHostColor& colorD) override;

  int32_t UpgradeTextureShaders(KDObjectHandle object) override;
  int32_t DowngradeTextureShaders(KDObjectHandle object) override;
  int32_t ImportZMDTextures() override;

  // The name of the background material (string list 13000, item 1).
  const TXString& NameText() const { return fNameText; }

  static constexpr int64_t kPresetImageCapacity = 1440000;
  static constexpr int16_t kNameStrings = 13000;
  static constexpr int16_t kFirstPreset = 18000, kPresetCount = 8;

 private:
  // One preset: the file's bytes, filled at most once.
  struct PresetImageSlot {
    uint8_t buffer[kPresetImageCapacity];
    bool loaded = false;
    int64_t count = kPresetImageCapacity;
  };
  TXString fNameText;
  // The eight slots inside the object (not per request): the module entry
  // makes the object in one piece on the heap.
  PresetImageSlot fPresets[kPresetCount];
};

// One standard material read from a ZMD stream in memory (one chunk), or
// null when none could be made; also a material whose read failed.
Tessera::Material* MaterialFromStream(const void* data, uint64_t length);

}  // namespace Lumatrace
