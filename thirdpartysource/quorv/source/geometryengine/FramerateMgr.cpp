#include "geometryengine/FramerateMgr.h"

#include "common/ClientServices.h"
#include "common/IRenderEngine.h"
#include "common/EngineSettings.h"
#include "common/Systems.h"
#include "common/Verify.h"
#include "geometryengine/BatchBacking.h"
#include "geometryengine/GraphicObject.h"
#include "geometryengine/GeometryEngine.h"
#include "geometryengine/HighPriorityStream.h"
#include "geometryengine/MeshVisit.h"
#include "geometryengine/Octree.h"
#include "geometryengine/RenderData.h"
#include "gl/BackgroundContextScope.h"
#include "gl/RenderingCapabilities.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <set>
#include <thread>

namespace Quorv {

namespace {

int64_t NowMs()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace

FramerateMgr::FramerateMgr(Systems* systems, uint8_t workerThreads, bool interactive)
    : fWorkerThreads(workerThreads), fInteractive(interactive), fSystems(systems)
{
}

FramerateMgr::~FramerateMgr()
{
    for (auto& [scene, entry] : fScenes) {
        (void)scene;
        entry.fGroup.reset();  // runs what is queued, then joins
        entry.fCurrent.reset();
    }
}

void FramerateMgr::Cancel(SceneEntry& entry, bool notify)
{
    if (!entry.fCurrent)
        return;
    entry.fCurrent->fEnabled = notify ? 1 : 0;
    entry.fCurrent->fFirst = 1;
    entry.fCurrent->fIdleJob = 1;
    entry.fCurrent.reset();
}

void FramerateMgr::CancelAll(bool notify)
{
    for (auto& [scene, entry] : fScenes) {
        (void)scene;
        Cancel(entry, notify);
    }
}

void FramerateMgr::CancelAllAndWait(bool notify)
{
    for (auto& [scene, entry] : fScenes) {
        (void)scene;
        Cancel(entry, notify);
        if (entry.fGroup) {
            std::lock_guard<std::mutex> api(entry.fGroup->fAPILock);
            entry.fGroup->WaitForAll();
        }
    }
}

void FramerateMgr::WaitForAll()
{
    for (auto& [scene, entry] : fScenes) {
        (void)scene;
        if (entry.fGroup) {
            std::lock_guard<std::mutex> api(entry.fGroup->fAPILock);
            entry.fGroup->WaitForAll();
        }
        entry.fCurrent.reset();
    }
}

bool FramerateMgr::IsBusy()
{
    for (auto& [scene, entry] : fScenes) {
        (void)scene;
        if (entry.fGroup && entry.fGroup->JobCount() != 0)
            return true;
    }
    return false;
}

void FramerateMgr::Pause()
{
    for (auto& [scene, entry] : fScenes) {
        (void)scene;
        if (!entry.fGroup)
            continue;
        { std::lock_guard<std::mutex> api(entry.fGroup->fAPILock); }
        entry.fGroup->Suspend(false);
    }
}

void FramerateMgr::Resume()
{
    for (auto& [scene, entry] : fScenes) {
        (void)scene;
        if (!entry.fGroup)
            continue;
        std::lock_guard<std::mutex> api(entry.fGroup->fAPILock);
        entry.fGroup->Resume();
    }
}

void FramerateMgr::Submit(FramerateJobPtr job)
{
    DebugSettings& settings = DebugSettings::Get();
    if (!job || !settings.framerateMgrEnabled || !ShaderPathInUse() || !fEnabled)
        return;
    if (!job->fInstances.empty()) {
        CancelAllAndWait(false);
        ManageFramerate(job);
        return;
    }
    auto found = fScenes.find(job->fScene);
    if (found == fScenes.end()) {
        if (ClientServices* client = fSystems ? fSystems->GetClientServices() : nullptr) {
            const int notices = 1 + (settings.quorvEviction ? 1 : 0);
            for (int i = 0; i < notices; ++i)
                client->NotifyNewWorker();
        }
        found = fScenes.emplace(job->fScene, SceneEntry{}).first;
        found->second.fGroup = std::make_unique<Group>(
            [this](FramerateJobPtr& queued) { ManageFramerate(queued); }, static_cast<int32_t>(fWorkerThreads));
    }
    SceneEntry& entry = found->second;
    if (entry.fCurrent) {
        entry.fCurrent->fEnabled = 0;
        entry.fCurrent->fFirst = 1;
        entry.fCurrent.reset();
    }
    if (settings.framerateThreaded) {
        entry.fCurrent = job;
        entry.fGroup->AddJobAndWakeOne(job);
    } else {
        // The others are cancelled before this job becomes current: made
        // current first, the cancellation would set its own first flag, and
        // with the threaded switch off no job would ever stream anything
        // (only its short path would run, sending nothing).
        CancelAllAndWait(false);
        entry.fCurrent = job;
        ManageFramerate(job);
    }
}

void FramerateMgr::Redraw(const FramerateJob& job, uint64_t target, uint8_t moreWork, uint8_t final)
{
    ClientServices* client = fSystems ? fSystems->GetClientServices() : nullptr;
    if (!client)
        return;
    RedrawRequest request;
    request.fStaticFrame = job.fStaticFrame;
    request.fTarget = target;
    request.fMoreWork = moreWork;
    request.fFinal[0] = request.fFinal[1] = final;
    client->RequestRedraw(request);
}

namespace {

// Where a job starts in a list whose cursor stands at its end: a random
// place, so that no part of a large node is always served last. The
// formula takes r in 0 .. 32767; the C library here answers far more, so
// its low fifteen bits are taken.
size_t ReseededCursor(size_t length)
{
    const double r = static_cast<double>(std::rand() & 0x7fff);
    return static_cast<size_t>(std::floor(r / 32767.0 * static_cast<double>(length)));
}

// The object provider a job's level requests hand on to the tessellation
// jobs they post: the job's scene, as the frame's own class requests carry it.
void* ProviderOf(const FramerateJob& job)
{
    return reinterpret_cast<void*>(static_cast<uintptr_t>(job.fScene));
}

}  // namespace

bool FramerateMgr::ProcessWorkLists(FramerateJob& job, OctNode& node, IRenderEngine* engine,
                                    std::set<BatchBacking*>& touched)
{
    GeometryEngine* geometry = fSystems != nullptr ? fSystems->GeometryEngineIfAny() : nullptr;
    TessellationMgr* tessellation = geometry != nullptr ? geometry->fTessellationMgr : nullptr;
    // On the owner thread the engine's lock is held: a level that arrives
    // there also gets its vertex-attribute stream update.
    const bool ownerThread = fSystems != nullptr && std::this_thread::get_id() == fSystems->GetOwnerThread();
    std::shared_ptr<VertexStreamGroup>* streamPool =
        ownerThread && geometry != nullptr ? geometry->fVertexStreamPool : nullptr;
    // The node's culling context of every camera of the job: a copy of its
    // culling record, taken under the node's lock (the host thread may grow
    // the node's table while the job runs), and the camera the box test
    // needs: the job's copy, else the one rebuilt from the record.
    std::map<uint64_t, OctNodeCulling> records;
    std::map<uint64_t, Camera> rebuilt;
    CalculateOctnodeData(node, job.fCameraCullingIDs, records, rebuilt);
    CalculateOctnodeData(node, job.fScreenCameraCullingIDs, records, rebuilt);
    // A pair is visited for the camera of its instance: the camera whose key
    // the instance carries (0, the main camera, unless it belongs to a crop),
    // looked up in the view or the screen map by the instance's screen byte.
    // A camera not in that map has the culling identifier -1 and no context
    // (nor has one the node was never culled for), so its visit asks for no
    // level chosen by a camera.
    struct Context {
        uint64_t cullingID;  // also the key of the levels chosen per camera
        const Camera* camera;
        const OctNodeCulling* culling;
    };
    auto contextOf = [&](const InstanceMetaData& instance) -> Context {
        const std::map<uint64_t, uint64_t>& map =
            instance.fOctreeSelector != 0 ? job.fScreenCameraCullingIDs : job.fCameraCullingIDs;
        const auto found = map.find(instance.fShareTag);
        const uint64_t id = found != map.end() ? found->second : kNullKey;
        const auto own = rebuilt.find(id);
        if (own == rebuilt.end())
            return {id, nullptr, nullptr};
        const auto camera = job.fCullingCameras.find(id);
        return {id, camera != job.fCullingCameras.end() ? &camera->second : &own->second, &records.at(id)};
    };

    bool finished = true;
    auto process = [&](std::vector<MeshInstancePair>& list, size_t& cursor) {
        if (cursor >= list.size())
            cursor = list.empty() ? 0 : ReseededCursor(list.size());
        for (; cursor < list.size(); ++cursor) {
            if (job.fFirst) {
                finished = false;
                return;
            }
            auto [mesh, instance] = list[cursor];
            if (mesh == nullptr || instance == nullptr || DrawnNowhere(*mesh, *instance))
                continue;
            MeshVisit visit;
            visit.fMesh = mesh;
            visit.fInstance = instance;
            visit.fEngine = engine;
            visit.fNode = &node;
            visit.fTessellation = tessellation;
            visit.fProvider = ProviderOf(job);
            visit.fTouched = &touched;
            visit.fStreamPool = streamPool;
            visit.fVisitLock = &fJobLock;
            visit.fChooseTextureLevel = fSystems != nullptr ? &fSystems->GetTextureLevelChooser() : nullptr;
            visit.fStampLevel = true;
            const Context context = contextOf(*instance);
            visit.fCamera = context.camera;
            visit.fCulling = context.culling;
            visit.fCameraID = context.cullingID;
            VisitMesh(visit);
        }
        cursor = 0;
    };
    process(node.fObjects, node.fObjectsCursor);
    if (finished)
        process(node.fBigObjects, node.fBigObjectsCursor);
    return finished;
}

void FramerateMgr::ManageFramerate(FramerateJobPtr& jobPtr)
{
    if (!jobPtr)
        return;
    FramerateJob& job = *jobPtr;
    if (job.fFirst) {
        if (job.fEnabled)
            Redraw(job, job.fScene, 0, 0);
        return;
    }
    std::set<BatchBacking*> touched;
    const bool ownerThread = fSystems != nullptr && std::this_thread::get_id() == fSystems->GetOwnerThread();
    BackgroundContextScope scope(fSystems, !fInteractive);
    IRenderEngine* engine = fSystems != nullptr ? fSystems->RenderEngineIfAny() : nullptr;

    // The octnodes with work waiting, the longest waiting first.
    std::vector<OctNode*> pending;
    for (OctNode* node : job.fOctNodes)
        if (node != nullptr && (!node->fObjects.empty() || !node->fBigObjects.empty()))
            pending.push_back(node);
    std::stable_sort(pending.begin(), pending.end(),
                     [](const OctNode* a, const OctNode* b) { return a->fWorkCompletedTime < b->fWorkCompletedTime; });

    // Without a context of its own this thread places pairs in RAM only; the
    // GL thread must publish them, so the job tells the client that work
    // remains while any node still holds pairs to place.
    if (engine != nullptr && fSystems != nullptr && !fSystems->HasBackgroundContext() && !ownerThread) {
        const bool waiting = engine->VisitMeshesWith(
            [&pending](bool owner) {
                if (owner)
                    return false;
                for (const OctNode* node : pending)
                    if (!node->fHighPriorityStreamToVRAM.empty())
                        return true;
                return false;
            },
            ownerThread, ShaderPathInUse());
        if (waiting)
            job.fIdleJob = 1;
    }

    const int64_t start = SteadyNanoseconds();
    if (!pending.empty()) {
        StreamStatus status;
        HighPriorityStream(pending, engine, status, start, {}, fJobLock, job.fFirst, touched);
    }
    const int64_t grace = DebugSettings::Get().supersededJobGraceMs;
    for (OctNode* node : pending) {
        if (job.fFirst)
            break;
        if (ProcessWorkLists(job, *node, engine, touched))
            node->fWorkCompletedTime = SteadyNanoseconds();
        const bool stop = job.fFirst && (SteadyNanoseconds() - start) / 1000000 > grace;
        if (job.fEnabled) {
            Redraw(job, job.fScene, job.fIdleJob, 0);
            ClientServices* client = job.fIdleJob && fSystems != nullptr ? fSystems->GetClientServices() : nullptr;
            if (client != nullptr)
                client->NotifyMoreWork();
        }
        if (stop)
            break;
    }

    if (ownerThread) {
        const int64_t budget = static_cast<int64_t>(job.fFactor * 1000.0);
        const int64_t loadStart = NowMs();
        bool exhausted = false;
        std::set<GraphicObject*> loaded;
        GeometryEngine* geometry = fSystems != nullptr ? fSystems->GeometryEngineIfAny() : nullptr;
        for (auto& [mesh, instance] : job.fInstances) {
            if (exhausted)
                break;
            RenderData* rd = instance->HasRenderData(*mesh) ? instance->RenderData(*mesh) : nullptr;
            if (!VERIFYMSG("Quorv::FramerateMgr::ManageFramerate", __LINE__, rd != nullptr && rd->fBacking != nullptr,
                           "missing render data -- cannot load to VRAM"))
                continue;
            // The finest level the mesh has, placed into its node's batches.
            MeshVisit visit;
            visit.fMesh = mesh;
            visit.fInstance = instance;
            visit.fRequestedLevel = -1;
            visit.fEngine = engine;
            visit.fNode = static_cast<OctNode*>(rd->fOctNode);
            visit.fTessellation = geometry != nullptr ? geometry->fTessellationMgr : nullptr;
            visit.fProvider = ProviderOf(job);
            visit.fTouched = &touched;
            visit.fStreamPool = geometry != nullptr ? geometry->fVertexStreamPool : nullptr;
            visit.fVisitLock = &fJobLock;
            visit.fChooseTextureLevel = fSystems != nullptr ? &fSystems->GetTextureLevelChooser() : nullptr;
            VisitMesh(visit);
            if (NowMs() - loadStart >= budget)
                exhausted = true;
            loaded.insert(mesh->fGraphicObject);
        }
        // Each touched backing takes one step of its change handling, as on
        // the GL thread only for the interactive manager, whose jobs run on
        // the thread that draws; the render engine's next update of its
        // backings carries the publication on from there.
        for (BatchBacking* backing : touched)
            backing->HandleChanges(fInteractive, false, false);
        if (job.fEnabled)
            for (GraphicObject* object : loaded)
                Redraw(job, reinterpret_cast<uint64_t>(object), job.fIdleJob ? job.fIdleJob.load() : exhausted, 1);
        return;
    }
    // Off the GL thread the placed pairs reach video memory only through a
    // background context, which swaps them in here; without one the owner
    // thread publishes them.
    bool changed = false;
    if (scope.Acquired() && fSystems->HasBackgroundContext()) {
        const ChangeOptions options;
        for (BatchBacking* backing : touched)
            changed = backing->SwapIn(options) || changed;
    }
    if (job.fEnabled || changed)
        Redraw(job, job.fScene, job.fIdleJob, 1);
}

}  // namespace Quorv
