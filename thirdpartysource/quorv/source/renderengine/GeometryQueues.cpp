// Routing of single meshes (objects not drawn through their batch's index
// ranges) into the render engine's geometry queues. The mesh still lives in
// its batch's buffers: the queued entry carries the vertex array, the byte
// offset of the mesh's first index and the origin its vertices are stored
// relative to, so the passes draw it with one call.
#include "renderengine/RenderEngine.h"

#include "common/EngineExceptions.h"
#include "common/Verify.h"
#include "geometryengine/Batch.h"
#include "geometryengine/BatchBacking.h"
#include "geometryengine/Camera.h"
#include "geometryengine/GraphicObject.h"
#include "geometryengine/RenderData.h"
#include "geometryengine/VBOManager.h"

#include <algorithm>
#include <new>
#include <vector>

namespace Quorv {

namespace {

constexpr const char* kQueueGeometry = "Quorv::RenderEngine::QueueGeometry";

// Caller's pass flags.
constexpr uint16_t kPassOpaque = 0x0001;
constexpr uint16_t kPassLines = 0x0002;
constexpr uint16_t kPassWires = 0x0004;
constexpr uint16_t kPassSortable = 0x0008;
constexpr uint16_t kPassWires2 = 0x0800;
constexpr uint16_t kPassGroundShadows = 0x1000;
constexpr uint16_t kPassPlanar = 0x2000;

// Mesh flags.
constexpr int32_t kText = 0x1;
constexpr int32_t kCrop = 0x8;
constexpr int32_t kNeverDeEmphasized = 0x100;
constexpr int32_t kAutoRotate = 0x600;

bool AutoRotates(const Mesh& mesh)
{
    return (mesh.fFlags & kAutoRotate) != 0 || (mesh.fGraphicObject != nullptr && mesh.fGraphicObject->fAutoScaleSize != 0.0);
}

// The view depth of a point after the instance transform: the third row of
// the column-major view matrix applied to the transformed point, its w
// included (1 without a transform).
double ViewDepth(const Camera* camera, const double point[3], const double* transform)
{
    double p[4] = {point[0], point[1], point[2], 1.0};
    if (transform != nullptr)
        for (int a = 0; a < 4; ++a)
            p[a] = transform[a] * point[0] + transform[4 + a] * point[1] + transform[8 + a] * point[2] + transform[12 + a];
    if (camera == nullptr)
        return 0.0;
    const double* v = camera->fViewMatrix;
    return v[2] * p[0] + v[6] * p[1] + v[10] * p[2] + v[14] * p[3];
}

}  // namespace

// A translucent mesh of a solid or line pass is queued as a stacked item
// (order value -1), not at its stacking value: at a stacking value of 0 or
// more the transparent pass would hand it to the flat 2D path, drawing a lit
// translucent solid unlit and letting it cast no shadow (held by
// ShadowTest.TransparentObjectsCastUnlessNearlyClear and
// ScenePassesTest.EachPassDrawsTheObjectsOfItsKindWhereTheyLie).
bool RenderEngine::QueueTransparentPart(DrawList2DData entry)
{
    entry.fStackingValue = -1.0f;
    fTransparentDrawList.back().push_back(entry);
    return true;
}

bool RenderEngine::QueueGeometry(Mesh& mesh, InstanceMetaData& instance, uint16_t passFlags, Camera* camera)
{
    try {
        return RouteGeometry(mesh, instance, passFlags, camera);
    } catch (const std::bad_alloc&) {
        RaiseMemoryException(3719, kRenderEngineSource);
    }
}

bool RenderEngine::RouteGeometry(Mesh& mesh, InstanceMetaData& instance, uint16_t passFlags, Camera* camera)
{
    const int32_t visibility = instance.fKind;
    if (visibility == 3)
        return false;
    if (visibility == 2 && (mesh.fFlags & kNeverDeEmphasized) != 0)
        return false;
    if (mesh.fKind == 1 && mesh.fLineWeight == 0.0f)
        return false;
    if (!instance.HasRenderData(mesh))
        return false;
    RenderData* rd = instance.RenderData(mesh);
    Batch* batch = rd->fBatch;
    if (batch == nullptr || batch->fBacking == nullptr || batch->fBacking->fVAOs[0] == 0)
        return false;
    const uint32_t vertexArray = batch->fBacking->fVAOs[0];

    int64_t level = -1;
    // The levels chosen per camera are filed under the camera's culling
    // identifier (the frame-rate manager's visits), not under its key: a
    // crop's camera has a key of its own and would find no level.
    if (fReducedDetail && camera != nullptr)
        level = rd->GetCameraDetailLevel(camera->fCullingID);
    else
        level = rd->HighestReadyLevel();
    if (level < 0 || static_cast<uint64_t>(level) >= mesh.fDetailLevels.size())
        return false;
    MemBlock* slot = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(rd->fLevelLock);
        if (LODIndexedData* data = LevelOf(*rd, static_cast<uint64_t>(level)))
            slot = data->fIndexBlock;
    }
    // What is drawn is the level's range in the index store: a level whose
    // CPU index copy was let go after the upload still draws, one whose
    // stored range holds no index does not.
    if (slot != nullptr && slot->fEntityCount == 0)
        return false;
    if (!VERIFYMSG(kQueueGeometry, 3719, slot != nullptr, "Attempting to draw invalid object in invalid batch"))
        return false;

    const uint32_t indexOffset = static_cast<uint32_t>(slot->fBlockOffset * 4);
    const double* transform = instance.fTransformPtr;
    double origin[3] = {batch->fOrigin[0], batch->fOrigin[1], batch->fOrigin[2]};
    if (AutoRotates(mesh)) {
        if (!VERIFYMSG(kQueueGeometry, __LINE__, transform != nullptr, "transform ptr should not be 0!"))
            return false;
        origin[0] = transform[12], origin[1] = transform[13], origin[2] = transform[14];
    }
    const bool translucent = mesh.fHasAlpha != 0;
    const bool sortable = (passFlags & kPassSortable) != 0 &&
                          (mesh.fKind != 0 || (mesh.fFlags & (kText | kCrop)) != 0 || (visibility == 2 && translucent)) &&
                          (mesh.fFlags & kNeverDeEmphasized) == 0;
    const bool alwaysQueued = (instance.fDisplayFlags & 0x2) != 0;
    const float stacking = StackingValue(mesh, instance);
    const uint64_t renderKey = camera != nullptr ? camera->fSectionHandle : 0;

    auto object = [&](bool style) {
        RenderableObject entry;
        entry.fMesh = &mesh;
        entry.fInstance = &instance;
        entry.fVertexArray = vertexArray;
        entry.fStyleMesh = style ? &mesh : nullptr;
        entry.fTransform = style ? transform : nullptr;
        for (int a = 0; a < 3; ++a)
            entry.fOrigin[a] = origin[a];
        entry.fDepth = 0.0f;
        entry.fIndexOffset = indexOffset;
        entry.fRenderKey = renderKey;
        entry.fDetailLevel = static_cast<uint64_t>(level);
        entry.fStackingValue = static_cast<int32_t>(stacking);
        entry.fBacking = batch->fBacking;
        entry.fFlags = static_cast<uint32_t>(mesh.fFlags);
        return entry;
    };
    auto item = [&]() {
        DrawList2DData entry;
        entry.fMesh = &mesh;
        entry.fInstance = &instance;
        entry.fVertexArray = vertexArray;
        entry.fStyleMesh = &mesh;
        entry.fTransform = transform;
        for (int a = 0; a < 3; ++a)
            entry.fOrigin[a] = origin[a];
        entry.fBlackAndWhite = alwaysQueued;
        entry.fDepth = ViewDepth(camera, mesh.fCenter, transform);
        entry.fIndexOffset = indexOffset;
        entry.fFlags = static_cast<uint32_t>(instance.fDisplayFlags);
        entry.fStackingValue = stacking;
        entry.fRenderKey = renderKey;
        entry.fDetailLevel = static_cast<uint64_t>(level);
        entry.fDeEmphasized = visibility == 2;
        entry.fBacking = batch->fBacking;
        entry.fStackingOrder = instance.fStackingOrder;
        return entry;
    };

    if (visibility == 2) {
        if ((passFlags & (kPassOpaque | kPassWires)) != 0) {
            fDeEmphasizedTransparentDrawList.back().push_back(object(false));
            return true;
        }
        if (!alwaysQueued && !sortable)
            return true;
    } else if (visibility != 0 && !alwaysQueued && !sortable) {
        return true;
    }

    if ((passFlags & (kPassOpaque | kPassGroundShadows)) != 0) {
        if (translucent)
            return QueueTransparentPart(item());
        if (mesh.fKind == 0) {
            fGeometryByKey[mesh.MaterialID()].push_back(object(true));
            return true;
        }
        return false;
    }
    if ((passFlags & kPassLines) != 0) {
        if (translucent)
            return QueueTransparentPart(item());
        if (mesh.fKind == 2) {
            fGeometryItems.push_back(object(true));
            return true;
        }
        return false;
    }
    if ((passFlags & (kPassWires | kPassWires2)) != 0) {
        if (mesh.fKind == 1) {
            fGeometryItems.push_back(object(true));
            return true;
        }
        return false;
    }
    if ((passFlags & (kPassSortable | kPassPlanar)) == 0)
        return true;

    const bool grey = visibility == 2;
    if ((mesh.fFlags & kCrop) != 0) {
        (grey ? fDeEmphasizedCropDrawList : fCropDrawList).push_back(item());
        return true;
    }
    const bool screen = instance.fOctreeSelector != 0;
    std::vector<DrawList2DData>& plain = screen ? fScreenDrawList : fPlanarDrawList;
    std::vector<DrawList2DData>& deEmphasized = screen ? fDeEmphasizedScreenDrawList : fDeEmphasizedPlanarDrawList;
    if (translucent)
        (grey ? deEmphasized : fTransparentDrawList.back()).push_back(item());
    else if ((mesh.fFlags & kText) != 0)
        fTransparentDrawList.back().push_back(item());
    else
        (grey ? deEmphasized : plain).push_back(item());
    return true;
}

void RenderEngine::RemoveObjectMeshes(GraphicObject& object, InstanceMetaData& instance)
{
    GraphicObject::MeshList* meshes = object.GetMeshes(0x2008);
    if (meshes == nullptr)
        return;
    for (Mesh& mesh : *meshes)
        RemoveMeshFromAllBatches(mesh, instance, true);
}

}  // namespace Quorv
