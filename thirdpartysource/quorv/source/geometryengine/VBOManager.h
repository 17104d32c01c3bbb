#pragma once
// Hands out contiguous blocks of equal-sized entities (one vertex of a format,
// or one 32-bit index) inside one buffer that grows on demand. The bytes live
// in the manager's VBODataStore; the manager books which ranges are in use,
// grows the store, copies caller data into the RAM copy and merges freed
// neighbours. Freed space is reused by later insertions and the trailing free
// block can be given back. The owner serialises every call on one manager.

#include "geometryengine/VBODataStore.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>

namespace Quorv {

class Systems;
struct MemBlock;

struct MemBlockFreeOrder {
    // Largest first; among equals the lowest offset first.
    bool operator()(const MemBlock* a, const MemBlock* b) const;
};
using MemBlockFreeSet = std::multiset<MemBlock*, MemBlockFreeOrder>;
struct MemBlockHandle;

// One contiguous range of entities. Records in the manager's set keep their
// address while they are in it; the handle leads back to the record's place.
struct MemBlock {
    MemBlock();
    MemBlock(uint64_t offset, uint64_t count, bool free);
    // A copy has no handle and no free position.
    MemBlock(const MemBlock& other);
    MemBlock& operator=(const MemBlock&) = delete;
    ~MemBlock();

    std::string Dump() const;

    mutable std::unique_ptr<MemBlockHandle> fHandle;
    mutable MemBlockFreeSet::iterator fFreePosition{};
    uint64_t fBlockOffset = 0;
    mutable uint64_t fEntityCount = 0;
    mutable bool fFree = false;
};

struct MemBlockByOffset {
    bool operator()(const MemBlock& a, const MemBlock& b) const { return a.fBlockOffset < b.fBlockOffset; }
};
using MemBlockSet = std::multiset<MemBlock, MemBlockByOffset>;
struct MemBlockHandle {
    MemBlockSet::iterator position;
};

struct VBOMemoryStats {
    uint64_t glBytes = 0;           // front + back GL buffer sizes
    uint64_t freeBufferBytes = 0;   // free bytes inside the buffer, without a trailing free block
    uint64_t ramBytes = 0;          // size of the RAM copy
    uint64_t freeRamBytes = 0;      // RAM copy bytes not in used blocks

    // How full the RAM copy and the GL buffers are: 1 - free / size, 1.0
    // for a size of 0.
    double RamFillRatio() const { return ramBytes == 0 ? 1.0 : 1.0 - double(freeRamBytes) / double(ramBytes); }
    double GLFillRatio() const { return glBytes == 0 ? 1.0 : 1.0 - double(freeBufferBytes) / double(glBytes); }
};

class VBOManager {
public:
    VBOManager(Systems* systems, uint64_t bytesPerEntity, uint32_t minEntities, uint32_t maxEntities);
    ~VBOManager();
    VBOManager(const VBOManager&) = delete;
    VBOManager& operator=(const VBOManager&) = delete;

    // Reserves a block of byteCount / bytes-per-entity entities and copies the
    // source (when given) into the RAM copy at the block.
    bool Insert(const void* source, uint64_t byteCount, MemBlock*& block);
    bool Insert(uint64_t entityCount, MemBlock*& block);
    // Frees the block and nulls the caller's pointer.
    bool Delete(MemBlock*& block);
    bool RequestMoreMemory(uint64_t entityCount);
    void AllocateInitial(uint64_t entityCount);
    bool InsertToFreeBlock(MemBlock* block, uint64_t entityCount);
    void SetAppropriateMemBlockFree(MemBlock* block, bool free);
    void SetAppropriateEntityCount(MemBlock* block, uint64_t count, bool free);
    void SetCountAndFree(const char* name, MemBlock* block, uint64_t count, bool free);
    void SetAppropriateMemBlockData(MemBlock*& block, uint64_t offset, uint64_t count, bool free);
    bool MergeAdjacentFreeBlocks(MemBlock*& block);
    void ReleaseTrailingFreeBlock();
    void Clear(bool release);
    void* MapUsed();
    void FlushChanges() { fDataStore.FlushChanges(); }
    void Swap() { fDataStore.Swap(); }
    void Verify();
    bool VerifyData(bool checkOrder, bool checkMerged, bool checkFreeSet, bool checkSum);
    std::string Dump();
    void Reset();
    bool HasFreeBlockFor(uint64_t entityCount) const;
    bool CanGrowFor(uint64_t entityCount) const;
    VBOMemoryStats GetMemoryStats();

    // Copies bytes into a block of this manager, from `entity` on; refused
    // when the range leaves the block.
    bool WriteEntities(const MemBlock* block, uint64_t entity, const void* source, uint64_t byteCount);

    VBODataStore& DataStore() { return fDataStore; }
    const MemBlockSet& MemBlocks() const { return fMemBlocks; }
    const MemBlockFreeSet& FreeBlocks() const { return fFreeBlocks; }
    const MemBlock* EmptyBlock() const { return &fEmptyBlock; }
    uint64_t BytesPerEntity() const { return fBytesPerEntity; }
    uint64_t EntitiesAllocated() const { return fEntitiesAllocated; }
    uint64_t EntitiesFree() const { return fEntitiesFree; }
    uint32_t MaxEntities() const { return fMaxEntities; }
    uint32_t MinEntities() const { return fMinEntities; }
    bool Fragmented() const { return fFragmented; }
    bool FreeBlocksFragmented() const { return fFreeBlocksFragmented; }
    // Whether `block` is a record of this manager's set (or its empty block).
    bool Owns(const MemBlock* block) const;

    // Reservation counter of the owning backing; no operation here touches it.
    uint64_t fReserved = 0;

private:
    MemBlock* AddRecord(uint64_t offset, uint64_t count, bool free);
    void EraseRecord(MemBlock* block);
    void FileFree(MemBlock* block);
    void UnfileFree(MemBlock* block);
    bool HandleLeadsBack(const MemBlock* block) const;
    bool IsFiledFree(const MemBlock* block) const;
    MemBlock* LastBlock() const;
    uint64_t TrailingFreeCount() const;

    VBODataStore fDataStore;
    MemBlockSet fMemBlocks;
    MemBlockFreeSet fFreeBlocks;
    uint64_t fBytesPerEntity;
    uint64_t fEntitiesAllocated = 0;
    uint64_t fEntitiesFree = 0;
    uint32_t fMaxEntities;
    uint32_t fMinEntities;
    bool fFragmented = false;
    bool fFreeBlocksFragmented = false;
    MemBlock fEmptyBlock;
    Systems* fSystems;
};

// The block-manager self-test: a million-entity manager churned by random
// insertions and deletions of 100000 blocks until all are freed again;
// answers whether the manager verified and ended with every entity free.
bool RunVBOManagerChurn(uint32_t seed);
// The threaded block-manager self-test: per iteration a worker, let go,
// inserts blocks for a work list of `items` entries while the calling thread
// takes items too and, once the worker has stopped, deletes what it
// inserted. Answers true when every iteration has run.
bool RunThreadedVBOManagerTest(uint32_t iterations, uint32_t items);
// How often the "TestVBOManager" self-test runs the churn and the threaded
// test's iterations; a program that runs the self-test in its own checks may
// lower them.
struct VBOManagerSelfTestRounds {
    uint32_t churn = 1000000;
    uint32_t threaded = 10000;
};
VBOManagerSelfTestRounds& VBOManagerTestRounds();
// The GL smoke test in a context of its own, which the "TestVBOManager"
// self-test runs first when it is set: the render engine's library sets it
// at load, since this library cannot reach that one.
std::function<bool()>& ScratchGLTest();

}  // namespace Quorv
