/*
 * Keeps mesh levels in one vertex and one index buffer manager and brings changed levels to the
 * drawn buffers without disturbing what is being drawn. AllocateMesh finds or shares blocks for a
 * level, and Modified queues it in fPreReadyFlags. A change round moves that queue to fReadyFlags,
 * fills the mapped buffers, unmaps them, then swaps front and back and marks the levels ready.
 * HandleChanges advances the round one step per call, while SwapIn finishes it at once. FreeMesh
 * undoes an allocation from either queue. Where locks nest, the order is change, ready, alloc,
 * then the record's level lock.
 */
#include "geometryengine/BatchBacking.h"

#include "common/EngineSettings.h"
#include "common/Systems.h"
#include "common/Verify.h"
#include "geometryengine/Batch.h"
#include "geometryengine/GraphicObject.h"
#include "gl/RenderingCapabilities.h"

#include <chrono>
#include <cstdlib>
#include <cstring>

namespace Quorv {

namespace {

const char* const kAllocate = "Quorv::BatchBacking::AllocateMesh";
const char* const kModified = "Quorv::BatchBacking::Modified";
const char* const kFree = "Quorv::BatchBacking::FreeMesh";
const char* const kFreeStep = "Quorv::BatchBacking::FreeMesh::<lambda_1>::operator ()";
const char* const kHandle = "Quorv::BatchBacking::HandleChanges";

// Nanoseconds of the steady clock, so a change of the system time cannot shorten or stretch the
// wait held in fNextSwapTime.
int64_t SteadyNow()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

bool ShaderPath()
{
    return RenderingCapabilities::Instance().advancedRendering != 0;
}

}  // namespace

// For kind 2, three source indices become two stored ones, so 12 give 8. The division comes first
// and drops an incomplete triple: 7 give 4. Other kinds keep their count.
uint64_t StoredIndexCount(const Mesh& mesh, uint64_t indexCount)
{
    return mesh.fKind == 2 ? (indexCount / 3) * 2 : indexCount;
}

// Estimates the room for all levels from the first one that has vertices, as if each further level
// doubled the count: 3 levels starting at 100 vertices give 100 * (1 + 2 + 4) = 700. An empty
// level 0 is left out of both the base and the number of levels. A mesh without levels reserves
// nothing.
Reservation ReservationEstimate(const Mesh& mesh)
{
    const uint64_t n = mesh.fDetailLevels.size();
    if (n == 0)
        return {};
    const DetailLevel* level = &mesh.fDetailLevels[0];
    uint64_t counted = n;
    if (level->VertexCount() == 0 && n >= 2) {
        level = &mesh.fDetailLevels[1];
        counted = n - 1;
    }
    // Shifting a 64-bit value by 64 or more is undefined, so from 64 levels on the factor is set
    // to all ones instead.
    const uint64_t factor = counted >= 64 ? ~uint64_t(0) : (uint64_t(1) << counted) - 1;
    return {level->VertexCount() * factor, StoredIndexCount(mesh, level->fIndices.size()) * factor};
}

// A format outside 0 to 3 falls back to 0, both for fKind and for the lookup in kVertexFormats, so
// the table is not read past its end. Indices take 4 bytes each.
BatchBacking::BatchBacking(Systems* systems, int32_t format)
    : fKind(format >= 0 && format < 4 ? format : 0),
      fVertices(systems, kVertexFormats[format >= 0 && format < 4 ? format : 0].bytesPerVertex, 100, 0xFFFFFFFFu),
      fIndices(systems, 4, 300, 0xFFFFFFFFu),
      fSystems(systems)
{
}

BatchBacking::~BatchBacking()
{
    if (ShaderPath()) {
        // The loop works on a copy, because FreeMesh takes a pair out of fMeshes through Leave
        // once its last level is gone, and moves another pair into its place.
        const auto pairs = fMeshes;
        for (auto [mesh, instance] : pairs) {
            RenderData* rd = instance->RenderData(*mesh);
            for (uint64_t level : LoadedDetailLevels(rd, *mesh, *instance))
                FreeMesh(*mesh, *instance, level);
        }
    }
    Unregister();
    VERIFYMSG("Quorv::BatchBacking::~BatchBacking", 145, fBatches.empty(),
              "deleting a Backing -- some Batch references still exist");
    fVertices.DataStore().Release();
    fIndices.DataStore().Release();
    fVertices.Clear(false);
    fIndices.Clear(false);
}

// Adds the whole mesh's estimate, not the size of a single level. Unreserve computes the same
// estimate, so the two cancel as long as the mesh's levels have not changed in between.
void BatchBacking::Reserve(const Mesh& mesh)
{
    const Reservation r = ReservationEstimate(mesh);
    fVertices.fReserved += r.vertices;
    fIndices.fReserved += r.indices;
}

void BatchBacking::Unreserve(const Mesh& mesh)
{
    const Reservation r = ReservationEstimate(mesh);
    // The counters are unsigned. Taking off at most what is there stops them at zero instead of
    // wrapping round to a huge reservation.
    fVertices.fReserved -= std::min(r.vertices, fVertices.fReserved);
    fIndices.fReserved -= std::min(r.indices, fIndices.fReserved);
}

bool BatchBacking::HasRoom() const
{
    // A negative budget means no room at all; without the first test the cast would turn it into a
    // huge limit. What is already reserved is compared, not the mesh about to come, so a backing
    // exactly at its budget still has room.
    const int64_t budget = DebugSettings::Get().maxVerticesPerVBO;
    return budget >= 0 && fVertices.fReserved <= static_cast<uint64_t>(budget);
}

RenderData* BatchBacking::AllocateMesh(Mesh& mesh, InstanceMetaData& instance, uint64_t level)
{
    RenderData* shared = nullptr;
    AllocateMesh(mesh, instance, level, shared);
    return shared;
}

// Returns true when the level has blocks, and `shared` tells whose they are: the pair's own record
// if it already held the level, another instance's record if its blocks are reused, or null if new
// blocks were inserted and queued. False means the level is out of range or a block could not be
// had.
bool BatchBacking::AllocateMesh(Mesh& mesh, InstanceMetaData& instance, uint64_t level, RenderData*& shared)
{
    shared = nullptr;
    // The level is the caller's number: one the mesh does not have would be
    // read past the end of its level list.
    if (!VERIFYMSG(kAllocate, __LINE__, level < mesh.fDetailLevels.size(), "level out of range"))
        return false;
    DetailLevel& detail = mesh.fDetailLevels[level];
    const uint64_t vertexCount = detail.VertexCount();
    std::unique_lock<std::mutex> alloc(fAllocLock);
    RenderData* rd = instance.RenderData(mesh);
    if (!rd->fBacking)
        VERIFYMSG(kAllocate, 269, rd->fBackingIndex == 0xFFFFFFFFu, "inst already in backing -- invalid at this point");
    // A pair enters fMeshes once, with its first level here. Its position is kept in the record so
    // that Leave can take it out without a search.
    if (rd->fBackingIndex == 0xFFFFFFFFu) {
        rd->fBacking = this;
        rd->fBackingIndex = fMeshes.size();
        fMeshes.emplace_back(&mesh, &instance);
    }
    VERIFYMSG(kAllocate, 280, rd->fBacking != nullptr, "rd->fBacking must be set by now");

    {
        std::lock_guard<std::recursive_mutex> lock(rd->fLevelLock);
        LODIndexedData* own = LevelOf(*rd, level);
        if (own && own->fIndexBlock)
            shared = rd;
    }
    if (!shared) {
        RenderData* other = mesh.FindReusableRenderData(instance);
        // The other record's pointer is copied under that record's lock and stored under this
        // one's, so the two level locks are not held together. The copy raises the use count,
        // which is how FreeMesh knows that the blocks still have another user.
        std::shared_ptr<LODIndexedData> record;
        if (other && other != rd) {
            std::lock_guard<std::recursive_mutex> lock(other->fLevelLock);
            if (std::shared_ptr<LODIndexedData>* slot = other->fLevels.Find(level))
                record = *slot;
        }
        if (record) {
            std::lock_guard<std::recursive_mutex> lock(rd->fLevelLock);
            rd->fLevels[level] = record;
            shared = other;
        }
    }
    if (shared)
        return true;

    // A pair that came for this level and got no blocks for it leaves again
    // when it holds no other level here: it would stay in the pair list
    // after its object is gone, and the backing would reach the destroyed
    // pair when it goes itself.
    auto failed = [&] {
        if (LoadedDetailLevels(rd, mesh, instance).empty())
            Leave(rd, mesh, true);
        return false;
    };
    MemBlock* vertices = nullptr;
    if (!fVertices.Insert(vertexCount, vertices))
        return failed();
    const uint64_t indexCount = StoredIndexCount(mesh, detail.fIndices.size());
    detail.fStoredIndexCount = indexCount;
    MemBlock* indices = nullptr;
    bool inserted = false;
    try {
        inserted = fIndices.Insert(indexCount, indices);
    } catch (...) {
        // No level is left half-allocated: the vertex block goes back too.
        detail.fStoredIndexCount = 0;
        fVertices.Delete(vertices);
        throw;
    }
    // With no index block the vertex block is returned and the stored count goes back to 0, just
    // as when the insert throws.
    if (!inserted) {
        detail.fStoredIndexCount = 0;
        fVertices.Delete(vertices);
        return failed();
    }
    {
        std::lock_guard<std::recursive_mutex> lock(rd->fLevelLock);
        auto record = std::make_shared<LODIndexedData>();
        record->fVertexBlock = vertices;
        record->fIndexBlock = indices;
        rd->fLevels[level] = record;
    }
    // The allocation lock has to go before Modified takes the change and ready locks. FreeMesh
    // takes ready before alloc, so holding alloc here while waiting for ready could deadlock the
    // two.
    alloc.unlock();
    Modified(&mesh, &instance, level);
    return true;
}

// Marks the level as not ready and queues it for the next change round. Until SwapAndMarkReady
// reaches its entry, the level counts as loaded because it is queued, not because it is ready.
void BatchBacking::Modified(Mesh* mesh, InstanceMetaData* instance, uint64_t level)
{
    if (!VERIFYMSG(kModified, 2095, mesh && instance, "fail"))
        return;
    std::lock_guard<std::recursive_mutex> change(fChangeLock);
    std::lock_guard<std::mutex> ready(fReadyLock);
    // A level without indices, or one the mesh does not have, has nothing to upload. It becomes
    // ready at once and is not queued.
    const bool noIndices = level >= mesh->fDetailLevels.size() || mesh->fDetailLevels[level].fIndices.empty();
    RenderData* rd = instance->RenderData(*mesh);
    {
        std::lock_guard<std::recursive_mutex> lock(rd->fLevelLock);
        std::shared_ptr<LODIndexedData>& record = rd->fLevels[level];
        if (!record)
            record = std::make_shared<LODIndexedData>();
        record->SetReady(noIndices);
    }
    if (!noIndices) {
        fModified = true;
        // The position is taken before the push, so it is the index the new entry will get: with 3
        // entries queued, the new one is number 3.
        rd->fPendingPositions[level] = fPreReadyFlags.size();
        fPreReadyFlags.push_back({mesh, instance, level, ~uint64_t(0)});
    }
}

// Removes entry p by moving the last entry into its place, then corrects that entry's recorded
// position. With 5 entries and p = 1, entry 4 moves to 1 and its record now says 1. The caller
// holds fReadyLock.
void BatchBacking::RemovePending(std::vector<PendingLevel>& list, uint64_t p, Mesh& mesh, InstanceMetaData& instance,
                                 uint64_t level)
{
    // One recorded position serves both lists, so p may lie past the end of this list or point at
    // another level's entry. Only an exact match is removed.
    if (p >= list.size() || list[p].mesh != &mesh || list[p].instance != &instance || list[p].level != level)
        return;
    list[p] = list.back();
    list.pop_back();
    // If the removed entry was the last one, nothing has moved and no position needs correcting.
    if (p < list.size()) {
        PendingLevel& moved = list[p];
        RenderData* movedRecord = moved.instance->RenderData(*moved.mesh);
        uint64_t* movedPosition = movedRecord->fPendingPositions.Find(moved.level);
        if (VERIFYMSG(kFreeStep, 1382, movedPosition != nullptr, "index must exist"))
            *movedPosition = p;
    }
}

// Takes one level of a pair out of the backing: first from the queues, then from the record, then
// its blocks if no other record shares them, and last the pair itself if no loaded level remains.
// Returns false if the pair has no render data or the level is not held here.
bool BatchBacking::FreeMesh(Mesh& mesh, InstanceMetaData& instance, uint64_t level)
{
    if (!instance.HasRenderData(mesh)) {
        VERIFYMSG(kFree, 1352, false, "missing backing");
        return false;
    }
    RenderData* rd = instance.RenderData(mesh);
    std::lock_guard<std::mutex> ready(fReadyLock);
    std::lock_guard<std::mutex> alloc(fAllocLock);
    std::lock_guard<std::recursive_mutex> levelLock(rd->fLevelLock);
    if (!VERIFYMSG(kFreeStep, 1357, rd->fBacking == this && rd->fLevels.Contains(level), "unexpected"))
        return false;
    // A level queued again while its flushed entry waits for the swap sits at
    // the same position in both lists: both entries go, or the swap would
    // later mark a level that no longer exists.
    if (uint64_t* position = rd->fPendingPositions.Find(level)) {
        // The number is copied out because it is needed for both lists, and RemovePending may
        // rewrite recorded positions in between.
        const uint64_t p = *position;
        RemovePending(fPreReadyFlags, p, mesh, instance, level);
        RemovePending(fReadyFlags, p, mesh, instance, level);
        *rd->fPendingPositions.Find(level) = kNullKey;
    }
    std::shared_ptr<LODIndexedData>& slot = rd->fLevels[level];
    // The count and the block pointers are read before Erase, which drops this record's reference.
    // A count of 1 means nobody else uses the blocks and they can be deleted; with 2, another
    // instance still draws from them and they stay.
    const long uses = slot ? slot.use_count() : 0;
    MemBlock* vertices = slot ? slot->fVertexBlock : nullptr;
    MemBlock* indices = slot ? slot->fIndexBlock : nullptr;
    rd->fLevels.Erase(level);
    if (uses == 1) {
        fVertices.Delete(vertices);
        fIndices.Delete(indices);
    }
    if (LoadedDetailLevels(rd, mesh, instance).empty())
        if (VERIFYMSG(kFreeStep, 1406, !fMeshes.empty(), "error - fMeshes should not be empty"))
            Leave(rd, mesh, uses == 1);
    return true;
}

// Removes the pair in constant time by moving the last pair into its slot. With 4 pairs and index
// 1, pair 3 moves to 1 and its fBackingIndex becomes 1. An index of 0xFFFFFFFF fails the range
// test and moves nothing.
void BatchBacking::Leave(RenderData* rd, const Mesh& mesh, bool unreserve)
{
    const uint32_t index = rd->fBackingIndex;
    if (index < fMeshes.size()) {
        fMeshes[index] = fMeshes.back();
        fMeshes.pop_back();
        if (index < fMeshes.size()) {
            auto [movedMesh, movedInstance] = fMeshes[index];
            if (VERIFYMSG(kFreeStep, 1412, movedInstance->HasRenderData(*movedMesh), "no backing"))
                movedInstance->RenderData(*movedMesh)->fBackingIndex = index;
        }
    }
    // Both fields are reset together: AllocateMesh adds a pair to fMeshes again only when it finds
    // this index value.
    rd->fBacking = nullptr;
    rd->fBackingIndex = 0xFFFFFFFFu;
    if (unreserve)
        Unreserve(mesh);
}

// A recorded position is just a hint, since it does not say which list it belongs to. The entry
// found there counts only if mesh, instance and level all match; otherwise the result is null.
PendingLevel* BatchBacking::FindPendingEntry(std::vector<PendingLevel>& list, Mesh& mesh, InstanceMetaData& instance,
                                             uint64_t level)
{
    RenderData* rd = instance.RenderData(mesh);
    const uint64_t* position = rd->fPendingPositions.Find(level);
    if (!position || *position >= list.size())
        return nullptr;
    PendingLevel& entry = list[*position];
    return entry.mesh == &mesh && entry.instance == &instance && entry.level == level ? &entry : nullptr;
}

PendingLevel* BatchBacking::FindPendingEntry(Mesh& mesh, InstanceMetaData& instance, uint64_t level)
{
    return FindPendingEntry(fPreReadyFlags, mesh, instance, level);
}

// Clears the recorded position only while it leads to this level's entry in fPreReadyFlags. The
// entry itself stays queued.
void BatchBacking::ForgetPendingPosition(Mesh& mesh, InstanceMetaData& instance, uint64_t level)
{
    std::lock_guard<std::mutex> lock(fLock);
    if (FindPendingEntry(mesh, instance, level) == nullptr)
        return;
    if (uint64_t* position = instance.RenderData(mesh)->fPendingPositions.Find(level))
        *position = kNullKey;
}

// A level counts as loaded when it is ready or still waits in either queue. A record that is
// neither is left out, so it does not keep its pair in the backing.
std::vector<uint64_t> BatchBacking::LoadedDetailLevels(RenderData* rd, Mesh& mesh, InstanceMetaData& instance)
{
    std::vector<uint64_t> levels;
    if (!rd || !rd->fBacking)
        return levels;
    // FreeMesh calls this with the same lock already held, which works because the lock is
    // recursive.
    std::lock_guard<std::recursive_mutex> lock(rd->fLevelLock);
    for (auto it = rd->fLevels.begin(); it != rd->fLevels.end(); ++it) {
        const uint64_t level = it.Key();
        const bool ready = *it && (*it)->Ready();
        if (ready || FindPendingEntry(fPreReadyFlags, mesh, instance, level) ||
            FindPendingEntry(fReadyFlags, mesh, instance, level))
            levels.push_back(level);
    }
    return levels;
}

// Names are set to 0 once deleted and zero names are skipped, so a second call does nothing.
// Deleting vertex arrays needs a current GL context.
bool BatchBacking::Unregister()
{
    // Each vertex array reports under a line of its own (current, then the other).
    for (size_t i = 0; i < 2; ++i) {
        GLuint& name = fVAOs[i];
        if (name == 0)
            continue;
        VERIFYMSG("Quorv::BatchBacking::Unregister", 1674 + static_cast<int>(i), ShaderPath(), "fail");
        GL::DeleteVertexArrays(1, &name);
        name = 0;
    }
    return true;
}

// Ranges are half-open and count vertices, not bytes: 10 to 12 means vertices 10 and 11.
// CopyChangedRanges scales them by the entity size.
void BatchBacking::AddChangedVertexRange(uint64_t first, uint64_t end)
{
    std::lock_guard<std::recursive_mutex> change(fChangeLock);
    fChangedVertexRanges.emplace_back(first, end);
}

void BatchBacking::AddChangedIndexRange(uint64_t first, uint64_t end)
{
    std::lock_guard<std::recursive_mutex> change(fChangeLock);
    fChangedIndexRanges.emplace_back(first, end);
}

// Returns a copy made under the lock, so the caller can walk it while other threads queue or free
// levels.
std::vector<PendingLevel> BatchBacking::PreReadyFlags()
{
    std::lock_guard<std::mutex> ready(fReadyLock);
    return fPreReadyFlags;
}

std::vector<PendingLevel> BatchBacking::ReadyFlags()
{
    std::lock_guard<std::mutex> ready(fReadyLock);
    return fReadyFlags;
}

bool BatchBacking::OnGLThread() const
{
    return fSystems && fSystems->GetOwnerThread() == std::this_thread::get_id();
}

// Without systems this is false, and HandleChanges then takes its single-thread steps.
bool BatchBacking::TwoPhase() const
{
    return fSystems && fSystems->UsesTwoPhaseBackingChanges();
}

void BatchBacking::MapBoth()
{
    fVertices.MapUsed();
    fIndices.MapUsed();
}

void BatchBacking::FlushBoth()
{
    fVertices.FlushChanges();
    fIndices.FlushChanges();
}

// The change handling describes its own unmapping, which also marks the store
// swap-pending and resets a dirty range, but the data store's own unmapping
// only unbinds and clears the mapped state; the store has no swap byte or
// dirty range of its own (the backing keeps them). The data store's rule,
// which defines the store, settles it: its Unmap is used as it is.
void BatchBacking::UnmapBoth()
{
    fVertices.DataStore().Unmap();
    fIndices.DataStore().Unmap();
}

// Swaps the buffers first and marks the levels ready after, so no level is offered for drawing
// before the front buffers hold it. Callers hold fChangeLock.
void BatchBacking::SwapAndMarkReady(bool throughInstances)
{
    fVertices.Swap();
    fIndices.Swap();
    // A vertex array object remembers the buffers it was set up with, so the two names must change
    // places together with the buffers.
    std::swap(fVAOs[0], fVAOs[1]);
    std::lock_guard<std::mutex> ready(fReadyLock);
    for (const PendingLevel& entry : fReadyFlags) {
        RenderData* rd = entry.instance->RenderData(*entry.mesh);
        rd->fPendingPositions[entry.level] = kNullKey;
        rd->SetLevelReady(entry.level, true);
        // Either the instance passes on the new detail level, or the pair's batch is told
        // directly, provided the record still has one.
        if (throughInstances)
            entry.instance->SetDetailLevel(*entry.mesh, entry.camera, entry.level);
        else if (rd->fBatch)
            rd->fBatch->SetDetailLevelForCamera(*entry.mesh, *entry.instance, entry.camera, entry.level);
    }
    fReadyFlags.clear();
    fSwapPending = false;
}

// Does mapping, flushing and unmapping in one call and leaves just the swap to be done. Returns
// false without waiting if another thread is already inside.
bool BatchBacking::FlushPhase(const ChangeOptions& options)
{
    {
        std::lock_guard<std::mutex> lock(fLock);
        if (fBusy)
            return false;
        fBusy = 1;
    }
    std::lock_guard<std::recursive_mutex> change(fChangeLock);
    if (options.beforeGL)
        options.beforeGL();
    MapBoth();
    {
        std::lock_guard<std::mutex> ready(fReadyLock);
        VERIFYMSG(kHandle, 1929, fReadyFlags.empty(), "readyflags is not empty!");
        // fReadyFlags is expected to be empty here, so every entry keeps its index and the
        // recorded positions stay right for the new list.
        fReadyFlags.insert(fReadyFlags.end(), fPreReadyFlags.begin(), fPreReadyFlags.end());
        fPreReadyFlags.clear();
    }
    fChangedVertexRanges.clear();
    fChangedIndexRanges.clear();
    FlushBoth();
    UnmapBoth();
    fSwapPending = true;
    fFlushed = false;
    fModified = false;
    // fBusy is cleared last, when the flags above already describe the finished flush.
    std::lock_guard<std::mutex> lock(fLock);
    fBusy = 0;
    return true;
}

// Does not test fSwapPending itself; the caller must have seen it set, or buffers without new
// content would come to the front.
bool BatchBacking::SwapPhase(const ChangeOptions& options, bool throughInstances)
{
    std::lock_guard<std::recursive_mutex> change(fChangeLock);
    if (options.beforeGL)
        options.beforeGL();
    SwapAndMarkReady(throughInstances);
    return true;
}

// Patches small changes straight into the front buffers, with no swap and no change to any level's
// ready state.
void BatchBacking::CopyChangedRanges()
{
    auto copy = [](VBOManager& manager, std::vector<std::pair<uint64_t, uint64_t>>& ranges) {
        if (ranges.empty())
            return;
        VBODataStore& store = manager.DataStore();
        std::lock_guard<std::recursive_mutex> lock(store.Lock());
        std::shared_ptr<void> holder;
        const uint8_t* data = store.LockedData(holder);
        const uint64_t size = store.DataSize();
        const uint64_t entity = manager.BytesPerEntity();
        // The index store is bound to ARRAY_BUFFER as well, which leaves the element buffer of a
        // bound vertex array untouched.
        GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, store.FrontBuffer());
        auto* mapped = static_cast<uint8_t*>(GL::MapBuffer(GL::BufferTarget::ARRAY_BUFFER, GL::BufferAccess::WRITE_ONLY));
        if (mapped && data) {
            for (auto [first, end] : ranges) {
                // A range past the end of the RAM copy or of the front buffer
                // would read past the copy or write past the mapping into GL's
                // memory: only ranges inside both are copied.
                if (end <= first || end * entity > size || end * entity > store.FrontSize())
                    continue;
                // Entities are turned into bytes here: range 10 to 12 of 4-byte indices copies 8
                // bytes from byte 40.
                std::memcpy(mapped + first * entity, data + first * entity, (end - first) * entity);
            }
        }
        if (mapped)
            GL::UnmapBuffer(GL::BufferTarget::ARRAY_BUFFER);
        GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, 0);
    };
    copy(fVertices, fChangedVertexRanges);
    copy(fIndices, fChangedIndexRanges);
    fChangedVertexRanges.clear();
    fChangedIndexRanges.clear();
}

// Completes a round from whatever step it has reached: swap pending, flushed, mapped, or merely
// modified. FlushPhase and this function both take fChangeLock, which is recursive.
bool BatchBacking::SwapIn(const ChangeOptions& options)
{
    std::lock_guard<std::recursive_mutex> change(fChangeLock);
    if (!fSwapPending) {
        const bool bothMapped = fVertices.DataStore().IsMapped() && fIndices.DataStore().IsMapped();
        if (fFlushed || bothMapped) {
            // Mapped (and perhaps flushed) by the GL thread's steps of the
            // single-thread mode: finish the flush here.
            if (options.beforeGL)
                options.beforeGL();
            // A round that another thread has already flushed must only be unmapped; one that is
            // just mapped still needs its data written.
            if (!fFlushed)
                FlushBoth();
            UnmapBoth();
            fFlushed = false;
            fSwapPending = true;
        } else if (!fModified || !FlushPhase(options)) {
            return false;  // nothing pending, or another thread is flushing
        }
    }
    SwapAndMarkReady(!TwoPhase());
    return true;
}

bool BatchBacking::HandleChanges(bool onGLThread, bool respectDelay, bool force)
{
    ChangeOptions options;
    options.onGLThread = onGLThread;
    options.respectDelay = respectDelay;
    options.force = force;
    return HandleChanges(options);
}

// Advances the changes by at most one step. In two-phase mode one call flushes and a later call on
// the owner thread swaps. Otherwise a round takes four calls: the GL thread maps, a call from off
// the GL thread flushes, the GL thread unmaps and sets the swap time, and the GL thread swaps.
// True means that a step was done or a swap is still waiting for its time.
bool BatchBacking::HandleChanges(const ChangeOptions& options)
{
    if (TwoPhase()) {
        const bool anyUnmapped = !fVertices.DataStore().IsMapped() || !fIndices.DataStore().IsMapped();
        // Unforced calls flush when something was modified and no swap is pending. A forced call
        // on the GL thread flushes even with nothing modified. If FlushPhase is busy elsewhere,
        // control falls through to the swap test.
        if ((((!options.force && fModified && !fSwapPending) || (options.onGLThread && options.force)) &&
             anyUnmapped) &&
            FlushPhase(options))
            return true;
        if (!fSwapPending || !OnGLThread())
            return false;
        return SwapPhase(options, false);
    }

    std::lock_guard<std::recursive_mutex> change(fChangeLock);
    const bool bothMapped = fVertices.DataStore().IsMapped() && fIndices.DataStore().IsMapped();
    // Off the GL thread the one possible step is filling mapped buffers. fFlushed keeps a second
    // call from flushing the same round again; mapping and unmapping are left to the GL thread's
    // steps.
    if (!options.onGLThread) {
        if (bothMapped && !fFlushed) {
            if (options.beforeGL)
                options.beforeGL();
            FlushBoth();
            fFlushed = true;
            return true;
        }
        return false;
    }
    if (fSwapPending) {
        // Until the time has come, nothing is swapped but the call still returns true, so the
        // later steps cannot start a new round over the pending one.
        if (!options.respectDelay || SteadyNow() >= fNextSwapTime) {
            if (options.beforeGL)
                options.beforeGL();
            SwapAndMarkReady(true);
        }
        return true;
    }
    if (fFlushed) {
        if (options.beforeGL)
            options.beforeGL();
        UnmapBoth();
        fSwapPending = true;
        fFlushed = false;
        // The wait is 3q to 5q milliseconds, where q is a quarter of the setting: a setting of 400
        // gives q = 100, d from 0 to 200, and a wait of 300 to 500. The random part spreads the
        // swaps of backings that were unmapped together. A setting below 4 gives q = 0 and no
        // wait.
        const int64_t q = DebugSettings::Get().backingSwapDelayMs / 4;
        const int64_t d = static_cast<int64_t>(static_cast<double>(std::rand() % 32768) / 32767.0 * 2.0 * q);
        fNextSwapTime = SteadyNow() + (3 * q + d) * 1000000;
        return true;
    }
    if (fModified && !bothMapped) {
        if (options.beforeGL)
            options.beforeGL();
        MapBoth();
        {
            std::lock_guard<std::mutex> ready(fReadyLock);
            fReadyFlags.insert(fReadyFlags.end(), fPreReadyFlags.begin(), fPreReadyFlags.end());
            fPreReadyFlags.clear();
        }
        fChangedVertexRanges.clear();
        fChangedIndexRanges.clear();
        // Modified sets this flag under the same change lock, so a level queued after this point
        // sets it again and gets a round of its own.
        fModified = false;
        return true;
    }
    // Comes last because a full round discards the recorded ranges; they are copied on their own
    // only when no such round is due or under way.
    if ((!fChangedVertexRanges.empty() || !fChangedIndexRanges.empty()) && !bothMapped) {
        CopyChangedRanges();
        return true;
    }
    return false;
}

}  // namespace Quorv
