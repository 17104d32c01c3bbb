/*
 * Compares the frame's light and caster counts with those stored at the last rebuild and, on a
 * difference or a dirty flag, rebuilds the light programs and then stores the new counts.
 */
#include "renderengine/LightCheck.h"

#include "renderengine/ShaderMgr.h"

namespace Quorv {

namespace {

int32_t CountOf(const LightSet* set)
{
    return set != nullptr ? set->fCount : 0;
}

}  // namespace

bool FrameLightState::CheckLights(ShaderMgr* shaders, bool& programsDirty, int32_t& lightCount, int32_t shadowMode,
                                  uint64_t casterCount, int32_t viewFrustums, bool advancedRendering)
{
    const int32_t spot = CountOf(fSpotLights);
    const int32_t directional = CountOf(fDirectionalLights);
    const int32_t point = CountOf(fPointLights);
    lightCount = spot + directional + point;

    // A missing set is no change: only the sets the frame has are compared.
    bool rebuild = programsDirty;
    rebuild = rebuild || (fSpotLights != nullptr && spot != fLastSpotCount);
    rebuild = rebuild || (fDirectionalLights != nullptr && directional != fLastDirectionalCount);
    rebuild = rebuild || (fPointLights != nullptr && point != fLastPointCount);
    // The caster count matters only in a shadow mode: with mode 0, a change from 2 to 0 alone
    // triggers nothing.
    rebuild = rebuild || (shadowMode != 0 && casterCount != fLastCasterCount);
    if (!rebuild || !advancedRendering || shaders == nullptr)
        return false;

    shaders->RebuildLightPrograms(fSpotLights, fDirectionalLights, fPointLights, viewFrustums,
                                  static_cast<int32_t>(casterCount), false);
    // A set missing at a rebuild is stored as 0, so its return with 2 lights counts as a change.
    fLastSpotCount = spot;
    fLastDirectionalCount = directional;
    fLastPointCount = point;
    fLastCasterCount = casterCount;
    programsDirty = false;
    return true;
}

}  // namespace Quorv
