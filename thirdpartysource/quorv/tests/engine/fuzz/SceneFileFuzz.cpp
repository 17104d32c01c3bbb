// Scene and materials files are read back from disk: any bytes as either
// stream must be read or stopped without reading past a buffer or
// allocating by an unchecked count.
#include "enginecore/SceneFiles.h"
#include "geometryengine/Camera.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

namespace {

class CountingScene : public Quorv::ISceneHandler {
public:
    Quorv::IMeshAccess* BeginObject(uint64_t, uint64_t, uint32_t) override { return nullptr; }
    int32_t AddMesh(Quorv::IMeshData* mesh) override
    {
        // Walk what a consumer walks.
        double p[3];
        for (uint32_t i = 0; i < 3 * mesh->GetPrimitiveCount(); ++i)
            mesh->GetVertex(mesh->GetIndex(i), p);
        return 0;
    }
    void AddInstance(const Quorv::InstanceKey&, int32_t, const double* transform) override { sum += transform[15]; }
    double sum = 0;
};

class CountingMaterials : public Quorv::IMaterialsHandler {
public:
    int32_t AddMaterial(int64_t, const float rgba[4], Quorv::IMaterialProvider* material) override
    {
        Quorv::TextureImage image;
        if (material->GetColorTexture(image))
            Walk(image.pixels, image.width, image.height, image.channels, image.bytesPerRow);
        const void* mask = nullptr;
        int32_t width = 0, height = 0, bytesPerPixel = 0, bytesPerRow = 0;
        bool transparent = true, opaque = false;
        if (material->GetMaskTexture(mask, width, height, bytesPerPixel, bytesPerRow, transparent, opaque))
            Walk(mask, width, height, bytesPerPixel, bytesPerRow);
        sum += rgba[0];
        return 0;
    }
    // What a consumer reads of an image: the whole block of rows, and each
    // row's width times channels bytes.
    void Walk(const void* pixels, int32_t width, int32_t height, int32_t channels, int32_t bytesPerRow)
    {
        const auto* bytes = static_cast<const unsigned char*>(pixels);
        sum += bytes[size_t(height) * size_t(bytesPerRow) - 1];
        for (int32_t y = 0; y < height; ++y)
            sum += bytes[size_t(y) * size_t(bytesPerRow) + size_t(width) * size_t(channels) - 1];
    }
    double sum = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    {
        std::istringstream in(bytes);
        CountingScene scene;
        Quorv::Camera camera;
        Quorv::SceneTransformStore transforms;
        Quorv::ReadSceneStream(in, scene, camera, transforms);
    }
    {
        std::istringstream in(bytes, std::ios::binary);
        CountingMaterials materials;
        Quorv::ReadMaterialsStream(in, materials);
    }
    return 0;
}
