// Addressing one light frustum's shadow map by its running number and the
// debug view of its depth.
#include "renderengine/RenderEngine.h"

#include "geometryengine/Camera.h"
#include "gl/GLDiagnostics.h"
#include "gl/ImageTexture.h"

#include <algorithm>

namespace Quorv {

bool RenderEngine::FindLightFrustum(uint64_t n, LightFrustumIndex& found) const
{
    uint64_t count = 0;
    const std::vector<SubViewFrustum>& subViews = fShadowMgr->fSubViewFrustums;
    for (size_t s = 0; s < subViews.size(); ++s)
        for (size_t l = 0; l < subViews[s].fLights.size(); ++l) {
            const size_t frusta = subViews[s].fLights[l].fFrustumCount;
            // Whole lights before the wanted one are skipped at once.
            if (n - count >= frusta) {
                count += frusta;
                continue;
            }
            found.fSubView = s;
            found.fLight = l;
            found.fFrustum = static_cast<size_t>(n - count);
            return true;
        }
    return false;
}

bool RenderEngine::ProjectionDepthRange(const double projection[16], double& nearDistance, double& farDistance)
{
    double q[16];
    if (!InvertMatrix(projection, q))
        return false;
    // q is column-major: q[4 * c + r] holds row r of column c, which in the
    // row-vector reading of the same memory is element [c][r]. The view axis
    // points z = -1 and z = +1 of normalised depth map to eye depths
    // (q[14] -/+ q[10]) / (q[15] -/+ q[11]); distances are their negatives.
    const double nearW = q[15] - q[11];
    const double farW = q[15] + q[11];
    if (nearW == 0.0 || farW == 0.0)
        return false;
    nearDistance = -(q[14] - q[10]) / nearW;
    farDistance = -(q[14] + q[10]) / farW;
    return true;
}

void RenderEngine::ShowShadowMapDepth(int64_t lightFrustum)
{
    const ShadowMgr& shadows = *fShadowMgr;
    if (lightFrustum < 0 || shadows.fAtlases.empty())
        return;
    LightFrustumIndex at;
    if (!FindLightFrustum(static_cast<uint64_t>(lightFrustum), at))
        return;
    const LightShadowFrusta& light = shadows.fSubViewFrustums[at.fSubView].fLights[at.fLight];
    // A light frustum that never got a tile or a projection has no map.
    if (at.fFrustum >= light.fSlots.size() || at.fFrustum >= light.fProj.size())
        return;
    if (light.fSlots[at.fFrustum].fAtlas < 0)
        return;
    // Directional lights project orthographically, point and spot lights in perspective.
    shadows.ShowMapDepth(static_cast<size_t>(light.fSlots[at.fFrustum].fAtlas), light.fProj[at.fFrustum].data(),
                         light.fKind != 0);
}

bool ShadowMgr::ShowMapDepth(size_t atlas, const double projection[16], bool perspective) const
{
    if (atlas >= fAtlases.size() || !fAtlases[atlas])
        return false;
    double nearDistance = 0.0, farDistance = 0.0;
    if (!RenderEngine::ProjectionDepthRange(projection, nearDistance, farDistance))
        return false;
    GL::ShowDepthTexture(fAtlases[atlas]->textureName, perspective, nearDistance, farDistance);
    return true;
}

}  // namespace Quorv
