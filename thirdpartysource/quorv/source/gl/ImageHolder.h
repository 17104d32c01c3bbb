#pragma once
// The owner of the one image texture a textured planar mesh shows, kept
// apart from the texture's GL code so that mesh records can hold one.

namespace Quorv {

class ImageTexture;
void ReleaseImageTexture(ImageTexture* texture);

// Owns its texture (null for none) and releases it when it goes.
struct ImageHolder {
    ImageTexture* fTexture = nullptr;
    ImageHolder() = default;
    ~ImageHolder() { ReleaseImageTexture(fTexture); }
    ImageHolder(const ImageHolder&) = delete;
    ImageHolder& operator=(const ImageHolder&) = delete;
};

}  // namespace Quorv
