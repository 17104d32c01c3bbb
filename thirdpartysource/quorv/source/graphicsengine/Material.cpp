/*
 * Builds a material from a colour and two texture references, leaving the third empty, and drops
 * the references last to first.
 */
#include "graphicsengine/Material.h"

#include "gl/ImageTexture.h"

#include <algorithm>
#include <utility>

namespace Quorv {

Material::Material(const float color[4], uint64_t id, std::shared_ptr<ImageTexture> colorTexture,
                   std::shared_ptr<ImageTexture> secondTexture, bool providerColor)
    : fID(id),
      fColorTexture(std::move(colorTexture)),
      fSecondTexture(std::move(secondTexture)),
      fProviderColor(providerColor ? 1 : 0)
{
    // `color` is really a pointer, so callers must supply four readable floats.
    std::copy(color, color + 4, fColor);
}

Material::~Material()
{
    // Each reset destroys its texture only when no other reference remains.
    fThirdTexture.reset();
    fSecondTexture.reset();
    fColorTexture.reset();
}

}  // namespace Quorv
