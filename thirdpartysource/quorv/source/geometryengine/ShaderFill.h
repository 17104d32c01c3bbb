#pragma once
// The fill of a planar mesh as the vertex writer reads it: kind, origin and
// axis points, the fill-code flags, the hatch mapping flags and the material
// whose colour texture holds a hatch fill's definition.

#include <cstdint>

namespace Quorv {

class Material;

struct ShaderFill {
    int32_t fKind = 0;  // 6: bit pattern, 7: hatch
    // How opaque the fill itself is: a bit pattern's unset bits show its
    // background colour, so its opacity is that colour's alpha.
    float fOpacity = 1.0f;
    double fOrigin[2] = {0, 0};
    double fA[2] = {0, 0};
    double fB[2] = {0, 0};
    uint8_t fRepeat = 0;
    uint8_t fReverse = 0;
    uint8_t fFlip = 0;
    // Hatch fills: when the applying flag is set the mapping is not multiplied
    // by the instance transform (first: identity transform, second: others).
    uint8_t fMapIdentity = 0;
    uint8_t fMapTransformed = 0;
    Material* fMaterial = nullptr;
    uint8_t fAutoCoordinates = 0;
    // The host's texture coordinates did not match its vertices once: every
    // level of the fill maps its positions relative to the origin instead.
    uint8_t fUVMismatch = 0;
};

}  // namespace Quorv
