#include "geometryengine/FramerateMgr.h"

#include "common/ClientServices.h"
#include "common/IRenderEngine.h"
#include "common/EngineSettings.h"
#include "common/Systems.h"
#include "common/Verify.h"
#include "geometryengine/BatchBacking.h"
#include "geometryengine/GraphicObject.h"
#include "geometryengine/HighPriorityStream.h"
#include "geometryengine/Octree.h"
#include "geometryengine/RenderData.h"
#include "gl/BackgroundContextScope.h"
#include "gl/RenderingCapabilities.h"

#include <algorithm>
#include <chrono>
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
        if (entry.fGroup)
            entry.fGroup->WaitForAll();
    }
}

void FramerateMgr::WaitForAll()
{
    for (auto& [scene, entry] : fScenes) {
        (void)scene;
        if (entry.fGroup)
            entry.fGroup->WaitForAll();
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
        if (entry.fGroup)
            entry.fGroup->Resume();
    }
}

void FramerateMgr::Submit(FramerateJobPtr job)
{
    EngineSettings& settings = EngineSettings::Get();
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
        // The others are cancelled before this job becomes current, or the
        // cancellation would stop the job itself.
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
    const bool ownerThread = fSystems != nullptr && std::this_thread::get_id() == fSystems->MainThreadID();
    BackgroundContextScope scope(fSystems, !fInteractive);

    // The octnodes with pairs waiting to be placed, the longest waiting
    // first; the job's first flag stops the stream between pairs.
    std::vector<OctNode*> pending;
    for (OctNode* node : job.fOctNodes)
        if (node != nullptr && !node->fHighPriorityStreamToVRAM.empty())
            pending.push_back(node);
    std::stable_sort(pending.begin(), pending.end(),
                     [](const OctNode* a, const OctNode* b) { return a->fLastStreamTime < b->fLastStreamTime; });
    if (!pending.empty()) {
        IRenderEngine* engine = fSystems != nullptr ? fSystems->RenderEngineIfAny() : nullptr;
        StreamStatus status;
        HighPriorityStream(pending, engine, status, SteadyNanoseconds(), {}, job.fStreamLock, job.fFirst, touched);
    }

    if (ownerThread) {
        const int64_t budget = static_cast<int64_t>(job.fFactor * 1000.0);
        const int64_t start = NowMs();
        bool exhausted = false;
        std::set<GraphicObject*> loaded;
        for (auto& [mesh, instance] : job.fInstances) {
            if (exhausted)
                break;
            RenderData* rd = instance->HasRenderData(*mesh) ? instance->RenderData(*mesh) : nullptr;
            if (!VERIFYMSG("Quorv::FramerateMgr::ManageFramerate", __LINE__, rd != nullptr && rd->fBacking != nullptr,
                           "missing render data -- cannot load to VRAM"))
                continue;
            // The pair's blocks sit in its backing; publishing that backing
            // brings the pair's pending data to video memory.
            touched.insert(rd->fBacking);
            if (NowMs() - start >= budget)
                exhausted = true;
            loaded.insert(mesh->fGraphicObject);
        }
        ChangeOptions options;
        options.onGLThread = true;
        for (BatchBacking* backing : touched)
            backing->HandleChanges(options);
        if (job.fEnabled)
            for (GraphicObject* object : loaded)
                Redraw(job, reinterpret_cast<uint64_t>(object), job.fIdleJob ? job.fIdleJob.load() : exhausted, 1);
        return;
    }
    // Off the GL thread the placed pairs reach video memory only through a
    // background context; without one the owner thread publishes them.
    bool changed = false;
    if (scope.Acquired() && fSystems->IsBackgroundContextAvailable()) {
        ChangeOptions options;
        for (BatchBacking* backing : touched)
            changed = backing->HandleChanges(options) || changed;
    }
    if (job.fEnabled || changed)
        Redraw(job, job.fScene, job.fIdleJob, 1);
}

}  // namespace Quorv
