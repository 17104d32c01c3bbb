#pragma once
// What the shader library needs of one kind's light set: how many lights it
// holds and which of them cast shadows. The lighting engine's full sets carry
// more (positions, colours, spot data); the programs are rebuilt from these two.

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Quorv {

struct LightSet {
    int32_t fCount = 0;
    std::vector<uint8_t> fCastShadows;  // per light, non-zero = casts shadows

    bool CastsShadows(int32_t light) const
    {
        return light >= 0 && static_cast<size_t>(light) < fCastShadows.size() && fCastShadows[light] != 0;
    }
};

// One kind's lights as the shadow maps read them: the position (for a
// directional light the direction towards it), the cast-shadows flag, the
// cone half-angle in radians (a quarter turn's half for other kinds) and the
// direction the light points.
struct LightList {
    int32_t fCount = 0;
    std::vector<std::array<double, 4>> fPositions;
    std::vector<int32_t> fCastsShadows;
    std::vector<double> fCutoffs;
    std::vector<std::array<double, 3>> fDirections;
};

}  // namespace Quorv
