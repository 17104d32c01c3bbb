#pragma once
// A material as the host's material provider describes it: colour, the
// host's identifier and up to three textures (colour, second, third).

#include <cstdint>
#include <memory>

namespace Quorv {

class ImageTexture;

class Material {
public:
    Material() = default;
    Material(const float color[4], uint64_t id, std::shared_ptr<ImageTexture> colorTexture,
             std::shared_ptr<ImageTexture> secondTexture, bool providerColor);
    ~Material();

    float fColor[4] = {0, 0, 0, 0};
    uint64_t fID = 0;
    std::shared_ptr<ImageTexture> fColorTexture;
    std::shared_ptr<ImageTexture> fSecondTexture;
    std::shared_ptr<ImageTexture> fThirdTexture;
    int32_t fProviderColor = 0;

    bool HasTexture() const { return fColorTexture || fSecondTexture || fThirdTexture; }
};

}  // namespace Quorv
