#include "renderengine/RenderBackings.h"

#include "geometryengine/GeometryEngine.h"

#include "common/ClientServices.h"
#include "common/EngineExceptions.h"
#include "common/IRenderEngine.h"
#include "common/Systems.h"
#include "common/Verify.h"
#include "geometryengine/Batch.h"
#include "geometryengine/BatchBacking.h"
#include "geometryengine/GraphicObject.h"
#include "geometryengine/Octree.h"
#include "geometryengine/RenderData.h"
#include "gl/GLStateMgr.h"
#include "gl/GLWrappers.h"
#include "gl/RenderingCapabilities.h"

#include <iterator>
#include <thread>

namespace Quorv {

namespace {

// Vertex format of a render type's backings: 32 bytes for lines and points.
int32_t FormatFor(const Mesh& mesh)
{
    return (mesh.fRenderType == 1 || mesh.fRenderType == 5) ? 2 : 0;
}

ChangeOptions Options(bool onGLThread, bool respectDelay, bool force, std::function<void()> beforeGL = {})
{
    ChangeOptions options;
    options.onGLThread = onGLThread;
    options.respectDelay = respectDelay;
    options.force = force;
    options.beforeGL = std::move(beforeGL);
    return options;
}

// Anything between idle and published: levels queued, buffers mapped with
// levels taken, flushed, or a swap waiting.
bool HasPendingChanges(BatchBacking& backing)
{
    return backing.IsModified() || backing.IsSwapPending() || backing.IsFlushed() ||
           backing.Vertices().DataStore().IsMapped() || backing.Indices().DataStore().IsMapped();
}

}  // namespace

RenderBackings::RenderBackings(Systems* systems) : fSystems(systems) {}

RenderBackings::~RenderBackings() { ReleaseAll(); }

void RenderBackings::ReleaseAll()
{
    std::lock_guard<std::recursive_mutex> lock(fBackingsLock);
    for (BackingList& list : fBackings) {
        for (BatchBacking* backing : list)
            delete backing;
        list.clear();
    }
}

BatchBacking* RenderBackings::ChooseBacking(Mesh& mesh, InstanceMetaData& instance, BackingList& list)
{
    std::lock_guard<std::recursive_mutex> lock(fBackingsLock);
    RenderData* rd = instance.RenderData(mesh);
    if (rd->fBacking != nullptr)
        return rd->fBacking;
    if (RenderData* other = mesh.FindReusableRenderData(instance))
        if (other->fBacking != nullptr)
            return other->fBacking;
    const int32_t format = FormatFor(mesh);
    for (BatchBacking* backing : list)
        if (backing->Kind() == format && backing->HasRoom()) {
            backing->Reserve(mesh);
            return backing;
        }
    auto* backing = new BatchBacking(fSystems, format);
    backing->Reserve(mesh);
    backing->fOwnerList = &list;
    backing->fOwnerIndex = list.size();
    list.push_back(backing);
    return backing;
}

bool RenderBackings::AddMesh(Mesh& mesh, InstanceMetaData& instance, uint64_t level, bool forbidSharing,
                             std::list<Batch*>& batches, BackingList* backings, std::function<void()> writer)
{
    if (instance.fKind == 3 || (instance.fKind == 2 && (mesh.fFlags & 0x100)) ||
        (mesh.fKind == 1 && mesh.fLineWeight == 0))
        return false;
    // The level is the caller's number: one the mesh does not have would be
    // read past the end of its level list.
    if (!VERIFYMSG("Quorv::RenderEngine::AddMesh", __LINE__, level < mesh.fDetailLevels.size(),
                   "detail level out of range"))
        return false;
    try {
        RenderData* rd = instance.RenderData(mesh);
        if (backings == nullptr) {
            const int32_t group = std::clamp(mesh.fRenderType, 0, 5);
            backings = &fBackings[4 * group + (mesh.fKind != 0 ? 1 : 0)];
        }
        BatchBacking* backing = ChooseBacking(mesh, instance, *backings);
        if (backing == nullptr)
            return false;

        RenderData* shared = nullptr;
        // When the backing could not give the level its blocks, writing it
        // would go to storage it does not have and a batch would draw ranges
        // of blocks that are not there: such a level is neither written nor
        // entered, and the answer says it belongs to no batch.
        // A failed insertion takes the pair's estimate off the reservation
        // counters, which the choice of a backing reads under the same lock.
        bool allocated = false;
        {
            std::lock_guard<std::recursive_mutex> lock(fBackingsLock);
            allocated = backing->AllocateMesh(mesh, instance, level, shared);
        }
        if (!allocated)
            return false;
        const int32_t hint = shared != nullptr ? static_cast<int32_t>(shared->fTextureSlot) : -1;

        Batch* batch = rd->fBatch;
        if (batch == nullptr && !forbidSharing)
            for (Batch* candidate : batches)
                if (candidate->MeshFitsInBatch(mesh, instance, level, hint)) {
                    batch = candidate;
                    break;
                }
        if (batch == nullptr) {
            batches.push_back(new Batch(fSystems));
            batch = batches.back();
            batch->fOctNodeBatches = &batches;
            batch->fOctNodeEntry = std::prev(batches.end());
            batch->Instantiate(mesh, instance, hint);
        }
        batch->InsertMesh(mesh, instance, level);

        if (shared == nullptr && !mesh.fDetailLevels[level].fIndices.empty()) {
            if (writer)
                writer();
            else
                batch->WriteVertexAttributeStream(mesh, instance, level);
        }
        std::lock_guard<std::recursive_mutex> levelLock(rd->fLevelLock);
        if (LODIndexedData* data = LevelOf(*rd, level))
            data->fInsertTime = SteadyNanoseconds();
        return true;
    } catch (const std::bad_alloc&) {
        RaiseMemoryException(__LINE__, __FILE__);
    }
}

bool RenderBackings::DisposeBacking(BatchBacking* backing)
{
    std::lock_guard<std::recursive_mutex> lock(fBackingsLock);
    if (backing == nullptr || !backing->Meshes().empty())
        return false;
    auto* list = static_cast<BackingList*>(backing->fOwnerList);
    if (list != nullptr && backing->fOwnerIndex < list->size() && (*list)[backing->fOwnerIndex] == backing) {
        (*list)[backing->fOwnerIndex] = list->back();
        (*list)[backing->fOwnerIndex]->fOwnerIndex = backing->fOwnerIndex;
        list->pop_back();
    }
    delete backing;
    return true;
}

bool RenderBackings::RemoveMesh(Mesh& mesh, InstanceMetaData& instance, uint64_t level, bool freeData)
{
    RenderData* rd = instance.RenderData(mesh);
    Batch* batch = rd->fBatch;
    bool held = false;
    if (batch != nullptr)
        held = batch->RemoveMesh(mesh, instance, level);
    BatchBacking* freedFrom = nullptr;
    if (freeData && rd->fBacking != nullptr) {
        // Freeing lowers the reservation counters the choice of a backing reads.
        std::lock_guard<std::recursive_mutex> lock(fBackingsLock);
        freedFrom = rd->fBacking;
        freedFrom->FreeMesh(mesh, instance, level);
    }
    if (batch != nullptr) {
        VERIFYMSG("Quorv::Batch::NumDetailLevelsInBatch", 520,
                  (batch->NumDetailLevelsInBatch() == 0) == batch->fMeshes.empty(), "unexpected");
        if (batch->NumDetailLevelsInBatch() == 0) {
            if (!VERIFYMSG("Quorv::RenderEngine::RemoveMesh", 3279, batch->fOctNodeBatches != nullptr,
                           "missing link to octnode-batches")) {
                // Kept: nothing else knows where it is listed.
            } else {
                std::list<Batch*>& list = *batch->fOctNodeBatches;
                if (VERIFYMSG("Quorv::RenderEngine::RemoveMesh", 3281, batch->fOctNodeEntry != list.end(),
                              "unexpected"))
                    list.erase(batch->fOctNodeEntry);
                delete batch;
            }
            if (freedFrom != nullptr && freedFrom->Meshes().empty())
                DisposeBacking(freedFrom);
        }
    }
    return held;
}

bool RenderBackings::RemoveLODMeshes(Mesh& mesh, InstanceMetaData& instance, bool final)
{
    // A pair without render data holds no level (and asking for its render
    // data would make one).
    if (!instance.HasRenderData(mesh))
        return true;
    RenderData* rd = instance.RenderData(mesh);
    // The levels are listed first and removed after: removing a level takes
    // the camera lock inside the level lock, so holding the camera lock
    // around the removals would take the two in both orders.
    std::vector<uint64_t> levels;
    {
        std::lock_guard<std::recursive_mutex> levelLock(rd->fLevelLock);
        for (uint64_t level = 0; level < rd->fLevels.Size(); ++level)
            if (LevelOf(*rd, level) != nullptr)
                levels.push_back(level);
    }
    for (uint64_t level : levels)
        RemoveMesh(mesh, instance, level, final);
    return true;
}

void RenderBackings::ForEachBatchBacking(const std::function<bool(BatchBacking*)>& visit)
{
    for (BackingList& list : fBackings)
        for (size_t i = list.size(); i-- > 0;)
            if (!visit(list[i]))
                return;
}

bool RenderBackings::ProcessChanges(BatchBacking& backing, bool immediate)
{
    bool any = false;
    const bool streaming = fSystems != nullptr && fSystems->UsesStreaming();
    // Each round publishes what the one before flushed, for as long as the
    // backing reports more pending changes: the repetition belongs to the
    // change processing, which owns this loop, rather than to the backing's
    // flush, whose "until the modified flag stays clear" would stop while a
    // swap or a mapped store is still pending. A streamed backing handled
    // immediately is never flushed (only a handling off the GL thread
    // flushes mapped buffers): with levels queued while its buffers are
    // mapped, it reports changes that no round can take, and an unbounded
    // repetition would hang the GL thread. After 16 rounds it is left for
    // the next frame's handling, which flushes.
    constexpr int kMaxRounds = 16;
    int round = 0;
    do {
        if (streaming) {
            any = backing.HandleChanges(immediate ? Options(true, false, true) : Options(false, false, false)) || any;
        } else {
            any = backing.HandleChanges(Options(true, false, false)) || any;
            any = backing.HandleChanges(Options(false, false, false)) || any;
            any = backing.HandleChanges(Options(true, false, false)) || any;
        }
        // The third call maps and flushes what the second left, and only a
        // further call on the GL thread swaps it in: without it a flush is
        // left pending with the modified flag already clear, so the round
        // would end with the last levels never published and not drawn.
        any = backing.HandleChanges(Options(true, false, false)) || any;
    } while (HasPendingChanges(backing) && ++round < kMaxRounds);
    return any;
}

bool RenderBackings::SetUpVertexArrays(BatchBacking& backing)
{
    if (backing.fVAOs[0] != 0)
        return false;
    VBODataStore& vertices = backing.Vertices().DataStore();
    VBODataStore& indices = backing.Indices().DataStore();
    vertices.CreateBuffers();
    indices.CreateBuffers();
    const VertexFormat& format = backing.Format();
    // Attribute locations of the programs: position 0, normal 1, uv 2, colour 3, vertex id 4.
    static constexpr GLuint kLocations[5] = {0, 3, 1, 4, 2};
    // On the render thread the binding goes through the GL state manager's
    // vertex-array stack, so that its record stays true; a worker with its
    // own context binds directly and leaves 0 bound.
    IRenderEngine* engine = fSystems != nullptr ? fSystems->GetRenderEngine() : nullptr;
    GLStateMgr* states = engine != nullptr ? engine->GetGLStateMgr() : nullptr;
    // The render thread is the one the client's services report; before any
    // are registered, the registry's owner thread.
    ClientServices* services = fSystems != nullptr ? fSystems->ClientServicesIfAny() : nullptr;
    const std::thread::id drawing = services != nullptr ? services->RenderThreadID()
                                    : fSystems != nullptr ? fSystems->GetOwnerThread()
                                                          : std::thread::id();
    const bool renderThread = states != nullptr && fSystems != nullptr && std::this_thread::get_id() == drawing;
    const GLuint buffers[2][2] = {{vertices.FrontBuffer(), indices.FrontBuffer()},
                                  {vertices.BackBuffer(), indices.BackBuffer()}};
    for (int pair = 0; pair < 2; ++pair) {
        GLuint name = backing.fVAOs[pair];
        if (name == 0)
            GL::GenVertexArrays(1, &name);
        if (renderThread)
            PushState(*states, states->fVAO, uint32_t(name), &GLStateMgr::SetVertexArray);
        else
            GL::BindVertexArray(name);
        GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, buffers[pair][0]);
        for (int attribute = 0; attribute < 5; ++attribute) {
            if (format.offsets[attribute] < 0)
                continue;
            GL::VertexAttribPointer(kLocations[attribute], 4, GL::VertexAttribType::FLOAT, false,
                                    static_cast<GLsizei>(format.bytesPerVertex),
                                    reinterpret_cast<const void*>(static_cast<uintptr_t>(format.offsets[attribute])));
            GL::EnableVertexAttribArray(kLocations[attribute]);
        }
        GL::BindBuffer(GL::BufferTarget::ELEMENT_ARRAY_BUFFER, buffers[pair][1]);
        backing.fVAOs[pair] = name;
        if (renderThread)
            PopState(*states, states->fVAO, &GLStateMgr::SetVertexArray);
        else
            GL::BindVertexArray(0);
    }
    GL::BindBuffer(GL::BufferTarget::ARRAY_BUFFER, 0);
    GL::BindBuffer(GL::BufferTarget::ELEMENT_ARRAY_BUFFER, 0);
    return true;
}

bool RenderBackings::FlushBacking(BatchBacking& backing)
{
    SetUpVertexArrays(backing);
    return ProcessChanges(backing, false);
}

bool RenderBackings::FlushAllBackings()
{
    std::lock_guard<std::recursive_mutex> lock(fBackingsLock);
    std::vector<BatchBacking*> all;
    ForEachBatchBacking([&](BatchBacking* backing) {
        all.push_back(backing);
        return true;
    });
    bool any = false;
    for (BatchBacking* backing : all) {
        SetUpVertexArrays(*backing);
        any = ProcessChanges(*backing, false) || any;
    }
    return any;
}

bool RenderBackings::UpdateAllBackings(const bool* cancel, std::function<void()> job)
{
    if (!ShaderPathInUse())
        return false;
    const bool onGLThread = fSystems != nullptr && std::this_thread::get_id() == fSystems->GetOwnerThread();
    const ChangeOptions options = Options(onGLThread, true, false, std::move(job));
    bool any = false;
    {
        std::lock_guard<std::recursive_mutex> lock(fBackingsLock);
        ForEachBatchBacking([&](BatchBacking* backing) {
            if (cancel != nullptr && *cancel)
                return false;
            if (onGLThread)
                SetUpVertexArrays(*backing);
            any = backing->HandleChanges(options) || any;
            return true;
        });
    }
    if (any && fSystems != nullptr)
        if (ClientServices* client = fSystems->GetClientServices())
            client->RequestRedraw();
    return any;
}

void RenderBackings::UpdateBackings(std::map<uint64_t, GraphicObject>& objects)
{
    if (!ShaderPathInUse())
        return;
    // Jobs in flight would stream into the levels placed below.
    if (GeometryEngine* geometry = fSystems ? fSystems->GeometryEngineIfAny() : nullptr)
        if (FramerateMgr* framerate = geometry->GetFramerateMgr(); framerate && framerate->IsBusy())
            framerate->CancelAll(true);
    ForEachBatchBacking([&](BatchBacking* backing) {
        ProcessChanges(*backing, false);
        return true;
    });
    static constexpr uint16_t kClassModes[4] = {0x1001, 0x0804, 0x0010, 0x2008};
    for (auto& [id, object] : objects) {
        (void)id;
        for (auto& [key, instance] : object.fInstances) {
            (void)key;
            if (instance.fKind == 3)
                continue;
            for (uint16_t mode : kClassModes) {
                GraphicObject::MeshList* meshes = object.GetMeshes(mode);
                if (meshes == nullptr)
                    continue;
                for (Mesh& mesh : *meshes) {
                    if (!instance.HasRenderData(mesh))
                        continue;
                    RenderData* rd = instance.RenderData(mesh);
                    auto* node = static_cast<OctNode*>(rd->fOctNode);
                    if (node == nullptr)
                        continue;
                    const uint64_t last = mesh.LastLevel();
                    bool hasLevel;
                    {
                        std::lock_guard<std::recursive_mutex> levelLock(rd->fLevelLock);
                        hasLevel = LevelOf(*rd, last) != nullptr;
                    }
                    if (hasLevel && rd->fBatch != nullptr)
                        continue;
                    const bool point = node->fOctree != nullptr && node->fOctree->fIsPointOctree;
                    AddMesh(mesh, instance, last, point, node->fHasChildren ? node->fBigBatches : node->fBatches,
                            nullptr, {});
                }
            }
        }
    }
}

std::function<bool(Mesh*)> RenderBackings::SetStackingOrderVisitor(InstanceMetaData& instance, int32_t stackingOrder)
{
    return [this, &instance, stackingOrder](Mesh* mesh) {
        instance.fStackingOrder = stackingOrder;
        if (instance.HasRenderData(*mesh) && instance.RenderData(*mesh)->fBacking != nullptr)
            RemoveLODMeshes(*mesh, instance, true);
        return true;
    };
}

std::function<bool(Mesh*)> ClearBackingSlotVisitor(InstanceMetaData& instance, uint64_t level)
{
    return [&instance, level](Mesh* mesh) {
        if (!instance.HasRenderData(*mesh))
            return true;
        if (BatchBacking* backing = instance.RenderData(*mesh)->fBacking)
            backing->ForgetPendingPosition(*mesh, instance, level);
        return true;
    };
}

}  // namespace Quorv
