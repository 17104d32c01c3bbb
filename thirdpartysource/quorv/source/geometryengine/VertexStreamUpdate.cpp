#include "geometryengine/VertexStreamJob.h"

#include "common/Verify.h"
#include "geometryengine/Batch.h"
#include "geometryengine/BatchBacking.h"
#include "geometryengine/GraphicObject.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <utility>
#include <vector>

namespace Quorv {

bool UpdateVertexAttributeStream(Mesh& mesh, InstanceMetaData& instance, uint64_t level,
                                 std::shared_ptr<VertexStreamGroup>& pool)
{
    GraphicObject* object = mesh.fGraphicObject;
    if (!object || !object->fDirectBuild || !instance.HasRenderData(mesh) || level >= mesh.fDetailLevels.size())
        return false;
    RenderData* rd = instance.RenderData(mesh);
    BatchBacking* backing = rd->fBacking;
    MemBlock* vertexBlock = nullptr;
    MemBlock* indexBlock = nullptr;
    {
        std::lock_guard<std::recursive_mutex> lock(rd->fLevelLock);
        if (LODIndexedData* data = LevelOf(*rd, level)) {
            vertexBlock = data->fVertexBlock;
            indexBlock = data->fIndexBlock;
        }
    }
    if (!backing || !vertexBlock)
        return false;

    DetailLevel& detail = mesh.fDetailLevels[level];
    const int32_t layout = backing->Kind();
    const bool positions = kLayoutSlots[layout][0] >= 0 && (detail.fUpdateFlags & 0x01) != 0;
    const bool normals = kLayoutSlots[layout][2] >= 0 && (detail.fUpdateFlags & 0x02) != 0;
    const uint64_t base = vertexBlock->fBlockOffset;

    // The written ranges are recorded with the backing once the store's lock
    // is given back: the backing's change handling takes its own lock and
    // then the stores', never the other way round.
    std::vector<std::pair<uint64_t, uint64_t>> vertexRanges, indexRanges;
    if (positions || normals) {
        VBODataStore& store = backing->Vertices().DataStore();
        std::lock_guard<std::recursive_mutex> storeLock(store.Lock());
        std::shared_ptr<void> holder;
        uint8_t* data = store.LockedData(holder);
        const float w = StackingValue(mesh, instance);
        if (!pool)
            pool = std::make_shared<VertexStreamGroup>(ProcessVertexStreamJob, -1);
        // A range is written only where it lies inside the level and its block,
        // so a stale range never reaches a neighbour's vertices.
        const uint64_t limit = std::min<uint64_t>(detail.VertexCount(), vertexBlock->fEntityCount);
        std::vector<VertexStreamJob> jobs;
        for (auto [first, end] : detail.fChangedRanges[0]) {
            if (end > limit) {
                VERIFYMSG("Quorv::UpdateVertexAttributeStream", 0, false, "vertex range outside the level");
                end = limit;
            }
            if (first > end)
                continue;
            // An empty range is recorded too; it makes no job.
            vertexRanges.emplace_back(base + first, base + end);
            if (data && first < end)
                MakeVertexStreamJobs(*pool, detail, first, end, layout,
                                     data + kLayoutStrides[layout] * (base + first), positions, normals, w, jobs);
        }
        // The jobs of every range go to the pool together, waited for once.
        RunVertexStreamJobs(*pool, jobs);
    }

    if ((detail.fUpdateFlags & 0x08) != 0 && indexBlock) {
        VBODataStore& store = backing->Indices().DataStore();
        std::lock_guard<std::recursive_mutex> storeLock(store.Lock());
        std::shared_ptr<void> holder;
        auto* indices = reinterpret_cast<uint32_t*>(store.LockedData(holder));
        const uint64_t firstIndex = indexBlock->fBlockOffset;
        const bool lines = mesh.fKind == 2;
        const uint64_t vertexCount = detail.VertexCount();
        for (auto [first, end] : detail.fChangedRanges[1]) {
            end = std::min<uint64_t>(end, detail.fIndices.size());
            if (first >= end)
                continue;
            // Line meshes keep two of every three indices; a level index lands
            // at its stored position. The batch writer's rule lays the stored
            // index list of a line mesh out without every third level index
            // (positions 2, 5, 8, ...), and the block holds two thirds of the
            // level's count; the stream update's rule rewrites exactly those
            // dropped positions at first index + i. Both cannot hold: writing
            // at first index + i into that layout overwrites kept indices and
            // runs past the block. The writer's rule, which defines the
            // stored layout, holds: the kept indices are rebased where the
            // writer stored them.
            auto stored = [lines](uint64_t i) { return lines ? (i / 3) * 2 + i % 3 : i; };
            uint64_t storedFirst = ~uint64_t(0), storedEnd = 0;
            for (uint64_t i = first; i < end; ++i) {
                if (lines && i % 3 == 2)
                    continue;
                storedFirst = std::min(storedFirst, stored(i));
                storedEnd = std::max(storedEnd, stored(i) + 1);
            }
            if (storedEnd > storedFirst)
                indexRanges.emplace_back(firstIndex + storedFirst, firstIndex + storedEnd);
            if (!indices)
                continue;
            for (uint64_t i = first; i < end; ++i) {
                if (lines && i % 3 == 2)
                    continue;
                const uint64_t at = stored(i);
                const uint32_t index = detail.fIndices[i];
                // Refused: the backing's buffers are shared by many meshes, so a
                // stored position past this block would overwrite a neighbour's
                // indices, and a level index past the level's vertices would draw
                // from a neighbour's vertices (or past the buffer's end).
                if (at >= indexBlock->fEntityCount || index >= vertexCount) {
                    VERIFYMSG("Quorv::UpdateVertexAttributeStream", 0, false, "index outside the level");
                    continue;
                }
                indices[firstIndex + at] = static_cast<uint32_t>(base + index);
            }
        }
        detail.fUpdateFlags &= static_cast<uint8_t>(~0x08);
        detail.fAppliedState = detail.fState;
    }
    for (auto [first, end] : vertexRanges)
        backing->AddChangedVertexRange(first, end);
    for (auto [first, end] : indexRanges)
        backing->AddChangedIndexRange(first, end);
    return true;
}

}  // namespace Quorv
