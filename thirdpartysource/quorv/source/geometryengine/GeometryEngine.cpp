#include "geometryengine/GeometryEngine.h"

#include "common/IRenderEngine.h"
#include "common/Identifiers.h"
#include "common/Systems.h"
#include "geometryengine/Octree.h"

namespace Quorv {

GeometryEngine::GeometryEngine(Systems* systems)
    : fSystems(systems),
      fFramerateMgr(std::make_unique<FramerateMgr>(systems, 1, false)),
      fInteractvieFramerateMgr(std::make_unique<FramerateMgr>(systems, 0, true)),
      fEvictionMgr(std::make_unique<EvictionMgr>(systems))
{
    if (fSystems)
        fSystems->SetGeometryEngine(this);
    fMainCullingID = NewCullingID();
    fScreenCullingID = NewCullingID();
    fEvictionMgr->Start();
}

GeometryEngine::~GeometryEngine()
{
    // No eviction pass and no frame-rate job may outlive the scenes.
    fEvictionMgr->Stop();
    fFramerateMgr->CancelAllAndWait(true);
    fInteractvieFramerateMgr->CancelAllAndWait(true);
    fFramerateMgr.reset();
    fInteractvieFramerateMgr.reset();
    DeleteCullingID(fScreenCullingID);
    DeleteCullingID(fMainCullingID);
    fScenes.clear();
    if (fSystems && fSystems->GeometryEngineIfAny() == this)
        fSystems->SetGeometryEngine(nullptr);
}

void GeometryEngine::ForEachOctree(uint64_t sceneKey, const std::function<void(Octree&)>& visit)
{
    auto found = fScenes.find(sceneKey);
    if (found == fScenes.end() || !found->second)
        return;
    for (Octree* octree : found->second->Octrees())
        if (octree)
            visit(*octree);
}

uint64_t GeometryEngine::NewCullingID()
{
    if (!fFreeCullingIDs.empty()) {
        const uint64_t id = fFreeCullingIDs.back();
        fFreeCullingIDs.pop_back();
        return id;
    }
    return fNextCullingID++;
}

void GeometryEngine::DeleteCullingID(uint64_t id)
{
    // The records go from every scene, not only the current one: a released
    // identifier is handed out again, and the next camera that takes it
    // must not inherit another scene's occlusion switch and node marks.
    for (auto& [key, scene] : fScenes)
        if (scene)
            for (Octree* octree : scene->Octrees())
                if (octree != nullptr)
                    octree->RemoveCulling(id);
    if (id >= fNextCullingID)
        return;
    if (id == fNextCullingID - 1)
        --fNextCullingID;
    else
        fFreeCullingIDs.push_back(id);
    if (fNextCullingID == fFreeCullingIDs.size()) {
        fFreeCullingIDs.clear();
        fNextCullingID = 0;
    }
}

int64_t GeometryEngine::CullAndDraw(std::vector<Camera>& cameras, bool occlusion)
{
    IRenderEngine* engine = fSystems != nullptr ? fSystems->RenderEngineIfAny() : nullptr;
    if (engine == nullptr)
        return 0;
    int64_t drawn = 0;
    for (Camera& camera : cameras) {
        for (const auto& [key, scene] : fScenes) {
            if (!scene || (camera.fSceneKey != 0 && camera.fSceneKey != key))
                continue;
            for (Octree* octree : scene->Octrees()) {
                if (octree == nullptr)
                    continue;
                if (!occlusion)
                    octree->Culling(camera.fCullingID).fOcclusionCullingEnabled = 0;
                CullResult result;
                if (octree->ViewFrustumCull(camera, result) == nullptr)
                    continue;
                int32_t request[2] = {-1, -1};
                octree->QueueGeometry(camera, 0, request, 3);
            }
        }
        engine->PushCamera(&camera);
        drawn += engine->Render();
        engine->PopCamera();
    }
    return drawn;
}

std::vector<Scene*> GeometryEngine::Scenes() const
{
    std::vector<Scene*> scenes;
    for (const auto& [key, scene] : fScenes) {
        (void)key;
        scenes.push_back(scene.get());
    }
    return scenes;
}

uint64_t GeometryEngine::NewID()
{
    std::lock_guard<std::mutex> lock(fIDLock);
    return TakeIdentifier(fNextID, fFreeIDs);
}

void GeometryEngine::ReleaseID(uint64_t id)
{
    std::lock_guard<std::mutex> lock(fIDLock);
    fFreeIDs.push_back(id);
}

}  // namespace Quorv
