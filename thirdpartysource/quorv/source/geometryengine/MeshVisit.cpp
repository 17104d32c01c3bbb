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
#include "geometryengine/TextureStreaming.h"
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
            // A text mesh with a textured material also chooses the
            // resolution its texture needs, from the engine's streaming object.
            const Material* material = mesh.fMaterialRecord;
            TextureStreaming* streaming = visit.fEngine != nullptr ? visit.fEngine->GetTextureStreaming() : nullptr;
            if ((mesh.fFlags & 0x1) != 0 && streaming != nullptr && material != nullptr &&
                material->fColorTexture != nullptr && position < mesh.fDetailLevels.size() &&
                !mesh.fDetailLevels[position].fIndices.empty() && (!visit.fFirstFlag || visit.fSecondFlag))
                ChooseTextureLevel(mesh, &instance, instance.fTransformPtr, box.fKey, material, visit.fCulling,
                                   visit.fEngine->PointSize(), streaming);
        }
    }
    if (visit.fVisitLock == nullptr)
        return RequestMeshLOD(visit, position);
    std::lock_guard<std::mutex> lock(*visit.fVisitLock);
    return RequestMeshLOD(visit, position);
}

bool RequestMeshLOD(const MeshVisit& visit, uint64_t position)
{
    Mesh& mesh = *visit.fMesh;
    InstanceMetaData& instance = *visit.fInstance;
    RenderData* rd = instance.RenderData(mesh);
    if (!EngineSettings::Get().dynamicLODSwitching) {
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
        job->fMeshIndex = static_cast<int64_t>(mesh.fHandle);
        job->fLevel = static_cast<int32_t>(mesh.fDetailLevels.size() - 1 - position);
        job->fDisplayMode = mode;
        visit.fTessellation->AddJob(job);
        return false;
    }
    if (state != kBuilt)
        return false;
    bool placed;
    {
        std::lock_guard<std::recursive_mutex> lock(rd->fLevelLock);
        LODIndexedData* data = LevelOf(*rd, position);
        placed = data != nullptr && data->fIndexBlock != nullptr;
    }
    if (placed) {
        if (rd->GetCameraDetailLevel(visit.fCameraID) == static_cast<int64_t>(position))
            return false;
        rd->SetCameraDetailLevel(visit.fCameraID, position);
        return true;
    }
    OctNode* node = visit.fNode;
    if (visit.fEngine == nullptr || node == nullptr)
        return false;
    const bool point = node->fOctree != nullptr && node->fOctree->fIsPointOctree != 0;
    {
        std::lock_guard<std::mutex> lock(node->fQueueLock);
        visit.fEngine->AddMesh(mesh, instance, position, point, node->fHasChildren ? node->fBigBatches : node->fBatches);
    }
    if (visit.fTouched != nullptr && rd->fBacking != nullptr)
        visit.fTouched->insert(rd->fBacking);
    return true;
}

}  // namespace Quorv
