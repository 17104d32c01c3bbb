#pragma once
// The renderer's record for one mesh of one instance: the level of detail each
// camera shows, where each level's vertices and indices live in the batch
// buffers, and which octree node, batch and backing hold the pair.

#include "common/KeyTable.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>

namespace Quorv {

struct MemBlock;
class Batch;
class BatchBacking;

// One level of detail of a pair that has buffer space; shared by instances
// of one mesh with equal transforms.
struct LODIndexedData {
    MemBlock* fVertexBlock = nullptr;
    MemBlock* fIndexBlock = nullptr;
    int64_t fInsertTime = 0;  // steady-clock nanoseconds
    uint8_t fFlags = 0;       // bit 0: ready (the level is in the drawn buffer)
    std::set<Batch*> fBatches;

    bool Ready() const { return (fFlags & 1) != 0; }
    void SetReady(bool ready) { fFlags = static_cast<uint8_t>(ready ? (fFlags | 1) : (fFlags & ~1)); }
};

class RenderData {
public:
    struct CameraIndexedData {
        uint64_t fDetailLevel : 4 = 15;  // 15: none
        uint64_t fUnused : 60 = 0;
    };

    int64_t GetCameraDetailLevel(uint64_t camera);
    void SetCameraDetailLevel(uint64_t camera, uint64_t level);
    void SetLevelReady(uint64_t level, bool ready);
    MemBlock* GetVertexBlock(uint64_t level);
    MemBlock* GetIndexBlock(uint64_t level);
    // The largest level whose record exists and is ready; -1 when none.
    int64_t HighestReadyLevel();
    // A camera asked for the level to be placed and waits to be shown it.
    // Taking answers whether it was waiting, and takes it off the level's
    // waiting set. Both under fLevelLock.
    void AddWaitingCamera(uint64_t level, uint64_t camera);
    bool TakeWaitingCamera(uint64_t level, uint64_t camera);

    uint64_t fHighPriorityIndex = kNullKey;
    CompactKeyTable<CameraIndexedData> fCameraData;
    CompactKeyTable<uint64_t> fPendingPositions;
    void* fOctNode = nullptr;
    Batch* fBatch = nullptr;
    BatchBacking* fBacking = nullptr;
    std::recursive_mutex fCameraLock;
    std::recursive_mutex fLevelLock;
    CompactKeyTable<std::shared_ptr<LODIndexedData>> fLevels;
    uint64_t fObjectIndex = kNullKey;
    uint32_t fListIndex = 0xFFFFFFFFu;
    uint32_t fVisibleIndex = 0xFFFFFFFFu;
    uint64_t fBatchIndex : 16 = 0xFFFF;
    uint64_t fBackingIndex : 32 = 0xFFFFFFFFu;
    uint32_t fRangeIndex = 0xFFFFFFFFu;
    uint8_t fOctreeFlags = 0x08;
    uint64_t fTextureSlot : 2 = 3;
    // Per level, the cameras waiting for it (guarded by fLevelLock).
    std::map<uint64_t, std::set<uint64_t>> fWaitingCameras;
};

inline constexpr uint32_t kNoIndex32 = 0xFFFFFFFFu;
inline constexpr uint64_t kNoBatchIndex = 0xFFFF;

// The level's record in a render record's table (null when none); the caller
// holds the record's level lock.
inline LODIndexedData* LevelOf(RenderData& rd, uint64_t level)
{
    std::shared_ptr<LODIndexedData>* slot = rd.fLevels.Find(level);
    return slot ? slot->get() : nullptr;
}

}  // namespace Quorv
