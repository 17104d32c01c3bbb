#include "geometryengine/EvictionMgr.h"

#include "common/EngineSettings.h"
#include "common/IRenderEngine.h"
#include "common/Systems.h"
#include "common/Verify.h"
#include "geometryengine/BatchBacking.h"
#include "geometryengine/BoxClassification.h"
#include "geometryengine/Camera.h"
#include "geometryengine/GraphicObject.h"
#include "geometryengine/RenderData.h"
#include "gl/BackgroundContextScope.h"
#include "gl/RenderingCapabilities.h"

#include <chrono>
#include <memory>

namespace Quorv {

namespace {

constexpr int64_t kNanosecondsPerSecond = 1000000000;
constexpr int64_t kNanosecondsPerMillisecond = 1000000;

}  // namespace

EvictionMgr::EvictionMgr(ISystems* systems)
    : fSystems(systems), fLastPass(SteadyNanoseconds()), fLastVisibilityCheck(fLastPass),
      fRandom(static_cast<std::minstd_rand::result_type>(fLastPass))
{
}

EvictionMgr::~EvictionMgr()
{
    // A thread object destroyed while joinable ends the whole process: the
    // manager stops and joins its own thread rather than take the host down.
    Stop();
}

void EvictionMgr::Start()
{
    if (!ShaderPathInUse() || !DebugSettings::Get().quorvEviction)
        return;
    fRunning = true;
    if (fThread.joinable())
        return;
    fThread = std::thread([this] { Run(); });
}

void EvictionMgr::Stop()
{
    {
        std::lock_guard<std::mutex> lock(fWakeLock);
        fRunning = false;
    }
    fWake.notify_all();
    if (fThread.joinable() && fThread.get_id() != std::this_thread::get_id()) {
        fThread.join();
        fThread = std::thread();
    }
}

void EvictionMgr::Run()
{
    if (fSystems == nullptr)
        return;
    while (fRunning) {
        const int64_t now = SteadyNanoseconds();
        const int64_t due = fLastPass + fPassInterval * kNanosecondsPerSecond;
        if (now <= due) {
            // Sleeps until the next pass is due; Stop wakes it at once.
            std::unique_lock<std::mutex> lock(fWakeLock);
            fWake.wait_for(lock, std::chrono::nanoseconds(due - now + 1), [this] { return !fRunning; });
            continue;
        }
        fLastPass = now;
        RunCycle();
    }
}

bool EvictionMgr::RunCycle()
{
    EvictionHost* host = fHost;
    if (host == nullptr)
        return false;
    return host->RunWhenIdle([this](std::map<uint64_t, GraphicObject>& objects, std::vector<Camera>& cameras) {
        EvictionPass(objects, cameras);
    });
}

uint64_t EvictionMgr::FirstObjectIndex(int32_t random, uint64_t count)
{
    if (count == 0)
        return 0;
    const float r = static_cast<float>(random) / 32767.0f;
    const auto steps = static_cast<uint64_t>(r * static_cast<float>(count));
    // Stepping past the last object goes on from the first.
    return steps % count;
}

void EvictionMgr::EvictionPass(std::map<uint64_t, GraphicObject>& objects, std::vector<Camera>& cameras)
{
    if (objects.empty())
        return;
    std::uniform_int_distribution<int32_t> random(0, 32767);
    auto it = objects.begin();
    std::advance(it, static_cast<std::ptrdiff_t>(FirstObjectIndex(random(fRandom), objects.size())));

    bool testVisibility = false;
    const int64_t now = SteadyNanoseconds();
    if (now - fLastVisibilityCheck > fVisibilityInterval * kNanosecondsPerSecond) {
        testVisibility = true;
        fLastVisibilityCheck = now;
    }
    const int64_t start = SteadyNanoseconds();
    do {
        GraphicObject& object = it->second;
        if (object.fInteractive == 0) {
            bool notVisible = false;
            if (testVisibility && !cameras.empty()) {
                Camera& camera = cameras.front();
                UpdateFrustumPlanes(camera);
                camera.SetFrustumSuspended(false);
                notVisible = ClassifyBox(camera, nullptr, object.fCenter, object.fHalfSize, false) == kBoxOutside;
            }
            EvictObjectInstances(*this, object, notVisible);
        }
        if (++it == objects.end())
            it = objects.begin();
    } while (SteadyNanoseconds() - start < fPassBudget * kNanosecondsPerMillisecond);
}

bool EvictionMgr::EvictInstance(Mesh& mesh, InstanceMetaData& instance, bool notVisible)
{
    bool result = true;
    IRenderEngine* renderEngine = fSystems ? fSystems->GetRenderEngine() : nullptr;
    RenderData* rd = instance.RenderData(mesh);
    const int64_t current = rd->GetCameraDetailLevel(0);
    if (BatchBacking* backing = rd->fBacking) {
        backing->Vertices().ReleaseTrailingFreeBlock();
        backing->Indices().ReleaseTrailingFreeBlock();
    }
    // The stale levels are chosen under the level lock and dropped after it.
    // Two rules meet here: the background-context scope's eviction pass holds
    // the render data's level lock for the whole pass, while the batch
    // backing's single lock order takes the backing's locks before any
    // record's level lock, and dropping a level takes the backing's. The
    // batch backing's lock order, which defines those locks, settles it.
    std::vector<uint64_t> stale;
    bool currentExists = false;
    {
        std::lock_guard<std::recursive_mutex> lock(rd->fLevelLock);
        const int64_t now = SteadyNanoseconds();
        for (uint64_t level = 0; level < rd->fLevels.Size(); ++level) {
            const LODIndexedData* data = LevelOf(*rd, level);
            if (data == nullptr)
                continue;
            if (static_cast<int64_t>(level) == current)
                currentExists = true;
            else if (now - data->fInsertTime > fLevelAge * kNanosecondsPerSecond)
                stale.push_back(level);
        }
    }
    for (uint64_t level : stale)
        result = EvictLevel(renderEngine, mesh, instance, level);
    if (!notVisible)
        return result;
    // The shown level is drawn from: off the main thread it goes only with
    // the background context current, which the scope asks for whether or
    // not a shown level is there to go.
    BackgroundContextScope scope(fSystems, true);
    if (currentExists) {
        const bool mainThread = fSystems != nullptr && std::this_thread::get_id() == fSystems->GetOwnerThread();
        if (scope.Acquired() || mainThread)
            result = EvictLevel(renderEngine, mesh, instance, static_cast<uint64_t>(current));
    }
    return result;
}

void EvictObjectInstances(IEvictionMgr& manager, GraphicObject& object, bool notVisible)
{
    for (auto& [key, instance] : object.fInstances) {
        (void)key;
        if ((instance.fDisplayFlags & 0x4) != 0)
            continue;
        for (Mesh& mesh : object.fSolid)
            manager.EvictInstance(mesh, instance, notVisible);
    }
}

void EvictSceneInstances(IEvictionMgr& manager, GraphicObject& object, const std::set<uint64_t>& scenes,
                         bool notVisible)
{
    for (auto& [key, instance] : object.fInstances) {
        (void)key;
        if ((instance.fDisplayFlags & 0x4) != 0 || scenes.count(instance.fSceneKey) == 0)
            continue;
        for (GraphicObject::MeshList* list : {&object.fSolid, &object.fWire, &object.fPoint, &object.fPlanar})
            for (Mesh& mesh : *list)
                manager.EvictInstance(mesh, instance, notVisible);
    }
}

bool EvictLevel(IRenderEngine* renderEngine, Mesh& mesh, InstanceMetaData& instance, uint64_t level)
{
    if (renderEngine != nullptr)
        renderEngine->RemoveMesh(mesh, instance, level, true);
    if (level < mesh.fDetailLevels.size()) {
        // The level's data is exchanged with a fresh record's, which takes
        // the geometry's storage with it when it goes; the level keeps its
        // own lock, which another thread may be holding or waiting on.
        DetailLevel& record = mesh.fDetailLevels[level];
        DetailLevel fresh;
        using std::swap;
        swap(record.fPositions, fresh.fPositions);
        swap(record.fNormals, fresh.fNormals);
        swap(record.fVertexIDs, fresh.fVertexIDs);
        swap(record.fIndices, fresh.fIndices);
        swap(record.fCageCorners, fresh.fCageCorners);
        swap(record.fStoredIndexCount, fresh.fStoredIndexCount);
        swap(record.fUpdateMarker, fresh.fUpdateMarker);
        swap(record.fChangedRanges[0], fresh.fChangedRanges[0]);
        swap(record.fChangedRanges[1], fresh.fChangedRanges[1]);
        swap(record.fUpdateFlags, fresh.fUpdateFlags);
        swap(record.fState, fresh.fState);
        swap(record.fAppliedState, fresh.fAppliedState);
    }
    for (std::vector<float>& coordinates : mesh.fTexCoords)
        std::vector<float>().swap(coordinates);
    return false;
}

}  // namespace Quorv
