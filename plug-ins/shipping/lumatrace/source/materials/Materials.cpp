/*
 * Builds and edits renderer materials and moves their image and stream data. The colour, self-lit
 * and image factories start from CreateMaterial, then write container values and switch channels;
 * the grass and sketch ones allocate by type id instead. The factories catch exceptions and return
 * null, so a caller tests one pointer, and a half-built material goes through FreeElement first.
 * ReadMaterialFromMemory takes its material from MaterialFromStream and then strips the groups the
 * caller does not keep. LoadImageIntoEngine hands an upload to a worker thread but waits for it.
 * The methods here keep nothing in the object between calls except the preset images.
 */
#include "materials/Materials.h"

#include <zlib.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <new>
#include <string>

#include "HostDrawing.h"
#include "HostServices.h"
#include "ModuleLink.h"
#include "Paths.h"
#include "TXResourceString.h"
#include "tessera/BaseContainer.h"
#include "tessera/BaseObject.h"
#include "device/RenderJob.h"
#include "tessera/IpConnection.h"
#include "tessera/Material.h"
#include "tessera/BaseFile.h"
#include "tessera/FilePath.h"
#include "tessera/GeData.h"
#include "tessera/Gradient.h"
#include "tessera/HyperFile.h"
#include "materials/ShaderConversion.h"

namespace Lumatrace {

namespace {

// Null for a null pointer and also for a material of another kind, so the single null test in the
// callers covers both.
Tessera::Material* AsMaterial(Tessera::BaseMaterial* m) { return dynamic_cast<Tessera::Material*>(m); }
constexpr int32_t kGrassTagType = 1028463;
constexpr int32_t kMixShaderType = 1011109;
constexpr int32_t kColorizerShaderType = 1011112;

}  // namespace

// One image upload on its own connection.
class LoadImageThread : public Tessera::IpCommunicationThread {
 public:
  LoadImageThread() = default;
  // Ends the thread while name_ and address_ still exist; the base destructor runs only after
  // these members are gone.
  ~LoadImageThread() override { End(true); }
  // The bytes are borrowed, not copied: they must stay valid until the thread has ended. Call this
  // before Start, because Main reads the fields without a lock.
  void SetRequest(int32_t request, const Tessera::String& name, const uint8_t* data, int32_t size) {
    request_ = request, name_ = name, data_ = data, size_ = size;
  }
  void SetAddress(const TXString& address) { address_ = address.GetStdString(); }
  // Runs on the worker thread, so no exception may leave it. No outcome is stored: missing data, a
  // refused connection and a finished upload all simply end the thread.
  void Main() override {
    try {
      if (!data_ || size_ <= 0) return;
      // The request number is an offset from the application id, so request 3 connects with
      // kApplicationID + 3.
      if (!ConnectAndHandshake(address_.c_str(), Zentrik::kApplicationID + request_, 10, 60, 50)) return;
      SendImageData(name_, data_, size_, false);
      Disconnect(false);
    } catch (...) {
    }
  }

 private:
  int32_t request_ = 0;
  Tessera::String name_;
  const uint8_t* data_ = nullptr;
  int32_t size_ = 0;
  std::string address_;
};

// Returns 110 when the thread could not be made or started, 113 on an exception and 0 once the
// thread has run to its end. The 0 speaks of the thread, not of what the engine received.
int32_t CZentrikMaterials::LoadImageIntoEngine(int32_t request, const TXString& name, const uint8_t* data,
                                               int32_t size) {
  try {
    // A thread object that cannot be made is a thread that did not start.
    std::unique_ptr<LoadImageThread> worker;
    // Caught apart from the outer handler, so that lack of memory gives 110 and not 113.
    try {
      worker.reset(new LoadImageThread());
    } catch (const std::bad_alloc&) {
      return 110;
    }
    if (!worker) return 110;
    worker->SetAddress(DeviceEngineAddress());
    Tessera::String text;
    worker->SetRequest(request, ToTesseraString(text, name), data, size);
    if (!worker->Start(true, 0)) return 110;
    // Makes the call synchronous. The worker reads the caller's data directly, so returning
    // earlier would let the caller release bytes still being sent.
    worker->Wait();
    return 0;
  } catch (...) {
    return 113;
  }
}

// Masking comes first, so 256 counts as 0 rather than as more than full. A component of 51 gives
// 51 / 255 = 0.2f, widened to double only at the end.
Tessera::Vector HostColorToVector(const Zentrik::ZentrikHostColor& color) {
  const float r = float(color.red & 0xFF) / 255.0f, g = float(color.green & 0xFF) / 255.0f,
              b = float(color.blue & 0xFF) / 255.0f;
  return Tessera::Vector(double(r), double(g), double(b));
}

CZentrikMaterials::CZentrikMaterials(CallBackBlock* block) {
  if (block) ModuleInit(block);
  GetIndexedResourceString(block, kNameStrings, 1, fNameText, 0, 2);
}

// Accepts ids 18000 to 18007: 18003 uses slot 3, Oak.png, and 18008 returns 1. A preset that
// cannot be loaded still returns 0 but leaves bytes null and count 0, so callers must test bytes
// as well as the result.
int32_t CZentrikMaterials::GetPresetImage(int16_t id, const uint8_t*& bytes, int64_t& count) {
  bytes = nullptr;
  count = 0;
  if (id < kFirstPreset || id >= kFirstPreset + kPresetCount) return 1;
  static constexpr const char* kPaths[kPresetCount] = {
      "YDLumatrace/Birch.png", "YDLumatrace/Cherry.png", "YDLumatrace/Maple.png", "YDLumatrace/Oak.png",
      "YDLumatrace/Pine.png",  "YDLumatrace/Wood.png",   "YDLumatrace/Hatch.png", "YDLumatrace/Art.png"};
  PresetImageSlot& slot = fPresets[size_t(id - kFirstPreset)];
  try {
    // Only a complete load sets the flag, so a preset whose file could not be opened is tried
    // again at the next request.
    if (!slot.loaded) {
      IHostImageService* image = nullptr;
      if (JD_YDQueryInterface(IID_IImageData, reinterpret_cast<void**>(&image)) != 0 || !image) return 0;
      // Releases the service on each way out of this block, including the early returns and an
      // exception.
      struct ReleaseService {
        IHostImageService* service;
        ~ReleaseService() { service->Release(); }
      } release{image};
      // Open the resource, then have its bytes copied into the slot, whose
      // count holds the capacity on the way in and the bytes written after.
      if (image->Load(TXString(kPaths[id - kFirstPreset]), 0, 0) != 0) return 0;
      if (image->CopyImageBytes(slot.buffer, &slot.count, 0) != 0) return 0;
      slot.loaded = true;
    }
    // The pointer leads into this object's own slot: it lasts as long as the object does and is
    // not the caller's to free.
    bytes = slot.buffer;
    count = slot.count;
    return 0;
  } catch (...) {
    return 0;
  }
}

// The common start of the standard materials. The pointer is declared outside the try so that the
// handler can free a material whose setup threw.
Tessera::BaseMaterial* CZentrikMaterials::CreateMaterial() {
  Tessera::Material* m = nullptr;
  try {
    m = Tessera::Material::AllocMaterial();
    if (!m) return nullptr;
    m->TrimReflectionLayers();
    m->GetDataContainer()->SetInt32(2110, 1);
    return m;
  } catch (...) {
    FreeElement(m);
    return nullptr;
  }
}

// The allocation is the only step, so the handler has nothing to free.
Tessera::BaseMaterial* CZentrikMaterials::CreateGrassMaterial() {
  try {
    return Tessera::AllocMaterialByType(1028461);
  } catch (...) {
    return nullptr;
  }
}

Tessera::BaseMaterial* CZentrikMaterials::CreateMaterial1036101() {
  try {
    return Tessera::AllocMaterialByType(1036101);
  } catch (...) {
    return nullptr;
  }
}

Tessera::BaseMaterial* CZentrikMaterials::CreateColorMaterial(const Zentrik::ZentrikHostColor& color) {
  Tessera::Material* m = nullptr;
  try {
    m = AsMaterial(CreateMaterial());
    if (!m) return nullptr;
    m->GetDataContainer()->SetVector(2100, HostColorToVector(color));
    m->SetChannelState(0, true);
    return m;
  } catch (...) {
    FreeElement(m);
    return nullptr;
  }
}

// The counterpart of CreateColorMaterial: the colour goes to 2300 with channel 1 on and channel 0
// off, instead of to 2100 with channel 0 on.
Tessera::BaseMaterial* CZentrikMaterials::CreateSelfLitMaterial(const Zentrik::ZentrikHostColor& color) {
  Tessera::Material* m = nullptr;
  try {
    m = AsMaterial(CreateMaterial());
    if (!m) return nullptr;
    m->GetDataContainer()->SetVector(2300, HostColorToVector(color));
    m->SetChannelState(1, true);
    m->SetChannelState(0, false);
    return m;
  } catch (...) {
    FreeElement(m);
    return nullptr;
  }
}

// Returns 1 for null or a non-standard material and 3 on an exception. Channel 7 is switched on
// only when its shader exists; without one the material is unchanged and the result is still 0.
int32_t CZentrikMaterials::AddChannel7ColorShader(Tessera::BaseMaterial* material) {
  Tessera::Material* m = AsMaterial(material);
  if (!m) return 1;
  try {
    Tessera::BaseList2D* shader = Tessera::BaseList2D::CreateLinkedElement(m, 8007, 5832);
    if (shader) {
      shader->GetDataContainer()->SetFloat(1001, 0.1);
      m->SetChannelState(7, true);
    }
    return 0;
  } catch (...) {
    return 3;
  }
}

Tessera::BaseMaterial* CZentrikMaterials::CreateImageMaterial(const TXString& path) {
  Tessera::Material* m = nullptr;
  try {
    m = AsMaterial(CreateMaterial());
    if (!m) return nullptr;
    Tessera::String name;
    ToTesseraString(name, path);
    Tessera::BaseList2D* colour = Tessera::GetOrCreateBitmapShader(m, 8000, Tessera::FilePath(name));
    Tessera::BaseList2D* alpha = Tessera::GetOrCreateBitmapShader(m, 8007, Tessera::FilePath(name));
    // Both links use the same file, and the two channels go on together or not at all. If either
    // shader is missing, the material is still returned, with its channels as CreateMaterial left
    // them.
    if (colour && alpha) {
      alpha->GetDataContainer()->SetInt32(1002, 0);
      alpha->GetDataContainer()->SetInt32(2017, 2);
      m->SetChannelState(0, true);
      m->SetChannelState(7, true);
    }
    return m;
  } catch (...) {
    FreeElement(m);
    return nullptr;
  }
}

Tessera::BaseMaterial* CZentrikMaterials::CreateColoredSketchMaterial(const Zentrik::ZentrikHostColor& color) {
  Tessera::BaseMaterial* m = nullptr;
  try {
    m = Tessera::AllocMaterialByType(1011014);
    if (!m) return nullptr;
    m->GetDataContainer()->SetVector(50001, HostColorToVector(color));
    m->GetDataContainer()->SetFloat(60001, 0.25);
    return m;
  } catch (...) {
    FreeElement(m);
    return nullptr;
  }
}

// Null counts as success, which lets the exception handlers pass a pointer that was never set.
// Remove comes before Free so that no list is left holding a freed element.
int32_t CZentrikMaterials::FreeElement(Tessera::BaseList2D* element) {
  if (!element) return 0;
  try {
    element->Remove();
    Tessera::BaseList2D::Free(element);
    return 0;
  } catch (...) {
    return 1;
  }
}

int32_t CZentrikMaterials::AddCompositingTag(Tessera::BaseObject* object) {
  if (!object) return 1;
  try {
    Tessera::BaseTag* tag = object->CreateTag(5637);
    if (!tag) return 1;
    tag->GetDataContainer()->SetInt32(1002, 0);
    return 0;
  } catch (...) {
    return 113;
  }
}

// The first flag goes to 1101 and the second to 1100, so (true, false) stores 1 and 0 in that
// order.
int32_t CZentrikMaterials::SetFlags1101And1100(Tessera::BaseList2D* element, bool a, bool b) {
  if (!element) return 1;
  try {
    element->GetDataContainer()->SetInt32(1101, a ? 1 : 0);
    element->GetDataContainer()->SetInt32(1100, b ? 1 : 0);
    return 0;
  } catch (...) {
    return 113;
  }
}

int32_t CZentrikMaterials::SetFlag1117(Tessera::BaseList2D* element, bool a) {
  if (!element) return 1;
  try {
    element->GetDataContainer()->SetInt32(1117, a ? 1 : 0);
    return 0;
  } catch (...) {
    return 113;
  }
}

// destinationLength is the capacity on entry and the produced size on success. With a capacity of
// 1000, a stream of 600 bytes sets it to 600; one of 1200 bytes returns 1 and leaves it at 1000,
// though the buffer may be partly written.
int32_t CZentrikMaterials::Uncompress(uint8_t* destination, uint32_t& destinationLength, const uint8_t* source,
                                      uint32_t sourceLength) {
  if (!destination || destinationLength == 0 || !source || sourceLength == 0) return 1;
  // zlib writes at most the caller's length and says how much it produced;
  // a stream that would need more is refused, not cut.
  uLongf produced = destinationLength;
  const int code = ::uncompress(destination, &produced, source, sourceLength);
  if (code != Z_OK) return 1;
  destinationLength = uint32_t(produced);
  return 0;
}

Tessera::Material* MaterialFromStream(const void* data, uint64_t length) {
  // The length is passed on as a signed 64-bit number, so a larger value would turn negative.
  if (!data || length == 0 || length > uint64_t(INT64_MAX)) return nullptr;
  Tessera::FilePath path;
  path.AttachReadMemory(data, int64_t(length));
  Tessera::HyperFile file;
  file.Open(0, path, Tessera::kFileRead);
  Tessera::Material* m = Tessera::Material::AllocMaterial();
  if (!m) {
    file.Close();
    return nullptr;
  }
  uint8_t tag = 0;
  int32_t id = 0, level = 0;
  // The chunk's start and ids must be consumed before its contents can be read. If either read
  // fails, ReadChunks is skipped and the material stays as allocated.
  if (file.ReadChunkStart(&tag) && file.ReadChunkIds(&id, &level)) m->ReadChunks(&file, true);
  file.Close();
  return m;
}

Tessera::BaseMaterial* CZentrikMaterials::ReadMaterialFromMemory(const uint8_t* data, uint64_t length,
                                                                 bool keepColor, bool keepReflection,
                                                                 bool keepTransparency, bool keepBump) {
  Tessera::Material* m = nullptr;
  try {
    m = MaterialFromStream(data, length);
    if (!m) return nullptr;
    // A kept group is left as the stream set it; nothing here switches a channel on.
    auto off = [m](std::initializer_list<int32_t> channels) {
      for (int32_t c : channels) m->SetChannelState(c, false);
    };
    if (!keepColor) {
      off({12});
      m->GetDataContainer()->SetFloat(2101, 1.0);
      // An empty value drops the colour channel's shader link.
      m->GetDataContainer()->SetData(8000, Tessera::GeData());
    }
    if (!keepReflection) off({3, 1, 8, 9, 10, 4});
    if (!keepTransparency) off({2, 7});
    if (!keepBump) off({6, 11, 13});
    return m;
  } catch (...) {
    FreeElement(m);
    return nullptr;
  }
}

int32_t CZentrikMaterials::ApplyMaterial(Tessera::BaseObject* object, Tessera::BaseMaterial* material,
                                         Tessera::BaseList2D* link, double size,
                                         const Zentrik::ZentrikHostMatrix& matrix, int32_t first, int32_t second,
                                         bool projection, bool skip) {
  // The order of these tests decides the result: skip returns 0 even with a null object, a null
  // object returns 100, and a null material on a real object is nothing to do.
  if (skip) return 0;
  if (!object) return 100;
  if (!material) return 0;
  try {
    // The grass tag is an extra: when it cannot be created, the material tag below is still
    // applied.
    if (link) {
      if (Tessera::BaseTag* grass = object->CreateTag(kGrassTagType, nullptr))
        grass->GetDataContainer()->SetLink(2000, link);
    }
    ApplyMaterialTag(object, material, projection ? 3 : 6, size, matrix, first, second, 0.0f, false);
    return 0;
  } catch (...) {
    return 113;
  }
}

// Builds a chain of shaders at link 8002: the mix refers to the colour channel's shader through
// 1008 and to a colorizer through 1006, which in turn refers to a highlight shader through 1002.
// The context is only tested for null.
int32_t CZentrikMaterials::AddChannel1MixShader(void* context, Tessera::BaseMaterial* material) {
  Tessera::Material* m = AsMaterial(material);
  if (!context || !m) return 1;
  try {
    Tessera::BaseList2D* mix = Tessera::BaseList2D::CreateLinkedElement(m, 8002, kMixShaderType);
    if (!mix) return 1;
    Tessera::BaseContainer* c = mix->GetDataContainer();
    if (Tessera::BaseList2D* colour = GetColorChannelShader(m)) c->SetLink(1008, colour);
    Tessera::BaseShader* colorizer = Tessera::AllocShaderByType(kColorizerShaderType);
    if (!colorizer) return 1;
    m->InsertShader(colorizer, nullptr);
    c->SetLink(1006, colorizer);
    c->SetInt32(1001, 2019);
    c->SetFloat(1002, 0.5);
    if (Tessera::GradientData* g = Tessera::GradientData::Alloc()) {
      // The knots lie at 0 and about 0.00001, so the gradient is practically a step: black at the
      // very start and white for the rest of the range.
      Tessera::GradientKnot black, white;
      black.colour = Tessera::Vector(0, 0, 0);
      black.brightness = 1.0, black.position = 0.0, black.bias = 0.5, black.index = 0, black.interpolation = 5;
      white.colour = Tessera::Vector(1, 1, 1);
      white.brightness = 1.0, white.position = double(0.00001f), white.bias = 0.5, white.index = 1;
      white.interpolation = 5;
      g->InsertKnot(black);
      g->InsertKnot(white);
      StoreGradient(colorizer, 1003, g);
    }
    Tessera::BaseShader* highlight = Tessera::AllocShaderByType(kHighlightShaderType);
    if (!highlight) return 1;
    m->InsertShader(highlight, nullptr);
    colorizer->GetDataContainer()->SetLink(1002, highlight);
    Tessera::BaseContainer* h = highlight->GetDataContainer();
    h->SetVector(1003, Tessera::Vector(1, 1, 1));
    h->SetFloat(1006, 1.0);
    h->SetInt32(1102, 0);
    h->SetInt32(1202, 0);
    h->SetInt32(1302, 0);
    // The channels change last, so the early returns above leave them as they were.
    m->SetChannelState(0, false);
    m->SetChannelState(8, false);
    m->SetChannelState(1, true);
    return 0;
  } catch (...) {
    return 113;
  }
}

}  // namespace Lumatrace
