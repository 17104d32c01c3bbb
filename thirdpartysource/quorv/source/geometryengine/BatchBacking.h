#pragma once
// The GPU storage a group of batches shares: one growing vertex buffer and
// one growing index buffer, each a block manager over a data store, and a pair
// of vertex-array objects. Every batched level of a mesh-instance pair owns
// (or shares with another instance of the mesh) one vertex and one index block.
//
// Lock order: fChangeLock, fReadyLock, fAllocLock, then a render record's
// fLevelLock; the backing's locks are always taken before any record's.

#include "geometryengine/VBOManager.h"

#include <cstdint>
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>

namespace Quorv {

class Batch;
class Mesh;
class InstanceMetaData;
class RenderData;
class Systems;

// Byte offsets of the five attributes (position, colour, normal, vertex
// identifier, texture coordinates) per vertex format; -1 = absent.
struct VertexFormat {
    uint32_t bytesPerVertex;
    int32_t offsets[5];
};
inline constexpr VertexFormat kVertexFormats[4] = {
    {80, {0, 16, 32, 48, 64}},
    {64, {0, 16, 32, 48, -1}},
    {32, {0, 16, -1, -1, -1}},
    {16, {0, -1, -1, -1, -1}},
};
enum VertexAttribute { kPositionAttr = 0, kColorAttr = 1, kNormalAttr = 2, kVertexIDAttr = 3, kUVAttr = 4 };

// Vertex and index estimate of a mesh for the vertex budget.
struct Reservation {
    uint64_t vertices = 0;
    uint64_t indices = 0;
};
Reservation ReservationEstimate(const Mesh& mesh);
// Index count of a level as stored: two thirds for line meshes of kind 2.
uint64_t StoredIndexCount(const Mesh& mesh, uint64_t indexCount);

// A level written since the last flush, or flushed and waiting for the swap.
struct PendingLevel {
    Mesh* mesh = nullptr;
    InstanceMetaData* instance = nullptr;
    uint64_t level = 0;
    uint64_t camera = ~uint64_t(0);
};

// Options of one change-handling call.
struct ChangeOptions {
    bool onGLThread = false;
    bool respectDelay = false;
    bool force = false;
    std::function<void()> beforeGL;
};

class BatchBacking {
public:
    BatchBacking(Systems* systems, int32_t format);
    ~BatchBacking();
    BatchBacking(const BatchBacking&) = delete;
    BatchBacking& operator=(const BatchBacking&) = delete;

    void Reserve(const Mesh& mesh);
    void Unreserve(const Mesh& mesh);
    bool HasRoom() const;

    // Gives the level blocks (or shares another instance's). `shared` answers
    // the record whose data the pair now shares; the result is false when an
    // insertion failed, so a caller never writes a level without blocks.
    bool AllocateMesh(Mesh& mesh, InstanceMetaData& instance, uint64_t level, RenderData*& shared);
    // Shorter form: the shared record, or null for a fresh level or a failure.
    RenderData* AllocateMesh(Mesh& mesh, InstanceMetaData& instance, uint64_t level);
    void Modified(Mesh* mesh, InstanceMetaData* instance, uint64_t level);
    bool FreeMesh(Mesh& mesh, InstanceMetaData& instance, uint64_t level);
    std::vector<uint64_t> LoadedDetailLevels(RenderData* rd, Mesh& mesh, InstanceMetaData& instance);
    uint64_t LoadedDetailLevelCount(RenderData* rd, Mesh& mesh, InstanceMetaData& instance)
    {
        return LoadedDetailLevels(rd, mesh, instance).size();
    }
    PendingLevel* FindPendingEntry(Mesh& mesh, InstanceMetaData& instance, uint64_t level);
    PendingLevel* FindPendingEntry(std::vector<PendingLevel>& list, Mesh& mesh, InstanceMetaData& instance,
                                   uint64_t level);
    // Under the backing's lock: when the pair's level waits here to be
    // published, its record forgets where (the entry is no longer found).
    void ForgetPendingPosition(Mesh& mesh, InstanceMetaData& instance, uint64_t level);
    bool HandleChanges(const ChangeOptions& options);
    // The same for callers outside the engine: the three option bytes given
    // one by one and nothing to run before the GL work.
    bool HandleChanges(bool onGLThread, bool respectDelay, bool force);
    // Off the GL thread, on a thread whose current context shares the GL
    // thread's buffers (a worker's background context): swaps the pending
    // changes in at once (flushed first where they are still only in the RAM
    // copies), so their levels are ready. Answers whether anything changed.
    bool SwapIn(const ChangeOptions& options);
    bool Unregister();

    // In-place attribute updates of shown levels (first entity, end entity).
    void AddChangedVertexRange(uint64_t first, uint64_t end);
    void AddChangedIndexRange(uint64_t first, uint64_t end);

    int32_t Kind() const { return fKind; }
    const VertexFormat& Format() const { return kVertexFormats[fKind]; }
    VBOManager& Vertices() { return fVertices; }
    VBOManager& Indices() { return fIndices; }
    std::vector<Batch*>& Batches() { return fBatches; }
    std::vector<std::pair<Mesh*, InstanceMetaData*>>& Meshes() { return fMeshes; }
    // The levels waiting to be published, before and after the buffer swap.
    const std::vector<PendingLevel>& PreReadyFlags() const { return fPreReadyFlags; }
    const std::vector<PendingLevel>& ReadyFlags() const { return fReadyFlags; }
    bool IsModified() const { return fModified; }
    // The vertex ranges recorded for the next upload.
    std::vector<std::pair<uint64_t, uint64_t>> ChangedVertexRanges()
    {
        std::lock_guard<std::recursive_mutex> change(fChangeLock);
        return fChangedVertexRanges;
    }
    bool IsSwapPending() const { return fSwapPending; }
    bool IsFlushed() const { return fFlushed; }
    int64_t NextSwapTime() const { return fNextSwapTime; }
    std::vector<PendingLevel> PreReadyFlags();
    std::vector<PendingLevel> ReadyFlags();

private:
    bool FlushPhase(const ChangeOptions& options);
    bool SwapPhase(const ChangeOptions& options, bool throughInstances);
    void SwapAndMarkReady(bool throughInstances);
    void MapBoth();
    void FlushBoth();
    void UnmapBoth();
    void CopyChangedRanges();
    void RemovePending(std::vector<PendingLevel>& list, uint64_t position, Mesh& mesh, InstanceMetaData& instance,
                       uint64_t level);
    bool OnGLThread() const;
    bool TwoPhase() const;
    // The pair leaves the backing's pair list (the last one moved into its
    // place) and its record forgets the backing; with `unreserve` its
    // estimate is taken off the reservation too.
    void Leave(RenderData* rd, const Mesh& mesh, bool unreserve);

    std::mutex fLock;
    uint8_t fBusy = 0;
    std::atomic<bool> fModified{false};
    std::atomic<bool> fSwapPending{false};
    std::atomic<bool> fFlushed{false};
    int64_t fNextSwapTime = 0;
    std::vector<std::pair<uint64_t, uint64_t>> fChangedVertexRanges;
    std::vector<std::pair<uint64_t, uint64_t>> fChangedIndexRanges;
    std::vector<PendingLevel> fPreReadyFlags;
    std::vector<PendingLevel> fReadyFlags;
    std::mutex fReadyLock;
    std::recursive_mutex fChangeLock;
    std::mutex fAllocLock;
    int32_t fKind;
    VBOManager fVertices;
    VBOManager fIndices;
    std::vector<Batch*> fBatches;

public:
    GLuint fVAOs[2] = {0, 0};

private:
    std::vector<std::pair<Mesh*, InstanceMetaData*>> fMeshes;
    Systems* fSystems;

public:
    void* fOwnerList = nullptr;
    uint64_t fOwnerIndex = ~uint64_t(0);
};

}  // namespace Quorv
