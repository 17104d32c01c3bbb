#pragma once
// A set of mesh-instance pairs drawn together from one backing's buffers with
// one vertex-array object and one set of index ranges. A pair joins only when
// it agrees with the batch on everything its shader state and draw queue
// depend on (the batch key) and a texture slot is left for its material.

#include "common/IndexRanges.h"
#include "common/KeyTable.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Quorv {

class BatchBacking;
class InstanceMetaData;
class Material;
class Mesh;
class RenderData;
class Systems;

// Stacking value of a pair (also the w of every position).
float StackingValue(const Mesh& mesh, const InstanceMetaData& instance);
// The pair's batch origin: its transformed mesh centre on the 1,000,000 grid.
void GridOrigin(const Mesh& mesh, const InstanceMetaData& instance, double origin[3]);
// Draw category from the mesh render type and the instance.
int32_t BatchCategory(const Mesh& mesh, const InstanceMetaData& instance);
// Textured-parts count of a mesh.
uint64_t TexturedPartsCount(const Mesh& mesh);
// pack(x, y) of two values in [-1, 1] into one float.
float PackNormalizedFloats(float x, float y);

class Batch {
public:
    // `enabled`: the batch is queued for drawing and may draw a camera's
    // own index ranges (fEnabled).
    explicit Batch(Systems* systems, uint8_t enabled = 1);
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

    void Instantiate(Mesh& mesh, InstanceMetaData& instance, int32_t textureSlotHint);
    bool MeshFitsInBatch(Mesh& mesh, InstanceMetaData& instance, uint64_t level, int64_t& materialID,
                         float& lineWeight, int32_t textureSlotHint);
    bool MeshFitsInBatch(Mesh& mesh, InstanceMetaData& instance, uint64_t level, int32_t textureSlotHint);
    void InsertMesh(Mesh& mesh, InstanceMetaData& instance, uint64_t level);
    bool RemoveMesh(Mesh& mesh, InstanceMetaData& instance, uint64_t level);
    uint64_t NumDetailLevelsInBatch() const { return fDetailLevelCount; }
    uint32_t BatchID() const;
    bool IsCategory(int32_t category) const { return fCategory == category; }
    void SetDetailLevelForCamera(Mesh& mesh, InstanceMetaData& instance, uint64_t camera, uint64_t level);
    // Writes the level's vertices and rebased indices into the backing's RAM copies.
    void WriteVertexAttributeStream(Mesh& mesh, InstanceMetaData& instance, uint64_t level);

    // The ranges a camera draws: its own record when it has one, else the default.
    IndexRanges RangesForCamera(uint64_t camera);
    // Runs `use` on those ranges under the batch's and the ranges' locks,
    // without copying them.
    template <typename Use>
    void WithRangesForCamera(uint64_t camera, Use&& use)
    {
        std::lock_guard<std::mutex> lock(fLock);
        IndexRanges& ranges =
            (camera != kNullKey && fCameraRanges.Contains(camera)) ? fCameraRanges[camera] : *fRanges;
        std::lock_guard<std::mutex> rangesLock(*ranges.Mutex());
        use(static_cast<const IndexRanges&>(ranges));
    }
    // The frame's draw path: the camera's own record only when it gives
    // every pair of the batch a range (as many set slots as the default
    // record), else the default; no copy.
    template <typename Use>
    void WithDrawRanges(uint64_t camera, Use&& use)
    {
        std::lock_guard<std::mutex> lock(fLock);
        IndexRanges& ranges = DrawRangesOf(camera);
        std::lock_guard<std::mutex> rangesLock(*ranges.Mutex());
        use(static_cast<const IndexRanges&>(ranges));
    }

    // With fLock held: the record WithDrawRanges describes.
    IndexRanges& DrawRangesOf(uint64_t camera)
    {
        if (camera == kNullKey || !fCameraRanges.Contains(camera))
            return *fRanges;
        IndexRanges& own = fCameraRanges[camera];
        uint64_t wanted = 0, have = 0;
        {
            std::lock_guard<std::mutex> rangesLock(*fRanges->Mutex());
            wanted = fRanges->SetCount();
        }
        {
            std::lock_guard<std::mutex> rangesLock(*own.Mutex());
            have = own.SetCount();
        }
        return have == wanted ? own : *fRanges;
    }

    BatchBacking* fBacking = nullptr;
    std::list<Batch*>* fOctNodeBatches = nullptr;
    std::list<Batch*>::iterator fOctNodeEntry{};
    uint64_t fBackingIndex = ~uint64_t(0);
    std::mutex fLock;
    KeyTable<IndexRanges> fCameraRanges;
    std::unique_ptr<IndexRanges> fRanges = std::make_unique<IndexRanges>();
    uint64_t fNextRangeIndex = 0;
    std::vector<uint64_t> fFreeRangeIndices;
    std::map<uint64_t, std::pair<Material*, int32_t>> fMaterialIDs;
    std::map<uint64_t, int32_t> fMaterialUseCounts;
    std::map<uint64_t, int32_t> fMaterialToTexUnit;
    uint8_t fTexUnitFree[4] = {1, 1, 1, 1};
    double fOrigin[3] = {0, 0, 0};
    uint64_t fShareTag = 0;
    uint8_t fHasMaterial = 0;
    uint8_t fHasAlpha = 0;
    uint8_t fTranslucent = 0;
    uint8_t fMeshByte3 = 0;
    int32_t fMeshKind = 0;
    float fLineWeight = 1.0f;
    int32_t fRenderType = 0;
    uint8_t fInstantiated = 0;
    uint8_t fMeshFlag80 = 0;
    uint8_t fBlackAndWhite = 0;
    int32_t fStackingBucket = 0;
    uint8_t fNoTextures = 1;
    uint64_t fDetailLevelCount = 0;
    int32_t fCategory = 0;
    std::vector<std::pair<Mesh*, InstanceMetaData*>> fMeshes;
    uint8_t fEnabled = 1;
    // The keyed render that draws this batch (0: the unkeyed render); a
    // render of another key leaves it queued for its own.
    uint64_t fRenderKey = 0;
    Systems* fSystems;

private:
    bool AssignTextureSlot(int64_t materialID, Material* material, int32_t hint, RenderData* rd);
    // Under rd's level lock: repairs the ranges for a level leaving the batch.
    bool RemoveLevel(Mesh& mesh, InstanceMetaData& instance, RenderData* rd, uint64_t level, uint64_t& others);
};

}  // namespace Quorv
