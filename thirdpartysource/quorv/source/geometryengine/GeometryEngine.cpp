/*
 * Creates and deletes scenes, hands out two kinds of identifiers, and culls and draws the scenes
 * for a caller's own cameras. All scene work goes through fScenes, whose entries may be null.
 * Culling identifiers key the records that culling keeps in the octrees, and their pool takes no
 * lock; the general identifiers are guarded by fIDLock.
 */
#include "geometryengine/GeometryEngine.h"

#include "common/IRenderEngine.h"
#include "common/Identifiers.h"
#include "common/Systems.h"
#include "geometryengine/Octree.h"

namespace Quorv {

bool GeometryEngine::NewScene(uint64_t sceneKey)
{
    // SceneFor also accepts a known key, so only this check tells a new scene from an existing
    // one.
    if (fScenes.count(sceneKey) != 0)
        return false;
    SceneFor(sceneKey);
    return true;
}

// The wait covers the background jobs of every scene, not just this one. Passing true lets a
// cancelled job that is still queued send its redraw request.
bool GeometryEngine::DeleteScene(uint64_t sceneKey)
{
    auto found = fScenes.find(sceneKey);
    if (found == fScenes.end())
        return false;
    // The frame-rate workers read these trees: their jobs end first.
    fFramerateMgr->CancelAllAndWait(true);
    if (found->second) {
        // Every pair leaves the nodes that hold it, node by node from the
        // roots, before the trees go.
        for (Octree* octree : found->second->Octrees()) {
            if (octree == nullptr)
                continue;
            std::vector<OctNode*> nodes;
            for (const Octree::RootEntry& entry : octree->fRoots)
                if (entry.root != nullptr)
                    nodes.push_back(entry.root);
            // The vector grows as children are appended, which may move its storage, so the
            // breadth-first walk goes by index and not by iterator.
            for (size_t next = 0; next < nodes.size(); ++next) {
                OctNode* node = nodes[next];
                for (std::vector<MeshInstancePair>* list : {&node->fObjects, &node->fBigObjects}) {
                    // Iterating over a copy keeps the loop valid when RemoveMesh changes the
                    // node's list.
                    const std::vector<MeshInstancePair> pairs = *list;
                    for (const MeshInstancePair& pair : pairs)
                        if (pair.first != nullptr && pair.second != nullptr)
                            node->RemoveMesh(*pair.first, *pair.second);
                }
                if (node->fHasChildren)
                    for (OctNode* child : node->fChildren)
                        if (child != nullptr)
                            nodes.push_back(child);
            }
        }
    }
    fScenes.erase(found);
    return true;
}

void GeometryEngine::ForEachOctree(uint64_t sceneKey, const std::function<void(Octree*)>& visit)
{
    auto found = fScenes.find(sceneKey);
    if (found == fScenes.end() || !found->second)
        return;
    for (Octree* octree : found->second->Octrees())
        if (octree)
            visit(octree);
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
    // The current scene's records go; other scenes keep theirs.
    ForEachOctreeInCurrentScene([id](Octree* octree) { octree->RemoveCulling(id); });
    if (id >= fNextCullingID)
        return;
    if (id == fNextCullingID - 1)
        --fNextCullingID;
    else
        fFreeCullingIDs.push_back(id);
    // Equal counts mean every identifier below fNextCullingID is free, so numbering restarts. With
    // 0, 1 and 2 in use, deleting 1 lists it, deleting 2 lowers the next number to 2, and deleting
    // 0 makes two listed, which resets the pool.
    if (fNextCullingID == fFreeCullingIDs.size()) {
        fFreeCullingIDs.clear();
        fNextCullingID = 0;
    }
}

int64_t GeometryEngine::CullAndDraw(std::vector<Camera>& cameras, bool occlusion, uint8_t drawKinds)
{
    IRenderEngine* engine = fSystems != nullptr ? fSystems->RenderEngineIfAny() : nullptr;
    if (engine == nullptr)
        return 0;
    int64_t drawn = 0;
    for (Camera& camera : cameras) {
        for (const auto& [key, scene] : fScenes) {
            // Scene key 0 selects every scene; with scenes 5 and 9, a camera keyed 9 skips 5.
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
        // No draw kind given: the opaque (0x02) and line (0x08) steps of a
        // plain frame.
        const uint8_t flags[3] = {drawKinds != 0 ? drawKinds : uint8_t(0x02 | 0x08), 0, 0};
        // Rendering inside the camera loop draws what this camera queued before the next one is
        // culled.
        drawn += engine->Render(flags);
        engine->PopCamera();
    }
    return drawn;
}

std::vector<Scene*> GeometryEngine::Scenes() const
{
    std::vector<Scene*> scenes;
    for (const auto& [key, scene] : fScenes) {
        (void)key;
        // These are borrowed pointers; erasing a scene from fScenes can leave them dangling.
        scenes.push_back(scene.get());
    }
    return scenes;
}

uint64_t GeometryEngine::NewID()
{
    std::lock_guard<std::mutex> lock(fIDLock);
    return TakeIdentifier(fNextID, fFreeIDs);
}

// The number is listed without a check, so callers must release it only once.
void GeometryEngine::ReleaseID(uint64_t id)
{
    std::lock_guard<std::mutex> lock(fIDLock);
    fFreeIDs.push_back(id);
}

}  // namespace Quorv
