#pragma once
// The render engine's batch backings: 24 lists (six render types, four lists
// each) of the shared vertex and index storage, how a pair's level is added
// to a backing and a batch, how pairs leave again (an emptied batch is
// destroyed, an emptied backing disposed of), and the walks that publish
// every backing's pending changes.

#include <array>
#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <mutex>
#include <vector>

namespace Quorv {

class Batch;
class BatchBacking;
class GraphicObject;
class InstanceMetaData;
class Mesh;
class Systems;

class RenderBackings {
public:
    using BackingList = std::vector<BatchBacking*>;

    explicit RenderBackings(Systems* systems);
    ~RenderBackings();
    RenderBackings(const RenderBackings&) = delete;
    RenderBackings& operator=(const RenderBackings&) = delete;
    // Destroys every backing, group by group, under the lock; the lists stay, empty.
    void ReleaseAll();

    // Gives the pair's level storage in a backing of `backings` (null: the
    // list of the mesh's render type and kind) and a place in a batch of the
    // node's list. `writer` replaces the vertex stream writer when given.
    // Answers whether the level now belongs to a batch.
    bool AddMesh(Mesh& mesh, InstanceMetaData& instance, uint64_t level, bool forbidSharing,
                 std::list<Batch*>& batches, BackingList* backings, std::function<void()> writer);
    // Takes one level of the pair out of its batch (and, with `freeData`, out
    // of its backing); answers whether the batch held it.
    bool RemoveMesh(Mesh& mesh, InstanceMetaData& instance, uint64_t level, bool freeData);
    // Every loaded level of the pair, under its camera lock.
    bool RemoveLODMeshes(Mesh& mesh, InstanceMetaData& instance, bool final);
    // Removes an empty backing from its list and destroys it.
    bool DisposeBacking(BatchBacking* backing);

    // Groups 0 to 5, lists 0 to 3, each list from its last backing to its
    // first; stops at the first false.
    void ForEachBatchBacking(const std::function<bool(BatchBacking*)>& visit);
    // Runs the backing's change handling until nothing is pending.
    bool ProcessChanges(BatchBacking& backing, bool immediate);
    // Gives the backing its two vertex-array objects over the stores' front
    // and back buffers (a thread with a current context); answers false
    // when the backing had them already.
    bool SetUpVertexArrays(BatchBacking& backing);
    bool FlushBacking(BatchBacking& backing);
    bool FlushAllBackings();
    // One change-handling step per backing, on the GL thread or off it (then
    // no GL object is made); stops when *cancel turns true. Asks the host to
    // redraw when anything was published.
    bool UpdateAllBackings(const bool* cancel, std::function<void()> job);
    // Publishes every backing, then adds the last level of every placed pair
    // that is not in a batch yet.
    void UpdateBackings(std::map<uint64_t, GraphicObject>& objects);

    // The per-mesh visitor that gives an instance a new stacking order and
    // takes its batched pairs out of their batches.
    std::function<bool(Mesh*)> SetStackingOrderVisitor(InstanceMetaData& instance, int32_t stackingOrder);

    std::array<BackingList, 24> fBackings;
    std::recursive_mutex fBackingsLock;
    Systems* fSystems = nullptr;

private:
    BatchBacking* ChooseBacking(Mesh& mesh, InstanceMetaData& instance, BackingList& list);
};

// The per-mesh visitor that forgets the pair's pending position for a level
// in its backing's change lists.
std::function<bool(Mesh*)> ClearBackingSlotVisitor(InstanceMetaData& instance, uint64_t level);

}  // namespace Quorv
