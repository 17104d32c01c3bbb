#include "geometryengine/GeometryEngine.h"

#include "geometryengine/Octree.h"

namespace Quorv {

FramerateJobPtr GeometryEngine::NewCameraJob(uint64_t sceneKey, std::vector<OctNode*> nodes,
                                             const std::vector<Camera>& views, const std::vector<Camera>& screens)
{
    auto job = std::make_shared<FramerateJob>();
    job->fScene = sceneKey;
    job->fOctNodes = std::move(nodes);
    auto file = [&job](const std::vector<Camera>& cameras, std::map<uint64_t, uint64_t>& map) {
        for (const Camera& camera : cameras) {
            map[camera.fCameraID] = camera.fCullingID;
            job->fCullingCameras[camera.fCullingID] = camera;
        }
    };
    file(views, job->fCameraCullingIDs);
    file(screens, job->fScreenCameraCullingIDs);
    return job;
}

}  // namespace Quorv
