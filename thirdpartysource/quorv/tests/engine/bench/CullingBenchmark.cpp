// Culling and queueing of one camera through the octree against the
// brute-force test of every instance box against the camera's six planes,
// for 10^3 to 10^5 instances spread through a scene the camera sees part of.

#include "common/IRenderEngine.h"
#include "common/Systems.h"
#include "geometryengine/BoxClassification.h"
#include "geometryengine/Camera.h"
#include "geometryengine/GraphicObject.h"
#include "geometryengine/Octree.h"
#include "gl/RenderingCapabilities.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

namespace {

using namespace Quorv;

const double kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Counts the objects the octree hands over; draws nothing.
class CountingEngine : public IRenderEngine {
public:
    GLStateMgr* GetGLStateMgr() override { return nullptr; }
    uint64_t* GetVramBytesCounter() override { return &fBytes; }
    bool QueueGeometry(Mesh&, InstanceMetaData&, uint16_t, Camera*) override
    {
        ++fQueued;
        return true;
    }
    uint64_t fBytes = 0;
    int64_t fQueued = 0;
};

struct World {
    explicit World(int count)
    {
        RenderingCapabilities::Instance().advancedRendering = 1;
        fSystems.SetRenderEngine(&fEngine);
        fOctree = std::make_unique<Octree>(&fSystems, 4097, 0, 0);
        fOctree->fSplitThreshold = 1600;  // 200 eight-vertex instances a leaf, as the default threshold holds 200 meshes of 1,500 vertices
        std::mt19937 random(5);
        const double extent = 20.0 * std::cbrt(static_cast<double>(count));
        std::uniform_real_distribution<double> coordinate(-extent, extent), size(0.5, 3);
        for (int i = 0; i < count; ++i) {
            fObjects.push_back(std::make_unique<GraphicObject>());
            GraphicObject& object = *fObjects.back();
            object.fAutoScaleSize = 1.0;  // drawn one by one: each visible instance is queued
            Mesh mesh;
            DetailLevel level;
            level.fPositions.assign(8 * 3, 0.0);
            mesh.fDetailLevels.push_back(level);
            Mesh& added = object.AddMesh(kSolidClass, std::move(mesh));
            added.fCenter[0] = coordinate(random);
            added.fCenter[1] = coordinate(random);
            added.fCenter[2] = coordinate(random) * 0.2;
            std::fill(added.fHalfSize, added.fHalfSize + 3, size(random));
            InstanceMetaData data;
            data.fTransformPtr = kIdentity;
            InstanceKey key;
            key.words[1] = static_cast<uint64_t>(i + 1);
            InstanceMetaData& instance = object.AddInstance(key, data);
            fOctree->InsertMesh(added, instance);
            fPairs.push_back({&added, &instance});
        }
        // From the middle of the scene towards one side: the view sees a
        // tenth or so of the instances, as a walk-through view does.
        const double eye[3] = {0, 0, 0}, target[3] = {1, 0.2, 0}, up[3] = {0, 0, 1};
        const double bounds[4] = {-1, 1, -1, 1};
        fCamera = Camera(eye, target, up, 1, 7, 0, bounds, 1, extent, false);
        const double n = 1, f = extent, r = 0.6, t = 0.45;
        const double projection[16] = {n / r, 0, 0, 0, 0, n / t, 0, 0, 0, 0, -(f + n) / (f - n), -1,
                                       0, 0, -2 * f * n / (f - n), 0};
        std::copy(projection, projection + 16, fCamera.fProjectionMatrix);
        fCamera.fCullingID = 1;
        fCamera.UpdateCombinedMatrix();
        UpdateFrustumPlanes(fCamera);
        CullResult result;
        fOctree->ViewFrustumCull(fCamera, result);  // content bounds settle
    }
    ~World() { fOctree.reset(); }

    Systems fSystems;
    CountingEngine fEngine;
    std::vector<std::unique_ptr<GraphicObject>> fObjects;
    std::vector<MeshInstancePair> fPairs;
    std::unique_ptr<Octree> fOctree;
    Camera fCamera;
};

World& WorldOf(int count)
{
    static std::map<int, std::unique_ptr<World>> worlds;
    auto& world = worlds[count];
    if (!world)
        world = std::make_unique<World>(count);
    return *world;
}

void CullAndQueueOctree(benchmark::State& state)
{
    World& world = WorldOf(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        world.fEngine.fQueued = 0;
        CullResult result;
        world.fOctree->ViewFrustumCull(world.fCamera, result);
        int32_t request[2] = {-1, -1};
        world.fOctree->QueueGeometry(world.fCamera, 0, request, 3);
        benchmark::DoNotOptimize(world.fEngine.fQueued);
    }
    state.counters["visible"] = static_cast<double>(world.fEngine.fQueued);
}

void CullBruteForce(benchmark::State& state)
{
    World& world = WorldOf(static_cast<int>(state.range(0)));
    int64_t visible = 0;
    for (auto _ : state) {
        visible = 0;
        world.fCamera.fFrustumSuspended = false;
        for (const auto& [mesh, instance] : world.fPairs) {
            double center[3], half[3];
            WorldBox(*mesh, *instance, center, half);
            if (ClassifyBox(world.fCamera, nullptr, center, half, false) != kBoxOutside) {
                world.fEngine.QueueGeometry(*mesh, *instance, 4097, &world.fCamera);
                ++visible;
            }
        }
        benchmark::DoNotOptimize(visible);
    }
    state.counters["visible"] = static_cast<double>(visible);
}

// What a frame-rate job does for each node before it visits the node's
// meshes: the node's culling records of the job's cameras copied under the
// node's lock and turned into cameras. Baseline: the copies alone.
void NodeCullingData(benchmark::State& state)
{
    Systems systems;
    const double lo[3] = {-1, -1, -1}, hi[3] = {1, 1, 1};
    OctNode node(lo, hi, nullptr, 4097, nullptr, &systems);
    std::map<uint64_t, uint64_t> cameraIDs;
    for (int64_t i = 0; i < state.range(0); ++i) {
        node.GetCulling(static_cast<uint64_t>(i)).fPerspective = 1;
        cameraIDs[100 + static_cast<uint64_t>(i)] = static_cast<uint64_t>(i);
    }
    for (auto _ : state) {
        std::map<uint64_t, OctNodeCulling> records;
        std::map<uint64_t, Camera> cameras;
        CalculateOctnodeData(node, cameraIDs, records, cameras);
        benchmark::DoNotOptimize(cameras);
    }
}

void NodeCullingCopies(benchmark::State& state)
{
    Systems systems;
    const double lo[3] = {-1, -1, -1}, hi[3] = {1, 1, 1};
    OctNode node(lo, hi, nullptr, 4097, nullptr, &systems);
    for (int64_t i = 0; i < state.range(0); ++i)
        node.GetCulling(static_cast<uint64_t>(i)).fPerspective = 1;
    for (auto _ : state) {
        std::map<uint64_t, OctNodeCulling> records;
        for (int64_t i = 0; i < state.range(0); ++i) {
            std::lock_guard<std::recursive_mutex> lock(node.fCullingLock);
            records[static_cast<uint64_t>(i)] = *node.FindCulling(static_cast<uint64_t>(i));
        }
        benchmark::DoNotOptimize(records);
    }
}

BENCHMARK(CullAndQueueOctree)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(NodeCullingData)->Arg(4);
BENCHMARK(NodeCullingCopies)->Arg(4);
BENCHMARK(CullBruteForce)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
