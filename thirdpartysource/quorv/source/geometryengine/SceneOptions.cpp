// The per-scene view options the host synchronises.
#include "common/IOptionsProvider.h"
#include "common/Verify.h"
#include "geometryengine/GeometryEngine.h"
#include "geometryengine/Octree.h"

namespace Quorv {

bool GeometryEngine::SyncOptions(IOptionsProvider* options)
{
    if (options == nullptr)
        return true;
    SceneOptions& o = SceneFor(options->GetSceneKey()).fOptions;
    // Slot order, which is the record's field order.
    o.screenFilter = options->GetScreenFilter();
    o.sceneFlag = options->GetSceneFlag();
    o.edges = options->GetEdges();
    o.creaseAngle = options->GetCreaseAngle();
    o.edgeWidth = options->GetEdgeWidth();
    o.deEmphasisFactor = options->GetDeEmphasisFactor();
    o.blackBackground = options->GetBlackBackground();
    o.blackAndWhite = options->GetBlackAndWhite();
    o.shadows = options->GetShadows();
    o.groundPlane = options->GetGroundPlane();
    o.shadowQuality = options->GetShadowQuality();
    if (const double* color = options->GetAmbientColor())
        std::copy(color, color + 4, o.ambientColor);
    o.ambientOcclusion = options->GetAmbientOcclusion();
    o.ambientOcclusionRadius = options->GetAmbientOcclusionRadius();
    o.ambientOcclusionStrength = options->GetAmbientOcclusionStrength();
    o.pointSize = options->GetPointSize();
    return true;
}

const SceneOptions* GeometryEngine::GetOptions(uint64_t sceneKey) const
{
    // An unknown scene is reported and answers the one all-zero options
    // record of the process, so a caller always has options to read.
    static const SceneOptions kNoOptions{};
    auto found = fScenes.find(sceneKey);
    if (!VERIFYMSG("Quorv::GeometryEngine::GetOptions", __LINE__, found != fScenes.end() && found->second,
                   "unexpected"))
        return &kNoOptions;
    return &found->second->fOptions;
}

}  // namespace Quorv
