#pragma once
// The light check at the start of every frame: the lit half of the program
// table is rebuilt only when the light counts, the shadow caster count or the
// programs-dirty flag changed since the last rebuild, never per frame.

#include "renderengine/LightSet.h"

#include <cstdint>

namespace Quorv {

class ShaderMgr;

struct FrameLightState {
    // The frame's light sets (null: no lights of that kind), set by the
    // lighting engine and borrowed for the frame.
    const LightSet* fSpotLights = nullptr;
    const LightSet* fDirectionalLights = nullptr;
    const LightSet* fPointLights = nullptr;

    // Counts when the light-dependent programs were last rebuilt.
    int32_t fLastSpotCount = 0;
    int32_t fLastDirectionalCount = 0;
    int32_t fLastPointCount = 0;
    uint64_t fLastCasterCount = 0;

    // Runs the check with the shadow manager's shadow mode, caster count and
    // view-frustum count: writes the sum of the three set counts into
    // `lightCount`, and rebuilds when a count changed or `programsDirty` is
    // set, clearing it. Without GL rendering nothing is rebuilt or stored, so
    // the check repeats on the next frame (nor without a library to rebuild). Answers
    // whether it rebuilt.
    bool CheckLights(ShaderMgr* shaders, bool& programsDirty, int32_t& lightCount, int32_t shadowMode,
                     uint64_t casterCount, int32_t viewFrustums, bool advancedRendering);
};

}  // namespace Quorv
