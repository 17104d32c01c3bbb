#include "geometryengine/MeshVisit.h"

#include "common/EngineSettings.h"
#include "common/IRenderEngine.h"
#include "common/Verify.h"
#include "geometryengine/Camera.h"
#include "geometryengine/DetailLevel.h"
#include "geometryengine/GraphicObject.h"
#include "geometryengine/Octree.h"
#include "geometryengine/RenderData.h"
#include "geometryengine/TessellationMgr.h"
#include "gl/GLBufferRoutines.h"
#include "graphicsengine/Material.h"

#include <memory>
#include <mutex>

namespace Quorv {

namespace {

constexpr int32_t kNotBuilt = 1;
constexpr int32_t kBuilt = 8;

int32_t LevelState(Mesh& mesh, uint64_t position)
{
    DetailLevel& level = mesh.fDetailLevels[position];
    std::lock_guard<std::mutex> lock(level.fLock);
    return level.fState;
}

}  // namespace

bool VisitMesh(const MeshVisit& visit)
{
    if (!VERIFYMSG("Quorv::VisitMesh", __LINE__, visit.fMesh != nullptr && visit.fInstance != nullptr, "unexpected"))
        return false;
    Mesh& mesh = *visit.fMesh;
    InstanceMetaData& instance = *visit.fInstance;
    if (DrawnNowhere(mesh, instance) || mesh.fDetailLevels.empty())
        return false;
    uint64_t position = 0;
    if (visit.fRequestedLevel == -1) {
        // The finest level with data, down to level 0.
        position = mesh.fDetailLevels.size() - 1;
        while (position > 0 && mesh.fDetailLevels[position].fIndices.empty())
            --position;
    } else {
        if (visit.fCulling == nullptr || visit.fCamera == nullptr)
            return false;
        // Without box data a mesh is drawn at level 0.
        if (mesh.fBoxData) {
            const MeshBoxData& box = *mesh.fBoxData;
            if (box.fForceLastLevel == 0) {
                const double* center = box.fUseMeshBox ? mesh.fCenter : box.fCenter;
                const double* halfSize = box.fUseMeshBox ? mesh.fHalfSize : box.fHalfSize;
                const DetailChoice choice =
                    ChooseDetailLevel(*visit.fCamera, *visit.fCulling, center, halfSize, instance.fTransformPtr, mesh);
                position = choice.fLevel;
                if (choice.fCulled) {
                    RenderData* rd = instance.RenderData(mesh);
                    std::lock_guard<std::recursive_mutex> lock(rd->fLevelLock);
                    LODIndexedData* data = LevelOf(*rd, position);
                    if (data == nullptr || data->fIndexBlock == nullptr)
                        return false;  // out of view with nothing loaded: nothing to stream
                }
            } else {
                position = mesh.LastLevel();
            }
            // A text mesh with a textured material also has the render
            // engine choose the resolution its texture needs.
            const Material* material = mesh.fMaterialRecord;
            const TextureLevelChooser* choose = visit.fChooseTextureLevel;
            if ((mesh.fFlags & 0x1) != 0 && choose != nullptr && *choose && material != nullptr &&
                material->fColorTexture != nullptr && position < mesh.fDetailLevels.size() &&
                !mesh.fDetailLevels[position].fIndices.empty() && (!visit.fFirstFlag || visit.fSecondFlag))
                (*choose)(mesh, &instance, instance.fTransformPtr, box.fKey, material, visit.fCulling);
        }
    }
    return RequestMeshLOD(visit, position);
}

namespace {

// Has the render data of the pair's level created by the render engine (its
// blocks in a backing, its place in one of the node's batches, its vertex
// stream written), under the engine's data lock, and files its backing in
// the caller's update set. The requesting camera now waits for the level.
bool CreateLevel(const MeshVisit& visit, RenderData& rd, uint64_t position)
{
    OctNode* node = visit.fNode;
    IRenderEngine* engine = visit.fEngine;
    if (engine == nullptr || node == nullptr)
        return false;
    Mesh& mesh = *visit.fMesh;
    InstanceMetaData& instance = *visit.fInstance;
    const bool point = node->fOctree != nullptr && node->fOctree->fIsPointOctree != 0;
    std::lock_guard<std::mutex> data(engine->DataLock());
    {
        // The node's batch lists are also walked by the frame's queueing.
        std::lock_guard<std::mutex> queue(node->fQueueLock);
        engine->AddMesh(mesh, instance, position, point, node->fHasChildren ? node->fBigBatches : node->fBatches);
    }
    rd.AddWaitingCamera(position, visit.fCameraID);
    if (visit.fTouched != nullptr && rd.fBacking != nullptr)
        visit.fTouched->insert(rd.fBacking);
    // The allocator's follow-up step.
    if (rd.fBacking != nullptr)
        engine->OnBackingUpdated(rd.fBacking, true);
    return true;
}

}  // namespace

bool RequestMeshLOD(const MeshVisit& visit, uint64_t position)
{
    Mesh& mesh = *visit.fMesh;
    InstanceMetaData& instance = *visit.fInstance;
    RenderData* rd = instance.RenderData(mesh);
    if (!DebugSettings::Get().dynamicSwitching) {
        const int64_t current = rd->GetCameraDetailLevel(visit.fCameraID);
        if (current >= 0 && static_cast<uint64_t>(current) < mesh.fLODThresholds.size())
            position = static_cast<uint64_t>(current);
    }
    if (position >= mesh.fDetailLevels.size())
        return false;
    // A visit of the frame's cameras marks the level as in use whatever the
    // request did, so that the eviction manager's age counts from its last use.
    struct Stamp {
        const MeshVisit& visit;
        RenderData* rd;
        uint64_t position;
        ~Stamp()
        {
            if (!visit.fStampLevel)
                return;
            std::lock_guard<std::recursive_mutex> lock(rd->fLevelLock);
            if (LODIndexedData* data = LevelOf(*rd, position))
                data->fInsertTime = SteadyNanoseconds();
        }
    } stamp{visit, rd, position};

    std::unique_lock<std::mutex> visitLock;
    if (visit.fVisitLock != nullptr)
        visitLock = std::unique_lock<std::mutex>(*visit.fVisitLock);
    // The pair's entry for the level: whether it has its record, whether it
    // has its stream (its blocks), whether it is ready (published), and
    // whether this camera was waiting for it.
    bool hasEntry = false;
    bool hasStream = false;
    bool ready = false;
    bool waiting = false;
    {
        std::lock_guard<std::recursive_mutex> lock(rd->fLevelLock);
        if (LODIndexedData* data = LevelOf(*rd, position)) {
            hasEntry = true;
            hasStream = data->fIndexBlock != nullptr;
            ready = data->Ready();
        }
        waiting = rd->TakeWaitingCamera(position, visit.fCameraID);
    }
    const int32_t state = LevelState(mesh, position);
    if (state == kNotBuilt) {
        // The mode follows the mesh's own type; a type without one (reported)
        // asks for nothing.
        GraphicObject* object = mesh.fGraphicObject;
        if (visit.fTessellation == nullptr || object == nullptr)
            return false;
        const uint16_t mode = MeshTypeToDisplayMode(mesh.fRenderType);
        if (mode == 0)
            return false;
        auto job = std::make_shared<TessellateGeometryJob>();
        job->fObject = object;
        job->fCreatorData = visit.fProvider;
        job->fMeshIndex = static_cast<int64_t>(mesh.fHandle);
        job->fLevel = static_cast<int32_t>(mesh.fDetailLevels.size() - 1 - position);
        job->fDisplayMode = mode;
        visit.fTessellation->AddJob(job);
        return false;
    }
    if (state != kBuilt)
        return false;
    if (ready && waiting) {
        // The level the camera waited for has arrived.
        bool changed = false;
        if (rd->GetCameraDetailLevel(visit.fCameraID) != static_cast<int64_t>(position)) {
            rd->SetCameraDetailLevel(visit.fCameraID, position);
            changed = true;
        }
        if (visit.fStreamPool != nullptr) {
            if (visit.fTouched != nullptr && rd->fBacking != nullptr)
                visit.fTouched->insert(rd->fBacking);
            UpdateVertexAttributeStream(mesh, instance, position, *visit.fStreamPool);
        }
        return changed;
    }
    if (!hasEntry)
        return CreateLevel(visit, *rd, position);
    // Placed and waiting to be published: nothing to do until it is ready.
    if (hasStream && waiting)
        return false;
    if (!CreateLevel(visit, *rd, position))
        return false;
    if (ready)
        rd->SetCameraDetailLevel(visit.fCameraID, position);
    return true;
}

}  // namespace Quorv
