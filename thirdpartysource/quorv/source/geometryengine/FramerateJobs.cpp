/*
 * Builds the jobs that the frame-rate managers run and carries out the engine's idle step. A job
 * copies the shading options and cameras, while its octree nodes stay borrowed from the scene. The
 * idle step prunes trees only once the background manager has no jobs, since those hold node
 * pointers.
 */
#include "geometryengine/GeometryEngine.h"

#include "common/IRenderEngine.h"
#include "common/Systems.h"
#include "geometryengine/Octree.h"
#include "gl/RenderingCapabilities.h"

namespace Quorv {

FramerateJobPtr GeometryEngine::NewCameraJob(uint64_t sceneKey, std::vector<OctNode*> nodes,
                                             const std::vector<Camera>& views, const std::vector<Camera>& screens)
{
    auto job = std::make_shared<FramerateJob>();
    job->fStaticFrame = fShadingOptions.staticFrame;
    job->fShadingValue = fShadingOptions.shadingValue;
    job->fScene = sceneKey;
    job->fOctNodes = std::move(nodes);
    auto file = [&job](const std::vector<Camera>& cameras, std::map<uint64_t, uint64_t>& map) {
        for (const Camera& camera : cameras) {
            // An instance finds its camera in two steps: for key 0 and culling identifier 4,
            // map[0] is 4 and fCullingCameras[4] holds the copy. Cameras with the same identifier
            // share one copy, the last filed.
            map[camera.fCameraID] = camera.fCullingID;
            job->fCullingCameras[camera.fCullingID] = camera;
        }
    };
    file(views, job->fCameraCullingIDs);
    file(screens, job->fScreenCameraCullingIDs);
    return job;
}

void GeometryEngine::Idle(bool& busy)
{
    busy = true;
    if (fFramerateMgr->IsBusy())
        return;
    IRenderEngine* engine = fSystems != nullptr ? fSystems->RenderEngineIfAny() : nullptr;
    if (engine != nullptr)
        engine->EmptyHook1(busy);
    // Sparse nodes merge; a scene none of whose trees holds anything (no
    // roots, and a special node) goes.
    for (auto it = fScenes.begin(); it != fScenes.end();) {
        bool inUse = false;
        if (it->second != nullptr)
            for (Octree* octree : it->second->Octrees()) {
                if (octree == nullptr)
                    continue;
                octree->MergeNodes();
                inUse = inUse || !octree->fRoots.empty() || octree->fInteractiveRoot == nullptr;
            }
        it = inUse ? std::next(it) : fScenes.erase(it);
    }
    if (engine == nullptr || !engine->VisitMeshesWith(nullptr, true, ShaderPathInUse()))
        return;
    for (const auto& [key, scene] : fScenes) {
        (void)scene;
        // Having no nodes, this job places nothing on a worker thread and goes on to its closing
        // redraw request, which carries fIdleJob as the more-work byte.
        FramerateJobPtr job = NewCameraJob(key, {}, {}, {});
        job->fIdleJob = 1;
        job->fSequence = ~uint64_t(0);
        fFramerateMgr->Submit(job);
    }
    busy = false;
}

}  // namespace Quorv
