// Finding a light's shadow map by the light's id and the debug view of its
// depth.
#include "renderengine/RenderEngine.h"

#include "geometryengine/Camera.h"
#include "gl/GLDiagnostics.h"
#include "gl/ImageTexture.h"

#include <algorithm>

namespace Quorv {

bool ShadowMgr::FindLightShadowMap(int64_t lightID, LightShadowMap& found) const
{
    if (lightID < 0)
        return false;
    const size_t light = static_cast<size_t>(lightID);
    // Directional lights have a map per sub-view, point and spot lights only
    // in the first: the light's first frustum that got a tile and a
    // projection is its map.
    for (const SubViewFrustum& subView : fSubViewFrustums) {
        if (light >= subView.fLights.size())
            continue;
        const LightShadowFrusta& frusta = subView.fLights[light];
        const size_t count = std::min({frusta.fFrustumCount, frusta.fSlots.size(), frusta.fProj.size()});
        for (size_t k = 0; k < count; ++k) {
            if (frusta.fSlots[k].fAtlas < 0)
                continue;
            found.fAtlas = static_cast<size_t>(frusta.fSlots[k].fAtlas);
            found.fProjection = frusta.fProj[k].data();
            // Directional lights project orthographically, point and spot lights in perspective.
            found.fPerspective = frusta.fKind != 0;
            return true;
        }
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

void RenderEngine::ShowShadowMapDepth(int64_t lightID)
{
    const ShadowMgr& shadows = *fShadowMgr;
    if (lightID < 0 || shadows.fAtlases.empty())
        return;
    ShadowMgr::LightShadowMap map;
    if (shadows.FindLightShadowMap(lightID, map))
        shadows.ShowMapDepth(map.fAtlas, map.fProjection, map.fPerspective);
}

bool ShadowMgr::ShowMapDepth(size_t atlas, const double projection[16], bool perspective) const
{
    if (atlas >= fAtlases.size() || !fAtlases[atlas])
        return false;
    double nearDistance = 0.0, farDistance = 0.0;
    if (!RenderEngine::ProjectionDepthRange(projection, nearDistance, farDistance))
        return false;
    GL::ShowDepthTexture(fAtlases[atlas]->fGLName, perspective, nearDistance, farDistance);
    return true;
}

}  // namespace Quorv
