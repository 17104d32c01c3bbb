// Fuzz target of the exchange module's readers of outside input. The first
// byte picks the reader, the rest is its input: 0 the text scene stream,
// 1 the binary materials stream, 2 the JSON scene stream, 3 the JSON
// materials stream, 4 the cameras stream, 5 the custom streams, 6 a whole
// archive (with the PNG textures it may hold), 7 a PNG texture.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "FuzzResources.h"
#include "Brol.h"
#include "ExchangeOptions.h"
#include "ModuleLink.h"
#include "Readers.h"
#include "Textures.h"

YD_ENTRY_POINT int32_t plugin_module_ver() { return kYDSDKVersion; }
const char* GetPluginResourceFolder() { return "Sceneexchange"; }

namespace {

using namespace Quorv;

// Touches everything a provider answers, as a consumer would.
class Consumer : public ISceneImportHandler, public IMeshAccess {
 public:
  void AddObject(IObjectProvider* object) override {
    if (const auto* list = object->GetInstances())
      for (const ObjectInstance& in : *list) sum += in.transform ? in.transform[15] : 0;
    for (int32_t kind : {0, 1, 2, 5})
      if (IMeshDataProvider* p = object->GetMeshDataProvider(kind)) p->ProvideMeshes(this);
    if (ILightProvider* l = object->GetLightProvider()) {
      double m[16];
      sum += l->GetLightTransform(m)[0];
    }
  }
  void AddCamera(ICameraProvider* camera) override {
    double m[16];
    sum += camera->GetViewMatrix(m)[0] + camera->GetProjectionMatrix(m)[0];
  }
  void AddCustomStream(ICustomStream* stream) override {
    const auto* data = static_cast<const uint8_t*>(stream->GetData());
    for (uint64_t i = 0; i < stream->GetSize(); ++i) sum += data[i];
  }
  int32_t AddMesh(IMeshData* mesh) override {
    double v[3];
    for (uint32_t i = 0; i < mesh->GetVertexCount(); ++i) sum += mesh->GetVertex(i, v)[0];
    for (uint32_t i = 0; i < mesh->GetPrimitiveCount() * 3; ++i) sum += mesh->GetIndex(i);
    for (uint32_t i = 0; i < mesh->GetUVCount(); ++i) sum += mesh->GetUV(i, v)[0];
    return 0;
  }
  int32_t AddMeshWithLOD(const std::vector<IMeshData*>& lods, const std::vector<uint32_t>&) override {
    return lods.empty() || !lods[0] ? 0 : AddMesh(lods[0]);
  }
  double sum = 0;
};

void ReadTextures(const MaterialMap& map) {
  SerializedMaterialProvider provider{MaterialMap()};
  for (const auto& [id, record] : map) {
    const MaterialImage& t = record->colorTexture;
    if (!record->hasColorTexture || t.height <= 0) continue;
    // A consumer reads rows of width * bytes per pixel at the row stride.
    const size_t row = size_t(t.byteSize / t.height);
    volatile uint8_t last = 0;
    for (int32_t y = 0; y < t.height; ++y)
      last = t.pixels.at(size_t(y) * row + size_t(t.width) * size_t(t.bytesPerPixel) - 1);
    (void)last;
  }
}

const std::string& Folder() {
  static const std::string folder = [] {
    std::filesystem::path p = YdFuzzScratch("sceneexchange-fuzz");
    std::filesystem::create_directories(p);
    return p.string() + "/";
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string input(reinterpret_cast<const char*>(data + 1), size - 1);
  Consumer consumer;
  Options() = ExchangeOptions{};
  Options().prepareTextures = (data[0] & 0x80) != 0;
  switch (data[0] & 0x7F) {
    case 0: {
      std::istringstream stream(input);
      SerializedMaterialProvider materials{MaterialMap()};
      for (int n = 0; n < 1000 && stream.good(); ++n) {
        auto object = ReadObjectRecordText(stream, &materials);
        if (stream.fail()) break;
        consumer.AddObject(object.get());
      }
      break;
    }
    case 1: {
      std::istringstream stream(input);
      MaterialMap map;
      while (ReadMaterialBinary(stream, map)) {
      }
      ReadTextures(map);
      break;
    }
    case 2:
    case 3:
    case 4: {
      Json::Value root;
      if (!ParseJson(input, root) || !root.isArray()) break;
      try {
        MaterialMap map;
        SerializedMaterialProvider materials{MaterialMap()};
        for (const Json::Value& record : root) {
          if ((data[0] & 0x7F) == 2) consumer.AddObject(ReadObjectRecordJson(record, &materials, nullptr).get());
          if ((data[0] & 0x7F) == 3) ReadMaterialJson(record, Folder(), map);
          if ((data[0] & 0x7F) == 4) consumer.AddCamera(ReadCameraJson(record).get());
        }
        ReadTextures(map);
      } catch (const Json::Exception&) {
      }
      break;
    }
    case 5: {
      std::istringstream stream(input);
      Brol::ReadCustomStreams(stream, &consumer, -1);
      break;
    }
    case 6: {
      const std::string path = Folder() + "input.brol";
      std::ofstream(path, std::ios::binary | std::ios::trunc) << input;
      // Caps far below the stated ones, so that an archive that unpacks far
      // reaches its refusal at once instead of filling the disk.
      Brol::ReadArchive(path, &consumer, -1, -1, ArchiveCaps{uint64_t(1) << 20, uint64_t(4) << 20});
      break;
    }
    case 7: {
      std::vector<uint8_t> pixels;
      int32_t w = 0, h = 0;
      DecodePng(reinterpret_cast<const uint8_t*>(input.data()), input.size(), 4, pixels, w, h);
      break;
    }
    default:
      break;
  }
  return 0;
}
