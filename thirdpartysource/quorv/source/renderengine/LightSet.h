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

// One kind's packed lights, in the layout the light arrays of the programs,
// the fixed-function path and the shadow maps read: per light the position
// (instance transform applied; for a directional light the direction towards
// it), the cast-shadows flag, the spot data (cos inner, cos outer and the two
// fall-off reciprocals), the cone half-angle in radians, the direction it
// points, its colour and attenuation exponent.
struct LightList {
    int32_t fNumShadowCasters = 0;
    int64_t fCount = 0;
    std::array<float, 4> fAmbient{0.3f, 0.3f, 0.3f, 1.0f};
    std::vector<std::array<double, 4>> fPositions;
    std::vector<int32_t> fCastsShadows;
    std::vector<std::array<float, 4>> fSpotData;
    std::vector<double> fCutoffs;
    std::vector<std::array<double, 3>> fDirections;
    std::vector<std::array<float, 4>> fColors;
    std::vector<float> fAttenuations;

    // The counts the program builder needs.
    LightSet AsLightSet() const
    {
        LightSet set;
        set.fCount = static_cast<int32_t>(fCount);
        for (int32_t casts : fCastsShadows)
            set.fCastShadows.push_back(casts != 0 ? 1 : 0);
        return set;
    }
};

}  // namespace Quorv
