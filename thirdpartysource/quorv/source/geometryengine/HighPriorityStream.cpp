#include "geometryengine/HighPriorityStream.h"

#include "common/EngineSettings.h"
#include "common/IRenderEngine.h"
#include "common/Verify.h"
#include "geometryengine/Batch.h"
#include "geometryengine/BatchBacking.h"
#include "geometryengine/GraphicObject.h"
#include "geometryengine/Octree.h"
#include "geometryengine/RenderData.h"

#include <algorithm>

namespace Quorv {

namespace {

constexpr int32_t kReady = 8;
// A queue is sorted again at most about once a second.
constexpr int64_t kResortNanoseconds = 1000999999;

double Volume(const Mesh& mesh)
{
    return mesh.fHalfSize[0] * mesh.fHalfSize[1] * mesh.fHalfSize[2];
}


// Places one pair at its first level (the second when the first has no
// indices and the second is ready) into the node's batches.
void PlacePair(OctNode* node, Mesh& mesh, InstanceMetaData& instance, RenderData& rd, IRenderEngine* engine,
               bool point, StreamStatus& status, std::set<BatchBacking*>& backings)
{
    uint64_t level = 0;
    if (mesh.fDetailLevels[0].fIndices.empty() && mesh.fDetailLevels.size() > 1 &&
        mesh.fDetailLevels[1].fState == kReady)
        level = 1;
    bool placedNew = false;
    {
        std::lock_guard<std::recursive_mutex> levels(rd.fLevelLock);
        LODIndexedData* data = LevelOf(rd, level);
        placedNew = data == nullptr || data->fIndexBlock == nullptr;
    }
    std::list<Batch*>& batches = node->fHasChildren ? node->fBigBatches : node->fBatches;
    if (placedNew) {
        // Queued pairs with nothing placed yet belong to this node.
        if (!VERIFYMSG("Quorv::HighPriorityStream", __LINE__, rd.fOctNode == node, "impossible"))
            return;
        {
            std::lock_guard<std::mutex> lock(node->fQueueLock);
            if (engine != nullptr)
                engine->AddMesh(mesh, instance, level, point, batches);
        }
        status.fChanged = true;
        // The backing publishes the level with its next update; the record
        // no longer points at the waiting entry.
        if (rd.fBacking != nullptr) {
            backings.insert(rd.fBacking);
            rd.fBacking->ForgetPendingPosition(mesh, instance, level);
        }
    } else {
        {
            std::lock_guard<std::mutex> lock(node->fQueueLock);
            if (engine != nullptr)
                engine->AddMesh(mesh, instance, level, point, batches);
        }
        status.fChanged = true;
        if (rd.fBatch != nullptr)
            rd.fBatch->SetDetailLevelForCamera(mesh, instance, kNullKey, level);
    }
}

}  // namespace

void HighPriorityStream(const std::vector<OctNode*>& nodes, IRenderEngine* engine, StreamStatus& status, int64_t start,
                        const std::function<void(const StreamStatus&)>& progress, std::mutex& streamLock,
                        const std::atomic<uint8_t>& stop, std::set<BatchBacking*>& backings)
{
    for (OctNode* node : nodes) {
        if (stop)
            return;
        if (node == nullptr)
            continue;
        auto& queue = node->fHighPriorityStreamToVRAM;
        if (!queue.empty() && start - node->fLastSortTime > kResortNanoseconds) {
            std::stable_sort(queue.begin(), queue.end(), [](const MeshInstancePair& a, const MeshInstancePair& b) {
                return Volume(*a.first) < Volume(*b.first);
            });
            for (size_t i = 0; i < queue.size(); ++i)
                queue[i].second->RenderData(*queue[i].first)->fHighPriorityIndex = i;
            node->fLastSortTime = start;
        }
        if (!queue.empty()) {
            std::lock_guard<std::mutex> streaming(streamLock);
            const bool point = node->fOctree != nullptr && node->fOctree->fIsPointOctree != 0;
            while (!queue.empty()) {
                const MeshInstancePair pair = queue.back();
                queue.pop_back();
                Mesh& mesh = *pair.first;
                InstanceMetaData& instance = *pair.second;
                RenderData& rd = *instance.RenderData(mesh);
                rd.fHighPriorityIndex = kNullKey;
                if (DrawnNowhere(mesh, instance))
                    continue;
                // A pair without a ready first level (or one that cannot be
                // placed) is dropped, but still counts against the budget
                // like a placed one: only hidden pairs are passed over.
                if (!mesh.fDetailLevels.empty() && mesh.fDetailLevels[0].fState == kReady)
                    PlacePair(node, mesh, instance, rd, engine, point, status, backings);
                // Compared in nanoseconds: a part of a millisecond past the
                // budget counts, so a budget of 0 tests the stop flag after
                // every placed pair.
                const int64_t budget = DebugSettings::Get().streamTimeBudgetMs;
                if (SteadyNanoseconds() - start > budget * 1000000) {
                    if (status.fReport && progress)
                        progress(status);
                    if (stop)
                        break;
                }
            }
        }
        node->fLastStreamTime = SteadyNanoseconds();
        start = node->fLastStreamTime;
    }
}

}  // namespace Quorv
